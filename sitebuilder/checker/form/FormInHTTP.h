#pragma once
// The crawl engine window TFormInHTTP: it hosts the crawl's fetch engine
// (THttpEngine) and drives it with its two QTimers, carrying the workers'
// events out on the window thread, and shows a manual HTTP test panel
// ("HTTP Client Demo"). Made once on first use (EnsureFormInHTTP) and
// normally hidden.
//
// The crawl window binds its crawl context (Bind) and the view that shows
// the slot panels and the connection viewer's memos; at every crawl start
// it calls SetInitHTTP and then Engine().SetBeginHTTP, and its one-second
// heartbeat calls Engine().Heartbeat().
//
// The panel's request runs on a worker thread of its own, as a crawl fetch
// does: the window keeps answering and "Stop" ends the request at once.
#include <QWidget>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/net/Http.h"
#include "sitebuilder/checker/HttpEngine.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class TFormInHTTP : public QWidget, private THttpEngineView {
    Q_OBJECT
public:
    explicit TFormInHTTP(QWidget* owner = nullptr);
    ~TFormInHTTP() override;
    // The response memo "meResponse".
    QPlainTextEdit* Response() const { return meResponse_; }

    // ---- The crawl engine ----
    // Makes the engine for the crawl context (a context bound earlier is
    // given up, its fetches stopped); `view` receives what the engine
    // shows (may be nullptr).
    void Bind(TCrawlContext& c, THttpEngineView* view);
    THttpEngine& Engine() { return *engine_; }
    bool Bound() const { return engine_ != nullptr; }
    TCurlCrawlHttp& Http() { return http_; }
    // The client settings of a crawl start: the panel's user name and
    // password, and the proxy when `useProxy` (port 80 when not a number);
    // then the panel's own reset (no "Stop", "Get", "1.0", no post file,
    // the URL list from "history.dat").
    void SetInitHTTP(bool useProxy, const std::string& proxyHost, const std::string& proxyPort);

    // ---- The test panel ----
    void GoClick();
    void StopClick();
    bool Busy() const { return panelThread_.joinable(); }
    // The URL list file (default: "history.dat" beside the program).
    std::string historyFile;
    void LoadHistory();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // THttpEngineView, passed on to the bound view.
    void SlotPanel(int slot, const std::string& text) override;
    void SlotPage(int slot, const std::string& text) override;
    void SlotHeader(int slot, const std::string& text) override;
    void ListMemo(const std::string& line) override;
    void PanelUrl(const std::string& url) override;
    void ListChanged() override;
    void TimersChanged() override;
    void EndSite(const std::string& reason) override;

    // What the panel's request received, appended to the response memo
    // unless a crawl has listed rows.
    void LogDebugReceived(const std::string& data);
    void UrlChanged();
    void SslToggled(bool on);
    void PanelDone();
    void SaveSettings();

    TCurlCrawlHttp http_;
    std::unique_ptr<THttpEngine> engine_;
    THttpEngineView* view_ = nullptr;
    const TCrawlContext* crawl_ = nullptr;
    QTimer* timerMain_;
    QTimer* timerHeader_;

    // The panel's request.
    std::unique_ptr<pnet::HttpClient> panelClient_;
    std::thread panelThread_;
    pnet::HttpMethod panelMethod_ = pnet::HttpMethod::Get;
    pnet::HttpResponse panelResponse_;
    pnet::HttpResult panelResult_ = pnet::HttpResult::Ok;
    std::string panelError_;
    bool postFromFile_ = false;

    QComboBox *cbURL_, *cbProtocol_, *cbMethod_;
    QCheckBox* cbSSL_;
    QLineEdit *edUsername_, *edPassword_, *edProxyServer_, *edProxyPort_;
    QLineEdit *edPostFile_, *edContentType_;
    QPlainTextEdit *mePostData_, *mePage_, *meResponse_, *meLog_;
    QPushButton *btnGo_, *btnStop_;
};

TFormInHTTP* EnsureFormInHTTP();
