// End-to-end runs of the form-entry server program over fixture trees with
// labels, links, menus, the month calendar and choices
// (testdata/golden/<case>: the entry "shop.ext", its records "shop.dat", the
// user's other data files and day pages, and the output file expected,
// "expected.htm", Shift_JIS bytes). The clock stands at 2004/03/05 12:00;
// the CGI path of argument 1 is "/cgi-bin/front". KEL_UPDATE_GOLDEN=1
// rewrites the expected files from the runs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "server/entry/Quillet.h"
#include "server/entry/QuilletFixture.h"

namespace quillet {
namespace {

class WbGoldenTest : public QuilletFixture {
protected:
    // Copies the files of folder `from` (but "shop.ext" and "expected.htm")
    // into folder `to`, sub-folders included.
    void CopyTree(const std::string& from, const std::string& to) {
        std::vector<pfs::DirEntry> entries;
        ASSERT_TRUE(pfs::ListDir(from, entries));
        for (const pfs::DirEntry& e : entries) {
            if (e.isDir) {
                ASSERT_TRUE(pfs::MakeDirs(to + "/" + e.name));
                CopyTree(from + "/" + e.name, to + "/" + e.name);
            } else if (e.name != "shop.ext" && e.name != "expected.htm") {
                kel::WriteBytes(to + "/" + e.name, kel::ReadBytes(from + "/" + e.name));
            }
        }
    }
    void Check(const std::string& name) {
        const std::string src = std::string(KEL_TESTDATA) + "/golden/" + name;
        kel::WriteBytes(entryDir + "/shop.ext", kel::ReadBytes(src + "/shop.ext"));
        CopyTree(src, dataDir);
        TRunState rs = State({"/cgi-bin/front", "taro", "master", "shop", "Tmp/out.htm", "shop.dat", "shop", "next",
                              "1", "-1", "0", "0", "880", "-0", "-0", "", ""});
        rs.clock = [] { return EncodeDate(2004, 3, 5) + EncodeTime(12, 0, 0); };
        ASSERT_EQ(RunQuillet(rs), 0);
        const std::string out = kel::ReadBytes(root + "/Tmp/out.htm");
        const char* update = std::getenv("KEL_UPDATE_GOLDEN");
        if (update && std::string(update) == "1") kel::WriteBytes(src + "/expected.htm", out);
        EXPECT_EQ(out, kel::ReadBytes(src + "/expected.htm")) << name;
    }
};

TEST_F(WbGoldenTest, EntryWithMenuLinksAndCalendar) { Check("menu-links-calendar"); }
TEST_F(WbGoldenTest, SelectAndRadioGroupFedFromDataFiles) { Check("choices-from-data-files"); }

}  // namespace
}  // namespace quillet
