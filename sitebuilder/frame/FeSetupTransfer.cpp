// The settings window's transfer tabs "ｱｯﾌﾟﾛｰﾄﾞ・ﾀﾞｳﾝﾛｰﾄﾞ" and "ｼｽﾃﾑ情報":
// the controls over TSetupTransfer and the link to the worker window.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/frame/EntryChooser.h"
#include "sitebuilder/frame/EntryWindow.h"
#include "sitebuilder/frame/FeFTP.h"
#include "sitebuilder/frame/FeSetup.h"

// Undoes two links back into this window: the model's saveDownloadList closure, which captures
// this, and the worker window's attachment to transfer_. The attachment is dropped only if it is
// this window's own transfer_, so a worker window serving another setup keeps its link. FormFTP()
// is tested first because the worker window may not have been made.
TFormSetup::~TFormSetup() {
    model_.saveDownloadList = nullptr;
    if (FormFTP() && FormFTP()->Model().Setup() == &transfer_) FormFTP()->Model().Attach(nullptr);
}

// Builds the upload and download tab. User input goes from a control's handler into transfer_, and
// RefreshTransfer brings the outcome back into the controls; loading_ keeps the two directions
// apart.
void TFormSetup::BuildTransferTab() {
    tabTransfer_ = new QWidget;
    tabTransfer_->setObjectName("TabTransfer");
    auto* box = new QVBoxLayout(tabTransfer_);
    auto* form = new QFormLayout;
    comboASPUser_ = new QComboBox(tabTransfer_);
    comboASPUser_->setObjectName("ComboASPUser");
    comboASPUser_->setEditable(true);
    comboASPUser_->setProperty("helpTag", 21);
    toControls_.push_back([this] { comboASPUser_->setEditText(ToQt(model_.EditASPUser)); });
    connect(comboASPUser_, &QComboBox::editTextChanged, this, [this](const QString& t) {
        // Text that RefreshTransfer writes under loading_ also fires this signal. Without the test
        // it would come back as a user's edit and run ASPUserChanged again.
        if (loading_) return;
        transfer_.ASPUserChanged(FromQt(t));
    });
    form->addRow(ToQt("転送ユーザー"), comboASPUser_);
    editASPURL_ = Edit(tabTransfer_, "EditASPURL", nullptr, 21);
    // The server address is display only: showEvent computes it and RefreshTransfer writes it
    // here.
    editASPURL_->setEnabled(false);
    form->addRow(ToQt("サーバー"), editASPURL_);
    editURLCGI_ = Edit(tabTransfer_, "EditURLCGI", &TSetupModel::EditURLCGI, 21);
    // Routes the field's key events to eventFilter below, which handles F6.
    editURLCGI_->installEventFilter(this);
    auto* btURL = new QPushButton(ToQt("表示"), tabTransfer_);
    btURL->setObjectName("BtURLCGI");
    connect(btURL, &QPushButton::clicked, this, [this] {
        if (model_.EditURLCGI.empty()) return;
        // CheckYuusen picks which of the two browser launchers opens the page; an empty address
        // opens nothing.
        if (model_.CheckYuusen) {
            ExecBrowser2(model_.EditURLCGI);
        } else {
            ExecBrowser(model_.EditURLCGI);
        }
    });
    auto* urlRow = new QHBoxLayout;
    urlRow->addWidget(editURLCGI_, 1);
    urlRow->addWidget(btURL);
    form->addRow(ToQt("転送ページ"), urlRow);
    editASPEntry_ = Edit(tabTransfer_, "EditASPEntry", nullptr, 21);
    connect(editASPEntry_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!loading_) transfer_.EntryChanged(FromQt(t));
    });
    auto* btEntry = new QPushButton(ToQt("エントリ"), tabTransfer_);
    btEntry->setObjectName("BtASPEntry");
    connect(btEntry, &QPushButton::clicked, this, [this] {
        std::string user = model_.EditASPUser, entry;
        // Setting the field is enough, as its textChanged handler passes the entry on to
        // EntryChanged. The user is a local copy, so the model's user stays as it is, and a
        // refused choice leaves the field alone.
        if (ChooseEntryFromList(user, entry)) editASPEntry_->setText(ToQt(entry));
    });
    auto* entryRow = new QHBoxLayout;
    entryRow->addWidget(editASPEntry_, 1);
    entryRow->addWidget(btEntry);
    form->addRow(ToQt("エントリ"), entryRow);
    box->addLayout(form);

    auto* what = new QHBoxLayout;
    for (QCheckBox* kind : {Check(tabTransfer_, "CheckUpEntry", "エントリ", &TSetupModel::CheckUpEntry, 24),
                            Check(tabTransfer_, "CheckUpHTML", "組込HTML", &TSetupModel::CheckUpHTML, 0),
                            Check(tabTransfer_, "CheckUpImage", "画像", &TSetupModel::CheckUpImage, 0),
                            Check(tabTransfer_, "CheckUpData", "ﾃﾞｰﾀﾌｧｲﾙ", &TSetupModel::CheckUpData, 25)}) {
        what->addWidget(kind);
        // Reacts to clicked, not toggled, so a check state set by the program does not rebuild the
        // list.
        connect(kind, &QCheckBox::clicked, this, [this] { transfer_.MakeUploadList(); });
    }
    box->addLayout(what);

    groupASPList_ = new QGroupBox(tabTransfer_);
    groupASPList_->setObjectName("GroupASPList");
    auto* gl = new QVBoxLayout(groupASPList_);
    ckListASP_ = new QListWidget(groupASPList_);
    ckListASP_->setObjectName("CkListASP");
    connect(ckListASP_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = ckListASP_->row(item);
        // Row i of the widget stands for CkListASP[i]. Filling the list and setting check states
        // also raise itemChanged, hence the loading_ test; the range test covers a moment when
        // widget and model differ in length.
        if (loading_ || row < 0 || row >= static_cast<int>(transfer_.CkListASP.size())) return;
        transfer_.CkListASP[row].checked = item->checkState() == Qt::Checked;
    });
    gl->addWidget(ckListASP_, 1);
    auto* dirRow = new QHBoxLayout;
    auto* direction = new QButtonGroup(this);
    btASPUp_ = new QPushButton(ToQt("ｱｯﾌﾟﾛｰﾄﾞ"), groupASPList_);
    btASPUp_->setObjectName("BtASPUpload");
    btASPDown_ = new QPushButton(ToQt("ﾀﾞｳﾝﾛｰﾄﾞ"), groupASPList_);
    btASPDown_->setObjectName("BtASPDownload");
    for (QPushButton* b : {btASPUp_, btASPDown_}) b->setCheckable(true);
    // The button ids are the Direction values themselves: 0 for upload, 1 for download.
    // RefreshTransfer compares against the same numbers, so both places must change together.
    direction->addButton(btASPUp_, 0);
    direction->addButton(btASPDown_, 1);
    connect(direction, &QButtonGroup::idClicked, this, [this](int id) { transfer_.SetDirection(id); });
    labelASP_ = new QLabel(groupASPList_);
    labelASP_->setObjectName("LabelASP");
    btTransfer_ = new QPushButton(ToQt("実行"), groupASPList_);
    btTransfer_->setObjectName("BtTransfer");
    connect(btTransfer_, &QPushButton::clicked, this, &TFormSetup::TransferRun);
    dirRow->addWidget(btASPUp_);
    dirRow->addWidget(btASPDown_);
    dirRow->addWidget(labelASP_, 1);
    dirRow->addWidget(btTransfer_);
    gl->addLayout(dirRow);
    box->addWidget(groupASPList_, 1);

    checkEntryAll_ = Check(tabTransfer_, "CheckEntryAll", "エントリ(ALL)", nullptr, 26);
    checkEntryAll_->setVisible(false);
    checkModel_ = Check(tabTransfer_, "CheckModel", "モデル", nullptr, 26);
    checkModel_->setVisible(false);
    connect(checkModel_, &QCheckBox::clicked, this, &TFormSetup::ModelCheckClick);
    auto* dev = new QHBoxLayout;
    dev->addWidget(checkEntryAll_);
    dev->addWidget(checkModel_);
    dev->addStretch(1);
    box->addLayout(dev);
    pages_->addTab(tabTransfer_, ToQt("ｱｯﾌﾟﾛｰﾄﾞ・ﾀﾞｳﾝﾛｰﾄﾞ"));
}

