// The frame's site trees, offscreen: the model trees at start, a folder site,
// deleted members after page changes, the save that asks before it
// overwrites, the three site windows, the file-kind check boxes, the scan
// under the wait message, the result tree and the model list's "説明表示".
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/fs/Fs.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SmallForms.h"
#include "platform/registry/Registry.h"
#include "sitebuilder/frame/CheckerPort.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FrameTestRoot.h"
#include "sitebuilder/frame/FeImages.h"
#include "sitebuilder/frame/FeSiteKinds.h"
#include "sitebuilder/frame/FeSiteShow.h"
#include "sitebuilder/frame/SetupModel.h"
#include "sitebuilder/frame/SiteTrees.h"

namespace {

// Source of the sample files; tests copy them under the temporary root and change the copies.
const std::string kShipped = KEL_TESTDATA "/../../data/Setup";

// Runs the whole frame on a temporary root. Member order matters: root's initializer reads tmp,
// and both outlive TearDown, so the frame shuts down while its folder still exists.
class SiteTreesTest : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    TScriptedDialogs dialogs;
    TFormMenu* menu = nullptr;

    // The files are laid down before the frame starts, because the tests expect their content to
    // be loaded at start. In UserList.dat the first user carries a second field "on", which the
    // start test reads back as the item's on flag; the second user has none.
    void SetUp() override {
        PrepareFrameRoot(tmp.path(), root);
        CopyModelTrees(root);
        pfs::CopyFile(kShipped + "/Extent.mst", root + "/Setup/Extent.mst");
        pfs::MakeDirs(root + "/User/data");
        kel::WriteBytes(root + "/User/UserList.dat", "Guest\ton\r\nOwner\r\n");
        menu = StartBrannock(root + "/Home", {});
        QCoreApplication::processEvents();
        menu->ShowInitSite();
    }
    void TearDown() override { EndBrannock(); }
    TSiteTrees& Trees() { return *menu->SiteTrees(); }
};

// Checks what is there before any site is opened: both model trees, the file kinds, the user list
// behind its menu entry, and one model row, which comes from array 8.
TEST_F(SiteTreesTest, StartShowsTheModelTreesKindsAndUsers) {
    EXPECT_TRUE(Has(TreeTexts(menu->findChild<QTreeWidget*>("TrKinou1")), "Menu"));
    EXPECT_TRUE(Has(TreeTexts(menu->findChild<QTreeWidget*>("TrKinou2")), "Board.dat"));
    EXPECT_EQ(1, SozaiKinds().GetICNType(".html"));
    EXPECT_EQ(5, EnsureFormExtent()->List().rows.size());
    ASSERT_EQ(2u, EnsureFormUserList()->List().items.size());
    EXPECT_TRUE(EnsureFormUserList()->List().items[0].on);
    QAction* users = menu->findChild<QAction*>("MenuUserList");
    ASSERT_TRUE(users && users->isEnabled());
    users->trigger();
    EXPECT_TRUE(EnsureFormUserList()->isVisible());
    TFormModel* models = EnsureFormModel();
    models->ListModels(Trees().model);
    ASSERT_EQ(1u, models->Rows().size());
    EXPECT_EQ(8, models->Rows()[0].array);
}

// Covers the life of a folder scan: pages appear under their titles, a file of unlisted kind is
// left out, and a deleted folder takes its members with it in the views and in the saved file.
TEST_F(SiteTreesTest, AFolderSiteAndADeletedSubtreeAcrossPageChanges) {
    const std::string site = tmp / "site";
    kel::WriteBytes(site + "/index.htm", "<title>Welcome</title>");
    kel::WriteBytes(site + "/img/logo.gif", "GIF");
    kel::WriteBytes(site + "/docs/a.html", "<title>A</title>");
    kel::WriteBytes(site + "/docs/b.unknown", "x");
    std::string message;
    ASSERT_TRUE(Trees().ScanSite(0, "Local", site, message)) << message;
    EXPECT_TRUE(pfs::IsFile(root + "/User/Guest/Site/Local_0.tre"));
    const std::vector<std::string> folder = TreeTexts(menu->findChild<QTreeWidget*>("TrFolder1"));
    EXPECT_TRUE(Has(folder, "Welcome"));
    EXPECT_TRUE(Has(folder, "A"));
    EXPECT_FALSE(Has(folder, "b.unknown"));

    // Delete the folder docs: gone from the file and from the views.
    TSiteModel& m = Trees().model;
    int docs = -1;
    for (int i = 0; i < m.Count(0); ++i)
        if (std::string(m.Rec(0, i).AcName) == "docs") docs = i;
    // Index 0 is ruled out as well as -1: deleting the first record would not test the removal of
    // a subtree.
    ASSERT_GT(docs, 0);
    m.Delete(0, docs);
    // Without this the filled trees would keep the deleted nodes, since a page change does not
    // rebuild a filled folder or material tree.
    Trees().Refresh(0);
    QTabWidget* page = menu->findChild<QTabWidget*>("PageCon");
    // The scan leaves page 1 current, so starting at 2 makes the first step a real change, and the
    // walk ends back on the folder page.
    for (int p : {2, 0, 1}) page->setCurrentIndex(p);
    for (const char* t : {"TrLink1", "TrFolder1", "TrSozai1"}) {
        const std::vector<std::string> shown = TreeTexts(menu->findChild<QTreeWidget*>(t));
        EXPECT_FALSE(Has(shown, "A") || Has(shown, "a.html") || Has(shown, "docs")) << t;
    }
    // The scan wrote this file and nothing else has touched it, so the save should go through
    // without a question.
    ASSERT_TRUE(Trees().SaveTree(0, message)) << message;
    EXPECT_EQ(std::string::npos, kel::ReadBytes(root + "/User/Guest/Site/Local_0.tre").find("a.html"));
}

