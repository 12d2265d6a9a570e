/*
 * Builds the transfer window in code and keeps its widgets in step with model_. A typical command
 * copies the input fields into the model with ToModel, calls the model, then lets Refresh write
 * the result back to the widgets. The model can also trigger Refresh through its changed callback,
 * so Refresh has to cope with being entered at other times than the end of a command. Remote
 * commands pass row numbers that serve as indexes into model_.Remote(), which works because
 * RefreshLists adds the rows in that order. Placement, column widths and the local panel's width
 * are read in the constructor and written back in closeEvent.
 */
#include "sitebuilder/frame/FeProvider.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <algorithm>
#include <QStatusBar>
#include <QTabWidget>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/DateTime.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"

namespace {

const char* const kWindow = "Window";
const char* const kSetting = "Setting";
// Marks a row as a folder, in column 0 of the local view and on the remote list's items. Refresh
// and the double-click handlers read it from the item, so they need no lookup in the model.
const int kIsDirRole = Qt::UserRole + 1;
// The local view's columns, as a folder view in detail mode shows them.
const char* const kShellColumns[] = {"名前", "サイズ", "種類", "更新日時"};

// TColor keeps red in the lowest byte and blue in the third: 0x0000FF gives QColor(255, 0, 0), and
// 0xFF0000 gives QColor(0, 0, 255).
QColor ToColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

TFormProvider* gFormProvider = nullptr;

}  // namespace

TFormProvider* EnsureFormProvider() { return EnsureForm(gFormProvider, true); }

// The order matters. BuildControls copies model values into the widgets, so Load comes before it;
// the column widths and Refresh need the widgets, so they come after it.
TFormProvider::TFormProvider(QWidget* owner) : QMainWindow(owner) {
    setObjectName("FormProvider");
    setWindowTitle(ToQt("プロバイダーへの転送"));
    model_.log = [](const std::string& text) { WriteLog(text); };
    // Handles waiting GUI events whenever the model calls it, which lets a click on the stop
    // button reach model_.Stop() while a model call is still running on this thread.
    model_.pump = [] { QCoreApplication::processEvents(); };
    model_.changed = [this] { Refresh(); };
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    model_.Load(r);
    move(r.ReadInteger(kWindow, "fmProvider.Left", 100), r.ReadInteger(kWindow, "fmProvider.Top", 100));
    resize(r.ReadInteger(kWindow, "fmProvider.Width", 860), r.ReadInteger(kWindow, "fmProvider.Height", 560));
    BuildControls();
    // Only remembered here; showEvent applies it to the splitter. 0 means that no width was kept.
    siteWidth_ = r.ReadInteger(kSetting, "fmProvider.SiteWidth", 0);
    for (int c = 0; c < shellView_->columnCount(); ++c) {
        // One key for each column, "fmProvider.ShView0" to "fmProvider.ShView3". A missing or zero
        // value leaves the width that BuildControls set.
        const int width = r.ReadInteger(kSetting, "fmProvider.ShView" + std::to_string(c), 0);
        if (width > 0) shellView_->header()->resizeSection(c, width);
    }
    Refresh();
}

// Clears the shared pointer when this window is the one it refers to, so that EnsureFormProvider
// does not go on using a deleted window.
TFormProvider::~TFormProvider() {
    if (gFormProvider == this) gFormProvider = nullptr;
}

