/*
 * Turns an entry's items into a layout held as data: cells, controls with their places, colours
 * and messages. Designlayout drives it: member lists are made if there is no table yet, the old
 * result is erased, the table is generated, controls are created cell by cell, sizes are settled
 * and the lists checked. The steps share s_, whose model carries the member lists and cell
 * counters from one run to the next. Cells 0 to 3 are areas outside the table and table cells
 * start at 4, hence the many "+ 3". ItemUpdate, RefreshCell and ChangeTableSize touch up a layout
 * that has already been made.
 */
#include "sitebuilder/designer/model/FuDesign.h"

#include <algorithm>

#include "shared/core/ColorText.h"
#include "shared/core/EntryRead.h"
#include "shared/core/FmConst.h"
#include "shared/core/Fmt.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "sitebuilder/designer/model/CellMembers.h"

TDesignLayout::TDesignLayout(TEntryModel& model, TTextMeasurer& measurer) : s_(model, measurer) {}

// ---- State -------------------------------------------------------------------------------------

void TDesignLayout::FreeItems() {
    s_.r.controls.clear();
    // The max keeps a negative count from becoming a huge size in the cast.
    s_.r.controls.reserve(static_cast<std::size_t>(std::max(0, s_.model.glCount)) + 1);
    s_.r.cells.clear();
    // These tables hold indexes into controls, by kind and slot, so they must be emptied together
    // with it.
    for (auto& t : s_.table) t.clear();
    // Only the table's panels; EraseAll resets the four outside ones itself.
    for (int c = 4; c < kTDParmCount; ++c) s_.panels[static_cast<std::size_t>(c)] = TLayoutPanel{};
    // Table cell n is stored at n + 3. The second bound protects the records when the counter is
    // larger than they are.
    for (int c = 0; c <= s_.model.maxTDNumber + 3 && c < kTDParmCount; ++c) s_.Cell(c).placeY = 0;
    s_.r.lastSlot.fill(-1);
    // 3 is the last outside area, so this means no table cell exists yet.
    s_.maxGnum = 3;
}

void TDesignLayout::EraseDesign() {
    s_.r.statusRed = false;
    for (int c = 0; c <= s_.model.maxTDNumber + 3 && c < kTDParmCount; ++c) s_.Cell(c).placeY = 0;
    s_.ClearPositions();
    // Only the count is dropped. The member lists stay in the cells, and DesignItemSakusei reads
    // them once the new table stands.
    s_.model.curTDNumber = 0;
}

void TDesignLayout::EraseAll() {
    s_.refresh = false;
    FreeItems();
    EraseDesign();
    s_.otherOffset = 0;
    s_.title = s_.bottom = s_.side = TAreaCursor{};
    for (int c = 0; c < 4; ++c) s_.panels[static_cast<std::size_t>(c)] = TLayoutPanel{};
    // Notes from ResetMember are lost here unless the caller puts them aside, as Designlayout
    // does.
    s_.r.messages.clear();
    s_.r.status.clear();
    s_.r.valid = true;
}

void TDesignLayout::OneGroupSakusei() {
    // Makes the smallest layout, a table of one cell, without creating any item. Cell 4 is the
    // first table cell, and the four outside areas have to exist beside it.
    s_.Log(".OneGroupSakusei");
    EraseAll();
    s_.spTate = s_.spYoko = 1;
    s_.model.curTDNumber = 1;
    // The highest cell count is only raised, so cells used by a larger table before are still
    // covered by the loops that clean up.
    s_.model.maxTDNumber = std::max(s_.model.maxTDNumber, 1);
    for (int c = 0; c < 4; ++c) s_.panels[static_cast<std::size_t>(c)].exists = true;
    cells_.MakeGroupItem(4, 80, 20);
    ApTitleDisplay();
    geometry_.TableSaihaichi();
    SetAllColors();
    PanelKyoukaisen();
    cells_.Finish();
}

