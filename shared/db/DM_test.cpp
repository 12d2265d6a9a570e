// TDM against the embedded engine, on databases made in temporary folders.
#include "shared/db/DM.h"

#include <gtest/gtest.h>

#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
#include "shared/testing/TempDir.h"

namespace {

// Each test gets a fresh fixture, hence its own folder and empty database. The members are
// destroyed in reverse order, so dm lets go of the file before dir is destroyed.
class DMTest : public testing::Test {
protected:
    void SetUp() override {
        path = dir / "dm.gdb";
        std::string err;
        ASSERT_TRUE(fb::CreateDatabase(path, "SYSDBA", "", err)) << err;
    }

    void Connect() {
        std::string msg;
        ASSERT_TRUE(dm.ConnectDatabase({"", path, "SYSDBA", "masterkey"}, msg)) << dm.ErrorText;
    }

    // Runs on dm's own connection, so Connect must come first. The commit makes a new table usable
    // by the next statement. A failed ASSERT here leaves only this helper; the test body goes on.
    void Exec(const std::string& sql) {
        std::string err;
        ASSERT_TRUE(fb::ExecSQL(dm.IBDB, sql, err) && dm.IBDB.Commit(err)) << sql << ": " << err;
    }

    kel::TempDir dir;
    std::string path;
    TDM dm;
};

TEST_F(DMTest, ConnectWithAnEmptyServerOpensTheLocalFile) {
    std::string msg;
    EXPECT_TRUE(dm.ConnectDatabase({"", path, "SYSDBA", "masterkey"}, msg)) << dm.ErrorText;
    EXPECT_EQ(msg, "ＤＢオープン完了");
    EXPECT_TRUE(dm.IBDB.Connected());
    EXPECT_EQ(dm.IBDB.Name(), path);

    // A missing file: the fixed message, and the connection is closed.
    EXPECT_FALSE(dm.ConnectDatabase({"", dir / "missing.gdb", "SYSDBA", "masterkey"}, msg));
    EXPECT_EQ(msg, "ＤＢオープン失敗");
    EXPECT_FALSE(dm.IBDB.Connected());
    // The fixed message gives no cause; the engine's reason is found only in ErrorText.
    EXPECT_FALSE(dm.ErrorText.empty());
}

TEST_F(DMTest, LongNamesAreNotCut) {
    // Past 160 bytes of path and 20 of user and password: the file itself opens.
    const std::string deep = dir / (std::string(100, 'd') + "/" + std::string(100, 'e'));
    const std::string longPath = deep + "/long.gdb";
    std::string err, msg;
    ASSERT_TRUE(pfs::MakeDirs(deep));
    ASSERT_TRUE(fb::CreateDatabase(longPath, "SYSDBA", "", err)) << err;
    // The two folder names, the slash between them and "/long.gdb" already make 210 characters,
    // before the temporary folder is counted.
    ASSERT_GT(longPath.size(), 200u);
    // The user and password differ from those the database was created with. The embedded engine
    // does not check the password for a local file, so the connection tests only that long texts
    // are accepted.
    EXPECT_TRUE(dm.ConnectDatabase({"", longPath, std::string(25, 'U'), std::string(25, 'p')}, msg))
        << dm.ErrorText;
    EXPECT_EQ(dm.DBConnect.database, longPath);
}

TEST_F(DMTest, NextKeyIsTheHighestKeyPlusOne) {
    Connect();
    Exec("CREATE TABLE T (FLD_KEY INTEGER NOT NULL PRIMARY KEY, FLD_002 VARCHAR(10))");
    Exec("CREATE TABLE S (FLD_KEY VARCHAR(10) NOT NULL PRIMARY KEY)");
    dm.TblDB.SetTableName("T");
    EXPECT_EQ(dm.GetNextTableKey(dm.TblDB), 1) << "an empty table";
    // The higher key goes in first, so 42 can come only from the maximum; counting from the last
    // inserted row would give 8.
    Exec("INSERT INTO T VALUES (41, 'a')");
    Exec("INSERT INTO T VALUES (7, 'b')");
    EXPECT_EQ(dm.GetNextTableKey(dm.TblDB), 42);
    EXPECT_TRUE(dm.TblDB.Active()) << "the table is open again";
    // The text looks like a number, but the column's type decides: a VARCHAR key gives 0 whatever
    // it holds.
    Exec("INSERT INTO S VALUES ('41')");
    dm.TblDB.SetTableName("S");
    EXPECT_EQ(dm.GetNextTableKey(dm.TblDB), 0) << "a key column that is not numeric";
    // Opening a table that does not exist fails, which gives the same 0 as a key column of the
    // wrong type.
    dm.TblDB.SetTableName("NOSUCH");
    EXPECT_EQ(dm.GetNextTableKey(dm.TblDB), 0);
}

TEST_F(DMTest, FindKeyRecord) {
    Connect();
    Exec("CREATE TABLE T (FLD_KEY INTEGER NOT NULL PRIMARY KEY, FLD_002 VARCHAR(20))");
    Exec("INSERT INTO T VALUES (5, 'x')");
    std::string msg;
    // The key column is an integer, yet it is compared as text: 5 reads back as "5" and equals the
    // value.
    EXPECT_TRUE(dm.FindKeyRecord(dm.QuRec, "T", "FLD_KEY", "5", msg)) << msg;
    EXPECT_EQ(dm.QuRec.AsText("FLD_002"), "x") << "the query stays on its row";

    // The field matches a row whose first column differs from the value.
    EXPECT_FALSE(dm.FindKeyRecord(dm.QuRec, "T", "FLD_002", "x", msg));
    EXPECT_EQ(msg, "SELECT * FROM T WHERE FLD_002 = :VALUE / 5");
    // The value stays a parameter, whatever it holds.
    EXPECT_FALSE(dm.FindKeyRecord(dm.QuRec, "T", "FLD_002", "x' OR 'a' = 'a", msg));
    // No row matches the quoted text, so the part after the slash is empty. Had the quotes ended
    // the literal, the row with key 5 would have been selected and shown there.
    EXPECT_EQ(msg, "SELECT * FROM T WHERE FLD_002 = :VALUE / ");
    // Names from the client definition pass the identifier rule first.
    for (const auto& [table, field] : {std::pair<std::string, std::string>{"T;DROP", "FLD_KEY"}, {"T", "FLD-1"}}) {
        EXPECT_FALSE(dm.FindKeyRecord(dm.QuRec, table, field, "5", msg));
        // Each pair has one bad name, and the message must contain that one: the field when the
        // table is plain T, otherwise the table.
        EXPECT_NE(msg.find(table == "T" ? field : table), std::string::npos) << msg;
    }
    // This name passes the identifier rule, so the failure comes from the engine when the
    // statement is prepared, and the message takes its other form.
    EXPECT_FALSE(dm.FindKeyRecord(dm.QuRec, "NOSUCH", "FLD_KEY", "5", msg));
    EXPECT_EQ(msg, "Cannot Open SELECT * FROM NOSUCH WHERE FLD_KEY = :VALUE");
}

TEST_F(DMTest, LocateRecordIsExactAndCaseSensitive) {
    Connect();
    Exec("CREATE TABLE T (FLD_KEY INTEGER NOT NULL PRIMARY KEY, FLD_002 VARCHAR(20))");
    Exec("INSERT INTO T VALUES (1, 'Tanaka')");
    Exec("INSERT INTO T VALUES (2, 'tanaka')");
    Exec("INSERT INTO T VALUES (3, 'Tanakayama')");
    dm.TblDB.SetTableName("T");
    EXPECT_TRUE(dm.LocateRecord(dm.TblDB, "FLD_002", "tanaka"));
    // Row 1 differs from the key only in case, so standing on row 2 shows that it was passed over.
    EXPECT_EQ(dm.TblDB.AsText(0), "2");
    EXPECT_FALSE(dm.LocateRecord(dm.TblDB, "FLD_002", "TANAKA"));
    // A prefix of both 'Tanaka' and 'Tanakayama' must match neither.
    EXPECT_FALSE(dm.LocateRecord(dm.TblDB, "FLD_002", "Tanak"));
    EXPECT_TRUE(dm.LocateRecord(dm.TblDB, "FLD_KEY", "3"));
    EXPECT_EQ(dm.TblDB.AsText(1), "Tanakayama");

    // Another connection deletes the row the cursor stands on.
    TDM other;
    std::string msg, err;
    ASSERT_TRUE(other.ConnectDatabase({"", path, "SYSDBA", "masterkey"}, msg)) << other.ErrorText;
    // The commit is needed: dm's read_committed transaction sees the deletion only after it.
    ASSERT_TRUE(fb::ExecSQL(other.IBDB, "DELETE FROM T WHERE FLD_KEY = 3", err) && other.IBDB.Commit(err)) << err;
    // The same lookup succeeded above, so a result taken from the cursor's old row would wrongly
    // be true. The next line shows that the table can still be searched afterwards.
    EXPECT_FALSE(dm.LocateRecord(dm.TblDB, "FLD_KEY", "3"));
    EXPECT_TRUE(dm.LocateRecord(dm.TblDB, "FLD_KEY", "1"));
}

// make-site on a fresh root makes the data manager's default database,
// which opens through TDM.
TEST(DemoDatabase, MakeSiteCreatesDemoGdb) {
    kel::TempDir t;
    const std::string root = t / "root";
    pproc::Process p;
    std::string err;
    ASSERT_TRUE(pproc::Spawn({"/bin/bash", KEL_MAKE_SITE, root, KEL_BINDIR}, {}, &p, &err)) << err;
    // Starts at a failing value, so a code that was never filled in cannot pass for success.
    int code = -1;
    ASSERT_TRUE(p.Wait(120000, code));
    ASSERT_EQ(code, 0);
    const std::string gdb = root + "/Firebird/Demo.gdb";
    ASSERT_TRUE(pfs::IsFile(gdb));
    ASSERT_TRUE(pfs::IsFile(root + "/Home/firebird/firebird.conf"));
    TDM dm;
    std::string msg;
    EXPECT_TRUE(dm.ConnectDatabase({"", gdb, "SYSDBA", ""}, msg)) << dm.ErrorText;
    fb::Statement info(dm.IBDB);
    // Both system tables hold a single row, so joining them without a condition gives exactly one
    // row.
    ASSERT_TRUE(info.Prepare("SELECT MON$SQL_DIALECT, RDB$CHARACTER_SET_NAME FROM MON$DATABASE, RDB$DATABASE", err) &&
                info.Execute(err) && info.Fetch(err) == fb::Statement::Fetched::Row)
        << err;
    EXPECT_EQ(info.AsText(0), "1");
    EXPECT_EQ(info.AsText(1), "SJIS_0208");
    info.Close();
    // A Japanese text goes in and out unchanged.
    ASSERT_TRUE(fb::ExecSQL(dm.IBDB, "CREATE TABLE T (V VARCHAR(10))", err) && dm.IBDB.Commit(err)) << err;
    fb::Statement s(dm.IBDB);
    // The text is bound as escaped bytes, which stay the same whatever encoding the source file is
    // saved in.
    ASSERT_TRUE(s.Prepare("INSERT INTO T VALUES (:v)", err) && s.SetText("v", "\x93\xfa\x96\x7b", err) &&
                s.Execute(err))
        << err;
    EXPECT_TRUE(dm.FindKeyRecord(dm.QuRec, "T", "V", "\x93\xfa\x96\x7b", msg)) << msg;
    // A second run keeps the existing database.
    dm.IBDB.Disconnect();
    pproc::Process again;
    ASSERT_TRUE(pproc::Spawn({"/bin/bash", KEL_MAKE_SITE, root, KEL_BINDIR}, {}, &again, &err)) << err;
    ASSERT_TRUE(again.Wait(120000, code));
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(dm.ConnectDatabase({"", gdb, "SYSDBA", ""}, msg)) << dm.ErrorText;
    // The row from before the second run is still there, which a newly created database would not
    // have.
    EXPECT_TRUE(dm.FindKeyRecord(dm.QuRec, "T", "V", "\x93\xfa\x96\x7b", msg)) << msg;
}

}  // namespace