// "テキスト" shows a chosen page as its source, "ブラウザ" in the browser.
TEST_F(SiteTreesTest, TheViewButtonsChooseHowAPageIsShown) {
    const std::string site = tmp / "site";
    kel::WriteBytes(site + "/index.htm", "<title>Welcome</title>");
    std::string message;
    ASSERT_TRUE(Trees().ScanSite(0, "Local", site, message)) << message;
    menu->findChild<QTabWidget*>("PageCon")->setCurrentIndex(1);
    QTreeWidget* folders = menu->findChild<QTreeWidget*>("TrFolder1");
    QTreeWidgetItem* page = nullptr;
    for (QTreeWidgetItemIterator it(folders); *it; ++it)
        if ((*it)->text(0) == "Welcome") page = *it;
    ASSERT_NE(nullptr, page);
    auto* pages = menu->findChild<QTabWidget*>("PageSozai");
    const QWidget* browser = menu->findChild<QWidget*>("TabBrowser");
    // Text comes first and browser second, so each round has to change the mode the previous one
    // left.
    for (const bool text : {true, false}) {
        menu->findChild<QToolButton*>(text ? "BtHTMLText" : "BtHTMLBrowser")->click();
        EXPECT_EQ(!text, menu->SiteShow()->BrowserView());
        // Moving to the root item first makes the later choice of the page a real change of
        // current item; choosing the item that is already current would emit no signal.
        folders->setCurrentItem(folders->topLevelItem(0));
        // Both rounds start from the browser tab. The text round must therefore leave it, and the
        // browser round must end on it.
        pages->setCurrentWidget(const_cast<QWidget*>(browser));
        folders->setCurrentItem(page);
        EXPECT_EQ(text, pages->currentWidget() != browser) << text;
    }
}

// "画像一覧" shows the chosen folder's images at once and its list again
// when released; a right-button press only flips it.
TEST_F(SiteTreesTest, TheImageListButtonShowsTheChosenFolderAgain) {
    const std::string site = tmp / "site";
    kel::WriteBytes(site + "/index.htm", "<title>Welcome</title>");
    kel::WriteBytes(site + "/logo.gif", "GIF");
    std::string message;
    ASSERT_TRUE(Trees().ScanSite(0, "Local", site, message)) << message;
    menu->findChild<QTabWidget*>("PageCon")->setCurrentIndex(1);
    QTreeWidget* folders = menu->findChild<QTreeWidget*>("TrFolder1");
    ASSERT_GT(folders->topLevelItemCount(), 0);
    folders->setCurrentItem(folders->topLevelItem(0));
    auto* book = menu->findChild<QStackedWidget*>("NoteSozai");
    auto* button = menu->findChild<QToolButton*>("BtGazouIchiran");
    // Book page 0 is the list and page 2 the image grid, so the clicks below should go 0, 2, 0.
    ASSERT_EQ(0, book->currentIndex());
    button->click();
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(2, book->currentIndex());
    button->click();
    EXPECT_EQ(0, book->currentIndex());
    // Emitting the signal by hand takes the right-button path without a mouse event. The button
    // ends up checked while the book stays on 0, which tells this path from a click.
    emit button->customContextMenuRequested(QPoint());
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(0, book->currentIndex());

    // The tree menu's "画像一覧" shows the pictures of the chosen member's folder.
    button->setChecked(false);
    QTreeWidgetItem* page = nullptr;
    for (QTreeWidgetItemIterator it(folders); *it; ++it)
        if ((*it)->text(0) == "Welcome") page = *it;
    ASSERT_NE(nullptr, page);
    folders->setCurrentItem(page);
    menu->findChild<QAction*>("MenuGazouIchiran")->trigger();
    EXPECT_EQ(2, book->currentIndex());
    auto* grid = menu->findChild<TImageGrid*>();
    ASSERT_NE(nullptr, grid);
    // The chosen node is a page, not a folder, so the grid has to work out the folder that holds
    // it. Of the two files there, index.htm must not get a cell, which leaves one.
    EXPECT_EQ(site, grid->Folder());
    ASSERT_EQ(1, grid->CellCount());
    EXPECT_NE(std::string::npos, grid->CellFile(0).find("logo.gif"));
}

