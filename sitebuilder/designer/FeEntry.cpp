/*
 * Drives the quick editor: eight tabbed pages over one model, q_, which is filled from an entry
 * window and written back to it. A command usually takes the controls into q_ with
 * ControlsToBoxes, lets the model or a helper work, and shows the outcome with BoxesToControls for
 * single values and ListsToControls for the lists. The entry window read last is remembered in
 * target_; commands that change it ask target_ for it again and stop with its message when there
 * is none. The settings are loaded in the constructor and saved on closing.
 */
#include "sitebuilder/designer/FeEntry.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/registry/Registry.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/FeLayout.h"
#include "sitebuilder/designer/FeMake.h"
#include "sitebuilder/designer/FrameForms.h"
#include "sitebuilder/designer/FwLayout.h"
#include "sitebuilder/designer/FwProperty.h"
#include "sitebuilder/designer/PopRendou.h"
#include "sitebuilder/designer/QuickButtonPage.h"
#include "sitebuilder/designer/QuickDataPage.h"
#include "sitebuilder/designer/QuickInputPage.h"
#include "sitebuilder/designer/QuickLabelPage.h"
#include "sitebuilder/designer/QuickLooksPage.h"
#include "sitebuilder/designer/QuickMailPage.h"
#include "sitebuilder/designer/QuickNinshouPage.h"
#include "sitebuilder/designer/QuickOutPage.h"
#include "sitebuilder/frame/EntryDesignerPort.h"

namespace {

constexpr const char* kCaption = "エントリ簡易編集";

std::string Text(const QLineEdit* e) { return FromQt(e->text()); }

}  // namespace

TFormEntry* FindFormEntry() { return FindFrameForm<TFormEntry>(); }
TFormEntry* EnsureFormEntry() { return EnsureFrameForm<TFormEntry>(); }

TFormEntry::TFormEntry(QWidget* owner) : QWidget(owner, Qt::Window), colors_(this) {
    setObjectName("FormEntry");
    setWindowTitle(ToQt(kCaption));
    auto* box = new QVBoxLayout(this);
    box->setMenuBar(BuildMenuBar());
    // The top row comes before the pages, since the looks and data pages are handed its user and
    // entry boxes.
    box->addLayout(BuildTopRow());
    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl1");
    // The array makes the pages, fixes the order of the tabs and fills the page members in one go.
    // The three list pages also go into lists_ under their kQuick number, by which the commands
    // reach them. The output page's callback writes to status_, which BuildBottomRow makes only
    // later, so that page must not report a status while it is constructed.
    const std::pair<QWidget*, const char*> tabs[] = {
        {looksPage_ = new TQuickLooksPage(q_, colors_, editUser_, [this] { ControlsToBoxes(); }, this),
         "外観設定"},
        {lists_[kQuickLabel] = new TQuickLabelPage(q_, *this, colors_, this), "ラベル"},
        {lists_[kQuickInput] = inputPage_ = new TQuickInputPage(q_, *this, this), "入力項目"},
        {lists_[kQuickButton] = buttonPage_ = new TQuickButtonPage(q_, *this, this), "ボタン・機能"},
        {dataPage_ = new TQuickDataPage(q_, editEntry_, this), "データ形式"},
        {mailPage_ = new TQuickMailPage(q_, this), "メール設定"},
        {ninshouPage_ = new TQuickNinshouPage(q_, this), "認証設定"},
        {outPage_ = new TQuickOutPage(q_, target_, [this](const std::string& text) { SetStatus(text); }, this),
         "出力編集"}};
    for (const auto& [page, caption] : tabs) pages_->addTab(page, ToQt(caption));
    box->addWidget(pages_, 1);
    box->addLayout(BuildBottomRow());
    connect(ninshouPage_->MakeKanriButton(), &QPushButton::clicked, this, [this] { MakeKanriEntry(); });
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    q_.LoadSettings(r);
    move(r.ReadInteger("Window", "fmEntry.Left", 120), r.ReadInteger("Window", "fmEntry.Top", 80));
    resize(760, 560);
    q_.Initial();
    // The controls are filled after LoadSettings and Initial have both run on the model, so they
    // show the values these leave.
    BoxesToControls();
    ListsToControls();
    for (TQuickListPage* l : lists_) l->AreaToControls();
    pages_->setCurrentWidget(looksPage_);
}

