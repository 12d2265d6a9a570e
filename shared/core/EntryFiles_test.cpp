/*
 * Saves small models into a temporary folder through the entry file writers and compares the bytes
 * with stored fixtures. OrderModel builds the common input, and FakeExt stands in for the ".ext"
 * maker so a test can see what it was handed and choose its answer. The tests cover the exact text
 * of item and cell lines, the description block carried over from an old ".ess", and the promise
 * that a failed save leaves the old files with no temporary ones beside them.
 */
#include "shared/core/EntryFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "shared/testing/TempDir.h"

namespace {

// The fixture entry "Order": a Label, a Text with the relation "%price", a
// Pattern item, a data file and a title, and a 2 x 2 table whose last cell
// has a fixed size.
TEntryModel OrderModel() {
    // The model is filled through a reference to its own item table, so the table must not be
    // resized while that reference is in use.
    TEntryModel m;
    TArForm& f = m.arForm;
    f[1][FM_TYPE] = "Label", f[1][FM_VALUE] = "品名", f[1][FM_ZOKUSEI] = "200";
    f[1][FM_GYOU] = "1", f[1][FM_RETSU] = "1", f[1][FM_FILE] = "0", f[1][TBLNUM] = "1";
    f[2][FM_TYPE] = "Text", f[2][FM_INIT] = "10", f[2][FM_CONT] = "20", f[2][FM_ZOKUSEI] = "350";
    f[2][FM_GYOU] = "1", f[2][FM_RETSU] = "2", f[2][FM_KANREN] = "%price", f[2][FM_LINK] = "on";
    f[2][FM_FILE] = "1", f[2][FM_FIELD] = "1", f[2][TBLNUM] = "1";
    // FM_COL19 is the last column written, so the "z" shows that a line runs on to its final field
    // even when the fields before it are empty.
    f[3][FM_TYPE] = "Pattern", f[3][FM_ZOKUSEI] = "Button", f[3][FM_GYOU] = "2";
    f[3][FM_RETSU] = "1", f[3][TBLNUM] = "1", f[3][FM_COL19] = "z";
    // Working columns that are never stored.
    f[1][FM_NO] = "999", f[2][FM_REQ] = "★REAL?", f[3][FM_COL20] = "x";
    m.glCount = 3;

    m.arForm[0][FM_GYOU] = "2", m.arForm[0][FM_RETSU] = "2";
    m.curTDNumber = 4, m.maxTDNumber = 4;
    // Cells 0 to 3 lie outside the table; table cells begin at 4, so a 2 x 2 table ends at cell 7.
    for (int c = 0; c <= 3; ++c) InitTDParm(m.arTDParm[c], 0, 0);
    // The table is walked row by row: cell 6 gives (6 - 4) / 2 + 1 = 2 and (6 - 4) % 2 + 1 = 1,
    // the first cell of the second row.
    for (int c = 4; c <= 7; ++c) InitTDParm(m.arTDParm[c], (c - 4) / 2 + 1, (c - 4) % 2 + 1);
    m.arTDParm[4].td = 0;
    SetFixedString("1;", m.arTDParm[4].sMember);
    SetFixedString("2;", m.arTDParm[5].sMember);
    m.arTDParm[5].iwid = 88;  // no fixed size: not written
    SetFixedString("3;", m.arTDParm[6].sMember);
    SetFixedString("bg.gif", m.arTDParm[6].background);
    TTDParm& c7 = m.arTDParm[7];
    // With upSize set, the width 120 and height 40 reach the file, unlike the width given to cell
    // 5.
    c7.upSize = 1, c7.iwid = 120, c7.ihei = 40, c7.align = 2, c7.valign = 2;
    SetFixedString("#FFCC00", c7.bgcolor);

    m.props.SetValue(1, "保存ファイル名１", "sales");
    m.props.SetValue(1, "種別", "EXCEL");
    m.props.SetValue(2, "<TITLE>", "受注フォーム");
    return m;
}

std::string Fixture(const std::string& name) { return kel::ReadBytes(std::string(KEL_TESTDATA) + "/entry/" + name); }

// A sorted set makes the comparison independent of the directory's order, and a leftover temporary
// file shows up as an extra name.
std::set<std::string> Names(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

TEST(EntryFiles, GoldenFiles) {
    kel::TempDir t;
    const TEntryModel model = OrderModel();
    // The copy is compared after the save, to show that writing changes nothing in the model.
    const TEntryModel before = model;
    std::string msg;
    ASSERT_TRUE(SaveEntryFiles(model, nullptr, t.path(), "Order", nullptr, msg)) << msg;
    EXPECT_EQ(msg, "保存完了");
    const std::string ess = kel::ReadBytes(t / "Order.ess");
    const std::string ent = kel::ReadBytes(t / "Order.ent");
    EXPECT_EQ(ess, Fixture("Order.ess"));
    EXPECT_EQ(ent, Fixture("Order.ent"));
    EXPECT_EQ(model, before);
    EXPECT_EQ(Names(t.path()), (std::set<std::string>{"Order.ess", "Order.ent"}));

    // A second save gives the same bytes.
    ASSERT_TRUE(SaveEntryFiles(model, nullptr, t.path(), "Order", nullptr, msg)) << msg;
    EXPECT_EQ(kel::ReadBytes(t / "Order.ess"), ess);
    EXPECT_EQ(kel::ReadBytes(t / "Order.ent"), ent);

    // The standalone ".ent" writer writes the same file.
    ASSERT_TRUE(SaveArForm(model.glCount, model.arForm, msg, t.path(), "Copy")) << msg;
    EXPECT_EQ(kel::ReadBytes(t / "Copy.ent"), ent);
}

TEST(EntryFiles, EachModelWritesItsOwnCells) {
    kel::TempDir t;
    TEntryModel a = OrderModel();
    TEntryModel b;
    // This model has no table and no items. Saved right after a model with four cells, its block
    // must still come from its own zeroed records.
    b.curTDNumber = 0;
    std::string msg;
    ASSERT_TRUE(SaveEntryFiles(a, nullptr, t.path(), "A", nullptr, msg));
    ASSERT_TRUE(SaveEntryFiles(b, nullptr, t.path(), "B", nullptr, msg));
    EXPECT_EQ(kel::ReadBytes(t / "A.ess"), Fixture("Order.ess"));
    const std::string essB = kel::ReadBytes(t / "B.ess");
    EXPECT_NE(essB.find("GNUM\t0\t\t\r\n0\t\t0\t"), std::string::npos) << essB;
    EXPECT_EQ(kel::ReadBytes(t / "B.ent"), "");  // no items: an empty ".ent"
}

TEST(EntryFiles, ItemLine) {
    TArFormData item;
    item[FM_TYPE] = "Label";
    // The type is column 2; columns 3 to 19 are 17 empty fields, each with its TAB in front.
    EXPECT_EQ(ItemLineText(item, 1), "001\tLabel" + std::string(17, '\t'));
    item[FM_VALUE] = "一行目\r\n二行目\n三\r四\tと";
    item[FM_COL19] = "19";
    // The value is column 4, so 15 TABs lead from it to column 19. CR LF gives one "<BR>", not
    // two.
    EXPECT_EQ(ItemLineText(item, 42),
              "042\tLabel\t\t一行目<BR>二行目<BR>三<BR>四 と" + std::string(15, '\t') + "19");
}

TEST(EntryFiles, GnumBlockEdges) {
    // curTDNumber starts at -1, and -1 + 3 makes cell 2 the last one written.
    TEntryModel m;
    // Never given a table: the header says -1 and cells 0 to 2 follow.
    std::string block = SaveAllTDParm(m);
    EXPECT_EQ(block,
              "GNUM\t-1\t\t\r\n"
              "0\t\t0\t0\t0\t0\t0\t0\t0\t\t0\t0\t0\t\t\t\t\r\n"
              "1\t\t0\t0\t0\t0\t0\t0\t0\t\t0\t0\t0\t\t\t\t\r\n"
              "2\t\t0\t0\t0\t0\t0\t0\t0\t\t0\t0\t0\t\t\t\t\r\n");
    // 0 table cells: still the four cells 0 to 3.
    m.curTDNumber = 0;
    block = SaveAllTDParm(m);
    EXPECT_EQ(std::count(block.begin(), block.end(), '\n'), 5);
    // More cells than records: the block stops at the last record (299).
    m.curTDNumber = 400;
    block = SaveAllTDParm(m);
    EXPECT_EQ(std::count(block.begin(), block.end(), '\n'), 1 + kTDParmCount);
    // Member lists can be mapped (the ".ext" renumbers them).
    m = OrderModel();
    // The mapper is also called for empty lists. It returns those unchanged, so cell 7 keeps the
    // empty field between "0" and the colour that is looked for below.
    block = SaveAllTDParm(m, [](const std::string& list) { return list.empty() ? list : "9;" + list; });
    EXPECT_NE(block.find("\t9;1;\t"), std::string::npos);
    EXPECT_NE(block.find("\t0\t\t#FFCC00\t120\t40\r\n"), std::string::npos);
}

TEST(EntryFiles, DescriptionBlockIsCarriedOver) {
    kel::TempDir t;
    // The old text ends its lines with LF alone and its last line has no end. Lines before "0990"
    // are replaced by the new ones; everything from there on is kept, the blank line and the inner
    // TAB included.
    const std::string old = "0001\t220\t4\t古い\nGNUM\t0\t\t\n0\t\t1\n0990\tメモ\n0991\n説明一行目\n\n二\t行目";
    kel::WriteBytes(t / "Order.ess", old);
    std::string msg;
    const TEntryModel model = OrderModel();
    ASSERT_TRUE(SaveEntryFiles(model, nullptr, t.path(), "Order", nullptr, msg)) << msg;
    const std::string want = Fixture("Order.ess") + "0990\tメモ\r\n0991\r\n説明一行目\r\n\r\n二\t行目\r\n";
    EXPECT_EQ(kel::ReadBytes(t / "Order.ess"), want);
    // The second save reads back what the first wrote, so a block that was doubled or altered
    // would show here.
    ASSERT_TRUE(SaveEntryFiles(model, nullptr, t.path(), "Order", nullptr, msg)) << msg;
    EXPECT_EQ(kel::ReadBytes(t / "Order.ess"), want);

    EXPECT_EQ(DescriptionBlock("0991\r\nx"), "0991\r\nx\r\n");
    // "0991" as a second field does not start the block.
    EXPECT_EQ(DescriptionBlock("0001\t0991\t4\tx\r\n"), "");
}

// Keeps what it was handed and gives the preset answer. It fills `text` even when `write` is off
// or the call fails, so the caller must look at those results first.
class FakeExt : public TExtFileMaker {
public:
    bool MakeExt(const TEntryModel& model, const std::string& newEntPath,
                 const std::vector<std::string>& settingsLines, bool& write, std::string& text,
                 std::string& message) override {
        // The file is read during the call because its temporary name is gone once the save is
        // over.
        entSeen = kel::ReadBytes(newEntPath);
        lines = settingsLines;
        count = model.glCount;
        write = doWrite;
        text = "EXT\r\n";
        if (!ok) message = "MAX Item Over";
        return ok;
    }
    bool ok = true, doWrite = true;
    std::string entSeen;
    std::vector<std::string> lines;
    // -1 tells "not called" from a model with 0 items.
    int count = -1;
};

TEST(EntryFiles, ExtIsMadeFromTheNewEnt) {
    kel::TempDir t;
    kel::WriteBytes(t / "Order.ent", "001\tOld\r\n");
    FakeExt ext;
    std::string msg;
    ASSERT_TRUE(SaveEntryFiles(OrderModel(), nullptr, t.path(), "Order", &ext, msg)) << msg;
    EXPECT_EQ(ext.entSeen, Fixture("Order.ent"));
    EXPECT_EQ(ext.count, 3);
    ASSERT_EQ(ext.lines.size(), 9u);
    EXPECT_EQ(ext.lines[0], "0001\t801\t4\tsales");
    EXPECT_EQ(kel::ReadBytes(t / "Order.ext"), "EXT\r\n");

    // No ".ext" for this entry: an old one is removed with the save.
    ext.doWrite = false;
    // The save before wrote "EXT", so another text is put in place to show that the removal works
    // on a file that was already there.
    kel::WriteBytes(t / "Order.ext", "OLD");
    ASSERT_TRUE(SaveEntryFiles(OrderModel(), nullptr, t.path(), "Order", &ext, msg)) << msg;
    EXPECT_FALSE(std::filesystem::exists(t / "Order.ext"));
}

TEST(EntryFiles, FailureLeavesTheOldFiles) {
    kel::TempDir t;
    kel::WriteBytes(t / "Order.ess", "OLD ESS");
    kel::WriteBytes(t / "Order.ent", "OLD ENT");
    kel::WriteBytes(t / "Order.ext", "OLD EXT");
    const std::set<std::string> files{"Order.ess", "Order.ent", "Order.ext"};
    // The content of the ".ext" is not compared here, only its name.
    auto unchanged = [&] {
        EXPECT_EQ(kel::ReadBytes(t / "Order.ess"), "OLD ESS");
        EXPECT_EQ(kel::ReadBytes(t / "Order.ent"), "OLD ENT");
        EXPECT_EQ(Names(t.path()), files);  // no temporary file is left
    };
    std::string msg;

    // The ".ext" cannot be made.
    FakeExt ext;
    // MakeExt reads the new ".ent", so at this point temporary files exist and the failed save has
    // to remove them.
    ext.ok = false;
    EXPECT_FALSE(SaveEntryFiles(OrderModel(), nullptr, t.path(), "Order", &ext, msg));
    EXPECT_EQ(msg, "MAX Item Over");
    unchanged();
    EXPECT_EQ(kel::ReadBytes(t / "Order.ext"), "OLD EXT");

    // Too many items for an entry.
    TEntryModel big = OrderModel();
    // One item above the limit is enough for the refusal.
    big.glCount = kMaxItems + 1;
    EXPECT_FALSE(SaveEntryFiles(big, nullptr, t.path(), "Order", nullptr, msg));
    EXPECT_EQ(msg, "MAX Item Over");
    unchanged();

    // The ".ent" cannot be replaced.
    std::filesystem::remove(t / "Order.ent");
    // A folder with the name of the ".ent" cannot be replaced by a file. The old ".ess" is
    // expected to survive although its rename comes first in the order.
    std::filesystem::create_directory(t / "Order.ent");
    EXPECT_FALSE(SaveEntryFiles(OrderModel(), nullptr, t.path(), "Order", nullptr, msg));
    // "/" binds before "+", so the path is built first and then joined to the message.
    EXPECT_EQ(msg, "Cannot Write " + t / "Order.ent");
    EXPECT_EQ(kel::ReadBytes(t / "Order.ess"), "OLD ESS");
    EXPECT_EQ(Names(t.path()), files);

    // The entry folder does not exist.
    EXPECT_FALSE(SaveEntryFiles(OrderModel(), nullptr, t / "missing", "Order", nullptr, msg));
    EXPECT_EQ(msg, "Cannot Write " + t / "missing/Order.ess");

    // An entry name that is not a bare name writes nothing.
    for (const char* bad : {"../Order", "", "a/b"}) {
        EXPECT_FALSE(SaveEntryFiles(OrderModel(), nullptr, t.path(), bad, nullptr, msg)) << bad;
        EXPECT_NE(msg, "保存完了");
    }
    EXPECT_EQ(Names(t.path()), files);
}

}  // namespace
