// Files shared with other programs and other users: concurrent writers take
// turns, a write keeps links, owner, group, ACLs and extended attributes, and
// an in-place rewrite survives a kill.
#include <gtest/gtest.h>

#include "inifile/fileio.h"
#include "inifile/iniedit.h"
#include "inifile/inifile.h"
#include "inifile/profile.h"
#include "tests/kit/testkit.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using qvtest::ReadFile;
using qvtest::TempDir;
using qvtest::WriteFile;

// Names in a folder, sorted, to check that no temporary file is left beside the ini file.
std::vector<std::string> Entries(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs writer(i) in `count` child processes at once; true when all exit 0.
bool InChildren(int count, const std::function<void(int)>& writer)
{
    // Starts every child before waiting; a child that throws exits with 3.
    std::vector<pid_t> pids;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            try {
                writer(i);
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(0);
        }
        pids.push_back(pid);
    }
    bool ok = true;
    for (const pid_t pid : pids) {
        int status = 0;
        // ok comes last in the condition so every child is still reaped after a failure.
        ok = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
    }
    return ok;
}

TEST(Sharing, TwoProcessesWritingDistinctKeysLoseNone)
{
    TempDir dir;
    const std::string file = dir / "shared.ini";
    struct Way {
        const char* name;
        std::function<void(int, int)> write;  // writer, key number
    };
    // Four ways of writing, each run by two processes at once on the same file.
    const std::vector<Way> ways = {
        {"TIniFile",
         [&](int w, int k) {
             TIniFile(file).WriteString("s" + std::to_string(k % 3), "w" + std::to_string(w) + "k" + std::to_string(k),
                                        "v");
         }},
        {"profile write",
         [&](int w, int k) {
             const std::string key = "w" + std::to_string(w) + "k" + std::to_string(k);
             if (!WritePrivateProfileStringA("s", key.c_str(), "v", file.c_str())) throw 1;
         }},
        {"TIniFile series",
         [&](int w, int k) {
             TIniFile ini(file);
             ini.BeginSeries();
             ini.WriteString("s", "w" + std::to_string(w) + "k" + std::to_string(k), "v");
             ini.UpdateFile();
         }},
        {"occurrence edit",
         [&](int w, int k) {
             qvini::InsertSection(file, "s", "w" + std::to_string(w) + "k" + std::to_string(k), "v", true);
         }},
    };
    for (const Way& way : ways) {
        std::filesystem::remove(file);
        // The plain TIniFile way writes 400 keys spread over three sections; the others write 150
        // into "s".
        const int keys = way.name == std::string("TIniFile") ? 400 : 150;
        ASSERT_TRUE(InChildren(2, [&](int w) {
            for (int k = 0; k < keys; ++k) way.write(w, k);
        })) << way.name;
        std::size_t found = 0;
        TIniFile ini(file);
        for (int w = 0; w < 2; ++w)
            for (int k = 0; k < keys; ++k) {
                const std::string section = way.name == std::string("TIniFile") ? "s" + std::to_string(k % 3) : "s";
                found += ini.ReadString(section, "w" + std::to_string(w) + "k" + std::to_string(k), "") == "v";
            }
        // 2 * keys: a lost update from either writer would leave a key missing.
        EXPECT_EQ(found, 2u * keys) << way.name;
        // Only the ini file is left: no temporary files remain.
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"shared.ini"}) << way.name;
    }
}

// The series holds the file from BeginSeries to UpdateFile; another TIniFile on the same thread
// goes on, while one on another thread waits.
TEST(Sharing, LocksOfOneThreadNestAndASeriesHoldsOthersBack)
{
    TempDir dir;
    const std::string file = dir / "nest.ini";
    WriteFile(file, "");
    TIniFile series(file);
    series.BeginSeries();
    TIniFile(file).WriteString("a", "k", "1");  // same thread: no wait
    std::atomic<bool> written{false};
    std::thread other([&] {
        TIniFile(file).WriteString("b", "k", "2");  // another thread waits for the series
        written = true;
    });
    ::usleep(200 * 1000);
    EXPECT_FALSE(written);
    series.WriteString("c", "k", "3");
    series.UpdateFile();  // the series read the file before "a" was written: it replaces it
    other.join();
    // [a] is gone because the series wrote its own view of the file; [b] follows once the series
    // lets go.
    EXPECT_EQ(ReadFile(file), "[c]\nk=3\n[b]\nk=2\n");
}

TEST(Sharing, HardLinksKeepSharingTheNewContents)
{
    TempDir dir;
    const std::string file = dir / "a.ini";
    WriteFile(file, "[s]\nk=1\n");
    // A second name for the same file; the write must keep it, so the link count stays 2 and b.ini
    // shows the new contents.
    ASSERT_EQ(::link(file.c_str(), (dir / "b.ini").c_str()), 0);
    TIniFile(file).WriteString("s", "k", "2");
    EXPECT_EQ(ReadFile(dir / "b.ini"), "[s]\nk=2\n");
    struct stat st {};
    ::stat(file.c_str(), &st);
    EXPECT_EQ(st.st_nlink, 2u);
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"a.ini", "b.ini"}));
}

