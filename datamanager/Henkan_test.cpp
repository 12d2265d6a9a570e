// The maintenance tools of the text base: the field reorder, the joining of
// broken records and the file search, on small files in a temporary folder.
#include <gtest/gtest.h>

#include "datamanager/Bunseki.h"
#include "datamanager/Henkan.h"
#include "platform/fs/Fs.h"
#include "shared/core/pgTextDB.h"
#include "shared/testing/TempDir.h"

namespace {

using namespace tolvane;

// Works on a Data folder below a temporary root, laid out as DataHenkan and ExecFileSearch expect
// it.
class Henkan : public testing::Test {
protected:
    kel::TempDir tmp;
    std::string data;  // <tmp>/User/Guest/Data
    void SetUp() override {
        // The rewrites use this slot number, so the text databases are set up for it before any
        // test calls them.
        SetTextDBCount(kTextRecordSlot);
        data = tmp / "User/Guest/Data";
        pfs::MakeDirs(data);
    }
    // The hook is shared by the whole process and may hold references to a test's local variables,
    // so it must not outlive the test.
    void TearDown() override { SetHenkanRenameHook(nullptr); }
};

TEST_F(Henkan, TemporaryAndBackupFilesCutAtTheFirstDotOfTheFileName) {
    // The cases are a dot in a folder name, two dots in the file name, and no dot at all.
    struct { const char* path; const char* tmp; const char* bk; } cases[] = {
        {"/r/Site.Backup/User/Guest/Data/Shop.dat", "/r/Site.Backup/User/Guest/Data/Shop.tmp",
         "/r/Site.Backup/User/Guest/Data/Shop.bk"},
        {"/r/Data/Shop.old.dat", "/r/Data/Shop.tmp", "/r/Data/Shop.bk"},
        {"/r/Data/Shop", "/r/Data/Shop.tmp", "/r/Data/Shop.bk"},
    };
    for (const auto& c : cases) {
        std::string t, b;
        HenkanFiles(c.path, t, b);
        EXPECT_EQ(t, c.tmp) << c.path;
        EXPECT_EQ(b, c.bk) << c.path;
    }
}

TEST_F(Henkan, ReorderSwapsFieldsKeepsBackupAndHoldsTheLock) {
    const std::string file = data + "/Shop.dat";
    // The second record has an empty last field and the third has nothing but its number; both
    // must survive, since one chosen value is enough to keep a line.
    const std::string old = "0001\tapple\t100\r\n0002\tpear\t\r\n0003\t\t\r\n";
    kel::WriteBytes(file, old);
    int count = 0, shown = 0;
    bool locked = true;
    THenkanProgress progress;
    // Checked at every line and joined with "and", so a single moment without the lock file turns
    // the flag false for good.
    progress.pump = [&] { locked = locked && pfs::Exists(TextDBLockFile(file)); };
    progress.count = [&](int n) { shown = n; };
    std::string message;
    // With {1, 3, 2} the fields 0001, apple, 100 become 0001, 100, apple; in the second record the
    // empty field moves to the middle.
    ASSERT_TRUE(ReorderDataFile(file, kKindTab, {1, 3, 2}, count, message, progress)) << message;
    EXPECT_EQ(kel::ReadBytes(file), "0001\t100\tapple\r\n0002\t\tpear\r\n0003\t\t\r\n");
    EXPECT_EQ(kel::ReadBytes(data + "/Shop.bk"), old);
    // Neither the work file nor the lock file may remain after a successful run.
    EXPECT_FALSE(pfs::Exists(data + "/Shop.tmp"));
    EXPECT_FALSE(pfs::Exists(TextDBLockFile(file)));
    EXPECT_TRUE(locked);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(message, "入替完了 :3 件");
}

TEST_F(Henkan, ReorderOfCommaFileStoresValuesAsSingleFields) {
    // A TAB inside a comma-separated field becomes a blank; a line without
    // any chosen value is dropped, a short one is kept.
    const std::string file = data + "/Shop.old.dat";
    // With columns {2, 1} the first line gives "b c" and "a", the second has two empty fields and
    // is dropped, and the third lacks field 2 and starts with a TAB. That leaves two records.
    kel::WriteBytes(file, "a,b\tc\r\n,\r\nx\r\n");
    int count = 0;
    std::string message, renamedFrom;
    // Returning true lets the real rename go on; the hook only notes the source path.
    SetHenkanRenameHook([&](const std::string& from, const std::string&) {
        renamedFrom = from;
        return true;
    });
    ASSERT_TRUE(ReorderDataFile(file, kKindComma, {2, 1}, count, message)) << message;
    EXPECT_EQ(kel::ReadBytes(file), "b c\ta\r\n\tx\r\n");
    EXPECT_EQ(count, 2);
    // The name is cut at its first dot, so the work file of "Shop.old.dat" is "Shop.tmp".
    EXPECT_EQ(renamedFrom, data + "/Shop.tmp");
    EXPECT_TRUE(pfs::Exists(data + "/Shop.bk"));
}

TEST_F(Henkan, ReorderKeepsEveryLineOfALargeFile) {
    const std::string file = data + "/Big.dat";
    std::string text;
    // Each line holds its own number twice, so the swapped last line can be recognised: "v100005",
    // TAB, "100005".
    for (int i = 1; i <= 100005; ++i) text += std::to_string(i) + "\tv" + std::to_string(i) + "\r\n";
    kel::WriteBytes(file, text);
    int count = 0;
    std::string message;
    ASSERT_TRUE(ReorderDataFile(file, kKindTab, {2, 1}, count, message)) << message;
    EXPECT_EQ(count, 100005);
    const std::string result = kel::ReadBytes(file);
    // Finding the last record shows that the end of the file was written, which the count alone
    // would not prove.
    EXPECT_NE(result.find("v100005\t100005\r\n"), std::string::npos);
}

TEST_F(Henkan, FailedReorderLeavesTheDataFileAsItWas) {
    const std::string file = data + "/Shop.dat";
    const std::string old = "0001\ta\tb\r\n";
    kel::WriteBytes(file, old);
    int count = 0;
    std::string message;
    // Fails the run at its last step, when the work file is complete and the backup is made, so
    // the checks below cover the whole clean-up.
    SetHenkanRenameHook([](const std::string&, const std::string&) { return false; });
    EXPECT_FALSE(ReorderDataFile(file, kKindTab, {1, 3, 2}, count, message));
    EXPECT_NE(message.find("Cannot Rename"), std::string::npos) << message;
    EXPECT_EQ(kel::ReadBytes(file), old);
    EXPECT_FALSE(pfs::Exists(data + "/Shop.tmp"));
    EXPECT_FALSE(pfs::Exists(TextDBLockFile(file)));

    // Without this reset a later failure could come from the hook instead of the check meant to
    // refuse the call.
    SetHenkanRenameHook(nullptr);
    // The first two are refused before a file is touched. The third passes the argument checks and
    // fails because the file is missing, and it must not be created by the attempt.
    struct { std::string path; std::vector<int> columns; std::string expect; } refused[] = {
        {"0", {1}, "データ名称が指定されていません"},
        {file, {}, "生成対象が指定されていません"},
        {data + "/None.dat", {1}, "ファイルがありません"},
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(ReorderDataFile(r.path, kKindTab, r.columns, count, message)) << r.path;
        EXPECT_NE(message.find(r.expect), std::string::npos) << message;
    }
    EXPECT_EQ(kel::ReadBytes(file), old);
    EXPECT_FALSE(pfs::Exists(data + "/None.dat"));
}

TEST_F(Henkan, JoiningMakesOneRecordOfEachNumberedLine) {
    // The second case shows that a first line without a number still opens a record and that 0
    // counts as a number. In the third, "-1" opens one only by being first, "12b" continues it and
    // keeps its TAB, and "7" starts a record without any TAB.
    struct { std::string in, out; int records; } cases[] = {
        {"0001\tabc\r\ndef\r\n0002\tghi\r\n", "0001\tabc<BR>def\r\n0002\tghi\r\n", 2},
        {"head\tx\r\nmore\r\n0\ty\r\n", "head\tx<BR>more\r\n0\ty\r\n", 2},
        {"-1\ta\r\n12b\tc\r\n7\r\n", "-1\ta<BR>12b\tc\r\n7\r\n", 2},
    };
    const std::string file = data + "/Shop.dat";
    for (const auto& c : cases) {
        kel::WriteBytes(file, c.in);
        std::vector<std::string> records;
        std::string message;
        ASSERT_TRUE(DataHenkan(tmp / "User", "Guest", "Shop", records, message)) << message;
        EXPECT_EQ(kel::ReadBytes(file), c.out) << c.in;
        // The backup is replaced on every run, so it holds this case's input and not that of the
        // case before.
        EXPECT_EQ(kel::ReadBytes(data + "/Shop.bk"), c.in);
        EXPECT_EQ(static_cast<int>(records.size()), c.records);
        EXPECT_EQ(message, "読込完了 :" + std::to_string(c.records) + " 件");
    }
}

TEST_F(Henkan, JoiningRefusesWithoutChangingTheFile) {
    const std::string file = data + "/Shop.dat";
    const std::string old = "0001\tabc\r\ndef\r\n";
    kel::WriteBytes(file, old);
    std::vector<std::string> records;
    std::string message;
    EXPECT_FALSE(DataHenkan(tmp / "User", "Guest", "None", records, message));
    EXPECT_EQ(message, "Not Exists:" + data + "/None.dat");
    // This path would lead back to the existing Shop.dat, so only the check of the name can refuse
    // it.
    EXPECT_FALSE(DataHenkan(tmp / "User", "Guest", "../Data/Shop", records, message));
    // With the rename failing, the records have already been joined; the empty list below shows
    // that they are not handed out.
    SetHenkanRenameHook([](const std::string&, const std::string&) { return false; });
    EXPECT_FALSE(DataHenkan(tmp / "User", "Guest", "Shop", records, message));
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(kel::ReadBytes(file), old);
    EXPECT_FALSE(pfs::Exists(data + "/Shop.tmp"));
}

TEST_F(Henkan, SearchParameterFollowsFolderAndFileKind) {
    EXPECT_EQ(FileSearchParm(1, SearchKindOfDir(1), "S"), "Data/S*.dat");
    EXPECT_EQ(SearchKindOfDir(4), 0);
    // Folder 4 is mapped to file kind 0, and an empty prefix leaves the pattern directly after the
    // slash.
    EXPECT_EQ(FileSearchParm(4, SearchKindOfDir(4), ""), "Module/*.ent");
    EXPECT_EQ(FileSearchParm(2, 2, "a"), "HTML/a*.htm;.html");
}

TEST_F(Henkan, FileSearchListsByPrefixAndExtension) {
    const std::string user = tmp / "User/Guest";
    // Mixed case is deliberate: prefix "S" must find "shelf.DAT" and ".jpg" must find "p.JPG".
    // "Stock.txt", "c.css" and "r.bmp" have to be left out for their extensions.
    for (const char* name : {"Data/Shop.dat", "Data/shelf.DAT", "Data/Stock.txt", "Data/Area.dat",
                             "HTML/a.htm", "HTML/b.html", "HTML/c.css", "Images/p.JPG",
                             "Images/q.gif", "Images/r.bmp"})
        kel::WriteBytes(user + "/" + name, "x");
    // A folder whose name fits both the prefix and the extension; the expected lists show that
    // only files are returned.
    pfs::MakeDirs(user + "/Data/Sub.dat");
    struct { std::string parm; std::vector<std::string> expect; } cases[] = {
        {"Data/S*.dat", {"Shop.dat", "shelf.DAT"}},
        {"Data/S", {"Shop.dat", "shelf.DAT"}},
        {"Data/*.dat", {"Area.dat", "Shop.dat", "shelf.DAT"}},
        {"HTML/*.htm;.html", {"a.htm", "b.html"}},
        {"Images/*.jpg;.png;.gif", {"p.JPG", "q.gif"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> list;
        std::string message;
        // The first argument reaches only the log, so the same value serves every folder.
        ASSERT_TRUE(ExecFileSearch(1, user, c.parm, message, list)) << c.parm << ": " << message;
        EXPECT_EQ(list, c.expect) << c.parm;
        // Two blanks are expected: one ends the leading text and the other comes from the format.
        EXPECT_EQ(message, "検索完了  " + std::to_string(c.expect.size()) + " 件");
    }
}

TEST_F(Henkan, FileSearchRefusesOtherFolders) {
    const std::string user = tmp / "User/Guest";
    kel::WriteBytes(tmp / "User/secret.dat", "x");
    // In turn: a folder part outside the table, no folder part at all, a prefix with path parts,
    // and an allowed folder that SetUp did not create.
    struct { std::string parm, expect; } cases[] = {
        {"../x/*.dat", "対象ディレクトリが正しくありません"},
        {"S*.dat", "対象ディレクトリが正しくありません"},
        {"Data/../../*.dat", "プレフィックスが正しくありません"},
        {"Entry/*.ent", "ディレクトリが見つかりません" + user + "/Entry"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> list;
        std::string message;
        EXPECT_FALSE(ExecFileSearch(1, user, c.parm, message, list)) << c.parm;
        EXPECT_NE(message.find(c.expect), std::string::npos) << c.parm << ": " << message;
        // The list must be empty after each refusal, so a caller cannot show names from a search
        // that did not run.
        EXPECT_TRUE(list.empty());
    }
}

}  // namespace
