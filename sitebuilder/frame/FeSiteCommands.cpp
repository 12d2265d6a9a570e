/*
 * Carries out the frame's site commands: choosing a site in one of two combo boxes, loading its
 * trees, editing folder records, and running index, search, site map and exploration jobs. A
 * command looks the site's name up in the list held by the site name form, then works on the
 * records in trees_.model or hands the job to the checker port. Commands share state: curTG is the
 * current tree array, curCX the side last chosen, siteId_ the last site resolved, and glKensakuDir
 * the index folder. A site should therefore be chosen before commands that read these. Messages
 * for the user go mostly to panel 3 of the status display.
 */
#include "sitebuilder/frame/FeSiteCommands.h"

#include <cstdio>

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "platform/fs/Fs.h"
#include "shared/core/TextUtil.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SmallForms.h"
#include "sitebuilder/frame/CheckerPort.h"
#include "shared/core/Launcher.h"
#include "sitebuilder/frame/FeKensaku.h"
#include "sitebuilder/frame/FeSiteKinds.h"
#include "sitebuilder/frame/FeSiteName.h"
#include "sitebuilder/frame/PopSozai.h"
#include "sitebuilder/frame/SiteList.h"
#include "sitebuilder/frame/SiteTrees.h"
#include "sitebuilder/frame/TreeMenu.h"
#include "sitebuilder/site/SiteServices.h"

// Refills a box with the non-empty lines of a file and keeps the text being edited. A file that
// cannot be read leaves the box as it was.
void LoadComboEntry(QComboBox* box, const std::string& file) {
    WriteLog(".LoadComboEntry :" + file);
    std::string text;
    if (!pfs::ReadFile(file, text)) return;
    const QString kept = box->currentText();
    // Clearing and filling would otherwise report text and index changes that the user did not
    // make.
    const QSignalBlocker quiet(box);
    box->clear();
    for (const std::string& line : SplitLines(text))
        if (!line.empty()) box->addItem(ToQt(line));
    // Needed because the first item added to an empty combo box becomes current and would replace
    // the text.
    box->setEditText(kept);
}

namespace {

// Runs `run` for the key pressed in the widget (the key goes no further).
class TKeyHook : public QObject {
public:
    // The hook is a child of the widget it watches, so it is deleted with it and callers may
    // create it with new and forget it.
    TKeyHook(QWidget* target, int key, std::function<void()> run)
        : QObject(target), key_(key), run_(std::move(run)) {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // Returning false lets other events and other keys reach the widget as usual.
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != key_) return false;
        run_();
        return true;
    }

private:
    int key_;
    std::function<void()> run_;
};

}  // namespace

// The menu item holds the state and the panel follows it. The close button only unchecks the item,
// so the check mark and the panel cannot part through this path. The initial check is set before
// connecting and so does not show a panel by itself.
void BindPanelToggle(QAction* item, QAbstractButton* close, QWidget* panel) {
    item->setCheckable(true);
    item->setChecked(true);
    QObject::connect(item, &QAction::toggled, panel, [panel](bool on) { panel->setVisible(on); });
    QObject::connect(close, &QAbstractButton::clicked, item, [item] { item->setChecked(false); });
}

TSiteCommands::TSiteCommands(TSiteTrees& trees, QComboBox* site1, QComboBox* site2, TLinks links, QObject* parent)
    : QObject(parent), trees_(trees), site1_(site1), site2_(site2), links_(std::move(links)) {
    for (int side : {0, 1}) {
        // Enter on a typed name must not add it to the box, whose rows come from the site list.
        Box(side)->setInsertPolicy(QComboBox::NoInsert);
        // activated is raised by a user's choice only, so filling a box or setting its text in
        // code does not load a site.
        connect(Box(side), &QComboBox::activated, this, [this, side] { ComboSiteSelect(side); });
    }
}

// The site list lives in the site name form, so the form is ensured even when it is never shown.
TSiteList& TSiteCommands::Sites() { return EnsureFormSiteName()->Model(); }

// ---- Site boxes and choice --------------------------------------------------------------