void TFormEntry::ShowNinshouPage() { pages_->setCurrentWidget(ninshouPage_); }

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
    // No preset: the import dialog opens without a user, entry or data name from here.
    connect(d1, &QAction::triggered, this, [this] { ProcDataTorikomi(false, "", "", ""); });
    connect(h1, &QAction::triggered, this, [this] {
        WriteLog(inputPage_->LengthTexts());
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
    // Watched for F6, which brings up the debug menu.
    editUser_->installEventFilter(this);
    connect(editEntry_, &QLineEdit::returnPressed, this, [this] {
        // The message is dropped here because ReloadEntry has already put it in the status bar;
        // the save and apply buttons below do the same.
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
    // Cancel and close both end the window without applying the edits to the entry; only close
    // also has the frame remember the user and entry. Either way closeEvent saves the settings.
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(close1, &QPushButton::clicked, this, [this] {
        FrameServices().RememberEntry(Text(editUser_), Text(editEntry_));
        close();
    });

    return bottom;
}

// ---- Moving values ---------------------------------------------------------------

void TFormEntry::BoxesToControls() {
    editUser_->setText(ToQt(q_.etUser));
    editEntry_->setText(ToQt(q_.etEntry));
    looksPage_->ModelToControls();
    dataPage_->ModelToControls();
    mailPage_->ModelToControls();
    ninshouPage_->ModelToControls();
    outPage_->ModelToControls();
    // These two come after the pages have taken their values.
    looksPage_->ShowGroups();
    dataPage_->ShowDatabase();
}

// The reverse of BoxesToControls. The list pages are not read here: their rows are kept in q_, and
// their edit boxes are taken over by ControlsToArea when a row is updated or added.
void TFormEntry::ControlsToBoxes() {
    q_.etUser = Text(editUser_);
    q_.etEntry = Text(editEntry_);
    looksPage_->ControlsToModel();
    dataPage_->ControlsToModel();
    mailPage_->ControlsToModel();
    ninshouPage_->ControlsToModel();
    outPage_->ControlsToModel();
}

void TFormEntry::ListsToControls() {
    for (TQuickListPage* l : lists_) l->ListToControls();
}

void TFormEntry::EnableUpdates() {
    // The model decides for each list page whether its edit boxes stand for a row that can be
    // updated.
    for (int page = 0; page < kListPages; ++page) lists_[page]->EnableUpdate(q_.canUpdate[page]);
}

void TFormEntry::SetStatus(const std::string& text) { status_->setText(ToQt(text)); }
std::string TFormEntry::StatusText() const { return FromQt(status_->text()); }

void TFormEntry::DumpEntry() {
    if (TFormMake* w = CurrentFormMake()) {
        const TEntryModel& model = w->Model();
        // Items and columns count from 1; the text of item 2, column 5 is logged as
        // "arForm[2][5]:" and the value.
        for (int i = 1; i <= model.glCount; ++i)
            for (int c = 1; c <= 19; ++c)
                WriteLog("arForm[" + std::to_string(i) + "][" + std::to_string(c) + "]:" + model.arForm[i][c]);
    }
    EnsureFormMemo()->show();
}

// ---- Commands ---------------------------------------------------------------------

void TFormEntry::SetUserEntry(const std::string& user, const std::string& entry) {
    // Only the boxes change; q_ takes the names at the next ControlsToBoxes.
    editUser_->setText(ToQt(user));
    editEntry_->setText(ToQt(entry));
}

bool TFormEntry::SetGamenFromEntry(std::string& message) { return SetGamenFromEntry(message, CurrentFormMake()); }

bool TFormEntry::SetGamenFromEntry(std::string& message, TFormMake* w) {
    // BoxesToControls below overwrites the boxes from q_, so what was typed is taken in first and
    // survives wherever EntryKaiseki sets nothing.
    ControlsToBoxes();
    // Recorded before the test, so the target follows the current window even when there is none.
    target_.Remember(w);
    if (!w) {
        message = "エントリ画面がありません";
        SetStatus(message);
        return false;
    }
    q_.EntryKaiseki(w->Doc());
    BoxesToControls();
    ListsToControls();
    for (TQuickListPage* l : lists_) l->AreaToControls();
    return true;
}

bool TFormEntry::ReloadEntry(std::string& message) {
    ControlsToBoxes();
    TFormMake* w = CurrentFormMake();
    bool ok = false;
    // Stands when no entry window is open; otherwise OpenEntry supplies the reason of a failure.
    message = "エントリ画面がありません";
    if (w) {
        ok = w->OpenEntry(q_.etUser, q_.etEntry, message);
        if (ok) message = "読込完了 " + q_.etEntry;
    }
    // The boxes are filled again even after a failed load, from what the window then holds. The
    // message of that step goes into `fill`, and the status is set afterwards, so the user sees
    // the result of the load.
    std::string fill;
    SetGamenFromEntry(fill);
    SetStatus(message);
    return ok;
}

bool TFormEntry::ExecHanei(std::string& message) {
    ControlsToBoxes();
    // The changes go to the window the values were read from, which need not be the one now in
    // front.
    TFormMake* w = target_.Window(message);
    if (!w) {
        SetStatus(message);
        return false;
    }
    WriteLog("ExecHanei " + q_.etUser + "/" + q_.etEntry);
    TEntryDoc& doc = w->Doc();
    // Taken before the model writes into the document, so that undo can return to the state before
    // it.
    doc.Snapshot(1, 0);
    bool rebuild = false;
    const bool ok = q_.ExecHanei(doc, rebuild, message);
    // The model reports through `rebuild` that the layout's members no longer fit; they are reset
    // before Designlayout lays the page out again.
    if (rebuild) w->LayoutTab()->Layout().ResetMember();
    w->SetUser(q_.etUser);
    w->SetEntryName(q_.etEntry);
    // Remembered again, as the window may just have been given another user and entry name.
    target_.Remember(w);
    FrameServices().ShowLayout();
    // The list, the property panel and the layout are refreshed even when `ok` is false, so they
    // show the document as it now stands.
    w->RebuildList();
    if (w->PanelView()) w->PanelView()->ModelToControls();
    w->ShowPage(1);
    w->LayoutTab()->Designlayout();
    ListsToControls();
    EnableUpdates();
    // A message from the model is kept, also on success; the plain "done" text only fills an empty
    // one.
    if (ok && message.empty()) message = "反映完了";
    SetStatus(message);
    return ok;
}

bool TFormEntry::SaveClick(std::string& message) {
    // Saving applies the edits first. A failure in either step leaves the editor open with its
    // message, and it closes only after a successful save.
    if (!ExecHanei(message)) return false;
    TFormMake* w = target_.Window(message);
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
    // The leading :: calls the free function of the same name; without it the method would be
    // looked up instead. On failure the controls are not refreshed and the window is not brought
    // up.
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
    // One name serves as entry, title, first data name and database table.
    q_.etEntry = q_.title = q_.data[0] = q_.db.table = entry;
    TQuickList& inputs = q_.lists[kQuickInput];
    // The first input item is made automatic only when others follow it and it has no value of its
    // own; a single item is left as it is.
    if (inputs.size() > 1 && inputs[0].col[2].empty()) inputs[0].col[2] = "#AUTO";
    labels.clear();
    // The caller gets column 2 of each label row, in the order of the list.
    for (const TQuickRow& r : q_.lists[kQuickLabel]) labels.push_back(r.col[2]);
    BoxesToControls();
    ListsToControls();
}

void TFormEntry::SetDatabase(const TQuickEditDB& db) { dataPage_->SetDatabase(db); }

bool TFormEntry::SetGamenKoumoku() {
    const bool ok = ::SetGamenKoumoku(q_.lists[kQuickLabel], q_.lists[kQuickInput]);
    ListsToControls();
    pages_->setCurrentWidget(inputPage_);
    return ok;
}

bool TFormEntry::ProcDataTorikomi(bool preset, const std::string& user, const std::string& entry,
                                  const std::string& dataName) {
    // These boxes keep the preset names even when the dialog is cancelled.
    if (preset) SetUserEntry(user, entry);
    TFormLayout* l = EnsureFormLayout();
    if (preset) l->Preset(entry, dataName);
    if (l->exec() != QDialog::Accepted) return false;
    TDataLayout& d = l->Model();
    const std::vector<bool> leftOut =
        SetInputToEntry(d.columns, d.renban, d.retsu, q_.lists[kQuickLabel], q_.lists[kQuickInput]);
    // Hands back to the import dialog's model which columns found no place in the lists. The
    // shorter of the two lengths limits the loop: 5 flags for 3 columns set 3.
    for (std::size_t k = 0; k < leftOut.size() && k < d.columns.size(); ++k) d.columns[k].leftOut = leftOut[k];
    dataPage_->SetDataName(d.dataName);
    for (int page : {kQuickLabel, kQuickInput}) {
        // The import has rewritten both lists, so a row number from before could point at another
        // item; the selection is dropped and updating is barred until a row is picked again.
        q_.listIndex[page] = -1;
        q_.canUpdate[page] = false;
        lists_[page]->EnableUpdate(false);
    }
    ListsToControls();
    show();
    raise();
    return true;
}

bool TFormEntry::RendouClick() {
    std::string message;
    TFormMake* w = target_.Window(message);
    if (!w) {
        SetStatus(message);
        return false;
    }
    // The present linkage goes in and the edited one comes back in the same string; when RunRendou
    // returns false the page keeps what it had.
    std::string option = buttonPage_->Linkage();
    if (!RunRendou(w->Model(), q_.editing[kQuickButton], option)) return false;
    buttonPage_->SetLinkage(option);
    return true;
}

void TFormEntry::ImportOutsideData() {
    const std::string first = dataPage_->FirstDataName();
    // Without a data name on the page, the entry's name is proposed.
    ProcDataTorikomi(true, Text(editUser_), Text(editEntry_), first.empty() ? Text(editEntry_) : first);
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
    TFormMake* w = target_.Window(message);
    if (!w) {
        SetStatus(message);
        return;
    }
    // The edit boxes go into q_ first, since the model's update step works from there.
    lists_[page]->ControlsToArea();
    // The three list pages have different update steps; whatever is neither label nor input is the
    // button page.
    if (page == kQuickLabel)
        q_.EditToListLabel(w->Doc());
    else if (page == kQuickInput)
        q_.EditToListInput(w->Doc());
    else
        q_.EditToListSubmit(w->Doc());
    lists_[page]->ListToControls();
    w->RebuildList();
}

bool TFormEntry::AddClick(int page) {
    std::string message;
    // Without a window, or when the model refuses the item, the code falls through to the end and
    // shows the message given by whichever failed.
    TFormMake* w = target_.Window(message);
    if (w) {
        lists_[page]->ControlsToArea();
        if (q_.AddItem(page, w->Doc(), message)) {
            lists_[page]->ListToControls();
            lists_[page]->EnableUpdate(true);
            // The new item shows in the list and in the layout at once.
            w->Doc().DisplayListView();
            w->AfterEdit(std::string());
            SetStatus("追加完了");
            return true;
        }
    }
    SetStatus(message);
    return false;
}

bool TFormEntry::DeleteClick(int page) {
    std::string message;
    TFormMake* w = target_.Window(message);
    if (!w) {
        SetStatus(message);
        return false;
    }
    // The row is read from the page at the moment of the click, as the index in q_ may be older
    // than the selection.
    q_.listIndex[page] = lists_[page]->CurrentRow();
    const bool ok = q_.DeleteRow(page, w->Doc(), message);
    // All three lists are shown again, not only this page's, and the update buttons follow the
    // model's new state.
    ListsToControls();
    EnableUpdates();
    if (ok) w->AfterEdit(message);
    SetStatus(message);
    return ok;
}

bool TFormEntry::MoveClick(int page, bool up) {
    q_.listIndex[page] = lists_[page]->CurrentRow();
    // The move happens in q_ only; the entry window is not touched here.
    if (!q_.MoveRow(page, up)) return false;
    lists_[page]->ListToControls();
    return true;
}

void TFormEntry::AllEraseClick(int page) {
    // Like a move, this empties the list in q_ and leaves the entry window alone.
    q_.AllErase(page);
    lists_[page]->ListToControls();
    if (page == kQuickInput) {
        // The input page's edit boxes are refreshed as well, so that they don't keep showing an
        // erased item.
        inputPage_->AreaToControls();
        SetStatus("入力アイテム　全消去完了");
    }
}

// ---- Events -----------------------------------------------------------------------

void TFormEntry::showEvent(QShowEvent* e) {
    // Each showing hides the debug menu again; F6 in the user box reveals it until the next one.
    debug_->menuAction()->setVisible(false);
    QWidget::showEvent(e);
}

void TFormEntry::closeEvent(QCloseEvent* e) {
    // Taken over before SaveSettings, or the values typed last would be missing from what is
    // saved.
    ControlsToBoxes();
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteInteger("Window", "fmEntry.Left", x());
    r.WriteInteger("Window", "fmEntry.Top", y());
    std::string message;
    // A failed save is only logged; the window closes all the same.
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
