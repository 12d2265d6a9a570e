/*
 * Builds the settings window and runs its commands. Small builder helpers tie each bound control
 * to a member of the shared settings model in both directions: an edit writes the model at once,
 * and a stored closure copies the model back to the control. One flag, loading_, marks the times
 * when code fills the controls, so that handlers testing it do not take this for user input. The
 * constructor loads the model and creates the tabs, but the controls get their values only in
 * SetupInitial, which must follow it. Changes of root or user go on to the frame through optional
 * callbacks.
 */
#include "sitebuilder/frame/FeSetup.h"

#include "sitebuilder/frame/EntryWindow.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/EntryRead.h"
#include "shared/core/SysRoot.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/frame/EntryWindow.h"
#include "sitebuilder/frame/EntryHolder.h"
#include "sitebuilder/frame/ItemEdit.h"

namespace {

// A plain pointer that owns nothing: setting it neither deletes the earlier window nor keeps the
// new one alive.
TFormSetup* gFormSetup = nullptr;
// Name of the dynamic property that holds a control's help number. The F1 key reads it from the
// focused widget, so a control without the property counts as 0.
const char* const kHelpTag = "helpTag";
}

TFormSetup* FormSetupWindow() { return gFormSetup; }
void SetFormSetupWindow(TFormSetup* window) { gFormSetup = window; }

// The window keeps a reference to the model, and so do the closures made here through it, so the
// model must outlive the window. The stored values are loaded before any control exists, and the
// controls stay unfilled until ModelToControls runs.
TFormSetup::TFormSetup(TSetupModel& model, QWidget* owner) : QMainWindow(owner), model_(model), transfer_(model) {
    setObjectName("FormSetup");
    setWindowTitle(ToQt("設定"));
    WriteLog("FeSetup");
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    model_.Load(r);
    move(r.ReadInteger("Window", "fmFwSetup.Left", 120), r.ReadInteger("Window", "fmFwSetup.Top", 80));
    resize(560, 460);

    auto* central = new QWidget(this);
    auto* box = new QVBoxLayout(central);
    pages_ = new QTabWidget(central);
    pages_->setObjectName("PageControl");
    box->addWidget(pages_, 1);
    btSave_ = new QPushButton(ToQt("設定保存(&S)"), central);
    btSave_->setObjectName("BtSave");
    box->addWidget(btSave_, 0, Qt::AlignRight);
    setCentralWidget(central);
    // The message is dropped here because SetteiHozon has already put it on the status bar, for
    // success and failure alike.
    connect(btSave_, &QPushButton::clicked, this, [this] {
        std::string message;
        SetteiHozon(message);
    });

    // The builders shown add their page as their last step, so the order of these calls is the
    // order of the tabs. ConnectTransfer and the currentChanged handler come after them, when the
    // widgets exist and the first addTab has already sent its signal.
    BuildSystemTab();
    BuildTransferTab();
    BuildInfoTab();
    BuildItemTab();
    BuildMailTab();
    BuildKaisekiTab();
    BuildUserTab();
    BuildMenus();
    ConnectTransfer();
    // The save button sits below the pages and is shared by them, so it is hidden while the
    // information page is the current one and comes back on the others.
    connect(pages_, &QTabWidget::currentChanged, this,
            [this](int) { btSave_->setVisible(pages_->currentWidget() != tabInfo_); });
    statusBar()->setObjectName("StatusBar");
}

// ---- Field builders ------------------------------------------------------------------------

QLineEdit* TFormSetup::Edit(QWidget* parent, const char* name, std::string TSetupModel::*field, int tag) {
    // With a field, the edit is bound both ways; with nullptr it only gets its name and help
    // number, and the caller reads or binds it. The signal is textChanged, which also fires on
    // setText, so text set by code outside loading, as in PickFile, reaches the model too.
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setProperty(kHelpTag, tag);
    if (field) {
        // This slot is connected before any the caller adds to the same edit. Qt runs slots in
        // connection order, so later handlers can already read the new value from the model.
        connect(e, &QLineEdit::textChanged, this, [this, field](const QString& t) {
            if (!loading_) model_.*field = FromQt(t);
        });
        // Adds the way back from model to control. ModelToControls runs these closures in the
        // order they were added, with loading_ set.
        toControls_.push_back([this, e, field] { e->setText(ToQt(model_.*field)); });
    }
    return e;
}

QCheckBox* TFormSetup::Check(QWidget* parent, const char* name, const char* caption,
                             bool TSetupModel::*field, int tag) {
    // Bound like Edit, with nullptr again meaning that the box's state is not kept in the model.
    auto* c = new QCheckBox(ToQt(caption), parent);
    c->setObjectName(name);
    c->setProperty(kHelpTag, tag);
    if (field) {
        connect(c, &QCheckBox::toggled, this, [this, field](bool on) {
            if (!loading_) model_.*field = on;
        });
        toControls_.push_back([this, c, field] { c->setChecked(model_.*field); });
    }
    return c;
}

