/*
 * Turns the measured sizes of a table's cells into row heights and column widths, and those into
 * positions for the panels, their controls and the areas around the table. HenkouTableSize comes
 * first: it leaves the sizes in the panels and cell records and remembers the tracks for a later
 * resize. TableSaihaichi then aligns and places everything, while ChangeTableSize does the sizing
 * and the placing for one resized cell. Controls are reached through an index by cell, which both
 * rebuild before placing.
 */
#include "sitebuilder/designer/model/TableGeometry.h"

#include <algorithm>

#include "shared/core/FmConst.h"
#include "shared/core/Fmt.h"
#include "shared/core/NumConv.h"

namespace {

// Calls f(cell, record, panel, row, column) for every cell of the table.
template <typename F>
void EachTableCell(TLayoutState& s, F f) {
    // Table cells are numbered from 4, so 6 cells run from 4 to 9.
    const int last = s.model.curTDNumber + 3;
    for (int c = 4; c <= last; ++c) {
        int r = 0, col = 0;
        s.GetGyouRetsu(c, r, col);
        f(c, s.Cell(c), s.Panel(c), r, col);
    }
}

}  // namespace

// The heights of the rows and the widths of the columns, counted from 1; an
// index outside is clamped to the spare entries 0 and n + 1.
struct TTableGeometry::TTracks {
    // The two extra entries take writes for a track outside the table: with 3 rows, T(9) lands in
    // entry 4 and no real row changes. Tracks start at 15 and 20 pixels and grow from there.
    TTracks(int r, int c)
        : rows(r), columns(c), tate(static_cast<std::size_t>(r) + 2, 15), yoko(static_cast<std::size_t>(c) + 2, 20) {}
    int& T(int k) { return tate[static_cast<std::size_t>(std::clamp(k, 0, rows + 1))]; }
    int& Y(int k) { return yoko[static_cast<std::size_t>(std::clamp(k, 0, columns + 1))]; }
    const int rows, columns;
    std::vector<int> tate, yoko;
};

// The order of the steps matters: fixed sizes override what the cells asked for, spans are fitted
// to the tracks that result, and joining needs the final sizes in the panels. The tracks are
// remembered at the end, because a later call without layout shares out the resized cell in their
// proportion.
bool TTableGeometry::HenkouTableSize(bool layout) {
    s_.Log("■■■■.HenkouTableSize");
    TTracks t(s_.spTate, s_.spYoko);
    rememberTate_.resize(static_cast<std::size_t>(t.rows) + 2, 0);
    rememberYoko_.resize(static_cast<std::size_t>(t.columns) + 2, 0);
    TSpan span;
    // With layout the span stays empty (its ends are -1), so no cell counts as resized.
    if (!layout && !SpreadSelectedSize(t, span)) return false;
    TakeCellSizes(t, span, layout);
    TakeFixedSizes(t, layout);
    WidenForSpans(t);
    SizeCells(t);
    JoinSpannedCells();
    for (int k = 1; k <= t.rows; ++k) rememberTate_[static_cast<std::size_t>(k)] = t.T(k);
    for (int k = 1; k <= t.columns; ++k) rememberYoko_[static_cast<std::size_t>(k)] = t.Y(k);
    s_.Log(" End (HenkouTableSize)");
    return true;
}

bool TTableGeometry::SpreadSelectedSize(TTracks& t, TSpan& span) {
    const int last = s_.model.curTDNumber + 3;
    if (s_.glGnum < 4 || s_.glGnum > last) return false;
    const TTDParm& sel = s_.Cell(s_.glGnum);
    s_.GetGyouRetsu(s_.glGnum, span.r0, span.c0);
    span.r1 = std::min(t.rows, span.r0 + std::max(1, sel.rowspan) - 1);
    span.c1 = std::min(t.columns, span.c0 + std::max(1, sel.colspan) - 1);
    long sumT = 0, sumY = 0;
    for (int k = span.r0; k <= span.r1; ++k) sumT += rememberTate_[static_cast<std::size_t>(k)];
    for (int k = span.c0; k <= span.c1; ++k) sumY += rememberYoko_[static_cast<std::size_t>(k)];
    // A zero sum means there is no remembered size to share by, and it would be the divisor below.
    if (sumT == 0 || sumY == 0) {
        s_.Log(" ERROR(ChangeTableSize)");
        return false;
    }
    for (int k = span.r0; k <= span.r1; ++k)
        t.T(k) = static_cast<int>(rememberTate_[static_cast<std::size_t>(k)] * static_cast<long>(sel.ihei) / sumT);
    // Multiplied before dividing, to keep the proportion in whole numbers: remembered widths 60
    // and 40 with a new width of 150 give 90 and 60.
    for (int k = span.c0; k <= span.c1; ++k)
        t.Y(k) = static_cast<int>(rememberYoko_[static_cast<std::size_t>(k)] * static_cast<long>(sel.iwid) / sumY);
    return true;
}

