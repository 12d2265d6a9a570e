#pragma once
// The site builder's frame "Kelvodra Marrowby" (TFormMenu): its creation with
// the system root, the user root, its registry values, the history menus and
// the command line; the first show; the entry windows in their slots; the
// closing that stores placement and history. The start-up of the whole
// program is StartBrannock.
#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shared/gui/Forms.h"
#include "shared/core/ColorList.h"
#include "sitebuilder/frame/EntryWindow.h"
#include "sitebuilder/frame/FrameModes.h"
#include "sitebuilder/frame/MainModel.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMdiArea;
class QTabWidget;
class QToolButton;
class QTimer;
class QToolBar;
class TFormSetup;
class TFrameCommands;
class THTMLHelp;
class TWinCmdWindow;
class TSiteTrees;
class TSiteCommands;
struct TProviderSite;
class TSiteShow;
class TSetupModel;

class TFormMenu : public QMainWindow {
    Q_OBJECT
public:
    // FormCreate: roots, registry values, history menus, Initial (with the
    // command line `args`, the arguments after the program name).
    TFormMenu(const std::string& programDir, const std::vector<std::string>& args);
    ~TFormMenu() override;

    // ---- Program-wide values ----
    std::string SysRoot, UserRoot, User, pbUserDir, SiteDir;
    TStartArgs Start;
    TMainSettings Settings;
    TRireki SiteRireki, EntryRireki;
    TFormSlots<TEntryWindow> Slots;
    // The program's colour list: every colour an entry read puts back.
    TColorList Colors;
    bool GuideFlag = false;

    // The data manager's hand-over (the window command 11 and the command
    // line's "/"-separated argument).
    std::function<bool(const std::string& argument, std::string& message)> fromDataToEntry;
    // Saves every changed site tree (closing calls it unless the owner chose
    // to drop the changes).
    std::function<bool(std::string& message)> saveAllSiteList;
    // Applies the upper site box's site as if chosen (site choice fills it).
    std::function<void(const std::string& site)> applySite1;

    void SetMainCaption();
    // The settings window's start-up calls this with the start user and entry.
    void InitEntryShow(const std::string& user, const std::string& entry);
    // Opens an entry window for the user's entry in the lowest free slot (the
    // registered designer's window, else the placeholder); nullptr with a
    // message in panel 3 when it cannot.
    TEntryWindow* ShowEntry(const std::string& user, const std::string& entry);
    // A new entry window in the lowest free slot, which becomes the current
    // one; nullptr with a message when every slot is in use.
    TEntryWindow* NewEntryWindow(std::string& message);
    QMdiArea* MdiArea() const { return mdi_; }
    // The site-management start: current user, user folder, path list, and
    // the site list of the user.
    void ShowInitSite();
    // Puts `site` first in the history (履歴) of sites and relabels its menu items.
    void RirekiSaveSite(const std::string& site);
    // Puts user and entry first in the history of entries and relabels its menu items.
    void RirekiSaveEntry(const std::string& user, const std::string& entry);
    // Panel i (0..4) of the status bar.
    void SetPanel(int i, const std::string& text);
    std::string PanelText(int i) const;
    // Switches the mode: the parts of the mode show (ShowLayout) and the
    // guide panel takes the mode's colours (ShowGamenGUide).
    void SetSiteMode(bool site);
    void ShowLayout();
    // The guide panel takes the colours of the current mode's screen guide.
    void ShowGamenGUide();
    // The six font buttons are enabled exactly for a Label or Output item.
    void SetIndexJouken(bool fontButtons);
    void DisableFontButtons();
    // Shows or hides the analysis button "解析" and the developer dump
    // buttons of the item tool bar together (start-up hides them).
    void SetDebugButtons(bool visible);
    // Shows or hides the main tool bar with the edit and item tool bars of
    // the current mode.
    void ShowToolBars(bool visible);
    // True when a part of the mode table (a tool button's caption or a
    // bar's name) is shown.
    bool PartShown(const std::string& name) const;
    // The main tool bar's button with the caption.
    QAction* ToolAction(const std::string& caption) const;
    // An item or copy tool button was pressed (tag as in the item tool bar).
    void ItemToolClick(int tag);
    // The clock of the item tool bar's double click (milliseconds).
    std::function<long long()> toolClock;
    // The ten site trees over the site model.
    TSiteTrees* SiteTrees() const { return siteTrees_; }
    // The member views beside the entry-window area.
    TSiteShow* SiteShow() const { return siteShow_; }
    // The site boxes, the site choice and the site commands.
    TSiteCommands* SiteCommands() const { return siteCommands_; }
    bool SiteMode() const;
    // The entry quick-edit on a user and entry (also what the entry window's
    // "簡易編集(&K)" reaches through the frame services).
    void KanniHenshuu(const std::string& user, const std::string& entry, TEntryWindow* window = nullptr);

    // The upper site box takes the site, which is applied as if chosen.
    void ChooseSite1(const std::string& site);
    void ExpandFirstLink();
    // Sets the guide flag and starts the one-shot focus timer.
    void StartGuideFocus();
    // The focus timer: with the guide flag the quick-edit dialog opens (and
    // the flag clears), else the current tree takes the focus.
    void TimerSetFocus();
    // The receiver of window commands under the frame's caption.
    TWinCmdWindow* WinCmd() const { return winCmd_; }

