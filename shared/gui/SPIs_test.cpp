// The image plug-in host with the test plug-ins CMake builds into
// tests/spi/ (see platform/spi/CMakeLists.txt).
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <sys/stat.h>

#include <algorithm>
#include <sstream>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/gui/FeImage.h"
#include "shared/gui/SPIBmp.h"
#include "shared/gui/SPIs.h"
#include "shared/testing/TempDir.h"
#include "shared/testing/TestEnv.h"

namespace {

const std::string kSpiDir = std::string(KEL_TESTBINDIR) + "/spi";

// A plug-in folder of the given test plug-ins (copied), private to the test.
void Install(const kel::TempDir& dir, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        const std::string to = dir / (std::string(n) + ".spi");
        // The copy gets mode 0700 next, because the host skips files that others can write.
        kel::WriteBytes(to, kel::ReadBytes(kSpiDir + "/" + n + ".spi"));
        ::chmod(to.c_str(), 0700);
    }
}

// A picture of the test format: one colour, `bits` 8 or 24.
std::string Kt(int w, int h, int bits) {
    // Each number is stored in one byte, so width and height must stay below 256. Kt(3, 2, 24) is
    // "KTST" followed by the bytes 3, 2 and 24.
    std::string s = "KTST";
    s.push_back(static_cast<char>(w));
    s.push_back(static_cast<char>(h));
    s.push_back(static_cast<char>(bits));
    return s;
}

std::vector<std::string> Lines(const std::string& file) {
    std::vector<std::string> out;
    std::istringstream in(kel::ReadBytes(file));
    // A newline at the end of the file adds no empty line, so the size equals the number of logged
    // calls.
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Gives the base names in list order, which keeps the temporary folder out of the expected values.
std::vector<std::string> Names(const TSPIs& h) {
    std::vector<std::string> out;
    for (int i = 0; i < h.Count(); ++i) out.push_back(pfs::BaseName(h.Item(i).FileName()));
    return out;
}

// Members are destroyed in reverse order: the host goes first, while the plug-in folder and the
// test's settings still exist.
struct Host {
    kel::TestFolders folders;
    kel::TempDir dir;
    std::unique_ptr<TSPIs> host;
    explicit Host(std::initializer_list<const char*> names) {
        Install(dir, names);
        std::string err;
        host = TSPIs::Create(err);
        // EXPECT rather than ASSERT, since ASSERT returns from the function and cannot be used in
        // a constructor.
        EXPECT_TRUE(host) << err;
        // With the program's folder off, only the plug-ins installed here can be found.
        host->searchAppDir = false;
        // Search reads this value when it runs, so it must be written first.
        reg::TRegIniFile(reg::RegKey::Common).WriteString("Susie", "Path", dir.path());
        host->Search();
    }
};

}  // namespace

TEST(SPIs, SearchLoadsValidPluginsAndSkipsTheRestSilently) {
    kel::TestFolders folders;
    kel::TempDir dir;
    Install(dir, {"ktvalid", "ktgif", "ktnopicture", "ktnopreview", "ktliar", "ordinary"});
    kel::WriteBytes(dir / "empty.spi", "");
    kel::WriteBytes(dir / "notes.txt", "not a plug-in");
    std::string err;
    auto host = TSPIs::Create(err);
    ASSERT_TRUE(host) << err;
    EXPECT_EQ(host.get(), TSPIs::Current());
    host->searchAppDir = false;
    std::vector<std::string> skipped;
    host->log = [&](const std::string& s) { skipped.push_back(s); };
    // The program's folder is off and no path has been written yet, so there is nowhere to search.
    EXPECT_EQ(0, host->Search()) << "no folder configured";
    reg::TRegIniFile(reg::RegKey::Common).WriteString("Susie", "Path", dir.path());
    // Seven files match "*.spi", the six copies and empty.spi. Four load and three are refused;
    // notes.txt does not match the mask and is not logged.
    EXPECT_EQ(4, host->Search());
    // The order matters below, where plug-ins are addressed by index: ktgif is 0 and ktvalid is 3.
    EXPECT_EQ((std::vector<std::string>{"ktgif.spi", "ktliar.spi", "ktnopreview.spi", "ktvalid.spi"}), Names(*host));
    EXPECT_EQ(3u, skipped.size()) << "empty, ordinary and the one without GetPicture";
    EXPECT_EQ(0, host->Search()) << "loaded files are not loaded again";

    // Refers to the plug-in inside the host, so it must not be used after Delete(0) below.
    const TSPI& gif = host->Item(0);
    EXPECT_EQ("00IN", gif.ApiKind());
    EXPECT_EQ(TSPIKind::Import, gif.Kind());
    EXPECT_EQ(std::vector<std::string>{"*.gif"}, gif.Extensions());
    EXPECT_TRUE(host->IsRegistered("GIF"));
    // Asking in capitals for a file stored in lower case shows that names are compared without
    // regard to case.
    EXPECT_EQ(3, host->IndexOf(dir / "KTVALID.SPI"));
    host->Delete(0);
    // Deleting the plug-in took its registration with it.
    EXPECT_FALSE(host->IsRegistered("gif"));
    EXPECT_EQ(-1, host->IndexOf(dir / "ktgif.spi"));

    std::string err2;
    // The first host still lives here, so a second one is refused.
    EXPECT_EQ(nullptr, TSPIs::Create(err2));
    EXPECT_EQ("TSPIs は複数生成できません", err2);
    host.reset();
    EXPECT_EQ(nullptr, TSPIs::Current());
    // The host made here is a temporary that dies with the statement, so none is left for the next
    // test.
    EXPECT_TRUE(TSPIs::Create(err2)) << "a new host once the first is gone";
}

