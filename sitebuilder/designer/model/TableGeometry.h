#pragma once
// The geometry of the cell table: rows and columns sized to their largest
// cells (or to the size the user gave a cell), spanned cells joined into
// their owner, the panels placed row by row with their controls, the side,
// title and bottom areas and the page around the table, and the controls of
// a cell moved by its alignments.
#include <cstddef>
#include <vector>

#include "sitebuilder/designer/model/LayoutState.h"

class TTableGeometry {
public:
    explicit TTableGeometry(TLayoutState& s) : s_(s) {}

    // Sizes rows and columns to their largest cells; !layout: spreads the selected cell's new size first.
    bool HenkouTableSize(bool layout);
    // Hides the cell panels beyond the table's current cells.
    void HihyoujiTable();
    // Places the table again: aligned in the view, cells row by row, side area, items by cell alignment.
    void TableSaihaichi();
    // After the selected cell was resized by mouse: its row and column take
    // the size and the table is placed again; false when it cannot be.
    bool ChangeTableSize(int cell);
    // Moves the items of `cell` inside its panel by the cell's horizontal and vertical alignment.
    void GroupHaichi(int cell);
    // Whether the controls of `cell` are indexed (the table was placed).
    bool Placed(int cell) const { return cell >= 0 && cell < static_cast<int>(byCell_.size()); }

private:
    struct TTracks;
    struct TSpan {
        int r0 = 0, r1 = -1, c0 = 0, c1 = -1;  // the resized rows and columns
    };
    // The selected cell's size shared out over the rows and columns it spans.
    bool SpreadSelectedSize(TTracks& t, TSpan& span);
    // Each track grows to its cells (a resized track gives them its size).
    void TakeCellSizes(TTracks& t, const TSpan& span, bool layout);
    // A cell with a size of its own sets its row and column.
    void TakeFixedSizes(TTracks& t, bool layout);
    // The last track a spanning cell covers grows to hold it.
    void WidenForSpans(TTracks& t);
    // Every cell panel takes its row's height and its column's width.
    void SizeCells(TTracks& t);
    // A spanned cell's panel hides; its owner grows by it.
    void JoinSpannedCells();
    // The width of the first row of cells; height: the lowest visible cell bottom.
    int GetTableWidth(int& height) const;
    // Lays the cell panels out row by row with their items; tableHeight: the table's bottom.
    void ZentaiSaihyouji(int left, int& tableHeight, bool moveFirst);
    // Places the side, title and bottom areas around the table and sizes the page.
    void ShowSidePanel(int tableWidth, int tableHeight, int left);
    // The size of a cell's lines of items as they were made.
    void GetGroupSize(int cell, int& width, int& height) const;
    // Moves the controls of `cell` (not radio buttons) by dx, dy and records their positions.
    void MoveShozokuItem(int cell, int dx, int dy);
    // The controls of each cell, for the moves of the geometry pass.
    void IndexCells();

    TLayoutState& s_;
    std::vector<int> rememberTate_, rememberYoko_;
    std::vector<std::vector<std::size_t>> byCell_;
};
