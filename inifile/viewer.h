#pragma once
// The INI file viewer: fills a section list with one section per INI section
// and one "ident=value" line per ident.
#include <string>

class TSectionListModel;

// Appends the sections of the file to the list, through one INI file series,
// inside one update of the list. A missing or unreadable file appends nothing.
void ShowIniFile(TSectionListModel& pane, const std::string& fileName);

// "View Selected File": empties the list, shows the file and draws lines under
// every section; the list repaints once.
void ViewIniFile(TSectionListModel& pane, const std::string& fileName);
