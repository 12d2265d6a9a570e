/*
 * Runs a crawl with one worker thread per fetch and does everything else on the window thread. The
 * main timer gives a free slot the next waiting row, the worker fetches it and posts events, Drain
 * applies them to slot and row, and the header timer analyses one fetched page per tick, which can
 * add further rows. Slots, rows and timers belong to the window thread; the event queue under
 * queueLock_ is the way back from the workers. Each slot's generation number marks events of a
 * fetch that was given up, so they are dropped.
 */
#include "sitebuilder/checker/HttpEngine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/fs/Fs.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "sitebuilder/checker/MlCommon.h"
#include "sitebuilder/checker/Tansaku.h"
#include "sitebuilder/site/SitePath.h"
#include "sitebuilder/site/SiteServices.h"

// Indexed by the slot mode in SetSlotState, so the order has to follow the mode values.
const char* const kSlotModeNames[4] = {"FREE", "取得中", "取得完了", "解析中"};

// ---- Client over libcurl ---------------------------------------------------------

const char* const kCrawlUserAgent = "Kelvodra-SiteChecker/1.0";
// The user agent's name without its version. Keep the two in step, so that the robots.txt rules
// applied are those for the name servers see.
const char* const kCrawlProductToken = "Kelvodra-SiteChecker";

namespace {

// "scheme://authority" of a URL as written; empty without "://".
std::string SiteOf(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return "";
    return url.substr(0, url.find_first_of("/?#", scheme + 3));
}

// One fetch with its own two clients, one for the address and one for robots.txt. Get runs on a
// worker thread while Stop is called from the window thread. The shared pointers keep the jar and
// the rules alive even when a new crawl has replaced them meanwhile.
class TCurlFetch : public TCrawlFetch {
public:
    TCurlFetch(std::shared_ptr<pnet::HttpCookieJar> jar, std::shared_ptr<TRobotsCache> robots,
               const pnet::HttpOptions& options, std::string site)
        : jar_(std::move(jar)), robots_(std::move(robots)), site_(std::move(site)) {
        client_.SetCookieJar(jar_.get());
        client_.options = options;
        // Set after the options are copied, because Get has to follow redirects itself: every new
        // address needs its own robots.txt answer and its own check against the crawl's site.
        client_.options.followRedirects = false;
    }
    pnet::HttpOptions& Options() { return client_.options; }

    // Walks the redirect chain by hand, one request per pass. Refused and off-site addresses end
    // it with Ok and a mark in the reply, because they are answers about the link and not
    // failures. The caller therefore has to look at refused and offSite before it uses the body.
    pnet::HttpResult Get(const std::string& url, const std::string& toFile, bool head,
                         const pnet::HttpEvents& events, TCrawlReply& reply, std::string& err) override {
        reply = TCrawlReply();
        // Every request of the chain reports its progress; the end of the
        // whole transfer is reported once.
        client_.events = events;
        client_.events.disconnected = nullptr;
        // Copied at each Get, so user and password cleared through Options() after construction
        // are missing from the robots.txt request too.
        robotsClient_.options = client_.options;
        const TRobotsCache::TReader readRobots = [this](const std::string& robotsUrl, std::string& text) {
            pnet::HttpRequest q;
            q.url = robotsUrl;
            pnet::HttpResponse r;
            std::string why;
            const pnet::HttpResult got = robotsClient_.Fetch(q, r, why);
            // A stop is kept apart from a failed read. Otherwise an interrupted read would count
            // as a site without rules, and the address would then be fetched.
            if (got == pnet::HttpResult::Stopped) return TRobotsCache::TRead::Stopped;
            if (got != pnet::HttpResult::Ok) return TRobotsCache::TRead::NoRules;
            text = std::move(r.body);
            return TRobotsCache::TRead::Rules;
        };
        std::string at = url;
        pnet::HttpResult result = pnet::HttpResult::Failed;
        pnet::HttpResponse r;
        bool asked = false;
        for (int hops = 0;;) {
            // Asked again on every pass, since a redirect may lead from an allowed address to a
            // forbidden one.
            const TRobotsCache::TAnswer may = robots_->Ask(at, readRobots, [this] { return client_.Stopped(); });
            if (may == TRobotsCache::TAnswer::Stopped) {
                err = "stopped";
                result = pnet::HttpResult::Stopped;
                break;
            }
            if (may == TRobotsCache::TAnswer::Disallowed) {
                reply.refused = true;
                result = pnet::HttpResult::Ok;
                break;
            }
            pnet::HttpRequest q;
            q.method = head ? pnet::HttpMethod::Head : pnet::HttpMethod::Get;
            q.url = at;
            q.toFile = toFile;
            // Starts each request with an empty response, so no header or body of the previous hop
            // is left when this one fails early.
            r = pnet::HttpResponse();
            result = client_.Fetch(q, r, err);
            asked = true;
            // Redirects and the statuses 405 and 501 arrive as Failed, because the client does not
            // follow redirects. Success and a stop leave the loop here.
            if (result != pnet::HttpResult::Failed) break;
            if (head && (r.status == 405 || r.status == 501)) {
                // Changes only the local flag. The job keeps its own head flag, and by that Work
                // later reports existence instead of a page. The retry is no redirect and leaves
                // hops as it is.
                head = false;  // no HEAD here: a GET, its body dropped
                continue;
            }
            const std::string location = r.Header("Location");
            // Any other failure ends here with the client's own error text still in err.
            if (r.status < 300 || r.status >= 400 || location.empty()) break;
            std::string next;
            // A relative Location is resolved against the address that sent it, which after the
            // first hop is no longer the URL asked for at the start.
            MakeAbsoluteURL(location, SiteOf(at), at, next);
            const std::string origin = UrlOrigin(next);
            if (origin.empty()) {
                err = at + ": redirect to an address that is not http or https: " + next;
                break;
            }
            // Compares whole origins as UrlOrigin gives them. The target is only noted and never
            // requested; finalUrl stays at the last address on the site.
            if (origin != site_) {
                reply.offSite = next;
                result = pnet::HttpResult::Ok;
                break;
            }
            // With maxRedirects at 5, five redirects are followed and the sixth ends the fetch as
            // failed. This also ends a loop of redirects.
            if (++hops > client_.options.maxRedirects) {
                err = url + ": more than " + std::to_string(client_.options.maxRedirects) + " redirects";
                break;
            }
            at = next;
        }
        reply.finalUrl = at;
        reply.contentType = r.Header("Content-Type");
        if (!head) reply.body = std::move(r.body);
        // When robots.txt refused the first address no request was made, so there is no disconnect
        // to report; the window side then releases the slot on the refusal itself.
        if (asked && events.disconnected) events.disconnected();
        return result;
    }
    // Either client may be the one at work, so both are stopped.
    void Stop() override {
        client_.Stop();
        robotsClient_.Stop();
    }

private:
    std::shared_ptr<pnet::HttpCookieJar> jar_;  // before the client, which uses it
    std::shared_ptr<TRobotsCache> robots_;
    std::string site_;  // UrlOrigin of the crawl
    pnet::HttpClient client_;
    pnet::HttpClient robotsClient_;
};

}  // namespace