QSpinBox* TFormSetup::Spin(QWidget* parent, const char* name, int TSetupModel::*field, int max, int tag) {
    // Unlike Edit and Check, this needs a real field, since it binds without testing for nullptr.
    // A model value outside 0 to max is clamped on display only: with max 100000, a stored 150000
    // shows as 100000, and because loading_ is set the model keeps 150000 until the user changes
    // the number.
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(0, max);
    s->setProperty(kHelpTag, tag);
    connect(s, qOverload<int>(&QSpinBox::valueChanged), this, [this, field](int v) {
        if (!loading_) model_.*field = v;
    });
    toControls_.push_back([this, s, field] { s->setValue(model_.*field); });
    return s;
}

void TFormSetup::BuildSystemTab() {
    tabSystem_ = new QWidget;
    tabSystem_->setObjectName("TabSystem");
    auto* form = new QFormLayout(tabSystem_);
    // Created unbound because a new system root has to go through SetSysRoot, which may move other
    // values with it, rather than be written straight into the field. Its way back to the control
    // is therefore added by hand.
    QLineEdit* sysRoot = Edit(tabSystem_, "EditSysRoot", nullptr, 1);
    toControls_.push_back([this, sysRoot] { sysRoot->setText(ToQt(model_.EditSysRoot)); });
    connect(sysRoot, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (loading_) return;
        model_.SetSysRoot(FromQt(t));
        if (links.sysRootChanged) links.sysRootChanged(model_.EditSysRoot);
        // The user root can change along with the system root, so its edit is refreshed here. The
        // flag keeps that edit's own handler quiet, and the frame hears of the user root once,
        // from the call below. Plain false is right afterwards, because the handler returned early
        // if loading_ was set.
        loading_ = true;
        editUserDir_->setText(ToQt(model_.EditUserDir));
        loading_ = false;
        if (links.userRootChanged) links.userRootChanged(model_.EditUserDir);
        UpdateLabels();
    });
    form->addRow(ToQt("システムディレクトリ"), sysRoot);

    auto* radioBox = new QWidget(tabSystem_);
    auto* rl = new QHBoxLayout(radioBox);
    rl->setContentsMargins(0, 0, 0, 0);
    radioUser_ = new QButtonGroup(this);
    auto* r0 = new QRadioButton(ToQt("標準"), radioBox);
    r0->setObjectName("RadioUser0");
    auto* r1 = new QRadioButton(ToQt("Windows"), radioBox);
    r1->setObjectName("RadioUser1");
    radioUser_->addButton(r0, 0);
    radioUser_->addButton(r1, 1);
    rl->addWidget(r0);
    rl->addWidget(r1);
    // The stored choice must be 0 or 1, the two ids given above, because button() returns nullptr
    // for an unknown id.
    toControls_.push_back([this] { radioUser_->button(model_.RadioUser)->setChecked(true); });
    // idClicked comes from a user's click and not from setChecked, so no loading_ test is needed.
    // ApplyRadioUser can alter the user root, so after the frame is told, all controls are filled
    // again from the model.
    connect(radioUser_, &QButtonGroup::idClicked, this, [this](int id) {
        model_.ApplyRadioUser(id);
        if (links.userRootChanged) links.userRootChanged(model_.EditUserDir);
        ModelToControls();
    });
    form->addRow(ToQt("ユーザーフォルダー"), radioBox);
    QLineEdit* userDir = Edit(tabSystem_, "EditUserDir", &TSetupModel::EditUserDir, 0);
    editUserDir_ = userDir;
    // Runs after the slot made in Edit, so model_.EditUserDir already holds the typed text when it
    // is passed on.
    connect(userDir, &QLineEdit::textChanged, this, [this] {
        if (loading_) return;
        if (links.userRootChanged) links.userRootChanged(model_.EditUserDir);
        UpdateLabels();
    });
    form->addRow(ToQt("ユーザールート"), userDir);
    QLineEdit* host = Edit(tabSystem_, "EditHostRoot", &TSetupModel::EditHostRoot, 3);
    // Trimming waits until editing ends, so the text does not change under the user's cursor. The
    // setText fires textChanged, which carries the trimmed name into the model; it is skipped when
    // nothing would change.
    connect(host, &QLineEdit::editingFinished, this, [this, host] {
        const std::string trimmed = TSetupModel::TrimHost(FromQt(host->text()));
        if (trimmed != FromQt(host->text())) host->setText(ToQt(trimmed));
    });
    form->addRow(ToQt("サーバーホスト名"), host);
    QLineEdit* cgi = Edit(tabSystem_, "EditCGIRoot", &TSetupModel::EditCGIRoot, 2);
    // Bound to the model but kept out of the form and hidden, so its value is carried along
    // without being editable here.
    cgi->setVisible(false);
    QLineEdit* pgm = Edit(tabSystem_, "EditPGMEntry", &TSetupModel::EditPGMEntry, 4);
    // Shown for information only: SetupInitial sets the value to kPgmEntry at each start.
    pgm->setEnabled(false);
    form->addRow(ToQt("CGI-Program"), pgm);

    auto* std1 = Check(tabSystem_, "CheckStandardBrowser", "標準ブラウザーを明示的に指定する",
                       &TSetupModel::CheckStandardBrowser, 5);
    form->addRow(std1);
    QLineEdit* b1 = Edit(tabSystem_, "EditBrowser1", &TSetupModel::EditBrowser1, 5);
    btBrowser1_ = new QPushButton(ToQt("ブラウザ(1st)"), tabSystem_);
    btBrowser1_->setObjectName("BtBrowser1");
    connect(btBrowser1_, &QPushButton::clicked, this, [this, b1] { PickFile(&TSetupModel::EditBrowser1, b1); });
    // The edit and its button share a container widget so that the whole row can be hidden with
    // one call. The second browser's row is never hidden, so a bare layout is enough there.
    auto* b1box = new QWidget(tabSystem_);
    auto* b1row = new QHBoxLayout(b1box);
    b1row->setContentsMargins(0, 0, 0, 0);
    b1row->addWidget(b1);
    b1row->addWidget(btBrowser1_);
    auto* b1label = new QLabel(ToQt("ブラウザ(1st)"), tabSystem_);
    form->addRow(b1label, b1box);
    auto applyStd = [b1box, b1label](bool on) {  // the first browser shows only while named explicitly
        b1box->setVisible(on);
        b1label->setVisible(on);
    };
    connect(std1, &QCheckBox::toggled, this, applyStd);
    // toggled fires only when the state changes. A new check box is already off, so loading a
    // stored "off" would send no signal and leave the row visible; this closure sets the
    // visibility in either case.
    toControls_.push_back([this, applyStd] { applyStd(model_.CheckStandardBrowser); });
    QLineEdit* b2 = Edit(tabSystem_, "EditBrowser2", &TSetupModel::EditBrowser2, 5);
    auto* btB2 = new QPushButton(ToQt("ブラウザ(2nd)"), tabSystem_);
    btB2->setObjectName("BtBrowser2");
    connect(btB2, &QPushButton::clicked, this, [this, b2] { PickFile(&TSetupModel::EditBrowser2, b2); });
    auto* b2row = new QHBoxLayout;
    b2row->addWidget(b2);
    b2row->addWidget(btB2);
    form->addRow(ToQt("ブラウザ(2nd)"), b2row);
    QLineEdit* editor = Edit(tabSystem_, "EditEditor", &TSetupModel::EditEditor, 6);
    auto* btEd = new QPushButton(ToQt("エディター(&E)"), tabSystem_);
    btEd->setObjectName("BtEditor");
    connect(btEd, &QPushButton::clicked, this, [this, editor] { PickFile(&TSetupModel::EditEditor, editor); });
    auto* edrow = new QHBoxLayout;
    edrow->addWidget(editor);
    edrow->addWidget(btEd);
    form->addRow(ToQt("エディタ"), edrow);
    form->addRow(ToQt("Namazu"), Edit(tabSystem_, "EditNamazu", &TSetupModel::EditNamazu, 0));

    auto* gz = Check(tabSystem_, "CheckGazouDir", "使用する", &TSetupModel::CheckGazouDir, 0);
    QLineEdit* gazou = Edit(tabSystem_, "EditGazouDir", &TSetupModel::EditGazouDir, 0);
    editGazouDir_ = gazou;
    gazou->installEventFilter(this);  // F2: the picker
    auto* gzrow = new QHBoxLayout;
    gzrow->addWidget(gz);
    gzrow->addWidget(gazou);
    form->addRow(ToQt("画像フォルダー"), gzrow);
    toControls_.push_back([this, gazou] { gazou->setEnabled(model_.CheckGazouDir); });
    // Uses clicked rather than toggled so that the file dialog opens only after a user's click,
    // never while the controls are filled. The closure above sets the enabled state for that case.
    connect(gz, &QCheckBox::clicked, this, [this, gazou](bool on) {
        gazou->setEnabled(on);
        if (on && model_.EditGazouDir.empty()) PickFile(&TSetupModel::EditGazouDir, gazou);
    });
    QLineEdit* module = Edit(tabSystem_, "EditModule", &TSetupModel::EditModule, 23);
    form->addRow(ToQt("モジュールユーザー"), module);
    QLineEdit* pattern = Edit(tabSystem_, "EditPattern", &TSetupModel::EditPattern, 0);
    form->addRow(ToQt("パターン"), pattern);
    pages_->addTab(tabSystem_, ToQt("システム設定"));
}

