// The fetch engine: its timer steps ticked by hand with a scripted client and
// clock, and whole crawls against the HTTP fixture server.
#include "sitebuilder/checker/HttpEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/fs/Fs.h"
#include "shared/testing/HttpTestPeer.h"
#include "shared/testing/Stopwatch.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/checker/CheckerTestRows.h"
#include "sitebuilder/checker/MlCommon.h"

namespace {

// ---- A scripted client ----

// Pages by URL; a URL in `hang` answers only once stopped (and then with a
// page, as a late answer would), one in `stall` reports the end of its
// transfer and then waits until stopped; any other URL fails as a 404.
struct FakeSite {
    // The three sets are tried in the order stall, hang, pages, so a URL in one of the first two
    // gets its special ending even if it also has a page here.
    std::map<std::string, std::string> pages;
    std::set<std::string> hang, stall;
};

// Get runs on the engine's worker thread and Stop on the window thread, so the stop flag and the
// wait for it share one mutex. A stalled or hanging fetch has no time limit of its own: its worker
// ends only through Stop, which makes these tests depend on the engine stopping what it gives up.
class FakeFetch : public TCrawlFetch {
public:
    explicit FakeFetch(const FakeSite& site) : site_(site) {}
    pnet::HttpResult Get(const std::string& url, const std::string&, bool, const pnet::HttpEvents& ev,
                         TCrawlReply& reply, std::string& err) override {
        reply.finalUrl = url;
        reply.contentType = "text/html";
        std::string& body = reply.body;
        ev.status("Connecting");
        // Reporting the end of work without handing over a page leaves the slot at kSlotGot with
        // nothing to analyse, the state the idle pass has to clear. No "disconnected" event is
        // sent on this path.
        if (site_.stall.count(url)) {
            ev.workEnd();
            std::unique_lock<std::mutex> lock(m_);
            // The predicate matters when Stop comes before the wait: the flag is already set, so
            // the wait returns at once and no wake-up is lost.
            cv_.wait(lock, [this] { return stopped_; });
            return pnet::HttpResult::Stopped;
        }
        if (site_.hang.count(url)) {
            std::unique_lock<std::mutex> lock(m_);
            cv_.wait(lock, [this] { return stopped_; });
            // The stopped fetch goes on below as an ordinary success with events, a page and Ok.
            // The engine therefore can't tell from the result that the answer is late; it has to
            // drop it by the slot's generation.
            body = "<title>late</title>";
        } else if (site_.pages.count(url)) {
            body = site_.pages.at(url);
        } else {
            // The connection end is reported before the error is returned, so a failing fetch
            // sends its events in the same order as one that succeeds.
            ev.disconnected();
            err = "HTTP site.test:80: HTTP/1.0 404 Not Found";
            return pnet::HttpResult::Failed;
        }
        // The whole body counts as one piece: the announced size and the amount done are equal.
        ev.workBegin(static_cast<std::int64_t>(body.size()));
        ev.work(static_cast<std::int64_t>(body.size()));
        ev.workEnd();
        ev.disconnected();
        return pnet::HttpResult::Ok;
    }
    void Stop() override {
        std::lock_guard<std::mutex> lock(m_);
        // The flag is never cleared, so a fetch object serves one transfer; a stop that comes
        // early ends the wait of a later Get as well.
        stopped_ = true;
        cv_.notify_all();
    }

private:
    // Workers read the site through this reference without a lock. Tests fill it before the crawl
    // begins and leave it unchanged while fetches run, and the site must outlive every worker.
    const FakeSite& site_;
    std::mutex m_;
    std::condition_variable cv_;
    bool stopped_ = false;
};

class FakeHttp : public TCrawlHttp {
public:
    FakeSite site;
    std::unique_ptr<TCrawlFetch> NewFetch(int, const std::string&) override {
        return std::make_unique<FakeFetch>(site);
    }
};

// Keeps what the engine shows for later checks. An empty `ended` means that no crawl end was
// reported; otherwise it holds the reason.
class Recorder : public THttpEngineView {
public:
    std::vector<std::string> pages;
    std::string ended;
    void SlotPage(int, const std::string& text) override {
        // Empty texts are dropped so that `pages` holds page contents only, not clearings of the
        // memo.
        if (!text.empty()) pages.push_back(text);
    }
    void EndSite(const std::string& reason) override { ended = reason; }
};

const std::string kStart = "http://site.test/index.html";
std::string At(const char* name) { return std::string("http://site.test/") + name; }

// A crawl by hand: the scripted client, a clock the test moves, a log.
struct ManualCrawl {
    TCrawlContext c;
    FakeHttp http;
    // The engine keeps references to the context and the client, so both are declared before it:
    // they exist when it is built and are still there when its destructor joins the workers.
    THttpEngine engine{c, http};
    Recorder view;
    // The unit is days, so a second is 1.0 / 86400. The time moves only where a test changes it,
    // however long the real threads take.
    TDateTime t = 46000.5;
    std::vector<std::string> log;