void TTableGeometry::TakeCellSizes(TTracks& t, const TSpan& span, bool layout) {
    EachTableCell(s_, [&](int, TTDParm& rec, TLayoutPanel& p, int r, int col) {
        // Only a layout pass pads, and only cells without a size of their own. A pass after a
        // resize adds no padding, or the cells would grow with every drag.
        if (!layout || rec.upSize) {
            if (col >= span.c0 && col <= span.c1) {
                p.runningX = p.rect.width = rec.iwid = t.Y(col);
            }
            if (r >= span.r0 && r <= span.r1) p.rect.height = rec.ihei = t.T(r);
        } else {
            p.rect.height += 4;
            p.runningX += 10;
        }
        // Spanning cells are left out here; WidenForSpans fits them once the other cells have set
        // the tracks.
        if (rec.rowspan <= 1) t.T(r) = std::max(t.T(r), p.rect.height);
        if (rec.colspan <= 1) t.Y(col) = std::max(t.Y(col), p.runningX);
    });
}

void TTableGeometry::TakeFixedSizes(TTracks& t, bool layout) {
    EachTableCell(s_, [&](int c, TTDParm& rec, const TLayoutPanel& p, int r, int col) {
        if (rec.upSize && (!layout || (p.rect.width > 1 && p.rect.height > 1))) {
            if (layout) s_.Log(Fmt("★arGourp[%d]:WIDTH=%d HEIGHT=%d ★（指定値）", c, p.rect.width, p.rect.height));
            // Assigned, not compared, so a fixed size can also shrink its track. Of several in one
            // row or column the last cell wins.
            t.T(r) = p.rect.height;
            t.Y(col) = p.rect.width;
        } else if (layout) {
            // This also drops a given size of 1 pixel or less.
            rec.upSize = 0;
        }
    });
}

void TTableGeometry::WidenForSpans(TTracks& t) {
    EachTableCell(s_, [&](int, const TTDParm& rec, const TLayoutPanel& p, int r, int col) {
        if (rec.proxy > 0) return;
        if (rec.colspan > 1) {
            const int lastCol = std::min(t.columns, col + rec.colspan - 1);
            int need = p.runningX;
            // The columns before the last are taken off first: a cell of 100 over columns of 60
            // and 30 needs 40 from the second, which grows to 40.
            for (int k = col; k < lastCol; ++k) need -= t.Y(k);
            if (need > t.Y(lastCol)) {
                t.Y(lastCol) = need;
                s_.Log(Fmt(" ◎ arYoko[%d]:%d", lastCol, need));
            }
        }
        if (rec.rowspan > 1) {
            const int lastRow = std::min(t.rows, r + rec.rowspan - 1);
            int need = p.rect.height;
            for (int k = r; k < lastRow; ++k) need -= t.T(k);
            if (need > t.T(lastRow)) t.T(lastRow) = need;
        }
    });
}

void TTableGeometry::SizeCells(TTracks& t) {
    EachTableCell(s_, [&](int, TTDParm& rec, TLayoutPanel& p, int r, int col) {
        p.rect.height = t.T(r);
        p.rect.width = t.Y(col);
        // The record keeps the size of the single track, which ZentaiSaihyouji steps by, while an
        // owner's panel still grows in JoinSpannedCells.
        rec.placeY = p.rect.height;
        rec.iwid = p.rect.width;
    });
}

