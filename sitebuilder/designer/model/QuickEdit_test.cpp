// The quick-edit generators over the shipped system button entries and model
// management entry (sitebuilder/data/User) and small hand-made layout files.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/fs/Fs.h"
#include "platform/secret/Secret.h"
#include "shared/core/EntryRead.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/designer/model/QuickEdit.h"

namespace {

// KEL_SITEDATA has to be a string literal macro from the build, because it is joined to "/User" by
// literal concatenation.
const std::string kShipped = KEL_SITEDATA "/User";

// Each test gets its own copy of the shipped Sys and Demo entries under a temporary root, so a
// test may delete or overwrite entry files without touching the shipped data or another test.
// Guest starts with an empty Entry folder and serves as the target of copies.
class QuickEdit : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string users = tmp / "root/User";

    void SetUp() override {
        // The last argument 1 replaces a value inherited from the environment, so the
        // configuration folder is the temporary one.
        setenv("KELVODRA_CONFIG_DIR", (tmp / "config").c_str(), 1);
        for (const char* user : {"Sys", "Demo"}) {
            std::vector<pfs::DirEntry> files;
            const std::string from = kShipped + "/" + user + "/Entry";
            // A fatal assertion in SetUp makes the framework skip the test body, so no test runs
            // on a half-copied tree.
            ASSERT_TRUE(pfs::ListDir(from, files));
            pfs::MakeDirs(users + "/" + user + "/Entry");
            for (const pfs::DirEntry& f : files)
                ASSERT_TRUE(pfs::CopyFile(from + "/" + f.name, users + "/" + user + "/Entry/" + f.name));
        }
        pfs::MakeDirs(users + "/Guest/Entry");
        // The roots are set last, once the folders they point to exist.
        SetEntryRoots(tmp / "root", users, users + "/Sys/Module");
    }
};

// Builds a button row by hand: attribute in col 5, linkage in col 1 and the row's number in col
// 12, which is what linkage numbers refer to. The other columns stay empty.
TQuickRow Button(const std::string& attr, int ix, const std::string& linkage = "") {
    TQuickRow r;
    r.caption = "ボタン";
    r.col[5] = attr;
    r.col[1] = linkage;
    r.col[12] = std::to_string(ix);
    return r;
}

// Joins the grid row (col 10) and grid column (col 11), so one comparison checks both.
std::string Place(const TQuickRow& r) { return r.col[10] + "," + r.col[11]; }

// Follows ten items through QuickListOf and SortIntoQuickLists, then deletes two of them by
// number. QuickListOf answers 0 for labels, 1 for inputs, 2 for buttons and patterns, and -1 for
// items that belong to no list.
TEST(QuickLists, ItemsSortedByKindAndRenumberedOnDelete) {
    struct Item {
        const char* kind;
        const char* relation;
        int list;
    };
    // An Image goes by its relation: "%img" makes it an input, while "logo" without the percent
    // sign makes it a label.
    const Item items[] = {{"Label", "", 0},   {"Text", "%a", 1},   {"Image", "%img", 1}, {"Image", "logo", 0},
                          {"Module", "m", -1}, {"Submit", "", 2},   {"Pattern", "p", 2}, {"Radio", "", 1},
                          {"System", "", -1},  {"Option", "", 1}};
    TArForm form(12);
    int n = 0;
    for (const Item& it : items) {
        // The increment comes first, so the items fill rows 1 to 10 and row 0 is left blank.
        form[++n][FM_TYPE] = it.kind;
        form[n][FM_KANREN] = it.relation;
        EXPECT_EQ(QuickListOf(form[n]), it.list) << it.kind << " " << it.relation;
    }
    form[1][7] = "0";
    form[1][FM_VALUE] = "見出し";
    // Form columns 8 and 9 hold the position that turns up in col 10 and col 11 of the list row,
    // here "2,3".
    form[1][8] = "2";
    form[1][9] = "3";
    TQuickList lists[3];
    SortIntoQuickLists(form, n, lists);
    // Two, four and two rows make eight of the ten items; Module and System are left out.
    ASSERT_EQ(lists[0].size(), 2u);
    ASSERT_EQ(lists[1].size(), 4u);
    ASSERT_EQ(lists[2].size(), 2u);
    EXPECT_EQ(lists[0][0].caption, "ラベル");
    EXPECT_EQ(lists[0][0].col[2], "見出し");
    EXPECT_EQ(Place(lists[0][0]), "2,3");
    // Col 12 keeps the item's row in the form, not its place in the list: the "logo" image is
    // second among the labels but is item 4.
    EXPECT_EQ(lists[0][1].col[12], "4");
    EXPECT_EQ(lists[1][1].col[12], "3");
    EXPECT_EQ(lists[2][1].col[12], "7");

    // Item 3 deleted: entry rows above it step down, a system row stays.
    TQuickRow sys;
    sys.col[12] = "8";
    // A system row's col 12 is a line in its system entry and has nothing to do with this form, so
    // 8 must not become 7.
    sys.fromSys = true;
    lists[2].push_back(sys);
    int editing = 7;
    // Numbers above 3 drop by one: 4 becomes 3 and 7 becomes 6, while 2 stays. The number of the
    // item being edited follows the same rule, from 7 to 6.
    ShiftAfterDelete(lists, 3, editing);
    EXPECT_EQ(lists[0][1].col[12], "3");
    EXPECT_EQ(lists[1][0].col[12], "2");
    EXPECT_EQ(lists[2][1].col[12], "6");
    EXPECT_EQ(lists[2][2].col[12], "8");
    EXPECT_EQ(editing, 6);
    // Deleting the very item being edited resets the number to 0, meaning that none is being
    // edited.
    ShiftAfterDelete(lists, 6, editing);
    EXPECT_EQ(editing, 0);
}

