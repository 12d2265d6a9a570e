/*
 * Builds the guide's main window and ties its widgets to a TGuideEngine, which holds the state the
 * window shows. Clicks and edits reach the engine as calls or field writes; its Changed callback
 * runs Refresh, which copies the engine's fields back into the widgets. The engine acts on other
 * windows, programs and the timer through the Adapters object, and text arriving at the receiver
 * window is handed to it as well. The constructor makes the engine, the widgets, the callbacks and
 * the folder paths in that order; the guide's data is loaded by Initial when the window is first
 * shown.
 */
#include "guide/FormGuide.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "guide/FormPopGuide.h"
#include "platform/browser/BrowserHost.h"
#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "platform/wincmd/WinCmd.h"
#include "shared/core/Launcher.h"
#include "shared/core/SysRoot.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SendGuide.h"
#include "shared/gui/SmallForms.h"
#include "shared/gui/WinPlace.h"

// The engine's three ways out: real window commands, the launcher and a
// one-second timer.
struct TFormGuide::Adapters : TGuideWindows, TGuideLauncher, TGuideClock {
    // Owned by the form, not by this struct. Start and Stop use it unchecked, so the constructor
    // must assign it before the engine can start its clock.
    QTimer* timer = nullptr;
    bool FindWindowTitle(const std::string& title) override { return wincmd::FindWindowTitle(title); }
    bool SendCommandText(const std::string& title, const std::string& text, std::string& err) override {
        return wincmd::SendCommandText(title, text, err);
    }
    bool ExecProgram(const std::string& program, const std::vector<std::string>& args) override {
        // The leading :: picks the global function; without it the name would resolve to this
        // method and call itself without end.
        return ::ExecProgram(program, args);
    }
    void Start() override { timer->start(); }
    void Stop() override { timer->stop(); }
};

namespace {
// The button has no parent yet; it gets one when the caller's layout is installed on a widget.
QPushButton* Button(const char* name, const char* caption) {
    auto* b = new QPushButton(ToQt(caption));
    b->setObjectName(name);
    return b;
}
}  // namespace

