// The button of a post, read from its field name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/front/Button.h"
#include "server/front/FormFields.h"

namespace front {
namespace {

// Runs FindButton over a table of field names, checking which it accepts and what it reads from
// them, then over a post with no button at all.
TEST(FrontButtons, ButtonNames) {
    struct Case {
        const char* name;
        bool ok, next;
        int line;
        bool hasKey;
        // Compared as text, so "Submit:Next-0030" must keep its leading zeros and give "0030",
        // with line left at 0.
        const char* key;
    } cases[] = {
        {"Submit:Next-0030", true, true, 0, true, "0030"},
        {"Submit:11", true, false, 11, false, ""},
        {"Submit:12-0002", true, false, 12, true, "0002"},
        {"Submit:x-0002", false, false, 0, false, ""},
        {"Submit:12-", false, false, 0, false, ""},
        {"Submit:12-00\t01", false, false, 0, false, ""},
        {"Submit:Next-", false, false, 0, false, ""},
    };
    for (const Case& c : cases) {
        TButton b;
        std::string msg;
        std::vector<TField> f = {{"Text:4", "v"}, {c.name, "押す"}};
        ASSERT_EQ(FindButton(f, b, msg), c.ok) << c.name;
        // A refused name leaves nothing to compare, so the other columns of those rows are only
        // filler.
        if (!c.ok) continue;
        EXPECT_TRUE(b.present);
        EXPECT_EQ(b.nextPage, c.next) << c.name;
        EXPECT_EQ(b.line, c.line) << c.name;
        EXPECT_EQ(b.hasKey, c.hasKey) << c.name;
        EXPECT_EQ(b.key, c.key) << c.name;
    }
    // A post without a button still succeeds; only present tells the two outcomes apart.
    TButton none;
    std::string msg;
    ASSERT_TRUE(FindButton({{"Text:4", "v"}}, none, msg));
    EXPECT_FALSE(none.present);
}

}  // namespace
}  // namespace front
