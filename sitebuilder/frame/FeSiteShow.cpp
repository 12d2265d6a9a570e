/*
 * Shows what the user picks in ten trees, and turns mouse, key and drag input on them into model
 * changes. A selection change goes through TrKinou2Change to DisplayItem, which picks by tree tag
 * and node between a material list, a single member, an AP folder and a search hit, and turns the
 * notebook and head tabs to match. Input arrives in eventFilter, where a press records the member
 * and a drop ends in DropOn, which changes the model and then refreshes the tree. The handlers
 * share trees_.curTG, curSX_, curIX_ and rootPath_, so these must be set before a command or path
 * lookup reads them.
 */
#include "sitebuilder/frame/FeSiteShow.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

#include "platform/browser/BrowserHost.h"
#include "platform/fs/Fs.h"
#include "shared/core/FileUtil.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/Launcher.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SmallForms.h"
#include "sitebuilder/frame/CheckerPort.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/EntryInfoTab.h"
#include "sitebuilder/frame/FeImages.h"
#include "sitebuilder/frame/HtmlEditTab.h"
#include "sitebuilder/frame/MemberPanel.h"
#include "sitebuilder/frame/SiteEntries.h"
#include "sitebuilder/frame/SiteTrees.h"
#include "sitebuilder/frame/SourcePage.h"
#include "sitebuilder/frame/SozaiListPage.h"
#include "sitebuilder/frame/TreeMenu.h"
#include "sitebuilder/site/SiteDrag.h"
#include "sitebuilder/site/SiteServices.h"

// Build runs first because the tree handlers connected below use the menu, the panels and the
// pages it creates. Tags 0 to 9 index the trees throughout, and GetSx turns a tag into the index
// of the model list behind that tree.
TSiteShow::TSiteShow(TSiteTrees& trees, QWidget* headParent, QWidget* bookParent, TLinks links, QObject* parent)
    : QObject(parent), trees_(trees), links_(std::move(links)) {
    Build(headParent, bookParent);
    for (int tag = 0; tag < 10; ++tag) {
        QTreeWidget* t = trees_.Tree(tag);
        // The raw addresses are kept so that TagOf can recognise a tree or its viewport without
        // asking trees_ for it.
        watchedTree_[tag] = t;
        watchedViewport_[tag] = t->viewport();
        t->installEventFilter(this);
        t->viewport()->installEventFilter(this);
        t->viewport()->setAcceptDrops(true);
        t->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(t, &QTreeWidget::currentItemChanged, this, [this, tag] { TrKinou2Change(tag); });
        connect(t, &QWidget::customContextMenuRequested, this, [this, t, tag](const QPoint& p) {
            // The menu commands act on curTG when they are triggered, so it must name this tree
            // before the menu opens. A right click may come in a tree other than the last one
            // used.
            trees_.curTG = tag;
            ChangePopMenuDesign(tag);
            popTree_->popup(t->viewport()->mapToGlobal(p));
        });
    }
    timerExpand_ = new QTimer(this);
    timerExpand_->setObjectName("TimerExpand");
    // One millisecond, single shot: the timer fires from the event loop after the current handler
    // has returned, not in the middle of it. A Tag of -1 means that no node waits to be collapsed.
    timerExpand_->setInterval(1);
    timerExpand_->setSingleShot(true);
    timerExpand_->setProperty("Tag", -1);
    connect(timerExpand_, &QTimer::timeout, this, &TSiteShow::TimerExpandTimer);
}

QWidget* TSiteShow::Notebook() const { return book_; }

// The order matters. BuildMaterialPages hands the source page to htmlEdit_, so the HTML tab has to
// exist by then; the tree menu takes book_ as its parent; BuildEntries copies the pointers of the
// finished widgets and therefore comes last. The head tabs are also addressed by number, 0 for the
// member panel and 1 for HTML editing, so their order is fixed too.
void TSiteShow::Build(QWidget* headParent, QWidget* bookParent) {
    head_ = new QTabWidget(headParent);
    head_->setObjectName("PageHead");
    BuildSiteTab();
    BuildHTMLTab();
    BuildInfoTab();
    BuildDebugTab();
    BuildNotebook(bookParent);
    // The rows of buttons must not widen the frame beyond its stored size.
    head_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    book_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    BuildTreeMenu();
    BuildEntries();
}

// TViews takes the pointers as they are now, so a widget created after this call would reach the
// entries as the value its field held before.
void TSiteShow::BuildEntries() {
    TSiteEntries::TViews views;
    views.head = head_;
    views.book = book_;
    views.pageSozai = pageSozai_;
    views.comment = reComment_;
    views.list = lvEntry_;
    views.info = info_;
    views.memberPanel = memberPanel_;
    views.treeMenu = popTree_;
    TSiteEntries::TLinks entryLinks;
    entryLinks.setPanel = links_.setPanel;
    entryLinks.siteMode = links_.siteMode;
    entryLinks.entryBox = links_.entryBox;
    entryLinks.showBrowser = [this](const std::string& user, const std::string& entry) {
        ShowEntryBrowser(user, entry, std::string());
    };
    entries_ = new TSiteEntries(trees_, entryList_, views, std::move(entryLinks), this);
}

void TSiteShow::BuildSiteTab() {
    memberPanel_ = new TMemberPanel(head_);
    memberPanel_->DragButton()->installEventFilter(this);
    memberPanel_->deleteClicked = [this] { DeleteClick(); };
    head_->addTab(memberPanel_, ToQt("サイト設定"));
}

void TSiteShow::BuildHTMLTab() {
    THtmlEditTab::TLinks tabLinks;
    tabLinks.setPanel = links_.setPanel;
    tabLinks.reload = [this](const std::string& file) { LoadSource(file, true); };
    tabLinks.startEditor = [this](const std::string& file) { return StartEditor(file); };
    htmlEdit_ = new THtmlEditTab(std::move(tabLinks), head_);
    head_->addTab(htmlEdit_, ToQt("HTML編集"));
}

void TSiteShow::BuildInfoTab() {
    TEntryInfoTab::TLinks tabLinks;
    // entries_ does not exist yet when this tab is built. The lambdas capture this and read
    // entries_ at the click, which is why they must not capture the pointer itself.
    tabLinks.docSave = [this] { entries_->BtDocSaveClick(); };
    tabLinks.kanni = [this] { entries_->KanniOnBoxes(); };
    tabLinks.dbKoushin = [this] { entries_->DBKoushinClick(); };
    info_ = new TEntryInfoTab(std::move(tabLinks), head_);
    head_->addTab(info_, ToQt("エントリ情報"));
}

// The debug tab, hidden as the frame's other debug items.
void TSiteShow::BuildDebugTab() {
    auto* tabDebug = debugTab_ = new QWidget(head_);
    tabDebug->setObjectName("TabDebug");
    auto* dbox = new QHBoxLayout(tabDebug);
    dbox->setContentsMargins(2, 2, 2, 2);
    auto* newEntry = new QPushButton(ToQt("新規エントリ"), tabDebug);
    newEntry->setObjectName("BtNewEntry");
    connect(newEntry, &QPushButton::clicked, this, &TSiteShow::NewEntryClick);
    dbox->addWidget(newEntry);
    dbox->addStretch(1);
    // addTab returns the new tab's index, which setTabVisible needs. The tab stays in the widget,
    // so the indexes of the tabs before it do not move.
    head_->setTabVisible(head_->addTab(tabDebug, "Debug"), false);
}