TCurlCrawlHttp::TCurlCrawlHttp() {
    options.userAgent = kCrawlUserAgent;
    NewCrawl("");
}

// Gives each slot a fresh cookie jar and the crawl a fresh robots.txt cache. It has to run before
// the first fetch of a crawl, since NewFetch hands out what is set here.
void TCurlCrawlHttp::NewCrawl(const std::string& startUrl) {
    // Fetches of the last crawl that still run keep their own jar and rules.
    for (auto& jar : jars_) jar = std::make_shared<pnet::HttpCookieJar>();
    robots_ = std::make_shared<TRobotsCache>(kCrawlProductToken);
    origin_ = UrlOrigin(startUrl);
}

// Slots outside the range use the nearest jar. Without a crawl origin the URL's own origin becomes
// the site that redirects may not leave.
std::unique_ptr<TCrawlFetch> TCurlCrawlHttp::NewFetch(int slot, const std::string& url) {
    const std::string site = origin_.empty() ? UrlOrigin(url) : origin_;
    auto fetch = std::make_unique<TCurlFetch>(jars_[std::clamp(slot, 0, kHttpSlots - 1)], robots_, options, site);
    // User and password are meant for the crawl's own origin. A link to another host, or a fetch
    // without a known origin, goes out without them.
    if (origin_.empty() || UrlOrigin(url) != origin_) {
        fetch->Options().user.clear();
        fetch->Options().password.clear();
    }
    return fetch;
}

// ---- Engine ------------------------------------------------------------------------

namespace {

// kEvExists: the address answered, with nothing to analyse (a download, a
// HEAD, a body that is no page); kEvFinalUrl: a page came from another
// address of the site (its links are read against it); kEvOffSite: a
// redirect off the site, not followed; kEvRobots: robots.txt forbids the
// address.
enum TEventKind { kEvStatus, kEvBegin, kEvWork, kEvWorkEnd, kEvDisconnected, kEvPage, kEvError, kEvExists,
                  kEvFinalUrl, kEvOffSite, kEvRobots, kEvEnded };

// Looks for the type inside the header value and ignores case, so "Text/HTML; charset=x" counts as
// HTML. An empty type does not.
bool IsHtmlType(const std::string& contentType) {
    const std::string t = JLowerCase(contentType);
    return t.find("text/html") != std::string::npos || t.find("application/xhtml") != std::string::npos;
}

}  // namespace

// Owned by jobs_ and used by its worker through a plain pointer, so it may be destroyed only after
// the thread is joined. slot, gen, url and the flags are set before the thread starts and not
// changed afterwards, which lets the worker read them without a lock.
struct THttpEngine::TJob {
    int slot = 0;
    unsigned gen = 0;
    std::string url;
    std::string toFile;
    bool head = false;        // only whether it exists
    bool pageIfHtml = false;  // a page only when the answer is HTML
    std::unique_ptr<TCrawlFetch> fetch;
    std::thread thread;
    std::atomic<bool> ended{false};
    // Seen ended before the window took the queue (window thread only):
    // every event of the worker is then in hand.
    bool reapable = false;
};

THttpEngine::THttpEngine(TCrawlContext& c, TCrawlHttp& http) : c_(c), http_(http) {}

THttpEngine::~THttpEngine() { Shutdown(); }

// Closes the queue first, so workers that are still ending can post nothing more. All fetches are
// stopped before the first join, so they wind down side by side. Afterwards the queue is open
// again and the engine can start another crawl.
void THttpEngine::Shutdown() {
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        closing_ = true;
        queue_.clear();
    }
    for (auto& job : jobs_) job->fetch->Stop();
    for (auto& job : jobs_)
        if (job->thread.joinable()) job->thread.join();
    jobs_.clear();
    for (TEngineSlot& s : slots_) {
        // An event that still carries the old number no longer matches its slot.
        ++s.gen;
        s.thID = 0;
    }
    std::lock_guard<std::mutex> lock(queueLock_);
    queue_.clear();
    closing_ = false;
}

