// The site map window: drawing, saving, "前回" and its stored settings, and
// the frame's way to it.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <string>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/checker/Kensaku.h"
#include "sitebuilder/checker/SiteMapTree.h"
#include "sitebuilder/checker/form/FormTree.h"
#include "sitebuilder/checker/form/SiteChecker.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FrameTestRoot.h"

namespace {

// Gives each test a window of its own and a small map file in a temporary folder.
struct TreeWindow : ::testing::Test {
    kel::TempDir tmp;
    TFormTree* w = nullptr;
    std::string userDir, mapFile;
    void SetUp() override {
        // Set before the window is made, because its constructor already reads stored settings.
        setenv("KELVODRA_CONFIG_DIR", (tmp / "config").c_str(), 1);
        pfs::MakeDirs(tmp / "config");
        userDir = tmp / "User/Guest";
        // Holds the map and the saved page. It must exist beforehand, since a save into a missing
        // folder fails.
        pfs::MakeDirs(userDir + "/Site");
        mapFile = userDir + "/Site/site1.map";
        // The first line holds the base address and the local folder. The next ones hold level,
        // title, file and folder, divided by tabs: "index.htm" in "/" becomes "/index.htm" and
        // "b.htm" in "/sub" becomes "/sub/b.htm". The closing "0" adds no line to the page.
        kel::WriteBytes(mapFile, "#http://example.test/\t/srv/site\r\n1\tトップ\tindex.htm\t/\r\n"
                                 "2\t下 & 上\tb.htm\t/sub\r\n0\r\n");
        w = new TFormTree(nullptr);
    }
    void TearDown() override {
        delete w;
        // The map object outlives the window, so its path and mode must not reach the next test.
        SiteMap() = TSiteMap();
    }
    template <class T>
    T* Get(const char* name) {
        // Finds a control by its object name; a renamed control gives null here and breaks the
        // tests that use it.
        return w->findChild<T*>(name);
    }
    void Menu(const char* name) { Get<QAction>(name)->trigger(); }
    std::string Memo() { return FromQt(Get<QPlainTextEdit>("MemoHTML")->toPlainText()); }
};

TEST_F(TreeWindow, DrawsAndSavesTheMapOfShowInit) {
    w->ShowInit(userDir, "site1", mapFile);
    EXPECT_TRUE(w->isVisible());
    const std::string out = userDir + "/Site/site1.htm";
    EXPECT_EQ(out, FromQt(Get<QLineEdit>("EditHTML")->text()));
    // Leaves page 0 first, so that the later check proves the drawing switched back to it.
    Get<QTabWidget>("PageControl1")->setCurrentIndex(1);

    Menu("MenuGenSave");
    EXPECT_EQ("サイトマップ保存完了 :" + out, w->StatusText());
    EXPECT_EQ(0, Get<QTabWidget>("PageControl1")->currentIndex());
    const std::string page = kel::ReadBytes(out);
    // "White" is the default of EditBGColor, as nothing has been stored yet.
    EXPECT_NE(std::string::npos, page.find("<BASE href=\"http://example.test/\">\r\n<BODY bgColor=\"White\">\r\n"));
    // Level 1 is drawn with a leading space and level 2 with a branch. The "&" of the title must
    // come out escaped.
    EXPECT_NE(std::string::npos, page.find("\r\n <a href=\"/index.htm\">トップ</a>\r\n"
                                           "└ <a href=\"/sub/b.htm\">下 &amp; 上</a>\r\n</PRE>\r\n"));

    // Without "リンクを表示": the tree lines alone.
    Get<QCheckBox>("CheckLink")->setChecked(false);
    Menu("MenuGen");
    EXPECT_EQ("サイトマップ作成完了 ", w->StatusText());
    // The same map without links: the option is read anew at each drawing, and the page's head and
    // end are gone too.
    EXPECT_EQ(" トップ\n└ 下 &amp; 上\n", Memo());
    Menu("MenuSave");
    // The shorter text replaces the whole earlier page, and each "\n" of the box is written as
    // "\r\n".
    EXPECT_EQ(" トップ\r\n└ 下 &amp; 上\r\n", kel::ReadBytes(out));

    // A file that cannot be written, a map that cannot be read: the text stays.
    Get<QLineEdit>("EditHTML")->setText(ToQt(tmp / "no/such/dir/x.htm"));
    Menu("MenuSave");
    EXPECT_EQ("失敗 :" + tmp / "no/such/dir/x.htm", w->StatusText());
    // EditHTML still names the path that cannot be written. Seeing the read error and not "失敗"
    // shows that a failed drawing skips the save.
    SiteMap().mapFile = tmp / "gone.map";
    Menu("MenuGenSave");
    EXPECT_EQ("ERR_READ :" + tmp / "gone.map", w->StatusText());
    EXPECT_EQ(" トップ\n└ 下 &amp; 上\n", Memo());

    // Enter in the output name box loads that file into the page text.
    kel::WriteBytes(tmp / "old.htm", "<p>前の</p>\r\n");
    Get<QLineEdit>("EditHTML")->setText(ToQt(tmp / "old.htm"));
    // Goes through the event filter, which loads the file and turns its "\r\n" into "\n".
    QTest::keyClick(Get<QLineEdit>("EditHTML"), Qt::Key_Return);
    EXPECT_EQ("<p>前の</p>\n", Memo());
}

TEST_F(TreeWindow, SettingsAreKeptAtCloseAndZenkaiReadsTheLastName) {
    EXPECT_TRUE(Get<QCheckBox>("CheckLink")->isChecked());
    EXPECT_EQ("White", FromQt(Get<QLineEdit>("EditBGColor")->text()));
    Get<QCheckBox>("CheckLink")->setChecked(false);
    Get<QCheckBox>("CheckGazou")->setChecked(true);
    Get<QComboBox>("ComboTarget")->setCurrentIndex(2);
    Get<QLineEdit>("EditBGColor")->setText("Lavender");
    Get<QLineEdit>("EditHTML")->setText(ToQt(tmp / "前回.htm"));
    w->show();
    // The close is what stores the settings; deleting the window alone would lose them.
    w->close();
    delete w;
    // Assigned to w again, so TearDown deletes this second window.
    w = new TFormTree(nullptr);
    EXPECT_FALSE(Get<QCheckBox>("CheckLink")->isChecked());
    EXPECT_TRUE(w->Gazou());
    // Index 2 lies within the five targets, so the constructor takes it over unchanged.
    EXPECT_EQ(2, Get<QComboBox>("ComboTarget")->currentIndex());
    EXPECT_EQ("Lavender", FromQt(Get<QLineEdit>("EditBGColor")->text()));
    // The output name is not restored at creation, only by "前回".
    EXPECT_EQ("", FromQt(Get<QLineEdit>("EditHTML")->text()));
    QTest::mouseClick(Get<QPushButton>("BtZenkai"), Qt::LeftButton);
    EXPECT_EQ(tmp / "前回.htm", FromQt(Get<QLineEdit>("EditHTML")->text()));
}

// Works on the one window of EnsureFormTree, not on a window of its own as the fixture does.
TEST(SiteChecker, TheFramesMenuAndSiteMapButtonShowTheTreeWindow) {
    kel::TempDir tmp;
    const std::string root = tmp / "Kelvodra";
    PrepareFrameRoot(tmp.path(), root);
    pfs::MakeDirs(root + "/User/Guest/Site");
    // The port is in place before the frame starts; the menu item is then expected to be enabled.
    RegisterSiteChecker();
    TFormMenu* menu = StartBrannock(root + "/Home", {});
    QAction* item = menu->findChild<QAction*>("MenuSiteMap");
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_TRUE(EnsureFormTree()->isVisible());
    // Hidden again, so that the next visibility check proves ShowSiteMap shows the window.
    EnsureFormTree()->hide();
    std::string message;
    // The test writes no s1.map: the call succeeds because it only stores the path and draws
    // nothing.
    EXPECT_TRUE(SiteCheckerPort().ShowSiteMap(root + "/User/Guest", "s1", root + "/User/Guest/Site/s1.map", message));
    EXPECT_TRUE(EnsureFormTree()->isVisible());
    EXPECT_EQ(root + "/User/Guest/Site/s1.map", SiteMap().mapFile);
    EXPECT_EQ(root + "/User/Guest/Site/s1.htm", FromQt(EnsureFormTree()->findChild<QLineEdit*>("EditHTML")->text()));
    EXPECT_FALSE(SiteCheckerPort().SiteMapImages());
    // A search's result lines land on the page "検索結果".
    Kensaku().showLines({"No 種類", "01 1 <a>"});
    EXPECT_EQ("No 種類\n01 1 <a>\n",
              FromQt(EnsureFormTree()->findChild<QPlainTextEdit*>("MemoKekka")->toPlainText()));
    EndBrannock();
    // The port and the map object are global and would otherwise carry over into later tests.
    SetSiteCheckerPort(nullptr);
    SiteMap() = TSiteMap();
}

}  // namespace