    explicit ManualCrawl(const char* threads) {
        // Has to be set before Begin, because the engine reads the thread count when a crawl
        // starts.
        c.s.EditThreadMax = threads;
        c.log = [this](const std::string& line) { log.push_back(line); };
        engine.now = [this] { return t; };
        engine.view = &view;
    }
    void Begin() { BeginUrlCrawl(c, engine, kStart); }
    // Carries out the workers' events until `done` holds (at most 10 s).
    template <class Pred>
    bool Settle(Pred done) {
        // Rows and slots change only when Drain carries events out on this thread, so the
        // condition is tested after each Drain. No timer step is called here: a waiting row stays
        // waiting while a test settles.
        for (int i = 0; i < 200; ++i) {
            engine.Drain();
            if (done()) return true;
            engine.WaitForEvents(50);
        }
        return false;
    }
    int Row(const std::string& url) const {
        for (std::size_t i = 0; i < c.list.rows.size(); ++i)
            if (c.list.rows[i][kColURL] == url) return static_cast<int>(i);
        return -1;
    }
    std::string State(const std::string& url) const {
        const int row = Row(url);
        // A URL that was never listed gives a text that equals no state, so a failed comparison
        // shows that the row is absent.
        return row < 0 ? "(none)" : c.list.rows[row][kColState];
    }
    bool Logged(const std::string& text) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    // The start page fetched and analysed; the analysis starts the fetch of
    // its first link in the slot it freed.
    void StartPage() {
        Begin();
        engine.TimerMain();
        // The fetch must be complete before the header tick, since a tick that finds no fetched
        // page would only count as idle.
        ASSERT_TRUE(Settle([&] { return State(kStart) == kStEnd; }));
        engine.TimerHeader();
        ASSERT_EQ(kStDone, State(kStart));
    }
    // Fetch ticks a second apart; while the header timer is on, a header
    // tick with nothing to analyse runs the fetch tick.
    void Fetch(int fetches) {
        for (int i = 0; i < fetches; ++i) {
            // Moving the clock first gives each fetch a start time of its own, which is what
            // decides later which one is the oldest.
            t += 1.0 / 86400;
            if (engine.timerHeader.enabled)
                engine.TimerHeader();
            else
                engine.TimerMain();
        }
    }
};

// The names are relative, so "a.html" on the start page is listed as At("a.html"). Their order on
// the page is the order in which the tests expect the rows to be fetched.
std::string Links(std::initializer_list<const char*> names) {
    std::string page = "<title>start</title>";
    for (const char* n : names) page += std::string("<a href=\"") + n + "\">" + n + "</a>";
    return page;
}

TEST(HttpEngine, SlotsBusyFor120SecondsStopTheOldestFetchAndItsLateAnswerChangesNothing) {
    ManualCrawl m("2");
    m.http.site.pages = {{kStart, Links({"a.html", "b.html", "c.html"})}, {At("a.html"), "<title>A</title>"}};
    m.http.site.hang = {At("b.html"), At("c.html")};
    m.StartPage();  // slot 0: a
    m.Fetch(1);     // slot 1: b, a second later
    ASSERT_TRUE(m.Settle([&] { return m.State(At("a.html")) == kStEnd; }));
    // With the start page at second 0, a starts at 0, b at 1 and c at 2. The oldest running fetch
    // is then b in slot 1, not c in slot 0, so choosing by slot number would stop the wrong one.
    m.t += 1.0 / 86400;
    m.engine.TimerHeader();  // analyses a; slot 0: c, after b
    ASSERT_EQ(kStGetting, m.State(At("c.html")));
    m.engine.TimerHeader();  // nothing to analyse: the first fetch tick without a free slot
    // The tick above was the first without a free slot, so these bring the count to 1199 and b
    // must still be running. The next one is the 1200th, which at 100 ms a tick makes 120 seconds.
    // The test clock stands still meanwhile: ticks are counted, not clock time.
    for (int i = 0; i < 1198; ++i) m.engine.TimerMain();
    EXPECT_EQ(kStGetting, m.State(At("b.html")));
    m.engine.TimerMain();
    EXPECT_EQ(kStFail, m.State(At("b.html")));
    EXPECT_EQ(kStGetting, m.State(At("c.html")));
    EXPECT_EQ(kSlotFree, m.engine.Slot(1).mode);
    EXPECT_TRUE(m.Logged("   OldThread = 1"));
    // b's worker answers once stopped; its answer is dropped.
    ASSERT_TRUE(m.Settle([&] { return m.engine.Workers() == 1; }));
    m.engine.TimerHeader();
    EXPECT_EQ(kStFail, m.State(At("b.html")));
    // Still one failure: the late answer neither completes the row nor counts it a second time.
    EXPECT_EQ(1, m.c.list.CtShippai);
    EXPECT_TRUE(m.engine.Slot(1).page.empty());
}

TEST(HttpEngine, IdleHeaderTicksReleaseSlotsOneStuckFetchPerPassThenEndTheCrawl) {
    ManualCrawl m("3");
    m.http.site.pages = {{kStart, Links({"e.html", "h1.html", "h2.html"})}};
    m.http.site.stall = {At("e.html")};
    m.http.site.hang = {At("h1.html"), At("h2.html")};
    m.StartPage();
    m.Fetch(2);
    // A transfer that reported its end but brings no page.
    ASSERT_TRUE(m.Settle([&] { return m.engine.Slot(0).mode == kSlotGot; }));
    // Discards the idle ticks spent while the fetches were being set up, so that the count below
    // is exact.
    m.engine.HeaderTicks = 0;
    // The limit is passed only above 150, so 150 idle ticks change nothing and the 151st runs the
    // idle pass.
    for (int i = 0; i < 150; ++i) m.engine.TimerHeader();
    EXPECT_EQ(kStGetting, m.State(At("e.html")));
    EXPECT_EQ(kStGetting, m.State(At("h1.html")));
    m.engine.TimerHeader();
    // One pass clears the finished but pageless slot as "error" and also gives up one running
    // fetch, h1. The second running fetch, h2, has to wait for another pass.
    EXPECT_EQ(kStError, m.State(At("e.html")));
    EXPECT_EQ(kStFail, m.State(At("h1.html")));
    EXPECT_EQ(kStGetting, m.State(At("h2.html")));
    EXPECT_TRUE(m.Logged("××××× Not Found"));
    // Up to 151 ticks allow one more full count. This round gives up h2; the next finds no row
    // waiting and nothing in flight, and ends the crawl. The clock does not move, so it is the
    // idle count that brings the end.
    for (int i = 0; i < 151 && !m.engine.Ended(); ++i) m.engine.TimerHeader();
    EXPECT_EQ(kStFail, m.State(At("h2.html")));
    for (int i = 0; i < 151 && !m.engine.Ended(); ++i) m.engine.TimerHeader();
    EXPECT_TRUE(m.engine.Ended());
    EXPECT_FALSE(m.view.ended.empty());
    EXPECT_FALSE(m.c.stopEnabled);
    // Workers are joined while events are drained, so the count falls to 0 only through further
    // Drain calls after the crawl has ended.
    EXPECT_TRUE(m.Settle([&] { return m.engine.Workers() == 0; }));
}

TEST(HttpEngine, AnErrorIsProgressAndTheIdlePassTakesWaitingRowsBeforeItEnds) {
    ManualCrawl m("1");
    m.http.site.pages = {{kStart, Links({"missing.html", "ok.html"})}, {At("ok.html"), "<title>OK</title>"}};
    m.StartPage();  // slot 0: missing.html
    // A nonzero start value makes the reset visible: the error has to bring it back to 0.
    m.engine.HeaderTicks = 100;
    ASSERT_TRUE(m.Settle([&] { return m.State(At("missing.html")) == kStError; }));
    EXPECT_EQ(0, m.engine.HeaderTicks);
    EXPECT_EQ(1, m.c.list.CtShippai);
    // An idle pass with a row still waiting goes on with it.
    ASSERT_EQ(kStWait, m.State(At("ok.html")));
    // One tick more makes 151 and triggers the idle pass at once, without ticking through the
    // whole count.
    m.engine.HeaderTicks = 150;
    m.engine.TimerHeader();
    EXPECT_FALSE(m.engine.Ended());
    EXPECT_EQ(kStGetting, m.State(At("ok.html")));
    ASSERT_TRUE(m.Settle([&] { return m.State(At("ok.html")) == kStEnd; }));
    m.engine.TimerHeader();
    EXPECT_EQ(kStDone, m.State(At("ok.html")));
}

TEST(HttpEngine, CrawlEndWaitsForTheTimeOutThenCancelsWhatIsInFlight) {
    // "タイムアウト" is a decimal number of seconds, 300 when it is none.
    const struct { const char* timeOut; double before, after; } cases[] = {
        {"300", 299, 301}, {"x", 299, 301}, {"1.5", 1, 2}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.timeOut);
        ManualCrawl m("2");
        m.c.s.EditTimeOut = k.timeOut;
        m.http.site.pages = {{kStart, Links({"h.html"})}};
        m.http.site.hang = {At("h.html")};
        m.StartPage();
        // StartPage leaves the clock alone, so this is also the time at which the crawl began.
        // Both checks below are measured from it, not from each other.
        const TDateTime started = m.t;
        m.t = started + k.before / 86400;
        EXPECT_FALSE(m.engine.CheckSiteEnd());
        EXPECT_EQ(kStGetting, m.State(At("h.html")));
        m.t = started + k.after / 86400;
        EXPECT_TRUE(m.engine.CheckSiteEnd());
        EXPECT_EQ("CheckSiteEnd", m.view.ended);
        EXPECT_EQ(kStFail, m.State(At("h.html")));
        EXPECT_TRUE(m.Settle([&] { return m.engine.Workers() == 0; }));
    }
}

