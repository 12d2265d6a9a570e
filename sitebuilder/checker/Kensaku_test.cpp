#include "sitebuilder/checker/Kensaku.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/Fs.h"
#include "shared/core/JStr.h"
#include "shared/core/jconvert.h"
#include "shared/testing/TempDir.h"
#include "shared/testing/TestEnv.h"
#include "sitebuilder/checker/KensakuFixture.h"

namespace {

// The hits of the searcher's output captured from a real search for
// "カタログ" (EUC-JP text, the paths as UTF-8 on disk).
std::vector<TArResult> CapturedHits() {
    std::vector<TArResult> hits;
    ParseKensakuKekka(kel::ReadBytes(std::string(KEL_TESTDATA) + "/kensaku-euc.txt"), hits);
    return hits;
}

// A stand-in searcher <dir>/bin/namazu running the shell line `body`.
void StandIn(const kel::TempDir& dir, const std::string& body) {
    ASSERT_TRUE(pfs::MakeDirs(dir / "bin"));
    const std::string path = dir / "bin/namazu";
    kel::WriteBytes(path, "#!/bin/sh\n" + body + "\n");
    // Without the execute bit the script could not be started, and a test of a running searcher
    // would see a start failure instead.
    chmod(path.c_str(), 0755);
}

}  // namespace

TEST(Kensaku, ParsesTheCapturedOutput) {
    const std::vector<TArResult> hits = CapturedHits();
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].title, " 新しい カタログ ");  // both blanks kept
    EXPECT_EQ(hits[0].date, " Thu, 17 Dec 2026 14:44:33 +0000");
    EXPECT_EQ(hits[0].summary, "新しいカタログのページです。春の商品をご案内します。");
    EXPECT_EQ(hits[0].path, "/srv/kel/User/Guest/Web/サブ/a b.html");
    EXPECT_EQ(hits[2].path, "/srv/kel/User/Guest/Web/user1!form1.htm");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(hits[i].number, i);
        EXPECT_EQ(hits[i].kind, 0);
    }
}

