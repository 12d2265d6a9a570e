// The frame's member views offscreen: an HTML member in the user's folder,
// the source tab's save, search hits, the material list, a drop through the
// trees' real drop handler and the Delete key on an entry member; the image
// page (a member's picture and the viewer on its full path, a user's image
// group as a grid, the picture menu between users, confirmations scripted)
// and the material editor, live from the debug menu and modal.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdlib>
#include <sys/stat.h>
#include <memory>

#include "platform/browser/BrowserHost.h"
#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/EntryRead.h"
#include "shared/core/TextUtil.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeImage.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/frame/CheckerPort.h"
#include "sitebuilder/frame/FeImages.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FeSiteShow.h"
#include "sitebuilder/frame/FrameTestRoot.h"
#include "sitebuilder/frame/PopSozai.h"
#include "sitebuilder/frame/HtmlEditTab.h"
#include "sitebuilder/frame/SetupModel.h"
#include "sitebuilder/frame/SiteEntries.h"
#include "sitebuilder/frame/SiteTrees.h"

namespace {

TArCommon Rec(int folder, int type, const std::string& name, const std::string& user = "") {
    TArCommon r = ZeroRecord();
    r.AcFolder = static_cast<std::uint8_t>(folder);
    r.AcType = r.AcExtent = type;
    StrToFixedBuf(name, r.AcName);
    StrToFixedBuf(user, r.AcUser);
    return r;
}

QTreeWidgetItem* Find(QTreeWidget* t, const std::string& text) {
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        if (FromQt((*it)->text(0)) == text) return *it;
    return nullptr;
}

void Picture(const std::string& path, QColor colour) {
    pfs::MakeDirs(pfs::DirName(path));
    QImage i(64, 48, QImage::Format_RGB32);
    i.fill(colour);
    ASSERT_TRUE(i.save(QString::fromStdString(path)));
}

class SiteShowTest : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    TScriptedDialogs dialogs;
    TFormMenu* menu = nullptr;

    void SetUp() override {
        PrepareFrameRoot(tmp.path(), root);
        pfs::MakeDirs(root + "/User/Guest/HTML");
        pfs::MakeDirs(root + "/User/Guest/Entry");
        pfs::MakeDirs(root + "/User/Guest/Site");
        menu = StartBrannock(root + "/Home", {});
        QCoreApplication::processEvents();
        menu->ShowInitSite();
        SetEntryRoots(root, root + "/User", root + "/User/Guest/Module");
    }
    void TearDown() override {
        SiteCheckerPort().KensakuKekka().clear();
        EndBrannock();
    }
    TSiteTrees& Trees() { return *menu->SiteTrees(); }
    TSiteShow& Show() { return *menu->SiteShow(); }
    template <class T>
    T* W(const char* name) {
        T* w = menu->findChild<T*>(name);
        EXPECT_TRUE(w) << name;
        return w;
    }
    // A link site in array 0: the root, a page of the user's folder, a
    // missing page, a folder and an entry.
    void Site() {
        TSiteModel& m = Trees().model;
        TArCommon site = Rec(1, 0, root + "/User/Guest/HTML");
        StrToFixedBuf("Demo", site.AcTitle);
        m.AddAt(0, site, kLastChild, -1);
        m.AddAt(0, Rec(0, 1, "sjis.htm", "Guest"), kLastChild, 0);
        m.AddAt(0, Rec(0, 1, "missing.htm", "Guest"), kLastChild, 0);
        m.AddAt(0, Rec(1, 0, "dir"), kLastChild, 0);
        m.AddAt(0, Rec(0, 3, "Order", "Guest"), kLastChild, 0);
        Trees().MakeLinkTree(0);
    }
    void Select(int tag, const std::string& text) {
        QTreeWidget* t = Trees().Tree(tag);
        QTreeWidgetItem* n = Find(t, text);
        ASSERT_TRUE(n) << text;
        t->setCurrentItem(n);
    }
};

