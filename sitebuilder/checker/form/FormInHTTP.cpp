/*
 * Hosts a crawl engine on the window thread and runs single HTTP requests entered by hand. Bind
 * creates the engine with this window as its view; the window then forwards most of the engine's
 * reports to the bound view and lets its two QTimers follow the engine's timer settings. A manual
 * request goes from GoClick to a worker thread, whose results come back as queued calls ending in
 * PanelDone. Worker threads never touch widgets directly. The joinable state of the panel's thread
 * marks a request as running, and the enabled "Stop" button marks a wait cursor still to be
 * restored.
 */
#include "sitebuilder/checker/form/FormInHTTP.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "shared/gui/WinPlace.h"

namespace {

TFormInHTTP* gFormInHTTP = nullptr;

QPlainTextEdit* AddMemo(QWidget* parent, QLayout* into, const char* name, bool readOnly) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setReadOnly(readOnly);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    into->addWidget(m);
    return m;
}

QLabel* Label(QWidget* parent, QLayout* into, const char* text) {
    auto* l = new QLabel(ToQt(text), parent);
    into->addWidget(l);
    return l;
}

// The memo's text as lines joined by LF, CP932.
std::string MemoText(const QPlainTextEdit* m) { return FromQt(m->toPlainText()); }

// The text holds "https" in any letter case.
bool HoldsHttps(const std::string& text) { return JLowerCase(text).find("https") != std::string::npos; }

}  // namespace

// Whether the window is new must be noted before EnsureForm fills the pointer. The reset is
// connected only then, as otherwise each call would add another connection. After the window is
// destroyed the pointer is null again, and the next call makes a new one.
TFormInHTTP* EnsureFormInHTTP() {
    const bool made = !gFormInHTTP;
    TFormInHTTP* f = EnsureForm(gFormInHTTP, true);
    if (made) QObject::connect(f, &QObject::destroyed, [] { gFormInHTTP = nullptr; });
    return f;
}

