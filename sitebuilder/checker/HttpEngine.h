#pragma once
// The crawl's fetch engine: up to eight slots, each fetching one listed URL
// at a time on a worker thread of its own, and the two timer steps of the
// window thread that start fetches (TimerMain) and analyse fetched pages
// (TimerHeader). No display: the crawl window's QTimers call the timer steps
// (tests call them by hand), and what the engine shows goes through
// THttpEngineView.
//
// Threads. Everything here but the worker body runs on the window thread:
// the context, the result list and the slots are touched there only. A
// worker runs one transfer and hands every event of it (panel texts, end of
// transfer, the page, an error, its own end) to the window thread through
// one FIFO queue under a mutex; it never waits for the window thread. Drain
// carries the queued events out in their order. Every fetch carries its
// slot's generation; TermThread, AccessCancel, the idle pass of TimerHeader
// and a new crawl raise it, so whatever an older fetch still hands over is
// dropped. The engine owns its workers: the destructor stops every transfer
// and joins every worker.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/Http.h"
#include "shared/core/DateTime.h"
#include "sitebuilder/checker/CrawlContext.h"
#include "sitebuilder/checker/HttpSlot.h"
#include "sitebuilder/checker/Robots.h"

// ---- The HTTP client of the engine -----------------------------------------

// The user agent of the crawl's requests, and its product token, the name
// robots.txt addresses it by.
extern const char* const kCrawlUserAgent;
extern const char* const kCrawlProductToken;

// What one transfer of the crawl brought (with HttpResult::Ok).
struct TCrawlReply {
    std::string body;         // the page; empty for a HEAD or a download
    std::string finalUrl;     // the address that answered, after redirects on the site
    std::string contentType;  // of that answer
    std::string offSite;      // a redirect off the site, not followed: its target
    bool refused = false;     // robots.txt forbids the address: nothing was fetched
};

// One transfer of a crawl slot: made on the window thread, used on the
// fetch's worker thread.
class TCrawlFetch {
public:
    virtual ~TCrawlFetch() = default;
    // GET of `url` into reply.body, or into the file `toFile` when it is not
    // empty (the file replaced only on success); with `head`, a HEAD (a GET
    // whose body is dropped where the server refuses HEAD). Blocks until the
    // transfer ends; the events fire on the calling thread in the order that
    // pnet::HttpEvents gives, "disconnected" once at the end.
    virtual pnet::HttpResult Get(const std::string& url, const std::string& toFile, bool head,
                                 const pnet::HttpEvents& events, TCrawlReply& reply, std::string& err) = 0;
    // Ends the transfer at hand (or the next one) within 50 ms; any thread.
    virtual void Stop() = 0;
};

class TCrawlHttp {
public:
    virtual ~TCrawlHttp() = default;
    // A transfer of `slot` for `url`.
    virtual std::unique_ptr<TCrawlFetch> NewFetch(int slot, const std::string& url) = 0;
    // A crawl starts from `startUrl`: the slots' cookies are forgotten.
    virtual void NewCrawl(const std::string& startUrl) { (void)startUrl; }
};

// The engine's client over libcurl: the request headers and time-outs of
// `options` (the user agent kCrawlUserAgent); cookies per slot, shared by
// that slot's transfers; the user name and password of `options` only for
// URLs of the crawl's own host and port. Redirects are followed (at most
// options.maxRedirects) only while they stay on the crawl's host and port;
// one that leaves it is reported, not followed, and one to anything but
// http(s) fails. Before any address is fetched, its host's robots.txt is
// read (once per host and crawl) and obeyed; a robots.txt that is missing
// or not answered forbids nothing.
class TCurlCrawlHttp : public TCrawlHttp {
public:
    TCurlCrawlHttp();
    pnet::HttpOptions options;
    std::unique_ptr<TCrawlFetch> NewFetch(int slot, const std::string& url) override;
    void NewCrawl(const std::string& startUrl) override;

private:
    std::shared_ptr<pnet::HttpCookieJar> jars_[kHttpSlots];
    std::shared_ptr<TRobotsCache> robots_;
    std::string origin_;  // "scheme://host:port" of the start URL, lower-cased
};

// ---- What the engine shows -------------------------------------------------

// The crawl window's slot status bar, the connection viewer's per-slot
// memos and list memo, and the end of a crawl. Window thread only.
class THttpEngineView {
public:
    virtual ~THttpEngineView() = default;
    virtual void SlotPanel(int slot, const std::string& text) { (void)slot, (void)text; }
    virtual void SlotPage(int slot, const std::string& text) { (void)slot, (void)text; }
    virtual void SlotHeader(int slot, const std::string& text) { (void)slot, (void)text; }
    virtual void ListMemo(const std::string& line) { (void)line; }
    // The URL box of the engine window's test panel: each fetch's URL.
    virtual void PanelUrl(const std::string& url) { (void)url; }
    // Rows or counters of the result list changed.
    virtual void ListChanged() {}
    // The enabled state or the interval of a timer changed.
    virtual void TimersChanged() {}
    // The crawl ended (the engine has already stopped its timers and
    // disabled "中止"): the crawl window's own end steps.
    virtual void EndSite(const std::string& reason) { (void)reason; }
};

// ---- The engine ------------------------------------------------------------------

// Names of the slot states as the slot panels show them.
extern const char* const kSlotModeNames[4];

