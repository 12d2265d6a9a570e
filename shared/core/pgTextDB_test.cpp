/*
 * Exercises the text record database on real files in a temporary folder and compares messages,
 * result codes and file bytes with literal expectations. A fixture sets up slot 0 for each test,
 * and a table of cases drives the update modes through one test body. Because a process can hold
 * just one lock, rival writers are forked children: pipes put their steps in order, and they
 * report through their exit status or die by SIGKILL at a chosen step. Slots, lock, file order and
 * hook are process-wide, so the fixture puts the last three back after each test.
 */
#include "shared/core/pgTextDB.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/fs/Fs.h"
#include "shared/core/CompareText.h"
#include "shared/core/FileUtil.h"
#include "shared/core/Journal.h"
#include "shared/core/WaitOpen.h"
#include "shared/testing/Stopwatch.h"
#include "shared/testing/TempDir.h"
#include "shared/testing/TextFileRetries.h"

namespace {

using namespace std::chrono_literals;

const char* const kMissing = nullptr;  // no data file

// Gives each test its own folder, with slot 0 set to a key of one field at position 1. A forked
// child inherits the slot table and the paths, so it can call the routines at once without any
// setup of its own.
class TextDBTest : public testing::Test {
protected:
    void SetUp() override {
        data = t / "User/Guest/Data/Shop.dat";
        lock = t / "User/Guest/Data/Shop.lck";
        std::filesystem::create_directories(t / "User/Guest/Data");
        // Makes slots 0 to 3, four in all. Tests use slot 1 for a second key layout or path, and
        // slots 4 and 9 as numbers outside the table.
        SetTextDBCount(3);
        std::string msg;
        ASSERT_TRUE(InitialTextDB(0, 1, 1, data, msg)) << msg;
        SetTextDBFileOrder(0);
    }
    void TearDown() override {
        // Needed even where a test passes: LockReleasedOnReadAndWriteErrors ends with the lock
        // held, and a failed ASSERT can leave a test early. A lock still held would make the next
        // test's writers fail as busy.
        UnlockTextDB(0);
        // The hook may hold references to this fixture's members, so it has to go before the
        // fixture does.
        SetTextDBBeforeReplaceHook(nullptr);
        SetTextDBFileOrder(0);
    }
    void Write(const char* bytes) {
        // Takes away a folder as well as a file, since one test puts a folder at this path. A null
        // argument then leaves no file, while "" makes an empty one; the routines treat the two
        // differently.
        std::filesystem::remove_all(data);
        if (bytes) kel::WriteBytes(data, bytes);
    }
    std::string Read() const { return kel::ReadBytes(data); }

    // The lock tests build on the second pair, three attempts 5 ms apart: a busy writer gives up
    // after some 10 ms instead of about 20 s. ChangeWithMergesTheLineStoredUnderTheLock waits for
    // such a writer to give up while it holds the lock itself.
    kel::TextFileRetries retries{2, 5ms, 3, 5ms};
    kel::TempDir t;
    std::string data, lock;
};

// Runs `child` in a forked process and returns its wait status.
template <class F>
pid_t Fork(F child) {
    // The child starts with a copy of this process's memory, including any lock state. A child
    // meant to compete for the lock must therefore be forked while the parent does not hold it.
    const pid_t pid = fork();
    if (pid == 0) {
        // An exception leaves this at 1, so the parent sees a failed child and not a second copy
        // of the test run carrying on.
        int rc = 1;
        try {
            rc = child();
        } catch (...) {
        }
        // Ends the child without unwinding or exit handlers. Otherwise the child would go on into
        // the parent's tests, and its copy of the temporary folder object could clean up files
        // that the parent still uses.
        _exit(rc);
    }
    return pid;
}

// Blocks until the child ends and returns the raw status. Callers split it with WIFEXITED and
// WEXITSTATUS, or with WIFSIGNALED and WTERMSIG where the child is meant to be killed.
int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// ---- UpdateTextDB ----------------------------------------------------------------

struct UpdateCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    const char* before;  // kMissing: no data file
    int mode;
    int descending;
    const char* key;
    const char* line;
    TTextDBResult result;
    const char* message;  // "@" stands for the data file
    const char* after;    // kMissing: no data file; nullptr with `before` set: unchanged
};

// Key 0003 is left out, which gives the tests both a gap to insert into and a key that is absent.
// Inserting there writes six lines, and the message counts one less: 5.
const char* const kFive = "0001\ta\r\n0002\tb\r\n0004\td\r\n0005\te\r\n0006\tf\r\n";

using R = TTextDBResult;

