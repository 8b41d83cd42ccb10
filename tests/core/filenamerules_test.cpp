/*
 * Tests the file name rules used by the file chooser: taking the first item of a command line,
 * with quotes; refusing names by character and length; quoting paths that contain blanks;
 * splitting folder and name; and turning typed or dropped text into a file name. A fixture with
 * real files covers the cases that depend on whether a file exists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dialogs/core/filenamerules.h"
#include "tests/kit/testkit.h"

using namespace filenamerules;
namespace fs = std::filesystem;

namespace {

// A scratch folder with "a b.ini", "plain.ini" and "a[1].ini" in it.
class ChooserFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Besides the three files, a folder whose name holds a blank is made, to show how folders
        // are treated.
        fs::create_directories(dir / "sub dir");
        for (const char* name : {"a b.ini", "plain.ini", "a[1].ini"}) std::ofstream(dir / name) << "[S]\n";
    }
    std::string P(const std::string& name) const { return scratch_ / name; }
    qvtest::TempDir scratch_;
    fs::path dir = scratch_.path();
};

}  // namespace

TEST(FileNameRules, FirstCommandLineItem)
{
    struct Case {
        const char* text;
        const char* item;
    };
    // Blanks and tabs end an unquoted item. Quotes may open in the middle of an item and are
    // dropped. An unterminated quote runs to the end of the text, and two quotes alone give an
    // empty item.
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"/x/settings.ini", "/x/settings.ini"},
        {"  \t/x/a.ini rest", "/x/a.ini"},
        {"\"/x/a b.ini\"", "/x/a b.ini"},
        {"\"/x/a b.ini\" tail", "/x/a b.ini"},
        {"/x/\"a b\".ini", "/x/a b.ini"},
        {"/x/a\tb", "/x/a"},
        {"\"unterminated b", "unterminated b"},
        {"\"\"", ""},
        {"/x/\xc3\xa9t\xc3\xa9.ini z", "/x/\xc3\xa9t\xc3\xa9.ini"},  // bytes above 0x7f are no blanks
    };
    for (const auto& c : cases) EXPECT_EQ(FirstCommandLineItem(c.text), c.item) << "text: [" << c.text << "]";
}

TEST(FileNameRules, NameCheck)
{
    EXPECT_FALSE(IsValidFileName(""));
    EXPECT_TRUE(IsValidFileName("/x/a b.ini"));
    EXPECT_TRUE(IsValidFileName("/x/(a)&{b}.ini"));
    // Angle brackets, a double quote, square brackets and a bar are refused. Parentheses,
    // ampersands and braces are accepted.
    for (const char* bad : {"a<b", "a>b", "a\"b", "a[1]", "a]", "a|b"}) EXPECT_FALSE(IsValidFileName(bad)) << bad;
}

TEST(FileNameRules, QuotingAndFolders)
{
    EXPECT_EQ(QuotedPath("/x/a.ini"), "/x/a.ini");
    // A path is quoted only when it holds a blank, and text that is already quoted is not quoted
    // again.
    EXPECT_EQ(QuotedPath("/x/a b.ini"), "\"/x/a b.ini\"");
    EXPECT_EQ(QuotedPath("\"/x/a b.ini\""), "\"/x/a b.ini\"");
    EXPECT_EQ(QuotedPath(""), "");

    struct Case {
        const char* in;
        const char* out;
    };
    // A trailing slash is dropped except from the root, and "./" becomes ".".
    for (const Case& c :
         {Case{"./", "."}, Case{".", "."}, Case{"/", "/"}, Case{"/usr/", "/usr"}, Case{"/usr", "/usr"}, Case{"", ""}})
        EXPECT_EQ(NormalizeInitialDir(c.in), c.out) << c.in;

    EXPECT_EQ(FolderOf("/x/y/a.ini"), "/x/y");
    EXPECT_EQ(FolderOf("/a.ini"), "/");
    EXPECT_EQ(FolderOf("a.ini"), "");
    EXPECT_EQ(NameOf("/x/y/a.ini"), "a.ini");
    EXPECT_EQ(NameOf("/x/y/"), "");
    EXPECT_EQ(NameOf("a.ini"), "a.ini");
}

TEST_F(ChooserFiles, FileNameFromText)
{
    struct Case {
        std::string text;
        std::string name;
    };
    // Unquoted text containing a blank is taken whole only when it names an existing file.
    // Otherwise only its first item is taken, and a folder does not count as a file, so unquoted
    // "sub dir" gives "sub". Quoted text is taken whole even when it does not exist.
    const Case cases[] = {
        {"", ""},
        {P("plain.ini"), P("plain.ini")},
        {P("a b.ini"), P("a b.ini")},                // existing file with a blank: whole text
        {"\"" + P("a b.ini") + "\"", P("a b.ini")},  // as the chooser shows it
        {P("missing file.ini"), P("missing")},       // no such file: first item only
        {"\"" + P("missing file.ini") + "\"", P("missing file.ini")},
        {"  " + P("plain.ini") + " x", P("plain.ini")},
        {P("sub dir"), P("sub")},  // a folder is no file
        {"\"" + P("sub dir") + "\"", P("sub dir")},
    };
    for (const auto& c : cases) EXPECT_EQ(FileNameFromText(c.text), c.name) << "text: [" << c.text << "]";
}

TEST_F(ChooserFiles, DropRefusal)
{
    // An empty result means the drop is accepted; a refusal reads "Invalid file name - " followed
    // by the path.
    EXPECT_EQ(DropRefusal(""), "");
    EXPECT_EQ(DropRefusal(P("plain.ini")), "");
    EXPECT_EQ(DropRefusal(P("a b.ini")), "");
    EXPECT_EQ(DropRefusal(P("sub dir")), "");  // a folder is taken like a file
    EXPECT_EQ(DropRefusal(P("a[1].ini")), "Invalid file name - " + P("a[1].ini"));
    EXPECT_EQ(DropRefusal("/x/a|b.ini"), "Invalid file name - /x/a|b.ini");
    // A path that does not exist is checked by its first item only.
    EXPECT_EQ(DropRefusal("/x/ok [1].ini"), "");

    // The length limit counts characters, not bytes.
    const std::string at254 = "/" + std::string(253, 'a');
    EXPECT_EQ(DropRefusal(at254), "");
    EXPECT_EQ(DropRefusal(at254 + "a"), "Invalid file name - " + at254 + "a");
    std::string accented = "/";
    // This name is 401 bytes but only 201 characters, so it passes the limit even though its byte
    // count is above 254.
    for (int i = 0; i < 200; ++i) accented += "\xc3\xa9";  // 401 bytes, 201 characters
    EXPECT_EQ(DropRefusal(accented), "");
}