TEST(SPIs, FilesAndFoldersOthersCanWriteAreNotLoaded) {
    kel::TestFolders folders;
    kel::TempDir dir;
    Install(dir, {"ktvalid", "ktgif"});
    std::string err;
    auto host = TSPIs::Create(err);
    ASSERT_TRUE(host);
    ::chmod((dir / "ktgif.spi").c_str(), 0722);
    // Mode 0722 lets group and others write ktgif.spi, so only ktvalid is loaded. A mask with a
    // folder ignores the configured folders, so none is set here.
    EXPECT_EQ(1, host->Search(dir.path() + "/*.spi"));
    EXPECT_EQ(std::vector<std::string>{"ktvalid.spi"}, Names(*host));
    // Without this, ktvalid would be passed over as already loaded, and the 0 below would say
    // nothing about the folder check.
    host->Clear();
    ::chmod(dir.path().c_str(), 0777);
    // The folder itself is now writable by all, so it is refused before its files are listed.
    EXPECT_EQ(0, host->Search(dir.path() + "/*.spi"));
    ::chmod(dir.path().c_str(), 0700);
}

TEST(SPIGraphic, DecodeOrderOptionsAndPictureInformation) {
    Host h({"ktvalid", "ktgif", "ktnopreview"});
    ASSERT_EQ(3, h.host->Count());
    // The test plug-ins append a line for each call to the file named by this variable. Emptying
    // that file between steps lets each step count just its own calls.
    kel::ScopedEnv logEnv("KT_SPI_LOG", h.dir / "calls.log");
    // The capital extension also checks that the order ignores case.
    const std::string x = h.dir / "x.GIF";
    kel::WriteBytes(x, Kt(3, 2, 24));

    // The plug-in that lists "*.gif" is asked first and decodes it (green).
    TSPIGraphic g;
    std::string err;
    ASSERT_TRUE(g.LoadFromFile(x, err)) << err;
    EXPECT_EQ(h.dir / "ktgif.spi", g.DecodedBy());
    EXPECT_EQ(qRgb(0, 255, 0), g.ToImage().pixel(2, 1));
    // Just one plug-in appears: once a picture is accepted, no other is asked.
    EXPECT_EQ((std::vector<std::string>{"ktgif IsSupported ok", "ktgif GetPicture"}), Lines(h.dir / "calls.log"));
    EXPECT_EQ(3, g.Width());
    EXPECT_EQ(2, g.Height());
    EXPECT_EQ(40u, g.Info().headerSize);
    EXPECT_TRUE(g.Palette().empty());
    EXPECT_EQ(24u, g.Info().pixelBytes) << "rows of 9 bytes padded to 12";

    // SaveToStream: "BM", file size, zero, bits offset.
    const std::string bmp = g.SaveToStream();
    ASSERT_EQ(14u + 40 + 24, bmp.size());
    // The file size is 14 + 40 + 24 = 78, 0x4E, and the bits start at 14 + 40 = 54, 0x36, both low
    // byte first. The length 14 is given because the text holds zero bytes.
    EXPECT_EQ(std::string("BM\x4E\0\0\0\0\0\0\0\x36\0\0\0", 14), bmp.substr(0, 14));

    // 8 bits: a colour table of 256 entries.
    kel::WriteBytes(x, Kt(5, 4, 8));
    ASSERT_TRUE(g.LoadFromFile(x, err));
    // 40 bytes of header and 256 colours of 4 bytes make 1064.
    EXPECT_EQ(1064u, g.Info().headerSize);
    EXPECT_EQ(256u, g.Palette().size());
    EXPECT_EQ(qRgb(0, 255, 0), g.Palette()[1]);
    EXPECT_FALSE(g.PaletteAlong());

    // MacBinary off: nothing decodes a stranger, each plug-in asked once.
    kel::WriteBytes(x, "GIF89a not really");
    kel::WriteBytes(h.dir / "calls.log", "");
    h.host->macBinary = false;
    EXPECT_FALSE(g.LoadFromFile(x, err));
    EXPECT_EQ("Susie Plugins could not decode", err);
    // g held the 8-bit picture until now; a failed load leaves it empty instead of keeping the old
    // one.
    EXPECT_TRUE(g.Empty());
    EXPECT_EQ(3u, Lines(h.dir / "calls.log").size());
    h.host->macBinary = true;
    kel::WriteBytes(h.dir / "calls.log", "");
    EXPECT_FALSE(g.LoadFromFile(x, err));
    // Three plug-ins at two offsets make six calls.
    EXPECT_EQ(6u, Lines(h.dir / "calls.log").size()) << "at offset 0 and 128";

    // Preview on: the plug-in without GetPreview still decodes.
    h.host->graphicPreview = true;
    // The forced loader is asked first whatever the extension says, so the log below holds its two
    // calls and no others.
    h.host->graphicForcedLoader = &h.host->Item(h.host->IndexOf(h.dir / "ktnopreview.spi"));
    kel::WriteBytes(h.dir / "calls.log", "");
    ASSERT_TRUE(g.LoadFromStream(Kt(2, 2, 24), "mem.kt", err)) << err;
    // The test plug-ins paint in different colours, so blue instead of ktgif's green tells which
    // one decoded.
    EXPECT_EQ(qRgb(0, 0, 255), g.ToImage().pixel(0, 0));
    EXPECT_EQ((std::vector<std::string>{"ktnopreview IsSupported ok", "ktnopreview GetPicture"}),
              Lines(h.dir / "calls.log"));
    QImage canvas(4, 4, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // The inner block ends the painter before the canvas is read.
        QPainter p(&canvas);
        g.Draw(p, QRect(0, 0, 4, 4));
    }
    // The picture is 2 by 2, so a blue pixel at (3, 3) shows that Draw stretched it over the whole
    // rectangle.
    EXPECT_EQ(qRgb(0, 0, 255), canvas.pixel(3, 3));
}

