/*
 * Keeps an INI file as sections of lines that point into one growing text buffer, answers profile
 * reads through hash tables built on first use, and applies profile writes by appending rewritten
 * line text. FindSection and FindIdent build their NameTable when needed and trust it while
 * sectionsIndexed_ or Section::indexed is set. Any edit that erases a section or deletes or
 * rewrites a line clears the flag, so the next lookup rebuilds the table. New sections and idents
 * go straight into a table that is already built. Every edited or new line gets fresh bytes at the
 * end of text_ through SetLineText, so offsets only grow and old bytes stay in text_ unused. The
 * occurrence methods work by position, for callers that address the k-th of several equal names.
 */
#include "inifile/inidocument.h"

#include "inifile/iniformat.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qvini {

namespace {

// Upper bound for the size of text_. It stays below 2^32 so every offset and length in Line fits
// in 32 bits, and PutString refuses writes that would pass it.
constexpr std::size_t kMaxText = 0xFFFFFFF0u;

bool HasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// Mirrors how Classify reads a header back: a "]" would end the name early and a line break would
// split the line.
bool ValidSectionName(std::string_view s)
{
    return !s.empty() && s.find_first_of("\r\n]") == std::string_view::npos;
}

// An ident name must read back as an ident: "=" would end it early, and a leading "[", ";" or "#"
// would make Classify see a header or a comment.
bool ValidIdentName(std::string_view s)
{
    return !s.empty() && s.find_first_of("\r\n=") == std::string_view::npos && s.front() != '[' && s.front() != ';' &&
           s.front() != '#';
}

// Fills a caller's buffer with a list of names the way the profile read does:
// each name and a zero byte, then one more zero byte. When the list does not
// fit, the last name that fits is cut, two zero bytes end the buffer and the
// count is size - 2.
class ListWriter {
public:
    ListWriter(char* buffer, std::uint32_t size)
        : buf_(buffer)
        , size_(size)
    {
    }

    // True once the names added so far need more bytes than the buffer holds. GetString stops
    // adding then, since Finish gives the same result for any further names.
    bool Full() const { return need_ > size_; }

    void Add(std::string_view name)
    {
        // need_ counts the bytes of the whole uncut list, each name plus its zero byte, so Finish
        // can tell whether the list fitted.
        need_ += name.size() + 1;
        const std::size_t room = size_ - 1;  // the last byte is always a terminator
        if (pos_ >= room) return;
        const std::size_t n = std::min<std::size_t>(name.size(), room - pos_);
        std::memcpy(buf_ + pos_, name.data(), n);
        pos_ += n;
        // A name that filled the buffer up to room was cut and gets no terminator here; Finish
        // writes the closing zeros.
        if (pos_ < room) buf_[pos_++] = '\0';
    }

    // With size 10 and the names "abc" and "defgh", need_ reaches 11. The buffer holds
    // "abc\0defgh", and Finish overwrites bytes 8 and 9 with zeros, leaving "abc\0defg\0\0" and
    // returning 8.
    std::uint32_t Finish()
    {
        if (need_ <= size_) {
            buf_[pos_] = '\0';
            // An empty list still ends with two zero bytes when there is room for both.
            if (pos_ == 0 && size_ >= 2) buf_[1] = '\0';
            return static_cast<std::uint32_t>(pos_);
        }
        // A one-byte buffer can hold only one zero byte.
        if (size_ < 2) {
            buf_[0] = '\0';
            return 0;
        }
        buf_[size_ - 2] = '\0';
        buf_[size_ - 1] = '\0';
        return size_ - 2;
    }

private:
    char* buf_;
    std::uint32_t size_;
    std::uint64_t need_ = 1;  // the final zero byte
    std::size_t pos_ = 0;
};

}  // namespace

// ---------------------------------------------------------------- storage

IniDocument::Storage::Storage()
    : text(BigBlocks())
    , sections(&pool)
    , sectionTable(&pool)
{
}

IniDocument::IniDocument()
{
    // Reset builds fresh Storage and Parse turns the empty text into section 0 with no lines, so
    // lookups and writes work before any Load.
    Reset();
    Parse();  // an empty document until loaded
}

IniDocument::~IniDocument() = default;

void IniDocument::Reset()
{
    storage_.reset();  // the old pool goes before the new one is made
    storage_ = std::make_unique<Storage>();
    // text_ and sections_ are cached pointers into storage_, so they must be refreshed whenever a
    // new Storage is made.
    text_ = &storage_->text;
    sections_ = &storage_->sections;
}

// ---------------------------------------------------------------- NameTable

