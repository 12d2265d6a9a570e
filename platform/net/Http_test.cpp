/*
 * Exercises the HTTP client against a small server started for each test on this machine. The
 * fixture holds the server, one client and the place where its events are recorded; the tests set
 * options, fetch server paths and compare the response, the error text and the event order. What
 * the client really sent is checked through a path that returns the request as the body, or
 * through the server's own request log. Tests that need separate cookies, threads or a fresh stop
 * state make further clients.
 */
#include "platform/net/Http.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "shared/testing/FreePort.h"
#include "shared/testing/HttpTestPeer.h"
#include "shared/testing/Stopwatch.h"
#include "shared/testing/TempDir.h"

namespace {

using pnet::HttpMethod;
using pnet::HttpResult;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A client of the fixture server; its events are recorded in order.
class HttpPeerTest : public ::testing::Test {
protected:
    // Both time-outs are below the client's defaults of 15000 ms and 30 s, so a server that hangs
    // fails the test sooner. The local `err` hides the fixture's member.
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(peer.Start(err)) << err;
        kel::WriteBytes(peer.Site() + "/index.html", "<html><title>Top</title><a href=\"a.html\">a</a></html>");
        c.options.connectTimeoutMs = 5000;
        c.options.lowSpeedSeconds = 20;
        c.events.workBegin = [this](std::int64_t n) { seen.push_back("begin " + std::to_string(n)); };
        // Only the latest count is kept: how many work events come depends on how the data is
        // split, so they would make the recorded order unstable.
        c.events.work = [this](std::int64_t n) { lastBytes = n; };
        c.events.workEnd = [this] { seen.push_back("end"); };
        c.events.disconnected = [this] { seen.push_back("disconnected"); };
    }
    // Uses the fixture's response and error text, so each call replaces the previous response.
    // Events pile up in `seen` until a test clears it.
    HttpResult Fetch(const std::string& url, HttpMethod method = HttpMethod::Get) {
        pnet::HttpRequest q;
        q.method = method;
        q.url = url;
        return c.Fetch(q, r, err);
    }

    // Declared before the client and so destroyed after it: the client closes its connections
    // while the server still exists.
    kel::HttpTestPeer peer;
    pnet::HttpClient c;
    pnet::HttpResponse r;
    std::string err;
    std::vector<std::string> seen;
    std::int64_t lastBytes = 0;
};

TEST_F(HttpPeerTest, GetKeepsBodyHeadersAndEventOrder) {
    ASSERT_EQ(HttpResult::Ok, Fetch(peer.Url("/index.html"))) << err;
    EXPECT_EQ(200, r.status);
    EXPECT_TRUE(Has(r.body, "<title>Top</title>"));
    // The lower-case name checks that the lookup ignores case.
    EXPECT_EQ("text/html", r.Header("content-type"));
    EXPECT_FALSE(r.Header("Last-Modified").empty());
    EXPECT_FALSE(r.Header("Date").empty());
    // The work event carries a running total, so its last value equals the body size.
    EXPECT_EQ(static_cast<std::int64_t>(r.body.size()), lastBytes);
    const std::vector<std::string> order = {"begin " + std::to_string(r.body.size()), "end", "disconnected"};
    EXPECT_EQ(order, seen);

    // What went out: HTTP 1.0 (1.1 when asked), the agent and Accept, no
    // credentials and no content type without a body.
    ASSERT_EQ(HttpResult::Ok, Fetch(peer.Url("/_echo"))) << err;
    // The line break after the version makes the match exact to the end of the request line.
    EXPECT_TRUE(Has(r.body, "GET /_echo HTTP/1.0\n")) << r.body;
    EXPECT_TRUE(Has(r.body, "User-Agent: Mozilla/3.0 (compatible; Indy Library)")) << r.body;
    EXPECT_TRUE(Has(r.body, "Accept: text/html, */*")) << r.body;
    EXPECT_FALSE(Has(r.body, "Authorization")) << r.body;
    EXPECT_FALSE(Has(r.body, "Content-Type")) << r.body;
    // Options are read anew by each Fetch, so the change applies to the next request of the same
    // client.
    c.options.http11 = true;
    ASSERT_EQ(HttpResult::Ok, Fetch(peer.Url("/_echo"))) << err;
    EXPECT_TRUE(Has(r.body, "GET /_echo HTTP/1.1\n")) << r.body;
}

