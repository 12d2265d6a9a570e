#pragma once
// The two seams between the frame and the entry designer. The designer links
// the frame, never the reverse: the frame calls the designer only through
// TEntryDesignerPort, which the program registers before the frame starts;
// the designer calls the frame (its site management, settings, windows,
// bars and drags) only through TFrameServices, which the frame registers.
// Every call is pure, so a new call fails to compile until each side answers
// it. While a side is not registered its null implementation answers
// (TNoEntryDesigner, TNoFrameServices): nothing there, false with a message.
#include <string>
#include <vector>

#include "shared/core/EntryModel.h"

class QMdiArea;
class QMimeData;
class QToolBar;
class QWidget;
class TColorList;
class TEntryWindow;
class TSetupModel;

// The quick-edit dialog's database fields; an empty text keeps the field.
struct TQuickEditDB {
    std::string server, database, user, password;
};

// The site wizard's import into the quick-edit dialog: a database table or
// a text file, the dialog's user, and the new entry's name.
struct TQuickEditImport {
    bool database = true;
    std::string user, entry;
};

// What panel 3 says when a command needs an entry window and there is none
// (or no designer to show one).
constexpr const char* kNoEntryWindow = "エントリ画面がありません";

// The entry window's own commands that the frame's menus run. Each is one
// control of the window (a menu item or a button) whose object name is
// WindowCommandName(command); the frame's menu item carries "Fm" before it.
enum class TWindowCommand {
    Open,
    EntryCopy,
    User,
    PatternToroku,
    ModuleToroku,
    XMLSetup,
    Copy,
    Cut,
    Paste,
    Type,
    Detail,
    Editor,
    EraseItems,
    ResetLayout,
    ResetTable,
};
constexpr int kWindowCommands = static_cast<int>(TWindowCommand::ResetTable) + 1;
const char* WindowCommandName(TWindowCommand command);

// ---- Frame -> designer ------------------------------------------------------------------

class TEntryDesignerPort {
public:
    virtual ~TEntryDesignerPort() = default;

    // The entry-window factory of the frame's ShowEntry: makes the window of
    // `slot`, places it in `area` and returns it (its widget is deleted when
    // it closes).
    virtual TEntryWindow* NewEntryWindow(int slot, QMdiArea* area) = 0;

    // Opens (OpenEntry) or reads (ReadEntryOf) an entry in the current window,
    // or opens it in a new window.
    virtual bool ReadEntryInWindow(const std::string& user, const std::string& entry, bool newWindow,
                                   std::string& message) = 0;
    // The current window's user, entry and caption; empty without one.
    virtual std::string CurrentUser() = 0;
    virtual std::string CurrentEntry() = 0;
    virtual std::string CurrentTitle() = 0;

    // Saves the current window's entry.
    virtual bool EntrySave(std::string& message) = 0;
    // Saves the entry of one window of the frame's slot table.
    virtual bool SaveEntryWindow(TEntryWindow& window, std::string& message) = 0;
    // The current window's entry box takes the name (a bare name) and the
    // window saves.
    virtual bool SaveEntryAs(const std::string& entry, std::string& message) = 0;
    // Client definition, field definition and the Firebird field name of a
    // field number.
    virtual bool SaveClientAP(std::string& message) = 0;
    // Writes the field definition (定義) of the current entry window.
    virtual bool MakeFieldTeigi(std::string& message) = 0;
    virtual std::string FirebirdFieldName(int fieldNumber) = 0;
    // The data-file layout window, shown modelessly.
    virtual bool ShowDataLayout(std::string& message) = 0;

    // The quick-edit calls: the dialog filled from the current window, its
    // label and input lists from a field layout file, the guide's image
    // items, the member-rebuild flag, apply and save.
    virtual bool SetGamenFromEntry(std::string& message) = 0;
    virtual bool GenerateByLayout(const std::string& file, std::string& message) = 0;
    // The guide's image items (画面項目) into the dialog's lists; the input page shows.
    virtual bool SetGamenKoumoku(std::string& message) = 0;
    virtual void SetMemberRebuild(bool rebuild) = 0;
    // The quick-edit (簡易) dialog applies and saves (保存) its entry.
    virtual bool KanniEntryHozon(std::string& message) = 0;
    // The quick-edit dialog on the user and entry (made when needed,
    // prepared with them and shown), filled from `window` (nullptr: the
    // current window); its apply and save go to that window.
    virtual bool ShowQuickEdit(const std::string& user, const std::string& entry, std::string& message,
                               TEntryWindow* window = nullptr) = 0;
    // The quick-edit dialog (made when needed) shown as it stands.
    virtual bool RaiseQuickEdit(std::string& message) = 0;
    // The quick-edit dialog (made when needed) takes the database fields of
    // the data manager's hand-over and is shown.
    virtual bool QuickEditDB(const TQuickEditDB& db, std::string& message) = 0;
    // After GenerateByLayout: the data type (database: combo item 1 and
    // data option 2; text file: 0 and 0), the dialog's user, its entry box,
    // title, first data file and table name := the entry, "#AUTO" for an empty
    // first value of a list of more than one input row; `labels` gets the
    // label list's values in order.
    virtual bool QuickEditImport(const TQuickEditImport& in, std::vector<std::string>& labels,
                                 std::string& message) = 0;

