/*
 * Builds the site builder's main window, starts and ends the program around it, and ties its parts
 * together through callbacks. The constructor makes the menus, tool bars, site side and entry side
 * in that order, then applies the stored settings. The first show loads the user's sites and runs
 * the start arguments. Later events go to the site commands, the entry windows or the entry
 * designer port, with results in the status panels and the log. Closing gathers the controls back
 * into the settings and writes them. The settings model is created after the window, so callbacks
 * test it for null.
 */
#include "sitebuilder/frame/FeMain.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QComboBox>
#include <QFrame>
#include <QCoreApplication>
#include <QThread>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTimer>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/browser/BrowserHost.h"
#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/EntryRead.h"
#include "shared/core/Launcher.h"
#include "shared/core/SysRoot.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SendGuide.h"
#include "shared/gui/SPIs.h"
#include "shared/gui/SmallForms.h"
#include "shared/gui/WinCmdWindow.h"
#include "sitebuilder/frame/BrannockServices.h"
#include "sitebuilder/frame/CheckerPort.h"
#include "sitebuilder/frame/EntryChooser.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/EntryInfoTab.h"
#include "sitebuilder/frame/EntryWindows.h"
#include "sitebuilder/frame/ToolButtonDrag.h"
#include "sitebuilder/frame/FeHelp.h"
#include "sitebuilder/frame/FeImages.h"
#include "sitebuilder/frame/FeProvider.h"
#include "sitebuilder/frame/FeSetup.h"
#include "sitebuilder/frame/FeSiteCommands.h"
#include "sitebuilder/frame/FeSiteKinds.h"
#include "sitebuilder/frame/FeSiteName.h"
#include "sitebuilder/frame/FeSiteShow.h"
#include "sitebuilder/frame/FeWizard.h"
#include "sitebuilder/frame/FrameCommands.h"
#include "sitebuilder/frame/FrameForChecker.h"
#include "sitebuilder/frame/FrameMenus.h"
#include "sitebuilder/frame/FrameUpload.h"
#include "sitebuilder/frame/GuidePanel.h"
#include "sitebuilder/frame/MemberPanel.h"
#include "sitebuilder/frame/HtmlEditTab.h"
#include "sitebuilder/frame/FrameToolBars.h"
#include "sitebuilder/frame/MenuCommands.h"
#include "sitebuilder/frame/PopSozai.h"
#include "sitebuilder/site/SiteEntry.h"
#include "sitebuilder/frame/SiteEntries.h"
#include "sitebuilder/frame/SiteTrees.h"
#include "sitebuilder/frame/TreeMenu.h"

namespace {

// Does not own the window: the constructor sets it, the destructor clears it, and EndBrannock
// deletes through it.
TFormMenu* gFormMenu = nullptr;
// The registry prefixes of the histories of sites and of entries.
constexpr const char* kSiteRireki = "MenuSite";
// The constructor reads and FormClose writes under the same prefix; if the two differed, the
// history would be lost at each restart.
constexpr const char* kEntryRireki = "MenuEntry";

// A history's captions onto its menu after a save, each logged.
void ShowRirekiLogged(TRirekiMenu& menu, const TRireki& list) {
    menu.Show();
    for (const std::string& caption : list.Captions()) WriteLog(" val:" + caption);
}

// The settings model outlives the settings window that binds to it.
std::unique_ptr<TSetupModel> gSetupModel;
// The one image plug-in host of the site builder (SPIs1).
std::unique_ptr<TSPIs> gSPIs;

}  // namespace

TFormMenu* FormMenu() { return gFormMenu; }
// Null until StartBrannock has built the window, and again after EndBrannock.
TSetupModel* SetupModel() { return gSetupModel.get(); }

// The order of steps matters here. The menus take the file commands, both sides take items from
// the menus, and the view menu takes panels that BuildControls makes. Settings are applied once
// the controls exist, and the start arguments are read after that, because they may replace stored
// values.
TFormMenu::TFormMenu(const std::string& programDir, const std::vector<std::string>& args) {
    setObjectName("FormMenu");
    // Set first, so that parts built further down can already reach the frame through the global
    // accessors.
    gFormMenu = this;
    SetFrame(this);
    SetMainForm(this);
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    sysRoot_ = r.ReadString("Form", "sys_ROOT", "");
    WriteLog("sys_root:" + sysRoot_);
    // Turns the stored root, which may be empty, and the program folder into the roots used from
    // here on; when none was stored, the resolved one is logged as well.
    const TBrannockRoots roots = BrannockRoots(sysRoot_, programDir);
    if (sysRoot_.empty()) WriteLog("sys_root:" + roots.sysRoot);
    sysRoot_ = roots.sysRoot;
    userRoot_ = roots.userRoot;
    user_ = DefaultUserName();
    SetSysRoots({sysRoot_, userRoot_, user_});
    toolBars_ = new TFrameToolBars(*this, this);
    fileCommands_ = new TFrameFileCommands(*this, this);

    TFrameMenus::TLinks menuLinks;
    menuLinks.site1 = [this] { return FromQt(comboSite1_->currentText()); };
    menuLinks.gamenKidou = [this] { MenuGamenKidouClick(); };
    menuLinks.imageChooser = [this] { ImageChooserClick(); };
    // Sets the flag before closing, because close() runs FormClose, which looks at it to decide
    // whether changed site trees are saved.
    menuLinks.closeDroppingChanges = [this] {
        dropSiteChanges_ = true;
        close();
    };
    menuLinks.siteHistoryChosen = [this](int i) { MenuRirekiSiteClick(i); };
    menuLinks.entryHistoryChosen = [this](int i) { MenuRirekiEntryClick(i); };
    menus_ = new TFrameMenus(*this, *fileCommands_, menuLinks, this);
    // Has to precede BuildControls, which uses the second tree's item, the guide item and the
    // debug menu.
    menus_->Build(menuBar(), siteRireki_, entryRireki_);
    BuildControls();
    toolBars_->BuildViewMenu(menus_->ViewMenu(), this, siteShow_->Head(), panelTree_,
                             siteShow_->MemberPanel()->DeleteButton());
    fileCommands_->BuildHTMLButtons(&siteShow_->HtmlEdit());
    SetMainCaption();
    settings_.Read(r);
    fileCommands_->SetSaveFolder(settings_.EditFolder);
    const bool kinds[5] = {settings_.CkHTML, settings_.CkImage, settings_.CkEntry, settings_.CkData, settings_.CkSonota};
    // Kind checks count from 1 while the array counts from 0; FormClose reads them back with the
    // same shift and the same order.
    for (int k = 0; k < 5; ++k) siteShow_->SetKindCheck(k + 1, kinds[k]);
    for (int i = 0; i < 5; ++i) siteShow_->EntryListView()->setColumnWidth(i, settings_.LV[i]);
    TImagePage* images = siteShow_->ImagePage();
    images->SpRetsu()->setValue(settings_.SpRetsu);
    images->SpSize()->setValue(settings_.SpSize);
    images->CheckStretch()->setChecked(settings_.CkStretch);
    siteShow_->InfoTab()->SetUser(settings_.EditUser);
    siteShow_->SetBrowserView(settings_.BtHTMLBrowser);
    editSiteURL_->setText(ToQt(settings_.EditSiteURL));
    ckSiteTree_->setChecked(settings_.CkSiteTree);
    // The split below uses the stored width rather than the laid-out one. With Width 1200 and
    // PnTree 300 it asks for 300 and 900; a PnTree wider than the window still leaves 1 for the
    // entry side.
    setGeometry(settings_.Left, settings_.Top, settings_.Width, settings_.Height);
    // The tree side at its stored width (never narrower than its controls).
    if (auto* central = qobject_cast<QSplitter*>(centralWidget()))
        central->setSizes({settings_.PnTree, std::max(1, settings_.Width - settings_.PnTree)});
    SetSiteMode(settings_.blSite);
    comboEntry_->setEditText(ToQt(settings_.SaveEntry));
    comboSite1_->setEditText(ToQt(settings_.SaveSite1));
    comboSite2_->setEditText(ToQt(settings_.SaveSite2));
    editEntry_->setText(ToQt(settings_.Entry));
    // The entry of the last session is the default start entry; Initial replaces it when the
    // arguments name one.
    start_.entry = settings_.Entry;

    siteList_.Read(r, kSiteRireki);
    siteRireki_.Show();
    entryList_.Read(r, kEntryRireki);
    entryRireki_.Show();
    Initial(args);
    setAcceptDrops(true);
    toolBars_->DisableFontButtons();
    // Receives commands from the window opened below and the hand-over in FormShow, so it has to
    // exist before either can arrive.
    commands_ = std::make_unique<TFrameCommands>(*this);
    // Made after the browser's events are connected, which is why the navigation callback tests
    // this pointer first.
    timerSetFocus_ = new QTimer(this);
    timerSetFocus_->setSingleShot(true);
    timerSetFocus_->setInterval(5);
    connect(timerSetFocus_, &QTimer::timeout, this, [this] { TimerSetFocus(); });
    winCmd_ = new TWinCmdWindow(this);
    std::string err;
    // Opens a window under the caption that takes command texts from other programs; each text is
    // logged and then carried out on commands_. If it cannot be opened, the reason is logged and
    // the frame goes on without it.
    if (!winCmd_->Open(kMainCaption, [this](const std::string& text) {
            WriteLog(".WmCopyData");
            WriteLog(text);
            ShireiJikkou(text, *commands_);
        }, err))
        WriteLog(err);
    WriteLog(" End (FeMain.Create)");
}

