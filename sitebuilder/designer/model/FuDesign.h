#pragma once
// The layout of an entry window without any widget: Designlayout computes,
// from the entry model (items and cell records), where every item's control
// stands, how large it is and what it shows, together with the cell panels,
// the title, side and bottom areas and the messages of the pass. The layout
// view makes one widget per control of the result; a refresh of one item
// (ItemUpdate, DirectUpdate) changes its control in the result in place.
//
// Coordinates: a control in a table cell is placed relative to the base panel
// (the space of the cell panels), a control of the side, title or bottom
// area relative to its area panel, a radio button relative to its group box.
// The title panel and the base panel stand in the scrolled page (the title
// above the base); the side and bottom panels stand in the base panel.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "shared/core/Color.h"
#include "shared/core/EntryModel.h"
#include "sitebuilder/designer/model/DataListRow.h"

// The button face and window colours of the layout (Windows defaults).
constexpr TColor kColorBtnFace = 0xF0F0F0;
constexpr TColor kColorWindow = 0xFFFFFF;
constexpr TColor kColorWindowText = 0x000000;
constexpr TColor kColorBlue = 0xFF0000;
// The selected cell while cells are shown in their colours.
constexpr TColor kColorSelected = 0xCCCAEE;

// Kind codes of the controls (and of a cell panel).
enum TKindCode {
    kKindLabel = 1, kKindText = 2, kKindMemo = 4, kKindSubmit = 5, kKindRadio = 6, kKindCheck = 7,
    kKindImage = 8, kKindSelect = 9, kKindPattern = 11, kKindOutput = 12, kKindRdGrp = 14,
    kKindModule = 15, kKindCell = 16
};
constexpr int kKindCodes = 17;
// Slots per kind's control table (0..499).
constexpr int kDesignMax = 500;

// The row of the item position table: cell, left, top, left and top before
// an alignment shift, width, height, slot, slot as counted at creation.
enum TPosField { PS_GNUM = 0, PS_SX = 1, PS_SY = 2, ORGX = 3, ORGY = 4, PS_WID = 5, PS_HEI = 6, PS_TX = 7,
                 PS_TX0 = 8 };
using TArPos = std::array<int, 10>;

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

// Measures a Label's text in its font.
class TTextMeasurer {
public:
    virtual ~TTextMeasurer() = default;
    virtual void Measure(const std::string& text, const TLayoutFont& font, int& width, int& height) = 0;
};
// A fixed-width measurer: 7 pixels per byte at 12 points, scaled with the
// size; height size + 4 (bold adds one pixel per 8 bytes).
class TFixedMeasurer : public TTextMeasurer {
public:
    void Measure(const std::string& text, const TLayoutFont& font, int& width, int& height) override;
};

// Undo snapshots, taken before an edit: mode 1 the whole layout, mode 2 one
// item.
class TUndoRecorder {
public:
    virtual ~TUndoRecorder() = default;
    virtual void Snapshot(int mode, int item) = 0;
};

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

class TDesignLayout {
public:
    TDesignLayout(TEntryModel& model, TTextMeasurer& measurer);

    TLayoutInput in;
    TUndoRecorder* undo = nullptr;
    std::function<void(const std::string&)> log;

    // The table dialog's size and the selected cell.
    int spTate = 1, spYoko = 1;
    int glGnum = -1;
    int maxGnum = 3;
    std::vector<TArPos> arPos;  // one row per item table row

    // Erases and rebuilds the layout; false (with the status text) when
    // nothing could be laid out.
    bool Designlayout();
    // Removes every control and cell panel and resets the state.
    void EraseAll();
    // The layout of an erased entry: a 1 x 1 table of one empty cell
    // (80 x 20) with the title, side and bottom areas, ready for drops.
    void OneGroupSakusei();
    // Re-applies item `item`'s properties to its control (a Radio or Option
    // refreshes its owner).
    void ItemUpdate(int item);
    // Column `column` of item `item` := value (undo snapshot mode 2 unless
    // the mouse is down), then with `refresh` the item's control is
    // refreshed. Column 0 changes nothing; true.
    bool DirectUpdate(int item, bool refresh, int column, const std::string& value, bool mouseDown = false);
    // After a resize by mouse: a Memo keeps its size in characters and lines.
    void ChangeItemSize(int item, int kind, int width, int height);
    // After the selected cell was resized by mouse (its iwid, ihei, upSize
    // set): carries the size over to its row and column.
    bool ChangeTableSize(int cell);
    // After the table dialog wrote the record of `cell` without a new size:
    // its items are arranged again by its alignments and its panel takes its
    // colour.
    void RefreshCell(int cell);
    // Snaps every control to the grid when the grid is on.
    void AdjustGrid();
    static int SnapToGrid(int value, int grid) { return grid > 0 ? value - value % grid : value; }
    // PaintCellColors: while no cell is selected (glGnum < 0) and a table
    // stands, `cell` takes the selection colour and every other cell panel
    // its own colour again (its bgcolor, else "BGColor", else "<BODY>Color",
    // else the button face).
    void PaintCellColors(int cell);
    // Member lists against items; false with the last message.
    bool ValidCheck(std::string& message) const;
    // Rebuilds every cell's member list from the items.
    void ResetMember();
    // Row and column of a cell.
    void GetGyouRetsu(int cell, int& row, int& column) const;

