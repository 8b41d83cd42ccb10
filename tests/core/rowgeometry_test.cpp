#include "controls/core/rowgeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Layout {
    const char* Name;
    std::vector<int> Heights;
    int Viewport;
};

// Ten rows of 10 in a viewport of 35: three rows whole and a part of a fourth.
const Layout kTens{"tens", {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}, 35};
// Row 1 is taller than the viewport.
const Layout kTall{"tall", {10, 50, 10, 10}, 30};
// A viewport with no height still shows its top row.
const Layout kFlat{"flat", {10, 10, 10}, 0};
const Layout kEmpty{"empty", {}, 100};

TRowGeometry GeometryOf(const Layout& layout)
{
    const std::vector<int>* heights = &layout.Heights;
    return TRowGeometry(static_cast<int>(heights->size()), layout.Viewport,
                        [heights](int row) { return heights->at(static_cast<std::size_t>(row)); });
}

enum class Query { FirstRowFitting, LastFullRowFrom, RowAt, RowY, MaxTopRow, PageStep, TopRowShowing };

const char* NameOf(Query query)
{
    switch (query) {
    case Query::FirstRowFitting:
        return "FirstRowFitting";
    case Query::LastFullRowFrom:
        return "LastFullRowFrom";
    case Query::RowAt:
        return "RowAt";
    case Query::RowY:
        return "RowY";
    case Query::MaxTopRow:
        return "MaxTopRow";
    case Query::PageStep:
        return "PageStep";
    case Query::TopRowShowing:
        return "TopRowShowing";
    }
    return "?";
}

int Ask(const TRowGeometry& geometry, Query query, int top, int arg)
{
    switch (query) {
    case Query::FirstRowFitting:
        return geometry.FirstRowFitting(arg);
    case Query::LastFullRowFrom:
        return geometry.LastFullRowFrom(top);
    case Query::RowAt:
        return geometry.RowAt(top, arg);
    case Query::RowY:
        return geometry.RowY(top, arg);
    case Query::MaxTopRow:
        return geometry.MaxTopRow();
    case Query::PageStep:
        return geometry.PageStep(top);
    case Query::TopRowShowing:
        return geometry.TopRowShowing(top, arg);
    }
    return -99;
}

const char* NameOf(TRowKey key)
{
    switch (key) {
    case TRowKey::Up:
        return "Up";
    case TRowKey::Down:
        return "Down";
    case TRowKey::Home:
        return "Home";
    case TRowKey::End:
        return "End";
    case TRowKey::PageUp:
        return "PageUp";
    case TRowKey::PageDown:
        return "PageDown";
    }
    return "?";
}

}  // namespace

