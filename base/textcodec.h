#pragma once
// Text encodings of INI files, and names compared without regard to letter
// case in each of them.
//
// Inside the engine text is bytes. UTF-8 files are kept as they are; UTF-16
// files are turned into generalized UTF-8 for reading and back for writing,
// losslessly for any content: a lone surrogate becomes a 3-byte sequence
// (ED A0 80 .. ED BF BF) and back, an odd last byte is kept aside. Legacy
// 8-bit files are Windows-1252 and stay bytes; they are converted only where
// text meets the widgets.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qvbase {

enum class TextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1252 };

// By the byte order mark: FF FE UTF-16LE, FE FF UTF-16BE, EF BB BF UTF-8 with
// its mark; without one, UTF-8 when the bytes are valid UTF-8 (empty text
// too), otherwise Windows-1252.
TextEncoding DetectEncoding(std::string_view bytes);
// Bytes of the byte order mark the encoding starts with (0, 2 or 3).
std::size_t BomLength(TextEncoding encoding);
// The byte order mark itself.
std::string_view Bom(TextEncoding encoding);
bool IsUtf16(TextEncoding encoding);
// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);
// UTF-8 that may also hold the 3-byte forms of surrogates: the text of a
// UTF-16 file as the engine holds it.
bool IsValidGeneralizedUtf8(std::string_view bytes);

// Appends the generalized UTF-8 of the UTF-16 units in bytes (no byte order
// mark expected) to out. An odd last byte is not decoded: it is stored in
// *oddByte (cleared otherwise) for EncodeUtf16 to write back.
void DecodeUtf16(std::string_view bytes, bool bigEndian, std::string& out, std::string* oddByte = nullptr);
// How many bytes DecodeUtf16 appends for these bytes.
std::size_t DecodedUtf16Size(std::string_view bytes, bool bigEndian);
// Appends the UTF-16 units of generalized UTF-8 text to out. Bytes that are
// not generalized UTF-8 become U+FFFD and make the result false.
bool EncodeUtf16(std::string_view utf8, bool bigEndian, std::string& out);

// Appends the UTF-8 of Windows-1252 bytes to out. Every byte has a character:
// the five the code page leaves undefined (81 8D 8F 90 9D) are the C1
// controls of the same number, so that the text converts back unchanged.
void Windows1252ToUtf8(std::string_view bytes, std::string& out);
// Appends the Windows-1252 bytes of UTF-8 text to out. Returns false at the
// first character the code page cannot hold (U+FFFD for bytes that are not
// UTF-8), stored in *unmappable; out then holds the text before it.
bool Utf8ToWindows1252(std::string_view utf8, std::string& out, char32_t* unmappable = nullptr);

// Names equal without regard to letter case: ASCII letters always; for
// UTF-8 and UTF-16 text (held as UTF-8) Unicode simple case folding, for
// Windows-1252 the code page's own letters. Other bytes compare exactly.
bool SameName(std::string_view a, std::string_view b, TextEncoding encoding);
// A hash that agrees with SameName: equal names hash alike.
std::uint32_t HashName(std::string_view s, TextEncoding encoding);
// The folded form of a name, for callers that compare it often.
std::string FoldName(std::string_view s, TextEncoding encoding);

// ---------------------------------------------------------------- ASCII fast path

