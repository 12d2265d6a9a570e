/*
 * Turns a picture file into a JPEG thumbnail of a given size. ConvToJpeg checks the request, reads
 * the picture, draws it on a white canvas where ThumbRect places it and passes the canvas to
 * SaveJpeg, which encodes in memory before it writes the target. A failure comes back as false
 * with a text in `message`. UniqueTempJpeg stands apart and gives out names for temporary files.
 */
#include "shared/gui/Thumbnail.h"

#include <unistd.h>

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <atomic>
#include <cmath>

#include "platform/fs/Fs.h"
#include "shared/core/FileUtil.h"
#include "shared/gui/SPIBmp.h"
#include "shared/gui/SPIs.h"

QRect ThumbRect(int w, int h, int width, int height) {
    const int band = height - kThumbBand;
    int dw = width, dh = std::max(band, 0);
    if (w > 0 && h > 0 && band > 0 && width > 0) {
        // k compares the shape of the free area with that of the picture. 600x200 in 200x166: band
        // 150, k = 1.333 / 3 = 0.444, so the full width is kept and dh = trunc(66.7) - 1 = 65.
        const double k = (static_cast<double>(width) / band) / (static_cast<double>(w) / h);
        if (std::isfinite(k) && k > 0) {
            if (k >= 1) dw = static_cast<int>(std::trunc(width / k)) - 1;
            else dh = static_cast<int>(std::trunc(band * k)) - 1;
        }
    }
    // The "- 1" above can go below zero: 1x1000 in 100x100 gives trunc(0.08) - 1 = -1.
    dw = std::max(dw, 0);
    dh = std::max(dh, 0);
    const int x = dw < width ? (width - dw) / 2 : 0;
    const int y = dh < band ? (band - dh) / 2 : 0;
    return QRect(x, y, dw, dh);
}

bool SaveJpeg(const QImage& image, const std::string& path, std::string& message, std::string* err) {
    message = "サムネイル作成 ";
    if (image.isNull()) {
        if (err) *err = "no picture";
        return false;
    }
    // Encoded in memory first, so a failed encoding leaves an existing target file as it was.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kJpegQuality);
    if (!writer.write(image)) {
        if (err) *err = writer.errorString().toStdString();
        return false;
    }
    if (!pfs::WriteFileAtomic(path, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), err))
        return false;
    message = "完了 " + path;
    return true;
}

bool ConvToJpeg(const std::string& source, const std::string& target, std::string& message, int height, int width,
                const std::function<void(const std::string&)>& log) {
    const auto Log = [&](const std::string& s) {
        if (log) log(s);
    };
    Log("ConvToJpeg fname:" + source + " => " + target + " wid:" + std::to_string(width) +
        " hei:" + std::to_string(height));
    if (!pfs::IsFile(source)) {
        message = "データファイルが見つかりません" + source;
        return false;
    }
    if (width <= 0 || height <= 0) {
        message = " wid or hei = 0 " + source;
        return false;
    }
    const std::string ext = LowerExtension(source);
    Log(" ext:" + ext);
    const bool known = ext == "bmp" || ext == "jpg" || ext == "jpeg" || ext == "png" || ext == "gif";
    const TSPIs* host = TSPIs::Current();
    // The extension alone decides here, before the file is read. Without a plug-in host the
    // built-in five remain.
    if (!known && !(host && !ext.empty() && host->IsRegistered(ext))) {
        message = "拡張子　" + source;
        return false;
    }
    std::string why;
    const QImage picture = LoadPicture(source, &why);
    if (picture.isNull()) {
        message = why.empty() ? "画像読込エラー " + source : why + " " + source;
        return false;
    }
    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // The inner block ends the painter before the canvas is saved.
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        const QRect r = ThumbRect(picture.width(), picture.height(), width, height);
        if (!r.isEmpty()) p.drawImage(r, picture);
    }
    std::string err;
    if (!SaveJpeg(canvas, target, message, &err)) {
        Log(" SaveJpeg: " + err);
        return false;
    }
    Log("Save To : " + target);
    return true;
}

std::string UniqueTempJpeg(const std::string& dir) {
    // The process id keeps programs apart and the atomic counter keeps threads apart. The file
    // itself is not created; after 1000 taken names the result is empty.
    static std::atomic<unsigned> counter{0};
    if (!pfs::MakeDirs(dir)) return std::string();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string path = pfs::Join(dir, "Gazou" + std::to_string(::getpid()) + "-" +
                                                    std::to_string(counter++) + ".jpg");
        if (!pfs::Exists(path)) return path;
    }
    return std::string();
}