TFormGuide::TFormGuide(const std::string& programDir)
    : programDir_(programDir), adapters_(std::make_unique<Adapters>()) {
    setObjectName("fmGuide");
    setWindowTitle(ToQt(kGuideTitle));
    SetMemoBuild(false, reg::RegKey::Common);
    EnsureFormMemo();
    // One object fills all three roles, so the same adapters are passed three times.
    engine_ = std::make_unique<TGuideEngine>(*adapters_, *adapters_, *adapters_);
    timer_ = new QTimer(this);
    // Only the interval is set here; ticks begin when the engine calls Start through the adapters.
    timer_->setInterval(1000);
    adapters_->timer = timer_;
    connect(timer_, &QTimer::timeout, this, [this] { engine_->TimerAutoTimer(); });

    auto* central = new QWidget;
    auto* lay = new QVBoxLayout(central);
    lay->setContentsMargins(4, 4, 4, 4);
    memoTheme_ = new QPlainTextEdit;
    memoTheme_->setObjectName("MemoTheme");
    memoTheme_->setReadOnly(true);
    memoTheme_->setMaximumHeight(120);
    lay->addWidget(memoTheme_);
    auto* bar = new QHBoxLayout;
    btSentaku_ = Button("BtSentaku", "テーマ選択");
    ckAuto_ = new QCheckBox(ToQt("自動実行"));
    ckAuto_->setObjectName("CkAuto");
    spSec_ = new QSpinBox;
    spSec_->setObjectName("SpSec");
    spSec_->setRange(-99999, 99999);
    labelSec_ = new QLabel;
    labelSec_->setObjectName("LabelSec");
    labelSec_->setStyleSheet("color: red");
    bar->addWidget(btSentaku_);
    bar->addWidget(ckAuto_);
    bar->addWidget(spSec_);
    bar->addWidget(new QLabel(ToQt("秒間隔")));
    bar->addWidget(labelSec_);
    bar->addStretch();
    lay->addLayout(bar);

    panelTejun_ = new QWidget;
    panelTejun_->setObjectName("PanelTejun");
    auto* pl = new QVBoxLayout(panelTejun_);
    pl->setContentsMargins(0, 0, 0, 0);
    auto* counts = new QHBoxLayout;
    labelStep_ = new QLabel("1");
    labelStep_->setObjectName("LabelStep");
    labelAllStep_ = new QLabel("1");
    labelAllStep_->setObjectName("LabelAllStep");
    counts->addWidget(new QLabel(ToQt("ステップ")));
    counts->addWidget(labelStep_);
    counts->addSpacing(16);
    counts->addWidget(new QLabel(ToQt("全手順")));
    counts->addWidget(labelAllStep_);
    counts->addWidget(new QLabel(ToQt("ステップ")));
    counts->addStretch();
    pl->addLayout(counts);
    auto* buttons = new QHBoxLayout;
    btModoru_ = Button("BtModoru", "戻る");
    btJikkou_ = Button("BtJikkou", "実行");
    btJikkou_->setDefault(true);
    btSusumu_ = Button("BtSusumu", "進む");
    btStop_ = Button("BtStop", "停止");
    btStop_->setProperty("tag", 1);
    ckShori_ = new QCheckBox(ToQt("画面も戻す"));
    ckShori_->setObjectName("CkShori");
    buttons->addWidget(btModoru_);
    buttons->addWidget(btJikkou_);
    buttons->addWidget(btStop_);
    buttons->addWidget(btSusumu_);
    buttons->addWidget(ckShori_);
    buttons->addStretch();
    pl->addLayout(buttons);
    note_ = new QStackedWidget;
    note_->setObjectName("Note");
    riStep_ = new QTextEdit;
    riStep_->setObjectName("RiStep");
    riStep_->setReadOnly(true);
    web_ = NewPageHost(note_);
    web_->Widget()->setObjectName("WebBr");
    // The order of these two calls fixes the page numbers: 0 is the text view, 1 the browser.
    // Refresh selects the page by the engine's NotePage, so the order must stay as it is.
    note_->addWidget(riStep_);
    note_->addWidget(web_->Widget());
    note_->setCurrentIndex(1);
    pl->addWidget(note_, 1);
    lay->addWidget(panelTejun_, 1);
    setCentralWidget(central);
    statusBar()->setObjectName("StatusBar");
    BuildMenus();

    connect(btSentaku_, &QPushButton::clicked, this, [this] { BtSentakuClick(); });
    connect(btJikkou_, &QPushButton::clicked, this, [this] { engine_->BtJikkouClick(false); });
    // Run and stop share one engine method and differ only in the flag. Refresh shows one of the
    // two buttons at a time, according to JikkouVisible.
    connect(btStop_, &QPushButton::clicked, this, [this] { engine_->BtJikkouClick(true); });
    connect(btModoru_, &QPushButton::clicked, this, [this] { engine_->BtModoruClick(); });
    connect(btSusumu_, &QPushButton::clicked, this, [this] { engine_->BtSusumuClick(); });
    // setChecked and setValue emit these signals as well, so the three handlers ignore changes
    // made while Refresh is running and pass on only those made outside it.
    connect(ckAuto_, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_) engine_->CkAuto = on;
    });
    connect(spSec_, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int v) {
        if (!refreshing_) engine_->SpSec = v;
    });
    connect(ckShori_, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_) engine_->ShoriChecked = on;
    });
    spSec_->installEventFilter(this);

    engine_->Log = [](const std::string& s) { WriteLog(s); };
    engine_->Message = [](const std::string& s) { ShowMessage(s); };
    engine_->Navigate = [this](const std::string& path) {
        std::string err;
        if (!web_->Navigate(path, err)) WriteLog(" Navigate " + err);
    };
    engine_->Changed = [this] { Refresh(); };

    // Placement and seconds; the system root and the guide folder.
    ReadWinPlace(this, "fmGuide", false, QRect(700, 0, 300, 640));
    // Whatever size the stored placement gave, the window starts at 300 by 640.
    resize(300, 640);
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    // The same key is written by closeEvent; 5 seconds apply when it is absent. The value reaches
    // the spin box through the Refresh at the end.
    engine_->SpSec = r.ReadInteger("Setting", "fmGuide.SpSec", 5);
    SysRoot = SysRootRule(r.ReadString("Form", "sys_ROOT", ""), programDir_);
    GuideDir = SysRoot + "/Home/Help/Wizard";
    engine_->Themes.GuideDir = GuideDir;
    // Takes the callback assigned above, so engine_->Log has to be set before this line.
    engine_->Themes.Log = engine_->Log;
    pop_ = new TFormPopGuide(engine_->Themes, this);

    receiver_ = new TWinCmdWindow(this);
    std::string err;
    // The receiver is opened under the same title as the window. A failure is only logged, and the
    // guide can still be worked by hand.
    if (!receiver_->Open(kGuideTitle, [this](const std::string& text) { engine_->WmCopyData(text); }, err))
        WriteLog(" 受信できません : " + err);
    panelTejun_->hide();
    Refresh();
}

