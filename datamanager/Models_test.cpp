// The data manager's display-free parts: the entry reader and checks, the
// analysis of text files and workbooks, the target list, the command line,
// the modes and the registry values.
#include <gtest/gtest.h>

#include <cstdio>

#include "datamanager/Bunseki.h"
#include "datamanager/DataModel.h"
#include "datamanager/DmEntry.h"
#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/EntryRead.h"
#include "shared/core/FmConst.h"
#include "shared/testing/SettingRowsCheck.h"
#include "shared/testing/TempDir.h"

namespace {

using namespace tolvane;

const std::string kCells = KEL_SOURCE_DIR "/platform/xls/testdata/cells.xls";

// ---- Entry reader ----------------------------------------------------------------

class EntryReader : public testing::Test {
protected:
    kel::TempDir tmp;
    void SetUp() override {
        // The roots must be set first, as SetUpEntryDir derives the user's folders from them.
        SetEntryRoots(tmp.path(), tmp / "User", tmp / "User/Sys/Module");
        std::string e, d;
        ASSERT_TRUE(SetUpEntryDir("Guest", e, d));
        pfs::MakeDirs(e);
        // Layout and error text live outside the fixture and would carry over from one test to the
        // next.
        ResetEntryLayout();
        ClearCheckErrorText();
    }
    // An item line: number, kind, option, value, init, cont, attribute, row,
    // column, the rest empty but table (column 16).
    static std::string Line(int n, const std::string& kind, const std::string& attr, int row,
                            int col, int table = 1, const std::string& hide = "") {
        char num[8];
        std::snprintf(num, sizeof num, "%3.3d", n);
        // The index is the column number, so f[0] stays unused.
        std::string f[19];
        f[1] = num; f[2] = kind; f[7] = attr; f[8] = std::to_string(row);
        f[9] = std::to_string(col); f[13] = hide; f[16] = std::to_string(table);
        std::string line = f[1];
        for (int c = 2; c <= 18; ++c) line += "\t" + f[c];
        return line;
    }
    void Write(const std::string& text) { kel::WriteBytes(tmp / "User/Guest/Entry/e.ext", text); }
};

TEST_F(EntryReader, StopsAfterItem799AndCountsHighTablesAs15) {
    std::string text;
    // Item i sits in row i, and item 5 alone names table 20. The row 5 found under table 15 below
    // can therefore only come from that item.
    for (int i = 1; i <= 900; ++i) text += Line(i, "Text", "1", i, 2, i == 5 ? 20 : 1) + "\r\n";
    Write(text);
    TArForm items;
    int count = 0;
    std::string message;
    // The read fails, yet the 799 items taken before the stop stay counted and in the layout.
    EXPECT_FALSE(ReadFormEntry(false, count, items, true, "", "e", ".ext", message));
    EXPECT_EQ(message, "MAX Item Over");
    EXPECT_EQ(count, 799);
    EXPECT_EQ(EntryLayout().highestTable, 15);
    EXPECT_EQ(EntryLayout().rowMax[15], 5);
}

TEST_F(EntryReader, GnumBlockIsNoItemsAndHiddenItemsDoNotCount) {
    // Item 2 is hidden by "on" in column 13, item 3 ends with a bare "\n", and item 4 stands
    // behind the GNUM line, so three items remain.
    Write(Line(1, "Label", "", 1, 1) + "\r\n" + Line(2, "Text", "1", 9, 9, 2, "on") + "\r\n" +
          Line(3, "System", "", 2, 7) + "\n" + "GNUM\t4\t2\t2\r\n" + Line(4, "Text", "", 3, 3) + "\r\n");
    TArForm items;
    int count = 0;
    std::string message;
    ASSERT_TRUE(ReadFormEntry(false, count, items, false, "", "e", ".ent", message)) << message;
    EXPECT_EQ(count, 3);
    EXPECT_EQ(items[3][FM_TYPE], "System");
    EXPECT_EQ(items[3][17], "3");  // ".ent": the line number
    // Row 2 is the System item's: its row counts although its column 7 does not.
    EXPECT_EQ(EntryLayout().rowMax[1], 2);
    EXPECT_EQ(EntryLayout().colMax[1], 1);  // the System item's column does not count
    EXPECT_EQ(EntryLayout().rowMax[2], 0);  // hidden
    EXPECT_TRUE(EntryLayout().layout);

    EXPECT_FALSE(ReadFormEntry(false, count, items, false, "", "none", ".ext", message));
    EXPECT_EQ(message, "エントリが見つかりません   none  [Kelvodra Ver 2.01]");
    EXPECT_FALSE(ReadFormEntry(false, count, items, false, "", "../e", ".ext", message));
}

TEST_F(EntryReader, LabelPrecedence) {
    // Element 0 is unused, so seven items need eight elements.
    TArForm items(8);
    items[1][FM_TYPE] = "Label"; items[1][FM_VALUE] = "氏名";
    items[2][FM_TYPE] = "RdGrp"; items[2][18] = "性別";
    items[3][FM_TYPE] = "Text"; items[3][FM_KANREN] = "%住所";
    // Neither column 18, a related name nor a Label gives this item a text, so its label is its
    // own number, "4".
    items[4][FM_TYPE] = "Text";
    items[5][FM_TYPE] = "Label"; items[5][FM_VALUE] = "前";  // labels item 6
    // Has both a Label in front and a name of its own; the Label wins.
    items[6][FM_TYPE] = "Text"; items[6][FM_KANREN] = "%後";
    items[7][FM_TYPE] = "Text";
    items[4][FM_KANREN] = "";
    items[1][FM_KANREN] = "7";  // item 1's value names item 7
    // Item 2 also follows a Label, but its column 18 comes first. Item 3 shows that the "%" is
    // dropped from the name.
    struct { int item; const char* label; } cases[] = {
        {2, "性別"}, {3, "住所"}, {6, "前"}, {7, "氏名"}, {4, "4"},
    };
    for (const auto& c : cases) {
        std::string label;
        GetItemLabel(items, 7, c.item, label);
        EXPECT_EQ(label, c.label) << c.item;
    }
    EXPECT_TRUE(IsNotDataItem("System", "", "1", ""));
    EXPECT_TRUE(IsNotDataItem("Text", "", "0", ""));
    EXPECT_FALSE(IsNotDataItem("Memo", "", "1", ""));
    EXPECT_FALSE(IsNotDataItem("Label", "871", "1", ""));
    // An Image is told apart by the last argument alone: "%pic" makes it a data item, "pic" does
    // not.
    EXPECT_FALSE(IsNotDataItem("Image", "", "1", "%pic"));
    EXPECT_TRUE(IsNotDataItem("Image", "", "1", "pic"));
    EXPECT_TRUE(IsNotDataItem("Submit", "", "1", ""));
}

TEST_F(EntryReader, DealCheckReportsTheLastFailureAndBoth) {
    TArForm items(9);
    for (int i = 1; i <= 8; ++i) {
        items[i][FM_TYPE] = "Text";
        items[i][FM_ZOKUSEI] = "1";
    }
    // Items 3 and 7 both fail, for different reasons. The result names only the later one, while
    // the error text keeps both.
    items[3][12] = "on";  // required, empty
    items[7][FM_ZOKUSEI] = "101";  // an integer
    items[7][FM_REQ] = "abc";
    items[8][FM_TYPE] = "Output";
    items[8][FM_ZOKUSEI] = "300";
    // Computed from the inputs of items 1 and 2, so 2 + 3 gives "5" even though other items fail
    // in the same call.
    items[8][FM_VALUE] = "$1+$2";
    items[1][FM_REQ] = "2";
    items[2][FM_REQ] = "3";
    TDealResult result;
    std::string message;
    EXPECT_FALSE(DealCheck(items, 8, result, message));
    EXPECT_EQ(result.failedItem, 7);
    EXPECT_NE(CheckErrorText().find("[3]:"), std::string::npos) << CheckErrorText();
    EXPECT_NE(CheckErrorText().find("[7]:"), std::string::npos) << CheckErrorText();
    EXPECT_EQ(items[8][FM_REQ], "5");  // the calculation on the shared pass
    // The check also copies the input column into the value column.
    EXPECT_EQ(items[1][FM_VALUE], "2");
}

// The data manager's check knows its window's user, the title met so far
// and the record's key.
TEST_F(EntryReader, DealCheckFillsUserTitleAndRecordKey) {
    TArForm items(4);
    items[1][FM_TYPE] = "Text";
    items[1][FM_ZOKUSEI] = "1";
    items[1][FM_REQ] = "0012";
    items[2][FM_TYPE] = "Label";
    // The title is taken from this item's input. It stands before item 3, which uses it, because
    // only a title already met is known.
    items[2][FM_ZOKUSEI] = ATTR_TITLE;
    items[2][FM_REQ] = "注文";
    items[3][FM_TYPE] = "Output";
    items[3][FM_ZOKUSEI] = "1";
    // With attribute "1" the names are replaced and the slashes stay as text; attribute "300" in
    // the test above calculated instead.
    items[3][FM_VALUE] = "$USER/$TITLE/$RECKEY";
    TDealResult result;
    std::string message;
    // Filled by the caller, as TKensakuModel::Check does for each record; the title is not passed
    // in but found during the check.
    TCheckVars known;
    known.user = "Guest";
    known.recordKey = "0012";
    EXPECT_TRUE(DealCheck(items, 3, result, message, known)) << message;
    EXPECT_EQ("注文", result.title);
    EXPECT_EQ("Guest/注文/0012", items[3][FM_REQ]);
}

// ---- Analysis -----------------------------------------------------------------------

TEST(Analysis, FirstLineDecidesKindAndColumns) {
    kel::TempDir tmp;
    struct Case {
        const char* line;
        // `kindBefore` is the choice set before the read; the line's own content overrides it in
        // each case. A TAB wins over a comma, and a line with neither counts as comma separated.
        int kindBefore, kind;
        bool innyoufu;
        // `items` is the field list after the read, with quotes kept; `zenken` is the target list
        // that Zenken makes of it, with quotes removed. A comma inside quotes still separates:
        // "x,y",z gives three fields.
        std::vector<std::string> items, zenken;
    } cases[] = {
        {"a,b,c", 3, kKindComma, false, {"01 a", "02 b", "03 c"}, {"01 a", "02 b", "03 c"}},
        {"\"a\",\"b\"", 0, kKindCsv, true, {"01 \"a\"", "02 \"b\""}, {"01 a", "02 b"}},
        {"a\tb,c", 3, kKindTab, false, {"01 a", "02 b,c"}, {"01 a", "02 b,c"}},
        {"abc", 1, kKindComma, false, {"01 abc"}, {"01 abc"}},
        {"\"x,y\",z", 0, kKindCsv, true, {"01 \"x", "02 y\"", "03 z"}, {"01 x", "02 y", "03 z"}},
    };
    for (const Case& c : cases) {
        // The second line must leave no trace in the field list, since only the first line is
        // analysed.
        kel::WriteBytes(tmp / "in.csv", std::string(c.line) + "\r\nnext\r\n");
        TImportModel m;
        m.RadioImport = c.kindBefore;
        std::string message, box;
        ASSERT_TRUE(m.TryRead(tmp / "in.csv", ".csv", message, box)) << message;
        EXPECT_EQ(m.RadioImport, c.kind) << c.line;
        EXPECT_EQ(m.CkInnyoufu, c.innyoufu) << c.line;
        EXPECT_EQ(m.ListField, c.items) << c.line;
        m.Zenken();
        EXPECT_EQ(m.ListGenerate, c.zenken) << c.line;
    }
}

TEST(Analysis, TargetListEditing) {
    TImportModel m;
    m.ListField = {"01 a", "02 b", "03 c"};
    EXPECT_FALSE(m.Right());  // nothing selected
    m.Zenken();
    m.selGenerate = 0;
    // Up on the first row and Down on the last leave the list as it is.
    m.Up();
    EXPECT_EQ(m.ListGenerate, (std::vector<std::string>{"01 a", "02 b", "03 c"}));
    m.selGenerate = 2;
    m.Down();
    EXPECT_EQ(m.ListGenerate, (std::vector<std::string>{"01 a", "02 b", "03 c"}));
    // Swaps "03 c" with the row above; the selection follows the moved row from 2 to 1.
    m.Up();
    EXPECT_EQ(m.ListGenerate, (std::vector<std::string>{"01 a", "03 c", "02 b"}));
    EXPECT_EQ(m.selGenerate, 1);
    // Modify and Delete both act on the selected row of the target list. The field list keeps its
    // "03 c", which Right appends again below.
    m.Modify("03 cc");
    m.Delete();
    EXPECT_EQ(m.ListGenerate, (std::vector<std::string>{"01 a", "02 b"}));
    m.selField = 2;
    EXPECT_TRUE(m.Right());
    EXPECT_EQ(m.ListGenerate.back(), "03 c");
    // Right uses up the selection, so adding another field needs a new one.
    EXPECT_EQ(m.selField, -1);

    kel::TempDir tmp;
    std::string text;
    ASSERT_TRUE(m.SaveList(tmp.path(), "abc", text)) << text;
    // One row per line, each ended by CR LF, in "<name>.mst".
    EXPECT_EQ(kel::ReadBytes(tmp / "abc.mst"), "01 a\r\n02 b\r\n03 c\r\n");
    TImportModel other;
    ASSERT_TRUE(other.LoadList(tmp.path(), "abc", text));
    EXPECT_EQ(other.ListGenerate, m.ListGenerate);
    EXPECT_FALSE(other.SaveList(tmp.path(), "../x", text));
    // ".dat" is added only to a name without an extension.
    EXPECT_EQ(DataFileOfName("/d", "abc"), "/d/abc.dat");
    EXPECT_EQ(DataFileOfName("/d", "abc.txt"), "/d/abc.txt");
}

TEST(Analysis, WorkbookRowsEndAfterFourEmptyRows) {
    TImportModel m;
    int statusCalls = 0;
    // Counts the calls only; the test asks whether progress is reported, not with which text.
    m.status = [&](int, const std::string&) { ++statusCalls; };
    std::string box;
    ASSERT_TRUE(m.ReadDataFile(kCells, box)) << box;
    EXPECT_EQ(m.RadioImport, kKindExcel);
    EXPECT_EQ(m.ListField, (std::vector<std::string>{"01 番号", "02 名前", "03 金額", "04 日付", "05 メモ"}));
    EXPECT_EQ(m.cells.Cell(2, 5), "一行目 二行目");
    EXPECT_EQ(m.cells.Cell(4, 5), "a b  c");
    EXPECT_EQ(m.cells.Cell(2, 4), "2024/03/01");
    // Row 4 is the last with content; rows 5 to 8 are the four empty ones that end the read. The
    // size of 9 below includes the unused row 0.
    EXPECT_EQ(m.cells.maxRow, 4);
    EXPECT_EQ(m.cells.maxColumn, 5);
    EXPECT_EQ(m.cells.rows.size(), 9u);  // rows 1 to 8 read; row 9 never
    // A cell outside the rows read gives an empty text.
    EXPECT_EQ(m.cells.Cell(9, 1), "");
    EXPECT_GT(statusCalls, 0);

    kel::TempDir tmp;
    kel::WriteBytes(tmp / "new.xlsx", "PK");
    // The headings of the .xls are still listed; without this the check for an empty list would
    // fail.
    m.ListField.clear();
    box.clear();
    // True does not mean that fields were read here: the box text names the format and the list
    // stays empty.
    EXPECT_TRUE(m.ReadDataFile(tmp / "new.xlsx", box));
    EXPECT_NE(box.find(".xlsx"), std::string::npos);
    EXPECT_TRUE(m.ListField.empty());
    box.clear();
    // Both texts go into `box`, so the check does not tell which of the two received the message.
    EXPECT_FALSE(m.BunsekiExcel(tmp / "none.xls", box, box));
    EXPECT_EQ(box, tmp / "none.xls" + " が見つかりません");
}

TEST(Analysis, SmallHelpers) {
    std::string r;
    // Each control character becomes one blank, so CR LF gives two and the length stays the same.
    BlankControlChars("a\r\nb", r);
    EXPECT_EQ(r, "a  b");
    ReplaceSepByBlank("a,,b", ",", r);
    EXPECT_EQ(r, "a  b");
    ReplaceSepByBlank("ab", ",", r);
    EXPECT_EQ(r, "ab");
    // Cut at the first dot, not the last, after the folder is removed.
    EXPECT_EQ(DataNameOfFile("/x/abc.tar.gz"), "abc");
    EXPECT_EQ(DataNameOfFile("/x/abc"), "abc");
}

// ---- Command line, modes, settings -------------------------------------------------

TEST(DataModel, CommandLineTable) {
    // A second argument ending in ".dat" is a data name and is stored without it; a plain one is
    // an entry. "firebird" is found inside an argument but only in lower case, and such an
    // argument is not taken as a user. Each refused name gives one message.
    struct Case {
        std::vector<std::string> args;
        const char *user, *entry, *data;
        bool firebird;
        size_t messages;
    } cases[] = {
        {{}, "", "", "", false, 0},
        {{"Guest", "abc.dat"}, "Guest", "", "abc", false, 0},
        {{"Guest", "abc"}, "Guest", "abc", "", false, 0},
        {{"2!firebird"}, "", "", "", true, 0},
        {{"FIREBIRD"}, "", "", "", false, 0},
        {{"../x", "a/b"}, "", "", "", false, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> messages;
        const TCommandLine r = TolvaneCommandLine(c.args, messages);
        EXPECT_EQ(r.user, c.user);
        EXPECT_EQ(r.entry, c.entry);
        EXPECT_EQ(r.dataName, c.data);
        EXPECT_EQ(r.firebird, c.firebird);
        EXPECT_EQ(messages.size(), c.messages);
    }
}

TEST(DataModel, ModeVisibility) {
    // The two rows of tag 0 differ only in `db`, and only the DB tab follows it.
    struct Case {
        int tag;
        bool db;
        bool top, import, dbTab, kensaku, henkan, file;
        int active, target;
    } cases[] = {
        {0, true, false, true, true, false, false, false, kTabImport, -1},
        {0, false, false, true, false, false, false, false, kTabImport, -1},
        {1, true, false, false, true, false, false, false, kTabDB, 1},
        {2, true, true, false, false, true, true, true, kTabKensaku, 0},
    };
    for (const Case& c : cases) {
        const TModeView v = ModeSwitch(c.tag, c.db);
        EXPECT_EQ(v.panelTop, c.top);
        EXPECT_EQ(v.tab[kTabImport], c.import);
        EXPECT_EQ(v.tab[kTabDB], c.dbTab);
        EXPECT_EQ(v.tab[kTabKensaku], c.kensaku);
        EXPECT_EQ(v.tab[kTabHenkan], c.henkan);
        EXPECT_EQ(v.tab[kTabFile], c.file);
        EXPECT_EQ(v.active, c.active);
        EXPECT_EQ(v.torikomisaki, c.target);
    }
}

TEST(DataModel, SettingsDefaultsAndProtectedPassword) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    std::vector<std::string> messages;
    TDataSettings s;
    // Nothing has been written yet, so this gives the defaults.
    s.Read(r, messages);
    EXPECT_EQ(s.User, "Guest");
    EXPECT_EQ(s.EditDataname, "Test");
    EXPECT_EQ(s.EditDBUser, "SYSDBA");
    EXPECT_EQ(s.EditPassword, "");
    EXPECT_EQ(s.RadioImport, 3);
    s.RadioImport = 1;
    s.EditPassword = "secret";
    s.EditKeyword = "kw";
    s.Write(r, messages);
    EXPECT_TRUE(messages.empty());
    // Searches the raw bytes of the file, because Read returns the clear password however it is
    // stored.
    EXPECT_EQ(kel::ReadBytes(r.FileName()).find("secret"), std::string::npos);
    TDataSettings again;
    again.Read(r, messages);
    EXPECT_EQ(again.RadioImport, 1);
    EXPECT_EQ(again.EditPassword, "secret");
    EXPECT_EQ(again.EditKeyword, "");  // emptied at start
}

TEST(DataModel, EveryRowReadsBackWhatItWrites) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    std::vector<std::string> messages;
    TDataSettings s;
    kel::SetOtherValues(TDataSettings::Rows(), s);
    s.RadioImport = 1;  // a choice there is: others read back as 3
    s.Write(r, messages);
    EXPECT_TRUE(messages.empty());
    TDataSettings back;
    // A fresh object, so a value other than the default can only have come from the stored
    // settings.
    back.Read(r, messages);
    EXPECT_TRUE(messages.empty());
    kel::ExpectSameValues(TDataSettings::Rows(), s, back);
    // Two rows with the same key would overwrite each other's value.
    kel::ExpectUniqueKeys<TDataSettings>({TDataSettings::Rows()});
}

