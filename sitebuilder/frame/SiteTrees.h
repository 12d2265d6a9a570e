#pragma once
// The frame's ten site trees as views of the site model: the builders fill a
// tree from the records (node data = record index) and nothing reads a view
// to learn what a tree holds. Holds the page state (current tree, page kind
// and side), the filter flags and the site chosen on each side.
#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "sitebuilder/site/SiteModel.h"
#include "sitebuilder/site/SiteScan.h"
#include "sitebuilder/site/SiteViews.h"

class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class TSiteTrees : public QObject {
    Q_OBJECT
public:
    // The five pages of each tree page control are its trees, tag 0..4 on
    // the first side and 5..9 on the second.
    TSiteTrees(QTabWidget* pageCon, QTabWidget* pageCon2, QObject* parent = nullptr);

    TSiteModel model;
    TStyleFilter filter;         // the frame's filter flags
    int curTG = -1, curTX = 0, curCX = 0;
    bool glDisplay = true;
    int ArSiteType[2] = {0, 0};  // 0 folder, 1 explored from a file, 2 from a URL
    std::string siteBase[2];     // base folder of the site on each side
    std::vector<std::string> scanList[2];  // the files of the side's last folder scan
    std::string glServerRoot, glFolderRoot;

    QTreeWidget* Tree(int tag) const { return trees_[tag]; }
    QTabWidget* PageControl(int side) const { return side == 0 ? pageCon_ : pageCon2_; }
    // The record a node stands for (its data), -1 for none.
    static int NodeRecord(const QTreeWidgetItem* node);

    bool MakeLinkTree(int tag);
    // Fills the function tree (機能) of the side's array 3 or 8.
    void DispKinouTree(int tag);
    void ShowRecordFolder(int tag, const std::string& base);
    // Fills the material tree (素材) once, through the type filter.
    void DispSozaiTree(int tag);
    void DispLinkTree(int tag);
    void DispFolderTree(int tag);
    void DispPageTree(int pageKind, int tag);
    // The page change of a side's page control.
    void PageConChange(int side);
    // Rebuilds every tree of the array (after a change of its records).
    void Refresh(int a);

    // Lets pending window messages run during a folder scan
    // (QCoreApplication::processEvents).
    std::function<void()> pump;

    // A site on a side from its tree file <id>_0.tre, whatever its type,
    // then its link page (explored sites) or folder page (folder sites, the
    // folder page hanging from `base`). A missing or unreadable file fails
    // with the reader's message and leaves the side's trees empty.
    bool ShowSite(int side, int type, const std::string& id, const std::string& base, std::string& message);
    // A folder site scanned again from its base folder and written as
    // <id>_0.tre, then shown on its folder page. The scan runs under the wait
    // message "サイト探索中" and calls the pump hook as it goes, so the window
    // keeps handling events.
    bool ScanSite(int side, const std::string& id, const std::string& base, std::string& message);
    // The pages of a side for a site of `type`: an explored site's link
    // page, or a folder site's folder page, is shown and made current and
    // the other one hidden; the material page is shown.
    void ShowSitePages(int side, int type);
    // While a folder site is scanned (ShowSite and ScanSite refuse meanwhile).
    bool Scanning() const { return scanning_; }
    // The result tree TrResult2 from the hits of the last search (node data:
    // the hit's index).
    void ShowKekkaList();
    // The model trees SiteKinou_3 and SiteKinou_8 of the user folder.
    void LoadModelTrees();
    // One model tree (tag 3 or 8) read again from its file and shown on
    // its tab; a failure leaves the tree as it was.
    bool ReadKinou(int tag, std::string& message);
    // SaveTreeRecord of the tag; a file changed on disk is overwritten only
    // when the owner confirms.
    bool SaveTree(int tag, std::string& message);

private:
    // The start of ShowSite and ScanSite: refused ("サイト探索中") while a scan
    // runs; else the side takes the type and its trees are emptied.
    bool BeginSite(int side, int type, std::string& message);
    // The end of ShowSite and ScanSite: the display switch on again and, when
    // the site was read, its pages.
    bool ShowRead(int side, int type, bool ok, const std::string& message);
    TFolderScan ScanUnderWait(int a, const std::string& base, const std::string& id);
    bool scanning_ = false;
    void Fill(int tag, const std::vector<TTreeNode>& nodes);
    QTabWidget* pageCon_;
    QTabWidget* pageCon2_;
    QTreeWidget* trees_[10] = {};
};

// The trees' small image list (image numbers 0 to 19).
class QIcon;
const QIcon& TreeImage(int index);
