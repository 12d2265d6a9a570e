#include "sitebuilder/designer/model/FuDesign.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/fs/Fs.h"
#include "shared/core/ColorText.h"
#include "shared/core/EntryRead.h"
#include "shared/core/FmConst.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "sitebuilder/designer/model/CellMembers.h"

namespace {

int Bytes(const std::string& s) { return static_cast<int>(s.size()); }

std::string Fmt(const char* f, int a, int b = 0, int c = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, f, a, b, c);
    return buf;
}

// Calls f with each token of a cell's member list as the list stands now
// (the tokens of MemberTokens, without making strings); f returns false to
// stop.
template <std::size_t N, class F>
void EachMember(const char (&field)[N], F f) {
    char copy[N];
    std::memcpy(copy, field, N);
    const void* zero = std::memchr(copy, 0, N);
    const std::string_view list(copy, zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - copy) : N);
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string_view::npos) end = list.size();
        if (end > start && !f(list.substr(start, end - start))) return;
        start = end + 1;
    }
}

}  // namespace

void TFixedMeasurer::Measure(const std::string& text, const TLayoutFont& font, int& width, int& height) {
    width = Bytes(text) * 7 * font.size / 12 + (font.bold ? Bytes(text) / 8 : 0);
    height = font.size + 4;
}

TDesignLayout::TDesignLayout(TEntryModel& model, TTextMeasurer& measurer)
    : model_(model), measurer_(measurer), panels_(kTDParmCount) {
    arPos.assign(model.arForm.size(), TArPos{});
    for (TArPos& p : arPos) p.fill(-1);
    r_.lastSlot.fill(-1);
}

// ---- State -------------------------------------------------------------------------------------

void TDesignLayout::FreeItems() {
    r_.controls.clear();
    r_.controls.reserve(static_cast<std::size_t>(std::max(0, model_.glCount)) + 1);
    r_.cells.clear();
    for (auto& t : table_) t.clear();
    for (int c = 4; c < kTDParmCount; ++c) panels_[static_cast<std::size_t>(c)] = TPanel{};
    for (int c = 0; c <= model_.maxTDNumber + 3 && c < kTDParmCount; ++c) Cell(c).placeY = 0;
    r_.lastSlot.fill(-1);
    maxGnum = 3;
}

void TDesignLayout::EraseDesign() {
    r_.statusRed = false;
    for (int c = 0; c <= model_.maxTDNumber + 3 && c < kTDParmCount; ++c) Cell(c).placeY = 0;
    arPos.assign(model_.arForm.size(), TArPos{});
    for (TArPos& p : arPos) p.fill(-1);
    model_.curTDNumber = 0;
}

void TDesignLayout::EraseAll() {
    refresh_ = false;
    FreeItems();
    EraseDesign();
    otherOffset_ = 0;
    title_ = bottom_ = side_ = TCursor{};
    for (int c = 0; c < 4; ++c) panels_[static_cast<std::size_t>(c)] = TPanel{};
    r_.messages.clear();
    r_.status.clear();
    r_.valid = true;
}

void TDesignLayout::OneGroupSakusei() {
    Log(".OneGroupSakusei");
    EraseAll();
    spTate = spYoko = 1;
    model_.curTDNumber = 1;
    model_.maxTDNumber = std::max(model_.maxTDNumber, 1);
    for (int c = 0; c < 4; ++c) panels_[static_cast<std::size_t>(c)].exists = true;
    MakeGroupItem(4, 80, 20);
    ApTitleDisplay();
    TableSaihaichi();
    SetAllColors();
    PanelKyoukaisen();
    Finish();
}

