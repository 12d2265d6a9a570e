/*
 * Builds the site check window and ties it to the crawl it starts. Settings are held in c_.s and
 * crawl_.w: ContextToControls shows them, and ControlsToContext reads them back before a crawl, a
 * save or closing. The constructor hangs callbacks on crawl_, through which the crawl gets its
 * engine and model and reports rows, status and page texts to the windows. While the stop button
 * is enabled, timer1_ beats the engine every second. Result rows live in c_.list.rows and the list
 * mirrors them by position, so an item's index is its row number.
 */
#include "sitebuilder/checker/form/FormSite.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/registry/Registry.h"
#include "shared/core/TextUtil.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "shared/gui/WinPlace.h"
#include "sitebuilder/checker/LinkTree.h"
#include "sitebuilder/checker/MlCommon.h"
#include "sitebuilder/checker/SiteMapPage.h"
#include "sitebuilder/checker/Tansaku.h"
#include "sitebuilder/checker/form/FormArHTTP.h"
#include "sitebuilder/checker/form/FormInHTTP.h"
#include "sitebuilder/checker/form/FormPath.h"
#include "sitebuilder/frame/CheckerPort.h"
#include "sitebuilder/frame/SetupModel.h"

namespace {

TFormSite* gFormSite = nullptr;

// The kind boxes by kind index (10 and 15 have none).
const char* const kKindCaptions[kKinds] = {".HTML", ".GIF", ".JPG", ".PNG", "Mail", ".MIDI", "CGI", "FTP",
                                           "REF",   "PDF",  nullptr, "JavaS", ".CSS", ".LZH", ".SWF", nullptr};

// A scroll bar with its caption, the label that shows its position
// (`labelName`) and, where the window has them, texts at its ends and a unit.
struct TBarTexts {
    // Bar reads the first character of low, high and unit to decide whether to add a label, so
    // none of them may be null.
    const char* caption;
    const char* labelName;
    const char* low = "";
    const char* high = "";
    const char* unit = "";
};

// Returns the bar and hands its value label back through `label`. The label follows valueChanged,
// which Qt emits only when the value really changes, so the first number has to be set by the
// caller.
QScrollBar* Bar(QWidget* parent, QLayout* into, const char* name, int lo, int hi, const TBarTexts& t,
                QLabel*& label) {
    auto* row = new QHBoxLayout;
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setRange(lo, hi);
    // A page step is a tenth of the range but at least 1: 0 to 2000 gives 200, while 1 to 4 would
    // give 3 / 10 = 0 and a click beside the slider would move nothing.
    bar->setPageStep(std::max(1, (hi - lo) / 10));
    label = new QLabel(parent);
    label->setObjectName(t.labelName);
    label->setMinimumWidth(40);
    QObject::connect(bar, &QScrollBar::valueChanged, label, [label](int v) { label->setNum(v); });
    row->addWidget(new QLabel(ToQt(t.caption), parent));
    if (*t.low) row->addWidget(new QLabel(ToQt(t.low), parent));
    row->addWidget(bar, 1);
    if (*t.high) row->addWidget(new QLabel(ToQt(t.high), parent));
    row->addWidget(label);
    if (*t.unit) row->addWidget(new QLabel(ToQt(t.unit), parent));
    // The cast is unchecked, so `into` has to be a box layout; a grid must not be passed.
    static_cast<QBoxLayout*>(into)->addLayout(row);
    return bar;
}

QLineEdit* Edit(QWidget* parent, QBoxLayout* into, const char* name, const char* caption, const char* unit = "") {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(ToQt(caption), parent));
    QLineEdit* e = AddEdit(parent, row, name);
    if (*unit) row->addWidget(new QLabel(ToQt(unit), parent));
    into->addLayout(row);
    return e;
}

}  // namespace

// Works like EnsureFormPath: the first call makes the window, and its destruction clears the
// pointer for the next one.
TFormSite* EnsureFormSite() {
    const bool made = !gFormSite;
    TFormSite* f = EnsureForm(gFormSite, true);
    if (made) QObject::connect(f, &QObject::destroyed, [] { gFormSite = nullptr; });
    return f;
}

