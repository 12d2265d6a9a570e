#include "shared/core/LogCommon.h"

#include <gtest/gtest.h>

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
    pfs::File other;  // another program writing the log
    ASSERT_EQ(other.Open(path, pfs::OpenMode::Rewrite), pfs::OpenResult::Ok);
    EXPECT_FALSE(OpenLog(1, path));
    EXPECT_FALSE(IsLogOn());
    LogLine("lost");
    other.Close();
    EXPECT_EQ(kel::ReadBytes(path), "");

    EXPECT_FALSE(OpenLog(1, dir / "no/such/folder/x.log"));
}

TEST_F(LogCommonTest, LongLogKeepsEveryLineInOrder) {
    const std::string path = dir / "long.log";
    ASSERT_TRUE(OpenLog(1, path));
    std::string expected;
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
    t += 1.0 / 86400.0;
    LogLine("b");
    t += 1.0;
    LogLine("c");
    CloseLog();
    EXPECT_EQ(kel::ReadBytes(path), "01/02 03:04:05 a\r\n01/02 03:04:06 b\r\n01/03 03:04:06 c\r\n");
}

}  // namespace
