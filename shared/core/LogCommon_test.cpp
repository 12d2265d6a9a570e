/*
 * Checks the log by writing real files in a temporary folder and comparing their bytes. A fixed
 * clock, set before each test, makes the stamps predictable, and closing the log after each test
 * keeps the program-wide log state from reaching the next one. Lines are buffered, so a test that
 * logs to an open file closes the log before it reads the file back.
 */
#include "shared/core/LogCommon.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/fs/Fs.h"
#include "shared/core/DateTime.h"
#include "shared/testing/TempDir.h"
#include "shared/testing/TextFileRetries.h"

namespace {

class LogCommonTest : public testing::Test {
protected:
    void SetUp() override {
        SetClock([] { return EncodeDate(2009, 6, 15) + EncodeTime(12, 30, 5); });
    }
    void TearDown() override {
        CloseLog();
        // A test may have set a clock that refers to its own local variable, which is gone by now.
        // CloseLog only writes lines that are already stamped and asks for no time, so the order
        // here is sound.
        SetClock(nullptr);
    }
    kel::TextFileRetries retries{3, std::chrono::milliseconds(10)};
    kel::TempDir dir;
};

TEST_F(LogCommonTest, RewriteAppendAndCreate) {
    const std::string path = dir / "Quillet.log";
    kel::WriteBytes(path, "old\r\n");

    ASSERT_TRUE(OpenLog(1, path));  // rewrites
    EXPECT_TRUE(IsLogOn());
    LogLine("first");
    // The text's two leading blanks follow the blank that ends the stamp, which is why three stand
    // in the expected bytes.
    WriteLogLine("  Normal End");
    CloseLog();
    EXPECT_FALSE(IsLogOn());
    EXPECT_EQ(kel::ReadBytes(path), "06/15 12:30:05 first\r\n06/15 12:30:05   Normal End\r\n");

    ASSERT_TRUE(OpenLog(2, path));  // appends
    LogLine("second");
    CloseLog();
    EXPECT_EQ(kel::ReadBytes(path),
              "06/15 12:30:05 first\r\n06/15 12:30:05   Normal End\r\n06/15 12:30:05 second\r\n");

    const std::string fresh = dir / "Fresh.log";
    ASSERT_TRUE(OpenLog(2, fresh));  // a missing log is created in any mode
    LogLine("日本語");
    CloseLog();
    EXPECT_EQ(kel::ReadBytes(fresh), "06/15 12:30:05 日本語\r\n");
}

TEST_F(LogCommonTest, NothingIsWrittenWhileTheLogIsClosedOrDetailIsOff) {
    const std::string path = dir / "a.log";
    // With no file open both calls return early; the text is dropped, not kept for the next
    // OpenLog.
    LogLine("before");
    WriteLogLine("before");
    ASSERT_TRUE(OpenLog(1, path));
    LogDetail("detail");
    LogLine("kept");
    CloseLog();
    LogLine("after");
    WriteLogLine("after");
    EXPECT_EQ(kel::ReadBytes(path), "06/15 12:30:05 kept\r\n");
}

TEST_F(LogCommonTest, LockedLogGivesUpAndTheProgramRunsOn) {
    const std::string path = dir / "busy.log";
    pfs::File other;  // another program that holds the log locked (rotating it)
    ASSERT_EQ(other.Open(path, pfs::OpenMode::Rewrite), pfs::OpenResult::Ok);
    // Mode 1 has to empty the file, which needs the lock `other` holds, so OpenLog uses up its
    // attempts and closes the file again.
    EXPECT_FALSE(OpenLog(1, path));
    EXPECT_FALSE(IsLogOn());
    LogLine("lost");
    other.Close();
    EXPECT_EQ(kel::ReadBytes(path), "");

    // Here the opening itself fails, so the result comes at once, without the attempts spent on a
    // held lock.
    EXPECT_FALSE(OpenLog(1, dir / "no/such/folder/x.log"));
}

// No run holds the log across its run: another program may take the file's
// lock meanwhile, and runs at once append their lines whole, line by line.
TEST_F(LogCommonTest, RunsAtOnceAppendWholeLines) {
    const std::string path = dir / "shared.log";
    ASSERT_TRUE(OpenLog(1, path));
    {
        pfs::File other;
        EXPECT_EQ(other.Open(path, pfs::OpenMode::Append), pfs::OpenResult::Ok) << "the log is not held locked";
    }
    // The child's lines come to 548,890 bytes, so the 65,536-byte buffer is written out eight
    // times on the way and once more by CloseLog.
    constexpr int kLines = 20000;  // several buffer blocks
    // Nothing has been logged yet, so the child's copy of the buffer is empty and no line can be
    // written by both processes.
    const pid_t pid = fork();
    if (pid == 0) {
        ASSERT_TRUE(OpenLog(2, path));  // leaves the parent's buffer unwritten
        for (int i = 0; i < kLines; ++i) LogLine("child " + std::to_string(i));
        CloseLog();
        // Ends the child without returning into the test runner, which would otherwise go on in
        // both processes.
        _exit(0);
    }
    for (int i = 0; i < kLines; ++i) LogLine("parent " + std::to_string(i));
    CloseLog();
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The number expected next from the parent (0) and from the child (1). The two may mix in any
    // way, but each one's own numbers must rise by one.
    int next[2] = {0, 0};
    const std::string text = kel::ReadBytes(path);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        const std::string line = text.substr(at, end - at);
        at = end + 2;
        const std::string stamp = "06/15 12:30:05 ";
        ASSERT_EQ(line.compare(0, stamp.size(), stamp), 0) << line;
        const std::string rest = line.substr(stamp.size());
        const int who = rest.compare(0, 6, "child ") == 0 ? 1 : 0;
        ASSERT_EQ(rest, (who ? "child " : "parent ") + std::to_string(next[who])) << "a line cut or out of order";
        ++next[who];
    }
    EXPECT_EQ(next[0], kLines);
    EXPECT_EQ(next[1], kLines);
}

TEST_F(LogCommonTest, LongLogKeepsEveryLineInOrder) {
    const std::string path = dir / "long.log";
    ASSERT_TRUE(OpenLog(1, path));
    std::string expected;
    // These lines make 128,890 bytes: one block is written while logging and the rest only by
    // CloseLog, so the order across a block border is checked.
    for (int i = 0; i < 5000; ++i) {
        LogLine("line " + std::to_string(i));
        expected += "06/15 12:30:05 line " + std::to_string(i) + "\r\n";
    }
    CloseLog();
    EXPECT_EQ(kel::ReadBytes(path), expected);
}

TEST_F(LogCommonTest, TimeFollowsTheClock) {
    TDateTime t = EncodeDate(2024, 1, 2) + EncodeTime(3, 4, 5);
    SetClock([&t] { return t; });
    const std::string path = dir / "t.log";
    ASSERT_TRUE(OpenLog(1, path));
    LogLine("a");
    // A TDateTime counts days, so this is one second.
    t += 1.0 / 86400.0;
    LogLine("b");
    // A whole day later the time of day is the same, so a stamp kept by time of day alone would
    // still show 01/02.
    t += 1.0;
    LogLine("c");
    CloseLog();
    EXPECT_EQ(kel::ReadBytes(path), "01/02 03:04:05 a\r\n01/02 03:04:06 b\r\n01/03 03:04:06 c\r\n");
}

}  // namespace
