/*
 * Builds the tabs of the database page and ties their controls to a TDbModel, which does the
 * database work. A command usually copies the controls into the model with DbFromControls, runs a
 * model method, and shows the outcome through DbToControls, ShowFieldList or ShowFieldDisplay. The
 * field list and the field display live in the model; the widgets are views refilled from it and
 * matched to it by row index. The grid shows the model's table component, so GridFollowsTable has
 * to run after a command that may open or close it. Page changes, import targets and status panels
 * come from the host.
 */
#include "datamanager/DBPage.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "datamanager/PageHost.h"
#include "platform/fs/Fs.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "shared/db/DM.h"
#include "shared/db/form/DBGrid.h"
#include "shared/db/form/DBNavigator.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/QtText.h"

namespace {

// In the order of the cells that ShowFieldList writes; a heading moved here has to be moved there
// too.
const char* const kColumns[] = {"連番", "ﾌｨｰﾙﾄﾞ名称", "タイプ", "サイズ", "入力必須", "ﾌﾟﾗｲﾏﾘｰｷｰ", "漢字", "ix", "サンプル"};

// The field display's parallel lists side by side; the display lengths and
// names (columns 3 and 4) are the owner's to edit.
const char* const kDisplayColumns[] = {"ﾌｨｰﾙﾄﾞ名（表示対象）", "属性", "バイト数", "表示長", "ラベル名称", "タイプ",
                                       "漢字", "データ"};
// Has to equal the number of headings above and of cells per row in ShowFieldDisplay, since it
// sizes the table and bounds the loop over the cells.
constexpr int kDisplayColumnCount = 8;
// Indexes from 0, used both to make the cells editable and to read them back in
// DisplayFromControls.
constexpr int kColLength = 3, kColDispName = 4;

// Adds an empty page to the tabs and hands its layout back through the reference. The layout is a
// QVBoxLayout, which the cast in BuildBasicTab relies on.
QWidget* Page(QTabWidget* tabs, const char* name, const char* caption, QLayout*& layout) {
    auto* w = new QWidget(tabs);
    w->setObjectName(name);
    layout = new QVBoxLayout(w);
    tabs->addTab(w, ToQt(caption));
    return w;
}

}  // namespace

TDBPage::TDBPage(TPageHost* host, TDM& dm) : host_(host), db_(std::make_unique<tolvane::TDbModel>(dm)) {
    db_->status = [this](int panel, const std::string& text) { host_->SetPanel(panel, text); };
    auto* v = new QVBoxLayout(this);
    BuildTopRow(v);
    pageDB_ = new QTabWidget(this);
    pageDB_->setObjectName("PageDB");
    v->addWidget(pageDB_, 1);
    // The order of these calls fixes the tab indexes. ShowTab and the jumps to kBasic, kCreate and
    // kField use them as such, so a tab moved here needs its constant moved as well.
    BuildBasicTab();
    BuildCreateTab();
    BuildFieldTab();
    BuildViewTab();
    BuildSqlTab();
    sqlShow_ = new QAction(ToQt("SQL表示"), this);
    sqlShow_->setObjectName("MenuSQL");
    sqlShow_->setCheckable(true);
}

TDBPage::~TDBPage() = default;

void TDBPage::BuildTopRow(QVBoxLayout* v) {
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(ToQt("テーブル"), this));
    comboTable_ = new QComboBox(this);
    comboTable_->setObjectName("ComboTable");
    comboTable_->setEditable(true);
    comboTable_->setMinimumWidth(160);
    top->addWidget(comboTable_);
    connect(comboTable_, &QComboBox::editTextChanged, this, [this](const QString& t) {
        db_->SetTable(FromQt(t));
        // The layout name is read back after SetTable, so the name field shows what the model
        // holds for the new table. The pointer is tested because this row is built before the
        // field tab that creates the edit.
        if (editHyouji_) editHyouji_->setText(ToQt(db_->layoutName));
    });
    ckDatabase_ = AddCheck(this, top, "CkDatabase", "ＤＢグループへの接続");
    // The model's state decides, not the check mark: connected gives 1 (release), otherwise 0
    // (connect). "clicked" is used because DbToControls sets the mark by program, which must not
    // start another connection.
    connect(ckDatabase_, &QCheckBox::clicked, this, [this] { BtConnectClick(db_->Connected() ? 1 : 0); });
    connect(AddButton(this, top, "BtDBTorikomi", "データファイル　＝＞　テーブルへ取込"), &QPushButton::clicked, this,
            [this] { host_->ImportToTable(); });
    connect(AddButton(this, top, "BtTable", "テーブル作成"), &QPushButton::clicked, this, [this] { BtTableClick(); });
    top->addStretch();
    v->addLayout(top);
}

