/*
 * Converts INI text between UTF-16, Windows-1252 and the UTF-8 bytes the engine holds, detects a
 * file's encoding, and folds names for caseless comparison. Every UTF-8 reader here goes through
 * NextChar, which decodes one character or steps a single byte past a bad one, so callers can
 * substitute, copy or reject that byte and go on. DecodeUtf16 sizes its output with
 * DecodedUtf16Size before writing in place, so the two must classify units identically. FoldName
 * is the slow path behind SameName and HashName: their inline fast paths fall back to it only when
 * a name holds a byte from 0x80 up.
 */
#include "base/textcodec.h"

#include <algorithm>
#include <array>

namespace qvbase {

namespace {

struct FoldPair {
    char32_t from, to;
};

// Must be sorted by from, ascending, because FoldChar binary-searches it.
constexpr FoldPair kUnicodeFold[] = {
#include "base/casefold_table.inc"
};

// Windows-1252 bytes 80..9F as characters; A0..FF are U+00A0..U+00FF.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Windows-1252 byte to its lower-case letter.
constexpr std::array<unsigned char, 256> MakeCp1252Fold()
{
    // Identity first, so every byte without a lower-case partner maps to itself; then A..Z and
    // C0..DE except D7 move up by 0x20, and four letters in 80..9F are set singly below.
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
    for (int i = 'A'; i <= 'Z'; ++i) t[i] = static_cast<unsigned char>(i + 0x20);
    for (int i = 0xC0; i <= 0xDE; ++i)
        if (i != 0xD7) t[i] = static_cast<unsigned char>(i + 0x20);
    t[0x8A] = 0x9A;  // S caron
    t[0x8C] = 0x9C;  // OE
    t[0x8E] = 0x9E;  // Z caron
    t[0x9F] = 0xFF;  // Y diaeresis
    return t;
}
// Built at compile time; FoldName indexes it by byte, so a folded Windows-1252 name keeps its
// length.
constexpr std::array<unsigned char, 256> kCp1252Fold = MakeCp1252Fold();

// Above U+10FFFF, so no decoded character can equal it.
constexpr char32_t kInvalid = 0xFFFFFFFFu;

// Decodes one character at p (p < end), advancing p. Surrogates pass only
// when generalized. An invalid sequence gives kInvalid and advances one byte.
char32_t NextChar(const unsigned char*& p, const unsigned char* end, bool generalized)
{
    const unsigned char b0 = *p;
    if (b0 < 0x80) {
        ++p;
        return b0;
    }
    int n;
    char32_t c;
    char32_t min;
    // C2..DF start 2 bytes, E0..EF 3, F0..F4 4; C0 and C1 could only start overlong forms, and
    // 80..BF and F5..FF start nothing, so they fall to the invalid branch.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 1;
        c = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 2;
        c = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 3;
        c = b0 & 0x07;
        min = 0x10000;
    } else {
        ++p;
        return kInvalid;
    }
    // The lead byte and n continuation bytes need end - p >= n + 1; e.g. E2 with only one byte
    // after it fails here.
    if (end - p <= n) {
        ++p;
        return kInvalid;
    }
    // Six payload bits per continuation byte: E2 82 AC builds 0x2, then 0x82, then 0x20AC.
    for (int i = 1; i <= n; ++i) {
        const unsigned char b = p[i];
        if ((b & 0xC0) != 0x80) {
            ++p;
            return kInvalid;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // min rejects overlong forms (E0 80 80 decodes to 0, below 0x800); F4 90 80 80 decodes past
    // 0x10FFFF; surrogate code points pass only in generalized mode.
    if (c < min || c > 0x10FFFF || (!generalized && c >= 0xD800 && c <= 0xDFFF)) {
        // Every failure advances exactly one byte, so the byte after the lead is read again as the
        // start of the next character.
        ++p;
        return kInvalid;
    }
    p += n + 1;
    return c;
}

// Encodes without checking: c must be at most 0x10FFFF, and surrogate values come out as their
// 3-byte forms.
void AppendUtf8(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool ValidUtf8(std::string_view bytes, bool generalized)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        // ASCII runs, 16 bytes at a time.
        while (end - p >= 16) {
            // memcpy reads the two words without alignment needs; a high bit in either ends the
            // run, and the bytes are then checked one at a time.
            std::uint64_t a, b;
            std::memcpy(&a, p, 8);
            std::memcpy(&b, p + 8, 8);
            if (((a | b) & detail::kHighBits) != 0) break;
            p += 16;
        }
        if (p == end) break;
        if (*p < 0x80) {
            ++p;
            continue;
        }
        // One bad sequence makes the whole text invalid.
        if (NextChar(p, end, generalized) == kInvalid) return false;
    }
    return true;
}

char32_t FoldChar(char32_t c)
{
    // ASCII folds without a search, the same way FoldWord does, so the fast and slow name paths
    // agree on ASCII.
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
    // Code points absent from the table fold to themselves.
    const auto* it = std::lower_bound(std::begin(kUnicodeFold), std::end(kUnicodeFold), c,
                                      [](const FoldPair& p, char32_t v) { return p.from < v; });
    return it != std::end(kUnicodeFold) && it->from == c ? it->to : c;
}

void PutUnit(char16_t u, bool bigEndian, std::string& out)
{
    // e.g. 0x20AC is written 20 AC big-endian and AC 20 little-endian.
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    if (bigEndian) {
        out.push_back(hi);
        out.push_back(lo);
    } else {
        out.push_back(lo);
        out.push_back(hi);
    }
}

}  // namespace

TextEncoding DetectEncoding(std::string_view bytes)
{
    // A mark decides even if the bytes after it are not valid in that encoding; FF and FE never
    // begin valid UTF-8, so only the case without a mark needs the scan.
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') return TextEncoding::Utf16LE;
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') return TextEncoding::Utf16BE;
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return TextEncoding::Utf8Bom;
    return IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

std::string_view Bom(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return "\xEF\xBB\xBF";
    case TextEncoding::Utf16LE:
        return "\xFF\xFE";
    case TextEncoding::Utf16BE:
        return "\xFE\xFF";
    // Utf8 and Windows1252 have no mark, so BomLength gives 0 for them.
    default:
        return {};
    }
}

std::size_t BomLength(TextEncoding encoding)
{
    return Bom(encoding).size();
}

bool IsUtf16(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
}

bool IsValidUtf8(std::string_view bytes)
{
    return ValidUtf8(bytes, false);
}

bool IsValidGeneralizedUtf8(std::string_view bytes)
{
    return ValidUtf8(bytes, true);
}

std::size_t DecodedUtf16Size(std::string_view bytes, bool bigEndian)
{
    // An odd last byte is not counted.
    const std::size_t units = bytes.size() / 2;
    const auto* const in = reinterpret_cast<const unsigned char*>(bytes.data());
    const int hiByte = bigEndian ? 0 : 1;
    std::size_t size = 0;
    for (std::size_t i = 0; i < units; ++i) {
        const unsigned hi = in[2 * i + hiByte];
        // Only the high byte is needed: below 0x80 gives 1 byte, high byte 00..07 gives 2, a high
        // surrogate followed by a low one (high byte DC..DF, hence the 0xFC mask) gives 4 for the
        // pair, anything else gives 3, lone surrogates included; DecodeUtf16's branches must match
        // these exactly.
        if (hi == 0) {
            size += in[2 * i + 1 - hiByte] < 0x80 ? 1 : 2;
        } else if (hi < 0x08) {
            size += 2;
        } else if (hi >= 0xD8 && hi <= 0xDB && i + 1 < units && (in[2 * i + 2 + hiByte] & 0xFC) == 0xDC) {
            size += 4;
            ++i;
        } else {
            size += 3;
        }
    }
    return size;
}

void DecodeUtf16(std::string_view bytes, bool bigEndian, std::string& out, std::string* oddByte)
{
    const std::size_t units = bytes.size() / 2;
    // The odd byte is only set aside; the integer division above already leaves it out of the
    // decoding.
    if (oddByte != nullptr) {
        oddByte->clear();
        if (bytes.size() % 2 != 0) oddByte->push_back(bytes.back());
    }
    const auto* const in = reinterpret_cast<const unsigned char*>(bytes.data());
    const int hiByte = bigEndian ? 0 : 1;
    // hiByte picks the high byte of each pair: 0 for big-endian, 1 for little-endian.
    const auto unit = [in, hiByte](std::size_t i) -> char32_t {
        return static_cast<char32_t>(in[2 * i + hiByte]) << 8 | in[2 * i + 1 - hiByte];
    };
    const auto pairAt = [&](std::size_t i) {
        const char32_t u = unit(i);
        if (u < 0xD800 || u > 0xDBFF || i + 1 >= units) return false;
        const char32_t v = unit(i + 1);
        return v >= 0xDC00 && v <= 0xDFFF;
    };

    // The exact size first, then the bytes in place.
    const std::size_t size = DecodedUtf16Size(bytes, bigEndian);
    // Appends after whatever out already holds; writing through o into the pre-sized buffer relies
    // on DecodedUtf16Size being exact.
    const std::size_t start = out.size();
    out.resize(start + size);
    auto* o = reinterpret_cast<unsigned char*>(out.data() + start);
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t u = unit(i);
        if (u < 0x80) {
            *o++ = static_cast<unsigned char>(u);
        } else if (u < 0x800) {
            *o++ = static_cast<unsigned char>(0xC0 | (u >> 6));
            *o++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
        } else if (pairAt(i)) {
            // e.g. D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            const char32_t c = 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
            *o++ = static_cast<unsigned char>(0xF0 | (c >> 18));
            *o++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            *o++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
            // Skips the low surrogate just used.
            ++i;
        } else {  // a lone surrogate too, as its 3-byte form
            *o++ = static_cast<unsigned char>(0xE0 | (u >> 12));
            *o++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
            *o++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
        }
    }
}