void TDesignLayout::ResetMember() {
    s_.Log(".ResetMember");
    // Rebuilds every member list from the row and column of the items, so an order or line break
    // kept only in the lists is gone afterwards.
    int rows = 0, columns = 0;
    GyouRetsuKeisan(&s_.model.arForm[0], s_.model.glCount, s_.model.arForm, rows, columns);
    // Every cell the items need, also before the table was made.
    const int last = std::max(s_.model.curTDNumber, std::max(1, rows) * std::max(1, columns)) + 3;
    for (int c = 0; c <= last && c < kTDParmCount; ++c) {
        TTDParm& p = s_.Cell(c);
        SetFixedString("", p.sMember);
        p.upSize = 0;
        p.iwid = p.ihei = 0;
        p.rowspan = p.colspan = 1;
        p.td = 1;
    }
    TEditNotes notes;
    for (int i = 1; i <= s_.model.glCount; ++i) {
        // Hidden items join no list and therefore get no control from the cell loop.
        if (s_.Item(i)[FM_HIDE] == "on") continue;
        const int cell = GetGroupByGyouretsu(s_.Item(i)[FM_GYOU], s_.Item(i)[FM_RETSU], columns);
        if (!s_.CellInRecords(cell)) continue;
        AddItemTDMember(s_.model, i, cell, notes, s_.log);
    }
    for (const std::string& n : notes.lines) s_.r.messages.push_back(n);
}

bool TDesignLayout::ValidCheck(std::string& message) const {
    // Goes through all lists even after a finding. The log receives each one, while message keeps
    // the last.
    message.clear();
    s_.Log(Fmt(".ValidCheck curTDNumber:%d maxGnum:%d", s_.model.curTDNumber, s_.maxGnum));
    // Without a table there are no lists to compare.
    if (s_.model.curTDNumber <= 0) return true;
    std::vector<int> count(static_cast<std::size_t>(s_.model.glCount) + 1, 0);
    for (int c = 0; c <= s_.model.curTDNumber + 3 && c < kTDParmCount; ++c) {
        EachMember(s_.Cell(c).sMember, [&](std::string_view t) {
            int n = 0;
            // Skips the "-" that marks a line break, and anything else that is no item number.
            if (!TryStrToInt(t, n) || n == 0) return true;
            if (n < 0 || n > s_.model.glCount) {
                message = Fmt("Invalid Member ix:%d gNum:%d", n, c);
                s_.Log(message);
                return true;
            }
            int row = 0, column = 0;
            TryStrToInt(s_.Item(n)[FM_GYOU], row);
            TryStrToInt(s_.Item(n)[FM_RETSU], column);
            // Rows such as "TOP" or "LAST" leave row at 0 and are not compared. An item in row 2
            // listed in a cell of row 1 is a mismatch.
            if (row > 0 && (row != s_.Cell(c).gyou || column != s_.Cell(c).retsu)) {
                message = Fmt("メンバーアンマッチ ix:%d gNum:%d", n, c);
                s_.Log(message);
            }
            // Counts over all cells, so an item listed in two cells is found as well as one listed
            // twice in the same cell.
            if (++count[static_cast<std::size_t>(n)] > 1) {
                message = Fmt("Invalid Member(ダブり) [%d]", n);
                s_.Log(message);
            }
            return true;
        });
    }
    if (message.empty()) return true;
    s_.Log("*************** INVALID(ValidCheck) ************************");
    return false;
}

// ---- The driver --------------------------------------------------------------------------------