TEST(SPIGraphic, LyingPluginIsRefusedAndZeroDenominatorGivesTwoPercent) {
    Host h({"ktliar"});
    ASSERT_EQ(1, h.host->Count());
    TSPIGraphic g;
    std::vector<int> percents;
    g.onProgress = [&](TProgressStage s, int percent, const std::string&) {
        if (s == TProgressStage::Running) percents.push_back(percent);
        // The handler lets everything go on, so the failure below comes from the plug-in's data
        // and not from a stop.
        return true;
    };
    std::string err;
    EXPECT_FALSE(g.LoadFromStream(Kt(2, 2, 24), "a.kt", err));
    EXPECT_EQ("Susie Plugins could not decode", err);
    EXPECT_TRUE(g.Empty());
    EXPECT_NE(percents.end(), std::find(percents.begin(), percents.end(), 2));

    EXPECT_EQ(2, SPIProgressPercent(5, 0));
    EXPECT_EQ(2, SPIProgressPercent(5, -3));
    // 10 * 97 / 10 + 2 = 99, so a finished plug-in still stays below 100.
    EXPECT_EQ(99, SPIProgressPercent(10, 10));
    // 97 / 2 is 48 in whole numbers, plus 2 gives 50.
    EXPECT_EQ(50, SPIProgressPercent(1, 2));
}

// A progress handler that stops the decode: the plug-in is told to stop and
// no other plug-in is asked.
TEST(SPIGraphic, StoppedProgressEndsTheDecode) {
    Host two({"ktvalid", "ktgif"});
    kel::ScopedEnv logEnv("KT_SPI_LOG", two.dir / "calls.log");
    TSPIGraphic stopped(two.host.get());
    stopped.onProgress = [](TProgressStage s, int percent, const std::string&) {
        // A plug-in's progress starts at 2 percent, so its first Running report stops the decode,
        // while Starting passes.
        return !(s == TProgressStage::Running && percent >= 2);
    };
    std::string err;
    EXPECT_FALSE(stopped.LoadFromStream(Kt(2, 2, 24), "a.kt", err));
    EXPECT_EQ("Susie Plugins could not decode", err);
    EXPECT_TRUE(stopped.Empty());
    // ktgif can decode this format too, as the test above shows, so its absence from the log means
    // the stop ended the whole decode.
    EXPECT_EQ((std::vector<std::string>{"ktvalid IsSupported ok", "ktvalid GetPicture"}),
              Lines(two.dir / "calls.log"));
}