// ---- Worker thread -----------------------------------------------------------------

void THttpEngine::Post(const TJob& job, int kind, std::string text) {
    TEvent e;
    e.slot = job.slot;
    e.gen = job.gen;
    e.kind = kind;
    e.text = std::move(text);
    std::lock_guard<std::mutex> lock(queueLock_);
    // Tested under the same lock that Shutdown sets it with, so nothing enters the queue once
    // Shutdown has emptied it.
    if (closing_) return;
    const bool first = queue_.empty();
    queue_.push_back(std::move(e));
    queued_.notify_all();
    // One wake per batch is enough, because Drain takes the whole queue. It is called with
    // queueLock_ held, so the handler has to pass the call on to the window thread; running Drain
    // inside it would lock the same mutex twice.
    if (first && wake) wake();
}

// The worker's whole life: one Get, one event for its outcome, then kEvEnded. It touches the job
// and the queue but no slot or row.
void THttpEngine::Work(THttpEngine* engine, TJob* job) {
    auto post = [engine, job](int kind, std::string text) { engine->Post(*job, kind, std::move(text)); };
    pnet::HttpEvents ev;
    ev.status = [&](const std::string& text) { post(kEvStatus, text); };
    ev.workBegin = [&](std::int64_t n) { post(kEvBegin, std::to_string(n)); };
    ev.work = [&](std::int64_t n) { post(kEvWork, std::to_string(n)); };
    ev.workEnd = [&] { post(kEvWorkEnd, ""); };
    ev.disconnected = [&] { post(kEvDisconnected, ""); };
    TCrawlReply reply;
    std::string err;
    const pnet::HttpResult r = job->fetch->Get(job->url, job->toFile, job->head, ev, reply, err);
    if (r != pnet::HttpResult::Ok) {
        post(kEvError, err);
    } else if (reply.refused) {
        post(kEvRobots, reply.finalUrl);
    } else if (!reply.offSite.empty()) {
        post(kEvOffSite, reply.offSite);
    } else {
        // Posted before the page, so the slot's base address is known by the time the page's links
        // are read.
        if (reply.finalUrl != job->url) post(kEvFinalUrl, reply.finalUrl);
        // A page needs a body, no target file and no HEAD. For a link without a kind the answer
        // must also be HTML; everything else is reported as existing.
        const bool page = job->toFile.empty() && !job->head && !reply.body.empty() &&
                          (!job->pageIfHtml || IsHtmlType(reply.contentType));
        post(page ? kEvPage : kEvExists, page ? std::move(reply.body) : std::string());
    }
    post(kEvEnded, "");
    // Has to stay the last statement: once it is seen, Drain relies on every event being queued
    // and Reap joins the thread.
    job->ended = true;
}

// ---- Window thread -------------------------------------------------------------------

bool THttpEngine::BeginStep() {
    if (inStep_ > 0) return false;
    ++inStep_;
    return true;
}

void THttpEngine::EndStep() {
    --inStep_;
    if (view) view->ListChanged();
    // A Drain refused during the step is made up for here, once for any number of refusals. The
    // flag is cleared first, since Drain opens and closes a step of its own.
    if (drainAsked_) {
        drainAsked_ = false;
        Drain();
    }
}

void THttpEngine::Timers() {
    if (view) view->TimersChanged();
}

void THttpEngine::Panel(int slot, const std::string& text) {
    slots_[slot].panel = text;
    if (view) view->SlotPanel(slot, text);
}

// Freeing a slot also resets its memo to -1, which is what CheckThreadMax looks for. The page, the
// row index and the disconnected flag stay as they are and are the caller's to set.
void THttpEngine::SetSlotState(int slot, int mode) {
    if (slot < 0 || slot >= kHttpSlots) return;
    slots_[slot].mode = mode;
    Panel(slot, kSlotModeNames[std::clamp(mode, 0, 3)]);
    if (mode == kSlotFree) c_.th[slot].memo = -1;
}

// A row is in flight from "取得中" until its page is analysed or given up, so "終了" still counts:
// fetched, but not yet analysed. The range check lets callers pass an index of -1.
bool THttpEngine::InFlightRow(int row) const {
    if (row < 0 || row >= static_cast<int>(c_.list.rows.size())) return false;
    const std::string& st = c_.list.rows[row][kColState];
    return st == kStGetting || st == kStEnd;
}

void THttpEngine::SetRow(int row, const char* state) {
    if (row >= 0 && row < static_cast<int>(c_.list.rows.size())) c_.list.rows[row][kColState] = state;
}

