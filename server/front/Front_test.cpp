// The request's "Parm": two bare names, as the site builder's entry
// addresses carry them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/front/FormFields.h"
#include "server/front/Front.h"
#include "shared/core/HtmlTag.h"

namespace front {
namespace {

TEST(FrontRequest, ParmNeedsTwoBareNames) {
    std::string user, entry, msg;
    ASSERT_TRUE(ParseParm("Guest!Order", user, entry, msg));
    EXPECT_EQ(user, "Guest");
    EXPECT_EQ(entry, "Order");
    ASSERT_TRUE(ParseParm("Guest!表", user, entry, msg));  // trail byte 0x5C is no separator
    for (const char* bad : {"", "Guest", "!Order", "Guest!", "..!Order", "Guest!..", "Guest!../x",
                            "a/b!Order", "Guest!Or\tder", "Guest!a!b/c"}) {
        msg.clear();
        EXPECT_FALSE(ParseParm(bad, user, entry, msg)) << bad;
        EXPECT_FALSE(msg.empty()) << bad;
    }
}

// The site builder's entry addresses read back as the user and entry they name.
TEST(FrontRequest, EntryAddressesReadBack) {
    const std::pair<const char*, const char*> cases[] = {
        {"Guest", "Order"}, {"Demo", "a&b"}, {"Demo", "x#y"}, {"Demo", "受注表"}, {"D+e", "a=b c"}};
    for (const auto& c : cases) {
        const std::string url = MakeEntryURL("127.0.0.1", "/bn/Mordaunt.exe", c.first, c.second);
        const std::size_t q = url.find('?');
        ASSERT_NE(q, std::string::npos) << url;
        EXPECT_EQ(url.find('#'), std::string::npos) << url;
        std::vector<TField> f;
        std::string parm, user, entry, msg;
        ASSERT_TRUE(ParseFormFields(url.substr(q + 1), f, msg)) << msg;
        ASSERT_EQ(1u, f.size()) << url;
        ASSERT_TRUE(FindField(f, "Parm", parm));
        ASSERT_TRUE(ParseParm(parm, user, entry, msg)) << msg;
        EXPECT_EQ(c.first, user);
        EXPECT_EQ(c.second, entry);
    }
}

}  // namespace
}  // namespace front
