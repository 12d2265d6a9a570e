#include "server/entry/TableLayout.h"

#include <gtest/gtest.h>

#include "server/entry/ListTable.h"
#include "shared/core/TextUtil.h"
#include "shared/core/WbCommon.h"

namespace quillet {
namespace {

class TableLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        HtmlBuffer().clear();
        ItemBuffer().clear();
    }
    void TearDown() override { SetUp(); }

    // Items 1 to 9, Submit buttons valued "b<n>" in table 1; `cells` cells
    // of one table with `columns` columns, all data cells without members.
    static TRunState State(int cells, int columns) {
        TRunState rs;
        rs.arForm.assign(10, TArFormData());
        rs.glCount = 9;
        for (int i = 1; i <= 9; ++i) {
            rs.arForm[i][FM_TYPE] = "Submit";
            rs.arForm[i][FM_VALUE] = "b" + std::to_string(i);
            rs.arForm[i][TBLNUM] = "1";
        }
        rs.curTDNumber = cells;
        rs.glRetsu[1] = columns;
        for (int i = 4; i < cells + 4; ++i) {
            rs.arTDParm[i].td = 1;
            rs.arTDParm[i].rowspan = rs.arTDParm[i].colspan = 1;
        }
        return rs;
    }
    static void Members(TRunState& rs, int cell, const std::string& list) {
        StrToFixedBuf(list, rs.arTDParm[cell].sMember);
    }
    static std::string Button(int i) {
        return "<Input type=submit name=\"Submit:" + std::to_string(i) + "\" value=\"b" + std::to_string(i) + "\">";
    }
};

TEST_F(TableLayoutTest, LayoutTable) {
    const std::string e = "<td>&nbsp;</td>";
    struct Case {
        const char* name;
        int cells, columns;
        std::function<void(TRunState&)> setup;
        std::string out;  // the output buffer
        bool result;
    } cases[] = {
        {"3 columns, 7 cells", 7, 3, [](TRunState& rs) { Members(rs, 8, "1;"); },
         "<TR>" + e + "<td>" + Button(1) + "\r\n</td>" + e + "</TR>\r", true},
        {"rows without items are left out", 7, 3, [](TRunState&) {}, "", false},
        {"empty cell spanning two rows", 2, 1,
         [](TRunState& rs) {
             rs.arTDParm[4].rowspan = 2;
             rs.arTDParm[4].proxy = -1;
             rs.arTDParm[5].proxy = 4;
         },
         "<TR><td Rowspan=2>&nbsp;</td></TR><TR></TR>\r", false},
        {"span-covered cell", 3, 3, [](TRunState& rs) { rs.arTDParm[5].proxy = 4; },
         "<TR>" + e + e + "</TR>\r", false},
        {"cell outside the file", 2, 2,
         [](TRunState& rs) {
             rs.arTDParm[5].proxy = -2;
             Members(rs, 5, "1;");
             Members(rs, 4, "2;");
         },
         "<TR><td>" + Button(2) + "\r\n</td>" + e + "</TR>\r", true},
        {"header cell and empty colspan", 2, 2,
         [](TRunState& rs) {
             rs.arTDParm[4].td = 0;
             rs.arTDParm[5].colspan = 2;
             Members(rs, 4, "1;");
         },
         "<TR><th>" + Button(1) + "\r\n</th><td Colspan=2>&nbsp;</td></TR>\r", true},
        {"member list 5;-;7;", 1, 1, [](TRunState& rs) { Members(rs, 4, "5;-;7;"); },
         "<TR><td>" + Button(5) + "\r\n<BR>" + Button(7) + "\r\n</td></TR>\r", true},
        {"item of another table", 1, 1,
         [](TRunState& rs) {
             Members(rs, 4, "5;6;");
             rs.arForm[5][TBLNUM] = "2";
             rs.arForm[6][TBLNUM] = "2";
             rs.arForm[6][FM_OPTION] = "$1";  // a colour from another item: written anyway
         },
         "<TR><td>" + Button(6) + "\r\n</td></TR>\r", true},
        {"table-less", 3, 2,
         [](TRunState& rs) {
             rs.list.tableLess = true;
             Members(rs, 5, "3;");
         },
         Button(3) + "\r\n<br>\r", true},
        {"zero columns", 3, 0, [](TRunState& rs) { Members(rs, 4, "3;"); }, "", false},
    };
    for (const auto& c : cases) {
        TRunState rs = State(c.cells, c.columns);
        c.setup(rs);
        HtmlBuffer().clear();
        EXPECT_EQ(ProduceTABLE(rs, 1), c.result) << c.name;
        EXPECT_EQ(HtmlBuffer(), c.out) << c.name;
        EXPECT_TRUE(ItemBuffer().empty()) << c.name;
    }
}