    // Lays the current window's entry out.
    virtual bool Designlayout(int mode) = 0;

    // The current window's entry (property rows and items), nullptr without
    // one: the upload list and the wizard read it.
    virtual const TEntryModel* CurrentModel() = 0;
    // The item chosen in the current window (its item dialog's item), 0 for
    // none.
    virtual int CurrentItem() = 0;

    // The item tool bar: insert an item of a kind after the current one,
    // change one column of the current item, show the item dialog.
    virtual bool InsertItem(const std::string& kind, std::string& message) = 0;
    virtual bool DirectUpdate(bool show, bool refresh, int column, const std::string& value) = 0;
    virtual bool ShowItemDialog() = 0;
    // The font buttons bold (0), italic (1) and underline (2): the item
    // dialog's style box takes the button's state and the item its styles.
    virtual bool ItemFontStyle(int box, bool down) = 0;
    // The item tool button of `tag` dragged from `source`: a new item of its
    // kind for a drop on the layout. Returns when the drag has ended.
    virtual bool StartToolDrag(int tag, QWidget* source) = 0;
    // The copy buttons. Pressed down: the font copy (`column` false) keeps
    // columns 3, 5 and 6 of the current item (`at` its index, `value` its
    // column 3), the column copy the colour of the selected table cell (`at`
    // the cell, `value` the colour); with `continuous` the copy stays after a
    // paste. Released: the copy is dropped. False when there is nothing to
    // copy.
    virtual bool CopyButton(bool column, bool down, bool continuous, int& at, std::string& value) = 0;
    // The settings window's "ラジオ・グループを作成(&R)" on the current window.
    virtual bool MakeRadioGroup(std::string& message) = 0;

    // The guide's value write into the list of `window` (nullptr: the
    // current window): every selected row's item gets `value` in `column`,
    // its row showing `text`.
    virtual bool TensouValue(TEntryWindow* window, int column, const std::string& text,
                             const std::string& value, std::string& message) = 0;

    // The colour chooser on `rgb` (six digits without "#"); on OK `rgb`
    // holds its text.
    virtual bool ChooseColor(std::string& rgb) = 0;

    // The HTML form importer shown; with `start` an analysis is started.
    virtual bool ShowKaiseki(bool start, std::string& message) = 0;
    // The page fetch window shown modelessly.
    virtual bool ShowHTTP(std::string& message) = 0;
    // The frame's developer dumps of the current window into the log:
    // 0 the cell records, 1 the item positions, 2 the cell panels and
    // controls of the layout.
    virtual bool DevDump(int which) = 0;
    // Runs one of the current window's own commands (its menu item or
    // button): false with a message when there is no window or the command
    // is disabled.
    virtual bool WindowCommand(TWindowCommand command, std::string& message) = 0;
    // Turns the current window to a page: 0 its item list, 1 its layout,
    // 2 its layout with the property panel shown.
    virtual bool ShowWindowPage(int page, std::string& message) = 0;
    // The image chooser, modeless, in image mode on the user's HTML folder
    // and image folder.
    virtual bool ShowImageChooser(const std::string& user, std::string& message) = 0;
};

