// IniDocument: reading a file's text into lines, and writing the lines out.
#include "inifile/inidocument.h"

#include "inifile/iniformat.h"

#include <cstring>

namespace qvini {

// ---------------------------------------------------------------- loading and parsing

void IniDocument::Load(const std::string& fileName)
{
    // Reset drops the previous document first. ReadWholeFile fills text_ and reports the file
    // state, and Parse runs in every case so the document is usable.
    Reset();
    state_ = ReadWholeFile(fileName, *text_, &loadReason_);
    Parse();
}

void IniDocument::SetText(std::string bytes, FileState state)
{
    Reset();
    text_->assign(bytes);
    state_ = state;
    // Bytes set directly have no read error to report.
    loadReason_ = 0;
    Parse();
}

void IniDocument::Transcode()
{
    encoding_ = qvbase::DetectEncoding(*text_);
    oddByte_.clear();
    // Only UTF-16 text is converted; other encodings keep their bytes as read.
    if (!qvbase::IsUtf16(encoding_)) return;
    std::string utf8;
    // The first two bytes are skipped here and Text() writes Bom(encoding_) in their place. An odd
    // trailing byte goes to oddByte_ so Text() can append it unchanged.
    qvbase::DecodeUtf16(std::string_view(*text_).substr(2), encoding_ == TextEncoding::Utf16BE, utf8, &oddByte_);
    text_->assign(utf8);
}

void IniDocument::Classify(Line& line) const
{
    const char* const base = text_->data();
    const char* p = base + line.off;
    const char* const end = p + line.len;
    while (p < end && IsBlank(*p)) ++p;
    // Every field is reset so that a line classified again after SetLineText keeps no stale
    // ranges. Blank and comment lines stay kOther with empty ranges.
    line.kind = kOther;
    line.nameB = line.nameE = line.valB = line.valE = 0;
    if (p == end || *p == ';' || *p == '#') return;

    const auto at = [base](const char* q) { return static_cast<std::uint32_t>(q - base); };
    if (*p == '[') {
        const char* b = p + 1;
        // Without a "]" the name runs to the end of the line. "[]" or "[  ]" gives a header with
        // an empty name, which starts a section that is never found or listed.
        const char* e = static_cast<const char*>(std::memchr(b, ']', static_cast<std::size_t>(end - b)));
        if (e == nullptr) e = end;
        while (b < e && IsBlank(*b)) ++b;
        while (e > b && IsBlank(e[-1])) --e;
        line.kind = kHeader;
        line.nameB = at(b);
        line.nameE = at(e);
        return;
    }
    // Only the first "=" splits the line: "  key = v=1 " gives the name "key" and the value "v=1".
    const char* eq = static_cast<const char*>(std::memchr(p, '=', static_cast<std::size_t>(end - p)));
    if (eq == nullptr) return;
    const char* ne = eq;
    while (ne > p && IsBlank(ne[-1])) --ne;
    const char* vb = eq + 1;
    while (vb < end && IsBlank(*vb)) ++vb;
    const char* ve = end;
    while (ve > vb && IsBlank(ve[-1])) --ve;
    line.kind = kIdent;
    line.nameB = at(p);
    line.nameE = at(ne);
    line.valB = at(vb);
    line.valE = at(ve);
}

void IniDocument::Parse()
{
    Transcode();
    // Lines take about 0.7 bytes a byte of text, ident tables up to 0.4.
    storage_->pool.Reserve(text_->size() + text_->size() / 8 + 16 * 1024);
    sections_->clear();
    // A fresh section 0 holds the lines before the first header.
    sections_->emplace_back(&storage_->pool);
    sectionsIndexed_ = false;

    const char* const data = text_->data();
    const std::size_t n = text_->size();
    std::size_t pos = 0;
    bomLen_ = 0;
    // A UTF-8 byte order mark is kept out of every line, and Text() writes it back as it was.
    if (n >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) pos = bomLen_ = 3;

    std::size_t lf = 0, crlf = 0;
    Section* current = &sections_->front();
    while (pos < n) {
        Line line;
        line.off = static_cast<std::uint32_t>(pos);
        const char* nl = static_cast<const char*>(std::memchr(data + pos, '\n', n - pos));
        if (nl != nullptr) {
            std::size_t end = static_cast<std::size_t>(nl - data);
            // A "\r" counts as part of a line end only just before "\n"; a lone "\r" stays inside
            // the line.
            if (end > pos && data[end - 1] == '\r') {
                line.eol = kEolCrLf;
                --end;
                ++crlf;
            } else {
                line.eol = kEolLf;
                ++lf;
            }
            line.len = static_cast<std::uint32_t>(end - pos);
            pos = static_cast<std::size_t>(nl - data) + 1;
        } else {
            // The last line without a newline keeps kEolNone; finalNewline_ below records the same
            // fact for Text().
            line.len = static_cast<std::uint32_t>(n - pos);
            pos = n;
        }
        Classify(line);
        // Lines that are neither headers nor named idents are only ever
        // written back: a run of them is kept as one byte range.
        if (line.kind == kOther && !current->body.empty()) {
            Line& run = current->body.back();
            // For "; a\r\n" at offset 0 followed by "\r\n" at offset 5, runEnd is 0 + 3 + 2 = 5,
            // so the run grows to length 5 and takes the second line's end.
            const std::uint32_t runEnd = run.off + run.len + (run.eol == kEolCrLf ? 2 : run.eol == kEolLf ? 1 : 0);
            if (run.kind == kOther && runEnd == line.off) {
                run.len = line.off + line.len - run.off;
                run.eol = line.eol;
                continue;
            }
        }
        if (line.kind == kHeader) {
            // The previous section's line count is used as this section's reserve.
            const std::size_t expect = current->body.size();
            sections_->emplace_back(&storage_->pool);
            current = &sections_->back();
            current->header = line;
            current->body.reserve(expect);  // sections tend to be alike
        } else {
            current->body.push_back(line);
        }
    }
    // Testing n == bomLen_ first covers an empty text, so back() is read only when a byte exists;
    // an empty file counts as ending with a newline.
    finalNewline_ = n == bomLen_ || text_->back() == '\n';
    // A tie goes to LF, and so does a file with no line ends.
    eol_ = crlf > lf ? kEolCrLf : kEolLf;
}

// ---------------------------------------------------------------- writing out

std::string IniDocument::Text() const
{
    std::string out;
    out.reserve(text_->size() + 64);
    // The byte order mark belongs to no line and goes first.
    out.append(*text_, 0, bomLen_);
    std::size_t lastEol = 0;
    const auto emit = [&](const Line& l) {
        out.append(*text_, l.off, l.len);
        // A line without its own end (the last line as read) gets eol_, so a line added after it
        // still starts on a new line.
        const std::uint8_t eol = l.eol != kEolNone ? l.eol : eol_;
        if (eol == kEolCrLf) {
            out.append("\r\n");
            lastEol = 2;
        } else {
            out.push_back('\n');
            lastEol = 1;
        }
    };
    for (std::size_t i = 0; i < sections_->size(); ++i) {
        const Section& s = (*sections_)[i];
        if (s.erased) continue;
        if (i > 0) emit(s.header);
        for (const Line& l : s.body)
            if (l.kind != kGone) emit(l);
    }
    // A file that ended without a line end still does.
    if (!finalNewline_) out.resize(out.size() - lastEol);
    if (!qvbase::IsUtf16(encoding_)) return out;
    std::string wide(qvbase::Bom(encoding_));
    // UTF-16 output is the byte order mark, then the re-encoded text, then any odd byte kept from
    // reading.
    qvbase::EncodeUtf16(out, encoding_ == TextEncoding::Utf16BE, wide);
    wide.append(oddByte_);
    return wide;
}

bool IniDocument::Save(const std::string& fileName, int* reason) const
{
    // A file that was not a regular file, or could not be read, is never overwritten; EIO is
    // reported when no errno was recorded.
    if (state_ == FileState::NotRegular || state_ == FileState::Unreadable) {
        if (reason != nullptr) *reason = loadReason_ != 0 ? loadReason_ : EIO;
        return false;
    }
    return ReplaceFileContents(fileName, Text(), reason);
}

}  // namespace qvini
