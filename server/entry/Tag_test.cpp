/*
 * Pins the tag filters and their text helpers. The plain filter and the strict one run over tables
 * of the same shape, each row giving a level, an input and the exact text expected back, while the
 * helpers are checked by direct calls. The rows do not depend on one another, so one can be added
 * or moved freely. A tag that is refused shows up with "&LT;" and "&GT;" in capitals, unlike the
 * "&lt;" that EscapeHtml gives.
 */
#include "server/entry/Tag.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

struct FilterCase {
    int level;
    const char* in;
    const char* out;
};

TEST(TagTest, FilterByLevel) {
    // The same tag at two levels shows where a rule starts: "<script>" passes at 4 and is escaped
    // at 3. At level 1 "<BR>" is escaped but "<Br>" passes, so letter case can decide the result.
    const FilterCase cases[] = {
        {4, "<b>x</b>", "<b>x</b>"},
        {4, "<BLINK>x</BLINK>", "<BLINK>x</BLINK>"},
        {4, "<marquee>a</marquee>", "&LT;marquee&GT;a&LT;/marquee&GT;"},
        {4, "<script>x</script>", "<script>x</script>"},  // level 4 allows every tag of the table
        {3, "<script>x</script>", "&LT;script&GT;x&LT;/script&GT;"},
        {2, "<font color=red>x</font>", "&LT;font color=red&GT;x&LT;/font&GT;"},
        {2, "<b>x</b>", "<b>x</b>"},
        {3, "<a href=\"x.htm\">y</a>", "<a href=\"x.htm\">y</a>"},
        {1, "<BR>", "&LT;BR&GT;"},
        {1, "<Br>", "<Br>"},
        {1, "<p>x</p>", "<p>x</p>"},
        {4, "a < b", "a < b"},           // "<" without ">" after it
        {4, "a > b", "a > b"},           // ">" without "<"
        {4, "x<b", "x<b"},
        {5, "<script>alert(1)</script>", "<script>alert(1)</script>"},
        {4, "日本<b>語</b>", "日本<b>語</b>"},
    };
    for (const auto& c : cases) EXPECT_EQ(FilterKinshiTag(c.level, c.in), c.out) << c.level << " " << c.in;
}

TEST(TagTest, JudgeAndHelpers) {
    std::string out;
    // The text returned lacks the closing ">", so "/td" gives "</td"; a refused "TABLE" gives
    // "&LT;TABLE" with its case kept.
    EXPECT_TRUE(JudgeKinshiTag(3, "/td", out));
    EXPECT_EQ(out, "</td");
    EXPECT_FALSE(JudgeKinshiTag(2, "TABLE", out));
    EXPECT_EQ(out, "&LT;TABLE");
    EXPECT_EQ(KinshiTagLevel("IFRAME"), 5);

    // Positions count from 1, with 0 for not found: in "a<BR>" the "B" is the third character.
    EXPECT_EQ(PosUpper("br", "a<BR>"), 3);
    EXPECT_EQ(PosUpper("x", "abc"), 0);

    std::string r;
    ReplaceToCR("<BR>", "a<BR>b<BR>c", r);
    EXPECT_EQ(r, "a\rb\rc");
    ReplaceToCR("<BR>", "a<br>b", r);  // no exact-case marker: unchanged
    EXPECT_EQ(r, "a<br>b");
    ReplaceToCR("<BR>", "a<br>b<BR>c<br>d", r);  // other case before the last exact one goes too
    EXPECT_EQ(r, "a\rb\rc<br>d");

    EXPECT_EQ(EscapeHtml("<a href=\"x\">&'表"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;表");
}

// Text from records, requests and the environment: no script may pass at
// any level, the level rule still holding for the rest.
TEST(TagTest, StrictFilter) {
    // An opening tag is judged apart from its closing one, so a refused link leaves "</a>"
    // standing. A ">" ends the tag even inside quotes: in the title row the part after it stays as
    // text. A lone "<" is escaped here, whereas the plain filter leaves it.
    const FilterCase cases[] = {
        {4, "<b>x</b>", "<b>x</b>"},
        {4, "<a href=\"http://h/x\">y</a>", "<a href=\"http://h/x\">y</a>"},
        {4, "<a href=\"x.htm\">y</a>", "<a href=\"x.htm\">y</a>"},
        {4, "<a href=\"mailto:a@b\">m</a>", "<a href=\"mailto:a@b\">m</a>"},
        {2, "<font color=red>x</font>", "&LT;font color=red&GT;x&LT;/font&GT;"},
        {4, "<script>x</script>", "&LT;script&GT;x&LT;/script&GT;"},
        {5, "<SCRIPT src=x>", "&LT;SCRIPT src=x&GT;"},
        {5, "<style>p{}</style>", "&LT;style&GT;p{}&LT;/style&GT;"},
        {5, "<script/src=x>", "&LT;script/src=x&GT;"},
        {4, "<img src=x onerror=alert(1)>", "&LT;img src=x onerror=alert(1)&GT;"},
        {5, "<b ONMOUSEOVER=\"x\">", "&LT;b ONMOUSEOVER=\"x\"&GT;"},
        {5, "<b/onclick=x>", "&LT;b/onclick=x&GT;"},
        {4, "<a href=\"javascript:alert(1)\">y</a>", "&LT;a href=\"javascript:alert(1)\"&GT;y</a>"},
        {4, "<a href=\"java&#115;cript:x\">", "&LT;a href=\"java&#115;cript:x\"&GT;"},
        {4, "<a href=\"jav&#x09;ascript:x\">", "&LT;a href=\"jav&#x09;ascript:x\"&GT;"},
        {4, "<a href=\"java\tscript:x\">", "&LT;a href=\"java\tscript:x\"&GT;"},
        {4, "<a href=\"javascript&colon;x\">", "&LT;a href=\"javascript&colon;x\"&GT;"},
        {5, "<img src=\"vbscript:x\">", "&LT;img src=\"vbscript:x\"&GT;"},
        {4, "<a href=\"data:text/html,x\">", "&LT;a href=\"data:text/html,x\"&GT;"},
        {4, "<a title=\">\" onclick=x>", "&LT;a title=\"&GT;\" onclick=x>"},
        {4, "x<img src=a onerror=b ", "x&LT;img src=a onerror=b "},  // unclosed: no tag may form
        {4, "a < b", "a &LT; b"},
        {4, "1 > 0", "1 > 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterKinshiTagStrict(c.level, c.in), c.out) << c.level << " " << c.in;
}

}  // namespace
}  // namespace quillet
