// Pellin, the guide: the panel "ガイド ウィザード" with its theme selection
// dialog, then the window loop until the panel closes.
#include <QApplication>

#include "guide/FormGuide.h"
#include "platform/fs/Fs.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtJapanese.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    LoadQtJapanese(app);
    app.setApplicationName("Pellin");
    if (!EnsureSysRoot(pfs::ProgramDir())) return 1;
    TFormGuide guide(pfs::ProgramDir());
    guide.show();
    return app.exec();
}