// Some rows need a second look. InsertKeysSortByNumber wants 2000 ahead of 10000, the reverse of
// plain character order. ChangeKeyOnTwoLines replaces both 0002 lines by the same text, so the new
// lines collide with each other. In the CaseDuplicate rows the pair that collides has nothing to
// do with the key being written, yet the update is refused, and the message quotes the later line
// of the pair.
const UpdateCase kUpdateCases[] = {
    // A missing file: only an insert creates it.
    {"InsertMissing", kMissing, 0, 0, "0001", "0001\ta", R::Ok, "新規作成 @", "0001\ta\r\n"},
    {"InsertOrReplaceMissing", kMissing, 3, 0, "0001", "0001\ta", R::Ok, "新規作成 @", "0001\ta\r\n"},
    {"ChangeMissing", kMissing, 1, 0, "0001", "0001\ta", R::NotFound, "変更失敗 （該当なし）: 0001", kMissing},
    {"DeleteMissing", kMissing, 2, 0, "0001", "", R::NotFound, "削除失敗 （該当なし）: 0001", kMissing},
    // Insert.
    {"Insert", kFive, 0, 0, "0003", "0003\tc", R::Ok, "登録完了 : 5 件",
     "0001\ta\r\n0002\tb\r\n0003\tc\r\n0004\td\r\n0005\te\r\n0006\tf\r\n"},
    {"InsertKeyPresent", kFive, 0, 0, "0002", "0002\tz", R::Duplicate, "キー登録済み : 0002", nullptr},
    {"InsertKeysSortByNumber", "2000\tb\r\n", 0, 0, "10000", "10000\ta", R::Ok, "登録完了 : 1 件",
     "2000\tb\r\n10000\ta\r\n"},
    {"InsertSameLineOtherCase", "AB\tx\r\n", 0, 0, "ab", "ab\tx", R::Duplicate,
     "重複データ(pgTextDB) ab\tx", nullptr},
    {"InsertDescending", "0001\ta\r\n0002\tb\r\n", 0, 1, "0003", "0003\tc", R::Ok, "登録完了 : 2 件",
     "0003\tc\r\n0002\tb\r\n0001\ta\r\n"},
    // LF alone is read as a line end; blank lines go; the order is whole-line,
    // case-blind, whatever the old order was.
    {"InsertRepairsFile", "0002\tb\n \t\r\n\r\n0001\tZ\r\n0001\ta", 0, 0, "0003", "0003\tc", R::Ok,
     "登録完了 : 3 件", "0001\ta\r\n0001\tZ\r\n0002\tb\r\n0003\tc\r\n"},
    // Change.
    {"Change", kFive, 1, 0, "0004", "0004\tD", R::Ok, "変更完了 : 1 件",
     "0001\ta\r\n0002\tb\r\n0004\tD\r\n0005\te\r\n0006\tf\r\n"},
    {"ChangeDescendingFile", "0003\tc\r\n0002\tb\r\n0001\ta\r\n", 1, 1, "0002", "0002\tB2", R::Ok,
     "変更完了 : 1 件", "0003\tc\r\n0002\tB2\r\n0001\ta\r\n"},
    {"ChangeKeyAbsent", kFive, 1, 0, "0003", "0003\tc", R::NotFound, "変更失敗 （該当なし）: 0003", nullptr},
    {"ChangeKeyOnTwoLines", "0001\ta\r\n0002\tb\r\n0002\tc\r\n", 1, 0, "0002", "0002\tx", R::Duplicate,
     "重複データ(a)0002", nullptr},
    // Delete.
    {"Delete", kFive, 2, 0, "0005", "", R::Ok, "削除完了 : 1 件",
     "0001\ta\r\n0002\tb\r\n0004\td\r\n0006\tf\r\n"},
    {"DeleteKeyOnTwoLines", "0001\ta\r\n0002\tb\r\n0002\tc\r\n", 2, 0, "0002", "", R::Ok,
     "削除完了 : 2 件", "0001\ta\r\n"},
    {"DeleteKeyAbsent", kFive, 2, 0, "0003", "", R::NotFound, "削除失敗 （該当なし）: 0003", nullptr},
    {"DeleteLastRecord", "0001\ta\r\n", 2, 0, "0001", "", R::Ok, "削除完了 : 1 件", ""},
    // Keys compare exactly; lines without regard to case.
    {"DeleteKeyOtherCase", "ab\tx\r\n", 2, 0, "AB", "", R::NotFound, "削除失敗 （該当なし）: AB", nullptr},
    // Two lines that differ only in case refuse every update.
    {"CaseDuplicateInsert", "0001\ta\r\n0003\tx\r\n0003\tX\r\n", 0, 0, "0009", "0009\tz", R::Duplicate,
     "重複データ  key(0009) [0003\tX]", nullptr},
    {"CaseDuplicateChange", "0001\ta\r\n0003\tx\r\n0003\tX\r\n", 1, 0, "0001", "0001\tb", R::Duplicate,
     "重複データ  key(0001) [0003\tX]", nullptr},
    {"CaseDuplicateDelete", "0003\tx\r\n0003\tX\r\n0005\te\r\n", 2, 0, "0005", "", R::Duplicate,
     "重複データ  key(0005) [0003\tX]", nullptr},
    // Insert or replace.
    {"InsertOrReplaceAbsent", kFive, 3, 0, "0003", "0003\tc", R::Ok, "登録完了 : 5 件",
     "0001\ta\r\n0002\tb\r\n0003\tc\r\n0004\td\r\n0005\te\r\n0006\tf\r\n"},
    {"InsertOrReplacePresent", "0001\ta\r\n0002\tb\r\n", 3, 0, "0002", "0002\tB", R::Ok,
     "登録完了 : 1 件", "0001\ta\r\n0002\tB\r\n"},
    // Shift_JIS values: a trail byte that looks like a letter is not folded.
    {"DoubleByteValues", "0001\t表\r\n", 0, 0, "0002", "0002\tソ", R::Ok, "登録完了 : 1 件",
     "0001\t表\r\n0002\tソ\r\n"},
    {"BadMode", kFive, 7, 0, "0001", "", R::Failed, "(UpdateTextDB) Mode Error : 7", nullptr},
};

class UpdateTable : public TextDBTest, public testing::WithParamInterface<UpdateCase> {};

// Runs one row from a fresh folder: writes the old file, makes the call, then checks return value,
// code, message, file bytes and lock file. The return value must agree with the code, true for Ok
// alone.
TEST_P(UpdateTable, ResultMessageAndFileBytes) {
    const UpdateCase& c = GetParam();
    Write(c.before);
    std::string msg = "old";
    // Starts as a value the row does not expect, so a call that forgets to set the code fails the
    // comparison below. The "old" in the message works the same way.
    TTextDBResult result = c.result == R::Ok ? R::Failed : R::Ok;
    EXPECT_EQ(UpdateTextDB(0, c.mode, c.descending, c.key, c.line, msg, &result), c.result == R::Ok);
    EXPECT_EQ(result, c.result);

    std::string expected = c.message;
    // The folder is known only at run time, so the table cannot spell out the path. Rows without
    // the mark are compared as they stand.
    const std::size_t at = expected.find('@');
    if (at != std::string::npos) expected.replace(at, 1, data);
    EXPECT_EQ(msg, expected);

    // A null `after` falls back to `before`. InsertKeyPresent thus expects the five old lines byte
    // for byte, while ChangeMissing has null in both and expects that the refused change created
    // no file.
    const char* after = c.after ? c.after : c.before;
    if (after) {
        EXPECT_EQ(Read(), after);
    } else {
        EXPECT_FALSE(pfs::Exists(data));
    }
    // Holds for refusals as much as for successes: every row must give the lock back.
    EXPECT_FALSE(pfs::Exists(lock)) << "lock left behind";
}

