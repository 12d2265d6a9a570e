/*
 * Runs the client's main window: it builds the menus, pages and grids, reads a layout definition
 * and passes record and picture work to records_ and pictures_. The user and entry names choose
 * the definition file. ReadClient loads it into def_, ApplyDefinition shapes the window after it,
 * and GoExecClient then connects if the source is a database and lists the records. The helpers
 * receive their widgets once, in the constructor, so the controls have to exist before them. An
 * empty userDir_ means throughout that no valid user is set.
 */
#include "client/FeClient.h"

#include <QAction>
#include <QComboBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "client/ClientPages.h"
#include "client/ClientDebug.h"
#include "client/ClientShared.h"
#include "client/ClientToolBar.h"
#include "client/ConnectPage.h"
#include "client/DBKensakuPage.h"
#include "client/FeSettei.h"
#include "client/JoukenPage.h"
#include "client/MatchingPage.h"
#include "client/RecordGrid.h"
#include "client/RecordListPage.h"
#include "client/TextKensakuPage.h"
#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/ColorText.h"
#include "shared/core/FmCheck.h"
#include "shared/core/JStr.h"
#include "shared/core/Launcher.h"
#include "shared/core/EntryText.h"
#include "shared/core/SysRoot.h"
#include "shared/core/pgTextDB.h"
#include "shared/db/form/DBGrid.h"
#include "shared/db/form/DBNavigator.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "shared/gui/RirekiMenu.h"
#include "shared/gui/SmallForms.h"

namespace {

constexpr const char* kCaption = "Kelvodra クライアント　アプリケーション";
// With false, SetButtonEnabled and ApplyButtons keep the record buttons and menu items disabled,
// whatever the definition allows.
constexpr bool kRecordCommands = true;

QColor ToQColor(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

void PaintBackground(QWidget* w, TColor c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ToQColor(c));
    w->setPalette(p);
    // Without this a child widget shows its parent's background and the new palette colour stays
    // unseen.
    w->setAutoFillBackground(true);
}

}  // namespace

TFormClient::TFormClient(const std::string& programDir, const std::vector<std::string>& args)
    : programDir_(programDir) {
    EnsureFormMemo();
    setObjectName("FormClient");
    SetMainForm(this);
    setWindowTitle(ToQt(kCaption));
    // The menus come before the controls and before records_. Their handlers look the members up
    // only when triggered, so it does no harm that those are not set yet.
    BuildMenus();
    BuildControls();
    TRecordHost& recordHost = *this;
    // RecordWidgets copies the widget pointers, so BuildControls must have run.
    records_ = std::make_unique<TRecordCommands>(recordHost, RecordWidgets(), def_, panel_, dataFile_);
    setAcceptDrops(true);
    dispTimer_ = new QTimer(this);
    dispTimer_->setSingleShot(true);
    // Each start of the timer ends in one switching on of the record display, without which
    // TDBRecords::ShowDisplay shows nothing.
    connect(dispTimer_, &QTimer::timeout, this, [this] { panel_.recordDisplay = true; });
    TPictureHost& host = *this;
    pictures_ = std::make_unique<TClientPictures>(host, def_, panel_, settings_.OpenPDLG, textPage_->EditData(),
                                                  dispTimer_);
    pictures_->Hook();
    startProgram_ = [](const std::string& program, const std::vector<std::string>& args) {
        return ExecProgram(program, args);
    };

    std::vector<std::string> messages;
    std::string storedRoot;
    {
        // The scope ends the registry access as soon as the settings and the stored root are read.
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        settings_.Read(r, messages);
        storedRoot = r.ReadString("Form", "sys_ROOT", "");
    }
    for (const std::string& m : messages) WriteLog(m);
    setGeometry(settings_.Left, settings_.Top, settings_.Width, settings_.Height);
    panelBody_->setMinimumHeight(0);
    textPage_->EditKeyword()->setText(ToQt(settings_.EditKeyword));
    dbPage_->EditPassword()->setText(ToQt(settings_.EditPassword));
    ShowRireki();

    const TStartNames names = ChooseStartNames(settings_.ClientUser, settings_.ClientName,
                                               pfs::Join(programDir_, "Auto.dat"), args, WriteLog);
    // Has to be set before UserChanged runs below, which derives userDir_ from it.
    sysRoot_ = SysRootRule(storedRoot, programDir_);
    WriteLog("sys_root:" + sysRoot_);
    jouken_->EditUser()->setText(ToQt(names.user));
    jouken_->EditParm()->setText(ToQt(names.entry));
    // Called by hand because the text was set before the signal is connected on the next line.
    UserChanged();
    connect(jouken_->EditUser(), &QLineEdit::textChanged, this, [this] { UserChanged(); });
    Initial();
    WriteLog(" End (FormClient.Create)");
}

TFormClient::~TFormClient() {
    // Takes back only its own registration, so another main window registered meanwhile stays.
    if (MainForm() == this) SetMainForm(nullptr);
}

std::string TFormClient::User() const { return FromQt(jouken_->EditUser()->text()); }
std::string TFormClient::Entry() const { return FromQt(jouken_->EditParm()->text()); }

// Follows the user box at each change. An empty or refused name clears userDir_, which ReadCltSet,
// ExportDir, ImagesDir and ShowCltFile test before they use it.
void TFormClient::UserChanged() {
    std::string message;
    const std::string user = User();
    if (user.empty() || !AcceptNames(user, "", "EditUser", message)) {
        if (!message.empty()) WriteLog(message);
        userDir_.clear();
        return;
    }
    userDir_ = ClientUserDir(sysRoot_, user);
}

