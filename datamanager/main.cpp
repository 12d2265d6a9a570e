// Tolvane, the data manager: the record database module, the main window
// "Kelvodra Quentara" with the guide's receiver, then the window loop until
// the main window closes.
#include <QApplication>
#include <string>
#include <vector>

#include "datamanager/FeData.h"
#include "datamanager/GuideStepsForm.h"
#include "platform/fs/Fs.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "shared/gui/QtJapanese.h"
#include "shared/gui/SmallForms.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    LoadQtJapanese(app);
    THTMLHelp help(&app);  // F1: the page of the window at hand in <program>_Help
    help.Loaded();
    app.setApplicationName("Tolvane");
    app.setApplicationDisplayName(ToQt("データウィザード"));
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a;
        if (!pfs::FromDisk(argv[i], a)) a.clear();  // no CP932 form: refused as a name later
        args.push_back(a);
    }
    if (!EnsureSysRoot(pfs::ProgramDir())) return 1;
    static TWinCmdGuideReporter guide;  // reports from the first display on
    SetGuideReporter(&guide);
    OpenGuideReceiver(StartTolvane(pfs::ProgramDir(), args));
    const int rc = app.exec();
    EndTolvane();
    return rc;
}