TFormSite::TFormSite(QWidget* owner) : QMainWindow(owner) {
    setObjectName("FormSite");
    setWindowTitle(ToQt("サイトチェック"));
    // The web server the settings name (host_ROOT), else the demo's.
    const TSetupModel* setup = CheckerFrame().Settings();
    // Without a settings object the host is empty, and the next line then takes the built-in
    // default.
    const std::string host = setup ? TSetupModel::TrimHost(setup->EditHostRoot) : std::string();
    c_.s.EditStartURL = "http://" + (host.empty() ? std::string("127.0.0.1:8080") : host) + "/";
    c_.log = [](const std::string& line) { WriteLog(line); };
    // Timers and repaints run during a pump, but mouse and key events wait in the queue, so the
    // user cannot start another command in the middle of a crawl step.
    c_.pump = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };

    // ---- Menus ----
    QMenu* file = menuBar()->addMenu(ToQt("ファイル(&F)"));
    QAction* close1 = file->addAction(ToQt("閉じる(&C)"));
    close1->setObjectName("Close1");
    connect(close1, &QAction::triggered, this, &QWidget::close);
    QAction* e1 = file->addAction(ToQt("消去(&E)"));
    e1->setObjectName("E1");
    // The rows are emptied first, because ShowList and ShowStatus only copy what c_ holds.
    connect(e1, &QAction::triggered, this, [this] {
        c_.ClearResults();
        ShowList();
        ShowStatus();
    });
    QMenu* popup = popup_ = menuBar()->addMenu(ToQt("Popup(&P)"));
    popup->setObjectName("Popup");
    QAction* http = popup->addAction(ToQt("HTTP(&H)"));
    http->setObjectName("HTTPH1");
    connect(http, &QAction::triggered, this, [] { EnsureFormInHTTP()->show(); });
    QAction* memo = popup->addAction(ToQt("Memo(&M)"));
    memo->setObjectName("MemoM1");
    connect(memo, &QAction::triggered, this, [] { EnsureFormArHTTP()->show(); });
    // A menu in the menu bar is hidden through its action. SetExpert brings it back.
    popup->menuAction()->setVisible(false);
    QAction* debug = menuBar()->addAction(ToQt("Debug(&D)"));
    debug->setObjectName("DebugD1");
    connect(debug, &QAction::triggered, this, [] { EnsureFormMemo()->show(); });

    auto* central = new QWidget(this);
    auto* box = new QVBoxLayout(central);
    setCentralWidget(central);

    // ---- Pages ----
    pages_ = new QTabWidget(central);
    pages_->setObjectName("PageControl1");
    box->addWidget(pages_);

    auto* pUrl = new QWidget(pages_);
    auto* lUrl = new QVBoxLayout(pUrl);
    editStartURL_ = Edit(pUrl, lUrl, "EditStartURL", "開始ＵＲＬ");
    editStartURL_->installEventFilter(this);
    auto* urlButtons = new QHBoxLayout;
    btTansaku_ = AddButton(pUrl, urlButtons, "BtTansaku", "探索");
    btKeizoku_ = AddButton(pUrl, urlButtons, "BtKeizoku", "継続");
    btStop_ = AddButton(pUrl, urlButtons, "BtStop", "中止");
    connect(AddButton(pUrl, urlButtons, "ToolButtll", "URL保存"), &QPushButton::clicked, this, [this] {
        // Copied first so that the page is saved with what the boxes show now. A failure that
        // leaves no message stays silent.
        ControlsToContext();
        std::string message;
        if (!SaveSiteMapPage(c_, message) && !message.empty()) ShowMessage(message);
        ShowStatus();
    });
    connect(AddButton(pUrl, urlButtons, "ToolButton1", "並べ替え"), &QPushButton::clicked, this, [this] { SortClick(); });
    connect(AddButton(pUrl, urlButtons, "Button4", "貼付け(&P)"), &QPushButton::clicked, this, [this] { PasteClick(); });
    connect(AddButton(pUrl, urlButtons, "Button2", "条件保存"), &QPushButton::clicked, this, [this] { SaveConditions(); });
    urlButtons->addStretch(1);
    lUrl->addLayout(urlButtons);
    checkUrlOnly_ = AddCheck(pUrl, lUrl, "CheckUrlOnly", "URLの下層のみ");
    editJogai_ = Edit(pUrl, lUrl, "EditJogai", "除外");
    lUrl->addWidget(new QLabel(ToQt("保存しないＵＲＬ"), pUrl));
    memoNoSave_ = new QPlainTextEdit(pUrl);
    memoNoSave_->setObjectName("MemoNoSave");
    memoNoSave_->setMaximumHeight(60);
    lUrl->addWidget(memoNoSave_);
    ckAutoClose_ = AddCheck(pUrl, lUrl, "CkAutoClose", "探索終了後に自動的に画面を閉じる");
    groupJouken_ = new QGroupBox(pUrl);
    groupJouken_->setObjectName("GroupJouken");
    auto* lJouken = new QHBoxLayout(groupJouken_);
    checkRenzoku_ = AddCheck(groupJouken_, lJouken, "CheckRenzoku", "連続サーチ");
    checkTopPageOnly_ = AddCheck(groupJouken_, lJouken, "CheckTopPageOnly", "Top Page のみ");
    lUrl->addWidget(groupJouken_);
    groupMax_ = new QGroupBox(ToQt("探索処理の Max 制限数"), pUrl);
    auto* lMax = new QHBoxLayout(groupMax_);
    lMax->addWidget(new QLabel(ToQt("対象ホスト数"), groupMax_));
    spHostMax_ = new QSpinBox(groupMax_);
    spHostMax_->setRange(0, 1000000);
    lMax->addWidget(spHostMax_);
    lMax->addWidget(new QLabel(ToQt("メールアドレス数"), groupMax_));
    spMailMax_ = new QSpinBox(groupMax_);
    spMailMax_->setRange(0, 1000000);
    lMax->addWidget(spMailMax_);
    lUrl->addWidget(groupMax_);
    connect(checkRenzoku_, &QCheckBox::toggled, groupMax_, &QWidget::setVisible);
    lUrl->addStretch(1);
    pages_->addTab(pUrl, ToQt("URL指定"));

    auto* pSet = new QWidget(pages_);
    auto* lSet = new QVBoxLayout(pSet);
    // The top of 2000 holds until F6 in the start URL box raises it to 10000.
    scMaxLink_ = Bar(pSet, lSet, "ScMaxLink", 0, 2000, {"MaxLink", "LabelMaxLink", "", "", "件"}, labelMaxLink_);
    scMaxDepth_ = Bar(pSet, lSet, "ScMaxDepth", 0, 30, {"MaxDepth", "LabelMaxDepth", "", "", "階層"}, labelMaxDepth_);
    checkSiteMap_ = AddCheck(pSet, lSet, "CheckSiteMap", "サイトマップ自体は展開しない");
    lSet->addStretch(1);
    pages_->addTab(pSet, ToQt("探索設定"));

    auto* pKind = new QWidget(pages_);
    auto* lKind = new QGridLayout(pKind);
    checkALL_ = new QCheckBox("ALL", pKind);
    checkALL_->setObjectName("CheckALL");
    lKind->addWidget(checkALL_, 0, 0);
    int at = 1;
    // Cell 0 belongs to the ALL box, and `at` counts only boxes that are made, so a kind without a
    // caption leaves no gap. Kind 11 follows the ten boxes for 0 to 9 and gets at = 11, which is
    // row 2, column 3. Kinds without a box are skipped by the null tests in the loops over
    // kindBox_.
    for (int i = 0; i < kKinds; ++i) {
        if (!kKindCaptions[i]) continue;
        kindBox_[i] = new QCheckBox(ToQt(kKindCaptions[i]), pKind);
        kindBox_[i]->setObjectName(QString("Kind%1").arg(i));
        lKind->addWidget(kindBox_[i], at / 4, at % 4);
        ++at;
    }
    checkCGITenkai_ = new QCheckBox(ToQt("CGI を展開する"), pKind);
    checkCGITenkai_->setObjectName("CheckCGITenkai");
    // After the last box at is 15, and 15 / 4 + 1 = 4 puts this below row 3, the last one in use.
    lKind->addWidget(checkCGITenkai_, at / 4 + 1, 0, 1, 4);
    // clicked comes only from the user, toggled would also come from setChecked. With toggled,
    // ContextToControls would overwrite the single kinds whenever it restored this box.
    connect(checkALL_, &QCheckBox::clicked, this, [this](bool on) {
        for (QCheckBox* k : kindBox_)
            if (k) k->setChecked(on);
    });
    pages_->addTab(pKind, ToQt("展開対象拡張子"));

    auto* pNet = new QWidget(pages_);
    auto* lNet = new QVBoxLayout(pNet);
    editTarget_ = Edit(pNet, lNet, "EditTarget", "基準");
    editSaveHTML_ = Edit(pNet, lNet, "EditSaveHTML", "保存HTML名");
    checkState_ = AddCheck(pNet, lNet, "CheckState", "詳細");
    // Nothing happens until a model is set, and the link tree is made only after MakeRecord has
    // succeeded.
    connect(AddButton(pNet, lNet, "Button3", "Map(&M)"), &QPushButton::clicked, this, [this] {
        if (crawl_.model && MakeRecord(c_, *crawl_.model, c_.s.EditStartURL, c_.s.SiteId, crawl_.RootFolder()) &&
            crawl_.makeLinkTree)
            crawl_.makeLinkTree();
    });
    lNet->addStretch(1);
    pages_->addTab(pNet, ToQt("ネットワーク"));

    auto* pHttp = new QWidget(pages_);
    auto* lHttp = new QVBoxLayout(pHttp);
    editInterval_ = Edit(pHttp, lHttp, "EditInterval", "Interval");
    scPri_ = Bar(pHttp, lHttp, "ScPri", 1, 4, {"優先度", "LabelPri"}, labelPri_);
    editKeika_ = Edit(pHttp, lHttp, "EditKeika", "経過(秒)");
    editThreadMax_ = Edit(pHttp, lHttp, "EditThreadMax", "スレッド数");
    editTimeOut_ = Edit(pHttp, lHttp, "EditTimeOut", "タイムアウト", "秒");
    scrollSpeed_ = Bar(pHttp, lHttp, "ScrollSpeed", 1, 6, {"探索速度", "LabelSpeed", "遅い", "速い"}, labelSpeed_);
    lHttp->addStretch(1);
    pages_->addTab(pHttp, ToQt("IdHTTP"));

    // ---- The result list ----
    uview_ = new QTreeWidget(central);
    uview_->setObjectName("UView");
    uview_->setRootIsDecorated(false);
    uview_->setColumnCount(kResultCols);
    QStringList heads;
    for (const char* h : kResultHeadings) heads << ToQt(h);
    uview_->setHeaderLabels(heads);
    // Whichever heading is clicked, the order is the one SortClick gives; the column number is not
    // used.
    connect(uview_->header(), &QHeaderView::sectionClicked, this, [this] { SortClick(); });
    uview_->installEventFilter(this);
    connect(uview_, &QTreeWidget::itemDoubleClicked, this, [this] { ListCommand(kOpenURL); });
    // With this policy Qt builds the context menu from the list's own actions, which the loop
    // below adds.
    uview_->setContextMenuPolicy(Qt::ActionsContextMenu);
    const struct {
        const char* name;
        const char* caption;
        int command;
    } listMenu[] = {{"Save1", "保存", -1}, {"Editor1", "エディター", kEditor}, {"EditorOya1", "エディター（親）", kEditorOya}};
    for (const auto& item : listMenu) {
        auto* a = new QAction(ToQt(item.caption), uview_);
        a->setObjectName(item.name);
        // The lambda outlives the constructor and the listMenu array, so it needs its own copy of
        // the number.
        const int command = item.command;
        // "保存" does nothing.
        if (command >= 0) connect(a, &QAction::triggered, this, [this, command] { ListCommand(command); });
        uview_->addAction(a);
    }
    box->addWidget(uview_, 1);

    // ---- Status bars ----
    sa_ = new QStatusBar(central);
    sa_->setObjectName("SA");
    sa_->setSizeGripEnabled(false);
    for (QLabel*& p : saPanels_) {
        p = new QLabel(sa_);
        p->setFixedWidth(75);
        sa_->addWidget(p);
    }
    sa_->hide();
    box->addWidget(sa_);
    const int widths[4] = {150, 225, 150, 50};
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QString("Panel%1").arg(i));
        panels_[i]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(panels_[i], i == 3 ? 1 : 0);
    }

    // ---- Settings ----
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    // The rectangle is the place handed over as the default.
    ReadWinPlace(this, "fmSite", true, QRect(80, 80, 720, 560));
    // Must come before ContextToControls and the column loop, which show the loaded values.
    LoadSiteSettings(r, c_.s, crawl_.w);
    ContextToControls();
    // A positive width is applied, 0 hides the column, and a negative one leaves Qt's default.
    // ControlsToContext stores 0 for a hidden column, so it is hidden again next time.
    for (int i = 0; i < kResultCols; ++i)
        if (crawl_.w.ListWidths[i] > 0)
            uview_->header()->resizeSection(i, crawl_.w.ListWidths[i]);
        else if (crawl_.w.ListWidths[i] == 0)
            uview_->setColumnHidden(i, true);
    SetExpert(false);
    // SetExpert(false) has just hidden the search button; it is shown again so that the window
    // opens in the plain layout but can still start a crawl.
    btTansaku_->show();
    btStop_->setEnabled(false);
    groupMax_->hide();

    // ---- The flow's hooks ----
    crawl_.prepare = [this] {
        TFormInHTTP* h = EnsureFormInHTTP();
        // The HTTP window lives on between crawls, so it is bound only if that has not been done.
        if (!h->Bound()) h->Bind(c_, &crawl_);
        // The settings window's proxy, while its box is ticked, carries every fetch.
        const TSetupModel* setup = CheckerFrame().Settings();
        if (setup && setup->CheckProxy) h->SetInitHTTP(true, setup->EditIPAddress, setup->EditPort);
        else h->SetInitHTTP(false, "", "");
        crawl_.engine = &h->Engine();
        // If the frame has no model, crawl_.model stays as it was.
        if (TSiteModel* model = CheckerFrame().SiteModel()) crawl_.model = model;
        // The program folder is <root>/Home.
        if (!SysRoots().sysRoot.empty()) crawl_.logFile = SysRoots().sysRoot + "/Home/Log/MlSite.log";
        // The plain layout hides this bar, but its slot panels are wanted during a crawl.
        sa_->show();
    };
    crawl_.makeLinkTree = [] { CheckerFrame().MakeLinkTree(); };
    // With a frame available the frame does the saving. Otherwise the model is saved directly, and
    // a missing model or a result other than Saved counts as failure.
    crawl_.saveTree = [this](std::string& message) {
        if (CheckerFrame().Available()) return CheckerFrame().SaveLinkTree(message);
        return crawl_.model && crawl_.model->SaveTreeRecord(0, message) == TSaveResult::Saved;
    };
    // Waits in a nested event loop, so the windows stay alive. Unlike c_.pump it lets user input
    // through: a press on the stop button or a timer tick can run its handler before this returns,
    // and the caller must expect changed state.
    crawl_.pause = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    // Goes through closeEvent, so the settings are saved just as when the user closes the window.
    crawl_.close = [this] { close(); };
    crawl_.changed = [this] {
        ShowList();
        ShowStatus();
    };
    crawl_.slotPanel = [this](int slot, const std::string& text) {
        // Slots 0 to 8 have a panel; texts for other slots are dropped.
        if (slot >= 0 && slot < 9) saPanels_[slot]->setText(ToQt(text));
    };
    crawl_.slotPage = [](int slot, const std::string& text) { EnsureFormArHTTP()->SetBody(slot, text); };
    crawl_.slotHeader = [](int slot, const std::string& text) { EnsureFormArHTTP()->SetHead(slot, text); };
    crawl_.listMemo = [](const std::string& line) { EnsureFormArHTTP()->AddList(line); };

    // The host and mail totals are cleared here and not in TFormSite::StartTansaku, so a start by
    // the Return key does not pass through these two lines.
    connect(btTansaku_, &QPushButton::clicked, this, [this] {
        c_.list.CtMailTotal = 0;
        c_.list.CtHost = 0;
        StartTansaku(siteId);
    });
    connect(btStop_, &QPushButton::clicked, this, [this] { StopClick(); });
    connect(btKeizoku_, &QPushButton::clicked, this, [this] { KeizokuClick(); });

    // The one-second timer runs for the whole life of the window, and its handler decides whether
    // there is work. The one-minute timer looks for a continuous search that has stopped growing.
    timer1_ = new QTimer(this);
    timer1_->setInterval(1000);
    connect(timer1_, &QTimer::timeout, this, [this] { Timer1Tick(); });
    timer1_->start();
    timer2_ = new QTimer(this);
    timer2_->setInterval(60000);
    connect(timer2_, &QTimer::timeout, this, [this] { Timer2Tick(); });
    timer2_->start();
    pages_->setCurrentIndex(0);
}

