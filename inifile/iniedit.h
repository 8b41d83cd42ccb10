#pragma once
// Edits of the INI pane that act on exactly one occurrence of what it shows.
//
// Each edit is one read-modify-write of the file through IniDocument, under
// the file's update lock (FileUpdateLock): it reads the file, checks that the file still holds what the pane showed,
// changes only the lines it must and replaces the file atomically. When it
// cannot, it raises EAppError with a message for the user and leaves the
// file as it was:
// - the file is gone (only InsertSection with mayCreateFile creates one);
// - the file no longer holds the section occurrence, or the ident line with
//   the value shown: it changed on disk;
// - a name or value that no INI line can hold: a line break or zero byte, an
//   ident with "=" or starting with "[", ";" or "#", a section name with "]",
//   an empty name; for a UTF-16 file, text that is not UTF-8;
// - the file cannot be written: "Unable to write to FILE" and the system's reason.
//
// Names compare as the file's encoding folds them (qvbase::SameName) and are
// trimmed of blanks and tabs, as the view gives them. Text is UTF-8 for UTF-8
// and UTF-16 files, the file's own bytes for Windows-1252 files.
#include "base/textcodec.h"

#include <string>
#include <string_view>

namespace qvini {

using qvbase::TextEncoding;

// The k-th (0-based) section of that name in the file.
struct IniSectionRef {
    std::string section;
    int occurrence = 0;
};

// The k-th (0-based) ident line of that name in that section occurrence,
// whose value (trimmed, unquoted) was value when shown.
struct IniLineRef {
    IniSectionRef in;
    std::string ident;
    int occurrence = 0;
    std::string value;
};

// Names equal as the view's edits compare them, for counting occurrences.
bool SameIniName(std::string_view a, std::string_view b, TextEncoding encoding);

// Removes the section occurrence: its header and every line up to the next section.
void EraseSectionAt(const std::string& file, const IniSectionRef& ref);
// Removes the ident line.
void DeleteIdentAt(const std::string& file, const IniLineRef& ref);
// Same ident name: that line gets the new value, keeping its spacing and
// whatever follows the value. Another name: ident=value is written into that
// section occurrence (the first line of that name in it gets the value, else
// a new line after its last ident line); the old line stays.
void ChangeIdentAt(const std::string& file, const IniLineRef& ref, const std::string& ident, const std::string& value);
// Writes ident=value into the section occurrence: the first line of that name
// in it gets the value, else a new line after its last ident line.
void InsertIdentAt(const std::string& file, const IniSectionRef& ref, const std::string& ident,
                   const std::string& value);
// Writes ident=value into the first section of that name, or into a new
// section [section] at the end of the file, named exactly as given. A missing
// file is created only when mayCreateFile.
void InsertSection(const std::string& file, const std::string& section, const std::string& ident,
                   const std::string& value, bool mayCreateFile);

}  // namespace qvini
