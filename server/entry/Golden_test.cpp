// End-to-end runs of the form-entry server program over small fixture trees
// (testdata/golden/<case>: the entry "shop.ext", its records "shop.dat" and
// the output file expected, "expected.htm", Shift_JIS bytes), with a fixed
// clock and an empty environment. KEL_UPDATE_GOLDEN=1 rewrites the expected
// files from the runs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "server/entry/Quillet.h"
#include "server/entry/QuilletFixture.h"

namespace quillet {
namespace {

class GoldenTest : public QuilletFixture {
protected:
    void Check(const std::string& name) {
        const std::string src = std::string(KEL_TESTDATA) + "/golden/" + name;
        kel::WriteBytes(entryDir + "/shop.ext", kel::ReadBytes(src + "/shop.ext"));
        kel::WriteBytes(dataDir + "/shop.dat", kel::ReadBytes(src + "/shop.dat"));
        TRunState rs = State({"/bn/Mordaunt.exe", "taro", "master", "shop", "Tmp/out.htm", "shop.dat", "shop",
                              "next", "1", "-1", "0", "0", "880", "-0", "-0", "", ""});
        ASSERT_EQ(RunQuillet(rs), 0);
        const std::string out = kel::ReadBytes(root + "/Tmp/out.htm");
        const char* update = std::getenv("KEL_UPDATE_GOLDEN");
        if (update && std::string(update) == "1") kel::WriteBytes(src + "/expected.htm", out);
        EXPECT_EQ(out, kel::ReadBytes(src + "/expected.htm")) << name;
    }
};

TEST_F(GoldenTest, ThreeRecordsWithTextMemoCheckAndSubmit) { Check("three-records"); }
TEST_F(GoldenTest, TwoTablesWithAHeaderRow) { Check("two-tables"); }
TEST_F(GoldenTest, BlankFormOfAnEntryWithoutRecords) { Check("blank-form"); }

}  // namespace
}  // namespace quillet
