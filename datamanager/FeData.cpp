#include "datamanager/FeData.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

#include "datamanager/DmLog.h"
#include "datamanager/FeHenkan.h"
#include "datamanager/FeKensaku.h"
#include "datamanager/GuideStepsForm.h"
#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/EntryRead.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/Launcher.h"
#include "shared/core/SysRoot.h"
#include "shared/core/pgTextDB.h"
#include "shared/core/NumConv.h"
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

TFormData* gFormData = nullptr;
std::unique_ptr<TDM> gDM;
std::unique_ptr<TSPIs> gSPIs;

constexpr const char* kTitle = "Kelvodra Quentara";

// A value of the shared settings key; `fallback` when it is absent or empty.
std::string SiteBuilderSetting(const char* section, const char* name, const char* fallback) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    const std::string v = r.ReadString(section, name, "");
    return v.empty() ? fallback : v;
}

void SetRadio(QButtonGroup* g, int index) {
    if (index >= 0 && g->button(index)) {
        g->button(index)->setChecked(true);
        return;
    }
    g->setExclusive(false);
    for (QAbstractButton* b : g->buttons()) b->setChecked(false);
    g->setExclusive(true);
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
    setWindowTitle(ToQt(kTitle));
    db_ = std::make_unique<tolvane::TDbModel>(*gDM);
    BuildMenus();
    BuildControls();

    std::vector<std::string> messages;
    std::string storedRoot;
    {
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        storedRoot = r.ReadString("Form", "sys_ROOT", "");
        Settings.Read(r, messages);
    }
    for (const std::string& m : messages) WriteLog(m);
    SysRoot = SysRootRule(storedRoot, programDir_);
    WriteLog("sys_root:" + SysRoot);
    UserRoot = SysRoot + "/User";
    SetEntryRoots(SysRoot, UserRoot, std::string());

    setGeometry(Settings.Left, Settings.Top, Settings.Width, Settings.Height);
    editUser_->setText(ToQt(Settings.User));
    editEntry_->setText(ToQt(Settings.EditEntry));
    comboData_->setEditText(ToQt(Settings.ComboData));
    editFilename_->setText(ToQt(Settings.EditFilename));
    editDataname_->setText(ToQt(Settings.EditDataname));
    henkan_->SetName(Settings.EditFname);
    file_->SetParm(Settings.EditParm);
    spFrom_->setValue(StrToIntDef(Settings.SpFrom, 2));
    spTo_->setValue(StrToIntDef(Settings.SpTo, 99999));
    Import.RadioImport = Settings.RadioImport;
    Import.CkInnyoufu = Settings.CkInnyoufu;
    ckInnyoufu_->setChecked(Settings.CkInnyoufu);
    ckBunseki_->setChecked(Settings.CkBunseki);
    ckSentou_->setChecked(Settings.CkSentou);
    ckTsuika_->setChecked(Settings.CkTsuika);
    int rowLimit = 0;
    if (TryStrToInt(Settings.SpTo, rowLimit)) {
        Import.rowLimit = std::max(1, rowLimit);
    } else {
        Import.rowLimit = 99999;
        WriteLog("SpTo: " + Settings.SpTo);
    }
    SetRadio(radioImport_, Import.RadioImport);

    Import.log = WriteLog;
    Import.pump = [] { QCoreApplication::processEvents(); };
    Import.status = [this](int panel, const std::string& text) { SetPanel(panel, text); };

    db_->status = [this](int panel, const std::string& text) { SetPanel(panel, text); };
    db_->switchUser = [this](const std::string& user) {
        if (!pfs::IsBareName(user)) return false;
        editUser_->setText(ToQt(user));
        UserChanged();
        return true;
    };
    db_->db = {Settings.EditServerName, Settings.EditDatabase, Settings.EditDBUser, Settings.EditPassword};
    db_->SetTable(Settings.ComboTable);
    db_->jouken = Settings.EditJouken;
    db_->defaultSize = std::max(1, StrToIntDef(Settings.SpStSize, 30));
    db_->defaultDisp = std::max(1, StrToIntDef(Settings.SpStDisp, 30));
    editSQL_->setText(ToQt(Settings.EditSQL));
    DbToControls();

    ReadCommandLine(args);
    WriteLog(" End (FormData.Create)");
}

