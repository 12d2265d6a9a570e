/*
 * Fills ten tree widgets from node lists built out of the site model and keeps the current side,
 * page and tree in step with two tab controls. A tab change reaches PageConChange, which picks the
 * tree and passes it to a Disp method; a builder then makes the nodes and Fill turns them into
 * items. Showing or scanning a site runs BeginSite, the read or scan, then ShowRead. BeginSite
 * switches glDisplay off and ShowRead switches it on again before showing the pages, because the
 * link and folder pages refuse to fill while it is off.
 */
#include "sitebuilder/frame/SiteTrees.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <vector>

#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SmallForms.h"
#include "sitebuilder/frame/CheckerPort.h"

// The icons are built on the first call, since the style needs a running QApplication. An index
// outside 0 to 19 gets icon 0.
const QIcon& TreeImage(int index) {
    static std::vector<QIcon> icons;
    if (icons.empty()) {
        QStyle* s = QApplication::style();
        // Folders (closed, open), pages, images, entries, data and others.
        const QStyle::StandardPixmap map[20] = {
            QStyle::SP_DirClosedIcon, QStyle::SP_DirOpenIcon, QStyle::SP_FileIcon, QStyle::SP_FileIcon,
            QStyle::SP_DirHomeIcon, QStyle::SP_DirHomeIcon, QStyle::SP_FileDialogDetailedView,
            QStyle::SP_FileDialogDetailedView, QStyle::SP_DriveNetIcon, QStyle::SP_DriveNetIcon,
            QStyle::SP_DesktopIcon, QStyle::SP_DesktopIcon, QStyle::SP_FileIcon, QStyle::SP_FileIcon,
            QStyle::SP_ComputerIcon, QStyle::SP_FileDialogContentsView, QStyle::SP_DriveHDIcon,
            QStyle::SP_FileLinkIcon, QStyle::SP_DriveHDIcon, QStyle::SP_DriveHDIcon};
        for (QStyle::StandardPixmap p : map) icons.push_back(s->standardIcon(p));
    }
    return icons[static_cast<std::size_t>(index >= 0 && index < 20 ? index : 0)];
}

TSiteTrees::TSiteTrees(QTabWidget* pageCon, QTabWidget* pageCon2, QObject* parent)
    : QObject(parent), pageCon_(pageCon), pageCon2_(pageCon2) {
    // Tag 7 is page 7 % 5 = 2 of the second control. The pages must exist by now and be
    // QTreeWidgets themselves, as the cast result is used at once.
    for (int tag = 0; tag < 10; ++tag) {
        trees_[tag] = qobject_cast<QTreeWidget*>((tag < 5 ? pageCon_ : pageCon2_)->widget(tag % 5));
        trees_[tag]->setProperty("Tag", tag);
    }
    model.log = WriteLog;
    pump = [] { QCoreApplication::processEvents(); };
    connect(pageCon_, &QTabWidget::currentChanged, this, [this] { PageConChange(0); });
    connect(pageCon2_, &QTabWidget::currentChanged, this, [this] { PageConChange(1); });
}

int TSiteTrees::NodeRecord(const QTreeWidgetItem* node) {
    return node ? node->data(0, Qt::UserRole).toInt() : -1;
}

// A parent must stand before its children in `nodes`: made[] holds just the items created so far.
// With parents -1, 0, 0, 1 the fourth node hangs under the second. Clearing deletes the old items,
// so pointers to them must not be kept across a call.
void TSiteTrees::Fill(int tag, const std::vector<TTreeNode>& nodes) {
    QTreeWidget* t = trees_[tag];
    t->setUpdatesEnabled(false);
    t->clear();
    std::vector<QTreeWidgetItem*> made(nodes.size(), nullptr);
    QList<QTreeWidgetItem*> top;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const TTreeNode& n = nodes[k];
        auto* item = n.parent >= 0 ? new QTreeWidgetItem(made[static_cast<std::size_t>(n.parent)]) : new QTreeWidgetItem;
        item->setText(0, ToQt(n.text));
        item->setIcon(0, TreeImage(n.image));
        item->setData(0, Qt::UserRole, n.data);
        item->setData(0, Qt::UserRole + 1, n.selected);
        item->setData(0, Qt::UserRole + 2, n.image);
        made[k] = item;
        if (n.parent < 0) top.push_back(item);
    }
    // Root items join the tree in one call, and before expandAll, which acts on items already in
    // the view.
    t->addTopLevelItems(top);
    t->expandAll();
    t->setUpdatesEnabled(true);
}

