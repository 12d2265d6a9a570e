/*
 * Turns the items of an entry into placed controls. CreateItem picks a Take method by type; that
 * method gets a slot, fills a control, places it in the panel of its cell, records it in arPos and
 * hands back its height. They share the layout state s_, whose table leads from kind and slot to
 * an index in r.controls. With `refresh` set, known slots and controls are used again and their
 * places and the panels stay as they are, while texts, colours and sizes are taken anew.
 */
#include "sitebuilder/designer/model/ItemControls.h"

#include <algorithm>

#include "platform/fs/Fs.h"
#include "shared/core/ColorText.h"
#include "shared/core/FmConst.h"
#include "shared/core/Fmt.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"

namespace {

// The width rules count bytes, not characters, so a double-byte character gets twice the room of a
// single-byte one.
int Bytes(const std::string& s) { return static_cast<int>(s.size()); }

// A text-like control's width, height and colours by its kind.
void SimpleLook(const TLayoutState& s, const TArFormData& it, int cell, int kind, TLayoutControl& c, int& w,
                int& h) {
    int n = 0;
    switch (kind) {
    case kKindText:
        // 5.5 pixels per character in whole numbers: 20 gives 110, 15 gives 82. Text that is no
        // number gives 107.
        w = TryStrToInt(it[FM_INIT], n) ? n * 55 / 10 : 107;
        c.color = kColorWindow;
        break;
    case kKindMemo: {
        int cols = 0, lines = 0;
        // Both numbers must be readable, or the default width and height are used together.
        // memoLen and memoHei count tenths of a pixel.
        if (TryStrToInt(it[FM_CONT], cols) && TryStrToInt(it[FM_INIT], lines)) {
            w = cols * s.in.memoLen / 10;
            h = lines * s.in.memoHei / 10;
        } else {
            w = s.in.memoWidth;
            h = s.in.memoHeight;
        }
        c.color = kColorWindow;
        break;
    }
    // Kinds that set no height here keep the one the caller passed in.
    case kKindSubmit: w = 7 * Bytes(it[FM_VALUE]) + 10; break;
    case kKindCheck:
        w = 7 * Bytes(it[FM_VALUE]) + 10;
        c.color = s.GetItemColorGroup(cell);
        c.checked = it[FM_INIT] == "on";
        break;
    case kKindPattern:
        w = 40;
        c.color = 0xCCAAEE;
        c.text = it[FM_ZOKUSEI];
        c.hint = it[FM_ZOKUSEI];
        break;
    case kKindOutput:
        w = 60;
        c.color = 0x55FFEE;
        // Only an empty value is replaced by the attribute's name; Pattern and Module show the
        // attribute code whatever their value is.
        if (c.text.empty()) c.text = GetZokuseiName(kKindOutput, it[FM_ZOKUSEI]);
        c.hint = it[FM_ZOKUSEI];
        break;
    case kKindModule:
        w = 36;
        c.color = 0xB6FFE6;
        c.text = it[FM_ZOKUSEI];
        c.hint = it[FM_ZOKUSEI];
        break;
    default: break;
    }
}

}  // namespace


// Hands out the slot of an item within its kind. A refresh returns the slot recorded in PS_TX0;
// otherwise the kind's counter moves on and the new number is recorded. Item 0 stands for a
// control without an item, so nothing is recorded for it. -1 means the kind is full, and the
// callers then make no control.
int TItemControls::UpdateCountItem(int item, int kind) {
    if (s_.refresh) return s_.arPos[static_cast<std::size_t>(item)][PS_TX0];
    int& last = s_.r.lastSlot[static_cast<std::size_t>(kind)];
    // Slots end at kDesignMax - 1. The user message is given once per layout state, while the log
    // gets a line for each item turned away.
    if (last >= kDesignMax - 1) {
        if (!s_.maxOverShown) {
            s_.r.messages.push_back("Max Over");
            s_.maxOverShown = true;
        }
        s_.Log(Fmt("Max Over kind:%d ix:%d", kind, item));
        return -1;
    }
    ++last;
    if (item > 0) s_.arPos[static_cast<std::size_t>(item)][PS_TX0] = last;
    return last;
}

