/*
 * Runs a thumbnail grid on real image files in temporary folders and checks its cells, status
 * texts, scaling, height and press callback. The filled signal marks the end of a fill, so checks
 * on loaded pictures wait for it. The later part changes folder while a fill may still be going
 * and then looks for leftover child labels.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "sitebuilder/frame/FeImages.h"
#include "shared/testing/TempDir.h"

namespace {

void Picture(const std::string& path, QColor colour) {
    QImage i(40, 30, QImage::Format_RGB32);
    i.fill(colour);
    ASSERT_TRUE(i.save(QString::fromStdString(path)));
}

}  // namespace

TEST(ImageGridWindow, FillsCellsKeepsUnreadableOnesAndStopsForAnotherFolder) {
    kel::TempDir a, b;
    for (int i = 0; i < 10; ++i) Picture(a / ("p" + std::to_string(i) + ".png"), Qt::blue);
    Picture(a / "skip.bmp", Qt::blue);
    kel::WriteBytes(a / "broken.jpg", "no picture");
    Picture(b / "one.png", Qt::green);
    Picture(b / "two.jpg", Qt::green);

    TImageGrid grid;
    grid.columns = 3;
    grid.cellSize = 50;
    std::vector<std::string> status;
    grid.setStatus = [&](const std::string& s) { status.push_back(s); };
    QSignalSpy filled(&grid, &TImageGrid::filled);

    grid.DisplayImageView(a.path());
    // Ten p*.png files and broken.jpg make 11 cells; skip.bmp gets none.
    EXPECT_EQ(11, grid.CellCount()) << ".bmp listed but not shown";
    EXPECT_TRUE(grid.Filling());
    ASSERT_TRUE(filled.wait(10000));
    EXPECT_EQ(11, grid.Loaded());
    EXPECT_EQ("OK_DISP_GAZOU", status.back());
    EXPECT_EQ("画像表示中 1/11", status[1]);
    // broken.jpg sorts ahead of p0.png, so it takes cell 0 and the first readable picture is cell
    // 1.
    EXPECT_EQ(a / "broken.jpg", grid.CellFile(0));
    EXPECT_TRUE(grid.CellPicture(0)->pixmap().isNull());
    EXPECT_TRUE(grid.CellLabel(0)->styleSheet().contains("red"));
    EXPECT_EQ(46, grid.CellPicture(1)->pixmap().width()) << "scaled to the cell";
    EXPECT_EQ(grid.CellLabel(10)->geometry().bottom() + 1 + 10, grid.height());

    // A second folder chosen during the fill leaves only its own cells.
    filled.clear();
    grid.DisplayImageView(a.path());
    // Gives the first fill a chance to advance, so that the change to b can meet a fill already
    // under way.
    QCoreApplication::processEvents();
    grid.DisplayImageView(b.path());
    ASSERT_TRUE(filled.wait(10000));
    EXPECT_EQ(2, grid.CellCount());
    EXPECT_EQ(2, grid.Loaded());
    EXPECT_EQ(2, static_cast<int>(grid.findChildren<QLabel*>(QRegularExpression("^Picture")).size()));
    // Showing the folder shown again keeps full paths.
    grid.DisplayImageView(grid.Folder());
    EXPECT_EQ(b / "one.png", grid.CellFile(0));
    ASSERT_TRUE(filled.wait(10000));

    std::string clicked;
    grid.pictureClicked = [&](const std::string& f) { clicked = f; };
    QTest::mouseClick(grid.CellPicture(1), Qt::LeftButton);
    EXPECT_EQ(b / "two.jpg", clicked);
}
