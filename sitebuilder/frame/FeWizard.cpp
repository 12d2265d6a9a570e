/*
 * Runs the site wizard window: its controls are copied into one shared state record, TWizard works
 * on that record, and the record is copied back to the controls. TWizard reaches the rest of the
 * program through the host adapter here, which passes each request to the frame's trees, site
 * view, dialogs and entry windows. Handlers that run the wizard keep the order ControlsToState,
 * wizard call, StateToControls; the first step keeps what the user typed and the last shows the
 * result. The flag loading_ is up while controls are filled, so that their change signals do not
 * start another round. SetPage shows a single tab at a time and loads that page's explanation from
 * a file.
 */
#include "sitebuilder/frame/FeWizard.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/Launcher.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SendGuide.h"
#include "shared/gui/SmallForms.h"
#include "sitebuilder/frame/FeAlias.h"
#include "sitebuilder/frame/FeSiteCommands.h"
#include "sitebuilder/frame/FeSiteKinds.h"
#include "sitebuilder/frame/FeSiteName.h"
#include "sitebuilder/frame/FeSiteShow.h"
#include "sitebuilder/frame/Frame.h"
#include "sitebuilder/frame/FrameCommands.h"
#include "sitebuilder/frame/SiteTrees.h"

namespace {

// Starts null. EnsureFormWizard passes it to EnsureForm, so the data manager's port and
// ShinkiModelWizard work on the same window and the same state.
TFormWizard* gFormWizard = nullptr;

// The wizard's steps carried out on the frame.
class TFrameWizardHost : public TWizardHost {
public:
    // These three answer with an empty string while there is no frame, which lets the window be
    // constructed early: its constructor already asks for SysRoot when it loads the first
    // explanation. The methods that go through the frame's trees, site view, commands or slots
    // need a frame to exist.
    std::string SysRoot() override { return Frame() ? Frame()->SysRoot() : std::string(); }
    std::string User() override { return Frame() ? Frame()->User() : std::string(); }
    std::string UserFolder() override { return Frame() ? Frame()->pbUserDir() : std::string(); }
    TSiteModel& Sites() override { return Frame()->SiteTrees()->model; }
    int CurSX() override { return Frame()->SiteShow()->CurSX(); }
    void SetCurSX(int a) override { Frame()->SiteShow()->SetCurSX(a); }
    int CurWizard() override { return Frame()->SiteShow()->CurWizard(); }
    void MakeLinkTree(int a) override { Frame()->SiteTrees()->Refresh(a); }
    bool SaveTree(int tag, std::string& message) override { return Frame()->SiteTrees()->SaveTree(tag, message); }
    // Translates the current tree's tag into its model array with GetSx and returns the record of
    // the tree's current node. With a tag outside 0 to kTreeArrays - 1 the answer is -1 and `a`
    // keeps its old value, so a caller must test the result before using `a`.
    int SelectedRecord(int& a) override {
        TSiteTrees* t = Frame()->SiteTrees();
        if (t->curTG < 0 || t->curTG >= kTreeArrays) return -1;
        a = GetSx(t->curTG);
        return TSiteTrees::NodeRecord(t->Tree(t->curTG)->currentItem());
    }
    void ShowLinkTab(const std::string& site) override {
        TFrame* frame = Frame();
        frame->SiteTrees()->PageControl(0)->setCurrentIndex(0);
        frame->SiteCommands()->SetComboSite(0, site);
    }
    void ToSiteMode() override { Frame()->SetSiteMode(true); }
    void DisplayItem() override { Frame()->SiteShow()->DisplayItem(Frame()->SiteTrees()->curTG); }
    // Runs the alias form as a modal dialog on the values in `d`. They are copied back only when
    // the form ends with 1; on any other result `d` is unchanged. The form's model keeps what was
    // entered, and RegisterSite reads it from there.
    bool SiteDialog(TSiteDialog& d) override {
        TFormAlias* f = EnsureFormAlias(EnsureFormSiteName()->Model());
        TAliasModel& a = f->Alias();
        a.Clear();
        a.name = d.name;
        a.id = d.id;
        a.basePath = d.basePath;
        a.startPage = d.startPage;
        a.type = d.type;
        a.kind = 0;
        // Comes after the type is set and before ModelToControls, so that what it changes in the
        // model also reaches the dialog's fields.
        a.ApplyType(Frame()->pbUserDir());
        f->EditRow = -1;
        f->ModelToControls();
        if (f->exec() != 1) return false;
        d.name = a.name;
        d.id = a.id;
        d.basePath = a.basePath;
        d.startPage = a.startPage;
        d.type = a.type;
        return true;
    }
    // The new site's data is taken from the alias form's model, not from the argument, so this
    // must follow a confirmed SiteDialog with no other use of that form in between. If ShutokuData
    // refuses the data, nothing is registered; once registration has been tried, the site name
    // form is refreshed whether it succeeded or not.
    bool RegisterSite(const TSiteDialog&, std::string& message) override {
        TSiteList& list = EnsureFormSiteName()->Model();
        if (!list.ShutokuData(EnsureFormAlias(list)->Alias(), message)) return false;
        const bool ok = list.ShinkiSiteTouroku(true, message);
        EnsureFormSiteName()->Refresh();
        return ok;
    }
    // Just the answer whether the name exists is wanted; the type, paths and id that GetSiteName
    // fills in are dropped.
    bool FindSite(const std::string& name) override {
        int type = 0;
        std::string base, start, id;
        return EnsureFormSiteName()->GetSiteName(name, type, base, start, id);
    }
    // The site name form can end with more than one accepting result, so the test excludes 0 and 2
    // instead of asking for 1.
    bool ChooseSite() override {
        const int r = EnsureFormSiteName()->exec();
        return r != 0 && r != 2;
    }
    THeldSite HeldSite() override {
        const TSiteList& l = EnsureFormSiteName()->Model();
        // The values are assigned by position, so their order must follow the members of
        // THeldSite. The type is handed over as its display word, not as a number.
        return {l.Held.name, l.Held.id, l.Held.kind, SiteTypeWord(l.HeldType), l.Held.basePath,
                l.Held.startPage, l.Held.server};
    }
    bool Tansaku(bool index, const std::string& site) override {
        Frame()->SiteTrees()->curCX = 0;
        return Frame()->SiteCommands()->SiteTansakuDisplay(0, 0, index, site);
    }
    // A live window in the requested slot is made current and returned as it is, without applying
    // `user` to it. For an empty slot or a number outside the table, such as -1, a new window is
    // made, given the user and shown. Null means that no window could be made; `message` is passed
    // on to NewEntryWindow for the reason.
    TEntryWindow* SlotWindow(int slot, const std::string& user, std::string& message) override {
        TFrame* frame = Frame();
        auto& table = frame->Slots();
        if (slot >= 0 && slot < table.kSlots && table.arFMAlive[slot]) {
            table.curFM = slot;
            return table.arFormMake[slot];
        }
        TEntryWindow* w = frame->NewEntryWindow(message);
        if (!w) return nullptr;
        WriteLog("▲ New FM/FP");
        w->SetUser(user);
        w->SetStatus(user);
        w->Widget()->show();
        return w;
    }
    TEntryWindow* CurrentWindow() override { return CurrentEntryWindow(); }
    int Ask(const std::string& text, const std::string& caption) override {
        return Dialogs().MessageBox(text, caption, mbYesNo | mbIconQuestion);
    }
    void Message(const std::string& text) override { ShowMessage(text); }
    void Log(const std::string& line) override { WriteLog(line); }
    // One call serves both ends of a wait: a text opens the wait message and an empty string
    // closes it, so each wait must finish with an empty call.
    void Wait(const std::string& text) override {
        if (text.empty()) CloseWaitMessage();
        else ShowWaitMessage(text);
    }
    void Pump() override { QCoreApplication::processEvents(); }
    void SendGuide() override { ::SendGuide("Brannock", "Wizard"); }
};

// The data manager's hand-over reaches the wizard's import.
class TFormWizardPort : public TWizardPort {
public:
    // Works even when the wizard has not been opened yet, because EnsureFormWizard supplies the
    // window; it is not shown here.
    bool ImportExternal(const std::string& entry, const std::string& layoutFile, std::string& message) override {
        return EnsureFormWizard()->ImportExternal(entry, layoutFile, message);
    }
};
// Has static lifetime because SetWizardPort receives its address and the port may be used long
// after registration.
TFormWizardPort gWizardPort;

QLabel* Label(QWidget* parent, const char* name, const std::string& text = std::string()) {
    auto* l = new QLabel(ToQt(text), parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

TFormWizard* EnsureFormWizard() { return EnsureForm(gFormWizard, true); }

// A port that is already set stays in place, so calling this twice does no harm.
void RegisterWizardPort() {
    if (!WizardPort()) SetWizardPort(&gWizardPort);
}

// Opens the wizard for a new site with the name filled in and the way of working chosen from the
// current model record. The controls are read first because StateToControls at the end rewrites
// them all, and input left in the window would otherwise be lost.
void ShinkiModelWizard(const std::string& site) {
    WriteLog(".ShinkiModelWizard : " + site);
    TFormWizard* f = EnsureFormWizard();
    TFrame* frame = Frame();
    f->ControlsToState();
    TWizardState& s = f->State();
    s.EditSiteName = site;
    if (frame) {
        TSiteShow* show = frame->SiteShow();
        // With nothing chosen yet, record 0 of array 3 is taken, array 3 being one of the two
        // model arrays. Both values are stored in the site view, where ApplyShown later looks up
        // the model's name.
        if (show->CurSX() < 0) show->SetCurSX(3);
        if (show->CurWizard() < 0) show->SetCurWizard(0);
        const TSiteModel& m = frame->SiteTrees()->model;
        // The count is tested before the record is read: in an empty array the default record 0
        // fails 0 < 0 and the else branch is taken. A record of type 3 selects the third way on
        // page 0, adding to an existing site, with the record's user and name as source entry;
        // otherwise the copy from a model site is preselected.
        if (show->CurWizard() < m.Count(show->CurSX()) && m.Rec(show->CurSX(), show->CurWizard()).AcType == 3) {
            s.RadioShori = 2;
            s.EditOrgUser = m.Rec(show->CurSX(), show->CurWizard()).AcUser;
            s.EditOrgEntry = m.Rec(show->CurSX(), show->CurWizard()).AcName;
        } else {
            s.RadioSite2 = 0;
        }
    }
    f->StateToControls();
    f->show();
    f->raise();
}

// The order of the steps matters. The wizard holds a reference to the host, so the host must exist
// first; Build must run before any control is filled; and the saved texts go into the state before
// Initial, whose StateToControls puts them on the screen.
TFormWizard::TFormWizard(QWidget* owner)
    : QWidget(owner), host_(new TFrameWizardHost), wizard_(new TWizard(*host_)) {
    setObjectName("FormWizard");
    setWindowTitle(ToQt("サイト・ウィザード"));
    Build();
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    const QRect g(r.ReadInteger("Window", "fmWizard.Left", 120), r.ReadInteger("Window", "fmWizard.Top", 80),
                  r.ReadInteger("Window", "fmWizard.Width", 640), r.ReadInteger("Window", "fmWizard.Height", 560));
    move(g.topLeft());
    resize(g.size());
    // Raises a smaller stored height to 144, the same floor resizeEvent uses. A stored 90
    // therefore becomes 144, while a stored 200 is kept.
    detailHeight_ = std::max(144, r.ReadInteger("Setting", "fmWizard.DetailHeight", 144));
    TWizardState& s = State();
    s.EditSiteName = r.ReadString("Setting", "fmWizard.EditSiteName", s.EditSiteName);
    s.EditTaishou = r.ReadString("Setting", "fmWizard.EditTaishou", s.EditTaishou);
    s.EditSysName = r.ReadString("Setting", "fmWizard.EditSysName", s.EditSysName);
    Initial();
}

TFormWizard::~TFormWizard() = default;

// Creates all the widgets and connects them, but fills in no state; Initial does that afterwards.
// A helper called with a null layout leaves its widget unplaced, and the grid pages then place it
// themselves.
void TFormWizard::Build() {
    auto* box = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    QMenu* list = bar->addMenu(ToQt("ウィザード機能一覧(&W)"));
    // The digit in a caption is only its shortcut key; the second value is the page opened. The
    // two differ: key 1 opens page 0 and key 7 opens page 5.
    const std::pair<const char*, int> jumps[] = {{"サイトタイプの指定(&1)", 0},
                                                 {"基準パスの指定(&3)", 3},
                                                 {"データの取込(&4)", 4},
                                                 {"高速検索設定(&7)", 5}};
    for (const auto& j : jumps) {
        const int page = j.second;
        connect(list->addAction(ToQt(j.first)), &QAction::triggered, this, [this, page] { SetPage(page); });
    }
    box->setMenuBar(bar);

    header_ = new QWidget(this);
    header_->setObjectName("PanelHeader");
    auto* hb = new QVBoxLayout(header_);
    hb->setContentsMargins(0, 0, 0, 0);
    editDoc_ = AddEdit(header_, hb, "EditDoc");
    editDoc_->setReadOnly(true);
    hint_ = Label(header_, "LabelHint");
    hb->addWidget(hint_);
    box->addWidget(header_);

    pageCon_ = new QTabWidget(this);
    pageCon_->setObjectName("PageCon");
    box->addWidget(pageCon_, 1);
    QWidget* pages[kWizardPages];
    for (int i = 0; i < kWizardPages; ++i) {
        pages[i] = new QWidget(pageCon_);
        pages[i]->setObjectName(QString("TabSheet%1").arg(i));
        pageCon_->addTab(pages[i], ToQt(WizardTabCaption(i)));
    }

    // Page 0: the way and the site.
    auto* p0 = new QVBoxLayout(pages[0]);
    radioShori_ = AddRadioGroup(pages[0], p0, "RadioShori", "処理方法の選択",
                                {"新しいサイトを作成する", "既存のサイトを上書きする", "既存のサイトへの追加・修正"},
                                Qt::Vertical);
    ckSiteTouroku_ = AddCheck(pages[0], p0, "CkSiteTouroku", "既に存在するホームページなどを、「サイト」として登録する");
    radioSite_ = AddRadioGroup(pages[0], p0, "RadioSite", "サイトの作成方法もしくは処理の内容",
                               {"特定のフォルダーを対象とする", "解析（既存の開始HTMLより)", "探索（既存の開始URLより)"},
                               Qt::Vertical);
    // The radio groups' boxes are their button groups' parents.
    boxSite_ = qobject_cast<QWidget*>(radioSite_->parent());
    radioSite2_ = AddRadioGroup(pages[0], p0, "RadioSite2", "サイトの作成方法もしくは処理の内容",
                                {"モデル（ひな型）サイトから流用", "特定のエントリーをコピーし作成", "外部データの取り込みを行う",
                                 "管理用のフォルダーのみを作成", "ＡＰフォルダーの内容を一括修正"},
                                Qt::Vertical);
    boxSite2_ = qobject_cast<QWidget*>(radioSite2_->parent());
    groupTaishou_ = new QGroupBox(ToQt("対象サイト"), pages[0]);
    groupTaishou_->setObjectName("GroupTaishou");
    auto* gt = new QHBoxLayout(groupTaishou_);
    editSiteName_ = AddEdit(groupTaishou_, gt, "EditSiteName");
    // Lets eventFilter put the input hint in the status line when this field gets the focus.
    editSiteName_->installEventFilter(this);
    p0->addWidget(groupTaishou_);
    auto* p0b = new QHBoxLayout;
    btShinki_ = AddButton(pages[0], p0b, "BtShinki", "新規サイトの作成");
    btSentaku_ = AddButton(pages[0], p0b, "BtSentaku", "サイト選択");
    p0b->addStretch(1);
    p0->addLayout(p0b);
    p0->addStretch(1);

    // Page 1: the site's labels.
    auto* p1 = new QGridLayout(pages[1]);
    const char* captions[7] = {"サイト名称", "識別名", "種別", "タイプ", "基準パス", "開始ページ", "サーバー"};
    const char* names[7] = {"LabelSiteName", "LabelShikibetsu", "LabelShubetsu", "LabelType",
                            "LabelKijun",    "LabelKaishi",     "LabelServer"};
    for (int i = 0; i < 7; ++i) {
        p1->addWidget(new QLabel(ToQt(captions[i]), pages[1]), i, 0);
        siteLabels_[i] = Label(pages[1], names[i]);
        if (i >= 4) siteLabels_[i]->setMinimumWidth(280);
        p1->addWidget(siteLabels_[i], i, 1);
    }
    QPushButton* sentaku1 = AddButton(pages[1], nullptr, "BtSentaku1", "サイト選択");
    p1->addWidget(sentaku1, 7, 0);
    p1->setRowStretch(8, 1);

    // Page 2: the model and the source entry.
    auto* p2 = new QVBoxLayout(pages[2]);
    groupModel_ = new QGroupBox(ToQt("モデルの指定"), pages[2]);
    groupModel_->setObjectName("GroupModel");
    auto* gm = new QHBoxLayout(groupModel_);
    editModel_ = AddEdit(groupModel_, gm, "EditModel");
    editModel_->setReadOnly(true);
    connect(AddButton(groupModel_, gm, "BtModel", "モデルの選択(&M)"), &QPushButton::clicked, this,
            [this] { ModelSelect(); });
    p2->addWidget(groupModel_);
    groupOrg_ = new QGroupBox(ToQt("元エントリの指定"), pages[2]);
    groupOrg_->setObjectName("GroupOrg");
    auto* go = new QHBoxLayout(groupOrg_);
    go->addWidget(new QLabel(ToQt("ユーザー"), groupOrg_));
    editOrgUser_ = AddEdit(groupOrg_, go, "EditOrgUser");
    go->addWidget(new QLabel(ToQt("エントリ"), groupOrg_));
    editOrgEntry_ = AddEdit(groupOrg_, go, "EditOrgEntry");
    p2->addWidget(groupOrg_);
    p2->addStretch(1);

    // Page 3: the AP folder's corrections.
    auto* p3 = new QGridLayout(pages[3]);
    const char* ck[5] = {"エントリ名称", "保存ファイル名（１, ２, ３）", "リンク・パラメータ", "組込ＨＴＭＬ（名称）",
                         "組込ＨＴＭＬ（内部のリンク）"};
    const char* ckNames[5] = {"CkEntry", "CkHozonFile", "CkLinkParm", "CkKumikomi", "CkKumikomiLink"};
    const char* notes[5] = {"対象で始まるエントリを、置換後の名称でコピーします",
                            "保存ファイル名の先頭を置き換えます",
                            "リンク・パラメータ内の対象を置き換えます",
                            "組込ＨＴＭＬの名称の先頭を置き換えます",
                            "組込ＨＴＭＬ内の「!対象」を置き換えます"};
    for (int i = 0; i < 5; ++i) {
        checks_[i] = AddCheck(pages[3], nullptr, ckNames[i], ck[i]);
        checkNotes_[i] = Label(pages[3], (std::string("LabelNote") + std::to_string(i)).c_str(), notes[i]);
        p3->addWidget(checks_[i], i, 0);
        p3->addWidget(checkNotes_[i], i, 1, 1, 3);
        // Shows a correction's note while its box is ticked. StateToControls sets the same
        // visibility itself, since a box whose value does not change sends no signal.
        connect(checks_[i], &QCheckBox::toggled, checkNotes_[i], &QWidget::setVisible);
    }
    p3->addWidget(new QLabel(ToQt("対象"), pages[3]), 5, 0);
    editTaishou_ = AddEdit(pages[3], nullptr, "EditTaishou");
    p3->addWidget(editTaishou_, 5, 1);
    p3->addWidget(new QLabel(ToQt("置換後"), pages[3]), 6, 0);
    editSysName_ = AddEdit(pages[3], nullptr, "EditSysName");
    p3->addWidget(editSysName_, 6, 1);
    p3->addWidget(new QLabel(ToQt("桁"), pages[3]), 7, 0);
    spKeta_ = new QSpinBox(pages[3]);
    spKeta_->setObjectName("SpKeta");
    spKeta_->setRange(0, 80);
    p3->addWidget(spKeta_, 7, 1);
    p3->setRowStretch(8, 1);
    for (QLineEdit* e : {editTaishou_, editSysName_})
        connect(e, &QLineEdit::textChanged, this, [this] {
            // PrefixChanged may alter other fields, and StateToControls then writes them back.
            // Without this test each of those writes would enter the handler again.
            if (loading_) return;
            ControlsToState();
            wizard_->PrefixChanged();
            StateToControls();
        });

    // Page 4: the outside data.
    auto* p4 = new QGridLayout(pages[4]);
    ckTorikomi_ = AddCheck(pages[4], nullptr, "CkTorikomi", "外部ファイルの取り込みを行う");
    p4->addWidget(ckTorikomi_, 0, 0, 1, 3);
    p4->addWidget(new QLabel(ToQt("レイアウト"), pages[4]), 1, 0);
    editLayout_ = AddEdit(pages[4], nullptr, "EditLayout");
    p4->addWidget(editLayout_, 1, 1);
    QPushButton* btLayout = AddButton(pages[4], nullptr, "BtLayout", "ﾚｲｱｳﾄ・ﾌｧｲﾙ選択");
    p4->addWidget(btLayout, 1, 2);
    p4->addWidget(new QLabel(ToQt("新規エントリ"), pages[4]), 2, 0);
    editTrEntry_ = AddEdit(pages[4], nullptr, "EditTrEntry");
    p4->addWidget(editTrEntry_, 2, 1);
    QPushButton* btData = AddButton(pages[4], nullptr, "BtDataWizard", "ﾃﾞｰﾀ･ｳｨｻﾞｰﾄﾞ実行");
    p4->addWidget(btData, 3, 0, 1, 2);
    p4->setRowStretch(4, 1);
    connect(btLayout, &QPushButton::clicked, this, [this] { LayoutSelect(); });
    connect(editLayout_, &QLineEdit::textChanged, this, [this] {
        if (loading_) return;
        ControlsToState();
        wizard_->LayoutChanged();
        StateToControls();
    });
    connect(ckTorikomi_, &QCheckBox::toggled, this, [this](bool on) {
        // Only ticking the box by hand starts the import step. Unticking needs no call, because
        // the next ControlsToState picks the value up.
        if (loading_ || !on) return;
        ControlsToState();
        wizard_->TorikomiChecked();
        StateToControls();
    });
    connect(btData, &QPushButton::clicked, this, [this] {
        if (!ExecProgram("Tolvane", std::vector<std::string>{})) ShowMessage("実行失敗 :Tolvane");
    });

    // Page 5: the search index.
    auto* p5 = new QVBoxLayout(pages[5]);
    checkNamazu_ = AddCheck(pages[5], p5, "CheckNamazu", "高速検索ＤＢを作成する");
    groupNamazu_ = new QGroupBox(ToQt("高速検索用条件"), pages[5]);
    groupNamazu_->setObjectName("GroupNamazu");
    auto* gn = new QHBoxLayout(groupNamazu_);
    gn->addWidget(new QLabel(ToQt("基準パス"), groupNamazu_));
    editSaveDir_ = AddEdit(groupNamazu_, gn, "EditSaveDir");
    gn->addWidget(new QLabel("_NZ", groupNamazu_));
    p5->addWidget(groupNamazu_);
    p5->addStretch(1);
    connect(checkNamazu_, &QCheckBox::toggled, groupNamazu_, &QWidget::setVisible);

    // Page 6.
    auto* p6 = new QVBoxLayout(pages[6]);
    p6->addWidget(Label(pages[6], "LabelEnd", "ウィザードの処理は終了しました"));
    p6->addStretch(1);

    memoDetail_ = new QPlainTextEdit(this);
    memoDetail_->setObjectName("MemoDetail");
    memoDetail_->setReadOnly(true);
    box->addWidget(memoDetail_);

    auto* buttons = new QHBoxLayout;
    btBack_ = AddButton(this, buttons, "BtBack", "戻る");
    QPushButton* exec = AddButton(this, buttons, "BtExec", "進む(&G)");
    QPushButton* first = AddButton(this, buttons, "BtFirst", "最初からやり直し(&F)");
    btDetail_ = AddButton(this, buttons, "BtDetail", "詳細説明(F1)");
    btDetail_->setCheckable(true);
    // The shortcut acts like a click on a checkable button, so F1 both opens and closes the
    // explanation.
    btDetail_->setShortcut(QKeySequence(Qt::Key_F1));
    QPushButton* edit = AddButton(this, buttons, "BtDetailEdit", "詳細説明編集(&E)");
    buttons->addStretch(1);
    QPushButton* close = AddButton(this, buttons, "BtClose", "閉じる(&C)");
    box->addLayout(buttons);
    status_ = Label(this, "StatusBar");
    status_->setFrameShape(QFrame::Panel);
    status_->setFrameShadow(QFrame::Sunken);
    box->addWidget(status_);

    connect(exec, &QPushButton::clicked, this, [this] { BtExecClick(); });
    connect(btBack_, &QPushButton::clicked, this, [this] {
        // Goes back by page number, not along the path taken: after a menu jump from page 0 to
        // page 5, the button leads to page 4.
        if (State().page > 0) SetPage(State().page - 1);
    });
    connect(first, &QPushButton::clicked, this, [this] { SetPage(0); });
    connect(btDetail_, &QPushButton::toggled, this, [this](bool on) { SetDetail(on); });
    connect(edit, &QPushButton::clicked, this, [this] {
        // Opens the explanation file of the page on show. LoadDetail reads that file when a page
        // is set, so an edited text appears once the page is entered again.
        const std::string file = WizardDetailFile(host_->SysRoot(), State().page);
        if (Frame()) Frame()->SiteShow()->StartEditor(file);
    });
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });
    connect(btShinki_, &QPushButton::clicked, this, [this] {
        ControlsToState();
        std::string message;
        wizard_->ShinkiButton(message);
        // The message goes into the state, not straight to the label, because StateToControls
        // rewrites the label from the state. An empty message leaves the earlier status standing.
        if (!message.empty()) State().status = message;
        StateToControls();
        ToFront();
    });
    // Shared by the selection buttons on pages 0 and 1. The site's details are taken over only
    // after a real choice, but the controls are refreshed and the window is raised after a
    // cancelled dialog too.
    const auto sentaku = [this] {
        ControlsToState();
        if (host_->ChooseSite()) wizard_->HenshuuSiteInfo();
        StateToControls();
        ToFront();
    };
    connect(btSentaku_, &QPushButton::clicked, this, sentaku);
    connect(sentaku1, &QPushButton::clicked, this, sentaku);
    for (QButtonGroup* g : {radioShori_, radioSite_, radioSite2_})
        connect(g, &QButtonGroup::idClicked, this, [this] {
            ControlsToState();
            StateToControls();
        });
    connect(ckSiteTouroku_, &QCheckBox::toggled, this, [this] {
        // Unlike the radio groups' idClicked, toggled is also sent when StateToControls sets the
        // box, so the flag has to be tested.
        if (loading_) return;
        ControlsToState();
        StateToControls();
    });
}

// Clears the model name and the site labels but leaves the other fields, including the three texts
// the constructor read from the registry, then opens page 0 with the explanation visible.
void TFormWizard::Initial() {
    WriteLog(".Initial");
    memoDetail_->clear();
    TWizardState& s = State();
    s.EditModel.clear();
    s.LabelSiteName = s.LabelShikibetsu = s.LabelShubetsu = s.LabelType = s.LabelKijun = s.LabelKaishi =
        s.LabelServer = std::string();
    radioShori_->button(0)->setToolTip(ToQt("サイトを作成する方法を指定します"));
    btSentaku_->setToolTip(ToQt("サイトを選択します"));
    editSiteName_->setToolTip(ToQt("任意のサイト名を指定してください"));
    StateToControls();
    SetPage(0);
    btDetail_->setChecked(true);
    // Called directly as well, because setChecked sends no signal when the button is already down,
    // and the pane would then not be sized.
    SetDetail(true);
}

// Copies the input controls into the state. The page, the status, the model name and the site
// labels are not read, since they travel only from the state to the screen. While the controls are
// being filled the call does nothing; otherwise values not yet replaced on screen would overwrite
// the new state.
void TFormWizard::ControlsToState() {
    if (loading_) return;
    TWizardState& s = State();
    s.RadioShori = radioShori_->checkedId();
    s.RadioSite = radioSite_->checkedId();
    s.RadioSite2 = radioSite2_->checkedId();
    s.CkSiteTouroku = ckSiteTouroku_->isChecked();
    s.EditSiteName = FromQt(editSiteName_->text());
    s.EditOrgUser = FromQt(editOrgUser_->text());
    s.EditOrgEntry = FromQt(editOrgEntry_->text());
    bool* cks[5] = {&s.CkEntry, &s.CkHozonFile, &s.CkLinkParm, &s.CkKumikomi, &s.CkKumikomiLink};
    for (int i = 0; i < 5; ++i) *cks[i] = checks_[i]->isChecked();
    s.EditTaishou = FromQt(editTaishou_->text());
    s.EditSysName = FromQt(editSysName_->text());
    s.SpKeta = spKeta_->value();
    s.CkTorikomi = ckTorikomi_->isChecked();
    s.EditLayout = FromQt(editLayout_->text());
    s.EditTrEntry = FromQt(editTrEntry_->text());
    s.CheckNamazu = checkNamazu_->isChecked();
    s.EditSaveDir = FromQt(editSaveDir_->text());
}

// Writes the state to the controls with loading_ set, then lets ApplyShown decide what is visible.
// Any input not yet copied by ControlsToState is overwritten.
void TFormWizard::StateToControls() {
    const TWizardState& s = State();
    loading_ = true;
    // The three radio values must be ids of existing buttons: QButtonGroup::button returns null
    // for an unknown id, -1 included, and the result is used at once.
    radioShori_->button(s.RadioShori)->setChecked(true);
    radioSite_->button(s.RadioSite)->setChecked(true);
    radioSite2_->button(s.RadioSite2)->setChecked(true);
    ckSiteTouroku_->setChecked(s.CkSiteTouroku);
    editSiteName_->setText(ToQt(s.EditSiteName));
    const std::string* labels[7] = {&s.LabelSiteName, &s.LabelShikibetsu, &s.LabelShubetsu, &s.LabelType,
                                    &s.LabelKijun,    &s.LabelKaishi,     &s.LabelServer};
    for (int i = 0; i < 7; ++i) siteLabels_[i]->setText(ToQt(*labels[i]));
    editModel_->setText(ToQt(s.EditModel));
    editOrgUser_->setText(ToQt(s.EditOrgUser));
    editOrgEntry_->setText(ToQt(s.EditOrgEntry));
    const bool cks[5] = {s.CkEntry, s.CkHozonFile, s.CkLinkParm, s.CkKumikomi, s.CkKumikomiLink};
    for (int i = 0; i < 5; ++i) {
        checks_[i]->setChecked(cks[i]);
        checkNotes_[i]->setVisible(cks[i]);
    }
    // Written only when different, because this also runs from the field's own textChanged.
    // setText would move the cursor to the end at each key stroke and make typing in the middle of
    // the text impossible. The same holds for the next field and the layout field.
    if (editTaishou_->text() != ToQt(s.EditTaishou)) editTaishou_->setText(ToQt(s.EditTaishou));
    if (editSysName_->text() != ToQt(s.EditSysName)) editSysName_->setText(ToQt(s.EditSysName));
    spKeta_->setValue(s.SpKeta);
    ckTorikomi_->setChecked(s.CkTorikomi);
    if (editLayout_->text() != ToQt(s.EditLayout)) editLayout_->setText(ToQt(s.EditLayout));
    editTrEntry_->setText(ToQt(s.EditTrEntry));
    checkNamazu_->setChecked(s.CheckNamazu);
    groupNamazu_->setVisible(s.CheckNamazu);
    editSaveDir_->setText(ToQt(s.EditSaveDir));
    status_->setText(ToQt(s.status));
    // Dropped before ApplyShown, which changes only visibility and display texts and so triggers
    // none of the guarded handlers.
    loading_ = false;
    ApplyShown();
}

// Applies the visibility that WizardShown derives from the state. It also writes to the state:
// while the model group is visible, EditModel is taken from the record chosen in the site view.
void TFormWizard::ApplyShown() {
    const TWizardShown w = WizardShown(State());
    ckSiteTouroku_->setVisible(w.siteTouroku);
    boxSite_->setVisible(w.radioSite);
    boxSite2_->setVisible(w.radioSite2);
    groupTaishou_->setVisible(w.groupTaishou);
    btSentaku_->setVisible(w.btSentaku);
    btShinki_->setVisible(w.btShinki);
    groupModel_->setVisible(w.groupModel);
    groupOrg_->setVisible(w.groupOrg);
    hint_->setText(ToQt(w.hint));
    if (w.groupModel && Frame()) {
        const TSiteShow* show = Frame()->SiteShow();
        const TSiteModel& m = Frame()->SiteTrees()->model;
        // Both the array and the record are checked, since either may be -1 or no longer fit the
        // lists. If they do not fit, the earlier model name stays.
        if (show->CurSX() >= 0 && show->CurSX() < kTreeArrays && show->CurWizard() >= 0 &&
            show->CurWizard() < m.Count(show->CurSX())) {
            State().EditModel = m.Rec(show->CurSX(), show->CurWizard()).AcName;
            editModel_->setText(ToQt(State().EditModel));
            // Goes to the label only and not into State().status, so the model's comment covers
            // the status on screen while AddStatus still appends to the stored text.
            status_->setText(ToQt(m.Rec(show->CurSX(), show->CurWizard()).AcComment));
        }
    }
}

// Makes `page` the current one and hides the other tabs, so the user moves by the buttons and the
// menu rather than by the tab bar. A number outside the range is ignored.
void TFormWizard::SetPage(int page) {
    if (page < 0 || page >= kWizardPages) return;
    State().page = page;
    for (int i = 0; i < kWizardPages; ++i) pageCon_->setTabVisible(i, i == page);
    // Needed after the loop, because Qt moves to another tab when the current one is hidden.
    pageCon_->setCurrentIndex(page);
    btBack_->setVisible(page != 0);
    editDoc_->setText(ToQt(WizardDescription(page)));
    // On each entry to page 4 the layout stored in the registry, if there is one, replaces the
    // layout in the state. SaveSettings does not write this value.
    if (page == 4) {
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        const std::string layout = r.ReadString("Setting", "fmWizard.EditLayout", "");
        if (!layout.empty()) {
            std::string name = pfs::BaseName(layout);
            // Cuts at the first dot, so Sales.v2.mst gives Sales. Without a dot, find returns npos
            // and the whole name is kept.
            State().EditLayout = name.substr(0, name.find('.'));
            wizard_->LayoutChanged();
            StateToControls();
        }
    }
    LoadDetail();
}

// Shows the explanation file of State().page, so SetPage must have stored the page before. If the
// file cannot be read, the pane is emptied, so the previous page's text does not remain, and the
// status is replaced by a note with the file's path.
void TFormWizard::LoadDetail() {
    const std::string file = WizardDetailFile(host_->SysRoot(), State().page);
    std::string data;
    if (!pfs::ReadFile(file, data)) {
        memoDetail_->clear();
        SetStatus("Not Found :" + file);
        return;
    }
    memoDetail_->setPlainText(ToQt(data));
}

// Shows or hides the explanation and fits the window's height to it, leaving the width alone. With
// size hints of 60 and 300 the base is 60 + 300 + 65 = 425; a detail height of 144 makes the
// window 569 high.
void TFormWizard::SetDetail(bool shown) {
    const int base = header_->sizeHint().height() + pageCon_->sizeHint().height() + 65;
    memoDetail_->setVisible(shown);
    // Holds the pane at its remembered height during the resize. The minimum is released
    // afterwards so that the user can make the pane smaller again.
    if (shown) memoDetail_->setMinimumHeight(detailHeight_);
    resize(width(), shown ? base + detailHeight_ : base);
    if (shown) memoDetail_->setMinimumHeight(0);
}

// Remembers the pane's height for the next time it is opened and for SaveSettings. Heights below
// 144 are not taken, so a pane squeezed by a small window does not replace the useful value. The
// button is tested for null because a resize may arrive before Build has made it.
void TFormWizard::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (btDetail_ && btDetail_->isChecked() && memoDetail_->isVisible() && memoDetail_->height() >= 144)
        detailHeight_ = memoDetail_->height();
}

