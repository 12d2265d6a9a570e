/*
 * Asks for a user name and returns it to the caller of RunChangeUser. The constructor restores the
 * window's place and the last name from the registry, and done writes both back. OkClick stands
 * between the OK button and accept, so a name that fails the check cannot end the dialog with OK.
 */
#include "sitebuilder/designer/PopUser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "shared/gui/WinPlace.h"
#include "sitebuilder/designer/FrameForms.h"

TFormUser::TFormUser(QWidget* owner) : QDialog(owner) {
    setObjectName("FormUser");
    setWindowTitle(ToQt("ユーザー変更"));
    auto* box = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(ToQt("ユーザー"), this));
    editUser_ = AddEdit(this, row, "EditUser");
    box->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* ok = AddButton(this, buttons, "BtOK", "OK");
    ok->setDefault(true);
    QPushButton* cancel = AddButton(this, buttons, "BtCancel", "ｷｬﾝｾﾙ(&E)");
    box->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TFormUser::OkClick);
    connect(editUser_, &QLineEdit::returnPressed, this, &TFormUser::OkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ReadWinPlace(this, "fmPopUser", true, QRect(260, 200, 260, 100));
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    // Read once, when the window is made. Later showings keep the text that the box already holds.
    editUser_->setText(ToQt(r.ReadString("Setting", "fmPopUser.User", "")));
}

std::string TFormUser::User() const { return FromQt(editUser_->text()); }
void TFormUser::SetUser(const std::string& user) { editUser_->setText(ToQt(user)); }

void TFormUser::OkClick() {
    std::string err;
    // Returning before accept leaves the dialog open with the refused name still in the box.
    if (!pfs::IsBareName(User(), &err)) {
        Dialogs().MessageBox("ユーザー名が正しくありません: " + User(), "ユーザー変更", mbOK | mbIconError);
        return;
    }
    accept();
}

void TFormUser::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The window is reused, so without this the focus could still be on the button pressed last
    // time.
    editUser_->setFocus();
}

// Both accept and reject pass through here, so place and box text are stored however the dialog
// ends.
void TFormUser::done(int r) {
    WriteWinPlace(this, "fmPopUser", true);
    reg::TRegIniFile reg(reg::RegKey::Kelvodra);
    reg.WriteString("Setting", "fmPopUser.User", User());
    QDialog::done(r);
}

TFormUser* EnsureFormUser() { return EnsureFrameForm<TFormUser>(); }

bool RunChangeUser(std::string& user) {
    TFormUser* d = EnsureFormUser();
    // On Cancel the caller's user is left unchanged. Its incoming value is not put into the box;
    // SetUser does that when wanted.
    if (d->exec() != QDialog::Accepted) return false;
    user = d->User();
    return true;
}
