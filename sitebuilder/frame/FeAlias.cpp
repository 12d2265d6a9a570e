/*
 * Runs the dialog that edits one site's name, id, paths and transfer settings. alias_ is the
 * working copy: handlers that need current input call ControlsToModel, change alias_, then write
 * the result back to the controls. OkClick closes the dialog only if the site list accepts alias_.
 * Closing by any button goes through done, which stores the window position for the next
 * construction.
 */
#include "sitebuilder/frame/FeAlias.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/TextUtil.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SmallForms.h"

namespace {

TFormAlias* gFormAlias = nullptr;

QLineEdit* Edit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

}  // namespace

// One dialog is shared through gFormAlias, and the site list is set again on each call. The
// handlers dereference sites_, so the list has to live as long as the dialog is in use.
TFormAlias* EnsureFormAlias(TSiteList& sites) {
    TFormAlias* a = EnsureForm(gFormAlias, true);
    a->SetSites(sites);
    return a;
}

TFormAlias::TFormAlias(QWidget* owner) : QDialog(owner) {
    setObjectName("FormAlias");
    setWindowTitle(ToQt("サイト名　(転送) 指定"));
    auto* box = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    name_ = Edit(this, "EditSiteMeishou");
    form->addRow(ToQt("サイト名称"), name_);
    auto* idRow = new QHBoxLayout;
    id_ = Edit(this, "EditShikibetsu");
    // Keeps the input method from composing text in this box. It doesn't filter characters; the
    // check of the whole alias comes in OkClick.
    id_->setAttribute(Qt::WA_InputMethodEnabled, false);
    id_->setMaxLength(20);
    idRow->addWidget(id_);
    idRow->addWidget(new QLabel(ToQt("(半角英数)"), this));
    form->addRow(ToQt("識別名"), idRow);
    box->addLayout(form);

    auto* radios = new QHBoxLayout;
    kind_ = AddRadioGroup(this, radios, "RadioShu", "種別", {"公開用", "管理用", "ワーク用"}, Qt::Vertical);
    type_ = AddRadioGroup(this, radios, "RadioType", "タイプ",
                          {"フォルダーが基準", "開始HTML (ファイル) が基準", "開始URL　（リンク）　が基準"},
                          Qt::Vertical);
    box->addLayout(radios);
    // idClicked fires on a user's click but not on setChecked, so ModelToControls can select a
    // type without running TypeClick again.
    connect(type_, &QButtonGroup::idClicked, this, [this](int id) { TypeClick(id); });

    auto* paths = new QGridLayout;
    QPushButton* btLocal = AddButton(this, nullptr, "BtLocalPath", "基準パス");
    local_ = Edit(this, "EditLocal");
    local_->setMinimumWidth(360);
    paths->addWidget(btLocal, 0, 0);
    paths->addWidget(local_, 0, 1);
    labelPath_ = new QLabel(ToQt("開始ページ"), this);
    labelPath_->setObjectName("LabelPath");
    path_ = Edit(this, "EditPath");
    btPaste_ = AddButton(this, nullptr, "BtPaste", "貼付け");
    paths->addWidget(labelPath_, 1, 0);
    paths->addWidget(path_, 1, 1);
    paths->addWidget(btPaste_, 1, 2);
    box->addLayout(paths);
    connect(btLocal, &QPushButton::clicked, this, [this] { LocalPathClick(); });
    connect(btPaste_, &QPushButton::clicked, this, [this] { PasteClick(); });
    // Runs when Enter is pressed or the box loses focus. The controls are read first so that
    // SetSitePath works with the id just typed; only the base path box is then refreshed.
    connect(id_, &QLineEdit::editingFinished, this, [this] {
        ControlsToModel();
        alias_.SetSitePath(sites_->UserDir());
        local_->setText(ToQt(alias_.basePath));
    });

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName("PageControl1");
    auto* transfer = new QWidget(tabs);
    auto* tform = new QFormLayout(transfer);
    server_ = Edit(transfer, "EditServer");
    user_ = Edit(transfer, "EditUser");
    passwd_ = Edit(transfer, "EditPasswd");
    passwd_->setEchoMode(QLineEdit::Password);
    folder_ = Edit(transfer, "EditFolder");
    tform->addRow(ToQt("転送サーバー"), server_);
    tform->addRow(ToQt("ユーザー名"), user_);
    tform->addRow(ToQt("パスワード"), passwd_);
    tform->addRow(ToQt("フォルダー"), folder_);
    tabs->addTab(transfer, ToQt("転送条件"));
    box->addWidget(tabs);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(ToQt("OK"), this);
    ok->setObjectName("BtOK");
    ok->setDefault(true);
    QPushButton* cancel = AddButton(this, nullptr, "BtCancel", "ｷｬﾝｾﾙ");
    QPushButton* clear = AddButton(this, nullptr, "BtClear", "消去");
    connect(ok, &QPushButton::clicked, this, [this] { OkClick(); });
    // Cancel ends with 2 and OK with 1, while Escape gives Qt's own 0. A caller should therefore
    // test for 1 rather than for non-zero.
    connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(clear, &QPushButton::clicked, this, [this] { ClearClick(); });
    buttons->addWidget(clear);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    box->addLayout(buttons);

    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    move(r.ReadInteger("Window", "fmAlias.Left", 120), r.ReadInteger("Window", "fmAlias.Top", 120));
    // Puts alias_ into its cleared state before the first fill, so the controls start out in step
    // with it.
    alias_.Clear();
    ModelToControls();
}

