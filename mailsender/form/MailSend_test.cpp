/*
 * Drives the real window against a temporary program folder and an SMTP test peer. A test sets up
 * the folder, makes the window, puts parameters straight into the model and clicks the buttons;
 * then it looks at the status bar, the model's state, the log, the registry or the mails the peer
 * got. A click returns only when its transfer has ended, so results can be checked right after it.
 * A close that comes from the timer or during a transfer needs WaitFor, because it happens in the
 * message loop.
 */
#include "mailsender/form/MailSend.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <chrono>
#include <functional>

#include "shared/testing/SmtpTestPeer.h"
#include "shared/testing/Stopwatch.h"
#include "platform/registry/Registry.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"

namespace {

// Lets window messages run until `done` holds or `ms` have passed.
bool WaitFor(const std::function<bool()>& done, int ms) {
    // The condition is tested before the time, so one that already holds succeeds at once.
    // processEvents returns when no message waits, so this polls; the 20 ms only limit a round
    // with many messages.
    const kel::Stopwatch watch;
    while (!done()) {
        if (watch.Ms() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// gtest makes a new fixture object for each test, so each has its own folder and its own peer.
class FormMailTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The ROOT line names the temporary folder, and Options() makes its Home the program
        // folder. Log() then reads the log below the same root.
        kel::WriteBytes(root / "Home/Setup.dat", "ROOT\t" + root.path() + "\r\n");
        kel::WriteBytes(root / "Log/.keep", "");
    }
    TCorvickOptions Options() const {
        TCorvickOptions o;
        o.programDir = root / "Home";
        o.connectTimeoutMs = 2000;
        // Longer than the 4000 ms that CloseStopsTheTransfer allows, so a transfer that merely ran
        // into its timeout would fail that test.
        o.transferTimeoutMs = 8000;
        return o;
    }
    std::string Log() const { return kel::ReadBytes(root / "Log/Corvick.log"); }
    void StartPeer() {
        std::string err;
        // A failed ASSERT leaves only this helper; the test is marked as failed but goes on.
        ASSERT_TRUE(peer.Start(err)) << err;
    }
    // Sets the four required values (server, EHLO name, sender's address and name) with subject
    // and recipient. StartPeer comes first in the tests, so that peer.Server() names a running
    // peer.
    void FillParm(TCorvick& m, const std::string& to) {
        m.Parm()[kSmtpHost] = peer.Server();
        m.Parm()[kSmtpUserId] = "client.test";
        m.Parm()[kSmtpFrom] = "from@example.jp";
        m.Parm()[kSmtpFromName] = "手動";
        m.Parm()[kSmtpSubject] = "手動送信";
        m.Parm()[kSmtpTo] = to;
    }

    kel::TempDir root;
    kel::SmtpTestPeer peer;
};

// One argument: the window, minimised, at its stored place; it ends by itself
// when the exit timer fires and writes its place.
TEST_F(FormMailTest, ManualWindowEndsByItsExitTimer) {
    {
        // Stored before the window is made, since its constructor reads the place.
        reg::TRegIniFile r(reg::RegKey::Common);
        ASSERT_TRUE(r.WriteInteger("Window", "fmDrumlin.Left", 123));
        ASSERT_TRUE(r.WriteInteger("Window", "fmDrumlin.Top", 45));
    }
    TCorvickOptions o = Options();
    o.exitTime = std::chrono::milliseconds(500);
    // One argument is below the two that a batch run needs.
    TFormMail f({"only-one"}, o);
    EXPECT_FALSE(f.Model().BatchMode());
    EXPECT_EQ(FromQt(f.windowTitle()), "メール送信処理");
    EXPECT_EQ(f.pos(), QPoint(123, 45));
    EXPECT_EQ(FromQt(f.Pages()->tabText(f.Pages()->indexOf(f.TabMail()))), "送信条件設定");
    EXPECT_FALSE(f.Pages()->isTabVisible(f.Pages()->indexOf(f.TabZyn())));
    EXPECT_EQ(FromQt(f.BtConnect()->text()), "Connect(&N)");
    EXPECT_EQ(FromQt(f.BtDisconnect()->text()), "Disconnect(&D)");
    EXPECT_EQ(FromQt(f.BtSend()->text()), "メール送信(&S)");
    ASSERT_FALSE(f.menuBar()->actions().isEmpty());
    EXPECT_EQ(FromQt(f.menuBar()->actions()[0]->text()), "閉じる(&C)");
    f.show();
    EXPECT_TRUE(f.windowState() & Qt::WindowMinimized);

    // Nothing but the exit timer closes the window here; 5000 ms leave ample room for its 500.
    EXPECT_TRUE(WaitFor([&] { return !f.isVisible(); }, 5000));
    const std::string log = Log();
    EXPECT_NE(log.find(" glOnline"), std::string::npos);
    EXPECT_NE(log.find("作動 (ExitTimer)"), std::string::npos);
    reg::TRegIniFile r(reg::RegKey::Common);
    // The place must come back unchanged although the window was minimised all along. The default
    // of -1 would show a missing value.
    EXPECT_EQ(r.ReadInteger("Window", "fmDrumlin.Left", -1), 123);
    EXPECT_TRUE(r.ValueExists("Window", "fmDrumlin.Width"));
    EXPECT_TRUE(r.ValueExists("Window", "fmDrumlin.Height"));
}

// The buttons: connect, then send the memo's text to the To value.
TEST_F(FormMailTest, ButtonsSendTheMemo) {
    StartPeer();
    TFormMail f({}, Options());
    FillParm(f.Model(), "to@example.jp");
    f.show();
    // Set after the constructor, which fills the memo itself.
    f.MemoBody()->setPlainText(ToQt("手で書いた本文\n二行目"));
    f.BtConnect()->click();
    EXPECT_EQ(f.Model().State(), kSendConnected);
    f.BtSend()->click();
    EXPECT_EQ(FromQt(f.statusBar()->currentMessage()), "成功");
    f.BtDisconnect()->click();
    EXPECT_EQ(FromQt(f.statusBar()->currentMessage()), "接続は解除されました");

    const auto mails = peer.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].rcpt, (std::vector<std::string>{"to@example.jp"}));
    EXPECT_EQ(mails[0].hdrSubject, "手動送信");
    const std::string body = mails[0].data.substr(mails[0].data.find("\r\n\r\n") + 4);
    // The lines in ISO-2022-JP, each back in ASCII before its CR LF. A backslash is the second
    // byte of a character here: 本 is "K\" and 目 is "L\". The memo's last line has no break, yet it
    // is sent with one.
    EXPECT_EQ(body, "\x1b$B<j$G=q$$$?K\\J8\x1b(B\r\n\x1b$BFs9TL\\\x1b(B\r\n");
    f.close();
}