// Each global is cleared just when it still points here, so that a frame registered later would
// not be unhooked by the end of this one.
TFormMenu::~TFormMenu() {
    if (gFormMenu == this) gFormMenu = nullptr;
    if (Frame() == this) SetFrame(nullptr);
    if (MainForm() == this) SetMainForm(nullptr);
}

// The main bar comes first, because the steps after it look up its actions by caption. The site
// side comes before the entry side, which needs siteTrees_ and siteCommands_.
void TFormMenu::BuildControls() {
    toolBars_->BuildMainBar(this);
    connect(toolBars_->SiteButton(), &QToolButton::clicked, this, [this] { SetSiteMode(true); });
    connect(toolBars_->EntryButton(), &QToolButton::clicked, this, [this] { BtEditClick(); });
    ConnectToolButtons();

    auto* central = new QSplitter(this);
    QWidget* left = BuildSiteSide(central);
    QWidget* right = BuildEntrySide(central);
    central->addWidget(left);
    central->addWidget(right);
    central->setStretchFactor(1, 1);
    setCentralWidget(central);

    BuildStatusPanels();
}

// Builds the two tree notebooks and the site commands that work on them. Both notebooks get their
// five trees before TSiteTrees is made from them, and TSiteTrees is there before TSiteCommands,
// which refers to it.
QWidget* TFormMenu::BuildSiteSide(QWidget* parent) {
    QAction* tansaku = toolBars_->ToolAction("探索");
    auto* left = panelTree_ = new QWidget(parent);
    left->setObjectName("PanelTree");
    auto* lbox = new QVBoxLayout(left);
    lbox->setContentsMargins(2, 2, 2, 2);
    comboSite1_ = new QComboBox(left);
    comboSite1_->setObjectName("ComboSite1");
    comboSite1_->setEditable(true);
    pageCon_ = new QTabWidget(left);
    pageCon_->setObjectName("PageCon");
    // The second side in its own panel, which its "×" hides.
    auto* panelTree2 = new QWidget(left);
    panelTree2->setObjectName("PanelTree2");
    auto* box2 = new QVBoxLayout(panelTree2);
    box2->setContentsMargins(0, 0, 0, 0);
    auto* row2 = new QHBoxLayout;
    comboSite2_ = new QComboBox(panelTree2);
    comboSite2_->setObjectName("ComboSite2");
    comboSite2_->setEditable(true);
    auto* close2 = new QToolButton(panelTree2);
    close2->setObjectName("BtCloseTree2");
    close2->setText(ToQt("×"));
    auto* siteName2 = new QToolButton(panelTree2);
    siteName2->setObjectName("BtSiteName2");
    siteName2->setText(ToQt("サイト名"));
    row2->addWidget(siteName2);
    row2->addWidget(comboSite2_, 1);
    row2->addWidget(close2);
    box2->addLayout(row2);
    pageCon2_ = new QTabWidget(panelTree2);
    pageCon2_->setObjectName("PageCon2");
    const char* tabs1[] = {"リンク", "ﾌｫﾙﾀﾞ", "素材", "ひな型", "検索結果"};
    const char* tabs2[] = {"リンク", "ﾌｫﾙﾀﾞ", "素材", "モデル", "検索結果"};
    const char* trees1[] = {"TrLink1", "TrFolder1", "TrSozai1", "TrKinou1", "TrResult1"};
    const char* trees2[] = {"TrLink2", "TrFolder2", "TrSozai2", "TrKinou2", "TrResult2"};
    // One pass adds the same page to both notebooks, so page i has the same role above and below;
    // just the captions at index 3 differ. Code elsewhere relies on these positions, such as tree
    // 0 being the upper link tree and page 3 the lower model page.
    for (int i = 0; i < 5; ++i) {
        for (QTabWidget* page : {pageCon_, pageCon2_}) {
            auto* t = new QTreeWidget(page);
            t->setObjectName(page == pageCon_ ? trees1[i] : trees2[i]);
            t->setHeaderHidden(true);
            page->addTab(t, ToQt(page == pageCon_ ? tabs1[i] : tabs2[i]));
        }
    }
    siteTrees_ = new TSiteTrees(pageCon_, pageCon2_, this);
    siteCommands_ = new TSiteCommands(*siteTrees_, comboSite1_, comboSite2_, SiteCommandLinks(), this);
    // Sides count from 0, so 1 is the lower one.
    connect(siteName2, &QToolButton::clicked, siteCommands_, [this] { siteCommands_->SetComboSiteName(1); });
    tansaku->setObjectName("BtTansaku");
    tansaku->setEnabled(true);
    connect(tansaku, &QAction::triggered, this, [this] {
        std::string message;
        siteCommands_->TansakuClick(message);
    });
    lbox->addWidget(siteCommands_->BuildButtons(left));
    lbox->addWidget(comboSite1_);
    // The site's address (site map and search) and "ツリー消去" (a crawl
    // empties the current tree first).
    auto* urlRow = new QHBoxLayout;
    editSiteURL_ = new QLineEdit(left);
    editSiteURL_->setObjectName("EditSiteURL");
    ckSiteTree_ = new QCheckBox(ToQt("ツリー消去"), left);
    ckSiteTree_->setObjectName("CkSiteTree");
    urlRow->addWidget(new QLabel("URL", left));
    urlRow->addWidget(editSiteURL_, 1);
    urlRow->addWidget(ckSiteTree_);
    lbox->addLayout(urlRow);
    // Keeps the setting in step with each keystroke, so that the siteUrl link gives the site
    // commands the address as typed and not the one last stored.
    connect(editSiteURL_, &QLineEdit::textChanged, this,
            [this](const QString& text) { settings_.EditSiteURL = FromQt(text); });
    connect(ckSiteTree_, &QCheckBox::toggled, this, [this](bool on) { settings_.CkSiteTree = on; });
    splitTrees_ = new QSplitter(Qt::Vertical, left);
    splitTrees_->setObjectName("SplitTrees");
    splitTrees_->setChildrenCollapsible(false);
    splitTrees_->addWidget(pageCon_);
    // Goes in before the minimum width is worked out, because the layout's hint counts what has
    // been added. The width is the largest of that hint and the two tab bars, plus margins: with
    // 180, 240 and 250 and margins of 2 on both sides it is 254.
    lbox->addWidget(splitTrees_, 1);
    // The tree side shows its buttons and every tab of both tree pages whole.
    left->setMinimumWidth(std::max({left->minimumSizeHint().width(), pageCon_->tabBar()->sizeHint().width(),
                                    pageCon2_->tabBar()->sizeHint().width()}) +
                          lbox->contentsMargins().left() + lbox->contentsMargins().right());
    box2->addWidget(pageCon2_, 1);
    splitTrees_->addWidget(panelTree2);
    // The menu item and the close button both act on this one panel, so they are bound together
    // here.
    BindPanelToggle(menus_->Tree2Item(), close2, panelTree2);
    return left;
}

