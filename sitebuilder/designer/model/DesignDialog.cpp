/*
 * Keeps the state of two design pages, `table` and `cell`, in step with the entry model.
 * PropertyToTable loads the whole-table page, and handlers such as BorderChange then store a new
 * value in `table` and in the TABLE properties at once. The cell page works differently: SetTDInfo
 * loads it from a cell record, the align clicks change `cell` alone, and KoushinTDInfo writes the
 * page back as a whole. The colour buttons of both pages share `colorItems`, so a list changed by
 * one chooser is seen by the next.
 */
#include "sitebuilder/designer/model/DesignDialog.h"

#include <algorithm>

#include "platform/fs/Fs.h"
#include "shared/core/ColorList.h"
#include "shared/core/NumConv.h"
#include "sitebuilder/designer/model/FuTable.h"

namespace {

constexpr int kTable = 3;  // the property tab "TABLE"
const char* const kAlign[3] = {"LEFT", "CENTER", "RIGHT"};

// Last index for the loops over all cells: three past the current number, but inside the array.
// With curTDNumber 5 it is 8 for 20 elements and 6 for 7; an empty array gives -1, so the loops do
// not run.
int LastCell(const TEntryModel& m) {
    return std::min(std::max(m.curTDNumber, 0) + 3, static_cast<int>(m.arTDParm.size()) - 1);
}

}  // namespace

// Other members of `in` are left alone, so the caller's values for them survive.
void DetailToLayout(const TDetailPage& d, TLayoutInput& in) {
    in.checkGrid = d.checkGrid;
    in.spGrid = d.spGrid;
    in.memoWidth = d.memoDefX;
    in.memoHeight = d.memoDefY;
    in.memoLen = d.memoLen;
    in.memoHei = d.hei;
    in.radioSize = d.size;
    in.radioVal = d.val;
    in.radioMargin = d.margin;
    in.checkDispCaption = d.dispCaption;
}

// ---- The whole-table page ---------------------------------------------------------------------

void TDesignModel::SetTableAlign(const std::string& align) {
    Log(".SetTableAlign:" + align);
    for (int i = 0; i < 3; ++i) {
        // The comparison is exact, including case: "CENTER" turns on btCenter and turns the other
        // two off.
        if (align != kAlign[i]) continue;
        table.btLeft = i == 0;
        table.btCenter = i == 1;
        table.btRight = i == 2;
    }
}

void TDesignModel::PropertyToTable(const TEntryModel& m) {
    Log("PropertyToTable(PopDesign)");
    const TPropertyRows& p = m.props;
    SetTableAlign(p.Value(kTable, "Align"));
    table.bgColor = p.Value(kTable, "BGColor");
    table.gazou = p.Value(kTable, "BackGround");
    table.spBorder = StrToIntDef(p.Value(kTable, "Border"), 1);
    table.borderColor = p.Value(kTable, "BorderColor");
    table.cellPadding = p.Value(kTable, "CellPadding");
    table.cellSpacing = p.Value(kTable, "CellSpacing");
    const std::string& w = p.Value(kTable, "Width");
    const std::string& h = p.Value(kTable, "Height");
    // A missing or non-numeric size keeps the number the page already shows, whereas a missing
    // border above falls back to 1.
    table.spWidth = StrToIntDef(w, table.spWidth);
    table.spHeight = StrToIntDef(h, table.spHeight);
    // One of the two sizes is enough to turn the option on. WidthChange and HeightChange consult
    // it before they write a property.
    table.checkSize = !w.empty() || !h.empty();
    Log(" end PropertyToTable");
}

void TDesignModel::AlignClick(TEntryModel& m, int which, bool down) {
    if (which < 0 || which > 2) return;
    bool* buttons[3] = {&table.btLeft, &table.btCenter, &table.btRight};
    // Releasing a button clears all three, and the empty text stored below then means no
    // alignment.
    for (int i = 0; i < 3; ++i) *buttons[i] = down && i == which;
    m.props.SetValue(kTable, "Align", down ? kAlign[which] : "");
}

void TDesignModel::BorderChange(TEntryModel& m, int value) {
    table.spBorder = value;
    m.props.SetValue(kTable, "Border", std::to_string(value));
}

void TDesignModel::BorderColorChange(TEntryModel& m, const std::string& value) {
    table.borderColor = value;
    m.props.SetValue(kTable, "BorderColor", value);
}

