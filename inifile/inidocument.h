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
// - Names match without regard to ASCII letter case; bytes from 0x80 up
//   compare exactly. The first of several equal names is the one found;
//   listings give every occurrence in file order. Empty names are never listed.
// - A value enclosed in a matching pair of double or single quotes reads
//   without them.
//
// Lookups go through hash tables: one for the sections, built when first
// needed, and one per section for its idents, built when that section is first
// searched. A document's memory comes from one pool of large blocks, so that
// loading a big file touches few fresh pages.
#include "inifile/arena.h"
#include "inifile/fileio.h"

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

namespace qvini {

class IniDocument {
public:
    IniDocument();
    ~IniDocument();
    IniDocument(const IniDocument&) = delete;
    IniDocument& operator=(const IniDocument&) = delete;

    // Reads the file (see ReadWholeFile); a file that cannot be read gives an
    // empty document.
    void Load(const std::string& fileName);
    // Takes bytes as the file's contents.
    void SetText(std::string bytes, FileState state = FileState::Loaded);
    FileState State() const { return state_; }

    // The profile read, with its null-argument meanings, buffer limits and
    // return values (see GetPrivateProfileStringA). buffer may be null only
    // when size is 0.
    std::uint32_t GetString(const char* section, const char* key, const char* def, char* buffer,
                            std::uint32_t size);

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

    // The file's contents as they would be written now.
    std::string Text() const;
    // Writes Text() over the file (ReplaceFileContents). Fails without
    // touching anything when the file was a non-regular or unreadable one.
    bool Save(const std::string& fileName) const;

private:
    enum : std::uint8_t { kOther, kIdent, kHeader, kGone };
    enum : std::uint8_t { kEolNone, kEolLf, kEolCrLf };

    struct Line {
        std::uint32_t off = 0;  // text of the line in text_, without its line end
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
        explicit NameTable(std::pmr::memory_resource* memory) : slots_(memory) {}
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
        explicit Section(std::pmr::memory_resource* memory) : body(memory), idents(memory) {}
        Line header;                  // unused for the lines before the first section
        std::pmr::vector<Line> body;  // the lines after the header, up to the next one
        bool erased = false;
        bool indexed = false;
        NameTable idents;             // body positions of ident lines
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

    void Parse();
    void Classify(Line& line) const;
    Line NewLine(std::string_view text);
    void SetLineText(Line& line, std::string_view text);
    Section* FindSection(std::string_view name);
    Line* FindIdent(Section& section, std::string_view name);
    void IndexSections();
    void IndexIdents(Section& section);

    void Reset();

    std::unique_ptr<Storage> storage_;
    std::pmr::string* text_ = nullptr;               // storage_->text
    std::pmr::vector<Section>* sections_ = nullptr;  // storage_->sections
    std::uint32_t bomLen_ = 0;
    bool finalNewline_ = true;
    std::uint8_t eol_ = kEolLf;  // line end for new lines: the file's dominant one
    bool sectionsIndexed_ = false;  // sectionTable and the last-found cache are valid
    std::uint32_t lastSection_ = NameTable::kNone;  // the section last found, and the name it was found by
    std::string lastSectionName_;
    FileState state_ = FileState::Missing;
};

} // namespace qvini