TFormSite::~TFormSite() = default;

void TFormSite::ContextToControls() {
    const TCrawlSettings& s = c_.s;
    editStartURL_->setText(ToQt(s.EditStartURL));
    editJogai_->setText(ToQt(s.EditJogai));
    editTarget_->setText(ToQt(s.EditTarget));
    editSaveHTML_->setText(ToQt(s.EditSaveHTML));
    editInterval_->setText(ToQt(s.EditInterval));
    editKeika_->setText(ToQt(s.EditKeika));
    editThreadMax_->setText(ToQt(s.EditThreadMax));
    editTimeOut_->setText(ToQt(s.EditTimeOut));
    std::string memo;
    // The newline goes before each further line, so the text does not end in one.
    for (const std::string& line : s.MemoNoSave) memo += (memo.empty() ? "" : "\n") + line;
    memoNoSave_->setPlainText(ToQt(memo));
    checkUrlOnly_->setChecked(s.CheckUrlOnly);
    checkTopPageOnly_->setChecked(s.CheckTopPageOnly);
    checkCGITenkai_->setChecked(s.CheckCGITenkai);
    checkSiteMap_->setChecked(s.CheckSiteMap);
    checkState_->setChecked(s.CheckState);
    ckAutoClose_->setChecked(crawl_.w.CkAutoClose);
    checkRenzoku_->setChecked(crawl_.w.CheckRenzoku);
    checkALL_->setChecked(crawl_.w.CheckALL);
    spHostMax_->setValue(crawl_.w.SpHostMax);
    spMailMax_->setValue(crawl_.w.SpMailMax);
    for (int i = 0; i < kKinds; ++i)
        if (kindBox_[i]) kindBox_[i]->setChecked(s.KindBox[i]);
    scMaxLink_->setValue(s.ScMaxLink);
    scMaxDepth_->setValue(s.ScMaxDepth);
    scPri_->setValue(s.ScPri);
    scrollSpeed_->setValue(s.ScrollSpeed);
    // The numbers are set by hand because setValue emits nothing when the value stays the same: a
    // bar standing at 0 and given 0 would leave its label blank.
    labelMaxLink_->setNum(s.ScMaxLink);
    labelMaxDepth_->setNum(s.ScMaxDepth);
    labelPri_->setNum(s.ScPri);
    labelSpeed_->setNum(s.ScrollSpeed);
}

