/* The yardstick for "quorvel-bench view": inih parses the same file, counting entries. */
#include <ini.h>
#include <stdio.h>

static int CountEntry(void* user, const char* section, const char* name, const char* value)
{
    (void)section;
    (void)name;
    (void)value;
    ++*(long*)user;
    return 1;
}

int main(int argc, char** argv)
{
    long entries = 0;
    if (argc != 2 || ini_parse(argv[1], CountEntry, &entries) < 0) {
        fputs("usage: inih-parse FILE\n", stderr);
        return 1;
    }
    printf("%ld entries\n", entries);
    return 0;
}
