/*
 * Implements the section list model: each mutator checks its indexes, edits sections_, keeps
 * lineCache_ in step with the sections and their sub items, and marks the row prefix sums stale
 * when a row count may change. It also moves the selected entry if needed, then calls TextChanged
 * or Changed. Both bump counters and notify the observer through SelectionChanged, which stays
 * silent while the update counter is above 0. Row queries rebuild rowEnd_ on demand through
 * EnsureOffsets. Wrapped line counts are tagged with a generation, so bumping lineGeneration_
 * makes all of them read as unmeasured at once.
 */
#include "controls/core/sectionlist.h"

#include "base/errors.h"
#include "controls/core/rtfreader.h"

#include <algorithm>
#include <limits>
#include <utility>

// ---------------------------------------------------------------------------
// Sections

void TSectionListModel::CheckIndex(int index) const
{
    // Every index-checked public method routes its section index through here before touching
    // sections_ or lineCache_.
    if (index < 0 || index >= Count()) RaiseListIndexError(index);
}

const TListSection& TSectionListModel::Section(int index) const
{
    CheckIndex(index);
    return sections_[static_cast<std::size_t>(index)];
}

void TSectionListModel::TextChanged()
{
    ++textVersion_;
    Changed();
}

void TSectionListModel::Changed()
{
    ++revision_;
    // Content changes notify through the same gate as selection moves, so the update counter
    // silences both.
    SelectionChanged();
}

void TSectionListModel::SelectionChanged()
{
    if (updateCount_ == 0 && observer_ != nullptr) observer_->SectionListChanged();
}

int TSectionListModel::Add(const std::string& caption)
{
    TListSection section;
    section.Caption = caption;
    sections_.push_back(std::move(section));
    lineCache_.emplace_back();
    // A new section is contracted, so it adds one row: with rowEnd_ {3,5} this appends 6. When the
    // offsets are stale, EnsureOffsets rebuilds them later anyway.
    if (offsetsValid_) rowEnd_.push_back((rowEnd_.empty() ? 0 : rowEnd_.back()) + 1);
    TextChanged();
    return Count() - 1;
}

void TSectionListModel::Delete(int index)
{
    CheckIndex(index);
    int rowAfter = -1;
    // Taken before the erase, while the deleted section still exists; afterwards that row belongs
    // to whatever follows. Example: A (1 row), B expanded with 2 sub items, C; deleting a selected
    // B gives rowAfter 1, which then is C's header.
    if (selSection_ == index) rowAfter = SectionRow(index);
    sections_.erase(sections_.begin() + index);
    lineCache_.erase(lineCache_.begin() + index);
    offsetsValid_ = false;
    if (selSection_ == index) {
        // The row that takes the deleted header's place, or the last row.
        selSection_ = -1;
        selSub_ = -1;
        const int rows = RowCount();
        // If the last section was deleted, rowAfter is past the end and is clamped to the last
        // row. RowCount rebuilds the offsets here because they were marked stale above.
        if (rows > 0) RowItem(std::min(rowAfter, rows - 1), selSection_, selSub_);
    } else if (selSection_ > index) {
        // The selected entry lies after the removed section, so its index shifts down with it.
        --selSection_;
    }
    TextChanged();
}

void TSectionListModel::Clear()
{
    while (!sections_.empty()) sections_.pop_back();
    lineCache_.clear();
    rowEnd_.clear();
    // An empty rowEnd_ is a correct prefix sum for no sections, so nothing is left to rebuild.
    offsetsValid_ = true;
    selSection_ = -1;
    selSub_ = -1;
    TextChanged();
}

void TSectionListModel::SetCaption(int index, const std::string& caption)
{
    CheckIndex(index);
    sections_[static_cast<std::size_t>(index)].Caption = caption;
    TextChanged();
}

void TSectionListModel::ForgetLines(int index)
{
    // Generation 0 differs from the current lineGeneration_, which starts at 1, so every count of
    // this section reads as unmeasured.
    lineCache_[static_cast<std::size_t>(index)].generation = 0;
}

void TSectionListModel::SetSubItems(int index, std::vector<std::string> items)
{
    CheckIndex(index);
    TListSection& section = sections_[static_cast<std::size_t>(index)];
    section.SubItems = std::move(items);
    ForgetLines(index);
    // Only an expanded section shows its sub items as rows, so only then can its row count change.
    if (section.State == lssExpanded) offsetsValid_ = false;
    if (selSection_ == index && selSub_ >= 0)
        selSub_ = std::min(selSub_, static_cast<int>(section.SubItems.size()) - 1);
    TextChanged();
}

