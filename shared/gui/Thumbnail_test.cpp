// JPEG thumbnails: the fit arithmetic, and whole conversions of solid-colour
// pictures read back from the JPEG files they make.
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "shared/gui/Thumbnail.h"
#include "platform/fs/Fs.h"
#include "shared/testing/TempDir.h"

namespace {

// JPEG does not keep colours exactly, so each channel may be off by up to 39. Red (200, 0, 0) and
// white still cannot be confused: green and blue differ by 255.
bool Near(QRgb c, QRgb want) {
    return std::abs(qRed(c) - qRed(want)) < 40 && std::abs(qGreen(c) - qGreen(want)) < 40 &&
           std::abs(qBlue(c) - qBlue(want)) < 40;
}

std::string SolidPng(const kel::TempDir& tmp, const std::string& name, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb(200, 0, 0));
    const std::string path = tmp / name;
    EXPECT_TRUE(img.save(QString::fromStdString(path), "PNG"));
    return path;
}

// `drawn` is the expected rectangle. For 200x100 in 105x105 the band is 89 and k = (105 / 89) / 2
// = 0.59, so the height is trunc(52.5) - 1 = 51 and the top (89 - 51) / 2 = 19.
struct Fit {
    int w, h, width, height;
    QRect drawn;
};
// Pictures of w x h in thumbnails of width x height.
const Fit kFits[] = {
    {600, 200, 200, 166, QRect(0, 42, 200, 65)},
    {300, 400, 200, 166, QRect(44, 0, 111, 150)},
    {200, 100, 105, 105, QRect(0, 19, 105, 51)},
};

}  // namespace

TEST(Thumbnail, FitArithmetic) {
    std::vector<Fit> cases(std::begin(kFits), std::end(kFits));
    // These edge cases are kept out of kFits because the conversion test samples pixels around the
    // middle of the drawn area, which needs a rectangle with some size.
    cases.insert(cases.end(), {
        {200, 150, 200, 166, QRect(0, 0, 199, 150)},  // k = 1 takes the first branch
        {0, 10, 100, 100, QRect(0, 0, 100, 84)},      // no ratio: the whole area above the band
        {10, 10, 100, 10, QRect(0, 0, 100, 0)},       // nothing above the band
        {1, 1000, 100, 100, QRect(50, 0, 0, 84)},     // drawn narrower than one pixel
    });
    for (const auto& c : cases)
        EXPECT_EQ(c.drawn, ThumbRect(c.w, c.h, c.width, c.height)) << c.w << "x" << c.h << " in " << c.width << "x"
                                                                   << c.height;
}

TEST(Thumbnail, SolidPicturesComeOutFittedAboveAWhiteBand) {
    kel::TempDir tmp;
    for (const Fit& c : kFits) {
        const std::string src = SolidPng(tmp, "s.png", c.w, c.h), out = tmp / "t.jpg";
        std::string message;
        ASSERT_TRUE(ConvToJpeg(src, out, message, c.height, c.width)) << message;
        EXPECT_EQ("完了 " + out, message);
        QImage jpg;
        ASSERT_TRUE(jpg.load(QString::fromStdString(out), "JPEG"));
        ASSERT_EQ(QSize(c.width, c.height), jpg.size());
        // The drawn area is red a pixel inside its edges and white a pixel
        // outside them; the band is white throughout.
        const QRect r = c.drawn;
        const QPoint mid = r.center();
        EXPECT_TRUE(Near(jpg.pixel(mid), qRgb(200, 0, 0)));
        // The probes sit one pixel inside the edges, since JPEG compression smears colour across a
        // sharp border.
        for (QPoint p : {QPoint(mid.x(), r.top() + 1), QPoint(mid.x(), r.bottom() - 1), QPoint(r.left() + 1, mid.y()),
                         QPoint(r.right() - 1, mid.y())})
            EXPECT_TRUE(Near(jpg.pixel(p), qRgb(200, 0, 0))) << p.x() << "," << p.y();
        // A probe outside the area above the band is skipped: the 600x200 picture fills the whole
        // width, so its left probe would be at x = -2.
        for (QPoint p : {QPoint(mid.x(), r.top() - 2), QPoint(mid.x(), r.bottom() + 2), QPoint(r.left() - 2, mid.y()),
                         QPoint(r.right() + 2, mid.y())})
            if (QRect(0, 0, c.width, c.height - kThumbBand).contains(p)) {
                EXPECT_TRUE(Near(jpg.pixel(p), qRgb(255, 255, 255))) << p.x() << "," << p.y();
            }
        // Starts one row into the band, as its first row may touch the red area.
        for (int y = c.height - kThumbBand + 1; y < c.height; ++y)
            for (int x = 0; x < c.width; x += 7) ASSERT_TRUE(Near(jpg.pixel(x, y), qRgb(255, 255, 255))) << x << "," << y;
    }
}

TEST(Thumbnail, FailuresSayWhy) {
    kel::TempDir tmp;
    const std::string png = SolidPng(tmp, "s.png", 10, 10);
    kel::WriteBytes(tmp / "p.tif", "II*\0");
    kel::WriteBytes(tmp / "bad.png", "not a picture");
    struct {
        std::string source;
        int width;
        std::string message;
    } cases[] = {
        {tmp / "none.png", 100, "データファイルが見つかりません" + tmp / "none.png"},
        {png, 0, " wid or hei = 0 " + png},
        {tmp / "p.tif", 100, "拡張子　" + tmp / "p.tif"},
    };
    // ConvToJpeg checks in a fixed order: the file exists, the sides are positive, the extension
    // is known. Each case passes the checks before the one it is meant to fail.
    for (const auto& c : cases) {
        std::string message;
        EXPECT_FALSE(ConvToJpeg(c.source, tmp / "t.jpg", message, 100, c.width)) << c.source;
        EXPECT_EQ(c.message, message);
    }
    std::string message;
    // The extension is accepted here, so the failure comes from reading the contents. The message
    // is the reader's own and is not compared.
    EXPECT_FALSE(ConvToJpeg(tmp / "bad.png", tmp / "t.jpg", message, 100, 100));
    EXPECT_FALSE(pfs::Exists(tmp / "t.jpg")) << "nothing written for a failure";
    // The picture is fine but the target folder is missing, so the message is the one SaveJpeg
    // sets before it tries to write.
    EXPECT_FALSE(ConvToJpeg(png, tmp / "no/such/dir/t.jpg", message, 100, 100));
    EXPECT_EQ("サムネイル作成 ", message);
}