// Creates the widgets, fills them from the model and connects them last. It may run only once for
// a window, after model_.Load and before the first Refresh, which uses these pointers without
// testing them.
void TFormProvider::BuildControls() {
    auto* menu = menuBar()->addMenu(ToQt("ファイル(&F)"));
    menuCgi_ = menu->addAction(ToQt("CGIプロバイダー(&P)"));
    menuCgi_->setObjectName("MenuCGI");
    menuCgi_->setEnabled(false);
    connect(menuCgi_, &QAction::triggered, this, [this] {
        if (entryUpload_) entryUpload_();
    });
    QAction* closeItem = menu->addAction(ToQt("閉じる(&C)"));
    closeItem->setObjectName("MenuClose");
    connect(closeItem, &QAction::triggered, this, &QWidget::close);

    auto* central = new QWidget(this);
    auto* box = new QVBoxLayout(central);
    header_ = new QFrame(central);
    header_->setObjectName("PanelHeader");
    // Refresh colours the header through the palette's Window role; without auto fill a child
    // widget does not paint that background.
    header_->setAutoFillBackground(true);
    header_->setFrameShape(QFrame::StyledPanel);
    auto* hg = new QGridLayout(header_);
    auto edit = [this](QWidget* parent, const char* name) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(name);
        return e;
    };
    auto button = [this](QWidget* parent, const char* name, const char* caption) {
        auto* b = new QPushButton(ToQt(caption), parent);
        b->setObjectName(name);
        return b;
    };
    labelSiteName_ = new QLabel(header_);
    labelSiteName_->setObjectName("LabelSiteName");
    btSite_ = button(header_, "Button1", "サイト名");
    btSite_->setEnabled(false);
    connect(btSite_, &QPushButton::clicked, this, [this] {
        TProviderSite site;
        // The chooser fills site and returns true when one was picked; on false nothing in the
        // window changes.
        if (siteChooser_ && siteChooser_(site)) ShowSiteFolder(site);
    });
    editUpHost_ = edit(header_, "EditUpHost");
    editUpUser_ = edit(header_, "EditUpUser");
    editUpPass_ = edit(header_, "EditUpPass");
    editUpPass_->setEchoMode(QLineEdit::Password);
    btConnect_ = button(header_, "BtConnect", "接続");
    btDisconnect_ = button(header_, "BtDisconnect", "解除");
    // The two buttons act as a pair of lamps for the connection state. Qt toggles a checkable
    // button on the click itself, whatever the command achieves, so Refresh sets both again from
    // model_.Connected().
    btConnect_->setCheckable(true);
    btDisconnect_->setCheckable(true);
    btDisconnect_->setChecked(true);
    ckPassive_ = new QCheckBox("PASSIVE", header_);
    ckPassive_->setObjectName("CkPassive");
    ckTransfer_ = new QCheckBox(ToQt("テキストモード"), header_);
    ckTransfer_->setObjectName("CkTransfer");
    hg->addWidget(btSite_, 0, 0);
    hg->addWidget(labelSiteName_, 0, 1, 1, 3);
    hg->addWidget(ckPassive_, 0, 4);
    hg->addWidget(ckTransfer_, 0, 5);
    hg->addWidget(new QLabel(ToQt("ホスト"), header_), 1, 0);
    hg->addWidget(editUpHost_, 1, 1);
    hg->addWidget(new QLabel(ToQt("ユーザー"), header_), 1, 2);
    hg->addWidget(editUpUser_, 1, 3);
    hg->addWidget(new QLabel(ToQt("パスワード"), header_), 1, 4);
    hg->addWidget(editUpPass_, 1, 5);
    hg->addWidget(btConnect_, 1, 6);
    hg->addWidget(btDisconnect_, 1, 7);
    box->addWidget(header_);

    pages_ = new QTabWidget(central);
    pages_->setObjectName("PageControl");
    box->addWidget(pages_, 1);
    setCentralWidget(central);

    // ---- "ファイル転送" ----
    tabTransfer_ = new QWidget(pages_);
    tabTransfer_->setObjectName("TabTransfer");
    auto* tb = new QHBoxLayout(tabTransfer_);
    split_ = new QSplitter(tabTransfer_);
    split_->setObjectName("SplitTransfer");
    QSplitter* split = split_;
    tb->addWidget(split);
    auto* left = new QWidget(split);
    auto* lb = new QVBoxLayout(left);
    auto* lrow = new QHBoxLayout;
    editCurFolder_ = edit(left, "EditCurFolder");
    btLocalUp_ = button(left, "BtLocalUp", "↑");
    btLocalRefresh_ = button(left, "BtLocalRefresh", "最新");
    lrow->addWidget(editCurFolder_, 1);
    lrow->addWidget(btLocalUp_);
    lrow->addWidget(btLocalRefresh_);
    lb->addLayout(lrow);
    shellView_ = new QTreeWidget(left);
    shellView_->setObjectName("ShellView");
    shellView_->setRootIsDecorated(false);
    shellView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QStringList heads;
    for (const char* h : kShellColumns) heads << ToQt(h);
    shellView_->setHeaderLabels(heads);
    // Three widths for four columns: the last one, the date, stretches over the remaining space,
    // as a tree view's last section does by default.
    const int widths[] = {130, 56, 80};
    for (int c = 0; c < 3; ++c) shellView_->header()->resizeSection(c, widths[c]);
    lb->addWidget(shellView_, 1);

    auto* middle = new QWidget(split);
    auto* mb = new QVBoxLayout(middle);
    btUpload_ = button(middle, "BtUpload", "ｱｯﾌﾟﾛｰﾄﾞ →");
    btDownload_ = button(middle, "BtDownload", "← ﾀﾞｳﾝﾛｰﾄﾞ");
    btStop_ = button(middle, "BtStop", "停止");
    mb->addStretch(1);
    mb->addWidget(btUpload_);
    mb->addWidget(btDownload_);
    mb->addSpacing(20);
    mb->addWidget(btStop_);
    mb->addStretch(1);

    auto* right = new QWidget(split);
    auto* rb = new QVBoxLayout(right);
    auto* rrow = new QHBoxLayout;
    editUpFolder_ = edit(right, "EditUpFolder");
    btChangeDir_ = button(right, "BtChangeDir", "ﾌｫﾙﾀﾞｰ変更");
    rrow->addWidget(editUpFolder_, 1);
    rrow->addWidget(btChangeDir_);
    rb->addLayout(rrow);
    auto* rrow2 = new QHBoxLayout;
    btBack_ = button(right, "BtBack", "戻る");
    btFolder_ = button(right, "BtFolder", "ﾌｫﾙﾀﾞｰ");
    btMakeDir_ = button(right, "BtMakeDir", "ﾌｫﾙﾀﾞｰ作成");
    rrow2->addWidget(btBack_);
    rrow2->addWidget(btFolder_);
    rrow2->addWidget(btMakeDir_);
    rrow2->addStretch(1);
    rb->addLayout(rrow2);
    listRemote_ = new QListWidget(right);
    listRemote_->setObjectName("ListRemote");
    listRemote_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With this policy Qt builds the context menu from the actions added to the list below, so no
    // menu object or handler is needed.
    listRemote_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The first entry spells out the pair type because the type of the whole list is deduced from
    // it; the plain brace lists after it could not supply one.
    for (auto [name, run] : {std::pair<const char*, void (TFormProvider::*)()>{"Back", &TFormProvider::BackClick},
                             {"Download", &TFormProvider::DownloadClick},
                             {"Delete", &TFormProvider::DeleteClick}}) {
        auto* a = new QAction(name, listRemote_);
        a->setObjectName(QString("Pop") + name);
        connect(a, &QAction::triggered, this, run);
        listRemote_->addAction(a);
    }
    rb->addWidget(listRemote_, 1);
    // Extra width goes to the local and remote panels at 2 to 3. The button column between them
    // has no factor, so it stays at 0 and keeps its width when the window grows.
    split->setStretchFactor(0, 2);
    split->setStretchFactor(2, 3);
    split->setSizes({300, 110, 450});
    pages_->addTab(tabTransfer_, ToQt("ファイル転送"));

    // ---- "詳細条件" ----
    auto* detail = new QWidget(pages_);
    detail->setObjectName("TabDetail");
    auto* db = new QVBoxLayout(detail);
    auto* drow = new QHBoxLayout;
    progress_ = new QProgressBar(detail);
    progress_->setObjectName("ProgressBar");
    // The bar counts in thousandths, not bytes, so sizes beyond the int range still fit; Refresh
    // does the scaling.
    progress_->setRange(0, 1000);
    btDelete_ = button(detail, "BtDelete", "削除");
    drow->addWidget(progress_, 1);
    drow->addWidget(btDelete_);
    db->addLayout(drow);
    auto* proxy = new QGroupBox(ToQt("プロキシ・サーバー(FTP用)"), detail);
    auto* pg = new QHBoxLayout(proxy);
    checkProxy_ = new QCheckBox(ToQt("利用する"), proxy);
    checkProxy_->setObjectName("CheckProxy");
    editIPAddress_ = edit(proxy, "EditIPAddress");
    editPort_ = edit(proxy, "EditPort");
    pg->addWidget(checkProxy_);
    pg->addWidget(new QLabel(ToQt("ホスト"), proxy));
    pg->addWidget(editIPAddress_, 1);
    pg->addWidget(new QLabel(ToQt("ポート"), proxy));
    pg->addWidget(editPort_);
    db->addWidget(proxy);
    traceCheck_ = new QCheckBox("Connection trace", detail);
    traceCheck_->setObjectName("TraceCheckBox");
    db->addWidget(traceCheck_);
    debugListBox_ = new QListWidget(detail);
    debugListBox_->setObjectName("DebugListBox");
    db->addWidget(debugListBox_, 1);
    pages_->addTab(detail, ToQt("詳細条件"));

    statusText_ = new QLabel(this);
    statusText_->setObjectName("StatusText");
    speedText_ = new QLabel(this);
    speedText_->setObjectName("SpeedText");
    statusBar()->addWidget(statusText_, 1);
    statusBar()->addPermanentWidget(speedText_);

    // The controls show the model's values.
    editUpFolder_->setText(ToQt(model_.EditUpFolder));
    ckPassive_->setChecked(model_.CkPassive);
    ckTransfer_->setChecked(model_.CkTransfer);
    checkProxy_->setChecked(model_.CheckProxy);
    editIPAddress_->setText(ToQt(model_.EditIPAddress));
    editPort_->setText(ToQt(model_.EditPort));
    traceCheck_->setChecked(model_.TraceCheckBox);
    // Set by hand because the toggled handler is connected only afterwards and so does not see the
    // initial setChecked.
    debugListBox_->setVisible(model_.TraceCheckBox);
    connect(traceCheck_, &QCheckBox::toggled, this, [this](bool on) {
        model_.TraceCheckBox = on;
        debugListBox_->setVisible(on);
    });

    connect(btConnect_, &QPushButton::clicked, this, &TFormProvider::ConnectClick);
    connect(btDisconnect_, &QPushButton::clicked, this, &TFormProvider::DisconnectClick);
    connect(btUpload_, &QPushButton::clicked, this, &TFormProvider::UploadClick);
    connect(btDownload_, &QPushButton::clicked, this, &TFormProvider::DownloadClick);
    connect(btStop_, &QPushButton::clicked, this, [this] { model_.Stop(); });
    connect(btDelete_, &QPushButton::clicked, this, &TFormProvider::DeleteClick);
    connect(btMakeDir_, &QPushButton::clicked, this, &TFormProvider::MakeDirClick);
    connect(btChangeDir_, &QPushButton::clicked, this, &TFormProvider::ChangeDirClick);
    connect(btBack_, &QPushButton::clicked, this, &TFormProvider::BackClick);
    connect(btFolder_, &QPushButton::clicked, this, &TFormProvider::FolderClick);
    connect(listRemote_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item->data(kIsDirRole).toBool()) FolderClick();
    });
    // Several buttons depend on what is selected, so a change of selection in either list runs
    // Refresh to enable or disable them.
    connect(listRemote_, &QListWidget::itemSelectionChanged, this, [this] { Refresh(); });
    connect(shellView_, &QTreeWidget::itemSelectionChanged, this, [this] { Refresh(); });
    connect(shellView_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (!item->data(0, kIsDirRole).toBool()) return;
        // The row holds just the member's name, so the current folder is put in front of it.
        // Double-clicking a file has no effect.
        model_.SetLocalFolder(pfs::Join(model_.EditCurFolder, FromQt(item->text(0))));
    });
    connect(editCurFolder_, &QLineEdit::returnPressed, this,
            [this] { model_.SetLocalFolder(FromQt(editCurFolder_->text())); });
    connect(btLocalUp_, &QPushButton::clicked, this, [this] { model_.LocalUp(); });
    connect(btLocalRefresh_, &QPushButton::clicked, this, [this] { model_.RefreshLocal(); });
}