// With no records the tree and its tab stay as they were. Making page 0 current can emit
// currentChanged and enter this method again through PageConChange; the nested call finds page 0
// current, so it stops there.
bool TSiteTrees::MakeLinkTree(int tag) {
    const int a = GetSx(tag);
    if (model.Count(a) == 0) {
        WriteLog(" exit");
        return false;
    }
    Fill(tag, LinkTreeNodes(model, a, filter, WriteLog));
    const int side = tag < 5 ? 0 : 1;
    PageControl(side)->setTabVisible(0, true);
    PageControl(side)->setCurrentIndex(0);
    return true;
}

// Tags other than 3 fall to array 8. The tree is refilled on every call, whatever glDisplay says.
void TSiteTrees::DispKinouTree(int tag) {
    const int a = tag == 3 ? 3 : 8;
    Fill(a, KinouTreeNodes(model, a));
}

void TSiteTrees::ShowRecordFolder(int tag, const std::string& base) {
    glFolderRoot = base;
    const int a = tag < 5 ? 0 : 5;
    Fill(tag, FolderTreeNodes(model, a, base, WriteLog));
}

// A filled tree is kept, so a new filter shows up only after the tree has been emptied, as
// BeginSite and Refresh do.
void TSiteTrees::DispSozaiTree(int tag) {
    if (trees_[tag]->topLevelItemCount() > 0) {
        WriteLog(" 表示済み");
        return;
    }
    Fill(tag, SozaiTreeNodes(model, tag < 5 ? 0 : 5, filter, WriteLog));
}

void TSiteTrees::DispLinkTree(int tag) {
    if (!glDisplay) {
        WriteLog("not glDisplay");
        return;
    }
    // The type comes from curCX, not from the tag, so curCX must already be the tag's side;
    // PageConChange sets it first.
    if (ArSiteType[curCX] != 0) {
        MakeLinkTree(tag);
    } else {
        WriteLog(" SITE_TYPE_FOLDER");
    }
}

void TSiteTrees::DispFolderTree(int tag) {
    // An already filled folder tree is left alone, which also keeps the nodes ScanSite has just
    // put there.
    if (glDisplay && trees_[tag]->topLevelItemCount() == 0 && ArSiteType[curCX] == 0) {
        ShowRecordFolder(tag, siteBase[curCX]);
    } else {
        WriteLog(" 表示済み");
    }
}

void TSiteTrees::DispPageTree(int pageKind, int tag) {
    switch (pageKind) {
        case 0: DispLinkTree(tag); break;
        case 1: DispFolderTree(tag); break;
        case 2: DispSozaiTree(tag); break;
        case 3: DispKinouTree(tag); break;
        default: break;
    }
}

void TSiteTrees::PageConChange(int side) {
    const int page = PageControl(side)->currentIndex();
    if (page < 0) return;
    if (side == 1) WriteLog("PageCon2Change");
    // Set ahead of the return for page 3, so side and page are right there too while curTG keeps
    // its earlier tree. Side 1, page 2 gives curTG 7; page 4 sets curTG but fills nothing.
    curCX = side;
    curTX = page;
    if (side == 1) WriteLog(" curTX(:" + std::to_string(curTX));
    const int base = side * 5;
    if (page == 3) return;  // the model page changes nothing here
    curTG = base + page;
    if (page <= 2) DispPageTree(page, curTG);
    if (side == 1) WriteLog(" curTG:" + std::to_string(curTG));
}

// Hidden trees are rebuilt as well, because a later page change would keep a filled one with its
// old record indexes. Tags 4 and 9 are skipped; tree 9 holds search hits, not records.
void TSiteTrees::Refresh(int a) {
    for (int tag = 0; tag < 10; ++tag) {
        if (GetSx(tag) != a || tag == 4 || tag == 9) continue;
        if (a == 3 || a == 8) {
            DispKinouTree(tag);
            continue;
        }
        const int side = tag < 5 ? 0 : 1, kind = tag % 5;
        // Emptied first, so a tree whose condition below fails ends up blank.
        trees_[tag]->clear();
        if (kind == 0 && model.Count(a) > 0) Fill(tag, LinkTreeNodes(model, a, filter));
        if (kind == 1 && ArSiteType[side] == 0) Fill(tag, FolderTreeNodes(model, a, siteBase[side]));
        if (kind == 2) Fill(tag, SozaiTreeNodes(model, a, filter));
    }
}

bool TSiteTrees::BeginSite(int side, int type, std::string& message) {
    // Events run during a scan can lead back here; refusing before any assignment leaves the
    // running scan's state untouched.
    if (scanning_) {
        message = "サイト探索中";
        return false;
    }
    ArSiteType[side] = type;
    curCX = side;
    glDisplay = false;
    for (int k = 0; k < 3; ++k) trees_[side * 5 + k]->clear();
    return true;
}

