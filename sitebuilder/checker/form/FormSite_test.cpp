// The crawl window and the exploration dialog, offscreen, with the frame and
// the HTTP fixture server.
#include <gtest/gtest.h>

#include <QComboBox>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "platform/fs/Fs.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/QtText.h"
#include "shared/testing/HttpTestPeer.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/checker/form/FormArHTTP.h"
#include "sitebuilder/checker/form/FormInHTTP.h"
#include "sitebuilder/checker/form/FormSite.h"
#include "sitebuilder/checker/form/FormTansaku.h"
#include "sitebuilder/checker/form/SiteChecker.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FeSiteCommands.h"
#include "sitebuilder/frame/FrameTestRoot.h"
#include "sitebuilder/frame/SetupModel.h"
#include "sitebuilder/frame/SiteTrees.h"

namespace {

TEST(SiteCheckWindows, MenusOpenTheWindowsAndTheDialogCrawlsTheSite) {
    kel::TempDir tmp;
    const std::string root = tmp / "Kelvodra";
    PrepareFrameRoot(tmp.path(), root);
    pfs::MakeDirs(root + "/User/Guest/Site");
    pfs::MakeDirs(root + "/Home/Log");
    kel::HttpTestPeer peer;
    std::string err;
    ASSERT_TRUE(peer.Start(err)) << err;
    kel::WriteBytes(peer.Site() + "/index.html", "<title>Top</title><a href=\"a.html\">A</a><a href=\"gone.html\">G</a>");
    kel::WriteBytes(peer.Site() + "/a.html", "<title>A</title>");
    RegisterSiteChecker();
    TFormMenu* menu = StartBrannock(root + "/Home", {});
    TScriptedDialogs dialogs;

    menu->findChild<QAction*>("MenuTansaku")->trigger();
    menu->findChild<QAction*>("MenuSiteCheck")->trigger();
    TFormTansaku* dialog = EnsureFormTansaku();
    TFormSite* site = EnsureFormSite();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(site->isVisible());
    EXPECT_EQ("サイトチェック", FromQt(site->windowTitle()));
    EXPECT_EQ(1, dialog->Values().SpKaisou);

    // Each scroll bar's label shows its position and follows every change;
    // the bars carry their captions.
    for (auto [bar, label, value] : {std::make_tuple("ScMaxLink", "LabelMaxLink", 250),
                                     std::make_tuple("ScMaxDepth", "LabelMaxDepth", 7),
                                     std::make_tuple("ScPri", "LabelPri", 2),
                                     std::make_tuple("ScrollSpeed", "LabelSpeed", 3)}) {
        QLabel* shown = site->findChild<QLabel*>(label);
        ASSERT_NE(nullptr, shown) << label;
        site->findChild<QScrollBar*>(bar)->setValue(value);
        EXPECT_EQ(QString::number(value), shown->text()) << label;
    }
    QStringList captions;
    for (QLabel* l : site->findChildren<QLabel*>()) captions << l->text();
    for (const char* caption : {"MaxLink", "件", "MaxDepth", "階層", "優先度", "探索速度", "遅い", "速い"})
        EXPECT_TRUE(captions.contains(ToQt(caption))) << caption;

    // A URL exploration: the site name is asked for, the crawl runs on the
    // window's timers while the window keeps answering, and its end saves
    // the tree and asks for the index.
    std::vector<std::string> indexed;
    dialog->makeNamazu = [&](std::string& message) {
        indexed.push_back("tree 0");
        message = "index built";
        return true;
    };
    TTansakuValues& v = dialog->Values();
    v.siteId = "demo";
    v.siteType = 2;
    v.EditSaveDir = root + "/User/Guest/Site";
    v.EditURL = peer.Url("/index.html");
    v.PageCon = 1;
    v.SpKaisou = 3;
    v.CkNamazu = false;
    dialog->ValuesToControls();
    auto* kensaku = dialog->findChild<QWidget*>("GroupKensaku");
    ASSERT_NE(nullptr, kensaku);
    EXPECT_FALSE(kensaku->isVisibleTo(dialog));
    v.CkNamazu = true;
    v.EditSiteName.clear();
    dialog->ValuesToControls();
    // "高速検索ＤＢ作成" shows the index's conditions.
    EXPECT_TRUE(kensaku->isVisibleTo(dialog));
    EXPECT_EQ("_NZ", FromQt(dialog->findChild<QLineEdit*>("EditKensakuDir")->text()));
    dialogs.TextNext("Demo");
    site->Context().s.EditInterval = "20";
    site->Crawl().w.CkAutoClose = false;
    TFormArHTTP* viewer = EnsureFormArHTTP();
    QString bodies;
    for (int i = 0; i < TFormArHTTP::kMemos; ++i) {
        QPlainTextEdit* memo = viewer->MemoBody(i);
        QObject::connect(memo, &QPlainTextEdit::textChanged, [&bodies, memo] { bodies += memo->toPlainText(); });
    }
    ASSERT_TRUE(dialog->StartClick());
    EXPECT_EQ(std::vector<std::string>{"サイト解析"}, dialogs.Shown());
    // The new site name is listed once in the main window's first site box
    // and shown there.
    auto* site1 = menu->findChild<QComboBox*>("ComboSite1");
    EXPECT_EQ("Demo", FromQt(site1->currentText()));
    const int listed = site1->count();
    ASSERT_GE(site1->findText("Demo"), 0);
    menu->SiteCommands()->AddSiteName("Demo");
    EXPECT_EQ(listed, site1->count());
    ASSERT_TRUE(QTest::qWaitFor([&] { return site->Crawl().EndCount() == 1; }, 30000));
    const TCrawlContext& c = site->Context();
    EXPECT_EQ(3, c.list.CtURL);
    EXPECT_EQ(2, c.list.CtKanryou);
    EXPECT_EQ(3, site->findChild<QTreeWidget*>("UView")->topLevelItemCount());
    const std::string log = kel::ReadBytes(root + "/Home/Log/MlSite.log");
    EXPECT_EQ(2, std::count(log.begin(), log.end(), '\n'));
    EXPECT_TRUE(pfs::IsFile(root + "/User/Guest/Site/demo_0.tre"));
    EXPECT_EQ(std::vector<std::string>{"tree 0"}, indexed);
    EXPECT_EQ("index built", dialog->StatusText(1));
    EXPECT_FALSE(site->isVisible());  // "高速検索ＤＢ作成" closes the window
    // The connection viewer got the crawl's list line and the pages' bodies
    // (each emptied again once its page is analysed).
    EXPECT_TRUE(viewer->MemoList()->toPlainText().startsWith(ToQt("(処理条件)")));
    EXPECT_TRUE(bodies.contains("<title>A</title>"));
    // F9 copies the current row's URL; a double click on the start URL
    // shows the viewer.
    auto* uview = site->findChild<QTreeWidget*>("UView");
    uview->setCurrentItem(uview->topLevelItem(0));
    QTest::keyClick(uview, Qt::Key_F9);
    EXPECT_EQ(peer.Url("/index.html"), FromQt(QApplication::clipboard()->text()));
    site->show();
    QTest::mouseDClick(site->findChild<QLineEdit*>("EditStartURL"), Qt::LeftButton);
    EXPECT_TRUE(viewer->isVisible());
    viewer->close();
    // "URL保存" writes the crawl's site map page; a page that cannot be
    // written is said in a message box.
    auto* saveHTML = site->findChild<QLineEdit*>("EditSaveHTML");
    saveHTML->setText(ToQt(root + "/no/such/folder/map.htm"));
    QTest::mouseClick(site->findChild<QPushButton*>("ToolButtll"), Qt::LeftButton);
    EXPECT_NE(std::string::npos, dialogs.Shown().back().find("|Cannot Write " + root + "/no/such/folder/map.htm"));
    saveHTML->setText(ToQt(root + "/map.htm"));
    QTest::mouseClick(site->findChild<QPushButton*>("ToolButtll"), Qt::LeftButton);
    EXPECT_NE(std::string::npos, kel::ReadBytes(root + "/map.htm").find("<title>サイトマップ</title>"));
    EXPECT_EQ("保存完了 :3 件(" + root + "/map.htm)", FromQt(site->findChild<QLabel*>("Panel0")->text()));
    site->close();

    // The site commands' "探索" prepares the dialog for the site: a local
    // HTML file opens the folder page, a URL site the URL page.
    TTansakuRequest request;
    request.type = 1;
    request.site = "Local";
    request.id = "loc";
    request.base = root + "/www/top.html";
    request.start = "http://example.test/www";
    std::string message;
    dialog->close();
    ASSERT_TRUE(SiteCheckerPort().ShowTansaku(request, message));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(0, dialog->findChild<QTabWidget*>("PageCon")->currentIndex());
    EXPECT_EQ(root + "/www", FromQt(dialog->findChild<QLineEdit*>("EditRoot")->text()));
    EXPECT_EQ("top.html", FromQt(dialog->findChild<QLineEdit*>("EditHTML")->text()));
    EXPECT_EQ(root + "/www", FromQt(dialog->findChild<QLineEdit*>("EditSaveDir")->text()));
    EXPECT_EQ("http://example.test/www", FromQt(dialog->findChild<QLineEdit*>("EditPath")->text()));
    EXPECT_EQ("HTML", FromQt(dialog->findChild<QLabel*>("LabelType")->text()));
    request.type = 2;
    request.base = root + "/User/Guest/Site";
    request.index = true;
    ASSERT_TRUE(SiteCheckerPort().ShowTansaku(request, message));
    EXPECT_EQ(1, dialog->findChild<QTabWidget*>("PageCon")->currentIndex());
    EXPECT_EQ(root + "/User/Guest/Site", FromQt(dialog->findChild<QLineEdit*>("EditSaveDir")->text()));
    EXPECT_EQ("", FromQt(dialog->findChild<QLineEdit*>("EditHTML")->text()));
    EXPECT_EQ("http://example.test/www", FromQt(dialog->findChild<QLineEdit*>("EditURL")->text()));
    EXPECT_TRUE(dialog->findChild<QCheckBox*>("CheckNamazu")->isChecked());
    EXPECT_EQ("loc", dialog->Values().siteId);
    // An empty host box takes the settings' host on show.
    EXPECT_EQ("127.0.0.1", FromQt(dialog->findChild<QLineEdit*>("EditHost")->text()));
    // Without an indexer folder in the settings "高速検索ＤＢ作成" is cleared on show.
    const std::string namazu = SetupModel()->EditNamazu;
    SetupModel()->EditNamazu.clear();
    dialog->close();
    ASSERT_TRUE(SiteCheckerPort().ShowTansaku(request, message));
    EXPECT_FALSE(dialog->findChild<QCheckBox*>("CheckNamazu")->isChecked());
    SetupModel()->EditNamazu = namazu;

    // A start empties the current site tree's view only with "ツリー消去";
    // here the start file is missing, so no crawl rebuilds it.
    QTreeWidget* tree0 = menu->SiteTrees()->Tree(0);
    for (bool clear : {false, true}) {
        menu->SiteTrees()->MakeLinkTree(0);
        ASSERT_GT(tree0->topLevelItemCount(), 0);
        menu->Settings().CkSiteTree = clear;
        request.type = 1;
        request.base = root + "/www/missing.html";
        ASSERT_TRUE(SiteCheckerPort().ShowTansaku(request, message));
        ASSERT_TRUE(dialog->StartClick());
        EXPECT_EQ(clear, tree0->topLevelItemCount() == 0) << clear;
        EXPECT_EQ(1, site->Crawl().EndCount());
    }

    // "対象ＨＴＭＬ" fills the base folder and the start HTML; "条件消去"
    // clears what the exploration is about.
    dialogs.PathNext(root + "/www/top.html");
    QTest::mouseClick(dialog->findChild<QPushButton*>("BtHTML"), Qt::LeftButton);
    EXPECT_EQ(root + "/www", FromQt(dialog->findChild<QLineEdit*>("EditRoot")->text()));
    EXPECT_EQ("top.html", FromQt(dialog->findChild<QLineEdit*>("EditHTML")->text()));
    QTest::mouseClick(dialog->findChild<QPushButton*>("BtClear"), Qt::LeftButton);
    for (const char* name : {"EditSiteName", "EditRoot", "EditHTML", "EditPath", "EditHost", "EditURL"})
        EXPECT_TRUE(dialog->findChild<QLineEdit*>(name)->text().isEmpty()) << name;

    EndBrannock();
    SetSiteCheckerPort(nullptr);
}

TEST(SiteCheckWindows, WithTheSettingsProxyEveryFetchGoesThroughIt) {
    kel::TempDir tmp;
    const std::string root = tmp / "Kelvodra";
    PrepareFrameRoot(tmp.path(), root);
    pfs::MakeDirs(root + "/Home/Log");
    // The fixture server is the proxy: it is asked for the absolute URL of a
    // host that does not resolve, and its echo page answers it.
    kel::HttpTestPeer proxy;
    std::string err;
    ASSERT_TRUE(proxy.Start(err)) << err;
    RegisterSiteChecker();
    StartBrannock(root + "/Home", {});
    TScriptedDialogs dialogs;
    TSetupModel* setup = SetupModel();
    setup->CheckProxy = true;
    setup->EditIPAddress = "127.0.0.1";
    setup->EditPort = proxy.Url("").substr(proxy.Url("").rfind(':') + 1);
    TFormSite* site = EnsureFormSite();
    site->findChild<QLineEdit*>("EditStartURL")->setText("http://kelvodra.invalid/_echo/index.html");
    site->findChild<QLineEdit*>("EditInterval")->setText("20");
    site->findChild<QCheckBox*>("CkAutoClose")->setChecked(false);
    ASSERT_TRUE(site->StartTansaku("x"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return site->Crawl().EndCount() == 1; }, 30000));
    EXPECT_EQ(1, site->Context().list.CtKanryou);
    const std::string requests = proxy.Requests();
    EXPECT_NE(std::string::npos, requests.find("GET http://kelvodra.invalid/_echo/index.html\n")) << requests;
    site->close();
    EndBrannock();
    SetSiteCheckerPort(nullptr);
}

