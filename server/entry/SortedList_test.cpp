/*
 * Checks the keyword filter on single lines and the sorted entries read from a small data file.
 * The fixture gives each test its own run state and temporary folder.
 */
#include "server/entry/SortedList.h"

#include <gtest/gtest.h>

#include "server/entry/RecordEngine.h"
#include "shared/testing/TempDir.h"

namespace quillet {
namespace {

class SortedListTest : public testing::Test {
protected:
    void SetUp() override {
        // Six rows for five items, since row 0 is not an item.
        rs.arForm.assign(6, TArFormData());
        rs.glCount = 5;
    }
    kel::TempDir dir;
    TRunState rs;
};

TEST_F(SortedListTest, SortedListNeedsEveryKeywordThePlainListAny) {
    rs.keywords[0] = "a";
    rs.keywords[1] = "b";
    rs.keywordCount = 1;
    EXPECT_FALSE(ExistsKeyword(rs, "0001\tonly a here"));
    EXPECT_TRUE(ExistKeyword(rs, "0001\tonly a here"));
    EXPECT_TRUE(ExistsKeyword(rs, "0002\tA and b"));  // lowered line
    rs.keywords[0] = "Tokyo";
    rs.keywordCount = 0;
    EXPECT_TRUE(ExistsKeyword(rs, "0003\tTokyo"));    // exactly
    EXPECT_FALSE(ExistsKeyword(rs, "0003\ttokyo"));
    // keywordCount is still 0 here, so this is the single empty keyword; -1 below is the case with
    // no filter.
    rs.keywords[0].clear();
    EXPECT_TRUE(ExistsKeyword(rs, "anything"));
    rs.keywordCount = -1;
    EXPECT_TRUE(ExistsKeyword(rs, "anything"));
}

TEST_F(SortedListTest, SortListEntries) {
    // Record 0002 is there twice to be dropped once, and "b" and "B" differ only in case, so the
    // second field decides their order: 20 before 30.
    kel::WriteBytes(dir / "d.dat", "0001\tb\t30\r\n0002\ta\t10\r\n0003\tB\t20\r\n0002\ta\t10\r\n");
    rs.sortField1 = 2;
    rs.sortField2 = 3;
    std::vector<std::string> entries;
    std::string message;
    EXPECT_EQ(SortListDisplay(rs, dir / "d.dat", entries, message), 3);
    // Without regard to case: "B 20" before "b 30"; the repeated line once.
    EXPECT_EQ(entries, (std::vector<std::string>{"a 10\t0002\ta\t10", "B 20\t0003\tB\t20",
                                                 "b 30\t0001\tb\t30"}));
    rs.sortField1 = 9;  // a field the lines do not have
    EXPECT_EQ(SortEntry(rs, "0001\tx"), " \t0001\tx");
    EXPECT_EQ(SortListDisplay(rs, dir / "none.dat", entries, message), 0);
    // A result of 0 from rfind means that the message starts with this prefix.
    EXPECT_EQ(message.rfind("SortListDisplay:", 0), 0u);
}

}  // namespace
}  // namespace quillet