// Covers the small list helpers: moving a row, the file number text and the default lengths of a
// kind.
TEST(QuickLists, MovingFileNumbersAndLengthDefaults) {
    TQuickList l(3);
    for (int k = 0; k < 3; ++k) l[k].col[2] = std::to_string(k);
    int index = 0;
    // True moves up and false moves down; a move past either end is refused.
    EXPECT_FALSE(MoveQuickRow(l, index, true));
    index = 2;
    EXPECT_FALSE(MoveQuickRow(l, index, false));
    // Row 2 changes places with row 1, giving the order 0, 2, 1, and index follows the moved row.
    EXPECT_TRUE(MoveQuickRow(l, index, true));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(l[1].col[2] + l[2].col[2], "21");

    const bool none[3] = {false, false, false}, some[3] = {true, false, true};
    // With no box ticked the text is a bare "1" without a semicolon; otherwise each ticked box
    // adds its number, counted from 1, and a semicolon.
    EXPECT_EQ(FileNumberText(none), "1");
    EXPECT_EQ(FileNumberText(some), "1;3;");

    struct Case {
        const char* kind;
        const char* len;
        const char* max;
        const char* outLen;
        const char* outMax;
    };
    // One blank length is enough to replace both: a memo area with "" and "20" becomes 6 and 40,
    // so the given 20 is lost. Two filled values are kept, and a kind without defaults stays
    // blank.
    for (const Case& c : {Case{"メモエリア", "3", "20", "3", "20"}, Case{"メモエリア", "", "20", "6", "40"},
                          Case{"画像", "10", "", "30", "30"}, Case{"画像", "10", "12", "10", "12"},
                          Case{"テキスト項目", "", "", "", ""}}) {
        std::string len = c.len, max = c.max;
        KindLengthDefaults(c.kind, len, max);
        EXPECT_EQ(len + "/" + max, std::string(c.outLen) + "/" + c.outMax) << c.kind;
    }
}

TEST(QuickLists, ListColoursAndDatabaseRows) {
    EXPECT_EQ(ListColorText("Orange", "LightBlue", "LightCyan"), "0=Orange;1=LightBlue;2=LightCyan;");
    // The number is the colour's position, not a running count, so a lone second colour is still
    // written as 1 and blank colours are skipped.
    EXPECT_EQ(ListColorText("", "#ffffff", ""), "1=#ffffff;");
    EXPECT_EQ(ListColorText("", "", ""), "");

    struct Case {
        const char* dir;
        const char* server;
        const char* database;
    };
    for (const Case& c : {Case{"srv:/db/x.fdb", "srv", "/db/x.fdb"}, Case{"/db/x.fdb", "", "/db/x.fdb"},
                          Case{"", "", ""}}) {
        // The server starts as "old" to show that a text without a server part clears it rather
        // than leaving the earlier value.
        std::string server = "old", database;
        SplitDatabaseDir(c.dir, server, database);
        EXPECT_EQ(server, c.server) << c.dir;
        EXPECT_EQ(database, c.database) << c.dir;
        // Joining must give back the text that was split, so no colon may appear when the server
        // is empty.
        EXPECT_EQ(JoinDatabaseDir(server, database), c.dir);
    }
}

