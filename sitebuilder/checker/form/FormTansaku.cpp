/*
 * Runs the exploration dialog, which collects the conditions of a folder or URL exploration and
 * hands them to the crawl window. The values in v_ are the shared state: handlers that change them
 * first read the controls into v_, work on v_, then write v_ back, so typed text survives. A start
 * passes v_ and a set of hooks to TansakuStart, while the crawl itself belongs to the TFormSite
 * window. Conditions are loaded from the registry in the constructor and saved on close.
 */
#include "sitebuilder/checker/form/FormTansaku.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "shared/gui/WinPlace.h"
#include "sitebuilder/checker/form/FormSite.h"
#include "sitebuilder/frame/CheckerPort.h"
#include "sitebuilder/frame/SetupModel.h"

namespace {

// Null until the first EnsureFormTansaku and again once the form is destroyed.
TFormTansaku* gFormTansaku = nullptr;

// The index build of tree tag 0: the dialog's hook, else the main window's.
bool BuildIndex(const std::function<bool(std::string&)>& hook, std::string& message) {
    // A hook set on the dialog wins over the main window's builder. With neither at hand, message
    // says so and the result is false, so callers have text to show in each case.
    if (hook) return hook(message);
    if (CheckerFrame().Available()) return CheckerFrame().MakeLinkTreeIndex(message);
    message = "検索DB作成はまだ使えません";
    return false;
}

// AddEdit gets no layout because the caption and the edit go in together as one form row. The name
// becomes the handle for findChild lookups.
QLineEdit* Row(QWidget* parent, QFormLayout* into, const char* name, const char* caption) {
    QLineEdit* e = AddEdit(parent, nullptr, name);
    into->addRow(ToQt(caption), e);
    return e;
}

}  // namespace

TFormTansaku* EnsureFormTansaku() {
    // Noted before EnsureForm fills the pointer, so the destroyed handler is connected once per
    // form and not again on each call. The handler resets the global, and the next call then makes
    // a new form instead of returning a dangling pointer.
    const bool made = !gFormTansaku;
    TFormTansaku* f = EnsureForm(gFormTansaku, true);
    if (made) QObject::connect(f, &QObject::destroyed, [] { gFormTansaku = nullptr; });
    return f;
}

