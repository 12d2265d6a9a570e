#pragma once
// What the passes of one layout share: the entry model, what the windows
// around it set, the table's size, the item position table, the result being
// built with its controls by kind and slot, the cell panels and the running
// places of the title, side and bottom areas.
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/core/EntryModel.h"
#include "sitebuilder/designer/model/LayoutResult.h"
#include "sitebuilder/designer/model/TextMeasurer.h"

// The row of the item position table: cell, left, top, left and top before
// an alignment shift, width, height, slot, slot as counted at creation.
enum TPosField { PS_GNUM = 0, PS_SX = 1, PS_SY = 2, ORGX = 3, ORGY = 4, PS_WID = 5, PS_HEI = 6, PS_TX = 7,
                 PS_TX0 = 8 };
using TArPos = std::array<int, 10>;

// What the layout reads from the windows around it.
struct TLayoutInput {
    // Table dialog: default memo size, the pixels per ten memo columns and
    // per ten memo lines, the radio geometry (pixels per byte of a choice,
    // line step, top inside the group box), grid, captions; item dialog's
    // check boxes.
    int memoWidth = 130, memoHeight = 32;
    int memoLen = 55, memoHei = 120;
    int radioSize = 7, radioVal = 15, radioMargin = 10;
    bool checkGrid = false;
    int spGrid = 10;
    bool checkDispCaption = false;
    bool checkStretch = false;   // "伸縮可能"
    bool checkSeiretsu = false;  // "整列表示"
    // The frame's buttons.
    bool btWakusen = false;      // "枠線非表示"
    bool btAlignLeft = false;    // "全体を左寄せ"
    bool btAlignRight = false;   // "全体を右寄せ"
    // The settings window's "レイアウト編集時、エラーが起きたら自動的にリカバリーを行う".
    bool checkLayout = true;
    // The window's developer check box "TD".
    bool oldTD = false;
    // The visible size of the layout tab.
    int viewWidth = 800, viewHeight = 500;
    // The image folder and the user's Data folder.
    std::string imageDir, dataDir;
};

// A cell or area panel while the layout is built; runningX is the left edge
// of the next control on its current line.
struct TLayoutPanel {
    bool exists = false;
    TRect rect;
    int runningX = 0;
    bool hidden = false;
};

// Where the next control of an area (title, side, bottom) goes.
struct TAreaCursor {
    int top = 5, left = 0;
};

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

struct TLayoutState {
    TLayoutState(TEntryModel& model, TTextMeasurer& measurer);
    TLayoutState(const TLayoutState&) = delete;
    TLayoutState& operator=(const TLayoutState&) = delete;

    TEntryModel& model;
    TTextMeasurer& measurer;
    TLayoutInput in;
    std::function<void(const std::string&)> log;
    // The table's rows and columns, the selected cell, the highest cell panel.
    int spTate = 1, spYoko = 1;
    int glGnum = -1;
    int maxGnum = 3;
    std::vector<TArPos> arPos;  // one row per item table row

    TLayoutResult r;
    std::array<std::vector<int>, kKindCodes> table;  // kind -> slot -> control index
    std::vector<TLayoutPanel> panels;                 // per cell number
    TAreaCursor title, bottom, side;
    int otherOffset = 0;
    // Refresh mode: an item's existing control is changed in place.
    bool refresh = false;
    bool maxOverShown = false;

    void Log(const std::string& s) const {
        if (log) log(s);
    }
    TTDParm& Cell(int cell) { return model.arTDParm[static_cast<std::size_t>(cell)]; }
    const TTDParm& Cell(int cell) const { return model.arTDParm[static_cast<std::size_t>(cell)]; }
    const TArFormData& Item(int i) const { return model.arForm[static_cast<std::size_t>(i)]; }
    bool CellInRecords(int cell) const { return cell >= 0 && cell < static_cast<int>(model.arTDParm.size()); }
    TLayoutPanel& Panel(int cell) { return panels[static_cast<std::size_t>(cell)]; }
    const TLayoutPanel& Panel(int cell) const { return panels[static_cast<std::size_t>(cell)]; }
    // Every item position row := -1 (no control).
    void ClearPositions();
    // Row and column of a cell: its record's, else counted from the table's size.
    void GetGyouRetsu(int cell, int& row, int& column) const;
    // A cell's colour: its bgcolor, else "BGColor", else "<BODY>Color", else the button face.
    TColor GetItemColorGroup(int cell) const;
};
