#pragma once
// For the tests: the fixture entry Guest/Order (testdata/root), with the
// pattern and the module it uses, copied under a fresh system root.
#include <string>

#include "platform/fs/Fs.h"
#include "shared/core/EntryRead.h"

// Copies the files under `root` and makes `root` the entry roots; false with
// the file that could not be copied in `failed`.
inline bool CopyOrderFixture(const std::string& root, std::string& failed) {
    const std::string from = KEL_TESTDATA "/root";
    pfs::MakeDirs(root + "/User/Guest/Entry");
    pfs::MakeDirs(root + "/Pattern");
    pfs::MakeDirs(root + "/User/Sys/Module");
    for (const char* f : {"/User/Guest/Entry/Order.ent", "/User/Guest/Entry/Order.ess", "/Pattern/pat1.ent",
                          "/User/Sys/Module/mod1.ent"})
        if (!pfs::CopyFile(from + f, root + f)) {
            failed = f;
            return false;
        }
    SetEntryRoots(root, root + "/User", root + "/User/Sys/Module");
    return true;
}
