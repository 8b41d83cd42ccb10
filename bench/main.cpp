/*
 * Dispatches quorvel-bench by argument count and mode word. The make modes, view and view --print
 * run in this process. Edit, save, pane, find and startup go through RunProgram, which replaces
 * this process with a sibling executable. Any other form prints the usage and exits with 2.
 */
#include "bench/bench.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The pane, save and start-up modes live in programs of their own, so that
// the reading modes start without loading the widget libraries or QtCore.
int RunProgram(const char* name, int argc, char** argv)
{
    // readlink writes no terminating null, so only the n bytes it returns are used. The minus one
    // keeps a byte spare.
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string program = name;
    // If readlink fails, the bare name goes to execv, which does not search PATH and so resolves
    // it against the working directory.
    if (n > 0) {
        std::string path(self, static_cast<std::size_t>(n));
        // The sibling is taken from this executable's directory: /opt/b/quorvel-bench gives
        // /opt/b/quorvel-bench-save.
        program = path.substr(0, path.rfind('/') + 1) + program;
    }
    // The program gets the arguments after the mode; find and start-up keep
    // their mode word, edit passes itself on as --edit.
    std::vector<char*> args{const_cast<char*>(program.c_str())};
    // The seven-character prefix matches both startup and startup-plain. Callers always pass argc
    // >= 2, so argv[1] exists.
    const bool keepMode = std::strcmp(argv[1], "find") == 0 || std::strncmp(argv[1], "startup", 7) == 0;
    if (std::strcmp(argv[1], "edit") == 0) args.push_back(const_cast<char*>("--edit"));
    const int first = keepMode ? 1 : 2;
    // For example, "save F" becomes "quorvel-bench-save F", "edit F" becomes "... --edit F", and
    // "find F T" becomes "quorvel-bench-pane find F T".
    for (int i = first; i < argc; ++i) args.push_back(argv[i]);
    // execv needs a null-terminated argument array.
    args.push_back(nullptr);
    execv(program.c_str(), args.data());
    // execv returns only on failure.
    std::perror(program.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // These modes take exactly one FILE. Edit and save share one program, which tells them apart
    // by --edit.
    if (argc == 3) {
        const char* mode = argv[1];
        const char* file = argv[2];
        if (std::strcmp(mode, "make-file") == 0) return BenchMakeFile(file);
        if (std::strcmp(mode, "make-short") == 0) return BenchMakeShort(file);
        if (std::strcmp(mode, "make-sections") == 0) return BenchMakeSections(file);
        if (std::strcmp(mode, "make-blank") == 0) return BenchMakeBlank(file);
        if (std::strcmp(mode, "edit") == 0) return RunProgram("quorvel-bench-save", argc, argv);
        if (std::strcmp(mode, "view") == 0) return BenchView(file);
        if (std::strcmp(mode, "save") == 0) return RunProgram("quorvel-bench-save", argc, argv);
        if (std::strcmp(mode, "pane") == 0) return RunProgram("quorvel-bench-pane", argc, argv);
    }
    if (argc == 4 && std::strcmp(argv[1], "find") == 0) return RunProgram("quorvel-bench-pane", argc, argv);
    if (argc == 2 && (std::strcmp(argv[1], "startup") == 0 || std::strcmp(argv[1], "startup-plain") == 0))
        return RunProgram("quorvel-bench-startup", argc, argv);
    // --print is recognised only as the third argument after FILE.
    if (argc == 4 && std::strcmp(argv[1], "view") == 0 && std::strcmp(argv[3], "--print") == 0)
        return BenchViewPrint(argv[2]);
    std::fputs("usage: quorvel-bench make-file|make-short|make-sections|make-blank|view|save|edit|pane FILE\n"
               "       quorvel-bench view FILE --print\n"
               "       quorvel-bench find FILE TEXT\n"
               "       quorvel-bench startup|startup-plain\n",
               stderr);
    return 2;
}