TFormData::~TFormData() {
    if (gFormData == this) gFormData = nullptr;
    SetDmLogSink(nullptr);
}

void TFormData::BuildMenus() {
    QMenu* file = menuBar()->addMenu(ToQt("ファイル(&F)"));
    QAction* close = file->addAction(ToQt("閉じる(&X)"));
    close->setObjectName("MenuClose");
    connect(close, &QAction::triggered, this, [this] { this->close(); });
    QMenu* view = menuBar()->addMenu(ToQt("表示(&V)"));
    QAction* editor = view->addAction(ToQt("データをエディタで表示(&D)"));
    editor->setObjectName("MenuEditor");
    connect(editor, &QAction::triggered, this, [this] { ShowInEditor(); });
    QAction* guide = view->addAction(ToQt("ガイド・ウィザード(&G)"));
    guide->setObjectName("MenuGuide");
    connect(guide, &QAction::triggered, this, [] { ExecProgram("Pellin", std::vector<std::string>()); });
    // The database page's commands.
    QMenu* db = menuBar()->addMenu(ToQt("データベース(&B)"));
    QMenu* layout = db->addMenu(ToQt("レイアウト定義(&L)"));
    DbMenu(layout->addAction(ToQt("保存(&S)")), "MenuLayoutSave",
           [this](std::string& m) { return db_->SaveFieldDef(m); }, 0);
    DbMenu(layout->addAction(ToQt("読込(&R)")), "MenuLayoutLoad",
           [this](std::string& m) { return db_->LoadFieldDef(m); }, 0);
    menuTableEmpty_ = DbMenu(db->addAction(ToQt("テーブル消去(&E)")), "MenuTableEmpty",
                             [this](std::string& m) { return db_->EmptyTable(m); }, 0);
    menuTableDrop_ = DbMenu(db->addAction(ToQt("テーブル削除(&D)")), "MenuTableDrop",
                            [this](std::string& m) { return db_->DropTable(m); }, 0);
    QMenu* field = menuBar()->addMenu(ToQt("フィールド定義(&F)"));
    menuFieldAdd_ = DbMenu(field->addAction(ToQt("追加(&I)")), "MenuFieldAdd",
                           [this](std::string& m) { return db_->AddTBLField(m); }, 1);
    menuFieldDrop_ = DbMenu(field->addAction(ToQt("削除(&D)")), "MenuFieldDrop", [this](std::string& m) {
        pageCon_->setCurrentIndex(tolvane::kTabDB);
        pageDB_->setCurrentIndex(2);
        return db_->DropTBLField(m);
    }, 1);
    QMenu* help = menuBar()->addMenu(ToQt("ヘルプ(&H)"));
    QAction* topics = help->addAction(ToQt("トピックの検索(&H)"));
    topics->setObjectName("MenuHelp");
    connect(topics, &QAction::triggered, this, [this] {
        ShowProgramHelp(programDir_, SysRoot, "Tolvane", WriteLog);
        WriteLog(" sys_root:" + SysRoot);
    });
    QAction* version = help->addAction(ToQt("バージョン情報(&V)"));
    version->setObjectName("MenuVersion");
    connect(version, &QAction::triggered, this, [] { EnsureFormVersion()->show(); });
    QMenu* debug = help->addMenu(ToQt("Debug(&D)"));
    menuDebug_ = debug->menuAction();
    menuDebug_->setObjectName("MenuDebug");
    connect(debug->addAction("Memo"), &QAction::triggered, this, [] { EnsureFormMemo()->show(); });
    sqlShow_ = debug->addAction(ToQt("SQL表示"));
    sqlShow_->setObjectName("MenuSQL");
    sqlShow_->setCheckable(true);
}