TEST_F(HttpPeerTest, HeadAndPost) {
    ASSERT_EQ(HttpResult::Ok, Fetch(peer.Url("/index.html"), HttpMethod::Head)) << err;
    EXPECT_EQ(200, r.status);
    EXPECT_TRUE(r.body.empty());
    EXPECT_EQ("text/html", r.Header("Content-Type"));
    EXPECT_FALSE(r.Header("Date").empty());
    // The server's log proves that HEAD was sent, which an empty body alone would not.
    EXPECT_TRUE(Has(peer.Requests(), "HEAD /index.html\n"));

    kel::TempDir dir;
    kel::WriteBytes(dir / "post.txt", "from=file");
    c.options.contentType = "application/x-www-form-urlencoded";
    for (const bool fromFile : {false, true}) {
        pnet::HttpRequest q;
        q.method = HttpMethod::Post;
        q.url = peer.Url("/_echo");
        // Set in both rounds, so the second one shows that a file wins over the text in memory.
        q.postData = "from=memo";
        if (fromFile) q.postFile = dir / "post.txt";
        ASSERT_EQ(HttpResult::Ok, c.Fetch(q, r, err)) << err;
        EXPECT_TRUE(Has(r.body, "POST /_echo HTTP/1.0\n")) << r.body;
        EXPECT_TRUE(Has(r.body, "Content-Type: application/x-www-form-urlencoded")) << r.body;
        EXPECT_TRUE(Has(r.body, fromFile ? "\nfrom=file" : "\nfrom=memo")) << r.body;
    }
}

TEST_F(HttpPeerTest, FailuresAreReportedNotFollowed) {
    const int deadPort = kel::FreeLoopbackPort();
    // Each row pairs an address with a part of the expected message. The rows cover a 404, a dead
    // port, an unknown name, a redirect to a local file, an endless redirect and two schemes
    // refused before any connection.
    const struct {
        std::string url;
        std::string message;
    } cases[] = {
        {peer.Url("/missing.html"), "404"},
        {"http://127.0.0.1:" + std::to_string(deadPort) + "/", "connection refused"},
        {"http://nosuchhost.invalid/", "unknown host"},
        {peer.Url("/_redirect?to=file:///etc/passwd"), ""},
        {peer.Url("/_redirect"), "redirects"},  // to itself
        {"ftp://127.0.0.1/", "not an http or https address"},
        {"file:///etc/passwd", "not an http or https address"},
    };
    // The path that redirects to itself gives up after three hops instead of the default ten.
    c.options.maxRedirects = 3;
    for (const auto& k : cases) {
        // Cleared for each row, so an "end" found below belongs to this address.
        seen.clear();
        r.body.clear();
        EXPECT_EQ(HttpResult::Failed, Fetch(k.url)) << k.url;
        EXPECT_TRUE(Has(err, k.message)) << k.url << ": " << err;
        EXPECT_FALSE(Has(r.body, "root:")) << k.url;
        // Begin and disconnected may occur in a failed request, but end may not.
        for (const std::string& e : seen) EXPECT_NE("end", e) << k.url;
    }
}