// Builds the system information tab: the package list, its selection options and the download
// buttons. The list's selection is mirrored in transfer_.Selected, one flag per row.
void TFormSetup::BuildInfoTab() {
    tabInfo_ = new QWidget;
    tabInfo_->setObjectName("TabInfo");
    auto* box = new QVBoxLayout(tabInfo_);
    listDownload_ = new QListWidget(tabInfo_);
    listDownload_->setObjectName("ListDownload");
    listDownload_->setSelectionMode(QAbstractItemView::MultiSelection);
    listDownload_->setProperty("helpTag", 26);
    connect(listDownload_, &QListWidget::itemSelectionChanged, this, [this] {
        if (loading_) return;
        // The flags are rebuilt from nothing on each change and sized by the model's list, not the
        // widget's. With three rows and the first and last selected, Selected becomes true, false,
        // true.
        transfer_.Selected.assign(transfer_.ListDownload.size(), false);
        for (int i = 0; i < listDownload_->count() && i < static_cast<int>(transfer_.Selected.size()); ++i)
            transfer_.Selected[i] = listDownload_->item(i)->isSelected();
    });
    connect(listDownload_, &QListWidget::itemDoubleClicked, this, [this] { transfer_.StartPackageTool(); });
    box->addWidget(listDownload_, 1);
    auto* checks = new QHBoxLayout;
    checks->addWidget(Check(tabInfo_, "CheckJidou", "自動解凍", &TSetupModel::CheckJidou, 26));
    QCheckBox* all = Check(tabInfo_, "CheckAll", "全て選択", &TSetupModel::CheckAll, 26);
    connect(all, &QCheckBox::clicked, this, [this](bool on) {
        transfer_.SelectAll(on);
        // SelectAll works on transfer_, so a refresh is needed to carry the flags into the list
        // widget.
        RefreshTransfer();
    });
    checks->addWidget(all);
    checks->addWidget(Check(tabInfo_, "CheckLocal", "Localのみ", &TSetupModel::CheckLocal, 26));
    box->addLayout(checks);
    auto* buttons = new QHBoxLayout;
    auto* latest = new QPushButton(ToQt("最新時刻表示"), tabInfo_);
    latest->setObjectName("BtLatest");
    connect(latest, &QPushButton::clicked, this, [this] { transfer_.ShowLatestTimes(); });
    btSysDownload_ = new QPushButton(ToQt("ﾀﾞｳﾝﾛｰﾄﾞ"), tabInfo_);
    btSysDownload_->setObjectName("BtSysDownload");
    connect(btSysDownload_, &QPushButton::clicked, this, [this] {
        // This box is the message text, not the layout of the same name outside the lambda. It is
        // shown only when SysDownload returns false.
        std::string box;
        if (!transfer_.SysDownload(box)) Dialogs().MessageBox(box, "設定", mbOK | mbIconWarning);
    });
    btStop_ = new QPushButton(ToQt("中止"), tabInfo_);
    btStop_->setObjectName("BtStop");
    connect(btStop_, &QPushButton::clicked, this, [this] { transfer_.StopDownload(); });
    auto* unpack = new QPushButton(ToQt("解凍画面表示"), tabInfo_);
    unpack->setObjectName("BtUnpack");
    connect(unpack, &QPushButton::clicked, this, [this] { transfer_.StartPackageTool(); });
    for (QPushButton* b : {latest, btSysDownload_, btStop_, unpack}) buttons->addWidget(b);
    box->addLayout(buttons);
    pages_->addTab(tabInfo_, ToQt("ｼｽﾃﾑ情報"));
}

