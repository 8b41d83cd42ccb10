// Text codecs: detection, lossless UTF-16, Windows-1252, case-blind names.
#include <gtest/gtest.h>

#include "base/textcodec.h"

#include <string>

namespace {

using qvbase::TextEncoding;

// One byte string and the encoding DetectEncoding must report for it.
struct DetectCase {
    std::string bytes;
    TextEncoding encoding;
};

TEST(TextCodec, Detect)
{
    // Text starting with a byte-order mark reports that mark's encoding. Any other text that is
    // valid UTF-8 counts as UTF-8, and that includes the empty string. Bytes that UTF-8 rejects
    // fall to Windows-1252: a lone high byte, a surrogate and an overlong form are all examples.
    const DetectCase cases[] = {
        {"", TextEncoding::Utf8},
        {"[s]\nk=v\n", TextEncoding::Utf8},
        {"k=caf\xC3\xA9", TextEncoding::Utf8},
        {"\xEF\xBB\xBF[s]", TextEncoding::Utf8Bom},
        {"\xFF\xFE[\0", TextEncoding::Utf16LE},
        {"\xFE\xFF\0[", TextEncoding::Utf16BE},
        {"k=caf\xE9", TextEncoding::Windows1252},
        {"k=\xED\xA0\x80", TextEncoding::Windows1252},  // a surrogate is not UTF-8
        {"k=\xC0\xAF", TextEncoding::Windows1252},      // nor an overlong form
    };
    for (const auto& c : cases) EXPECT_EQ(qvbase::DetectEncoding(c.bytes), c.encoding) << c.bytes;
}

// Writes each UTF-16 unit as two bytes, high byte first when bigEndian and low byte first
// otherwise. For example, u'k' (0x006B) becomes 6B 00 in little-endian order.
std::string Units(std::u16string_view units, bool bigEndian)
{
    std::string out;
    for (const char16_t u : units) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

struct Utf16Case {
    std::u16string units;
    std::string utf8;
};

TEST(TextCodec, Utf16RoundTripsAnyUnits)
{
    // A proper surrogate pair joins into one four-byte sequence. Lone or reversed surrogates
    // become the three-byte form of their own value, so no unit is lost on the way to UTF-8 and
    // back.
    const Utf16Case cases[] = {
        {u"k=v\r\n", "k=v\r\n"},
        {u"caf\u00E9", "caf\xC3\xA9"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {std::u16string{0xD800}, "\xED\xA0\x80"},  // lone high surrogate
        {std::u16string{u'a', 0xDFFF, u'b'}, "a\xED\xBF\xBF"
                                             "b"},                     // lone low surrogate
        {std::u16string{0xDC00, 0xD800}, "\xED\xB0\x80\xED\xA0\x80"},  // reversed pair
        {std::u16string{0, 0xFFFF, 0xFEFF}, std::string("\0\xEF\xBF\xBF\xEF\xBB\xBF", 7)},
    };
    for (const bool be : {false, true}) {
        for (const auto& c : cases) {
            // Each input also runs with one stray byte after the last whole unit. The decoder must
            // hand that byte back in kept and leave it out of text, so that back + kept rebuilds
            // the exact input.
            for (const std::string odd : {"", "\x7F"}) {
                const std::string bytes = Units(c.units, be) + odd;
                std::string text, kept;
                qvbase::DecodeUtf16(bytes, be, text, &kept);
                EXPECT_EQ(text, c.utf8);
                EXPECT_EQ(kept, odd);
                std::string back;
                // Text decoded from any unit sequence, even one with unpaired surrogates, encodes
                // back without reporting failure.
                EXPECT_TRUE(qvbase::EncodeUtf16(text, be, back));
                EXPECT_EQ(back + kept, bytes);
            }
        }
    }
    std::string bad;
    // A lone E9 is not UTF-8, so encoding reports failure. It still writes U+FFFD in its place and
    // encodes the rest of the text.
    EXPECT_FALSE(qvbase::EncodeUtf16("caf\xE9", false, bad));
    EXPECT_EQ(bad, Units(u"caf\uFFFD", false));
}

TEST(TextCodec, Windows1252)
{
    std::string all;
    // Every byte value from 0 to 255 must reach valid UTF-8 and come back unchanged, the slots
    // Windows-1252 leaves unassigned included.
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::string utf8, back;
    qvbase::Windows1252ToUtf8(all, utf8);
    EXPECT_TRUE(qvbase::IsValidUtf8(utf8));
    EXPECT_TRUE(qvbase::Utf8ToWindows1252(utf8, back));
    EXPECT_EQ(back, all);

    utf8.clear();
    qvbase::Windows1252ToUtf8("\x80\x81\xE9\x9F", utf8);
    // 81 is one of the unassigned slots, yet it still becomes a two-byte sequence instead of being
    // dropped.
    EXPECT_EQ(utf8, "\xE2\x82\xAC\xC2\x81\xC3\xA9\xC5\xB8");

    back.clear();
    char32_t bad = 0;
    // A character with no Windows-1252 byte makes the call return false. The bytes converted
    // before it remain in back, and the character is reported through bad.
    EXPECT_FALSE(qvbase::Utf8ToWindows1252("ok\xE6\x97\xA5", back, &bad));
    EXPECT_EQ(bad, U'\u65E5');
    EXPECT_EQ(back, "ok");
}

struct NameCase {
    std::string a, b;
    TextEncoding encoding;
    bool same;
};

TEST(TextCodec, SameNameAndHash)
{
    // Case folding depends on the encoding. Under UTF-8, and under the UTF-16 encodings with names
    // held as UTF-8, letters fold as Unicode characters. Under Windows-1252 only single bytes
    // fold, so UTF-8 letter bytes do not match there. Bytes that are not valid UTF-8 are compared
    // exactly under the UTF-8 encoding.
    const NameCase cases[] = {
        {"Section", "SECTION", TextEncoding::Utf8, true},
        {"LongerSectionName1", "longersectionname1", TextEncoding::Utf8, true},
        {"LongerSectionName1", "longersectionname2", TextEncoding::Utf8, false},
        {"caf\xC3\xA9", "CAF\xC3\x89", TextEncoding::Utf8, true},
        {"caf\xC3\xA9", "CAF\xC3\x89", TextEncoding::Utf16LE, true},
        {"\xCE\xA3\xCE\xB5\xCE\xBB\xCE\xAF\xCE\xB4\xCE\xB1", "\xCF\x83\xCE\x95\xCE\x9B\xCE\x8A\xCE\x94\xCE\x91",
         TextEncoding::Utf8, true},                                        // Greek, one character each
        {"k", "\xE2\x84\xAA", TextEncoding::Utf8, true},                   // Kelvin sign folds to k
        {"caf\xC3\xA9", "CAF\xC3\x89", TextEncoding::Windows1252, false},  // bytes, not letters, there
        {"caf\xE9", "CAF\xC9", TextEncoding::Windows1252, true},
        {"\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF", TextEncoding::Windows1252, true},
        {"\xD7", "\xF7", TextEncoding::Windows1252, false},
        {"caf\xE9", "CAF\xC9", TextEncoding::Utf8, false},                // not UTF-8: compared as bytes
        {"a\xED\xA0\x80", "A\xED\xA0\x80", TextEncoding::Utf16BE, true},  // a lone surrogate
    };
    // Each pair is checked both ways round, and any two names SameName calls equal must also get
    // the same HashName.
    for (const auto& c : cases) {
        EXPECT_EQ(qvbase::SameName(c.a, c.b, c.encoding), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(qvbase::SameName(c.b, c.a, c.encoding), c.same) << c.b << " / " << c.a;
        if (c.same) {
            EXPECT_EQ(qvbase::HashName(c.a, c.encoding), qvbase::HashName(c.b, c.encoding)) << c.a;
        }
    }
}

}  // namespace
