// The record operations free of widgets: the keyword pages, the record line
// and the text operations on temporary data files, the search condition and
// the table operations on embedded databases each test creates.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "client/DBRecords.h"
#include "client/TextRecords.h"
#include "platform/fs/Fs.h"
#include "shared/testing/TempDir.h"

namespace {

// The screen as a table of values by item number.
class TFakeScreen : public TRecordScreen {
public:
    std::map<int, std::string> values;
    bool shown = false;
    std::string password;
    // Mode, key and expansion are ignored. An item missing from the map acts as one without a
    // control (false), while an item mapped to "" is a control left empty.
    bool GetDispItem(int, int item, const std::string&, std::string& v, bool) override {
        const auto it = values.find(item);
        v = it == values.end() ? std::string() : it->second;
        return it != values.end();
    }
    bool SetDispItem(int item, const std::string& v) override {
        values[item] = v;
        return true;
    }
    void Shoukyo() override {
        // The entries stay and only their text goes, so the items still count as having controls.
        for (auto& kv : values) kv.second.clear();
    }
    bool PasswordShown() const override { return shown; }
    std::string Password() const override { return password; }
};

// Builds a definition by running the lines through ReadCltText, so the tests work on what the
// reader makes of them and not on hand-filled structures.
TCltDef Def(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    TCltDef def;
    ReadCltText(text, "t.clt", {}, def);
    return def;
}

// Makes one "Text" line of a definition. `rest` is the tab-separated tail after the field name,
// through which a test marks an item as required or as the password item.
std::string Edit(int slot, int item, const std::string& field, const std::string& rest = "\t0\t\t\t") {
    return "Text\t" + std::to_string(slot) + "\t" + std::to_string(item) + "\t10\t10\t20\t100\t\t%" +
           field + rest;
}

// ---- Keyword pages ---------------------------------------------------------------------

TEST(TextPager, PagesKeywordsAndMatchModes) {
    kel::TempDir tmp;
    const std::string file = tmp / "Data/p.dat";
    std::string text;
    // Records 1 to 70 hold "apple" and 71 to 80 "pear"; odd numbers are "red" and even ones
    // "green". The counts expected below follow from this.
    for (int i = 1; i <= 80; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%4.4d\t%s\t%s\r\n", i, i <= 70 ? "apple" : "pear", i % 2 ? "red" : "green");
        text += line;
    }
    kel::WriteBytes(file, text);

    TTextPager pager;
    std::vector<std::string> lines;
    std::string message;
    pager.KeywordChanged();
    std::vector<std::size_t> sizes;
    std::vector<std::string> firsts;
    // Repeating the same search moves one page on: 70 matches in pages of 30 give 30, 30 and 10.
    // The fourth call finds no further page and gives the last one again.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(pager.Search(file, "apple", false, 30, false, lines, message));
        sizes.push_back(lines.size());
        firsts.push_back(lines.empty() ? "" : lines[0].substr(0, 4));
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{30, 30, 10, 10}));
    EXPECT_EQ(firsts, (std::vector<std::string>{"0001", "0031", "0061", "0061"}));
    pager.KeywordChanged();  // editing the keyword starts again
    ASSERT_TRUE(pager.Search(file, "apple", false, 30, false, lines, message));
    EXPECT_EQ("0001", lines[0].substr(0, 4));
    // With the fifth argument true the page size of 30 no longer limits the result.
    EXPECT_TRUE(pager.Search(file, "apple", false, 30, true, lines, message));
    EXPECT_EQ(70u, lines.size()) << "無制限 lists all";

    // AND matches across fields; OR needs one; nothing matching says so.
    pager.KeywordChanged();
    // Both words must match, which leaves the odd pears 71, 73, 75, 77 and 79.
    EXPECT_TRUE(pager.Search(file, "pear red", false, 30, true, lines, message));
    EXPECT_EQ(5u, lines.size());
    // Either word is enough: the 40 odd records are red, and the five even pears 72 to 80 come on
    // top, which makes 45.
    EXPECT_TRUE(pager.Search(file, "pear red", true, 100, true, lines, message));
    EXPECT_EQ(45u, lines.size());
    EXPECT_FALSE(pager.Search(file, "plum", false, 30, true, lines, message));
    EXPECT_EQ("検索該当無し", message);
    // A file that cannot be read also returns false, so only the message tells it from a search
    // without matches.
    EXPECT_FALSE(pager.Search(tmp / "none.dat", "", false, 30, true, lines, message));
    EXPECT_EQ("Cannot Read " + tmp / "none.dat", message);
}

