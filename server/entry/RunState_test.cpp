#include "server/entry/RunState.h"

#include <gtest/gtest.h>

#include "shared/core/Hensuu.h"

namespace quillet {
namespace {

// The variable routines read the run's own fields: items only up to the
// item count and within the rows read, display values filtered and trimmed,
// entry variables without a value empty.
TEST(RunStateTest, VariableRoutinesReadTheRun) {
    TRunState rs;
    rs.user = "a<b";
    rs.linkEntry = "shop";
    rs.PGMENTRY = "/cgi/Mordaunt";
    rs.titleValue = "<i>T</i>";
    rs.sys_key = "k\"1";
    rs.getEnv = [](const std::string& name) {
        return name == "HTTP_REFERER" ? std::string("http://h/d/p.htm") : std::string();
    };
    EXPECT_EQ(HenkanLine(rs, "$USER $ENTRY $PGMENTRY $TITLE $RECKEY $DIR"),
              "a&lt;b shop /cgi/Mordaunt <i>T</i> k&quot;1 http://h/d");

    rs.arForm.assign(3, TArFormData());
    rs.glCount = 9;  // more than the rows read
    rs.arForm[2][FM_VALUE] = " x <marquee> ";
    rs.arForm[2][FM_KANREN] = "%price";
    EXPECT_EQ(rs.ItemCount(), 2);
    EXPECT_EQ(ParmHenkan(rs, "[$2][$5]"), "[x &LT;marquee&GT;][$5]");
    EXPECT_EQ(ParmhenkanAll(rs, "[$2][$5]"), "[x &LT;marquee&GT;][]");
    std::string value;
    int item = 0;
    EXPECT_TRUE(LookupRelation(rs, "price", value, item));
    EXPECT_EQ(item, 2);
    EXPECT_EQ(value, "x &LT;marquee&GT;");

    rs.arValue = {"%a", "%b"};
    rs.arData = {"A"};  // "%b" has no value yet
    EXPECT_EQ(ReplaceAllVariable(rs, "%a/%b"), "A/");
    std::string r;
    EXPECT_TRUE(VariableByNumber(rs, "%2!", r));
    EXPECT_EQ(r, "!");
}

}  // namespace
}  // namespace quillet
