#include "controls/core/rowgeometry.h"

#include <algorithm>
#include <utility>

TRowGeometry::TRowGeometry(int rowCount, int viewportHeight, HeightFunction rowHeight)
    : rowCount_(std::max(0, rowCount))
    , viewportHeight_(viewportHeight)
    , rowHeight_(std::move(rowHeight))
{
}

int TRowGeometry::RowHeight(int row) const
{
    if (row < 0 || row >= rowCount_) return 0;
    return rowHeight_(row);
}

void TRowGeometry::ForEachRowOnScreen(int top, const std::function<bool(int row, int y, int height)>& visit) const
{
    if (top < 0) return;
    // The top row is on screen whatever its height; every other row as long
    // as it starts above the bottom edge.
    int y = 0;
    for (int row = top; row < rowCount_; ++row) {
        const int height = rowHeight_(row);
        if (!visit(row, y, height)) return;
        y += height;
        if (y >= viewportHeight_) return;
    }
}

int TRowGeometry::FirstRowFitting(int row) const
{
    int first = row;
    int used = RowHeight(row);
    while (first > 0) {
        const int above = RowHeight(first - 1);
        if (used + above > viewportHeight_) break;
        used += above;
        --first;
    }
    return first;
}

int TRowGeometry::LastFullRowFrom(int top) const
{
    int last = top;
    ForEachRowOnScreen(top, [&](int row, int y, int height) {
        if (y + height > viewportHeight_) return false;
        last = row;
        return true;
    });
    return last;
}

int TRowGeometry::RowAt(int top, int y) const
{
    if (y < 0) return -1;
    int found = -1;
    ForEachRowOnScreen(top, [&](int row, int rowY, int height) {
        if (y < rowY + height) found = row;
        return found < 0;
    });
    return found;
}

int TRowGeometry::RowY(int top, int row) const
{
    if (row < top) return -1;
    int found = -1;
    ForEachRowOnScreen(top, [&](int r, int y, int) {
        if (r == row) found = y;
        return found < 0;
    });
    return found;
}

int TRowGeometry::MaxTopRow() const
{
    if (rowCount_ == 0) return 0;
    return FirstRowFitting(rowCount_ - 1);
}

int TRowGeometry::PageStep(int top) const
{
    return std::max(1, LastFullRowFrom(top) - top + 1);
}

int TRowGeometry::TopRowShowing(int top, int row) const
{
    if (row < 0 || row >= rowCount_) return top;
    if (row < top) return row;
    if (row <= LastFullRowFrom(top)) return top;
    // The row goes to the bottom.
    return FirstRowFitting(row);
}

int TRowGeometry::PageDownRow(int top, int row) const
{
    // From above the last whole row on screen: to that row. Otherwise a page
    // further, at least one row.
    const int last = LastFullRowFrom(top);
    if (row >= top && row < last) return last;
    int next = LastFullRowFrom(std::max(row, 0));
    if (next <= row) next = row + 1;
    return std::min(next, rowCount_ - 1);
}

int TRowGeometry::PageUpRow(int top, int row) const
{
    // From below the top row, within the rows shown whole: to the top row.
    // Otherwise a page back, at least one row.
    if (row > top && row <= LastFullRowFrom(top)) return top;
    int first = FirstRowFitting(row);
    if (first >= row) first = row - 1;
    return std::max(first, 0);
}

int TRowGeometry::KeyTarget(TRowKey key, int top, int current) const
{
    if (rowCount_ == 0) return -1;
    switch (key) {
    case TRowKey::Up:
        return current < 0 ? 0 : std::max(current - 1, 0);
    case TRowKey::Down:
        return current < 0 ? 0 : std::min(current + 1, rowCount_ - 1);
    case TRowKey::Home:
        return 0;
    case TRowKey::End:
        return rowCount_ - 1;
    case TRowKey::PageDown:
        return PageDownRow(top, current < 0 ? top : current);
    case TRowKey::PageUp:
        return PageUpRow(top, current < 0 ? top : current);
    }
    return -1;
}