TEST(HttpEngine, FetchEndsOfOneSlot) {
    // A page slower than "経過(秒)" is analysed all the same.
    {
        ManualCrawl m("1");
        m.http.site.pages = {{kStart, "<title>T</title>"}};
        m.Begin();
        m.engine.TimerMain();
        // The clock is moved after the start and before any event is drained. The end of the fetch
        // is therefore timed at 31 seconds against KeikaMax 30, however fast the worker really
        // was.
        m.t += 31.0 / 86400;
        ASSERT_TRUE(m.Settle([&] { return m.State(kStart) == kStEnd; }));
        EXPECT_TRUE(m.Logged("Limit Over  Keika Max ( 31 / 30)"));
        m.engine.TimerHeader();
        EXPECT_EQ(kStDone, m.State(kStart));
        EXPECT_EQ("T", m.c.list.rows[0][kColTitle]);
    }
    // A failed start row (row 0) becomes "エラー" and frees its slot.
    {
        ManualCrawl m("1");
        m.Begin();
        m.engine.TimerMain();
        // No page is scripted, so the start URL fails as a 404. Waiting for the worker to be
        // joined ensures that all its events have been carried out.
        ASSERT_TRUE(m.Settle([&] { return m.engine.Workers() == 0; }));
        EXPECT_EQ(kStError, m.State(kStart));
        EXPECT_EQ(kSlotFree, m.engine.Slot(0).mode);
    }
    // A fetched page whose row is "完了" already frees its slot unanalysed.
    {
        ManualCrawl m("1");
        m.http.site.pages = {{kStart, Links({"a.html"})}};
        m.Begin();
        m.engine.TimerMain();
        ASSERT_TRUE(m.Settle([&] { return m.State(kStart) == kStEnd; }));
        // Changes the row behind the engine's back, between fetch and analysis, to reach the
        // branch for a row that is done already.
        m.c.list.rows[0][kColState] = kStDone;
        m.engine.TimerHeader();
        EXPECT_TRUE(m.Logged("HT_SUCCESS"));
        EXPECT_EQ(kSlotFree, m.engine.Slot(0).mode);
        // The page links to a.html, so a single row proves that its links were not read.
        EXPECT_EQ(1u, m.c.list.rows.size());
        int slot = -1;
        EXPECT_TRUE(m.engine.CheckThreadMax(slot));
    }
}