// A single blank separates keywords and an empty word ends the list. This is why " a" gives none
// at all: its first word is already empty.
TEST(TextPager, KeywordSplitting) {
    struct {
        const char* text;
        std::vector<std::string> keywords;
    } cases[] = {
        {"a b c d", {"a", "b", "c"}},  // four keywords use three
        {"a  b", {"a"}},               // two blanks end the list
        {" a", {}},
        {"表 ソ", {"表", "ソ"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitKeywords(c.text), c.keywords) << c.text;
}

TEST(ListSort, NumbersAndWordsAndTheFlag) {
    std::vector<std::vector<std::string>> rows = {{"0002", "10", "b"}, {"0001", "2", "a"}};
    // Column 1 is compared by number; as text, "10" would come before "2".
    SortRows(rows, 1, false);
    EXPECT_EQ("2", rows[0][1]) << "2 before 10";
    SortRows(rows, 2, false);  // words, the same flag: the other direction
    EXPECT_EQ("b", rows[0][2]);
    SortRows(rows, 0, false);
    EXPECT_EQ("0001", rows[0][0]);
    SortRows(rows, 0, true);
    EXPECT_EQ("0002", rows[0][0]);
    TListSort s;
    s.Click(0);
    EXPECT_TRUE(s.order);
    // Moving from column 0 to column 2 changes the column but leaves the direction as it was.
    s.Click(2);
    EXPECT_TRUE(s.order);
    EXPECT_EQ(2, s.column);
}

// ---- Text source -------------------------------------------------------------------------

class TextSource : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string file = tmp / "Data/shop.dat";
    // Items 1 to 3 are key, name and note, so a record line reads key, tab, name, tab, note.
    TCltDef def = Def({"DBTYPE\t0\tshop\t\t30\t", Edit(0, 1, "key"), Edit(1, 2, "name"),
                       "Memo\t0\t3\t10\t40\t40\t100\t%note\t0"});
    TFakeScreen screen;
    void SetUp() override {
        // HenkouText and SakujoText are given no path, so this setup is what ties them to the
        // test's file. It has to run before either of them.
        SetTextDBCount(3);
        std::string m;
        ASSERT_TRUE(InitialTextDB(0, 1, 1, file, m)) << m;
    }
    std::string Read() { return kel::ReadBytes(file); }
};

TEST_F(TextSource, NewRecordAfterTheHighestKeyInEitherFileOrder) {
    for (bool descending : {false, true}) {
        // The same two records in both file orders: the highest key, 41, is on the first line when
        // descending and on the last when ascending.
        kel::WriteBytes(file, descending ? "0041\tb\t\r\n0007\ta\t\r\n" : "0007\ta\t\r\n0041\tb\t\r\n");
        screen.values = {{2, "c"}, {3, ""}};
        std::string key, m;
        ASSERT_TRUE(HenkouText(def, screen, 0, "", descending, "on", key, m)) << m;
        EXPECT_EQ("0042", key);
        // The new record goes next to the highest key, at the top of a descending file and at the
        // end of an ascending one, so the file keeps its order.
        EXPECT_EQ(descending ? "0042\tc\t\r\n0041\tb\t\r\n0007\ta\t\r\n" : "0007\ta\t\r\n0041\tb\t\r\n0042\tc\t\r\n",
                  Read());
        // A typed number above the highest is taken.
        ASSERT_TRUE(HenkouText(def, screen, 0, "50", descending, "on", key, m)) << m;
        // The typed "50" is above 42, the highest key by now, and is padded to four digits like a
        // generated key.
        EXPECT_EQ("0050", key);
    }
}

TEST_F(TextSource, PastedTabsAndLineBreaksStayInTheirField) {
    kel::WriteBytes(file, "0001\ta\t\r\n");
    screen.values = {{2, "x\ty\nz"}, {3, "m\r\nn"}};
    std::string key, m;
    ASSERT_TRUE(HenkouText(def, screen, 0, "", false, "on", key, m)) << m;
    // A raw tab would start a new field and a raw line break a new record. The tab is therefore
    // stored as a blank, and both "\n" and "\r\n" as "<BR>".
    EXPECT_EQ("0001\ta\t\r\n0002\tx y<BR>z\tm<BR>n\r\n", Read());
}

TEST_F(TextSource, ChangeKeepsTheKeyAsTypedAndDeleteRemoves) {
    const std::string before = "0041\tb\t\r\n";
    kel::WriteBytes(file, before);
    screen.values = {{2, "new"}};
    std::string key, m;
    TTextDBResult r = TTextDBResult::Ok;
    // Keys are compared as text, so "41" does not find "0041" although the numbers are equal. The
    // failed change must leave the file as it was.
    EXPECT_FALSE(HenkouText(def, screen, 1, "41", false, "on", key, m, &r));
    EXPECT_EQ("変更失敗 （該当なし）: 41", m);
    EXPECT_EQ(TTextDBResult::NotFound, r);
    EXPECT_EQ(before, Read());
    ASSERT_TRUE(HenkouText(def, screen, 1, "0041", false, "on", key, m)) << m;
    EXPECT_EQ("0041\tnew\t\r\n", Read());
    // Deleting follows the same rule as changing: the key has to be given with its leading zeros.
    EXPECT_FALSE(SakujoText("41", false, m));
    ASSERT_TRUE(SakujoText("0041", false, m)) << m;
    EXPECT_EQ("", Read());
}

TEST_F(TextSource, RegisterRacingAnotherProcessGetsTheKeyAfterItsRecord) {
    kel::WriteBytes(file, "0041\tb\t\r\n");
    // Two pipes fix the order of the processes: the child reports on `ready` that it is inside its
    // insert, and waits on `go` before it writes its record.
    int ready[2], go[2];
    ASSERT_EQ(0, pipe(ready));
    ASSERT_EQ(0, pipe(go));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Another writer: takes the lock, says so, and writes its record
        // only when told.
        int k = 0;
        std::string m;
        // The callback gets the next number, here 42, while the insert is still under way.
        // Blocking in it keeps the file locked for as long as the test needs.
        const bool ok = InsertTextDBNext(0, 0, [&](int n, std::string& line, std::string&) {
            char c = 1;
            if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1) return false;
            line = "00" + std::to_string(n) + "\tother\t";
            return true;
        }, k, m);
        // _exit ends the child at once, so it neither returns into the test framework nor runs the
        // exit handlers copied from the parent.
        _exit(ok ? 0 : 1);
    }
    char c = 0;
    // Blocks until the child is inside its callback. Without this wait the parent could register
    // first and take 42 itself.
    ASSERT_EQ(1, read(ready[0], &c, 1));
    ASSERT_EQ(1, write(go[1], &c, 1));  // the other writer goes on while we take our turn
    screen.values = {{2, "mine"}};
    std::string key, m;
    ASSERT_TRUE(HenkouText(def, screen, 0, "", false, "on", key, m)) << m;
    int status = 0;
    // The exit status shows whether the child's insert succeeded, which the parent cannot see
    // otherwise.
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // 43 shows that the highest key was read after the child's record was written; a number worked
    // out earlier would have been 42 again.
    EXPECT_EQ("0043", key);
    EXPECT_EQ("0041\tb\t\r\n0042\tother\t\r\n0043\tmine\t\r\n", Read());
    for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
}

