#pragma once
// The cell panels of the table: one per cell of the table's rows x columns,
// with the cell records' rows, columns and spans, and their form in the
// layout's result (size, colour, border, caption).
#include "sitebuilder/designer/model/LayoutState.h"

class TCellPanels {
public:
    explicit TCellPanels(TLayoutState& s) : s_(s) {}

    // Makes the cell panels of the table's rows x columns; false when there
    // would be too many or the cell records were made afresh.
    bool GenerateTable();
    // Cell panel `cell` of width x height (its own size when it has one), with its row and column.
    void MakeGroupItem(int cell, int width, int height);
    // Each cell covered by a spanning cell takes that cell as its proxy.
    void SetSpanGroup();
    // The cell panels of the result from the panel state.
    void Finish();
    // While no cell is selected and a table stands, `cell` takes the
    // selection colour and every other cell panel its own colour again.
    void PaintCellColors(int cell);
    // Cell panel `cell` of the result takes its cell's colour again.
    void Recolor(int cell);

private:
    // Gives each cell of the table a record with its row and column; false when they were made afresh.
    bool SetteiArIDParm();

    TLayoutState& s_;
};
