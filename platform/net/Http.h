#pragma once
// HTTP requests (through libcurl). A client makes one transfer at a time on
// the calling thread through a multi handle, waiting at most 50 ms at a
// time; between waits the pump hook runs (a window lets its pending messages
// run there) and a stop is looked for, so a stop ends the request within one
// wait, also while the server sends nothing. No thread is started.
//
// Only http and https, also for redirects. No proxy unless one is given,
// never one from the environment. A status of 400 or above, a refused
// connection and an unknown host are failures. User name and password go to
// the host of the request only, never to another host or port a redirect
// leads to. Nothing here throws; a request returns its result with a message
// in `err`, which never holds the password.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace pnet {

// Cookies shared by the clients that use one jar (a crawl slot's clients, one
// after another or at once); every use of the jar is under its lock.
class HttpCookieJar {
public:
    HttpCookieJar();
    ~HttpCookieJar();
    HttpCookieJar(const HttpCookieJar&) = delete;
    HttpCookieJar& operator=(const HttpCookieJar&) = delete;
    void* Handle() const { return share_; }

private:
    friend struct HttpCallbacks;
    void* share_ = nullptr;
    std::mutex locks_[8];
};

enum class HttpMethod { Get, Head, Post };

struct HttpOptions {
    bool http11 = false;  // HTTP 1.0 unless set
    // Unset, a redirect is not followed: the request fails with the
    // redirect's status and headers in the response (its "Location").
    bool followRedirects = true;
    int maxRedirects = 10;
    std::string user;      // basic authentication when not empty
    std::string password;
    std::string proxyHost;  // empty: no proxy
    int proxyPort = 80;
    std::string userAgent = "Mozilla/3.0 (compatible; Indy Library)";
    std::string accept = "text/html, */*";
    std::string contentType = "text/html";  // of a posted body
    int connectTimeoutMs = 15000;
    // A transfer that moves no byte for this long fails.
    int lowSpeedSeconds = 30;
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    // GET: the body is written to this file (replacing it only when the
    // request succeeds) instead of kept in memory.
    std::string toFile;
    // POST: the body sent, from `postData` or, when set, from this file.
    std::string postData;
    std::string postFile;
};

struct HttpResponse {
    int status = 0;                    // of the last response; 0 when none came
    std::string statusLine;            // "HTTP/1.0 200 OK"
    std::vector<std::string> headers;  // header lines of the last response, without CR LF
    std::string body;                  // when not written to a file
    std::string effectiveUrl;          // after redirects
    // The value of the first header line of that name (case-insensitive),
    // empty when none.
    std::string Header(const std::string& name) const;
};

enum class HttpResult {
    Ok,
    Failed,   // refused, unknown host, status 400 or above, time-out, bad request
    Stopped,  // Stop ended the request
};

// Events of a request, all on the calling thread, in this order: status
// texts, begin (once, with the announced size, 0 or less when unknown),
// work (bytes received so far), end (only when the transfer succeeded),
// then disconnected (after every request that reached a server). `received`
// gets what came from the server as it comes: each header line of every
// response with its CR LF, and the body data. What is sent (the request and
// its headers, the credentials) never reaches an event.
struct HttpEvents {
    std::function<void(const std::string& data)> received;
    std::function<void(const std::string& text)> status;
    std::function<void(std::int64_t expected)> workBegin;
    std::function<void(std::int64_t bytes)> work;
    std::function<void()> workEnd;
    std::function<void()> disconnected;
};

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpOptions options;
    HttpEvents events;
    // Cookies kept in this jar (it must outlive the client); none: cookies
    // are kept for this client's requests only.
    void SetCookieJar(HttpCookieJar* jar) { jar_ = jar; }
    // Runs between waits of every request.
    void SetPump(std::function<void()> pump) { pump_ = std::move(pump); }

    HttpResult Fetch(const HttpRequest& request, HttpResponse& response, std::string& err);

    // Ends the request at hand within one wait, and every later request of
    // this client at once. Safe from any thread and from the pump hook.
    void Stop();
    bool Stopped() const { return stop_; }
    // True while a request runs (a request made from the pump hook is
    // refused).
    bool Busy() const { return busy_; }

private:
    friend struct HttpCallbacks;
    void* curl_ = nullptr;
    void* multi_ = nullptr;
    std::mutex wake_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> busy_{false};
    std::function<void()> pump_;
    HttpCookieJar* jar_ = nullptr;
    HttpCookieJar ownJar_;  // the client's own cookies when no jar is set
    // The request at hand.
    HttpResponse* response_ = nullptr;
    void* out_ = nullptr;  // the AtomicWriter of a download
    bool begun_ = false;
    bool writeFailed_ = false;
    std::int64_t received_ = 0;
    bool headersDone_ = false;
};

}  // namespace pnet