TEST_F(TableLayoutTest, NestedTable) {
    TRunState rs = State(2, 2);
    rs.KsTBLNumber = 2;
    rs.glRetsu[2] = 2;
    Members(rs, 4, "5;6;");
    Members(rs, 5, "8;");
    rs.arForm[5][FM_ZOKUSEI] = "397";
    rs.arForm[5][FM_KANREN] = "2";
    rs.arForm[5][FM_VALUE] = "border=1";
    rs.arForm[8][TBLNUM] = "2";
    TableDealItemHyouji(rs);
    EXPECT_EQ(HtmlBuffer(),
              "\r\n<!----階層TABLE--  ix:5  ----->\r"
              "<TR><td>\r\n<table border=1><TBODY>\r"
              "<TR><td>&nbsp;</td><td>" + Button(8) + "\r\n</td></TR>\r"
              "</TBODY></table>" + Button(6) + "\r\n</td><td>&nbsp;</td></TR>\r");
    EXPECT_EQ(rs.arForm[5][FM_HIDE], "on");  // laid out once
}

// The limit of layouts holds per pass: a long page keeps its tables.
TEST_F(TableLayoutTest, EveryRecordKeepsItsTables) {
    TRunState rs = State(1, 1);
    rs.KsTBLNumber = 2;
    rs.glRetsu[2] = 1;
    Members(rs, 4, "1;2;");
    rs.arForm[2][TBLNUM] = "2";
    for (int record = 0; record < 80; ++record) {
        HtmlBuffer().clear();
        TableDealItemHyouji(rs);
    }
    EXPECT_EQ(HtmlBuffer(), "<TR><td>" + Button(1) + "\r\n</td></TR>\r<TR><td>" + Button(2) + "\r\n</td></TR>\r");
}

TEST_F(TableLayoutTest, CellTagTableParmAndTop) {
    TRunState rs = State(2, 2);
    TTDParm& td = rs.arTDParm[4];
    td.colspan = 2;
    td.align = 2;
    EXPECT_EQ(SetFormatTDParm(rs, 4), "<td Colspan=2 Align=center>");
    td.rowspan = 3;
    td.iwid = 100;
    td.ihei = 20;
    td.valign = 1;
    td.nowrap = 1;
    StrToFixedBuf("#ffeedd", td.bgcolor);
    EXPECT_EQ(SetFormatTDParm(rs, 4),
              "<td Rowspan=3 Colspan=2 Width=100 Height=20 Align=center VAlign=top NoWrap BGColor=\"#ffeedd\">");

    int row = 0, column = 0;
    EXPECT_TRUE(GetGyouRetsu(rs, 1, 9, row, column));
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 2);
    EXPECT_FALSE(GetGyouRetsu(rs, 3, 9, row, column));  // table 3 has no columns

    std::string text;
    ASSERT_TRUE(SetTableFormat(rs, "389", "1"));
    ASSERT_TRUE(SetTableFormat(rs, "392", "600"));
    EXPECT_FALSE(SetTableFormat(rs, "397", "x"));
    SetTableParm(rs, text);
    EXPECT_EQ(text, " BORDER=\"1\" WIDTH=\"600\"");

    struct Top {
        const char* placement;
        std::string alignment;
    } tops[] = {{"CENTER", " Align=\"CENTER\""}, {"LEFT;right", " Align=\"right\""}, {"CENTER;", ""}};
    for (const auto& t : tops) {
        rs.arForm[3][FM_GYOU] = "TOP";
        rs.arForm[3][FM_HAICHI] = t.placement;
        std::string alignment;
        EXPECT_TRUE(TopDisplay(rs, alignment));
        EXPECT_EQ(alignment, t.alignment) << t.placement;
    }

    EXPECT_EQ(GetOptionColor(rs, "$2"), "BLACK");
    rs.arForm[2][FM_REQ] = "red";
    EXPECT_EQ(GetOptionColor(rs, "$2"), "red");
    EXPECT_EQ(GetOptionColor(rs, "$x"), "BLACK");
    EXPECT_EQ(GetOptionColor(rs, "blue"), "");
}

}  // namespace
}  // namespace quillet
