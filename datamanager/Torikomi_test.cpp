// The import of a text file into a text record file, on small files in a
// temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "datamanager/Bunseki.h"
#include "datamanager/Henkan.h"
#include "datamanager/Torikomi.h"
#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
#include "shared/core/pgTextDB.h"
#include "shared/testing/TempDir.h"

namespace {

using namespace tolvane;

// Each test gets its own temporary folder, and the number of text record slots is set before any
// import runs.
class Torikomi : public testing::Test {
protected:
    kel::TempDir tmp;
    void SetUp() override { SetTextDBCount(kTextRecordSlot); }
};

TEST_F(Torikomi, RecordLinesFromSourceLines) {
    // One case is a whole import: the source, the options, the file already at the target, and the
    // exact bytes and count expected.
    struct Case {
        const char* name;
        std::string source;
        int kind;
        // Source columns counted from 1, in the order they are written: {3, 1} turns "a,b,c" into
        // c, then a.
        std::vector<int> columns;
        bool serial, whole, append, convert;
        // Kept as a pointer so that a missing target can be told from one with contents.
        const char* existing;  // nullptr: no target file
        std::string expect;
        int count;
    } cases[] = {
        {"serial", "a,b,c\r\nd,e,f\r\n", kKindComma, {3, 1}, true, true, false, false, nullptr,
         "0001\tc\ta\r\n0002\tf\td\r\n", 2},
        {"empty first field keeps its place", ",b\r\n", kKindComma, {1, 2}, false, true, false,
         false, nullptr, "\tb\r\n", 1},
        {"default range skips line 1", "head\r\nv1\r\nv2\r\n", kKindTab, {1}, false, false, false,
         false, nullptr, "v1\r\nv2\r\n", 2},
        {"short value kept", "abc\r\n", kKindTab, {1}, false, true, false, false, nullptr,
         "abc\r\n", 1},
        {"tab inside comma field", "a,b\tc\r\n", kKindComma, {2}, false, true, false, false,
         nullptr, "b c\r\n", 1},
        {"line-break marker", "x#$%y\r\n", kKindTab, {1}, false, true, false, true, nullptr,
         "x<BR>y\r\n", 1},
        {"blank line with serial", "a\r\n\r\nb\r\n", kKindTab, {1}, true, true, false, false,
         nullptr, "0001\ta\r\n0002\tb\r\n", 2},
        {"append after 0012", "n\r\n", kKindTab, {1}, true, true, true, false,
         "0003\tx\r\n0012\ty\r\nabc\tz\r\n", "0003\tx\r\n0012\ty\r\nabc\tz\r\n0013\tn\r\n", 1},
        {"append to a missing file", "n\r\n", kKindTab, {1}, true, true, true, false, nullptr,
         "0001\tn\r\n", 1},
        {"new file replaces old", "n\r\n", kKindTab, {1}, true, true, false, false, "0007\tz\r\n",
         "0001\tn\r\n", 1},
        {"fields past 31 ignored",
         "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32\r\n",
         kKindComma, {31, 32, 1}, false, true, false, false, nullptr, "31\t\t1\r\n", 1},
    };
    // Some results worth tracing: appending takes the highest number, not the last line, so 0012
    // followed by "abc" leads to 0013. A blank line uses up no serial key. Column 32 gives an
    // empty value that still holds its place between 31 and 1.
    for (const Case& c : cases) {
        const std::string src = tmp / "in.txt", target = tmp / "Data/Shop.dat";
        // The cases share one folder, so the target of the case before has to go first.
        pfs::RemoveFile(target);
        kel::WriteBytes(src, c.source);
        if (c.existing) kel::WriteBytes(target, c.existing);
        pfs::MakeDirs(tmp / "Data");
        TImportOptions o;
        o.kind = c.kind;
        o.arTensou = c.columns;
        o.serial = c.serial;
        o.wholeFile = c.whole;
        o.append = c.append;
        o.convertBreaks = c.convert;
        // Both start at values the import must overwrite, so a result it failed to set would be
        // noticed.
        int count = -1;
        bool stopped = true;
        std::string message;
        ASSERT_TRUE(ImportTextFile(o, src, target, count, stopped, message)) << c.name << message;
        EXPECT_EQ(kel::ReadBytes(target), c.expect) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_FALSE(stopped);
        EXPECT_EQ(message, "インポート完了 :" + std::to_string(c.count) + " 件 (" + target + ")");
        // No working file may stay behind beside the target.
        EXPECT_FALSE(pfs::Exists(tmp / "Data/Shop.tmp")) << c.name;
    }
}

// The callbacks watch the import from inside: `progress` notes the count, `pump` looks for the
// lock file, `stop` ends the run.
TEST_F(Torikomi, StopKeepsWrittenRecordsUnderTheLock) {
    const std::string src = tmp / "in.txt", target = tmp / "Shop.dat";
    kel::WriteBytes(src, "a\r\nb\r\nc\r\n");
    TImportOptions o;
    o.wholeFile = true;
    o.serial = true;
    o.arTensou = {1};
    int shown = 0;
    bool locked = true;
    o.progress = [&](int n) { shown = n; };
    // One look without the lock file turns `locked` false for good.
    o.pump = [&] { locked = locked && pfs::Exists(TextDBLockFile(target)); };
    // True once two records have been reported, so "a" and "b" are written and "c" is not.
    o.stop = [&] { return shown == 2; };
    int count = 0;
    bool stopped = false;
    std::string message;
    ASSERT_TRUE(ImportTextFile(o, src, target, count, stopped, message)) << message;
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(locked);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(message, "処理中止 : 2 件");
    EXPECT_EQ(kel::ReadBytes(target), "0001\ta\r\n0002\tb\r\n");
    // A stopped import must give the lock back like a finished one.
    EXPECT_FALSE(pfs::Exists(TextDBLockFile(target)));
}

// Tries two ways to fail, a source that does not exist and an empty list of columns. After both,
// the target must hold its old bytes.
TEST_F(Torikomi, FailureLeavesTheTargetAsItWas) {
    const std::string target = tmp / "Shop.dat";
    kel::WriteBytes(target, "0001\told\r\n");
    TImportOptions o;
    o.arTensou = {1};
    int count = 0;
    bool stopped = false;
    std::string message;
    EXPECT_FALSE(ImportTextFile(o, tmp / "none.txt", target, count, stopped, message));
    EXPECT_EQ(message, "Error Cannot Read :" + tmp / "none.txt");
    kel::WriteBytes(tmp / "in.txt", "a\r\n");
    // The source can be read this time, so the refusal comes from the empty column list.
    o.arTensou.clear();
    EXPECT_FALSE(ImportTextFile(o, tmp / "in.txt", target, count, stopped, message));
    EXPECT_EQ(kel::ReadBytes(target), "0001\told\r\n");
}

// The other writer of the next test, run as a process of its own: one
// attempt at the record lock (its outcome into the file KEL_TOLVANE_BUSY),
// then an insert into KEL_TOLVANE_WRITER that waits for the lock.
TEST(TorikomiWriter, DISABLED_InsertsUnderTheLock) {
    // The DISABLED_ prefix keeps this out of ordinary runs. If disabled tests are run by hand, the
    // variables are not set and the test skips itself.
    const char* target = std::getenv("KEL_TOLVANE_WRITER");
    const char* busy = std::getenv("KEL_TOLVANE_BUSY");
    if (!target || !busy) GTEST_SKIP();
    SetTextDBCount(kTextRecordSlot);
    std::string message;
    // Ties the slot to the target file; the lock and the update below reach the file through the
    // slot.
    ASSERT_TRUE(InitialTextDB(kTextRecordSlot, 1, 1, target, message)) << message;
    TTextDBResult result = TTextDBResult::Ok;
    // A single attempt, so that a held lock is reported as busy at once instead of being waited
    // for.
    SetTextDBLockRetry(1, std::chrono::milliseconds(1));
    const bool first = LockTextDB(kTextRecordSlot, message, &result);
    // Should the lock be free against expectation, it is given back, so the insert below does not
    // wait for this process itself.
    if (first) UnlockTextDB(kTextRecordSlot);
    // Written whole (temporary file and rename): the test reads it once it exists.
    pfs::WriteFileAtomic(busy, !first && result == TTextDBResult::Busy
                                   ? std::string("busy")
                                   : "free " + std::to_string(static_cast<int>(result)) + " " + message);
    // Now patient: 4000 tries 5 ms apart come to about 20 seconds for the import to finish.
    SetTextDBLockRetry(4000, std::chrono::milliseconds(5));
    EXPECT_TRUE(UpdateTextDB(kTextRecordSlot, kTextDBInsert, 0, "0100", "0100\tz", message)) << message;
}

// Another process's writer, started while the import holds the record lock,
// finds the lock busy, waits for it and writes after the import: both the
// imported records and its own are in the file.
TEST_F(Torikomi, AnotherProcessWaitsForTheLockDuringTheImport) {
    const std::string src = tmp / "in.txt", target = tmp / "Shop.dat", busy = tmp / "busy";
    kel::WriteBytes(src, "a\r\nb\r\nc\r\n");
    TImportOptions o;
    o.wholeFile = true;
    o.serial = true;
    o.arTensou = {1};
    pproc::Process writer;
    std::string err;
    bool started = false, sawBusy = false;
    o.pump = [&] {
        // The pump is called again and again during the import, but the writer is started once.
        // The flag is set before the start, so a failed start is not repeated either.
        if (started) return;
        started = true;
        pproc::SpawnOptions opt;
        // The writer gets exactly the variables listed, so the present environment is copied first
        // and the two names it looks for are added.
        opt.replaceEnv = true;
        for (char** e = environ; *e; ++e) opt.env.push_back(*e);
        opt.env.push_back("KEL_TOLVANE_WRITER=" + target);
        opt.env.push_back("KEL_TOLVANE_BUSY=" + busy);
        opt.stdoutFile = tmp / "writer.out";
        opt.nullInput = true;
        // Runs this same test program again, narrowed to the writer test, which must be allowed
        // explicitly because it is disabled.
        if (!pproc::Spawn({pfs::ProgramDir() + "/kel_datamanager_tests", "--gtest_also_run_disabled_tests",
                           "--gtest_filter=TorikomiWriter.*"}, opt, &writer, &err))
            return;
        // The import goes on once the other writer has met the held lock.
        int code = 0;
        // Waits until the writer has reported, but gives up after 6000 rounds of 5 ms (30 seconds)
        // or as soon as the writer ends.
        for (int i = 0; i < 6000 && !pfs::Exists(busy) && !writer.TryWait(code); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        sawBusy = kel::ReadBytes(busy) == "busy";
    };
    int count = 0;
    bool stopped = false;
    std::string message;
    ASSERT_TRUE(ImportTextFile(o, src, target, count, stopped, message)) << message;
    // Fails when no writer was started; `err` then holds the reason.
    ASSERT_TRUE(writer.Valid()) << err;
    int code = -1;
    // The writer's insert can come only after the import has released the lock, so its end has to
    // be awaited before the file is compared.
    ASSERT_TRUE(writer.Wait(60000, code));
    EXPECT_TRUE(sawBusy) << kel::ReadBytes(busy);
    EXPECT_EQ(code, 0) << kel::ReadBytes(tmp / "writer.out");
    // The three imported records come first and 0100 last: the writer's insert kept the import's
    // records instead of replacing them.
    EXPECT_EQ(kel::ReadBytes(target), "0001\ta\r\n0002\tb\r\n0003\tc\r\n0100\tz\r\n");
}

}  // namespace
