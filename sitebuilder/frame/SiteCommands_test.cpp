// The frame's site commands, offscreen: the site choice on both sides and
// from the history, saving the changed trees, "属性変更", the index build
// with a fake indexer (its arguments, a hang stopped at the bound while the
// window keeps running) and the keyword search window.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <sys/stat.h>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/TextUtil.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"
#include "shared/testing/TestEnv.h"
#include "sitebuilder/frame/CheckerPort.h"
#include "sitebuilder/frame/EntryInfoTab.h"
#include "sitebuilder/frame/FeKensaku.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FeProvider.h"
#include "sitebuilder/frame/FeSiteName.h"
#include "sitebuilder/frame/FeSiteCommands.h"
#include "sitebuilder/frame/FeSiteShow.h"
#include "sitebuilder/frame/FrameTestRoot.h"
#include "sitebuilder/frame/SetupModel.h"
#include "sitebuilder/frame/SiteTrees.h"

namespace {

const std::string kShipped = KEL_TESTDATA "/../../data/Setup";

class SiteCommandsTest : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    std::string site = tmp / "site/";
    TScriptedDialogs dialogs;
    TFormMenu* menu = nullptr;

    void SetUp() override {
        PrepareFrameRoot(tmp.path(), root);
        CopyModelTrees(root);
        pfs::CopyFile(kShipped + "/Extent.mst", root + "/Setup/Extent.mst");
        kel::WriteBytes(root + "/User/UserList.dat", "Guest\ton\r\n");
        kel::WriteBytes(root + "/Setup/SysSite.mst", "見本\tdemo\t公開用\tHTML\t" + site +
                                                         "\thttp://example.test/\r\n"
                                                         "手元\tlocal\tワーク用\tﾌｫﾙﾀﾞｰ\t" +
                                                         tmp.path() + "/folder\t\r\n");
        kel::WriteBytes(tmp / "folder/index.htm", "<title>Top</title>");
        kel::WriteBytes(root + "/Setup/Namazu.rc", "Index /none\r\nLang ja\r\n");
        Start();
    }
    void Start() {
        menu = StartBrannock(root + "/Home", {});
        QCoreApplication::processEvents();
    }
    void TearDown() override { EndBrannock(); }
    TSiteCommands& Commands() { return *menu->SiteCommands(); }
    TSiteTrees& Trees() { return *menu->SiteTrees(); }
    template <class T>
    T* W(const char* name) {
        T* w = menu->findChild<T*>(name);
        EXPECT_TRUE(w) << name;
        return w;
    }
    void Choose(int side, const std::string& name) {
        W<QComboBox>(side == 0 ? "ComboSite1" : "ComboSite2")->setEditText(ToQt(name));
        Commands().ComboSiteSelect(side);
    }
    // The explored site saved with a new folder and a page.
    void SaveDemoSite() {
        Choose(0, "見本");
        TSiteModel& m = Trees().model;
        TArCommon page = m.GenerateNewRecord(1, "index.htm");
        page.AcFolder = 0;
        m.AddAt(0, page, kLastChild, 0);
        std::string message;
        ASSERT_TRUE(Commands().SaveAllSiteList(message)) << message;
    }
    // A fake indexer in <tmp>/nmz/bin that records its arguments and LANG,
    // then runs `tail`.
    void FakeIndexer(const std::string& tail) {
        const std::string bin = tmp / "nmz/bin/mknmz";
        kel::WriteBytes(bin, "#!/bin/sh\n{ echo \"LANG=$LANG\"; for a in \"$@\"; do echo \"$a\"; done; } > \"" +
                                 tmp.path() + "/report\"\n" + tail + "\n");
        chmod(bin.c_str(), 0755);
        SetupModel()->EditNamazu = tmp / "nmz";
    }
};

