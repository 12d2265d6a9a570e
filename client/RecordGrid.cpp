/*
 * Loads the definition's list columns into the grid's own model and reads record keys back from
 * column 0 of that model. An event filter on the viewport and the header compares view and model
 * widths on mouse moves, so a column the model holds at 0 cannot stay dragged open.
 */
#include "client/RecordGrid.h"

#include <QEvent>
#include <QHeaderView>

#include "shared/gui/QtText.h"

TRecordGrid::TRecordGrid(QWidget* parent, const char* name) : TDBGrid(parent) {
    setObjectName(name);
    SetModel(new TDBGridModel(this));
    // Without tracking, Qt sends move events only while a button is held.
    viewport()->setMouseTracking(true);
    viewport()->installEventFilter(this);
    horizontalHeader()->setMouseTracking(true);
    horizontalHeader()->installEventFilter(this);
}

void TRecordGrid::SetColumns(const TCltDef& def) {
    for (int c = 0; c < static_cast<int>(def.columns.size()); ++c) {
        const TListColumn& col = def.columns[static_cast<std::size_t>(c)];
        Model()->SetColumn(c, col.caption, col.width, def.ColumnHidden(c));
    }
    ApplyColumns();
}

std::string TRecordGrid::RowKey(int row) const { return FromQt(Model()->data(Model()->index(row, 0)).toString()); }

std::string TRecordGrid::CurrentKey() const {
    if (Model()->rowCount() == 0) return std::string();
    const QModelIndex current = currentIndex();
    return RowKey(current.isValid() ? current.row() : 0);
}

bool TRecordGrid::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseMove && (watched == viewport() || watched == horizontalHeader())) {
        // Only a column the view shows wider than the model's 0 is reset.
        for (int c = 0; c < Model()->columnCount(); ++c)
            if (Model()->ColumnWidth(c) == 0 && columnWidth(c) != 0) setColumnWidth(c, 0);
    }
    return TDBGrid::eventFilter(watched, e);
}
