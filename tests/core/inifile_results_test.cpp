// TIniFile: what the operations give and do, and how they fail.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "inifile/inifile.h"
#include "tests/kit/testkit.h"

#include <climits>
#include <string>
#include <vector>

namespace {

using qvtest::ReadFile;
using qvtest::TempDir;
using qvtest::WriteFile;
using Names = std::vector<std::string>;

// Fixture file read by the IniRead tests; none of them writes to it.
const std::string kResults = QV_FIXTURES "/ini/results.ini";

// Runs op and returns the message of the EAppError it raises ("" if none).
template <class Op> std::string ErrorOf(Op op)
{
    // Only EAppError is caught; any other exception leaves ErrorOf and fails the test.
    try {
        op();
    } catch (const EAppError& e) {
        return e.what();
    }
    return "";
}

TEST(IniRead, ListsInFileOrderWithEveryOccurrence)
{
    TIniFile ini(kResults);
    Names names;
    // Both "Colors" and "colors" are listed, in file order: section names are not merged.
    ini.ReadSections(names);
    EXPECT_EQ(names, (Names{"Colors", "Spaced Name", "colors", "Numbers"}));
    // Names match in any case, and only the first matching section's idents are given.
    ini.ReadSection("COLORS", names);  // the first of the two
    EXPECT_EQ(names, (Names{"Background", "foreground", "Quoted", "Single", "Mixed", "Lone", "Empty", "Equals",
                            "background"}));
    // ReadSection replaces the list, so a name with no section leaves it empty.
    ini.ReadSection("nowhere", names);
    EXPECT_TRUE(names.empty());
}

TEST(IniRead, Values)
{
    struct Case {
        const char* section;
        const char* ident;
        std::string value;
    };
    // The last column is what ReadString gives; "(default)" means no line matched and the default
    // was returned.
    const Case cases[] = {
        {"Colors", "Background", "Blue"},
        {"colors", "BACKGROUND", "Blue"},    // any case, first occurrence
        {"Colors", "foreground", "White"},   // blanks around trimmed
        {"Colors", "Quoted", "  padded  "},  // quotes go, what is inside stays
        {"Colors", "Single", "single"},
        {"Colors", "Mixed", "\"open'"},  // no matching pair: kept
        {"Colors", "Lone", "\""},
        {"Colors", "Empty", ""},
        {"Colors", "Equals", "a=b"},
        {"  Colors ", " Background ", "Blue"},  // names given with blanks
        {"Spaced Name", "key", "spaced"},
        {"Colors", "", "(default)"},  // the nameless line is never found
        {"Colors", "not an ident line", "(default)"},
        {"Colors", "# hash", "(default)"},
        {"Colors", "; semi", "(default)"},
        {"", "top", "(default)"},  // text before the first section
        {"Nowhere", "x", "(default)"},
    };
    TIniFile ini(kResults);
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.ident, "(default)"), c.value) << c.section << "/" << c.ident;
}

TEST(IniRead, Integers)
{
    struct Case {
        const char* ident;
        std::int32_t value;
    };
    // Every ident whose expected value is 5 gives the default, because 5 is the default passed
    // below; "min" gives INT_MIN and "allbits" gives -1.
    const Case cases[] = {
        {"hex", 31},     {"dollar", 31},   {"negative", -12},  {"junk", 5},       {"blank", 5},
        {"missing", 5},  {"upperhex", 31}, {"plus", 7},        {"big", 5},        {"min", INT_MIN},
        {"allbits", -1}, {"neghex", -16},  {"quotedblank", 5}, {"justprefix", 5},
    };
    TIniFile ini(kResults);
    for (const Case& c : cases) EXPECT_EQ(ini.ReadInteger("Numbers", c.ident, 5), c.value) << c.ident;
}

TEST(IniRead, LongValueCutTo2047Characters)
{
    TempDir dir;
    const std::string file = dir / "long.ini";
    // All 3000 characters are written, but a read returns only the first 2047.
    const std::string value(3000, 'v');
    TIniFile ini(file);
    ini.WriteString("s", "k", value);
    EXPECT_EQ(ini.ReadString("s", "k", ""), value.substr(0, 2047));
}

