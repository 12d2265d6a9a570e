#include "shared/core/EntryText.h"

#include <gtest/gtest.h>

#include <map>

#include "shared/core/NumConv.h"
#include "shared/core/WaitOpen.h"
#include "shared/testing/TempDir.h"

namespace {

// An entry text line: the number, then columns 2 to 19 by column number.
std::string Line(int no, const std::map<int, std::string>& cols) {
    std::string line = ZeroPad(no, 3);
    for (int c = 2; c <= 19; ++c) {
        auto it = cols.find(c);
        line += "\t" + (it == cols.end() ? std::string() : it->second);
    }
    return line + "\r\n";
}

TEST(EntryTextTest, VariablesItemsAndSettings) {
    kel::TempDir dir;
    const std::string path = dir / "shop.ext";
    kel::WriteBytes(path,
                    Line(1, {{2, "Text"}, {11, "%no"}, {3, "#KEY"}}) +
                        Line(2, {{2, "Label"}, {11, "%skip"}}) +                     // no input kind
                        Line(3, {{2, "Text"}, {11, "%abc;name;x"}}) +                // name after ";"
                        Line(4, {{2, "Select"}, {11, "%size"}, {14, "2"}}) +         // file list 2
                        Line(5, {{2, "Check"}, {11, "%ok"}, {14, "3"}}) +            // file list 3
                        Line(6, {{2, "Memo"}, {11, "%note"}, {14, "1,4"}}) +
                        Line(7, {{2, "Radio"}, {11, "%r"}}) + Line(8, {{2, "Submit"}, {11, "%CALL"}}) +
                        Line(9, {{2, "System"}, {4, "$X.dat"}, {7, "800"}, {10, "on"}}) +
                        Line(10, {{2, "System"}, {4, "other"}, {7, "800"}}) +
                        Line(11, {{2, "System"}, {4, "2"}, {7, "260"}}) + Line(12, {{2, "Text"}}));
    TArForm items(5);
    items[1][FM_KANREN] = "%no";
    items[2][FM_KANREN] = "%abc;name;x";
    items[3][FM_KANREN] = "%note";
    items[4][FM_KANREN] = "%012";
    TEntryText et;
    std::string msg;
    auto sub = [](const std::string& t) { return t == "$X.dat" ? std::string("shop.dat") : t; };
    ASSERT_TRUE(ReadEntryText(path, "1", items, 4, sub, et, msg));
    EXPECT_EQ(et.arValue, (std::vector<std::string>{"%no", "%name", "%note"}));
    EXPECT_EQ(et.arIndex, (std::vector<int>{1, 3, 6}));
    EXPECT_EQ(items[1][FM_TEMP], "1");
    EXPECT_EQ(items[2][FM_TEMP], "3");
    EXPECT_EQ(items[3][FM_TEMP], "6");
    EXPECT_EQ(items[4][FM_TEMP], "12");  // a line without "%": "%" + its number
    EXPECT_EQ(et.GyakuRec[6], 3);
    EXPECT_EQ(et.etKeyNumber, 1);         // kept: some line has "%CALL"
    EXPECT_EQ(et.masterFile, "shop.dat");
    EXPECT_EQ(et.entryFile, "other");
    EXPECT_TRUE(et.masterDescending);
    EXPECT_EQ(et.kinshiLevel, 2);

    // With file number 2 the memo of file list "1,4" is left out.
    TArForm again(5);
    ASSERT_TRUE(ReadEntryText(path, "2", again, 4, nullptr, et, msg));
    EXPECT_EQ(et.arValue, (std::vector<std::string>{"%no", "%name", "%note"}));  // only "1" filters
    EXPECT_EQ(et.masterFile, "$X.dat");

    EXPECT_FALSE(ReadEntryText(dir / "none.ext", "1", again, 4, nullptr, et, msg));
    EXPECT_EQ(msg.rfind("ReadEntryText:", 0), 0u);
}

TEST(EntryTextTest, ReaderOpeningTheSharedSlotsMeanwhileLeavesTheEntryTextOpen) {
    // The substitution of a master file name runs while the entry text is
    // open; a reader it calls that opens and closes a numbered slot (slot 3
    // being the one the entry readers use) leaves the rest of the entry text
    // to be read.
    kel::TempDir dir;
    const std::string path = dir / "shop.ext";
    kel::WriteBytes(path, Line(1, {{2, "System"}, {4, "$M"}, {7, "800"}}) +
                              Line(2, {{2, "Text"}, {11, "%first"}}) +
                              Line(3, {{2, "System"}, {4, "$E"}, {7, "800"}}) +
                              Line(4, {{2, "Text"}, {11, "%last"}}) +
                              Line(5, {{2, "System"}, {4, "3"}, {7, "260"}}));
    kel::WriteBytes(dir / "other.txt", "x\r\n");
    int nested = 0;
    auto sub = [&](const std::string& t) {
        std::string m, line;
        for (int slot = 0; slot <= 6; ++slot) {
            if (!WaitOpen(slot, 1, dir / "other.txt", m)) return std::string("open failed");
            while (TextSlot(slot).ReadLn(line)) {
            }
            TextSlot(slot).Close();
        }
        ++nested;
        return t == "$M" ? std::string("master.dat") : std::string("entry.dat");
    };
    TArForm items(3);
    TEntryText et;
    std::string msg;
    ASSERT_TRUE(ReadEntryText(dir / "shop.ext", "1", items, 2, sub, et, msg)) << msg;
    EXPECT_EQ(nested, 2);
    EXPECT_EQ(et.masterFile, "master.dat");
    EXPECT_EQ(et.entryFile, "entry.dat");
    EXPECT_EQ(et.arValue, (std::vector<std::string>{"%first", "%last"}));
    EXPECT_EQ(et.kinshiLevel, 3);
}

TEST(EntryTextTest, DataFileName) {
    EXPECT_EQ(EntryDataFileName("list", "shop"), "list.dat");
    EXPECT_EQ(EntryDataFileName("list.csv", "shop"), "list.csv");
    EXPECT_EQ(EntryDataFileName("", "shop"), "shop.dat");
}

}  // namespace
