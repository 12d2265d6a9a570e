/*
 * Runs one blocking HTTP exchange at a time through libcurl and hands back a result code, a filled
 * response and a message. Fetch checks the options, opens any files, builds a new easy handle and
 * gives it to RunTransfer together with the long-lived multi handle. While that call runs, libcurl
 * enters HttpCallbacks, which find the current response and file writer in client members that
 * Fetch sets before the transfer and clears after it. Another thread can end the transfer through
 * an atomic flag and a wake-up of the multi handle. Cookies sit in a share handle whose lock
 * callbacks use the jar's mutexes.
 */
#include "platform/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/fs/Fs.h"
#include "platform/net/CurlLoop.h"

namespace pnet {

namespace {

// The casts to unsigned char matter: std::tolower is undefined for a negative char, which a byte
// above 127 can be.
bool StartsWithNoCase(const std::string& text, const std::string& head) {
    if (text.size() < head.size()) return false;
    for (std::size_t i = 0; i < head.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(head[i])))
            return false;
    return true;
}

// Host and port of an http(s) URL, for messages ("host:port"), without any
// user information.
std::string Where(const std::string& url) {
    std::size_t from = url.find("://");
    from = from == std::string::npos ? 0 : from + 3;
    std::size_t to = url.find_first_of("/?#", from);
    if (to == std::string::npos) to = url.size();
    const std::string authority = url.substr(from, to - from);
    return authority.substr(authority.rfind('@') == std::string::npos ? 0 : authority.rfind('@') + 1);
}

// The URL without user information ("user:password@").
std::string WithoutUserInfo(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    const std::size_t from = scheme + 3;
    std::size_t to = url.find_first_of("/?#", from);
    if (to == std::string::npos) to = url.size();
    const std::size_t at = url.rfind('@', to);
    if (at == std::string::npos || at < from) return url;
    return url.substr(0, from) + url.substr(at + 1);
}

}  // namespace

std::string HttpResponse::Header(const std::string& name) const {
    for (const std::string& line : headers) {
        // The size test keeps line[name.size()] in range, and the colon must follow directly, so
        // "Content" does not match a "Content-Type" line.
        if (line.size() > name.size() && line[name.size()] == ':' && StartsWithNoCase(line, name)) {
            std::size_t v = name.size() + 1;
            while (v < line.size() && (line[v] == ' ' || line[v] == '\t')) ++v;
            return line.substr(v);
        }
    }
    // A header that is present with an empty value gives the same result, so a caller cannot tell
    // the two apart.
    return "";
}

