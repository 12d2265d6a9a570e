#include "sitebuilder/designer/FeEntry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/registry/Registry.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/TextUtil.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/FeLayout.h"
#include "sitebuilder/designer/FeMake.h"
#include "sitebuilder/designer/FrameForms.h"
#include "sitebuilder/designer/FwLayout.h"
#include "sitebuilder/designer/FwProperty.h"
#include "sitebuilder/designer/PopRendou.h"
#include "sitebuilder/designer/QuickDataPage.h"
#include "sitebuilder/designer/QuickLooksPage.h"
#include "sitebuilder/designer/QuickMailPage.h"
#include "sitebuilder/designer/QuickNinshouPage.h"
#include "sitebuilder/designer/QuickOutPage.h"
#include "sitebuilder/frame/EntryDesignerPort.h"

namespace {

constexpr const char* kCaption = "エントリ簡易編集";

const char* const kLabelHeaders[13] = {"種類", "ﾌｫﾝﾄ色", "値", "ｻｲｽﾞ", "MAX", "属性", "関連（識別）",
                                       "リンク", "非表示", "ﾌｧｲﾙ", "行", "列", "ix"};
const char* const kInputHeaders[13] = {"種類", "ｵﾌﾟｼｮﾝ", "値", "表示長", "入力長", "属性", "関連（識別）",
                                       "必須", "非表示", "ﾌｧｲﾙ", "行", "列", "ix"};
const char* const kButtonHeaders[13] = {"種類", "連動", "値", "ﾊﾟﾗﾒｰﾀ", "MAX", "属性", "関連（識別）",
                                        "必須", "非表示", "ﾌｧｲﾙ", "行", "列", "ix"};
// The kinds whose attribute texts ComboSelected offers.
const char* const kAttributeKinds[] = {"テキスト項目", "ラジオグループ", "チェックボックス", "メモエリア",
                                       "出力項目",     "選択項目",       "ラベル",           "ボタン"};

QToolButton* FileButton(QWidget* parent, QLayout* into, const char* name, const char* caption) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setCheckable(true);
    into->addWidget(b);
    return b;
}

QComboBox* Combo(QWidget* parent, const char* name, bool editable) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    return c;
}

QLineEdit* Edit(QWidget* parent, const char* name) { return AddEdit(parent, nullptr, name); }

std::string Text(const QLineEdit* e) { return FromQt(e->text()); }

}  // namespace

TFormEntry* FindFormEntry() { return FindFrameForm<TFormEntry>("FormEntry"); }
TFormEntry* EnsureFormEntry() { return EnsureFrameForm<TFormEntry>("FormEntry"); }

TFormEntry::TFormEntry(QWidget* owner) : QWidget(owner, Qt::Window), colors_(this) {
    setObjectName("FormEntry");
    setWindowTitle(ToQt(kCaption));
    auto* box = new QVBoxLayout(this);
    box->setMenuBar(BuildMenuBar());
    box->addLayout(BuildTopRow());
    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl1");
    const std::pair<QWidget*, const char*> tabs[8] = {
        {looksPage_ = new TQuickLooksPage(q_, colors_, editUser_, [this] { ControlsToBoxes(); }, this),
         "外観設定"},   {BuildLabel(), "ラベル"},     {BuildInput(), "入力項目"},
        {BuildButton(), "ボタン・機能"}, {dataPage_ = new TQuickDataPage(q_, editEntry_, this), "データ形式"},
        {mailPage_ = new TQuickMailPage(q_, this), "メール設定"},
        {ninshouPage_ = new TQuickNinshouPage(q_, this), "認証設定"},
        {outPage_ = new TQuickOutPage(
             q_, [this](std::string& message) { return Window(message); },
             [this](const std::string& text) { SetStatus(text); }, this),
         "出力編集"}};
    for (int k = 0; k < 8; ++k) {
        tab_[k] = tabs[k].first;
        pages_->addTab(tab_[k], ToQt(tabs[k].second));
    }
    box->addWidget(pages_, 1);
    box->addLayout(BuildBottomRow());
    connect(ninshouPage_->MakeKanriButton(), &QPushButton::clicked, this, [this] { MakeKanriEntry(); });
    for (int page = 0; page < 3; ++page) {
        connect(list_[page], &QTreeWidget::currentItemChanged, this, [this, page] { SelectionChanged(page); });
        connect(list_[page], &QTreeWidget::itemClicked, this, [this, page] { SelectionChanged(page); });
    }
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    q_.LoadSettings(r);
    move(r.ReadInteger("Window", "fmEntry.Left", 120), r.ReadInteger("Window", "fmEntry.Top", 80));
    resize(760, 560);
    q_.Initial();
    BoxesToControls();
    ListsToControls();
    for (int page = 0; page < 3; ++page) AreaToControls(page);
    pages_->setCurrentWidget(tab_[0]);
    buttonPages_->setCurrentIndex(0);
}

