// Entry files: an entry's items (".ent" and ".ext", with pattern and module
// expansion), its settings file (".ess") and its entry text file, read as the
// programs read them.
// Parts: 0 the entry (written as f.ent, f.ext and f.ess), 1 the pattern
// "p.ent", 2 the module "m.ent", 3 the module's occurrence data "rel.dat".
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/fs/Fs.h"
#include "shared/core/CellLines.h"
#include "shared/core/EntryLines.h"
#include "shared/core/EntryRead.h"
#include "shared/core/EntryText.h"

namespace {

class TSettingsSink : public TSettingsLineReader {
public:
    bool ReadSettingsLine(const std::string& line) override { return !line.empty(); }
};

class TCellSink : public TCellLineReader {
public:
    bool ReadSetTDParm(int kind, const std::string& line) override { return kind >= 0 && !line.empty(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = kfuzz::SplitParts(data, size, 4);
    const std::string entry = kfuzz::EntryDir() + "/f";
    static const bool once = [] {
        SetEntryRoots(kfuzz::Root(), kfuzz::Root() + "/User", kfuzz::Root() + "/Module");
        SetOccurrenceUser("taro");
        return pfs::MakeDirs(kfuzz::Root() + "/Module");
    }();
    (void)once;
    kfuzz::Put(entry + ".ent", parts[0]);
    kfuzz::Put(entry + ".ext", parts[0]);
    kfuzz::Put(entry + ".ess", parts[0]);
    kfuzz::Put(kfuzz::Root() + "/Pattern/p.ent", parts[1]);
    kfuzz::Put(kfuzz::Root() + "/Module/m.ent", parts[2]);
    kfuzz::Put(kfuzz::DataDir() + "/rel.dat", parts[3]);

    std::string message;
    for (const bool isExt : {false, true}) {
        TArForm items;
        int count = 0;
        ReadFormFile(nullptr, 0, count, items, true, entry + (isExt ? ".ext" : ".ent"), isExt, message);
        if (isExt) {
            TEntryText text;
            ReadEntryText(entry + ".ext", "1", items, count,
                          [](const std::string& s) { return s; }, text, message);
        }
        TArForm appended = items;
        ReadFormFile(nullptr, -1, count, appended, false, entry + ".ent", false, message);
    }
    CountFormLines(entry + ".ent");
    GetComment(entry + ".ess");
    int cells = 0;
    TSettingsSink settings;
    TCellSink cellSink;
    ReadMSysFile(entry + ".ess", cells, message, settings, cellSink);
    return 0;
}
