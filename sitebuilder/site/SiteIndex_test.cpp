// The file list, the configuration copy, the index build and the site map.
#include "sitebuilder/site/SiteIndex.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/fs/Fs.h"
#include "shared/core/TextUtil.h"
#include "shared/testing/TempDir.h"
#include "shared/testing/TestEnv.h"

namespace {

TArCommon Rec(int type, const std::string& name, const std::string& path = "", const std::string& user = "",
              const std::string& title = "") {
    // Starting from a zeroed record keeps the fields a test doesn't set predictable. Type 0, used
    // for the site record, is the only one marked as a folder.
    TArCommon r = ZeroRecord();
    r.AcFolder = type == 0 ? 1 : 0;
    r.AcType = type;
    StrToFixedBuf(name, r.AcName);
    StrToFixedBuf(path, r.AcPath);
    StrToFixedBuf(user, r.AcUser);
    StrToFixedBuf(title, r.AcTitle);
    return r;
}

// A system root <tmp>/root with the user Guest and an explored site whose
// base folder is <tmp>/site/ (identifier "demo").
struct Fixture {
    // tmp has to be declared before base, whose initializer uses it; members are initialized in
    // declaration order.
    kel::TempDir tmp;
    TSiteModel m;
    // The trailing slash puts the list and the index inside the folder; SiteBaseFolder carries it
    // over from record 0.
    std::string base = tmp / "site/";
    Fixture() {
        m.sysRoot = tmp / "root";
        m.pbUserDir = m.sysRoot + "/User/Guest";
        m.user = "Guest";
        pfs::MakeDirs(m.pbUserDir + "/Site");
        TArCommon site = Rec(0, base, "http://example.test/", "", "demo");
        // Has to be the first record added, because SiteBaseFolder and ExecMakeNamazu read the
        // site from record 0.
        m.AddAt(0, site, kLastChild, -1);
    }
    // Returns the new record's index, which the tests use as a parent and as a node's data.
    int Add(const TArCommon& r, int parent = 0) { return m.AddAt(0, r, kLastChild, parent); }
    // Expected paths with Japanese names need the same conversion that MakeFileList applies to its
    // lines.
    std::string Disk(const std::string& path) {
        std::string d;
        pfs::ToDisk(path, d);
        return d;
    }
};

// Five of the ten members reach the list. The others fall out for one reason each: a web address,
// a slash in the name, deletion, type 2, and a path above the site that the resolver refuses.
TEST(SiteIndex, FileListTakesLocalPagesAndEntriesThroughTheResolver) {
    Fixture f;
    f.Add(Rec(3, "Order", "", "Guest"));
    f.Add(Rec(3, "Parm=Guest!List", "list"));
    f.Add(Rec(1, "far.htm", "http://other.test/"));
    f.Add(Rec(1, "a/b.htm"));
    f.Add(Rec(1, "p.htm", "/docs"));
    f.Add(Rec(1, "q.htm", "$SYSROOT/User/Guest/HTML"));
    const int gone = f.Add(Rec(1, "gone.htm"));
    f.Add(Rec(2, "pic.gif"));
    f.Add(Rec(1, "日本語.htm", "sub"));
    f.Add(Rec(1, "out.htm", "../elsewhere"));
    f.m.Delete(0, gone);
    std::string list, message;
    // The "www" server root shows only in the "/docs" member; the other expected paths lie below
    // the site or the system root.
    ASSERT_TRUE(MakeFileList(f.m, 0, f.tmp / "www", list, message, nullptr)) << message;
    EXPECT_EQ(f.base + "HTML.LST", list);
    EXPECT_EQ("保存完了 " + list, message);
    const std::string want = f.base + "_Zq/Guest!Order.htm\n" + f.base + "list/Guest!List.htm\n" +
                             f.tmp.path() + "/www/docs/p.htm\n" + f.m.sysRoot + "/User/Guest/HTML/q.htm\n" +
                             f.Disk(f.base + "sub/日本語.htm") + "\n";
    EXPECT_EQ(want, kel::ReadBytes(list));

    // A site without pages: an empty list, still written.
    Fixture empty;
    // Only record 0 exists here, so the member loop never runs.
    ASSERT_TRUE(MakeFileList(empty.m, 0, "", list, message, nullptr)) << message;
    EXPECT_EQ("", kel::ReadBytes(list));
}

TEST(SiteIndex, ConfigurationCopyReplacesOnlyTheIndexLine) {
    Fixture f;
    const std::string master = f.m.sysRoot + "/Setup/Namazu.rc";
    struct Case {
        // The first case mixes a comment, a replaced line, the similar word "Indexer" and a bare
        // "Index", all with CRLF. The second has no "Index" line and no final newline, so it must
        // come back byte for byte. The third fails on its identifier.
        std::string id, master, want;  // want "" : refused
    } cases[] = {
        {"demo", "# Index of the site\r\nIndex  /old/path\r\nIndexer yes\r\nIndex\r\n",
         "# Index of the site\r\nIndex   /x_NZ\r\nIndexer yes\r\nIndex   /x_NZ\r\n"},
        {"demo", "Lang ja\nTemplate /t", "Lang ja\nTemplate /t"},
        {"../demo", "Index /old\n", ""},
    };
    for (const Case& c : cases) {
        kel::WriteBytes(master, c.master);
        std::string message;
        EXPECT_EQ(!c.want.empty(), CopyMakeNamazuRC(f.m.sysRoot, f.m.pbUserDir, "/x_NZ", c.id, message)) << message;
        if (!c.want.empty()) {
            EXPECT_EQ(c.want, kel::ReadBytes(f.m.pbUserDir + "/Site/" + c.id + ".rc"));
            EXPECT_EQ("保存完了 " + f.m.pbUserDir + "/Site/demo.rc", message);
        }
    }
    // With the master gone the identifier still passes, so the failure comes from reading the
    // master.
    pfs::RemoveFile(master);
    std::string message;
    EXPECT_FALSE(CopyMakeNamazuRC(f.m.sysRoot, f.m.pbUserDir, "/x_NZ", "demo", message));
    EXPECT_EQ("Cannot Open : " + master, message);
}

TEST(SiteIndex, SiteMapKeepsLevelsWithoutImages) {
    Fixture f;
    const int top = f.Add(Rec(1, "index.htm"));
    const int pic = f.Add(Rec(2, "pic.gif", "img"), top);
    const int deep = f.Add(Rec(1, "deep.htm", "sub"), top);
    std::vector<TTreeNode> nodes(4);
    // The parents -1, 0, 1, 1 give levels 0, 1, 2, 2. Node 0 gets no line of its own, as the head
    // line stands for the site.
    nodes[0] = {-1, "demo", 0, 0, 0};
    nodes[1] = {0, "トップ", 17, 17, top};
    nodes[2] = {1, "pic.gif", 2, 2, pic};
    nodes[3] = {1, "奥", 17, 17, deep};
    const std::string head = "#http://example.test/\thttp://example.test/\r\n";
    EXPECT_EQ(head + "1\tトップ\tindex.htm\t\r\n2\tpic.gif\tpic.gif\timg\r\n2\t奥\tdeep.htm\tsub\r\n0\r\n",
              SiteMapText(f.m, 0, nodes, "http://example.test/", true));
    // Without images the last page keeps level 2, although its sibling before it is gone.
    EXPECT_EQ(head + "1\tトップ\tindex.htm\t\r\n2\t奥\tdeep.htm\tsub\r\n0\r\n",
              SiteMapText(f.m, 0, nodes, "http://example.test/", false));
    std::string path, message;
    ASSERT_TRUE(SaveSiteTree(f.m, 0, nodes, "http://example.test/", f.m.pbUserDir, "demo", false, path, message,
                             nullptr));
    EXPECT_EQ(f.m.pbUserDir + "/Site/demo.map", path);
    EXPECT_EQ(SiteMapText(f.m, 0, nodes, "http://example.test/", false), kel::ReadBytes(path));
    EXPECT_FALSE(SaveSiteTree(f.m, 0, nodes, "", f.m.pbUserDir, "a/b", false, path, message, nullptr));
}

TEST(SiteIndex, FolderDumpListsTheNodesWithTheirRecords) {
    Fixture f;
    TArCommon page = Rec(1, "index.htm", "sub");
    // Serial 7 and kind 2 differ from the type 1 and the parent 0, so swapped columns would show
    // in the expected text.
    page.AcRenban = 7;
    page.AcExtent = 2;
    const int r = f.Add(page);
    std::vector<TTreeNode> nodes(3);
    nodes[0] = {-1, "demo", 0, 0, 0};
    nodes[1] = {0, "トップ", 17, 17, r};
    // Data -1 points at no record, so only the position and the node text are filled.
    nodes[2] = {0, "見出し", 0, 0, -1};
    const std::string text = FolderDumpText(f.m, 0, nodes, "demo", f.base, "http://example.test/");
    // The -1 in the site's line is the parent it was added with, and its AcName column holds the
    // base folder.
    EXPECT_EQ("demo\t2\t" + f.base + "\thttp://example.test/\r\n0\t0\t0\t0\t-1\thttp://example.test/\t" + f.base +
                  "\tdemo\r\n1\t1\t7\t2\t0\tsub\tindex.htm\tトップ\r\n2\t\t\t\t\t\t\t見出し\r\n",
              text);

    struct Case {
        // An empty message means that only the refusal is checked, not its text.
        std::string site, message;  // message: how it ends
    } cases[] = {
        {"見本", "保存完了 " + f.m.pbUserDir + "/見本.tra"},
        {"a/b", ""},
        {"Site", "CANNOT WRITE:" + f.m.pbUserDir + "/Site.tra"},
    };
    // A folder of the same name occupies the target, which makes the write of "Site.tra" fail.
    pfs::MakeDirs(f.m.pbUserDir + "/Site.tra");
    for (const Case& c : cases) {
        std::string path, message;
        EXPECT_EQ(c.site == "見本", SaveFolderDump(text, f.m.pbUserDir, c.site, path, message)) << c.site;
        if (!c.message.empty()) {
            EXPECT_EQ(c.message, message);
        }
    }
    std::string back;
    ASSERT_TRUE(pfs::ReadFile(f.m.pbUserDir + "/見本.tra", back));
    EXPECT_EQ(text, back);
}

// The index modes with a fake indexer that records its arguments.
TEST(SiteIndex, IndexFolderAndConfigurationByMode) {
    Fixture f;
    kel::WriteBytes(f.m.sysRoot + "/Setup/Namazu.rc", "Index /none\n");
    const std::string bin = f.tmp / "nmz/bin/mknmz";
    // Each argument goes on a line of its own into the file the environment variable names, so the
    // comparison below covers their order as well as their values.
    kel::WriteBytes(bin, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$KEL_NMZ_REPORT\"\n");
    chmod(bin.c_str(), 0755);
    kel::ScopedEnv report("KEL_NMZ_REPORT", f.tmp / "report");
    struct Case {
        // Mode 0 falls back to the site's own list. Mode 2 takes the given list, the static folder
        // and the entry name. Mode 3 passes a folder, so "-F" is missing, and its index lies
        // beside the site in "site_HTML".
        int mode;
        bool folderMode;
        std::string source, indexDir, rc, args;
    } cases[] = {
        {0, false, "", f.base + "_NZ", "demo", "-F\n" + f.base + "HTML.LST\n-O\n" + f.base + "_NZ\n"},
        {2, false, "/l.lst", f.tmp / "static/_NZ", "Order", "-F\n/l.lst\n-O\n" + f.tmp.path() + "/static/_NZ\n"},
        {3, true, f.tmp / "pages", f.tmp / "site_HTML/_NZ", "_HTML",
         f.tmp.path() + "/pages\n-O\n" + f.tmp.path() + "/site_HTML/_NZ\n"},
    };
    for (const Case& c : cases) {
        TIndexJob job;
        job.mode = c.mode;
        job.entryName = "Order";
        job.staticDir = f.tmp / "static";
        job.run.namazuDir = f.tmp / "nmz";
        TIndexResult r;
        std::string message;
        ASSERT_TRUE(ExecMakeNamazu(f.m, 0, c.folderMode, c.source, job, r, message, nullptr)) << message;
        EXPECT_EQ("OK 検索ＤＢ作成", message);
        EXPECT_EQ(c.indexDir, r.indexDir);
        // The fake indexer creates no folder, so this one comes from ExecMakeNamazu.
        EXPECT_TRUE(pfs::IsDir(c.indexDir));
        EXPECT_EQ(c.args, kel::ReadBytes(f.tmp / "report")) << c.mode;
        EXPECT_EQ("Index   " + c.indexDir + "\n", kel::ReadBytes(f.m.pbUserDir + "/Site/" + c.rc + ".rc"));
    }
    // A failing indexer writes no configuration.
    kel::WriteBytes(bin, "#!/bin/sh\nexit 2\n");
    // The mode 0 case above left this file behind; unless it is removed, the last check would find
    // the old copy.
    pfs::RemoveFile(f.m.pbUserDir + "/Site/demo.rc");
    TIndexJob job;
    job.run.namazuDir = f.tmp / "nmz";
    TIndexResult r;
    std::string message;
    EXPECT_FALSE(ExecMakeNamazu(f.m, 0, false, "", job, r, message, nullptr));
    EXPECT_EQ("Cannot Execute :" + r.commandLine + " (status 2)", message);
    EXPECT_FALSE(pfs::IsFile(f.m.pbUserDir + "/Site/demo.rc"));
}

// The real indexer over two Shift_JIS pages of a site, one with a Japanese
// file name; the configuration copy names the index, and the searcher run
// with it finds the page by an EUC-JP keyword, giving its on-disk path.
TEST(SiteIndex, RealIndexOfASiteIsFoundThroughItsConfiguration) {
    Fixture f;
    kel::WriteBytes(f.m.sysRoot + "/Setup/Namazu.rc", "Index /none\n");
    auto html = [](const std::string& body) {
        // The charset has to match the bytes of the page, which are Shift_JIS like the rest of the
        // texts.
        return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"
               "<title>見本</title></head><body>" +
               body + "</body></html>\n";
    };
    ASSERT_TRUE(pfs::MakeDirs(f.base + "sub"));
    ASSERT_TRUE(pfs::WriteFileAtomic(f.base + "sub/案内.htm", html("新しいカタログのページです")));
    ASSERT_TRUE(pfs::WriteFileAtomic(f.base + "index.htm", html("ほかの話題です")));
    f.Add(Rec(1, "index.htm"));
    f.Add(Rec(1, "案内.htm", "sub"));
    std::string list, message;
    // Has to come before ExecMakeNamazu, which gets an empty source below and so reads this list.
    ASSERT_TRUE(MakeFileList(f.m, 0, "", list, message, nullptr)) << message;
    TIndexJob job;
    // The program is looked for in "bin" below this folder, as with the fake one above, so this
    // test needs an indexer and a searcher installed under /usr.
    job.run.namazuDir = "/usr";
    job.run.limitMs = 120000;
    TIndexResult r;
    ASSERT_TRUE(ExecMakeNamazu(f.m, 0, false, "", job, r, message, nullptr)) << message;
    const std::string rc = f.m.pbUserDir + "/Site/demo.rc";
    EXPECT_EQ("Index   " + f.base + "_NZ\n", kel::ReadBytes(rc));
    std::string output;
    const std::string katakana = "\xA5\xAB\xA5\xBF\xA5\xED\xA5\xB0";  // カタログ in EUC-JP
    // The index folder is not among the arguments; the searcher learns it only from the "Index"
    // line of the copy, so a hit proves that line right.
    ASSERT_EQ(nmz::Result::Ok, nmz::Search(job.run, {"-l", "-f", rc}, {katakana}, output, message)) << message;
    // Only the page in "sub" contains the keyword, so exactly one path is expected.
    EXPECT_EQ(f.Disk(f.base + "sub/案内.htm") + "\n", output);
}

}  // namespace
