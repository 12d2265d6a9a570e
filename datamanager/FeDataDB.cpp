// The database page of the main window: the controls of the page "基本設定",
// the field list and its editor, the field display, the table view and the
// free SQL page, bound to the model TDbModel.
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "datamanager/DmLog.h"
#include "datamanager/FeData.h"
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

// Keeps the controls of the database page and the model behind `db_` in step in both directions. A
// command typically runs DbFromControls to copy the boxes into the model, calls the model, then
// redraws from it with DbToControls, ShowFieldList, ShowFieldDisplay or GridFollowsTable,
// whichever its result touches. The model holds the truth: the field list and the field display
// are rebuilt from its vectors, and list handlers change the vector first. A few boxes, such as
// the table name and the standard sizes, write to the model as soon as they change.
const char* const kColumns[] = {"連番", "ﾌｨｰﾙﾄﾞ名称", "タイプ", "サイズ", "入力必須", "ﾌﾟﾗｲﾏﾘｰｷｰ", "漢字", "ix", "サンプル"};

// The field display's parallel lists side by side; the display lengths and
// names (columns 3 and 4) are the owner's to edit.
const char* const kDisplayColumns[] = {"ﾌｨｰﾙﾄﾞ名（表示対象）", "属性", "バイト数", "表示長", "ラベル名称", "タイプ",
                                       "漢字", "データ"};
// Must equal the number of captions above; it is also the size of the row array in
// ShowFieldDisplay, so a new column needs a caption, this count and a cell there.
constexpr int kDisplayColumnCount = 8;
constexpr int kColLength = 3, kColDispName = 4;

// Adds one tab and hands its vertical layout back through `layout`. The callers reuse a single
// QLayout pointer for page after page, so whatever belongs to a page has to be added before the
// next call.
QWidget* Page(QTabWidget* tabs, const char* name, const char* caption, QLayout*& layout) {
    auto* w = new QWidget(tabs);
    w->setObjectName(name);
    layout = new QVBoxLayout(w);
    tabs->addTab(w, ToQt(caption));
    return w;
}

}  // namespace

