// The view: every occurrence in file order, nothing cut, any encoding.
#include <gtest/gtest.h>

#include "base/textcodec.h"
#include "inifile/iniview.h"
#include "tests/kit/testkit.h"

#include <string>

namespace {

using qvbase::TextEncoding;
using qvtest::TempDir;
using qvtest::WriteFile;

// "[s]" per section, " i=v" per ident line.
std::string View(const std::string& file, TextEncoding* encoding = nullptr, std::string* error = nullptr)
{
    std::string out;
    TextEncoding enc;
    // ReadIniView reports each section name and each ident with its value through the two
    // callbacks as it reads, so out keeps file order; enc receives the detected encoding and error
    // the reason a read failed.
    qvini::ReadIniView(
        file, enc, [&](std::string_view s) { out.append("[").append(s).append("]"); },
        [&](std::string_view i, std::string_view v) { out.append(" ").append(i).append("=").append(v); }, error);
    // Passing nullptr skips the copy, as the tests that check only text or errors do.
    if (encoding != nullptr) *encoding = enc;
    return out;
}

// bytes are written to disk unchanged; shown is the expected View output and encoding the one
// ReadIniView must report.
struct ViewCase {
    const char* what;
    std::string bytes;
    std::string shown;
    TextEncoding encoding;
};

TEST(IniView, ShowsWhatTheFileHolds)
{
    // The UTF-16 files start with their byte order mark and hold this text re-encoded,
    // little-endian when the flag is false, so both must read back as the same UTF-8.
    const std::string wide = "[A]\r\nk = \"v\xC3\xA9\"\r\n";
    std::string le("\xFF\xFE"), be("\xFE\xFF");
    qvbase::EncodeUtf16(wide, false, le);
    qvbase::EncodeUtf16(wide, true, be);
    // In "format", top=1 precedes any section and is dropped, as are comments, the line with no
    // equals sign and the one with no ident; "[ S ] tail" gives S, quotes and spaces around q go,
    // lines under "[]" stay hidden, and the unclosed "[T" still opens T.
    const ViewCase cases[] = {
        {"repeats", "[First]\nalpha=1\nalpha=2\n[Second]\nb=x\n[first]\nalpha=3\n",
         "[First] alpha=1 alpha=2[Second] b=x[first] alpha=3", TextEncoding::Utf8},
        {"format", "top=1\n; c\n[ S ] tail\n  k\t= 'q' \n=nameless\nno equals\n# h=1\n[]\nhidden=1\n[T\nx=\"\n",
         "[S] k=q[T] x=\"", TextEncoding::Utf8},
        {"CR kept at the end without LF", "[s]\r\nk=v\r", "[s] k=v\r", TextEncoding::Utf8},
        {"byte order mark", "\xEF\xBB\xBF[s]\nk=v\n", "[s] k=v", TextEncoding::Utf8Bom},
        {"Windows-1252 as bytes", "[caf\xE9]\nk=\xE9\n", "[caf\xE9] k=\xE9", TextEncoding::Windows1252},
        {"UTF-16LE as UTF-8", le, "[A] k=v\xC3\xA9", TextEncoding::Utf16LE},
        {"UTF-16BE as UTF-8", be, "[A] k=v\xC3\xA9", TextEncoding::Utf16BE},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteFile(dir / "v.ini", c.bytes);
        TextEncoding encoding;
        EXPECT_EQ(View(dir / "v.ini", &encoding), c.shown) << c.what;
        EXPECT_EQ(encoding, c.encoding) << c.what;
    }
}

TEST(IniView, NothingCut)
{
    TempDir dir;
    // A 3000-byte value and 1600 more sections must come back whole.
    const std::string value(3000, 'v');
    std::string text = "[long]\nk=" + value + "\n";
    std::string expected = "[long] k=" + value;
    for (int i = 0; i < 1600; ++i) {
        text += "[S" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
        expected += "[S" + std::to_string(i) + "] k=" + std::to_string(i);
    }
    WriteFile(dir / "big.ini", text);
    EXPECT_EQ(View(dir / "big.ini"), expected);
}

TEST(IniView, ErrorsNameTheFileAndTheReason)
{
    TempDir dir;
    // The reason after the path is the system's text for the error: a path that does not exist,
    // then a directory.
    const struct {
        std::string file;
        std::string error;
    } cases[] = {
        {dir / "missing.ini", "Cannot read " + (dir / "missing.ini") + ": No such file or directory"},
        {dir.path(), "Cannot read " + dir.path() + ": Is a directory"},
    };
    for (const auto& c : cases) {
        std::string error;
        // A failed read reports no section, so the text stays empty.
        EXPECT_EQ(View(c.file, nullptr, &error), "");
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