void TFormData::BuildControls() {
    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    auto* bar = new QHBoxLayout;
    auto* modes = new QButtonGroup(this);
    const char* names[3] = {"BtGaibu", "BtFirebird", "BtTextBase"};
    const char* captions[3] = {"外部データの取込", "データベース(Firebird)", "テキストベースの編集"};
    for (int i = 0; i < 3; ++i) {
        btMode_[i] = new QToolButton(central);
        btMode_[i]->setObjectName(names[i]);
        btMode_[i]->setText(ToQt(captions[i]));
        btMode_[i]->setCheckable(true);
        modes->addButton(btMode_[i], i);
        bar->addWidget(btMode_[i]);
    }
    btMode_[0]->setChecked(true);
    connect(modes, &QButtonGroup::idClicked, this, [this](int tag) { BtFirebirdClick(tag); });
    connect(AddButton(central, bar, "Button20", "エントリ編集"), &QPushButton::clicked, this,
            [this] { ExecEntryHenshuu(this); });
    connect(AddButton(central, bar, "BtGuide", "ガイド"), &QPushButton::clicked, this,
            [] { ExecProgram("Pellin", std::vector<std::string>()); });
    bar->addStretch();
    v->addLayout(bar);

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
    QButtonGroup* radioFile = AddRadioGroup(panelTop_, top, "RadioFile", "", {"テキスト", "Excel", "ＤＢ"},
                                            Qt::Horizontal);
    static_cast<QWidget*>(radioFile->parent())->hide();
    panelTop_->hide();
    v->addWidget(panelTop_);
    connect(editUser_, &QLineEdit::editingFinished, this, [this] { UserChanged(); });
    connect(editEntry_, &QLineEdit::returnPressed, this, [this] { kensaku_->EntryChosen(); });

    pageCon_ = new QTabWidget(central);
    pageCon_->setObjectName("PageCon");
    tabs_[tolvane::kTabImport] = BuildImportPage();
    tabs_[tolvane::kTabDB] = BuildDBPage();
    tabs_[tolvane::kTabKensaku] = kensaku_ = new TKensakuPage(this);
    tabs_[tolvane::kTabHenkan] = henkan_ = new THenkanPage(this);
    tabs_[tolvane::kTabFile] = file_ = new TFilePage(this);
    const char* tabNames[] = {"TabImport", "TabDB", "TabKensaku", "TabHenkan", "TabFile"};
    const char* tabCaptions[] = {"外部データの指定・分析・取込", "データベースの設定 (Firebird)",
                                 "検索・編集", "データ入替", "ファイル検索"};
    for (int i = 0; i < tolvane::kTabCount; ++i) {
        tabs_[i]->setObjectName(tabNames[i]);
        pageCon_->addTab(tabs_[i], ToQt(tabCaptions[i]));
    }
    v->addWidget(pageCon_, 1);
    setCentralWidget(central);

    const int widths[3] = {120, 300, 50};
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
        panels_[i]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(panels_[i], i == 1 ? 1 : 0);
    }
    setAcceptDrops(true);
}

