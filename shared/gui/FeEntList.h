#pragma once
// The entry list window "エントリ　リスト一覧" (TFormEntryList): one user's
// entries, as a chooser other windows show modally (display option "選択":
// the result 1 means an entry was chosen; the caller reads ChosenEntry() and
// the user) and as a small manager that opens an entry's page in a browser,
// deletes entries (after asking) and copies an entry into the module folder.
// Made on first use, kept for the whole run. The program hands it what it
// cannot reach itself through TEntryListLinks.
#include <QDialog>
#include <functional>
#include <string>

#include "shared/gui/EntryListModel.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

struct TEntryListLinks {
    // The web server's host and the front program's path, for the address
    // of an entry (MakeEntryURL).
    std::function<std::string()> host, entryProgram;
    // The module folder of "モジュールに登録(&A)".
    std::function<std::string()> moduleDir;
    // The first and the second browser, each given the address as one
    // argument.
    std::function<bool(const std::string& address)> execBrowser, execBrowser2;
    // Mode 1: the clicked entry goes to the window that opened the list.
    std::function<void(const std::string& entry)> mode1Entry;
    // "閉じる(&C)" only closes the window, handing no entry back (the data
    // manager's use).
    bool closeOnly = false;
};

class TFormEntryList : public QDialog {
    Q_OBJECT
public:
    explicit TFormEntryList(QWidget* owner = nullptr);

    TEntryListModel& Model() { return model_; }
    TEntryListLinks links;

    // The user field and the options from the model, and the model's lines.
    void ModelToControls();
    void ListEntryFiles();
    // The entry the status line shows after a click (empty: none chosen).
    const std::string& ChosenEntry() const { return model_.Chosen; }
    std::string StatusText() const;
    // Puts a text into the status line (a link's failed start, for one).
    void SetStatus(const std::string& text);
    // Shows or hides the command "削除(&D)".
    void SetDeleteVisible(bool visible);

    // The commands.
    void LineClick(int row);
    void LineDoubleClick(int row);
    void CloseClick();
    void CancelClick();
    void ModuleClick();
    void DeleteClick();
    void CtrlDelete();
    void OpenEntryInBrowser(const std::string& user, const std::string& entry, bool second);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ShowLines();
    int CurrentRow() const;

    TEntryListModel model_;
    QLineEdit* user_;
    QComboBox* comboUser_;
    QButtonGroup *pgm_, *order_, *browser_;
    QCheckBox* module_;
    QListWidget* list_;
    QLabel* status_;
    QPushButton* btClose_;
    QPushButton* btDelete_;
    QMenu* popup_;
};

// The one entry list window (made on first use).
TFormEntryList* EnsureFormEntryList();