void TTableGeometry::JoinSpannedCells() {
    const int last = s_.model.curTDNumber + 3;
    for (int c = 4; c <= last; ++c) {
        const TTDParm& rec = s_.Cell(c);
        if (rec.proxy <= 0 || !s_.CellInRecords(rec.proxy)) continue;
        TLayoutPanel& p = s_.Panel(c);
        p.hidden = true;
        TLayoutPanel& owner = s_.Panel(rec.proxy);
        const TTDParm& o = s_.Cell(rec.proxy);
        // For a 2 by 2 span the right neighbour adds its width, the lower one its height and the
        // diagonal one nothing, so no track counts twice. SizeCells must have reset the owner just
        // before, or it would grow again on each pass.
        if (rec.gyou == o.gyou) owner.rect.width += p.rect.width;
        else if (rec.retsu == o.retsu) owner.rect.height += p.rect.height;
    }
}

void TTableGeometry::HihyoujiTable() {
    for (int c = s_.model.curTDNumber + 4; c <= s_.maxGnum && c < kTDParmCount; ++c)
        s_.panels[static_cast<std::size_t>(c)].hidden = true;
}

int TTableGeometry::GetTableWidth(int& height) const {
    int width = 0, counted = 0;
    height = 0;
    // Cells are numbered row by row, so the first spYoko cells form the first row.
    for (int c = 4; c <= s_.model.curTDNumber + 3 && counted < s_.spYoko; ++c, ++counted)
        width += s_.panels[static_cast<std::size_t>(c)].rect.width;
    for (int c = 4; c <= s_.model.curTDNumber + 3; ++c) {
        const TLayoutPanel& p = s_.panels[static_cast<std::size_t>(c)];
        // This reads the panels' present tops. TableSaihaichi calls before placing them and
        // therefore uses the width alone.
        if (!p.hidden) height = std::max(height, p.rect.Bottom());
    }
    return width;
}

// The index holds positions in the control list, so it goes stale when that list changes.
// MoveShozokuItem and GroupHaichi need it filled first.
void TTableGeometry::IndexCells() {
    byCell_.assign(kTDParmCount, {});
    for (std::size_t i = 0; i < s_.r.controls.size(); ++i) {
        const int cell = s_.r.controls[i].cell;
        if (cell >= 0 && cell < kTDParmCount) byCell_[static_cast<std::size_t>(cell)].push_back(i);
    }
}

void TTableGeometry::MoveShozokuItem(int cell, int dx, int dy) {
    for (std::size_t i : byCell_[static_cast<std::size_t>(cell)]) {
        TLayoutControl& c = s_.r.controls[i];
        if (c.kind == kKindRadio) continue;
        c.rect.left += dx;
        c.rect.top += dy;
        if (c.item > 0 && c.item < static_cast<int>(s_.arPos.size())) {
            TArPos& p = s_.arPos[static_cast<std::size_t>(c.item)];
            // Original and current position are both set, since GroupHaichi measures its offset
            // from the original one.
            p[ORGX] = p[PS_SX] = c.rect.left;
            p[ORGY] = p[PS_SY] = c.rect.top;
        }
    }
}

void TTableGeometry::ZentaiSaihyouji(int left, int& tableHeight, bool moveFirst) {
    const int last = s_.model.curTDNumber + 3;
    tableHeight = 0;
    if (last < 4) return;
    TLayoutPanel& first = s_.panels[4];
    // A negative left, as when a centred table is wider than the view, leaves the first cell where
    // it is.
    if (moveFirst && left >= 0) {
        const int dx = left - first.rect.left;
        first.rect.left = left;
        MoveShozokuItem(4, dx, 0);
    }
    tableHeight = first.rect.Bottom();
    int place = 1, rowTop = first.rect.top;
    for (int c = 5; c <= last; ++c) {
        TLayoutPanel& p = s_.panels[static_cast<std::size_t>(c)];
        const TLayoutPanel& prev = s_.panels[static_cast<std::size_t>(c - 1)];
        int nl = 0, nt = 0;
        // The variable place counts the cells already in the row. With 3 columns, cells 4 to 6
        // fill the first row; cell 7 finds place at 3 and starts a row lower by the height of cell
        // 6.
        if (place == s_.spYoko) {
            rowTop += s_.Cell(c - 1).placeY;
            nl = first.rect.left;
            nt = rowTop;
            place = 0;
        } else {
            // Steps by the column width in the record, because an owner's panel is also as wide as
            // the cells it covers, and those still take their turn here.
            nl = prev.rect.left + s_.Cell(c - 1).iwid;
            nt = rowTop;
        }
        ++place;
        // The controls move before the panel, as the offset is taken from its old corner.
        MoveShozokuItem(c, nl - p.rect.left, nt - p.rect.top);
        p.rect.left = nl;
        p.rect.top = nt;
        if (!p.hidden) tableHeight = std::max(tableHeight, p.rect.Bottom());
    }
}

