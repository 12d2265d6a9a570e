/*
 * Carries out the commands on entries: showing one from a site tree, opening it for reading or
 * quick edit, saving its comment, deleting its files and adding it to the entry list and a tree.
 * Showing an entry writes its user and name into the boxes of v_.info, and the commands that work
 * on the boxes take them from there, so the boxes decide what is opened or saved next. Tree
 * commands start from trees_.curTG and the current node of that tree instead. Results and errors
 * are reported through SetPanel, mostly on panel 3, and shownEntry_ remembers which entry list
 * record the list view was last asked for.
 */
#include "sitebuilder/frame/SiteEntries.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>

#include "platform/fs/Fs.h"
#include "shared/core/EntryRead.h"
#include "shared/core/TextUtil.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/EntryInfoTab.h"
#include "sitebuilder/frame/EntryWindow.h"
#include "sitebuilder/frame/MemberPanel.h"
#include "sitebuilder/frame/SiteTrees.h"
#include "sitebuilder/frame/TreeMenu.h"
#include "sitebuilder/site/SiteServices.h"
#include "sitebuilder/site/SiteShow.h"

TSiteEntries::TSiteEntries(TSiteTrees& trees, TEntryList& entryList, TViews views, TLinks links, QObject* parent)
    : QObject(parent), trees_(trees), entryList_(entryList), v_(views), links_(std::move(links)) {}

// Without a setPanel link the text is dropped, so callers need not test for it.
void TSiteEntries::SetPanel(int i, const std::string& s) {
    if (links_.setPanel) links_.setPanel(i, s);
}

void TSiteEntries::HyoujiEnry(int tag, int record) {
    const int a = GetSx(tag);
    const TArCommon& r0 = trees_.model.Rec(a, record);
    SetPanel(2, std::string(r0.AcUser) + "/" + r0.AcName);
    v_.head->setCurrentIndex(2);
    v_.book->setCurrentIndex(0);
    if (!r0.AcINFO) GetEntryInfo(trees_.model, a, record);
    v_.info->SetDocSaveEnabled(false);
    // The record is fetched again because GetEntryInfo works on the model in between; r0 is not
    // used after that call.
    const TArCommon& r = trees_.model.Rec(a, record);
    v_.info->SetEntry(r.AcUser, r.AcName);
    v_.memberPanel->ShowTitle(r.AcTitle, YmdText(r.AcYMD));
    // A missing siteMode link counts as site mode here, while KanniHenshuu counts it as not in
    // site mode.
    if (!links_.siteMode || links_.siteMode()) {
        // The page tests build on each other: page 3 is turned into page 0, and the last test
        // below then shows the entry in the browser.
        if (v_.pageSozai->currentIndex() == 3) v_.pageSozai->setCurrentIndex(0);
        if (v_.pageSozai->currentIndex() == 1) v_.pageSozai->setCurrentWidget(v_.comment);
        if (v_.pageSozai->currentWidget() == v_.comment) {
            std::string title, remark;
            std::vector<std::string> comment;
            GetCommentPath(r.AcUser, r.AcName, title, remark, comment);
            std::string text;
            for (const std::string& line : comment) text += line + "\n";
            v_.comment->setPlainText(ToQt(text));
            // setPlainText signals a text change although the owner typed nothing, so the modified
            // flag and the save button are reset after it, not only before.
            v_.comment->document()->setModified(false);
            v_.info->SetDocSaveEnabled(false);
        }
        if (v_.pageSozai->currentIndex() == 0) links_.showBrowser(r.AcUser, r.AcName);
    } else {
        JikkouReadEntry(false, r.AcUser, r.AcName);
    }
}

void TSiteEntries::JikkouReadEntry(bool newWindow, const std::string& user, const std::string& entry) {
    TEntryDesignerPort& port = EntryDesignerPort();
    std::string message;
    // An entry the designer already holds is not read again unless a new window is asked for; the
    // log line is written in either case.
    if (newWindow || port.CurrentUser() != user || port.CurrentEntry() != entry) {
        if (!port.ReadEntryInWindow(user, entry, newWindow, message)) SetPanel(3, message);
    }
    WriteLog(" end(JiikouReadEntry)");
}

