// The arguments the front program starts Quillet with, and the key a
// next page resumes from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/front/QuilletCall.h"

namespace front {
namespace {

// The step follows the record order and not the sort of the key: "880" counts up, "881" down. Any
// sort field other than 0 switches the arithmetic off, and text that is no number is refused.
TEST(FrontButtons, NextResumeKey) {
    std::string k;
    ASSERT_TRUE(NextResumeKey("0030", "880", 0, k));
    EXPECT_EQ(k, "0031");
    ASSERT_TRUE(NextResumeKey("0071", "881", 0, k));
    EXPECT_EQ(k, "0070");
    // Four digits are a minimum width, so 9999 + 1 grows to five digits and does not wrap to
    // "0000".
    ASSERT_TRUE(NextResumeKey("9999", "880", 0, k));
    EXPECT_EQ(k, "10000");
    ASSERT_TRUE(NextResumeKey("0030", "880", 2, k));  // sorted list: the key itself
    EXPECT_EQ(k, "0030");
    EXPECT_FALSE(NextResumeKey("abc", "880", 0, k));
}

TEST(FrontArgs, SeventeenArguments) {
    TQuilletCall c;
    c.cgiPath = "/bn/Mordaunt.exe";
    c.user = "Guest";
    c.entry = "Order";
    c.outName = "Mordaunt-1.htm";
    c.dataName = "Order.dat";
    c.resumeKey = "0031";
    c.recOrder = "881";
    const std::vector<std::string> a = BuildQuilletArgs(c);
    // The output name gains the "Tmp/" prefix, and an empty recordName is sent as "-0" in argument
    // 15.
    const std::vector<std::string> want = {"/bn/Mordaunt.exe", "Guest", "", "Order",
                                           "Tmp/Mordaunt-1.htm", "Order.dat", "Order", "Next",
                                           "1", "0031", "0", "0", "881", "-0", "-0", "", ""};
    EXPECT_EQ(a, want);
    // Index 14 is argument 15; the name goes in bare, unlike outName.
    c.recordName = "Mordaunt-1.rec";
    EXPECT_EQ(BuildQuilletArgs(c)[14], "Mordaunt-1.rec");
}

}  // namespace
}  // namespace front