void TSiteCommands::SetComboSite(int side, const std::string& selected, const std::string& kind) {
    // Fills the box with each site name once, limited to one kind unless kind is empty, and makes
    // the selected name current. Signals are held back throughout.
    QComboBox* box = Box(side);
    const QSignalBlocker quiet(box);
    box->clear();
    int chosen = -1;
    for (const TSiteDef& row : Sites().Rows()) {
        if (!kind.empty() && row.kind != kind) continue;
        if (box->findText(ToQt(row.name), Qt::MatchExactly) >= 0) continue;
        // The count before adding is the index the row is about to get. For rows A, B, A with B
        // selected, A lands at 0, B is chosen as 1, and the second A is skipped.
        if (row.name == selected) chosen = box->count();
        box->addItem(ToQt(row.name));
    }
    box->setCurrentIndex(chosen);
    // A name not in the list leaves the box with no choice and no text; callers that want to keep
    // the text put it back themselves.
    if (chosen < 0) box->setEditText(QString());
}

// The first box loses a text that is no longer a listed site, while the second keeps its text
// through RefillKeepingText.
void TSiteCommands::SetShowSiteCombo(bool both) {
    SetComboSite(0, FromQt(site1_->currentText()));
    if (both) RefillKeepingText(1);
}

// Restores the text after the refill, so a name outside the list or filtered out by kind stays
// visible without being a row.
void TSiteCommands::RefillKeepingText(int side, const std::string& kind) {
    QComboBox* box = Box(side);
    const QString text = box->currentText();
    SetComboSite(side, FromQt(text), kind);
    const QSignalBlocker quiet(box);
    box->setEditText(text);
}

// Makes a name current in the first box, adding it there if new. Neither the site list nor the
// trees change, because signals are blocked and the name is not stored in Sites().
void TSiteCommands::AddSiteName(const std::string& name) {
    if (name.empty()) return;
    const QSignalBlocker quiet(site1_);
    int at = site1_->findText(ToQt(name), Qt::MatchExactly);
    if (at < 0) {
        site1_->addItem(ToQt(name));
        at = site1_->count() - 1;
    }
    site1_->setCurrentIndex(at);
}

// Loads the trees of the site named in a side's box. True means that they were loaded. False
// covers an unknown name, a bad identifier, a failed load, and a listed site with no saved tree;
// missingTree_ marks that last case.
bool TSiteCommands::SiteSelect(int side) {
    WriteLog(".SiteSelect &&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&  curTG:" + std::to_string(trees_.curTG) +
             "  curTX:" + std::to_string(trees_.curTX));
    // Cleared before the first return, so that a flag from an earlier site cannot make
    // ComboSiteSelect add a folder now.
    missingTree_ = false;
    const std::string name = FromQt(Box(side)->currentText());
    int type = 0;
    std::string base, start, id;
    if (!Sites().GetSiteName(name, type, base, start, id)) {
        SetPanel(3, "サイト該当なし " + name);
        return false;
    }
    WriteLog(" サイトタイプ: ArSiteType[" + std::to_string(side) + "]:" + std::to_string(type));
    TSiteModel& m = trees_.model;
    std::string err;
    // The identifier becomes part of a file name below, so it must be a bare name with no path in
    // it.
    if (!pfs::IsBareName(id, &err)) {
        SetPanel(3, "サイト識別子が正しくありません: " + id);
        return false;
    }
    // The first side's arrays start at 0 and the second's at 5; array a holds the site's own tree.
    const int a = side == 0 ? 0 : 5;
    if (!pfs::IsFile(m.pbUserDir + "/Site/" + id + "_0.tre")) {
        // A listed site that was never saved: its own fresh array, so that
        // what is added to it is saved under its identifier.
        WriteLog("Not Found:" + m.pbUserDir + "/Site/" + id + "_0.tre");
        m.Clear(a);
        TArCommon root = m.GenerateNewRecord(0, base);
        // The root record carries the site itself: base as its name, the identifier in AcTitle and
        // the start page in AcPath.
        StrToFixedBuf(id, root.AcTitle);
        StrToFixedBuf(start, root.AcPath);
        m.AddAt(a, root, kLastChild, -1);
        m.SetChanged(a, false);  // nothing to save until something is added
        // ShowSite is not called on this path, so the side's type, base folder and pages are set
        // here by hand before the refresh.
        trees_.ArSiteType[side] = type;
        trees_.siteBase[side] = base;
        trees_.curCX = side;
        trees_.ShowSitePages(side, type);
        trees_.Refresh(a);
        // Picks the current array from side and type: side 0 with type 0 gives 1, side 1 with type
        // 0 gives 6, and side 1 with another type gives 5.
        trees_.curTG = side * 5 + (type == 0 ? 1 : 0);
        siteId_ = id;
        missingTree_ = true;
        return false;
    }
    std::string message;
    const bool ok = trees_.ShowSite(side, type, id, base, message);
    if (!ok) {
        WriteLog(message);
        SetPanel(3, message);
        return false;
    }
    // Reached only after a successful load, so a failed one leaves curTG and siteId_ at their
    // former site.
    trees_.curTG = side * 5 + (type == 0 ? 1 : 0);
    SetPanel(1, name);
    siteId_ = id;
    return true;
}

