#include "bench/bench.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 3) {
        const char* mode = argv[1];
        const char* file = argv[2];
        if (std::strcmp(mode, "make-file") == 0) return BenchMakeFile(file);
        if (std::strcmp(mode, "view") == 0) return BenchView(file);
        if (std::strcmp(mode, "save") == 0) return BenchSave(file);
        if (std::strcmp(mode, "pane") == 0) return BenchPane(argc, argv, file);
    }
    std::fputs("usage: quorvel-bench make-file|view|save|pane FILE\n", stderr);
    return 2;
}
