// SaffreyLook: starts the package tool as the program does (from its own
// folder, so installed in <root>/Home it works on that root) and saves a
// picture of its main window as "Saffrey.png" into the folder given as the
// first argument, then ends. Further arguments are Saffrey's own command line.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "packagetool/TarvelMain.h"
#include "packagetool/Unlha32H.h"
#include "platform/fs/Fs.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: SaffreyLook <picture folder> [serial Save|Load]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    std::string err, detail;
    if (!LoadUnlha32(err, detail)) {
        std::fprintf(stderr, "SaffreyLook: %s\n", detail.c_str());
        return 1;
    }
    std::vector<std::string> args;
    for (int i = 2; i < argc; ++i) {
        std::string a;
        pfs::FromDisk(argv[i], a);
        args.push_back(a);
    }
    TFormMain* main = StartSaffrey(pfs::ProgramDir(), args);
    main->move(10, 10);
    int rc = 0;
    // After the start timer (1 s) and its run.
    QTimer::singleShot(1500, [&] {
        if (!main->grab().save(out + "/Saffrey.png")) {
            std::fprintf(stderr, "SaffreyLook: cannot save Saffrey.png\n");
            rc = 1;
        }
        QCoreApplication::exit(rc);
    });
    app.exec();
    EndSaffrey();
    return rc;
}
