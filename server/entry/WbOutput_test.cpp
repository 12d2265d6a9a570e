/*
 * Runs WriteOutput on files made in a temporary user folder and compares the exact HTML it leaves
 * in the item buffer. Each test sets columns of item 1 in the run state, calls the Write helper
 * and checks the returned text; the last test calls FormatDateKey directly. The item buffer lives
 * outside the run state, so the fixture empties it before and after each test. Columns that Write
 * does not set stay in force for later calls of the same test.
 */
#include "server/entry/WbOutput.h"

#include <gtest/gtest.h>

#include "shared/core/WbCommon.h"
#include "shared/testing/TempDir.h"

namespace quillet {
namespace {

class WbOutputTest : public testing::Test {
protected:
    void SetUp() override {
        rs.USERDIR = dir.path() + "/User";
        rs.user = "taro";
        rs.dataDir = rs.USERDIR + "/taro/Data";
        rs.PGMENTRY = "/bn/Mordaunt.exe";
        ASSERT_TRUE(pfs::MakeDirs(rs.dataDir));
        // Items are numbered from 1, so four rows hold items 1 to 3 and row 0 is a filler.
        rs.arForm.assign(4, TArFormData());
        rs.glCount = 3;
        ItemBuffer().clear();
    }
    void TearDown() override { ItemBuffer().clear(); }
    // Output item 1 with attribute, value and relation; written, the item buffer.
    std::string Write(const char* attr, const char* value, const char* relation = "") {
        TArFormData& row = rs.arForm[1];
        row[FM_TYPE] = "Output";
        row[FM_ZOKUSEI] = attr;
        row[FM_VALUE] = value;
        row[FM_KANREN] = relation;
        ItemBuffer().clear();
        // The result is ignored because record count, update time and file list return false
        // although they write.
        WriteOutput(rs, 1);
        return ItemBuffer();
    }
    void File(const std::string& name, const std::string& data, std::time_t mtime = 0) {
        const std::string path = rs.dataDir + "/" + name;
        kel::WriteBytes(path, data);
        // The time is set after the bytes, since writing would replace it; 0 keeps the time of the
        // write.
        if (mtime) {
            ASSERT_TRUE(pfs::SetMTime(path, mtime));
        }
    }
    kel::TempDir dir;
    TRunState rs;
};

TEST_F(WbOutputTest, RecordCountAndUpdateTime) {
    std::string twelve;
    for (int i = 1; i <= 12; ++i) twelve += std::to_string(i) + "\tx\r\n";
    File("shop.dat", twelve, DateTimeToUnix(EncodeDate(2004, 3, 5) + EncodeTime(14, 7, 9)));
    EXPECT_EQ(Write("701", "", "shop"), "12");
    EXPECT_EQ(Write("830", "", "shop"), "04/03/05 14:07:09");
    // The file named by another item's working value.
    rs.arForm[2][FM_REQ] = "shop.dat";
    // "2" is read as an item number here, and shop.dat gets no second ".dat" because it has a dot.
    EXPECT_EQ(Write("701", "", "2"), "12");
    // A missing file writes the dashes and nothing more; a name that leaves
    // the user's folders counts as missing.
    EXPECT_EQ(Write("701", "", "none"), "--------");
    EXPECT_EQ(Write("830", "", "none"), "--------");
    // This file exists, so the dashes below come from the folder check and not from a missing
    // file.
    kel::WriteBytes(dir / "User/outside.dat", "a\r\n");
    EXPECT_EQ(Write("701", "", "../outside"), "--------");
    EXPECT_EQ(Write("701", "", (dir.path() + "/User/outside").c_str()), "--------");
    EXPECT_EQ(Write("701", "", (rs.dataDir + "/shop").c_str()), "12");
}

TEST_F(WbOutputTest, Values) {
    EXPECT_EQ(Write("0", ""), "&nbsp");
    EXPECT_EQ(Write("306", "2004/03/05"), "2004年3月5日(金)");
    EXPECT_EQ(Write("306", "not a date"), "not a date");
    rs.arForm[1][FM_OPTION] = "red";
    rs.arForm[1][5] = "4";
    rs.arForm[1][6] = "b;br";
    // Tags open in the order of column 6, and only b is closed, since br has no end tag.
    EXPECT_EQ(Write("0", "x"), "<b><br><font color=\"red\" size=\"4\">x</font></b>");
    EXPECT_EQ(Write("383", "header"), "");
}

TEST_F(WbOutputTest, FileListNewestFirstWithLimit) {
    const TDateTime base = EncodeDate(2004, 3, 1) + EncodeTime(12, 0, 0);
    // A TDateTime counts days, so file d is changed at noon on March 1 + d: news20040305 carries
    // March 6.
    for (int d = 1; d <= 5; ++d) {
        const std::string name = "news2004030" + std::to_string(d) + ".dat";
        File(name, "0001\tfirst " + std::to_string(d) + "\r\n0002\tlast " + std::to_string(d) + "\r\n",
             DateTimeToUnix(base + d));
    }
    // The newest file of all; it would head the table if the name pattern were ignored.
    File("other.dat", "x\r\n", DateTimeToUnix(base + 9));
    TArFormData& row = rs.arForm[1];
    row[5] = "2";  // heading field
    row[6] = "2";  // at most two rows
    EXPECT_EQ(Write("831", "news"),
              "<Table border=1 bgcolor=\"\"><TBODY><tr ><th>データ</th><th>更新時刻</th><th>見出し</th></tr>"
              "<tr ><td>2004/03/05</TD><td>2004/03/06 12:00:00</tD><td>first 5</tD></tr>"
              "<tr ><td>2004/03/04</TD><td>2004/03/05 12:00:00</tD><td>first 4</tD></tr>"
              "</TBODY></table>");
    row[12] = "on";  // the heading of the last line
    row[6] = "1";
    const std::string out = Write("831", "news*.dat");
    // A full pattern shows the whole name, while plain "news" above left 20040305 to be shown as a
    // date.
    EXPECT_NE(out.find("<td>news20040305</TD><td>2004/03/06 12:00:00</tD><td>last 5</tD>"), std::string::npos)
        << out;
    EXPECT_EQ(Write("831", "zz"), "Not Found zz*");  // the server's folders stay out of the page
    row[FM_OPTION] = "../../..";
    EXPECT_EQ(Write("831", "news"), "Not Found news*");
}

TEST_F(WbOutputTest, FormatDateKey) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"20040305", "2004/03/05"},
                 {"20040305abc", "2004/03/05"},
                 {"2004/03/05 12:00:00", "2004/03/05 12:00:00"},
                 {"20041305", "20041305"},
                 {"abc", "abc"}};
    // Month 13 is no date and "2004/03/" is not eight digits, so both stay; the tail "abc" is
    // dropped.
    for (const auto& c : cases) {
        std::string t = c.in;
        FormatDateKey(t);
        EXPECT_EQ(t, c.out) << c.in;
    }
}

}  // namespace
}  // namespace quillet
