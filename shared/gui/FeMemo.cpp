/*
 * Shows the program's log in a read-only text pane and carries the free log functions other code
 * calls. WriteLog and SetupLog fetch the one window, making it if needed, and pass the text to its
 * model, which sends each accepted line back through onLine to the pane. SetMemoBuild has to run
 * before the first of these calls, because the constructor copies its settings. Other threads go
 * through WriteLogFromThread.
 */
#include "shared/gui/FeMemo.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenuBar>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <utility>

#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"

namespace {
TFormMemo* gFormMemo = nullptr;
// This and gKey are read once, by the constructor; changing them later does not affect a window
// already made.
bool gWithStop = true;
reg::RegKey gKey = reg::RegKey::Kelvodra;
std::function<bool()> gDebugChecked;
}  // namespace

TFormMemo::TFormMemo(QWidget* owner) : QMainWindow(owner), model_(gWithStop), key_(gKey) {
    setObjectName("FormMemo");
    setWindowTitle("Memo");
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName("PageControl1");
    memo_ = new QPlainTextEdit(tabs);
    memo_->setObjectName("MemoLog");
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    tabs->addTab(memo_, "LOG");
    setCentralWidget(tabs);
    statusBar()->setObjectName("StatusBar1");

    QMenuBar* bar = menuBar();
    auto add = [&](const char* caption, const char* name) {
        QAction* a = bar->addAction(ToQt(caption));
        a->setObjectName(name);
        return a;
    };
    connect(add("閉じる(&C)", "MenuClose"), &QAction::triggered, this, [this] { CloseClick(); });
    connect(add("消去(&E)", "MenuClear"), &QAction::triggered, this, [this] { ClearClick(); });
    connect(add("ログ保存(&S)", "MenuSave"), &QAction::triggered, this, [this] { SaveClick(); });
    if (model_.HasStop()) {
        QMenu* view = bar->addMenu(ToQt("ログ表示(&L)"));
        view->setObjectName("MenuLog");
        stop_ = view->addAction(ToQt("抑止(&Y)"));
        stop_->setObjectName("MenuLogStop");
        stop_->setCheckable(true);
        // Set before the connect, so no toggled signal reaches the model, which already starts
        // stopped in this build.
        stop_->setChecked(true);
        connect(stop_, &QAction::toggled, this, [this](bool on) { model_.SetStopped(on); });
    }
    // This only appends to the pane, which is why ClearClick empties the model and the pane
    // separately.
    model_.onLine = [this](const std::string& line) { memo_->appendPlainText(ToQt(line)); };

    reg::TRegIniFile r(key_);
    setGeometry(r.ReadInteger("Window", "fmFormMemo.Left", 346), r.ReadInteger("Window", "fmFormMemo.Top", 91),
                r.ReadInteger("Window", "fmFormMemo.Width", 463),
                r.ReadInteger("Window", "fmFormMemo.Height", 484));
}

void TFormMemo::CloseClick() { close(); }

void TFormMemo::ClearClick() {
    model_.Clear();
    memo_->clear();
}

// The root is empty until SettleRoots or SetSysRoots has run; Save then writes nothing and returns
// an error text for the status bar.
void TFormMemo::SaveClick() {
    std::string status;
    model_.Save(SysRoots().sysRoot, status);
    statusBar()->showMessage(ToQt(status));
}

void TFormMemo::closeEvent(QCloseEvent* e) {
    WritePlacement();
    hide();
    e->ignore();  // the window lives until the program ends
}

// Uses the key copied at construction, so the placement goes back to where it was read from even
// if SetMemoBuild is called again.
void TFormMemo::WritePlacement() {
    reg::TRegIniFile r(key_);
    r.WriteInteger("Window", "fmFormMemo.Left", x());
    r.WriteInteger("Window", "fmFormMemo.Top", y());
    r.WriteInteger("Window", "fmFormMemo.Width", width());
    r.WriteInteger("Window", "fmFormMemo.Height", height());
}

void SetMemoBuild(bool withStop, reg::RegKey key) {
    gWithStop = withStop;
    gKey = key;
}

// Made without an owner, so the log window does not go away with the main window.
TFormMemo* EnsureFormMemo() { return EnsureForm(gFormMemo, false); }

void WriteLog(const std::string& text) { EnsureFormMemo()->Model().WriteLog(text); }
void MainLog(const std::string& text) { WriteLog(text); }
void SetupLog(const std::string& text) { EnsureFormMemo()->Model().SetupLog(text); }

// An unset question counts as "no". The catch covers the question and the write alike, so a debug
// line cannot break its caller.
void DebugLog(const std::string& text) {
    try {
        if (gDebugChecked && gDebugChecked()) SetupLog(text);
    } catch (...) {
    }
}

void SetDebugLogSwitch(std::function<bool()> debugChecked) { gDebugChecked = std::move(debugChecked); }

void WriteLogFromThread(const std::string& text) {
    // The text is captured by copy because the lambda runs later, when the caller's string may be
    // gone. Queued also holds for calls from the window thread: the line appears once the event
    // loop runs again.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [text] { WriteLog(text); }, Qt::QueuedConnection);
}
