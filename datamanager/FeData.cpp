/*
 * Builds the program's main window, holds the user, entry and data name its pages share, and saves
 * the settings when it closes. StartTolvane makes the TDM and then the window, whose constructor
 * builds the controls, loads the registry settings and lets the command line override them.
 * UserChanged derives the folders from the user name and hands them to the database page's model,
 * and BtFirebirdClick chooses the tabs that are shown. The first display runs FormShow, the first
 * close FormClose, and EndTolvane takes the window and the modules down in reverse order.
 */
#include "datamanager/FeData.h"
#include "datamanager/FilePage.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

#include "datamanager/DBPage.h"
#include "datamanager/DmLog.h"
#include "datamanager/FeHenkan.h"
#include "datamanager/FeKensaku.h"
#include "datamanager/GuideSteps.h"
#include "datamanager/ImportPage.h"
#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/EntryRead.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/Launcher.h"
#include "shared/core/SettingKeys.h"
#include "shared/core/SysRoot.h"
#include "shared/core/pgTextDB.h"
#include "shared/db/DM.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeEntList.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SPIs.h"
#include "shared/gui/SmallForms.h"

namespace {

// Set by the constructor before the pages are built, so FormData() already answers while they are;
// null once the window is destroyed.
TFormData* gFormData = nullptr;
// Must exist before the window, because BuildPages dereferences it for the database page.
std::unique_ptr<TDM> gDM;
std::unique_ptr<TSPIs> gSPIs;

// A value of the shared settings key; `fallback` when it is absent or empty.
std::string SiteBuilderSetting(const char* section, const char* name, const char* fallback) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    const std::string v = r.ReadString(section, name, "");
    return v.empty() ? fallback : v;
}

}  // namespace

TFormData* FormData() { return gFormData; }

TFormData::TFormData(const std::string& programDir, const std::vector<std::string>& args)
    : programDir_(programDir) {
    EnsureFormMemo();
    SetDmLogSink(WriteLog);
    setObjectName("FormData");
    gFormData = this;
    SetMainForm(this);
    setWindowTitle(ToQt(tolvane::kTitle));
    // The menus use dbPage_ and the settings below go into the controls, so the controls come
    // first.
    BuildControls();
    BuildMenus();
    ReadSettings();

    setGeometry(settings_.Left, settings_.Top, settings_.Width, settings_.Height);
    // Setting the text does not raise editingFinished, so no folder is worked out yet;
    // ReadCommandLine does that through UserChanged, once the final user name is in the box.
    editUser_->setText(ToQt(settings_.User));
    editEntry_->setText(ToQt(settings_.EditEntry));
    comboData_->setEditText(ToQt(settings_.ComboData));
    import_->FromSettings(settings_);
    henkan_->SetName(settings_.EditFname);
    file_->SetParm(settings_.EditParm);
    // Lets the database page change the user. The name becomes a folder name, so one that is not
    // bare is refused; UserChanged is called by hand, as setText does not trigger it.
    dbPage_->Model().switchUser = [this](const std::string& user) {
        if (!pfs::IsBareName(user)) return false;
        editUser_->setText(ToQt(user));
        UserChanged();
        return true;
    };
    dbPage_->FromSettings(settings_);

    // Comes after the stored settings, so that what the command line names replaces them.
    ReadCommandLine(args);
    WriteLog(" End (FormData.Create)");
}

TFormData::~TFormData() {
    if (gFormData == this) gFormData = nullptr;
    SetDmLogSink(nullptr);
}

// The registry values, the system root and the user root.
void TFormData::ReadSettings() {
    std::vector<std::string> messages;
    std::string storedRoot;
    {
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        storedRoot = r.ReadString("Form", "sys_ROOT", "");
        settings_.Read(r, messages);
    }
    for (const std::string& m : messages) WriteLog(m);
    sysRoot_ = SysRootRule(storedRoot, programDir_);
    WriteLog("sys_root:" + sysRoot_);
    userRoot_ = sysRoot_ + "/User";
    SetEntryRoots(sysRoot_, userRoot_, std::string());
}

