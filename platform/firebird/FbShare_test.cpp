// Two processes on one database, and where the engine keeps its lock files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbStatement.h"
#include "platform/process/Process.h"
#include "shared/testing/TempDir.h"

namespace {

// Gives -1 when a step fails, which no real count can equal. Prepare starts a transaction if none
// is running, and nothing here ends it, so it is still open when the function returns.
long long Count(fb::Database& db) {
    fb::Statement s(db);
    std::string err;
    long long n = -1;
    EXPECT_TRUE(s.Prepare("SELECT COUNT(*) FROM T", err) && s.Execute(err) &&
                s.Fetch(err) == fb::Statement::Fetched::Row && s.AsInteger(0, n))
        << err;
    return n;
}

TEST(FbShare, AChildWritesIntoADatabaseThisProcessHoldsOpen) {
    kel::TempDir dir;
    const std::string path = dir / "shared.gdb";
    std::string err;
    ASSERT_TRUE(fb::CreateDatabase(path, "SYSDBA", "", err)) << err;
    fb::Database db;
    ASSERT_TRUE(db.Connect(path, "SYSDBA", "", err)) << err;
    ASSERT_TRUE(fb::ExecSQL(db, "CREATE TABLE T (K INTEGER NOT NULL PRIMARY KEY, V VARCHAR(20))", err)) << err;
    ASSERT_TRUE(db.Commit(err)) << err;
    // Committed, because the child runs in a transaction of its own and could not see the row
    // otherwise.
    ASSERT_TRUE(fb::ExecSQL(db, "INSERT INTO T VALUES (1, 'parent')", err) && db.Commit(err)) << err;
    EXPECT_EQ(Count(db), 1);  // this process's transaction stays open meanwhile

    pproc::Process child;
    // The last argument is a double-byte text passed as raw bytes, so the test also covers its way
    // through the command line into the database and back.
    ASSERT_TRUE(pproc::Spawn({std::string(KEL_TESTBINDIR) + "/FbChild", path, "T", "2", "\x8e\x71"}, {}, &child, &err))
        << err;
    int code = -1;
    ASSERT_TRUE(child.Wait(120000, code)) << "the child does not hang";
    EXPECT_EQ(code, 1) << "the child saw the parent's row (codes above 100 are its failures)";

    // The count runs in the transaction that was opened before the child started.
    EXPECT_EQ(Count(db), 2) << "read committed: the child's committed row shows at once";
    fb::Statement s(db);
    ASSERT_TRUE(s.Prepare("SELECT V FROM T WHERE K = 2", err) && s.Execute(err)) << err;
    ASSERT_EQ(s.Fetch(err), fb::Statement::Fetched::Row) << err;
    EXPECT_EQ(s.AsText(0), "\x8e\x71");
}

TEST(FbShare, LockFilesLieInThePrivateRuntimeFolder) {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    ASSERT_TRUE(xdg && *xdg) << "the test main gives every test process its own runtime folder";
    const std::string expected = std::string(xdg) + "/kelvodra/firebird";
    const char* set = std::getenv("FIREBIRD_LOCK");
    // An outside value is left alone by PrepareEngine, so the test has nothing to check. A value
    // equal to the expected folder may come from an earlier test in this process, and the test
    // goes on.
    if (set && expected != set) GTEST_SKIP() << "FIREBIRD_LOCK is set from outside: " << set;

    // One second back as a margin: with the clock at 1000, start is 999, and a package lock file
    // modified at 999 or later fails the check at the end.
    const std::time_t start = std::time(nullptr) - 1;
    kel::TempDir dir;
    std::string err;
    ASSERT_TRUE(fb::CreateDatabase(dir / "lock.gdb", "SYSDBA", "", err)) << err;
    fb::Database db;
    ASSERT_TRUE(db.Connect(dir / "lock.gdb", "SYSDBA", "", err)) << err;
    ASSERT_TRUE(fb::ExecSQL(db, "CREATE TABLE T (K INTEGER)", err) && db.Commit(err)) << err;

    // The variable was set in this process by the first call into the layer.
    ASSERT_NE(std::getenv("FIREBIRD_LOCK"), nullptr);
    EXPECT_EQ(std::string(std::getenv("FIREBIRD_LOCK")), expected);
    struct stat st;
    ASSERT_EQ(stat(expected.c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(std::filesystem::is_empty(expected)) << "the engine's lock files are here";
    // Nothing new in the package's own (root-owned) lock folder.
    std::error_code ec;
    // With ec, a folder that does not exist gives an empty loop instead of an exception.
    for (const char* pkg : {"/run/firebird3.0", "/tmp/firebird"}) {
        for (const auto& e : std::filesystem::directory_iterator(pkg, ec)) {
            struct stat fs;
            if (stat(e.path().c_str(), &fs) == 0) {
                EXPECT_LT(fs.st_mtime, start) << e.path();
            }
        }
    }
}

}  // namespace