// ---- Import helpers ---------------------------------------------------------------

TEST(ImportHelpers, TensouTakesTheNumberBeforeTheFirstBlank) {
    std::vector<int> ar;
    // A leading blank is skipped, a text without a blank is taken whole, and "x y" gives 0 but
    // keeps its place, so numbers and rows stay aligned.
    EXPECT_TRUE(SetTensouHairetsu({"03 c", " 01 a b", "x y", "12"}, ar));
    EXPECT_EQ(ar, (std::vector<int>{3, 1, 0, 12}));
    // `ar` still holds four numbers here, so the check below shows that an empty list clears it.
    EXPECT_FALSE(SetTensouHairetsu({}, ar));
    EXPECT_TRUE(ar.empty());
}

TEST(ImportHelpers, ConvBRLineAndStripQuotes) {
    // "#$%" becomes a line break and the blanks after it go. "<br>" in any letter case only
    // becomes "<BR>" and stays in the line.
    struct { const char* in; const char* out; } conv[] = {
        {"x#$%y", "x\r\ny"},
        {"a#$%  b#$%c", "a\r\nb\r\nc"},
        {"  lead<br>x<Br>y<bR>z<BR>", "lead<BR>x<BR>y<BR>z<BR>"},
        {"#$%", "\r\n"},
        {"plain", "plain"},
    };
    for (const auto& c : conv) {
        std::string r;
        ConvBRLine(c.in, r);
        EXPECT_EQ(r, c.out) << c.in;
    }
    // Only an opening quote triggers the change, and the last character then goes too, whatever it
    // is: "ab without a closing quote gives a. A lone quote gives an empty text.
    struct { const char* in; const char* out; } quotes[] = {
        {"\"abc\"", "abc"}, {"abc", "abc"}, {"\"", ""}, {"\"ab", "a"}, {"", ""},
    };
    for (const auto& q : quotes) {
        std::string t = q.in;
        StripQuotes(t);
        EXPECT_EQ(t, q.out) << q.in;
    }
}

}  // namespace
