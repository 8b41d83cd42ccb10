#pragma once
// IniDocument: one INI file held as its lines, for the profile functions and
// for a TIniFile series.
//
// The file's bytes are kept as they were read; each line points into them.
// An edit changes only the lines it must: a changed value rewrites its line
// (keeping the spacing before the value and anything after it), a new ident is
// a new line, a deleted ident or erased section drops its lines. Everything
// else is written back byte for byte: comments, blank lines, spacing, lines
// without "=", text before the first section, a UTF-8 byte order mark, the
// line endings and a missing final newline.
//
// The format as read:
// - A line whose first non-blank character is "[" is a section header. The
//   name runs to the first "]" (to the end of the line when there is none) and
//   is trimmed of blanks and tabs; whatever follows the "]" is ignored and kept.
// - A line whose first non-blank character is ";" or "#" is a comment.
// - Any other line with "=" is an ident line: the name is the text before the
//   first "=", the value the text after it, both trimmed of blanks and tabs. A
//   line with an empty name is kept but never listed or found.
// - Every other line (blank, or without "=") is kept and otherwise ignored, as
//   are ident lines before the first section.
// - Names match without regard to letter case, as qvbase::SameName folds them
//   for the file's encoding: Unicode case folding for UTF-8 and UTF-16 files,
//   the code page's letters for legacy 8-bit (Windows-1252) files. The first
//   of several equal names is the one found; listings give every occurrence in
//   file order. Empty names are never listed.
// - A value enclosed in a matching pair of double or single quotes reads
//   without them.
//
// Encodings: the file's encoding is detected on reading (qvbase::
// DetectEncoding). A UTF-16 file is held as UTF-8 (every byte of it kept, see
// qvbase::DecodeUtf16) and written back as UTF-16 in its own byte order with
// its byte order mark; names and values pass in and out as UTF-8, and a write
// whose text is not UTF-8 is refused for it. Other files are held as their bytes.
//
// Lookups go through hash tables: one for the sections, built when first
// needed, and one per section for its idents, built when that section is first
// searched. A document's memory comes from one pool of large blocks, so that
// loading a big file touches few fresh pages.
#include "base/textcodec.h"
#include "inifile/arena.h"
#include "inifile/fileio.h"

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

namespace qvini {

using qvbase::TextEncoding;

class IniDocument {
public:
    IniDocument();
    ~IniDocument();
    IniDocument(const IniDocument&) = delete;
    IniDocument& operator=(const IniDocument&) = delete;

    // Reads the file (see ReadWholeFile); a file that cannot be read gives an
    // empty document, and LoadReason() the errno value of why.
    void Load(const std::string& fileName);
    int LoadReason() const { return loadReason_; }
    // Takes bytes as the file's contents.
    void SetText(std::string bytes, FileState state = FileState::Loaded);
    FileState State() const { return state_; }
    // The encoding of the file as read (UTF-8 for a missing or empty one).
    TextEncoding Encoding() const { return encoding_; }

    // The profile read, with its null-argument meanings, buffer limits and
    // return values (see GetPrivateProfileStringA). buffer may be null only
    // when size is 0.
    std::uint32_t GetString(const char* section, const char* key, const char* def, char* buffer, std::uint32_t size);

    enum class Edit {
        None,     // nothing to delete or erase: the file needs no write
        Changed,  // the document changed (a write always counts as a change)
        Refused,  // the names or the value cannot be stored: see PutString
    };
    // The profile write: null key erases the section, null value deletes the
    // ident, otherwise the ident gets the value, created when missing.
    //
    // A write is refused when it could not be read back as written: an empty
    // section name or one with "]", an empty ident name, one with "=" or one
    // starting with "[", ";" or "#", and any line break in a name or the value.
    // Names are trimmed of blanks and tabs before use, for reads too.
    Edit PutString(const char* section, const char* key, const char* value);

    // Occurrences. Sections are numbered from 1 in file order (0 holds the
    // lines before the first section); lines by their place in the section.
    // Erased sections and deleted lines are skipped; names compare as for
    // lookups; empty names never match.
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // The k-th (0-based) section named name, or kNone.
    std::size_t SectionAt(std::string_view name, int k);
    // The k-th (0-based) ident line named ident in that section, or kNone.
    std::size_t IdentAt(std::size_t section, std::string_view ident, int k);
    // The value of that line as a read gives it: trimmed and unquoted.
    std::string_view ValueAt(std::size_t section, std::size_t line) const;
    // Whether a name is that line's name, compared as for lookups.
    bool IdentNamed(std::size_t section, std::size_t line, std::string_view ident) const;
    void EraseSectionAt(std::size_t section);
    void DeleteLineAt(std::size_t section, std::size_t line);
    // The line keeps its spacing and whatever follows the value.
    void SetValueAt(std::size_t section, std::size_t line, std::string_view value);
    // The first ident line named ident in the section gets the value, else a
    // new line does, after the section's last ident line.
    void PutIdentIn(std::size_t section, std::string_view ident, std::string_view value);
    // Whether text can be written into this document's file as it is: UTF-8
    // for a UTF-16 file; anything else for other files.
    bool Storable(std::string_view text) const;