// Builds the page without a parent, so the caller has to place the returned widget. Handlers are
// connected while later controls do not exist yet; a handler that can fire during the building
// must test for that.
QWidget* TFormData::BuildDBPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(ToQt("テーブル"), page));
    comboTable_ = new QComboBox(page);
    comboTable_->setObjectName("ComboTable");
    comboTable_->setEditable(true);
    comboTable_->setMinimumWidth(160);
    top->addWidget(comboTable_);
    // Runs on typing as well as on choosing from the list. The layout name box then takes whatever
    // the model holds after SetTable. The null test is needed because this box is built before
    // `editHyouji_`, which belongs to a later tab.
    connect(comboTable_, &QComboBox::editTextChanged, this, [this](const QString& t) {
        db_->SetTable(FromQt(t));
        if (editHyouji_) editHyouji_->setText(ToQt(db_->layoutName));
    });
    ckDatabase_ = AddCheck(page, top, "CkDatabase", "ＤＢグループへの接続");
    // The check box acts as a switch on the real connection, not on its own mark: connected gives
    // tag 1 (release), otherwise tag 0 (connect). `clicked` comes from the user only, so the
    // setChecked in DbToControls does not start another connect.
    connect(ckDatabase_, &QCheckBox::clicked, this, [this] { BtConnectClick(db_->Connected() ? 1 : 0); });
    connect(AddButton(page, top, "BtDBTorikomi", "データファイル　＝＞　テーブルへ取込"), &QPushButton::clicked, this,
            [this] { BtImportClick(true); });
    connect(AddButton(page, top, "BtTable", "テーブル作成"), &QPushButton::clicked, this, [this] { BtTableClick(); });
    top->addStretch();
    v->addLayout(top);

    // The order in which the tabs are added is fixed by the handlers that select them by number: 0
    // is the basic settings, 1 the table creation, 2 the field display. A tab inserted before
    // these shifts the numbers.
    pageDB_ = new QTabWidget(page);
    pageDB_->setObjectName("PageDB");
    v->addWidget(pageDB_, 1);
    QLayout* l = nullptr;

    // 基本設定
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
    // The dialog starts in the folder of the database named now. A cancelled dialog leaves the box
    // as it was, and a chosen path reaches the model only with the next DbFromControls.
    connect(chooseDB, &QPushButton::clicked, this, [this] {
        std::string path;
        const std::string cur = FromQt(editDatabase_->text());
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
    // The ids are the tags BtConnectClick receives: 0 connects, 1 releases. The group is
    // exclusive, so exactly one of the two stays pressed once the release button has been checked
    // below.
    group->addButton(btConnect_, 0);
    group->addButton(btKaijo_, 1);
    btKaijo_->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, [this](int tag) { BtConnectClick(tag); });
    form2->addStretch();
    grid->addLayout(form2, 4, 1);
    grid->setColumnStretch(1, 1);
    l->addWidget(info);
    // `l` is a plain QLayout pointer, which has no addStretch; the cast holds because Page creates
    // a QVBoxLayout.
    static_cast<QVBoxLayout*>(l)->addStretch();

    // テーブル新規作成
    QWidget* create = Page(pageDB_, "TabCreate", "テーブル新規作成", l);
    lView_ = new QTreeWidget(create);
    lView_->setObjectName("LView");
    lView_->setRootIsDecorated(false);
    QStringList heads;
    for (const char* c : kColumns) heads << ToQt(c);
    lView_->setHeaderLabels(heads);
    l->addWidget(lView_);
    auto* ed = new QHBoxLayout;
    // The number and the primary-key mark are shown, not typed: "追加" numbers
    // the fields and marks the first one.
    spNumber_ = new QSpinBox(create);
    spNumber_->setObjectName("SpNumber");
    spNumber_->setRange(1, 256);
    spNumber_->setEnabled(false);
    ed->addWidget(spNumber_);
    ed->addWidget(new QLabel(ToQt("ﾌｨｰﾙﾄﾞ名称"), create));
    editFieldName_ = AddEdit(create, ed, "EditFieldName");
    comboType_ = new QComboBox(create);
    comboType_->setObjectName("ComboType");
    // The position in this box is the index into TolvaneDBTypes. It is what a field row stores as
    // text in `ix`, so the items must keep the order of that table.
    for (const tolvane::TDBType& t : tolvane::TolvaneDBTypes) comboType_->addItem(ToQt(t.name));
    ed->addWidget(comboType_);
    ckHissu_ = AddCheck(create, ed, "CkHissu", "入力必須");
    spSize_ = new QSpinBox(create);
    spSize_->setObjectName("SpSize");
    spSize_->setRange(1, 256);
    spSize_->setValue(30);
    ed->addWidget(spSize_);
    ckKanji_ = AddCheck(create, ed, "CkKanji", "漢字を使用する");
    ckPrimaryKey_ = AddCheck(create, ed, "CkPrimaryKey", "プライマリーキー");
    ckPrimaryKey_->setEnabled(false);
    ckGazou_ = AddCheck(create, ed, "CkTorikomiGazou", "画像有り");
    connect(ckGazou_, &QCheckBox::toggled, this, [this](bool on) { db_->picture = on; });
    imageH_ = new QLabel(create);
    imageH_->setObjectName("ImageH");
    imageH_->setFixedSize(105, 105);
    imageH_->setFrameShape(QFrame::Box);
    ed->addWidget(imageH_);
    // Shows only the inputs the chosen type uses: the size for sized types, the kanji mark for
    // sized types and for 7 and 8. It also sets the kanji mark anew, so code that wants another
    // mark has to set it after the type.
    const auto typeChosen = [this](int ix) {
        const bool sized = tolvane::DBTypeSized(ix);
        const bool blob = ix == 7 || ix == 8;
        spSize_->setVisible(sized);
        ckKanji_->setVisible(sized || blob);
        ckKanji_->setChecked(sized || blob);
    };
    connect(comboType_, qOverload<int>(&QComboBox::currentIndexChanged), this, typeChosen);
    // The first item became current while the box was filled, before the connection existed, so
    // the first state is set by hand.
    typeChosen(comboType_->currentIndex());
    ed->addSpacing(12);
    ed->addWidget(new QLabel(ToQt("サイズの標準値"), create));
    spStSize_ = new QSpinBox(create);
    spStSize_->setObjectName("SpStSize");
    spStSize_->setRange(1, 256);
    ed->addWidget(spStSize_);
    // Connected after setRange on purpose of order: raising the minimum to 1 moves the box from 0
    // to 1, and that change must not overwrite the model's standard size.
    connect(spStSize_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) { db_->defaultSize = v; });
    l->addItem(ed);
    auto* bt = new QHBoxLayout;
    // Makes a row from the editor, leaving number, primary key and sample empty for the caller to
    // fill. The size test uses isHidden, which tells whether typeChosen hid the box; isVisible
    // would also be false while the whole tab is not on display. A type without a size therefore
    // gets "" and a sized one, for example, "30".
    auto rowOfEditor = [this]() {
        const int ix = comboType_->currentIndex();
        const char* maru = "○";
        return tolvane::TFieldRow{"", FromQt(editFieldName_->text()), tolvane::TolvaneDBTypes[ix].name,
                                  spSize_->isHidden() ? "" : std::to_string(spSize_->value()),
                                  ckHissu_->isChecked() ? maru : "", "", ckKanji_->isChecked() ? maru : "",
                                  std::to_string(ix), ""};
    };
    connect(AddButton(create, bt, "BtAdd", "追加"), &QPushButton::clicked, this, [this, rowOfEditor] {
        tolvane::TFieldRow r = rowOfEditor();
        r.number = std::to_string(db_->fields.size() + 1);
        if (db_->fields.empty()) r.primary = "○";
        db_->fields.push_back(r);
        ShowFieldList();
    });
    connect(AddButton(create, bt, "BtChange", "変更"), &QPushButton::clicked, this, [this, rowOfEditor] {
        // The tree row number is also the index into `db_->fields`, because ShowFieldList adds the
        // rows in vector order. Without a current item the result is -1 and nothing changes.
        const int i = lView_->indexOfTopLevelItem(lView_->currentItem());
        if (i < 0) return;
        tolvane::TFieldRow r = rowOfEditor();
        // Number and key mark come from the two disabled controls, which a click on the row has
        // filled; the sample has no control at all and is carried over from the old row, or it
        // would be lost.
        r.number = std::to_string(spNumber_->value());
        r.primary = ckPrimaryKey_->isChecked() ? "○" : "";
        r.sample = db_->fields[i].sample;
        db_->fields[i] = r;
        ShowFieldList();
    });
    connect(AddButton(create, bt, "BtDel", "削除"), &QPushButton::clicked, this, [this] {
        const int i = lView_->indexOfTopLevelItem(lView_->currentItem());
        if (i < 0) return;
        db_->fields.erase(db_->fields.begin() + i);
        ShowFieldList();
    });
    connect(AddButton(create, bt, "BtAllClear", "全消去"), &QPushButton::clicked, this, [this] {
        db_->fields.clear();
        ShowFieldList();
    });
    connect(AddButton(create, bt, "BtLayout", "ﾚｲｱｳﾄ取込"), &QPushButton::clicked, this, [this] { BtLayoutClick(); });
    // The controls go to the model first, so the definition is saved under the table and names on
    // display now.
    connect(AddButton(create, bt, "BtDefSave", "定義保存"), &QPushButton::clicked, this, [this] {
        DbFromControls();
        std::string m;
        db_->SaveFieldDef(m);
    });
    connect(AddButton(create, bt, "BtDefLoad", "定義読込"), &QPushButton::clicked, this, [this] {
        DbFromControls();
        std::string m;
        // The list is redrawn only after a successful load; otherwise the rows on display stay.
        if (db_->LoadFieldDef(m)) ShowFieldList();
    });
    connect(lView_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const int i = lView_->indexOfTopLevelItem(item);
        if (i < 0) return;
        const tolvane::TFieldRow& r = db_->fields[i];
        // Numbers are stored as text and brought into range here: an empty number becomes 1, an
        // `ix` of "" becomes 0 and one of "12" becomes 8. The type must be set before the kanji
        // mark, since a change of type runs typeChosen, which ticks or clears that mark by itself.
        spNumber_->setValue(std::max(1, StrToIntDef(r.number, 0)));
        ckPrimaryKey_->setChecked(!r.primary.empty());
        editFieldName_->setText(ToQt(r.name));
        comboType_->setCurrentIndex(std::max(0, std::min(8, StrToIntDef(r.ix, 0))));
        if (!r.size.empty()) spSize_->setValue(std::max(1, StrToIntDef(r.size, 0)));
        ckHissu_->setChecked(!r.hissu.empty());
        ckKanji_->setChecked(!r.kanji.empty());
    });
    l->addItem(bt);

    // フィールド設定
    QWidget* disp = Page(pageDB_, "TabField", "フィールド設定", l);
    ckListMain_ = new QTableWidget(0, kDisplayColumnCount, disp);
    ckListMain_->setObjectName("CkListMain");
    QStringList dispHeads;
    for (const char* c : kDisplayColumns) dispHeads << ToQt(c);
    ckListMain_->setHorizontalHeaderLabels(dispHeads);
    ckListMain_->verticalHeader()->hide();
    ckListMain_->horizontalHeader()->setStretchLastSection(true);
    // These triggers apply to the whole table; ShowFieldDisplay takes the editable flag from all
    // columns but the display length and the label, so only those two open an editor.
    ckListMain_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                 QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    l->addWidget(ckListMain_);
    auto* dr = new QHBoxLayout;
    dr->addWidget(new QLabel(ToQt("表示設定名称"), disp));
    editHyouji_ = AddEdit(disp, dr, "EditHyouji");
    editHyouji_->setText("disp");
    connect(AddButton(disp, dr, "BtHyouji", "表示"), &QPushButton::clicked, this, [this] { BtHyoujiClick(); });
    btHannei_ = AddButton(disp, dr, "BtHannei", "設定保存");
    // Stays off until ShowFieldDisplay finds a display that has been shown.
    btHannei_->setEnabled(false);
    connect(btHannei_, &QPushButton::clicked, this, [this] { BtHanneiClick(); });
    dr->addWidget(new QLabel(ToQt("表示長の標準値"), disp));
    spStDisp_ = new QSpinBox(disp);
    spStDisp_->setObjectName("SpStDisp");
    spStDisp_->setRange(1, 999);
    dr->addWidget(spStDisp_);
    connect(spStDisp_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) { db_->defaultDisp = v; });
    dr->addSpacing(12);
    QCheckBox* ckJouken = AddCheck(disp, dr, "CkJouken", "条件の保存/読込");
    auto* joukenBox = new QGroupBox(ToQt("データベース条件"), disp);
    joukenBox->setObjectName("GroupJouken");
    auto* jr = new QHBoxLayout(joukenBox);
    jr->addWidget(new QLabel(ToQt("条件名"), joukenBox));
    editJouken_ = AddEdit(joukenBox, jr, "EditJouken");
    dr->addWidget(joukenBox);
    joukenBox->setVisible(false);
    connect(ckJouken, &QCheckBox::toggled, joukenBox, &QWidget::setVisible);
    connect(AddButton(joukenBox, jr, "BtJoukenSave", "保存(&S)"), &QPushButton::clicked, this, [this] {
        DbFromControls();
        std::string m;
        db_->SaveJouken(m);
    });
    // The condition name has to reach the model before the load. Afterwards both redraws are
    // needed: boxes still holding old values would be copied back over the loaded ones by the next
    // DbFromControls.
    connect(AddButton(joukenBox, jr, "BtJoukenLoad", "読込(&R)"), &QPushButton::clicked, this, [this] {
        DbFromControls();
        std::string m;
        db_->LoadJouken(m);
        DbToControls();
        ShowFieldDisplay();
    });
    l->addItem(dr);

    // テーブル指定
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
    // The grid gets its model before the navigator is tied to the grid; the table itself is
    // attached later by GridFollowsTable, while it is open.
    grid_->SetModel(gridModel_);
    nav->SetGrid(grid_);
    l->addWidget(grid_);

    // SQL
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
        // The path stays in the box even if the file cannot be read, but the statement text is
        // replaced only after a successful read.
        if (pfs::ReadFile(path, data)) memo1_->setPlainText(ToQt(data));
    });
    connect(AddButton(sql, sr, "Button38", "実行"), &QPushButton::clicked, this, [this] {
        // Only the statement text is copied to the model here, not the other boxes. The grid is
        // brought in line afterwards, as a statement can change what the open table shows.
        db_->memo = SplitLines(FromQt(memo1_->toPlainText()));
        std::string m;
        db_->GoExecSQL(m);
        SetPanel(0, m);
        GridFollowsTable();
    });
    l->addItem(sr);
    return page;
}