// Only adds the hint; the event is passed on, so the field still gets its focus in the normal way.
bool TFormWizard::eventFilter(QObject* o, QEvent* e) {
    if (o == editSiteName_ && e->type() == QEvent::FocusIn) SetStatus("任意のサイト名を指定してください");
    return QWidget::eventFilter(o, e);
}

// Sets the state and the label together. With the label alone, the next StateToControls would
// bring the old text back.
void TFormWizard::SetStatus(const std::string& text) {
    State().status = text;
    status_->setText(ToQt(text));
}

// Appends without a separator, so the note must carry its own space or punctuation.
void TFormWizard::AddStatus(const std::string& note) { SetStatus(State().status + note); }

// Returns what is on screen, which can be the model's comment from ApplyShown instead of
// State().status.
std::string TFormWizard::StatusText() const { return FromQt(status_->text()); }
std::string TFormWizard::DetailText() const { return FromQt(memoDetail_->toPlainText()); }

// Carries out the current page's step. Exec answers with the page to go to, or a negative number
// to stay, and sets `closes` when the wizard is finished.
void TFormWizard::BtExecClick() {
    ControlsToState();
    bool closes = false;
    const int next = wizard_->Exec(closes);
    // Must come before close(), because closeEvent reads the controls back into the state: values
    // changed by Exec would otherwise be overwritten by the old ones on screen.
    StateToControls();
    if (next >= 0) SetPage(next);
    if (closes) close();
    else ToFront();
}