// The reverse of ContextToControls; a setting added to one has to be added to the other, or it is
// lost on the next save.
void TFormSite::ControlsToContext() {
    TCrawlSettings& s = c_.s;
    s.EditStartURL = FromQt(editStartURL_->text());
    s.EditJogai = FromQt(editJogai_->text());
    s.EditTarget = FromQt(editTarget_->text());
    s.EditSaveHTML = FromQt(editSaveHTML_->text());
    s.EditInterval = FromQt(editInterval_->text());
    s.EditKeika = FromQt(editKeika_->text());
    s.EditThreadMax = FromQt(editThreadMax_->text());
    s.EditTimeOut = FromQt(editTimeOut_->text());
    s.MemoNoSave.clear();
    // Blank lines are dropped: three lines with an empty one in the middle give two entries.
    for (const QString& line : memoNoSave_->toPlainText().split('\n'))
        if (!line.isEmpty()) s.MemoNoSave.push_back(FromQt(line));
    s.CheckUrlOnly = checkUrlOnly_->isChecked();
    s.CheckTopPageOnly = checkTopPageOnly_->isChecked();
    s.CheckCGITenkai = checkCGITenkai_->isChecked();
    s.CheckSiteMap = checkSiteMap_->isChecked();
    s.CheckState = checkState_->isChecked();
    crawl_.w.CkAutoClose = ckAutoClose_->isChecked();
    crawl_.w.CheckRenzoku = checkRenzoku_->isChecked();
    crawl_.w.CheckALL = checkALL_->isChecked();
    crawl_.w.SpHostMax = spHostMax_->value();
    crawl_.w.SpMailMax = spMailMax_->value();
    // Kinds without a box keep the value they already have in c_.s.
    for (int i = 0; i < kKinds; ++i)
        if (kindBox_[i]) s.KindBox[i] = kindBox_[i]->isChecked();
    s.ScMaxLink = scMaxLink_->value();
    s.ScMaxDepth = scMaxDepth_->value();
    s.ScPri = scPri_->value();
    s.ScrollSpeed = scrollSpeed_->value();
    for (int i = 0; i < kResultCols; ++i)
        crawl_.w.ListWidths[i] = uview_->isColumnHidden(i) ? 0 : uview_->header()->sectionSize(i);
}

