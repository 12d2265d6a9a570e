// The layout of an entry of 799 items in a 17 x 17 table against the read of
// the same entry, and the offscreen rebuild of its view against making 799
// bare line edits, both measured in the same run. Then the image chooser's
// thumbnail grid of 100 pictures of 3000 x 2000 against decoding them at full
// size, and the peak memory of the grid of 20 of them against keeping the 20
// decoded at full size, each side in a child process of its own.
// bench-deps: kel_designer kel_designer_model kel_process Qt6::Widgets
#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchUtil.h"
#include "platform/fs/Fs.h"
#include "shared/core/EntryRead.h"
#include "shared/core/HtmlTag.h"
#include "platform/process/Process.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/FeDirSelect.h"
#include "sitebuilder/designer/FwLayout.h"
#include "sitebuilder/designer/model/Kaiseki.h"

namespace {

constexpr int kRuns = 7;

// One entry file of 799 items of the common kinds over 17 x 17 cells.
std::string Entry() {
    static const char* const kinds[] = {"Label", "Text", "Check", "Submit", "Select", "Option", "Memo", "Output"};
    std::string text;
    for (int i = 1; i <= 799; ++i) {
        const int cell = (i - 1) / 3;
        char line[256];
        std::snprintf(line, sizeof line, "%3.3d\t%s\t\t値%d\t10\t\t\t%d\t%d\t\t\t\t\t1\t\t\t\t\t\r\n", i,
                      kinds[i % 8], i, cell % 17 + 1, cell / 17 % 17 + 1);
        text += line;
    }
    return text;
}

// The HTML import of a 2 MB page holding one form of 400 inputs in nested
// tables against walking the same text tag by tag alone.
void ImportFigure() {
    const std::string filler(5000, 'x');
    std::string page = "<html><body><form><table><tr>";
    for (int t = 0; t < 4; ++t) {
        page += "<td><table>";
        for (int i = 0; i < 100; ++i)
            page += "<tr><td title=\"" + filler + "\"><input name=f" + std::to_string(t * 100 + i) + "></td></tr>";
        page += "</table></td>";
    }
    page += "</tr></table></form></body></html>";
    std::vector<double> walk, import;
    for (int run = 0; run < kRuns; ++run) {
        std::size_t tags = 0;
        walk.push_back(bench::Seconds([&] {
            std::size_t pos = 0;
            std::string text, tag;
            while (pos < page.size()) {
                GetNextTagAt(0, page, pos, text, tag);
                ++tags;
            }
        }));
        TKaisekiInput in;
        in.page = page;
        in.entry = "bench";
        in.settings.itemLimit = 800;
        in.settings.tagLimit = 1000000;
        TKaisekiResult r;
        import.push_back(bench::Seconds([&] { Bunseki(in, r); }));
        if (r.glCount < 400) {
            std::fprintf(stderr, "bench designer-import: only %d items of %zu tags\n", r.glCount, tags);
            std::exit(1);
        }
    }
    std::printf("bench designer-import: %.2f x tag walk (target <= 3)\n", bench::Median(import) / bench::Median(walk));
}

// `count` pictures of 3000 x 2000 in `dir`.
void MakePictures(const std::string& dir, int count) {
    pfs::MakeDirs(dir);
    QImage img(3000, 2000, QImage::Format_RGB32);
    for (int i = 0; i < count; ++i) {
        img.fill(QColor::fromHsv(i * 37 % 360, 160, 220));
        QPainter p(&img);
        p.setBrush(QColor::fromHsv(i * 53 % 360, 220, 120));
        p.drawEllipse(200 + i * 10, 200, 1800, 1400);
        p.end();
        char name[32];
        std::snprintf(name, sizeof name, "/p%03d.jpg", i);
        img.save(ToQt(dir + name), "JPG", 85);
    }
}

// The grid of the chooser on `dir`, built once.
void BuildGrid(const std::string& dir) {
    TFormDir d;
    d.resize(760, 460);
    d.SetMode(true);
    d.SetFolder(dir);
    d.Invalidate();
    d.ShowImage();
}

// Every picture of `dir` decoded at full size; with `keep` all of them kept
// until the last one is read, as picture controls would hold them.
void DecodeAll(const std::string& dir, bool keep) {
    std::vector<pfs::DirEntry> entries;
    pfs::ListDir(dir, entries);
    std::vector<QImage> kept;
    for (const pfs::DirEntry& e : entries) {
        QImage img(ToQt(dir + "/" + e.name));
        if (img.isNull()) std::exit(1);
        if (keep) kept.push_back(std::move(img));
    }
}

// The child's side of the memory figure: the growth of the peak resident size
// while one side runs, printed in bytes.
int Peak(const std::string& side, const std::string& dir) {
    bench::ResetPeak();
    const long long before = bench::StatusBytes("VmHWM:");
    if (side == "grid")
        BuildGrid(dir);
    else
        DecodeAll(dir, true);
    std::printf("%lld\n", bench::StatusBytes("VmHWM:") - before);
    return 0;
}

long long ChildPeak(const std::string& side, const std::string& dir, const std::string& out) {
    pproc::SpawnOptions opt;
    opt.stdoutFile = out;
    pproc::Process p;
    std::string err;
    int code = -1;
    if (!pproc::Spawn({pfs::ProgramDir() + "/bench-designer", "--peak", side, dir}, opt, &p, &err) ||
        !p.Wait(600000, code) || code != 0) {
        std::fprintf(stderr, "bench designer: the %s child failed %s\n", side.c_str(), err.c_str());
        return -1;
    }
    std::string text;
    pfs::ReadFile(out, text);
    return std::atoll(text.c_str());
}

void Thumbnails(const std::string& root) {
    const std::string big = root + "/Images100", few = root + "/Images20";
    MakePictures(big, 100);
    MakePictures(few, 20);
    std::vector<double> grid, full;
    for (int run = 0; run < 3; ++run) {
        grid.push_back(bench::Seconds([&] { BuildGrid(big); }));
        full.push_back(bench::Seconds([&] { DecodeAll(big, false); }));
    }
    std::printf("bench designer-thumbnails: %.2f x full decode (target <= 0.5)\n", bench::Median(grid) / bench::Median(full));
    const long long gridPeak = ChildPeak("grid", few, root + "/grid.out");
    const long long fullPeak = ChildPeak("full", few, root + "/full.out");
    if (gridPeak >= 0 && fullPeak > 0)
        std::printf("bench designer-thumbnails-memory: %.2f x full decode (target <= 0.2)\n",
                    static_cast<double>(gridPeak) / static_cast<double>(fullPeak));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::string(argv[1]) == "--peak") return Peak(argv[2], argv[3]);
    const bench::ScratchDir scratch("kel-bench-designer");
    const std::string root = scratch.path();
    pfs::MakeDirs(root + "/Settings");
    qputenv("KELVODRA_CONFIG_DIR", QByteArray::fromStdString(root + "/Settings"));
    pfs::MakeDirs(root + "/User/Guest/Entry");
    pfs::WriteFileAtomic(root + "/User/Guest/Entry/Big.ent", Entry());
    SetEntryRoots(root, root + "/User", root + "/User/Sys/Module");

