/*
 * Runs small HTML pages through Bunseki and compares the items, cell records, properties, files
 * and messages it leaves in the result with fixed expectations. Input supplies default settings
 * that a test then adjusts, while Items and Prop flatten the result into short strings that are
 * easy to compare. Bunseki and KaisekiHannei only collect files in the result, so tests that look
 * at the disk pass them to WriteKaisekiFiles inside a temporary folder. Where one result object
 * serves several Bunseki calls, the expectations rely on each call starting it afresh.
 */
#include "sitebuilder/designer/model/Kaiseki.h"

#include <gtest/gtest.h>

#include "platform/encoding/Encoding.h"
#include "shared/core/TextUtil.h"
#include "shared/core/jconvert.h"
#include "shared/testing/TempDir.h"

namespace {

// The default folders do not exist, which is enough for tests that look only at the result. A test
// that writes files or depends on which files exist passes a temporary folder, and sets moduleDir
// too when modules are written.
TKaisekiInput Input(const std::string& page, const std::string& userDir = "/nonexistent/User/Guest") {
    TKaisekiInput in;
    in.page = page;
    in.entry = "imp";
    in.userDir = userDir;
    in.moduleDir = "/nonexistent/User/Sys/Module";
    return in;
}

// "kind:value" of every stored item.
std::vector<std::string> Items(const TKaisekiResult& r) {
    std::vector<std::string> v;
    // Items are numbered from 1 and glCount is the last used number, so the loop includes it and
    // slot 0 is left out.
    for (int i = 1; i <= r.glCount; ++i) v.push_back(r.arForm[i][FM_TYPE] + ":" + r.arForm[i][FM_VALUE]);
    return v;
}

// The last setting of a caption wins, as if the properties were applied in order. An empty return
// means either that the caption was never set or that it was set to an empty text; the tests
// cannot tell these apart.
std::string Prop(const TKaisekiResult& r, const std::string& caption) {
    std::string v;
    for (const TKaisekiProp& p : r.props)
        if (p.caption == caption) v = p.value;
    return v;
}

using V = std::vector<std::string>;

TEST(Kaiseki, ChosenFormOnlyWithHeadBodyAndTableProperties) {
    const std::string page =
        "<html><head><title>受付</title><meta name=x></head>\r\n"
        "<body bgcolor=\"#FFEEDD\" text=\"navy\">\r\n"
        "<form action=a><input name=first></form>\r\n"
        "<form action=b><table border=2 align=center width=\"90%\"><tr><td>お名前</td>"
        "<td><input type=text name=n size=20 maxlength=40></td></tr></table>"
        "<input type=submit value=\" 送信 \"></form>\r\n<input name=after>";
    TKaisekiInput in = Input(page);
    // The page has two forms, and choosing the second must leave out the input "first" as well as
    // "after", which follows the closing form tag. Title and body attributes lie outside the form
    // and are still collected.
    in.settings.formNumber = 2;
    in.http = true;
    in.url = "http://h/a/form.html";
    TKaisekiResult r;
    ASSERT_TRUE(Bunseki(in, r));
    EXPECT_TRUE(r.formFound);
    EXPECT_EQ(Items(r), (V{"Label:お名前", "Text:", "Submit:送信"}));
    EXPECT_EQ(r.arForm[2][FM_INIT], "20");
    EXPECT_EQ(r.arForm[2][FM_CONT], "40");
    // Row, column and table number: the input sits in the second cell of row 1 of table 1. The
    // submit button after the table has row 0 but keeps table number 1.
    EXPECT_EQ(r.arForm[2][FM_GYOU] + "," + r.arForm[2][FM_RETSU] + "," + r.arForm[2][TBLNUM], "1,2,1");
    EXPECT_EQ(r.arForm[3][FM_GYOU] + "," + r.arForm[3][TBLNUM], "0,1");  // after the table
    EXPECT_EQ(Prop(r, "<TITLE>"), "受付");
    EXPECT_EQ(Prop(r, "<HEAD>"), "");  // head analysis off
    EXPECT_EQ(Prop(r, "<BODY>Color"), "#FFEEDD");
    EXPECT_EQ(Prop(r, "Text"), "navy");
    EXPECT_EQ(Prop(r, "Border"), "2");
    EXPECT_EQ(Prop(r, "Align"), "CENTER");
    EXPECT_EQ(Prop(r, "Width"), "90%");
    EXPECT_EQ(Prop(r, "<BASE>HREF"), "http://h/a/");
    EXPECT_EQ(r.maxColumns, 2);
}

TEST(Kaiseki, RadioGroupTakesTheFollowingTexts) {
    TKaisekiResult r;
    ASSERT_TRUE(Bunseki(Input("<form><input type=radio name=q value=1>はい"
                              "<input type=radio name=q value=2 checked>いいえ\r\n</form>"),
                        r));
    EXPECT_EQ(Items(r), (V{"RdGrp:q", "Radio:はい", "Radio:いいえ"}));
    // Both buttons carry 1, which matches the item number of the RdGrp item stored ahead of them.
    EXPECT_EQ(r.arForm[2][FM_HAICHI], "1");
    EXPECT_EQ(r.arForm[3][FM_HAICHI], "1");
    EXPECT_EQ(r.arForm[2][FM_INIT], "");
    EXPECT_EQ(r.arForm[3][FM_INIT], "on");
    EXPECT_EQ(r.arForm[3][FM_SHIFT], "3");
    EXPECT_EQ(r.arForm[1][FM_GYOU], "TOP");
    // A formatting tag continues the label; any other ends it.
    ASSERT_TRUE(Bunseki(Input("<form><input type=radio name=q><b>強</b><p>次</form>"), r));
    // The <b> pair stays inside the button's label as markup, whereas <p> closes it. The closing
    // tag is not lost: it ends up in FM_CONT of the label that follows.
    EXPECT_EQ(Items(r), (V{"RdGrp:q", "Radio:<b>強</b>", "Label:次"}));
    EXPECT_EQ(r.arForm[3][FM_CONT], "<p>");
}

TEST(Kaiseki, SelectOptionsByTheirHandling) {
    std::string many;
    // Sixty choices exceed the default selectMax of 50, so the handling mode takes effect. The
    // seventh is preselected to show that the mark survives in each kind of output.
    for (int i = 1; i <= 60; ++i) many += "<option" + std::string(i == 7 ? " selected" : "") + ">o" + std::to_string(i) + "</option>\r\n";
    // An empty `items` means that only the item count is checked, and an empty `file` means that
    // the options stay in the entry as items. `attr` is the FM_ZOKUSEI expected on the Select item
    // when the choices move to a file.
    struct Case {
        int mode;
        std::string options;
        V items;
        std::string file;       // relative to the temporary folder
        std::string firstLines;  // of that file
        std::string attr;
    };
    const Case cases[] = {
        {0, "<option>A<option selected>B</option>", {"Select:s", "Option:A", "Option:B"}, "", "", ""},
        {0, many, {}, "", "", ""},  // "エントリ": always options
        {3, many, {"Select:imp_1"}, "User/Guest/Data/imp_1.dat", "o1\r\no2\r\n", "450"},
        {1, many, {"Select:imp_s"}, "User/Guest/Entry/imp_s.ent", "001\tSelect\t1\ts\r\n002\tOption\t1\to1\r\n", "903"},
        {2, many, {"Select:imp_s"}, "User/Sys/Module/imp_s.ent", "001\tSelect\t1\ts\r\n", "452"},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps a file written by one mode from already existing in the
        // next, where it could lead to a question before replacing.
        kel::TempDir tmp;
        TKaisekiInput in = Input("<form><select name=s size=3>" + c.options + "</select></form>", tmp / "User/Guest");
        in.moduleDir = tmp / "User/Sys/Module";
        in.settings.selectMode = c.mode;
        TKaisekiResult r;
        ASSERT_TRUE(Bunseki(in, r));
        if (c.items.empty()) {
            // One Select item plus 60 Option items. Choice 7 is therefore item 8, the one checked
            // for "on" below.
            EXPECT_EQ(r.glCount, 61) << c.mode;
            EXPECT_EQ(r.arForm[8][FM_INIT], "on");
            EXPECT_TRUE(r.files.empty());
            continue;
        }
        EXPECT_EQ(Items(r), c.items) << c.mode;
        if (c.file.empty()) {
            EXPECT_EQ(r.arForm[3][FM_INIT], "on");
            EXPECT_EQ(r.arForm[2][FM_HAICHI] + r.arForm[3][FM_HAICHI], "11");
            EXPECT_EQ(r.arForm[1][FM_INIT], "");
            continue;
        }
        EXPECT_EQ(r.arForm[1][FM_ZOKUSEI], c.attr);
        std::vector<std::string> failures;
        // The folder is new, so no file exists that would need agreement, and the confirm callback
        // can be null.
        ASSERT_TRUE(WriteKaisekiFiles(r.files, nullptr, failures));
        const std::string text = kel::ReadBytes(tmp / c.file);
        EXPECT_EQ(text.substr(0, c.firstLines.size()), c.firstLines) << c.file;
        // A data file has one line per choice, giving 60. A sub-entry or module begins with the
        // Select record, giving 61, and for the same reason choice 7 is record 008 there.
        EXPECT_EQ(SplitLines(text).size(), c.mode == 3 ? 60u : 61u);
        EXPECT_NE(text.find(c.mode == 3 ? "o7\ton\r\n" : "008\tOption\t1\to7\ton\r\n"), std::string::npos);
    }
}

TEST(Kaiseki, SelectNameThatIsNoBareNameUsesTheGroupAndAsksBeforeReplacing) {
    kel::TempDir tmp;
    std::string many;
    for (int i = 0; i < 60; ++i) many += "<option>x";
    TKaisekiInput in = Input("<form>名前<select name=\"../../x\">" + many + "</select></form>", tmp / "User/Guest");
    TKaisekiResult r;
    ASSERT_TRUE(Bunseki(in, r));
    // The name contains path parts, so it is not used for the file. The number 2 takes its place,
    // matching the Select's position after the label, and the file stays directly in the Entry
    // folder.
    EXPECT_EQ(Items(r), (V{"Label:名前", "Select:imp_2"}));
    ASSERT_EQ(r.files.size(), 1u);
    EXPECT_EQ(r.files[0].path, tmp / "User/Guest/Entry/imp_2.ent");
    kel::WriteBytes(r.files[0].path, "old");
    std::vector<std::string> failures;
    // Keeping the old file after a "no" counts as success: the call returns true and the content
    // is unchanged.
    ASSERT_TRUE(WriteKaisekiFiles(r.files, [](const std::string&) { return false; }, failures));
    EXPECT_EQ(kel::ReadBytes(r.files[0].path), "old");
    ASSERT_TRUE(WriteKaisekiFiles(r.files, [](const std::string&) { return true; }, failures));
    EXPECT_EQ(kel::ReadBytes(r.files[0].path).substr(0, 3), "001");
}

TEST(Kaiseki, CellsRowSpansAndAlignment) {
    const std::string page =
        "<form><table>"
        "<tr><td rowspan=3 valign=top align=center>左</td><td width=120 valign=middle>a</td></tr>"
        "<tr><td align=right valign=bottom>b</td></tr>"
        "<tr><td align=left>c</td></tr>"
        "<tr><td nowrap=1 valign=baseline>d</td><th colspan=2>e</th><td>f</td></tr>"
        "</table></form>";
    TKaisekiResult r;
    ASSERT_TRUE(Bunseki(Input(page), r));
    EXPECT_EQ(Items(r), (V{"Label:左", "Label:a", "Label:b", "Label:c", "Label:d", "Label:e", "Label:f"}));
    // The covered cells below "左" move b and c to column 2.
    const char* places[] = {"1,1", "1,2", "2,2", "3,2", "4,1", "4,2", "4,4"};
    // Row 4 starts in column 1 again because the rowspan of 3 ends with row 3. The header cell "e"
    // covers columns 2 and 3, so "f" lands in column 4.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(r.arForm[i + 1][FM_GYOU] + "," + r.arForm[i + 1][FM_RETSU], places[i]) << i + 1;
    // The expected cell record. Width is -1 when not given; align is 1 left, 2 center, 3 right;
    // valign is 1 top, 2 middle, 3 bottom; 0 means not set in both. `td` is 1 for a td cell and 0
    // for a th cell.
    struct Cell {
        int cell, rowspan, colspan, width, align, valign, nowrap, td;
    };
    // Covered positions use up cell numbers too. Row 1 holds 4 and 5; the span of "左" takes 6 and
    // 8, so "b" is 7 and "c" is 9; row 4 goes on with 10 and 11.
    const Cell cells[] = {
        {4, 3, 1, -1, 2, 1, 0, 1}, {5, 1, 1, 120, 0, 2, 0, 1}, {7, 1, 1, -1, 3, 3, 0, 1},
        {9, 1, 1, -1, 1, 0, 0, 1}, {10, 1, 1, -1, 0, 0, 1, 1},  {11, 1, 2, -1, 0, 0, 0, 0},
    };
    for (const Cell& c : cells) {
        const TTDParm& p = r.arTDParm[c.cell];
        EXPECT_EQ(p.rowspan, c.rowspan) << c.cell;
        EXPECT_EQ(p.colspan, c.colspan) << c.cell;
        EXPECT_EQ(p.iwid, c.width) << c.cell;
        EXPECT_EQ(p.align, c.align) << c.cell;
        EXPECT_EQ(p.valign, c.valign) << c.cell;
        EXPECT_EQ(p.nowrap, c.nowrap) << c.cell;
        EXPECT_EQ(p.td, c.td) << c.cell;
    }
    bool logged = false;
    // Only the start of the log line is compared, so text may follow it. The unknown valign is
    // reported, and cell 10 keeps valign 0.
    for (const std::string& l : r.log) logged |= l.find("********** ERROR ***:valign=baseline") == 0;
    EXPECT_TRUE(logged);
}

TEST(Kaiseki, LabelsLinksImagesAndSkippedInputs) {
    const std::string page =
        "<form><table><tr><td width=50><input name=a></td>"
        "<td><font color=red size=2>注意</font></td>"
        "<td>詳しくは<a href=\"http://x/y\">こちら</a>へ</td>"
        "<td>前<input type=hidden name=h value=1>後</td>"
        "<td><img src=\"p.gif\" border=0 alt=\"絵\" width=10 align=left hspace=3></td>"
        "<td><textarea rows=3 cols=20> 初期 </textarea><input type=password><input type=reset value=R></td>"
        "</tr></table></form>";
    TKaisekiResult r;
    ASSERT_TRUE(Bunseki(Input(page), r));
    // The link splits its sentence into three labels, but the ignored hidden input leaves no
    // break, so "前" and "後" join into one label. Password and reset inputs have no kind of their
    // own: they become Text and Submit and are told apart by FM_ZOKUSEI, 51 and 6.
    EXPECT_EQ(Items(r), (V{"Text:", "Label:注意", "Label:詳しくは", "Label:こちら", "Label:へ", "Label:前後",
                           "Image:p.gif", "Memo:初期", "Text:", "Submit:R"}));
    EXPECT_EQ(r.arForm[1][FM_RETSU], "1");  // the cell's empty label gave way to the input
    EXPECT_EQ(r.arForm[2][FM_OPTION] + "/" + r.arForm[2][FM_INIT], "red/2");
    EXPECT_EQ(r.arForm[4][FM_ZOKUSEI], "202");
    EXPECT_EQ(r.arForm[4][FM_LINK], "http://x/y");
    // For an image the alt text goes to FM_OPTION and the width to FM_INIT, while align and hspace
    // are joined into one value, "left" and 3 giving "left3".
    EXPECT_EQ(r.arForm[7][FM_OPTION] + "/" + r.arForm[7][FM_INIT] + "/" + r.arForm[7][FM_KANREN], "絵/10/left3");
    EXPECT_EQ(r.arForm[8][FM_INIT] + "/" + r.arForm[8][FM_CONT], "3/20");
    EXPECT_EQ(r.arForm[9][FM_ZOKUSEI], "51");
    EXPECT_EQ(r.arForm[10][FM_ZOKUSEI], "6");
    // With hidden inputs kept: a Text with attribute 52.
    TKaisekiInput in = Input("<form><input type=hidden name=h value=1></form>");
    in.settings.hidden = false;
    ASSERT_TRUE(Bunseki(in, r));
    // A Text item takes its value from the value attribute, not from the name, unlike the Select,
    // RdGrp and Check items in these tests.
    EXPECT_EQ(Items(r), (V{"Text:1"}));
    EXPECT_EQ(r.arForm[1][FM_ZOKUSEI], "52");
}

TEST(Kaiseki, NestedTablesGetMarkers) {
    TKaisekiResult r;
    ASSERT_TRUE(Bunseki(Input("<form><table><tr><td><table border=1><tr class=x><td>in</td></tr></table></td></tr></table>"
                              "<table width=5><tr><td>2nd</td></tr></table></form>"),
                        r));
    // Markers hold the attribute text of a table or row tag. The outer table and its row have no
    // attributes and get none.
    EXPECT_EQ(Items(r), (V{"Output:border=1", "Output:class=x", "Label:in", "Output:width=5", "Label:2nd"}));
    // The marker of the inner table is stored in the enclosing table 1 and points to table 2
    // through FM_KANREN. The later table at the outer level has 0 there and carries its own
    // number, 3.
    EXPECT_EQ(r.arForm[1][FM_ZOKUSEI] + "/" + r.arForm[1][FM_KANREN] + "/" + r.arForm[1][TBLNUM] + "/" + r.arForm[1][FM_HIDE],
              "397/2/1/on");
    EXPECT_EQ(r.arForm[2][FM_ZOKUSEI] + "/" + r.arForm[2][FM_GYOU] + "/" + r.arForm[2][TBLNUM], "398/1/2");
    EXPECT_EQ(r.arForm[3][TBLNUM], "2");
    EXPECT_EQ(r.arForm[4][FM_KANREN] + "/" + r.arForm[4][TBLNUM], "0/3");
}

TEST(Kaiseki, LimitsEndTheAnalysis) {
    std::string inputs;
    for (int i = 0; i < 600; ++i) inputs += "<input name=f" + std::to_string(i) + ">";
    TKaisekiResult r;
    ASSERT_TRUE(Bunseki(Input("<form>" + inputs + "</form>"), r));
    // The item limit of 500 stops one short, so 499 items are stored from the 600 inputs. The
    // analysis still returns true, and both messages appear.
    EXPECT_EQ(r.glCount, 499);
    EXPECT_EQ(r.messages, (V{"MAX Item Over500", "MAX Count Over500"}));

    TKaisekiInput in = Input("<form>" + inputs + "</form>");
    // The tag limit is reported with the count that passed it, hence 11 for a limit of 10. This
    // too ends the loop without making the analysis fail.
    in.settings.tagLimit = 10;
    ASSERT_TRUE(Bunseki(in, r));
    EXPECT_EQ(r.messages, (V{"MAX Item Over11"}));

    // The table limit is the one that returns false: the thirtieth table ends the analysis and
    // sets tableOver, so the result must not be applied.
    std::string tables;
    for (int i = 0; i < 30; ++i) tables += "<table><tr><td>t</td></tr></table>";
    ASSERT_FALSE(Bunseki(Input("<form>" + tables + "</form>"), r));
    EXPECT_TRUE(r.tableOver);
    EXPECT_EQ(r.messages, (V{"MAX TABLE NUMBER 30"}));

    in = Input("<form>" + inputs + "</form>");
    // The callback refuses at counter 5, before that tag is handled, so the four inputs already
    // stored remain. Stopping is no failure: Bunseki returns true and sets `stopped`.
    in.progress = [](const std::string&, int counter) { return counter < 5; };
    ASSERT_TRUE(Bunseki(in, r));
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.glCount, 4);
}