// The field display's check marks, display lengths and names are the
// owner's: they go back into the model's lists.
void TFormData::DisplayFromControls() {
    tolvane::TFieldDisplay& d = db_->display;
    for (int i = 0; i < ckListMain_->rowCount() && i < static_cast<int>(d.names.size()); ++i) {
        // Compares the name in the row with the model's. If they differ, the model already holds
        // another display, and copying the old marks and lengths would spoil it.
        if (FromQt(ckListMain_->item(i, 0)->text()) != d.names[i]) return;  // a display the window has not shown
        d.checked[i] = ckListMain_->item(i, 0)->checkState() == Qt::Checked;
        // `length` and `dispName` may be shorter than `names`: with three names and two lengths,
        // the third row returns its check mark but no length. `checked` needs one entry for each
        // name.
        if (static_cast<int>(d.length.size()) > i) d.length[i] = FromQt(ckListMain_->item(i, kColLength)->text());
        if (static_cast<int>(d.dispName.size()) > i)
            d.dispName[i] = FromQt(ckListMain_->item(i, kColDispName)->text());
    }
}

// Call this before a model command that depends on the boxes. The table name is assigned directly
// instead of through SetTable, and the layout name then comes from its own box, so a layout name
// typed by the user is kept.
void TFormData::DbFromControls() {
    db_->db = {FromQt(editServerName_->text()), FromQt(editDatabase_->text()), FromQt(editDBUser_->text()),
               FromQt(editPassword_->text())};
    db_->table = FromQt(comboTable_->currentText());
    db_->layoutName = FromQt(editHyouji_->text());
    db_->jouken = FromQt(editJouken_->text());
    // A null `sqlShow_` counts as not checked.
    db_->sqlOnly = sqlShow_ && sqlShow_->isChecked();
    DisplayFromControls();
}

