/*
 * Builds the table's cell panels in the layout state that s_ refers to, and copies them into the
 * result. GenerateTable settles the cell count, has SetteiArIDParm bring the records in line and
 * then makes each panel with MakeGroupItem. Finish turns the panels into s_.r.cells, so it has to
 * run before PaintCellColors and Recolor, which only change colours there. Table cells are
 * numbered from 4; panels 0 to 3 lie outside the table.
 */
#include "sitebuilder/designer/model/CellPanels.h"

#include <algorithm>

#include "shared/core/Fmt.h"
#include "shared/core/NumConv.h"
#include "shared/core/TDParm.h"

bool TCellPanels::GenerateTable() {
    const int cells = s_.spTate * s_.spYoko;
    s_.Log(Fmt("  curTDNumber:%d", cells));
    for (int c = 0; c < 4; ++c) s_.panels[static_cast<std::size_t>(c)].exists = true;
    // Cells run from 4 to cells + 3, so at the limit the last one is exactly the last record,
    // kTDParmCount - 1.
    if (cells > kTDParmCount - 4) {
        const std::string m = Fmt("行列MAX Limit Over( %d ) :%d", kTDParmCount - 4, cells);
        s_.r.messages.push_back(m);
        s_.Log(m);
        s_.model.curTDNumber = 0;
        return false;
    }
    s_.model.curTDNumber = cells;
    const bool result = SetteiArIDParm();
    s_.Log(Fmt("テーブル作成開始 From:%d To:%d", 4, s_.model.curTDNumber - 3));
    // curTDNumber is read again because SetteiArIDParm may have raised it. 10 x 4 is only the
    // starting size; a cell with a size of its own takes that.
    for (int c = 4; c <= s_.model.curTDNumber + 3; ++c) MakeGroupItem(c, 10, 4);
    s_.Log(" end(Generate)");
    return result;
}

bool TCellPanels::SetteiArIDParm() {
    bool result = true;
    // Panels beyond the cells of the new size: the records are made afresh.
    if (s_.maxGnum > s_.model.curTDNumber + 3) {
        result = false;
        // The count grows to take in the panels already made: with maxGnum 15 and 6 cells (last
        // cell 9) it becomes 12, and records 0 to 15 are made afresh.
        s_.model.curTDNumber = s_.maxGnum - 3;
        s_.model.maxTDNumber = std::max(s_.model.maxTDNumber, s_.model.curTDNumber);
        for (int c = 0; c <= s_.model.curTDNumber + 3; ++c) {
            int row = 0, column = 0;
            s_.GetGyouRetsu(c, row, column);
            InitTDParm(s_.Cell(c), row, column);
        }
    }
    s_.model.maxTDNumber = std::max(s_.model.maxTDNumber, s_.model.curTDNumber);
    for (int c = 4; c <= s_.model.curTDNumber + 3; ++c) {
        // Row 0 marks a record without a place; the others keep their row, column and spans.
        if (s_.Cell(c).gyou != 0) continue;
        int row = 0, column = 0;
        s_.GetGyouRetsu(c, row, column);
        TTDParm& p = s_.Cell(c);
        p.gyou = row;
        p.retsu = column;
        // A cell the table gained from its items (a record never made: table
        // number, kind and spans all 0) is a normal cell of table 1, not a
        // heading.
        if (p.tableNo == 0 && p.td == 0 && p.rowspan == 0 && p.colspan == 0) {
            p.tableNo = 1;
            p.td = 1;
            p.rowspan = p.colspan = 1;
        }
    }
    return result;
}

void TCellPanels::MakeGroupItem(int cell, int width, int height) {
    // The highest panel made so far: SetteiArIDParm compares it with the next table size, and
    // Finish runs up to it.
    s_.maxGnum = std::max(s_.maxGnum, cell);
    TLayoutPanel& p = s_.panels[static_cast<std::size_t>(cell)];
    TTDParm& rec = s_.Cell(cell);
    // An own size counts only from 2 x 2 up. The flag is cleared in the record itself, so Finish
    // does not show the cell as lowered either.
    if (rec.ihei < 2 || rec.iwid <= 1) rec.upSize = 0;
    p.exists = true;
    p.hidden = false;
    p.rect = TRect{0, 0, width, height};
    if (rec.upSize) {
        p.rect.width = rec.iwid;
        p.rect.height = rec.ihei;
        s_.Log("  サイズ指定あり +++++++++++++++++++++");
    }
    int row = 0, column = 0;
    s_.GetGyouRetsu(cell, row, column);
    rec.gyou = row;
    rec.retsu = column;
    rec.placeY = 0;
    p.runningX = 0;
}

void TCellPanels::SetSpanGroup() {
    const int last = s_.model.curTDNumber + 3;
    // Old marks must go first, since the loop below passes over cells that already have a proxy.
    for (int c = 4; c <= last; ++c) s_.Cell(c).proxy = 0;
    for (int j = 4; j <= last; ++j) {
        TTDParm& o = s_.Cell(j);
        // A covered cell's own span does not count. Afterwards proxy is -1 for a spanning cell,
        // the spanning cell's number for a covered one and 0 for the rest.
        if (o.proxy >= 1 || (o.rowspan <= 1 && o.colspan <= 1)) continue;
        o.proxy = -1;
        for (int i = j + 1; i <= last; ++i) {
            TTDParm& c = s_.Cell(i);
            // A span of 0 counts as 1: from row 2, column 3 with rowspan 2 and colspan 0, rows 2
            // to 3 of column 3 are covered. Where two spans overlap, the later spanning cell wins.
            if (c.gyou >= o.gyou && c.gyou <= o.gyou + std::max(1, o.rowspan) - 1 && c.retsu >= o.retsu &&
                c.retsu <= o.retsu + std::max(1, o.colspan) - 1) {
                c.proxy = j;
                s_.Log(Fmt("  Ignored :%d  代表:%d", i, j));
            }
        }
    }
}

void TCellPanels::Finish() {
    s_.r.cells.clear();
    int border = 1;
    if (!TryStrToInt(s_.model.props.Value(3, "Border"), border)) border = 1;
    for (int c = 4; c <= s_.maxGnum; ++c) {
        const TLayoutPanel& p = s_.panels[static_cast<std::size_t>(c)];
        if (!p.exists) continue;
        const TTDParm& rec = s_.Cell(c);
        TCellPanel cp;
        cp.cell = c;
        cp.rect = p.rect;
        cp.color = s_.GetItemColorGroup(c);
        cp.border = border;
        cp.raised = !s_.in.btWakusen;
        cp.lowered = rec.upSize != 0;
        if (s_.in.checkDispCaption) cp.caption = "(" + std::to_string(rec.gyou) + " ," + std::to_string(rec.retsu) + ")";
        cp.visible = !p.hidden;
        s_.r.cells.push_back(cp);
    }
}

void TCellPanels::PaintCellColors(int cell) {
    if (s_.glGnum >= 0 || s_.maxGnum <= 4 || s_.model.curTDNumber <= 0) return;
    // Works on the result alone; a number that matches no panel just gives every panel its own
    // colour back.
    for (TCellPanel& p : s_.r.cells) p.color = p.cell == cell ? kColorSelected : s_.GetItemColorGroup(p.cell);
}

void TCellPanels::Recolor(int cell) {
    for (TCellPanel& p : s_.r.cells)
        if (p.cell == cell) p.color = s_.GetItemColorGroup(cell);
}
