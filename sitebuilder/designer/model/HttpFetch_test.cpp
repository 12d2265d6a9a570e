/*
 * Runs THttpFetch against a small HTTP server inside the test. The cases follow a fetch to its
 * end: a page is handed over once, while a stopped or refused fetch leaves an empty body and
 * nothing to take over. The proxy case looks at what the server received instead of the answer.
 */
#include "sitebuilder/designer/model/HttpFetch.h"

#include <gtest/gtest.h>

#include "shared/testing/HttpTestPeer.h"
#include "shared/testing/TempDir.h"

namespace {

TEST(HttpFetch, PageProgressAndOneHandOver) {
    kel::HttpTestPeer peer;
    std::string err;
    ASSERT_TRUE(peer.Start(err)) << err;
    THttpFetch f;
    std::vector<std::string> texts;
    f.status = [&](const std::string& s) { texts.push_back(s); };
    TFetchSettings s;
    s.user = "owner";
    s.password = "pw";
    std::string message;
    ASSERT_TRUE(f.Fetch(peer.Url("/_echo"), s, message)) << message;
    EXPECT_NE(f.Body().find("GET /_echo"), std::string::npos);
    // The user name and password of the settings reach the server as Basic authentication.
    EXPECT_NE(f.Body().find("Authorization: Basic b3duZXI6cHc="), std::string::npos);
    EXPECT_EQ(f.ContentType(), "text/plain");
    EXPECT_EQ(f.Header().rfind("HTTP/1.0 200", 0), 0u) << f.Header();
    const std::string size = std::to_string(f.Body().size());
    // Position of the first text equal to `t`, or -1, so that comparing two results compares the
    // order of the texts.
    auto at = [&](const std::string& t) {
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (texts[i] == t) return static_cast<int>(i);
        return -1;
    };
    // Has to end the test on failure: a missing text gives -1, and the order checks below would
    // then prove little.
    ASSERT_GE(at("Transfering: " + size), 0);
    EXPECT_GT(at(size + " bytes."), at("Transfering: " + size));
    EXPECT_GT(at("Done"), at(size + " bytes."));
    EXPECT_EQ(f.State(), TFetchState::Ended);
    EXPECT_TRUE(f.TakeOver());
    EXPECT_FALSE(f.TakeOver());
    EXPECT_EQ(f.State(), TFetchState::Idle);
}

TEST(HttpFetch, StopDuringASlowAnswerHandsNothingOver) {
    kel::HttpTestPeer peer;
    std::string err;
    ASSERT_TRUE(peer.Start(err)) << err;
    THttpFetch f;
    int pumps = 0;
    f.pump = [&] {
        // Stops from inside the running Fetch, as a window's button would, once the transfer has
        // waited a few times.
        if (++pumps == 3) f.Stop();
    };
    std::string message;
    EXPECT_FALSE(f.Fetch(peer.Url("/_hold"), TFetchSettings{}, message));
    EXPECT_EQ(message, "解析キャンセル");
    EXPECT_NE(peer.Requests().find("GET /_hold"), std::string::npos);  // the server still holds it
    EXPECT_TRUE(f.Body().empty());
    EXPECT_FALSE(f.TakeOver());
    // The next fetch works again.
    kel::WriteBytes(peer.Site() + "/p.html", "<form></form>");
    ASSERT_TRUE(f.Fetch(peer.Url("/p.html"), TFetchSettings{}, message)) << message;
    EXPECT_EQ(f.Body(), "<form></form>");
}

TEST(HttpFetch, RefusedAnswersHandNothingOver) {
    kel::HttpTestPeer peer;
    std::string err;
    ASSERT_TRUE(peer.Start(err)) << err;
    // One byte above the limit, the smallest body that is refused.
    kel::WriteBytes(peer.Site() + "/big.html", std::string(THttpFetch::kMaxBody + 1, 'x'));
    // A redirect to a local file, a missing page, a body over the limit and an empty URL.
    const std::string cases[] = {
        peer.Url("/_redirect?to=file:///etc/passwd"),
        peer.Url("/missing.html"),
        peer.Url("/big.html"),
        "",
    };
    for (const std::string& url : cases) {
        THttpFetch f;
        std::string message;
        EXPECT_FALSE(f.Fetch(url, TFetchSettings{}, message)) << url;
        EXPECT_FALSE(message.empty());
        EXPECT_FALSE(f.TakeOver()) << url;
        EXPECT_TRUE(f.Body().empty());
    }
    THttpFetch f;
    std::string message;
    f.Fetch("", TFetchSettings{}, message);
    EXPECT_EQ(message, "ＵＲＬが指定されていません");
}

TEST(HttpFetch, ProxyFromTheSettings) {
    EXPECT_EQ(THttpFetch::ProxyPort("abc"), 80);
    EXPECT_EQ(THttpFetch::ProxyPort("8080"), 8080);
    kel::HttpTestPeer peer;
    std::string err;
    ASSERT_TRUE(peer.Start(err)) << err;
    TFetchSettings s;
    s.proxy = true;
    s.proxyHost = "127.0.0.1";
    // The peer's base URL ends with its port, so the text after the last colon is the port box's
    // text.
    s.proxyPort = peer.Url("").substr(peer.Url("").rfind(':') + 1);
    THttpFetch f;
    std::string message;
    // The result does not matter. Names under .invalid never resolve, so a request line with the
    // whole URL can reach the peer only through the proxy setting.
    f.Fetch("http://kelvodra.invalid/p.html", s, message);
    EXPECT_NE(peer.Requests().find("GET http://kelvodra.invalid/p.html"), std::string::npos) << peer.Requests();
}

}  // namespace