// The reverse of DbFromControls, without the field list and the field display, which callers
// redraw themselves when a command has changed them.
void TFormData::DbToControls() {
    editServerName_->setText(ToQt(db_->db.server));
    editDatabase_->setText(ToQt(db_->db.database));
    editDBUser_->setText(ToQt(db_->db.user));
    editPassword_->setText(ToQt(db_->db.password));
    const std::string table = db_->table, layout = db_->layoutName;
    // Without the block, clear and addItem would change the edit text and send an empty name, then
    // the first table, through SetTable into the model. The wanted name is put back before signals
    // are released.
    comboTable_->blockSignals(true);
    comboTable_->clear();
    for (const std::string& t : db_->tables) comboTable_->addItem(ToQt(t));
    comboTable_->setEditText(ToQt(table));
    comboTable_->blockSignals(false);
    editHyouji_->setText(ToQt(layout));
    editJouken_->setText(ToQt(db_->jouken));
    ckDatabase_->setChecked(db_->Connected());
    // Both calls are needed because an exclusive group refuses to uncheck its pressed button.
    // After a release, the first call has no effect and the second presses the release button,
    // which lifts the other.
    btConnect_->setChecked(db_->Connected());
    btKaijo_->setChecked(!db_->Connected());
    ckGazou_->setChecked(db_->picture);
    spStSize_->setValue(db_->defaultSize);
    spStDisp_->setValue(db_->defaultDisp);
    DbMenuEnabling();
    GridFollowsTable();
    // An empty memo in the model leaves the user's text alone. Otherwise each line gets a line
    // end, so "a" and "b" become "a\nb\n".
    if (!db_->memo.empty()) {
        std::string text;
        for (const std::string& line : db_->memo) text += line + "\n";
        memo1_->setPlainText(ToQt(text));
    }
}