QMenuBar* TFormEntry::BuildMenuBar() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName("MainMenu");
    QMenu* view = bar->addMenu(ToQt("表示(&L)"));
    QAction* d1 = view->addAction(ToQt("データ取込画面(&D)"));
    d1->setObjectName("D1");
    debug_ = bar->addMenu(ToQt("デバッグ(&D)"));
    debug_->setObjectName("MenuDebug");
    QAction* h1 = debug_->addAction(ToQt("表示(&H)"));
    h1->setObjectName("H1");
    QAction* e1 = debug_->addAction(ToQt("エントリ表示(&E)"));
    e1->setObjectName("E1");
    connect(d1, &QAction::triggered, this, [this] { ProcDataTorikomi(false, "", "", ""); });
    connect(h1, &QAction::triggered, this, [this] {
        WriteLog(" len:" + Text(inLen_) + " max:" + Text(inMax_));
        EnsureFormMemo()->show();
    });
    connect(e1, &QAction::triggered, this, [this] { DumpEntry(); });
    return bar;
}

QHBoxLayout* TFormEntry::BuildTopRow() {
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(ToQt("ユーザー"), this));
    editUser_ = AddEdit(this, top, "EditEtUser");
    top->addWidget(new QLabel(ToQt("エントリ"), this));
    editEntry_ = AddEdit(this, top, "EditEtEntry");
    QPushButton* restart = AddButton(this, top, "Button7", "最初からやり直し");
    top->addStretch(1);
    editUser_->installEventFilter(this);
    connect(editEntry_, &QLineEdit::returnPressed, this, [this] {
        std::string m;
        ReloadEntry(m);
    });
    connect(restart, &QPushButton::clicked, this, [this] {
        std::string m;
        ReloadEntry(m);
    });
    return top;
}

