/*
 * Decodes pictures through Susie plug-ins and Qt's own readers and hands them out as QImage.
 * TSPIGraphic asks the plug-ins in turn, has ReadDibInfo check what they return, and puts a BMP
 * file header before it so that Qt can read it. TSPIBitmap combines that path with Qt's BMP
 * reader, and LoadPicture tries Qt first for four common formats before turning to TSPIBitmap.
 * `info_`, `bits_` and `dib_` describe one picture and are filled and cleared together.
 */
#include "shared/gui/SPIBmp.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <climits>
#include <cstring>

#include "platform/fs/Fs.h"

namespace {

const char kCouldNotDecode[] = "Susie Plugins could not decode";
// The second attempt in Decode looks 128 bytes further in and still needs a full KSPI_HEADER_BYTES
// from there.
constexpr std::size_t kHeadBytes = KSPI_HEADER_BYTES + 128;  // with the MacBinary header
// 268,435,456 pixels; 16384 x 16384 is exactly at the limit and still passes.
constexpr std::uint64_t kMaxPixels = 1ull << 28;

// Built byte by byte, so neither the alignment of `p` nor the machine's byte order matters.
std::uint32_t U32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string Extension(const std::string& name) {
    // Takes the base name first, so a dot in a folder name is not mistaken for the start of an
    // extension.
    const std::string base = pfs::BaseName(name);
    const std::size_t dot = base.rfind('.');
    return dot == std::string::npos ? std::string() : base.substr(dot + 1);
}

// The host's side of one decode, handed to the plug-in's progress callback.
struct TDecodeCall {
    const TSPIGraphic* self;
    std::function<bool(int)> report;
};

int ProgressThunk(int num, int denom, intptr_t data) {
    auto* call = reinterpret_cast<TDecodeCall*>(data);
    // The meaning turns round here: `report` gives true to go on, while the plug-in is told 0 to
    // go on and 1 to stop.
    return call->report(SPIProgressPercent(num, denom)) ? 0 : 1;
}

// Takes a plug-in's buffer into `out` and gives the buffer back.
void TakeBuffer(const spi::TSpiEntries& e, KSpiBuffer& b, std::string* out) {
    if (out && b.data) out->assign(static_cast<const char*>(b.data), static_cast<std::size_t>(b.size));
    if (b.data) e.SpiFree(b.data);
    // Cleared so that a second call on the same buffer neither copies nor frees it again.
    b = KSpiBuffer{nullptr, 0};
}

}  // namespace

bool ReadDibInfo(const unsigned char* info, std::uint64_t infoSize, std::uint64_t bitsSize, TDibInfo& out,
                 std::string& why) {
    // Reset before the first check, so a refused picture leaves no half-filled values behind, only
    // the reason in `why`.
    out = TDibInfo();
    if (!info || infoSize < 40) {
        why = "information header too short";
        return false;
    }
    const std::uint32_t biSize = U32(info);
    const std::int32_t width = static_cast<std::int32_t>(U32(info + 4));
    const std::int32_t height = static_cast<std::int32_t>(U32(info + 8));
    const int bits = U16(info + 14);
    const std::uint32_t compression = U32(info + 16);
    const std::uint32_t used = U32(info + 32);
    if (biSize != 40) {
        why = "unknown information header";
        return false;
    }
    // A negative height is allowed and marks rows stored from the top down. INT_MIN is refused
    // because it has no positive counterpart in an int.
    if (width <= 0 || height == 0 || height == INT_MIN) {
        why = "bad picture size";
        return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        why = "bad bit depth";
        return false;
    }
    if (compression != 0) {
        why = "compressed bits";
        return false;
    }
    // A count of zero means the full palette at 8 bits or less, so 256 entries at 8 bits; at
    // higher depths it means no palette.
    std::uint64_t colors = used;
    if (colors == 0 && bits <= 8) colors = 1ull << bits;
    if (colors > 256 || (bits <= 8 && colors > (1ull << bits))) {
        why = "bad colour count";
        return false;
    }
    const std::uint64_t absHeight = height < 0 ? std::uint64_t(-std::int64_t(height)) : std::uint64_t(height);
    std::uint64_t pixels = 0, rowBits = 0, pixelBytes = 0;
    // Each row is padded to a multiple of 4 bytes: 10 pixels at 24 bits are 240 bits, which
    // becomes 32 bytes rather than 30. Each product is checked before the next one uses it.
    if (__builtin_mul_overflow(std::uint64_t(width), absHeight, &pixels) || pixels > kMaxPixels ||
        __builtin_mul_overflow(std::uint64_t(bits), std::uint64_t(width), &rowBits) ||
        __builtin_mul_overflow((rowBits + 31) / 32 * 4, absHeight, &pixelBytes)) {
        why = "picture too large";
        return false;
    }
    const std::uint64_t headerSize = 40 + 4 * colors;
    // Has to come before the palette loop, which reads up to `headerSize`. A full 8-bit palette
    // needs 40 + 1024 = 1064 bytes of information.
    if (headerSize > infoSize || pixelBytes > bitsSize) {
        why = "picture larger than its buffers";
        return false;
    }
    out.width = width;
    out.height = height;
    out.bitCount = bits;
    out.colors = static_cast<int>(colors);
    out.headerSize = headerSize;
    out.pixelBytes = pixelBytes;
    for (std::uint64_t i = 0; i < colors; ++i) {
        const unsigned char* q = info + 40 + 4 * i;
        // Palette entries are stored blue, green, red, and qRgb takes red first.
        out.palette.push_back(qRgb(q[2], q[1], q[0]));
    }
    return true;
}

