// Pellin, the guide: the panel "ガイド ウィザード" with its theme selection
// dialog, then the window loop until the panel closes.
#include <QApplication>

#include "guide/FormGuide.h"
#include "platform/fs/Fs.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtJapanese.h"
#include "shared/gui/SmallForms.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    LoadQtJapanese(app);
    THTMLHelp help(&app);  // F1: the page of the window at hand in <program>_Help
    help.Loaded();
    app.setApplicationName("Pellin");
    if (!EnsureSysRoot(pfs::ProgramDir())) return 1;
    TFormGuide guide(pfs::ProgramDir());
    guide.show();
    return app.exec();
}
