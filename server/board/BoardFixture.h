#pragma once
// Test fixture of the board programs: a root with Tmp, Log and the Data
// folder of user "u", a fixed clock and short retries.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "platform/fs/Fs.h"
#include "shared/core/DateTime.h"
#include "shared/core/LogCommon.h"
#include "shared/testing/TempDir.h"
#include "shared/testing/TextFileRetries.h"

class BoardFixture : public testing::Test {
protected:
    void SetUp() override {
        root = dir.path() + "/root";
        data = root + "/User/u/Data";
        pfs::MakeDirs(root + "/Tmp");
        pfs::MakeDirs(root + "/Log");
        pfs::MakeDirs(data);
        SetClock([] { return EncodeDate(2009, 6, 15) + EncodeTime(12, 30, 5); });
    }
    void TearDown() override {
        CloseLog();
        SetClock(nullptr);
    }

    std::string Out() const { return root + "/Tmp/out.htm"; }
    std::string Read(const std::string& path) const { return kel::ReadBytes(path); }
    void Write(const std::string& path, const std::string& bytes) const { kel::WriteBytes(path, bytes); }

    // A local time as the file-system time of a file.
    static void SetTime(const std::string& path, int y, int mo, int d, int h, int mi, int s = 0) {
        ASSERT_TRUE(pfs::SetMTime(path, DateTimeToUnix(EncodeDate(y, mo, d) + EncodeTime(h, mi, s))));
    }

    kel::TextFileRetries retries{2, std::chrono::milliseconds(10)};
    kel::TempDir dir;
    std::string root, data;
};
