/*
 * Exercises the list table helpers one at a time on run states built in memory. State turns a
 * sparse map of items and columns into the item table; each test then calls a helper and compares
 * its outputs, the settings left in rs.list, or the text added to HtmlBuffer. That buffer is
 * shared rather than part of the run state, so the header test clears it before and after use.
 */
#include "server/entry/ListTable.h"

#include <gtest/gtest.h>

#include <map>

#include "shared/core/WbCommon.h"

namespace quillet {
namespace {

// A run state with the given items (item number -> columns).
TRunState State(const std::map<int, std::map<int, std::string>>& items) {
    TRunState rs;
    rs.user = "taro";
    rs.PGMENTRY = "/bn/Mordaunt.exe";
    // Items count from 1, so the table gets one row more than the highest item number, and gaps
    // stay default rows: items 2 and 5 give count 5 and six rows.
    int count = 0;
    for (const auto& it : items) count = std::max(count, it.first);
    rs.arForm.assign(count + 1, TArFormData());
    rs.glCount = count;
    for (const auto& it : items)
        for (const auto& c : it.second) rs.arForm[it.first][c.first] = c.second;
    return rs;
}

TEST(ListTableTest, TableSettingsAndColours) {
    TRunState rs = State({});
    for (auto [attr, value] : {std::pair{"389", "1"}, {"391", "#eee"}, {"389", "2"}}) SetTableFormat(rs, attr, value);
    EXPECT_EQ(rs.list.tableSetting[TS_BORDER], "2");
    EXPECT_EQ(rs.list.tableSetting[TS_BGCOLOR], "#eee");
    EXPECT_FALSE(rs.list.tableLess);
    EXPECT_FALSE(SetTableFormat(rs, "388", "x"));
    SetTableFormat(rs, "389", "-1");
    EXPECT_TRUE(rs.list.tableLess);

    rs = State({{2, {{FM_ZOKUSEI, "382"}, {FM_VALUE, "0=#000;1=#111;2=#222"}, {FM_OPTION, "white"}}},
                {5, {{FM_ZOKUSEI, "382"}, {FM_VALUE, "1=#abc;"}}}});
    // Item 5 is the later one and has no "0=" piece, so the header colour is empty although item 2
    // gives #000. It has no option either, and the expected table colour is still item 2's white.
    SetTableColor(rs);
    EXPECT_EQ(rs.list.colorItem, 5);
    EXPECT_EQ(rs.list.rowColor1, " bgcolor=#abc");
    EXPECT_EQ(rs.list.rowColor2, " bgcolor=#abc");
    EXPECT_EQ(rs.list.headerColor, "");
    EXPECT_EQ(rs.list.tableColor, " bgcolor=white");
}

TEST(ListTableTest, HeaderRow) {
    TRunState rs = State({{1, {{FM_ZOKUSEI, "383"}, {FM_VALUE, "名前;;価格"}, {FM_OPTION, "#ccc"}, {FM_KANREN, "LINK=2!q"}}}});
    HtmlBuffer().clear();
    std::string link, row;
    EXPECT_FALSE(ShowTableHeader(rs, link, row));
    EXPECT_EQ(HtmlBuffer(), "<TABLE><TBODY>\r<tr bgcolor=#ccc>\r<td>名前</td>\r<td>価格</td>\r</tr>\r");
    EXPECT_EQ(link, "LINK=2!q");
    EXPECT_EQ(row, "<tr bgcolor=#ccc>");
    HtmlBuffer().clear();
}

TEST(ListTableTest, NoListAlignAndLinks) {
    // "2;x;4" stops at x, so 4 is not taken. The pair "1;3;" and "5" shows that numbers from
    // several items add up. "1-40" lists no fields because only its size is compared, with the
    // limit.
    struct NoList {
        std::vector<std::string> values;
        std::vector<int> fields;
    } cases[] = {{{"2-4"}, {2, 3, 4}}, {{"2;x;4"}, {2}}, {{"1;3;", "5"}, {1, 3, 5}}, {{"1-40"}, {}}};
    for (const auto& c : cases) {
        std::map<int, std::map<int, std::string>> items;
        for (std::size_t i = 0; i < c.values.size(); ++i)
            items[static_cast<int>(i) + 1] = {{FM_ZOKUSEI, "386"}, {FM_VALUE, c.values[i]}};
        std::vector<int> noList;
        SetteiNoList(State(items), noList);
        if (c.values[0] == "1-40") EXPECT_EQ(noList.size(), static_cast<std::size_t>(kMaxNoList));
        else EXPECT_EQ(noList, c.fields) << c.values[0];
    }

    std::vector<std::string> aligns;
    EXPECT_FALSE(GetSetteiAlign(State({}), aligns));
    EXPECT_TRUE(GetSetteiAlign(State({{1, {{FM_ZOKUSEI, "387"}, {FM_VALUE, "LEFT;x;RIGHT"}}}}), aligns));
    EXPECT_EQ(aligns, (std::vector<std::string>{" Align=LEFT", "", " Align=RIGHT"}));

    int field = 0, max = 0;
    std::string target, query;
    LinkExtract("TARGET=_blank!MAX=10!LINK=3!k=#KEY", field, max, target, query);
    EXPECT_EQ(field, 3);
    EXPECT_EQ(max, 10);
    EXPECT_EQ(target, " target=\"_blank\"");
    EXPECT_EQ(query, "k=#KEY");
    // The variables still hold 3 and "k=#KEY" from the call before, so this also shows that old
    // results are overwritten when the link number is unreadable.
    LinkExtract("LINK=x!q", field, max, target, query);
    EXPECT_EQ(field, -1);
    EXPECT_EQ(query, "");
}

TEST(ListTableTest, RowCells) {
    const std::string url = "http://example.jp/a/b/c/d";  // 25 characters
    TRunState rs = State({{1, {{FM_ZOKUSEI, "386"}, {FM_VALUE, "3"}}}});
    std::string cells;
    std::vector<std::string> fields;
    TRowSettings s = PrepareRowSettings(rs, "");
    // Five fields give four cells: field 3 is left out by the "386" item, yet fields[3] still
    // holds its text, and the empty field 4 becomes a full-width space.
    EXPECT_EQ(RowCells(rs, s, "0001\t" + url + "\tgone\t\tx<BR>y", cells, fields), 4);
    EXPECT_EQ(cells, "<td>0001</Td><td><a href=\"" + url + "\">" + url + "</a></Td><td>　</Td><td>x<BR>y</Td>");
    EXPECT_EQ(fields[3], "gone");

    s = PrepareRowSettings(rs, "MAX=10!LINK=4!id=#KEY");
    RowCells(rs, s, "0001\t" + url + "\tgone\tval", cells, fields);
    EXPECT_EQ(cells, "<td>0001</Td><td><a href=\"" + url + "\">http://exa</a></Td>"
                     "<td><a href=\"/bn/Mordaunt.exe?id=0001\">val</a></Td>");
}

}  // namespace
}  // namespace quillet
