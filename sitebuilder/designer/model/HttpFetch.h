#pragma once
// The page fetch of the HTML form importer without a window: one GET at a
// time on the calling thread (the window's pump hook keeps it responsive),
// its progress texts, the stop, and the hand-over of the fetched page to the
// analysis. States: idle -> fetching -> ended (a page is waiting to be
// handed over) -> idle; a failed or stopped fetch goes back to idle and hands
// nothing over. Texts are Shift_JIS.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pnet { class HttpClient; }

// What a fetch takes from the windows: the user name and password boxes and
// the settings window's proxy.
struct TFetchSettings {
    std::string user, password;  // kept in memory only, never logged
    bool proxy = false;          // "利用する"
    std::string proxyHost;       // its IP address box
    std::string proxyPort;       // its port box (80 when not a number)
};

enum class TFetchState { Idle, Fetching, Ended };

class THttpFetch {
public:
    THttpFetch();
    ~THttpFetch();
    THttpFetch(const THttpFetch&) = delete;
    THttpFetch& operator=(const THttpFetch&) = delete;

    // Bodies above this many bytes are refused.
    static constexpr std::int64_t kMaxBody = 20 * 1024 * 1024;
    // The proxy port of a port box text.
    static int ProxyPort(const std::string& text);

    // The status bar's texts: the client's, "Transfering: " and the expected
    // size, "<n> bytes.", "Done", "解析キャンセル" and the failures.
    std::function<void(const std::string&)> status;
    // Runs between the waits of a transfer (the window lets its events run).
    std::function<void()> pump;
    std::function<void(const std::string&)> log;

    // Fetches `url`. True when the page came (state Ended, the body and the
    // header text held); false with the message shown in the status bar
    // (state Idle, nothing to hand over). An empty URL gives
    // "ＵＲＬが指定されていません".
    bool Fetch(const std::string& url, const TFetchSettings& settings, std::string& message);
    // Ends the fetch at hand (from the pump hook or a button during it).
    void Stop();

    TFetchState State() const { return state_; }
    const std::string& Url() const { return url_; }
    // The page as it came, its Content-Type and the status and header lines.
    const std::string& Body() const { return body_; }
    const std::string& ContentType() const { return contentType_; }
    const std::string& Header() const { return header_; }
    // The hand-over: true once per ended fetch, the state back to idle.
    bool TakeOver();

private:
    void Status(const std::string& s) {
        if (status) status(s);
    }
    TFetchState state_ = TFetchState::Idle;
    std::unique_ptr<pnet::HttpClient> client_;
    std::string url_, body_, contentType_, header_;
    bool tooLarge_ = false;
};
