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

// The eight values and whether each list has been clicked yet: before the
// first click the stored positions name nothing.
struct TSelection {
    TSelectionState Values;
    bool FavSectionClicked = false;
    bool FavSubItemClicked = false;
    bool IniSectionClicked = false;
    bool IniSubItemClicked = false;

    // A command acts only on the entry its prompt names: the stored position
    // must have been clicked and must still hold the stored text.
    bool FavSectionSelected(const TSectionListModel& favorites) const;
    bool FavSubItemSelected(const TSectionListModel& favorites) const;
    bool IniSectionSelected(const TSectionListModel& ini) const;
    bool IniSubItemSelected(const TSectionListModel& ini) const;
};

// True when section `sectionIndex` of the list exists and has the caption `name`.
bool SectionStillNamed(const TSectionListModel& list, std::int32_t sectionIndex, const std::string& name);
// True when sub item `subIndex` of section `sectionIndex` exists and reads `text`
// (as SubItemTextAt gives it).
bool SubItemStillReads(const TSectionListModel& list, std::int32_t sectionIndex, std::int32_t subIndex,
                       const std::string& text);
