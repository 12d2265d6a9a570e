// The demo site: the sample entry's files as the site builder saves them,
// and the root make-site makes (settings, key, shipped programs, host,
// help folders, the board).
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "server/front/Auth.h"
#include "server/front/FrontFixture.h"
#include "shared/core/EntryModel.h"
#include "shared/core/EntryRead.h"
#include "shared/core/EntrySave.h"
#include "shared/core/FmConst.h"
#include "shared/testing/TempDir.h"

extern char** environ;

namespace front {
namespace {

// The sample entry "Order" as the site builder's entry window holds it: the
// orders in one table under a header row, one row each: the order number (a
// link to the board "Talk") with the hidden key, name, goods (a select fed
// from the data file Goods.dat), quantity, unit price, the calculated total
// (quantity x unit price), a note and the register, change and delete
// buttons; a page header and a page footer label around the list; open only
// to a login of the entrance entry "Ninshou".
TEntryModel DemoOrderModel() {
    TEntryModel m;
    struct Item {
        int row;
        const char* kind;
        std::vector<std::pair<int, const char*>> columns;
    };
    const std::vector<Item> items = {
        {1, "Label", {{FM_VALUE, "<b>ご注文一覧</b>"}, {FM_ZOKUSEI, "370"}, {FM_GYOU, "TOP"}, {FM_RETSU, "1"}}},
        {2, "Label", {{FM_VALUE, "No.%key"}, {FM_ZOKUSEI, "202"}, {FM_GYOU, "1"}, {FM_RETSU, "1"}, {FM_LINK, "TalkInfo"}}},
        {3, "Text", {{FM_VALUE, "%key"}, {FM_INIT, "6"}, {FM_ZOKUSEI, "52"}, {FM_GYOU, "1"}, {FM_RETSU, "1"}, {FM_KANREN, "%key"}}},
        {4, "Text", {{FM_VALUE, "%name"}, {FM_INIT, "14"}, {FM_CONT, "40"}, {FM_ZOKUSEI, "0"}, {FM_GYOU, "1"}, {FM_RETSU, "2"}, {FM_KANREN, "%name"}}},
        {5, "Select", {{FM_VALUE, "%item"}, {FM_CONT, "Goods"}, {FM_ZOKUSEI, "256"}, {FM_GYOU, "1"}, {FM_RETSU, "3"}, {FM_KANREN, "%item"}}},
        {6, "Text", {{FM_VALUE, "%qty"}, {FM_INIT, "4"}, {FM_CONT, "4"}, {FM_ZOKUSEI, "101"}, {FM_GYOU, "1"}, {FM_RETSU, "4"}, {FM_KANREN, "%qty"}}},
        {7, "Text", {{FM_VALUE, "%price"}, {FM_INIT, "6"}, {FM_CONT, "6"}, {FM_ZOKUSEI, "101"}, {FM_GYOU, "1"}, {FM_RETSU, "5"}, {FM_KANREN, "%price"}}},
        {8, "Output", {{FM_VALUE, "$06 * $07"}, {FM_CONT, "b"}, {FM_ZOKUSEI, "300"}, {FM_GYOU, "1"}, {FM_RETSU, "6"}}},
        {9, "Memo", {{FM_VALUE, "%note"}, {FM_INIT, "2"}, {FM_CONT, "24"}, {FM_ZOKUSEI, "181"}, {FM_GYOU, "1"}, {FM_RETSU, "7"}, {FM_KANREN, "%note"}}},
        {10, "Submit", {{FM_VALUE, "登録"}, {FM_ZOKUSEI, "1"}, {FM_GYOU, "1"}, {FM_RETSU, "8"}}},
        {11, "Submit", {{FM_VALUE, "変更"}, {FM_ZOKUSEI, "18"}, {FM_GYOU, "1"}, {FM_RETSU, "8"}}},
        {12, "Submit", {{FM_VALUE, "削除"}, {FM_ZOKUSEI, "8"}, {FM_GYOU, "1"}, {FM_RETSU, "8"}}},
        {13, "Label", {{FM_VALUE, "注文番号を押すと、お問い合わせ掲示板が開きます。"}, {FM_ZOKUSEI, "373"}, {FM_GYOU, "TOP"}, {FM_RETSU, "1"}}},
    };
    for (const Item& it : items) {
        TArFormData& row = m.arForm[it.row];
        row[FM_TYPE] = it.kind;
        row[TBLNUM] = "1";
        for (const auto& c : it.columns) row[c.first] = c.second;
    }
    m.glCount = static_cast<int>(items.size());

    // The page table: one row of eight cells, a cell per column of the list.
    OneRowTable(m, {"2;3;", "4;", "5;", "6;", "7;", "8;", "9;", "10;11;12;"});
    m.arTDParm[9].align = 3;  // the total, right-aligned

    TPropertyRows& p = m.props;
    p.SetValue(1, "保存ファイル名１", "Order");
    // Only the owner's logins (the IDs of NinshouDT.dat) reach the records.
    p.SetValue(1, "認証(エントリ)", "Ninshou");
    p.SetValue(1, "データファイル", "NinshouDT");
    p.SetValue(1, "保存期限", "7");
    p.SetValue(1, "ＩＤ名称", "ID");
    p.SetValue(2, "<TITLE>", "ご注文");
    p.SetValue(3, "Border", "1");
    p.SetValue(3, "CellPadding", "4");
    p.SetValue(3, "Header", "注文番号;お名前;品名;数量;単価;合計;備考;操作");
    p.SetValue(3, "HeadColor", "#dde6f0");
    p.SetValue(3, "TwoTone1", "#ffffff");
    p.SetValue(3, "TwoTone2", "#f3f6fa");
    p.SetValue(3, "全Tableに", "on");
    return m;
}

// make-site in a fresh root: "Setup.dat" holds the values the site builder
// writes on its first start in <root>/Home, and the builder's model site
// trees are copied into <root>/Setup/Site and the shipped entries into
// <root>/User, an existing one kept.
// Runs make-site for `root` with the programs of `bindir` (default the
// built ones) and, unless empty, the served `host`; its exit status.
int MakeSite(const std::string& root, const std::string& bindir = KEL_BINDIR, const std::string& host = "") {
    const std::string script = std::string(KEL_TESTDATA) + "/../site/make-site";
    std::vector<char*> argv = {const_cast<char*>(script.c_str()), const_cast<char*>(root.c_str()),
                               const_cast<char*>(bindir.c_str())};
    if (!host.empty()) argv.push_back(const_cast<char*>(host.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, script.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The demo entry's files are what the site builder's save writes for that
// model; KEL_UPDATE_GOLDEN=1 writes them into the demo fixtures.
TEST(FrontDemo, OrderEntryFilesAreTheSiteBuildersSave) {
    kel::TempDir t;
    ASSERT_TRUE(pfs::MakeDirs(t.path() + "/User/Guest/Entry"));
    ASSERT_TRUE(pfs::MakeDirs(t.path() + "/User/Guest/Data"));
    SetEntryRoots(t.path(), t.path() + "/User", t.path() + "/User/Guest/Module");
    std::string msg;
    ASSERT_TRUE(SaveEntry(DemoOrderModel(), nullptr, msg, "Order", "Guest")) << msg;
    const std::string fixtures = std::string(KEL_TESTDATA) + "/demo/User/Guest/Entry/";
    for (const char* ext : {".ess", ".ent", ".ext"}) {
        const std::string saved = kel::ReadBytes(t.path() + "/User/Guest/Entry/Order" + ext);
        ASSERT_FALSE(saved.empty()) << ext;
        if (std::getenv("KEL_UPDATE_GOLDEN")) kel::WriteBytes(fixtures + "Order" + ext, saved);
        EXPECT_EQ(saved, kel::ReadBytes(fixtures + "Order" + ext)) << "Order" << ext
                                                                    << " (KEL_UPDATE_GOLDEN=1 rewrites it)";
    }
}

TEST(FrontDemo, MakeSiteWritesTheSiteBuildersSettings) {
    kel::TempDir t;
    const std::string root = t.path() + "/root";
    auto run = [&] { return MakeSite(root); };
    ASSERT_EQ(run(), 0);
    // The site builder's own test holds its first-start "Setup.dat" ($ROOT the root).
    std::string expected = kel::ReadBytes(std::string(KEL_TESTDATA) + "/../../../sitebuilder/frame/testdata/Setup.dat");
    ASSERT_FALSE(expected.empty());
    for (std::size_t p; (p = expected.find("$ROOT")) != std::string::npos;) expected.replace(p, 5, root);
    EXPECT_EQ(kel::ReadBytes(root + "/Home/Setup.dat"), expected);
    const std::string models = std::string(KEL_TESTDATA) + "/../../../sitebuilder/data/Setup/Site/";
    for (const char* tree : {"SiteKinou_8.tre", "SiteKinou_3.tre", "USER_0.tre"}) {
        ASSERT_FALSE(kel::ReadBytes(models + tree).empty()) << tree;
        EXPECT_EQ(kel::ReadBytes(root + "/Setup/Site/" + tree), kel::ReadBytes(models + tree)) << tree;
    }
    // The system user's button entries and Demo's model management entry.
    const std::string users = std::string(KEL_TESTDATA) + "/../../../sitebuilder/data/User/";
    for (const char* f : {"Sys/Entry/BtTouroku.ent", "Sys/Entry/BtSort.ent", "Demo/Entry/NinshouDT.ent",
                          "Demo/Entry/NinshouDT.ext", "Demo/Entry/NinshouDT.ess"}) {
        ASSERT_FALSE(kel::ReadBytes(users + f).empty()) << f;
        EXPECT_EQ(kel::ReadBytes(root + "/User/" + f), kel::ReadBytes(users + f)) << f;
    }
    // The server key: 32 random bytes, readable by their owner alone, made once.
    const std::string keyFile = root + "/Settings/" + kServerKeyFile;
    std::string key, msg;
    ASSERT_TRUE(ReadServerKey(root, key, msg)) << msg;
    EXPECT_EQ(key.size(), 32u);
    struct stat st {};
    ASSERT_EQ(stat(keyFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    kel::WriteBytes(root + "/Setup/Site/USER_0.tre", "edited");
    kel::WriteBytes(root + "/User/Sys/Entry/BtSort.ent", "edited");
    const std::string keyText = kel::ReadBytes(keyFile);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(kel::ReadBytes(keyFile), keyText);
    EXPECT_EQ(kel::ReadBytes(root + "/Setup/Site/USER_0.tre"), "edited");
    EXPECT_EQ(kel::ReadBytes(root + "/User/Sys/Entry/BtSort.ent"), "edited");
}

// make-site given the server's host:port: the site builder's host setting
// names it (replaced on the next run, the file's other lines kept), and the
// help folders of the desktop programs are installed as Shift_JIS pages.
TEST(FrontDemo, MakeSiteNamesTheServedHostAndInstallsTheHelpFolders) {
    kel::TempDir t;
    const std::string root = t.path() + "/root";
    auto run = [&](const std::string& host) { return MakeSite(root, KEL_BINDIR, host); };
    ASSERT_EQ(run("127.0.0.1:8099"), 0);
    const std::string ini = root + "/Settings/Kelvodra.ini";
    // The default database password is a setting, written once.
    EXPECT_EQ("[Form]\nhost_ROOT=127.0.0.1:8099\n[Database]\nDefaultPassword=quorvanel\n", kel::ReadBytes(ini));
    kel::WriteBytes(ini, "[Window]\nfmVeskMain.Width=900\n[form]\nHOST_root=old\nsys_ROOT=/x\n[database]\nDefaultPassword=eigen\n");
    ASSERT_EQ(run("127.0.0.1:9000"), 0);
    EXPECT_EQ("[Window]\nfmVeskMain.Width=900\n[form]\nhost_ROOT=127.0.0.1:9000\nsys_ROOT=/x\n[database]\nDefaultPassword=eigen\n",
              kel::ReadBytes(ini));
    for (const char* page : {"Brannock_Help/index.htm", "Brannock_Help/FormWizard.htm", "Home/Merrow_Help/index.htm",
                             "Home/Tolvane_Help/index.htm", "Home/Pellin_Help/index.htm"}) {
        const std::string text = kel::ReadBytes(root + "/" + page);
        EXPECT_NE(std::string::npos, text.find("<meta charset=\"Shift_JIS\" />")) << page;
        EXPECT_NE(std::string::npos, text.find("</html>")) << page;
    }
    EXPECT_NE(std::string::npos, kel::ReadBytes(root + "/Brannock_Help/index.htm").find("ヘルプ"));
}

// make-site installs the shipped programs by name: a folder of programs
// that also holds the build's window-drawing programs, helpers and test
// programs gives a Home with the shipped ones alone, and a drawing program
// an older make-site left in Home is gone.
TEST(FrontDemo, MakeSiteInstallsTheShippedProgramsByName) {
    kel::TempDir t;
    const std::string bin = t.path() + "/bin", root = t.path() + "/root";
    const std::set<std::string> shipped = {"Ambrel",  "Brannock", "Corvick", "Ferrant", "Gisbourne", "Merrow",
                                           "Mordaunt", "MordauntId", "Pellin", "Quillet", "Saffrey",  "Tolvane"};
    std::set<std::string> built = shipped;
    built.insert({"GuiLook", "BrannockLook", "MerrowLook", "WinCmdPeer", "kel_pch_test", "Stray"});
    for (const std::string& p : built) {
        kel::WriteBytes(bin + "/" + p, "#!/bin/sh\nexit 0\n");
        ASSERT_EQ(chmod((bin + "/" + p).c_str(), 0755), 0) << p;
    }
    std::filesystem::create_directory_symlink(std::string(KEL_BINDIR) + "/firebird", bin + "/firebird");
    kel::WriteBytes(root + "/Home/TolvaneLook", "#!/bin/sh\nexit 0\n");
    ASSERT_EQ(chmod((root + "/Home/TolvaneLook").c_str(), 0755), 0);

    ASSERT_EQ(MakeSite(root, bin), 0);
    std::vector<pfs::DirEntry> entries;
    ASSERT_TRUE(pfs::ListDir(root + "/Home", entries));
    std::set<std::string> programs;
    for (const pfs::DirEntry& e : entries) {
        const std::string path = root + "/Home/" + e.name;
        if (pfs::IsFile(path) && access(path.c_str(), X_OK) == 0) programs.insert(e.name);
    }
    EXPECT_EQ(programs, shipped);
}

// The demo board as make-site installs it: each thread listed with the time
// of its newest post, the thread of the most recent post first.
TEST_F(FrontCgi, InstalledBoardListsItsNewestPosts) {
    for (const char* f : {"Talk.dat", "Talk.posts", "Talk0001.dat", "Talk0002.dat"})
        ASSERT_TRUE(pfs::RemoveFile(root + "/User/Guest/Data/" + f)) << f;
    ASSERT_EQ(MakeSite(root), 0);
    const std::string page = Cgi("GET", "Parm=Guest!TalkInfo");
    const std::size_t second = page.find("Val=DATA!Talk0002"), first = page.find("Val=DATA!Talk0001");
    ASSERT_NE(second, std::string::npos) << page;
    ASSERT_NE(first, std::string::npos) << page;
    EXPECT_LT(second, first);
    EXPECT_NE(page.find("<td>2009/06/16 10:15</td><td>2 件</td>", second), std::string::npos) << page;
    EXPECT_NE(page.find("<td>2009/06/15 12:30</td><td>1 件</td>", first), std::string::npos) << page;
}

}  // namespace
}  // namespace front
