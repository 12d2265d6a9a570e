// The mode table, the item tool bar's double click and the font steps.
#include "sitebuilder/frame/FrameModes.h"

#include <gtest/gtest.h>

namespace {

// Captions are compared byte for byte, so a half-width letter that differs from the mode table's
// makes the lookup fail rather than the visibility check. Three of the rows name a panel or bar
// instead of a button.
TEST(FrameModes, VisibilityTable) {
    struct Case {
        const char* part;
        bool site, entry;  // visible in site mode, in entry mode
    } cases[] = {
        {"新規", false, true},     {"全保存", false, true},  {"ﾀﾞｳﾝﾛｰﾄﾞ", false, true}, {"ｸﾗｲｱﾝﾄ", false, true},
        {"ｳｨｻﾞｰﾄﾞ", true, false},  {"戻る", true, false},    {"ﾊﾞｯｸｱｯﾌﾟ", true, false}, {"検索", true, false},
        {"ｱｯﾌﾟﾛｰﾄﾞ", true, true},  {"ﾌﾞﾗｳｻﾞ", true, true},   {"解析", false, false},     {"上へ", false, false},
        {"XML", false, false},     {"PanelSite", true, false}, {"TbItem", false, true},  {"TbEdit", false, true},
    };
    for (const Case& c : cases) {
        const TModePart* found = nullptr;
        for (const TModePart& p : ModeParts())
            if (std::string(p.name) == c.part) found = &p;
        // The assertion ends the test here because the lines below dereference the pointer.
        ASSERT_NE(nullptr, found) << c.part;
        EXPECT_EQ(c.site, PartVisible(*found, true)) << c.part;
        EXPECT_EQ(c.entry, PartVisible(*found, false)) << c.part;
    }
    EXPECT_EQ("新しいサイトを作成します", ModeHint(true));
    EXPECT_EQ("エントリ編集モード", GamenGuide(false).label);
    EXPECT_EQ(220, GamenGuide(true).g);
}

TEST(FrameModes, ItemToolsDoubleClickWithinTheWindowOnly) {
    long long now = 0;
    TToolDoubleClick d([&now] { return now; });
    const int label = 0, text = 1;
    EXPECT_EQ("Label", ItemToolKind(label));
    EXPECT_EQ("RdGrp", ItemToolKind(5));
    EXPECT_EQ("Module", ItemToolKind(12));

    EXPECT_FALSE(d.Press(label));
    now = 299;
    EXPECT_TRUE(d.Press(label));  // the same button within 300 ms

    now = 1000;
    EXPECT_FALSE(d.Press(label));
    now = 1100;
    // Another tag inside the open window is no double click, yet it replaces the remembered tag.
    EXPECT_FALSE(d.Press(text));  // another button
    EXPECT_EQ(text, d.LastTag());

    now = 2000;
    EXPECT_FALSE(d.Press(label));
    // The window opened at 2000 ends at 2000 + 300 = 2300, and a press at exactly that time counts
    // as outside.
    now = 2300;  // the window ran out between the presses
    EXPECT_FALSE(d.Press(label));
    d.TimerOff();  // the timer's own event
    // Only 10 ms have passed since the last press, but TimerOff closed the window, so this press
    // opens a new one that ends at 2610.
    now = 2310;
    EXPECT_FALSE(d.Press(label));
    EXPECT_EQ(label, d.LastTag());
    now = 2700;
    EXPECT_EQ(-1, d.LastTag());
}

TEST(FrameModes, FontSizeStepsStayWithinOneToSeven) {
    struct Case {
        const char* size;
        int step;
        const char* result;
    } cases[] = {{"7", 1, "7"}, {"", -1, "3"}, {"1", -1, "1"}, {"3", 1, "4"}, {"x", 1, "5"}, {"9", -1, "7"}};
    // "x" and "" read as 4, giving 5 and 3. "9" with -1 gives 8 and then 7, so the limit applies
    // after the step, not before.
    for (const Case& c : cases) EXPECT_EQ(c.result, FontSizeStep(c.size, c.step)) << c.size << c.step;
    EXPECT_TRUE(FontButtonsFor("Label"));
    EXPECT_TRUE(FontButtonsFor("Output"));
    EXPECT_FALSE(FontButtonsFor("Select"));
}

}  // namespace
