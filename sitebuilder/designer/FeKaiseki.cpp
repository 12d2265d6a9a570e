/*
 * Runs the import of an HTML page into the current entry window. A target starting with "http"
 * goes to the fetch window, which hands the page back through a callback; another target is read
 * from disk and turned into Shift_JIS text. Both ways meet in the method Bunseki, which gathers
 * the settings, calls the analysis function of the same name and passes its result to Apply, where
 * files are written and the entry model is filled. The flag busy_ keeps a second start out, and
 * stop_ is the request that the running analysis polls. The window saves its target list and its
 * place when it closes.
 */
#include "sitebuilder/designer/FeKaiseki.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/EntryRead.h"
#include "shared/core/SysRoot.h"
#include "shared/core/TextUtil.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "shared/gui/WinPlace.h"
#include "sitebuilder/designer/FeHTTP.h"
#include "sitebuilder/designer/FeMake.h"
#include "sitebuilder/designer/FwLayout.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/SetupModel.h"

namespace {

// The one importer window. It is null until EnsureFormKaiseki makes it, and FormKaiseki hands it
// out without making one.
TFormKaiseki* gFormKaiseki = nullptr;
constexpr const char* kCaption = "HTMLソース解析";

}  // namespace

// The callback holds no importer pointer but looks the window up when a page arrives. It passes
// http as true, which lets Bunseki take the page even while busy_ is set.
TFormHTTP* FetchWindow() {
    return EnsureFormHTTP(
        [](const std::string& page, const std::string& url, const std::string& header) {
            EnsureFormKaiseki()->Bunseki(page, true, url, header);
        });
}

TFormKaiseki* EnsureFormKaiseki() {
    // The early return also keeps the step below to the first creation: later calls make no
    // further entry window.
    if (gFormKaiseki) return gFormKaiseki;
    TFormKaiseki* k = EnsureForm(gFormKaiseki, true);
    // The analysis writes into the current entry window: a new, empty one of
    // the current user is made with the importer, so that the entry open
    // before is not erased.
    if (FrameServices().Owner()) {
        // A failure here is only reported, and the importer is still returned. Bunseki looks for a
        // current entry window itself and stops with a status text when there is none.
        std::string message;
        if (TEntryWindow* w = FrameServices().NewEntryWindow(message)) {
            w->SetUser(FrameServices().User());
            w->Widget()->show();
        } else
            Dialogs().MessageBox("Error CreatenewFormMake " + message, kCaption, mbOK | mbIconError);
    }
    return k;
}
TFormKaiseki* FormKaiseki() { return gFormKaiseki; }

TFormKaiseki::TFormKaiseki(QWidget* owner) : QWidget(owner) {
    setObjectName("fmKaiseki");
    setWindowTitle(ToQt(kCaption));
    auto* box = new QVBoxLayout(this);
    box->setMenuBar(BuildMenuBar());
    box->addWidget(BuildToolBar());
    box->addLayout(BuildTargetRow());
    box->addLayout(BuildEntryRow());
    box->addLayout(BuildSaveRow());
    box->addWidget(BuildTabs(), 1);
    status_ = new QLabel(this);
    status_->setObjectName("StatusBar");
    box->addWidget(status_);

    ReadWinPlace(this, "fmKaiseki", true, QRect(80, 80, 560, 420));
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    // Setting a stored target fires textChanged and so ModeChanged, which needs btHttp_ and
    // btFile_; the rows must therefore be built before this line.
    editTarget_->setText(ToQt(r.ReadString("Kaiseki", "fmKaiseki.Target", "")));
    // With no stored target the box text does not change and no signal comes, so the mode buttons
    // get their first state from this direct call.
    ModeChanged();
    SetBusy(false);
}

