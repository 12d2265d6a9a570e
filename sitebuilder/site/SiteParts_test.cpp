// The resolver, the services, the views' node lists, material kinds and the
// user list.
#include <gtest/gtest.h>

#include "platform/fs/Fs.h"
#include "shared/core/TextUtil.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/site/SitePath.h"
#include "sitebuilder/site/SiteServices.h"
#include "sitebuilder/site/SiteViews.h"
#include "sitebuilder/site/UserList.h"

namespace {

TEST(SitePath, ResolvesEachStoredFormBelowItsRoot) {
    struct Case { const char* path; const char* sysRoot; const char* expect; };  // "" expect: refused
    // The system root is left empty here because each case puts in its own.
    const TSiteRoots base{"", "/sites/demo", "/srv/www"};
    // A relative path goes below the base and a leading "/" below the site root, even when it
    // looks like a path in the system root ("/k/User" gives "/srv/www/k/User"). $SYSROOT counts
    // only as a whole first part, so "$SYSROOTX/a" is an ordinary relative path. Climbing out and
    // web addresses are refused.
    for (const Case& c : {Case{"", "/k", "/sites/demo"},
                          Case{"docs/a", "/k", "/sites/demo/docs/a"},
                          Case{"$SYSROOT/User/u/Data", "/k", "/k/User/u/Data"},
                          Case{"$SYSROOT/User/u/Data", "/other/root", "/other/root/User/u/Data"},
                          Case{"/img", "/k", "/srv/www/img"},
                          Case{"/k/User", "/k", "/srv/www/k/User"},
                          Case{"../x", "/k", ""},
                          Case{"/../x", "/k", ""},
                          Case{"$SYSROOT/../x", "/k", ""},
                          Case{"$SYSROOTX/a", "/k", "/sites/demo/$SYSROOTX/a"},
                          Case{"http://host/a", "/k", ""}}) {
        TSiteRoots r = base;
        r.sysRoot = c.sysRoot;
        std::string out, msg;
        const bool ok = ResolveSitePath(c.path, r, out, msg);
        EXPECT_EQ(*c.expect != '\0', ok) << c.path << " " << msg;
        if (ok) {
            EXPECT_EQ(c.expect, out) << c.path;
        }
    }
    std::string out, msg;
    ASSERT_TRUE(SetFullPathFile("/sites/demo/docs", "/k/a.htm", "/srv/www", out, msg));
    EXPECT_EQ("/srv/www/k/a.htm", out);
    // A ".." is allowed as long as the result stays in the folder: "./b/../c.htm" enters b and
    // leaves it again. "../c.htm" below ends outside and is refused.
    ASSERT_TRUE(SetFullPathFile("/sites/demo/docs", "./b/../c.htm", "/srv/www", out, msg));
    EXPECT_EQ("/sites/demo/docs/c.htm", out);
    EXPECT_FALSE(SetFullPathFile("/sites/demo/docs", "../c.htm", "/srv/www", out, msg));
    // Without a site root a leading "/" has nothing to start from.
    EXPECT_FALSE(SetFullPathFile("/sites/demo/docs", "/x", "", out, msg));
    // Stored forms of a folder: below the base, below the system root, neither.
    const TSiteRoots roots{"/k", "/sites/demo", ""};
    std::string stored;
    // Storing is the reverse of resolving: a folder below the base loses the base, one below the
    // system root gets the $SYSROOT form, and one below neither cannot be stored.
    ASSERT_TRUE(StoreFolderPath("/sites/demo/docs", roots, stored, msg));
    EXPECT_EQ("docs", stored);
    ASSERT_TRUE(StoreFolderPath("/k/User/u/HTML", roots, stored, msg));
    EXPECT_EQ("$SYSROOT/User/u/HTML", stored);
    EXPECT_FALSE(StoreFolderPath("/etc", roots, stored, msg));
}

TEST(SiteServices, AddressesPathsAndTypes) {
    std::string user, entry, joined;
    // Both "$" and "!" divide user and entry, and the parameter's name matches in either case; the
    // joined form has "!" for both.
    for (const char* url : {"http://h/bn/M.exe?Parm=Guest$Order&Init=1", "http://h/bn/M.exe?parm=Guest!Order&Init=1"}) {
        BunkaiUserEntry(url, user, entry, joined);
        EXPECT_EQ("Guest!Order", joined) << url;
    }
    BunkaiUserEntry("http://h/a.htm", user, entry, joined);
    // Without the parameter both parts are empty, so only the divider is left. Callers cannot test
    // the joined form for emptiness.
    EXPECT_EQ("!", joined);
    std::string folder, file, slash;
    GetHTMLPath("dir/sub/a.htm", folder, file, slash);
    EXPECT_EQ("dir/sub|a.htm|dir/sub/", folder + "|" + file + "|" + slash);
    // A web address is not split at its slashes; it comes back whole as the file name, with both
    // folder forms empty.
    GetHTMLPath("http://h/a.htm", folder, file, slash);
    EXPECT_EQ("|http://h/a.htm|", folder + "|" + file + "|" + slash);
    std::string p = "/a//b///c/";
    NormalizePath(p);
    EXPECT_EQ("/a/b/c", p);
    // Repeated and trailing slashes go, but the two after "http:" must survive or the address
    // would be broken.
    p = "http://h//x//";
    NormalizePath(p);
    EXPECT_EQ("http://h/x", p);
    EXPECT_EQ(2, GetStyleImageIndex("JPEG"));
    EXPECT_EQ(0, GetStyleImageIndex(""));
    int image = 0, type = 9;
    GetFileType("A.HTML", image, type);
    // Packs two results into one number: image 17 and type 1 give 171.
    EXPECT_EQ(17 * 10 + 1, image * 10 + type);
    // Set to 9 again so that the check can tell an untouched type: for the unknown "zip" the image
    // becomes 15 and the 9 is still there, giving 159.
    type = 9;
    GetFileType("a.zip", image, type);
    EXPECT_EQ(15 * 10 + 9, image * 10 + type);
    kel::TempDir tmp;
    // The tag is in capitals and the title runs over a line break, which is removed without
    // putting a space in its place.
    kel::WriteBytes(tmp / "p.htm", "<html><TITLE>Big\r\npage</TITLE>");
    std::string title;
    EXPECT_TRUE(GetHTMLTitle(tmp / "p.htm", title));
    EXPECT_EQ("Bigpage", title);
    EXPECT_FALSE(GetHTMLTitle("http://h/p.htm", title));
}

// A site whose records exercise the filters and the marks.
struct TViewSite {
    TSiteModel m;
    TViewSite() {
        // An `extent` of -1 means the same value as the type; only the static entry page below
        // passes one of its own.
        auto add = [&](int parent, int type, const char* name, const char* title, const char* comment, int extent = -1) {
            TArCommon r = ZeroRecord();
            r.AcType = type;
            r.AcExtent = extent < 0 ? type : extent;
            StrToFixedBuf(name, r.AcName);
            StrToFixedBuf(title, r.AcTitle);
            StrToFixedBuf(comment, r.AcComment);
            return m.AddAt(0, r, kLastChild, parent);
        };
        add(-1, 0, "/s", "Site", "");
        // The image has a page below it, so that filtering images out leaves a visible member
        // whose parent is not shown.
        const int img = add(0, 2, "a.gif", "", "GIF");
        add(img, 1, "below.htm", "", "HTML");
        add(0, 1, "http://x/p.htm", "", "HTML");
        // Type 1 with extent 3 makes this a page that also counts as an entry.
        add(0, 1, "Guest!Order.htm", "注文", "HTML", 3);
        add(0, 3, "Order", "注文", "ENTRY");
        add(0, 5, "doc.pdf", "PDF", "PDF");
        add(0, 7, "mgr", "管理", "");
    }
};

// A folder member shows as its listing: folders first, names escaped and
// linked, a file's size and every member's date.
TEST(SiteServices, FolderListingPage) {
    kel::TempDir tmp;
    const std::string folder = tmp / "site";
    kel::WriteBytes(folder + "/a<b>.html", "12345");
    kel::WriteBytes(folder + "/zz/x.htm", "");
    // A fixed time makes the date column predictable. The check compares year and month only, and
    // the moment lies in mid-November, so the time zone does not matter.
    pfs::SetMTime(folder + "/a<b>.html", 1700000000);
    std::string page;
    ASSERT_TRUE(FolderListingPage(folder, page));
    const std::size_t dir = page.find("<a href=\"zz/\">zz/</a>");
    // The name is escaped in the link and in the text alike; unescaped, "<b>" would be read as a
    // tag.
    const std::size_t file = page.find("<a href=\"a&lt;b&gt;.html\">a&lt;b&gt;.html</a>");
    ASSERT_NE(std::string::npos, dir) << page;
    ASSERT_NE(std::string::npos, file) << page;
    // By name alone "a<b>.html" would come before "zz", so this order shows that folders go first.
    EXPECT_LT(dir, file);
    EXPECT_NE(std::string::npos, page.find(">5</td><td>2023/11/"));
    // The listing covers one level: zz appears, the file inside it does not.
    EXPECT_EQ(std::string::npos, page.find("x.htm"));
    EXPECT_FALSE(FolderListingPage(tmp / "none", page));
    // The page still held the first listing, so a failed call must empty it.
    EXPECT_TRUE(page.empty());
}

TEST(SiteViews, LinkAndMaterialTreesFollowTheFilter) {
    TViewSite s;
    const std::vector<TTreeNode> link = LinkTreeNodes(s.m, 0, TStyleFilter{});  // images hidden
    std::map<std::string, TTreeNode> byText;
    for (const TTreeNode& n : link) byText[n.text] = n;
    EXPECT_EQ(0u, byText.count("a.gif"));
    ASSERT_EQ(1u, byText.count("□below.htm"));
    EXPECT_EQ(-1, byText["□below.htm"].parent);  // its parent is filtered: top level
    EXPECT_EQ(1u, byText.count("▲http://x/p.htm"));
    // Parents are positions in the node list, and the site is node 0.
    EXPECT_EQ(0, byText["▲http://x/p.htm"].parent);
    EXPECT_EQ(8, link[0].image);

    // With the four switches off, the material tree still has the group for the other kinds; its
    // members here are the PDF and the type-7 record, shown by their titles.
    const std::vector<TTreeNode> none = SozaiTreeNodes(s.m, 0, TStyleFilter{false, false, false, false});
    ASSERT_FALSE(none.empty());
    EXPECT_EQ("その他", none[0].text);
    std::vector<std::string> members;
    for (const TTreeNode& n : none)
        if (n.parent == 0) members.push_back(n.text);
    EXPECT_EQ((std::vector<std::string>{"PDF", "管理"}), members);
    // All shown: the static entry page is also under "エントリ".
    const std::vector<TTreeNode> all = SozaiTreeNodes(s.m, 0, TStyleFilter{true, true, true, true});
    int entries = 0;
    for (const TTreeNode& n : all)
        if (n.parent >= 0 && all[static_cast<std::size_t>(n.parent)].text == "エントリ") ++entries;
    // Order itself and the static page with extent 3.
    EXPECT_EQ(2, entries);
}

TEST(SiteViews, TheModelListTakesTheAPFoldersInOrder) {
    TSiteModel m;
    for (int a : {3, 8}) {
        TArCommon r = ZeroRecord();
        StrToFixedBuf("root", r.AcName);
        m.AddAt(a, r, kLastChild, -1);
        for (const char* n : {"later", "first"}) {
            r.AcType = 8;
            StrToFixedBuf(n, r.AcName);
            StrToFixedBuf(std::string("T-") + n, r.AcTitle);
            // Adding at the front reverses the order of the calls: "later" is record 1 and "first"
            // record 2, yet "first" leads the siblings. The rows must follow the siblings and not
            // the indexes.
            m.AddAt(a, r, kFirstChild, 0);
        }
        // Still has the name and title of the last folder; only its type differs, so the type
        // alone must keep it out of the list.
        r.AcType = 3;
        m.AddAt(a, r, kLastChild, 0);
    }
    const std::vector<TModelRow> rows = ModelListRows(m);
    // Two type-8 folders from each array; the root and the type-3 record give no row.
    ASSERT_EQ(4u, rows.size());
    EXPECT_EQ("ひな型   first                          T-first", rows[0].text);
    EXPECT_EQ(3, rows[0].array);
    EXPECT_EQ(2, rows[0].index);
    EXPECT_EQ(8, rows[3].array);
}

TEST(SiteKinds, ExtensionTables) {
    TSozaiKinds k;
    std::vector<std::string> logged;
    std::vector<TExtentRow> rows = {{"HTML", "htm;html"}, {"画像", "GIF;jpg;;.png"}};
    k.SetTargetSozai(rows);
    // Extensions are put in lower case, empty ones dropped, and a dot set before each, so one
    // given with a dot has two.
    EXPECT_EQ(".gif;.jpg;..png;", k.arSozai[2]);
    EXPECT_EQ(2, k.GetICNType(".JPG"));
    EXPECT_EQ(1, k.GetICNType(".htm"));
    // ".ht" is the beginning of ".htm" in the table, so a match has to cover the whole extension.
    EXPECT_EQ(0, k.GetICNType(".ht"));
    // Eleven rows of five: the cap of 50 and nothing from the tenth row on.
    rows.clear();
    for (int r = 0; r < 11; ++r) {
        std::string exts;
        for (int e = 0; e < 6; ++e) exts += "r" + std::to_string(r) + "e" + std::to_string(e) + ";";
        rows.push_back({"k" + std::to_string(r), exts});
    }
    k.SetTargetSozai(rows, [&](const std::string& s) { logged.push_back(s); });
    EXPECT_EQ(50u, k.extents.size());
    // Each row brings six extensions: eight rows make 48, and the cap of 50 is reached with the
    // second one of the ninth row, so the last kind is 9.
    EXPECT_EQ(9, k.kinds.back());
    EXPECT_NE(logged.end(), std::find(logged.begin(), logged.end(), " ERROR (Max Extent)"));
    EXPECT_EQ(0, k.GetICNType(".r9e0"));

    TExtentList list;
    std::string msg;
    ASSERT_TRUE(list.Add("画像", "jpg.jpeg", msg));
    // A dot is removed and does not divide, so "jpg.jpeg" becomes a single extension; only ";"
    // separates them.
    EXPECT_EQ("jpgjpeg", list.rows[0].extents);
    // The saved line divides its two fields by a TAB, so a kind holding one would be read back
    // wrongly.
    EXPECT_FALSE(list.Add("x\ty", "a", msg));
    EXPECT_FALSE(list.Edit(0, "", "a", msg));
    kel::TempDir tmp;
    ASSERT_TRUE(list.Save(tmp / "Extent.mst", msg));
    EXPECT_EQ("画像\tjpgjpeg\r\n", kel::ReadBytes(tmp / "Extent.mst"));
    TExtentList back;
    ASSERT_TRUE(back.Load(tmp / "Extent.mst", msg));
    EXPECT_EQ("jpgjpeg", back.rows[0].extents);
    EXPECT_FALSE(back.Load(tmp / "missing.mst", msg));
    // A failed load leaves the rows that were read before.
    EXPECT_EQ(1u, back.rows.size());
}

TEST(UserList, ReadMakeAndSave) {
    kel::TempDir tmp;
    for (const char* d : {"Guest", "data", "Site", "Owner"}) pfs::MakeDirs(tmp / d);
    // The state must be exactly "on": "ON" reads as off. A line without a TAB is a user who is
    // off, and a bare LF ends a line as well as CR LF does.
    kel::WriteBytes(tmp / "UserList.dat", "Guest\ton\r\nOwner\tON\r\nBare\n");
    TUserList u;
    std::string msg;
    ASSERT_TRUE(u.LoadCheckList(tmp / "UserList.dat", msg));
    ASSERT_EQ(3u, u.items.size());
    EXPECT_TRUE(u.items[0].on);
    EXPECT_FALSE(u.items[1].on);
    EXPECT_EQ("Bare", u.items[2].name);
    EXPECT_FALSE(u.items[2].on);
    // Builds the list anew from the folders, leaving out "data" and "Site". Bare has no folder and
    // disappears, and Guest's earlier "on" is not carried over, as the saved file below shows.
    ASSERT_TRUE(u.MakeUserList(tmp.path()));
    ASSERT_EQ(2u, u.items.size());
    EXPECT_EQ("Guest", u.items[0].name);
    EXPECT_EQ("Owner", u.items[1].name);
    u.items[1].on = true;
    ASSERT_TRUE(u.SaveCheckList(tmp / "UserList.dat", msg));
    // A user who is off keeps the TAB with nothing after it.
    EXPECT_EQ("Guest\t\r\nOwner\ton\r\n", kel::ReadBytes(tmp / "UserList.dat"));
    EXPECT_FALSE(u.LoadCheckList(tmp / "none.dat", msg));
}

}  // namespace
