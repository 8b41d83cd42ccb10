// Memory of a view or an edit stays a small multiple of the file's size,
// whatever its shape.
#include <gtest/gtest.h>

#include "inifile/inifile.h"
#include "inifile/iniview.h"
#include "tests/kit/testkit.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Peak resident memory in KiB from the VmHWM line of /proc/self/status; stol skips the blanks
// after the colon and stops at " kB", and -1 means the line was not found.
long PeakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Peak memory an action adds, measured in a child process (KiB).
long AddedPeakKiB(const std::function<void()>& action)
{
    // The action runs in a forked child so the parent's earlier peak cannot hide what the action
    // adds; the child sends the difference through the pipe, and the parent keeps -1 when nothing
    // arrives.
    int out[2];
    if (::pipe(out) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const long before = PeakKiB();
        action();
        const long added = PeakKiB() - before;
        (void)::write(out[1], &added, sizeof added);
        ::_exit(0);
    }
    long added = -1;
    (void)::read(out[0], &added, sizeof added);
    ::waitpid(pid, nullptr, 0);
    ::close(out[0]);
    ::close(out[1]);
    return added;
}

TEST(Memory, TwentyMegabytesOfBlankLinesViewAndEditWithinAHundred)
{
    qvtest::TempDir dir;
    const std::string file = dir / "blank.ini";
    // 20u << 20 bytes of LF alone: 20971520 empty lines, the shape with the most lines per byte.
    qvtest::WriteFile(file, std::string(20u << 20, '\n'));
    const long edit = AddedPeakKiB([&] { TIniFile(file).WriteString("s", "k", "v"); });
    // Greater than zero also proves the measurement worked, since a failed pipe or read gives -1.
    EXPECT_GT(edit, 0);
    // 100 * 1024 KiB is 100 MiB, five times the 20 MiB file.
    EXPECT_LT(edit, 100 * 1024);
    const long view = AddedPeakKiB([&] {
        qvini::TextEncoding encoding;
        qvini::ReadIniView(
            file, encoding, [](std::string_view) {}, [](std::string_view, std::string_view) {}, nullptr);
    });
    EXPECT_LT(view, 100 * 1024);
    // The write appended the new section after every blank line and left all of them in place.
    EXPECT_EQ(qvtest::ReadFile(file), std::string(20u << 20, '\n') + "[s]\nk=v\n");
}

}  // namespace
