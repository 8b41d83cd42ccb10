/*
 * Checks the INI line helpers used when editing idents: splitting a line into ident and value and
 * refusing lines with no ident, the text shown in error boxes, the favorites file name derived
 * from a program path, loading a file into a section list with ViewIniFile, and the routines that
 * write or delete one ident line or erase a section. ViewerTest writes its files into a temporary
 * folder and prints a pane as one text row per section, so a whole result compares at once. The
 * selection guards check that a section or item index still holds the expected text before it is
 * used.
 */
#include "app/core/selection.h"
#include "base/errors.h"
#include "controls/core/sectionlist.h"
#include "favorites/favoritesfile.h"
#include "inipane/identedit.h"
#include "inipane/viewer.h"
#include "tests/kit/testkit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct SplitCase {
    const char* line;
    const char* ident;
    const char* value;
};

// Lets gtest print a failing parameter by its line instead of as raw bytes.
void PrintTo(const SplitCase& c, std::ostream* out)
{
    *out << "line '" << c.line << "'";
}

class SplitIdentLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitIdentLineTest, IdentAndValue)
{
    const SplitCase& c = GetParam();
    const TIdentLine parts = SplitIdentLine(c.line);
    EXPECT_EQ(parts.Ident, c.ident);
    EXPECT_EQ(parts.Value, c.value);
}

// The split is at the first =; quotes around a value are stripped, a lone opening quote is
// dropped, quotes in the ident stay, and spaces on either side of = are kept.
INSTANTIATE_TEST_SUITE_P(Lines, SplitIdentLineTest,
                         ::testing::Values(SplitCase{"k=v", "k", "v"}, SplitCase{"k=a=b", "k", "a=b"},
                                           SplitCase{"k=\"x=y\"", "k", "x=y"}, SplitCase{"k", "k", ""},
                                           SplitCase{"k=", "k", ""}, SplitCase{"k==", "k", "="},
                                           SplitCase{"\"q\"=1", "\"q\"", "1"}, SplitCase{"\"a\"", "\"a\"", ""},
                                           SplitCase{"k=\"open", "k", "open"}, SplitCase{"k=\"", "k", ""},
                                           SplitCase{"a\"b=c", "a\"b", "c"}, SplitCase{"k = v", "k ", " v"}));

TEST(SplitIdentLine, LineWithoutIdentIsRefused)
{
    // Refused: no ident before =, an ident of only spaces, a leading ; # or space, and a line
    // break; the message ends with the line itself.
    for (const char* line : {"", "=", "=value", "==", "  =x", ";k=v", "#k=v", " [k]=v", "k=a\nb"}) {
        try {
            SplitIdentLine(line);
            ADD_FAILURE() << "accepted: " << line;
        } catch (const EAppError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Invalid ident line - ") + line);
        }
    }
}

// A dot is added only when the last character comes after '.' in ASCII: 'i' does, while ')' (0x29)
// and '-' (0x2D) come before '.' (0x2E), and '.' itself is equal.
TEST(ErrorBoxText, DotAppendedAfterCharactersSortingAfterDot)
{
    EXPECT_EQ(ErrorBoxText("Unable to write to /x/y.ini"), "Unable to write to /x/y.ini.");
    EXPECT_EQ(ErrorBoxText("List index out of bounds (3)"), "List index out of bounds (3)");
    EXPECT_EQ(ErrorBoxText("Done."), "Done.");
    EXPECT_EQ(ErrorBoxText("a-"), "a-");
    EXPECT_EQ(ErrorBoxText(""), "");
}

TEST(FavoritesFile, ExtensionReplacedOrAppended)
{
    EXPECT_EQ(FavoritesFileFor("/opt/quorvel/quorvel"), "/opt/quorvel/quorvel.INI");
    // A dot in a folder name is not an extension, so .INI is appended to the last part.
    EXPECT_EQ(FavoritesFileFor("/opt/q.app/quorvel"), "/opt/q.app/quorvel.INI");
    EXPECT_EQ(FavoritesFileFor("/opt/tool.bin"), "/opt/tool.INI");
    EXPECT_EQ(FavoritesFileFor("tool"), "tool.INI");
}

