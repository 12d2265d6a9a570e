// Showing, moving and deleting members and entries in the trees, without a
// display: member files, the material list, the list's order, the tree
// menu, search hits, drops and the entry files.
#include "sitebuilder/site/SiteShow.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/fs/Fs.h"
#include "shared/core/EntryRead.h"
#include "shared/core/TextUtil.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/site/SiteDrag.h"
#include "sitebuilder/site/SiteEntry.h"

namespace {

// Builds a record from a zeroed one, so fields not given stay zero. The type goes into both AcType
// and AcExtent: the material list filters by AcExtent, so a record with only AcType set would be
// left out of it.
TArCommon Rec(int folder, int type, const std::string& name, const std::string& path = "",
              const std::string& user = "", const std::string& title = "") {
    TArCommon r = ZeroRecord();
    r.AcFolder = static_cast<std::uint8_t>(folder);
    r.AcType = r.AcExtent = type;
    StrToFixedBuf(name, r.AcName);
    StrToFixedBuf(path, r.AcPath);
    StrToFixedBuf(user, r.AcUser);
    StrToFixedBuf(title, r.AcTitle);
    return r;
}

// A temporary system root with the users Guest and Other, and a model that points to it. The order
// of the members matters: root is built from tmp and base from root, so tmp must be declared
// first. The constructor makes folders only; a test that needs records calls Build or adds its
// own.
struct TRoot {
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    std::string base = root + "/site";
    TSiteModel m;
    TRoot() {
        pfs::MakeDirs(base + "/img");
        pfs::MakeDirs(root + "/User/Guest/Entry");
        pfs::MakeDirs(root + "/User/Other/Entry");
        m.sysRoot = root;
        m.pbUserDir = root + "/User/Guest";
        m.user = "Guest";
        // The entry functions take no model, so their roots are set separately. Each fixture
        // points them at its own folder again, and GetEntryFileName may be used only after this.
        SetEntryRoots(root, root + "/User", root + "/User/Guest/Module");
    }
    // site: index.htm (2000 bytes), img/ (folder, a.gif of 1 byte, b.gif
    // missing), data.dat (kind 4), an AP folder with a page below.
    int index = 0, img = 0, a = 0, b = 0, dat = 0, ap = 0, apPage = 0;
    // Record 0 goes in first because its name is the base folder for the relative paths of the
    // others. The numbers AddAt returns are kept, since the tests name members, parents and drop
    // targets by them. The AP folder and its page have empty paths, so in the tree they lie below
    // "app" but on disk they resolve to the base folder.
    void Build() {
        m.AddAt(0, Rec(1, 0, base), kLastChild, -1);
        index = m.AddAt(0, Rec(0, 1, "index.htm"), kLastChild, 0);
        img = m.AddAt(0, Rec(1, 0, "img", "img"), kLastChild, 0);
        a = m.AddAt(0, Rec(0, 2, "a.gif", "img"), kLastChild, img);
        b = m.AddAt(0, Rec(0, 2, "b.gif", "img"), kLastChild, img);
        dat = m.AddAt(0, Rec(0, 4, "data.dat"), kLastChild, 0);
        ap = m.AddAt(0, Rec(1, 8, "app"), kLastChild, 0);
        apPage = m.AddAt(0, Rec(0, 1, "ap.htm"), kLastChild, ap);
        kel::WriteBytes(base + "/index.htm", std::string(2000, 'x'));
        kel::WriteBytes(base + "/img/a.gif", "g");
        kel::WriteBytes(base + "/data.dat", "0001\tA\r\n");
    }
    // The nodes are a copy of the tree as it stands; call this again after adding records.
    std::vector<TTreeNode> Nodes() { return KinouTreeNodes(m, 0); }
    // Writes the three files that make up an entry. Only the ".ess" text is chosen by the caller;
    // the other two get a fixed line, enough for tests that copy or delete the entry as a whole.
    void Entry(const std::string& user, const std::string& entry, const std::string& ess) {
        kel::WriteBytes(GetEntryFileName(user, entry, ".ess"), ess);
        kel::WriteBytes(GetEntryFileName(user, entry, ".ent"), "001\tLabel\r\n");
        kel::WriteBytes(GetEntryFileName(user, entry, ".ext"), "001\tLabel\r\n");
    }
};

// One file name is resolved below each form of path. The folders "sub" and "listed" are never
// created, so the result must come from the text alone and not from what is on disk.
TEST(SiteShow, HTMLFileNameOverThePathForms) {
    TRoot r;
    r.m.AddAt(0, Rec(1, 0, r.base), kLastChild, -1);
    struct Case {
        std::string path, want;
    } cases[] = {
        {"", r.base + "/p.htm"},
        {"sub", r.base + "/sub/p.htm"},
        {"$SYSROOT/User/Guest/HTML", r.root + "/User/Guest/HTML/p.htm"},
        {"/top", r.tmp / "listed" + "/top/p.htm"},
    };
    for (const Case& c : cases) {
        const int i = r.m.AddAt(0, Rec(0, 1, "p.htm", c.path), kLastChild, 0);
        std::string file, message;
        EXPECT_TRUE(GetHTMLFIleName(r.m, 0, i, r.tmp / "listed", file, message)) << c.path << message;
        EXPECT_EQ(c.want, file) << c.path;
    }
    // This joins to root + "/site/../out", which normalizes to root + "/out" and so lies outside
    // the base folder.
    const int bad = r.m.AddAt(0, Rec(0, 1, "p.htm", "../out"), kLastChild, 0);
    std::string file, message;
    EXPECT_FALSE(GetHTMLFIleName(r.m, 0, bad, "", file, message));

    // A user's page without a path lies in the user's HTML folder; names
    // that are not bare are refused.
    const int own = r.m.AddAt(0, Rec(0, 1, "mine.htm", "", "Guest"), kLastChild, 0);
    // The record has a user and no path, so its file comes from the system root and not from the
    // site's base. The empty rootPath plays no part here.
    ASSERT_TRUE(HyoujiHTMLFile(r.m, 0, own, "", file, message));
    EXPECT_EQ(r.root + "/User/Guest/HTML/mine.htm", file);
    const int evil = r.m.AddAt(0, Rec(0, 1, "x.htm", "", ".."), kLastChild, 0);
    EXPECT_FALSE(HyoujiHTMLFile(r.m, 0, evil, "", file, message));
    // The message names the part that was refused, here the user and not the file name.
    EXPECT_EQ("Not Exists:..", message);
}

TEST(SiteShow, PictureOfAnImageMemberAndTheUserOfANode) {
    TRoot r;
    r.Build();
    // Records are numbered per array, and the base is read from record 0 of the same array. Array
    // 5 therefore needs its own base record before a member in it can be resolved.
    r.m.AddAt(5, Rec(1, 0, r.base), kLastChild, -1);
    const int linked = r.m.AddAt(5, Rec(0, 2, "a.gif", "img"), kLastChild, 0);
    struct Case {
        int tag, record;
        std::string user, nodeText, file, want;  // want "": refused
    } cases[] = {
        {0, r.a, "Guest", "ignored", "/else/x.gif", r.base + "/img/a.gif"},  // link trees: the record's file
        {5, linked, "", "", "", r.base + "/img/a.gif"},
        {2, r.a, "Guest", "a.gif", "/given//x.gif", "/given/x.gif"},  // other trees: the file given
        {2, r.a, "Sys", "pic.png", "", r.root + "/User/Sys/Images/pic.png"},  // else the node in the user's Images
        {7, r.a, "Guest", "../x.png", "", ""},
        {7, r.a, "..", "x.png", "", ""},
        {7, r.a, "", "x.png", "", ""},
    };
    for (const Case& c : cases) {
        std::string out, message;
        // The rootPath can be empty because no record used here has a path that starts with "/".
        const bool ok = GazouFile(r.m, c.tag, c.record, "", c.user, c.nodeText, c.file, out, message);
        EXPECT_EQ(!c.want.empty(), ok) << c.tag << " " << c.nodeText << " " << message;
        if (ok) {
            EXPECT_EQ(c.want, out) << c.tag << " " << c.nodeText;
        }
    }

    TEntryList list;
    // The list holds one entry, of user Other. In the table below, images 4, 10 and 18 give the
    // node's own text whatever parentData is, while 2 and 17 look up the entry at parentData: 0
    // gives "Other", and 5 lies past the end and gives an empty user.
    list.CreateNewEntry("Other", "Order", 0);
    struct UserCase {
        int image;
        int parentData;
        std::string want;
    } users[] = {{4, 0, "Node"}, {10, 7, "Node"}, {18, -1, "Node"}, {2, 0, "Other"},
                 {17, 0, "Other"}, {2, 5, ""}, {0, -1, ""}, {12, 0, ""}, {3, 0, ""}};
    for (const UserCase& u : users) EXPECT_EQ(u.want, GetNodeUser(u.image, "Node", u.parentData, list)) << u.image;
}

TEST(SiteShow, MaterialListChildrenAllKindsAndSizes) {
    TRoot r;
    r.Build();
    const std::vector<TTreeNode> nodes = r.Nodes();
    const std::vector<std::string> labels{"HTML", "画像", "エントリ", "データ", "その他"};
    TSozaiFilter f;
    // Direct children of the root: the image folder (image 0) is skipped.
    std::vector<TSozaiRow> rows = SozaiIchiran(r.m, 0, nodes, 0, f, r.base, labels);
    std::vector<std::string> names;
    for (const TSozaiRow& row : rows) names.push_back(row.name);
    // The AP folder is a direct child as well, but its kind 8 lies outside the kinds 1 to 5.
    EXPECT_EQ((std::vector<std::string>{"index.htm", "data.dat"}), names);
    EXPECT_EQ("2", rows[0].sizeKB);  // 2000 bytes, rounded up
    EXPECT_EQ("HTML", rows[0].kind);
    // This is the parent's position in the node list, as text.
    EXPECT_EQ("0", rows[0].oyaNo);
    EXPECT_FALSE(rows[0].ymd.empty());

    // "全件表示": every later node, in tree order; a missing file has no date
    // or size; the AP folder (image 4) is listed only by its kind (8: none).
    f.zenken = true;
    rows = SozaiIchiran(r.m, 0, nodes, 0, f, r.base, labels);
    names.clear();
    for (const TSozaiRow& row : rows) names.push_back(row.name);
    EXPECT_EQ((std::vector<std::string>{"index.htm", "a.gif", "b.gif", "data.dat", "ap.htm"}), names);
    // a.gif has one byte: (1 + 1023) / 1024 = 1.
    EXPECT_EQ("1", rows[1].sizeKB);
    // b.gif has a record but no file, and still keeps its row.
    EXPECT_EQ("", rows[2].ymd);
    EXPECT_EQ("", rows[2].sizeKB);

    // Kind filters, and HTTP without dates.
    f.kind[2] = false;
    f.http = true;
    rows = SozaiIchiran(r.m, 0, nodes, 0, f, r.base, labels);
    // Without kind 2 both pictures drop out, which leaves index.htm, data.dat and ap.htm.
    ASSERT_EQ(3u, rows.size());
    // index.htm exists with 2000 bytes, so only the http flag can have emptied its size.
    EXPECT_EQ("", rows[0].sizeKB);

    // A folder without members lists nothing.
    const int empty = r.m.AddAt(0, Rec(1, 0, "empty", "empty"), kLastChild, 0);
    // The node list is taken again because the earlier one does not hold the new folder.
    // SozaiIchiran wants a position while AddAt returned a record number, so the loop below looks
    // for the node that carries the record.
    const std::vector<TTreeNode> more = r.Nodes();
    int p = -1;
    for (std::size_t k = 0; k < more.size(); ++k)
        if (more[k].data == empty) p = static_cast<int>(k);
    EXPECT_TRUE(SozaiIchiran(r.m, 0, more, p, TSozaiFilter(), r.base, labels).empty());
}

// The pairs cover both ways of comparing. "9" and "10" go by value, and so do "-3" and "2"; "10a"
// is no integer, so "9" against it goes by text, where "9" follows "1".
TEST(SiteShow, SortCompareAndOrder) {
    struct Case {
        const char *x, *y;
        int sign;
    } cases[] = {{"9", "10", -1}, {"10", "9", 1}, {"abc", "abd", -1}, {"9", "10a", 1}, {"5", "5", 0}, {"-3", "2", -1}};
    for (const Case& c : cases) {
        const int got = SozaiCompare(c.x, c.y);
        // Only the sign of the result is promised, so it is reduced to -1, 0 or 1 before the
        // comparison.
        EXPECT_EQ(c.sign, (got > 0) - (got < 0)) << c.x << " " << c.y;
    }
    TSortState s;
    // The column starts at -1, so the first click counts as a new column and sorts ascending.
    s.Click(5);
    EXPECT_FALSE(s.descending);
    s.Click(5);
    EXPECT_TRUE(s.descending);
    s.Click(0);
    EXPECT_FALSE(s.descending);
}

TEST(SiteShow, MenuItemsForAMember) {
    struct Case {
        int tag, image, type;
        bool newFolder, kanri, kanriChecked, ap, apChecked, wizard, entry, editor;
    } cases[] = {
        {3, 0, 0, true, true, true, false, false, false, false, false},   // folder of a model tree
        {8, 4, 8, true, true, false, true, true, true, false, false},     // AP folder
        {3, 15, 3, true, false, false, false, false, true, true, true},   // entry in a model tree
        {0, 17, 1, false, false, false, false, false, false, false, true},// HTML member of a link tree
    };
    for (const Case& c : cases) {
        // editorShown is false for each case, so an editor flag that comes out true was set by the
        // function itself.
        const TPopMenuDesign d = ChangePopMenuDesign(c.tag, c.image, c.type, false);
        EXPECT_EQ(c.newFolder, d.newFolder) << c.tag << "/" << c.type;
        EXPECT_EQ(c.kanri, d.kanri) << c.type;
        EXPECT_EQ(c.kanriChecked, d.kanriChecked) << c.type;
        EXPECT_EQ(c.ap, d.ap) << c.type;
        EXPECT_EQ(c.apChecked, d.apChecked) << c.type;
        EXPECT_EQ(c.wizard, d.wizard) << c.type;
        EXPECT_EQ(c.entry, d.entry) << c.type;
        EXPECT_EQ(c.editor, d.editor) << c.type;
    }
}

// One address for each kind of hit. The order of the tests in ResultTarget decides the kind, so a
// change there should be tried against these texts first.
TEST(SiteShow, SearchHitsAsViews) {
    TResultTarget t = ResultTarget("/srv/site/Board.dat");
    EXPECT_EQ(TResultTarget::Data, t.kind);
    // The first three characters, "/C|", are cut, and what is left is already an absolute path.
    t = ResultTarget("/C|/srv/site/a.htm");
    EXPECT_EQ(TResultTarget::Page, t.kind);
    EXPECT_EQ("/srv/site/a.htm", t.path);
    t = ResultTarget("file:///srv/bn/Demo!Order.htm");
    EXPECT_EQ(TResultTarget::Entry, t.kind);
    EXPECT_EQ("Demo", t.user);
    EXPECT_EQ("Order", t.entry);
    // An entry hit carries its local path as well as the two names.
    EXPECT_EQ("/srv/bn/Demo!Order.htm", t.path);
    EXPECT_EQ(TResultTarget::Outside, ResultTarget("http://example.com/").kind);
    // ".." is not a bare name, so the text is handled as a plain local page.
    EXPECT_NE(TResultTarget::Entry, ResultTarget("/srv/bn/..!y.htm").kind);
    EXPECT_EQ("Board.dat", DataFileName("Board"));
}

TEST(SiteDrag, MovesCopiesAndRefusals) {
    TRoot r;
    r.Build();
    std::string message;
    // A drop on a page lands before it as a sibling; a drop on a folder or an AP folder lands
    // inside it as the last child.
    EXPECT_EQ(kBefore, GetTsuikaMode(r.m, 0, r.index));
    EXPECT_EQ(kLastChild, GetTsuikaMode(r.m, 0, r.img));
    EXPECT_EQ(kLastChild, GetTsuikaMode(r.m, 0, r.ap));

    // A move before a sibling: the copy stands before index.htm, the source goes.
    int made = MoveResource(r.m, 0, r.dat, 0, r.index, false, false, message);
    ASSERT_GE(made, 0) << message;
    EXPECT_EQ(made, r.m.Children(0, 0)[0]);
    // The source is hidden and not taken out of the array, so its number can still be used to ask
    // about it.
    EXPECT_TRUE(r.m.IsHidden(0, r.dat));
    // Into a folder, with Ctrl: the source stays.
    made = MoveResource(r.m, 0, r.index, 0, r.img, false, true, message);
    ASSERT_GE(made, 0);
    // The drop on a folder makes that folder the parent of the new record.
    EXPECT_EQ(r.img, r.m.Rec(0, made).AcOyaNo);
    EXPECT_FALSE(r.m.IsHidden(0, r.index));

    // An AP folder two levels deep is recreated below the drop.
    const int inner = r.m.AddAt(0, Rec(1, 8, "inner"), kLastChild, r.ap);
    // The subtree to move is now ap with ap.htm and inner, and inner with deep.htm, so a copy of
    // the direct children alone would not pass the checks below.
    r.m.AddAt(0, Rec(0, 1, "deep.htm"), kLastChild, inner);
    made = MoveResource(r.m, 0, r.ap, 0, r.img, false, false, message);
    ASSERT_GE(made, 0);
    const std::vector<int>& kids = r.m.Children(0, made);
    ASSERT_EQ(2u, kids.size());
    // The children keep their order: ap.htm was added before inner.
    EXPECT_STREQ("ap.htm", r.m.Rec(0, kids[0]).AcName);
    ASSERT_EQ(1u, r.m.Children(0, kids[1]).size());
    EXPECT_STREQ("deep.htm", r.m.Rec(0, r.m.Children(0, kids[1])[0]).AcName);

    // Into its own subtree, or onto itself: refused, nothing added.
    const int count = r.m.Count(0);
    // kids[1] is the copy of inner, which lies below made; a move there would hang the folder
    // below itself.
    EXPECT_LT(MoveResource(r.m, 0, made, 0, kids[1], false, false, message), 0);
    // The copy flag does not lift the refusal: even with the source kept, a folder cannot be
    // dropped onto itself.
    EXPECT_LT(MoveResource(r.m, 0, made, 0, made, false, true, message), 0);
    EXPECT_EQ(count, r.m.Count(0));

    // A deleted member hides its subtree.
    EXPECT_TRUE(SakujoRecord(r.m, 0, made));
    // Only made was deleted; its child counts as hidden through the parent.
    EXPECT_TRUE(r.m.IsHidden(0, kids[1]));
}

TEST(SiteDrag, EntryOfAnotherUserIntoAPublicSite) {
    TRoot r;
    r.Build();
    // Only Other's files are written. Guest has no entry "Order" yet, so any file found under
    // Guest later must come from the copy.
    r.Entry("Other", "Order", "x\t220\tx\tTitle\r\n");
    const int other = r.m.AddAt(0, Rec(0, 3, "Order", "", "Other"), kLastChild, 0);
    std::string message;
    // "管理用": nothing copied, the member keeps its user.
    int made = MoveResource(r.m, 0, other, 0, r.img, false, true, message);
    ASSERT_GE(made, 0);
    EXPECT_STREQ("Other", r.m.Rec(0, made).AcUser);
    EXPECT_FALSE(pfs::Exists(GetEntryFileName("Guest", "Order", ".ent")));
    // "公開用": the three files are copied and the member is Guest's.
    made = MoveResource(r.m, 0, other, 0, r.img, true, true, message);
    ASSERT_GE(made, 0) << message;
    // The new owner is the model's own user, which the fixture sets to "Guest".
    EXPECT_STREQ("Guest", r.m.Rec(0, made).AcUser);
    for (const char* e : {".ent", ".ess", ".ext"}) EXPECT_TRUE(pfs::IsFile(GetEntryFileName("Guest", "Order", e)));
    // Again: the copy would replace Guest's entry, so the owner is asked.
    int asked = 0;
    // The comma counts the question and then answers no. One question is expected for the whole
    // entry, not one for each of its three files, and the refusal must come back as a negative
    // result.
    r.m.confirmReplace = [&](const std::string&, const std::string&) { return ++asked, false; };
    EXPECT_LT(MoveResource(r.m, 0, other, 0, r.img, true, true, message), 0);
    EXPECT_EQ(1, asked);

    // The entry window's drop and the member panel's drop.
    made = DragEntry(r.m, 0, r.index, "Guest", "Order", "注文", message);
    ASSERT_GE(made, 0);
    // A dropped entry becomes a member of type 3, the entry type.
    EXPECT_EQ(3, r.m.Rec(0, made).AcType);
    // The user becomes part of a file path, so a text such as "../x" is refused.
    EXPECT_LT(DragEntry(r.m, 0, r.index, "../x", "Order", "", message), 0);
    made = DragSozai(r.m, 0, r.index, 3, -1, message);
    EXPECT_LT(made, 0);  // model tree is empty: no drop record
}

TEST(SiteEntry, DescriptionBlockReadAndSaved) {
    TRoot r;
    r.Entry("Guest", "Order", "0000\t220\tx\t注文票\r\n0990\t備考\r\n0991\r\n古い説明\r\n");
    std::string title, remark;
    std::vector<std::string> comment;
    ASSERT_TRUE(GetCommentPath("Guest", "Order", title, remark, comment));
    EXPECT_EQ("注文票", title);
    EXPECT_EQ("備考", remark);
    EXPECT_EQ(std::vector<std::string>{"古い説明"}, comment);

    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    // The current folder is switched to the temporary one, so that the check for a leftover
    // "WinEntry.tmp" looks where a file named without a folder would land. The folder belongs to
    // the whole process, so the old one is kept and set again afterwards.
    ASSERT_EQ(0, chdir(r.tmp.path().c_str()));
    std::string message;
    EXPECT_TRUE(SaveEntryComment("Guest", "Order", {"一行目", "二行目"}, message));
    // The second save has fewer lines than the first. The text expected below holds only this one,
    // so a save must replace the whole block and leave no line of the longer one behind.
    EXPECT_TRUE(SaveEntryComment("Guest", "Order", {"新しい説明"}, message));
    // An empty description is refused, and the file keeps the text of the save before.
    EXPECT_FALSE(SaveEntryComment("Guest", "Order", {}, message));
    EXPECT_FALSE(pfs::Exists(r.tmp / "WinEntry.tmp"));
    ASSERT_EQ(0, chdir(cwd));
    EXPECT_EQ("0000\t220\tx\t注文票\r\n0990\t備考\r\n0991\r\n新しい説明\r\n",
              kel::ReadBytes(GetEntryFileName("Guest", "Order", ".ess")));

    // Without a marker it is appended after the last line.
    r.Entry("Guest", "Plain", "0000\t220\tx\tT\r\n");
    EXPECT_TRUE(SaveEntryComment("Guest", "Plain", {"説明"}, message));
    // The marker 0991 is written along with the text, so a later read finds the block.
    EXPECT_EQ("0000\t220\tx\tT\r\n0991\r\n説明\r\n", kel::ReadBytes(GetEntryFileName("Guest", "Plain", ".ess")));
    EXPECT_FALSE(SaveEntryComment("..", "Plain", {"x"}, message));
}

TEST(SiteEntry, AnalysisDeletionAndTheRecordClient) {
    TRoot r;
    r.Build();
    auto item = [](int n, const std::string& kind, const std::string& value, const std::string& col6,
                   const std::string& code) {
        char num[8];
        // The number is padded to three digits, so 1 becomes "001".
        std::snprintf(num, sizeof num, "%3.3d", n);
        // Columns 1..7 of a line: number, kind, (3), value, (5), column 6, code.
        return std::string(num) + "\t" + kind + "\t\t" + value + "\t\t" + col6 + "\t" + code + "\r\n";
    };
    // Items 2 and 3 have the same code, but item 3 has no value, so two data files are expected
    // and not three. Items 4 to 6 give one embedded page, one output entry and one program; the
    // last two take their name from column 6 and not from the value.
    std::string ext = item(1, "Text", "Order.dat", "", "800") + item(2, "Text", "Stock.dat", "", "450") +
                      item(3, "Text", "", "", "450") + item(4, "Label", "part.htm", "", "811") +
                      item(5, "Submit", "", "OutList", "13") + item(6, "Submit", "", "calc.cgi", "19");
    kel::WriteBytes(GetEntryFileName("Guest", "Order", ".ext"), ext);
    TEntryRefs refs;
    std::string message;
    ASSERT_TRUE(BunsekiEntry("Guest", "Order", refs, message)) << message;
    EXPECT_EQ((std::vector<std::string>{"Order.dat", "Stock.dat"}), refs.dataFiles);
    EXPECT_EQ("part.htm", refs.embeddedHtml);
    EXPECT_EQ("OutList", refs.outputEntry);
    EXPECT_EQ("calc.cgi", refs.program);
    EXPECT_FALSE(BunsekiEntry("Guest", "Missing", refs, message));
    EXPECT_NE(std::string::npos, message.find("Cannot Read(Entry)"));

    const int e = r.m.AddAt(0, Rec(0, 3, "Order", "", "Guest"), kLastChild, 0);
    // Five members are made, in the order of the findings: two data files, the embedded page, the
    // output entry and the program. Their types are 4, 4, 1, 3 and 5, which the checks below read
    // at positions 0, 2, 3 and 4.
    EXPECT_EQ(5, EntryKaiseki(r.m, 0, e, message));
    const std::vector<int>& below = r.m.Children(0, e);
    ASSERT_EQ(5u, below.size());
    EXPECT_EQ(4, r.m.Rec(0, below[0]).AcType);
    EXPECT_EQ(1, r.m.Rec(0, below[2]).AcType);
    EXPECT_EQ(3, r.m.Rec(0, below[3]).AcType);
    EXPECT_EQ(5, r.m.Rec(0, below[4]).AcType);

    // Deletion needs the ".ent".
    kel::WriteBytes(GetEntryFileName("Guest", "Half", ".ess"), "x\r\n");
    kel::WriteBytes(GetEntryFileName("Guest", "Half", ".ext"), "x\r\n");
    EXPECT_FALSE(SakujoEntry("Guest", "Half", message));
    // A refused deletion must leave the files that do exist in place.
    EXPECT_TRUE(pfs::IsFile(GetEntryFileName("Guest", "Half", ".ess")));
    r.Entry("Guest", "Gone", "x\r\n");
    EXPECT_TRUE(SakujoEntry("Guest", "Gone", message));
    for (const char* x : {".ent", ".ess", ".ext"}) EXPECT_FALSE(pfs::Exists(GetEntryFileName("Guest", "Gone", x)));

    // "Merrow" on PATH receives the user and the entry as two arguments.
    const std::string bin = r.tmp / "bin", report = r.tmp / "report.txt";
    pfs::MakeDirs(bin);
    // The helper program is copied under the name that is looked up on PATH, and the checks below
    // read its arguments from the report it writes.
    ASSERT_TRUE(pfs::CopyFile(KEL_TESTBINDIR "/ArgvReport", bin + "/Merrow"));
    chmod((bin + "/Merrow").c_str(), 0755);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The new folder goes in front of the old PATH so that this copy is found first. A child
    // process takes over the environment when it starts, so both variables must be set before the
    // call.
    setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
    setenv("KEL_ARGV_REPORT", report.c_str(), 1);
    const bool started = ExecDataClien("Demo", "Order", message);
    // PATH is put back before the assertion, since a failed one leaves the test at once and later
    // tests would run with the changed value.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(started) << message;
    // Another process writes the report, so the test polls for its closing "#end": at most 500
    // times 10000 microseconds, five seconds in all.
    for (int i = 0; i < 500 && kel::ReadBytes(report).find("#end") == std::string::npos; ++i) usleep(10000);
    unsetenv("KEL_ARGV_REPORT");
    // Position 0 means that the report begins with these lines: the user and the entry came as two
    // separate arguments, with none before or after them.
    EXPECT_EQ(0u, kel::ReadBytes(report).find("Demo\nOrder\n#fds"));
    EXPECT_FALSE(ExecDataClien("Demo", "../x", message));
}

}  // namespace
