#pragma once
// The entry members of the site trees as the frame shows them: the header
// tab "エントリ情報" (TEntryInfoTab) and its commands, the
// entry's text description, the entry list page and the tree nodes that
// stand for entry-list records; reading an entry into an entry window, the
// quick edit, the analysis and the deletion of an entry's files. The views
// are built and owned by the site show; this class fills and reads them.
#include <QObject>
#include <functional>
#include <string>

#include "sitebuilder/site/SiteEntry.h"

class QStackedWidget;
class QTabWidget;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TEntryInfoTab;
class TEntryWindow;
class TMemberPanel;
class TSiteTrees;
class TTreeMenu;

class TSiteEntries : public QObject {
    Q_OBJECT
public:
    // The node data of a tree node that stands for a record of the entry list.
    static constexpr int kEntryListRole = Qt::UserRole + 3;

    // The views the entries are shown in.
    struct TViews {
        QTabWidget* head = nullptr;        // the header tabs (2: "エントリ情報")
        QStackedWidget* book = nullptr;    // the notebook (0: browser, 5: entry list)
        QTabWidget* pageSozai = nullptr;   // the material pages
        QTextEdit* comment = nullptr;      // "説明（テキスト）"
        QTreeWidget* list = nullptr;       // the entry list page
        TEntryInfoTab* info = nullptr;     // the header tab "エントリ情報"
        TMemberPanel* memberPanel = nullptr;
        TTreeMenu* treeMenu = nullptr;
    };
    // Hooks into the frame: the status panels, site mode, and the browser
    // page on an entry.
    struct TLinks {
        std::function<void(int, const std::string&)> setPanel;
        std::function<bool()> siteMode;
        std::function<void(const std::string& user, const std::string& entry)> showBrowser;
        std::function<std::string()> entryBox;  // the frame's entry box
    };
    TSiteEntries(TSiteTrees& trees, TEntryList& entryList, TViews views, TLinks links, QObject* parent = nullptr);

    // Shows the entry member `record` of tree `tag`: its info in the header,
    // its description or page, or (outside site mode) the entry in a window.
    void HyoujiEnry(int tag, int record);
    // Reads user's entry into an entry window (a new one with newWindow) unless it is shown already.
    void JikkouReadEntry(bool newWindow, const std::string& user, const std::string& entry);
    // The quick-edit dialog (簡易編集) on user's entry, filled from `window`.
    void KanniHenshuu(const std::string& user, const std::string& entry, TEntryWindow* window = nullptr);
    // The quick edit and the entry windows on the entry of the info tab's boxes.
    void KanniOnBoxes();
    void ReadBoxesEntry(bool newWindow);
    void BtDocSaveClick();
    // Pop-up "エントリの解析": the selected entry's data files, pages and programs become members below it.
    void EntryKaisekiClick();
    // The Delete key on a tree: after a question, deletes the files of the selected entry member.
    void SakujoJikkou();
    // "DB更新": makes the database folder of the entry in the entry box.
    void DBKoushinClick();
    // An entry-list record for the info tab's user and entry below the node
    // at position `parent`, and its node before `pressed`.
    void NewEntry(QTreeWidgetItem* pressed, int parent);
    // An entry a search result names: a new entry-list record, shown with
    // the info tab.
    void ShowFoundEntry(const std::string& user, const std::string& entry);
    // The entry list page for entry-list record `index`: emptied; a user
    // record shows the page, an AP folder record the page with its row.
    void ShowEntryListView(bool flag, int index);

private:
    void SetPanel(int i, const std::string& s);
    QTreeWidgetItem* InsertNewEntry(QTreeWidgetItem* node, int index);

    TSiteTrees& trees_;
    TEntryList& entryList_;
    TViews v_;
    TLinks links_;
    // The entry-list record shown last.
    int shownEntry_ = -1;
};
