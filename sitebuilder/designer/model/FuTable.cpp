/*
 * Edits the cell grid of an entry model in place, together with the items that stand in it. Cells
 * are numbered row by row from 4, so a structure edit has to keep in step the items' row and
 * column texts, the cell records with their member lists, and the size held by the layout.
 * UpdateTable does this for an insert or delete by filling cvtd and then moving the records along
 * it; a split reuses that insert and afterwards stretches the neighbouring cells. The linkage
 * functions work apart from the grid, on the option text of Submit items.
 */
#include "sitebuilder/designer/model/FuTable.h"

#include <algorithm>

#include "shared/core/EntryRead.h"
#include "shared/core/Fmt.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/JStr.h"
#include "shared/core/NumConv.h"

// ---- The drop of an item into a cell -------------------------------------------------------------

void SankaTDMember(TEntryModel& m, const std::vector<TArPos>& arPos, bool first, int item, int cell, int left,
                   int top, TEditNotes& notes) {
    // The new list is built in out and stored at the very end, so a cell number outside the
    // records or a list that grows too long leaves the old list as it was.
    if (cell < 0 || cell >= static_cast<int>(m.arTDParm.size())) return;
    std::vector<std::string> out;
    bool done = false, pastLine = false;
    const std::string self = std::to_string(item);
    for (const std::string& t : MemberTokens(FixedText(m.arTDParm[static_cast<std::size_t>(cell)].sMember))) {
        int n = 0;
        // The item's old entry is dropped before the other tests, so a drop within the same cell
        // moves the item instead of listing it twice.
        if (t == self) continue;
        if (done || !TryStrToInt(t, n)) {
            if (t == "-") pastLine = false;
            out.push_back(t);
            continue;
        }
        // A Radio or Option stands in its group, not in the cell's lines.
        const bool known = n > 0 && n < static_cast<int>(arPos.size()) &&
                           !(n < static_cast<int>(m.arForm.size()) &&
                             IsMemberKind(KindOf(m.arForm[static_cast<std::size_t>(n)][FM_TYPE])));
        const TArPos* p = known ? &arPos[static_cast<std::size_t>(n)] : nullptr;
        // The item's bottom edge is above the drop point, so it belongs to an earlier line. With
        // top 10 and height 20 the edge is 30: a drop at top 50 is below it, one at top 12 is not.
        if (p && (*p)[PS_SY] + (*p)[PS_HEI] < top) {
            out.push_back(t);
            pastLine = true;
        } else if (p && left < (*p)[PS_SX]) {
            // The first item that is not above the point and starts to the right of it gets the
            // new one in front: with lefts 5 and 60, a drop of item 3 at left 30 turns 1;2; into
            // 1;3;2;.
            out.push_back(self);
            out.push_back(t);
            done = true;
        } else {
            out.push_back(t);
        }
    }
    if (!done) {
        // An item since the last "-" ended above the point and no place in front of another was
        // found, so the new item opens a line of its own: 1;2; becomes 1;2;-;3;.
        if (pastLine && !first && cell > 4) out.push_back("-");
        out.push_back(self);
    }
    if (static_cast<int>(JoinMembers(out).size()) > kMemberBytes) {
        notes.Full(cell);
        return;
    }
    SetFixedString(JoinMembers(out), m.arTDParm[static_cast<std::size_t>(cell)].sMember);
}

// ---- Table tools ---------------------------------------------------------------------------------

void SetTableButtonState(TTableButtons& b, bool on) {
    b.cellButtons = on;
    b.structureButtons = on;
}

void GaitouItemExists(const TEntryModel& m, const std::string& row, const std::string& column, bool& rowFree,
                      bool& columnFree, TTableButtons* b) {
    rowFree = columnFree = true;
    // One match is enough to clear a flag. Record 0 is skipped because its row and column texts
    // hold the table's size, not a position.
    for (int i = 1; i <= m.glCount; ++i) {
        const TArFormData& it = m.arForm[static_cast<std::size_t>(i)];
        if (it[FM_GYOU] == row) rowFree = false;
        if (it[FM_RETSU] == column) columnFree = false;
    }
    if (b) {
        b->deleteRow = rowFree;
        b->deleteColumn = columnFree;
    }
}