bool TDesignLayout::Designlayout() {
    s_.Log("＝＝＝＝＝＝＝＝＝＝＝＝.Designlayout＝＝＝＝＝＝＝＝");
    // Has to come before EraseAll, which sets curTDNumber to 0; after it the lists would be
    // rebuilt on each run and edits to them lost.
    if (!s_.in.oldTD && s_.model.curTDNumber <= 0) ResetMember();
    s_.refresh = false;
    s_.maxOverShown = false;
    if (s_.arPos.size() != s_.model.arForm.size()) s_.arPos.assign(s_.model.arForm.size(), TArPos{});
    // The one case that returns false. The old layout is erased first, so nothing of an earlier
    // entry remains in the result.
    if (s_.model.glCount == 0) {
        EraseAll();
        s_.r.status = "エントリが読み込まれていません";
        s_.Log(s_.r.status);
        return false;
    }
    // EraseAll clears the messages, and those of ResetMember are still wanted.
    std::vector<std::string> early = s_.r.messages;
    EraseAll();
    s_.r.messages = early;
    TColor c = 0;
    std::string digits;
    // A missing or unreadable colour falls back to the button face.
    s_.r.pageColor = ConvColorTextToWin(s_.model.props.Value(3, "BGColor"), c, digits) ? c : kColorBtnFace;
    ApTitleDisplay();
    int rows = 0, columns = 0;
    GyouRetsuKeisan(&s_.model.arForm[0], s_.model.glCount, s_.model.arForm, rows, columns);
    s_.Log(" テーブル生成準備");
    // At least one row and one column, so there is a cell even when all items lie outside the
    // table.
    s_.spTate = std::max(1, rows);
    s_.spYoko = std::max(1, columns);
    const bool valid = cells_.GenerateTable();
    if (valid) {
        // An item added since the member lists were made joins its cell.
        TEditNotes notes;
        PlaceUnlistedItems(s_.model, s_.spYoko, s_.model.curTDNumber + 3, notes, s_.log);
        for (const std::string& n : notes.lines) s_.r.messages.push_back(n);
    }
    DesignItemSakusei(valid);
    geometry_.HenkouTableSize(true);
    geometry_.HihyoujiTable();
    geometry_.TableSaihaichi();
    SetAllColors();
    std::string message;
    // A failed check does not stop the layout: the caller gets true, with the message in red and
    // r.valid false.
    s_.r.valid = ValidCheck(message);
    if (!s_.r.valid) {
        s_.r.status = message;
        s_.r.statusRed = true;
    }
    PanelKyoukaisen();
    cells_.Finish();
    s_.Log(" end DesignLayout");
    return true;
}

void TDesignLayout::DesignItemSakusei(bool valid) {
    s_.Log(".DesignItemSakusei");
    if (!valid) {
        // Without a valid table the lists are not followed. Each visible item is placed by its own
        // row and column, and SingleItemHyouji enters it in its cell.
        for (int i = 1; i <= s_.model.glCount; ++i) {
            if (s_.Item(i)[FM_ZOKUSEI] == ATTR_HIDDEN || s_.Item(i)[FM_HIDE] == "on") continue;
            int h = 0;
            SingleItemHyouji(i, false, h);
        }
        return;
    }
    // Must run before the loop, which relies on proxy to pass over cells covered by a spanning
    // neighbour.
    cells_.SetSpanGroup();
    s_.panels[0].runningX = 0;
    for (int c = 0; c <= s_.model.curTDNumber + 3; ++c) {
        TTDParm& rec = s_.Cell(c);
        // The outside areas cannot be spanned, so proxy counts from cell 4 on.
        if (c >= 4 && rec.proxy > 0) {
            s_.Log("  ---- Skip(Spanned)");
            continue;
        }
        TLayoutPanel& p = s_.panels[static_cast<std::size_t>(c)];
        rec.placeY = 0;
        int lineHeight = 0, widest = 0;
        EachMember(rec.sMember, [&](std::string_view t) {
            if (t == "-") {
                s_.Log(" ▽▽ 改行指定");
                // The width of the finished line is saved before runningX returns to 0; lines of
                // 120 and 80 leave 120. A cell with upSize set counts with its fixed iwid instead.
                widest = std::max(widest, rec.upSize ? rec.iwid : p.runningX);
                rec.placeY += lineHeight + 10;
                p.runningX = 0;
                return true;
            }
            int n = 0;
            if (!TryStrToInt(t, n) || n == 0) return true;
            int h = 0;
            SingleItemHyouji(n, true, h);
            lineHeight = std::max(lineHeight, h);
            return true;
        });
        rec.placeY += lineHeight;
        // Every cell keeps its widest line.
        p.runningX = std::max(p.runningX, widest);
    }
}

