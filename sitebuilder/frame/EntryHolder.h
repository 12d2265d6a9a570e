#pragma once
// The frame's placeholder entry window, used when no designer is registered
// (the frame's own tests): it holds one entry of one user in its slot, with
// the entry's item table read from ".ent" and its settings from ".ess" when
// the files exist, and lists the items. Texts are Shift_JIS.
#include <QWidget>
#include <string>

#include "sitebuilder/frame/EntryWindow.h"

class QLabel;
class QListWidget;

class TEntryHolder : public QWidget, public TEntryWindow {
    Q_OBJECT
public:
    explicit TEntryHolder(int slot, QWidget* owner = nullptr);

    QWidget* Widget() override { return this; }
    int Slot() const override { return slot_; }
    const std::string& User() const override { return user_name_; }
    void SetUser(const std::string& user) override { user_name_ = user; }
    const std::string& Entry() const override { return entry_; }
    void SetEntryName(const std::string& entry) override { entry_ = entry; }
    TEntryModel& Model() override { return model_; }

    bool OpenEntry(const std::string& user, const std::string& entry, std::string& message) override;
    bool ReadEntryOf(const std::string& user, const std::string& entry, std::string& message) override;
    void RebuildList() override;
    void SetStatus(const std::string& text) override;
    std::string StatusText() const override;
    QListWidget* ItemList() const { return list_; }

private:
    int slot_;
    std::string user_name_, entry_;
    TEntryModel model_;
    QLabel* user_;
    QLabel* status_;
    QListWidget* list_;
};