QWidget* TFormData::BuildImportPage() {
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* fileRow = new QHBoxLayout;
    editFilename_ = AddEdit(page, fileRow, "EditFilename");
    editFilename_->installEventFilter(this);
    connect(AddButton(page, fileRow, "BtGetFile", "ファイル名"), &QPushButton::clicked, this,
            [this] { BtGetFileClick(); });
    connect(AddButton(page, fileRow, "Button21", "ｻﾝﾌﾟﾙ"), &QPushButton::clicked, this,
            [this] { Button21Click(); });
    connect(AddButton(page, fileRow, "BtBunsekiData", "分析(&B)"), &QPushButton::clicked, this,
            [this] { BtBunsekiDataClick(); });
    v->addLayout(fileRow);

    auto* nameRow = new QHBoxLayout;
    editDataname_ = AddEdit(page, nameRow, "EditDataname");
    connect(editDataname_, &QLineEdit::textChanged, this, [this] { DatanameChanged(); });
    labelDataname_ = new QLabel("0", page);
    labelDataname_->setObjectName("LabelDataname");
    labelDataname_->hide();
    nameRow->addWidget(labelDataname_, 1);
    v->addLayout(nameRow);

    auto* kindRow = new QHBoxLayout;
    radioImport_ = AddRadioGroup(page, kindRow, "RadioImport", "ファイル種別",
                                 {"テキスト（タブ区切り）", "テキスト（カンマ区切り）", "Ｅｘｃｅｌファイル", "CSVファイル"},
                                 Qt::Horizontal);
    radioImportBox_ = static_cast<QGroupBox*>(radioImport_->parent());
    radioImportBox_->hide();
    connect(radioImport_, &QButtonGroup::idClicked, this, [this](int i) {
        Import.RadioImport = i;
        RadioImportClick();
    });
    ckInnyoufu_ = AddCheck(page, kindRow, "CkInnyoufu", "文字は引用符で囲まれる");
    connect(ckInnyoufu_, &QCheckBox::toggled, this, [this](bool on) { Import.CkInnyoufu = on; });
    ckBunseki_ = AddCheck(page, kindRow, "CkBunseki", "起動時に分析を行う");
    ckKaigyou_ = AddCheck(page, kindRow, "CkKaigyou", "改行変換");
    ckKaigyou_->hide();
    v->addLayout(kindRow);

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(ToQt("元データ"), page));
    listField_ = new QListWidget(page);
    listField_->setObjectName("ListField");
    left->addWidget(listField_);
    lists->addLayout(left, 1);
    auto* mid = new QVBoxLayout;
    btRight_ = AddButton(page, mid, "BtRight", "→");
    btZenken_ = AddButton(page, mid, "BtZenken", "全件");
    btClear_ = AddButton(page, mid, "Button2", "消去");
    mid->addStretch();
    lists->addLayout(mid);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(ToQt("生成対象"), page));
    listGenerate_ = new QListWidget(page);
    listGenerate_->setObjectName("ListGenerate");
    right->addWidget(listGenerate_);
    auto* editRow = new QHBoxLayout;
    editValue_ = AddEdit(page, editRow, "EditValue");
    QPushButton* modify = AddButton(page, editRow, "Button1", "修正(&U)");
    right->addLayout(editRow);
    auto* moveRow = new QHBoxLayout;
    btUp_ = AddButton(page, moveRow, "Button7", "↑");
    btDown_ = AddButton(page, moveRow, "Button8", "↓");
    btDelete_ = AddButton(page, moveRow, "Button5", "削除");
    btSave_ = AddButton(page, moveRow, "Button26", "ｾｰﾌﾞ");
    QPushButton* load = AddButton(page, moveRow, "Button36", "ﾛｰﾄﾞ");
    right->addLayout(moveRow);
    lists->addLayout(right, 1);
    v->addLayout(lists, 1);
    btRight_->setEnabled(false);

    groupTorikomi_ = new QGroupBox(ToQt("データの取込指定"), page);
    groupTorikomi_->setObjectName("GroupTorikomi");
    auto* g = new QHBoxLayout(groupTorikomi_);
    ckSentou_ = AddCheck(groupTorikomi_, g, "CkSentou", "先頭に連番を付加する");
    ckTsuika_ = AddCheck(groupTorikomi_, g, "CkTsuika", "追加モード");
    BuildImportRange(groupTorikomi_, g);
    // The range settings on a row of their own, the target and the commands
    // below them: the page stays narrower than a 1600-pixel screen.
    v->addWidget(groupTorikomi_);
    auto* importRow = new QHBoxLayout;
    radioTorikomisaki_ = AddRadioGroup(page, importRow, "RadioTorikomisaki", "取込先",
                                       {"テキストベース", "Ｆｉｒｅｂｉｒｄ"}, Qt::Horizontal);
    radioTorikomisakiBox_ = static_cast<QGroupBox*>(radioTorikomisaki_->parent());
    SetRadio(radioTorikomisaki_, 0);
    connect(radioTorikomisaki_, &QButtonGroup::idClicked, this, [this](int i) {
        Import.RadioTorikomisaki = i;
        RadioTorikomisakiClick();
    });
    btTableLayout_ = AddButton(page, importRow, "BtTableLayout", "テーブルレイアウト作成");
    btEntryInfo_ = AddButton(page, importRow, "BtEntryInfo", "エントリ生成情報作成");
    btImportExec_ = AddButton(page, importRow, "BtImportExec", "取込実行(&J)");
    connect(btImportExec_, &QPushButton::clicked, this, [this] { BtImportClick(); });
    connect(btTableLayout_, &QPushButton::clicked, this, [this] { BtTableLayoutClick(); });
    connect(btEntryInfo_, &QPushButton::clicked, this, [this] { BtEntryLayoutClick(); });
    v->addLayout(importRow);

    connect(listField_, &QListWidget::currentRowChanged, this, [this](int row) {
        Import.selField = row;
        btRight_->setEnabled(row >= 0);
    });
    connect(listField_, &QListWidget::itemDoubleClicked, this, [this] { BtRightClick(); });
    connect(listGenerate_, &QListWidget::currentRowChanged, this, [this](int row) {
        Import.selGenerate = row;
        if (row >= 0 && row < static_cast<int>(Import.ListGenerate.size()))
            editValue_->setText(ToQt(Import.ListGenerate[row]));
    });
    connect(btRight_, &QPushButton::clicked, this, [this] { BtRightClick(); });
    connect(btZenken_, &QPushButton::clicked, this, [this] { BtZenkenClick(); });
    connect(btClear_, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(modify, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(btUp_, &QPushButton::clicked, this, [this] { Button7Click(); });
    connect(btDown_, &QPushButton::clicked, this, [this] { Button8Click(); });
    connect(btDelete_, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(btSave_, &QPushButton::clicked, this, [this] { Button26Click(); });
    connect(load, &QPushButton::clicked, this, [this] { Button36Click(); });
    return page;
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
    if (c.firebird) {
        btMode_[0]->setChecked(true);
        BtFirebirdClick(0);
        SetRadio(radioTorikomisaki_, 1);
        Import.RadioTorikomisaki = 1;
    }
    UserChanged();
    // An entry named on the command line is read as Enter in its box reads
    // it, so its data name is in the data-name box.
    if (!c.entry.empty()) kensaku_->EntryChosen();
    SetTextDBCount(5);
    pageCon_->setCurrentIndex(tolvane::kTabImport);
    RadioTorikomisakiClick();
    ApplyImportVisibility();
}

void TFormData::UserChanged() {
    const std::string user = FromQt(editUser_->text());
    if (!SetUpEntryDir(user, EntryDir, DataDir)) {
        WriteLog("ユーザー名が不正です : " + user);
        SetPanel(1, "ユーザー名が不正です : " + user);
    }
    WriteLog("glDataDir:" + DataDir);
    DBDir = pfs::IsBareName(user) ? UserFolder(UserRoot, user) + "/DB" : std::string();
    if (!DBDir.empty() && !pfs::Exists(DBDir)) pfs::MakeDirs(DBDir);
    db_->user = user;
    db_->dbDir = DBDir;
    db_->dataDir = DataDir;
    DatanameChanged();
}

void TFormData::DatanameChanged() {
    const std::string name = FromQt(editDataname_->text());
    labelDataname_->setText(ToQt(tolvane::DataFileOfName(DataDir, name)));
    if (henkan_) henkan_->NameChanged();
}

bool TFormData::NameOk(const std::string& name, const char* what) {
    if (pfs::IsBareName(name)) return true;
    Dialogs().MessageBox(std::string(what) + "名が不正です : " + name, kTitle, mbOK | mbIconWarning);
    return false;
}

void TFormData::BtFirebirdClick(int tag) {
    mode_ = tag;
    btMode_[tag]->setChecked(true);
    const tolvane::TModeView v = tolvane::ModeSwitch(tag, pageCon_->isTabVisible(tolvane::kTabDB));
    panelTop_->setVisible(v.panelTop);
    for (int i = 0; i < tolvane::kTabCount; ++i) pageCon_->setTabVisible(i, v.tab[i]);
    pageCon_->setCurrentIndex(v.active);
    if (v.torikomisaki >= 0) {
        Import.RadioTorikomisaki = v.torikomisaki;
        SetRadio(radioTorikomisaki_, v.torikomisaki);
        RadioTorikomisakiClick();
    }
}

void TFormData::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (firstDisplay_) {
        firstDisplay_ = false;
        FormShow();
    }
}

void TFormData::FormShow() {
    DatanameChanged();
    const std::string user = FromQt(editUser_->text());
    DBDir = pfs::IsBareName(user) ? UserFolder(UserRoot, user) + "/DB" : std::string();
    if (!DBDir.empty() && !pfs::Exists(DBDir)) pfs::MakeDirs(DBDir);
    if (Settings.EditDatabase.empty()) Settings.EditDatabase = SysRoot + "/Firebird/Demo.gdb";
    if (editDatabase_->text().isEmpty()) editDatabase_->setText(ToQt(Settings.EditDatabase));
    db_->user = user;
    db_->dbDir = DBDir;
    db_->dataDir = DataDir;
    if (!editFilename_->text().isEmpty() && ckBunseki_->isChecked()) BtBunsekiDataClick();
    GuideReporter().SendGuide("Tolvane", "FormShow", true);
}

void TFormData::SetPanel(int i, const std::string& text) {
    if (i >= 0 && i < 3) panels_[i]->setText(ToQt(text));
}

std::string TFormData::PanelText(int i) const {
    return i >= 0 && i < 3 ? FromQt(panels_[i]->text()) : std::string();
}

void TFormData::ShowLists() {
    listField_->clear();
    for (const std::string& s : Import.ListField) listField_->addItem(ToQt(s));
    listGenerate_->clear();
    for (const std::string& s : Import.ListGenerate) listGenerate_->addItem(ToQt(s));
    if (Import.selGenerate >= 0) listGenerate_->setCurrentRow(Import.selGenerate);
    SetRadio(radioImport_, Import.RadioImport);
    ckInnyoufu_->setChecked(Import.CkInnyoufu);
    ApplyImportVisibility();
}

void TFormData::ApplyImportVisibility() {
    ckInnyoufu_->setVisible(Import.InnyoufuVisible());
    radioImportBox_->setVisible(Import.kindVisible);
    labelDataname_->setVisible(Import.labelVisible);
    groupTorikomi_->setVisible(Import.importVisible);
    radioTorikomisakiBox_->setVisible(Import.importVisible);
    btTableLayout_->setVisible(Import.TableLayoutVisible());
    btEntryInfo_->setVisible(Import.ImportExecVisible());
    btImportExec_->setVisible(Import.ImportExecVisible());
    for (QPushButton* b : {btClear_, btUp_, btDown_, btDelete_, btZenken_, btSave_})
        b->setVisible(Import.importVisible || b == btZenken_);
}

bool TFormData::ReadDataFile(const std::string& path) {
    std::string box;
    const bool ok = Import.ReadDataFile(path, box);
    if (!box.empty()) Dialogs().MessageBox(box, kTitle, mbOK | mbIconInformation);
    RadioImportClick();
    ShowLists();
    return ok;
}

bool TFormData::BtBunsekiDataClick() {
    ShowWaitMessage("分析開始 .... ");
    const bool ok = ReadDataFile(FromQt(editFilename_->text()));
    if (ok) {
        Import.Clear();
        Import.kindVisible = true;
        ShowLists();
    }
    CloseWaitMessage();
    if (ok) GuideReporter().SendGuide("Tolvane", "Bunseki", true);
    return ok;
}

void TFormData::BtGetFileClick() {
    std::string path = FromQt(editFilename_->text());
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? path : path.substr(0, slash);
    if (!Dialogs().OpenFileName("ファイル名", dir,
                                "TEXT,CSV,DATA,EXCEL (*.txt *.csv *.dat *.xls *.sql);;DB (*.gdb)", path))
        return;
    const std::string name = tolvane::DataNameOfFile(path);
    if (!NameOk(name, "データ")) return;
    editFilename_->setText(ToQt(path));
    editDataname_->setText(ToQt(name));
    BtBunsekiDataClick();
}

void TFormData::Button21Click() {
    editFilename_->setText(ToQt(SysRoot + "/User/Guest/Data/Yuubin.txt"));
    BtGetFileClick();
}

void TFormData::DropFile(const std::string& path) {
    if (pageCon_->currentIndex() != tolvane::kTabImport) {
        Dialogs().MessageBox("Drag & Drop は生成方法のタブで実行してください", kTitle, mbOK);
        return;
    }
    const std::string name = tolvane::DataNameOfFile(path);
    if (!NameOk(name, "データ")) return;
    ShowWaitMessage("ファイル取込処理中....");
    editFilename_->setText(ToQt(path));
    editDataname_->setText(ToQt(name));
    ReadDataFile(path);
    CloseWaitMessage();
    raise();
    activateWindow();
}

void TFormData::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TFormData::dropEvent(QDropEvent* e) {
    const QList<QUrl> urls = e->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    std::string path;
    if (!pfs::FromDisk(urls.first().toLocalFile().toStdString(), path)) return;
    e->acceptProposedAction();
    DropFile(path);
}

void TFormData::BtZenkenClick() {
    Import.Zenken();
    ImportEnable(true);
    if (mode_ == 1) {
        Import.RadioTorikomisaki = 1;
        SetRadio(radioTorikomisaki_, 1);
        RadioTorikomisakiClick();
    }
    ShowLists();
    GuideReporter().SendGuide("Tolvane", "Zenken", true);
    SetPanel(0, "全件");
}

void TFormData::BtRightClick() {
    if (Import.Right()) ImportEnable(true);
    ShowLists();
    btRight_->setEnabled(false);
}

void TFormData::Button1Click() {
    Import.Modify(FromQt(editValue_->text()));
    ShowLists();
}
void TFormData::Button2Click() {
    Import.Clear();
    btImportExec_->setEnabled(true);
    btRight_->setEnabled(false);
    ShowLists();
}
void TFormData::Button5Click() {
    Import.Delete();
    ShowLists();
}
void TFormData::Button7Click() {
    Import.Up();
    ShowLists();
}
void TFormData::Button8Click() {
    Import.Down();
    ShowLists();
}

void TFormData::Button26Click() {
    std::string text;
    Import.SaveList(DataDir, FromQt(editDataname_->text()), text);
    SetPanel(0, text);
}

void TFormData::Button36Click() {
    std::string text;
    if (Import.LoadList(DataDir, FromQt(editDataname_->text()), text)) ImportEnable(true);
    SetPanel(1, text);
    ShowLists();
}

TFormEntryList* TFormData::EntryList() {
    TFormEntryList* list = EnsureFormEntryList();
    TEntryListLinks& l = list->links;
    l.closeOnly = true;
    l.host = [] { return SiteBuilderSetting("Form", "host_ROOT", kDefaultHost); };
    l.entryProgram = [] { return SiteBuilderSetting("Form", "pgm_Entry", kPgmEntry); };
    l.moduleDir = [this] {
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        return GetModuleDir(UserRoot, r.ReadString("Setting", "fmFwSetup.EditModule", "SYS"),
                            FromQt(editUser_->text()));
    };
    l.execBrowser = nullptr;  // the link goes to the status bar only
    l.execBrowser2 = [list](const std::string& address) {
        const std::string browser = SiteBuilderSetting("Setting", "fmOrrinSetup.EditBrowser2", "");
        if (browser.empty()) {
            Dialogs().MessageBox("ブラウザー(2nd) を指定してください", kTitle, mbOK | mbIconWarning);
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
    list->Model().User = FromQt(editUser_->text());
    list->Model().Mode = 5;
    list->Model().RadioPGM = 1;
    list->ModelToControls();
    if (list->exec() == 1 && !list->ChosenEntry().empty()) {
        editEntry_->setText(ToQt(list->ChosenEntry()));
        kensaku_->EntryChosen();
    }
}

void TFormData::ImportEnable(bool visible) {
    WriteLog(".ImportEnable");
    Import.importVisible = visible;
    RadioTorikomisakiClick();
}

void TFormData::RadioImportClick() { ApplyImportVisibility(); }
void TFormData::RadioTorikomisakiClick() { ApplyImportVisibility(); }

void TFormData::SetTorikomisaki(int target) {
    Import.RadioTorikomisaki = target;
    SetRadio(radioTorikomisaki_, target);
    RadioTorikomisakiClick();
}

void TFormData::ToggleExpert() {
    henkan_->KaigyouButton()->show();
    ckKaigyou_->setVisible(!ckKaigyou_->isVisible());
    QCheckBox* ckJouken = findChild<QCheckBox*>("CkJouken");
    ckJouken->setVisible(ckJouken->isHidden());
    menuDebug_->setVisible(!menuDebug_->isVisible());
    Import.kindVisible = true;
    ApplyImportVisibility();
}

void TFormData::ShowInEditor() {
    const std::string path = FromQt(editFilename_->text());
    if (Settings.Editor.empty()) ShellOpenFile(path);
    else ExecProgram(Settings.Editor, std::vector<std::string>{path});
}

bool TFormData::eventFilter(QObject* watched, QEvent* e) {
    if (watched == editFilename_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F6) {
            ToggleExpert();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            ReadDataFile(FromQt(editFilename_->text()));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void TFormData::closeEvent(QCloseEvent* e) {
    FormClose();
    QMainWindow::closeEvent(e);
}

void TFormData::FormClose() {
    if (closed_) return;
    closed_ = true;
    const QRect g = geometry();
    Settings.Left = g.x();
    Settings.Top = g.y();
    Settings.Width = g.width();
    Settings.Height = g.height();
    Settings.EditEntry = FromQt(editEntry_->text());
    Settings.ComboData = FromQt(comboData_->currentText());
    Settings.EditFilename = FromQt(editFilename_->text());
    Settings.EditDataname = FromQt(editDataname_->text());
    Settings.EditKeyword = FromQt(findChild<QLineEdit*>("EditKeyword")->text());
    Settings.EditFname = FromQt(findChild<QLineEdit*>("EditFname")->text());
    Settings.EditParm = file_->Parm();
    Settings.SpFrom = std::to_string(spFrom_->value());
    Settings.SpTo = std::to_string(spTo_->value());
    Settings.RadioImport = Import.RadioImport;
    Settings.CkInnyoufu = ckInnyoufu_->isChecked();
    Settings.CkSentou = ckSentou_->isChecked();
    Settings.CkTsuika = ckTsuika_->isChecked();
    Settings.CkBunseki = ckBunseki_->isChecked();
    Settings.BtTextBase = mode_ == 2;
    DbFromControls();
    Settings.EditServerName = db_->db.server;
    Settings.EditDatabase = db_->db.database;
    Settings.EditDBUser = db_->db.user;
    Settings.EditPassword = db_->db.password;
    Settings.ComboTable = db_->table;
    Settings.EditJouken = db_->jouken;
    Settings.SpStSize = std::to_string(db_->defaultSize);
    Settings.SpStDisp = std::to_string(db_->defaultDisp);
    Settings.EditSQL = FromQt(editSQL_->text());
    std::vector<std::string> messages;
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    Settings.Write(r, messages);
    for (const std::string& m : messages) WriteLog(m);
}

TFormData* StartTolvane(const std::string& programDir, const std::vector<std::string>& args) {
    EnsureFormMemo();
    // The image plug-in host: pictures the program's own readers lack.
    if (!TSPIs::Current()) gSPIs = StartSPIs(programDir, WriteLog);
    gDM = std::make_unique<TDM>();
    auto* form = new TFormData(programDir, args);
    EnsureFormMessage();
    form->show();
    return form;
}

void EndTolvane() {
    if (gFormData) {
        gFormData->close();
        delete gFormData;
    }
    gDM.reset();
    gSPIs.reset();
}
