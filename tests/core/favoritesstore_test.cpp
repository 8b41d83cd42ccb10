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

// Counts change notifications, so a test can tell how many repaints one load caused.
class CountingObserver : public TSectionListObserver {
public:
    int Count = 0;
    void SectionListChanged() override { ++Count; }
};

// The fixture gives each test a scratch folder. The static helpers read the saved file back
// through TIniFile, apart from the loader under test, so a save is judged by what the INI engine
// itself sees.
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
        // The default "<missing>" keeps an absent key apart from an empty value, such as the empty
        // CAPTION of SECTION3.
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
    // Flattens a model to (caption, sub items) pairs and ignores state and lines, so a loaded list
    // can be compared with the one that was saved.
    static std::vector<std::pair<std::string, std::vector<std::string>>> Content(const TSectionListModel& model)
    {
        std::vector<std::pair<std::string, std::vector<std::string>>> content;
        for (int i = 0; i < model.Count(); ++i)
            content.emplace_back(model.Section(i).Caption, model.Section(i).SubItems);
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
    // The third section has an empty caption, an empty path and a path beginning with a brace and
    // a backslash, so odd values must survive the round trip.
    model.SetSubItems(model.Add(""), {"", "{\\rtf1 x}"});
    // Expansion and lines are set before saving. The loop at the end shows that neither is stored:
    // loaded sections come back contracted and without lines.
    model.SetState(0, lssExpanded);
    model.SetLines(1, slHorizontal);
    const std::string file = Path("fav.ini");
    SaveSectionsToIni(model, file);

    // The layout is [SECTIONS] first, then SECTIONn numbered from 1. Each holds CAPTION,
    // SUBITEMCOUNT and SUBITEM1 to SUBITEMn, in that key order.
    EXPECT_EQ(Sections(file), (std::vector<std::string>{"SECTIONS", "SECTION1", "SECTION2", "SECTION3"}));
    EXPECT_EQ(Keys(file, "SECTION1"), (std::vector<std::string>{"CAPTION", "SUBITEMCOUNT", "SUBITEM1", "SUBITEM2"}));
    EXPECT_EQ(Read(file, "SECTIONS", "COUNT"), "3");
    EXPECT_EQ(Read(file, "SECTION1", "SUBITEM2"), "C:\\WINDOWS\\SYSTEM.INI");
    EXPECT_EQ(Read(file, "SECTION2", "SUBITEMCOUNT"), "1");
    EXPECT_EQ(Read(file, "SECTION3", "CAPTION"), "");

    TSectionListModel loaded;
    // The target already holds a section, so matching Content proves that a load replaces the list
    // rather than appending to it.
    loaded.Add("old content");
    CountingObserver observer;
    loaded.SetObserver(&observer);
    LoadSectionsFromIni(loaded, file);
    // One notification shows that the whole load ran as a single update of the list.
    EXPECT_EQ(observer.Count, 1);  // one repaint for the whole load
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
    // Saving fewer sections rewrites keys in place and deletes none. The counts alone bound what a
    // load reads.
    model.Delete(0);  // SYSTEM with its two files
    SaveSectionsToIni(model, file);

    EXPECT_EQ(Read(file, "SECTIONS", "COUNT"), "2");
    EXPECT_EQ(Read(file, "SECTION1", "CAPTION"), "NEW SECTION");
    EXPECT_EQ(Read(file, "SECTION1", "SUBITEMCOUNT"), "1");
    // This is SYSTEM's second path, left in the file. SUBITEMCOUNT=1 stops the loader before it,
    // and COUNT=2 does the same for SECTION3.
    EXPECT_EQ(Read(file, "SECTION1", "SUBITEM2"), "C:\\WINDOWS\\SYSTEM.INI");  // left over
    EXPECT_EQ(Read(file, "SECTION3", "CAPTION"), "THIRD");                     // left over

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
    // A COUNT above the sections present gives empty entries for the missing ones, and missing
    // paths come back as "" up to SUBITEMCOUNT. Names match in any case and "0x" counts read as
    // hexadecimal. A negative, non-numeric or absent COUNT loads nothing, and a negative
    // SUBITEMCOUNT loads no paths.
    const std::vector<Case> cases = {
        {"count above the sections present",
         "[SECTIONS]\r\nCOUNT=3\r\n[SECTION1]\r\nCAPTION=ONE\r\nSUBITEMCOUNT=2\r\nSUBITEM1=x\r\n",
         {{"ONE", {"x", ""}}, {"", {}}, {"", {}}}},
        {"hexadecimal count, lower-case names",
         "[sections]\r\ncount=0x2\r\n[section1]\r\ncaption=a\r\nsubitemcount=1\r\nsubitem1=p\r\n[section2]\r\ncaption="
         "b\r\n",
         {{"a", {"p"}}, {"b", {}}}},
        {"negative count", "[SECTIONS]\r\nCOUNT=-4\r\n[SECTION1]\r\nCAPTION=A\r\n", {}},
        {"non-numeric count", "[SECTIONS]\r\nCOUNT=two\r\n[SECTION1]\r\nCAPTION=A\r\n", {}},
        {"no count", "[SECTION1]\r\nCAPTION=A\r\n", {}},
        {"negative sub item count",
         "[SECTIONS]\r\nCOUNT=1\r\n[SECTION1]\r\nCAPTION=A\r\nSUBITEMCOUNT=-1\r\nSUBITEM1=x\r\n",
         {{"A", {}}}},
    };
    for (const Case& c : cases) {
        WriteText("case.ini", c.text);
        TSectionListModel model;
        LoadSectionsFromIni(model, Path("case.ini"));
        EXPECT_EQ(Content(model), c.expected) << c.name;
    }
    // Loading a file that does not exist empties the model and does not create the file.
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
    // After a save of an empty list, the old SECTION2 keys stay in the file. COUNT=0 makes the
    // load ignore them.
    EXPECT_EQ(Read(file, "SECTION2", "SUBITEM1"), "D:\\WORK\\APP.INI");
    TSectionListModel loaded;
    LoadSectionsFromIni(loaded, file);
    EXPECT_EQ(loaded.Count(), 0);
}

