#pragma once
// The mouse designer's services on a computed layout, without any widget:
// which cell, area or radio group a point lies in, the record of a drag's
// start, the rules of a press (which button moves which kind, the resize
// corner), the double click counted over releases, the commit of a release
// (the item's new cell, row, column and member lists) and of a cell resize,
// and the data-list row below the table.
//
// Points are in the layout's coordinates: the base panel's space, where the
// cell panels stand; the title area lies above it (y < 0).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shared/core/EntryModel.h"
#include "sitebuilder/designer/model/EntryDoc.h"
#include "sitebuilder/designer/model/FuDesign.h"
#include "sitebuilder/designer/model/FuTable.h"

// Mouse buttons of a press or release.
enum TMouseButton { kButtonLeft = 0, kButtonRight = 1, kButtonMiddle = 2 };
// Kind code of the fixed panels (side, title, bottom, target) in a drag.
constexpr int kKindPanel = 18;
// Row values that stand for the title, bottom and below-the-table areas.
constexpr int kRowTop = -2, kRowLast = -3, kRowBottom = -4;

// The start of a drag: the control by kind and slot (never a widget), its
// home position (Left and Top at the press), the grab point inside it and the
// attribute of the current item.
struct TDragRecord {
    bool active = false;
    int kind = 0;
    int slot = -1;
    int oldX = 0, oldY = 0;
    int grabX = 0, grabY = 0;
    std::string curZokusei;
};

// The mouse state shared by every entry window: one press at a time.
struct TMouseState {
    bool mouseIsDown = false;
    bool sizeMode = false;
    TDragRecord drag;
};
TMouseState& SharedMouseState();

// The bottom-right 15-by-15 corner of a control or cell, edges excluded.
bool InResizeCorner(int width, int height, int x, int y);
// Text length in characters for a width in pixels (5.5 pixels each, up).
int TextLengthForWidth(int width);
// Whether a press with `button` may move a control of `kind`: a Select only
// with the right button (the left opens its list), every other kind not with
// the right; Radios never move by mouse.
bool PressMoves(int kind, TMouseButton button);
// "整列" is offered when the member list holds a line break or a zero token.
bool SeiretsuEnabled(const std::string& members);

// Double clicks counted over releases: a second release on the same item
// before the 300 ms timer (started by the first release, never restarted
// while it runs) has fired.
class TDoubleClick {
public:
    static constexpr std::int64_t kTimeoutMs = 300;
    // Milliseconds of a steady clock.
    std::function<std::int64_t()> now;
    int glDouble = -1;
    // True when the release makes a double click on `item`.
    bool Release(int item);
    // The timer's expiry (TimerDoubleOff).
    void TimerFired() {
        glDouble = -1;
        running_ = false;
    }

private:
    bool running_ = false;
    std::int64_t started_ = 0;
};

// A frame button that lends a paste source (font copy, column copy): a
// press puts it down; a second press within the double-click time makes it
// sticky (down for several pastes); a press on a button that is down for
// longer releases it by hand.
struct TPasteButton {
    bool down = false;
    bool sticky = false;
    std::int64_t lastPress = -1;
    void Press(std::int64_t now, std::int64_t doubleClickMs);
    void Release() { down = sticky = false; }
};
// The font-copy buffer: item columns 3, 5 and 6 of a Label.
struct TFontCopy {
    TPasteButton button;
    std::string option, init, cont;
    void Fill(const TArFormData& label) {
        option = label[FM_OPTION];
        init = label[FM_INIT];
        cont = label[FM_CONT];
    }
    void Clear() { option.clear(), init.clear(), cont.clear(); }
};
// The column-copy buffer: a cell's background colour text.
struct TColumnCopy {
    TPasteButton button;
    std::string color;
};

// Where a drop lands: a cell or fixed panel (by group), a radio group box or
// a Select control (by item), or the bare base panel.
enum TDropTarget { kDropCell, kDropRdGrp, kDropSelect, kDropBase };
// ConvGyouretsu: the row and column texts a new item in `group` takes.
void ConvGyouretsu(const TDesignLayout& l, int group, std::string& row, std::string& column);

