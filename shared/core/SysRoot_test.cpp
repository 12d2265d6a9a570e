/*
 * Checks the root rules with tables of inputs and wanted results, and the functions that touch the
 * disk inside a temporary folder. The pure rules get invented paths such as "/opt/kel/Home", which
 * need not exist. FindSysRoot and MakeSysRoot work on real folders, and their tests depend on the
 * order of steps, since each step adds to what the previous ones left there.
 */
#include "shared/core/SysRoot.h"

#include <gtest/gtest.h>

#include "platform/fs/Fs.h"
#include "shared/testing/TempDir.h"

// Each `want` is compared as text with the returned string, and the program folder is printed on a
// mismatch to tell which row failed.
TEST(SysRoot, RootFromStoredValueOrProgramFolder) {
    struct Case { const char* stored; const char* dir; const char* want; };
    const Case cases[] = {
        {"/srv/kel", "/opt/kel/Home", "/srv/kel"},        // the stored value wins
        {"", "/opt/kel/Home", "/opt/kel"},
        {"", "/opt/kel/Home/bin/Home", "/opt/kel"},       // the first "Home"
        {"", "/home/user/kel/Home", "/home/user/kel"},    // "home" is not "Home"
        {"", "/opt/kel/HomeX/bin", "/opt/kel/HomeX/bin"}, // whole components only
        {"", "/opt/ホーム/Home", "/opt/ホーム"},
        {"", "/Home/bin", "/"},
        {"", "/opt/kel/bin", "/opt/kel/bin"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.want, SysRootRule(c.stored, c.dir)) << c.dir;
}

TEST(SysRoot, ARootIsFoundOnlyWhenStoredOrSetUpAboveTheProgram) {
    kel::TempDir dir;
    const std::string root = dir.path() + "/kel";
    ASSERT_TRUE(pfs::MakeDirs(root + "/Home/bin"));
    ASSERT_TRUE(pfs::MakeDirs(dir.path() + "/bin"));
    // This Setup.dat lies directly in the program's folder, so the refusal below must come from
    // the missing "Home" component, not from a missing file.
    kel::WriteBytes(dir.path() + "/bin/Setup.dat", "HOST\t127.0.0.1\r\n");
    // A value is put in beforehand so that the check for an empty `found` proves the call cleared
    // it.
    std::string found = "x";
    // No "Home" above the program: its own folder is no root, Setup.dat or not.
    EXPECT_FALSE(FindSysRoot("", dir.path() + "/bin", found));
    EXPECT_EQ("", found);
    EXPECT_FALSE(FindSysRoot("", root + "/Home", found));  // no Home/Setup.dat yet
    // Only this file changes between the refusal above and the success below, so it alone decides.
    // Both program folders must lead to the same root, whether "Home" is the last component or has
    // "bin" after it.
    kel::WriteBytes(root + "/Home/Setup.dat", "HOST\t127.0.0.1\r\n");
    for (const std::string& program : {root + "/Home", root + "/Home/bin"}) {
        EXPECT_TRUE(FindSysRoot("", program, found)) << program;
        EXPECT_EQ(root, found);
    }
    // The stored root is accepted without a look at the disk, so it need not exist here.
    EXPECT_TRUE(FindSysRoot("/srv/kel", dir.path() + "/bin", found));
    EXPECT_EQ("/srv/kel", found);
}

TEST(SysRoot, MakeSysRootMakesTheRootFoldersAndRefusesARelativePath) {
    kel::TempDir dir;
    std::string message;
    ASSERT_TRUE(MakeSysRoot(dir.path() + "/新しいルート", message)) << message;
    for (const char* sub : {"Home/Tmp/Log", "User", "Log", "Tmp", "Setup", "Download", "Pattern"})
        EXPECT_TRUE(pfs::IsDir(dir.path() + "/新しいルート/" + sub)) << sub;
    EXPECT_TRUE(MakeSysRoot(dir.path() + "/新しいルート", message));  // again: kept
    EXPECT_FALSE(MakeSysRoot("rel/root", message));
    EXPECT_EQ("システムルートのフォルダーが正しくありません: rel/root", message);
    // A plain file where a folder is needed makes the creation fail. "Home/Tmp/Log" is the first
    // folder in the list, so the message must name it; only the start is compared because the
    // system's error text follows.
    kel::WriteBytes(dir.path() + "/file", "x");
    EXPECT_FALSE(MakeSysRoot(dir.path() + "/file", message));
    EXPECT_EQ(0u, message.find("フォルダーが作成できません: " + dir.path() + "/file/Home/Tmp/Log")) << message;
}

// The root "/" must not give "//User", and with neither value known the user root stays empty
// rather than becoming "/User".
TEST(SysRoot, UserRootBelowTheRootUnlessStored) {
    EXPECT_EQ("/opt/kel/User", UserRootRule("/opt/kel", ""));
    EXPECT_EQ("/User", UserRootRule("/", ""));
    EXPECT_EQ("/data/users", UserRootRule("/opt/kel", "/data/users"));
    EXPECT_EQ("", UserRootRule("", ""));
    EXPECT_STREQ("Guest", DefaultUserName());
}

// Names one letter longer or shorter than "SYS" must come back unchanged, as must an empty name,
// which is shorter than the letters tested.
TEST(SysRoot, TheModuleUserHasOneFolderSpelling) {
    const std::pair<const char*, const char*> cases[] = {
        {"SYS", "Sys"}, {"Sys", "Sys"}, {"sys", "Sys"},
        {"SYSX", "SYSX"}, {"SY", "SY"}, {"Guest", "Guest"}, {"ユーザー", "ユーザー"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.second, UserFolderName(c.first)) << c.first;
}

// Only an empty module user falls back to the current one; "Owner" wins over "Guest" although it
// is not the special name.
TEST(SysRoot, TheModuleFolderBelongsToTheModuleUserElseTheCurrentOne) {
    struct Case { const char* module; const char* current; const char* want; };
    const Case cases[] = {
        {"SYS", "Guest", "/r/User/Sys/Module"},
        {"", "Guest", "/r/User/Guest/Module"},
        {"Owner", "Guest", "/r/User/Owner/Module"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.want, GetModuleDir("/r/User", c.module, c.current)) << c.module;
}

TEST(SysRoot, RunRootBeforeTheLastTmpOfArgumentOne) {
    struct Case { const char* arg1; const char* root; };  // root nullptr: refused
    const Case cases[] = {
        {"/srv/kel/Tmp/out.htm", "/srv/kel"},
        {"/srv/Tmp/kel/Tmp/out.htm", "/srv/Tmp/kel"},  // the last "Tmp"
        {"/srv//kel/./Tmp/out.htm", "/srv/kel"},
        {"/tmp/kel/Tmp/out.htm", "/tmp/kel"},           // "tmp" is not "Tmp"
        {"/srv/kel/TMP/out.htm", nullptr},
        {"/srv/kel/Tmp", nullptr},                       // no file after it
        {"/Tmp/out.htm", nullptr},                       // an empty root
        {"kel/Tmp/out.htm", nullptr},                    // not a full path
        {"", nullptr},
    };
    for (const Case& c : cases) {
        // Fresh strings for each row keep a message from an earlier refusal from satisfying the
        // check. The root is compared only on success, since a refusal does not set it.
        std::string root, message;
        EXPECT_EQ(c.root != nullptr, BoardRoot(c.arg1, root, message)) << c.arg1;
        if (c.root) {
            EXPECT_EQ(c.root, root) << c.arg1;
        } else {
            EXPECT_FALSE(message.empty()) << c.arg1;
        }
    }
}
