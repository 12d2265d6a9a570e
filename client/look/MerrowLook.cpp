// MerrowLook: starts the record client as the program does (from its own
// folder, so installed in <root>/Home it works on that root) with the
// arguments after the first, and saves a picture of its main window and of
// the settings window into the folder given as the first argument
// ("Merrow.png", "FormSettei.png"), then ends. With "--picture" after the
// arguments it drops a picture of its own making onto the window and opens
// the export window with two fields picked ("MerrowPicture.png",
// "FormOut.png") instead.
#include <QApplication>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "client/ClientShared.h"
#include "client/MerrowStart.h"
#include "client/FeClient.h"
#include "client/FeOut.h"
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
    bool picture = false;
    for (int i = 2; i < argc; ++i) {
        std::string a;
        pfs::FromDisk(argv[i], a);
        if (a == "--picture") picture = true;
        else args.push_back(a);
    }
    TFormClient* client = StartMerrow(pfs::ProgramDir(), args);
    client->move(10, 10);
    TFormSettei* settei = FormSetteiWindow();
    std::vector<std::pair<QWidget*, const char*>> shots;
    if (picture) {
        // A picture of a landscape: sky, sun and hill.
        QImage img(320, 200, QImage::Format_RGB32);
        QPainter p(&img);
        QLinearGradient sky(0, 0, 0, 200);
        sky.setColorAt(0, QColor(90, 150, 230));
        sky.setColorAt(1, QColor(220, 235, 255));
        p.fillRect(img.rect(), sky);
        p.setBrush(QColor(255, 200, 40));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(240, 60), 30, 30);
        p.setBrush(QColor(60, 150, 70));
        p.drawEllipse(QPoint(120, 260), 220, 110);
        p.end();
        std::string file;
        pfs::FromDisk((out + "/look-picture.png").toLocal8Bit().toStdString(), file);
        img.save(out + "/look-picture.png");
        client->DropFiles({file});
        client->Records().BtKakidashiClick();
        TFormOut* f = FormOutWindow();
        auto* list = f->findChild<QListWidget*>("CkListMain");
        for (int row : {0, 1}) {
            list->setCurrentRow(row);
            f->BtRightClick();
        }
        f->move(client->x() + client->width() + 10, 10);
        shots = {{client, "MerrowPicture.png"}, {f, "FormOut.png"}};
    } else {
        settei->move(client->x() + client->width() + 10, 10);
        settei->show();
        shots = {{client, "Merrow.png"}, {settei, "FormSettei.png"}};
    }
    int rc = 0;
    QTimer::singleShot(1000, [&] {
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