void TFormData::BuildMenus() {
    QMenu* file = menuBar()->addMenu(ToQt("ファイル(&F)"));
    QAction* close = file->addAction(ToQt("閉じる(&X)"));
    close->setObjectName("MenuClose");
    connect(close, &QAction::triggered, this, [this] { this->close(); });
    QMenu* view = menuBar()->addMenu(ToQt("表示(&V)"));
    QAction* editor = view->addAction(ToQt("データをエディタで表示(&D)"));
    editor->setObjectName("MenuEditor");
    connect(editor, &QAction::triggered, this, [this] { import_->ShowInEditor(); });
    QAction* guide = view->addAction(ToQt("ガイド・ウィザード(&G)"));
    guide->setObjectName("MenuGuide");
    connect(guide, &QAction::triggered, this, [] { ExecProgram("Pellin", std::vector<std::string>()); });
    dbPage_->AddMenus(menuBar());
    QMenu* help = menuBar()->addMenu(ToQt("ヘルプ(&H)"));
    QAction* topics = help->addAction(ToQt("トピックの検索(&H)"));
    topics->setObjectName("MenuHelp");
    connect(topics, &QAction::triggered, this, [this] {
        ShowProgramHelp(programDir_, sysRoot_, "Tolvane", WriteLog);
        WriteLog(" sys_root:" + sysRoot_);
    });
    QAction* version = help->addAction(ToQt("バージョン情報(&V)"));
    version->setObjectName("MenuVersion");
    connect(version, &QAction::triggered, this, [] { EnsureFormVersion()->show(); });
    QMenu* debug = help->addMenu(ToQt("Debug(&D)"));
    // A submenu is shown or hidden through its action, which ReadCommandLine and ToggleExpert do.
    menuDebug_ = debug->menuAction();
    menuDebug_->setObjectName("MenuDebug");
    connect(debug->addAction("Memo"), &QAction::triggered, this, [] { EnsureFormMemo()->show(); });
    debug->addAction(dbPage_->SqlShow());
}

void TFormData::BuildControls() {
    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    BuildModeBar(central, v);
    BuildPanelTop(central, v);
    BuildPages(central, v);
    setCentralWidget(central);

    const int widths[3] = {120, 300, 50};
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
        panels_[i]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(panels_[i], i == 1 ? 1 : 0);
    }
    // Without this Qt sends the window no drag or drop events.
    setAcceptDrops(true);
}

// The mode buttons, "エントリ編集" and "ガイド".
void TFormData::BuildModeBar(QWidget* central, QVBoxLayout* v) {
    auto* bar = new QHBoxLayout;
    auto* modes = new QButtonGroup(this);
    const char* names[3] = {"BtGaibu", "BtFirebird", "BtTextBase"};
    const char* captions[3] = {"外部データの取込", "データベース(Firebird)", "テキストベースの編集"};
    for (int i = 0; i < 3; ++i) {
        btMode_[i] = new QToolButton(central);
        btMode_[i]->setObjectName(names[i]);
        btMode_[i]->setText(ToQt(captions[i]));
        btMode_[i]->setCheckable(true);
        // The id is the mode tag passed to BtFirebirdClick: 0 import, 1 Firebird, 2 text base.
        modes->addButton(btMode_[i], i);
        bar->addWidget(btMode_[i]);
    }
    btMode_[0]->setChecked(true);
    // idClicked comes from clicks alone; setChecked, here and in BtFirebirdClick, does not raise
    // it, so the handler cannot set itself off.
    connect(modes, &QButtonGroup::idClicked, this, [this](int tag) { BtFirebirdClick(tag); });
    connect(AddButton(central, bar, "Button20", "エントリ編集"), &QPushButton::clicked, this,
            [this] { ExecEntryHenshuu(); });
    connect(AddButton(central, bar, "BtGuide", "ガイド"), &QPushButton::clicked, this,
            [] { ExecProgram("Pellin", std::vector<std::string>()); });
    bar->addStretch();
    v->addLayout(bar);
}

