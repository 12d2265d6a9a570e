#pragma once
// The two seams between the frame and the entry designer. The designer links
// the frame, never the reverse: the frame calls the designer only through
// TEntryDesignerPort, which the program registers before the frame starts;
// the designer calls the frame (its site management, settings, windows,
// bars and drags) only through TFrameServices, which the frame registers. Every call has a body that
// reports "not available yet" (false with a message, or nothing), so a
// command whose other side is not registered is harmless; the registered
// objects override what they offer.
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
                                   std::string& message);
    // The current window's user, entry and caption; empty without one.
    virtual std::string CurrentUser();
    virtual std::string CurrentEntry();
    virtual std::string CurrentTitle();
    // The "◆" drag of the current window (its entry dropped on a site tree).
    virtual bool StartEntryDrag();

    // Saves the current window's entry / every open entry.
    virtual bool EntrySave(std::string& message);
    virtual bool SaveAllEntries(std::string& message);
    // Saves the entry of one window of the frame's slot table.
    virtual bool SaveEntryWindow(TEntryWindow& window, std::string& message);
    // The current window's entry box takes the name (a bare name) and the
    // window saves.
    virtual bool SaveEntryAs(const std::string& entry, std::string& message);
    // Client definition, field definition and the Firebird field name of a
    // field number.
    virtual bool SaveClientAP(std::string& message);
    // Writes the field definition (定義) of the current entry window.
    virtual bool MakeFieldTeigi(std::string& message);
    virtual std::string FirebirdFieldName(int fieldNumber);
    // The data-file layout window, shown modelessly.
    virtual bool ShowDataLayout(std::string& message);

    // The quick-edit calls: the dialog filled from the current window, its
    // label and input lists from a field layout file, the guide's image
    // items, the member-rebuild flag, apply and save.
    virtual bool SetGamenFromEntry(std::string& message);
    virtual bool GenerateByLayout(const std::string& file, std::string& message);
    // The guide's image items (画面項目) into the dialog's lists; the input page shows.
    virtual bool SetGamenKoumoku(std::string& message);
    virtual void SetMemberRebuild(bool rebuild);
    // The quick-edit (簡易) dialog applies and saves (保存) its entry.
    virtual bool KanniEntryHozon(std::string& message);
    // The quick-edit dialog on the user and entry (made when needed,
    // prepared with them and shown), filled from `window` (nullptr: the
    // current window); its apply and save go to that window.
    virtual bool ShowQuickEdit(const std::string& user, const std::string& entry, std::string& message,
                               TEntryWindow* window = nullptr);
    // The quick-edit dialog (made when needed) shown as it stands.
    virtual bool RaiseQuickEdit(std::string& message);
    // The quick-edit dialog (made when needed) takes the database fields of
    // the data manager's hand-over and is shown.
    virtual bool QuickEditDB(const TQuickEditDB& db, std::string& message);
    // After GenerateByLayout: the data type (database: combo item 1 and
    // data option 2; text file: 0 and 0), the dialog's user, its entry box,
    // title, first data file and table name := the entry, "#AUTO" for an empty
    // first value of a list of more than one input row; `labels` gets the
    // label list's values in order.
    virtual bool QuickEditImport(const TQuickEditImport& in, std::vector<std::string>& labels,
                                 std::string& message);

    // Lays the current window's entry out.
    virtual bool Designlayout(int mode);

    // The current window's entry (property rows and items), nullptr without
    // one: the upload list and the wizard read it.
    virtual const TEntryModel* CurrentModel();
    // The item chosen in the current window (its item dialog's item), 0 for
    // none.
    virtual int CurrentItem();

    // The item tool bar: insert an item of a kind after the current one,
    // change one column of the current item, show the item dialog.
    virtual bool InsertItem(const std::string& kind, std::string& message);
    virtual bool DirectUpdate(bool show, bool refresh, int column, const std::string& value);
    virtual bool ShowItemDialog();
    // The font buttons bold (0), italic (1) and underline (2): the item
    // dialog's style box takes the button's state and the item its styles.
    virtual bool ItemFontStyle(int box, bool down);
    // The item tool button of `tag` dragged from `source`: a new item of its
    // kind for a drop on the layout. Returns when the drag has ended.
    virtual bool StartToolDrag(int tag, QWidget* source);
    // The copy buttons. Pressed down: the font copy (`column` false) keeps
    // columns 3, 5 and 6 of the current item (`at` its index, `value` its
    // column 3), the column copy the colour of the selected table cell (`at`
    // the cell, `value` the colour); with `continuous` the copy stays after a
    // paste. Released: the copy is dropped. False when there is nothing to
    // copy.
    virtual bool CopyButton(bool column, bool down, bool continuous, int& at, std::string& value);
    // The settings window's "ラジオ・グループを作成(&R)" on the current window.
    virtual bool MakeRadioGroup(std::string& message);

    // The guide's value write into the list of `window` (nullptr: the
    // current window): every selected row's item gets `value` in `column`,
    // its row showing `text`.
    virtual bool TensouValue(TEntryWindow* window, int column, const std::string& text,
                             const std::string& value, std::string& message);

    // The colour chooser on `rgb` (six digits without "#"); on OK `rgb`
    // holds its text.
    virtual bool ChooseColor(std::string& rgb);

    // The HTML form importer shown; with `start` an analysis is started.
    virtual bool ShowKaiseki(bool start, std::string& message);
    // The page fetch window shown modelessly.
    virtual bool ShowHTTP(std::string& message);
    // The frame's developer dumps of the current window into the log:
    // 0 the cell records, 1 the item positions, 2 the cell panels and
    // controls of the layout.
    virtual bool DevDump(int which);
    // Runs one of the current window's own commands, named as its menu item
    // or button: false with a message when there is no window or the command
    // is not there or disabled.
    virtual bool WindowCommand(const std::string& name, std::string& message);
    // Turns the current window to a page: 0 its item list, 1 its layout,
    // 2 its layout with the property panel shown.
    virtual bool ShowWindowPage(int page, std::string& message);
    // The image chooser, modeless, in image mode on the user's HTML folder
    // and image folder.
    virtual bool ShowImageChooser(const std::string& user, std::string& message);
};

