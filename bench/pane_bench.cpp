#include "bench/bench.h"

#include <cstdio>

int BenchPane(int, char**, const char*) { std::puts("not yet"); return 1; }