QAction* TFormClient::MenuItem(QMenu* menu, const char* name, const char* caption, std::function<void()> f) {
    QAction* a = menu->addAction(ToQt(caption));
    a->setObjectName(name);
    // The window is the context of the connection, so the handler is no longer called once the
    // window is gone.
    connect(a, &QAction::triggered, this, std::move(f));
    return a;
}

void TFormClient::BuildMenus() {
    BuildFileMenu();
    BuildRecordMenu();
    BuildDBMenu();
    BuildViewMenu();
    BuildToolMenu();
    BuildDebugMenu();
    BuildHelpMenu();
}

void TFormClient::BuildFileMenu() {
    QMenu* file = menuBar()->addMenu(ToQt("ファイル(&F)"));
    file->setObjectName("MenuFile");
    MenuItem(file, "MenuOpen", "新しいレイアウトを開く(&O)", [this] { BtOpenClick(); });
    menuKakidashi_ =
        MenuItem(file, "MenuKakidashi", "検索結果の出力(&W)", [this] { records_->BtKakidashiClick(); });
    MenuItem(file, "MenuSaveSize", "レイアウトサイズ・接続条件の保存(&L)",
             [this] { records_->SaveConnectSizeClick(); });
    MenuItem(file, "A1", "エントリ編集画面(&A)", [this] { A1Click(); });
    file->addSeparator();
    rireki_ = std::make_unique<TRirekiMenu>(settings_.Rireki);
    // The tag handed back identifies the history entry; MenuRirekiClick looks its text up at the
    // click.
    rireki_->AddItems(file, {"MenuRireki", ToQt("履歴")}, this, [this](int tag) { MenuRirekiClick(tag); });
    file->addSeparator();
    MenuItem(file, "MenuExit", "終了(&X)", [this] { close(); });
}

void TFormClient::BuildRecordMenu() {
    QMenu* rec = menuBar()->addMenu(ToQt("レコード(&R)"));
    rec->setObjectName("MenuRecord");
    MenuItem(rec, "MenuKensaku", "検索(&K)", [this] { records_->BtKensakuClick(); });
    MenuItem(rec, "MenuAllDisp", "全表示(&Z)", [this] { records_->BtAllDispClick(); });
    MenuItem(rec, "MenuList", "一覧リスト(&L)", [this] { notebook_->setCurrentIndex(kListPage); });
    rec->addSeparator();
    menuTouroku_ = MenuItem(rec, "MenuTouroku", "新規登録(&I)", [this] { records_->BtTourokuClick(); });
    menuHenkou_ = MenuItem(rec, "MenuHenkou", "変更(&U)", [this] { records_->BtHenkouClick(); });
    menuSakujo_ = MenuItem(rec, "MenuSakujo", "削除(&D)", [this] { records_->BtSakujoClick(); });
    MenuItem(rec, "MenuShoukyo", "画面消去(&E)", [this] { records_->BtShoukyoClick(); });
    rec->addSeparator();
    menuZenken_ = MenuItem(rec, "MenuZenken", "全件レコード表示(&R)", [this] { records_->MenuZenkenClick(); });
}

void TFormClient::BuildDBMenu() {
    QMenu* db = menuBar()->addMenu(ToQt("データベース(&B)"));
    db->setObjectName("MenuDB");
    MenuItem(db, "MenuConnect", "データベース接続(&N)", [this] { records_->BtConnectClick(); });
    MenuItem(db, "MenuKaijo", "データベース解除(&R)", [this] { records_->BtKaijoClick(); });
    db->addSeparator();
    MenuItem(db, "MenuKensakuGamen", "検索画面(&Q)", [this] { notebook_->setCurrentIndex(kQueryGridPage); });
    // Going to the connection page also frees the connect button, which RadioDBTypeClick disables
    // for a text source.
    MenuItem(db, "MenuSetsuzoku", "データベース接続条件(&D)", [this] {
        notebook_->setCurrentIndex(kConnectPage);
        toolBar_->BtConnect()->setEnabled(true);
    });
    MenuItem(db, "MenuRefresh", "リフレッシュ(&R)", [this] { records_->MenuRefreshClick(); });
    db->addSeparator();
    MenuItem(db, "MenuGazouIchiran", "画像一覧作成(&G)", [this] {
        std::string message;
        GazouIchiranHyouji(message);
        SetPanel(2, message);
    });
}

void TFormClient::BuildViewMenu() {
    QMenu* view = menuBar()->addMenu(ToQt("表示(&V)"));
    view->setObjectName("MenuView");
    // Each item shows or hides its part of the window (all shown at first).
    const auto toggle = [this, view](const char* name, const char* caption, auto target) {
        QAction* a = view->addAction(ToQt(caption));
        a->setObjectName(name);
        a->setCheckable(true);
        a->setChecked(true);
        // The target is a pointer to a member, resolved at the click, because the widget itself is
        // created later in BuildControls.
        connect(a, &QAction::toggled, this, [this, target](bool on) { (this->*target)->setVisible(on); });
    };
    toggle("MenuTitle", "タイトル表示(&T)", &TFormClient::panelTitle_);
    toggle("MenuToolBar", "ツールバー表示(&B)", &TFormClient::toolBar_);
    toggle("MenuControl", "コントロール表示(&C)", &TFormClient::pageCon_);
}

void TFormClient::BuildToolMenu() {
    QMenu* tool = menuBar()->addMenu(ToQt("ツール(&T)"));
    tool->setObjectName("MenuTool");
    MenuItem(tool, "MenuSettei", "設定画面(&S)", [] {
        // The settings window may not exist, in which case the click does nothing.
        if (TFormSettei* settei = FormSetteiWindow()) settei->show();
    });
}

