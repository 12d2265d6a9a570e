/*
 * Builds a small window with a user label, an item list and a status line, and fills it from an
 * entry's files. OpenEntry sets the names and title, then has ReadEntryOf parse the files when the
 * ".ent" file exists. ReadEntryOf replaces model_ only after a successful parse, and RebuildList
 * redraws the list from model_.
 */
#include "sitebuilder/frame/EntryHolder.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "platform/fs/Fs.h"
#include "shared/core/EntryRead.h"
#include "shared/core/SettingsLines.h"
#include "shared/core/TextUtil.h"
#include "shared/gui/QtText.h"

TEntryHolder::TEntryHolder(int slot, QWidget* owner) : QWidget(owner), slot_(slot) {
    setObjectName("FormMake");
    auto* box = new QVBoxLayout(this);
    user_ = new QLabel(this);
    user_->setObjectName("LabelUserEntry");
    list_ = new QListWidget(this);
    list_->setObjectName("ListItem");
    status_ = new QLabel(this);
    status_->setObjectName("StatusBar");
    box->addWidget(user_);
    box->addWidget(list_, 1);
    box->addWidget(status_);
    resize(420, 300);
}

// Everything is parsed into a local model, so a failed check or read returns with model_, entry_
// and the list as they were. The ".ess" file is optional: if it can't be read, the entry still
// loads.
bool TEntryHolder::ReadEntryOf(const std::string& user, const std::string& entry, std::string& message) {
    std::string err;
    if (!pfs::IsBareName(user, &err) || !pfs::IsBareName(entry, &err)) {
        message = "ユーザー、エントリ名が正しくありません: " + user + "/" + entry;
        return false;
    }
    const std::string file = GetEntryFileName(user, entry, ".ent");
    if (file.empty() || !pfs::IsFile(file)) {
        message = "エントリが見つかりません " + user + "/" + entry;
        return false;
    }
    TEntryModel fresh;
    int count = 0;
    if (!ReadFormFile(&fresh, 0, count, fresh.arForm, false, file, false, message)) return false;
    fresh.glCount = count;
    // The settings lines of ".ess" (they end where the group numbers end).
    std::string ess;
    if (pfs::ReadFile(GetEntryFileName(user, entry, ".ess"), ess)) {
        int counter = 1;
        for (const std::string& line : SplitLines(ess)) {
            // The size test comes first because line[4] is read next. A settings line needs
            // exactly four digits and then a tab: "0012\tx" passes, while "012\tx" ends the loop
            // because its first non-digit is at index 3.
            if (line.size() < 5 || line[4] != '\t' ||
                line.find_first_not_of("0123456789") != 4)
                break;
            LineSysToEdit(fresh.props, line, counter, nullptr, nullptr);
        }
    }
    model_ = std::move(fresh);
    entry_ = entry;
    RebuildList();
    return true;
}

// The names and title are set before the file is read, so they stay in place when the read fails.
// A missing ".ent" file is no error and returns true.
bool TEntryHolder::OpenEntry(const std::string& user, const std::string& entry, std::string& message) {
    std::string err;
    if (!pfs::IsBareName(user, &err) || !pfs::IsBareName(entry, &err)) {
        message = "ユーザー、エントリ名が正しくありません: " + user + "/" + entry;
        return false;
    }
    user_name_ = user;
    entry_ = entry;
    setWindowTitle(ToQt(user + "/" + entry));
    user_->setText(ToQt(user + "/" + entry));
    const std::string file = GetEntryFileName(user, entry, ".ent");
    bool ok = true;
    if (!file.empty() && pfs::IsFile(file)) ok = ReadEntryOf(user, entry, message);
    RebuildList();
    SetStatus(user_name_);
    return ok;
}

void TEntryHolder::RebuildList() {
    list_->clear();
    // Rows count from 1, and the second test keeps the index inside arForm. With glCount 3 and a
    // table of 3 rows, rows 1 and 2 are listed.
    for (int i = 1; i <= model_.glCount && i < static_cast<int>(model_.arForm.size()); ++i) {
        const TArFormData& row = model_.arForm[i];
        std::string line = row[FM_NO] + " " + row[FM_TYPE] + " " + row[FM_VALUE] + " (" + row[FM_GYOU] +
                           "," + row[FM_RETSU] + ")";
        list_->addItem(ToQt(line));
    }
}

void TEntryHolder::SetStatus(const std::string& text) { status_->setText(ToQt(text)); }
std::string TEntryHolder::StatusText() const { return FromQt(status_->text()); }