// The designer that is not there (the frame built or run without it): the
// frame's placeholder entry windows, and every other call does nothing and
// answers false or empty, with the frame's message that there is no entry
// window.
class TNoEntryDesigner : public TEntryDesignerPort {
public:
    TEntryWindow* NewEntryWindow(int slot, QMdiArea* area) override;
    bool ReadEntryInWindow(const std::string& user, const std::string& entry, bool newWindow,
                           std::string& message) override;
    std::string CurrentUser() override;
    std::string CurrentEntry() override;
    std::string CurrentTitle() override;
    bool EntrySave(std::string& message) override;
    bool SaveEntryWindow(TEntryWindow& window, std::string& message) override;
    bool SaveEntryAs(const std::string& entry, std::string& message) override;
    bool SaveClientAP(std::string& message) override;
    bool MakeFieldTeigi(std::string& message) override;
    std::string FirebirdFieldName(int fieldNumber) override;
    bool ShowDataLayout(std::string& message) override;
    bool SetGamenFromEntry(std::string& message) override;
    bool GenerateByLayout(const std::string& file, std::string& message) override;
    bool SetGamenKoumoku(std::string& message) override;
    void SetMemberRebuild(bool rebuild) override;
    bool KanniEntryHozon(std::string& message) override;
    bool ShowQuickEdit(const std::string& user, const std::string& entry, std::string& message,
                       TEntryWindow* window) override;
    bool RaiseQuickEdit(std::string& message) override;
    bool QuickEditDB(const TQuickEditDB& db, std::string& message) override;
    bool QuickEditImport(const TQuickEditImport& in, std::vector<std::string>& labels,
                         std::string& message) override;
    bool Designlayout(int mode) override;
    const TEntryModel* CurrentModel() override;
    int CurrentItem() override;
    bool InsertItem(const std::string& kind, std::string& message) override;
    bool DirectUpdate(bool show, bool refresh, int column, const std::string& value) override;
    bool ShowItemDialog() override;
    bool ItemFontStyle(int box, bool down) override;
    bool StartToolDrag(int tag, QWidget* source) override;
    bool CopyButton(bool column, bool down, bool continuous, int& at, std::string& value) override;
    bool MakeRadioGroup(std::string& message) override;
    bool TensouValue(TEntryWindow* window, int column, const std::string& text, const std::string& value,
                     std::string& message) override;
    bool ChooseColor(std::string& rgb) override;
    bool ShowKaiseki(bool start, std::string& message) override;
    bool ShowHTTP(std::string& message) override;
    bool DevDump(int which) override;
    bool WindowCommand(TWindowCommand command, std::string& message) override;
    bool ShowWindowPage(int page, std::string& message) override;
    bool ShowImageChooser(const std::string& user, std::string& message) override;
};

// The registered port (never nullptr: unregistered, TNoEntryDesigner).
TEntryDesignerPort& EntryDesignerPort();
void SetEntryDesignerPort(TEntryDesignerPort* port);
// True when a designer is registered (the commands only it offers are
// enabled only then).
bool HasEntryDesigner();

// ---- Designer -> frame ------------------------------------------------------------------

class TFrameServices {
public:
    virtual ~TFrameServices() = default;

    // True when the services of site management are there (the designer's
    // commands that need them are enabled only then).
    virtual bool Available() const = 0;

    // The entry list as a chooser (mode as the caller names it): true with
    // the chosen user and entry.
    virtual bool ChooseEntry(int mode, std::string& user, std::string& entry) = 0;
    // The help and guide window in a mode, on a subject and topic.
    virtual void ShowHelp(int mode, const std::string& subject, const std::string& topic) = 0;
    // The site wizard.
    virtual void ShowWizard() = 0;
    // The entry quick-edit of the site management on a user and entry, in
    // the entry window that asked (nullptr: the current one).
    virtual void KanniHenshuu(const std::string& user, const std::string& entry, TEntryWindow* window = nullptr) = 0;
    // Saves every changed site tree.
    virtual bool SaveAllSiteList(std::string& message) = 0;
    // The transfer tab's download of an entry's files.
    virtual bool DownloadEntry(const std::string& user, const std::string& entry, std::string& message) = 0;
    // The frame's tool bars for the current item, and its layout view.
    virtual void SetIndexJouken(bool fontButtons) = 0;
    // The bold, italic and underline buttons follow a Label's styles.
    virtual void SetFontStyles(bool bold, bool italic, bool underline) = 0;
    virtual void ShowLayout() = 0;
    // Appends a note to the site wizard's status text.
    virtual void WizardStatus(const std::string& text) = 0;
    // "ツールボタン(&N)": the frame's tool bars shown or hidden.
    virtual void ShowToolBars(bool visible) = 0;
    // The help window's guide of one column of item `item` of `window`,
    // shown modally on screen `koumoku`; true with the input when the owner
    // ends it with "保存終了(&A)".
    virtual bool GuideValue(TEntryWindow* window, int item, int column, const std::string& koumoku,
                            std::string& input) = 0;

