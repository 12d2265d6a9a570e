// Saffrey, the package tool: the archiver binding is loaded first (without
// the `lha` program the tool shows why and ends), then the main window and
// the hidden archiver window, and the window loop until the main window
// closes.
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "packagetool/TarvelMain.h"
#include "packagetool/Unlha32H.h"
#include "platform/fs/Fs.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtJapanese.h"
#include "shared/gui/SmallForms.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    LoadQtJapanese(app);
    THTMLHelp help(&app);  // F1: the page of the window at hand in <program>_Help
    help.Loaded();
    app.setApplicationName("Saffrey");
    if (!EnsureSysRoot(pfs::ProgramDir())) return 1;
    std::string err, detail;
    if (!LoadUnlha32(err, detail)) {
        std::fprintf(stderr, "Saffrey: %s\n", detail.c_str());
        ShowMessage(err);
        return 1;
    }
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a;
        if (!pfs::FromDisk(argv[i], a)) a.clear();  // no CP932 form: matches no serial
        args.push_back(a);
    }
    StartSaffrey(pfs::ProgramDir(), args);
    const int rc = app.exec();
    EndSaffrey();
    FreeUnlha32();
    return rc;
}
