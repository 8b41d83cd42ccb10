#pragma once
// What the INI pane shows, without widgets: the file it shows, the pane's
// content read from it, and the way from a pane entry to the one occurrence
// in the file that an edit must act on.
//
// The pane always mirrors the file: every section occurrence in file order,
// every ident line of it as "ident=value" (see qvini::ReadIniView). So the
// k-th section of a name in the pane is the k-th section of that name in the
// file, and the same for the ident lines of one section.
#include "base/textcodec.h"
#include "inifile/fileio.h"
#include "inifile/iniedit.h"

#include <string>
#include <vector>

class TSectionListModel;

struct TIniPaneFile {
    std::string Path;    // the file shown and edited; "" before the first view
    bool Shown = false;  // false before the first view and after the pane was cleared
    qvini::FileState State = qvini::FileState::Missing;
    qvbase::TextEncoding Encoding = qvbase::TextEncoding::Utf8;
    std::string Error;  // why the file could not be read; "" when it was
};

// Empties the pane and fills it from the file, lines under every section, in
// one update of the list. A file that cannot be read leaves the pane empty
// and says why in Error.
TIniPaneFile FillIniPane(TSectionListModel& pane, const std::string& fileName);

// What a reread keeps: the expanded sections and the selected entry, by
// their occurrence in the file.
struct TIniPaneMarks {
    std::vector<qvini::IniSectionRef> Expanded;
    bool HasSelection = false;
    qvini::IniLineRef Selected;  // Selected.ident empty: the section header
};
TIniPaneMarks MarksOf(const TSectionListModel& pane, qvbase::TextEncoding encoding);
// Expands the sections and selects the entry of the marks that the pane still
// holds. Returns the selected row, -1 when the entry is gone.
int ApplyMarks(TSectionListModel& pane, const TIniPaneMarks& marks, qvbase::TextEncoding encoding);

// The occurrence in the file of pane section `section`, and of its line `sub`.
qvini::IniSectionRef SectionRefAt(const TSectionListModel& pane, int section, qvbase::TextEncoding encoding);
qvini::IniLineRef LineRefAt(const TSectionListModel& pane, int section, int sub, qvbase::TextEncoding encoding);
// The pane section of a section occurrence, and the line of a line in it; -1 when the pane has none.
int FindSection(const TSectionListModel& pane, const qvini::IniSectionRef& ref, qvbase::TextEncoding encoding);
int FindLine(const TSectionListModel& pane, int section, const std::string& ident, int occurrence,
             qvbase::TextEncoding encoding);
// Selects a pane entry (sub -1: the header), expanding its section. Returns the row.
int SelectEntry(TSectionListModel& pane, int section, int sub);
