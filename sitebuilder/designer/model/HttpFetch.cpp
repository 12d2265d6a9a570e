/*
 * Runs one blocking GET and holds the page until the caller takes it over. Fetch drives a client
 * of its own and lets the pump hook run while it waits, which is how Stop can be called during a
 * fetch on the same thread. Only a successful answer sets the state to Ended, and TakeOver turns
 * that back to Idle.
 */
#include "sitebuilder/designer/model/HttpFetch.h"

#include "platform/net/Http.h"
#include "shared/core/NumConv.h"

THttpFetch::THttpFetch() = default;
THttpFetch::~THttpFetch() = default;

int THttpFetch::ProxyPort(const std::string& text) { return StrToIntDef(text, 80); }

bool THttpFetch::Fetch(const std::string& url, const TFetchSettings& settings, std::string& message) {
    message.clear();
    // The pump hook may lead back here while the outer call is still running. Leaving at once
    // keeps its client and its state untouched.
    if (state_ == TFetchState::Fetching) {
        message = "取得中です";
        return false;
    }
    state_ = TFetchState::Idle;
    body_.clear();
    header_.clear();
    contentType_.clear();
    if (url.empty()) {
        message = "ＵＲＬが指定されていません";
        return false;
    }
    url_ = url;
    tooLarge_ = false;
    // A client per fetch: a stopped client refuses every later request.
    client_ = std::make_unique<pnet::HttpClient>();
    pnet::HttpClient& c = *client_;
    c.options.user = settings.user;
    c.options.password = settings.password;
    if (settings.proxy && !settings.proxyHost.empty()) {
        c.options.proxyHost = settings.proxyHost;
        c.options.proxyPort = ProxyPort(settings.proxyPort);
    }
    c.events.status = [this](const std::string& s) { Status(s); };
    // Called with the announced size and again with the bytes received, so a body of unannounced
    // length is caught too. Exactly kMaxBody still passes; the flag keeps Stop to one call.
    auto refuse = [this](std::int64_t n) {
        if (n <= kMaxBody || tooLarge_) return;
        tooLarge_ = true;
        client_->Stop();
    };
    c.events.workBegin = [this, refuse](std::int64_t expected) {
        Status("Transfering: " + std::to_string(expected > 0 ? expected : 0));
        refuse(expected);
    };
    c.events.work = [this, refuse](std::int64_t bytes) {
        Status(std::to_string(bytes) + " bytes.");
        refuse(bytes);
    };
    c.events.workEnd = [this] { Status("Done"); };
    c.SetPump([this] {
        if (pump) pump();
    });
    state_ = TFetchState::Fetching;
    pnet::HttpRequest req;
    req.url = url;
    pnet::HttpResponse res;
    std::string err;
    const pnet::HttpResult r = c.Fetch(req, res, err);
    state_ = TFetchState::Idle;
    // Asked before the result, since the size limit also ends the client through Stop and would
    // otherwise read as a cancel.
    if (tooLarge_) {
        message = "ページが大きすぎます (" + std::to_string(kMaxBody / (1024 * 1024)) + " MB まで): " + url;
    } else if (r == pnet::HttpResult::Stopped) {
        message = "解析キャンセル";
    } else if (r != pnet::HttpResult::Ok) {
        message = "Error GetBody " + url + " " + err;
    }
    if (!message.empty()) {
        if (log) log(message);
        Status(message);
        return false;
    }
    body_ = std::move(res.body);
    contentType_ = res.Header("Content-Type");
    header_ = res.statusLine + "\r\n";
    for (const std::string& h : res.headers) header_ += h + "\r\n";
    state_ = TFetchState::Ended;
    return true;
}

void THttpFetch::Stop() {
    if (client_) client_->Stop();
}

bool THttpFetch::TakeOver() {
    if (state_ != TFetchState::Ended) return false;
    state_ = TFetchState::Idle;
    return true;
}
