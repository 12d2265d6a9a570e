/*
 * Builds the window for manual sending and ties its buttons, status bar and timer to the model.
 * The constructor starts the run, and the run's body text fills the memo; a send takes the text
 * back from there. Connecting and sending block in the model, which lets window messages run
 * through the idle callback, so busy_ keeps a second action from starting inside the first. The
 * menu, the exit timer and the window frame all end in closeEvent, which puts a close off while a
 * transfer runs; SetBusy then repeats it.
 */
#include "mailsender/form/MailSend.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/registry/Registry.h"
#include "shared/gui/QtText.h"

namespace {

// The window's values in the registry key "\SoftWare\Zyn\Common".
constexpr const char* kSection = "Window";

}  // namespace

TFormMail::TFormMail(const std::vector<std::string>& args, const TCorvickOptions& options, QWidget* owner)
    : QMainWindow(owner), model_(options) {
    setObjectName("FormMail");
    setWindowTitle(ToQt("メール送信処理"));
    resize(420, 300);

    menuBar()->addAction(ToQt("閉じる(&C)"), this, [this] { CloseClick(); })->setObjectName("MenuClose");

    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl");
    // Made without a parent: addTab hands the page to the tab widget, and the page's layout hands
    // it the buttons and the memo, so all are deleted with the window.
    tabMail_ = new QWidget;
    tabMail_->setObjectName("TabMail");
    btConnect_ = new QPushButton(ToQt("Connect(&N)"));
    btConnect_->setObjectName("BtConnect");
    btDisconnect_ = new QPushButton(ToQt("Disconnect(&D)"));
    btDisconnect_->setObjectName("BtDisconnect");
    btSend_ = new QPushButton(ToQt("メール送信(&S)"));
    btSend_->setObjectName("BtSend");
    memo_ = new QPlainTextEdit;
    memo_->setObjectName("MemoBody");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btConnect_);
    buttons->addWidget(btDisconnect_);
    buttons->addWidget(btSend_);
    buttons->addStretch();
    auto* mailLayout = new QVBoxLayout(tabMail_);
    mailLayout->addLayout(buttons);
    mailLayout->addWidget(memo_);
    pages_->addTab(tabMail_, ToQt("送信条件設定"));
    // The attachment page is never used and stays hidden.
    tabZyn_ = new QWidget;
    tabZyn_->setObjectName("TabZyn");
    auto* attach = new QListWidget(tabZyn_);
    attach->setObjectName("ListAttach");
    (new QVBoxLayout(tabZyn_))->addWidget(attach);
    pages_->addTab(tabZyn_, QString());
    // Must follow addTab, since indexOf finds the page only once it is in the tab widget.
    pages_->setTabVisible(pages_->indexOf(tabZyn_), false);
    setCentralWidget(pages_);
    statusBar()->setObjectName("StatusBar");

    connect(btConnect_, &QPushButton::clicked, this, [this] { ConnectClick(); });
    connect(btDisconnect_, &QPushButton::clicked, this, [this] { DisconnectClick(); });
    connect(btSend_, &QPushButton::clicked, this, [this] { SendClick(); });

    reg::TRegIniFile r(reg::RegKey::Common);
    // Where no place is stored yet, the present position is the default and the window stays put.
    move(r.ReadInteger(kSection, "fmDrumlin.Left", pos().x()), r.ReadInteger(kSection, "fmDrumlin.Top", pos().y()));
    setWindowState(Qt::WindowMinimized);

    // The status sink and the idle callback are set before StartMailSend, so that they are in
    // place for whatever the run does at its start.
    model_.SetStatusSink([this](const std::string& text) { statusBar()->showMessage(ToQt(text)); });
    // A transfer lets the window's messages run, so a close can stop it.
    model_.SetIdle([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 50); });

    // The exit timer runs in both modes.
    exitTimer_ = new QTimer(this);
    exitTimer_->setObjectName("ExitTimer");
    exitTimer_->setSingleShot(true);
    exitTimer_->setInterval(static_cast<int>(options.exitTime.count()));
    connect(exitTimer_, &QTimer::timeout, this, [this] { ExitTimerFired(); });
    exitTimer_->start();

    model_.StartMailSend(args);
    // Read after StartMailSend, so the memo shows the body as the run left it.
    QStringList lines;
    for (const std::string& line : model_.Body()) lines << ToQt(line);
    memo_->setPlainText(lines.join('\n'));
}

void TFormMail::SetBusy(bool busy) {
    busy_ = busy;
    btConnect_->setEnabled(!busy);
    btDisconnect_->setEnabled(!busy);
    btSend_->setEnabled(!busy);
    // The close is queued, not called: SetBusy runs inside a button's handler, and the window
    // should close only after that handler has returned. By then busy_ is false and closeEvent
    // accepts.
    if (!busy && closePending_) QTimer::singleShot(0, this, [this] { close(); });
}

void TFormMail::ConnectClick() {
    // Disabled buttons send no clicks, but the handlers are public and can be called directly.
    if (busy_) return;
    SetBusy(true);
    model_.ConnectServer();
    SetBusy(false);
}

void TFormMail::DisconnectClick() {
    // Refused while a transfer uses the connection.
    if (busy_) return;
    model_.Disconnect();
}

void TFormMail::SendClick() {
    if (busy_) return;
    SetBusy(true);
    // The memo replaces the model's body at each send. An empty memo gives one empty line, not an
    // empty list, because split returns at least one piece.
    std::vector<std::string>& body = model_.Body();
    body.clear();
    for (const QString& line : memo_->toPlainText().split('\n')) body.push_back(FromQt(line));
    std::string message;
    // Only a failure's message is shown here; other texts reach the status bar through the sink.
    if (!model_.ExecSendMail(model_.Parm()[kSmtpTo], message)) statusBar()->showMessage(ToQt(message));
    SetBusy(false);
}

void TFormMail::CloseClick() { close(); }

// During a transfer this close is refused as well and made up for when the transfer returns.
void TFormMail::ExitTimerFired() {
    model_.ExitTimer();
    close();
}

void TFormMail::closeEvent(QCloseEvent* e) {
    // This is reached from within the transfer, through the idle callback. The model is asked to
    // stop, and the window must live until the call further up the stack has returned.
    if (busy_) {
        model_.Stop();
        closePending_ = true;
        e->ignore();
        return;
    }
    // Stopped first, so the timer can't fire for a window that is already closed.
    exitTimer_->stop();
    model_.Abort();
    reg::TRegIniFile r(reg::RegKey::Common);
    // The place as the window was read (frame position), the size of its
    // client area.
    r.WriteInteger(kSection, "fmDrumlin.Left", pos().x());
    r.WriteInteger(kSection, "fmDrumlin.Top", pos().y());
    r.WriteInteger(kSection, "fmDrumlin.Width", width());
    r.WriteInteger(kSection, "fmDrumlin.Height", height());
    e->accept();
}