TEST_F(SiteShowTest, HTMLMemberSourceSavedOrReadOnly) {
    const std::string sjis = "<html><head><title>題名</title></head><body>本文</body></html>\r\n";
    kel::WriteBytes(root + "/User/Guest/HTML/sjis.htm", sjis);
    Site();
    W<QTabWidget>("PageSozai")->setCurrentWidget(W<QPlainTextEdit>("MemoText"));
    Select(0, "□sjis.htm");
    EXPECT_EQ(root + "/User/Guest/HTML/sjis.htm", FromQt(W<QLineEdit>("EditHTMLFile")->text()));
    EXPECT_EQ(root + "/User/Guest/HTML/sjis.htm", menu->PanelText(2));
    QPlainTextEdit* memo = W<QPlainTextEdit>("MemoText");
    EXPECT_FALSE(memo->isReadOnly());
    memo->setPlainText(ToQt("<html>変更</html>\n"));
    memo->document()->setModified(true);
    Show().HtmlEdit().BtHTMLSaveClick();
    EXPECT_EQ("<html>変更</html>\r\n", kel::ReadBytes(root + "/User/Guest/HTML/sjis.htm"));
    EXPECT_EQ(0u, menu->PanelText(3).find("保存完了 "));

    // A UTF-8 page is shown read-only and never written.
    const std::string utf8 = "<html><head><meta charset=\"utf-8\"></head>\xE6\x9C\xAC</html>\n";
    kel::WriteBytes(root + "/User/Guest/HTML/sjis.htm", utf8);
    Show().HtmlEdit().Button6Click();
    EXPECT_TRUE(memo->isReadOnly());
    Show().HtmlEdit().BtHTMLSaveClick();
    EXPECT_EQ(utf8, kel::ReadBytes(root + "/User/Guest/HTML/sjis.htm"));

    Select(0, "□missing.htm");
    EXPECT_EQ("Not Exists:" + root + "/User/Guest/HTML/missing.htm", menu->PanelText(3));
}

TEST_F(SiteShowTest, TheDragButtonTakesTheColourOfTheMembersType) {
    Site();
    auto* drag = W<QToolButton>("BtDrag");
    const struct {
        const char* node;
        QColor color;
    } cases[] = {{"□sjis.htm", QColor(0, 0, 255)}, {"Order", QColor(255, 255, 0)}, {"□missing.htm", QColor(0, 0, 255)}};
    for (const auto& c : cases) {
        Select(0, c.node);
        EXPECT_EQ(c.color, drag->palette().color(QPalette::ButtonText)) << c.node;
    }
}

// Choosing a material page: the description save button follows the page,
// and the browser shows the member chosen while another page was in front.
TEST_F(SiteShowTest, MaterialPagesShowTheCurrentMemberAgain) {
    kel::WriteBytes(root + "/User/Guest/HTML/sjis.htm", "<html><title>T</title>本文</html>\r\n");
    Site();
    auto* pages = W<QTabWidget>("PageSozai");
    auto* save = W<QPushButton>("BtDocSave");
    const auto pick = [pages](QWidget* page) {
        QTabBar* bar = pages->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(pages->indexOf(page)).center());
        EXPECT_EQ(page, pages->currentWidget());
    };
    pick(W<QTextEdit>("ReComment"));
    EXPECT_FALSE(save->isHidden());
    Select(0, "□sjis.htm");
    EXPECT_EQ(W<QTextEdit>("ReComment"), pages->currentWidget());
    save->setEnabled(true);
    pick(W<QTextEdit>("TabDocHTML"));
    EXPECT_TRUE(save->isHidden());
    EXPECT_FALSE(save->isEnabled());
    pick(Show().Browser()->Widget());
    EXPECT_NE(std::string::npos, Show().Browser()->LocationURL().find("sjis.htm")) << Show().Browser()->LocationURL();
    pick(W<QTextEdit>("ReComment"));
    EXPECT_FALSE(save->isHidden());

    // A page the program turns to shows nothing again: the browser keeps the
    // page it was given and the frame its mode.
    kel::WriteBytes(root + "/other.htm", "<html>B</html>\r\n");
    menu->SetSiteMode(false);
    Show().ShowHTMLBrowser(root + "/other.htm");
    EXPECT_EQ(root + "/other.htm", Show().Browser()->LocationURL());
    EXPECT_FALSE(menu->SiteMode());
}

