/*
 * Tests the list and settings helpers on small tables, then whole saves, reads and copies on a
 * fixture tree copied into a temporary root. The SaveTest cases open the entry "shop" of user "u1"
 * through Open, save it with SaveEntry and compare the resulting files byte for byte, with a
 * golden ".ext" or with the bytes of an earlier save. The order within a case matters, because
 * each step works on the files the step before it left on disk.
 */
#include "shared/core/EntrySave.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shared/core/EntryRead.h"
#include "shared/testing/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(EntrySaveLinesTest, ShiftMemberList) {
    // Six rows make 1 to 5 valid item numbers. Row 3 shifts by 2, the "x" of row 5 counts as 0 and
    // row 1 has an empty shift, so "1;-;3;" becomes "1;-;5;".
    TArForm items(6);
    items[3][FM_SHIFT] = "2";
    items[5][FM_SHIFT] = "x";
    struct Case {
        const char* list;
        const char* out;
    } cases[] = {
        {"3;5;", "5;5;"}, {"1;-;3;", "1;-;5;"}, {"0;3;", "5;"}, {"a;;4", "4;"},
        {"", ""},         {"9;", "9;"},  // an item past the table has no shift
    };
    for (const Case& c : cases) EXPECT_EQ(ShiftMemberList(true, items, c.list), c.out) << c.list;
    // Without a shift even the tokens that would be dropped, "0" and "x", come back, and no ";" is
    // appended.
    EXPECT_EQ(ShiftMemberList(false, items, "0;3;-;x"), "0;3;-;x");
}

// Row 1 is an ordinary item, so the System items start at row 2. Group 1 fills row 2 from two
// lines and group 3 takes row 3. The line with group "x" and the one with column 21 return true
// but open no row, which leaves row 4 to the last line.
TEST(EntrySaveLinesTest, AddSystemItemFoldsGroups) {
    TArForm items(kFormRows);
    items[1][FM_TYPE] = "Label";
    int group = 0, count = 1;
    std::string msg;
    for (const char* line : {"0001\t800\t4\tsales.dat", "0001\t800\t3\tdir", "0003\t334\t4\t%msg",
                             "x\t222\t4\tskip", "0004\t222\t21\tskip", "0004\t222\t4\t<HEAD>"})
        ASSERT_TRUE(AddSystemItem(items, line, group, count, msg)) << line;
    ASSERT_EQ(count, 4);
    EXPECT_EQ(items[2][FM_TYPE] + "|" + items[2][FM_ZOKUSEI] + "|" + items[2][FM_VALUE] + "|" +
                  items[2][FM_OPTION],
              "System|800|sales.dat|dir");
    // The value column stays empty, hence the leading "|": a column-4 value starting with "%" goes
    // to the relation column instead.
    EXPECT_EQ(items[3][FM_VALUE] + "|" + items[3][FM_KANREN], "|%msg");
    EXPECT_EQ(items[4][FM_ZOKUSEI] + "|" + items[4][FM_VALUE], "222|<HEAD>");
    // The 800th item is refused.
    count = kMaxItems;
    // Group 9 differs from the current group 4, so the line needs a new row and meets the limit; a
    // line of group 4 would still have been folded into the current item.
    EXPECT_FALSE(AddSystemItem(items, "0009\t220\t4\tt", group, count, msg));
    EXPECT_EQ(msg, "MAX Item Over");
    EXPECT_EQ(count, kMaxItems);
}

// The shop fixture (a pattern, a module with three records, two settings
// groups, a 6 x 2 table and a description block) in a temporary root.
class SaveTest : public testing::Test {
protected:
    // Saves overwrite and remove files, so each test works on its own copy of the fixture. The
    // roots have to be set before the first read or save.
    void SetUp() override {
        fs::copy(std::string(KEL_TESTDATA) + "/expand/root", t / "root",
                 fs::copy_options::recursive);
        SetEntryRoots(t / "root", t / "root/User", t / "root/User/u1/Module");
    }
    std::string Entry(const std::string& name) { return t / ("root/User/u1/Entry/" + name); }
    // Uses EXPECT and returns the result because ASSERT macros need a void function; callers wrap
    // the call in ASSERT_TRUE to stop on failure. The colors go to the fixture's list so that a
    // test can look at them afterwards.
    bool Open(TEntryModel& m, const std::string& entry, bool& fromExt) {
        std::string msg;
        int cells = 0;
        const bool ok = ReadEntry(m, "u1", entry, msg, cells, nullptr, &colors, fromExt);
        EXPECT_TRUE(ok) << msg;
        return ok;
    }
    kel::TempDir t;
    TColorList colors;
};

