// The frame's site trees, offscreen: the model trees at start, a folder site,
// deleted members after page changes, the save that asks before it
// overwrites, and the three site windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>

#include "platform/fs/Fs.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FrameTestRoot.h"
#include "sitebuilder/frame/FeSiteKinds.h"
#include "sitebuilder/frame/SetupModel.h"
#include "sitebuilder/frame/SiteTrees.h"

namespace {

const std::string kShipped = KEL_TESTDATA "/../../data/Setup";

std::vector<std::string> Texts(QTreeWidget* t) {
    std::vector<std::string> out;
    std::vector<QTreeWidgetItem*> stack;
    for (int i = t->topLevelItemCount() - 1; i >= 0; --i) stack.push_back(t->topLevelItem(i));
    while (!stack.empty()) {
        QTreeWidgetItem* n = stack.back();
        stack.pop_back();
        out.push_back(FromQt(n->text(0)));
        for (int i = n->childCount() - 1; i >= 0; --i) stack.push_back(n->child(i));
    }
    return out;
}

bool Has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

class SiteTreesTest : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    TScriptedDialogs dialogs;
    TFormMenu* menu = nullptr;

    void SetUp() override {
        PrepareFrameRoot(tmp.path(), root);
        pfs::MakeDirs(root + "/Setup/Site");
        for (const std::string& n : TSetupModel::ModelTreeNames())
            pfs::CopyFile(kShipped + "/Site/" + n, root + "/Setup/Site/" + n);
        pfs::CopyFile(kShipped + "/Extent.mst", root + "/Setup/Extent.mst");
        pfs::MakeDirs(root + "/User/Guest/Site");
        pfs::MakeDirs(root + "/User/data");
        kel::WriteBytes(root + "/User/UserList.dat", "Guest\ton\r\nOwner\r\n");
        menu = StartBrannock(root + "/Home", {});
        QCoreApplication::processEvents();
        menu->ShowInitSite();
    }
    void TearDown() override { EndBrannock(); }
    TSiteTrees& Trees() { return *menu->SiteTrees(); }
};

TEST_F(SiteTreesTest, StartShowsTheModelTreesKindsAndUsers) {
    EXPECT_TRUE(Has(Texts(menu->findChild<QTreeWidget*>("TrKinou1")), "Menu"));
    EXPECT_TRUE(Has(Texts(menu->findChild<QTreeWidget*>("TrKinou2")), "Board.dat"));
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

TEST_F(SiteTreesTest, AFolderSiteAndADeletedSubtreeAcrossPageChanges) {
    const std::string site = tmp / "site";
    kel::WriteBytes(site + "/index.htm", "<title>Welcome</title>");
    kel::WriteBytes(site + "/img/logo.gif", "GIF");
    kel::WriteBytes(site + "/docs/a.html", "<title>A</title>");
    kel::WriteBytes(site + "/docs/b.unknown", "x");
    std::string message;
    ASSERT_TRUE(Trees().ShowSite(0, 0, "Local", site, message)) << message;
    EXPECT_TRUE(pfs::IsFile(root + "/User/Guest/Site/Local_0.tre"));
    const std::vector<std::string> folder = Texts(menu->findChild<QTreeWidget*>("TrFolder1"));
    EXPECT_TRUE(Has(folder, "Welcome"));
    EXPECT_TRUE(Has(folder, "A"));
    EXPECT_FALSE(Has(folder, "b.unknown"));

    // Delete the folder docs: gone from the file and from the views.
    TSiteModel& m = Trees().model;
    int docs = -1;
    for (int i = 0; i < m.Count(0); ++i)
        if (std::string(m.Rec(0, i).AcName) == "docs") docs = i;
    ASSERT_GT(docs, 0);
    m.Delete(0, docs);
    Trees().Refresh(0);
    QTabWidget* page = menu->findChild<QTabWidget*>("PageCon");
    for (int p : {2, 0, 1}) page->setCurrentIndex(p);
    for (const char* t : {"TrLink1", "TrFolder1", "TrSozai1"}) {
        const std::vector<std::string> shown = Texts(menu->findChild<QTreeWidget*>(t));
        EXPECT_FALSE(Has(shown, "A") || Has(shown, "a.html") || Has(shown, "docs")) << t;
    }
    ASSERT_TRUE(Trees().SaveTree(0, message)) << message;
    EXPECT_EQ(std::string::npos, kel::ReadBytes(root + "/User/Guest/Site/Local_0.tre").find("a.html"));
}

TEST_F(SiteTreesTest, AFileChangedOnDiskIsOverwrittenOnlyWhenConfirmed) {
    const std::string file = root + "/User/Guest/Site/USER_0.tre";
    pfs::CopyFile(kShipped + "/Site/USER_0.tre", file);
    std::string message;
    ASSERT_TRUE(Trees().ShowSite(0, 1, "USER", "", message)) << message;
    EXPECT_TRUE(Has(Texts(menu->findChild<QTreeWidget*>("TrLink1")), "USER"));
    const std::string appended = kel::ReadBytes(file) + "0003\t\t\t3\t0\t3\t0\t0\t2024/01/02\tGuest\tSales\t\r\n";
    kel::WriteBytes(file, appended);
    dialogs.AnswerNext(idNo);
    EXPECT_FALSE(Trees().SaveTree(0, message));
    EXPECT_EQ(appended, kel::ReadBytes(file));
    dialogs.AnswerNext(idYes);
    EXPECT_TRUE(Trees().SaveTree(0, message));
    EXPECT_NE(appended, kel::ReadBytes(file));
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

}  // namespace