// The designer on one entry window's model and layout.
class TDesignMouse {
public:
    TDesignMouse(TEntryModel& m, TDesignLayout& layout, TMouseState& state) : m_(m), l_(layout), s_(state) {}
    std::function<void(const std::string&)> log;
    TUndoRecorder* undo = nullptr;
    TEditNotes notes;
    // The window's table-number box as the hit tests leave it.
    std::string editTableNo;

    // The cell or area under a point: cell 0 (side) or a table cell, with
    // its row and column; above the layout the title area (cell 1, row and
    // column kRowTop) unless the selected cell already is 1.
    bool KizokuGroup(int x, int y, int& cell, int& row, int& column);
    // The radio group box under a point (its RdGrp slot).
    bool KizokuRDGrp(int x, int y, int& slot) const;
    // The table cell under a point.
    bool GetGroupByZahyo(int x, int y, int& cell) const;

    // Records the start of a drag of the control of `kind` and `slot` (its
    // home taken from the layout), the grab point (x, y) inside it and the
    // attribute of item `spPos`. False (nothing recorded) for a right press
    // on anything but a Select and for an unknown kind.
    bool StartDrag(TMouseButton button, int kind, int slot, int x, int y, int spPos);

    // The item's row and column; kRowTop, kRowLast and kRowBottom write
    // "TOP", "LAST" and "BOTTOM".
    void KoushinGyouretsuHyouji(int item, int row, int column);
    // Removes the line breaks and zero tokens of a cell and lays out again.
    void SeiretsuShitei(int cell);

    // The release of a moved item whose control stands at (left, top) in the
    // layout: in another cell it takes that cell's row and column and its
    // place in both member lists (one full snapshot); in its own cell only
    // that cell's list is re-arranged; outside every cell nothing changes
    // and false is returned (the view puts the control back home).
    bool CommitMove(int item, int left, int top);
    // The width and height a cell takes while it is resized.
    void ResizeCell(int cell, int width, int height);
    // A cell resize is offered for a table cell pressed in its corner.
    static bool CellResizeOffered(int cell, int width, int height, int x, int y) {
        return cell >= 4 && InResizeCorner(width, height, x, y);
    }
    // A Label pressed while font copy is down takes the buffer; unless the
    // button is sticky it is released and the buffer cleared. False when
    // nothing was pasted.
    bool PasteFont(int item, TFontCopy& copy);
    // A table cell pressed while column copy is down takes the colour.
    bool PasteColumn(int cell, TColumnCopy& copy);
    // A tool button of the designer's kind index `kindIndex` (DesignerKind,
    // ItemKinds.h) dropped on `target` at
    // (x, y) in the layout: a new item goes to the end of the entry (a Radio
    // or Option after its group's members) and, in a cell, takes the cell's
    // row and column and its place in the member list. `copySource` (0 none)
    // gives it the columns of that item (a Ctrl copy drop). False with the
    // refusal in `message`.
    bool DropNewItem(TEntryDoc& doc, int kindIndex, TDropTarget target, int id, int x, int y, int copySource,
                     std::string& message);
    // A picture of the image chooser at `path` dropped on cell `group`: a
    // file from another folder is copied into `imageDir` first (an identical
    // file of that name there is reused; a different one is refused with a
    // message naming the clash; a failed copy is reported and makes no
    // item); then a new Image item showing it lands as DropNewItem places
    // it. `width` and `height` (0 unknown) are the picture's size.
    bool DropImage(TEntryDoc& doc, const std::string& imageDir, const std::string& path, int width, int height,
                   int group, int x, int y, std::string& message);
    // A choice picked in Select `item`: its value := the choice, and every
    // Option directly after it is marked "on" exactly when its value equals
    // the choice.
    void ComboBox1Select(int item, const std::string& choice);
    // The item list's "非表示" on the selected `items`: hidden ones are
    // marked "on" and leave their cell's member list; shown again, they are
    // cleared and put back into their cell.
    void CkHihyouji(const std::vector<int>& items, bool hide);
    // A Text resized to `width` pixels stores its length.
    void ChangeTextWidth(int item, int width);

private:
    void Log(const std::string& s) const {
        if (log) log(s);
    }
    // A control's rect in the layout's coordinates.
    TRect InLayout(const TLayoutControl& c) const;
    // The cell an item belongs to by its row and column texts.
    int CellOfItem(int item) const;

    TEntryModel& m_;
    TDesignLayout& l_;
    TMouseState& s_;
};
