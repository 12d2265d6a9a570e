// PellinLook: starts the guide as the program does (from its own folder, so
// installed in <root>/Home it reads <root>/Home/Help/Wizard), loads the
// first theme of the first category and saves pictures into the folder
// given as the first argument, then ends:
//   Pellin.png          the panel on the theme's first step page;
//   PellinStep2.png     the panel after "進む", "戻る" enabled;
//   FormPopGuide.png    the theme selection dialog.
#include <QApplication>
#include <cstdio>

#include "guide/FormGuide.h"
#include "guide/FormPopGuide.h"
#include "platform/fs/Fs.h"

namespace {
bool Save(QWidget* w, const QString& folder, const char* name) {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    if (w->grab().save(folder + "/" + name)) return true;
    std::fprintf(stderr, "PellinLook: cannot save %s\n", name);
    return false;
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: PellinLook folder\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    TFormGuide guide(pfs::ProgramDir());
    guide.resize(340, 760);
    guide.show();
    guide.SelectTheme(0, 0);
    bool ok = Save(&guide, out, "Pellin.png");
    guide.Engine().BtSusumuClick();
    ok = Save(&guide, out, "PellinStep2.png") && ok;
    guide.PopGuide()->show();
    ok = Save(guide.PopGuide(), out, "FormPopGuide.png") && ok;
    guide.PopGuide()->hide();
    return ok ? 0 : 1;
}