void TSiteShow::BuildNotebook(QWidget* bookParent) {
    book_ = new QStackedWidget(bookParent);
    book_->setObjectName("NoteSozai");
    BuildMaterialPages();
    book_->addWidget(pageSozai_);              // 0
    // The blank pages 1 and 4 hold their places: the code turns to the pages by number, such as 2
    // for pictures and 3 for data, and removing a blank would shift those after it.
    book_->addWidget(new QWidget(book_));      // 1
    imagePage_ = new TImagePage(trees_, entryList_, book_);  // 2
    imagePage_->setPanel = [this](int i, const std::string& t) { SetPanel(i, t); };
    // Read through a function because SozaiIchiran changes rootPath_ with each list it shows; a
    // copy taken here would stay at its first value.
    imagePage_->rootPath = [this] { return rootPath_; };
    book_->addWidget(imagePage_);
    memoData_ = new QPlainTextEdit(book_);     // 3
    memoData_->setObjectName("MemoData");
    memoData_->setReadOnly(true);
    book_->addWidget(memoData_);
    book_->addWidget(new QWidget(book_));      // 4
    lvEntry_ = new QTreeWidget(book_);         // 5
    lvEntry_->setObjectName("LvEntry");
    lvEntry_->setRootIsDecorated(false);
    QStringList eheads;
    for (const char* h : {"名称", "No", "タイトル", "ウィザード", "更新日", "コメント"}) eheads << ToQt(h);
    lvEntry_->setHeaderLabels(eheads);
    book_->addWidget(lvEntry_);
}

// The material notebook: browser, HTML description, source, material list
// and text description.
void TSiteShow::BuildMaterialPages() {
    // The tabs get the indexes 0 browser, 1 HTML description, 2 source, 3 material list, 4 text
    // description. HyoujiHTML tests 0, 1 and 3 as plain numbers, so a new tab belongs at the end
    // unless those tests change with it.
    pageSozai_ = new QTabWidget(book_);
    pageSozai_->setObjectName("PageSozai");
    browser_ = NewPageHost(pageSozai_);
    browser_->Widget()->setObjectName("TabBrowser");
    pageSozai_->addTab(browser_->Widget(), ToQt("ブラウザ"));
    auto* docHTML = new QTextEdit(pageSozai_);
    docHTML->setObjectName("TabDocHTML");
    docHTML->setReadOnly(true);
    pageSozai_->addTab(docHTML, ToQt("説明(HTML)"));
    source_ = new TSourcePage(pageSozai_);
    htmlEdit_->SetSource(source_);
    pageSozai_->addTab(source_, ToQt("ソース"));
    source_->edited = [this] { htmlEdit_->SetSaveEnabled(true); };
    BuildMaterialListTab();
    reComment_ = new QTextEdit(pageSozai_);
    reComment_->setObjectName("ReComment");
    reComment_->setAcceptRichText(false);
    // textChanged also comes when the program sets the text, so the document's modified flag
    // decides whether there is something of the user's to save.
    connect(reComment_, &QTextEdit::textChanged, this, [this] {
        if (reComment_->document()->isModified()) info_->SetDocSaveEnabled(true);
    });
    pageSozai_->addTab(reComment_, ToQt("説明（テキスト）"));
    // How a page is viewed: in the browser or as its source text.
    auto* view = new QWidget(pageSozai_);
    auto* viewBox = new QHBoxLayout(view);
    viewBox->setContentsMargins(0, 0, 0, 0);
    auto* viewGroup = new QButtonGroup(view);
    for (QToolButton** b : {&btHTMLBrowser_, &btHTMLText_}) {
        *b = new QToolButton(view);
        (*b)->setCheckable(true);
        (*b)->setAutoRaise(true);
        // A button group is exclusive by default: checking one button unchecks the other.
        // SetBrowserView relies on this and only ever checks a button.
        viewGroup->addButton(*b);
        viewBox->addWidget(*b);
    }
    btHTMLBrowser_->setObjectName("BtHTMLBrowser");
    btHTMLBrowser_->setText(ToQt("ブラウザ"));
    btHTMLText_->setObjectName("BtHTMLText");
    btHTMLText_->setText(ToQt("テキスト"));
    btHTMLBrowser_->setChecked(true);
    pageSozai_->setCornerWidget(view, Qt::TopRightCorner);
    // The page change is the owner's pick of a tab; pages the program turns
    // to only bring the source along.
    connect(pageSozai_->tabBar(), &QTabBar::tabBarClicked, this,
            [this](int index) { pickedPage_ = index == pageSozai_->currentIndex() ? -1 : index; });
    // The tab bar reports the click before the page changes, so the index noted in pickedPage_
    // marks the change that follows as the user's. Going from page 0 to 3 by a click gives 3 here
    // and 3 there, a match. A click on the page already shown stores -1, since no change would
    // follow to use the note up.
    connect(pageSozai_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == pickedPage_) {
            // Cleared before the call, because showing the member again may turn the page by
            // program, and that change must not be taken for another pick.
            pickedPage_ = -1;
            PageSozaiChange();
        } else if (pageSozai_->currentWidget() == source_) {
            // The source page is filled when it comes into view, from whatever file the HTML tab
            // holds at that moment. Code that turns to this page must therefore set the file
            // first.
            LoadSource(htmlEdit_->File());
        }
    });
}