TFormTansaku::TFormTansaku(QWidget* owner) : QMainWindow(owner) {
    setObjectName("FormTansaku");
    setWindowTitle(ToQt("サイト探索"));
    QMenu* file = menuBar()->addMenu(ToQt("ファイル(&F)"));
    QAction* close1 = file->addAction(ToQt("閉じる(&C)"));
    close1->setObjectName("Close1");
    connect(close1, &QAction::triggered, this, &QWidget::close);
    file->addAction(ToQt("サイトの保存(&S)"))->setObjectName("Save1");

    auto* central = new QWidget(this);
    auto* box = new QVBoxLayout(central);
    setCentralWidget(central);

    // The top panel.
    auto* top = new QFormLayout;
    editSiteName_ = Row(central, top, "EditSiteName", "サイト名称");
    editSiteName_->setToolTip(ToQt("結果を保存するための識別名（半角英数字）"));
    labelType_ = new QLabel(central);
    labelType_->setObjectName("LabelType");
    top->addRow(ToQt("タイプ"), labelType_);
    editSaveDir_ = Row(central, top, "EditSaveDir", "パス");
    // Disabled for typing, yet ControlsToValues still reads it, so the folder put there by
    // ValuesToControls makes the round trip unchanged.
    editSaveDir_->setEnabled(false);
    box->addLayout(top);
    auto* checks = new QHBoxLayout;
    checkGazou_ = AddCheck(central, checks, "CheckGazou", "画像存在チェック");
    checkNamazu_ = AddCheck(central, checks, "CheckNamazu", "高速検索ＤＢ作成");
    checkJouchou_ = AddCheck(central, checks, "CheckJouchou", "冗長指定");
    checkCGIExpand_ = AddCheck(central, checks, "CheckCGIExpand", "CGIを展開する");
    box->addLayout(checks);
    // The index's conditions, shown while "高速検索ＤＢ作成" is checked.
    auto* kensaku = new QGroupBox(ToQt("高速検索用条件"), central);
    kensaku->setObjectName("GroupKensaku");
    auto* lKensaku = new QFormLayout(kensaku);
    editKensakuDir_ = Row(kensaku, lKensaku, "EditKensakuDir", "検索フォルダ名");
    editKensakuDir_->setEnabled(false);
    // toggled fires on a change, not for the initial state, so the unchecked box's group has to be
    // hidden by hand here.
    kensaku->setVisible(false);
    connect(checkNamazu_, &QCheckBox::toggled, kensaku, &QWidget::setVisible);
    box->addWidget(kensaku);

    pages_ = new QTabWidget(central);
    pages_->setObjectName("PageCon");
    auto* pFolder = new QWidget(pages_);
    auto* lFolder = new QFormLayout(pFolder);
    editRoot_ = Row(pFolder, lFolder, "EditRoot", "基準フォルダー");
    editHTML_ = Row(pFolder, lFolder, "EditHTML", "対象HTML");
    QPushButton* htmlButton = AddButton(pFolder, nullptr, "BtHTML", "対象ＨＴＭＬ");
    lFolder->addRow(QString(), htmlButton);
    connect(htmlButton, &QPushButton::clicked, this, [this] {
        // Cancelling or an empty path leaves both fields alone. Otherwise the path is split:
        // /www/top.html gives /www as the base folder and top.html as the start HTML.
        std::string path;
        if (!Dialogs().OpenFileName("対象ＨＴＭＬ", FromQt(editRoot_->text()), "HTML (*.htm *.html)", path) ||
            path.empty())
            return;
        editRoot_->setText(ToQt(pfs::DirName(path)));
        editHTML_->setText(ToQt(pfs::BaseName(path)));
    });
    editPath_ = Row(pFolder, lFolder, "EditPath", "基準パス");
    editHost_ = Row(pFolder, lFolder, "EditHost", "基準ホスト");
    checkURL_ = AddCheck(pFolder, nullptr, "CheckURL", "結果をURLで表示");
    lFolder->addRow(checkURL_);
    checkPath_ = AddCheck(pFolder, nullptr, "CheckPath", "仮想パスを変換する");
    QPushButton* pathButton = AddButton(pFolder, nullptr, "BtPath", "パス設定");
    lFolder->addRow(checkPath_, pathButton);
    // Hidden by hand for the same reason as the index group: no toggled signal arrives while the
    // box stays unchecked.
    pathButton->setVisible(false);
    connect(checkPath_, &QCheckBox::toggled, pathButton, &QWidget::setVisible);
    connect(pathButton, &QPushButton::clicked, this, [] { SiteCheckerPort().ShowFormPath(); });
    pages_->addTab(pFolder, ToQt("フォルダー内の探索"));
    auto* pUrl = new QWidget(pages_);
    auto* lUrl = new QFormLayout(pUrl);
    editURL_ = Row(pUrl, lUrl, "EditURL", "URL");
    spKaisou_ = new QSpinBox(pUrl);
    spKaisou_->setObjectName("SpKaisou");
    spKaisou_->setRange(0, 30);
    lUrl->addRow(ToQt("階層制限"), spKaisou_);
    ckDownHTML_ = AddCheck(pUrl, nullptr, "CkDownHTML", "HTMLのダウンロード");
    ckDownImage_ = AddCheck(pUrl, nullptr, "CkDownImage", "画像のダウンロード");
    lUrl->addRow(ckDownHTML_);
    lUrl->addRow(ckDownImage_);
    pages_->addTab(pUrl, ToQt("ＵＲＬからの探索"));
    box->addWidget(pages_, 1);
    // Connected after both tabs are added, because adding the first tab already emits
    // currentChanged and the handler writes to panels_[1], which is created further down.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        SetStatus(1, page == 0 ? "ディレクトリからの探索" : "ＵＲＬ（インターネット）からの探索");
    });

    auto* buttons = new QHBoxLayout;
    connect(AddButton(central, buttons, "BtStart", "探索実行(&G)"), &QPushButton::clicked, this,
            [this] { StartClick(); });
    connect(AddButton(central, buttons, "BtIndex", "検索DB作成"), &QPushButton::clicked, this, [this] { IndexClick(); });
    connect(AddButton(central, buttons, "BtClear", "条件消去"), &QPushButton::clicked, this, [this] { ClearClick(); });
    connect(AddButton(central, buttons, "BtPaste", "貼付け(&P)"), &QPushButton::clicked, this, [this] { PasteClick(); });
    buttons->addStretch(1);
    box->addLayout(buttons);
    for (int i = 0; i < 2; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QString("Panel%1").arg(i));
        // The index doubles as the stretch factor: panel 0 keeps its own width and panel 1 takes
        // the rest.
        statusBar()->addWidget(panels_[i], i);
    }

    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    ReadWinPlace(this, "fmTansaku", true, QRect(100, 100, 520, 420));
    // Must follow the creation of the controls and the panels, since ValuesToControls may switch
    // the tab and so write a status text.
    v_.Load(r);
    ValuesToControls();
}