void TFormClient::BuildDebugMenu() {
    QMenu* debug = menuBar()->addMenu(ToQt("DEBUG(&D)"));
    debug->setObjectName("MenuDebug");
    // Hiding a menu in the menu bar goes through its action. Initial hides this one and F6 in the
    // user box brings it back.
    menuDebug_ = debug->menuAction();
    MenuItem(debug, "MenuDebugShow", "表示", [] {
        TFormMemo* m = EnsureFormMemo();
        m->show();
        m->raise();
        m->MemoLog()->setFocus();
    });
    MenuItem(debug, "MenuArInput", "ArInput", [this] { DumpArInput(def_); });
    MenuItem(debug, "MenuAcText", "AcText", [this] { DumpAcText(def_, panel_); });
    MenuItem(debug, "MenuCltShow", "*.clt 表示", [this] { ShowCltFile(); });
    MenuItem(debug, "MenuDebugRireki", "MenuRireki", [this] { MenuRirekiClick(0); });
    skipScramble_ = debug->addAction(ToQt("暗号化SKIP"));
    skipScramble_->setObjectName("MenuSkipScramble");
    // Read by ReadCltSet alone, so a change takes effect at the next load and not in the layout
    // already open.
    skipScramble_->setCheckable(true);
}

void TFormClient::BuildHelpMenu() {
    QMenu* help = menuBar()->addMenu(ToQt("ヘルプ(&H)"));
    help->setObjectName("MenuHelpTop");
    MenuItem(help, "MenuHelp", "トピックの検索(&H)", [this] { HelpTopics(); });
    MenuItem(help, "MenuVersion", "バージョン情報(&V)", [] { EnsureFormVersion()->show(); });
}

void TFormClient::BuildControls() {
    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    setCentralWidget(central);

    panelTitle_ = new QLabel(ToQt("クライアント・アプリケーション"), central);
    panelTitle_->setObjectName("PanelTitle");
    panelTitle_->setStyleSheet("color: blue; font-weight: bold; padding: 4px;");
    v->addWidget(panelTitle_);
    BuildToolBar(central, v);

    pageCon_ = new QTabWidget(central);
    pageCon_->setObjectName("PageCon");
    pageCon_->setMaximumHeight(110);
    v->addWidget(pageCon_);
    // The tabs are addressed later by index constants such as kDebugTab, so the order of these
    // calls has to agree with them.
    BuildJoukenPage();
    BuildDBKensakuPage();
    BuildMatchingPage();
    BuildTextKensakuPage();
    BuildDebugPage();

    auto* split = split_ = new QSplitter(Qt::Vertical, central);
    split->setObjectName("Splitter1");
    v->addWidget(split, 1);
    panelBody_ = new QWidget(split);
    panelBody_->setObjectName("PanelBody");
    split->addWidget(panelBody_);
    notebook_ = new QStackedWidget(split);
    notebook_->setObjectName("Notebook");
    split->addWidget(notebook_);
    // The same holds for the notebook and constants such as kListPage. BuildQueryGrid also needs
    // dbPage_, whose navigator it ties to the grid.
    BuildListPage();
    BuildQueryGrid();
    BuildConnectPage();
    BuildTableGrid();
    // The remembered heights; ApplyLook starts from them where a definition gives none.
    split->setSizes({settings_.BodyHei, settings_.NoteHei});

    // These are the boxes in which eventFilter gives F6 a meaning.
    for (QLineEdit* e : {jouken_->EditUser(), dbPage_->EditKEY(), textPage_->EditKeyText()}) e->installEventFilter(this);
    BuildStatusBar();
}

void TFormClient::BuildToolBar(QWidget* central, QVBoxLayout* into) {
    toolBar_ = new TClientToolBar(central);
    into->addWidget(toolBar_);
    const TClientToolBar* bar = toolBar_;
    connect(bar->BtOpen(), &QToolButton::clicked, this, [this] { BtOpenClick(); });
    connect(bar->BtTouroku(), &QToolButton::clicked, this, [this] { records_->BtTourokuClick(); });
    connect(bar->BtHenkou(), &QToolButton::clicked, this, [this] { records_->BtHenkouClick(); });
    connect(bar->BtSakujo(), &QToolButton::clicked, this, [this] { records_->BtSakujoClick(); });
    connect(bar->BtAllDisp(), &QToolButton::clicked, this, [this] { records_->BtAllDispClick(); });
    connect(bar->BtShoukyo(), &QToolButton::clicked, this, [this] { records_->BtShoukyoClick(); });
    connect(bar->BtConnect(), &QToolButton::clicked, this, [this] { records_->BtConnectClick(); });
    connect(bar->BtKaijo(), &QToolButton::clicked, this, [this] { records_->BtKaijoClick(); });
    connect(bar->BtKakidashi(), &QToolButton::clicked, this, [this] { records_->BtKakidashiClick(); });
    connect(bar->BtSetteiHozon(), &QToolButton::clicked, this, [this] { records_->SaveConnectSizeClick(); });
}

void TFormClient::BuildJoukenPage() {
    jouken_ = new TJoukenPage(pageCon_);
    connect(jouken_->EditParm(), &QLineEdit::returnPressed, this, [this] { BtExecClick(); });
    connect(jouken_->BtExec(), &QPushButton::clicked, this, [this] { BtExecClick(); });
    // Uses the click and not the toggle signal, so that setChecked in ApplySource does not start
    // the handler; ApplyDefinition calls it itself once the source is applied.
    connect(jouken_->RadioText(), &QRadioButton::clicked, this, [this] { RadioDBTypeClick(0); });
    connect(jouken_->RadioDB(), &QRadioButton::clicked, this, [this] { RadioDBTypeClick(1); });
    pageCon_->addTab(jouken_, ToQt("条件"));
}

