// The index folder list: its file, the remembered item and the update.
#include <gtest/gtest.h>

#include "shared/testing/TempDir.h"
#include "sitebuilder/checker/AddDBList.h"

namespace {

TEST(AddDBList, LoadAndSaveRoundTripAndKeepTheListOnFailure) {
    kel::TempDir tmp;
    const std::string folder = tmp / "Site/";
    // Lines may end in LF alone; a folder name may be Japanese (Shift_JIS).
    kel::WriteBytes(folder + "SaveHTML.mst", "/srv/a\r\n/srv/表示\n\r\n/srv/b c\r\n");
    TAddDBList l;
    l.SetFolder(folder);
    std::string message;
    ASSERT_TRUE(l.Load(message)) << message;
    EXPECT_EQ((std::vector<std::string>{"/srv/a", "/srv/表示", "/srv/b c"}), l.dirs);
    ASSERT_TRUE(l.Add("/srv/d"));
    ASSERT_TRUE(l.Save(message)) << message;
    EXPECT_EQ("/srv/a\r\n/srv/表示\r\n/srv/b c\r\n/srv/d\r\n", kel::ReadBytes(folder + "SaveHTML.mst"));

    TAddDBList other;
    other.SetFolder(folder);
    ASSERT_TRUE(other.Load(message));
    EXPECT_EQ(l.dirs, other.dirs);

    // A missing file: the message names it and the list keeps what it held.
    other.SetFolder(tmp / "None/");
    EXPECT_FALSE(other.Load(message));
    EXPECT_EQ("Cannot Load :" + tmp / "None/SaveHTML.mst", message);
    EXPECT_EQ(4u, other.dirs.size());
    EXPECT_FALSE(other.Save(message));
    EXPECT_EQ("CANNOT SACE : " + tmp / "None/SaveHTML.mst", message);
}

TEST(AddDBList, ChangeAndDeleteActOnlyOnAnItemClickedSinceTheLastReloadOrDelete) {
    kel::TempDir tmp;
    kel::WriteBytes(tmp / "SaveHTML.mst", "/a\r\n/b\r\n/c\r\n");
    TAddDBList l;
    l.SetFolder(tmp.path() + "/");
    std::string message;
    ASSERT_TRUE(l.Load(message));

    EXPECT_FALSE(l.Change("/x"));  // nothing clicked yet
    EXPECT_FALSE(l.Add(""));
    l.Click(2);
    EXPECT_FALSE(l.Change(""));
    ASSERT_TRUE(l.Change("/c2"));
    l.Click(0);
    ASSERT_TRUE(l.Delete());
    // After the delete the old position holds another folder: nothing happens.
    EXPECT_FALSE(l.Change("/x"));
    EXPECT_FALSE(l.Delete());
    EXPECT_EQ((std::vector<std::string>{"/b", "/c2"}), l.dirs);

    l.Click(1);
    ASSERT_TRUE(l.Load(message));  // the reload forgets the click
    EXPECT_FALSE(l.Change("/x"));
    EXPECT_EQ((std::vector<std::string>{"/a", "/b", "/c"}), l.dirs);
    l.Click(7);  // no such item
    EXPECT_FALSE(l.Delete());
}

TEST(AddDBList, UpdateSetsModeThreeAndStopsAtTheFirstFailingFolder) {
    TAddDBList l;
    l.dirs = {"/a", "/bad", "/c", "/d"};
    struct Case {
        std::vector<int> selected;
        std::vector<std::string> tried;
        int built;
    } cases[] = {
        {{}, {}, 0},
        {{3, 0}, {"/a", "/d"}, 2},           // list order, not selection order
        {{0, 1, 2}, {"/a", "/bad"}, 1},      // "/c" is not indexed
        {{1, 3}, {"/bad"}, 0},
    };
    for (const Case& k : cases) {
        int mode = -1;
        std::vector<std::string> tried;
        const int built = l.Update(
            k.selected, [&](int m) { mode = m; },
            [&](const std::string& folder) {
                tried.push_back(folder);
                return folder != "/bad";
            });
        EXPECT_EQ(3, mode);
        EXPECT_EQ(k.tried, tried);
        EXPECT_EQ(k.built, built);
    }
}

}  // namespace