void TTableGeometry::ShowSidePanel(int tableWidth, int tableHeight, int left) {
    int right = 0;
    for (int c = 4; c <= s_.model.curTDNumber + 3; ++c)
        if (!s_.panels[static_cast<std::size_t>(c)].hidden)
            right = std::max(right, s_.panels[static_cast<std::size_t>(c)].rect.Right());
    // The base panel: as wide as the table or the view, never growing by itself.
    const int ownerWidth = std::max(right + 10, s_.in.viewWidth);
    const int sideY = s_.Cell(0).placeY;
    // The side area lies beside the table and is at least as tall, or else below it, with the
    // bottom area following.
    if (s_.in.btAlignLeft) {
        s_.r.side = TRect{tableWidth, 0, std::max(0, ownerWidth - tableWidth), std::max(sideY, tableHeight)};
        s_.r.last.top = tableHeight;
    } else if (s_.in.btAlignRight) {
        s_.r.side = TRect{0, 0, std::max(0, left), std::max(sideY, tableHeight)};
        s_.r.last.top = tableHeight;
    } else {
        s_.r.side = TRect{0, tableHeight, ownerWidth, sideY + 30};
        s_.r.last.top = tableHeight + s_.r.side.height;
    }
    s_.r.title = TRect{0, 0, ownerWidth, s_.Cell(1).placeY + 30};
    const int lastContent =
        std::max({s_.Cell(2).placeY, s_.Cell(3).placeY, s_.panels[2].rect.height, s_.panels[3].rect.height}) + 30;
    // Tops in the base panel count from below the title. With a view height of 600, a title of 50,
    // last.top 300 and lastContent 80, the base is max(550, 390) = 550 high, the bottom area 250
    // and the page 600.
    const int ownerHeight = std::max(s_.in.viewHeight - s_.r.title.height, s_.r.last.top + lastContent + 10);
    s_.r.last.left = 0;
    s_.r.last.width = ownerWidth;
    s_.r.last.height = ownerHeight - s_.r.last.top;
    s_.r.base = TRect{0, s_.r.title.height, ownerWidth, ownerHeight};
    s_.r.pageWidth = ownerWidth;
    s_.r.pageHeight = s_.r.title.height + ownerHeight;
    s_.r.dataList = IchiranListButton(s_.model, s_.log);
}

void TTableGeometry::GetGroupSize(int cell, int& width, int& height) const {
    width = height = 0;
    int lineWidth = 0, lineHeight = 0;
    // A "-" ends a line. Items of 40 by 20 and 60 by 24, then "-", then one of 50 by 18 give width
    // 110, as each item adds 5, and height 42. The last line is added after the loop.
    EachMember(s_.Cell(cell).sMember, [&](std::string_view t) {
        if (t == "-") {
            width = std::max(width, lineWidth);
            height += lineHeight;
            lineWidth = lineHeight = 0;
            return true;
        }
        int n = 0;
        if (!TryStrToInt(t, n)) return true;
        if (n < 0 || n > s_.model.glCount) {
            s_.Log(Fmt("●● Invalid ix:%d", n));
            return false;
        }
        if (n == 0) return true;
        const TArPos& p = s_.arPos[static_cast<std::size_t>(n)];
        if (p[PS_WID] < 0) return true;
        lineWidth += p[PS_WID] + 5;
        lineHeight = std::max(lineHeight, p[PS_HEI]);
        return true;
    });
    width = std::max(width, lineWidth);
    height += lineHeight;
}