void TFormClient::BuildDBKensakuPage() {
    dbPage_ = new TDBKensakuPage(pageCon_);
    connect(dbPage_->BtYobidashi(), &QPushButton::clicked, this, [this] { records_->BtYobidashiClick(); });
    // The flag tells the two key boxes apart: false for this one, true for the one on the text
    // search page.
    connect(dbPage_->EditKEY(), &QLineEdit::returnPressed, this, [this] { records_->KeyEditReturn(false); });
    connect(dbPage_->BtDBKensaku(), &QPushButton::clicked, this, [this] { records_->BtDBKensakuClick(); });
    pageCon_->addTab(dbPage_, ToQt("ﾃﾞｰﾀﾍﾞｰｽ検索"));
}

void TFormClient::BuildMatchingPage() {
    matching_ = new TMatchingPage(pageCon_);
    connect(matching_->BtYobidashi(), &QPushButton::clicked, this, [this] { records_->BtYobidashiClick(); });
    connect(matching_->BtHenkou(), &QPushButton::clicked, this, [this] { records_->BtHenkouClick(); });
    connect(matching_->BtSakujo(), &QPushButton::clicked, this, [this] { records_->BtSakujoClick(); });
    connect(matching_->BtRead(), &QPushButton::clicked, this, [this] { BtReadClick(); });
    pageCon_->addTab(matching_, ToQt("マッチング処理"));
}

void TFormClient::BuildTextKensakuPage() {
    textPage_ = new TTextKensakuPage(pageCon_);
    const TTextKensakuPage* t = textPage_;
    connect(t->BtKeyYobidashi(), &QPushButton::clicked, this, [this] { records_->BtKeyYobidashiClick(); });
    // Copied one way only: EditKEY follows the text page's key box, and typing in EditKEY does not
    // come back here.
    connect(t->EditKeyText(), &QLineEdit::textChanged, this,
            [this](const QString& text) { dbPage_->EditKEY()->setText(text); });
    connect(t->EditKeyText(), &QLineEdit::returnPressed, this, [this] { records_->KeyEditReturn(true); });
    connect(t->EditKeyword(), &QLineEdit::textChanged, this, [this] { records_->KeywordChanged(); });
    connect(t->EditKeyword(), &QLineEdit::returnPressed, this, [this] { records_->BtKensakuClick(); });
    connect(t->BtKensaku(), &QPushButton::clicked, this, [this] { records_->BtKensakuClick(); });
    // textEdited fires for typing and not for setText, so ApplySource can fill the box without
    // clearing the condition.
    connect(t->EditData(), &QLineEdit::textEdited, this, [this] { records_->ClearCondition(); });
    pageCon_->addTab(textPage_, ToQt("検索"));
}

void TFormClient::BuildDebugPage() {
    auto* debugTab = new QWidget(pageCon_);
    auto* debugLayout = new QVBoxLayout(debugTab);
    QPushButton* debugCall = AddButton(debugTab, debugLayout, "BtDebugYobidashi", "呼出(&Y)");
    // Calls the record up directly and shows the resulting message, whatever the outcome.
    connect(debugCall, &QPushButton::clicked, this, [this] {
        std::string message;
        records_->Yobidashi(message);
        SetPanel(3, message);
    });
    pageCon_->addTab(debugTab, ToQt("Debug"));
}

void TFormClient::BuildListPage() {
    // The page "TEXT" holds the list, which "LISTON" may hide.
    list_ = new TRecordListPage(notebook_);
    QTreeWidget* list = list_->List();
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { records_->ListSelected(); });
    // A header reports clicks only for clickable sections, and ListHeaderClicked depends on them.
    list->header()->setSectionsClickable(true);
    connect(list->header(), &QHeaderView::sectionClicked, this, [this](int c) { records_->ListHeaderClicked(c); });
    notebook_->addWidget(list_);
}

void TFormClient::BuildQueryGrid() {
    gridQ_ = new TRecordGrid(notebook_, "DBGridQ");
    notebook_->addWidget(gridQ_);
    TDBGridModel* modelQ = gridQ_->Model();
    TDBNavigator* nav = dbPage_->Navigator();
    nav->SetGrid(gridQ_);
    // Follows the row count and not the connection. A reset covers a new or emptied result, and
    // the inserted rows cover those that arrive later.
    const auto navEnabled = [nav, modelQ] { nav->setEnabled(modelQ->rowCount() > 0); };
    connect(modelQ, &QAbstractItemModel::modelReset, this, navEnabled);
    connect(modelQ, &QAbstractItemModel::rowsInserted, this, navEnabled);
    connect(gridQ_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                // An emptied grid reports an invalid index as its current row; that one is not
                // passed on.
                if (i.isValid()) records_->QueryRowChanged(i.row());
            });
    connect(gridQ_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { records_->QueryTitleClick(column); });
}

void TFormClient::BuildConnectPage() {
    connect_ = new TConnectPage(notebook_);
    // Status panels 0 to 2 mirror the server, the database file and the table. These signals also
    // fire for text set by the program, so a definition's values show up as well.
    connect(connect_->ComboTable(), &QComboBox::currentTextChanged, this,
            [this](const QString& t) { SetPanel(2, FromQt(t)); });
    connect(connect_->EditServer(), &QLineEdit::textChanged, this, [this](const QString& t) { SetPanel(0, FromQt(t)); });
    // The panel is narrow, so the folder is dropped from the file name.
    connect(connect_->EditDBFile(), &QLineEdit::textChanged, this,
            [this](const QString& t) { SetPanel(1, pfs::BaseName(FromQt(t))); });
    connect(connect_->BtOpenTable(), &QPushButton::clicked, this, [this] { records_->BtOpenTableClick(); });
    connect(connect_->BtCloseTable(), &QPushButton::clicked, this, [this] { records_->BtCloseTableClick(); });
    notebook_->addWidget(connect_);
}

