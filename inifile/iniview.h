#pragma once
// The INI view: the whole file in one ordered pass, for showing it.
//
// Every section occurrence is reported in file order, each followed by every
// ident line it holds, with names and values as a profile read gives them
// (trimmed of blanks and tabs, a value unquoted) but never cut. A section
// that occurs twice is reported twice, each time with its own lines; an
// ident that occurs twice in a section, each time with its own value. The
// format is the one IniDocument reads. Ident lines before the first section
// and lines with an empty name are not reported; nor is a section with an
// empty name ("[]"), nor its lines: no read or edit can address them.
//
// Text is UTF-8 for UTF-8 and UTF-16 files (a UTF-16 file is transcoded
// first, see qvbase::DecodeUtf16), the file's own bytes for Windows-1252
// files. The file is read once and scanned once; nothing is kept per line.
#include "base/textcodec.h"
#include "inifile/fileio.h"

#include <functional>
#include <string>
#include <string_view>

namespace qvini {

using qvbase::TextEncoding;

using IniSectionSink = std::function<void(std::string_view section)>;
using IniIdentSink = std::function<void(std::string_view ident, std::string_view value)>;

// Reads the file and reports its sections and ident lines. encoding gets the
// file's encoding before the first report (UTF-8 when it is not Loaded). A file that is not Loaded
// reports nothing and *error, when given, gets a message naming the file and
// the system's reason; it is cleared otherwise.
FileState ReadIniView(const std::string& fileName, TextEncoding& encoding, const IniSectionSink& onSection,
                      const IniIdentSink& onIdent, std::string* error);

// The same over a file's bytes already in memory; returns their encoding.
TextEncoding ScanIniView(std::string_view bytes, const IniSectionSink& onSection, const IniIdentSink& onIdent);

}  // namespace qvini
