/*
 * Sets up the shared state of a layout and answers two questions the passes ask about a cell: its
 * row and column, and its colour. Both prefer the cell's own record and fall back to values that
 * hold for the table or page.
 */
#include "sitebuilder/designer/model/LayoutState.h"

#include "shared/core/ColorText.h"
#include "shared/core/Fmt.h"
#include "shared/core/PropertyRows.h"

TLayoutState::TLayoutState(TEntryModel& m, TTextMeasurer& t) : model(m), measurer(t), panels(kTDParmCount) {
    ClearPositions();
    // Slot 0 is valid, so zero could not mean "none".
    r.lastSlot.fill(-1);
}

void TLayoutState::ClearPositions() {
    arPos.assign(model.arForm.size(), TArPos{});
    for (TArPos& p : arPos) p.fill(-1);
}

// With spYoko 3, cell 8 counts as row (8-4)/3+1 = 2 and column (8-4)%3+1 = 2. Both stay 0 when
// neither source applies. A row beyond spTate is logged but still returned.
void TLayoutState::GetGyouRetsu(int cell, int& row, int& column) const {
    row = column = 0;
    if (cell < maxGnum && CellInRecords(cell) && Cell(cell).gyou != 0 && Cell(cell).retsu != 0) {
        row = Cell(cell).gyou;
        column = Cell(cell).retsu;
        return;
    }
    if (spYoko != 0 && cell >= 4) {
        row = (cell - 4) / spYoko + 1;
        column = (cell - 4) % spYoko + 1;
        if (row > spTate) Log(Fmt("  GetGyouRetsu gNum:%d 行:%d > %d", cell, row, spTate));
    }
}

TColor TLayoutState::GetItemColorGroup(int cell) const {
    TColor c = 0;
    std::string d;
    if (CellInRecords(cell) && ConvColorTextToWin(FixedText(Cell(cell).bgcolor), c, d)) return c;
    static const int tableColor = TPropertyRows::FindRow(3, "BGColor");
    static const int bodyColor = TPropertyRows::FindRow(2, "<BODY>Color");
    if (ConvColorTextToWin(model.props.Value(3, tableColor), c, d)) return c;
    if (ConvColorTextToWin(model.props.Value(2, bodyColor), c, d)) return c;
    return kColorBtnFace;
}