// ---- Linkage -------------------------------------------------------------------------------------

std::vector<TRendouLine> OptionRendou(const TEntryModel& m, int item) {
    std::vector<TRendouLine> out;
    if (item < 1 || item > m.glCount) return out;
    std::vector<std::pair<int, std::string>> entries;
    std::string rest = m.arForm[static_cast<std::size_t>(item)][FM_OPTION];
    // At most six non-empty entries count. An option can name a Submit by number or by relation,
    // so an entry is kept in both forms: pay;4 gives (0, "%pay") and (4, "%4"). Items start at 1,
    // so the 0 of a non-number matches none.
    while (!rest.empty() && entries.size() < 6) {
        const std::size_t p = rest.find(';');
        const std::string e = rest.substr(0, p);
        rest = p == std::string::npos ? std::string() : rest.substr(p + 1);
        if (e.empty()) continue;
        int n = 0;
        if (!TryStrToInt(e, n)) n = 0;
        entries.emplace_back(n, "%" + e);
    }
    for (int i = 1; i <= m.glCount; ++i) {
        const TArFormData& it = m.arForm[static_cast<std::size_t>(i)];
        if (i == item || KindOf(it[FM_TYPE]) != KIND_SUBMIT) continue;
        char buf[512];
        // RendouCheckToOption takes this text apart again at its spaces, so number, value and
        // relation must keep this order. Text beyond 511 bytes is cut.
        std::snprintf(buf, sizeof buf, "%2d %-14s %-s", i, it[FM_VALUE].c_str(), it[FM_KANREN].c_str());
        TRendouLine line{i, buf, false};
        for (const auto& e : entries)
            if (e.first == i || (!it[FM_KANREN].empty() && it[FM_KANREN] == e.second)) line.checked = true;
        out.push_back(line);
    }
    return out;
}

// Splits the line into number, value and relation. The link is the relation's name without its
// "%", or else the number: " 2 a %pay" gives pay, " 7 b" gives 7.
std::string RendouCheckToOption(bool checked, const std::string& line, const std::string& option) {
    std::string s = line;
    s.erase(0, s.find_first_not_of(' '));
    const std::size_t a = s.find(' ');
    const std::string number = s.substr(0, a);
    std::string relation;
    if (a != std::string::npos) {
        std::string rest = s.substr(a);
        rest.erase(0, rest.find_first_not_of(' '));
        const std::size_t b = rest.find(' ');
        relation = b == std::string::npos ? std::string() : JTrim(rest.substr(b));
    }
    const std::string link = !relation.empty() && relation[0] == '%' ? relation.substr(1) : number;
    if (checked) return option.empty() ? link : option + ";" + link;
    std::string out;
    std::string rest = option;
    // Whole entries are compared, so repeated ones go together: 7;pay;7 without 7 is pay. The last
    // entry has no ";" behind it and ends the loop.
    while (true) {
        const std::size_t p = rest.find(';');
        const std::string e = rest.substr(0, p);
        if (e != link) out += (out.empty() ? "" : ";") + e;
        if (p == std::string::npos) break;
        rest = rest.substr(p + 1);
    }
    return out;
}

// ---- Table structure ------------------------------------------------------------------------------

int TTableEdit::SelectedCell() const { return (spGyou - 1) * l_.SpYoko() + spRetsu + 3; }