// The links are called later, each time they are needed, so they read the current text or setting
// and not the one at construction. Without a settings model the folder comes back empty.
TSiteCommands::TLinks TFormMenu::SiteCommandLinks() {
    TSiteCommands::TLinks commandLinks;
    commandLinks.setPanel = [this](int i, const std::string& t) { SetPanel(i, t); };
    // A site read onto the first side goes first in the history, and "上へ"
    // waits for a press on one of its nodes.
    commandLinks.firstSiteChosen = [this](const std::string& site) {
        RirekiSaveSite(site);
        toolBars_->ToolAction("上へ")->setEnabled(false);
    };
    commandLinks.namazuDir = [] { return gSetupModel ? gSetupModel->EditNamazu : std::string(); };
    commandLinks.siteUrl = [this] { return settings_.EditSiteURL; };
    commandLinks.entryName = [this] { return FromQt(comboEntry_->currentText()); };
    return commandLinks;
}

QWidget* TFormMenu::BuildEntrySide(QWidget* parent) {
    auto* right = new QWidget(parent);
    auto* rbox = new QVBoxLayout(right);
    rbox->setContentsMargins(2, 2, 2, 2);
    auto* row = new QHBoxLayout;
    comboEntry_ = new QComboBox(right);
    comboEntry_->setObjectName("ComboEntry");
    comboEntry_->setEditable(true);
    // The width follows a minimum of 16 characters and not the longest entry name, so long names
    // do not push the window wider.
    comboEntry_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    comboEntry_->setMinimumContentsLength(16);
    editEntry_ = new QLineEdit(right);
    editEntry_->setObjectName("EditEntry");
    row->addWidget(new QLabel(ToQt("エントリ"), right));
    row->addWidget(editEntry_);
    row->addWidget(comboEntry_);
    rbox->addLayout(row);
    auto* views = new QSplitter(Qt::Vertical, right);
    views->setObjectName("SplitViews");
    // Takes the trees made by BuildSiteSide. The browser, header and tree menu used below all come
    // from this object, so what is connected to them has to follow it.
    siteShow_ = new TSiteShow(*siteTrees_, right, views, SiteShowLinks(), this);
    siteShow_->sozaiShown = [](int tag, int record) {
        if (TFormSozai* f = FormSozai(); f && f->Live()) f->SozaiToEdit(tag, record);
    };
    rbox->addWidget(siteShow_->Head());
    ConnectBrowserButtons();
    // The site part's "ﾊﾞｯｸｱｯﾌﾟ" and "検索" on the tool bar.
    for (const auto& [caption, b] : {std::pair{"ﾊﾞｯｸｱｯﾌﾟ", siteCommands_->BackupButton()},
                                     std::pair{"検索", siteCommands_->KensakuButton()}}) {
        // Triggering the tool action clicks the site part's own button, so both ways in run the
        // same handler.
        QAction* a = toolBars_->ToolAction(caption);
        a->setEnabled(true);
        connect(a, &QAction::triggered, b, &QAbstractButton::click);
    }
    siteCommands_->ConnectTreeMenu(*siteShow_->TreeMenu(), this);
    // Made late in the build; ShowGamenGUide tests the pointer because a change of mode may ask
    // for the guide earlier.
    guidePanel_ = new TGuidePanel(right, menus_->GuideItem());
    rbox->addWidget(guidePanel_);
    siteCommands_->ConnectDebugCommands(menus_->DebugMenu(), siteShow_->Head(), siteShow_->DebugTab(),
                                        siteShow_->InfoTab()->UserEdit());
    // A page of the header shows its note in the guide panel.
    QTabWidget* head = siteShow_->Head();
    connect(head, &QTabWidget::currentChanged, this, [this, head](int page) {
        guidePanel_->ShowHeadNote(head, page);
    });
    rbox->addWidget(toolBars_->BuildItemBars(right));
    toolBars_->AddModePart("PanelSite", siteShow_->Head());
    entryWindows_.BuildArea(views);
    views->addWidget(siteShow_->Notebook());
    views->addWidget(entryWindows_.Area());
    // Extra height is shared 2 to 1 between the notebook and the entry windows.
    views->setStretchFactor(0, 2);
    views->setStretchFactor(1, 1);
    rbox->addWidget(views, 1);
    return right;
}