// The source page follows the page the browser shows, so "HTMLで保存" saves
// what is shown, never the source of a page shown before.
TEST_F(SiteShowTest, TheSourcePageFollowsTheBrowser) {
    kel::WriteBytes(root + "/User/Guest/HTML/sjis.htm", "<html>A</html>\r\n");
    kel::WriteBytes(root + "/other.htm", "<html>B</html>\r\n");
    Site();
    W<QTabWidget>("PageSozai")->setCurrentWidget(W<QPlainTextEdit>("MemoText"));
    Select(0, "□sjis.htm");
    EXPECT_EQ(ToQt("<html>A</html>"), W<QPlainTextEdit>("MemoText")->toPlainText().trimmed());
    Show().ShowHTMLBrowser(root + "/other.htm");
    EXPECT_EQ(root + "/other.htm", FromQt(W<QLineEdit>("EditHTMLFile")->text()));
    EXPECT_EQ(ToQt("<html>B</html>"), W<QPlainTextEdit>("MemoText")->toPlainText().trimmed());
    menu->SaveHTMLClick();
    EXPECT_EQ("<html>B</html>\r\n", kel::ReadBytes(root + "/User/Guest/HTML/sjis.htm.htm"));

    // Unsaved edits of the page stay when the same page is shown again.
    QPlainTextEdit* memo = W<QPlainTextEdit>("MemoText");
    memo->setPlainText(ToQt("<html>C</html>"));
    memo->document()->setModified(true);
    Show().ShowHTMLBrowser(root + "/other.htm");
    EXPECT_EQ(ToQt("<html>C</html>"), memo->toPlainText());
    Show().HtmlEdit().Button6Click();  // "read again" drops them
    EXPECT_EQ(ToQt("<html>B</html>"), memo->toPlainText().trimmed());
}

TEST_F(SiteShowTest, SearchHitsShowDataPageAndEntry) {
    kel::WriteBytes(root + "/Board.dat", "0001\tA\r\n");
    kel::WriteBytes(root + "/page.htm", "<html><title>P</title></html>");
    SiteCheckerPort().KensakuKekka() = {{"data", root + "/Board.dat"}, {"page", "/C|" + root + "/page.htm"},
                      {"entry", root + "/bn/Demo!Order.htm"}};
    QTreeWidget* t = Trees().Tree(4);
    for (int i = 0; i < 3; ++i) {
        auto* n = new QTreeWidgetItem(t);
        n->setText(0, QString::number(i));
        n->setData(0, Qt::UserRole, i);
    }
    t->setCurrentItem(t->topLevelItem(0));
    EXPECT_EQ(3, W<QStackedWidget>("NoteSozai")->currentIndex());
    EXPECT_EQ("0001\tA\n", FromQt(W<QPlainTextEdit>("MemoData")->toPlainText()) + "");
    t->setCurrentItem(t->topLevelItem(1));
    EXPECT_EQ(0, W<QStackedWidget>("NoteSozai")->currentIndex());
    EXPECT_EQ(root + "/page.htm", FromQt(W<QLineEdit>("EditHTMLFile")->text()));
    t->setCurrentItem(t->topLevelItem(2));
    EXPECT_EQ("Demo", FromQt(W<QLineEdit>("EditUser")->text()));
    EXPECT_EQ("Order", FromQt(W<QLineEdit>("EditInfoEntry")->text()));
    EXPECT_EQ(2, W<QTabWidget>("PageHead")->currentIndex());
}

