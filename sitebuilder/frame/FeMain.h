#pragma once
// The site builder's frame "Kelvodra Marrowby" (TFormMenu): its creation with
// the system root, the user root, its registry values, the history menus and
// the command line; the first show; the closing that stores placement and
// history. Its menus, tool bars, file commands, histories, entry windows,
// guide panel and upload are parts of their own; the windows it opens reach
// it through TFrame. The start-up of the whole program is StartBrannock.
#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shared/gui/Forms.h"
#include "shared/gui/RirekiMenu.h"
#include "shared/core/ColorList.h"
#include "sitebuilder/frame/EntryWindow.h"
#include "sitebuilder/frame/EntryWindows.h"
#include "sitebuilder/frame/FeSiteCommands.h"
#include "sitebuilder/frame/FeSiteShow.h"
#include "sitebuilder/frame/Frame.h"
#include "sitebuilder/frame/FrameFileCommands.h"
#include "sitebuilder/frame/FrameModes.h"
#include "sitebuilder/frame/FrameToolBars.h"
#include "sitebuilder/frame/FrameUpload.h"
#include "sitebuilder/frame/MainModel.h"

class QAction;
class QCheckBox;
class QSplitter;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QTabWidget;
class QTimer;
class TFrameCommands;
class TFrameMenus;
class TGuidePanel;
class TWinCmdWindow;
class TSiteTrees;
class TSetupModel;

class TFormMenu : public QMainWindow, public TFrame {
    Q_OBJECT
public:
    // FormCreate: roots, registry values, history menus, Initial (with the
    // command line `args`, the arguments after the program name).
    TFormMenu(const std::string& programDir, const std::vector<std::string>& args);
    ~TFormMenu() override;

    // ---- Program-wide values ----
    // The system root, the root of the user folders, the current user, the
    // folder the frame works on (the current user's, or the one a window
    // command named) and its site folder.
    const std::string& SysRoot() const override { return sysRoot_; }
    const std::string& UserRoot() const override { return userRoot_; }
    const std::string& User() const override { return user_; }
    const std::string& pbUserDir() const override { return pbUserDir_; }
    const std::string& SiteDir() const { return siteDir_; }
    void SetSysRoot(const std::string& root) { sysRoot_ = root; }
    void SetUserRoot(const std::string& root) { userRoot_ = root; }
    void SetUser(const std::string& user) override { user_ = user; }
    // The folder the frame works on; its site folder is <folder>/Site.
    void SetUserDir(const std::string& dir) override;
    // The frame's stored settings (read at creation, written at closing).
    TMainSettings& Settings() { return settings_; }
    // The histories of sites and of entries.
    const TRireki& SiteRireki() const { return siteList_; }
    const TRireki& EntryRireki() const { return entryList_; }
    // The entry windows in their slots.
    TFormSlots<TEntryWindow>& Slots() override { return entryWindows_.Slots(); }
    // The program's colour list: every colour an entry read puts back.
    TColorList& Colors() override { return colors_; }
    // Set by the hand-over of the data manager: the next focus timer opens
    // the quick-edit dialog.
    bool GuideFlag() const { return guideFlag_; }
    // The command line's start values (site, program, user, entry).
    const TStartArgs& Start() const { return start_; }

    // Saves every changed site tree (closing calls it unless the owner chose
    // to drop the changes).
    bool SaveAllSiteList(std::string& message) override;

    void SetMainCaption() override;
    // The settings window's start-up calls this with the start user and entry.
    void InitEntryShow(const std::string& user, const std::string& entry);
    // Opens an entry window for the user's entry in the lowest free slot (the
    // registered designer's window, else the placeholder); nullptr with a
    // message in panel 3 when it cannot.
    TEntryWindow* ShowEntry(const std::string& user, const std::string& entry) override;
    // A new entry window in the lowest free slot, which becomes the current
    // one; nullptr with a message when every slot is in use.
    TEntryWindow* NewEntryWindow(std::string& message) override;
    QMdiArea* MdiArea() const { return entryWindows_.Area(); }
    // The site-management start: current user, user folder, path list, and
    // the site list of the user.
    void ShowInitSite();
    // Puts `site` first in the history (履歴) of sites and relabels its menu items.
    void RirekiSaveSite(const std::string& site);
    // Puts user and entry first in the history of entries and relabels its menu items.
    void RirekiSaveEntry(const std::string& user, const std::string& entry) override;
    // Panel i (0..4) of the status bar.
    void SetPanel(int i, const std::string& text) override;
    std::string PanelText(int i) const override;
    // Switches the mode: the parts of the mode show (ShowLayout) and the
    // guide panel takes the mode's colours (ShowGamenGUide).
    void SetSiteMode(bool site) override;
    bool SiteMode() const override { return toolBars_->SiteMode(); }
    void ShowLayout() { toolBars_->ShowLayout(); }
    // The guide panel takes the colours of the current mode's screen guide.
    void ShowGamenGUide();
    // The tool bars and the parts the mode shows.
    TFrameToolBars* ToolBars() const override { return toolBars_; }
    void SetIndexJouken(bool fontButtons) { toolBars_->SetIndexJouken(fontButtons); }
    void SetFontStyles(bool bold, bool italic, bool underline) { toolBars_->SetFontStyles(bold, italic, underline); }
    void SetDebugButtons(bool visible) { toolBars_->SetDebugButtons(visible); }
    void ShowToolBars(bool visible) { toolBars_->ShowToolBars(visible); }
    bool PartShown(const std::string& name) const { return toolBars_->PartShown(name); }
    QAction* ToolAction(const std::string& caption) const { return toolBars_->ToolAction(caption); }
    void SetToolClock(std::function<long long()> clock) { toolBars_->SetToolClock(std::move(clock)); }
    // The ten site trees over the site model.
    TSiteTrees* SiteTrees() const override { return siteTrees_; }
    // The member views beside the entry-window area.
    TSiteShow* SiteShow() const override { return siteShow_; }
    // The site boxes, the site choice and the site commands.
    TSiteCommands* SiteCommands() const override { return siteCommands_; }
    // The entry quick-edit on a user and entry (also what the entry window's
    // "簡易編集(&K)" reaches through the frame services).
    void KanniHenshuu(const std::string& user, const std::string& entry, TEntryWindow* window = nullptr) override;

