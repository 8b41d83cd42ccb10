#include "bench/bench.h"

#include <cstdio>
#include <fstream>
#include <string>

long PeakMemoryKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

int BenchMakeFile(const char*) { std::puts("not yet"); return 1; }
int BenchView(const char*) { std::puts("not yet"); return 1; }
int BenchSave(const char*) { std::puts("not yet"); return 1; }