QMenuBar* TFormKaiseki::BuildMenuBar() {
    auto* bar = new QMenuBar(this);
    // Puts an action straight on the menu bar, with no drop-down. The functions given here run on
    // a click, so they may use memo_ although BuildTabs makes it later.
    auto menu = [this, bar](const char* name, const char* text, std::function<void()> run) {
        QAction* a = bar->addAction(ToQt(text));
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, std::move(run));
    };
    menu("MenuClose", "閉じる(&C)", [this] { close(); });
    menu("MenuSetup", "設定(&S)", [] {
        FrameServices().ShowSettingsUserTab();
    });
    menu("MenuHTTP", "HTTP(&H)", [] {
        // The fetch window is not created from here: while there is none, the menu item does
        // nothing.
        if (TFormHTTP* h = FormHTTP()) h->show();
    });
    menu("MenuEntry", "エントリ(&E)", [] {
        // An entry view placed inside another widget is shown through that parent; showing the
        // view alone would leave a hidden parent hidden.
        if (TFormMake* w = CurrentFormMake()) w->parentWidget() ? w->parentWidget()->show() : w->show();
    });
    // Analyses the source memo as it stands, including edits made by hand. It goes past the checks
    // of StartKaiseki, so Apply tests for an empty entry name again.
    menu("MenuJikkou", "実行(&J)", [this] { Bunseki(FromQt(memo_->toPlainText()), false, "", ""); });
    return bar;
}

QToolBar* TFormKaiseki::BuildToolBar() {
    auto* tools = new QToolBar(this);
    auto tool = [this, tools](const char* name, const char* text) {
        auto* b = new QToolButton(tools);
        b->setObjectName(name);
        b->setText(ToQt(text));
        tools->addWidget(b);
        return b;
    };
    btPaste_ = tool("BtPaste", "貼付(F4)");
    connect(btPaste_, &QToolButton::clicked, this, [this] {
        // At most 255 characters of the clipboard are taken. The focus then moves to the entry
        // box, the next thing to fill in, where Ctrl+Enter starts the run.
        editTarget_->setText(QApplication::clipboard()->text().left(255));
        editEntry_->setFocus();
    });
    btReload_ = tool("BtReload", "解析(F5)");
    connect(btReload_, &QToolButton::clicked, this, &TFormKaiseki::StartKaiseki);
    btStop_ = tool("BtStop", "中止");
    connect(btStop_, &QToolButton::clicked, this, &TFormKaiseki::Stop);
    connect(tool("BtFolder", "条件"), &QToolButton::clicked, this, [] {
        FrameServices().ShowSettingsKaisekiTab();
    });
    busyBar_ = new QProgressBar(this);
    busyBar_->setObjectName("Busy");
    busyBar_->setTextVisible(false);
    busyBar_->setMaximumWidth(90);
    tools->addWidget(busyBar_);
    return tools;
}

QHBoxLayout* TFormKaiseki::BuildTargetRow() {
    auto* row1 = new QHBoxLayout;
    btHttp_ = new QToolButton(this);
    btHttp_->setObjectName("BtHTTP");
    btHttp_->setText("HTTP");
    btFile_ = new QToolButton(this);
    btFile_->setObjectName("BtFile");
    btFile_->setText("File");
    // The two buttons only display the mode. They stay disabled because HttpMode derives it from
    // the target text and a click could not change it.
    for (QToolButton* b : {btHttp_, btFile_}) {
        b->setCheckable(true);
        b->setEnabled(false);
    }
    editTarget_ = new QLineEdit(this);
    editTarget_->setObjectName("EditTarget");
    connect(editTarget_, &QLineEdit::textChanged, this, &TFormKaiseki::ModeChanged);
    auto* choose = new QPushButton(ToQt("対象(&T)"), this);
    choose->setObjectName("Button3");
    connect(choose, &QPushButton::clicked, this, [this] {
        std::string path;
        // The file dialog opens in the embed folder of the current user; the empty name given to
        // UserDir stands for that user.
        const std::string dir = pfs::Join(UserDir(std::string()), Settings().kumikomiDir);
        if (Dialogs().OpenFileName("対象", dir, "HTML (*.htm *.html);;* (*)", path)) editTarget_->setText(ToQt(path));
    });
    row1->addWidget(btHttp_);
    row1->addWidget(btFile_);
    row1->addWidget(editTarget_, 1);
    row1->addWidget(choose);
    return row1;
}

QHBoxLayout* TFormKaiseki::BuildEntryRow() {
    auto* row2 = new QHBoxLayout;
    editEntry_ = new QLineEdit(this);
    editEntry_->setObjectName("EditEntry");
    // Lets eventFilter see the keys of this box before the box does, for Ctrl+Enter.
    editEntry_->installEventFilter(this);
    editComment_ = new QLineEdit(this);
    editComment_->setObjectName("EditComment");
    row2->addWidget(new QLabel(ToQt("エントリ名"), this));
    row2->addWidget(editEntry_, 1);
    row2->addWidget(new QLabel(ToQt("コメント"), this));
    row2->addWidget(editComment_, 2);
    return row2;
}