void TDesignLayout::SingleItemHyouji(int item, bool valid, int& height) {
    // Set first, so that an item which is not placed adds nothing to the line height of the
    // caller.
    height = 0;
    if (item < 0 || item > s_.model.glCount) {
        s_.Log(Fmt("●● Invalid ix:%d", item));
        return;
    }
    const TArFormData& it = s_.Item(item);
    int row = 0, column = 0, cell = 0;
    if (TryStrToInt(it[FM_GYOU], row) && TryStrToInt(it[FM_RETSU], column) && row > 0 && column > 0) {
        // With three columns, row 2 and column 1 give 1 * 3 + 1 + 3 = 7. spYoko must already hold
        // the column count of this run.
        cell = (row - 1) * s_.spYoko + column + 3;
        if (!s_.CellInRecords(cell)) {
            s_.Log(Fmt(" Max TD Limit Over ix:%d gNum:%d", item, cell));
            return;
        }
        if (cell > s_.model.maxTDNumber + 3) {
            s_.model.maxTDNumber = cell - 3;
            s_.Log(" 更新(maxTDNumber)");
        }
        // The cell is covered by a spanning one, named in proxy, and has no place of its own for a
        // control.
        if (cell >= 4 && s_.Cell(cell).proxy > 0) {
            s_.Log(Fmt(" 代表Group:%d <- %d", s_.Cell(cell).proxy, cell));
            return;
        }
        if (!s_.panels[static_cast<std::size_t>(cell)].exists) {
            s_.Log(Fmt(" テーブル外 ix:%d gNum:%d", item, cell));
            return;
        }
    } else {
        cell = 0;
        TryStrToInt(it[FM_GYOU], cell);
        if (cell == 0) {
            // TOP and LAST are the areas above and below the table, "0" is area 0, and any other
            // text goes to area 3.
            if (it[FM_GYOU] == "TOP") cell = 1;
            else if (it[FM_GYOU] == "LAST") cell = 2;
            else if (it[FM_GYOU] == "0") cell = 0;
            else cell = 3;
            s_.Log(Fmt(" テーブル外 gNum:%d", cell));
        } else if (cell > 0) {
            // A positive row without a column: outside the table.
            cell = 3;
        }
    }
    controls_.CreateItem(item, cell, height);
    // With valid set the item was just read from this cell's list, and adding to it would change
    // the list while it is being walked. A negative row can come through as a negative cell, so
    // that is excluded before the records are asked.
    if (!valid && cell >= 0 && s_.CellInRecords(cell)) {
        TEditNotes notes;
        AddItemTDMember(s_.model, item, cell, notes, s_.log);
        for (const std::string& n : notes.lines) s_.r.messages.push_back(n);
    }
}

void TDesignLayout::ApTitleDisplay() {
    s_.r.titleText = s_.model.props.Value(2, "ページタイトル");
    int w = 0, h = 0;
    s_.measurer.Measure(s_.r.titleText, TLayoutFont{}, w, h);
    const std::string& align = s_.model.props.Value(2, "ALIGN");
    // In a view of 800 a title 200 wide starts at 300 when centred and at 600 on the right;
    // otherwise it starts at 5.
    s_.r.titleLeft = align == "CENTER" ? (s_.in.viewWidth - w) / 2 : align == "RIGHT" ? s_.in.viewWidth - w : 5;
}

void TDesignLayout::RefreshCell(int cell) {
    // The range tests come first because the later ones index by cell.
    if (!s_.CellInRecords(cell) || cell >= static_cast<int>(s_.panels.size()) || !geometry_.Placed(cell) ||
        !s_.Panel(cell).exists)
        return;
    geometry_.GroupHaichi(cell);
    cells_.Recolor(cell);
}

void TDesignLayout::SetAllColors() {
    TColor c = 0;
    std::string d;
    s_.r.areaColor = ConvColorTextToWin(s_.model.props.Value(2, "<BODY>Color"), c, d) ? c : kColorBtnFace;
}

void TDesignLayout::PanelKyoukaisen() { s_.r.areaBorder = !s_.in.btWakusen; }

// ---- One item ----------------------------------------------------------------------------------

void TDesignLayout::ItemUpdate(int item) {
    // A Radio or Option is drawn by its group, so the group's control is the one to refresh.
    s_.Log(".ItemUpdate[" + std::to_string(item) + "]");
    if (item < 1 || item > s_.model.glCount) return;
    int owner = item;
    const TItemKind kind = KindOf(s_.Item(item)[FM_TYPE]);
    if (IsMemberKind(kind)) {
        // The group named in column 10, else the group the item follows.
        const TItemKind group = kind == KIND_RADIO ? KIND_RDGRP : KIND_SELECT;
        int n = 0;
        if (TryStrToInt(s_.Item(item)[FM_HAICHI], n) && n >= 1 && n <= s_.model.glCount && KindOf(s_.Item(n)[FM_TYPE]) == group) {
            owner = n;
        } else {
            // Steps back over members of the same kind: with a RdGrp at 4 and Radios at 5 to 7,
            // item 7 ends at 4. Any other kind in between breaks the group, and the item stays its
            // own owner.
            for (n = item - 1; n >= 1 && KindOf(s_.Item(n)[FM_TYPE]) == kind; --n) {
            }
            if (n >= 1 && KindOf(s_.Item(n)[FM_TYPE]) == group) owner = n;
        }
    }
    // Only an item that has a control can be refreshed.
    if (s_.arPos[static_cast<std::size_t>(owner)][PS_TX0] < 0) return;
    // Tells CreateItem to renew the existing control. It is switched off right after, since a full
    // layout has to add controls.
    s_.refresh = true;
    const int cell = s_.arPos[static_cast<std::size_t>(owner)][PS_GNUM];
    int h = 0;
    controls_.CreateItem(owner, cell, h);
    s_.refresh = false;
}