TEST_F(FavoritesStore, BareNameIsTakenInTheCurrentDirectory)
{
    const auto previous = std::filesystem::current_path();
    // A bare name is resolved against the current folder, both for the save and for the load.
    std::filesystem::current_path(dir_.path());
    TSectionListModel model;
    FillFavorites(model);
    SaveSectionsToIni(model, "bare.ini");
    TSectionListModel loaded;
    LoadSectionsFromIni(loaded, "bare.ini");
    // The current folder is put back before the checks, so later tests and the removal of the
    // scratch folder do not depend on it.
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::filesystem::exists(Path("bare.ini")));
    EXPECT_EQ(Content(loaded), Content(model));
}

TEST_F(FavoritesStore, FailedSaveRaisesTheWriteErrorAndWritesNothing)
{
    TSectionListModel model;
    FillFavorites(model);
    const std::string file = Path("no such folder/fav.ini");
    // The folder does not exist, so the save raises the write error, creates no file and leaves
    // the model as it was.
    EXPECT_EQ(ErrorOf([&] { SaveSectionsToIni(model, file); }), "Unable to write to " + file);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(model.Count(), 2);
}

// When a count claims more than the file holds, ReadFavorites reads up to the last section or path
// present and adds a note naming the claim. Whole is false in each of these cases.
TEST_F(FavoritesStore, DamagedCountsKeepWhatTheFileHolds)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::pair<std::string, std::vector<std::string>>> expected;
        std::vector<std::string> notes;
    };
    const std::vector<Case> cases = {
        {"count far above the sections",
         "[SECTIONS]\r\nCOUNT=2000000000\r\n[SECTION1]\r\nCAPTION=A\r\nSUBITEMCOUNT=1\r\nSUBITEM1=p\r\n"
         "[SECTION3]\r\nCAPTION=C\r\n",
         {{"A", {"p"}}, {"", {}}, {"C", {}}},
         {"[SECTIONS] COUNT=2000000000: the file holds sections up to SECTION3; the rest were not read."}},
        {"sub item count far above the paths",
         "[SECTIONS]\r\nCOUNT=2\r\n[SECTION1]\r\nCAPTION=A\r\nSUBITEMCOUNT=0x7FFFFFFF\r\nSUBITEM1=p\r\nSUBITEM2=q\r\n"
         "[SECTION2]\r\nCAPTION=B\r\nSUBITEMCOUNT=1\r\nSUBITEM1=r\r\n",
         {{"A", {"p", "q"}}, {"B", {"r"}}},
         {"SECTION1 SUBITEMCOUNT=2147483647: the file holds paths up to SUBITEM2; the rest were not read."}},
        {"nothing backs the count",
         "[SECTIONS]\r\nCOUNT=1000000\r\n",
         {},
         {"[SECTIONS] COUNT=1000000: the file holds no section of the list; the rest were not read."}},
    };
    for (const Case& c : cases) {
        WriteText("case.ini", c.text);
        const TFavoritesLoad load = ReadFavorites(Path("case.ini"));
        std::vector<std::pair<std::string, std::vector<std::string>>> content;
        for (const TListSection& s : load.Sections) content.emplace_back(s.Caption, s.SubItems);
        EXPECT_EQ(content, c.expected) << c.name;
        EXPECT_EQ(load.Notes, c.notes) << c.name;
        EXPECT_FALSE(load.Whole) << c.name;
    }
}

