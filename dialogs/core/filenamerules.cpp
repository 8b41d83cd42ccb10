/*
 * Pure string rules for the file chooser. FileNameFromText reads a path out of field text, using
 * FileExistsAt and FirstCommandLineItem. DropRefusal combines a UTF-8 character count with
 * IsValidFileName to accept or refuse a dropped path.
 */
#include "dialogs/core/filenamerules.h"

#include <filesystem>
#include <system_error>

namespace filenamerules {

namespace {

bool IsBlankOrControl(char c)
{
    // Every byte up to and including the space counts, so tab, newline and NUL do too. The cast
    // keeps UTF-8 bytes of 0x80 and above from counting as control characters.
    return static_cast<unsigned char>(c) <= ' ';
}

// Characters of UTF-8 text: every byte that does not continue a sequence.
std::size_t CharacterCount(const std::string& text)
{
    // Only lead bytes are counted. For example, a two-byte character has a second byte with top
    // bits 10, so it counts once.
    std::size_t n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::string FirstCommandLineItem(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlankOrControl(text[i])) ++i;
    std::string item;
    bool quoted = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        // Quotes toggle and vanish even in the middle of an item: a"b c"d gives ab cd.
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && IsBlankOrControl(c)) break;
        item += c;
    }
    return item;
}

bool FileExistsAt(const std::string& path)
{
    if (path.empty()) return false;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

std::string FileNameFromText(const std::string& text)
{
    // A file at the whole text wins, so an unquoted path with blanks is still read whole.
    if (FileExistsAt(text)) return text;
    return FirstCommandLineItem(text);
}

bool IsValidFileName(const std::string& name)
{
    return !name.empty() && name.find_first_of("<>\"[]|") == std::string::npos;
}

std::string QuotedPath(const std::string& path)
{
    if (path.find(' ') != std::string::npos && (path.empty() || path.front() != '"')) return '"' + path + '"';
    return path;
}

std::string NormalizeInitialDir(const std::string& dir)
{
    // The size check keeps "/" as the root instead of making it empty.
    if (dir.size() > 1 && dir.back() == '/') return dir.substr(0, dir.size() - 1);
    return dir;
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    // A file in the root, such as "/a", has "/" as its folder, not "".
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DropRefusal(const std::string& path)
{
    if (path.empty()) return std::string();
    // The limit is in characters, not bytes.
    if (CharacterCount(path) > MaxDropPathLength || !IsValidFileName(FileNameFromText(path)))
        return "Invalid file name - " + path;
    return std::string();
}

}  // namespace filenamerules
