// Form fields decoded from a query or a posted body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/front/FormFields.h"

namespace front {
namespace {

TEST(FrontRequest, FormTextDecodes) {
    std::vector<TField> f;
    std::string msg;
    ASSERT_TRUE(ParseFormFields("Parm=Guest%21Order&&Text%3A4=a+b%0D%0Ac&empty=&flag", f, msg));
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0].value, "Guest!Order");
    EXPECT_EQ(f[1].name, "Text:4");
    EXPECT_EQ(f[1].value, "a b\r\nc");
    EXPECT_EQ(f[2].value, "");
    EXPECT_EQ(f[3].name, "flag");
    // "表" in Shift_JIS ends in the byte 0x5C.
    ASSERT_TRUE(ParseFormFields("v=%95%5C", f, msg));
    EXPECT_EQ(f[0].value, "表");

    for (const char* bad : {"a=%4", "a=%zz", "a=%", "a=%82"}) {  // %82 alone: no CP932 text
        EXPECT_FALSE(ParseFormFields(bad, f, msg)) << bad;
        EXPECT_FALSE(msg.empty());
    }
}

}  // namespace
}  // namespace front