void IniDocument::NameTable::Reset(std::size_t expected)
{
    // The table size is a power of two, at least 16 and at least twice expected, so hash & mask
    // picks a slot and the table starts at most half full; expected 20 gives 64.
    std::size_t cap = 16;
    while (cap < expected * 2) cap <<= 1;
    slots_.assign(cap, Slot{0, kNone});
    used_ = 0;
}

void IniDocument::NameTable::Grow()
{
    // The new vector uses the same pool allocator; old keeps the previous slots for reinsertion.
    std::pmr::vector<Slot> old(slots_.get_allocator());
    old.swap(slots_);
    slots_.assign(old.size() * 2, Slot{0, kNone});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.id == kNone) continue;
        // Entries are reinserted by linear probing from their stored hash. No name comparison is
        // needed, because the names were already unique.
        std::size_t i = s.hash & mask;
        while (slots_[i].id != kNone) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

template <class Same> std::uint32_t IniDocument::NameTable::Find(std::uint32_t hash, Same same) const
{
    if (slots_.empty()) return kNone;
    const std::size_t mask = slots_.size() - 1;
    // Probing stops at the first empty slot. Add keeps the table at most half full, so an empty
    // slot always exists and the loop ends. The stored hash is compared first, so same() runs only
    // on likely matches.
    for (std::size_t i = hash & mask; slots_[i].id != kNone; i = (i + 1) & mask)
        if (slots_[i].hash == hash && same(slots_[i].id)) return slots_[i].id;
    return kNone;
}

template <class Same> void IniDocument::NameTable::Add(std::uint32_t hash, std::uint32_t id, Same same)
{
    if (slots_.empty()) Reset(8);
    // Growing before the insert keeps used_ at or below half the slots.
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    for (; slots_[i].id != kNone; i = (i + 1) & mask)
        if (slots_[i].hash == hash && same(slots_[i].id)) return;  // the first one stays
    slots_[i] = Slot{hash, id};
    ++used_;
}

// ---------------------------------------------------------------- lookups

void IniDocument::IndexSections()
{
    // Clearing the last-found cache here drops any section that was erased since the table was
    // last built.
    lastSection_ = NameTable::kNone;
    storage_->sectionTable.Reset(sections_->size());
    // Section 0 has no header name and is never indexed, so ident lines before the first header
    // are never found.
    for (std::uint32_t i = 1; i < sections_->size(); ++i) {
        const Section& s = (*sections_)[i];
        if (s.erased) continue;
        const std::string_view name = Name(s.header);
        if (name.empty()) continue;
        storage_->sectionTable.Add(HashName(name), i,
                                   [&](std::uint32_t id) { return SameName(Name((*sections_)[id].header), name); });
    }
    sectionsIndexed_ = true;
}

void IniDocument::IndexIdents(Section& section)
{
    section.idents.Reset(section.body.size());
    for (std::uint32_t i = 0; i < section.body.size(); ++i) {
        const Line& l = section.body[i];
        // Deleted lines (kGone), headers, runs of other lines and ident lines with empty names are
        // left out, matching what GetString lists.
        if (l.kind != kIdent || l.nameE == l.nameB) continue;
        const std::string_view name = Name(l);
        section.idents.Add(HashName(name), i, [&](std::uint32_t id) { return SameName(Name(section.body[id]), name); });
    }
    section.indexed = true;
}

IniDocument::Section* IniDocument::FindSection(std::string_view name)
{
    if (name.empty()) return nullptr;
    if (!sectionsIndexed_) IndexSections();
    // Reads tend to come in runs on one section.
    if (lastSection_ != NameTable::kNone && SameName(name, lastSectionName_)) return &(*sections_)[lastSection_];
    // The cache is checked only after indexing, because IndexSections clears it whenever the table
    // is rebuilt after an erase.
    const std::uint32_t id = storage_->sectionTable.Find(
        HashName(name), [&](std::uint32_t i) { return SameName(Name((*sections_)[i].header), name); });
    if (id == NameTable::kNone) return nullptr;
    lastSection_ = id;
    // The name is copied because the caller's view need not outlive the call.
    lastSectionName_.assign(name);
    return &(*sections_)[id];
}

IniDocument::Line* IniDocument::FindIdent(Section& section, std::string_view name)
{
    if (name.empty()) return nullptr;
    if (!section.indexed) IndexIdents(section);
    const std::uint32_t id =
        section.idents.Find(HashName(name), [&](std::uint32_t i) { return SameName(Name(section.body[i]), name); });
    return id == NameTable::kNone ? nullptr : &section.body[id];
}

// ---------------------------------------------------------------- profile read