TEST(IniRead, SectionListCutAt16384Bytes)
{
    TempDir dir;
    const std::string file = dir / "many.ini";
    std::string text, stream;
    std::vector<std::string> all;
    // Names run from Section10000 to Section11999, 12 bytes each and 13 with the zero that ends
    // each in the list.
    for (int i = 0; i < 2000; ++i) {
        const std::string name = "Section" + std::to_string(10000 + i);  // 12 characters
        text += "[" + name + "]\n";
        all.push_back(name);
    }
    WriteFile(file, text);
    TIniFile ini(file);
    Names names;
    ini.ReadSections(names);
    // 16382 bytes of names: 1260 whole names of 13 bytes, then 2 bytes of the next.
    ASSERT_EQ(names.size(), 1261u);
    EXPECT_EQ(names[1259], all[1259]);
    EXPECT_EQ(names.back(), "Se");
}

TEST(IniRead, MissingFileIsEmpty)
{
    TempDir dir;
    TIniFile ini(dir / "missing.ini");
    // names starts out non-empty to show that ReadSections clears it.
    Names names{"stale"};
    ini.ReadSections(names);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(ini.ReadString("a", "b", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadInteger("a", "b", 42), 42);
    EXPECT_FALSE(qvtest::Exists(dir / "missing.ini"));
}

TEST(IniWrite, CreatesSectionsAndIdentsInWriteOrder)
{
    // The favorites example: a new section goes to the end, a new ident to the
    // end of its section.
    TempDir dir;
    const std::string file = dir / "fav.ini";
    {
        TIniFile ini(file);
        ini.WriteInteger("SECTIONS", "COUNT", 1);
        ini.WriteString("SECTION1", "CAPTION", "SYSTEM");
        ini.WriteInteger("SECTION1", "SUBITEMCOUNT", 1);
        ini.WriteString("SECTION2", "CAPTION", "NEW SECTION");
        ini.WriteString("SECTION1", "SUBITEM1", "/etc/app.ini");
        ini.WriteInteger("SECTIONS", "COUNT", 2);
        // "section2" matches SECTION2 in any case, and the new ident keeps the case it was written
        // with.
        ini.WriteInteger("section2", "subitemcount", -3);
    }
    EXPECT_EQ(ReadFile(file), "[SECTIONS]\nCOUNT=2\n"
                              "[SECTION1]\nCAPTION=SYSTEM\nSUBITEMCOUNT=1\nSUBITEM1=/etc/app.ini\n"
                              "[SECTION2]\nCAPTION=NEW SECTION\nsubitemcount=-3\n");
}

// Write, delete and erase act on the first match each time: after k=x is deleted, K=2 is the first
// match in [a], and once the first [a] is erased the later [A] answers.
TEST(IniWrite, FirstOccurrenceIsChangedThenTheNext)
{
    TempDir dir;
    const std::string file = dir / "dup.ini";
    WriteFile(file, "[a]\nk=1\nK=2\n[A]\nk=3\n");
    TIniFile ini(file);
    ini.WriteString("a", "k", "x");
    EXPECT_EQ(ReadFile(file), "[a]\nk=x\nK=2\n[A]\nk=3\n");
    ini.DeleteKey("A", "K");
    EXPECT_EQ(ini.ReadString("a", "k", ""), "2");
    ini.EraseSection("a");
    EXPECT_EQ(ini.ReadString("a", "k", ""), "3");
    EXPECT_EQ(ReadFile(file), "[A]\nk=3\n");
}

// Outside a series each call reads the file again, so a change made by another writer is seen and
// kept.
TEST(IniWrite, EachCallSeesTheFileAsItIsNow)
{
    TempDir dir;
    const std::string file = dir / "now.ini";
    TIniFile ini(file);
    ini.WriteString("s", "k", "1");
    WriteFile(file, "[s]\nk=changed elsewhere\n");
    EXPECT_EQ(ini.ReadString("s", "k", ""), "changed elsewhere");
    ini.WriteString("s", "j", "2");
    EXPECT_EQ(ReadFile(file), "[s]\nk=changed elsewhere\nj=2\n");
}

TEST(IniWrite, NothingToDeleteWritesNothing)
{
    TempDir dir;
    const std::string file = dir / "keep.ini";
    // Mode 0444 with no final newline: a delete or erase that matches nothing must leave the file
    // exactly as it was.
    WriteFile(file, "[s]\nk=1");
    ::chmod(file.c_str(), 0444);  // any write would fail
    TIniFile ini(file);
    EXPECT_NO_THROW(ini.DeleteKey("s", "other"));
    EXPECT_NO_THROW(ini.DeleteKey("other", "k"));
    EXPECT_NO_THROW(ini.EraseSection("other"));
    EXPECT_EQ(ReadFile(file), "[s]\nk=1");
    // A missing file stays missing after deletes that match nothing.
    TIniFile none(dir / "none.ini");
    EXPECT_NO_THROW(none.DeleteKey("s", "k"));
    EXPECT_NO_THROW(none.EraseSection("s"));
    EXPECT_FALSE(qvtest::Exists(dir / "none.ini"));
}

TEST(IniWrite, ErrorsNameTheFileAsGiven)
{
    TempDir dir;
    const std::string readOnly = dir / "ro.ini";
    WriteFile(readOnly, "[s]\nk=1\n");
    ::chmod(readOnly.c_str(), 0444);
    // A path in a folder that does not exist, so the write fails; the message names the path as
    // given.
    const std::string inMissingFolder = dir / "no/such/folder/x.ini";

    TIniFile ro(readOnly);
    EXPECT_EQ(ErrorOf([&] { ro.WriteString("s", "k", "2"); }), "Unable to write to " + readOnly);
    EXPECT_EQ(ErrorOf([&] { ro.WriteInteger("s", "n", 2); }), "Unable to write to " + readOnly);
    EXPECT_EQ(ErrorOf([&] { ro.DeleteKey("s", "k"); }), "Unable to write to " + readOnly);
    EXPECT_EQ(ErrorOf([&] { ro.EraseSection("S"); }), "Unable to write to " + readOnly);
    EXPECT_EQ(ReadFile(readOnly), "[s]\nk=1\n");

    TIniFile missing(inMissingFolder);
    EXPECT_EQ(ErrorOf([&] { missing.WriteString("s", "k", "v"); }), "Unable to write to " + inMissingFolder);

    // An empty name reads as a missing file, fails on write with an empty name in the message, and
    // an erase raises nothing.
    TIniFile empty("");
    EXPECT_EQ(empty.ReadString("s", "k", "d"), "d");
    EXPECT_EQ(ErrorOf([&] { empty.WriteString("s", "k", "v"); }), "Unable to write to ");
    EXPECT_EQ(ErrorOf([&] { empty.EraseSection("s"); }), "");
}

TEST(IniWrite, RefusesWhatCouldNotBeReadBack)
{
    TempDir dir;
    const std::string file = dir / "refuse.ini";
    WriteFile(file, "[s]\nk=1\n");
    struct Case {
        std::string section, ident, value;
    };
    // Each value, name or section could not be read back as written: line breaks, an "=" in the
    // ident, empty or blank names, "]" in a section, an ident starting with "[", ";" or "#", or an
    // embedded zero byte.
    const Case cases[] = {
        {"s", "k", "two\nlines"},
        {"s", "k", "cr\rhere"},
        {"s", "a=b", "v"},
        {"s", "", "v"},
        {"s", "  ", "v"},
        {"", "k", "v"},
        {"a]b", "k", "v"},
        {"s", "[k", "v"},
        {"s", ";k", "v"},
        {"s", "#k", "v"},
        {"s\nt", "k", "v"},
        {"s", "k\n", "v"},
        {"s", std::string("k\0z", 3), "v"},
        {"s", "k", std::string("v\0w", 3)},
    };
    TIniFile ini(file);
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf([&] { ini.WriteString(c.section, c.ident, c.value); }), "Unable to write to " + file)
            << c.section << "/" << c.ident << "/" << c.value;
    EXPECT_EQ(ReadFile(file), "[s]\nk=1\n");
}