void TSectionListModel::AddSubItem(int index, const std::string& text)
{
    CheckIndex(index);
    TListSection& section = sections_[static_cast<std::size_t>(index)];
    section.SubItems.push_back(text);
    LineCache& cache = lineCache_[static_cast<std::size_t>(index)];
    // Keeps a current cache the same length as SubItems; the new item starts unmeasured. A stale
    // cache is resized on the next StoreLineCount.
    if (cache.generation == lineGeneration_) cache.lines.push_back(0);
    if (section.State == lssExpanded) offsetsValid_ = false;
    TextChanged();
}

void TSectionListModel::DeleteSubItem(int index, int subIndex)
{
    CheckIndex(index);
    TListSection& section = sections_[static_cast<std::size_t>(index)];
    if (subIndex < 0 || subIndex >= static_cast<int>(section.SubItems.size())) RaiseListIndexError(subIndex);
    section.SubItems.erase(section.SubItems.begin() + subIndex);
    LineCache& cache = lineCache_[static_cast<std::size_t>(index)];
    // Erasing rather than zeroing keeps the later items' counts at their own indexes.
    if (cache.generation == lineGeneration_) cache.lines.erase(cache.lines.begin() + subIndex);
    if (section.State == lssExpanded) offsetsValid_ = false;
    if (selSection_ == index && selSub_ >= 0) {
        // The next line takes the deleted one's place; past the end, the last.
        if (selSub_ > subIndex) --selSub_;
        // Example: with 4 items, deleting 1 moves selSub_ 3 to 2; deleting 3 leaves 3, clamped to
        // 2. Deleting the only item gives -1, the header.
        selSub_ = std::min(selSub_, static_cast<int>(section.SubItems.size()) - 1);
    }
    TextChanged();
}

void TSectionListModel::SetSubItem(int index, int subIndex, const std::string& text)
{
    CheckIndex(index);
    TListSection& section = sections_[static_cast<std::size_t>(index)];
    if (subIndex < 0 || subIndex >= static_cast<int>(section.SubItems.size())) RaiseListIndexError(subIndex);
    section.SubItems[static_cast<std::size_t>(subIndex)] = text;
    LineCache& cache = lineCache_[static_cast<std::size_t>(index)];
    // Only the changed item must be measured again.
    if (cache.generation == lineGeneration_) cache.lines[static_cast<std::size_t>(subIndex)] = 0;
    TextChanged();
}

void TSectionListModel::SetState(int index, TListSectionState state)
{
    CheckIndex(index);
    TListSection& section = sections_[static_cast<std::size_t>(index)];
    // An unchanged state counts no revision and tells no observer.
    if (section.State == state) return;
    section.State = state;
    // A section without sub items shows one row in both states, so the offsets stay valid.
    if (!section.SubItems.empty()) offsetsValid_ = false;
    // A selected sub item disappears with the contraction, so the selection falls back to the
    // section's header.
    if (state == lssContracted && selSection_ == index) selSub_ = -1;
    Changed();
}

void TSectionListModel::ToggleState(int index)
{
    CheckIndex(index);
    SetState(index, sections_[static_cast<std::size_t>(index)].State == lssExpanded ? lssContracted : lssExpanded);
}

void TSectionListModel::SetLines(int index, TSectionLines lines)
{
    CheckIndex(index);
    TListSection& section = sections_[static_cast<std::size_t>(index)];
    if (section.Lines == lines) return;
    section.Lines = lines;
    Changed();
}

// ---------------------------------------------------------------------------
// Rows

void TSectionListModel::EnsureOffsets() const
{
    if (offsetsValid_) return;
    // Rebuilds the prefix sums: a contracted section with 3 sub items and then an expanded one
    // with 2 give {1, 4}.
    rowEnd_.resize(sections_.size());
    int rows = 0;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const TListSection& section = sections_[i];
        rows += 1;
        if (section.State == lssExpanded) rows += static_cast<int>(section.SubItems.size());
        rowEnd_[i] = rows;
    }
    offsetsValid_ = true;
}

int TSectionListModel::RowCount() const
{
    EnsureOffsets();
    return rowEnd_.empty() ? 0 : rowEnd_.back();
}

int TSectionListModel::SectionIndexOfRow(int row) const
{
    if (sections_.empty()) return -1;
    EnsureOffsets();
    // The first section whose rows reach past the row; the last one when the
    // row lies at or past the end.
    const auto it = std::upper_bound(rowEnd_.begin(), rowEnd_.end(), row);
    if (it == rowEnd_.end()) return Count() - 1;
    return static_cast<int>(it - rowEnd_.begin());
}

int TSectionListModel::SectionRow(int index) const
{
    CheckIndex(index);
    EnsureOffsets();
    return index == 0 ? 0 : rowEnd_[static_cast<std::size_t>(index) - 1];
}

int TSectionListModel::RowsOfSection(int index) const
{
    const TListSection& section = Section(index);
    return 1 + (section.State == lssExpanded ? static_cast<int>(section.SubItems.size()) : 0);
}