void TDesignModel::CellPaddingChange(TEntryModel& m, const std::string& value) {
    table.cellPadding = value;
    m.props.SetValue(kTable, "CellPadding", value);
}

void TDesignModel::CellSpacingChange(TEntryModel& m, const std::string& value) {
    table.cellSpacing = value;
    m.props.SetValue(kTable, "CellSpacing", value);
}

void TDesignModel::WidthChange(TEntryModel& m, int value) {
    table.spWidth = value;
    // With the size option off the number is remembered on the page but kept out of the
    // properties, so merely turning the spin control does not give the table a fixed width.
    if (table.checkSize) m.props.SetValue(kTable, "Width", std::to_string(value));
}

void TDesignModel::HeightChange(TEntryModel& m, int value) {
    table.spHeight = value;
    if (table.checkSize) m.props.SetValue(kTable, "Height", std::to_string(value));
}

void TDesignModel::BGColorSelect(TEntryModel& m, const std::string& value) {
    table.bgColor = value;
    m.props.SetValue(kTable, "BGColor", value);
}

void TDesignModel::GazouChange(TEntryModel& m, const std::string& path) {
    // Just the file name is stored: "img/bg.gif" becomes "bg.gif".
    table.gazou = path.find('/') == std::string::npos ? path : pfs::BaseName(path);
    m.props.SetValue(kTable, "BackGround", table.gazou);
}

void TDesignModel::SizeAll(TEntryModel& m) {
    // Sets the flag alone; the width and height already in each cell record stay.
    for (int c = 0; c <= LastCell(m); ++c) m.arTDParm[static_cast<std::size_t>(c)].upSize = 1;
    table.checkSize = true;
}

void TDesignModel::ClearAllTableSizeShitei(TEntryModel& m) {
    for (int c = 0; c <= LastCell(m); ++c) {
        TTDParm& t = m.arTDParm[static_cast<std::size_t>(c)];
        t.upSize = 0;
        // The width becomes -1 here, not the 0 that KoushinTDInfo stores for a cell without a
        // size, so code reading `iwid` meets both values.
        t.iwid = -1;
        t.ihei = 0;
    }
}

void TDesignModel::SetComobBGColor(const TColorList& colors) {
    Log(".SetComobBGColor");
    colorItems.clear();
    for (const std::string& c : colors.Items()) {
        Log(c);
        colorItems.push_back(c);
    }
}

namespace {

// The chooser on a colour box; on OK `text` is the box's new text.
bool ChooseInto(std::string& text, std::vector<std::string>& items, const TColorChooser& chooser) {
    // The chooser works on copies, so cancelling leaves both the text and the colour list
    // unchanged.
    TColorCombo combo{text, items};
    TColor color = 0;
    if (!ColorDialogForCombo(combo, color, chooser)) return false;
    text = combo.text;
    items = combo.items;
    return true;
}

}  // namespace

bool TDesignModel::BorderColorClick(TEntryModel& m, const TColorChooser& chooser) {
    std::string text = table.borderColor;
    if (!ChooseInto(text, colorItems, chooser)) return false;
    // Goes through the ordinary change handler so that the page and the property receive the same
    // text.
    BorderColorChange(m, text);
    return true;
}

bool TDesignModel::BGColorClick(TEntryModel& m, const TColorChooser& chooser) {
    std::string text = table.bgColor;
    if (!ChooseInto(text, colorItems, chooser)) return false;
    BGColorSelect(m, text);
    return true;
}

bool TDesignModel::CellColorClick(TEntryModel& m, int group, const TColorChooser& chooser) {
    if (group < 0 || group >= static_cast<int>(m.arTDParm.size())) return false;
    std::string text = cell.color;
    if (!ChooseInto(text, colorItems, chooser)) return false;
    TTDParm& t = m.arTDParm[static_cast<std::size_t>(group)];
    SetFixedString(text, t.bgcolor);
    // Read back from the record, not taken from `text`, so the page shows what the fixed-size
    // field really holds. The record is changed directly here, without waiting for KoushinTDInfo.
    cell.color = FixedText(t.bgcolor);
    return true;
}

// ---- The cell page ---------------------------------------------------------------------------

