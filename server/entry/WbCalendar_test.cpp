/*
 * Checks the calendar's HTML against exact strings, with the clock held at one day so that the
 * month and today's cell stay the same from run to run. Each test builds a run state from items,
 * calls the table or select writer, and then looks at the text, the buffers or the day-link flags.
 * A fresh run state starts with all day links on, so a test that builds several states sees no
 * flags cleared through an earlier one.
 */
#include "server/entry/WbCalendar.h"

#include <gtest/gtest.h>

#include "server/entry/WbFixture.h"
#include "server/entry/WbLabel.h"
#include "server/entry/WbSelect.h"

namespace quillet {
namespace {

class WbCalendarTest : public WbFixture {
protected:
    void SetUp() override {
        WbFixture::SetUp();
        // 2004/03/05, a Friday; the first of the month is a Monday.
        SetClock([] { return EncodeDate(2004, 3, 5) + EncodeTime(12, 0, 0); });
    }
    // Item 1 the date input, item 2 the calendar label.
    TRunState Calendar(const Item& label) {
        // Type, attribute and value are set after the copy, so a test cannot change them through
        // `label`. The value "day" matches the relation "%day" of the date input, which ties the
        // two items together.
        Item item = label;
        item[FM_TYPE] = "Label";
        item[FM_ZOKUSEI] = "340";
        item[FM_VALUE] = "day";
        return Items({{{FM_TYPE, "Text"}, {FM_ZOKUSEI, "311"}, {FM_KANREN, "%day"}}, item});
    }
    // A failed ASSERT ends this helper but not the test that called it.
    void Page(const std::string& name) {
        ASSERT_TRUE(pfs::MakeDirs(pfs::DirName(dataDir + "/" + name)));
        kel::WriteBytes(dataDir + "/" + name, "<html></html>");
    }
};

TEST_F(WbCalendarTest, MonthTable) {
    TRunState rs = Calendar({{FM_LINK, "day?d=$CALENDAR"}});
    rs.wb.calPageColor = "#EEEEEE";
    std::string html;
    ASSERT_TRUE(WriteCalendar(rs, 2, "day", html));
    const std::string link = "/cgi/q?Parm=taro!day?d=2004/03/";
    // `dd` is the day in the link, `value` the day written into the field and `text` the marked-up
    // number. The first two differ because the link uses two digits and the field value does not.
    auto day = [&](const std::string& dd, const std::string& value, const std::string& text) {
        return "<td><a href=\"" + link + dd + "\" onClick=\"elements['Text:1'].value='2004/3/" + value + "'\" >" +
               text + "</a></Td>";
    };
    // The month starts on a Monday, so the Sunday cell is empty; it still links to day 05, the
    // default day, and writes '2004/3/' with no day.
    const std::string expected =
        "<Table bgcolor=\"#FFFFFF\" border=0 cellpadding=2><TBODY>"
        "<tr bgcolor=\"#EEEEEE\"><td colspan=7 align=Center><Input Type=Submit Name=\"PrevMonth\" Value=\"前月\">"
        "<b> 2004年 3月 </b><Input Type=Submit Name=\"NextMonth\" Value=\"次月\"></td></tr>"
        "<Input Type=Hidden Name=\"CALYMD\" Value=\"2004/3/5\">"
        "<tr align=center bgcolor=#E1E1E1><td>日</Td><td>月</Td><td>火</Td><td>水</Td><td>木</Td><td>金</Td>"
        "<td>土</Td></tr>\r\n"
        "<tr align=center>" +
        day("05", "", "<font color=#FF0000></font>") + day("01", "1", "<font color=#000000>1</font>") +
        day("02", "2", "<font color=#000000>2</font>") + day("03", "3", "<font color=#000000>3</font>") +
        day("04", "4", "<font color=#000000>4</font>") + day("05", "5", "<font color=#000000><b>5</b></font>") +
        day("06", "6", "<font color=#0000FF>6</font>") + "</tr>\r\n";
    EXPECT_EQ(html.substr(0, expected.size()), expected);
    EXPECT_NE(html.find(day("31", "31", "<font color=#000000>31</font>")), std::string::npos);
    // 18 is the length of the closing text: 2 for the line end and 8 for each of the two tags.
    EXPECT_EQ(html.substr(html.size() - 18), "\r\n</TBODY></table>");
    EXPECT_EQ(rs.wb.calendar->Month(), 3);
}

TEST_F(WbCalendarTest, DayLinksOnlyWhereTheDayPageExists) {
    Page("2004/03/05.htm");
    Page("2004/03/10.htm");
    // The relation "pages" turns on the check for day pages. The "_blank" after the link is
    // expected to win over the "main" of the target column.
    TRunState rs = Calendar({{FM_LINK, "http://x.jp/d.cgi?d=$CALENDAR _blank"}, {FM_KANREN, "pages"},
                             {FM_OPTION, "#CCCCCC"}, {FM_CONT, "main"}});
    std::string html;
    ASSERT_TRUE(WriteCalendar(rs, 2, "day", html));
    EXPECT_EQ(html.find("<Table bgcolor=\"#CCCCCC\""), 0u);
    EXPECT_NE(html.find("<td><a href=\"http://x.jp/d.cgi?d=2004/03/10\" onClick=\"elements['Text:1'].value="
                        "'2004/3/10'\"  target=\"_blank\"><font color=#000000>10</font></a></Td>"),
              std::string::npos);
    EXPECT_NE(html.find("<td><font color=#000000>9</font></Td>"), std::string::npos);
    EXPECT_NE(html.find("<td><font color=#0000FF>6</font></Td>"), std::string::npos);
    // Today's page exists, so the empty cells link to it too.
    EXPECT_NE(html.find("<td><a href=\"http://x.jp/d.cgi?d=2004/03/05\""), std::string::npos);
    // The day links stay cleared for the rest of the run.
    EXPECT_FALSE(rs.wb.dayLink[5]);
    EXPECT_TRUE(rs.wb.dayLink[9]);

    // A link to an entry keeps the target after its blank.
    TRunState entry = Calendar({{FM_LINK, "yoyaku?d=$CALENDAR _blank"}});
    // This label has no relation, so pages are not checked and day 9, without a page, is linked.
    ASSERT_TRUE(WriteCalendar(entry, 2, "day", html));
    EXPECT_NE(html.find("<td><a href=\"/cgi/q?Parm=taro!yoyaku?d=2004/03/09\" onClick=\"elements['Text:1'].value="
                        "'2004/3/9'\"  target=\"_blank\"><font color=#000000>9</font></a></Td>"),
              std::string::npos);

    // Without a link or a target column: "#NOREF" and the column-6 target.
    TRunState plain = Calendar({{FM_CONT, "main"}});
    ASSERT_TRUE(WriteCalendar(plain, 2, "day", html));
    EXPECT_NE(html.find("<td><a href=\"#NOREF\" onClick=\"elements['Text:1'].value='2004/3/9'\"  target=\"main\">"
                        "<font color=#000000>9</font></a></Td>"),
              std::string::npos);
}

TEST_F(WbCalendarTest, DateInputInTheRecordList) {
    TRunState rs = Items({
        {{FM_TYPE, "Text"}, {FM_ZOKUSEI, "311"}, {FM_KANREN, "%day"}},
        {{FM_TYPE, "Text"}, {FM_ZOKUSEI, "311"}, {FM_KANREN, "%day"}},
        {{FM_TYPE, "Label"}, {FM_ZOKUSEI, "340"}, {FM_VALUE, "day"}},
    });
    // Inside a record the field name is made of "REC:", the item number and the record key, giving
    // "REC:2-0012" here.
    rs.list.inRecord = true;
    rs.list.curKey = "-0012";
    std::string html;
    ASSERT_TRUE(WriteCalendar(rs, 3, "day", html));
    EXPECT_NE(html.find("elements['REC:2-0012'].value='2004/3/1'"), std::string::npos);  // the last date input

    // The html still holds the earlier table, so this also shows that a failure replaces it.
    EXPECT_FALSE(WriteCalendar(rs, 3, "none", html));
    EXPECT_EQ(html, " Not Found 年月日属性");
}

TEST_F(WbCalendarTest, DateSelect) {
    kel::WriteBytes(dataDir + "/cal20040303.dat", "x\tOpen day\r\nx\tignored\r\n");
    kel::WriteBytes(dataDir + "/cal20040305.dat", "y\tFive\n");
    kel::WriteBytes(dataDir + "/cal20040312.dat", "z\r\n");  // no heading: no option
    kel::WriteBytes(dataDir + "/cal20040320.dat", "0001\t\"><img src=x onerror=alert(1)>\r\n");  // a record file
    TRunState rs = Items({{{FM_TYPE, "Select"}, {FM_ZOKUSEI, "340"}, {FM_VALUE, "cal"}, {FM_CONT, "2"}}});
    EXPECT_TRUE(WriteSelect(rs, 1, ""));
    EXPECT_EQ(TakeItems(),
              "\r\n<Select Name=\"Select:1\">\r\n"
              "<Option Value=\"20040303\" >&nbsp;3 Open day\r\n"
              "<Option Value=\"20040305\"  SELECTED>&nbsp;5 Five\r\n"
              "<Option Value=\"20040320\" >20 &quot;&gt;&lt;img src=x onerror=alert(1)&gt;\r\n"
              "</SELECT>");
    // Day 1 has no file and loses its link; day 12 has one without a heading, so it keeps the link
    // though it got no option.
    EXPECT_FALSE(rs.wb.dayLink[0]);
    EXPECT_TRUE(rs.wb.dayLink[2]);
    EXPECT_TRUE(rs.wb.dayLink[11]);

    // One above the largest field number allowed; the run stops at day 3, the first with a file,
    // before an option is added.
    rs.arForm[1][FM_CONT] = "21";
    EXPECT_FALSE(WriteSelect(rs, 1, ""));
    EXPECT_EQ(TakeHtml(), "不正な FieldNo \r");
    EXPECT_EQ(TakeItems(), "\r\n<Select Name=\"Select:1\">\r\n</Select>");

    // The field number is valid again, so the prefix alone can cause the failure.
    rs.arForm[1][FM_CONT] = "1";
    rs.arForm[1][FM_VALUE] = "../cal";
    EXPECT_FALSE(WriteSelect(rs, 1, ""));
    EXPECT_EQ(TakeItems(), "\r\n<Select Name=\"Select:1\">\r\n</Select>");
}

}  // namespace
}  // namespace quillet