TEST_F(SiteCommandsTest, ChoosingSitesOnBothSidesAndFromTheHistory) {
    const std::string siteDir = root + "/User/Guest/Site/";
    Choose(0, "無い");
    EXPECT_EQ("サイト該当なし 無い", menu->PanelText(3));

    // Listed, never saved: a fresh array of its own with a new folder.
    Choose(0, "見本");
    TSiteModel& m = Trees().model;
    ASSERT_EQ(2, m.Count(0));
    EXPECT_EQ("demo", std::string(m.Rec(0, 0).AcTitle));
    EXPECT_EQ(site, std::string(m.Rec(0, 0).AcName));
    EXPECT_EQ("新規フォルダー", std::string(m.Rec(0, 1).AcName));
    // An explored site shows its link page; its folder page is hidden.
    EXPECT_TRUE(W<QTabWidget>("PageCon")->isTabVisible(0));
    EXPECT_FALSE(W<QTabWidget>("PageCon")->isTabVisible(1));
    std::string message;
    ASSERT_TRUE(Commands().SaveAllSiteList(message)) << message;
    EXPECT_TRUE(pfs::IsFile(siteDir + "demo_0.tre"));
    ASSERT_TRUE(Commands().SaveAllSiteList(message));
    EXPECT_EQ("保存対象ツリー　該当なし", message);

    // A folder site on the second side: "探索実行" scans it onto its folder
    // page and writes it; choosing it reads that file.
    ASSERT_TRUE(Commands().SiteTansakuDisplay(0, 1, false, "手元"));
    Choose(1, "手元");
    EXPECT_EQ(1, W<QTabWidget>("PageCon2")->currentIndex());
    EXPECT_FALSE(W<QTabWidget>("PageCon2")->isTabVisible(0));
    EXPECT_TRUE(W<QTabWidget>("PageCon2")->isTabVisible(1));
    EXPECT_TRUE(W<QTabWidget>("PageCon2")->isTabVisible(2));
    EXPECT_TRUE(Has(TreeTexts(W<QTreeWidget>("TrFolder2")), "Top"));
    TSiteModel back;
    back.sysRoot = m.sysRoot;
    back.pbUserDir = m.pbUserDir;
    std::string base;
    ASSERT_TRUE(back.ReadSiteList(5, "local", false, base, message)) << message;
    ASSERT_EQ(m.Count(5), back.Count(5));
    for (int i = 0; i < m.Count(5); ++i) {
        EXPECT_EQ(std::string(m.Rec(5, i).AcName), back.Rec(5, i).AcName);
        EXPECT_EQ(m.Rec(5, i).AcOyaNo, back.Rec(5, i).AcOyaNo);
    }
    EXPECT_NE(std::string::npos, kel::ReadBytes(siteDir + "local_0.tre").find("index.htm"));

    // The explored site read back onto its link page, put first in the
    // history; the history item chooses it again. "上へ" waits for the next
    // press on a node of it.
    W<QTabWidget>("PageCon")->setCurrentIndex(1);
    QAction* up = menu->ToolAction("上へ");
    up->setVisible(true);  // the mode table keeps it hidden
    up->setEnabled(true);
    Choose(0, "見本");
    EXPECT_FALSE(up->isEnabled());
    EXPECT_EQ(0, W<QTabWidget>("PageCon")->currentIndex());
    EXPECT_TRUE(Has(TreeTexts(W<QTreeWidget>("TrLink1")), "新規フォルダー"));
    EXPECT_EQ("見本", menu->PanelText(1));
    QAction* first = W<QAction>("MenuRirekiSite0");
    ASSERT_EQ("1    見本", FromQt(first->text()));
    W<QComboBox>("ComboSite1")->setEditText(ToQt("手元"));
    W<QTreeWidget>("TrLink1")->clear();
    first->trigger();
    EXPECT_EQ("見本", FromQt(W<QComboBox>("ComboSite1")->currentText()));
    EXPECT_TRUE(Has(TreeTexts(W<QTreeWidget>("TrLink1")), "新規フォルダー"));

    // Two changed arrays are saved in order; the save stops at one that
    // cannot be written.
    m.SetChanged(0, true);
    m.SetChanged(5, true);
    pfs::RemoveFile(siteDir + "local_0.tre");
    pfs::MakeDirs(siteDir + "local_0.tre");
    pfs::RemoveFile(siteDir + "demo_0.tre");
    EXPECT_FALSE(Commands().SaveAllSiteList(message));
    EXPECT_TRUE(pfs::IsFile(siteDir + "demo_0.tre"));
    EXPECT_FALSE(m.Changed(0));
    EXPECT_TRUE(m.Changed(5));

    // A new start shows the stored first site and both model trees, and
    // fills the entry box from the saved list.
    kel::WriteBytes(menu->UserRoot() + "/ComboSave.mst", "Order\r\nList\r\n");
    EndBrannock();
    Start();
    EXPECT_EQ(2, W<QComboBox>("ComboEntry")->count());
    EXPECT_EQ("見本", FromQt(W<QComboBox>("ComboSite1")->currentText()));
    EXPECT_TRUE(Has(TreeTexts(W<QTreeWidget>("TrLink1")), "新規フォルダー"));
    EXPECT_TRUE(Has(TreeTexts(W<QTreeWidget>("TrKinou1")), "Menu"));
    EXPECT_TRUE(Has(TreeTexts(W<QTreeWidget>("TrKinou2")), "Board.dat"));
    QComboBox* second = W<QComboBox>("ComboSite2");
    EXPECT_EQ(2, second->count());
}