// Gives the site display its view of the frame without a direct dependency. The settings links
// return an empty string while there is no settings model, and the combo texts are read at the
// moment of the call.
TSiteShow::TLinks TFormMenu::SiteShowLinks() {
    TSiteShow::TLinks links;
    links.setPanel = [this](int i, const std::string& t) { SetPanel(i, t); };
    // Looks up the kind of the site named in the combo box of that side. A name not in the site
    // list returns false and leaves kind untouched.
    links.siteKind = [this](int side, std::string& kind) {
        TSiteList& list = EnsureFormSiteName()->Model();
        const std::string name = FromQt((side == 0 ? comboSite1_ : comboSite2_)->currentText());
        const int row = list.FindSite(name);
        if (row < 0) return false;
        kind = list.Rows()[static_cast<std::size_t>(row)].kind;
        return true;
    };
    links.host = [] { return gSetupModel ? gSetupModel->EditHostRoot : std::string(); };
    links.pgmEntry = [] { return gSetupModel ? gSetupModel->EditPGMEntry : std::string(); };
    links.editor = [] { return gSetupModel ? gSetupModel->EditEditor : std::string(); };
    links.siteMode = [this] { return SiteMode(); };
    links.toSiteMode = [this] { SetSiteMode(true); };
    // "上へ" acts on the node pressed last: enabled by a press, disabled
    // again when the first side's site is chosen.
    links.nodePressed = [this] { toolBars_->ToolAction("上へ")->setEnabled(true); };
    links.entryBox = [this] { return FromQt(comboEntry_->currentText()); };
    return links;
}

void TFormMenu::BuildStatusPanels() {
    const int widths[5] = {80, 60, 60, 280, 50};
    for (int i = 0; i < 5; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
        panels_[i]->setMinimumWidth(widths[i]);
        // Panel 3 alone stretches; it receives the longer messages, such as failures to start a
        // program.
        statusBar()->addWidget(panels_[i], i == 3 ? 1 : 0);
    }
}

// Gives the tool bar actions their handlers. It runs before the trees, the site part and the combo
// boxes exist, so the lambdas must reach members through this when clicked, and nothing here may
// use those members directly.
void TFormMenu::ConnectToolButtons() {
    // Binds a caption to a port method taken as a member pointer. The inner lambda copies the
    // pointer, since the parameter is gone by the time of a click.
    const auto portCall = [this](const char* caption, bool (TEntryDesignerPort::*call)(std::string&)) {
        QAction* a = toolBars_->ToolAction(caption);
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this, call] { ReportOnPort(*this, call); });
    };
    portCall("保存", &TEntryDesignerPort::EntrySave);
    portCall("ﾚｲｱｳﾄ", &TEntryDesignerPort::SaveClientAP);
    // The record client on the current user and entry; its pop-up starts
    // the record client and the data manager alone.
    QAction* client = toolBars_->ToolAction("ｸﾗｲｱﾝﾄ");
    client->setEnabled(true);
    connect(client, &QAction::triggered, this, [this] { MenuGamenKidouClick(); });
    auto* pop = new QMenu(this);
    for (const char* program : {"Merrow", "Tolvane"}) {
        QAction* a = pop->addAction(ToQt(std::string(program) == "Merrow" ? "クライアントAP(&C)" : "Quentara(&D)"));
        a->setObjectName(std::string(program) == "Merrow" ? "MenuClientAlone" : "MenuDataAlone");
        connect(a, &QAction::triggered, this, [this, program] {
            WriteLog(std::string(" pgm :") + program);
            // Started with an empty argument list, unlike MenuGamenKidouClick, which passes user
            // and entry. A failed start is shown in panel 3.
            if (!ExecProgram(program, std::vector<std::string>{})) SetPanel(3, std::string("起動できません: ") + program);
        });
    }
    client->setMenu(pop);
    QAction* kaiseki = toolBars_->ToolAction("解析");
    kaiseki->setEnabled(true);
    kaiseki->setToolTip(ToQt("解析を実行します"));
    toolBars_->AddDebugButton(kaiseki);
    connect(kaiseki, &QAction::triggered, this, [this] {
        RunOnPort(*this, kNoEntryWindow,
                  [](TEntryDesignerPort& port, std::string& m) { return port.ShowKaiseki(true, m); });
    });
    QAction* download = toolBars_->ToolAction("ﾀﾞｳﾝﾛｰﾄﾞ");
    download->setEnabled(true);
    download->setToolTip(ToQt("エントリをダウンロードします"));
    connect(download, &QAction::triggered, this, [] {
        // The settings window is made after the frame, so it is looked up at the click. The entry
        // is that of the current entry window, or the model's CurrentEntry when no window is open.
        TFormSetup* setup = FormSetupWindow();
        if (!setup) return;
        const TEntryWindow* w = CurrentEntryWindow();
        setup->ShowEntryDownload(w ? w->Entry() : setup->Model().CurrentEntry);
    });
    QAction* wizard = toolBars_->ToolAction("ｳｨｻﾞｰﾄﾞ");
    wizard->setEnabled(true);
    connect(wizard, &QAction::triggered, this, [this] { ShinkiModelWizard(FromQt(comboSite1_->currentText())); });
    // The handlers are members of the file commands, so fileCommands_ is the receiver and the
    // connections end with it.
    const std::pair<const char*, void (TFrameFileCommands::*)()> files[] = {
        {"新規", &TFrameFileCommands::ShinkiClick}, {"開く", &TFrameFileCommands::OpenNewEntryClick},
        {"全保存", &TFrameFileCommands::AllSaveClick}, {"ﾌﾞﾗｳｻﾞ", &TFrameFileCommands::BrowserClick}};
    for (const auto& [caption, click] : files) {
        QAction* a = toolBars_->ToolAction(caption);
        a->setEnabled(true);
        connect(a, &QAction::triggered, fileCommands_, click);
    }
    // "XML": the current window's XML settings.
    QAction* xml = toolBars_->ToolAction("XML");
    xml->setEnabled(true);
    connect(xml, &QAction::triggered, this, [this] {
        RunOnPort(*this, kNoEntryWindow, [](TEntryDesignerPort& port, std::string& m) {
            return port.WindowCommand(TWindowCommand::XMLSetup, m);
        });
    });
    QAction* up = toolBars_->ToolAction("上へ");
    // Connected but not enabled here: a press on a tree node enables the action, and choosing a
    // site on the first side disables it.
    connect(up, &QAction::triggered, this, [this] { NodeUp(); });
    QAction* image = toolBars_->ToolAction("画像");
    image->setEnabled(true);
    connect(image, &QAction::triggered, this, [this] { ImageChooserClick(); });
    QAction* upload = toolBars_->ToolAction("ｱｯﾌﾟﾛｰﾄﾞ");
    upload->setEnabled(true);
    connect(upload, &QAction::triggered, this, [this] {
        // The mode is read at the click, so one button uploads the first side's site in site mode
        // and an entry otherwise.
        if (SiteMode()) upload_.SiteUpload(FromQt(comboSite1_->currentText()));
        else upload_.EntryUpload();
    });
}

