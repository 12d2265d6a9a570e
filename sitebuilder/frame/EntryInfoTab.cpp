/*
 * Lays out two edit boxes and three buttons in one row and passes each click to a callback from
 * TLinks. The boxes hold the only copy of the user and entry names, so the getters read what is
 * typed there at that moment.
 */
#include "sitebuilder/frame/EntryInfoTab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "shared/gui/QtText.h"

TEntryInfoTab::TEntryInfoTab(TLinks links, QWidget* parent) : QWidget(parent), links_(std::move(links)) {
    setObjectName("TabInfo");
    auto* ibox = new QHBoxLayout(this);
    ibox->setContentsMargins(2, 2, 2, 2);
    editUser_ = new QLineEdit(this);
    editUser_->setObjectName("EditUser");
    editEntry_ = new QLineEdit(this);
    editEntry_->setObjectName("EditInfoEntry");
    btDocSave_ = new QPushButton(ToQt("説明保存(&S)"), this);
    btDocSave_->setObjectName("BtDocSave");
    // Stays disabled until SetDocSaveEnabled(true) is called.
    btDocSave_->setEnabled(false);
    auto* kanni = new QPushButton(ToQt("簡易編集(&U)"), this);
    kanni->setObjectName("BtKanni");
    auto* db = new QPushButton(ToQt("DB更新"), this);
    db->setObjectName("BtDBKoushin");
    // Each link is tested at click time because calling an empty std::function throws; a button
    // without a link does nothing.
    connect(btDocSave_, &QPushButton::clicked, this, [this] { if (links_.docSave) links_.docSave(); });
    connect(kanni, &QPushButton::clicked, this, [this] { if (links_.kanni) links_.kanni(); });
    connect(db, &QPushButton::clicked, this, [this] { if (links_.dbKoushin) links_.dbKoushin(); });
    ibox->addWidget(new QLabel(ToQt("ユーザー"), this));
    ibox->addWidget(editUser_);
    ibox->addWidget(new QLabel(ToQt("エントリ"), this));
    ibox->addWidget(editEntry_);
    ibox->addWidget(btDocSave_);
    ibox->addWidget(kanni);
    ibox->addWidget(db);
}

// Returns the box text converted but otherwise unchecked, so it can be empty or differ from what
// SetEntry last put there.
std::string TEntryInfoTab::User() const { return FromQt(editUser_->text()); }

std::string TEntryInfoTab::Entry() const { return FromQt(editEntry_->text()); }

void TEntryInfoTab::SetEntry(const std::string& user, const std::string& entry) {
    editUser_->setText(ToQt(user));
    editEntry_->setText(ToQt(entry));
}

// The entry box keeps its text; use SetEntry to change both.
void TEntryInfoTab::SetUser(const std::string& user) { editUser_->setText(ToQt(user)); }

void TEntryInfoTab::SetDocSaveEnabled(bool on) { btDocSave_->setEnabled(on); }

// Independent of the enabled state: a button shown again is as enabled or disabled as it was last
// set.
void TEntryInfoTab::SetDocSaveVisible(bool on) { btDocSave_->setVisible(on); }
