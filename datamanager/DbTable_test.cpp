// The database page's model against the embedded engine, on databases each
// test creates, with the layout and definition files in a temporary DB
// folder.
#include "datamanager/DataModel.h"
#include "datamanager/DbTable.h"

#include <gtest/gtest.h>

#include "platform/firebird/FbDatabase.h"
#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "platform/secret/Secret.h"
#include "shared/core/TextUtil.h"
#include "shared/db/DM.h"
#include "shared/gui/DialogService.h"
#include "shared/testing/TempDir.h"

namespace {

using tolvane::TFieldRow;

// Records the event names in the order they are sent and ignores the program name and the flag, so
// tests can check both what was reported and that nothing was.
class Reports : public tolvane::TGuideReporter {
public:
    std::vector<std::string> events;
    void SendGuide(const std::string&, const std::string& event, bool) override { events.push_back(event); }
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

std::string FileText(const std::string& path) {
    std::string data;
    pfs::ReadFile(path, data);
    return data;
}

const char* const kMaru = "○";

// Builds a field row from a type number, so that caption and ix always agree. The primary mark
// follows from the number "1".
TFieldRow Row(const std::string& n, const std::string& name, int ix, const std::string& size, bool hissu,
              bool kanji, const std::string& sample = "") {
    return {n, name, tolvane::TolvaneDBTypes[ix].name, size, hissu ? kMaru : "", n == "1" ? kMaru : "",
            kanji ? kMaru : "", std::to_string(ix), sample};
}

// Gives each test its own database file, DB folder and model. The model works on a real TDM, while
// dialogs are answered from a script and status texts land in panels.
class DbModel : public testing::Test {
protected:
    void SetUp() override {
        path = dir / "t.gdb";
        std::string err;
        ASSERT_TRUE(fb::CreateDatabase(path, "SYSDBA", "", err)) << err;
        dbDir = dir / "User/Guest/DB";
        ASSERT_TRUE(pfs::MakeDirs(dbDir));
        // The order is server, database, user, password. The empty server goes with a plain file
        // path as the database.
        m.db = {"", path, "SYSDBA", "masterkey"};
        m.dbDir = dbDir;
        // Only the name is set; the data folder is not made here, so a test that needs it creates
        // it.
        m.dataDir = dir / "User/Guest/Data";
        m.user = "Guest";
        m.status = [this](int panel, const std::string& text) { panels[panel] = text; };
        SetGuideReporter(&reports);
    }
    // The reporter is a member of the fixture, so it is unhooked before it is destroyed.
    void TearDown() override { SetGuideReporter(nullptr); }

    // A failed ASSERT leaves only this helper, not the test that called it, and the test then runs
    // on with the failure recorded.
    void Connect() {
        std::string msg;
        ASSERT_TRUE(m.ConnectDB(msg)) << dm.ErrorText;
    }
    // Commits at once, so that the model's own statements find the change and no transaction is
    // left open.
    void Exec(const std::string& sql) {
        std::string err;
        ASSERT_TRUE(fb::ExecSQL(dm.IBDB, sql, err) && dm.IBDB.Commit(err)) << sql << ": " << err;
    }
    std::vector<fb::Column> Columns(const std::string& table) {
        std::vector<fb::Column> cols;
        std::string err;
        // EXPECT is used because googletest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(fb::Columns(dm.IBDB, table, cols, err)) << err;
        return cols;
    }

