#include "controls/core/rtfreader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// name labels the case on failure, rtf is the input and plain the exact UTF-8 text expected.
struct RtfCase {
    const char* name;
    std::string rtf;
    std::string plain;
};

}  // namespace

TEST(RtfReader, RealDocuments)
{
    const std::vector<RtfCase> cases = {
        {"wordpad one line",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}\r\n"
         "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\sa200\\sl276\\slmult1\\lang9\\f0\\fs22 "
         "C:\\\\WINDOWS\\\\WIN.INI\\par\r\n}\r\n",
         "C:\\WINDOWS\\WIN.INI"},
        {"rich edit without final par",
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil MS Sans Serif;}}\\pard\\plain\\f0\\fs16 /home/user/a.ini}",
         "/home/user/a.ini"},
        {"two paragraphs, tab and line",
         "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;}\\f0\\pard first\\tab line\\line second\\par third\\par}",
         "first\tline\nsecond\nthird"},
        {"empty paragraph kept", "{\\rtf1 one\\par\\par}", "one\n"},
        {"word with tables and info",
         "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}}"
         "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"
         "{\\stylesheet{\\ql \\f0\\fs24 \\snext0 Normal;}{\\*\\cs10 \\additive Default Paragraph Font;}}"
         "{\\info{\\title Report}{\\author Someone}{\\creatim\\yr2001\\mo1\\dy2}}"
         "{\\*\\rsidtbl \\rsid123}\\pard\\plain {\\cf2 red} text{\\pict\\wmetafile8\\picw10\\pich10 0100090000}\\par}",
         "red text"},
        {"escaped symbols", "{\\rtf1 \\{a\\}\\\\b\\~c\\_d\\-e}",
         "{a}\\b\xC2\xA0"
         "c-de"},
        {"code page bytes", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80\\'93}", "caf\xC3\xA9 \xE2\x82\xAC\xE2\x80\x9C"},
        {"utf-8 code page bytes", "{\\rtf1\\ansi\\ansicpg65001 caf\\'c3\\'a9}", "caf\xC3\xA9"},
        {"unicode with fallback", "{\\rtf1\\uc1 x\\u8364?y\\uc2\\u-10179??\\u-8704??z}",
         "x\xE2\x82\xACy\xF0\x9F\x98\x80z"},
        {"unicode fallback as hex byte", "{\\rtf1\\u233\\'e9 ok}", "\xC3\xA9 ok"},
        {"fallback count reset by group", "{\\rtf1\\uc3 {\\u233}abc}",
         "\xC3\xA9"
         "abc"},
        {"ignorable destination", "{\\rtf1 a{\\*\\bkmkstart x}b{\\*\\unknown {nested} text}c}", "abc"},
        {"field result kept", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}", "link"},
        {"binary data skipped", "{\\rtf1 a{\\pict\\bin5 }}\\{\x01}b}", "ab"},
        {"line breaks in source ignored", "{\\rtf1 ab\r\ncd\\\nef}", "abcd\nef"},
        {"not rtf at all", "plain {\\b bold} text", "plain bold text"},
    };
    for (const RtfCase& c : cases) EXPECT_EQ(RtfToPlainText(c.rtf), c.plain) << c.name;
}

TEST(RtfReader, MalformedInputGivesBestEffort)
{
    const std::vector<RtfCase> cases = {
        {"unbalanced closing braces", "}}}abc}{", "abc"},
        {"unclosed groups", "{\\rtf1{{{ text", " text"},
        {"truncated control word", "{\\rtf1 abc\\", "abc"},
        {"truncated parameter", "{\\rtf1 abc\\u-", "abc-"},  // a lone "-" ends the word and is text
        {"truncated hex byte", "{\\rtf1 abc\\'4", "abc"},
        {"huge parameters",
         "{\\rtf1 a\\u99999999999999999999999999 b\\uc99999999999999999 \\u65 cd\\bin99999999999999999999",
         "a\xEF\xBF\xBD"
         "A"},
        {"negative bin", "{\\rtf1 a\\bin-5 b}", "ab"},
        {"long control word", "{\\rtf1 \\" + std::string(10000, 'x') + " tail}", "tail"},
        {"lone surrogate", "{\\rtf1 \\u-10179?x}", "\xEF\xBF\xBDx"},
    };
    for (const RtfCase& c : cases) EXPECT_EQ(RtfToPlainText(c.rtf), c.plain) << c.name;
}

TEST(RtfReader, DeepNestingAndRandomBytesNeverCrash)
{
    // 200000 opening braces, the text and as many closing ones must still give just x.
    const std::string deep = std::string(200000, '{') + "\\rtf1 x" + std::string(200000, '}');
    EXPECT_EQ(RtfToPlainText(deep), "x");

    // A fixed seed makes every round repeatable; the round number is printed with any failure.
    std::mt19937 random(12345);
    const std::string alphabet = "{}\\'*abcuz019- \r\n\t\x80\xff";
    for (int round = 0; round < 2000; ++round) {
        std::string text = "{\\";
        const int length = static_cast<int>(random() % 200);
        for (int i = 0; i < length; ++i) {
            // One character in four is any byte value; the rest come from an alphabet rich in RTF
            // syntax, so control words, groups and escapes are cut off at random places.
            if (random() % 4 == 0)
                text += static_cast<char>(random() % 256);
            else
                text += alphabet[random() % alphabet.size()];
        }
        const std::string plain = RtfToPlainText(text);
        // Besides returning, the output may hold at most four bytes per input byte.
        EXPECT_LE(plain.size(), text.size() * 4) << round;
    }
}
