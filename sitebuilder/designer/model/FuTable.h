#pragma once
// The edits of the page table's structure (merge, split, insert and delete
// of rows and columns), the drop of an item into a cell's member list
// (CellMembers.h), the enable state of the table tools and the linkage of
// Submit buttons, on an entry model.
#include <string>
#include <vector>

#include "shared/core/EntryModel.h"
#include "sitebuilder/designer/model/CellMembers.h"
#include "sitebuilder/designer/model/FuDesign.h"

// Inserts the item at the place a drop at (left, top) means in the cell.
void SankaTDMember(TEntryModel& m, const std::vector<TArPos>& arPos, bool first, int item, int cell, int left,
                   int top, TEditNotes& notes);

// The enable state of the table tools.
struct TTableButtons {
    bool cellButtons = false;       // alignment and copy buttons enabled
    bool structureButtons = false;  // insert, merge, split, delete shown
    bool deleteRow = true, deleteColumn = true;
};
void SetTableButtonState(TTableButtons& b, bool on);
// Row free: no item has exactly this row text; column free likewise.
void GaitouItemExists(const TEntryModel& m, const std::string& row, const std::string& column, bool& rowFree,
                      bool& columnFree, TTableButtons* b = nullptr);

// A line of the linkage check list of a Submit item.
struct TRendouLine {
    int item = 0;
    std::string text;  // "%2d %-14s %-s"
    bool checked = false;
};
// The linkage check list of Submit item `item`: every other Submit, ticked when its option names it.
std::vector<TRendouLine> OptionRendou(const TEntryModel& m, int item);
// The option text after one line of that list was ticked or unticked.
std::string RendouCheckToOption(bool checked, const std::string& line, const std::string& option);

// The table edits of the table tools and dialog on one window's model and
// layout state (the dialog's size and selected cell live in the layout).
class TTableEdit {
public:
    TTableEdit(TEntryModel& m, TDesignLayout& layout) : m_(m), l_(layout) {}
    TUndoRecorder* undo = nullptr;
    std::function<void(const std::string&)> log;
    // The dialog's selected row and column (SpGyou, SpRetsu).
    int spGyou = 1, spRetsu = 1;
    // Cell-number conversion of the last insert or delete.
    std::vector<int> cvtd;
    TEditNotes notes;

    // Mode 1 grows the selected cell's rowspan, mode 2 its colspan; a span
    // that would pass the last row or column is refused.
    bool KetsugouTable(int mode, bool record, std::string& message);
    // Operation 1 insert, 2 delete; axis 1 row, 2 column. A table beyond the
    // records is refused before anything changes.
    bool UpdateTable(bool record, int operation, int axis, std::string& message);
    // Row split of the selected cell; false with the message when no cell is selected.
    bool GyouBunkatsu(std::string& message);
    // Column split of the selected cell, as GyouBunkatsu.
    bool RestuBunkatsu(std::string& message);

private:
    void Log(const std::string& s) const {
        if (log) log(s);
    }
    void Snapshot() {
        if (undo) undo->Snapshot(1, 0);
    }
    int SelectedCell() const;
    // Fills cvtd: each cell's number after a row or column is inserted (1) or deleted (2) at row, column.
    void GenerateHenkanTable(int operation, int axis, int row, int column, int oldRows, int oldColumns,
                             int newRows, int newColumns);
    // Moves the cell records to their numbers in cvtd.
    void IdouTDInfo(int operation, int lastCell);
    // Cuts every span that runs past the last row or column.
    void CheckTDGyouretsu(int rows, int columns);
    // After a split added a row (1) or column (2), the other cells of `cell`'s row or column span it.
    void IrekaeSpan(int mode, int cell, int column, int row);
    // Splits the selected cell's rows (mode 1) or columns (2): a shorter span, else a new row or column.
    bool Bunkatsu(int mode, std::string& message);

    TEntryModel& m_;
    TDesignLayout& l_;
};
