// GuiLook: shows the log window, the version dialog and the image viewer with
// sample content, for a person to look at (for example under Xvfb). With an
// output folder as argument it saves a picture of each window there
// ("FormMemo.png", "FormVersion.png", "FormImage.png") and ends.
#include <QApplication>
#include <QAction>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "platform/fs/Fs.h"
#include "shared/gui/FeImage.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SmallForms.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::string out = argc > 1 ? argv[1] : "";

    TFormMemo* memo = EnsureFormMemo();
    memo->MenuLogStop()->setChecked(false);
    SetupLog("▲.CreateNewFormMake( FuCommon ) curFM:-1  user:Guest");
    SetupLog("● arFMAlive[0] : True");
    for (int i = 0; i < 4; ++i) SetupLog(".ShireiJikkou: 12!住所録");
    WriteLog(" End (CreateNewFormMake");
    memo->move(20, 20);
    memo->show();

    TFormVersion* version = EnsureFormVersion();
    version->move(520, 20);
    version->show();

    const std::string tmp = pfs::Join(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp", "GuiLook-sample.png");
    QImage img(320, 160, QImage::Format_RGB32);
    img.fill(QColor(40, 90, 160));
    {
        QPainter p(&img);
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPointSize(20);
        p.setFont(f);
        p.drawText(img.rect(), Qt::AlignCenter, ToQt("見本の画像"));
    }
    std::string disk;
    pfs::ToDisk(tmp, disk);
    img.save(QString::fromUtf8(disk.c_str()));
    TFormImage* image = EnsureFormImage();
    image->LoadPicture(tmp);
    image->move(520, 260);
    image->show();

    if (out.empty()) return app.exec();
    int rc = 0;
    QTimer::singleShot(800, [&] {
        const std::pair<QWidget*, const char*> shots[] = {
            {memo, "FormMemo.png"}, {version, "FormVersion.png"}, {image, "FormImage.png"}};
        for (const auto& s : shots) {
            const QString file = QString::fromLocal8Bit(out.c_str()) + "/" + s.second;
            if (!s.first->grab().save(file)) {
                std::fprintf(stderr, "GuiLook: cannot save %s\n", file.toLocal8Bit().constData());
                rc = 1;
            }
        }
        std::remove(disk.c_str());
        QCoreApplication::exit(rc);  // the shared windows hide on close, so quit() would not end
    });
    app.exec();
    return rc;
}