TEST(HttpEngine, FolderCrawlReadsLocalPagesWithoutWorkers) {
    kel::TempDir dir;
    kel::WriteBytes(dir / "index.html", "<title>top</title><a href=\"a.html\">a</a><a href=\"gone.html\">g</a>");
    kel::WriteBytes(dir / "a.html", "<title>A</title>");
    ManualCrawl m("2");
    m.c.s.TansakuMode = 0;
    m.c.s.EditTarget = dir.path();
    m.c.s.EditStartURL = dir / "index.html";
    m.c.glStartDir = dir.path() + "/";
    m.c.flgKaiseki = true;
    // Called directly, since the folder settings above take the place of the URL crawl's setup.
    m.engine.SetBeginHTTP(m.c.s.EditStartURL);
    // Three ticks are enough for three rows because a local page is read and analysed within the
    // tick itself. Rows of a folder crawl carry relative names, hence "a.html" without a host
    // below.
    for (int i = 0; i < 3; ++i) m.engine.TimerMain();
    EXPECT_EQ(0, m.engine.Workers());
    ASSERT_EQ(3u, m.c.list.rows.size());
    EXPECT_EQ(kStDone, m.State("a.html"));
    EXPECT_EQ(kStFail, m.State("gone.html"));
    EXPECT_EQ(2, m.c.list.CtKanryou);
    EXPECT_EQ(1, m.c.list.CtShippai);
    EXPECT_TRUE(m.engine.Ended());
}