int SPIProgressPercent(int num, int denom) {
    if (denom <= 0) return 2;
    // Maps the plug-in's progress onto 2 to 99, leaving 100 for the end: 50 of 100 gives 50, 100
    // of 100 gives 99. The product is taken in 64 bits so that a large `num` does not overflow.
    return static_cast<int>(std::int64_t(num) * 97 / denom) + 2;
}

bool TSPIGraphic::Report(TProgressStage stage, int percent, const std::string& message) const {
    // Without a callback the answer is "go on".
    return !onProgress || onProgress(stage, percent, message);
}

void TSPIGraphic::Release() {
    info_.clear();
    bits_.clear();
    dib_ = TDibInfo();
    decodedBy_.clear();
}

bool TSPIGraphic::LoadFromFile(const std::string& path, std::string& err) { return Decode(path, nullptr, err); }

bool TSPIGraphic::LoadFromStream(const std::string& data, const std::string& name, std::string& err) {
    return Decode(name, &data, err);
}

bool TSPIGraphic::Decode(const std::string& name, const std::string* memory, std::string& err) {
    Report(TProgressStage::Starting, 0, "Loading Graphic by Susie Plugin");
    // The previous picture is given up before anything is tried, so a failed load leaves the
    // object empty.
    Release();
    Report(TProgressStage::Running, 1, "Seeking enabled Susie Plugins");
    std::vector<const TSPI*> order;
    // A forced loader replaces the whole order, so no other plug-in is asked. Without a host the
    // list stays empty and the load fails below.
    if (host_ && host_->graphicForcedLoader) order.push_back(host_->graphicForcedLoader);
    else if (host_) order = host_->ImportOrder(Extension(name));

    // Filled with zeros, so a plug-in can look at the full length even when the source is shorter.
    std::string head(kHeadBytes, '\0');
    std::string disk;
    if (memory) {
        std::memcpy(&head[0], memory->data(), std::min(memory->size(), kHeadBytes));
    } else if (pfs::ToDisk(name, disk)) {
        std::string start;
        if (spi::ReadHead(name, kHeadBytes, start)) std::memcpy(&head[0], start.data(), start.size());
    }
    bool aborted = false;
    for (const TSPI* p : order) {
        const spi::TSpiEntries& e = p->Entries();
        for (std::size_t offset : {std::size_t(0), std::size_t(128)}) {
            // The second offset skips a MacBinary header and is tried only when the host asks for
            // it.
            if (offset && !(host_ && host_->macBinary)) break;
            Report(TProgressStage::Running, 1, "Loading by [" + p->FileName() + "]");
            if (!e.IsSupported(disk.c_str(), reinterpret_cast<const unsigned char*>(head.data()) + offset)) continue;
            const char* src;
            std::int64_t len;
            unsigned flag;
            if (memory) {
                if (memory->size() < offset) continue;
                src = memory->data() + offset;
                len = static_cast<std::int64_t>(memory->size() - offset);
                flag = KSPI_SOURCE_MEMORY;
            } else {
                src = disk.c_str();
                // The length argument has two meanings: for a file it is the offset at which the
                // picture starts, for memory the number of bytes left after that offset.
                len = static_cast<std::int64_t>(offset);
                flag = KSPI_SOURCE_FILE;
            }
            KSpiPictureInfo pi{};
            e.GetPictureInfo(src, len, flag, &pi);
            // Only the text buffer needs attention here: the plug-in allocated it, so the
            // plug-in's own function must free it.
            if (pi.text.data) e.SpiFree(pi.text.data);
            // Lives on the stack and is passed as a plain integer, so it is valid only during the
            // calls below. `aborted` lies outside the loops and thus outlasts the single attempt.
            TDecodeCall call{this, [this, &aborted](int percent) {
                                 if (Report(TProgressStage::Running, percent, "Loading Graphic by Susie Plugin"))
                                     return true;
                                 aborted = true;
                                 return false;
                             }};
            KSpiBuffer info{nullptr, 0}, bits{nullptr, 0};
            int r = KSPI_NOT_IMPLEMENTED;
            if (host_ && host_->graphicPreview) {
                if (e.GetPreview)
                    r = e.GetPreview(src, len, flag, &info, &bits, ProgressThunk, reinterpret_cast<intptr_t>(&call));
                // A preview that fails or lacks a buffer is given back, and the result is reset so
                // that the full decode below takes over, unless the user stopped it.
                if (r != KSPI_OK || !info.data || !bits.data) {
                    TakeBuffer(e, info, nullptr);
                    TakeBuffer(e, bits, nullptr);
                    r = KSPI_NOT_IMPLEMENTED;
                }
            }
            if (r != KSPI_OK && !aborted)
                r = e.GetPicture(src, len, flag, &info, &bits, ProgressThunk, reinterpret_cast<intptr_t>(&call));
            if (r == KSPI_OK && info.data && bits.data) {
                TakeBuffer(e, info, &info_);
                TakeBuffer(e, bits, &bits_);
                std::string why;
                // Success from the plug-in is not enough. A picture that fails this check is
                // dropped, and the next offset or plug-in gets its turn.
                if (ReadDibInfo(reinterpret_cast<const unsigned char*>(info_.data()), info_.size(), bits_.size(),
                                dib_, why)) {
                    decodedBy_ = p->FileName();
                    Report(TProgressStage::Ending, 100, "Loaded Graphic by Susie Plugin");
                    return true;
                }
                Release();
            } else {
                TakeBuffer(e, info, nullptr);
                TakeBuffer(e, bits, nullptr);
            }
            // A stop ends both loops and the load fails. A plug-in that returned a valid picture
            // in spite of the stop has already succeeded above.
            if (aborted) break;
        }
        if (aborted) break;
    }
    Release();
    err = kCouldNotDecode;
    Report(TProgressStage::Ending, 100, "Loaded Graphic by Susie Plugin");
    return false;
}