void TFormSetup::BuildItemTab() {
    auto* tab = new QWidget;
    tab->setObjectName("TabItem");
    auto* box = new QVBoxLayout(tab);
    const std::string caption = "非表示アイテムを　行０、列０（最下段）　に移動する";
    auto* move = new QPushButton(ToQt(caption), tab);
    move->setObjectName("Button4");
    connect(move, &QPushButton::clicked, this, &TFormSetup::MoveHiddenClick);
    box->addWidget(move);

    auto* advanced = new QGroupBox(tab);
    advanced->setObjectName("GroupAdvanced");
    auto* al = new QVBoxLayout(advanced);
    auto* radio = new QPushButton(ToQt("ラジオ・グループを作成(&R)"), advanced);
    radio->setObjectName("BtRadioGroup");
    // Asked once, when the tab is built: a designer registered later does not enable the button.
    radio->setEnabled(HasEntryDesigner());
    connect(radio, &QPushButton::clicked, this, [this] {
        std::string m;
        // A failure with an empty message passes silently; otherwise the reason goes to the log
        // only.
        if (!EntryDesignerPort().MakeRadioGroup(m) && !m.empty()) WriteLog(m);
    });
    al->addWidget(radio);
    al->addWidget(Check(advanced, "CheckGroupHensei", "ラジオグループ、選択肢の自動編成を行わない",
                        &TSetupModel::CheckGroupHensei, 0));
    al->addWidget(Check(advanced, "CheckFileAuto", "ファイルＮｏ，フィールド番号を自動設定しない",
                        &TSetupModel::CheckFileAuto, 0));

    auto* replace = new QGroupBox(ToQt("文字列の置換"), advanced);
    replace->setObjectName("GroupReplace");
    auto* rl = new QFormLayout(replace);
    // These two edits and the two copy fields below have no model member. Their text is read when
    // the matching button is pressed and is not saved with the settings.
    editTarget_ = Edit(replace, "EditTarget", nullptr, 28);
    editReplace_ = Edit(replace, "EditReplace", nullptr, 28);
    rl->addRow(ToQt("対象"), editTarget_);
    rl->addRow(ToQt("置換"), editReplace_);
    auto* go = new QPushButton(ToQt("実行(&G)"), replace);
    go->setObjectName("BtReplace");
    connect(go, &QPushButton::clicked, this, &TFormSetup::ReplaceClick);
    rl->addRow(go);
    al->addWidget(replace);

    auto* copy = new QGroupBox(ToQt("エントリ・コピー（置換）"), advanced);
    copy->setObjectName("GroupEntryCopy");
    auto* cl = new QFormLayout(copy);
    editCopyUser_ = Edit(copy, "EditCopyUser", nullptr, 29);
    editCopyEntry_ = Edit(copy, "EditCopyEntry", nullptr, 29);
    cl->addRow(ToQt("ユーザー"), editCopyUser_);
    cl->addRow(ToQt("エントリ"), editCopyEntry_);
    auto* goCopy = new QPushButton(ToQt("実行(&J)"), copy);
    goCopy->setObjectName("BtEntryCopy");
    connect(goCopy, &QPushButton::clicked, this, &TFormSetup::EntryCopyClick);
    cl->addRow(goCopy);
    al->addWidget(copy);
    box->addWidget(advanced);
    advanced->setVisible(false);  // the advanced group is hidden at start
    box->addStretch(1);
    pages_->addTab(tab, ToQt("アイテム編集"));
}

