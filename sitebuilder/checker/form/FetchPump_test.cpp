// A request made on the window thread lets the window run: its timers fire
// while the server holds the answer, and a stop from the window ends the
// request at once.
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/net/Http.h"
#include "shared/testing/HttpTestPeer.h"
#include "shared/testing/Stopwatch.h"

namespace {

TEST(FetchPump, TimersFireAndStopEndsAHeldRequest) {
    kel::HttpTestPeer peer;
    std::string err;
    ASSERT_TRUE(peer.Start(err)) << err;
    pnet::HttpClient client;
    client.SetPump([] { QApplication::processEvents(QEventLoop::AllEvents, 50); });
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // The "Stop" of the window, once the window has shown it answers.
        if (++ticks == 10) client.Stop();
    });
    timer.start(20);
    pnet::HttpRequest q;
    q.url = peer.Url("/_hold");
    pnet::HttpResponse r;
    kel::Stopwatch watch;
    EXPECT_EQ(pnet::HttpResult::Stopped, client.Fetch(q, r, err));
    EXPECT_EQ(10, ticks);
    EXPECT_LT(watch.Ms(), 30000);  // the server holds its answer for 60 s
    EXPECT_EQ(0, r.status);
}

}  // namespace