// The test list names a case by its name alone.
void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.name; }

// The generator replaces the default numbering, so a failing row shows up under its own name, for
// example as Cases/UpdateTable.ResultMessageAndFileBytes/Insert.
INSTANTIATE_TEST_SUITE_P(Cases, UpdateTable, testing::ValuesIn(kUpdateCases),
                         [](const testing::TestParamInfo<UpdateCase>& i) { return i.param.name; });

TEST_F(TextDBTest, TwoPartKeyUpdate) {
    // Key position 2, two fields: the caller's key is part 1, TAB, part 2 and
    // matches fields 1 and 2 joined; messages show part 1.
    std::string msg;
    // Slot 1 names the same data file as slot 0 and so shares its lock file; only the key layout
    // differs. Position 2 with two fields covers fields 1 to 2 of a line.
    ASSERT_TRUE(InitialTextDB(1, 2, 2, data, msg));
    Write("1\t0001\ta\r\n1\t0002\tb\r\n2\t0001\tc\r\n");
    // The key joins to "10002", which the second line's "1" and "0002" also give. The other line
    // with "0002" in no group and the two with "0001" stay as they are.
    EXPECT_TRUE(UpdateTextDB(1, 1, 0, "1\t0002", "1\t0002\tB", msg)) << msg;
    EXPECT_EQ(Read(), "1\t0001\ta\r\n1\t0002\tB\r\n2\t0001\tc\r\n");
    // "2" and "0001" join to "20001", the key of the third line, so the insert is refused although
    // "0001" also occurs in group 1.
    EXPECT_FALSE(UpdateTextDB(1, 0, 0, "2\t0001", "2\t0001\tx", msg));
    EXPECT_EQ(msg, "キー登録済み : 2");
}

// ---- A change merged under the lock, work under the lock -------------------------------

TEST_F(TextDBTest, ChangeWithMergesTheLineStoredUnderTheLock) {
    Write(kFive);
    // A second writer, ready before the change starts, tries to change the
    // same record while the merge runs: it finds the lock held.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    // Forked before the change begins, so the child has no copy of a held lock. It sleeps on the
    // pipe until the merge wakes it.
    const pid_t other = Fork([&] {
        char c;
        // Exit code 3 means the pipe failed, 1 that the update was refused and 0 that it went
        // through. The check below accepts only 1, so a broken pipe cannot pass for a held lock.
        if (read(go[0], &c, 1) != 1) return 3;
        std::string m;
        return UpdateTextDB(0, 1, 0, "0002", "0002\tother", m) ? 0 : 1;
    });
    std::string msg, seen;
    // Stays -1 if the merge is not called, and WIFEXITED does not take that for a normal exit.
    int otherStatus = -1;
    const bool ok = ChangeTextDBWith(
        0, 0, "0002",
        [&](const std::string& stored, std::string& line, std::string&) {
            seen = stored;
            EXPECT_TRUE(pfs::Exists(lock));
            char c = 1;
            EXPECT_EQ(write(go[1], &c, 1), 1);
            // Waiting inside the merge keeps the lock held for the child's whole attempt. Waiting
            // after ChangeTextDBWith had returned would let the child find the lock free and
            // succeed.
            otherStatus = Wait(other);
            // Builds on the stored text, which arrives without its CR LF. The file check then
            // proves that the merge's input came from the data file.
            line = stored + "\tmerged";
            return true;
        },
        msg);
    EXPECT_TRUE(ok) << msg;
    EXPECT_EQ(msg, "変更完了 : 1 件");
    EXPECT_EQ(seen, "0002\tb");
    ASSERT_TRUE(WIFEXITED(otherStatus)) << otherStatus;
    EXPECT_EQ(WEXITSTATUS(otherStatus), 1) << "the other writer got in during the merge";
    EXPECT_EQ(Read(), "0001\ta\r\n0002\tb\tmerged\r\n0004\td\r\n0005\te\r\n0006\tf\r\n");
    EXPECT_FALSE(pfs::Exists(lock));
    for (int fd : {go[0], go[1]}) close(fd);

    // A refusing merge writes nothing; no record or no file: not found, and
    // the merge is not asked.
    int calls = 0;
    // Counts its calls, so the checks can tell a refusal by the merge from one made before the
    // merge was reached. The count stays at 1 through the two NotFound cases.
    auto refuse = [&](const std::string&, std::string&, std::string& m) {
        ++calls;
        m = "no";
        return false;
    };
    TTextDBResult result = TTextDBResult::Ok;
    EXPECT_FALSE(ChangeTextDBWith(0, 0, "0004", refuse, msg, &result));
    EXPECT_EQ(msg, "no");
    EXPECT_EQ(result, TTextDBResult::Failed);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ChangeTextDBWith(0, 0, "0003", refuse, msg, &result));
    EXPECT_EQ(msg, "変更失敗 （該当なし）: 0003");
    EXPECT_EQ(result, TTextDBResult::NotFound);
    Write(kMissing);
    // The call before left NotFound here, which is also what the next one must give; without the
    // reset an unset code would pass.
    result = TTextDBResult::Ok;
    EXPECT_FALSE(ChangeTextDBWith(0, 0, "0001", refuse, msg, &result));
    EXPECT_EQ(msg, "変更失敗 （該当なし）: 0001");
    EXPECT_EQ(result, TTextDBResult::NotFound);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(pfs::Exists(data));
    EXPECT_FALSE(pfs::Exists(lock));

    // Descending file and the usual refusals of a change.
    Write("0003\tc\r\n0001\ta\r\n");
    EXPECT_TRUE(ChangeTextDBWith(0, 1, "0001", [](const std::string&, std::string& line, std::string&) {
        line = "0001\tA";
        return true;
    }, msg)) << msg;
    EXPECT_EQ(Read(), "0003\tc\r\n0001\tA\r\n");
    // The record with key 0001 would become a copy of the 0003 line. The merge itself agrees, but
    // the duplicate check on the whole line still refuses and the file stays as it was.
    EXPECT_FALSE(ChangeTextDBWith(0, 1, "0001", [](const std::string&, std::string& line, std::string&) {
        line = "0003\tc";
        return true;
    }, msg, &result));
    EXPECT_EQ(result, TTextDBResult::Duplicate);
    EXPECT_EQ(Read(), "0003\tc\r\n0001\tA\r\n");
}

