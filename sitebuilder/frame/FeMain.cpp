#include "sitebuilder/frame/FeMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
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
#include "sitebuilder/frame/CheckerPort.h"
#include "sitebuilder/frame/EntryChooser.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/EntryHolder.h"
#include "sitebuilder/frame/ToolButtonDrag.h"
#include "sitebuilder/frame/FeHelp.h"
#include "sitebuilder/frame/FeProvider.h"
#include "sitebuilder/frame/FeSetup.h"
#include "sitebuilder/frame/FeSiteCommands.h"
#include "sitebuilder/frame/FeSiteKinds.h"
#include "sitebuilder/frame/FeSiteName.h"
#include "sitebuilder/frame/FeSiteShow.h"
#include "sitebuilder/frame/FeWizard.h"
#include "sitebuilder/frame/FrameCommands.h"
#include "sitebuilder/frame/MenuCommands.h"
#include "sitebuilder/frame/PopSozai.h"
#include "sitebuilder/site/SiteEntry.h"
#include "sitebuilder/frame/SiteTrees.h"

namespace {

TFormMenu* gFormMenu = nullptr;
// The settings model outlives the settings window that binds to it.
std::unique_ptr<TSetupModel> gSetupModel;
// The one image plug-in host of the site builder (SPIs1).
std::unique_ptr<TSPIs> gSPIs;

// One call of the designer's port; when it fails its message goes to the
// frame's panel 3 (`missing` when no designer is registered).
template <class Call>
bool RunOnPort(TFormMenu* menu, const char* missing, Call call) {
    std::string message = missing;
    if (TEntryDesignerPort* port = EntryDesignerPort(); port && call(*port, message)) return true;
    menu->SetPanel(3, message);
    return false;
}

}  // namespace

TFormMenu* FormMenu() { return gFormMenu; }
TSetupModel* SetupModel() { return gSetupModel.get(); }
TEntryWindow* CurrentEntryWindow() { return gFormMenu ? gFormMenu->Slots.Current() : nullptr; }

TFormMenu::TFormMenu(const std::string& programDir, const std::vector<std::string>& args) {
    setObjectName("FormMenu");
    gFormMenu = this;
    SetMainForm(this);
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    SysRoot = r.ReadString("Form", "sys_ROOT", "");
    WriteLog("sys_root:" + SysRoot);
    const TBrannockRoots roots = BrannockRoots(SysRoot, programDir);
    if (SysRoot.empty()) WriteLog("sys_root:" + roots.sysRoot);
    SysRoot = roots.sysRoot;
    UserRoot = roots.userRoot;
    User = DefaultUserName();
    SetSysRoots({SysRoot, UserRoot, User});

    BuildMenus();
    BuildControls();
    BuildViewMenu();
    BuildHTMLButtons();
    SetMainCaption();
    Settings.Read(r);
    findChild<QLineEdit*>("EditFolder")->setText(ToQt(Settings.EditFolder));
    const bool kinds[5] = {Settings.CkHTML, Settings.CkImage, Settings.CkEntry, Settings.CkData, Settings.CkSonota};
    for (int k = 0; k < 5; ++k) siteShow_->SetKindCheck(k + 1, kinds[k]);
    setGeometry(Settings.Left, Settings.Top, Settings.Width, Settings.Height);
    // The tree side at its stored width (never narrower than its controls).
    if (auto* central = qobject_cast<QSplitter*>(centralWidget()))
        central->setSizes({Settings.PnTree, std::max(1, Settings.Width - Settings.PnTree)});
    SetSiteMode(Settings.blSite);
    comboEntry_->setEditText(ToQt(Settings.SaveEntry));
    comboSite1_->setEditText(ToQt(Settings.SaveSite1));
    comboSite2_->setEditText(ToQt(Settings.SaveSite2));
    editEntry_->setText(ToQt(Settings.Entry));
    Start.entry = Settings.Entry;

    SiteRireki.Read(r, "MenuSite");
    EntryRireki.Read(r, "MenuEntry");
    const std::vector<std::string> sites = SiteRireki.Captions(), entries = EntryRireki.Captions();
    for (int i = 0; i < 10; ++i) {
        if (i < static_cast<int>(sites.size())) {
            menuSite_[i]->setText(ToQt(sites[i]));
            menuSite_[i]->setVisible(true);
        }
        if (i < static_cast<int>(entries.size())) {
            menuEntry_[i]->setText(ToQt(entries[i]));
            menuEntry_[i]->setVisible(true);
        }
    }
    Initial(args);
    setAcceptDrops(true);
    DisableFontButtons();
    saveAllSiteList = [this](std::string& message) {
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
    };
    commands_ = std::make_unique<TFrameCommands>(*this);
    fromDataToEntry = [this](const std::string& argument, std::string& message) {
        return FromDataToEntry(argument, *commands_, message);
    };
    timerSetFocus_ = new QTimer(this);
    timerSetFocus_->setSingleShot(true);
    timerSetFocus_->setInterval(5);
    connect(timerSetFocus_, &QTimer::timeout, this, [this] { TimerSetFocus(); });
    winCmd_ = new TWinCmdWindow(this);
    std::string err;
    if (!winCmd_->Open(kMainCaption, [this](const std::string& text) {
            WriteLog(".WmCopyData");
            WriteLog(text);
            ShireiJikkou(text, *commands_);
        }, err))
        WriteLog(err);
    WriteLog(" End (FeMain.Create)");
}

TFormMenu::~TFormMenu() {
    if (gFormMenu == this) gFormMenu = nullptr;
    if (MainForm() == this) SetMainForm(nullptr);
}