// ---- Database source --------------------------------------------------------------------

class DBSource : public ::testing::Test {
protected:
    // Being the first member, it is destroyed last, after the connection to the database inside
    // the directory.
    kel::TempDir tmp;
    std::string path = tmp / "order.gdb";
    TDM dm;
    // Item 1 is the key, item 2 the required name, item 3 the free note and item 4 the password
    // item.
    TCltDef def = Def({"DBTYPE\t1\t\tx.gdb\tT_ORDER\tSYSDBA\t\t", "Control\tText\t1\t\t\t0\t%key",
                       Edit(0, 2, "FLD_NAME", "\t0\t\ton\t"), Edit(1, 3, "FLD_NOTE"),
                       Edit(2, 4, "FLD_PASS", "\t0\t\t\t#MATCH")});
    TFakeScreen screen;
    // Declared after `dm` and `def`, so it is destroyed before the two objects it was built from.
    std::unique_ptr<TDBRecords> rec;

    void SetUp() override {
        std::string err, m;
        ASSERT_TRUE(fb::CreateDatabase(path, "SYSDBA", "", err)) << err;
        ASSERT_TRUE(dm.ConnectDatabase({"", path, "SYSDBA", "masterkey"}, m)) << dm.ErrorText;
        Exec("create table T_ORDER (FLD_KEY integer not null primary key, FLD_NAME varchar(30), "
             "FLD_NOTE varchar(100), FLD_PASS varchar(20))");
        Exec("insert into T_ORDER values (1, 'Taro', 'x', 'pw')");
        // This is the only row with a null note, and its name shares the start "Hana" with row 3;
        // the search cases rely on both.
        Exec("insert into T_ORDER values (2, 'Hanako', null, 'pw')");
        Exec("insert into T_ORDER values (3, 'Hanabi', 'y', 'pw')");
        rec = std::make_unique<TDBRecords>(dm, def);
        rec->Table = "T_ORDER";
    }
    void Exec(const std::string& sql) {
        std::string err;
        // Each statement is committed at once, so that other transactions can see its effect.
        ASSERT_TRUE(fb::ExecSQL(dm.IBDB, sql, err) && dm.IBDB.Commit(err)) << sql << ": " << err;
    }
    // The keys of the query's rows in their order.
    std::vector<std::string> Keys() {
        // Reads the open query to its end, so a new search has to run before the next call.
        std::vector<std::string> keys;
        std::string err;
        while (dm.IBQuery1.Fetch(err) == fb::Statement::Fetched::Row) keys.push_back(dm.IBQuery1.AsText(0));
        return keys;
    }
    // A row's field read by another statement.
    std::string Field(int key, const std::string& field) {
        fb::Statement s(dm.IBDB);
        std::string err;
        if (!s.Prepare("select " + field + " from T_ORDER where FLD_KEY = ?", err) ||
            !s.SetInteger(0, key, err) || !s.Execute(err) || s.Fetch(err) != fb::Statement::Fetched::Row)
            return "<none>";
        return s.IsNull(0) ? "<null>" : s.AsText(0);
    }
};

