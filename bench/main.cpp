#include "bench/bench.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The pane mode lives in its own program, so that the engine modes start
// without loading the widget libraries.
int RunPaneProgram(char** argv)
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string program = "quorvel-bench-pane";
    if (n > 0) {
        std::string path(self, static_cast<std::size_t>(n));
        program = path.substr(0, path.rfind('/') + 1) + program;
    }
    char* args[] = {const_cast<char*>(program.c_str()), argv[2], nullptr};
    execv(program.c_str(), args);
    std::perror(program.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3) {
        const char* mode = argv[1];
        const char* file = argv[2];
        if (std::strcmp(mode, "make-file") == 0) return BenchMakeFile(file);
        if (std::strcmp(mode, "view") == 0) return BenchView(file);
        if (std::strcmp(mode, "save") == 0) return BenchSave(file);
        if (std::strcmp(mode, "pane") == 0) return RunPaneProgram(argv);
    }
    std::fputs("usage: quorvel-bench make-file|view|save|pane FILE\n", stderr);
    return 2;
}