// A folder site's tree is what the owner saved: choosing the site again,
// and the next start, read the tree file; only "探索実行" of the site list
// scans the folder again.
TEST_F(SiteCommandsTest, AFolderSiteKeepsItsSavedTreeUntilScannedAgain) {
    const std::string file = root + "/User/Guest/Site/local_0.tre";
    QTimer::singleShot(0, [] {
        TFormSiteName* f = EnsureFormSiteName();
        auto* list = f->findChild<QTreeWidget*>();
        const auto found = list->findItems(ToQt("手元"), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty());
        list->setCurrentItem(found.first());
        QTest::mouseClick(f->findChild<QPushButton*>("BtExec"), Qt::LeftButton);
    });
    QTest::mouseClick(W<QPushButton>("BtSiteName"), Qt::LeftButton);
    ASSERT_TRUE(pfs::IsFile(file));
    Choose(0, "手元");
    TSiteModel& m = Trees().model;
    int page = -1;
    for (int i = 0; i < m.Count(0); ++i)
        if (std::string(m.Rec(0, i).AcName) == "index.htm") page = i;
    ASSERT_GT(page, 0);

    // The owner adds a folder, retitles the page and saves.
    QTreeWidget* folders = W<QTreeWidget>("TrFolder1");
    ASSERT_GT(folders->topLevelItemCount(), 0);
    folders->setCurrentItem(folders->topLevelItem(0));
    ASSERT_GT(Commands().MakeNewFolder(), 0);
    TArCommon rec = m.Rec(0, page);
    StrToFixedBuf("表紙", rec.AcTitle);
    m.SetAttributes(0, page, rec);
    std::string message;
    ASSERT_TRUE(Commands().SaveAllSiteList(message)) << message;
    const std::string saved = kel::ReadBytes(file);
    ASSERT_NE(std::string::npos, saved.find("新規フォルダー"));
    ASSERT_NE(std::string::npos, saved.find("表紙"));
    // A page added to the folder meanwhile shows only after a new scan.
    kel::WriteBytes(tmp / "folder/later.htm", "<title>Later</title>");

    const auto holdsTheSavedTree = [&](const char* when) {
        EXPECT_EQ(saved, kel::ReadBytes(file)) << when;
        const TSiteModel& m = Trees().model;
        std::vector<std::string> names, titles;
        for (int i = 0; i < m.Count(0); ++i) {
            names.push_back(m.Rec(0, i).AcName);
            titles.push_back(m.Rec(0, i).AcTitle);
        }
        EXPECT_TRUE(Has(names, "新規フォルダー")) << when;
        EXPECT_TRUE(Has(titles, "表紙")) << when;
        EXPECT_FALSE(Has(names, "later.htm")) << when;
        EXPECT_TRUE(Has(TreeTexts(W<QTreeWidget>("TrFolder1")), "新規フォルダー")) << when;
    };
    Choose(0, "見本");
    Choose(0, "手元");
    holdsTheSavedTree("chosen again");
    EndBrannock();
    Start();
    ASSERT_EQ(ToQt("手元"), W<QComboBox>("ComboSite1")->currentText());
    holdsTheSavedTree("after a restart");

    ASSERT_TRUE(Commands().SiteTansakuDisplay(0, 0, false, "手元"));
    EXPECT_NE(std::string::npos, kel::ReadBytes(file).find("later.htm"));
}