TFormInHTTP::TFormInHTTP(QWidget* owner) : QWidget(owner) {
    setObjectName("FormInHTTP");
    setWindowTitle(ToQt("HTTP Client Demo"));
    // Set before LoadHistory runs at the end of the constructor, which reads this path.
    historyFile = pfs::ProgramDir() + "/history.dat";
    auto* box = new QVBoxLayout(this);

    auto* row1 = new QHBoxLayout;
    Label(this, row1, "URL");
    cbURL_ = new QComboBox(this);
    cbURL_->setObjectName("cbURL");
    cbURL_->setEditable(true);
    // Pressing Enter in the box does not add to its list. GoClick adds the URL itself, so typing
    // alone leaves no entry for the history file.
    cbURL_->setInsertPolicy(QComboBox::NoInsert);
    cbURL_->setMinimumWidth(320);
    row1->addWidget(cbURL_, 1);
    cbProtocol_ = new QComboBox(this);
    cbProtocol_->setObjectName("cbProtocol");
    // The order counts: GoClick takes index 1 as HTTP/1.1, and SetInitHTTP goes back to index 0.
    cbProtocol_->addItems({"1.0", "1.1"});
    row1->addWidget(cbProtocol_);
    cbMethod_ = new QComboBox(this);
    cbMethod_->setObjectName("cbMethod");
    // GoClick maps index 0 to Head, 2 to Post and anything else to Get, so the order of these
    // items must stay in step with it.
    cbMethod_->addItems({"Head", "Get", "Post"});
    cbMethod_->setCurrentIndex(1);
    row1->addWidget(cbMethod_);
    cbSSL_ = AddCheck(this, row1, "cbSSL", "Use SSL");
    btnGo_ = AddButton(this, row1, "btnGo", "Go!");
    btnStop_ = AddButton(this, row1, "btnStop", "Stop");
    box->addLayout(row1);

    auto* row2 = new QHBoxLayout;
    auto* auth = new QGroupBox(ToQt("Authentication"), this);
    auto* authBox = new QHBoxLayout(auth);
    Label(auth, authBox, "Username");
    edUsername_ = AddEdit(auth, authBox, "edUsername");
    Label(auth, authBox, "Password");
    edPassword_ = AddEdit(auth, authBox, "edPassword");
    edPassword_->setEchoMode(QLineEdit::Password);
    row2->addWidget(auth);
    auto* proxy = new QGroupBox(ToQt("Use Proxy"), this);
    auto* proxyBox = new QHBoxLayout(proxy);
    Label(proxy, proxyBox, "Server");
    edProxyServer_ = AddEdit(proxy, proxyBox, "edProxyServer");
    Label(proxy, proxyBox, "Port");
    edProxyPort_ = AddEdit(proxy, proxyBox, "edProxyPort");
    edProxyPort_->setMaximumWidth(60);
    row2->addWidget(proxy);
    box->addLayout(row2);

    auto* row3 = new QHBoxLayout;
    auto* post = new QGroupBox(ToQt("Post Information"), this);
    auto* postBox = new QVBoxLayout(post);
    mePostData_ = AddMemo(post, postBox, "mePostData", false);
    mePostData_->setMaximumHeight(60);
    // Lets eventFilter see the memo lose focus, which decides whether the memo or the file is
    // posted.
    mePostData_->installEventFilter(this);
    row3->addWidget(post, 1);
    auto* file = new QGroupBox(ToQt("Post from file"), this);
    auto* fileBox = new QVBoxLayout(file);
    auto* fileRow = new QHBoxLayout;
    edPostFile_ = AddEdit(file, fileRow, "edPostFile");
    QPushButton* pick = AddButton(file, fileRow, "btnPostFile", "...");
    pick->setMaximumWidth(30);
    fileBox->addLayout(fileRow);
    auto* typeRow = new QHBoxLayout;
    Label(file, typeRow, "Content type");
    edContentType_ = AddEdit(file, typeRow, "edContentType");
    edContentType_->setText("text/html");
    fileBox->addLayout(typeRow);
    row3->addWidget(file, 1);
    box->addLayout(row3);

    auto* row4 = new QHBoxLayout;
    mePage_ = AddMemo(this, row4, "mePage", true);
    auto* right = new QVBoxLayout;
    meResponse_ = AddMemo(this, right, "meResponse", true);
    meLog_ = AddMemo(this, right, "meLog", true);
    row4->addLayout(right);
    row4->setStretch(0, 3);
    row4->setStretch(1, 2);
    box->addLayout(row4, 1);

    timerMain_ = new QTimer(this);
    timerHeader_ = new QTimer(this);
    // The timers exist from the start but the engine only after Bind, hence the test.
    // TimersChanged is what starts them.
    connect(timerMain_, &QTimer::timeout, this, [this] {
        if (engine_) engine_->TimerMain();
    });
    connect(timerHeader_, &QTimer::timeout, this, [this] {
        if (engine_) engine_->TimerHeader();
    });

    connect(cbURL_, &QComboBox::editTextChanged, this, [this] { UrlChanged(); });
    connect(cbSSL_, &QCheckBox::toggled, this, [this](bool on) { SslToggled(on); });
    connect(btnGo_, &QPushButton::clicked, this, [this] { GoClick(); });
    connect(btnStop_, &QPushButton::clicked, this, [this] { StopClick(); });
    // Leaving the field empty changes nothing, so data typed into the memo stays. With a name in
    // it, the memo is cleared too; an empty memo that later loses focus does not switch the source
    // back.
    connect(edPostFile_, &QLineEdit::editingFinished, this, [this] {
        if (edPostFile_->text().isEmpty()) return;
        mePostData_->clear();
        postFromFile_ = true;
    });
    // setText does not emit editingFinished, so the steps of the handler above are repeated here.
    // A cancelled dialog leaves the source as it was.
    connect(pick, &QPushButton::clicked, this, [this] {
        std::string path;
        if (!Dialogs().OpenFileName("Post from file", FromQt(edPostFile_->text()), "", path)) return;
        edPostFile_->setText(ToQt(path));
        mePostData_->clear();
        postFromFile_ = true;
    });

    ReadWinPlace(this, "fmIdHTTP", true, QRect(100, 100, 760, 520));
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    edProxyServer_->setText(ToQt(r.ReadString("Setting", "fmIdHTTP.ProxyServer", "")));
    edProxyPort_->setText(ToQt(r.ReadString("Setting", "fmIdHTTP.ProxyPort", "")));
    // The URL box is empty at this point, and LoadHistory restores its text with signals blocked,
    // so UrlChanged does not run and "Go!" stays off until a URL is entered.
    btnGo_->setEnabled(false);
    btnStop_->setEnabled(false);
    LoadHistory();
}

