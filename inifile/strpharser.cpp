#include "inifile/strpharser.h"

void TStrPharser::SetSepChar(const std::string& sep)
{
    if (sep != sepChar_) sepChar_ = sep;
}

void TStrPharser::SetIncludeSepChar(bool include)
{
    if (include != includeSepChar_) includeSepChar_ = include;
}

void TStrPharser::SetSourceString(const std::string& text)
{
    sourceString_ = text;
    fieldList_.clear();
    const std::string& s = sourceString_;
    const std::size_t n = s.size();
    if (n == 0) {
        error_ = true;
        return;
    }

    const std::string& sep = sepChar_;
    const std::string quoteSep = '"' + sep;
    std::size_t p = 0;  // 0-based position of the field's first character
    while (p < n) {
        // The end mark: the double quote for a quoted field, else the
        // separator's first character (none when the separator is empty).
        const bool quoted = s[p] == '"';
        if (quoted) ++p;
        const bool hasMark = quoted || !sep.empty();
        const char mark = quoted ? '"' : (sep.empty() ? '\0' : sep[0]);
        // The separator test applies only when the end mark, as a one-character
        // text, is the separator itself.
        const bool separatorTest = hasMark && sep.size() == 1 && sep[0] == mark;

        const std::size_t restLen = p < n ? n - p : 0;
        std::size_t len = restLen;
        for (std::size_t i = 0; i < restLen; ++i) {
            const char c = s[p + i];
            const bool last = i + 1 == restLen;
            bool closes = false;
            if (quoted) {
                // The one or two characters from here, against quote + separator.
                closes = (c == '"' && last) || s.compare(p + i, 2, quoteSep) == 0;
            }
            if (closes || (separatorTest && c == sep[0])) {
                len = i;
                break;
            }
        }

        if (len > 0) fieldList_.push_back(s.substr(p, len));
        p += len + 1;
        // After a quoted field, step over a separator that follows the quote.
        if (quoted && p < n && sep.size() == 1 && s[p] == sep[0]) ++p;
    }
    error_ = false;
}