bool EncodeUtf16(std::string_view utf8, bool bigEndian, std::string& out)
{
    // Twice the input is an upper bound: 1 UTF-8 byte gives 2 bytes, 2 or 3 give 2, and 4 give 4.
    out.reserve(out.size() + utf8.size() * 2);
    bool ok = true;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = p + utf8.size();
    while (p < end) {
        if (*p < 0x80) {
            PutUnit(*p++, bigEndian, out);
            continue;
        }
        // Generalized, so the 3-byte form of a lone surrogate turns back into that unit, and
        // DecodeUtf16 followed by EncodeUtf16 gives back the same units.
        char32_t c = NextChar(p, end, true);
        // Encoding goes on after a bad byte; because NextChar skips one byte, each bad byte
        // becomes one U+FFFD.
        if (c == kInvalid) {
            ok = false;
            c = 0xFFFD;
        }
        // Above U+FFFF as a pair: 0x1F600 - 0x10000 = 0xF600, giving D800 + 0x3D = D83D and DC00 +
        // 0x200 = DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            PutUnit(static_cast<char16_t>(0xD800 + (c >> 10)), bigEndian, out);
            PutUnit(static_cast<char16_t>(0xDC00 + (c & 0x3FF)), bigEndian, out);
        } else {
            PutUnit(static_cast<char16_t>(c), bigEndian, out);
        }
    }
    return ok;
}