// The material list page, and the commands on its rows: the editor on a
// row's member or on its parent's.
void TSiteShow::BuildMaterialListTab() {
    sozaiList_ = new TSozaiListPage(pageSozai_);
    sozaiList_->imagesClicked = [this] { GazouIchiranClick(); };
    sozaiList_->kindChanged = [this](int kind, bool on) { trees_.filter.SetKind(kind, on); };
    QTreeWidget* lvSozai = sozaiList_->List();
    // Moving to another row drops the file held by the HTML tab, so that its commands do not go on
    // working on the member shown before.
    connect(lvSozai, &QTreeWidget::currentItemChanged, this, [this] { htmlEdit_->ClearFile(); });
    // A double click or Enter (eventFilter) opens the row's member in the editor.
    connect(lvSozai, &QTreeWidget::itemDoubleClicked, this, &TSiteShow::EditListRow);
    // The filter hands the list's key presses to ListKey, which gives Enter the same effect as the
    // double click.
    lvSozai->installEventFilter(this);
    lvSozai->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* ed = new QAction(ToQt("エディター"), lvSozai);
    ed->setObjectName("MenuItem3");
    connect(ed, &QAction::triggered, this, [this, lvSozai] {
        QTreeWidgetItem* it = lvSozai->currentItem();
        // The row carries its record number within list curSX_. Without a row or a record, r is
        // -1, the lookup is skipped and the still empty message just clears the panel.
        const int r = it ? it->data(0, Qt::UserRole).toInt() : -1;
        std::string file, message;
        if (r >= 0 && GetHTMLFIleName(trees_.model, curSX_, r, rootPath_, file, message)) StartEditor(file);
        else SetPanel(3, message);
    });
    auto* edParent = new QAction(ToQt("エディター（親）"), lvSozai);
    edParent->setObjectName("MenuItem4");
    connect(edParent, &QAction::triggered, this, [this, lvSozai] {
        QTreeWidgetItem* it = lvSozai->currentItem();
        const int tag = trees_.curTG;
        if (!it || tag < 0) return;
        // Column 3 holds the position of the parent node in the tree, counted as Position and
        // NodeAt count it, not a record number. The node found there then gives the record.
        QTreeWidgetItem* parentNode = NodeAt(tag, it->text(3).toInt());
        const int r = TSiteTrees::NodeRecord(parentNode);
        std::string file, message;
        if (parentNode && GetHTMLFIleName(trees_.model, GetSx(tag), r, rootPath_, file, message)) StartEditor(file);
        else SetPanel(3, message);
    });
    lvSozai->addAction(ed);
    lvSozai->addAction(edParent);
    pageSozai_->addTab(sozaiList_, ToQt("素材一覧"));
}

// The tree menu (PopTree) and its commands.
void TSiteShow::BuildTreeMenu() {
    popTree_ = new TTreeMenu(book_);
    // The entry commands below look up entries_ when they are triggered, because BuildEntries runs
    // after this method.
    const auto item = [this](TTreeMenu::TItem k) { return popTree_->Item(k); };
    connect(item(TTreeMenu::kEntryKanni), &QAction::triggered, this, [this] { entries_->KanniOnBoxes(); });
    connect(item(TTreeMenu::kEntryEdit), &QAction::triggered, this, [this] { entries_->ReadBoxesEntry(false); });
    connect(item(TTreeMenu::kEntryEditNew), &QAction::triggered, this, [this] { entries_->ReadBoxesEntry(true); });
    connect(item(TTreeMenu::kEntryKaiseki), &QAction::triggered, this, [this] { entries_->EntryKaisekiClick(); });
    connect(item(TTreeMenu::kEditor), &QAction::triggered, this, [this] {
        const int tag = trees_.curTG;
        // The command opens the file of the HTML tab rather than looking one up from the node, and
        // it answers for trees 0 and 5 alone.
        if (tag != 0 && tag != 5) return;
        const std::string file = htmlEdit_->File();
        if (pfs::IsFile(file)) StartEditor(file);
        else SetPanel(3, "Not Found : " + file);
    });
    connect(item(TTreeMenu::kDelete), &QAction::triggered, this, &TSiteShow::DeleteClick);
    // "画像一覧": the pictures of the chosen member's folder.
    connect(item(TTreeMenu::kImages), &QAction::triggered, this, [this] {
        const int tag = trees_.curTG;
        QTreeWidget* t = tag >= 0 && tag < 10 ? trees_.Tree(tag) : nullptr;
        std::string file, message;
        if (!t || !GetHTMLFIleName(trees_.model, GetSx(tag), TSiteTrees::NodeRecord(t->currentItem()), rootPath_, file,
                                   message)) {
            SetPanel(3, message);
            return;
        }
        // The notebook turns to the picture page and shows the folder that contains the member's
        // file, whatever kind of file the member itself is.
        book_->setCurrentIndex(2);
        imagePage_->DisplayImageView(pfs::DirName(file));
    });
    for (TTreeMenu::TItem k : {TTreeMenu::kCopy, TTreeMenu::kCut}) {
        connect(item(k), &QAction::triggered, this, [this] {
            QTreeWidget* t = trees_.curTG >= 0 ? trees_.Tree(trees_.curTG) : nullptr;
            const int n = t ? static_cast<int>(t->selectedItems().size()) : 0;
            SetPanel(3, "コピー開始 " + std::to_string(n) + " 件");
        });
    }
}

// ---- Trees as node lists -----------------------------------------------------------------

std::vector<TTreeNode> TSiteShow::Nodes(int tag) const {
    // Flattens the tree depth first, parents before children, so that an index in the result
    // equals what Position gives for the same node. With A holding A1, followed by B, the result
    // is A (0, parent -1), A1 (1, parent 0), B (2, parent -1).
    std::vector<TTreeNode> nodes;
    QTreeWidget* t = trees_.Tree(tag);
    std::vector<std::pair<QTreeWidgetItem*, int>> stack;
    for (int i = t->topLevelItemCount() - 1; i >= 0; --i) stack.push_back({t->topLevelItem(i), -1});
    while (!stack.empty()) {
        auto [n, parent] = stack.back();
        stack.pop_back();
        TTreeNode node;
        node.parent = parent;
        node.text = FromQt(n->text(0));
        node.image = n->data(0, Qt::UserRole + 2).toInt();
        node.data = TSiteTrees::NodeRecord(n);
        const int me = static_cast<int>(nodes.size());
        nodes.push_back(node);
        // Children are pushed last to first because the stack hands back the latest push first.
        // Pushed in forward order, siblings would come out reversed and the indexes would no
        // longer agree with Position.
        for (int i = n->childCount() - 1; i >= 0; --i) stack.push_back({n->child(i), me});
    }
    return nodes;
}

// Counts in the iterator's order, depth first with collapsed nodes included, so expanding a branch
// does not change a position. A null node or one from another tree gives -1.
int TSiteShow::Position(int tag, QTreeWidgetItem* node) const {
    QTreeWidget* t = trees_.Tree(tag);
    int pos = 0;
    for (QTreeWidgetItemIterator it(t); *it; ++it, ++pos)
        if (*it == node) return pos;
    return -1;
}

// The inverse of Position. It counts the tree as it is now, so a position kept across a refresh
// may find a different node or none; callers have to expect a null result.
QTreeWidgetItem* TSiteShow::NodeAt(int tag, int position) const {
    int pos = 0;
    for (QTreeWidgetItemIterator it(trees_.Tree(tag)); *it; ++it, ++pos)
        if (pos == position) return *it;
    return nullptr;
}

// The tree and its viewport share one tag because they receive different events: keys go to the
// tree, mouse and drag events to the viewport. Other objects give -1.
int TSiteShow::TagOf(QObject* o) const {
    // Compared, never followed: a tree sends events while it is destroyed.
    for (int tag = 0; tag < 10; ++tag)
        if (o == watchedTree_[tag] || o == watchedViewport_[tag]) return tag;
    return -1;
}

// ---- Showing ----------------------------------------------------------------------------

void TSiteShow::TrKinou2Change(int tag) {
    WriteLog("TreeChange");
    trees_.curTG = tag;
    SetPanel(3, std::string());
    // With glDisplay off the selection still moves and curTG still follows it, but no page is
    // changed. ShowModel uses this to select a node quietly.
    if (trees_.glDisplay) DisplayItem(tag);
}

