/*
 * Puts a window around a TPackageList, which holds the rows and does the package work. Buttons and
 * menus copy the input fields into the model, call it, and redraw the list from its rows; the
 * model answers through the Host functions set in the constructor, which write status text, refill
 * the fields and start the archiver window. Saving and loading go through RunPackages, which locks
 * the commands while events are still being handled. The first showing of the window starts a
 * one-shot timer that runs the command line. StartSaffrey creates both windows and EndSaffrey must
 * free them.
 */
#include "packagetool/TarvelMain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "packagetool/TarvelUnlha.h"
#include "packagetool/Unlha32H.h"
#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/SysRoot.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SmallForms.h"

namespace {

// Both are set by StartSaffrey and return to null in EndSaffrey. The model's ExecLha function
// reads formLha when it is called, so the main window can be built before the archiver window
// exists.
TFormMain* formMain = nullptr;
TFormLha* formLha = nullptr;

// The design placement of the main window.
constexpr int kLeft = 40, kTop = 40, kWidth = 760, kHeight = 480;

}  // namespace

TFormMain* FormMain() { return formMain; }
TFormLha* FormLha() { return formLha; }

// The order matters: the controls must exist before stored values are applied to them, and the
// root folder and Host functions must be set before the default rows are made.
TFormMain::TFormMain(const std::string& programDir, const std::vector<std::string>& args) : Args(args) {
    setObjectName("FormMain");
    setWindowTitle(ToQt(kSaffreyCaption));
    BuildMenus();
    BuildControls();

    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    // A value not yet stored falls back to the design placement.
    setGeometry(r.ReadInteger("Window", "fmTarvel.Left", kLeft), r.ReadInteger("Window", "fmTarvel.Top", kTop),
                r.ReadInteger("Window", "fmTarvel.Width", kWidth),
                r.ReadInteger("Window", "fmTarvel.Height", kHeight));
    // Comes before the backup folder, the help action and the default rows, all of which are built
    // from this root.
    Model.SysRoot = SysRootRule(r.ReadString("Form", "sys_ROOT", ""), programDir);
    Model.BackupDir = pfs::Join(Model.SysRoot, "Download");
    Model.ListFile = pfs::Join(programDir, "FmTarvel.dat");
    QMenu* help = menuBar()->addMenu(ToQt("ヘルプ(&H)"));
    QAction* topics = help->addAction(ToQt("トピックの検索(&H)"));
    topics->setObjectName("MenuHelp");
    // Root and program folder are captured by value, so the action keeps working after the
    // constructor's arguments are gone, with the root as it is now.
    connect(topics, &QAction::triggered, this,
            [programDir, root = Model.SysRoot] { ShowProgramHelp(programDir, root, "Saffrey", {}); });
    // The field must start out filled, because RunPackages reads the backup folder back from it
    // before every run.
    editBackup_->setText(ToQt(Model.BackupDir));
    // A width of 0 hides the column, a positive one is applied, and a negative one, such as -1 for
    // the comment, leaves Qt's default. Columns 0 to 7 may have a stored width; column 8 uses the
    // built-in value.
    for (int c = 0; c < kPackageColumns; ++c) {
        int w = kPackageColumnWidths[c];
        if (c < 8) w = r.ReadInteger("Setting", "fmTarvel.ListV" + std::to_string(c), w);
        list_->setColumnHidden(c, w == 0);
        if (w > 0) list_->setColumnWidth(c, w);
    }

    // These must be in place before SetDefaultItems below, which already calls FieldsChanged. They
    // capture this, which is sound because the model is a member of the window and ends with it.
    Model.Host.Status = [this](int panel, const std::string& text) { SetPanel(panel, text); };
    Model.Host.Message = [](const std::string& text) { ShowMessage(text); };
    Model.Host.FieldsChanged = [this](bool showTab) { ModelToFields(showTab); };
    Model.Host.ExecLha = [](TLhaMode mode, const std::string& folder, const std::string& archive,
                            const std::string& patterns) {
        // Without an archiver window the run is reported as failed to start instead of going
        // through a null pointer.
        return formLha ? formLha->ExecLha(mode, folder, archive, patterns) : kUnlhaErrCannotStart;
    };
    Model.SetDefaultItems();
    // SetDefaultItems fills the model's rows only; the list widget is redrawn separately.
    RefreshList();

    timerInit_ = new QTimer(this);
    timerInit_->setObjectName("TimerInit");
    // Created but not started here; showEvent starts it, so the command line waits until the
    // window has been shown.
    timerInit_->setSingleShot(true);
    timerInit_->setInterval(1000);
    connect(timerInit_, &QTimer::timeout, this, &TFormMain::TimerInitTimer);
}

