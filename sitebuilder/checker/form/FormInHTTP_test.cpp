// The crawl engine window: its test panel against the HTTP fixture server,
// and a crawl driven by the window's own timers.
#include "sitebuilder/checker/form/FormInHTTP.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/fs/Fs.h"
#include "shared/gui/QtText.h"
#include "shared/testing/HttpTestPeer.h"
#include "shared/testing/Stopwatch.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/checker/CheckerTestRows.h"

namespace {

// Gives each test a window of its own, built directly instead of through EnsureFormInHTTP, with
// settings and history kept in a temporary directory. The helpers reach the widgets by object
// name, so those names are part of what the tests depend on.
struct Panel : ::testing::Test {
    kel::TempDir tmp;
    TFormInHTTP* w = nullptr;
    void SetUp() override {
        // Must come before the window is made, since its constructor already reads the window
        // place and the proxy settings.
        setenv("KELVODRA_CONFIG_DIR", (tmp / "config").c_str(), 1);
        pfs::MakeDirs(tmp / "config");
        w = new TFormInHTTP(nullptr);
        // The constructor has already tried the default file; from here on, loading and the save
        // on close use this one.
        w->historyFile = tmp / "history.dat";
    }
    // The destructor stops and joins a request that a failed test left running.
    void TearDown() override { delete w; }
    QComboBox* Combo(const char* name) { return w->findChild<QComboBox*>(name); }
    QPushButton* Button(const char* name) { return w->findChild<QPushButton*>(name); }
    std::string Memo(const char* name) { return FromQt(w->findChild<QPlainTextEdit*>(name)->toPlainText()); }
    // Changing the edit text emits the same signal as typing, so UrlChanged runs.
    void SetUrl(const std::string& url) { Combo("cbURL")->setEditText(ToQt(url)); }
    std::string Url() { return FromQt(Combo("cbURL")->currentText()); }
    // Runs the window until the request ended (at most 20 s).
    bool WaitDone() {
        // qWait runs the event loop, and this is essential: Busy ends only when the queued
        // PanelDone is delivered, so a plain sleep would use up all 400 turns.
        for (int i = 0; i < 400 && w->Busy(); ++i) QTest::qWait(50);
        return !w->Busy();
    }
};

// Follows the link between URL text and SSL box in both directions: a ticked box rewrites the
// scheme, an https text in any letter case ticks the box, and an empty URL turns "Go!" off.
TEST_F(Panel, UrlAndSslBoxFollowEachOther) {
    QCheckBox* ssl = w->findChild<QCheckBox*>("cbSSL");
    EXPECT_FALSE(Button("btnGo")->isEnabled());
    SetUrl("http://a.test/x");
    EXPECT_TRUE(Button("btnGo")->isEnabled());
    EXPECT_FALSE(ssl->isChecked());
    ssl->setChecked(true);
    EXPECT_EQ("https://a.test/x", Url());
    ssl->setChecked(false);
    EXPECT_EQ("http://a.test/x", Url());
    SetUrl("b.test/y");
    ssl->setChecked(true);
    EXPECT_EQ("https://b.test/y", Url());
    // Unticked first, so that the upper-case URL in the next step has to tick it again.
    ssl->setChecked(false);
    SetUrl("HTTPS://c.test/");
    EXPECT_TRUE(ssl->isChecked());
    SetUrl("");
    EXPECT_FALSE(Button("btnGo")->isEnabled());
}

TEST_F(Panel, HeadShowsTheResponseHeadersAndTheUrlListIsKept) {
    kel::HttpTestPeer peer;
    std::string err;
    ASSERT_TRUE(peer.Start(err)) << err;
    kel::WriteBytes(peer.Site() + "/index.html", "<title>x</title>");
    w->show();
    SetUrl(peer.Url("/index.html"));
    Combo("cbMethod")->setCurrentIndex(0);  // Head
    QTest::mouseClick(Button("btnGo"), Qt::LeftButton);
    ASSERT_TRUE(WaitDone());
    const std::string page = Memo("mePage");
    EXPECT_NE(std::string::npos, page.find("\nContent-Type: text/html\n")) << page;
    EXPECT_NE(std::string::npos, page.find("\nDate: ")) << page;
    // The page memo shows just two headers; this one can be found only in the raw response text.
    EXPECT_NE(std::string::npos, Memo("meResponse").find("Last-Modified: "));
    // The server saw exactly one request, and with the chosen method.
    EXPECT_EQ("HEAD /index.html\n", peer.Requests());
    EXPECT_TRUE(Button("btnGo")->isEnabled());
    EXPECT_FALSE(Button("btnStop")->isEnabled());
    // Closing is what writes the history file. The URL is in the list because GoClick put it
    // there; setting the text alone would not have added it.
    w->close();
    std::string history;
    ASSERT_TRUE(pfs::ReadFile(tmp / "history.dat", history));
    EXPECT_EQ(peer.Url("/index.html") + "\r\n", history);
}

// Sends two posts from the same window, first the memo's text and then a file, and reads the
// source used from what the server echoes.
TEST_F(Panel, PostSendsTheDataOrTheChosenFile) {
    kel::HttpTestPeer peer;
    std::string err;
    ASSERT_TRUE(peer.Start(err)) << err;
    kel::WriteBytes(tmp / "post.txt", "from=file");
    w->show();
    SetUrl(peer.Url("/_echo"));
    Combo("cbMethod")->setCurrentIndex(2);  // Post
    w->findChild<QLineEdit*>("edContentType")->setText("application/x-www-form-urlencoded");
    w->findChild<QPlainTextEdit*>("mePostData")->setPlainText("from=memo");
    QTest::mouseClick(Button("btnGo"), Qt::LeftButton);
    ASSERT_TRUE(WaitDone());
    // "1.0" is the first item of the protocol box, which this test leaves alone.
    EXPECT_NE(std::string::npos, Memo("mePage").find("POST /_echo HTTP/1.0"));
    EXPECT_NE(std::string::npos, Memo("mePage").find("\nfrom=memo"));
    // Leaving the file field with a name selects the file.
    QLineEdit* file = w->findChild<QLineEdit*>("edPostFile");
    file->setText(ToQt(tmp / "post.txt"));
    // setText does not emit editingFinished, so the signal of a user leaving the field is sent by
    // hand.
    emit file->editingFinished();
    EXPECT_TRUE(Memo("mePostData").empty());
    QTest::mouseClick(Button("btnGo"), Qt::LeftButton);
    ASSERT_TRUE(WaitDone());
    EXPECT_NE(std::string::npos, Memo("mePage").find("\nfrom=file"));
    // The content type entered above applies to the file as well as to the memo's text.
    EXPECT_NE(std::string::npos, Memo("mePage").find("application/x-www-form-urlencoded"));
}

// Makes the same request twice, with and without a row in the bound context. No crawl is started;
// the row alone decides whether the response memo is filled.
TEST_F(Panel, ResponseMemoShowsWhatWasReceivedOnlyOutsideACrawl) {
    kel::HttpTestPeer peer;
    std::string err;
    ASSERT_TRUE(peer.Start(err)) << err;
    kel::WriteBytes(peer.Site() + "/page.html", "<title>P</title>\r\nline 2");
    TCrawlContext c;
    c.list.rows.push_back(RowOf({{kColURL, peer.Url("/page.html")}}));
    w->Bind(c, nullptr);
    w->show();
    SetUrl(peer.Url("/page.html"));
    w->findChild<QLineEdit*>("edUsername")->setText("visitor");
    w->findChild<QLineEdit*>("edPassword")->setText("s3cret-word");
    // A crawl has listed rows: nothing is shown.
    QTest::mouseClick(Button("btnGo"), Qt::LeftButton);
    ASSERT_TRUE(WaitDone());
    EXPECT_NE(std::string::npos, Memo("mePage").find("<title>P</title>"));
    EXPECT_EQ("", Memo("meResponse"));
    // The window points to this same context, so the change is seen without binding again.
    c.list.rows.clear();
    QTest::mouseClick(Button("btnGo"), Qt::LeftButton);
    ASSERT_TRUE(WaitDone());
    const std::string shown = Memo("meResponse");
    // Position 0 shows both that the status line comes first and that the earlier request left
    // nothing behind.
    EXPECT_EQ(0u, shown.find("HTTP/1.0 200 ")) << shown;
    EXPECT_NE(std::string::npos, shown.find("\nContent-type: text/html\n")) << shown;
    // The page was written with CRLF between its lines. Its CR is gone here, as are those of the
    // headers and of the blank line before the body.
    EXPECT_NE(std::string::npos, shown.find("\n\n<title>P</title>\nline 2")) << shown;
    // The memo takes received data only, so the login sent with the request must not show up in
    // it.
    EXPECT_EQ(std::string::npos, shown.find("s3cret-word")) << shown;
    EXPECT_EQ(std::string::npos, shown.find("Authorization")) << shown;
    EXPECT_EQ(std::string::npos, Memo("meLog").find("s3cret-word"));
}

// A timer presses "Stop" on its tenth tick, about 200 ms in. Ticks are counted only while the
// event loop runs, so a request that blocked the window would never be stopped and the server's
// hold would run out.
TEST_F(Panel, StopEndsAHeldRequestWhileTheWindowAnswers) {
    kel::HttpTestPeer peer;
    std::string err;
    ASSERT_TRUE(peer.Start(err)) << err;
    w->show();
    SetUrl(peer.Url("/_hold"));
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // "Stop" once the window has shown it answers.
        if (++ticks == 10) QTest::mouseClick(Button("btnStop"), Qt::LeftButton);
    });
    timer.start(20);
    kel::Stopwatch watch;
    QTest::mouseClick(Button("btnGo"), Qt::LeftButton);
    // Checked before the event loop runs again, so the button is still as GoClick left it.
    EXPECT_TRUE(Button("btnStop")->isEnabled());
    ASSERT_TRUE(WaitDone());
    EXPECT_GE(ticks, 10);
    // Half the hold time leaves room for a slow machine, yet an answer that was waited for could
    // not pass.
    EXPECT_LT(watch.Ms(), 30000);  // the server holds its answer for 60 s
    // A stopped request counts as a failure: its text goes to the log and the page stays empty.
    EXPECT_TRUE(Memo("mePage").empty());
    EXPECT_NE(std::string::npos, Memo("meLog").find("stopped"));
}