TEST_F(SiteShowTest, MaterialListAndSorting) {
    kel::WriteBytes(root + "/User/Guest/HTML/sjis.htm", std::string(3000, 'x'));
    Show().SetKindLabels({"HTML", "画像", "エントリ", "データ", "その他"});
    Site();
    Select(0, "Demo");
    QTreeWidget* lv = W<QTreeWidget>("LvSozai");
    ASSERT_EQ(3, lv->topLevelItemCount());  // the folder "dir" has image 0
    EXPECT_EQ("sjis.htm", FromQt(lv->topLevelItem(0)->text(0)));
    EXPECT_EQ("3", FromQt(lv->topLevelItem(0)->text(5)));
    EXPECT_EQ("", FromQt(lv->topLevelItem(1)->text(5)));
    emit lv->header()->sectionClicked(0);
    EXPECT_EQ("Order", FromQt(lv->topLevelItem(0)->text(0)));
    emit lv->header()->sectionClicked(0);
    EXPECT_EQ("sjis.htm", FromQt(lv->topLevelItem(0)->text(0)));

    // Enter on a row opens its member in the settings' editor.
    const std::string editor = tmp / "Editor", report = tmp / "editor.txt";
    ASSERT_TRUE(pfs::CopyFile(KEL_TESTBINDIR "/ArgvReport", editor));
    chmod(editor.c_str(), 0755);
    SetupModel()->EditEditor = editor;
    setenv("KEL_ARGV_REPORT", report.c_str(), 1);
    lv->setFocus();
    lv->setCurrentItem(lv->topLevelItem(0));
    QTest::keyClick(lv, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return kel::ReadBytes(report).find("#end") != std::string::npos; }, 5000));
    unsetenv("KEL_ARGV_REPORT");
    EXPECT_NE(std::string::npos, kel::ReadBytes(report).find(root + "/User/Guest/HTML/sjis.htm"));
    SetupModel()->EditEditor.clear();
}