// Keeps the browser buttons in step with navigation. The first callback enables the stop button;
// the second disables it and asks the browser whether going back or forward is possible now.
void TFormMenu::ConnectBrowserButtons() {
    TBrowserHost* browser = siteShow_->Browser();
    QAction* back = toolBars_->ToolAction("戻る");
    QAction* forward = toolBars_->ToolAction("進む");
    QAction* stop = toolBars_->ToolAction("中止");
    browser->SetNavigationEvents([stop] { stop->setEnabled(true); },
                                 [this, browser, back, forward, stop] {
                                     WriteLog("WebEntryNavigateComplete2");
                                     stop->setEnabled(false);
                                     back->setEnabled(browser->CanGoBack());
                                     forward->setEnabled(browser->CanGoForward());
                                     toolBars_->ToolAction("ﾌﾞﾗｳｻﾞ")->setEnabled(true);
                                     siteShow_->BrowserNavigated();
                                     // A loaded page starts the short timer, which moves the focus
                                     // to the tree used last. This is done just while the browser
                                     // page is in front, so that other pages keep their focus.
                                     if (timerSetFocus_ && siteShow_->BrowserPageShown()) timerSetFocus_->start();
                                 });
    connect(stop, &QAction::triggered, this, [browser] { browser->Stop(); });
    connect(back, &QAction::triggered, this, [this, browser] {
        std::string err;
        if (!browser->Back(err)) SetPanel(3, err);
        // The browser page comes forward even if going back failed, in which case panel 3 holds
        // the reason.
        siteShow_->ShowBrowserPage();
    });
    connect(forward, &QAction::triggered, this, [this, browser] {
        std::string err;
        if (!browser->Forward(err)) SetPanel(3, err);
        siteShow_->ShowBrowserPage();
    });
}

// Moves the selected member up by one in the model and then redraws from the model. Nothing
// happens without a current tree from 0 to 9, without a record behind the selected node, or when
// the model refuses the move.
void TFormMenu::NodeUp() {
    const int tag = siteTrees_->curTG;
    if (tag < 0 || tag >= 10) return;
    QTreeWidget* tree = siteTrees_->Tree(tag);
    const int i = TSiteTrees::NodeRecord(tree->currentItem());
    // The tree's tag is turned into the number that the model uses for its site tree; Tree takes
    // the tag, while OneUp and Refresh take this one.
    const int a = GetSx(tag);
    if (i <= 0 || !siteTrees_->model.OneUp(a, i)) return;
    // The selection is found again by record number afterwards, since a tree item held from before
    // the refresh may no longer stand for the member.
    siteTrees_->Refresh(a);
    // The moved member stays selected.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (TSiteTrees::NodeRecord(*it) == i) tree->setCurrentItem(*it);
}

void TFormMenu::ImageChooserClick() {
    RunOnPort(*this, "画像選択はまだ使えません",
              [this](TEntryDesignerPort& port, std::string& m) { return port.ShowImageChooser(user_, m); });
}

// Without an entry window the client is still started, with the user and an empty entry; a refusal
// is shown in panel 3.
void TFormMenu::MenuGamenKidouClick() {
    TEntryWindow* w = Slots().Current();
    const std::string entry = w ? w->Entry() : std::string();
    WriteLog(" pgm :Merrow " + user_ + " " + entry);
    std::string message;
    if (!ExecDataClien(user_, entry, message)) SetPanel(3, message);
}

void TFormMenu::ShowGamenGUide() {
    WriteLog(".ShowGamenGUide");
    if (guidePanel_) guidePanel_->ShowGuide(SiteMode());
}

void TFormMenu::SetMainCaption() { setWindowTitle(ToQt(kMainCaption)); }

// Changes between site mode and entry mode. The test on the entry button comes before
// SetModeButtons, because it asks which mode is being left; layout and guide follow, as the guide
// shown depends on the new mode.
void TFormMenu::SetSiteMode(bool site) {
    // Leaving entry editing closes the guide message panel.
    if (site && toolBars_->EntryButton()->isChecked()) menus_->GuideItem()->setChecked(false);
    toolBars_->SetModeButtons(site);
    ShowLayout();
    ShowGamenGUide();
}

// The mode changes even when no entry is typed; an entry window is asked for just when both user
// and entry are present. The log shows the wanted pair and then the pair of the current window.
void TFormMenu::BtEditClick() {
    SetSiteMode(false);
    const std::string entry = FromQt(editEntry_->text());
    WriteLog("EditUser:" + user_ + " Entry:" + entry);
    TEntryWindow* w = Slots().Current();
    WriteLog("glUser:" + (w ? w->User() : std::string()) + " Entry:" + (w ? w->Entry() : std::string()));
    if (!user_.empty() && !entry.empty()) ShowEntry(user_, entry);
}


void TFormMenu::KanniHenshuu(const std::string& user, const std::string& entry, TEntryWindow* window) {
    siteShow_->Entries().KanniHenshuu(user, entry, window);
}

void TFormMenu::ChooseSite1(const std::string& site) {
    comboSite1_->setEditText(ToQt(site));
}

std::string TFormMenu::Site1() const { return FromQt(comboSite1_->currentText()); }

void TFormMenu::ExpandFirstLink() {
    QTreeWidget* t = siteTrees_->Tree(0);
    if (t && t->topLevelItemCount() > 0) t->topLevelItem(0)->setExpanded(true);
}

// The flag makes the next timeout raise the quick edit dialog instead of giving the focus to a
// tree. Starting a running timer begins its 5 ms again, so a pending focus change and this one end
// in a single timeout.
void TFormMenu::StartGuideFocus() {
    guideFlag_ = true;
    timerSetFocus_->start();
}

