// The board files: a board's post file re-sorted by Ambrel, its index and
// thread files listed by Ferrant and Gisbourne, each run as its command line.
// Parts: 0 the post and index file "Board.dat", 1 the thread file
// "Board0001.dat", 2 the thread file "Board0002.dat", 3 arguments 5 and 6 of
// Gisbourne and argument 5 of Ferrant, one a line.
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "platform/fs/Fs.h"
#include "server/board/Ambrel.h"
#include "server/board/Ferrant.h"
#include "server/board/Gisbourne.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = kfuzz::SplitParts(data, size, 4);
    const std::string dir = kfuzz::Root() + "/User/u/Data";
    static const bool once = pfs::MakeDirs(kfuzz::Root() + "/User/u/Data");
    (void)once;
    kfuzz::Put(dir + "/Board.dat", parts[0]);
    kfuzz::Put(dir + "/Board0001.dat", parts[1]);
    kfuzz::Put(dir + "/Board0002.dat", parts[2]);
    std::vector<std::string> args;
    std::size_t start = 0;
    while (args.size() < 3) {
        const std::size_t nl = parts[3].find('\n', start);
        args.push_back(parts[3].substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    args.resize(3);
    const std::string out = kfuzz::Root() + "/Tmp/out.htm";
    AmbrelCommandLine({out, "", "u", "Board.dat", "Out.dat"});
    FerrantCommandLine({out, "", "u", "Board", args[0]});
    FerrantCommandLine({out, "", "u", "Board", "INDEX"});
    GisbourneCommandLine({out, "", "u", "Board", args[1], args[2]});
    kfuzz::Drop(dir + "/Out.dat");
    return 0;
}
