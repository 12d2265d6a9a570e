/*
 * Checks the path functions, file access and share locks of pfs, working on real files in a
 * temporary folder where a test touches the disk. Files are mostly prepared and read back with the
 * kel helpers, so a result does not rest on pfs alone. Plain Japanese literals stand for the CP932
 * names pfs takes, the u8 literal for the name on disk. Two tests fork a child, one to die in the
 * middle of a rewrite and one to hold a lock while the parent tries to open the same file.
 */
#include "platform/fs/Fs.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "shared/testing/TempDir.h"

namespace {

// "..a" is accepted because just the exact names "." and ".." are refused; 0x7F counts as a
// control character.
TEST(FsPath, BareNames) {
    struct Case { std::string name; bool ok; } cases[] = {
        {"Guest", true},   {"ソフト表", true},  // trail bytes 0x5C are no separators
        {"a.dat", true},   {"", false},        {".", false},     {"..", false},
        {"a/b", false},    {"a\\b", false},    {"a\tb", false},  {std::string("a\x7f"), false},
        {"..a", true},
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_EQ(pfs::IsBareName(c.name, &err), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_FALSE(err.empty());
        }
    }
}

TEST(FsPath, NormalizeAndLiesBelow) {
    // The doubled and "." parts collapse, "c/.." cancels out and the trailing "/" goes.
    EXPECT_EQ(pfs::Normalize("/a//b/./c/../d/"), "/a/b/d");
    EXPECT_EQ(pfs::Normalize("/../x"), "/x");
    // The first ".." cancels "a"; the second has nothing left to remove, and stays because the
    // path is relative.
    EXPECT_EQ(pfs::Normalize("a/../../b"), "../b");
    // "/r/Tmpx/y" begins with the text "/r/Tmp" but is a sibling, so a bare prefix comparison
    // would fail here. "/r/Tmp/../User/x" normalises to "/r/User/x".
    struct Case { const char* root; const char* path; bool below; } cases[] = {
        {"/r/Tmp", "/r/Tmp/out.htm", true},   {"/r/Tmp", "/r/Tmp", true},
        {"/r/Tmp", "/r/Tmp/../User/x", false}, {"/r/Tmp", "/r/Tmpx/y", false},
        {"/r/Tmp/", "/r/Tmp/a/./b", true},     {"/r/Tmp", "relative", false},
    };
    for (const auto& c : cases) EXPECT_EQ(pfs::LiesBelow(c.root, c.path), c.below) << c.path;
    EXPECT_EQ(pfs::Join("/a/", "/b"), "/a/b");
    // The last character ends in the byte 0x5C, which must not be taken for a separator.
    EXPECT_EQ(pfs::DirName("/a/表"), "/a");
    EXPECT_EQ(pfs::BaseName("/a/表"), "表");
}

TEST(FsPath, LiesBelowRealSeesThroughLinks) {
    kel::TempDir t;
    ASSERT_TRUE(pfs::MakeDirs(t / "root/in"));
    ASSERT_TRUE(pfs::MakeDirs(t / "outside"));
    // The link lies inside the root but points out of it, so the lexical and the real answer
    // differ.
    ASSERT_EQ(symlink((t / "outside").c_str(), (t / "root/link").c_str()), 0);
    EXPECT_TRUE(pfs::LiesBelow(t / "root", t / "root/link/x"));
    EXPECT_FALSE(pfs::LiesBelowReal(t / "root", t / "root/link/x"));
    // "new/file" does not exist; the answer comes from the existing part, "root/in".
    EXPECT_TRUE(pfs::LiesBelowReal(t / "root", t / "root/in/new/file"));
}

TEST(FsFiles, JapaneseNamesAreUtf8OnDisk) {
    kel::TempDir t;
    const std::string name = "受注表.dat";
    ASSERT_TRUE(pfs::WriteFileAtomic(pfs::Join(t.path(), name), "data\r\n"));
    // On disk the name is UTF-8.
    EXPECT_EQ(kel::ReadBytes(t / reinterpret_cast<const char*>(u8"受注表.dat")), "data\r\n");
    std::vector<pfs::DirEntry> list;
    ASSERT_TRUE(pfs::ListDir(t.path(), list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, name);
    std::string back;
    ASSERT_TRUE(pfs::ReadFile(pfs::Join(t.path(), name), back));
    EXPECT_EQ(back, "data\r\n");
}

TEST(FsFiles, NamesWithoutShiftJisFormAreSkipped) {
    kel::TempDir t;
    kel::WriteBytes(t / "ok.txt", "");
    kel::WriteBytes(t / "\xF0\x9F\x98\x80.txt", "");  // an emoji has no CP932 form
    std::vector<std::string> logged;
    pfs::SetLogSink([&](const std::string& l) { logged.push_back(l); });
    std::vector<pfs::DirEntry> list;
    ASSERT_TRUE(pfs::ListDir(t.path(), list));
    // The sink holds a reference to the local `logged`, so it must be detached before that goes
    // out of scope.
    pfs::SetLogSink(nullptr);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "ok.txt");
    EXPECT_EQ(logged.size(), 1u);
}

TEST(FsFiles, AtomicRewriteInterruptedLeavesOldFile) {
    kel::TempDir t;
    const std::string path = t / "records.dat";
    kel::WriteBytes(path, "old\r\n");
    const pid_t pid = fork();
    if (pid == 0) {
        // _exit runs no destructors, so the writer gets no chance to clean up, just as in a crash.
        // Status 2 tells a failed preparation from the intended end.
        pfs::AtomicWriter w;
        if (!w.Open(path) || !w.Write("new, half written")) _exit(2);
        _exit(0);  // dies before the rename
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(kel::ReadBytes(path), "old\r\n");

    // An abandoned writer in this process removes its temporary file.
    {
        // Here the destructor does run, at the end of the block and without a Commit.
        pfs::AtomicWriter w;
        ASSERT_TRUE(w.Open(path));
        w.Write("x");
    }
    EXPECT_EQ(kel::ReadBytes(path), "old\r\n");
    ASSERT_TRUE(pfs::WriteFileAtomic(path, "new\r\n"));
    EXPECT_EQ(kel::ReadBytes(path), "new\r\n");
}

TEST(FsFiles, SyncFilesFlushesEveryFile) {
    kel::TempDir t;
    kel::WriteBytes(t / "a", "a");
    kel::WriteBytes(t / "b", "b");
    kel::WriteBytes(t / "c", "c");
    // An empty list has nothing that could fail, while a single missing file makes the whole call
    // false.
    EXPECT_TRUE(pfs::SyncFiles({}));
    EXPECT_TRUE(pfs::SyncFiles({t / "a", t / "b", t / "c"}));
    EXPECT_FALSE(pfs::SyncFiles({t / "a", t / "missing", t / "c"}));
}

TEST(FsFiles, ShareLocksBetweenProcesses) {
    kel::TempDir t;
    const std::string path = t / "a.txt";
    kel::WriteBytes(path, "keep");
    // `ready` tells the parent whether the child got its lock; `done` keeps the child alive until
    // the parent has finished its checks.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        pfs::File f;
        char c = f.Open(path, pfs::OpenMode::Append) == pfs::OpenResult::Ok ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        (void)!read(done[0], &c, 1);
        // Ending the process closes its descriptor, and with that the system drops the flock.
        _exit(0);
    }
    char c = 0;
    // Blocks until the child has tried its lock, so the Busy checks below cannot run too early.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    pfs::File f;
    std::string err;
    EXPECT_EQ(f.Open(path, pfs::OpenMode::Read, &err), pfs::OpenResult::Busy);
    // A rewrite that cannot get the lock must not have truncated the file.
    EXPECT_EQ(f.Open(path, pfs::OpenMode::Rewrite, &err), pfs::OpenResult::Busy);
    EXPECT_EQ(kel::ReadBytes(path), "keep");
    (void)!write(done[1], "x", 1);
    // The lock is certain to be gone once the child has ended, so the next open must succeed.
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(f.Open(path, pfs::OpenMode::Read, &err), pfs::OpenResult::Ok);
    pfs::File g;
    EXPECT_EQ(g.Open(path, pfs::OpenMode::Read, &err), pfs::OpenResult::Ok);  // readers share
    EXPECT_EQ(g.Open(t / "missing", pfs::OpenMode::Read, &err), pfs::OpenResult::NotFound);
}

}  // namespace
