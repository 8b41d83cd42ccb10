// TIniFile never loses data: atomic replaces, links, permissions, full disks,
// files that are not regular files, failed series.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "inifile/inifile.h"
#include "tests/kit/testkit.h"

#include <csignal>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <vector>

namespace {

using qvtest::Exists;
using qvtest::Mode;
using qvtest::ReadFile;
using qvtest::TempDir;
using qvtest::WriteFile;
using Names = std::vector<std::string>;

// Fails the test instead of hanging it when a call blocks.
class Deadline {
public:
    // The default action of SIGALRM ends the process once the 10 seconds pass.
    Deadline() { ::alarm(10); }
    // Cancels the pending alarm so it cannot fire in a later test.
    ~Deadline() { ::alarm(0); }
};

// Names are sorted so the list does not depend on directory order; tests compare it to prove no
// temporary file was left behind.
std::vector<std::string> FolderEntries(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// True only for an EAppError whose message is exactly the file name with no reason added; a
// successful write gives false, and any other exception passes through.
bool WriteFails(TIniFile& ini, const std::string& section, const std::string& ident, const std::string& value)
{
    try {
        ini.WriteString(section, ident, value);
    } catch (const EAppError& e) {
        return e.what() == "Unable to write to " + ini.FileName();
    }
    return false;
}

TEST(Durability, WriteThroughSymlinkKeepsTheLink)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "real");
    std::filesystem::create_directory(dir / "links");
    WriteFile(dir / "real/t.ini", "[s]\nk=1\n");
    std::filesystem::create_symlink("../real/t.ini", dir / "links/l.ini");  // relative to the link's folder
    // chain.ini is a link to a link, and dangling.ini points at a file that does not exist yet.
    std::filesystem::create_symlink(dir / "links/l.ini", dir / "chain.ini");
    std::filesystem::create_symlink("real/new.ini", dir / "dangling.ini");

    // Writes reach the final target: k=2 through one link, then j=3 appended through the chain,
    // and the dangling link's target is created.
    TIniFile viaLink(dir / "links/l.ini");
    viaLink.WriteString("s", "k", "2");
    TIniFile viaChain(dir / "chain.ini");
    viaChain.WriteString("s", "j", "3");
    TIniFile dangling(dir / "dangling.ini");
    dangling.WriteString("n", "k", "v");

    // Every link is still a link afterwards, and the real folder holds only the two files, so no
    // temporary was left there.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "links/l.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "chain.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling.ini"));
    EXPECT_EQ(ReadFile(dir / "real/t.ini"), "[s]\nk=2\nj=3\n");
    EXPECT_EQ(ReadFile(dir / "real/new.ini"), "[n]\nk=v\n");
    EXPECT_EQ(FolderEntries(dir / "real"), (std::vector<std::string>{"new.ini", "t.ini"}));
}

TEST(Durability, PermissionBitsKept)
{
    TempDir dir;
    const std::string file = dir / "perm.ini";
    WriteFile(file, "[s]\nk=1\n");
    ::chmod(file.c_str(), 0640);
    TIniFile ini(file);
    // The mode set before each write survives the rewrite, whether a value is changed or a section
    // erased.
    ini.WriteString("s", "k", "2");
    EXPECT_EQ(Mode(file), 0640u);
    ::chmod(file.c_str(), 0604);
    ini.EraseSection("s");
    EXPECT_EQ(Mode(file), 0604u);

    // A new file gets the default 0666 less the mask: 0666 & ~027 = 0640.
    const mode_t mask = ::umask(027);
    TIniFile fresh(dir / "fresh.ini");
    fresh.WriteString("s", "k", "v");
    ::umask(mask);
    EXPECT_EQ(Mode(dir / "fresh.ini"), 0640u);
}

TEST(Durability, ReadOnlyFileAndMissingFolderFail)
{
    TempDir dir;
    const std::string file = dir / "ro.ini";
    WriteFile(file, "[s]\nk=1\n");
    ::chmod(file.c_str(), 0444);
    TIniFile ro(file);
    // A read-only file refuses the write yet stays readable with its old value.
    EXPECT_TRUE(WriteFails(ro, "s", "k", "2"));
    EXPECT_EQ(ReadFile(file), "[s]\nk=1\n");
    EXPECT_EQ(ro.ReadString("s", "k", ""), "1");

    // A write into a missing folder fails without creating the folder.
    TIniFile missing(dir / "gone/x.ini");
    EXPECT_TRUE(WriteFails(missing, "s", "k", "v"));
    EXPECT_FALSE(Exists(dir / "gone"));
}

