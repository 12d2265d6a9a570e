/*
 * Writes Select and RdGrp items through WriteItemData and compares the exact text left in the item
 * buffer, and in some tests the output buffer too. Each test builds a run state from a list of
 * items: the first is the one under test, and those after it serve as its options, its buttons or
 * the source of a name. Data and module files are put into the test folders first, because the
 * writers read them while the item is written. Several tests write more than one item, so their
 * expectations hold only if taking a buffer leaves nothing of the earlier item behind.
 */
#include "server/entry/WbSelect.h"

#include <gtest/gtest.h>

#include "server/entry/WbFixture.h"
#include "server/entry/Stages.h"

namespace quillet {
namespace {

// Holds the single way into the writers and the two builders of choice items, so that a case
// spells out just the columns that differ from a plain Option or Radio.
class WbSelectTest : public WbFixture {
protected:
    // Item 1 written through the item writer; the item buffer.
    std::string Write(TRunState& rs) {
        // The item number is fixed at 1, which is why the expected names end in ":1" whatever
        // other items the run state holds.
        WriteItemData(rs, 1, std::string());
        return TakeItems();
    }
    // `more` is copied first and type and value are set over it, so it can add columns such as
    // FM_HIDE or FM_KANREN but cannot replace those two.
    static Item Option(const std::string& value, const Item& more = {}) {
        Item item = more;
        item[FM_TYPE] = "Option";
        item[FM_VALUE] = value;
        return item;
    }
    // Same order as in Option: `more` supplies the extra columns, here FM_INIT, FM_HIDE or
    // FM_OPTION, and loses any type or value of its own.
    static Item Radio(const std::string& value, const Item& more = {}) {
        Item item = more;
        item[FM_TYPE] = "Radio";
        item[FM_VALUE] = value;
        return item;
    }
};

// The head of item 1 without a Size attribute. Cases that set FM_INIT on the Select write out
// their own head, as column 5 then appears as Size.
const char* const kSelectHead = "\r\n<Select Name=\"Select:1\">\r\n";

// In the first case "z" is hidden, so the default mark falls on "a", the first option shown. In
// the alias case the working value "B1" is the alias of "b" and is turned into "b" before the
// options are compared. A quote is escaped inside the value attribute but stands as it is in the
// caption.
TEST_F(WbSelectTest, OptionsOfTheEntry) {
    struct Case {
        const char* name;
        std::vector<Item> items;
        std::string options;
    } cases[] = {
        {"first shown by default",
         {{{FM_TYPE, "Select"}, {FM_INIT, "on"}}, Option("z", {{FM_HIDE, "on"}}), Option("a"), Option("b"), Option("c")},
         "\r\n<Select Name=\"Select:1\" Size=\"on\">\r\n"
         "<OPTION value=\"a\" Selected>a<OPTION value=\"b\" >b<OPTION value=\"c\" >c</Select>"},
        {"no default", {{{FM_TYPE, "Select"}}, Option("a"), Option("b")},
         std::string(kSelectHead) + "<OPTION value=\"a\" >a<OPTION value=\"b\" >b</Select>"},
        {"working value", {{{FM_TYPE, "Select"}, {FM_REQ, "b"}, {FM_INIT, "3"}}, Option("a"), Option("b")},
         "\r\n<Select Name=\"Select:1\" Size=\"3\">\r\n<OPTION value=\"a\" >a<OPTION value=\"b\" Selected>b</Select>"},
        {"alias 255",
         {{{FM_TYPE, "Select"}, {FM_REQ, "B1"}, {FM_ZOKUSEI, "255"}}, Option("a", {{FM_KANREN, "A1"}}),
          Option("b", {{FM_KANREN, "B1"}})},
         std::string(kSelectHead) + "<OPTION value=\"a\" >a<OPTION value=\"b\" Selected>b</Select>"},
        {"quote in a value", {{{FM_TYPE, "Select"}}, Option("say \"hi\"")},
         std::string(kSelectHead) + "<OPTION value=\"say &quot;hi&quot;\" >say \"hi\"</Select>"},
    };
    // Each case gets its own run state, since glSelData lives there and would otherwise carry the
    // selected value of one case into the next.
    for (const Case& c : cases) {
        TRunState rs = Items(c.items);
        EXPECT_EQ(Write(rs), c.options) << c.name;
    }
}

// With two buttons per row the hidden r4 takes no place: r1 r2, break, r3 r5, break, r6. The last
// row is not full, so no break follows it. The group has no value of its own, so r3 is marked by
// its "on".
TEST_F(WbSelectTest, RadioGroupOfTheEntry) {
    TRunState rs = Items({{{FM_TYPE, "RdGrp"}, {FM_INIT, "2"}}, Radio("r1"), Radio("r2"),
                          Radio("r3", {{FM_INIT, "on"}}), Radio("r4", {{FM_HIDE, "on"}}), Radio("r5"),
                          Radio("r6")});
    // The mark follows the closing quote of Value directly and the space comes after it, so a
    // marked button reads Value="" then Checked without a gap.
    auto button = [](const std::string& value, const std::string& mark, const std::string& caption) {
        return "\r\n<Input type=Radio Name=\"REC:1\" Value=\"" + value + "\"" + mark + " >" + caption;
    };
    EXPECT_EQ(Write(rs), button("", "", "r1") + button("", "", "r2") + "<BR>" + button("", "Checked", "r3") +
                             button("", "", "r5") + "<BR>" + button("", "", "r6"));

    // In the record list each button carries the record's key; attribute
    // "245" takes the values from column 3 and colours the captions.
    TRunState rec = Items({{{FM_TYPE, "RdGrp"}, {FM_ZOKUSEI, "245"}, {FM_OPTION, "red"}, {FM_REQ, "v2"}},
                           Radio("One", {{FM_OPTION, "v1"}}), Radio("Two", {{FM_OPTION, "v2"}}),
                           {{FM_TYPE, "Option"}, {FM_VALUE, "not a radio"}}});
    // The key "-0012" is expected as "0012": the leading minus is not part of the written value.
    // The working value "v2" equals column 3 of the second button, which gets the mark.
    rec.list.inRecord = true;
    rec.list.curKey = "-0012";
    // Each caption takes the colour from its own button's column 3, while the group's "red" is
    // written nowhere. The Option that follows the buttons leaves no output.
    EXPECT_EQ(Write(rec), button("0012", "", "<font color=\"v1\">One</font>") +
                              button("0012", "Checked", "<font color=\"v2\">Two</font>"));
}

// For "450" column 4 names the file and column 6 the field; for "256" column 6 names the file,
// which leaves the "x" of column 4 as the value to mark.
TEST_F(WbSelectTest, ChoicesFromDataFiles) {
    // The last line has a single field, so its field 2 is empty. An empty choice takes the mark
    // when no earlier one did: without a working value the third choice is marked, while "y2"
    // moves the mark to the second and leaves the empty one plain.
    kel::WriteBytes(dataDir + "/list.dat", "x\ty\r\nx2\ty2\r\nx3\r\n");
    // Empty lines are choices too. Two of them in a row show that the mark is given once and not
    // to each empty field.
    kel::WriteBytes(dataDir + "/blank.dat", "a\r\n\r\n\r\nb\r\n");
    // Named like a key, so that both "$KEY" and the value behind "%src" can lead to it. Its bare
    // LF line ends still give options that end in CRLF.
    kel::WriteBytes(dataDir + "/0012.dat", "k1\nk2\n");
    struct Case {
        const char* name;
        std::vector<Item> items;
        std::string sysKey;
        std::string options;
        std::string html;  // the output buffer
    } cases[] = {
        {"field 2", {{{FM_TYPE, "Select"}, {FM_ZOKUSEI, "450"}, {FM_VALUE, "list"}, {FM_CONT, "2"}}}, "",
         std::string(kSelectHead) + "<Option>y\r\n<Option>y2\r\n<Option SELECTED>\r\n</SELECT>", ""},
        {"#AUTO and the working value",
         {{{FM_TYPE, "Select"}, {FM_ZOKUSEI, "450"}, {FM_VALUE, "list"}, {FM_CONT, "#AUTO"}, {FM_REQ, "y2"}}}, "",
         std::string(kSelectHead) + "<Option>y\r\n<Option SELECTED>y2\r\n<Option>\r\n</SELECT>", ""},
        {"only the first empty choice marked",
         {{{FM_TYPE, "Select"}, {FM_ZOKUSEI, "450"}, {FM_VALUE, "blank"}}}, "",
         std::string(kSelectHead) + "<Option>a\r\n<Option SELECTED>\r\n<Option>\r\n<Option>b\r\n</SELECT>", ""},
        {"field 21", {{{FM_TYPE, "Select"}, {FM_ZOKUSEI, "450"}, {FM_VALUE, "list"}, {FM_CONT, "21"}}}, "",
         std::string(kSelectHead) + "</Select>", "不正な FieldNo \r"},
        {"256 names the file in column 6",
         {{{FM_TYPE, "Select"}, {FM_ZOKUSEI, "256"}, {FM_VALUE, "x"}, {FM_CONT, "list"}}}, "",
         std::string(kSelectHead) + "<Option SELECTED>x\r\n<Option>x2\r\n<Option>x3\r\n</SELECT>", ""},
        {"$KEY", {{{FM_TYPE, "Select"}, {FM_ZOKUSEI, "450"}, {FM_VALUE, "$KEY"}}}, "0012",
         std::string(kSelectHead) + "<Option>k1\r\n<Option>k2\r\n</SELECT>", ""},
        {"$KEY not digits", {{{FM_TYPE, "Select"}, {FM_ZOKUSEI, "450"}, {FM_VALUE, "$KEY"}}}, "../list",
         std::string(kSelectHead) + "</Select>", ""},
        {"a name from another item",
         {{{FM_TYPE, "Select"}, {FM_ZOKUSEI, "450"}, {FM_VALUE, "%src"}},
          {{FM_TYPE, "Text"}, {FM_KANREN, "%src"}, {FM_REQ, "0012"}}},
         "", std::string(kSelectHead) + "<Option>k1\r\n<Option>k2\r\n</SELECT>", ""},
        {"no bare name",
         {{{FM_TYPE, "Select"}, {FM_ZOKUSEI, "450"}, {FM_VALUE, "%src"}},
          {{FM_TYPE, "Text"}, {FM_KANREN, "%src"}, {FM_REQ, "../Data/list"}}},
         "", std::string(kSelectHead) + "</Select>", ""},
        {"missing file", {{{FM_TYPE, "Select"}, {FM_ZOKUSEI, "450"}, {FM_VALUE, "none"}}}, "",
         std::string(kSelectHead) + "</Select>", ""},
        {"radio group of a missing file", {{{FM_TYPE, "RdGrp"}, {FM_ZOKUSEI, "450"}, {FM_VALUE, "none"}}}, "", "", ""},
    };
    for (const Case& c : cases) {
        TRunState rs = Items(c.items);
        // The resume key that "$KEY" stands for: "0012" opens 0012.dat, whereas "../list" is not
        // all digits and leaves an empty, closed list.
        rs.sys_key = c.sysKey;
        EXPECT_EQ(Write(rs), c.options) << c.name;
        // Read after Write, which fills both buffers. In this table the field number 21 alone
        // leaves text here; a refused name or a missing file leaves the output buffer empty.
        EXPECT_EQ(TakeHtml(), c.html) << c.name;
    }
}

// Seven choices do not fill the last row with three or with four buttons per row, so both layouts
// show how a short row is closed.
TEST_F(WbSelectTest, RadioGroupFromADataFile) {
    kel::WriteBytes(dataDir + "/seven.dat", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n");
    // Unlike the buttons made from Radio items, the mark brings its own leading space, and the
    // cell tags are written even when there is no table around them.
    auto button = [](const std::string& v, const std::string& mark = "") {
        return "<td><Input type=Radio Name=\"Radio:1\" Value=\"" + v + "\"" + mark + ">" + v + "\r\n</TD>";
    };
    TRunState rs = Items({{{FM_TYPE, "RdGrp"}, {FM_ZOKUSEI, "450"}, {FM_VALUE, "seven"}, {FM_INIT, "3"},
                           {FM_REQ, "5"}}});
    // Without a table each row ends in a break, the short last one included: breaks after 3, 6 and
    // 7. With a table the same place is taken by row tags.
    rs.list.tableLess = true;
    EXPECT_EQ(Write(rs), button("1") + button("2") + button("3") + "<br>" + button("4") + button("5", " CHECKED") +
                             button("6") + "<br>" + button("7") + "<br>");

    TRunState table = Items({{{FM_TYPE, "RdGrp"}, {FM_ZOKUSEI, "450"}, {FM_VALUE, "seven"}, {FM_INIT, "4"}}});
    EXPECT_EQ(Write(table), "<table><TBODY><tr>" + button("1") + button("2") + button("3") + button("4") +
                                "</tr><tr>" + button("5") + button("6") + button("7") + "</tr></TBODY></table>");
}

TEST_F(WbSelectTest, ChoicesFromARecordFileAreText) {
    // A record file of an entry, one record a visitor filled in.
    const std::string typed = "\"><img src=x onerror=alert(1)>";
    const std::string shown = "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;";
    // Field 1 is the record number and field 2 the typed text, which is why both groups below ask
    // for field 2.
    kel::WriteBytes(dataDir + "/guests.dat", "0001\t" + typed + "\r\n0002\tA & B\r\n");

    // The working value is the raw text and still marks the choice, so the comparison must not set
    // an escaped text against a raw one.
    TRunState select = Items({{{FM_TYPE, "Select"}, {FM_ZOKUSEI, "450"}, {FM_VALUE, "guests"}, {FM_CONT, "2"},
                               {FM_REQ, typed}}});
    EXPECT_EQ(Write(select), std::string(kSelectHead) + "<Option SELECTED>" + shown +
                                 "\r\n<Option>A &amp; B\r\n</SELECT>");

    TRunState radio = Items({{{FM_TYPE, "RdGrp"}, {FM_ZOKUSEI, "450"}, {FM_VALUE, "guests"}, {FM_CONT, "2"},
                              {FM_REQ, typed}}});
    radio.list.tableLess = true;
    // Value and caption both need the escaped form: a raw quote would end the attribute, and a raw
    // "<" would open a tag in the caption.
    EXPECT_EQ(Write(radio), "<td><Input type=Radio Name=\"Radio:1\" Value=\"" + shown + "\" CHECKED>" + shown +
                                "\r\n</TD><td><Input type=Radio Name=\"Radio:1\" Value=\"A &amp; B\">A &amp; B\r\n</TD><br>");
}

TEST_F(WbSelectTest, OptionsOfAModuleOrEntry) {
    // Two of the five lines become choices: the Option without a value and the lines of other
    // types are left out, even where column 5 is "on".
    const std::string ent =
        "001\tSelect\t\tx\t\r\n002\tOption\t\tred\t\r\n003\tOption\t\tblue\ton\r\n004\tOption\t\t\ton\r\n"
        "005\tLabel\t\tgreen\ton\r\n";
    ASSERT_TRUE(pfs::MakeDirs(root + "/User/Sys/Module"));
    kel::WriteBytes(root + "/User/Sys/Module/colours.ent", ent);
    kel::WriteBytes(entryDir + "/colours.ent", ent);

    TRunState rs = Items({{{FM_TYPE, "Select"}, {FM_ZOKUSEI, "452"}, {FM_VALUE, "colours"}}});
    EXPECT_EQ(Write(rs), std::string(kSelectHead) + "<Option>red\r\n<Option SELECTED>blue\r\n</SELECT>");
    // A working value goes before the "on" of the file: "red" is marked here and "blue" loses the
    // mark it had above.
    TRunState chosen = Items({{{FM_TYPE, "Select"}, {FM_ZOKUSEI, "903"}, {FM_VALUE, "colours"}, {FM_REQ, "red"}}});
    EXPECT_EQ(Write(chosen), std::string(kSelectHead) + "<Option SELECTED>red\r\n<Option>blue\r\n</SELECT>");

    TRunState missing = Items({{{FM_TYPE, "Select"}, {FM_ZOKUSEI, "452"}, {FM_VALUE, "shapes"}}});
    // The spelling of the closing tag tells who wrote it: "</SELECT>" comes from a source writer
    // that succeeded, "</Select>" from WriteSelect after one that failed.
    EXPECT_EQ(Write(missing), std::string(kSelectHead) + "</Select>");
    EXPECT_EQ(TakeHtml(), "<Font color=red><b>★  Not Found(Module or Entry属性 )</b></Font>shapes.ent\r");
}

TEST_F(WbSelectTest, DataFilesOfTheUser) {
    kel::WriteBytes(dataDir + "/b.dat", "");
    kel::WriteBytes(dataDir + "/a.dat", "");
    kel::WriteBytes(dataDir + "/c.txt", "");
    // With a working value present, attribute "453" marks column 4, so "b" is selected and "x" is
    // matched with nothing. The files were made as b, then a, and c.txt is left out.
    TRunState rs = Items({{{FM_TYPE, "Select"}, {FM_ZOKUSEI, "453"}, {FM_VALUE, "b"}, {FM_REQ, "x"}}});
    EXPECT_EQ(Write(rs), std::string(kSelectHead) + "<Option>a\r\n<Option SELECTED>b\r\n</SELECT>");

    TRunState none = Items({{{FM_TYPE, "Select"}, {FM_ZOKUSEI, "453"}}});
    // The folder follows the user of the run state, and this user has none.
    none.user = "jiro";
    EXPECT_EQ(Write(none), std::string(kSelectHead) + "</Select>");
    EXPECT_EQ(TakeHtml(), "ディレクトリが見つかりません" "Data\r");  // the server's folders stay out of the page
}

}  // namespace
}  // namespace quillet
