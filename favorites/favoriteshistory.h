#pragma once
// The undo history of the favorites list in this run: each command's list
// before and after it, with a label saying what it did.
//
// Undo puts the sections back (captions and paths, with the expanded state
// and lines they had) as they were before the command, redo as the command
// left them; the caller saves the list afterwards. A list that no longer
// holds what the step expects is not touched (EAppError).
#include "controls/core/sectionlist.h"

#include <string>
#include <vector>

class TFavoritesHistory {
public:
    using Snapshot = std::vector<TListSection>;
    static Snapshot Take(const TSectionListModel& list);

    // A command's change; nothing is kept when the captions and paths did
    // not change. Clears what was undone.
    void Record(const std::string& label, Snapshot before, Snapshot after);

    bool CanUndo() const { return !done_.empty(); }
    bool CanRedo() const { return !undone_.empty(); }

    // Returns the label of the step undone / redone; "" when there was none.
    std::string Undo(TSectionListModel& list);
    std::string Redo(TSectionListModel& list);

private:
    struct Step {
        std::string Label;
        Snapshot Before;
        Snapshot After;
    };
    static bool SameTexts(const Snapshot& a, const Snapshot& b);
    static void Put(TSectionListModel& list, const Snapshot& expected, const Snapshot& wanted);

    std::vector<Step> done_;
    std::vector<Step> undone_;
};
