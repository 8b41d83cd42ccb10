#include "favorites/favoritesstore.h"

#include "base/errors.h"
#include "inifile/inifile.h"

#include <cstdint>
#include <utility>

namespace {

// A count read from a file above this is not a list but damage: it is refused
// instead of filling memory with millions of empty entries.
constexpr std::int32_t kMaxLoadCount = 1000000;

std::string IniPath(const std::string& fileName)
{
    if (fileName.find('/') == std::string::npos) return "./" + fileName;
    return fileName;
}

std::int32_t CheckedLoadCount(std::int32_t count)
{
    if (count > kMaxLoadCount) RaiseListIndexError(count);
    return count;
}

} // namespace

std::vector<TListSection> ReadFavoritesFile(const std::string& fileName)
{
    std::vector<TListSection> loaded;
    TIniFile ini(IniPath(fileName));
    ini.BeginSeries();
    const std::int32_t count = CheckedLoadCount(ini.ReadInteger("SECTIONS", "COUNT", 0));
    for (std::int32_t n = 1; n <= count; ++n) {
        const std::string name = "SECTION" + std::to_string(n);
        TListSection section;
        section.Caption = ini.ReadString(name, "CAPTION", "");
        const std::int32_t subCount = CheckedLoadCount(ini.ReadInteger(name, "SUBITEMCOUNT", 0));
        for (std::int32_t m = 1; m <= subCount; ++m)
            section.SubItems.push_back(ini.ReadString(name, "SUBITEM" + std::to_string(m), ""));
        loaded.push_back(std::move(section));
    }
    return loaded;
}

void LoadSectionsFromIni(TSectionListModel& list, const std::string& fileName)
{
    list.Assign(ReadFavoritesFile(fileName));
}

void SaveSectionsToIni(const TSectionListModel& list, const std::string& fileName)
{
    TIniFile ini(IniPath(fileName));
    ini.BeginSeries();
    ini.WriteInteger("SECTIONS", "COUNT", list.Count());
    for (int n = 1; n <= list.Count(); ++n) {
        const TListSection& section = list.Section(n - 1);
        const std::string name = "SECTION" + std::to_string(n);
        ini.WriteString(name, "CAPTION", section.Caption);
        ini.WriteInteger(name, "SUBITEMCOUNT", static_cast<std::int32_t>(section.SubItems.size()));
        for (std::size_t m = 0; m < section.SubItems.size(); ++m)
            ini.WriteString(name, "SUBITEM" + std::to_string(m + 1), section.SubItems[m]);
    }
    ini.UpdateFile();
}