// The starting point by cell: 2 and 3 share the bottom area, 0 is the side, 1 and negative cells
// the title. Place uses these values only for a negative cell; other controls go by their panel's
// running position.
void TItemControls::GetItemPosition(int cell, int& left, int& top) const {
    if (cell == 2 || cell == 3) {
        left = s_.bottom.left + 5;
        top = s_.bottom.top;
    } else if (cell == 0) {
        left = s_.side.left + 5;
        top = s_.side.top;
    } else if (cell == 1 || cell < 0) {
        left = s_.title.left + 5;
        top = s_.title.top;
    } else {
        left = 0;
        top = s_.otherOffset;
    }
}

// Gives the parent of a cell's control and moves that area's left edge on. GetItemPosition must
// therefore be asked first. A refresh returns the same parents but moves nothing.
int TItemControls::SetteiParent(int cell, int left) {
    if (s_.refresh) {
        return cell == 2 || cell == 3 ? kParentLast : cell == 0 ? kParentSide : cell == 1 ? kParentTitle : kParentBase;
    }
    if (cell == 2 || cell == 3) {
        s_.bottom.left += left;
        return kParentLast;
    }
    if (cell == 0) {
        s_.side.left += left;
        return kParentSide;
    }
    if (cell == 1) {
        s_.title.left += left;
        return kParentTitle;
    }
    return kParentBase;
}

// On a refresh this returns the control already in the slot, with its old contents, so callers
// must reset what they add to. Otherwise a new one is appended and entered in the table, where -1
// means none. The reference holds only until the next control is appended, since the vector may
// move.
TLayoutControl& TItemControls::Ctrl(int kind, int slot, int item, int cell) {
    std::vector<int>& t = s_.table[static_cast<std::size_t>(kind)];
    if (s_.refresh && slot >= 0 && slot < static_cast<int>(t.size()) && t[static_cast<std::size_t>(slot)] >= 0)
        return s_.r.controls[static_cast<std::size_t>(t[static_cast<std::size_t>(slot)])];
    if (static_cast<int>(t.size()) <= slot) t.resize(static_cast<std::size_t>(slot) + 1, -1);
    t[static_cast<std::size_t>(slot)] = static_cast<int>(s_.r.controls.size());
    s_.r.controls.emplace_back();
    TLayoutControl& c = s_.r.controls.back();
    c.kind = kind;
    c.slot = slot;
    c.item = item;
    c.cell = cell;
    return c;
}

// Needs the control's size set beforehand, because the panel is grown to its lower edge. A width
// of 107 at running position 0 puts the control at 5 and leaves 112, so the next one starts at
// 117. A negative cell has no panel and takes `left` and `top` as given.
void TItemControls::Place(TLayoutControl& c, int cell, int left, int top, int growWidth, int extra) {
    if (s_.refresh) return;
    if (cell < 0) {
        c.rect.left = left;
        c.rect.top = top;
        return;
    }
    TLayoutPanel& p = s_.panels[static_cast<std::size_t>(cell)];
    const TTDParm& rec = s_.Cell(cell);
    c.rect.left = p.runningX + 5;
    c.rect.top = rec.placeY + 10;
    // The panel reaches below the control (on every line of the cell).
    if (!rec.upSize) p.rect.height = std::max(p.rect.height, c.rect.Bottom() + extra);
    p.runningX += growWidth + 5;
}

void TItemControls::SaveItem(int item, int cell, int slot, int width, int height, int left, int top) {
    // Radios read from a data file come without an item and have no record to fill.
    if (item <= 0 || item >= static_cast<int>(s_.arPos.size())) return;
    TArPos& p = s_.arPos[static_cast<std::size_t>(item)];
    p[PS_GNUM] = cell;
    p[PS_TX] = slot;
    p[PS_WID] = width;
    p[PS_HEI] = height;
    p[PS_SX] = left;
    p[PS_SY] = top;
    // The origin is taken only while it is negative, so later layouts change the position but keep
    // the first one.
    if (p[ORGX] < 0) p[ORGX] = left;
    if (p[ORGY] < 0) p[ORGY] = top;
}

std::string TItemControls::AttributeHint(int kind, const std::string& code) const {
    if (code.empty()) return std::string();
    return GetZokuseiName(kind, code);
}