// Returns false if the crawl did not start. The list, the status panels and the stop button are
// refreshed in either case, so a message left in c_.status is seen.
bool TFormSite::StartTansaku(const std::string& label) {
    // The windows a crawl writes into are there before it starts.
    EnsureFormInHTTP()->Response()->clear();
    EnsureFormPath();
    EnsureFormArHTTP()->MemoLog()->clear();
    // Needed before the start, as the crawl takes its settings from c_.s and crawl_.w, not from
    // the widgets.
    ControlsToContext();
    const bool started = crawl_.StartTansaku(label);
    if (started) c_.DisplaySiteStatus();
    btStop_->setEnabled(Running());
    ShowList();
    ShowStatus();
    return started;
}

// Turns false as soon as StopClick clears stopEnabled, even if fetches are still under way;
// SortClick therefore asks for the workers as well. The engine is tested before it is used because
// it can be null.
bool TFormSite::Running() const { return c_.stopEnabled && crawl_.engine && !crawl_.engine->Ended(); }

bool TFormSite::SortClick() {
    // The slots hold the rows they fetch by position: while a crawl runs, or
    // a stopped one still has a page on its way, the rows keep their places.
    if (Running() || (crawl_.engine && crawl_.engine->Workers() > 0)) {
        c_.status[2] = kSortRefused;
        ShowStatus();
        return false;
    }
    c_.list.SortByOya();
    ShowList();
    return true;
}