void TDesignModel::SetTDInfo(int group, const std::string& row, const std::string& column, const TTDParm& rec,
                             int panelWidth, int panelHeight) {
    Log("SetTDInfo gNum:" + std::to_string(group) + "  gyou:" + row + " retsu:" + column);
    const bool was = armed;
    // While `armed` is off KoushinTDInfo returns at once, so a change reported during loading
    // cannot write a half-filled page into a record. The former value is restored at the end
    // instead of true, so a caller that had disarmed the page finds it still disarmed.
    armed = false;
    cell.rowText = row;
    cell.columnText = column;
    cell.group = group;
    cell.gyou = rec.gyou;
    cell.retsu = rec.retsu;
    cell.tblNum = rec.tableNo;
    cell.radioTD = rec.td == 0 ? 0 : 1;
    cell.rowSpan = rec.rowspan;
    cell.colSpan = rec.colspan;
    cell.sizeShitei = rec.upSize != 0;
    // The size comes from the panel, not from the record's `iwid` and `ihei`. A later store with
    // the size option on therefore saves the size the panel had here, unless the page was changed.
    cell.haba = panelWidth;
    cell.takasa = panelHeight;
    cell.member = FixedText(rec.sMember);
    // Codes are 1 left, 2 centre, 3 right, and 1 to 3 from top to bottom for `valign`. Other
    // values leave the group without a pressed button, and KoushinTDInfo turns that back into 0.
    cell.hidari = rec.align == 1;
    cell.migi = rec.align == 3;
    cell.naka = rec.align == 2;
    cell.up = rec.valign == 1;
    cell.middle = rec.valign == 2;
    cell.down = rec.valign == 3;
    cell.noWrap = rec.nowrap == 1;
    cell.color = FixedText(rec.bgcolor);
    cell.backGround = FixedText(rec.background);
    armed = was;
}

void TDesignModel::HorizontalClick(int which, bool down) {
    bool* b[3] = {&cell.hidari, &cell.naka, &cell.migi};
    // At most one button of the group stays down, and releasing it clears the group. The record is
    // untouched until KoushinTDInfo runs.
    for (int i = 0; i < 3; ++i) *b[i] = down && i == which;
}

void TDesignModel::VerticalClick(int which, bool down) {
    bool* b[3] = {&cell.up, &cell.middle, &cell.down};
    for (int i = 0; i < 3; ++i) *b[i] = down && i == which;
}

bool TDesignModel::KoushinTDInfo(TEntryModel& m, int group, std::string& notes) {
    if (!armed || group < 0 || group >= static_cast<int>(m.arTDParm.size())) return false;
    Log("★KoushinTDInfo★");
    TTDParm& t = m.arTDParm[static_cast<std::size_t>(group)];
    // Taken before the record is overwritten, because the return value compares old and new size.
    const int oldW = t.iwid, oldH = t.ihei;
    const bool oldUp = t.upSize != 0;
    t.upSize = cell.sizeShitei ? 1 : 0;
    t.tableNo = cell.tblNum;
    t.gyou = cell.gyou;
    t.retsu = cell.retsu;
    t.td = cell.radioTD;
    t.rowspan = cell.rowSpan;
    t.colspan = cell.colSpan;
    if (cell.sizeShitei) {
        t.iwid = cell.haba;
        t.ihei = cell.takasa;
    } else {
        t.iwid = 0;
        t.ihei = 0;
    }
    TEditNotes n;
    // The member text is split into tokens and handed to StoreMembers instead of being copied into
    // the record here. Its notes are appended to `notes` with no separator added.
    StoreMembers(m, group, MemberTokens(cell.member), n);
    for (const std::string& s : n.lines) notes += s;
    t.align = cell.hidari ? 1 : cell.migi ? 3 : cell.naka ? 2 : 0;
    t.valign = cell.up ? 1 : cell.middle ? 2 : cell.down ? 3 : 0;
    t.nowrap = cell.noWrap ? 1 : 0;
    SetFixedString(cell.color, t.bgcolor);
    SetFixedString(cell.backGround, t.background);
    // True when the size option was switched, or is on and a number changed: 100 x 20 to 120 x 20
    // gives true, a new colour alone gives false. With the option off before and after, a width
    // going from -1 to 0 does not count.
    return oldUp != cell.sizeShitei || (cell.sizeShitei && (oldW != t.iwid || oldH != t.ihei));
}
