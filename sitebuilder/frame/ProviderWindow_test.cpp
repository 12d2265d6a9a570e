// The provider transfer window, offscreen, against a real FTP server.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QListWidget>
#include <QTreeWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/QtText.h"
#include "shared/testing/FtpTestPeer.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/frame/FeProvider.h"

namespace {

// Drives the window as a user would, by clicking widgets found by their object names, and checks
// the outcome in the widgets, in the window's model and on both disks.
class ProviderWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(peer.Start(err)) << err;
        pfs::MakeDirs(peer.Home() + "/www");
        pfs::MakeDirs(site / "pages");
        w.Model().connectTimeoutMs = 5000;
        w.Model().transferTimeoutMs = 30000;
    }
    // A dialog that the test did not prepare for with AnswerNext or TextNext makes the test fail.
    void TearDown() override { EXPECT_TRUE(dialogs.Unexpected().empty()); }
    void Open() {
        w.ShowSiteFolder({"テスト", "127.0.0.1:" + std::to_string(peer.Port()), kel::FtpTestPeer::kUser,
                          kel::FtpTestPeer::kPassword, "www", site / "pages"});
        // The click returns when the attempt to connect has ended, so its result can be checked on
        // the next line.
        Button("BtConnect")->click();
        ASSERT_TRUE(w.Model().Connected()) << w.Model().Status();
    }
    template <class W = QWidget>
    W* Find(const char* name) {
        // Name and type must both match; otherwise the result is null and a failure is recorded.
        // Renaming a widget in the window therefore needs the same change in these tests.
        W* x = w.findChild<W*>(name);
        EXPECT_NE(nullptr, x) << name;
        return x;
    }
    QPushButton* Button(const char* name) { return Find<QPushButton>(name); }
    QListWidget* List(const char* name) { return Find<QListWidget>(name); }
    QTreeWidget* Local() { return Find<QTreeWidget>("ShellView"); }
    void SelectLocal(const std::string& name) {
        QTreeWidget* t = Local();
        // Clears an earlier selection first, so that the commands work on this one item.
        t->clearSelection();
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            if (t->topLevelItem(i)->text(0) == ToQt(name)) {
                t->setCurrentItem(t->topLevelItem(i));
                t->topLevelItem(i)->setSelected(true);
                return;
            }
        ADD_FAILURE() << "not listed: " << name;
    }
    // Compares the end of the row's text, so a row may begin with more than the name. The first
    // match wins: "sub" would also pick a row that ends in "mysub".
    void Select(const char* list, const std::string& text) {
        QListWidget* l = List(list);
        l->clearSelection();
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text().endsWith(ToQt(text))) {
                l->setCurrentItem(l->item(i));
                l->item(i)->setSelected(true);
                return;
            }
        ADD_FAILURE() << "not listed: " << text;
    }
    QColor Header() { return Find<QWidget>("PanelHeader")->palette().color(QPalette::Window); }

    // Declared before w, so the scripted dialogs exist when the window is built and are destroyed
    // after it. The same holds for the peer and the site folder.
    TScriptedDialogs dialogs;
    kel::FtpTestPeer peer;
    kel::TempDir site;
    TFormProvider w;
};

TEST_F(ProviderWindow, ConnectsUploadsDownloadsAndDisconnects) {
    kel::WriteBytes(site / "pages/index.htm", "<p>up</p>\r\n");
    kel::WriteBytes(peer.Home() + "/www/down.jpg", "jpeg");
    // Before a connection the transfer commands are off; Open is what lets them be switched on.
    EXPECT_FALSE(Find<QAction>("MenuCGI")->isEnabled());
    EXPECT_FALSE(Button("Button1")->isEnabled());
    EXPECT_FALSE(Button("BtUpload")->isEnabled());
    EXPECT_FALSE(Button("BtStop")->isEnabled());
    Open();
    EXPECT_EQ(QColor(166, 202, 240), Header());
    EXPECT_TRUE(Button("BtConnect")->isChecked());
    EXPECT_EQ(1, List("ListRemote")->count());

    SelectLocal("index.htm");
    ASSERT_TRUE(Button("BtUpload")->isEnabled());
    Button("BtUpload")->click();
    // An .htm file goes as text, so CR LF arrives as LF: 11 bytes become 10.
    EXPECT_EQ("<p>up</p>\n", kel::ReadBytes(peer.Home() + "/www/index.htm"));
    // Read through the "text" property, so the test does not depend on the class of the status
    // widget.
    EXPECT_EQ(ToQt("アップロード完了:1 件"), Find<QWidget>("StatusText")->property("text").toString());
    EXPECT_EQ(2, List("ListRemote")->count());

    Select("ListRemote", "down.jpg");
    // Upload may be on only while a local item is selected; choosing a remote row must not offer
    // it by itself.
    EXPECT_FALSE(Button("BtUpload")->isEnabled() && Local()->selectedItems().isEmpty());
    ASSERT_TRUE(Button("BtDownload")->isEnabled());
    Button("BtDownload")->click();
    EXPECT_EQ("jpeg", kel::ReadBytes(site / "pages/down.jpg"));
    ASSERT_EQ(2, Local()->topLevelItemCount());
    // The local view shows each member with its size, kind and date.
    QTreeWidgetItem* down = Local()->topLevelItem(0);
    EXPECT_EQ(ToQt("down.jpg"), down->text(0));
    // The file has 4 bytes; the size is shown in whole KB and a small file does not appear as 0
    // KB.
    EXPECT_EQ(ToQt("1 KB"), down->text(1));
    EXPECT_EQ(ToQt("jpg ファイル"), down->text(2));
    EXPECT_FALSE(down->text(3).isEmpty());

    // Queued before the click, because the click opens the dialog that asks for the folder name
    // and waits for the answer.
    dialogs.TextNext("sub");
    Button("BtMakeDir")->click();
    EXPECT_TRUE(pfs::IsDir(peer.Home() + "/www/sub"));
    Select("ListRemote", "sub");
    ASSERT_TRUE(Button("BtFolder")->isEnabled());
    Button("BtFolder")->click();
    EXPECT_EQ(ToQt("/www/sub"), Find<QLineEdit>("EditUpFolder")->text());

    Button("BtDisconnect")->click();
    EXPECT_FALSE(w.Model().Connected());
    EXPECT_EQ(QColor(192, 220, 192), Header());
    EXPECT_EQ(0, List("ListRemote")->count());
}