// The user, the entry and the data name of the text base.
void TFormData::BuildPanelTop(QWidget* central, QVBoxLayout* v) {
    panelTop_ = new QWidget(central);
    panelTop_->setObjectName("PanelTop");
    auto* top = new QHBoxLayout(panelTop_);
    editUser_ = AddEdit(panelTop_, top, "EditUser");
    connect(AddButton(panelTop_, top, "Button16", "エントリ(&L)"), &QPushButton::clicked, this,
            [this] { Button16Click(); });
    editEntry_ = AddEdit(panelTop_, top, "EditEntry");
    comboData_ = new QComboBox(panelTop_);
    comboData_->setObjectName("ComboData");
    comboData_->setEditable(true);
    top->addWidget(comboData_);
    // The kind of the entry's data (set by the entry's analysis; hidden).
    QButtonGroup* radioFile = radioFile_ = AddRadioGroup(panelTop_, top, "RadioFile", "", {"テキスト", "Excel", "ＤＢ"},
                                            Qt::Horizontal);
    static_cast<QWidget*>(radioFile->parent())->hide();
    panelTop_->hide();
    v->addWidget(panelTop_);
    // The user is applied on Enter and also on leaving the box, whereas the entry box reacts to
    // Enter alone.
    connect(editUser_, &QLineEdit::editingFinished, this, [this] { UserChanged(); });
    connect(editEntry_, &QLineEdit::returnPressed, this, [this] { kensaku_->EntryChosen(); });
}

// The pages are stored by constant and added by index, so a tab's position equals its kTab
// constant; the calls of setTabVisible and setCurrentIndex depend on that. Names and captions are
// matched by position and have to follow the same order.
void TFormData::BuildPages(QWidget* central, QVBoxLayout* v) {
    pageCon_ = new QTabWidget(central);
    pageCon_->setObjectName("PageCon");
    tabs_[tolvane::kTabImport] = import_ = new TImportPage(this, this);
    tabs_[tolvane::kTabDB] = dbPage_ = new TDBPage(this, *gDM);
    tabs_[tolvane::kTabKensaku] = kensaku_ = new TKensakuPage(this, this);
    tabs_[tolvane::kTabHenkan] = henkan_ = new THenkanPage(this, this);
    tabs_[tolvane::kTabFile] = file_ = new TFilePage(this, this);
    const char* tabNames[] = {"TabImport", "TabDB", "TabKensaku", "TabHenkan", "TabFile"};
    const char* tabCaptions[] = {"外部データの指定・分析・取込", "データベースの設定 (Firebird)",
                                 "検索・編集", "データ入替", "ファイル検索"};
    for (int i = 0; i < tolvane::kTabCount; ++i) {
        tabs_[i]->setObjectName(tabNames[i]);
        pageCon_->addTab(tabs_[i], ToQt(tabCaptions[i]));
    }
    v->addWidget(pageCon_, 1);
}

