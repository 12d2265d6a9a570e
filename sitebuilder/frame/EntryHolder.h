#pragma once
// The entry window of the site builder until the designer takes its place: it
// holds one entry of one user in its slot, with the entry's item table read
// from ".ent" when the file exists, and lists the items. Texts are Shift_JIS.
#include <QWidget>
#include <string>

#include "shared/core/EntryModel.h"

class QLabel;
class QListWidget;

class TEntryHolder : public QWidget {
    Q_OBJECT
public:
    explicit TEntryHolder(QWidget* owner = nullptr);

    int Slot = -1;
    std::string User, Entry;
    TEntryModel Model;

    // Gives the window its user and entry and reads the entry's items (an
    // entry without files stays empty). False with a message when the user or
    // entry is no bare name or the file cannot be read.
    bool OpenEntry(const std::string& user, const std::string& entry, std::string& message);
    // Reads another user's entry into this window, which keeps its own user.
    bool ReadEntryOf(const std::string& user, const std::string& entry, std::string& message);
    // The item list shown again from the table.
    void RebuildList();
    // Panel 0 of the window's status: the user; panel 1: a message.
    void SetStatus(const std::string& text);
    std::string StatusText() const;
    QListWidget* ItemList() const { return list_; }

private:
    QLabel* user_;
    QLabel* status_;
    QListWidget* list_;
};