void TFormClient::BuildTableGrid() {
    gridT_ = new TRecordGrid(notebook_, "DBGridT");
    notebook_->addWidget(gridT_);
    connect(gridT_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                if (i.isValid()) records_->TableRowChanged(i.row());
            });
}

void TFormClient::BuildStatusBar() {
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(statusBar());
        panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
        // The last panel carries the longer messages, so it starts wider and takes the spare
        // width.
        panels_[i]->setMinimumWidth(i == 3 ? 200 : 80);
        statusBar()->addWidget(panels_[i], i == 3 ? 1 : 0);
    }
}

void TFormClient::ShowRireki(bool accelerators) { rireki_->Show(accelerators); }

// Sets the state before a definition is read: the controls that need one are off. ApplyButtons and
// RadioDBTypeClick later open what the definition and its source allow.
void TFormClient::Initial() {
    menuDebug_->setVisible(false);
    // Hiding a tab keeps its place, so the index constants of the other tabs stay valid; removing
    // it would shift them.
    pageCon_->setTabVisible(kDebugTab, false);
    SetButtonEnabled(false);
    toolBar_->BtKaijo()->setEnabled(false);
    toolBar_->BtKakidashi()->setEnabled(false);
    menuKakidashi_->setEnabled(false);
    pageCon_->setTabVisible(kTextKensakuTab, false);
    pageCon_->setTabVisible(kMatchingTab, false);
    pageCon_->setCurrentIndex(kDBKensakuTab);
    dbPage_->LabelPassword()->hide();
    dbPage_->EditPassword()->hide();
    dbPage_->BtYobidashi()->setEnabled(false);
    dbPage_->BtDBKensaku()->setEnabled(false);
    toolBar_->BtConnect()->setEnabled(true);
}

// Switches the buttons and menu items that act on a record as one group. A load turns them off
// here first, and ApplyButtons then enables one by one what the definition grants.
void TFormClient::SetButtonEnabled(bool on) {
    const bool enable = on && kRecordCommands;
    for (QToolButton* b : {toolBar_->BtTouroku(), toolBar_->BtHenkou(), toolBar_->BtSakujo()}) b->setEnabled(enable);
    for (QWidget* b : {matching_->BtYobidashi(), matching_->BtHenkou(), matching_->BtSakujo()}) b->setEnabled(enable);
    for (QAction* a : {menuTouroku_, menuHenkou_, menuSakujo_}) a->setEnabled(enable);
}

void TFormClient::SetPanel(int i, const std::string& text) {
    if (i >= 0 && i < 4) panels_[i]->setText(ToQt(text));
}

// Reads back what a panel shows; GoExecClient gets the message of a failed connection this way.
std::string TFormClient::PanelText(int i) const {
    return i >= 0 && i < 4 ? FromQt(panels_[i]->text()) : std::string();
}

void TFormClient::ShowStatusMessage(const std::string& text) { statusBar()->showMessage(ToQt(text)); }

std::string TFormClient::ExportDir() const {
    // Without a root or a valid user the export goes to the Data folder beside the program,
    // otherwise to the user's own.
    return sysRoot_.empty() || userDir_.empty() ? pfs::Join(programDir_, "Data") : pfs::Join(userDir_, "Data");
}

QSize TFormClient::FormSize() const { return size(); }

// Hands out plain pointers that records_ receives once, so a widget replaced later would not reach
// it.
TRecordWidgets TFormClient::RecordWidgets() const {
    TRecordWidgets w;
    w.toolBar = toolBar_;
    w.jouken = jouken_;
    w.dbPage = dbPage_;
    w.textPage = textPage_;
    w.pageCon = pageCon_;
    w.panelBody = panelBody_;
    w.notebook = notebook_;
    w.list = list_;
    w.gridQ = gridQ_;
    w.gridT = gridT_;
    w.connect = connect_;
    w.menuKakidashi = menuKakidashi_;
    return w;
}

// The outer step around ReadCltSet: it logs a failure, turns to the connection page and shows the
// message in either case. After a failure def_ is the old definition if the file could not be
// read, but already the new one if only the text database did not start.
bool TFormClient::ReadClient(std::string& message) {
    const bool ok = ReadCltSet(message);
    if (!ok) {
        WriteLog(message);
        // The database of a layout that could not be read is let go.
        if (jouken_->RadioDB()->isChecked() && toolBar_->BtConnect()->isChecked()) records_->BtKaijoClick();
        notebook_->setCurrentIndex(kConnectPage);
    }
    SetPanel(3, message);
    return ok;
}

bool TFormClient::ReadCltSet(std::string& message) {
    const std::string user = User(), entry = Entry();
    WriteLog(".ReadCltSet " + user + " " + entry);
    // Both names become parts of a path, so they are checked before one is built.
    if (!AcceptNames(user, entry, "ReadClient", message)) return false;
    if (user.empty() || entry.empty() || userDir_.empty()) {
        message = "Cannot Read : ユーザー・エントリ未指定";
        return false;
    }
    TCltReadOptions opt;
    // 0 stands for text and 1 for a database, the same numbers as in def_.source.choice.
    opt.currentChoice = jouken_->RadioText()->isChecked() ? 0 : 1;
    opt.skipScramble = skipScramble_->isChecked();
    opt.xorKey = ReadXorKey();
    // While there is no settings window the option counts as on; Stretch and the attribute check
    // in BuildScreen follow the same rule.
    opt.frameLines = !ClientSettings() || ClientSettings()->CkWakusen;
    opt.log = WriteLog;
    // Read into a local and moved on success, so that an unreadable file leaves the open layout as
    // it was.
    TCltDef def;
    const std::string path = CltFilePath(programDir_, userDir_, entry);
    if (!ReadCltFile(path, opt, def, message)) return false;
    def_ = std::move(def);
    // Has to come before the text database starts below, because ApplySource sets dataFile_.
    ApplyDefinition();
    message = "読込完了 " + path;
    if (def_.source.choice == 0) {
        SetTextDBCount(3);
        std::string err;
        if (!InitialTextDB(0, 1, 1, dataFile_, err)) {
            message = err;
            return false;
        }
    }
    char rireki[512];
    // The user is padded to 8 characters: "abc" and "Shop" give "abc      / Shop". MenuRirekiClick
    // splits and trims this again. Text longer than the buffer is cut, not written past its end.
    std::snprintf(rireki, sizeof rireki, "%-8s / %s", user.c_str(), entry.c_str());
    RirekiSave(rireki);
    return true;
}

