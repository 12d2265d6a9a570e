#pragma once
// The header tab "エントリ情報": the user and entry boxes of the entry shown,
// "説明保存(&S)" (enabled while the text description has edits), "簡易編集(&U)"
// and "DB更新". The buttons' commands come through TLinks.
#include <QWidget>
#include <functional>
#include <string>

class QLineEdit;
class QPushButton;

class TEntryInfoTab : public QWidget {
    Q_OBJECT
public:
    struct TLinks {
        std::function<void()> docSave, kanni, dbKoushin;
    };
    TEntryInfoTab(TLinks links, QWidget* parent);

    std::string User() const;
    std::string Entry() const;
    void SetEntry(const std::string& user, const std::string& entry);
    void SetUser(const std::string& user);
    void SetDocSaveEnabled(bool on);
    void SetDocSaveVisible(bool on);
    // The user box "EditUser".
    QLineEdit* UserEdit() const { return editUser_; }

private:
    TLinks links_;
    QLineEdit* editUser_ = nullptr;
    QLineEdit* editEntry_ = nullptr;
    QPushButton* btDocSave_ = nullptr;
};