TEST(Kensaku, CutsFieldsAtCharactersAndTakesTheReferenceBeforeItsSize) {
    std::string title, summary;
    // Both characters have 0x5C, the backslash, as their second Shift_JIS byte, so a cut or
    // conversion that worked on single bytes would show up here.
    for (int i = 0; i < 100; ++i) title += "表";
    for (int i = 0; i < 400; ++i) summary += "ソ";
    // The parser goes by line position within a hit, so the second hit keeps empty lines for
    // author, date and summary. In the first path only the last bracket is a size: "(1)" belongs
    // to the file name.
    const std::string out = SjisToEuc("1. " + title + " (スコア: 3)\n著者: x\n日付: 2026:12\n" + summary +
                                      "\n/w/a (1) b.html (12 bytes)\n\n2. t (スコア: 1)\n\n\n\n/w/odd (x bytes)\n");
    std::vector<TArResult> hits;
    ParseKensakuKekka(out, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(JLength(hits[0].title), 81);
    // The blank after "1." counts as a character: the 101 characters of the title line become that
    // blank and 80 of the 100 letters. The summary has no leading blank and keeps 301 of its 400.
    EXPECT_EQ(hits[0].title, JCopy(" " + title, 1, 81));
    EXPECT_EQ(JLength(hits[0].summary), 301);
    EXPECT_EQ(hits[0].summary, JCopy(summary, 1, 301));
    EXPECT_EQ(hits[0].date, " 2026:12");  // after the first ":"
    EXPECT_EQ(hits[0].path, "/w/a (1) b.html");
    EXPECT_EQ(hits[1].path, "/w/odd (x bytes)");  // no size: the whole line
}

TEST(Kensaku, RanksAndWebLinks) {
    TKensaku k;
    k.ArResult = CapturedHits();
    k.ArResult.push_back({0, 3, "外", "/elsewhere/x.html", "", ""});
    k.localDir = "/srv/kel/User/Guest/Web/";
    k.siteURL = "http://www.example.test/site";
    k.settings.entryProgram = "/bn/Mordaunt.exe";
    struct RankCase {
        const char* path;
        const char* name;
        int rank;
    } ranks[] = {
        {"/サブ", "a b.html", 1},
        {"/サブ/a b.html", "a b.html", 1},           // PATH already holds NAME
        {"", "INDEX.HTML", 2},                          // without regard to case
        {"/deep/er", "User1!Form1.htm", 3},             // an entry page in any folder
        {"", "user1!form2.htm", 0},
        {"/サブ", "b.html", 0},
    };
    // Ranks are the position in ArResult plus one, so hits[0] gives 1 and 0 stays free for no
    // match. The last case shows that the whole name must match: "b.html" is only the tail of "a
    // b.html".
    for (const RankCase& c : ranks) EXPECT_EQ(k.Rank(c.path, c.name), c.rank) << c.path << " " << c.name;

    struct LinkCase {
        std::size_t hit;
        const char* localDir;
        const char* siteURL;
        const char* link;
    } links[] = {
        {0, "/srv/kel/User/Guest/Web/", "http://www.example.test/site", "http://www.example.test/site/サブ/a b.html"},
        {1, "/SRV/kel/user/guest/web/", "http://www.example.test/", "http://www.example.test/index.html"},
        {2, "", "", "/bn/Mordaunt.exe?Parm=user1!form1"},
        {3, "/srv/kel/User/Guest/Web/", "http://www.example.test", ""},  // not below the folder
        {1, "", "http://www.example.test", ""},                           // no folder (list mode)
    };
    // Folder and site URL change with each case. The folder is compared without regard to case,
    // and a site URL with or without a closing "/" gives exactly one slash before the page's path.
    // The entry page in hit 2 gets its link even with both empty.
    for (const LinkCase& c : links) {
        k.localDir = c.localDir;
        k.siteURL = c.siteURL;
        EXPECT_EQ(k.ConvURLLine(k.ArResult[c.hit]), c.link) << c.hit << " " << c.localDir;
    }
    k.ArResult[2].path = "/w/表示!予定.htm";
    // Each Shift_JIS byte of user and entry is escaped, including the second byte 5C of 表 and 予,
    // while the "!" between them stays plain and ".htm" is dropped.
    EXPECT_EQ(k.ConvURLLine(k.ArResult[2]), "/bn/Mordaunt.exe?Parm=%95%5C%8E%A6!%97%5C%92%E8");
}

TEST(Kensaku, WritesLinesTableAndTabLines) {
    kel::TempDir dir;
    TKensaku k;
    k.localDir = "/w/";
    k.siteURL = "http://h/";
    // The first page lies below localDir and gets a link. The second does not, so its title stands
    // alone in the table, and the tab in its summary is there for the tab-separated output below.
    k.ArResult = {{0, 0, "A<b>", "/w/a.htm", "d1", "s&1"}, {0, 1, "外", "/x/b.htm", "d2", "s\t2"}};
    std::string message;
    ASSERT_TRUE(k.ShowKekkaLine(dir / "t.htm", message));
    // Two hits give three lines because one line precedes them; the first hit is therefore at
    // index 1. These lines hold plain text, so "<" is not escaped as it is in the table.
    ASSERT_EQ(k.kekkaLines.size(), 3u);
    EXPECT_EQ(k.kekkaLines[1].substr(0, 8), "01 0 A<b");
    EXPECT_EQ(kel::ReadBytes(dir / "t.htm"),
              "<Table bgcolor=LightYellow border=1>\r\n"
              "<Tr><th>No</th><th>タイトル</th><th>更新日</th><th>テキスト</th>\r\n</tr>\r\n"
              "<tr><td align=right>1</td>\r\n<td><a href=\"http://h/a.htm\">A&lt;b&gt;</a></td>\r\n"
              "<td>d1</td>\r\n<td>s&amp;1</td>\r\n</tr>\r\n"
              "<tr><td align=right>2</td>\r\n<td>外</td>\r\n<td>d2</td>\r\n<td>s\t2</td>\r\n</tr>\r\n"
              "</table>\r\n");
    k.tabLines = true;
    k.siteURL = "javascript:alert(1)//";  // a link that may not stand in an href
    ASSERT_TRUE(k.ShowKekkaLine(dir / "t.txt", message));
    // The tab inside the second summary has become a blank, since it would otherwise start a fifth
    // column. The first title, linked in the table above, comes out bare.
    EXPECT_EQ(kel::ReadBytes(dir / "t.txt"), "1\tA&lt;b&gt;\td1\ts&amp;1\r\n2\t外\td2\ts 2\r\n");
    // The folder "none" does not exist and is not created for the output file, so the write fails
    // and the message names the path.
    EXPECT_FALSE(k.ShowKekkaLine(dir / "none/t.txt", message));
    EXPECT_EQ(message, "Cannot Open :" + (dir / "none/t.txt"));
}

// The real indexer and searcher over Shift_JIS pages.
TEST(Kensaku, RealSearches) {
    TKensakuFixture f;
    // Build indexes four pages, of which plain.html lacks カタログ, hence the three hits expected
    // below. The test needs the searcher installed under /usr/bin.
    ASSERT_TRUE(f.Build());
    TKensaku k;
    k.settings.sysRoot = f.root;
    k.settings.namazuDir = "/usr";
    k.siteUserDir = f.siteDir;
    struct Case {
        const char* keyword;
        bool found;
        const char* message;
    } cases[] = {
        {"カタログ", true, "検索完了 :3 件"},
        {"-x", false, "検索該当なし"},  // a keyword, not an option
        {"存在しない語句", false, "検索該当なし"},
    };
    for (const Case& c : cases) {
        std::string message;
        // A search without hits still returns true; only the message and the empty table tell it
        // apart from one that found something.
        ASSERT_TRUE(k.KensakuExec(0, 0, message, "", "", c.keyword, "s1", "")) << c.keyword << ": " << message;
        EXPECT_EQ(message, c.message) << c.keyword;
        EXPECT_EQ(!k.ArResult.empty(), c.found) << c.keyword;
        EXPECT_EQ(k.kekkaLines.size(), k.ArResult.size() + 1);
        // The searcher's output file carries the process number in its name and must be gone after
        // each search, with or without hits.
        EXPECT_FALSE(pfs::Exists(f.root + "/Tmp/tmpnmz." + std::to_string(getpid())));
    }
    // Lines not written to a file reach the window's box: emptied at the
    // start, then filled.
    std::vector<std::vector<std::string>> shown;
    k.showLines = [&shown](const std::vector<std::string>& lines) { shown.push_back(lines); };
    std::string message;
    ASSERT_TRUE(k.KensakuExec(0, 0, message, f.root + "/lines.htm", "", "春", "s1", ""));
    // A search that writes to a file calls showLines neither to empty the box nor to fill it. This
    // is checked first because shown keeps collecting across searches.
    EXPECT_TRUE(shown.empty());
    ASSERT_TRUE(k.KensakuExec(0, 0, message, "", "", "春", "s1", ""));
    EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{}, k.kekkaLines}));
    ASSERT_EQ(k.ArResult.size(), 1u);
    EXPECT_EQ(k.ArResult[0].path, f.web + "/サブ/a b.html");
    // The page's title was written with &lt; and &gt;, but the hit holds the bare signs, so
    // whatever writes hits as HTML has to escape them again.
    EXPECT_EQ(k.ArResult[0].title, " 新しい <カタログ> ");
    ASSERT_EQ(k.Kekka().size(), 1u);
    EXPECT_EQ(k.Kekka()[0].file, f.web + "/サブ/a b.html");
    // An HTML search finds the configuration in the index folder first.
    ASSERT_TRUE(pfs::WriteFileAtomic(f.web + "_NZ/s2.rc", "Index   " + f.web + "_NZ\r\n"));
    // s2.rc exists only in the index folder, so this search can succeed only if the configuration
    // is taken from there.
    ASSERT_TRUE(k.KensakuExec(1, 0, message, "", "", "申込", "s2", f.web + "_NZ")) << message;
    EXPECT_EQ(message, "検索完了 :1 件");
    EXPECT_FALSE(k.KensakuExec(3, 0, message, "", "", "申込", "s1", ""));
    EXPECT_FALSE(k.KensakuExec(0, 0, message, "", "", "申込", "../s1", ""));
}