// Rebuilds the tree from the model. The cells must follow the order of kColumns, and the rows the
// order of the vector, because the editor's buttons use the row number as index.
void TFormData::ShowFieldList() {
    lView_->clear();
    for (const tolvane::TFieldRow& r : db_->fields) {
        QStringList cols;
        for (const std::string* c : {&r.number, &r.name, &r.type, &r.size, &r.hissu, &r.primary, &r.kanji, &r.ix,
                                     &r.sample})
            cols << ToQt(*c);
        lView_->addTopLevelItem(new QTreeWidgetItem(cols));
    }
    for (int c = 0; c < lView_->columnCount(); ++c) lView_->resizeColumnToContents(c);
}

void TFormData::ShowFieldDisplay() {
    const tolvane::TFieldDisplay& d = db_->display;
    ckListMain_->setRowCount(static_cast<int>(d.names.size()));
    // The lists beside `names` may be shorter; a cell without a value is left empty instead of
    // reading past the end.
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
            if (c == 0) {
                // Only the name column carries the check mark, and DisplayFromControls reads it
                // back from there.
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(d.checked[i] ? Qt::Checked : Qt::Unchecked);
            }
            ckListMain_->setItem(static_cast<int>(i), c, item);
        }
    }
    ckListMain_->resizeColumnsToContents();
    btHannei_->setEnabled(d.shown);
    DbMenuEnabling();
}

