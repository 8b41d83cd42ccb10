/*
 * Entry of quorvel-bench-pane: "find FILE TEXT" goes to BenchFind, a lone FILE to BenchPane, and
 * anything else prints usage.
 */
#include "bench/bench.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "find") == 0) return BenchFind(argc, argv, argv[2], argv[3]);
    if (argc != 2) {
        std::fputs("usage: quorvel-bench-pane FILE\n"
                   "       quorvel-bench-pane find FILE TEXT\n",
                   stderr);
        return 2;
    }
    return BenchPane(argc, argv, argv[1]);
}
