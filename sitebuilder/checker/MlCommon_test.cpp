// The URL rules: kinds, the judgement of links, the next row of a slot and
// the save names of fetched pages.
#include <gtest/gtest.h>

#include "platform/fs/Fs.h"
#include "shared/core/HtmlTag.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/checker/CheckerTestRows.h"
#include "sitebuilder/checker/MlCommon.h"

namespace {

TCrawlContext UrlCrawl(const std::string& start = "http://host/a/index.html") {
    TCrawlContext c;
    c.s.TansakuMode = 1;
    c.s.EditStartURL = start;
    c.s.EditTarget = "http://host";
    c.LabelDomain = "http://host";
    return c;
}

// The depth is a fixed "2" so that the slot's depth can be checked against it.
TResultRow Row(const std::string& url, const std::string& kind, const std::string& state = kStWait) {
    return RowOf({{kColURL, url}, {kColComment, kind}, {kColState, state}, {kColDepth, "2"}});
}

// An address goes through four tests in turn: final "/", "mailto:", entry pattern, extension.
// "A.HTM?x=1" loses its query and is HTML by "htm", while "run.cgi?a=b.c" is cut at its last "."
// and leaves "c".
TEST(MlCommon, StyleCheckGivesTheKindOfAUrl) {
    struct Case {
        const char* url;
        int index;
        const char* name;
    } cases[] = {
        {"http://host/dir/", 0, "HTML"},
        {"http://host/A.HTM?x=1", 0, "HTML"},
        {"http://host/run.cgi?a=b.c", 0, ""},  // extension "c": no kind
        {"http://host/page.", 0, "HTML"},      // empty extension: third slot of HTML
        {"mailto:a@b.example", 4, "MAIL"},
        {"ftp://f.example/x.lzh", 13, "LZH"},
        {"http://host/bn/Mordaunt.cgi?Parm=u!e&x=1", 15, "ENTRY"},
        {"http://host/keddle.exe?parm=u!e", 15, "ENTRY"},
        {"http://host/p.jpeg", 2, "JPEG"},
        {"http://host/x.exe", 6, "CGI"},
        {"http://www.host.com/dir/page", 0, ""},  // the last "." lies in the host
        {"readme", 0, ""},
    };
    for (const Case& k : cases) {
        // Starting values no result can have, so a call that left an output untouched would fail,
        // also where nothing matches.
        int index = -1;
        std::string name = "x";
        StyleCheck(k.url, index, name);
        EXPECT_EQ(k.index, index) << k.url;
        EXPECT_EQ(k.name, name) << k.url;
    }
}

TEST(MlCommon, KindSelectionAndFetching) {
    TCrawlContext c = UrlCrawl();
    // Defaults: HTML, Mail and REF boxes ticked; 10 and 15 have no box.
    for (int i = 0; i < kKinds; ++i)
        EXPECT_EQ(i == 0 || i == 4 || i == 8 || i == 10 || i == 15, IsKindSelected(c, i)) << i;
    // The download column is there to show that it decides nothing: a PNG of a folder crawl is not
    // fetched with it on, and a GIF of a URL crawl is fetched with it off.
    struct Case {
        int mode;
        bool download, exist, cgi;
        const char* name;
        bool expandable;
    } cases[] = {
        {1, false, false, false, "HTML", true},  {1, false, false, false, "", true},
        {1, false, false, false, "ENTRY", true}, {1, false, false, false, "GIF", true},
        {1, true, false, false, "GIF", true},    {0, true, false, false, "PNG", false},
        {0, false, true, false, "JPEG", true},   {1, false, true, false, "JPEG", true},
        {1, false, false, false, "CGI", false},  {1, false, false, true, "CGI", true},
        {1, true, true, true, "MAIL", false},    {1, true, true, true, "PDF", false},
    };
    // One context serves all cases, so each case has to set all four fields.
    for (const Case& k : cases) {
        c.s.TansakuMode = k.mode;
        c.s.CheckGazouDL = k.download;
        c.s.CheckGazouExist = k.exist;
        c.s.CheckCGITenkai = k.cgi;
        EXPECT_EQ(k.expandable, IsExpandable(c, k.name)) << k.mode << " " << k.name;
    }
}

TEST(MlCommon, HyoukaURLAppliesItsRulesInOrder) {
    struct Case {
        const char* what;
        int row;
        const char* url;
        bool topOnly, cgi, urlOnly;
        const char* jogai;
        bool taken;
        const char* name;
    } cases[] = {
        {"below the start folder", 1, "http://host/a/b/c.html", false, false, true, "SiteMap.htm", true, "HTML"},
        {"outside the start folder", 1, "http://host/x.html", false, false, true, "SiteMap.htm", false, "HTML"},
        {"the start folder's host in capitals", 1, "http://HOST/a/b.html", false, false, true, "", true, "HTML"},
        {"the start folder's path in capitals", 1, "http://host/A/b.html", false, false, true, "", false, "HTML"},
        {"anywhere without the folder rule", 1, "http://host/x.html", false, false, false, "", true, "HTML"},
        {"top page only: a later page", 1, "http://host/a/b.html", true, false, true, "", false, "HTML"},
        {"top page only: the first row", 0, "http://host/a/b.html", true, false, true, "", true, "HTML"},
        {"top page only: an image", 3, "http://host/a/p.gif", true, false, true, "", true, "GIF"},
        {"CGI off", 1, "http://host/a/run.cgi", false, false, true, "", false, "CGI"},
        {"CGI off: an entry", 1, "http://host/bn/mordaunt.exe?parm=u!e", false, false, true, "", false, "ENTRY"},
        {"CGI on", 1, "http://host/a/run.cgi", false, true, true, "", true, "CGI"},
        {"ftp", 1, "ftp://host/a/x.lzh", false, false, true, "", false, "FTP"},
        {"another host", 1, "http://other/a/b.html", false, false, false, "", false, "HTML"},
        {"an https link to the same host", 1, "https://host/a/b.html", false, false, false, "", true, "HTML"},
        {"the exclusion, any case", 1, "http://host/a/SITEMAP.HTM", false, false, true, "SiteMap.htm", false,
         "HTML"},
        {"an empty exclusion", 1, "http://host/a/sitemap.htm", false, false, true, "", true, "HTML"},
        {"mailto", 1, "mailto:a@host", false, false, true, "", false, "MAIL"},
        {"an anchor", 1, "#top", false, false, true, "", false, "REF"},
    };
    for (const Case& k : cases) {
        // A new context per case keeps a setting from reaching the next one.
        TCrawlContext c = UrlCrawl();
        c.s.CheckTopPageOnly = k.topOnly;
        c.s.CheckCGITenkai = k.cgi;
        c.s.CheckUrlOnly = k.urlOnly;
        c.s.EditJogai = k.jogai;
        std::string name;
        int index = -1;
        // The full name is empty because only the rules of a folder crawl read it.
        EXPECT_EQ(k.taken, HyoukaURL(c, k.row, k.url, "", name, index)) << k.what;
        EXPECT_EQ(k.name, name) << k.what;
    }
    // A folder crawl judges the full name against the crawl root and the
    // start folder.
    TCrawlContext f;
    f.s.TansakuMode = 0;
    f.s.EditTarget = "/srv/site";
    f.glStartDir = "/srv/site/docs/";
    std::string name;
    int index = 0;
    // The first name lies below both folders, the second below the crawl root only, the third
    // below neither, so each refusal comes from a different rule.
    EXPECT_TRUE(HyoukaURL(f, 1, "a.htm", "/srv/site/docs/a.htm", name, index));
    EXPECT_FALSE(HyoukaURL(f, 1, "a.htm", "/srv/site/other/a.htm", name, index));
    EXPECT_FALSE(HyoukaURL(f, 1, "a.htm", "/srv/elsewhere/a.htm", name, index));
}

TEST(MlCommon, NextSiteURLTakesWaitingRowsTheRulesAllow) {
    TCrawlContext c = UrlCrawl();
    c.s.EditHost = "host";
    // Row 0 has "///", rows 1 and 4 to 6 may be taken, row 2 lies outside the start folder and row
    // 3 is done already. The first call thus passes row 0 and takes 1; the second passes 2 and 3
    // and takes 4.
    c.list.rows = {Row("http://host///x.html", "HTML"),       Row("http://host/a/p.gif", "GIF"),
                   Row("http://host/x.html", "HTML"),         Row("http://host/a/done.html", "HTML", kStDone),
                   Row("http://host/a/b.html", "HTML"),       Row("/a/root.html", "HTML"),
                   Row("http://host/a/nokind", "")};
    std::string url, kind;
    ASSERT_TRUE(GetNextSiteURL(c, 3, url, kind));
    EXPECT_EQ(kStRefused, c.list.rows[0][kColState]);  // "///": refused, not left waiting
    EXPECT_EQ("http://host/a/p.gif", url);              // an image is checked
    EXPECT_EQ("GIF", kind);
    ASSERT_TRUE(GetNextSiteURL(c, 3, url, kind));
    EXPECT_EQ("http://host/a/b.html", url);
    EXPECT_EQ("HTML", kind);
    EXPECT_EQ(kStRefused, c.list.rows[2][kColState]);  // outside the start folder
    // Only row 2 was refused by HyoukaURL; the "///" row is not counted.
    EXPECT_EQ(1, c.list.CtSkip);
    EXPECT_EQ(kStGetting, c.list.rows[4][kColState]);
    EXPECT_EQ("3", c.list.rows[4][kColThread]);
    EXPECT_EQ(4, c.th[3].index);
    EXPECT_EQ(2, c.th[3].depth);
    EXPECT_EQ(-1, c.th[3].memo);
    ASSERT_TRUE(GetNextSiteURL(c, 4, url, kind));
    EXPECT_EQ("http://host/a/root.html", url);  // a "/" link gets the host, unjudged
    ASSERT_TRUE(GetNextSiteURL(c, 5, url, kind));
    EXPECT_EQ("http://host/a/nokind", url);  // no kind: checked all the same
    EXPECT_EQ("", kind);
    EXPECT_FALSE(GetNextSiteURL(c, 6, url, kind));
    for (const TResultRow& r : c.list.rows) EXPECT_NE(kStWait, r[kColState]) << r[kColURL];

    // A folder crawl fetches entry rows from the host root and reads the
    // others below their folder part.
    TCrawlContext f;
    f.s.TansakuMode = 0;
    f.s.CheckCGITenkai = true;
    f.s.CheckUrlOnly = false;
    f.s.EditTarget = "/srv/site";
    f.s.EditHostRoot = "127.0.0.1";
    f.glStartDir = "/srv/site/";
    f.list.rows = {Row("Mordaunt.exe?Parm=u!e", "ENTRY"), Row("b.htm", "HTML"), Row("http://x/y.htm", "HTML")};
    // Row takes no save column, so the folder part is filled in afterwards; with it "b.htm" is
    // handed out as "sub/b.htm".
    f.list.rows[1][kColSaveName] = "sub/";
    ASSERT_TRUE(GetNextSiteURL(f, 0, url, kind));
    // The entry address is built from EditHostRoot and "/bn/", not from the folder.
    EXPECT_EQ("http://127.0.0.1/bn/Mordaunt.exe?Parm=u!e", url);
    EXPECT_EQ("ENTRY", f.th[0].style);
    ASSERT_TRUE(GetNextSiteURL(f, 1, url, kind));
    EXPECT_EQ("sub/b.htm", url);
    // Neither an entry nor a bare file name, the third row cannot be taken.
    EXPECT_FALSE(GetNextSiteURL(f, 2, url, kind));
    EXPECT_EQ(kStRefused, f.list.rows[2][kColState]);
}

struct SaveCase {
    const char* url;
    const char* name;  // "" : no save name
};

// The addresses run through one context in order, so folders made for an earlier one are met again
// by a later one: "a" is needed by "a/b/c.html" and by "a/".
TEST(MlCommon, PrepareSaveFileNamesPagesBelowTheSaveRoot) {
    kel::TempDir tmp;
    TCrawlContext c = UrlCrawl();
    c.glSiteDir = tmp / "Site";
    c.s.SiteId = "demo";
    // PrepareSaveFile asks only for the save root and the folders below it, so the folder above is
    // made here.
    pfs::MakeDir(c.glSiteDir);
    EXPECT_EQ(tmp / "Site/demo", SaveRoot(c));
    for (const SaveCase& k : {SaveCase{"http://host", ""}, SaveCase{"http://host/", "Index.html"},
                              SaveCase{"https://host/a/b.html", ""},
                              SaveCase{"http://host/a/b/c.html", "a/b/c.html"},
                              SaveCase{"http://host/a/", "a/Index.html"},
                              SaveCase{"http://host/bn/mordaunt.cgi?parm=user!entry&x=1", "bn/user!entry.htm"},
                              SaveCase{"http://host/bn/Mordaunt.exe?Parm=../x!y", ""},
                              SaveCase{"http://host/list.cgi?a=b/c:d", "list.cgi?a=b_c_d"},
                              SaveCase{"mailto:a@b", ""}}) {
        // Not empty, so the cases without a save name show that the call clears it.
        std::string name = "x";
        EXPECT_TRUE(PrepareSaveFile(c, k.url, name)) << k.url;
        EXPECT_EQ(k.name, name) << k.url;
    }
    EXPECT_TRUE(pfs::IsDir(tmp / "Site/demo/a/b"));
    EXPECT_TRUE(pfs::IsDir(tmp / "Site/demo/bn"));
    // Every folder made here is remembered for the crawl end, once.
    EXPECT_EQ((std::vector<std::string>{tmp / "Site/demo", tmp / "Site/demo/a", tmp / "Site/demo/a/b",
                                        tmp / "Site/demo/bn"}),
              c.createdDirs);
    // The save root is glSiteDir itself unless that is a folder "Site".
    c.glSiteDir = tmp / "demo";
    EXPECT_EQ(tmp / "demo", SaveRoot(c));
    c.glSiteDir = tmp / "Other";
    EXPECT_EQ(tmp / "Other", SaveRoot(c));
}

TEST(MlCommon, HostileURLsNeverLeaveTheSaveRoot) {
    kel::TempDir tmp;
    TCrawlContext c = UrlCrawl();
    // Its last component is not "Site", so the save root is this folder itself and no identifier
    // is needed.
    c.glSiteDir = tmp / "root";
    // Longer than the 255 bytes that common file systems allow for one name: as a folder it fails,
    // as a file name it passes, because PrepareSaveFile makes folders but no files.
    const std::string longSegment(300, 'a');
    // ".." parts are dropped and not resolved, which gives "a/x"; "%2e%2e" is not decoded and
    // stays an ordinary name; "\" turns into "_", so "a\..\..\x" remains a single component.
    struct Case {
        std::string url, name;
        bool ok;
    } cases[] = {
        {"http://host/a/../../../x", "a/x", true},
        {"http://host/%2e%2e/x", "%2e%2e/x", true},
        {"http://host/a:b/c", "a_b/c", true},
        {"http://host/a\x01/b", "a_/b", true},
        {"http://host/..", "", true},
        {"http://host/a\\..\\..\\x", "a_.._.._x", true},
        {"http://host/x/" + longSegment, "x/" + longSegment, true},
        {"http://host/" + longSegment + "/y", "", false},  // the folder cannot be made
    };
    for (const Case& k : cases) {
        std::string name = "x";
        EXPECT_EQ(k.ok, PrepareSaveFile(c, k.url, name)) << k.url;
        if (!k.ok) continue;
        EXPECT_EQ(k.name, name) << k.url;
        if (!name.empty()) {
            EXPECT_TRUE(IsInside(c.glSiteDir, c.glSiteDir + "/" + name)) << k.url;
        }
    }
    // Nothing was made outside the save root.
    std::vector<pfs::DirEntry> top;
    // Lists the folder above the save root, where a step upwards would have left something.
    pfs::ListDir(tmp.path(), top);
    ASSERT_EQ(1u, top.size());
    EXPECT_EQ("root", top[0].name);
}

TEST(MlCommon, EntryPagesOfAFolderCrawlAreSavedInTheirFolder) {
    kel::TempDir tmp;
    TCrawlContext c;
    c.s.TansakuMode = 0;
    c.s.EditTarget = tmp.path();
    EXPECT_EQ("_Ez/user!entry.htm", ConvEntrySaveFile(c, "http://h/bn/Mordaunt.exe?PARM=user!entry&x=1"));
    EXPECT_TRUE(pfs::IsDir(tmp / "_Ez"));
    // The user part is "../../x", no bare name; the next address has no "parm=" at all. Both give
    // an empty name.
    EXPECT_EQ("", ConvEntrySaveFile(c, "http://h/bn/Mordaunt.exe?Parm=../../x!y"));
    EXPECT_EQ("", ConvEntrySaveFile(c, "http://h/index.htm"));
}

}  // namespace