void TFormClient::ApplyDefinition() {
    // BuildScreen switches the record buttons off, so ApplyButtons has to follow it.
    BuildScreen();
    ApplyButtons();
    ApplyLook();
    ApplySource();
    // The list columns: one per "disp" line for a text source; a database
    // source's list takes the "LISTON" columns when there are any. "LISTON"
    // with the flag 1 hides the list.
    list_->List()->setVisible(def_.listOn);
    const bool listOnColumns = def_.source.choice != 0 && !def_.listOnColumns.empty();
    list_->SetColumns(listOnColumns ? def_.listOnColumns : def_.columns, def_);
    // RadioDBTypeClick overwrites the kind with the choice, so the kind read from the definition
    // is saved here and put back afterwards.
    const int kind = def_.source.kind;
    RadioDBTypeClick(def_.source.choice);
    def_.source.kind = kind;
}

void TFormClient::BuildScreen() {
    list_->List()->clear();
    SetButtonEnabled(false);
    TPanelParents pp;
    pp.body = panelBody_;
    pp.system = textPage_->PanelSystem();
    pp.keyEdit = dbPage_->EditKEY();
    pp.keyTextEdit = textPage_->EditKeyText();
    pp.checkZokusei = !ClientSettings() || ClientSettings()->CheckZokusei;
    pp.password = dbPage_->EditPassword();
    panel_.stretch = Stretch();
    panel_.Build(def_, pp);
    // Told only after the panel is rebuilt, so that records_ meets the new controls.
    records_->DefinitionBuilt();
    // A display switched off under the former layout does not carry over to the new one.
    panel_.recordDisplay = true;
}

// One permission covers the controls of an action wherever they stand: toolbar, menu and matching
// page. A further control for an action has to be added here to obey the definition.
void TFormClient::ApplyButtons() {
    const TCltButtons& b = def_.buttons;
    const bool records = kRecordCommands;
    toolBar_->BtTouroku()->setEnabled(records && b.touroku);
    menuTouroku_->setEnabled(records && b.touroku);
    toolBar_->BtHenkou()->setEnabled(records && b.henkou);
    menuHenkou_->setEnabled(records && b.henkou);
    matching_->BtHenkou()->setEnabled(records && b.henkou);
    toolBar_->BtSakujo()->setEnabled(records && b.sakujo);
    menuSakujo_->setEnabled(records && b.sakujo);
    matching_->BtSakujo()->setEnabled(records && b.sakujo);
    dbPage_->BtYobidashi()->setEnabled(records && b.yobidashi);
    matching_->BtYobidashi()->setEnabled(records && b.yobidashi);
    dbPage_->BtDBKensaku()->setEnabled(records && b.dbKensaku);
    dbPage_->LabelPassword()->setVisible(b.ShowPassword());
    dbPage_->EditPassword()->setVisible(b.ShowPassword());
}

// Values the definition leaves out are skipped, so the window keeps the title, colour or size it
// has.
void TFormClient::ApplyLook() {
    if (!def_.appName.empty()) panelTitle_->setText(ToQt(def_.appName));
    if (def_.hasAppColor) {
        // The casts give the list one common type, since the pointers belong to different widget
        // classes.
        for (QWidget* w : {static_cast<QWidget*>(panelTitle_), panelBody_, static_cast<QWidget*>(toolBar_), centralWidget()})
            PaintBackground(w, def_.appColor);
    }
    if (def_.formWidth > 0 && def_.formHeight > 0) resize(def_.formWidth, def_.formHeight);
    // The input panel is as high as "FormSize" says, and at least as high as
    // its controls reach, so that none is cut off.
    if (QSplitter* split = split_) {
        int reach = 0;
        // Radio controls and edits placed outside the body are not counted. A control at top 100
        // with height 20 reaches to 128, the margin of 8 included.
        for (const TCltControl& c : def_.controls)
            if (c.kind != TCtl::Radio && (c.kind != TCtl::Edit || c.place == TEditPlace::Body))
                reach = std::max(reach, c.geom.top + c.geom.height + 8);
        // One size per pane in the order BuildControls added them: the input panel, then the
        // notebook.
        const QList<int> s = split->sizes();
        const int total = s[0] + s[1];
        // With a body height of 120 and controls reaching to 168, the body gets 168. If no note
        // height is given and the panes share 400, the note gets the remaining 232; in that case
        // it is not set below 80.
        const int body = std::max(def_.bodyHeight > 0 ? def_.bodyHeight : s[0], reach);
        const int note = def_.noteHeight > 0 ? def_.noteHeight : std::max(total - body, 80);
        split->setSizes({body, note});
    }
}

