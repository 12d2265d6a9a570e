/*
 * Checks the writers of WbPreview.cpp mostly through WriteItemData, so the choice by kind and the
 * hiding rules are tested along with the HTML. State builds a run state in which item 7 has the
 * given columns, and Write returns what that item adds to the item buffer. Record-list cases are
 * made by setting rs.list and the three record lists by hand. GetAliasFile is also called
 * directly, to see what it leaves in its name argument.
 */
#include "server/entry/WbPreview.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "server/entry/Stages.h"
#include "shared/core/WbCommon.h"
#include "shared/testing/TempDir.h"

namespace quillet {
namespace {

// The HTML and item buffers are not part of the run state, so they are emptied after each test to
// keep output from reaching the next one.
class WbPreviewTest : public testing::Test {
protected:
    void TearDown() override {
        HtmlBuffer().clear();
        ItemBuffer().clear();
    }
    // A run state with items 1 to 7; item 7 gets the columns given.
    static TRunState State(const std::map<int, std::string>& cols) {
        TRunState rs;
        rs.user = "guest";
        // Eight rows for seven items: row 0 is not an item, and glCount names the last one.
        rs.arForm.assign(8, TArFormData());
        rs.glCount = 7;
        for (const auto& c : cols) rs.arForm[7][c.first] = c.second;
        return rs;
    }
    static std::string Write(TRunState& rs) {
        ItemBuffer().clear();
        WriteItemData(rs, 7, std::string());
        // The text has to be copied before the buffer is cleared.
        std::string out = ItemBuffer();
        ItemBuffer().clear();
        return out;
    }
};

// The secret cases hold "secret" in column 0 and expect it nowhere in the HTML. Size 0 and a
// hidden item expect no output at all. The Output case shows that a formula is not calculated here
// and leaves just a blank.
TEST_F(WbPreviewTest, WriterTable) {
    struct Case {
        const char* name;
        std::map<int, std::string> cols;
        std::string suffix;  // record key suffix; empty outside the list
        // Compared character by character, including the runs of blanks that empty attributes
        // leave between the others.
        std::string html;
    } cases[] = {
        {"text", {{FM_TYPE, "Text"}, {FM_VALUE, "abc"}, {FM_INIT, "20"}, {FM_CONT, "10"}}, "",
         "\r\n<Input   Name=\"Text:7\" Value=\"abc\"  size=\"20\"  maxlength=\"10\">"},
        {"text in a record", {{FM_TYPE, "Text"}, {FM_REQ, "say \"hi\" & bye"}, {FM_INIT, "x"}}, "-0012",
         "\r\n<Input   Name=\"REC:7-0012\" Value=\"say &quot;hi&quot; & bye\"  >"},
        {"hidden 52", {{FM_TYPE, "Text"}, {FM_VALUE, "v"}, {FM_ZOKUSEI, "52"}}, "",
         "\r\n<Input type=Hidden  Name=\"Text:7\" Value=\"v\"  >"},
        {"password 53", {{FM_TYPE, "Text"}, {FM_REQ, "secret"}, {FM_ZOKUSEI, "53"}, {FM_INIT, "8"}}, "-0012",
         "\r\n<Input  type=password Name=\"REC:7-0012\" Value=\"\"  size=\"8\"  >"},
        {"hidden copy 51", {{FM_TYPE, "Text"}, {FM_REQ, "secret"}, {FM_ZOKUSEI, "51"}}, "-0012",
         "\r\n<Input Type=\"Hidden\" Name=\"REC:7-0012\" Value=\"\">\r\n<Input Name=\"Text\" Value=\"＊＊＊\"  >"},
        {"size 0", {{FM_TYPE, "Text"}, {FM_VALUE, "v"}, {FM_INIT, "0"}}, "", ""},
        {"hidden item", {{FM_TYPE, "Text"}, {FM_VALUE, "v"}, {FM_HIDE, "on"}}, "", ""},
        {"memo", {{FM_TYPE, "Memo"}, {FM_VALUE, "a<BR>b"}, {FM_INIT, "4"}, {FM_CONT, "30"}, {FM_ZOKUSEI, "1"}}, "",
         "\r\n<PRE><TextArea name=\"Memo:7\" rows=\"4\" cols=\"30\" Wrap=\"soft\">a\rb</TextArea></PRE>"},
        {"memo #NOPRE", {{FM_TYPE, "Memo"}, {FM_VALUE, "a<BR>b"}, {FM_OPTION, "#NOPRE"}}, "-0003",
         "\r\n<TextArea name=\"REC:7-0003\"   >a<BR>b</TextArea>"},
        {"submit", {{FM_TYPE, "Submit"}, {FM_VALUE, "送信"}}, "", "<Input type=submit name=\"Submit:7\" value=\"送信\">"},
        {"submit in a record", {{FM_TYPE, "Submit"}, {FM_VALUE, "削除"}}, "-0012",
         "<Input type=submit name=\"Submit:7-0012\" value=\"削除\">"},
        {"reset", {{FM_TYPE, "Submit"}, {FM_VALUE, "クリア"}, {FM_ZOKUSEI, "6"}}, "", "<Input type=reset value=\"クリア\">"},
        {"reset without value", {{FM_TYPE, "Submit"}, {FM_ZOKUSEI, "6"}}, "", "<Input type=reset >"},
        {"check", {{FM_TYPE, "Check"}, {FM_VALUE, "承諾"}, {FM_OPTION, "yes"}}, "",
         "\r\n<Input type=checkbox Name=\"Check:7\" Value=\"yes\" >承諾"},
        {"check on", {{FM_TYPE, "Check"}, {FM_REQ, "on"}}, "-0012", "\r\n<Input type=checkbox Name=\"REC:7-0012\"  Checked>on"},
        {"check 842 off", {{FM_TYPE, "Check"}, {FM_ZOKUSEI, "842"}}, "", "\r\n<Input type=Hidden Name=\"Check:7\" Value=\"\">　"},
        {"image bare name", {{FM_TYPE, "Image"}, {FM_VALUE, "logo.gif"}}, "", "<Img src=\"/Usr/guest/Images/logo.gif\" >"},
        {"image URL", {{FM_TYPE, "Image"}, {FM_VALUE, "http://h/x.png"}, {FM_INIT, "40"}, {FM_OPTION, "a\"b"}}, "",
         "<Img src=\"http://h/x.png\"  width=\"40\" alt=\"a&quot;b\">"},
        {"image without extension", {{FM_TYPE, "Image"}, {FM_VALUE, "logo"}}, "", "&nbsp;"},
        {"calculation not run", {{FM_TYPE, "Output"}, {FM_VALUE, "$06 * $07"}, {FM_ZOKUSEI, "300"}}, "", "&nbsp"},
        {"image 252", {{FM_TYPE, "Image"}, {FM_VALUE, "/img/p"}, {FM_ZOKUSEI, "252"}, {FM_KANREN, "jpg"}}, "",
         "<Img src=\"/img/p.jpg\" >"},
    };
    for (const auto& c : cases) {
        TRunState rs = State(c.cols);
        // A suffix such as "-0012" puts the item inside the record list, and its name changes from
        // "Text:7" to "REC:7-0012"; a submit button keeps its type and becomes "Submit:7-0012".
        rs.list.inRecord = !c.suffix.empty();
        rs.list.curKey = c.suffix;
        EXPECT_EQ(Write(rs), c.html) << c.name;
    }
}

TEST_F(WbPreviewTest, CheckFromTheRecordFile) {
    // Column FM_TEMP replaces the item's own number: both the field name and the search use 9,
    // though the row is 7.
    TRunState rs = State({{FM_TYPE, "Check"}, {FM_TEMP, "9"}});
    rs.recordFileArg = "rec.txt";
    // Entry 1 reads as item 9, key 12, "on". Entry 0 has the same key but another number, so a
    // search by key alone would stop at "x".
    rs.recFirst = {3, 9, 0};
    rs.recSecond = {12, 12, 0};
    rs.recValue = {"x", "on", ""};
    rs.list.inRecord = true;
    rs.list.curKey = "-0012";
    // The suffix "-0012" is searched as the number 12, but the name keeps its leading zeros.
    EXPECT_EQ(Write(rs), "\r\n<Input type=checkbox Name=\"REC:9-0012\"  Checked>");
    rs.list.curKey = "-0013";  // no entry for this key
    // The mark is worked out anew on each write, so nothing is left over from the checked box
    // before.
    EXPECT_EQ(Write(rs), "\r\n<Input type=checkbox Name=\"REC:9-0013\"  >");
    rs.recordFileArg = "-0";  // no record file given
    // The key matches again and the lists are still filled, so only the "-0" can keep the mark
    // away.
    rs.list.curKey = "-0012";
    EXPECT_EQ(Write(rs), "\r\n<Input type=checkbox Name=\"REC:9-0012\"  >");
}

// Runs nine combinations, of which two hide the button: "2" on a reference record and "3" on a
// root record. An empty column and the kind REC_OTHER do not hide it.
TEST_F(WbPreviewTest, ShownOnlyOnTheirRecordKind) {
    for (int kind : {REC_ROOT, REC_REFERENCE, REC_OTHER}) {
        for (const char* only : {"2", "3", ""}) {
            TRunState rs = State({{FM_TYPE, "Submit"}, {FM_VALUE, "x"}, {FM_FILE, only}});
            rs.list.recKind = kind;
            const bool hidden = (std::string(only) == "2" && kind == REC_REFERENCE) ||
                                (std::string(only) == "3" && kind == REC_ROOT);
            // The kind and the column value are printed on failure, since the loops share this one
            // check.
            EXPECT_EQ(Write(rs).empty(), hidden) << kind << " " << only;
        }
    }
}

TEST_F(WbPreviewTest, AliasFileGivesTheImageName) {
    kel::TempDir dir;
    kel::WriteBytes(dir / "pics.dat", "red\tapple.gif\r\nBLUE\tsky.gif\r\n");
    TRunState rs = State({{FM_TYPE, "Image"}, {FM_VALUE, "red"}, {FM_ZOKUSEI, "256"}, {FM_KANREN, "pics"}});
    rs.dataDir = dir.path();
    // "red" equals a first field exactly, and the file name found gets the user's image folder in
    // front.
    EXPECT_EQ(Write(rs), "<Img src=\"/Usr/guest/Images/apple.gif\" >");
    // A marker text: it shows whether the call replaced the name, cleared it or left it alone.
    std::string name = "keep";
    rs.arForm[7][FM_VALUE] = "SKY.GIF";
    GetAliasFile(rs, 7, name);
    // "SKY.GIF" matches the second field without regard to case, and the spelling of the file is
    // returned.
    EXPECT_EQ(name, "sky.gif");
    rs.arForm[7][FM_KANREN] = "../pics";  // no bare name: left as it was
    name = "keep";
    GetAliasFile(rs, 7, name);
    EXPECT_EQ(name, "keep");
}

}  // namespace
}  // namespace quillet
