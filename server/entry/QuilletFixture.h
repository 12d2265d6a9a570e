#pragma once
// Test fixture of the form-entry server program: a system root with
// Home/Setup.dat, Home/Tmp/Log, Tmp and the Entry and Data folders of user
// "taro", a fixed clock and short retries.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "server/entry/RunState.h"
#include "shared/core/DateTime.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/testing/TempDir.h"
#include "shared/testing/TextFileRetries.h"

namespace quillet {

class QuilletFixture : public testing::Test {
protected:
    void SetUp() override {
        root = dir.path() + "/root";
        home = root + "/Home";
        entryDir = root + "/User/taro/Entry";
        dataDir = root + "/User/taro/Data";
        for (const std::string& d : {home + "/Tmp/Log", root + "/Tmp", entryDir, dataDir})
            ASSERT_TRUE(pfs::MakeDirs(d));
        kel::WriteBytes(home + "/Setup.dat", "ROOT\t" + root + "\r\nUSERDIR\t" + root +
                                                 "/User\r\nPGMENTRY\t/bn/Mordaunt.exe\r\n");
    }
    void TearDown() override {
        CloseLog();
        SetClock(nullptr);
    }

    // A run state for this root with the given arguments.
    TRunState State(const std::vector<std::string>& args = {}) {
        TRunState rs;
        rs.argv = args;
        rs.settingsDir = home;
        rs.getEnv = [this](const std::string& name) {
            auto it = env.find(name);
            return it == env.end() ? std::string() : it->second;
        };
        rs.reportFault = [this](const std::string& text) { faults.push_back(text); };
        rs.clock = [] { return EncodeDate(2024, 3, 7) + EncodeTime(9, 5, 1); };
        return rs;
    }

    // An item line: the number "%3.3d", then columns 2 to 19 (given by
    // column number; the others empty).
    static std::string ItemLine(int no, const std::map<int, std::string>& cols) {
        std::string line = ZeroPad(no, 3);
        for (int c = 2; c <= 19; ++c) {
            auto it = cols.find(c);
            line += "\t" + (it == cols.end() ? std::string() : it->second);
        }
        return line + "\r\n";
    }

    kel::TextFileRetries retries{2, std::chrono::milliseconds(10)};
    kel::TempDir dir;
    std::string root, home, entryDir, dataDir;
    std::map<std::string, std::string> env;
    std::vector<std::string> faults;
};

}  // namespace quillet
