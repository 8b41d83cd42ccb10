// Where the favorites file lives: beside the executable or in the user's
// configuration folder.
#include "favorites/favoritesfile.h"
#include "tests/kit/testkit.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace qvtest;

namespace {

// One row of the location table: the inputs to ChooseFavoritesFile, the files and folders the fake
// probe reports as existing or writable, and the path the choice must give.
struct LocationCase {
    const char* Name;
    std::string Executable;
    std::string ConfigFolder;
    std::set<std::string> Existing;
    std::set<std::string> Writable;
    std::string Expected;
};

// The probe answers only from the case's sets. Its lambdas hold the case by reference, so it is
// used only inside the loop that owns the case.
TFavoritesProbe ProbeOf(const LocationCase& c)
{
    return {[&c](const std::string& f) { return c.Existing.count(f) != 0; },
            [&c](const std::string& d) { return c.Writable.count(d) != 0; }};
}

}  // namespace

TEST(FavoritesLocation, Table)
{
    const std::string cfg = "/home/ann/.config/quorvel";
    const std::string user = cfg + "/quorvel.INI";
    // The rows trace the choice. A favorites file already beside the executable wins, even in a
    // read-only folder. Otherwise the executable's folder is used when it is writable. Otherwise
    // the user configuration folder is used, unless that is empty, in which case the executable's
    // folder is used anyway. The executable's extension is replaced by ".INI", a bare name maps to
    // the current folder ".", and a trailing slash on the configuration folder does not double.
    const LocationCase cases[] = {
        {"installed: user folder", "/usr/bin/quorvel", cfg, {}, {}, user},
        {"portable: writable folder",
         "/home/ann/tools/quorvel",
         cfg,
         {},
         {"/home/ann/tools"},
         "/home/ann/tools/quorvel.INI"},
        {"existing file in a read-only folder",
         "/opt/q/quorvel",
         cfg,
         {"/opt/q/quorvel.INI"},
         {},
         "/opt/q/quorvel.INI"},
        {"a file elsewhere in the folder does not count", "/opt/q/quorvel", cfg, {"/opt/q/other.INI"}, {}, user},
        {"extension replaced", "/home/ann/q/quorvel.bin", cfg, {}, {"/home/ann/q"}, "/home/ann/q/quorvel.INI"},
        {"folder name not UTF-8",
         "/home/ann/\xff\xfe-q/quorvel",
         cfg,
         {},
         {"/home/ann/\xff\xfe-q"},
         "/home/ann/\xff\xfe-q/quorvel.INI"},
        {"root folder", "/quorvel", cfg, {}, {"/"}, "/quorvel.INI"},
        {"bare name: current folder", "quorvel", cfg, {}, {"."}, "quorvel.INI"},
        {"no executable path", "", cfg, {}, {}, user},
        {"no configuration folder", "/usr/bin/quorvel", "", {}, {}, "/usr/bin/quorvel.INI"},
        {"configuration folder with a slash", "/usr/bin/quorvel", cfg + "/", {}, {}, user},
    };
    for (const LocationCase& c : cases)
        EXPECT_EQ(ChooseFavoritesFile(c.Executable, c.ConfigFolder, ProbeOf(c)), c.Expected) << c.Name;
}

TEST(FavoritesLocation, UserConfigFolder)
{
    struct Case {
        std::map<std::string, std::string> Env;
        std::string Expected;
    };
    // XDG_CONFIG_HOME counts only when it is set, non-empty and absolute. Otherwise HOME plus
    // "/.config" is used. Without HOME the result is empty.
    const Case cases[] = {
        {{{"HOME", "/home/ann"}}, "/home/ann/.config/quorvel"},
        {{{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/cfg"}}, "/cfg/quorvel"},
        {{{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "relative"}}, "/home/ann/.config/quorvel"},
        {{{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", ""}}, "/home/ann/.config/quorvel"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        auto getenv = [&c](const char* name) -> const char* {
            auto it = c.Env.find(name);
            return it == c.Env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(UserConfigFolder(getenv), c.Expected);
    }
}

TEST(FavoritesLocation, SystemProbeTakesRawBytes)
{
    // The real probe works on the file system. It must handle a folder name whose bytes are not
    // UTF-8, taking the path as raw bytes.
    TempDir dir;
    const std::string folder = dir / "\xff\xfe-tools";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const TFavoritesProbe probe = SystemProbe();
    EXPECT_TRUE(probe.Writable(folder));
    EXPECT_FALSE(probe.Exists(folder + "/quorvel.INI"));
    // The file is written after the first check, so the same probe must report it missing and then
    // present.
    WriteFile(folder + "/quorvel.INI", "[SECTIONS]\nCOUNT=0\n");
    EXPECT_TRUE(probe.Exists(folder + "/quorvel.INI"));
    // With the file now present beside the given executable path, the choice takes it over the
    // configuration folder.
    EXPECT_EQ(ChooseFavoritesFile(folder + "/quorvel", dir / "cfg", probe), folder + "/quorvel.INI");
    EXPECT_FALSE(RunningExecutable().empty());
}

TEST(FavoritesLocation, CreateFolderOfMakesTheMissingFolders)
{
    TempDir dir;
    // Only the folders above the file are made; the file itself is not created.
    CreateFolderOf(dir / "cfg/quorvel/quorvel.INI");
    EXPECT_TRUE(Exists(dir / "cfg/quorvel"));
    // The new folder is made readable and writable by its owner only.
    EXPECT_EQ(Mode(dir / "cfg/quorvel"), 0700u);
    EXPECT_FALSE(Exists(dir / "cfg/quorvel/quorvel.INI"));
}
