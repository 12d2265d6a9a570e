#pragma once
// Reading the table-cell block ("GNUM" block) of an entry's ".ess" or ".ext"
// back into the cell records of an entry model: the head line and then each
// cell line, in file order (the entry reader hands them over, EntryRead.h).
#include <string>

#include "shared/core/ColorList.h"
#include "shared/core/EntryModel.h"

// The receiver of the cell lines of an entry file.
class TCellLineReader {
public:
    virtual ~TCellLineReader() = default;
    // kind 0: the head line ("GNUM", cell count, rows, columns); any other
    // kind: a cell line. True when the line was taken.
    virtual bool ReadSetTDParm(int kind, const std::string& line) = 0;
};

// The cell-line reader of an entry window, working on its model.
class TTDParmReader : public TCellLineReader {
public:
    // `colors` (may be null) receives every cell colour read. With `oldTD`
    // (the window's check box "TD") the reader takes no line at all.
    TTDParmReader(TEntryModel& model, TColorList* colors, bool oldTD = false)
        : model_(model), colors_(colors), oldTD_(oldTD) {}

    // Logs ".ReadSetTDParm "; false without doing anything while `oldTD` is
    // set. Kind 0: SetTDGroup, true. A cell line: its first field is the cell
    // number (0 when not a number); a cell outside 0..299 is logged
    // (" Max TD Limit Over") and refused (false); otherwise every further
    // field goes, numbered from 0, to SetParmTDValue, and the result is true.
    bool ReadSetTDParm(int kind, const std::string& line) override;

    // The head line: curTDNumber := the cell count (0 when not a number; a
    // count above 296, the most cells the 300 records hold, is logged and
    // taken as 296); maxTDNumber := the larger of itself and the count
    // (logged " 行列MAX Limit Over" above 300); the records are made 300; when
    // the entry row's FM_GYOU is empty, FM_GYOU and FM_RETSU take the rows and
    // columns of the line, else the line's are ignored.
    void SetTDGroup(const std::string& line);

    // One field of a cell line into cell `group` (0..299, else ignored):
    //  1 tableNo, 2 row, 3 column (negative -> 0), 4 cell kind, 5 rowspan,
    //  6 colspan, 9 alignment, 10 vertical alignment, 11 no-wrap: decimal,
    //  1 when not a number; 8 background image, 12 member list, 13 colour
    //  (also added to the colour list): the text into the fixed field;
    //  14 width, 15 height: decimal (1 when not a number), and a non-empty
    //  text sets upSize. Fields 0, 7 and 16 on are logged as invalid.
    void SetParmTDValue(int field, int group, const std::string& text);

    // The colour into the cell's bgcolor and the colour list.
    void AddBGColorMember(int group, const std::string& color);

private:
    TEntryModel& model_;
    TColorList* colors_;
    bool oldTD_;
};
