#include "shared/core/Journal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "platform/fs/Fs.h"
#include "shared/testing/TempDir.h"

namespace {

// Two files changed as one by a child process stopped (SIGKILL) at a point
// of the change; then the recovery of the next holder of the lock.
class JournalTest : public testing::Test {
protected:
    void SetUp() override {
        a = dir / "A.dat", b = dir / "B.dat", journal = dir / "A.jnl";
        kel::WriteBytes(a, "old a");
        kel::WriteBytes(b, "old b");
    }
    // Runs the change in a child stopped at `point`; true when it was.
    bool StoppedAt(const std::string& point) {
        const pid_t pid = fork();
        if (pid == 0) {
            SetJournalStopHook([&](const std::string& at) {
                if (at == point) raise(SIGKILL);
            });
            TJournal j(journal);
            std::string m;
            const bool ok = j.Begin({{TJournal::TempOf(a), a}, {dir / "scratch", ""}, {TJournal::TempOf(b), b}}, m) &&
                            j.Stage(TJournal::TempOf(a), "new a", m) && j.Stage(dir / "scratch", "s", m) &&
                            j.Stage(TJournal::TempOf(b), "new b", m) && j.Commit(m);
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    kel::TempDir dir;
    std::string a, b, journal;
};

TEST_F(JournalTest, StoppedChangeIsCompletedOrUndone) {
    const struct {
        const char* point;
        bool made;
    } cases[] = {{"begun", false}, {"staged", false}, {"committed", true}, {"renamed", true}, {"done", true}};
    for (const auto& c : cases) {
        kel::WriteBytes(a, "old a");
        kel::WriteBytes(b, "old b");
        ASSERT_TRUE(StoppedAt(c.point)) << c.point;
        std::string note;
        ASSERT_TRUE(RecoverJournal(journal, note)) << c.point << note;
        EXPECT_FALSE(note.empty()) << c.point;
        EXPECT_EQ(kel::ReadBytes(a), c.made ? "new a" : "old a") << c.point;
        EXPECT_EQ(kel::ReadBytes(b), c.made ? "new b" : "old b") << c.point;
        for (const std::string& gone : {journal, TJournal::TempOf(a), TJournal::TempOf(b), dir / "scratch"})
            EXPECT_FALSE(pfs::Exists(gone)) << c.point << " " << gone;
    }
    std::string note;
    EXPECT_TRUE(RecoverJournal(journal, note));
    EXPECT_EQ(note, "") << "no journal: nothing to do";
}

TEST_F(JournalTest, CommitNeedsEveryFileAndAnAbortLeavesNothing) {
    std::string m;
    {
        TJournal j(journal);
        ASSERT_TRUE(j.Begin({{TJournal::TempOf(a), a}, {TJournal::TempOf(b), b}}, m)) << m;
        ASSERT_TRUE(j.Stage(TJournal::TempOf(a), "new a", m)) << m;
        EXPECT_FALSE(j.Commit(m)) << "B was never written";
    }
    {
        TJournal j(journal);
        ASSERT_TRUE(j.Begin({{TJournal::TempOf(a), a}}, m)) << m;
        ASSERT_TRUE(j.Stage(TJournal::TempOf(a), "new a", m)) << m;
    }  // gone without Commit
    EXPECT_EQ(kel::ReadBytes(a), "old a");
    EXPECT_FALSE(pfs::Exists(journal));
    EXPECT_FALSE(pfs::Exists(TJournal::TempOf(a)));
    // A journal cut short in its commit line is not complete.
    kel::WriteBytes(TJournal::TempOf(a), "new a");
    kel::WriteBytes(journal, TJournal::TempOf(a) + "\t" + a + "\r\ncomm");
    ASSERT_TRUE(RecoverJournal(journal, m)) << m;
    EXPECT_EQ(kel::ReadBytes(a), "old a");
    EXPECT_FALSE(pfs::Exists(TJournal::TempOf(a)));
}

TEST_F(JournalTest, CommitSetsOldDataAndJournalAsideUntilRemoved) {
    std::string m, note;
    TJournal j(journal);
    ASSERT_TRUE(j.Begin({{TJournal::TempOf(a), a}, {TJournal::TempOf(b), b}}, m)) << m;
    ASSERT_TRUE(j.Stage(TJournal::TempOf(a), "new a", m) && j.Stage(TJournal::TempOf(b), "new b", m)) << m;
    ASSERT_TRUE(j.Commit(m)) << m;
    EXPECT_EQ(m, "");
    EXPECT_FALSE(pfs::Exists(journal));

    // Each replaced file's old data and the finished journal, under
    // temporary names of their own files.
    std::map<std::string, std::string> aside;
    for (const auto& [name, bytes] : kel::ReadTree(dir.path()))
        for (const char* owner : {"A.dat", "B.dat", "A.jnl"})
            if (pfs::IsTempNameOf(name, owner)) aside[owner] = bytes;
    ASSERT_EQ(aside.size(), 3u);
    EXPECT_EQ(aside["A.dat"], "old a");
    EXPECT_EQ(aside["B.dat"], "old b");
    EXPECT_EQ(aside["A.jnl"].substr(aside["A.jnl"].size() - 8), "commit\r\n");

    // A finished journal is never carried out again: a later temporary file
    // of A stays where it is, and A keeps its data.
    kel::WriteBytes(TJournal::TempOf(a), "later");
    ASSERT_TRUE(RecoverJournal(journal, note)) << note;
    EXPECT_EQ(note, "");
    EXPECT_EQ(kel::ReadBytes(a), "new a");

    RemoveSetAside();
    const std::map<std::string, std::string> left = {
        {"A.dat", "new a"}, {"B.dat", "new b"}, {pfs::BaseName(TJournal::TempOf(a)), "later"}};
    EXPECT_EQ(kel::ReadTree(dir.path()), left);

    // A writer stopped after a rename: the recovery of its journal removes
    // the second names it made too.
    pfs::RemoveFile(TJournal::TempOf(a));
    kel::WriteBytes(a, "old a");
    kel::WriteBytes(b, "old b");
    ASSERT_TRUE(StoppedAt("renamed"));
    ASSERT_TRUE(RecoverJournal(journal, note)) << note;
    const std::map<std::string, std::string> recovered = {{"A.dat", "new a"}, {"B.dat", "new b"}};
    EXPECT_EQ(kel::ReadTree(dir.path()), recovered);
}

}  // namespace
