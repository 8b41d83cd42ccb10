/*
 * Exercises TSectionListModel, which holds sections that each have a caption, an expanded or
 * contracted state and sub items, and shows them as rows: one per section header, followed by one
 * per sub item while that section is expanded. The tests trace how rows map to sections and sub
 * items, and how the selected row follows its entry through inserts, deletes and state changes.
 * They also check that a change notifies the observer once, or only at the outermost end of nested
 * Begin/End updates, and that cached line counts move with their sub items. A bad index throws an
 * error that names that index.
 */
#include "base/errors.h"
#include "controls/core/sectionlist.h"
#include "tests/kit/testkit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using qvtest::ErrorOf;

// A (expanded: a0, a1), B (contracted: b0, b1, b2), C (expanded: c0):
// rows 0 A, 1 a0, 2 a1, 3 B, 4 C, 5 c0.
void FillExample(TSectionListModel& model)
{
    // Add returns the new section's index, passed straight on to SetSubItems.
    model.SetSubItems(model.Add("A"), {"a0", "a1"});
    model.SetSubItems(model.Add("B"), {"b0", "b1", "b2"});
    model.SetSubItems(model.Add("C"), {"c0"});
    // Sections 0 and 2 are A and C; B keeps the contracted state every new section starts with.
    model.SetState(0, lssExpanded);
    model.SetState(2, lssExpanded);
}

// Counts SectionListChanged calls so the tests can see how often the model notifies.
class CountingObserver : public TSectionListObserver {
public:
    int Count = 0;
    void SectionListChanged() override { ++Count; }
};

}  // namespace

TEST(SectionList, NewSectionDefaults)
{
    TSectionListModel model;
    EXPECT_EQ(model.Add("X"), 0);
    EXPECT_EQ(model.Add("Y"), 1);
    EXPECT_EQ(model.Section(1).Caption, "Y");
    EXPECT_EQ(model.Section(1).State, lssContracted);
    EXPECT_EQ(model.Section(1).Lines, slNone);
    EXPECT_EQ(model.RowCount(), 2);
    EXPECT_EQ(model.ItemIndex(), -1);
}

TEST(SectionList, SectionIndexOfRowFollowsTheExample)
{
    TSectionListModel model;
    EXPECT_EQ(model.SectionIndexOfRow(0), -1);  // no sections
    EXPECT_EQ(model.SectionIndexOfRow(-1), -1);
    FillExample(model);
    EXPECT_EQ(model.RowCount(), 6);
    // Rows outside the list are clamped: negative ones give section 0 and rows past the end the
    // last section; only an empty model gives -1.
    const std::vector<std::pair<int, int>> cases = {{-1, 0}, {-7, 0}, {0, 0}, {1, 0}, {2, 0},      {3, 1},
                                                    {4, 2},  {5, 2},  {6, 2}, {9, 2}, {1000000, 2}};
    for (const auto& [row, section] : cases) EXPECT_EQ(model.SectionIndexOfRow(row), section) << "row " << row;
}

TEST(SectionList, RowsMapToSectionAndSubItem)
{
    TSectionListModel model;
    FillExample(model);
    // Pairs of (section, sub item) for rows 0 to 5; -1 marks a header row.
    const std::vector<std::pair<int, int>> items = {{0, -1}, {0, 0}, {0, 1}, {1, -1}, {2, -1}, {2, 0}};
    for (int row = 0; row < 6; ++row) {
        int section = -9;
        int sub = -9;
        ASSERT_TRUE(model.RowItem(row, section, sub));
        EXPECT_EQ(std::make_pair(section, sub), items[static_cast<std::size_t>(row)]) << "row " << row;
    }
    int section = 0;
    int sub = 0;
    // Unlike SectionIndexOfRow, RowItem rejects rows outside the list.
    EXPECT_FALSE(model.RowItem(6, section, sub));
    EXPECT_FALSE(model.RowItem(-1, section, sub));
    EXPECT_EQ(model.SectionRow(2), 4);
    model.SetState(1, lssExpanded);  // B's rows come in after its header
    EXPECT_EQ(model.RowCount(), 9);
    // C's header moves from row 4 to 7, after B's three sub items.
    EXPECT_EQ(model.SectionRow(2), 7);
    EXPECT_EQ(model.SectionIndexOfRow(6), 1);
}

