#pragma once
// The page fetch window "HTMLソース解析" (TFormHTTP): the URL, the user name
// and password, start and stop, the fetched page and header text; when a
// fetch ends, the page goes to the hand-over its maker gave (the importer's
// analysis) 500 ms later. One window for the program, made on first use
// (EnsureFormHTTP).
#include <QWidget>
#include <functional>
#include <string>

#include "sitebuilder/designer/model/HttpFetch.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

class TFormHTTP : public QWidget {
    Q_OBJECT
public:
    // Takes a fetched page (Shift_JIS), its URL and its header text.
    using HandOver = std::function<void(const std::string& page, const std::string& url,
                                        const std::string& header)>;

    explicit TFormHTTP(QWidget* owner = nullptr);
    void SetHandOver(HandOver handOver) { handOver_ = std::move(handOver); }

    // StartFetch: the URL box takes `url` and the page is fetched; the
    // window stays responsive and can be stopped meanwhile. True when the
    // page came (the hand-over timer then runs).
    bool StartFetch(const std::string& url);
    void Stop();
    bool Fetching() const { return fetch_.State() == TFetchState::Fetching; }
    // The hand-over timer's shot: the page to the hand-over.
    void TimerKaiseki();
    const std::string& HeaderText() const { return fetch_.Header(); }
    std::string StatusText() const;
    const THttpFetch& Fetch() const { return fetch_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void SetStatus(const std::string& text);
    void SetRunning(bool on);
    THttpFetch fetch_;
    HandOver handOver_;
    QLineEdit* editUrl_ = nullptr;
    QLineEdit* editUser_ = nullptr;
    QLineEdit* editPassword_ = nullptr;
    QPlainTextEdit* memoBody_ = nullptr;
    QPlainTextEdit* memoHeader_ = nullptr;
    QPushButton* btStart_ = nullptr;
    QPushButton* btStop_ = nullptr;
    QProgressBar* busyBar_ = nullptr;
    QLabel* status_ = nullptr;
    QTimer* timer_ = nullptr;
};

// The window, made on first use, whose fetched pages go to `handOver`.
TFormHTTP* EnsureFormHTTP(TFormHTTP::HandOver handOver);
// The window when it has been made, else nullptr.
TFormHTTP* FormHTTP();