std::uint32_t IniDocument::GetString(const char* section, const char* key, const char* def, char* buffer,
                                     std::uint32_t size)
{
    if (buffer == nullptr || size == 0) return 0;

    // A null section lists the section names, and a null key lists that section's ident names.
    // Duplicates appear each time in file order, and an unknown section gives an empty list.
    if (section == nullptr || key == nullptr) {
        ListWriter out(buffer, size);
        if (section == nullptr) {
            // Section 0 is skipped because it has no header; erased sections and headers with
            // empty names are not listed.
            for (std::size_t i = 1; i < sections_->size() && !out.Full(); ++i) {
                const Section& s = (*sections_)[i];
                if (!s.erased && s.header.nameE != s.header.nameB) out.Add(Name(s.header));
            }
        } else if (const Section* s = FindSection(Trim(section))) {
            for (const Line& l : s->body) {
                if (out.Full()) break;
                if (l.kind == kIdent && l.nameE != l.nameB) out.Add(Name(l));
            }
        }
        return out.Finish();
    }

    std::string_view value;
    const Line* line = nullptr;
    if (Section* s = FindSection(Trim(section))) line = FindIdent(*s, Trim(key));
    if (line != nullptr) {
        // A found value comes back trimmed and without a pair of matching quotes. The default
        // loses only trailing blanks, not leading ones.
        value = Unquote(Value(*line));
    } else {
        value = def != nullptr ? std::string_view(def) : std::string_view();
        while (!value.empty() && IsBlank(value.back())) value.remove_suffix(1);
    }
    // A value longer than size - 1 is cut and the count is size - 1: "hello" into a 4-byte buffer
    // gives "hel" and 3.
    const std::size_t n = std::min<std::size_t>(value.size(), size - 1);
    if (n > 0) std::memcpy(buffer, value.data(), n);  // a null default has no data to copy
    buffer[n] = '\0';
    return static_cast<std::uint32_t>(n);
}

// ---------------------------------------------------------------- profile write

void IniDocument::SetLineText(Line& line, std::string_view text)
{
    // The new text is appended rather than written in place, so the line's old bytes remain in
    // text_ unused. Classify then recomputes the kind and the name and value ranges from the new
    // bytes.
    line.off = static_cast<std::uint32_t>(text_->size());
    line.len = static_cast<std::uint32_t>(text.size());
    text_->append(text);
    Classify(line);
}

IniDocument::Line IniDocument::NewLine(std::string_view text)
{
    Line line;
    // New lines use the file's dominant line end.
    line.eol = eol_;
    SetLineText(line, text);
    return line;
}

IniDocument::Edit IniDocument::PutString(const char* section, const char* key, const char* value)
{
    // A null section is a no-op only when the key and value are null too; any other combination is
    // refused.
    if (section == nullptr) return key == nullptr && value == nullptr ? Edit::None : Edit::Refused;
    const std::string_view sec = Trim(section);

    if (key == nullptr) {  // erase the section
        Section* s = FindSection(sec);
        if (s == nullptr) return Edit::None;
        // Only the first section with that name is erased; once the table is rebuilt, a later
        // duplicate becomes the one found.
        s->erased = true;
        // Clearing the flag makes the next FindSection rebuild the table, which drops both the
        // erased section and the last-found cache.
        sectionsIndexed_ = false;
        return Edit::Changed;
    }
    const std::string_view ident = Trim(key);

    if (value == nullptr) {  // delete the ident
        Section* s = FindSection(sec);
        Line* l = s != nullptr ? FindIdent(*s, ident) : nullptr;
        if (l == nullptr) return Edit::None;
        l->kind = kGone;
        // The line stays in the body so other positions hold. Rebuilding the ident table drops it
        // and lets a later duplicate be found.
        s->indexed = false;
        return Edit::Changed;
    }

    const std::string_view val(value);
    // Names and value are checked against what Classify would read back before anything is
    // appended.
    if (!ValidSectionName(sec) || !ValidIdentName(ident) || HasLineBreak(val)) return Edit::Refused;
    if (!Storable(sec) || !Storable(ident) || !Storable(val)) return Edit::Refused;
    // Lines are addressed by 32-bit offsets into the text.
    if (text_->size() + sec.size() + ident.size() + val.size() + 16 > kMaxText) return Edit::Refused;

    // text is a separate buffer because SetLineText appends to text_, which may reallocate; a view
    // into text_ taken before the append could dangle.
    std::string text;
    Section* s = FindSection(sec);
    if (s == nullptr) {  // a new section at the end of the file
        Section fresh(&storage_->pool);
        text.append("[").append(sec).append("]");
        fresh.header = NewLine(text);
        text.assign(ident).append("=").append(val);
        fresh.body.push_back(NewLine(text));
        sections_->push_back(std::move(fresh));
        const auto id = static_cast<std::uint32_t>(sections_->size() - 1);
        // A table that is already built gets the new id directly; otherwise the next IndexSections
        // picks it up.
        if (sectionsIndexed_)
            storage_->sectionTable.Add(HashName(sec), id,
                                       [&](std::uint32_t i) { return SameName(Name((*sections_)[i].header), sec); });
        return Edit::Changed;
    }

    PutIdent(*s, ident, val);
    return Edit::Changed;
}

