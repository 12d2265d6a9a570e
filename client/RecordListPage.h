#pragma once
// The record client's record list page PageText: the list LView of records,
// one column per list column of the client definition. A row shows its
// fields on one line each ("<BR>" and line breaks as blanks) and keeps the
// stored values for the input panel. A header click sorts by that column (a
// second click on it reverses).
#include <QWidget>
#include <string>
#include <vector>

#include "client/CltReader.h"
#include "client/TextRecords.h"

class QTreeWidget;

class TRecordListPage : public QWidget {
public:
    using TRows = std::vector<std::vector<std::string>>;

    explicit TRecordListPage(QWidget* parent);

    QTreeWidget* List() const { return lView_; }
    // The columns' captions and widths; column c hidden when def.ColumnHidden(c).
    void SetColumns(const std::vector<TListColumn>& columns, const TCltDef& def);
    // Replaces the rows.
    void SetRows(const TRows& rows);
    // The stored values of the first selected row (empty when none is).
    std::vector<std::string> SelectedRow() const;
    // The rows sorted by `column` after a click on its header.
    TRows SortedBy(int column);

private:
    QTreeWidget* lView_;
    TListSort sort_;
};