// The entry list role is tested first, since such a node stands for a list of entries and not for
// a model record. After that the tag decides: 0 to 2 and 5 to 7 show folders and members, 3 and 8
// go to ShowKinou, 4 and 9 hold search hits.
void TSiteShow::DisplayItem(int tag) {
    ChangePopMenuDesign(tag);
    QTreeWidget* t = trees_.Tree(tag);
    QTreeWidgetItem* node = t->currentItem();
    if (node && node->data(0, TSiteEntries::kEntryListRole).isValid()) {
        entries_->ShowEntryListView(true, node->data(0, TSiteEntries::kEntryListRole).toInt());
    } else if (node) {
        if ((tag >= 0 && tag <= 2) || (tag >= 5 && tag <= 7)) ShowFolderList(sozaiList_->ImagesDown() ? 2 : -1, tag, node);
        else if (tag == 3 || tag == 8) ShowKinou(tag, node);
        else ShowResult(tag, node);
    }
    CheckSeigousei(tag);
}

// The node's image number separates groups from members. A group lists what lies below it and
// needs no valid record, so the range check comes only after that branch. Image 10 forces picture
// mode 2 whatever mode was passed in.
void TSiteShow::ShowFolderList(int mode, int tag, QTreeWidgetItem* node) {
    const int image = node->data(0, Qt::UserRole + 2).toInt();
    const int r = TSiteTrees::NodeRecord(node);
    if (image == 0 || image == 4 || image == 6 || image == 8 || image == 10 || image == 12 || image == 18) {
        SozaiIchiran(tag, Position(tag, node), r, image == 10 ? 2 : mode);
        return;
    }
    const int a = GetSx(tag);
    if (r < 0 || r >= trees_.model.Count(a)) return;
    const int type = trees_.model.Rec(a, r).AcType;
    // HyoujiSozai raises sozaiShown itself. Raising it here for types 1 and 3 as well would report
    // the same member twice.
    if (type != 1 && type != 3 && sozaiShown) sozaiShown(tag, r);  // HyoujiSozai loads the others
    switch (type) {
        case 0: HyoujiFolder(tag, r); break;
        case 1:
        case 3: HyoujiSozai(tag, r); break;
        case 2: {
            std::string file, message;
            if (GetHTMLFIleName(trees_.model, a, r, rootPath_, file, message)) GazouHyouji(tag, r, node, file);
            else SetPanel(3, message);
            break;
        }
        case 4: HyoujiHTML(tag, r); break;
        case 5: SetPanel(3, FromQt(node->text(0))); break;
        default: break;
    }
}

void TSiteShow::SetKindCheck(int kind, bool on) {
    sozaiList_->SetKindCheck(kind, on);
}

bool TSiteShow::KindCheck(int kind) const { return sozaiList_->KindCheck(kind); }

const TSozaiFilter& TSiteShow::ListFilter() const { return sozaiList_->Filter(); }

// The node comes in as a position instead of a pointer because events are processed midway. Mode 2
// fills the picture page, any other mode the material list. Do not add an early return between the
// opening calls and the end: the wait message and the TakeZenken call both have their closing call
// there.
void TSiteShow::SozaiIchiran(int tag, int position, int record, int mode) {
    ShowWaitMessage("素材一覧表示");
    const int a = GetSx(tag);
    curSX_ = a;
    // Record 0 of a list carries the site's root folder in AcName, and an empty list gives an
    // empty root. The value outlives this call: later lookups, such as those of HyoujiHTML and
    // EditListRow, resolve their paths against it.
    rootPath_ = trees_.model.Count(a) > 0 ? std::string(trees_.model.Rec(a, 0).AcName) : std::string();
    SetPanel(2, rootPath_);
    if (mode == 2) {
        book_->setCurrentIndex(2);
    } else {
        book_->setCurrentIndex(0);
        pageSozai_->setCurrentWidget(sozaiList_);
        head_->setCurrentIndex(0);
    }
    sozaiList_->TakeZenken();
    QCoreApplication::processEvents();
    // Looked up after processEvents, whose handlers may have rebuilt the tree; a node pointer
    // taken before it could be dangling. If the position has gone, image becomes -1 and the
    // picture group branch is not taken.
    QTreeWidgetItem* node = NodeAt(tag, position);
    const int image = node ? node->data(0, Qt::UserRole + 2).toInt() : -1;
    if (mode == 2 && tag != 1 && tag != 6 && (image == 10 || image == 0)) {
        // A user's image group: the pictures of the user's Images folder.
        GazouHyouji(tag, record, node, std::string());
    } else {
        // The leading :: calls the free function, which builds the rows from the flattened nodes;
        // without it the name would mean this method. position has to index the same node order
        // that Nodes produces.
        const std::vector<TSozaiRow> rows =
            ::SozaiIchiran(trees_.model, a, Nodes(tag), position, sozaiList_->Filter(), rootPath_, kindLabels_, WriteLog);
        if (mode != 2) {
            sozaiList_->Fill(rows);
        } else {
            std::vector<std::string> files;
            for (const TSozaiRow& row : rows) {
                std::string file, message;
                // Rows without a record, unresolved names and files missing on disk are left out
                // silently, so the picture page may hold fewer items than the list would.
                if (row.record >= 0 && GetHTMLFIleName(trees_.model, a, row.record, rootPath_, file, message) &&
                    pfs::IsFile(file))
                    files.push_back(file);
            }
            imagePage_->ShowImageList(std::string(), files);
        }
    }
    sozaiList_->ReleaseZenken();
    CloseWaitMessage();
    WriteLog(" End (SozaiIchiran)");
}

void TSiteShow::GazouIchiranClick() {
    // curCX is the side of the last tree press, 1 for tags above 4. It chooses tree 6 or tree 1,
    // the two folder trees that go with the sides.
    const int tag = trees_.curCX == 1 ? 6 : 1;
    QTreeWidget* folders = trees_.Tree(tag);
    const int r = TSiteTrees::NodeRecord(folders->currentItem());
    const int a = GetSx(tag);
    WriteLog(" imageDir:" + (r >= 0 && r < trees_.model.Count(a) ? std::string(trees_.model.Rec(a, r).AcPath)
                                                                : std::string()));
    // Nothing is drawn here directly: DisplayItem asks ImagesDown() again and derives picture or
    // list mode from it, so the same call serves both states of the button.
    if (folders->isVisible() && folders->currentItem()) DisplayItem(tag);
}

void TSiteShow::GazouHyouji(int tag, int record, QTreeWidgetItem* node, const std::string& file) {
    book_->setCurrentIndex(2);
    imagePage_->GazouHyouji(tag, record, node, file);
}

