#pragma once
// The layout of an entry window without any widget: Designlayout computes,
// from the entry model (items and cell records), where every item's control
// stands, how large it is and what it shows, together with the cell panels,
// the title, side and bottom areas and the messages of the pass. The layout
// view makes one widget per control of the result; a refresh of one item
// (ItemUpdate, DirectUpdate) changes its control in the result in place.
#include <functional>
#include <string>
#include <vector>

#include "shared/core/EntryModel.h"
#include "sitebuilder/designer/model/CellPanels.h"
#include "sitebuilder/designer/model/ItemControls.h"
#include "sitebuilder/designer/model/LayoutResult.h"
#include "sitebuilder/designer/model/LayoutState.h"
#include "sitebuilder/designer/model/TableGeometry.h"
#include "sitebuilder/designer/model/TextMeasurer.h"

// Undo snapshots, taken before an edit: mode 1 the whole layout, mode 2 one
// item.
class TUndoRecorder {
public:
    virtual ~TUndoRecorder() = default;
    virtual void Snapshot(int mode, int item) = 0;
};

class TDesignLayout {
public:
    TDesignLayout(TEntryModel& model, TTextMeasurer& measurer);
    TDesignLayout(const TDesignLayout&) = delete;
    TDesignLayout& operator=(const TDesignLayout&) = delete;

    // The settings and the table's state the windows set and read; they live
    // in the state the layout's units share.
    TLayoutInput& In() { return s_.in; }
    const TLayoutInput& In() const { return s_.in; }
    std::function<void(const std::string&)>& Log() { return s_.log; }
    // Where DirectUpdate's snapshots go; none while nullptr.
    void SetUndo(TUndoRecorder* undo) { undo_ = undo; }
    // Who shows an item's columns beside the layout (the item dialog): told
    // by ShowColumn after a layout command changed a column.
    void SetShown(std::function<void(int item, int column)> shown) { shown_ = std::move(shown); }
    // DirectUpdate's "show": column `column` of item `item` changed outside
    // the item dialog, which takes the new value.
    void ShowColumn(int item, int column) const {
        if (shown_) shown_(item, column);
    }

    // The table dialog's size and the selected cell.
    int& SpTate() { return s_.spTate; }
    int SpTate() const { return s_.spTate; }
    int& SpYoko() { return s_.spYoko; }
    int SpYoko() const { return s_.spYoko; }
    int& GlGnum() { return s_.glGnum; }
    int GlGnum() const { return s_.glGnum; }
    int& MaxGnum() { return s_.maxGnum; }
    int MaxGnum() const { return s_.maxGnum; }
    // One row per item table row.
    std::vector<TArPos>& ArPos() { return s_.arPos; }
    const std::vector<TArPos>& ArPos() const { return s_.arPos; }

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
    // After a resize by mouse: a Memo keeps its size in characters and lines
    // (shown beside the layout).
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
    // PaintCellColors: while no cell is selected (GlGnum() < 0) and a table
    // stands, `cell` takes the selection colour and every other cell panel
    // its own colour again (its bgcolor, else "BGColor", else "<BODY>Color",
    // else the button face).
    void PaintCellColors(int cell);
    // Member lists against items; false with the last message.
    bool ValidCheck(std::string& message) const;
    // Rebuilds every cell's member list from the items.
    void ResetMember();
    // Row and column of a cell.
    void GetGyouRetsu(int cell, int& row, int& column) const { s_.GetGyouRetsu(cell, row, column); }

    const TLayoutResult& Result() const { return s_.r; }
    // The control of a kind's slot, nullptr when none.
    const TLayoutControl* Control(int kind, int slot) const;
    // The control of an item (a radio: its button), nullptr when none.
    const TLayoutControl* ControlOfItem(int item) const;

private:
    TLayoutState s_;
    TUndoRecorder* undo_ = nullptr;
    std::function<void(int item, int column)> shown_;
    TCellPanels cells_{s_};
    TItemControls controls_{s_};
    TTableGeometry geometry_{s_};

    // Drops every control and cell panel of the result.
    void FreeItems();
    // Clears the cells' running tops and the item position table.
    void EraseDesign();
    // Creates every item's control: cell by cell in member order when valid, else item by item.
    void DesignItemSakusei(bool valid);
    // Creates one item's control where its row and column say (height: what it takes).
    void SingleItemHyouji(int item, bool valid, int& height);
    // The page title and its left edge by the title's alignment.
    void ApTitleDisplay();
    // The areas' colour from "<BODY>Color".
    void SetAllColors();
    // Area panel borders: drawn unless the hide-borders button is down.
    void PanelKyoukaisen();
};