void TFormMenu::TimerSetFocus() {
    timerSetFocus_->stop();
    WriteLog("TimerSetFocus");
    if (guideFlag_) {
        // Cleared before the port is called, so one StartGuideFocus leads to one raise and a later
        // timeout goes back to the tree.
        guideFlag_ = false;
        // The hand-over has filled the dialog for the new entry: shown as it is.
        std::string message;
        TEntryDesignerPort& port = EntryDesignerPort();
        if (!port.RaiseQuickEdit(message)) SetPanel(3, message);
        // Leaves here, because giving the focus to a tree now would take it away from the dialog
        // just raised.
        return;
    }
    if (siteTrees_->curTG >= 0 && siteTrees_->curTG < 10)
        if (QTreeWidget* t = siteTrees_->Tree(siteTrees_->curTG)) t->setFocus();
    WriteLog("  End  TimerSetFocus");
}

// Both paths are derived together, so they have to be changed through here: "/data/User/kana"
// gives the site folder "/data/User/kana/Site".
void TFormMenu::SetUserDir(const std::string& dir) {
    pbUserDir_ = dir;
    siteDir_ = dir + "/Site";
}

// Tries all ten trees even after a failure, so one that cannot be written does not keep the others
// from being saved. Unchanged trees are skipped. The message collects the texts of the failures,
// while the log gets the text of each attempt.
bool TFormMenu::SaveAllSiteList(std::string& message) {
    bool ok = true;
    for (int a = 0; a < 10; ++a) {
        if (!siteTrees_->model.Changed(a)) continue;
        std::string m;
        if (!siteTrees_->SaveTree(a, m)) {
            ok = false;
            message += m;
        }
        WriteLog(m);
    }
    return ok;
}

// Numbers outside 0 to 4 are ignored, and PanelText answers them with an empty string, so callers
// need no check of their own.
void TFormMenu::SetPanel(int i, const std::string& text) {
    if (i >= 0 && i < 5) panels_[i]->setText(ToQt(text));
}
std::string TFormMenu::PanelText(int i) const {
    return i >= 0 && i < 5 ? FromQt(panels_[i]->text()) : std::string();
}

// Puts the command line into start_, which is used later by the first show and by InitEntryShow;
// no site or entry is opened here.
void TFormMenu::Initial(const std::vector<std::string>& args) {
    WriteLog("  Initial(Main)");
    pageCon_->setCurrentIndex(0);
    pageCon2_->setCurrentIndex(3);
    WriteLog("ParamStr[0]:" + pfs::ProgramDir());
    // Arguments are logged from 1, because number 0 stands for the program folder logged above.
    for (std::size_t i = 0; i < args.size(); ++i)
        WriteLog("ParamStr[" + std::to_string(i + 1) + "]:" + args[i]);
    std::vector<std::string> messages;
    TStartArgs parsed = ParseCommandLine(args, messages);
    for (const std::string& m : messages) WriteLog(m);
    start_.program = parsed.program;
    start_.site = parsed.site;
    start_.number = parsed.number;
    start_.handOver = parsed.handOver;
    start_.user = parsed.user;
    // The parsed entry is taken unless the first argument contains a slash or the sole argument is
    // a command text. In those cases, and with no arguments, start_.entry keeps the entry stored
    // by the last session.
    if (!args.empty() && args[0].find('/') == std::string::npos && !(args.size() == 1 && IsCommandText(args[0]))) {
        start_.entry = parsed.entry;
        WriteLog(" Start User:" + start_.user + "  Entry:" + start_.entry);
    }
    // The log holds each message; the panel has room for one, so it gets the last.
    if (!messages.empty()) SetPanel(3, messages.back());
    WriteLog(" End(Initial(Menu))");
}

// Opens the start entries. StartEntryList turns the entry text into a list, so one text can open
// several windows, all for the same user.
void TFormMenu::InitEntryShow(const std::string& user, const std::string& entry) {
    WriteLog("InitEntryShow(FeSetup):" + user + " " + entry);
    std::string u = user;
    // An empty user falls back to the one in the settings model, and to the frame's own user while
    // there is no model.
    if (u.empty()) u = gSetupModel ? gSetupModel->EditUser : user_;
    std::vector<std::string> messages;
    const std::vector<std::string> list = StartEntryList(entry, messages);
    for (const std::string& m : messages) WriteLog(m);
    for (const std::string& e : list) ShowEntry(u, e);
    // Comes last, after user and entry have been used, because StartBrannock passes these same
    // start values in. Once cleared, they are not opened again by a later call.
    start_.user.clear();
    start_.entry.clear();
}

TEntryWindow* TFormMenu::NewEntryWindow(std::string& message) { return entryWindows_.NewEntryWindow(this, message); }

TEntryWindow* TFormMenu::ShowEntry(const std::string& user, const std::string& entry) {
    return entryWindows_.ShowEntry(this, user, entry);
}

// Menu and tool bar tips go to panel 0. Returning true keeps them from QMainWindow, which would
// show them as a temporary status bar message and hide the panels meanwhile.
bool TFormMenu::event(QEvent* e) {
    if (e->type() == QEvent::StatusTip) {
        SetPanel(0, FromQt(static_cast<QStatusTipEvent*>(e)->tip()));
        return true;
    }
    return QMainWindow::event(e);
}

void TFormMenu::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Show events also come when the window is shown again later; the flag lets the start work run
    // for the first one alone.
    if (!shown_) {
        shown_ = true;
        // The upper tree pages at their stored height, once the frame is laid out.
        const QList<int> sizes = splitTrees_->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        // With 600 in total and a stored height of 400 the pages get 400 and 200. A stored height
        // of 700 leaves 1 for the lower side and the splitter scales the pair to fit; a total of 0
        // means nothing is laid out, so the sizes stay.
        if (total > 0) splitTrees_->setSizes({settings_.PageConH, std::max(1, total - settings_.PageConH)});
        FormShow();
    }
}

// Runs the start: it shows the user's sites, brings back the lower side, and carries out a
// hand-over from the start arguments. The constructor has already made commands_, which the
// hand-over needs.
void TFormMenu::FormShow() {
    WriteLog(" FormShow(Main)");
    // While this count is 0 the steps below are left out and the start values stay in start_.
    if (Slots().cntFormMake == 0) return;
    if (!start_.site.empty()) {
        // Replaces the site stored by the last session. It must precede ShowInitSite, which reads
        // the site named in this box.
        comboSite1_->setEditText(ToQt(start_.site));
        WriteLog("スタートサイト : " + start_.site);
    }
    WriteLog(" 続行");
    ShowInitSite();
    // The lower side shows its stored site behind its model page.
    if (!comboSite2_->currentText().isEmpty()) {
        siteCommands_->ComboSiteSelect(1);
        // Set after the site is read, so the model page is the one in front whatever the reading
        // did.
        pageCon2_->setCurrentIndex(3);
    }
    pageCon_->setCurrentIndex(0);
    if (QTreeWidget* link = siteTrees_->Tree(0); link->topLevelItemCount() > 0)
        link->setCurrentItem(link->topLevelItem(0));
    WriteLog(" startSite:" + start_.site + "   startPGM:" + start_.program);
    bool handed = false;
    // A hand-over needs both a start site and this program name; other starts just show the site.
    if (!start_.site.empty() && start_.program == "Tolvane") {
        WriteLog(" FormShow からの実行");
        std::string message;
        handed = FromDataToEntry(start_.handOver, *commands_, message);
        WriteLog(message);
    }
    // Cleared once the hand-over has used them, so running this method again would not repeat it.
    start_.site.clear();
    start_.program.clear();
    SendGuide("Tolvane", "Brannock");
    SendGuide("Brannock", "Brannock");
    if (handed) {
        ExpandFirstLink();
        WriteLog(" fmEntrySHOW");
        // Comes after the tree is expanded, and leaves the raising of the dialog to the timer, so
        // the current event is finished first.
        StartGuideFocus();
    }
    SetPanel(0, user_);
}