// ---- Crawls against the fixture server ----

struct RealCrawl {
    kel::HttpTestPeer peer;
    kel::TempDir dir;
    TCrawlContext c;
    TCurlCrawlHttp http;
    // Held by pointer so that a test can destroy the engine in mid-crawl while the server and the
    // context live on.
    std::unique_ptr<THttpEngine> engine = std::make_unique<THttpEngine>(c, http);
    Recorder view;

    void Serve(const std::string& name, const std::string& text) { kel::WriteBytes(peer.Site() + "/" + name, text); }
    // Has to succeed before Serve or BeginUrlCrawl is used, as it starts the server and sets up
    // the save folder and the view.
    bool Start(std::string& err) {
        if (!peer.Start(err)) return false;
        c.s.EditInterval = "20";
        c.glSiteDir = dir / "save";
        pfs::MakeDir(c.glSiteDir);
        http.options.connectTimeoutMs = 3000;
        engine->view = &view;
        return true;
    }
    const TResultRow* Row(const std::string& path) const {
        for (const TResultRow& r : c.list.rows)
            if (r[kColURL] == peer.Url(path)) return &r;
        return nullptr;
    }
    std::string State(const std::string& path) const {
        const TResultRow* r = Row(path);
        return r ? (*r)[kColState] : "(none)";
    }
    int Requests(const std::string& line) const {
        const std::string all = peer.Requests();
        int n = 0;
        // Counts whole lines only: the newline after the text and the one before it (or the start
        // of the log) keep "GET /p1.html" from matching inside a longer request line.
        for (std::size_t at = all.find(line + "\n"); at != std::string::npos; at = all.find(line + "\n", at + 1))
            if (at == 0 || all[at - 1] == '\n') ++n;
        return n;
    }
};

