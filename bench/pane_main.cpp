#include "bench/bench.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: quorvel-bench-pane FILE\n", stderr);
        return 2;
    }
    return BenchPane(argc, argv, argv[1]);
}