TEST_F(SiteShowTest, DropThroughTheTreesHandler) {
    TSiteModel& m = Trees().model;
    m.Clear(3);
    m.AddAt(3, Rec(1, 0, root + "/Setup"), kLastChild, -1);
    const int folder = m.AddAt(3, Rec(1, 0, "Folder"), kLastChild, 0);
    const int a = m.AddAt(3, Rec(0, 1, "a.htm"), kLastChild, 0);
    const int b = m.AddAt(3, Rec(0, 1, "b.htm"), kLastChild, 0);
    (void)folder;
    Trees().DispKinouTree(3);
    W<QTabWidget>("PageCon")->setCurrentIndex(3);
    QCoreApplication::processEvents();
    QTreeWidget* t = Trees().Tree(3);
    auto drop = [&](int src, const std::string& onto, Qt::KeyboardModifiers mods) {
        QTreeWidgetItem* n = Find(t, onto);
        EXPECT_TRUE(n) << onto;
        const QPoint at = t->visualItemRect(n).center();
        std::unique_ptr<QMimeData> data(NewSiteDragData(3, src));
        // The drop goes to the widget that accepted the drag's entry.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, mods);
        QApplication::sendEvent(t->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent e(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, mods);
        QApplication::sendEvent(t->viewport(), &e);
        return e.isAccepted();
    };
    // b before a: the copy stands first, the dragged node goes.
    ASSERT_TRUE(drop(b, "a.htm", Qt::NoModifier));
    const std::vector<int>& top = m.Children(3, 0);
    std::vector<std::string> names;
    for (int i : top)
        if (!m.IsHidden(3, i)) names.push_back(m.Rec(3, i).AcName);
    EXPECT_EQ((std::vector<std::string>{"Folder", "b.htm", "a.htm"}), names);
    // a into the folder with Ctrl: a stays.
    ASSERT_TRUE(drop(a, "Folder", Qt::ControlModifier));
    EXPECT_FALSE(m.IsHidden(3, a));
    EXPECT_TRUE(Find(t, "Folder")->childCount() == 1);
    // Onto itself, or into its own subtree: refused.
    EXPECT_FALSE(drop(TSiteTrees::NodeRecord(Find(t, "a.htm")), "a.htm", Qt::NoModifier));
    const int count = m.Count(3);
    EXPECT_FALSE(drop(TSiteTrees::NodeRecord(Find(t, "Folder")), "Folder", Qt::NoModifier));
    EXPECT_EQ(count, m.Count(3));
}

TEST_F(SiteShowTest, DeleteKeyAsksBeforeDeletingTheSelectedEntry) {
    Site();
    for (const char* e : {".ent", ".ess", ".ext"}) kel::WriteBytes(GetEntryFileName("Guest", "Order", e), "x\r\n");
    Select(0, "Order");
    QTreeWidget* t = Trees().Tree(0);
    dialogs.AnswerNext(idNo);
    QTest::keyClick(t, Qt::Key_Delete);
    EXPECT_TRUE(pfs::IsFile(GetEntryFileName("Guest", "Order", ".ent")));
    dialogs.AnswerNext(idYes);
    QTest::keyClick(t, Qt::Key_Delete);
    EXPECT_FALSE(pfs::Exists(GetEntryFileName("Guest", "Order", ".ent")));
    EXPECT_EQ("削除完了Order", menu->PanelText(3));
    // Without ".ent" nothing is asked.
    QTest::keyClick(t, Qt::Key_Delete);
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

TEST_F(SiteShowTest, DebugNewEntryEntryListPageAndTheCollapseTimer) {
    Site();
    QTreeWidget* t = Trees().Tree(0);
    auto* newEntry = W<QPushButton>("BtNewEntry");
    newEntry->click();
    EXPECT_EQ("Not Selected", menu->PanelText(3));

    // A node of the entry list before the pressed node; the site is unchanged.
    const int count = Trees().model.Count(0);
    W<QTabWidget>("PageCon")->setCurrentIndex(0);
    t->expandAll();
    QCoreApplication::processEvents();
    QTreeWidgetItem* order = Find(t, "Order");
    ASSERT_TRUE(order);
    ASSERT_EQ(order, t->itemAt(t->visualItemRect(order).center()));
    const QPoint at = t->visualItemRect(order).center();
    QTest::mousePress(t->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(t->viewport(), Qt::LeftButton, {}, at);
    // (the press shows the entry member, which fills the two boxes)
    W<QLineEdit>("EditUser")->setText("Guest");
    W<QLineEdit>("EditInfoEntry")->setText("Fresh");
    newEntry->click();
    QTreeWidgetItem* made = Find(t, "Fresh");
    ASSERT_TRUE(made);
    ASSERT_EQ(order->parent(), made->parent());
    EXPECT_EQ(made->parent()->indexOfChild(order) - 1, made->parent()->indexOfChild(made));
    EXPECT_EQ(-1, TSiteTrees::NodeRecord(made));
    EXPECT_EQ(count, Trees().model.Count(0));
    ASSERT_FALSE(Show().EntryList().rec.empty());
    const TArEntry& e = Show().EntryList().rec.back();
    EXPECT_EQ("Guest", e.user);
    EXPECT_EQ("Fresh", e.entry);
    EXPECT_EQ(0, e.parent);  // the site's root node stands at position 0
    // Nothing can be dropped on it.
    EXPECT_FALSE(Show().DropOn(0, made, 0, 1, true));
    EXPECT_EQ(count, Trees().model.Count(0));

    // An AP folder record of the entry list shows its row with the number
    // of records below it; a record that is not there is an error.
    TEntryList& list = Show().EntryList();
    const int ap = list.CreateNewEntry("Guest", "Wizard", 0);
    list.rec[static_cast<std::size_t>(ap)].kind = 1;
    list.CreateNewEntry("Guest", "A", ap);
    list.CreateNewEntry("Guest", "B", ap);
    Show().Entries().ShowEntryListView(true, ap);
    EXPECT_EQ(5, W<QStackedWidget>("NoteSozai")->currentIndex());
    QTreeWidget* lv = W<QTreeWidget>("LvEntry");
    ASSERT_EQ(1, lv->topLevelItemCount());
    std::vector<std::string> row;
    for (int c = 0; c < 6; ++c) row.push_back(FromQt(lv->topLevelItem(0)->text(c)));
    EXPECT_EQ((std::vector<std::string>{"...", std::to_string(ap), "Wizard", "", "", "  2 "}), row);
    Show().Entries().ShowEntryListView(true, 99);
    EXPECT_EQ(" ******** ERROR  ix: 99", menu->PanelText(3));
    EXPECT_EQ(0, lv->topLevelItemCount());

    // The collapse timer closes the node at the position in its tag, then
    // forgets the position.
    QTreeWidgetItem* rootNode = t->topLevelItem(0);
    rootNode->setExpanded(true);
    Trees().curTG = 0;
    auto* timer = menu->findChild<QTimer*>("TimerExpand");
    ASSERT_TRUE(timer);
    timer->setProperty("Tag", 0);
    timer->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rootNode->isExpanded(); }, 5000));
    EXPECT_EQ(-1, timer->property("Tag").toInt());
    rootNode->setExpanded(true);
    timer->start();  // without a position nothing closes
    EXPECT_TRUE(QTest::qWaitFor([&] { return !timer->isActive(); }, 5000));
    EXPECT_TRUE(rootNode->isExpanded());
}