TEST(HttpEngineCrawl, EightSlotsFetchEveryPageOnceAndEveryRowEnds) {
    for (const bool images : {false, true}) {
        SCOPED_TRACE(images ? "画像のダウンロード" : "no image download");
        RealCrawl k;
        std::string err;
        ASSERT_TRUE(k.Start(err)) << err;
        std::string index = "<title>top</title><img src=\"img.gif\">";
        for (int i = 1; i <= 12; ++i) {
            const std::string name = "p" + std::to_string(i) + ".html";
            index += "<a href=\"" + name + "\">" + name + "</a>";
            // Every page links back to the start page and to p1, so each is found many times over
            // from different slots. The request counts below prove that a listed URL is not
            // fetched again.
            k.Serve(name, "<title>" + name + "</title><a href=\"index.html\">top</a><a href=\"p1.html\">1</a>");
        }
        // Each of these ends differently: a 404, an answer held back beyond the time-out, a page
        // without a title, and a redirect to something other than http(s).
        index += "<a href=\"missing.html\">gone</a><a href=\"/_hold/h.html\">hold</a>"
                 "<a href=\"untitled.html\">Anchor text</a>"
                 "<a href=\"/_redirect/f.html?to=file:/etc/passwd\">file</a>";
        k.Serve("index.html", index);
        k.Serve("untitled.html", "<p>no title</p>");
        k.Serve("img.gif", "GIF89a-picture");
        k.c.s.EditThreadMax = "8";
        // The held page would keep the crawl open, so this short time-out is what ends it; that is
        // why the end reason below is "CheckSiteEnd" and the held row counts as failed.
        k.c.s.EditTimeOut = "2";
        k.c.s.KindBox[1] = true;  // GIF
        k.c.s.CheckGazouDL = images;
        BeginUrlCrawl(k.c, *k.engine, k.peer.Url("/index.html"));
        ASSERT_TRUE(k.engine->RunCrawl(30000));
        EXPECT_EQ("CheckSiteEnd", k.view.ended);

        for (int i = 1; i <= 12; ++i) {
            const std::string path = "/p" + std::to_string(i) + ".html";
            EXPECT_EQ(1, k.Requests("GET " + path)) << path;
            EXPECT_EQ(kStDone, k.State(path)) << path;
        }
        EXPECT_EQ(1, k.Requests("GET /index.html"));
        EXPECT_EQ(kStError, k.State("/missing.html"));
        EXPECT_EQ(kStFail, k.State("/_hold/h.html"));
        EXPECT_EQ(kStError, k.State("/_redirect/f.html?to=file:/etc/passwd"));
        ASSERT_NE(nullptr, k.Row("/untitled.html"));
        EXPECT_EQ("Anchor text", (*k.Row("/untitled.html"))[kColDate]);
        // No row may be left waiting or in progress when the crawl is over, including those that
        // were cancelled.
        for (const TResultRow& r : k.c.list.rows) {
            const std::string& st = r[kColState];
            EXPECT_TRUE(st == kStDone || st == kStError || st == kStFail)
                << r[kColURL] << " " << st;
        }
        ASSERT_NE(nullptr, k.Row("/img.gif"));
        const std::string saved = SaveRoot(k.c) + "/" + (*k.Row("/img.gif"))[kColSaveName];
        EXPECT_EQ(images ? 1 : 0, k.Requests("GET /img.gif"));
        EXPECT_EQ(images ? 0 : 1, k.Requests("HEAD /img.gif"));  // only whether it is there
        EXPECT_EQ(kStDone, k.State("/img.gif"));
        EXPECT_EQ(images, pfs::IsFile(saved)) << saved;
        // The save name derives from a URL of the crawled site, so the file must still lie under
        // the save root.
        EXPECT_TRUE(IsInside(SaveRoot(k.c), saved));
        EXPECT_TRUE(k.engine->Ended());
    }
}

