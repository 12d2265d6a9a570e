// Quillet: the form-entry server program (see server/entry/Quillet.h).
#include <cstdio>
#include <string>

#include "platform/encoding/Encoding.h"
#include "server/entry/Quillet.h"
#include "shared/core/TextUtil.h"

int main(int argc, char** argv) {
    quillet::TRunState rs;
    // Set before the arguments are read, because the loop below already reports through it.
    rs.reportFault = [](const std::string& text) {
        std::fprintf(stderr, "%s\n", enc::ToUtf8Lossy(text).c_str());
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg;
        // An argument that cannot be converted ends the program before RunQuillet, with one line
        // on stderr and exit code 0.
        if (!enc::FromUtf8(argv[i], arg)) {
            rs.reportFault("Quillet: argument " + std::to_string(i) + " is not UTF-8 text");
            return 0;
        }
        rs.argv.push_back(arg);
    }
    rs.settingsDir = ".";
    rs.getEnv = [](const std::string& name) { return GetEnvValue(name); };
    return quillet::RunQuillet(rs);
}