void TFormSetup::BuildMailTab() {
    auto* tab = new QWidget;
    tab->setObjectName("TabMail");
    auto* form = new QFormLayout(tab);
    form->addRow(ToQt("SMTPホスト"), Edit(tab, "EditSMTPHost", &TSetupModel::EditSMTPHost, 18));
    form->addRow(ToQt("SMTPポート"), Edit(tab, "EditSMTPPort", &TSetupModel::EditSMTPPort, 19));
    form->addRow(ToQt("SMTPユーザー"), Edit(tab, "EditSMTPUser", &TSetupModel::EditSMTPUser, 20));
    form->addRow(Check(tab, "CheckProxy", "プロキシを使用する", &TSetupModel::CheckProxy, 27));
    form->addRow(ToQt("プロキシ・サーバー"), Edit(tab, "EditIPAddress", &TSetupModel::EditIPAddress, 27));
    form->addRow(ToQt("ポート"), Edit(tab, "EditPort", &TSetupModel::EditPort, 27));
    pages_->addTab(tab, ToQt("メール＆ネットワーク"));
}

void TFormSetup::BuildKaisekiTab() {
    auto* tab = tabKaiseki_ = new QWidget;
    tab->setObjectName("TabKaiseki");
    auto* form = new QFormLayout(tab);
    auto* sel = new QWidget(tab);
    auto* sl = new QHBoxLayout(sel);
    sl->setContentsMargins(0, 0, 0, 0);
    radioSelect_ = new QButtonGroup(this);
    const char* selects[] = {"エントリ", "サブエントリ", "モジュール", "データファイル"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(ToQt(selects[i]), sel);
        b->setObjectName(QString("RadioSelect%1").arg(i));
        b->setProperty(kHelpTag, 15);
        radioSelect_->addButton(b, i);
        sl->addWidget(b);
    }
    connect(radioSelect_, &QButtonGroup::idClicked, this, [this](int id) { model_.RadioSelect = id; });
    toControls_.push_back([this] {
        // Here a stored value outside 0 to 3 is tolerated: button() gives nullptr and the
        // selection stays as it is.
        if (QAbstractButton* b = radioSelect_->button(model_.RadioSelect)) b->setChecked(true);
    });
    form->addRow(ToQt("選択肢"), sel);
    form->addRow(ToQt("停止カウント"), Spin(tab, "SpCount", &TSetupModel::SpCount, 100000, 13));
    form->addRow(ToQt("Maxアイテム"), Spin(tab, "SpMax", &TSetupModel::SpMax, 100000, 14));
    form->addRow(ToQt("選択肢の数"), Spin(tab, "SpModule", &TSetupModel::SpModule, 100000, 15));
    form->addRow(Check(tab, "CheckHead", "HEADを解析する", &TSetupModel::CheckHead, 12));
    form->addRow(Check(tab, "CheckBunri", "フォントでラベルを分離する", &TSetupModel::CheckBunri, 12));
    form->addRow(Check(tab, "CheckBase", "BASEを設定しない", &TSetupModel::CheckBase, 12));
    form->addRow(Check(tab, "CheckHidden", "HIDDENを無視する", &TSetupModel::CheckHidden, 12));
    form->addRow(Check(tab, "CheckElements", "エレメント名を書き換える", &TSetupModel::CheckElements, 12));
    form->addRow(Check(tab, "CheckYuusen", "ブラウザ(2nd)を優先する", &TSetupModel::CheckYuusen, 5));
    QLineEdit* kaiseki = Edit(tab, "EditKaisekiFile", &TSetupModel::EditKaisekiFile, 9);
    labelKaiseki_ = new QLabel(tab);
    labelKaiseki_->setObjectName("LabelKaiseki");
    form->addRow(ToQt("解析リスト"), kaiseki);
    form->addRow(QString(), labelKaiseki_);
    form->addRow(ToQt("解析対象"), Edit(tab, "EditKaisekiHome", &TSetupModel::EditKaisekiHome, 10));
    QLineEdit* kumikomi = Edit(tab, "EditKumikomiDir", &TSetupModel::EditKumikomiDir, 8);
    kumikomi->setEnabled(false);
    labelKumikomi_ = new QLabel(tab);
    labelKumikomi_->setObjectName("LabelKumikomi");
    form->addRow(ToQt("組込"), kumikomi);
    form->addRow(QString(), labelKumikomi_);
    QLineEdit* kumiHozon = Edit(tab, "EditKumiHozon", &TSetupModel::EditKumiHozon, 11);
    labelKumiHozon_ = new QLabel(tab);
    labelKumiHozon_->setObjectName("LabelKumiHozon");
    form->addRow(ToQt("組込HTML"), kumiHozon);
    form->addRow(QString(), labelKumiHozon_);
    // The labels are worked out from the model, which Edit's earlier slot has already updated.
    // There is no loading_ test, so they also follow while the controls are filled.
    for (QLineEdit* e : {kaiseki, kumikomi, kumiHozon})
        connect(e, &QLineEdit::textChanged, this, [this] { UpdateLabels(); });
    form->addRow(Check(tab, "CheckLayout", "レイアウトエラー時に自動回復する", &TSetupModel::CheckLayout, 0));
    form->addRow(Check(tab, "CheckKakunin", "エントリ上書き時に確認しない", &TSetupModel::CheckKakunin, 0));
    form->addRow(Check(tab, "CheckUserChange", "エントリリスト読込時にCGIユーザーを変更する",
                       &TSetupModel::CheckUserChange, 0));
    form->addRow(Check(tab, "CheckSystemHenkan", "システム属性変換を読込時に実行",
                       &TSetupModel::CheckSystemHenkan, 0));
    auto* seigousei = Check(tab, "CheckSeigousei", "整合性チェックを行う", &TSetupModel::CheckSeigousei, 0);
    // Left out of the form and hidden, yet still bound, so the stored setting survives a load and
    // save.
    seigousei->setVisible(false);
    pages_->addTab(tab, ToQt("解析条件"));
}