TEST_F(ProviderWindow, ConnectionFailureShowsTheErrorBox) {
    w.ShowSiteFolder({"テスト", "127.0.0.1:" + std::to_string(peer.Port()), kel::FtpTestPeer::kUser, "wrong",
                      "www", site / "pages"});
    // The answer has to be ready before the click, which shows the error box and returns after it
    // is closed.
    dialogs.AnswerNext(idOK);
    Button("BtConnect")->click();
    ASSERT_EQ(1u, dialogs.Shown().size());
    EXPECT_NE(std::string::npos, dialogs.Shown()[0].find("|ERROR "));
    // A click alone would leave the checkable button pressed, so a failed attempt has to set the
    // pair of buttons back to disconnected.
    EXPECT_FALSE(Button("BtConnect")->isChecked());
    EXPECT_TRUE(Button("BtDisconnect")->isChecked());
}

// The window keeps running during a large download: a timer of the test
// fires and sees the progress bar between its ends; "解除" pressed then
// disconnects once the download has ended.
TEST_F(ProviderWindow, StaysResponsiveDuringALargeTransfer) {
    // 64 << 20 is 67108864 bytes, enough for the transfer to span many ticks of the timer.
    kel::WriteBytes(peer.Home() + "/www/big.bin", std::string(64 << 20, 'b'));
    Open();
    int ticksWhileBusy = 0;
    bool midway = false;
    bool pressed = false;
    QTimer timer;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Ticks outside the download prove nothing and are not counted.
        if (!w.Model().Busy()) return;
        ++ticksWhileBusy;
        const int v = Find<QProgressBar>("ProgressBar")->value();
        // Both ends are left out: 0 would also be seen before the first data and 1000 after the
        // last.
        if (v > 0 && v < 1000) midway = true;
        if (midway && !pressed) {
            pressed = true;
            EXPECT_FALSE(Button("BtDownload")->isEnabled());
            EXPECT_TRUE(Button("BtStop")->isEnabled());
            // Pressed in the middle of the transfer, the button leaves a pending request behind.
            // The connection must still stand here, as the download is using it.
            Button("BtDisconnect")->click();
            EXPECT_TRUE(w.Model().Connected());
            EXPECT_TRUE(w.Model().DisconnectPending());
        }
    });
    timer.start();
    Select("ListRemote", "big.bin");
    // This click does not return until the download has ended. The ticks counted meanwhile show
    // that events are handled inside it.
    Button("BtDownload")->click();
    timer.stop();
    EXPECT_GT(ticksWhileBusy, 0);
    EXPECT_TRUE(midway);
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(w.Model().Busy());
    EXPECT_FALSE(w.Model().Connected());
    EXPECT_EQ(QColor(192, 220, 192), Header());
    // The file is missing because the request broke the download off; no partial file stays
    // behind.
    EXPECT_FALSE(pfs::Exists(site / "pages/big.bin"));
}

TEST(ProviderWindowSettings, TheLocalPanelKeepsItsWidthAndItsColumnWidths) {
    int kept = 0;
    // Four different widths, so values stored under the wrong column are noticed.
    const int columns[4] = {170, 61, 93, 118};
    {
        TFormProvider w;
        w.show();
        auto* split = w.findChild<QSplitter*>("SplitTransfer");
        ASSERT_NE(nullptr, split);
        split->setSizes({400, 100, 200});
        // The splitter fits the requested sizes to the room it has, so the width to compare is
        // read back rather than taken as 400.
        kept = split->sizes().value(0);
        auto* view = w.findChild<QTreeWidget*>("ShellView");
        ASSERT_EQ(4, view->columnCount());
        for (int c = 0; c < 4; ++c) view->header()->resizeSection(c, columns[c]);
        // The window is closed and destroyed before the registry is read, so the values must have
        // been written by then.
        w.close();
    }
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    EXPECT_EQ(kept, r.ReadInteger("Setting", "fmProvider.SiteWidth", 0));
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(columns[c], r.ReadInteger("Setting", "fmProvider.ShView" + std::to_string(c), 0)) << c;
    // A second window has nothing but the stored values to take its widths from.
    TFormProvider again;
    again.show();
    EXPECT_EQ(kept, again.findChild<QSplitter*>("SplitTransfer")->sizes().value(0));
    for (int c = 0; c < 3; ++c)  // the last column stretches to the view's edge
        EXPECT_EQ(columns[c], again.findChild<QTreeWidget*>("ShellView")->header()->sectionSize(c)) << c;
}

}  // namespace