// The libcurl callbacks; the client (or the jar) is their user data.
struct HttpCallbacks {
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        auto* jar = static_cast<HttpCookieJar*>(user);
        // The remainder keeps the index within the eight mutexes; Unlock must use the same
        // mapping. The access kind is ignored, so readers exclude each other too.
        jar->locks_[static_cast<std::size_t>(data) % 8].lock();
    }
    static void Unlock(CURL*, curl_lock_data data, void* user) {
        auto* jar = static_cast<HttpCookieJar*>(user);
        jar->locks_[static_cast<std::size_t>(data) % 8].unlock();
    }

    // Every header line of every response; a status line starts the lines
    // of a new response (after a redirect or a "100 Continue").
    static size_t Header(char* data, size_t size, size_t count, void* user) {
        auto* c = static_cast<HttpClient*>(user);
        const size_t n = size * count;
        std::string line(data, n);
        // The event gets the line before its CR LF is trimmed below.
        if (c->events.received) c->events.received(line);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        HttpResponse& r = *c->response_;
        // Dropping the earlier response's lines here leaves only the last response's headers after
        // a redirect. A line shorter than five characters simply compares unequal.
        if (line.compare(0, 5, "HTTP/") == 0) {
            r.statusLine = line;
            r.headers.clear();
            c->headersDone_ = false;
        } else if (line.empty()) {
            // The blank line ends the header block. Lines that come later without a new status
            // line, such as the trailers of a chunked body, are not stored.
            c->headersDone_ = true;
        } else if (!c->headersDone_) {
            r.headers.push_back(line);
        }
        // libcurl fails the transfer when the count returned differs from the count it passed in.
        return n;
    }

    // Announces the body size once per request. Write calls it on the first body data, and Fetch
    // calls it again on success for answers without a body; begun_ makes the second call do
    // nothing.
    static void Begin(HttpClient* c) {
        if (c->begun_) return;
        c->begun_ = true;
        curl_off_t size = -1;
        curl_easy_getinfo(static_cast<CURL*>(c->curl_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
        if (c->events.workBegin) c->events.workBegin(size);
    }

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* c = static_cast<HttpClient*>(user);
        const size_t n = size * count;
        Begin(c);
        if (c->out_ != nullptr) {
            // Returning 0 for a non-empty block makes libcurl end the transfer with a write error.
            // The flag lets Fetch name the target file instead of giving libcurl's general text.
            if (!static_cast<pfs::AtomicWriter*>(c->out_)->Write(data, n)) {
                c->writeFailed_ = true;
                return 0;
            }
        } else {
            c->response_->body.append(data, n);
        }
        c->received_ += static_cast<std::int64_t>(n);
        if (c->events.received) c->events.received(std::string(data, n));
        if (c->events.work) c->events.work(c->received_);
        return n;
    }
};

