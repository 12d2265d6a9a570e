// TolvaneLook: starts the data manager as the program does (from its own
// folder, so installed in <root>/Home it works on that root), hands it the
// sample file Guest/Data/Yuubin.txt as a dropped file, takes every column
// with "全件", and saves a picture of the main window on its import page into
// the folder given as the first argument ("Tolvane.png"), then ends.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "datamanager/FeData.h"
#include "platform/fs/Fs.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: TolvaneLook <picture folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    TFormData* form = StartTolvane(pfs::ProgramDir(), std::vector<std::string>());
    form->move(10, 10);
    int rc = 0;
    QTimer::singleShot(300, [&] {
        form->DropFile(form->SysRoot + "/User/Guest/Data/Yuubin.txt");
        form->BtZenkenClick();
    });
    QTimer::singleShot(1200, [&] {
        if (!form->grab().save(out + "/Tolvane.png")) {
            std::fprintf(stderr, "TolvaneLook: cannot save Tolvane.png\n");
            rc = 1;
        }
        QCoreApplication::exit(rc);
    });
    app.exec();
    EndTolvane();
    return rc;
}