void TFormTansaku::ValuesToControls() {
    static const char* const kTypes[] = {"ﾌｫﾙﾀﾞｰ", "HTML", "URL"};
    editSiteName_->setText(ToQt(v_.EditSiteName));
    // A siteType outside 0 to 2 shows the first caption: 2 gives URL, while -1 or 3 falls back to
    // index 0.
    labelType_->setText(ToQt(kTypes[v_.siteType >= 0 && v_.siteType < 3 ? v_.siteType : 0]));
    editSaveDir_->setText(ToQt(v_.EditSaveDir));
    editKensakuDir_->setText(ToQt(v_.EditKensakuDir));
    editRoot_->setText(ToQt(v_.EditRoot));
    editHTML_->setText(ToQt(v_.EditHTML));
    editPath_->setText(ToQt(v_.EditPath));
    editHost_->setText(ToQt(v_.EditHost));
    editURL_->setText(ToQt(v_.EditURL));
    // Changing the page here emits currentChanged, which overwrites status panel 1; set a status
    // text after this method, not before it.
    pages_->setCurrentIndex(v_.PageCon);
    // The spin box clamps to 0..30, so a stored 45 shows as 30 and is read back as 30.
    spKaisou_->setValue(v_.SpKaisou);
    checkJouchou_->setChecked(v_.CkJouchou);
    ckDownHTML_->setChecked(v_.CkDownHTML);
    ckDownImage_->setChecked(v_.CkDownImage);
    checkNamazu_->setChecked(v_.CkNamazu);
    checkGazou_->setChecked(v_.CkGazou);
    checkCGIExpand_->setChecked(v_.CkCGIExpand);
    checkURL_->setChecked(v_.CheckURL);
    checkPath_->setChecked(v_.CheckPath);
}

// Leaves siteId, siteType and EditKensakuDir as they are in v_, because the user has no way to
// edit them here.
void TFormTansaku::ControlsToValues() {
    v_.EditSiteName = FromQt(editSiteName_->text());
    v_.EditSaveDir = FromQt(editSaveDir_->text());
    v_.EditRoot = FromQt(editRoot_->text());
    v_.EditHTML = FromQt(editHTML_->text());
    v_.EditPath = FromQt(editPath_->text());
    v_.EditHost = FromQt(editHost_->text());
    v_.EditURL = FromQt(editURL_->text());
    v_.PageCon = pages_->currentIndex();
    v_.SpKaisou = spKaisou_->value();
    v_.CkJouchou = checkJouchou_->isChecked();
    v_.CkDownHTML = ckDownHTML_->isChecked();
    v_.CkDownImage = ckDownImage_->isChecked();
    v_.CkNamazu = checkNamazu_->isChecked();
    v_.CkGazou = checkGazou_->isChecked();
    v_.CkCGIExpand = checkCGIExpand_->isChecked();
    v_.CheckURL = checkURL_->isChecked();
    v_.CheckPath = checkPath_->isChecked();
}

