/*
 * Pins down the exact bytes the output helpers append: line ends, table cells, font size
 * attributes and message separators. The three texts live as long as the program, so the fixture
 * empties them before each test and the cases can compare whole contents.
 */
#include "shared/core/WbCommon.h"

#include <gtest/gtest.h>

namespace {

class WbCommonTest : public testing::Test {
protected:
    void SetUp() override {
        HtmlBuffer().clear();
        ItemBuffer().clear();
        MessageText().clear();
    }
};

TEST_F(WbCommonTest, LinesEndInOneCarriageReturn) {
    AddHtmlLine("a");
    AddHtmlLineBR("b");
    AddHtmlLine("");
    EXPECT_EQ(HtmlBuffer(), "a\rb<br>\r\r");
}

TEST_F(WbCommonTest, Cells) {
    struct Case {
        int kind;
        std::string text;
        std::string line;
    } cases[] = {
        {1, "", "<th>　</th>\r"},
        {2, "x", "<td>x</td>\r"},
        {0, "表", "<td>表</td>\r"},
        {1, "名前", "<th>名前</th>\r"},
    };
    for (const Case& c : cases) {
        HtmlBuffer().clear();
        // AddHtmlCell empties its argument, so it gets a copy and the case stays intact for the
        // failure text.
        std::string text = c.text;
        AddHtmlCell(c.kind, text);
        EXPECT_EQ(HtmlBuffer(), c.line) << c.kind << " " << c.text;
        EXPECT_EQ(text, "");
    }
}

TEST_F(WbCommonTest, FontSizes) {
    std::string out;
    FontSizeAttr(out, 20);
    EXPECT_EQ(out, " size=\"20\" ");
    // Both halves move away from zero: 2.5 gives 3 and, below, -2.5 gives -3.
    FontSizeAttr(out, 2.5);
    EXPECT_EQ(out, " size=\"3\" ");
    FontSizeAttr(out, -2.5);
    EXPECT_EQ(out, " size=\"-3\" ");
    EXPECT_EQ(FontSizeText(-7), "-7");
}

TEST_F(WbCommonTest, ItemBufferTakesTextAsItIs) {
    AddData("<td>");
    AddData("x");
    EXPECT_EQ(ItemBuffer(), "<td>x");
    EXPECT_EQ(HtmlBuffer(), "");
}

TEST_F(WbCommonTest, Messages) {
    struct Case {
        std::string before, text, after;
    } cases[] = {
        {"", "B", "B"},
        {"A", "B", "A<BR>B"},
        {"A<BR>", "B", "A<BR>B"},           // already ends in the separator
        {"abc", "d", "abc<BR>d"},           // no separator in the text at all
        {"A<BR>C<BR>", "B", "A<BR>C<BR><BR>B"},  // only the first occurrence counts
    };
    for (const Case& c : cases) {
        MessageText() = c.before;
        // "A<BR>" has its first separator at 1 and 5 - 4 = 1, so none is added. "A<BR>C<BR>" also
        // has it at 1, but 10 - 4 = 6, so a second one follows.
        AddMessage("<BR>", c.text);
        EXPECT_EQ(MessageText(), c.after) << c.before;
    }
}

}  // namespace