// Without parameters the buttons report their failure and nothing breaks.
TEST_F(FormMailTest, ButtonsWithoutParameters) {
    TFormMail f({}, Options());
    // With no server set, connecting must end in the failed state, and the send after it must
    // still put a message in the status bar.
    f.BtConnect()->click();
    EXPECT_EQ(f.Model().State(), kSendFailed);
    f.BtSend()->click();
    EXPECT_FALSE(f.statusBar()->currentMessage().isEmpty());
    f.close();
    EXPECT_FALSE(f.isVisible());
}

// Closing the window while a mail is on its way stops the transfer; the
// window closes as soon as it has returned.
TEST_F(FormMailTest, CloseStopsTheTransfer) {
    StartPeer();
    TFormMail f({}, Options());
    FillParm(f.Model(), "slow@example.jp");
    f.show();
    // Armed before the click, because click() does not return until the transfer ends. The timer
    // fires inside it, when the model lets messages run.
    QTimer::singleShot(300, &f, [&] { f.close(); });
    const kel::Stopwatch watch;
    f.BtSend()->click();
    EXPECT_LT(watch.Ms(), 4000);
    // The window may still be visible when click() returns, as the delayed close is only queued
    // then.
    EXPECT_TRUE(WaitFor([&] { return !f.isVisible(); }, 3000));
    EXPECT_EQ(f.Model().State(), kSendFailed);
    EXPECT_TRUE(peer.Mails().empty());
}

}  // namespace
