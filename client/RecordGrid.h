#pragma once
// A grid of database records in the record client (the query's rows or a
// whole table's), with its own model: its columns follow the client
// definition's list columns, and a column the definition hides stays 0 wide
// when the mouse moves over the grid.
#include <string>

#include "client/CltReader.h"
#include "shared/db/form/DBGrid.h"

class TRecordGrid : public TDBGrid {
public:
    TRecordGrid(QWidget* parent, const char* name);

    // The captions, widths and hidden columns of `def`'s list columns.
    void SetColumns(const TCltDef& def);
    // The key (column 0) of row `row`.
    std::string RowKey(int row) const;
    // The key of the current row, else of the first; empty without rows.
    std::string CurrentKey() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};