QHBoxLayout* TFormKaiseki::BuildSaveRow() {
    auto* row3 = new QHBoxLayout;
    editSave_ = new QLineEdit(this);
    editSave_->setObjectName("EditSave");
    auto* save = new QPushButton(ToQt("ソース保存(&S)"), this);
    save->setObjectName("Button1");
    connect(save, &QPushButton::clicked, this, [this] {
        const std::string path = FromQt(editSave_->text());
        std::string err;
        if (!pfs::WriteFileAtomic(path, FromQt(memo_->toPlainText()), &err))
            Dialogs().MessageBox("Cannot Write " + path, kCaption, mbOK | mbIconError);
    });
    auto* read = new QPushButton(ToQt("Read(&R)"), this);
    read->setObjectName("Button2");
    connect(read, &QPushButton::clicked, this, [this] {
        const std::string path = FromQt(editSave_->text());
        std::string text;
        // A path that is not a file is passed over and the memo keeps its text; only a failed read
        // of a real file reaches the status line.
        if (!pfs::IsFile(path)) return;
        if (pfs::ReadFile(path, text))
            memo_->setPlainText(ToQt(text));
        else
            SetStatus("Cannot Read " + path);
    });
    row3->addWidget(editSave_, 1);
    row3->addWidget(save);
    row3->addWidget(read);
    return row3;
}

QTabWidget* TFormKaiseki::BuildTabs() {
    tabs_ = new QTabWidget(this);
    auto* listTab = new QWidget(tabs_);
    auto* lbox = new QVBoxLayout(listTab);
    list_ = new QListWidget(listTab);
    list_->setObjectName("ListHTML");
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        // Only the part before the first tab is the target: a line made of a.htm, a tab and a note
        // puts a.htm into the box.
        editTarget_->setText(it->text().section('\t', 0, 0));
    });
    // The pop-up "削除" removes the line without saving the list first.
    auto* pop = new QMenu(list_);
    pop->setObjectName("PopListHTML");
    QAction* remove = pop->addAction(ToQt("削除"));
    remove->setObjectName("PopDelete");
    // takeItem hands the item over to the caller, so it has to be deleted here. With no current
    // row it returns null, and deleting null does nothing.
    connect(remove, &QAction::triggered, this, [this] { delete list_->takeItem(list_->currentRow()); });
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // A list reports the position in coordinates of its viewport, so the viewport, not the list
    // widget, has to map it to the screen.
    connect(list_, &QListWidget::customContextMenuRequested, this,
            [this, pop](const QPoint& at) { pop->popup(list_->viewport()->mapToGlobal(at)); });
    auto* lbuttons = new QHBoxLayout;
    auto button = [this, listTab, lbuttons](const char* name, const char* text, std::function<void()> run) {
        auto* b = new QPushButton(ToQt(text), listTab);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, std::move(run));
        lbuttons->addWidget(b);
    };
    button("Button4", "読込(&R)", [this] { LoadList(); });
    button("Button5", "削除(&D)", [this] {
        // The file is written while the line is still in the list, so "読込" can bring the line back
        // until the next save, which comes at the latest when the window closes.
        SaveList();
        delete list_->takeItem(list_->currentRow());
    });
    button("Button6", "保存(&S)", [this] { SaveList(); });
    lbuttons->addStretch(1);
    lbox->addWidget(list_, 1);
    lbox->addLayout(lbuttons);
    tabs_->addTab(listTab, ToQt("解析リスト"));
    memo_ = new QPlainTextEdit(tabs_);
    memo_->setObjectName("MemoTarget");
    tabs_->addTab(memo_, ToQt("ソース"));
    return tabs_;
}

void TFormKaiseki::SetStatus(const std::string& text) { status_->setText(ToQt(text)); }
std::string TFormKaiseki::StatusText() const { return FromQt(status_->text()); }

bool TFormKaiseki::HttpMode() const {
    return FromQt(editTarget_->text()).size() >= 4 && JLowerCase(FromQt(editTarget_->text()).substr(0, 4)) == "http";
}

