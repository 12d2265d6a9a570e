/*
 * Builds three dialogs of site management and ties the rows of each to a list object held in the
 * form. The lists read and write the data; the forms redraw the whole view from the list after a
 * change, so a row's position on screen is also its index in the list. Editing, deleting, taking
 * over ticks and choosing a model all depend on that shared numbering. A common base reads the
 * window's geometry from the registry when a form is built and writes it back when the form ends.
 */
#include "sitebuilder/frame/FeSiteKinds.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/registry/Registry.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"

namespace {

TFormExtent* gExtent = nullptr;
TFormUserList* gUserList = nullptr;
TFormModel* gModel = nullptr;

// The parent owns the button, so callers never delete it. The object name lets a lookup such as
// findChild reach it, and the returned pointer is there for the caller's connect.
QPushButton* Button(QWidget* parent, QBoxLayout* box, const char* caption, const char* name) {
    auto* b = new QPushButton(ToQt(caption), parent);
    b->setObjectName(name);
    box->addWidget(b);
    return b;
}

}  // namespace

TFormExtent* EnsureFormExtent() { return EnsureForm(gExtent, false); }
TFormUserList* EnsureFormUserList() { return EnsureForm(gUserList, false); }
TFormModel* EnsureFormModel() { return EnsureForm(gModel, false); }

// The value names are the stem plus a suffix, so "fmModel" reads "fmModel.Left" and its siblings.
// A value not yet stored falls back to the default given here: 420 by 320 at 120,120.
TGeometryDialog::TGeometryDialog(QWidget* owner, const char* stem) : QDialog(owner), stem_(stem) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    setGeometry(r.ReadInteger("Window", stem_ + ".Left", 120), r.ReadInteger("Window", stem_ + ".Top", 120),
                r.ReadInteger("Window", stem_ + ".Width", 420), r.ReadInteger("Window", stem_ + ".Height", 320));
}

// QDialog sends accept, reject, Esc and the close box through done, so the geometry is written for
// a cancelled window too. The base call must stay: it hides the dialog, sets the result and ends
// exec().
void TGeometryDialog::done(int result) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteInteger("Window", stem_ + ".Left", x());
    r.WriteInteger("Window", stem_ + ".Top", y());
    r.WriteInteger("Window", stem_ + ".Width", width());
    r.WriteInteger("Window", stem_ + ".Height", height());
    QDialog::done(result);
}

// ---- Material kinds ---------------------------------------------------------------------