void TFormData::ReadCommandLine(const std::vector<std::string>& args) {
    for (int i : {tolvane::kTabFile, tolvane::kTabKensaku, tolvane::kTabHenkan})
        pageCon_->setTabVisible(i, false);
    menuDebug_->setVisible(false);
    for (std::size_t i = 0; i < args.size(); ++i)
        WriteLog(" ParamStr(" + std::to_string(i + 1) + "):" + args[i]);
    std::vector<std::string> messages;
    const tolvane::TCommandLine c = tolvane::TolvaneCommandLine(args, messages);
    for (const std::string& m : messages) {
        WriteLog(m);
        SetPanel(1, m);
    }
    if (!c.user.empty()) editUser_->setText(ToQt(c.user));
    if (!c.entry.empty()) editEntry_->setText(ToQt(c.entry));
    if (!c.dataName.empty()) comboData_->setEditText(ToQt(c.dataName));
    // Selects the import mode with the database as its target. BtFirebirdClick may set a target
    // itself, so SetTorikomisaki has to come after it.
    if (c.firebird) {
        btMode_[0]->setChecked(true);
        BtFirebirdClick(0);
        import_->SetTorikomisaki(1);
    }
    // The user's folders must be set before EntryChosen reads an entry.
    UserChanged();
    // An entry named on the command line is read as Enter in its box reads
    // it, so its data name is in the data-name box.
    if (!c.entry.empty()) kensaku_->EntryChosen();
    SetTextDBCount(5);
    pageCon_->setCurrentIndex(tolvane::kTabImport);
    import_->RadioTorikomisakiClick();
}

// Works out the folders again from the user box. A refused name is reported and the rest still
// runs; if the name is not bare, dbDir_ becomes empty and no folder is made. DatanameChanged comes
// last, when the folders and the model are up to date.
void TFormData::UserChanged() {
    const std::string user = User();
    if (!SetUpEntryDir(user, entryDir_, dataDir_)) {
        WriteLog("ユーザー名が不正です : " + user);
        SetPanel(1, "ユーザー名が不正です : " + user);
    }
    WriteLog("glDataDir:" + dataDir_);
    dbDir_ = pfs::IsBareName(user) ? UserFolder(userRoot_, user) + "/DB" : std::string();
    if (!dbDir_.empty() && !pfs::Exists(dbDir_)) pfs::MakeDirs(dbDir_);
    tolvane::TDbModel& db = dbPage_->Model();
    db.user = user;
    db.dbDir = dbDir_;
    db.dataDir = dataDir_;
    import_->DatanameChanged();
}

void TFormData::BtFirebirdClick(int tag) {
    mode_ = tag;
    btMode_[tag]->setChecked(true);
    const tolvane::TModeView v = tolvane::ModeSwitch(tag, pageCon_->isTabVisible(tolvane::kTabDB));
    panelTop_->setVisible(v.panelTop);
    for (int i = 0; i < tolvane::kTabCount; ++i) pageCon_->setTabVisible(i, v.tab[i]);
    // Done after the visibility loop, because Qt moves to another tab by itself when the current
    // one is hidden.
    pageCon_->setCurrentIndex(v.active);
    // A negative target leaves the import page's choice as it is.
    if (v.torikomisaki >= 0) import_->SetTorikomisaki(v.torikomisaki);
}

void TFormData::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Qt sends a show event each time the window is shown again; the flag, cleared before the
    // call, lets FormShow run once.
    if (firstDisplay_) {
        firstDisplay_ = false;
        FormShow();
    }
}

// Start-up work that waits until the window is displayed. It repeats the folder rule of
// UserChanged and fills the model before AnalyseAtStart runs.
void TFormData::FormShow() {
    import_->DatanameChanged();
    const std::string user = User();
    dbDir_ = pfs::IsBareName(user) ? UserFolder(userRoot_, user) + "/DB" : std::string();
    if (!dbDir_.empty() && !pfs::Exists(dbDir_)) pfs::MakeDirs(dbDir_);
    if (settings_.EditDatabase.empty()) settings_.EditDatabase = sysRoot_ + "/Firebird/Demo.gdb";
    dbPage_->DefaultDatabase(settings_.EditDatabase);
    tolvane::TDbModel& db = dbPage_->Model();
    db.user = user;
    db.dbDir = dbDir_;
    db.dataDir = dataDir_;
    import_->AnalyseAtStart();
    GuideReporter().SendGuide("Tolvane", "FormShow", true);
}

tolvane::TDbModel* TFormData::Db() { return &dbPage_->Model(); }

