#include <gtest/gtest.h>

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

}  // namespace
