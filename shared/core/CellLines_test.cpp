/*
 * Hands literal head and cell lines to a TTDParmReader and checks the model afterwards, so no
 * entry file is needed. The tests cover the head line, the fields of a cell line with their
 * defaults and cuts, and the refused lines.
 */
#include "shared/core/CellLines.h"

#include <gtest/gtest.h>

namespace {

TEST(CellLinesTest, HeadLineSetsCountAndTableSizeOnce) {
    TEntryModel m;
    TTDParmReader r(m, nullptr);
    EXPECT_TRUE(r.ReadSetTDParm(0, "GNUM\t6\t3\t2"));
    EXPECT_EQ(m.curTDNumber, 6);
    EXPECT_EQ(m.maxTDNumber, 6);
    EXPECT_EQ(m.arForm[0][FM_GYOU] + "x" + m.arForm[0][FM_RETSU], "3x2");
    // A changed row count shows that the next head line leaves the size alone: the line says 5 by
    // 5, yet "4x2" stays.
    m.arForm[0][FM_GYOU] = "4";
    EXPECT_TRUE(r.ReadSetTDParm(0, "GNUM\t8\t5\t5"));
    EXPECT_EQ(m.arForm[0][FM_GYOU] + "x" + m.arForm[0][FM_RETSU], "4x2");
    EXPECT_EQ(m.curTDNumber, 8);
    r.ReadSetTDParm(0, "GNUM\tx");
    EXPECT_EQ(m.curTDNumber, 0);
    r.ReadSetTDParm(0, "GNUM\t500\t25\t20");
    EXPECT_EQ(m.curTDNumber, 296);  // what the 300 records hold
    EXPECT_EQ(m.arTDParm.size(), 300u);
}

TEST(CellLinesTest, CellFieldsAndTheirDefaults) {
    TEntryModel m;
    TColorList colors;
    TTDParmReader r(m, &colors);
    // Behind the cell number come fields 0 to 15, so "-1" is field 7 and the empty text before
    // "120" is field 14, the width.
    ASSERT_TRUE(r.ReadSetTDParm(
        1, "5\t\t2\t-2\tx\t0\t3\t4\t-1\tback.gif\t2\t3\t1\t3;-;5;\t#FF0000\t\t120"));
    const TTDParm& c = m.arTDParm[5];
    EXPECT_EQ(c.tableNo, 2);
    EXPECT_EQ(c.gyou, 0);   // negative -> 0
    EXPECT_EQ(c.retsu, 1);  // not a number -> 1
    EXPECT_EQ(c.td, 0);
    EXPECT_EQ(c.rowspan, 3);
    EXPECT_EQ(c.colspan, 4);
    EXPECT_EQ(c.proxy, 0);  // not read back
    EXPECT_EQ(FixedText(c.background), "back.gif");
    // Three fields in one number: 2, 3 and 1 give 231.
    EXPECT_EQ(c.align * 100 + c.valign * 10 + c.nowrap, 231);
    EXPECT_EQ(FixedText(c.sMember), "3;-;5;");
    EXPECT_EQ(FixedText(c.bgcolor), "#FF0000");
    EXPECT_EQ(c.iwid, 1);
    EXPECT_EQ(c.ihei, 120);
    EXPECT_EQ(c.upSize, 1);
    // A colour read twice is listed once; a line with fewer fields leaves the
    // rest as it was.
    ASSERT_TRUE(r.ReadSetTDParm(1, "6\t\t1\t1\t1\t1\t1\t1\t0\t\t0\t0\t0\t\t#ff0000"));
    // "#ff0000" and "#FF0000" count as one colour, so letter case makes no second entry.
    EXPECT_EQ(colors.Items().size(), 1u);
    // Ends after field 1, so only tableNo may change; the rowspan of 3 comes from the first line.
    ASSERT_TRUE(r.ReadSetTDParm(1, "5\t\t7"));
    EXPECT_EQ(m.arTDParm[5].tableNo, 7);
    EXPECT_EQ(m.arTDParm[5].rowspan, 3);
    // Long texts are cut to the fields.
    ASSERT_TRUE(r.ReadSetTDParm(1, "7\t\t1\t1\t1\t1\t1\t1\t0\t" + std::string(30, 'b') +
                                       "\t0\t0\t0\t" + std::string(60, '1')));
    EXPECT_EQ(FixedText(m.arTDParm[7].background), std::string(17, 'b'));
    EXPECT_EQ(FixedText(m.arTDParm[7].sMember), std::string(51, '1'));
}

TEST(CellLinesTest, CellsOutsideTheRecordsAndOldTdAreRefused) {
    TEntryModel m;
    const TEntryModel before = m;
    TTDParmReader r(m, nullptr);
    // 300 is the first number past the records, whose last cell is 299.
    EXPECT_FALSE(r.ReadSetTDParm(1, "300\t\t9\t9"));
    EXPECT_FALSE(r.ReadSetTDParm(1, "991\t\t9\t9"));
    EXPECT_FALSE(r.ReadSetTDParm(1, "-1\t\t9\t9"));
    EXPECT_TRUE(r.ReadSetTDParm(1, "x\t\t9"));  // cell 0
    EXPECT_EQ(m.arTDParm[0].tableNo, 9);
    // Undoes the one accepted write, the 9 in cell 0; otherwise the whole-model comparison would
    // fail even though the refused lines changed nothing.
    m.arTDParm[0].tableNo = before.arTDParm[0].tableNo;
    EXPECT_EQ(m, before);
    TTDParmReader old(m, nullptr, true);
    // Lines that are valid otherwise, so the refusal can only come from the third constructor
    // argument.
    EXPECT_FALSE(old.ReadSetTDParm(0, "GNUM\t6\t3\t2"));
    EXPECT_FALSE(old.ReadSetTDParm(1, "4\t\t9"));
    EXPECT_EQ(m, before);
}

}  // namespace
