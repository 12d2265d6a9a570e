/*
 * Turns mouse gestures on a computed layout into edits of the entry model. A point is tested
 * against the rects of the last layout result, the cell found leads to changes in the item rows
 * (arForm) and in the cells' member lists (arTDParm), and the moves and drops then run
 * Designlayout so that the next hit test meets fresh rects. StartDrag leaves its record in the
 * mouse state handed to the constructor, while CommitMove works from the final position alone.
 * Resizing, hiding and choice marking change the model without calling Designlayout here.
 */
#include "sitebuilder/designer/model/DesignMouse.h"

#include <cstdio>

#include "platform/fs/Fs.h"
#include "shared/core/EntryRead.h"
#include "shared/core/ItemKinds.h"
#include "sitebuilder/designer/model/ItemEditor.h"


namespace {

// Arguments the format does not use are ignored by snprintf, so one helper serves texts with one
// to three %d. The result is cut at 159 bytes, and a format with any other conversion than an
// int's would be undefined.
std::string Fmt(const char* f, int a, int b = 0, int c = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, f, a, b, c);
    return buf;
}

// Strictly inside: a point on the border lies in no rect.
bool Inside(const TRect& r, int x, int y) { return r.left < x && x < r.Right() && r.top < y && y < r.Bottom(); }

}  // namespace

// The static is built on the first call and lives until the program ends, so callers share one
// object and must not keep a copy of it.
TMouseState& SharedMouseState() {
    static TMouseState state;
    return state;
}

// For a width of 110, x from 96 to 109 is inside, while 95 and 110 are out. A control less than 15
// high has its full inner height in the corner.
bool InResizeCorner(int width, int height, int x, int y) {
    return width - 15 < x && x < width && height - 15 < y && y < height;
}

// Integer form of width / 5.5 rounded up: 55 gives 604 / 55 = 10, 56 gives 614 / 55 = 11. The
// guard keeps a negative width from giving a negative length.
int TextLengthForWidth(int width) { return width <= 0 ? 0 : (width * 10 + 54) / 55; }

// StartDrag repeats just the right-button part of this rule; a left press on a Select or a Radio
// is turned down here, so ask this first.
bool PressMoves(int kind, TMouseButton button) {
    if (kind == kKindRadio) return false;
    if (kind == kKindSelect) return button == kButtonRight;
    return button != kButtonRight;
}

// Looks for the same whole tokens that SeiretsuShitei drops, so the two tests must change
// together. The "0" inside "10" does not count.
bool SeiretsuEnabled(const std::string& members) {
    for (const std::string& t : MemberTokens(members))
        if (t == "-" || t == "0") return true;
    return false;
}

// Expiry is worked out from the clock at the next release, so the count is right even when no real
// timer calls TimerFired.
bool TDoubleClick::Release(int item) {
    // A release off the items leaves before the clock is read: it neither starts the timer nor
    // forgets the item waiting for its second release.
    if (item == 0) return false;
    const std::int64_t t = now ? now() : 0;
    // Must come before the start below, so that a late release begins a new period. With a start
    // at 0, a release at 299 still counts and one at 300 finds glDouble back at -1.
    if (running_ && t - started_ >= kTimeoutMs) TimerFired();
    if (!running_) {
        running_ = true;
        started_ = t;
    }
    if (item != glDouble) {
        glDouble = item;
        return false;
    }
    // Forgets the item but leaves the timer running: with releases at 0, 100 and 150 the second is
    // the double click and the third counts as a first one.
    glDouble = -1;
    return true;
}

// Control rects are relative to their parent panel, while mouse points are in layout coordinates,
// so hit tests need this shift.
TRect TDesignMouse::InLayout(const TLayoutControl& c) const {
    const TLayoutResult& r = l_.Result();
    TRect rect = c.rect;
    const auto shift = [&](int dx, int dy) {
        rect.left += dx;
        rect.top += dy;
    };
    // Side and bottom panels already stand in layout coordinates. The title panel does not, so the
    // base's origin is taken off: title top 0 and base top 30 put a control at 5 to -25, above the
    // layout. Other parents need no shift.
    switch (c.parent) {
    case kParentSide: shift(r.side.left, r.side.top); break;
    case kParentLast: shift(r.last.left, r.last.top); break;
    case kParentTitle: shift(r.title.left - r.base.left, r.title.top - r.base.top); break;
    default: break;
    }
    return rect;
}

