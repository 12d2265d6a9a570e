#pragma once
// The record client's main window "Kelvodra クライアント　アプリケーション"
// (TFormClient): its creation with the system root, the registry values, the
// history menu and the user and entry to open; the first display; reading a
// client definition into the input panel (the open, execute and read
// commands and the source choice); the close that stores "Auto.dat", the
// placement and the history. The start of the whole program is StartMerrow.
// The tool bar, the pages, the record list, the grids, the pictures and the
// history items are classes of their own; the window wires their signals to
// its commands.
#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ClientModel.h"
#include "client/ClientPictures.h"
#include "client/CltPanel.h"
#include "client/CltReader.h"
#include "client/DBRecords.h"
#include "client/CltRewrite.h"
#include "client/Gazou.h"
#include "client/TextRecords.h"

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QVBoxLayout;
class QWidget;
class TClientToolBar;
class TConnectPage;
class TDBKensakuPage;
class TJoukenPage;
class TMatchingPage;
class TRecordGrid;
class TRecordListPage;
class TRirekiMenu;
class TTextKensakuPage;

class TFormClient : public QMainWindow, private TPictureHost {
    Q_OBJECT
public:
    // FormCreate: the registry values, the history menu, the user and entry
    // (registry, "Auto.dat" in `programDir`, the command line `args`), the
    // system root and the user folder, Initial.
    TFormClient(const std::string& programDir, const std::vector<std::string>& args);
    ~TFormClient() override;

    // The system root and the window user's folder (empty without a valid user).
    const std::string& SysRoot() const { return sysRoot_; }
    const std::string& UserDir() const { return userDir_; }
    const TCltDef& Definition() const { return def_; }
    const TCltPanel& Panel() const { return panel_; }
    std::string User() const;
    std::string Entry() const;
    // The data file of a text source (empty before a definition is read).
    const std::string& DataFile() const { return dataFile_; }