TEST_F(TextDBTest, HoldLockRunsWorkUnderTheLock) {
    std::string msg;
    TTextDBResult result = TTextDBResult::Failed;
    EXPECT_TRUE(HoldTextDBLock(0, [&](std::string& m) {
        EXPECT_TRUE(pfs::Exists(lock));
        std::string inner;
        TTextDBResult innerResult = TTextDBResult::Ok;
        // A nested attempt runs out of tries and returns busy instead of waiting for ever. It must
        // also leave the outer hold alone, since the work goes on under it.
        EXPECT_FALSE(LockTextDB(0, inner, &innerResult)) << "held once per process";
        EXPECT_EQ(innerResult, TTextDBResult::Busy);
        m = "done";
        return true;
    }, msg, &result));
    EXPECT_EQ(msg, "done");
    EXPECT_EQ(result, TTextDBResult::Ok);
    EXPECT_FALSE(pfs::Exists(lock));
    EXPECT_FALSE(HoldTextDBLock(0, [](std::string& m) {
        m = "refused";
        return false;
    }, msg, &result));
    EXPECT_EQ(msg, "refused");
    EXPECT_EQ(result, TTextDBResult::Failed);
    // The return type is spelled out because a lambda that only throws would be deduced as void,
    // which does not convert to a function returning bool.
    EXPECT_FALSE(HoldTextDBLock(0, [](std::string&) -> bool { throw std::runtime_error("boom"); }, msg));
    EXPECT_EQ(msg, "(HoldTextDBLock) boom");
    EXPECT_FALSE(pfs::Exists(lock));

    // The lock already held: the lock's own message and code, and no work.
    ASSERT_TRUE(LockTextDB(0, msg));
    bool ran = false;
    // The assignment both records that the work ran and returns true, so work run by mistake would
    // show in the return value and in the flag.
    EXPECT_FALSE(HoldTextDBLock(0, [&](std::string&) { return ran = true; }, msg, &result));
    EXPECT_EQ(msg, "サーバー Ｂｕｓｙ Ｔｒｙ Ａｇａｉｎ ");
    EXPECT_EQ(result, TTextDBResult::Busy);
    EXPECT_FALSE(ran);
    UnlockTextDB(0);
}

// ---- Slots and lock file names ------------------------------------------------------