TEST(IniWrite, RelativeNameMeansTheCurrentFolder)
{
    TempDir dir;
    const std::string before = std::filesystem::current_path();
    // The relative name is resolved against the current folder while the calls run, and the folder
    // is restored before the check.
    std::filesystem::current_path(dir.path());
    {
        TIniFile ini("rel.ini");
        ini.WriteString("s", "k", "v");
        EXPECT_EQ(ini.ReadString("s", "k", ""), "v");
    }
    std::filesystem::current_path(before);
    EXPECT_EQ(ReadFile(dir / "rel.ini"), "[s]\nk=v\n");
}

// A series reads the file at its first call and writes only at UpdateFile.
TEST(IniSeries, ReadsOnceAndWritesOnceAtUpdateFile)
{
    TempDir dir;
    const std::string file = dir / "series.ini";
    WriteFile(file, "[s]\nk=1\n");
    TIniFile ini(file);
    ini.BeginSeries();
    WriteFile(file, "[s]\nk=changed meanwhile\n");
    EXPECT_EQ(ini.ReadString("s", "k", ""), "1");  // the series reads the file once
    ini.WriteString("s", "k", "2");
    ini.WriteString("t", "j", "3");
    // After the delete, [s] has no ident lines, so the new k=4 goes straight after its header.
    ini.DeleteKey("s", "k");
    ini.WriteString("s", "k", "4");
    EXPECT_EQ(ini.ReadString("s", "k", ""), "4");  // reads see the pending writes
    EXPECT_EQ(ReadFile(file), "[s]\nk=changed meanwhile\n");
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(file), "[s]\nk=4\n[t]\nj=3\n");
    // The series is over: calls see the file again.
    WriteFile(file, "[s]\nk=5\n");
    EXPECT_EQ(ini.ReadString("s", "k", ""), "5");
}