// Gives transfer_ its callbacks into the window and adds the progress widgets to the status bar.
// RefreshTransfer uses those widgets without testing them, so this has to run before a refresh of
// built tabs.
void TFormSetup::ConnectTransfer() {
    transfer_.log = WriteLog;
    transfer_.status = [this](const std::string& text) { SetStatus(text); };
    transfer_.changed = [this] { RefreshTransfer(); };
    // Keeps the window painting and its buttons answering while transfer_ is at work. Handlers
    // such as the stop button's can therefore run in the middle of a transfer.
    transfer_.pump = [] { QCoreApplication::processEvents(); };
    transfer_.worker = [this] {
        TFormFTP* f = EnsureFormFTP();
        // Set again on each request for the worker, so the user name it reports lands in this
        // window's field. The pointer returned below is to a model owned by the worker window, not
        // a copy.
        f->setCurrentUser = [this](const std::string& user) {
            editUser_->setText(ToQt(user));
        };
        return &f->Model();
    };
    model_.saveDownloadList = [this](std::string& message) { return transfer_.SaveDownloadList(message); };
    transferProgress_ = new QProgressBar(this);
    transferProgress_->setObjectName("TransferProgress");
    // Progress is counted in thousandths, the scale RefreshTransfer computes in.
    transferProgress_->setRange(0, 1000);
    transferProgress_->setMaximumWidth(160);
    transferProgress_->setVisible(false);
    transferSpeed_ = new QLabel(this);
    transferSpeed_->setObjectName("TransferSpeed");
    statusBar()->addPermanentWidget(transferProgress_);
    statusBar()->addPermanentWidget(transferSpeed_);
}