std::string TSPIGraphic::SaveToStream() const {
    std::string out;
    if (Empty()) return out;
    const std::uint64_t header = dib_.headerSize;
    // For 10 x 2 pixels at 24 bits without a palette the sizes are 14 + 40 + 64 = 118 bytes, with
    // the pixels starting at 54. Bytes the plug-in returned beyond the computed sizes are left
    // out.
    out.reserve(14 + header + dib_.pixelBytes);
    out += "BM";
    Put32(out, static_cast<std::uint32_t>(14 + header + dib_.pixelBytes));
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(14 + header));
    out.append(info_, 0, header);
    out.append(bits_, 0, dib_.pixelBytes);
    return out;
}

QImage TSPIGraphic::ToImage() const {
    if (Empty()) return QImage();
    // The BMP is built and read anew on every call, and so on every Draw; keep the image if it is
    // needed often.
    const std::string bmp = SaveToStream();
    return QImage::fromData(reinterpret_cast<const uchar*>(bmp.data()), static_cast<int>(bmp.size()), "BMP");
}

void TSPIGraphic::Draw(QPainter& painter, const QRect& rect) const {
    const QImage image = ToImage();
    if (!image.isNull()) painter.drawImage(rect, image);
}

namespace {

bool ReadBmp(const std::string& data, QImage& out) {
    return out.loadFromData(reinterpret_cast<const uchar*>(data.data()), static_cast<int>(data.size()), "BMP");
}

}  // namespace

