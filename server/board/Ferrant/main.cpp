// Ferrant: the bulletin-board console program (see server/board/Ferrant.h).
#include <string>
#include <vector>

#include "server/board/BoardCommon.h"
#include "server/board/Ferrant.h"

int main(int argc, char** argv) {
    std::vector<std::string> args;
    if (!BoardArgsFromUtf8(argc, argv, args)) return 0;
    return FerrantCommandLine(args);
}
