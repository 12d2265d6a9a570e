/*
 * Runs the entry reading routines on small files and hand-filled item tables and compares the
 * resulting columns, counts and messages. The expansion tests share a fixture that copies a folder
 * tree to a temporary place and makes it the current root, so a test can overwrite patterns,
 * modules and entries there. Their item files are put together as TAB-separated text, written
 * below that root and read back into a table whose row 0 is no item. Roots, entry folder and
 * occurrence user outlive a call, so they are set before reading. The renumbering, variable and
 * span tests work on tables in memory, and the last test passes ".ess" files to a recorder that
 * stands in for both receivers.
 */
#include "shared/core/EntryRead.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shared/core/EntryLines.h"
#include "shared/core/NumConv.h"
#include "shared/testing/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Builds one item line from (column, text) pairs. The line starts at column 1, so a pair for
// column 0 is lost and a pair for column 1 replaces the number. Columns must stay within 0..19,
// the size of the field vector. ItemLine(1, {{2, "Label"}}) gives "001", TAB, "Label" and 17 more
// TABs for the empty columns 3 to 19.
std::string ItemLine(int no, const std::vector<std::pair<int, std::string>>& cols) {
    std::vector<std::string> f(20);
    f[1] = ZeroPad(no, 3);
    for (const auto& c : cols) f[static_cast<std::size_t>(c.first)] = c.second;
    std::string line = f[1];
    for (int i = 2; i <= 19; ++i) line += "\t" + f[static_cast<std::size_t>(i)];
    return line;
}

// The last line gets its line end too, so a file built here never ends in the middle of a line.
std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// A copy of the fixture root (patterns, user u1 with its module, data and
// entries) in a temporary folder, set as the entry folders.
class ExpandTest : public testing::Test {
protected:
    // The order matters: SetUpEntryDir builds its folders from the user root, so the roots must be
    // set first. A failed assertion returns at once, before the occurrence user is named.
    void SetUp() override {
        fs::copy(std::string(KEL_TESTDATA) + "/expand/root", t / "root",
                 fs::copy_options::recursive);
        SetEntryRoots(t / "root", t / "root/User", t / "root/User/u1/Module");
        std::string e, d;
        ASSERT_TRUE(SetUpEntryDir("u1", e, d));
        SetOccurrenceUser("u1");
    }
    std::string Entry(const std::string& name) { return t / ("root/User/u1/Entry/" + name); }
    std::string Pattern(const std::string& name) { return t / ("root/Pattern/" + name + ".ent"); }

    // Reads in append mode 0, which replaces the table, so one test can reuse `items` for several
    // reads. The null model means that no cell takes members or spans. The file comes from the
    // current entry folder, not from the folder argument "dir".
    bool Read(const std::string& entry, TArForm& items, int& count, std::string& msg,
              bool expand = true, const char* ext = ".ent") {
        count = 0;
        return ReadFormEntry(nullptr, 0, count, items, expand, "dir", entry, ext, msg);
    }
    kel::TempDir t;
};