// 基本設定: the server, database, user and password, connect and release.
void TDBPage::BuildBasicTab() {
    QLayout* l = nullptr;
    QWidget* basic = Page(pageDB_, "TabBasic", "基本設定", l);
    auto* info = new QGroupBox(ToQt("データベース情報"), basic);
    auto* grid = new QGridLayout(info);
    const auto labelled = [info, grid](int row, const char* caption, QWidget* w) {
        grid->addWidget(new QLabel(ToQt(caption), info), row, 0);
        grid->addWidget(w, row, 1);
    };
    editServerName_ = AddEdit(info, nullptr, "EditServerName");
    editDatabase_ = AddEdit(info, nullptr, "EditDatabase");
    QPushButton* chooseDB = AddButton(info, nullptr, "Button19", "ＤＢグループ名");
    editServerName_->setPlaceholderText(ToQt("ローカルのデータベースは空欄"));
    labelled(0, "サーバー名", editServerName_);
    labelled(1, "データベース", editDatabase_);
    grid->addWidget(chooseDB, 1, 2);
    connect(chooseDB, &QPushButton::clicked, this, [this] {
        std::string path;
        const std::string cur = FromQt(editDatabase_->text());
        // The dialog opens in the folder of the present database; when it is cancelled, the field
        // stays as it is.
        if (Dialogs().OpenFileName("ＤＢグループ名", pfs::DirName(cur), "DB (*.gdb)", path))
            editDatabase_->setText(ToQt(path));
    });
    editDBUser_ = AddEdit(info, nullptr, "EditDBUser");
    editPassword_ = AddEdit(info, nullptr, "EditPassword");
    editPassword_->setEchoMode(QLineEdit::Password);
    labelled(2, "ＤＢユーザー名", editDBUser_);
    labelled(3, "ＤＢパスワード", editPassword_);
    auto* form2 = new QHBoxLayout;
    auto* group = new QButtonGroup(basic);
    btConnect_ = new QToolButton(info);
    btConnect_->setObjectName("BtConnect");
    btConnect_->setText(ToQt("接続"));
    btKaijo_ = new QToolButton(info);
    btKaijo_->setObjectName("BtKaijo");
    btKaijo_->setText(ToQt("解除"));
    for (QToolButton* b : {btConnect_, btKaijo_}) {
        b->setCheckable(true);
        form2->addWidget(b);
    }
    // The ids are the tags BtConnectClick takes, 0 to connect and 1 to release. A button group is
    // exclusive by default, so pressing one button lets the other go.
    group->addButton(btConnect_, 0);
    group->addButton(btKaijo_, 1);
    btKaijo_->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, [this](int tag) { BtConnectClick(tag); });
    form2->addStretch();
    grid->addLayout(form2, 4, 1);
    grid->setColumnStretch(1, 1);
    l->addWidget(info);
    static_cast<QVBoxLayout*>(l)->addStretch();
}

// テーブル新規作成: the field list, the editor of one field below it and the
// list's commands.
void TDBPage::BuildCreateTab() {
    QLayout* l = nullptr;
    QWidget* create = Page(pageDB_, "TabCreate", "テーブル新規作成", l);
    lView_ = new QTreeWidget(create);
    lView_->setObjectName("LView");
    lView_->setRootIsDecorated(false);
    QStringList heads;
    for (const char* c : kColumns) heads << ToQt(c);
    lView_->setHeaderLabels(heads);
    l->addWidget(lView_);
    BuildFieldEditor(create, l);
    BuildFieldButtons(create, l);
    // Loads the clicked row into the editor. The row's place in the list is its index in
    // db_->fields, because ShowFieldList refills the list in that order.
    connect(lView_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const int i = lView_->indexOfTopLevelItem(item);
        if (i < 0) return;
        const tolvane::TFieldRow& r = db_->fields[i];
        spNumber_->setValue(std::max(1, StrToIntDef(r.number, 0)));
        ckPrimaryKey_->setChecked(!r.primary.empty());
        editFieldName_->setText(ToQt(r.name));
        // ix is kept as text; an unreadable value gives 0 and "12" gives 8, so the index stays
        // within the choices. The type comes before the kanji mark because choosing a type sets
        // that mark itself.
        comboType_->setCurrentIndex(std::max(0, std::min(8, StrToIntDef(r.ix, 0))));
        // A type without a size has an empty text here; the spin box then keeps its former value
        // and RowOfEditor ignores it while it is hidden.
        if (!r.size.empty()) spSize_->setValue(std::max(1, StrToIntDef(r.size, 0)));
        ckHissu_->setChecked(!r.hissu.empty());
        ckKanji_->setChecked(!r.kanji.empty());
    });
}