// The frame's own settings come up in their controls and go back from the
// controls at closing.
TEST_F(SiteCommandsTest, TheFramesSettingsComeBackThroughACloseAndAStart) {
    struct Values {
        int pageConH, lv[5], retsu, size;
        bool stretch;
        std::string user, url;
        bool browser, siteTree;
    };
    const auto shown = [this] {
        Values v{};
        v.pageConH = W<QTabWidget>("PageCon")->height();
        auto* lv = W<QTreeWidget>("LvEntry");
        for (int i = 0; i < 5; ++i) v.lv[i] = lv->columnWidth(i);
        v.retsu = W<QSpinBox>("SpRetsu")->value();
        v.size = W<QSpinBox>("SpSize")->value();
        v.stretch = W<QCheckBox>("CheckStretch")->isChecked();
        v.user = menu->SiteShow()->InfoTab()->User();
        v.url = FromQt(W<QLineEdit>("EditSiteURL")->text());
        v.browser = W<QToolButton>("BtHTMLBrowser")->isChecked();
        EXPECT_NE(v.browser, W<QToolButton>("BtHTMLText")->isChecked());
        v.siteTree = W<QCheckBox>("CkSiteTree")->isChecked();
        return v;
    };
    const auto expectShown = [&](const Values& want, const char* when) {
        const Values v = shown();
        EXPECT_EQ(want.pageConH, v.pageConH) << when;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(want.lv[i], v.lv[i]) << when << " LV" << i;
        EXPECT_EQ(want.retsu, v.retsu) << when;
        EXPECT_EQ(want.size, v.size) << when;
        EXPECT_EQ(want.stretch, v.stretch) << when;
        EXPECT_EQ(want.user, v.user) << when;
        EXPECT_EQ(want.url, v.url) << when;
        EXPECT_EQ(want.browser, v.browser) << when;
        EXPECT_EQ(want.siteTree, v.siteTree) << when;
    };
    // A first start shows the defaults.
    expectShown({140, {120, 80, 60, 120, 200}, 4, 100, false, "", "", true, true},
                "defaults");

    EndBrannock();
    const Values stored{180, {70, 71, 72, 73, 74}, 7, 150, false, "Demo", "http://example.test/", false, false};
    {
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        r.WriteInteger("Setting", "fmEntryKanri.PageConH", stored.pageConH);
        for (int i = 0; i < 5; ++i) r.WriteInteger("Window", "fmEntryKanri.LV" + std::to_string(i), stored.lv[i]);
        r.WriteInteger("Setup", "fmEntryKanri.SpRetsu", stored.retsu);
        r.WriteInteger("Setup", "fmEntryKanri.SpSize", stored.size);
        r.WriteBool("Setup", "fmEntryKanri.CkStretch", stored.stretch);
        r.WriteString("Setup", "fmEntryKanri.EditUser", stored.user);
        r.WriteString("Setup", "fmEntryKanri.EditSiteURL", stored.url);
        r.WriteBool("Setup", "fmEntryKanri.BtHTMLBrowser", stored.browser);
        r.WriteBool("Setup", "fmEntryKanri.CkSiteTree", stored.siteTree);
    }
    Start();
    expectShown(stored, "stored");

    // The owner changes every one; closing stores them and the next start
    // shows them.
    const Values changed{210, {90, 91, 92, 93, 94}, 9, 200, true, "Sys", "http://other.test/", true, true};
    auto* split = W<QSplitter>("SplitTrees");
    const QList<int> sizes = split->sizes();
    split->setSizes({changed.pageConH, sizes.value(0) + sizes.value(1) - changed.pageConH});
    auto* lv = W<QTreeWidget>("LvEntry");
    for (int i = 0; i < 5; ++i) lv->setColumnWidth(i, changed.lv[i]);
    W<QSpinBox>("SpRetsu")->setValue(changed.retsu);
    W<QSpinBox>("SpSize")->setValue(changed.size);
    W<QCheckBox>("CheckStretch")->setChecked(changed.stretch);
    menu->SiteShow()->InfoTab()->SetUser(changed.user);
    W<QLineEdit>("EditSiteURL")->setText(ToQt(changed.url));
    W<QToolButton>("BtHTMLBrowser")->click();
    W<QCheckBox>("CkSiteTree")->click();
    ASSERT_EQ(changed.pageConH, W<QTabWidget>("PageCon")->height());
    EndBrannock();
    {
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        EXPECT_EQ(changed.pageConH, r.ReadInteger("Setting", "fmEntryKanri.PageConH", 0));
        EXPECT_EQ(changed.size, r.ReadInteger("Setup", "fmEntryKanri.SpSize", 0));
        EXPECT_EQ(changed.url, r.ReadString("Setup", "fmEntryKanri.EditSiteURL", ""));
    }
    Start();
    expectShown(changed, "changed");
}

// The provider window's "サイト名": the site list chooses, the first site
// box is refilled with the published sites and keeps its text, and the
// window shows the held site; a cancelled list changes nothing.
// The next start shows the stored sites of both boxes: the upper link tree
// with its first member chosen, the lower one filled behind its model page.
TEST_F(SiteCommandsTest, TheNextStartShowsBothStoredSites) {
    SaveDemoSite();
    EndBrannock();
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    ASSERT_EQ("見本", r.ReadString("Setting", "fmEntryKanri.SaveSite1", ""));
    r.WriteString("Setting", "fmEntryKanri.SaveSite2", "見本");
    Start();
    QTreeWidget* upper = W<QTreeWidget>("TrLink1");
    ASSERT_GT(upper->topLevelItemCount(), 0);
    EXPECT_EQ(upper->topLevelItem(0), upper->currentItem());
    EXPECT_EQ(0, W<QTabWidget>("PageCon")->currentIndex());
    QTreeWidget* lower = W<QTreeWidget>("TrLink2");
    ASSERT_GT(lower->topLevelItemCount(), 0);
    EXPECT_EQ(upper->topLevelItem(0)->text(0), lower->topLevelItem(0)->text(0));
    EXPECT_EQ(3, W<QTabWidget>("PageCon2")->currentIndex());
}