void TFormMenu::BuildMenus() {
    QMenu* file = menuBar()->addMenu(ToQt("ファイル(&F)"));
    file->setObjectName("MenuFile");
    QMenu* newMenu = file->addMenu(ToQt("新規作成(&N)"));
    QAction* newSite = newMenu->addAction(ToQt("サイト(&S)"));
    newSite->setObjectName("MenuNewSite");
    connect(newSite, &QAction::triggered, this, [this] { ShinkiModelWizard(FromQt(comboSite1_->currentText())); });
    QAction* newEntry = newMenu->addAction(ToQt("エントリ(&E)"));
    newEntry->setObjectName("MenuNewEntry");
    connect(newEntry, &QAction::triggered, this, [this] {
        SetSiteMode(false);
        ShinkiClick();
    });
    const auto save = [this] {
        std::string message = "エントリ画面がありません";
        if (TEntryDesignerPort* port = EntryDesignerPort()) port->EntrySave(message);
        SetPanel(3, message);
    };
    QAction* overwrite = file->addAction(ToQt("エントリの上書き保存(&W)"));
    overwrite->setVisible(false);
    connect(overwrite, &QAction::triggered, this, save);
    QAction* saveMenu = file->addAction(ToQt("上書き保存(&S)"));
    saveMenu->setObjectName("MenuSave");
    connect(saveMenu, &QAction::triggered, this, save);
    QAction* saveAs = file->addAction(ToQt("名前を付けて保存(&A)"));
    saveAs->setObjectName("MenuSaveAs");
    connect(saveAs, &QAction::triggered, this, [this] { SaveAsClick(); });
    file->addSeparator();
    for (int i = 0; i < 10; ++i) {
        menuSite_[i] = file->addAction(QString());
        menuSite_[i]->setObjectName(QString("MenuRirekiSite%1").arg(i));
        menuSite_[i]->setVisible(false);
        connect(menuSite_[i], &QAction::triggered, this, [this, i] { MenuRirekiSiteClick(i); });
    }
    file->addSeparator();
    QAction* quit = file->addAction(ToQt("終了(&X)"));
    quit->setObjectName("MenuExit");
    connect(quit, &QAction::triggered, this, [this] { close(); });
    QAction* drop = file->addAction(ToQt("サイトの変更を保存しないで終了(&C)"));
    drop->setObjectName("MenuExitNoSave");
    connect(drop, &QAction::triggered, this, [this] {
        dropSiteChanges_ = true;
        close();
    });

    QMenu* entry = menuBar()->addMenu(ToQt("エントリ関連(&E)"));
    entry->setObjectName("MenuEntry");
    // The entry window's own commands, run on the current window.
    const auto windowCommand = [this](const char* command) {
        return RunOnPort(this, "エントリ画面がありません",
                         [command](TEntryDesignerPort& port, std::string& m) { return port.WindowCommand(command, m); });
    };
    // Named after the window's command with "Fm" before it.
    const auto windowCall = [this, windowCommand](QMenu* menu, const char* caption, const char* command) {
        QAction* a = menu->addAction(ToQt(caption));
        a->setObjectName(QString("Fm") + command);
        connect(a, &QAction::triggered, this, [windowCommand, command] { windowCommand(command); });
    };
    windowCall(entry, "エントリの読込(&R)", "BtOpen");
    windowCall(entry, "エントリコピー(&C)", "MenuEntryCopy");
    QAction* user = entry->addAction(ToQt("ユーザー変更(&U)"));
    user->setObjectName("FmMenuUser");
    connect(user, &QAction::triggered, this, [this, windowCommand] {
        if (windowCommand("MenuUser")) SetPanel(0, EntryDesignerPort()->CurrentUser());
    });
    windowCall(entry, "パターン登録(&P)", "MenuPatternToroku");
    windowCall(entry, "モジュール登録(&M)", "MenuModuleToroku");
    windowCall(entry, "XML設定(&X)", "MenuXMLSetup");
    // The definition writers of the designer, through its port.
    const auto portCall = [this, entry](const char* caption, const char* name,
                                        bool (TEntryDesignerPort::*call)(std::string&)) {
        QAction* a = entry->addAction(ToQt(caption));
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, call] {
            std::string message = "エントリ画面がありません";
            if (TEntryDesignerPort* port = EntryDesignerPort()) (port->*call)(message);
            SetPanel(3, message);
        });
    };
    portCall("エントリ・レイアウトの保存(&W)", "MenuClientAP", &TEntryDesignerPort::SaveClientAP);
    portCall("フィールド定義作成(&F)", "MenuFieldTeigi", &TEntryDesignerPort::MakeFieldTeigi);
    QAction* kidou = entry->addAction(ToQt("画面起動(&G)"));
    kidou->setObjectName("MenuGamenKidou");
    connect(kidou, &QAction::triggered, this, [this] { MenuGamenKidouClick(); });
    // The HTML form importer of the designer, through its port; `entryMode`
    // switches to entry editing first.
    const auto kaiseki = [this](QMenu* menu, const char* caption, const char* name, bool entryMode) {
        QAction* a = menu->addAction(ToQt(caption));
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, entryMode] {
            if (entryMode) SetSiteMode(false);
            RunOnPort(this, "エントリ画面がありません",
                      [](TEntryDesignerPort& port, std::string& m) { return port.ShowKaiseki(false, m); });
        });
    };
    kaiseki(entry, "解析(&K)", "MenuKaiseki", false);
    entry->addSeparator();
    for (int i = 0; i < 10; ++i) {
        menuEntry_[i] = entry->addAction(QString());
        menuEntry_[i]->setObjectName(QString("MenuRirekiEntry%1").arg(i));
        menuEntry_[i]->setVisible(false);
        connect(menuEntry_[i], &QAction::triggered, this, [this, i] { MenuRirekiEntryClick(i); });
    }

    QMenu* edit = menuBar()->addMenu(ToQt("編集(&H)"));
    QAction* firebird = edit->addAction(ToQt("Firebirdフィールド名"));
    firebird->setObjectName("FirebirdF1");
    connect(firebird, &QAction::triggered, this, [this] {
        TEntryWindow* w = Slots.Current();
        if (!w) return;
        FirebirdNaming(w->Model().arForm, w->Model().glCount);
        w->RebuildList();
    });
    edit->addSeparator();
    windowCall(edit, "コピー(&C)", "MenuCopy");
    windowCall(edit, "切り取り(&T)", "MenuCut");
    windowCall(edit, "貼り付け(&P)", "MenuPaste");
    windowCall(edit, "タイプ変更(&U)", "MenuType");
    windowCall(edit, "詳細リスト表示(&L)", "MenuDetail");
    windowCall(edit, "エディターで表示(&E)", "MenuEditor");
    windowCall(edit->addMenu(ToQt("消去(&E)")), "エントリ(&E)", "MenuEraseItems");
    QMenu* reset = edit->addMenu(ToQt("リセット(&R)"));
    windowCall(reset, "レイアウト(&L)", "MenuResetLayout");
    windowCall(reset, "表のテーブルサイズ(&T)", "MenuResetTable");

    viewMenu_ = menuBar()->addMenu(ToQt("表示(&V)"));
    viewMenu_->setObjectName("MenuView");
    viewMenu_->addAction(ToQt("サイト・ツリー２(&2)"))->setObjectName("MenuTree2");
    viewMenu_->addAction(ToQt("ガイド　メッセージ(&G)"))->setObjectName("MenuGuide");
    viewMenu_->addSeparator();
    // The current entry window's pages.
    const char* pages[] = {"アイテムリスト編集", "レイアウト編集", "プロパティ表示"};
    for (int page = 0; page < 3; ++page) {
        QAction* a = viewMenu_->addAction(ToQt(pages[page]));
        a->setObjectName(QString("MenuShowPage%1").arg(page));
        connect(a, &QAction::triggered, this, [this, page] {
            RunOnPort(this, "エントリ画面がありません",
                      [page](TEntryDesignerPort& port, std::string& m) { return port.ShowWindowPage(page, m); });
        });
    }
    viewMenu_->addSeparator();

    QMenu* tools = menuBar()->addMenu(ToQt("ツール(&T)"));
    QAction* setup = tools->addAction(ToQt("設定(&S)"));
    setup->setObjectName("MenuSetup");
    connect(setup, &QAction::triggered, this, [] {
        if (TFormSetup* window = FormSetupWindow()) window->ShowUserTab();
    });
    QAction* users = tools->addAction(ToQt("ﾕｰｻﾞｰﾘｽﾄ(&U)"));
    users->setObjectName("MenuUserList");
    connect(users, &QAction::triggered, this, [] { EnsureFormUserList()->show(); });
    QAction* torikomi = tools->addAction(ToQt("データ取込（簡易版）(&D)"));
    torikomi->setObjectName("MenuDataTorikomi");
    connect(torikomi, &QAction::triggered, this, [this] {
        RunOnPort(this, "データ取込はまだ使えません",
                  [](TEntryDesignerPort& port, std::string& m) { return port.ShowDataLayout(m); });
    });
    QAction* tansaku = tools->addAction(ToQt("サイト探索(&T)"));
    tansaku->setObjectName("MenuTansaku");
    connect(tansaku, &QAction::triggered, this, [this] {
        if (!SiteCheckerPort().ShowFormTansaku()) SetPanel(3, "サイト探索はまだ使えません");
    });
    QAction* siteCheck = tools->addAction(ToQt("サイトチェック(&S)"));
    siteCheck->setObjectName("MenuSiteCheck");
    connect(siteCheck, &QAction::triggered, this, [this] {
        if (!SiteCheckerPort().ShowFormSite()) SetPanel(3, "サイトチェックはまだ使えません");
    });
    QAction* siteMap = tools->addAction(ToQt("サイトマップ(&M)"));
    siteMap->setObjectName("MenuSiteMap");
    connect(siteMap, &QAction::triggered, this, [this] {
        if (!SiteCheckerPort().ShowFormTree()) SetPanel(3, "サイトマップはまだ使えません");
    });
    QAction* images = tools->addAction(ToQt("画像選択(&G)"));
    images->setObjectName("MenuImageChooser");
    connect(images, &QAction::triggered, this, [this] { ImageChooserClick(); });
    kaiseki(tools, "HTML解析(&K)", "MenuHTMLKaiseki", true);

    // The debug menu, hidden (the frame's debug items stay hidden at start).
    QMenu* debug = menuBar()->addMenu(ToQt("デバッグ(&D)"));
    debug->setObjectName("MenuDebug");
    QAction* log = debug->addAction(ToQt("表示(&D)"));
    log->setObjectName("MenuLogShow");
    connect(log, &QAction::triggered, this, [] {
        TFormMemo* m = EnsureFormMemo();
        m->show();
        m->raise();
        m->activateWindow();
    });
    QAction* clear = debug->addAction(ToQt("消去(&E)"));
    clear->setObjectName("MenuLogClear");
    connect(clear, &QAction::triggered, this, [] { EnsureFormMemo()->ClearClick(); });
    QAction* sozai = debug->addAction(ToQt("素材編集(&S)"));
    sozai->setObjectName("MenuSozai");
    connect(sozai, &QAction::triggered, this, [this] {
        TFormSozai* f = EnsureFormSozai();
        f->model = &siteTrees_->model;
        f->rootPath = [this] { return siteShow_->rootPath; };
        f->ShowLive(siteTrees_->curTG, siteShow_->curIX);
    });
    QAction* saveModel = debug->addAction(ToQt("モデル保存(&S)"));
    saveModel->setObjectName("MenuModelSave");
    connect(saveModel, &QAction::triggered, this, [this] {
        const int tag = siteTrees_->curTG;
        if (tag != 3 && tag != 8) {
            WriteLog(" 機能以外");
            return;
        }
        std::string message;
        siteTrees_->SaveTree(tag, message);
        SetPanel(3, message);
    });
    QAction* readModel = debug->addAction(ToQt("モデル読込(&R)"));
    readModel->setObjectName("MenuModelRead");
    connect(readModel, &QAction::triggered, this, [this] {
        std::string message;
        if (siteTrees_->ReadKinou(8, message)) SetPanel(3, message);
    });
    QAction* check = debug->addAction(ToQt("整合性チェック(&C)"));
    check->setObjectName("MenuSeigousei");
    connect(check, &QAction::triggered, this, [this] { siteShow_->CheckSeigousei(siteTrees_->curTG); });
    debug->menuAction()->setVisible(false);

    QMenu* help = menuBar()->addMenu(ToQt("ヘルプ(&H)"));
    QAction* topics = help->addAction(ToQt("トピックの検索(&H)"));
    topics->setObjectName("MenuHelpTopics");
    connect(topics, &QAction::triggered, this, [this] {
        // The frame's own help connector on <system root>/Brannock.chm.
        if (!help_) {
            help_ = new THTMLHelp(this);
            help_->AutoInstall = false;
        }
        help_->HelpFile = SysRoot + "/Brannock.chm";
        if (!help_->Help(HELP_FINDER, 0)) SetPanel(3, "ヘルプを表示できません: " + help_->HelpFolder());
    });
    QAction* version = help->addAction(ToQt("バージョン情報(&V)"));
    version->setObjectName("MenuVersion");
    connect(version, &QAction::triggered, this, [] { EnsureFormVersion()->show(); });
}

