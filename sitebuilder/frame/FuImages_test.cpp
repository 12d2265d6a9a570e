/*
 * Checks the grid arithmetic, the folder listing and the copy and cut between users. The layout is
 * tested on plain numbers, the rest on small files in temporary folders. The clip test is one
 * chain of Remember and Paste calls on a single clip, and its later steps rely on the files that
 * the earlier ones left in place.
 */
#include <gtest/gtest.h>

#include "sitebuilder/frame/FuImages.h"
#include "platform/fs/Fs.h"
#include "shared/testing/TempDir.h"

TEST(ImageGrid, TenPicturesInThreeColumns) {
    const int size = 100, label = 13;
    const TImageGridLayout g = MakeImageGrid(10, 3, size, label, true);
    ASSERT_EQ(10u, g.cells.size());
    // With 3 columns, index 9 opens the fourth row: 9 / 3 = 3 rows down, each 100 + 18, so its top
    // is 354.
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
    // The last row decides the height: its label ends at 469, plus 10 gives 479.
    EXPECT_EQ(354 + 100 + 2 + 13 + 10, g.panelHeight);
    EXPECT_EQ(0, MakeImageGrid(3, 3, size, label, false).cells[2].picWidth);
    // Without cells the lowest label bottom stays 0 and just the margin of 10 remains.
    EXPECT_EQ(10, MakeImageGrid(0, 3, size, label, false).panelHeight);
    // 0 columns are raised to 1, so the second picture already opens a new row; without that, the
    // modulo would divide by zero.
    EXPECT_EQ(118, MakeImageGrid(2, 0, size, label, false).cells[1].top) << "no columns counts as one";
}

TEST(ImageGrid, ListedAndShownFiles) {
    kel::TempDir dir;
    // "b.JPG" shows that the extension's case does not matter, "e.txt" that other files are left
    // out, and "d.bmp" is listed although it gets no thumbnail.
    for (const char* n : {"b.JPG", "a.png", "c.gif", "d.bmp", "e.txt", "sub/f.jpg"}) kel::WriteBytes(dir / n, "x");
    EXPECT_EQ((std::vector<std::string>{"a.png", "b.JPG", "c.gif", "d.bmp", "sub/f.jpg"}), ImageFolderList(dir.path()));
    EXPECT_EQ(ImageFolderList(dir.path()), ImageFolderList(dir.path() + "/"));
    EXPECT_TRUE(IsGridPicture("b.JPG"));
    EXPECT_FALSE(IsGridPicture("d.bmp"));
    EXPECT_FALSE(IsGridPicture("noext"));
    EXPECT_EQ("/r/a.png", GridFilePath("/r", "a.png"));
    EXPECT_EQ("/abs/x.png", GridFilePath("/r", "/abs/x.png"));
    EXPECT_EQ("/r/sub/f.jpg", GridFilePath("/r", "sub/f.jpg"));
}

TEST(PictureClip, PasteCopiesToAnotherUsersImagesNeverReplacingAndCutRemovesTheSource) {
    kel::TempDir root;
    const std::string guest = root / "User/Guest/Images", other = root / "User/Other/Images";
    kel::WriteBytes(guest + "/a.png", "A");
    kel::WriteBytes(guest + "/b.png", "B");
    // The other user already owns a "b.png", which the cut further down runs into.
    kel::WriteBytes(other + "/b.png", "theirs");
    TPictureClip clip;
    clip.sysRoot = root.path();
    std::vector<std::string> log;
    clip.log = [&](const std::string& s) { log.push_back(s); };
    std::string status, copied;

    // Nothing remembered: nothing happens.
    EXPECT_EQ(TPictureClip::TPaste::Nothing, clip.Paste("Other", status, copied));

    clip.Remember(TPictureClip::kCopy, guest + "/a.png", "Guest", status);
    EXPECT_EQ("コピー開始 ", status);
    // The same-user check comes before any file work, so this paste only logs.
    EXPECT_EQ(TPictureClip::TPaste::SameUser, clip.Paste("Guest", status, copied));
    EXPECT_EQ(" 同一ユーザー", log.back());
    EXPECT_EQ(TPictureClip::kNone, clip.Mode()) << "a paste ends the paste mode";

    // Remembered again because the refused paste has already ended the mode.
    clip.Remember(TPictureClip::kCopy, guest + "/a.png", "Guest", status);
    ASSERT_EQ(TPictureClip::TPaste::Copied, clip.Paste("Other", status, copied));
    EXPECT_EQ("コピー完了a.png", status);
    EXPECT_EQ(other + "/a.png", copied);
    EXPECT_EQ("A", kel::ReadBytes(other + "/a.png"));
    EXPECT_TRUE(pfs::IsFile(guest + "/a.png"));

    // An existing target fails and keeps both files; so does a user that is
    // no bare name.
    clip.Remember(TPictureClip::kCut, guest + "/b.png", "Guest", status);
    EXPECT_EQ("切り取り開始", status);
    EXPECT_EQ(TPictureClip::TPaste::Failed, clip.Paste("Other", status, copied));
    EXPECT_EQ("コピー失敗b.png", status);
    EXPECT_EQ("theirs", kel::ReadBytes(other + "/b.png"));
    EXPECT_TRUE(pfs::IsFile(guest + "/b.png"));
    clip.Remember(TPictureClip::kCut, guest + "/b.png", "Guest", status);
    // Below the User folder this name would lead to <root>/Other, hence the check that no such
    // folder came into being.
    EXPECT_EQ(TPictureClip::TPaste::Failed, clip.Paste("../Other", status, copied));
    EXPECT_FALSE(pfs::Exists(root / "Other"));

    // A cut into a user without an Images folder yet makes it and removes the source.
    clip.Remember(TPictureClip::kCut, guest + "/b.png", "Guest", status);
    // The source survived both failed pastes, so this third try can still move it.
    ASSERT_EQ(TPictureClip::TPaste::Copied, clip.Paste("Third", status, copied));
    EXPECT_EQ("B", kel::ReadBytes(root / "User/Third/Images/b.png"));
    EXPECT_FALSE(pfs::Exists(guest + "/b.png"));
}
