/*
 * Moves the current row of a grid, from four buttons or by direct calls. Each move works out a
 * target row and hands it to MoveTo, which clamps it, sets the view's current index and emits
 * Moved. Next and Last first have the model fetch more rows where needed, since MoveTo cannot go
 * past the rows already loaded. Without a grid or a model nothing moves.
 */
#include "shared/db/form/DBNavigator.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QToolButton>

#include "shared/db/form/DBGrid.h"

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The member pointers let one loop build and connect the buttons; the object names are how the
    // tests find them.
    const struct {
        const char* name;
        const char* text;
        void (TDBNavigator::*move)();
    } buttons[] = {{"BtFirst", "|<", &TDBNavigator::First},
                   {"BtPrior", "<", &TDBNavigator::Prior},
                   {"BtNext", ">", &TDBNavigator::Next},
                   {"BtLast", ">|", &TDBNavigator::Last}};
    for (const auto& b : buttons) {
        auto* bt = new QToolButton(this);
        bt->setObjectName(b.name);
        bt->setText(b.text);
        connect(bt, &QToolButton::clicked, this, b.move);
        layout->addWidget(bt);
    }
    layout->addStretch();
}

void TDBNavigator::SetGrid(TDBGrid* grid) { grid_ = grid; }

void TDBNavigator::MoveTo(int row) {
    TDBGridModel* m = grid_ ? grid_->Model() : nullptr;
    if (!m || m->rowCount() == 0) return;
    // Callers may pass a row just outside the range: with 3 rows, Prior on row 0 gives -1 and
    // stays on 0, Next on row 2 gives 3 and stays on 2.
    row = std::max(0, std::min(row, m->rowCount() - 1));
    // The column is kept; with no current index it is -1, which becomes 0.
    grid_->setCurrentIndex(m->index(row, std::max(0, grid_->currentIndex().column())));
    grid_->selectRow(row);
    emit Moved(row);
}

void TDBNavigator::First() { MoveTo(0); }

void TDBNavigator::Prior() {
    if (grid_) MoveTo(grid_->currentIndex().isValid() ? grid_->currentIndex().row() - 1 : 0);
}

void TDBNavigator::Next() {
    if (!grid_ || !grid_->Model()) return;
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() + 1 : 0;
    TDBGridModel* m = grid_->Model();
    // One fetch is tried, and only when the target lies past the loaded rows. If it brings
    // nothing, MoveTo stays on the last row.
    if (row >= m->rowCount() && m->canFetchMore(QModelIndex())) m->fetchMore(QModelIndex());
    MoveTo(row);
}

void TDBNavigator::Last() {
    if (!grid_ || !grid_->Model()) return;
    TDBGridModel* m = grid_->Model();
    while (m->canFetchMore(QModelIndex())) m->fetchMore(QModelIndex());
    MoveTo(m->rowCount() - 1);
}