void IniDocument::PutIdent(Section& s, std::string_view ident, std::string_view val)
{
    std::string text;
    if (Line* l = FindIdent(s, ident)) {  // a new value: keep the line's spacing and tail
        // For "key = old  " the kept head is "key = " (up to valB) and the tail is "  " (from
        // valE), so the value "new" gives "key = new  ".
        text.assign(*text_, l->off, l->valB - l->off);
        text.append(val);
        text.append(*text_, l->valE, l->off + l->len - l->valE);
        SetLineText(*l, text);
        return;
    }

    // A new ident after the section's last ident line (before trailing blank
    // lines and comments, which tend to belong to what follows).
    std::size_t at = s.body.size();
    while (at > 0 && s.body[at - 1].kind != kIdent) --at;
    // When the section has no ident line, at ends at 0 and the new line goes right after the
    // header.
    text.assign(ident).append("=").append(val);
    s.body.insert(s.body.begin() + static_cast<std::ptrdiff_t>(at), NewLine(text));
    // Indexed lines all stand before the new one, so their positions hold.
    if (s.indexed)
        s.idents.Add(HashName(ident), static_cast<std::uint32_t>(at),
                     [&](std::uint32_t i) { return SameName(Name(s.body[i]), ident); });
}

// ---------------------------------------------------------------- occurrences

std::size_t IniDocument::SectionAt(std::string_view name, int k)
{
    // Each match counts k down, so k = 1 returns the second non-erased section with that name.
    if (name.empty() || k < 0) return kNone;
    for (std::size_t i = 1; i < sections_->size(); ++i) {
        const Section& s = (*sections_)[i];
        if (!s.erased && SameName(Name(s.header), name) && k-- == 0) return i;
    }
    return kNone;
}

std::size_t IniDocument::IdentAt(std::size_t section, std::string_view ident, int k)
{
    // Deleted lines are kGone rather than kIdent, so they are skipped here.
    if (ident.empty() || k < 0 || section >= sections_->size()) return kNone;
    const Section& s = (*sections_)[section];
    for (std::size_t i = 0; i < s.body.size(); ++i) {
        const Line& l = s.body[i];
        if (l.kind == kIdent && l.nameE != l.nameB && SameName(Name(l), ident) && k-- == 0) return i;
    }
    return kNone;
}

std::string_view IniDocument::ValueAt(std::size_t section, std::size_t line) const
{
    // There are no bounds checks: section and line must come from SectionAt and IdentAt on the
    // document as it is now.
    return Unquote(Value((*sections_)[section].body[line]));
}

bool IniDocument::IdentNamed(std::size_t section, std::size_t line, std::string_view ident) const
{
    return SameName(Name((*sections_)[section].body[line]), ident);
}

void IniDocument::EraseSectionAt(std::size_t section)
{
    (*sections_)[section].erased = true;
    sectionsIndexed_ = false;
}

void IniDocument::DeleteLineAt(std::size_t section, std::size_t line)
{
    Section& s = (*sections_)[section];
    s.body[line].kind = kGone;
    s.indexed = false;
}

void IniDocument::SetValueAt(std::size_t section, std::size_t line, std::string_view value)
{
    Line& l = (*sections_)[section].body[line];
    // The head and tail are copied out of text_ before SetLineText appends to it, as in PutIdent.
    std::string text(*text_, l.off, l.valB - l.off);
    text.append(value);
    text.append(*text_, l.valE, l.off + l.len - l.valE);
    SetLineText(l, text);
    (*sections_)[section].indexed = false;
}

void IniDocument::PutIdentIn(std::size_t section, std::string_view ident, std::string_view value)
{
    PutIdent((*sections_)[section], ident, value);
}

bool IniDocument::Storable(std::string_view text) const
{
    // A UTF-16 file is held as UTF-8 and encoded back on write, so its text must be generalized
    // UTF-8; other encodings store bytes as given.
    return !qvbase::IsUtf16(encoding_) || qvbase::IsValidGeneralizedUtf8(text);
}

}  // namespace qvini