// Puts all slots back to free, not only the first threadMax_, since the last crawl may have used
// more. Stopped workers stay in jobs_ until a later Drain joins them.
void THttpEngine::InitialHTTP() {
    // Whatever a fetch of an earlier crawl still hands over is dropped.
    for (auto& job : jobs_)
        if (!job->ended) job->fetch->Stop();
    threadMax_ = ThreadMaxOf(c_.s.EditThreadMax);
    crawlStart = now();
    http_.NewCrawl(c_.s.EditStartURL);
    for (int slot = 0; slot < kHttpSlots; ++slot) {
        TEngineSlot& s = slots_[slot];
        // Comes with the Stop above: that ends the transfer, and this drops events already queued
        // or posted while it ends.
        ++s.gen;
        s.thID = 0;
        s.workMax = 0;
        s.workEnd = false;
        // A slot without a fetch counts as released.
        s.disconnected = true;
        SetSlotState(slot, kSlotFree);
        c_.th[slot].index = -1;
        c_.th[slot].base.clear();
        s.page.clear();
        s.header.clear();
        if (view) {
            view->SlotPage(slot, "");
            view->SlotHeader(slot, "");
        }
    }
    MainRetry = 0;
    HeaderTicks = 0;
    ended_ = false;
    if (view) {
        view->ListMemo("(処理条件)  Thread : " + std::to_string(c_.s.ScrollSpeed) + " 優先度 : " +
                       std::to_string(c_.s.ScPri) + " Interval : " + c_.s.EditInterval + " [ " +
                       FormatDateTime("yyyy/mm/dd hh:nn:ss", crawlStart) + " ]");
        view->ListMemo("");
    }
}

// The start address becomes a row before the main timer is switched on, because a first tick on an
// empty list would find nothing to fetch and check for the end of the crawl.
void THttpEngine::SetBeginHTTP(const std::string& startUrl) {
    InitialHTTP();
    c_.th[0].depth = 0;
    int index = 0;
    Addlink(c_, 0, startUrl, "", index);
    if (c_.pump) c_.pump();
    GetListHTTP();
}

void THttpEngine::GetListHTTP() {
    c_.stopEnabled = true;
    c_.fetchInterval = c_.Interval(200);
    timerMain.interval = c_.fetchInterval;
    timerMain.enabled = true;
    Timers();
}

// Restarts the cycle when both timers are off, as after a main tick that found no further row
// while other fetches were still running. A stopped or ended crawl is left alone.
void THttpEngine::Heartbeat() {
    if (!c_.stopEnabled || ended_) return;
    timerMain.enabled = true;
    timerHeader.enabled = true;
    Timers();
}

// Ends the crawl through both flags: ended_ keeps Heartbeat and the header timer from starting
// again, and stopEnabled turns later ticks into no-ops.
void THttpEngine::EndSite(const std::string& reason) {
    ended_ = true;
    timerMain.enabled = false;
    timerHeader.enabled = false;
    c_.stopEnabled = false;
    c_.status[0] = "探索終了 " + reason;
    Timers();
    if (view) view->EndSite(reason);
}

// ---- TimerMain ----

void THttpEngine::TimerMain() {
    if (!BeginStep()) return;
    MainTick();
    EndStep();
}

// One fetch tick, also called directly from TimerHeader, whose step is already open and would make
// TimerMain return at once. It does nothing while the header timer is on, so pages waiting for
// analysis come before new fetches.
void THttpEngine::MainTick() {
    if (!timerHeader.enabled) {
        timerMain.enabled = false;
        if (!c_.stopEnabled) {
            Log("BtStop.Enabled : False");
        } else {
            int slot = 0;
            if (CheckThreadMax(slot)) {
                MainRetry = 0;
                if (SearchNextURL(slot)) {
                    timerMain.enabled = true;
                } else {
                    // The main timer stays off here. A completed fetch, through the header timer,
                    // or the heartbeat brings it back.
                    CheckSiteEnd();
                    Log(" End of MainTimer");
                }
            } else {
                ++MainRetry;
                // Counts ticks without a free slot as time. At an interval of 100 ms the 1200th
                // such tick gives 100 * 1200 / 1000 = 120, and the oldest fetch is cancelled; the
                // 1199th still gives 119. The cast keeps a long interval from overflowing the
                // product.
                if (static_cast<long long>(c_.Interval(100)) * MainRetry / 1000 > 119) {
                    AccessCancel();
                    MainRetry = 0;
                }
                timerMain.enabled = true;
            }
        }
        timerMain.interval = c_.fetchInterval;
        Timers();
    }
}

// Looks only at the slots this crawl may use. A free slot whose memo is still set must also be
// disconnected before it is taken.
bool THttpEngine::CheckThreadMax(int& slot) {
    for (int i = 0; i < threadMax_; ++i) {
        if (slots_[i].mode != kSlotFree) continue;
        if (c_.th[i].memo == -1 || slots_[i].disconnected) {
            slot = i;
            return true;
        }
    }
    return false;
}

bool THttpEngine::SearchNextURL(int slot) {
    std::string url, kind;
    // PerformGetURL returns false when the row needed no worker or could not be started, and the
    // same slot then tries the next row. Several local pages can so be handled in one tick.
    while (GetNextSiteURL(c_, slot, url, kind)) {
        SetSlotState(slot, kSlotGetting);
        if (PerformGetURL(slot, url)) return true;
    }
    Log("  NoNextURL");
    return false;
}