// The work must follow the size of the file, not the counts it claims.
TEST_F(FavoritesStore, HugeCountsInASmallFileLoadQuicklyAndBounded)
{
    // 1000 sections each claiming a million paths, and a tiny file claiming
    // a million sections of a million paths.
    std::string big = "[SECTIONS]\nCOUNT=1000\n";
    for (int n = 1; n <= 1000; ++n)
        big += "[SECTION" + std::to_string(n) + "]\nCAPTION=S" + std::to_string(n) + "\nSUBITEMCOUNT=1000000\n";
    WriteText("big.ini", big);
    const TFavoritesLoad load = ReadFavorites(Path("big.ini"));
    ASSERT_EQ(load.Sections.size(), 1000u);
    for (const TListSection& s : load.Sections) EXPECT_TRUE(s.SubItems.empty());
    // Each of the 1000 sections claims a million paths and has none, giving one note per section.
    EXPECT_EQ(load.Notes.size(), 1000u);
    EXPECT_FALSE(load.Whole);

    std::string small = "[SECTIONS]\nCOUNT=1000000\n";
    // Thirty sections with a SUBITEMCOUNT but no CAPTION and no paths, under a COUNT of a million.
    for (int n = 1; n <= 30; ++n) small += "[SECTION" + std::to_string(n) + "]\nSUBITEMCOUNT=1000000\n";
    WriteText("small.ini", small);
    const TFavoritesLoad few = ReadFavorites(Path("small.ini"));
    EXPECT_EQ(few.Sections.size(), 30u);
    std::size_t entries = 0;
    for (const TListSection& s : few.Sections) entries += 1 + s.SubItems.size();
    // One entry per section plus one per path. The total stays within the file's byte count, so no
    // claimed count is padded out with empty entries.
    EXPECT_LE(entries, small.size());
    TSectionListModel model;
    model.Assign(few.Sections);
    SaveSectionsToIni(model, Path("small.ini"));
    // Saving the loaded list back must come out under twice the input size, so no million empty
    // paths are written.
    EXPECT_LT(qvtest::ReadFile(Path("small.ini")).size(), 2 * small.size());
}

TEST_F(FavoritesStore, TextASaveCannotWriteIsMendedWithANote)
{
    // The explicit length of 150 keeps the embedded zero bytes, which a plain string literal would
    // end at. The file holds zeros in a caption and a path, and a carriage return inside a path.
    WriteText("bad.ini",
              std::string("[SECTIONS]\nCOUNT=2\n[SECTION1]\nCAPTION=A\0B\nSUBITEMCOUNT=2\nSUBITEM1=/x/\0\0y.ini\n"
                          "SUBITEM2=/a\rb.ini\n[SECTION2]\nCAPTION=GOOD\nSUBITEMCOUNT=1\nSUBITEM1=/g.ini\n",
                          150));
    const TFavoritesLoad load = ReadFavorites(Path("bad.ini"));
    EXPECT_TRUE(load.Whole);
    ASSERT_EQ(load.Sections.size(), 2u);
    // "A", a zero byte and "B" come back as "AB": zero bytes are dropped, and the carriage return
    // becomes a blank.
    EXPECT_EQ(load.Sections[0].Caption, "AB");
    EXPECT_EQ(load.Sections[0].SubItems, (std::vector<std::string>{"/x/y.ini", "/a b.ini"}));
    EXPECT_EQ(load.Sections[1].SubItems, (std::vector<std::string>{"/g.ini"}));
    // There is one note per mended value, with the count of zero bytes. Whole stays true because
    // every count is backed by the file.
    EXPECT_EQ(load.Notes, (std::vector<std::string>{"SECTION1 CAPTION: a zero byte was dropped.",
                                                    "SECTION1 SUBITEM1: 2 zero bytes were dropped.",
                                                    "SECTION1 SUBITEM2: line breaks became blanks."}));
    TSectionListModel model;
    model.Assign(load.Sections);
    SaveSectionsToIni(model, Path("bad.ini"));
    TSectionListModel again;
    // LoadSectionsFromIni returns the notes. None after re-saving shows that the saved text needs
    // no further mending.
    EXPECT_TRUE(LoadSectionsFromIni(again, Path("bad.ini")).empty());
    EXPECT_EQ(Content(again), Content(model));
}