// If no share handle can be made, share_ stays null and Fetch leaves the share option out. The
// lock callbacks receive `this`, so the jar must stay at one address while in use.
HttpCookieJar::HttpCookieJar() {
    CurlGlobalInit();
    CURLSH* s = curl_share_init();
    share_ = s;
    if (s == nullptr) return;
    curl_share_setopt(s, CURLSHOPT_LOCKFUNC, &HttpCallbacks::Lock);
    curl_share_setopt(s, CURLSHOPT_UNLOCKFUNC, &HttpCallbacks::Unlock);
    curl_share_setopt(s, CURLSHOPT_USERDATA, this);
    curl_share_setopt(s, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

// libcurl refuses to clean up a share that an easy handle still uses, which is why Fetch detaches
// the share before it returns.
HttpCookieJar::~HttpCookieJar() {
    if (share_ != nullptr) curl_share_cleanup(static_cast<CURLSH*>(share_));
}

HttpClient::HttpClient() { CurlGlobalInit(); }

HttpClient::~HttpClient() {
    if (curl_ != nullptr) curl_easy_cleanup(static_cast<CURL*>(curl_));
    std::lock_guard<std::mutex> lock(wake_);
    if (multi_ != nullptr) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpClient::Stop() {
    // The flag is set before the wake-up, so the loop finds it when it wakes. If multi_ does not
    // exist yet, no wake-up is needed: the stop test passed to RunTransfer reads the same flag.
    stop_ = true;
    std::lock_guard<std::mutex> lock(wake_);
    if (multi_ != nullptr) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

// The returns before busy_ is set fire no events and leave the response empty. `err` is written
// only on failure or stop, so after Ok it still holds whatever the caller had in it.
HttpResult HttpClient::Fetch(const HttpRequest& request, HttpResponse& response, std::string& err) {
    response = HttpResponse();
    const std::string where = "HTTP " + Where(request.url) + ": ";
    // The pump and the event handlers run on this thread inside the transfer and could call Fetch
    // again; a nested request would replace the curl_ handle and the response_ that the outer one
    // is using.
    if (busy_) {
        err = where + "a request is running";
        return HttpResult::Failed;
    }
    if (stop_) {
        err = where + "stopped";
        return HttpResult::Stopped;
    }
    if (!(StartsWithNoCase(request.url, "http://") || StartsWithNoCase(request.url, "https://")) ||
        HasControl(request.url)) {
        err = where + "not an http or https address";
        return HttpResult::Failed;
    }
    // These values go into request headers, where a CR LF would begin a header of its own. The
    // message names no field and quotes no value, so the password cannot show up in it.
    if (HasControl(options.user) || HasControl(options.password) || HasControl(options.userAgent) ||
        HasControl(options.accept) || HasControl(options.contentType)) {
        err = where + "control character in a request field";
        return HttpResult::Failed;
    }
    if (!options.proxyHost.empty() &&
        (!IsPlainHostName(options.proxyHost) || options.proxyPort < 1 || options.proxyPort > 65535)) {
        err = where + "bad proxy: " + options.proxyHost + ":" + std::to_string(options.proxyPort);
        return HttpResult::Failed;
    }
    // To libcurl a connect time-out of 0 means its own default, a low-speed time of 0 turns the
    // check off, and -1 redirects means no limit. Zero redirects is accepted and allows none.
    if (options.connectTimeoutMs <= 0 || options.lowSpeedSeconds <= 0 || options.maxRedirects < 0) {
        err = where + "time-outs must be positive";
        return HttpResult::Failed;
    }
    std::string postBody = request.postData;
    // A file takes precedence over postData. It is read whole before any connection is made, so an
    // unreadable file costs no request.
    if (request.method == HttpMethod::Post && !request.postFile.empty()) {
        std::string why;
        if (!pfs::ReadFile(request.postFile, postBody, &why)) {
            err = where + "cannot read " + request.postFile + ": " + why;
            return HttpResult::Failed;
        }
    }
    pfs::AtomicWriter writer(false);
    // Only GET writes to a file; for the other methods toFile is ignored and the body goes to
    // memory.
    if (request.method == HttpMethod::Get && !request.toFile.empty()) {
        std::string why;
        if (!writer.Open(request.toFile, &why)) {
            err = where + "cannot write " + request.toFile + ": " + why;
            return HttpResult::Failed;
        }
    }
    // A fresh handle for every request: a reset one would keep the list of
    // cookie files each request adds, and the connections stay in the multi
    // handle's cache anyway.
    if (curl_ != nullptr) curl_easy_cleanup(static_cast<CURL*>(curl_));
    curl_ = curl_easy_init();
    {
        // Stop reads multi_ from other threads, so it is created under the same mutex. It is then
        // kept for later requests.
        std::lock_guard<std::mutex> lock(wake_);
        if (multi_ == nullptr) multi_ = curl_multi_init();
    }
    if (curl_ == nullptr || multi_ == nullptr) {
        err = where + "cannot make a transfer handle";
        return HttpResult::Failed;
    }
    // Set only after the last early return; from here the code runs straight to the reset near the
    // end.
    busy_ = true;
    CURL* c = static_cast<CURL*>(curl_);
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, ("Accept: " + options.accept).c_str());
    if (request.method == HttpMethod::Post)
        headers = curl_slist_append(headers, ("Content-Type: " + options.contentType).c_str());
    else
        headers = curl_slist_append(headers, "Content-Type:");  // none without a body
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, options.followRedirects ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects));
    curl_easy_setopt(c, CURLOPT_UNRESTRICTED_AUTH, 0L);
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION,
                     options.http11 ? CURL_HTTP_VERSION_1_1 : CURL_HTTP_VERSION_1_0);
    // Without this libcurl may use signals to time out name lookups, which does not work in a
    // program with several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    const std::string proxy =
        options.proxyHost.empty() ? std::string() : options.proxyHost + ":" + std::to_string(options.proxyPort);
    curl_easy_setopt(c, CURLOPT_PROXY, proxy.c_str());  // "" keeps the environment's out
    if (!options.user.empty()) {
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(c, CURLOPT_USERNAME, options.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, options.password.c_str());
    }
    curl_easy_setopt(c, CURLOPT_USERAGENT, options.userAgent.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    // Setting this option switches on the handle's cookie engine, without which the share would
    // have no cookies to send or store.
    curl_easy_setopt(c, CURLOPT_COOKIEFILE, "");
    HttpCookieJar* jar = jar_ != nullptr ? jar_ : &ownJar_;
    if (jar->Handle() != nullptr) curl_easy_setopt(c, CURLOPT_SHARE, jar->Handle());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutMs));
    // Together with the next option: a rate below 1 byte per second for lowSpeedSeconds ends the
    // transfer with a time-out.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.lowSpeedSeconds));
    if (request.method == HttpMethod::Head) curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    if (request.method == HttpMethod::Post) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody.size()));
        // libcurl keeps this pointer and does not copy the data, so postBody has to live until the
        // transfer ends. The explicit size lets the body hold zero bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, postBody.data());
    }
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &HttpCallbacks::Header);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &HttpCallbacks::Write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);

    response_ = &response;
    out_ = writer.IsOpen() ? &writer : nullptr;
    begun_ = false;
    writeFailed_ = false;
    headersDone_ = false;
    received_ = 0;
    if (events.status) events.status("Connecting to " + Where(request.url) + ".");
    // Blocks until the transfer ends or the stop test returns true; the header and write callbacks
    // run inside this call.
    const CURLcode rc = RunTransfer(static_cast<CURLM*>(multi_), c, pump_, [this] { return stop_.load(); });
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    char* effective = nullptr;
    if (curl_easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective != nullptr)
        response.effectiveUrl = WithoutUserInfo(effective);
    HttpResult result = HttpResult::Ok;
    // The flag is tested as well as the code, so a stop that arrives just as the transfer
    // completes still counts as stopped, and a download is then not committed.
    if (rc == CURLE_ABORTED_BY_CALLBACK || stop_) {
        err = where + "stopped";
        result = HttpResult::Stopped;
    } else if (rc != CURLE_OK) {
        if (writeFailed_)
            err = where + "cannot write " + request.toFile;
        else if (rc == CURLE_COULDNT_CONNECT)
            err = where + "connection refused";
        else if (rc == CURLE_COULDNT_RESOLVE_HOST)
            err = where + "unknown host";
        else
            err = where + (errbuf[0] != '\0' ? std::string(errbuf) : std::string(curl_easy_strerror(rc)));
        result = HttpResult::Failed;
    } else if (status >= 400) {
        err = where + response.statusLine;
        // The error page may already have gone to the writer; a result other than Ok keeps it from
        // replacing the target file.
        result = HttpResult::Failed;
    } else if (status >= 300) {
        err = where + "redirect not followed: " + response.statusLine;
        result = HttpResult::Failed;
    }
    // The commit comes before workEnd, so a handler of that event already finds the new file in
    // place.
    if (result == HttpResult::Ok && out_ != nullptr) {
        std::string why;
        if (!writer.Commit(&why)) {
            err = where + "cannot write " + request.toFile + ": " + why;
            result = HttpResult::Failed;
        }
    }
    if (writer.IsOpen()) writer.Abort();
    if (result == HttpResult::Ok) {
        // A HEAD request or an empty body never reaches the first-data path, so begin is sent here
        // to keep it ahead of end.
        HttpCallbacks::Begin(this);
        if (events.workEnd) events.workEnd();
    }
    out_ = nullptr;
    response_ = nullptr;
    // The easy handle outlives this call, while the header list and errbuf do not, and the jar may
    // go first. All three are detached before the list is freed.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, static_cast<char*>(nullptr));
    curl_easy_setopt(c, CURLOPT_SHARE, static_cast<CURLSH*>(nullptr));
    curl_slist_free_all(headers);
    // Cleared before the last events, so a handler of either one may start the next request;
    // nothing after this line uses the handle.
    busy_ = false;
    if (events.status) events.status("Disconnected.");
    if (events.disconnected) events.disconnected();
    return result;
}

}  // namespace pnet
