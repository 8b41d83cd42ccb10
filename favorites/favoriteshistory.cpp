/*
 * Keeps undo and redo stacks of whole-list snapshots. Record pushes a step and empties the redo
 * stack; Undo and Redo check that the list still matches one side of the top step, assign the
 * other side and move the step to the other stack. Comparisons look only at captions and paths.
 */
#include "favorites/favoriteshistory.h"

#include "base/errors.h"

TFavoritesHistory::Snapshot TFavoritesHistory::Take(const TSectionListModel& list)
{
    Snapshot sections;
    sections.reserve(static_cast<std::size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) sections.push_back(list.Section(i));
    return sections;
}

bool TFavoritesHistory::SameTexts(const Snapshot& a, const Snapshot& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Caption != b[i].Caption || a[i].SubItems != b[i].SubItems) return false;
    return true;
}

void TFavoritesHistory::Record(const std::string& label, Snapshot before, Snapshot after)
{
    // A command that changed no text leaves both stacks untouched, redo included.
    if (SameTexts(before, after)) return;
    undone_.clear();
    done_.push_back({label, std::move(before), std::move(after)});
}

void TFavoritesHistory::Put(TSectionListModel& list, const Snapshot& expected, const Snapshot& wanted)
{
    // Throws before Assign, and Undo and Redo move a step only after Put returns, so a refused
    // step leaves the list and both stacks as they were.
    if (!SameTexts(Take(list), expected))
        throw EAppError("The favorites list was changed in another way since. Nothing was changed");
    list.Assign(wanted);
}

std::string TFavoritesHistory::Undo(TSectionListModel& list)
{
    if (done_.empty()) return std::string();
    Put(list, done_.back().After, done_.back().Before);
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    // Read from undone_ because the step was just moved there.
    return undone_.back().Label;
}

std::string TFavoritesHistory::Redo(TSectionListModel& list)
{
    if (undone_.empty()) return std::string();
    Put(list, undone_.back().Before, undone_.back().After);
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return done_.back().Label;
}