// Overwrites every control, so edits not yet taken in by ControlsToModel are lost.
void TFormAlias::ModelToControls() {
    name_->setText(ToQt(alias_.name));
    id_->setText(ToQt(alias_.id));
    local_->setText(ToQt(alias_.basePath));
    path_->setText(ToQt(alias_.startPage));
    server_->setText(ToQt(alias_.server));
    user_->setText(ToQt(alias_.user));
    passwd_->setText(ToQt(alias_.password));
    folder_->setText(ToQt(alias_.folder));
    // button() returns null for an id with no radio button; the group then keeps its present
    // choice.
    if (QAbstractButton* b = kind_->button(alias_.kind)) b->setChecked(true);
    if (QAbstractButton* b = type_->button(alias_.type)) b->setChecked(true);
    // The label, box and paste button of the start page appear and vanish together, as
    // startPageShown says.
    labelPath_->setVisible(alias_.startPageShown);
    path_->setVisible(alias_.startPageShown);
    btPaste_->setVisible(alias_.startPageShown);
}

// startPageShown has no control of its own and so keeps its value here.
void TFormAlias::ControlsToModel() {
    alias_.name = FromQt(name_->text());
    alias_.id = FromQt(id_->text());
    alias_.basePath = FromQt(local_->text());
    alias_.startPage = FromQt(path_->text());
    alias_.server = FromQt(server_->text());
    alias_.user = FromQt(user_->text());
    alias_.password = FromQt(passwd_->text());
    alias_.folder = FromQt(folder_->text());
    // checkedId() is -1 when no button is checked; max turns that into 0, the first choice.
    alias_.kind = std::max(0, kind_->checkedId());
    alias_.type = std::max(0, type_->checkedId());
}

// Typed text is taken in before ApplyType works on alias_; without that step, ModelToControls
// would put back older values.
void TFormAlias::TypeClick(int type) {
    ControlsToModel();
    alias_.type = type;
    alias_.ApplyType(sites_->UserDir());
    ModelToControls();
}

// Reading the controls first means that a field Clear leaves alone keeps what was typed, not an
// older value.
void TFormAlias::ClearClick() {
    ControlsToModel();
    alias_.Clear();
    ModelToControls();
    name_->setFocus();
}

void TFormAlias::LocalPathClick() {
    ControlsToModel();
    // Type 1 is based on an HTML file, so a file is picked, starting in the folder of the present
    // path. Types 0 and 2 pick a folder, starting at SysRoot when the base path is empty.
    // Cancelling either picker returns before basePath changes.
    if (alias_.type == 1) {
        std::string path;
        if (!Dialogs().OpenFileName("基準パス", pfs::DirName(alias_.basePath), "HTML (*.htm *.html);;* (*)", path))
            return;
        alias_.basePath = path;
    } else {
        TBrowseFolder picker;
        picker.Owner = this;
        picker.InitDir = alias_.basePath.empty() ? sites_->SysRoot : alias_.basePath;
        if (!picker.Execute()) return;
        alias_.basePath = picker.Path;
    }
    local_->setText(ToQt(alias_.basePath));
}

void TFormAlias::PasteClick() {
    // Replaces the whole box instead of inserting at the cursor. alias_ gets the text at the next
    // ControlsToModel.
    path_->setText(ToQt(PasteToEditText(FromQt(QApplication::clipboard()->text()))));
}

void TFormAlias::ExecPageKijun(const std::string& name) {
    WriteLog(".ExecPageKijun");
    int type = 0;
    std::string basePath, startPage, id;
    sites_->GetSiteName(name, type, basePath, startPage, id);
}

// On a refused alias the message is shown and the dialog stays open with its input intact, so the
// user can correct it and press OK again.
void TFormAlias::OkClick() {
    ControlsToModel();
    std::string message;
    if (!sites_->CheckAlias(alias_, EditRow, message)) {
        Dialogs().MessageBox(message, FromQt(windowTitle()), mbOK | mbIconWarning);
        return;
    }
    ExecPageKijun(alias_.name);
    done(1);
}

// Overridden so that the position is saved however the dialog ends, Cancel and Escape included.
// x() and y() include the window frame, as move() in the constructor expects, so the dialog
// doesn't drift between uses.
void TFormAlias::done(int result) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteInteger("Window", "fmAlias.Left", x());
    r.WriteInteger("Window", "fmAlias.Top", y());
    r.WriteInteger("Window", "fmAlias.Width", width());
    r.WriteInteger("Window", "fmAlias.Height", height());
    QDialog::done(result);
}