void TFormWizard::ToFront() {
    raise();
    activateWindow();
}

// Imports outside data for `entry` as if page 4 had been filled in by hand; the layout becomes the
// file's base name up to its first dot. The other fields keep the user's input, as the controls
// are read first. The box is ticked under loading_, so its handler does not start a second import
// step. The controls are refreshed even when the import fails.
bool TFormWizard::ImportExternal(const std::string& entry, const std::string& layoutFile, std::string& message) {
    ControlsToState();
    TWizardState& s = State();
    s.CkTorikomi = true;
    s.EditTrEntry = entry;
    const std::string name = pfs::BaseName(layoutFile);
    s.EditLayout = name.substr(0, name.find('.'));
    const bool ok = wizard_->TorikomiData(false, message);
    StateToControls();
    return ok;
}

// Lists the models afresh on each call, so the selected row refers to the current tree data. Any
// result other than 1, or no selected row, changes nothing.
void TFormWizard::ModelSelect() {
    TFrame* frame = Frame();
    if (!frame) return;
    TFormModel* f = EnsureFormModel();
    f->ListModels(frame->SiteTrees()->model);
    if (f->exec() != 1 || f->Selected() < 0) return;
    const TModelRow& row = f->Rows()[static_cast<std::size_t>(f->Selected())];
    // The choice is stored in the site view, not in the wizard's state. StateToControls below
    // leads to ApplyShown, which reads it from there and fills in the model name.
    frame->SiteShow()->SetCurSX(row.array);
    frame->SiteShow()->SetCurWizard(row.index);
    ControlsToState();
    StateToControls();
    ToFront();
}

