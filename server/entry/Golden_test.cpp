// End-to-end runs of the form-entry server program over small fixture trees
// (testdata/golden/<case>: the entry "shop.ext", its records "shop.dat" and
// the output file expected, "expected.htm", Shift_JIS bytes), with a fixed
// clock and an empty environment. KEL_UPDATE_GOLDEN=1 rewrites the expected
// files from the runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "server/entry/Quillet.h"
#include "server/entry/QuilletFixture.h"

namespace quillet {
namespace {

class GoldenTest : public QuilletFixture {
protected:
    // Runs the case and compares its output with the golden file; returns
    // the output for the facts each case also states by hand.
    std::string Check(const std::string& name) {
        const std::string src = std::string(KEL_TESTDATA) + "/golden/" + name;
        kel::WriteBytes(entryDir + "/shop.ext", kel::ReadBytes(src + "/shop.ext"));
        kel::WriteBytes(dataDir + "/shop.dat", kel::ReadBytes(src + "/shop.dat"));
        TRunState rs = State({"/bn/Mordaunt.exe", "taro", "master", "shop", "Tmp/out.htm", "shop.dat", "shop",
                              "next", "1", "-1", "0", "0", "880", "-0", "-0", "", ""});
        EXPECT_EQ(RunQuillet(rs), 0);
        const std::string out = kel::ReadBytes(root + "/Tmp/out.htm");
        const char* update = std::getenv("KEL_UPDATE_GOLDEN");
        if (update && std::string(update) == "1") kel::WriteBytes(src + "/expected.htm", out);
        EXPECT_EQ(out, kel::ReadBytes(src + "/expected.htm")) << name;
        return out;
    }
};

// How often `part` occurs in `text`.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The positions of `parts` in `text` rise (each occurs, in this order).
bool InOrder(const std::string& text, const std::vector<std::string>& parts) {
    std::size_t at = 0;
    for (const std::string& p : parts) {
        at = text.find(p, at);
        if (at == std::string::npos) return false;
    }
    return true;
}

TEST_F(GoldenTest, ThreeRecordsWithTextMemoCheckAndSubmit) {
    const std::string out = Check("three-records");
    EXPECT_TRUE(InOrder(out, {"Name=\"REC:1-0001\"", "Name=\"REC:1-0002\"", "Name=\"REC:1-0003\""}));
    EXPECT_EQ(Count(out, "value=\"送信\""), 3);
    EXPECT_EQ(Count(out, " Checked>"), 2);
    // Record values are text: every tag and "&" escaped, quotes too, the
    // trail byte 0x5C of "ソ表" untouched.
    EXPECT_EQ(out.find("<script>"), std::string::npos);
    EXPECT_NE(out.find("&lt;b&gt;太字&lt;/b&gt;&lt;script&gt;x()&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(out.find("Value=\"&quot;引用&quot; &amp; 記号\""), std::string::npos);
    EXPECT_NE(out.find(">ソ表</TextArea>"), std::string::npos);
}

TEST_F(GoldenTest, TwoTablesWithAHeaderRow) {
    const std::string out = Check("two-tables");
    EXPECT_TRUE(InOrder(out, {"<td>番号・名前</td>\r<td>価格</td>", "Value=\"りんご\"", "Value=\"みかん\"",
                              "name=\"Submit:next-0002\""}));
    EXPECT_EQ(out.find("ぶどう"), std::string::npos) << "two records a page";
    EXPECT_EQ(Count(out, "<TABLE  BORDER=\"1\">"), 2);
}

TEST_F(GoldenTest, BlankFormOfAnEntryWithoutRecords) {
    const std::string out = Check("blank-form");
    EXPECT_TRUE(InOrder(out, {"Name=\"Text:1\"", "name=\"Memo:2\"", "Name=\"Check:3\"", "承諾する",
                              "type=password Name=\"Text:4\"", "name=\"Submit:5\""}));
    EXPECT_EQ(out.find("REC:"), std::string::npos);
}

}  // namespace
}  // namespace quillet