TEST(RowGeometry, Queries)
{
    // arg is the row or the y offset the query is about; unused ones are 0.
    struct Case {
        const Layout* layout;
        Query query;
        int top;
        int arg;
        int expected;
    };
    const Case cases[] = {
        {&kTens, Query::LastFullRowFrom, 0, 0, 2},
        {&kTens, Query::LastFullRowFrom, 8, 0, 9},    // the list ends first
        {&kTens, Query::LastFullRowFrom, 10, 0, 10},  // outside the list: the row given
        {&kTens, Query::LastFullRowFrom, -1, 0, -1},
        {&kTens, Query::FirstRowFitting, 0, 9, 7},
        {&kTens, Query::FirstRowFitting, 0, 2, 0},
        {&kTens, Query::MaxTopRow, 0, 0, 7},
        {&kTens, Query::PageStep, 0, 0, 3},
        {&kTens, Query::PageStep, 8, 0, 2},
        {&kTens, Query::RowAt, 0, 0, 0},
        {&kTens, Query::RowAt, 0, 9, 0},
        {&kTens, Query::RowAt, 0, 10, 1},
        {&kTens, Query::RowAt, 0, 34, 3},   // the part of row 3 on screen
        {&kTens, Query::RowAt, 0, 39, 3},   // row 3 goes on below the bottom edge
        {&kTens, Query::RowAt, 0, 40, -1},  // row 4 starts below it
        {&kTens, Query::RowAt, 0, -1, -1},
        {&kTens, Query::RowAt, 5, 12, 6},
        {&kTens, Query::RowAt, 8, 25, -1},  // below the last row
        {&kTens, Query::RowY, 0, 3, 30},
        {&kTens, Query::RowY, 0, 4, -1},
        {&kTens, Query::RowY, 2, 1, -1},  // above the top row
        {&kTens, Query::RowY, 2, 2, 0},
        {&kTens, Query::RowY, 7, 9, 20},
        {&kTens, Query::RowY, 7, 10, -1},
        {&kTens, Query::TopRowShowing, 0, 2, 0},  // shown whole already
        {&kTens, Query::TopRowShowing, 0, 3, 1},  // cut off: to the bottom
        {&kTens, Query::TopRowShowing, 5, 2, 2},  // above: to the top
        {&kTens, Query::TopRowShowing, 0, 9, 7},
        {&kTens, Query::TopRowShowing, 4, 10, 4},  // outside the list: no scrolling
        {&kTens, Query::TopRowShowing, 4, -1, 4},
        {&kTall, Query::LastFullRowFrom, 0, 0, 0},
        {&kTall, Query::LastFullRowFrom, 1, 0, 1},  // taller than the viewport: itself
        {&kTall, Query::LastFullRowFrom, 2, 0, 3},
        {&kTall, Query::FirstRowFitting, 0, 1, 1},
        {&kTall, Query::FirstRowFitting, 0, 2, 2},
        {&kTall, Query::FirstRowFitting, 0, 3, 2},
        {&kTall, Query::MaxTopRow, 0, 0, 2},
        {&kTall, Query::PageStep, 1, 0, 1},
        {&kTall, Query::RowAt, 1, 45, 1},
        {&kTall, Query::RowAt, 1, 55, -1},
        {&kTall, Query::RowY, 0, 1, 10},
        {&kTall, Query::RowY, 0, 2, -1},
        {&kTall, Query::RowY, 1, 2, -1},
        {&kTall, Query::TopRowShowing, 0, 1, 1},
        {&kTall, Query::TopRowShowing, 0, 3, 2},
        {&kFlat, Query::MaxTopRow, 0, 0, 2},
        {&kFlat, Query::LastFullRowFrom, 0, 0, 0},
        {&kFlat, Query::RowAt, 0, 5, 0},
        {&kFlat, Query::RowY, 0, 0, 0},
        {&kFlat, Query::RowY, 0, 1, -1},
        {&kEmpty, Query::MaxTopRow, 0, 0, 0},
        {&kEmpty, Query::LastFullRowFrom, 0, 0, 0},
        {&kEmpty, Query::PageStep, 0, 0, 1},
        {&kEmpty, Query::RowAt, 0, 5, -1},
        {&kEmpty, Query::RowY, 0, 0, -1},
        {&kEmpty, Query::TopRowShowing, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const TRowGeometry geometry = GeometryOf(*c.layout);
        EXPECT_EQ(Ask(geometry, c.query, c.top, c.arg), c.expected)
            << c.layout->Name << ": " << NameOf(c.query) << " top " << c.top << " arg " << c.arg;
    }
}

TEST(RowGeometry, Keys)
{
    // current -1: no row is current.
    struct Case {
        const Layout* layout;
        TRowKey key;
        int top;
        int current;
        int expected;
    };
    const Case cases[] = {
        {&kTens, TRowKey::Up, 0, -1, 0},
        {&kTens, TRowKey::Up, 0, 0, 0},
        {&kTens, TRowKey::Up, 3, 5, 4},
        {&kTens, TRowKey::Down, 4, -1, 0},
        {&kTens, TRowKey::Down, 0, 3, 4},
        {&kTens, TRowKey::Down, 7, 9, 9},
        {&kTens, TRowKey::Home, 7, 9, 0},
        {&kTens, TRowKey::End, 0, -1, 9},
        {&kTens, TRowKey::PageDown, 0, -1, 2},  // from the top row
        {&kTens, TRowKey::PageDown, 0, 1, 2},   // to the last row shown whole
        {&kTens, TRowKey::PageDown, 0, 2, 4},   // on it already: a page further
        {&kTens, TRowKey::PageDown, 3, 0, 2},   // above the screen: a page from there
        {&kTens, TRowKey::PageDown, 7, 9, 9},
        {&kTens, TRowKey::PageUp, 3, 5, 3},  // to the top row
        {&kTens, TRowKey::PageUp, 3, 3, 1},  // on it already: a page back
        {&kTens, TRowKey::PageUp, 3, -1, 1},
        {&kTens, TRowKey::PageUp, 0, 0, 0},
        {&kTens, TRowKey::PageUp, 0, -1, 0},
        {&kTens, TRowKey::PageUp, 0, 9, 7},    // below the screen: a page back from there
        {&kTall, TRowKey::PageDown, 0, 0, 1},  // at least one row
        {&kTall, TRowKey::PageDown, 1, 1, 2},
        {&kTall, TRowKey::PageUp, 2, 2, 1},
        {&kTall, TRowKey::PageUp, 2, 3, 2},
        {&kTall, TRowKey::PageUp, 0, 3, 2},
        {&kFlat, TRowKey::PageDown, 0, 0, 1},
        {&kFlat, TRowKey::PageUp, 2, 2, 1},
        {&kEmpty, TRowKey::Up, 0, -1, -1},
        {&kEmpty, TRowKey::Down, 0, -1, -1},
        {&kEmpty, TRowKey::Home, 0, -1, -1},
        {&kEmpty, TRowKey::End, 0, -1, -1},
        {&kEmpty, TRowKey::PageUp, 0, -1, -1},
        {&kEmpty, TRowKey::PageDown, 0, -1, -1},
    };
    for (const Case& c : cases) {
        const TRowGeometry geometry = GeometryOf(*c.layout);
        EXPECT_EQ(geometry.KeyTarget(c.key, c.top, c.current), c.expected)
            << c.layout->Name << ": " << NameOf(c.key) << " top " << c.top << " current " << c.current;
    }
}

TEST(RowGeometry, MeasuresOnlyTheRowsAsked)
{
    // A long list: the scroll range, a page and the rows on screen need the
    // heights of a few rows, never of the whole list.
    int asked = 0;
    const TRowGeometry geometry(1000000, 35, [&asked](int row) {
        ++asked;
        EXPECT_GE(row, 0);
        EXPECT_LT(row, 1000000);
        return 10;
    });
    EXPECT_EQ(geometry.MaxTopRow(), 999997);
    EXPECT_EQ(geometry.KeyTarget(TRowKey::PageDown, 500000, 500000), 500002);
    EXPECT_EQ(geometry.KeyTarget(TRowKey::PageUp, 999997, 999997), 999995);
    EXPECT_EQ(geometry.RowAt(999998, 15), 999999);
    EXPECT_LE(asked, 30);
}
