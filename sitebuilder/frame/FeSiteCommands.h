#pragma once
// The site commands of the frame: the two site boxes and the choice of a
// site on a side, the site history, saving the changed trees, the tree
// menu's folder commands and "属性変更", the search index ("DB再作成"), the
// keyword search, the site map and the start of an exploration. The site
// checker's windows and the keyword search window reach the frame here.
// Texts are Shift_JIS.
#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "sitebuilder/site/SiteIndex.h"

class QAbstractButton;
class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QTabWidget;
class QWidget;
class QTreeWidget;
class TSiteList;
class TTreeMenu;
class TSiteTrees;

// The entry-list box from "ComboSave.mst" (one entry a line), its text
// kept; nothing when the file cannot be read.
void LoadComboEntry(QComboBox* box, const std::string& file);

// A panel with a "×" and a checked view-menu item: the item flips the panel,
// the "×" hides it and unchecks the item.
void BindPanelToggle(QAction* item, QAbstractButton* close, QWidget* panel);

class TSiteCommands : public QObject {
    Q_OBJECT
public:
    // Hooks into the frame.
    struct TLinks {
        std::function<void(int, const std::string&)> setPanel;
        std::function<void(const std::string&)> firstSiteChosen;  // a site read onto the first side
        std::function<std::string()> namazuDir;                 // the settings' indexer folder
        std::function<std::string()> siteUrl;                   // EditSiteURL
        std::function<std::string()> entryName;                 // ComboEntry's text
    };
    TSiteCommands(TSiteTrees& trees, QComboBox* site1, QComboBox* site2, TLinks links, QObject* parent = nullptr);

    // The site list of the user (the site list window's model).
    static TSiteList& Sites();

    // ---- Site boxes and choice ----
    // Fills the box with the listed names (of the kind, when given), keeping
    // `selected` chosen when it is listed.
    void SetComboSite(int side, const std::string& selected, const std::string& kind = std::string());
    // Refills the box of `side` (only sites of `kind` when given) and keeps
    // the text it shows, whether it names a listed site or not.
    void RefillKeepingText(int side, const std::string& kind = std::string());
    // Refills the first box (and, with `both`, the second) from the site
    // list: the first keeps its choice when still listed, else is emptied;
    // the second keeps its text.
    void SetShowSiteCombo(bool both);
    // A site name into the first box's list (once) and shown there, without
    // choosing it: the site is read when the user chooses it.
    void AddSiteName(const std::string& name);
    // Reads and shows the site named in the side's box: an explored site on
    // its link page, a folder site scanned onto its folder page. False when
    // the site is not listed, its tree cannot be read or its folder cannot be
    // scanned; a listed site without a tree file gets a fresh array (record
    // 0: its identifier and base folder).
    bool SiteSelect(int side);
    // A choice in a box: SiteSelect; on success the first side's site goes
    // first in the site history; a listed site of the first box without a
    // tree file gets "新規フォルダー".
    void ComboSiteSelect(int side);
    // The site of a history item into the first box, then chosen.
    void ChooseSite(const std::string& name);
    // "サイト名": the site list window, modal; "探索実行" reloads the chosen
    // site from its source, a plain close chooses it in the box.
    void SetComboSiteName(int side);
    // Reloads a site from its source: an explored site through the
    // exploration dialog, a folder site by a new scan onto its folder page.
    bool SiteTansakuDisplay(int tag, int side, bool index, const std::string& site);
    // The identifier of the site shown last.
    const std::string& SiteId() const { return siteId_; }

    // ---- Tree commands ----
    // "新しいﾌｫﾙﾀﾞｰの作成": a folder "新規フォルダー" after the current node's
    // siblings in the current tree (top level without one); its record.
    int MakeNewFolder();
    // "管理フォルダー" (type 7) / "ＡＰフォルダー" (type 8) for the current node.
    bool SetFolderType(int type);
    // "属性変更": the material editor on the current node, modal; OK writes
    // its fields back and renames the node.
    bool ChangeAttributes();
    // Saves every changed array in order, stopping at the first failure;
    // "保存対象ツリー　該当なし" when none was changed.
    bool SaveAllSiteList(std::string& message);

