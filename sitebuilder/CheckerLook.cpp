// CheckerLook: draws the site checker's path window "パス設定" with a few rows
// of a scratch user's path table, one of them selected, and saves the
// picture "FormPath.png" into the folder given as the first argument.
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

#include "sitebuilder/checker/PathTable.h"
#include "sitebuilder/checker/form/FormPath.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: CheckerLook <picture folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir settings;
    qputenv("KELVODRA_CONFIG_DIR", settings.path().toLocal8Bit());
    PathTable().userDir = settings.path().toStdString() + "/Guest";
    PathTable().Rows = {{"/", "/srv/www"}, {"/cgi-bin", "/srv/www/cgi-bin"}, {"/画像", "/srv/www/images"}};
    TFormPath* w = EnsureFormPath();
    w->ShowRows();
    w->move(20, 20);
    w->show();
    w->findChild<QTreeWidget*>("LvPath")->setCurrentItem(w->findChild<QTreeWidget*>("LvPath")->topLevelItem(1));
    int rc = 0;
    QTimer::singleShot(500, [&] {
        if (!w->grab().save(out + "/FormPath.png")) rc = 1;
        app.quit();
    });
    app.exec();
    return rc;
}