void TFormWizard::LayoutSelect() {
    std::string path;
    const std::string dir = host_->UserFolder() + "/DB";
    if (!Dialogs().OpenFileName("ﾚｲｱｳﾄ・ﾌｧｲﾙ選択", dir, "MastFile|*.mst", path)) return;
    const std::string name = pfs::BaseName(path);
    // Setting the text is enough: the field's textChanged handler copies it into the state and
    // calls LayoutChanged.
    editLayout_->setText(ToQt(name.substr(0, name.find('.'))));
}

// Repeats the import step whenever the window is shown with the box ticked. This covers a box
// ticked by ImportExternal, where the handler of the box was held back.
void TFormWizard::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (State().CkTorikomi) {
        ControlsToState();
        wizard_->TorikomiChecked();
        StateToControls();
    }
}

// Stores position, size and texts under the names the constructor reads. x() and y() include the
// window frame as move() does, while width() and height() leave it out as resize() does, so the
// window does not creep from one session to the next. The texts come from the state, so the
// controls must have been read before.
void TFormWizard::SaveSettings() {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteInteger("Window", "fmWizard.Left", x());
    r.WriteInteger("Window", "fmWizard.Top", y());
    r.WriteInteger("Window", "fmWizard.Width", width());
    r.WriteInteger("Window", "fmWizard.Height", height());
    r.WriteInteger("Setting", "fmWizard.DetailHeight", detailHeight_);
    r.WriteString("Setting", "fmWizard.EditSiteName", State().EditSiteName);
    r.WriteString("Setting", "fmWizard.EditTaishou", State().EditTaishou);
    r.WriteString("Setting", "fmWizard.EditSysName", State().EditSysName);
}

void TFormWizard::closeEvent(QCloseEvent* e) {
    // Brings the last typed texts into the state, from which SaveSettings writes them.
    ControlsToState();
    SaveSettings();
    QWidget::closeEvent(e);
}
