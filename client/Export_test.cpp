// The export window's lists and preset, the definition rewrite and the
// picture file names, free of widgets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/CltReader.h"
#include "client/CltRewrite.h"
#include "client/Gazou.h"
#include "client/OutModel.h"
#include "platform/fs/Fs.h"
#include "shared/testing/TempDir.h"
#include "shared/testing/TestEnv.h"

namespace {

// Flattens each item to its text plus "+" or "-", so that one comparison covers text, check state
// and order.
std::vector<std::string> Texts(const std::vector<TOutItem>& items) {
    std::vector<std::string> out;
    for (const TOutItem& i : items) out.push_back(i.text + (i.checked ? "+" : "-"));
    return out;
}

// Padded field name, " / " and caption. The tests expect SetTensouHairetsu to return the left part
// without its padding and TitleCaptions the right part.
const std::vector<std::string> kFields = {"FLD_KEY      / No", "FLD_001      / Name", "FLD_002      / Memo"};

}  // namespace

TEST(OutModel, PickingTwiceMovesAndTheNamesInPickOrder) {
    TOutModel m;
    m.SetFields(kFields);
    EXPECT_FALSE(m.Right()) << "nothing selected";
    // Picks FLD_001, FLD_KEY and FLD_001 again; the repeated field becomes a second entry. A pick
    // clears the selection, so the index is set anew each time.
    for (int i : {1, 0, 1}) {
        m.mainIndex = i;
        ASSERT_TRUE(m.Right());
        EXPECT_EQ(-1, m.mainIndex);
    }
    // Moving entry 1 up gives FLD_KEY, FLD_001, FLD_001, and the selection follows the moved entry
    // to 0.
    m.targetIndex = 1;
    EXPECT_TRUE(m.Up());
    EXPECT_EQ(0, m.targetIndex);
    EXPECT_FALSE(m.Up()) << "not past the top";
    m.targetIndex = 2;
    EXPECT_FALSE(m.Down()) << "not past the bottom";
    EXPECT_EQ((std::vector<std::string>{"FLD_KEY", "FLD_001", "FLD_001"}), m.SetTensouHairetsu());
    EXPECT_EQ((std::vector<std::string>{"No", "Name", "Name"}), m.TitleCaptions());
    m.target[1].checked = false;  // an unchecked item is not exported
    EXPECT_EQ((std::vector<std::string>{"FLD_KEY", "FLD_001"}), m.SetTensouHairetsu());
    m.targetIndex = 0;
    EXPECT_TRUE(m.Delete());
    // The unchecked entry still counts, so three entries become two.
    EXPECT_EQ(2u, m.target.size());
    // "全件" takes the checked fields of the main list (all at first).
    m.main[1].checked = false;
    // The two entries left over are replaced, not added to, so fields 0 and 2 alone remain.
    m.All();
    EXPECT_EQ((std::vector<std::string>{kFields[0] + "+", kFields[2] + "+"}), Texts(m.target));
    m.Clear();
    EXPECT_TRUE(m.target.empty());
}

TEST(OutModel, PresetRoundTripAndAnUnreadablePreset) {
    kel::TempDir tmp;
    TOutModel m;
    m.SetFields(kFields);
    m.outDir = tmp.path();
    m.name = "Order01";
    // Picked as 2, then 0, so that the saved file shows the pick order and not the field order.
    m.mainIndex = 2;
    m.Right();
    m.mainIndex = 0;
    m.Right();
    std::string status;
    ASSERT_TRUE(m.SavePreset(status));
    EXPECT_EQ("保存完了 " + tmp / "Order01.mnt", status);
    // The whole item text is stored, one item per line, with a line end after the last one too.
    EXPECT_EQ(kFields[2] + "\r\n" + kFields[0] + "\r\n", kel::ReadBytes(tmp / "Order01.mnt"));

    // A second model stands for a later session: it shares only the fields, the folder and the
    // name with the first.
    TOutModel n;
    n.SetFields(kFields);
    n.outDir = tmp.path();
    n.name = "Order01";
    ASSERT_TRUE(n.LoadPreset(status));
    EXPECT_EQ("読込完了 " + tmp / "Order01.mnt", status);
    EXPECT_EQ(Texts(m.target), Texts(n.target));

    // A preset that cannot be read keeps the list, every item checked.
    n.target[0].checked = false;
    n.name = "Missing";
    EXPECT_FALSE(n.LoadPreset(status));
    EXPECT_EQ("読込失敗 " + tmp / "Missing.mnt", status);
    EXPECT_EQ(Texts(m.target), Texts(n.target));
    // A chosen name keeps its extension.
    n.name = "Result.txt";
    EXPECT_EQ(tmp / "Result.txt.dat", n.ExportPath());
}