void TFormMenu::BuildControls() {
    QToolBar* bar = addToolBar(ToQt("ツール"));
    bar->setObjectName("ToolBarMain");
    btSite_ = new QToolButton(bar);
    btSite_->setObjectName("BtSite");
    btSite_->setText(ToQt("ｻｲﾄ管理"));
    btSite_->setCheckable(true);
    btEntry_ = new QToolButton(bar);
    btEntry_->setObjectName("BtEntry");
    btEntry_->setText(ToQt("ｴﾝﾄﾘ編集"));
    btEntry_->setCheckable(true);
    bar->addWidget(btSite_);
    bar->addWidget(btEntry_);
    connect(btSite_, &QToolButton::clicked, this, [this] { SetSiteMode(true); });
    connect(btEntry_, &QToolButton::clicked, this, [this] { BtEditClick(); });
    bar->addSeparator();
    BuildToolButtons(bar);
    QAction* tansaku = toolActions_["探索"];

    auto* central = new QSplitter(this);
    auto* left = new QWidget(central);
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
    for (int i = 0; i < 5; ++i) {
        for (QTabWidget* page : {pageCon_, pageCon2_}) {
            auto* t = new QTreeWidget(page);
            t->setObjectName(page == pageCon_ ? trees1[i] : trees2[i]);
            t->setHeaderHidden(true);
            page->addTab(t, ToQt(page == pageCon_ ? tabs1[i] : tabs2[i]));
        }
    }
    siteTrees_ = new TSiteTrees(pageCon_, pageCon2_, this);
    TSiteCommands::TLinks commandLinks;
    commandLinks.setPanel = [this](int i, const std::string& t) { SetPanel(i, t); };
    // A site read onto the first side goes first in the history, and "上へ"
    // waits for a press on one of its nodes.
    commandLinks.firstSiteChosen = [this](const std::string& site) {
        RirekiSaveSite(site);
        toolActions_["上へ"]->setEnabled(false);
    };
    commandLinks.namazuDir = [] { return gSetupModel ? gSetupModel->EditNamazu : std::string(); };
    commandLinks.siteUrl = [this] { return Settings.EditSiteURL; };
    commandLinks.entryName = [this] { return FromQt(comboEntry_->currentText()); };
    siteCommands_ = new TSiteCommands(*siteTrees_, comboSite1_, comboSite2_, commandLinks, this);
    connect(siteName2, &QToolButton::clicked, siteCommands_, [this] { siteCommands_->SetComboSiteName(1); });
    tansaku->setObjectName("BtTansaku");
    tansaku->setEnabled(true);
    connect(tansaku, &QAction::triggered, this, [this] {
        std::string message;
        siteCommands_->TansakuClick(message);
    });
    lbox->addWidget(siteCommands_->BuildButtons(left));
    lbox->addWidget(comboSite1_);
    lbox->addWidget(pageCon_, 1);
    // The tree side shows its buttons and every tab of both tree pages whole.
    left->setMinimumWidth(std::max({left->minimumSizeHint().width(), pageCon_->tabBar()->sizeHint().width(),
                                    pageCon2_->tabBar()->sizeHint().width()}) +
                          lbox->contentsMargins().left() + lbox->contentsMargins().right());
    box2->addWidget(pageCon2_, 1);
    lbox->addWidget(panelTree2, 1);
    BindPanelToggle(findChild<QAction*>("MenuTree2"), close2, panelTree2);

    auto* right = new QWidget(central);
    auto* rbox = new QVBoxLayout(right);
    rbox->setContentsMargins(2, 2, 2, 2);
    auto* row = new QHBoxLayout;
    comboEntry_ = new QComboBox(right);
    comboEntry_->setObjectName("ComboEntry");
    comboEntry_->setEditable(true);
    comboEntry_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    comboEntry_->setMinimumContentsLength(16);
    editEntry_ = new QLineEdit(right);
    editEntry_->setObjectName("EditEntry");
    row->addWidget(new QLabel(ToQt("エントリ"), right));
    row->addWidget(editEntry_);
    row->addWidget(comboEntry_);
    rbox->addLayout(row);
    TSiteShow::TLinks links;
    links.setPanel = [this](int i, const std::string& t) { SetPanel(i, t); };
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
    links.nodePressed = [this] { toolActions_["上へ"]->setEnabled(true); };
    auto* views = new QSplitter(Qt::Vertical, right);
    views->setObjectName("SplitViews");
    siteShow_ = new TSiteShow(*siteTrees_, right, views, links, this);
    siteShow_->sozaiShown = [](int tag, int record) {
        if (TFormSozai* f = FormSozai(); f && f->Live()) f->SozaiToEdit(tag, record);
    };
    rbox->addWidget(siteShow_->Head());
    ConnectBrowserButtons();
    // The site part's "ﾊﾞｯｸｱｯﾌﾟ" and "検索" on the tool bar.
    for (const auto& [caption, button] : {std::pair{"ﾊﾞｯｸｱｯﾌﾟ", "BtBackup"}, std::pair{"検索", "BtSiteKensaku"}}) {
        QAction* a = toolActions_[caption];
        auto* b = findChild<QAbstractButton*>(button);
        a->setEnabled(true);
        connect(a, &QAction::triggered, b, &QAbstractButton::click);
    }
    siteCommands_->ConnectTreeMenu(this);
    rbox->addWidget(BuildGuidePanel(right));
    siteCommands_->ConnectDebugCommands(this);
    // A page of the header shows its note in the guide panel.
    auto* head = findChild<QTabWidget*>("PageHead");
    connect(head, &QTabWidget::currentChanged, this, [this, head](int page) {
        guideNote_->setText(ToQt(HeadPageNote(head->widget(page)->objectName() == "TabDebug" ? -1 : page)));
    });
    rbox->addWidget(BuildItemBars(right));
    mdi_ = new QMdiArea(views);
    mdi_->setObjectName("MdiArea");
    // An entry window larger than the area is scrolled to, never cut off.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    views->addWidget(siteShow_->Notebook());
    views->addWidget(mdi_);
    views->setStretchFactor(0, 2);
    views->setStretchFactor(1, 1);
    rbox->addWidget(views, 1);
    central->addWidget(left);
    central->addWidget(right);
    central->setStretchFactor(1, 1);
    setCentralWidget(central);

    const int widths[5] = {80, 60, 60, 280, 50};
    for (int i = 0; i < 5; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
        panels_[i]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(panels_[i], i == 3 ? 1 : 0);
    }
}