// Starts the fetch of the row the slot holds. True means a worker now runs for the slot; false
// means the row was dealt with here and the slot is not in use.
bool THttpEngine::PerformGetURL(int slot, const std::string& urlIn) {
    TEngineSlot& s = slots_[slot];
    std::string url = urlIn;
    if (view) view->PanelUrl(url);
    s.url = url;
    s.start = now();
    s.disconnected = false;
    s.workEnd = false;
    // Read for every fetch, so a change of the setting applies from the next one on.
    KeikaMax = StrToIntDef(c_.s.EditKeika, 30);
    const int row = c_.th[slot].index;
    const bool rowOk = row >= 0 && row < static_cast<int>(c_.list.rows.size());
    const std::string kind = rowOk ? c_.list.rows[row][kColComment] : std::string();
    s.saveName = rowOk ? c_.list.rows[row][kColSaveName] : std::string();
    if (c_.s.TansakuMode == 0 && (url.find("http://") == std::string::npos || kind == "ENTRY")) {
        if (kind == "CGI" || kind == "ENTRY") {
            std::replace(url.begin(), url.end(), '\\', '/');
            if (url.find("http://") == std::string::npos) url = c_.glBaseURL + url;
            if (kind == "ENTRY") {
                s.saveName = ConvEntrySaveFile(c_, url);
                if (rowOk) c_.list.rows[row][kColSaveName] = s.saveName;
            }
            s.url = url;
        } else {
            // A local page of a folder crawl, read at once.
            std::replace(url.begin(), url.end(), '\\', '/');
            std::string path, message, page;
            const bool found = SetFullPathFile(c_.s.EditTarget + "/", url, c_.glServerRoot, path, message) &&
                               GetHTMLFile(c_, slot, path, page);
            // A local page passes through no worker and no header timer, so its analysis, row
            // state and counters are settled here.
            if (!message.empty()) Log(message);
            if (found) {
                TansakuSource(c_, slot, page);
                SetRow(row, kStDone);
                ++c_.list.CtKanryou;
            } else {
                SetRow(row, kStFail);
                ++c_.list.CtShippai;
            }
            c_.DisplaySiteStatus();
            s.mode = kSlotFree;
            c_.th[slot].memo = -1;
            // Otherwise KaisekiShuuryou would go on waiting for a transfer that never began.
            s.disconnected = true;
            return false;
        }
    }
    // An image is saved with "画像のダウンロード" and otherwise only asked
    // for (HEAD); a link without a kind is a page when its answer is HTML.
    const bool image = kind == "GIF" || kind == "JPEG" || kind == "PNG";
    std::string toFile;
    s.download = image && c_.s.CheckGazouDL;
    if (s.download) {
        // The target is checked here again, whatever made the save name.
        const std::string root = SaveRoot(c_);
        toFile = root + "/" + s.saveName;
        NormalizePath(toFile);
        // The path is normalised first, so ".." parts are resolved before the comparison. It must
        // lie inside the root and name something below it: with a root of 10 characters the target
        // needs at least 12. The folder is made last, so a rejected name creates nothing.
        if (root.empty() || s.saveName.empty() || !IsInside(root, toFile) || toFile.size() <= root.size() + 1 ||
            !c_.MakeDirOnce(pfs::DirName(toFile))) {
            Log(" *****  ERROR ****** :" + toFile);
            SetListURLError(c_, s, slot);
            return false;
        }
    }
    auto job = std::make_unique<TJob>();
    job->slot = slot;
    // Events of whatever fetch used this slot before stop matching from here on, including a late
    // kEvEnded.
    job->gen = ++s.gen;
    job->url = url;
    job->toFile = toFile;
    job->head = image && !s.download;
    job->pageIfHtml = kind.empty();
    job->fetch = http_.NewFetch(slot, url);
    s.thID = ++nextThreadId_;
    s.workMax = 0;
    s.page.clear();
    TJob* raw = job.get();
    jobs_.push_back(std::move(job));
    // Started last, when the job is filled in and owned by jobs_. The plain pointer stays valid
    // while jobs_ changes, since the job itself is on the heap.
    raw->thread = std::thread(&THttpEngine::Work, this, raw);
    return true;
}

// ---- Events --------------------------------------------------------------------------

void THttpEngine::Drain() {
    if (!BeginStep()) {
        drainAsked_ = true;
        return;
    }
    // A worker ends after its last post, so one seen ended here has all its
    // events in the queue taken next; only such workers are joined, and
    // Workers() never drops to 0 while an event is still queued.
    for (auto& job : jobs_) job->reapable = job->ended;
    std::deque<TEvent> events;
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        // Takes everything at once and releases the lock, so workers can go on posting while the
        // events are applied, which may take long.
        events.swap(queue_);
    }
    for (TEvent& e : events) Apply(e);
    Reap();
    EndStep();
}

bool THttpEngine::WaitForEvents(int ms) {
    std::unique_lock<std::mutex> lock(queueLock_);
    // Returns at once when events are queued already, so one posted before the wait began is not
    // missed. The events stay in the queue for Drain.
    return queued_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !queue_.empty(); });
}

// The join does not hold up the window, because these workers had already set ended, their last
// action.
void THttpEngine::Reap() {
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        if ((*it)->reapable) {
            (*it)->thread.join();
            it = jobs_.erase(it);
        } else {
            ++it;
        }
    }
}