void TFormClient::ApplySource() {
    const TCltSource& s = def_.source;
    (s.choice == 0 ? jouken_->RadioText() : jouken_->RadioDB())->setChecked(true);
    // Cleared first, so that a database source or a refused data name does not leave the former
    // layout's file in use.
    dataFile_.clear();
    if (s.choice == 0) {
        std::string err;
        // The name goes into a file name in the user's Data folder, so one that is more than a
        // bare name is refused. An empty name is allowed.
        if (!s.dataName.empty() && !pfs::IsBareName(s.dataName, &err)) {
            WriteLog("データ名が不正です: " + err);
        } else {
            textPage_->EditData()->setText(ToQt(s.dataName));
            dataFile_ = pfs::Join(pfs::Join(userDir_, "Data"), EntryDataFileName(s.dataName, Entry()));
        }
        TFormSettei* settei = FormSetteiWindow();
        // Passed on only when the definition carries these settings and a settings window exists
        // to take them.
        if (s.textSettings && settei) settei->SetTextSettings(s.fileDescending, s.pageSize, s.dispDescending);
    } else {
        connect_->SetSource(s);
    }
}

void TFormClient::RadioDBTypeClick(int index) {
    // Writes the choice into def_, so the later tests of the source follow the radio buttons and
    // not only the definition file.
    def_.source.choice = index;
    def_.source.kind = index;
    toolBar_->BtConnect()->setEnabled(index != 0);
    if (index == 0) {
        notebook_->setCurrentIndex(kListPage);
        pageCon_->setTabVisible(kTextKensakuTab, true);
        pageCon_->setTabVisible(kDBKensakuTab, false);
        textPage_->EditKeyText()->show();
    } else {
        notebook_->setCurrentIndex(kConnectPage);
        pageCon_->setTabVisible(kDBKensakuTab, true);
        pageCon_->setTabVisible(kTextKensakuTab, false);
    }
}

bool TFormClient::eventFilter(QObject* watched, QEvent* e) {
    // F6 shows the DEBUG menu from the user box and the memo window from either key box. Returning
    // true ends the key press here; other events go on to the base class.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F6) {
        if (watched == jouken_->EditUser()) {
            menuDebug_->setVisible(true);
            return true;
        }
        if (watched == dbPage_->EditKEY() || watched == textPage_->EditKeyText()) {
            EnsureFormMemo()->show();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

// With `fromButton` the definition is read anew; AutoConnect passes false because FormShow has
// just read it. A database source is then connected unless it already is, and the records are
// listed.
bool TFormClient::GoExecClient(bool fromButton, std::string& message) {
    if (fromButton) {
        // Off before the read, so that a layout that fails to load leaves no button for changing
        // records active.
        SetButtonEnabled(false);
        if (!ReadClient(message)) return false;
    }
    if (def_.source.choice != 0 && !toolBar_->BtConnect()->isChecked()) {
        records_->BtConnectClick();
        // Success is judged by the button's checked state, as the connect call's result is not
        // used here; the text for the caller comes from status panel 3.
        if (!toolBar_->BtConnect()->isChecked()) {
            WriteLog("error(BtConnectClick)");
            message = PanelText(3);
            return false;
        }
    }
    records_->BtAllDispClick();
    return true;
}

bool TFormClient::AutoConnect() {
    std::string message;
    if (!GoExecClient(false, message)) return false;
    records_->ShowCurrentRow();
    SetPanel(2, connect_->Table());
    return true;
}

void TFormClient::BtExecClick() {
    std::string message;
    GoExecClient(true, message);
    SetPanel(1, message);
    SetPanel(3, message);
}

void TFormClient::BtReadClick() {
    std::string message;
    ReadClient(message);
}

void TFormClient::BtOpenClick() {
    std::string path;
    const std::string dir = userDir_.empty() ? sysRoot_ : pfs::Join(userDir_, "DB");
    // A cancelled dialog leaves the names, the connection and the layout as they are.
    if (!Dialogs().OpenFileName("開く", dir, "設定ファイル (*.clt)", path)) return;
    std::string entry = pfs::BaseName(path);
    // Only the file name up to its first dot is used, so "Shop.clt" gives "Shop". ReadCltSet
    // builds the path again from the user and this entry.
    entry = entry.substr(0, entry.find('.'));
    std::string message, err;
    if (!pfs::IsBareName(entry, &err)) {
        ShowMessage("開く: エントリ名が不正です (" + err + ")");
        return;
    }
    jouken_->EditParm()->setText(ToQt(entry));
    // The next layout's records go to its own database only.
    if (toolBar_->BtConnect()->isChecked()) records_->BtKaijoClick();
    if (!GoExecClient(true, message)) ShowMessage(message);
    else SetPanel(3, message);
}

void TFormClient::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!shown_) {
        // A window gets a show event each time it is shown again, but the start-up belongs to the
        // first. The flag is set beforehand because FormShow may open a dialog and let further
        // events in.
        shown_ = true;
        FormShow();
    }
}

void TFormClient::FormShow() {
    WriteLog(" FormShow(Client)");
    // Without both names there is nothing to load, so the user is asked for a layout at once.
    if (User().empty() || Entry().empty()) {
        BtOpenClick();
        return;
    }
    std::string message;
    if (!ReadClient(message)) return;
    // A database source without a database file cannot be connected automatically.
    if (def_.source.choice != 0 && connect_->EditDBFile()->text().isEmpty()) return;
    notebook_->setCurrentIndex(kConnectPage);
    // Here a missing settings window counts as off, unlike for the display options.
    if (!ClientSettings() || !ClientSettings()->CheckAuto) return;
    if (def_.source.choice != 0) {
        // One more try after a failure; a second leaves the window as it is.
        if (!AutoConnect()) {
            WriteLog(" ERROR (FormShow)");
            if (!AutoConnect()) WriteLog(" またエラー(FormShow)");
        }
    } else {
        // A text source needs no connection, so its records are listed directly.
        records_->BtAllDispClick();
        pageCon_->setCurrentIndex(kTextKensakuTab);
    }
}