// Walks through one entry's life: open, save against the golden file, change an item, save twice,
// then read both the ".ext" and the model back. `fromExt` starts as true so that the check for
// false proves ReadEntry sets it.
TEST_F(SaveTest, ExtIsGoldenFollowsChangesAndIsStable) {
    TEntryModel m;
    bool fromExt = true;
    ASSERT_TRUE(Open(m, "shop", fromExt));
    EXPECT_FALSE(fromExt);
    EXPECT_EQ(m.glCount, 6);
    EXPECT_EQ(m.curTDNumber, 12);
    // The description block is not read as cells.
    EXPECT_EQ(FixedText(m.arTDParm[5].sMember), "");
    EXPECT_EQ(FixedText(m.arTDParm[5].bgcolor), "#FFCC00");
    EXPECT_FALSE(colors.Contains("#000000"));
    EXPECT_EQ(GetComment(Entry("shop.ess")), "ショップ");
    EXPECT_EQ(GetComment(Entry("none.ess")), "");
    const TEntryModel before = m;

    std::string msg;
    ASSERT_TRUE(SaveEntry(m, nullptr, msg, "shop", "u1")) << msg;
    EXPECT_EQ(msg, "保存完了");
    // The expansion renumbers member lists in a scratch copy; this would catch a change leaking
    // into the caller's model.
    EXPECT_EQ(m, before);
    const std::string golden = std::string(KEL_TESTDATA) + "/expand/shop.ext";
    EXPECT_EQ(kel::ReadBytes(Entry("shop.ext")), kel::ReadBytes(golden));
    // The description block survives the save.
    const std::string ess = kel::ReadBytes(Entry("shop.ess"));
    EXPECT_NE(ess.find("0991\r\n説明の一行目\r\n5\t\t1\t1\t2"), std::string::npos);

    // One changed item shows in the ".ext"; a second save gives the same bytes.
    m.arForm[1][FM_VALUE] = "新見出し";
    ASSERT_TRUE(SaveEntry(m, nullptr, msg, "shop", "u1")) << msg;
    const std::string ext1 = kel::ReadBytes(Entry("shop.ext"));
    // rfind with position 0 is a prefix test: the first line must start with item 001 and its new
    // value.
    EXPECT_EQ(ext1.rfind("001\tLabel\t\t新見出し\t", 0), 0u);
    ASSERT_TRUE(SaveEntry(m, nullptr, msg, "shop", "u1")) << msg;
    EXPECT_EQ(kel::ReadBytes(Entry("shop.ext")), ext1);
    const std::string ess1 = kel::ReadBytes(Entry("shop.ess"));
    // The new item value leaves the ".ess" bytes as they were.
    EXPECT_EQ(ess1, ess);

    // Read back, the ".ext" gives the expanded table and its System items;
    // its variables are replaced.
    TArForm items;
    int count = 0;
    ASSERT_TRUE(ReadFormEntry(nullptr, 0, count, items, false, "", "shop", ".ext", msg)) << msg;
    TArForm expanded;
    int n = 0;
    // The ".ent" is expanded again here to get the rows expected at the head of the ".ext"; the 6
    // items of the model grow to 19.
    ASSERT_TRUE(ReadFormEntry(nullptr, 0, n, expanded, true, "", "shop", ".ent", msg)) << msg;
    ASSERT_EQ(n, 19);
    EXPECT_GT(count, n);
    for (int k = 1; k <= n; ++k) {
        for (int c = FM_NO; c <= FM_SHIFT; ++c) {
            // The value of row 18 holds the replaced variable, so it differs between the two reads
            // and is checked on its own below.
            if (k == 18 && c == FM_VALUE) continue;
            EXPECT_EQ(items[k][c], expanded[k][c]) << k << "/" << c;
        }
    }
    EXPECT_EQ(items[18][FM_VALUE], "合計$1円");
    for (int k = n + 1; k <= count; ++k) EXPECT_EQ(items[k][FM_TYPE], "System") << k;

    // The model reopened from the files is the one saved.
    TEntryModel again;
    ASSERT_TRUE(Open(again, "shop", fromExt));
    EXPECT_EQ(again.arForm, m.arForm);
    EXPECT_EQ(again.arTDParm, m.arTDParm);
}