    const TLayoutResult& Result() const { return r_; }
    // The control of a kind's slot, nullptr when none.
    const TLayoutControl* Control(int kind, int slot) const;
    // The control of an item (a radio: its button), nullptr when none.
    const TLayoutControl* ControlOfItem(int item) const;

private:
    struct TPanel {
        bool exists = false;
        TRect rect;
        int runningX = 0;
        bool hidden = false;
    };
    struct TCursor {
        int top = 5, left = 0;
    };

    void Log(const std::string& s) const {
        if (log) log(s);
    }
    TTDParm& Cell(int cell) { return model_.arTDParm[static_cast<std::size_t>(cell)]; }
    const TTDParm& Cell(int cell) const { return model_.arTDParm[static_cast<std::size_t>(cell)]; }
    const TArFormData& Item(int i) const { return model_.arForm[static_cast<std::size_t>(i)]; }
    bool CellInRecords(int cell) const { return cell >= 0 && cell < static_cast<int>(model_.arTDParm.size()); }

    void FreeItems();
    void EraseDesign();
    bool GenerateTable();
    // Gives each cell of the table a record with its row and column; false when they were made afresh.
    bool SetteiArIDParm();
    void MakeGroupItem(int cell, int width, int height);
    // Creates every item's control: cell by cell in member order when valid, else item by item.
    void DesignItemSakusei(bool valid);
    // Creates one item's control where its row and column say (height: what it takes).
    void SingleItemHyouji(int item, bool valid, int& height);
    void CreateItem(int item, int cell, int& height);
    int UpdateCountItem(int item, int kind);
    // A fresh slot, also in refresh mode.
    int NewSlot(int item, int kind);
    // Removes the radio buttons of group box `slot` (a refreshed group).
    void RemoveRadios(int slot);
    void GetItemPosition(int cell, int& left, int& top) const;
    // The panel a control of `cell` stands in; an area's running left edge moves on by `left`.
    int SetteiParent(int cell, int left);
    TLayoutControl& Ctrl(int kind, int slot, int item, int cell);
    void Place(TLayoutControl& c, int cell, int left, int top, int growWidth, int extra);
    void SaveItem(int item, int cell, int slot, int width, int height, int left, int top);
    void TakeSimple(int item, int cell, int kind, int& height);
    void TakeLabel(int item, int cell, int& height);
    void TakeImage(int item, int cell, int& height);
    void TakeSelect(int item, int cell, int& height);
    void TakeRdgrp(int item, int cell, int& height);
    bool ReadChoiceFile(const std::string& name, std::vector<std::string>& lines);
    std::string PicturePath(const std::string& value) const;
    TColor GetItemColorGroup(int cell) const;
    std::string AttributeHint(int kind, const std::string& code) const;

    void SetSpanGroup();
    // Sizes rows and columns to their largest cells; !layout: spreads the selected cell's new size first.
    bool HenkouTableSize(bool layout);
    // Hides the cell panels beyond the table's current cells.
    void HihyoujiTable();
    // Places the table again: aligned in the view, cells row by row, side area, items by cell alignment.
    void TableSaihaichi();
    int GetTableWidth(int& height) const;
    // Lays the cell panels out row by row with their items; tableHeight: the table's bottom.
    void ZentaiSaihyouji(int left, int& tableHeight, bool moveFirst);
    void ShowSidePanel(int tableWidth, int tableHeight, int left);
    // Moves the items of `cell` inside its panel by the cell's horizontal and vertical alignment.
    void GroupHaichi(int cell);
    void GetGroupSize(int cell, int& width, int& height) const;
    // Moves the controls of `cell` (not radio buttons) by dx, dy and records their positions.
    void MoveShozokuItem(int cell, int dx, int dy);
    // The controls of each cell, for the moves of the geometry pass.
    void IndexCells();
    void ApTitleDisplay();
    void SetAllColors();
    // Area panel borders: drawn unless the hide-borders button is down.
    void PanelKyoukaisen();
    void Finish();

    TEntryModel& model_;
    TTextMeasurer& measurer_;
    TLayoutResult r_;
    std::array<std::vector<int>, kKindCodes> table_;  // kind -> slot -> control index
    std::vector<TPanel> panels_;                       // per cell number
    TCursor title_, bottom_, side_;
    int otherOffset_ = 0;
    bool refresh_ = false;
    bool maxOverShown_ = false;
    std::vector<int> rememberTate_, rememberYoko_;
    std::vector<std::vector<std::size_t>> byCell_;
};

// The result as text, one line per area, cell panel and control.
std::string DumpLayout(const TLayoutResult& r);
