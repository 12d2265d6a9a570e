// TolvaneLook: starts the data manager as the program does (from its own
// folder, so installed in <root>/Home it works on that root), hands it the
// sample file Guest/Data/Yuubin.txt as a dropped file, takes every column
// with "全件", and saves pictures of the main window into the folder given as
// the first argument, then ends:
//   Tolvane.png         the import page;
//   TolvaneConnect.png  the database page after "接続" to a database made
//                       fresh in that folder (TolvaneLook.gdb);
//   TolvaneCreate.png   after "テーブルレイアウト作成": the field list;
//   TolvaneTable.png    the table made by "テーブル作成", three rows put in
//                       through the SQL page, after "OPEN";
//   TolvaneField.png    the field display after "表示";
//   TolvaneKensaku.png  the text-base mode on the entry Order: its records
//                       listed, the second one's fields shown;
//   TolvaneKoumoku.png  the item edit window on its memo field;
//   TolvaneHenkan.png   the reorder page on Order after "分析(&B)";
//   TolvaneFile.png     the file search of the Data folder.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "datamanager/DBPage.h"
#include "datamanager/FeData.h"
#include "datamanager/FeHenkan.h"
#include "datamanager/FeKensaku.h"
#include "datamanager/FeKoumoku.h"
#include "datamanager/FilePage.h"
#include "datamanager/ImportPage.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/fs/Fs.h"
#include "shared/gui/QtText.h"

namespace {

bool Save(TFormData* form, const QString& folder, const char* name) {
    QCoreApplication::processEvents();
    if (form->grab().save(folder + "/" + name)) return true;
    std::fprintf(stderr, "TolvaneLook: cannot save %s\n", name);
    return false;
}

// The database page as a person goes through it; false when a picture
// could not be saved or the database could not be made.
bool DatabasePage(TFormData* form, const QString& out) {
    const std::string gdb = FromQt(out) + "/TolvaneLook.gdb";
    pfs::RemoveFile(gdb);
    std::string err;
    if (!fb::CreateDatabase(gdb, "SYSDBA", "", err)) {
        std::fprintf(stderr, "TolvaneLook: cannot make %s: %s\n", gdb.c_str(), err.c_str());
        return false;
    }
    form->findChild<QLineEdit*>("EditServerName")->clear();
    form->findChild<QLineEdit*>("EditDatabase")->setText(ToQt(gdb));
    form->findChild<QLineEdit*>("EditDBUser")->setText("SYSDBA");
    form->findChild<QLineEdit*>("EditPassword")->setText("masterkey");
    form->DbPage()->BtConnectClick(0);
    auto* pages = form->findChild<QTabWidget*>("PageDB");
    form->findChild<QTabWidget*>("PageCon")->setCurrentIndex(1);
    pages->setCurrentIndex(0);
    if (!Save(form, out, "TolvaneConnect.png")) return false;
    form->DbPage()->BtTableLayoutClick();
    if (!Save(form, out, "TolvaneCreate.png")) return false;

    form->DbPage()->BtTableClick();
    pages->setCurrentIndex(4);
    form->findChild<QPlainTextEdit*>("Memo1")->setPlainText(ToQt(
        "INSERT INTO Yuubin SELECT 1, '100-0001', '東京都', '千代田区', '千代田' FROM RDB$DATABASE\n"
        "UNION ALL SELECT 2, '530-0001', '大阪府', '大阪市北区', '梅田' FROM RDB$DATABASE\n"
        "UNION ALL SELECT 3, '460-0001', '愛知県', '名古屋市中区', '三の丸' FROM RDB$DATABASE"));
    form->findChild<QPushButton*>("Button38")->click();
    pages->setCurrentIndex(3);
    form->DbPage()->BtOpenClick();
    if (!Save(form, out, "TolvaneTable.png")) return false;

    form->DbPage()->BtHyoujiClick();
    return Save(form, out, "TolvaneField.png");
}

// The pages of the text-base mode on the sample entry Order.
bool TextBasePages(TFormData* form, const QString& out) {
    form->BtFirebirdClick(2);
    auto* entry = form->findChild<QLineEdit*>("EditEntry");
    entry->setText("Order");
    form->Kensaku()->EntryChosen();
    form->Kensaku()->BtKensakuClick();
    form->findChild<QListWidget*>("ListIchiran")->setCurrentRow(1);
    form->findChild<QListWidget*>("ListEdit")->setCurrentRow(5);
    if (!Save(form, out, "TolvaneKensaku.png")) return false;
    form->Kensaku()->ShowKoumoku();
    QCoreApplication::processEvents();
    if (!form->Kensaku()->Koumoku()->grab().save(out + "/TolvaneKoumoku.png")) return false;
    form->Kensaku()->Koumoku()->hide();
    form->findChild<QTabWidget*>("PageCon")->setCurrentIndex(3);
    form->Henkan()->BtBunsekiClick();
    if (!Save(form, out, "TolvaneHenkan.png")) return false;
    form->findChild<QTabWidget*>("PageCon")->setCurrentIndex(4);
    form->FilePage()->SetParm("Data/*.dat");
    form->FilePage()->BtSearchClick();
    return Save(form, out, "TolvaneFile.png");
}

}  // namespace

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
        form->DropFile(form->SysRoot() + "/User/Guest/Data/Yuubin.txt");
        form->ImportPage()->BtZenkenClick();
    });
    QTimer::singleShot(1200, [&] {
        if (!Save(form, out, "Tolvane.png") || !DatabasePage(form, out) || !TextBasePages(form, out)) rc = 1;
        QCoreApplication::exit(rc);
    });
    app.exec();
    EndTolvane();
    return rc;
}