namespace detail {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x80 * kOnes;

// Adds 0x20 to every byte from 'A' to 'Z'; other bytes stay.
inline std::uint64_t FoldWord(std::uint64_t x)
{
    const std::uint64_t low7 = x & (0x7F * kOnes);
    const std::uint64_t atLeastA = low7 + (0x80 - 'A') * kOnes;   // bit 7 set where the byte >= 'A'
    const std::uint64_t pastZ = low7 + (0x80 - 'Z' - 1) * kOnes;  // bit 7 set where the byte > 'Z'
    const std::uint64_t upper = atLeastA & ~pastZ & ~x & kHighBits;
    return x | (upper >> 2);
}

inline std::uint64_t Word(const char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// The bytes of a name shorter than 8, zero-padded.
inline std::uint64_t ShortWord(const char* p, std::size_t n)
{
    std::uint64_t w = 0;
    for (std::size_t i = 0; i < n; ++i) w |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    return w;
}

inline std::uint64_t Mix(std::uint64_t h, std::uint64_t w)
{
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    return (h << 31) | (h >> 33);
}

// Spreads every input bit over the low bits, which pick a table slot.
inline std::uint32_t Finish(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return static_cast<std::uint32_t>(h);
}

// The ASCII-folded hash; *high gets the bytes' bit 7s or-ed together.
inline std::uint32_t AsciiHash(std::string_view s, std::uint64_t* high)
{
    const char* p = s.data();
    const std::size_t n = s.size();
    std::uint64_t h = n;
    if (n < 8) {
        const std::uint64_t w = ShortWord(p, n);
        *high = w & kHighBits;
        return Finish(Mix(h, FoldWord(w)));
    }
    std::uint64_t or_ = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const std::uint64_t w = Word(p + i);
        or_ |= w;
        h = Mix(h, FoldWord(w));
    }
    if (i < n) {
        const std::uint64_t w = Word(p + n - 8);  // the last bytes, overlapping
        or_ |= w;
        h = Mix(h, FoldWord(w));
    }
    *high = or_ & kHighBits;
    return Finish(h);
}

// ASCII-folded equality of equal-length names; *high as for AsciiHash (of
// both), valid only when the result is false.
inline bool AsciiSame(const char* a, const char* b, std::size_t n, std::uint64_t* high)
{
    std::uint64_t or_ = 0;
    bool same = true;
    if (n < 8) {
        const std::uint64_t x = ShortWord(a, n), y = ShortWord(b, n);
        or_ = x | y;
        same = FoldWord(x) == FoldWord(y);
    } else {
        std::size_t i = 0;
        for (; i + 8 <= n && same; i += 8) {
            const std::uint64_t x = Word(a + i), y = Word(b + i);
            or_ |= x | y;
            same = FoldWord(x) == FoldWord(y);
        }
        if (same && i < n) {
            const std::uint64_t x = Word(a + n - 8), y = Word(b + n - 8);
            or_ |= x | y;
            same = FoldWord(x) == FoldWord(y);
        }
        if (!same) {  // the rest may still hold bytes from 0x80 up
            for (std::size_t j = 0; j < n; ++j)
                or_ |= static_cast<unsigned char>(a[j]) | static_cast<unsigned char>(b[j]);
        }
    }
    *high = or_ & kHighBits;
    return same;
}

bool SameNameSlow(std::string_view a, std::string_view b, TextEncoding encoding);
std::uint32_t HashNameSlow(std::string_view s, TextEncoding encoding);
bool HasHighByte(std::string_view s);

}  // namespace detail

inline bool SameName(std::string_view a, std::string_view b, TextEncoding encoding)
{
    if (a.size() == b.size()) {
        std::uint64_t high;
        // Equal under ASCII folding means equal: bytes from 0x80 up matched exactly.
        if (detail::AsciiSame(a.data(), b.data(), a.size(), &high)) return true;
        if (high == 0) return false;
        return detail::SameNameSlow(a, b, encoding);
    }
    // Lengths differ: only Unicode folding changes the length of a name.
    if (encoding == TextEncoding::Windows1252) return false;
    if (!detail::HasHighByte(a) && !detail::HasHighByte(b)) return false;
    return detail::SameNameSlow(a, b, encoding);
}

inline std::uint32_t HashName(std::string_view s, TextEncoding encoding)
{
    std::uint64_t high;
    const std::uint32_t h = detail::AsciiHash(s, &high);
    return high == 0 ? h : detail::HashNameSlow(s, encoding);
}

}  // namespace qvbase