bool TSiteTrees::ShowSite(int side, int type, const std::string& id, const std::string& base, std::string& message) {
    if (!BeginSite(side, type, message)) return false;
    // An explored site's base is what the reader leaves in this copy; a folder site keeps `base`
    // itself.
    std::string readBase = base;
    const bool ok = model.ReadSiteList(side == 0 ? 0 : 5, id, false, readBase, message);
    // A folder site's folder page hangs from the listed folder.
    siteBase[side] = type == 0 ? base : readBase;
    if (type == 0) glFolderRoot = base;
    return ShowRead(side, type, ok, message);
}

bool TSiteTrees::ScanSite(int side, const std::string& id, const std::string& base, std::string& message) {
    if (!BeginSite(side, 0, message)) return false;
    const int a = side == 0 ? 0 : 5;
    scanList[side].clear();
    const TFolderScan scan = ScanUnderWait(a, base, id);
    scanList[side] = scan.list;
    for (const std::string& line : scan.log) WriteLog(line);
    message = scan.message;
    siteBase[side] = base;
    // A failed scan leaves the model's records alone, though BeginSite has already emptied the
    // side's trees.
    if (scan.ok) {
        model.SiteListToArRecord(a, scan.list, scan.root, id, SozaiKinds());
        glFolderRoot = base;
        Fill(side * 5 + 1, scan.nodes);
        // The save result is just logged, so declining to overwrite does not make the scan fail,
        // and `message` keeps the scan's text.
        std::string saved;
        SaveTree(a, saved);
        WriteLog(saved);
    }
    return ShowRead(side, 0, scan.ok, message);
}

bool TSiteTrees::ShowRead(int side, int type, bool ok, const std::string& message) {
    WriteLog(message);
    glDisplay = true;
    if (!ok) return false;
    ShowSitePages(side, type);
    // Called directly because currentChanged is not emitted when the page was already current. It
    // also restores curCX, which page changes during a scan may have moved.
    PageConChange(side);
    if (type != 0) MakeLinkTree(side * 5);
    return true;
}

void TSiteTrees::ShowSitePages(int side, int type) {
    QTabWidget* pages = PageControl(side);
    const int shown = type == 0 ? 1 : 0, hidden = type == 0 ? 0 : 1;
    pages->setTabVisible(shown, true);
    pages->setTabVisible(2, true);
    // Made current before the other page is hidden; hiding the current tab would let QTabWidget
    // choose a page itself.
    pages->setCurrentIndex(shown);
    pages->setTabVisible(hidden, false);
}

TFolderScan TSiteTrees::ScanUnderWait(int a, const std::string& base, const std::string& id) {
    // The walk and the pages' titles take their time on a large site: the
    // scan lets pending window messages run as it goes, under the wait
    // message, and works on a model of its own until it is done.
    scanning_ = true;
    ShowWaitMessage("サイト探索中");
    TFolderScan scan = ScanFolderApart(a, base, id, SozaiKinds(), pump);
    CloseWaitMessage();
    scanning_ = false;
    return scan;
}

void TSiteTrees::ShowKekkaList() {
    std::vector<TTreeNode> nodes;
    const std::vector<TKensakuHit>& hits = SiteCheckerPort().KensakuKekka();
    for (std::size_t i = 0; i < hits.size(); ++i) {
        TTreeNode n;
        n.text = hits[i].title;
        n.image = 17;
        n.selected = 3;
        // The index is good as long as the hit list is unchanged; a new search needs a new call.
        n.data = static_cast<int>(i);
        nodes.push_back(n);
    }
    Fill(9, nodes);
}

void TSiteTrees::LoadModelTrees() {
    for (int a : {3, 8}) {
        std::string base, message;
        // After a failed read the tree is still filled, from whatever the array then holds.
        model.ReadSiteList(a, "SiteKinou_" + std::to_string(a), true, base, message);
        WriteLog(message);
        DispKinouTree(a);
    }
}

bool TSiteTrees::ReadKinou(int tag, std::string& message) {
    // Page and tree are set even when the read then fails.
    curTX = 3;
    curTG = tag;
    std::string base;
    if (!model.ReadSiteList(tag, "SiteKinou_" + std::to_string(tag), true, base, message)) {
        WriteLog(message);
        return false;
    }
    glDisplay = false;
    DispPageTree(3, tag);
    PageControl(tag == 3 ? 0 : 1)->setCurrentIndex(3);
    glDisplay = true;
    return true;
}

bool TSiteTrees::SaveTree(int tag, std::string& message) {
    // The first try does not force the write. Answering no leaves ChangedOnDisk in r, so the
    // result is false; yes repeats the save with the force flag.
    TSaveResult r = model.SaveTreeRecord(tag, message);
    if (r == TSaveResult::ChangedOnDisk &&
        Dialogs().MessageBox(message + "\n上書きしますか？", "確認", mbYesNo | mbIconQuestion) == idYes)
        r = model.SaveTreeRecord(tag, message, true);
    return r == TSaveResult::Saved;
}