// Handles a site chosen in a box. On the first side, success is reported through firstSiteChosen,
// and a site without a saved tree gets its first folder. MakeNewFolder relies on the curTG that
// SiteSelect has just set.
void TSiteCommands::ComboSiteSelect(int side) {
    trees_.curCX = side;
    WriteLog("curTG:" + std::to_string(trees_.curTG) + " curTX:" + std::to_string(trees_.curTX) +
             " curCX:" + std::to_string(side));
    if (SiteSelect(side)) {
        if (side == 0 && links_.firstSiteChosen) links_.firstSiteChosen(FromQt(site1_->currentText()));
    } else if (side == 0 && missingTree_) {
        MakeNewFolder();
    }
}

// Setting the text in code raises no activated signal, so the handler is called directly.
void TSiteCommands::ChooseSite(const std::string& name) {
    site1_->setEditText(ToQt(name));
    ComboSiteSelect(0);
}

// Runs the site name form and acts on its result: 2 changes nothing, 1 explores the chosen site,
// and other values load it into this side.
void TSiteCommands::SetComboSiteName(int side) {
    trees_.curCX = side;
    TFormSiteName* f = EnsureFormSiteName();
    const int result = f->exec();
    const std::string chosen = Sites().Held.name;
    WriteLog(" SnSiteName:" + chosen);
    if (result == 2) return;
    if (result == 1) {
        SiteTansakuDisplay(0, side, false, chosen);
    } else {
        Box(side)->setEditText(ToQt(chosen));
        SiteSelect(side);
    }
    // The refill can empty the first box if its text is not a listed name, so the chosen name is
    // written back afterwards. After an exploration this is also the first time it enters the box.
    SetShowSiteCombo(true);
    const QSignalBlocker quiet(Box(side));
    Box(side)->setEditText(ToQt(chosen));
}

bool TSiteCommands::SiteTansakuDisplay(int tag, int side, bool index, const std::string& site) {
    (void)tag;
    int type = 0;
    std::string base, start, id;
    if (!Sites().GetSiteName(site, type, base, start, id)) {
        SetPanel(3, "サイト該当なし " + site);
        return false;
    }
    siteId_ = id;
    WriteLog(" 探索タイプ:" + std::to_string(type));
    std::string message;
    // Types 1 and 2 are explored by the checker, which reports its failure itself; other types are
    // scanned from the local base folder into this side's trees.
    if (type == 1 || type == 2) return TansakuJikkou(type, site, id, index, base, start, message);
    WriteLog(" localPath:" + base);
    const bool ok = trees_.ScanSite(side, id, base, message);
    if (!ok) SetPanel(3, message);
    WriteLog(" End (SiteDisplay)");
    return ok;
}

// ---- Tree commands ------------------------------------------------------------------------