TEST(Kensaku, SearcherMissingHangingOrGivenBytes) {
    kel::TempDir dir;
    TKensaku k;
    k.settings.sysRoot = dir.path();
    k.settings.namazuDir = dir / "none";
    k.siteUserDir = dir.path();
    std::string message;
    {
        kel::ScopedEnv path("PATH", dir / "none");
        EXPECT_FALSE(k.KensakuExec(0, 0, message, "", "", "語", "s1", ""));
        EXPECT_EQ(message.rfind("Cannot Exec : namazu -q -f " + dir.path() + "/s1.rc -o ", 0), 0u) << message;
    }
    // Stopped at the bound while the pump keeps running.
    StandIn(dir, "exec sleep 60");
    k.settings.namazuDir = dir.path();
    // A bound of 300 ms in slices of 20 ms leaves room for about 15 pump calls. The test asks only
    // for more than none, as the count depends on the machine's load.
    k.settings.limitMs = 300;
    k.settings.sliceMs = 20;
    int pumps = 0;
    k.settings.pump = [&](int) { ++pumps; };
    EXPECT_FALSE(k.KensakuExec(0, 0, message, "", "", "語", "s1", ""));
    EXPECT_NE(message.find("stopped after"), std::string::npos) << message;
    EXPECT_GT(pumps, 0);
    // The keyword leaves in EUC-JP, unchanged, after "--".
    ASSERT_EQ(symlink((std::string(KEL_TESTBINDIR) + "/ArgvReport").c_str(), (dir / "bin/namazu2").c_str()), 0);
    // symlink fails on a name already taken, so the link is made as namazu2 and then renamed over
    // the script from the step before.
    ASSERT_EQ(rename((dir / "bin/namazu2").c_str(), (dir / "bin/namazu").c_str()), 0);
    kel::ScopedEnv report("KEL_ARGV_REPORT", dir / "report");
    // The bound is raised again, as the 300 ms above could stop a slow start before the report is
    // written.
    k.settings.limitMs = 20000;
    ASSERT_TRUE(k.KensakuExec(0, 0, message, "", "", "-表示", "s1", "")) << message;
    const std::string out = dir.path() + "/Tmp/tmpnmz." + std::to_string(getpid());
    // One argument stands on each line. The keyword begins with "-" and so relies on the "--"
    // before it; 表示 is C9 BD BC A8 in EUC-JP.
    const std::string want = "-q\n-f\n" + dir.path() + "/s1.rc\n-o\n" + out + "\n-n\n1000\n--\n-\xC9\xBD\xBC\xA8\n";
    EXPECT_EQ(kel::ReadBytes(dir / "report").substr(0, want.size()), want);
}
