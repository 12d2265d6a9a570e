/*
 * Runs the record engine on small record files and checks the page it leaves behind. State
 * supplies a plain run state, to which a test adds its items and settings. Page writes the data to
 * shop.dat in a temporary folder, clears the page buffer and calls ReadDataFile; the checks then
 * read rs.list for keys, button and hidden fields, or search the HTML. Two tests need no file and
 * call MoveDataToOutput or WriteForm directly.
 */
#include "server/entry/RecordEngine.h"

#include <gtest/gtest.h>

#include <functional>

#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/core/WbCommon.h"
#include "shared/testing/TempDir.h"

namespace quillet {
namespace {

// Four digits at least: 5 gives 0005, while 100009 keeps its six.
std::string Key(int n) { return ZeroPad(n, 4); }

// Keys a..b (a > b counts down).
std::vector<std::string> Keys(int a, int b) {
    std::vector<std::string> keys;
    // Both ends are included. The exit test stands after the push, so a equal to b gives one key.
    for (int n = a;; n += a <= b ? 1 : -1) {
        keys.push_back(Key(n));
        if (n == b) break;
    }
    return keys;
}

// Lines of records 1..n: key, second field, a text.
std::string Records(int n, const std::function<std::string(int)>& second = nullptr,
                    const std::function<std::string(int)>& text = nullptr) {
    // Without the functions the second field is empty, which makes the records roots, and the
    // texts are rec1, rec2 and so on.
    std::string out;
    for (int i = 1; i <= n; ++i)
        out += Key(i) + "\t" + (second ? second(i) : "") + "\t" + (text ? text(i) : "rec" + std::to_string(i)) + "\r\n";
    return out;
}

class RecordEngineTest : public testing::Test {
protected:
    void TearDown() override {
        // Both buffers outlive a test, so text left in them would show up in the next one's page.
        HtmlBuffer().clear();
        ItemBuffer().clear();
    }
    // A run state without items and tables, page size 30.
    TRunState State() {
        TRunState rs;
        rs.tableLayout = false;
        // Row 0 alone means that there are no items. Records then write no item text, and the
        // paging can be checked on its own.
        rs.arForm.assign(1, TArFormData());
        rs.nextPageName = "next";
        // The engine's ascending order, for files whose keys rise; the case with the falling file
        // sets 881 instead.
        rs.recOrder = "880";
        return rs;
    }
    bool Page(TRunState& rs, const std::string& data) {
        // A second call replaces the file. The message is dropped, so a test for a failure text
        // has to call ReadDataFile itself.
        kel::WriteBytes(dir / "shop.dat", data);
        HtmlBuffer().clear();
        std::string msg;
        return ReadDataFile(rs, dir / "shop.dat", msg);
    }
    kel::TempDir dir;
};

TEST_F(RecordEngineTest, PagingCases) {
    auto descending = [] {
        std::string out;
        for (int i = 100; i >= 1; --i) out += Key(i) + "\t\trec\r\n";
        return out;
    };
    // Roots at 1, 26, 51, 76; the others refer to their root.
    auto threads = Records(100, [](int i) { return Key((i - 1) / 25 * 25 + 1); });
    auto someAbc = Records(100, nullptr, [](int i) { return i % 10 == 0 ? "x ABC y" : "xyz"; });
    // Keys 99990..100009, past the paging key 99999.
    auto pastPagingKey = [] {
        std::string out;
        for (int i = 99990; i < 100010; ++i) out += Key(i) + "\t\trec\r\n";
        return out;
    };
    auto withBadKey = Records(5) + "xyz\t\tbad\r\n" + Records(3).substr(0);  // keys 1..5, xyz, 1..3
    // One list request and what it must leave in rs.list. An empty button means that no page break
    // is expected.
    struct Case {
        const char* name;
        std::string data;
        // 99999 starts at the first record when pageMode is empty and at the newest one when it is
        // "on"; -1 asks for no resume key.
        std::string recOrder, pageMode, sysKey;
        std::vector<std::string> keywords;
        // In the time-reference case record 0040 is skipped and 0070 fills the 30 places. The page
        // then grows until it meets the root 0076, so it ends at 0075 with 35 records.
        bool jikkouRef;
        // The keys in the order they are written. In the case with xyz that record comes first,
        // because it is written while the file is still being read.
        std::vector<std::string> keys;
        // keyMin is keyMax less the page size: 100 - 30 gives 0070, 100009 - 30 gives 99979, and
        // the grown page has 75 - 35, so 0040. Highest keys of 10 and 5 would fall below zero and
        // give 0001. sysKeyHidden is filled only where the page has grown.
        std::string button, keyMax, keyMin, sysKeyHidden;
    } cases[] = {
        {"first page", Records(100), "880", "", "99999", {}, false, Keys(1, 30), "Submit:next-0030", "0030", "0000", ""},
        {"newest first", Records(100), "880", "on", "99999", {}, false, Keys(100, 71), "Submit:next-0071", "0100", "0070", ""},
        {"newest first past the paging key", pastPagingKey(), "880", "on", "99999", {}, false, Keys(100009, 99990), "",
         "100009", "99979", ""},
        {"resume at 0031", Records(100), "880", "", "0031", {}, false, Keys(31, 60), "Submit:next-0060", "0060", "0030", ""},
        {"10 records", Records(10), "880", "", "-1", {}, false, Keys(1, 10), "", "0010", "0001", ""},
        {"descending file", descending(), "881", "", "-1", {}, false, Keys(100, 71), "Submit:next-0071", "0100", "0070", ""},
        {"keyword any case", someAbc, "880", "", "-1", {"abc"}, false,
         {"0010", "0020", "0030", "0040", "0050", "0060", "0070", "0080", "0090", "0100"}, "", "0100", "0070", ""},
        {"capital keyword", someAbc, "880", "", "-1", {"Abc", "nothing"}, false,
         {"0010", "0020", "0030", "0040", "0050", "0060", "0070", "0080", "0090", "0100"}, "", "0100", "0070", ""},
        {"key that is no number", withBadKey, "880", "", "-1", {}, false,
         {"xyz", "0001", "0002", "0003", "0004", "0005", "0001", "0002", "0003"}, "", "0005", "0001", ""},
        {"time reference grows to the next root", threads, "880", "", "0040", {}, true, Keys(41, 75),
         "Submit:next-0075", "0075", "0040", "0075"},
    };
    for (const auto& c : cases) {
        TRunState rs = State();
        rs.recOrder = c.recOrder;
        rs.list.pageMode = c.pageMode;
        rs.sys_key = c.sysKey;
        rs.list.jikkouRef = c.jikkouRef;
        // The count is raised before the word is stored, because it holds the index of the last
        // keyword.
        for (const auto& k : c.keywords) rs.keywords[++rs.keywordCount] = k;
        ASSERT_TRUE(Page(rs, c.data)) << c.name;
        EXPECT_EQ(rs.list.pageKeys, c.keys) << c.name;
        EXPECT_EQ(rs.list.nextButton, c.button) << c.name;
        EXPECT_EQ(rs.list.pageBreak, !c.button.empty()) << c.name;
        EXPECT_EQ(rs.list.hiddenKeyMax, c.keyMax) << c.name;
        EXPECT_EQ(rs.list.hiddenKeyMin, c.keyMin) << c.name;
        EXPECT_EQ(rs.list.hiddenSysKey, c.sysKeyHidden) << c.name;
    }
}

TEST_F(RecordEngineTest, EqualKeysShareOneRecordFooter) {
    TRunState rs = State();
    rs.list.recFooter = "FOOT";
    ASSERT_TRUE(Page(rs, "0001\t\ta\r\n0001\t\tb\r\n0002\t\tc\r\n"));
    EXPECT_EQ(rs.list.pageKeys, (std::vector<std::string>{"0001", "0001", "0002"}));
    // Between 0001 and 0002 only, then once in the footer.
    const std::string& out = HtmlBuffer();
    std::size_t n = 0;
    for (std::size_t at = out.find("FOOT"); at != std::string::npos; at = out.find("FOOT", at + 1)) ++n;
    EXPECT_EQ(n, 2u);
    // The first one stands among the records; the second follows the hidden key fields.
    EXPECT_LT(out.find("FOOT"), out.find("SYSKEYMAX"));
}

TEST_F(RecordEngineTest, FailuresAndRecordKinds) {
    TRunState rs = State();
    std::string msg;
    EXPECT_FALSE(ReadDataFile(rs, dir / "none.dat", msg));
    EXPECT_EQ(msg, " No Data " + (dir / "none.dat"));
    kel::WriteBytes(dir / "shop.dat", "0001\t\tx\r\n");
    // The file has to exist by now, because a missing one is reported before the page size is
    // looked at.
    rs.pageSize = 0;
    EXPECT_FALSE(ReadDataFile(rs, dir / "shop.dat", msg));
    EXPECT_EQ(msg, "Error Break件数");

    // 0 and 00 are the border cases: they parse to zero but are not the text 0000, so they are
    // neither root nor reference.
    struct Kind {
        const char* line;
        int kind;
    } kinds[] = {{"0005", REC_ROOT},          {"0005\t", REC_ROOT},          {"0005\t0005\tx", REC_ROOT},
                 {"0005\t0000", REC_ROOT},    {"0005\t0003\tx", REC_REFERENCE}, {"0005\t0\tx", REC_OTHER},
                 {"0005\tabc", REC_OTHER},    {"0005\t00", REC_OTHER}};
    for (const auto& k : kinds) EXPECT_EQ(RootRefHantei(k.line), k.kind) << k.line;
}

// Record values pass the strict filter, and the hidden fields and the
// button carry the keys in quoted attributes.
TEST_F(RecordEngineTest, RecordLinesAreFilteredAndFootersWritten) {
    TRunState rs = State();
    rs.arForm.assign(4, TArFormData());
    rs.glCount = 3;
    rs.arForm[1][FM_TYPE] = "Text";
    rs.arForm[1][FM_VALUE] = "%name";
    rs.arForm[1][FM_GYOU] = "0";
    rs.arForm[1][FM_INIT] = "20";
    rs.arForm[1][FM_TEMP] = "2";
    rs.arForm[2][FM_TYPE] = "Label";
    rs.arForm[2][FM_VALUE] = "<b>ok</b>";
    // This attribute has the label written ahead of a record. The item has no row, so the row
    // passes do not write it again.
    rs.arForm[2][FM_ZOKUSEI] = "203";
    rs.arForm[3][FM_TYPE] = "Label";  // a label of the lower area
    rs.arForm[3][FM_VALUE] = "ご注文";
    rs.arForm[3][FM_GYOU] = "LAST";
    // The names stand in field order: the key fills %key and the second field fills %name, which
    // item 1 shows.
    rs.arValue = {"%key", "%name"};
    // The key k"ey is no number and takes no place, so 0001 fills the page and 0002 is never read.
    // That is why the button and SYSREC carry 0001.
    rs.pageSize = 1;
    // A non-empty value makes SYSREC appear. Unless it is SYSSUB, the field carries the last key
    // written and not this one.
    rs.glRecord = "0002";
    ASSERT_TRUE(Page(rs, "k\"ey\tc\r\n0001\t<script>x()</script>\"a\r\n0002\tb\r\n"));
    const std::string& out = HtmlBuffer();
    EXPECT_NE(out.find("<b>ok</b>\r"), std::string::npos);  // record header item
    EXPECT_EQ(out.find("<script"), std::string::npos);
    EXPECT_NE(out.find("Name=\"REC:2-0001\" Value=\"&lt;script&gt;x()&lt;/script&gt;&quot;a\""), std::string::npos) << out;
    EXPECT_NE(out.find("Name=\"REC:2-k&quot;ey\" Value=\"c\""), std::string::npos);  // a key cannot leave its attribute
    EXPECT_NE(out.find("<Input type=submit name=\"Submit:next-0001\" value=\"次のページ\">\r"), std::string::npos);
    EXPECT_NE(out.find("<Input type=Hidden Name=\"SYSREC\" Value=\"-0001\">\r"), std::string::npos);
    EXPECT_NE(out.find("<hr>\r"), std::string::npos);  // no table layout
    EXPECT_EQ(rs.arForm[1][FM_VALUE], "%name");          // designed value back after the record
    EXPECT_NE(out.find("ご注文"), std::string::npos);     // the lower area's label in the record row
}

TEST_F(RecordEngineTest, ButtonsOptionsAndLabelsKeepTheirTextInRecordRows) {
    TRunState rs = State();
    rs.arForm.assign(5, TArFormData());
    rs.glCount = 4;
    const char* kinds[] = {"", "Submit", "Option", "Text", "Label"};
    const char* values[] = {"", "登録", "赤", "固定", "お名前"};
    for (int i = 1; i <= 4; ++i) {
        rs.arForm[i][FM_TYPE] = kinds[i];
        rs.arForm[i][FM_VALUE] = values[i];
    }
    // ReadDataFile would have saved the designed values. It is not run here, so the test fills
    // them in.
    rs.list.savedValue = {"", "登録", "赤", "固定", "お名前"};
    rs.arValue = {"%key"};
    // The line has only a key and no designed text holds a "%", so the four items take the path
    // without record data.
    MoveDataToOutput(rs, "0001");
    EXPECT_EQ(rs.arForm[1][FM_VALUE], "登録");    // a button's caption
    EXPECT_EQ(rs.arForm[2][FM_VALUE], "赤");      // an option's text
    EXPECT_EQ(rs.arForm[3][FM_VALUE], "");        // an input's designed value is no record data
    EXPECT_EQ(rs.arForm[4][FM_VALUE], "お名前");  // a label reads as on the blank form
}

// The blank form writes the items outside the tables: "TOP" first, then row
// "0" and the designer's lower area ("LAST", "BOTTOM") after the tables.
TEST_F(RecordEngineTest, ItemsOutsideTheTablesIncludeTheLowerArea) {
    TRunState rs = State();
    // The first four items stand in the reverse of the expected order, so the order in the page
    // can only come from the calls by row, not from the item numbers.
    const char* rows[] = {"", "BOTTOM", "LAST", "0", "TOP", "1"};
    rs.arForm.assign(6, TArFormData());
    rs.glCount = 5;
    for (int i = 1; i <= 5; ++i) {
        rs.arForm[i][FM_TYPE] = "Label";
        rs.arForm[i][FM_VALUE] = std::string("at-") + rows[i];
        rs.arForm[i][FM_GYOU] = rows[i];
    }
    HtmlBuffer().clear();
    WriteForm(rs);
    const std::string out = HtmlBuffer();
    const std::size_t top = out.find("at-TOP"), zero = out.find("at-0"), last = out.find("at-LAST"),
                      bottom = out.find("at-BOTTOM");
    // npos is the largest size_t. Once bottom is known to be found, the chain of comparisons below
    // also fails if one of the other texts is missing.
    ASSERT_NE(std::string::npos, bottom) << out;
    EXPECT_LT(top, zero);
    EXPECT_LT(zero, last);
    EXPECT_LT(last, bottom);
}

}  // namespace
}  // namespace quillet
