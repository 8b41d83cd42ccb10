#pragma once
// Vertical geometry of a list that scrolls by whole rows: which rows a viewport
// shows from a given top row, where they are, and where scrolling and the
// navigation keys lead. Plain integer arithmetic on row heights; it knows
// nothing of what the rows hold or how they are drawn.
//
// Rows are numbered from 0 to RowCount() - 1 and are at least one pixel high.
// The top row is shown at y 0; the rows after it follow without gaps. A row is
// "on screen" when it is the top row or starts above the viewport's bottom
// edge; it is "shown whole" when it also ends at or above that edge.
#include <functional>

enum class TRowKey { Up, Down, Home, End, PageUp, PageDown };

class TRowGeometry {
public:
    using HeightFunction = std::function<int(int row)>;

    // rowHeight is asked only for rows 0 .. rowCount - 1, and only for rows
    // near the ones a question is about, so it may measure lazily.
    TRowGeometry(int rowCount, int viewportHeight, HeightFunction rowHeight);

    int RowCount() const { return rowCount_; }
    int ViewportHeight() const { return viewportHeight_; }
    int RowHeight(int row) const;  // 0 for a row outside the list

    // The first row from which `row` still fits whole at the bottom of the
    // viewport; `row` itself when it alone is taller than the viewport.
    int FirstRowFitting(int row) const;
    // The last row from `top` on that is shown whole; `top` itself when even
    // it is taller than the viewport, or when it is outside the list.
    int LastFullRowFrom(int top) const;
    // The on-screen row at offset y below the top of the viewport; -1 above
    // it, below the last row, or past the rows on screen.
    int RowAt(int top, int y) const;
    // Offset of an on-screen row below the top of the viewport; -1 for a row
    // that is not on screen.
    int RowY(int top, int row) const;
    // Calls visit(row, y, height) for each on-screen row from `top` down,
    // while visit returns true.
    void ForEachRowOnScreen(int top, const std::function<bool(int row, int y, int height)>& visit) const;

    // Scrolling. The top row ranges over 0 .. MaxTopRow(): the last page is
    // as many rows as fit whole at the bottom, at least one.
    int MaxTopRow() const;        // 0 without rows
    int PageStep(int top) const;  // rows shown whole from `top`, at least 1
    // The top row after the least scrolling that shows `row` whole (or from
    // its top, when it is taller than the viewport); `top` for a row outside
    // the list.
    int TopRowShowing(int top, int row) const;

    // Where a key moves the current row: -1 without rows. current is -1 when
    // no row is current; Up and Down then go to row 0, the page keys start
    // from the top row.
    int PageDownRow(int top, int row) const;
    int PageUpRow(int top, int row) const;
    int KeyTarget(TRowKey key, int top, int current) const;

private:
    int rowCount_;
    int viewportHeight_;
    HeightFunction rowHeight_;
};