// Widens the cell's span by one and takes in the items it now covers: they get the cell's own row
// and column texts, and their entries move to its member list.
bool TTableEdit::KetsugouTable(int mode, bool record, std::string& message) {
    // A cell number of 4 or more in the layout goes before the dialog's selection.
    const int cell = l_.GlGnum() >= 4 ? l_.GlGnum() : SelectedCell();
    Log(Fmt(".KetsugouTable  gNum:%d", cell));
    if (cell < 4 || cell > m_.curTDNumber + 3) {
        message = "セルが選択されていません";
        return false;
    }
    TTDParm& p = m_.arTDParm[static_cast<std::size_t>(cell)];
    const int row = p.gyou > 0 ? p.gyou : spGyou, column = p.retsu > 0 ? p.retsu : spRetsu;
    const int rowspan = std::max(1, p.rowspan), colspan = std::max(1, p.colspan);
    // The wider span would take in row + rowspan, so that row must exist: in a table of 2 rows,
    // row 1 with rowspan 2 gives 3 and is refused.
    if ((mode == 1 && row + rowspan > l_.SpTate()) || (mode == 2 && column + colspan > l_.SpYoko())) {
        message = mode == 1 ? "これ以上、行を結合できません" : "これ以上、列を結合できません";
        return false;
    }
    // Stands behind the refusals, so a refused merge leaves no undo step.
    if (record) Snapshot();
    if (mode == 1) p.rowspan = rowspan + 1;
    else p.colspan = colspan + 1;
    p.upSize = 0;
    notes = TEditNotes{};
    for (int i = 1; i <= m_.glCount; ++i) {
        TArFormData& it = m_.arForm[static_cast<std::size_t>(i)];
        int r = 0, c = 0;
        if (!TryStrToInt(it[FM_GYOU], r) || !TryStrToInt(it[FM_RETSU], c)) continue;
        // p already holds the new span here. Items in the cell's own row and column need no move.
        const bool moves = mode == 1 ? c == column && r > row && r <= row + p.rowspan - 1
                                     : r == row && c > column && c <= column + p.colspan - 1;
        if (!moves) continue;
        it[FM_GYOU] = std::to_string(row);
        it[FM_RETSU] = std::to_string(column);
        Log("   Changed.. arForm[" + std::to_string(i) + "] 行:" + it[FM_GYOU] + " 列:" + it[FM_RETSU]);
        const int from = i < static_cast<int>(l_.ArPos().size()) ? l_.ArPos()[static_cast<std::size_t>(i)][PS_GNUM] : -1;
        const int old = GetGroupByGyouretsu(std::to_string(r), std::to_string(c), l_.SpYoko());
        // The layout may have placed the item in another cell than its row and column texts give.
        // The entry is taken out of both, or the item would stay listed in two cells.
        KaijoTDMember(m_, i, from >= 0 ? from : old);
        if (from >= 0 && from != old) KaijoTDMember(m_, i, old);
        AddItemTDMember(m_, i, cell, notes, log);
    }
    // A full member list does not undo the merge: the result is still true and the message carries
    // the note.
    if (!notes.lines.empty()) message = notes.lines.back();
    return true;
}

// Rows or columns behind the selected one shift by one, the others stay, and the cell number is
// then formed with the new column count. A row inserted behind row 1 of a 2 x 2 table sends cell 6
// (row 2, column 1) to (3-1)*2+1+3 = 8.
void TTableEdit::GenerateHenkanTable(int operation, int axis, int row, int column, int oldRows, int oldColumns,
                                     int newRows, int newColumns) {
    (void)oldRows;
    (void)newRows;
    cvtd.assign(static_cast<std::size_t>(std::max(m_.maxTDNumber, oldRows * oldColumns)) + 6, 0);
    const int d = operation == 1 ? 1 : -1;
    for (int c = 4; c <= oldRows * oldColumns + 3; ++c) {
        const int r = (c - 4) / oldColumns + 1, col = (c - 4) % oldColumns + 1;
        int nr = r, nc = col;
        if (axis == 1 && r > row) nr = r + d;
        if (axis == 2 && col > column) nc = col + d;
        cvtd[static_cast<std::size_t>(c)] = (nr - 1) * newColumns + nc + 3;
        Log(Fmt("  cvtd[%2d]:%2d", c, cvtd[static_cast<std::size_t>(c)]));
    }
}

