/*
 * Carries out single edits on an INI file on disk, each as a locked read, change and write through
 * IniDocument. Arguments are checked before the file is touched. CheckSection and CheckIdent trim
 * names and apply the same rules as IniDocument::PutString, and zero bytes are refused too. Inside
 * EditFile, sections and lines are found again by name and occurrence, and a line must still hold
 * the value the caller saw, so an edit against changed contents is refused. Every refusal throws
 * EAppError, and because Save runs only after the change returns, a refusal leaves the file as it
 * was.
 */
#include "inifile/iniedit.h"

#include "base/errors.h"
#include "inifile/inidocument.h"
#include "inifile/iniformat.h"

#include <system_error>

namespace qvini {

namespace {

constexpr std::string_view kUnchanged = " Nothing was changed.";

bool HasBreakOrZero(std::string_view s)
{
    // The explicit length of 3 keeps the zero byte in the set; a plain literal would end at it.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos;
}

[[noreturn]] void Refuse(const std::string& message)
{
    throw EAppError(message);
}

std::string Reason(int error)
{
    // Turns an errno value into its system message text.
    return std::error_code(error, std::generic_category()).message();
}

std::string CheckSection(std::string_view section)
{
    const std::string_view name = Trim(section);
    // Messages quote the name as given, before trimming.
    if (name.empty()) Refuse("The section name is empty." + std::string(kUnchanged));
    if (HasBreakOrZero(name) || name.find(']') != name.npos)
        Refuse("Invalid section name - " + std::string(section) +
               ": a section name cannot hold \"]\", a line break or a zero byte.");
    // The trimmed name is returned for use in the edit.
    return std::string(name);
}

std::string CheckIdent(std::string_view ident)
{
    const std::string_view name = Trim(ident);
    if (name.empty()) Refuse("The ident name is empty." + std::string(kUnchanged));
    if (HasBreakOrZero(name) || name.find('=') != name.npos || name.front() == '[' || name.front() == ';' ||
        name.front() == '#')
        Refuse("Invalid ident name - " + std::string(ident) +
               ": an ident cannot hold \"=\", a line break or a zero byte, nor start with \"[\", \";\" or \"#\".");
    return std::string(name);
}

void CheckValue(std::string_view value)
{
    if (HasBreakOrZero(value)) Refuse("Invalid value: a value cannot hold a line break or a zero byte.");
}

// The file, read for an edit that needs it to exist.
void Load(IniDocument& doc, const std::string& file, bool mayBeMissing = false)
{
    doc.Load(file);
    // Refuse never returns, so the cases do not fall through.
    switch (doc.State()) {
    case FileState::Loaded:
        return;
    case FileState::Missing:
        // A missing file is loaded as an empty document, which Save then creates.
        if (mayBeMissing) return;
        Refuse(file + " no longer exists." + std::string(kUnchanged));
    case FileState::NotRegular:
        Refuse(file + " is not a regular file." + std::string(kUnchanged));
    case FileState::Unreadable:
        Refuse("Unable to read " + file + ": " + Reason(doc.LoadReason()));
    }
}

void CheckStorable(const IniDocument& doc, std::string_view a, std::string_view b, std::string_view c)
{
    if (!doc.Storable(a) || !doc.Storable(b) || !doc.Storable(c))
        Refuse("The text is not valid UTF-8 and cannot be written to a UTF-16 file." + std::string(kUnchanged));
}

std::size_t FindSection(IniDocument& doc, const std::string& file, const IniSectionRef& ref)
{
    // The reference is trimmed the same way the name was checked, then matched by occurrence in
    // file order.
    const std::size_t s = doc.SectionAt(Trim(ref.section), ref.occurrence);
    if (s == IniDocument::kNone)
        Refuse(file + " no longer holds the section [" + ref.section + "]: it changed on disk." +
               std::string(kUnchanged));
    return s;
}

std::size_t FindLine(IniDocument& doc, const std::string& file, std::size_t s, const IniLineRef& ref)
{
    const std::size_t line = doc.IdentAt(s, Trim(ref.ident), ref.occurrence);
    // ValueAt gives the trimmed, unquoted value, and any byte that differs from what the caller
    // saw means the file changed after it was read.
    if (line == IniDocument::kNone || doc.ValueAt(s, line) != ref.value)
        Refuse(file + " no longer holds the line " + ref.ident + "=" + ref.value + " in [" + ref.in.section +
               "]: it changed on disk." + std::string(kUnchanged));
    return line;
}

void Save(const IniDocument& doc, const std::string& file)
{
    int reason = 0;
    // reason receives 0 or the errno value from IniDocument::Save.
    if (!doc.Save(file, &reason)) Refuse("Unable to write to " + file + ": " + Reason(reason));
}

// One read-modify-write of the file under its lock: read (it must exist
// unless mayBeMissing), change, write back.
template <typename Change> void EditFile(const std::string& file, bool mayBeMissing, Change&& change)
{
    // The lock is held from the load through the save. An exception thrown by change leaves this
    // scope before Save runs.
    const FileUpdateLock lock(file);
    IniDocument doc;
    Load(doc, file, mayBeMissing);
    change(doc);
    Save(doc, file);
}

}  // namespace

bool SameIniName(std::string_view a, std::string_view b, TextEncoding encoding)
{
    // Both names are trimmed and compared with the encoding's case folding, as document lookups
    // do.
    return qvbase::SameName(Trim(a), Trim(b), encoding);
}

void EraseSectionAt(const std::string& file, const IniSectionRef& ref)
{
    CheckSection(ref.section);
    // Only the occurrence that ref points at is erased.
    EditFile(file, false, [&](IniDocument& doc) { doc.EraseSectionAt(FindSection(doc, file, ref)); });
}

void DeleteIdentAt(const std::string& file, const IniLineRef& ref)
{
    CheckSection(ref.in.section);
    CheckIdent(ref.ident);
    EditFile(file, false, [&](IniDocument& doc) {
        const std::size_t s = FindSection(doc, file, ref.in);
        // The section is located first, then the line inside it; if either is missing, the edit
        // throws before anything changes.
        doc.DeleteLineAt(s, FindLine(doc, file, s, ref));
    });
}

void ChangeIdentAt(const std::string& file, const IniLineRef& ref, const std::string& ident, const std::string& value)
{
    CheckSection(ref.in.section);
    CheckIdent(ref.ident);
    const std::string name = CheckIdent(ident);
    CheckValue(value);
    EditFile(file, false, [&](IniDocument& doc) {
        // Whether text can be stored depends on the file's encoding, so it can be checked only
        // after loading.
        CheckStorable(doc, name, value, {});
        const std::size_t s = FindSection(doc, file, ref.in);
        const std::size_t line = FindLine(doc, file, s, ref);
        // When the new name matches the line's name, ignoring case, the line is rewritten in
        // place. Otherwise PutIdentIn puts the value on the first line with that name in the
        // section, or on a new line after the last ident.
        if (doc.IdentNamed(s, line, name))
            doc.SetValueAt(s, line, value);
        else
            doc.PutIdentIn(s, name, value);
    });
}

void InsertIdentAt(const std::string& file, const IniSectionRef& ref, const std::string& ident,
                   const std::string& value)
{
    CheckSection(ref.section);
    const std::string name = CheckIdent(ident);
    CheckValue(value);
    EditFile(file, false, [&](IniDocument& doc) {
        CheckStorable(doc, name, value, {});
        // The value replaces that of an existing ident with this name, or goes on a new line after
        // the section's last ident line.
        doc.PutIdentIn(FindSection(doc, file, ref), name, value);
    });
}

void InsertSection(const std::string& file, const std::string& section, const std::string& ident,
                   const std::string& value, bool mayCreateFile)
{
    const std::string sec = CheckSection(section);
    const std::string name = CheckIdent(ident);
    CheckValue(value);
    // mayCreateFile lets a missing file load as empty and be created by the save.
    EditFile(file, mayCreateFile, [&](IniDocument& doc) {
        CheckStorable(doc, sec, name, value);
        // PutString adds to an existing section with that name when there is one, and otherwise
        // appends a new section; Refused can still come from its text size limit.
        if (doc.PutString(sec.c_str(), name.c_str(), value.c_str()) == IniDocument::Edit::Refused)
            Refuse("Unable to write to " + file + ": the text cannot be stored." + std::string(kUnchanged));
    });
}

}  // namespace qvini
