// TIniFile edits change only the lines they must: whole files compared byte
// for byte before and after one edit.
#include <gtest/gtest.h>

#include "inifile/inidocument.h"
#include "inifile/inifile.h"
#include "tests/kit/testkit.h"

#include <optional>
#include <string>

namespace {

using qvtest::ReadFile;
using qvtest::TempDir;
using qvtest::WriteFile;

// Which TIniFile call a case makes: Write calls WriteString, Delete calls DeleteKey, and Erase
// calls EraseSection, which takes only the section.
enum class Op { Write, Delete, Erase };

// One case: the file's bytes before, one edit, and the exact bytes expected afterward, so any
// change to a line the edit should not touch makes the case fail.
struct EditCase {
    const char* what;
    std::optional<std::string> before;  // none: the file does not exist
    Op op;
    // The three names are raw C strings passed straight to the call; ident and value are nullptr
    // in the cases whose call does not take them.
    const char* section;
    const char* ident;
    const char* value;
    std::string after;
};

// Gives gtest the case's description to print for a failing parameter instead of a byte dump of
// the struct.
void PrintTo(const EditCase& c, std::ostream* out)
{
    *out << c.what;
}

class Edit : public testing::TestWithParam<EditCase> {};

TEST_P(Edit, WholeFileAfterward)
{
    const EditCase& c = GetParam();
    TempDir dir;
    const std::string file = dir / "edit.ini";
    // With no before text nothing is written, so TIniFile gets a path that does not exist and the
    // write must create the file.
    if (c.before) WriteFile(file, *c.before);
    TIniFile ini(file);
    switch (c.op) {
    case Op::Write:
        ini.WriteString(c.section, c.ident, c.value);
        break;
    case Op::Delete:
        ini.DeleteKey(c.section, c.ident);
        break;
    case Op::Erase:
        ini.EraseSection(c.section);
        break;
    }
    // The whole file is compared, so line ends, the byte order mark and a missing final newline
    // are all checked too.
    EXPECT_EQ(ReadFile(file), c.after) << c.what;
}

// UTF-8 byte order mark, put in front of both an input and its expected output so the mark must
// survive the edit.
const std::string kBom = "\xEF\xBB\xBF";

// Among the cases: "dominant line end" has three CRLF ends and one LF, so the added line takes
// CRLF; "text before the first section" shows top=1 above [s] is not in s, so writing s/top adds a
// line; erasing the only section of a CRLF file with no final newline leaves an empty file.
INSTANTIATE_TEST_SUITE_P(
    Format, Edit,
    testing::Values(
        EditCase{"new file", std::nullopt, Op::Write, "s", "k", "v", "[s]\nk=v\n"},
        EditCase{"empty file", "", Op::Write, "s", "k", "v", "[s]\nk=v\n"},
        EditCase{"spacing kept", "[s]\nname = old\n", Op::Write, "s", "name", "new", "[s]\nname = new\n"},
        EditCase{"indent, tabs and tail kept", "[s]\n  name\t=\told  \n", Op::Write, "s", "NAME", "v2",
                 "[s]\n  name\t=\tv2  \n"},
        EditCase{"empty value filled", "[s]\nk=\nj = \n", Op::Write, "s", "j", "x", "[s]\nk=\nj = x\n"},
        EditCase{"quoted value replaced", "[s]\nk = \"old\"\n", Op::Write, "s", "k", "new", "[s]\nk = new\n"},
        EditCase{"comments, blanks and other lines kept",
                 "; top\n\n# hash\n[s]\n; about k\nk=1\njunk line\n=nameless\n\n[t]\nx=2\n", Op::Write, "s", "k", "2",
                 "; top\n\n# hash\n[s]\n; about k\nk=2\njunk line\n=nameless\n\n[t]\nx=2\n"},
        EditCase{"new ident after the last ident line", "[a]\nx=1\n\n; about b\n[b]\ny=2\n", Op::Write, "a", "z", "3",
                 "[a]\nx=1\nz=3\n\n; about b\n[b]\ny=2\n"},
        EditCase{"new ident in a section without idents", "[a]\n; note\n\n[b]\n", Op::Write, "a", "z", "3",
                 "[a]\nz=3\n; note\n\n[b]\n"},
        EditCase{"new section at the end", "[a]\nx=1\n\n; trailer\n", Op::Write, "b", "y", "2",
                 "[a]\nx=1\n\n; trailer\n[b]\ny=2\n"},
        EditCase{"CRLF kept and used", "[s]\r\nk=1\r\n", Op::Write, "s", "j", "2", "[s]\r\nk=1\r\nj=2\r\n"},
        EditCase{"CRLF new section", "[s]\r\nk=1\r\n", Op::Write, "t", "j", "2", "[s]\r\nk=1\r\n[t]\r\nj=2\r\n"},
        EditCase{"dominant line end", "[s]\r\na=1\nb=2\r\nc=3\r\n", Op::Write, "s", "d", "4",
                 "[s]\r\na=1\nb=2\r\nc=3\r\nd=4\r\n"},
        EditCase{"mixed line ends kept", "[s]\na=1\r\nb=2\n", Op::Write, "s", "a", "9", "[s]\na=9\r\nb=2\n"},
        EditCase{"no final newline: new ident", "[s]\nk=1", Op::Write, "s", "j", "2", "[s]\nk=1\nj=2"},
        EditCase{"no final newline: new section", "[s]\r\nk=1", Op::Write, "t", "j", "2", "[s]\r\nk=1\r\n[t]\r\nj=2"},
        EditCase{"no final newline: changed value", "[s]\nk=1", Op::Write, "s", "k", "2", "[s]\nk=2"},
        EditCase{"no final newline: last line deleted", "[s]\nk=1\nj=2", Op::Delete, "s", "j", nullptr, "[s]\nk=1"},
        EditCase{"byte order mark kept", kBom + "[s]\nk=1\n", Op::Write, "s", "k", "2", kBom + "[s]\nk=2\n"},
        EditCase{"text after ] kept", "[s] ; the s section\nk=1\n", Op::Write, "S", "k", "2",
                 "[s] ; the s section\nk=2\n"},
        EditCase{"text before the first section kept", "top=1\n[s]\n", Op::Write, "s", "top", "2",
                 "top=1\n[s]\ntop=2\n"},
        EditCase{"bytes above 0x7F passed through", "[s]\nk=caf\xC3\xA9\n", Op::Write, "s", "k", "\xE9t\xE9",
                 "[s]\nk=\xE9t\xE9\n"},
        EditCase{"delete drops only its line", "[a]\nx=1\n; c\ny=2\n", Op::Delete, "a", "X", nullptr,
                 "[a]\n; c\ny=2\n"},
        EditCase{"delete the first of two", "[a]\nx=1\nx=2\n", Op::Delete, "a", "x", nullptr, "[a]\nx=2\n"},
        EditCase{"erase up to the next section", "[a]\nx=1\n\n[b]\ny=2\n", Op::Erase, "A", nullptr, nullptr,
                 "[b]\ny=2\n"},
        EditCase{"erase the last section", "; top\n[a]\nx=1\n\n[b]\ny=2\n", Op::Erase, "b", nullptr, nullptr,
                 "; top\n[a]\nx=1\n\n"},
        EditCase{"erase the first of two", "[a]\nx=1\n[b]\n[a]\nx=2\n", Op::Erase, "a", nullptr, nullptr,
                 "[b]\n[a]\nx=2\n"},
        EditCase{"erase the only section", "[a]\r\nx=1", Op::Erase, "a", nullptr, nullptr, ""}));

// In one series: name=q lands after size, the last ident line, and before the "; unused" comment;
// erasing [old] keeps the blank line that ends [main]; flag deleted then written again comes back
// unquoted; [added] goes last with no final newline because the file had none.
TEST(Format, ManyEditsKeepTheRest)
{
    TempDir dir;
    const std::string file = dir / "many.ini";
    WriteFile(file, "\xEF\xBB\xBF; settings\r\n\r\n[main]\r\nsize = 10\r\n; unused = 3\r\n\r\n[old]\r\nx=1\r\n"
                    "[extra]\r\nflag=\"yes\"");
    TIniFile ini(file);
    ini.BeginSeries();
    ini.WriteInteger("main", "size", 12);
    ini.WriteString("main", "name", "q");
    ini.EraseSection("old");
    ini.DeleteKey("extra", "flag");
    ini.WriteString("extra", "flag", "no");
    ini.WriteString("added", "k", "v");
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(file), "\xEF\xBB\xBF; settings\r\n\r\n[main]\r\nsize = 12\r\nname=q\r\n; unused = 3\r\n\r\n"
                              "[extra]\r\nflag=no\r\n[added]\r\nk=v");
}

}  // namespace

// A document never loaded is an empty file: a write gives a whole section.
TEST(Format, FreshDocumentWritesANewSectionWithItsHeader)
{
    // A default-constructed IniDocument behaves as an empty file: PutString reports Changed and
    // the text uses LF line ends.
    qvini::IniDocument doc;
    EXPECT_EQ(doc.PutString("s", "k", "v"), qvini::IniDocument::Edit::Changed);
    EXPECT_EQ(doc.Text(), "[s]\nk=v\n");
}