void TFormMenu::BuildToolButtons(QToolBar* bar) {
    for (const TModePart& part : ModeParts()) {
        const std::string name = part.name;
        if (name == "PanelSite" || name == "TbEdit" || name == "TbItem") continue;
        QAction* a = bar->addAction(ToQt(part.name));
        a->setEnabled(false);
        toolActions_[name] = a;
    }
    const auto portCall = [this](const char* caption, bool (TEntryDesignerPort::*call)(std::string&)) {
        QAction* a = toolActions_[caption];
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this, call] {
            std::string message = "エントリ画面がありません";
            if (TEntryDesignerPort* port = EntryDesignerPort()) (port->*call)(message);
            SetPanel(3, message);
        });
    };
    portCall("保存", &TEntryDesignerPort::EntrySave);
    portCall("ﾚｲｱｳﾄ", &TEntryDesignerPort::SaveClientAP);
    // The record client on the current user and entry; its pop-up starts
    // the record client and the data manager alone.
    QAction* client = toolActions_["ｸﾗｲｱﾝﾄ"];
    client->setEnabled(true);
    connect(client, &QAction::triggered, this, [this] { MenuGamenKidouClick(); });
    auto* pop = new QMenu(this);
    for (const char* program : {"Merrow", "Tolvane"}) {
        QAction* a = pop->addAction(ToQt(std::string(program) == "Merrow" ? "クライアントAP(&C)" : "Quentara(&D)"));
        a->setObjectName(std::string(program) == "Merrow" ? "MenuClientAlone" : "MenuDataAlone");
        connect(a, &QAction::triggered, this, [this, program] {
            WriteLog(std::string(" pgm :") + program);
            if (!ExecProgram(program, std::vector<std::string>{})) SetPanel(3, std::string("起動できません: ") + program);
        });
    }
    client->setMenu(pop);
    QAction* kaiseki = toolActions_["解析"];
    kaiseki->setEnabled(true);
    kaiseki->setToolTip(ToQt("解析を実行します"));
    debugButtons_.push_back(kaiseki);
    connect(kaiseki, &QAction::triggered, this, [this] {
        RunOnPort(this, "エントリ画面がありません",
                  [](TEntryDesignerPort& port, std::string& m) { return port.ShowKaiseki(true, m); });
    });
    QAction* download = toolActions_["ﾀﾞｳﾝﾛｰﾄﾞ"];
    download->setEnabled(true);
    download->setToolTip(ToQt("エントリをダウンロードします"));
    connect(download, &QAction::triggered, this, [] {
        TFormSetup* setup = FormSetupWindow();
        if (!setup) return;
        const TEntryWindow* w = CurrentEntryWindow();
        setup->ShowEntryDownload(w ? w->Entry() : setup->Model().CurrentEntry);
    });
    QAction* wizard = toolActions_["ｳｨｻﾞｰﾄﾞ"];
    wizard->setEnabled(true);
    connect(wizard, &QAction::triggered, this, [this] { ShinkiModelWizard(FromQt(comboSite1_->currentText())); });
    const std::pair<const char*, void (TFormMenu::*)()> own[] = {
        {"新規", &TFormMenu::ShinkiClick}, {"開く", &TFormMenu::OpenNewEntryClick},
        {"全保存", &TFormMenu::AllSaveClick}, {"ﾌﾞﾗｳｻﾞ", &TFormMenu::BrowserClick}};
    for (const auto& [caption, click] : own) {
        QAction* a = toolActions_[caption];
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, click);
    }
    // "XML": the current window's XML settings. "ｱｲﾃﾑ": while down the item
    // tool bar shows whatever the mode; up, the mode decides again.
    QAction* xml = toolActions_["XML"];
    xml->setEnabled(true);
    connect(xml, &QAction::triggered, this, [this] {
        RunOnPort(this, "エントリ画面がありません",
                  [](TEntryDesignerPort& port, std::string& m) { return port.WindowCommand("MenuXMLSetup", m); });
    });
    QAction* item = toolActions_["ｱｲﾃﾑ"];
    item->setEnabled(true);
    item->setCheckable(true);
    connect(item, &QAction::toggled, this, [this](bool down) {
        if (!down) {
            ShowLayout();
        } else if (auto bar = modeBars_.find("TbItem"); bar != modeBars_.end()) {
            bar->second->setVisible(true);
        }
    });
    QAction* up = toolActions_["上へ"];
    connect(up, &QAction::triggered, this, [this] { NodeUp(); });
    QAction* image = toolActions_["画像"];
    image->setEnabled(true);
    connect(image, &QAction::triggered, this, [this] { ImageChooserClick(); });
    QAction* upload = toolActions_["ｱｯﾌﾟﾛｰﾄﾞ"];
    upload->setEnabled(true);
    connect(upload, &QAction::triggered, this, [this] {
        if (SiteMode()) SiteUpload(FromQt(comboSite1_->currentText()));
        else EntryUpload();
    });
}

void TFormMenu::ConnectBrowserButtons() {
    TBrowserHost* browser = siteShow_->Browser();
    QAction* back = toolActions_["戻る"];
    QAction* forward = toolActions_["進む"];
    QAction* stop = toolActions_["中止"];
    browser->SetNavigationEvents([stop] { stop->setEnabled(true); },
                                 [this, browser, back, forward, stop] {
                                     WriteLog("WebEntryNavigateComplete2");
                                     stop->setEnabled(false);
                                     back->setEnabled(browser->CanGoBack());
                                     forward->setEnabled(browser->CanGoForward());
                                     toolActions_["ﾌﾞﾗｳｻﾞ"]->setEnabled(true);
                                     siteShow_->BrowserNavigated();
                                     if (timerSetFocus_ && siteShow_->BrowserPageShown()) timerSetFocus_->start();
                                 });
    connect(stop, &QAction::triggered, this, [browser] { browser->Stop(); });
    connect(back, &QAction::triggered, this, [this, browser] {
        std::string err;
        if (!browser->Back(err)) SetPanel(3, err);
        siteShow_->ShowBrowserPage();
    });
    connect(forward, &QAction::triggered, this, [this, browser] {
        std::string err;
        if (!browser->Forward(err)) SetPanel(3, err);
        siteShow_->ShowBrowserPage();
    });
}

void TFormMenu::NodeUp() {
    const int tag = siteTrees_->curTG;
    if (tag < 0 || tag >= 10) return;
    QTreeWidget* tree = siteTrees_->Tree(tag);
    const int i = TSiteTrees::NodeRecord(tree->currentItem());
    const int a = GetSx(tag);
    if (i <= 0 || !siteTrees_->model.OneUp(a, i)) return;
    siteTrees_->Refresh(a);
    // The moved member stays selected.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (TSiteTrees::NodeRecord(*it) == i) tree->setCurrentItem(*it);
}

namespace {

TProviderSite ProviderSite(const TSiteDef& d) {
    return TProviderSite{d.name, d.server, d.user, d.password, d.folder, d.basePath};
}

}  // namespace