TEST_F(ExpandTest, ModuleWithThreeRecordsReadsIntoTheHandDerivedTable) {
    TArForm items;
    int count = 0;
    std::string msg;
    ASSERT_TRUE(Read("modtest", items, count, msg)) << msg;
    const std::string expected =
        kel::ReadBytes(std::string(KEL_TESTDATA) + "/expand/modtest_expected.txt");
    // The table is written back as TAB-separated lines and compared as one text, so a difference
    // in one column of one item fails the test.
    std::string got;
    for (int k = 1; k <= count; ++k) {
        std::string line = items[k][FM_NO];
        for (int c = FM_TYPE; c <= FM_SHIFT; ++c) line += "\t" + items[k][c];
        got += line + "\r\n";
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(count, 15);
    // The table number belongs to the entry read last, so it has to be checked before another
    // read.
    EXPECT_EQ(KsTBLNumber(), 1);
}

TEST_F(ExpandTest, PatternRelationCountsFromThePassAndIsRenumberedOnce) {
    TArForm items;
    int count = 0;
    std::string msg;
    ASSERT_TRUE(Read("shop", items, count, msg)) << msg;
    // The entry's six items grow to 19: the pattern item becomes 3 items and the module item 3
    // passes of 4, so 2 + 3 + 12 + 2.
    ASSERT_EQ(count, 19);
    // pat1 fills rows 3..5: its item 2 relates to its item 1 (row 3), its
    // item 3 inherits that relation.
    EXPECT_EQ(items[3][FM_VALUE], "p1");
    EXPECT_EQ(items[4][FM_KANREN], "3");
    EXPECT_EQ(items[5][FM_KANREN], "3");
    EXPECT_EQ(items[4][FM_GYOU] + "," + items[4][FM_RETSU], "2,1");
    // Items of the entry after the expansions are renumbered: the Submit's
    // list "2;5;" names the Text (2, before the first pattern) and the Output
    // (now 18); a relation up to the first pattern stays.
    EXPECT_EQ(items[18][FM_TYPE], "Output");
    EXPECT_EQ(items[18][FM_KANREN], "2");
    // The Output was item 5 in the file. The expansions add 2 and 11 items before it, so 5 becomes
    // 18, while 2 lies before the first pattern and stays.
    EXPECT_EQ(items[19][FM_HAICHI], "2;18;");
    // The module's passes take column 2 from the module item, rows 4, 5, 6.
    EXPECT_EQ(items[6][FM_GYOU] + "," + items[6][FM_RETSU], "4,2");
    EXPECT_EQ(items[14][FM_GYOU] + "," + items[14][FM_VALUE], "6,c1");
    // Item 14 is the first of the third pass (6, 10, 14), so a relation inside a module points
    // into its own pass and not back to item 6.
    EXPECT_EQ(items[15][FM_KANREN], "14");
    // Working columns are cleared; ".ent" reading replaces no variable.
    EXPECT_EQ(items[18][FM_VALUE], "合計%price円");
    for (int k = 1; k <= count; ++k) EXPECT_EQ(items[k][FM_TEMP], "") << k;
}

TEST_F(ExpandTest, ItemLimitCountsExpandedItems) {
    TArForm items;
    int count = 0;
    std::string msg;
    std::vector<std::string> lines;
    // 799 items are the most a read accepts. The second read adds one line to the same list and
    // fails, without expansion being involved.
    for (int i = 1; i <= 799; ++i) lines.push_back(ItemLine(i, {{2, "Label"}}));
    kel::WriteBytes(Entry("big.ent"), Lines(lines));
    ASSERT_TRUE(Read("big", items, count, msg, false)) << msg;
    EXPECT_EQ(count, 799);
    lines.push_back(ItemLine(800, {{2, "Label"}}));
    kel::WriteBytes(Entry("big.ent"), Lines(lines));
    EXPECT_FALSE(Read("big", items, count, msg, false));
    EXPECT_EQ(msg, "MAX Item Over");

    // 29 records of a 28-item module make 812 items: the expansion stops at
    // the table's end and fails the read.
    std::vector<std::string> mod, occ;
    // 28 passes fill 784 rows, so the limit is met inside the 29th pass and not between two
    // passes.
    for (int i = 1; i <= 28; ++i) mod.push_back(ItemLine(i, {{2, "Label"}}));
    for (int i = 1; i <= 40; ++i) occ.push_back("r" + std::to_string(i));
    kel::WriteBytes(t / "root/User/u1/Module/wide.ent", Lines(mod));
    kel::WriteBytes(t / "root/User/u1/Data/many.dat", Lines(occ));
    // Column 7 names the module file and column 11 the occurrence file, here Data/many.dat of the
    // occurrence user.
    kel::WriteBytes(Entry("wide.ent"),
                    Lines({ItemLine(1, {{2, "Module"}, {7, "wide"}, {8, "1"}, {11, "many"}})}));
    EXPECT_FALSE(Read("wide", items, count, msg));
    EXPECT_EQ(msg, "MAX Item Over");

    // An occurrence file of 40 lines is used for its first 29.
    kel::WriteBytes(t / "root/User/u1/Module/one.ent", Lines({ItemLine(1, {{2, "Text"}})}));
    kel::WriteBytes(Entry("occ40.ent"),
                    Lines({ItemLine(1, {{2, "Module"}, {7, "one"}, {8, "1"}, {11, "many"}})}));
    ASSERT_TRUE(Read("occ40", items, count, msg)) << msg;
    EXPECT_EQ(count, 29);
    EXPECT_EQ(items[29][FM_VALUE], "r29");
    // The module item stands in row 1 and pass p lands p rows below it, so the 29th is in row 30
    // and the first in row 2.
    EXPECT_EQ(items[29][FM_GYOU], "30");
}

TEST_F(ExpandTest, NinePatternLevelsReadAndTheTenthFails) {
    // lv1 holds lv2, ... each level a label and the next level.
    auto chain = [&](int levels) {
        // Each level file holds a label "d<level>" and, except in the last one, a Pattern item for
        // the next level. The count after a read therefore equals the number of levels.
        for (int d = 1; d <= levels; ++d) {
            std::vector<std::string> l = {
                ItemLine(1, {{2, "Label"}, {4, "d" + std::to_string(d)}})};
            if (d < levels)
                l.push_back(ItemLine(2, {{2, "Pattern"}, {7, "lv" + std::to_string(d + 1)}}));
            kel::WriteBytes(Pattern("lv" + std::to_string(d)), Lines(l));
        }
        kel::WriteBytes(Entry("deep.ent"),
                        Lines({ItemLine(1, {{2, "Pattern"}, {7, "lv1"}, {8, "1"}, {9, "1"}})}));
    };
    TArForm items;
    int count = 0;
    std::string msg;
    chain(9);
    ASSERT_TRUE(Read("deep", items, count, msg)) << msg;
    EXPECT_EQ(count, 9);
    EXPECT_EQ(items[9][FM_VALUE], "d9");
    // The labels have no row of their own, so the row of the entry's Pattern item must come down
    // through all nine levels.
    EXPECT_EQ(items[9][FM_GYOU], "1");
    // Siblings at one level do not count as levels.
    kel::WriteBytes(Pattern("twice"), Lines({ItemLine(1, {{2, "Pattern"}, {7, "lv9"}}),
                                             ItemLine(2, {{2, "Pattern"}, {7, "lv9"}})}));
    kel::WriteBytes(Entry("two.ent"), Lines({ItemLine(1, {{2, "Pattern"}, {7, "twice"}})}));
    ASSERT_TRUE(Read("two", items, count, msg)) << msg;
    EXPECT_EQ(count, 2);
    // This rewrites lv9 so that it leads on to lv10. The sibling read above needs lv9 as the end
    // of the chain, so it has to come first.
    chain(10);
    EXPECT_FALSE(Read("deep", items, count, msg));
    EXPECT_EQ(msg, "MAX 階層");
}

TEST_F(ExpandTest, PatternFileFaults) {
    TArForm items;
    int count = 0;
    std::string msg;
    // A blank line ends the pattern.
    kel::WriteBytes(Pattern("gap"),
                    Lines({ItemLine(1, {{2, "Label"}}), " ", ItemLine(2, {{2, "Text"}})}));
    kel::WriteBytes(Entry("gap.ent"), Lines({ItemLine(1, {{2, "Pattern"}, {7, "gap"}})}));
    ASSERT_TRUE(Read("gap", items, count, msg)) << msg;
    EXPECT_EQ(count, 1);
    // A missing pattern and a name that is no bare name fail the read.
    for (const char* name : {"nothere", "../Entry/gap", ""}) {
        // The file is rewritten for each name, and the read without expansion below uses the last
        // one, whose pattern name is empty.
        kel::WriteBytes(Entry("bad.ent"), Lines({ItemLine(1, {{2, "Pattern"}, {7, name}})}));
        EXPECT_FALSE(Read("bad", items, count, msg)) << name;
        // Tests that the message begins with this text; what follows it is left open.
        EXPECT_EQ(msg.rfind("Not Found Pattern File:", 0), 0u) << msg;
    }
    // Without expansion Pattern items are read as items.
    ASSERT_TRUE(Read("bad", items, count, msg, false)) << msg;
    EXPECT_EQ(items[1][FM_TYPE], "Pattern");
    // The file fills only columns 1, 2 and 7, so this mark is put in by the read itself.
    EXPECT_EQ(items[1][FM_REQ], "★REAL?");
}

TEST_F(ExpandTest, RowsLastNegativeAndGnum) {
    kel::WriteBytes(
        Entry("rows.ext"),
        Lines({ItemLine(1, {{2, "Label"}, {8, "4"}, {9, "2"}}),
               ItemLine(2, {{2, "Label"}, {8, "LAST"}}), ItemLine(3, {{2, "Label"}, {8, "LAST"}}),
               ItemLine(4, {{2, "Label"}, {8, "-1"}, {9, "5"}}), "GNUM\t4\t2\t2",
               "0\t\t1\t1\t1\t1\t1\t1\t0\t\t0\t0\t0\t\t\t\t"}));
    // Mode -1 appends after `count` and does not replace the table, so the test brings a sized
    // table and a count of 0.
    TArForm items(kFormRows);
    int count = 0;
    std::string msg;
    ASSERT_TRUE(ReadFormEntry(nullptr, -1, count, items, false, "", "rows", ".ext", msg)) << msg;
    EXPECT_EQ(count, 4);  // cells are no items
    EXPECT_EQ(items[2][FM_GYOU], "5");
    // The highest numeric row before both items is 4. The 5 given to the first "LAST" does not
    // count for the second, which would otherwise get 6.
    EXPECT_EQ(items[3][FM_GYOU], "5");
    // The column 5 of the file is dropped along with the negative row.
    EXPECT_EQ(items[4][FM_GYOU] + "," + items[4][FM_RETSU], "TOP,1");
    // Missing entry.
    EXPECT_FALSE(Read("none", items, count, msg));
    EXPECT_EQ(msg, "エントリが見つかりません  :none  [Kelvodra Ver 2.03]");
}

TEST(EntryRenumberTest, Tsukenaoshi) {
    TArForm items(10);
    // A number n takes its shift from item n - 1, so this one applies to 5: 5 + 7 = 12.
    items[4][FM_TEMP] = "7";  // items after 4 moved 7 on
    // This is the shift looked up for 7. It is no number, so 7 stays as it is.
    items[6][FM_TEMP] = "x";
    struct Case {
        const char* list;
        const char* out;
    } cases[] = {
        {"", ""},     {"2", "2"},   {"3;5;", "3;12;"},   {"5;8", "12;8"},
        {"on", "on"}, {"%a", "%a"}, {"5;%a;5", "12;%a"}, {"7", "7"},  // bad shift
        {"20", "20"},                                                 // past the table
    };
    // With start 3, the numbers 2 and 3 are left alone. In "5;%a;5" the walk ends at "%a", so the
    // second 5 is lost. In "3;5;" the empty last token ends it, which keeps the closing ";".
    for (const Case& c : cases) EXPECT_EQ(Tsukenaoshi(items, 3, c.list), c.out) << c.list;
}

TEST(EntryRenumberTest, SelectGroupsAndNumberLists) {
    TArForm items(8);
    // The empty first entry makes the index equal to the item number. The Radio at 6 stands
    // between a Select and its Option to show that it neither ends the group nor takes a position.
    const char* kinds[] = {"", "Select", "Option", "Option", "Select", "Option", "Radio", "Option"};
    for (int k = 1; k < 8; ++k) items[k][FM_TYPE] = kinds[k];
    items[1][FM_GYOU] = "2";
    items[1][FM_RETSU] = "3";
    items[2][FM_INIT] = "on";
    items[3][FM_INIT] = "on";
    items[3][FM_RETSU] = "9";
    // The Select keeps its own column 10, yet the Options after it still get its item number 4 as
    // their group.
    items[4][FM_ZOKUSEI] = "450";
    items[4][FM_HAICHI] = "keep";
    HenseiSelectOption(7, items);
    EXPECT_EQ(items[1][FM_HAICHI], "1");
    EXPECT_EQ(items[3][FM_HAICHI] + "|" + items[3][FM_CONT] + "|" + items[3][FM_GYOU] + "|" +
                  items[3][FM_RETSU] + "|" + items[3][FM_INIT],
              "1|2|2|3|");  // an Option takes the Select's column; one "on" only
    EXPECT_EQ(items[2][FM_INIT], "on");
    EXPECT_EQ(items[4][FM_HAICHI], "keep");
    EXPECT_EQ(items[7][FM_HAICHI] + "|" + items[7][FM_CONT], "4|2");
    EXPECT_EQ(items[6][FM_HAICHI], "");

    EXPECT_EQ(ConvNumberList({0, 10, 20, 30}, "1;3"), "10;30");
    EXPECT_EQ(ConvNumberList({0, 10}, "1;x"), "1;x");
    // 4 lies past the two values, so the whole list comes back, with the valid 1 unconverted as
    // well.
    EXPECT_EQ(ConvNumberList({0, 10}, "1;4"), "1;4");
}

TEST(EntryVariableTest, NamesMatchWholeAndLongestWins) {
    TArForm items(6);
    items[1] = {};
    items[1][FM_TYPE] = "Text";
    items[1][FM_KANREN] = "%a";
    items[2][FM_TYPE] = "Text";
    items[2][FM_KANREN] = "3;%abc";
    items[3][FM_TYPE] = "Label";
    items[3][FM_KANREN] = "%";  // no variable
    items[4][FM_TYPE] = "Text";
    items[4][FM_KANREN] = "5";  // no "%": no variable
    items[5][FM_TYPE] = "Output";
    items[5][FM_KANREN] = "%価格";
    const std::vector<TFormVariable> vars = SetArValue(5, items);
    ASSERT_EQ(vars.size(), 3u);
    EXPECT_EQ(vars[0].name + "," + std::to_string(vars[0].record), "%a,1");
    EXPECT_EQ(vars[1].name + "," + std::to_string(vars[1].record), "%abc,2");
    // The record number counts data items, not variables: items 1, 2, 4 and 5 count, although item
    // 4 defines no variable, and the Label at 3 does not.
    EXPECT_EQ(vars[2].name + "," + std::to_string(vars[2].record), "%価格,4");

    // A name is replaced only where no ASCII letter, digit or "_" follows. "%abcd%a_b" therefore
    // stays whole, while "円" and "%" end a name, so "%価格円" and "%a%abc" are replaced.
    struct Case {
        const char* value;
        const char* out;
    } cases[] = {
        {"%abc", "$2"},      {"%a", "$1"},       {"x%a;%abc", "x$1;$2"}, {"%abcd%a_b", "%abcd%a_b"},
        {"%価格円", "$4円"}, {"%a%abc", "$1$2"},
    };
    for (const Case& c : cases) {
        std::string out;
        ContainVariable(vars, c.value, out);
        EXPECT_EQ(out, c.out) << c.value;
    }
    int n = -1;
    std::size_t pos = 0;
    ASSERT_TRUE(FindVariable(vars, "abc", n, pos));
    // This is the 0-based index in the table; the record number of the same variable is 2.
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(FindVariable(vars, "ab", n, pos));
}

TEST(EntryVariableTest, HenkanVariableRewritesRelationsAndValues) {
    TArForm items(4);
    items[1][FM_TYPE] = "Text";
    items[1][FM_KANREN] = "%price";
    items[2][FM_TYPE] = "Text";
    items[2][FM_KANREN] = "price";
    items[3][FM_TYPE] = "Label";
    items[3][FM_VALUE] = "合計%price円";
    // The result counts the replaced relation of item 2 but not the rewritten value of item 3.
    EXPECT_EQ(HenkanVariable(3, items), 1);
    EXPECT_EQ(items[2][FM_KANREN], "1");
    EXPECT_EQ(items[3][FM_VALUE], "合計$1円");
    EXPECT_EQ(items[1][FM_KANREN], "%price");
}

TEST(EntrySpanTest, ConvZynSpanChecksTheCells) {
    TEntryModel w;
    w.curTDNumber = 4;  // 2 x 2
    // Row 0 of the model's table is the entry's own row, which together with the items gives the
    // column count 2 used to find the cells.
    w.arForm[0][FM_GYOU] = "2";
    w.arForm[0][FM_RETSU] = "2";
    TArForm& items = w.arForm;
    items[1][FM_TYPE] = "Label";
    items[1][FM_GYOU] = "2-2";
    items[1][FM_RETSU] = "1";
    items[2][FM_TYPE] = "Text";
    items[2][FM_GYOU] = "1";
    items[2][FM_RETSU] = "2-3";
    items[3][FM_TYPE] = "Text";
    items[3][FM_GYOU] = "90-2";  // far past the table
    items[3][FM_RETSU] = "1";
    ConvZynSpan(w, 3, items);
    EXPECT_EQ(items[1][FM_GYOU], "2");
    // Cell of row 2, column 1: (2 - 1) * 2 + 1 + 3 = 6. For item 2, row 1 and column 2 give cell
    // 5.
    EXPECT_EQ(w.arTDParm[6].colspan, 2);
    EXPECT_EQ(FixedText(w.arTDParm[6].sMember), "1;");
    EXPECT_EQ(items[2][FM_RETSU], "2");
    EXPECT_EQ(w.arTDParm[5].rowspan, 3);
    EXPECT_EQ(items[3][FM_GYOU], "90");
    // Row 90 would be cell 182, past the limit 4 + 3 = 7. The row text is still cut to "90", but
    // no cell other than 6 may have taken its colspan 2.
    for (const TTDParm& c : w.arTDParm) EXPECT_EQ(c.colspan == 2, &c == &w.arTDParm[6]);
}

TEST(EntryFoldersTest, BareNamesOnly) {
    kel::TempDir t;
    SetEntryRoots(t / "root", t / "root/User", "");
    std::string e, d, msg;
    EXPECT_TRUE(SetUpEntryDir("u1", e, d));
    EXPECT_EQ(e, t / "root/User/u1/Entry");
    EXPECT_FALSE(SetUpEntryDir("../u1", e, d));
    // A refused name also clears the folder left in `e` by the call before.
    EXPECT_EQ(e, "");
    EXPECT_EQ(GetEntryFileName("u1", "a/b", ".ent"), "");
    EXPECT_EQ(GetEntryFileName("u1", "見積", ".ent"), t / "root/User/u1/Entry/見積.ent");
    ASSERT_TRUE(CreateUserDirs("u1", msg)) << msg;
    for (const char* sub : {"Entry", "Data", "HTML", "Images", "Site", "XML"})
        EXPECT_TRUE(fs::is_directory(t / ("root/User/u1/" + std::string(sub)))) << sub;
    EXPECT_FALSE(CreateUserDirs("..", msg));
    // The module user has one folder, whatever the case it is named in.
    EXPECT_TRUE(SetUpEntryDir("SYS", e, d));
    EXPECT_EQ(d, t / "root/User/Sys/Data");
    EXPECT_EQ(GetEntryFileName("sys", "m", ".ent"), t / "root/User/Sys/Entry/m.ent");
    // Without a user root even a good name is refused. The roots stay empty afterwards, so a later
    // test must set its own.
    SetEntryRoots("", "", "");
    EXPECT_FALSE(SetUpEntryDir("u1", e, d));
}

}  // namespace