// Needs the cvtd that GenerateHenkanTable filled for the same edit. gyou and retsu are not copied:
// they belong to the place, and UpdateTable sets them afterwards.
void TTableEdit::IdouTDInfo(int operation, int lastCell) {
    auto move = [&](int i) {
        const int d = cvtd[static_cast<std::size_t>(i)];
        // A record that keeps its number has to leave here, as the clearing below would empty it.
        if (d == i || d < 4 || d >= static_cast<int>(m_.arTDParm.size())) return;
        TTDParm& s = m_.arTDParm[static_cast<std::size_t>(i)];
        TTDParm& t = m_.arTDParm[static_cast<std::size_t>(d)];
        t.proxy = s.proxy;
        t.rowspan = s.rowspan;
        t.colspan = s.colspan;
        std::copy(std::begin(s.sMember), std::end(s.sMember), std::begin(t.sMember));
        std::copy(std::begin(s.bgcolor), std::end(s.bgcolor), std::begin(t.bgcolor));
        std::copy(std::begin(s.background), std::end(s.background), std::begin(t.background));
        t.upSize = s.upSize;
        t.tableNo = s.tableNo;
        t.td = s.td;
        t.align = s.align;
        t.valign = s.valign;
        t.nowrap = s.nowrap;
        Log(Fmt("  Move %2d  =>  %d", i, d));
        // Without this the source would go on listing the moved items, and an inserted row would
        // show them a second time.
        s.rowspan = s.colspan = 1;
        s.proxy = 0;
        SetFixedString("", s.sMember);
        s.align = s.valign = s.nowrap = 0;
    };
    // An insert sends records to higher numbers, so it starts at the last cell; a delete sends
    // them lower and starts at the first. If 6 goes to 8 and 8 to 10, moving 6 first would
    // overwrite 8 before it had moved.
    if (operation == 1) {
        for (int i = lastCell; i >= 4; --i) move(i);
    } else {
        for (int i = 4; i <= lastCell; ++i) move(i);
    }
}

void TTableEdit::CheckTDGyouretsu(int rows, int columns) {
    for (int c = 4; c <= rows * columns + 3; ++c) {
        TTDParm& p = m_.arTDParm[static_cast<std::size_t>(c)];
        const int r = (c - 4) / columns + 1, col = (c - 4) % columns + 1;
        // With 3 columns, a colspan of 3 at column 2 would reach column 4 and is cut to 3 - 2 + 1
        // = 2.
        if (p.colspan > 1 && col + p.colspan - 1 > columns) p.colspan = columns - col + 1;
        if (p.rowspan > 1 && r + p.rowspan - 1 > rows) p.rowspan = rows - r + 1;
    }
}