TFormExtent::TFormExtent(QWidget* owner) : TGeometryDialog(owner, "fmSitePath") {
    setObjectName("FormExtent");
    setWindowTitle(ToQt("素材の種類の設定"));
    auto* box = new QVBoxLayout(this);
    view_ = new QTreeWidget(this);
    view_->setObjectName("LvExtent");
    view_->setHeaderLabels({ToQt("種類"), ToQt("拡張子")});
    view_->setRootIsDecorated(false);
    box->addWidget(view_, 1);
    auto* fields = new QHBoxLayout;
    editShurui_ = new QLineEdit(this);
    editShurui_->setObjectName("EditShurui");
    editExtent_ = new QLineEdit(this);
    editExtent_->setObjectName("EditExtent");
    fields->addWidget(new QLabel(ToQt("種類"), this));
    fields->addWidget(editShurui_);
    fields->addWidget(new QLabel(ToQt("拡張子"), this));
    fields->addWidget(editExtent_, 1);
    box->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    connect(Button(this, buttons, "追加(&I)", "BtAdd"), &QPushButton::clicked, this, [this] { AddClick(); });
    connect(Button(this, buttons, "編集(&U)", "BtEdit"), &QPushButton::clicked, this, [this] { EditClick(); });
    connect(Button(this, buttons, "削除(&D)", "BtDelete"), &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(Button(this, buttons, "消去", "BtClear"), &QPushButton::clicked, this, [this] {
        editShurui_->clear();
        editExtent_->clear();
    });
    buttons->addStretch(1);
    connect(Button(this, buttons, "閉じる(&C)", "BtClose"), &QPushButton::clicked, this, [this] { CloseClick(); });
    // Ends the window without SaveExtent and SetTargetSozai, so neither the file nor the material
    // tables change.
    connect(Button(this, buttons, "ｷｬﾝｾﾙ(&E)", "BtCancel"), &QPushButton::clicked, this, [this] { done(2); });
    box->addLayout(buttons);
    // Keeps selected_ in step with the tree. Without a current item it becomes -1 and the two
    // fields keep their text; otherwise the index is used directly on list_.rows, which holds only
    // while Show adds the items in list order.
    connect(view_, &QTreeWidget::currentItemChanged, this, [this] {
        selected_ = view_->currentItem() ? view_->indexOfTopLevelItem(view_->currentItem()) : -1;
        if (selected_ < 0) return;
        editShurui_->setText(ToQt(list_.rows[static_cast<std::size_t>(selected_)].label));
        editExtent_->setText(ToQt(list_.rows[static_cast<std::size_t>(selected_)].extents));
    });
}

// Rebuilds all rows. Clearing the view drops the current item, so the handler above sets selected_
// to -1 and the user has to pick a row again before the next edit or delete.
void TFormExtent::Show() {
    view_->clear();
    for (const TExtentRow& r : list_.rows) view_->addTopLevelItem(new QTreeWidgetItem({ToQt(r.label), ToQt(r.extents)}));
}

// The view is redrawn even when loading fails, so it shows whatever the list then holds. The
// caller gets the reason in message.
bool TFormExtent::LoadExtent(std::string& message) {
    WriteLog(" LoadExtent " + File());
    const bool ok = list_.Load(File(), message);
    Show();
    return ok;
}

// Works from the rows in memory, not from the file, so it does not depend on a successful save.
void TFormExtent::SetTargetSozai() { SozaiKinds().SetTargetSozai(list_.rows, WriteLog); }

bool TFormExtent::SaveExtent(std::string& message) {
    WriteLog(" SavePath:" + File());
    const bool ok = list_.Save(File(), message);
    if (!ok) WriteLog(message);
    return ok;
}

// Changes only the list in memory; the file is written by CloseClick. A refused entry leaves the
// view as it is and its reason goes to the log.
void TFormExtent::AddClick() {
    std::string message;
    if (list_.Add(FromQt(editShurui_->text()), FromQt(editExtent_->text()), message)) Show();
    else WriteLog(message);
}

void TFormExtent::EditClick() {
    std::string message;
    if (list_.Edit(selected_, FromQt(editShurui_->text()), FromQt(editExtent_->text()), message)) Show();
    else WriteLog(message);
}

void TFormExtent::DeleteClick() {
    if (list_.Delete(selected_)) {
        // The old index must not outlive the deletion, since it would now point at the following
        // row or past the end.
        selected_ = -1;
        Show();
    }
}

// A failed save is logged inside SaveExtent and does not stop the closing: the tables are still
// rebuilt from the edited rows and the result is 1.
void TFormExtent::CloseClick() {
    std::string message;
    SaveExtent(message);
    SetTargetSozai();
    done(1);
}

// ---- User list --------------------------------------------------------------------------

TFormUserList::TFormUserList(QWidget* owner) : TGeometryDialog(owner, "fmUserList") {
    setObjectName("FormUserList");
    setWindowTitle(ToQt("ユーザー"));
    // Set first, so that later calls on the list can already write to the log.
    list_.log = WriteLog;
    auto* box = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    QMenu* menu = bar->addMenu(ToQt("ファイル(&F)"));
    QAction* remake = menu->addAction(ToQt("再作成(&G)"));
    remake->setObjectName("MenuRemake");
    // Take is not called before this, so ticks changed on screen since the last Show are replaced
    // by what the rebuilt list holds.
    connect(remake, &QAction::triggered, this, [this] { MakeUserList(); });
    QAction* read = menu->addAction(ToQt("読込(&R)"));
    read->setObjectName("MenuRead");
    connect(read, &QAction::triggered, this, [this] {
        std::string message;
        LoadCheckList(message);
    });
    box->setMenuBar(bar);
    view_ = new QListWidget(this);
    view_->setObjectName("CheckList");
    box->addWidget(view_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The window ends with 1 even when saving fails; the log is then the only place that shows the
    // reason.
    connect(Button(this, buttons, "完了(&C)", "BtOK"), &QPushButton::clicked, this, [this] {
        std::string message;
        if (!SaveCheckList(message)) WriteLog(message);
        done(1);
    });
    connect(Button(this, buttons, "ｷｬﾝｾﾙ", "BtCancel"), &QPushButton::clicked, this, [this] { done(2); });
    box->addLayout(buttons);
}

void TFormUserList::Show() {
    view_->clear();
    for (const TUserList::Item& i : list_.items) {
        // Passing view_ as parent also appends the item, so no addItem call is needed. The check
        // state is set explicitly because an item without one shows no box.
        auto* item = new QListWidgetItem(ToQt(i.name), view_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(i.on ? Qt::Checked : Qt::Unchecked);
    }
}

// Copies the ticks back by position. The loop stops at the shorter of the two: with 3 rows shown
// and 2 items in the list, only rows 0 and 1 are read.
void TFormUserList::Take() {
    for (int k = 0; k < view_->count() && k < static_cast<int>(list_.items.size()); ++k)
        list_.items[static_cast<std::size_t>(k)].on = view_->item(k)->checkState() == Qt::Checked;
}

// SysRoot must be set before this call, because both the list file and the folder scanned as a
// fallback are built from it. The load message is dropped, since a failed load is answered by
// making the list anew.
void TFormUserList::Initial() {
    WriteLog(" Initial(FormUser)");
    std::string message;
    if (!LoadCheckList(message)) MakeUserList();
}

bool TFormUserList::LoadCheckList(std::string& message) {
    const bool ok = list_.LoadCheckList(File(), message);
    Show();
    return ok;
}

bool TFormUserList::MakeUserList() {
    const bool ok = list_.MakeUserList(SysRoot + "/User");
    Show();
    return ok;
}

// Take must run before the save, because ticks live only in the widget until then.
bool TFormUserList::SaveCheckList(std::string& message) {
    Take();
    return list_.SaveCheckList(File(), message);
}

// ---- Model list -------------------------------------------------------------------------

TFormModel::TFormModel(QWidget* owner) : TGeometryDialog(owner, "fmModel") {
    setObjectName("FormModel");
    setWindowTitle(ToQt("モデル一覧"));
    auto* box = new QVBoxLayout(this);
    view_ = new QListWidget(this);
    view_->setObjectName("ListModel");
    QFont mono("Monospace");
    // The hint makes Qt choose another fixed-width font where "Monospace" is not installed.
    mono.setStyleHint(QFont::TypeWriter);
    view_->setFont(mono);
    box->addWidget(view_, 1);
    connect(view_, &QListWidget::itemDoubleClicked, this, [this] { done(1); });
    auto* buttons = new QHBoxLayout;
    connect(Button(this, buttons, "説明表示", "BtExplain"), &QPushButton::clicked, this, [this] {
        const int row = Selected();
        // Both tests are needed: row is -1 without a selection, and calling an empty std::function
        // throws. The window stays open afterwards.
        if (row >= 0 && showModel) showModel(rows_[static_cast<std::size_t>(row)].array, rows_[static_cast<std::size_t>(row)].index);
    });
    buttons->addStretch(1);
    QPushButton* ok = Button(this, buttons, "OK", "BtOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { done(1); });
    connect(Button(this, buttons, "キャンセル", "BtCancel"), &QPushButton::clicked, this, [this] { done(2); });
    box->addLayout(buttons);
}

// rows_ and the view are filled together in the same order, so Selected() can index Rows().
// Replacing one without the other would hand out the wrong array and record.
void TFormModel::ListModels(const TSiteModel& model) {
    rows_ = ModelListRows(model);
    view_->clear();
    for (const TModelRow& r : rows_) view_->addItem(ToQt(r.text));
}

int TFormModel::Selected() const { return view_->currentRow(); }