// Tries the side area, then the table cells, then the space above. On false the outputs and
// editTableNo keep their old values, so callers must test the result first.
bool TDesignMouse::KizokuGroup(int x, int y, int& cell, int& row, int& column) {
    const TLayoutResult& r = l_.Result();
    Log(Fmt(".KizokuGroup maxGnum:%d  left:%d top:%d", l_.MaxGnum(), x, y));
    const auto found = [&](int c) {
        cell = c;
        // The table number is one more than the cell number: cell 4 shows "5".
        editTableNo = std::to_string(c + 1);
        // The side area is row and column 0 (its record's own row and column
        // would put a dropped item into the first table cell).
        if (c == 0)
            row = column = 0;
        else
            l_.GetGyouRetsu(c, row, column);
        Log(Fmt("▲Group:%d  EditTableNo:%d", c, c + 1));
        return true;
    };
    if (Inside(r.side, x, y)) return found(0);
    for (const TCellPanel& p : r.cells)
        if (p.visible && p.cell >= 4 && p.cell <= l_.MaxGnum() && Inside(p.rect, x, y)) return found(p.cell);
    Log(" グループ外？");
    // The x value is not looked at here, so a point above the layout reaches the title area
    // however far left or right it is.
    if (y < 0) {
        if (l_.GlGnum() == 1) {
            Log("  PN_TOP 無意味");
            return false;
        }
        cell = 1;
        editTableNo = "2";
        // The same code goes into both values because KoushinGyouretsuHyouji writes the area's
        // word into row and column alike.
        row = column = kRowTop;
        Log(Fmt("■Group(TOP):%d  EditTableNo:%d", 1, 2));
        return true;
    }
    return false;
}

// The slot is the radio group's layout slot, not its item number, which is what DropNewItem
// expects. A miss sets it to -1.
bool TDesignMouse::KizokuRDGrp(int x, int y, int& slot) const {
    for (const TLayoutControl& c : l_.Result().controls)
        if (c.kind == kKindRdGrp && Inside(InLayout(c), x, y)) {
            slot = c.slot;
            return true;
        }
    slot = -1;
    return false;
}

// The cell test of KizokuGroup without side and title areas and without touching editTableNo. On a
// miss `cell` stays as it was.
bool TDesignMouse::GetGroupByZahyo(int x, int y, int& cell) const {
    for (const TCellPanel& p : l_.Result().cells)
        if (p.visible && p.cell >= 4 && p.cell <= l_.MaxGnum() && Inside(p.rect, x, y)) {
            cell = p.cell;
            Log(Fmt(".GetGroupByZahyo x:%d y:%d  gnum:%d", x, y, cell));
            return true;
        }
    return false;
}

// The record is built locally and stored at the very end, so a refused start leaves the previous
// drag record untouched.
bool TDesignMouse::StartDrag(TMouseButton button, int kind, int slot, int x, int y, int spPos) {
    Log(Fmt(".StartDrag(FuDesign)  gNum:%d", l_.GlGnum()));
    if (button == kButtonRight && kind != kKindSelect) return false;
    TDragRecord d;
    // Row 0 is no item: with spPos 0 or one past the rows the attribute stays empty and the drag
    // still starts.
    if (spPos > 0 && spPos < static_cast<int>(m_.arForm.size()))
        d.curZokusei = m_.arForm[static_cast<std::size_t>(spPos)][FM_ZOKUSEI];
    Log(" curZokusei:" + d.curZokusei);
    const TLayoutResult& r = l_.Result();
    bool known = false;
    if (kind == kKindCell) {
        for (const TCellPanel& p : r.cells)
            if (p.cell == slot) {
                d.oldX = p.rect.left;
                d.oldY = p.rect.top;
                known = true;
            }
    } else if (kind == kKindPanel) {
        // The order is the meaning of `slot` for a fixed panel: 0 side, 1 title, 2 bottom.
        const TRect* panels[] = {&r.side, &r.title, &r.last};
        if (slot >= 0 && slot < 3) {
            d.oldX = panels[slot]->left;
            d.oldY = panels[slot]->top;
            known = true;
        }
    } else if (const TLayoutControl* c = l_.Control(kind, slot)) {
        // This home stays relative to the parent panel, unlike the rects the hit tests get from
        // InLayout.
        d.oldX = c->rect.left;
        d.oldY = c->rect.top;
        known = true;
    }
    if (!known) {
        Log("*************************** No Type");
        return false;
    }
    d.active = true;
    d.kind = kind;
    d.slot = slot;
    d.grabX = x;
    d.grabY = y;
    s_.drag = d;
    Log(Fmt(" End(StartDrag)   OldX:%d OldY:%d", d.oldX, d.oldY));
    return true;
}