// Stop comes before join, so that the join need not wait for the whole request. The thread must be
// joined before the members go: it uses the client and this window, and destroying a joinable
// std::thread ends the program. The engine is dropped here, while the members and widgets it
// reports to still exist.
TFormInHTTP::~TFormInHTTP() {
    if (panelClient_) panelClient_->Stop();
    if (panelThread_.joinable()) panelThread_.join();
    engine_.reset();
}

// ---- The crawl engine ----

void TFormInHTTP::Bind(TCrawlContext& c, THttpEngineView* view) {
    // The old engine goes first, so whatever it reports while ending cannot reach the new view.
    // The window keeps only the addresses of the context and the view, not copies.
    engine_.reset();
    view_ = view;
    crawl_ = &c;
    engine_ = std::make_unique<THttpEngine>(c, http_);
    engine_->view = this;
    // May be called from any thread: the queued call runs Drain on the window's thread, and Qt
    // drops it if the window is gone by then. The engine is tested again because it may have been
    // given up while the call waited.
    engine_->wake = [this] {
        QMetaObject::invokeMethod(
            this, [this] { if (engine_) engine_->Drain(); }, Qt::QueuedConnection);
    };
}

void TFormInHTTP::SetInitHTTP(bool useProxy, const std::string& proxyHost, const std::string& proxyPort) {
    http_.options.user = FromQt(edUsername_->text());
    http_.options.password = FromQt(edPassword_->text());
    // An empty host stands for no proxy. The port is still set, but then has no host to go with.
    http_.options.proxyHost = useProxy ? proxyHost : std::string();
    http_.options.proxyPort = StrToIntDef(proxyPort, 80);
    btnStop_->setEnabled(false);
    cbMethod_->setCurrentIndex(1);
    cbProtocol_->setCurrentIndex(0);
    edPostFile_->clear();
    // Cleared together with the file field: the flag says that a Post takes its body from that
    // file.
    postFromFile_ = false;
    LoadHistory();
}

// The view may be null, so this and the other forwarding methods test it and drop the report.
void TFormInHTTP::SlotPanel(int slot, const std::string& text) {
    if (view_) view_->SlotPanel(slot, text);
}
void TFormInHTTP::SlotPage(int slot, const std::string& text) {
    if (view_) view_->SlotPage(slot, text);
}
void TFormInHTTP::SlotHeader(int slot, const std::string& text) {
    if (view_) view_->SlotHeader(slot, text);
}
void TFormInHTTP::ListMemo(const std::string& line) {
    if (view_) view_->ListMemo(line);
}
// Shown in this window's own URL box instead of being passed on. Changing the text runs
// UrlChanged, so an "https" URL also ticks the SSL box.
void TFormInHTTP::PanelUrl(const std::string& url) { cbURL_->setEditText(ToQt(url)); }
void TFormInHTTP::ListChanged() {
    if (view_) view_->ListChanged();
}
void TFormInHTTP::EndSite(const std::string& reason) {
    if (view_) view_->EndSite(reason);
}

// Copies the engine's timer settings to the QTimers, touching only what differs. Setting the
// interval or calling start on a running QTimer begins its wait anew, so frequent reports with
// unchanged settings would otherwise keep putting off the next tick.
void TFormInHTTP::TimersChanged() {
    auto follow = [](QTimer* timer, const THttpEngine::TTimer& t) {
        if (timer->interval() != t.interval) timer->setInterval(t.interval);
        if (t.enabled && !timer->isActive()) timer->start();
        if (!t.enabled && timer->isActive()) timer->stop();
    };
    follow(timerMain_, engine_->timerMain);
    follow(timerHeader_, engine_->timerHeader);
    if (view_) view_->TimersChanged();
}

// ---- The test panel ----

