// Finding text in a section list: which entries match under each option, in
// list order, and where a move from the selected entry lands.
#include "controls/core/finder.h"
#include "controls/core/sectionlist.h"

#include <gtest/gtest.h>

namespace {

using Hits = std::vector<TFindHit>;
using qvbase::TextEncoding;

// Sections get indexes in the order given, because each caption is added before its lines are set
// on the index Add returns; hits below are {section, item} pairs, with item -1 for the section
// caption itself.
void Fill(TSectionListModel& list, const std::vector<std::pair<std::string, std::vector<std::string>>>& sections)
{
    for (const auto& [caption, items] : sections) list.SetSubItems(list.Add(caption), items);
}

// One search: the text, the three options and the hits expected in list order.
struct FindCase {
    const char* text;
    bool matchCase;
    bool wholeWords;
    TFindScope scope;
    Hits expected;
};

TEST(ListFinder, IniLinesUnderEveryOption)
{
    TSectionListModel list;
    Fill(list, {{"Editor", {"Name=Vim", "path=/usr/bin/vim", "Colors=dark name", "bare"}},
                {"Tools", {"name=Make", "Version=4.3", "Vimrc=none"}},
                {"NAMES", {}},
                {"Édition", {"Clé=Valeur=été"}}});
    const TFindScope both = TFindScope::Both, names = TFindScope::Names, values = TFindScope::Values;
    // Traces: "vim" without case matches the value Vim at {0,0}, /usr/bin/vim at {0,1} and the
    // name Vimrc at {1,2}; whole words drops Vimrc, and match case drops the lowercase path. "s=d"
    // matches only in Both, where the whole line with its = is searched, and a line without = such
    // as "bare" counts as a name only.
    const std::vector<FindCase> cases = {
        {"vim", false, false, both, {{0, 0}, {0, 1}, {1, 2}}},
        {"Vim", true, false, both, {{0, 0}, {1, 2}}},
        {"vim", false, true, both, {{0, 0}, {0, 1}}},
        {"name", false, false, names, {{0, 0}, {1, 0}, {2, -1}}},
        {"name", false, false, values, {{0, 2}}},
        {"name", false, false, both, {{0, 0}, {0, 2}, {1, 0}, {2, -1}}},
        {"name", false, true, both, {{0, 0}, {0, 2}, {1, 0}}},
        {"NAME", true, false, both, {{2, -1}}},
        {"s=d", false, false, both, {{0, 2}}},
        {"s=d", false, false, names, {}},
        {"bare", false, false, names, {{0, 3}}},
        {"bare", false, false, values, {}},
        {"valeur=ÉTÉ", false, false, values, {{3, 0}}},
        {"ÉDITION", false, true, names, {{3, -1}}},
        {"CLÉ", true, false, both, {}},
        {"4.3", false, true, values, {{1, 1}}},
        {"", false, false, both, {}},
        {"absent", false, false, both, {}},
    };
    TListFinder finder(TFindLayout::IniLines);
    for (const FindCase& c : cases) {
        TFindOptions options;
        options.MatchCase = c.matchCase;
        options.WholeWords = c.wholeWords;
        options.Scope = c.scope;
        const Hits& found = finder.FindAll(list, TextEncoding::Utf8, c.text, options);
        EXPECT_EQ(found, c.expected) << "\"" << c.text << "\" case " << c.matchCase << " words " << c.wholeWords
                                     << " scope " << static_cast<int>(c.scope);
    }
}

TEST(ListFinder, FavoritesCaptionsAreNamesAndPathsValuesAndTheListIsFollowed)
{
    TSectionListModel list;
    Fill(list, {{"EDITORS", {"/etc/vim.ini", "/home/me/editors.ini"}}, {"VIM", {"/x.ini"}}});
    TListFinder finder(TFindLayout::Favorites);
    TFindOptions options;
    // With default options both scopes are searched without case: the path /etc/vim.ini gives
    // {0,0} and the caption VIM gives {1,-1}.
    EXPECT_EQ(finder.FindAll(list, TextEncoding::Utf8, "vim", options), (Hits{{0, 0}, {1, -1}}));
    options.Scope = TFindScope::Names;
    EXPECT_EQ(finder.FindAll(list, TextEncoding::Utf8, "editors", options), (Hits{{0, -1}}));
    options.Scope = TFindScope::Values;
    EXPECT_EQ(finder.FindAll(list, TextEncoding::Utf8, "editors", options), (Hits{{0, 1}}));

    // A change of the texts is seen by the next search.
    list.SetSubItem(1, 0, "/home/me/Editors/x.ini");
    EXPECT_EQ(finder.FindAll(list, TextEncoding::Utf8, "editors", options), (Hits{{0, 1}, {1, 0}}));
    // Deleting section 0 moves the old section 1 to index 0, so its changed path is now reported
    // as {0,0}.
    list.Delete(0);
    EXPECT_EQ(finder.FindAll(list, TextEncoding::Utf8, "editors", options), (Hits{{0, 0}}));
}

TEST(ListFinder, EightBitTextFoldsByItsCodePage)
{
    TSectionListModel list;
    Fill(list, {{"S", {"caf\xC9=1", "x=caf\xE9"}}});  // É and é in Windows-1252
    TListFinder finder(TFindLayout::IniLines);
    EXPECT_EQ(finder.FindAll(list, TextEncoding::Windows1252, "CAF\xE9", {}), (Hits{{0, 0}, {0, 1}}));
}

TEST(ListFinder, SlicedSearchKnowsItsEntryEarlyAndEndsWithEveryMatch)
{
    TSectionListModel list;
    // Four sections of 20000 lines with keys cycling K0..K999, so "k99=" matches K99= twenty times
    // per section, 80 in all; K990 to K999 do not, because a digit follows K99.
    for (int s = 0; s < 4; ++s) {
        std::vector<std::string> items;
        for (int i = 0; i < 20000; ++i) items.push_back("K" + std::to_string(i % 1000) + "=" + std::to_string(s));
        list.SetSubItems(list.Add("S" + std::to_string(s)), std::move(items));
    }
    TListFinder whole(TFindLayout::IniLines);
    const Hits all = whole.FindAll(list, TextEncoding::Utf8, "k99=", {});
    ASSERT_EQ(all.size(), size_t(80));

    for (const std::optional<TFindHit> from :
         {std::optional<TFindHit>(), std::optional<TFindHit>({2, 5000}), std::optional<TFindHit>({3, 19999})}) {
        TListFinder finder(TFindLayout::IniLines);
        finder.Start(list, TextEncoding::Utf8, "k99=", {}, from);
        int slices = 0;
        std::optional<TFindHit> early;
        // Work returns false while the search is unfinished; each false counts as one slice, and
        // the first Target seen, which may still be empty, is kept as early.
        while (!finder.Work(0)) {
            ++slices;
            if (!early) early = finder.Target();
        }
        EXPECT_GT(slices, 1);
        EXPECT_EQ(finder.Matches(), all);
        bool wrapped = false;
        const std::optional<TFindHit> target = finder.Target(&wrapped);
        ASSERT_TRUE(target.has_value());
        // A target reported before the search ends must not change when the later matches arrive.
        if (early) {
            EXPECT_EQ(*early, *target);
        }
        // The expected target is what a plain StepTo with Here gives on the full match list from
        // the same start.
        const TFindStep step = StepTo(all, from, TFindMove::Here);
        EXPECT_EQ(*target, all[static_cast<std::size_t>(step.Index)]);
        EXPECT_EQ(wrapped, step.Wrapped);
    }
}

TEST(ListFinder, MovesFromTheSelectedEntryWrapAtTheEnds)
{
    // A caption, {0,-1}, sorts before the items of its own section.
    const Hits matches = {{0, -1}, {0, 2}, {3, 1}};
    struct MoveCase {
        std::optional<TFindHit> from;
        TFindMove move;
        int index;
        bool wrapped;
    };
    // Here stays on a selected match, or goes to the next match after a non-match entry, so {1,-1}
    // lands on {3,1}; Next past the last and Previous before the first wrap, as does Here from
    // {5,0}, beyond every match.
    const std::vector<MoveCase> cases = {
        {std::nullopt, TFindMove::Here, 0, false},     {std::nullopt, TFindMove::Next, 0, false},
        {std::nullopt, TFindMove::Previous, 2, false}, {TFindHit{0, 2}, TFindMove::Here, 1, false},
        {TFindHit{0, 2}, TFindMove::Next, 2, false},   {TFindHit{0, 2}, TFindMove::Previous, 0, false},
        {TFindHit{1, -1}, TFindMove::Here, 2, false},  {TFindHit{1, -1}, TFindMove::Previous, 1, false},
        {TFindHit{3, 1}, TFindMove::Next, 0, true},    {TFindHit{0, -1}, TFindMove::Previous, 2, true},
        {TFindHit{5, 0}, TFindMove::Here, 0, true},
    };
    for (const MoveCase& c : cases) {
        const TFindStep step = StepTo(matches, c.from, c.move);
        EXPECT_EQ(step.Index, c.index) << static_cast<int>(c.move);
        EXPECT_EQ(step.Wrapped, c.wrapped) << static_cast<int>(c.move);
    }
    // An empty match list gives index -1.
    EXPECT_EQ(StepTo({}, TFindHit{0, 0}, TFindMove::Next).Index, -1);
}

}  // namespace