TEST(SPIGraphic, InformationHeaderIsCheckedAgainstTheBufferSizes) {
    // Builds a 40-byte bitmap information header: size at 0, width at 4, height at 8, planes at
    // 12, bit count at 14 and colours used at 32. The rest stays zero.
    auto header = [](std::int32_t w, std::int32_t h, int bits, std::uint32_t used) {
        std::string s(40, '\0');
        auto put = [&](int at, std::uint32_t v) {
            // Stores the value low byte first, as the format has it on any machine.
            for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(at + i)] = static_cast<char>(v >> (8 * i));
        };
        put(0, 40);
        put(4, static_cast<std::uint32_t>(w));
        put(8, static_cast<std::uint32_t>(h));
        s[12] = 1;
        s[14] = static_cast<char>(bits);
        put(32, used);
        return s;
    };
    // The two sizes are what a plug-in would report, apart from the real buffer. A 3 by 2 picture
    // of 24 bits needs rows of 9 bytes padded to 12, times 2, so 24 bytes fit and 23 do not. At 8
    // bits, zero colours used means the full 256, so 40 bytes of information lack the table, and
    // 300 is more than 256.
    struct Case {
        std::string info;
        std::uint64_t infoSize, bitsSize;
        bool ok;
        const char* what;
    } cases[] = {
        {header(3, 2, 24, 0), 40, 24, true, "exact fit"},
        {header(3, 2, 24, 0), 40, 23, false, "bits one short"},
        {header(3, -2, 24, 0), 40, 24, true, "rows from the top"},
        {header(4, 4, 8, 0), 40, 16, false, "colour table missing"},
        {header(0x7FFFFFFF, 0x7FFFFFFF, 32, 0), 40, ~0ull, false, "overflowing size"},
        {header(2, 2, 8, 300), 40 + 1200, 8, false, "more colours than the depth holds"},
        {header(2, 2, 7, 0), 40, 64, false, "odd depth"},
        {header(0, 2, 24, 0), 40, 64, false, "no width"},
    };
    for (Case& c : cases) {
        // The buffer is enlarged to 40 + 4 * 256 bytes, room for the largest colour table, while
        // infoSize keeps the reported size.
        c.info.resize(std::max<std::size_t>(c.info.size(), 1064));
        TDibInfo d;
        std::string why;
        EXPECT_EQ(c.ok, ReadDibInfo(reinterpret_cast<const unsigned char*>(c.info.data()), c.infoSize, c.bitsSize, d,
                                    why))
            << c.what << ": " << why;
    }
}

TEST(SPIGraphic, LoadPictureAndTheViewerUsePlugins) {
    Host h({"ktvalid"});
    const std::string pic = h.dir / "only.kt";
    kel::WriteBytes(pic, Kt(6, 4, 24));
    std::string err;
    QImage image = LoadPicture(pic, &err);
    ASSERT_FALSE(image.isNull()) << err;
    EXPECT_EQ(QSize(6, 4), image.size());
    // 6 by 4 scaled into 3 by 3 is limited by the width: half size gives 3 by 2.
    EXPECT_EQ(QSize(3, 2), LoadPicture(pic, &err, QSize(3, 3)).size());

    // Qt's own reader first for a PNG.
    QImage png(8, 8, QImage::Format_RGB32);
    png.fill(Qt::yellow);
    ASSERT_TRUE(png.save(QString::fromStdString(h.dir / "y.png")));
    EXPECT_EQ(QSize(4, 4), LoadPicture(h.dir / "y.png", &err, QSize(4, 4)).size());

    // An extension no plug-in registered is not offered to them.
    kel::WriteBytes(h.dir / "other.xyz", Kt(6, 4, 24));
    // The content is the same as in only.kt, which ktvalid reads, so the extension alone makes
    // this fail.
    EXPECT_TRUE(LoadPicture(h.dir / "other.xyz", &err).isNull());

    TFormImage f;
    ASSERT_TRUE(f.LoadPicture(pic));
    // The viewer keeps the picture at full size; nothing was scaled on the way.
    EXPECT_EQ(QSize(6, 4), f.Image1()->pixmap().size());
    EXPECT_EQ("only.kt", f.EditFname()->text().toStdString());
}