TEST_F(SiteCommandsTest, ProviderSiteNameShowsTheChosenSiteAndListsThePublishedOnes) {
    QComboBox* box = W<QComboBox>("ComboSite1");
    box->setEditText(ToQt("手元"));
    menu->SetSiteMode(true);
    menu->ToolAction("ｱｯﾌﾟﾛｰﾄﾞ")->trigger();
    TFormProvider* provider = EnsureFormProvider();
    QPushButton* button = provider->findChild<QPushButton*>("Button1");
    QLabel* label = provider->findChild<QLabel*>("LabelSiteName");
    ASSERT_TRUE(button && label);
    ASSERT_TRUE(button->isEnabled());
    EXPECT_EQ(ToQt("手元"), label->text());
    const auto answer = [](const char* site, int result) {
        QTimer::singleShot(0, [site, result] {
            TFormSiteName* f = EnsureFormSiteName();
            auto* list = f->findChild<QTreeWidget*>();
            const auto found = list->findItems(ToQt(site), Qt::MatchExactly);
            EXPECT_FALSE(found.isEmpty()) << site;
            if (!found.isEmpty()) list->setCurrentItem(found.first());
            f->done(result);
        });
    };
    answer("見本", 6);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(ToQt("見本"), label->text());
    EXPECT_EQ(ToQt("手元"), box->currentText());
    ASSERT_EQ(1, box->count());
    EXPECT_EQ(ToQt("見本"), box->itemText(0));

    answer("手元", 2);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(ToQt("見本"), label->text());
    provider->close();

    // The lower side's "サイト名" puts the chosen site into the lower box and
    // shows it there.
    answer("手元", 6);
    QTest::mouseClick(W<QToolButton>("BtSiteName2"), Qt::LeftButton);
    EXPECT_EQ(ToQt("手元"), W<QComboBox>("ComboSite2")->currentText());
    EXPECT_EQ(ToQt("手元"), box->currentText());
    EXPECT_GT(W<QTreeWidget>("TrFolder2")->topLevelItemCount(), 0);
}

// A checker that records the explorations it is asked for.
struct TansakuChecker : TNoSiteChecker {
    std::vector<TTansakuRequest> asked;
    bool ShowTansaku(const TTansakuRequest& r, std::string& message) override {
        asked.push_back(r);
        message.clear();
        return true;
    }
};

TEST_F(SiteCommandsTest, ExplorationGoesToTheCheckerAndAFolderSiteIsScannedAgain) {
    Choose(0, "見本");
    QAction* tansaku = W<QAction>("BtTansaku");
    ASSERT_TRUE(tansaku->isEnabled());
    tansaku->trigger();
    EXPECT_EQ("サイト探索はまだ使えません", menu->PanelText(3));
    TansakuChecker checker;
    SetSiteCheckerPort(&checker);
    tansaku->trigger();
    SetSiteCheckerPort(nullptr);
    ASSERT_EQ(1u, checker.asked.size());
    const TTansakuRequest& r = checker.asked[0];
    EXPECT_EQ(1, r.type);
    EXPECT_EQ("見本", r.site);
    EXPECT_EQ("demo", r.id);
    EXPECT_EQ(site, r.base);
    EXPECT_EQ("http://example.test/", r.start);
    EXPECT_FALSE(r.index);

    kel::WriteBytes(tmp / "folder/new.htm", "<title>New</title>");
    ASSERT_TRUE(Commands().SiteTansakuDisplay(0, 1, false, "手元"));
    EXPECT_EQ(1, W<QTabWidget>("PageCon2")->currentIndex());
    EXPECT_TRUE(Has(TreeTexts(W<QTreeWidget>("TrFolder2")), "New"));
    EXPECT_FALSE(Commands().SiteTansakuDisplay(0, 1, false, "無い"));
    EXPECT_EQ("サイト該当なし 無い", menu->PanelText(3));
}

