// Quillet's arguments and record file: one whole run of the form-entry server
// program in this process, over a user "taro" whose entry "shop" the input
// gives.
// Parts: 0 the entry "shop.ext", 1 its records "shop.dat", 2 the arguments,
// one a line (missing ones those of a first page of "shop"), 3 the record
// file handed over as argument 15 ("in.rec" unless the arguments say
// otherwise).
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "server/entry/Quillet.h"
#include "server/entry/RunState.h"
#include "shared/core/DateTime.h"
#include "shared/core/LogCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = kfuzz::SplitParts(data, size, 4);
    static const bool once = [] {
        kfuzz::Put(kfuzz::Home() + "/Setup.dat", "ROOT\t" + kfuzz::Root() + "\r\nUSERDIR\t" +
                                                     kfuzz::Root() + "/User\r\nPGMENTRY\t/bn/Mordaunt.exe\r\n");
        return true;
    }();
    (void)once;
    kfuzz::Put(kfuzz::EntryDir() + "/shop.ext", parts[0]);
    kfuzz::Put(kfuzz::DataDir() + "/shop.dat", parts[1]);
    kfuzz::Put(kfuzz::Root() + "/Tmp/in.rec", parts[3]);

    std::vector<std::string> args = {"/bn/Mordaunt.exe", "taro", "master", "shop", "Tmp/out.htm",
                                     "shop.dat", "shop", "next", "1", "-1", "0", "0", "880", "-0",
                                     "in.rec", "", ""};
    std::size_t start = 0, n = 0;
    const std::string& lines = parts[2];
    while (!lines.empty() && n < args.size() + 2) {
        const std::size_t nl = lines.find('\n', start);
        std::string arg = lines.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!arg.empty() && arg.back() == '\r') arg.pop_back();
        if (n < args.size()) args[n] = arg; else args.push_back(arg);
        ++n;
        if (nl == std::string::npos) break;
        start = nl + 1;
    }

    quillet::TRunState rs;
    rs.argv = args;
    rs.settingsDir = kfuzz::Home();
    rs.getEnv = [](const std::string&) { return std::string(); };
    rs.reportFault = [](const std::string&) {};
    rs.clock = [] { return EncodeDate(2024, 3, 7) + EncodeTime(9, 5, 1); };
    quillet::RunQuillet(rs);
    CloseLog();
    SetClock(nullptr);
    kfuzz::Drop(kfuzz::Root() + "/Tmp/out.htm");
    kfuzz::Drop(kfuzz::Root() + "/Tmp/in.rec");
    return 0;
}
