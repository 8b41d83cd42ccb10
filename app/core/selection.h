#pragma once
// What the user last clicked in the two lists. Only the four click handlers of
// the main window write these values; every command reads them.
#include <cstdint>
#include <string>

class TSectionListModel;

struct TSelectionState {
    std::int32_t FavSectionIndex = 0;
    std::int32_t FavSubItemIndex = 0;
    std::string FavSectionName;
    std::string FavFileName;
    std::int32_t IniSectionIndex = 0;
    std::int32_t IniSubItemIndex = 0;
    std::string IniSectionName;
    std::string IniIdentLine;
};

// True when section `sectionIndex` of the list exists and has the caption `name`.
bool SectionStillNamed(const TSectionListModel& list, std::int32_t sectionIndex, const std::string& name);
// True when sub item `subIndex` of section `sectionIndex` exists and reads `text`
// (as SubItemTextAt gives it).
bool SubItemStillReads(const TSectionListModel& list, std::int32_t sectionIndex, std::int32_t subIndex,
                       const std::string& text);

// The text the application's error box shows for an error message: the message
// with "." appended when it is not empty and its last character sorts after ".".
std::string ErrorBoxText(const std::string& message);