// Opens an explored site (type 1) with an empty base, changes its file behind the model's back,
// then saves twice with opposite answers.
TEST_F(SiteTreesTest, AFileChangedOnDiskIsOverwrittenOnlyWhenConfirmed) {
    const std::string file = root + "/User/Guest/Site/USER_0.tre";
    pfs::CopyFile(kShipped + "/Site/USER_0.tre", file);
    std::string message;
    ASSERT_TRUE(Trees().ShowSite(0, 1, "USER", "", message)) << message;
    EXPECT_TRUE(Has(TreeTexts(menu->findChild<QTreeWidget*>("TrLink1")), "USER"));
    // The extra record exists on disk alone. The model still holds what it read before, so the
    // next save meets a file that differs from the one it knows.
    const std::string appended = kel::ReadBytes(file) + "0003\t\t\t3\t0\t3\t0\t0\t2024/01/02\tGuest\tSales\t\r\n";
    kel::WriteBytes(file, appended);
    // Refusing must return false and leave the file byte for byte as the outside change made it.
    dialogs.AnswerNext(idNo);
    EXPECT_FALSE(Trees().SaveTree(0, message));
    EXPECT_EQ(appended, kel::ReadBytes(file));
    // Accepting writes the model's records over the file, so the appended text is no longer its
    // exact content.
    dialogs.AnswerNext(idYes);
    EXPECT_TRUE(Trees().SaveTree(0, message));
    EXPECT_NE(appended, kel::ReadBytes(file));
    // Fails if some dialog came up that the two scripted answers did not cover.
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

// Follows the check boxes from stored setting to filter, from filter to material tree, and back to
// the stored setting when the window closes.
TEST_F(SiteTreesTest, TheKindCheckBoxesStartFromTheSettingsFilterTheTreesAndAreKept) {
    const std::string site = tmp / "site";
    kel::WriteBytes(site + "/index.htm", "<title>Welcome</title>");
    kel::WriteBytes(site + "/logo.gif", "GIF");
    auto* image = menu->findChild<QCheckBox*>("CheckImage");
    auto* html = menu->findChild<QCheckBox*>("CheckHTML");
    ASSERT_TRUE(image && html);
    // Stored defaults: HTML on, 画像 off.
    EXPECT_TRUE(html->isChecked());
    EXPECT_FALSE(image->isChecked());
    std::string message;
    ASSERT_TRUE(Trees().ScanSite(0, "Local", site, message)) << message;
    QTabWidget* page = menu->findChild<QTabWidget*>("PageCon");
    // The material page is filled on this change and not by the scan, so it must be opened before
    // its texts are read.
    page->setCurrentIndex(2);
    std::vector<std::string> sozai = TreeTexts(menu->findChild<QTreeWidget*>("TrSozai1"));
    EXPECT_TRUE(Has(sozai, "HTML") && Has(sozai, "その他"));
    EXPECT_FALSE(Has(sozai, "画像"));

    // Both boxes are flipped, so a filter that ignored them or mixed them up would show. Entry 1
    // of the filter follows HTML and entry 2 follows images.
    image->click();
    html->click();
    EXPECT_FALSE(menu->SiteShow()->ListFilter().kind[1]);
    EXPECT_TRUE(menu->SiteShow()->ListFilter().kind[2]);
    // A second scan empties the material tree; otherwise the page change would keep the nodes made
    // under the old filter.
    ASSERT_TRUE(Trees().ScanSite(0, "Local", site, message)) << message;
    page->setCurrentIndex(2);
    sozai = TreeTexts(menu->findChild<QTreeWidget*>("TrSozai1"));
    EXPECT_TRUE(Has(sozai, "画像") && Has(sozai, "logo.gif"));
    EXPECT_FALSE(Has(sozai, "HTML"));

    menu->close();
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    // The fallback values are the opposite of what is expected, so a setting that was not written
    // fails the test instead of passing by default.
    EXPECT_TRUE(r.ReadBool("Setting", "fmEntryKanri.CkImage", false));
    EXPECT_FALSE(r.ReadBool("Setting", "fmEntryKanri.CkHTML", true));
}

// Proves that events run inside the scan and that a second scan started from such an event is
// refused. The ten entries below the base folder, two files' worth of levels deep, give the pump
// enough calls to show it.
TEST_F(SiteTreesTest, AFolderScanLetsTheWindowHandleEventsUnderTheWaitMessage) {
    const std::string site = tmp / "site";
    kel::WriteBytes(site + "/index.htm", "<title>Top</title>");
    for (int i = 0; i < 8; ++i) {
        const std::string n = std::to_string(i);
        kel::WriteBytes(site + "/sub/p" + n + ".htm", "<title>Page " + n + "</title>");
    }
    // The test's timer is started at the scan's first pump, after the wait
    // message is up: only the window's event handling during the scan can
    // run it.
    int pumps = 0;
    bool inPump = false, fired = false, firedInScan = false, sawWait = false, refused = false;
    QTimer timer;
    timer.setSingleShot(true);
    // Runs from within the first scan if the pump works. The scan it starts on side 1 must come
    // back at once with the refusal text, before it touches that side.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        fired = true;
        firedInScan = inPump && Trees().Scanning();
        sawWait = EnsureFormMessage()->isVisible();
        std::string again;
        refused = !Trees().ScanSite(1, "Other", site, again) && again == "サイト探索中";
    });
    const std::function<void()> windowPump = Trees().pump;
    // Wraps the real pump, so the frame's own event handling is what fires the timer. inPump is
    // true just during that call, which separates a timeout inside the scan from one that comes
    // after it.
    Trees().pump = [&] {
        if (++pumps == 1) timer.start(0);
        inPump = true;
        windowPump();
        inPump = false;
    };
    std::string message;
    ASSERT_TRUE(Trees().ScanSite(0, "Slow", site, message)) << message;
    EXPECT_TRUE(fired && firedInScan && sawWait && refused);
    // At least once for every file and folder of the walk.
    EXPECT_GE(pumps, 10);
    EXPECT_FALSE(Trees().Scanning());
    EXPECT_FALSE(EnsureFormMessage()->isVisible());
    const std::vector<std::string> folder = TreeTexts(menu->findChild<QTreeWidget*>("TrFolder1"));
    EXPECT_TRUE(Has(folder, "Top") && Has(folder, "sub") && Has(folder, "Page 7"));
    // The same ten entries and the base folder's own record make 11.
    EXPECT_EQ(11, Trees().model.Count(0));
    EXPECT_EQ(0, Trees().model.Count(5));  // the refused scan left the other side alone
    EXPECT_NE(std::string::npos, kel::ReadBytes(root + "/User/Guest/Site/Slow_0.tre").find("p7.htm"));
}