// The row alone picks the area: with kRowTop both columns become "TOP" and `column` is ignored.
// Otherwise both numbers are written, such as "3" and "2".
void TDesignMouse::KoushinGyouretsuHyouji(int item, int row, int column) {
    Log(Fmt("KoushinGyouretsuHyouji ix:%d 行:%d 列:%d", item, row, column));
    if (item < 1 || item >= static_cast<int>(m_.arForm.size())) return;
    TArFormData& f = m_.arForm[static_cast<std::size_t>(item)];
    const char* area = row == kRowTop ? "TOP" : row == kRowLast ? "LAST" : row == kRowBottom ? "BOTTOM" : nullptr;
    f[FM_GYOU] = area ? area : std::to_string(row);
    f[FM_RETSU] = area ? area : std::to_string(column);
    l_.ShowColumn(item, FM_GYOU);
    l_.ShowColumn(item, FM_RETSU);
}

// Keeps the other tokens in their order: "10;-;0;20;" leaves 10 and 20.
void TDesignMouse::SeiretsuShitei(int cell) {
    if (cell < 0 || cell >= static_cast<int>(m_.arTDParm.size())) return;
    std::vector<std::string> kept;
    for (const std::string& t : MemberTokens(FixedText(m_.arTDParm[static_cast<std::size_t>(cell)].sMember)))
        if (t != "-" && t != "0") kept.push_back(t);
    StoreMembers(m_, cell, kept, notes);
    l_.Designlayout();
}

// Read from the laid-out control, so it tells the state of the last layout, not of texts edited
// since. It is -1 when the layout has no control for the item.
int TDesignMouse::CellOfItem(int item) const {
    const TLayoutControl* c = l_.ControlOfItem(item);
    return c ? c->cell : -1;
}

// The hit test runs before anything is written, so a miss leaves the model as it is. The old cell
// is read and the snapshot taken before the first change, because both need the state before the
// move.
bool TDesignMouse::CommitMove(int item, int left, int top) {
    int cell = -1, row = 0, column = 0;
    if (!KizokuGroup(left, top, cell, row, column)) {
        Log(" exit (Group Not Found）");
        return false;
    }
    const int old = CellOfItem(item);
    if (undo) undo->Snapshot(1, 0);
    l_.GlGnum() = cell;
    Log(Fmt("■■▲.SetNewGroupPos ix:%d left:%d olddgrp:%d", item, left, old));
    if (item > 0 && item < static_cast<int>(l_.ArPos().size())) {
        l_.ArPos()[static_cast<std::size_t>(item)][PS_SX] = left;
        l_.ArPos()[static_cast<std::size_t>(item)][PS_SY] = top;
    }
    // A cell too full to take the item keeps both lists as they were.
    const TTDParm oldRecord = old >= 0 ? m_.arTDParm[static_cast<std::size_t>(old)] : TTDParm{};
    // Taking the item out first also makes a move inside one cell a re-ordering: item 10 dropped
    // leftmost in "2;3;10;11;" gives "10;2;3;11;".
    if (old >= 0) KaijoTDMember(m_, item, old);
    SankaTDMember(m_, l_.ArPos(), false, item, cell, left, top, notes);
    // SankaTDMember's result is read back from the list itself: if the item is not there, the old
    // cell gets its saved record back.
    if (!ExstsMember(item, FixedText(m_.arTDParm[static_cast<std::size_t>(cell)].sMember))) {
        if (old >= 0) m_.arTDParm[static_cast<std::size_t>(old)] = oldRecord;
        l_.Designlayout();
        return false;
    }
    if (cell != old) KoushinGyouretsuHyouji(item, row, column);
    l_.AdjustGrid();
    l_.Designlayout();
    return true;
}

// Cells below 4 are not table cells and are skipped. The size is just recorded with its flag; no
// layout is run here.
void TDesignMouse::ResizeCell(int cell, int width, int height) {
    if (cell < 4 || cell >= static_cast<int>(m_.arTDParm.size())) return;
    TTDParm& p = m_.arTDParm[static_cast<std::size_t>(cell)];
    p.iwid = width;
    p.ihei = height;
    p.upSize = 1;
    Log(Fmt(" ** upSize[%d] : True", cell));
}

