// The thumbnail grid of a folder of 300 JPEG pictures of 1600 x 1200 against
// decoding the same files scaled to the cell size: the time to fill the grid
// as a ratio to the scaled decodes, and the peak memory as a ratio to
// decoding every picture scaled to its cell and keeping them until the last
// is done. The peak is the growth of the maximum resident size from just
// before the work starts; each side runs in a child process of its own.
// bench-deps: kel_frame Qt6::Widgets
#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchUtil.h"
#include "platform/fs/Fs.h"
#include "sitebuilder/frame/FeImages.h"

namespace {

constexpr int kPictures = 300;
constexpr int kCell = 100;

struct TResult {
    double seconds = 0;
    long long peak = 0;
};

// Runs `work` in a child process with its own application and returns what
// it measured.
TResult InChild(int argc, char** argv, const std::function<TResult()>& work) {
    int fds[2];
    if (pipe(fds) != 0) std::exit(1);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        const TResult r = work();
        const ssize_t n = write(fds[1], &r, sizeof r);
        _exit(n == static_cast<ssize_t>(sizeof r) ? 0 : 1);
    }
    close(fds[1]);
    TResult r;
    const ssize_t n = read(fds[0], &r, sizeof r);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (n != static_cast<ssize_t>(sizeof r) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench imagegrid: a child failed\n");
        std::exit(1);
    }
    return r;
}

// Ten different photographs-like pictures, each copied thirty times.
TResult MakePictures(const std::string& folder) {
    std::vector<std::string> masters;
    for (int k = 0; k < 10; ++k) {
        QImage img(1600, 1200, QImage::Format_RGB32);
        QPainter p(&img);
        QLinearGradient g(0, 0, 1600, 1200);
        g.setColorAt(0, QColor::fromHsv(k * 36, 200, 230));
        g.setColorAt(1, QColor::fromHsv((k * 36 + 120) % 360, 160, 90));
        p.fillRect(img.rect(), g);
        for (int i = 0; i < 400; ++i) {
            p.setBrush(QColor::fromHsv((i * 37 + k * 11) % 360, 180, 200));
            p.drawEllipse((i * 97 + k * 13) % 1600, (i * 53 + k * 29) % 1200, 20 + i % 90, 15 + i % 70);
        }
        p.end();
        const std::string m = folder + "/m" + std::to_string(k) + ".tmp";
        if (!img.save(QString::fromStdString(m), "JPEG", 90)) std::exit(1);
        masters.push_back(m);
    }
    for (int i = 0; i < kPictures; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/p%03d.jpg", i);
        if (!pfs::CopyFile(masters[static_cast<std::size_t>(i % 10)], folder + name)) std::exit(1);
    }
    for (const std::string& m : masters) pfs::RemoveFile(m);
    return TResult();
}

std::vector<std::string> Files(const std::string& folder) {
    std::vector<std::string> files;
    for (const std::string& n : ImageFolderList(folder)) files.push_back(folder + "/" + n);
    return files;
}

// Every picture decoded scaled to its cell and kept until the last is done.
TResult Baseline(const std::string& folder) {
    const std::vector<std::string> files = Files(folder);
    bench::ResetPeak();
    const long long before = bench::StatusBytes("VmRSS:");
    std::vector<QImage> kept;
    TResult r;
    r.seconds = bench::Seconds([&] {
        for (const std::string& f : files) {
            QImageReader reader(QString::fromStdString(f));
            reader.setScaledSize(reader.size().scaled(QSize(kCell - 4, kCell - 4), Qt::KeepAspectRatio));
            kept.push_back(reader.read());
            if (kept.back().isNull()) std::exit(1);
        }
    });
    r.peak = bench::StatusBytes("VmHWM:") - before;
    return r;
}

// The grid as the frame holds it: in a scrolled page of a window of
// 1000 x 600.
TResult Grid(const std::string& folder) {
    QScrollArea page;
    auto* grid = new TImageGrid;
    grid->columns = 10;
    grid->cellSize = kCell;
    page.setWidget(grid);
    page.resize(1000, 600);
    page.show();
    QCoreApplication::processEvents();
    bench::ResetPeak();
    const long long before = bench::StatusBytes("VmRSS:");
    TResult r;
    r.seconds = bench::Seconds([&] {
        QEventLoop loop;
        QObject::connect(grid, &TImageGrid::filled, &loop, &QEventLoop::quit);
        grid->DisplayImageView(folder);
        if (grid->Filling()) loop.exec();
        if (grid->Loaded() != kPictures) std::exit(1);
    });
    r.peak = bench::StatusBytes("VmHWM:") - before;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::ScratchDir scratch("kel-bench-imagegrid");
    const std::string folder = scratch.path();
    pfs::MakeDirs(folder);
    InChild(argc, argv, [&] { return MakePictures(folder); });
    std::vector<double> base, grid;
    long long basePeak = 0, gridPeak = 0;
    for (int run = 0; run < 3; ++run) {
        const TResult b = InChild(argc, argv, [&] { return Baseline(folder); });
        const TResult g = InChild(argc, argv, [&] { return Grid(folder); });
        base.push_back(b.seconds);
        grid.push_back(g.seconds);
        basePeak = std::max(basePeak, b.peak);
        gridPeak = std::max(gridPeak, g.peak);
    }
    const double b = bench::Median(base), g = bench::Median(grid);
    std::printf("bench imagegrid-time: %.2f x scaled decode (target <= 2)\n", b > 0 ? g / b : 0.0);
    std::printf("bench imagegrid-memory: %.2f x scaled decodes kept (target <= 2)\n",
                basePeak > 0 ? static_cast<double>(gridPeak) / static_cast<double>(basePeak) : 0.0);
    std::fprintf(stderr, "  imagegrid: %d pictures, grid %.2f s and %.1f MB, decodes %.2f s and %.1f MB\n", kPictures,
                 g, static_cast<double>(gridPeak) / 1048576.0, b, static_cast<double>(basePeak) / 1048576.0);
    return 0;
}