TEST_F(HttpPeerTest, DownloadReplacesTheFileOnlyOnSuccess) {
    kel::TempDir dir;
    const std::string target = dir / "saved.html";
    kel::WriteBytes(target, "old");
    pnet::HttpRequest q;
    q.url = peer.Url("/missing.html");
    q.toFile = target;
    // The 404 answer has a body of its own; the old content must survive although that body was
    // received.
    EXPECT_EQ(HttpResult::Failed, c.Fetch(q, r, err));
    EXPECT_EQ("old", kel::ReadBytes(target));
    q.url = peer.Url("/index.html");
    ASSERT_EQ(HttpResult::Ok, c.Fetch(q, r, err)) << err;
    EXPECT_TRUE(r.body.empty());
    EXPECT_TRUE(Has(kel::ReadBytes(target), "<title>Top</title>"));
}

TEST_F(HttpPeerTest, RedirectsAreFollowedAndCredentialsStayWithTheirHost) {
    kel::HttpTestPeer other;
    ASSERT_TRUE(other.Start(err)) << err;
    c.options.user = "kel";
    c.options.password = "secret";
    // The target is a path on the same server, so the credentials go along with the second
    // request.
    ASSERT_EQ(HttpResult::Ok, Fetch(peer.Url("/_redirect?to=/_echo"))) << err;
    EXPECT_EQ(peer.Url("/_echo"), r.effectiveUrl);
    EXPECT_TRUE(Has(r.body, "Authorization: Basic a2VsOnNlY3JldA==")) << r.body;

    // The second server differs in its port, which is enough for libcurl to hold the credentials
    // back.
    ASSERT_EQ(HttpResult::Ok, Fetch(peer.Url("/_redirect?to=" + other.Url("/_echo")))) << err;
    EXPECT_EQ(other.Url("/_echo"), r.effectiveUrl);
    EXPECT_FALSE(Has(r.body, "Authorization")) << r.body;

    // Not followed when asked: the redirect itself is the answer.
    c.options.followRedirects = false;
    EXPECT_EQ(HttpResult::Failed, Fetch(peer.Url("/_redirect?to=/_echo")));
    EXPECT_EQ(302, r.status);
    EXPECT_EQ("/_echo", r.Header("Location"));
    EXPECT_TRUE(Has(err, "redirect not followed")) << err;
    c.options.followRedirects = true;

    // The CR LF would add a header line if it were sent. The request is refused before connecting,
    // and the message must not repeat the password.
    c.options.password = "wrong\r\nX-Evil: 1";
    EXPECT_EQ(HttpResult::Failed, Fetch(peer.Url("/_echo")));
    EXPECT_FALSE(Has(err, "wrong")) << err;
}

TEST_F(HttpPeerTest, CookiesAreSharedThroughTheJarAcrossThreads) {
    pnet::HttpCookieJar jar;
    {
        // This client is gone before the workers start, so the cookie they send can only come from
        // the jar.
        pnet::HttpClient setter;
        setter.SetCookieJar(&jar);
        pnet::HttpRequest q;
        q.url = peer.Url("/_cookie?sid=42");
        ASSERT_EQ(HttpResult::Ok, setter.Fetch(q, r, err)) << err;
    }
    // Clients on their own threads, all on the one jar, at once.
    std::vector<std::string> bodies(8);
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < bodies.size(); ++i)
        workers.emplace_back([&, i] {
            // Each worker has its own client, response and error text and writes one element of a
            // vector that is already sized, so the test needs no lock of its own.
            pnet::HttpClient w;
            w.SetCookieJar(&jar);
            pnet::HttpRequest q;
            // Even workers set a cookie (0 asks for n0=1, 2 for n2=1) while odd ones read, so the
            // jar is written and read at once.
            q.url = peer.Url(i % 2 ? "/_echo" : "/_cookie?n" + std::to_string(i) + "=1");
            pnet::HttpResponse wr;
            std::string werr;
            if (w.Fetch(q, wr, werr) == HttpResult::Ok) bodies[i] = wr.body;
        });
    // Joining first makes the results complete and keeps the jar alive for as long as a worker
    // uses it.
    for (std::thread& t : workers) t.join();
    for (std::size_t i = 1; i < bodies.size(); i += 2) EXPECT_TRUE(Has(bodies[i], "sid=42")) << bodies[i];

    // A client without the jar keeps its own cookies only.
    ASSERT_EQ(HttpResult::Ok, Fetch(peer.Url("/_echo"))) << err;
    EXPECT_FALSE(Has(r.body, "Cookie")) << r.body;
    ASSERT_EQ(HttpResult::Ok, Fetch(peer.Url("/_cookie?own=1"))) << err;
    // Fetch makes a new easy handle each time, so this cookie survives only because the client's
    // own jar holds it.
    ASSERT_EQ(HttpResult::Ok, Fetch(peer.Url("/_echo"))) << err;
    EXPECT_TRUE(Has(r.body, "own=1")) << r.body;
}

