#pragma once
// The table dialog's values without widgets: the page "表全体に関する指定"
// against the entry's TABLE properties, the page "個々の設定" against the
// selected cell record, and the hidden page "Table詳細" with the layout
// constants. The dialog TFormDesign moves its controls to and from this.
// Texts are Shift_JIS.
#include <functional>
#include <string>

#include "shared/core/ColorText.h"
#include "shared/core/EntryModel.h"
#include "sitebuilder/designer/model/FuDesign.h"

class TColorList;

// The whole-table page.
struct TTablePage {
    int spTate = 4, spYoko = 2;
    bool btLeft = false, btCenter = false, btRight = false;
    int spBorder = 1;
    std::string borderColor = "#000000";
    std::string cellPadding, cellSpacing;
    bool checkSize = false;
    int spWidth = 200, spHeight = 150;
    std::string bgColor = "#FFFFFF";
    std::string gazou;
};

// The cell page.
struct TCellPage {
    int radioTD = 1;  // 0 heading, 1 normal
    int rowSpan = 1, colSpan = 1;
    bool sizeShitei = false;
    int haba = 0, takasa = 0;
    bool hidari = false, naka = false, migi = false;
    bool up = false, middle = false, down = false;
    bool noWrap = false;
    std::string color, backGround, member;
    int group = 0, gyou = 1, retsu = 1, tblNum = 1;
    std::string rowText, columnText;
};

// The hidden page "Table詳細".
struct TDetailPage {
    bool checkGrid = false;
    int spGrid = 10;
    int memoDefX = 130, memoDefY = 32, hei = 120, memoLen = 55;
    int margin = 10, size = 7, base = 35, val = 15, rHei = 11, top = 0;
    bool mishiyou = false;
    bool dispCaption = false;
};
// The constants of the page the layout reads.
void DetailToLayout(const TDetailPage& d, TLayoutInput& in);

class TDesignModel {
public:
    TTablePage table;
    TCellPage cell;
    TDetailPage detail;
    // While off (loading a cell), the cell page writes nothing.
    bool armed = false;
    // The lists of the colour boxes ComboBGColor, ComboBorderColor and
    // ComboColor.
    std::vector<std::string> colorItems;
    std::function<void(const std::string&)> log;

    // PropertyToTable: the whole-table page from the TABLE properties.
    void PropertyToTable(const TEntryModel& m);
    // A whole-table alignment button (0 left, 1 centre, 2 right) pressed
    // (`down`) or released: "Align" := "LEFT", "CENTER", "RIGHT" or empty;
    // the other two buttons go up.
    void AlignClick(TEntryModel& m, int which, bool down);
    void SetTableAlign(const std::string& align);
    // The change handlers of the whole-table page; width and height change
    // nothing while "サイズを指定する" is off.
    void BorderChange(TEntryModel& m, int value);
    void BorderColorChange(TEntryModel& m, const std::string& value);
    void CellPaddingChange(TEntryModel& m, const std::string& value);
    void CellSpacingChange(TEntryModel& m, const std::string& value);
    void WidthChange(TEntryModel& m, int value);
    void HeightChange(TEntryModel& m, int value);
    void BGColorSelect(TEntryModel& m, const std::string& value);
    // The picture box: a chosen file keeps its name only.
    void GazouChange(TEntryModel& m, const std::string& path);
    // "サイズ全指定": every cell 0 .. curTDNumber + 3 keeps its size.
    void SizeAll(TEntryModel& m);
    // "サイズ指定全消去": no cell keeps a size of its own.
    void ClearAllTableSizeShitei(TEntryModel& m);

    // SetComobBGColor: the colour lists from the program's colour list.
    void SetComobBGColor(const TColorList& colors);
    // The colour buttons of the whole-table page: the chooser on the border
    // colour box or the background box; on OK the box and its property take
    // the colour. False for Cancel.
    bool BorderColorClick(TEntryModel& m, const TColorChooser& chooser);
    bool BGColorClick(TEntryModel& m, const TColorChooser& chooser);
    // "背景色(&L)": the chooser on the cell's colour box; on OK the record of
    // `group` keeps the colour text (whole characters, 16 bytes at most),
    // also while disarmed. False for Cancel or without a cell.
    bool CellColorClick(TEntryModel& m, int group, const TColorChooser& chooser);

    // SetTDInfo: the cell page from a cell record (disarmed meanwhile).
    void SetTDInfo(int group, const std::string& row, const std::string& column, const TTDParm& rec,
                   int panelWidth, int panelHeight);
    // A horizontal (0 left, 1 centre, 2 right) or vertical (0 top, 1 middle,
    // 2 bottom) button pressed or released: the other two of its row go up.
    void HorizontalClick(int which, bool down);
    void VerticalClick(int which, bool down);
    // KoushinTDInfo: the cell page into the record of `group` (nothing while
    // disarmed or for a group below 0); a member list that passes 50 bytes
    // keeps whole tokens, colour and picture whole characters. True when the
    // fixed size changed (the table is sized again).
    bool KoushinTDInfo(TEntryModel& m, int group, std::string& notes);

private:
    void Log(const std::string& s) const {
        if (log) log(s);
    }
};