// Only withdraws the permission to go on. The engine is kept, so KeizokuClick can resume the same
// crawl, and a page already being fetched may still arrive.
void TFormSite::StopClick() {
    c_.stopEnabled = false;
    btStop_->setEnabled(false);
    c_.status[2] = "中止しました";
    ShowStatus();
}

// Does nothing before the first crawl or after one has ended. The direct Heartbeat spares the wait
// of up to a second for the next timer1_ tick.
void TFormSite::KeizokuClick() {
    if (!crawl_.engine || crawl_.engine->Ended()) return;
    c_.stopEnabled = true;
    btStop_->setEnabled(true);
    crawl_.engine->Heartbeat();
}

// The stop button acts as the switch: once StopClick has disabled it, ticks no longer reach the
// engine. It is set again after the beat, because the beat may have ended the crawl.
void TFormSite::Timer1Tick() {
    if (crawl_.engine && btStop_->isEnabled()) crawl_.engine->Heartbeat();
    btStop_->setEnabled(Running());
}

// Compares the start URL and the row count with those of the last tick that got this far. With the
// same URL, 120 rows followed by 120 puts the note in the last panel, while 120 followed by 135
// does not.
void TFormSite::Timer2Tick() {
    if (!btStop_->isEnabled() || !checkRenzoku_->isChecked()) return;
    const int rows = static_cast<int>(c_.list.rows.size());
    if (c_.s.EditStartURL == lastStartURL_ && rows == lastRows_) {
        c_.status[3] = "Reset Timer2";
        ShowStatus();
    }
    lastStartURL_ = c_.s.EditStartURL;
    lastRows_ = rows;
    // Calling start() on a running timer begins its second afresh, and this happens whether or not
    // the note was shown.
    timer1_->start();
}