void TItemControls::CreateItem(int item, int cell, int& height) {
    const TArFormData& it = s_.Item(item);
    // Asked here as well so that the long text is not put together for nothing when there is no
    // log.
    if (s_.log)
        s_.Log(".CreateItem ix:" + std::to_string(item) + " Group:" + std::to_string(cell) + " type:" + it[FM_TYPE] +
            " value:" + it[FM_VALUE] + " zoku:" + it[FM_ZOKUSEI]);
    // Option and Radio have no case: TakeSelect and the radio group read them from the items that
    // follow their own. An unknown type leaves `height` as it was.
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
    default: s_.Log("  ■ Not Found ITEM");
    }
}

void TItemControls::TakeSimple(int item, int cell, int kind, int& height) {
    const TArFormData& it = s_.Item(item);
    const int slot = UpdateCountItem(item, kind);
    // Without a slot the item is left out and the caller's `height` stays unchanged.
    if (slot < 0) return;
    int left = 0, top = 0;
    GetItemPosition(cell, left, top);
    int w = 0, h = 20;
    TLayoutControl& c = Ctrl(kind, slot, item, cell);
    c.hint = AttributeHint(kind, it[FM_ZOKUSEI]);
    c.text = it[FM_VALUE];
    c.color = kColorBtnFace;
    // Comes after the common hint, text and colour, which it replaces for some kinds.
    SimpleLook(s_, it, cell, kind, c, w, h);
    // A check box is 10 wider than the width the layout reserves for it.
    const int controlWidth = kind == kKindCheck ? w + 10 : w;
    c.rect.width = controlWidth;
    c.rect.height = h;
    c.parent = SetteiParent(cell, left + 5);
    // For a check box with a two-byte value w is 24 and the control 34 wide; the panel's running
    // position moves on by 39, while arPos records 24.
    Place(c, cell, left + 5, top + 10, controlWidth, 5);
    c.visible = it[FM_HIDE] != "on";
    SaveItem(item, cell, slot, w, h, c.rect.left, c.rect.top);
    height = h;
}

void TItemControls::TakeLabel(int item, int cell, int& height) {
    const TArFormData& it = s_.Item(item);
    const int slot = UpdateCountItem(item, kKindLabel);
    if (slot < 0) return;
    int left = 0, top = 0;
    GetItemPosition(cell, left, top);
    TLayoutControl& c = Ctrl(kKindLabel, slot, item, cell);
    // A refreshed control still carries its former font, so it starts again from the defaults.
    c.font = TLayoutFont{};
    c.font.size = ConvFontSizeWebToWin(it[FM_INIT]);
    c.font.link = it[FM_ZOKUSEI] == ATTR_LINK;
    // The style is a set of letters in any order: "BU" is bold and underlined. A link is
    // underlined even without "U".
    const std::string& style = it[FM_CONT];
    c.font.bold = style.find('B') != std::string::npos;
    c.font.italic = style.find('I') != std::string::npos;
    c.font.underline = style.find('U') != std::string::npos || c.font.link;
    c.font.strike = style.find('S') != std::string::npos;
    TColor fc = 0;
    std::string d;
    // A readable colour of the item wins; without one a link is blue and other text has the
    // window's text colour.
    c.fontColor = ConvColorTextToWin(it[FM_OPTION], fc, d) ? fc : (c.font.link ? kColorBlue : kColorWindowText);
    c.color = s_.GetItemColorGroup(cell);
    c.text = it[FM_VALUE];
    c.hint = AttributeHint(kKindLabel, it[FM_ZOKUSEI]);
    if (it[FM_ZOKUSEI] == ATTR_LINK) c.hint = c.hint + "(" + it[FM_LINK] + ")";
    int w = 0, h = 0;
    // The font must be complete by now, as the measured size depends on it.
    s_.measurer.Measure(c.text, c.font, w, h);
    c.rect.width = w + 1;
    c.rect.height = h + 1;
    c.parent = SetteiParent(cell, left + 5);
    Place(c, cell, left + 5, top + 10, c.rect.width, 5);
    c.visible = it[FM_HIDE] != "on";
    SaveItem(item, cell, slot, c.rect.width, c.rect.height, c.rect.left, c.rect.top);
    height = c.rect.height;
}