std::string TFormData::User() const { return FromQt(editUser_->text()); }
std::string TFormData::Entry() const { return FromQt(editEntry_->text()); }
std::string TFormData::DataName() const { return FromQt(comboData_->currentText()); }
void TFormData::SetDataName(const std::string& name) { comboData_->setEditText(ToQt(name)); }

// An entry that was not read leaves the box empty, and the kind and the name on the henkan_ page
// as they were. Otherwise the first name goes into both places, or a blank if there are none; a
// kind without a button changes no selection.
void TFormData::ShowDataNames(bool entryRead, const std::vector<std::string>& names, int kind) {
    comboData_->clear();
    if (!entryRead) return;
    for (const std::string& n : names) comboData_->addItem(ToQt(n));
    if (QAbstractButton* k = radioFile_->button(kind)) k->setChecked(true);
    comboData_->setEditText(names.empty() ? QString() : ToQt(names.front()));
    henkan_->SetName(names.empty() ? std::string() : names.front());
}

void TFormData::ShowPage(int tab) { pageCon_->setCurrentIndex(tab); }

TImportTargets TFormData::ImportTargets() const { return import_->Targets(); }

bool TFormData::ImportToTable() { return import_->BtImportClick(true); }

void TFormData::SetPanel(int i, const std::string& text) {
    if (i >= 0 && i < 3) panels_[i]->setText(ToQt(text));
}

std::string TFormData::PanelText(int i) const {
    return i >= 0 && i < 3 ? FromQt(panels_[i]->text()) : std::string();
}

void TFormData::DropFile(const std::string& path) {
    if (pageCon_->currentIndex() != tolvane::kTabImport) {
        Dialogs().MessageBox("Drag & Drop は生成方法のタブで実行してください", tolvane::kTitle, mbOK);
        return;
    }
    // A refused file leaves the window where it is; an accepted one brings it in front of the
    // window the file was dragged from.
    if (!import_->DropFile(path)) return;
    raise();
    activateWindow();
}

void TFormData::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TFormData::dropEvent(QDropEvent* e) {
    // Of several dropped files the first counts; a web address or a path that FromDisk cannot
    // convert is left unaccepted.
    const QList<QUrl> urls = e->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    std::string path;
    if (!pfs::FromDisk(urls.first().toLocalFile().toStdString(), path)) return;
    e->acceptProposedAction();
    DropFile(path);
}

// Sets the links anew at each call. The lambdas read the registry when they run, so a setting
// changed in the meantime is seen. They hold `this` and `list` as plain pointers, which must still
// be alive when a link is called.
TFormEntryList* TFormData::EntryList() {
    TFormEntryList* list = EnsureFormEntryList();
    TEntryListLinks& l = list->links;
    l.closeOnly = true;
    l.host = [] { return SiteBuilderSetting("Form", "host_ROOT", kDefaultHost); };
    l.entryProgram = [] { return SiteBuilderSetting("Form", "pgm_Entry", kPgmEntry); };
    l.moduleDir = [this] {
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        return GetModuleDir(userRoot_, r.ReadString("Setting", "fmFwSetup.EditModule", "SYS"), User());
    };
    l.execBrowser = nullptr;  // the link goes to the status bar only
    l.execBrowser2 = [list](const std::string& address) {
        const std::string browser = SiteBuilderSetting(kKeyBrowser2.section, kKeyBrowser2.name, "");
        if (browser.empty()) {
            Dialogs().MessageBox("ブラウザー(2nd) を指定してください", tolvane::kTitle, mbOK | mbIconWarning);
            return false;
        }
        if (ExecProgram(browser, std::vector<std::string>{address})) return true;
        list->SetStatus("ERROR " + browser + " " + address);
        return false;
    };
    list->SetDeleteVisible(false);
    list->Model().RadioBrowser = 0;
    return list;
}