// Puts hits straight into the checker port, so no search has to run. Item 1 must carry data 1, its
// place in the hit list, and show the hit's title and not its path.
TEST_F(SiteTreesTest, TheResultTreeListsTheLastSearchsHits) {
    SiteCheckerPort().KensakuKekka() = {{"Board", "/C|/x/Board.dat"}, {"Top page", "/C|/x/index.htm"}};
    Trees().ShowKekkaList();
    QTreeWidget* t = menu->findChild<QTreeWidget*>("TrResult2");
    ASSERT_EQ(2, t->topLevelItemCount());
    EXPECT_EQ("Top page", FromQt(t->topLevelItem(1)->text(0)));
    EXPECT_EQ(1, TSiteTrees::NodeRecord(t->topLevelItem(1)));
    // An empty hit list must clear the tree, not leave the previous results standing.
    SiteCheckerPort().KensakuKekka().clear();
    Trees().ShowKekkaList();
    EXPECT_EQ(0, t->topLevelItemCount());
}

// Follows a row of the model list to the frame: the button must select array 8, take the row's
// record as the wizard's model, and make that record's node current in the second model tree.
TEST_F(SiteTreesTest, TheModelListsExplainShowsTheAPFolderAsTheWizardsModel) {
    TFormModel* models = EnsureFormModel();
    models->ListModels(Trees().model);
    ASSERT_EQ(1u, models->Rows().size());
    models->findChild<QListWidget*>("ListModel")->setCurrentRow(0);
    models->findChild<QPushButton*>("BtExplain")->click();
    TSiteShow* show = menu->SiteShow();
    EXPECT_EQ(8, show->CurSX());
    EXPECT_EQ(models->Rows()[0].index, show->CurWizard());
    QTreeWidget* tree = menu->findChild<QTreeWidget*>("TrKinou2");
    EXPECT_EQ(models->Rows()[0].index, TSiteTrees::NodeRecord(tree->currentItem()));
    // The material list: the AP folder's row, then its children.
    QTreeWidget* list = menu->findChild<QTreeWidget*>("LvSozai");
    // Three rows are the folder itself and two children, so the last child, Board.dat, is at index
    // 2.
    ASSERT_EQ(3, list->topLevelItemCount());
    EXPECT_EQ("掲示板", FromQt(list->topLevelItem(0)->text(0)));
    EXPECT_EQ("Board.dat", FromQt(list->topLevelItem(2)->text(0)));
}

}  // namespace