// Gives the full path of a picture, or an empty text when there is none to show. The image folder
// must be an absolute path.
std::string TItemControls::PicturePath(const std::string& value) const {
    if (value.empty() || s_.in.imageDir.empty() || s_.in.imageDir[0] != '/') return std::string();
    std::string v = value;
    // Done before the path is normalized, so that a step up written with a backslash is resolved
    // like one with a slash. "..\x.gif" then lands beside the image folder and is turned down, as
    // is a value that names the folder itself.
    ReplaceAll("\\", "/", v);
    const std::string path = pfs::Normalize(pfs::Join(s_.in.imageDir, v));
    if (!pfs::LiesBelowReal(s_.in.imageDir, path) || path == pfs::Normalize(s_.in.imageDir)) {
        s_.Log("Not Found(画像):" + value);
        return std::string();
    }
    return path;
}

void TItemControls::TakeImage(int item, int cell, int& height) {
    const TArFormData& it = s_.Item(item);
    const int slot = UpdateCountItem(item, kKindImage);
    if (slot < 0) return;
    int left = 0, top = 0;
    GetItemPosition(cell, left, top);
    int w = 40, h = 40;
    // Width and height are read separately: "120" and an empty text give 120 by 40. Setting 40
    // again means nothing depends on what a failed conversion left in the variable.
    if (!TryStrToInt(it[FM_INIT], w)) w = 40;
    if (!TryStrToInt(it[FM_CONT], h)) h = 40;
    TLayoutControl& c = Ctrl(kKindImage, slot, item, cell);
    c.text = it[FM_VALUE];
    c.hint = GetZokuseiName(kKindImage, it[FM_ZOKUSEI]);
    c.picture = PicturePath(it[FM_VALUE]);
    c.stretch = s_.in.checkStretch;
    c.rect.width = w;
    c.rect.height = h;
    c.parent = SetteiParent(cell, left + 5);
    Place(c, cell, left + 5, top + 10, w, 10);
    c.visible = it[FM_HIDE] != "on";
    SaveItem(item, cell, slot, w, h, c.rect.left, c.rect.top);
    height = h;
}

// Reads the choices of a list from a file in the data folder. On failure `lines` is empty and the
// list simply has no choices.
bool TItemControls::ReadChoiceFile(const std::string& name, std::vector<std::string>& lines) {
    lines.clear();
    std::string err;
    // A bare name holds no folder part, so the joined path stays directly in the data folder.
    if (!pfs::IsBareName(name, &err) || s_.in.dataDir.empty()) {
        s_.Log("********* Cannot Read :" + name + " " + err);
        return false;
    }
    const std::string path = pfs::Join(s_.in.dataDir, name + ".dat");
    std::string data;
    if (!pfs::ReadFile(path, data, &err)) {
        s_.Log("********* Cannot Read :" + path);
        return false;
    }
    // The first field of a line is the choice. A line without a tab is taken whole, since substr
    // then gets npos as its length.
    for (const std::string& line : SplitLines(data)) lines.push_back(line.substr(0, line.find('\t')));
    return true;
}

void TItemControls::TakeSelect(int item, int cell, int& height) {
    const TArFormData& it = s_.Item(item);
    const int slot = UpdateCountItem(item, kKindSelect);
    if (slot < 0) return;
    int left = 0, top = 0;
    GetItemPosition(cell, left, top);
    TLayoutControl& c = Ctrl(kKindSelect, slot, item, cell);
    c.color = kColorWindow;
    c.text = it[FM_VALUE];
    c.hint = AttributeHint(kKindSelect, it[FM_ZOKUSEI]);
    // A refreshed control still holds its old choices, and the Option loop would add to them.
    c.choices.clear();
    int width = 60;
    if (it[FM_ZOKUSEI] == ATTR_DATA_FILE) {
        ReadChoiceFile(it[FM_VALUE], c.choices);
    } else {
        // Only the Options directly after the item belong to it; the first item of another type
        // ends the list.
        for (int j = item + 1; j <= s_.model.glCount && KindOf(s_.Item(j)[FM_TYPE]) == KIND_OPTION; ++j)
            c.choices.push_back(s_.Item(j)[FM_VALUE]);
    }
    for (const std::string& s : c.choices) width = std::max(width, 7 * Bytes(s));
    // Placed as if 60 wide, then widened, and the panel gets the difference. A longest choice of
    // 10 bytes gives 70, so the running position moves on by 65 and then 10. On a refresh neither
    // step moves it.
    c.rect.width = 60;
    c.rect.height = 20;
    c.parent = SetteiParent(cell, left + 5);
    Place(c, cell, left + 5, top + 10, 60, 5);
    c.rect.width = width;
    if (!s_.refresh && cell >= 0) s_.panels[static_cast<std::size_t>(cell)].runningX += width - 60;
    c.visible = it[FM_HIDE] != "on";
    SaveItem(item, cell, slot, 40, 20, c.rect.left, c.rect.top);
    height = 20;
}

