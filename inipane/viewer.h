#pragma once
// The INI file viewer: fills a section list with one section per INI section
// and one "ident=value" line per ident.
#include <functional>
#include <string>
#include <vector>

class TSectionListModel;

// Reads the file as the viewer shows it (qvini::ReadIniView): for each
// section occurrence in file order, its name and one "ident=value" line per
// ident line in it, nothing cut. The callback may take the lines away (move
// from them). A file that cannot be read gives nothing.
void ReadIniLines(const std::string& fileName,
                  const std::function<void(const std::string& section, std::vector<std::string>& lines)>& onSection);

// Appends the sections of the file to the list (ReadIniLines), inside one
// update of the list. A missing or unreadable file appends nothing.
void ShowIniFile(TSectionListModel& pane, const std::string& fileName);

// "View Selected File": empties the list, shows the file and draws lines under
// every section; the list repaints once.
void ViewIniFile(TSectionListModel& pane, const std::string& fileName);
