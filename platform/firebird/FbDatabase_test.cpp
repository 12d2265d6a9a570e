// The layer against the real embedded engine, on a database each test
// creates in its own temporary folder.
#include "platform/firebird/FbDatabase.h"

#include <gtest/gtest.h>

#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTable.h"
#include "shared/testing/TempDir.h"

namespace {

// Gives a test a connected database of its own. SetUp creates the file and opens db on it, and the
// helpers run statements through that one connection, so they share its single transaction and see
// rows that are not committed yet.
class FbTest : public testing::Test {
protected:
    // A failed ASSERT here ends SetUp, and gtest then skips the test body, so the tests can take
    // db as connected.
    void SetUp() override {
        path = dir / "test.gdb";
        std::string err;
        ASSERT_TRUE(fb::CreateDatabase(path, "SYSDBA", "masterkey", err)) << err;
        ASSERT_TRUE(db.Connect(path, "SYSDBA", "masterkey", err)) << err;
    }

    // Runs a statement; a table or view made is committed, as the engine
    // knows it only then.
    void Exec(const std::string& sql) {
        std::string err;
        ASSERT_TRUE(fb::ExecSQL(db, sql, err)) << sql << ": " << err;
        // rfind with start 0 can match at position 0 only, which makes this a case-sensitive
        // prefix test. Other statements stay uncommitted in the open transaction; a test that
        // needs them to last has to commit itself.
        if (sql.rfind("CREATE", 0) == 0) {
            ASSERT_TRUE(db.Commit(err)) << err;
        }
    }

    // The first column of every row of a query, as text.
    std::vector<std::string> Column0(const std::string& sql) {
        // A null becomes "<null>", so it can be told from an empty text in the expected list.
        std::vector<std::string> out;
        fb::Statement s(db);
        std::string err;
        // EXPECT rather than ASSERT, since a gtest ASSERT cannot stand in a function that returns
        // a value. The IsOpen test in the loop then keeps a failed Prepare or Execute from going
        // on to Fetch.
        EXPECT_TRUE(s.Prepare(sql, err) && s.Execute(err)) << err;
        while (s.IsOpen() && s.Fetch(err) == fb::Statement::Fetched::Row)
            out.push_back(s.IsNull(0) ? "<null>" : s.AsText(0));
        return out;
    }

