#pragma once
// The record client's main window "Kelvodra クライアント　アプリケーション"
// (TFormClient): its creation with the system root, the registry values, the
// history menu and the user and entry to open; the first display; reading a
// client definition into the input panel (the open, execute and read
// commands and the source choice); the close that stores "Auto.dat", the
// placement and the history.
// The tool bar, the pages, the record list, the grids, the pictures and the
// history items are classes of their own; the window wires their signals to
// its commands; the record commands are TRecordCommands. The start of a run
// and what it shares process-wide are in client/MerrowStart.h and client/ClientShared.h.
#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ClientModel.h"
#include "client/ClientPictures.h"
#include "client/CltPanel.h"
#include "client/CltReader.h"
#include "client/Gazou.h"
#include "client/RecordCommands.h"

class QAction;
class QLabel;
class QMenu;
class QSplitter;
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

class TFormClient : public QMainWindow, private TPictureHost, private TRecordHost {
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
    std::string Entry() const override;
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
    // The source choice: the pages and tabs of the source, BtConnect
    // enabled for the database only, the source kind.
    void RadioDBTypeClick(int index) override;
    // The record commands: register, change, delete, the searches and
    // call-ups of both sources, the connection, the export and the
    // definition rewrite.
    TRecordCommands& Records() { return *records_; }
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
    // The client definition in the editor (debug menu); the help contents.
    void ShowCltFile();
    void HelpTopics();
    // Panel i (0..3) of the status bar.
    void SetPanel(int i, const std::string& text) override;
    std::string PanelText(int i) const override;
    void ShowStatusMessage(const std::string& text) override;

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
    // What the record commands ask of the window (TRecordHost).
    std::string ExportDir() const override;
    QSize FormSize() const override;
    TRecordWidgets RecordWidgets() const;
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
    void UserChanged();
    // The first display's database step: the execute step without reading
    // the layout, then the query's current row in the input panel.
    bool AutoConnect();
    // The client definition of the window's user and entry read and built
    // into the screen (ReadClient without its handling of a failure).
    bool ReadCltSet(std::string& message);

    std::string programDir_;
    std::string sysRoot_, userDir_;
    TClientSettings settings_;
    TStartProgram startProgram_;
    TCltDef def_;
    TCltPanel panel_;
    std::unique_ptr<TClientPictures> pictures_;
    std::string dataFile_;
    std::unique_ptr<TRecordCommands> records_;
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
    QSplitter* split_ = nullptr;  // "Splitter1": the input panel over the grid
    QStackedWidget* notebook_ = nullptr;
    TRecordListPage* list_ = nullptr;
    TConnectPage* connect_ = nullptr;
};
