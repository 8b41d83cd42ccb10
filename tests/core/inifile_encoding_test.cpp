// The profile calls on UTF-16, UTF-8 and Windows-1252 files: UTF-8 in and
// out for UTF-16 files, untouched lines kept byte for byte, names folded as
// the file's encoding has it.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/textcodec.h"
#include "inifile/inidocument.h"
#include "inifile/inifile.h"
#include "tests/kit/testkit.h"

#include <string>

namespace {

using qvbase::TextEncoding;
using qvtest::ReadFile;
using qvtest::TempDir;
using qvtest::WriteFile;

// UTF-8 text as a UTF-16 file with its byte order mark; a lone surrogate
// stays one.
std::string Utf16File(const std::string& utf8, bool bigEndian)
{
    std::string out(bigEndian ? "\xFE\xFF" : "\xFF\xFE");
    qvbase::EncodeUtf16(utf8, bigEndian, out);
    return out;
}

TEST(Encoding, Utf16ReadAndWriteKeepEveryOtherByte)
{
    // The note holds a lone surrogate, the last line has no line end.
    const std::string before = "; n\xED\xA0\x80te\r\n[caf\xC3\xA9]\r\nname = val\xC3\xBC"
                               "e ; tail\r\nx=1\n[b]\r\ny=2";
    const std::string after = "; n\xED\xA0\x80te\r\n[caf\xC3\xA9]\r\nname = neu\xE2\x82\xAC ; tail\r\nx=1\n"
                              "new=\xC3\xA9\r\n[b]\r\ny=2";
    for (const bool be : {false, true}) {
        TempDir dir;
        const std::string file = dir / "wide.ini";
        WriteFile(file, Utf16File(before, be) + "!");  // an odd last byte
        TIniFile ini(file);
        EXPECT_EQ(ini.ReadString("CAF\xC3\x89", "NAME", ""), "val\xC3\xBC"
                                                             "e ; tail");
        ini.WriteString("caf\xC3\xA9", "name", "neu\xE2\x82\xAC ; tail");
        ini.WriteString("CAF\xC3\x89", "new", "\xC3\xA9");
        EXPECT_EQ(ReadFile(file), Utf16File(after, be) + "!");

        // No 8-bit text goes into a UTF-16 file.
        EXPECT_THROW(ini.WriteString("b", "y", "caf\xE9"), EAppError);
        EXPECT_EQ(ReadFile(file), Utf16File(after, be) + "!");

        qvini::IniDocument doc;
        doc.Load(file);
        EXPECT_EQ(doc.Encoding(), be ? TextEncoding::Utf16BE : TextEncoding::Utf16LE);
    }
}

struct FileCase {
    const char* what;
    std::string before;
    TextEncoding encoding;
    std::string section, ident, found;  // ReadString(section, ident) gives found
    std::string write;                  // then WriteString(section, "x", write)
    std::string after;
};

TEST(Encoding, NamesFoldAsTheFileEncodes)
{
    const FileCase cases[] = {
        {"Windows-1252", "[CAF\xC9]\r\nname=caf\xE9\r\n; \xA9\r\nx=1\r\n", TextEncoding::Windows1252, "caf\xE9", "NAME",
         "caf\xE9", "\xE0", "[CAF\xC9]\r\nname=caf\xE9\r\n; \xA9\r\nx=\xE0\r\n"},
        {"UTF-8", "[caf\xC3\xA9]\nname=ok\nx=1\n", TextEncoding::Utf8, "CAF\xC3\x89", "Name", "ok", "\xC3\xA0",
         "[caf\xC3\xA9]\nname=ok\nx=\xC3\xA0\n"},
        {"UTF-8 with BOM", "\xEF\xBB\xBF[\xC3\x9C]\nx=1\n", TextEncoding::Utf8Bom, "\xC3\xBC", "X", "1", "2",
         "\xEF\xBB\xBF[\xC3\x9C]\nx=2\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string file = dir / "f.ini";
        WriteFile(file, c.before);
        qvini::IniDocument doc;
        doc.Load(file);
        EXPECT_EQ(doc.Encoding(), c.encoding) << c.what;
        TIniFile ini(file);
        EXPECT_EQ(ini.ReadString(c.section, c.ident, "-"), c.found) << c.what;
        ini.WriteString(c.section, "x", c.write);
        EXPECT_EQ(ReadFile(file), c.after) << c.what;
    }
}

}  // namespace
