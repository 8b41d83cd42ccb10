/*
 * Turns an INI file's bytes into an ordered stream of section and ident reports for the view.
 * ReadIniView reads the whole file, and ScanIniView takes bytes already in memory. Both detect the
 * encoding, skip the byte order mark and transcode UTF-16 to UTF-8, then hand the text to Scan,
 * the one place that applies the line rules. A failed read reports nothing and becomes a message
 * from ReadError.
 */
#include "inifile/iniview.h"

#include "inifile/arena.h"
#include "inifile/iniformat.h"

#include <cstring>
#include <system_error>

namespace qvini {

namespace {

// Scans UTF-8 or 8-bit text without a byte order mark; see IniDocument for
// the format.
void Scan(std::string_view text, const IniSectionSink& onSection, const IniIdentSink& onIdent)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    bool inSection = false;  // reporting the lines of a named section
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const char* lineEnd = nl != nullptr ? nl : end;
        const char* const next = nl != nullptr ? nl + 1 : end;
        // Only a CR right before an LF is dropped; a CR at the very end of a file with no final LF
        // stays in the last line.
        if (nl != nullptr && lineEnd > p && lineEnd[-1] == '\r') --lineEnd;
        while (p < lineEnd && IsBlank(*p)) ++p;
        // Blank and comment lines leave inSection as it was, so a comment does not end a section.
        if (p == lineEnd || *p == ';' || *p == '#') {
            p = next;
            continue;
        }
        if (*p == '[') {
            const char* b = p + 1;
            // The name ends at the first "]", or at the line's end when there is none, so "[Main"
            // names Main; text after "]" is ignored.
            const char* e = static_cast<const char*>(std::memchr(b, ']', static_cast<std::size_t>(lineEnd - b)));
            if (e == nullptr) e = lineEnd;
            while (b < e && IsBlank(*b)) ++b;
            while (e > b && IsBlank(e[-1])) --e;
            // An empty name turns reporting off until the next named header, so the lines under
            // "[]" are dropped with it.
            inSection = e != b;
            if (inSection) onSection(std::string_view(b, static_cast<std::size_t>(e - b)));
            p = next;
            continue;
        }
        if (inSection) {
            // The name is what lies before the first "=", with blanks removed at its end (leading
            // blanks were skipped above); a line with no "=" or an empty name is not reported.
            // Example: "a = 'x' " reports a and x.
            const char* eq = static_cast<const char*>(std::memchr(p, '=', static_cast<std::size_t>(lineEnd - p)));
            if (eq != nullptr) {
                const char* ne = eq;
                while (ne > p && IsBlank(ne[-1])) --ne;
                if (ne != p) {
                    const std::string_view value(eq + 1, static_cast<std::size_t>(lineEnd - eq - 1));
                    onIdent(std::string_view(p, static_cast<std::size_t>(ne - p)), Unquote(Trim(value)));
                }
            }
        }
        p = next;
    }
}

std::string ReadError(const std::string& fileName, FileState state, int reason)
{
    std::string why;
    // EISDIR keeps its system message, while other non-regular files get the fixed text; a zero
    // reason is reported as EIO.
    if (state == FileState::NotRegular && reason != EISDIR)
        why = "not a regular file";
    else
        why = std::error_code(reason != 0 ? reason : EIO, std::generic_category()).message();
    return "Cannot read " + fileName + ": " + why;
}

}  // namespace

TextEncoding ScanIniView(std::string_view bytes, const IniSectionSink& onSection, const IniIdentSink& onIdent)
{
    const TextEncoding encoding = qvbase::DetectEncoding(bytes);
    const std::string_view body = bytes.substr(qvbase::BomLength(encoding));
    if (qvbase::IsUtf16(encoding)) {
        std::string utf8;
        qvbase::DecodeUtf16(body, encoding == TextEncoding::Utf16BE, utf8);
        Scan(utf8, onSection, onIdent);
    } else {
        Scan(body, onSection, onIdent);
    }
    return encoding;
}

FileState ReadIniView(const std::string& fileName, TextEncoding& encoding, const IniSectionSink& onSection,
                      const IniIdentSink& onIdent, std::string* error)
{
    encoding = TextEncoding::Utf8;
    if (error != nullptr) error->clear();
    // Big blocks: a big file's buffer comes faulted in at once.
    std::pmr::string bytes(BigBlocks());
    int reason = 0;
    const FileState state = ReadWholeFile(fileName, bytes, &reason);
    if (state != FileState::Loaded) {
        if (error != nullptr) *error = ReadError(fileName, state, reason);
        return state;
    }
    const TextEncoding detected = qvbase::DetectEncoding(bytes);
    // encoding is stored before any report; on a failed read it keeps the UTF-8 set at the top.
    encoding = detected;
    if (qvbase::IsUtf16(detected)) {
        const std::string_view units = std::string_view(bytes).substr(2);
        const bool bigEndian = detected == TextEncoding::Utf16BE;
        std::string utf8;
        // The UTF-8 buffer gets its full decoded length before decoding, so DecodeUtf16 does not
        // need to regrow it.
        utf8.reserve(qvbase::DecodedUtf16Size(units, bigEndian));
        PrepareBigBuffer(utf8.data(), utf8.capacity());
        qvbase::DecodeUtf16(units, bigEndian, utf8);
        bytes.clear();  // the raw bytes go before the scan
        bytes.shrink_to_fit();
        Scan(utf8, onSection, onIdent);
    } else {
        Scan(std::string_view(bytes).substr(qvbase::BomLength(detected)), onSection, onIdent);
    }
    return state;
}

}  // namespace qvini