TEST(IniSeries, DroppedWithoutUpdateFileAndNoWriteForReadsOnly)
{
    TempDir dir;
    const std::string file = dir / "series.ini";
    WriteFile(file, "[s]\nk=1\n");
    ::chmod(file.c_str(), 0444);  // a write would fail
    {
        // Destroyed without UpdateFile: the pending write is dropped and the file stays unchanged.
        TIniFile ini(file);
        ini.BeginSeries();
        ini.WriteString("s", "k", "2");
    }
    EXPECT_EQ(ReadFile(file), "[s]\nk=1\n");
    TIniFile ini(file);
    ini.BeginSeries();
    EXPECT_EQ(ini.ReadInteger("s", "k", 0), 1);
    // A series with only reads and a delete that matches nothing has nothing to write, so
    // UpdateFile does not throw on the read-only file.
    ini.DeleteKey("s", "absent");
    EXPECT_NO_THROW(ini.UpdateFile());
    TIniFile missing(dir / "none.ini");
    missing.BeginSeries();
    missing.ReadString("s", "k", "");
    // A series on a missing file with only reads leaves it missing.
    missing.UpdateFile();
    EXPECT_FALSE(qvtest::Exists(dir / "none.ini"));
}

TEST(IniSeries, RefusedWriteRaisesAtOnce)
{
    TempDir dir;
    TIniFile ini(dir / "r.ini");
    ini.BeginSeries();
    // A refused write throws at the call, not at UpdateFile, and the series still takes later
    // writes.
    EXPECT_EQ(ErrorOf([&] { ini.WriteString("s", "a=b", "v"); }), "Unable to write to " + (dir / "r.ini"));
    ini.WriteString("s", "k", "v");
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(dir / "r.ini"), "[s]\nk=v\n");
}

}  // namespace