void TFormMain::BuildMenus() {
    // With a null menu the action goes directly on the menu bar, as a command without a submenu.
    auto action = [this](QMenu* menu, const char* name, const char* caption, void (TFormMain::*slot)()) {
        QAction* a = menu ? menu->addAction(ToQt(caption)) : menuBar()->addAction(ToQt(caption));
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // Made by hand because QWidget::close returns a bool and does not fit the helper's void member
    // pointer.
    QAction* close = menuBar()->addAction(ToQt("閉じる(&C)"));
    close->setObjectName("MenuClose");
    connect(close, &QAction::triggered, this, &QWidget::close);
    action(nullptr, "MenuClear", "消去(&E)", &TFormMain::ClearFieldsClick);
    QMenu* save = menuBar()->addMenu(ToQt("セーブ(&S)"));
    action(save, "MenuSaveRecord", "レコード(&R)", &TFormMain::SaveRecordClick);
    action(save, "MenuSaveAll", "ALL(&A)", &TFormMain::SaveAllClick);
    QMenu* load = menuBar()->addMenu(ToQt("ロード(&L)"));
    action(load, "MenuLoadRecord", "レコード(&R)", &TFormMain::LoadRecordClick);
    action(load, "MenuLoadAll", "ALL(&A)", &TFormMain::LoadAllClick);
    QMenu* list = menuBar()->addMenu(ToQt("リスト(&T)"));
    action(list, "MenuAdd", "登録(&I)", &TFormMain::AddClick);
    action(list, "MenuChange", "変更(&U)", &TFormMain::ChangeClick);
    action(list, "MenuDelete", "削除(&D)", &TFormMain::DeleteClick);
}

// Creates the two tabs, the list, the hidden log and the status panels. It must run once, before
// code that uses the member pointers.
void TFormMain::BuildControls() {
    // The window is the first parent; adding an edit to a tab's layout later moves it to that tab.
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    auto button = [this](const char* name, const char* caption, void (TFormMain::*slot)()) {
        auto* b = new QPushButton(ToQt(caption), this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };

    pages_ = new QTabWidget;
    pages_->setObjectName("PageControl");

    auto* basic = new QWidget;
    auto* group = new QGroupBox(ToQt("バックアップ メディア"));
    editBackup_ = edit("EditBackup");
    auto* g = new QHBoxLayout(group);
    g->addWidget(editBackup_);
    auto* basicLayout = new QVBoxLayout(basic);
    basicLayout->addWidget(group);
    basicLayout->addStretch();
    pages_->addTab(basic, ToQt("基本条件"));

    auto* detail = new QWidget;
    editArc_ = edit("EditArc");
    editComment_ = edit("EditComment");
    editPattern_ = edit("EditPattern");
    editFolder_ = edit("EditFolder");
    editSerial_ = edit("EditSerial");
    // The serial and exclude edits go into no layout. They stay hidden children of the window and
    // only carry those two values between a chosen row and FieldsToModel.
    editSerial_->hide();
    editExclude_ = edit("EditExclude");
    editExclude_->hide();
    checkLoad_ = new QCheckBox(ToQt("Load"));
    checkLoad_->setObjectName("CheckLoad");
    checkSave_ = new QCheckBox(ToQt("Save"));
    checkSave_->setObjectName("CheckSave");
    auto* grid = new QGridLayout(detail);
    grid->addWidget(new QLabel(ToQt("アーカイブ名")), 0, 0);
    grid->addWidget(editArc_, 0, 1);
    grid->addWidget(new QLabel(ToQt("コメント")), 0, 2);
    grid->addWidget(editComment_, 0, 3);
    grid->addWidget(checkLoad_, 0, 4);
    grid->addWidget(checkSave_, 0, 5);
    grid->addWidget(new QLabel(ToQt("拡張子（対象）")), 1, 0);
    grid->addWidget(editPattern_, 1, 1, 1, 3);
    grid->addWidget(button("BtClear", "Clear", &TFormMain::ClearPatternClick), 1, 4);
    grid->addWidget(button("BtLoad", "LOAD", &TFormMain::LoadRecordClick), 1, 5);
    grid->addWidget(button("BtFolder", "対象ﾌｫﾙﾀﾞｰ", &TFormMain::BrowseFolderClick), 2, 0);
    grid->addWidget(editFolder_, 2, 1, 1, 3);
    grid->addWidget(button("BtLoadAll", "全件 LOAD", &TFormMain::LoadAllClick), 2, 4, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 2);
    pages_->addTab(detail, ToQt("個別条件"));
    // Index 1 is the tab with the package fields, the same one ModelToFields brings forward.
    pages_->setCurrentIndex(1);
    // Keeps the tabs from growing taller than they need, so extra height goes to the list.
    pages_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    list_ = new QTreeWidget;
    list_->setObjectName("ListV");
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setColumnCount(kPackageColumns);
    QStringList headers;
    for (const char* c : kPackageColumnCaptions) headers << ToQt(c);
    list_->setHeaderLabels(headers);
    list_->header()->setSectionsClickable(true);
    list_->header()->setStretchLastSection(false);
    // Qt otherwise holds sections to a minimum width from the style, which could widen a narrow
    // stored column.
    list_->header()->setMinimumSectionSize(0);
    connect(list_->header(), &QHeaderView::sectionClicked, this, &TFormMain::HeaderClick);
    // The selection follows presses on a row, not changes of the current item, so RefreshList can
    // move the highlight without calling SelectRow. The item's index can serve as the model's
    // index because the list is filled in row order.
    connect(list_, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* item, int) {
        rowPressed_ = true;
        Model.SelectRow(list_->indexOfTopLevelItem(item));
    });
    // Qt builds the pop-up menu from the actions added to the list below.
    list_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* popSave = new QAction(ToQt("Ｓａｖｅ"), list_);
    popSave->setObjectName("PopSave");
    connect(popSave, &QAction::triggered, this, &TFormMain::SaveRecordClick);
    auto* popLoad = new QAction(ToQt("Ｌｏａｄ"), list_);
    popLoad->setObjectName("PopLoad");
    connect(popLoad, &QAction::triggered, this, &TFormMain::LoadRecordClick);
    list_->addAction(popSave);
    list_->addAction(popLoad);

    runLog_ = new QPlainTextEdit(this);
    runLog_->setObjectName("MemoRunLog");
    runLog_->hide();

    auto* central = new QWidget;
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(4, 4, 4, 0);
    v->addWidget(pages_);
    v->addWidget(list_, 1);
    setCentralWidget(central);

    for (int i = 0; i < 2; ++i) {
        panels_[i] = new QLabel;
        panels_[i]->setObjectName(QString("Panel%1").arg(i));
    }
    panels_[0]->setMinimumWidth(200);
    statusBar()->addWidget(panels_[0]);
    statusBar()->addWidget(panels_[1], 1);
}

// The panel number must be 0 or 1; it indexes the array without a check.
void TFormMain::SetPanel(int panel, const std::string& text) { panels_[panel]->setText(ToQt(text)); }

std::string TFormMain::PanelText(int panel) const { return FromQt(panels_[panel]->text()); }

// Takes over all input, including the two hidden edits and the backup folder. Needed before AddRow
// and ChangeRow, which read the model's fields and know nothing of the widgets.
void TFormMain::FieldsToModel() {
    TPackageFields& f = Model.Fields;
    f.Serial = FromQt(editSerial_->text());
    f.Folder = FromQt(editFolder_->text());
    f.Patterns = FromQt(editPattern_->text());
    f.Exclude = FromQt(editExclude_->text());
    f.Archive = FromQt(editArc_->text());
    f.Comment = FromQt(editComment_->text());
    f.Load = checkLoad_->isChecked();
    f.Save = checkSave_->isChecked();
    Model.BackupDir = FromQt(editBackup_->text());
}

// The reverse of FieldsToModel except for the backup folder, which is not part of a package and
// stays as typed.
void TFormMain::ModelToFields(bool showDetailTab) {
    const TPackageFields& f = Model.Fields;
    editSerial_->setText(ToQt(f.Serial));
    editFolder_->setText(ToQt(f.Folder));
    editPattern_->setText(ToQt(f.Patterns));
    editExclude_->setText(ToQt(f.Exclude));
    editArc_->setText(ToQt(f.Archive));
    editComment_->setText(ToQt(f.Comment));
    checkLoad_->setChecked(f.Load);
    checkSave_->setChecked(f.Save);
    if (showDetailTab) pages_->setCurrentIndex(1);
}

// Rebuilds the list from scratch, which deletes the old items, so no item pointer may be kept
// across a call.
void TFormMain::RefreshList() {
    list_->clear();
    for (const TPackageRow& r : Model.Rows) {
        QStringList cells;
        // The order must match the column captions and Cell in the model, since sorting and widths
        // go by column number.
        for (const std::string* s : {&r.Serial, &r.Machine, &r.Folder, &r.Comment, &r.Archive, &r.Patterns,
                                     &r.Exclude, &r.Load, &r.Save})
            cells << ToQt(*s);
        auto* item = new QTreeWidgetItem(cells);
        item->setTextAlignment(7, Qt::AlignCenter);
        item->setTextAlignment(8, Qt::AlignCenter);
        list_->addTopLevelItem(item);
    }
    // The highlight shows the held row once one was pressed.
    if (rowPressed_ && Model.Selected >= 0 && Model.Selected < list_->topLevelItemCount())
        list_->setCurrentItem(list_->topLevelItem(Model.Selected));
}

// Calls can nest: if the user starts a save within the first second, the start timer may fire
// while the archiver runs and enter here again. The depth then goes from 1 to 2 and back to 1, and
// the window stays locked until the outer run brings it to 0.
template <class F>
void TFormMain::RunPackages(F&& work) {
    ++runDepth_;
    menuBar()->setEnabled(false);
    centralWidget()->setEnabled(false);
    // Takes the folder as typed, so an edit counts for this run without a further command.
    Model.BackupDir = FromQt(editBackup_->text());
    work();
    if (--runDepth_ == 0) {
        menuBar()->setEnabled(true);
        centralWidget()->setEnabled(true);
    }
    // Rewritten in full from the model's log after the work, which also shows the effect of a run
    // over all rows clearing it.
    QStringList log;
    for (const std::string& path : Model.RunLog) log << ToQt(path);
    runLog_->setPlainText(log.join('\n'));
}

// Passing false runs the row whatever its Save flag says. The row's stored values are used, not
// edits still waiting in the fields, and with no valid selection nothing runs.
void TFormMain::SaveRecordClick() {
    RunPackages([this] { Model.SaveRecord(Model.Selected, false); });
}
void TFormMain::SaveAllClick() {
    RunPackages([this] { Model.SaveAll(); });
}
void TFormMain::LoadRecordClick() {
    RunPackages([this] { Model.LoadRecord(Model.Selected, false); });
}
void TFormMain::LoadAllClick() {
    RunPackages([this] { Model.LoadAll(); });
}

// AddRow sets the new serial itself and sends it back to the fields, so a serial already there is
// replaced.
void TFormMain::AddClick() {
    FieldsToModel();
    Model.AddRow();
    RefreshList();
}

// Without a selected row the model changes nothing and the list need not be redrawn.
void TFormMain::ChangeClick() {
    FieldsToModel();
    if (Model.ChangeRow()) RefreshList();
}

void TFormMain::DeleteClick() {
    // Must come before the question, which reads the selected row's serial.
    if (Model.Selected < 0 || Model.Selected >= static_cast<int>(Model.Rows.size())) return;
    const std::string text = "削除しますか ？  （連番）： " + Model.Rows[Model.Selected].Serial;
    if (Dialogs().MessageBox(text, "確認", mbYesNo | mbIconQuestion) != idYes) return;
    Model.DeleteRow();
    // DeleteRow leaves no row selected; the highlight stays off until a row is pressed again.
    rowPressed_ = false;
    RefreshList();
}

// Empties the input only; the rows, the selection and the backup folder stay.
void TFormMain::ClearFieldsClick() {
    Model.ClearFields();
    ModelToFields(false);
}

void TFormMain::ClearPatternClick() {
    editPattern_->clear();
    editPattern_->setFocus();
}

void TFormMain::BrowseFolderClick() {
    TBrowseFolder bf;
    const std::string folder = FromQt(editFolder_->text());
    // Starts at the folder already typed, or at the root when the field is empty. A cancelled
    // dialog leaves the field alone, and a chosen folder reaches the row only through Change.
    bf.InitDir = folder.empty() ? Model.SysRoot : folder;
    bf.Owner = this;
    bf.Left = bf.Top = 0;
    if (bf.Execute()) editFolder_->setText(ToQt(bf.Path));
}

void TFormMain::HeaderClick(int column) {
    // Columns that do not sort return false, which spares a redraw.
    if (Model.SortByColumn(column)) RefreshList();
}

void TFormMain::TimerInitTimer() {
    timerInit_->stop();
    bool ok = true;
    RunPackages([&] { ok = Model.RunCommandLine(Args); });
    // Must follow the run: a record clears panel 0 when it ends, so an earlier text would be lost.
    if (!ok) SetPanel(0, "ERROR");
}

void TFormMain::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // A window can be shown more than once, for instance after being hidden; without this guard
    // the command line would run again.
    if (shown_) return;
    shown_ = true;
    timerInit_->start();
}