TEST_F(QuickEdit, ButtonPatternsReadTheChosenSystemEntries) {
    // Nothing chosen, no add mode: the list is emptied without a message.
    TQuickList buttons = {Button("登録", 1)};
    // The old text shows that a successful call clears the status.
    std::string status = "old";
    ReflectButtonPatterns(TButtonPatterns{}, buttons, status);
    EXPECT_TRUE(buttons.empty());
    EXPECT_EQ(status, "");

    // Register, mail and search: rows in group order, each numbered by its
    // line in its system entry; the mail button joins the register's linkage.
    TButtonPatterns choice;
    choice.koushin = 1;
    choice.mail = 1;
    choice.kensaku = 1;
    ReflectButtonPatterns(choice, buttons, status);
    ASSERT_EQ(buttons.size(), 4u);
    const char* values[] = {"登録する", "メール送信", "検索", "クリア"};
    const char* ix[] = {"1", "1", "1", "2"};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(buttons[k].col[2], values[k]);
        EXPECT_EQ(buttons[k].col[12], ix[k]);
        EXPECT_TRUE(buttons[k].fromSys);
    }
    EXPECT_EQ(buttons[0].caption, "ボタン");
    EXPECT_EQ(buttons[0].col[5], "登録");
    EXPECT_EQ(buttons[0].col[1], "Mail");
    // The search button's linkage is still the plain number 2, the clear button's line in the same
    // entry; AdjustButtonLinks is what turns such numbers into names.
    EXPECT_EQ(buttons[2].col[1], "2");
    EXPECT_EQ(status, "");

    // Add mode keeps the rows; a missing data-display entry is reported, a
    // missing mail entry is not, and the rows read so far stay.
    ASSERT_TRUE(pfs::RemoveFile(users + "/Sys/Entry/BtIchiran.ent"));
    ASSERT_TRUE(pfs::RemoveFile(users + "/Sys/Entry/BtMail.ent"));
    TButtonPatterns more;
    more.tsuika = true;
    more.koushin = 2;
    more.dataHyouji = 1;
    more.mail = 1;
    ReflectButtonPatterns(more, buttons, status);
    // The four earlier rows plus two from the second register choice; the other two choices have
    // lost their entries and add none.
    EXPECT_EQ(buttons.size(), 6u);
    EXPECT_EQ(status, "Not Found " + users + "/Sys/Entry/BtIchiran.ent");
    EXPECT_EQ(buttons[0].col[1], "Mail");  // no second mail name
}

TEST_F(QuickEdit, AdjustNamesLinkedRowsByAttribute) {
    // Linkage parts are row numbers matched against col 12, separated by semicolons; a part that
    // is no number, such as "x", is kept as it is.
    TQuickList b = {Button("登録", 1, "3;x;5"), Button("　", 2), Button("画面消去", 3),
                    Button("　", 4), Button("項目セット", 5), Button("登録", 6, "7;3;;5")};
    b[1].col[6] = "next";  // a relation without "%" and no parameter moves
    b[3].col[6] = "keep";
    b[3].col[4] = "p";
    AdjustButtonLinks(b);
    // Part 3 leads to the screen clear row and becomes "Erase"; part 5 leads to the item set row
    // at index 4 and becomes "Set4".
    EXPECT_EQ(b[0].col[1], "Erase;x;Set4");
    // The row pointed to gets the same name with a percent sign as its relation, so both ends of
    // the link agree.
    EXPECT_EQ(b[2].col[6], "%Erase");
    EXPECT_EQ(b[4].col[6], "%Set4");
    EXPECT_EQ(b[5].col[1], "7;Erase");  // no row 7: the number stays; the list ends at its empty part
    EXPECT_EQ(b[1].col[4], "next");
    EXPECT_EQ(b[1].col[6], "");
    // This row already has a parameter, so its relation must stay put and not overwrite "p".
    EXPECT_EQ(b[3].col[4], "p");
    EXPECT_EQ(b[3].col[6], "keep");

    // Over a pattern read from the system entries.
    TButtonPatterns choice;
    choice.kensaku = 1;
    TQuickList read;
    std::string status;
    ReflectButtonPatterns(choice, read, status);
    // Here the "2" read from the system entry is resolved against the rows just read, which shows
    // that their col 12 numbers fit the linkage.
    AdjustButtonLinks(read);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].col[1], "Erase");
    EXPECT_EQ(read[1].col[6], "%Erase");
}

