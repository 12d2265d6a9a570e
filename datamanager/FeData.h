#pragma once
// The data manager's main window "Kelvodra Quentara" (TFormData): the mode
// bar with the hand-over "エントリ編集", the top panel, the page control with
// its five pages (each its own class), the status bar and the menus; its
// creation with the system root, the registry values and the command line,
// the first display, dropped files, and the close that stores the registry
// values. The start of the whole program is StartTolvane.
#include <QMainWindow>
#include <string>
#include <vector>

#include "datamanager/DataModel.h"
#include "datamanager/PageHost.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class TDBPage;
class TFilePage;
class TFormEntryList;
class THenkanPage;
class TImportPage;
class TKensakuPage;

class TFormData : public QMainWindow, public TPageHost {
    Q_OBJECT
public:
    TFormData(const std::string& programDir, const std::vector<std::string>& args);
    ~TFormData() override;

    // The pages.
    TImportPage* ImportPage() { return import_; }
    TDBPage* DbPage() override { return dbPage_; }
    TKensakuPage* Kensaku() override { return kensaku_; }
    THenkanPage* Henkan() override { return henkan_; }
    TFilePage* FilePage() { return file_; }

    // The registry values read at the start and written at the close.
    tolvane::TDataSettings& Settings() { return settings_; }
    const tolvane::TDataSettings& Settings() const override { return settings_; }
    const std::string& SysRoot() const override { return sysRoot_; }
    const std::string& UserRoot() const override { return userRoot_; }
    const std::string& DataDir() const override { return dataDir_; }
    tolvane::TDbModel* Db() override;

    // The commands.
    void BtFirebirdClick(int tag);
    void DropFile(const std::string& path);
    void Button16Click();  // "エントリ(&L)"
    // "エントリ編集": the user box and the data name (the table box for the
    // Firebird target, unless empty) appended to the user's site list, then
    // handed to the site builder. False, with a message box, when the site
    // list cannot be changed.
    bool ExecEntryHenshuu();
    // The entry list window as this program uses it: a chooser whose
    // "閉じる(&C)" only closes, without "削除(&D)"; an entry's link goes to its
    // status line, the second browser the site builder's settings name, the
    // module folder the site builder's (GetModuleDir on this user root).
    TFormEntryList* EntryList();
    void ToggleExpert() override;  // F6 in the file box

    // TPageHost
    std::string User() const override;
    std::string Entry() const override;
    std::string DataName() const override;
    void SetDataName(const std::string& name) override;
    void ShowDataNames(bool entryRead, const std::vector<std::string>& names, int kind) override;
    int Mode() const override { return mode_; }
    void ShowPage(int tab) override;
    void SetPanel(int i, const std::string& text) override;
    TImportTargets ImportTargets() const override;
    bool ImportToTable() override;

    std::string PanelText(int i) const;
    bool FirstDisplayDone() const { return !firstDisplay_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void ReadSettings();
    void BuildMenus();
    void BuildControls();
    void BuildModeBar(QWidget* central, QVBoxLayout* v);
    void BuildPanelTop(QWidget* central, QVBoxLayout* v);
    void BuildPages(QWidget* central, QVBoxLayout* v);
    void ReadCommandLine(const std::vector<std::string>& args);
    void UserChanged();
    void FormShow();
    void FormClose();

    std::string programDir_;
    std::string sysRoot_, userRoot_, entryDir_, dataDir_, dbDir_;
    tolvane::TDataSettings settings_;
    int mode_ = 0;
    bool firstDisplay_ = true, closed_ = false;
    QLabel* panels_[3] = {};
    QToolButton* btMode_[3] = {};
    QWidget* panelTop_ = nullptr;
    QLineEdit* editUser_ = nullptr;
    QLineEdit* editEntry_ = nullptr;
    QComboBox* comboData_ = nullptr;
    QTabWidget* pageCon_ = nullptr;
    QWidget* tabs_[tolvane::kTabCount] = {};
    QAction* menuDebug_ = nullptr;
    TImportPage* import_ = nullptr;
    TDBPage* dbPage_ = nullptr;
    TKensakuPage* kensaku_ = nullptr;
    THenkanPage* henkan_ = nullptr;
    QButtonGroup* radioFile_ = nullptr;  // the entry's data kind (hidden)
    TFilePage* file_ = nullptr;
};

// The program's main window (nullptr before StartTolvane).
TFormData* FormData();

// The start of the data manager: the log window, the record database module
// TDM, then the main window, shown. `programDir` is where the root rule
// starts.
TFormData* StartTolvane(const std::string& programDir, const std::vector<std::string>& args);
// Frees the window and the module (the end of a run, or of a test).
void EndTolvane();