// curSX_ and curIX_ are set together, since a record number means nothing without its list. A drag
// from the panel button later carries curIX_, and DropOn pairs it with curSX_.
void TSiteShow::HyoujiSozai(int tag, int record) {
    const int a = GetSx(tag);
    if (tag < 0 || record < 0 || record >= trees_.model.Count(a)) return;
    curSX_ = a;
    curIX_ = record;
    if (sozaiShown) sozaiShown(tag, record);
    // Fetched after the sozaiShown callback, so that no reference into the model is held while
    // outside code runs.
    const TArCommon& r = trees_.model.Rec(a, record);
    memberPanel_->ShowMember(r.AcType, r.AcName);
    const int type = r.AcType;
    if (type == 1 || type == 4) HyoujiHTML(tag, record);
    else if (type == 3) entries_->HyoujiEnry(tag, record);
    else if (type == 8) HyoujiAPFolder(tag, record);
    // Set again at the end, so that curTG names this tree whatever the display calls above did to
    // it.
    trees_.curTG = tag;
}

// Resolves the member's file, then fills whichever page is in front. Type 4 leaves early for the
// data page; the others update the title, the HTML tab and one of the browser, source or text
// pages. A path that cannot be resolved ends with its message in panel 3.
void TSiteShow::HyoujiHTML(int tag, int record) {
    if (links_.siteMode && !links_.siteMode() && links_.toSiteMode) links_.toSiteMode();
    head_->setCurrentIndex(1);
    book_->setCurrentIndex(0);
    // Off until the newly shown page is edited; the source page's edited callback turns it on
    // again.
    htmlEdit_->SetSaveEnabled(false);
    // ChangePopMenuDesign passes this item's visibility into its calculation, so showing it here
    // also influences the next menu.
    popTree_->Item(TTreeMenu::kEditor)->setVisible(true);
    const int a = GetSx(tag);
    std::string path, message;
    if (!HyoujiHTMLFile(trees_.model, a, record, rootPath_, path, message)) {
        SetPanel(3, message);
        return;
    }
    if (trees_.model.Rec(a, record).AcType == 4) {
        WriteLog(" データファイル ");
        ShowData(path);
        return;
    }
    SetPanel(2, path);
    // The title and date are read from the file on first showing, when AcINFO is not yet set. The
    // reference below is taken after this, so it sees the values just filled in.
    if (!trees_.model.Rec(a, record).AcINFO) GetHTMLInfo(trees_.model, a, record, rootPath_);
    const TArCommon& r = trees_.model.Rec(a, record);
    memberPanel_->ShowTitle(r.AcTitle, YmdText(r.AcYMD));
    // Must come before any page turn below: turning to the source page makes the currentChanged
    // handler load htmlEdit_->File(), which would otherwise still be the former member's file. A
    // missing file is set as well, so the HTML tab names the same member as the message.
    htmlEdit_->SetFile(path);
    if (!pfs::IsFile(path)) {
        SetPanel(3, "Not Exists:" + path);
        return;
    }
    // The text view shows a page on the source page instead of the browser.
    const int page = pageSozai_->currentIndex();
    // In text view, the browser and the material list give way to the source page. With "テキスト"
    // checked and page 3 in front, the source is shown; with "ブラウザ" checked, page 3 falls through
    // to the test below and becomes page 0. A source or description page already in front is kept.
    if (btHTMLText_->isChecked() && (page == 0 || page == 3)) pageSozai_->setCurrentWidget(source_);
    if (pageSozai_->currentWidget() == source_) LoadSource(path);
    // The HTML description page gives way to the text description, which then shows the path by
    // the test two lines down.
    if (pageSozai_->currentIndex() == 1) pageSozai_->setCurrentWidget(reComment_);
    if (pageSozai_->currentIndex() == 3) pageSozai_->setCurrentIndex(0);
    if (pageSozai_->currentWidget() == reComment_) reComment_->setPlainText(ToQt(path));
    // The browser navigates only when it is in front. On another page it keeps its old document
    // until the user picks its tab and PageSozaiChange shows the member again.
    if (pageSozai_->currentIndex() == 0) {
        std::string err;
        if (!browser_->Navigate(path, err)) SetPanel(3, err);
    }
}

bool TSiteShow::BrowserView() const { return btHTMLBrowser_->isChecked(); }

void TSiteShow::SetBrowserView(bool browser) { (browser ? btHTMLBrowser_ : btHTMLText_)->setChecked(true); }

void TSiteShow::PageSozaiChange() {
    WriteLog("PageSozaiChange");
    // Whatever page was picked, a pending description save is switched off; typing in the
    // description turns it on again.
    info_->SetDocSaveEnabled(false);
    QWidget* page = pageSozai_->currentWidget();
    if (page->objectName() == "TabDocHTML") info_->SetDocSaveVisible(false);
    else if (page == reComment_) info_->SetDocSaveVisible(true);
    // Only the browser, the source and the material list depend on the selected node. The
    // description pages keep their content.
    if (page != browser_->Widget() && page != source_ && page != sozaiList_) return;
    const int tag = trees_.curTG;
    // Showing the node again fills the picked page through the usual path. Without a current node,
    // the source page can still be filled from the file the HTML tab holds.
    if (tag >= 0 && tag < 10 && trees_.Tree(tag)->currentItem()) {
        DisplayItem(tag);
    } else if (page == source_) {
        LoadSource(htmlEdit_->File());
    }
}

// A false result from Load leaves the save button and the panel untouched. After a load, the text
// is that of the file, so saving is switched off. force is what the HTML tab's reload passes; a
// plain page turn does not.
void TSiteShow::LoadSource(const std::string& file, bool force) {
    if (!source_->Load(file, force)) return;
    htmlEdit_->SetSaveEnabled(false);
    // The notice appears only with the source page in front, because the file may also be loaded
    // while another page is showing.
    if (source_->ReadOnly() && pageSozai_->currentWidget() == source_)
        SetPanel(3, "Shift_JIS 以外のページは編集できません: " + file);
}

bool TSiteShow::StartEditor(const std::string& file) {
    if (file.empty()) return false;
    const std::string editor = links_.editor ? links_.editor() : std::string();
    // The editor is asked for at each call, so a changed setting counts at once. An empty one
    // leaves the choice to the desktop. The file goes as a single element of the argument list,
    // not as part of a command line.
    const bool ok = editor.empty() ? ShellOpenFile(file) : ExecProgram(editor, std::vector<std::string>{file});
    if (!ok) SetPanel(3, "起動できません: " + (editor.empty() ? file : editor));
    return ok;
}

// The browser page comes to the front before the folder is resolved, so a folder that fails to
// resolve or to list leaves the browser's former content in view.
void TSiteShow::HyoujiFolder(int tag, int record) {
    book_->setCurrentIndex(0);
    pageSozai_->setCurrentIndex(0);
    std::string folder, message;
    const int a = GetSx(tag);
    if (record >= 0 && record < trees_.model.Count(a) &&
        ResolveSitePath(trees_.model.Rec(a, record).AcName, trees_.model.Roots(a, rootPath_), folder, message) &&
        pfs::IsDir(folder)) {
        std::string page;
        if (FolderListingPage(folder, page)) browser_->LoadHtml(page, folder);
    }
}

