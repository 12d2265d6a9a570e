/*
 * Tests the item evaluation on a run state built by hand, with the clock fixed so that date
 * outputs can be compared as text. The cases start with the replacement of item references and
 * single expressions, go on to whole calculation and checking passes, and end with the text
 * decoration. A pass overwrites the value column it reads, so tests that run several passes put
 * expressions or designed values back in between. Messages are read from the HTML buffer or from
 * the message argument.
 */
#include "server/entry/EntCalc.h"

#include <gtest/gtest.h>

#include "shared/core/DateTime.h"
#include "shared/core/WbCommon.h"

namespace quillet {
namespace {

// The clock and the HTML buffer are shared by the whole process, so they are set up before each
// test and put back after it; otherwise one test's output would show up in the next.
class EntCalcTest : public testing::Test {
protected:
    void SetUp() override {
        SetClock([] { return EncodeDate(2004, 3, 5) + EncodeTime(9, 5, 1); });
        // Rows 0 to 19, with items counted from 1.
        rs.arForm.assign(20, TArFormData());
        rs.PGMENTRY = "/bn/Mordaunt.exe";
        HtmlBuffer().clear();
    }
    void TearDown() override {
        SetClock(nullptr);
        HtmlBuffer().clear();
    }
    // Raises glCount to the highest item set so far and never lowers it. Columns other than these
    // three keep what they held, and the returned row lets a test set one more column in the same
    // statement.
    TArFormData& Item(int i, const char* kind, const char* attr, const char* value) {
        TArFormData& row = rs.arForm[i];
        row[FM_TYPE] = kind;
        row[FM_ZOKUSEI] = attr;
        row[FM_VALUE] = value;
        if (i > rs.glCount) rs.glCount = i;
        return row;
    }
    TRunState rs;
};

// The replacement works on text and computes nothing: brackets and "10/4" pass through, and the
// empty item 3 turns "$03+1" into "+1". The text is compared only where the call succeeds.
TEST_F(EntCalcTest, ConvFieldReadsOneOrTwoDigits) {
    Item(1, "Text", "100", "3");
    Item(2, "Text", "100", "4.5");
    Item(3, "Text", "0", "");
    struct Case {
        const char* expression;
        bool ok;
        const char* text;
    } cases[] = {
        {"$01 + $02", true, "3+4.5"},
        {"$1+$2", true, "3+4.5"},
        {"($1+$2)*2", true, "(3+4.5)*2"},
        {"$012", true, "32"},  // two digits at most: item 1, then "2"
        {"$03+1", true, "+1"},
        {"$+1", false, ""},    // "$" without digits
        {"$1+$", false, ""},
        {"$25", false, ""},    // no item 25
        {"10/4", true, "10/4"},
    };
    for (const auto& c : cases) {
        std::string text;
        EXPECT_EQ(ConvField(rs, c.expression, text), c.ok) << c.expression;
        if (c.ok) {
            EXPECT_EQ(text, c.text) << c.expression;
        }
    }
}

// With 3 and 4.5, "$1*$2/3" is 13.5 / 3 = 4.5. Item 3 holds 0, so dividing by it must fail, as
// must an expression that breaks off after "+".
TEST_F(EntCalcTest, FieldEnzanAndItsErrors) {
    Item(1, "Text", "100", "3");
    Item(2, "Text", "100", "4.5");
    Item(3, "Text", "0", "0");
    const struct {
        const char* expression;
        bool ok;
        const char* out;  // the value, or the message
    } cases[] = {
        {"$01 + $02", true, "7.5"},
        {"$1+$2", true, "7.5"},
        {"$1*$2/3", true, "4.5"},
        // The message is the fixed text: the expression holds the values.
        {"$1/$3", false, "演算エラー"},
        {"$1+", false, "演算エラー"},
        {"$+1", false, "演算エラー"},
        {"1/3", true, "0.333333333333333"},
    };
    for (const auto& c : cases) {
        std::string message, value;
        EXPECT_EQ(FieldEnzan(rs, c.expression, message, value), c.ok) << c.expression;
        // One column of the table serves both outcomes: the value on success, the message on
        // failure.
        EXPECT_EQ(c.ok ? value : message, c.out) << c.expression;
    }
}

TEST_F(EntCalcTest, ReceiveOutValue) {
    Item(3, "Text", "100", "1.5");
    Item(4, "Text", "101", "2");
    Item(5, "Text", "300", "$3+$4");
    EXPECT_EQ(ReceiveOutValue(rs, 5, "$3+$4"), "3.5");
    // Without a "+" there is nothing to join, and the expression comes back as it was.
    EXPECT_EQ(ReceiveOutValue(rs, 5, "$3"), "$3");
    rs.arForm[4][FM_ZOKUSEI] = "0";
    rs.arForm[4][FM_VALUE] = "abc";
    // With attribute "0" and the text "abc" in item 4, the expected result is that text alone,
    // without the 1.5 of item 3.
    EXPECT_EQ(ReceiveOutValue(rs, 5, "$3+$4"), "abc");
    rs.arForm[4][FM_ZOKUSEI] = "101";
    rs.arForm[4][FM_VALUE] = "x";
    EXPECT_EQ(ReceiveOutValue(rs, 5, "$3+$4+$x"), "1.5");  // x skipped with a log line
    // Another attribute: items by variable number (column 17), joined.
    Item(6, "Output", "0", "$1+$2");
    Item(7, "Text", "0", "Tokyo")[17] = "1";
    Item(8, "Text", "0", "-Shibuya")[17] = "2";
    // This Option item shares variable number 2 and the hidden item below shares number 1, yet
    // neither may add to the joined text.
    Item(9, "Option", "0", "opt")[17] = "2";
    Item(10, "Text", "0", "hidden")[17] = "1";
    rs.arForm[10][FM_HIDE] = "on";
    EXPECT_EQ(ReceiveOutValue(rs, 6, "$1+$2"), "Tokyo-Shibuya");
}

TEST_F(EntCalcTest, CalculationPassAndPermission) {
    Item(1, "Text", "100", "3");
    Item(2, "Text", "100", "4.5");
    Item(3, "Text", "300", "$01 + $02");
    Item(4, "Label", "300", "$3*2");
    Item(5, "Output", "302", "");
    Item(6, "Text", "300", "$1/0");
    Item(7, "Label", "1", "$1+1");  // not a calculated item
    CalculationPass(rs);
    EXPECT_EQ(rs.arForm[3][FM_VALUE], "7.5");
    EXPECT_EQ(rs.arForm[4][FM_VALUE], "15");  // sees item 3's new value
    // The date comes from the fixed clock, not from the empty designed value.
    EXPECT_EQ(rs.arForm[5][FM_VALUE], "2004/03/05");
    EXPECT_EQ(rs.arForm[6][FM_VALUE], "演算エラー");  // failed, and no "+" to join texts
    EXPECT_EQ(rs.arForm[7][FM_VALUE], "$1+1");
    EXPECT_TRUE(rs.calc.summing);
    EXPECT_EQ(HtmlBuffer(), "");

    // An "841" item that is not "on" stops every calculation and the sums.
    Item(3, "Text", "300", "$01 + $02");
    // Item 3 needed its expression again because the first pass had replaced it by 7.5. With
    // permission refused, that expression is not evaluated and the row ends up empty.
    Item(8, "Check", "841", "off");
    CalculationPass(rs);
    EXPECT_EQ(rs.arForm[3][FM_VALUE], "");
    EXPECT_FALSE(rs.calc.summing);
    rs.arForm[8][FM_VALUE] = "on";
    // The refused pass emptied the row, so the expression is set once more before permission
    // returns.
    rs.arForm[3][FM_VALUE] = "$01 + $02";
    CalculationPass(rs);
    EXPECT_EQ(rs.arForm[3][FM_VALUE], "7.5");
    EXPECT_TRUE(rs.calc.summing);
}

TEST_F(EntCalcTest, CalculationPassReportsFailedOutputChecks) {
    // Month 13 makes this era date invalid. The value needs no calculation, so the failure comes
    // from the output check alone.
    Item(1, "Output", "301", "平成16年13月1日");
    CalculationPass(rs);
    // Two blanks follow the first word: one from the fixed text, one from the empty label in front
    // of the reason.
    EXPECT_EQ(HtmlBuffer(), "演算エラー  エラー Not 和暦 : 平成16年13月1日<br>\r");
}

TEST_F(EntCalcTest, EnvironmentOutputs) {
    std::map<std::string, std::string> env{{"HTTP_USER_AGENT", "UA <b>"},
                                           {"HTTP_X_FORWARDED_FOR", "proxy.example"}};
    // The map is captured by reference, so the change further down is seen by the second pass. A
    // name not in the map reads as empty.
    rs.getEnv = [&env](const std::string& name) { return env[name]; };
    Item(1, "Output", "720", "");
    Item(2, "Output", "723", "");
    Item(3, "Output", "305", "");
    Item(4, "Output", "0", "fixed");
    CalculationPass(rs);
    EXPECT_EQ(rs.arForm[1][FM_VALUE], "UA &lt;b&gt;");
    // The text before the first dot, "proxy", is no integer, so the value is dropped; "10" in the
    // later address is one, and that address is kept whole.
    EXPECT_EQ(rs.arForm[2][FM_VALUE], "");
    EXPECT_EQ(rs.arForm[3][FM_VALUE], "2004/03/05 09:05:01");
    EXPECT_EQ(rs.arForm[4][FM_VALUE], "fixed");
    env["HTTP_X_FORWARDED_FOR"] = "10.0.0.1";
    CalculationPass(rs);
    EXPECT_EQ(rs.arForm[2][FM_VALUE], "10.0.0.1");
}

TEST_F(EntCalcTest, DealCheckBringsValuesTitleAndColour) {
    Item(1, "Text", "331", "13");
    Item(2, "Text", "220", "My title");
    Item(3, "Text", "221", "#ffeeee");
    Item(4, "Text", "221", "#000000");
    Item(5, "Text", "300", "$2");
    std::string message;
    // Item 1 fails first, yet the title and colour of the items after it must still arrive. Of the
    // two colours the first one stays.
    EXPECT_FALSE(DealCheck(rs, message)) << "month 13 fails";
    EXPECT_EQ(rs.titleValue, "My title");
    EXPECT_EQ(rs.wb.calPageColor, "#ffeeee");
    // Column 0 has to be emptied because DealCheck fills it from the designed value only when it
    // is empty; a leftover "13" would be checked again.
    auto restore = [this] {  // as after a record: designed values back, column 0 empty
        for (TArFormData& row : rs.arForm) row[FM_REQ].clear();
        rs.arForm[1][FM_VALUE] = "12";
    };
    restore();
    EXPECT_TRUE(DealCheck(rs, message)) << message;
    EXPECT_EQ(message, "");
    // A record's value in column 0 is the one checked.
    restore();
    rs.arForm[1][FM_REQ] = "14";
    EXPECT_FALSE(DealCheck(rs, message));
    // The rejected 14 still replaces the designed 12 in the value column.
    EXPECT_EQ(rs.arForm[1][FM_VALUE], "14");

    // A required, empty, shown Text item fails; hidden, it takes its default.
    restore();
    // Column 12 is the "required" mark, set here through the returned row.
    Item(6, "Text", "0", "")[12] = "on";
    EXPECT_FALSE(DealCheck(rs, message));
    restore();
    rs.arForm[6][FM_HIDE] = "on";
    rs.arForm[6][FM_VALUE] = "default";
    EXPECT_TRUE(DealCheck(rs, message)) << message;
}

TEST_F(EntCalcTest, CheckTextAgainstRelatedItem) {
    Item(1, "Text", "0", "");
    rs.arForm[1][FM_REQ] = "10";
    // Attribute 110 compares the item with the one named in the relation column, here item 1 with
    // 10: 11 fails and 9 passes.
    Item(2, "Text", "110", "")[FM_KANREN] = "1";
    rs.arForm[2][FM_REQ] = "11";
    std::string message;
    EXPECT_FALSE(EntryCheckTextZokusei(rs, 2, message, "最低"));
    EXPECT_EQ(message, "最低 エラー 最小値 : 10 < 11");
    EXPECT_EQ(LastCheckCode(), 110);
    rs.arForm[2][FM_REQ] = "9";
    EXPECT_TRUE(EntryCheckTextZokusei(rs, 2, message, "最低"));
    Item(3, "Text", "999", "x");
    // Column 0 must be empty, for an unknown code is reported this way only for an empty item that
    // is neither hidden nor required. The designed value "x" makes no difference.
    rs.arForm[3][FM_REQ] = "";
    EXPECT_FALSE(EntryCheckTextZokusei(rs, 3, message, ""));
    EXPECT_EQ(message, " Not Found 属性コード  999:3");
}

TEST_F(EntCalcTest, TextDecoration) {
    std::string prefix, suffix;
    EXPECT_TRUE(TextDecoration("b;Blink;br;x", prefix, suffix));
    EXPECT_EQ(prefix, "<b><Blink><br>");
    EXPECT_EQ(suffix, "</b></Blink>");
    // Two unknown names and an empty piece between them give no tag, so both strings are cleared
    // of the earlier result and the call returns false.
    EXPECT_FALSE(TextDecoration("x;;font", prefix, suffix));
    EXPECT_EQ(prefix + suffix, "");
}

}  // namespace
}  // namespace quillet
