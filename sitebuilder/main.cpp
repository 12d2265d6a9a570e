// Brannock, the site builder: the log window, the frame "Kelvodra Marrowby"
// and the hidden settings window, then the window loop until the frame closes.
// Six or seven arguments: the command-line search, which makes no window and
// needs no display.
#include <QApplication>
#include <string>
#include <vector>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "shared/gui/Forms.h"
#include "sitebuilder/checker/form/SiteChecker.h"
#include "sitebuilder/designer/DesignerPort.h"
#include "sitebuilder/frame/FeMain.h"
#include "shared/gui/QtJapanese.h"
#include "shared/gui/SmallForms.h"

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a;
        if (!pfs::FromDisk(argv[i], a)) a.clear();  // no CP932 form: refused as a name later
        args.push_back(a);
    }
    if (IsKensakuCommandLine(args)) return RunKensakuCommandLine(args);
    QApplication app(argc, argv);
    LoadQtJapanese(app);
    app.setApplicationName("Brannock");
    if (!EnsureSysRoot(pfs::ProgramDir())) return 1;
    // The site builder's help pages lie in the system root.
    SetApplicationHelpFile(SysRoots().sysRoot + "/Brannock.chm");
    THTMLHelp help(&app);  // F1: the page of the window at hand
    help.Loaded();
    RegisterEntryDesigner();
    RegisterSiteChecker();
    StartBrannock(pfs::ProgramDir(), args);
    const int rc = app.exec();
    EndBrannock();
    return rc;
}
