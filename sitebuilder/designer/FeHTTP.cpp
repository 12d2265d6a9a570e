/*
 * Fetches a web page by its URL, shows header and body, and hands the page text to a callback for
 * analysis. StartFetch runs the transfer and fills the memos; on success a single-shot timer calls
 * TimerKaiseki half a second later, which converts the page again and calls the hand-over. Events
 * are processed during the transfer, so the buttons stay live and StartFetch has to refuse a
 * second start. One window serves the program, and its place and URL are kept in the registry when
 * it closes.
 */
#include "sitebuilder/designer/FeHTTP.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/registry/Registry.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "shared/gui/WinPlace.h"
#include "sitebuilder/designer/model/Kaiseki.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/SetupModel.h"

namespace {
// Null until EnsureFormHTTP has made the window.
TFormHTTP* gFormHTTP = nullptr;
}  // namespace

// The callback is replaced on each call, also when the window already exists, so a page goes to
// whoever asked last, even if its fetch began earlier.
TFormHTTP* EnsureFormHTTP(TFormHTTP::HandOver handOver) {
    TFormHTTP* h = EnsureForm(gFormHTTP, true);
    h->SetHandOver(std::move(handOver));
    return h;
}
// Makes nothing, so callers have to expect null before the first use.
TFormHTTP* FormHTTP() { return gFormHTTP; }

TFormHTTP::TFormHTTP(QWidget* owner) : QWidget(owner) {
    setObjectName("fmHTTP");
    setWindowTitle(ToQt("HTMLソース解析"));
    auto* box = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    box->setMenuBar(bar);
    QAction* close1 = bar->addAction(ToQt("閉じる(&C)"));
    close1->setObjectName("Close1");
    connect(close1, &QAction::triggered, this, &QWidget::close);

    auto* top = new QHBoxLayout;
    editUrl_ = new QLineEdit(this);
    editUrl_->setObjectName("EditURL");
    auto* paste = new QPushButton(ToQt("貼付(&P)"), this);
    paste->setObjectName("Button15");
    // Pasted text is cut to 255 characters; a longer URL loses its end. Typed text is not cut
    // here.
    connect(paste, &QPushButton::clicked, this,
            [this] { editUrl_->setText(QApplication::clipboard()->text().left(255)); });
    btStart_ = new QPushButton(ToQt("開始"), this);
    btStart_->setObjectName("BtStart");
    connect(btStart_, &QPushButton::clicked, this, [this] { StartFetch(FromQt(editUrl_->text())); });
    btStop_ = new QPushButton(ToQt("中止"), this);
    btStop_->setObjectName("BtStop");
    connect(btStop_, &QPushButton::clicked, this, &TFormHTTP::Stop);
    busyBar_ = new QProgressBar(this);
    busyBar_->setObjectName("Busy");
    busyBar_->setRange(0, 1);
    busyBar_->setTextVisible(false);
    busyBar_->setMaximumWidth(80);
    top->addWidget(new QLabel("URL", this));
    top->addWidget(editUrl_, 1);
    top->addWidget(paste);
    top->addWidget(btStart_);
    top->addWidget(btStop_);
    top->addWidget(busyBar_);
    box->addLayout(top);

    auto* tabs = new QTabWidget(this);
    auto* memoTab = new QWidget(tabs);
    auto* mbox = new QVBoxLayout(memoTab);
    memoHeader_ = new QPlainTextEdit(memoTab);
    memoHeader_->setObjectName("MemoHeader");
    memoHeader_->setMaximumHeight(90);
    memoBody_ = new QPlainTextEdit(memoTab);
    memoBody_->setObjectName("MemoBody");
    memoBody_->setReadOnly(true);
    mbox->addWidget(memoHeader_);
    mbox->addWidget(memoBody_, 1);
    tabs->addTab(memoTab, "Memo");
    auto* net = new QWidget(tabs);
    auto* form = new QFormLayout(net);
    editUser_ = new QLineEdit(net);
    editUser_->setObjectName("EditUserID");
    editPassword_ = new QLineEdit(net);
    editPassword_->setObjectName("EditPassword");
    // User and password last only as long as these boxes: closing stores the URL but neither of
    // them.
    editPassword_->setEchoMode(QLineEdit::Password);
    form->addRow(ToQt("ユーザーID"), editUser_);
    form->addRow(ToQt("パスワード"), editPassword_);
    tabs->addTab(net, ToQt("ネットワーク"));
    box->addWidget(tabs, 1);
    status_ = new QLabel(this);
    status_->setObjectName("StatusBar");
    box->addWidget(status_);

    timer_ = new QTimer(this);
    timer_->setObjectName("TimerKaiseki");
    // Fires once per start, so one successful fetch leads to at most one hand-over.
    timer_->setSingleShot(true);
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this, &TFormHTTP::TimerKaiseki);

    fetch_.status = [this](const std::string& s) { SetStatus(s); };
    // Lets clicks through while Fetch is waiting. Without it the stop button could not be pressed
    // before the transfer had ended.
    fetch_.pump = [] { QCoreApplication::processEvents(); };
    fetch_.log = [](const std::string& s) { WriteLog(s); };

    ReadWinPlace(this, "fmHTTP", true, QRect(120, 120, 620, 440));
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    editUrl_->setText(ToQt(r.ReadString("HTTP", "fmHTTP.URL", "")));
    // Comes after the buttons and the bar have been made, since it sets all three to the idle
    // state.
    SetRunning(false);
}

