#include "controls/core/rtfreader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

// Destinations whose content is not document text.
constexpr std::array<std::string_view, 44> kSkippedDestinations = {
    "fonttbl",    "colortbl",
    "stylesheet", "info",
    "pict",       "object",
    "objdata",    "fldinst",
    "header",     "headerl",
    "headerr",    "headerf",
    "footer",     "footerl",
    "footerr",    "footerf",
    "footnote",   "annotation",
    "atnid",      "atnauthor",
    "listtable",  "listoverridetable",
    "list",       "listtext",
    "pntext",     "pn",
    "pnseclvl",   "rsidtbl",
    "generator",  "xmlnstbl",
    "themedata",  "colorschememapping",
    "datastore",  "latentstyles",
    "revtbl",     "filetbl",
    "bkmkstart",  "bkmkend",
    "mmathPr",    "userprops",
    "docvar",     "template",
    "shppict",    "nonshppict",
};

// Windows-1252 code points of the bytes 0x80..0x9F (the rest is Latin-1).
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Digits keep being read but stop adding once the value reaches 2^40, so a long digit run cannot
// overflow long long.
constexpr long long kParamLimit = 1LL << 40;
// Only the first 32 letters of a control word are kept; the rest are read past, so an overlong
// word matches nothing.
constexpr std::size_t kWordLimit = 32;

// Drops code point 0 and writes U+FFFD for surrogates and values above 0x10FFFF. Example: 0x20AC
// gives 0xE0|2, 0x80|2, 0x80|0x2C = E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp == 0) return;
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

struct GroupState {
    bool skip = false;  // inside a destination that is not text
    int uc = 1;         // fallback characters that follow \uN
};

class Reader {
public:
    explicit Reader(const std::string& rtf)
        : in_(rtf)
    {
    }