TEST(Kaiseki, PagesInOtherCodesGiveTheSameItems) {
    const std::string sjis =
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=%s\"></head><body><form>"
        "氏名<input name=n><select name=s><option>東京<option>大阪</select></form></body></html>";
    auto page = [&](const char* cs) {
        std::string p = sjis;
        p.replace(p.find("%s"), 2, cs);
        return p;
    };
    TKaisekiResult want;
    ASSERT_TRUE(Bunseki(Input(page("Shift_JIS")), want));
    // The Shift_JIS page sets the reference result. Its items are checked here first, since
    // otherwise the comparisons below could agree on a wrong or empty list.
    ASSERT_EQ(Items(want), (V{"Label:氏名", "Text:", "Select:s", "Option:東京", "Option:大阪"}));
    std::string utf8;
    ASSERT_TRUE(enc::ToUtf8(page("UTF-8"), utf8));
    struct Case {
        std::string bytes, contentType;
    };
    // Each case leaves a different clue to the code. The third cuts the charset out of the meta
    // tag so that only the byte-order mark remains; the fifth has a meta charset of "x", so the
    // header value must be the one that counts.
    const Case cases[] = {
        {utf8, ""},
        {utf8, "text/html; charset=utf-8"},
        {"\xEF\xBB\xBF" + utf8.substr(0, utf8.find("charset")) + utf8.substr(utf8.find("\">")), ""},
        {SjisToEuc(page("EUC-JP")), ""},
        {SjisToEuc(page("x")), "text/html; charset=EUC-JP"},
        {SjisToJis(page("ISO-2022-JP")), ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        TKaisekiResult r;
        ASSERT_TRUE(Bunseki(Input(PageToSjis(c.bytes, c.contentType, log)), r));
        EXPECT_EQ(Items(r), Items(want)) << c.contentType;
    }
    std::vector<std::string> log;
    // The four bytes are one character, so a single "〓" replaces them rather than one per byte.
    EXPECT_EQ(PageToSjis("<p>\xF0\x9F\x98\x80</p>", "text/html; charset=UTF-8", log), "<p>〓</p>");
    EXPECT_EQ(log.size(), 1u);
}

TEST(Kaiseki, HanneiFilesPropertiesAndTextEdits) {
    kel::TempDir tmp;
    const std::string page =
        "<html><head><meta content=\"text/html; charset=EUC-JP\"></head><form name=f>"
        "<input type=checkbox name=agree value=yes>同意<input name=mail_1 onchange=\"x.elements['agree'].y\">"
        "</form><script>f.elements[\"mail\"].focus(); f.elements[\"none\"].blur();</script></html>";
    TKaisekiInput in = Input(page, tmp / "User/Guest");
    in.settings.elements = true;
    TKaisekiResult r;
    ASSERT_TRUE(Bunseki(in, r));
    ASSERT_EQ(Items(r), (V{"Check:agree", "Label:同意", "Text:"}));
    // The input has no value attribute, so its FM_VALUE is filled in by hand. The lookup compares
    // the part before the first underscore: "mail_1" answers to elements["mail"].
    r.arForm[3][FM_VALUE] = "mail_1";  // the field a script names
    r.arForm[3][FM_CONT] = "x.elements['agree'].y";
    KaisekiHannei(in, r, "HTTP/1.0 200 OK", true);
    // The Check item's value "agree" is needed to resolve elements['agree'], so it can be emptied
    // only after the page and the items have been rewritten.
    EXPECT_EQ(r.arForm[1][FM_VALUE], "");  // Check values emptied
    EXPECT_EQ(r.arForm[3][FM_CONT], "x.elements['Check:1'].y");
    ASSERT_EQ(r.files.size(), 2u);
    const std::string& htm = r.files[0].text;
    EXPECT_EQ(r.files[0].path, tmp / "User/Guest/HTML/imp.htm");
    EXPECT_NE(htm.find("charset=Shift_JIS\""), std::string::npos);
    // A field name is the item's kind and number, so "mail" becomes 'Text:3'. The replacement uses
    // single quotes even where the page had double quotes.
    EXPECT_NE(htm.find("f.elements['Text:3'].focus()"), std::string::npos);
    EXPECT_NE(htm.find("f.elements[\"none\"]"), std::string::npos);
    EXPECT_EQ(r.files[1].path, tmp / "User/Guest/HTML/imp.txt");
    EXPECT_EQ(Prop(r, "組込HTML"), "imp.htm");
    EXPECT_EQ(Prop(r, "組込HTML_DIR"), "HTML");
    EXPECT_EQ(Prop(r, "組込位置"), "1");
    // This property is set because the temporary folder has no Data/imp.dat.
    EXPECT_EQ(Prop(r, "保存ファイル名１"), "imp");
    bool unmatched = false;
    for (const std::string& l : r.log) unmatched |= l == "elements unmatch none";
    EXPECT_TRUE(unmatched);
    std::vector<std::string> failures;
    // The HTML folder does not exist yet; writing the two files creates it.
    ASSERT_TRUE(WriteKaisekiFiles(r.files, nullptr, failures));
    EXPECT_EQ(kel::ReadBytes(tmp / "User/Guest/HTML/imp.txt"), "HTTP/1.0 200 OK");
    EXPECT_EQ(SetCharsetSjis("no charset here"), "no charset here");
}

}  // namespace
