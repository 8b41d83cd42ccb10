/*
 * Checks that a stored selection still names the same entry: the index must be in range and the
 * entry there must still carry the stored caption or text. A sub item test needs its clicked flag
 * and also the section test to pass first.
 */
#include "app/core/selection.h"

#include "controls/core/sectionlist.h"

bool SectionStillNamed(const TSectionListModel& list, std::int32_t sectionIndex, const std::string& name)
{
    return sectionIndex >= 0 && sectionIndex < list.Count() && list.Section(sectionIndex).Caption == name;
}

bool SubItemStillReads(const TSectionListModel& list, std::int32_t sectionIndex, std::int32_t subIndex,
                       const std::string& text)
{
    // Every bound is tested before Section or SubItemTextAt is called; e.g. sub index 3 in a
    // section of 3 items fails the size test and gives false.
    if (sectionIndex < 0 || sectionIndex >= list.Count() || subIndex < 0) return false;
    const auto& items = list.Section(sectionIndex).SubItems;
    return static_cast<std::size_t>(subIndex) < items.size() && list.SubItemTextAt(sectionIndex, subIndex) == text;
}

bool TSelection::FavSectionSelected(const TSectionListModel& favorites) const
{
    return FavSectionClicked && SectionStillNamed(favorites, Values.FavSectionIndex, Values.FavSectionName);
}

bool TSelection::FavSubItemSelected(const TSectionListModel& favorites) const
{
    return FavSectionSelected(favorites) && FavSubItemClicked &&
           SubItemStillReads(favorites, Values.FavSectionIndex, Values.FavSubItemIndex, Values.FavFileName);
}

bool TSelection::IniSectionSelected(const TSectionListModel& ini) const
{
    return IniSectionClicked && SectionStillNamed(ini, Values.IniSectionIndex, Values.IniSectionName);
}

bool TSelection::IniSubItemSelected(const TSectionListModel& ini) const
{
    return IniSectionSelected(ini) && IniSubItemClicked &&
           SubItemStillReads(ini, Values.IniSectionIndex, Values.IniSubItemIndex, Values.IniIdentLine);
}
