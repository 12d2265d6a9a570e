/*
 * Loads the server's settings from the Home folder's setup file and refuses them unless both base
 * folders are usable.
 */
#include "server/front/ServerSettings.h"

#include "shared/core/SetupDat.h"

namespace front {

bool ReadServerSettings(const std::string& home, TServerSettings& settings, std::string& message) {
    // Clears values left from an earlier call, including `key`, which must therefore be filled in
    // after this function.
    settings = TServerSettings();
    settings.home = home;
    TSetupDat setup;
    if (!setup.Read(home)) {
        message = "システム設定ファイルが見つかりません: Setup.dat";
        return false;
    }
    settings.HOST = setup.Value("HOST");
    settings.ROOT = setup.PathValue("ROOT");
    settings.USERDIR = setup.PathValue("USERDIR");
    settings.PGMENTRY = setup.Value("PGMENTRY");
    if (settings.ROOT.empty() || settings.USERDIR.empty()) {
        message = "Setup.dat の ROOT または USERDIR がないか、絶対パスではありません";
        return false;
    }
    return true;
}

}  // namespace front
