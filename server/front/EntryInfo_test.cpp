// What the front program reads from an entry: a visitor's form by its
// buttons.
#include <gtest/gtest.h>

#include <vector>

#include "server/front/EntryInfo.h"

namespace front {
namespace {

// A register-only entry is a visitor's form unless a data list button asks
// for its records.
TEST(FrontRecords, VisitorFormsByTheirButtons) {
    struct Case {
        std::vector<const char*> buttons;
        bool visitor;
    } cases[] = {{{"1"}, true}, {{"1", "10"}, false}, {{"1", "18"}, false}, {{"1", "8"}, false}, {{}, false}};
    for (const Case& c : cases) {
        TEntryInfo info;
        info.lines.resize(1);
        for (const char* attr : c.buttons) {
            TEntryLine line;
            line.kind = "Submit";
            line.attr = attr;
            info.lines.push_back(line);
        }
        EXPECT_EQ(c.visitor, IsVisitorForm(info)) << c.buttons.size();
    }
}

}  // namespace
}  // namespace front