QTreeWidget* TSiteCommands::CurrentTree() const {
    // Null when no array is current or curTG is out of range, which callers have to test.
    return trees_.curTG >= 0 && trees_.curTG < kTreeArrays ? trees_.Tree(trees_.curTG) : nullptr;
}

// Adds a type 8 folder beside the current node and returns its record number, or -1 if the array
// has no root to hang it under.
int TSiteCommands::MakeNewFolder() {
    WriteLog("▽▽新規APフォルダー作成　(N1Click) tg:" + std::to_string(trees_.curTG));
    const int tag = trees_.curTG >= 0 ? trees_.curTG : 0;
    const int a = GetSx(tag);
    TSiteModel& m = trees_.model;
    if (m.Count(a) == 0) return -1;
    int parent = 0;
    if (QTreeWidget* t = CurrentTree(); t && t->currentItem()) {
        const int r = TSiteTrees::NodeRecord(t->currentItem());
        // The new folder takes the current node's parent: with record 5 under record 2 selected,
        // it goes under 2. The root has no parent record, so with the root or nothing selected the
        // folder goes under record 0.
        if (r > 0 && m.Rec(a, r).AcOyaNo >= 0) parent = m.Rec(a, r).AcOyaNo;
    }
    const int added = m.AddAt(a, m.GenerateNewRecord(8, "新規フォルダー"), kLastChild, parent);
    trees_.Refresh(a);
    WriteLog(" End(MenuMakeAp)");
    return added;
}

namespace {

// A node shows, and its menu and folder list read, the images of its record's type.
void SetNodeImages(QTreeWidgetItem* node, int type) {
    node->setIcon(0, TreeImage(TypeImage(type)));
    node->setData(0, Qt::UserRole + 1, TypeSelectedImage(type));
    node->setData(0, Qt::UserRole + 2, TypeImage(type));
}

}  // namespace

// Changes the type in a copy of the record and writes it back through SetAttributes. Only the one
// node's images are redrawn, so the tree keeps its open branches and selection.
bool TSiteCommands::SetFolderType(int type) {
    QTreeWidget* t = CurrentTree();
    if (!t || !t->currentItem()) return false;
    const int a = GetSx(trees_.curTG), r = TSiteTrees::NodeRecord(t->currentItem());
    if (r < 0 || r >= trees_.model.Count(a)) return false;
    TArCommon rec = trees_.model.Rec(a, r);
    rec.AcType = type;
    trees_.model.SetAttributes(a, r, rec);
    SetNodeImages(t->currentItem(), type);
    return true;
}

bool TSiteCommands::ChangeAttributes() {
    QTreeWidget* t = CurrentTree();
    if (!t || !t->currentItem()) return false;
    const int tag = trees_.curTG, a = GetSx(tag), r = TSiteTrees::NodeRecord(t->currentItem());
    TArCommon out = ZeroRecord();
    TFormSozai* f = EnsureFormSozai();
    // The form needs the model before EditModal, which is given just an array tag and a record
    // number. If it returns false, nothing is written back.
    f->model = &trees_.model;
    if (!f->EditModal(tag, r, out)) return false;
    trees_.model.SetAttributes(a, r, out);
    const TArCommon& rec = trees_.model.Rec(a, r);
    // A node shows its title if it has one and is not of type 8; otherwise it shows its name. Type
    // 8 keeps the name even with a title filled in.
    const bool titled = rec.AcTitle[0] != '\0' && rec.AcType != 8;
    t->currentItem()->setText(0, ToQt(titled ? rec.AcTitle : rec.AcName));
    SetNodeImages(t->currentItem(), rec.AcType);
    return true;
}

// Saves the changed arrays and stops at the first failure. Arrays already written have their flag
// cleared and the rest keep theirs, so a second call takes up what remains. Having nothing to save
// counts as success, with a message.
bool TSiteCommands::SaveAllSiteList(std::string& message) {
    message.clear();
    int saved = 0;
    for (int a = 0; a < kTreeArrays; ++a) {
        // An empty array is passed over even if marked changed, so it does not overwrite a saved
        // tree with nothing.
        if (!trees_.model.Changed(a) || trees_.model.Count(a) == 0) continue;
        if (!trees_.SaveTree(a, message)) return false;
        trees_.model.SetChanged(a, false);
        ++saved;
    }
    if (saved == 0) message = "保存対象ツリー　該当なし";
    return true;
}

