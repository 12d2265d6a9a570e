#include "shared/core/Launcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>

#include "shared/testing/TempDir.h"
#include "shared/testing/TestEnv.h"

namespace {

using kel::ScopedEnv;

struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        SetExecLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { SetExecLogSink(nullptr); }
};

// Starts ArgvReport (found in the test programs' own folder) and reads the
// arguments it reports.
class LauncherTest : public testing::Test {
protected:
    kel::TempDir tmp;
    std::string report = tmp / "report.txt";
    ScopedEnv reportEnv{"KEL_ARGV_REPORT", report};
    LogCapture log;

    // The arguments of the first report, waiting up to 20 s for it.
    std::vector<std::string> Reported() {
        for (int i = 0; i < 2000; ++i) {
            std::istringstream in(kel::ReadBytes(report));
            std::vector<std::string> args;
            for (std::string line; std::getline(in, line);) {
                if (line == "#end") return args;
                if (line.compare(0, 1, "#") != 0) args.push_back(line);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "no report";
        return {};
    }
};

using Args = std::vector<std::string>;

// The process ids of this program's children that still run, blank-separated.
std::string RunningChildren() {
    const std::string self = std::to_string(getpid());
    std::string all;
    for (const auto& proc : std::filesystem::directory_iterator("/proc")) {
        // "pid (name) state ppid ...": the name may hold blanks and ")".
        const std::string stat = kel::ReadBytes(proc.path().string() + "/stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state, ppid;
        rest >> state >> ppid;
        if (ppid == self) all += proc.path().filename().string() + " ";
    }
    return all;
}

}  // namespace

TEST_F(LauncherTest, CommandLineIsSplitAtBlanks) {
    ASSERT_TRUE(ExecProgram("ArgvReport a", "b  c"));
    EXPECT_EQ(Reported(), (Args{"a", "b", "c"}));
}

TEST_F(LauncherTest, EmptyParametersGiveNoArgument) {
    ASSERT_TRUE(ExecProgram("ArgvReport", ""));
    EXPECT_EQ(Reported(), Args{});
}

TEST_F(LauncherTest, ArgumentVectorKeepsAKeywordWhole) {
    ASSERT_TRUE(ExecProgram("ArgvReport", Args{"a keyword with blanks", "表示"}));
    // Japanese text leaves the program as UTF-8.
    EXPECT_EQ(Reported(), (Args{"a keyword with blanks", "\xE8\xA1\xA8\xE7\xA4\xBA"}));
}

TEST_F(LauncherTest, WaitingCallerGetsTheExitCode) {
    ScopedEnv code("KEL_ARGV_EXIT", "5");
    ScopedEnv sleep("KEL_ARGV_SLEEP_MS", "300");
    pproc::Process p;
    int exitCode = 0;
    ASSERT_TRUE(ExecProcess(false, "ArgvReport x", &p, exitCode));
    EXPECT_EQ(exitCode, pproc::kStillRunning);  // read at once
    ASSERT_TRUE(p.Wait(20000, exitCode));
    EXPECT_EQ(exitCode, 5);
    EXPECT_EQ(Reported(), Args{"x"});
}

TEST_F(LauncherTest, LongCommandLineIsRefusedNeverCut) {
    const std::string fits = "ArgvReport " + std::string(kMaxCommandLine - 1 - 11, 'x');
    ASSERT_EQ(fits.size(), kMaxCommandLine - 1);
    int code;
    pproc::Process p;
    ASSERT_TRUE(ExecProcess(true, fits, &p, code));
    ASSERT_TRUE(p.Wait(20000, code));
    EXPECT_EQ(Reported(), Args{std::string(kMaxCommandLine - 12, 'x')});
    EXPECT_TRUE(log.lines.empty());

    // A program started in spite of the refusal would still run (it sleeps),
    // so it would show among this program's children at once.
    ScopedEnv sleep("KEL_ARGV_SLEEP_MS", "60000");
    kel::WriteBytes(report, "");
    EXPECT_FALSE(ExecProcess(true, fits + "y", &p, code));
    EXPECT_FALSE(p.Valid());
    // Also when the parameters make it too long.
    EXPECT_FALSE(ExecProgram("ArgvReport", std::string(250, 'y')));
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("255"), std::string::npos);
    EXPECT_EQ(RunningChildren(), "");
}

TEST_F(LauncherTest, FailuresAreResultsWithALogLine) {
    int code;
    EXPECT_FALSE(ExecProcess(true, "", nullptr, code));
    EXPECT_FALSE(ExecProcess(true, "   ", nullptr, code));
    EXPECT_FALSE(ExecProgram("kel-no-such-program", "a"));
    EXPECT_FALSE(ExecProgram("kel-no-such-program", Args{"a"}));
    EXPECT_EQ(log.lines.size(), 4u);
}

TEST_F(LauncherTest, ShellOpenHandsAddressesAndFilesToTheOpener) {
    // The desktop's opener stands in as ArgvReport under its name.
    kel::TempDir bin;
    kel::WriteBytes(bin / "xdg-open", kel::ReadBytes(std::string(KEL_TESTBINDIR) + "/ArgvReport"));
    chmod((bin / "xdg-open").c_str(), 0755);
    ScopedEnv path("PATH", bin.path() + ":" + std::getenv("PATH"));

    const std::string file = tmp / "page 1.htm";
    kel::WriteBytes(file, "<html></html>");
    struct Case {
        std::string target;
        bool ok;
        std::string arg;  // what the opener gets; empty: not started
    } cases[] = {
        {"https://example.invalid/a b?q=1", true, "https://example.invalid/a b?q=1"},
        {"HTTP://example.invalid/", true, "HTTP://example.invalid/"},
        {"mailto:someone@example.invalid", true, "mailto:someone@example.invalid"},
        {file, true, file},
        {"javascript:alert(1)", false, ""},
        {"ftp://example.invalid/", false, ""},
        {tmp / "missing.htm", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        kel::WriteBytes(report, "");
        EXPECT_EQ(ShellOpenFile(c.target), c.ok) << c.target;
        if (!c.arg.empty()) {
            EXPECT_EQ(Reported(), Args{c.arg}) << c.target;
        } else {
            EXPECT_EQ(kel::ReadBytes(report), "") << c.target;
        }
    }
    // A relative name cannot pass for an option of the opener.
    kel::WriteBytes(report, "");
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(tmp.path().c_str()), 0);
    kel::WriteBytes(tmp / "-x.htm", "");
    EXPECT_TRUE(ShellOpenFile("-x.htm"));
    ASSERT_EQ(chdir(old), 0);
    EXPECT_EQ(Reported(), Args{"./-x.htm"});

    // An opener that fails gives false.
    kel::WriteBytes(report, "");
    ScopedEnv fail("KEL_ARGV_EXIT", "4");
    EXPECT_FALSE(ShellOpenFile("https://example.invalid/"));
}