TEST(CltRewrite, GridAndFormSizeLinesAreReplacedAndTheOthersKeptInOrder) {
    // Mixes what a rewrite can meet: "GRID" lines in two places, one of them ending in a bare line
    // feed, and a "FormSize" line in the middle.
    const std::string text =
        "APINFO\tShop\r\nDBTYPE\t0\tshop\t\t20\t\r\nText\t0\t2\r\nGRID\t0\t50\r\nNOLIST\t3\r\n"
        "FormSize\t1\t2\t3\t4\r\nGRID\t1\t60\ndisp\t1\tkey\r\n";
    TCltSizes sizes;
    sizes.gridWidths = {30, 70};
    sizes.formWidth = 600, sizes.formHeight = 500, sizes.bodyHeight = 120, sizes.noteHeight = 200;
    // The new size lines gather at the end: one "GRID" per width, numbered from 0, then "FormSize"
    // with form width, form height, body height and note height.
    const std::string tail = "GRID\t0\t30\r\nGRID\t1\t70\r\nFormSize\t600\t500\t120\t200\r\n";
    // A text source: "DBTYPE" as it stands, "NOLIST" kept.
    const std::string once = RewriteCltText(text, nullptr, sizes);
    EXPECT_EQ("APINFO\tShop\r\nDBTYPE\t0\tshop\t\t20\t\r\nText\t0\t2\r\nNOLIST\t3\r\ndisp\t1\tkey\r\n" + tail, once);
    EXPECT_EQ(once, RewriteCltText(once, nullptr, sizes)) << "a second rewrite changes nothing";
    // A database source: the line replaced.
    const std::string db = "DBTYPE\t1\tsrv";
    // The replacement keeps the old line's place, and since `db` carries no line end, the rewrite
    // has to add it.
    EXPECT_EQ("APINFO\tShop\r\nDBTYPE\t1\tsrv\r\nText\t0\t2\r\nNOLIST\t3\r\ndisp\t1\tkey\r\n" + tail,
              RewriteCltText(text, &db, sizes));
}

TEST(CltRewrite, TheDatabaseLineKeepsThePasswordProtectedAndReadsBack) {
    kel::TestFolders folders;
    // A tab separates the values of a line in this format, so a password containing one shows that
    // it survives the way out and back in one piece.
    TDBLineValues v{"", "/db/order.gdb", "T_ORDER", "SYSDBA", "pass\tword", true};
    std::string line, message;
    ASSERT_TRUE(SetDatabaseLine(v, line, message)) << message;
    EXPECT_EQ(std::string::npos, line.find("pass")) << "never in the clear";
    // A line break inside would split the definition line in two.
    EXPECT_EQ(std::string::npos, line.find('\n'));
    TCltDef def;
    ReadCltText(line + "\r\n", "x.clt", {}, def);
    EXPECT_EQ(1, def.source.choice);
    EXPECT_EQ("/db/order.gdb", def.source.database);
    EXPECT_EQ("T_ORDER", def.source.table);
    EXPECT_EQ("SYSDBA", def.source.user);
    EXPECT_EQ("pass\tword", def.source.password);
    EXPECT_TRUE(def.source.dispDescending);
}

TEST(CltRewrite, AFailedRenameLeavesTheOldDefinition) {
    kel::TempDir tmp;
    const std::string path = tmp / "DB/Shop.clt";
    const std::string old = "Text\t0\t2\r\nGRID\t0\t50\r\n";
    kel::WriteBytes(path, old);
    TCltSizes sizes;
    sizes.gridWidths = {40};
    std::string message;
    // The injected rename fails, standing for a disk error at the moment the old file would be
    // replaced.
    EXPECT_FALSE(SaveConnectSize(path, nullptr, sizes, message, [](const std::string&, const std::string&, std::string* e) {
        *e = "injected";
        return false;
    }));
    EXPECT_EQ(old, kel::ReadBytes(path));
    std::vector<pfs::DirEntry> entries;
    ASSERT_TRUE(pfs::ListDir(tmp / "DB", entries));
    EXPECT_EQ(1u, entries.size()) << "no temporary file left";
    ASSERT_TRUE(SaveConnectSize(path, nullptr, sizes, message));
    EXPECT_EQ("設定保存完了 :" + path, message);
    // Form sizes that were not set come out as 0.
    EXPECT_EQ("Text\t0\t2\r\nGRID\t0\t40\r\nFormSize\t0\t0\t0\t0\r\n", kel::ReadBytes(path));
    // A definition that does not exist is an error, not an empty one to start from.
    EXPECT_FALSE(SaveConnectSize(tmp / "DB/None.clt", nullptr, sizes, message));
    EXPECT_EQ("Cannot Read " + tmp / "DB/None.clt", message);
}

TEST(Gazou, KeptFileNamesAreBareNamesInTheImagesFolder) {
    const TGazouFolders f{"/r/Tmp", "/r/User/u/Images"};
    // The folder of the picked file is dropped and its name kept with the extension; the last
    // argument and ".jpg" follow, so photo.png and 12 give photo.png12.jpg.
    EXPECT_EQ("/r/User/u/Images/photo.png12.jpg", KeptJpegPath(f, "/home/me/photo.png", "12"));
    EXPECT_EQ("/r/User/u/Images/a.jpg3.jpg", KeptJpegPath(f, "/Usr/Guest/Images/a.jpg", "3"));
    // An empty result is how a refused name is reported.
    EXPECT_EQ("", KeptJpegPath(f, "", "3"));
    EXPECT_EQ("", KeptJpegPath(f, "a\x01b", "3")) << "no control characters";
}