TEST(SiteCheckWindows, StopPausesTheCrawlAndKeizokuResumesIt) {
    kel::TempDir tmp;
    setenv("KELVODRA_CONFIG_DIR", (tmp / "config").c_str(), 1);
    pfs::MakeDirs(tmp / "config");
    kel::HttpTestPeer peer;
    std::string err;
    ASSERT_TRUE(peer.Start(err)) << err;
    std::string index = "<title>Top</title>";
    for (int i = 0; i < 6; ++i) index += "<a href=\"/_slow/p" + std::to_string(i) + ".html?ms=300\">p</a>";
    kel::WriteBytes(peer.Site() + "/index.html", index);
    TFormSite* site = EnsureFormSite();
    site->show();
    site->findChild<QLineEdit*>("EditStartURL")->setText(ToQt(peer.Url("/index.html")));
    site->findChild<QLineEdit*>("EditInterval")->setText("20");
    site->findChild<QLineEdit*>("EditThreadMax")->setText("1");
    site->findChild<QCheckBox*>("CkAutoClose")->setChecked(false);
    auto* stop = site->findChild<QPushButton*>("BtStop");
    // A start empties the engine's response memo and the viewer's log memo.
    auto* response = EnsureFormInHTTP()->findChild<QPlainTextEdit*>("meResponse");
    response->setPlainText("old response");
    EnsureFormArHTTP()->MemoLog()->setPlainText("old log");
    ASSERT_TRUE(site->StartTansaku("x"));
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_TRUE(response->toPlainText().isEmpty());
    EXPECT_TRUE(EnsureFormArHTTP()->MemoLog()->toPlainText().isEmpty());
    // The window keeps answering while pages are fetched.
    ASSERT_TRUE(QTest::qWaitFor([&] { return site->Context().list.CtKanryou >= 2; }, 20000));
    QTest::mouseClick(stop, Qt::LeftButton);
    EXPECT_FALSE(stop->isEnabled());
    THttpEngine& engine = EnsureFormInHTTP()->Engine();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !engine.timerMain.enabled && engine.Workers() == 0; }, 20000));
    EXPECT_EQ(0, site->Crawl().EndCount());
    EXPECT_LT(site->Context().list.CtKanryou, 7);
    QTest::mouseClick(site->findChild<QPushButton*>("BtKeizoku"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return site->Crawl().EndCount() == 1; }, 30000));
    EXPECT_EQ(7, site->Context().list.CtKanryou);
    EXPECT_FALSE(stop->isEnabled());
    delete site;
    delete EnsureFormInHTTP();
}