void TDBPage::BuildFieldEditor(QWidget* tab, QLayout* l) {
    auto* ed = new QHBoxLayout;
    // The number and the primary-key mark are shown, not typed: "追加" numbers
    // the fields and marks the first one.
    spNumber_ = new QSpinBox(tab);
    spNumber_->setObjectName("SpNumber");
    spNumber_->setRange(1, 256);
    spNumber_->setEnabled(false);
    ed->addWidget(spNumber_);
    ed->addWidget(new QLabel(ToQt("ﾌｨｰﾙﾄﾞ名称"), tab));
    editFieldName_ = AddEdit(tab, ed, "EditFieldName");
    comboType_ = new QComboBox(tab);
    comboType_->setObjectName("ComboType");
    // Added in the order of the type table, so the combo's index can serve as ix and as index into
    // TolvaneDBTypes.
    for (const tolvane::TDBType& t : tolvane::TolvaneDBTypes) comboType_->addItem(ToQt(t.name));
    ed->addWidget(comboType_);
    ckHissu_ = AddCheck(tab, ed, "CkHissu", "入力必須");
    spSize_ = new QSpinBox(tab);
    spSize_->setObjectName("SpSize");
    spSize_->setRange(1, 256);
    spSize_->setValue(30);
    ed->addWidget(spSize_);
    ckKanji_ = AddCheck(tab, ed, "CkKanji", "漢字を使用する");
    ckPrimaryKey_ = AddCheck(tab, ed, "CkPrimaryKey", "プライマリーキー");
    ckPrimaryKey_->setEnabled(false);
    ckGazou_ = AddCheck(tab, ed, "CkTorikomiGazou", "画像有り");
    // "toggled" also fires when the mark is set by program, so the model's value and the check box
    // stay equal without help from DbFromControls.
    connect(ckGazou_, &QCheckBox::toggled, this, [this](bool on) { db_->picture = on; });
    imageH_ = new QLabel(tab);
    imageH_->setObjectName("ImageH");
    imageH_->setFixedSize(105, 105);
    imageH_->setFrameShape(QFrame::Box);
    ed->addWidget(imageH_);
    // Shows the size for sized types only, and the kanji mark for those and for types 7 and 8. It
    // also sets the mark, on for these types and off for the others, so code that wants another
    // value has to set it after the type.
    const auto typeChosen = [this](int ix) {
        const bool sized = tolvane::DBTypeSized(ix);
        const bool blob = ix == 7 || ix == 8;
        spSize_->setVisible(sized);
        ckKanji_->setVisible(sized || blob);
        ckKanji_->setChecked(sized || blob);
    };
    connect(comboType_, qOverload<int>(&QComboBox::currentIndexChanged), this, typeChosen);
    // The first entry became current while the combo was being filled, before the connection above
    // existed, so the starting type is applied by hand.
    typeChosen(comboType_->currentIndex());
    ed->addSpacing(12);
    ed->addWidget(new QLabel(ToQt("サイズの標準値"), tab));
    spStSize_ = new QSpinBox(tab);
    spStSize_->setObjectName("SpStSize");
    spStSize_->setRange(1, 256);
    ed->addWidget(spStSize_);
    // Connected after setRange, which lifts the value from 0 to 1; the model's default is
    // therefore not touched while the page is being built.
    connect(spStSize_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) { db_->defaultSize = v; });
    l->addItem(ed);
}

// Makes a row from the editor but leaves number, primary key and sample empty; "追加" and "変更" each
// fill in what they need. The values stand in the order of TFieldRow's members.
tolvane::TFieldRow TDBPage::RowOfEditor() const {
    const int ix = comboType_->currentIndex();
    const char* maru = "○";
    return tolvane::TFieldRow{"", FromQt(editFieldName_->text()), tolvane::TolvaneDBTypes[ix].name,
                              spSize_->isHidden() ? "" : std::to_string(spSize_->value()),
                              ckHissu_->isChecked() ? maru : "", "", ckKanji_->isChecked() ? maru : "",
                              std::to_string(ix), ""};
}

void TDBPage::ShowTab(Tab tab) { pageDB_->setCurrentIndex(tab); }

void TDBPage::ClickDefSave() { btDefSave_->click(); }

