#include "shared/core/EntryLines.h"

#include <gtest/gtest.h>

#include "shared/testing/TempDir.h"

namespace {

TEST(EntryLinesTest, EntryFieldText) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"plain 表ソ", "plain 表ソ"},
        {"a\r\nb", "a<BR>b"},
        {"a\rb", "a<BR>b"},
        {"a\nb", "a<BR>b"},
        {"a\n\rb", "a<BR><BR>b"},
        {"\r\n\r\n", "<BR><BR>"},
        {"a\tb\t", "a b "},
    };
    for (const auto& c : cases) EXPECT_EQ(EntryFieldText(c.first), c.second) << c.first;
}

TEST(EntryLinesTest, ExtractFormDataTakesColumns2To18ByPosition) {
    TArForm items(3);
    items[2][FM_REQ] = "keep";
    items[2][19] = "keep19";
    // 19 fields, then an extra one; the stored number 099 is not used.
    std::string line = "099\tText";
    for (int c = 3; c <= 19; ++c) line += "\tc" + std::to_string(c);
    line += "\textra";
    ASSERT_TRUE(ExtractFormData(items, 2, line));
    EXPECT_EQ(items[2][FM_NO], "002");
    EXPECT_EQ(items[2][FM_TYPE], "Text");
    EXPECT_EQ(items[2][FM_OPTION], "c3");
    EXPECT_EQ(items[2][FM_SHIFT], "c18");
    EXPECT_EQ(items[2][19], "keep19");
    EXPECT_EQ(items[2][FM_REQ], "keep");

    // Missing fields are empty; empty fields between TABs stay empty; a
    // negative row is taken as it stands.
    items[1][FM_VALUE] = "old";
    ASSERT_TRUE(ExtractFormData(items, 1, "001\tラベル\t\t\t\t\t\t-1"));
    EXPECT_EQ(items[1][FM_TYPE], "ラベル");
    EXPECT_EQ(items[1][FM_VALUE], "");
    EXPECT_EQ(items[1][FM_GYOU], "-1");
    EXPECT_EQ(items[1][FM_RETSU], "");

    // A row outside the table fails and changes nothing.
    EXPECT_FALSE(ExtractFormData(items, 3, "003\tLabel"));
    EXPECT_FALSE(ExtractFormData(items, -1, "003\tLabel"));
    EXPECT_EQ(items.size(), 3u);
}

TEST(EntryLinesTest, CountFormLinesStopsAtGnum) {
    kel::TempDir t;
    struct Case {
        const char* bytes;
        int count;
    } cases[] = {
        {"", 0},
        {"001\tLabel\r\n002\tText\r\n", 2},
        {"001\tLabel\n002\tText", 2},                      // LF alone, no end on the last
        {"001\tLabel\r\nGNUM\t4\t2\t2\r\n0\t\t1\r\n", 1},  // cells are no items
        {"GNU\r\nGNUMX\r\n", 1},
        {"gnum\r\n\r\n", 2},  // exact case; an empty line counts
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = t / ("f" + std::to_string(n++) + ".ext");
        kel::WriteBytes(path, c.bytes);
        EXPECT_EQ(CountFormLines(path), c.count) << c.bytes;
    }
    EXPECT_EQ(CountFormLines(t / "missing.ext"), 800);
}

TEST(EntryLinesTest, GnumLinesSplitAsTheReadersWalkThem) {
    std::string count, rows, cols;
    EXPECT_TRUE(SplitGnumHeader("GNUM\t6\t3\t2", count, rows, cols));
    EXPECT_EQ(count + "|" + rows + "|" + cols, "6|3|2");
    EXPECT_TRUE(SplitGnumHeader("GNUM\t-1", count, rows, cols));
    EXPECT_EQ(count + "|" + rows + "|" + cols, "-1||");
    EXPECT_FALSE(SplitGnumHeader("0001\t800\t4\tx", count, rows, cols));
    EXPECT_FALSE(SplitGnumHeader("GNUMX\t6", count, rows, cols));

    std::string cell;
    std::vector<std::string> f;
    // A cell line as written: number, empty field, fields 1 to 15 (14 and 15
    // empty): the trailing empty field 15 is no field of its own.
    SplitGnumCellLine("5\t\t1\t1\t2\t1\t1\t1\t0\t\t0\t0\t0\t3;5;\t#FF0000\t\t", cell, f);
    EXPECT_EQ(cell, "5");
    ASSERT_EQ(f.size(), 15u);
    EXPECT_EQ(f[0], "");
    EXPECT_EQ(f[12], "3;5;");
    EXPECT_EQ(f[13], "#FF0000");
    EXPECT_EQ(f[14], "");
    SplitGnumCellLine("", cell, f);
    EXPECT_EQ(cell, "");
    EXPECT_TRUE(f.empty());
    EXPECT_TRUE(IsGnumLine("GNUM\t0"));
    EXPECT_FALSE(IsGnumLine("GNU"));
}

}  // namespace
