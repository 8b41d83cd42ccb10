/*
 * Splits an ident line into ident and value and applies one write, delete or erase to an INI file.
 * Each edit goes through its own TIniFile, built from the file name inside the call, so nothing is
 * kept between calls.
 */
#include "inipane/identedit.h"

#include "base/errors.h"
#include "inifile/inifile.h"

TIdentLine SplitIdentLine(const std::string& line)
{
    // Names never hold "=": the ident is all before the first one, so a line
    // the pane shows names exactly the ident it was built from, quotes and all.
    const auto sep = line.find('=');
    TIdentLine result;
    result.Ident = line.substr(0, sep);
    const auto first = result.Ident.find_first_not_of(" \t");
    const bool storable = first != std::string::npos &&
                          std::string(";#[").find(result.Ident[first]) == std::string::npos &&
                          line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
    // The check runs before the value is looked at, so a refused line never reaches a TIniFile,
    // and the message quotes the whole line as given.
    if (!storable) throw EAppError("Invalid ident line - " + line);

    // A line with no "=", or one ending in it, keeps an empty value. value[0] is read only after
    // this length test proves the value is not empty, and "k=\"" ends with an empty value because
    // the single quote is erased before the end is checked.
    if (sep != std::string::npos && sep + 1 < line.size()) {
        std::string value = line.substr(sep + 1);
        if (value[0] == '"') {
            value.erase(0, 1);
            if (!value.empty() && value.back() == '"') value.pop_back();
        }
        result.Value = std::move(value);
    }
    return result;
}

void WriteIdentLine(const std::string& fileName, const std::string& section, const std::string& line)
{
    // SplitIdentLine raises before any TIniFile is constructed, so an invalid line leaves the file
    // as it was.
    const TIdentLine parts = SplitIdentLine(line);
    TIniFile ini(fileName);
    ini.WriteString(section, parts.Ident, parts.Value);
}

void DeleteIdentLine(const std::string& fileName, const std::string& section, const std::string& line)
{
    const TIdentLine parts = SplitIdentLine(line);
    TIniFile ini(fileName);
    ini.DeleteKey(section, parts.Ident);
}

void EraseIniSection(const std::string& fileName, const std::string& section)
{
    TIniFile ini(fileName);
    ini.EraseSection(section);
}