class ViewerTest : public ::testing::Test {
protected:
    qvtest::TempDir dir_;

    std::string Write(const std::string& name, const std::string& content)
    {
        const auto path = dir_ / name;
        qvtest::WriteFile(path, content);
        return path;
    }

    // One row per section: the caption, " expanded" unless contracted, " nolines" unless lines are
    // horizontal, then each item.
    static std::string Rows(const TSectionListModel& pane)
    {
        std::ostringstream out;
        for (int i = 0; i < pane.Count(); ++i) {
            const TListSection& s = pane.Section(i);
            out << "[" << s.Caption << (s.State == lssContracted ? "" : " expanded")
                << (s.Lines == slHorizontal ? "" : " nolines") << "]";
            for (const auto& item : s.SubItems) out << " " << item;
            out << "\n";
        }
        return out.str();
    }
};

TEST_F(ViewerTest, ShowsSectionsAndIdentLines)
{
    // The comment line is not shown, the quotes around "quoted" are stripped, and both k lines of
    // [C] stay.
    const auto file = Write("a.ini", "; comment\n[A]\nx=1\ny=2\n[B]\n[C]\nk=a=b\nq=\"quoted\"\nempty=\nk=second\n");
    TSectionListModel pane;
    // This OLD section must be replaced, not kept.
    pane.Add("OLD");
    ViewIniFile(pane, file);
    EXPECT_EQ(Rows(pane), "[A] x=1 y=2\n[B]\n[C] k=a=b q=quoted empty= k=second\n");
    // The update count is back to 0 after loading.
    EXPECT_EQ(pane.UpdateCount(), 0);
    // Loading again gives the same rows, not a second copy.
    ViewIniFile(pane, file);
    EXPECT_EQ(Rows(pane), "[A] x=1 y=2\n[B]\n[C] k=a=b q=quoted empty= k=second\n");
}

TEST_F(ViewerTest, NothingToShow)
{
    TSectionListModel pane;
    pane.Add("OLD");
    // A missing file, a folder and an empty name all leave the pane empty.
    for (const std::string& file : {dir_ / "missing.ini", dir_.path(), std::string()}) {
        ViewIniFile(pane, file);
        EXPECT_EQ(pane.Count(), 0) << file;
    }
}

TEST_F(ViewerTest, EditRoutinesChangeOnlyTheirLines)
{
    const auto file = Write("e.ini", "; keep\r\n[Main]\r\nName = old\r\nk=a=b\r\n\"q\"=1\r\n\r\n[Other]\r\nx=1\r\n");
    // Section names match without case, and the changed line keeps its " = " spacing while the
    // blank line, the comment and the CRLF endings stay as they were.
    WriteIdentLine(file, "main", "Name=new=er");
    DeleteIdentLine(file, "MAIN", "k=a=b");
    DeleteIdentLine(file, "Main", "\"q\"=1");
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "; keep\r\n[Main]\r\nName = new=er\r\n\r\n[Other]\r\nx=1\r\n");
    EraseIniSection(file, "other");
    TSectionListModel pane;
    ViewIniFile(pane, file);
    // The viewer lists the line without the spaces around = that the file keeps.
    EXPECT_EQ(Rows(pane), "[Main] Name=new=er\n");
}

TEST(SelectionGuards, PositionMustStillHoldTheText)
{
    TSectionListModel list;
    const int a = list.Add("A");
    list.SetSubItems(a, {"one", "two"});
    list.Add("B");
    EXPECT_TRUE(SectionStillNamed(list, 0, "A"));
    EXPECT_FALSE(SectionStillNamed(list, 1, "A"));
    // Index 2 is past the end and -1 before the start; the guards answer false for both rather
    // than failing.
    EXPECT_FALSE(SectionStillNamed(list, 2, "B"));
    EXPECT_FALSE(SectionStillNamed(list, -1, ""));
    EXPECT_TRUE(SubItemStillReads(list, 0, 1, "two"));
    EXPECT_FALSE(SubItemStillReads(list, 0, 2, ""));
    EXPECT_FALSE(SubItemStillReads(list, 1, 0, ""));
    EXPECT_FALSE(SubItemStillReads(list, 0, 0, "two"));
}

}  // namespace
