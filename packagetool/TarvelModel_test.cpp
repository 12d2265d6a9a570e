// The package list free of widgets: built-in rows, patterns, the package
// list file, sorting, and the held row of the single-row commands.
#include "packagetool/TarvelModel.h"

#include <gtest/gtest.h>

#include "platform/fs/Fs.h"
#include "shared/testing/TempDir.h"

namespace {

// Taking a member pointer lets one helper read out whichever column a test needs. The values keep
// the row order, so comparing the result with a literal list checks content, order and row count
// at once.
std::vector<std::string> Column(const TPackageList& m, std::string TPackageRow::*field) {
    std::vector<std::string> out;
    for (const TPackageRow& r : m.Rows) out.push_back(r.*field);
    return out;
}

// SetDefaultItems comes last because the folders of the built-in rows start with SysRoot: "/k"
// gives "/k/Home/Man". An empty list file will do for the tests that neither add, change nor
// delete a row. Host stays without callbacks, so a test that watches status or messages sets its
// own.
TPackageList ListOn(const std::string& root, const std::string& listFile) {
    TPackageList m;
    m.SysRoot = root;
    m.BackupDir = root + "/Download";
    m.ListFile = listFile;
    m.SetDefaultItems();
    return m;
}

TEST(TarvelModel, PatternsFromExtensionLists) {
    const struct {
        const char* extensions;
        const char* patterns;
    } cases[] = {
        {"htm;pdf;jpg;gif", "*.htm *.pdf *.jpg *.gif"},
        {"rtf", "*.rtf"},
        {"htm;;pdf", "*.htm"},  // an empty piece ends the list
        {"", ""},
        {";htm", ""},
    };
    // The extension text is printed on a failure, which tells the cases of the loop apart.
    for (const auto& c : cases) EXPECT_EQ(c.patterns, PatternsFromExtensions(c.extensions)) << c.extensions;
}

TEST(TarvelModel, BuiltInPackagesBelowTheRoot) {
    TPackageList m = ListOn("/k", "");
    ASSERT_EQ(8u, m.Rows.size());
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}), Column(m, &TPackageRow::Serial));
    EXPECT_EQ((std::vector<std::string>{"MANUAL", "PATTERN", "HELP", "GUIDE", "WIZARD", "MODEL", "DEMO", "PROGRAM"}),
              Column(m, &TPackageRow::Archive));
    EXPECT_EQ((std::vector<std::string>{"/k/Home/Man", "/k/Pattern", "/k/Doc", "/k/Setup", "/k/Script",
                                        "/k/User/Model", "/k/User/Demo", "/k/Home/Bin"}),
              Column(m, &TPackageRow::Folder));
    // Rows count from 0 and serials from 1, so Rows[5] is serial 6, the MODEL package.
    EXPECT_EQ("*.ent *.ess *.ext", m.Rows[5].Patterns);
    // With Load marked and Save empty, the built-in rows take part in LoadAll but not in SaveAll
    // until their Save flag is set.
    for (const TPackageRow& r : m.Rows) {
        EXPECT_EQ(kFlagOn, r.Load);
        EXPECT_EQ("", r.Save);
        EXPECT_EQ("", r.Exclude);
    }
}

TEST(TarvelModel, PackageListFileQuotesValuesWithCommaOrQuote) {
    kel::TempDir tmp;
    const std::string file = tmp.path() + "/FmTarvel.dat";
    TPackageList m = ListOn("/k", file);
    std::string status;
    // The panel number is ignored and each text replaces the one before, so the check below sees
    // the last status that AddRow leaves.
    m.Host.Status = [&](int, const std::string& s) { status = s; };
    m.Fields.Folder = "/k/Extra";
    m.Fields.Comment = "説明,\"引用\"です";
    m.Fields.Archive = "EXTRA";
    m.Fields.Patterns = "*.txt";
    m.Fields.Save = true;
    m.AddRow();
    EXPECT_EQ("9", m.Rows.back().Serial);
    EXPECT_EQ("登録完了", status);
    std::string written, golden;
    // SaveItems is not called here: AddRow itself has to write the file. The comment field holds
    // both a comma and quotes, so it must appear as "説明,""引用""です" in double quotes.
    ASSERT_TRUE(pfs::ReadFile(file, written));
    ASSERT_TRUE(pfs::ReadFile(KEL_TESTDATA "/FmTarvel.dat", golden));
    EXPECT_EQ(golden, written);

    // A file that cannot be written is reported and the list stays.
    std::string message;
    m.Host.Message = [&](const std::string& s) { message = s; };
    // The folder "missing" is never made, so the file cannot be written there.
    m.ListFile = tmp.path() + "/missing/FmTarvel.dat";
    m.AddRow();
    EXPECT_EQ("Cannot Write " + m.ListFile, message);
    // Eight built-in rows, one added with success and one whose write failed: the failed write
    // does not take its row back.
    EXPECT_EQ(10u, m.Rows.size());
}