// ---- Index, search, site map, exploration -------------------------------------------------

bool TSiteCommands::MakeFileList(int tag, std::string& listFile, std::string& message) {
    const int a = GetSx(tag);
    std::string root;
    SiteCheckerPort().GetSavePath("/", root);
    // The checker's path for "/" is the default root. A type 2 site uses its own base folder
    // instead, and if that cannot be found the default stays.
    glServerRoot = root;
    if (trees_.ArSiteType[a == 5 ? 1 : 0] == 2) {
        std::string base;
        if (SiteBaseFolder(trees_.model, a, base, message)) glServerRoot = base;
        WriteLog("探索(URL) -> glServerRoot:" + glServerRoot);
    }
    // The leading :: picks the free function; without it the name would mean this method.
    return ::MakeFileList(trees_.model, a, glServerRoot, listFile, message, WriteLog);
}

bool TSiteCommands::ExecMakeNamazu(bool folderMode, const std::string& source, std::string& message) {
    static bool running = false;
    // The pump below processes events, so a button can call this again while an index is being
    // built. The flag turns that second call away.
    if (running) {
        message = "検索ＤＢ作成中";
        return false;
    }
    TIndexJob job;
    job.mode = glNamazuMode;
    if (links_.entryName) job.entryName = links_.entryName();
    std::string base;
    // The static folder is the site's base folder with "_Zq" appended. Without a base folder the
    // field is left unset and the job still runs.
    if (SiteBaseFolder(trees_.model, 0, base, message)) job.staticDir = base + "_Zq";
    job.run.namazuDir = links_.namazuDir ? links_.namazuDir() : std::string();
    job.run.limitMs = indexLimitMs;
    job.run.pump = [this](int seconds) {
        SetPanel(3, "検索ＤＢ作成中... " + std::to_string(seconds) + " 秒");
        QCoreApplication::processEvents();
    };
    running = true;
    ShowWaitMessage("検索ＤＢ作成中... ");
    TIndexResult r;
    const bool ok = ::ExecMakeNamazu(trees_.model, 0, folderMode, source, job, r, message, WriteLog);
    // The wait message is closed before the result is handled, so it does not stand beside the
    // error dialog.
    CloseWaitMessage();
    running = false;
    // Taken over on failure too, so later searches look where this job pointed. siteId_ is
    // replaced only when the job returned one.
    glKensakuDir = r.indexDir;
    if (!r.siteId.empty()) siteId_ = r.siteId;
    if (r.rcFailed) Dialogs().MessageBox(message, "確認", mbOK | mbIconError);
    return ok;
}

// The index is built only if the file list was written, so the message shown comes from the step
// that ended the work.
bool TSiteCommands::MakeNamazu(int tag, std::string& message) {
    std::string list;
    const bool ok = MakeFileList(tag, list, message) && ExecMakeNamazu(false, list, message);
    WriteLog(message);
    SetPanel(3, message);
    return ok;
}

