// The settings window's transfer tabs and the worker window, offscreen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/fs/Fs.h"
#include "shared/core/HtmlTag.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/QtText.h"
#include "shared/testing/FtpTestPeer.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/FeFTP.h"
#include "sitebuilder/frame/FeSetup.h"

namespace {

// The entry designer as the transfer tab sees it: one current entry.
class FakeEntryWindow : public TNoEntryDesigner {
public:
    // CurrentModel hands out this object's address, so a test changes what the tab sees by writing
    // here.
    TEntryModel entry;
    const TEntryModel* CurrentModel() override { return &entry; }
};

// A settings window started on a temporary root, with the fake entry window
// registered.
class TransferTabs : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "root";
    TScriptedDialogs dialogs;
    FakeEntryWindow port;
    // The form works on this very object, which is why the tests can set options here and read
    // back what the controls stored.
    TSetupModel model{root + "/Home"};
    std::unique_ptr<TFormSetup> setup;

    void SetUp() override {
        pfs::MakeDirs(root + "/Home");
        // Registered before the form is built, so the form meets the fake entry window from the
        // start.
        SetEntryDesignerPort(&port);
        setup = std::make_unique<TFormSetup>(model);
        setup->SetupInitial(root, {});
        // Pretends that every program start succeeds, so no real program is run.
        setup->Transfer().execProgram = [](const std::string&) { return true; };
    }
    void TearDown() override {
        // The settings window goes first, then the worker window if one was made (deleting null
        // does nothing), and the port is withdrawn last, while the fake still exists.
        setup.reset();
        delete FormFTP();
        SetEntryDesignerPort(nullptr);
    }
    template <class W = QWidget>
    W* Find(const char* name) {
        W* w = setup->findChild<W*>(name);
        EXPECT_NE(nullptr, w) << name;
        return w;
    }
    // Turns a list into comparable strings. A row that carries a check state gets " [x]" or " [
    // ]"; a row without one, as in ListDownload, stays bare.
    std::vector<std::string> Listed(const char* name) {
        std::vector<std::string> rows;
        QListWidget* l = Find<QListWidget>(name);
        for (int i = 0; i < l->count(); ++i) {
            std::string row = FromQt(l->item(i)->text());
            if (l->item(i)->data(Qt::CheckStateRole).isValid())
                row += l->item(i)->checkState() == Qt::Checked ? " [x]" : " [ ]";
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(TransferTabs, TransferTabFillsTheListFromTheEntryWindow) {
    // Items count from 1, so the single item sits at arForm[1]. Its image value is what later
    // appears as "Images/p.gif".
    port.entry.glCount = 1;
    port.entry.arForm[1][FM_TYPE] = "Image";
    port.entry.arForm[1][FM_VALUE] = "p.gif";
    model.CheckUpImage = true;
    setup->ModelToControls();
    setup->show();
    QComboBox* user = Find<QComboBox>("ComboASPUser");
    ASSERT_EQ(4, user->count());
    EXPECT_EQ(QString("Samp"), user->itemText(1));
    // Typing the user and the entry is enough to refill the list and the address; no button is
    // pressed before the check.
    user->setEditText("Guest");
    Find<QLineEdit>("EditASPEntry")->setText("Order");
    EXPECT_EQ((std::vector<std::string>{"Entry/Order [x]", "Images/p.gif [x]"}), Listed("CkListASP"));
    EXPECT_EQ(ToQt(MakeEntryURL(model.EditHostRoot, model.EditPGMEntry, "Guest", "Order")),
              Find<QLineEdit>("EditURLCGI")->text());
    // F6 adds the entry's .clt file as a further row at the end of the list.
    QTest::keyClick(Find<QLineEdit>("EditURLCGI"), Qt::Key_F6);
    EXPECT_EQ("DB/Order.clt [x]", Listed("CkListASP").back());
    // Unchecking in the widget must reach the model's row of the same index, since the transfer
    // list is kept there.
    Find<QListWidget>("CkListASP")->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(setup->Transfer().CkListASP[1].checked);

    QPushButton* run = Find<QPushButton>("BtTransfer");
    // The run button stays disabled until a direction has been chosen, which the upload button
    // does.
    EXPECT_FALSE(run->isEnabled());
    Find<QPushButton>("BtASPUpload")->click();
    EXPECT_EQ(ToQt("ｱｯﾌﾟﾛｰﾄﾞ"), Find<QLabel>("LabelASP")->text());
    EXPECT_TRUE(run->isEnabled());
    EXPECT_FALSE(Find<QWidget>("GroupASPList")->isHidden());

    // A system user chosen from the list, then typed: the list is hidden for
    // an upload, and the run refuses it.
    user->setCurrentIndex(1);
    EXPECT_EQ("Samp", model.EditASPUser);
    EXPECT_TRUE(Find<QWidget>("GroupASPList")->isHidden());
    run->click();
    user->setEditText("Demo");
    run->click();
    // Both refusals are expected in the order of the clicks: the user picked from the list ends in
    // 1, the typed one in 0.
    EXPECT_EQ((std::vector<std::string>{"設定|アップロード不可(システムユーザー）1",
                                        "設定|アップロード不可(システムユーザー）0"}),
              dialogs.Shown());
    EXPECT_TRUE(setup->Transfer().MadeWorker() == nullptr);  // nothing reached the worker
}

TEST_F(TransferTabs, SystemTabSavesCopiesAndWaitsLocally) {
    // The rows are put into the model directly, so RefreshTransfer has to be called to bring them
    // to the controls.
    setup->Transfer().ListDownload = {"パターン    2024/01/01 10:00", "デモ"};
    setup->RefreshTransfer();
    EXPECT_EQ((std::vector<std::string>{"パターン    2024/01/01 10:00", "デモ"}), Listed("ListDownload"));
    EXPECT_TRUE(Find<QPushButton>("BtSysDownload")->isEnabled());
    Find<QCheckBox>("CheckAll")->click();
    // One click must change both sides, the model's flags and the selection seen in the list.
    EXPECT_EQ((std::vector<bool>{true, true}), setup->Transfer().Selected);
    EXPECT_TRUE(Find<QListWidget>("ListDownload")->item(1)->isSelected());

    Find<QPushButton>("BtSave")->click();
    // Every row is closed with CRLF, the last one too.
    EXPECT_EQ("パターン    2024/01/01 10:00\r\nデモ\r\n", kel::ReadBytes(root + "/Setup/Download.lst"));

    setup->show();
    QLineEdit* field = Find<QLineEdit>("EditUser");
    QTest::keyClick(field, Qt::Key_F8);  // developer items hidden: nothing
    EXPECT_FALSE(pfs::Exists(root + "/User/Download.lst"));
    // The first F8 did nothing; after F6 the same key copies the saved list to the user folder.
    QTest::keyClick(field, Qt::Key_F6);
    QTest::keyClick(field, Qt::Key_F8);
    EXPECT_EQ(kel::ReadBytes(root + "/Setup/Download.lst"), kel::ReadBytes(root + "/User/Download.lst"));
    EXPECT_EQ("コピー完了 " + root + "/Setup/Download.lst => " + root + "/User/Download.lst", setup->StatusText());

    Find<QCheckBox>("CheckLocal")->setChecked(true);
    Find<QPushButton>("BtLatest")->click();
    // With the local box on, the status line is left at the waiting message once the click
    // returns.
    EXPECT_EQ("最新時刻取得中..しばらくお待ちください", setup->StatusText());

    pfs::RemoveFile(root + "/Setup/Download.lst");
    // A folder now has the file's name, so the write cannot succeed and the failure message can be
    // checked on any platform.
    pfs::MakeDirs(root + "/Setup/Download.lst");
    Find<QPushButton>("BtSave")->click();
    EXPECT_EQ("Cannot Save " + root + "/Setup/Download.lst", setup->StatusText());
}

// The worker window and the settings window's status line show the progress
// of an upload while the windows' events keep flowing; "停止" ends it.
TEST_F(TransferTabs, WorkerShowsProgressWhileTheWindowsRespond) {
    kel::FtpTestPeer peer;
    std::string err;
    ASSERT_TRUE(peer.Start(err)) << err;
    pfs::MakeDirs(peer.Home() + "/Guest/Data");
    // 32 << 20 is 33,554,432 bytes, large enough for the upload to be still under way when the
    // timer looks at the windows.
    kel::WriteBytes(root + "/User/Guest/Data/big.bin", std::string(32 << 20, 'b'));
    setup->show();
    // Opens the worker window, which FormFTP returns afterwards; before this call the fixture has
    // none.
    setup->ShowFTP();
    TFormFTP* ftp = FormFTP();
    ASSERT_NE(nullptr, ftp);
    ftp->findChild<QLineEdit*>("EditUpHost")->setText(ToQt("127.0.0.1:" + std::to_string(peer.Port())));
    ftp->findChild<QLineEdit*>("EditUpUser")->setText(kel::FtpTestPeer::kUser);
    ftp->findChild<QLineEdit*>("EditUpPass")->setText(kel::FtpTestPeer::kPassword);
    // The connection values are set in the model as well as in the fields, so both sides agree
    // whichever one the run reads.
    ftp->Model().EditUpHost = "127.0.0.1:" + std::to_string(peer.Port());
    ftp->Model().EditUpUser = kel::FtpTestPeer::kUser;
    ftp->Model().EditUpPass = kel::FtpTestPeer::kPassword;
    Find<QComboBox>("ComboASPUser")->setEditText("Guest");
    TSetupTransfer& t = setup->Transfer();
    // Set after the user has been typed, because that edit can refill the list; the run then has
    // this one file to send.
    t.CkListASP = {{"Data/big.bin", true}};
    t.SetDirection(0);

    int ticks = 0;
    bool sawBar = false, sawSetupBar = false, sawSpeed = false, sawFile = false, stopped = false;
    QTimer timer;
    // An interval of zero fires whenever the event loop gets round to it, so ticks arrive during
    // the upload just when the transfer lets events through.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        if (ftp->findChild<QProgressBar*>("ProgressBar")->value() > 0) sawBar = true;
        if (Find<QProgressBar>("TransferProgress")->isVisible() &&
            Find<QProgressBar>("TransferProgress")->value() > 0)
            sawSetupBar = true;
        if (ftp->findChild<QLabel*>("SpeedText")->text().endsWith("KB/s")) sawSpeed = true;
        if (ftp->findChild<QLabel*>("FileText")->text().endsWith("big.bin")) sawFile = true;
        // Stops once all four signs of progress have been seen. The stopped flag keeps later ticks
        // from pressing the button again.
        if (sawBar && sawSetupBar && sawSpeed && sawFile && !stopped) {
            stopped = true;
            ftp->findChild<QPushButton*>("BtStop")->click();
        }
    });
    timer.start();
    // Returns after the upload has ended, so the ticks above happen inside this call and the flags
    // are final on the next lines.
    Find<QPushButton>("BtTransfer")->click();
    timer.stop();
    EXPECT_GT(ticks, 1);
    EXPECT_TRUE(sawBar);
    EXPECT_TRUE(sawSetupBar);
    EXPECT_TRUE(sawSpeed);
    EXPECT_TRUE(sawFile);
    EXPECT_TRUE(stopped);
    // A stopped upload is reported as a failed one, with the full local path of the file that was
    // being sent.
    EXPECT_EQ("アップロード失敗 : " + root + "/User/Guest/Data/big.bin", setup->StatusText());
    EXPECT_FALSE(ftp->Model().Busy());
    EXPECT_FALSE(ftp->findChild<QPushButton*>("BtStop")->isEnabled());
    // The lambda gathers the log lines into a temporary list, which the range-for keeps alive for
    // the whole loop.
    for (const QString& line : [&] {
             QStringList all;
             auto* debug = ftp->findChild<QListWidget*>("DebugListBox");
             for (int i = 0; i < debug->count(); ++i) all << debug->item(i)->text();
             return all;
         }())
        EXPECT_FALSE(line.contains("secret")) << FromQt(line);
}

}  // namespace
