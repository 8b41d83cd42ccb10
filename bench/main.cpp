#include <cstdio>

int main()
{
    std::puts("usage: quorvel-bench MODE FILE");
    return 2;
}