void TFormMenu::SiteUpload(const std::string& site) {
    WriteLog(".SiteUpload");
    TFormProvider* provider = EnsureFormProvider();
    provider->SetEntryUpload([this] { EntryUpload(); });
    provider->SetSiteChooser([this](TProviderSite& chosen) { return ChooseProviderSite(chosen); });
    const TSiteList& list = EnsureFormSiteName()->Model();
    const int row = list.FindSite(site);
    if (row < 0) {
        provider->show();
        return;
    }
    provider->ShowSiteFolder(ProviderSite(list.Rows()[static_cast<std::size_t>(row)]));
}

bool TFormMenu::ChooseProviderSite(TProviderSite& site) {
    TFormSiteName* f = EnsureFormSiteName();
    if (f->exec() == 2) return false;
    siteCommands_->RefillKeepingText(0, SiteKindWord(0));
    site = ProviderSite(f->Model().Held);
    return true;
}

void TFormMenu::EntryUpload() {
    WriteLog(".EntryUpload");
    TFormSetup* setup = FormSetupWindow();
    if (!setup) return;
    TSetupTransfer& t = setup->Transfer();
    if (TEntryWindow* w = Slots.Current()) t.EntryChanged(w->Entry());
    t.SetDirection(0);
    std::vector<std::string> lines;
    if (SiteUploadLines(siteTrees_->model, siteShow_->curSX, siteShow_->curIX, lines, WriteLog)) {
        t.CkListASP.clear();
        for (const std::string& line : lines) t.CkListASP.push_back({line, true});
    }
    setup->RefreshTransfer();
    setup->show();
}

void TFormMenu::ImageChooserClick() {
    RunOnPort(this, "画像選択はまだ使えません",
              [this](TEntryDesignerPort& port, std::string& m) { return port.ShowImageChooser(User, m); });
}

void TFormMenu::MenuGamenKidouClick() {
    TEntryWindow* w = Slots.Current();
    const std::string entry = w ? w->Entry() : std::string();
    WriteLog(" pgm :Merrow " + User + " " + entry);
    std::string message;
    if (!ExecDataClien(User, entry, message)) SetPanel(3, message);
}

QWidget* TFormMenu::BuildGuidePanel(QWidget* parent) {
    guidePanel_ = new QFrame(parent);
    guidePanel_->setObjectName("PanelGuide");
    guidePanel_->setAutoFillBackground(true);
    auto* box = new QHBoxLayout(guidePanel_);
    box->setContentsMargins(6, 2, 6, 2);
    guideLabel_ = new QLabel(guidePanel_);
    guideLabel_->setObjectName("LabelMode");
    QFont f = guideLabel_->font();
    f.setBold(true);
    guideLabel_->setFont(f);
    guideNote_ = new QLabel(guidePanel_);
    guideNote_->setObjectName("LabelGuide");
    // The note wraps onto a second line; it never widens the frame.
    guideNote_->setWordWrap(true);
    guideNote_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* close = new QToolButton(guidePanel_);
    close->setObjectName("BtCloseGuide");
    close->setText(ToQt("×"));
    close->setAutoRaise(true);
    box->addWidget(guideLabel_);
    box->addWidget(guideNote_, 1);
    box->addWidget(close);
    BindPanelToggle(findChild<QAction*>("MenuGuide"), close, guidePanel_);
    return guidePanel_;
}

QWidget* TFormMenu::BuildItemBars(QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* box = new QHBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QToolBar(holder);
    edit->setObjectName("TbEdit");
    const char* fonts[6] = {"フォントを大きくする", "フォントを小さくする", "ﾌｫﾝﾄｺﾋﾟｰ", "強調文字", "イタリック文字", "下線を引く"};
    const char* texts[6] = {"大", "小", "ｺﾋﾟｰ", "B", "I", "U"};
    for (int i = 0; i < 6; ++i) {
        auto* b = new QToolButton(edit);
        b->setText(ToQt(texts[i]));
        b->setToolTip(ToQt(fonts[i]));
        b->setStatusTip(ToQt(fonts[i]));
        b->setCheckable(i >= 2);
        edit->addWidget(b);
        fontButtons_[i] = b;
    }
    fontButtons_[0]->setObjectName("BtFontLarge");
    fontButtons_[1]->setObjectName("BtFontSmall");
    for (int i = 0; i < 2; ++i)
        connect(static_cast<QToolButton*>(fontButtons_[i]), &QToolButton::clicked, this,
                [this, i] { FontSizeClick(i == 0 ? 1 : -1); });
    fontButtons_[2]->setObjectName("BtFontCopy");
    connect(static_cast<QToolButton*>(fontButtons_[2]), &QToolButton::clicked, this, [this] { ItemToolClick(kFontCopyTag); });
    for (int box3 = 0; box3 < 3; ++box3) {
        auto* b = static_cast<QToolButton*>(fontButtons_[3 + box3]);
        connect(b, &QToolButton::clicked, this, [box3](bool down) {
            if (TEntryDesignerPort* port = EntryDesignerPort()) port->ItemFontStyle(box3, down);
        });
    }
    auto* items = new QToolBar(holder);
    items->setObjectName("TbItem");
    const char* names[kItemTools] = {"BtLabel", "BtText", "BtMemo", "BtSubmit", "BtCheck", "BtRdGrp", "BtRadio",
                                     "BtSelect", "BtOption", "BtOutput", "BtImage", "BtPattern", "BtModule"};
    const char* hints[kItemTools] = {"ラベル", "テキスト項目", "テキストエリア", "ボタン", "チェックボックス",
                                     "ラジオグループ", "ラジオボタン", "選択項目", "選択肢", "出力項目",
                                     "画像", "パターン", "モジュール"};
    for (int tag = 0; tag < kItemTools; ++tag) {
        auto* b = new QToolButton(items);
        b->setObjectName(names[tag]);
        b->setText(ToQt(hints[tag]));
        b->setToolTip(ToQt(hints[tag]));
        b->setStatusTip(ToQt(hints[tag]));
        b->setProperty("tag", tag);
        items->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, tag] { ItemToolClick(tag); });
        new TToolButtonDrag(b, tag);
        if (std::string(names[tag]) == "BtPattern" || std::string(names[tag]) == "BtModule") {
            b->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(b, &QWidget::customContextMenuRequested, this, [this, tag] {
                if (TEntryWindow* w = Slots.Current()) w->SetStatus("ContPopup " + std::to_string(tag));
            });
        }
    }
    auto* clm = new QToolButton(items);
    clm->setObjectName("BtClmCopy");
    clm->setText(ToQt("列ｺﾋﾟｰ"));
    clm->setCheckable(true);
    connect(clm, &QToolButton::clicked, this, [this] { ItemToolClick(kColumnCopyTag); });
    items->addWidget(clm);
    // The developer dumps of the designer's tables.
    const char* dumps[] = {"arTDParm", "arPos一覧", "curItem"};
    const char* dumpNames[] = {"ToolButton3", "ToolButton16", "ToolButton17"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(items);
        b->setObjectName(dumpNames[i]);
        b->setText(ToQt(dumps[i]));
        connect(b, &QToolButton::clicked, this, [i] {
            if (TEntryDesignerPort* port = EntryDesignerPort()) port->DevDump(i);
        });
        QAction* a = items->addWidget(b);
        a->setVisible(false);
        debugButtons_.push_back(a);
    }
    items->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    box->addWidget(edit);
    box->addWidget(items, 1);
    modeBars_["TbEdit"] = edit;
    modeBars_["TbItem"] = items;
    modeBars_["PanelSite"] = siteShow_->Head();
    doubleClick_ = std::make_unique<TToolDoubleClick>([this]() -> long long {
        if (toolClock) return toolClock();
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    });
    return holder;
}

void TFormMenu::ShowLayout() {
    WriteLog("ShowLayout");
    const bool site = SiteMode();
    btSite_->setToolTip(ToQt(ModeHint(site)));
    btEntry_->setToolTip(ToQt(ModeHint(site)));
    for (const TModePart& part : ModeParts()) {
        const bool on = PartVisible(part, site) && !hiddenByView_.count(part.name);
        if (auto a = toolActions_.find(part.name); a != toolActions_.end()) a->second->setVisible(on);
        if (auto w = modeBars_.find(part.name); w != modeBars_.end()) w->second->setVisible(on);
    }
}