TEST(HttpEngineCrawl, OneSlotKeepsItsCookiesNamesItselfAndLeavesTheSiteByNoRedirect) {
    RealCrawl k;
    kel::HttpTestPeer other;
    std::string err;
    ASSERT_TRUE(k.Start(err)) << err;
    ASSERT_TRUE(other.Start(err)) << err;
    const std::string away = other.Url("/_echo/other.html");
    k.Serve("index.html", "<a href=\"/_cookie/c.html?kel=crumb\">c</a><a href=\"/_echo/same.html\">same</a>"
                          "<a href=\"/_redirect/r.html?to=" + away + "\">other</a>");
    // Cookies are kept per slot, so a single slot ensures that the echo page is fetched with the
    // jar that the cookie page filled just before.
    k.c.s.EditThreadMax = "1";
    k.http.options.user = "kel";
    k.http.options.password = "secret";
    BeginUrlCrawl(k.c, *k.engine, k.peer.Url("/index.html"));
    ASSERT_TRUE(k.engine->RunCrawl(30000));
    std::string same;
    // The echo page's body is the request as the server received it, so it is recognised by its
    // request line and shows the headers that were sent.
    for (const std::string& page : k.view.pages)
        if (page.find("GET /_echo/same.html") == 0) same = page;
    ASSERT_FALSE(same.empty());
    EXPECT_NE(std::string::npos, same.find("Cookie: kel=crumb"));
    EXPECT_NE(std::string::npos, same.find("Authorization: Basic"));
    EXPECT_NE(std::string::npos, same.find("User-Agent: Kelvodra-SiteChecker/1.0"));
    // The redirect off the site is recorded and not followed.
    EXPECT_EQ("", other.Requests());
    const TResultRow* r = k.Row("/_redirect/r.html?to=" + away);
    ASSERT_NE(nullptr, r);
    // A redirect that leaves the site counts as done, not failed, and its target goes into the
    // title column.
    EXPECT_EQ(kStDone, (*r)[kColState]);
    EXPECT_EQ("外部へのリダイレクト: " + away, (*r)[kColTitle]);
    EXPECT_EQ(0, k.c.list.CtShippai);
}

TEST(HttpEngineCrawl, DestroyingTheEngineMidCrawlJoinsEveryWorker) {
    RealCrawl k;
    std::string err;
    ASSERT_TRUE(k.Start(err)) << err;
    std::string index;
    for (int i = 1; i <= 8; ++i) index += "<a href=\"/_hold/" + std::to_string(i) + ".html\">h</a>";
    k.Serve("index.html", index);
    k.c.s.EditThreadMax = "8";
    BeginUrlCrawl(k.c, *k.engine, k.peer.Url("/index.html"));
    // Runs the crawl in slices of 100 ms, at most about 10 seconds, until all eight slots hold a
    // request. The result is ignored, since running out of time is the expected outcome of a
    // slice.
    for (int i = 0; i < 100 && k.engine->Workers() < 8; ++i) k.engine->RunCrawl(100);
    ASSERT_EQ(8, k.engine->Workers());
    kel::Stopwatch watch;
    k.engine.reset();
    // Joining workers that merely waited for their answers would take about 60 seconds, so staying
    // under 20 proves that the destructor broke the transfers off.
    EXPECT_LT(watch.Ms(), 20000);  // the server holds every answer for 60 s
}

}  // namespace