void TFormInHTTP::LoadHistory() {
    std::string text;
    // An unreadable or absent file leaves the current list as it is.
    if (!pfs::ReadFile(historyFile, text)) return;
    // Clearing the box also clears its edit text, and the first item added to an empty box becomes
    // the current one. The typed text is therefore saved and put back, with signals blocked so
    // that the passing texts do not run UrlChanged; a first entry with "https" would otherwise
    // tick the SSL box.
    const QString current = cbURL_->currentText();
    cbURL_->blockSignals(true);
    cbURL_->clear();
    for (const std::string& line : SplitLines(text))
        if (!line.empty()) cbURL_->addItem(ToQt(line));
    cbURL_->setEditText(current);
    cbURL_->blockSignals(false);
}

void TFormInHTTP::UrlChanged() {
    const std::string url = FromQt(cbURL_->currentText());
    btnGo_->setEnabled(!url.empty() && !Busy());
    if (HoldsHttps(url)) cbSSL_->setChecked(true);
}

void TFormInHTTP::SslToggled(bool on) {
    std::string url = FromQt(cbURL_->currentText());
    const std::size_t scheme = url.find("://");
    if (on) {
        url = "https://" + (scheme == std::string::npos ? url : url.substr(scheme + 3));
    } else if (scheme != std::string::npos && JLowerCase(url.substr(0, scheme)) == "https") {
        url = "http://" + url.substr(scheme + 3);
    } else {
        // Unticking changes only an https URL; another scheme, or none, is left as typed.
        return;
    }
    cbURL_->setEditText(ToQt(url));
}

bool TFormInHTTP::eventFilter(QObject* watched, QEvent* e) {
    // A memo left with text in it becomes the source of the Post, and the file name is dropped. An
    // empty memo leaves a chosen file in force. The event still goes on to the base class.
    if (watched == mePostData_ && e->type() == QEvent::FocusOut && !mePostData_->toPlainText().isEmpty()) {
        edPostFile_->clear();
        postFromFile_ = false;
    }
    return QWidget::eventFilter(watched, e);
}

void TFormInHTTP::GoClick() {
    const QString url = cbURL_->currentText();
    // Busy stays true from the start of the thread until PanelDone has joined it, so a second
    // request cannot overwrite the client or the thread in use.
    if (url.isEmpty() || Busy()) return;
    // The search is exact and respects case, so the same URL is not listed twice but one in other
    // letter case is a new entry.
    if (cbURL_->findText(url) < 0) cbURL_->addItem(url);
    // Override cursors stack, so each one set needs exactly one restore. Enabling "Stop" in the
    // next line records that a restore is due; StopClick and PanelDone both check it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    btnStop_->setEnabled(true);
    btnGo_->setEnabled(false);
    mePage_->clear();

    // Each request gets a new client, so a Stop given to the previous one does not carry over.
    panelClient_ = std::make_unique<pnet::HttpClient>();
    pnet::HttpOptions& o = panelClient_->options;
    o.http11 = cbProtocol_->currentIndex() == 1;
    o.user = FromQt(edUsername_->text());
    o.password = FromQt(edPassword_->text());
    o.proxyHost = FromQt(edProxyServer_->text());
    o.proxyPort = StrToIntDef(FromQt(edProxyPort_->text()), 80);
    o.contentType = FromQt(edContentType_->text());
    // Status texts reach the log memo on the window thread.
    panelClient_->events.status = [this](const std::string& text) {
        QMetaObject::invokeMethod(this, [this, text] { meLog_->appendPlainText(ToQt(text)); },
                                  Qt::QueuedConnection);
    };
    // The data is captured by copy, because the worker goes on while the call waits in the
    // window's queue.
    panelClient_->events.received = [this](const std::string& data) {
        QMetaObject::invokeMethod(this, [this, data] { LogDebugReceived(data); }, Qt::QueuedConnection);
    };
    pnet::HttpRequest q;
    q.url = FromQt(url);
    panelMethod_ = cbMethod_->currentIndex() == 0   ? pnet::HttpMethod::Head
                   : cbMethod_->currentIndex() == 2 ? pnet::HttpMethod::Post
                                                    : pnet::HttpMethod::Get;
    q.method = panelMethod_;
    // The file is used only when the flag is set and a name is present; otherwise the memo's text
    // is sent, even if empty.
    if (panelMethod_ == pnet::HttpMethod::Post) {
        if (postFromFile_ && !edPostFile_->text().isEmpty())
            q.postFile = FromQt(edPostFile_->text());
        else
            q.postData = MemoText(mePostData_);
    }
    // The thread gets a plain pointer and its own copy of the request. The client stays owned by
    // the window, so StopClick can reach it while Fetch blocks.
    pnet::HttpClient* client = panelClient_.get();
    panelThread_ = std::thread([this, client, q] {
        pnet::HttpResponse r;
        std::string err;
        const pnet::HttpResult result = client->Fetch(q, r, err);
        // The results travel as copies and are stored on the window's thread, so these members
        // need no lock. Queued calls run in order: status and received texts queued earlier are in
        // the memos before PanelDone runs.
        QMetaObject::invokeMethod(
            this,
            [this, r, result, err] {
                panelResponse_ = r;
                panelResult_ = result;
                panelError_ = err;
                PanelDone();
            },
            Qt::QueuedConnection);
    });
}

