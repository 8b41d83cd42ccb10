#include "inipane/viewer.h"

#include "controls/core/sectionlist.h"
#include "inifile/inifile.h"

#include <vector>


void ReadIniLines(const std::string& fileName,
                  const std::function<void(const std::string& section, std::vector<std::string>& lines)>& onSection)
{
    TIniFile ini(fileName);
    ini.BeginSeries();
    std::vector<std::string> sections;
    std::vector<std::string> idents;
    std::vector<std::string> lines;
    ini.ReadSections(sections);
    for (const auto& section : sections) {
        idents.clear();
        ini.ReadSection(section, idents);
        lines.clear();
        lines.reserve(idents.size());
        for (const auto& ident : idents) {
            std::string line = ident;
            line += '=';
            line += ini.ReadString(section, ident, "");
            lines.push_back(std::move(line));
        }
        onSection(section, lines);
    }
}

void ShowIniFile(TSectionListModel& pane, const std::string& fileName)
{
    TSectionUpdateGuard update(pane);
    ReadIniLines(fileName, [&pane](const std::string& section, std::vector<std::string>& lines) {
        const int index = pane.Add(section);
        pane.SetSubItems(index, std::move(lines));
    });
}

void ViewIniFile(TSectionListModel& pane, const std::string& fileName)
{
    TSectionUpdateGuard update(pane);
    pane.Clear();
    ShowIniFile(pane, fileName);
    for (int i = 0; i < pane.Count(); ++i)
        pane.SetLines(i, slHorizontal);
}