void TFormKaiseki::ModeChanged() {
    btHttp_->setChecked(HttpMode());
    btFile_->setChecked(!HttpMode());
}

// The single place where busy_ changes, so the flag, the two buttons and the bar agree. A range of
// 0 to 0 makes a QProgressBar move without a value; 0 to 1 brings it to rest.
void TFormKaiseki::SetBusy(bool on) {
    busy_ = on;
    btStop_->setEnabled(on);
    btReload_->setEnabled(!on);
    busyBar_->setRange(0, on ? 0 : 1);  // a moving bar while analysing
}

// Takes a fresh copy of the settings for each run. Without a settings model the defaults of
// TKaisekiSettings stand, and an empty embed folder name keeps its default too. The form number is
// at least 1: a stored 0 becomes 1.
TKaisekiSettings TFormKaiseki::Settings() const {
    TKaisekiSettings s;
    if (const TSetupModel* settings = FrameServices().Settings()) {
        const TSetupModel& m = *settings;
        s.formNumber = std::max(1, m.SpFormNumber);
        s.itemLimit = m.SpCount;
        s.tagLimit = m.SpMax;
        s.selectMode = m.RadioSelect;
        s.selectMax = m.SpModule;
        s.hidden = m.CheckHidden;
        s.head = m.CheckHead;
        s.base = m.CheckBase;
        s.elements = m.CheckElements;
        if (!m.EditKumikomiDir.empty()) s.kumikomiDir = m.EditKumikomiDir;
    }
    return s;
}

// An empty user means the current one. Root and current user come from the settings model when
// there is one, else from the system roots.
std::string TFormKaiseki::UserDir(const std::string& user) const {
    // The settings window holds the user root and the current user.
    const TSetupModel* s = FrameServices().Settings();
    const std::string root = s ? s->EditUserDir : SysRoots().userRoot;
    const std::string current = s ? s->EditUser : SysRoots().user;
    return UserFolder(root, user.empty() ? current : user);
}

// The list belongs to the current user of the settings, not to the user of the entry window. The
// default name serves both when there are no settings and when the name in them is empty.
std::string TFormKaiseki::ListFile() const {
    const std::string name = FrameServices().Settings() ? FrameServices().Settings()->EditKaisekiFile : "Kaiseki.log";
    return pfs::Join(UserDir(std::string()), name.empty() ? "Kaiseki.log" : name);
}

bool TFormKaiseki::LoadList() {
    const std::string path = ListFile();
    std::string text;
    // The file is read before the list is cleared, so a failed read leaves the shown lines alone.
    if (!pfs::ReadFile(path, text)) {
        SetStatus("読込エラー　" + path);
        return false;
    }
    list_->clear();
    for (const std::string& line : SplitLines(text))
        if (!line.empty()) list_->addItem(ToQt(line));
    SetStatus("読込完了");
    return true;
}

bool TFormKaiseki::SaveList() {
    const std::string path = ListFile();
    std::string text;
    for (int i = 0; i < list_->count(); ++i) text += FromQt(list_->item(i)->text()) + "\r\n";
    std::string err;
    // The folder is made first, and the write is skipped when that fails. The file is replaced as
    // a whole by the lines now in the list.
    const bool ok = pfs::MakeDirs(pfs::DirName(path), &err) && pfs::WriteFileAtomic(path, text, &err);
    SetStatus((ok ? "保存完了 " : "保存失敗") + path);
    return ok;
}

// FormActivate matters because Bunseki takes no window from here but asks CurrentFormMake for one.
// With a null window the importer is just shown and the entry box keeps its text.
void TFormKaiseki::OpenOn(TFormMake* w) {
    if (w) {
        editEntry_->setText(ToQt(w->Entry()));
        w->FormActivate();
    }
    show();
    raise();
    activateWindow();
}

