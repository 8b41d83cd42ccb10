/*
 * Splits an ident line of the form ident=value, where the ident and the value may be quoted, and
 * applies it to an INI file through TIniFile: writing the value, deleting the key, or erasing a
 * whole section. Each call opens its own TIniFile on the file name.
 */
#include "inifile/identedit.h"

#include "inifile/errors.h"
#include "inifile/inifile.h"

TIdentLine SplitIdentLine(const std::string& line)
{
    TIdentLine result;
    std::string::size_type rest = std::string::npos;
    if (!line.empty() && line[0] == '"') {
        // Quoted ident: up to the first quote followed by "=", or a quote at the end.
        std::string::size_type close = std::string::npos;
        for (std::string::size_type i = 1; i < line.size(); ++i) {
            if (line[i] == '"' && (i + 1 == line.size() || line[i + 1] == '=')) {
                close = i;
                break;
            }
        }
        // No closing quote: the ident is all after the opening quote, and there is no value.
        if (close == std::string::npos) {
            result.Ident = line.substr(1);
        } else {
            result.Ident = line.substr(1, close - 1);
            // A quote at the end leaves no value; otherwise the value starts past the quote and
            // its "=", e.g. "a=b"=c gives ident a=b and value c.
            if (close + 1 < line.size())
                rest = close + 2;
        }
    } else {
        const auto sep = line.find('=');
        result.Ident = line.substr(0, sep);
        if (sep != std::string::npos)
            rest = sep + 1;
    }
    // An empty ident, as in =x or ""=x, throws instead of naming no key.
    if (result.Ident.empty())
        throw EAppError("Invalid ident line - " + line);

    if (rest != std::string::npos && rest < line.size()) {
        std::string value = line.substr(rest);
        // A leading quote is stripped, and a trailing one only with it: "v" gives v, while v"
        // stays v".
        if (value[0] == '"') {
            value.erase(0, 1);
            if (!value.empty() && value.back() == '"')
                value.pop_back();
        }
        result.Value = std::move(value);
    }
    return result;
}

void WriteIdentLine(const std::string& fileName, const std::string& section, const std::string& line)
{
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
