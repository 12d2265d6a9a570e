#include "platform/process/Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "shared/testing/TempDir.h"
#include "shared/testing/TestEnv.h"

namespace {

using kel::ScopedEnv;

// The reports ArgvReport wrote, each as its lines without "#end".
std::vector<std::vector<std::string>> Reports(const std::string& file) {
    std::vector<std::vector<std::string>> out;
    std::istringstream in(kel::ReadBytes(file));
    std::vector<std::string> cur;
    for (std::string line; std::getline(in, line);) {
        if (line == "#end") {
            out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(line);
        }
    }
    return out;
}

// Waits until the file holds `count` reports (at most 20 s).
std::vector<std::vector<std::string>> AwaitReports(const std::string& file, size_t count) {
    for (int i = 0; i < 2000; ++i) {
        auto r = Reports(file);
        if (r.size() >= count) return r;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Reports(file);
}

// Process ids whose parent is this process, and how many of them are zombies.
std::vector<pid_t> Children(int* zombies) {
    std::vector<pid_t> kids;
    if (zombies) *zombies = 0;
    DIR* d = opendir("/proc");
    if (!d) return kids;
    while (dirent* e = readdir(d)) {
        char* end;
        long pid = std::strtol(e->d_name, &end, 10);
        if (*end || pid <= 0) continue;
        // A process can end between the listing and the read: its file then
        // reads as nothing (ESRCH), and it is no child any more.
        std::string stat;
        const int fd = open(("/proc/" + std::string(e->d_name) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        char buf[512];
        const ssize_t n = read(fd, buf, sizeof buf);
        close(fd);
        if (n <= 0) continue;
        stat.assign(buf, static_cast<std::size_t>(n));
        size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 2));
        char state;
        long ppid;
        rest >> state >> ppid;
        if (ppid == getpid()) {
            kids.push_back(static_cast<pid_t>(pid));
            if (state == 'Z' && zombies) ++*zombies;
        }
    }
    closedir(d);
    return kids;
}

const std::string kHelper = "ArgvReport";

}  // namespace

TEST(FindProgram, OwnFolderThenPathNeverCurrentFolder) {
    std::string path, err;
    ASSERT_TRUE(pproc::FindProgram(kHelper, path, &err)) << err;
    EXPECT_EQ(path, std::string(KEL_TESTBINDIR) + "/ArgvReport");

    ASSERT_TRUE(pproc::FindProgram("sh", path, &err)) << err;
    EXPECT_EQ(path[0], '/');

    // An executable in the current folder is not found, not even through a
    // relative PATH entry.
    kel::TempDir tmp;
    kel::WriteBytes(tmp / "kel-here-only", "#!/bin/sh\n");
    chmod((tmp / "kel-here-only").c_str(), 0755);
    char old[PATH_MAX];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(tmp.path().c_str()), 0);
    ScopedEnv path_env("PATH", std::string(".::") + std::getenv("PATH"));
    EXPECT_FALSE(pproc::FindProgram("kel-here-only", path, &err));
    EXPECT_NE(err.find("kel-here-only"), std::string::npos);
    EXPECT_TRUE(pproc::FindProgram("./kel-here-only", path));  // asked for by path
    ASSERT_EQ(chdir(old), 0);
}

TEST(Spawn, ArgumentsArriveWholeAsUtf8AndTheExitCodeIsWaitedFor) {
    kel::TempDir tmp;
    const std::string report = tmp / "report.txt";
    ScopedEnv r("KEL_ARGV_REPORT", report);
    ScopedEnv x("KEL_ARGV_EXIT", "7");
    // An open file of the caller must not reach the program.
    const int mine = open(report.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(mine, 0);

    pproc::Process p;
    std::string err;
    ASSERT_TRUE(pproc::Spawn({kHelper, "a keyword with blanks", "表示", "", "--x"}, {}, &p, &err))
        << err;
    EXPECT_TRUE(p.Valid());
    int code = 0;
    ASSERT_TRUE(p.Wait(20000, code));
    EXPECT_EQ(code, 7);
    EXPECT_TRUE(p.Ended());
    ASSERT_TRUE(p.Wait(0, code));  // asked again: the same answer
    EXPECT_EQ(code, 7);
    close(mine);

    auto reps = Reports(report);
    ASSERT_EQ(reps.size(), 1u);
    std::vector<std::string> want = {"a keyword with blanks", "\xE8\xA1\xA8\xE7\xA4\xBA", "", "--x",
                                     "#fds=0"};
    ASSERT_GE(reps[0].size(), want.size());
    EXPECT_EQ(std::vector<std::string>(reps[0].begin(), reps[0].begin() + 5), want);
}

TEST(Spawn, BoundedWaitKillAndRelease) {
    kel::TempDir tmp;
    ScopedEnv s("KEL_ARGV_SLEEP_MS", "10000");
    pproc::Process p;
    std::string err;
    ASSERT_TRUE(pproc::Spawn({kHelper}, {}, &p, &err)) << err;
    int code = 0;
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(p.Wait(200, code));
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(150));
    EXPECT_EQ(code, pproc::kStillRunning);
    EXPECT_FALSE(p.TryWait(code));
    EXPECT_TRUE(p.Kill());
    ASSERT_TRUE(p.Wait(20000, code));
    EXPECT_EQ(code, 128 + 15);
    EXPECT_FALSE(p.Kill());  // ended: nothing to signal

    // Moving keeps the handle; releasing lets go without waiting.
    pproc::Process q;
    ASSERT_TRUE(pproc::Spawn({kHelper}, {}, &q, &err)) << err;
    pproc::Process moved = std::move(q);
    EXPECT_FALSE(q.Valid());
    EXPECT_TRUE(moved.Valid());
    pid_t pid = moved.Pid();
    moved.Release();
    EXPECT_FALSE(moved.Wait(0, code));
    kill(pid, SIGTERM);
}