void TFormKaiseki::StartKaiseki() {
    // Needed although the button is disabled during a run: F5 and Ctrl+Enter call this method
    // directly.
    if (busy_) return;
    const std::string target = FromQt(editTarget_->text());
    const std::string entry = FromQt(editEntry_->text());
    if (target.empty()) {
        Dialogs().MessageBox("対象が指定されていません", kCaption, mbOK | mbIconWarning);
        return;
    }
    if (entry.empty()) {
        Dialogs().MessageBox("エントリ名を指定してください", kCaption, mbOK | mbIconWarning);
        editEntry_->setFocus();
        return;
    }
    std::string err;
    // Apply builds a file name from the entry name, "abc" giving "abc.htm", so it must be a bare
    // name without a folder part.
    if (!pfs::IsBareName(entry, &err)) {
        Dialogs().MessageBox("エントリ名が正しくありません: " + entry, kCaption, mbOK | mbIconWarning);
        editEntry_->setFocus();
        return;
    }
    // The target is listed once, by exact match, and before it is fetched or read, so a target
    // that then fails stays in the list as well.
    if (list_->findItems(ToQt(target), Qt::MatchExactly).isEmpty()) list_->addItem(ToQt(target));
    if (HttpMode()) {
        TFormHTTP* h = FetchWindow();
        // Set before the fetch starts, so that another start is refused until StartFetch returns.
        // Clearing stop_ drops a stop request left from an earlier run or from closing the window.
        SetBusy(true);
        stop_ = false;
        SetStatus("取得中....");
        const bool ok = h->StartFetch(target);
        SetBusy(false);
        // The page goes to the analysis from the fetch window's timer; a
        // failed or stopped fetch changes nothing here.
        if (!ok) SetStatus(h->StatusText());
        return;
    }
    std::string bytes;
    if (!pfs::ReadFile(target, bytes)) {
        SetStatus("見つかりません" + target);
        return;
    }
    std::vector<std::string> log;
    const std::string text = PageToSjis(bytes, "", log);
    for (const std::string& l : log) WriteLog(l);
    // Bunseki fills the memo only for fetched pages, so the file path does it here; "実行" can then
    // repeat the analysis from the memo.
    memo_->setPlainText(ToQt(text));
    Bunseki(text, false, "", "");
    FrameServices().WizardStatus(" 解析終了");
}

// Ends whichever stage is running: the progress function of Bunseki reads stop_, and a fetch under
// way is stopped in its own window. closeEvent calls this too.
void TFormKaiseki::Stop() {
    stop_ = true;
    if (TFormHTTP* h = FormHTTP(); h && h->Fetching()) h->Stop();
}

bool TFormKaiseki::Bunseki(const std::string& text, bool http, const std::string& url, const std::string& header) {
    // A fetched page is let through while busy_ is set; a run from the memo or a file is refused.
    if (busy_ && !http) return false;
    TFormMake* w = CurrentFormMake();
    if (!w) {
        SetStatus("エントリ画面がありません");
        return false;
    }
    TKaisekiInput in;
    in.page = text;
    in.settings = Settings();
    in.entry = FromQt(editEntry_->text());
    in.http = http;
    in.url = url;
    // The results go under the user of the entry window, who may differ from the current user
    // whose folder holds the target list.
    in.userDir = UserDir(w->User());
    in.moduleDir = FrameServices().Settings() ? FrameServices().Settings()->GetModuleDir() : std::string();
    if (http) memo_->setPlainText(ToQt(text));
    SetBusy(true);
    stop_ = false;
    tabs_->setCurrentIndex(0);
    SetStatus("分析中....");
    // Pending events run at the first tag and then at most every 20 ms.
    QElapsedTimer since;
    in.progress = [this, &since](const std::string& status, int) {
        // The timer is invalid until its first start, so the first call always passes. It restarts
        // after the events have run: if they end at 3 ms, a call at 15 ms is skipped and one at 23
        // ms passes.
        if (!since.isValid() || since.elapsed() >= 20) {
            SetStatus(status);
            // Lets a click on the stop button arrive during the analysis, which otherwise holds
            // the GUI thread. Stop then sets stop_, and the return value below becomes false.
            QCoreApplication::processEvents();
            since.start();
        }
        return !stop_;
    };
    TKaisekiResult r;
    // The leading colons choose the free function; without them the name would mean this method.
    const bool ok = ::Bunseki(in, r);
    // The log and the messages are given out before the result is tested, so a failed analysis
    // reports them too.
    for (const std::string& l : r.log) WriteLog(l);
    for (const std::string& m : r.messages) Dialogs().MessageBox(m, kCaption, mbOK | mbIconWarning);
    if (!ok) {
        // The table limit: nothing is written, the entry window keeps its entry.
        SetBusy(false);
        SetStatus(r.messages.empty() ? std::string() : r.messages.back());
        return false;
    }
    Apply(w, in, r, header, http);
    SetBusy(false);
    // The result stands in the entry window; the importer closes.
    close();
    return true;
}