void TFormMenu::ShowGamenGUide() {
    WriteLog(".ShowGamenGUide");
    if (!guidePanel_) return;
    const TGamenGuide g = GamenGuide(SiteMode());
    QPalette pal = guidePanel_->palette();
    pal.setColor(QPalette::Window, QColor(g.r, g.g, g.b));
    guidePanel_->setPalette(pal);
    guideLabel_->setText(ToQt(g.label));
    guideNote_->setText(ToQt(g.note));
}

bool TFormMenu::PartShown(const std::string& name) const {
    if (auto a = toolActions_.find(name); a != toolActions_.end()) return a->second->isVisible();
    if (auto w = modeBars_.find(name); w != modeBars_.end()) return !w->second->isHidden();
    return false;
}

QAction* TFormMenu::ToolAction(const std::string& caption) const {
    auto a = toolActions_.find(caption);
    return a == toolActions_.end() ? nullptr : a->second;
}

void TFormMenu::SetIndexJouken(bool fontButtons) {
    WriteLog("SetIndexJouken(Main)");
    for (QWidget* b : fontButtons_) b->setEnabled(fontButtons);
}

void TFormMenu::DisableFontButtons() {
    for (QWidget* b : fontButtons_) b->setEnabled(false);
    static_cast<QToolButton*>(fontButtons_[2])->setChecked(false);
}

void TFormMenu::SetDebugButtons(bool visible) {
    for (QAction* a : debugButtons_) a->setVisible(visible);
}

void TFormMenu::ShowToolBars(bool visible) {
    findChild<QToolBar*>("ToolBarMain")->setVisible(visible);
    if (visible) {
        ShowLayout();
        return;
    }
    for (const char* bar : {"TbEdit", "TbItem"}) modeBars_[bar]->setVisible(false);
}

void TFormMenu::ItemToolClick(int tag) {
    WriteLog(" ToolButtonClick");
    const bool twice = doubleClick_->Press(tag);
    if (tag == kFontCopyTag || tag == kColumnCopyTag) {
        CopyToolClick(tag, twice);
        return;
    }
    if (TEntryWindow* w = Slots.Current()) w->ChooseKind(ItemToolKind(tag));
    if (!twice) return;
    WriteLog(" DoubleClick(" + std::to_string(tag) + ")");
    TEntryDesignerPort* port = EntryDesignerPort();
    std::string message = "エントリ画面がありません";
    if (port && port->InsertItem(ItemToolKind(tag), message)) port->Designlayout(0);
    else SetPanel(3, message);
}

void TFormMenu::SetMainCaption() { setWindowTitle(ToQt(kMainCaption)); }

void TFormMenu::SetSiteMode(bool site) {
    // Leaving entry editing closes the guide message panel.
    if (site && btEntry_->isChecked()) findChild<QAction*>("MenuGuide")->setChecked(false);
    btSite_->setChecked(site);
    btEntry_->setChecked(!site);
    ShowLayout();
    ShowGamenGUide();
}

void TFormMenu::BtEditClick() {
    SetSiteMode(false);
    const std::string entry = FromQt(editEntry_->text());
    WriteLog("EditUser:" + User + " Entry:" + entry);
    TEntryWindow* w = Slots.Current();
    WriteLog("glUser:" + (w ? w->User() : std::string()) + " Entry:" + (w ? w->Entry() : std::string()));
    if (!User.empty() && !entry.empty()) ShowEntry(User, entry);
}

bool TFormMenu::SiteMode() const { return btSite_->isChecked(); }

void TFormMenu::KanniHenshuu(const std::string& user, const std::string& entry, TEntryWindow* window) {
    siteShow_->KanniHenshuu(user, entry, window);
}

void TFormMenu::ChooseSite1(const std::string& site) {
    comboSite1_->setEditText(ToQt(site));
    if (applySite1) applySite1(site);
}

void TFormMenu::ExpandFirstLink() {
    QTreeWidget* t = siteTrees_->Tree(0);
    if (t && t->topLevelItemCount() > 0) t->topLevelItem(0)->setExpanded(true);
}

void TFormMenu::StartGuideFocus() {
    GuideFlag = true;
    timerSetFocus_->start();
}

void TFormMenu::TimerSetFocus() {
    timerSetFocus_->stop();
    WriteLog("TimerSetFocus");
    if (GuideFlag) {
        GuideFlag = false;
        // The hand-over has filled the dialog for the new entry: shown as it is.
        std::string message;
        TEntryDesignerPort* port = EntryDesignerPort();
        if (!port || !port->RaiseQuickEdit(message)) SetPanel(3, message);
        return;
    }
    if (siteTrees_->curTG >= 0 && siteTrees_->curTG < 10)
        if (QTreeWidget* t = siteTrees_->Tree(siteTrees_->curTG)) t->setFocus();
    WriteLog("  End  TimerSetFocus");
}

void TFormMenu::SetPanel(int i, const std::string& text) {
    if (i >= 0 && i < 5) panels_[i]->setText(ToQt(text));
}
std::string TFormMenu::PanelText(int i) const {
    return i >= 0 && i < 5 ? FromQt(panels_[i]->text()) : std::string();
}

void TFormMenu::Initial(const std::vector<std::string>& args) {
    WriteLog("  Initial(Main)");
    pageCon_->setCurrentIndex(0);
    pageCon2_->setCurrentIndex(3);
    WriteLog("ParamStr[0]:" + pfs::ProgramDir());
    for (std::size_t i = 0; i < args.size(); ++i)
        WriteLog("ParamStr[" + std::to_string(i + 1) + "]:" + args[i]);
    std::vector<std::string> messages;
    TStartArgs parsed = ParseCommandLine(args, messages);
    for (const std::string& m : messages) WriteLog(m);
    Start.program = parsed.program;
    Start.site = parsed.site;
    Start.number = parsed.number;
    Start.handOver = parsed.handOver;
    Start.user = parsed.user;
    if (!args.empty() && args[0].find('/') == std::string::npos && !(args.size() == 1 && IsCommandText(args[0]))) {
        Start.entry = parsed.entry;
        WriteLog(" Start User:" + Start.user + "  Entry:" + Start.entry);
    }
    if (!messages.empty()) SetPanel(3, messages.back());
    WriteLog(" End(Initial(Menu))");
}

void TFormMenu::InitEntryShow(const std::string& user, const std::string& entry) {
    WriteLog("InitEntryShow(FeSetup):" + user + " " + entry);
    std::string u = user;
    if (u.empty()) u = gSetupModel ? gSetupModel->EditUser : User;
    std::vector<std::string> messages;
    const std::vector<std::string> list = StartEntryList(entry, messages);
    for (const std::string& m : messages) WriteLog(m);
    for (const std::string& e : list) ShowEntry(u, e);
    Start.user.clear();
    Start.entry.clear();
}

TEntryWindow* TFormMenu::NewEntryWindow(std::string& message) {
    const int slot = Slots.CreateNew([&](int s) -> TEntryWindow* {
        TEntryWindow* w = nullptr;
        if (TEntryDesignerPort* port = EntryDesignerPort()) {
            w = port->NewEntryWindow(s, mdi_);
        } else {
            auto* holder = new TEntryHolder(s);
            QMdiSubWindow* sub = mdi_->addSubWindow(holder);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            w = holder;
        }
        connect(w->Widget(), &QObject::destroyed, this, [this, s] { Slots.Closed(s); });
        return w;
    }, message, WriteLog);
    return slot < 0 ? nullptr : Slots.arFormMake[slot];
}

TEntryWindow* TFormMenu::ShowEntry(const std::string& user, const std::string& entry) {
    std::string message;
    TEntryWindow* w = NewEntryWindow(message);
    if (!w) {
        SetPanel(3, message);
        return nullptr;
    }
    WriteLog("★ShowEntry user:" + user + " entry:" + entry);
    if (!w->OpenEntry(user, entry, message)) {
        WriteLog(message);
        SetPanel(3, message);
    }
    w->Widget()->show();
    return w;
}

