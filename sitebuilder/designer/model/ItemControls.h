#pragma once
// The control of one item in the layout's result: its size from the item's
// columns, its place on the running line of its cell (or its area), its
// text, colours and hint; a radio group makes its group box and one radio
// button per choice. In refresh mode the item's existing control is changed
// in place and keeps its place.
#include <string>
#include <vector>

#include "sitebuilder/designer/model/LayoutState.h"

class TItemControls {
public:
    explicit TItemControls(TLayoutState& s) : s_(s) {}

    // Makes (or refreshes) the control of item `item` in `cell` (below 0: a
    // free position); height: what it takes on its line.
    void CreateItem(int item, int cell, int& height);

private:
    // The next slot of `kind` (refresh mode: the item's slot as counted at
    // creation); -1 past kDesignMax, with one "Max Over" message per pass.
    int UpdateCountItem(int item, int kind);
    // A fresh slot, also in refresh mode.
    int NewSlot(int item, int kind);
    // Removes the radio buttons of group box `slot` (a refreshed group).
    void RemoveRadios(int slot);
    // Where a control of `cell` starts: its area's running place, or the cell's top.
    void GetItemPosition(int cell, int& left, int& top) const;
    // The panel a control of `cell` stands in; an area's running left edge moves on by `left`.
    int SetteiParent(int cell, int left);
    // The control of a kind's slot: the existing one in refresh mode, else a new one.
    TLayoutControl& Ctrl(int kind, int slot, int item, int cell);
    // Puts a new control on its cell's running line (a free position at left,
    // top); the cell reaches `extra` below it. Nothing in refresh mode.
    void Place(TLayoutControl& c, int cell, int left, int top, int growWidth, int extra);
    // Records an item's cell, slot, size and place (the place before alignment once).
    void SaveItem(int item, int cell, int slot, int width, int height, int left, int top);
    // A Text, Memo, Submit, Check, Pattern, Output or Module control.
    void TakeSimple(int item, int cell, int kind, int& height);
    // A Label as large as its text in its font.
    void TakeLabel(int item, int cell, int& height);
    // An Image of the item's size showing its picture.
    void TakeImage(int item, int cell, int& height);
    // A Select with its choices (its data file or the Option items after it).
    void TakeSelect(int item, int cell, int& height);
    // A radio group: its group box and one radio button per choice.
    void TakeRdgrp(int item, int cell, int& height);
    // The choices of radio group `item` (its data file or the Radio items
    // after it); def: the one switched on, else -1.
    void RdGrpChoices(int item, std::vector<std::string>& choices, int& def);
    // The radio buttons of group box `slot` in rows of `columns`; colWidth:
    // the widest button per column; returns the group's height.
    int MakeRadios(int item, int cell, int slot, int columns, std::vector<int>& colWidth,
                   std::vector<std::size_t>& radios);
    // The first column of each line of the Data file `name`.dat; false when
    // the name is not a bare file name or the file cannot be read.
    bool ReadChoiceFile(const std::string& name, std::vector<std::string>& lines);
    // The picture file of a value, below the image folder; "" when it is not.
    std::string PicturePath(const std::string& value) const;
    // The attribute's name as a control's hint; "" without an attribute.
    std::string AttributeHint(int kind, const std::string& code) const;

    TLayoutState& s_;
};
