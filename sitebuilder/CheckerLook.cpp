// CheckerLook: draws the site checker's path window "パス設定" with a few rows
// of a scratch user's path table, one of them selected, and the crawl engine
// window with its test panel filled in, the crawl window after a crawl, the
// connection viewer, the index folder list, the site map window and the
// exploration dialog, and saves the pictures "FormPath.png", "FormInHTTP.png",
// "FormSite.png" (with "FormSite-Settings.png" and "FormSite-IdHTTP.png" for
// two of its pages), "FormArHTTP.png", "FormAddDB.png", "FormTree.png" and
// "FormTansaku.png" into the folder given as the first argument.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

#include "sitebuilder/checker/PathTable.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/checker/form/FormAddDB.h"
#include "sitebuilder/checker/form/FormArHTTP.h"
#include "sitebuilder/checker/form/FormInHTTP.h"
#include "sitebuilder/checker/form/FormPath.h"
#include "sitebuilder/checker/form/FormSite.h"
#include "sitebuilder/checker/form/FormTansaku.h"
#include "sitebuilder/checker/form/FormTree.h"
#include "platform/fs/Fs.h"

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
    // The crawl window with the result of a crawl of the demo site.
    TFormSite* site = EnsureFormSite();
    TCrawlContext& c = site->Context();
    const char* const rows[][5] = {{"http://127.0.0.1:8080/", "0", "トップページ", "完了", "HTML"},
                                   {"http://127.0.0.1:8080/shop.html", "0", "商品一覧", "完了", "HTML"},
                                   {"http://127.0.0.1:8080/img/logo.gif", "1", "", "完了", "GIF"},
                                   {"http://127.0.0.1:8080/old.html", "0", "", "エラー", "HTML"}};
    int no = 0;
    for (const auto& r : rows) {
        TResultRow row;
        row[kColURL] = r[0];
        row[kColDepth] = r[1];
        row[kColNo] = std::to_string(++no);
        row[kColTitle] = r[2];
        row[kColState] = r[3];
        row[kColOya] = no == 1 ? "0" : "1";
        row[kColComment] = r[4];
        c.list.rows.push_back(row);
    }
    c.list.CtURL = 4;
    c.list.CtKanryou = 3;
    c.list.CtShippai = 1;
    c.status[0] = "探索終了 CheckSiteEnd";
    c.status[1] = "URL数:4  完了:3  失敗:1  SKIP:0";
    site->ShowList();
    site->ShowStatus();
    site->move(60, 60);
    site->show();
    // The connection viewer with two connections' headers and the list.
    TFormArHTTP* viewer = EnsureFormArHTTP();
    viewer->SetHead(0, "HTTP/1.0 200 OK\nContent-type: text/html\nContent-Length: 5120");
    viewer->SetHead(1, "HTTP/1.0 404 Not Found\nContent-type: text/html");
    viewer->SetBody(0, "<html><head><title>Top</title></head>");
    viewer->AddList("(処理条件)  Thread : 6 優先度 : 4 Interval : 100 [ 2026/12/17 10:04:02 ]");
    viewer->resize(560, 480);
    viewer->move(80, 80);
    viewer->show();
    // The index folder list with three folders, two of them selected.
    TFormAddDB* addDB = EnsureFormAddDB();
    addDB->SetFolder(settings.path().toStdString() + "/");
    addDB->show();
    addDB->List().dirs = {"/srv/www/docs", "/srv/www/お知らせ", "/srv/www/archive"};
    addDB->ShowList();
    auto* listDir = addDB->findChild<QListWidget*>("ListDir");
    listDir->item(0)->setSelected(true);
    listDir->item(2)->setSelected(true);
    addDB->findChild<QLineEdit*>("EditDir")->setText("/srv/www/archive");
    addDB->move(100, 100);
    // The site map window with the tree of a small site drawn.
    const std::string user = settings.path().toStdString() + "/User/Guest";
    pfs::MakeDirs(user + "/Site");
    pfs::WriteFileAtomic(user + "/Site/demo.map",
                         "#http://127.0.0.1:8080/\t/srv/www\r\n1\tトップページ\tindex.html\t\r\n"
                         "2\t商品一覧\tshop.html\t\r\n3\t●古いページ\told.html\t\r\n3\t□\tnew.html\t\r\n"
                         "2\t▲外部\thttp://www.example.com/\t\r\n1\t受付\tbn/x.exe?Parm=Guest!Order\t\r\n0\r\n");
    TFormTree* tree = EnsureFormTree();
    tree->ShowInit(user, "demo", user + "/Site/demo.map");
    std::string message;
    tree->GenerateSiteMap(message);
    tree->move(80, 80);
    // The exploration dialog on its URL page, the index wanted.
    TFormTansaku* tansaku = EnsureFormTansaku();
    TTansakuValues& v = tansaku->Values();
    v.EditSiteName = "Demo";
    v.siteType = 2;
    v.EditSaveDir = user + "/Site";
    v.EditURL = "http://www.example.com/index.html";
    v.PageCon = 1;
    v.CkNamazu = true;
    tansaku->ValuesToControls();
    tansaku->move(120, 120);
    tansaku->show();
    int rc = 0;
    QTimer::singleShot(500, [&] {
        if (!tansaku->grab().save(out + "/FormTansaku.png")) rc = 1;
        if (!viewer->grab().save(out + "/FormArHTTP.png")) rc = 1;
        if (!addDB->grab().save(out + "/FormAddDB.png")) rc = 1;
        if (!tree->grab().save(out + "/FormTree.png")) rc = 1;
        if (!w->grab().save(out + "/FormPath.png")) rc = 1;
        if (!h->grab().save(out + "/FormInHTTP.png")) rc = 1;
        if (!site->grab().save(out + "/FormSite.png")) rc = 1;
        // The pages "探索設定" and "IdHTTP" with their scroll bars.
        auto* pages = site->findChild<QTabWidget*>();
        for (auto [page, file] : {std::make_pair(1, "/FormSite-Settings.png"), std::make_pair(4, "/FormSite-IdHTTP.png")}) {
            pages->setCurrentIndex(page);
            if (!pages->grab().save(out + file)) rc = 1;
        }
        app.quit();
    });
    app.exec();
    return rc;
}
