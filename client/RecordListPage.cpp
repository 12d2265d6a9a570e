/*
 * Shows records in a tree widget used as a flat list. Each cell holds a field twice: flattened to
 * one line as display text, and as stored under Qt::UserRole. Selection and sorting read only the
 * stored form, so the flattening never reaches the data. SortedBy returns the ordered rows but
 * leaves the list as it was; they appear once they are given to SetRows.
 */
#include "client/RecordListPage.h"

#include <QTreeWidget>
#include <QVBoxLayout>

#include "shared/core/pgTextDB.h"
#include "shared/gui/QtText.h"

TRecordListPage::TRecordListPage(QWidget* parent) : QWidget(parent) {
    setObjectName("PageText");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lView_ = new QTreeWidget(this);
    layout->addWidget(lView_);
    lView_->setObjectName("LView");
    lView_->setRootIsDecorated(false);
    lView_->setAlternatingRowColors(true);
}

void TRecordListPage::SetColumns(const std::vector<TListColumn>& columns, const TCltDef& def) {
    QStringList headers;
    for (const TListColumn& c : columns) headers << ToQt(c.caption);
    lView_->setColumnCount(static_cast<int>(headers.size()));
    lView_->setHeaderLabels(headers);
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        lView_->setColumnWidth(c, columns[static_cast<std::size_t>(c)].width);
        lView_->setColumnHidden(c, def.ColumnHidden(c));
    }
}

void TRecordListPage::SetRows(const TRows& rows) {
    lView_->clear();
    QList<QTreeWidgetItem*> items;
    for (const std::vector<std::string>& r : rows) {
        QStringList cells;
        for (const std::string& f : r) {
            std::string shown;
            // A field "a<BR>b" becomes two lines here and is then shown as "a b".
            BRToLines(f, shown);
            cells << ToQt(shown).replace("\r\n", " ");
        }
        auto* item = new QTreeWidgetItem(cells);
        for (int c = 0; c < static_cast<int>(r.size()); ++c)
            item->setData(c, Qt::UserRole, ToQt(r[static_cast<std::size_t>(c)]));
        items << item;
    }
    lView_->addTopLevelItems(items);
}

std::vector<std::string> TRecordListPage::SelectedRow() const {
    std::vector<std::string> fields;
    const QList<QTreeWidgetItem*> sel = lView_->selectedItems();
    if (sel.isEmpty()) return fields;
    // The item's own column count is the number of fields SetRows gave it, whatever the number of
    // headers.
    for (int c = 0; c < sel[0]->columnCount(); ++c) fields.push_back(FromQt(sel[0]->data(c, Qt::UserRole).toString()));
    return fields;
}

TRecordListPage::TRows TRecordListPage::SortedBy(int column) {
    // Click comes first because it sets the column and direction that SortRows uses below.
    sort_.Click(column);
    TRows rows;
    for (int i = 0; i < lView_->topLevelItemCount(); ++i) {
        std::vector<std::string> r;
        QTreeWidgetItem* item = lView_->topLevelItem(i);
        for (int c = 0; c < item->columnCount(); ++c) r.push_back(FromQt(item->data(c, Qt::UserRole).toString()));
        rows.push_back(std::move(r));
    }
    SortRows(rows, sort_.column, sort_.order);
    return rows;
}