void TDBPage::AddEditorField(const std::string& name, int type, int size, bool kanji) {
    editFieldName_->setText(ToQt(name));
    ckPrimaryKey_->setChecked(false);
    ckHissu_->setChecked(false);
    // Choosing the type sets the kanji mark and shows or hides the size, so the caller's kanji
    // value has to follow it. A negative size leaves the spin box as it is.
    comboType_->setCurrentIndex(type);
    ckKanji_->setChecked(kanji);
    if (size >= 0) spSize_->setValue(size);
    // Goes through the button, so a field added by program is numbered and marked just like one
    // added by hand.
    btAdd_->click();
}

void TDBPage::BuildFieldButtons(QWidget* tab, QLayout* l) {
    auto* bt = new QHBoxLayout;
    btAdd_ = AddButton(tab, bt, "BtAdd", "追加");
    connect(btAdd_, &QPushButton::clicked, this, [this] {
        tolvane::TFieldRow r = RowOfEditor();
        // Numbered by the count: into an empty list goes number 1 with the primary key mark, after
        // two fields comes number 3 without it.
        r.number = std::to_string(db_->fields.size() + 1);
        if (db_->fields.empty()) r.primary = "○";
        db_->fields.push_back(r);
        ShowFieldList();
    });
    connect(AddButton(tab, bt, "BtChange", "変更"), &QPushButton::clicked, this, [this] {
        // Without a current item the index is -1 and nothing is changed.
        const int i = lView_->indexOfTopLevelItem(lView_->currentItem());
        if (i < 0) return;
        tolvane::TFieldRow r = RowOfEditor();
        r.number = std::to_string(spNumber_->value());
        r.primary = ckPrimaryKey_->isChecked() ? "○" : "";
        // The editor has no control for the sample, so it is carried over from the old row before
        // that row is replaced.
        r.sample = db_->fields[i].sample;
        db_->fields[i] = r;
        ShowFieldList();
    });
    connect(AddButton(tab, bt, "BtDel", "削除"), &QPushButton::clicked, this, [this] {
        const int i = lView_->indexOfTopLevelItem(lView_->currentItem());
        if (i < 0) return;
        db_->fields.erase(db_->fields.begin() + i);
        ShowFieldList();
    });
    connect(AddButton(tab, bt, "BtAllClear", "全消去"), &QPushButton::clicked, this, [this] {
        db_->fields.clear();
        ShowFieldList();
    });
    connect(AddButton(tab, bt, "BtLayout", "ﾚｲｱｳﾄ取込"), &QPushButton::clicked, this, [this] { BtLayoutClick(); });
    btDefSave_ = AddButton(tab, bt, "BtDefSave", "定義保存");
    connect(btDefSave_, &QPushButton::clicked, this, [this] {
        // The model does not follow the edits while they are typed, so it takes the present names
        // before it saves.
        DbFromControls();
        std::string m;
        db_->SaveFieldDef(m);
    });
    connect(AddButton(tab, bt, "BtDefLoad", "定義読込"), &QPushButton::clicked, this, [this] {
        DbFromControls();
        std::string m;
        // The list is redrawn only after a successful load.
        if (db_->LoadFieldDef(m)) ShowFieldList();
    });
    l->addItem(bt);
}