TEST_F(DBSource, ConditionsTheirParametersAndTheirRows) {
    struct {
        const char* join;
        std::map<int, std::string> values;
        const char* where;
        std::vector<std::pair<std::string, std::string>> params;
        std::vector<std::string> keys;
    } cases[] = {
        {"AND", {{2, "Hana"}}, "FLD_NAME LIKE :kwd2", {{"kwd2", "%Hana%"}}, {"2", "3"}},
        {"AND", {{3, "#"}}, "FLD_NOTE IS NULL", {}, {"2"}},
        {"AND", {{3, "*"}}, "FLD_NOTE LIKE :kwd3", {{"kwd3", "%"}}, {"1", "3"}},
        {"OR", {{2, "Taro"}, {3, "#"}}, "FLD_NAME LIKE :kwd2 OR FLD_NOTE IS NULL", {{"kwd2", "%Taro%"}}, {"1", "2"}},
        {"AND", {{2, "Hana"}, {3, "y"}}, "FLD_NAME LIKE :kwd2 AND FLD_NOTE LIKE :kwd3",
         {{"kwd2", "%Hana%"}, {"kwd3", "%y%"}}, {"3"}},
    };
    // Each case is checked in three stages: the condition text, its parameters, and the rows a
    // real search returns.
    for (const auto& c : cases) {
        screen.values = c.values;
        TDBCondition cond;
        std::string m;
        // "#" is passed as the mark for null: an item holding just that gives IS NULL and no
        // parameter.
        ASSERT_TRUE(BuildDBCondition(def, screen, c.join, "#", cond, m)) << m;
        EXPECT_EQ(c.where, cond.where);
        // A plain word is wrapped, "Hana" to "%Hana%", but the wildcard "*" alone becomes "%".
        // LIKE is not true for null, so "*" on the note finds rows 1 and 3 and leaves out row 2.
        EXPECT_EQ(c.params, DBConditionParams(cond, "*"));
        ASSERT_TRUE(rec->DBKensaku(1, c.join, screen, m)) << m << " " << dm.ErrorText;
        EXPECT_EQ(c.keys, Keys()) << c.where;
        EXPECT_EQ("検索完了 :" + std::to_string(c.keys.size()) + " 件", m);
    }
}