void TFormSetup::BuildUserTab() {
    tabUser_ = new QWidget;
    tabUser_->setObjectName("TabUser");
    auto* form = new QFormLayout(tabUser_);
    QLineEdit* user = editUser_ = Edit(tabUser_, "EditUser", &TSetupModel::EditUser, 16);
    // Each keystroke counts as a change of user for the frame and the transfer tabs. Folders are
    // not prepared here; that waits for the button below.
    connect(user, &QLineEdit::textChanged, this, [this] {
        if (loading_) return;
        UserFieldChanged();
        transfer_.UserChanged(model_.EditUser);
        RefreshTransfer();
    });
    form->addRow(ToQt("ユーザー"), user);
    // Not part of the settings: it starts checked each time the window is created, and UserChange
    // reads it when the button is pressed.
    checkHinagata_ = Check(tabUser_, "CheckHinagata", "サイトモデル群を初期化する", nullptr, 16);
    checkHinagata_->setChecked(true);
    form->addRow(checkHinagata_);
    auto* change = new QPushButton(ToQt("ユーザー変更(&U)"), tabUser_);
    change->setObjectName("BtUserChange");
    connect(change, &QPushButton::clicked, this, &TFormSetup::UserChange);
    form->addRow(change);
    pages_->addTab(tabUser_, ToQt("ユーザー"));
}