QHBoxLayout* TFormEntry::BuildBottomRow() {
    auto* bottom = new QHBoxLayout;
    status_ = new QLabel(this);
    status_->setObjectName("StatusBar");
    status_->setFrameShape(QFrame::StyledPanel);
    bottom->addWidget(status_, 1);
    QPushButton* save = AddButton(this, bottom, "BtSave", "編集完了(&S)");
    QPushButton* hanei = AddButton(this, bottom, "Button5", "反映(&G)");
    QPushButton* cancel = AddButton(this, bottom, "Button6", "キャンセル");
    QPushButton* close1 = AddButton(this, bottom, "Close1", "閉じる(&C)");
    connect(save, &QPushButton::clicked, this, [this] {
        std::string m;
        SaveClick(m);
    });
    connect(hanei, &QPushButton::clicked, this, [this] {
        std::string m;
        ExecHanei(m);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(close1, &QPushButton::clicked, this, [this] {
        FrameServices().RememberEntry(Text(editUser_), Text(editEntry_));
        close();
    });

    return bottom;
}

QTreeWidget* TFormEntry::MakeList(const char* name, const char* const* headers) {
    auto* l = new QTreeWidget(this);
    l->setObjectName(name);
    l->setRootIsDecorated(false);
    l->setColumnCount(13);
    QStringList h;
    for (int k = 0; k < 13; ++k) h << ToQt(headers[k]);
    l->setHeaderLabels(h);
    l->header()->setDefaultSectionSize(64);
    l->setColumnWidth(0, 96);
    return l;
}

QWidget* TFormEntry::BuildLabel() {
    auto* t = new QWidget(this);
    t->setObjectName("TabLabel");
    auto* box = new QVBoxLayout(t);
    list_[kQuickLabel] = MakeList("LvLabel", kLabelHeaders);
    box->addWidget(list_[kQuickLabel], 1);
    auto* grid = new QGridLayout;
    lbAttr_ = Combo(t, "ComboLabelZokusei", true);
    lbText_ = Edit(t, "EditLabel");
    lbSize_ = new QSpinBox(t);
    lbSize_->setObjectName("SpSize");
    lbSize_->setRange(1, 7);
    lbSize_->setValue(4);
    lbFont_ = Edit(t, "EditFontColor");
    QPushButton* b13 = AddButton(t, nullptr, "Button13", "ﾌｫﾝﾄ色");
    lbFontPanel_ = NewColorPanel(t, "PanelFontColor", "");
    lbFontPanel_->setMinimumSize(40, 22);
    lbLink_ = Edit(t, "EditLink");
    lbLinkLabel_ = new QLabel(ToQt("リンク"), t);
    lbKanren_ = Edit(t, "EditLBKanren");
    lbHide_ = AddCheck(t, nullptr, "CheckLabelHide", "非表示");
    grid->addWidget(new QLabel(ToQt("属性"), t), 0, 0);
    grid->addWidget(lbAttr_, 0, 1);
    grid->addWidget(new QLabel(ToQt("ラベル"), t), 0, 2);
    grid->addWidget(lbText_, 0, 3, 1, 3);
    grid->addWidget(new QLabel(ToQt("サイズ"), t), 1, 0);
    grid->addWidget(lbSize_, 1, 1);
    grid->addWidget(b13, 1, 2);
    grid->addWidget(lbFont_, 1, 3);
    grid->addWidget(lbFontPanel_, 1, 4);
    grid->addWidget(lbLinkLabel_, 2, 0);
    grid->addWidget(lbLink_, 2, 1);
    grid->addWidget(new QLabel(ToQt("関連"), t), 2, 2);
    grid->addWidget(lbKanren_, 2, 3);
    grid->addWidget(lbHide_, 2, 4);
    box->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    update_[kQuickLabel] = AddButton(t, buttons, "BtLabelUpdate", "更新");
    QPushButton* del = AddButton(t, buttons, "BtSakujo", "削除");
    QPushButton* down = AddButton(t, buttons, "Button15", "↓");
    QPushButton* up = AddButton(t, buttons, "Button18", "↑");
    buttons->addStretch(1);
    box->addLayout(buttons);
    connect(lbAttr_, &QComboBox::currentTextChanged, this, [this](const QString& a) {
        const bool link = FromQt(a) == "リンク";
        lbLink_->setVisible(link);
        lbLinkLabel_->setVisible(link);
    });
    connect(b13, &QPushButton::clicked, this, [this] { colors_.Choose(lbFont_, lbFontPanel_); });
    connect(update_[kQuickLabel], &QPushButton::clicked, this, [this] { UpdateClick(kQuickLabel); });
    connect(del, &QPushButton::clicked, this, [this] { DeleteClick(kQuickLabel); });
    connect(down, &QPushButton::clicked, this, [this] { MoveClick(kQuickLabel, false); });
    connect(up, &QPushButton::clicked, this, [this] { MoveClick(kQuickLabel, true); });
    return t;
}

QWidget* TFormEntry::BuildInput() {
    auto* t = new QWidget(this);
    t->setObjectName("TabInput");
    auto* box = new QVBoxLayout(t);
    list_[kQuickInput] = MakeList("LvInput", kInputHeaders);
    box->addWidget(list_[kQuickInput], 1);
    box->addLayout(BuildInputFields(t));
    box->addLayout(BuildInputButtons(t));
    connect(inKind_, &QComboBox::currentTextChanged, this, [this](const QString& k) {
        if (loading_) return;
        const std::string kind = FromQt(k);
        FillAttributes(inAttr_, kind);
        KindCaptions(kind);
        q_.input.length = Text(inLen_);
        q_.input.max = Text(inMax_);
        q_.InputKindChosen(kind);
        inLen_->setText(ToQt(q_.input.length));
        inMax_->setText(ToQt(q_.input.max));
    });
    return t;
}

QGridLayout* TFormEntry::BuildInputFields(QWidget* t) {
    inKind_ = Combo(t, "ComboInputItem", false);
    struct Items : TComboItems {
        QComboBox* c;
        explicit Items(QComboBox* box) : c(box) {}
        void Clear() override { c->clear(); }
        void Add(const std::string& text) override { c->addItem(ToQt(text)); }
        void SetItemIndex(int index) override { c->setCurrentIndex(index); }
    } items(inKind_);
    SetupDisplay(items, false);
    inAttr_ = Combo(t, "ComboZokusei", true);
    inKey_ = Combo(t, "ComboKEY", true);
    for (int k = 0; k < 5; ++k) inKey_->addItem(ToQt(kKeyMarks[k].text));
    inValue_ = Edit(t, "EditValue");
    inKanren_ = Edit(t, "EditKanren");
    inRow_ = Edit(t, "EditGyou");
    inColumn_ = Edit(t, "EditRetsu");
    inLen_ = Edit(t, "EditLen");
    inMax_ = Edit(t, "EditMax");
    inLenLabel_ = new QLabel(ToQt("表示長"), t);
    inMaxLabel_ = new QLabel(ToQt("入力長"), t);
    inHissu_ = AddCheck(t, nullptr, "CheckHissu", "必須");
    inHide_ = AddCheck(t, nullptr, "CheckHide", "非表示");
    inCookie_ = AddCheck(t, nullptr, "CheckCookie", "クッキー");
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(ToQt("種類"), t), 0, 0);
    grid->addWidget(inKind_, 0, 1);
    grid->addWidget(new QLabel(ToQt("属性"), t), 0, 2);
    grid->addWidget(inAttr_, 0, 3);
    grid->addWidget(new QLabel(ToQt("キー"), t), 0, 4);
    grid->addWidget(inKey_, 0, 5);
    grid->addWidget(new QLabel(ToQt("値"), t), 1, 0);
    grid->addWidget(inValue_, 1, 1);
    grid->addWidget(new QLabel(ToQt("関連"), t), 1, 2);
    grid->addWidget(inKanren_, 1, 3);
    grid->addWidget(new QLabel(ToQt("行／列"), t), 1, 4);
    auto* place = new QHBoxLayout;
    place->addWidget(inRow_);
    place->addWidget(inColumn_);
    grid->addLayout(place, 1, 5);
    grid->addWidget(inLenLabel_, 2, 0);
    grid->addWidget(inLen_, 2, 1);
    grid->addWidget(inMaxLabel_, 2, 2);
    grid->addWidget(inMax_, 2, 3);
    auto* checks = new QHBoxLayout;
    checks->addWidget(inHissu_);
    checks->addWidget(inHide_);
    checks->addWidget(inCookie_);
    checks->addWidget(new QLabel(ToQt("ﾌｧｲﾙ"), t));
    const char* files[3] = {"BtFileNo1", "BtFileNo2", "BtFileNo3"};
    for (int k = 0; k < 3; ++k) inFile_[k] = FileButton(t, checks, files[k], k == 0 ? "1" : k == 1 ? "2" : "3");
    grid->addLayout(checks, 2, 4, 1, 2);
    return grid;
}

QHBoxLayout* TFormEntry::BuildInputButtons(QWidget* t) {
    auto* buttons = new QHBoxLayout;
    update_[kQuickInput] = AddButton(t, buttons, "BtUpdate", "更新");
    QPushButton* clear = AddButton(t, buttons, "Button10", "消去");
    QPushButton* add = AddButton(t, buttons, "Button4", "追加(&I)");
    QPushButton* del = AddButton(t, buttons, "BtDelete", "削除");
    QPushButton* all = AddButton(t, buttons, "BtAllErase", "全消去");
    QPushButton* up = AddButton(t, buttons, "Button19", "↑");
    QPushButton* down = AddButton(t, buttons, "Button20", "↓");
    buttons->addStretch(1);
    QPushButton* outside = AddButton(t, buttons, "Button12", "外部ﾃﾞｰﾀの取込");
    connect(update_[kQuickInput], &QPushButton::clicked, this, [this] { UpdateClick(kQuickInput); });
    connect(clear, &QPushButton::clicked, this, [this] {
        const std::string kind = FromQt(inKind_->currentText());
        q_.input = TInputArea{};
        q_.input.kind = kind;
        AreaToControls(kQuickInput);
    });
    connect(add, &QPushButton::clicked, this, [this] { AddClick(kQuickInput); });
    connect(del, &QPushButton::clicked, this, [this] { DeleteClick(kQuickInput); });
    connect(all, &QPushButton::clicked, this, [this] { AllEraseClick(kQuickInput); });
    connect(up, &QPushButton::clicked, this, [this] { MoveClick(kQuickInput, true); });
    connect(down, &QPushButton::clicked, this, [this] { MoveClick(kQuickInput, false); });
    connect(outside, &QPushButton::clicked, this, [this] {
        const std::string first = dataPage_->FirstDataName();
        const std::string data = first.empty() ? Text(editEntry_) : first;
        ProcDataTorikomi(true, Text(editUser_), Text(editEntry_), data);
    });
    return buttons;
}

QWidget* TFormEntry::BuildButton() {
    auto* t = new QWidget(this);
    t->setObjectName("TabButton");
    auto* box = new QVBoxLayout(t);
    list_[kQuickButton] = MakeList("LvSubmit", kButtonHeaders);
    box->addWidget(list_[kQuickButton], 1);
    auto* rowButtons = new QHBoxLayout;
    QPushButton* up = AddButton(t, rowButtons, "Button21", "↑");
    QPushButton* down = AddButton(t, rowButtons, "Button22", "↓");
    QPushButton* del = AddButton(t, rowButtons, "Button23", "削除");
    QPushButton* all = AddButton(t, rowButtons, "Button16", "全消去");
    rowButtons->addStretch(1);
    box->addLayout(rowButtons);
    buttonPages_ = new QTabWidget(t);
    buttonPages_->setObjectName("PageButton");
    box->addWidget(buttonPages_);
    buttonPages_->addTab(BuildButtonPattern(), ToQt("パターンによる指定"));
    buttonPages_->addTab(BuildButtonKobetsu(), ToQt("個別の指定"));
    connect(up, &QPushButton::clicked, this, [this] { MoveClick(kQuickButton, true); });
    connect(down, &QPushButton::clicked, this, [this] { MoveClick(kQuickButton, false); });
    connect(del, &QPushButton::clicked, this, [this] { DeleteClick(kQuickButton); });
    connect(all, &QPushButton::clicked, this, [this] { AllEraseClick(kQuickButton); });
    return t;
}

QWidget* TFormEntry::BuildButtonPattern() {
    auto* pattern = new QWidget(buttonPages_);
    pattern->setObjectName("TabPattern");
    auto* pbox = new QHBoxLayout(pattern);
    radioKoushin_ = AddRadioGroup(pattern, pbox, "RadioKoushin", "更新パターン",
                                  {"不要", "登録専用", "更新（ﾊﾟｽﾜｰﾄﾞ無)", "更新（ﾊﾟｽﾜｰﾄﾞ有)"}, Qt::Vertical);
    radioData_ = AddRadioGroup(pattern, pbox, "RadioDataHyouji", "データ表示", {"不要", "一覧表示", "出力編集"},
                               Qt::Vertical);
    radioMail_ = AddRadioGroup(pattern, pbox, "RadioBtMail", "メール転送", {"不要", "転送を行う"}, Qt::Vertical);
    radioKensaku_ = AddRadioGroup(pattern, pbox, "RadioKensaku", "検索・ソート",
                                  {"不要", "検索", "検索 ＆ 条件", "ソート表示"}, Qt::Vertical);
    pattern->findChild<QGroupBox*>("RadioKensaku")
        ->setToolTip(ToQt("検索 + 条件 の場合、検索ボタンの他に　AND,OR ラジオボタンと降順表示チェックボックスが追加されます"));
    QButtonGroup* gaibu = AddRadioGroup(pattern, pbox, "RadioGaibu", "外部プログラム", {"不要"}, Qt::Vertical);
    pattern->findChild<QGroupBox*>("RadioGaibu")->setEnabled(false);
    for (QButtonGroup* g : {radioKoushin_, radioData_, radioMail_, radioKensaku_, gaibu}) g->button(0)->setChecked(true);
    auto* pright = new QVBoxLayout;
    tsuika_ = AddCheck(pattern, pright, "CheckTsuika", "追加モード");
    QPushButton* reflect = AddButton(pattern, pright, "Button9", "パターンを反映");
    pright->addStretch(1);
    pbox->addLayout(pright);
    connect(reflect, &QPushButton::clicked, this, [this] { ReflectPatterns(); });
    return pattern;
}

QWidget* TFormEntry::BuildButtonKobetsu() {
    auto* kobetsu = new QWidget(buttonPages_);
    kobetsu->setObjectName("TabKobetsu");
    auto* grid = new QGridLayout(kobetsu);
    btAttr_ = Combo(kobetsu, "ComboBtZoku", true);
    btValue_ = Edit(kobetsu, "EditBtValue");
    btKanren_ = Edit(kobetsu, "EditBtKanren");
    btOption_ = Edit(kobetsu, "EditBtOption");
    QPushButton* rendou = AddButton(kobetsu, nullptr, "Button27", "連動");
    btParm_ = Edit(kobetsu, "EditBtParm");
    btMsg_ = Edit(kobetsu, "EditBtLen");
    btHissu_ = AddCheck(kobetsu, nullptr, "CkBtHissu", "必須");
    btHide_ = AddCheck(kobetsu, nullptr, "CkBtHide", "非表示");
    grid->addWidget(new QLabel(ToQt("属性"), kobetsu), 0, 0);
    grid->addWidget(btAttr_, 0, 1);
    grid->addWidget(new QLabel(ToQt("値"), kobetsu), 0, 2);
    grid->addWidget(btValue_, 0, 3);
    grid->addWidget(new QLabel(ToQt("関連"), kobetsu), 0, 4);
    grid->addWidget(btKanren_, 0, 5);
    grid->addWidget(new QLabel(ToQt("連動"), kobetsu), 1, 0);
    grid->addWidget(btOption_, 1, 1);
    grid->addWidget(rendou, 1, 2);
    grid->addWidget(new QLabel("Parm", kobetsu), 1, 3);
    grid->addWidget(btParm_, 1, 4);
    grid->addWidget(new QLabel("Msg", kobetsu), 2, 0);
    grid->addWidget(btMsg_, 2, 1, 1, 2);
    auto* checks = new QHBoxLayout;
    checks->addWidget(btHissu_);
    checks->addWidget(btHide_);
    const char* files[3] = {"BtFile1", "BtFile2", "BtFile3"};
    for (int k = 0; k < 3; ++k) btFile_[k] = FileButton(kobetsu, checks, files[k], k == 0 ? "1" : k == 1 ? "2" : "3");
    grid->addLayout(checks, 2, 3, 1, 3);
    auto* buttons = new QHBoxLayout;
    update_[kQuickButton] = AddButton(kobetsu, buttons, "BtBtUpdate", "更新");
    QPushButton* clear = AddButton(kobetsu, buttons, "Button25", "消去");
    QPushButton* add = AddButton(kobetsu, buttons, "Button8", "追加(&I)");
    QPushButton* adjust = AddButton(kobetsu, buttons, "Button26", "調整");
    buttons->addStretch(1);
    grid->addLayout(buttons, 3, 0, 1, 6);
    connect(rendou, &QPushButton::clicked, this, [this] { RendouClick(); });
    connect(update_[kQuickButton], &QPushButton::clicked, this, [this] { UpdateClick(kQuickButton); });
    connect(clear, &QPushButton::clicked, this, [this] {  // ClearSubmitArea
        q_.submit = TSubmitArea{};
        AreaToControls(kQuickButton);
    });
    connect(add, &QPushButton::clicked, this, [this] { AddClick(kQuickButton); });
    connect(adjust, &QPushButton::clicked, this, [this] { AdjustLinks(); });
    return kobetsu;
}

// ---- Moving values ---------------------------------------------------------------

void TFormEntry::BoxesToControls() {
    loading_ = true;
    editUser_->setText(ToQt(q_.etUser));
    editEntry_->setText(ToQt(q_.etEntry));
    looksPage_->ModelToControls();
    dataPage_->ModelToControls();
    mailPage_->ModelToControls();
    ninshouPage_->ModelToControls();
    outPage_->ModelToControls();
    loading_ = false;
    looksPage_->ShowGroups();
    dataPage_->ShowDatabase();
}

void TFormEntry::ControlsToBoxes() {
    q_.etUser = Text(editUser_);
    q_.etEntry = Text(editEntry_);
    looksPage_->ControlsToModel();
    dataPage_->ControlsToModel();
    mailPage_->ControlsToModel();
    ninshouPage_->ControlsToModel();
    outPage_->ControlsToModel();
}

void TFormEntry::AreaToControls(int page) {
    loading_ = true;
    if (page == kQuickLabel) {
        const TLabelArea& a = q_.label;
        lbAttr_->setCurrentText(ToQt(a.attribute));
        lbFont_->setText(ToQt(a.fontColor));
        PaintColorPanel(lbFontPanel_, a.fontColor);
        lbText_->setText(ToQt(a.text));
        lbSize_->setValue(a.size);
        lbLink_->setText(ToQt(a.link));
        lbKanren_->setText(ToQt(a.relation));
        lbHide_->setChecked(a.hidden);
        const bool link = a.attribute == "リンク";
        lbLink_->setVisible(link);
        lbLinkLabel_->setVisible(link);
    } else if (page == kQuickInput) {
        const TInputArea& a = q_.input;
        inKind_->setCurrentText(ToQt(a.kind));
        FillAttributes(inAttr_, a.kind);
        KindCaptions(a.kind);
        inAttr_->setCurrentText(ToQt(a.attribute));
        inKey_->setCurrentText(ToQt(a.key));
        inValue_->setText(ToQt(a.value));
        inKanren_->setText(ToQt(a.relation));
        inRow_->setText(ToQt(a.row));
        inColumn_->setText(ToQt(a.column));
        inLen_->setText(ToQt(a.length));
        inMax_->setText(ToQt(a.max));
        inHissu_->setChecked(a.required);
        inHide_->setChecked(a.hidden);
        inCookie_->setChecked(a.cookie);
        for (int k = 0; k < 3; ++k) inFile_[k]->setChecked(a.file[k]);
    } else {
        const TSubmitArea& a = q_.submit;
        btAttr_->setCurrentText(ToQt(a.attribute));
        btValue_->setText(ToQt(a.value));
        btKanren_->setText(ToQt(a.relation));
        btOption_->setText(ToQt(a.linkage));
        btParm_->setText(ToQt(a.parameter));
        btMsg_->setText(ToQt(a.message));
        btHissu_->setChecked(a.required);
        btHide_->setChecked(a.hidden);
        for (int k = 0; k < 3; ++k) btFile_[k]->setChecked(a.file[k]);
    }
    update_[page]->setEnabled(q_.canUpdate[page]);
    loading_ = false;
}

void TFormEntry::ControlsToArea(int page) {
    if (page == kQuickLabel) {
        TLabelArea& a = q_.label;
        a.attribute = FromQt(lbAttr_->currentText());
        a.fontColor = Text(lbFont_);
        a.text = Text(lbText_);
        a.size = lbSize_->value();
        a.link = Text(lbLink_);
        a.relation = Text(lbKanren_);
        a.hidden = lbHide_->isChecked();
    } else if (page == kQuickInput) {
        TInputArea& a = q_.input;
        a.kind = FromQt(inKind_->currentText());
        a.attribute = FromQt(inAttr_->currentText());
        a.key = FromQt(inKey_->currentText());
        a.value = Text(inValue_);
        a.relation = Text(inKanren_);
        a.row = Text(inRow_);
        a.column = Text(inColumn_);
        a.length = Text(inLen_);
        a.max = Text(inMax_);
        a.required = inHissu_->isChecked();
        a.hidden = inHide_->isChecked();
        a.cookie = inCookie_->isChecked();
        for (int k = 0; k < 3; ++k) a.file[k] = inFile_[k]->isChecked();
    } else {
        TSubmitArea& a = q_.submit;
        a.attribute = FromQt(btAttr_->currentText());
        a.value = Text(btValue_);
        a.relation = Text(btKanren_);
        a.linkage = Text(btOption_);
        a.parameter = Text(btParm_);
        a.message = Text(btMsg_);
        a.required = btHissu_->isChecked();
        a.hidden = btHide_->isChecked();
        for (int k = 0; k < 3; ++k) a.file[k] = btFile_[k]->isChecked();
    }
}

void TFormEntry::ListToControls(int page) {
    loading_ = true;
    QTreeWidget* l = list_[page];
    l->clear();
    for (const TQuickRow& r : q_.lists[page]) {
        QStringList cells;
        cells << ToQt(r.caption);
        for (int k = 1; k <= 12; ++k) cells << ToQt(r.col[k]);
        l->addTopLevelItem(new QTreeWidgetItem(cells));
    }
    const int at = q_.listIndex[page];
    if (at >= 0 && at < l->topLevelItemCount()) l->setCurrentItem(l->topLevelItem(at));
    loading_ = false;
}

void TFormEntry::ListsToControls() {
    for (int page = 0; page < 3; ++page) ListToControls(page);
}

void TFormEntry::FillAttributes(QComboBox* box, const std::string& kind) {
    box->clear();
    bool listed = false;
    for (const char* k : kAttributeKinds) listed = listed || kind == k;
    if (!listed) return;
    std::string keyword;
    const TZokuseiTable t = ZokuseiTableOf(GetTypeFromName(kind, keyword));
    for (int k = 0; k < t.count; ++k) box->addItem(ToQt(t.rows[k].text));
}

void TFormEntry::KindCaptions(const std::string& kind) {
    const bool size = kind == "メモエリア" || kind == "画像";
    inLenLabel_->setText(ToQt(size ? "  縦" : "表示長"));
    inMaxLabel_->setText(ToQt(size ? "　横" : "入力長"));
}

void TFormEntry::SetStatus(const std::string& text) { status_->setText(ToQt(text)); }
std::string TFormEntry::StatusText() const { return FromQt(status_->text()); }

void TFormEntry::SelectionChanged(int page) {
    if (loading_) return;
    QTreeWidget* l = list_[page];
    const int row = l->indexOfTopLevelItem(l->currentItem());
    if (!q_.ShowRow(page, row)) return;
    AreaToControls(page);
}

TFormMake* TFormEntry::Window(std::string& message) const {
    TFormMake* w = filledWindow_;
    if (!w) {
        message = filledOnce_ ? "エントリ画面が閉じられました" : "エントリ画面がありません";
        return nullptr;
    }
    if (w->User() != filledUser_ || w->Entry() != filledEntry_) {
        message = "エントリ画面が変わりました。最初からやり直してください";
        return nullptr;
    }
    return w;
}

void TFormEntry::RememberFilled(TFormMake* w) {
    filledWindow_ = w;
    filledOnce_ = w != nullptr;
    filledUser_ = w ? w->User() : std::string();
    filledEntry_ = w ? w->Entry() : std::string();
}

void TFormEntry::DumpEntry() {
    if (TFormMake* w = CurrentFormMake()) {
        const TEntryModel& model = w->Model();
        for (int i = 1; i <= model.glCount; ++i)
            for (int c = 1; c <= 19; ++c)
                WriteLog("arForm[" + std::to_string(i) + "][" + std::to_string(c) + "]:" + model.arForm[i][c]);
    }
    EnsureFormMemo()->show();
}

// ---- Commands ---------------------------------------------------------------------

void TFormEntry::SetUserEntry(const std::string& user, const std::string& entry) {
    editUser_->setText(ToQt(user));
    editEntry_->setText(ToQt(entry));
}

bool TFormEntry::SetGamenFromEntry(std::string& message) { return SetGamenFromEntry(message, CurrentFormMake()); }

bool TFormEntry::SetGamenFromEntry(std::string& message, TFormMake* w) {
    ControlsToBoxes();
    RememberFilled(w);
    if (!w) {
        message = "エントリ画面がありません";
        SetStatus(message);
        return false;
    }
    q_.EntryKaiseki(w->Doc());
    BoxesToControls();
    ListsToControls();
    for (int page = 0; page < 3; ++page) AreaToControls(page);
    return true;
}

bool TFormEntry::ReloadEntry(std::string& message) {
    ControlsToBoxes();
    TFormMake* w = CurrentFormMake();
    bool ok = false;
    message = "エントリ画面がありません";
    if (w) {
        ok = w->OpenEntry(q_.etUser, q_.etEntry, message);
        if (ok) message = "読込完了 " + q_.etEntry;
    }
    std::string fill;
    SetGamenFromEntry(fill);
    SetStatus(message);
    return ok;
}

bool TFormEntry::ExecHanei(std::string& message) {
    ControlsToBoxes();
    TFormMake* w = Window(message);
    if (!w) {
        SetStatus(message);
        return false;
    }
    WriteLog("ExecHanei " + q_.etUser + "/" + q_.etEntry);
    TEntryDoc& doc = w->Doc();
    doc.Snapshot(1, 0);
    bool rebuild = false;
    const bool ok = q_.ExecHanei(doc, rebuild, message);
    if (rebuild) w->LayoutTab()->Layout().ResetMember();
    w->SetUser(q_.etUser);
    doc.entryName = q_.etEntry;
    if (auto* box = w->findChild<QLineEdit*>("EditMkEntry")) box->setText(ToQt(q_.etEntry));
    RememberFilled(w);
    FrameServices().ShowLayout();
    w->RebuildList();
    if (w->PanelView()) w->PanelView()->ModelToControls();
    if (auto* tabs = w->findChild<QTabWidget*>("PageItemCon")) tabs->setCurrentWidget(w->LayoutTab());
    w->LayoutTab()->Designlayout();
    ListsToControls();
    for (int page = 0; page < 3; ++page) update_[page]->setEnabled(q_.canUpdate[page]);
    if (ok && message.empty()) message = "反映完了";
    SetStatus(message);
    return ok;
}

bool TFormEntry::SaveClick(std::string& message) {
    if (!ExecHanei(message)) return false;
    TFormMake* w = Window(message);
    if (!w || !w->EntrySave(message)) {
        if (message.empty()) message = "保存できませんでした";
        SetStatus(message);
        return false;
    }
    SetStatus(message);
    close();
    return true;
}

bool TFormEntry::GenerateByLayout(const std::string& file, std::string& message) {
    ControlsToBoxes();
    if (!::GenerateByLayout(file, q_.retsu, q_.lists[kQuickLabel], q_.lists[kQuickInput], q_.db, message)) {
        SetStatus(message);
        return false;
    }
    BoxesToControls();
    ListsToControls();
    SetStatus(message);
    show();
    return true;
}

void TFormEntry::WizardImport(bool database, const std::string& user, const std::string& entry,
                              std::vector<std::string>& labels) {
    ControlsToBoxes();
    q_.dataType = database ? 1 : 0;
    q_.radioData = database ? 2 : 0;
    q_.etUser = user;
    q_.etEntry = q_.title = q_.data[0] = q_.db.table = entry;
    TQuickList& inputs = q_.lists[kQuickInput];
    if (inputs.size() > 1 && inputs[0].col[2].empty()) inputs[0].col[2] = "#AUTO";
    labels.clear();
    for (const TQuickRow& r : q_.lists[kQuickLabel]) labels.push_back(r.col[2]);
    BoxesToControls();
    ListsToControls();
}

void TFormEntry::SetDatabase(const TQuickEditDB& db) { dataPage_->SetDatabase(db); }

bool TFormEntry::SetGamenKoumoku() {
    const bool ok = ::SetGamenKoumoku(q_.lists[kQuickLabel], q_.lists[kQuickInput]);
    ListsToControls();
    pages_->setCurrentWidget(tab_[2]);
    return ok;
}

bool TFormEntry::ProcDataTorikomi(bool preset, const std::string& user, const std::string& entry,
                                  const std::string& dataName) {
    if (preset) SetUserEntry(user, entry);
    TFormLayout* l = EnsureFormLayout();
    if (preset) l->Preset(entry, dataName);
    if (l->exec() != QDialog::Accepted) return false;
    TDataLayout& d = l->Model();
    const std::vector<bool> leftOut =
        SetInputToEntry(d.columns, d.renban, d.retsu, q_.lists[kQuickLabel], q_.lists[kQuickInput]);
    for (std::size_t k = 0; k < leftOut.size() && k < d.columns.size(); ++k) d.columns[k].leftOut = leftOut[k];
    dataPage_->SetDataName(d.dataName);
    for (int page : {kQuickLabel, kQuickInput}) {
        q_.listIndex[page] = -1;
        q_.canUpdate[page] = false;
        update_[page]->setEnabled(false);
    }
    ListsToControls();
    show();
    raise();
    return true;
}

bool TFormEntry::RendouClick() {
    std::string message;
    TFormMake* w = Window(message);
    if (!w) {
        SetStatus(message);
        return false;
    }
    std::string option = Text(btOption_);
    if (!RunRendou(w->Model(), q_.editing[kQuickButton], option)) return false;
    btOption_->setText(ToQt(option));
    return true;
}

void TFormEntry::ReflectPatterns() {
    TButtonPatterns choice;
    choice.koushin = std::max(radioKoushin_->checkedId(), 0);
    choice.dataHyouji = std::max(radioData_->checkedId(), 0);
    choice.mail = std::max(radioMail_->checkedId(), 0);
    choice.kensaku = std::max(radioKensaku_->checkedId(), 0);
    choice.tsuika = tsuika_->isChecked();
    std::string status;
    ReflectButtonPatterns(choice, q_.lists[kQuickButton], status);
    q_.listIndex[kQuickButton] = -1;
    ListToControls(kQuickButton);
    if (!status.empty()) SetStatus(status);
}

void TFormEntry::AdjustLinks() {
    AdjustButtonLinks(q_.lists[kQuickButton]);
    ListToControls(kQuickButton);
}

bool TFormEntry::MakeKanriEntry() {
    ControlsToBoxes();
    std::string message;
    const bool ok = MakeMailKanriEntry(
        q_.etUser, q_.kanriEntry,
        [](const std::string& q) { return Dialogs().MessageBox(q, kCaption, mbYesNo | mbIconQuestion) == idYes; },
        [](const std::string& line) { WriteLog(line); }, message);
    SetStatus(message);
    return ok;
}

void TFormEntry::UpdateClick(int page) {
    std::string message;
    TFormMake* w = Window(message);
    if (!w) {
        SetStatus(message);
        return;
    }
    ControlsToArea(page);
    if (page == kQuickLabel)
        q_.EditToListLabel(w->Doc());
    else if (page == kQuickInput)
        q_.EditToListInput(w->Doc());
    else
        q_.EditToListSubmit(w->Doc());
    ListToControls(page);
    w->RebuildList();
}

bool TFormEntry::AddClick(int page) {
    std::string message;
    TFormMake* w = Window(message);
    if (w) {
        ControlsToArea(page);
        if (q_.AddItem(page, w->Doc(), message)) {
            ListToControls(page);
            update_[page]->setEnabled(true);
            w->RebuildList();
            SetStatus("追加完了");
            return true;
        }
    }
    SetStatus(message);
    return false;
}

bool TFormEntry::DeleteClick(int page) {
    std::string message;
    TFormMake* w = Window(message);
    if (!w) {
        SetStatus(message);
        return false;
    }
    QTreeWidget* l = list_[page];
    q_.listIndex[page] = l->currentItem() ? l->indexOfTopLevelItem(l->currentItem()) : -1;
    const bool ok = q_.DeleteRow(page, w->Doc(), message);
    ListsToControls();
    for (int p = 0; p < 3; ++p) update_[p]->setEnabled(q_.canUpdate[p]);
    if (ok) w->AfterEdit(message);
    SetStatus(message);
    return ok;
}

bool TFormEntry::MoveClick(int page, bool up) {
    QTreeWidget* l = list_[page];
    q_.listIndex[page] = l->currentItem() ? l->indexOfTopLevelItem(l->currentItem()) : -1;
    if (!q_.MoveRow(page, up)) return false;
    ListToControls(page);
    return true;
}

void TFormEntry::AllEraseClick(int page) {
    q_.AllErase(page);
    ListToControls(page);
    if (page == kQuickInput) {
        AreaToControls(kQuickInput);
        SetStatus("入力アイテム　全消去完了");
    }
}

// ---- Events -----------------------------------------------------------------------

void TFormEntry::showEvent(QShowEvent* e) {
    debug_->menuAction()->setVisible(false);
    QWidget::showEvent(e);
}

void TFormEntry::closeEvent(QCloseEvent* e) {
    ControlsToBoxes();
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteInteger("Window", "fmEntry.Left", x());
    r.WriteInteger("Window", "fmEntry.Top", y());
    std::string message;
    if (!q_.SaveSettings(r, message)) WriteLog(message);
    QWidget::closeEvent(e);
}

bool TFormEntry::eventFilter(QObject* o, QEvent* e) {
    if (o == editUser_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F6) {
        debug_->menuAction()->setVisible(true);
        return true;
    }
    return QWidget::eventFilter(o, e);
}