bool TFormMenu::event(QEvent* e) {
    if (e->type() == QEvent::StatusTip) {
        SetPanel(0, FromQt(static_cast<QStatusTipEvent*>(e)->tip()));
        return true;
    }
    return QMainWindow::event(e);
}

void TFormMenu::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFormMenu::FormShow() {
    WriteLog(" FormShow(Main)");
    if (Slots.cntFormMake == 0) return;
    if (!Start.site.empty()) {
        comboSite1_->setEditText(ToQt(Start.site));
        WriteLog("スタートサイト : " + Start.site);
    }
    WriteLog(" 続行");
    ShowInitSite();
    // The lower side shows its stored site behind its model page.
    if (!comboSite2_->currentText().isEmpty()) {
        siteCommands_->ComboSiteSelect(1);
        pageCon2_->setCurrentIndex(3);
    }
    pageCon_->setCurrentIndex(0);
    if (QTreeWidget* link = siteTrees_->Tree(0); link->topLevelItemCount() > 0)
        link->setCurrentItem(link->topLevelItem(0));
    WriteLog(" startSite:" + Start.site + "   startPGM:" + Start.program);
    bool handed = false;
    if (!Start.site.empty() && Start.program == "Tolvane") {
        WriteLog(" FormShow からの実行");
        std::string message;
        if (fromDataToEntry) {
            handed = fromDataToEntry(Start.handOver, message);
        } else {
            message = "データ受渡しはまだ使えません: " + Start.handOver;
            SetPanel(3, message);
        }
        WriteLog(message);
    }
    Start.site.clear();
    Start.program.clear();
    SendGuide("Tolvane", "Brannock");
    SendGuide("Brannock", "Brannock");
    if (handed) {
        ExpandFirstLink();
        WriteLog(" fmEntrySHOW");
        StartGuideFocus();
    }
    SetPanel(0, User);
}

void TFormMenu::ShowInitSite() {
    WriteLog(".ShowInitSite");
    if (gSetupModel) User = gSetupModel->EditUser;
    pbUserDir = UserFolder(SysRoot + "/User", User);
    SiteDir = pbUserDir + "/Site";
    std::string entryDir, dataDir;
    SetUpEntryDir(User, entryDir, dataDir);
    std::string root, def;
    WriteLog(SiteCheckerPort().LoadSavePath(pbUserDir, root, def) ? " LoadPath OK(FormPath)"
                                                                  : " LoadPath NG(FormPath)");
    TFormSiteName* sites = EnsureFormSiteName();
    sites->Model().SysRoot = SysRoot;
    sites->LoadSiteInfo(0, User);
    // Material kinds, the user list and the model trees of the user folder.
    TSiteModel& model = siteTrees_->model;
    model.sysRoot = SysRoot;
    model.pbUserDir = pbUserDir;
    model.user = User;
    TFormExtent* kinds = EnsureFormExtent();
    kinds->Folder = SysRoot + "/Setup/";
    std::string message;
    if (kinds->LoadExtent(message)) kinds->SetTargetSozai();
    else WriteLog(message);
    siteShow_->kindLabels.clear();
    for (const TExtentRow& row : kinds->List().rows) siteShow_->kindLabels.push_back(row.label);
    EnsureFormModel()->showModel = [this](int a, int record) { siteShow_->ShowModel(a, record); };
    TFormUserList* users = EnsureFormUserList();
    users->SysRoot = SysRoot;
    users->Initial();
    siteTrees_->LoadModelTrees();
    LoadComboEntry(comboEntry_, UserRoot + "/ComboSave.mst");
    siteCommands_->SetShowSiteCombo(true);
    if (!comboSite1_->currentText().isEmpty()) siteCommands_->SiteSelect(0);
    SetPanel(0, User);
    WriteLog(" end(FormShow)");
}

void TFormMenu::ShowRireki(TRireki& list, QAction* const* items) {
    const std::vector<std::string> captions = list.Captions();
    for (std::size_t i = 0; i < captions.size(); ++i) {
        items[i]->setText(ToQt(captions[i]));
        items[i]->setVisible(true);
        WriteLog(" val:" + captions[i]);
    }
}

void TFormMenu::RirekiSaveSite(const std::string& site) {
    WriteLog("RirekiSaveSite  Lst.Count:" + std::to_string(SiteRireki.items.size()) + "  " + site);
    for (std::size_t i = 0; i < SiteRireki.items.size(); ++i)
        WriteLog(std::to_string(i) + " " + SiteRireki.items[i]);
    if (SiteRireki.Save(site)) WriteLog("追加");
    ShowRireki(SiteRireki, menuSite_);
}

void TFormMenu::RirekiSaveEntry(const std::string& user, const std::string& entry) {
    WriteLog("RirekiSaveEntry  Lst.Count:" + std::to_string(EntryRireki.items.size()) + "  " + user + "/" +
             entry);
    for (const std::string& item : EntryRireki.items) WriteLog(item);
    EntryRireki.Save(user + "/" + entry);
    ShowRireki(EntryRireki, menuEntry_);
}

void TFormMenu::MenuRirekiSiteClick(int tag) {
    WriteLog("MenuRirekiSiteClick ");
    if (menuSite_[tag]->text().isEmpty() || tag >= static_cast<int>(SiteRireki.items.size())) return;
    siteCommands_->ChooseSite(SiteRireki.items[tag]);
}

void TFormMenu::MenuRirekiEntryClick(int tag) {
    WriteLog("MenuRirekiEntryClick ");
    if (menuEntry_[tag]->text().isEmpty() || tag >= static_cast<int>(EntryRireki.items.size())) return;
    std::string rest = EntryRireki.items[tag];
    const std::size_t slash = rest.find('/');
    const std::string user = slash == std::string::npos ? rest : rest.substr(0, slash);
    const std::string entry = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    editEntry_->setText(ToQt(entry));
    WriteLog("user:" + user + " entry:" + entry);
    if (ShowEntry(user, entry)) SetSiteMode(false);
}

void TFormMenu::closeEvent(QCloseEvent* e) {
    FormClose();
    e->accept();
    QCoreApplication::exit(0);
}

void TFormMenu::FormClose() {
    if (closed_) return;
    closed_ = true;
    if (winCmd_) winCmd_->Close();
    // Every way of closing keeps the changed site trees but the one that says
    // it drops them.
    if (!dropSiteChanges_ && saveAllSiteList) {
        std::string message;
        if (!saveAllSiteList(message)) WriteLog(message);
    }
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    const QRect g = geometry();
    Settings.Left = g.x();
    Settings.Top = g.y();
    Settings.Width = g.width();
    Settings.Height = g.height();
    if (auto* central = qobject_cast<QSplitter*>(centralWidget())) Settings.PnTree = central->sizes().value(0);
    if (TEntryWindow* cur = Slots.Current()) {
        if (!cur->Entry().empty()) Settings.Entry = cur->Entry();
        r.WriteInteger("Setting", "fmVeskMain.MakePage", cur->ActivePage());
        const QWidget* w = cur->Widget();
        const QWidget* frame = w->parentWidget() ? w->parentWidget() : w;
        r.WriteInteger("Window", "fmWinMake.Width" + std::to_string(Slots.curFM), frame->width());
        r.WriteInteger("Window", "fmWinMake.Height" + std::to_string(Slots.curFM), frame->height());
    }
    Settings.SaveEntry = FromQt(comboEntry_->currentText());
    Settings.EditFolder = FromQt(findChild<QLineEdit*>("EditFolder")->text());
    Settings.SaveSite1 = FromQt(comboSite1_->currentText());
    Settings.SaveSite2 = FromQt(comboSite2_->currentText());
    bool* kinds[5] = {&Settings.CkHTML, &Settings.CkImage, &Settings.CkEntry, &Settings.CkData, &Settings.CkSonota};
    for (int k = 0; k < 5; ++k) *kinds[k] = siteShow_->KindCheck(k + 1);
    Settings.Write(r);
    SiteRireki.Write(r, "MenuSite");
    EntryRireki.Write(r, "MenuEntry");
    for (int i = 0; i < TFormSlots<TEntryWindow>::kSlots; ++i)
        if (Slots.arFMAlive[i]) WriteLog(" Close[" + std::to_string(i) + "]");
    WriteLog(" LogClose");
}

