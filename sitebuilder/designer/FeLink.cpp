/*
 * Lets the user edit an item's column 12 as a link, in one modal dialog that is reused between
 * calls. RunLink fetches the dialog, Setup parses the column text into the pages, and exec hands
 * control to the user. On OK, done composes the pages back into a link text and keeps it with the
 * whole-entry choice, and RunLink copies these out after exec returns. Since the dialog outlives a
 * call, Setup has to run before exec to replace the link left from the previous use.
 */
#include "sitebuilder/designer/FeLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/fs/Fs.h"
#include "shared/gui/WinPlace.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/designer/FrameForms.h"
#include "sitebuilder/frame/SetupModel.h"

// The order of the addTab calls matters: a tab's index is the page number in TLinkParts, and Setup
// and Parts pass it through without a mapping. A new tab put between the others would shift the
// meaning of the pages after it.
TFormLink::TFormLink(QWidget* owner) : QDialog(owner) {
    setObjectName("FormLink");
    setWindowTitle(ToQt("リンク先の指定"));
    auto* box = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageLink");

    auto* url = new QWidget(pages_);
    url->setObjectName("TabURL");
    auto* ub = new QVBoxLayout(url);
    auto* urow = new QHBoxLayout;
    urow->addWidget(new QLabel("URL", url));
    editURL_ = AddEdit(url, urow, "EditURL");
    QPushButton* browse = AddButton(url, urow, "BtSansyou", "参照(&R)");
    AddButton(url, urow, "BtPaste", "貼付(&P)");
    ub->addLayout(urow);
    auto* call = new QGroupBox(ToQt("出力エントリでの呼出リンク作成"), url);
    call->setObjectName("GroupCall");
    auto* cb = new QHBoxLayout(call);
    cb->addWidget(new QLabel(ToQt("メインエントリ名"), call));
    editMainEntry_ = AddEdit(call, cb, "EditMainEntry");
    QPushButton* set = AddButton(call, cb, "BtSettei", "設定");
    ub->addWidget(call);
    ub->addStretch(1);
    pages_->addTab(url, ToQt("URLへ"));

    auto* entry = new QWidget(pages_);
    entry->setObjectName("TabEntry");
    auto* ef = new QFormLayout(entry);
    editUser_ = AddEdit(entry, nullptr, "EditUser");
    ef->addRow(ToQt("ユーザー"), editUser_);
    auto* erow = new QHBoxLayout;
    editEntry_ = AddEdit(entry, erow, "EditEntry");
    QPushButton* list = AddButton(entry, erow, "BtEntryList", "参照(&R)");
    // The entry list comes with site management; its choice fills this
    // dialog's user and entry.
    list->setEnabled(FrameServices().Available());
    // The user box gives the chooser its starting user. A chooser that returns false leaves both
    // boxes as they were, because the answers go into local strings first.
    connect(list, &QPushButton::clicked, this, [this] {
        std::string user = FromQt(editUser_->text()), entry;
        if (!FrameServices().ChooseEntry(5, user, entry)) return;
        editUser_->setText(ToQt(user));
        editEntry_->setText(ToQt(entry));
    });
    ef->addRow(ToQt("エントリ"), erow);
    pages_->addTab(entry, ToQt("エントリへ"));

    auto* mail = new QWidget(pages_);
    mail->setObjectName("TabMail");
    auto* mf = new QFormLayout(mail);
    editMail_ = AddEdit(mail, nullptr, "EditMail");
    editSubject_ = AddEdit(mail, nullptr, "EditSubject");
    mf->addRow(ToQt("アドレス"), editMail_);
    mf->addRow(ToQt("件名"), editSubject_);
    pages_->addTab(mail, ToQt("メールへ"));
    pages_->addTab(new QWidget(pages_), ToQt("ファイルへ"));
    // Index 3 stays occupied but cannot be picked, so the numbers of the tabs before it are
    // unaffected.
    pages_->setTabVisible(3, false);
    box->addWidget(pages_);

    auto* target = new QGroupBox(ToQt("ターゲット指定"), this);
    target->setObjectName("GroupTarget");
    auto* tb = new QHBoxLayout(target);
    comboTarget_ = new QComboBox(target);
    comboTarget_->setObjectName("ComboTarget");
    // The position in the box is the target number that Setup sets and that Parts and
    // GetLinkTarget receive, so the captions must keep their order.
    for (const char* c : kLinkTargetCaption) comboTarget_->addItem(ToQt(c));
    tb->addWidget(comboTarget_, 1);
    checkWhole_ = AddCheck(target, tb, "CheckWhole", "エントリ全体に有効とする");
    box->addWidget(target);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* ok = AddButton(this, buttons, "BtOK", "OK");
    QPushButton* cancel = AddButton(this, buttons, "BtCancel", "キャンセル");
    box->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(set, &QPushButton::clicked, this, &TFormLink::SetCallLink);
    connect(browse, &QPushButton::clicked, this, &TFormLink::BrowseHtml);
    // Comes after the last control is laid out, because sizeHint is computed from the layout. The
    // width is at least 460; the 0 leaves the height to the hint.
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));
    ReadWinPlace(this, "fmLink", false, QRect(220, 160, 0, 0));
}

