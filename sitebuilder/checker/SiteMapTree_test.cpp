// The site map tree page drawn from ".map" files.
#include <gtest/gtest.h>

#include "shared/core/DateTime.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/checker/SiteMapTree.h"

namespace {

// Each test gets its own TSiteMap and folder, so the URL and folder kept between calls cannot pass
// from one test to the next.
struct SiteMapDraw : ::testing::Test {
    kel::TempDir tmp;
    TSiteMap map;
    void SetUp() override { SetClock([] { return EncodeDate(2026, 12, 17) + EncodeTime(9, 5, 0); }); }
    void TearDown() override { SetClock(nullptr); }

    // A ".map" file of line 1 and the node lines (CR LF), ended by "0".
    std::string MapFile(const std::string& head, const std::vector<std::string>& nodes) {
        std::string text = head + "\r\n";
        for (const std::string& n : nodes) text += n + "\r\n";
        // The name is fixed, so a second call in the same test overwrites the first file, and a
        // path returned earlier then leads to the new content.
        kel::WriteBytes(tmp / "site1.map", text + "0\r\n");
        return tmp / "site1.map";
    }
    std::vector<std::string> Draw(const std::string& file, TSiteMapOptions o) {
        std::vector<std::string> lines;
        std::string message;
        o.outName = tmp / "site1.htm";
        EXPECT_TRUE(map.GenSiteMap(lines, file, message, o)) << message;
        EXPECT_EQ("サイトマップ作成完了 ", message);
        return lines;
    }
};

TEST_F(SiteMapDraw, BranchesColumnsAndSpacerLines) {
    struct Case {
        std::vector<int> levels;
        std::vector<std::string> lines;
    };
    // In the third case n3 shows column 2 open, because n4 follows at level 2, and column 3 blank,
    // because n2 has no later sibling. The step from level 4 to 2 gives a single spacer, empty
    // because no column lies left of level 2. In the last case column 2 is already closed, so the
    // spacer is one full-width blank.
    const Case cases[] = {
        {{1, 2, 2, 1}, {" n0", "├ n1", "└ n2", "", " n3"}},
        {{1, 2, 3, 2}, {" n0", "├ n1", "│\t└ n2", "", "└ n3"}},
        {{1, 2, 3, 4, 2}, {" n0", "├ n1", "│\t└ n2", "│\t　\t└ n3", "", "└ n4"}},
        {{1, 2, 3, 4, 3}, {" n0", "└ n1", "　\t├ n2", "　\t│\t└ n3", "　", "　\t└ n4"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> nodes;
        for (std::size_t i = 0; i < c.levels.size(); ++i)
            nodes.push_back(std::to_string(c.levels[i]) + "\tn" + std::to_string(i) + "\tp.htm\t/");
        // Default options leave link mode off, so the names and paths of the nodes do not matter
        // here.
        EXPECT_EQ(c.lines, Draw(MapFile("#http://example.test/\t/srv/site", nodes), {}))
            << ::testing::PrintToString(c.levels);
    }
}

TEST_F(SiteMapDraw, LinkModeWritesTheFrameAndEscapedLinks) {
    // The nodes cover a caption to escape, a broken page, an external address with "&", a mark
    // without a caption and a scheme that must not become a link.
    const std::string file =
        MapFile("#http://example.test/\t/srv/site",
                {"1\tトップ <1>\tindex.htm\t/", "2\t●壊れた\tgone.htm\t/sub", "2\t▲外\thttp://other.test/x?a=1&b=2\t",
                 "2\t□\tjs\t", "3\tjavascript:x\tjavascript:x\t"});
    TSiteMapOptions o;
    o.link = true;
    o.bgColor = "Lavender";
    const std::vector<std::string> head = {
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">",
        "<HTML><HEAD><TITLE>サイトマップ ツリー</TITLE>",
        "<META content=\"text/html; charset=shift_jis\" http-equiv=Content-Type>",
        "<META name=\"Kelvodra Ver2.0\"></HEAD>"};
    // The legend starts after 15 blanks, 12 of its own and 3 before each mark. "□" alone gives a
    // link with an empty caption, and the "javascript:" node stays plain text.
    const std::vector<std::string> body = {
        "<BODY bgColor=\"Lavender\">",
        "<PRE>",
        "<B>サイトマップ</B>  作成日 (2026/12/17 09:05)",
        "               ● : リンクエラー   □ : タイトル未指定   ▲ : 外部リンク",
        "",
        " <a href=\"/index.htm\">トップ &lt;1&gt;</a>",
        "├ ●<a href=\"/sub/gone.htm\">壊れた</a>",
        "├ ▲<a href=\"http://other.test/x?a=1&amp;b=2\">外</a>",
        "└ □<a href=\"js\"></a>",
        "　\t└ javascript:x",
        "</PRE>",
        "</BODY></HTML>"};
    // BASE is the only line that differs between the cases and stands between head and body, so it
    // is passed in, or an empty list when none is expected.
    auto page = [&](const std::vector<std::string>& base) {
        std::vector<std::string> all = head;
        all.insert(all.end(), base.begin(), base.end());
        all.insert(all.end(), body.begin(), body.end());
        return all;
    };
    EXPECT_EQ(page({"<BASE href=\"http://example.test/\">"}), Draw(file, o));
    EXPECT_EQ("http://example.test/", map.siteUrl);
    EXPECT_EQ("/srv/site/", map.localFolder);
    // No BASE without a site URL, nor for "http://" alone.
    for (const char* url : {"http://", ""}) {
        // This replaces the file behind `file` as well, which is why the same nodes are written
        // again.
        const std::string bare = MapFile(std::string("#") + url + "\t/srv/site",
                                         {"1\tトップ <1>\tindex.htm\t/", "2\t●壊れた\tgone.htm\t/sub",
                                          "2\t▲外\thttp://other.test/x?a=1&b=2\t", "2\t□\tjs\t",
                                          "3\tjavascript:x\tjavascript:x\t"});
        EXPECT_EQ(page({}), Draw(bare, o)) << url;
    }
    // The override replaces line 1's URL.
    o.siteUrl = "http://mirror.test/";
    EXPECT_EQ(page({"<BASE href=\"http://mirror.test/\">"}), Draw(file, o));
}

TEST_F(SiteMapDraw, WithoutLinkModeOnlyTheTreeLinesEscaped) {
    // The mark stays part of the text when links are off; it is split off only to keep it outside
    // a link.
    const std::string file = MapFile("#http://example.test/\t/srv/site", {"1\tA<b>\ta.htm\t/", "2\t●B\tb.htm\t/"});
    EXPECT_EQ((std::vector<std::string>{" A&lt;b&gt;", "└ ●B"}), Draw(file, {}));
}

TEST_F(SiteMapDraw, SearchModeMarksRankedPagesAndNamesTheKeyword) {
    const std::string file =
        MapFile("#http://example.test/\t/srv/Site", {"1\tトップ\tIndex.htm\t/Index.htm", "2\t●下\tb.htm\t/b.htm"});
    TSiteMapOptions o;
    o.link = true;
    o.keyword = "<検索>";
    // Collects the paths the drawing asks about, to show one question per drawn node, in order,
    // and none for the closing "0".
    std::vector<std::string> asked;
    o.rank = [&](const TSiteMapNode& node) {
        asked.push_back(node.path);
        return node.path == "/Index.htm" ? 3 : 0;
    };
    const std::vector<std::string> lines = Draw(file, o);
    EXPECT_EQ((std::vector<std::string>{"/Index.htm", "/b.htm"}), asked);
    // Four head lines, BASE, BODY, PRE, title, legend and a blank make ten, then two nodes and two
    // closing lines. The title is therefore index 7 and the first node index 10.
    ASSERT_EQ(14u, lines.size());
    EXPECT_EQ("<Font color=DarkGreen><B>サイト内検索結果 (キーワード:<Font Color=\"Red\">&lt;検索&gt;</font> ) </B>"
              "  (数字) はマッチしたページの順位  </Font> 時刻:2026/12/17 09:05",
              lines[7]);
    // The path already ends in the node's name, so the name is not added a second time.
    EXPECT_EQ(" <a href=\"/Index.htm\"><Font color=red><b>トップ</b></Font></a>  <Font Color=\"Red\">★(<b>3</b>)</Font>",
              lines[10]);
    // Rank 0 gives an ordinary link without colour or star.
    EXPECT_EQ("└ ●<a href=\"/b.htm\">下</a>", lines[11]);
}

TEST(SiteMapLinkRules, LinksOfNodes) {
    struct Case {
        const char* name;
        const char* path;
        const char* link;
    };
    // The escapes are Shift_JIS bytes. The second byte of "ザ" is the letter "U" and that of "付" is
    // "t", so both stay readable in "%83U" and "%95t". The last case starts out encoded and must
    // come back the same, not with "%25".
    const Case cases[] = {
        {"http://other.test/a.htm", "/sub", "http://other.test/a.htm"},
        {"a.htm", "/sub", "/sub/a.htm"},
        {"a.htm", "\\sub\\", "/sub/a.htm"},
        {"a.htm", "/sub/a.htm", "/sub/a.htm"},
        {"a.htm", "", "a.htm"},
        {"", "/sub", "/sub"},
        // "Parm=" links go to the front program, the user and entry encoded.
        {"http://host.test/bn/x.exe?Parm=user1!form1&Init=CALL&K=1", "", "/bn/Mordaunt.exe?Parm=user1!form1&Init=CALL&K=1"},
        {"p.exe?Parm=ユーザ!受付", "/cgi", "/bn/Mordaunt.exe?Parm=%83%86%81%5B%83U!%8E%F3%95t"},
        {"p.exe?Parm=%83%86%81%5B%83U!a%20b", "/cgi", "/bn/Mordaunt.exe?Parm=%83%86%81%5B%83U!a%20b"},
    };
    for (const Case& c : cases) {
        TSiteMapNode node;
        node.name = c.name;
        node.path = c.path;
        EXPECT_EQ(c.link, SiteMapLink(node, kPgmEntry)) << c.name << " " << c.path;
    }
}

TEST_F(SiteMapDraw, UnreadableFileAndLineOneOnly) {
    std::vector<std::string> lines = {"kept"};
    std::string message;
    TSiteMapOptions o;
    o.outName = tmp / "x.htm";
    EXPECT_FALSE(map.GenSiteMap(lines, tmp / "missing.map", message, o));
    EXPECT_EQ("ERR_READ :" + tmp / "missing.map", message);
    EXPECT_EQ(std::vector<std::string>{"kept"}, lines);
    // Without an output name only line 1 is read.
    o.outName.clear();
    EXPECT_TRUE(map.GenSiteMap(lines, MapFile("#http://a.test/\t/srv/a", {"1\tx\tx.htm\t"}), message, o));
    EXPECT_EQ(std::vector<std::string>{"kept"}, lines);
    EXPECT_EQ("http://a.test/", map.siteUrl);
    EXPECT_EQ("/srv/a/", map.localFolder);
}

}  // namespace