// フィールド設定: the field display, its name, the saved conditions.
void TDBPage::BuildFieldTab() {
    QLayout* l = nullptr;
    QWidget* disp = Page(pageDB_, "TabField", "フィールド設定", l);
    ckListMain_ = new QTableWidget(0, kDisplayColumnCount, disp);
    ckListMain_->setObjectName("CkListMain");
    QStringList dispHeads;
    for (const char* c : kDisplayColumns) dispHeads << ToQt(c);
    ckListMain_->setHorizontalHeaderLabels(dispHeads);
    ckListMain_->verticalHeader()->hide();
    ckListMain_->horizontalHeader()->setStretchLastSection(true);
    // The triggers hold for the whole table, but ShowFieldDisplay takes the editable flag from
    // every column except the display length and the display name.
    ckListMain_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                 QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    l->addWidget(ckListMain_);
    auto* dr = new QHBoxLayout;
    dr->addWidget(new QLabel(ToQt("表示設定名称"), disp));
    editHyouji_ = AddEdit(disp, dr, "EditHyouji");
    editHyouji_->setText("disp");
    connect(AddButton(disp, dr, "BtHyouji", "表示"), &QPushButton::clicked, this, [this] { BtHyoujiClick(); });
    btHannei_ = AddButton(disp, dr, "BtHannei", "設定保存");
    // Disabled until ShowFieldDisplay finds that the model has a display to save.
    btHannei_->setEnabled(false);
    connect(btHannei_, &QPushButton::clicked, this, [this] { BtHanneiClick(); });
    dr->addWidget(new QLabel(ToQt("表示長の標準値"), disp));
    spStDisp_ = new QSpinBox(disp);
    spStDisp_->setObjectName("SpStDisp");
    spStDisp_->setRange(1, 999);
    dr->addWidget(spStDisp_);
    connect(spStDisp_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) { db_->defaultDisp = v; });
    dr->addSpacing(12);
    ckJouken_ = AddCheck(disp, dr, "CkJouken", "条件の保存/読込");
    auto* joukenBox = new QGroupBox(ToQt("データベース条件"), disp);
    joukenBox->setObjectName("GroupJouken");
    auto* jr = new QHBoxLayout(joukenBox);
    jr->addWidget(new QLabel(ToQt("条件名"), joukenBox));
    editJouken_ = AddEdit(joukenBox, jr, "EditJouken");
    dr->addWidget(joukenBox);
    // Hidden to match the unchecked box above; from here on the toggled signal keeps the two in
    // step.
    joukenBox->setVisible(false);
    connect(ckJouken_, &QCheckBox::toggled, joukenBox, &QWidget::setVisible);
    connect(AddButton(joukenBox, jr, "BtJoukenSave", "保存(&S)"), &QPushButton::clicked, this, [this] {
        DbFromControls();
        std::string m;
        db_->SaveJouken(m);
    });
    connect(AddButton(joukenBox, jr, "BtJoukenLoad", "読込(&R)"), &QPushButton::clicked, this, [this] {
        DbFromControls();
        std::string m;
        db_->LoadJouken(m);
        // Both the connection fields and the field display are drawn again, so the controls show
        // what the model holds after the load.
        DbToControls();
        ShowFieldDisplay();
    });
    l->addItem(dr);
}

// テーブル指定: the open table in a grid with its navigator.
void TDBPage::BuildViewTab() {
    QLayout* l = nullptr;
    QWidget* view = Page(pageDB_, "TabView", "テーブル指定", l);
    auto* vr = new QHBoxLayout;
    connect(AddButton(view, vr, "BtOpen", "OPEN"), &QPushButton::clicked, this, [this] { BtOpenClick(); });
    connect(AddButton(view, vr, "BtClose", "CLOSE"), &QPushButton::clicked, this, [this] { BtCloseClick(); });
    auto* nav = new TDBNavigator(view);
    nav->setObjectName("DBNavigator");
    vr->addWidget(nav);
    vr->addStretch();
    l->addItem(vr);
    grid_ = new TDBGrid(view);
    grid_->setObjectName("DBGrid");
    gridModel_ = new TDBGridModel(grid_);
    grid_->SetModel(gridModel_);
    // The navigator stands above the grid and is created first, so it gets its grid only now.
    nav->SetGrid(grid_);
    l->addWidget(grid_);
}

// SQL: statements typed or read from a file, run on the connection.
void TDBPage::BuildSqlTab() {
    QLayout* l = nullptr;
    QWidget* sql = Page(pageDB_, "TabSQL", "SQL", l);
    memo1_ = new QPlainTextEdit(sql);
    memo1_->setObjectName("Memo1");
    l->addWidget(memo1_);
    auto* sr = new QHBoxLayout;
    editSQL_ = AddEdit(sql, sr, "EditSQL");
    connect(AddButton(sql, sr, "Button37", "SQL読込"), &QPushButton::clicked, this, [this] {
        std::string path, data;
        if (!Dialogs().OpenFileName("SQL読込", pfs::DirName(FromQt(editSQL_->text())), "SQL (*.sql *.txt)", path))
            return;
        editSQL_->setText(ToQt(path));
        // A file that cannot be read leaves the statements in the memo, though its path already
        // stands in the field.
        if (pfs::ReadFile(path, data)) memo1_->setPlainText(ToQt(data));
    });
    connect(AddButton(sql, sr, "Button38", "実行"), &QPushButton::clicked, this, [this] {
        // DbFromControls does not copy the memo, so the statements are handed over here, one line
        // per entry.
        db_->memo = SplitLines(FromQt(memo1_->toPlainText()));
        std::string m;
        db_->GoExecSQL(m);
        host_->SetPanel(0, m);
        // Statements may change what the table component shows, so the grid is attached anew.
        GridFollowsTable();
    });
    l->addItem(sr);
}