TEST_F(SiteCommandsTest, AttributeChangeRenamesTheNodeByTheTitleRule) {
    Choose(0, "見本");
    QTreeWidget* t = W<QTreeWidget>("TrLink1");
    QTreeWidgetItem* folder = nullptr;
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        if (FromQt((*it)->text(0)) == "新規フォルダー") folder = *it;
    ASSERT_TRUE(folder);
    t->setCurrentItem(folder);
    Trees().curTG = 0;
    const int record = TSiteTrees::NodeRecord(folder);
    Trees().model.SetChanged(0, false);
    struct Case {
        bool ok;
        int type;
        std::string title, text;
    } cases[] = {
        {false, 7, "題", "新規フォルダー"},  // cancelled: nothing changes
        {true, 8, "題", "新規フォルダー"},   // an AP folder shows its name
        {true, 7, "管理", "管理"},          // others their title
    };
    for (const Case& c : cases) {
        QTimer::singleShot(0, [c] {
            QWidget* f = QApplication::activeModalWidget();
            ASSERT_TRUE(f);
            auto* type = f->findChild<QComboBox*>("ComboType");
            type->setCurrentIndex(c.type);
            emit type->activated(c.type);
            f->findChild<QLineEdit*>("EditTitle")->setText(ToQt(c.title));
            f->findChild<QPushButton*>(c.ok ? "Button1" : "Button2")->click();
        });
        EXPECT_EQ(c.ok, Commands().ChangeAttributes());
        EXPECT_EQ(c.text, FromQt(folder->text(0)));
        EXPECT_EQ(c.ok, Trees().model.Changed(0));
        if (c.ok) {
            EXPECT_EQ(c.type, Trees().model.Rec(0, record).AcType);
        }
    }

    // The folder kinds change the record's type as a change to be saved.
    for (const char* item : {"MenuAP", "MenuKanri"}) {
        Trees().model.SetChanged(0, false);
        W<QAction>(item)->trigger();
        EXPECT_EQ(std::string(item) == "MenuAP" ? 8 : 7, Trees().model.Rec(0, record).AcType);
        EXPECT_TRUE(Trees().model.Changed(0));
    }
    EXPECT_FALSE(W<QAction>("MenuAP")->isChecked());
}

// In a model tree the folder kinds change the node the menu reads; an AP
// folder's menu makes it the wizard's model.
TEST_F(SiteCommandsTest, ModelTreeFolderKindsReachTheMenuAndTheWizard) {
    QTreeWidget* t = W<QTreeWidget>("TrKinou2");
    QTreeWidgetItem* ap = nullptr;
    for (QTreeWidgetItemIterator it(t); *it && !ap; ++it)
        if ((*it)->data(0, Qt::UserRole + 2).toInt() == 4) ap = *it;
    ASSERT_TRUE(ap);
    t->setCurrentItem(ap);
    const auto popUp = [&] {
        emit t->customContextMenuRequested(QPoint(1, 1));
        if (QWidget* pop = QApplication::activePopupWidget()) pop->close();
    };
    menu->SiteShow()->SetCurSX(-1);
    menu->SiteShow()->SetCurWizard(-1);
    popUp();
    EXPECT_TRUE(W<QAction>("MenuAP")->isChecked());
    EXPECT_TRUE(W<QAction>("MenuWizard")->isVisible());
    EXPECT_EQ(8, menu->SiteShow()->CurSX());
    EXPECT_EQ(TSiteTrees::NodeRecord(ap), menu->SiteShow()->CurWizard());

    W<QAction>("MenuKanri")->trigger();
    EXPECT_EQ(0, ap->data(0, Qt::UserRole + 2).toInt());
    popUp();
    EXPECT_TRUE(W<QAction>("MenuKanri")->isChecked());
    EXPECT_FALSE(W<QAction>("MenuAP")->isChecked());
    EXPECT_FALSE(W<QAction>("MenuWizard")->isVisible());
    W<QAction>("MenuAP")->trigger();
    EXPECT_EQ(4, ap->data(0, Qt::UserRole + 2).toInt());
    EXPECT_EQ(5, ap->data(0, Qt::UserRole + 1).toInt());
}

