#pragma once
// What a layout pass produces: every control with its place, size, text and
// colours, the cell panels, the title, base, side and bottom areas and the
// messages of the pass; and its dump as text.
//
// Coordinates: a control in a table cell is placed relative to the base panel
// (the space of the cell panels), a control of the side, title or bottom
// area relative to its area panel, a radio button relative to its group box.
// The title panel and the base panel stand in the scrolled page (the title
// above the base); the side and bottom panels stand in the base panel.
#include <array>
#include <string>
#include <vector>

#include "shared/core/Color.h"
#include "shared/core/FmConst.h"
#include "sitebuilder/designer/model/DataListRow.h"

// The button face and window colours of the layout (Windows defaults).
constexpr TColor kColorBtnFace = 0xF0F0F0;
constexpr TColor kColorWindow = 0xFFFFFF;
constexpr TColor kColorWindowText = 0x000000;
constexpr TColor kColorBlue = 0xFF0000;
// The selected cell while cells are shown in their colours.
constexpr TColor kColorSelected = 0xCCCAEE;

// Kind codes of the controls: the item kind codes (an Option has no control
// of its own), and a cell panel.
enum TKindCode {
    kKindLabel = KIND_LABEL, kKindText = KIND_TEXT, kKindMemo = KIND_MEMO, kKindSubmit = KIND_SUBMIT,
    kKindRadio = KIND_RADIO, kKindCheck = KIND_CHECK, kKindImage = KIND_IMAGE, kKindSelect = KIND_SELECT,
    kKindPattern = KIND_PATTERN, kKindOutput = KIND_OUTPUT, kKindRdGrp = KIND_RDGRP, kKindModule = KIND_MODULE,
    kKindCell = 16
};
constexpr int kKindCodes = 17;
// Slots per kind's control table (0..499).
constexpr int kDesignMax = 500;

struct TRect {
    int left = 0, top = 0, width = 0, height = 0;
    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    bool operator==(const TRect& o) const {
        return left == o.left && top == o.top && width == o.width && height == o.height;
    }
};

struct TLayoutFont {
    int size = 9;  // points
    bool bold = false, italic = false, underline = false, strike = false;
    bool link = false;  // the link label's font (attribute "202")
};

// Where a control's rect is measured from.
enum TParentKind { kParentBase = 0, kParentSide, kParentTitle, kParentLast, kParentGroupBox };

struct TLayoutControl {
    int kind = 0;        // TKindCode
    int slot = -1;       // slot in the kind's table
    int item = 0;        // item number; 0 for a radio of a data-file group
    int cell = 0;        // cell number (below 0: a free position)
    int parent = kParentBase;
    int parentSlot = -1;  // the group box's RdGrp slot of a radio
    TRect rect;
    std::string text;     // value, caption or pattern/module name
    TColor color = kColorBtnFace;
    TColor fontColor = kColorWindowText;
    TLayoutFont font;
    std::string hint;
    bool visible = true;
    bool checked = false;
    std::vector<std::string> choices;  // a Select's choices
    std::string picture;               // an Image's file ("" when none or refused)
    bool stretch = false;
};

struct TCellPanel {
    int cell = 0;
    TRect rect;  // in the base panel
    TColor color = kColorBtnFace;
    int border = 1;          // border width (TABLE "Border")
    bool raised = true;      // outer bevel (off while "枠線非表示" is down)
    bool lowered = false;    // inner bevel of a cell with a size of its own
    std::string caption;     // "(row ,column)" when captions are shown
    bool visible = true;
};

struct TLayoutResult {
    std::vector<TLayoutControl> controls;
    std::vector<TCellPanel> cells;  // cell panels 4..maxGnum
    TRect title, base, side, last;  // title and base in the page, side and last in the base
    int pageWidth = 0, pageHeight = 0;
    TColor areaColor = kColorBtnFace;  // title, base, side and bottom panels
    TColor pageColor = kColorBtnFace;  // from TABLE "BGColor"
    bool areaBorder = true;
    std::string titleText;             // "ページタイトル"
    int titleLeft = 5;
    std::array<int, kKindCodes> lastSlot{};  // per kind code, -1 none
    std::vector<std::string> messages;       // message boxes of the pass
    std::string status;                      // status panel 1
    bool statusRed = false;
    bool valid = true;                       // ValidCheck
    TDataListRow dataList;                   // in the bottom panel
};

// The result as text, one line per area, cell panel and control.
std::string DumpLayout(const TLayoutResult& r);