void TDesignLayout::GetGyouRetsu(int cell, int& row, int& column) const {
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

void TDesignLayout::ResetMember() {
    Log(".ResetMember");
    int rows = 0, columns = 0;
    GyouRetsuKeisan(&model_.arForm[0], model_.glCount, model_.arForm, rows, columns);
    // Every cell the items need, also before the table was made.
    const int last = std::max(model_.curTDNumber, std::max(1, rows) * std::max(1, columns)) + 3;
    for (int c = 0; c <= last && c < kTDParmCount; ++c) {
        TTDParm& p = Cell(c);
        SetFixedString("", p.sMember);
        p.upSize = 0;
        p.iwid = p.ihei = 0;
        p.rowspan = p.colspan = 1;
        p.td = 1;
    }
    TEditNotes notes;
    for (int i = 1; i <= model_.glCount; ++i) {
        if (Item(i)[FM_HIDE] == "on") continue;
        const int cell = GetGroupByGyouretsu(Item(i)[FM_GYOU], Item(i)[FM_RETSU], columns);
        if (!CellInRecords(cell)) continue;
        AddItemTDMember(model_, i, cell, notes, log);
    }
    for (const std::string& n : notes.lines) r_.messages.push_back(n);
}

bool TDesignLayout::ValidCheck(std::string& message) const {
    message.clear();
    Log(Fmt(".ValidCheck curTDNumber:%d maxGnum:%d", model_.curTDNumber, maxGnum));
    if (model_.curTDNumber <= 0) return true;
    std::vector<int> count(static_cast<std::size_t>(model_.glCount) + 1, 0);
    for (int c = 0; c <= model_.curTDNumber + 3 && c < kTDParmCount; ++c) {
        EachMember(Cell(c).sMember, [&](std::string_view t) {
            int n = 0;
            if (!TryStrToInt(t, n) || n == 0) return true;
            if (n < 0 || n > model_.glCount) {
                message = Fmt("Invalid Member ix:%d gNum:%d", n, c);
                Log(message);
                return true;
            }
            int row = 0, column = 0;
            TryStrToInt(Item(n)[FM_GYOU], row);
            TryStrToInt(Item(n)[FM_RETSU], column);
            if (row > 0 && (row != Cell(c).gyou || column != Cell(c).retsu)) {
                message = Fmt("メンバーアンマッチ ix:%d gNum:%d", n, c);
                Log(message);
            }
            if (++count[static_cast<std::size_t>(n)] > 1) {
                message = Fmt("Invalid Member(ダブり) [%d]", n);
                Log(message);
            }
            return true;
        });
    }
    if (message.empty()) return true;
    Log("*************** INVALID(ValidCheck) ************************");
    return false;
}

// ---- The driver --------------------------------------------------------------------------------

bool TDesignLayout::Designlayout() {
    Log("＝＝＝＝＝＝＝＝＝＝＝＝.Designlayout＝＝＝＝＝＝＝＝");
    if (!in.oldTD && model_.curTDNumber <= 0) ResetMember();
    refresh_ = false;
    maxOverShown_ = false;
    if (arPos.size() != model_.arForm.size()) arPos.assign(model_.arForm.size(), TArPos{});
    if (model_.glCount == 0) {
        EraseAll();
        r_.status = "エントリが読み込まれていません";
        Log(r_.status);
        return false;
    }
    std::vector<std::string> early = r_.messages;
    EraseAll();
    r_.messages = early;
    TColor c = 0;
    std::string digits;
    r_.pageColor = ConvColorTextToWin(model_.props.Value(3, "BGColor"), c, digits) ? c : kColorBtnFace;
    ApTitleDisplay();
    int rows = 0, columns = 0;
    GyouRetsuKeisan(&model_.arForm[0], model_.glCount, model_.arForm, rows, columns);
    Log(" テーブル生成準備");
    spTate = std::max(1, rows);
    spYoko = std::max(1, columns);
    const bool valid = GenerateTable();
    DesignItemSakusei(valid);
    HenkouTableSize(true);
    HihyoujiTable();
    TableSaihaichi();
    SetAllColors();
    std::string message;
    r_.valid = ValidCheck(message);
    if (!r_.valid) {
        r_.status = message;
        r_.statusRed = true;
    }
    PanelKyoukaisen();
    Finish();
    Log(" end DesignLayout");
    return true;
}

bool TDesignLayout::GenerateTable() {
    const int cells = spTate * spYoko;
    Log(Fmt("  curTDNumber:%d", cells));
    for (int c = 0; c < 4; ++c) panels_[static_cast<std::size_t>(c)].exists = true;
    if (cells > kTDParmCount - 4) {
        const std::string m = Fmt("行列MAX Limit Over( %d ) :%d", kTDParmCount - 4, cells);
        r_.messages.push_back(m);
        Log(m);
        model_.curTDNumber = 0;
        return false;
    }
    model_.curTDNumber = cells;
    const bool result = SetteiArIDParm();
    Log(Fmt("テーブル作成開始 From:%d To:%d", 4, model_.curTDNumber - 3));
    for (int c = 4; c <= model_.curTDNumber + 3; ++c) MakeGroupItem(c, 10, 4);
    Log(" end(Generate)");
    return result;
}

bool TDesignLayout::SetteiArIDParm() {
    bool result = true;
    // Panels beyond the cells of the new size: the records are made afresh.
    if (maxGnum > model_.curTDNumber + 3) {
        result = false;
        model_.curTDNumber = maxGnum - 3;
        model_.maxTDNumber = std::max(model_.maxTDNumber, model_.curTDNumber);
        for (int c = 0; c <= model_.curTDNumber + 3; ++c) {
            int row = 0, column = 0;
            GetGyouRetsu(c, row, column);
            InitTDParm(Cell(c), row, column);
        }
    }
    model_.maxTDNumber = std::max(model_.maxTDNumber, model_.curTDNumber);
    for (int c = 4; c <= model_.curTDNumber + 3; ++c) {
        if (Cell(c).gyou != 0) continue;
        int row = 0, column = 0;
        GetGyouRetsu(c, row, column);
        Cell(c).gyou = row;
        Cell(c).retsu = column;
    }
    return result;
}

void TDesignLayout::MakeGroupItem(int cell, int width, int height) {
    maxGnum = std::max(maxGnum, cell);
    TPanel& p = panels_[static_cast<std::size_t>(cell)];
    TTDParm& rec = Cell(cell);
    if (rec.ihei < 2 || rec.iwid <= 1) rec.upSize = 0;
    p.exists = true;
    p.hidden = false;
    p.rect = TRect{0, 0, width, height};
    if (rec.upSize) {
        p.rect.width = rec.iwid;
        p.rect.height = rec.ihei;
        Log("  サイズ指定あり +++++++++++++++++++++");
    }
    int row = 0, column = 0;
    GetGyouRetsu(cell, row, column);
    rec.gyou = row;
    rec.retsu = column;
    rec.placeY = 0;
    p.runningX = 0;
}

void TDesignLayout::SetSpanGroup() {
    const int last = model_.curTDNumber + 3;
    for (int c = 4; c <= last; ++c) Cell(c).proxy = 0;
    for (int j = 4; j <= last; ++j) {
        TTDParm& o = Cell(j);
        if (o.proxy >= 1 || (o.rowspan <= 1 && o.colspan <= 1)) continue;
        o.proxy = -1;
        for (int i = j + 1; i <= last; ++i) {
            TTDParm& c = Cell(i);
            if (c.gyou >= o.gyou && c.gyou <= o.gyou + std::max(1, o.rowspan) - 1 && c.retsu >= o.retsu &&
                c.retsu <= o.retsu + std::max(1, o.colspan) - 1) {
                c.proxy = j;
                Log(Fmt("  Ignored :%d  代表:%d", i, j));
            }
        }
    }
}

void TDesignLayout::DesignItemSakusei(bool valid) {
    Log(".DesignItemSakusei");
    if (!valid) {
        for (int i = 1; i <= model_.glCount; ++i) {
            if (Item(i)[FM_ZOKUSEI] == "52" || Item(i)[FM_HIDE] == "on") continue;
            int h = 0;
            SingleItemHyouji(i, false, h);
        }
        return;
    }
    SetSpanGroup();
    panels_[0].runningX = 0;
    for (int c = 0; c <= model_.curTDNumber + 3; ++c) {
        TTDParm& rec = Cell(c);
        if (c >= 4 && rec.proxy > 0) {
            Log("  ---- Skip(Spanned)");
            continue;
        }
        TPanel& p = panels_[static_cast<std::size_t>(c)];
        rec.placeY = 0;
        int lineHeight = 0, widest = 0;
        EachMember(rec.sMember, [&](std::string_view t) {
            if (t == "-") {
                Log(" ▽▽ 改行指定");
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
    height = 0;
    if (item < 0 || item > model_.glCount) {
        Log(Fmt("●● Invalid ix:%d", item));
        return;
    }
    const TArFormData& it = Item(item);
    int row = 0, column = 0, cell = 0;
    if (TryStrToInt(it[FM_GYOU], row) && TryStrToInt(it[FM_RETSU], column) && row > 0 && column > 0) {
        cell = (row - 1) * spYoko + column + 3;
        if (!CellInRecords(cell)) {
            Log(Fmt(" Max TD Limit Over ix:%d gNum:%d", item, cell));
            return;
        }
        if (cell > model_.maxTDNumber + 3) {
            model_.maxTDNumber = cell - 3;
            Log(" 更新(maxTDNumber)");
        }
        if (cell >= 4 && Cell(cell).proxy > 0) {
            Log(Fmt(" 代表Group:%d <- %d", Cell(cell).proxy, cell));
            return;
        }
        if (!panels_[static_cast<std::size_t>(cell)].exists) {
            Log(Fmt(" テーブル外 ix:%d gNum:%d", item, cell));
            return;
        }
    } else {
        cell = 0;
        TryStrToInt(it[FM_GYOU], cell);
        if (cell == 0) {
            if (it[FM_GYOU] == "TOP") cell = 1;
            else if (it[FM_GYOU] == "LAST") cell = 2;
            else if (it[FM_GYOU] == "0") cell = 0;
            else cell = 3;
            Log(Fmt(" テーブル外 gNum:%d", cell));
        } else if (cell > 0) {
            // A positive row without a column: outside the table.
            cell = 3;
        }
    }
    CreateItem(item, cell, height);
    if (!valid && cell >= 0 && CellInRecords(cell)) {
        TEditNotes notes;
        AddItemTDMember(model_, item, cell, notes, log);
        for (const std::string& n : notes.lines) r_.messages.push_back(n);
    }
}

// ---- Controls ----------------------------------------------------------------------------------

int TDesignLayout::UpdateCountItem(int item, int kind) {
    if (refresh_) return arPos[static_cast<std::size_t>(item)][PS_TX0];
    int& last = r_.lastSlot[static_cast<std::size_t>(kind)];
    if (last >= kDesignMax - 1) {
        if (!maxOverShown_) {
            r_.messages.push_back("Max Over");
            maxOverShown_ = true;
        }
        Log(Fmt("Max Over kind:%d ix:%d", kind, item));
        return -1;
    }
    ++last;
    if (item > 0) arPos[static_cast<std::size_t>(item)][PS_TX0] = last;
    return last;
}

void TDesignLayout::GetItemPosition(int cell, int& left, int& top) const {
    if (cell == 2 || cell == 3) {
        left = bottom_.left + 5;
        top = bottom_.top;
    } else if (cell == 0) {
        left = side_.left + 5;
        top = side_.top;
    } else if (cell == 1 || cell < 0) {
        left = title_.left + 5;
        top = title_.top;
    } else {
        left = 0;
        top = otherOffset_;
    }
}

int TDesignLayout::SetteiParent(int cell, int left) {
    if (refresh_) {
        return cell == 2 || cell == 3 ? kParentLast : cell == 0 ? kParentSide : cell == 1 ? kParentTitle : kParentBase;
    }
    if (cell == 2 || cell == 3) {
        bottom_.left += left;
        return kParentLast;
    }
    if (cell == 0) {
        side_.left += left;
        return kParentSide;
    }
    if (cell == 1) {
        title_.left += left;
        return kParentTitle;
    }
    return kParentBase;
}

TLayoutControl& TDesignLayout::Ctrl(int kind, int slot, int item, int cell) {
    std::vector<int>& t = table_[static_cast<std::size_t>(kind)];
    if (refresh_ && slot >= 0 && slot < static_cast<int>(t.size()) && t[static_cast<std::size_t>(slot)] >= 0)
        return r_.controls[static_cast<std::size_t>(t[static_cast<std::size_t>(slot)])];
    if (static_cast<int>(t.size()) <= slot) t.resize(static_cast<std::size_t>(slot) + 1, -1);
    t[static_cast<std::size_t>(slot)] = static_cast<int>(r_.controls.size());
    r_.controls.emplace_back();
    TLayoutControl& c = r_.controls.back();
    c.kind = kind;
    c.slot = slot;
    c.item = item;
    c.cell = cell;
    return c;
}

void TDesignLayout::Place(TLayoutControl& c, int cell, int left, int top, int growWidth, int extra) {
    if (refresh_) return;
    if (cell < 0) {
        c.rect.left = left;
        c.rect.top = top;
        return;
    }
    TPanel& p = panels_[static_cast<std::size_t>(cell)];
    const TTDParm& rec = Cell(cell);
    c.rect.left = p.runningX + 5;
    c.rect.top = rec.placeY + 10;
    // The panel reaches below the control (on every line of the cell).
    if (!rec.upSize) p.rect.height = std::max(p.rect.height, c.rect.Bottom() + extra);
    p.runningX += growWidth + 5;
}

void TDesignLayout::SaveItem(int item, int cell, int slot, int width, int height, int left, int top) {
    if (item <= 0 || item >= static_cast<int>(arPos.size())) return;
    TArPos& p = arPos[static_cast<std::size_t>(item)];
    p[PS_GNUM] = cell;
    p[PS_TX] = slot;
    p[PS_WID] = width;
    p[PS_HEI] = height;
    p[PS_SX] = left;
    p[PS_SY] = top;
    if (p[ORGX] < 0) p[ORGX] = left;
    if (p[ORGY] < 0) p[ORGY] = top;
}

std::string TDesignLayout::AttributeHint(int kind, const std::string& code) const {
    if (code.empty()) return std::string();
    return GetZokuseiName(kind, code);
}

TColor TDesignLayout::GetItemColorGroup(int cell) const {
    TColor c = 0;
    std::string d;
    if (CellInRecords(cell) && ConvColorTextToWin(FixedText(Cell(cell).bgcolor), c, d)) return c;
    static const int tableColor = TPropertyRows::FindRow(3, "BGColor");
    static const int bodyColor = TPropertyRows::FindRow(2, "<BODY>Color");
    if (ConvColorTextToWin(model_.props.Value(3, tableColor), c, d)) return c;
    if (ConvColorTextToWin(model_.props.Value(2, bodyColor), c, d)) return c;
    return kColorBtnFace;
}

void TDesignLayout::CreateItem(int item, int cell, int& height) {
    const TArFormData& it = Item(item);
    if (log)
        Log(".CreateItem ix:" + std::to_string(item) + " Group:" + std::to_string(cell) + " type:" + it[FM_TYPE] +
            " value:" + it[FM_VALUE] + " zoku:" + it[FM_ZOKUSEI]);
    switch (const int kind = GetTypeNumber(it[FM_TYPE])) {
    case KIND_LABEL: TakeLabel(item, cell, height); break;
    case KIND_IMAGE: TakeImage(item, cell, height); break;
    case KIND_SELECT: TakeSelect(item, cell, height); break;
    case KIND_RDGRP: TakeRdgrp(item, cell, height); break;
    case KIND_TEXT:
    case KIND_MEMO:
    case KIND_SUBMIT:
    case KIND_CHECK:
    case KIND_PATTERN:
    case KIND_OUTPUT:
    case KIND_MODULE: TakeSimple(item, cell, kind, height); break;
    default: Log("  ■ Not Found ITEM");
    }
}

void TDesignLayout::TakeSimple(int item, int cell, int kind, int& height) {
    const TArFormData& it = Item(item);
    const int slot = UpdateCountItem(item, kind);
    if (slot < 0) return;
    int left = 0, top = 0;
    GetItemPosition(cell, left, top);
    int n = 0;
    int w = 0, h = 20, grow = 0;
    TLayoutControl& c = Ctrl(kind, slot, item, cell);
    c.hint = AttributeHint(kind, it[FM_ZOKUSEI]);
    c.text = it[FM_VALUE];
    c.color = kColorBtnFace;
    switch (kind) {
    case kKindText:
        w = TryStrToInt(it[FM_INIT], n) ? n * 55 / 10 : 107;
        c.color = kColorWindow;
        break;
    case kKindMemo: {
        int cols = 0, lines = 0;
        if (TryStrToInt(it[FM_CONT], cols) && TryStrToInt(it[FM_INIT], lines)) {
            w = cols * in.memoLen / 10;
            h = lines * in.memoHei / 10;
        } else {
            w = in.memoWidth;
            h = in.memoHeight;
        }
        c.color = kColorWindow;
        break;
    }
    case kKindSubmit: w = 7 * Bytes(it[FM_VALUE]) + 10; break;
    case kKindCheck:
        w = 7 * Bytes(it[FM_VALUE]) + 10;
        c.color = GetItemColorGroup(cell);
        c.checked = it[FM_INIT] == "on";
        break;
    case kKindPattern:
        w = 40;
        c.color = 0xEEAACC;
        c.text = it[FM_ZOKUSEI];
        c.hint = it[FM_ZOKUSEI];
        break;
    case kKindOutput:
        w = 60;
        c.color = 0xEEFF55;
        if (c.text.empty()) c.text = GetZokuseiName(kKindOutput, it[FM_ZOKUSEI]);
        c.hint = it[FM_ZOKUSEI];
        break;
    case kKindModule:
        w = 36;
        c.color = 0xE6FFB6;
        c.text = it[FM_ZOKUSEI];
        c.hint = it[FM_ZOKUSEI];
        break;
    default: break;
    }
    // A check box is 10 wider than the width the layout reserves for it.
    const int controlWidth = kind == kKindCheck ? w + 10 : w;
    grow = controlWidth;
    c.rect.width = controlWidth;
    c.rect.height = h;
    c.parent = SetteiParent(cell, left + 5);
    Place(c, cell, left + 5, top + 10, grow, 5);
    c.visible = it[FM_HIDE] != "on";
    SaveItem(item, cell, slot, w, h, c.rect.left, c.rect.top);
    height = h;
}

void TDesignLayout::TakeLabel(int item, int cell, int& height) {
    const TArFormData& it = Item(item);
    const int slot = UpdateCountItem(item, kKindLabel);
    if (slot < 0) return;
    int left = 0, top = 0;
    GetItemPosition(cell, left, top);
    TLayoutControl& c = Ctrl(kKindLabel, slot, item, cell);
    c.font = TLayoutFont{};
    c.font.size = ConvFontSizeWebToWin(it[FM_INIT]);
    c.font.link = it[FM_ZOKUSEI] == ATTR_LINK;
    const std::string& style = it[FM_CONT];
    c.font.bold = style.find('B') != std::string::npos;
    c.font.italic = style.find('I') != std::string::npos;
    c.font.underline = style.find('U') != std::string::npos || c.font.link;
    c.font.strike = style.find('S') != std::string::npos;
    TColor fc = 0;
    std::string d;
    c.fontColor = ConvColorTextToWin(it[FM_OPTION], fc, d) ? fc : (c.font.link ? kColorBlue : kColorWindowText);
    c.color = GetItemColorGroup(cell);
    c.text = it[FM_VALUE];
    c.hint = AttributeHint(kKindLabel, it[FM_ZOKUSEI]);
    if (it[FM_ZOKUSEI] == ATTR_LINK) c.hint = c.hint + "(" + it[FM_LINK] + ")";
    int w = 0, h = 0;
    measurer_.Measure(c.text, c.font, w, h);
    c.rect.width = w + 1;
    c.rect.height = h + 1;
    c.parent = SetteiParent(cell, left + 5);
    Place(c, cell, left + 5, top + 10, c.rect.width, 5);
    c.visible = it[FM_HIDE] != "on";
    SaveItem(item, cell, slot, c.rect.width, c.rect.height, c.rect.left, c.rect.top);
    height = c.rect.height;
}

std::string TDesignLayout::PicturePath(const std::string& value) const {
    if (value.empty() || in.imageDir.empty() || in.imageDir[0] != '/') return std::string();
    std::string v = value;
    ReplaceAll("\\", "/", v);
    const std::string path = pfs::Normalize(pfs::Join(in.imageDir, v));
    if (!pfs::LiesBelowReal(in.imageDir, path) || path == pfs::Normalize(in.imageDir)) {
        Log("Not Found(画像):" + value);
        return std::string();
    }
    return path;
}

void TDesignLayout::TakeImage(int item, int cell, int& height) {
    const TArFormData& it = Item(item);
    const int slot = UpdateCountItem(item, kKindImage);
    if (slot < 0) return;
    int left = 0, top = 0;
    GetItemPosition(cell, left, top);
    int w = 40, h = 40;
    if (!TryStrToInt(it[FM_INIT], w)) w = 40;
    if (!TryStrToInt(it[FM_CONT], h)) h = 40;
    TLayoutControl& c = Ctrl(kKindImage, slot, item, cell);
    c.text = it[FM_VALUE];
    c.hint = GetZokuseiName(kKindImage, it[FM_ZOKUSEI]);
    c.picture = PicturePath(it[FM_VALUE]);
    c.stretch = in.checkStretch;
    c.rect.width = w;
    c.rect.height = h;
    c.parent = SetteiParent(cell, left + 5);
    Place(c, cell, left + 5, top + 10, w, 10);
    c.visible = it[FM_HIDE] != "on";
    SaveItem(item, cell, slot, w, h, c.rect.left, c.rect.top);
    height = h;
}

bool TDesignLayout::ReadChoiceFile(const std::string& name, std::vector<std::string>& lines) {
    lines.clear();
    std::string err;
    if (!pfs::IsBareName(name, &err) || in.dataDir.empty()) {
        Log("********* Cannot Read :" + name + " " + err);
        return false;
    }
    const std::string path = pfs::Join(in.dataDir, name + ".dat");
    std::string data;
    if (!pfs::ReadFile(path, data, &err)) {
        Log("********* Cannot Read :" + path);
        return false;
    }
    for (const std::string& line : SplitLines(data)) lines.push_back(line.substr(0, line.find('\t')));
    return true;
}

void TDesignLayout::TakeSelect(int item, int cell, int& height) {
    const TArFormData& it = Item(item);
    const int slot = UpdateCountItem(item, kKindSelect);
    if (slot < 0) return;
    int left = 0, top = 0;
    GetItemPosition(cell, left, top);
    TLayoutControl& c = Ctrl(kKindSelect, slot, item, cell);
    c.color = kColorWindow;
    c.text = it[FM_VALUE];
    c.hint = AttributeHint(kKindSelect, it[FM_ZOKUSEI]);
    c.choices.clear();
    int width = 60;
    if (it[FM_ZOKUSEI] == ATTR_DATA_FILE) {
        ReadChoiceFile(it[FM_VALUE], c.choices);
    } else {
        for (int j = item + 1; j <= model_.glCount && Item(j)[FM_TYPE] == "Option"; ++j)
            c.choices.push_back(Item(j)[FM_VALUE]);
    }
    for (const std::string& s : c.choices) width = std::max(width, 7 * Bytes(s));
    c.rect.width = 60;
    c.rect.height = 20;
    c.parent = SetteiParent(cell, left + 5);
    Place(c, cell, left + 5, top + 10, 60, 5);
    c.rect.width = width;
    if (!refresh_ && cell >= 0) panels_[static_cast<std::size_t>(cell)].runningX += width - 60;
    c.visible = it[FM_HIDE] != "on";
    SaveItem(item, cell, slot, 40, 20, c.rect.left, c.rect.top);
    height = 20;
}

void TDesignLayout::TakeRdgrp(int item, int cell, int& height) {
    TArFormData& it = model_.arForm[static_cast<std::size_t>(item)];
    const int slot = UpdateCountItem(item, kKindRdGrp);
    if (slot < 0) return;
    int left = 0, top = 0;
    GetItemPosition(cell, left, top);
    Ctrl(kKindRdGrp, slot, item, cell);
    if (refresh_) RemoveRadios(slot);
    const std::size_t boxIndex = static_cast<std::size_t>(table_[kKindRdGrp][static_cast<std::size_t>(slot)]);
    TLayoutControl& box = r_.controls[boxIndex];
    box.color = GetItemColorGroup(cell);
    box.hint = AttributeHint(kKindRdGrp, it[FM_ZOKUSEI]);
    box.visible = it[FM_HIDE] != "on";
    const bool boxVisible = box.visible;
    if (!refresh_) {
        it[FM_REQ] = std::to_string(slot);
        box.parent = SetteiParent(cell, left + 5);
        if (cell < 0) {
            box.rect.left = left + 5;
            box.rect.top = top + 10;
        } else {
            box.rect.left = panels_[static_cast<std::size_t>(cell)].runningX + 5;
            box.rect.top = Cell(cell).placeY + 10;
        }
    }
    // CalcRdGrpWidth: the radios in rows of `columns`.
    int columns = 5;
    if (!TryStrToInt(it[FM_INIT], columns) || columns <= 0) columns = 5;
    std::vector<std::string> choices;
    int def = -1;
    const bool fromFile = it[FM_ZOKUSEI] == ATTR_DATA_FILE;
    if (fromFile) {
        ReadChoiceFile(it[FM_VALUE], choices);
    } else {
        for (int j = item + 1; j <= model_.glCount && Item(j)[FM_TYPE] == "Radio"; ++j) {
            choices.push_back(Item(j)[FM_VALUE]);
            if (Item(j)[FM_INIT] == "on") def = j - item - 1;
        }
    }
    std::vector<int> colWidth(static_cast<std::size_t>(columns), 0);
    std::vector<std::size_t> radios;
    int h = 18, x = 0, y = 0, i = 0;
    for (int j = 0; j < static_cast<int>(choices.size()); ++j) {
        const int w = in.radioSize * Bytes(choices[static_cast<std::size_t>(j)]) + 20;
        colWidth[static_cast<std::size_t>(i)] = std::max(colWidth[static_cast<std::size_t>(i)], w);
        const int radioItem = fromFile ? 0 : item + j + 1;
        // Radios of a refreshed group are made afresh in slots after the last.
        const int rslot = NewSlot(radioItem, kKindRadio);
        if (rslot >= 0) {
            TLayoutControl& rb = Ctrl(kKindRadio, rslot, radioItem, cell);
            rb.parent = kParentGroupBox;
            rb.parentSlot = slot;
            rb.text = choices[static_cast<std::size_t>(j)];
            rb.checked = rb.text == it[FM_VALUE] || j == def;
            TColor fc = 0;
            std::string d;
            rb.fontColor = radioItem > 0 && ConvColorTextToWin(Item(radioItem)[FM_OPTION], fc, d) ? fc
                                                                                                   : kColorWindowText;
            rb.rect = TRect{x + 5, y + in.radioMargin, w, in.radioVal};
            rb.visible = boxVisible;
            radios.push_back(static_cast<std::size_t>(table_[kKindRadio][static_cast<std::size_t>(rslot)]));
            if (radioItem > 0) SaveItem(radioItem, cell, rslot, w, in.radioVal, rb.rect.left, rb.rect.top);
        }
        if (i == 0) h += 12;
        if (i == columns - 1) {
            x = 0;
            y += in.radioVal;
            i = 0;
        } else {
            x += w;
            ++i;
        }
    }
    int width = 0, sum = 0;
    std::vector<int> colLeft(static_cast<std::size_t>(columns), 5);
    for (int k = 0; k < columns; ++k) {
        if (k > 0) colLeft[static_cast<std::size_t>(k)] = sum;
        sum += colWidth[static_cast<std::size_t>(k)];
        width = std::max(width, sum);
    }
    if (in.checkSeiretsu) {
        for (std::size_t k = 0; k < radios.size(); ++k)
            r_.controls[radios[k]].rect.left = colLeft[k % static_cast<std::size_t>(columns)];
    }
    width += 10;
    h = std::max(h, 32) + 2;
    TLayoutControl& b = r_.controls[boxIndex];
    b.rect.width = std::max(width, 100);
    b.rect.height = h;
    if (!refresh_ && cell >= 0) {
        TPanel& p = panels_[static_cast<std::size_t>(cell)];
        if (!Cell(cell).upSize) p.rect.height = std::max(p.rect.height, Cell(cell).placeY + 10 + h + 5);
        p.runningX += b.rect.width + 5;
    }
    SaveItem(item, cell, slot, b.rect.width, h, b.rect.left, b.rect.top);
    height = h;
}

int TDesignLayout::NewSlot(int item, int kind) {
    const bool keep = refresh_;
    refresh_ = false;
    const int s = UpdateCountItem(item, kind);
    refresh_ = keep;
    return s;
}

void TDesignLayout::RemoveRadios(int slot) {
    std::vector<TLayoutControl> kept;
    kept.reserve(r_.controls.size());
    for (TLayoutControl& c : r_.controls)
        if (!(c.kind == kKindRadio && c.parentSlot == slot)) kept.push_back(std::move(c));
    r_.controls.swap(kept);
    for (auto& t : table_) std::fill(t.begin(), t.end(), -1);
    for (std::size_t i = 0; i < r_.controls.size(); ++i) {
        const TLayoutControl& c = r_.controls[i];
        std::vector<int>& t = table_[static_cast<std::size_t>(c.kind)];
        if (static_cast<int>(t.size()) <= c.slot) t.resize(static_cast<std::size_t>(c.slot) + 1, -1);
        t[static_cast<std::size_t>(c.slot)] = static_cast<int>(i);
    }
}

// ---- Geometry ----------------------------------------------------------------------------------

bool TDesignLayout::HenkouTableSize(bool layout) {
    Log("■■■■.HenkouTableSize");
    const int rows = spTate, columns = spYoko;
    std::vector<int> tate(static_cast<std::size_t>(rows) + 2, 15), yoko(static_cast<std::size_t>(columns) + 2, 20);
    rememberTate_.resize(static_cast<std::size_t>(rows) + 2, 0);
    rememberYoko_.resize(static_cast<std::size_t>(columns) + 2, 0);
    auto T = [&](int k) -> int& { return tate[static_cast<std::size_t>(std::clamp(k, 0, rows + 1))]; };
    auto Y = [&](int k) -> int& { return yoko[static_cast<std::size_t>(std::clamp(k, 0, columns + 1))]; };
    int r0 = 0, r1 = -1, c0 = 0, c1 = -1;  // the resized rows and columns
    const int last = model_.curTDNumber + 3;
    if (!layout) {
        if (glGnum < 4 || glGnum > last) return false;
        const TTDParm& sel = Cell(glGnum);
        GetGyouRetsu(glGnum, r0, c0);
        r1 = std::min(rows, r0 + std::max(1, sel.rowspan) - 1);
        c1 = std::min(columns, c0 + std::max(1, sel.colspan) - 1);
        long sumT = 0, sumY = 0;
        for (int k = r0; k <= r1; ++k) sumT += rememberTate_[static_cast<std::size_t>(k)];
        for (int k = c0; k <= c1; ++k) sumY += rememberYoko_[static_cast<std::size_t>(k)];
        if (sumT == 0 || sumY == 0) {
            Log(" ERROR(ChangeTableSize)");
            return false;
        }
        for (int k = r0; k <= r1; ++k)
            T(k) = static_cast<int>(rememberTate_[static_cast<std::size_t>(k)] * static_cast<long>(sel.ihei) / sumT);
        for (int k = c0; k <= c1; ++k)
            Y(k) = static_cast<int>(rememberYoko_[static_cast<std::size_t>(k)] * static_cast<long>(sel.iwid) / sumY);
    }
    for (int c = 4; c <= last; ++c) {
        TTDParm& rec = Cell(c);
        TPanel& p = panels_[static_cast<std::size_t>(c)];
        int r = 0, col = 0;
        GetGyouRetsu(c, r, col);
        if (!layout || rec.upSize) {
            if (col >= c0 && col <= c1) {
                p.runningX = p.rect.width = rec.iwid = Y(col);
            }
            if (r >= r0 && r <= r1) p.rect.height = rec.ihei = T(r);
        } else {
            p.rect.height += 4;
            p.runningX += 10;
        }
        if (rec.rowspan <= 1) T(r) = std::max(T(r), p.rect.height);
        if (rec.colspan <= 1) Y(col) = std::max(Y(col), p.runningX);
    }
    for (int c = 4; c <= last; ++c) {
        TTDParm& rec = Cell(c);
        const TPanel& p = panels_[static_cast<std::size_t>(c)];
        int r = 0, col = 0;
        GetGyouRetsu(c, r, col);
        if (rec.upSize && (!layout || (p.rect.width > 1 && p.rect.height > 1))) {
            if (layout) Log(Fmt("★arGourp[%d]:WIDTH=%d HEIGHT=%d ★（指定値）", c, p.rect.width, p.rect.height));
            T(r) = p.rect.height;
            Y(col) = p.rect.width;
        } else if (layout) {
            rec.upSize = 0;
        }
    }
    for (int c = 4; c <= last; ++c) {
        const TTDParm& rec = Cell(c);
        const TPanel& p = panels_[static_cast<std::size_t>(c)];
        int r = 0, col = 0;
        GetGyouRetsu(c, r, col);
        if (rec.proxy > 0) continue;
        if (rec.colspan > 1) {
            const int lastCol = std::min(columns, col + rec.colspan - 1);
            int need = p.runningX;
            for (int k = col; k < lastCol; ++k) need -= Y(k);
            if (need > Y(lastCol)) {
                Y(lastCol) = need;
                Log(Fmt(" ◎ arYoko[%d]:%d", lastCol, need));
            }
        }
        if (rec.rowspan > 1) {
            const int lastRow = std::min(rows, r + rec.rowspan - 1);
            int need = p.rect.height;
            for (int k = r; k < lastRow; ++k) need -= T(k);
            if (need > T(lastRow)) T(lastRow) = need;
        }
    }
    for (int c = 4; c <= last; ++c) {
        TTDParm& rec = Cell(c);
        TPanel& p = panels_[static_cast<std::size_t>(c)];
        int r = 0, col = 0;
        GetGyouRetsu(c, r, col);
        p.rect.height = T(r);
        p.rect.width = Y(col);
        rec.placeY = p.rect.height;
        rec.iwid = p.rect.width;
    }
    for (int c = 4; c <= last; ++c) {
        const TTDParm& rec = Cell(c);
        if (rec.proxy <= 0 || !CellInRecords(rec.proxy)) continue;
        TPanel& p = panels_[static_cast<std::size_t>(c)];
        p.hidden = true;
        TPanel& owner = panels_[static_cast<std::size_t>(rec.proxy)];
        const TTDParm& o = Cell(rec.proxy);
        if (rec.gyou == o.gyou) owner.rect.width += p.rect.width;
        else if (rec.retsu == o.retsu) owner.rect.height += p.rect.height;
    }
    for (int k = 1; k <= rows; ++k) rememberTate_[static_cast<std::size_t>(k)] = T(k);
    for (int k = 1; k <= columns; ++k) rememberYoko_[static_cast<std::size_t>(k)] = Y(k);
    Log(" End (HenkouTableSize)");
    return true;
}

void TDesignLayout::HihyoujiTable() {
    for (int c = model_.curTDNumber + 4; c <= maxGnum && c < kTDParmCount; ++c)
        panels_[static_cast<std::size_t>(c)].hidden = true;
}

int TDesignLayout::GetTableWidth(int& height) const {
    int width = 0, counted = 0;
    height = 0;
    for (int c = 4; c <= model_.curTDNumber + 3 && counted < spYoko; ++c, ++counted)
        width += panels_[static_cast<std::size_t>(c)].rect.width;
    for (int c = 4; c <= model_.curTDNumber + 3; ++c) {
        const TPanel& p = panels_[static_cast<std::size_t>(c)];
        if (!p.hidden) height = std::max(height, p.rect.Bottom());
    }
    return width;
}

void TDesignLayout::IndexCells() {
    byCell_.assign(kTDParmCount, {});
    for (std::size_t i = 0; i < r_.controls.size(); ++i) {
        const int cell = r_.controls[i].cell;
        if (cell >= 0 && cell < kTDParmCount) byCell_[static_cast<std::size_t>(cell)].push_back(i);
    }
}

void TDesignLayout::MoveShozokuItem(int cell, int dx, int dy) {
    for (std::size_t i : byCell_[static_cast<std::size_t>(cell)]) {
        TLayoutControl& c = r_.controls[i];
        if (c.kind == kKindRadio) continue;
        c.rect.left += dx;
        c.rect.top += dy;
        if (c.item > 0 && c.item < static_cast<int>(arPos.size())) {
            TArPos& p = arPos[static_cast<std::size_t>(c.item)];
            p[ORGX] = p[PS_SX] = c.rect.left;
            p[ORGY] = p[PS_SY] = c.rect.top;
        }
    }
}

void TDesignLayout::ZentaiSaihyouji(int left, int& tableHeight, bool moveFirst) {
    const int last = model_.curTDNumber + 3;
    tableHeight = 0;
    if (last < 4) return;
    TPanel& first = panels_[4];
    if (moveFirst && left >= 0) {
        const int dx = left - first.rect.left;
        first.rect.left = left;
        MoveShozokuItem(4, dx, 0);
    }
    tableHeight = first.rect.Bottom();
    int place = 1, rowTop = first.rect.top;
    for (int c = 5; c <= last; ++c) {
        TPanel& p = panels_[static_cast<std::size_t>(c)];
        const TPanel& prev = panels_[static_cast<std::size_t>(c - 1)];
        int nl = 0, nt = 0;
        if (place == spYoko) {
            rowTop += Cell(c - 1).placeY;
            nl = first.rect.left;
            nt = rowTop;
            place = 0;
        } else {
            nl = prev.rect.left + Cell(c - 1).iwid;
            nt = rowTop;
        }
        ++place;
        MoveShozokuItem(c, nl - p.rect.left, nt - p.rect.top);
        p.rect.left = nl;
        p.rect.top = nt;
        if (!p.hidden) tableHeight = std::max(tableHeight, p.rect.Bottom());
    }
}

void TDesignLayout::ShowSidePanel(int tableWidth, int tableHeight, int left) {
    int right = 0;
    for (int c = 4; c <= model_.curTDNumber + 3; ++c)
        if (!panels_[static_cast<std::size_t>(c)].hidden)
            right = std::max(right, panels_[static_cast<std::size_t>(c)].rect.Right());
    // The base panel: as wide as the table or the view, never growing by itself.
    const int ownerWidth = std::max(right + 10, in.viewWidth);
    const int sideY = Cell(0).placeY;
    if (in.btAlignLeft) {
        r_.side = TRect{tableWidth, 0, std::max(0, ownerWidth - tableWidth), std::max(sideY, tableHeight)};
        r_.last.top = tableHeight;
    } else if (in.btAlignRight) {
        r_.side = TRect{0, 0, std::max(0, left), std::max(sideY, tableHeight)};
        r_.last.top = tableHeight;
    } else {
        r_.side = TRect{0, tableHeight, ownerWidth, sideY + 30};
        r_.last.top = tableHeight + r_.side.height;
    }
    r_.title = TRect{0, 0, ownerWidth, Cell(1).placeY + 30};
    const int lastContent =
        std::max({Cell(2).placeY, Cell(3).placeY, panels_[2].rect.height, panels_[3].rect.height}) + 30;
    const int ownerHeight = std::max(in.viewHeight - r_.title.height, r_.last.top + lastContent + 10);
    r_.last.left = 0;
    r_.last.width = ownerWidth;
    r_.last.height = ownerHeight - r_.last.top;
    r_.base = TRect{0, r_.title.height, ownerWidth, ownerHeight};
    r_.pageWidth = ownerWidth;
    r_.pageHeight = r_.title.height + ownerHeight;
    r_.dataList = IchiranListButton(model_, log);
}

void TDesignLayout::GetGroupSize(int cell, int& width, int& height) const {
    width = height = 0;
    int lineWidth = 0, lineHeight = 0;
    EachMember(Cell(cell).sMember, [&](std::string_view t) {
        if (t == "-") {
            width = std::max(width, lineWidth);
            height += lineHeight;
            lineWidth = lineHeight = 0;
            return true;
        }
        int n = 0;
        if (!TryStrToInt(t, n)) return true;
        if (n < 0 || n > model_.glCount) {
            Log(Fmt("●● Invalid ix:%d", n));
            return false;
        }
        if (n == 0) return true;
        const TArPos& p = arPos[static_cast<std::size_t>(n)];
        if (p[PS_WID] < 0) return true;
        lineWidth += p[PS_WID] + 5;
        lineHeight = std::max(lineHeight, p[PS_HEI]);
        return true;
    });
    width = std::max(width, lineWidth);
    height += lineHeight;
}

void TDesignLayout::GroupHaichi(int cell) {
    if (log) Log(Fmt("◆◆.GroupHaichi(FuDesign) gNum[%d]", cell));
    const TPanel& p = panels_[static_cast<std::size_t>(cell)];
    const TTDParm& rec = Cell(cell);
    int w = 0, h = 0;
    GetGroupSize(cell, w, h);
    const int c = p.rect.width - 5;
    int dx = rec.align == 2 ? (c - w) / 2 : rec.align == 3 ? c - w : 0;
    h += 8;
    int dy = rec.valign == 2 ? (p.rect.height - h) / 2 : rec.valign == 3 ? p.rect.height - h : 0;
    dy -= 6;
    for (std::size_t i : byCell_[static_cast<std::size_t>(cell)]) {
        TLayoutControl& ctl = r_.controls[i];
        if (ctl.kind == kKindRadio || ctl.item <= 0) continue;
        if (ctl.item > model_.glCount || Item(ctl.item)[FM_HIDE] == "on") continue;
        TArPos& ap = arPos[static_cast<std::size_t>(ctl.item)];
        ap[PS_SX] = ap[ORGX] + dx;
        ap[PS_SY] = ap[ORGY] + dy;
        ctl.rect.left = ap[PS_SX];
        ctl.rect.top = ap[PS_SY];
    }
}

void TDesignLayout::TableSaihaichi() {
    Log("▲▲.TableSaihaichi");
    int h = 0;
    const int width = GetTableWidth(h);
    const std::string& align = model_.props.Value(3, "Align");
    int left = 0;
    if (align == "CENTER") left = (in.viewWidth - width) / 2;
    else if (align == "RIGHT") left = in.viewWidth - width;
    int tableHeight = 0;
    IndexCells();
    ZentaiSaihyouji(left, tableHeight, true);
    ShowSidePanel(width, tableHeight, left);
    for (int c = 4; c <= maxGnum; ++c) GroupHaichi(c);
}

void TDesignLayout::ApTitleDisplay() {
    r_.titleText = model_.props.Value(2, "ページタイトル");
    int w = 0, h = 0;
    measurer_.Measure(r_.titleText, TLayoutFont{}, w, h);
    const std::string& align = model_.props.Value(2, "ALIGN");
    r_.titleLeft = align == "CENTER" ? (in.viewWidth - w) / 2 : align == "RIGHT" ? in.viewWidth - w : 5;
}

void TDesignLayout::RefreshCell(int cell) {
    if (!CellInRecords(cell) || cell >= static_cast<int>(panels_.size()) || cell >= static_cast<int>(byCell_.size()) ||
        !panels_[static_cast<std::size_t>(cell)].exists)
        return;
    GroupHaichi(cell);
    for (TCellPanel& p : r_.cells)
        if (p.cell == cell) p.color = GetItemColorGroup(cell);
}

void TDesignLayout::SetAllColors() {
    TColor c = 0;
    std::string d;
    r_.areaColor = ConvColorTextToWin(model_.props.Value(2, "<BODY>Color"), c, d) ? c : kColorBtnFace;
}

void TDesignLayout::PanelKyoukaisen() { r_.areaBorder = !in.btWakusen; }

// The cell panels of the result from the panel state.
void TDesignLayout::Finish() {
    r_.cells.clear();
    int border = 1;
    if (!TryStrToInt(model_.props.Value(3, "Border"), border)) border = 1;
    for (int c = 4; c <= maxGnum; ++c) {
        const TPanel& p = panels_[static_cast<std::size_t>(c)];
        if (!p.exists) continue;
        const TTDParm& rec = Cell(c);
        TCellPanel cp;
        cp.cell = c;
        cp.rect = p.rect;
        cp.color = GetItemColorGroup(c);
        cp.border = border;
        cp.raised = !in.btWakusen;
        cp.lowered = rec.upSize != 0;
        if (in.checkDispCaption) cp.caption = "(" + std::to_string(rec.gyou) + " ," + std::to_string(rec.retsu) + ")";
        cp.visible = !p.hidden;
        r_.cells.push_back(cp);
    }
}

// ---- One item ----------------------------------------------------------------------------------

void TDesignLayout::ItemUpdate(int item) {
    Log(".ItemUpdate[" + std::to_string(item) + "]");
    if (item < 1 || item > model_.glCount) return;
    int owner = item;
    const std::string& kind = Item(item)[FM_TYPE];
    if (kind == "Radio" || kind == "Option") {
        // The group named in column 10, else the group the item follows.
        const char* group = kind == "Radio" ? "RdGrp" : "Select";
        int n = 0;
        if (TryStrToInt(Item(item)[FM_HAICHI], n) && n >= 1 && n <= model_.glCount && Item(n)[FM_TYPE] == group) {
            owner = n;
        } else {
            for (n = item - 1; n >= 1 && Item(n)[FM_TYPE] == kind; --n) {
            }
            if (n >= 1 && Item(n)[FM_TYPE] == group) owner = n;
        }
    }
    // Only an item that has a control can be refreshed.
    if (arPos[static_cast<std::size_t>(owner)][PS_TX0] < 0) return;
    refresh_ = true;
    const int cell = arPos[static_cast<std::size_t>(owner)][PS_GNUM];
    int h = 0;
    CreateItem(owner, cell, h);
    refresh_ = false;
}

bool TDesignLayout::DirectUpdate(int item, bool refresh, int column, const std::string& value, bool mouseDown) {
    Log(".DirectUpdate(FuDesign) fmNo:" + std::to_string(column));
    if (column == 0) return true;
    if (item < 1 || item > model_.glCount || column < 0 || column >= kFormColumns) {
        Log("★★ Error(DirectUpdate) :" + std::to_string(item) + " " + value);
        return false;
    }
    if (!mouseDown && undo) undo->Snapshot(2, item);
    model_.arForm[static_cast<std::size_t>(item)][column] = value;
    if (refresh) ItemUpdate(item);
    return true;
}

void TDesignLayout::ChangeItemSize(int item, int kind, int width, int height) {
    if (kind == kKindMemo) {
        DirectUpdate(item, false, FM_CONT, std::to_string(width * 10 / std::max(1, in.memoLen)));
        DirectUpdate(item, false, FM_INIT, std::to_string(height * 10 / std::max(1, in.memoHei)));
    } else {
        DirectUpdate(item, false, FM_CONT, std::to_string(height));
        DirectUpdate(item, false, FM_INIT, std::to_string(width));
    }
}

bool TDesignLayout::ChangeTableSize(int cell) {
    if (cell < 4 || cell > model_.curTDNumber + 3) return false;
    const TTDParm& sel = Cell(cell);
    glGnum = cell;
    if (sel.rowspan > 1 || sel.colspan > 1) {
        Log(" rowspan or colspan　指定有り");
    } else {
        for (int c = 4; c <= maxGnum && c <= model_.curTDNumber + 3; ++c) {
            if (c == cell) continue;
            TTDParm& o = Cell(c);
            if (o.rowspan > 1 || o.colspan > 1 || o.upSize) continue;
            TPanel& p = panels_[static_cast<std::size_t>(c)];
            if (o.gyou == sel.gyou) p.rect.height = o.ihei = sel.ihei;
            if (o.retsu == sel.retsu) p.rect.width = p.runningX = o.iwid = sel.iwid;
        }
    }
    TPanel& own = panels_[static_cast<std::size_t>(cell)];
    own.rect.width = own.runningX = sel.iwid;
    own.rect.height = sel.ihei;
    if (!HenkouTableSize(false)) {
        Log(" ERROR(ChangeTableSize)");
        return false;
    }
    int tableHeight = 0;
    IndexCells();
    ZentaiSaihyouji(panels_[4].rect.left, tableHeight, false);
    int h = 0;
    ShowSidePanel(GetTableWidth(h), tableHeight, 0);
    Finish();
    return true;
}

void TDesignLayout::AdjustGrid() {
    if (!in.checkGrid) return;
    for (TLayoutControl& c : r_.controls) {
        c.rect.left = SnapToGrid(c.rect.left, in.spGrid);
        c.rect.top = SnapToGrid(c.rect.top, in.spGrid);
        c.rect.width = SnapToGrid(c.rect.width, in.spGrid);
        c.rect.height = SnapToGrid(c.rect.height, in.spGrid);
    }
}

const TLayoutControl* TDesignLayout::Control(int kind, int slot) const {
    if (kind < 0 || kind >= kKindCodes) return nullptr;
    const std::vector<int>& t = table_[static_cast<std::size_t>(kind)];
    if (slot < 0 || slot >= static_cast<int>(t.size()) || t[static_cast<std::size_t>(slot)] < 0) return nullptr;
    return &r_.controls[static_cast<std::size_t>(t[static_cast<std::size_t>(slot)])];
}

const TLayoutControl* TDesignLayout::ControlOfItem(int item) const {
    for (const TLayoutControl& c : r_.controls)
        if (c.item == item) return &c;
    return nullptr;
}

// ---- Dump --------------------------------------------------------------------------------------

namespace {

std::string RectText(const TRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}
std::string Hex(TColor c) {
    char b[16];
    std::snprintf(b, sizeof b, "%06X", static_cast<unsigned>(c & 0xFFFFFF));
    return b;
}

}  // namespace

void TDesignLayout::PaintCellColors(int cell) {
    if (glGnum >= 0 || maxGnum <= 4 || model_.curTDNumber <= 0) return;
    for (TCellPanel& p : r_.cells) p.color = p.cell == cell ? kColorSelected : GetItemColorGroup(p.cell);
}

std::string DumpLayout(const TLayoutResult& r) {
    static const char* const parents[] = {"base", "side", "title", "last", "group"};
    std::string out;
    out += "page " + std::to_string(r.pageWidth) + "x" + std::to_string(r.pageHeight) + " area " + Hex(r.areaColor) +
           " table " + Hex(r.pageColor) + (r.areaBorder ? " border" : "") + "\n";
    out += "title " + RectText(r.title) + " \"" + r.titleText + "\" at " + std::to_string(r.titleLeft) + "\n";
    out += "base " + RectText(r.base) + "\nside " + RectText(r.side) + "\nlast " + RectText(r.last) + "\n";
    for (const TCellPanel& c : r.cells)
        out += "cell " + std::to_string(c.cell) + " " + RectText(c.rect) + " " + Hex(c.color) + " border " +
               std::to_string(c.border) + (c.raised ? " raised" : "") + (c.lowered ? " lowered" : "") +
               (c.visible ? "" : " hidden") + (c.caption.empty() ? "" : " \"" + c.caption + "\"") + "\n";
    for (const TLayoutControl& c : r.controls) {
        out += "ctl kind " + std::to_string(c.kind) + " slot " + std::to_string(c.slot) + " item " +
               std::to_string(c.item) + " cell " + std::to_string(c.cell) + " in " + parents[c.parent] +
               (c.parent == kParentGroupBox ? std::to_string(c.parentSlot) : "") + " " + RectText(c.rect) + " \"" +
               c.text + "\" " + Hex(c.color) + "/" + Hex(c.fontColor) + " " + std::to_string(c.font.size) + "pt" +
               (c.font.bold ? "B" : "") + (c.font.italic ? "I" : "") + (c.font.underline ? "U" : "") +
               (c.font.strike ? "S" : "") + (c.visible ? "" : " hidden") + (c.checked ? " checked" : "");
        if (!c.hint.empty()) out += " hint \"" + c.hint + "\"";
        for (const std::string& s : c.choices) out += " [" + s + "]";
        if (!c.picture.empty()) out += " picture " + pfs::BaseName(c.picture);
        out += "\n";
    }
    out += "slots";
    for (int k = 1; k < kKindCodes; ++k)
        if (r.lastSlot[static_cast<std::size_t>(k)] >= 0)
            out += " " + std::to_string(k) + ":" + std::to_string(r.lastSlot[static_cast<std::size_t>(k)]);
    out += "\n";
    for (const TDataListBox& b : r.dataList.boxes)
        out += "list " + b.hint + " " + RectText(TRect{b.rect.left, b.rect.top, b.rect.width, b.rect.height}) + " " +
               Hex(b.color) + (b.listed ? "" : " unlisted") + " \"" + b.text + "\"\n";
    for (const std::string& m : r.messages) out += "message " + m + "\n";
    if (!r.status.empty()) out += std::string("status ") + (r.statusRed ? "red " : "") + r.status + "\n";
    return out;
}
