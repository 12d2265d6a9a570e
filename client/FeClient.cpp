#include "client/FeClient.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "client/FeSettei.h"
#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "platform/secret/Secret.h"
#include "shared/core/ColorText.h"
#include "shared/core/EntryText.h"
#include "shared/core/SysRoot.h"
#include "shared/core/pgTextDB.h"
#include "shared/db/DM.h"
#include "shared/db/form/DBGrid.h"
#include "shared/db/form/DBNavigator.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SmallForms.h"

namespace {

TFormClient* gFormClient = nullptr;
TFormSettei* gFormSettei = nullptr;
std::unique_ptr<TDM> gDM;

constexpr const char* kCaption = "Kelvodra クライアント　アプリケーション";
// The record commands (register, change, delete) come with the record
// operations; until then the definition's action codes are kept in the
// model and the buttons stay disabled.
constexpr bool kRecordCommands = false;

QToolButton* ToolButton(QToolBar* bar, const char* name, const char* caption) {
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(ToQt(caption));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    return b;
}

QPushButton* Button(QWidget* parent, QLayout* layout, const char* name, const char* caption) {
    auto* b = new QPushButton(ToQt(caption), parent);
    b->setObjectName(name);
    layout->addWidget(b);
    return b;
}

QLineEdit* Edit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// The data manager's database password (its setting, protected or not);
// "quorvanel" when it has none.
std::string DataManagerPassword() {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    const std::string stored = r.ReadString("Setting", "fmDataDB.EditPassword", "");
    if (stored.empty()) return "quorvanel";
    std::string plain, err;
    if (sec::IsProtected(stored)) return sec::UnprotectText(stored, plain, err) ? plain : std::string();
    return stored;
}

QColor ToQColor(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

void PaintBackground(QWidget* w, TColor c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ToQColor(c));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace

TFormClient* FormClient() { return gFormClient; }
TFormSettei* FormSetteiWindow() { return gFormSettei; }

TFormClient::TFormClient(const std::string& programDir, const std::vector<std::string>& args)
    : programDir_(programDir) {
    EnsureFormMemo();
    setObjectName("FormClient");
    gFormClient = this;
    SetMainForm(this);
    setWindowTitle(ToQt(kCaption));
    BuildMenus();
    BuildControls();

    std::vector<std::string> messages;
    std::string storedRoot;
    {
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        Settings.Read(r, messages);
        storedRoot = r.ReadString("Form", "sys_ROOT", "");
    }
    for (const std::string& m : messages) WriteLog(m);
    setGeometry(Settings.Left, Settings.Top, Settings.Width, Settings.Height);
    panelBody_->setMinimumHeight(0);
    editKeyword_->setText(ToQt(Settings.EditKeyword));
    editPassword_->setText(ToQt(Settings.EditPassword));
    ShowRireki();

    const TStartNames names = ChooseStartNames(Settings.ClientUser, Settings.ClientName,
                                               pfs::Join(programDir_, "Auto.dat"), args, WriteLog);
    SysRoot = SysRootRule(storedRoot, programDir_);
    WriteLog("sys_root:" + SysRoot);
    editUser_->setText(ToQt(names.user));
    editParm_->setText(ToQt(names.entry));
    UserChanged();
    connect(editUser_, &QLineEdit::textChanged, this, [this] { UserChanged(); });
    Initial();
    WriteLog(" End (FormClient.Create)");
}

TFormClient::~TFormClient() {
    if (gFormClient == this) gFormClient = nullptr;
    if (MainForm() == this) SetMainForm(nullptr);
}

std::string TFormClient::User() const { return FromQt(editUser_->text()); }
std::string TFormClient::Entry() const { return FromQt(editParm_->text()); }

void TFormClient::UserChanged() {
    std::string message;
    const std::string user = User();
    if (user.empty() || !AcceptNames(user, "", "EditUser", message)) {
        if (!message.empty()) WriteLog(message);
        UserDir.clear();
        return;
    }
    UserDir = ClientUserDir(SysRoot, user);
}

void TFormClient::BuildMenus() {
    QMenu* file = menuBar()->addMenu(ToQt("ファイル(&F)"));
    file->setObjectName("MenuFile");
    QAction* open = file->addAction(ToQt("新しいレイアウトを開く(&O)"));
    open->setObjectName("MenuOpen");
    connect(open, &QAction::triggered, this, [this] { BtOpenClick(); });
    file->addSeparator();
    QAction* rireki = file->addAction(ToQt("履歴"));
    rireki->setEnabled(false);
    for (int i = 0; i < 10; ++i) {
        menuRireki_[i] = file->addAction(QString());
        menuRireki_[i]->setObjectName(QString("MenuRireki%1").arg(i));
        menuRireki_[i]->setProperty("tag", i);
        menuRireki_[i]->setVisible(false);
        // Opening a layout from the history comes with the layout commands.
        menuRireki_[i]->setEnabled(false);
    }
    file->addSeparator();
    QAction* quit = file->addAction(ToQt("終了(&X)"));
    quit->setObjectName("MenuExit");
    connect(quit, &QAction::triggered, this, [this] { close(); });

    QMenu* rec = menuBar()->addMenu(ToQt("レコード(&R)"));
    rec->setObjectName("MenuRecord");
    menuTouroku_ = rec->addAction(ToQt("新規登録(&I)"));
    menuTouroku_->setObjectName("MenuTouroku");
    menuHenkou_ = rec->addAction(ToQt("変更(&U)"));
    menuHenkou_->setObjectName("MenuHenkou");
    menuSakujo_ = rec->addAction(ToQt("削除(&D)"));
    menuSakujo_->setObjectName("MenuSakujo");
    rec->addSeparator();
    QAction* all = rec->addAction(ToQt("全表示(&Z)"));
    all->setObjectName("MenuAllDisp");
    connect(all, &QAction::triggered, this, [this] { BtAllDispClick(); });
    QAction* list = rec->addAction(ToQt("一覧リスト(&L)"));
    list->setObjectName("MenuList");
    connect(list, &QAction::triggered, this, [this] { notebook_->setCurrentIndex(0); });

    QMenu* tool = menuBar()->addMenu(ToQt("ツール(&T)"));
    tool->setObjectName("MenuTool");
    QAction* settei = tool->addAction(ToQt("設定(&S)"));
    settei->setObjectName("MenuSettei");
    connect(settei, &QAction::triggered, this, [] {
        if (gFormSettei) gFormSettei->show();
    });
    QAction* log = tool->addAction(ToQt("ログ(&L)"));
    log->setObjectName("MenuLog");
    connect(log, &QAction::triggered, this, [] { EnsureFormMemo()->show(); });

    QMenu* debug = menuBar()->addMenu(ToQt("DEBUG(&D)"));
    debug->setObjectName("MenuDebug");
    menuDebug_ = debug->menuAction();
    skipScramble_ = debug->addAction(ToQt("暗号化SKIP"));
    skipScramble_->setObjectName("MenuSkipScramble");
    skipScramble_->setCheckable(true);

    QMenu* help = menuBar()->addMenu(ToQt("ヘルプ(&H)"));
    QAction* version = help->addAction(ToQt("バージョン情報(&A)"));
    version->setObjectName("MenuVersion");
    connect(version, &QAction::triggered, this, [] { EnsureFormVersion()->show(); });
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

    auto* bar = new QToolBar(central);
    bar->setObjectName("CoolBar");
    toolBar_ = bar;
    v->addWidget(bar);
    QToolButton* btOpen = ToolButton(bar, "BtOpen", "開く(&N)");
    connect(btOpen, &QToolButton::clicked, this, [this] { BtOpenClick(); });
    btTouroku_ = ToolButton(bar, "BtTouroku", "登録(&I)");
    btHenkou_ = ToolButton(bar, "BtHenkou", "変更(&U)");
    btSakujo_ = ToolButton(bar, "BtSakujo", "削除(&D)");
    QToolButton* btAll = ToolButton(bar, "BtAllDisp", "全表示(&A)");
    connect(btAll, &QToolButton::clicked, this, [this] { BtAllDispClick(); });
    QToolButton* btShoukyo = ToolButton(bar, "BtShoukyo", "画面消去(&E)");
    btShoukyo->setEnabled(false);  // comes with the input screen's values
    btConnect_ = ToolButton(bar, "BtConnect", "DB接続");
    btKaijo_ = ToolButton(bar, "BtKaijo", "解除");
    for (QToolButton* b : {btConnect_, btKaijo_}) b->setCheckable(true);
    auto* pair = new QButtonGroup(this);
    pair->setExclusive(true);
    pair->addButton(btConnect_);
    pair->addButton(btKaijo_);
    btKaijo_->setChecked(true);
    btKakidashi_ = ToolButton(bar, "BtKakidashi", "書出");
    bar->actions().last()->setVisible(false);
    ToolButton(bar, "BtSetteiHozon", "設定保存");
    bar->actions().last()->setVisible(false);

    pageCon_ = new QTabWidget(central);
    pageCon_->setObjectName("PageCon");
    pageCon_->setMaximumHeight(110);
    v->addWidget(pageCon_);

    // "条件"
    auto* jouken = new QWidget(pageCon_);
    auto* jl = new QHBoxLayout(jouken);
    jl->addWidget(new QLabel(ToQt("ユーザー"), jouken));
    editUser_ = Edit(jouken, "EditUser");
    jl->addWidget(editUser_);
    jl->addWidget(new QLabel(ToQt("エントリ"), jouken));
    editParm_ = Edit(jouken, "EditParm");
    jl->addWidget(editParm_);
    connect(editParm_, &QLineEdit::returnPressed, this, [this] { BtExecClick(); });
    QPushButton* exec = Button(jouken, jl, "BtExec", "実行(&G)");
    connect(exec, &QPushButton::clicked, this, [this] { BtExecClick(); });
    auto* radio = new QGroupBox(jouken);
    radio->setObjectName("RadioDBType");
    auto* rl = new QHBoxLayout(radio);
    rl->setContentsMargins(4, 0, 4, 0);
    radioText_ = new QRadioButton(ToQt("ﾃｷｽﾄﾍﾞｰｽ"), radio);
    radioText_->setObjectName("RadioDBType0");
    radioDB_ = new QRadioButton(ToQt("ﾌｧｲｱｰﾊﾞｰﾄﾞ"), radio);
    radioDB_->setObjectName("RadioDBType1");
    radioDB_->setChecked(true);
    rl->addWidget(radioText_);
    rl->addWidget(radioDB_);
    connect(radioText_, &QRadioButton::clicked, this, [this] { RadioDBTypeClick(0); });
    connect(radioDB_, &QRadioButton::clicked, this, [this] { RadioDBTypeClick(1); });
    jl->addWidget(radio);
    pageCon_->addTab(jouken, ToQt("条件"));

    // "ﾃﾞｰﾀﾍﾞｰｽ検索"
    auto* dbk = new QWidget(pageCon_);
    auto* dl = new QHBoxLayout(dbk);
    dl->addWidget(new QLabel(ToQt("キー"), dbk));
    editKEY_ = Edit(dbk, "EditKEY");
    editKEY_->setMaximumWidth(80);
    dl->addWidget(editKEY_);
    btYobidashi_ = Button(dbk, dl, "BtYobidashi", "呼出");
    btDBKensaku_ = Button(dbk, dl, "BtDBKensaku", "検索実行(&K)");
    auto* dbJouken = new QGroupBox(dbk);
    dbJouken->setObjectName("RadioDBJouken");
    auto* djl = new QHBoxLayout(dbJouken);
    djl->setContentsMargins(4, 0, 4, 0);
    for (const char* c : {"AND", "OR"}) djl->addWidget(new QRadioButton(c, dbJouken));
    dbJouken->findChildren<QRadioButton*>().first()->setChecked(true);
    dl->addWidget(dbJouken);
    auto* nav = new TDBNavigator(dbk);
    nav->setObjectName("DBNavigator");
    nav->setEnabled(false);  // moves with the table display
    dl->addWidget(nav);
    labelPassword_ = new QLabel(ToQt("パスワード"), dbk);
    labelPassword_->setObjectName("LabelPassword");
    editPassword_ = Edit(dbk, "EditPassword");
    editPassword_->setEchoMode(QLineEdit::Password);
    dl->addWidget(labelPassword_);
    dl->addWidget(editPassword_);
    dl->addStretch();
    pageCon_->addTab(dbk, ToQt("ﾃﾞｰﾀﾍﾞｰｽ検索"));

    // "マッチング処理"
    auto* match = new QWidget(pageCon_);
    auto* ml = new QHBoxLayout(match);
    btMatch_[0] = Button(match, ml, "BtMatchYobidashi", "# 呼出(&Y)");
    btMatch_[1] = Button(match, ml, "BtMatchHenkou", "# 変更(&U)");
    btMatch_[2] = Button(match, ml, "BtMatchSakujo", "# 削除(&D)");
    QPushButton* read = Button(match, ml, "BtRead", "*.Clt 読込");
    connect(read, &QPushButton::clicked, this, [this] { BtReadClick(); });
    ml->addStretch();
    pageCon_->addTab(match, ToQt("マッチング処理"));

    // "検索"
    auto* kensaku = new QWidget(pageCon_);
    auto* kl = new QHBoxLayout(kensaku);
    editKeyText_ = Edit(kensaku, "EditKeyText");
    editKeyText_->setMaximumWidth(80);
    kl->addWidget(editKeyText_);
    Button(kensaku, kl, "BtKeyYobidashi", "呼出")->setEnabled(false);
    editKeyword_ = Edit(kensaku, "EditKeyword");
    kl->addWidget(editKeyword_);
    Button(kensaku, kl, "BtKensaku", "検索(&K)")->setEnabled(false);  // comes with the keyword search
    auto* jk = new QGroupBox(kensaku);
    jk->setObjectName("RadioJouken");
    auto* jkl = new QHBoxLayout(jk);
    jkl->setContentsMargins(4, 0, 4, 0);
    for (const char* c : {"AND", "OR"}) jkl->addWidget(new QRadioButton(c, jk));
    jk->findChildren<QRadioButton*>().first()->setChecked(true);
    kl->addWidget(jk);
    editData_ = Edit(kensaku, "EditData");
    editData_->setReadOnly(true);
    kl->addWidget(editData_);
    panelSystem_ = new QWidget(kensaku);
    panelSystem_->setObjectName("PanelSystem");
    panelSystem_->setGeometry(2000, 0, 600, 40);
    panelSystem_->hide();
    pageCon_->addTab(kensaku, ToQt("検索"));

    auto* debugTab = new QWidget(pageCon_);
    new QVBoxLayout(debugTab);
    pageCon_->addTab(debugTab, ToQt("Debug"));

    auto* split = new QSplitter(Qt::Vertical, central);
    split->setObjectName("Splitter1");
    v->addWidget(split, 1);
    panelBody_ = new QWidget(split);
    panelBody_->setObjectName("PanelBody");
    split->addWidget(panelBody_);

    notebook_ = new QStackedWidget(split);
    notebook_->setObjectName("Notebook");
    split->addWidget(notebook_);
    lView_ = new QTreeWidget(notebook_);
    lView_->setObjectName("LView");
    lView_->setRootIsDecorated(false);
    lView_->setAlternatingRowColors(true);
    notebook_->addWidget(lView_);
    auto* gridQ = new TDBGrid(notebook_);
    gridQ->setObjectName("DBGridQ");
    notebook_->addWidget(gridQ);
    auto* setup = new QWidget(notebook_);
    setup->setObjectName("PageSetup");
    auto* sf = new QFormLayout(setup);
    editServer_ = Edit(setup, "EditServer");
    sf->addRow(ToQt("サーバー"), editServer_);
    auto* fileRow = new QHBoxLayout;
    editDBFile_ = Edit(setup, "EditDBFile");
    fileRow->addWidget(editDBFile_);
    Button(setup, fileRow, "BtDBName", "ﾃﾞｰﾀﾍﾞｰｽ名")->setEnabled(false);  // comes with the connection
    sf->addRow(ToQt("データベース"), fileRow);
    editDBUser_ = Edit(setup, "EditDBUser");
    editDBUser_->setText("SYSDBA");
    sf->addRow(ToQt("ユーザー"), editDBUser_);
    editDBPass_ = Edit(setup, "EditDBPass");
    editDBPass_->setEchoMode(QLineEdit::Password);
    editDBPass_->setText(ToQt(DataManagerPassword()));
    sf->addRow(ToQt("パスワード"), editDBPass_);
    auto* group = new QGroupBox(ToQt("テーブル"), setup);
    group->setObjectName("GroupTable");
    auto* gl = new QHBoxLayout(group);
    auto* combo = new QComboBox(group);
    combo->setObjectName("ComboTable");
    combo->setEditable(true);
    gl->addWidget(combo);
    Button(group, gl, "BtOpenTable", "OPEN");
    Button(group, gl, "BtCloseTable", "CLOSE");
    group->hide();
    groupTable_ = group;
    sf->addRow(group);
    notebook_->addWidget(setup);
    auto* gridT = new TDBGrid(notebook_);
    gridT->setObjectName("DBGridT");
    notebook_->addWidget(gridT);
    split->setSizes({Settings.BodyHei, Settings.NoteHei});

    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(statusBar());
        panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
        panels_[i]->setMinimumWidth(i == 3 ? 200 : 80);
        statusBar()->addWidget(panels_[i], i == 3 ? 1 : 0);
    }
}

void TFormClient::ShowRireki() {
    const std::vector<std::string> captions = Settings.Rireki.Captions();
    for (int i = 0; i < 10; ++i) {
        const bool used = i < static_cast<int>(captions.size());
        menuRireki_[i]->setText(used ? ToQt(captions[static_cast<std::size_t>(i)]) : QString());
        menuRireki_[i]->setVisible(used);
    }
}

void TFormClient::Initial() {
    menuDebug_->setVisible(false);
    pageCon_->setTabVisible(4, false);
    SetButtonEnabled(false);
    btKaijo_->setEnabled(false);
    btKakidashi_->setEnabled(false);
    pageCon_->setTabVisible(3, false);
    pageCon_->setTabVisible(2, false);
    pageCon_->setCurrentIndex(1);
    labelPassword_->hide();
    editPassword_->hide();
    btYobidashi_->setEnabled(false);
    btDBKensaku_->setEnabled(false);
    // The database connection comes with the table operations.
    btConnect_->setEnabled(false);
}

void TFormClient::SetButtonEnabled(bool on) {
    const bool enable = on && kRecordCommands;
    for (QToolButton* b : {btTouroku_, btHenkou_, btSakujo_}) b->setEnabled(enable);
    for (QWidget* b : btMatch_) b->setEnabled(enable);
    for (QAction* a : {menuTouroku_, menuHenkou_, menuSakujo_}) a->setEnabled(enable);
}

void TFormClient::SetPanel(int i, const std::string& text) {
    if (i >= 0 && i < 4) panels_[i]->setText(ToQt(text));
}

std::string TFormClient::PanelText(int i) const {
    return i >= 0 && i < 4 ? FromQt(panels_[i]->text()) : std::string();
}

bool TFormClient::ReadClient(std::string& message) {
    const std::string user = User(), entry = Entry();
    WriteLog(".ReadCltSet " + user + " " + entry);
    if (!AcceptNames(user, entry, "ReadClient", message)) return false;
    if (user.empty() || entry.empty() || UserDir.empty()) {
        message = "Cannot Read : ユーザー・エントリ未指定";
        return false;
    }
    TCltReadOptions opt;
    opt.currentChoice = radioText_->isChecked() ? 0 : 1;
    opt.skipScramble = skipScramble_->isChecked();
    opt.xorKey = ReadXorKey();
    opt.frameLines = !gFormSettei || gFormSettei->Model().CkWakusen;
    opt.log = WriteLog;
    TCltDef def;
    const std::string path = CltFilePath(programDir_, UserDir, entry);
    if (!ReadCltFile(path, opt, def, message)) {
        WriteLog(message);
        return false;
    }
    def_ = std::move(def);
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
    std::snprintf(rireki, sizeof rireki, "%-8s / %s", user.c_str(), entry.c_str());
    if (Settings.Rireki.Save(rireki)) ShowRireki();
    return true;
}

void TFormClient::ApplyDefinition() {
    // InitClient and DataInitial: the previous screen goes, the marks and
    // the command buttons start afresh.
    lView_->clear();
    SetButtonEnabled(false);
    TPanelParents pp;
    pp.body = panelBody_;
    pp.system = panelSystem_;
    pp.keyEdit = editKEY_;
    pp.keyTextEdit = editKeyText_;
    pp.checkZokusei = !gFormSettei || gFormSettei->Model().CheckZokusei;
    panel_.Build(def_, pp);

    const TCltButtons& b = def_.buttons;
    const bool records = kRecordCommands;
    btTouroku_->setEnabled(records && b.touroku);
    menuTouroku_->setEnabled(records && b.touroku);
    btHenkou_->setEnabled(records && b.henkou);
    menuHenkou_->setEnabled(records && b.henkou);
    btMatch_[1]->setEnabled(records && b.henkou);
    btSakujo_->setEnabled(records && b.sakujo);
    menuSakujo_->setEnabled(records && b.sakujo);
    btMatch_[2]->setEnabled(records && b.sakujo);
    btYobidashi_->setEnabled(records && b.yobidashi);
    btMatch_[0]->setEnabled(records && b.yobidashi);
    btDBKensaku_->setEnabled(records && b.dbKensaku);
    labelPassword_->setVisible(b.ShowPassword());
    editPassword_->setVisible(b.ShowPassword());

    if (!def_.appName.empty()) panelTitle_->setText(ToQt(def_.appName));
    if (def_.hasAppColor) {
        for (QWidget* w : {static_cast<QWidget*>(panelTitle_), panelBody_, toolBar_, centralWidget()})
            PaintBackground(w, def_.appColor);
    }
    if (def_.formWidth > 0 && def_.formHeight > 0) resize(def_.formWidth, def_.formHeight);
    // The input panel is as high as "FormSize" says, and at least as high as
    // its controls reach, so that none is cut off.
    if (auto* split = findChild<QSplitter*>("Splitter1")) {
        int reach = 0;
        for (const TCltControl& c : def_.controls)
            if (c.kind != TCtl::Radio && (c.kind != TCtl::Edit || c.place == TEditPlace::Body))
                reach = std::max(reach, c.geom.top + c.geom.height + 8);
        const QList<int> s = split->sizes();
        const int total = s[0] + s[1];
        const int body = std::max(def_.bodyHeight > 0 ? def_.bodyHeight : s[0], reach);
        const int note = def_.noteHeight > 0 ? def_.noteHeight : std::max(total - body, 80);
        split->setSizes({body, note});
    }

    // The source.
    const TCltSource& s = def_.source;
    (s.choice == 0 ? radioText_ : radioDB_)->setChecked(true);
    dataFile_.clear();
    if (s.choice == 0) {
        std::string err;
        if (!s.dataName.empty() && !pfs::IsBareName(s.dataName, &err)) {
            WriteLog("データ名が不正です: " + err);
        } else {
            editData_->setText(ToQt(s.dataName));
            dataFile_ = pfs::Join(pfs::Join(UserDir, "Data"), EntryDataFileName(s.dataName, Entry()));
        }
        if (s.textSettings && gFormSettei) gFormSettei->SetTextSettings(s.fileDescending, s.pageSize, s.dispDescending);
    } else {
        editServer_->setText(ToQt(s.server));
        editDBFile_->setText(ToQt(s.database));
        if (auto* combo = findChild<QComboBox*>("ComboTable")) combo->setEditText(ToQt(s.table));
        if (!s.user.empty()) editDBUser_->setText(ToQt(s.user));
        if (!s.password.empty()) editDBPass_->setText(ToQt(s.password));
    }

    // The list columns: one per "disp" line (a database source's "LISTON"
    // columns come with the table display).
    lView_->setHeaderHidden(!def_.listOn);
    QStringList headers;
    for (const TListColumn& c : def_.columns) headers << ToQt(c.caption);
    lView_->setColumnCount(static_cast<int>(headers.size()));
    lView_->setHeaderLabels(headers);
    for (int c = 0; c < static_cast<int>(def_.columns.size()); ++c) {
        lView_->setColumnWidth(c, def_.columns[static_cast<std::size_t>(c)].width);
        lView_->setColumnHidden(c, def_.ColumnHidden(c));
    }
    RadioDBTypeClick(s.choice);
}

void TFormClient::RadioDBTypeClick(int index) {
    if (index == 0) {
        notebook_->setCurrentIndex(0);
        pageCon_->setTabVisible(3, true);
        pageCon_->setTabVisible(1, false);
        editKeyText_->show();
    } else {
        notebook_->setCurrentIndex(2);
        pageCon_->setTabVisible(1, true);
        pageCon_->setTabVisible(3, false);
    }
}

void TFormClient::ShowList(const std::vector<std::vector<std::string>>& rows) {
    lView_->clear();
    QList<QTreeWidgetItem*> items;
    for (const std::vector<std::string>& r : rows) {
        QStringList cells;
        for (const std::string& f : r) {
            std::string shown;
            BRToLines(f, shown);
            cells << ToQt(shown).replace("\r\n", " ");
        }
        items << new QTreeWidgetItem(cells);
    }
    lView_->addTopLevelItems(items);
    notebook_->setCurrentIndex(0);
}

void TFormClient::BtAllDispClick() {
    if (def_.source.choice != 0 || dataFile_.empty()) return;
    const TSetteiModel* m = gFormSettei ? &gFormSettei->Model() : nullptr;
    std::vector<std::vector<std::string>> rows;
    std::string message;
    ReadListPage(dataFile_, m ? m->SpKen : 30, m ? m->CkMuseigen : true, rows, message);
    ShowList(rows);
    SetPanel(3, message);
}

bool TFormClient::GoExecClient(bool fromButton, std::string& message) {
    if (fromButton) {
        SetButtonEnabled(false);
        if (!ReadClient(message)) return false;
    }
    if (def_.source.choice == 0) BtAllDispClick();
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
    SetPanel(3, message);
}

void TFormClient::BtOpenClick() {
    std::string path;
    const std::string dir = UserDir.empty() ? SysRoot : pfs::Join(UserDir, "DB");
    if (!Dialogs().OpenFileName("開く", dir, "設定ファイル (*.clt)", path)) return;
    std::string entry = pfs::BaseName(path);
    entry = entry.substr(0, entry.find('.'));
    std::string message, err;
    if (!pfs::IsBareName(entry, &err)) {
        ShowMessage("開く: エントリ名が不正です (" + err + ")");
        return;
    }
    editParm_->setText(ToQt(entry));
    if (!GoExecClient(true, message)) ShowMessage(message);
    else SetPanel(3, message);
}

void TFormClient::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFormClient::FormShow() {
    WriteLog(" FormShow(Client)");
    if (User().empty() || Entry().empty()) {
        BtOpenClick();
        return;
    }
    std::string message;
    const bool ok = ReadClient(message);
    SetPanel(3, message);
    if (!ok) return;
    if (def_.source.choice != 0 && editDBFile_->text().isEmpty()) return;
    notebook_->setCurrentIndex(2);
    if (gFormSettei && gFormSettei->Model().CheckAuto && def_.source.choice == 0) {
        BtAllDispClick();
        pageCon_->setCurrentIndex(3);
    }
}

void TFormClient::closeEvent(QCloseEvent* e) {
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    QMainWindow::closeEvent(e);
}

void TFormClient::FormClose() {
    if (!WriteAutoFile(pfs::Join(programDir_, "Auto.dat"), User(), Entry())) WriteLog("Auto.dat 書込エラー");
    Settings.Left = x();
    Settings.Top = y();
    Settings.Width = width();
    Settings.Height = height();
    Settings.EditKeyword = FromQt(editKeyword_->text());
    Settings.EditPassword = FromQt(editPassword_->text());
    std::vector<std::string> messages;
    {
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        Settings.Write(r, messages);
    }
    for (const std::string& m : messages) WriteLog(m);
    panel_.Free();
}

TFormClient* StartMerrow(const std::string& programDir, const std::vector<std::string>& args) {
    SetMemoBuild(false, reg::RegKey::Common);
    EnsureFormMemo();
    gDM = std::make_unique<TDM>();
    auto* client = new TFormClient(programDir, args);
    EnsureFormMessage();
    gFormSettei = new TFormSettei(client);
    gFormSettei->setWindowFlags(gFormSettei->windowFlags() | Qt::Window);
    client->show();
    return client;
}

void EndMerrow() {
    if (gFormClient) {
        gFormClient->close();
        delete gFormClient;  // owns the settings window
    }
    gFormSettei = nullptr;
    gDM.reset();
}
