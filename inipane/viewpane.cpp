/*
 * Fills a section list from an INI file, one section per section occurrence, with its
 * "ident=value" lines moved in. ViewIniFile clears the list first and sets horizontal lines under
 * every section, all inside one update guard.
 */
#include "inipane/viewer.h"

#include "controls/core/sectionlist.h"

#include <vector>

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
    for (int i = 0; i < pane.Count(); ++i) pane.SetLines(i, slHorizontal);
}