// A page normally passes as work end, disconnect, final address if redirected, page, ended. The
// row stays "取得中" until the last of them, so the header timer is started only when the page is in
// the slot.
void THttpEngine::Apply(TEvent& e) {
    TEngineSlot& s = slots_[e.slot];
    if (e.gen != s.gen) return;  // a fetch given up: it changes nothing
    const int slot = e.slot;
    switch (e.kind) {
        case kEvStatus:
            Panel(slot, e.text);
            break;
        case kEvBegin:
            s.workMax = std::atoll(e.text.c_str());
            // Without a known length the panel is cleared here, and the progress below shows only
            // the bytes received.
            Panel(slot, s.workMax > 0 ? "Transfering: " + e.text : std::string());
            break;
        case kEvWork:
            Panel(slot, s.workMax > 0 ? e.text + " bytes of " + std::to_string(s.workMax) + " bytes"
                                      : e.text + " bytes");
            break;
        case kEvWorkEnd:
            Panel(slot, "Done");
            // The body has not arrived yet. TimerHeader takes a slot only when it also holds a
            // page, so this early mode starts no analysis.
            SetSlotState(slot, kSlotGot);
            s.workEnd = true;
            break;
        case kEvDisconnected:
            if (!s.panel.empty()) Panel(slot, "Disconnected");
            SetSlotState(slot, kSlotGot);
            s.disconnected = true;
            c_.th[slot].memo = -1;
            // A row already at "終了" is completed now. One at "取得中" waits for kEvEnded, which moves
            // it on through DoneThread.
            if (InFlightRow(c_.th[slot].index) && c_.list.rows[c_.th[slot].index][kColState] == kStEnd)
                CompleteShutoku(slot);
            break;
        case kEvPage:
            s.page = std::move(e.text);
            if (view) view->SlotPage(slot, s.page);
            break;
        case kEvFinalUrl:
            Log(" Redirect: " + s.url + " -> " + e.text);
            // Kept for the analysis, which would otherwise resolve relative links against the
            // address before the redirect.
            c_.th[slot].base = e.text;
            break;
        case kEvExists:
        case kEvOffSite:
        case kEvRobots: {
            // Each ends the fetch without a page to analyse: progress all the
            // same for the idle count.
            HeaderTicks = 0;
            const int row = c_.th[slot].index;
            // A row no longer in flight has been counted elsewhere and is not counted a second
            // time.
            if (InFlightRow(row)) {
                if (e.kind == kEvRobots) {
                    Log(" robots.txt により対象外: " + e.text);
                    SetRow(row, kStRefused);
                    ++c_.list.CtSkip;
                } else {
                    if (e.kind == kEvOffSite) {
                        Log(" 外部へのリダイレクト(未取得): " + s.url + " -> " + e.text);
                        c_.list.rows[row][kColTitle] = "外部へのリダイレクト: " + e.text;
                    }
                    SetRow(row, kStDone);
                    // A redirect off the site counts as done like a found address, with its target
                    // noted in the title; a robots.txt refusal above counts as skipped.
                    ++c_.list.CtKanryou;
                }
                c_.DisplaySiteStatus();
            }
            s.thID = 0;
            SetSlotState(slot, kSlotFree);
            // Set here because a refused first address brings no disconnect event. The kEvEnded
            // that follows finds the slot free and changes nothing.
            s.disconnected = true;
            break;
        }
        case kEvError:
            HeaderTicks = 0;
            Log(" " + e.text);
            SetListURLError(c_, s, slot);
            break;
        case kEvEnded:
            // The result is not needed: an overrun is logged and the page that arrived is still
            // completed. When ReadSucceed has called DoneThread itself, the second call finds the
            // row at "終了" and leaves it.
            ReadSucceed(slot);
            DoneThread(slot);
            s.thID = 0;
            break;
        default:
            break;
    }
}

bool THttpEngine::ReadSucceed(int slot) {
    TEngineSlot& s = slots_[slot];
    const long long keika = DiffSeconds(now(), s.start);
    // With a limit of 30, a fetch of 30 seconds is still in time and one of 31 is logged as over.
    if (keika > KeikaMax) {
        char buf[80];
        std::snprintf(buf, sizeof buf, "Limit Over  Keika Max ( %lld / %d)", keika, KeikaMax);
        Log(buf);
        DoneThread(slot);
        return false;
    }
    return s.disconnected && s.workEnd;
}

void THttpEngine::DoneThread(int slot) {
    TEngineSlot& s = slots_[slot];
    // Covers fetches that ended without a page: their own event has freed the slot and settled the
    // row.
    if (s.mode == kSlotFree) return;
    HeaderTicks = 0;
    s.thID = 0;
    const int row = c_.th[slot].index;
    if (InFlightRow(row) && c_.list.rows[row][kColState] == kStGetting) {
        SetRow(row, kStEnd);
        CompleteShutoku(slot);
    }
}

// Hands the slot over to analysis by switching the header timer on, which also holds back new
// fetches until the page has been looked at.
void THttpEngine::CompleteShutoku(int slot) {
    TEngineSlot& s = slots_[slot];
    char buf[40];
    // At least three digits with leading zeros, so 7 seconds read "(007)".
    std::snprintf(buf, sizeof buf, "(%3.3lld) 秒 ", DiffSeconds(now(), s.start));
    Log("Complete " + std::to_string(slot) + " " + buf + s.url);
    s.workEnd = true;
    c_.th[slot].memo = c_.th[slot].index;
    timerHeader.interval = 100;
    timerHeader.enabled = true;
    Timers();
}

// ---- TimerHeader ----

