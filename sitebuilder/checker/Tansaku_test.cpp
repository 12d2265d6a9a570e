// Link extraction into the result list, and the small rules and commands of
// the list.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <vector>

#include "shared/testing/TempDir.h"
#include "shared/testing/TestEnv.h"
#include "platform/fs/Fs.h"
#include "sitebuilder/checker/LinkTree.h"
#include "sitebuilder/checker/SiteMapPage.h"
#include "sitebuilder/checker/Tansaku.h"

namespace {

// A page with every kind of link the extraction meets.
const std::string kPage =
    "<html><head><title>Top\r\npage</title>\r\n"
    "<base href=\"http://elsewhere/\">\r\n"
    "<!-- <a href=\"commented.html\">c</a> -->\r\n"
    "</head><body background=\"img/bg.gif\">\r\n"
    "<a href=\"a.html\">First\r\nlink</a>\r\n"
    "<a href=\"sub/b.html#part\">Second <b>&amp;</b> more</a>\r\n"
    "<a href=\"#top\">anchor only</a>\r\n"
    "<img src=\"img/p.gif\">\r\n"
    "<a href=\"mailto:me@host.example\">Mail me</a>\r\n"
    "<a href=\"javascript:alert(1)\">js</a>\r\n"
    "<a href=\"JaVaScRiPt&#58;x\">js</a>\r\n"
    "<a href=\"java\tscript:x\">js</a>\r\n"
    "<a href=\"data:text/html,x\">data</a>\r\n"
    "<a href=\"HTTP://HOST/a.html\">again</a>\r\n"
    "<a href=\"http://other.example/x.html\">Other</a>\r\n"
    "<a href=\"long.html\">" + std::string(59, 'x') + "漢字</a>\r\n"
    "<frameset cols=\"*\"></frameset>\r\n"
    "<img href=\"nolink.html\" src=\"img/q.gif\">\r\n"
    "</body></html>\r\n";

struct Crawl {
    kel::TempDir tmp;
    TCrawlContext c;
    Crawl() {
        c.s.TansakuMode = 1;
        c.s.EditStartURL = "http://host/index.html";
        c.s.EditTarget = "http://host";
        c.LabelDomain = "http://host";
        c.glStartDir = GetStartROOT(c.s.EditStartURL);
        c.glSiteDir = tmp / "save";
        c.s.KindBox[1] = true;  // ".GIF"
        int index = 0;
        Addlink(c, 0, c.s.EditStartURL, "", index);
        c.th[0].index = 0;
    }
    // One column of the whole list, top to bottom, so a test can compare all rows at once and a
    // surplus or missing row fails too.
    std::vector<std::string> Column(int col) const {
        std::vector<std::string> v;
        for (const TResultRow& r : c.list.rows) v.push_back(r[col]);
        return v;
    }
};

// Runs the whole of kPage through the extraction. What is absent from the rows matters as much as
// what is there: the commented link, "#top", the script and data links, the second spelling of
// a.html and the "href" of an image must leave no row.
TEST(Tansaku, ExtractsTheLinksOfAPage) {
    Crawl k;
    TansakuSource(k.c, 0, kPage);
    EXPECT_EQ((std::vector<std::string>{"http://host/index.html", "http://host/img/bg.gif", "http://host/a.html",
                                        "http://host/sub/b.html", "http://host/img/p.gif", "mailto:me@host.example",
                                        "http://other.example/x.html", "http://host/long.html",
                                        "http://host/img/q.gif"}),
              k.Column(kColURL));
    // Here the column holds the anchor text. Line breaks vanish without a space ("Firstlink"),
    // inner tags are dropped and "&amp;" stays undecoded. The long text has 59 "x" and two kanji;
    // the cut at 60 characters keeps the first kanji whole, so it counts characters and not bytes.
    EXPECT_EQ((std::vector<std::string>{"", "", "Firstlink", "Second &amp; more", "", "Mail me", "Other",
                                        std::string(59, 'x') + "漢", ""}),
              k.Column(kColDate));
    // The parent is the "No" of the page's row, which counts from 1; the start URL has no parent
    // and gets 0.
    EXPECT_EQ((std::vector<std::string>{"0", "1", "1", "1", "1", "1", "1", "1", "1"}), k.Column(kColOya));
    EXPECT_EQ((std::vector<std::string>{"HTML", "GIF", "HTML", "HTML", "GIF", "MAIL", "HTML", "HTML", "GIF"}),
              k.Column(kColComment));
    // Save names are relative to the start folder, so "sub/" and "img/" remain. A mail address has
    // none, and a page of another host is left with its file name.
    EXPECT_EQ((std::vector<std::string>{"index.html", "img/bg.gif", "a.html", "sub/b.html", "img/p.gif", "",
                                        "x.html", "long.html", "img/q.gif"}),
              k.Column(kColSaveName));
    const TResultRow& top = k.c.list.rows[0];
    // The page's own row is filled in as well: the title loses its line break like the anchor
    // texts, and the frameset sets the frame mark.
    EXPECT_EQ("Toppage", top[kColTitle]);
    EXPECT_EQ("FRAME", top[kColFrame]);
    EXPECT_EQ("9", k.c.list.rows[8][kColNo]);
    EXPECT_EQ("1", k.c.list.rows[3][kColDepth]);
    EXPECT_EQ(9, k.c.list.CtURL);
    EXPECT_EQ(1, k.c.list.CtMail);
    EXPECT_FALSE(k.c.flgKaiseki);
    EXPECT_TRUE(k.c.flgLinkAdd);
}

// Follows the dropped links one stage further, into the two outputs made from the list: the saved
// map page and the site tree.
TEST(Tansaku, ForeignSchemesReachNeitherTheMapPageNorTheTree) {
    Crawl k;
    TansakuSource(k.c, 0, kPage);
    // Gives the untitled rows a title, so that none of them reaches the map page without one.
    for (TResultRow& r : k.c.list.rows) r[kColTitle] = r[kColTitle].empty() ? "t" : r[kColTitle];
    k.c.s.CheckState = true;
    k.c.s.EditSaveHTML = k.tmp / "map.htm";
    std::string message;
    ASSERT_TRUE(SaveSiteMapPage(k.c, message)) << message;
    const std::string page = kel::ReadBytes(k.tmp / "map.htm");
    EXPECT_EQ(std::string::npos, page.find("script")) << page;
    EXPECT_EQ(std::string::npos, page.find("data:"));
    // The two positive checks keep the test from passing on an empty page.
    EXPECT_NE(std::string::npos, page.find("href=\"mailto:me@host.example\""));
    EXPECT_NE(std::string::npos, page.find("href=\"http://host/a.html\""));
    TSiteModel m;
    ASSERT_TRUE(MakeRecord(k.c, m, k.c.s.EditStartURL, "demo", k.tmp / "save"));
    for (int i = 0; i < m.Count(0); ++i) {
        const std::string name = m.Rec(0, i).AcName;
        EXPECT_EQ(std::string::npos, name.find("script")) << name;
        EXPECT_EQ(std::string::npos, name.find("data:")) << name;
    }
    EXPECT_EQ(10, m.Count(0));  // the site and the nine listed rows
}

TEST(Tansaku, LimitsAndDuplicates) {
    {  // The mail box off: the link is not listed but counted.
        // The nine rows of the full page less the mail one give 8.
        Crawl k;
        k.c.s.KindBox[4] = false;
        TansakuSource(k.c, 0, kPage);
        EXPECT_EQ(8u, k.c.list.rows.size());
        EXPECT_EQ(1, k.c.list.CtMail);
    }
    {  // LINK MAX: the 101st link is not listed.
        Crawl k;
        std::string many;
        // The start URL takes the first of the 100 places, so p1 to p99 fit and p100 is the link
        // that meets the limit. Row index 99 therefore holds p99.
        for (int i = 1; i <= 120; ++i) many += "<a href=\"p" + std::to_string(i) + ".html\">" + std::to_string(i) + "</a>";
        TansakuSource(k.c, 0, many);
        ASSERT_EQ(100u, k.c.list.rows.size());
        EXPECT_EQ("http://host/p99.html", k.c.list.rows[99][kColURL]);
        EXPECT_EQ("LINK MAX", k.c.status[0]);
        // With the limit at 0 the same full list takes another link, which becomes row 101.
        k.c.s.ScMaxLink = 0;  // no limit
        int index = 0;
        Addlink(k.c, 0, "more.html", "", index);
        EXPECT_EQ(101u, k.c.list.rows.size());
    }
    {  // A page at the depth limit lists its links stopped.
        Crawl k;
        // ScMaxDepth is left at its default. The limit bears on the links found, here a.html in
        // row 2; the page's own row 0 keeps waiting.
        k.c.th[0].depth = 10;
        TansakuSource(k.c, 0, kPage);
        EXPECT_EQ(kStStop, k.c.list.rows[2][kColState]);
        EXPECT_EQ(kStWait, k.c.list.rows[0][kColState]);
    }
    {  // Duplicates listed as such when asked for.
        Crawl k;
        // The second a.html now gets a row right after the mail link, at index 6. It keeps its own
        // spelling although the comparison ignored the case of scheme and host.
        k.c.s.CheckJouchou = true;
        TansakuSource(k.c, 0, kPage);
        ASSERT_EQ(10u, k.c.list.rows.size());
        EXPECT_EQ("HTTP://HOST/a.html", k.c.list.rows[6][kColURL]);
        EXPECT_EQ(kStDup, k.c.list.rows[6][kColState]);
    }
}

// Checks how a reference is joined and which differences in case make two URLs.
TEST(Tansaku, RelativeReferencesAreJoinedToThePageAndPathsKeepTheirCase) {
    Crawl k;
    // The base for joining is the URL in the page's row, so changing it moves the page into
    // "/dir/": "about_us.html" lands below it, and "../" leads back to the host's root.
    k.c.list.rows[0][kColURL] = "http://host/dir/index.html";
    TansakuSource(k.c, 0,
                  "<a href=\"about_us.html\">1</a><a href=\"my_missing_page.html\">2</a>"
                  "<a href=\"~user/page.html\">3</a><a href=\"caf%C3%A9.html\">4</a><a href=\"a_b:c.html\">5</a>"
                  "<a href=\"../SEC1/P0003.HTML\">6</a><a href=\"../sec1/p0003.html\">7</a>"
                  "<a href=\"HTTP://Host/sec1/p0003.html\">same</a><a href=\"vbscript:x\">no</a>");
    EXPECT_EQ((std::vector<std::string>{"http://host/dir/index.html", "http://host/dir/about_us.html",
                                        "http://host/dir/my_missing_page.html", "http://host/dir/~user/page.html",
                                        "http://host/dir/caf%C3%A9.html", "http://host/dir/a_b:c.html",
                                        "http://host/SEC1/P0003.HTML", "http://host/sec1/p0003.html"}),
              k.Column(kColURL));
}

// A page with the site map's title gets its title stored but its links are passed over, unless
// CheckSiteMap is off. The early end must clear flgKaiseki too.
TEST(Tansaku, ASiteMapPageIsNotSearched) {
    Crawl k;
    TansakuSource(k.c, 0, "<title>全体のサイトマップ</title><a href=\"x.html\">x</a>");
    EXPECT_EQ(1u, k.c.list.rows.size());
    EXPECT_EQ("全体のサイトマップ", k.c.list.rows[0][kColTitle]);
    EXPECT_FALSE(k.c.flgKaiseki);
    k.c.s.CheckSiteMap = false;
    TansakuSource(k.c, 0, "<title>全体のサイトマップ</title><a href=\"x.html\">x</a>");
    EXPECT_EQ(2u, k.c.list.rows.size());
}

// The same extraction for local files: a row holds the file name as its caption and the folder
// below the site as its save name.
TEST(Tansaku, FolderCrawlConvertsLinksAgainstTheLocalFolders) {
    kel::TempDir tmp;
    TCrawlContext c;
    c.s.TansakuMode = 0;
    // Three roots take part: relative links belong to the site folder, links with a leading "/" to
    // the server root "www", and addresses beginning with the base URL are turned back into files
    // of the site.
    c.s.EditTarget = tmp / "site";
    c.s.EditStartURL = tmp / "site/index.htm";
    c.glStartDir = GetStartROOT(c.s.EditStartURL);
    c.glServerRoot = tmp / "www";
    c.glBaseURL = "http://host/site/";
    c.s.KindBox[6] = true;  // CGI
    int index = 0;
    Addlink(c, 0, c.s.EditStartURL, "", index);
    c.th[0].index = 0;
    TansakuSource(c, 0,
                  "<a href=\"sub/a.htm\">a</a><a href=\"/top.htm\">t</a><a href=\"http://host/site/s2/b.htm\">b</a>"
                  "<a href=\"http://other/c.htm\">c</a><a href=\"../../../etc/x.htm\">x</a>"
                  "<a href=\"sub/a.htm\">again</a>");
    std::vector<std::string> got;
    for (const TResultRow& r : c.list.rows) got.push_back(r[kColURL] + " | " + r[kColSaveName]);
    EXPECT_EQ((std::vector<std::string>{"index.htm | ", "a.htm | sub/", "top.htm | /", "b.htm | s2/",
                                        "http://other/c.htm | "}),
              got);
    // The full names show which root was used: "site" for the relative link, "www" for "/top.htm".
    EXPECT_TRUE(IsVisited(c, tmp / "site/sub/a.htm"));
    EXPECT_TRUE(IsVisited(c, tmp / "www/top.htm"));

    // The path table turns a virtual folder into a local one.
    TPathTable paths;
    // Both the table and CheckPath are set for the conversion. "cgi-bin" matches the row
    // "/cgi-bin", so the folder becomes "/srv/cgi/" and the link shrinks to its file name.
    paths.Rows = {{"/cgi-bin", "/srv/cgi"}};
    c.paths = &paths;
    c.s.CheckPath = true;
    std::string link = "cgi-bin/list.cgi", file, folder;
    ConvDirPath(c, "", link, file, folder);
    EXPECT_EQ("list.cgi", link);
    EXPECT_EQ("/srv/cgi/", folder);
}

TEST(Tansaku, DepthAndStartFolder) {
    TCrawlContext c;
    c.glStartDir = "http://h/a/";
    EXPECT_EQ(0, GetDirDepth(c, "http://h/a/x.html"));
    EXPECT_EQ(2, GetDirDepth(c, "http://H/A/b/c/x.html"));
    EXPECT_EQ(0, GetDirDepth(c, "http://h/x.html"));
    EXPECT_EQ("http://h/a/", GetStartROOT("http://h/a/b.html"));
    // The last "/" is the one of the scheme when the address has no path.
    EXPECT_EQ("http://", GetStartROOT("http://h"));
    EXPECT_EQ("", GetStartROOT("index"));
}

// Checks what the commands refuse as well as what they open.
TEST(Tansaku, ListCommandsOpenOnlyWhatBelongsToTheCrawl) {
    TCrawlContext c;
    c.s.EditRoot = "/srv/site";
    // The system's "true" does nothing and succeeds, so a false result comes from the checks and
    // not from a failed start.
    c.s.EditEditor = "true";
    std::string message;
    EXPECT_FALSE(OpenInEditor(c, "a/b.htm", "", message));           // a caption with "/"
    // The path resolves to "/etc/x.htm", outside EditRoot; the message shows it as it was joined,
    // before resolving.
    EXPECT_FALSE(OpenInEditor(c, "x.htm", "../../etc/", message));  // outside the base folder
    EXPECT_NE(std::string::npos, message.find("/srv/site/../../etc/x.htm"));
    {
        // Without an editor the desktop's opener (ArgvReport in its place)
        // gets the file.
        kel::TempDir t;
        // A program that reports its arguments takes the opener's name in a folder put first in
        // PATH, so no real desktop program starts. It needs the execute bit to be found.
        kel::WriteBytes(t / "bin/xdg-open", kel::ReadBytes(KEL_TESTBINDIR "/ArgvReport"));
        chmod((t / "bin/xdg-open").c_str(), 0755);
        kel::WriteBytes(t / "site/page.htm", "<p>x</p>");
        kel::ScopedEnv path("PATH", t / "bin" + ":" + std::getenv("PATH"));
        kel::ScopedEnv report("KEL_ARGV_REPORT", t / "report.txt");
        TCrawlContext open = c;
        open.s.EditRoot = t / "site";
        open.s.EditEditor.clear();
        EXPECT_TRUE(OpenInEditor(open, "page.htm", "", message));
        // Position 0 means that the file's path is the first line reported.
        EXPECT_EQ(0u, kel::ReadBytes(t / "report.txt").find(t / "site/page.htm" + "\n"));
    }
    c.list.rows.resize(2);
    c.list.rows[0][kColURL] = "javascript:alert(1)";
    EXPECT_FALSE(OpenListedURL(c, 0, message));
    // Sorting by parent, rows of one parent keeping their order.
    c.list.rows.clear();
    // "x" is no number and sorts like 0, so rows 2 and 4 lead, followed by 3 and 5 of parent 1 and
    // then 1 of parent 3.
    for (const char* oya : {"3", "0", "1", "x", "1"}) {
        TResultRow r;
        r[kColOya] = oya;
        r[kColNo] = std::to_string(c.list.rows.size() + 1);
        c.list.rows.push_back(r);
    }
    c.list.SortByOya();
    std::vector<std::string> order;
    for (const TResultRow& r : c.list.rows) order.push_back(r[kColNo]);
    EXPECT_EQ((std::vector<std::string>{"2", "4", "3", "5", "1"}), order);
}

}  // namespace