bool TSPIBitmap::LoadFromStream(const std::string& data, const std::string& name, std::string& err) {
    image_ = QImage();
    const bool bmpFirst = [&] {
        std::string ext = Extension(name);
        // The cast matters because tolower is undefined for negative values, which bytes of a
        // Japanese name can be.
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return ext == "bmp";
    }();
    auto plugins = [&] {
        TSPIGraphic g;
        // The inner end message is swallowed, as the BMP reader may still follow and this method
        // sends a single one itself.
        g.onProgress = [this](TProgressStage stage, int percent, const std::string& message) {
            return stage == TProgressStage::Ending || !onProgress || onProgress(stage, percent, message);
        };
        std::string why;
        if (!g.LoadFromStream(data, name, why)) return false;
        return ReadBmp(g.SaveToStream(), image_);
    };
    // The extension only decides which way is tried first; the other one follows if that fails.
    const bool ok = bmpFirst ? (ReadBmp(data, image_) || plugins()) : (plugins() || ReadBmp(data, image_));
    if (!ok) {
        image_ = QImage();
        err = kCouldNotDecode;
    }
    if (onProgress) onProgress(TProgressStage::Ending, 100, "Loaded Graphic");
    return ok;
}

bool TSPIBitmap::LoadFromFile(const std::string& path, std::string& err) {
    std::string data;
    if (!pfs::ReadFile(path, data, &err)) {
        image_ = QImage();
        // LoadFromStream is not reached here, so the end must be reported for a progress display
        // to close.
        if (onProgress) onProgress(TProgressStage::Ending, 100, "Loaded Graphic");
        return false;
    }
    return LoadFromStream(data, path, err);
}

QImage LoadPicture(const std::string& path, std::string* err, QSize fitTo) {
    std::string disk;
    std::string why;
    QImage image;
    if (!pfs::ToDisk(path, disk, &why)) {
        if (err) *err = why;
        return image;
    }
    QImageReader reader(QString::fromUtf8(disk.c_str()));
    const QByteArray format = reader.format().toLower();
    if (format == "bmp" || format == "jpeg" || format == "png" || format == "gif") {
        // Scales while reading: 4000 x 2000 fitted to 100 x 100 gives 100 x 50. The lower bound of
        // 1 keeps a very flat picture, such as 1000 x 1, from ending with height 0.
        if (fitTo.isValid() && reader.size().isValid())
            reader.setScaledSize(reader.size().scaled(fitTo, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        if (reader.read(&image)) return image;
        why = reader.errorString().toStdString();
    } else {
        why = "unknown picture format";
    }
    const TSPIs* host = TSPIs::Current();
    // Also reached when Qt knew the format but could not read it. If no plug-in is registered for
    // the extension, `why` keeps the earlier reason.
    if (host && host->IsRegistered(Extension(path))) {
        TSPIBitmap bmp;
        if (bmp.LoadFromFile(path, why)) {
            image = bmp.Image();
            // The plug-in path delivers full size, so the fitting happens afterwards. The target
            // already has the right proportions, which is why the aspect ratio can be ignored.
            if (fitTo.isValid())
                image = image.scaled(image.size().scaled(fitTo, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)),
                                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            return image;
        }
    }
    if (err) *err = why;
    return QImage();
}