// An insert puts the new row or column behind the selected one; a delete removes the selected one
// itself.
bool TTableEdit::UpdateTable(bool record, int operation, int axis, std::string& message) {
    Log(".UpdateTable++++++++++++++++++++++++++++++++++++");
    const int row = spGyou, column = spRetsu;
    const int oldRows = l_.SpTate(), oldColumns = l_.SpYoko();
    int rows = oldRows, columns = oldColumns;
    const int d = operation == 1 ? 1 : -1;
    if (axis == 1) rows += d;
    else columns += d;
    // The first four records are not grid cells, so the fixed array has room for this many.
    if (rows * columns > kTDParmCount - 4) {
        message = Fmt("行列MAX Limit Over( %d ) :%d", kTDParmCount - 4, rows * columns);
        return false;
    }
    if (rows < 1 || columns < 1) {
        message = "これ以上、削除できません";
        return false;
    }
    if (operation == 2) {
        bool rowFree = true, columnFree = true;
        GaitouItemExists(m_, std::to_string(row), std::to_string(column), rowFree, columnFree);
        if ((axis == 1 && !rowFree) || (axis == 2 && !columnFree)) {
            message = axis == 1 ? "この行にはアイテムがあります" : "この列にはアイテムがあります";
            return false;
        }
    }
    if (operation == 1 || record) Snapshot();
    l_.SpTate() = rows;
    l_.SpYoko() = columns;
    const int oldLast = oldRows * oldColumns + 3;
    if (operation == 1) {
        m_.maxTDNumber = std::max(m_.maxTDNumber, rows * columns);
        // Records behind the old last cell can hold leftovers of a larger table. They are cleared
        // before IdouTDInfo runs; afterwards this would wipe records just moved there.
        for (int c = oldLast + 1; c <= m_.maxTDNumber + 3; ++c) InitTDParm(m_.arTDParm[static_cast<std::size_t>(c)], 0, 0);
    }
    m_.arForm[0][FM_GYOU] = std::to_string(rows);
    m_.arForm[0][FM_RETSU] = std::to_string(columns);
    GenerateHenkanTable(operation, axis, row, column, oldRows, oldColumns, rows, columns);
    for (int i = 1; i <= m_.glCount; ++i) {
        TArFormData& it = m_.arForm[static_cast<std::size_t>(i)];
        std::string& t = axis == 1 ? it[FM_GYOU] : it[FM_RETSU];
        int v = 0;
        // The same shift as in GenerateHenkanTable, so an item's texts keep pointing at the cell
        // whose list names it.
        if (TryStrToInt(t, v) && v > (axis == 1 ? row : column)) t = std::to_string(v + d);
    }
    IdouTDInfo(operation, oldLast);
    m_.curTDNumber = rows * columns;
    Log(Fmt("★★● curTDNumber:%d", m_.curTDNumber));
    // Row and column of every cell of the new size.
    for (int c = 4; c <= m_.curTDNumber + 3; ++c) {
        m_.arTDParm[static_cast<std::size_t>(c)].gyou = (c - 4) / columns + 1;
        m_.arTDParm[static_cast<std::size_t>(c)].retsu = (c - 4) % columns + 1;
    }
    // An insert only adds room, so spans need cutting after a delete alone.
    if (operation == 2) CheckTDGyouretsu(rows, columns);
    return true;
}

// Runs on the grid after the insert. The other cells are stretched over the added row or column,
// so that the split cell alone appears divided.
void TTableEdit::IrekaeSpan(int mode, int cell, int column, int row) {
    for (int c = 4; c <= m_.curTDNumber + 3; ++c) {
        if (c == cell) continue;
        TTDParm& p = m_.arTDParm[static_cast<std::size_t>(c)];
        const int r = (c - 4) / l_.SpYoko() + 1, col = (c - 4) % l_.SpYoko() + 1;
        if (mode == 1 && r == row && col != column) {
            p.rowspan = std::max(1, p.rowspan) + 1;
            l_.GlGnum() = c;
        }
        if (mode == 2 && col == column && r != row) {
            p.colspan = std::max(1, p.colspan) + 1;
            l_.GlGnum() = c;
        }
    }
}

// Mode 1 splits the selected cell's rows, mode 2 its columns.
bool TTableEdit::Bunkatsu(int mode, std::string& message) {
    const int cell = SelectedCell();
    if (cell < 4 || cell > m_.curTDNumber + 3) {
        message = "セルが選択されていません";
        return false;
    }
    Snapshot();
    TTDParm& p = m_.arTDParm[static_cast<std::size_t>(cell)];
    int& span = mode == 1 ? p.rowspan : p.colspan;
    // A merged cell gives back one row or column without a change to the grid; items taken in by
    // the merge stay its members.
    if (span >= 2) {
        --span;
        return true;
    }
    const int row = spGyou, column = spRetsu;
    if (!UpdateTable(false, 1, mode, message)) return false;
    // The cell number is formed anew because an added column shifts it: row 2, column 2 is cell 7
    // with two columns but 8 with three.
    IrekaeSpan(mode, (row - 1) * l_.SpYoko() + column + 3, column, row);
    return true;
}

bool TTableEdit::GyouBunkatsu(std::string& message) { return Bunkatsu(1, message); }
bool TTableEdit::RestuBunkatsu(std::string& message) { return Bunkatsu(2, message); }