void TFormClient::closeEvent(QCloseEvent* e) {
    if (!closed_) {
        // Closing may be asked for more than once, while the settings are written and the panel is
        // freed a single time.
        closed_ = true;
        FormClose();
    }
    QMainWindow::closeEvent(e);
}

void TFormClient::FormClose() {
    // The constructor passes this file to ChooseStartNames at the next start.
    if (!WriteAutoFile(pfs::Join(programDir_, "Auto.dat"), User(), Entry())) WriteLog("Auto.dat 書込エラー");
    settings_.Left = x();
    settings_.Top = y();
    settings_.Width = width();
    settings_.Height = height();
    settings_.EditKeyword = FromQt(textPage_->EditKeyword()->text());
    settings_.EditPassword = FromQt(dbPage_->EditPassword()->text());
    std::vector<std::string> messages;
    {
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        settings_.Write(r, messages);
    }
    for (const std::string& m : messages) WriteLog(m);
    // The connection is released before the panel is freed, since records_ was given the panel to
    // work with.
    if (toolBar_->BtConnect()->isChecked()) records_->BtKaijoClick();
    panel_.Free();
}

// ---- The pictures ------------------------------------------------------------------------

void TFormClient::BtGazouClick(int tag) { pictures_->BtGazouClick(tag); }
void TFormClient::EditGazouChange(int picture) { pictures_->EditGazouChange(picture); }
void TFormClient::GazouShoukyo(int picture) { pictures_->GazouShoukyo(picture); }
void TFormClient::PictureClick(int picture) { pictures_->PictureClick(picture); }
bool TFormClient::DropFiles(const std::vector<std::string>& files) { return pictures_->DropFiles(files); }
bool TFormClient::GazouIchiranHyouji(std::string& message) { return pictures_->GazouIchiranHyouji(message); }

// Empty while no valid user is set, so a caller has to allow for that.
std::string TFormClient::ImagesDir() const { return userDir_.empty() ? std::string() : pfs::Join(userDir_, "Images"); }

// Built anew at each call, so the images folder follows a change of user, while Tmp depends on the
// system root alone.
TGazouFolders TFormClient::GazouFolders() const { return {pfs::Join(sysRoot_, "Tmp"), ImagesDir()}; }

bool TFormClient::Stretch() const { return !ClientSettings() || ClientSettings()->CkStretch; }

std::string TFormClient::TableName() const { return connect_->Table(); }

// Dereferenced without a test, so the data module has to exist before the first call.
TDM& TFormClient::Database() { return *ClientDM(); }

void TFormClient::BringToFront() {
    // raise only changes the stacking order; the second call asks for the keyboard focus.
    raise();
    activateWindow();
}

void TFormClient::dragEnterEvent(QDragEnterEvent* e) {
    // Qt delivers the drop only if the drag was accepted on entering the window.
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TFormClient::dropEvent(QDropEvent* e) {
    std::vector<std::string> files;
    for (const QUrl& u : e->mimeData()->urls()) {
        std::string path;
        // Takes local files whose names can be converted and passes over anything else in the
        // drop, web addresses for example.
        if (u.isLocalFile() && pfs::FromDisk(u.toLocalFile().toStdString(), path)) files.push_back(path);
    }
    // Called even with an empty list; the drop is accepted only if the pictures took something.
    if (DropFiles(files)) e->acceptProposedAction();
}


// ---- The history, the site builder, the definition in the editor and the help ----------

void TFormClient::RirekiSave(const std::string& entryText) {
    if (!settings_.Rireki.Save(entryText)) return;
    ShowRireki(true);
}

void TFormClient::MenuRirekiClick(int tag) {
    std::string entryText;
    if (!rireki_->ValueAt(tag, entryText)) return;
    // Undoes the format of ReadCltSet: the text before the first slash is the user, the rest the
    // entry, and trimming removes the padding.
    const std::size_t slash = entryText.find('/');
    if (slash == std::string::npos) return;
    // Setting a different text runs UserChanged at once, so userDir_ belongs to the chosen user
    // before the definition is read.
    jouken_->EditUser()->setText(ToQt(JTrim(entryText.substr(0, slash))));
    jouken_->EditParm()->setText(ToQt(JTrim(entryText.substr(slash + 1))));
    // Must come before GoExecClient, which would otherwise find the button checked, skip
    // connecting and list records from the former database.
    if (toolBar_->BtConnect()->isChecked()) records_->BtKaijoClick();
    std::string message;
    if (!GoExecClient(true, message)) ShowMessage(message);
    else SetPanel(3, message);
}

bool TFormClient::A1Click() {
    const std::vector<std::string> args = {User(), Entry()};
    WriteLog("pgm:Brannock " + args[0] + " " + args[1]);
    // User and entry go as separate arguments, so a space in a name needs no quoting. Without a
    // start function the result is false.
    return startProgram_ ? startProgram_("Brannock", args) : false;
}

void TFormClient::ShowCltFile() {
    // Without a valid user or an entry there is no path to build, so the click does nothing.
    if (userDir_.empty() || Entry().empty()) return;
    const std::string file = pfs::Join(pfs::Join(userDir_, "DB"), Entry() + ".clt");
    // With no editor configured the file is left to the program the system has for it.
    if (settings_.Editor.empty()) ShellOpenFile(file);
    else ExecProgram(settings_.Editor, std::vector<std::string>{file});
}

void TFormClient::HelpTopics() {
    ShowProgramHelp(programDir_, sysRoot_, "Merrow", WriteLog);
}
