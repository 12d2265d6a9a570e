/*
 * Builds the frame's menu bar and connects its items to the code that does the work. Commands for
 * the entry window go through RunOnPort or ReportOnPort to the designer's port, the checker's
 * windows through their own port, and the rest to the frame, its file commands or the functions in
 * the links. Ports, current windows and tree tags are looked up when an item is chosen, not when
 * the menu is built, so the items follow the frame's state. Build must run before the view and
 * debug menus are asked for.
 */
#include "sitebuilder/frame/FrameMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "shared/gui/RirekiMenu.h"
#include "shared/gui/SmallForms.h"
#include "sitebuilder/frame/CheckerPort.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/FeSetup.h"
#include "sitebuilder/frame/FeSiteKinds.h"
#include "sitebuilder/frame/FeSiteShow.h"
#include "sitebuilder/frame/FeWizard.h"
#include "sitebuilder/frame/Frame.h"
#include "sitebuilder/frame/FrameFileCommands.h"
#include "sitebuilder/frame/MenuCommands.h"
#include "sitebuilder/frame/PopSozai.h"
#include "sitebuilder/frame/SiteTrees.h"

// site1, gamenKidou, imageChooser and closeDroppingChanges are called without a test, and an empty
// std::function throws when called, so they must be filled before their items can be chosen.
TFrameMenus::TFrameMenus(TFrame& frame, TFrameFileCommands& files, TLinks links, QObject* parent)
    : QObject(parent), frame_(frame), files_(files), links_(std::move(links)) {}

// The order of these calls is the order of the menus on the bar. ViewMenu, Tree2Item, GuideItem
// and DebugMenu return null until this has run, and a second run would add a second set of menus.
void TFrameMenus::Build(QMenuBar* bar, TRirekiMenu& sites, TRirekiMenu& entries) {
    BuildFileMenu(bar, sites);
    BuildEntryMenu(bar, entries);
    BuildEditMenu(bar);
    BuildViewMenu(bar);
    BuildToolsMenu(bar);
    BuildDebugMenu(bar);
    BuildHelpMenu(bar);
}

// The result goes back to the caller so that it can go on only after a success, as the user item
// does; plain items drop it.
bool TFrameMenus::WindowCommand(TWindowCommand command) {
    return RunOnPort(frame_, kNoEntryWindow,
                     [command](TEntryDesignerPort& port, std::string& m) { return port.WindowCommand(command, m); });
}

void TFrameMenus::AddWindowCommand(QMenu* menu, const char* caption, TWindowCommand command) {
    QAction* a = menu->addAction(ToQt(caption));
    // The name is built from the command, not the caption, so a changed caption leaves the object
    // name as it was.
    a->setObjectName(QString("Fm") + WindowCommandName(command));
    // The command is captured by value, because the parameter is gone by the time the item is
    // chosen.
    connect(a, &QAction::triggered, this, [this, command] { WindowCommand(command); });
}

void TFrameMenus::AddKaiseki(QMenu* menu, const char* caption, const char* name, bool entryMode) {
    QAction* a = menu->addAction(ToQt(caption));
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, entryMode] {
        // The switch comes before the port is called and is not taken back if the call fails. The
        // item in the entry menu passes false and leaves the mode alone; the one in the tools menu
        // passes true.
        if (entryMode) frame_.SetSiteMode(false);
        RunOnPort(frame_, kNoEntryWindow, [](TEntryDesignerPort& port, std::string& m) { return port.ShowKaiseki(false, m); });
    });
}

