#pragma once
// The content of a section list: an ordered list of sections, each a header row
// followed, while the section is expanded, by one row per sub item.
//
// Rows are numbered from 0. Per-section row offsets are kept as prefix sums,
// rebuilt lazily after a change, so that mapping a row to its section costs
// O(log n) however long the list is.
//
// The selected row is kept as the entry it designates (a section header or
// one sub item), so it stays on the same entry when rows appear or disappear
// elsewhere. When the entry itself goes away, the selection moves to the
// nearest sensible row: the header of a contracted section, the row that took
// the place of a deleted one, or the last row.
#include <cstdint>
#include <string>
#include <vector>

enum TListSectionState { lssExpanded = 0, lssContracted = 1 };
enum TSectionLines { slNone, slHorizontal };
enum TListNodeType { lnFlat = 0, ln3D = 1, lnGlyph = 2 };

struct TListSection {
    std::string Caption;
    std::vector<std::string> SubItems;  // ordered, repeats allowed
    TListSectionState State = lssContracted;
    TSectionLines Lines = slNone;
};

// Told about every change of a list, so that it can lay out and repaint.
class TSectionListObserver {
public:
    virtual ~TSectionListObserver() = default;
    // Rows, texts, states or the selection changed. Not called while the
    // update counter is above 0; lowering it to 0 calls it once.
    virtual void SectionListChanged() = 0;
};

class TSectionListModel {
public:
    TSectionListModel() = default;
    TSectionListModel(const TSectionListModel&) = delete;
    TSectionListModel& operator=(const TSectionListModel&) = delete;

    void SetObserver(TSectionListObserver* observer) { observer_ = observer; }

    int Count() const { return static_cast<int>(sections_.size()); }
    const TListSection& Section(int index) const;  // index-checked
    int Add(const std::string& caption);           // contracted, slNone; returns the index
    void Delete(int index);                        // index-checked
    void Clear();                                  // last section first
    void SetCaption(int index, const std::string& caption);
    void SetSubItems(int index, std::vector<std::string> items);
    void AddSubItem(int index, const std::string& text);
    void DeleteSubItem(int index, int subIndex);  // checks the section, then the sub item
    void SetSubItem(int index, int subIndex, const std::string& text);
    void SetState(int index, TListSectionState state);
    void ToggleState(int index);
    void SetLines(int index, TSectionLines lines);

    // Row model.
    int RowCount() const;
    int SectionIndexOfRow(int row) const;  // -1 without sections; last section past the end
    int SectionRow(int index) const;       // row of a section's header (index-checked)
    int RowsOfSection(int index) const;    // 1, plus its sub items while expanded
    // Section and sub item of a row; sub item -1 for a header row. False for a
    // row outside the list.
    bool RowItem(int row, int& sectionIndex, int& subIndex) const;
    // The text of a sub item as the list shows it: a text holding "{\" is read
    // as rich text and given as plain text, unless rich text is off.
    std::string SubItemTextAt(int sectionidx, int subitemidx) const;
    bool RichText() const { return richText_; }
    void SetRichText(bool on);

    // Grows with every change of the sections or their texts (not of states,
    // lines or the selection): a reader that keeps something computed from
    // the texts knows by it when to compute again.
    std::uint64_t TextVersion() const { return textVersion_; }

    // Selection.
    int ItemIndex() const;       // selected row, -1 for none
    void SetItemIndex(int row);  // a row outside the list selects none

    // Counts the changes of rows, texts, states and lines; the selection
    // moving alone leaves it as it is.
    std::uint64_t Revision() const { return revision_; }

    // Update counter.
    void BeginSectionUpdate();
    void EndSectionUpdate();
    int UpdateCount() const { return updateCount_; }

    void ExpandAllSections();
    void ContractAllSections();

    // Replaces every section at once (one change for the observer); the
    // selection is dropped.
    void Assign(std::vector<TListSection> sections);

    // Wrapped line counts of sub items, kept here for the widget that draws the
    // list so that they follow the sub items through every change. 0 means
    // "not measured". InvalidateLineCounts forgets all of them in O(1).
    int CachedLineCount(int index, int subIndex) const;
    void StoreLineCount(int index, int subIndex, int lines) const;
    void InvalidateLineCounts() const { ++lineGeneration_; }

private:
    struct LineCache {
        std::vector<std::uint16_t> lines;
        std::uint32_t generation = 0;
    };

    void CheckIndex(int index) const;
    void EnsureOffsets() const;
    void Changed();           // content changed: counts a revision, tells the observer
    void TextChanged();       // Changed(), after a change of the texts
    void SelectionChanged();  // tells the observer
    void ForgetLines(int index);

    std::vector<TListSection> sections_;
    mutable std::vector<LineCache> lineCache_;  // parallel to sections_
    mutable std::uint32_t lineGeneration_ = 1;
    mutable std::vector<int> rowEnd_;  // rows up to and including section i
    mutable bool offsetsValid_ = true;
    int selSection_ = -1;  // selected entry; -1 for none
    int selSub_ = -1;      // sub item of it, -1 for the header
    int updateCount_ = 0;
    bool richText_ = true;
    std::uint64_t textVersion_ = 0;
    std::uint64_t revision_ = 0;
    TSectionListObserver* observer_ = nullptr;
};

// RAII pair of BeginSectionUpdate / EndSectionUpdate.
class TSectionUpdateGuard {
public:
    explicit TSectionUpdateGuard(TSectionListModel& model)
        : model_(model)
    {
        model_.BeginSectionUpdate();
    }
    ~TSectionUpdateGuard() { model_.EndSectionUpdate(); }
    TSectionUpdateGuard(const TSectionUpdateGuard&) = delete;
    TSectionUpdateGuard& operator=(const TSectionUpdateGuard&) = delete;

private:
    TSectionListModel& model_;
};