void TFormProvider::SetEntryUpload(std::function<void()> entryUpload) {
    entryUpload_ = std::move(entryUpload);
    // Tests the member, not the parameter, which has been moved from by now. Passing an empty
    // function disables the menu item again.
    menuCgi_->setEnabled(static_cast<bool>(entryUpload_));
}

void TFormProvider::SetSiteChooser(std::function<bool(TProviderSite&)> chooser) {
    siteChooser_ = std::move(chooser);
    btSite_->setEnabled(static_cast<bool>(siteChooser_));
}

// The model takes the site first and the fields are then read back from it. The site name, host,
// user and password fields are filled only here, as Refresh does not touch them; a change to these
// values in the model has to be copied to the fields separately.
void TFormProvider::ShowSiteFolder(const TProviderSite& site) {
    model_.ShowSiteFolder(site);
    labelSiteName_->setText(ToQt(model_.LabelSiteName));
    editUpHost_->setText(ToQt(model_.EditUpHost));
    editUpUser_->setText(ToQt(model_.EditUpUser));
    editUpPass_->setText(ToQt(model_.EditUpPass));
    editUpFolder_->setText(ToQt(model_.EditUpFolder));
    pages_->setCurrentWidget(tabTransfer_);
    show();
    Refresh();
}

// The controls' values into the model before a command.
void TFormProvider::ToModel() {
    model_.EditUpHost = FromQt(editUpHost_->text());
    model_.EditUpUser = FromQt(editUpUser_->text());
    model_.EditUpPass = FromQt(editUpPass_->text());
    model_.EditUpFolder = FromQt(editUpFolder_->text());
    model_.CkPassive = ckPassive_->isChecked();
    model_.CkTransfer = ckTransfer_->isChecked();
    model_.CheckProxy = checkProxy_->isChecked();
    model_.EditIPAddress = FromQt(editIPAddress_->text());
    model_.EditPort = FromQt(editPort_->text());
}