TEST(Durability, NonRegularFilesReadAsMissingAndRefuseWrites)
{
    // Opening the fifo could block, so the deadline bounds the test.
    Deadline deadline;
    TempDir dir;
    const std::string fifo = dir / "fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string folder = dir / "folder.ini";
    std::filesystem::create_directory(folder);
    const std::string socketPath = dir / "sock.ini";
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    // Each kind reads as a missing file: the stale name is cleared, the default is returned, a
    // write fails, deleting finds nothing, and a series fails at UpdateFile.
    for (const std::string& name : {fifo, folder, socketPath, std::string("/dev/null")}) {
        TIniFile ini(name);
        Names names{"stale"};
        ini.ReadSections(names);
        EXPECT_TRUE(names.empty()) << name;
        EXPECT_EQ(ini.ReadString("s", "k", "d"), "d") << name;
        EXPECT_TRUE(WriteFails(ini, "s", "k", "v")) << name;
        EXPECT_NO_THROW(ini.DeleteKey("s", "k")) << name;  // nothing there to delete
        ini.BeginSeries();
        ini.WriteString("s", "k", "v");
        EXPECT_THROW(ini.UpdateFile(), EAppError) << name;
    }
    ::close(sock);
    // The fifo and the folder are still what they were, not replaced by regular files.
    struct stat st {};
    ::stat(fifo.c_str(), &st);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(Durability, FailedUpdateFileLeavesTheWholeOldFile)
{
    TempDir dir;
    const std::string file = dir / "series.ini";
    const std::string old = "; keep\n[a]\nx=1\n[b]\ny=2\n";
    WriteFile(file, old);
    TIniFile ini(file);
    // Three changes are held in a series, then the file is made read-only before they are written
    // together.
    ini.BeginSeries();
    ini.WriteString("a", "x", "changed");
    ini.EraseSection("b");
    ini.WriteString("c", "z", "new");
    ::chmod(file.c_str(), 0444);
    EXPECT_THROW(ini.UpdateFile(), EAppError);
    EXPECT_EQ(ReadFile(file), old);
    EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"series.ini"}));  // no temporary left
}

TEST(Durability, FileLimitFailsTheWriteAndKeepsTheOldFile)
{
    // A file size limit makes writes past it fail like a full disk does.
    TempDir dir;
    const std::string file = dir / "limit.ini";
    const std::string old = "[s]\nk=" + std::string(3000, 'o') + "\n";
    WriteFile(file, old);
    TIniFile ini(file);

    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Ignoring SIGXFSZ makes a write past the limit return an error instead of killing the
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The new text, over 5000 bytes, cannot fit under the 4096-byte limit, while the old one,
    // about 3000 bytes, already exists.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool failed = WriteFails(ini, "s", "k", std::string(5000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Both the limit and the handler are restored before any check, so later tests run without the
    // limit.
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(failed);
    EXPECT_EQ(ReadFile(file), old);
    EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"limit.ini"}));
}