void TFrameMenus::BuildFileMenu(QMenuBar* bar, TRirekiMenu& sites) {
    QMenu* file = bar->addMenu(ToQt("ファイル(&F)"));
    file->setObjectName("MenuFile");
    QMenu* newMenu = file->addMenu(ToQt("新規作成(&N)"));
    QAction* newSite = newMenu->addAction(ToQt("サイト(&S)"));
    newSite->setObjectName("MenuNewSite");
    // site1 is called at the click, so the wizard gets the site box's text of that moment.
    connect(newSite, &QAction::triggered, this, [this] { ShinkiModelWizard(links_.site1()); });
    QAction* newEntry = newMenu->addAction(ToQt("エントリ(&E)"));
    newEntry->setObjectName("MenuNewEntry");
    connect(newEntry, &QAction::triggered, this, [this] {
        // The frame leaves site mode before the window is made, so the new entry opens in entry
        // mode.
        frame_.SetSiteMode(false);
        files_.ShinkiClick();
    });
    // Shared by the two save items below; connect copies it, so the local may end with this
    // method.
    const auto save = [this] { ReportOnPort(frame_, &TEntryDesignerPort::EntrySave); };
    QAction* overwrite = file->addAction(ToQt("エントリの上書き保存(&W)"));
    // Hidden from the start, yet bound to the same save as the visible item.
    overwrite->setVisible(false);
    connect(overwrite, &QAction::triggered, this, save);
    QAction* saveMenu = file->addAction(ToQt("上書き保存(&S)"));
    saveMenu->setObjectName("MenuSave");
    connect(saveMenu, &QAction::triggered, this, save);
    QAction* saveAs = file->addAction(ToQt("名前を付けて保存(&A)"));
    saveAs->setObjectName("MenuSaveAs");
    connect(saveAs, &QAction::triggered, this, [this] { files_.SaveAsClick(); });
    file->addSeparator();
    // The history items are placed here, between the two separators, and the exit items follow
    // them.
    sites.AddItems(file, {"MenuRirekiSite", QString()}, this, links_.siteHistoryChosen);
    file->addSeparator();
    QAction* quit = file->addAction(ToQt("終了(&X)"));
    quit->setObjectName("MenuExit");
    // close() sends the window a close event, which can still refuse; the item below takes its own
    // way through the links.
    connect(quit, &QAction::triggered, this, [this] { frame_.Window()->close(); });
    QAction* drop = file->addAction(ToQt("サイトの変更を保存しないで終了(&C)"));
    drop->setObjectName("MenuExitNoSave");
    connect(drop, &QAction::triggered, this, [this] { links_.closeDroppingChanges(); });
}

void TFrameMenus::BuildEntryMenu(QMenuBar* bar, TRirekiMenu& entries) {
    QMenu* entry = bar->addMenu(ToQt("エントリ関連(&E)"));
    entry->setObjectName("MenuEntry");
    AddWindowCommand(entry, "エントリの読込(&R)", TWindowCommand::Open);
    AddWindowCommand(entry, "エントリコピー(&C)", TWindowCommand::EntryCopy);
    // Not made with AddWindowCommand, because a successful change must also show the port's new
    // user in panel 0. When the command fails, that panel keeps its text.
    QAction* user = entry->addAction(ToQt("ユーザー変更(&U)"));
    user->setObjectName("FmMenuUser");
    connect(user, &QAction::triggered, this, [this] {
        if (WindowCommand(TWindowCommand::User)) frame_.SetPanel(0, EntryDesignerPort().CurrentUser());
    });
    AddWindowCommand(entry, "パターン登録(&P)", TWindowCommand::PatternToroku);
    AddWindowCommand(entry, "モジュール登録(&M)", TWindowCommand::ModuleToroku);
    AddWindowCommand(entry, "XML設定(&X)", TWindowCommand::XMLSetup);
    // The definition writers of the designer, through its port.
    const auto portCall = [this, entry](const char* caption, const char* name,
                                        bool (TEntryDesignerPort::*call)(std::string&)) {
        // The helper runs only while the menu is built. The click keeps just the member pointer,
        // so which port it is called on is settled when the item is chosen.
        QAction* a = entry->addAction(ToQt(caption));
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, call] { ReportOnPort(frame_, call); });
    };
    portCall("エントリ・レイアウトの保存(&W)", "MenuClientAP", &TEntryDesignerPort::SaveClientAP);
    portCall("フィールド定義作成(&F)", "MenuFieldTeigi", &TEntryDesignerPort::MakeFieldTeigi);
    QAction* kidou = entry->addAction(ToQt("画面起動(&G)"));
    kidou->setObjectName("MenuGamenKidou");
    connect(kidou, &QAction::triggered, this, [this] { links_.gamenKidou(); });
    AddKaiseki(entry, "解析(&K)", "MenuKaiseki", false);
    entry->addSeparator();
    entries.AddItems(entry, {"MenuRirekiEntry", QString()}, this, links_.entryHistoryChosen);
}