// With the material list in front it fills the list. From any other page it first tries the
// folder's own file from AcPath in the browser, and falls back to the list when the path is empty,
// cannot be resolved or names no file.
void TSiteShow::HyoujiAPFolder(int tag, int record) {
    const int a = GetSx(tag);
    if (pageSozai_->currentWidget() != sozaiList_) {
        std::string file, message;
        if (record >= 0 && record < trees_.model.Count(a) && trees_.model.Rec(a, record).AcPath[0] &&
            ResolveSitePath(trees_.model.Rec(a, record).AcPath, trees_.model.Roots(a, rootPath_), file, message) &&
            pfs::IsFile(file)) {
            pageSozai_->setCurrentIndex(0);
            std::string err;
            browser_->Navigate(file, err);
            return;
        }
    }
    pageSozai_->setCurrentWidget(sozaiList_);
    QTreeWidget* t = trees_.Tree(tag);
    // The rows come from the tree's current node and not from record, so the two must agree;
    // ShowModel selects the node first for this reason. With no current node p is -1, the parent
    // value of the top-level nodes.
    const int p = Position(tag, t->currentItem());
    const std::vector<TTreeNode> nodes = Nodes(tag);
    // Fetches the entry details of direct children of type 3 that do not have them yet. It has to
    // precede APFolderRows, which builds the rows from the model.
    for (const TTreeNode& n : nodes)
        if (n.parent == p && n.data >= 0 && n.data < trees_.model.Count(a) && !trees_.model.Rec(a, n.data).AcINFO &&
            trees_.model.Rec(a, n.data).AcType == 3)
            GetEntryInfo(trees_.model, a, n.data);
    sozaiList_->Fill(APFolderRows(trees_.model, a, nodes, p));
}

// a serves both as list index and as tree tag, which is why anything but 3 and 8 is refused.
// curWizard_ remembers the record as the model for a new site.
void TSiteShow::ShowModel(int a, int record) {
    if ((a != 3 && a != 8) || record < 0 || record >= trees_.model.Count(a)) return;
    curSX_ = a;
    curWizard_ = record;
    // The listing follows the tree's selection: select the AP folder's node
    // without showing it as a pressed member.
    QTreeWidget* t = trees_.Tree(a);
    for (QTreeWidgetItemIterator it(t); *it; ++it) {
        if (TSiteTrees::NodeRecord(*it) != record) continue;
        // The former value is put back instead of true, so a caller that had already switched the
        // display off finds it still off.
        const bool display = trees_.glDisplay;
        trees_.glDisplay = false;
        t->setCurrentItem(*it);
        trees_.glDisplay = display;
        break;
    }
    HyoujiAPFolder(a, record);
}

// The title is written after HyoujiSozai because showing a page writes its own title and date
// there; in the other order this one would be overwritten. A date of 0 is shown as empty text.
void TSiteShow::ShowKinou(int tag, QTreeWidgetItem* node) {
    const int a = GetSx(tag), r = TSiteTrees::NodeRecord(node);
    if (r < 0 || r >= trees_.model.Count(a)) return;
    const TArCommon& rec = trees_.model.Rec(a, r);
    SetPanel(3, rec.AcComment);
    HyoujiSozai(tag, r);
    memberPanel_->ShowTitle(rec.AcTitle, rec.AcYMD == 0 ? std::string() : DateTimeToStr(rec.AcYMD));
}

void TSiteShow::ShowResult(int tag, QTreeWidgetItem* node) {
    (void)tag;
    // For a result node the stored number is an index into the checker's list of hits, not a model
    // record. A newer search may have shortened the list, so the range is checked before use.
    const int k = TSiteTrees::NodeRecord(node);
    const std::vector<TKensakuHit>& hits = SiteCheckerPort().KensakuKekka();
    if (k < 0 || k >= static_cast<int>(hits.size())) return;
    const TResultTarget t = ResultTarget(hits[static_cast<std::size_t>(k)].file);
    if (t.kind == TResultTarget::Data) {
        ShowData(t.path);
        return;
    }
    // A hit outside the site is not opened. For an entry hit, the page is shown first if it has a
    // path, then the entry itself.
    if (!t.path.empty() && t.kind != TResultTarget::Outside) {
        htmlEdit_->SetFile(t.path);
        SetPanel(2, t.path);
        ShowHTMLBrowser(t.path);
    }
    if (t.kind == TResultTarget::Entry) entries_->ShowFoundEntry(t.user, t.entry);
}

void TSiteShow::ShowData(const std::string& file) {
    const std::string f = DataFileName(file);
    std::string bytes;
    if (pfs::ReadFile(f, bytes)) {
        memoData_->setPlainText(ToQt(bytes));
    } else {
        // Emptied so that a failed read does not leave the previous file's text looking like this
        // one's. The page is turned in either case.
        memoData_->clear();
        WriteLog(" エラー " + f);
    }
    book_->setCurrentIndex(3);
}

std::string TSiteShow::BrowserURL() const { return browser_ ? browser_->LocationURL() : std::string(); }

// An empty address leaves the HTML tab's file as it was, while LoadSource is still called with the
// empty name.
void TSiteShow::BrowserNavigated() {
    const std::string file = browser_->LocationURL();
    if (!file.empty()) htmlEdit_->SetFile(file);
    LoadSource(file);
}

// Both levels count: the browser may be the chosen tab of the material notebook while the outer
// notebook shows pictures or data.
bool TSiteShow::BrowserPageShown() const {
    return book_->currentIndex() == 0 && pageSozai_->currentWidget() == browser_->Widget();
}

void TSiteShow::ShowBrowserPage() {
    book_->setCurrentIndex(0);
    pageSozai_->setCurrentIndex(0);
}

void TSiteShow::ShowHTMLBrowser(const std::string& path) {
    book_->setCurrentIndex(0);
    pageSozai_->setCurrentIndex(0);
    std::string p = path;
    NormalizePath(p);
    SetPanel(2, p);
    // A name containing a slash is taken as a file path and must exist. One without a slash, such
    // as about:blank, goes to the browser as it is.
    if (p.find('/') != std::string::npos && !pfs::IsFile(p)) {
        SetPanel(3, "Not Exists:" + p);
        return;
    }
    std::string err;
    if (!browser_->Navigate(p, err)) SetPanel(3, err);
}

void TSiteShow::ShowEntryBrowser(const std::string& user, const std::string& entry, const std::string& url) {
    // A given url wins; otherwise the address is put together from the host, the program, the user
    // and the entry, with missing links counting as empty text. The result is escaped below both
    // as attribute and as text, so quotes and angle brackets in it cannot break the markup.
    std::string u = url.empty() ? MakeEntryURL(links_.host ? links_.host() : std::string(),
                                               links_.pgmEntry ? links_.pgmEntry() : std::string(), user, entry)
                                : url;
    NormalizePath(u);
    SetPanel(2, u);
    book_->setCurrentIndex(0);
    pageSozai_->setCurrentIndex(0);
    // The entry's page lives on the web server: a link the owner opens with
    // the desktop's browser.
    browser_->LoadHtml("<p><a href=\"" + HtmlEscape(u) + "\">" + HtmlEscape(u) + "</a></p>", std::string());
}