void TFormSetup::BuildMenus() {
    QAction* close = menuBar()->addAction(ToQt("閉じる(&C)"));
    close->setObjectName("MenuClose");
    // Hides directly instead of closing, so closeEvent does not run and the window position is not
    // written.
    connect(close, &QAction::triggered, this, [this] { hide(); });
    QAction* guide = menuBar()->addAction(ToQt("ガイド(&G)"));
    guide->setObjectName("MenuGuide");
    connect(guide, &QAction::triggered, this, [this] {
        const std::string tab = FromQt(pages_->tabText(pages_->currentIndex()));
        if (showHelp) {
            showHelp(tab, "");
        } else {
            SetStatus("ヘルプはまだ使えません: " + tab);
        }
    });
    QAction* browser = menuBar()->addAction(ToQt("ブラウザ(&B)"));
    browser->setObjectName("MenuBrowser");
    connect(browser, &QAction::triggered, this,
            [this] { ExecBrowser(model_.EditSysRoot + "/Home/Man/Settei.htm"); });
    QMenu* popup = menuBar()->addMenu(ToQt("Popup(&P)"));
    menuPopup_ = popup->menuAction();
    menuPopup_->setObjectName("MenuPopup");
    QAction* http = popup->addAction(ToQt("HTTP(&H)"));
    http->setObjectName("MenuHTTP");
    connect(http, &QAction::triggered, this, [this] {
        // Set before the call as the text to show if ShowHTTP fails without giving a message of
        // its own.
        std::string message = "HTTPはまだ使えません";
        if (!EntryDesignerPort().ShowHTTP(message)) SetStatus(message);
    });
    QAction* ftp = popup->addAction(ToQt("FTP(&F)"));
    ftp->setObjectName("MenuFTP");
    connect(ftp, &QAction::triggered, this, &TFormSetup::ShowFTP);
    menuPopup_->setVisible(false);
}

// ---- Start-up ------------------------------------------------------------------------------

void TFormSetup::ModelToControls() {
    // The earlier flag is put back rather than cleared, so a call made while loading is already
    // under way does not end that loading too soon.
    const bool was = loading_;
    loading_ = true;
    for (auto& f : toControls_) f();
    loading_ = was;
    UpdateLabels();
}

// Shows where the relative names lead. If UserFolder gives "D:/u/abc" and EditKumikomiDir is "in",
// the label reads "D:/u/abc/in"; EditKumiHozon is shown just as entered. The test on one label
// covers all three, since BuildKaisekiTab creates them together.
void TFormSetup::UpdateLabels() {
    if (!labelKumikomi_) return;
    const std::string base = UserFolder(model_.EditUserDir, model_.EditUser) + "/";
    labelKumikomi_->setText(ToQt(base + model_.EditKumikomiDir));
    labelKaiseki_->setText(ToQt(base + model_.EditKaisekiFile));
    labelKumiHozon_->setText(ToQt(model_.EditKumiHozon));
}

// Meant to run once per window: the user list is appended to the combo box without clearing it.
// The model is settled first, then shown in the controls, then passed to the frame and to the
// entry roots, and the callback runs last so that it finds all of this in place.
void TFormSetup::SetupInitial(const std::string& sysRoot, const std::function<void()>& initEntryShow) {
    WriteLog(" Setup (Initial)");
    WriteLog("ProductSettei");
    WriteLog("Start");
    model_.EditPGMEntry = kPgmEntry;
    model_.SetSysRoot(sysRoot);  // the frame's root; the user root follows the choice
    if (model_.RadioUser == 1) model_.ApplyRadioUser(1);
    WriteLog(" smtp_host:" + model_.EditSMTPHost);
    WriteLog("user_root:" + model_.EditUserDir);
    pages_->setCurrentWidget(tabSystem_);
    WriteLog(" tabSystem");
    if (model_.IsFirstStart()) {
        std::string message;
        if (!model_.FirstStart(message)) WriteLog(message);
        SetStatus(message);
        if (links.sysRootChanged) links.sysRootChanged(model_.EditSysRoot);
    }
    // The first item added to an empty combo box changes its current index and so sends signals.
    // The flag marks this as filling, not as a user's choice.
    loading_ = true;
    for (const std::string& u : transfer_.SetASPUser()) comboASPUser_->addItem(ToQt(u));  // SetASPUser
    loading_ = false;
    transfer_.LoadDownloadList();
    transfer_.EditASPURL = transfer_.ServerAddress();
    ModelToControls();
    // SetInitEntry
    WriteLog(" SetInitEntry(FeSetup)");
    // The user field was filled with loading_ set, so its handler did nothing. This call gives the
    // frame the starting user.
    UserFieldChanged();
    SetEntryRoots(model_.EditSysRoot, model_.EditUserDir, model_.GetModuleDir());
    WriteLog(" Setup(Init)");
    WriteLog("  End (Setup:Initial)");
    // removeTab takes the page out of the tab bar but does not delete the widget, so tabInfo_ and
    // the controls on it stay valid.
    pages_->removeTab(pages_->indexOf(tabInfo_));  // the system-information tab is hidden
    if (initEntryShow) initEntryShow();
    WriteLog(" End(Initial)");
}