// Copies the state of transfer_ and model_ into the controls, never the other way. It may be
// called at any point in a handler because it works under loading_.
void TFormSetup::RefreshTransfer() {
    // Before the transfer tab is built there is nothing to fill. Only this one pointer is tested,
    // so the information tab must be built too by the time it is set.
    if (!ckListASP_) return;
    // The former value is put back at the end instead of false, so a refresh inside a caller that
    // is itself loading does not lift the caller's guard.
    const bool was = loading_;
    loading_ = true;
    const TSetupTransfer& t = transfer_;
    editASPURL_->setText(ToQt(t.EditASPURL));
    // Fields are written only when the text differs, since setText moves the cursor to the end and
    // would disturb someone typing in the middle.
    if (editASPEntry_->text() != ToQt(t.EditASPEntry)) editASPEntry_->setText(ToQt(t.EditASPEntry));
    if (editURLCGI_->text() != ToQt(model_.EditURLCGI)) editURLCGI_->setText(ToQt(model_.EditURLCGI));
    if (comboASPUser_->currentText() != ToQt(model_.EditASPUser)) comboASPUser_->setEditText(ToQt(model_.EditASPUser));
    // Compares row texts first and rebuilds the list only on a difference, so the scroll position
    // and current row survive an ordinary refresh. Check states are not compared; they are
    // rewritten below in either case.
    bool same = ckListASP_->count() == static_cast<int>(t.CkListASP.size());
    for (int i = 0; same && i < ckListASP_->count(); ++i)
        same = ckListASP_->item(i)->text() == ToQt(t.CkListASP[i].text);
    if (!same) {
        ckListASP_->clear();
        for (const TTransferLine& l : t.CkListASP) {
            auto* item = new QListWidgetItem(ToQt(l.text), ckListASP_);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        }
    }
    // Whether kept or rebuilt, the widget now has as many rows as CkListASP, so the index stays in
    // range.
    for (int i = 0; i < ckListASP_->count(); ++i)
        ckListASP_->item(i)->setCheckState(t.CkListASP[i].checked ? Qt::Checked : Qt::Unchecked);
    labelASP_->setText(ToQt(t.LabelASP));
    btASPUp_->setChecked(t.Direction == 0);
    btASPDown_->setChecked(t.Direction == 1);
    btTransfer_->setEnabled(t.RunEnabled());
    groupASPList_->setVisible(t.ListGroupVisible);

    QStringList rows;
    for (const std::string& r : t.ListDownload) rows << ToQt(r);
    QStringList shown;
    for (int i = 0; i < listDownload_->count(); ++i) shown << listDownload_->item(i)->text();
    if (rows != shown) {
        listDownload_->clear();
        listDownload_->addItems(rows);
    }
    // Selected may be shorter than the list; rows without a flag are shown unselected.
    for (int i = 0; i < listDownload_->count(); ++i)
        listDownload_->item(i)->setSelected(i < static_cast<int>(t.Selected.size()) && t.Selected[i]);
    btSysDownload_->setEnabled(t.BtSysDownloadEnabled);
    btStop_->setEnabled(t.BtStopEnabled || (t.MadeWorker() && t.MadeWorker()->Busy()));

    // Asks for a worker that already exists and accepts null, so a mere refresh does not open the
    // worker window.
    const TFtpWorkerModel* w = t.MadeWorker();
    const bool busy = w && w->Busy();
    transferProgress_->setVisible(busy);
    if (busy) {
        const std::int64_t max = w->ProgressMax(), pos = w->ProgressPos();
        // Thousandths of the total: position 512 of 2048 gives 512 * 1000 / 2048 = 250. A total of
        // zero gives 0 instead of a division by zero, and a position past the total is held at
        // 1000. The 64-bit product leaves room for large byte counts.
        transferProgress_->setValue(max > 0 ? static_cast<int>(std::min<std::int64_t>(1000, pos * 1000 / max)) : 0);
        transferSpeed_->setText(QString::asprintf("%.2f KB/s ", w->Speed()) + ToQt(w->CurrentFile()));
    } else {
        transferSpeed_->clear();
    }
    loading_ = was;
}

