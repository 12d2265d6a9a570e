// CheckerLook: draws the site checker's path window "パス設定" with a few rows
// of a scratch user's path table, one of them selected, and the crawl engine
// window with its test panel filled in, and saves the pictures
// "FormPath.png" and "FormInHTTP.png" into the folder given as the first
// argument.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

#include "sitebuilder/checker/PathTable.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/checker/form/FormInHTTP.h"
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
    TFormInHTTP* h = EnsureFormInHTTP();
    h->historyFile = settings.path().toStdString() + "/history.dat";
    h->findChild<QComboBox*>("cbURL")->setEditText("http://www.example.com/index.html");
    h->findChild<QComboBox*>("cbMethod")->setCurrentIndex(0);
    h->findChild<QLineEdit*>("edUsername")->setText("guest");
    h->findChild<QLineEdit*>("edPassword")->setText("password");
    h->findChild<QPlainTextEdit*>("mePage")->setPlainText(
        "This is an example of some of the headers returned: \n"
        "---------------------------------------------------\n"
        "Content-Type: text/html\nDate: Thu, 17 Dec 2026 10:04:02 GMT\n\n"
        "You can view all the headers by examining HTTP1.Response");
    h->findChild<QPlainTextEdit*>("meResponse")->setPlainText(
        "HTTP/1.0 200 OK\nServer: demo\nDate: Thu, 17 Dec 2026 10:04:02 GMT\nContent-type: text/html\n"
        "Content-Length: 5120\nLast-Modified: Wed, 16 Dec 2026 08:00:00 GMT");
    h->findChild<QPlainTextEdit*>("meLog")->setPlainText(ToQt("Connecting to www.example.com:80.\nDisconnected."));
    h->move(40, 40);
    h->show();
    int rc = 0;
    QTimer::singleShot(500, [&] {
        if (!w->grab().save(out + "/FormPath.png")) rc = 1;
        if (!h->grab().save(out + "/FormInHTTP.png")) rc = 1;
        app.quit();
    });
    app.exec();
    return rc;
}
