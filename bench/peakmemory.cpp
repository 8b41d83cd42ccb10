/*
 * Returns the VmHWM line's number, in KiB, from /proc/self/status, or -1 when there is no such
 * line.
 */
#include "bench/bench.h"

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