// The receiver's callback uses engine_, which is destroyed before the base class deletes the
// receiver as a child. Closing it here comes ahead of both.
TFormGuide::~TFormGuide() { receiver_->Close(); }

void TFormGuide::BuildMenus() {
    QMenu* setting = menuBar()->addMenu(ToQt("設定(&S)"));
    top_ = setting->addAction(ToQt("最前面に表示"));
    top_->setObjectName("MenuTop");
    top_->setCheckable(true);
    top_->setChecked(true);
    right_ = setting->addAction(ToQt("右端に表示"));
    right_->setObjectName("MenuRight");
    right_->setCheckable(true);
    right_->setChecked(true);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Qt hides a window when its flags change, so the visibility is read first and the window is
    // shown again afterwards. That brings another showEvent, which shownOnce_ keeps from reloading
    // the guide.
    connect(top_, &QAction::toggled, this, [this](bool on) {
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (shown) show();
    });
    // Switching it on docks the window once; switching it off leaves the window where it is.
    connect(right_, &QAction::toggled, this, [this](bool on) {
        if (on) DockRight();
    });
    QMenu* autoMenu = menuBar()->addMenu(ToQt("自動実行(&A)"));
    autoMenu->addAction(ToQt("実行開始(&G)"));
    autoMenu->addAction(ToQt("設定表示(&S)"));
    QMenu* help = menuBar()->addMenu(ToQt("ヘルプ(&H)"));
    connect(help->addAction(ToQt("トピックの検索(&H)")), &QAction::triggered, this, [this] {
        ShowProgramHelp(programDir_, SysRoot, "Pellin", [](const std::string& s) { WriteLog(s); });
    });
    // The constructor sets SysRoot after the menus are built, so the path has to be put together
    // when the item is chosen, not here.
    connect(help->addAction(ToQt("用語集(&Y)")), &QAction::triggered, this, [this] {
        THTMLHelp yougo;
        yougo.AutoInstall = false;
        yougo.HelpFile = SysRoot + "/Yougo.chm";
        yougo.Loaded();
        yougo.Help(HELP_FINDER, 0);
    });
    connect(help->addAction(ToQt("バージョン情報(&V)")), &QAction::triggered, this, [] {
        TFormVersion* v = EnsureFormVersion();
        v->VersionText = "Ver 2.01";
        v->exec();
    });
    debug_ = help->addMenu(ToQt("Debug(&D)"));
    debug_->setObjectName("MenuDebug");
    connect(debug_->addAction(ToQt("表示(&H)")), &QAction::triggered, this, [] { EnsureFormMemo()->show(); });
    connect(debug_->addAction(ToQt("Initial(&I)")), &QAction::triggered, this, [this] { Initial(); });
    connect(debug_->addAction(ToQt("AeCom(&A)")), &QAction::triggered, this, [this] {
        // The upper bound is included: with a StepCount of 3, entries 0 to 3 are logged.
        for (int i = 0; i <= engine_->StepCount(); ++i) {
            const TGuideStep& s = engine_->Step(i);
            WriteLog("arPGM[" + std::to_string(i) + "]:" + s.Pgm + " arCom:" + s.Com + " arWait:" + s.Wait);
        }
    });
    debug_->addAction(ToQt("マスター表示(&M)"));
    // Stays hidden until F6 is pressed in the seconds box; Initial hides it again.
    debug_->menuAction()->setVisible(false);
}