    kel::TempDir dir;
    std::string path, dbDir;
    TDM dm;
    // Keeps a reference to dm, so it has to be declared after it: members are built in this order
    // and destroyed in reverse.
    tolvane::TDbModel m{dm};
    Reports reports;
    TScriptedDialogs dialogs;
    std::string panels[3];
};

// Compares the exact statement text and then reads the columns back from the engine, so a
// statement that looks right but makes another column is caught as well.
TEST_F(DbModel, CreateStatementsRunAndMatchTheirMetadata) {
    struct Case {
        const char* table;
        std::vector<TFieldRow> rows;
        const char* statement;
        bool picture;
        std::vector<std::pair<int, int>> typeAndSize;  // per column
    };
    // NOSIZE has an empty size and must come out as 30. THREE has its kanji mark off on FLD_003,
    // which brings in the ASCII character set. PIC is the one case with a picture column. The
    // expected types are what fb::Columns reports, not the codes of TolvaneDBTypes: type 8 has
    // code 15 there and reads back as 16.
    const Case cases[] = {
        {"ONE", {Row("1", "FLD_KEY", 0, "0", true, false)},
         "CREATE TABLE  ONE\n(\n  FLD_KEY      INTEGER  NOT NULL  PRIMARY KEY\n)\n", false, {{3, 0}}},
        {"THREE",
         {Row("1", "FLD_KEY", 0, "0", true, false), Row("2", "FLD_002", 3, "30", false, true),
          Row("3", "FLD_003", 4, "10", false, false)},
         "CREATE TABLE  THREE\n(\n"
         "  FLD_KEY      INTEGER  NOT NULL  PRIMARY KEY,\n"
         "  FLD_002      VARCHAR(30) ,\n"
         "  FLD_003      CHAR(10) CHARACTER SET ASCII \n)\n",
         false, {{3, 0}, {1, 30}, {23, 10}}},
        {"NOSIZE", {Row("1", "FLD_KEY", 0, "0", true, false), Row("2", "FLD_002", 3, "", false, true)},
         "CREATE TABLE  NOSIZE\n(\n  FLD_KEY      INTEGER  NOT NULL  PRIMARY KEY,\n  FLD_002      VARCHAR(30) \n)\n",
         false, {{3, 0}, {1, 30}}},
        {"PIC",
         {Row("1", "FLD_KEY", 0, "0", true, false), Row("2", "FLD_IMAGE", 7, "", false, true),
          Row("3", "FLD_MEMO", 8, "", false, true)},
         "CREATE TABLE  PIC\n(\n  FLD_KEY      INTEGER  NOT NULL  PRIMARY KEY,\n"
         "  FLD_IMAGE    BLOB SUB_TYPE 0 ,\n  FLD_MEMO     BLOB SUB_TYPE 1 \n)\n",
         true, {{3, 0}, {15, 0}, {16, 0}}},
    };
    Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        m.SetTable(c.table);
        m.fields = c.rows;
        std::string msg;
        ASSERT_TRUE(m.CreateTable(msg)) << msg << "\n" << Joined(m.memo);
        EXPECT_EQ(msg, "テーブル作成完了");
        EXPECT_EQ(Joined(m.memo), c.statement);
        // The flag starts as true, so the first case already shows that building a statement
        // without pictures clears it.
        EXPECT_EQ(m.picture, c.picture);
        const std::vector<fb::Column> cols = Columns(c.table);
        ASSERT_EQ(cols.size(), c.rows.size());
        for (std::size_t i = 0; i < cols.size(); ++i) {
            EXPECT_EQ(cols[i].name, c.rows[i].name);
            EXPECT_EQ(cols[i].dataType, c.typeAndSize[i].first) << cols[i].name;
            EXPECT_EQ(cols[i].size, c.typeAndSize[i].second) << cols[i].name;
        }
        EXPECT_NE(std::find(m.tables.begin(), m.tables.end(), c.table), m.tables.end())
            << "the reconnect lists the new table";
    }
}

// Refusals must happen before any SQL is run, so besides the messages the test looks at the tables
// that exist afterwards.
TEST_F(DbModel, RefusedRowsRunNothing) {
    Connect();
    struct Case {
        std::string table;
        TFieldRow bad;
        const char* named;
    };
    // One case for each reason in CheckRows: the TIME type 6, a hyphen in a field name, and a
    // table name that carries more than a name.
    const Case cases[] = {
        {"T", Row("2", "FLD_002", 6, "", false, false), "FLD_002"},
        {"T", Row("2", "FLD-2", 3, "10", false, true), "FLD-2"},
        {"T;DROP", Row("2", "FLD_002", 3, "10", false, true), "T;DROP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        m.SetTable(c.table);
        // The first row is valid, so the refusal has to come from the second row or from the table
        // name.
        m.fields = {Row("1", "FLD_KEY", 0, "0", true, false), c.bad};
        reports.events.clear();
        std::string msg;
        EXPECT_FALSE(m.CreateTable(msg));
        EXPECT_NE(msg.find(c.named), std::string::npos) << msg;
        // Creating writes its refusal to panel 0. AddTBLField uses panel 1, so here only its
        // message is checked.
        EXPECT_NE(panels[0].find(c.named), std::string::npos);
        EXPECT_FALSE(m.AddTBLField(msg));
        EXPECT_NE(msg.find(c.named), std::string::npos) << msg;
        EXPECT_TRUE(reports.events.empty());
    }
    std::vector<std::string> names;
    std::string err;
    ASSERT_TRUE(fb::TableNames(dm.IBDB, names, err));
    EXPECT_TRUE(names.empty()) << "no table was made";

    // "SQL表示": the statement stays in the memo; nothing runs or reports.
    m.sqlOnly = true;
    m.SetTable("T");
    m.fields = {Row("1", "FLD_KEY", 0, "0", true, false)};
    std::string msg;
    // False although nothing went wrong: the statement was built and deliberately not run.
    EXPECT_FALSE(m.CreateTable(msg));
    EXPECT_EQ(m.memo.front(), "CREATE TABLE  T");
    ASSERT_TRUE(fb::TableNames(dm.IBDB, names, err));
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(reports.events.empty());

    // Without a connection: the message box, nothing built.
    m.sqlOnly = false;
    m.DisConnectDB(msg);
    // The answer has to be queued before the call that opens the box.
    dialogs.AnswerNext(idOK);
    EXPECT_FALSE(m.CreateTable(msg));
    // Exactly one box in the whole test, so the refusals above did not open any.
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_NE(dialogs.Shown()[0].find("データベースに接続していません"), std::string::npos);
}

TEST_F(DbModel, AddDropEmptyAndDropTables) {
    Connect();
    Exec("CREATE TABLE A (FLD_KEY INTEGER NOT NULL PRIMARY KEY, FLD_002 VARCHAR(30))");
    Exec("CREATE TABLE B (FLD_KEY INTEGER NOT NULL PRIMARY KEY)");
    Exec("INSERT INTO A VALUES (1, 'x')");

    // Two of four exist: only the new ones are added and counted.
    m.SetTable("A");
    // FLD_KEY and FLD_002 are already in A and their statements fail; FLD_003 and FLD_004 are new,
    // which gives the count of 2.
    m.fields = {Row("1", "FLD_KEY", 0, "0", true, false), Row("2", "FLD_002", 3, "30", false, true),
                Row("3", "FLD_003", 3, "20", false, true), Row("4", "FLD_004", 1, "", false, false)};
    std::string msg;
    ASSERT_TRUE(m.AddTBLField(msg)) << msg;
    EXPECT_EQ(msg, "フィールド定義　追加完了 2 件");
    EXPECT_EQ(Columns("A").size(), 4u);
    // A second run finds all four columns present, so none is added and the call fails.
    EXPECT_FALSE(m.AddTBLField(msg)) << "nothing new";
    EXPECT_EQ(msg.rfind("フィールド定義　追加失敗 :", 0), 0u) << msg;

    // Dropping the checked fields of the display leaves the unchecked.
    ASSERT_TRUE(m.HyoujiField(msg)) << msg;
    // Four rows stand against four columns, so there is no mismatch and every mark is on.
    ASSERT_EQ(m.display.checked, std::vector<bool>(4, true));
    // Marks the second and fourth columns, FLD_002 and FLD_004. That leaves FLD_KEY and FLD_003,
    // so the latter moves up to index 1.
    m.display.checked = {false, true, false, true};
    ASSERT_TRUE(m.DropTBLField(msg)) << msg;
    EXPECT_EQ(msg, "フィールド削除完了 :2 件");
    std::vector<fb::Column> cols = Columns("A");
    ASSERT_EQ(cols.size(), 2u);
    EXPECT_EQ(cols[1].name, "FLD_003");

    // Emptying: No keeps the rows, Yes empties the open table.
    ASSERT_TRUE(m.OpenTable(msg));
    dialogs.AnswerNext(idNo);
    EXPECT_FALSE(m.EmptyTable(msg));
    dialogs.AnswerNext(idYes);
    ASSERT_TRUE(m.EmptyTable(msg));
    EXPECT_EQ(msg, "テーブル消去完了");
    // EmptyTable closed the table, so it is opened again before the records are counted.
    ASSERT_TRUE(m.OpenTable(msg));
    EXPECT_EQ(dm.TblDB.RecordCount(), 0);

    // With A open and B typed, the drop names and drops B.
    m.SetTable("B");
    dialogs.AnswerNext(idYes);
    ASSERT_TRUE(m.DropTable(msg));
    EXPECT_EQ(msg, "テーブル削除完了");
    // A shown dialog is recorded as its title, a bar and its text.
    EXPECT_EQ(dialogs.Shown().back(), "Kelvodra Quentara|削除ＯＫ？ :B");
    // The list was read again after the drop, without a new connection.
    EXPECT_EQ(m.tables, std::vector<std::string>{"A"});
}

// Follows one table from the import items to the saved layout, then checks that a mismatch and a
// bad name each leave file and registry alone.
TEST_F(DbModel, TableLayoutFileAfterLayoutImportAndDisplay) {
    Connect();
    m.db.server = "";
    m.jouken = "J";
    // Without serial the item "01 番号" gives way to the key row, so two items make two rows and
    // "名前" belongs to FLD_002.
    m.LayoutFromTargets({"01 番号", "02 名前"}, false, "T");
    ASSERT_EQ(m.fields.size(), 2u);
    EXPECT_EQ(m.fields[1].sample, "名前");
    EXPECT_EQ(m.layoutName, "T_disp");
    std::string msg;
    ASSERT_TRUE(m.CreateTable(msg)) << msg;
    ASSERT_TRUE(m.HyoujiField(msg)) << msg;
    ASSERT_TRUE(m.BtHanneiClick(msg)) << msg;
    const std::string text = FileText(dbDir + "/T_disp.mst");
    std::vector<std::string> lines = SplitLines(text);
    // Six setting lines and one line for each of the two fields.
    ASSERT_EQ(lines.size(), 8u) << text;
    EXPECT_EQ(lines[0], "#\tSERVER\t");
    EXPECT_EQ(lines[1], "#\tDATABASE\t" + path);
    EXPECT_EQ(lines[2], "#\tUSER\tSYSDBA");
    ASSERT_EQ(lines[3].rfind("#\tPASS\t", 0), 0u);
    std::string pass, err;
    // The prefix "#\tPASS\t" is seven bytes long; the rest is the protected password, which has to
    // turn back into the original.
    ASSERT_TRUE(sec::UnprotectText(lines[3].substr(7), pass, err)) << err;
    EXPECT_EQ(pass, "masterkey");
    EXPECT_EQ(lines[4], "#\tTABLE\tT");
    EXPECT_EQ(lines[5], "#\tJOUKEN\tJ");
    // The integer has size 0 and so a display length of 10. Its kanji mark is empty, which leaves
    // the line ending in a tab.
    EXPECT_EQ(lines[6], "0\ton\tFLD_KEY\t整数\t0\t10\t連番\t3\t");
    EXPECT_EQ(lines[7], "1\ton\tFLD_002\t可変長文字列\t30\t30\t名前\t1\t○");
    EXPECT_NE(text.find("\r\n"), std::string::npos);
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    EXPECT_EQ(r.ReadString("Setting", "fmWizard.EditLayout", ""), "T_disp");

    // The whole run reported in order.
    const std::vector<std::string> want = {"CreateTable", "TableField", "END"};
    EXPECT_EQ(reports.events, want);

    // A field list shorter than the table: no check marks, no file.
    m.fields.pop_back();
    // Displaying still succeeds with one row against two columns; only the flag and the cleared
    // marks show the difference, and saving is what refuses.
    ASSERT_TRUE(m.HyoujiField(msg));
    EXPECT_TRUE(m.display.mismatch);
    EXPECT_EQ(m.display.checked, std::vector<bool>(2, false));
    m.layoutName = "Other";
    EXPECT_FALSE(m.BtHanneiClick(msg));
    EXPECT_EQ(msg, "レイアウト　アンマッチ");
    EXPECT_FALSE(pfs::Exists(dbDir + "/Other.mst"));
    // The registry still has the name of the last layout that was really written.
    EXPECT_EQ(r.ReadString("Setting", "fmWizard.EditLayout", ""), "T_disp");

    // A layout name that is no bare name writes nothing.
    m.fields = {Row("1", "FLD_KEY", 0, "0", true, false), Row("2", "FLD_002", 3, "30", false, true)};
    // With two rows again the display matches the table, so the bad layout name is the only thing
    // left to refuse.
    ASSERT_TRUE(m.HyoujiField(msg));
    m.layoutName = "a/b";
    EXPECT_FALSE(m.BtHanneiClick(msg));
    EXPECT_NE(msg.find("a/b"), std::string::npos);
    EXPECT_FALSE(pfs::Exists(dbDir + "/a"));
}

// This layout is made from the items alone, so the test never connects to the database.
TEST_F(DbModel, TextLayoutFile) {
    std::string msg;
    const std::vector<std::string> targets = {"01 名前", "02 住所"};
    ASSERT_TRUE(m.BtEntryLayoutClick(targets, true, "Shop", msg)) << msg;
    EXPECT_EQ(FileText(dbDir + "/Shop_text.mst"),
              "# テキストベース\r\n0\ton\t連番\t\t\t\t連番\t\t○\r\n"
              "1\ton\t名前\t\t\t\t名前\t\t○\r\n2\ton\t住所\t\t\t\t住所\t\t○\r\n");
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    EXPECT_EQ(r.ReadString("Setting", "fmWizard.EditLayout", ""), "Shop_text");
    // The same name is written again without a question, since this method does not ask before
    // overwriting. Without serial the numbers start at the first item.
    ASSERT_TRUE(m.BtEntryLayoutClick(targets, false, "Shop", msg)) << msg;
    EXPECT_EQ(FileText(dbDir + "/Shop_text.mst"),
              "# テキストベース\r\n0\ton\t名前\t\t\t\t名前\t\t○\r\n1\ton\t住所\t\t\t\t住所\t\t○\r\n");
    // The data name itself is refused; the message gives it without "_text".
    EXPECT_FALSE(m.BtEntryLayoutClick(targets, false, "../Shop", msg));
    EXPECT_NE(msg.find("../Shop"), std::string::npos);
}

// Checks the round trip of the field definitions, and then the question asked when one kind of
// file would replace the other under the same name.
TEST_F(DbModel, FieldDefinitionsAndConditions) {
    m.SetTable("T");
    m.fields = {Row("1", "FLD_KEY", 0, "0", true, false, "連番"), Row("2", "FLD_002", 3, "", false, true, "名前")};
    std::string msg;
    ASSERT_TRUE(m.SaveFieldDef(msg)) << msg;
    // Nine values, each followed by a tab. The second row has empty size, hissu and primary
    // values, so four tabs stand in a row; dropping an empty value would shift the columns after
    // it.
    EXPECT_EQ(FileText(dbDir + "/T.mst"),
              "1\tFLD_KEY\t整数\t0\t○\t○\t\t0\t連番\t\r\n2\tFLD_002\t可変長文字列\t\t\t\t○\t3\t名前\t\r\n");
    const std::vector<TFieldRow> saved = m.fields;
    m.fields.clear();
    ASSERT_TRUE(m.LoadFieldDef(msg)) << msg;
    ASSERT_EQ(m.fields.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(m.fields[i].name, saved[i].name);
        // The empty size of the second row has to come back empty and not as a default.
        EXPECT_EQ(m.fields[i].size, saved[i].size);
        EXPECT_EQ(m.fields[i].ix, saved[i].ix);
        EXPECT_EQ(m.fields[i].sample, saved[i].sample);
    }

    // Conditions over the table's field definitions: asked first; No keeps them.
    m.jouken = "T";
    dialogs.AnswerNext(idNo);
    EXPECT_FALSE(m.SaveJouken(msg));
    EXPECT_EQ(FileText(dbDir + "/T.mst").substr(0, 2), "1\t");
    // And the reverse.
    m.jouken = "J";
    // J.mst does not exist yet, so this save asks nothing, and the count of two dialogs below
    // depends on that.
    ASSERT_TRUE(m.SaveJouken(msg)) << msg;
    m.SetTable("J");
    dialogs.AnswerNext(idNo);
    EXPECT_FALSE(m.SaveFieldDef(msg));
    EXPECT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_EQ(FileText(dbDir + "/J.mst").substr(0, 9), "DATABASE\t");
}

// Reads a conditions file from a model whose user, database fields and table were all reset, so
// what is found afterwards must come from the file.
TEST_F(DbModel, ConditionsReadSwitchConnectOpenAndDisplay) {
    {
        std::string err;
        Connect();
        Exec("CREATE TABLE T (FLD_KEY INTEGER NOT NULL PRIMARY KEY, FLD_002 VARCHAR(30))");
        // Disconnected here so that the connection found at the end is the one LoadJouken made.
        dm.IBDB.Disconnect();
    }
    const std::string other = dir / "User/Other/DB";
    ASSERT_TRUE(pfs::MakeDirs(other));
    // Saved by Other, read by Guest from Other's folder.
    m.user = "Other";
    m.dbDir = other;
    m.SetTable("T");
    m.jouken = "Cond";
    std::string msg;
    ASSERT_TRUE(m.SaveJouken(msg)) << msg;
    // The password must not stand in the file in readable form.
    EXPECT_EQ(FileText(other + "/Cond.mst").find("masterkey"), std::string::npos);

    std::vector<std::string> switched;
    // Plays the program's part: it records the user and moves the DB folder along with it.
    m.switchUser = [&](const std::string& u) {
        switched.push_back(u);
        m.dbDir = dir / ("User/" + u + "/DB");
        return true;
    };
    // The DB folder stays that of Other while the user is Guest, so the file is found and its user
    // differs from the current one, which triggers the switch.
    m.user = "Guest";
    m.db = {};
    m.SetTable("");
    ASSERT_TRUE(m.LoadJouken(msg)) << msg << " " << dm.ErrorText;
    EXPECT_EQ(msg, "完了");
    EXPECT_EQ(switched, std::vector<std::string>{"Other"});
    EXPECT_EQ(m.user, "Other");
    EXPECT_EQ(m.db.database, path);
    EXPECT_EQ(m.db.password, "masterkey");
    EXPECT_TRUE(dm.IBDB.Connected());
    EXPECT_EQ(dm.TblDB.TableName(), "T");
    // The names are filled by HyoujiField, the last step of the read. The empty field list is a
    // mismatch, which does not stop the display.
    EXPECT_EQ(m.display.names, (std::vector<std::string>{"FLD_KEY", "FLD_002"}));

    // A "USER" of "../x": refused with the name, nothing switched.
    kel::WriteBytes(other + "/Bad.mst", "DATABASE\t/elsewhere.gdb\r\nUSER\t../x\r\nTABLE\tZ\r\n");
    // In this file the DATABASE line comes before the bad USER, so a database value has already
    // been read when the refusal comes. The old database and table must still be in place.
    m.jouken = "Bad";
    switched.clear();
    EXPECT_FALSE(m.LoadJouken(msg));
    EXPECT_NE(msg.find("../x"), std::string::npos);
    EXPECT_TRUE(switched.empty());
    EXPECT_EQ(m.db.database, path);
    EXPECT_EQ(m.table, "T");
}

// The first line ends in CR LF and the second in LF; both endings must go, and the last one must
// not add an empty line.
TEST_F(DbModel, HeadingsFile) {
    ASSERT_TRUE(pfs::MakeDirs(m.dataDir));
    kel::WriteBytes(m.dataDir + "/Shop.mds", "名前\r\n住所\n");
    std::vector<std::string> lines;
    std::string msg;
    ASSERT_TRUE(m.LoadMidashi("Shop", lines, msg));
    EXPECT_EQ(lines, (std::vector<std::string>{"名前", "住所"}));
    EXPECT_EQ(msg, "読込完了:" + m.dataDir + "/Shop.mds");
    // A valid name without a file takes the read-failure path, not the name refusal.
    EXPECT_FALSE(m.LoadMidashi("None", lines, msg));
    EXPECT_EQ(msg.rfind("読込失敗:", 0), 0u);
}

}  // namespace