// Searches a site, by default the one in the first box, and brings up the result page. With kind 4
// no search is run and only the results are shown.
bool TSiteCommands::ExecKensaku(int kind, int resultForm, std::string& message, const std::string& keyword,
                                const std::string& site) {
    SetPanel(3, "検索開始..");
    // Old results go first, so that a failed search does not leave them looking like its own.
    trees_.Tree(9)->clear();
    const std::string name = site.empty() ? FromQt(site1_->currentText()) : site;
    int type = 0;
    std::string base, start, id;
    if (!Sites().GetSiteName(name, type, base, start, id)) {
        message = "検索対象サイト該当無し : " + name;
        SetPanel(3, message);
        return false;
    }
    siteId_ = id;
    std::string folder;
    // The index folder is the site folder plus "_NZ". If the folder cannot be found, glKensakuDir
    // keeps its last value.
    if (SiteBaseFolder(trees_.model, 0, folder, message)) glKensakuDir = folder + "_NZ";
    ShowWaitMessage("検索実行中... ");
    if (kind != 4) {
        const std::string url = links_.siteUrl ? links_.siteUrl() : std::string();
        if (!SiteCheckerPort().KensakuExec(kind, resultForm, message, url, keyword, id, glKensakuDir)) {
            // The wait message is closed on this early return as well as after a successful
            // search, otherwise it would stay open.
            CloseWaitMessage();
            SetPanel(3, message);
            return false;
        }
    }
    CloseWaitMessage();
    trees_.PageControl(1)->setCurrentIndex(4);
    SetPanel(3, std::string());
    trees_.ShowKekkaList();
    return true;
}

// Writes the first side's tree, as the current filter shows it, and then opens the map from the
// path that SaveSiteTree returned. Both steps use siteId_, so the map belongs to the site last
// resolved.
bool TSiteCommands::SiteMapClick(std::string& message) {
    TSiteTrees& t = trees_;
    const std::vector<TTreeNode> nodes = LinkTreeNodes(t.model, 0, t.filter);
    std::string path;
    const std::string url = links_.siteUrl ? links_.siteUrl() : std::string();
    if (!SaveSiteTree(t.model, 0, nodes, url, t.model.pbUserDir, siteId_, SiteCheckerPort().SiteMapImages(), path,
                      message, WriteLog)) {
        WriteLog(message);
        SetPanel(3, message);
        return false;
    }
    if (!SiteCheckerPort().ShowSiteMap(t.model.pbUserDir, siteId_, path, message)) {
        SetPanel(3, message);
        return false;
    }
    return true;
}

bool TSiteCommands::AddDBClick(std::string& message) {
    if (SiteCheckerPort().ShowAddDB(trees_.model.pbUserDir + "/Site/", message)) return true;
    SetPanel(3, message);
    return false;
}

// Packs the site's data into one request for the checker. Failures are shown here, so callers need
// only pass the result on.
bool TSiteCommands::TansakuJikkou(int type, const std::string& site, const std::string& id, bool index,
                                  const std::string& base, const std::string& start, std::string& message) {
    TTansakuRequest request;
    request.type = type;
    request.site = site;
    request.id = id;
    request.index = index;
    request.base = base;
    request.start = start;
    if (SiteCheckerPort().ShowTansaku(request, message)) return true;
    SetPanel(3, message);
    return false;
}

// Fills in the name even when the lookup fails, because callers put it into their messages.
bool TSiteCommands::FirstSite(TChosenSite& site) const {
    site.name = FromQt(site1_->currentText());
    return Sites().GetSiteName(site.name, site.type, site.base, site.start, site.id);
}

// Explores the first box's site through the checker whatever its type, unlike SiteTansakuDisplay,
// which scans some types locally.
bool TSiteCommands::TansakuClick(std::string& message) {
    TChosenSite s;
    if (!FirstSite(s)) {
        message = "サイト該当なし " + s.name;
        SetPanel(3, message);
        return false;
    }
    return TansakuJikkou(s.type, s.name, s.id, false, s.base, s.start, message);
}

bool TSiteCommands::MakeNamazuRcFile(std::string& message) {
    TChosenSite s;
    bool ok = FirstSite(s);
    if (!ok) {
        message = "False(GetSiteName)";
    } else {
        std::string folder;
        ok = SiteBaseFolder(trees_.model, 0, folder, message);
        if (ok) {
            // The same "_NZ" folder that ExecKensaku uses, so the settings file lands beside the
            // index it searches.
            glKensakuDir = folder + "_NZ";
            WriteLog(" 識別:" + s.id + " kensakuDir:" + glKensakuDir);
            ok = CopyMakeNamazuRC(trees_.model.sysRoot, trees_.model.pbUserDir, glKensakuDir, s.id, message);
        }
    }
    SetPanel(3, message);
    return ok;
}