TEST_F(SiteCommandsTest, IndexBuildRunsTheIndexerAndIsBoundedWhileTheWindowRuns) {
    SaveDemoSite();
    FakeIndexer("exit 0");
    W<QPushButton>("BtDBSaisakusei")->click();
    EXPECT_EQ("OK 検索ＤＢ作成", menu->PanelText(3));
    EXPECT_EQ("LANG=ja_JP.eucJP\n-F\n" + site + "HTML.LST\n-O\n" + site + "_NZ\n", kel::ReadBytes(tmp / "report"));
    EXPECT_EQ(site + "index.htm\n", kel::ReadBytes(site + "HTML.LST"));
    const std::string rc = root + "/User/Guest/Site/demo.rc";
    EXPECT_EQ("Index   " + site + "_NZ\r\nLang ja\r\n", kel::ReadBytes(rc));

    // The debug page's steps one at a time: the list, the indexer on it and
    // the configuration copy.
    pfs::RemoveFile(site + "HTML.LST");
    pfs::RemoveFile(tmp / "report");
    pfs::RemoveFile(rc);
    W<QPushButton>("BtHtmlLst")->click();
    EXPECT_EQ("保存完了 " + site + "HTML.LST", menu->PanelText(3));
    W<QPushButton>("BtNamazuDB")->click();
    EXPECT_EQ("OK 検索ＤＢ作成", menu->PanelText(3));
    EXPECT_NE(std::string::npos, kel::ReadBytes(tmp / "report").find("-F\n" + site + "HTML.LST\n"));
    pfs::RemoveFile(rc);
    W<QPushButton>("BtNamazuRC")->click();
    EXPECT_EQ("保存完了 " + rc, menu->PanelText(3));
    EXPECT_EQ("Index   " + site + "_NZ\r\nLang ja\r\n", kel::ReadBytes(rc));
    W<QComboBox>("ComboSite1")->setEditText(ToQt("無い"));
    W<QPushButton>("BtNamazuRC")->click();
    EXPECT_EQ("False(GetSiteName)", menu->PanelText(3));
    Choose(0, "見本");

    // A hanging indexer is stopped at the bound; a timer of the frame keeps
    // firing meanwhile.
    FakeIndexer("exec sleep 60");
    Commands().indexLimitMs = 600;
    int ticks = 0;
    QTimer timer(menu);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    std::string message;
    EXPECT_FALSE(Commands().MakeNamazu(0, message));
    EXPECT_GT(ticks, 3);
    EXPECT_NE(std::string::npos, message.find("Cannot Execute :" + tmp.path() + "/nmz/bin/mknmz -F ")) << message;
    EXPECT_NE(std::string::npos, message.find("(stopped after 1 s)")) << message;
    EXPECT_EQ(message, menu->PanelText(3));
}

TEST_F(SiteCommandsTest, KeywordWindowKeepsItsValuesAndHandsTheSearchToTheFrame) {
    Choose(0, "見本");
    W<QPushButton>("BtSiteKensaku")->click();
    TFormKensaku* f = EnsureFormKensaku();
    ASSERT_TRUE(f->isVisible());
    auto* combo = f->findChild<QComboBox*>("ComboSite");
    EXPECT_EQ("見本", FromQt(combo->currentText()));
    EXPECT_TRUE(combo->isVisible());
    f->findChild<QRadioButton*>("RadioSite0")->click();
    EXPECT_FALSE(combo->isVisible());
    EXPECT_EQ("見本", FromQt(combo->currentText()));
    f->findChild<QRadioButton*>("RadioSite4")->click();
    EXPECT_TRUE(combo->isVisible());

    // With the checker's search not there, its answer reaches panel 3.
    f->findChild<QLineEdit*>("EditSiteKeyword")->setText(ToQt("カタログ 案内"));
    f->findChild<QPushButton*>("BtKensaku")->click();
    EXPECT_EQ("サイト検索はまだ使えません", menu->PanelText(3));

    struct Call {
        int kind, form;
        std::string keyword, site;
    } call{};
    f->search = [&](int kind, int form, const std::string& keyword, const std::string& s, std::string& message) {
        call = {kind, form, keyword, s};
        message = "2 件";
        return true;
    };
    f->findChild<QPushButton*>("BtKensaku")->click();
    EXPECT_EQ(1, call.kind);
    EXPECT_EQ(0, call.form);
    EXPECT_EQ("カタログ 案内", call.keyword);
    EXPECT_EQ("見本", call.site);
    EXPECT_EQ("2 件", f->StatusText());

    // Closed and made again: the values are back.
    f->findChild<QRadioButton*>("RadioSite2")->click();
    f->close();
    delete f;
    f = EnsureFormKensaku();
    EXPECT_EQ("カタログ 案内", FromQt(f->findChild<QLineEdit*>("EditSiteKeyword")->text()));
    EXPECT_TRUE(f->findChild<QRadioButton*>("RadioSite2")->isChecked());
    EXPECT_FALSE(f->findChild<QComboBox*>("ComboSite")->isVisibleTo(f));
}

