/*
 * Checks how a master record expands into a table of record and item values, and the sums shown in
 * a list's footer. The fixture builds a run state of five items over a temporary root folder; the
 * tests write small master files there, call the functions under test and compare both the run
 * state and the page text. That text gathers in one shared HtmlBuffer, so it is cleared before and
 * after a test, and again inside a test where a later check compares the whole of it.
 */
#include "server/entry/RecCommon.h"

#include <gtest/gtest.h>

#include "shared/core/WbCommon.h"
#include "shared/testing/TempDir.h"

namespace quillet {
namespace {

class RecCommonTest : public testing::Test {
protected:
    void SetUp() override {
        rs.ROOT = dir.path();
        // Items count from 1, so six rows hold items 1 to 5 and row 0 stays unused.
        rs.arForm.assign(6, TArFormData());
        rs.glCount = 5;
        rs.GyakuRec = {0, 1, 2, 3, 4, 5};
        HtmlBuffer().clear();
    }
    void TearDown() override { HtmlBuffer().clear(); }
    // The master data file <root>/Master/<name>.dat.
    void Master(const std::string& name, const std::string& data) {
        ASSERT_TRUE(pfs::MakeDirs(dir / "Master"));
        kel::WriteBytes(dir / ("Master/" + name + ".dat"), data);
    }
    kel::TempDir dir;
    TRunState rs;
};

TEST_F(RecCommonTest, TenkaiRecordWithKeyAndAll) {
    Master("m", "0011\tx\t@#\t1|2`10\r\n"
                "0012\ty\t@#\t1|2`5\t2|3`abc\t9|1`bad\t1|101`bad\r\n"
                "0013\tz\t@#\t1|2`x\r\n");
    std::string message;
    rs.glRecord = "0012";
    ASSERT_TRUE(ReadTenkaiData(rs, "Master", "m", message)) << message;
    EXPECT_EQ(rs.calc.reData[1][2], "5");
    EXPECT_EQ(rs.calc.reData[2][3], "abc");
    EXPECT_EQ(rs.calc.recMin, 1);
    EXPECT_EQ(rs.calc.recMax, 2);
    // Entries outside the table are reported in the page and ignored.
    EXPECT_NE(HtmlBuffer().find("  ★ERROR 9|1`bad<br>\r"), std::string::npos);
    EXPECT_NE(HtmlBuffer().find("  ★ERROR 1|101`bad<br>\r"), std::string::npos);

    // "ALL": numbers add up over the lines, a text replaces.
    rs.glRecord = "ALL";
    // In file order 0011 and 0012 give 10 + 5 = 15, and the x of 0013 then replaces the sum. The
    // second file leaves 0013 out, so 15 remains.
    ASSERT_TRUE(ReadTenkaiData(rs, "Master", "m", message));
    EXPECT_EQ(rs.calc.reData[1][2], "x");
    Master("m", "0011\tx\t@#\t1|2`10\r\n0012\ty\t@#\t1|2`5\r\n");
    ASSERT_TRUE(ReadTenkaiData(rs, "Master", "m", message));
    EXPECT_EQ(rs.calc.reData[1][2], "15");

    // The expanded values go to the items of record 0001.
    rs.arForm[2][FM_VALUE] = "%price";
    SetRecordData(rs, "0001");
    EXPECT_EQ(rs.arForm[2][FM_VALUE], "15");
    EXPECT_EQ(rs.arForm[2][FM_REQ], "15");
    SetRecordData(rs, "0003");  // outside recMin..recMax
    // A key that is no number. This call and the one before it have no expectation after them:
    // they only have to return.
    SetRecordData(rs, "abc");
}

TEST_F(RecCommonTest, TenkaiFailures) {
    std::string message;
    rs.glRecord = "0099";
    EXPECT_FALSE(ReadTenkaiData(rs, "Master", "none", message));
    EXPECT_EQ(message, "Not Exists none");
    // Path steps and an empty name give the same message as a missing file, with the name as
    // given.
    for (const char* bad : {"../m", "", ".."}) {
        EXPECT_FALSE(ReadTenkaiData(rs, "Master", bad, message)) << bad;
        EXPECT_EQ(message, std::string("Not Exists ") + bad);
    }
    Master("m", "0011\tx\t@#\t1|2`10\r\n");
    HtmlBuffer().clear();
    // The key is shown in the page, so its markup must come out escaped.
    rs.glRecord = "<b>0099";
    EXPECT_FALSE(ReadTenkaiData(rs, "Master", "m", message));
    EXPECT_EQ(HtmlBuffer(), "</TBODY></TABLE>\r <p><font color=Red><b>データが見つかりません : </b></font> "
                            "&lt;b&gt;0099<br>\r");
}

TEST_F(RecCommonTest, FooterWithSums) {
    rs.glRetsu[1] = 3;
    rs.arForm[3][FM_ZOKUSEI] = "101";
    rs.arForm[4][FM_ZOKUSEI] = "350";
    rs.arForm[5][FM_ZOKUSEI] = "384";
    rs.arForm[5][FM_VALUE] = "Total@3;;Avg";
    rs.list.footerColor = " bgcolor=#eeeeee";
    ASSERT_TRUE(SumRecordSetup(rs, "Total@3;;Avg"));
    rs.calc.summing = true;
    // 10 + 20 + 5 = 35; x is no number and is not counted.
    for (const char* v : {"10", "20", "x", "5"}) {
        rs.arForm[3][FM_REQ] = v;
        ShuukeiShori(rs);
    }
    ShowTableFooter(rs);
    EXPECT_EQ(HtmlBuffer(), "<tr align=right  bgcolor=#eeeeee>\r<th><b>Total35</b></th>\r<th>　</th>\r"
                            "<th><b>Avg</b></th>\r</tr>\r");
    // Not summed while calculation is not permitted.
    rs.calc.summing = false;
    // Item 3 still holds 5, so a counted call would make the next line give 40.
    ShuukeiShori(rs);
    EXPECT_EQ(ReplaceSumRecord(rs, "T@3"), "T35");

    // An amount is grouped; the last item of the entry can be shown.
    rs.calc.summing = true;
    ASSERT_TRUE(SumRecordSetup(rs, "@4;x@5"));
    rs.arForm[4][FM_REQ] = "-1234567";
    ShuukeiShori(rs);
    EXPECT_EQ(ReplaceSumRecord(rs, "@4"), "-1,234,567");
    EXPECT_EQ(ReplaceSumRecord(rs, "x@5"), "x0");
    EXPECT_EQ(ReplaceSumRecord(rs, "y@z"), "y");
    // No piece names an existing item: the first has no "@", and there are only five items.
    EXPECT_FALSE(SumRecordSetup(rs, "no sums;@9"));

    HtmlBuffer().clear();
    rs.arForm[5][FM_VALUE] = "$NONE";
    ShowTableFooter(rs);
    EXPECT_EQ(HtmlBuffer(), "");
}

// "@SUM" and "@AVE" cells add up the integer values of their field (cell k
// takes field k + 1, the key being field 1); other values are not counted.
TEST_F(RecCommonTest, FooterCellsSumAndAverageTheirFields) {
    rs.glRetsu[1] = 4;
    rs.arForm[5][FM_ZOKUSEI] = "384";
    rs.arForm[5][FM_VALUE] = "Count;n=@SUM;avg @AVE;@AVE";
    SetShuukeiFooter(rs, rs.arForm[5][FM_VALUE]);
    rs.list.footerCells = true;
    // Cells count from 0 here. "n=" is cell 1 and adds field 2: 4 - 1 + 7 = 10. "avg" is cell 2
    // and divides 10 + 15 by the two numbers found, giving 12.5. Cell 3 finds no number and shows
    // 0.
    for (const char* line : {"0001\t4\t10\tx", "0002\t-1\tabc\t", "0003\t7\t15"}) AddFooterCells(rs, line);
    ShowTableFooter(rs);
    EXPECT_EQ(HtmlBuffer(), "<tr align=right >\r<th><b>Count</b></th>\r<th><b>n=10</b></th>\r"
                            "<th><b>avg 12.5</b></th>\r<th><b>0</b></th>\r</tr>\r");
}

}  // namespace
}  // namespace quillet
