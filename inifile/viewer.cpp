#include "inifile/viewer.h"

#include "inifile/iniview.h"

#include <cstring>
#include <vector>

// Kept apart from the routines that fill a pane (viewpane.cpp), so that a
// program reading INI files this way needs no list model and no QtCore.
void ReadIniLines(const std::string& fileName,
                  const std::function<void(const std::string& section, std::vector<std::string>& lines)>& onSection)
{
    std::string section;
    std::vector<std::string> lines;
    bool open = false;
    qvini::TextEncoding encoding;
    qvini::ReadIniView(
        fileName, encoding,
        [&](std::string_view name) {
            std::size_t expect = 0;
            if (open) {
                expect = lines.size();
                onSection(section, lines);
            }
            section.assign(name);
            lines.clear();  // also after the callback took them
            lines.reserve(expect);  // sections tend to be alike
            open = true;
        },
        [&](std::string_view ident, std::string_view value) {
            std::string& line = lines.emplace_back(ident.size() + 1 + value.size(), '=');
            std::memcpy(line.data(), ident.data(), ident.size());
            std::memcpy(line.data() + ident.size() + 1, value.data(), value.size());
        },
        nullptr);
    if (open) onSection(section, lines);
}
