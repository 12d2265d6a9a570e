/*
 * Runs the variable routines on a run filled by hand, so that the results depend neither on stored
 * entries nor on the time of day. Each test fills the fields of a TTestRun, which answers the
 * lookups the routines make, and compares the text they give with literals. The fixture fixes the
 * shared clock before a test and takes it away afterwards, and builds a fresh run each time, so
 * the tests may run in any order.
 */
#include "shared/core/Hensuu.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "shared/core/DateTime.h"
#include "shared/core/FmConst.h"

namespace {

// A run filled by hand: items 1 to glCount of arForm, the entry variables
// as two lists, the environment through getEnv.
struct TTestRun : public THensuuLookup {
    std::string user, linkEntry, PGMENTRY, titleValue, sys_key;
    std::function<std::string(const std::string&)> getEnv;
    // Indexed by the item number itself, so slot 0 stays unused. It has to be sized before an item
    // is set or read.
    TArForm arForm;
    int glCount = 0;
    // Names and values paired by index. arData may be the shorter list: a name without a partner
    // reads as an empty value.
    std::vector<std::string> arValue, arData;

    std::string User() const override { return user; }
    std::string LinkEntry() const override { return linkEntry; }
    std::string ProgramEntry() const override { return PGMENTRY; }
    std::string Title() const override { return titleValue; }
    std::string RecordKey() const override { return sys_key; }
    std::string Env(const std::string& name) const override {
        // Calling an empty std::function throws, so a test that sets no environment gets empty
        // text instead.
        return getEnv ? getEnv(name) : std::string();
    }
    int ItemCount() const override { return glCount; }
    // No range check here: callers keep to 1 to ItemCount().
    std::string ItemField(int item, int column) const override { return arForm[item][column]; }
    std::string ItemValue(int item) const override {
        return item >= 0 && item < static_cast<int>(arForm.size()) ? arForm[item][FM_VALUE]
                                                                   : std::string();
    }
    int VariableCount() const override { return static_cast<int>(arValue.size()); }
    std::string VariableName(int k) const override { return arValue[k]; }
    std::string VariableValue(int k) const override {
        return k < static_cast<int>(arData.size()) ? arData[k] : std::string();
    }
};

class HensuuTest : public testing::Test {
protected:
    void SetUp() override {
        // Month, day, hour, minute and second all have one digit, so the expected texts also show
        // the zero padding.
        SetClock([] { return EncodeDate(2024, 3, 7) + EncodeTime(9, 5, 1); });
        rs.user = "taro";
        rs.linkEntry = "shop";
        rs.PGMENTRY = "/bn/Mordaunt.exe";
        rs.sys_key = "0012";
        rs.arForm.assign(20, TArFormData());
    }
    void TearDown() override { SetClock(nullptr); }
    // Raises the item count to i but does not fill the gaps: after items 1, 2 and 12 the count is
    // 12, and items 3 to 11 exist with default columns. i must stay below the 20 slots of SetUp.
    void Item(int i, const char* attr, const char* value, const char* relation = "") {
        rs.arForm[i][FM_ZOKUSEI] = attr;
        rs.arForm[i][FM_VALUE] = value;
        rs.arForm[i][FM_KANREN] = relation;
        if (i > rs.glCount) rs.glCount = i;
    }
    TTestRun rs;
};

// Several names begin with another name ("$HHNNSS" with "$HHNN"), so these cases fail if the
// shorter one is replaced first. "$NOW and $NOW" shows that one call replaces a single occurrence.
TEST_F(HensuuTest, HenkanLineTable) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"$HHNNSS", "09:05:01"},
        {"$HHNN", "09:05"},
        {"at $HHNN and $HHNNSS", "at 09:05 and 09:05:01"},
        {"$NOW and $NOW", "2024/03/07-09:05:01 and $NOW"},
        {"$TODAY $YEAR $YYMMDD $MM/$DD", "2024/03/07 2024 240307 03/07"},
        {"$MDHN", "03/07 09:05"},
        {"$VERSION", "Kelvodra "},
        {"$USER!$ENTRY", "taro!shop"},
        {"$PGMENTRY", "/bn/Mordaunt.exe"},
        {"[$AUTO][$DTFILE][$CMD][$COOKIE]", "[][][][]"},
        {"$RECKEY", "0012"},
        {"no variables", "no variables"},
        {"$now", "$now"},  // names are found in their exact case
    };
    for (const auto& c : cases) EXPECT_EQ(HenkanLine(rs, c.in), c.out) << c.in;
    EXPECT_EQ(HenkanLine(rs, "$VER"), kVersionBanner);
    // If "$VER" went first, it would eat the start of "$VERSION" and leave the real "$VER" at the
    // end in place.
    EXPECT_EQ(HenkanLine(rs, "$VERSION$VER").find("$VER"), std::string::npos);
}

TEST_F(HensuuTest, RequestAndEnvironmentValuesAreEscaped) {
    rs.user = "a<b>";
    rs.sys_key = "\"><script>";
    rs.getEnv = [](const std::string& name) -> std::string {
        if (name == "HTTP_REFERER") return "http://h/<x>/page.htm";
        if (name == "HTTP_X_FORWARDED_FOR") return "10.<i>";
        return "";
    };
    EXPECT_EQ(HenkanLine(rs, "$USER"), "a&lt;b&gt;");
    EXPECT_EQ(HenkanLine(rs, "$RECKEY"), "&quot;&gt;&lt;script&gt;");
    EXPECT_EQ(HenkanLine(rs, "$DIR"), "http://h/&lt;x&gt;");
    EXPECT_EQ(HenkanLine(rs, "$PROXY"), "10.&lt;i&gt;");
    // The part before the first "." is "proxy", not an integer, so the value is dropped. "10.<i>"
    // above passes because of its "10".
    rs.getEnv = [](const std::string&) { return std::string("proxy.example"); };
    EXPECT_EQ(HenkanLine(rs, "[$PROXY]"), "[]");
}

