/*
 * Shows the site list as an eleven-column table and lets the user add, edit, delete and choose
 * sites. The data lives in model_; the table is only a copy that Refresh rebuilds after each load
 * or change, with row numbers equal to the model's. Selecting a row hands it to the model, and the
 * alias dialog then edits it through the model's held entry. The flag ready_ holds back that
 * handover while the table is being rebuilt. The window ends with 1 to run an exploration, 6 for a
 * normal end and 2 for cancel.
 */
#include "sitebuilder/frame/FeSiteName.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/registry/Registry.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/frame/FeAlias.h"

namespace {

TFormSiteName* gFormSiteName = nullptr;

// The order is shared with the cells added in Refresh and the default widths in the constructor; a
// new column has to be placed in all three, and the count 11 changed with it.
const char* const kColumns[11] = {"サイト名称", "識別名", "種別", "タイプ", "基準パス", "リンク(URL)",
                                  "転送サーバー", "ユーザー名", "パスワード", "フォルダー", "区分"};
// Counted from 0. It has to follow the password heading when columns are moved, or the wrong
// column is hidden.
constexpr int kPasswordColumn = 8;

}  // namespace

TFormSiteName* EnsureFormSiteName() { return EnsureForm(gFormSiteName, false); }

TFormSiteName::TFormSiteName(QWidget* owner) : QDialog(owner) {
    setObjectName("FormSiteName");
    setWindowTitle(ToQt("サイト名一覧"));
    model_.log = WriteLog;
    auto* box = new QVBoxLayout(this);

    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(ToQt("ファイル(&F)"));
    QAction* reload = file->addAction(ToQt("システムサイトの読込(&R)"));
    reload->setObjectName("MenuReadSystem");
    connect(reload, &QAction::triggered, this, [this] { LoadSiteInfo(1, model_.User); });
    QAction* change = file->addAction(ToQt("変更(&U)"));
    change->setObjectName("MenuEdit");
    connect(change, &QAction::triggered, this, [this] { EditClick(); });
    file->addSeparator();
    QAction* end = file->addAction(ToQt("終了(&C)"));
    end->setObjectName("MenuClose");
    connect(end, &QAction::triggered, this, [this] { SaveAndEnd(6); });
    QAction* cancel = file->addAction(ToQt("キャンセル(&Q)"));
    cancel->setObjectName("MenuCancel");
    // Goes straight to done, so SavePath is not called; the same holds for the cancel button.
    connect(cancel, &QAction::triggered, this, [this] { done(2); });
    box->setMenuBar(bar);

    list_ = new QTreeWidget(this);
    list_->setObjectName("LvSite");
    list_->setRootIsDecorated(false);
    list_->setColumnCount(11);
    QStringList headers;
    for (const char* c : kColumns) headers << ToQt(c);
    list_->setHeaderLabels(headers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
    // Activating a row ends with the same 6 as the normal end, but without writing the list
    // through SavePath.
    connect(list_, &QTreeWidget::itemActivated, this, [this] { done(6); });
    box->addWidget(list_, 1);

    auto* row = new QHBoxLayout;
    btExec_ = AddButton(this, nullptr, "BtExec", "探索実行");
    QPushButton* btNew = AddButton(this, nullptr, "BtNew", "新規サイト(&I)");
    btEdit_ = AddButton(this, nullptr, "BtEdit", "編集(&U)");
    btDelete_ = AddButton(this, nullptr, "BtDelete", "削除(&D)");
    QPushButton* btSystem = AddButton(this, nullptr, "BtSaveSystem", "システムサイト保存(&S)");
    QPushButton* btClose = AddButton(this, nullptr, "BtClose", "終了(&C)");
    QPushButton* btCancel = AddButton(this, nullptr, "BtCancel", "ｷｬﾝｾﾙ(&Q)");
    connect(btExec_, &QPushButton::clicked, this, [this] { SaveAndEnd(1); });
    connect(btNew, &QPushButton::clicked, this, [this] { NewClick(); });
    connect(btEdit_, &QPushButton::clicked, this, [this] { EditClick(); });
    connect(btDelete_, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(btSystem, &QPushButton::clicked, this, [this] { SaveSystemClick(); });
    connect(btClose, &QPushButton::clicked, this, [this] { SaveAndEnd(6); });
    connect(btCancel, &QPushButton::clicked, this, [this] { done(2); });
    // This order is the order on screen; the stretch after it pushes the two closing buttons to
    // the right edge.
    for (QPushButton* b : {btExec_, btNew, btEdit_, btDelete_, btSystem}) row->addWidget(b);
    row->addStretch(1);
    row->addWidget(btClose);
    row->addWidget(btCancel);
    box->addLayout(row);
    status_ = new QLabel(this);
    status_->setObjectName("StatusBar1");
    status_->setFrameShape(QFrame::StyledPanel);
    box->addWidget(status_);

    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    setGeometry(r.ReadInteger("Window", "fmSitePath.Left", 60), r.ReadInteger("Window", "fmSitePath.Top", 60),
                r.ReadInteger("Window", "fmSitePath.Width", 760), r.ReadInteger("Window", "fmSitePath.Height", 360));
    // Used only for columns with no stored width yet. The values are kept under
    // "fmSitePath.LvSite0" to "fmSitePath.LvSite10", so they follow the column's position, not its
    // heading.
    const int widths[11] = {140, 60, 60, 60, 200, 160, 100, 80, 0, 100, 50};
    for (int i = 0; i < 11; ++i)
        list_->setColumnWidth(i, r.ReadInteger("Setting", "fmSitePath.LvSite" + std::to_string(i), widths[i]));
    // The password stays out of the list: its column is never shown.
    list_->setColumnHidden(kPasswordColumn, true);
    // Nothing is selected yet, so this only disables the three buttons that need a row.
    SelectionChanged();
    ready_ = true;
}

// The table is rebuilt even when loading fails, so it keeps matching the model's rows.
bool TFormSiteName::LoadSiteInfo(int mode, const std::string& user) {
    const bool ok = model_.LoadSiteInfo(mode, user);
    Refresh();
    return ok;
}

// Clearing the table can fire selection signals, and ready_ is off so that they do not reach
// model_.Select. The former value is restored instead of true, because TakeDialog calls this with
// the flag already off and needs it to stay off.
void TFormSiteName::Refresh() {
    const bool ready = ready_;
    ready_ = false;
    list_->clear();
    for (const TSiteDef& d : model_.Rows()) {
        QStringList cols;
        // These eight fields fill columns 0 to 7. The empty cell after them holds the place of
        // column 8, so that the folder lands in 9 and the category in 10.
        for (const std::string* f : {&d.name, &d.id, &d.kind, &d.type, &d.basePath, &d.startPage, &d.server,
                                     &d.user})
            cols << ToQt(*f);
        cols << QString() << ToQt(d.folder) << ToQt(d.category);
        list_->addTopLevelItem(new QTreeWidgetItem(cols));
    }
    ready_ = ready;
    // The rebuilt table has no selection, so this call disables the row buttons again.
    SelectionChanged();
}

// The buttons are updated in any case; only the handover to the model and the status text wait for
// ready_.
void TFormSiteName::SelectionChanged() {
    const QList<QTreeWidgetItem*> sel = list_->selectedItems();
    const bool any = !sel.isEmpty();
    btExec_->setEnabled(any);
    btEdit_->setEnabled(any);
    btDelete_->setEnabled(any);
    if (!ready_ || !any) return;
    const int row = list_->indexOfTopLevelItem(sel.first());
    model_.Select(row);
    SetStatus(model_.Held.name);
}

void TFormSiteName::SelectRow(int row) {
    // topLevelItem gives null for a row out of range, such as -1 after a new site was refused;
    // then only the focus moves.
    if (QTreeWidgetItem* it = list_->topLevelItem(row)) {
        list_->setCurrentItem(it);
        it->setSelected(true);
    }
    list_->setFocus();
}

// The row is selected in the model before HanneiData gets the dialog's alias, and ModelToControls
// runs after that, so the controls show this row. Any result other than 1 leaves the list
// untouched.
void TFormSiteName::EditClick() {
    const QList<QTreeWidgetItem*> sel = list_->selectedItems();
    if (sel.isEmpty()) return;
    const int row = list_->indexOfTopLevelItem(sel.first());
    model_.Select(row);
    TFormAlias* a = EnsureFormAlias(model_);
    a->EditRow = row;
    model_.HanneiData(a->Alias());
    a->ModelToControls();
    if (a->exec() == 1) TakeDialog(row);
}

void TFormSiteName::NewClick() {
    TFormAlias* a = EnsureFormAlias(model_);
    // -1 stands for "no row yet", here and in the call of TakeDialog, which then appends instead
    // of overwriting.
    a->EditRow = -1;
    model_.HanneiData(a->Alias());
    a->ModelToControls();
    if (a->exec() == 1) TakeDialog(-1);
}

// Fetches the alias dialog again through EnsureFormAlias and relies on getting the one just
// closed, with its entries intact. If ShutokuData refuses them, no row changes and its message
// reaches the status line.
void TFormSiteName::TakeDialog(int row) {
    // Stays off until the row is reselected; otherwise SelectionChanged would call model_.Select
    // in the middle of the update.
    ready_ = false;
    std::string message;
    if (model_.ShutokuData(EnsureFormAlias(model_)->Alias(), message)) {
        if (row >= 0) {
            model_.SetRowFromHeld(row);
        } else {
            model_.ShinkiSiteTouroku(false, message);
            // The new site is taken to be the last row: with 5 rows after the registration, row
            // becomes 4.
            row = static_cast<int>(model_.Rows().size()) - 1;
        }
        message = model_.Held.server + model_.Held.folder;
    }
    Refresh();
    SelectRow(row);
    ready_ = true;
    SetStatus(message);
}

void TFormSiteName::DeleteClick() {
    const QList<QTreeWidgetItem*> sel = list_->selectedItems();
    if (sel.isEmpty()) return;
    // The index must be read before Refresh, which destroys the selected item.
    model_.DeleteRow(list_->indexOfTopLevelItem(sel.first()));
    Refresh();
}

void TFormSiteName::SaveSystemClick() {
    std::string message;
    model_.SaveSystemSite(message);
    SetStatus(message);
}

// A failed save does not keep the window open. Its message is put in the status line, where
// StatusText can still read it after the window has ended.
void TFormSiteName::SaveAndEnd(int result) {
    std::string message;
    if (!model_.SavePath(message)) SetStatus(message);
    done(result);
}

std::string TFormSiteName::StatusText() const { return FromQt(status_->text()); }
void TFormSiteName::SetStatus(const std::string& text) { status_->setText(ToQt(text)); }

// Reached by each way of ending, cancel included, so position and column widths are kept even when
// the site list is not saved.
void TFormSiteName::done(int result) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    const QRect g = geometry();
    r.WriteInteger("Window", "fmSitePath.Left", g.x());
    r.WriteInteger("Window", "fmSitePath.Top", g.y());
    r.WriteInteger("Window", "fmSitePath.Width", g.width());
    r.WriteInteger("Window", "fmSitePath.Height", g.height());
    for (int i = 0; i < 11; ++i)
        r.WriteInteger("Setting", "fmSitePath.LvSite" + std::to_string(i),
                       i == kPasswordColumn ? 0 : list_->columnWidth(i));
    QDialog::done(result);
}