void TFrameMenus::BuildEditMenu(QMenuBar* bar) {
    QMenu* edit = bar->addMenu(ToQt("編集(&H)"));
    QAction* firebird = edit->addAction(ToQt("Firebirdフィールド名"));
    firebird->setObjectName("FirebirdF1");
    connect(firebird, &QAction::triggered, this, [this] {
        TEntryWindow* w = frame_.Slots().Current();
        // This item works on the window's model directly instead of through the port; without a
        // window it does nothing and gives no message.
        if (!w) return;
        FirebirdNaming(w->Model().arForm, w->Model().glCount);
        // The names were changed in the model, so the list is rebuilt to show them.
        w->RebuildList();
    });
    edit->addSeparator();
    AddWindowCommand(edit, "コピー(&C)", TWindowCommand::Copy);
    AddWindowCommand(edit, "切り取り(&T)", TWindowCommand::Cut);
    AddWindowCommand(edit, "貼り付け(&P)", TWindowCommand::Paste);
    AddWindowCommand(edit, "タイプ変更(&U)", TWindowCommand::Type);
    AddWindowCommand(edit, "詳細リスト表示(&L)", TWindowCommand::Detail);
    AddWindowCommand(edit, "エディターで表示(&E)", TWindowCommand::Editor);
    AddWindowCommand(edit->addMenu(ToQt("消去(&E)")), "エントリ(&E)", TWindowCommand::EraseItems);
    QMenu* reset = edit->addMenu(ToQt("リセット(&R)"));
    AddWindowCommand(reset, "レイアウト(&L)", TWindowCommand::ResetLayout);
    AddWindowCommand(reset, "表のテーブルサイズ(&T)", TWindowCommand::ResetTable);
}

void TFrameMenus::BuildViewMenu(QMenuBar* bar) {
    viewMenu_ = bar->addMenu(ToQt("表示(&V)"));
    viewMenu_->setObjectName("MenuView");
    // This item and the guide item get no handler here; they are kept in members and handed out by
    // Tree2Item and GuideItem.
    tree2Item_ = viewMenu_->addAction(ToQt("サイト・ツリー２(&2)"));
    tree2Item_->setObjectName("MenuTree2");
    guideItem_ = viewMenu_->addAction(ToQt("ガイド　メッセージ(&G)"));
    guideItem_->setObjectName("MenuGuide");
    viewMenu_->addSeparator();
    // The current entry window's pages.
    const char* pages[] = {"アイテムリスト編集", "レイアウト編集", "プロパティ表示"};
    // The number picks the caption, the object name and the page at once, so the captions must
    // stand in the order of the window's pages. Page 1 gives the second caption, the name
    // "MenuShowPage1" and ShowWindowPage(1).
    for (int page = 0; page < 3; ++page) {
        QAction* a = viewMenu_->addAction(ToQt(pages[page]));
        a->setObjectName(QString("MenuShowPage%1").arg(page));
        connect(a, &QAction::triggered, this, [this, page] {
            RunOnPort(frame_, kNoEntryWindow,
                      [page](TEntryDesignerPort& port, std::string& m) { return port.ShowWindowPage(page, m); });
        });
    }
    // Sets off the items added later through ViewMenu; until then QMenu by default does not draw a
    // separator at the end.
    viewMenu_->addSeparator();
}

void TFrameMenus::BuildToolsMenu(QMenuBar* bar) {
    QMenu* tools = bar->addMenu(ToQt("ツール(&T)"));
    QAction* setup = tools->addAction(ToQt("設定(&S)"));
    setup->setObjectName("MenuSetup");
    connect(setup, &QAction::triggered, this, [] {
        // The settings window is not created here; while there is none, the item does nothing.
        if (TFormSetup* window = FormSetupWindow()) window->ShowUserTab();
    });
    QAction* users = tools->addAction(ToQt("ﾕｰｻﾞｰﾘｽﾄ(&U)"));
    users->setObjectName("MenuUserList");
    connect(users, &QAction::triggered, this, [] { EnsureFormUserList()->show(); });
    QAction* torikomi = tools->addAction(ToQt("データ取込（簡易版）(&D)"));
    torikomi->setObjectName("MenuDataTorikomi");
    connect(torikomi, &QAction::triggered, this, [this] {
        // Passes its own text where the other port items pass kNoEntryWindow.
        RunOnPort(frame_, "データ取込はまだ使えません",
                  [](TEntryDesignerPort& port, std::string& m) { return port.ShowDataLayout(m); });
    });
    // The site checker's windows; panel 3 says so when none is registered.
    const auto checker = [this, tools](const char* caption, const char* name, bool (TSiteCheckerPort::*show)(),
                                       const char* missing) {
        QAction* a = tools->addAction(ToQt(caption));
        a->setObjectName(name);
        // Only the pointer to the message is kept, not a copy, so the text must last as long as
        // the item; the callers below pass string literals, which do.
        connect(a, &QAction::triggered, this, [this, show, missing] {
            // The port is fetched at each click, so a checker registered after the menu was built
            // is reached as well.
            if (!(SiteCheckerPort().*show)()) frame_.SetPanel(3, missing);
        });
    };
    checker("サイト探索(&T)", "MenuTansaku", &TSiteCheckerPort::ShowFormTansaku, "サイト探索はまだ使えません");
    checker("サイトチェック(&S)", "MenuSiteCheck", &TSiteCheckerPort::ShowFormSite, "サイトチェックはまだ使えません");
    checker("サイトマップ(&M)", "MenuSiteMap", &TSiteCheckerPort::ShowFormTree, "サイトマップはまだ使えません");
    QAction* images = tools->addAction(ToQt("画像選択(&G)"));
    images->setObjectName("MenuImageChooser");
    connect(images, &QAction::triggered, this, [this] { links_.imageChooser(); });
    AddKaiseki(tools, "HTML解析(&K)", "MenuHTMLKaiseki", true);
}