void TFormData::Button16Click() {
    TFormEntryList* list = EntryList();
    list->Model().User = User();
    list->Model().Mode = 5;
    list->Model().RadioPGM = 1;
    list->ModelToControls();
    // 1 is QDialog's Accepted; a cancelled list or an empty choice leaves the entry as it is. A
    // chosen entry then takes the same way as Enter in the entry box.
    if (list->exec() == 1 && !list->ChosenEntry().empty()) {
        editEntry_->setText(ToQt(list->ChosenEntry()));
        kensaku_->EntryChosen();
    }
}

bool TFormData::ExecEntryHenshuu() {
    WriteLog(".ExecEntryHenshuu");
    std::string name;
    // With import target 1 the table name is used; if that is empty, or for another target, the
    // data name of the import page.
    if (import_->Model().RadioTorikomisaki == 1) name = dbPage_->TableName();
    if (name.empty()) name = import_->Targets().dataName;
    const std::string user = User();
    int n = 0;
    std::string message;
    const auto log = [](const std::string& s) { WriteLog(s); };
    // EntryHenshuu fills n and message and SiteMasterKidou is handed both, so the order is fixed.
    // A failure of the first ends here with a warning; the outcome of the second shows as the
    // message in panel 0 and does not change the return value.
    if (!tolvane::EntryHenshuu(sysRoot_, user, name, n, message, log)) {
        Dialogs().MessageBox(message, tolvane::kTitle, mbOK | mbIconWarning);
        return false;
    }
    WriteLog(message);
    tolvane::SiteMasterKidou(tolvane::RealSiteBuilderPort(), user, name, n, message, log);
    WriteLog(message);
    SetPanel(0, message);
    return true;
}

// The first call shows the debug menu, which ReadCommandLine hid, and the next hides it again; the
// button of the henkan_ page is just shown, so it stays after a second call.
void TFormData::ToggleExpert() {
    henkan_->KaigyouButton()->show();
    import_->ToggleExpert();
    dbPage_->ToggleJouken();
    menuDebug_->setVisible(!menuDebug_->isVisible());
}

void TFormData::closeEvent(QCloseEvent* e) {
    FormClose();
    QMainWindow::closeEvent(e);
}

void TFormData::FormClose() {
    // Keeps the settings from being written twice, since EndTolvane closes the window even if the
    // user has already done so.
    if (closed_) return;
    closed_ = true;
    // This is the area without the window frame, the same measure setGeometry takes at the start,
    // so the window does not creep from run to run.
    const QRect g = geometry();
    settings_.Left = g.x();
    settings_.Top = g.y();
    settings_.Width = g.width();
    settings_.Height = g.height();
    settings_.EditEntry = Entry();
    settings_.ComboData = DataName();
    settings_.EditKeyword = kensaku_->Keyword();
    settings_.EditFname = henkan_->Name();
    settings_.EditParm = file_->Parm();
    import_->ToSettings(settings_);
    settings_.BtTextBase = mode_ == 2;
    dbPage_->ToSettings(settings_);
    std::vector<std::string> messages;
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    settings_.Write(r, messages);
    for (const std::string& m : messages) WriteLog(m);
}

TFormData* StartTolvane(const std::string& programDir, const std::vector<std::string>& args) {
    EnsureFormMemo();
    // The image plug-in host: pictures the program's own readers lack.
    if (!TSPIs::Current()) gSPIs = StartSPIs(programDir, WriteLog);
    gDM = std::make_unique<TDM>();
    // Freed by EndTolvane through gFormData, so the caller must not delete the pointer it gets.
    auto* form = new TFormData(programDir, args);
    EnsureFormMessage();
    form->show();
    return form;
}

void EndTolvane() {
    if (gFormData) {
        // close() comes first, so that FormClose can still read the pages for the settings. The
        // window then goes before gDM, which its database page was given by reference.
        gFormData->close();
        delete gFormData;
    }
    gDM.reset();
    gSPIs.reset();
}