TEST_F(SiteShowTest, EntryAnalysisAddsNodesBelowTheEntry) {
    Site();
    kel::WriteBytes(GetEntryFileName("Guest", "Order", ".ext"),
                    "001\tText\t\tOrder.dat\t\t\t800\r\n002\tSubmit\t\t\t\tOutList\t13\r\n");
    Select(0, "Order");
    Show().Entries().EntryKaisekiClick();
    QTreeWidgetItem* order = Find(Trees().Tree(0), "Order");
    ASSERT_TRUE(order);
    ASSERT_EQ(2, order->childCount());
    const TSiteModel& m = Trees().model;
    EXPECT_STREQ("Order.dat", m.Rec(0, TSiteTrees::NodeRecord(order->child(0))).AcName);
    EXPECT_STREQ("OutList", m.Rec(0, TSiteTrees::NodeRecord(order->child(1))).AcName);
}

}  // namespace

// The image page and the material editor.
class ImagePageTest : public SiteShowTest {
protected:
    std::string site = root + "/site";
    TImagePage& Page() { return *Show().ImagePage(); }
    // A link site: its root, a page with a title, a picture below "img" and
    // a picture that is no picture.
    void LinkSite() {
        TSiteModel& m = Trees().model;
        m.AddAt(0, Rec(1, 0, site), kLastChild, -1);
        m.AddAt(0, Rec(0, 1, "index.htm"), kLastChild, 0);
        TArCommon pic = Rec(0, 2, "a.png");
        StrToFixedBuf("img", pic.AcPath);
        StrToFixedBuf("絵", pic.AcTitle);
        m.AddAt(0, pic, kLastChild, 0);
        TArCommon bad = Rec(0, 2, "bad.png");
        StrToFixedBuf("img", bad.AcPath);
        StrToFixedBuf("壊れた絵", bad.AcTitle);
        m.AddAt(0, bad, kLastChild, 0);
        Picture(site + "/img/a.png", Qt::red);
        kel::WriteBytes(site + "/img/bad.png", "no picture");
        kel::WriteBytes(site + "/index.htm", "<html><head><title>最初の題</title></head></html>");
        Trees().MakeLinkTree(0);
    }
    // Image group nodes (image 10) named by their users in the material tree.
    void Groups(const std::vector<std::string>& users) {
        QTreeWidget* t = Trees().Tree(2);
        t->clear();
        for (const std::string& u : users) {
            auto* n = new QTreeWidgetItem(t);
            n->setText(0, ToQt(u));
            n->setData(0, Qt::UserRole, 0);
            n->setData(0, Qt::UserRole + 2, 10);
        }
    }
    void WaitFilled() {
        TImageGrid* g = Page().Grid();
        if (g->Filling()) {
            ASSERT_TRUE(QSignalSpy(g, &TImageGrid::filled).wait(10000));
        }
    }
    int CellOf(const std::string& name) {
        TImageGrid* g = Page().Grid();
        for (int i = 0; i < g->CellCount(); ++i)
            if (pfs::BaseName(g->CellFile(i)) == name) return i;
        return -1;
    }
    // The picture menu opened on a thumbnail, then one of its items.
    void Menu(const std::string& picture, const char* item) {
        const int cell = CellOf(picture);
        ASSERT_GE(cell, 0) << picture;
        QLabel* p = Page().Grid()->CellPicture(cell);
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(3, 3), p->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(p, &e);
        QAction* a = Page().PopImage()->findChild<QAction*>(item);
        ASSERT_TRUE(a && a->isEnabled()) << item;
        a->trigger();
        Page().PopImage()->hide();
    }
};