bool TSectionListModel::RowItem(int row, int& sectionIndex, int& subIndex) const
{
    if (row < 0 || row >= RowCount()) return false;
    sectionIndex = SectionIndexOfRow(row);
    // A header row gives -1 here: in section 1 starting at row 1, row 1 gives -1 and row 2 gives
    // sub item 0.
    subIndex = row - SectionRow(sectionIndex) - 1;
    return true;
}

std::string TSectionListModel::SubItemTextAt(int sectionidx, int subitemidx) const
{
    const TListSection& section = Section(sectionidx);
    // An index at or past the end gives an empty text, which is checked before the negative case
    // raises.
    if (subitemidx >= static_cast<int>(section.SubItems.size())) return std::string();
    if (subitemidx < 0) RaiseListIndexError(subitemidx);
    const std::string& text = section.SubItems[static_cast<std::size_t>(subitemidx)];
    if (richText_ && text.find("{\\") != std::string::npos) return RtfToPlainText(text);
    return text;
}

void TSectionListModel::SetRichText(bool on)
{
    if (richText_ == on) return;
    richText_ = on;
    ++textVersion_;  // the texts as shown change
    // The counts were measured on the text as shown, which the switch changes for every rich text
    // item.
    InvalidateLineCounts();
    Changed();
}

// ---------------------------------------------------------------------------
// Selection and bulk changes

int TSectionListModel::ItemIndex() const
{
    if (selSection_ < 0) return -1;
    // Derived from the entry each time, so the row follows moves of earlier sections: header at
    // row 4 with sub item 1 gives row 6.
    return SectionRow(selSection_) + 1 + selSub_;
}

void TSectionListModel::SetItemIndex(int row)
{
    int section = -1;
    int sub = -1;
    if (!RowItem(row, section, sub)) {
        section = -1;
        sub = -1;
    }
    // A selection that stays where it is triggers no notification.
    if (section == selSection_ && sub == selSub_) return;
    selSection_ = section;
    selSub_ = sub;
    SelectionChanged();
}

void TSectionListModel::BeginSectionUpdate()
{
    ++updateCount_;
}

void TSectionListModel::EndSectionUpdate()
{
    if (updateCount_ > 0) --updateCount_;
    // Notifies whenever the counter ends at 0, even if nothing changed in between, and also on an
    // End without a matching Begin.
    if (updateCount_ == 0 && observer_ != nullptr) observer_->SectionListChanged();
}

void TSectionListModel::ExpandAllSections()
{
    TSectionUpdateGuard update(*this);
    // The guard turns one notification per section into a single one at its end.
    for (int i = 0; i < Count(); ++i) SetState(i, lssExpanded);
}

void TSectionListModel::ContractAllSections()
{
    TSectionUpdateGuard update(*this);
    // Moves the selection to the first header before the sub items vanish; with no sections, row 0
    // selects none.
    if (ItemIndex() != 0) SetItemIndex(0);
    for (int i = 0; i < Count(); ++i) SetState(i, lssContracted);
}

// ---------------------------------------------------------------------------
// Line count cache

int TSectionListModel::CachedLineCount(int index, int subIndex) const
{
    if (index < 0 || index >= Count()) return 0;
    const LineCache& cache = lineCache_[static_cast<std::size_t>(index)];
    // A count from an older generation reads as unmeasured.
    if (cache.generation != lineGeneration_) return 0;
    if (subIndex < 0 || subIndex >= static_cast<int>(cache.lines.size())) return 0;
    return cache.lines[static_cast<std::size_t>(subIndex)];
}

void TSectionListModel::StoreLineCount(int index, int subIndex, int lines) const
{
    if (index < 0 || index >= Count()) return;
    const TListSection& section = sections_[static_cast<std::size_t>(index)];
    if (subIndex < 0 || subIndex >= static_cast<int>(section.SubItems.size())) return;
    LineCache& cache = lineCache_[static_cast<std::size_t>(index)];
    if (cache.generation != lineGeneration_) {
        // A stale cache is sized afresh to the current sub items, all unmeasured, before the first
        // new count goes in.
        cache.lines.assign(section.SubItems.size(), 0);
        cache.generation = lineGeneration_;
    }
    // Clamped so that a stored count is never 0, which would read as unmeasured, and fits 16 bits:
    // 0 is stored as 1, 70000 as 65535.
    cache.lines[static_cast<std::size_t>(subIndex)] =
        static_cast<std::uint16_t>(std::clamp(lines, 1, int(std::numeric_limits<std::uint16_t>::max())));
}

// ---------------------------------------------------------------------------
// INI file

void TSectionListModel::Assign(std::vector<TListSection> sections)
{
    TSectionUpdateGuard update(*this);
    // Clear runs inside the guard, so its notification is held back; it also drops the selection.
    Clear();
    sections_ = std::move(sections);
    // Fresh caches carry generation 0, so every line count starts unmeasured.
    lineCache_.assign(sections_.size(), LineCache());
    offsetsValid_ = false;
    TextChanged();
}
