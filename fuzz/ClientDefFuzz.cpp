// The record client's client definition: an entry's ".clt" file found and
// read as the main window reads it ("DB/<entry>.clt" of the user's folder),
// once with the window's designed choices and once with the text source
// chosen, the scramble skipped and the frame lines off; then the tables the
// input panel and the list are built from are walked.
// Parts: 0 the client definition "DB/f.clt".
#include <string>

#include "client/CltReader.h"
#include "fuzz/FuzzInput.h"

// Keeps what the harness looked at from being optimised away.
volatile unsigned gSeen = 0;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = kfuzz::SplitParts(data, size, 1);
    const std::string userDir = kfuzz::Root() + "/User/taro";
    kfuzz::Put(kfuzz::DbDir() + "/f.clt", parts[0]);
    const std::string path = CltFilePath(kfuzz::Home(), userDir, "f");

    TCltReadOptions designed;
    TCltReadOptions other;
    other.currentChoice = 0;
    other.skipScramble = true;
    other.xorKey = 0x5A;
    other.frameLines = false;
    unsigned seen = 0;
    other.log = [&seen](const std::string& line) { seen += static_cast<unsigned>(line.size()); };
    for (const TCltReadOptions* options : {&designed, &other}) {
        TCltDef def;
        std::string message;
        if (!ReadCltFile(path, *options, def, message)) continue;
        // What the panel, the list and the record operations look up.
        for (std::size_t c = 0; c < def.columns.size(); ++c) seen += def.ColumnHidden(static_cast<int>(c));
        for (const TCtl kind : {TCtl::CellPanel, TCtl::Edit, TCtl::Caption, TCtl::Memo, TCtl::PicButton,
                                TCtl::Check, TCtl::Select, TCtl::Picture, TCtl::RdGrp, TCtl::Radio})
            seen += static_cast<unsigned>(def.Count(kind));
        for (const TCltControl& c : def.controls) {
            if (c.group >= 0) seen += static_cast<unsigned>(def.controls.at(static_cast<std::size_t>(c.group)).kind);
            if (c.item > 0) seen += static_cast<unsigned>(def.items.at(static_cast<std::size_t>(c.item)).kind);
        }
        for (const TPopBtn& b : def.popBtn) {
            if (b.targetItem > 0) seen += static_cast<unsigned>(def.items.at(static_cast<std::size_t>(b.targetItem)).kind);
            if (b.picture >= 0) seen += static_cast<unsigned>(def.Count(TCtl::Picture) > b.picture);
        }
        if (def.passwordItem > 0) seen += def.items.at(static_cast<std::size_t>(def.passwordItem)).required;
        seen += static_cast<unsigned>(def.ItemMax());
    }
    gSeen = seen;
    return 0;
}