void Windows1252ToUtf8(std::string_view bytes, std::string& out)
{
    // Each input byte gives at least one output byte, so this reserve is a lower bound.
    out.reserve(out.size() + bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Bytes below 80 are copied; 80..9F come from kCp1252High; A0..FF equal their code points,
        // so the byte itself is encoded.
        if (b < 0x80)
            out.push_back(ch);
        else
            AppendUtf8(b < 0xA0 ? kCp1252High[b - 0x80] : b, out);
    }
}

bool Utf8ToWindows1252(std::string_view utf8, std::string& out, char32_t* unmappable)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = p + utf8.size();
    while (p < end) {
        if (*p < 0x80) {
            out.push_back(static_cast<char>(*p++));
            continue;
        }
        // Strict decoding: surrogate forms and bad bytes give kInvalid and end up unmappable.
        const char32_t c = NextChar(p, end, false);
        int byte = -1;
        // The reverse of Windows1252ToUtf8: A0..FF go back to the same byte; anything else is a
        // linear search of the 32 table entries, and a character found in neither leaves byte at
        // -1.
        if (c >= 0xA0 && c <= 0xFF) {
            byte = static_cast<int>(c);
        } else if (c != kInvalid) {
            for (int i = 0; i < 32; ++i)
                if (kCp1252High[i] == c) byte = 0x80 + i;
        }
        if (byte < 0) {
            // Bad bytes are reported as U+FFFD, since kInvalid is no character.
            if (unmappable != nullptr) *unmappable = c == kInvalid ? 0xFFFD : c;
            return false;
        }
        out.push_back(static_cast<char>(byte));
    }
    return true;
}

std::string FoldName(std::string_view s, TextEncoding encoding)
{
    std::string out;
    out.reserve(s.size());
    if (encoding == TextEncoding::Windows1252) {
        // Byte by byte, so the folded name keeps its length.
        for (const char ch : s) out.push_back(static_cast<char>(kCp1252Fold[static_cast<unsigned char>(ch)]));
        return out;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* const end = p + s.size();
    while (p < end) {
        // at keeps the start of the character, because NextChar moves p past it.
        const auto* const at = p;
        const char32_t c = NextChar(p, end, true);
        // Only the one byte NextChar skipped is copied, and the next byte is decoded afresh, so
        // bad bytes compare exactly; surrogate forms are always 3 bytes and have no fold.
        if (c == kInvalid)
            out.push_back(static_cast<char>(*at));  // kept as it is
        else if (c >= 0xD800 && c <= 0xDFFF)
            out.append(reinterpret_cast<const char*>(at), 3);
        else
            AppendUtf8(FoldChar(c), out);
    }
    return out;
}

namespace detail {

bool HasHighByte(std::string_view s)
{
    // Any byte from 0x80 up means the name may need Unicode or code-page folding.
    for (const char ch : s)
        if (static_cast<unsigned char>(ch) >= 0x80) return true;
    return false;
}

bool SameNameSlow(std::string_view a, std::string_view b, TextEncoding encoding)
{
    // Folds both names in full; reached only when the inline fast path cannot decide.
    return FoldName(a, encoding) == FoldName(b, encoding);
}

std::uint32_t HashNameSlow(std::string_view s, TextEncoding encoding)
{
    // AsciiHash of a folded name equals the fast path's hash of any all-ASCII name that folds to
    // the same text, so HashName agrees with SameName across both paths; the high bits are not
    // needed here.
    std::uint64_t high;
    return AsciiHash(FoldName(s, encoding), &high);
}

}  // namespace detail

}  // namespace qvbase