bool TFormTansaku::StartClick() {
    ControlsToValues();
    TFormSite* site = EnsureFormSite();
    TSiteCrawl& crawl = site->Crawl();
    // These three callbacks stay with the crawl after StartClick returns. They read the dialog
    // when called, so v_.CkNamazu counts as it stands at that moment, not as it was at the start.
    crawl.wantsIndex = [this] { return v_.CkNamazu; };
    crawl.makeNamazu = [this](std::string& message) { return BuildIndex(makeNamazu, message); };
    crawl.endMessage = [this](const std::string& text) { SetStatus(1, text); };
    site->siteId = v_.siteId;
    TTansakuHooks h;
    h.askSiteName = [](std::string& name) {
        return Dialogs().InputQuery("サイト解析", "サイト名称を指定してください", name);
    };
    h.message = [](const std::string& text) { ShowMessage(text); };
    h.prepareMainWindow = [] { CheckerFrame().PrepareCrawl(); };
    h.showCrawlWindow = [site] { site->show(); };
    h.addSite = [this](const std::string& name) {
        // The dialog's own hook takes precedence, as in BuildIndex; otherwise the main window
        // lists the name.
        if (addSite) {
            addSite(name);
        } else {
            CheckerFrame().AddSiteName(name);
        }
    };
    // The crawl reads the window's controls at its start: the dialog's
    // values go there first.
    TCrawlContext& c = site->Context();
    c.s.ScMaxDepth = v_.SpKaisou;
    c.s.CheckCGITenkai = v_.CkCGIExpand;
    // On the folder page the context's start URL is not touched here.
    if (v_.PageCon == 1) {
        c.s.EditStartURL = v_.EditURL;
    }
    std::string status;
    bool started = false;
    // True does not promise a running crawl: with a missing start file the test gets true and no
    // further crawl end.
    const bool ok = TansakuStart(v_, crawl, &PathTable(), h, status, &started);
    if (ok) {
        // The index mode follows the page; the server root the start's.
        CheckerFrame().SetIndexMode(v_.PageCon);
        CheckerFrame().SetIndexServerRoot(c.glServerRoot);
        site->ContextToControls();
        site->ShowList();
        site->ShowStatus();
    }
    // Done on failure too, so the controls match v_ after the start. The status comes last because
    // a page switch would replace it.
    ValuesToControls();
    SetStatus(1, status);
    return ok;
}

// Empties the controls and leaves v_ alone until the next ControlsToValues. The check boxes, the
// depth limit, the save folder and the site's id keep their values.
void TFormTansaku::ClearClick() {
    for (QLineEdit* e : {editSiteName_, editRoot_, editHTML_, editPath_, editHost_, editURL_}) e->clear();
}

// Keeps the first 255 characters; a clipboard without text empties the field.
void TFormTansaku::PasteClick() { editURL_->setText(QApplication::clipboard()->text().left(255)); }

void TFormTansaku::IndexClick() {
    std::string message;
    // The result can be dropped because the message is shown for success and failure alike.
    BuildIndex(makeNamazu, message);
    SetStatus(1, message);
}

// Reading the controls first keeps edits in fields the request does not set; without it,
// ValuesToControls would put older values over them.
void TFormTansaku::Prepare(const TTansakuRequest& request) {
    ControlsToValues();
    PrepareTansaku(v_, request.type, request.site, request.id, request.index, request.base, request.start);
    ValuesToControls();
}

// panel must be 0 or 1, as it indexes the two labels directly; the same holds for StatusText.
void TFormTansaku::SetStatus(int panel, const std::string& text) { panels_[panel]->setText(ToQt(text)); }

std::string TFormTansaku::StatusText(int panel) const { return FromQt(panels_[panel]->text()); }

void TFormTansaku::showEvent(QShowEvent* e) {
    ControlsToValues();
    // Runs on each show, so changed settings take effect on reopening: an empty host box takes the
    // settings' host, and the index check is cleared when no indexer folder is set. Without
    // settings the values stay as they are.
    if (const TSetupModel* setup = CheckerFrame().Settings()) ShowTansakuValues(v_, setup->EditHostRoot, setup->EditNamazu);
    ValuesToControls();
    editKensakuDir_->setText(ToQt(v_.EditKensakuDir));
    QMainWindow::showEvent(e);
}

void TFormTansaku::closeEvent(QCloseEvent* e) {
    // Has to come before Save, which writes v_ and not the controls.
    ControlsToValues();
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    v_.Save(r);
    WriteWinPlace(this, "fmTansaku", true);
    QMainWindow::closeEvent(e);
}