// The rows keep their identity while pages are on their way: "並べ替え"
// and a heading click are refused then, so every page's title and links end
// on its own row; once the crawl has ended the list sorts.
TEST(SiteCheckWindows, SortingDuringACrawlLeavesEveryRowItsOwnPage) {
    kel::TempDir tmp;
    setenv("KELVODRA_CONFIG_DIR", (tmp / "config").c_str(), 1);
    pfs::MakeDirs(tmp / "config");
    kel::HttpTestPeer peer;
    std::string err;
    ASSERT_TRUE(peer.Start(err)) << err;
    // a is slow, so b's slow link d is listed before a's link c: the rows
    // are out of their parents' order while d is fetched.
    const struct {
        const char* name;
        const char* page;
    } pages[] = {
        {"index.html", "<title>Top</title><a href=\"/_slow/a.html?ms=700\">a</a><a href=\"/_slow/b.html\">b</a>"},
        {"a.html", "<title>A</title><a href=\"c.html\">c</a>"},
        {"b.html", "<title>B</title><a href=\"d.html?ms=1500\">d</a>"},
        {"c.html", "<title>C</title><a href=\"e.html\">e</a>"},
        {"d.html", "<title>D</title><a href=\"f.html\">f</a>"},
        {"e.html", "<title>E</title>"},
        {"f.html", "<title>F</title>"},
    };
    for (const auto& p : pages) kel::WriteBytes(peer.Site() + "/" + p.name, p.page);
    TFormSite* site = EnsureFormSite();
    site->show();
    site->findChild<QLineEdit*>("EditStartURL")->setText(ToQt(peer.Url("/_slow/index.html")));
    site->findChild<QLineEdit*>("EditInterval")->setText("20");
    site->findChild<QLineEdit*>("EditThreadMax")->setText("2");
    site->findChild<QScrollBar*>("ScMaxDepth")->setValue(5);
    site->findChild<QCheckBox*>("CkAutoClose")->setChecked(false);
    ASSERT_TRUE(site->StartTansaku("x"));
    std::vector<TResultRow>& rows = site->Context().list.rows;
    const auto row = [&rows](const std::string& page) -> const TResultRow* {
        for (const TResultRow& r : rows)
            if (r[kColURL].find("/" + page) != std::string::npos) return &r;
        return nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const TResultRow* e = row("e.html");
            return e && (*e)[kColState] == kStDone;
        },
        20000));
    const TResultRow* d = row("d.html");
    ASSERT_TRUE(d);
    ASSERT_NE(kStDone, (*d)[kColState]) << "d.html must still be on its way";
    std::vector<std::string> order;
    for (const TResultRow& r : rows) order.push_back(r[kColURL]);
    QTest::mouseClick(site->findChild<QPushButton*>("ToolButton1"), Qt::LeftButton);
    emit site->findChild<QTreeWidget*>("UView")->header()->sectionClicked(2);
    EXPECT_EQ(TFormSite::kSortRefused, FromQt(site->findChild<QLabel*>("Panel2")->text()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return site->Crawl().EndCount() == 1; }, 30000));
    std::vector<std::string> after;
    for (const TResultRow& r : rows) after.push_back(r[kColURL]);
    EXPECT_EQ(order, std::vector<std::string>(after.begin(), after.begin() + order.size()));

    // Every page's title on its own row, every link under its own page.
    const struct {
        const char* page;
        const char* title;
        const char* parent;
    } expect[] = {{"a.html", "A", "index.html"}, {"b.html", "B", "index.html"}, {"c.html", "C", "a.html"},
                  {"d.html", "D", "b.html"},     {"e.html", "E", "c.html"},     {"f.html", "F", "d.html"}};
    for (const auto& x : expect) {
        const TResultRow* r = row(x.page);
        const TResultRow* p = row(x.parent);
        ASSERT_TRUE(r && p) << x.page;
        EXPECT_EQ(kStDone, (*r)[kColState]) << x.page;
        EXPECT_EQ(x.title, (*r)[kColTitle]) << x.page;
        EXPECT_EQ((*p)[kColNo], (*r)[kColOya]) << x.page;
    }
    // After the crawl the list sorts by the parents' numbers.
    EXPECT_TRUE(site->SortClick());
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_LE(std::stoi(rows[i - 1][kColOya]), std::stoi(rows[i][kColOya]));
    delete site;
    delete EnsureFormInHTTP();
}