void TFormGuide::DockRight() {
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    // QRect::right() is the last pixel inside, hence the + 1: with right() at 1919 and a frame 316
    // wide, x is 1604 and the frame ends at 1919. The move places the frame, but resize takes the
    // size without it, so the frame's extra height is subtracted: an area of 1040, a frame of 680
    // and a height of 640 give 1000.
    move(area.right() - frame.width() + 1, area.top());
    resize(width(), area.height() - (frame.height() - height()));
}

// Runs at the first show and again from the Debug menu. It puts the engine's panel flag and
// countdown text back and reads the theme text and the procedures from GuideDir.
void TFormGuide::Initial() {
    WriteLog(".Initial");
    engine_->PanelTejun = false;
    debug_->menuAction()->setVisible(false);
    engine_->LabelSec.clear();
    std::string text;
    // A missing Theme.txt is only logged, and the previous text stays.
    if (pfs::ReadFile(GuideDir + "/Theme.txt", text)) engine_->MemoTheme = text;
    else WriteLog(" Not Found : Theme.txt");
    std::string message;
    // The dialog's categories are filled only after the procedures were read; otherwise the user
    // sees the reason.
    if (engine_->Themes.GetTejunsho(message)) pop_->FillCategories();
    else ShowMessage(message);
    Refresh();
}

void TFormGuide::BtSentakuClick() {
    // Cancelling leaves the current theme and its step untouched.
    if (pop_->exec() != QDialog::Accepted) return;
    SelectTheme(pop_->SelectedCategory(), pop_->SelectedTheme());
}

void TFormGuide::SelectTheme(int category, int theme) {
    engine_->LoadTheme(category, theme);
    // Focus on the run button lets the space bar start the step.
    btJikkou_->setFocus();
}

// Copies the whole engine state each time, so callers need not say what changed. The flag must
// cover all the widget writes, or their signals would write back into the engine halfway through.
void TFormGuide::Refresh() {
    refreshing_ = true;
    TGuideEngine& e = *engine_;
    // Replacing the text would reset the scroll position and selection, so it is done only when
    // the text differs.
    if (FromQt(memoTheme_->toPlainText()) != e.MemoTheme) memoTheme_->setPlainText(ToQt(e.MemoTheme));
    panelTejun_->setVisible(e.PanelTejun);
    labelStep_->setText(QString::number(e.LabelStep));
    labelAllStep_->setText(QString::number(e.StepCount()));
    labelSec_->setText(ToQt(e.LabelSec));
    statusBar()->showMessage(ToQt(e.Status));
    riStep_->setPlainText(ToQt(e.RichText));
    note_->setCurrentIndex(e.NotePage);
    btJikkou_->setVisible(e.JikkouVisible);
    btStop_->setVisible(!e.JikkouVisible);
    btJikkou_->setEnabled(e.JikkouEnabled);
    btModoru_->setEnabled(e.ModoruEnabled);
    ckShori_->setEnabled(e.ShoriEnabled);
    ckShori_->setChecked(e.ShoriChecked);
    ckAuto_->setChecked(e.CkAuto);
    spSec_->setValue(e.SpSec);
    refreshing_ = false;
}

QString TFormGuide::PanelText() const { return statusBar()->currentMessage(); }

void TFormGuide::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!shownOnce_) {
        // Set before Initial, which may open a message box; a show event arriving meanwhile must
        // not start it a second time.
        shownOnce_ = true;
        Initial();
    }
    // Done at each show, not just the first: the engine's last page is loaded again. An error here
    // is dropped, unlike in the Navigate callback, which logs it.
    if (!engine_->LastPage.empty()) {
        std::string err;
        web_->Navigate(engine_->LastPage, err);
    }
}

void TFormGuide::closeEvent(QCloseEvent* e) {
    WriteWinPlace(this, "fmGuide", false);
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteInteger("Setting", "fmGuide.SpSec", engine_->SpSec);
    r.WriteBool("Setting", "fmGuide.CkAuto", engine_->CkAuto);
    QMainWindow::closeEvent(e);
}

// F6 in the seconds box toggles the Debug menu. Returning true consumes the key, so the spin box
// does not see it; other events take the normal route.
bool TFormGuide::eventFilter(QObject* watched, QEvent* e) {
    if (watched == spSec_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F6) {
        debug_->menuAction()->setVisible(!debug_->menuAction()->isVisible());
        return true;
    }
    return QMainWindow::eventFilter(watched, e);
}