// The first save produces the ".ext"; removing the other two files then leaves it as the only
// source. The import yields the 19 expanded items as plain items, without the System rows and
// without shifts.
TEST_F(SaveTest, EntryWithOnlyItsExtIsImportedWithoutWriting) {
    TEntryModel m;
    bool fromExt = false;
    ASSERT_TRUE(Open(m, "shop", fromExt));
    std::string msg;
    ASSERT_TRUE(SaveEntry(m, nullptr, msg, "shop", "u1")) << msg;
    fs::remove(Entry("shop.ent"));
    fs::remove(Entry("shop.ess"));
    const std::string ext = kel::ReadBytes(Entry("shop.ext"));

    TEntryModel imported;
    ASSERT_TRUE(Open(imported, "shop", fromExt));
    EXPECT_TRUE(fromExt);
    EXPECT_EQ(imported.glCount, 19);
    for (int k = 1; k <= 19; ++k) EXPECT_NE(imported.arForm[k][FM_TYPE], "System");
    EXPECT_EQ(imported.arForm[20][FM_TYPE], "");
    EXPECT_EQ(imported.arForm[4][FM_SHIFT], "");  // no shifts of an expansion
    EXPECT_FALSE(fs::exists(Entry("shop.ent")));
    EXPECT_EQ(kel::ReadBytes(Entry("shop.ext")), ext);
    // Neither file: a clear failure.
    fs::remove(Entry("shop.ext"));
    int cells = 0;
    // Once the ".ext" is gone as well, the read has to fail with a message naming the entry.
    EXPECT_FALSE(ReadEntry(imported, "u1", "shop", msg, cells, nullptr, nullptr, fromExt));
    EXPECT_EQ(msg, "エントリが見つかりません  :shop  [Kelvodra Ver 2.03]");
}

TEST_F(SaveTest, FailuresKeepTheOldFiles) {
    TEntryModel m;
    bool fromExt = false;
    ASSERT_TRUE(Open(m, "shop", fromExt));
    std::string msg;
    ASSERT_TRUE(SaveEntry(m, nullptr, msg, "shop", "u1")) << msg;
    const std::string ent = kel::ReadBytes(Entry("shop.ent"));
    const std::string ext = kel::ReadBytes(Entry("shop.ext"));

    // A pattern that vanished fails the ".ext": nothing is replaced.
    TEntryModel changed = m;
    changed.arForm[3][FM_ZOKUSEI] = "gone";
    // The new ".ent" has to be read back for the ".ext", and that fails on the missing pattern
    // before any old file is replaced.
    EXPECT_FALSE(SaveEntry(changed, nullptr, msg, "shop", "u1"));
    EXPECT_EQ(msg.rfind("Not Found Pattern File:", 0), 0u) << msg;
    EXPECT_EQ(kel::ReadBytes(Entry("shop.ent")), ent);
    EXPECT_EQ(kel::ReadBytes(Entry("shop.ext")), ext);

    // Items and System items past 799: "MAX Item Over".
    TEntryModel full;
    // 780 labels alone stay below the limit of 799, so it is the System items from the captions
    // below that must pass it.
    full.glCount = 780;
    for (int k = 1; k <= 780; ++k) full.arForm[k][FM_TYPE] = "Label";
    for (const char* cap :
         {"<HEAD>", "<META>Abstract", "PageInfo", "ページタイトル", "<BASE>HREF", "TARGET",
          "<BODY>Color", "Image", "Text", "Visit", "Link", "ALink", "ALIGN", "タグ禁止レベル"})
        full.props.SetValue(2, cap, "v");
    EXPECT_FALSE(SaveEntry(full, nullptr, msg, "shop", "u1"));
    EXPECT_EQ(msg, "MAX Item Over");
    EXPECT_EQ(kel::ReadBytes(Entry("shop.ent")), ent);

    // An entry without items writes no ".ext".
    TEntryModel empty;
    // With glCount 0, MakeExtentFile succeeds with `write` false, so the save itself still reports
    // success.
    ASSERT_TRUE(SaveEntry(empty, nullptr, msg, "fresh", "u1")) << msg;
    EXPECT_TRUE(fs::exists(Entry("fresh.ent")));
    EXPECT_FALSE(fs::exists(Entry("fresh.ext")));
    // ... and an entry whose items were all deleted loses its old one.
    ASSERT_TRUE(SaveEntry(empty, nullptr, msg, "shop", "u1")) << msg;
    // The ".ent" stays as an empty file, while the ".ext" is removed so that no outdated expansion
    // remains.
    EXPECT_EQ(kel::ReadBytes(Entry("shop.ent")), "");
    EXPECT_FALSE(fs::exists(Entry("shop.ext")));
}

// Covers a nested target folder that does not exist yet, a missing source, and a folder that
// cannot be made because a plain file stands where its parent should be.
TEST_F(SaveTest, CopyEntryFile) {
    std::string msg;
    ASSERT_TRUE(CopyEntryFile(t / "out/sub", "u1", "shop", msg)) << msg;
    EXPECT_EQ(kel::ReadBytes(t / "out/sub/shop.ent"), kel::ReadBytes(Entry("shop.ent")));
    EXPECT_FALSE(CopyEntryFile(t / "out", "u1", "none", msg));
    EXPECT_EQ(msg, "レコードが見つかりません " + Entry("none.ent"));
    kel::WriteBytes(t / "file", "x");
    EXPECT_FALSE(CopyEntryFile(t / "file/sub", "u1", "shop", msg));
    EXPECT_EQ(msg, "ディレクトリ作成エラー " + (t / "file/sub"));
}

}  // namespace