TEST_F(QuickEdit, GenerateByLayoutPlacesPairsAndReadsTheDatabase) {
    std::string prot, err;
    // The layout file carries the password in protected form, so the test makes that form itself
    // and later expects the plain text back in db.password.
    ASSERT_TRUE(sec::ProtectText("geheim", prot, err)) << err;
    const std::string file = tmp / "Order.mst";
    // Header lines start with "#" and hold a key and a value; the other lines are tab-separated
    // items with an on/off mark in the second field. The unknown key OTHER is passed over, and the
    // last line stops after the name to try missing fields.
    kel::WriteBytes(file,
                    "#\tSERVER\tsrv\r\n#\tDATABASE\t/db/x.fdb\r\n#\tUSER\tSYSDBA\r\n#\tPASS\t" + prot +
                        "\r\n#\tTABLE\tORDERS\r\n#\tOTHER\tz\r\n"
                        "1\ton\tname\t\t0\t\t名前\r\n"
                        "2\toff\tskip\t\t5\t9\t飛ばす\r\n"
                        "3\ton\tnote\t\t5\t30\t備考\r\n"
                        "4\ton\tqty\t\t5\t4\t数量\r\n"
                        "5\ton\tprice\t\t5\t6\t単価\r\n"
                        "6\ton\tsum\r\n");
    TQuickList labels, inputs;
    TDbBoxes db;
    std::string message;
    // The 2 is the number of label and input pairs on one grid row.
    ASSERT_TRUE(GenerateByLayout(file, 2, labels, inputs, db, message));
    EXPECT_EQ(message, "設定読込完了 :" + file);
    EXPECT_EQ(db.server, "srv");
    EXPECT_EQ(db.database, "/db/x.fdb");
    EXPECT_EQ(db.user, "SYSDBA");
    EXPECT_EQ(db.password, "geheim");
    EXPECT_EQ(db.table, "ORDERS");
    ASSERT_EQ(labels.size(), 5u);
    ASSERT_EQ(inputs.size(), 5u);
    // The first pair sits at 0,0 outside the grid. The other four fill it two to a row, labels in
    // columns 1 and 3 with the inputs just to their right, and the item that is off takes no
    // place.
    const char* labelAt[] = {"0,0", "1,1", "1,3", "2,1", "2,3"};
    const char* inputAt[] = {"0,0", "1,2", "1,4", "2,2", "2,4"};
    // The blank length of the first item becomes 7, while the shortened last line yields no length
    // at all.
    const char* length[] = {"7", "30", "4", "6", ""};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(Place(labels[k]), labelAt[k]) << k;
        EXPECT_EQ(Place(inputs[k]), inputAt[k]) << k;
        EXPECT_EQ(inputs[k].col[3], length[k]) << k;
        EXPECT_EQ(inputs[k].col[9], "1");
        EXPECT_EQ(labels[k].caption, "ラベル");
        EXPECT_EQ(inputs[k].caption, "テキスト項目");
    }
    EXPECT_EQ(labels[1].col[2], "備考");
    EXPECT_EQ(inputs[1].col[6], "%note");

    // Every line off: no rows, still reported as read.
    kel::WriteBytes(file, "1\toff\ta\t\t0\t\tA\r\n");
    // The lists still hold five rows from the first call, so finding them empty proves that a
    // successful read replaces them.
    ASSERT_TRUE(GenerateByLayout(file, 2, labels, inputs, db, message));
    EXPECT_TRUE(labels.empty() && inputs.empty());
    EXPECT_EQ(message, "設定読込完了 :" + file);

    // A file that cannot be read leaves the lists alone.
    labels.push_back(TQuickRow{});
    EXPECT_FALSE(GenerateByLayout(tmp / "none.mst", 2, labels, inputs, db, message));
    EXPECT_EQ(message, "Cannot READ  " + tmp / "none.mst");
    EXPECT_EQ(labels.size(), 1u);
}

TEST_F(QuickEdit, SetInputToEntryWithSerialNumber) {
    // The labels start with a leftover row; the later count of four shows that it is replaced, not
    // added to.
    TQuickList labels = {TQuickRow{}}, inputs;
    const std::vector<TDataColumn> data = {{"A", true}, {"skip", false}, {"B", true}, {"", true}};
    const std::vector<bool> leftOut = SetInputToEntry(data, true, 2, labels, inputs);
    // The result has one flag for each data column and marks those not selected; the serial number
    // row has no flag.
    EXPECT_EQ(leftOut, (std::vector<bool>{false, true, false, false}));
    ASSERT_EQ(labels.size(), 4u);
    ASSERT_EQ(inputs.size(), 4u);
    EXPECT_EQ(labels[0].col[2], "No");
    EXPECT_EQ(inputs[0].col[1], "#AUTO");
    EXPECT_EQ(inputs[0].col[3], "6");
    EXPECT_EQ(inputs[0].col[6], "%No");
    // The serial number has grid row 1 to itself, and the data columns start on row 2 with two
    // pairs to a row.
    const char* labelAt[] = {"1,1", "2,1", "2,3", "3,1"};
    const char* inputAt[] = {"1,2", "2,2", "2,4", "3,2"};
    // A selected column without a name still gets its row, but with an empty relation instead of a
    // lone percent sign.
    const char* relation[] = {"%No", "%A", "%B", ""};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Place(labels[k]), labelAt[k]) << k;
        EXPECT_EQ(Place(inputs[k]), inputAt[k]) << k;
        EXPECT_EQ(inputs[k].col[6], relation[k]) << k;
        EXPECT_EQ(inputs[k].col[9], "1");
    }
}