// Loads what belongs to the current user: folders, save path, site list, material kinds, model
// trees and the entry combo. The settings window calls it too, so it must be able to run again
// after a change of user or root. The user is settled first, because the paths that follow depend
// on it.
void TFormMenu::ShowInitSite() {
    WriteLog(".ShowInitSite");
    if (gSetupModel) user_ = gSetupModel->EditUser;
    SetUserDir(UserFolder(sysRoot_ + "/User", user_));
    std::string entryDir, dataDir;
    SetUpEntryDir(user_, entryDir, dataDir);
    std::string root, def;
    WriteLog(SiteCheckerPort().LoadSavePath(pbUserDir_, root, def) ? " LoadPath OK(FormPath)"
                                                                  : " LoadPath NG(FormPath)");
    TFormSiteName* sites = EnsureFormSiteName();
    sites->Model().SysRoot = sysRoot_;
    sites->LoadSiteInfo(0, user_);
    // Material kinds, the user list and the model trees of the user folder.
    TSiteModel& model = siteTrees_->model;
    // These fields have to be set before LoadModelTrees, which reads the trees of the user's
    // folder.
    model.sysRoot = sysRoot_;
    model.pbUserDir = pbUserDir_;
    model.user = user_;
    TFormExtent* kinds = EnsureFormExtent();
    kinds->Folder = sysRoot_ + "/Setup/";
    std::string message;
    // A failure to load the kinds is logged and the start goes on; the labels are then whatever
    // the list holds.
    if (kinds->LoadExtent(message)) kinds->SetTargetSozai();
    else WriteLog(message);
    std::vector<std::string> kindLabels;
    for (const TExtentRow& row : kinds->List().rows) kindLabels.push_back(row.label);
    siteShow_->SetKindLabels(std::move(kindLabels));
    EnsureFormModel()->showModel = [this](int a, int record) { siteShow_->ShowModel(a, record); };
    TFormUserList* users = EnsureFormUserList();
    users->SysRoot = sysRoot_;
    users->Initial();
    siteTrees_->LoadModelTrees();
    LoadComboEntry(comboEntry_, userRoot_ + "/ComboSave.mst");
    siteCommands_->SetShowSiteCombo(true);
    // An empty box means no site is read onto the first side.
    if (!comboSite1_->currentText().isEmpty()) siteCommands_->SiteSelect(0);
    SetPanel(0, user_);
    WriteLog(" end(FormShow)");
}

void TFormMenu::RirekiSaveSite(const std::string& site) {
    // A reference to the live list: the loop logs it as it stood before Save changes it.
    const std::vector<std::string>& items = siteList_.items;
    WriteLog("RirekiSaveSite  Lst.Count:" + std::to_string(items.size()) + "  " + site);
    for (std::size_t i = 0; i < items.size(); ++i) WriteLog(std::to_string(i) + " " + items[i]);
    // Save tells whether it added the site; the menu is shown anew either way.
    if (siteList_.Save(site)) WriteLog("追加");
    ShowRirekiLogged(siteRireki_, siteList_);
}

void TFormMenu::RirekiSaveEntry(const std::string& user, const std::string& entry) {
    const std::vector<std::string>& items = entryList_.items;
    WriteLog("RirekiSaveEntry  Lst.Count:" + std::to_string(items.size()) + "  " + user + "/" + entry);
    for (const std::string& item : items) WriteLog(item);
    // Stored as one text, user first. MenuRirekiEntryClick cuts at the first slash, so this order
    // and separator must stay the same in both.
    entryList_.Save(user + "/" + entry);
    ShowRirekiLogged(entryRireki_, entryList_);
}

void TFormMenu::MenuRirekiSiteClick(int tag) {
    WriteLog("MenuRirekiSiteClick ");
    std::string site;
    // ValueAt returns false when the history has nothing for this number, and the click then does
    // nothing.
    if (siteRireki_.ValueAt(tag, site)) siteCommands_->ChooseSite(site);
}

// Opens an entry from the history. "kana/top" gives user "kana" and entry "top"; "a/b/c" gives "a"
// and "b/c"; a text without a slash is taken as the user, with an empty entry.
void TFormMenu::MenuRirekiEntryClick(int tag) {
    WriteLog("MenuRirekiEntryClick ");
    std::string rest;
    if (!entryRireki_.ValueAt(tag, rest)) return;
    const std::size_t slash = rest.find('/');
    const std::string user = slash == std::string::npos ? rest : rest.substr(0, slash);
    const std::string entry = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    editEntry_->setText(ToQt(entry));
    WriteLog("user:" + user + " entry:" + entry);
    // Entry mode follows just when a window came back; otherwise the mode stays as it was.
    if (ShowEntry(user, entry)) SetSiteMode(false);
}

void TFormMenu::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

// Keeps the local files among the dropped addresses; others, such as web links, are left out, so
// FilesDropped may receive an empty list.
void TFormMenu::dropEvent(QDropEvent* e) {
    std::vector<std::string> paths;
    for (const QUrl& u : e->mimeData()->urls())
        if (u.isLocalFile()) paths.push_back(FromQt(u.toLocalFile()));
    e->acceptProposedAction();
    FilesDropped(paths);
}

