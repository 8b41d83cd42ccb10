// The favorites file: the list saved and loaded through the INI engine.
#include "favorites/favoritesstore.h"

#include "base/errors.h"
#include "inifile/inifile.h"
#include "tests/kit/testkit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using qvtest::ErrorOf;

class CountingObserver : public TSectionListObserver {
public:
    int Count = 0;
    void SectionListChanged() override { ++Count; }
};

class FavoritesStore : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return dir_ / name; }
    void WriteText(const std::string& name, const std::string& text) const
    {
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    static std::string Read(const std::string& file, const std::string& section, const std::string& key)
    {
        TIniFile ini(file);
        return ini.ReadString(section, key, "<missing>");
    }
    static std::vector<std::string> Sections(const std::string& file)
    {
        TIniFile ini(file);
        std::vector<std::string> names;
        ini.ReadSections(names);
        return names;
    }
    static std::vector<std::string> Keys(const std::string& file, const std::string& section)
    {
        TIniFile ini(file);
        std::vector<std::string> names;
        ini.ReadSection(section, names);
        return names;
    }
    static std::vector<std::pair<std::string, std::vector<std::string>>> Content(const TSectionListModel& model)
    {
        std::vector<std::pair<std::string, std::vector<std::string>>> content;
        for (int i = 0; i < model.Count(); ++i) content.emplace_back(model.Section(i).Caption, model.Section(i).SubItems);
        return content;
    }

    qvtest::TempDir dir_;
};

void FillFavorites(TSectionListModel& model)
{
    model.SetSubItems(model.Add("SYSTEM"), {"C:\\WINDOWS\\WIN.INI", "C:\\WINDOWS\\SYSTEM.INI"});
    model.SetSubItems(model.Add("NEW SECTION"), {"D:\\WORK\\APP.INI"});
}

}  // namespace

TEST_F(FavoritesStore, SaveWritesTheKeysInOrderAndLoadReadsThemBack)
{
    TSectionListModel model;
    FillFavorites(model);
    model.SetSubItems(model.Add(""), {"", "{\\rtf1 x}"});
    model.SetState(0, lssExpanded);
    model.SetLines(1, slHorizontal);
    const std::string file = Path("fav.ini");
    SaveSectionsToIni(model, file);

    EXPECT_EQ(Sections(file), (std::vector<std::string>{"SECTIONS", "SECTION1", "SECTION2", "SECTION3"}));
    EXPECT_EQ(Keys(file, "SECTION1"), (std::vector<std::string>{"CAPTION", "SUBITEMCOUNT", "SUBITEM1", "SUBITEM2"}));
    EXPECT_EQ(Read(file, "SECTIONS", "COUNT"), "3");
    EXPECT_EQ(Read(file, "SECTION1", "SUBITEM2"), "C:\\WINDOWS\\SYSTEM.INI");
    EXPECT_EQ(Read(file, "SECTION2", "SUBITEMCOUNT"), "1");
    EXPECT_EQ(Read(file, "SECTION3", "CAPTION"), "");

    TSectionListModel loaded;
    loaded.Add("old content");
    CountingObserver observer;
    loaded.SetObserver(&observer);
    LoadSectionsFromIni(loaded, file);
    EXPECT_EQ(observer.Count, 1);   // one repaint for the whole load
    EXPECT_EQ(Content(loaded), Content(model));
    for (int i = 0; i < loaded.Count(); ++i) {
        EXPECT_EQ(loaded.Section(i).State, lssContracted);
        EXPECT_EQ(loaded.Section(i).Lines, slNone);
    }
}

TEST_F(FavoritesStore, ShrinkingLeavesOldKeysThatLoadIgnores)
{
    TSectionListModel model;
    FillFavorites(model);
    model.SetSubItems(model.Add("THIRD"), {"E:\\X.INI"});
    const std::string file = Path("fav.ini");
    SaveSectionsToIni(model, file);
    model.Delete(0);   // SYSTEM with its two files
    SaveSectionsToIni(model, file);

    EXPECT_EQ(Read(file, "SECTIONS", "COUNT"), "2");
    EXPECT_EQ(Read(file, "SECTION1", "CAPTION"), "NEW SECTION");
    EXPECT_EQ(Read(file, "SECTION1", "SUBITEMCOUNT"), "1");
    EXPECT_EQ(Read(file, "SECTION1", "SUBITEM2"), "C:\\WINDOWS\\SYSTEM.INI");   // left over
    EXPECT_EQ(Read(file, "SECTION3", "CAPTION"), "THIRD");                       // left over

    TSectionListModel loaded;
    LoadSectionsFromIni(loaded, file);
    EXPECT_EQ(Content(loaded), Content(model));
}