// ---- Debug commands -----------------------------------------------------------------------

bool TSiteCommands::SaveFolderDump(std::string& message) {
    TChosenSite s;
    bool ok = FirstSite(s);
    if (!ok) {
        message = "サイト該当なし " + s.name;
    } else {
        // The nodes of TrFolder1 in tree order, each with its parent's position.
        std::vector<TTreeNode> nodes;
        // Walks in preorder, so a parent is stored before its children and its position is always
        // the smaller number. For A with children B and C, and D under B, the parents of A, B, D,
        // C are -1, 0, 1, 0.
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int parent) {
            const int at = static_cast<int>(nodes.size());
            nodes.push_back({parent, FromQt(item->text(0)), 0, 0, TSiteTrees::NodeRecord(item)});
            for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), at);
        };
        QTreeWidget* t = trees_.Tree(1);
        for (int i = 0; i < t->topLevelItemCount(); ++i) walk(t->topLevelItem(i), -1);
        const std::string text = FolderDumpText(trees_.model, 0, nodes, s.id, s.base, s.start);
        std::string path;
        // The :: is needed here too, as the method has the same name as the free function.
        ok = ::SaveFolderDump(text, trees_.model.pbUserDir, s.name, path, message);
    }
    SetPanel(3, message);
    return ok;
}

void TSiteCommands::LogScanList() {
    const std::vector<std::string>& list = trees_.scanList[trees_.curCX == 1 ? 1 : 0];
    // Sixteen characters hold the longest int with the two characters after it and the end mark.
    // Index 3 is written as " 3 :".
    char number[16];
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::snprintf(number, sizeof number, "%2d :", static_cast<int>(i));
        WriteLog(number + list[i]);
    }
}

// ---- Buttons and menus --------------------------------------------------------------------

QWidget* TSiteCommands::BuildButtons(QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName("PanelSiteCommands");
    // Two buttons a line, each wide enough for its caption: the tree side is
    // never narrower than this row.
    auto* box = new QGridLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(2);
    int placed = 0;
    // Makes one button, places it and returns it, so the caller can keep those it needs later.
    // placed is captured by reference, which holds because add is used only inside this method.
    const auto add = [this, row, box, &placed](const char* caption, const char* name, std::function<void()> run) {
        auto* b = new QPushButton(ToQt(caption), row);
        b->setObjectName(name);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        connect(b, &QPushButton::clicked, this, std::move(run));
        // Fills two columns row by row: the fifth button, with placed at 4, goes to row 2, column
        // 0.
        box->addWidget(b, placed / 2, placed % 2);
        ++placed;
        return b;
    };
    add("DB再作成", "BtDBSaisakusei", [this] {
        std::string message;
        // The tag is the first array of the side last chosen: 5 for the second, 0 otherwise.
        MakeNamazu(trees_.curCX == 1 ? 5 : 0, message);
    });
    add("DB作成", "BtDBSakusei", [this] {
        std::string message;
        AddDBClick(message);
    });
    add("サイトマップ", "BtSiteMap", [this] {
        std::string message;
        SiteMapClick(message);
    });
    backup_ = add("ﾊﾞｯｸｱｯﾌﾟ", "BtBackup", [this] {
        if (!ExecProgram("Saffrey", std::vector<std::string>{})) SetPanel(3, "Cannot Execute :Saffrey");
    });
    kensaku_ = add("検索", "BtSiteKensaku", [this] { ShowKensaku(); });
    add("サイト名", "BtSiteName", [this] { SetComboSiteName(0); });
    add("表示対象", "BtHyoujiTaishou", [] { EnsureFormExtent()->exec(); });
    row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return row;
}