// Takes the result over in two steps: first the files, when items were found, then the entry
// model. With no items the files, the entry name and the check settings are left alone, but the
// model still receives the result.
void TFormKaiseki::Apply(TFormMake* w, const TKaisekiInput& in, TKaisekiResult& r, const std::string& header,
                         bool http) {
    TEntryDoc& d = w->Doc();
    TEntryModel& m = d.Model();
    std::string status = r.status;
    if (r.glCount > 0) {
        if (in.entry.empty()) {
            Dialogs().MessageBox("エントリ名を指定してください", kCaption, mbOK | mbIconWarning);
            return;
        }
        KaisekiHannei(in, r, header, http && FormHTTP());
        std::vector<std::string> failures, optionFailures;
        // The function given here is asked about replacing a file, and only a Yes lets it be
        // replaced.
        WriteKaisekiFiles(r.files, [](const std::string& path) {
            return Dialogs().MessageBox(path + " があります。置き換えますか", kCaption, mbYesNo | mbIconQuestion) == idYes;
        }, failures, &optionFailures);
        for (const std::string& f : failures) WriteLog(f);
        // A choice file that could not be written is told where the choice
        // settings are: in the settings window's status bar.
        for (const std::string& f : optionFailures) {
            WriteLog(f);
            FrameServices().SetSettingsStatus(f);
        }
        const std::string htm = pfs::Join(KaisekiEmbedDir(in), in.entry + ".htm");
        // The status names the first failure only; the log has them all. Failures of choice files
        // are kept apart and do not change this text.
        status = failures.empty() ? "保存完了  Entry:" + in.entry + " 組込HTML:" + htm : failures.front();
    }
    // The entry window takes the result only now that a page was analysed.
    m.arForm = r.arForm;
    m.glCount = r.glCount;
    m.arTDParm = r.arTDParm;
    m.curTDNumber = -1;
    // Properties are set one by one, so those the result does not name keep their values.
    for (const TKaisekiProp& p : r.props) m.props.SetValue(p.tab, p.caption, p.value);
    if (r.glCount > 0) {
        d.SetEntryName(in.entry);
        // The settings are copied, changed in one flag and put back, which preserves the others.
        // The settings model gets the same value so that the two agree, and this happens before
        // SeigouseiCheck runs.
        TCheckSettings check = d.Check();
        check.noGroupHensei = true;
        d.SetCheck(check);
        if (TSetupModel* s = FrameServices().Settings()) s->CheckGroupHensei = true;
        d.SeigouseiCheck();
        w->SetStatus("組込" + in.entry + ".htm");
    }
    d.DisplayListView();
    w->ShowImported(r.arTDParm);
    SetStatus(status);
}

void TFormKaiseki::showEvent(QShowEvent* e) {
    // The list file is read at the first show only; later shows keep the lines already in the
    // window.
    if (!listLoaded_) {
        listLoaded_ = true;
        LoadList();
    }
    QWidget::showEvent(e);
}

void TFormKaiseki::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5) {
        StartKaiseki();
        return;
    }
    if (e->key() == Qt::Key_F4) {
        // Goes through the button so that the key and the click share one piece of code.
        btPaste_->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TFormKaiseki::eventFilter(QObject* o, QEvent* e) {
    if (o == editEntry_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Both the main Return key and the keypad Enter count, but only with Ctrl. Returning true
        // keeps the key from the box; a plain Enter goes on to it as usual.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & Qt::ControlModifier)) {
            StartKaiseki();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TFormKaiseki::closeEvent(QCloseEvent* e) {
    // A running fetch or analysis is told to stop before anything is saved. The target is written
    // under the same registry name that the constructor reads, so it is back in the box when the
    // window is next made.
    Stop();
    SaveList();
    WriteWinPlace(this, "fmKaiseki", true);
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteString("Kaiseki", "fmKaiseki.Target", FromQt(editTarget_->text()));
    e->accept();
}