// Collects the texts of a group, from its data file or from the Radios directly after it. `def` is
// the place of the last Radio set "on" within the group: for item 5 a Radio at 7 gives 1. It stays
// -1 with a data file or when none is on.
void TItemControls::RdGrpChoices(int item, std::vector<std::string>& choices, int& def) {
    const TArFormData& it = s_.Item(item);
    def = -1;
    if (it[FM_ZOKUSEI] == ATTR_DATA_FILE) {
        ReadChoiceFile(it[FM_VALUE], choices);
        return;
    }
    for (int j = item + 1; j <= s_.model.glCount && KindOf(s_.Item(j)[FM_TYPE]) == KIND_RADIO; ++j) {
        choices.push_back(s_.Item(j)[FM_VALUE]);
        if (s_.Item(j)[FM_INIT] == "on") def = j - item - 1;
    }
}

// Makes the radios of a group row by row and returns the box height they need, 18 plus 12 for each
// row begun: seven radios in five columns give 42. `colWidth` must have `columns` entries, at
// least one; it receives the widest radio of each column. `radios` receives indexes into
// r.controls, which stay good when the vector moves.
int TItemControls::MakeRadios(int item, int cell, int slot, int columns, std::vector<int>& colWidth,
                              std::vector<std::size_t>& radios) {
    const TArFormData& it = s_.Item(item);
    const bool boxVisible = s_.r.controls[static_cast<std::size_t>(s_.table[kKindRdGrp][static_cast<std::size_t>(slot)])].visible;
    const bool fromFile = it[FM_ZOKUSEI] == ATTR_DATA_FILE;
    std::vector<std::string> choices;
    int def = -1;
    RdGrpChoices(item, choices, def);
    int h = 18, x = 0, y = 0, i = 0;
    for (int j = 0; j < static_cast<int>(choices.size()); ++j) {
        const int w = s_.in.radioSize * Bytes(choices[static_cast<std::size_t>(j)]) + 20;
        colWidth[static_cast<std::size_t>(i)] = std::max(colWidth[static_cast<std::size_t>(i)], w);
        // Choices from a file have no item of their own, so they get no record and no colour from
        // an item.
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
            rb.fontColor = radioItem > 0 && ConvColorTextToWin(s_.Item(radioItem)[FM_OPTION], fc, d)
                               ? fc
                               : kColorWindowText;
            // Counted from the corner of the group box, which is the radio's parent.
            rb.rect = TRect{x + 5, y + s_.in.radioMargin, w, s_.in.radioVal};
            rb.visible = boxVisible;
            radios.push_back(static_cast<std::size_t>(s_.table[kKindRadio][static_cast<std::size_t>(rslot)]));
            if (radioItem > 0) SaveItem(radioItem, cell, rslot, w, s_.in.radioVal, rb.rect.left, rb.rect.top);
        }
        if (i == 0) h += 12;
        if (i == columns - 1) {
            x = 0;
            y += s_.in.radioVal;
            i = 0;
        } else {
            x += w;
            ++i;
        }
    }
    return h;
}