    // The file's contents as they would be written now.
    std::string Text() const;
    // Writes Text() over the file (ReplaceFileContents). Fails without
    // touching anything when the file was a non-regular or unreadable one.
    // *reason, when given, gets 0 or the errno value of the failure.
    bool Save(const std::string& fileName, int* reason = nullptr) const;

private:
    enum : std::uint8_t { kOther, kIdent, kHeader, kGone };
    enum : std::uint8_t { kEolNone, kEolLf, kEolCrLf };

    // A header, an ident line, or a run of other lines (blank, comment, no
    // "="), which is kept as one range with its inner line ends: memory per
    // line is spent only on lines a lookup or edit can address.
    struct Line {
        std::uint32_t off = 0;  // text of the line (run) in text_, without its last line end
        std::uint32_t len = 0;
        std::uint32_t nameB = 0, nameE = 0;  // section or ident name, trimmed
        std::uint32_t valB = 0, valE = 0;    // ident value, trimmed
        std::uint8_t kind = kOther;
        std::uint8_t eol = kEolNone;
    };

    // Open addressing table of ids (section or line positions), keyed by the
    // case-folded hash of a name; the first name added wins.
    class NameTable {
    public:
        explicit NameTable(std::pmr::memory_resource* memory)
            : slots_(memory)
        {
        }
        void Reset(std::size_t expected);
        template <class Same> std::uint32_t Find(std::uint32_t hash, Same same) const;
        template <class Same> void Add(std::uint32_t hash, std::uint32_t id, Same same);
        static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    private:
        struct Slot {
            std::uint32_t hash;
            std::uint32_t id;
        };
        void Grow();
        std::pmr::vector<Slot> slots_;
        std::size_t used_ = 0;
    };

    struct Section {
        explicit Section(std::pmr::memory_resource* memory)
            : body(memory)
            , idents(memory)
        {
        }
        Line header;                  // unused for the lines before the first section
        std::pmr::vector<Line> body;  // the lines after the header, up to the next one
        bool erased = false;
        bool indexed = false;
        NameTable idents;  // body positions of ident lines
    };

    // Everything read or built from one text, freed as a whole.
    struct Storage {
        Storage();
        std::pmr::string text;  // the file's bytes, then the text of lines added or changed since
        Arena pool;             // lines and tables  // the file's bytes, then the text of lines added or changed since
        std::pmr::vector<Section> sections;  // [0] holds the lines before the first section
        NameTable sectionTable;
    };

    std::string_view Name(const Line& l) const { return {text_->data() + l.nameB, l.nameE - l.nameB}; }
    std::string_view Value(const Line& l) const { return {text_->data() + l.valB, l.valE - l.valB}; }

    void Transcode();
    void Parse();
    bool SameName(std::string_view a, std::string_view b) const { return qvbase::SameName(a, b, encoding_); }
    std::uint32_t HashName(std::string_view s) const { return qvbase::HashName(s, encoding_); }
    void Classify(Line& line) const;
    Line NewLine(std::string_view text);
    void SetLineText(Line& line, std::string_view text);
    Section* FindSection(std::string_view name);
    Line* FindIdent(Section& section, std::string_view name);
    void IndexSections();
    void IndexIdents(Section& section);

    void Reset();
    void PutIdent(Section& section, std::string_view ident, std::string_view value);

    std::unique_ptr<Storage> storage_;
    std::pmr::string* text_ = nullptr;               // storage_->text
    std::pmr::vector<Section>* sections_ = nullptr;  // storage_->sections
    std::uint32_t bomLen_ = 0;
    bool finalNewline_ = true;
    std::uint8_t eol_ = kEolLf;                     // line end for new lines: the file's dominant one
    bool sectionsIndexed_ = false;                  // sectionTable and the last-found cache are valid
    std::uint32_t lastSection_ = NameTable::kNone;  // the section last found, and the name it was found by
    std::string lastSectionName_;
    FileState state_ = FileState::Missing;
    int loadReason_ = 0;
    TextEncoding encoding_ = TextEncoding::Utf8;
    std::string oddByte_;  // a UTF-16 file's odd last byte
};

}  // namespace qvini
