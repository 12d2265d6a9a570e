#pragma once
// Cell member lists, the edits of the page table's structure (merge, split,
// insert and delete of rows and columns), the enable state of the table
// tools and the linkage of Submit buttons, on an entry model.
//
// A member list is a text of tokens, each followed by ";": an item number or
// "-", a line break inside the cell. It holds at most kMemberBytes bytes, as
// the ".ext" carries it to the server program: an item that would not fit
// stays out with a message naming the cell (once per command), a renumbering
// that would overflow drops whole tokens from the end with a message; no
// number is ever cut.
#include <set>
#include <string>
#include <vector>

#include "shared/core/EntryModel.h"
#include "sitebuilder/designer/model/FuDesign.h"

constexpr int kMemberBytes = 50;

// The messages of one command; a full cell is named once.
struct TEditNotes {
    std::vector<std::string> lines;
    std::set<int> fullCells;
    void Full(int cell);
};

std::vector<std::string> MemberTokens(const std::string& list);
// Joins tokens into a list, dropping a break that stands first or doubles
// another one.
std::string JoinMembers(const std::vector<std::string>& tokens);
// The cell's list := tokens, whole tokens dropped from the end (with a note)
// when they pass kMemberBytes.
void StoreMembers(TEntryModel& m, int cell, const std::vector<std::string>& tokens, TEditNotes& notes);

bool ExstsMember(int item, const std::string& list);
// Appends the item; nothing for item 0, an item already listed, a Radio or
// an Option; false with a note when it would not fit.
bool AddItemTDMember(TEntryModel& m, int item, int cell, TEditNotes& notes,
                     const std::function<void(const std::string&)>& log = {});
// Removes every token equal to the item.
void KaijoTDMember(TEntryModel& m, int item, int cell);
// Inserts the item at the place a drop at (left, top) means in the cell.
void SankaTDMember(TEntryModel& m, const std::vector<TArPos>& arPos, bool first, int item, int cell, int left,
                   int top, TEditNotes& notes);
// Item n deleted: its tokens dropped, higher numbers one lower.
void CompressMemberList(TEntryModel& m, int n, TEditNotes& notes);
// An item inserted behind item n: higher numbers one higher.
void ExpandMemberList(TEntryModel& m, int n, TEditNotes& notes);
// Item `from` moved behind item `to`.
void MoveMemberNumber(TEntryModel& m, int from, int to, TEditNotes& notes,
                      const std::function<void(const std::string&)>& log = {});
// Every number n of the cell's list becomes conv[n]; a number without a
// mapping (or mapped to 0) is dropped with a log line.
void RenumberTDMember(TEntryModel& m, int cell, const std::vector<int>& conv, TEditNotes& notes,
                      const std::function<void(const std::string&)>& log = {});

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