void TSiteEntries::KanniHenshuu(const std::string& user, const std::string& entry, TEntryWindow* window) {
    TEntryDesignerPort& port = EntryDesignerPort();
    std::string message;
    if (!HasEntryDesigner()) {
        // Without the designer nothing is opened for the dialog that is not there.
        SetPanel(3, "簡易編集はまだ使えません");
        return;
    }
    // In site mode the entry is read again even if the window or the designer already holds it.
    const bool site = links_.siteMode && links_.siteMode();
    if (window) {
        // A name typed over items not saved yet names those items: the entry
        // has no file to read, and reading it would drop them.
        const std::string ent = GetEntryFileName(user, entry, ".ent");
        const bool unsaved = window->Model().glCount > 0 && window->User() == user && !ent.empty() &&
                             !pfs::Exists(ent);
        if (unsaved) {
            window->SetEntryName(entry);
        } else if ((site || window->User() != user || window->Entry() != entry) &&
                   !window->OpenEntry(user, entry, message)) {
            SetPanel(3, message);
            return;
        }
    } else if (site || port.CurrentUser() != user || port.CurrentEntry() != entry) {
        if (!port.ReadEntryInWindow(user, entry, false, message)) {
            SetPanel(3, message);
            return;
        }
    }
    if (!port.ShowQuickEdit(user, entry, message, window)) SetPanel(3, message);
}

void TSiteEntries::KanniOnBoxes() { KanniHenshuu(v_.info->User(), v_.info->Entry()); }

void TSiteEntries::ReadBoxesEntry(bool newWindow) {
    JikkouReadEntry(newWindow, v_.info->User(), v_.info->Entry());
}

// The text is stored under the user and name in the boxes at the time of the click. Saving is
// switched off only on success, so after a failure it can be tried again.
void TSiteEntries::BtDocSaveClick() {
    std::vector<std::string> lines;
    const std::string text = FromQt(v_.comment->toPlainText());
    for (const std::string& l : SplitLines(text)) lines.push_back(l);
    std::string message;
    if (SaveEntryComment(v_.info->User(), v_.info->Entry(), lines, message)) {
        SetPanel(3, "保存完了 ");
        v_.info->SetDocSaveEnabled(false);
    } else if (!message.empty()) {
        SetPanel(3, message);
    }
}

void TSiteEntries::EntryKaisekiClick() {
    const int tag = trees_.curTG;
    if (tag < 0) return;
    QTreeWidgetItem* n = trees_.Tree(tag)->currentItem();
    std::string message;
    const int added = EntryKaiseki(trees_.model, tag, TSiteTrees::NodeRecord(n), message);
    SetPanel(3, message);
    // A result of 0 still refreshes the trees; only a negative one leaves them as they are.
    if (added >= 0) trees_.Refresh(GetSx(tag));
}

void TSiteEntries::SakujoJikkou() {
    const int tag = trees_.curTG;
    QTreeWidgetItem* n = tag >= 0 ? trees_.Tree(tag)->currentItem() : nullptr;
    const int a = GetSx(tag), r = TSiteTrees::NodeRecord(n);
    // Only a type 3 record of the model goes on. A node made by InsertNewEntry also has type 3 but
    // carries record -1, so it is stopped here.
    if (!n || tag == 4 || tag == 9 || r < 0 || r >= trees_.model.Count(a) || trees_.model.Rec(a, r).AcType != 3)
        return;
    const std::string user = trees_.model.Rec(a, r).AcUser, entry = trees_.model.Rec(a, r).AcName;
    std::string message;
    const std::string ent = GetEntryFileName(user, entry, ".ent");
    if (!pfs::IsFile(ent)) {
        SetPanel(3, "Not Found " + ent);
        return;
    }
    if (Dialogs().MessageBox("エントリ " + user + " / " + entry + " のファイルを削除しますか？", "削除",
                             mbYesNo | mbIconQuestion) != idYes)
        return;
    SakujoEntry(user, entry, message);
    if (shownEntry_ >= 0) ShowEntryListView(true, shownEntry_);
    // Set last because ShowEntryListView clears panel 3 and would wipe the message.
    SetPanel(3, message);
}