TEST(Durability, FullDiskFailsTheWriteAndKeepsTheOldFile)
{
    TempDir dir;
    const std::string mountPoint = dir / "small";
    std::filesystem::create_directory(mountPoint);
    // A 64k tmpfs; mounting needs rights the run may lack, hence the skip.
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs mount here (needs root); the file limit test covers the failure path";
    const std::string file = mountPoint + "/full.ini";
    const std::string old = "[s]\nk=" + std::string(8000, 'o') + "\n";
    WriteFile(file, old);
    {
        // The filler grows until a write fails, leaving no free space on the mount.
        std::ofstream filler(mountPoint + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {}
    }
    TIniFile ini(file);
    // A single write and a series that shortens k but adds 9000 bytes under t must both fail.
    const bool failed = WriteFails(ini, "s", "k", std::string(9000, 'n'));
    ini.BeginSeries();
    ini.WriteString("s", "k", "short");
    ini.WriteString("t", "j", std::string(9000, 'n'));
    bool seriesFailed = false;
    try {
        ini.UpdateFile();
    } catch (const EAppError&) {
        seriesFailed = true;
    }
    // The file and the listing are read before unmounting, since the files vanish with the mount.
    const std::string after = ReadFile(file);
    const auto entries = FolderEntries(mountPoint);
    ::umount(mountPoint.c_str());

    EXPECT_TRUE(failed);
    EXPECT_TRUE(seriesFailed);
    EXPECT_EQ(after, old);
    // Only the filler and the old file remain, with no temporary beside them.
    EXPECT_EQ(entries, (std::vector<std::string>{"filler", "full.ini"}));
}

TEST(Durability, FolderWithoutWriteRightsRewritesTheFileInPlace)
{
    TempDir dir;
    const std::string locked = dir / "locked";
    std::filesystem::create_directory(locked);
    const std::string file = locked + "/inplace.ini";
    WriteFile(file, "[s]\nk=" + std::string(100, 'o') + "\n");
    ::chmod(file.c_str(), 0666);
    // The file belongs to the other user with mode 0666, while the folder is then made 0555, so
    // nothing can be created or renamed in it.
    qvtest::GiveToUser(file);
    ::chmod(locked.c_str(), 0555);

    // The lambda returns 0 on success, and 2 if a new file could be created in the locked folder.
    const int result = qvtest::RunAsUser([&] {
        TIniFile ini(file);
        // Both a shrinking and a growing write must work by rewriting the existing file.
        ini.WriteString("s", "k", "short");                // shrinks
        ini.WriteString("s", "j", std::string(300, 'g'));  // grows
        try {
            TIniFile fresh(locked + "/new.ini");  // a new file needs the folder
            fresh.WriteString("s", "k", "v");
            return 2;
        } catch (const EAppError&) {
        }
        return 0;
    });
    ::chmod(locked.c_str(), 0755);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(file), "[s]\nk=short\nj=" + std::string(300, 'g') + "\n");
    // The rewrite keeps the file's mode.
    EXPECT_EQ(Mode(file), 0666u);
}

TEST(Durability, UnreadableFileIsNeverOverwritten)
{
    TempDir dir;
    const std::string file = dir / "secret.ini";
    WriteFile(file, "[s]\nk=1\n");
    ::chmod(file.c_str(), 0200);  // write only
    qvtest::GiveToUser(file);
    // Return codes 3, 4 and 5 tell which step misbehaved: the read saw data, the write went
    // through, or the delete went through.
    const int result = qvtest::RunAsUser([&] {
        TIniFile ini(file);
        if (ini.ReadString("s", "k", "d") != "d") return 3;  // reads as empty
        try {
            ini.WriteString("s", "j", "2");  // would replace the unread lines
            return 4;
        } catch (const EAppError&) {
        }
        try {
            ini.DeleteKey("s", "k");  // cannot know whether it is there
            return 5;
        } catch (const EAppError&) {
        }
        return 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(file), "[s]\nk=1\n");
}

TEST(Durability, KillDuringWritesLeavesOldOrNewFile)
{
    TempDir dir;
    const std::string file = dir / "kill.ini";
    std::string a, b;
    // Two texts of 2000 lines each, with values of 40 'a' or 60 'b', so old and new differ in
    // every line and in size.
    for (int i = 0; i < 2000; ++i) {
        a += "k" + std::to_string(i) + "=" + std::string(40, 'a') + "\n";
        b += "k" + std::to_string(i) + "=" + std::string(60, 'b') + "\n";
    }
    const std::string oldText = "[s]\n" + a;
    const std::string newText = "[s]\n" + b;
    for (int round = 0; round < 4; ++round) {
        WriteFile(file, oldText);
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        // The child rewrites every line in one series per pass, alternating: n = 0 writes the 60
        // 'b' text, n = 1 the 40 'a' text, and so on until it is killed, reporting each finished
        // UpdateFile on the pipe.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(done[0]);
            for (int n = 0;; ++n) {
                TIniFile ini(file);
                ini.BeginSeries();
                for (int i = 0; i < 2000; ++i)
                    ini.WriteString("s", "k" + std::to_string(i), std::string(n % 2 ? 40 : 60, n % 2 ? 'a' : 'b'));
                ini.UpdateFile();
                (void)::write(done[1], "x", 1);
            }
        }
        ::close(done[1]);
        char c;
        for (int i = 0; i <= round; ++i) ASSERT_EQ(::read(done[0], &c, 1), 1);  // let some writes finish
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ::close(done[0]);
        // The kill lands at any point of a later write, yet the file must hold one whole text,
        // never a mix or a cut.
        const std::string now = ReadFile(file);
        EXPECT_TRUE(now == oldText || now == newText) << "round " << round << ": " << now.size() << " bytes";
    }
}

}  // namespace