// Expects model_.EditUser to be up to date. Both typing in the user field and the change button
// come through here.
void TFormSetup::UserFieldChanged() {
    if (links.userChanged) links.userChanged(model_.EditUser);
    std::string entryDir, dataDir;
    SetUpEntryDir(model_.EditUser, entryDir, dataDir);
    UpdateLabels();
}

bool TFormSetup::SetteiHozon(std::string& message) {
    const bool ok = model_.Save(message);
    SetStatus(message);
    return ok;
}

void TFormSetup::ShowUserTab() {
    pages_->setCurrentWidget(tabUser_);
    show();
    raise();
}

void TFormSetup::ShowSystemTab() {
    pages_->setCurrentWidget(tabSystem_);
    show();
    raise();
}

void TFormSetup::ShowKaisekiTab() {
    pages_->setCurrentWidget(tabKaiseki_);
    show();
    raise();
}

std::string TFormSetup::StatusText() const { return FromQt(statusBar()->currentMessage()); }
void TFormSetup::SetStatus(const std::string& text) { statusBar()->showMessage(ToQt(text)); }

// Position and size are stored on each close, along with whatever the model writes at that time.
// The close itself is refused and the window only hidden, so the object and the pointers to it
// stay usable and it can be shown again.
void TFormSetup::closeEvent(QCloseEvent* e) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteInteger("Window", "fmFwSetup.Left", x());
    r.WriteInteger("Window", "fmFwSetup.Top", y());
    r.WriteInteger("Window", "fmFwSetup.Width", width());
    r.WriteInteger("Window", "fmFwSetup.Height", height());
    model_.WriteAtClose(r);
    WriteLog(" Close(FeSetup)");
    e->ignore();
    hide();
}

// ---- Commands --------------------------------------------------------------------------------

void TFormSetup::PickFile(std::string TSetupModel::*field, QLineEdit* edit) {
    // The field pointer also selects the mode. For the image folder the user picks a file inside
    // it and only the folder part is kept, so "C:/img/a.gif" gives "C:/img". If the dialog returns
    // false, nothing changes.
    std::string path;
    const bool folder = field == &TSetupModel::EditGazouDir;
    if (!Dialogs().OpenFileName(folder ? "画像フォルダー" : "ファイルを選択してください", model_.*field, "", path))
        return;
    // Only the edit is set; its textChanged slot then writes the model, so both stay in step.
    edit->setText(ToQt(folder ? pfs::DirName(path) : path));
}

// Switches to the user named in the field. The name is checked first, then the entry window and
// the frame are told, then the user's folder is prepared without trees, and only then are the site
// models copied if the box is checked. An error on the way returns before showInitSite, but the
// steps already done are not undone.
void TFormSetup::UserChange() {
    const std::string user = model_.EditUser;
    std::string err;
    // The name becomes part of a folder path, so it must be a bare name before anything uses it.
    if (!pfs::IsBareName(user, &err)) {
        Dialogs().MessageBox("ユーザー名が正しくありません: " + user + " (" + err + ")", "設定", mbOK | mbIconError);
        return;
    }
    if (TEntryWindow* w = CurrentEntry()) {
        w->SetUser(user);
        w->SetStatus(user);
    }
    UserFieldChanged();
    std::string message;
    if (!model_.PrepareUserDir(user, TSetupModel::TreeCopy::None, message)) {
        SetStatus(message);
        Dialogs().MessageBox(message, "設定", mbOK | mbIconError);
        return;
    }
    SetStatus(user + " ユーザー変更完了");
    if (checkHinagata_->isChecked()) {
        WriteLog(".HinagataCopy " + user);
        // Missing is the default and stays in force when no tree exists yet or the user answers
        // no. Only a yes to the question switches to Replace.
        TSetupModel::TreeCopy mode = TSetupModel::TreeCopy::Missing;
        const std::vector<std::string> existing = model_.ExistingTrees(user);
        if (!existing.empty()) {
            std::string names;
            for (const std::string& n : existing) names += " " + n;
            // Each name was added with a space in front, so substr(1) drops the first one: " a b"
            // becomes "a b". The list is not empty here, so there is always a character to drop.
            if (Dialogs().MessageBox(user + " のサイトモデル(" + names.substr(1) +
                                         ")をひな型で置き換えますか？",
                                     "サイトモデル群を初期化する", mbYesNo | mbIconQuestion) == idYes)
                mode = TSetupModel::TreeCopy::Replace;
        }
        if (!model_.PrepareUserDir(user, mode, message)) {
            SetStatus(message);
            return;
        }
    }
    if (links.showInitSite) links.showInitSite();
}

