#pragma once
// The entry window's developer dumps as log lines: the cell records, the
// item positions and the item table. The formats serve the developer only.
#include <string>
#include <vector>

#include "shared/core/EntryModel.h"
#include "sitebuilder/designer/model/FuDesign.h"

// "保存(&S)": the cell records 0 to curTDNumber + 3, an empty line, the
// position records of items 1 to glCount, an empty line.
std::vector<std::string> DumpCellsAndPositions(const TEntryModel& m, const std::vector<TArPos>& positions);
// "arForm": columns 1 to 18 of every item.
std::vector<std::string> DumpArForm(const TEntryModel& m);
// The control tables of a layout, kind by kind, then the cell panels: each
// control's item (tag) and cell (hint); `positions` adds its bounds.
std::vector<std::string> DumpControls(const TLayoutResult& r, bool positions);
// "panel": the title panel's bounds.
std::string DumpTitlePanel(const TLayoutResult& r);
// The frame's "arTDParm": the window and layout numbers, then the cell
// records 0 to curTDNumber + 3 with the laid-out height of each cell.
std::vector<std::string> DumpFrameCells(int curFM, const TDesignLayout& layout, const TEntryModel& m);
// The frame's "arPos一覧": a heading and the first nine numbers of the
// position record of items 1 to glCount.
std::vector<std::string> DumpPositions(const TEntryModel& m, const std::vector<TArPos>& positions);