bool TDesignLayout::DirectUpdate(int item, bool refresh, int column, const std::string& value, bool mouseDown) {
    s_.Log(".DirectUpdate(FuDesign) fmNo:" + std::to_string(column));
    // Column 0 holds nothing to write and counts as success, before the item number is even
    // checked.
    if (column == 0) return true;
    if (item < 1 || item > s_.model.glCount || column < 0 || column >= kFormColumns) {
        s_.Log("★★ Error(DirectUpdate) :" + std::to_string(item) + " " + value);
        return false;
    }
    // Taken before the value is written, or undo would restore the new one. While the mouse is
    // down no snapshot is made, so a drag does not fill the undo list.
    if (!mouseDown && undo_) undo_->Snapshot(2, item);
    s_.model.arForm[static_cast<std::size_t>(item)][column] = value;
    if (refresh) ItemUpdate(item);
    return true;
}

void TDesignLayout::ChangeItemSize(int item, int kind, int width, int height) {
    // A Memo keeps its width in FM_CONT and its height in FM_INIT, in tenths of memoLen and
    // memoHei: 300 wide with memoLen 60 is stored as 50. Other kinds keep plain sizes the other
    // way round, height first. The max avoids a division by zero.
    if (kind == kKindMemo) {
        DirectUpdate(item, false, FM_CONT, std::to_string(width * 10 / std::max(1, s_.in.memoLen)));
        DirectUpdate(item, false, FM_INIT, std::to_string(height * 10 / std::max(1, s_.in.memoHei)));
    } else {
        DirectUpdate(item, false, FM_CONT, std::to_string(height));
        DirectUpdate(item, false, FM_INIT, std::to_string(width));
    }
    ShowColumn(item, FM_CONT);
    ShowColumn(item, FM_INIT);
}

bool TDesignLayout::ChangeTableSize(int cell) {
    // When the geometry refuses the change, the finished cells are left as they are.
    if (!geometry_.ChangeTableSize(cell)) return false;
    cells_.Finish();
    return true;
}

void TDesignLayout::AdjustGrid() {
    // Snaps place and size in the result only; the item rows keep their values, so the next layout
    // starts from the unsnapped ones.
    if (!s_.in.checkGrid) return;
    for (TLayoutControl& c : s_.r.controls) {
        c.rect.left = SnapToGrid(c.rect.left, s_.in.spGrid);
        c.rect.top = SnapToGrid(c.rect.top, s_.in.spGrid);
        c.rect.width = SnapToGrid(c.rect.width, s_.in.spGrid);
        c.rect.height = SnapToGrid(c.rect.height, s_.in.spGrid);
    }
}

const TLayoutControl* TDesignLayout::Control(int kind, int slot) const {
    if (kind < 0 || kind >= kKindCodes) return nullptr;
    const std::vector<int>& t = s_.table[static_cast<std::size_t>(kind)];
    // -1 marks a slot without a control. The pointer returned leads into r.controls and is no
    // longer valid after the next layout.
    if (slot < 0 || slot >= static_cast<int>(t.size()) || t[static_cast<std::size_t>(slot)] < 0) return nullptr;
    return &s_.r.controls[static_cast<std::size_t>(t[static_cast<std::size_t>(slot)])];
}

const TLayoutControl* TDesignLayout::ControlOfItem(int item) const {
    // Null for an item without a control of its own, such as a hidden one.
    for (const TLayoutControl& c : s_.r.controls)
        if (c.item == item) return &c;
    return nullptr;
}

void TDesignLayout::PaintCellColors(int cell) { cells_.PaintCellColors(cell); }