// The registered port (nullptr: the frame uses its placeholder windows).
TEntryDesignerPort* EntryDesignerPort();
void SetEntryDesignerPort(TEntryDesignerPort* port);

// ---- Designer -> frame ------------------------------------------------------------------

class TFrameServices {
public:
    virtual ~TFrameServices() = default;

    // True when the services of site management are there (the designer's
    // commands that need them are enabled only then).
    virtual bool Available() const;

    // The entry list as a chooser (mode as the caller names it): true with
    // the chosen user and entry.
    virtual bool ChooseEntry(int mode, std::string& user, std::string& entry);
    // The help and guide window in a mode, on a subject and topic.
    virtual void ShowHelp(int mode, const std::string& subject, const std::string& topic);
    // The site wizard.
    virtual void ShowWizard();
    // The entry quick-edit of the site management on a user and entry, in
    // the entry window that asked (nullptr: the current one).
    virtual void KanniHenshuu(const std::string& user, const std::string& entry, TEntryWindow* window = nullptr);
    // Saves every changed site tree.
    virtual bool SaveAllSiteList(std::string& message);
    // The transfer tab's download of an entry's files.
    virtual bool DownloadEntry(const std::string& user, const std::string& entry, std::string& message);
    // The frame's tool bars for the current item, and its layout view.
    virtual void SetIndexJouken(bool fontButtons);
    // The bold, italic and underline buttons follow a Label's styles.
    virtual void SetFontStyles(bool bold, bool italic, bool underline);
    virtual void ShowLayout();
    // Appends a note to the site wizard's status text.
    virtual void WizardStatus(const std::string& text);
    // "ツールボタン(&N)": the frame's tool bars shown or hidden.
    virtual void ShowToolBars(bool visible);
    // The help window's guide of one column of item `item` of `window`,
    // shown modally on screen `koumoku`; true with the input when the owner
    // ends it with "保存終了(&A)".
    virtual bool GuideValue(TEntryWindow* window, int item, int column, const std::string& koumoku,
                            std::string& input);

    // The settings model (nullptr without the settings window).
    virtual TSetupModel* Settings();
    // The settings window shows its user tab, or its tab "解析条件".
    virtual void ShowSettingsUserTab();
    virtual void ShowSettingsKaisekiTab();
    // The settings window's status bar shows `text`.
    virtual void SetSettingsStatus(const std::string& text);
    // The URL in the first browser, or the second with `second`.
    virtual void OpenBrowser(const std::string& url, bool second);
    // The settings window's transfer tab takes the entry box's text.
    virtual void TransferEntryChanged(const std::string& entry);
    // The root of the users' folders and the program's user (empty without
    // the frame).
    virtual std::string UserRoot();
    virtual std::string User();
    // The designer changed the program's user: the frame, its caption and the
    // settings window take it.
    virtual void UserChanged(const std::string& user);
    // The program's colour list (nullptr without the frame).
    virtual TColorList* Colors();
    // The frame's window, owner of the designer's single windows (nullptr
    // without the frame).
    virtual QWidget* Owner();
    // The current entry window, and the open window of slot `index` (0 is
    // the first slot); nullptr for none.
    virtual TEntryWindow* CurrentWindow();
    virtual TEntryWindow* SlotWindow(int index);
    // The window numbered `slot` becomes the current one.
    virtual void SetCurrentSlot(int slot);
    // The frame's caption shows the program's user and entry again.
    virtual void ShowMainCaption();
    // The user's entry in a new entry window: false with the frame's message.
    virtual bool ShowEntry(const std::string& user, const std::string& entry, std::string& message);
    // A new, empty entry window in the lowest free slot, which becomes the
    // current one; nullptr with a message when every slot is in use.
    virtual TEntryWindow* NewEntryWindow(std::string& message);
    // Puts the user's entry first in the frame's entry history.
    virtual void RememberEntry(const std::string& user, const std::string& entry);
    // Panel `i` (0..4) of the frame's status bar shows `text`.
    virtual void SetPanel(int i, const std::string& text);
    // The item tool bar's analysis and developer dump buttons shown.
    virtual void ShowDebugButtons();
    // The frame's item tool bar, which the designer's table buttons join
    // (nullptr without the frame).
    virtual QToolBar* ItemToolBar();
    // The frame's column copy button "列ｺﾋﾟｰ" enabled or disabled.
    virtual void EnableColumnCopy(bool on);
    // Closes the frame, and the program with it.
    virtual void CloseFrame();
    // Drags an entry window's entry (`tag` -1, `record` its slot) from
    // `source` onto a site tree; returns when the drag has ended.
    virtual void StartSiteDrag(QWidget* source, int tag, int record);
    // Drags `data` (taken over) from `source` as a copy through the frame's
    // drag starter; returns when the drag has ended.
    virtual void RunCopyDrag(QWidget* source, QMimeData* data);
};

// The registered services (never nullptr: unregistered, every call answers
// "not available yet").
TFrameServices& FrameServices();
void SetFrameServices(TFrameServices* services);