TEST_F(SiteCommandsTest, PanelsNotesAndDebugItemsOfTheSitePart) {
    // Each panel shows and hides by its view-menu item; its "×" hides it
    // and unchecks the item.
    struct Panel {
        const char *item, *close, *panel;
    } panels[] = {{"MenuTree2", "BtCloseTree2", "PanelTree2"}, {"MenuGuide", "BtCloseGuide", "PanelGuide"}};
    for (const Panel& p : panels) {
        QAction* item = W<QAction>(p.item);
        QWidget* panel = W<QWidget>(p.panel);
        ASSERT_TRUE(item->isChecked()) << p.item;
        item->trigger();
        EXPECT_TRUE(panel->isHidden()) << p.panel;
        item->trigger();
        EXPECT_FALSE(panel->isHidden()) << p.panel;
        W<QToolButton>(p.close)->click();
        EXPECT_TRUE(panel->isHidden()) << p.panel;
        EXPECT_FALSE(item->isChecked()) << p.item;
        item->trigger();
    }

    // A header page shows its note in the guide panel.
    auto* head = W<QTabWidget>("PageHead");
    QLabel* note = W<QLabel>("LabelGuide");
    const struct {
        int page;
        const char* note;
    } notes[] = {
        {1, "指定されたＨＴＭＬ文書を編集、あるいは、ブラウザに表示します"},
        {2, "作成済のエントリの一覧の表示と、個々のエントリに関する情報を表示します"},
        {0, "サイト名称を指定、もしくは新しいサイトを作成します"},
    };
    for (const auto& n : notes) {
        head->setCurrentIndex(n.page);
        EXPECT_EQ(n.note, FromQt(note->text())) << n.page;
    }

    // F6 in the user box shows the debug menu and page, a second F6 hides them.
    QAction* debug = W<QMenu>("MenuDebug")->menuAction();
    const int debugPage = head->indexOf(W<QWidget>("TabDebug"));
    ASSERT_FALSE(debug->isVisible());
    QTest::keyClick(W<QLineEdit>("EditUser"), Qt::Key_F6);
    EXPECT_TRUE(debug->isVisible());
    EXPECT_TRUE(head->isTabVisible(debugPage));
    head->setCurrentIndex(debugPage);
    EXPECT_EQ("", FromQt(note->text()));
    head->setCurrentIndex(0);
    QTest::keyClick(W<QLineEdit>("EditUser"), Qt::Key_F6);
    EXPECT_FALSE(debug->isVisible());

    // F6 in the first site box shows the log window and chooses the site
    // (scanned before by "探索実行").
    ASSERT_TRUE(Commands().SiteTansakuDisplay(0, 0, false, "手元"));
    auto* box = W<QComboBox>("ComboSite1");
    box->setEditText(ToQt("手元"));
    QTest::keyClick(box->lineEdit(), Qt::Key_F6);
    EXPECT_TRUE(EnsureFormMemo()->isVisible());
    EXPECT_EQ("手元", menu->PanelText(1));
    EXPECT_TRUE(Has(TreeTexts(W<QTreeWidget>("TrFolder1")), "Top"));

    // "Tree1 セーブ": the folder dump of the site in the first box.
    W<QAction>("MenuTree1Save")->trigger();
    const std::string dump = root + "/User/Guest/手元.tra";
    EXPECT_EQ("保存完了 " + dump, menu->PanelText(3));
    std::string text;
    ASSERT_TRUE(pfs::ReadFile(dump, text));
    EXPECT_EQ(0u, text.find("local\t" + std::to_string(Trees().model.Count(0)) + "\t" + tmp.path() + "/folder\t\r\n"))
        << text;
    EXPECT_NE(std::string::npos, text.find("\tindex.htm\tTop\r\n")) << text;

    // "arList(&L)": the scanned files in the log.
    TLogModel& log = EnsureFormMemo()->Model();
    log.SetStopped(false);
    log.Clear();
    W<QAction>("MenuArList")->trigger();
    const std::vector<std::string>& lines = log.Lines();
    const auto logged = [&lines](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&text](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(logged(" 0 :" + tmp.path() + "/folder")) << lines.size();
    EXPECT_TRUE(logged("/folder/index.htm")) << lines.size();

    // "表示対象": the material kinds dialog, modal.
    std::string shown;
    QTimer::singleShot(0, [&shown] {
        QWidget* f = QApplication::activeModalWidget();
        ASSERT_TRUE(f);
        shown = f->metaObject()->className();
        f->close();
    });
    W<QPushButton>("BtHyoujiTaishou")->click();
    EXPECT_EQ("TFormExtent", shown);
}

}  // namespace
