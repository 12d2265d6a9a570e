/*
 * Checks the HTML of labels and links by comparing whole output strings, so even a changed blank
 * or letter case in a tag fails. Items builds a run state from lists of columns, and items count
 * from 1 in the order listed. LabelItemLine hands its text back through a string, while WriteLabel
 * puts it into the item buffer, which TakeItems reads. The expected links show the fixture's
 * starting values: path "/cgi/q", user "taro" and entry "shop". Calls that share one run state
 * depend on their order, because a "903" label changes the path of later links.
 */
#include "server/entry/WbLabel.h"

#include <gtest/gtest.h>

#include "server/entry/HtmlAttr.h"
#include "server/entry/WbFixture.h"

namespace quillet {
namespace {

// The label under test sits at item 1, where Line looks for it. A related item given as "2" in
// FM_KANREN is therefore the second one of the list.
class WbLabelTest : public WbFixture {
protected:
    // The label line of item 1.
    std::string Line(TRunState& rs, const std::string& colour = std::string()) {
        // The result comes back through this string, so each call starts from an empty one.
        std::string line;
        LabelItemLine(rs, 1, colour, line);
        return line;
    }
};

// Rows that need tracing: the decoration "b;Blink;br;x" opens its tags in the order given and
// closes them in that same order, "br" gets no closing tag and the unknown word "x" adds none. The
// menu link "other;shop x y" splits at ";" into the user "other" and the entry text "shop x y",
// which becomes "shop&Val=x;y;". In "shop x&y "q"" the words are encoded one by one, so "&" turns
// into "%26" while the ";" after each word stays a separator.
TEST_F(WbLabelTest, LabelTable) {
    struct Case {
        const char* name;
        std::vector<Item> items;
        // A colour given here wins over the label's own FM_OPTION: "blue" replaces "red". An empty
        // one leaves the label's colour in force.
        const char* colour;
        // Blanks count: an entry link has one blank before ">" without a target and two before
        // "Target" with one.
        std::string line;
    } cases[] = {
        {"plain", {{{FM_TYPE, "Label"}, {FM_VALUE, "Hello world"}}}, "", "Hello&nbsp;world"},
        {"empty", {{{FM_TYPE, "Label"}}}, "", "&nbsp;"},
        {"font", {{{FM_TYPE, "Label"}, {FM_VALUE, "x"}, {FM_OPTION, "red"}, {FM_INIT, "3"}}}, "",
         "<font color=\"red\" size=\"3\">x</font>"},
        {"colour of another item", {{{FM_TYPE, "Label"}, {FM_VALUE, "x"}, {FM_OPTION, "red"}}}, "blue",
         "<font color=\"blue\">x</font>"},
        {"quote in a colour", {{{FM_TYPE, "Label"}, {FM_VALUE, "x"}, {FM_OPTION, "re\"d"}}}, "",
         "<font color=\"re&quot;d\">x</font>"},
        {"decoration", {{{FM_TYPE, "Label"}, {FM_VALUE, "x"}, {FM_CONT, "b;Blink;br;x"}}}, "",
         "<b><Blink><br>x</b></Blink>"},
        {"307 slash", {{{FM_TYPE, "Label"}, {FM_VALUE, "2004/3/5"}, {FM_ZOKUSEI, "307"}}}, "", "3/5"},
        {"307 kanji", {{{FM_TYPE, "Label"}, {FM_VALUE, "2004年3月5日"}, {FM_ZOKUSEI, "307"}}}, "", "3月5日"},
        {"307 no year", {{{FM_TYPE, "Label"}, {FM_VALUE, "3/5"}, {FM_ZOKUSEI, "307"}}}, "", "3/5"},
        {"350 amount", {{{FM_TYPE, "Label"}, {FM_VALUE, "1234567"}, {FM_ZOKUSEI, "350"}}}, "", "1,234,567"},
        {"901 as it is", {{{FM_TYPE, "Label"}, {FM_VALUE, "a b"}, {FM_ZOKUSEI, "901"}, {FM_OPTION, "red"}}}, "",
         "a b"},
        {"menu 3 shop",
         {{{FM_TYPE, "Label"}, {FM_VALUE, "Menu"}, {FM_ZOKUSEI, "201"}, {FM_KANREN, "3"}, {FM_LINK, "shop"}}}, "",
         "3 <A HREF=\"/cgi/q?Parm=taro!shop\">Menu</a>"},
        {"menu of another user",
         {{{FM_TYPE, "Label"}, {FM_VALUE, "Menu"}, {FM_ZOKUSEI, "210"}, {FM_LINK, "other;shop x y"}}}, "",
         "<A HREF=\"/cgi/q?Parm=other!shop&Val=x;y;\">Menu</a>"},
        {"menu number from $IM=",
         {{{FM_TYPE, "Label"}, {FM_VALUE, "Menu"}, {FM_ZOKUSEI, "201"}, {FM_FILE, "$IM=5"}, {FM_LINK, "shop"}}}, "",
         "5 <A HREF=\"/cgi/q?Parm=taro!shop\">Menu</a>"},
        {"menu target",
         {{{FM_TYPE, "Label"}, {FM_VALUE, "Menu"}, {FM_ZOKUSEI, "201"}, {FM_KANREN, "_blank"}, {FM_LINK, "shop"}}},
         "", "<A HREF=\"/cgi/q?Parm=taro!shop\" target=\"_blank\">Menu</a>"},
        {"menu values encoded",
         {{{FM_TYPE, "Label"}, {FM_VALUE, "Menu"}, {FM_ZOKUSEI, "201"}, {FM_LINK, "shop x&y \"q\""}}}, "",
         "<A HREF=\"/cgi/q?Parm=taro!shop&Val=x%26y;%22q%22;\">Menu</a>"},
        {"menu without link", {{{FM_TYPE, "Label"}, {FM_VALUE, "Menu"}, {FM_ZOKUSEI, "201"}, {FM_KANREN, "3"}}}, "",
         "Menu"},
        {"mail relation",
         {{{FM_TYPE, "Label"}, {FM_VALUE, "x"}, {FM_REQ, "mail me"}, {FM_ZOKUSEI, "202"}, {FM_KANREN, "2"}},
          {{FM_TYPE, "Text"}, {FM_REQ, "a@b.jp"}}},
         "", "<a href=\"mailto:a@b.jp\">mail me</a>"},
        {"%URL from a record",
         {{{FM_TYPE, "Label"}, {FM_VALUE, "%URL"}, {FM_REQ, "site"}, {FM_ZOKUSEI, "202"}, {FM_KANREN, "2"}},
          {{FM_TYPE, "Text"}, {FM_REQ, "http://x.jp/a"}}},
         "", "<a href=\"http://x.jp/a\">site</a>"},
        {"%URL that would run a script is text",
         {{{FM_TYPE, "Label"}, {FM_VALUE, "%URL"}, {FM_REQ, "site"}, {FM_ZOKUSEI, "202"}, {FM_KANREN, "2"}},
          {{FM_TYPE, "Text"}, {FM_REQ, "java&#115;cript:alert(1)"}}},
         "", "site"},
        {"page anchor", {{{FM_TYPE, "Label"}, {FM_VALUE, "5"}, {FM_ZOKUSEI, "202"}}}, "", "<a href=\"#5\">5</a>"},
        {"page anchor #", {{{FM_TYPE, "Label"}, {FM_VALUE, "#top"}, {FM_ZOKUSEI, "202"}}}, "",
         "<a href=\"#top\">#top</a>"},
        {"entry link with target",
         {{{FM_TYPE, "Label"}, {FM_VALUE, "Go"}, {FM_ZOKUSEI, "202"}, {FM_LINK, "shop _blank"}}}, "",
         "<a href=\"/bn/Mordaunt.exe?Parm=taro!shop\"  Target=\"_blank\">Go</a>"},
        {"entry link of another host",
         {{{FM_TYPE, "Label"}, {FM_VALUE, "Go"}, {FM_ZOKUSEI, "202"}, {FM_LINK, "shop"}, {FM_HAICHI, "//h.jp"}}}, "",
         "<a href=\"http://h.jp/bn/Mordaunt.exe?Parm=taro!shop\" >Go</a>"},
        {"url with a target after a blank",
         {{{FM_TYPE, "Label"}, {FM_VALUE, "Go"}, {FM_ZOKUSEI, "202"}, {FM_LINK, "http://x.jp/?a=\"b\" _top"}}}, "",
         "<a href=\"http://x.jp/?a=&quot;b&quot;\"  Target=\"_top\">Go</a>"},
        {"link of a related item",
         {{{FM_TYPE, "Label"}, {FM_VALUE, "Go"}, {FM_ZOKUSEI, "202"}, {FM_KANREN, "2"}},
          {{FM_TYPE, "Label"}, {FM_VALUE, "Site"}, {FM_ZOKUSEI, "202"}, {FM_LINK, "http://x.jp/"}}},
         "", "<a href=\"http://x.jp/\" >Site</a>"},
        {"url in a font",
         {{{FM_TYPE, "Label"}, {FM_VALUE, "Go"}, {FM_ZOKUSEI, "202"}, {FM_LINK, "https://x.jp/"}, {FM_OPTION, "red"}}},
         "", "<a href=\"https://x.jp/\" ><Font  color=\"red\">Go</Font></a>"},
        {"nothing entered", {{{FM_TYPE, "Label"}, {FM_VALUE, "Go"}, {FM_ZOKUSEI, "202"}, {FM_LINK, "http://"}}}, "",
         "Go"},
        {"auto-link inside",
         {{{FM_TYPE, "Label"}, {FM_VALUE, "see http://x.jp/a now"}, {FM_ZOKUSEI, "205"}}}, "",
         "see&nbsp;<a href=\"http://x.jp/a\">http://x.jp/a</a>&nbsp;now"},
        {"auto-link at the end", {{{FM_TYPE, "Label"}, {FM_VALUE, "go https://x.jp"}, {FM_ZOKUSEI, "205"}}}, "",
         "go&nbsp;<a href=\"https://x.jp\">https://x.jp</a>&nbsp;"},
        {"calendar without date item", {{{FM_TYPE, "Label"}, {FM_VALUE, "day"}, {FM_ZOKUSEI, "340"}}}, "",
         "Cannot Write Calendar day"},
    };
    // Each row gets its own run state, since writing a label can change the state for later
    // labels. The row's name is printed on failure, as the line number is the same for all rows.
    for (const Case& c : cases) {
        TRunState rs = Items(c.items);
        EXPECT_EQ(Line(rs, c.colour), c.line) << c.name;
    }
}

// One run state serves all the calls here, and their order is what is tested: a menu line, a "903"
// label, one without an entry name, then the first menu line again.
TEST_F(WbLabelTest, EntryLinkChangesTheLinkPath) {
    TRunState rs = Items({
        {{FM_TYPE, "Label"}, {FM_VALUE, "Shop page"}, {FM_ZOKUSEI, "903"}, {FM_KANREN, "2"}},
        {{FM_TYPE, "Text"}, {FM_REQ, "ショップ"}},
        {{FM_TYPE, "Label"}, {FM_VALUE, "none"}, {FM_ZOKUSEI, "903"}, {FM_KANREN, "4"}},
        {{FM_TYPE, "Label"}, {FM_VALUE, "Menu"}, {FM_ZOKUSEI, "201"}, {FM_LINK, "m"}},
    });
    std::string line;
    // Item 4 is written before the "903" label, to fix what its link looks like with the starting
    // path.
    LabelItemLine(rs, 4, "", line);
    EXPECT_EQ(line, "<A HREF=\"/cgi/q?Parm=taro!m\">Menu</a>");
    // The related item's working value is the entry name, while the label's own text is shown,
    // here with its blank left as a plain blank.
    LabelItemLine(rs, 1, "", line);
    // The entry name's Shift_JIS bytes are URL-encoded.
    EXPECT_EQ(line, "<A HREF=\"/bn/Mordaunt.exe?Parm=taro!" + UrlEncode("ショップ") + "\">Shop page</A>");
    EXPECT_EQ(rs.cgiPath, "/bn/Mordaunt.exe");
    // FM_KANREN names item 4, which is given no FM_REQ. Without an entry name a single full-width
    // blank is expected, with no anchor.
    LabelItemLine(rs, 3, "", line);
    EXPECT_EQ(line, "　");
    // The same item as in the first call now links to the front program, though none of its own
    // columns changed.
    LabelItemLine(rs, 4, "", line);
    EXPECT_EQ(line, "<A HREF=\"/bn/Mordaunt.exe?Parm=taro!m\">Menu</a>");
}

// Covers text that enters a link from outside the link column: the label's own caption and the
// value of a variable.
TEST_F(WbLabelTest, CallLinkAndVariableParameter) {
    TRunState rs = Items({
        {{FM_TYPE, "Label"}, {FM_VALUE, "a b"}, {FM_KANREN, "%CALL"}},
        {{FM_TYPE, "Label"}, {FM_VALUE, "Menu"}, {FM_ZOKUSEI, "201"}, {FM_KANREN, "&Key=%name"}, {FM_LINK, "shop"}},
    });
    // This number must come back as "Item=4" in the link, although the label itself is item 1.
    rs.etKeyNumber = 4;
    // The name in arValue and the value in arData belong together by position, so "%name" stands
    // for "x&y".
    rs.arValue = {"%name"};
    rs.arData = {"x&y"};
    // The blank becomes "&nbsp;" first and the result is URL-encoded afterwards, so "a b" arrives
    // as "a%26nbsp%3Bb" in the link but is shown as "a&nbsp;b".
    EXPECT_EQ(Line(rs), "<a href=\"/cgi/q?Parm=taro!shop&Init=CALL&Item=4&Value=a%26nbsp%3Bb\">a&nbsp;b</a>");
    std::string line;
    LabelItemLine(rs, 2, "", line);
    // The "&" in front of "Key" starts a parameter and stays, while the one inside the value
    // becomes "%26" and so cannot start another.
    EXPECT_EQ(line, "<A HREF=\"/cgi/q?Parm=taro!shop&Key=x%26y\">Menu</a>");
    EXPECT_EQ(rs.arData[0], "x&y");  // the record's value itself stays
}

// The attributes in the loop are refused whatever the settings are. For "381" the answer depends
// on PGMENTRY, so the same state is tried with both kinds of setting.
TEST_F(WbLabelTest, WriteLabelSkips) {
    for (const char* attr : {"730", "203", "370", "373", "220"}) {
        TRunState rs = Items({{{FM_TYPE, "Label"}, {FM_VALUE, "x"}, {FM_ZOKUSEI, attr}}});
        EXPECT_FALSE(WriteLabel(rs, 1, "")) << attr;
    }
    TRunState rs = Items({{{FM_TYPE, "Label"}, {FM_VALUE, "x"}, {FM_ZOKUSEI, "381"}}});
    rs.PGMENTRY = "Quillet.com";
    EXPECT_FALSE(WriteLabel(rs, 1, ""));
    // A refused label must leave the buffer empty, not just return false.
    EXPECT_EQ(TakeItems(), "");
    rs.PGMENTRY = "/bn/Mordaunt.exe";
    EXPECT_TRUE(WriteLabel(rs, 1, ""));
    EXPECT_EQ(TakeItems(), "x");
}

TEST_F(WbLabelTest, LinkHelpers) {
    EXPECT_EQ(BuildLinkValues("e a b"), "e&Val=a;b;");
    EXPECT_EQ(BuildLinkValues("e"), "e");
    // Two blanks in a row enclose an empty word, so "b" is lost.
    EXPECT_EQ(BuildLinkValues("e a  b"), "e&Val=a;");  // an empty word ends the list

    TRunState rs = Items({});
    // The scheme is recognised in capitals too, and such an address passes unchanged.
    EXPECT_EQ(MakeCgiLink(rs, "HTTP://x.jp"), "HTTP://x.jp");
    EXPECT_EQ(MakeCgiLink(rs, "/a.htm"), "/a.htm");
    // An entry text may carry its own "?", "=" and "$", which stay readable.
    EXPECT_EQ(MakeCgiLink(rs, "day?d=$CALENDAR"), "/cgi/q?Parm=taro!day?d=$CALENDAR");
    // The quote and the angle bracket are encoded, but the blank before "_top" stays, as it
    // separates the target from the link.
    EXPECT_EQ(MakeCgiLink(rs, "a\"<b _top"), "/cgi/q?Parm=taro!a%22%3Cb _top");

    // A linked image's own target stays outside the quotes of its link.
    TRunState img = Items({
        {{FM_TYPE, "Image"}, {FM_ZOKUSEI, "202"}, {FM_LINK, " _top"}, {FM_KANREN, "2"}},
        {{FM_TYPE, "Label"}, {FM_VALUE, "Site"}, {FM_ZOKUSEI, "202"}, {FM_LINK, "http://x.jp/"}},
    });
    std::string result, link, shown;
    // The image's link column is a blank and a target only, so the address comes from related item
    // 2. That label's text "Site" is shown instead of the image path passed in.
    GetLinkLine(img, 1, "/Usr/taro/Images/a.gif", "", result, link, shown, "");
    EXPECT_EQ(result, "<a href=\"http://x.jp/\" Target=\"_top\">Site</a>");
    EXPECT_EQ(link, "http://x.jp/ Target=\"_top\"");
    EXPECT_EQ(shown, "Site");

    std::string line;
    // A number below 0 leaves the front of the line empty; 0 is already a number and is written,
    // as the next call shows.
    MenuDisplay(-1, "h?a=\"1\"", "t", line, "");
    EXPECT_EQ(line, "<A HREF=\"h?a=&quot;1&quot;\">t</a>");
    MenuDisplay(0, "h", "t", line, " target=\"x\"");
    EXPECT_EQ(line, "0 <A HREF=\"h\" target=\"x\">t</a>");

    // The first address ends at "<BR>", which stays behind the anchor. The second runs to the end
    // of the text and so gets "&nbsp;" added.
    std::string text = "a<BR>ftp://f.jp/x<BR>b&nbsp;http://h.jp/";
    ReplaceAutoLink(text);
    EXPECT_EQ(text,
              "a<BR><a href=\"ftp://f.jp/x\">ftp://f.jp/x</a><BR>b&nbsp;"
              "<a href=\"http://h.jp/\">http://h.jp/</a>&nbsp;");
}

}  // namespace
}  // namespace quillet
