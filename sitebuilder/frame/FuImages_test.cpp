#include <gtest/gtest.h>

#include "sitebuilder/frame/FuImages.h"
#include "shared/testing/TempDir.h"

TEST(ImageGrid, TenPicturesInThreeColumns) {
    const int size = 100, label = 13;
    const TImageGridLayout g = MakeImageGrid(10, 3, size, label, true);
    ASSERT_EQ(10u, g.cells.size());
    struct {
        int index, left, top;
    } want[] = {{0, 0, 0}, {1, 100, 0}, {2, 200, 0}, {3, 0, 118}, {5, 200, 118},
                {6, 0, 236}, {8, 200, 236}, {9, 0, 354}};
    for (const auto& w : want) {
        EXPECT_EQ(w.left, g.cells[w.index].left) << w.index;
        EXPECT_EQ(w.top, g.cells[w.index].top) << w.index;
        EXPECT_EQ(w.left + 4, g.cells[w.index].labelLeft) << w.index;
        EXPECT_EQ(w.top + size + 2, g.cells[w.index].labelTop) << w.index;
    }
    EXPECT_EQ(96, g.cells[0].picWidth);
    EXPECT_EQ(354 + 100 + 2 + 13 + 10, g.panelHeight);
    EXPECT_EQ(0, MakeImageGrid(3, 3, size, label, false).cells[2].picWidth);
    EXPECT_EQ(10, MakeImageGrid(0, 3, size, label, false).panelHeight);
    EXPECT_EQ(118, MakeImageGrid(2, 0, size, label, false).cells[1].top) << "no columns counts as one";
}

TEST(ImageGrid, ListedAndShownFiles) {
    kel::TempDir dir;
    for (const char* n : {"b.JPG", "a.png", "c.gif", "d.bmp", "e.txt", "sub/f.jpg"}) kel::WriteBytes(dir / n, "x");
    EXPECT_EQ((std::vector<std::string>{"a.png", "b.JPG", "c.gif", "d.bmp", "f.jpg"}), ImageFolderList(dir.path()));
    EXPECT_TRUE(IsGridPicture("b.JPG"));
    EXPECT_FALSE(IsGridPicture("d.bmp"));
    EXPECT_FALSE(IsGridPicture("noext"));
    EXPECT_EQ("/r/a.png", GridFilePath("/r", "a.png"));
    EXPECT_EQ("c:x.png", GridFilePath("/r", "c:x.png"));
}
