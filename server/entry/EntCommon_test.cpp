/*
 * Checks the settings, the entry reader and the item routines against real files in the fixture's
 * folders and against run states built by hand. The file tests write Setup.dat or an entry, run
 * FormInitial, SetUpEntryDir and ReadFormEntry in that order, and compare the resulting TRunState.
 * The last test fills rs.arForm directly and needs no entry file.
 */
#include "server/entry/EntCommon.h"

#include <gtest/gtest.h>

#include "server/entry/QuilletFixture.h"
#include "shared/core/EntryText.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/TDParm.h"

namespace quillet {
namespace {

// Read repeats the server's start-up order: FormInitial supplies USERDIR, SetUpEntryDir turns it
// into rs.entryDir, and only then can ReadFormEntry find the file. The result is that of
// ReadFormEntry; a failed start-up is reported through EXPECT_TRUE without stopping the test.
class EntCommonTest : public QuilletFixture {
protected:
    // Reads EntryDir/e.ext written with `body` into a run state.
    bool Read(const std::string& body, TRunState& rs, std::string& msg) {
        kel::WriteBytes(entryDir + "/e.ext", body);
        std::string m;
        EXPECT_TRUE(FormInitial(rs, 1, "Quillet.log", m));
        SetUpEntryDir(rs, "taro", rs.entryDir, rs.dataDir);
        return ReadFormEntry(rs, msg, ".ext", "e", "dir");
    }
};

TEST_F(EntCommonTest, SettingsFile) {
    // Mixes CR LF and bare LF line ends, repeats USERDIR, and adds a lower-case "root" key that
    // must not replace ROOT, along with a line that has no TAB.
    kel::WriteBytes(home + "/Setup.dat", "ROOT\t" + root + "\r\nUSERDIR\t/x\r\nUSERDIR\t" + root +
                                             "/User\nroot\tlower\r\nHOST\th\tt\r\nnoise\r\n");
    TRunState rs = State();
    std::string msg;
    ASSERT_TRUE(FormInitial(rs, 1, "Quillet.log", msg));
    EXPECT_EQ(msg, "");
    EXPECT_EQ(rs.ROOT, root);
    EXPECT_EQ(rs.USERDIR, root + "/User");  // a later line wins
    EXPECT_EQ(rs.HOST, "h\tt");             // the rest of the line after the first TAB
    EXPECT_TRUE(IsLogOn());
    // Closed here so that the IsLogOn check at the end of the test shows that the failed
    // FormInitial opened no log, rather than seeing this one still open.
    CloseLog();
    EXPECT_TRUE(pfs::IsFile(home + "/Tmp/Log/Quillet.log"));

    std::string entry, data;
    SetUpEntryDir(rs, "taro", entry, data);
    EXPECT_EQ(entry, entryDir);
    EXPECT_EQ(data, dataDir);
    EXPECT_EQ(GetModuleDir(rs, ""), root + "/User/Sys/Module");

    TRunState none = State();
    // Setup.dat was written to the home folder, so looking in the root folder finds none.
    none.settingsDir = root;
    EXPECT_FALSE(FormInitial(none, 1, "Quillet.log", msg));
    EXPECT_EQ(msg, "システム設定ファイルが見つかりません..　Setup.dat");
    EXPECT_FALSE(IsLogOn());
}

TEST_F(EntCommonTest, ItemLimit) {
    std::string body;
    // 799 is the highest row that fits: the reader gives up when the row number reaches kFormRows.
    for (int i = 1; i <= 799; ++i) body += ItemLine(i, {{2, "Label"}, {4, "v"}, {8, "1"}, {9, "1"}});
    TRunState rs = State();
    std::string msg;
    // The GNUM line after the last item must not count towards the limit, so the read still
    // succeeds.
    ASSERT_TRUE(Read(body + "GNUM\t1\t1\t1\r\n", rs, msg)) << msg;
    EXPECT_EQ(rs.glCount, 799);
    EXPECT_EQ(rs.arForm[799][FM_NO], "799");
    EXPECT_EQ(rs.arForm[799][FM_VALUE], "v");

    TRunState over = State();
    // One more item line takes the row number to 800, and the read fails before that row is
    // stored.
    EXPECT_FALSE(Read(body + ItemLine(800, {{2, "Label"}}), over, msg));
    EXPECT_EQ(msg, "MAX Item Over");

    TRunState missing = State();
    std::string m;
    ASSERT_TRUE(FormInitial(missing, 1, "Quillet.log", m));
    SetUpEntryDir(missing, "taro", missing.entryDir, missing.dataDir);
    // The folders are set up properly here, so the failure can only come from the missing entry
    // file.
    EXPECT_FALSE(ReadFormEntry(missing, msg, ".ext", "none", ""));
    EXPECT_EQ(msg, "エントリが見つかりません " + entryDir + "/none.ext");
}

// For table 1 the rows come from items 1, 3 and 5 as 2, 4 and 1, so the maximum is 4. The columns
// come from items 1 and 5 as 3 and 4, since the System item's 7 is ignored. Item 6 has no numeric
// position and changes neither.
TEST_F(EntCommonTest, TableMaxima) {
    const std::string body =
        ItemLine(1, {{2, "Text"}, {8, "2"}, {9, "3"}}) +
        ItemLine(2, {{2, "Text"}, {8, "9"}, {9, "9"}, {13, "on"}}) +   // hidden: no maximum
        ItemLine(3, {{2, "System"}, {8, "4"}, {9, "7"}}) +              // System: row only
        ItemLine(4, {{2, "Label"}, {8, "1"}, {9, "2"}, {16, "20"}}) +   // table 15
        ItemLine(5, {{2, "Label"}, {8, "1"}, {9, "4"}, {16, "x"}}) +    // table 1
        ItemLine(6, {{2, "Label"}, {8, "TOP"}, {9, "x"}});
    TRunState rs = State();
    std::string msg;
    ASSERT_TRUE(Read(body, rs, msg)) << msg;
    EXPECT_EQ(rs.glCount, 6);
    EXPECT_EQ(rs.tblRowMax[1], 4);
    EXPECT_EQ(rs.glRetsu[1], 4);
    // Table 20 was clamped to 15, so item 4's row and column land there and KsTBLNumber follows.
    EXPECT_EQ(rs.tblRowMax[15], 1);
    EXPECT_EQ(rs.glRetsu[15], 2);
    EXPECT_EQ(rs.KsTBLNumber, 15);
    EXPECT_TRUE(rs.tableLayout);

    TRunState flat = State();
    // "TOP" is no row number and column 0 raises nothing, so no table has both maxima above 0 and
    // the table layout is switched off.
    ASSERT_TRUE(Read(ItemLine(1, {{2, "Label"}, {8, "TOP"}, {9, "0"}}), flat, msg));
    EXPECT_FALSE(flat.tableLayout);
}

TEST_F(EntCommonTest, CellBlock) {
    // 40 cells declared, 5 x 10 given: 50 cells.
    std::string body = ItemLine(1, {{2, "Label"}, {8, "1"}, {9, "1"}}) + "GNUM\t40\t5\t10\r\n" +
                       "0\t\t1\t1\t1\t1\t1\t1\t0\t\t0\t0\t0\t\t\t\t\r\n" +
                       // empty field 1 and fields 14, 15; field 2 not a number
                       "4\t\t\tx\t3\t0\t2\t1\t0\tsecond\t3\t1\t1\t1;2;-;\t#ff0000\t\t\r\n" +
                       "5\t\t1\t2\t2\t1\t1\t1\t0\t\t0\t0\t0\t\t\t120\t40\r\n" +
                       ItemLine(2, {{2, "Label"}}) +   // after GNUM: never an item
                       "300\t\t1\t1\r\n";
    TRunState rs = State();
    std::string msg;
    ASSERT_TRUE(Read(body, rs, msg)) << msg;
    EXPECT_EQ(rs.glCount, 1);
    EXPECT_EQ(rs.curTDNumber, 50);
    // With 50 cells the -2 mark runs to cell 53, three past the count, and cell 54 keeps the zero
    // of a fresh record.
    EXPECT_EQ(rs.arTDParm[53].proxy, -2);
    EXPECT_EQ(rs.arTDParm[54].proxy, 0);
    const TTDParm& c4 = rs.arTDParm[4];
    EXPECT_EQ(c4.tableNo, 0);  // empty: the zeroed record keeps it
    EXPECT_EQ(c4.gyou, 1);     // not a number: the default
    EXPECT_EQ(c4.retsu, 3);
    EXPECT_EQ(c4.td, 0);
    EXPECT_EQ(c4.rowspan, 2);
    // Field 7 of the line holds "0", which replaces the -2 that SetTDGroup had put there.
    EXPECT_EQ(c4.proxy, 0);
    EXPECT_EQ(FixedText(c4.background), "second");
    EXPECT_EQ(c4.align, 3);
    EXPECT_EQ(FixedText(c4.sMember), "1;2;-;");
    EXPECT_EQ(FixedText(c4.bgcolor), "#ff0000");
    EXPECT_EQ(c4.iwid, 0);
    EXPECT_EQ(c4.ihei, 0);
    EXPECT_EQ(rs.arTDParm[5].iwid, 120);
    EXPECT_EQ(rs.arTDParm[5].ihei, 40);

    TRunState big = State();
    // With rows and columns at 0 the product adds nothing, so the declared 400 is simply cut to
    // 300 and the marks end at the last record.
    ASSERT_TRUE(Read(ItemLine(1, {{2, "Label"}}) + "GNUM\t400\t0\t0\r\n", big, msg));
    EXPECT_EQ(big.curTDNumber, 300);
    EXPECT_EQ(big.arTDParm[299].proxy, -2);

    // A cell line with no cells yet is rejected; a long colour text is cut.
    TRunState zero = State();
    ASSERT_TRUE(Read(ItemLine(1, {{2, "Label"}}) + "GNUM\t0\t0\t0\r\n4\t\t1\t5\r\n", zero, msg));
    EXPECT_EQ(zero.arTDParm[4].gyou, 0);
    // Makes the records afresh with 4 cells, numbered 0 to 3. The calls below still write to cell
    // 4, because SetParmTDValue checks only the fixed limit, not the current count.
    SetTDGroup(zero, "GNUM\t4\t2\t2");
    SetParmTDValue(zero, 13, 4, "#0123456789abcdefXYZ");
    // The text is cut to its first 16 characters.
    EXPECT_EQ(FixedText(zero.arTDParm[4].bgcolor), "#0123456789abcde");
    // A negative row is raised to 0 instead of being stored or replaced by the default of 1.
    SetParmTDValue(zero, 2, 4, "-3");
    EXPECT_EQ(zero.arTDParm[4].gyou, 0);
}

TEST_F(EntCommonTest, ItemRoutines) {
    EXPECT_EQ(GetNameField(5, "", "Text"), "Text:5");
    EXPECT_EQ(GetNameField(5, "-0003", "Text"), "REC:5-0003");
    EXPECT_EQ(GetFormMasterName("/r", "m", "list.csv", ".dat"), "/r/m/list.csv");
    EXPECT_EQ(GetFormMasterName("/r", "/a/m", "list", ".dat"), "/a/m/list.dat");

    TRunState rs = State();
    // Five rows give items 1 to 4, as row 0 is not an item. glCount is set to match because
    // GetTarget stops at whichever of the two ends first.
    rs.arForm.assign(5, TArFormData());
    rs.glCount = 4;
    EXPECT_EQ(GetTarget(rs), "");
    rs.arForm[2][FM_ZOKUSEI] = "813";
    struct Case {
        const char* value;
        const char* target;
    } cases[] = {{"BLANK", " tarGet=\"_blank\""}, {"SELF", " tarGet=\"_self\""},
                 {"TOP", " tarGet=\"_top\""},     {"PARENT", " tarGet=\"_parent\""},
                 {"main", " tarGet=\"main\""},     {"blank", " tarGet=\"blank\""}};
    // The last two cases show text passed through as it stands: "blank" in lower case is not the
    // keyword "BLANK".
    for (const auto& c : cases) {
        rs.arForm[2][FM_VALUE] = c.value;
        EXPECT_EQ(GetTarget(rs), c.target);
    }

    rs.arForm[1][FM_VALUE] = " <b>x</b> <marquee> ";
    // The bold tag is kept, the marquee tag is shown as text, and the outer blanks are dropped.
    EXPECT_EQ(DisplayValue(rs, 1), "<b>x</b> &LT;marquee&GT;");
    rs.arForm[1][FM_REQ] = "<script>x</script>";  // a working value: strict
    EXPECT_EQ(DisplayValue(rs, 1), "&LT;script&GT;x&LT;/script&GT;");
    EXPECT_EQ(DisplayValue(rs, 99), "");

    rs.arForm[3][FM_KANREN] = "12;x";
    EXPECT_EQ(RelationNumber(rs, 3), 12);
    // Item 4 has an empty relation column, so its own number comes back.
    EXPECT_EQ(RelationNumber(rs, 4), 4);

    EXPECT_TRUE(IsNoInputKind("Label"));
    EXPECT_FALSE(IsNoInputKind("Password"));
    EXPECT_TRUE(EntryCheckFileField("Text", "", "1"));
    EXPECT_FALSE(EntryCheckFileField("Radio", "", "1"));
    EXPECT_TRUE(EntryCheckFileField("Radio", "12", "1"));
    EXPECT_FALSE(EntryCheckFileField("Text", "23", "1"));

    EXPECT_EQ(AttrText("size", "3"), " size=\"3\"");
    EXPECT_EQ(AttrText("size", ""), "");
    // Covers both spellings of the tag and the "#$@" mark in one text; each becomes a single CR
    // LF.
    EXPECT_EQ(ConvLineBreak(false, "a<br>b<BR>c#$@d"), "a\r\nb\r\nc\r\nd");
    EXPECT_EQ(ConvLineBreak(true, "a#$@b"), "a<BR>b");

    std::string target;
    AssignIfEmpty(target, "a");
    // The second call must change nothing, as the target is no longer empty.
    AssignIfEmpty(target, "b");
    EXPECT_EQ(target, "a");

    rs.arForm[4][FM_ZOKUSEI] = "53";
    // Attribute 53 alone hides the value, even though logHidesValues is still off; item 3 has no
    // such attribute and is logged in full.
    EXPECT_EQ(LogSafeValue(rs, 4, "secret"), "<6 bytes>");
    EXPECT_EQ(LogSafeValue(rs, 3, "open"), "open");
    rs.logHidesValues = true;  // an entry with an authentication group
    // The same item and text as before, now reduced to a length by the entry-wide flag.
    EXPECT_EQ(LogSafeValue(rs, 3, "open"), "<4 bytes>");
}

}  // namespace
}  // namespace quillet