TEST_F(FavoritesStore, LoadEdgeCases)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::pair<std::string, std::vector<std::string>>> expected;
    };
    const std::vector<Case> cases = {
        {"count above the sections present",
         "[SECTIONS]\r\nCOUNT=3\r\n[SECTION1]\r\nCAPTION=ONE\r\nSUBITEMCOUNT=2\r\nSUBITEM1=x\r\n",
         {{"ONE", {"x", ""}}, {"", {}}, {"", {}}}},
        {"hexadecimal count, lower-case names",
         "[sections]\r\ncount=0x2\r\n[section1]\r\ncaption=a\r\nsubitemcount=1\r\nsubitem1=p\r\n[section2]\r\ncaption=b\r\n",
         {{"a", {"p"}}, {"b", {}}}},
        {"negative count", "[SECTIONS]\r\nCOUNT=-4\r\n[SECTION1]\r\nCAPTION=A\r\n", {}},
        {"non-numeric count", "[SECTIONS]\r\nCOUNT=two\r\n[SECTION1]\r\nCAPTION=A\r\n", {}},
        {"no count", "[SECTION1]\r\nCAPTION=A\r\n", {}},
        {"negative sub item count", "[SECTIONS]\r\nCOUNT=1\r\n[SECTION1]\r\nCAPTION=A\r\nSUBITEMCOUNT=-1\r\nSUBITEM1=x\r\n",
         {{"A", {}}}},
    };
    for (const Case& c : cases) {
        WriteText("case.ini", c.text);
        TSectionListModel model;
        LoadSectionsFromIni(model, Path("case.ini"));
        EXPECT_EQ(Content(model), c.expected) << c.name;
    }
    TSectionListModel model;
    model.Add("X");
    LoadSectionsFromIni(model, Path("missing.ini"));
    EXPECT_EQ(model.Count(), 0);
    EXPECT_FALSE(std::filesystem::exists(Path("missing.ini")));
}

TEST_F(FavoritesStore, EmptyListSavesOnlyCountZero)
{
    TSectionListModel model;
    FillFavorites(model);
    const std::string file = Path("fav.ini");
    SaveSectionsToIni(model, file);
    model.Clear();
    SaveSectionsToIni(model, file);
    EXPECT_EQ(Read(file, "SECTIONS", "COUNT"), "0");
    EXPECT_EQ(Read(file, "SECTION2", "SUBITEM1"), "D:\\WORK\\APP.INI");
    TSectionListModel loaded;
    LoadSectionsFromIni(loaded, file);
    EXPECT_EQ(loaded.Count(), 0);
}

TEST_F(FavoritesStore, BareNameIsTakenInTheCurrentDirectory)
{
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    TSectionListModel model;
    FillFavorites(model);
    SaveSectionsToIni(model, "bare.ini");
    TSectionListModel loaded;
    LoadSectionsFromIni(loaded, "bare.ini");
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::filesystem::exists(Path("bare.ini")));
    EXPECT_EQ(Content(loaded), Content(model));
}

TEST_F(FavoritesStore, FailedSaveRaisesTheWriteErrorAndWritesNothing)
{
    TSectionListModel model;
    FillFavorites(model);
    const std::string file = Path("no such folder/fav.ini");
    EXPECT_EQ(ErrorOf([&] { SaveSectionsToIni(model, file); }), "Unable to write to " + file);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(model.Count(), 2);
}

TEST_F(FavoritesStore, DamagedCountIsRefusedAndTheListKept)
{
    WriteText("big.ini", "[SECTIONS]\r\nCOUNT=2000000000\r\n");
    WriteText("bigsub.ini", "[SECTIONS]\r\nCOUNT=1\r\n[SECTION1]\r\nSUBITEMCOUNT=0x7FFFFFFF\r\n");
    TSectionListModel model;
    FillFavorites(model);
    EXPECT_EQ(ErrorOf([&] { LoadSectionsFromIni(model, Path("big.ini")); }), "List index out of bounds (2000000000)");
    EXPECT_EQ(ErrorOf([&] { LoadSectionsFromIni(model, Path("bigsub.ini")); }), "List index out of bounds (2147483647)");
    EXPECT_EQ(model.Count(), 2);
    EXPECT_EQ(model.UpdateCount(), 0);
}