void TDBPage::AddMenus(QMenuBar* bar) {
    QMenu* db = bar->addMenu(ToQt("データベース(&B)"));
    QMenu* layout = db->addMenu(ToQt("レイアウト定義(&L)"));
    DbMenu(layout->addAction(ToQt("保存(&S)")), "MenuLayoutSave",
           [this](std::string& m) { return db_->SaveFieldDef(m); }, 0);
    DbMenu(layout->addAction(ToQt("読込(&R)")), "MenuLayoutLoad",
           [this](std::string& m) { return db_->LoadFieldDef(m); }, 0);
    menuTableEmpty_ = DbMenu(db->addAction(ToQt("テーブル消去(&E)")), "MenuTableEmpty",
                             [this](std::string& m) { return db_->EmptyTable(m); }, 0);
    menuTableDrop_ = DbMenu(db->addAction(ToQt("テーブル削除(&D)")), "MenuTableDrop",
                            [this](std::string& m) { return db_->DropTable(m); }, 0);
    QMenu* field = bar->addMenu(ToQt("フィールド定義(&F)"));
    // The field commands report in panel 1, the table commands above in panel 0.
    menuFieldAdd_ = DbMenu(field->addAction(ToQt("追加(&I)")), "MenuFieldAdd",
                           [this](std::string& m) { return db_->AddTBLField(m); }, 1);
    menuFieldDrop_ = DbMenu(field->addAction(ToQt("削除(&D)")), "MenuFieldDrop", [this](std::string& m) {
        // Brings up the tab whose check marks name the fields to drop. DbMenu has already copied
        // those marks into the model when this runs.
        host_->ShowPage(tolvane::kTabDB);
        pageDB_->setCurrentIndex(kField);
        return db_->DropTBLField(m);
    }, 1);
    // Gives the new actions their starting state; an earlier call may have found no actions to
    // set.
    DbMenuEnabling();
}

void TDBPage::FromSettings(const tolvane::TDataSettings& s) {
    db_->db = {s.EditServerName, s.EditDatabase, s.EditDBUser, s.EditPassword};
    db_->SetTable(s.ComboTable);
    db_->jouken = s.EditJouken;
    // A text that is no number gives 30, and "0" gives 1. Too large a value is cut by the spin box
    // in DbToControls, whose signal writes it back: "500" ends as 256 here, while the display
    // length allows up to 999.
    db_->defaultSize = std::max(1, StrToIntDef(s.SpStSize, 30));
    db_->defaultDisp = std::max(1, StrToIntDef(s.SpStDisp, 30));
    editSQL_->setText(ToQt(s.EditSQL));
    DbToControls();
}

void TDBPage::ToSettings(tolvane::TDataSettings& s) {
    // Takes the edits into the model first, because the settings are filled from there. The two
    // default sizes are already current, kept so by their spin boxes, and the SQL path is read
    // from its field as the model has no copy.
    DbFromControls();
    s.EditServerName = db_->db.server;
    s.EditDatabase = db_->db.database;
    s.EditDBUser = db_->db.user;
    s.EditPassword = db_->db.password;
    s.ComboTable = db_->table;
    s.EditJouken = db_->jouken;
    s.SpStSize = std::to_string(db_->defaultSize);
    s.SpStDisp = std::to_string(db_->defaultDisp);
    s.EditSQL = FromQt(editSQL_->text());
}

void TDBPage::DefaultDatabase(const std::string& path) {
    // Fills an empty field only, so a database from the settings is kept. The model learns of the
    // path at the next DbFromControls.
    if (editDatabase_->text().isEmpty()) editDatabase_->setText(ToQt(path));
}

std::string TDBPage::TableName() const { return FromQt(comboTable_->currentText()); }

// isHidden gives the box's own state even while its page is not on screen, so each call really
// switches it.
void TDBPage::ToggleJouken() { ckJouken_->setVisible(ckJouken_->isHidden()); }

bool TDBPage::Pictures() const { return ckGazou_->isChecked(); }

void TDBPage::ShowPicture(const QImage& image) {
    // Fitted into the 105 by 105 label with its proportions kept: a 320 by 200 picture becomes
    // about 105 by 66.
    imageH_->setPixmap(QPixmap::fromImage(image).scaled(imageH_->size(), Qt::KeepAspectRatio));
}

// The field display's check marks, display lengths and names are the
// owner's: they go back into the model's lists.
void TDBPage::DisplayFromControls() {
    tolvane::TFieldDisplay& d = db_->display;
    // Bounded by both sides, as the model may hold more or fewer names than the table has rows.
    for (int i = 0; i < ckListMain_->rowCount() && i < static_cast<int>(d.names.size()); ++i) {
        if (FromQt(ckListMain_->item(i, 0)->text()) != d.names[i]) return;  // a display the window has not shown
        // checked is indexed without a test, here and in ShowFieldDisplay, so it has to hold an
        // entry for every name; the display lengths and names may be shorter lists.
        d.checked[i] = ckListMain_->item(i, 0)->checkState() == Qt::Checked;
        if (static_cast<int>(d.length.size()) > i) d.length[i] = FromQt(ckListMain_->item(i, kColLength)->text());
        if (static_cast<int>(d.dispName.size()) > i)
            d.dispName[i] = FromQt(ckListMain_->item(i, kColDispName)->text());
    }
}

