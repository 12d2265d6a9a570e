// The crawl's start and end, the crawl log, the stored settings and the
// exploration dialog's start: tables without a network, and whole crawls
// against the HTTP fixture server.
#include "sitebuilder/checker/SiteCrawl.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/testing/FreePort.h"
#include "shared/testing/HttpTestPeer.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/checker/MlCommon.h"
#include "sitebuilder/checker/SiteMapPage.h"
#include "sitebuilder/checker/TansakuStart.h"

namespace {

// Joins a real engine on the curl client to a TSiteCrawl in a temporary program folder, with no
// window. Members are built in declaration order: `c` and `http` must precede the engine and the
// crawl, which keep working on the same context, and `tmp` must come first because the other paths
// derive from it.
struct Flow : ::testing::Test {
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    TCrawlContext c;
    TCurlCrawlHttp http;
    std::unique_ptr<THttpEngine> engine = std::make_unique<THttpEngine>(c, http);
    TSiteCrawl crawl{c};
    TSiteModel m;
    TPathTable paths;
    TTansakuValues v;
    TTansakuHooks hooks;
    // What the hooks were called with: the tree file path at each index build, and each site name
    // handed to `addSite`.
    std::vector<std::string> indexed, sites;
    int closes = 0;

    // Binds everything a start or an end reads. A derived fixture must run this first, and a test
    // changes `c.s` or `v` only afterwards.
    void SetUp() override {
        pfs::MakeDirs(root + "/User/Guest/Site");
        pfs::MakeDirs(root + "/Home/Log");
        m.sysRoot = root;
        m.pbUserDir = root + "/User/Guest";
        m.user = "Guest";
        c.s.EditInterval = "20";
        http.options.connectTimeoutMs = 3000;
        // The link goes both ways: the engine reports to the crawl through `view`, and the crawl
        // starts the engine through `engine`. With one side unset, a finished crawl would never
        // reach EndSite.
        engine->view = &crawl;
        crawl.engine = engine.get();
        crawl.model = &m;
        crawl.logFile = root + "/Home/Log/MlSite.log";
        // A fixed date, so that the log's head line can be compared as text.
        crawl.now = [] { return EncodeDate(2026, 3, 4); };
        // Reads `v` when the hook is called, so a test may tick CkNamazu after SetUp.
        crawl.wantsIndex = [this] { return v.CkNamazu; };
        // Builds no index; it notes which tree file an index would be made from and reports
        // success.
        crawl.makeNamazu = [this](std::string& message) {
            indexed.push_back(m.TreeFilePath(0));
            message = "index";
            return true;
        };
        crawl.close = [this] { ++closes; };
        hooks.addSite = [this](const std::string& name) { sites.push_back(name); };
        v.siteId = "demo";
        v.EditSiteName = "Demo";
    }
    // Gives the state of the first row with exactly this URL. "(none)" tells a missing row apart
    // from a row in the wrong state.
    std::string State(const std::string& url) const {
        for (const TResultRow& r : c.list.rows)
            if (r[kColURL] == url) return r[kColState];
        return "(none)";
    }
};

// Each refused start must leave no trace: no row in the list and the main timer off. The
// upper-case ".GIF" shows that the media check ignores case, and the last case is a folder crawl
// whose start file does not exist.
TEST_F(Flow, StartsThatStartNothing) {
    kel::WriteBytes(tmp / "site/index.html", "<title>x</title>");
    struct Case {
        int mode;
        std::string url;
    } cases[] = {
        {1, ""},
        {1, "http://127.0.0.1:1/a.jpg"},
        {1, "http://127.0.0.1:1/a.GIF"},
        {1, "http://127.0.0.1:1/a.wav"},
        {1, "http://127.0.0.1:1/a.mid"},
        {0, tmp / "site/missing.html"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.url);
        c.s.TansakuMode = k.mode;
        c.s.EditStartURL = k.url;
        EXPECT_FALSE(crawl.StartTansaku("demo"));
        EXPECT_TRUE(c.list.rows.empty());
        EXPECT_FALSE(engine->timerMain.enabled);
    }
    // A site identifier that is no bare name never becomes a folder.
    c.s.TansakuMode = 0;
    // This start file exists, so the identifier alone causes the refusal below; the same values
    // with "demo" then start.
    c.s.EditStartURL = tmp / "site/index.html";
    c.s.SiteId = "../up";
    EXPECT_FALSE(crawl.StartTansaku("x"));
    c.s.SiteId = "demo";
    EXPECT_TRUE(crawl.StartTansaku("x"));
    EXPECT_TRUE(engine->timerMain.enabled);
    EXPECT_FALSE(c.flgKaiseki);
}

// Checks the defaults, then the reading rule for check boxes, then the two ways of saving, and
// last the dialog's own values, which follow other rules.
TEST_F(Flow, StoredSettingsAndTheirDefaults) {
    TCrawlSettings s;
    TSiteWindowSettings w;
    {
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        LoadSiteSettings(r, s, w);
    }
    for (int i = 0; i < kKinds; ++i) {
        // Kinds 10 and 15 are left out of the check of defaults; of the others, just 0, 4 and 8
        // begin ticked.
        if (i != 10 && i != 15) {
            EXPECT_EQ(i == 0 || i == 4 || i == 8, s.KindBox[i]) << kKindTable[i].name;
        }
    }
    EXPECT_FALSE(s.CheckCGITenkai);
    EXPECT_EQ(1000, w.SpMailMax);
    EXPECT_EQ(250, w.ListWidths[kColURL]);
    {
        // Ticked only for 1; the second CGI value decides.
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        r.WriteInteger("Setting", "fmHTTP.CheckGif", 1);
        // Neither 1 nor 7: the box must read as unticked, which a plain "not zero" test would get
        // wrong.
        r.WriteInteger("Setting", "fmHTTP.CheckJPG", 6);
        r.WriteInteger("Setting", "fmHTTP.CheckHTML", 0);
        // Stored under both prefixes with opposite meanings: 1 here would tick the box, the 7
        // under "fmHTTP" unticks it, and KindBox[6] must follow the latter.
        r.WriteInteger("Setting", "fmSite.CheckCGI", 1);
        r.WriteInteger("Setting", "fmHTTP.CheckCGI", 7);
        r.WriteInteger("Setting", "fmHTTP.CheckCGITenkai", 1);
        LoadSiteSettings(r, s, w);
        EXPECT_TRUE(s.KindBox[1]);
        EXPECT_FALSE(s.KindBox[2]);
        EXPECT_FALSE(s.KindBox[0]);
        EXPECT_FALSE(s.KindBox[6]);
        EXPECT_TRUE(s.CheckCGITenkai);
        // The two writers: check boxes as 1 or 7, the site map and auto-close
        // boxes as booleans under their own names.
        s.KindBox[2] = true;
        w.CkAutoClose = false;
        SaveSiteSettings(r, s, w, false);
        EXPECT_EQ(1, r.ReadInteger("Setting", "fmHTTP.CheckJPG", 0));
        EXPECT_EQ(7, r.ReadInteger("Setting", "fmHTTP.CheckHTML", 0));
        // The fallback 5 is a value no writer stores, so reading 0 proves that the entry was
        // written and not merely absent.
        EXPECT_EQ(0, r.ReadInteger("Setting", "fmSite.CkAutoClose", 5));
        EXPECT_FALSE(r.ValueExists("Setting", "fmHTTP.CkAutoClose"));
        // Only the save on closing writes the auto-close box under "fmHTTP"; the save before it
        // wrote "fmSite" and left this name absent.
        SaveSiteSettings(r, s, w, true);
        EXPECT_EQ(0, r.ReadInteger("Setting", "fmHTTP.CkAutoClose", 5));
        EXPECT_EQ(1, r.ReadInteger("Setting", "fmHTTP.CkSiteMap", 5));
    }
    // The dialog: booleans, names without regard to case, depth 1 at first.
    TTansakuValues d;
    // Set to another value first, so that the 1 below must come from Load and not from the
    // member's initial value.
    d.SpKaisou = 5;
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    d.Load(r);
    EXPECT_EQ(1, d.SpKaisou);
    EXPECT_TRUE(d.CkJouchou && d.CkDownHTML && d.CkDownImage);
    EXPECT_FALSE(d.CkNamazu || d.CkGazou || d.CkCGIExpand);
    // Written in upper case and still found by Load. Unlike the crawl window's boxes, these are
    // plain booleans: 0 is off, and no 7 is involved.
    r.WriteInteger("Setting", "FMTANSAKU.CKNAMAZU", 1);
    r.WriteInteger("Setting", "fmTansaku.CkDownHTML", 0);
    d.Load(r);
    EXPECT_TRUE(d.CkNamazu);
    EXPECT_FALSE(d.CkDownHTML);
}

// Covers how the save folder and the site identifier give the exploration folder, how base URLs
// are normalised, and what the dialog's start does with incomplete values. The identifier is
// appended just when the save folder ends in "Site" and is not itself the site's folder: "/s/Site"
// with "abc" gives "/s/Site/abc", while "/s/other" stays as it is. An identifier with a "/" gives
// an empty path.
TEST_F(Flow, FolderRules) {
    struct Case {
        const char *saveDir, *id, *folder;
    } cases[] = {
        {"/s/Site", "abc", "/s/Site/abc"},
        {"/s/abc", "abc", "/s/abc"},
        {"/s/other", "abc", "/s/other"},
        {"/s/Site", "Site", "/s/Site"},
        {"/s/Site", "a/b", ""},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(k.folder, ExplorationFolder(k.saveDir, k.id)) << k.saveDir << " " << k.id;
        // The end's root of a URL crawl follows the same rule.
        c.s.TansakuMode = 1;
        c.glSiteDir = k.saveDir;
        c.s.SiteId = k.id;
        // RootFolder adds a closing "/" to the folder, but a refused identifier must stay empty:
        // adding "/" there would name the file system's root.
        EXPECT_EQ(*k.folder ? std::string(k.folder) + "/" : "", crawl.RootFolder());
    }
    c.s.TansakuMode = 0;
    c.s.EditTarget = "/srv/base";
    // A folder crawl takes EditTarget as it stands, without an added "/".
    EXPECT_EQ("/srv/base", crawl.RootFolder());
    // The host and path are lowered and a closing "/" is added when missing; a URL that already
    // ends in "/" is unchanged.
    EXPECT_EQ("http://host/dir/", BaseUrlOf("HTTP://Host/Dir"));
    EXPECT_EQ("http://host/", BaseUrlOf("http://host/"));

    // A folder exploration: the base folder's trailing "/" is cut, the root
    // of "/" falls back to it, and a missing start HTML starts nothing.
    pfs::MakeDirs(tmp / "base");
    v.PageCon = 0;
    v.EditRoot = tmp / "base/";
    v.EditPath = "HTTP://Host/Site";
    std::string status;
    // Starts as true, so the false checked below must have been written by the call.
    bool started = true;
    // The return value and `started` are separate results: here the call returns true although no
    // crawl began, so a caller must look at both.
    ASSERT_TRUE(TansakuStart(v, crawl, &paths, hooks, status, &started));
    EXPECT_FALSE(started);
    EXPECT_EQ("開始ＨＴＭＬファイルが指定されていません", status);
    // The cut is written back into the dialog's value as well as into the context.
    EXPECT_EQ(tmp / "base", v.EditRoot);
    EXPECT_EQ(tmp / "base", c.glServerRoot);
    EXPECT_EQ("http://host/site/", c.glBaseURL);
    // With a row for "/" the table decides the server root; with the empty table above it was the
    // base folder.
    paths.Rows = {{"/", "/srv/www"}};
    TansakuStart(v, crawl, &paths, hooks, status, &started);
    EXPECT_EQ("/srv/www", c.glServerRoot);

    // A URL exploration needs a save folder and a site name.
    v.PageCon = 1;
    std::vector<std::string> messages;
    hooks.message = [&](const std::string& text) { messages.push_back(text); };
    v.EditSaveDir = "http://";
    EXPECT_FALSE(TansakuStart(v, crawl, &paths, hooks, status));
    EXPECT_EQ(std::vector<std::string>{"保存ディレクトリを設定してください"}, messages);
    v.EditSaveDir = tmp / "save";
    v.EditSiteName.clear();
    // The user gives no name. The start must then fail before it makes the save folder, which is
    // why the folder's absence is checked.
    hooks.askSiteName = [](std::string&) { return false; };
    EXPECT_FALSE(TansakuStart(v, crawl, &paths, hooks, status));
    EXPECT_FALSE(pfs::Exists(tmp / "save"));
}

// Sets the counters by hand and calls SaveLog and EndSite directly, so the log's text and the mail
// limit are checked without an engine run.
TEST_F(Flow, CrawlLogLinesAndContinuousSearchLimit) {
    c.LabelDomain = "http://127.0.0.1:8080";
    c.list.CtURL = 12;
    c.list.CtKanryou = 9;
    c.list.CtShippai = 2;
    c.list.CtSkip = 1;
    c.list.CtMail = 4;
    c.list.CtHTTP = 5;  // never counted by a crawl: written as it stands
    crawl.logFile = tmp / "NoLog/MlSite.log";
    EXPECT_FALSE(crawl.SaveLog());
    EXPECT_FALSE(pfs::Exists(tmp / "NoLog"));
    EXPECT_EQ("Cannot Write " + crawl.logFile, c.status[2]);
    crawl.logFile = root + "/Home/Log/MlSite.log";
    EXPECT_EQ("【http://127.0.0.1:8080                             】2026/03/04", SiteLogHead(c.LabelDomain, crawl.now()));
    // Saved twice to show that the log is appended to: the file must hold the same two lines two
    // times. Counts are padded to three digits, so 12 URLs become "012".
    ASSERT_TRUE(crawl.SaveLog());
    ASSERT_TRUE(crawl.SaveLog());
    const std::string line = SiteLogHead(c.LabelDomain, crawl.now()) + "\r\n" +
                             "   URL:012  完了:009  失敗:002  SKIP:001  CtMail:004  CtHTTP:005  CtHost:000\r\n";
    EXPECT_EQ(line + line, kel::ReadBytes(crawl.logFile));

    // The continuous search stops once the mail total passes its limit: no
    // folder is removed and the window stays.
    c.glTansakuDir = tmp / "t";
    pfs::MakeDirs(tmp / "t/made");
    c.createdDirs = {tmp / "t/made"};
    crawl.w.CheckRenzoku = true;
    crawl.w.SpMailMax = 5;
    int paused = 0;
    crawl.pause = [&](int ms) { paused += ms; };
    // First end: the total goes from 0 to 0 + 4 = 4, which does not pass the limit of 5, so the
    // empty folder is removed and the window closes.
    crawl.EndSite("CheckSiteEnd");
    EXPECT_EQ(4, c.list.CtMailTotal);
    EXPECT_EQ("抽出メール数:(0 + 4)", c.status[2]);
    EXPECT_FALSE(pfs::IsDir(tmp / "t/made"));
    EXPECT_EQ(1, closes);
    // Made again because the first end removed it. CtMail is still 4, so the second end brings the
    // total to 8, passes 5 and must stop before the removal and the close.
    pfs::MakeDirs(tmp / "t/made");
    c.createdDirs = {tmp / "t/made"};
    crawl.EndSite("CheckSiteEnd");
    EXPECT_EQ(8, c.list.CtMailTotal);
    EXPECT_EQ("収集MAX メールアドレス", c.status[3]);
    EXPECT_TRUE(pfs::IsDir(tmp / "t/made"));
    EXPECT_EQ(1, closes);
    // The sum of the pauses over both ends.
    EXPECT_EQ(4000, paused);
}

// ---- Crawls against the fixture server ----

struct Peer : Flow {
    kel::HttpTestPeer peer;
    // The base SetUp runs first, since it binds the engine. If the server cannot start, the
    // assertion keeps the test body from running.
    void SetUp() override {
        Flow::SetUp();
        std::string err;
        ASSERT_TRUE(peer.Start(err)) << err;
    }
    // The name may hold folders, as in "sub/b.html"; it is a path below the server's root, not a
    // URL, so it is written unescaped.
    void Serve(const std::string& name, const std::string& text) { kel::WriteBytes(peer.Site() + "/" + name, text); }
};

// Runs the dialog's start and a whole crawl, then checks each step of the end: the log, the tree
// file, the index build, the removal of folders and the close.
TEST_F(Peer, UrlExplorationRunsToTheEndAndBuildsTheTree) {
    Serve("index.html", "<title>Top</title><a href=\"a.html\">A</a><a href=\"sub/b.html\">B</a>"
                        "<a href=\"gone/missing.html\">M</a><a href=\"mailto:x@example.com\">mail</a>");
    Serve("a.html", "<title>A</title><a href=\"index.html\">top</a>");
    Serve("sub/b.html", "<title>B</title>");
    const std::string save = root + "/User/Guest/Site";
    pfs::MakeDirs(save + "/demo/before");  // an empty folder that was there before
    v.PageCon = 1;
    v.EditSaveDir = save;
    v.EditURL = peer.Url("/index.html");
    v.CkNamazu = true;
    std::string status;
    bool started = false;
    ASSERT_TRUE(TansakuStart(v, crawl, &paths, hooks, status, &started));
    ASSERT_TRUE(started);
    EXPECT_EQ(std::vector<std::string>{"Demo"}, sites);
    ASSERT_TRUE(engine->RunCrawl(30000));
    EXPECT_EQ(1, crawl.EndCount());
    EXPECT_EQ("完了", State(peer.Url("/index.html")));
    EXPECT_EQ("完了", State(peer.Url("/sub/b.html")));
    EXPECT_EQ("エラー", State(peer.Url("/gone/missing.html")));
    // The last row is a.html's link back to the top page, which was already listed.
    EXPECT_EQ("重複", c.list.rows.back()[kColState]);  // "冗長指定"
    EXPECT_EQ(1, c.list.CtMail);
    // Six rows: index.html, a.html, sub/b.html, gone/missing.html, the mail address and the
    // repeated link to index.html.
    EXPECT_EQ(6, c.list.CtURL);

    const std::string log = kel::ReadBytes(root + "/Home/Log/MlSite.log");
    // Two line ends are one crawl's entry, so the end was logged once.
    EXPECT_EQ(2, std::count(log.begin(), log.end(), '\n'));
    EXPECT_NE(std::string::npos, log.find("【http://127.0.0.1"));
    ASSERT_GT(m.Count(0), 3);
    // The root record carries the site identifier "demo", not the site name "Demo".
    EXPECT_STREQ("demo", m.Rec(0, 0).AcTitle);
    EXPECT_TRUE(pfs::IsFile(save + "/demo_0.tre"));
    // Not marked as changed any more, because the end has saved the records to the tree file.
    EXPECT_FALSE(m.Changed(0));
    EXPECT_EQ(std::vector<std::string>{save + "/demo_0.tre"}, indexed);
    // Saved pages stay; the folder made for the page that failed goes, the
    // empty folder that was there before stays.
    EXPECT_TRUE(pfs::IsDir(save + "/demo/before"));
    EXPECT_TRUE(pfs::IsDir(save + "/demo/sub"));
    EXPECT_FALSE(pfs::Exists(save + "/demo/gone"));
    EXPECT_EQ(1, closes);
}

// A page: its title and links, each "<a href=...>" with the link as text.
std::string PageOf(const std::string& title, const std::vector<std::string>& links) {
    // Titles and links go in unescaped, so they must not hold quotes or markup.
    std::string page = "<html><head><title>" + title + "</title></head><body>\n";
    for (const std::string& l : links) page += "<a href=\"" + l + "\">" + l + "</a>\n";
    return page + "</body></html>\n";
}

// Pads with zeros on the left: Num(45, 4) is "0045". The width must be at least the number of
// digits, since the subtraction is unsigned and would wrap.
std::string Num(int n, int width) {
    std::string s = std::to_string(n);
    return std::string(width - s.size(), '0') + s;
}

// Builds a site whose broken links are known beforehand, noting each in `broken` beside the page
// that links to it. After the crawl the rows in error must equal that set: a missing path is an
// overlooked link, an extra one a false alarm.
TEST_F(Peer, AGeneratedSiteIsCheckedToItsLastRowWithEveryBrokenLinkAndNoFalseOne) {
    kel::HttpTestPeer other;  // another host: off the site
    std::string err;
    ASSERT_TRUE(other.Start(err)) << err;
    // A port with no listener, on an address outside the site: the link must end as "----" and not
    // as an error.
    const std::string refused = "http://127.0.0.1:" + std::to_string(kel::FreeLoopbackPort()) + "/x.html";
    std::set<std::string> broken;  // paths of the links that must end "エラー"
    // Paths are noted as they stand in the result list, percent-encoded and with their query,
    // because they are compared as text.
    auto gone = [&](const std::string& path) { broken.insert(path); };

    // The first group forbids everything, but to another robot. Mixing the groups would stop the
    // whole crawl; the crawl must follow "*" and keep out of /private/ alone.
    Serve("robots.txt", "User-agent: OtherBot\nDisallow: /\n\nUser-agent: *\nDisallow: /private/\n");
    Serve("index.html",
          PageOf("Top", {"sec1/index.html", "/sec2/index.html#top", "sec3", "sec4/errors.html",
                         "/_redirect/go/next.html?to=/moved/index.html",
                         "/_redirect/away.html?to=" + other.Url("/x.html"),
                         "/_redirect/gone.html?to=/nowhere.html", "private/secret.html", "/private/p2.html",
                         "%E6%97%A5%E6%9C%AC%E8%AA%9E/%E3%83%9A%E3%83%BC%E3%82%B8.html",
                         "%E6%97%A5%E6%9C%AC%E8%AA%9E/%E7%84%A1%E3%81%84.html", "docs/readme", "nothing-here",
                         "img/logo.png", "img/missing.gif", "/_slow/slow.html?ms=800", refused,
                         other.Url("/direct.html"), "mailto:web@example.com", "#top"}) +
              "<img src=\"img/logo.png\"><img src=\"img/blank.gif\">");
    // A redirect to a missing page is reported under the address that was linked, not under its
    // target.
    gone("/_redirect/gone.html?to=/nowhere.html");
    gone("/%E6%97%A5%E6%9C%AC%E8%AA%9E/%E7%84%A1%E3%81%84.html");
    gone("/nothing-here");
    gone("/img/missing.gif");
    // This page exists but links to one that does not. If the crawler read it in spite of
    // robots.txt, deeper.html would appear as an unexpected error.
    Serve("private/secret.html", PageOf("secret", {"/private/deeper.html"}));
    Serve("private/p2.html", PageOf("p2", {}));
    Serve(u8"日本語/ページ.html", PageOf("日本語のページ", {"../sec1/p0002.html"}));
    Serve("docs/readme", "plain text, no extension");
    Serve("img/logo.png", "\x89PNG picture");
    Serve("img/blank.gif", "GIF89a");

    // Section 1: relative references of every form, and names that differ
    // only in case.
    std::vector<std::string> top1 = {"about_us.html", "./about_us.html", "~user/page.html", "caf%C3%A9.html",
                                     "my_missing_page.html", "Page.html", "page.html", "/SEC1/P0003.HTML"};
    gone("/sec1/my_missing_page.html");
    // Differs from the existing sec1/p0003.html only in case, so it must be asked for on its own
    // and fail.
    gone("/SEC1/P0003.HTML");
    for (int i = 1; i <= 90; ++i) {
        const std::string name = "p" + Num(i, 4) + ".html";
        top1.push_back(name);
        // The pages form a ring: p0001 links to p0002, and for p0090 the sum 90 % 90 + 1 leads
        // back to p0001. Every page is thus linked more than once, yet must be fetched once.
        Serve("sec1/" + name, PageOf("sec1 " + name, {"p" + Num(i % 90 + 1, 4) + ".html", "index.html", "../index.html"}));
    }
    Serve("sec1/index.html", PageOf("Section 1", top1));
    Serve("sec1/about_us.html", PageOf("About", {}));
    Serve("sec1/~user/page.html", PageOf("User page", {"../p0001.html"}));
    Serve(u8"sec1/café.html", PageOf("Cafe", {}));
    Serve("sec1/Page.html", PageOf("Upper", {}));
    Serve("sec1/page.html", PageOf("Lower", {}));

    // Section 2: a chain whose last link is missing.
    for (int i = 1; i <= 60; ++i)
        Serve("sec2/p" + Num(i, 4) + ".html", PageOf("sec2 " + std::to_string(i), {"p" + Num(i + 1, 4) + ".html"}));
    Serve("sec2/index.html", PageOf("Section 2", {"p0001.html"}));
    // p0060 links to p0061, which is not served. The error is found only if the crawl follows the
    // chain to its very end.
    gone("/sec2/p0061.html");

    // Section 3, linked without its final "/": the server's redirect leads
    // to its index page.
    Serve("sec3/index.html", PageOf("Section 3", {"s1.html", "lost.html"}));
    Serve("sec3/s1.html", PageOf("s1", {}));
    gone("/sec3/lost.html");

    // Section 4: forty missing pages before one good link.
    std::vector<std::string> many;
    // The run of failures must not end the crawl or use up its connections, as good.html and its
    // three pages come after it.
    for (int i = 1; i <= 40; ++i) {
        many.push_back("m" + Num(i, 2) + ".html");
        gone("/sec4/m" + Num(i, 2) + ".html");
    }
    many.push_back("good.html");
    Serve("sec4/errors.html", PageOf("Errors", many));
    Serve("sec4/good.html", PageOf("Good", {"g1.html", "g2.html", "g3.html"}));
    for (const char* g : {"g1.html", "g2.html", "g3.html"}) Serve(std::string("sec4/") + g, PageOf(g, {}));

    // Reached only through a redirect: its links are read against where it
    // came from.
    std::vector<std::string> moved = {"broken.html"};
    for (int i = 1; i <= 20; ++i) {
        moved.push_back("m" + Num(i, 3) + ".html");
        Serve("moved/m" + Num(i, 3) + ".html", PageOf("moved " + std::to_string(i), {"index.html"}));
    }
    Serve("moved/index.html", PageOf("Moved", moved));
    gone("/moved/broken.html");

    c.s.TansakuMode = 1;
    c.s.EditStartURL = peer.Url("/index.html");
    c.s.EditInterval = "100";
    // Zero sets no limit here: the chain in section 2 goes more than sixty links deep and must be
    // followed in full.
    c.s.ScMaxLink = 0;
    c.s.ScMaxDepth = 0;
    // The image kinds are ticked because missing.gif is expected among the errors and logo.png
    // among the requests.
    c.s.KindBox[1] = c.s.KindBox[2] = c.s.KindBox[3] = true;  // ".GIF", ".JPG", ".PNG"
    c.glSiteDir = tmp / "save";
    pfs::MakeDir(c.glSiteDir);
    ASSERT_TRUE(crawl.StartTansaku("site"));
    ASSERT_TRUE(engine->RunCrawl(50000));
    EXPECT_EQ(1, crawl.EndCount());

    std::set<std::string> errors;
    int pages = 0;
    for (const TResultRow& r : c.list.rows) {
        const std::string& st = r[kColState];
        // Cuts the server's address off, leaving the path in the form used in `broken`.
        if (st == kStError) errors.insert(r[kColURL].substr(peer.Url("").size()));
        if (st == kStDone && !r[kColTitle].empty()) ++pages;
        // Every row must have reached a final state; one still waiting would mean that the crawl
        // ended too early.
        EXPECT_TRUE(st == kStDone || st == kStError || st == kStRefused) << r[kColURL] << " " << st;
    }
    EXPECT_EQ(broken, errors);
    // The set hides repeats, so the failure counter is compared too: no broken link may be counted
    // twice.
    EXPECT_EQ(static_cast<int>(broken.size()), c.list.CtShippai);
    // A lower bound, not an exact count; the numbered pages of sections 1 and 2 alone make 150. It
    // catches a crawl that finishes without false errors but reads too little.
    EXPECT_GE(pages, 190);
    EXPECT_EQ("完了", State(peer.Url("/sec3")));
    EXPECT_EQ("完了", State(peer.Url("/sec1/caf%C3%A9.html")));
    EXPECT_EQ("完了", State(peer.Url("/sec1/~user/page.html")));
    EXPECT_EQ("完了", State(peer.Url("/moved/m020.html")));
    EXPECT_EQ("完了", State(peer.Url("/docs/readme")));
    EXPECT_EQ("完了", State(peer.Url("/sec4/g3.html")));
    EXPECT_EQ("----", State(peer.Url("/private/secret.html")));
    EXPECT_EQ("----", State(refused));
    // Page.html and page.html must keep their own titles, which shows that URLs are told apart by
    // case. The Japanese title shows that the page's text was read in the right encoding.
    for (const TResultRow& r : c.list.rows) {
        if (r[kColURL] == peer.Url("/sec1/Page.html")) {
            EXPECT_EQ("Upper", r[kColTitle]);
        } else if (r[kColURL] == peer.Url("/sec1/page.html")) {
            EXPECT_EQ("Lower", r[kColTitle]);
        } else if (r[kColURL] == peer.Url("/%E6%97%A5%E6%9C%AC%E8%AA%9E/%E3%83%9A%E3%83%BC%E3%82%B8.html")) {
            EXPECT_EQ("日本語のページ", r[kColTitle]);
        }
    }

    // Nothing under the disallowed folder, nothing off the site, robots.txt
    // once, images only asked for, every page once.
    const std::string requests = peer.Requests();
    EXPECT_EQ(std::string::npos, requests.find("/private/")) << requests;
    EXPECT_EQ("", other.Requests());
    auto count = [&](const std::string& line) {
        int n = 0;
        // Counts whole lines only: a match must end at a line end and begin at the start of the
        // text or after one.
        for (std::size_t at = requests.find(line + "\n"); at != std::string::npos; at = requests.find(line + "\n", at + 1))
            if (at == 0 || requests[at - 1] == '\n') ++n;
        return n;
    };
    EXPECT_EQ(1, count("GET /robots.txt"));
    EXPECT_EQ(1, count("HEAD /img/logo.png"));
    EXPECT_EQ(0, count("GET /img/logo.png"));
    EXPECT_EQ(1, count("GET /sec1/p0045.html"));

    // The log's summary and the site map page show the failures.
    const std::string log = kel::ReadBytes(root + "/Home/Log/MlSite.log");
    // The log pads to three digits, so the 49 broken links appear as "049". The single "0" put in
    // front fits while the number has two digits.
    EXPECT_NE(std::string::npos, log.find("失敗:0" + std::to_string(broken.size()))) << log;
    c.s.EditSaveHTML = tmp / "map.htm";
    std::string message;
    ASSERT_TRUE(SaveSiteMapPage(c, message)) << message;
    const std::string map = kel::ReadBytes(tmp / "map.htm");
    // Broken pages have no title, yet each must be on the map with its address.
    for (const std::string& path : broken) EXPECT_NE(std::string::npos, map.find(path)) << path;
}

TEST_F(Peer, FolderExplorationReadsLocalPages) {
    const std::string base = tmp / "base";
    kel::WriteBytes(base + "/index.html",
                    "<title>Top</title><a href=\"a.html\">A</a><a href=\"gone.html\">G</a>");
    kel::WriteBytes(base + "/a.html", "<title>A</title>");
    v.PageCon = 0;
    v.EditRoot = base;
    v.EditHTML = "index.html";
    v.EditPath = peer.Url("/");
    // Saving into the base folder itself: the end of the crawl must leave the source pages in
    // place.
    v.EditSaveDir = base;
    std::string status;
    bool started = false;
    ASSERT_TRUE(TansakuStart(v, crawl, &paths, hooks, status, &started));
    ASSERT_TRUE(started);
    ASSERT_TRUE(engine->RunCrawl(30000));
    EXPECT_EQ(1, crawl.EndCount());
    EXPECT_EQ(2, c.list.CtKanryou);
    EXPECT_EQ(1, c.list.CtShippai);
    EXPECT_TRUE(c.VisitedList.empty());
    EXPECT_TRUE(pfs::IsFile(base + "/index.html"));
}

// With the server stopped the start still succeeds, because the connection fails only later. The
// crawl must then end once by itself, with the start page as its one row.
TEST_F(Peer, RefusedStartPageEndsByItself) {
    peer.Stop();
    c.s.TansakuMode = 1;
    c.s.EditStartURL = peer.Url("/index.html");
    ASSERT_TRUE(crawl.StartTansaku("x"));
    ASSERT_TRUE(engine->RunCrawl(30000));
    EXPECT_EQ(1, crawl.EndCount());
    EXPECT_EQ(1u, c.list.rows.size());
}

// Starts a second crawl while the first still waits for held answers. Nothing of the first may
// reach the new list, which must hold just new.html and n.html.
TEST_F(Peer, SecondStartDuringACrawl) {
    Serve("old.html", "<title>old</title><a href=\"/_hold/h1.html\">h</a><a href=\"/_hold/h2.html\">h</a>");
    Serve("new.html", "<title>new</title><a href=\"n.html\">n</a>");
    Serve("n.html", "<title>n</title>");
    c.s.TansakuMode = 1;
    c.s.EditTimeOut = "2";
    c.s.EditTarget = peer.Url("");
    c.s.EditStartURL = peer.Url("/old.html");
    ASSERT_TRUE(crawl.StartTansaku("old"));
    // Runs the engine in short steps until both held links occupy a worker, so that the second
    // start really meets requests under way.
    for (int i = 0; i < 100 && engine->Workers() < 2; ++i) engine->RunCrawl(100);
    ASSERT_GE(engine->Workers(), 1);
    c.s.EditStartURL = peer.Url("/new.html");
    ASSERT_TRUE(crawl.StartTansaku("new"));
    ASSERT_TRUE(engine->RunCrawl(30000));
    ASSERT_EQ(2u, c.list.rows.size());
    for (const TResultRow& r : c.list.rows) {
        EXPECT_EQ(std::string::npos, r[kColURL].find("_hold")) << r[kColURL];
        EXPECT_EQ("完了", r[kColState]) << r[kColURL];
    }
    // A late result of the first crawl could land in row 0, which now belongs to new.html; its
    // title would then be "old".
    EXPECT_NE("old", c.list.rows[0][kColTitle]);
}

}  // namespace
