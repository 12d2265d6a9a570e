// "Setup.dat": the server's settings file, read by the settings reader and
// by the front program's settings check.
// Parts: 0 the file, 1 a key looked up in it.
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/fs/Fs.h"
#include "server/front/ServerSettings.h"
#include "shared/core/SetupDat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = kfuzz::SplitParts(data, size, 2);
    const std::string home = kfuzz::Root() + "/Setup";
    static const bool once = pfs::MakeDirs(home);
    (void)once;
    kfuzz::Put(home + "/Setup.dat", parts[0]);
    TSetupDat setup;
    std::string err;
    if (setup.Read(home, &err)) {
        for (const char* key : {"ROOT", "USERDIR", "PGMENTRY", "HOST", "CGIPATH", "SMTP_HOST"}) {
            setup.Value(key);
            setup.PathValue(key);
        }
        setup.Value(parts[1]);
        setup.PathValue(parts[1]);
    }
    front::TServerSettings settings;
    front::ReadServerSettings(home, settings, err);
    return 0;
}
