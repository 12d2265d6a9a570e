/*
 * Edits the program-wide path table through a two-column list and a pair of text boxes. Table rows
 * and list items are tied by position alone, so the handlers change both sides in step and row_
 * can index either. A change of the current item runs RowClick, which sets row_ and fills the
 * boxes; EditClick and DeleteClick then act on row_ and do nothing while it is -1. The geometry
 * read in the constructor is written back in done(), through which both menu commands end.
 */
#include "sitebuilder/checker/form/FormPath.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/registry/Registry.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"

namespace {

TFormPath* gFormPath = nullptr;

}  // namespace

// The destroyed hook is connected once, by the call that makes the window. It clears the pointer,
// so a later call builds a new window instead of returning a dead one.
TFormPath* EnsureFormPath() {
    const bool made = !gFormPath;
    TFormPath* f = EnsureForm(gFormPath, true);
    if (made) QObject::connect(f, &QObject::destroyed, [] { gFormPath = nullptr; });
    return f;
}

TFormPath::TFormPath(QWidget* owner) : QDialog(owner) {
    setObjectName("FormPath");
    setWindowTitle(ToQt("パス設定"));
    auto* box = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QAction* close = menu->addAction(ToQt("閉じる(&C)"));
    close->setObjectName("Close1");
    QAction* cancel = menu->addAction(ToQt("ｷｬﾝｾﾙ(&E)"));
    cancel->setObjectName("Cancel1");
    box->setMenuBar(menu);
    connect(close, &QAction::triggered, this, [this] { CloseClick(); });
    connect(cancel, &QAction::triggered, this, [this] { CancelClick(); });

    list_ = new QTreeWidget(this);
    list_->setObjectName("LvPath");
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({ToQt("パス(URL)"), ToQt("ローカルパス")});
    list_->header()->resizeSection(0, 160);
    box->addWidget(list_, 1);
    // Qt passes a null item when nothing is current any more; that becomes -1 and clears row_.
    connect(list_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { RowClick(item ? list_->indexOfTopLevelItem(item) : -1); });

    auto* edits = new QHBoxLayout;
    edits->addWidget(new QLabel(ToQt("パス(URL)"), this));
    url_ = AddEdit(this, edits, "EditURL");
    edits->addWidget(new QLabel(ToQt("ﾛｰｶﾙﾊﾟｽ"), this));
    local_ = AddEdit(this, edits, "EditLocalPath");
    edits->setStretch(3, 2);
    box->addLayout(edits);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    connect(AddButton(this, buttons, "BtAdd", "追加(&I)"), &QPushButton::clicked, this, [this] { AddClick(); });
    connect(AddButton(this, buttons, "BtEdit", "編集(&U)"), &QPushButton::clicked, this, [this] { EditClick(); });
    connect(AddButton(this, buttons, "BtDelete", "削除(&D)"), &QPushButton::clicked, this,
            [this] { DeleteClick(); });
    box->addLayout(buttons);

    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    setGeometry(r.ReadInteger("Window", "fmSitePath.Left", 120), r.ReadInteger("Window", "fmSitePath.Top", 120),
                r.ReadInteger("Window", "fmSitePath.Width", 480), r.ReadInteger("Window", "fmSitePath.Height", 320));
    url_->clear();
    local_->clear();
    ShowRows();
}

void TFormPath::ShowRows() {
    list_->clear();
    for (const auto& row : Table().Rows)
        new QTreeWidgetItem(list_, {ToQt(row.first), ToQt(row.second)});
    row_ = -1;
}

// A position outside the table becomes -1: with three rows, 2 is accepted and 3 is not. The boxes
// then keep their text, so a typed pair survives the loss of the selection.
void TFormPath::RowClick(int row) {
    row_ = row >= 0 && row < static_cast<int>(Table().Rows.size()) ? row : -1;
    if (row_ < 0) return;
    url_->setText(ToQt(Table().Rows[row_].first));
    local_->setText(ToQt(Table().Rows[row_].second));
}

void TFormPath::AddClick() {
    // The pair goes to the end on both sides, so row_ still names the same row.
    Table().Rows.emplace_back(FromQt(url_->text()), FromQt(local_->text()));
    new QTreeWidgetItem(list_, {url_->text(), local_->text()});
}

void TFormPath::EditClick() {
    if (row_ < 0 || row_ >= static_cast<int>(Table().Rows.size())) return;
    Table().Rows[row_] = {FromQt(url_->text()), FromQt(local_->text())};
    QTreeWidgetItem* item = list_->topLevelItem(row_);
    item->setText(0, url_->text());
    item->setText(1, local_->text());
}

void TFormPath::DeleteClick() {
    if (row_ < 0 || row_ >= static_cast<int>(Table().Rows.size())) return;
    Table().Rows.erase(Table().Rows.begin() + row_);
    // Taking out the current item makes Qt move to another one, which runs RowClick and can change
    // row_. The position is therefore copied first and row_ reset afterwards; without the reset a
    // second press would delete a neighbour.
    const int row = row_;
    delete list_->takeTopLevelItem(row);
    row_ = -1;
    list_->setCurrentItem(nullptr);
}

void TFormPath::CloseClick() {
    std::string message;
    Table().Save(message);  // a file that cannot be written is not reported
    done(Accepted);
}

void TFormPath::CancelClick() { done(Rejected); }

// Escape and the title bar arrive here too, since QDialog::reject() calls the virtual done().
void TFormPath::done(int result) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteInteger("Window", "fmSitePath.Left", x());
    r.WriteInteger("Window", "fmSitePath.Top", y());
    r.WriteInteger("Window", "fmSitePath.Width", width());
    r.WriteInteger("Window", "fmSitePath.Height", height());
    QDialog::done(result);
}