    void Initial();
    // Enables or disables together the register button, the three "#"
    // buttons and the record menu items.
    void SetButtonEnabled(bool on);
    // ReadCltSet for the window's user and entry, then the source choice;
    // a failure lets a database source go and shows the connection page.
    // The message goes to status panel 3 either way.
    bool ReadClient(std::string& message);
    // The execute step: with `fromButton` the layout is read first.
    bool GoExecClient(bool fromButton, std::string& message);
    // The commands.
    void BtExecClick();
    void BtOpenClick();
    void BtReadClick();
    void BtAllDispClick();
    // The source choice: the pages and tabs of the source, BtConnect
    // enabled for the database only, the source kind.
    void RadioDBTypeClick(int index);
    // The record commands of both sources (register, change, delete), the
    // keyword search and the call-ups, clearing the screen.
    void BtTourokuClick();
    // "変更": the screen's values replace the record of its key.
    void BtHenkouClick();
    // "削除": after a question, deletes the record of the screen's key.
    void BtSakujoClick();
    // "検索": the keyword search of the text source, the database search of the database source.
    void BtKensakuClick();
    // Searches the text source's data file (by the keyword box when withKeywords) and lists the hits.
    bool TextKensaku(bool withKeywords);
    // Calls up (呼出) the text record of EditKeyText's key.
    void BtKeyYobidashiClick();
    // Calls up the text record of EditKEY's number as a "%4.4d" key; false when none has it.
    bool Yobidashi(std::string& message);
    // Enter in EditKEY or EditKeyText calls the record up: the database
    // call-up for the database source; for the text source the text call-up
    // of that edit (EditKeyText's key as typed, EditKEY's as a "%4.4d" key),
    // which leaves the screen as it is when no record has the key.
    void KeyEditReturn(bool keyText);
    // "消去": clears the screen, the search condition and the keyword box.
    void BtShoukyoClick();
    // The database source: connect and disconnect, the search by the
    // screen's values, the call-up by EditKEY, the all-rows edit mode.
    void BtConnectClick();
    // Disconnects (解除) the database and lets go of its query and table.
    void BtKaijoClick();
    // The database search by the screen's values (DBKensaku mode 1).
    void BtDBKensakuClick();
    // Calls up the database record of EditKEY's key into the query grid.
    void BtYobidashiClick();
    // "全件編集": the chosen table's rows, all of them, in an editable grid.
    void MenuZenkenClick();
    // The table box's "OPEN": the module's first table on the chosen table.
    void BtOpenTableClick();
    // "リフレッシュ(&R)": commits the first table's changes.
    void MenuRefreshClick();
    TDBRecords* DBRecords() { return dbRec_.get(); }
    // The export command: the export window on the user's Data folder with
    // the entry and "01" as its name and its preset loaded.
    void BtKakidashiClick();
    // Hides the result grid (letting go of the query) or shows it again on
    // the query run anew.
    void ShowResultGrid(bool shown);
    TCltPanel& Screen() { return panel_; }
    // The picture commands, as TClientPictures states them.
    void BtGazouClick(int tag);
    void EditGazouChange(int picture);
    void GazouShoukyo(int picture);
    void PictureClick(int picture);
    bool DropFiles(const std::vector<std::string>& files);
    bool GazouIchiranHyouji(std::string& message);
    bool ViewerShown() const { return pictures_->ViewerShown(); }
    std::string ImagesDir() const;
    // The picture folders: the system Tmp folder and the user's Images folder.
    TGazouFolders GazouFolders() const override;
    // The rewrite of the client definition read last (database source:
    // the connection values too), the menu command with its message box.
    bool SaveConnectSize(bool database, std::string& message);
    bool SaveConnectSizeClick();
    // Replaces the rename of the rewrite (tests inject failures; nullptr: the
    // file system's).
    void SetRename(TRenameFn rename) { rename_ = std::move(rename); }
    // The history: an entry text ("%-8s / %s") put first, and opening
    // entry `tag` (user and entry split at its first "/", trimmed).
    void RirekiSave(const std::string& entryText);
    // Opens history (履歴) item `tag`'s user and entry.
    void MenuRirekiClick(int tag);
    // "エントリ編集画面(&A)": the site builder on the user and the entry,
    // started by the launcher unless SetStartProgram replaced it.
    bool A1Click();
    using TStartProgram = std::function<bool(const std::string& program, const std::vector<std::string>& args)>;
    void SetStartProgram(TStartProgram start) { startProgram_ = std::move(start); }
    // The debug menu: the item table and the one-line inputs into the log,
    // the client definition in the editor; the help contents.
    void DumpArInput();
    void DumpAcText();
    void ShowCltFile();
    void HelpTopics();
    // Panel i (0..3) of the status bar.
    void SetPanel(int i, const std::string& text) override;
    std::string PanelText(int i) const override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    // F6 in EditUser shows the debug menu, in a key edit the log window.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The menu bar, one builder per menu.
    void BuildMenus();
    // A menu item `name` with the caption, calling `f`.
    QAction* MenuItem(QMenu* menu, const char* name, const char* caption, std::function<void()> f);
    void BuildFileMenu();
    void BuildRecordMenu();
    void BuildDBMenu();
    void BuildViewMenu();
    void BuildToolMenu();
    void BuildDebugMenu();
    void BuildHelpMenu();
    // What the pictures ask of the window (TPictureHost).
    bool Stretch() const override;
    std::string TableName() const override;
    TDM& Database() override;
    void BringToFront() override;
    // The window's controls, one builder per group: the title, the tool
    // bar, the pages of the control tabs, the input panel above the
    // notebook of the list, the grids and the connection, the status bar.
    void BuildControls();
    void BuildToolBar(QWidget* central, QVBoxLayout* into);
    void BuildJoukenPage();
    void BuildDBKensakuPage();
    void BuildMatchingPage();
    void BuildTextKensakuPage();
    void BuildDebugPage();
    void BuildListPage();
    void BuildQueryGrid();
    void BuildConnectPage();
    void BuildTableGrid();
    void BuildStatusBar();
    // The history menu items: "%d    %s" at start, with "(&%d)" after a
    // layout was recorded.
    void ShowRireki(bool accelerators = false);
    void FormShow();
    void FormClose();
    // The definition read shown: the screen built anew, the buttons, the
    // look, the source and the list columns.
    void ApplyDefinition();
    // InitClient and DataInitial: the previous screen goes, the input panel
    // is built from the definition, the marks start afresh.
    void BuildScreen();
    // The command buttons and menu items the action codes enable; the
    // password input when a password check is asked for.
    void ApplyButtons();
    // The title, the background colour, the window size and the input panel's height.
    void ApplyLook();
    // The source choice and its settings: the data file of a text source,
    // the connection values of a database source.
    void ApplySource();
    void ShowList(const std::vector<std::vector<std::string>>& rows);
    void UserChanged();
    // The database search of the chosen table: mode 0 all rows, 1 by the screen, 2 the last condition again.
    bool DBKensaku(int mode, std::string& message);
    void ShowQueryGrid();
    // The first display's database step: the execute step without reading
    // the layout, then the query's current row in the input panel.
    bool AutoConnect();
    // The client definition of the window's user and entry read and built
    // into the screen (ReadClient without its handling of a failure).
    bool ReadCltSet(std::string& message);
    // A text source writes only into the data file of the layout read: false
    // with a message when the layout read has none (a database layout).
    bool TextDataReady(std::string& message) const;
    void ListSelected();
    void ListHeaderClicked(int column);