TEST_F(HensuuTest, WordsAndItemReferences) {
    EXPECT_EQ(ConvSystemHensuu(rs, "$COOKIE", ""), "");
    EXPECT_EQ(ConvSystemHensuu(rs, "$HIDDEN", "%x"), "$HIDDEN");
    EXPECT_EQ(ConvSystemHensuu(rs, "%\"$MM", ""), "%\"$MM");
    EXPECT_EQ(ConvSystemHensuu(rs, "<b>$MM</b>", ""), "<b>03</b>");
    std::string out = "head";
    SystemHensuu(rs, "$MM $COOKIE x", "", out);
    // "$COOKIE" turns into an empty word but still gets its separating blank, hence two blanks
    // before "x".
    EXPECT_EQ(out, "head 03  x");

    Item(1, "0", "one");
    Item(2, "0", "two");
    Item(12, "0", "1,200");
    // The whole number is read: taking only "$1" would give "one2 yen".
    EXPECT_EQ(ParmHenkan(rs, "Total: $12 yen"), "Total: 1,200 yen");
    EXPECT_EQ(ParmHenkan(rs, "$x"), "$x");
    EXPECT_EQ(ParmhenkanAll(rs, "$1/$2"), "one/two");
    EXPECT_EQ(ParmhenkanAll(rs, "plain"), "plain");
}

TEST_F(HensuuTest, EntryVariables) {
    rs.arValue = {"%name", "%name2", "%empty", "%a"};
    rs.arData = {"N", "N2", "", "x%a"};
    bool replaced = false;
    // "%name" occurs in this text too; replacing it first would leave "N2 san" only by chance of
    // the values, so the longest name has to win.
    EXPECT_EQ(ReplaceVariable(rs, "%name2 san", replaced), "N2 san");
    EXPECT_TRUE(replaced);
    EXPECT_EQ(ReplaceVariable(rs, "%empty!", replaced), "%empty!");
    EXPECT_FALSE(replaced);
    EXPECT_EQ(ReplaceVariable(rs, "%\" %name", replaced), "%\" %name");
    EXPECT_TRUE(replaced);
    EXPECT_EQ(ReplaceVariable(rs, "", replaced), "");
    EXPECT_FALSE(replaced);

    // The second "%name2" needs another sweep. Here an empty value does remove its name, unlike in
    // ReplaceVariable above.
    EXPECT_EQ(ReplaceAllVariable(rs, "%name2/%name2/%empty"), "N2/N2/");
    // A value holding its own name: the sweeps end.
    std::string endless = ReplaceAllVariable(rs, "%a");
    EXPECT_EQ(endless.substr(0, 3), "xxx");
    // Each sweep adds one "x" before the "%a", so 256 sweeps give at most 256 + 2 bytes.
    EXPECT_LE(endless.size(), static_cast<std::size_t>(kMaxVariableSweeps) + 2);

    std::string r;
    EXPECT_TRUE(VariableByNumber(rs, "[%2]", r));
    EXPECT_EQ(r, "[N2]");
    // Two digits are taken, "04", so variable 4 goes in before the "x". Its value "x%a" is not
    // expanded again.
    EXPECT_TRUE(VariableByNumber(rs, "%04x", r));
    EXPECT_EQ(r, "x%ax");
    EXPECT_FALSE(VariableByNumber(rs, "%9", r));
    EXPECT_FALSE(VariableByNumber(rs, "%x", r));
}

TEST_F(HensuuTest, RelationsLevelAndBlanks) {
    Item(3, "0", "v3", "%price");
    std::string value;
    int item = 0;
    EXPECT_TRUE(LookupRelation(rs, "price", value, item));
    EXPECT_EQ(item, 3);
    EXPECT_EQ(value, "v3");
    EXPECT_FALSE(LookupRelation(rs, "%price", value, item));
    // A number is handed back as it is, even though only 3 items exist here, and the result is
    // still false.
    EXPECT_FALSE(LookupRelation(rs, "7", value, item));
    EXPECT_EQ(item, 7);

    EXPECT_EQ(GetKinshiTagLevel(rs), 4);
    Item(4, "260", "x");
    // An item with the attribute but no number as its value gives the same level as no such item.
    EXPECT_EQ(GetKinshiTagLevel(rs), 4);
    rs.arForm[4][FM_VALUE] = "2";
    EXPECT_EQ(GetKinshiTagLevel(rs), 2);

    EXPECT_EQ(ConvSpaceToNBSP("a b<td class=x>c d"), "a&nbsp;b<td class=x>c&nbsp;d");

    rs.getEnv = [](const std::string&) { return std::string("http://h/a/b.html"); };
    EXPECT_EQ(ReferrerFolder(rs), "http://h/a");
    std::string t = "12.5.6.7";
    EXPECT_TRUE(NumericPrefix(t));
    EXPECT_EQ(t, "12.5.6.7");
    t = "host.example";
    EXPECT_FALSE(NumericPrefix(t));
    EXPECT_EQ(t, "");
}

}  // namespace