void TDesignMouse::ChangeTextWidth(int item, int width) {
    if (l_.DirectUpdate(item, true, FM_INIT, std::to_string(TextLengthForWidth(width)), s_.mouseIsDown))
        l_.ShowColumn(item, FM_INIT);
}

// The time limit is inclusive. With 400 ms, presses at 2000 and 2300 make the button sticky, and
// one at 5000 releases it; presses at 6000 and 6500 put it down and release it again.
void TPasteButton::Press(std::int64_t now, std::int64_t doubleClickMs) {
    if (down && !sticky && lastPress >= 0 && now - lastPress <= doubleClickMs) {
        sticky = true;
    } else if (down) {
        Release();
    } else {
        down = true;
    }
    lastPress = now;
}

// The checks come before the first write, so a refused paste keeps the buffer and the button for
// the next press.
bool TDesignMouse::PasteFont(int item, TFontCopy& copy) {
    if (!copy.button.down || item < 1 || item > m_.glCount) return false;
    TArFormData& f = m_.arForm[static_cast<std::size_t>(item)];
    if (KindOf(f[FM_TYPE]) != KIND_LABEL) return false;
    f[FM_INIT] = copy.init;
    f[FM_CONT] = copy.cont;
    l_.DirectUpdate(item, true, FM_OPTION, copy.option, s_.mouseIsDown);
    for (const int column : {FM_OPTION, FM_INIT, FM_CONT}) l_.ShowColumn(item, column);
    if (!copy.button.sticky) {
        copy.button.Release();
        copy.Clear();
    }
    return true;
}

// The layout is run again because the cell panels carry their colour in its result.
bool TDesignMouse::PasteColumn(int cell, TColumnCopy& copy) {
    if (!copy.button.down || cell < 4 || cell >= static_cast<int>(m_.arTDParm.size())) return false;
    Log("■■属性コピーモード zokuseicopy");
    SetFixedString(copy.color, m_.arTDParm[static_cast<std::size_t>(cell)].bgcolor);
    Log("  color <= " + copy.color);
    if (!copy.button.sticky) {
        copy.button.Release();
        copy.color.clear();
    }
    l_.Designlayout();
    return true;
}

// Group 0 gives "0" and "0", group 1 "TOP" and "1", group 2 "LAST" and "1". Unlike
// KoushinGyouretsuHyouji, the area's word goes into the row alone.
void ConvGyouretsu(const TDesignLayout& l, int group, std::string& row, std::string& column) {
    if (group == 0) {
        row = column = "0";
    } else if (group == 1 || group == 2) {
        row = group == 1 ? "TOP" : "LAST";
        column = "1";
    } else {
        int r = 0, c = 0;
        l.GetGyouRetsu(group, r, c);
        row = std::to_string(r);
        column = std::to_string(c);
    }
}

// The target decides the insert position through SetSpPos: the last item for a cell, the group's
// own item for a Radio or Option.
bool TDesignMouse::DropNewItem(TEntryDoc& doc, int kindIndex, TDropTarget target, int id, int x, int y,
                               int copySource, std::string& message) {
    message.clear();
    const TItemKind kind = DesignerKind(kindIndex);
    // The base panel and an unknown kind are refused with an empty message.
    if (target == kDropBase || kind == KIND_NONE) return false;
    int group = id;
    if (target == kDropCell) {
        if (IsMemberKind(kind)) {
            message = kind == KIND_RADIO ? "ドロップ不可（ラジオグループ以外）" : "ドロップ不可（選択項目以外）";
            return false;
        }
        if (group < 0) group = 0;
        doc.SetSpPos(m_.glCount);
    } else {
        const bool radio = target == kDropRdGrp;
        if (kind != (radio ? KIND_RADIO : KIND_OPTION)) {
            message = radio ? "ドロップ不可（ラジオボタン以外）" : "ドロップ不可（選択肢以外）";
            return false;
        }
        if (id < 1 || id > m_.glCount) {
            message = radio ? "Invalid RadioGroup" : "Invalid 選択項目";
            return false;
        }
        const TLayoutControl* c = l_.ControlOfItem(id);
        group = c ? c->cell : 0;
        doc.SetSpPos(id);
    }
    Log(Fmt("GroupBox1DragDrop gNum:%d glix:%d ==============", group, copySource));
    std::string dropRow, dropColumn;
    ConvGyouretsu(l_, group, dropRow, dropColumn);
    // The drop place is lent to the document just for CreateListItem and cleared before the result
    // is tested, so a failed creation leaves none behind.
    doc.SetDrop(dropRow, dropColumn);
    const bool ok = TItemEditor(doc).CreateListItem(copySource, 1, KeywordOf(kind), nullptr, message);
    int added = doc.SpPos();
    doc.SetDrop("", "");
    if (!ok) return false;
    // A cell drop enters the member list by its position; a new Radio or Option is not entered
    // here.
    if (target == kDropCell) {
        added = m_.glCount;
        SankaTDMember(m_, l_.ArPos(), copySource != 0, added, group, x, y, notes);
    }
    Log(" glCount: " + std::to_string(m_.glCount) + " item " + std::to_string(added));
    l_.Designlayout();
    return true;
}