TEST_F(DBSource, TitleClicksOrderBothWaysAndTheAllRowsSearchKeepsTheOrder) {
    std::string m;
    bool box = true;  // the display-order box
    ASSERT_TRUE(rec->TitleClick(1, box, screen, m)) << m;  // column 1: item 2, FLD_NAME
    EXPECT_FALSE(box);
    // The first click sorts descending. Hanabi comes before Hanako, which comes before Taro, so
    // downwards the keys are 1, 2, 3, and the second click turns them round.
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), Keys());  // Taro, Hanako, Hanabi
    ASSERT_TRUE(rec->TitleClick(1, box, screen, m)) << m;
    EXPECT_EQ((std::vector<std::string>{"3", "2", "1"}), Keys());
    // This search is given no order, so 3, 2, 1 can only come from what the title click left in
    // `rec`.
    ASSERT_TRUE(rec->DBKensaku(0, "AND", screen, m)) << m;
    EXPECT_EQ((std::vector<std::string>{"3", "2", "1"}), Keys());
}

TEST_F(DBSource, InsertTakesAFreeTypedKeyElseTheHighestPlusOne) {
    std::string key, m;
    screen.values = {{1, "15"}, {2, "Jiro"}};
    ASSERT_TRUE(rec->ShinkiDBInsert("15", screen, key, m)) << m << " " << dm.ErrorText;
    ASSERT_TRUE(rec->Commit(m));
    EXPECT_EQ("15", key);
    EXPECT_EQ("登録完了 :15", m);
    EXPECT_EQ("Jiro", Field(15, "FLD_NAME"));
    // Key 15 is taken by now, so the insert falls back to the highest key plus one, even though
    // item 1 on the screen still says 15.
    ASSERT_TRUE(rec->ShinkiDBInsert("15", screen, key, m)) << m;
    EXPECT_EQ("16", key);
    // No required or password checks on insert.
    screen.values = {{3, "n"}};
    ASSERT_TRUE(rec->ShinkiDBInsert("", screen, key, m)) << m;
    EXPECT_EQ("17", key);
    // Item 2 has no control on this screen, so its column stays null although the item is
    // required.
    EXPECT_EQ("<null>", Field(17, "FLD_NAME"));
}

TEST_F(DBSource, ChangeChecksRequiredItemsAndThePassword) {
    std::string m;
    // The empty name is the only thing wrong here. The changed note would be acceptable alone, but
    // must not be saved without the rest.
    screen.values = {{1, "2"}, {2, ""}, {3, "changed"}, {4, "pw"}};
    EXPECT_FALSE(rec->HenkouDB("2", screen, m));
    EXPECT_EQ("入力必須", m);
    EXPECT_EQ("Hanako", Field(2, "FLD_NAME"));
    EXPECT_EQ("<null>", Field(2, "FLD_NOTE"));

    TCltDef guarded = def;
    // The password check on changes is switched on in a copy, so `rec` keeps working without it on
    // the same connection.
    guarded.buttons.passChange = true;
    TDBRecords g(dm, guarded);
    g.Table = "T_ORDER";
    // The required item is filled in first, so that the change gets as far as the password check.
    screen.values[2] = "Hana";
    // SousaCheck compares the password only while the edit is shown; when hidden, the wrong one
    // would pass.
    screen.shown = true;
    screen.password = "wrong";
    EXPECT_FALSE(g.HenkouDB("2", screen, m));
    EXPECT_EQ("パスワード アンマッチ ", m);
    // `rec` and `g` share `dm`, so an edit left open here would still be open for the next change.
    EXPECT_EQ(fb::Table::State::Browse, dm.TblDB.GetState()) << "the edit is cancelled";
    EXPECT_EQ("Hanako", Field(2, "FLD_NAME"));
    screen.password = "pw";
    ASSERT_TRUE(g.HenkouDB("2", screen, m)) << m;
    EXPECT_EQ("変更完了", m);
    EXPECT_EQ("Hana", Field(2, "FLD_NAME"));
    EXPECT_EQ("changed", Field(2, "FLD_NOTE"));
    EXPECT_FALSE(rec->HenkouDB("", screen, m));
    EXPECT_EQ("変更元のレコードが選択されていません", m);
}