void TSiteEntries::DBKoushinClick() {
    const std::string entry = links_.entryBox ? links_.entryBox() : std::string();
    std::string err;
    // The name becomes a directory under sysRoot, so it must pass as a bare name first; with an
    // empty sysRoot the path would begin at /Home/Entry.
    if (!pfs::IsBareName(entry, &err) || trees_.model.sysRoot.empty()) {
        SetPanel(3, "エントリ名が正しくありません: " + entry);
        return;
    }
    const std::string dir = trees_.model.sysRoot + "/Home/Entry/" + entry;
    if (!pfs::MakeDirs(dir, &err)) SetPanel(3, "Cannot Create " + dir);
    else SetPanel(3, dir);
}

void TSiteEntries::NewEntry(QTreeWidgetItem* pressed, int parent) {
    const int i = entryList_.CreateNewEntry(v_.info->User(), v_.info->Entry(), parent);
    if (i < 0) {
        SetPanel(3, " ******** ERROR  ix: " + std::to_string(i));
        return;
    }
    InsertNewEntry(pressed, i);
}

// Puts the new node directly before `node`, among its siblings or at the top level: if `node` is
// at position 2, the new one takes 2 and `node` moves to 3. `node` must be in a tree, which then
// owns the new item, and `index` must be valid in entryList_.rec.
QTreeWidgetItem* TSiteEntries::InsertNewEntry(QTreeWidgetItem* node, int index) {
    // The node stands for a record of the entry list, not of the site: it
    // carries no record (so no tree operation takes it for a member) and
    // shows the entry list when selected.
    auto* n = new QTreeWidgetItem;
    n->setText(0, ToQt(entryList_.rec[static_cast<std::size_t>(index)].entry));
    n->setIcon(0, TreeImage(15));
    n->setData(0, Qt::UserRole, -1);
    n->setData(0, Qt::UserRole + 1, 3);
    n->setData(0, Qt::UserRole + 2, 15);
    // This is a position in entryList_.rec, so it fits only while the records before it keep their
    // places.
    n->setData(0, kEntryListRole, index);
    QTreeWidgetItem* parent = node->parent();
    if (parent) parent->insertChild(parent->indexOfChild(node), n);
    else node->treeWidget()->insertTopLevelItem(node->treeWidget()->indexOfTopLevelItem(node), n);
    return n;
}


// If no record could be made, the negative index goes on to ShowEntryListView, which reports it on
// panel 3.
void TSiteEntries::ShowFoundEntry(const std::string& user, const std::string& entry) {
    const int i = entryList_.CreateNewEntry(user, entry, 0);
    v_.info->SetEntry(user, entry);
    ShowEntryListView(true, i);
    v_.head->setCurrentIndex(2);
}

// The list is emptied and the delete and member commands are switched off before the index is
// checked, so a bad index leaves no old row to act on. Kind 0 shows an empty list and kind 1 a
// single row; other kinds leave the book on its current page.
void TSiteEntries::ShowEntryListView(bool flag, int index) {
    (void)flag;
    v_.list->clear();
    v_.memberPanel->EnableDelete(false);
    v_.treeMenu->EnableMemberCommands(false);
    shownEntry_ = index;
    SetPanel(3, std::string());
    if (index < 0 || index >= static_cast<int>(entryList_.rec.size())) {
        SetPanel(3, " ******** ERROR  ix: " + std::to_string(index));
        return;
    }
    const TArEntry& r = entryList_.rec[static_cast<std::size_t>(index)];
    if (r.kind != 0 && r.kind != 1) return;
    v_.book->setCurrentIndex(5);
    if (r.kind == 1) {
        auto* it = new QTreeWidgetItem(v_.list);
        const std::vector<std::string> row = entryList_.APRow(index);
        for (std::size_t c = 0; c < row.size(); ++c) it->setText(static_cast<int>(c), ToQt(row[c]));
    }
}