// A slot as the window thread keeps it.
struct TEngineSlot : THttpSlot {
    std::string url;         // glThURL
    TDateTime start = 0;     // glThStart
    unsigned gen = 0;        // raised whenever the slot's fetch is given up
    bool workEnd = false;    // flgWorkEnd
    long long workMax = 0;   // glWorkMax
    int thID = 0;            // glThID: nonzero while the slot's worker runs
    bool download = false;   // the fetch goes into a file
    std::string page;        // the page memo
    std::string header;      // the header memo (a crawl leaves it empty)
    std::string panel;       // the slot's status panel
};

class THttpEngine {
public:
    THttpEngine(TCrawlContext& c, TCrawlHttp& http);
    ~THttpEngine();
    THttpEngine(const THttpEngine&) = delete;
    THttpEngine& operator=(const THttpEngine&) = delete;

    THttpEngineView* view = nullptr;
    // The engine's clock (window thread).
    std::function<TDateTime()> now = [] { return Now(); };
    // Called on a worker thread when it queues an event while none waited:
    // the window arranges a Drain on its own thread. Set before a crawl.
    std::function<void()> wake;

    struct TTimer {
        bool enabled = false;
        int interval = 100;
    };
    TTimer timerMain;    // TimerMain: takes waiting rows and starts fetches
    TTimer timerHeader;  // TimerHeader: analyses fetched pages
    int HeaderTicks = 0;
    int MainRetry = 0;
    int KeikaMax = 30;
    TDateTime crawlStart = 0;

    int ThreadMax() const { return threadMax_; }
    const TEngineSlot& Slot(int slot) const { return slots_[slot]; }
    // Workers that have not been joined yet.
    int Workers() const { return static_cast<int>(jobs_.size()); }
    // True once EndSite ran for the crawl at hand.
    bool Ended() const { return ended_; }

    // ---- Crawl start and heartbeat ----
    // The engine's part of a crawl start: InitialHTTP, slot 0 at depth 0,
    // the start URL listed as if slot 0 had found it, then GetListHTTP.
    void SetBeginHTTP(const std::string& startUrl);
    // Gives up every fetch, resets the slots, reads ThreadMax and notes the
    // start time and the line of the connection viewer's list memo.
    void InitialHTTP();
    // Enables "中止" and TimerMain at the interval of EditInterval (200 when
    // it is not a number).
    void GetListHTTP();
    // The crawl window's one-second heartbeat: while "中止" is enabled both
    // timers are enabled.
    void Heartbeat();

    // ---- Timer steps ----
    void TimerMain();
    // Analyses at most one fetched page per tick. A tick with nothing to
    // analyse counts as idle; every fetch that ends (a page, an error, a
    // download, a check) resets the count. Past 150 idle ticks the idle pass
    // releases stuck slots one per pass, then goes on with any row still
    // waiting, and only when none is left cancels what is in flight and ends
    // the crawl.
    void TimerHeader();

    // ---- Steps ----
    bool CheckThreadMax(int& slot);
    bool SearchNextURL(int slot);
    bool PerformGetURL(int slot, const std::string& url);
    bool ReadSucceed(int slot);
    void DoneThread(int slot);
    // A slot's fetch (取得) is complete: logged with its seconds, and the header timer starts.
    void CompleteShutoku(int slot);
    bool CheckSiteEnd();
    void SearchCancel();
    void TermThread(int slot);
    void AccessCancel();
    void SetSlotState(int slot, int mode);

    // ---- Events of the workers ----
    // Carries out every queued event, in order; joins the workers that
    // ended. Refused (and done later) while another step runs.
    void Drain();
    // Waits at most `ms` until an event is queued; true when one waits.
    bool WaitForEvents(int ms);

    // Runs the crawl's timers on the calling thread, as the crawl window
    // does, until the crawl ends or "中止" is disabled; false when `limitMs`
    // passed first.
    bool RunCrawl(int limitMs);

    // Stops every transfer and joins every worker; queued events are
    // dropped. The engine can start a new crawl afterwards.
    void Shutdown();

private:
    struct TJob;
    struct TEvent {
        int slot = 0;
        unsigned gen = 0;
        int kind = 0;
        std::string text;
    };
    void Post(const TJob& job, int kind, std::string text = std::string());
    static void Work(THttpEngine* engine, TJob* job);
    void Apply(TEvent& e);
    void MainTick();
    // Stops the slot's worker: from here on it changes nothing.
    void GiveUp(int slot);
    // No row was ever listed and no slot holds a fetch: the search-end
    // summary runs and the crawl stops.
    bool KaisekiShuuryou() const;
    void SearchEndSummary();
    void Reap();
    void EndSite(const std::string& reason);
    void Panel(int slot, const std::string& text);
    void SetRow(int row, const char* state);
    bool InFlightRow(int row) const;
    void Timers();
    bool BeginStep();
    void EndStep();
    void Log(const std::string& line) { c_.Log(line); }

    TCrawlContext& c_;
    TCrawlHttp& http_;
    TEngineSlot slots_[kHttpSlots];
    int threadMax_ = 3;
    bool ended_ = false;
    int inStep_ = 0;
    bool drainAsked_ = false;
    int nextThreadId_ = 0;
    std::vector<std::unique_ptr<TJob>> jobs_;

    std::mutex queueLock_;
    std::condition_variable queued_;
    std::deque<TEvent> queue_;
    bool closing_ = false;
};
