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
