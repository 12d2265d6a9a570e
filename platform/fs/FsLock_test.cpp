#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/fs/Fs.h"
#include "shared/testing/TempDir.h"

namespace {

// Lock files between processes are exercised by the text record database's
// tests; a second open file in one process conflicts the same way.
TEST(FsLockFile, CreateHoldTakeOverRelease) {
    kel::TempDir t;
    const std::string path = t / "Shop.lck";
    std::string err;

    pfs::File holder;
    ASSERT_EQ(holder.TryLockFile(path, &err), pfs::OpenResult::Ok) << err;
    EXPECT_TRUE(pfs::Exists(path));
    pfs::File other;
    EXPECT_EQ(other.TryLockFile(path, &err), pfs::OpenResult::Busy);
    EXPECT_FALSE(other.IsOpen());
    EXPECT_TRUE(holder.ReleaseLockFile(&err)) << err;
    EXPECT_FALSE(holder.IsOpen());
    EXPECT_FALSE(pfs::Exists(path));
    EXPECT_TRUE(holder.ReleaseLockFile());  // nothing held

    // A lock file nobody holds is taken over.
    kel::WriteBytes(path, "");
    ASSERT_EQ(other.TryLockFile(path, &err), pfs::OpenResult::Ok) << err;
    EXPECT_EQ(holder.TryLockFile(path, &err), pfs::OpenResult::Busy);

    // A file that replaced the held one is not removed on release.
    std::filesystem::remove(path);
    kel::WriteBytes(path, "new");
    EXPECT_TRUE(other.ReleaseLockFile(&err));
    EXPECT_EQ(kel::ReadBytes(path), "new");

    EXPECT_EQ(holder.TryLockFile(t / "NoFolder/Shop.lck", &err), pfs::OpenResult::NotFound);
    EXPECT_FALSE(err.empty());
}

// A writer waiting for a lock file wakes when its holder in another process
// lets go, however long it was ready to wait.
TEST(FsLockFile, WaitEndsWhenTheHolderLetsGo) {
    kel::TempDir t;
    const std::string path = t / "Shop.lck";
    EXPECT_TRUE(pfs::WaitLockFileGone(path, 60000)) << "no lock file: at once";
    int held[2], go[2];
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        pfs::File holder;
        char c = holder.TryLockFile(path) == pfs::OpenResult::Ok ? 'y' : 'n';
        (void)!write(held[1], &c, 1);
        (void)!read(go[0], &c, 1);
        holder.ReleaseLockFile();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(held[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    EXPECT_FALSE(pfs::WaitLockFileGone(path, 20)) << "held all the time";
    ASSERT_EQ(write(go[1], "x", 1), 1);
    EXPECT_TRUE(pfs::WaitLockFileGone(path, 60000));
    waitpid(pid, nullptr, 0);
    EXPECT_FALSE(pfs::Exists(path));
    for (int fd : {held[0], held[1], go[0], go[1]}) close(fd);
}

}  // namespace
