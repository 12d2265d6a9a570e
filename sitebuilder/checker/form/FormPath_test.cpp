// The path window over the program's path table, and the frame's first show
// reading the table through the registered checker.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <string>

#include "platform/fs/Fs.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/checker/form/FormPath.h"
#include "sitebuilder/checker/form/SiteChecker.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FrameTestRoot.h"

namespace {

// Table and environment are set before the window is built, because its constructor reads the
// stored geometry and the rows. The table is shared by the whole program, so TearDown puts back a
// newly built one for the next test.
struct PathWindow : ::testing::Test {
    kel::TempDir tmp;
    TFormPath* w = nullptr;
    void SetUp() override {
        setenv("KELVODRA_CONFIG_DIR", (tmp / "config").c_str(), 1);
        pfs::MakeDirs(tmp / "config");
        // The file name is joined to this path without a separator, so saving writes
        // GuestSavePath.mst beside Guest, not inside it.
        PathTable().userDir = tmp / "Guest";
        PathTable().Rows = {{"/", "/srv/www"}};
        // Made directly rather than by EnsureFormPath, so the fixture owns it and each test starts
        // with nothing selected.
        w = new TFormPath(nullptr);
    }
    void TearDown() override {
        delete w;
        PathTable() = TPathTable();
    }
    // Widgets are looked up by object name, so renaming one in the window gives a null pointer
    // here.
    QTreeWidget* List() { return w->findChild<QTreeWidget*>("LvPath"); }
    void Type(const char* url, const char* local) {
        w->findChild<QLineEdit*>("EditURL")->setText(ToQt(url));
        w->findChild<QLineEdit*>("EditLocalPath")->setText(ToQt(local));
    }
    void Click(const char* name) { QTest::mouseClick(w->findChild<QPushButton*>(name), Qt::LeftButton); }
    void Menu(const char* name) { w->findChild<QAction*>(name)->trigger(); }
};

TEST_F(PathWindow, AddsEditsAndDeletesRowsAndSavesOnClose) {
    w->show();
    ASSERT_EQ(1, List()->topLevelItemCount());
    // One row is listed but none is selected, so the boxes are still blank.
    EXPECT_EQ("", FromQt(w->findChild<QLineEdit*>("EditURL")->text()));
    Type("/cgi-bin", "/srv/cgi");
    Click("BtAdd");
    Type("/img", "/srv/画像");
    Click("BtAdd");
    ASSERT_EQ(3, List()->topLevelItemCount());
    EXPECT_EQ("/srv/画像", FromQt(List()->topLevelItem(2)->text(1)));

    // Selecting a row fills the boxes; "編集" replaces that row.
    List()->setCurrentItem(List()->topLevelItem(1));
    // setCurrentItem emits currentItemChanged directly, so RowClick has already run at this point.
    EXPECT_EQ("/cgi-bin", FromQt(w->findChild<QLineEdit*>("EditURL")->text()));
    Type("/cgi", "/srv/cgi2");
    Click("BtEdit");
    EXPECT_EQ("/cgi", FromQt(List()->topLevelItem(1)->text(0)));
    // "削除" deletes the selected row.
    List()->setCurrentItem(List()->topLevelItem(0));
    Click("BtDelete");
    ASSERT_EQ(2, List()->topLevelItemCount());
    // Rows 1 and 2 moved up to 0 and 1 when row 0 went, in the table as in the list.
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"/cgi", "/srv/cgi2"}, {"/img", "/srv/画像"}}),
              PathTable().Rows);
    // Nothing is selected now: "編集" and "削除" change nothing.
    Click("BtDelete");
    Click("BtEdit");
    EXPECT_EQ(2u, PathTable().Rows.size());

    Menu("Close1");
    EXPECT_EQ(QDialog::Accepted, w->result());
    EXPECT_FALSE(w->isVisible());
    std::string file;
    ASSERT_TRUE(pfs::ReadFile(tmp / "GuestSavePath.mst", file));
    // A tab parts the two paths and CRLF ends each row, the last one included.
    EXPECT_EQ("/cgi\t/srv/cgi2\r\n/img\t/srv/画像\r\n", file);
}

TEST_F(PathWindow, CancelKeepsTheEditsInTheListOnly) {
    w->show();
    Type("/docs", "/srv/docs");
    Click("BtAdd");
    Menu("Cancel1");
    EXPECT_EQ(QDialog::Rejected, w->result());
    EXPECT_FALSE(pfs::Exists(tmp / "GuestSavePath.mst"));
    // The edit still serves the next conversion.
    std::string local;
    EXPECT_TRUE(PathTable().GetSavePath("/docs", local));
    std::string path = "docs/a.htm";
    PathTable().ConvVirtualPath(path);
    EXPECT_EQ("/srv/docs/a.htm", path);
}

bool Logged(const std::string& text) {
    // The text may stand anywhere in a line, so whatever is logged ahead of it does not matter.
    for (const std::string& line : EnsureFormMemo()->Model().Lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

TEST(SiteChecker, TheFramesFirstShowLoadsThePathTable) {
    kel::TempDir tmp;
    const std::string root = tmp / "Kelvodra";
    PrepareFrameRoot(tmp.path(), root);
    pfs::MakeDirs(root + "/User/Guest");
    RegisterSiteChecker();
    TFormMenu* menu = StartBrannock(root + "/Home", {});
    EnsureFormMemo()->Model().SetStopped(false);  // the log window records from here
    menu->ShowInitSite();
    // No path file has been written under User yet, so this load fails; the show after the write
    // succeeds.
    EXPECT_TRUE(Logged(" LoadPath NG(FormPath)"));
    kel::WriteBytes(root + "/User/GuestSavePath.mst", "/\t/srv/www\r\n");
    menu->ShowInitSite();
    EXPECT_TRUE(Logged(" LoadPath OK(FormPath)"));
    std::string local;
    EXPECT_TRUE(SiteCheckerPort().GetSavePath("/", local));
    EXPECT_EQ("/srv/www", local);
    EXPECT_TRUE(SiteCheckerPort().ShowFormPath());
    EXPECT_TRUE(EnsureFormPath()->isVisible());
    EnsureFormPath()->CancelClick();
    EndBrannock();
    // The port and the table outlive this test, so both are reset for those that follow.
    SetSiteCheckerPort(nullptr);
    PathTable() = TPathTable();
}

}  // namespace
