#pragma once
// One entry as the site builder holds it while it is open, without any
// window: the item table, the table-cell records of its page layout and the
// property rows of its settings. Readers and writers of the entry files take
// the model they work on as an argument; an entry window owns one model.
#include <vector>

#include "shared/core/FmConst.h"
#include "shared/core/PropertyRows.h"
#include "shared/core/TDParm.h"

struct TEntryModel {
    // The item table; row 0 is the entry row (its FM_GYOU and FM_RETSU hold
    // the page table's rows and columns), item i is row i (1..glCount).
    TArForm arForm = TArForm(kWindowFormRows);
    // Number of items.
    int glCount = 0;
    // The cell records, always kTDParmCount of them, zeroed at the start.
    std::vector<TTDParm> arTDParm = std::vector<TTDParm>(kTDParmCount);
    // Number of table cells (rows x columns; cells 4..curTDNumber + 3); -1
    // while the entry was never given a table.
    int curTDNumber = -1;
    // High-water mark of cells for which records were prepared.
    int maxTDNumber = 0;
    // The entry's settings.
    TPropertyRows props;

    bool operator==(const TEntryModel& o) const {
        return glCount == o.glCount && curTDNumber == o.curTDNumber &&
               maxTDNumber == o.maxTDNumber && arForm == o.arForm && arTDParm == o.arTDParm &&
               props == o.props;
    }
    bool operator!=(const TEntryModel& o) const { return !(*this == o); }
};
