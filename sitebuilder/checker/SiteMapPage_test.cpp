// The crawl's site map page, simple and detailed.
#include <gtest/gtest.h>

#include "platform/fs/Fs.h"
#include "shared/core/DateTime.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/checker/CheckerTestRows.h"
#include "sitebuilder/checker/SiteMapPage.h"

namespace {

// RowOf takes column and value pairs, so a column not named here is left to its default. The date
// column carries the link's anchor text in these rows, not a date.
TResultRow Row(const char* no, const char* url, const char* title, const char* date, const char* state,
               const char* oya) {
    return RowOf({{kColNo, no}, {kColURL, url}, {kColTitle, title}, {kColDate, date}, {kColState, state},
                  {kColOya, oya}});
}

// The six rows cover the cases the page tells apart: titled (1, 4), untitled and still waiting
// (2), titled but excluded by its URL (3), and broken with and without an anchor text (5, 6).
struct MapPage : ::testing::Test {
    kel::TempDir tmp;
    TCrawlContext c;
    void SetUp() override {
        // The page head holds the moment of writing, so a fixed clock is needed for comparing the
        // file byte for byte.
        SetClock([] { return EncodeDate(2026, 12, 17) + EncodeTime(9, 5, 0); });
        // The capital H matters: the detailed test expects the file name in lower case,
        // "host.example.htm".
        c.s.EditStartURL = "http://Host.example/a/index.html";
        c.list.rows = {Row("1", "http://host.example/", "A <b> & \"c\"", "", "完了", "0"),
                       Row("2", "http://host.example/x.html?a=1&b=\"2\"", "", "Link <text>", "wait..", "1"),
                       Row("3", "http://host.example/bn/p.exe?Parm=TC!SelOrder", "Order", "", "完了", "1"),
                       Row("4", "http://host.example/c.html", "サイト", "", "完了", "1"),
                       Row("5", "http://host.example/gone.html", "", "Gone", "エラー", "1"),
                       Row("6", "http://host.example/held.html", "", "", "失敗", "4")};
    }
    // The clock is set for the whole process, so it is put back before other tests run.
    void TearDown() override { SetClock(nullptr); }
};

// Ends before the closing "</TR>" of the heading row, because the detailed form inserts three more
// headings there.
const std::string kHead =
    "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
    "<title>サイトマップ</title>\r\n</head>\r\n<BODY BGCOLOR=\"Lavender\">\r\n<div align=Right>\r\n"
    "2026/12/17 09:05\r\n</div>\r\n<h4>サイトマップ</h4>\r\n<Table bgcolor=LightYellow>\r\n"
    "<TR bgcolor=Orange><TH>No</TH><TH>タイトル</TH><TH>更新日</TH>\r\n";
const std::string kFoot = "</table>\r\n</BODY></HTML>\r\n";

TEST_F(MapPage, SimplePageListsTitledAndBrokenRowsEscaped) {
    c.s.EditSaveHTML = tmp / "map.htm";
    std::string message;
    ASSERT_TRUE(SaveSiteMapPage(c, message)) << message;
    // Row 2 is missing because it has neither a title nor a broken state. Row 3 has a title but
    // its URL is excluded, although the fixture sets no exclusion list itself. Row 6 has no anchor
    // text, so its URL stands after the mark.
    EXPECT_EQ(kHead + "</TR>\r\n" +
                  "<TR>\r\n<td>1</td><td><a href=\"http://host.example/\" target=map>A &lt;b&gt; &amp; "
                  "&quot;c&quot;</a></td><td>&nbsp;</td>\r\n</TR>\r\n"
                  "<TR>\r\n<td>4</td><td><a href=\"http://host.example/c.html\" target=map>サイト</a></td>"
                  "<td>&nbsp;</td>\r\n</TR>\r\n"
                  "<TR>\r\n<td>5</td><td><a href=\"http://host.example/gone.html\" target=map>●Gone</a></td>"
                  "<td>Gone</td>\r\n</TR>\r\n"
                  "<TR>\r\n<td>6</td><td><a href=\"http://host.example/held.html\" target=map>"
                  "●http://host.example/held.html</a></td><td>&nbsp;</td>\r\n</TR>\r\n" +
                  kFoot,
              kel::ReadBytes(tmp / "map.htm"));
    // "/" binds tighter than "+", so the path is joined first and then put into the message. The
    // count is of rows written, 4 of 6.
    EXPECT_EQ("保存完了 :4 件(" + tmp / "map.htm" + ")", c.status[0]);
}

TEST_F(MapPage, DetailedPageListsEveryRowButTheExcludedOnes) {
    c.s.CheckState = true;
    c.s.EditSaveHTML = tmp / "maps";  // a folder: the page is named after the host
    std::string message;
    ASSERT_TRUE(SaveSiteMapPage(c, message)) << message;
    // Row 2 now appears. Its empty title becomes "&nbsp;" inside the link, and the quotes and "&"
    // of its URL are escaped both in the href and in the URL column.
    EXPECT_EQ(kHead + "<TH>状態</TH>\r\n<TH>親</TH>\r\n<TH>URL</TH>\r\n</TR>\r\n" +
                  "<TR>\r\n<td>1</td><td><a href=\"http://host.example/\" target=map>A &lt;b&gt; &amp; "
                  "&quot;c&quot;</a></td><td>&nbsp;</td><td>完了</td><td>0</td><td>http://host.example/</td>\r\n"
                  "</TR>\r\n"
                  "<TR>\r\n<td>2</td><td><a href=\"http://host.example/x.html?a=1&amp;b=&quot;2&quot;\" "
                  "target=map>&nbsp;</a></td><td>Link &lt;text&gt;</td><td>wait..</td><td>1</td>"
                  "<td>http://host.example/x.html?a=1&amp;b=&quot;2&quot;</td>\r\n</TR>\r\n"
                  "<TR>\r\n<td>4</td><td><a href=\"http://host.example/c.html\" target=map>サイト</a></td>"
                  "<td>&nbsp;</td><td>完了</td><td>1</td><td>http://host.example/c.html</td>\r\n</TR>\r\n"
                  "<TR>\r\n<td>5</td><td><a href=\"http://host.example/gone.html\" target=map>●Gone</a></td>"
                  "<td>Gone</td><td>エラー</td><td>1</td><td>http://host.example/gone.html</td>\r\n</TR>\r\n"
                  "<TR>\r\n<td>6</td><td><a href=\"http://host.example/held.html\" target=map>"
                  "●http://host.example/held.html</a></td><td>&nbsp;</td><td>失敗</td><td>4</td>"
                  "<td>http://host.example/held.html</td>\r\n</TR>\r\n" +
                  kFoot,
              kel::ReadBytes(tmp / "maps/host.example.htm"));
    // Five rows: the six of the fixture less the excluded row 3.
    EXPECT_EQ("保存完了 :5 件(" + tmp / "maps/host.example.htm" + ")", c.status[0]);
}

TEST_F(MapPage, FileRulesAndFailures) {
    std::string message;
    // An empty start URL does nothing.
    c.s.EditStartURL.clear();
    c.s.EditSaveHTML = tmp / "x.htm";
    EXPECT_FALSE(SaveSiteMapPage(c, message));
    EXPECT_EQ("", message);
    // The failure must come before the file is created, so no empty page is left behind.
    EXPECT_FALSE(pfs::Exists(tmp / "x.htm"));
    // A folder crawl's start path gives the name ".htm".
    c.s.EditStartURL = "/srv/site/index.htm";
    c.s.EditSaveHTML = tmp.path();
    EXPECT_TRUE(SaveSiteMapPage(c, message));
    // The start path has no host part, so only the extension remains of "<host>.htm".
    EXPECT_TRUE(pfs::IsFile(tmp / ".htm"));
    // A file that cannot be written.
    c.s.EditSaveHTML = tmp / "no/such/folder/map.htm";
    // The name holds ".htm", so it is taken as a file and its missing folders are not made.
    EXPECT_FALSE(SaveSiteMapPage(c, message));
    EXPECT_EQ("Cannot Write " + tmp / "no/such/folder/map.htm", message);
    // Empty lines of the exclusion list exclude nothing.
    c.s.MemoNoSave = {"", "SelOrder"};
    EXPECT_TRUE(IsNoSaveURL(c, "http://h/TC!SelOrder"));
    EXPECT_FALSE(IsNoSaveURL(c, "http://h/selorder"));
    // An empty string is found in every URL, so without the rule for empty lines this list would
    // exclude the whole page.
    c.s.MemoNoSave = {""};
    EXPECT_FALSE(IsNoSaveURL(c, "http://h/a"));
}

}  // namespace