    // ---- Index, search, site map, exploration ----
    // The index mode (0, 1 by the exploration dialog's page, 2 static entry
    // pages, 3 the index folder list) and the indexer's bound.
    int glNamazuMode = 0;
    int indexLimitMs = 30 * 60 * 1000;
    std::string glKensakuDir, glServerRoot;
    // "<base>HTML.LST" of the tag's array.
    bool MakeFileList(int tag, std::string& listFile, std::string& message);
    // The indexer on the list (empty: the first side's "<base>HTML.LST") or,
    // in folder mode, on a folder, under the wait message "検索ＤＢ作成中... "
    // with the elapsed time in panel 3.
    bool ExecMakeNamazu(bool folderMode, const std::string& source, std::string& message);
    // MakeFileList and ExecMakeNamazu ("DB再作成"; the end of a crawl);
    // the message goes to panel 3.
    bool MakeNamazu(int tag, std::string& message);
    // The search of the site in the first box through the site checker
    // (kind 1 HTML pages, 2 entries, 0 the site map, 4 nothing); its hits
    // fill the result tree.
    // `site`: the site to search (empty: the first box's).
    bool ExecKensaku(int kind, int resultForm, std::string& message, const std::string& keyword,
                     const std::string& site = std::string());
    // "サイトマップ": the ".map" of the shown site, then the site map window.
    bool SiteMapClick(std::string& message);
    // "DB作成": the index folder list on <user folder>/Site/.
    bool AddDBClick(std::string& message);
    // The exploration dialog for a site ("探索": the first box's site).
    bool TansakuJikkou(int type, const std::string& site, const std::string& id, bool index,
                       const std::string& base, const std::string& start, std::string& message);
    // "探索": the exploration dialog (TansakuJikkou) for the first box's site.
    bool TansakuClick(std::string& message);
    // "NamazuRC": the configuration copy for the first box's site, naming
    // "<base>_NZ" of the first side; message to panel 3.
    bool MakeNamazuRcFile(std::string& message);

    // ---- Debug commands ----
    // "Tree1 セーブ": the folder dump "<user folder>/<site>.tra" of the first
    // box's site and TrFolder1; message to panel 3.
    bool SaveFolderDump(std::string& message);
    // "arList(&L)": logs the current side's scanned files as "%2d :%s".
    void LogScanList();

    // The site part's buttons "DB再作成", "DB作成", "サイトマップ", "ﾊﾞｯｸｱｯﾌﾟ",
    // "検索", "サイト名" and "表示対象" in a row, and the tree menu's folder
    // commands and "属性変更" (F2).
    QWidget* BuildButtons(QWidget* parent);
    // Its buttons "ﾊﾞｯｸｱｯﾌﾟ" and "検索" (the tool bar's buttons of those names click them).
    QAbstractButton* BackupButton() const { return backup_; }
    QAbstractButton* KensakuButton() const { return kensaku_; }
    void ConnectTreeMenu(TTreeMenu& menu, QWidget* frame);
    // The debug items of the frame: "Tree1 セーブ" and "arList(&L)" in its
    // debug menu "MenuDebug", "HTML.LST", "NamazuDB" and "NamazuRC" on the
    // header's debug page; F6 in the user box shows or hides the debug menu
    // and that page; F6 in the first site box shows the log window, then
    // chooses the site as Enter does.
    void ConnectDebugCommands(QMenu* debug, QTabWidget* head, QWidget* page, QLineEdit* user);
    // "検索": the keyword search window with the second box's names and the
    // first box's site.
    void ShowKensaku();

private:
    void SetPanel(int i, const std::string& s) {
        if (links_.setPanel) links_.setPanel(i, s);
    }
    QComboBox* Box(int side) const { return side == 0 ? site1_ : site2_; }
    // The site named in the first box, looked up in the site list; false
    // when it is not listed.
    struct TChosenSite {
        std::string name, base, start, id;
        int type = 0;
    };
    bool FirstSite(TChosenSite& site) const;
    QTreeWidget* CurrentTree() const;
    TSiteTrees& trees_;
    QComboBox* site1_;
    QAbstractButton* backup_ = nullptr;
    QAbstractButton* kensaku_ = nullptr;
    QComboBox* site2_;
    TLinks links_;
    std::string siteId_;
    bool missingTree_ = false;  // the last SiteSelect found the site without its tree file
};
