// The fetch engine's steps without a worker: a failed fetch, the saving of a
// fetched page and the date of its response headers.
#include "sitebuilder/checker/HttpSlot.h"

#include <gtest/gtest.h>

#include "platform/fs/Fs.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/checker/CheckerTestRows.h"

namespace {

// Makes one row for each state. The date "anchor" is no real date, so a test can tell whether the
// column was written.
TCrawlContext WithRows(std::initializer_list<const char*> states) {
    TCrawlContext c;
    for (const char* st : states) c.list.rows.push_back(RowOf({{kColState, st}, {kColDate, "anchor"}}));
    return c;
}

TEST(HttpSlot, ThreadMaxAndLocalPages) {
    // Covers both limits, the default for text and for an empty value, and a number that passes
    // unchanged.
    const std::pair<const char*, int> counts[] = {{"12", 8}, {"x", 3}, {"", 3}, {"0", 1}, {"-4", 1}, {"5", 5}};
    for (const auto& [text, n] : counts) EXPECT_EQ(n, ThreadMaxOf(text)) << text;

    kel::TempDir dir;
    // The two bytes above 7F show that the page is read byte for byte, without conversion.
    kel::WriteBytes(dir / "a.html", "<title>\x82\xa0</title>");
    TCrawlContext c;
    std::vector<std::string> log;
    c.log = [&](const std::string& l) { log.push_back(l); };
    std::string page;
    c.th[0].style = "HTML";
    EXPECT_TRUE(GetHTMLFile(c, 0, dir / "a.html", page));
    EXPECT_EQ("<title>\x82\xa0</title>", page);
    EXPECT_FALSE(GetHTMLFile(c, 0, dir / "gone.html", page));
    // From here the slot is not "HTML", so the same calls only ask whether the file exists and
    // `page` is not filled.
    c.th[0].style = "GIF";
    EXPECT_TRUE(GetHTMLFile(c, 0, dir / "a.html", page));
    EXPECT_FALSE(GetHTMLFile(c, 0, dir / "gone.gif", page));
    // One line for two missing files: only the failed read of an "HTML" page is logged, the
    // missing GIF just gives false.
    const std::vector<std::string> want = {" Cannot Read :" + dir / "gone.html"};
    EXPECT_EQ(want, log);
}

TEST(HttpSlot, SetListURLErrorMarksOnlyAnInFlightRowAndFreesTheSlot) {
    struct Case {
        int row;
        const char* before;
        const char* after;
    } cases[] = {
        {0, kStGetting, kStError},  // row 0 is a row
        {1, kStEnd, kStError},
        {1, kStDone, kStDone},  // a finished row keeps its state
        {-1, kStGetting, kStGetting},  // no row
        {7, kStGetting, kStGetting},   // beyond the list
    };
    for (const Case& k : cases) {
        // Both rows start in the same state, so the row number alone decides which one may change.
        TCrawlContext c = WithRows({k.before, k.before});
        std::vector<std::string> log;
        c.log = [&](const std::string& l) { log.push_back(l); };
        THttpSlot s;
        s.mode = kSlotGetting;
        c.th[2].index = k.row;
        c.th[2].memo = 1;
        SetListURLError(c, s, 2);
        // For -1 and 7 there is no row to look at, so row 0 is checked instead and must have kept
        // its state.
        const int shown = k.row >= 0 && k.row < 2 ? k.row : 0;
        EXPECT_EQ(k.after, c.list.rows[shown][kColState]) << k.row;
        // This compares pointers, not text, so the table has to use the constant kStError itself
        // for the failing cases.
        EXPECT_EQ(k.after == kStError ? 1 : 0, c.list.CtShippai) << k.row;
        // Expected in all five cases: the slot is freed and its memo reset even when no row was
        // marked.
        EXPECT_EQ(kSlotFree, s.mode.load());
        EXPECT_TRUE(s.disconnected.load());
        EXPECT_EQ(-1, c.th[2].memo);
        ASSERT_EQ(1u, log.size());
        EXPECT_EQ(" SetListURLError  ***************************", log[0]);
    }
}

TEST(HttpSlot, SaveHTTPBodyWritesCrLfLinesBelowTheRootOnly) {
    kel::TempDir dir;
    const std::string root = dir / "save";
    // Only "sub" is made beforehand, because saving makes no folders; "none/e.html" fails for that
    // reason.
    ASSERT_TRUE(pfs::MakeDirs(root + "/sub"));
    struct Case {
        int mode;
        bool ticked;
        const char* kind;
        const char* name;
        bool ok;
        const char* file;      // relative to the root; nullptr: nothing written
        const char* content;
    } cases[] = {
        {1, true, "HTML", "sub/a.html", true, "sub/a.html", "<p>\r\n\x82\xa0\r\n\r\nend\r\n"},
        {0, true, "CGI", "sub//b.html", true, "sub/b.html", "<p>\r\n\x82\xa0\r\n\r\nend\r\n"},
        {1, false, "HTML", "sub/c.html", true, nullptr, nullptr},  // box not ticked
        {1, true, "GIF", "sub/d.gif", true, nullptr, nullptr},     // not a page kind
        {1, true, "HTML", "", true, nullptr, nullptr},             // no save name
        {1, true, "ENTRY", "../out.html", false, nullptr, nullptr},
        {1, true, "HTML", "none/e.html", false, nullptr, nullptr},  // folders are not made here
    };
    for (const Case& k : cases) {
        TCrawlContext c;
        c.s.TansakuMode = k.mode;
        // Both settings get the same folder, so cases of mode 1 and mode 0 can share one table of
        // expected files.
        c.glSiteDir = root;
        c.s.EditTarget = root;
        c.s.CheckHTMLDL = k.ticked;
        c.th[1].style = k.kind;
        std::vector<std::string> log;
        c.log = [&](const std::string& l) { log.push_back(l); };
        THttpSlot s;
        s.saveName = k.name;
        // The page mixes LF, CR LF and an empty line; its four lines must come out with CR LF each
        // and no extra line at the end.
        EXPECT_EQ(k.ok, SaveHTTPBody(c, s, 1, "<p>\n\x82\xa0\r\n\nend\n")) << k.name;
        if (k.file) {
            EXPECT_EQ(k.content, kel::ReadBytes(root + "/" + k.file)) << k.name;
        }
        // A refused path and a failed write look alike to the caller: false and one log line with
        // the same beginning.
        if (!k.ok) {
            ASSERT_EQ(1u, log.size()) << k.name;
            EXPECT_EQ(0u, log[0].find(" *****  ERROR ****** :")) << log[0];
        }
    }
    // The loop checks only the return value for cases without a file, so these reads show that
    // nothing was written, neither beside the root nor inside it.
    EXPECT_EQ("", kel::ReadBytes(dir / "out.html"));
    EXPECT_EQ("", kel::ReadBytes(root + "/sub/c.html"));
    EXPECT_EQ("", kel::ReadBytes(root + "/sub/d.gif"));
}

// The valid cases cover a day and a year passed by the 9 hours, a JST time that must not move
// (23:00 would otherwise land on the 18th), the dashed form, and a value with no weekday and a
// lower-case month. The others each break one part: month, day, hour or the whole form.
TEST(HttpSlot, ConvertYMDReadsBothDateFormsInJapaneseTime) {
    struct Case {
        const char* value;
        bool jst;
        const char* ymd;  // nullptr: no date
    } cases[] = {
        {"Thu, 17 Dec 2026 10:04:02 GMT", false, "2026/12/17"},
        {"Thu, 17 Dec 2026 15:00:00 GMT", false, "2026/12/18"},  // +9 h crosses midnight
        {"Thu, 31 Dec 2026 15:00:00 GMT", false, "2027/01/01"},
        {"Thu, 17 Dec 2026 23:00:00 JST", true, "2026/12/17"},
        {"Thursday, 17-Dec-26 10:04:02 GMT", false, "2026/12/17"},
        {"Sunday, 06-Nov-94 08:49:37 GMT", false, "1994/11/06"},
        {"17 dec 79 00:00:00", false, "2079/12/17"},
        {"Thu, 17 Foo 2026 10:04:02 GMT", false, nullptr},
        {"Thu, 32 Dec 2026 10:04:02 GMT", false, nullptr},
        {"Thu, 17 Dec 2026 25:04:02 GMT", false, nullptr},
        {"yesterday", false, nullptr},
        {"", false, nullptr},
    };
    for (const Case& k : cases) {
        // The start value must survive a failure, since ConvertYMD writes `ymd` only when the
        // whole value is valid.
        std::string ymd = "untouched";
        EXPECT_EQ(k.ymd != nullptr, ConvertYMD(k.value, k.jst, ymd)) << k.value;
        EXPECT_EQ(k.ymd ? k.ymd : "untouched", ymd) << k.value;
    }
}

TEST(HttpSlot, KaisekiHeaderPutsTheLastModifiedDateIntoTheRow) {
    TCrawlContext c = WithRows({kStDone, kStDone});
    std::vector<std::string> log;
    c.log = [&](const std::string& l) { log.push_back(l); };
    // Slot 3 points to row 1, so a mix-up of slot and row numbers would show; row 0 must keep
    // "anchor".
    c.th[3].index = 1;
    KaisekiHeader(c, 3, "");
    EXPECT_EQ("anchor", c.list.rows[1][kColDate]);
    // 20:00 GMT is 05:00 on the following day in Japan, hence the 18th.
    KaisekiHeader(c, 3,
                  "Server: x-last-modified: Thu, 01 Jan 2026 00:00:00 GMT\r\n"
                  "Content-Type: text/html\r\n"
                  "Last-Modified: Thu, 17 Dec 2026 20:00:00 GMT\r\n"
                  "Content-Length: 12\r\n");
    EXPECT_EQ("2026/12/18", c.list.rows[1][kColDate]);
    EXPECT_EQ("anchor", c.list.rows[0][kColDate]);
    // An unreadable date is logged and the row keeps the date it had.
    KaisekiHeader(c, 3, "Last-Modified: sometime\r\n");
    EXPECT_EQ("2026/12/18", c.list.rows[1][kColDate]);
    // The two spaces are right: one ends the message, the other is the blank after the header's
    // colon, which stays in the value.
    const std::vector<std::string> want = {"No Text 3", "日付変換エラー  sometime"};
    EXPECT_EQ(want, log);
}

}  // namespace
