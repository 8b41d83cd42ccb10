#include "app/core/selection.h"

#include "controls/core/sectionlist.h"

bool SectionStillNamed(const TSectionListModel& list, std::int32_t sectionIndex, const std::string& name)
{
    return sectionIndex >= 0 && sectionIndex < list.Count() && list.Section(sectionIndex).Caption == name;
}

bool SubItemStillReads(const TSectionListModel& list, std::int32_t sectionIndex, std::int32_t subIndex,
                       const std::string& text)
{
    if (sectionIndex < 0 || sectionIndex >= list.Count() || subIndex < 0)
        return false;
    const auto& items = list.Section(sectionIndex).SubItems;
    return static_cast<std::size_t>(subIndex) < items.size() && list.SubItemTextAt(sectionIndex, subIndex) == text;
}

std::string ErrorBoxText(const std::string& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        return message + ".";
    return message;
}