// Enables the tree menu's folder items and connects them to the commands, then adds the attribute
// command with its F2 shortcut.
void TSiteCommands::ConnectTreeMenu(TTreeMenu& menu, QWidget* frame) {
    QAction* folder = menu.Item(TTreeMenu::kNewFolder);
    folder->setEnabled(true);
    connect(folder, &QAction::triggered, this, [this] { MakeNewFolder(); });
    QAction* kanri = menu.Item(TTreeMenu::kKanri);
    QAction* ap = menu.Item(TTreeMenu::kAP);
    for (QAction* a : {kanri, ap}) {
        a->setEnabled(true);
        const int type = a == kanri ? 7 : 8;
        connect(a, &QAction::triggered, this, [this, kanri, ap, type] {
            // Both marks are set by hand, so exactly one is checked even when the item already
            // checked is clicked again. setChecked raises toggled, not triggered, so this handler
            // does not call itself.
            kanri->setChecked(type == 7);
            ap->setChecked(type == 8);
            SetFolderType(type);
        });
    }
    QAction* a = menu.addAction(ToQt("属性変更"));
    a->setObjectName("MenuZokusei");
    a->setShortcut(Qt::Key_F2);
    a->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only through a widget its action belongs to; adding it to the frame lets F2
    // act while the menu is closed.
    frame->addAction(a);
    connect(a, &QAction::triggered, this, [this] { ChangeAttributes(); });
}

void TSiteCommands::ConnectDebugCommands(QMenu* debug, QTabWidget* head, QWidget* page, QLineEdit* user) {
    QAction* dump = debug->addAction(ToQt("Tree1 セーブ"));
    dump->setObjectName("MenuTree1Save");
    connect(dump, &QAction::triggered, this, [this] {
        std::string message;
        SaveFolderDump(message);
    });
    QAction* scanList = debug->addAction(ToQt("arList(&L)"));
    scanList->setObjectName("MenuArList");
    connect(scanList, &QAction::triggered, this, [this] { LogScanList(); });
    auto* box = qobject_cast<QBoxLayout*>(page->layout());
    const auto add = [this, page, box](const char* caption, const char* name, std::function<void()> run) {
        auto* b = new QPushButton(ToQt(caption), page);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, std::move(run));
        // Inserted before the layout's last item, which so stays last: with three items the button
        // goes in at index 2.
        if (box) box->insertWidget(box->count() - 1, b);
    };
    add("HTML.LST", "BtHtmlLst", [this] {
        std::string list, message;
        MakeFileList(0, list, message);
        SetPanel(3, message);
    });
    add("NamazuDB", "BtNamazuDB", [this] {
        std::string message;
        ExecMakeNamazu(false, std::string(), message);
        SetPanel(3, message);
    });
    add("NamazuRC", "BtNamazuRC", [this] {
        std::string message;
        MakeNamazuRcFile(message);
    });
    // F6 in the user field shows or hides the debug menu and the debug page together. The menu's
    // own visibility is the state that is flipped, and the tab follows it.
    new TKeyHook(user, Qt::Key_F6, [debug, head, page] {
        const bool show = !debug->menuAction()->isVisible();
        debug->menuAction()->setVisible(show);
        head->setTabVisible(head->indexOf(page), show);
    });
    const auto f6 = [this] {
        TFormMemo* memo = EnsureFormMemo();
        memo->show();
        memo->raise();
        ComboSiteSelect(0);
    };
    // The box and its line edit are both watched, so F6 works whichever of them receives the key.
    // It opens the memo window and loads the first site again. The line edit exists only while the
    // box is editable.
    new TKeyHook(site1_, Qt::Key_F6, f6);
    if (site1_->lineEdit()) new TKeyHook(site1_->lineEdit(), Qt::Key_F6, f6);
}

// Offers the names in the second box as the choices and the first box's text as the current site.
void TSiteCommands::ShowKensaku() {
    TFormKensaku* f = EnsureFormKensaku();
    std::vector<std::string> names;
    for (int i = 0; i < site2_->count(); ++i) names.push_back(FromQt(site2_->itemText(i)));
    f->SetSites(names, FromQt(site1_->currentText()));
    // The form passes the message last while ExecKensaku takes it third, so the arguments are put
    // in order here.
    f->search = [this](int kind, int form, const std::string& keyword, const std::string& site,
                       std::string& message) { return ExecKensaku(kind, form, message, keyword, site); };
    f->show();
    f->raise();
}
