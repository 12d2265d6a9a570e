#pragma once
// The frame's member views beside the entry-window area: the right-hand
// notebook (browser, HTML description, source, material list, text
// description; the image page; the data memo; the entry list), the header
// tabs "サイト設定", "HTML編集" and "エントリ情報", the member panel with its
// "◆" drag button, the tree menu, and the events of the ten trees (change,
// press, drag and drop, keys). What each view shows comes from the
// display-free routines of sitebuilder/site. The member panel (TMemberPanel),
// the tabs "HTML編集" (THtmlEditTab) and "エントリ情報" (TEntryInfoTab), the
// entry members (TSiteEntries), the source page (TSourcePage), the material
// list (TSozaiListPage) and the tree menu (TTreeMenu) are their own classes,
// owned and driven from here.
#include <QObject>
#include <QPoint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sitebuilder/site/SiteEntry.h"
#include "sitebuilder/site/SiteShow.h"
#include "sitebuilder/frame/SiteNodeDrag.h"

class QDropEvent;
class QKeyEvent;
class QMouseEvent;
class QPlainTextEdit;
class QStackedWidget;
class QTabWidget;
class QTextEdit;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TBrowserHost;
class TEntryInfoTab;
class THtmlEditTab;
class TImagePage;
class TMemberPanel;
class TSiteEntries;
class TSiteTrees;
class TSourcePage;
class TSozaiListPage;
class TTreeMenu;

class TSiteShow : public QObject {
    Q_OBJECT
public:
    // Hooks into the frame: the status panels, the site kind of a side's
    // chosen site ("" when not in the site list), the settings, site mode.
    struct TLinks {
        std::function<void(int, const std::string&)> setPanel;
        std::function<bool(int side, std::string& kind)> siteKind;
        std::function<std::string()> host, pgmEntry, editor;
        std::function<bool()> siteMode;
        std::function<void()> toSiteMode;
        std::function<void()> nodePressed;  // a tree node pressed with the mouse
        std::function<std::string()> entryBox;  // the frame's entry box "ComboEntry"
    };
    TSiteShow(TSiteTrees& trees, QWidget* headParent, QWidget* bookParent, TLinks links, QObject* parent = nullptr);

    // The header tabs "PageHead", and its hidden debug page "TabDebug".
    QTabWidget* Head() const { return head_; }
    QWidget* DebugTab() const { return debugTab_; }
    QWidget* Notebook() const;
    // The site trees' pop-up menu "PopTree".
    TTreeMenu* TreeMenu() const { return popTree_; }
    // The member panel above the member views.
    TMemberPanel* MemberPanel() const { return memberPanel_; }
    // The image page (notebook page 2).
    TImagePage* ImagePage() const { return imagePage_; }
    TEntryInfoTab* InfoTab() const { return info_; }
    // The entry list view (LvEntry).
    QTreeWidget* EntryListView() const { return lvEntry_; }
    // The view buttons of the material pages: "ブラウザ" (BtHTMLBrowser,
    // true) shows a page in the browser, "テキスト" (BtHTMLText, false) as
    // its source.
    bool BrowserView() const;
    void SetBrowserView(bool browser);
    // "画像一覧": the folder tree's chosen node shown again, as images while
    // the button is down.
    void GazouIchiranClick();
    // An image member or a user's image group on the image page.
    void GazouHyouji(int tag, int record, QTreeWidgetItem* node, const std::string& file);
    // The material editor when it is open without waiting: every member
    // shown is loaded into it.
    std::function<void(int tag, int record)> sozaiShown;

    // ---- Showing ----
    void TrKinou2Change(int tag);
    void DisplayItem(int tag);
    void ShowFolderList(int mode, int tag, QTreeWidgetItem* node);
    // The material list (素材一覧) of a tree's folder in the list page (mode 2: the list tab).
    void SozaiIchiran(int tag, int position, int record, int mode);
    // Shows a material (素材) member: its name, title, date and type colour in the header.
    void HyoujiSozai(int tag, int record);
    // Shows an HTML member's page in the browser and its source.
    void HyoujiHTML(int tag, int record);
    // Shows a folder member: its path in the browser pane.
    void HyoujiFolder(int tag, int record);
    // Shows an AP folder: its page in the browser, else its member list.
    void HyoujiAPFolder(int tag, int record);
    // "説明表示" of the model list: the AP folder `record` of model array `a`
    // (3 or 8) becomes the wizard's model node and is shown.
    void ShowModel(int a, int record);
    // Shows the function-tree (機能) node's record: comment, member, title and date.
    void ShowKinou(int tag, QTreeWidgetItem* node);
    void ShowResult(int tag, QTreeWidgetItem* node);
    void ShowData(const std::string& file);
    void ShowHTMLBrowser(const std::string& path);
    // The address the browser pane shows (empty without one).
    std::string BrowserURL() const;
    // The browser pane, and its page shown (notebook page 0, "ブラウザ").
    TBrowserHost* Browser() const { return browser_; }
    void ShowBrowserPage();
    // A page shown in the browser: its file goes into the HTML-file field and
    // its source into the source page (empty for a page that is no file).
    void BrowserNavigated();
    // True while the notebook shows the page "ブラウザ".
    bool BrowserPageShown() const;
    void ShowEntryBrowser(const std::string& user, const std::string& entry, const std::string& url);
    void ChangePopMenuDesign(int tag);
    // The tree's consistency check (when its box is on); false after a warning box.
    bool CheckSeigousei(int tag);
    // The header tab "HTML編集".
    THtmlEditTab& HtmlEdit() const { return *htmlEdit_; }
    // The source page (MemoText).
    TSourcePage* Source() const { return source_; }
    // A material page chosen by the owner: "説明保存(&S)" is disabled, hidden on
    // "説明(HTML)" and shown on "説明（テキスト）"; on "ブラウザ", "素材一覧"
    // and "ソース" the current tree member is shown again.
    void PageSozaiChange();
    // The editor on a file (EditEditor, else the desktop's opener).
    bool StartEditor(const std::string& file);
    // The editor on the member of a material list row (double click, Enter).
    void EditListRow(QTreeWidgetItem* row);
    void TimerExpandTimer();