    // The order of the members matters: db is declared last and so destroyed first, which closes
    // the connection before the folder object goes.
    kel::TempDir dir;
    std::string path;
    fb::Database db;
};

TEST_F(FbTest, TextBoundAsParameterReadsBackByteForByte) {
    Exec("CREATE TABLE T (K INTEGER NOT NULL PRIMARY KEY, V VARCHAR(40), C CHAR(8))");
    // Kana, kanji with the trail byte 0x5C, NEC "①", the 0xED/0xEE lead bytes, half-width kana.
    const std::string texts[] = {"\x83\x5c\x95\x5c\x81\x5b", "\x87\x40\x87\x54", "\xed\x40\xee\xec",
                                 "\xb1\xb2\xb3 abc", ""};
    std::string err;
    fb::Statement ins(db);
    // The name v stands twice, so one SetText by that name fills both V and C.
    ASSERT_TRUE(ins.Prepare("INSERT INTO T (K, V, C) VALUES (:k, :v, :v)", err)) << err;
    int k = 0;
    for (const std::string& t : texts) {
        // One prepared statement runs five times with keys 1 to 5. The cut to 8 bytes guards the
        // CHAR(8) column; the longest text here has 7 bytes, so none is shortened.
        ASSERT_TRUE(ins.SetInteger("k", ++k, err) && ins.SetText("v", t.substr(0, 8), err) && ins.Execute(err))
            << err;
    }
    // The five rows are not committed; the query sees them because it runs in the same
    // transaction.
    EXPECT_EQ(Column0("SELECT V FROM T ORDER BY K"),
              std::vector<std::string>({"\x83\x5c\x95\x5c\x81\x5b", "\x87\x40\x87\x54", "\xed\x40\xee\xec",
                                        "\xb1\xb2\xb3 abc", ""}));
    // CHAR comes back without its padding.
    EXPECT_EQ(Column0("SELECT C FROM T WHERE K = 1"), std::vector<std::string>({"\x83\x5c\x95\x5c\x81\x5b"}));

    // "髙" (an IBM extension, lead byte 0xFB) is refused with the engine's
    // text, and nothing of the row is written.
    ASSERT_TRUE(ins.SetInteger("k", 9, err) && ins.SetText("v", "\xfb\xfc", err));
    // The refusal comes from Execute, not from SetText: setting a value only stores it, and the
    // engine first sees the bytes when the statement runs.
    EXPECT_FALSE(ins.Execute(err));
    EXPECT_NE(err.find("Cannot transliterate character between character sets"), std::string::npos) << err;
    // Still 5 rows: the failed insert took back only itself and left the transaction with the
    // earlier inserts intact.
    EXPECT_EQ(Column0("SELECT COUNT(*) FROM T"), std::vector<std::string>({"5"}));
}

// A VARYING value read back holds only its used bytes; bound again it finds
// its row (the engine reads the column's whole declared length).
TEST_F(FbTest, ShortVaryingValueReadBackBindsAgain) {
    Exec("CREATE TABLE T (V VARCHAR(40))");
    Exec("INSERT INTO T (V) VALUES ('ab')");
    std::string err;
    fb::Statement sel(db);
    ASSERT_TRUE(sel.Prepare("SELECT V FROM T", err) && sel.Execute(err)) << err;
    ASSERT_EQ(sel.Fetch(err), fb::Statement::Fetched::Row) << err;
    fb::RawValue v;
    // For 'ab' the raw value holds 4 bytes, a 2-byte length and 2 of text, while its declared
    // length is 80 (40 characters of 2 bytes). Execute has to pad the buffer to 82 bytes when the
    // value is bound below.
    ASSERT_TRUE(sel.GetRaw(0, v));
    fb::Statement find(db);
    ASSERT_TRUE(find.Prepare("SELECT COUNT(*) FROM T WHERE V = :v", err) && find.SetRaw(0, v, err) &&
                find.Execute(err))
        << err;
    ASSERT_EQ(find.Fetch(err), fb::Statement::Fetched::Row) << err;
    EXPECT_EQ(find.AsText(0), "1");
}

TEST_F(FbTest, NamedParametersAreBoundInOrderAndQuotedTextIsLeftAlone) {
    Exec("CREATE TABLE T (K INTEGER NOT NULL PRIMARY KEY, V VARCHAR(10))");
    Exec("INSERT INTO T VALUES (1, 'a')");
    Exec("INSERT INTO T VALUES (2, ':x')");
    Exec("INSERT INTO T VALUES (3, 'b')");
    Exec("INSERT INTO T VALUES (4, 'c')");
    fb::Statement s(db);
    std::string err;
    // The ':x' in quotes is data, so the engine gets two markers, kwd1 at index 0 and kwd2 at
    // index 1.
    ASSERT_TRUE(s.Prepare("SELECT K FROM T WHERE V LIKE :kwd1 OR V = ':x' OR K = :kwd2 ORDER BY K", err)) << err;
    ASSERT_EQ(s.ParamCount(), 2);
    EXPECT_EQ(s.ParamName(0), "kwd1");
    EXPECT_EQ(s.ParamName(1), "kwd2");
    // KWD1 finds kwd1 because names are compared without regard to ASCII case. The text "3" is
    // compared with an INTEGER column, which leaves the conversion to the engine.
    ASSERT_TRUE(s.SetText("KWD1", "%a%", err) && s.SetText(1, "3", err) && s.Execute(err)) << err;
    std::vector<std::string> keys;
    while (s.Fetch(err) == fb::Statement::Fetched::Row) keys.push_back(s.AsText("k"));
    // Row 1 matches the LIKE, row 2 the quoted ':x' and row 3 the key; row 4 matches none of them.
    EXPECT_EQ(keys, std::vector<std::string>({"1", "2", "3"}));
    EXPECT_FALSE(s.SetText("x", "a", err)) << "a name that only stands inside quotes is no parameter";
}

TEST_F(FbTest, TablesAndColumns) {
    Exec("CREATE TABLE B_TBL (K INTEGER NOT NULL PRIMARY KEY)");
    Exec("CREATE TABLE A_TBL (K INTEGER)");
    Exec("CREATE VIEW V_VIEW AS SELECT K FROM A_TBL");
    Exec("CREATE TABLE TYPES (A VARCHAR(20), B CHAR(10), C SMALLINT, D INTEGER, E FLOAT, F DOUBLE PRECISION,"
         " G NUMERIC(9,2), H DECIMAL(5,1), I DATE, J BLOB SUB_TYPE 0, L BLOB SUB_TYPE 1,"
         " M VARCHAR(5) CHARACTER SET ASCII)");
    std::string err;
    std::vector<std::string> names;
    ASSERT_TRUE(fb::TableNames(db, names, err)) << err;
    // B_TBL was made first, so the order shows the sorting by name, and the missing V_VIEW shows
    // that views are left out.
    EXPECT_EQ(names, std::vector<std::string>({"A_TBL", "B_TBL", "TYPES"}));

    std::vector<fb::Column> cols;
    // The lower-case name works because it enters the SQL text unquoted, where the engine ignores
    // case.
    ASSERT_TRUE(fb::Columns(db, "types", cols, err)) << err;
    const std::vector<std::tuple<std::string, int, int>> want = {
        {"A", 1, 20}, {"B", 23, 10}, {"C", 2, 0},  {"D", 3, 0},  {"E", 6, 0},  {"F", 6, 0},
        {"G", 8, 0},  {"H", 8, 0},   {"I", 11, 0}, {"J", 15, 0}, {"L", 16, 0}, {"M", 1, 5}};
    // An ASSERT, because the loop below indexes cols by the length of want.
    ASSERT_EQ(cols.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(cols[i].name, std::get<0>(want[i]));
        EXPECT_EQ(cols[i].dataType, std::get<1>(want[i])) << cols[i].name;
        EXPECT_EQ(cols[i].size, std::get<2>(want[i])) << cols[i].name;
    }
    // Dialect 1 refuses TIME; the engine's text is passed on.
    EXPECT_FALSE(fb::ExecSQL(db, "CREATE TABLE TM (T TIME)", err));
    EXPECT_FALSE(err.empty());
}

TEST_F(FbTest, ValuesAsText) {
    Exec("CREATE TABLE T (K INTEGER NOT NULL PRIMARY KEY, N NUMERIC(9,2), F DOUBLE PRECISION, D DATE, E INTEGER)");
    Exec("INSERT INTO T VALUES (1, -3.05, 0.1, '2024-02-29 13:04:05', NULL)");
    Exec("INSERT INTO T VALUES (2, 4, 2.5, '2024-03-01', 7)");
    fb::Statement s(db);
    std::string err;
    ASSERT_TRUE(s.Prepare("SELECT * FROM T ORDER BY K", err) && s.Execute(err)) << err;
    ASSERT_EQ(s.Fetch(err), fb::Statement::Fetched::Row) << err;
    EXPECT_EQ(s.AsText("N"), "-3.05");
    EXPECT_EQ(s.AsText("F"), "0.1");
    // The time is shown because it is not midnight; the second row has no time part and gives the
    // date alone.
    EXPECT_EQ(s.AsText("D"), "2024/02/29 13:04:05");
    EXPECT_TRUE(s.IsNull("E"));
    long long n = 0;
    // -3.05 has a fraction, so it is refused as an integer rather than cut to -3.
    EXPECT_FALSE(s.AsInteger(1, n));
    // Column 4 is E, which is null in this row; a null gives false, not 0.
    EXPECT_FALSE(s.AsInteger(4, n));
    ASSERT_EQ(s.Fetch(err), fb::Statement::Fetched::Row) << err;
    EXPECT_EQ(s.AsText("N"), "4.00");
    EXPECT_EQ(s.AsText("D"), "2024/03/01");
    // The text is "4.00", yet the value is whole, so it can be read as the integer 4.
    EXPECT_TRUE(s.AsInteger(1, n));
    EXPECT_EQ(n, 4);
    EXPECT_EQ(s.Fetch(err), fb::Statement::Fetched::End);
}

TEST_F(FbTest, CommitRetainingKeepsACursorReadableAndCommitClosesIt) {
    Exec("CREATE TABLE T (K INTEGER NOT NULL PRIMARY KEY)");
    for (int k = 1; k <= 3; ++k) Exec("INSERT INTO T VALUES (" + std::to_string(k) + ")");
    std::string err;
    fb::Statement s(db);
    ASSERT_TRUE(s.Prepare("SELECT K FROM T ORDER BY K", err) && s.Execute(err)) << err;
    ASSERT_EQ(s.Fetch(err), fb::Statement::Fetched::Row);
    ASSERT_TRUE(db.CommitRetaining(err)) << err;
    // The first fetch read row 1; getting row 2 here shows that the cursor kept its place across
    // the retaining commit.
    ASSERT_EQ(s.Fetch(err), fb::Statement::Fetched::Row) << err;
    EXPECT_EQ(s.AsText(0), "2");
    ASSERT_TRUE(db.Commit(err)) << err;
    EXPECT_FALSE(s.IsOpen());
    // A closed cursor gives Error, not End, so a caller cannot take a lost cursor for the end of
    // the rows.
    EXPECT_EQ(s.Fetch(err), fb::Statement::Fetched::Error);
    // The statement stays prepared for the next transaction.
    ASSERT_TRUE(s.Execute(err)) << err;
    EXPECT_EQ(s.Fetch(err), fb::Statement::Fetched::Row) << err;
}

TEST_F(FbTest, RollbackUndoes) {
    Exec("CREATE TABLE T (K INTEGER NOT NULL PRIMARY KEY)");
    std::string err;
    // Exec has already committed the CREATE, so no transaction is open here and Commit has to
    // succeed with nothing to end.
    ASSERT_TRUE(db.Commit(err)) << err;
    // This insert starts a new transaction, which is the only work the rollback undoes.
    Exec("INSERT INTO T VALUES (1)");
    ASSERT_TRUE(db.Rollback(err)) << err;
    EXPECT_EQ(Column0("SELECT COUNT(*) FROM T"), std::vector<std::string>({"0"}));
}

TEST(FbConnect, FailuresAreMessagesWithoutThePassword) {
    kel::TempDir dir;
    // The file exists but holds no valid database header, so the engine itself has to refuse it.
    kel::WriteBytes(dir / "damaged.gdb", std::string(8192, 'x'));
    for (const std::string& name : {dir / "missing.gdb", dir / "damaged.gdb"}) {
        fb::Database db;
        std::string err;
        EXPECT_FALSE(db.Connect(name, "SYSDBA", "Secret99", err)) << name;
        EXPECT_FALSE(db.Connected());
        EXPECT_FALSE(err.empty());
        EXPECT_EQ(err.find("Secret99"), std::string::npos) << err;
        // A statement may be made on a closed database; Prepare is where it fails, before the
        // engine is called.
        fb::Statement s(db);
        EXPECT_FALSE(s.Prepare("SELECT 1 FROM RDB$DATABASE", err));
    }
}

TEST(FbNames, RefusedBeforeAnyStatementRuns) {
    // Not even connected: the name is refused first, so the message is the
    // identifier rule's and names it.
    fb::Database db;
    // One way to break the rule per name: a forbidden character, a hyphen, and 32 bytes where 31
    // are allowed.
    for (const std::string& name : {std::string("T;DROP"), std::string("FLD-1"), std::string(32, 'A')}) {
        std::string err;
        std::vector<fb::Column> cols;
        EXPECT_FALSE(fb::Columns(db, name, cols, err));
        EXPECT_NE(err.find(name), std::string::npos) << err;
        fb::Table t(db);
        t.SetTableName(name);
        // Cleared before each call, so a message left by the previous one cannot satisfy the next
        // check.
        err.clear();
        EXPECT_FALSE(t.Open(err));
        EXPECT_NE(err.find(name), std::string::npos) << err;
        err.clear();
        EXPECT_FALSE(t.DropTable(err));
        EXPECT_NE(err.find(name), std::string::npos) << err;
        err.clear();
        EXPECT_FALSE(t.DeleteAll(err));
        EXPECT_NE(err.find(name), std::string::npos) << err;
    }
}

}  // namespace