void THttpEngine::TimerHeader() {
    if (!BeginStep()) return;
    // Off first: MainTick works only while this timer is off, and each path below decides whether
    // it comes on again.
    timerHeader.enabled = false;
    Timers();
    if (!c_.stopEnabled) {
        Log(" BtStop False");
        EndStep();
        return;
    }
    if (KaisekiShuuryou()) {
        SearchEndSummary();
        EndStep();
        return;
    }
    for (int slot = 0; slot < threadMax_; ++slot) {
        TEngineSlot& s = slots_[slot];
        if (s.mode != kSlotGot || s.page.empty()) continue;
        SetSlotState(slot, kSlotAnalysing);
        HeaderTicks = 0;
        c_.flgKaiseki = true;
        const int row = c_.th[slot].index;
        const bool rowOk = row >= 0 && row < static_cast<int>(c_.list.rows.size());
        if (!rowOk || c_.list.rows[row][kColState] == kStDone) {
            // Analysed already: the slot is free again.
            Log("  HT_SUCCESS（済）");
            s.page.clear();
            SetSlotState(slot, kSlotFree);
            c_.flgKaiseki = false;
            continue;
        }
        // Marked before the links are read. Should the same row come up again, the test above sees
        // it as analysed, so it is not counted twice.
        SetRow(row, kStDone);
        std::string title;
        if (GetTitle(s.page, title)) c_.list.rows[row][kColTitle] = title;
        ++c_.list.CtKanryou;
        c_.DisplaySiteStatus();
        KaisekiHeader(c_, slot, s.header);
        // Moved out of the slot because the text is needed for saving after the slot is free. The
        // clear is needed as well: a moved-from string has no defined content, and the loop above
        // tests for an empty page.
        const std::string page = std::move(s.page);
        s.page.clear();
        TansakuSource(c_, slot, page);
        c_.th[slot].memo = -1;
        SetSlotState(slot, kSlotFree);
        // Has to come before MainTick, which may give the slot to another row and overwrite its
        // save name and address.
        SaveHTTPBody(c_, s, slot, page);
        if (view) view->SlotPage(slot, "");
        // The slot just freed takes the next row in the same tick: the fetch
        // timer waits while pages wait for analysis, so without this every
        // fetch would wait until all fetched pages are analysed.
        MainTick();
        // More pages may be waiting, so the timer goes on, unless MainTick has just found the end
        // of the crawl.
        timerHeader.enabled = !ended_;
        Timers();
        EndStep();
        return;
    }
    ++HeaderTicks;
    // After 50 idle ticks, about five seconds at 100 ms, fetching gets another turn. The ticks
    // between only switch this timer on again.
    if (HeaderTicks == 1 || HeaderTicks == 51 || HeaderTicks == 101) {
        // The header timer stays off; a fetch tick runs at once.
        MainTick();
    } else if (HeaderTicks > 150) {
        // Reached at the 151st idle tick: first slots without a page are cleared, then waiting
        // rows get a chance, and only then may the crawl end.
        Log("Over-TimerHead-Count");
        for (int slot = 0; slot < threadMax_; ++slot) {
            TEngineSlot& s = slots_[slot];
            if (s.mode == kSlotGot) {
                Log("××××× Not Found");
                // Before the row is marked, so that nothing the worker still posts can alter it
                // afterwards.
                GiveUp(slot);
                SetListURLError(c_, s, slot);
            }
            if (!s.disconnected) {
                // One hanging fetch is ended per pass. The idle count restarts, so the others get
                // the full wait again.
                TermThread(slot);
                HeaderTicks = 0;
                timerMain.interval = c_.Interval(100);
                timerMain.enabled = true;
                Timers();
                EndStep();
                return;
            }
        }
        // Rows still waiting are taken before anything ends: the crawl goes
        // on with them.
        bool waiting = false, inFlight = false;
        for (std::size_t i = 0; i < c_.list.rows.size(); ++i) {
            waiting = waiting || c_.list.rows[i][kColState] == kStWait;
            inFlight = inFlight || InFlightRow(static_cast<int>(i));
        }
        if (waiting) {
            Log(" wait.. の行があります: 探索を続けます");
            HeaderTicks = 0;
            MainTick();
            EndStep();
            return;
        }
        if (inFlight) {
            Log("SearchCancel  ★ (Time Out)");
            SearchCancel();
        }
        if (!c_.flgKaiseki) EndSite("TimerHeader");
    } else {
        timerHeader.enabled = true;
        Timers();
    }
    EndStep();
}

// ---- End checks and cancelling ----

bool THttpEngine::KaisekiShuuryou() const {
    if (c_.flgLinkAdd) return false;
    for (int slot = 0; slot < threadMax_; ++slot)
        if (!slots_[slot].disconnected) return false;
    return true;
}

void THttpEngine::SearchEndSummary() {
    Log("◆◆◆サーチ終了  ： " + std::to_string(c_.list.CtKanryou));
    c_.status[2] = "  新規ドメイン名:" + std::to_string(c_.list.CtHost) + " 件  新規メールアドレス:" +
                   std::to_string(c_.list.CtMail) + " 件";
    // Clearing this is what stops the crawl here; ended_ is left alone, and RunCrawl leaves on
    // either flag.
    c_.stopEnabled = false;
    c_.status[3] = "所要時間 :" + std::to_string(DiffSeconds(now(), crawlStart)) + " 秒 サーチ終了  " +
                   std::to_string(c_.list.CtKanryou) + " 件";
    timerMain.enabled = false;
    timerHeader.enabled = false;
    Timers();
}