// Refreshes after failure as well as success, since Execute may have changed the state before it
// gave up.
void TFormSetup::TransferRun() {
    std::string box;
    if (!transfer_.Execute(box)) Dialogs().MessageBox(box, "設定", mbOK | mbIconWarning);
    RefreshTransfer();
}

// Switches the transfer user to "Demo" and, when unchecked, back to the user in the settings.
// ListGroupVisible is set after ASPUserChanged so that the list is shown whatever that call left
// in it.
void TFormSetup::ModelCheckClick(bool on) {
    transfer_.ASPUserChanged(on ? "Demo" : model_.EditUser);
    transfer_.ListGroupVisible = true;
    RefreshTransfer();
}

// The window is shown first because showEvent puts the current entry window's entry into
// transfer_. Preparing the download afterwards lets the entry asked for here win.
void TFormSetup::ShowEntryDownload(const std::string& entry) {
    pages_->setCurrentWidget(tabTransfer_);
    show();
    raise();
    transfer_.PrepareEntryDownload(entry);
}

void TFormSetup::ShowFTP() {
    TFormFTP* f = EnsureFormFTP();
    // Attached before ModelToControls, so that the controls are filled from a model that already
    // knows this setup. The destructor takes the attachment back.
    f->Model().Attach(&transfer_);
    f->ModelToControls();
    f->show();
    f->raise();
}

// F6 in the page address: the client definition joins the list.
bool TFormSetup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editURLCGI_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F6) {
        transfer_.AddClientDefinition();
        return true;
    }
    // F2 in the image folder: its picker, before the frame's own F2.
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    // Accepting ShortcutOverride makes Qt deliver F2 to the field as a key press instead of firing
    // the shortcut. The picker opens on the key press alone, otherwise one stroke would open it
    // twice.
    if (watched == editGazouDir_ && key && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        event->accept();
        if (event->type() == QEvent::KeyPress) PickFile(&TSetupModel::EditGazouDir, editGazouDir_);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// On every show: the server address, and the current entry window's entry in
// the entry field, its status bar naming the user and the entry.
void TFormSetup::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    transfer_.EditASPURL = transfer_.ServerAddress();
    if (TEntryWindow* w = CurrentEntry()) {
        w->SetStatus("ユーザー:" + w->User() + "  エントリ:" + w->Entry());
        // Changes transfer_ only; the refresh at the end writes the entry into the field. With no
        // current entry window the former entry stays.
        transfer_.EntryChanged(w->Entry());
    }
    RefreshTransfer();
}