void TFormHTTP::SetStatus(const std::string& text) { status_->setText(ToQt(text)); }
std::string TFormHTTP::StatusText() const { return FromQt(status_->text()); }

void TFormHTTP::SetRunning(bool on) {
    btStart_->setEnabled(!on);
    btStop_->setEnabled(on);
    // A range of 0 to 0 makes the bar run without a percentage; 0 to 1 brings it to rest.
    busyBar_->setRange(0, on ? 0 : 1);  // a moving bar while fetching
}

bool TFormHTTP::StartFetch(const std::string& url) {
    // A click can arrive from the events processed inside a running fetch. Starting again would
    // clear the memos and reuse fetch_ under the first call.
    if (Fetching()) return false;
    if (url.empty()) {
        Dialogs().MessageBox("ＵＲＬが指定されていません", "HTTP", mbOK | mbIconWarning);
        return false;
    }
    // A hand-over still pending from the previous page could otherwise fire in the middle of this
    // fetch.
    timer_->stop();
    // The URL may come from a caller and not from the box; the box follows it, and closing then
    // stores it.
    editUrl_->setText(ToQt(url));
    memoHeader_->clear();
    memoBody_->clear();
    TFetchSettings s;
    s.user = FromQt(editUser_->text());
    s.password = FromQt(editPassword_->text());
    // Without settings the proxy fields keep their defaults.
    if (const TSetupModel* settings = FrameServices().Settings()) {
        const TSetupModel& m = *settings;
        s.proxy = m.CheckProxy;
        s.proxyHost = m.EditIPAddress;
        s.proxyPort = m.EditPort;
    }
    SetRunning(true);
    std::string message;
    const bool ok = fetch_.Fetch(url, s, message);
    // Reset before the result is looked at, so a failed or stopped fetch also gives the start
    // button back. The memos then stay empty and the timer is not started.
    SetRunning(false);
    if (!ok) return false;
    std::vector<std::string> log;
    // The conversion messages are dropped here; TimerKaiseki converts the same body again and logs
    // them there.
    memoBody_->setPlainText(ToQt(PageToSjis(fetch_.Body(), fetch_.ContentType(), log)));
    memoHeader_->setPlainText(ToQt(fetch_.Header()));
    timer_->start();
    // True means the page was fetched, not yet handed over; the callback follows from the timer.
    return true;
}

// Runs while StartFetch is still waiting in Fetch; the buttons are set back there, once Fetch
// returns.
void TFormHTTP::Stop() { fetch_.Stop(); }

void TFormHTTP::TimerKaiseki() {
    timer_->stop();
    // A refusal ends here, with no hand-over and no status in the wizard.
    if (!fetch_.TakeOver()) return;
    std::vector<std::string> log;
    const std::string page = PageToSjis(fetch_.Body(), fetch_.ContentType(), log);
    for (const std::string& l : log) WriteLog(l);
    // Text, URL and header come from fetch_ and not from the boxes, so editing those in the half
    // second between changes nothing. An empty callback is allowed.
    if (handOver_) handOver_(page, fetch_.Url(), fetch_.Header());
    FrameServices().WizardStatus(" 解析終了");
}

void TFormHTTP::closeEvent(QCloseEvent* e) {
    // The window can be closed during a transfer, because events are processed then, so the fetch
    // is stopped first.
    fetch_.Stop();
    WriteWinPlace(this, "fmHTTP", true);
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteString("HTTP", "fmHTTP.URL", FromQt(editUrl_->text()));
    e->accept();
}