TEST(SectionList, SubItemTextAt)
{
    TSectionListModel model;
    FillExample(model);
    // The first sub item is RTF and is shown as plain text; the second, not starting as RTF, comes
    // back unchanged, braces and all, while RtfToPlainText on its own would drop them.
    model.AddSubItem(1, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 C:\\\\A.INI\\par\n}");
    model.AddSubItem(1, "plain \\ text { with } braces");
    EXPECT_EQ(model.SubItemTextAt(0, 1), "a1");
    EXPECT_EQ(model.SubItemTextAt(1, 3), "C:\\A.INI");
    EXPECT_EQ(model.SubItemTextAt(1, 4), "plain \\ text { with } braces");
    // A sub index past the end gives empty text, yet a section out of range or a negative sub
    // index throws.
    EXPECT_EQ(model.SubItemTextAt(1, 5), "");  // past the end: empty text
    EXPECT_EQ(model.SubItemTextAt(2, 99), "");
    EXPECT_EQ(ErrorOf([&] { model.SubItemTextAt(3, 0); }), "List index out of bounds (3)");
    EXPECT_EQ(ErrorOf([&] { model.SubItemTextAt(0, -1); }), "List index out of bounds (-1)");
}

TEST(SectionList, IndexChecksNameTheOffendingIndex)
{
    TSectionListModel model;
    FillExample(model);
    EXPECT_EQ(ErrorOf([&] { model.Section(3); }), "List index out of bounds (3)");
    EXPECT_EQ(ErrorOf([&] { model.Section(-1); }), "List index out of bounds (-1)");
    EXPECT_EQ(ErrorOf([&] { model.Delete(5); }), "List index out of bounds (5)");
    EXPECT_EQ(ErrorOf([&] { model.DeleteSubItem(9, 0); }), "List index out of bounds (9)");
    // A has two sub items, so index 2 is out; C has one, so index 1 is out.
    EXPECT_EQ(ErrorOf([&] { model.DeleteSubItem(0, 2); }), "List index out of bounds (2)");
    EXPECT_EQ(ErrorOf([&] { model.SetSubItem(2, 1, "x"); }), "List index out of bounds (1)");
    EXPECT_EQ(ErrorOf([&] { model.SetCaption(-2, "x"); }), "List index out of bounds (-2)");
    EXPECT_EQ(ErrorOf([&] { model.AddSubItem(3, "x"); }), "List index out of bounds (3)");
    EXPECT_EQ(model.RowCount(), 6);  // nothing changed
}

TEST(SectionList, SelectionStaysOnItsEntry)
{
    TSectionListModel model;
    FillExample(model);
    // Trace: c0 is row 5; B's three rows put it at 8; deleting b0 gives 7; deleting A and its two
    // rows gives 4. B and C are then sections 0 and 1, so contracting C moves the selection to its
    // header, row 3.
    model.SetItemIndex(5);           // c0
    model.SetState(1, lssExpanded);  // B's three rows come before it
    EXPECT_EQ(model.ItemIndex(), 8);
    model.DeleteSubItem(1, 0);
    EXPECT_EQ(model.ItemIndex(), 7);
    model.Delete(0);  // A and its two rows go
    EXPECT_EQ(model.ItemIndex(), 4);
    model.SetState(1, lssContracted);  // the selected sub item's section: its header
    EXPECT_EQ(model.ItemIndex(), 3);

    model.SetItemIndex(2);      // b2; rows 0 B, 1 b1, 2 b2, 3 C
    // After deleting b2, b1 at row 1 is the last sub item left; emptying B then leaves its header,
    // row 0.
    model.DeleteSubItem(0, 1);  // the selected line itself: the last one left
    EXPECT_EQ(model.ItemIndex(), 1);
    model.SetSubItems(0, {});
    EXPECT_EQ(model.ItemIndex(), 0);
    model.Delete(0);  // the selected section: the row taking its place
    EXPECT_EQ(model.ItemIndex(), 0);
    EXPECT_EQ(model.Section(0).Caption, "C");
    model.Clear();
    EXPECT_EQ(model.ItemIndex(), -1);
}

TEST(SectionList, SetItemIndexOutsideSelectsNone)
{
    TSectionListModel model;
    FillExample(model);
    model.SetItemIndex(4);
    EXPECT_EQ(model.ItemIndex(), 4);
    // Row 6 equals RowCount, so it is outside and clears the selection rather than being clamped.
    model.SetItemIndex(6);
    EXPECT_EQ(model.ItemIndex(), -1);
    model.SetItemIndex(-1);
    EXPECT_EQ(model.ItemIndex(), -1);
}

