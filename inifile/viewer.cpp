#include "inifile/viewer.h"

#include "controls/core/sectionlist.h"
#include "inifile/inifile.h"

#include <vector>

namespace {

// Keeps the list's update counter balanced when a read fails half-way.
class TSectionUpdate {
public:
    explicit TSectionUpdate(TSectionListModel& list) : list_(list) { list_.BeginSectionUpdate(); }
    ~TSectionUpdate() { list_.EndSectionUpdate(); }
    TSectionUpdate(const TSectionUpdate&) = delete;
    TSectionUpdate& operator=(const TSectionUpdate&) = delete;

private:
    TSectionListModel& list_;
};

} // namespace

void ShowIniFile(TSectionListModel& pane, const std::string& fileName)
{
    TIniFile ini(fileName);
    ini.BeginSeries();
    std::vector<std::string> sections;
    std::vector<std::string> idents;
    ini.ReadSections(sections);

    TSectionUpdate update(pane);
    for (const auto& section : sections) {
        idents.clear();
        ini.ReadSection(section, idents);
        std::vector<std::string> lines;
        lines.reserve(idents.size());
        for (const auto& ident : idents) {
            std::string line = ident;
            line += '=';
            line += ini.ReadString(section, ident, "");
            lines.push_back(std::move(line));
        }
        const int index = pane.Add(section);
        pane.SetSubItems(index, std::move(lines));
    }
}

void ViewIniFile(TSectionListModel& pane, const std::string& fileName)
{
    TSectionUpdate update(pane);
    pane.Clear();
    ShowIniFile(pane, fileName);
    for (int i = 0; i < pane.Count(); ++i)
        pane.SetLines(i, slHorizontal);
}