void TFormMain::closeEvent(QCloseEvent* e) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteInteger("Window", "fmTarvel.Left", x());
    r.WriteInteger("Window", "fmTarvel.Top", y());
    r.WriteInteger("Window", "fmTarvel.Width", width());
    r.WriteInteger("Window", "fmTarvel.Height", height());
    // The same eight columns the constructor reads. A hidden column is stored as 0, which hides it
    // again at the next start.
    for (int c = 0; c < 8; ++c) {
        const int w = list_->isColumnHidden(c) ? 0 : list_->columnWidth(c);
        r.WriteInteger("Setting", "fmTarvel.ListV" + std::to_string(c), w);
    }
    e->accept();
}

TFormMain* StartSaffrey(const std::string& programDir, const std::vector<std::string>& args) {
    // Lets the window handle events during an archiver run; RunPackages locks the commands for
    // that reason.
    UnlhaSetIdle([] { QCoreApplication::processEvents(); });
    formMain = new TFormMain(programDir, args);
    formLha = new TFormLha;
    // Shown last, so that the archiver window exists before the start timer begins to count.
    formMain->show();
    return formMain;
}

// The idle function goes first, so no events are handled through it while the windows are being
// deleted. The pointers are cleared so that the accessors return null and StartSaffrey can be
// called again.
void EndSaffrey() {
    UnlhaSetIdle(nullptr);
    delete formLha;
    formLha = nullptr;
    delete formMain;
    formMain = nullptr;
}
