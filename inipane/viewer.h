#pragma once
// The INI file viewer: fills a section list with one section per INI section
// and one "ident=value" line per ident.
#include <functional>
#include <string>
#include <vector>

class TSectionListModel;

// Reads the file as the viewer shows it, through one INI file series: for each
// section in listed order, its name and one "ident=value" line per listed
// ident. The callback may take the lines away (move from them).
void ReadIniLines(const std::string& fileName,
                  const std::function<void(const std::string& section, std::vector<std::string>& lines)>& onSection);

// Appends the sections of the file to the list, through one INI file series,
// inside one update of the list. A missing or unreadable file appends nothing.
void ShowIniFile(TSectionListModel& pane, const std::string& fileName);

// "View Selected File": empties the list, shows the file and draws lines under
// every section; the list repaints once.
void ViewIniFile(TSectionListModel& pane, const std::string& fileName);