void TFormSite::ShowStatus() {
    for (int i = 0; i < 4; ++i) panels_[i]->setText(ToQt(c_.status[i]));
    // Each status refresh also corrects the stop button, so it cannot stay enabled after the crawl
    // has ended.
    btStop_->setEnabled(Running());
}

// Brings the items in line with the rows without rebuilding the list, so scroll position and
// current item last through the calls made during a crawl. Going from 5 rows to 3 deletes items 4
// and 3; going from 3 to 5 reuses three items and appends two. After a sort the current item keeps
// its position and so shows another row.
void TFormSite::ShowList() {
    const int n = static_cast<int>(c_.list.rows.size());
    while (uview_->topLevelItemCount() > n) delete uview_->takeTopLevelItem(uview_->topLevelItemCount() - 1);
    for (int i = 0; i < n; ++i) {
        QTreeWidgetItem* item = uview_->topLevelItem(i);
        if (!item) item = new QTreeWidgetItem(uview_);
        for (int col = 0; col < kResultCols; ++col) {
            const QString text = ToQt(c_.list.rows[i][col]);
            // Setting a text repaints the cell, so unchanged ones are left alone.
            if (item->text(col) != text) item->setText(col, text);
        }
    }
}

// Besides the menu, the switch covers the search button, the search condition boxes and the slot
// panels.
void TFormSite::SetExpert(bool on) {
    btTansaku_->setVisible(on);
    groupJouken_->setVisible(on);
    popup_->menuAction()->setVisible(on);
    sa_->setVisible(on);
}