void TDBPage::DbFromControls() {
    db_->db = {FromQt(editServerName_->text()), FromQt(editDatabase_->text()), FromQt(editDBUser_->text()),
               FromQt(editPassword_->text())};
    // Assigned directly and not through SetTable, so the layout name is taken from its own field
    // in the next line, with whatever the user typed there.
    db_->table = FromQt(comboTable_->currentText());
    db_->layoutName = FromQt(editHyouji_->text());
    db_->jouken = FromQt(editJouken_->text());
    // The action is made last in the constructor, hence the test of the pointer.
    db_->sqlOnly = sqlShow_ && sqlShow_->isChecked();
    DisplayFromControls();
}

void TDBPage::DbToControls() {
    editServerName_->setText(ToQt(db_->db.server));
    editDatabase_->setText(ToQt(db_->db.database));
    editDBUser_->setText(ToQt(db_->db.user));
    editPassword_->setText(ToQt(db_->db.password));
    const std::string table = db_->table, layout = db_->layoutName;
    // Clearing and refilling an editable combo changes its text, first to empty and then to the
    // first table. Without the block each change would reach SetTable and replace the model's
    // table name.
    comboTable_->blockSignals(true);
    comboTable_->clear();
    for (const std::string& t : db_->tables) comboTable_->addItem(ToQt(t));
    // Set as text and not as an index, so a table name that is not in the list is shown too.
    comboTable_->setEditText(ToQt(table));
    comboTable_->blockSignals(false);
    editHyouji_->setText(ToQt(layout));
    editJouken_->setText(ToQt(db_->jouken));
    ckDatabase_->setChecked(db_->Connected());
    // In an exclusive group the pressed button cannot be unchecked directly, but checking the
    // other one releases it. The two calls together therefore give the right picture in both
    // directions, and neither sends idClicked.
    btConnect_->setChecked(db_->Connected());
    btKaijo_->setChecked(!db_->Connected());
    ckGazou_->setChecked(db_->picture);
    spStSize_->setValue(db_->defaultSize);
    spStDisp_->setValue(db_->defaultDisp);
    DbMenuEnabling();
    GridFollowsTable();
    // An empty memo in the model leaves alone what the user has typed in the SQL tab.
    if (!db_->memo.empty()) {
        std::string text;
        for (const std::string& line : db_->memo) text += line + "\n";
        memo1_->setPlainText(ToQt(text));
    }
}

void TDBPage::ShowFieldList() {
    // Deletes the old items, so pointers to them must not be kept over this call; the selection
    // goes with them.
    lView_->clear();
    for (const tolvane::TFieldRow& r : db_->fields) {
        QStringList cols;
        // The same order as kColumns.
        for (const std::string* c : {&r.number, &r.name, &r.type, &r.size, &r.hissu, &r.primary, &r.kanji, &r.ix,
                                     &r.sample})
            cols << ToQt(*c);
        lView_->addTopLevelItem(new QTreeWidgetItem(cols));
    }
    for (int c = 0; c < lView_->columnCount(); ++c) lView_->resizeColumnToContents(c);
}

void TDBPage::ShowFieldDisplay() {
    const tolvane::TFieldDisplay& d = db_->display;
    ckListMain_->setRowCount(static_cast<int>(d.names.size()));
    // The lists beside names may be shorter; a missing entry becomes an empty cell instead of a
    // read past the end.
    const auto at = [](const std::vector<std::string>& list, std::size_t i) {
        return i < list.size() ? list[i] : std::string();
    };
    for (std::size_t i = 0; i < d.names.size(); ++i) {
        const std::string cells[kDisplayColumnCount] = {d.names[i], at(d.zoku, i),     at(d.nagasa, i),
                                                        at(d.length, i), at(d.dispName, i), at(d.type, i),
                                                        at(d.kanji, i), at(d.data, i)};
        for (int c = 0; c < kDisplayColumnCount; ++c) {
            auto* item = new QTableWidgetItem(ToQt(cells[c]));
            if (c != kColLength && c != kColDispName) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            // Only the first column carries the check box, which is where DisplayFromControls
            // looks for it.
            if (c == 0) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(d.checked[i] ? Qt::Checked : Qt::Unchecked);
            }
            ckListMain_->setItem(static_cast<int>(i), c, item);
        }
    }
    ckListMain_->resizeColumnsToContents();
    // Follows the model, as does the drop command set in DbMenuEnabling, so both open up once
    // there is a display to work on.
    btHannei_->setEnabled(d.shown);
    DbMenuEnabling();
}

