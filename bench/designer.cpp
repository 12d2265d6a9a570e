// The layout of an entry of 799 items in a 17 x 17 table against the read of
// the same entry, and the offscreen rebuild of its view against making 799
// bare line edits, both measured in the same run.
// bench-deps: kel_designer kel_designer_model Qt6::Widgets
#include <QApplication>
#include <QLineEdit>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchUtil.h"
#include "platform/fs/Fs.h"
#include "shared/core/EntryRead.h"
#include "sitebuilder/designer/FwLayout.h"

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

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::ScratchDir scratch("kel-bench-designer");
    const std::string root = scratch.path();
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
    return 0;
}
