#pragma once
// Pictures decoded by image plug-ins, and the one picture loader of every
// picture control: Qt's readers for BMP, JPEG, PNG and GIF first, then the
// plug-ins registered for the extension.
#include <QImage>
#include <QRgb>
#include <QSize>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shared/gui/SPIs.h"

class QPainter;
class QRect;

// The picture information of a decode, worked out once from the bitmap
// information header the plug-in gave, in checked 64-bit arithmetic.
struct TDibInfo {
    int width = 0;
    int height = 0;  // as stored: negative for rows from the top
    int bitCount = 0;
    int colors = 0;           // colour table entries
    std::uint64_t headerSize = 0;  // 40 + 4 * colors
    std::uint64_t pixelBytes = 0;  // rows padded to 4 bytes, times |height|
    std::vector<QRgb> palette;     // from the colour table; empty when none
};

// Reads and checks a bitmap information header against the sizes of the
// buffers the plug-in reported. False with the reason when the picture does
// not fit them (or is no picture this host can show).
bool ReadDibInfo(const unsigned char* info, std::uint64_t infoSize, std::uint64_t bitsSize, TDibInfo& out,
                 std::string& why);

enum class TProgressStage { Starting, Running, Ending };
// false stops the decode.
using TSPIProgress = std::function<bool(TProgressStage stage, int percent, const std::string& message)>;

// The percent shown for a plug-in's progress: num * 97 / denom + 2, and 2
// for a denominator that is not positive.
int SPIProgressPercent(int num, int denom);

// One picture a plug-in decoded.
class TSPIGraphic {
public:
    explicit TSPIGraphic(const TSPIs* host = TSPIs::Current()) : host_(host) {}

    // Decodes through the host's import plug-ins. False with
    // "Susie Plugins could not decode" when none gives a picture that fits.
    bool LoadFromFile(const std::string& path, std::string& err);
    // The same from memory; `name` gives the extension that orders the plug-ins.
    bool LoadFromStream(const std::string& data, const std::string& name, std::string& err);

    bool Empty() const { return info_.empty(); }
    int Width() const { return dib_.width; }
    int Height() const { return dib_.height < 0 ? -dib_.height : dib_.height; }
    const TDibInfo& Info() const { return dib_; }
    const std::vector<QRgb>& Palette() const { return dib_.palette; }
    // The picture asks that its palette be copied along (4 bits per pixel).
    bool PaletteAlong() const { return dib_.bitCount == 4; }
    const std::string& DecodedBy() const { return decodedBy_; }

    // A BMP file: the 14-byte file header, the information header with its
    // colour table, the bits.
    std::string SaveToStream() const;
    QImage ToImage() const;
    void Draw(QPainter& painter, const QRect& rect) const;

    TSPIProgress onProgress;

private:
    bool Decode(const std::string& name, const std::string* memory, std::string& err);
    void Release();
    bool Report(TProgressStage stage, int percent, const std::string& message) const;

    const TSPIs* host_;
    std::string info_;  // information header with colour table
    std::string bits_;
    TDibInfo dib_;
    std::string decodedBy_;
};

// A bitmap that loads through Qt's BMP reader and the plug-ins: a ".bmp"
// name tries the BMP reader first, any other the plug-ins first.
class TSPIBitmap {
public:
    bool LoadFromFile(const std::string& path, std::string& err);
    bool LoadFromStream(const std::string& data, const std::string& name, std::string& err);
    const QImage& Image() const { return image_; }
    // Every stage but the end is the plug-in's; the end ("Loaded Graphic",
    // 100) is reported after the load, also after a failure.
    TSPIProgress onProgress;

private:
    QImage image_;
};

// The picture of a file: Qt's readers for BMP, JPEG, PNG and GIF, then the
// plug-ins registered for the extension. With a valid `fitTo`, the picture is
// scaled (keeping its proportions) to fit that size while it is read, and
// only the scaled copy is kept. A null image with a message when nothing reads it.
QImage LoadPicture(const std::string& path, std::string* err = nullptr, QSize fitTo = QSize());