    std::string programDir_;
    std::string sysRoot_, userDir_;
    TClientSettings settings_;
    TRenameFn rename_;
    TStartProgram startProgram_;
    TCltDef def_;
    TCltPanel panel_;
    std::unique_ptr<TClientPictures> pictures_;
    std::string dataFile_;
    std::unique_ptr<TDBRecords> dbRec_;
    TTextPager pager_;
    TRecordGrid* gridQ_ = nullptr;  // the query's rows
    TRecordGrid* gridT_ = nullptr;  // a whole table's rows
    QAction* menuZenken_ = nullptr;
    QAction* menuKakidashi_ = nullptr;
    bool shown_ = false, closed_ = false;
    QTimer* dispTimer_ = nullptr;
    QLabel* panels_[4] = {};
    std::unique_ptr<TRirekiMenu> rireki_;
    QAction* menuTouroku_ = nullptr;
    QAction* menuHenkou_ = nullptr;
    QAction* menuSakujo_ = nullptr;
    QAction* menuDebug_ = nullptr;
    QAction* skipScramble_ = nullptr;
    QLabel* panelTitle_ = nullptr;
    TClientToolBar* toolBar_ = nullptr;
    QTabWidget* pageCon_ = nullptr;
    TJoukenPage* jouken_ = nullptr;
    TDBKensakuPage* dbPage_ = nullptr;
    TMatchingPage* matching_ = nullptr;
    TTextKensakuPage* textPage_ = nullptr;
    QWidget* panelBody_ = nullptr;
    QStackedWidget* notebook_ = nullptr;
    TRecordListPage* list_ = nullptr;
    TConnectPage* connect_ = nullptr;
};

// The program's main window (nullptr before StartMerrow).
TFormClient* FormClient();
class TFormOut;
// The export window (nullptr before StartMerrow).
TFormOut* FormOutWindow();

// The start of the record client: the log window (no "抑止(&Y)"; key
// Common.ini), the record database module, the main window, the settings
// window, then the main window's first display. `programDir` is where
// "Auto.dat" lies and the root rule starts.
TFormClient* StartMerrow(const std::string& programDir, const std::vector<std::string>& args);
// Frees the windows and the module (the end of a run, or of a test).
void EndMerrow();