void TFormMenu::closeEvent(QCloseEvent* e) {
    // Runs before the event is accepted, while the controls that are read for the settings still
    // exist.
    FormClose();
    e->accept();
    // The program ends with its frame. Only a running loop can be ended: an
    // exit asked while none runs would stay pending and end every later
    // loop, a modal dialog's among them, as soon as it starts.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

// Saves trees, settings and histories, mirroring the constructor: a control restored there has to
// be read back here, or its change is lost. The order of the kind flags and the column numbers
// must agree in both.
void TFormMenu::FormClose() {
    // The window can be closed again, for example by EndBrannock after the user has closed it.
    // Saving happens on the first pass alone.
    if (closed_) return;
    closed_ = true;
    // Closed first, so that no outside command reaches the frame while it is saving.
    if (winCmd_) winCmd_->Close();
    // Every way of closing keeps the changed site trees but the one that says
    // it drops them.
    if (!dropSiteChanges_) {
        std::string message;
        // A tree that cannot be saved is logged, and closing goes on.
        if (!SaveAllSiteList(message)) WriteLog(message);
    }
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    // geometry() leaves out the window frame, as does the setGeometry call that restores it, so
    // the window does not drift from one session to the next.
    const QRect g = geometry();
    settings_.Left = g.x();
    settings_.Top = g.y();
    settings_.Width = g.width();
    settings_.Height = g.height();
    if (auto* central = qobject_cast<QSplitter*>(centralWidget())) settings_.PnTree = central->sizes().value(0);
    if (TEntryWindow* cur = Slots().Current()) {
        // A window without an entry name keeps the entry stored before, so the next start still
        // has one to offer.
        if (!cur->Entry().empty()) settings_.Entry = cur->Entry();
        r.WriteInteger("Setting", "fmVeskMain.MakePage", cur->ActivePage());
        const QWidget* w = cur->Widget();
        // The size is taken from the widget around the entry window when there is one. The key
        // ends in the slot number, so slot 2 is kept as "fmWinMake.Width2" and does not overwrite
        // the sizes of other slots.
        const QWidget* frame = w->parentWidget() ? w->parentWidget() : w;
        r.WriteInteger("Window", "fmWinMake.Width" + std::to_string(Slots().curFM), frame->width());
        r.WriteInteger("Window", "fmWinMake.Height" + std::to_string(Slots().curFM), frame->height());
    }
    settings_.SaveEntry = FromQt(comboEntry_->currentText());
    settings_.EditFolder = fileCommands_->SaveFolder();
    settings_.SaveSite1 = FromQt(comboSite1_->currentText());
    settings_.SaveSite2 = FromQt(comboSite2_->currentText());
    bool* kinds[5] = {&settings_.CkHTML, &settings_.CkImage, &settings_.CkEntry, &settings_.CkData, &settings_.CkSonota};
    for (int k = 0; k < 5; ++k) *kinds[k] = siteShow_->KindCheck(k + 1);
    // The first show of the next session gives this height back to the upper tree pages.
    settings_.PageConH = pageCon_->height();
    for (int i = 0; i < 5; ++i) settings_.LV[i] = siteShow_->EntryListView()->columnWidth(i);
    const TImagePage* images = siteShow_->ImagePage();
    settings_.SpRetsu = images->SpRetsu()->value();
    settings_.SpSize = images->SpSize()->value();
    settings_.CkStretch = images->CheckStretch()->isChecked();
    settings_.EditUser = siteShow_->InfoTab()->User();
    settings_.EditSiteURL = FromQt(editSiteURL_->text());
    settings_.BtHTMLBrowser = siteShow_->BrowserView();
    settings_.CkSiteTree = ckSiteTree_->isChecked();
    // Comes after all fields have been filled from the controls; a field set below this line would
    // not be stored.
    settings_.Write(r);
    siteList_.Write(r, kSiteRireki);
    entryList_.Write(r, kEntryRireki);
    for (int i = 0; i < TFormSlots<TEntryWindow>::kSlots; ++i)
        if (Slots().arFMAlive[i]) WriteLog(" Close[" + std::to_string(i) + "]");
    WriteLog(" LogClose");
}

// ---- Start-up -----------------------------------------------------------------------------

TFormMenu* StartBrannock(const std::string& programDir, const std::vector<std::string>& args) {
    // Starts the program in dependency order: memo window, plug-in host, frame, settings model,
    // settings window, services. The frame comes before the model, so nothing in the frame's
    // constructor may count on SetupModel. The caller gets a frame already shown, and EndBrannock
    // deletes it.
    SetMemoBuild(true, reg::RegKey::Kelvodra);
    EnsureFormMemo();
    gSPIs = StartSPIs(programDir, WriteLog);
    auto* menu = new TFormMenu(programDir, args);
    gSetupModel = std::make_unique<TSetupModel>(programDir);
    gSetupModel->log = WriteLog;
    // The frame is the Qt parent and deletes this window. The model is held by reference, so it
    // must outlive the window.
    TFormSetup* setup = new TFormSetup(*gSetupModel, menu);
    SetFormSetupWindow(setup);
    // A child widget would be drawn inside the frame; this flag makes it a window of its own while
    // the frame stays its parent.
    setup->setWindowFlags(setup->windowFlags() | Qt::Window);
    TSetupLinks& links = setup->links;
    // The links are set before SetupInitial, so changes it makes to roots or user can already
    // reach the frame.
    links.sysRootChanged = [menu](const std::string& root) { menu->SetSysRoot(root); };
    links.userRootChanged = [menu](const std::string& root) { menu->SetUserRoot(root); };
    links.userChanged = [menu](const std::string& user) {
        menu->SetUser(user);
        // Setting the caption again goes with each change of user.
        menu->SetMainCaption();
    };
    links.showInitSite = [menu] { menu->ShowInitSite(); };
    links.currentEntry = [menu] { return menu->Slots().Current(); };
    setup->showHelp = [](const std::string& tab, const std::string& topic) {
        EnsureFormHelp()->SetupVisible(false, false);
        EnsureFormHelp()->SetGamenPage(1, tab, topic);
    };
    RegisterBrannockServices();
    RegisterFrameForChecker(*gSetupModel, menu->Settings());
    // Called after the services are registered. The start entries are opened by a callback, which
    // reads start_ when it is run and not here.
    setup->SetupInitial(menu->SysRoot(), [menu] { menu->InitEntryShow(menu->Start().user, menu->Start().entry); });
    RegisterWizardPort();
    QAction* wizard = menu->SiteShow()->TreeMenu()->Item(TTreeMenu::kWizard);
    // Enabled after RegisterWizardPort, so the item cannot be chosen before the wizard's port is
    // there.
    wizard->setEnabled(true);
    QObject::connect(wizard, &QAction::triggered, menu, [menu] { ShinkiModelWizard(menu->Site1()); });
    // Comes last: the first show event runs FormShow, which uses the settings model, the services
    // and the start values.
    menu->show();
    return menu;
}

// Takes the program down in reverse: frame, registrations, then model and plug-in host. Without a
// frame the rest still runs, so it can be called twice.
void EndBrannock() {
    if (gFormMenu) {
        // close() saves through FormClose, which needs the controls. The delete after it runs the
        // destructor, which also sets gFormMenu to null.
        gFormMenu->close();
        delete gFormMenu;  // owns the settings window
    }
    // The settings window went with the frame, so the pointer kept for it must be dropped as well.
    SetFormSetupWindow(nullptr);
    UnregisterBrannockServices();
    UnregisterFrameForChecker();
    // Released once the settings window that refers to the model is gone.
    gSetupModel.reset();
    gSPIs.reset();
}
