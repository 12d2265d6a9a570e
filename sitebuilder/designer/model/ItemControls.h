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
    // The choices of radio group `item` (its data file or the Radio items
    // after it); def: the one switched on, else -1.
    void RdGrpChoices(int item, std::vector<std::string>& choices, int& def);
    // The radio buttons of group box `slot` in rows of `columns`; colWidth:
    // the widest button per column; returns the group's height.
    int MakeRadios(int item, int cell, int slot, int columns, std::vector<int>& colWidth,
                   std::vector<std::size_t>& radios);
    bool ReadChoiceFile(const std::string& name, std::vector<std::string>& lines);
    std::string PicturePath(const std::string& value) const;
    std::string AttributeHint(int kind, const std::string& code) const;

    TLayoutState& s_;
};