// Wraps a model command as a menu action: controls into the model, command, message, then
// everything shown again. The refresh does not depend on the command's result, so the window also
// shows the state a failed command left behind.
QAction* TDBPage::DbMenu(QAction* action, const char* name, std::function<bool(std::string&)> op, int panel) {
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, op, panel] {
        DbFromControls();
        std::string m;
        op(m);
        // An empty message leaves the panel's present text standing.
        if (!m.empty()) host_->SetPanel(panel, m);
        DbToControls();
        ShowFieldList();
    });
    return action;
}

// The grid shows the table component while it is open: a command that
// closed, emptied, dropped or reopened it leaves no rows of the old state.
void TDBPage::GridFollowsTable() {
    fb::Table& t = db_->DM().TblDB;
    // A closed table is passed as null, which empties the grid. The columns are applied afterwards
    // because they belong to the table just set.
    gridModel_->SetTable(t.Active() ? &t : nullptr);
    grid_->ApplyColumns();
}

// The table commands work on the connected database; dropping fields also
// needs the field display whose check marks name them.
void TDBPage::DbMenuEnabling() {
    const bool connected = db_->Connected();
    // The pointers are tested because DbToControls also calls this, possibly before AddMenus has
    // created the actions.
    for (QAction* a : {menuTableEmpty_, menuTableDrop_, menuFieldAdd_})
        if (a) a->setEnabled(connected);
    if (menuFieldDrop_) menuFieldDrop_->setEnabled(connected && db_->display.shown);
}

void TDBPage::BtConnectClick(int tag) {
    DbFromControls();
    db_->BtConnectClick(tag);
    // Shows the state actually reached: if no connection came about, the check mark and the
    // pressed button go back to released.
    DbToControls();
}

void TDBPage::BtLayoutClick() {
    DbFromControls();
    const TImportTargets t = host_->ImportTargets();
    db_->LayoutFromTargets(t.fields, t.serial, t.dataName);
    // Drawn apart from DbToControls, which does not touch the field list.
    ShowFieldList();
    DbToControls();
}

void TDBPage::BtTableLayoutClick() {
    host_->ShowPage(tolvane::kTabDB);
    pageDB_->setCurrentIndex(kCreate);
    BtLayoutClick();
    GuideReporter().SendGuide("Tolvane", "TableLayout", true);
    // Written after BtLayoutClick, because the model can write to the same panels through its
    // status callback and would otherwise replace these texts.
    host_->SetPanel(0, "テーブル作成用フィールド定義準備完了");
    host_->SetPanel(1, db_->db.server + " / " + db_->db.database);
}

void TDBPage::BtEntryLayoutClick() {
    DbFromControls();
    std::string m;
    const TImportTargets t = host_->ImportTargets();
    db_->BtEntryLayoutClick(t.fields, t.serial, t.dataName, m);
}

bool TDBPage::BtTableClick() {
    DbFromControls();
    std::string m;
    // Taken before CreateTable, so the choice of tab rests on the state at the click. Without a
    // connection the basic tab comes up, where one can be made.
    const bool connected = db_->Connected();
    const bool made = db_->CreateTable(m);
    if (!connected) pageDB_->setCurrentIndex(kBasic);
    DbToControls();
    return made;
}

void TDBPage::BtOpenClick() {
    DbFromControls();
    std::string m;
    db_->OpenTable(m);
    host_->SetPanel(0, m);
    // The table's own state decides what is shown, so an open that failed leaves the grid empty.
    GridFollowsTable();
}

void TDBPage::BtCloseClick() {
    std::string m;
    // The grid lets go of the table before it is closed, so it cannot read rows from a table that
    // is going away.
    gridModel_->SetTable(nullptr);
    db_->CloseTable(m);
    host_->SetPanel(0, m);
    GridFollowsTable();
}

void TDBPage::BtHyoujiClick() {
    DbFromControls();
    std::string m;
    db_->HyoujiField(m);
    host_->SetPanel(1, m);
    // Runs after the model has built the display; DbFromControls above has already passed on the
    // layout name it is asked for.
    ShowFieldDisplay();
    GridFollowsTable();
    pageDB_->setCurrentIndex(kField);
}

void TDBPage::BtHanneiClick() {
    // Brings the check marks, display lengths and names edited in the table into the model;
    // without it the save would miss them.
    DbFromControls();
    std::string m;
    db_->BtHanneiClick(m);
}
