// Edits on one occurrence: the whole file after each, and refusals that leave
// the file byte for byte as it was.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/textcodec.h"
#include "inifile/iniedit.h"
#include "tests/kit/testkit.h"

#include <functional>
#include <optional>
#include <string>

namespace {

using namespace qvini;
using qvtest::Exists;
using qvtest::ReadFile;
using qvtest::TempDir;
using qvtest::WriteFile;

using Op = std::function<void(const std::string& file)>;

// Two occurrences of the section First, the second spelled [first]; its indented alpha line
// carries " ;t" as part of its value, and the file ends with a comment line.
const std::string kTwice = "[First]\nalpha=1\n\n[Other]\nb=2\n[first]\nalpha=3\n  alpha = 4 ;t\nbeta=5\n; end\n";

// An edit, the file before it and the whole file expected after it.
struct EditCase {
    const char* what;
    std::string before;
    Op op;
    std::string after;
};

TEST(IniEdit, SecondOccurrence)
{
    // Names match without case and occurrences count from 0, so {"FIRST", 1} is [first]; the line
    // reference asks for its second alpha, whose value on disk must still read "4 ;t".
    const IniSectionRef second{"FIRST", 1};
    const IniLineRef secondAlpha{second, "Alpha", 1, "4 ;t"};
    // Traces: erasing takes the section through to the end of the file; changing a value keeps the
    // indent and spacing but replaces the whole value, ;t included; changing to BETA, already
    // present, updates the beta line and leaves alpha, and a name the section lacks is added as a
    // new line with alpha left in place; a new ident goes after the last ident line, above ";
    // end"; inserting ALPHA again updates the first alpha.
    const EditCase cases[] = {
        {"erase", kTwice, [&](auto& f) { EraseSectionAt(f, second); }, "[First]\nalpha=1\n\n[Other]\nb=2\n"},
        {"delete", kTwice, [&](auto& f) { DeleteIdentAt(f, secondAlpha); },
         "[First]\nalpha=1\n\n[Other]\nb=2\n[first]\nalpha=3\nbeta=5\n; end\n"},
        {"change the value", kTwice, [&](auto& f) { ChangeIdentAt(f, secondAlpha, "ALPHA", "new"); },
         "[First]\nalpha=1\n\n[Other]\nb=2\n[first]\nalpha=3\n  alpha = new\nbeta=5\n; end\n"},
        {"change to a name the section has", kTwice, [&](auto& f) { ChangeIdentAt(f, secondAlpha, "BETA", "6"); },
         "[First]\nalpha=1\n\n[Other]\nb=2\n[first]\nalpha=3\n  alpha = 4 ;t\nbeta=6\n; end\n"},
        {"change to a new name", kTwice, [&](auto& f) { ChangeIdentAt(f, secondAlpha, "gamma", "7"); },
         "[First]\nalpha=1\n\n[Other]\nb=2\n[first]\nalpha=3\n  alpha = 4 ;t\nbeta=5\ngamma=7\n; end\n"},
        {"insert an ident", kTwice, [&](auto& f) { InsertIdentAt(f, second, "delta", "8"); },
         "[First]\nalpha=1\n\n[Other]\nb=2\n[first]\nalpha=3\n  alpha = 4 ;t\nbeta=5\ndelta=8\n; end\n"},
        {"insert an ident the section has", kTwice, [&](auto& f) { InsertIdentAt(f, second, "ALPHA", "9"); },
         "[First]\nalpha=1\n\n[Other]\nb=2\n[first]\nalpha=9\n  alpha = 4 ;t\nbeta=5\n; end\n"},
        {"insert into the first section", kTwice, [&](auto& f) { InsertSection(f, "FIRST", "z", "1", false); },
         "[First]\nalpha=1\nz=1\n\n[Other]\nb=2\n[first]\nalpha=3\n  alpha = 4 ;t\nbeta=5\n; end\n"},
        {"insert a new section, case kept", kTwice, [&](auto& f) { InsertSection(f, "NeW", "z", "1", false); },
         kTwice + "[NeW]\nz=1\n"},
    };
    // Each case gets a fresh folder and file, so no edit carries over to the next case.
    for (const auto& c : cases) {
        TempDir dir;
        const std::string file = dir / "e.ini";
        WriteFile(file, c.before);
        EXPECT_NO_THROW(c.op(file)) << c.what;
        EXPECT_EQ(ReadFile(file), c.after) << c.what;
    }
}

TEST(IniEdit, Utf16SecondOccurrence)
{
    // A UTF-16LE file: the byte order mark FF FE followed by the text as EncodeUtf16 produces it.
    const auto wide = [](const std::string& utf8) {
        std::string out("\xFF\xFE");
        qvbase::EncodeUtf16(utf8, false, out);
        return out;
    };
    TempDir dir;
    const std::string file = dir / "w.ini";
    WriteFile(file, wide("[caf\xC3\xA9]\r\nk=1\r\n[CAF\xC3\x89]\r\nk=\xC3\xA9\r\n"));
    // The second section is found across case and its value checked against the decoded text; the
    // mark and the CRLF endings survive the rewrite.
    ChangeIdentAt(file, {{"Caf\xC3\xA9", 1}, "K", 0, "\xC3\xA9"}, "k", "\xE2\x82\xAC");
    EXPECT_EQ(ReadFile(file), wide("[caf\xC3\xA9]\r\nk=1\r\n[CAF\xC3\x89]\r\nk=\xE2\x82\xAC\r\n"));
    // The same two spellings are one name when the file is UTF-16 but different under the 8-bit
    // code page.
    EXPECT_TRUE(SameIniName("CAF\xC3\x89", "caf\xC3\xA9", qvbase::TextEncoding::Utf16LE));
    EXPECT_FALSE(SameIniName("CAF\xC3\x89", "caf\xC3\xA9", qvbase::TextEncoding::Windows1252));
}

struct RefusalCase {
    const char* what;
    std::optional<std::string> before;  // none: no file
    Op op;
    std::string message;  // the message holds this; FILE stands for the file name
};

TEST(IniEdit, RefusalsChangeNothing)
{
    const IniSectionRef second{"First", 1};
    // Each case must throw before writing: a reference that no longer matches the disk, a missing
    // file with creation not allowed, a section name that is blank once trimmed or holds ], an
    // ident with = or a leading ; or [, or a value with a line break or zero byte.
    const RefusalCase cases[] = {
        {"value changed on disk", kTwice,
         [&](auto& f) {
             // Occurrence 1 of alpha exists but holds "4 ;t", not "old".
             DeleteIdentAt(f, {second, "alpha", 1, "old"});
         },
         "FILE no longer holds the line alpha=old in [First]: it changed on disk. Nothing was changed."},
        {"line gone", kTwice,
         [&](auto& f) {
             // The second [First] has only two alpha lines, so occurrence 2 is missing.
             ChangeIdentAt(f, {second, "alpha", 2, "4 ;t"}, "alpha", "x");
         },
         "changed on disk"},
        {"section gone", kTwice,
         [&](auto& f) {
             // Only two First sections exist, so occurrence 2 is missing.
             EraseSectionAt(f, {"First", 2});
         },
         "FILE no longer holds the section [First]: it changed on disk. Nothing was changed."},
        {"file gone", std::nullopt, [&](auto& f) { InsertIdentAt(f, second, "k", "v"); },
         "FILE no longer exists. Nothing was changed."},
        {"file gone, new section", std::nullopt, [&](auto& f) { InsertSection(f, "s", "k", "v", false); },
         "FILE no longer exists."},
        {"empty section name", kTwice, [&](auto& f) { InsertSection(f, " ", "k", "v", true); },
         "The section name is empty."},
        {"section with ]", kTwice, [&](auto& f) { InsertSection(f, "a]b", "k", "v", true); }, "Invalid section name"},
        {"ident with =", kTwice, [&](auto& f) { InsertIdentAt(f, second, "a=b", "v"); }, "Invalid ident name"},
        {"ident starting with ;", kTwice, [&](auto& f) { InsertIdentAt(f, second, ";a", "v"); }, "Invalid ident name"},
        {"ident starting with [", kTwice, [&](auto& f) { InsertIdentAt(f, second, "[a", "v"); }, "Invalid ident name"},
        {"line break in a value", kTwice, [&](auto& f) { InsertIdentAt(f, second, "a", "v\nw"); }, "Invalid value"},
        {"zero byte in a value", kTwice, [&](auto& f) { InsertIdentAt(f, second, "a", std::string("v\0w", 3)); },
         "Invalid value"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string file = dir / "r.ini";
        if (c.before) WriteFile(file, *c.before);
        std::string message = c.message;
        // The FILE placeholder becomes the real path, and the message only has to be contained in
        // the error text.
        if (const auto at = message.find("FILE"); at != std::string::npos) message.replace(at, 4, file);
        try {
            c.op(file);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EAppError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << c.what << ": " << e.what();
        }
        // The file keeps every byte, or a missing file stays missing.
        if (c.before)
            EXPECT_EQ(ReadFile(file), *c.before) << c.what;
        else
            EXPECT_FALSE(Exists(file)) << c.what;
    }
}

TEST(IniEdit, CreatesOnlyWhenAllowed)
{
    TempDir dir;
    // With creation allowed, the missing file is made holding just the new section.
    InsertSection(dir / "n.ini", "New", "k", "v", true);
    EXPECT_EQ(ReadFile(dir / "n.ini"), "[New]\nk=v\n");
}

TEST(IniEdit, WriteFailureGivesTheReason)
{
    TempDir dir;
    const std::string file = dir / "ro.ini";
    WriteFile(file, kTwice);
    ::chmod(file.c_str(), 0444);
    try {
        // Erasing needs a write, which fails on the 0444 file; the message adds the system reason
        // after a colon.
        EraseSectionAt(file, {"Other", 0});
        ADD_FAILURE() << "no error";
    } catch (const EAppError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + file + ": Permission denied");
    }
    // The failed erase leaves the file unchanged.
    EXPECT_EQ(ReadFile(file), kTwice);
}

}  // namespace