void TFrameMenus::BuildDebugMenu(QMenuBar* bar) {
    QMenu* debug = debugMenu_ = bar->addMenu(ToQt("デバッグ(&D)"));
    debug->setObjectName("MenuDebug");
    QAction* log = debug->addAction(ToQt("表示(&D)"));
    log->setObjectName("MenuLogShow");
    connect(log, &QAction::triggered, this, [] {
        TFormMemo* m = EnsureFormMemo();
        // show alone would leave an already open window behind others; raise and activateWindow
        // bring it to the front.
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
        // The model and the root function are set at every opening and before ShowLive, which then
        // gets the current tree and record. The root is a function, so it is asked for when needed
        // and follows a change of site.
        f->model = &frame_.SiteTrees()->model;
        f->rootPath = [this] { return frame_.SiteShow()->RootPath(); };
        f->ShowLive(frame_.SiteTrees()->curTG, frame_.SiteShow()->CurIX());
    });
    QAction* saveModel = debug->addAction(ToQt("モデル保存(&S)"));
    saveModel->setObjectName("MenuModelSave");
    connect(saveModel, &QAction::triggered, this, [this] {
        const int tag = frame_.SiteTrees()->curTG;
        // Only the trees with tag 3 or 8 are saved from here. For another tag a line goes to the
        // log, and panel 3 stays as it is.
        if (tag != 3 && tag != 8) {
            WriteLog(" 機能以外");
            return;
        }
        std::string message;
        frame_.SiteTrees()->SaveTree(tag, message);
        frame_.SetPanel(3, message);
    });
    QAction* readModel = debug->addAction(ToQt("モデル読込(&R)"));
    readModel->setObjectName("MenuModelRead");
    connect(readModel, &QAction::triggered, this, [this] {
        std::string message;
        if (frame_.SiteTrees()->ReadKinou(8, message)) frame_.SetPanel(3, message);
    });
    QAction* check = debug->addAction(ToQt("整合性チェック(&C)"));
    check->setObjectName("MenuSeigousei");
    connect(check, &QAction::triggered, this,
            [this] { frame_.SiteShow()->CheckSeigousei(frame_.SiteTrees()->curTG); });
    // A menu on the bar is hidden through its action; the QMenu's own visibility concerns the
    // popup. The items exist all the same, and DebugMenu gives access for showing them.
    debug->menuAction()->setVisible(false);
}

void TFrameMenus::BuildHelpMenu(QMenuBar* bar) {
    QMenu* help = bar->addMenu(ToQt("ヘルプ(&H)"));
    QAction* topics = help->addAction(ToQt("トピックの検索(&H)"));
    topics->setObjectName("MenuHelpTopics");
    connect(topics, &QAction::triggered, this, [this] { ShowHelpTopics(); });
    QAction* version = help->addAction(ToQt("バージョン情報(&V)"));
    version->setObjectName("MenuVersion");
    connect(version, &QAction::triggered, this, [] { EnsureFormVersion()->show(); });
}

void TFrameMenus::ShowHelpTopics() {
    // The connector is made at the first request and kept for the later ones.
    if (!help_) {
        help_ = new THTMLHelp(frame_.Window());
        help_->AutoInstall = false;
    }
    // Set at each request, so the path follows the system root of that moment.
    help_->HelpFile = frame_.SysRoot() + "/Brannock.chm";
    if (!help_->Help(HELP_FINDER, 0)) frame_.SetPanel(3, "ヘルプを表示できません: " + help_->HelpFolder());
}