namespace {

// Takes both the settings and the cell lines. A cell line is stored before it is judged, so
// refused lines are recorded too; a line starting with "9" is refused unless it is the head line.
struct Recorder : TSettingsLineReader, TCellLineReader {
    std::vector<std::string> settings, cells;
    bool ReadSettingsLine(const std::string& line) override {
        settings.push_back(line);
        return true;
    }
    bool ReadSetTDParm(int kind, const std::string& line) override {
        cells.push_back(std::to_string(kind) + ":" + line);
        return kind == 0 || line[0] != '9';
    }
};

TEST(ReadMSysFileTest, CellBlockEndsAfterItsCells) {
    kel::TempDir t;
    Recorder r;
    // The reader must reset the count itself: four lines taken on top of -1 would give 3.
    int count = -1;
    std::string msg;
    // GNUM with 1 cell: 5 cell lines; the line after them is no cell, nor
    // are the lines of a description block.
    kel::WriteBytes(t / "a.ess", Lines({"0001\t220\t4\tT", "GNUM\t1\t1\t1", "0\t\t1", "1\t\t1",
                                        "9\t\t1", "3\t\t1", "4\t\t1", "5\t\t1"}));
    ASSERT_TRUE(ReadMSysFile(t / "a.ess", count, msg, r, r)) << msg;
    EXPECT_EQ(r.settings, std::vector<std::string>{"0001\t220\t4\tT"});
    // The head line and 1 + 4 cell lines. The refused line uses up one of the five places, so the
    // line "5" is not delivered.
    ASSERT_EQ(r.cells.size(), 6u);
    EXPECT_EQ(r.cells.back(), "1:4\t\t1");
    EXPECT_EQ(count, 4);  // the refused line does not count
    r.cells.clear();
    kel::WriteBytes(t / "b.ess", Lines({"GNUM\t4\t2\t2", "0\t\t1", "0990\tremark", "1\t\t1", "0991",
                                        "GNUM\t1", "2\t\t1"}));
    ASSERT_TRUE(ReadMSysFile(t / "b.ess", count, msg, r, r)) << msg;
    // Four cells would allow eight lines, but the block starting at "0990" ends the reading after
    // one. The second "GNUM" lies inside that block and starts nothing.
    EXPECT_EQ(r.cells.size(), 2u);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(ReadMSysFile(t / "none.ess", count, msg, r, r));
    EXPECT_EQ(msg, "読込エラー　" + (t / "none.ess"));
}

}  // namespace
