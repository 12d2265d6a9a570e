#pragma once
// JPEG thumbnails of pictures, as the record client stores them into a
// table's picture field and the data manager makes them on import: the
// picture is read through LoadPicture (Qt's readers, then the image
// plug-ins), fitted into a white canvas whose lowest 16 rows stay white, and
// saved as JPEG at the default quality.
#include <QImage>
#include <QRect>
#include <functional>
#include <string>

// The white band at the bottom of every thumbnail.
constexpr int kThumbBand = 16;
// The JPEG quality of SaveJpeg (the JPEG library's default).
constexpr int kJpegQuality = 75;

// Where a picture of w x h is drawn in a thumbnail of width x height: with
// H' = height - 16 and k = (width / H') / (w / h), (trunc(width / k) - 1) x H'
// when k >= 1, else width x (trunc(H' * k) - 1); width x H' when k cannot be
// worked out. Centred within width and H' (offsets halved toward zero, 0
// when the drawn size is not smaller). No side is negative.
QRect ThumbRect(int w, int h, int width, int height);

// Saves the picture as a JPEG file (through a temporary file and a rename).
// message "完了 " + path and true; "サムネイル作成 " and false when it cannot
// be encoded or written (`err` then says why).
bool SaveJpeg(const QImage& image, const std::string& path, std::string& message, std::string* err = nullptr);

// Makes the JPEG thumbnail `target` of width x height from the picture file
// `source`. False with the message when the source is missing
// ("データファイルが見つかりません" + source), a side is 0 (" wid or hei = 0 "
// + source), its extension is none of BMP, JPG, JPEG, PNG, GIF and none an
// image plug-in registered ("拡張子　" + source), it cannot be read (the
// reader's reason) or the thumbnail cannot be saved (SaveJpeg). `log`
// receives the routine's progress lines.
bool ConvToJpeg(const std::string& source, const std::string& target, std::string& message, int height, int width,
                const std::function<void(const std::string&)>& log = nullptr);

// A new file name in `dir` for a temporary JPEG (no file of that name
// exists when it is made; the folder is made when missing). Empty when the
// folder cannot be made.
std::string UniqueTempJpeg(const std::string& dir);