// ---- Start-up -----------------------------------------------------------------------------

namespace {

// The services the frame offers the designer.
// Each call goes to the one window or part that does it; the designer's
// answers (a chosen entry) return to the window that asked.
class TBrannockServices : public TFrameServices {
public:
    bool Available() const override { return gFormMenu != nullptr; }
    bool ChooseEntry(int, std::string& user, std::string& entry) override {
        return ChooseEntryFromList(user, entry);
    }
    void ShowHelp(int mode, const std::string& subject, const std::string& topic) override {
        ShowHelpWindow(CurrentEntryWindow(), mode, subject, topic);
    }
    bool GuideValue(TEntryWindow* window, int item, int column, const std::string& koumoku,
                    std::string& input) override {
        return AskGuideValue(window, item, column, koumoku, input);
    }
    void ShowWizard() override {
        if (gFormMenu) ShinkiModelWizard(FromQt(gFormMenu->findChild<QComboBox*>("ComboSite1")->currentText()));
    }
    void KanniHenshuu(const std::string& user, const std::string& entry, TEntryWindow* window) override {
        if (gFormMenu) gFormMenu->KanniHenshuu(user, entry, window);
    }
    bool SaveAllSiteList(std::string& message) override {
        if (gFormMenu && gFormMenu->saveAllSiteList) return gFormMenu->saveAllSiteList(message);
        return TFrameServices::SaveAllSiteList(message);
    }
    bool DownloadEntry(const std::string&, const std::string& entry, std::string& message) override {
        TFormSetup* setup = FormSetupWindow();
        if (!setup) return TFrameServices::DownloadEntry(entry, entry, message);
        setup->ShowEntryDownload(entry);
        return true;
    }
    void SetIndexJouken(bool fontButtons) override {
        if (gFormMenu) gFormMenu->SetIndexJouken(fontButtons);
    }
    void ShowLayout() override {
        if (gFormMenu) gFormMenu->SetSiteMode(false);
    }
    void WizardStatus(const std::string& text) override { EnsureFormWizard()->AddStatus(text); }
    void ShowToolBars(bool visible) override {
        if (gFormMenu) gFormMenu->ShowToolBars(visible);
    }
    TSetupModel* Settings() override { return FormSetupWindow() ? &FormSetupWindow()->Model() : nullptr; }
    void ShowSettingsUserTab() override {
        if (TFormSetup* setup = FormSetupWindow()) setup->ShowUserTab();
    }
    void OpenBrowser(const std::string& url, bool second) override {
        TFormSetup* setup = FormSetupWindow();
        if (!setup) return;
        if (second)
            setup->ExecBrowser2(url);
        else
            setup->ExecBrowser(url);
    }
    void TransferEntryChanged(const std::string& entry) override {
        if (TFormSetup* setup = FormSetupWindow()) {
            setup->Transfer().EntryChanged(entry);
            setup->RefreshTransfer();
        }
    }
    std::string UserRoot() override { return gFormMenu ? gFormMenu->UserRoot : std::string(); }
    std::string User() override { return gFormMenu ? gFormMenu->User : std::string(); }
    void UserChanged(const std::string& user) override {
        if (gFormMenu) gFormMenu->User = user;
        if (TFormSetup* setup = FormSetupWindow()) {
            setup->Model().EditUser = user;
            setup->ModelToControls();
            if (setup->links.userChanged) setup->links.userChanged(user);
        }
    }
    TColorList* Colors() override { return gFormMenu ? &gFormMenu->Colors : nullptr; }
    QWidget* Owner() override { return gFormMenu; }
    TEntryWindow* CurrentWindow() override { return CurrentEntryWindow(); }
    TEntryWindow* SlotWindow(int index) override {
        if (!gFormMenu || index < 0 || index >= TFormSlots<TEntryWindow>::kSlots) return nullptr;
        return gFormMenu->Slots.arFMAlive[index] ? gFormMenu->Slots.arFormMake[static_cast<std::size_t>(index)]
                                                 : nullptr;
    }
    void SetCurrentSlot(int slot) override {
        if (gFormMenu) gFormMenu->Slots.curFM = slot;
    }
    void ShowMainCaption() override {
        if (gFormMenu) gFormMenu->SetMainCaption();
    }
    bool ShowEntry(const std::string& user, const std::string& entry, std::string& message) override {
        if (!gFormMenu) return TFrameServices::ShowEntry(user, entry, message);
        if (gFormMenu->ShowEntry(user, entry)) return true;
        message = gFormMenu->PanelText(3);
        return false;
    }
    TEntryWindow* NewEntryWindow(std::string& message) override {
        return gFormMenu ? gFormMenu->NewEntryWindow(message) : TFrameServices::NewEntryWindow(message);
    }
    void RememberEntry(const std::string& user, const std::string& entry) override {
        if (gFormMenu) gFormMenu->RirekiSaveEntry(user, entry);
    }
    void SetPanel(int i, const std::string& text) override {
        if (gFormMenu) gFormMenu->SetPanel(i, text);
    }
    void ShowDebugButtons() override {
        if (gFormMenu) gFormMenu->SetDebugButtons(true);
    }
    QToolBar* ItemToolBar() override { return gFormMenu ? gFormMenu->findChild<QToolBar*>("TbItem") : nullptr; }
    void EnableColumnCopy(bool on) override {
        if (auto* copy = gFormMenu ? gFormMenu->findChild<QToolButton*>("BtClmCopy") : nullptr) copy->setEnabled(on);
    }
    void CloseFrame() override {
        if (gFormMenu) gFormMenu->close();
    }
    void StartSiteDrag(QWidget* source, int tag, int record) override { ::StartSiteDrag(source, tag, record); }
    void RunCopyDrag(QWidget* source, QMimeData* data) override { RunDrag(source, data, Qt::CopyAction); }
};
TBrannockServices gServices;

}  // namespace

TFormMenu* StartBrannock(const std::string& programDir, const std::vector<std::string>& args) {
    SetMemoBuild(true, reg::RegKey::Kelvodra);
    EnsureFormMemo();
    gSPIs = StartSPIs(programDir, WriteLog);
    auto* menu = new TFormMenu(programDir, args);
    gSetupModel = std::make_unique<TSetupModel>(programDir);
    gSetupModel->log = WriteLog;
    TFormSetup* setup = new TFormSetup(*gSetupModel, menu);
    SetFormSetupWindow(setup);
    setup->setWindowFlags(setup->windowFlags() | Qt::Window);
    TSetupLinks& links = setup->links;
    links.sysRootChanged = [menu](const std::string& root) { menu->SysRoot = root; };
    links.userRootChanged = [menu](const std::string& root) { menu->UserRoot = root; };
    links.userChanged = [menu](const std::string& user) {
        menu->User = user;
        menu->SetMainCaption();
    };
    links.showInitSite = [menu] { menu->ShowInitSite(); };
    links.currentEntry = [menu] { return menu->Slots.Current(); };
    setup->showHelp = [](const std::string& tab, const std::string& topic) {
        EnsureFormHelp()->SetupVisible(false, false);
        EnsureFormHelp()->SetGamenPage(1, tab, topic);
    };
    SetFrameServices(&gServices);
    setup->SetupInitial(menu->SysRoot, [menu] { menu->InitEntryShow(menu->Start.user, menu->Start.entry); });
    RegisterWizardPort();
    if (QAction* a = menu->SiteShow()->Notebook()->findChild<QAction*>("MenuWizard")) {
        a->setEnabled(true);
        QObject::connect(a, &QAction::triggered, menu,
                         [menu] { ShinkiModelWizard(FromQt(menu->findChild<QComboBox*>("ComboSite1")->currentText())); });
    }
    menu->show();
    return menu;
}

void EndBrannock() {
    if (gFormMenu) {
        gFormMenu->close();
        delete gFormMenu;  // owns the settings window
    }
    SetFormSetupWindow(nullptr);
    if (&FrameServices() == &gServices) SetFrameServices(nullptr);
    gSetupModel.reset();
    gSPIs.reset();
}
