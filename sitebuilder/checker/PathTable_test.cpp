// The URL path table: its file, the lookup and the conversion of links.
#include <gtest/gtest.h>

#include "shared/testing/TempDir.h"
#include "sitebuilder/checker/PathTable.h"

namespace {

TEST(PathTable, LoadSavePathReadsRowsAndKeepsThemOnFailure) {
    kel::TempDir tmp;
    // The file's name is the user folder with "SavePath.mst" right after it.
    kel::WriteBytes(tmp / "GuestSavePath.mst", "/\t/srv/www\r\n\t/srv/default\n/img\t/srv/img\r\nbare\r\n");
    TPathTable p;
    p.userDir = tmp / "Guest";
    std::string root, def, local;
    ASSERT_TRUE(p.LoadSavePath(root, def));
    EXPECT_EQ("/srv/www", root);
    EXPECT_EQ("/srv/default", def);
    EXPECT_TRUE(p.GetSavePath("/img", local));
    EXPECT_EQ("/srv/img", local);
    EXPECT_TRUE(p.GetSavePath("bare", local));
    EXPECT_EQ("", local);
    EXPECT_FALSE(p.GetSavePath("/IMG", local));
    EXPECT_FALSE(p.GetSavePath("/none", local));
    EXPECT_EQ("", local);
    p.userDir = tmp / "Nobody";
    EXPECT_FALSE(p.LoadSavePath(root, def));
    EXPECT_EQ(4u, p.Rows.size());
    // A user without a file has an empty table.
    TPathTable empty;
    empty.userDir = tmp / "Nobody";
    EXPECT_FALSE(empty.LoadSavePath(root, def));
    EXPECT_TRUE(empty.Rows.empty());
    // Saved and read back.
    std::string message;
    p.userDir = tmp / "Other";
    ASSERT_TRUE(p.Save(message)) << message;
    EXPECT_EQ("/\t/srv/www\r\n\t/srv/default\r\n/img\t/srv/img\r\nbare\t\r\n", kel::ReadBytes(tmp / "OtherSavePath.mst"));
}

TEST(PathTable, ConvVirtualPathAppliesRowsInOrder) {
    TPathTable p;
    struct Case {
        std::vector<std::pair<std::string, std::string>> rows;
        const char* path;
        const char* expect;
    } cases[] = {
        {{{"/cgi-bin", "/srv/www/cgi-bin"}}, "cgi-bin/list.cgi", "/srv/www/cgi-bin/list.cgi"},
        // The second row is tried on what the first made of the path.
        {{{"/a", "b"}, {"/b", "/srv/c"}}, "x/a/y", "x//srv/c/y"},
        // The row "/" and an empty key never convert.
        {{{"/", "/srv/www"}, {"", "/srv/def"}}, "a/b.htm", "a/b.htm"},
        // Held in exact case, replaced at the first occurrence in any case.
        {{{"/Img", "/srv/img"}}, "IMG/x/Img/p.gif", "/srv/img/x/Img/p.gif"},
        {{{"/Img", "/srv/img"}}, "img/p.gif", "img/p.gif"},
    };
    for (const Case& k : cases) {
        p.Rows = k.rows;
        std::string path = k.path;
        EXPECT_TRUE(p.ConvVirtualPath(path));
        EXPECT_EQ(k.expect, path) << k.path;
    }
}

}  // namespace