// Everything that can fail on the file side happens before the value box is set, so a refused
// picture makes no item.
bool TDesignMouse::DropImage(TEntryDoc& doc, const std::string& imageDir, const std::string& path, int width,
                             int height, int group, int x, int y, std::string& message) {
    Log("##################### 新規画像作成 :" + path);
    const std::string name = pfs::BaseName(path);
    if (!pfs::IsBareName(name)) {
        message = "画像の名前が正しくありません: " + name;
        return false;
    }
    if (pfs::DirName(path) != imageDir) {
        const std::string target = imageDir + "/" + name;
        std::string err;
        // Same name is settled by content: equal bytes reuse the file, different bytes refuse the
        // drop, so a picture already there is not overwritten.
        if (pfs::Exists(target)) {
            std::string mine, theirs;
            if (!pfs::ReadFile(path, mine, &err) || !pfs::ReadFile(target, theirs, &err)) {
                message = "画像を読めません: " + name + " " + err;
                return false;
            }
            if (mine != theirs) {
                message = "画像フォルダーに同じ名前の別の画像があります: " + name;
                return false;
            }
            Log(" 同一画像を使用: " + name);
        } else if (!pfs::MakeDirs(imageDir) || !pfs::CopyFile(path, target, &err)) {
            message = "画像をコピーできません: " + name + " " + err;
            return false;
        }
    }
    doc.SetValueBox(name);
    if (width > 0 && height > 0) {
        // Item row 0 hands the size to the new item: 32 by 24 ends up as its FM_INIT "32" and
        // FM_CONT "24".
        m_.arForm[0][FM_INIT] = std::to_string(width);
        m_.arForm[0][FM_CONT] = std::to_string(height);
    }
    return DropNewItem(doc, DesignerIndexOf(KIND_IMAGE), kDropCell, group, x, y, 0, message);
}

// The run of Options ends at the first row of another kind. Several Options with an equal value
// are all marked.
void TDesignMouse::ComboBox1Select(int item, const std::string& choice) {
    if (item < 1 || item > m_.glCount) return;
    if (l_.DirectUpdate(item, true, FM_VALUE, choice, s_.mouseIsDown)) l_.ShowColumn(item, FM_VALUE);
    for (int i = item + 1; i <= m_.glCount; ++i) {
        TArFormData& f = m_.arForm[static_cast<std::size_t>(i)];
        if (KindOf(f[FM_TYPE]) != KIND_OPTION) break;
        f[FM_INIT] = f[FM_VALUE] == choice ? "on" : "";
        l_.ShowColumn(i, FM_INIT);
    }
}

void TDesignMouse::CkHihyouji(const std::vector<int>& items, bool hide) {
    for (int item : items) {
        if (item < 1 || item > m_.glCount) continue;
        Log(" Selected(i):" + std::to_string(item));
        TArFormData& f = m_.arForm[static_cast<std::size_t>(item)];
        // The cell comes from the row and column texts, since a hidden item is in no member list
        // to be found by. The mark is set even when those texts give no valid cell.
        const int cell = GetGroupByGyouretsu(f[FM_GYOU], f[FM_RETSU], l_.SpYoko());
        f[FM_HIDE] = hide ? "on" : "";
        if (cell < 0 || cell >= static_cast<int>(m_.arTDParm.size())) continue;
        if (hide)
            KaijoTDMember(m_, item, cell);
        else
            AddItemTDMember(m_, item, cell, notes);
    }
}