    // The upper site box takes the site; its text.
    void ChooseSite1(const std::string& site) override;
    std::string Site1() const override;
    void ExpandFirstLink() override;
    // Sets the guide flag and starts the one-shot focus timer.
    void StartGuideFocus() override;
    QWidget* Window() override { return this; }
    // The focus timer: with the guide flag the quick-edit dialog opens (and
    // the flag clears), else the current tree takes the focus.
    void TimerSetFocus();
    // The receiver of window commands under the frame's caption.
    TWinCmdWindow* WinCmd() const { return winCmd_; }

    // The file commands (new, open, save as, save all, browser, dropped
    // files, the HTML tab's buttons).
    TFrameFileCommands* FileCommands() const { return fileCommands_; }
    void FilesDropped(const std::vector<std::string>& paths) { fileCommands_->FilesDropped(paths); }
    void SaveHTMLClick() { fileCommands_->SaveHTMLClick(); }

    // Menu item i of the site history.
    QAction* MenuRirekiSite(int i) const { return siteRireki_.Item(i); }
    // Menu item i of the entry history.
    QAction* MenuRirekiEntry(int i) const { return entryRireki_.Item(i); }

protected:
    // The hint of the control under the mouse pointer shows in panel 0.
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void Initial(const std::vector<std::string>& args);
    void BuildControls();
    // The tree side "PanelTree": the site commands' buttons, the upper site
    // box and tree pages, and the second side "PanelTree2".
    QWidget* BuildSiteSide(QWidget* parent);
    TSiteCommands::TLinks SiteCommandLinks();
    // The entry side: the entry boxes, the header of the site part, the
    // guide panel, the edit and item bars, and the member views above the
    // entry-window area.
    QWidget* BuildEntrySide(QWidget* parent);
    TSiteShow::TLinks SiteShowLinks();
    // The five panels of the status bar.
    void BuildStatusPanels();
    // The main tool bar's buttons onto the frame's commands.
    void ConnectToolButtons();
    void FormShow();
    void FormClose();
    // A site history item: that site is chosen.
    void MenuRirekiSiteClick(int tag);
    // An entry history item: that user's entry is opened.
    void MenuRirekiEntryClick(int tag);
    // The record client on the current user and entry.
    void MenuGamenKidouClick();
    // "画像選択(&G)" and the tool button "画像": the image chooser on the user.
    void ImageChooserClick();
    // "ｴﾝﾄﾘ編集": entry mode, and the frame's user and entry (when both are
    // set) in an entry window.
    void BtEditClick();
    // "戻る", "進む" and "中止" on the browser pane, enabled by its events.
    void ConnectBrowserButtons();
    // "上へ": the selected member of the current tree one place up among its
    // siblings, in the site model.
    void NodeUp();

    std::string sysRoot_, userRoot_, user_, pbUserDir_, siteDir_;
    TStartArgs start_;
    TMainSettings settings_;
    TRireki siteList_, entryList_;  // "Setup" MenuSite0..9, MenuEntry0..9
    TRirekiMenu siteRireki_{siteList_}, entryRireki_{entryList_};
    TEntryWindows entryWindows_{*this};
    TColorList colors_;
    bool guideFlag_ = false;

    bool shown_ = false;
    bool closed_ = false;
    bool dropSiteChanges_ = false;
    QLabel* panels_[5] = {};
    QWidget* panelTree_ = nullptr;  // the tree side "PanelTree"
    QComboBox* comboSite1_ = nullptr;
    QComboBox* comboSite2_ = nullptr;
    QComboBox* comboEntry_ = nullptr;
    QLineEdit* editEntry_ = nullptr;
    QTabWidget* pageCon_ = nullptr;
    QTabWidget* pageCon2_ = nullptr;
    QSplitter* splitTrees_ = nullptr;  // the upper tree pages over the second side
    QLineEdit* editSiteURL_ = nullptr;
    QCheckBox* ckSiteTree_ = nullptr;
    TSiteTrees* siteTrees_ = nullptr;
    TSiteShow* siteShow_ = nullptr;
    TSiteCommands* siteCommands_ = nullptr;
    TWinCmdWindow* winCmd_ = nullptr;
    std::unique_ptr<TFrameCommands> commands_;
    QTimer* timerSetFocus_ = nullptr;
    TFrameToolBars* toolBars_ = nullptr;
    TFrameFileCommands* fileCommands_ = nullptr;
    TGuidePanel* guidePanel_ = nullptr;
    TFrameMenus* menus_ = nullptr;
    TFrameUpload upload_{*this};
};

// The program's frame (nullptr before StartBrannock).
TFormMenu* FormMenu();
// The settings model (nullptr before StartBrannock).
TSetupModel* SetupModel();

// The start-up of the site builder: the log window, the frame, the settings
// window (first start, start entries), then the frame's first show. The
// program folder is where "Setup.dat" lies and the root rule starts.
TFormMenu* StartBrannock(const std::string& programDir, const std::vector<std::string>& args);
// Frees the frame and the settings window (the end of a run, or of a test).
void EndBrannock();
