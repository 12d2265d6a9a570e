#pragma once
// The data manager's main window "Kelvodra Quentara" (TFormData): the mode
// bar with the hand-over "エントリ編集", the top panel, the five pages (the
// import page here, the others in their own files), the status bar and the
// menus; its creation with the system root, the registry values and the
// command line, the first display, the import page's analysis and column
// lists, dropped files, and the close that stores the registry values. The
// start of the whole program is StartTolvane.
#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datamanager/Bunseki.h"
#include "datamanager/DataModel.h"
#include "datamanager/DbTable.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QPlainTextEdit;
class QSpinBox;
class QHBoxLayout;
class TDBGrid;
class TDBGridModel;
class QToolButton;
class TFormEntryList;
class TKensakuPage;
class THenkanPage;
class TFilePage;

class TFormData : public QMainWindow {
    Q_OBJECT
public:
    TFormData(const std::string& programDir, const std::vector<std::string>& args);
    ~TFormData() override;

    std::string SysRoot, UserRoot, EntryDir, DataDir, DBDir;
    tolvane::TDataSettings Settings;
    tolvane::TImportModel Import;
    int Mode() const { return mode_; }

    // The commands.
    void BtFirebirdClick(int tag);
    bool ReadDataFile(const std::string& path);
    bool BtBunsekiDataClick();  // true after a successful analysis
    void BtGetFileClick();
    void Button21Click();  // "ｻﾝﾌﾟﾙ"
    void DropFile(const std::string& path);
    // "全件": every analysed source field becomes a target of the import.
    void BtZenkenClick();
    void BtRightClick();
    void Button1Click();   // "修正(&U)"
    void Button2Click();   // "消去"
    void Button5Click();   // "削除"
    void Button7Click();   // "↑"
    void Button8Click();   // "↓"
    void Button26Click();  // "ｾｰﾌﾞ"
    void Button36Click();  // "ﾛｰﾄﾞ"
    void Button16Click();  // "エントリ(&L)"
    // The entry list window as this program uses it: a chooser whose
    // "閉じる(&C)" only closes, without "削除(&D)"; an entry's link goes to its
    // status line, the second browser is "fmOrrinSetup.EditBrowser2", the
    // module folder the site builder's (GetModuleDir on this user root).
    TFormEntryList* EntryList();
    void ImportEnable(bool visible);
    void RadioImportClick();
    // The import target (取込先) chosen: the controls of that target show.
    void RadioTorikomisakiClick();
    // "取込先": 0 the text base, 1 Firebird.
    void SetTorikomisaki(int target);
    void ToggleExpert();   // F6 in the file box
    void ShowInEditor();   // "データをエディタで表示(&D)"

    // The database page (its model over the module TDM).
    tolvane::TDbModel* Db() { return db_.get(); }
    void BtConnectClick(int tag);
    void BtLayoutClick();       // "ﾚｲｱｳﾄ取込"
    void BtTableLayoutClick();  // "テーブルレイアウト作成"
    void BtEntryLayoutClick();  // "エントリ生成情報作成"
    bool BtTableClick();        // "テーブル作成"; true when the table was made
    void BtOpenClick();         // "OPEN"
    void BtCloseClick();        // "CLOSE"
    void BtHyoujiClick();       // "表示"
    void BtHanneiClick();       // "設定保存"

    // The import ("取込実行(&J)"; `toTable` for "データファイル　＝＞　テーブルへ
    // 取込") and its stop ("停止").
    bool BtImportClick(bool toTable = false);
    void BtStopClick();
    // The pages of the text-base mode.
    TKensakuPage* Kensaku() { return kensaku_; }
    // The conversion (変換) page.
    THenkanPage* Henkan() { return henkan_; }
    TFilePage* FilePage() { return file_; }
    void SetReorderName(const std::string& name);