// The frame's "探索" on the chosen site reaches the checker registered as the
// program registers it: the exploration dialog opens on the site's URL.
TEST(SiteCheckWindows, TheFramesExplorationOpensTheDialogOnTheChosenSite) {
    kel::TempDir tmp;
    const std::string root = tmp / "Kelvodra";
    PrepareFrameRoot(tmp.path(), root);
    CopyModelTrees(root);
    kel::WriteBytes(root + "/User/UserList.dat", "Guest\ton\r\n");
    kel::WriteBytes(root + "/Setup/SysSite.mst",
                    "見本\tdemo\t公開用\tHTML\t" + tmp.path() + "/site/\thttp://example.test/\r\n");
    RegisterSiteChecker();
    TFormMenu* menu = StartBrannock(root + "/Home", {});
    TScriptedDialogs dialogs;
    menu->findChild<QComboBox*>("ComboSite1")->setEditText(ToQt("見本"));
    menu->SiteCommands()->ComboSiteSelect(0);
    QAction* tansaku = menu->findChild<QAction*>("BtTansaku");
    ASSERT_TRUE(tansaku && tansaku->isEnabled());
    tansaku->trigger();
    TFormTansaku* dialog = EnsureFormTansaku();
    EXPECT_TRUE(dialog->isVisible()) << menu->PanelText(3);
    EXPECT_EQ("demo", dialog->Values().siteId);
    EXPECT_EQ("http://example.test/", FromQt(dialog->findChild<QLineEdit*>("EditURL")->text()));
    dialog->close();
    EndBrannock();
    SetSiteCheckerPort(nullptr);
}

}  // namespace
