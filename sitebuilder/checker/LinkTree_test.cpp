// The link tree's records made from the result list.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/fs/Fs.h"
#include "shared/core/EntryRead.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/checker/CheckerTestRows.h"
#include "sitebuilder/checker/LinkTree.h"

namespace {

// The defaults describe a finished row (完了) without title, date or save folder, so a row names
// just what matters for it.
TResultRow Row(const char* no, const char* oya, const char* url, const char* kind, const char* title = "",
               const char* date = "", const char* state = "完了", const char* save = "") {
    return RowOf({{kColNo, no}, {kColOya, oya}, {kColURL, url}, {kColComment, kind}, {kColTitle, title},
                  {kColDate, date}, {kColState, state}, {kColSaveName, save}});
}

// Gives each test the same small crawl: a site below a temporary system root, an entry with one
// data file, and six rows whose parent numbers form the chains 1-2-4 and 1-5-6, with 3 below 1.
struct Tree : ::testing::Test {
    kel::TempDir tmp;
    // Initialised from tmp, so tmp has to stay declared above it; members are built in the order
    // of their declaration.
    std::string root = tmp / "Kelvodra";
    TSiteModel m;
    TCrawlContext c;
    void SetUp() override {
        pfs::MakeDirs(root + "/User/Guest/Entry");
        m.sysRoot = root;
        m.pbUserDir = root + "/User/Guest";
        m.user = "Guest";
        // The roots go to a free function, not into m or c, so they have to be set again for each
        // test's own temporary folder.
        SetEntryRoots(root, root + "/User", root + "/User/Guest/Module");
        // The entry Guest!Order keeps its records in Order.dat.
        kel::WriteBytes(root + "/User/Guest/Entry/Order.ext", "001\tText\t\tOrder.dat\t\t\t800\r\n");
        c.s.TansakuMode = 1;
        c.s.EditTarget = "http://host";
        c.s.SiteId = "demo";
        c.LabelDomain = "http://HOST";
        c.list.rows = {Row("1", "0", "http://host/", "HTML", "Home"),
                       Row("2", "1", "http://host/dir/a.htm", "HTML"),
                       Row("3", "1", "http://other/x.htm", "HTML", "", "Other"),
                       Row("4", "2", "http://host/b.htm", "HTML", "", "B", "失敗"),
                       Row("5", "1", "http://host/bn/Mordaunt.exe?Parm=Guest!Order&x=1", "ENTRY", "", "Order"),
                       Row("6", "5", "http://host/img/p.gif", "GIF", "", "", "完了")};
    }
    // Searches by name because a record's index need not be its row's number: an entry's own files
    // take records too. Index 0 is the site, so a row's record counts as found only above 0.
    int Find(const std::string& name) const {
        for (int i = 0; i < m.Count(0); ++i)
            if (name == m.Rec(0, i).AcName) return i;
        return -1;
    }
};

TEST_F(Tree, RecordsOfAUrlCrawl) {
    ASSERT_TRUE(MakeRecord(c, m, "http://host/", "demo", root + "/User/Guest/Site/demo"));
    const TArCommon& site = m.Rec(0, 0);
    EXPECT_EQ(1, site.AcFolder);
    EXPECT_EQ(-1, site.AcOyaNo);
    EXPECT_EQ(2, site.AcRootNo);
    EXPECT_STREQ("http://host", site.AcUser);
    // The root path was passed without a final "/"; the record has it added, and the part up to
    // the system root replaced.
    EXPECT_STREQ("$SYSROOT/User/Guest/Site/demo/", site.AcName);
    EXPECT_STREQ("http://host/", site.AcPath);
    EXPECT_STREQ("demo", site.AcTitle);

    // The titles show the order of choice: "Home" is the title column; without a title the date
    // column follows a mark, as in "▲Other" for the other host, "●B" for the failed row and
    // "□Order" for the entry; with both empty the file name stands.
    struct Case {
        const char* name;
        int type, extent, renban;
        const char* user;
        const char* path;
        const char* title;
        const char* parent;  // name of the parent record
    } cases[] = {
        {"Index.html", 1, 1, 1, "", "/", "Home", ""},
        {"a.htm", 1, 1, 2, "/dir", "/dir/", "a.htm", "Index.html"},
        {"http://other/x.htm", 1, 1, 3, "", "", "▲Other", "Index.html"},
        {"b.htm", 1, 1, 4, "", "/", "●B", "a.htm"},
        {"Order", 3, 3, 5, "Guest", "", "□Order", "Index.html"},
        {"p.gif", 2, 2, 6, "/img", "/img/", "p.gif", "Order"},
    };
    for (const Case& k : cases) {
        const int i = Find(k.name);
        ASSERT_GT(i, 0) << k.name;
        const TArCommon& r = m.Rec(0, i);
        EXPECT_EQ(k.type, r.AcType) << k.name;
        EXPECT_EQ(k.extent, r.AcExtent) << k.name;
        EXPECT_EQ(k.renban, r.AcRenban) << k.name;
        EXPECT_STREQ(k.user, r.AcUser) << k.name;
        EXPECT_STREQ(k.path, r.AcPath) << k.name;
        EXPECT_STREQ(k.title, r.AcTitle) << k.name;
        EXPECT_EQ(*k.parent ? Find(k.parent) : 0, r.AcOyaNo) << k.name;
    }
    // The entry's data file hangs below the entry's record.
    const int data = Find("Order.dat");
    ASSERT_GT(data, 0);
    EXPECT_EQ(Find("Order"), m.Rec(0, data).AcOyaNo);
    EXPECT_STREQ("$SYSROOT/User/Guest/Data", m.Rec(0, data).AcPath);
    EXPECT_TRUE(m.Changed(0));
}

// With SiteType 2 the leading "/" goes, so "/dir/" becomes "dir/", and the entry turns into the
// page "Guest!Order.htm": type 1 like HTML, while its extent stays 3.
TEST_F(Tree, SiteTypeURLStoresPathsRelativeAndEntriesAsPages) {
    c.s.SiteType = 2;
    ASSERT_TRUE(MakeRecord(c, m, "http://host/", "demo", "/srv/sites/demo"));
    EXPECT_STREQ("/srv/sites/demo/", m.Rec(0, 0).AcName);  // outside the system root: as it is
    EXPECT_STREQ("dir/", m.Rec(0, Find("a.htm")).AcPath);
    const int entry = Find("Guest!Order.htm");
    ASSERT_GT(entry, 0);
    EXPECT_EQ(1, m.Rec(0, entry).AcType);
    EXPECT_EQ(3, m.Rec(0, entry).AcExtent);
    EXPECT_STREQ("Guest", m.Rec(0, entry).AcUser);
    EXPECT_EQ(entry, m.Rec(0, Find("Order.dat")).AcOyaNo);
}

// Compares parents by name, since after the sort a row's position no longer has to agree with its
// number.
TEST_F(Tree, ParentsStayRightAfterSorting) {
    c.list.SortByOya();
    ASSERT_TRUE(MakeRecord(c, m, "http://host/", "demo", root + "/x"));
    EXPECT_EQ(Find("a.htm"), m.Rec(0, Find("b.htm")).AcOyaNo);
    EXPECT_EQ(Find("Order"), m.Rec(0, Find("p.gif")).AcOyaNo);
    EXPECT_EQ(Find("Index.html"), m.Rec(0, Find("a.htm")).AcOyaNo);
    // The order of the tree file: every record after its parent.
    const std::vector<int> order = m.VisibleOrder(0);
    EXPECT_EQ(static_cast<std::size_t>(m.Count(0)), order.size());
}

TEST_F(Tree, AnEmptyListChangesNothing) {
    ASSERT_TRUE(MakeRecord(c, m, "http://host/", "demo", root + "/x"));
    const int count = m.Count(0);
    // Cleared because the first MakeRecord set it; otherwise the last check could not tell a
    // second change from the first.
    m.SetChanged(0, false);
    c.list.rows.clear();
    EXPECT_FALSE(MakeRecord(c, m, "http://host/", "demo", root + "/x"));
    EXPECT_EQ(count, m.Count(0));
    EXPECT_FALSE(m.Changed(0));
}

// A crawl started without a site rebuilds the tree of the site it shows:
// the records keep that site's identifier, so the tree is saved in its file.
TEST_F(Tree, ACrawlWithoutASiteKeepsTheShownSitesIdentifier) {
    ASSERT_TRUE(MakeRecord(c, m, "http://host/", "demo", root + "/x"));
    // With the identifier and the root name both empty, "demo" can only come from the tree built
    // by the call above.
    c.s.SiteId.clear();
    ASSERT_TRUE(MakeRecord(c, m, "http://host/", "", root + "/x"));
    EXPECT_STREQ("demo", m.Rec(0, 0).AcTitle);
    pfs::MakeDirs(root + "/User/Guest/Site");
    std::string message;
    ASSERT_EQ(TSaveResult::Saved, m.SaveTreeRecord(0, message)) << message;
    EXPECT_TRUE(pfs::IsFile(root + "/User/Guest/Site/demo_0.tre"));
}

// Kind names are compared with their case: "HTML" is 1, but "html" falls to 5 like an unknown
// kind.
TEST(LinkTree, RecordKinds) {
    for (const auto& [name, type] : std::vector<std::pair<const char*, int>>{
             {"HTML", 1}, {"GIF", 2}, {"JPEG", 2}, {"PNG", 2}, {"ENTRY", 3}, {"CGI", 5}, {"", 5}, {"html", 5}})
        EXPECT_EQ(type, GetRecordKind(name)) << name;
}

}  // namespace