// Called when no row is left to fetch. One fetch still within its time keeps the crawl open; past
// that, the crawl ends unless flgKaiseki is set.
bool THttpEngine::CheckSiteEnd() {
    double seconds = 300;  // untouched when the box holds no number
    TryStrToFloat(c_.s.EditTimeOut, seconds);
    // Times are in days, so 300 seconds become 300 / 86400, about 0.00347.
    const double timeout = seconds / 86400.0;
    bool timedOut = false;
    for (std::size_t i = 0; i < c_.list.rows.size(); ++i) {
        if (!InFlightRow(static_cast<int>(i))) continue;
        const int slot = StrToIntDef(c_.list.rows[i][kColThread], -1);
        if (slot < 0 || slot >= kHttpSlots) {
            Log("ERROR  US_THREAD");
            continue;
        }
        if (now() <= slots_[slot].start + timeout) {
            Log("（取得中） exit");
            return false;
        }
        Log("タイムアウト  ix:" + std::to_string(i) + "   " + FormatDateTime("nn:ss", slots_[slot].start));
        timedOut = true;
    }
    if (c_.flgKaiseki) return false;
    // The crawl ends: fetches past their time-out are given up, so no worker
    // outlives it and their rows end "失敗".
    if (timedOut) SearchCancel();
    EndSite("CheckSiteEnd");
    return true;
}

// Fails every row in flight, each counted once. TermThread marks only the row its slot holds at
// present, so a row naming a slot that has moved on, or no valid slot, is marked here.
void THttpEngine::SearchCancel() {
    for (std::size_t i = 0; i < c_.list.rows.size(); ++i) {
        if (!InFlightRow(static_cast<int>(i))) continue;
        const int slot = StrToIntDef(c_.list.rows[i][kColThread], -1);
        if (slot < 0 || slot >= kHttpSlots)
            Log("ERROR  US_THREAD");
        else
            TermThread(slot);
        if (!InFlightRow(static_cast<int>(i))) continue;  // TermThread marked it
        SetRow(static_cast<int>(i), kStFail);
        ++c_.list.CtShippai;
        c_.DisplaySiteStatus();
    }
}

// Does not kill the thread: the transfer is asked to stop, the worker ends by itself and a later
// Drain joins it. The slot can be used again at once, since the new generation keeps the two
// fetches apart.
void THttpEngine::TermThread(int slot) {
    if (slot < 0 || slot >= kHttpSlots) return;
    TEngineSlot& s = slots_[slot];
    Log("▲ Terminate Thread[" + std::to_string(slot) + "] ID :" + std::to_string(s.thID) +
        "  Pr:" + std::to_string(c_.s.ScPri));
    GiveUp(slot);
    // Its row is cancelled and the slot is free for the next row.
    const int row = c_.th[slot].index;
    // The row must also name this slot in its "Thread" column, so an index left from earlier work
    // does not fail a row now held by another slot.
    if (InFlightRow(row) && StrToIntDef(c_.list.rows[row][kColThread], -1) == slot) {
        SetRow(row, kStFail);
        ++c_.list.CtShippai;
        c_.DisplaySiteStatus();
    }
    s.page.clear();
    SetSlotState(slot, kSlotFree);
    s.disconnected = true;
}

// Stops the slot's transfer and makes its events stale. Row, mode and disconnected flag are left
// to the caller.
void THttpEngine::GiveUp(int slot) {
    for (auto& job : jobs_)
        if (job->slot == slot && !job->ended) job->fetch->Stop();
    ++slots_[slot].gen;
    slots_[slot].thID = 0;
}

void THttpEngine::AccessCancel() {
    Log("AccessCancel Retry Max Over " + std::to_string(MainRetry));
    int old = 0;
    TDateTime earliest = now();
    for (int slot = 0; slot < threadMax_; ++slot) {
        // Strictly earlier, so of fetches begun at the same moment the lowest slot is taken. Slot
        // 0 is the choice when none began before now.
        if (slots_[slot].mode != kSlotFree && slots_[slot].start < earliest) {
            earliest = slots_[slot].start;
            old = slot;
        }
    }
    Log("   OldThread = " + std::to_string(old));
    TermThread(old);
}

// ---- Running without a window ----

bool THttpEngine::RunCrawl(int limitMs) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto due = [](const TTimer& t, Clock::time_point from) { return from + std::chrono::milliseconds(t.interval); };
    auto mainDue = due(timerMain, start), headerDue = due(timerHeader, start);
    auto beatDue = start + std::chrono::seconds(1);
    bool mainWas = timerMain.enabled, headerWas = timerHeader.enabled;
    while (!ended_ && c_.stopEnabled) {
        auto t = Clock::now();
        if (t - start > std::chrono::milliseconds(limitMs)) return false;
        // A timer that was off starts counting when it is enabled.
        if (timerMain.enabled && !mainWas) mainDue = due(timerMain, t);
        if (timerHeader.enabled && !headerWas) headerDue = due(timerHeader, t);
        mainWas = timerMain.enabled;
        headerWas = timerHeader.enabled;
        auto next = beatDue;
        if (timerMain.enabled) next = std::min(next, mainDue);
        if (timerHeader.enabled) next = std::min(next, headerDue);
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - t).count();
        // At most 50 ms at a time, so the time limit and timers switched on meanwhile are noticed
        // soon.
        if (wait > 0) WaitForEvents(static_cast<int>(std::min<long long>(wait, 50)));
        // Before the timers, so a tick sees every answer that has arrived by then.
        Drain();
        t = Clock::now();
        if (timerMain.enabled && t >= mainDue) {
            TimerMain();
            // Computed after the tick, because the tick may have changed the interval.
            mainDue = due(timerMain, t);
            mainWas = timerMain.enabled;
        }
        if (timerHeader.enabled && t >= headerDue) {
            TimerHeader();
            headerDue = due(timerHeader, t);
            headerWas = timerHeader.enabled;
        }
        if (t >= beatDue) {
            Heartbeat();
            beatDue = t + std::chrono::seconds(1);
        }
    }
    return true;
}