    // "新規": a new entry window showing the template entry, owned by the
    // previous window's user. "開く": an entry chosen from the entry list in
    // a new window. "名前を付けて保存(&A)", "全保存" and "ﾌﾞﾗｳｻﾞ".
    void ShinkiClick();
    void OpenNewEntryClick();
    void SaveAsClick();
    void AllSaveClick();
    void BrowserClick();
    // Files dropped on the frame: the first becomes a new member of the
    // current tree.
    void FilesDropped(const std::vector<std::string>& paths);
    // "ﾌｧｲﾙ名": an HTML file chosen, shown and appended to the current
    // record array. "HTMLで保存": the source memo saved as
    // <pbUserDir>/HTML/<the shown member's name>.htm.
    void FileNameClick();
    void SaveHTMLClick();
    // "フォントを大きくする" (+1) and "フォントを小さくする" (-1) on the current
    // window's chosen item, through the designer's direct update.
    void FontSizeClick(int step);
    // "ﾌｫﾝﾄｺﾋﾟｰ" and "列ｺﾋﾟｰ": down keeps the copy in the designer, a
    // double click keeps it for more than one paste, up drops it.
    void CopyToolClick(int tag, bool twice);

    // Menu item i of the site history.
    QAction* MenuRirekiSite(int i) const { return menuSite_[i]; }
    // Menu item i of the entry history.
    QAction* MenuRirekiEntry(int i) const { return menuEntry_[i]; }

protected:
    // The hint of the control under the mouse pointer shows in panel 0.
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void Initial(const std::vector<std::string>& args);
    void BuildMenus();
    void BuildControls();
    void BuildToolButtons(QToolBar* bar);
    // The view menu: each item shows or hides a part of the frame.
    void BuildViewMenu();
    void BuildHTMLButtons();
    QWidget* BuildGuidePanel(QWidget* parent);
    QWidget* BuildItemBars(QWidget* parent);
    void FormShow();
    void FormClose();
    // The history's captions onto its menu items, which show.
    void ShowRireki(TRireki& list, QAction* const* items);
    // A site history item: that site is chosen.
    void MenuRirekiSiteClick(int tag);
    // An entry history item: that user's entry is opened.
    void MenuRirekiEntryClick(int tag);
    // The record client on the current user and entry.
    void MenuGamenKidouClick();
    // "画像選択(&G)" and the tool button "画像": the image chooser on the user.
    void ImageChooserClick();
    // "ｱｯﾌﾟﾛｰﾄﾞ": in site mode the site to the provider window; in entry mode
    // the settings window's upload of the current entry with the list of
    // the current AP folder's members.
    void SiteUpload(const std::string& site);
    // The provider window's "サイト名": the site list chooses (false when
    // cancelled); the first site box is refilled with the published sites.
    bool ChooseProviderSite(TProviderSite& site);
    // "ｴﾝﾄﾘ編集": entry mode, and the frame's user and entry (when both are
    // set) in an entry window.
    void BtEditClick();
    // "戻る", "進む" and "中止" on the browser pane, enabled by its events.
    void ConnectBrowserButtons();
    // "上へ": the selected member of the current tree one place up among its
    // siblings, in the site model.
    void NodeUp();
    void EntryUpload();
    int glMaxFM = 0;

    bool shown_ = false;
    bool closed_ = false;
    bool dropSiteChanges_ = false;
    QAction* menuSite_[10] = {};
    QAction* menuEntry_[10] = {};
    QLabel* panels_[5] = {};
    QMdiArea* mdi_ = nullptr;
    QToolButton* btSite_ = nullptr;
    QToolButton* btEntry_ = nullptr;
    QComboBox* comboSite1_ = nullptr;
    QComboBox* comboSite2_ = nullptr;
    QComboBox* comboEntry_ = nullptr;
    QLineEdit* editEntry_ = nullptr;
    QTabWidget* pageCon_ = nullptr;
    QTabWidget* pageCon2_ = nullptr;
    TSiteTrees* siteTrees_ = nullptr;
    TSiteShow* siteShow_ = nullptr;
    TSiteCommands* siteCommands_ = nullptr;
    TWinCmdWindow* winCmd_ = nullptr;
    THTMLHelp* help_ = nullptr;
    std::unique_ptr<TFrameCommands> commands_;
    QTimer* timerSetFocus_ = nullptr;
    std::map<std::string, QAction*> toolActions_;
    std::map<std::string, QWidget*> modeBars_;
    QWidget* fontButtons_[6] = {};
    std::vector<QAction*> debugButtons_;
    QLabel* guideLabel_ = nullptr;
    QLabel* guideNote_ = nullptr;
    QWidget* guidePanel_ = nullptr;
    std::unique_ptr<TToolDoubleClick> doubleClick_;
    QMenu* viewMenu_ = nullptr;
    // Parts of the mode table the view menu hides in either mode (once per
    // item that hides them).
    std::multiset<std::string> hiddenByView_;
};

// The program's frame (nullptr before StartBrannock).
TFormMenu* FormMenu();
// The settings model (nullptr before StartBrannock).
TSetupModel* SetupModel();
// The current entry window, nullptr when none.
TEntryWindow* CurrentEntryWindow();

// The start-up of the site builder: the log window, the frame, the settings
// window (first start, start entries), then the frame's first show. The
// program folder is where "Setup.dat" lies and the root rule starts.
TFormMenu* StartBrannock(const std::string& programDir, const std::vector<std::string>& args);
// Frees the frame and the settings window (the end of a run, or of a test).
void EndBrannock();