// Runs a real crawl from one start page with two links, which must end as three finished rows. The
// event loop alone moves it on: the window's timers drive the engine, and the test supplies the
// heartbeat.
TEST_F(Panel, WindowTimersRunACrawl) {
    kel::HttpTestPeer peer;
    std::string err;
    ASSERT_TRUE(peer.Start(err)) << err;
    kel::WriteBytes(peer.Site() + "/index.html", "<a href=\"a.html\">a</a><a href=\"b.html\">b</a>");
    kel::WriteBytes(peer.Site() + "/a.html", "<title>A</title>");
    kel::WriteBytes(peer.Site() + "/b.html", "<title>B</title>");
    TCrawlContext c;
    c.s.EditThreadMax = "2";
    // Overrides only the end report, which the loop below waits for; the other reports keep the
    // base class's handling.
    struct : THttpEngineView {
        std::string ended;
        void EndSite(const std::string& reason) override { ended = reason; }
    } view;
    // The order matters: Bind makes the engine that Engine() returns, and the client settings are
    // in place before the crawl begins.
    w->Bind(c, &view);
    w->SetInitHTTP(false, "", "");
    BeginUrlCrawl(c, w->Engine(), peer.Url("/index.html"));
    // The crawl window's one-second heartbeat.
    QTimer beat;
    // The window does not call Heartbeat itself, so the test takes the part of its caller.
    QObject::connect(&beat, &QTimer::timeout, [&] { w->Engine().Heartbeat(); });
    beat.start(1000);
    // Waits at most 600 times 50 ms, about 30 s, and leaves as soon as a reason has been reported.
    for (int i = 0; i < 600 && view.ended.empty(); ++i) QTest::qWait(50);
    EXPECT_EQ("CheckSiteEnd", view.ended);
    // An assertion that ends the test, because row 2 is read below and must exist.
    ASSERT_EQ(3u, c.list.rows.size());
    for (const TResultRow& r : c.list.rows) EXPECT_EQ(kStDone, r[kColState]) << r[kColURL];
    EXPECT_EQ("B", c.list.rows[2][kColTitle]);
    // Each fetch put its URL into the panel's URL box; the last was b.html.
    EXPECT_EQ(c.list.rows[2][kColURL], Url());
    EXPECT_NE(std::string::npos, Url().rfind("/b.html"));
}

}  // namespace