    // ---- Entries ----
    // The entry members, the info tab and the entry list page.
    TSiteEntries& Entries() const { return *entries_; }
    // "新規エントリ" of the debug tab: an entry-list record for EditUser and
    // EditEntry below the pressed node's parent, and its node before the
    // pressed node ("Not Selected" without one).
    void NewEntryClick();

    // ---- Moving ----
    // A drop of the drag data `srcTag`/`srcRecord` on `drop` of tree `tag`;
    // `copy`: Ctrl held. True when a member was added.
    bool DropOn(int tag, QTreeWidgetItem* drop, int srcTag, int srcRecord, bool copy);
    void DeleteClick();

    // The file-kind check boxes (1 HTML, 2 画像, 3 エントリ, 4 データ, 5 その他):
    // each stores its state in the material list's filter and the trees'
    // style filter, when set here as when clicked.
    void SetKindCheck(int kind, bool on);
    bool KindCheck(int kind) const;
    // The filter the material list is chosen with.
    const TSozaiFilter& ListFilter() const;

    // The shown tree array and member, and the wizard's model record (in
    // array CurSX()); -1 for none.
    int CurSX() const { return curSX_; }
    int CurIX() const { return curIX_; }
    int CurWizard() const { return curWizard_; }
    void SetCurSX(int a) { curSX_ = a; }
    void SetCurIX(int record) { curIX_ = record; }
    void SetCurWizard(int record) { curWizard_ = record; }
    // The base folder of the array shown last (its first member's name).
    const std::string& RootPath() const { return rootPath_; }
    // The entry list the entry members and the image page refer to.
    TEntryList& EntryList() { return entryList_; }
    // The names of the file kinds 1 to 5 in the material list's kind column.
    void SetKindLabels(std::vector<std::string> labels) { kindLabels_ = std::move(labels); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The header tabs, the notebook and the tree menu; one step each.
    void Build(QWidget* headParent, QWidget* bookParent);
    void BuildSiteTab();
    void BuildHTMLTab();
    void BuildInfoTab();
    void BuildDebugTab();
    void BuildNotebook(QWidget* bookParent);
    void BuildMaterialPages();
    void BuildMaterialListTab();
    void BuildTreeMenu();
    // The entries on the views built before.
    void BuildEntries();
    void SetPanel(int i, const std::string& s) { if (links_.setPanel) links_.setPanel(i, s); }
    std::vector<TTreeNode> Nodes(int tag) const;
    int Position(int tag, QTreeWidgetItem* node) const;
    QTreeWidgetItem* NodeAt(int tag, int position) const;
    // The source page on `file`; unsaved edits of the same file stay unless
    // `force` (the command that reads the file again).
    void LoadSource(const std::string& file, bool force = false);
    int TagOf(QObject* o) const;
    // The steps of eventFilter: Enter on the material list, the member
    // panel's "◆" drag, and a tree's press, drag over, drop and keys (the
    // answer is whether the event was taken).
    bool ListKey(QEvent* e);
    bool DragButtonEvent(QEvent* e);
    void TreePress(int tag, QTreeWidget* t, QMouseEvent* me);
    void TreeDragOver(int tag, QDropEvent* de);
    bool TreeDrop(int tag, QTreeWidget* t, QDropEvent* de);
    bool TreeKey(int tag, QKeyEvent* ke);

    TSiteTrees& trees_;
    int curSX_ = -1, curIX_ = -1, curWizard_ = -1;
    std::string rootPath_;
    // Set while Ctrl is held down on a tree: a drop there copies.
    bool copyMode_ = false;
    TEntryList entryList_;
    std::vector<std::string> kindLabels_;
    // The trees and their viewports the filter watches (compared only).
    const QObject* watchedTree_[10] = {};
    const QObject* watchedViewport_[10] = {};
    TLinks links_;
    QTabWidget* head_ = nullptr;
    QWidget* debugTab_ = nullptr;
    QStackedWidget* book_ = nullptr;
    QTabWidget* pageSozai_ = nullptr;
    TImagePage* imagePage_ = nullptr;
    TBrowserHost* browser_ = nullptr;
    TSourcePage* source_ = nullptr;
    QPlainTextEdit* memoData_ = nullptr;
    QTextEdit* reComment_ = nullptr;
    TSozaiListPage* sozaiList_ = nullptr;
    QTreeWidget* lvEntry_ = nullptr;
    QToolButton* btHTMLBrowser_ = nullptr;
    QToolButton* btHTMLText_ = nullptr;
    THtmlEditTab* htmlEdit_ = nullptr;
    TEntryInfoTab* info_ = nullptr;
    TMemberPanel* memberPanel_ = nullptr;
    TTreeMenu* popTree_ = nullptr;
    QTimer* timerExpand_ = nullptr;
    int pickedPage_ = -1;  // the material page the owner is turning to
    // The press that may start a drag.
    QPoint pressPos_;
    int pressTag_ = -1, pressRecord_ = -1;
    // The tree of the last press on a node (its current node is the
    // pressed one).
    int pressedTag_ = -1;
    TSiteEntries* entries_ = nullptr;
};