// Works in two passes: the rows are rebuilt only if the names or the folder changed, then size,
// kind and date are filled in for the rows that stand. After the first pass row i matches
// local[i], which the second pass relies on.
void TFormProvider::FillShellView() {
    const std::vector<pfs::DirEntry>& local = model_.Local();
    QStringList before, after;
    for (int i = 0; i < shellView_->topLevelItemCount(); ++i) before << shellView_->topLevelItem(i)->text(0);
    for (const pfs::DirEntry& e : local) after << ToQt(e.name);
    // The same members keep their rows (and the selection); only the details
    // are read again.
    if (before != after || shellFolder_ != model_.EditCurFolder) {
        shellFolder_ = model_.EditCurFolder;
        shellView_->clear();
        for (const pfs::DirEntry& e : local) {
            auto* item = new QTreeWidgetItem(shellView_);
            item->setText(0, ToQt(e.name));
            item->setData(0, kIsDirRole, e.isDir);
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    for (int i = 0; i < shellView_->topLevelItemCount(); ++i) {
        const pfs::DirEntry& e = local[static_cast<std::size_t>(i)];
        QTreeWidgetItem* item = shellView_->topLevelItem(i);
        pfs::FileInfo info;
        // A member that cannot be read, for instance because it was deleted since the listing,
        // keeps the texts its row already has.
        if (!pfs::Stat(pfs::Join(model_.EditCurFolder, e.name), info)) continue;
        const std::size_t dot = e.name.rfind('.');
        // Rounds up to whole kilobytes: 1 byte gives 1 KB, 1024 bytes give 1 KB, 1025 bytes give 2
        // KB and an empty file gives 0 KB. Folders show no size.
        item->setText(1, e.isDir ? QString() : ToQt(std::to_string((info.size + 1023) / 1024) + " KB"));
        // The kind comes from the text after the last dot, so "a.tar.gz" shows "gz ファイル"; a name
        // without a dot shows plain "ファイル".
        item->setText(2, ToQt(e.isDir ? std::string("フォルダー")
                                      : dot == std::string::npos ? std::string("ファイル")
                                                                 : e.name.substr(dot + 1) + " ファイル"));
        item->setText(3, ToQt(FormatDateTime("yyyy/mm/dd hh:nn", UnixToDateTime(info.mtime))));
    }
}

// Does nothing while the model's list version is the one already shown, so the frequent Refresh
// calls stay cheap. New entries or trace lines therefore appear only once ListsVersion() has
// changed.
void TFormProvider::RefreshLists() {
    if (listsShown_ == model_.ListsVersion()) return;
    // Stored before the lists are filled, not after. Clearing a list that has a selection emits
    // itemSelectionChanged, which runs Refresh and comes back here; the stored version makes that
    // inner call return at once.
    listsShown_ = model_.ListsVersion();
    auto fill = [](QListWidget* list, const std::vector<std::pair<QString, bool>>& rows) {
        QStringList before;
        for (int i = 0; i < list->count(); ++i) before << list->item(i)->text();
        QStringList after;
        for (const auto& r : rows) after << r.first;
        // Equal texts leave the rows alone, which keeps the user's selection and current row.
        if (before == after) return;
        list->clear();
        for (const auto& r : rows) {
            auto* item = new QListWidgetItem(r.first, list);
            item->setData(kIsDirRole, r.second);
        }
    };
    FillShellView();
    std::vector<std::pair<QString, bool>> remote;
    for (const TRemoteLine& l : model_.Remote()) remote.emplace_back(ToQt(l.shown), l.isDir);
    fill(listRemote_, remote);
    const auto& trace = model_.Trace();
    // Appends just the lines not yet shown: with 5 shown and 8 in the trace, indexes 5 to 7 are
    // added. The last row is then made current so the list scrolls to it. Both steps need the old
    // traceShown_, so it is updated after them.
    for (int i = traceShown_; i < static_cast<int>(trace.size()); ++i) debugListBox_->addItem(ToQt(trace[i]));
    if (traceShown_ < static_cast<int>(trace.size())) debugListBox_->setCurrentRow(debugListBox_->count() - 1);
    traceShown_ = static_cast<int>(trace.size());
}

// Sets the widgets from the model and the present selection. It runs after commands, on selection
// changes and from the model's changed callback. It overwrites the folder fields, so a handler
// that needs typed text has to read it before calling Refresh.
void TFormProvider::Refresh() {
    RefreshLists();
    statusText_->setText(ToQt(model_.Status()));
    // Writes only on a difference, because setText moves the cursor to the end and drops the undo
    // history even when the text is the same.
    if (editCurFolder_->text() != ToQt(model_.EditCurFolder)) editCurFolder_->setText(ToQt(model_.EditCurFolder));
    if (!model_.Busy() && editUpFolder_->text() != ToQt(model_.EditUpFolder))
        editUpFolder_->setText(ToQt(model_.EditUpFolder));
    QPalette pal = header_->palette();
    const TColor c = model_.HeaderColor();
    // A header colour of 0 means no special colour, and the window's own background is used.
    pal.setColor(QPalette::Window, c ? ToColor(c) : palette().color(QPalette::Window));
    header_->setPalette(pal);
    const std::int64_t max = model_.ProgressMax(), pos = model_.ProgressPos();
    // Scales to thousandths in 64 bits: position 250 of 2000 gives 125. A maximum of 0 gives 0
    // instead of a division by zero, and a position past the maximum stops at 1000.
    progress_->setValue(max > 0 ? static_cast<int>(std::min<std::int64_t>(1000, pos * 1000 / max)) : 0);
    speedText_->setText(model_.Busy() ? QString::asprintf("%.2f KB/s", model_.Speed()) : QString());

    const bool busy = model_.Busy();
    const bool on = model_.Connected() && !busy;
    btConnect_->setChecked(model_.Connected());
    btDisconnect_->setChecked(!model_.Connected());
    btConnect_->setEnabled(!busy);
    btStop_->setEnabled(busy);
    // Upload and download need a connection, an idle model and at least one selected file; a
    // selection made up of folders alone leaves them disabled.
    bool localFile = false;
    for (QTreeWidgetItem* item : shellView_->selectedItems())
        if (!item->data(0, kIsDirRole).toBool()) localFile = true;
    bool remoteFile = false;
    for (QListWidgetItem* item : listRemote_->selectedItems())
        if (!item->data(kIsDirRole).toBool()) remoteFile = true;
    QListWidgetItem* current = listRemote_->currentItem();
    btUpload_->setEnabled(on && localFile);
    btDownload_->setEnabled(on && remoteFile);
    // Tests the current item, since that is the one FolderClick opens. In extended selection the
    // current item can be unselected, hence the extra isSelected test.
    btFolder_->setEnabled(on && current && current->isSelected() && current->data(kIsDirRole).toBool());
    for (QPushButton* b : {btChangeDir_, btMakeDir_, btBack_}) b->setEnabled(on);
    btDelete_->setEnabled(on && !listRemote_->selectedItems().isEmpty());
    for (QWidget* w : {static_cast<QWidget*>(editUpHost_), static_cast<QWidget*>(editUpUser_),
                       static_cast<QWidget*>(editUpPass_), static_cast<QWidget*>(ckTransfer_),
                       static_cast<QWidget*>(ckPassive_)})
        w->setEnabled(!busy);
}

void TFormProvider::ShowError(const std::string& text) {
    Dialogs().MessageBox(text, "プロバイダーへの転送", mbOK | mbIconError);
}

// Walks the rows so the names come out from top to bottom, independent of the order in which they
// were selected. Selected folders are included.
std::vector<std::string> TFormProvider::SelectedLocal() const {
    std::vector<std::string> names;
    for (int i = 0; i < shellView_->topLevelItemCount(); ++i)
        if (shellView_->topLevelItem(i)->isSelected()) names.push_back(FromQt(shellView_->topLevelItem(i)->text(0)));
    return names;
}

// Returns row numbers in ascending order. They are valid only for the list as shown now; after the
// remote list is filled again they may stand for other entries.
std::vector<int> TFormProvider::SelectedRemote() const {
    std::vector<int> rows;
    for (int i = 0; i < listRemote_->count(); ++i)
        if (listRemote_->item(i)->isSelected()) rows.push_back(i);
    return rows;
}

void TFormProvider::ConnectClick() {
    ToModel();
    std::string box;
    // On failure box holds the text for the message. Refresh follows in both cases, since the
    // click has already toggled the connect button.
    if (!model_.Connect(box)) ShowError(box);
    else pages_->setCurrentWidget(tabTransfer_);
    Refresh();
}

void TFormProvider::DisconnectClick() {
    model_.Disconnect();
    Refresh();
}

void TFormProvider::UploadClick() {
    ToModel();
    // The names are copied out before the model starts, so a rebuild of the local view during the
    // upload does not affect them.
    model_.Upload(SelectedLocal());
    Refresh();
}

void TFormProvider::DownloadClick() {
    model_.Download(SelectedRemote());
    Refresh();
}

void TFormProvider::DeleteClick() {
    const std::vector<int> rows = SelectedRemote();
    // front() is the topmost selected row. The empty test is needed because the context menu's
    // Delete, unlike the button, is not disabled when nothing is selected.
    if (!rows.empty()) model_.Delete(rows.front());
    Refresh();
}

void TFormProvider::MakeDirClick() {
    std::string name;
    // Cancelling the prompt and confirming an empty name both end here without calling the model.
    if (!Dialogs().InputQuery("Make new directory", "Name", name) || name.empty()) return;
    std::string message;
    if (!model_.MakeFolder(name, message) && !message.empty()) ShowError(message);
    Refresh();
}

void TFormProvider::ChangeDirClick() {
    std::string message;
    // Takes the path straight from the field, before Refresh puts the model's folder back into it.
    // As in the other folder commands, a failure that comes without a message shows no box.
    if (!model_.ChangeRemoteDir(FromQt(editUpFolder_->text()), message) && !message.empty()) ShowError(message);
    Refresh();
}

void TFormProvider::BackClick() {
    std::string message;
    if (!model_.RemoteBack(message) && !message.empty()) ShowError(message);
    Refresh();
}

void TFormProvider::FolderClick() {
    QListWidgetItem* item = listRemote_->currentItem();
    // The button and a double click both lead here, and a list can be without a current item, for
    // example after it was cleared.
    if (!item) return;
    std::string message;
    if (!model_.EnterRemote(listRemote_->row(item), message) && !message.empty()) ShowError(message);
    Refresh();
}

void TFormProvider::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // The first show gives the local panel its kept width; the other two
    // share the rest as before.
    if (siteWidth_ <= 0) return;
    const QList<int> sizes = split_->sizes();
    // The total stays the same: with sizes 300, 110, 450 and a kept width of 400, rest is 460, the
    // middle keeps 110 and the right gets 350. With a kept width of 800, rest is 60, the middle
    // takes it and the right gets 0.
    const int rest = std::max(0, sizes.value(0) + sizes.value(1) + sizes.value(2) - siteWidth_);
    const int middle = std::min(sizes.value(1), rest);
    split_->setSizes({siteWidth_, middle, rest - middle});
    // Marks the width as used, so showing the window again later keeps the position the user has
    // dragged the splitter to.
    siteWidth_ = 0;
}

void TFormProvider::closeEvent(QCloseEvent* e) {
    // Brings the model up to date first, so that Save works on what the fields hold now and not on
    // the state of the last command.
    ToModel();
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    std::string message;
    // A failed save is only logged; the placement is still written and the window still closes.
    if (!model_.Save(r, message)) WriteLog(message);
    // x() and y() include the window frame and width() and height() leave it out, just as move()
    // and resize() in the constructor expect, so the window does not drift from run to run.
    r.WriteInteger(kWindow, "fmProvider.Left", x());
    r.WriteInteger(kWindow, "fmProvider.Top", y());
    r.WriteInteger(kWindow, "fmProvider.Width", width());
    r.WriteInteger(kWindow, "fmProvider.Height", height());
    // A collapsed local panel is stored as 0, which the next run treats as no kept width and so
    // opens with the default split.
    r.WriteInteger(kSetting, "fmProvider.SiteWidth", split_->sizes().value(0));
    for (int c = 0; c < shellView_->columnCount(); ++c)
        r.WriteInteger(kSetting, "fmProvider.ShView" + std::to_string(c), shellView_->header()->sectionSize(c));
    QMainWindow::closeEvent(e);
}