void TTableGeometry::GroupHaichi(int cell) {
    if (s_.log) s_.Log(Fmt("◆◆.GroupHaichi(FuDesign) gNum[%d]", cell));
    const TLayoutPanel& p = s_.panels[static_cast<std::size_t>(cell)];
    const TTDParm& rec = s_.Cell(cell);
    int w = 0, h = 0;
    GetGroupSize(cell, w, h);
    // In a panel of 200 by 100, a group of 95 by 42 centred both ways moves by (195 - 95) / 2 = 50
    // and (100 - 50) / 2 - 6 = 19.
    const int c = p.rect.width - 5;
    int dx = rec.align == 2 ? (c - w) / 2 : rec.align == 3 ? c - w : 0;
    h += 8;
    int dy = rec.valign == 2 ? (p.rect.height - h) / 2 : rec.valign == 3 ? p.rect.height - h : 0;
    dy -= 6;
    for (std::size_t i : byCell_[static_cast<std::size_t>(cell)]) {
        TLayoutControl& ctl = s_.r.controls[i];
        if (ctl.kind == kKindRadio || ctl.item <= 0) continue;
        if (ctl.item > s_.model.glCount || s_.Item(ctl.item)[FM_HIDE] == "on") continue;
        TArPos& ap = s_.arPos[static_cast<std::size_t>(ctl.item)];
        // Counted from the original position, so calling this twice in a row does not add the
        // offset twice.
        ap[PS_SX] = ap[ORGX] + dx;
        ap[PS_SY] = ap[ORGY] + dy;
        ctl.rect.left = ap[PS_SX];
        ctl.rect.top = ap[PS_SY];
    }
}

void TTableGeometry::TableSaihaichi() {
    s_.Log("▲▲.TableSaihaichi");
    int h = 0;
    const int width = GetTableWidth(h);
    const std::string& align = s_.model.props.Value(3, "Align");
    int left = 0;
    if (align == "CENTER") left = (s_.in.viewWidth - width) / 2;
    else if (align == "RIGHT") left = s_.in.viewWidth - width;
    int tableHeight = 0;
    // The index must exist before the controls move, and GroupHaichi comes last because placing
    // the panels rewrites the original positions.
    IndexCells();
    ZentaiSaihyouji(left, tableHeight, true);
    ShowSidePanel(width, tableHeight, left);
    for (int c = 4; c <= s_.maxGnum; ++c) GroupHaichi(c);
}

bool TTableGeometry::ChangeTableSize(int cell) {
    if (cell < 4 || cell > s_.model.curTDNumber + 3) return false;
    const TTDParm& sel = s_.Cell(cell);
    // SpreadSelectedSize finds the resized cell through glGnum; the cell's record must already
    // hold the new iwid and ihei.
    s_.glGnum = cell;
    if (sel.rowspan > 1 || sel.colspan > 1) {
        s_.Log(" rowspan or colspan　指定有り");
    } else {
        for (int c = 4; c <= s_.maxGnum && c <= s_.model.curTDNumber + 3; ++c) {
            if (c == cell) continue;
            TTDParm& o = s_.Cell(c);
            if (o.rowspan > 1 || o.colspan > 1 || o.upSize) continue;
            TLayoutPanel& p = s_.panels[static_cast<std::size_t>(c)];
            if (o.gyou == sel.gyou) p.rect.height = o.ihei = sel.ihei;
            if (o.retsu == sel.retsu) p.rect.width = p.runningX = o.iwid = sel.iwid;
        }
    }
    TLayoutPanel& own = s_.panels[static_cast<std::size_t>(cell)];
    own.rect.width = own.runningX = sel.iwid;
    own.rect.height = sel.ihei;
    if (!HenkouTableSize(false)) {
        s_.Log(" ERROR(ChangeTableSize)");
        return false;
    }
    int tableHeight = 0;
    IndexCells();
    // The first cell keeps its corner, so the table stays in place and only the later cells move.
    ZentaiSaihyouji(s_.panels[4].rect.left, tableHeight, false);
    int h = 0;
    ShowSidePanel(GetTableWidth(h), tableHeight, 0);
    return true;
}