TEST_F(ImagePageTest, AnImageMemberShowsItsPictureAndTheViewerOpensOnItsFullPath) {
    LinkSite();
    Select(0, "絵");
    EXPECT_EQ(2, menu->findChild<QStackedWidget*>("NoteSozai")->currentIndex());
    EXPECT_EQ(site + "/img/a.png", menu->PanelText(2));
    EXPECT_EQ(site + "/img/a.png", Page().Shown());
    EXPECT_FALSE(Page().Image1()->pixmap().isNull());
    EXPECT_TRUE(Page().Grid()->isHidden());

    QTest::mouseClick(Page().Image1(), Qt::LeftButton);
    TFormImage* viewer = EnsureFormImage();
    EXPECT_EQ(site + "/img/a.png", viewer->File().Shown());
    EXPECT_EQ("a.png", FromQt(viewer->EditFname()->text()));

    Select(0, "壊れた絵");
    EXPECT_EQ("ERROR : " + site + "/img/bad.png", menu->PanelText(3));
}

TEST_F(ImagePageTest, PictureMenuCopiesCutsPastesAndDeletesBetweenUsers) {
    const std::string guest = root + "/User/Guest/Images", other = root + "/User/Other/Images";
    Picture(guest + "/a.png", Qt::red);
    Picture(guest + "/b.png", Qt::green);
    Picture(guest + "/c.png", Qt::blue);
    Picture(other + "/c.png", Qt::yellow);
    Groups({"Guest", "Other"});

    // An image group shows its user's Images folder as thumbnails.
    Select(2, "Guest");
    WaitFilled();
    EXPECT_EQ(guest, Page().Grid()->Folder());
    EXPECT_EQ(3, Page().Grid()->CellCount());
    EXPECT_EQ("Guest", Page().curUser);
    // A thumbnail opens the viewer on its picture's full path.
    QTest::mouseClick(Page().Grid()->CellPicture(CellOf("b.png")), Qt::LeftButton);
    EXPECT_EQ(guest + "/b.png", EnsureFormImage()->File().Shown());

    // Pasting on the same user only logs.
    Menu("a.png", "MenuImageCopy");
    EXPECT_EQ("コピー開始 ", menu->PanelText(3));
    Menu("a.png", "MenuImagePaste");
    EXPECT_EQ("コピー開始 ", menu->PanelText(3));

    // To another user: copied into its Images folder, shown there.
    Menu("a.png", "MenuImageCopy");
    Select(2, "Other");
    WaitFilled();
    Menu("c.png", "MenuImagePaste");
    EXPECT_EQ("コピー完了a.png", menu->PanelText(3));
    WaitFilled();
    EXPECT_EQ(2, Page().Grid()->CellCount());
    EXPECT_TRUE(pfs::IsFile(other + "/a.png"));
    EXPECT_TRUE(pfs::IsFile(guest + "/a.png"));

    // An existing file is never replaced.
    Select(2, "Guest");
    WaitFilled();
    Menu("c.png", "MenuImageCut");
    EXPECT_EQ("切り取り開始", menu->PanelText(3));
    Select(2, "Other");
    WaitFilled();
    Menu("c.png", "MenuImagePaste");
    EXPECT_EQ("コピー失敗c.png", menu->PanelText(3));
    EXPECT_TRUE(pfs::IsFile(guest + "/c.png"));
    QImage kept(QString::fromStdString(other + "/c.png"));
    EXPECT_EQ(QColor(Qt::yellow).rgb(), kept.pixel(0, 0));

    // A cut removes the source after the copy.
    Select(2, "Guest");
    WaitFilled();
    Menu("b.png", "MenuImageCut");
    Select(2, "Other");
    WaitFilled();
    Menu("a.png", "MenuImagePaste");
    EXPECT_EQ("コピー完了b.png", menu->PanelText(3));
    EXPECT_TRUE(pfs::IsFile(other + "/b.png"));
    EXPECT_FALSE(pfs::Exists(guest + "/b.png"));
    WaitFilled();

    // Delete asks first.
    dialogs.AnswerNext(idNo);
    Menu("b.png", "MenuImageDelete");
    EXPECT_TRUE(pfs::IsFile(other + "/b.png"));
    dialogs.AnswerNext(idYes);
    Menu("b.png", "MenuImageDelete");
    EXPECT_EQ("削除完了b.png", menu->PanelText(3));
    EXPECT_FALSE(pfs::Exists(other + "/b.png"));
    WaitFilled();
    EXPECT_EQ(-1, CellOf("b.png"));
    EXPECT_EQ(2u, dialogs.Shown().size());
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

TEST_F(ImagePageTest, EditorFollowsTheMemberShownAndEditsModally) {
    LinkSite();
    QAction* live = menu->findChild<QAction*>("MenuSozai");
    ASSERT_TRUE(live);
    Select(0, "□index.htm");
    live->trigger();
    TFormSozai* f = FormSozai();
    ASSERT_TRUE(f && f->Live());
    auto edit = [f](const char* name) { return FromQt(f->findChild<QLineEdit*>(name)->text()); };
    EXPECT_EQ("index.htm", edit("EditName"));

    // The live editor follows every member shown.
    Select(0, "絵");
    EXPECT_EQ("a.png", edit("EditName"));
    EXPECT_EQ("img", edit("EditPath"));

    // "最新情報(&F)" reads the page's title again.
    Select(0, "□index.htm");
    kel::WriteBytes(site + "/index.htm", "<html><head><title>新しい題</title></head></html>");
    f->findChild<QPushButton*>("Button3")->click();
    EXPECT_EQ("新しい題", edit("EditTitle"));
    f->findChild<QPushButton*>("Button2")->click();
    EXPECT_FALSE(f->isVisible());

    // "PATH": a file below the base folder gives its folder as stored and its
    // name; a file outside the base folder and the system root is refused.
    f->SozaiToEdit(0, 2);
    dialogs.PathNext(site + "/img/sub/c.png");
    f->findChild<QPushButton*>("Button4")->click();
    EXPECT_EQ("img/sub", edit("EditPath"));
    EXPECT_EQ("c.png", edit("EditName"));
    EXPECT_EQ(site + "/img", dialogs.LastDir());
    dialogs.PathNext("/elsewhere/d.png");
    f->findChild<QPushButton*>("Button4")->click();
    EXPECT_EQ("img/sub", edit("EditPath"));
    EXPECT_FALSE(f->findChild<QStatusBar*>("StatusBar1")->currentMessage().isEmpty());

    // Modal: a chosen type moves the kind box, the stored kind stays the
    // record's own; "完了(&C)" gives the fields back.
    TArCommon out = ZeroRecord();
    QTimer::singleShot(0, [f] {
        auto* type = f->findChild<QComboBox*>("ComboType");
        type->setCurrentIndex(8);
        emit type->activated(8);
        f->findChild<QLineEdit*>("EditTitle")->setText(ToQt("新\t題"));
        f->findChild<QPushButton*>("Button1")->click();
    });
    ASSERT_TRUE(f->EditModal(0, 2, out));
    EXPECT_EQ(8, f->findChild<QComboBox*>("ComboExtent")->currentIndex());
    EXPECT_EQ(8, out.AcType);
    EXPECT_EQ(2, out.AcExtent);
    EXPECT_EQ("新 題", FixedText(out.AcTitle));
    EXPECT_EQ("a.png", FixedText(out.AcName));
    QTimer::singleShot(0, [f] { f->findChild<QPushButton*>("Button2")->click(); });
    EXPECT_FALSE(f->EditModal(0, 2, out));
    EXPECT_FALSE(f->EditModal(0, 99, out)) << "no such record";
    EXPECT_EQ("ERROR", FromQt(f->findChild<QStatusBar*>("StatusBar1")->currentMessage()));

    // The position is kept in Common.ini.
    f->move(77, 66);
    QTimer::singleShot(0, [f] { f->findChild<QPushButton*>("Button2")->click(); });
    f->EditModal(0, 2, out);
    reg::TRegIniFile r(reg::RegKey::Common);
    EXPECT_EQ(f->x(), r.ReadInteger("Window", "fmSozai.Left", -1));
    EXPECT_EQ(f->y(), r.ReadInteger("Window", "fmSozai.Top", -1));
}

