// MerrowLook: starts the record client as the program does (from its own
// folder, so installed in <root>/Home it works on that root) with the
// arguments after the first, and saves a picture of its main window and of
// the settings window into the folder given as the first argument
// ("Merrow.png", "FormSettei.png"), then ends.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "client/FeClient.h"
#include "client/FeSettei.h"
#include "platform/fs/Fs.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: MerrowLook <picture folder> [user entry]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    std::vector<std::string> args;
    for (int i = 2; i < argc; ++i) {
        std::string a;
        pfs::FromDisk(argv[i], a);
        args.push_back(a);
    }
    TFormClient* client = StartMerrow(pfs::ProgramDir(), args);
    client->move(10, 10);
    TFormSettei* settei = FormSetteiWindow();
    settei->move(client->x() + client->width() + 10, 10);
    settei->show();
    int rc = 0;
    QTimer::singleShot(1000, [&] {
        const std::pair<QWidget*, const char*> shots[] = {{client, "Merrow.png"}, {settei, "FormSettei.png"}};
        for (const auto& s : shots) {
            if (!s.first->grab().save(out + "/" + s.second)) {
                std::fprintf(stderr, "MerrowLook: cannot save %s\n", s.second);
                rc = 1;
            }
        }
        QCoreApplication::exit(rc);
    });
    app.exec();
    EndMerrow();
    return rc;
}