TEST_F(DBSource, DeleteOfARowAnotherConnectionDeleted) {
    std::string m;
    ASSERT_TRUE(rec->DBKensaku(0, "AND", screen, m)) << m;
    std::string key;
    screen.values = {{2, "x"}};
    ASSERT_TRUE(rec->ShinkiDBInsert("", screen, key, m));  // the table cursor is open
    ASSERT_TRUE(rec->Commit(m));
    // A second connection with its own transactions stands in for another user of the database.
    TDM other;
    ASSERT_TRUE(other.ConnectDatabase({"", path, "SYSDBA", "masterkey"}, m));
    std::string err;
    ASSERT_TRUE(fb::ExecSQL(other.IBDB, "delete from T_ORDER where FLD_KEY = 3", err) && other.IBDB.Commit(err)) << err;
    // Row 3 is gone although this connection has worked on the table before; the delete must
    // report no match and not success.
    EXPECT_FALSE(rec->SakujoDB("3", screen, m));
    EXPECT_EQ("削除該当無し :3", m);
    // The failed delete must not block the next one on the same cursor.
    ASSERT_TRUE(rec->SakujoDB("1", screen, m)) << m;
    ASSERT_TRUE(rec->Commit(m));
    EXPECT_EQ("<none>", Field(1, "FLD_NAME"));
}

TEST_F(DBSource, NamesBreakingTheIdentifierRuleAreRefused) {
    // SQL cannot take a column name as a bound parameter, so the name has to go into the statement
    // text, where ";" could end the statement.
    TCltDef bad = Def({"DBTYPE\t1\t\tx.gdb\tT_ORDER\tSYSDBA\t\t", "Control\tText\t1\t\t\t0\t%key",
                       Edit(0, 2, "NAME;DROP")});
    TDBRecords r(dm, bad);
    r.Table = "T_ORDER";
    std::string m, key;
    screen.values = {{2, "x"}};
    EXPECT_FALSE(r.DBKensaku(1, "AND", screen, m));
    EXPECT_NE(std::string::npos, m.find("NAME;DROP")) << m;
    // Cleared so that the name found next comes from the insert and not from the search before it.
    m.clear();
    EXPECT_FALSE(r.ShinkiDBInsert("", screen, key, m));
    EXPECT_NE(std::string::npos, m.find("NAME;DROP")) << m;
    r.Table = "T_ORDER;drop";
    EXPECT_FALSE(r.DBKensaku(0, "AND", screen, m));
    // Only the start of the message is compared, which is enough to tell a refused table name from
    // a refused field.
    EXPECT_EQ("テーブル名が不正です: ", m.substr(0, std::string("テーブル名が不正です: ").size()));
    // Reading row 3 shows that the table is still there with its data.
    EXPECT_EQ("3", Field(3, "FLD_KEY"));
}

TEST_F(DBSource, ShowDisplayFillsTheScreenFromTheRow) {
    screen.recordDisplay = true;
    // Set beforehand, so the test can see that showing a row resets it.
    screen.pictureChanged = true;
    EXPECT_TRUE(rec->ShowDisplay("2", screen));
    EXPECT_EQ("Hanako", screen.values[2]);
    EXPECT_EQ("", screen.values[3]);
    EXPECT_FALSE(screen.pictureChanged);
    screen.recordDisplay = false;
    // The call still succeeds with the switch off, but the screen keeps the values of row 2.
    EXPECT_TRUE(rec->ShowDisplay("1", screen));
    EXPECT_EQ("Hanako", screen.values[2]) << "the display switch is off";
}

}  // namespace