TEST(Spawn, WorkingFolderAndEnvironment) {
    kel::TempDir tmp;
    pproc::SpawnOptions opt;
    opt.workDir = tmp.path();
    opt.replaceEnv = true;
    opt.env = {"KEL_ARGV_REPORT=rel-report.txt", "KEL_ARGV_EXIT=3"};
    pproc::Process p;
    std::string err;
    ASSERT_TRUE(pproc::Spawn({kHelper, "x"}, opt, &p, &err)) << err;
    int code = 0;
    ASSERT_TRUE(p.Wait(20000, code));
    EXPECT_EQ(code, 3);
    auto reps = Reports(tmp / "rel-report.txt");
    ASSERT_EQ(reps.size(), 1u);
    EXPECT_EQ(reps[0], (std::vector<std::string>{"x", "#fds=0", "#env=2"}));
}

TEST(Spawn, StandardOutputToAFile) {
    kel::TempDir tmp;
    const std::string out = tmp / "out.txt";
    kel::WriteBytes(out, "old text that is longer");
    pproc::SpawnOptions opt;
    opt.workDir = tmp.path();
    opt.replaceEnv = true;
    opt.env = {"KEL_ARGV_REPORT=report.txt", "KEL_ARGV_STDOUT=from the program"};
    opt.stdoutFile = out;
    struct stat before {}, after {};
    ASSERT_EQ(fstat(STDOUT_FILENO, &before), 0);
    pproc::Process p;
    std::string err;
    ASSERT_TRUE(pproc::Spawn({kHelper}, opt, &p, &err)) << err;
    int code = -1;
    ASSERT_TRUE(p.Wait(20000, code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(kel::ReadBytes(out), "from the program") << "emptied first";
    // Standard output is no extra descriptor, and the caller's own is untouched.
    EXPECT_EQ(Reports(tmp / "report.txt"), (std::vector<std::vector<std::string>>{{"#fds=0", "#env=2"}}));
    ASSERT_EQ(fstat(STDOUT_FILENO, &after), 0);
    EXPECT_TRUE(before.st_dev == after.st_dev && before.st_ino == after.st_ino);

    // A file that cannot be made: the program does not start.
    opt.stdoutFile = tmp / "missing/out.txt";
    EXPECT_FALSE(pproc::Spawn({kHelper}, opt, &p, &err));
    EXPECT_NE(err.find("missing/out.txt"), std::string::npos) << err;
    EXPECT_FALSE(p.Valid());
    EXPECT_EQ(Reports(tmp / "report.txt").size(), 1u);
}

TEST(Spawn, RefusesWhatCannotStart) {
    kel::TempDir tmp;
    pproc::Process p;
    std::string err;
    EXPECT_FALSE(pproc::Spawn({}, {}, &p, &err));
    EXPECT_FALSE(err.empty());
    err.clear();
    EXPECT_FALSE(pproc::Spawn({"kel-no-such-program"}, {}, &p, &err));
    EXPECT_NE(err.find("kel-no-such-program"), std::string::npos);
    err.clear();
    // A lone lead byte has no UTF-8 form.
    EXPECT_FALSE(pproc::Spawn({kHelper, "ab\x81"}, {}, &p, &err));
    EXPECT_FALSE(err.empty());
    err.clear();
    pproc::SpawnOptions opt;
    opt.workDir = tmp / "missing";
    EXPECT_FALSE(pproc::Spawn({kHelper}, opt, &p, &err));
    EXPECT_NE(err.find("missing"), std::string::npos);
    // A file that is not executable.
    kel::WriteBytes(tmp / "plain.txt", "x");
    EXPECT_FALSE(pproc::Spawn({tmp / "plain.txt"}, {}, &p, &err));
    EXPECT_FALSE(p.Valid());
}

TEST(Spawn, ProgramsNobodyWaitsForLeaveNoChildBehind) {
    kel::TempDir tmp;
    const std::string report = tmp / "report.txt";
    ScopedEnv r("KEL_ARGV_REPORT", report);
    std::string err;
    for (int i = 0; i < 50; ++i) {
        if (i % 2 == 0) {
            ASSERT_TRUE(pproc::Spawn({kHelper, std::to_string(i)}, {}, nullptr, &err)) << err;
        } else {
            pproc::Process dropped;  // a handle let go while the program runs
            ASSERT_TRUE(pproc::Spawn({kHelper, std::to_string(i)}, {}, &dropped, &err)) << err;
        }
    }
    EXPECT_EQ(AwaitReports(report, 50).size(), 50u);
    // Give the last programs time to end; none of them is our child.
    int zombies = -1;
    std::vector<pid_t> kids;
    for (int i = 0; i < 200; ++i) {
        kids = Children(&zombies);
        if (kids.empty()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(kids.empty()) << kids.size() << " children left";
    EXPECT_EQ(zombies, 0);
}

TEST(Spawn, StreamsToFilesAndInputFromNowhere) {
    kel::TempDir tmp;
    pproc::SpawnOptions opt;
    opt.stdoutFile = tmp / "out.txt";
    opt.stderrFile = tmp / "err.txt";
    opt.nullInput = true;
    kel::WriteBytes(opt.stdoutFile, "old text that goes");
    std::string err;
    int code = -1;
    pproc::Process p;
    ASSERT_TRUE(pproc::Spawn({"echo", "hello"}, opt, &p, &err)) << err;
    ASSERT_TRUE(p.Wait(20000, code));
    EXPECT_EQ("hello\n", kel::ReadBytes(tmp / "out.txt"));
    // Reading the standard input ends at once: it is /dev/null.
    ASSERT_TRUE(pproc::Spawn({"cat"}, opt, &p, &err)) << err;
    ASSERT_TRUE(p.Wait(20000, code));
    EXPECT_EQ(0, code);
    EXPECT_EQ("", kel::ReadBytes(tmp / "out.txt"));
    // Or from a file, which wins over /dev/null; a missing one fails the start.
    kel::WriteBytes(tmp / "in.txt", "a=1&b=2");
    opt.stdinFile = tmp / "in.txt";
    ASSERT_TRUE(pproc::Spawn({"cat"}, opt, &p, &err)) << err;
    ASSERT_TRUE(p.Wait(20000, code));
    EXPECT_EQ("a=1&b=2", kel::ReadBytes(tmp / "out.txt"));
    opt.stdinFile = tmp / "no-input.txt";
    EXPECT_FALSE(pproc::Spawn({"cat"}, opt, &p, &err));
    EXPECT_NE(std::string::npos, err.find("standard input")) << err;
    opt.stdinFile.clear();
    ASSERT_TRUE(pproc::Spawn({"ls", tmp / "missing"}, opt, &p, &err)) << err;
    ASSERT_TRUE(p.Wait(20000, code));
    EXPECT_NE(0, code);
    EXPECT_NE(std::string::npos, kel::ReadBytes(tmp / "err.txt").find("missing"));
}

TEST(Spawn, ArgumentsAsBytesLeaveUnconverted) {
    kel::TempDir tmp;
    const std::string report = tmp / "report.txt";
    ScopedEnv r("KEL_ARGV_REPORT", report);
    // "表示" in EUC-JP: bytes that are no CP932 text the converter accepts
    // as they are meant.
    const std::string euc = "\xC9\xBD\xBC\xA8";
    pproc::SpawnOptions opt;
    opt.argsAsBytes = true;
    pproc::Process p;
    std::string err;
    ASSERT_TRUE(pproc::Spawn({kHelper, "--", euc}, opt, &p, &err)) << err;
    int code = -1;
    ASSERT_TRUE(p.Wait(20000, code));
    auto reps = Reports(report);
    ASSERT_EQ(reps.size(), 1u);
    ASSERT_GE(reps[0].size(), 2u);
    EXPECT_EQ(reps[0][0], "--");
    EXPECT_EQ(reps[0][1], euc);
}