TEST_F(TextDBTest, LockFileBesideTheDataFile) {
    // The cut comes at the first dot of the file name, not of the path: "Site.Backup" keeps its
    // dot, "Shop.bak.dat" loses both endings, and a name without a dot just gains ".lck". In
    // Shift_JIS, 表 ends in the byte 0x5C, the code of a backslash, and the name still comes out
    // whole.
    struct {
        const char* data;
        const char* lock;
    } cases[] = {
        {"/r/Site.Backup/User/Guest/Data/Shop.dat", "/r/Site.Backup/User/Guest/Data/Shop.lck"},
        {"/r/Data/Shop.bak.dat", "/r/Data/Shop.lck"},
        {"/r/Data/Shop", "/r/Data/Shop.lck"},
        {"/r/Data/表.dat", "/r/Data/表.lck"},
        {"Shop.dat", "Shop.lck"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextDBLockFile(c.data), c.lock) << c.data;

    std::string msg;
    EXPECT_FALSE(InitialTextDB(4, 1, 1, data, msg));  // the table holds 0..3
    EXPECT_EQ(msg, "Cannot InitialTextDB " + data);
    // Positions count from 1, so 0 is refused even though slot 1 exists. The next call has a good
    // slot and position but an empty path.
    EXPECT_FALSE(InitialTextDB(1, 0, 1, data, msg));
    EXPECT_FALSE(InitialTextDB(1, 1, 1, "", msg));
    // Routines on a slot that is not there fail without a crash.
    EXPECT_FALSE(UpdateTextDB(9, 0, 0, "1", "1", msg));
    std::string line;
    EXPECT_FALSE(SearchTextDB(9, "1", "", line));
}

// ---- The lock between processes ------------------------------------------------------

TEST_F(TextDBTest, LockHeldByAnotherProcessIsBusy) {
    Write(kFive);
    // Two pipes, one for each direction: the child reports on `ready` that it has the lock, then
    // keeps it until the parent writes to `go`. No step depends on sleeping long enough.
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t pid = Fork([&] {
        std::string m;
        if (!LockTextDB(0, m)) return 2;
        char c = 1;
        if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1) return 3;
        UnlockTextDB(0);
        return 0;
    });
    char c;
    // The parent goes on only once the child holds the lock; an earlier update could simply win
    // it.
    ASSERT_EQ(read(ready[0], &c, 1), 1);

    std::string msg;
    const kel::Stopwatch watch;
    TTextDBResult result = TTextDBResult::Ok;
    EXPECT_FALSE(UpdateTextDB(0, 0, 0, "0003", "0003\tc", msg, &result));
    EXPECT_EQ(msg, "サーバー Ｂｕｓｙ Ｔｒｙ Ａｇａｉｎ ");
    EXPECT_EQ(result, TTextDBResult::Busy);
    EXPECT_GE(watch.Ms(), 10);  // 3 attempts, 2 waits
    EXPECT_EQ(Read(), kFive);
    EXPECT_TRUE(pfs::Exists(lock)) << "the holder's lock file is not ours to remove";

    ASSERT_EQ(write(go[1], &c, 1), 1);
    // The child removes the lock file before it exits, so the wait must come before the check that
    // the file is gone.
    const int status = Wait(pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(pfs::Exists(lock));
    // The same insert now succeeds, which shows that the refused one left neither a record nor
    // lock state behind in this process.
    EXPECT_TRUE(UpdateTextDB(0, 0, 0, "0003", "0003\tc", msg)) << msg;
    for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
}

TEST_F(TextDBTest, OneLockPerProcess) {
    std::string msg;
    ASSERT_TRUE(LockTextDB(0, msg)) << msg;
    EXPECT_TRUE(pfs::Exists(lock));
    EXPECT_FALSE(LockTextDB(0, msg));
    EXPECT_EQ(msg, "サーバー Ｂｕｓｙ Ｔｒｙ Ａｇａｉｎ ");
    UnlockTextDB(0);
    EXPECT_FALSE(pfs::Exists(lock));
    UnlockTextDB(0);  // nothing held: nothing happens
    // A lock file made by hand, with no handle in this process. Unlocking has to go by what the
    // process holds and not by the file's name, or it would remove another writer's lock.
    kel::WriteBytes(lock, "");
    UnlockTextDB(0);
    EXPECT_TRUE(pfs::Exists(lock)) << "a lock file this process does not hold stays";
}

TEST_F(TextDBTest, StaleLockFileIsTakenOver) {
    Write(kFive);
    // The file alone does not mean a lock: it counts only while a process holds it open and
    // locked. Nobody does here, so the delete goes ahead and removes the file at the end.
    kel::WriteBytes(lock, "");  // left by a writer that ended
    std::string msg;
    EXPECT_TRUE(UpdateTextDB(0, 2, 0, "0001", "", msg)) << msg;
    EXPECT_EQ(msg, "削除完了 : 1 件");
    EXPECT_FALSE(pfs::Exists(lock));
}

TEST_F(TextDBTest, LockFileThatCannotBeMade) {
    std::string msg;
    // Setting up the slot succeeds although the folder does not exist, because the paths are first
    // used when the lock is taken.
    ASSERT_TRUE(InitialTextDB(1, 1, 1, t / "NoSuchFolder/Shop.dat", msg));
    // If a failure to make the file were treated like a busy lock, the waits between three
    // attempts would take 60 s, far beyond the 10 s allowed below.
    SetTextDBLockRetry(3, 30s);  // a single wait would far exceed the bound
    const kel::Stopwatch watch;
    TTextDBResult result = TTextDBResult::Ok;
    EXPECT_FALSE(UpdateTextDB(1, 0, 0, "0001", "0001\ta", msg, &result));
    // The division binds tighter than the plus, so the path is put together first and then added
    // to the message.
    EXPECT_EQ(msg, "Cannot Open LockFile : " + t / "NoSuchFolder/Shop.lck");
    EXPECT_EQ(result, TTextDBResult::WriteFailed);
    EXPECT_LT(watch.Ms(), 10000) << "no waits for a fault";
    EXPECT_FALSE(pfs::Exists(t / "NoSuchFolder"));
}

TEST_F(TextDBTest, LockReleasedOnReadAndWriteErrors) {
    // The data file cannot be read (a folder stands in its place).
    std::filesystem::create_directories(data);
    std::string msg;
    TTextDBResult result = TTextDBResult::Ok;
    EXPECT_FALSE(UpdateTextDB(0, 0, 0, "0001", "0001\ta", msg, &result));
    EXPECT_EQ(msg, "(UpdateTextDB) Cannot Read : " + data);
    EXPECT_EQ(result, TTextDBResult::Failed);
    EXPECT_FALSE(pfs::Exists(lock));

    // The new file cannot replace the data file.
    Write(kFive);
    // Runs when the new data already stands in its temporary file. It swaps the data file for a
    // folder with a file in it, and a file cannot be renamed onto a folder, so just the last step
    // fails.
    SetTextDBBeforeReplaceHook([&] {
        std::filesystem::remove(data);
        kel::WriteBytes(data + "/in-the-way", "x");
    });
    EXPECT_FALSE(UpdateTextDB(0, 0, 0, "0003", "0003\tc", msg, &result));
    EXPECT_EQ(msg, "Cannot Write " + data);
    EXPECT_EQ(result, TTextDBResult::WriteFailed);
    EXPECT_FALSE(pfs::Exists(lock));
    SetTextDBBeforeReplaceHook(nullptr);
    std::filesystem::remove_all(data);
    // Taking the lock again shows that the failed write let go of the handle as well as the file.
    // TearDown releases this hold.
    EXPECT_TRUE(LockTextDB(0, msg)) << msg;
}

TEST_F(TextDBTest, WriterKilledBeforeReplaceLeavesOldFile) {
    Write(kFive);
    const pid_t pid = Fork([&] {
        // SIGKILL cannot be caught, so none of the writer's clean-up runs. The system drops its
        // hold on the lock file but leaves the file itself. Return code 4 would mean that the hook
        // was never reached.
        SetTextDBBeforeReplaceHook([] { raise(SIGKILL); });
        std::string m;
        UpdateTextDB(0, 0, 0, "0003", "0003\tc", m);
        return 4;
    });
    const int status = Wait(pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    // The new lines were only in the temporary file, so a reader still finds the old file whole,
    // as the search for the last line confirms.
    EXPECT_EQ(Read(), kFive);
    std::string line;
    EXPECT_TRUE(SearchTextDB(0, "#LAST", "", line));
    EXPECT_EQ(line, "0006\tf");
    EXPECT_TRUE(pfs::Exists(lock)) << "the killed writer's lock file stays behind";

    // The next writer takes the abandoned lock over.
    std::string msg;
    EXPECT_TRUE(UpdateTextDB(0, 0, 0, "0003", "0003\tc", msg)) << msg;
    EXPECT_EQ(Read(), "0001\ta\r\n0002\tb\r\n0003\tc\r\n0004\td\r\n0005\te\r\n0006\tf\r\n");
    EXPECT_FALSE(pfs::Exists(lock));
}

TEST_F(TextDBTest, WriterStoppedBeforeDeletingWhatItSetAsideLeavesOnlyLeftovers) {
    // A change of the data file and a second file: the old data of both and
    // the finished journal are set aside under the lock and deleted after it.
    Write(kFive);
    const std::string dir = pfs::DirName(data), log = dir + "/Shop.log";
    kel::WriteBytes(log, "old log");
    // Inserts a record and replaces the log in the same step. The first four characters of the
    // line serve as its key, and the log's new text is staged under its temporary name, the one
    // listed in `files`.
    auto insert = [&](const char* line, const char* logText) {
        TTextDBAlso also;
        also.files = {{TJournal::TempOf(log), log}};
        also.stage = [&](TJournal& j, std::string& m) { return j.Stage(TJournal::TempOf(log), logText, m); };
        std::string m;
        return UpdateTextDB(0, 0, 0, std::string(line, 4), line, m, nullptr, &also);
    };
    // Collects the files whose names begin with a dot, where temporary and set-aside files show
    // up, together with their bytes. Two snapshots can then be compared as a whole.
    auto hidden = [&] {
        std::map<std::string, std::string> files;
        for (const auto& [name, bytes] : kel::ReadTree(dir))
            if (name[0] == '.') files[name] = bytes;
        return files;
    };
    const pid_t pid = Fork([&] {
        SetJournalStopHook([](const std::string& at) {
            // The hook is called with the name of each step and kills the child at this one. It is
            // set in the child alone, so the parent's later inserts run to their end.
            if (at == "set aside") raise(SIGKILL);
        });
        return insert("0003\tc", "new log") ? 0 : 1;
    });
    const int status = Wait(pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    // Stopped after letting go of the lock: the change is made, and the
    // leftovers are the old data of both files and the finished journal.
    const std::string withC = "0001\ta\r\n0002\tb\r\n0003\tc\r\n0004\td\r\n0005\te\r\n0006\tf\r\n";
    EXPECT_EQ(Read(), withC);
    EXPECT_EQ(kel::ReadBytes(log), "new log");
    EXPECT_FALSE(pfs::Exists(lock));
    EXPECT_FALSE(pfs::Exists(TextDBJournalFile(data)));
    const std::map<std::string, std::string> left = hidden();
    ASSERT_EQ(left.size(), 3u);
    // A multiset keeps repeats, so two leftovers of one file and none of another cannot pass for
    // one of each.
    std::multiset<std::string> owners;
    for (const auto& [name, bytes] : left) {
        for (const char* owner : {"Shop.dat", "Shop.log", "Shop.jnl"})
            if (pfs::IsTempNameOf(name, owner)) owners.insert(owner);
        if (pfs::IsTempNameOf(name, "Shop.dat")) {
            EXPECT_EQ(bytes, kFive);
        }
        if (pfs::IsTempNameOf(name, "Shop.log")) {
            EXPECT_EQ(bytes, "old log");
        }
    }
    EXPECT_EQ(owners, (std::multiset<std::string>{"Shop.dat", "Shop.jnl", "Shop.log"}));

    // The next writer finds the data right and keeps the fresh leftovers; a
    // writer that goes to its end deletes what it set aside itself.
    ASSERT_TRUE(insert("0007\tg", "log 2"));
    EXPECT_EQ(Read(), withC + "0007\tg\r\n");
    // Equality checks two things: the fresh leftovers of the killed writer were not swept, and
    // this insert added none of its own.
    EXPECT_EQ(hidden(), left);
    // Once stale, the data file's and the journal's go with the next write
    // (the other file's with its own writer's sweep).
    for (const auto& [name, bytes] : left)
        ASSERT_TRUE(pfs::SetMTime(dir + "/" + name, std::time(nullptr) - kStaleSeconds - 60));
    ASSERT_TRUE(insert("0008\th", "log 3"));
    EXPECT_EQ(Read(), withC + "0007\tg\r\n0008\th\r\n");
    EXPECT_EQ(kel::ReadBytes(log), "log 3");
    const std::map<std::string, std::string> swept = hidden();
    ASSERT_EQ(swept.size(), 1u);
    EXPECT_TRUE(pfs::IsTempNameOf(swept.begin()->first, "Shop.log"));
}

TEST_F(TextDBTest, TwoProcessesInsertAtOnce) {
    // Each process inserts this many records, so the lock changes hands often. A write based on an
    // outdated read would lose lines and show in the final count.
    constexpr int kEach = 500;
    auto inserter = [&](int first) {
        // `first` is captured by value because the returned lambda outlives the call that has it
        // as a parameter; a reference to it would dangle by the time the child runs.
        return [&, first] {
            // Three attempts would soon end in a busy refusal with two writers at work. The
            // setting changes in the child's memory only.
            SetTextDBLockRetry(1000000, 1ms);
            for (int i = 0; i < kEach; ++i) {
                char key[16], line[64];
                // Process 1 writes 1, 3, 5 and so on, process 2 writes 2, 4, 6. With first = 1 and
                // i = 3 the key is 0007, so no two inserts ask for the same key.
                std::snprintf(key, sizeof key, "%4.4d", first + 2 * i);  // interleaved keys
                std::snprintf(line, sizeof line, "%s\tprocess %d", key, first);
                std::string m;
                if (!UpdateTextDB(0, 0, 0, key, line, m)) {
                    std::fprintf(stderr, "insert %s: %s\n", key, m.c_str());
                    return 1;
                }
            }
            return 0;
        };
    };
    const pid_t a = Fork(inserter(1));
    const pid_t b = Fork(inserter(2));
    const int sa = Wait(a), sb = Wait(b);
    ASSERT_TRUE(WIFEXITED(sa) && WEXITSTATUS(sa) == 0) << sa;
    ASSERT_TRUE(WIFEXITED(sb) && WEXITSTATUS(sb) == 0) << sb;

    std::string bytes = Read();
    std::vector<std::string> lines;
    std::size_t p = 0, q;
    while ((q = bytes.find("\r\n", p)) != std::string::npos) {
        lines.push_back(bytes.substr(p, q - p));
        p = q + 2;
    }
    // `p` stands just behind the last CR LF found. If it is not the end of the file, a last line
    // lacks its line end.
    EXPECT_EQ(p, bytes.size()) << "every line ends with CR LF";
    ASSERT_EQ(lines.size(), 2u * kEach);
    // Line i must hold key i + 1, and even i belongs to process 1: i = 4 gives "0005" and "process
    // 1". A lost, doubled or misplaced record would shift the lines after it.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        char want[64];
        std::snprintf(want, sizeof want, "%4.4d\tprocess %d", static_cast<int>(i + 1),
                      i % 2 == 0 ? 1 : 2);
        ASSERT_EQ(lines[i], want);
    }
    EXPECT_FALSE(pfs::Exists(lock));
}

TEST_F(TextDBTest, InsertWithTheNextKeyChosenUnderTheLock) {
    // Two processes insert 200 records each at once, each key chosen under
    // the same hold of the lock as its insert: no refusal, keys 1..400.
    constexpr int kEach = 200;
    auto inserter = [&](int who) {
        return [&, who] {
            SetTextDBLockRetry(1000000, 1ms);
            for (int i = 0; i < kEach; ++i) {
                int key = 0;
                std::string m;
                // The number is chosen inside the call, so the line can only be made in this
                // callback. The key that comes back in `key` is not needed here.
                const bool ok = InsertTextDBNext(0, 0, [&](int n, std::string& line, std::string&) {
                    char buf[64];
                    std::snprintf(buf, sizeof buf, "%4.4d\tprocess %d", n, who);
                    line = buf;
                    return true;
                }, key, m);
                if (!ok) {
                    std::fprintf(stderr, "insert: %s\n", m.c_str());
                    return 1;
                }
            }
            return 0;
        };
    };
    const pid_t a = Fork(inserter(1));
    const pid_t b = Fork(inserter(2));
    const int sa = Wait(a), sb = Wait(b);
    ASSERT_TRUE(WIFEXITED(sa) && WEXITSTATUS(sa) == 0) << sa;
    ASSERT_TRUE(WIFEXITED(sb) && WEXITSTATUS(sb) == 0) << sb;
    const std::string bytes = Read();
    int count = 0, ones = 0;
    for (std::size_t p = 0, q; (q = bytes.find("\r\n", p)) != std::string::npos; p = q + 2) {
        // Line n must start with key n, four digits and a TAB, which makes the five characters
        // compared. A gap or a repeat breaks the match at its first line.
        char want[16];
        std::snprintf(want, sizeof want, "%4.4d\t", ++count);
        ASSERT_EQ(bytes.compare(p, 5, want), 0) << bytes.substr(p, q - p);
        // Adds 1 when the nine characters behind the TAB name process 1. With 400 lines in all and
        // 200 of them counted here, the other process has its 200 as well.
        ones += bytes.compare(p + 5, 9, "process 1") == 0;
    }
    EXPECT_EQ(count, 2 * kEach);
    EXPECT_EQ(ones, kEach);
    EXPECT_FALSE(pfs::Exists(lock));

    // The number follows the highest integer key; a missing file starts at 1;
    // a refusing maker writes nothing.
    struct Case {
        const char* before;
        int key;
        const char* after;
    } cases[] = {
        {"0002\tb\r\nabc\tx\r\n0009\ti\r\n", 10, "0002\tb\r\n0009\ti\r\n0010\tnew\r\nabc\tx\r\n"},
        {kMissing, 1, "0001\tnew\r\n"},
        {"", 1, "0001\tnew\r\n"},
    };
    auto make = [](int n, std::string& line, std::string&) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%4.4d\tnew", n);
        line = buf;
        return true;
    };
    for (const Case& c : cases) {
        Write(c.before);
        int key = 0;
        std::string msg;
        ASSERT_TRUE(InsertTextDBNext(0, 0, make, key, msg)) << msg;
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(Read(), c.after);
    }
    Write(kFive);
    int key = 0;
    std::string msg;
    EXPECT_FALSE(InsertTextDBNext(0, 0, [](int, std::string&, std::string& m) {
        m = "no";
        return false;
    }, key, msg));
    EXPECT_EQ(msg, "no");
    EXPECT_EQ(Read(), kFive);
    EXPECT_FALSE(pfs::Exists(lock));
    // Two-part keys have no single next number.
    ASSERT_TRUE(InitialTextDB(1, 2, 1, data, msg));
    // The slot's position is 2, so the call is refused although the maker would agree, and the
    // file keeps its five lines.
    EXPECT_FALSE(InsertTextDBNext(1, 0, make, key, msg));
    EXPECT_EQ(Read(), kFive);
}

// ---- SearchTextDB ------------------------------------------------------------------------

TEST_F(TextDBTest, Search) {
    std::string line = "old";
    EXPECT_FALSE(SearchTextDB(0, "#FIRST", "", line));  // no file
    Write("");
    EXPECT_FALSE(SearchTextDB(0, "#FIRST", "", line));
    EXPECT_FALSE(SearchTextDB(0, "#LAST", "", line));
    // The text "old" from the start must be gone: with no line to read, the result is empty.
    EXPECT_EQ(line, "");

    // Left unsorted on purpose of the check: the search reads in file order, and key 0002 on two
    // lines has to give the earlier one.
    Write("0001\ta\r\n0002\tfirst\r\nab\tx\r\n0002\tsecond\r\n0003\tlast\r\n");
    // "000" is the beginning of several keys but equals none, so a comparison by prefix would fail
    // here. A miss leaves the last line read, which is why callers must look at the return value
    // and not at the line.
    struct {
        const char* key;
        bool found;
        const char* line;
    } cases[] = {
        {"#FIRST", true, "0001\ta"},
        {"#LAST", true, "0003\tlast"},
        {"0002", true, "0002\tfirst"},
        {"ab", true, "ab\tx"},
        {"AB", false, "0003\tlast"},  // exact; the last line read stays
        {"0009", false, "0003\tlast"},
        {"000", false, "0003\tlast"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SearchTextDB(0, c.key, "", line), c.found) << c.key;
        EXPECT_EQ(line, c.line) << c.key;
    }

    std::string msg;
    // With position 2 the first key is compared with field 1 and the second with field 2. Both
    // lines hold 0001 in field 2, so only the group tells them apart.
    ASSERT_TRUE(InitialTextDB(1, 2, 1, data, msg));
    Write("1\t0001\ta\r\n2\t0001\tb\r\n");
    EXPECT_TRUE(SearchTextDB(1, "2", "0001", line));
    EXPECT_EQ(line, "2\t0001\tb");
    EXPECT_FALSE(SearchTextDB(1, "3", "0001", line));
}

// ---- GetNextKeyTextDB -------------------------------------------------------------------

struct NextKeyCase {
    const char* before;
    int fileOrder;
    // Goes in through the same variable that brings the answer back; 0 means that no number was
    // asked for.
    int requested;
    int expected;
};

TEST_F(TextDBTest, NextKey) {
    // A missing file gives 1 even when 9 is asked for, while an empty one grants 7. With 5 as the
    // highest key, asking for 3 or 5 gives 6 and asking for 9 gives 9. " 7" with its leading blank
    // does not count as an integer, so 3 + 1 = 4 results; "+0004" does count and gives 5.
    const NextKeyCase cases[] = {
        {kMissing, 0, 0, 1},
        {kMissing, 0, 9, 1},
        {"", 0, 0, 1},
        {"", 0, 7, 7},
        {"0001\ta\r\n0002\tb\r\n0005\te\r\n", 0, 0, 6},
        {"0001\ta\r\n0002\tb\r\n0005\te\r\n", 0, 3, 6},
        {"0001\ta\r\n0002\tb\r\n0005\te\r\n", 0, 5, 6},
        {"0001\ta\r\n0002\tb\r\n0005\te\r\n", 0, 9, 9},
        {"0005\te\r\n0002\tb\r\n0001\ta\r\n", 1, 0, 6},
        // Keys sort as text: a descending file holds 9999 before 10000.
        {"9999\ta\r\n10000\tb\r\n", 1, 0, 10001},
        {"9999\ta\r\n10000\tb\r\n", 1, 10000, 10001},
        {"10000\tb\r\n9999\ta\r\n", 0, 0, 10001},
        {"10000\tb\r\n9999\ta\r\n", 0, 20000, 20000},
        // Keys that are not numbers are passed over.
        {"0003\tc\r\nabc\tx\r\n 7\ty\r\n", 0, 0, 4},
        {"+0004\tc\r\n", 0, 0, 5},
    };
    for (const NextKeyCase& c : cases) {
        Write(c.before);
        SetTextDBFileOrder(c.fileOrder);
        int key = c.requested;
        std::string buffer;
        EXPECT_TRUE(GetNextKeyTextDB(0, 0, "", key, buffer));
        EXPECT_EQ(key, c.expected) << (c.before ? c.before : "(missing)") << " request "
                                   << c.requested;
    }
}

TEST_F(TextDBTest, NextKeyTwoPart) {
    std::string msg;
    ASSERT_TRUE(InitialTextDB(1, 2, 1, data, msg));
    // Group 1 holds 3 and 9, so the expected 4 proves that its first line decides and not its
    // highest key. In group 2 the first line has "x" for a key, and 0010 behind it leads to 11.
    Write("1\t0003\ta\r\n1\t0009\tb\r\n2\tx\ty\r\n2\t0010\tz\r\n");
    struct {
        int group;
        const char* dispOrder;
        int fileOrder;
        int requested;
        int expected;
    } cases[] = {
        {1, "", 0, 0, 4},    // the group's first line decides
        {1, "on", 0, 0, 2},  // listed newest first: count down
        {2, "", 0, 0, 11},   // a key that is not a number is passed over
        {3, "", 0, 0, 0},    // no line of the group: the number asked for
        {3, "", 1, 0, 1},
        {3, "", 1, 5, 5},
    };
    for (const auto& c : cases) {
        // The setting matters for the empty group 3: under order 1 a request of 0 is raised to 1,
        // while a request of 5 is high enough and stays.
        SetTextDBFileOrder(c.fileOrder);
        int key = c.requested;
        std::string buffer;
        EXPECT_TRUE(GetNextKeyTextDB(1, c.group, c.dispOrder, key, buffer));
        EXPECT_EQ(key, c.expected) << "group " << c.group << " order " << c.dispOrder;
    }
}

// ---- Line breaks ---------------------------------------------------------------------------

TEST(TextDBLineBreaks, LinesToBRAndBack) {
    // CR LF is one break, so the pair of them before "d" gives two marks and not four. A text
    // without a break is itself the last part, which is why "  a" loses its blanks.
    struct {
        const char* text;
        const char* result;
    } toBR[] = {
        {"a\r\n  b", "a<BR>b"},
        {"  a", "a"},
        {"a\nb\rc\r\n\r\nd", "a<BR>b<BR>c<BR><BR>d"},  // LF and CR alone break too
        {"a\r\n b\r\n  c", "a<BR> b<BR>c"},             // only the last part is trimmed
        {"表\r\nソ", "表<BR>ソ"},
        {"", ""},
    };
    for (const auto& c : toBR) {
        std::string r;
        LinesToBR(c.text, r);
        EXPECT_EQ(r, c.result) << c.text;
    }
    // Here each line loses its leading blanks, not just the last. "<B R>" and an unclosed "<br"
    // are no marks and pass through unchanged.
    struct {
        const char* text;
        const char* result;
    } toLines[] = {
        {"x<br>  y", "x\r\ny"},
        {"  a<BR>b<Br>c<bR>d", "a\r\nb\r\nc\r\nd"},
        {"a<BR><BR>b", "a\r\n\r\nb"},
        {"a<B R>b<br", "a<B R>b<br"},
        {"表<BR>ソ", "表\r\nソ"},
    };
    for (const auto& c : toLines) {
        std::string r;
        BRToLines(c.text, r);
        EXPECT_EQ(r, c.result) << c.text;
    }
}

}  // namespace

// Checks that no TAB or line break survives in a stored value, as either would shift the fields or
// split the record. In the third row each TAB turns into one blank, and the final LF still leaves
// its mark with nothing behind it.
TEST(TextDBLineBreaks, StoredValueKeepsAValueInOneField) {
    struct {
        const char* value;
        const char* stored;
    } cases[] = {
        {"a\tb", "a b"},
        {"a\r\nb\rc\nd", "a<BR>b<BR>c<BR>d"},
        {"\t表\tソ\n", " 表 ソ<BR>"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) EXPECT_EQ(StoredValue(c.value), c.stored) << c.value;
}