TEST_F(HttpPeerTest, ProxyOnlyWhenSet) {
    // A proxy in the environment that nobody serves is not used.
    const std::string dead = "http://127.0.0.1:" + std::to_string(kel::FreeLoopbackPort());
    setenv("http_proxy", dead.c_str(), 1);
    setenv("HTTP_PROXY", dead.c_str(), 1);
    // The result is kept and checked only after the variables are removed: a failing ASSERT
    // returns at once and would leave them set for later tests.
    const HttpResult direct = Fetch(peer.Url("/_echo"));
    unsetenv("http_proxy");
    unsetenv("HTTP_PROXY");
    ASSERT_EQ(HttpResult::Ok, direct) << err;
    // The fixture server as the proxy: it sees the whole address.
    c.options.proxyHost = "127.0.0.1";
    c.options.proxyPort = peer.Port();
    // The client does not need to resolve this name; it connects to the proxy, which gets the full
    // address in the request line.
    ASSERT_EQ(HttpResult::Ok, Fetch("http://site.example/_echo")) << err;
    EXPECT_TRUE(Has(r.body, "GET http://site.example/_echo HTTP/1.0")) << r.body;
}

TEST_F(HttpPeerTest, StopFromAnotherThreadOrThePumpEndsAHeldRequest) {
    kel::Stopwatch watch;
    std::thread stopper([this] {
        // Stop once the request is under way.
        while (!c.Busy()) std::this_thread::yield();
        // Busy turns true shortly before the transfer starts, so the stop may come first; the flag
        // is still seen by the transfer's stop test.
        c.Stop();
    });
    EXPECT_EQ(HttpResult::Stopped, Fetch(peer.Url("/_hold")));
    stopper.join();
    // A wide bound against hanging. The low-speed limit of 20 s would end the request as Failed,
    // so the result above is what proves the stop.
    EXPECT_LT(watch.Ms(), 30000);
    // The stop stays: the client makes no further request.
    EXPECT_EQ(HttpResult::Stopped, Fetch(peer.Url("/index.html")));

    // A new client is needed because the stop of the first one is permanent.
    pnet::HttpClient pumped;
    int pumps = 0;
    pumped.SetPump([&] {
        // Runs on the fetching thread, inside Fetch. The exact count of 10 below shows that the
        // pump is not called again after the stop.
        if (++pumps == 10) pumped.Stop();
    });
    pnet::HttpRequest q;
    q.url = peer.Url("/_hold");
    watch.Restart();
    EXPECT_EQ(HttpResult::Stopped, pumped.Fetch(q, r, err));
    EXPECT_EQ(10, pumps);
    EXPECT_LT(watch.Ms(), 30000);
}

TEST_F(HttpPeerTest, AStalledTransferFailsAfterTheLowSpeedLimit) {
    // The held request delivers nothing, so the rate stays under 1 byte per second and the
    // transfer times out after about a second.
    c.options.lowSpeedSeconds = 1;
    kel::Stopwatch watch;
    EXPECT_EQ(HttpResult::Failed, Fetch(peer.Url("/_hold")));
    EXPECT_LT(watch.Ms(), 30000);
    // The text comes from libcurl for this case, so only its presence is checked.
    EXPECT_FALSE(err.empty());
}

}  // namespace