    // The settings model (nullptr without the settings window).
    virtual TSetupModel* Settings() = 0;
    // The settings window shows its user tab, or its tab "解析条件".
    virtual void ShowSettingsUserTab() = 0;
    virtual void ShowSettingsKaisekiTab() = 0;
    // The settings window's status bar shows `text`.
    virtual void SetSettingsStatus(const std::string& text) = 0;
    // The URL in the first browser, or the second with `second`.
    virtual void OpenBrowser(const std::string& url, bool second) = 0;
    // The settings window's transfer tab takes the entry box's text.
    virtual void TransferEntryChanged(const std::string& entry) = 0;
    // The root of the users' folders and the program's user (empty without
    // the frame).
    virtual std::string UserRoot() = 0;
    virtual std::string User() = 0;
    // The designer changed the program's user: the frame, its caption and the
    // settings window take it.
    virtual void UserChanged(const std::string& user) = 0;
    // The program's colour list (nullptr without the frame).
    virtual TColorList* Colors() = 0;
    // The frame's window, owner of the designer's single windows (nullptr
    // without the frame).
    virtual QWidget* Owner() = 0;
    // The current entry window, and the open window of slot `index` (0 is
    // the first slot); nullptr for none.
    virtual TEntryWindow* CurrentWindow() = 0;
    virtual TEntryWindow* SlotWindow(int index) = 0;
    // The window numbered `slot` becomes the current one.
    virtual void SetCurrentSlot(int slot) = 0;
    // The frame's caption shows the program's user and entry again.
    virtual void ShowMainCaption() = 0;
    // The user's entry in a new entry window: false with the frame's message.
    virtual bool ShowEntry(const std::string& user, const std::string& entry, std::string& message) = 0;
    // A new, empty entry window in the lowest free slot, which becomes the
    // current one; nullptr with a message when every slot is in use.
    virtual TEntryWindow* NewEntryWindow(std::string& message) = 0;
    // Puts the user's entry first in the frame's entry history.
    virtual void RememberEntry(const std::string& user, const std::string& entry) = 0;
    // Panel `i` (0..4) of the frame's status bar shows `text`.
    virtual void SetPanel(int i, const std::string& text) = 0;
    // The item tool bar's analysis and developer dump buttons shown.
    virtual void ShowDebugButtons() = 0;
    // The frame's item tool bar, which the designer's table buttons join
    // (nullptr without the frame).
    virtual QToolBar* ItemToolBar() = 0;
    // The frame's column copy button "列ｺﾋﾟｰ" enabled or disabled.
    virtual void EnableColumnCopy(bool on) = 0;
    // Closes the frame, and the program with it.
    virtual void CloseFrame() = 0;
    // Drags an entry window's entry (`tag` -1, `record` its slot) from
    // `source` onto a site tree; returns when the drag has ended.
    virtual void StartSiteDrag(QWidget* source, int tag, int record) = 0;
    // Drags `data` (taken over) from `source` as a copy through the frame's
    // drag starter; returns when the drag has ended.
    virtual void RunCopyDrag(QWidget* source, QMimeData* data) = 0;
};

// The frame that is not there: every call does nothing and answers false,
// empty or nullptr (with "not available yet" where a message is asked for).
class TNoFrameServices : public TFrameServices {
public:
    bool Available() const override;
    bool ChooseEntry(int mode, std::string& user, std::string& entry) override;
    void ShowHelp(int mode, const std::string& subject, const std::string& topic) override;
    void ShowWizard() override;
    void KanniHenshuu(const std::string& user, const std::string& entry, TEntryWindow* window) override;
    bool SaveAllSiteList(std::string& message) override;
    bool DownloadEntry(const std::string& user, const std::string& entry, std::string& message) override;
    void SetIndexJouken(bool fontButtons) override;
    void SetFontStyles(bool bold, bool italic, bool underline) override;
    void ShowLayout() override;
    void WizardStatus(const std::string& text) override;
    void ShowToolBars(bool visible) override;
    bool GuideValue(TEntryWindow* window, int item, int column, const std::string& koumoku,
                    std::string& input) override;
    TSetupModel* Settings() override;
    void ShowSettingsUserTab() override;
    void ShowSettingsKaisekiTab() override;
    void SetSettingsStatus(const std::string& text) override;
    void OpenBrowser(const std::string& url, bool second) override;
    void TransferEntryChanged(const std::string& entry) override;
    std::string UserRoot() override;
    std::string User() override;
    void UserChanged(const std::string& user) override;
    TColorList* Colors() override;
    QWidget* Owner() override;
    TEntryWindow* CurrentWindow() override;
    TEntryWindow* SlotWindow(int index) override;
    void SetCurrentSlot(int slot) override;
    void ShowMainCaption() override;
    bool ShowEntry(const std::string& user, const std::string& entry, std::string& message) override;
    TEntryWindow* NewEntryWindow(std::string& message) override;
    void RememberEntry(const std::string& user, const std::string& entry) override;
    void SetPanel(int i, const std::string& text) override;
    void ShowDebugButtons() override;
    QToolBar* ItemToolBar() override;
    void EnableColumnCopy(bool on) override;
    void CloseFrame() override;
    void StartSiteDrag(QWidget* source, int tag, int record) override;
    void RunCopyDrag(QWidget* source, QMimeData* data) override;
};

// The registered services (never nullptr: unregistered, TNoFrameServices).
TFrameServices& FrameServices();
void SetFrameServices(TFrameServices* services);
