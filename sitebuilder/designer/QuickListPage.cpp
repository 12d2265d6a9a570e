/*
 * Shows one of the model's lists as a table and keeps the edit area in step with the chosen row.
 * ListToControls rebuilds the table; choosing a row runs SelectionChanged, which asks the model to
 * show it and then fills the area through the derived page's FillArea. The flag loading_ keeps
 * changes made by the code from being taken for the user's. A derived page must call
 * SetUpdateButton before AreaToControls or EnableUpdate is used.
 */
#include "sitebuilder/designer/QuickListPage.h"

#include <QHeaderView>
#include <QLayout>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "shared/gui/QtText.h"
#include "sitebuilder/designer/model/QuickEditModel.h"

namespace {
constexpr int kColumnWidth = 64;
constexpr int kKindColumnWidth = 96;
}  // namespace

TQuickListPage::TQuickListPage(TQuickEditModel& q, TQuickListCommands& commands, int page, const char* name,
                               const char* listName, const char* const (&headers)[kColumns], QWidget* parent)
    : QWidget(parent), q_(q), commands_(commands), page_(page) {
    setObjectName(name);
    box_ = new QVBoxLayout(this);
    list_ = new QTreeWidget(this);
    list_->setObjectName(listName);
    list_->setRootIsDecorated(false);
    list_->setColumnCount(kColumns);
    QStringList h;
    for (const char* header : headers) h << ToQt(header);
    list_->setHeaderLabels(h);
    list_->header()->setDefaultSectionSize(kColumnWidth);
    list_->setColumnWidth(0, kKindColumnWidth);
    box_->addWidget(list_, 1);
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] { SelectionChanged(); });
    // A click on the row that is already current sends no currentItemChanged, so this second
    // signal loads that row into the area again.
    connect(list_, &QTreeWidget::itemClicked, this, [this] { SelectionChanged(); });
}

void TQuickListPage::SetUpdateButton(QPushButton* update) { update_ = update; }

void TQuickListPage::ListToControls() {
    // Clearing the list and setting the current item both send currentItemChanged; without the
    // flag the rebuild would call ShowRow on the model midway.
    loading_ = true;
    list_->clear();
    for (const TQuickRow& r : q_.lists[page_]) {
        QStringList cells;
        // Column 0 shows the caption of the row, so the cells from col start at 1.
        cells << ToQt(r.caption);
        for (int k = 1; k < kColumns; ++k) cells << ToQt(r.col[k]);
        list_->addTopLevelItem(new QTreeWidgetItem(cells));
    }
    const int at = q_.listIndex[page_];
    // An index outside the list, such as -1, selects nothing.
    if (at >= 0 && at < list_->topLevelItemCount()) list_->setCurrentItem(list_->topLevelItem(at));
    loading_ = false;
}

void TQuickListPage::AreaToControls() {
    loading_ = true;
    FillArea();
    update_->setEnabled(q_.canUpdate[page_]);
    loading_ = false;
}

int TQuickListPage::CurrentRow() const {
    return list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) : -1;
}

void TQuickListPage::EnableUpdate(bool on) { update_->setEnabled(on); }

void TQuickListPage::SelectionChanged() {
    if (loading_) return;
    // Without a current item the index is -1. When the model refuses the row, the area stays as it
    // is.
    if (!q_.ShowRow(page_, list_->indexOfTopLevelItem(list_->currentItem()))) return;
    AreaToControls();
}

QToolButton* TQuickListPage::FileButton(QWidget* parent, QLayout* into, const char* name, int number) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QString::number(number));
    b->setCheckable(true);
    into->addWidget(b);
    return b;
}