TEST(TarvelModel, SortingByAHeaderAndReversingOnTheSecondClick) {
    TPackageList m = ListOn("/k", "");
    ASSERT_TRUE(m.SortByColumn(4));  // "アーカイブ"
    EXPECT_EQ((std::vector<std::string>{"DEMO", "GUIDE", "HELP", "MANUAL", "MODEL", "PATTERN", "PROGRAM", "WIZARD"}),
              Column(m, &TPackageRow::Archive));
    // The held row (the first, MANUAL) moved with its row.
    EXPECT_EQ(3, m.Selected);
    // The same header with no row pressed since: the order turns round, and MANUAL, still held,
    // goes from index 3 to index 4.
    ASSERT_TRUE(m.SortByColumn(4));
    EXPECT_EQ((std::vector<std::string>{"WIZARD", "PROGRAM", "PATTERN", "MODEL", "MANUAL", "HELP", "GUIDE", "DEMO"}),
              Column(m, &TPackageRow::Archive));
    // Another row pressed in between: the order is not reversed again.
    m.SelectRow(0);
    // Row 0 differs from the held row 4, so this click counts as a fresh one and the descending
    // order stays.
    ASSERT_TRUE(m.SortByColumn(4));
    EXPECT_EQ("WIZARD", m.Rows[0].Archive);
    // Columns whose captions are no sort choice do not sort.
    for (int c : {5, 6, 7, 8}) EXPECT_FALSE(m.SortByColumn(c)) << c;
    EXPECT_EQ("WIZARD", m.Rows[0].Archive);
}

TEST(TarvelModel, SerialsSortAsTextOtherColumnsAsNumbersWhenBothAreNumbers) {
    TPackageList m = ListOn("/k", "");
    m.Rows.resize(3);
    m.Rows[0].Serial = "10";
    m.Rows[0].Comment = "10";
    m.Rows[1].Serial = "9";
    m.Rows[1].Comment = "9";
    m.Rows[2].Serial = "2";
    m.Rows[2].Comment = "x";
    ASSERT_TRUE(m.SortByColumn(0));
    // As text "10" comes before "2", since only the first characters decide.
    EXPECT_EQ((std::vector<std::string>{"10", "2", "9"}), Column(m, &TPackageRow::Serial));
    ASSERT_TRUE(m.SortByColumn(3));
    // 9 and 10 are both numbers and compare by value; "x" is none, so it compares as text and
    // follows the digits.
    EXPECT_EQ((std::vector<std::string>{"9", "10", "x"}), Column(m, &TPackageRow::Comment));
}

TEST(TarvelModel, AChangeAfterADeleteChangesNothing) {
    kel::TempDir tmp;
    TPackageList m = ListOn("/k", tmp.path() + "/FmTarvel.dat");
    m.SelectRow(2);
    ASSERT_TRUE(m.DeleteRow());
    EXPECT_EQ(7u, m.Rows.size());
    // GUIDE has moved up into the index of the deleted row. Index 2 is valid again, so a held row
    // that was not reset would let the change below hit GUIDE.
    EXPECT_EQ("GUIDE", m.Rows[2].Archive);
    m.Fields.Archive = "OVERWRITE";
    EXPECT_FALSE(m.ChangeRow());
    EXPECT_FALSE(m.DeleteRow());
    for (const TPackageRow& r : m.Rows) EXPECT_NE("OVERWRITE", r.Archive);
    // Once a row is chosen again, a change acts on it and keeps its exclude
    // patterns.
    m.Rows[1].Exclude = "*.bak";
    m.SelectRow(1);
    // The fields are edited after SelectRow, because selecting a row fills them from that row and
    // would undo earlier edits.
    m.Fields.Archive = "CHANGED";
    m.Fields.Serial = "2";
    ASSERT_TRUE(m.ChangeRow());
    EXPECT_EQ("CHANGED", m.Rows[1].Archive);
    EXPECT_EQ("*.bak", m.Rows[1].Exclude);
    std::string written;
    ASSERT_TRUE(pfs::ReadFile(m.ListFile, written));
    // The empty machine leaves two commas side by side, and the cleared Save flag leaves a comma
    // just before the line end. Finding the line also shows that ChangeRow rewrites the file.
    EXPECT_NE(std::string::npos, written.find("2,,/k/Pattern,パターン,CHANGED,*.ent,*.bak,○,\r\n"));
}

}  // namespace
