// The site model: tree files written from the records and read back, the
// original's files, member operations and the folder scan.
#include "sitebuilder/site/SiteModel.h"

#include <gtest/gtest.h>

#include "platform/fs/Fs.h"
#include "shared/core/EntryRead.h"
#include "shared/core/TextUtil.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/site/SiteViews.h"

namespace {

// The tests copy these trees into a temporary folder before reading them, so a save cannot touch
// the shipped files.
const std::string kShipped = KEL_TESTDATA "/../../data/Setup/Site";

// Starts from ZeroRecord, so a field not passed here, such as the date, stays zero. The type also
// goes into `AcExtent`; a test that needs the two to differ must change the record afterwards.
TArCommon Rec(int folder, int type, const std::string& name, const std::string& title = "",
              const std::string& user = "", const std::string& path = "", const std::string& comment = "") {
    TArCommon r = ZeroRecord();
    r.AcFolder = static_cast<std::uint8_t>(folder);
    r.AcType = r.AcExtent = type;
    StrToFixedBuf(name, r.AcName);
    StrToFixedBuf(title, r.AcTitle);
    StrToFixedBuf(user, r.AcUser);
    StrToFixedBuf(path, r.AcPath);
    StrToFixedBuf(comment, r.AcComment);
    return r;
}

// The expected file holds @ROOT@ where the temporary root belongs, because that path differs from
// run to run.
std::string Subst(std::string text, const std::string& root) {
    ReplaceAll("@ROOT@", root, text);
    return text;
}

// A system root with the user Guest's folders and a model on it.
struct TRoot {
    // Must stay the first member: `root` is built from it, and as the last one destroyed it keeps
    // the folder alive while the model exists.
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    std::vector<std::string> logged;
    TSiteModel m;
    TRoot() {
        pfs::MakeDirs(root + "/User/Guest/Site");
        m.sysRoot = root;
        m.pbUserDir = root + "/User/Guest";
        m.user = "Guest";
        // The lambda holds `this`, so a TRoot must stay where it was built; copied or moved, its
        // model would log into the old object.
        m.log = [this](const std::string& s) { logged.push_back(s); };
        // The entry roots are set through a free function, not through the model's fields, so each
        // TRoot points them at its own temporary folder before any entry is copied.
        SetEntryRoots(root, root + "/User", root + "/User/Guest/Module");
    }
    std::string Tre(const std::string& name) { return kel::ReadBytes(m.pbUserDir + "/Site/" + name); }
    // The file name comes from record 0's title in the array GetSx gives for the tag, so the array
    // needs a record 0 whose title is the tree's identifier. A failed save is reported but does
    // not stop the test.
    std::string Save(int tag) {
        std::string msg;
        EXPECT_EQ(TSaveResult::Saved, m.SaveTreeRecord(tag, msg)) << msg;
        return Tre(std::string(m.Rec(GetSx(tag), 0).AcTitle) + "_0.tre");
    }
    // The fixture site in array 0.
    void BuildFixture() {
        // Record 0 carries the base folder as its name and the identifier as its title. The calls
        // below fix the indexes the tests use: 1 sub, 2 app, 3 inner, 4 Order, 5 Order.dat, 6
        // index.htm, 7 the unnamed record, 8 child.htm, 9 gone.htm, 10 below-gone.htm.
        TArCommon site = Rec(1, 0, root + "/User/Guest/HTML", "Demo");
        site.AcExtent = 0;
        m.AddAt(0, site, kLastChild, -1);
        const int sub = m.AddAt(0, Rec(1, 0, "sub", "", "", "sub"), kLastChild, 0);
        const int app = m.AddAt(0, Rec(1, 8, "app", "アプリ", "Guest"), kLastChild, sub);
        const int inner = m.AddAt(0, Rec(1, 8, "inner", "", "Guest"), kLastChild, app);
        const int entry = m.AddAt(0, Rec(0, 3, "Order", "注文", "Guest", "", "ENTRY"), kLastChild, inner);
        m.AddDataRecord(0, entry, "Guest", {"Order.dat"});
        const int page = m.AddAt(0, Rec(0, 1, "index.htm", "", "", "", "HTML"), kLastChild, 0);
        // Rec gives only a const reference, hence the cast. The date is written straight away
        // because a later AddAt may move the array's records and leave a kept reference dangling.
        TryStrToDateTime("2024/05/06 07:08:09", const_cast<TArCommon&>(m.Rec(0, page)).AcYMD);
        // Type 0 without a name is the case a save leaves out; child.htm below it must then appear
        // under the site.
        const int unnamed = m.AddAt(0, Rec(0, 0, ""), kLastChild, 0);
        TArCommon child = Rec(0, 1, "child.htm", "", "", root + "/x", "HTML");
        StrToFixedBuf("p1", child.AcPage);
        TryStrToDateTime("2024/05/06", child.AcYMD);
        m.AddAt(0, child, kLastChild, unnamed);
        const int gone = m.AddAt(0, Rec(0, 1, "gone.htm"), kLastChild, 0);
        m.AddAt(0, Rec(0, 1, "below-gone.htm"), kLastChild, gone);
        // Only gone.htm is marked. below-gone.htm carries no mark of its own and is hidden through
        // its parent, so the save has to look further than the record itself.
        m.Delete(0, gone);
        // Serial numbers as the records' own indexes.
        for (int i = 0; i < m.Count(0); ++i) const_cast<TArCommon&>(m.Rec(0, i)).AcRenban = i;
    }
};

TEST(SiteModel, TheFixtureTreeWritesTheExactFileAndReadsBackEqual) {
    TRoot t;
    t.BuildFixture();
    const std::string written = t.Save(0);
    EXPECT_EQ(Subst(kel::ReadBytes(KEL_TESTDATA "/Fixture_0.tre"), t.root), written);

    TSiteModel back;
    back.sysRoot = t.root;
    back.pbUserDir = t.m.pbUserDir;
    std::string base, msg;
    ASSERT_TRUE(back.ReadSiteList(0, "Demo", false, base, msg)) << msg;
    EXPECT_EQ(t.root + "/User/Guest/HTML", base);
    // Eleven records went in; the unnamed one, gone.htm and the page below it are not written,
    // which leaves eight.
    ASSERT_EQ(8, back.Count(0));
    EXPECT_EQ(0.0, back.Rec(0, 1).AcYMD);
    // Record 4 is still Order and its parent 3 still inner, because the records left out all come
    // after them.
    EXPECT_EQ(3, back.Rec(0, 4).AcOyaNo);
    EXPECT_EQ(0, back.Rec(0, 7).AcOyaNo);  // the skipped node's child hangs on its parent
    EXPECT_STREQ("$SYSROOT/User/Guest/Data", back.Rec(0, 5).AcPath);
    // Written again from what was read: the same bytes.
    EXPECT_EQ(written, t.Save(0));
    EXPECT_EQ(written, (back.SaveTreeRecord(0, msg), t.Tre("Demo_0.tre")));
}

TEST(SiteModel, ReadsTheOriginalsFilesAsTheyAre) {
    TRoot t;
    pfs::CopyFile(KEL_TESTDATA "/Gap_0.tre", t.m.pbUserDir + "/Site/Gap_0.tre");
    std::string base, msg;
    ASSERT_TRUE(t.m.ReadSiteList(5, "Gap", false, base, msg)) << msg;
    EXPECT_EQ(t.root + "/Sites/Old", base);
    ASSERT_EQ(5, t.m.Count(5));
    EXPECT_EQ(1, t.m.Rec(5, 2).AcOyaNo);  // "0003" under "0001"
    // Positions and indexes part here: the line at position 3 is record 2, since no line has
    // position 2. Taking field 6 as an index would make this record its own parent.
    EXPECT_EQ(2, t.m.Rec(5, 3).AcOyaNo);  // field 6 names position 3: the third line
    // The data manager's appended line: an entry below the site.
    EXPECT_EQ(0, t.m.Rec(5, 4).AcOyaNo);
    EXPECT_EQ(3, t.m.Rec(5, 4).AcType);
    EXPECT_STREQ("Sales", t.m.Rec(5, 4).AcName);
    EXPECT_NE(0.0, t.m.Rec(5, 4).AcYMD);
    EXPECT_STREQ("ページＡ", t.m.Rec(5, 2).AcTitle);

    // The shipped model trees.
    struct Case { const char* file; bool plain; int tag; const char* title; const char* base; int count; };
    // Tags 3, 8 and 0 each use the array of their own number, so the loop can pass `c.tag` both as
    // the tag and as the array index.
    for (const Case& c : {Case{"SiteKinou_3", true, 3, "SiteKinou_3", "/User/Guest/HTML", 4},
                          Case{"SiteKinou_8", true, 8, "SiteKinou_8", "/User/Guest/HTML", 4},
                          Case{"USER", false, 0, "USER", "/User/Guest", 3}}) {
        const std::string file = std::string(c.file) + (c.plain ? ".tre" : "_0.tre");
        pfs::CopyFile(kShipped + "/" + file, t.m.pbUserDir + "/Site/" + file);
        ASSERT_TRUE(t.m.ReadSiteList(c.tag, c.file, c.plain, base, msg)) << msg;
        EXPECT_EQ(t.root + c.base, base) << file;
        EXPECT_STREQ(c.title, t.m.Rec(c.tag, 0).AcTitle);
        EXPECT_EQ(c.count, t.m.Count(c.tag)) << file;
        EXPECT_EQ(1, t.m.Rec(c.tag, 2).AcOyaNo) << file;
    }
    EXPECT_FALSE(t.m.ReadSiteList(0, "Missing", false, base, msg));
    EXPECT_EQ("Not Found:" + t.m.pbUserDir + "/Site/Missing_0.tre", msg);
    // An empty file opens but has no lines, so the read fails. Array 0 still holds the USER tree
    // from the last round of the loop, which the check below relies on.
    kel::WriteBytes(t.m.pbUserDir + "/Site/Empty_0.tre", "");
    EXPECT_FALSE(t.m.ReadSiteList(0, "Empty", false, base, msg));
    EXPECT_EQ("USER", std::string(t.m.Rec(0, 0).AcTitle));  // the array stays
}

TEST(SiteModel, DeleteMoveAndOneUpShowInTheFile) {
    TRoot t;
    t.BuildFixture();
    std::string msg;
    // The page index.htm (6) before the folder sub (1), and the entry (4) into sub.
    ASSERT_TRUE(t.m.Move(0, 6, kBefore, 1, msg));
    // Order takes its data record 5 along, so Order.dat is expected right below it in the file.
    ASSERT_TRUE(t.m.Move(0, 4, kLastChild, 1, msg));
    // Record 3 (inner) lies below app, which lies below sub, so this move would cut the branch off
    // from the top level in a ring of parents.
    EXPECT_FALSE(t.m.Move(0, 1, kLastChild, 3, msg));  // into its own subtree
    EXPECT_TRUE(t.m.Delete(0, 2));                    // app with inner
    const std::vector<std::string> lines = SplitLines(t.Save(0));
    // Of the fixture's eight written records, app and inner are now gone: the site, index.htm,
    // sub, Order, Order.dat and child.htm remain.
    ASSERT_EQ(6u, lines.size());
    // Field 0 is the new position in the file, field 4 the record's own index and field 6 the
    // parent's position. Order's line thus starts with 0003, has 4 in field 4 and 2 in field 6, as
    // sub now stands at 0002.
    EXPECT_EQ(0u, lines[1].find("0001\t\t\t1\t6\t1\t0\t"));     // index.htm first
    EXPECT_EQ(0u, lines[2].find("0002\t1\t\t0\t1\t0\t0\t"));    // sub
    EXPECT_EQ(0u, lines[3].find("0003\t\t\t3\t4\t3\t2\t"));     // the entry in sub
    EXPECT_EQ(0u, lines[4].find("0004\t\t1\t4\t5\t4\t3\t"));    // its data below it
    EXPECT_EQ(std::string::npos, t.Tre("Demo_0.tre").find("inner"));
    // The save above does not clear the flag that the edits set; a caller who wants it cleared
    // uses SetChanged.
    EXPECT_TRUE(t.m.Changed(0));
    // One up among siblings.
    ASSERT_TRUE(t.m.OneUp(0, 1));
    // The earlier move had put index.htm before sub; one step up brings sub back to the front.
    EXPECT_EQ(1, t.m.Children(0, 0).front());
    // Every view leaves the deleted subtree out.
    for (const TTreeNode& n : LinkTreeNodes(t.m, 0, TStyleFilter{true, true, true, true}))
        EXPECT_TRUE(n.text != "app" && n.text != "inner" && n.text != "アプリ") << n.text;
}

TEST(SiteModel, CopiesRecordsWithTheirSubtreeAndEntries) {
    TRoot t;
    t.BuildFixture();
    // An entry of the user Demo in a second site, and Demo's entry files.
    for (const char* e : {".ext", ".ent", ".ess"}) kel::WriteBytes(t.root + "/User/Demo/Entry/Order" + std::string(e), e);
    // The second site fills array 5: 0 is the site, 1 the folder Forms, 2 Demo's entry and 3 the
    // static page. The copies below use these indexes.
    t.m.AddAt(5, Rec(1, 0, t.root + "/User/Demo/HTML", "Other"), kLastChild, -1);
    const int folder = t.m.AddAt(5, Rec(1, 7, "Forms"), kLastChild, 0);
    t.m.AddAt(5, Rec(0, 3, "Order", "", "Demo"), kLastChild, folder);
    t.m.AddAt(5, Rec(0, 1, "Demo!Order.htm", "", "", "bn/Mordaunt"), kLastChild, folder);
    std::string msg;
    // Guest's own Order would be replaced: the copy refuses.
    kel::WriteBytes(t.root + "/User/Guest/Entry/Order.ext", "mine");
    // Copying record 2 for Guest would replace Guest's Order.ext. No `confirmReplace` is set, so
    // there is nobody to ask and the copy ends with -1.
    EXPECT_EQ(-1, t.m.CopySubtree(5, 2, 0, kLastChild, 0, true, msg));
    EXPECT_EQ("mine", kel::ReadBytes(t.root + "/User/Guest/Entry/Order.ext"));
    // With the target out of the way, the copy of the whole folder can bring Demo's entry files
    // over.
    pfs::RemoveFile(t.root + "/User/Guest/Entry/Order.ext");

    // The anchor is sub, the first child of the site, so the copy becomes its sibling and takes
    // the front place.
    const int copy = t.m.CopySubtree(5, folder, 0, kBefore, 1, true, msg);
    ASSERT_GE(copy, 0) << msg;
    EXPECT_EQ(0, t.m.Rec(0, copy).AcOyaNo);
    EXPECT_EQ(copy, t.m.Children(0, 0).front());
    const std::vector<int>& kids = t.m.Children(0, copy);
    ASSERT_EQ(2u, kids.size());
    // With `reown` the entry goes to the model's current user, and its files are copied along with
    // the record, as the next check shows.
    EXPECT_STREQ("Guest", t.m.Rec(0, kids[0]).AcUser);
    EXPECT_EQ(".ent", kel::ReadBytes(t.root + "/User/Guest/Entry/Order.ent"));
    // The static page of an entry becomes the entry.
    EXPECT_EQ(3, t.m.Rec(0, kids[1]).AcType);
    // The user and the entry are taken from the page's name, split at the "!". This one stays with
    // Demo although the copy was made with `reown`.
    EXPECT_STREQ("Demo", t.m.Rec(0, kids[1]).AcUser);
    EXPECT_STREQ("Order", t.m.Rec(0, kids[1]).AcName);

    // CopyEntry: same names and an existing target are refused; names are bare.
    EXPECT_FALSE(t.m.CopyEntry("Demo", "Order", "Demo", msg));
    EXPECT_EQ("コピー不可", msg);
    // Guest has an Order since the subtree copy above, so without `replace` the call is refused.
    EXPECT_FALSE(t.m.CopyEntry("Demo", "Order", "Guest", msg));
    EXPECT_TRUE(t.m.CopyEntry("Demo", "Order", "Guest", msg, "", true)) << msg;
    // A bare new name does not help: the source name is checked as well, and "../Order" would lead
    // out of the Entry folder.
    EXPECT_FALSE(t.m.CopyEntry("Demo", "../Order", "Guest", msg, "X"));
}

TEST(SiteModel, AFileChangedOnDiskIsNotOverwrittenUnlessAsked) {
    TRoot t;
    pfs::CopyFile(kShipped + "/USER_0.tre", t.m.pbUserDir + "/Site/USER_0.tre");
    std::string base, msg;
    ASSERT_TRUE(t.m.ReadSiteList(0, "USER", false, base, msg));
    // The data manager appends a line meanwhile.
    const std::string appended = t.Tre("USER_0.tre") + "0003\t\t\t3\t0\t3\t0\t0\t2024/01/02\tGuest\tSales\t\r\n";
    // The extra line changes the file's size, which the model stamps along with the time.
    kel::WriteBytes(t.m.pbUserDir + "/Site/USER_0.tre", appended);
    EXPECT_EQ(TSaveResult::ChangedOnDisk, t.m.SaveTreeRecord(0, msg));
    EXPECT_EQ(appended, t.Tre("USER_0.tre"));
    // A forced save writes the records alone, so the line appended on disk is lost. It also renews
    // the stamp, which is why the plain save after it succeeds.
    EXPECT_EQ(TSaveResult::Saved, t.m.SaveTreeRecord(0, msg, true));
    EXPECT_EQ(TSaveResult::Saved, t.m.SaveTreeRecord(0, msg));  // now it is ours
    // No file without record 0.
    t.m.Clear(5);
    EXPECT_EQ(TSaveResult::Failed, t.m.SaveTreeRecord(5, msg));
}

TEST(SiteModel, AFolderScanKeepsTheStructureAndSkipsNamesThatWouldSplitALine) {
    TRoot t;
    const std::string site = t.tmp / "site";
    kel::WriteBytes(site + "/index.htm", "<html><title>Top</title></html>");
    kel::WriteBytes(site + "/bad\tname.htm", "x");
    kel::WriteBytes(site + "/img/logo.gif", "GIF");
    kel::WriteBytes(site + "/img/deep/page.html", "<title>Deep</title>");
    kel::WriteBytes(site + "/notes.txt", "not a kind");
    TSozaiKinds kinds;
    // A kind's number is its row counted from 1, so gif and jpg in the second row give type 2.
    kinds.SetTargetSozai({{"HTML", "htm;html"}, {"画像", "gif;jpg"}});
    std::string msg;
    ASSERT_TRUE(t.m.ScanFolderSite(0, site, "Scan", kinds, msg)) << msg;
    bool loggedSkip = false;
    for (const std::string& l : t.logged) loggedSkip = loggedSkip || l.find("bad\tname.htm") != std::string::npos;
    EXPECT_TRUE(loggedSkip);
    const std::string file = t.Save(0);
    for (const std::string& line : SplitLines(file)) {
        // A line has 15 fields and so 14 TABs; a name with a TAB in it would add one and shift the
        // fields behind it.
        EXPECT_EQ(14, std::count(line.begin(), line.end(), '\t')) << line;
        EXPECT_EQ(std::string::npos, line.find("bad"));
    }
    // Each record hangs on its folder's record.
    std::map<std::string, int> byName;
    for (int i = 0; i < t.m.Count(0); ++i) byName[t.m.Rec(0, i).AcName] = i;
    EXPECT_EQ(byName["img"], t.m.Rec(0, byName["logo.gif"]).AcOyaNo);
    EXPECT_EQ(byName["deep"], t.m.Rec(0, byName["page.html"]).AcOyaNo);
    EXPECT_EQ(2, t.m.Rec(0, byName["logo.gif"]).AcType);
    // Uses count because the index operator of a map would insert the missing name.
    EXPECT_EQ(0u, byName.count("notes.txt"));

    // A line whose folder was not listed, and an unknown extension.
    t.m.SiteListToArRecord(5, {site + "/", site + "/lost/a.htm", site + "/x.zzz"}, site, "List", kinds);
    // The base, a.htm and x.zzz: an extension of no kind does not drop a line given here, it only
    // leaves the type at 0. In the scan above, notes.txt was already left out of the list.
    ASSERT_EQ(3, t.m.Count(5));
    // No line named the folder "lost", so the page hangs on the root, while its path still says
    // where the file lies.
    EXPECT_EQ(0, t.m.Rec(5, 1).AcOyaNo);
    EXPECT_EQ(0, t.m.Rec(5, 2).AcType);
    EXPECT_STREQ("lost", t.m.Rec(5, 1).AcPath);
    // The folder view: titles from the pages, the missing parent under the root.
    const std::vector<TTreeNode> nodes = FolderTreeNodes(t.m, 0, site);
    std::map<std::string, TTreeNode> shown;
    for (const TTreeNode& n : nodes) shown[n.text] = n;
    ASSERT_EQ(1u, shown.count("Top"));
    ASSERT_EQ(1u, shown.count("Deep"));
    EXPECT_EQ("deep", nodes[static_cast<std::size_t>(shown["Deep"].parent)].text);
    const std::vector<TTreeNode> lost = FolderTreeNodes(t.m, 5, site);
    // The parent is a position in the node list, so 0 is the root's node.
    EXPECT_EQ(0, lost[1].parent);
}

}  // namespace