TEST(SectionList, BulkExpandAndContract)
{
    TSectionListModel model;
    model.ContractAllSections();  // empty: selecting row 0 has no effect
    EXPECT_EQ(model.ItemIndex(), -1);
    FillExample(model);
    model.SetItemIndex(5);
    model.ExpandAllSections();
    EXPECT_EQ(model.RowCount(), 9);
    EXPECT_EQ(model.ItemIndex(), 8);  // expanding does not select
    model.ContractAllSections();
    EXPECT_EQ(model.RowCount(), 3);
    // Contracting every section puts the selection on row 0, not on C's header at row 2 as
    // contracting C alone would.
    EXPECT_EQ(model.ItemIndex(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(model.Section(i).State, lssContracted);
    EXPECT_EQ(model.UpdateCount(), 0);
}

TEST(SectionList, UpdateCounterNotifiesOnce)
{
    TSectionListModel model;
    CountingObserver observer;
    model.SetObserver(&observer);
    FillExample(model);
    // Three Add, three SetSubItems and two SetState calls give 8.
    EXPECT_EQ(observer.Count, 8);  // one per change outside an update

    observer.Count = 0;
    model.BeginSectionUpdate();
    model.BeginSectionUpdate();
    model.Add("D");
    model.AddSubItem(3, "d0");
    model.ExpandAllSections();
    model.EndSectionUpdate();
    EXPECT_EQ(model.UpdateCount(), 1);
    EXPECT_EQ(observer.Count, 0);
    // All four sections expanded: A 3 rows, B 4, C 2 and D 2 make 11, though the observer has not
    // yet been told.
    EXPECT_EQ(model.RowCount(), 11);  // rows change at once all the same
    model.EndSectionUpdate();
    EXPECT_EQ(observer.Count, 1);

    observer.Count = 0;
    // ExpandAllSections notifies even when no state changes, whereas SetState with the same state
    // below does not.
    model.ExpandAllSections();  // nothing to change: still once
    EXPECT_EQ(observer.Count, 1);
    // An unmatched EndSectionUpdate leaves the counter at 0 and still notifies.
    model.EndSectionUpdate();  // at 0 already: stays 0, notifies
    EXPECT_EQ(model.UpdateCount(), 0);
    EXPECT_EQ(observer.Count, 2);
    model.SetState(0, lssExpanded);  // same state: no change
    EXPECT_EQ(observer.Count, 2);
}

TEST(SectionList, LineCountsFollowTheSubItems)
{
    TSectionListModel model;
    FillExample(model);
    // StoreLineCount caches a count per sub item, and 0 reads back for any entry with none stored.
    model.StoreLineCount(1, 0, 2);
    model.StoreLineCount(1, 2, 3);
    EXPECT_EQ(model.CachedLineCount(1, 1), 0);
    model.DeleteSubItem(1, 0);
    EXPECT_EQ(model.CachedLineCount(1, 0), 0);
    // Deleting sub item 0 shifts the count stored for sub item 2 down to index 1.
    EXPECT_EQ(model.CachedLineCount(1, 1), 3);
    model.AddSubItem(1, "new");
    EXPECT_EQ(model.CachedLineCount(1, 1), 3);
    EXPECT_EQ(model.CachedLineCount(1, 2), 0);
    // Replacing a sub item's text drops its cached count; the other entries stay.
    model.SetSubItem(1, 1, "changed");
    EXPECT_EQ(model.CachedLineCount(1, 1), 0);
    model.StoreLineCount(0, 0, 4);
    model.InvalidateLineCounts();
    EXPECT_EQ(model.CachedLineCount(0, 0), 0);
    // A section out of range gives 0 rather than throwing.
    EXPECT_EQ(model.CachedLineCount(7, 0), 0);
}

TEST(SectionList, LargeListMapsRows)
{
    TSectionListModel model;
    model.BeginSectionUpdate();
    // Inside one update, 1000 sections get 100 sub items each; expanded, each has 101 rows, so row
    // 202 is section 2's header and row 97 is section 0's sub item 96.
    for (int s = 0; s < 1000; ++s) {
        std::vector<std::string> items(100, "IDENT=value");
        model.SetSubItems(model.Add("SECTION" + std::to_string(s)), std::move(items));
    }
    model.ExpandAllSections();
    model.EndSectionUpdate();
    EXPECT_EQ(model.RowCount(), 101000);
    // A step of 97 samples rows across every section without checking each one.
    for (int row = 0; row < 101000; row += 97) {
        int section = 0;
        int sub = 0;
        ASSERT_TRUE(model.RowItem(row, section, sub));
        EXPECT_EQ(section, row / 101);
        EXPECT_EQ(sub, row % 101 - 1);
    }
}

// ---------------------------------------------------------------------------
// Sections stored in an INI file