    void SetPanel(int i, const std::string& text);
    std::string PanelText(int i) const;
    bool FirstDisplayDone() const { return !firstDisplay_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildMenus();
    void BuildControls();
    QWidget* BuildImportPage();
    void ReadCommandLine(const std::vector<std::string>& args);
    void UserChanged();
    // The data name changed: its file shows beside it and the conversion page follows.
    void DatanameChanged();
    void FormShow();
    void FormClose();
    void ShowLists();
    void ApplyImportVisibility();
    bool NameOk(const std::string& name, const char* what);
    QWidget* BuildDBPage();
    void DbFromControls();
    void DisplayFromControls();
    void DbToControls();
    void ShowFieldList();
    void ShowFieldDisplay();
    QAction* DbMenu(QAction* action, const char* name, std::function<bool(std::string&)> op, int panel);
    void DbMenuEnabling();
    void GridFollowsTable();

    std::unique_ptr<tolvane::TDbModel> db_;
    QTabWidget* pageDB_ = nullptr;
    QLineEdit* editServerName_ = nullptr;
    QLineEdit* editDatabase_ = nullptr;
    QLineEdit* editDBUser_ = nullptr;
    QLineEdit* editPassword_ = nullptr;
    QToolButton* btConnect_ = nullptr;
    QToolButton* btKaijo_ = nullptr;
    QComboBox* comboTable_ = nullptr;
    QCheckBox* ckDatabase_ = nullptr;
    QTreeWidget* lView_ = nullptr;
    QLineEdit* editFieldName_ = nullptr;
    QComboBox* comboType_ = nullptr;
    QCheckBox* ckHissu_ = nullptr;
    QSpinBox* spSize_ = nullptr;
    QSpinBox* spNumber_ = nullptr;
    QCheckBox* ckPrimaryKey_ = nullptr;
    QCheckBox* ckKanji_ = nullptr;
    QTableWidget* ckListMain_ = nullptr;
    QSpinBox* spStSize_ = nullptr;
    QSpinBox* spStDisp_ = nullptr;
    QLineEdit* editHyouji_ = nullptr;
    QLineEdit* editJouken_ = nullptr;
    QPushButton* btHannei_ = nullptr;
    QPlainTextEdit* memo1_ = nullptr;
    QLineEdit* editSQL_ = nullptr;
    TDBGrid* grid_ = nullptr;
    TDBGridModel* gridModel_ = nullptr;
    QAction* sqlShow_ = nullptr;
    QAction* menuTableEmpty_ = nullptr;
    QAction* menuTableDrop_ = nullptr;
    QAction* menuFieldAdd_ = nullptr;
    QAction* menuFieldDrop_ = nullptr;
    QCheckBox* ckGazou_ = nullptr;

    std::string programDir_;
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
    QLineEdit* editFilename_ = nullptr;
    QLineEdit* editDataname_ = nullptr;
    QLabel* labelDataname_ = nullptr;
    QGroupBox* radioImportBox_ = nullptr;
    QButtonGroup* radioImport_ = nullptr;
    QCheckBox* ckInnyoufu_ = nullptr;
    QCheckBox* ckBunseki_ = nullptr;
    QCheckBox* ckSentou_ = nullptr;
    QCheckBox* ckTsuika_ = nullptr;
    QCheckBox* ckKaigyou_ = nullptr;
    QListWidget* listField_ = nullptr;
    QListWidget* listGenerate_ = nullptr;
    QLineEdit* editValue_ = nullptr;
    QPushButton* btRight_ = nullptr;
    QPushButton* btZenken_ = nullptr;
    QPushButton* btClear_ = nullptr;
    QPushButton* btUp_ = nullptr;
    QPushButton* btDown_ = nullptr;
    QPushButton* btDelete_ = nullptr;
    QPushButton* btSave_ = nullptr;
    QGroupBox* groupTorikomi_ = nullptr;
    QGroupBox* radioTorikomisakiBox_ = nullptr;
    QButtonGroup* radioTorikomisaki_ = nullptr;
    QPushButton* btTableLayout_ = nullptr;
    QPushButton* btEntryInfo_ = nullptr;
    QPushButton* btImportExec_ = nullptr;
    QAction* menuDebug_ = nullptr;
    // The import's range, stop, speed-up and editor button, the picture box.
    QCheckBox* checkZenken_ = nullptr;
    QSpinBox* spFrom_ = nullptr;
    QSpinBox* spTo_ = nullptr;
    QPushButton* btStop_ = nullptr;
    QCheckBox* ckSpeedup_ = nullptr;
    QPushButton* btEditor_ = nullptr;
    QLabel* imageH_ = nullptr;
    void BuildImportRange(QGroupBox* group, QHBoxLayout* row);
    TKensakuPage* kensaku_ = nullptr;
    THenkanPage* henkan_ = nullptr;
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