void TSiteShow::ChangePopMenuDesign(int tag) {
    QTreeWidget* t = tag >= 0 ? trees_.Tree(tag) : nullptr;
    if (!t) return;
    QTreeWidgetItem* n = t->currentItem();
    const int a = GetSx(tag), r = TSiteTrees::NodeRecord(n);
    // Trees 4 and 9 are excluded because their numbers index search hits and could by chance match
    // an unrelated model record. A type or image of -1 tells the design function that there is
    // none.
    const int type = n && r >= 0 && r < trees_.model.Count(a) && tag != 4 && tag != 9 ? trees_.model.Rec(a, r).AcType : -1;
    const int image = n ? n->data(0, Qt::UserRole + 2).toInt() : -1;
    // The free function works out which commands apply; this method gathers its inputs and passes
    // the result to the menu.
    const TPopMenuDesign d = ::ChangePopMenuDesign(tag, image, type, popTree_->Item(TTreeMenu::kEditor)->isVisible());
    if (d.wizardTarget) {
        // "ウィザード実行" on this AP folder models the new site on it.
        curSX_ = a;
        curWizard_ = r;
    }
    popTree_->Show(d);
}

// True means that nothing was found or that no check was made, which is the case for trees 0 and 5
// or with the option off. A failure is logged and then shown in a modal box, so DisplayItem does
// not return until that is closed.
bool TSiteShow::CheckSeigousei(int tag) {
    if (tag == 0 || tag == 5 || !sozaiList_->ConsistencyCheck()) return true;
    std::string message;
    if (::CheckSeigousei(trees_.model, GetSx(tag), Nodes(tag), message)) return true;
    WriteLog(message);
    Dialogs().MessageBox(message, "整合性チェック", mbOK | mbIconWarning);
    return false;
}

void TSiteShow::TimerExpandTimer() {
    // The node is held as a position and looked up on firing, so a tree rebuilt in the meantime
    // gives another node or none rather than a dangling pointer.
    const int pos = timerExpand_->property("Tag").toInt();
    if (pos >= 0 && trees_.curTG >= 0)
        if (QTreeWidgetItem* n = NodeAt(trees_.curTG, pos)) n->setExpanded(false);
    timerExpand_->setProperty("Tag", -1);
}

// ---- Entries ----------------------------------------------------------------------------

void TSiteShow::NewEntryClick() {
    // Works from the tree last pressed with the mouse, pressedTag_, since curTG may have moved on
    // through keys or a drag. That tree's current item stands for the pressed node.
    QTreeWidget* t = pressedTag_ >= 0 ? trees_.Tree(pressedTag_) : nullptr;
    QTreeWidgetItem* pressed = t ? t->currentItem() : nullptr;
    if (!pressed) {
        SetPanel(3, "Not Selected");
        return;
    }
    // The second argument is the parent's position in the tree; a top-level node has no parent and
    // passes 0.
    entries_->NewEntry(pressed, pressed->parent() ? Position(pressedTag_, pressed->parent()) : 0);
}

// ---- Moving -----------------------------------------------------------------------------

bool TSiteShow::DropOn(int tag, QTreeWidgetItem* drop, int srcTag, int srcRecord, bool copy) {
    // The source tag tells where the drag began: -1 is the entry open in the designer, -2 the
    // member panel's button with a record of list curSX_, and 0 or more a tree. Each branch sets
    // made to the new record or leaves it negative, and the common end reports the failure or
    // refreshes the target.
    WriteLog(".TrKinouDragDrop ************ dlgTG:" + std::to_string(srcTag) + "  dlgRx:" + std::to_string(srcRecord) +
             " ****");
    if (tag < 0 || tag == 4 || tag == 9 || !drop || drop->data(0, TSiteEntries::kEntryListRole).isValid()) return false;
    // The record number is read now because the refresh at the end may replace the tree's items;
    // drop must not be used after that.
    const int ta = GetSx(tag), dropRec = TSiteTrees::NodeRecord(drop);
    std::string message;
    int made = -1;
    if (srcTag == -1) {
        // Trees 1 and 6 take no entries or panel members. TreeDragOver refuses the same cases
        // while the mouse is still moving.
        if (tag == 1 || tag == 6) return false;
        TEntryDesignerPort& port = EntryDesignerPort();
        made = DragEntry(trees_.model, tag, dropRec, port.CurrentUser(), port.CurrentEntry(), port.CurrentTitle(),
                         message);
    } else if (srcTag == -2) {
        if (tag == 1 || tag == 6) return false;
        made = DragSozai(trees_.model, curSX_, srcRecord, ta, dropRec, message);
    } else {
        // A member dropped on its own node is ignored, as a short slip of the mouse would
        // otherwise count as a move.
        if (srcTag == tag && TSiteTrees::NodeRecord(trees_.Tree(tag)->currentItem()) == dropRec && srcRecord == dropRec) {
            WriteLog("glDrag : False");
            return false;
        }
        bool reown = false;
        // Outside trees 3 and 8, the target site's kind decides whether the member gets a new
        // owner: every kind but "管理用" does. The first argument of siteKind is the side, 1 for tags
        // above 4. A site that cannot be found stops the drop before the model is touched.
        if (tag != 3 && tag != 8) {
            std::string kind;
            if (!links_.siteKind || !links_.siteKind(tag > 4 ? 1 : 0, kind)) {
                SetPanel(3, "サイトが一覧にありません");
                return false;
            }
            reown = kind != "管理用";
        }
        WriteLog(srcTag == tag ? "   要移動処理......" : " コピー新規");
        // Between two different trees this is always a copy, with or without Ctrl. Within one tree
        // it is a move unless copy is set.
        made = MoveResource(trees_.model, GetSx(srcTag), srcRecord, ta, dropRec, reown, copy || srcTag != tag, message);
        if (made >= 0 && GetSx(srcTag) != ta) trees_.Refresh(GetSx(srcTag));
    }
    if (made < 0) {
        WriteLog(" 追加失敗 " + message);
        SetPanel(3, message);
        return false;
    }
    // Marked as changed before the refresh, for the list that received the member.
    trees_.model.SetChanged(ta, true);
    trees_.Refresh(ta);
    memberPanel_->DragButton()->setDown(false);
    return true;
}

// Removes one record, that of the current node, from the trees that hold deletable members; 1, 4,
// 6 and 9 are left alone. The Delete key does not come here but goes to the entries' SakujoJikkou.
void TSiteShow::DeleteClick() {
    const int tag = trees_.curTG;
    if (tag < 0 || tag == 4 || tag == 9 || tag == 1 || tag == 6) return;
    QTreeWidgetItem* n = trees_.Tree(tag)->currentItem();
    if (!n) return;
    if (SakujoRecord(trees_.model, tag, TSiteTrees::NodeRecord(n))) {
        trees_.Refresh(GetSx(tag));
        SetPanel(3, "削除完了");
    }
}