// A POSIX ACL as the kernel stores it in system.posix_acl_access.
std::string AclXattr(unsigned userPerm, unsigned namedUser, unsigned namedPerm, unsigned groupPerm, unsigned otherPerm)
{
    // Values are written low byte first: a 4-byte version, then five entries of a 2-byte tag, a
    // 2-byte permission and a 4-byte id, 44 bytes in all.
    std::string v;
    const auto put = [&](std::uint32_t x, int bytes) {
        for (int i = 0; i < bytes; ++i) v.push_back(static_cast<char>((x >> (8 * i)) & 0xFF));
    };
    put(2, 4);  // version
    const auto entry = [&](unsigned tag, unsigned perm, std::uint32_t id) {
        put(tag, 2);
        put(perm, 2);
        put(id, 4);
    };
    entry(0x01, userPerm, 0xFFFFFFFFu);               // owner
    entry(0x02, namedPerm, namedUser);                // a named user
    entry(0x04, groupPerm, 0xFFFFFFFFu);              // owning group
    entry(0x10, namedPerm | groupPerm, 0xFFFFFFFFu);  // mask
    entry(0x20, otherPerm, 0xFFFFFFFFu);              // others
    return v;
}

std::string Xattr(const std::string& path, const char* name)
{
    char buf[256];
    const ssize_t n = ::getxattr(path.c_str(), name, buf, sizeof buf);
    return n < 0 ? "<none>" : std::string(buf, static_cast<std::size_t>(n));
}

TEST(Sharing, ReplaceKeepsGroupModeAclAndAttributes)
{
    TempDir dir;
    const std::string file = dir / "team.ini";
    WriteFile(file, "[s]\nk=1\n");
    ::chmod(file.c_str(), 0664);
    // The test is skipped where user attributes cannot be set; the ACL is checked only if the file
    // system accepted it.
    if (::setxattr(file.c_str(), "user.origin", "kept", 4, 0) != 0) GTEST_SKIP() << "no extended attributes here";
    const std::string acl = AclXattr(6, 12345, 6, 4, 4);
    const bool haveAcl = ::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
    // Only root can change the group, so otherwise the group check compares the user's own group.
    if (::geteuid() == 0) (void)::chown(file.c_str(), 0, 65534);  // root:another group
    struct stat before {};
    ::stat(file.c_str(), &before);

    TIniFile(file).WriteString("s", "k", "2");
    struct stat after {};
    ::stat(file.c_str(), &after);
    EXPECT_EQ(ReadFile(file), "[s]\nk=2\n");
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    // The whole st_mode is compared, file type bits included.
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(Xattr(file, "user.origin"), "kept");
    if (haveAcl) {
        EXPECT_EQ(Xattr(file, "system.posix_acl_access"), acl);
    }
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"team.ini"});
}

TEST(Sharing, GroupMemberEditKeepsOwnerAndGroup)
{
    // User nobody writes through group permission; the file must keep root as owner and nogroup as
    // group, and its mode.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another owner";
    TempDir dir;
    const std::string file = dir / "root-team.ini";
    WriteFile(file, "[s]\nk=1\n");
    ASSERT_EQ(::chown(file.c_str(), 0, 65534), 0);  // root:nogroup, group writable
    ::chmod(file.c_str(), 0664);
    const int rc = qvtest::RunAsUser([&] {  // nobody, member of nogroup
        try {
            TIniFile(file).WriteString("s", "k", "2");
        } catch (...) {
            return 1;
        }
        return 0;
    });
    EXPECT_EQ(rc, 0);
    struct stat st {};
    ::stat(file.c_str(), &st);
    EXPECT_EQ(ReadFile(file), "[s]\nk=2\n");
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
}