    TEntryModel model;
    std::vector<double> read, layout, view, edits;
    TQtMeasurer measurer;
    for (int run = 0; run < kRuns; ++run) {
        std::string message;
        int cells = 0;
        bool fromExt = false;
        read.push_back(bench::Seconds([&] {
            if (!ReadEntry(model, "Guest", "Big", message, cells, nullptr, nullptr, fromExt, false)) {
                std::fprintf(stderr, "bench designer: %s\n", message.c_str());
                std::exit(1);
            }
        }));
        TDesignLayout l(model, measurer);
        layout.push_back(bench::Seconds([&] { l.Designlayout(); }));
        if (l.Result().controls.size() < 600) {
            std::fprintf(stderr, "bench designer: only %zu controls\n", l.Result().controls.size());
            return 1;
        }
        TLayoutView v;
        view.push_back(bench::Seconds([&] {
            v.Rebuild(l.Result());
            v.EraseAll();
        }));
        edits.push_back(bench::Seconds([&] {
            auto page = std::make_unique<QWidget>();
            for (int i = 0; i < 799; ++i) new QLineEdit(page.get());
        }));
    }
    std::printf("bench designer-layout: %.2f x read (target <= 1)\n", bench::Median(layout) / bench::Median(read));
    std::printf("bench designer-view: %.2f x lineedits (target <= 3)\n", bench::Median(view) / bench::Median(edits));
    Thumbnails(root);
    ImportFigure();
    return 0;
}