void TSiteShow::EditListRow(QTreeWidgetItem* it) {
    // rootPath_ stays empty until a material list has been shown, and without it a row's file
    // cannot be resolved.
    if (!it || rootPath_.empty()) return;
    const int r = it->data(0, Qt::UserRole).toInt();
    std::string file, message;
    if (r >= 0 && GetHTMLFIleName(trees_.model, curSX_, r, rootPath_, file, message)) StartEditor(file);
    else SetPanel(3, message);
}

// Returning false lets the widget handle the event as usual, true keeps it from the widget.
// Presses are therefore only noted, so that the tree still selects, while drag and drop events of
// the trees are taken over.
bool TSiteShow::eventFilter(QObject* watched, QEvent* e) {
    // Only input is looked at: while the pages are being destroyed their
    // widgets still send other events here, and the pages are gone by then.
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            break;
        default:
            return false;
    }
    // The pointers are tested first because the filter may run while the pages are still being
    // built or already gone.
    if (sozaiList_ && watched == sozaiList_->List()) return ListKey(e);
    if (memberPanel_ && watched == memberPanel_->DragButton()) return DragButtonEvent(e);
    const int tag = TagOf(watched);
    if (tag < 0) return false;
    QTreeWidget* t = trees_.Tree(tag);
    switch (e->type()) {
        case QEvent::MouseButtonPress:
            TreePress(tag, t, static_cast<QMouseEvent*>(e));
            return false;
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(e);
            // A drag needs a left press noted in this same tree and enough travel, measured as
            // horizontal plus vertical distance. With a start distance of 10, 6 across and 5 down
            // give 11 and start it, while 5 and 4 give 9 and do not.
            if (pressTag_ == tag && (me->buttons() & Qt::LeftButton) &&
                (me->pos() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
                // -1000 means that no press is pending; it lies clear of the tags and of the
                // sources -1 and -2. It is set before the drag starts so that a further move
                // cannot start a second one.
                pressTag_ = -1000;
                StartSiteDrag(t, tag, pressRecord_);
                return true;
            }
            return false;
        }
        case QEvent::MouseButtonRelease:
            pressTag_ = -1000;
            return false;
        case QEvent::DragEnter:
        case QEvent::DragMove:
            TreeDragOver(tag, static_cast<QDropEvent*>(e));
            return true;
        case QEvent::Drop:
            return TreeDrop(tag, t, static_cast<QDropEvent*>(e));
        case QEvent::KeyPress:
            // The viewport is filtered too, so a key counts only when it reaches the tree itself.
            return watched == t && TreeKey(tag, static_cast<QKeyEvent*>(e));
        case QEvent::KeyRelease:
            if (watched == t && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Control) copyMode_ = false;
            return false;
        default: return false;
    }
}

// Takes Enter on the main keys and on the number pad. Other keys go on to the list, so that moving
// between rows still works.
bool TSiteShow::ListKey(QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    EditListRow(sozaiList_->List()->currentItem());
    return true;
}

// The press is noted but passed on, so the button goes down as usual. -2 in pressTag_ keeps it
// apart from a press in a tree.
bool TSiteShow::DragButtonEvent(QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        pressPos_ = static_cast<QMouseEvent*>(e)->pos();
        pressTag_ = -2;
    } else if (e->type() == QEvent::MouseMove && pressTag_ == -2 &&
               (static_cast<QMouseEvent*>(e)->pos() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        pressTag_ = -1000;
        if (curIX_ >= 0) StartSiteDrag(memberPanel_->DragButton(), -2, curIX_);
        // The drag takes the mouse, so the button may never see the release that would raise it;
        // it is raised by hand.
        memberPanel_->DragButton()->setDown(false);
        return true;
    }
    return false;
}

// Runs before the tree handles the press, so currentItem() is still the old node and the node
// under the mouse is looked up instead. curTG and curCX change even for a press on empty space,
// while curSX_, curIX_ and pressedTag_ keep the last real node.
void TSiteShow::TreePress(int tag, QTreeWidget* t, QMouseEvent* me) {
    QTreeWidgetItem* n = t->itemAt(me->pos());
    trees_.curTG = tag;
    trees_.curCX = tag > 4 ? 1 : 0;
    if (!n) {
        WriteLog("  ERROR(.MouseDown)");
        pressTag_ = -1000;
        return;
    }
    curSX_ = GetSx(tag);
    curIX_ = TSiteTrees::NodeRecord(n);
    pressedTag_ = tag;
    if (links_.nodePressed) links_.nodePressed();
    if (tag != 1 && tag != 6) {
        memberPanel_->EnableDelete(true);
        popTree_->EnableMemberCommands(true);
    }
    pressPos_ = me->pos();
    // Only a left press on a node with a record can become a drag. Trees 4 and 9 are excluded
    // because their numbers are not model records.
    pressTag_ = me->button() == Qt::LeftButton && tag != 4 && tag != 9 && curIX_ >= 0 ? tag : -1000;
    pressRecord_ = curIX_;
}

void TSiteShow::TreeDragOver(int tag, QDropEvent* de) {
    int st = 0, sr = 0;
    // Refusing here gives the user the no-drop cursor. The test knows only the tree and the
    // source; whether the node under the mouse will do is left to DropOn.
    if (tag != 4 && tag != 9 && ReadSiteDragData(de->mimeData(), st, sr) && !(st < 0 && (tag == 1 || tag == 6))) {
        trees_.curTG = tag;
        de->acceptProposedAction();
    } else {
        de->ignore();
    }
}

// Data that is not a site drag returns false and stays with the tree. A site drag returns true
// even when refused, so that the view does not move its items itself; the tree is to change
// through the model and a refresh.
bool TSiteShow::TreeDrop(int tag, QTreeWidget* t, QDropEvent* de) {
    int st = 0, sr = 0;
    if (!ReadSiteDragData(de->mimeData(), st, sr)) return false;
    QTreeWidgetItem* drop = t->itemAt(de->position().toPoint());
    // Ctrl counts in two ways: copyMode_ from the key press seen by the tree, or the modifier that
    // the drop event carries.
    const bool copy = copyMode_ || (de->modifiers() & Qt::ControlModifier);
    if (DropOn(tag, drop, st, sr, copy)) de->acceptProposedAction();
    else de->ignore();
    return true;
}

bool TSiteShow::TreeKey(int tag, QKeyEvent* ke) {
    trees_.curTG = tag;
    SetPanel(3, std::string());
    switch (ke->key()) {
        // A true result keeps the key from the tree. Insert is swallowed without any effect.
        case Qt::Key_Delete: entries_->SakujoJikkou(); return true;
        case Qt::Key_Insert: return true;
        case Qt::Key_Control:
            copyMode_ = true;
            SetPanel(3, "コピーモード");
            // Ctrl is passed on so that the tree can still use it for selecting several nodes.
            // Copy mode lasts until eventFilter sees the key released on a tree.
            return false;
        case Qt::Key_Return:
        // Shows the current node again even though the selection has not changed, and without
        // asking glDisplay.
        case Qt::Key_Enter: DisplayItem(tag); return true;
        default: return false;
    }
}