// In a 01777 folder another user's file cannot be renamed over or removed, so the write must
// rewrite its contents in place and leave no other file.
TEST(Sharing, StickyFolderWithAnotherUsersFileIsRewrittenInPlace)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another owner";
    TempDir dir;
    const std::string sticky = dir / "sticky";
    std::filesystem::create_directory(sticky);
    ::chmod(sticky.c_str(), 01777);
    const std::string file = sticky + "/theirs.ini";
    WriteFile(file, "[s]\nk=1\n");
    ::chmod(file.c_str(), 0666);  // root's file, open to all
    const int rc = qvtest::RunAsUser([&] {
        try {
            TIniFile(file).WriteString("s", "k", "2");
        } catch (...) {
            return 1;
        }
        return 0;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(ReadFile(file), "[s]\nk=2\n");
    struct stat st {};
    ::stat(file.c_str(), &st);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(Entries(sticky), std::vector<std::string>{"theirs.ini"});
}

TEST(Sharing, KilledInPlaceRewriteLeavesOldNewOrARestorableCopy)
{
    TempDir dir;
    const std::string file = dir / "linked.ini";
    // a has 200000 lines of 40 'a' characters and b has lines of 50 'b', so b is the larger file.
    std::string a = "[s]\n", b = "[s]\n";
    for (int i = 0; i < 200000; ++i) {
        a += "k" + std::to_string(i) + "=" + std::string(40, 'a') + "\n";
        b += "k" + std::to_string(i) + "=" + std::string(50, 'b') + "\n";
    }
    int restored = 0;
    for (int round = 0; round < 10; ++round) {
        WriteFile(file, a);
        std::filesystem::remove(dir / "other.ini");
        ASSERT_EQ(::link(file.c_str(), (dir / "other.ini").c_str()), 0);  // in place, always
        // The child rewrites the file forever, b first and then a, and exits with 2 if a rewrite
        // fails.
        const pid_t pid = ::fork();
        if (pid == 0) {
            for (int n = 0;; ++n) {
                const std::string& text = n % 2 ? a : b;
                if (!qvini::ReplaceFileContents(file, text)) ::_exit(2);
            }
        }
        // Even rounds kill after a delay that grows from 10 ms by 9 ms per round; odd rounds spin
        // until the file has b's size but still begins with a's first line.
        if (round % 2 == 0) {
            ::usleep(static_cast<useconds_t>(10000 + round * 9000));
        } else {
            // Kill while the file has grown to the new size but still starts
            // with the old lines: the middle of a rewrite.
            for (int spin = 0; spin < 200000; ++spin) {
                struct stat st {};
                char head[8] = {};
                if (::stat(file.c_str(), &st) == 0 && static_cast<std::size_t>(st.st_size) == b.size()) {
                    const int fd = ::open(file.c_str(), O_RDONLY);
                    // "[s]\nk0=a" is the first 8 bytes of a; b begins "[s]\nk0=b".
                    const bool old = ::pread(fd, head, sizeof head, 0) == 8 && std::memcmp(head, "[s]\nk0=a", 8) == 0;
                    ::close(fd);
                    if (old) break;
                }
            }
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        const std::string now = ReadFile(file);
        const qvini::InterruptedWrite found = qvini::FindInterruptedWrite(file);
        // A file that is all old or all new text must have no interrupted write left to find.
        if (now == a || now == b) {
            EXPECT_EQ(found.kind, qvini::InterruptedWrite::None) << round;
        } else {
            ASSERT_EQ(found.kind, qvini::InterruptedWrite::Interrupted) << round << ": " << now.size();
            int reason = 0;
            // While a saved copy exists, a new rewrite refuses with EBUSY, and the restore gives
            // back one whole version.
            EXPECT_FALSE(qvini::ReplaceFileContents(file, a, &reason));  // the copy is never lost
            EXPECT_EQ(reason, EBUSY);
            EXPECT_TRUE(qvini::RestoreInterruptedWrite(file));
            const std::string back = ReadFile(file);
            EXPECT_TRUE(back == a || back == b) << round;
            ++restored;
        }
        // Nothing of ours is left beside the file once resolved.
        EXPECT_EQ(qvini::FindInterruptedWrite(file).kind, qvini::InterruptedWrite::None);
        EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"linked.ini", "other.ini"})) << round;
    }
    std::printf("restored after %d of 10 kills\n", restored);
    // At least one of the 10 kills must have landed mid-rewrite; the odd rounds aim for that.
    EXPECT_GT(restored, 0);
}

TEST(Sharing, TemporaryNamesAreShortAndStaleOnesGo)
{
    TempDir dir;
    // The longest legal name still gets written.
    const std::string file = dir / (std::string(250, 'n') + ".ini");
    TIniFile(file).WriteString("s", "k", "1");
    EXPECT_EQ(ReadFile(file), "[s]\nk=1\n");
    // With a second link the next write also takes the in-place path.
    ASSERT_EQ(::link(file.c_str(), (dir / "l.ini").c_str()), 0);
    TIniFile(file).WriteString("s", "k", "2");
    EXPECT_EQ(ReadFile(dir / "l.ini"), "[s]\nk=2\n");

    // Left by a killed write an hour ago; a fresh one and a look-alike stay.
    WriteFile(dir / ".qvabc123.tmp", "old");
    WriteFile(dir / ".qvxyz789.tmp", "fresh");
    WriteFile(dir / ".qvabc123.tmp.mine", "not ours");
    // Sets the stale file and the look-alike two hours back; the fresh one keeps the current time.
    const timespec old[2] = {{std::time(nullptr) - 7200, 0}, {std::time(nullptr) - 7200, 0}};
    ::utimensat(AT_FDCWD, (dir / ".qvabc123.tmp").c_str(), old, 0);
    ::utimensat(AT_FDCWD, (dir / ".qvabc123.tmp.mine").c_str(), old, 0);
    std::filesystem::remove(dir / "l.ini");
    // A write to another file in the same folder removes the old temporary file but leaves the
    // fresh one and the look-alike.
    TIniFile(dir / "x.ini").WriteString("s", "k", "1");
    EXPECT_FALSE(qvtest::Exists(dir / ".qvabc123.tmp"));
    EXPECT_TRUE(qvtest::Exists(dir / ".qvxyz789.tmp"));
    EXPECT_TRUE(qvtest::Exists(dir / ".qvabc123.tmp.mine"));
}

}  // namespace
