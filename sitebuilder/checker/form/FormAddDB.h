#pragma once
// The index folder list TFormAddDB ("検索ＤＢ　作成（更新）"): the extra local
// folders whose HTML files go into the site's index, kept in
// "<folder>SaveHTML.mst", and "ＤＢ更新(&G)", which indexes the selected ones
// through the main window's index build. Made once on first use
// (EnsureFormAddDB).
#include <QMainWindow>
#include <functional>
#include <string>

#include "sitebuilder/checker/AddDBList.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TFormAddDB : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormAddDB(QWidget* owner = nullptr);

    TAddDBList& List() { return list_; }
    // The folder of the list file (the main window's "DB作成"), read on show.
    void SetFolder(const std::string& folder) { list_.SetFolder(folder); }
    void ShowList();
    // Reads the list file (a failure logged, the list kept) and shows it.
    void Reload();

    void AddClick();
    void ChangeClick();
    void DeleteClick();
    void DirClick();
    void UpdateClick();
    void EndClick();

    // The index mode and the index build of one folder; unset: the main
    // window's (its glNamazuMode and ExecMakeNamazu in folder form).
    std::function<void(int mode)> setMode;
    std::function<bool(const std::string& folder, std::string& message)> build;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    TAddDBList list_;
    QListWidget* listDir_;
    QLineEdit* editDir_;
    QCheckBox* checkAll_;
    QPushButton* btUpdate_;
    QLabel* status_;
};

TFormAddDB* EnsureFormAddDB();