// Ties a menu action to a model operation and returns the action for the caller to keep. `op` is
// captured by value because it runs long after this call has ended. The controls and the field
// list are redrawn whether or not it succeeds, and an empty message leaves the panel's text
// standing.
QAction* TFormData::DbMenu(QAction* action, const char* name, std::function<bool(std::string&)> op, int panel) {
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, op, panel] {
        DbFromControls();
        std::string m;
        op(m);
        if (!m.empty()) SetPanel(panel, m);
        DbToControls();
        ShowFieldList();
    });
    return action;
}

// The grid shows the table component while it is open: a command that
// closed, emptied, dropped or reopened it leaves no rows of the old state.
void TFormData::GridFollowsTable() {
    fb::Table& t = db_->DM().TblDB;
    // The model gets a pointer to the module's own table component, or null while it is closed.
    // The columns are applied after that, so they match the table just set.
    gridModel_->SetTable(t.Active() ? &t : nullptr);
    grid_->ApplyColumns();
}

// The table commands work on the connected database; dropping fields also
// needs the field display whose check marks name them.
void TFormData::DbMenuEnabling() {
    const bool connected = db_->Connected();
    // The actions are tested for null, so this can be called before the menus exist.
    for (QAction* a : {menuTableEmpty_, menuTableDrop_, menuFieldAdd_})
        if (a) a->setEnabled(connected);
    if (menuFieldDrop_) menuFieldDrop_->setEnabled(connected && db_->display.shown);
}

// The redraw at the end sets the buttons by the real connection, so after a failed connect the
// release button is pressed again.
void TFormData::BtConnectClick(int tag) {
    DbFromControls();
    db_->BtConnectClick(tag);
    DbToControls();
}

// Derives the field rows from the import page's target list, its `ckSentou_` mark and the data
// name. The import page must therefore be filled in first.
void TFormData::BtLayoutClick() {
    DbFromControls();
    db_->LayoutFromTargets(Import.ListGenerate, ckSentou_->isChecked(), FromQt(editDataname_->text()));
    ShowFieldList();
    DbToControls();
}

// Brings the table creation tab to the front before filling it. Panel 1 names the target, for
// example "srv / a.gdb"; with an empty server name it begins with " / ".
void TFormData::BtTableLayoutClick() {
    pageCon_->setCurrentIndex(tolvane::kTabDB);
    pageDB_->setCurrentIndex(1);
    BtLayoutClick();
    GuideReporter().SendGuide("Tolvane", "TableLayout", true);
    SetPanel(0, "テーブル作成用フィールド定義準備完了");
    SetPanel(1, db_->db.server + " / " + db_->db.database);
}

// Hands over the same three import values as BtLayoutClick, but redraws neither the field list nor
// the boxes.
void TFormData::BtEntryLayoutClick() {
    DbFromControls();
    std::string m;
    db_->BtEntryLayoutClick(Import.ListGenerate, ckSentou_->isChecked(), FromQt(editDataname_->text()), m);
}

bool TFormData::BtTableClick() {
    DbFromControls();
    std::string m;
    // Read before CreateTable, which may itself change the connection. If there was none at the
    // start, the basic settings come to the front, where the connection is made.
    const bool connected = db_->Connected();
    const bool made = db_->CreateTable(m);
    if (!connected) pageDB_->setCurrentIndex(0);
    DbToControls();
    return made;
}

void TFormData::BtOpenClick() {
    DbFromControls();
    std::string m;
    db_->OpenTable(m);
    SetPanel(0, m);
    GridFollowsTable();
}

void TFormData::BtCloseClick() {
    std::string m;
    // The grid lets go of the table before it closes, so it cannot ask for rows in between.
    // GridFollowsTable afterwards attaches it again only if the table is still open.
    gridModel_->SetTable(nullptr);
    db_->CloseTable(m);
    SetPanel(0, m);
    GridFollowsTable();
}

// Fetches the display into the model, fills the table from it and then shows that tab.
// ShowFieldDisplay also decides whether saving the settings and dropping fields are allowed.
void TFormData::BtHyoujiClick() {
    DbFromControls();
    std::string m;
    db_->HyoujiField(m);
    SetPanel(1, m);
    ShowFieldDisplay();
    GridFollowsTable();
    pageDB_->setCurrentIndex(2);
}

void TFormData::BtHanneiClick() {
    // Brings the edited check marks, display lengths and labels into the model, which is what gets
    // saved; without it the save would use the values from before the edits.
    DbFromControls();
    std::string m;
    db_->BtHanneiClick(m);
}