void TFormLink::Setup(const std::string& column12, const std::string& user, int item) {
    user_ = user;
    item_ = item;
    const TLinkParts p = ParseLinkText(column12, user);
    editURL_->setText(ToQt(p.url));
    // The link's own user counts only for an entry link. For the other kinds the caller's user is
    // filled in, so the entry page starts from a usable user.
    editUser_->setText(ToQt(p.page == lpEntry ? p.user : user));
    editEntry_->setText(ToQt(p.entry));
    editMail_->setText(ToQt(p.address));
    editSubject_->setText(ToQt(p.subject));
    pages_->setCurrentIndex(p.page);
    comboTarget_->setCurrentIndex(p.target);
    checkWhole_->setChecked(false);
}

TLinkParts TFormLink::Parts() const {
    TLinkParts p;
    p.page = pages_->currentIndex();
    p.url = FromQt(editURL_->text());
    p.user = FromQt(editUser_->text());
    p.entry = FromQt(editEntry_->text());
    p.address = FromQt(editMail_->text());
    p.subject = FromQt(editSubject_->text());
    p.target = comboTarget_->currentIndex();
    return p;
}

void TFormLink::SetCallLink() {
    const std::string main = FromQt(editMainEntry_->text());
    if (main.empty()) return;
    // Without a settings object the program entry falls back to the constant kPgmEntry.
    const std::string pgm = FrameServices().Settings() ? FrameServices().Settings()->EditPGMEntry : std::string(kPgmEntry);
    editURL_->setText(ToQt(CallLink(pgm, user_, main, item_)));
}

void TFormLink::BrowseHtml() {
    const std::string dir = FrameServices().UserRoot() + "/" + user_ + "/HTML";
    std::string path;
    if (!Dialogs().OpenFileName("ファイルを開く", dir, "HTML (*.htm *.html)",
                                path))
        return;
    // Only the last part of the chosen path is used, so ".../HTML/top.htm" gives "top.htm", and
    // the address is built from that name and user_.
    const std::string name = pfs::BaseName(path);
    if (!pfs::IsBareName(name)) return;
    editURL_->setText(ToQt(HtmlPageAddress(user_, name)));
}

// Accept and reject both end here, so the results are collected and the window place is written at
// one point.
void TFormLink::done(int r) {
    // Cleared first, so that a cancelled run does not keep the tick of an earlier one.
    wholeEntry_ = false;
    if (r == QDialog::Accepted) {
        // Must come before the target box is set to -1 below, since Parts reads the box's current
        // index.
        linkText_ = ComposeLinkText(Parts());
        wholeEntry_ = checkWhole_->isChecked();
        GetLinkTarget(comboTarget_->currentIndex(), wholeTarget_);
    }
    // The choice is cleared; the four targets stay in the box.
    comboTarget_->setCurrentIndex(-1);
    WriteWinPlace(this, "fmLink", false);
    QDialog::done(r);
}

TFormLink* EnsureFormLink() { return EnsureFrameForm<TFormLink>(); }

bool RunLink(const std::string& column12, const std::string& user, int item, std::string& result, bool* whole,
             std::string* wholeTarget) {
    TFormLink* d = EnsureFormLink();
    d->Setup(column12, user, item);
    // On Cancel the outputs are left untouched. After OK, *whole is written whether ticked or not,
    // while *wholeTarget changes only when ticked.
    if (d->exec() != QDialog::Accepted) return false;
    result = d->LinkText();
    if (whole) *whole = d->WholeEntry();
    if (wholeTarget && d->WholeEntry()) *wholeTarget = d->WholeTarget();
    return true;
}