void TItemControls::TakeRdgrp(int item, int cell, int& height) {
    // Taken for writing, because the first layout stores the group's slot in the item's FM_REQ.
    TArFormData& it = s_.model.arForm[static_cast<std::size_t>(item)];
    const int slot = UpdateCountItem(item, kKindRdGrp);
    if (slot < 0) return;
    int left = 0, top = 0;
    GetItemPosition(cell, left, top);
    Ctrl(kKindRdGrp, slot, item, cell);
    // Must come before the box index is looked up: removing radios shifts the controls behind them
    // and rebuilds the table.
    if (s_.refresh) RemoveRadios(slot);
    const std::size_t boxIndex = static_cast<std::size_t>(s_.table[kKindRdGrp][static_cast<std::size_t>(slot)]);
    TLayoutControl& box = s_.r.controls[boxIndex];
    box.color = s_.GetItemColorGroup(cell);
    box.hint = AttributeHint(kKindRdGrp, it[FM_ZOKUSEI]);
    box.visible = it[FM_HIDE] != "on";
    if (!s_.refresh) {
        it[FM_REQ] = std::to_string(slot);
        box.parent = SetteiParent(cell, left + 5);
        // Only the position is set here. The panel is grown further down, when the radios have
        // given the box its size.
        if (cell < 0) {
            box.rect.left = left + 5;
            box.rect.top = top + 10;
        } else {
            box.rect.left = s_.panels[static_cast<std::size_t>(cell)].runningX + 5;
            box.rect.top = s_.Cell(cell).placeY + 10;
        }
    }
    // CalcRdGrpWidth: the radios in rows of `columns`.
    int columns = 5;
    // Zero or less is no usable column count and becomes 5 like text that is no number; the column
    // vectors and the modulo below need at least one.
    if (!TryStrToInt(it[FM_INIT], columns) || columns <= 0) columns = 5;
    std::vector<int> colWidth(static_cast<std::size_t>(columns), 0);
    std::vector<std::size_t> radios;
    int h = MakeRadios(item, cell, slot, columns, colWidth, radios);
    int width = 0, sum = 0;
    std::vector<int> colLeft(static_cast<std::size_t>(columns), 5);
    // Column widths 60, 80 and 50 give the left edges 5, 60 and 140 and a width of 190.
    for (int k = 0; k < columns; ++k) {
        if (k > 0) colLeft[static_cast<std::size_t>(k)] = sum;
        sum += colWidth[static_cast<std::size_t>(k)];
        width = std::max(width, sum);
    }
    if (s_.in.checkSeiretsu) {
        // The radios were made row by row, so their number modulo `columns` is their column.
        // Without this step each row keeps its own spacing.
        for (std::size_t k = 0; k < radios.size(); ++k)
            s_.r.controls[radios[k]].rect.left = colLeft[k % static_cast<std::size_t>(columns)];
    }
    width += 10;
    // One row gives 30, raised to 32 and then 34; two rows give 42 and then 44.
    h = std::max(h, 32) + 2;
    // Looked up again, since MakeRadios appended controls and `box` may no longer point into the
    // vector.
    TLayoutControl& b = s_.r.controls[boxIndex];
    b.rect.width = std::max(width, 100);
    b.rect.height = h;
    if (!s_.refresh && cell >= 0) {
        TLayoutPanel& p = s_.panels[static_cast<std::size_t>(cell)];
        if (!s_.Cell(cell).upSize) p.rect.height = std::max(p.rect.height, s_.Cell(cell).placeY + 10 + h + 5);
        p.runningX += b.rect.width + 5;
    }
    SaveItem(item, cell, slot, b.rect.width, h, b.rect.left, b.rect.top);
    height = h;
}

// Gets a fresh slot even during a refresh, when UpdateCountItem would return the recorded one. The
// flag is put back before returning because the rest of the layout still depends on it.
int TItemControls::NewSlot(int item, int kind) {
    const bool keep = s_.refresh;
    s_.refresh = false;
    const int s = UpdateCountItem(item, kind);
    s_.refresh = keep;
    return s;
}

// Drops the radios of one group box and keeps the other controls in their order. Since those
// behind the gap move forward, the whole table is cleared and built again: with radios at 4 to 6
// removed, the control at 7 is now at 4. Indexes and references taken before the call no longer
// hold.
void TItemControls::RemoveRadios(int slot) {
    std::vector<TLayoutControl> kept;
    kept.reserve(s_.r.controls.size());
    for (TLayoutControl& c : s_.r.controls)
        if (!(c.kind == kKindRadio && c.parentSlot == slot)) kept.push_back(std::move(c));
    s_.r.controls.swap(kept);
    // Slots of removed radios must read -1, or Ctrl would return whatever control now stands at
    // their old index.
    for (auto& t : s_.table) std::fill(t.begin(), t.end(), -1);
    for (std::size_t i = 0; i < s_.r.controls.size(); ++i) {
        const TLayoutControl& c = s_.r.controls[i];
        std::vector<int>& t = s_.table[static_cast<std::size_t>(c.kind)];
        if (static_cast<int>(t.size()) <= c.slot) t.resize(static_cast<std::size_t>(c.slot) + 1, -1);
        t[static_cast<std::size_t>(c.slot)] = static_cast<int>(i);
    }
}