void TFormSite::SaveConditions() {
    ControlsToContext();
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    SaveSiteSettings(r, c_.s, crawl_.w, false);
}

// Replaces the whole box with at most the first 150 characters of the clipboard; no crawl is
// started.
void TFormSite::PasteClick() {
    editStartURL_->setText(QApplication::clipboard()->text().left(150));
}

void TFormSite::ListCommand(int command) {
    QTreeWidgetItem* item = uview_->currentItem();
    if (!item) return;
    const int row = uview_->indexOfTopLevelItem(item);
    // Fetched for each command, so an editor changed in the settings is used without reopening
    // this window.
    if (const TSetupModel* setup = CheckerFrame().Settings()) c_.s.EditEditor = setup->EditEditor;
    std::string message;
    bool ok = true;
    switch (command) {
        case kOpenURL:
            ok = OpenListedURL(c_, row, message);
            break;
        case kCopyURL:
            QApplication::clipboard()->setText(item->text(kColURL));
            break;
        case kEditor:
            // This case indexes rows itself, so it checks the position: the list can be longer
            // than the rows until ShowList has run.
            if (row >= 0 && row < static_cast<int>(c_.list.rows.size()))
                ok = OpenInEditor(c_, c_.list.rows[row][kColURL], c_.list.rows[row][kColSaveName], message);
            break;
        case kEditorOya:
            ok = OpenParentInEditor(c_, row, message);
            break;
    }
    // Commands that cannot fail leave ok true. A failure without a message shows nothing.
    if (!ok && !message.empty()) {
        WriteLog(message);
        c_.status[2] = message;
        ShowStatus();
    }
}

// Sees the events of the result list and the start URL box before they do. Returning true keeps a
// key from the widget, so Return in the list does not also trigger Qt's own handling.
bool TFormSite::eventFilter(QObject* watched, QEvent* e) {
    if (watched == uview_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Key_Return is the main key and Key_Enter the one on the number pad.
        if (key == Qt::Key_F9 || key == Qt::Key_Return || key == Qt::Key_Enter) {
            ListCommand(key == Qt::Key_F9 ? kCopyURL : kOpenURL);
            return true;
        }
    }
    if (watched == editStartURL_ && e->type() == QEvent::MouseButtonDblClick) {
        EnsureFormArHTTP()->show();
        return true;
    }
    if (watched == editStartURL_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_F6) {
            // F7 does not lower this limit again, so a value above 2000 chosen in between stays as
            // it is.
            scMaxLink_->setMaximum(10000);
            SetExpert(true);
            return true;
        }
        if (key == Qt::Key_F7) {
            SetExpert(false);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            StartTansaku(siteId);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void TFormSite::closeEvent(QCloseEvent* e) {
    // The widgets are read first, so that the save below includes the last edits and column
    // widths.
    ControlsToContext();
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    SaveSiteSettings(r, c_.s, crawl_.w, true);
    WriteWinPlace(this, "fmSite", true);
    QMainWindow::closeEvent(e);
}