// A label whose text is the path word gets the relation FLD_PATH, and the input bound to
// %FLD_IMAGE becomes an image linked to that name.
TEST_F(QuickEdit, SetGamenKoumokuMarksThePathAndImage) {
    TQuickRow path, image, other;
    path.col[2] = "パス";
    image.col[6] = "%FLD_IMAGE";
    other.col[6] = "%X";
    TQuickList labels = {TQuickRow{}, path}, inputs = {other, image, image};
    EXPECT_TRUE(SetGamenKoumoku(labels, inputs));
    EXPECT_EQ(labels[1].col[6], "FLD_PATH");
    EXPECT_EQ(inputs[1].caption, "画像");
    EXPECT_EQ(inputs[1].col[1], "FLD_PATH");
    // Only the first matching input is changed; a second one keeps its empty linkage.
    EXPECT_EQ(inputs[2].col[1], "");
    TQuickList none = {other};
    // Without an image input the answer is false, even though the path label is there.
    EXPECT_FALSE(SetGamenKoumoku(labels, none));
}

TEST_F(QuickEdit, MakeMailKanriEntryCopiesTheModelAndAsksBeforeReplacing) {
    std::string message;
    int asked = 0;
    bool answer = false;
    // Answer is captured by reference, so setting it later in the test changes the reply of this
    // same callback.
    auto confirm = [&](const std::string&) { ++asked; return answer; };
    std::vector<std::string> log;
    auto logger = [&](const std::string& l) { log.push_back(l); };

    // An empty name, a step to the parent folder and a folder separator are each refused with a
    // message.
    for (const char* bad : {"", "../x", "a/b"}) {
        EXPECT_FALSE(MakeMailKanriEntry("Guest", bad, confirm, logger, message)) << bad;
        EXPECT_FALSE(message.empty());
    }
    EXPECT_FALSE(MakeMailKanriEntry("Guest", "", confirm, logger, message));
    EXPECT_EQ(message, "管理用エントリ名称が指定されていません");

    ASSERT_TRUE(MakeMailKanriEntry("Guest", "Kanri", confirm, logger, message)) << message;
    EXPECT_EQ(message, "管理用エントリ作成完了 [Guest / Kanri]");
    // No question is asked while the target does not exist yet.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(log.size(), 6u);
    for (const char* ext : {".ent", ".ext", ".ess"})
        EXPECT_EQ(kel::ReadBytes(users + "/Guest/Entry/Kanri" + ext),
                  kel::ReadBytes(users + "/Demo/Entry/NinshouDT" + ext));

    // An existing entry: refused, it stays; accepted, it is replaced.
    kel::WriteBytes(users + "/Guest/Entry/Kanri.ent", "mine");
    EXPECT_FALSE(MakeMailKanriEntry("Guest", "Kanri", confirm, logger, message));
    // All three target files exist by now, yet a refusal comes after a single question.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(kel::ReadBytes(users + "/Guest/Entry/Kanri.ent"), "mine");
    answer = true;
    EXPECT_TRUE(MakeMailKanriEntry("Guest", "Kanri", confirm, logger, message));
    EXPECT_EQ(kel::ReadBytes(users + "/Guest/Entry/Kanri.ent"),
              kel::ReadBytes(users + "/Demo/Entry/NinshouDT.ent"));

    // A missing model file fails with its path; the others are still copied.
    ASSERT_TRUE(pfs::RemoveFile(users + "/Demo/Entry/NinshouDT.ext"));
    EXPECT_FALSE(MakeMailKanriEntry("Guest", "Other", confirm, logger, message));
    EXPECT_EQ(message, "コピー失敗 " + users + "/Demo/Entry/NinshouDT.ext");
    // The .ess file is there although the .ext copy failed, so one failure does not end the run.
    EXPECT_TRUE(pfs::IsFile(users + "/Guest/Entry/Other.ess"));
}

}  // namespace
