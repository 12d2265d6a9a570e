// ProviderLook: opens the provider transfer window on a site of a test FTP
// server (pyftpdlib on loopback, with a few files on both sides), connects
// with the connection trace on, and saves a picture of the window into the
// folder given as the first argument ("FormProvider.png"), then ends.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <string>

#include "platform/fs/Fs.h"
#include "shared/testing/FtpTestPeer.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/frame/FeProvider.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: ProviderLook <picture folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    kel::FtpTestPeer peer;
    std::string err;
    if (!peer.Start(err)) {
        std::fprintf(stderr, "ProviderLook: %s\n", err.c_str());
        return 1;
    }
    kel::TempDir local;
    pfs::MakeDirs(peer.Home() + "/public_html/images");
    pfs::WriteFileAtomic(peer.Home() + "/public_html/index.html", "<html></html>\r\n");
    pfs::WriteFileAtomic(peer.Home() + "/public_html/\x93\xfa\x8e\x8f.htm", "<p>\r\n");  // 日誌.htm
    pfs::WriteFileAtomic(peer.Home() + "/public_html/Menu.ent", "001\tLabel\r\n");
    pfs::MakeDirs(local / "Site/images");
    pfs::WriteFileAtomic(local / "Site/index.html", "<html></html>\r\n");
    pfs::WriteFileAtomic(local / "Site/Menu.ent", "001\tLabel\r\n");
    pfs::WriteFileAtomic(local / "Site/photo.jpg", std::string(20000, 'j'));

    TFormProvider* w = EnsureFormProvider();
    w->Model().TraceCheckBox = true;
    w->move(10, 10);
    w->resize(900, 560);
    w->ShowSiteFolder({"サンプルサイト", "127.0.0.1:" + std::to_string(peer.Port()), kel::FtpTestPeer::kUser,
                       kel::FtpTestPeer::kPassword, "public_html", local / "Site"});
    int rc = 0;
    QTimer::singleShot(300, [&] {
        w->findChild<QPushButton*>("BtConnect")->click();
        if (auto* l = w->findChild<QListWidget*>("ShellView"); l && l->count() > 2) l->item(2)->setSelected(true);
        QTimer::singleShot(500, [&] {
            if (!w->grab().save(out + "/FormProvider.png")) {
                std::fprintf(stderr, "ProviderLook: cannot save FormProvider.png\n");
                rc = 1;
            }
            QCoreApplication::exit(rc);
        });
    });
    app.exec();
    delete w;
    return rc;
}
