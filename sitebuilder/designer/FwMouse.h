#pragma once
// The mouse on the layout tab of an entry window. One event filter sees the
// presses, moves, releases and double clicks of every design control, cell
// panel and fixed panel before the control does (the control keeps Qt's
// implicit grab, and a left press still opens a Select's list); it moves
// and sizes controls, opens the item, cell and base menus on a right release
// without movement, starts copy drags and the drags of pictures placed by
// the image chooser, and hands drops in the designer's drag format to the
// drop handlers, which tests call directly. The rules themselves are the
// display-free TDesignMouse's.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <string>
#include <vector>

#include "sitebuilder/designer/model/DesignMouse.h"
#include "sitebuilder/designer/model/DirSelect.h"

class QAction;
class QMenu;
class QMouseEvent;
class QTimer;
class QWidget;
class TEntryView;

// The frame's paste sources of the font-copy and column-copy buttons.
TFontCopy& FontCopyBuffer();
TColumnCopy& ColumnCopyBuffer();

class TLayoutMouse : public QObject {
    Q_OBJECT
public:
    explicit TLayoutMouse(TEntryView& w);

    // Binds the filter and the in-place edits to the page just built.
    void Bind();
    TDesignMouse& Model() { return model_; }
    // The list pop-up's "非表示" (CkHihyouji).
    QAction* HideItem() const { return hide_; }

    // A drop of `d` on cell or fixed panel `group` at (x, y) in the layout:
    // a tool button's new item, a picture of the image chooser, or a copy of
    // the pressed item. False (with its message shown) when refused.
    bool DropOnCell(const TDesignerDrag& d, int group, int x, int y);
    // A drop of `d` on the RdGrp or Select control of `item`.
    bool DropOnGroup(const TDesignerDrag& d, int item, TDropTarget target);

    QMenu* ItemMenu() const { return itemMenu_; }
    QMenu* CellMenu() const { return cellMenu_; }
    QMenu* BaseMenu() const { return baseMenu_; }
    QMenu* InputMenu() const { return inputMenu_; }
    QTimer* TimerDoubleOff() const { return timerDoubleOff_; }
    // The pressed kind index (-1 a cell) and position.
    int PressedKind() const { return pressedKind_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The design control or panel an event on `o` belongs to.
    struct TTarget {
        QWidget* w = nullptr;
        int kind = 0;   // TKindCode; kKindCell for cells and fixed panels; 0 the base
        int slot = -1;
        int item = 0;
        int group = -1;  // cell or fixed panel's group; -1 the base panel
    };
    TTarget TargetOf(QObject* o) const;
    // The Left and Top of `w` in the layout's coordinates.
    QPoint LayoutPos(const QWidget* w) const;
    bool ItemPress(const TTarget& t, QMouseEvent* e, QPoint at);
    bool ItemMove(const TTarget& t, QMouseEvent* e, QPoint at);
    bool ItemRelease(const TTarget& t, QMouseEvent* e, QPoint at);
    bool CellPress(const TTarget& t, QMouseEvent* e, QPoint at);
    bool CellMove(const TTarget& t, QPoint at);
    bool CellRelease(const TTarget& t, QMouseEvent* e);
    bool Drop(const TTarget& t, QEvent* e);
    void StartCopyDrag(const TTarget& t);
    void StartPictureDrag(QWidget* picture);
    void ChangeGroupNumber(int group);
    void ShowItemDialog(int item);
    void ShowCellDialog();
    // Cell panels painted with `group` highlighted (none for a fixed panel).
    void HighlightCell(int group);
    // A double click on the base panel: the property panel on its page "HTML".
    void PanelBaseDblClick();
    void Relayout(const std::string& status = {});
    void Status(const std::string& text);
    void BuildMenus();
    QAction* Add(QMenu* m, const char* name, const char* caption, void (TLayoutMouse::*slot)());
    // Menu commands.
    void FontColorClick();
    // "属性": the attribute chooser for the item under the mouse.
    void ZokuseiClick();
    void ItemEditClick();
    // "非表示": hides the item, which leaves its cell's member list.
    void HihyoujiClick();
    void DeleteClick();
    void TableClick();
    void RedisplayClick();
    void BackColorClick();
    void WholeTableClick();
    void RowDeleteClick();
    void ColumnDeleteClick();
    // "整列": removes the selected cell's line breaks and lays out again.
    void SeiretsuClick();
    // The data-list row's boxes in the bottom panel and their commands.
    void MakeDataList(QWidget* last);
    bool DataListEvent(QWidget* box, QEvent* e);
    void UnvisibleClick(bool on);
    void AllUnvisibleClick();
    void TblColorClick();

    TEntryView& w_;
    TDesignMouse model_;
    TDoubleClick double_;
    QElapsedTimer clock_;
    QTimer* timerDoubleOff_ = nullptr;
    QMenu* itemMenu_ = nullptr;
    QMenu* cellMenu_ = nullptr;
    QMenu* baseMenu_ = nullptr;
    QMenu* inputMenu_ = nullptr;
    QAction* unvisible_ = nullptr;
    QAction* allUnvisible_ = nullptr;
    TDataListRow dataList_;  // the row as shown, edited in place
    int dataBox_ = -1;       // the box last pressed
    std::vector<QPointer<QLineEdit>> dataBoxes_;  // the row's boxes "EditInput<i>"
    QAction* fontColor_ = nullptr;
    QAction* hide_ = nullptr;
    QAction* rowDelete_ = nullptr;
    QAction* columnDelete_ = nullptr;
    QAction* seiretsu_ = nullptr;
    int pressedKind_ = -1;
    QPoint pressPos_;     // the control's Left and Top at the press (its parent's space)
    QPoint pressAt_;      // the pointer inside the control at the press
    bool pressed_ = false;
    bool moved_ = false;  // the pointer left the press point
    bool copyArmed_ = false;
};

// "アイテム一覧(&I)" of the window's menu "消去(&E)": the whole entry is erased
// from the window and the layout is a single empty cell.
void EraseItemClick(TEntryView& w);
// The developer button "Erase": every control and cell panel leaves the
// layout, the entry stays; the empty page and its base panel remain shown
// until the next re-layout.
void EraseLayoutClick(TEntryView& w);