// The model starts the browser and returns two separate texts: one for a message box, one for the
// status bar. Either may be empty and is then not shown.
bool TFormSetup::ExecBrowser(const std::string& address) {
    std::string status, box;
    const bool ok = model_.ExecBrowser(address, status, box);
    if (!box.empty()) Dialogs().MessageBox(box, "設定", mbOK | mbIconWarning);
    if (!status.empty()) SetStatus(status);
    return ok;
}

bool TFormSetup::ExecBrowser2(const std::string& address) {
    std::string status, box;
    const bool ok = model_.ExecBrowser2(address, status, box);
    if (!box.empty()) {
        Dialogs().MessageBox(box, "設定", mbOK | mbIconWarning);
        // After the message the tab with the browser fields is brought up, so that the user can
        // correct the setting at once.
        ShowSystemTab();
    }
    if (!status.empty()) SetStatus(status);
    return ok;
}

// Returns nullptr both when the link is not wired and when no entry window is open, so callers
// need only one test.
TEntryWindow* TFormSetup::CurrentEntry() const { return links.currentEntry ? links.currentEntry() : nullptr; }

// The visibility of the popup menu is the only record of the developer state. The two check boxes
// are set from it, so the three cannot drift apart.
void TFormSetup::FlipDeveloperItems() {
    const bool on = !menuPopup_->isVisible();
    menuPopup_->setVisible(on);
    checkEntryAll_->setVisible(on);
    checkModel_->setVisible(on);
}

void TFormSetup::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F6) {
        FlipDeveloperItems();
    } else if (e->key() == Qt::Key_F8) {
        // Works only while the developer items are shown. Otherwise F8 does nothing, but the key
        // is still accepted below and goes no further.
        if (menuPopup_->isVisible()) transfer_.CopyDownloadList();
    } else if (e->key() == Qt::Key_F1) {
        QWidget* f = focusWidget();
        // No focused widget, or one without the property, gives tag 0, and HelpTopic is asked for
        // that number as for any other.
        const int tag = f ? f->property(kHelpTag).toInt() : 0;
        const std::string tab = FromQt(pages_->tabText(pages_->currentIndex()));
        const std::string topic = TSetupModel::HelpTopic(tag);
        if (showHelp) {
            showHelp(tab, topic);
        } else {
            SetStatus("ヘルプはまだ使えません: " + topic);
        }
    } else {
        // Other keys go to the base class, which decides whether to accept them; hence the return
        // before accept().
        QMainWindow::keyPressEvent(e);
        return;
    }
    e->accept();
}

void TFormSetup::MoveHiddenClick() {
    TEntryWindow* w = CurrentEntry();
    if (!w) return;
    std::string message;
    // The list is rebuilt only if at least one item moved; otherwise the window and its status
    // stay as they were.
    if (MoveHiddenItems(w->Model().arForm, w->Model().glCount, message) > 0) {
        w->RebuildList();
        w->SetStatus(message);
    }
}

void TFormSetup::ReplaceClick() {
    TEntryWindow* w = CurrentEntry();
    if (!w) return;
    std::string message;
    // Works directly on the entry's item array. A count of 0 or less leaves the list alone and
    // shows the message in a box, while success reports in the entry window's status bar.
    const int n = ReplaceItemText(w->Model().arForm, w->Model().glCount, FromQt(editTarget_->text()),
                                  FromQt(editReplace_->text()), message);
    if (n > 0) {
        w->RebuildList();
        w->SetStatus(message);
    } else {
        Dialogs().MessageBox(message, "置換", mbOK | mbIconWarning);
    }
}

void TFormSetup::EntryCopyClick() {
    const std::string user = FromQt(editCopyUser_->text()), entry = FromQt(editCopyEntry_->text());
    WriteLog("EntryCopy(Setup) user:" + user + " entry:" + entry);
    // Both names are required and are checked before the entry window is looked up, so the warning
    // appears even when no entry is open.
    if (user.empty() || entry.empty()) {
        const std::string m = "ユーザー、エントリを指定してください";
        WriteLog(m);
        Dialogs().MessageBox(m, "エントリ・コピー", mbOK | mbIconWarning);
        return;
    }
    TEntryWindow* w = CurrentEntry();
    if (!w) return;
    std::string message;
    const bool ok = w->ReadEntryOf(user, entry, message);
    // Set after success and failure alike, from the user the entry window holds once the read is
    // over, which need not be the one typed here.
    w->SetStatus(w->User());
    WriteLog(" End EntryCopy");
    // On success the settings window gets out of the way of the entry; on failure it stays open so
    // that the names can be corrected.
    if (ok) {
        hide();
    } else {
        Dialogs().MessageBox(message, "エントリ・コピー", mbOK | mbIconWarning);
    }
}