    std::string Run()
    {
        while (pos_ < in_.size()) {
            const char c = in_[pos_];
            if (c == '{') {
                ++pos_;
                pendingSkip_ = 0;
                stack_.push_back(state_);
            } else if (c == '}') {
                ++pos_;
                pendingSkip_ = 0;
                // A '}' with no open group leaves the state as it is.
                if (!stack_.empty()) {
                    state_ = stack_.back();
                    stack_.pop_back();
                }
            } else if (c == '\\') {
                ++pos_;
                if (!ControlItem()) break;
            } else if (c == '\r' || c == '\n') {
                ++pos_;  // line breaks of the RTF source are not text
            } else {
                ++pos_;
                if (Skipping()) continue;
                // Plain bytes go out as they are, without the code page handling that \'hh gets;
                // control bytes other than tab are dropped.
                if (c == '\t' || static_cast<unsigned char>(c) >= 0x20) Emit(std::string_view(&c, 1));
            }
        }
        FlushSurrogate();
        // A final paragraph mark ends the document; it is not a line of text.
        if (parEnd_ != std::string::npos && parEnd_ == out_.size() && !out_.empty() && out_.back() == '\n')
            out_.pop_back();
        return std::move(out_);
    }

private:
    // One fallback character of a \uN is dropped instead of being output.
    bool Skipping()
    {
        // Each token read while fallback is owed uses up one: a character, a \'hh, or a control
        // word or symbol.
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return true;
        }
        return false;
    }

    void Emit(std::string_view text)
    {
        if (state_.skip) return;
        FlushSurrogate();
        out_ += text;
    }

    void EmitParagraph()
    {
        if (state_.skip) return;
        FlushSurrogate();
        out_ += '\n';
        // Lets Run drop a paragraph mark that ends the output.
        parEnd_ = out_.size();
    }

    // A first half of a surrogate pair waits for its second half; anything
    // else that comes first leaves it as a replacement character.
    void FlushSurrogate()
    {
        if (highSurrogate_ != 0) {
            AppendUtf8(out_, 0xFFFD);
            highSurrogate_ = 0;
        }
    }

    void EmitCodePoint(char32_t cp)
    {
        if (state_.skip) return;
        if (cp >= 0xDC00 && cp <= 0xDFFF && highSurrogate_ != 0) {
            cp = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (cp - 0xDC00);
            highSurrogate_ = 0;
        }
        FlushSurrogate();
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            highSurrogate_ = cp;
            return;
        }
        AppendUtf8(out_, cp);
    }

    // Bytes below 0x80, and all bytes under \ansicpg65001 or a page other than 1252 or 0, go out
    // raw. Otherwise 0x80..0x9F are looked up in kCp1252High and 0xA0..0xFF are their own code
    // point, so 0xE9 becomes C3 A9.
    void EmitByte(unsigned char b)
    {
        if (state_.skip || b == 0) return;
        FlushSurrogate();
        if (b < 0x80 || codePage_ == 65001 || (codePage_ != 1252 && codePage_ != 0)) {
            out_ += static_cast<char>(b);
        } else if (b < 0xA0) {
            AppendUtf8(out_, kCp1252High[b - 0x80]);
        } else {
            AppendUtf8(out_, b);
        }
    }

    // Reads what follows a backslash. Returns false when the input ends inside it.
    bool ControlItem()
    {
        // A backslash at the very end stops Run.
        if (pos_ >= in_.size()) return false;
        const char c = in_[pos_];
        if (IsLetter(c)) {
            std::string word;
            while (pos_ < in_.size() && IsLetter(in_[pos_])) {
                if (word.size() < kWordLimit) word += in_[pos_];
                ++pos_;
            }
            bool hasParam = false;
            long long param = 0;
            bool negative = false;
            // A '-' is a sign only when a digit follows it.
            if (pos_ + 1 < in_.size() && in_[pos_] == '-' && IsDigit(in_[pos_ + 1])) {
                negative = true;
                ++pos_;
            }
            while (pos_ < in_.size() && IsDigit(in_[pos_])) {
                hasParam = true;
                if (param < kParamLimit) param = param * 10 + (in_[pos_] - '0');
                ++pos_;
            }
            if (negative) param = -param;
            // One space after a control word is its delimiter, not text.
            if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
            // A control word read as fallback is dropped, and its \bin data goes with it.
            if (Skipping()) {
                // \bin data belongs to the skipped item as well
                if (word == "bin" && hasParam && param > 0) SkipBinary(param);
                return true;
            }
            Word(word, hasParam, param);
            return true;
        }
        ++pos_;
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            while (digits < 2 && pos_ < in_.size() && HexValue(in_[pos_]) >= 0) {
                value = value * 16 + HexValue(in_[pos_]);
                ++pos_;
                ++digits;
            }
            // Skipping() runs first, so a \'h with fewer than two digits still uses up an owed
            // fallback, and it emits nothing either way.
            if (Skipping() || digits < 2) return true;
            EmitByte(static_cast<unsigned char>(value));
            return true;
        }
        if (Skipping()) return true;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            Emit(std::string_view(&c, 1));
            break;
        case '~':
            EmitCodePoint(0x00A0);
            break;
        case '_':
            Emit("-");
            break;
        case '*':
            // Marks the whole current group as skipped, whatever destination word follows.
            state_.skip = true;
            break;
        case '\r':
        case '\n':
            EmitParagraph();
            break;
        case '\t':
            Emit("\t");
            break;
        default:  // \- optional hyphen, \: index sub-entry, \| formula: no text
            break;
        }
        return true;
    }

    void SkipBinary(long long count)
    {
        const auto left = static_cast<long long>(in_.size() - pos_);
        pos_ += static_cast<std::size_t>(std::min(count, left));
    }

    void Word(const std::string& word, bool hasParam, long long param)
    {
        if (word == "par" || word == "sect" || word == "page") {
            EmitParagraph();
        } else if (word == "line" || word == "row") {
            // \line and \row end a line without counting as a paragraph mark for Run's trailing
            // check.
            Emit("\n");
        } else if (word == "tab" || word == "cell") {
            Emit("\t");
        } else if (word == "u" && hasParam) {
            long long v = param;
            if (v < 0) v += 65536;
            if (v >= 0 && v <= 0x10FFFF)
                EmitCodePoint(static_cast<char32_t>(v));
            else
                EmitCodePoint(0xFFFD);
            pendingSkip_ = state_.uc;
        } else if (word == "uc" && hasParam) {
            state_.uc = static_cast<int>(std::clamp<long long>(param, 0, 1000));
        } else if (word == "bin") {
            if (hasParam && param > 0) SkipBinary(param);
        } else if (word == "ansicpg" && hasParam) {
            // The code page is not group state: it stays until the next \ansicpg.
            codePage_ = static_cast<int>(std::clamp<long long>(param, 0, 1000000));
        } else if (word == "emdash") {
            EmitCodePoint(0x2014);
        } else if (word == "endash") {
            EmitCodePoint(0x2013);
        } else if (word == "bullet") {
            EmitCodePoint(0x2022);
        } else if (word == "lquote") {
            EmitCodePoint(0x2018);
        } else if (word == "rquote") {
            EmitCodePoint(0x2019);
        } else if (word == "ldblquote") {
            EmitCodePoint(0x201C);
        } else if (word == "rdblquote") {
            EmitCodePoint(0x201D);
        } else if (word == "emspace" || word == "enspace" || word == "qmspace") {
            Emit(" ");
        } else if (std::find(kSkippedDestinations.begin(), kSkippedDestinations.end(), word) !=
                   kSkippedDestinations.end()) {
            // A listed destination word skips the rest of its group.
            state_.skip = true;
        }
    }

    // A reference to the caller's string, which must outlive the Reader.
    const std::string& in_;
    std::size_t pos_ = 0;
    std::string out_;
    std::vector<GroupState> stack_;
    GroupState state_;
    int pendingSkip_ = 0;
    int codePage_ = 0;
    char32_t highSurrogate_ = 0;
    std::size_t parEnd_ = std::string::npos;
};

}  // namespace

std::string RtfToPlainText(const std::string& rtf)
{
    return Reader(rtf).Run();
}