void TFormInHTTP::PanelDone() {
    // The thread's last act was to queue this call, so the join is short. It also turns Busy
    // false, without which GoClick would refuse the next request.
    if (panelThread_.joinable()) panelThread_.join();
    const pnet::HttpResponse& r = panelResponse_;
    // A failed or stopped request only adds its error text to the log; the page memo stays empty,
    // as GoClick cleared it.
    if (panelResult_ != pnet::HttpResult::Ok) {
        meLog_->appendPlainText(ToQt(panelError_));
    } else if (panelMethod_ == pnet::HttpMethod::Head) {
        mePage_->setPlainText(ToQt("This is an example of some of the headers returned: \n"
                                   "---------------------------------------------------\n"
                                   "Content-Type: " + r.Header("Content-Type") + "\n"
                                   "Date: " + r.Header("Date") + "\n"
                                   "\n"
                                   "You can view all the headers by examining HTTP1.Response"));
    } else {
        mePage_->setPlainText(ToQt(r.body));
    }
    // The button is already off if StopClick ran, which then restored the cursor; a second restore
    // could take away a cursor set elsewhere.
    if (btnStop_->isEnabled()) QApplication::restoreOverrideCursor();
    btnStop_->setEnabled(false);
    btnGo_->setEnabled(!cbURL_->currentText().isEmpty());
}

void TFormInHTTP::LogDebugReceived(const std::string& data) {
    // Listed rows in the bound crawl keep the panel's traffic out of the memo. The context is read
    // at the moment of the call, so clearing its rows takes effect without a new Bind.
    if (crawl_ && !crawl_->list.rows.empty()) return;
    std::string text = data;
    // Removing each CR by itself copes with a line end split between two pieces: "a\r" followed by
    // "\nb" still shows one line break.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    // A cursor of its own adds the text right at the end. appendPlainText would start a new
    // paragraph for each piece, and the memo's own cursor would lose the user's selection.
    QTextCursor end(meResponse_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(ToQt(text));
}

// Asks the request to end but does not wait for it. "Go!" stays off until PanelDone has joined the
// thread. The button test makes repeated calls harmless to the cursor stack, for instance from
// closeEvent with no request running.
void TFormInHTTP::StopClick() {
    if (panelClient_) panelClient_->Stop();
    if (btnStop_->isEnabled()) QApplication::restoreOverrideCursor();
    btnStop_->setEnabled(false);
}

void TFormInHTTP::SaveSettings() {
    WriteWinPlace(this, "fmIdHTTP", true);
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteString("Setting", "fmIdHTTP.ProxyServer", FromQt(edProxyServer_->text()));
    r.WriteString("Setting", "fmIdHTTP.ProxyPort", FromQt(edProxyPort_->text()));
    std::string text;
    // Saves the list entries, not the text being edited. Each line ends with CRLF, and LoadHistory
    // skips the empty lines.
    for (int i = 0; i < cbURL_->count(); ++i) text += FromQt(cbURL_->itemText(i)) + "\r\n";
    pfs::WriteFileAtomic(historyFile, text);  // a failure is ignored
}

void TFormInHTTP::closeEvent(QCloseEvent* e) {
    // Comes before saving and restores the wait cursor. A request still ending reports to the
    // closed window later, or is joined by the destructor.
    StopClick();
    SaveSettings();
    QWidget::closeEvent(e);
}
