#pragma once
// The rules of the file chooser that do not draw: reading a path out of the
// field's text, the name check of dropped files, quoting of paths with blanks
// and the trailing separator of the initial folder. Text is bytes: names are
// passed through unchanged.
#include <cstddef>
#include <string>

namespace filenamerules {

// Longest dropped path the chooser takes, in characters (UTF-8 text).
inline constexpr std::size_t MaxDropPathLength = 254;

// The first item of `text` read as a command line: leading blanks and control
// characters are skipped, the item ends at the first blank or control
// character outside double quotes, and the double quotes are removed.
std::string FirstCommandLineItem(const std::string& text);

// True when a file (not a folder) exists at exactly `path`.
bool FileExistsAt(const std::string& path);

// The path a field holding `text` stands for: the text itself when a file
// exists there, otherwise its first command-line item; "" for "".
std::string FileNameFromText(const std::string& text);

// The name check: not empty and none of < > " [ ] |.
bool IsValidFileName(const std::string& name);

// `path` in double quotes when it contains a blank and does not already begin
// with a quote; otherwise unchanged.
std::string QuotedPath(const std::string& path);

// The initial folder as stored: one trailing '/' is dropped unless it is the
// root itself ("./" -> ".", "/usr/" -> "/usr", "/" stays "/").
std::string NormalizeInitialDir(const std::string& dir);

// The folder part of a path, without the trailing separator ("" when there is
// none; "/" for a file in the root).
std::string FolderOf(const std::string& path);

// The name part of a path: what follows the last '/'.
std::string NameOf(const std::string& path);

// Why a drop of `path` is refused, or "" when it is taken: the message
// "Invalid file name - <path>" when the path is longer than
// MaxDropPathLength or its first item (the path itself when a file exists
// there) fails the name check. An empty path is not refused.
std::string DropRefusal(const std::string& path);

}  // namespace filenamerules
