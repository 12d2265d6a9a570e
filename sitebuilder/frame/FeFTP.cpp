/*
 * Wraps the transfer model in a window and keeps the two in step. A button handler copies the edit
 * fields into the model, runs one model step and shows an error box when the step fails with a
 * text. The model answers through the callbacks set in the constructor: a change leads to Refresh,
 * which redraws status, progress, colour and log lines from the model. Account and window place
 * are read from the registry when the window is made and written back when it closes. Controls
 * must exist before Refresh runs, so the model may not report a change before BuildControls is
 * through.
 */
#include "sitebuilder/frame/FeFTP.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/registry/Registry.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/frame/EntryChooser.h"
#include "sitebuilder/frame/SetupTransfer.h"

namespace {

const char* const kWindow = "Window";
// The one window of the program. The destructor clears it, so FormFTP() gives nullptr again and
// not a dangling pointer after the owner has deleted the window.
TFormFTP* gFormFTP = nullptr;

// TColor keeps red in the lowest byte and blue in the third, the reverse of the usual RRGGBB
// reading: 0xFF8000 becomes QColor(0, 128, 255).
QColor ToColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

TFormFTP* EnsureFormFTP() { return EnsureForm(gFormFTP, true); }
TFormFTP* FormFTP() { return gFormFTP; }

TFormFTP::TFormFTP(QWidget* owner) : QMainWindow(owner) {
    setObjectName("FormFTP");
    setWindowTitle(ToQt("FTP転送"));
    model_.log = [](const std::string& text) { WriteLog(text); };
    // Handling events while a model step is running lets a click on "停止" reach model_.Stop()
    // before that step has returned. Other handlers of this window can run in the middle of a step
    // in the same way.
    model_.pump = [] { QCoreApplication::processEvents(); };
    model_.changed = [this] { Refresh(); };
    // Hiding sends no close event, so this path does not pass through the saving in closeEvent.
    model_.closeWindow = [this] { hide(); };
    // The worker's chooser deletes nothing.
    chooseEntry = [](std::string& user, std::string& entry) { return ChooseEntryFromList(user, entry, false); };
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    model_.Load(r);
    // move() counts the window frame and resize() does not, just like the x(), y(), width() and
    // height() that closeEvent stores, so the window does not creep from run to run.
    move(r.ReadInteger(kWindow, "fmFTP.Left", 140), r.ReadInteger(kWindow, "fmFTP.Top", 120));
    resize(r.ReadInteger(kWindow, "fmFTP.Width", 560), r.ReadInteger(kWindow, "fmFTP.Height", 420));
    BuildControls();
    ModelToControls();
    Refresh();
}

TFormFTP::~TFormFTP() {
    if (gFormFTP == this) gFormFTP = nullptr;
}

void TFormFTP::BuildControls() {
    QAction* entry = menuBar()->addAction(ToQt("エントリ(&R)"));
    entry->setObjectName("MenuEntry");
    connect(entry, &QAction::triggered, this, &TFormFTP::EntryClick);
    QAction* exit = menuBar()->addAction(ToQt("終了する(&X)"));
    exit->setObjectName("MenuExit");
    connect(exit, &QAction::triggered, this, &QWidget::close);

    auto* central = new QWidget(this);
    auto* box = new QVBoxLayout(central);
    auto button = [](QWidget* parent, const char* name, const char* caption) {
        auto* b = new QPushButton(ToQt(caption), parent);
        b->setObjectName(name);
        return b;
    };
    auto edit = [](QWidget* parent, const char* name) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(name);
        return e;
    };

    network_ = new QGroupBox(ToQt("ネットワーク"), central);
    network_->setObjectName("GroupNetwork");
    // Without this the group box would not paint its own background and the colour Refresh puts
    // into its palette would not show.
    network_->setAutoFillBackground(true);
    auto* nb = new QHBoxLayout(network_);
    btUpload_ = button(network_, "BtUpload", "ｱｯﾌﾟﾛｰﾄﾞ");
    btDownload_ = button(network_, "BtDownload", "ﾀﾞｳﾝﾛｰﾄﾞ");
    btDocument_ = button(network_, "BtDocument", "ﾄﾞｷｭﾒﾝﾄ");
    btStop_ = button(network_, "BtStop", "停止");
    // A checkable button has changed its state before clicked arrives. A second click therefore
    // releases the button but still runs its step.
    for (QPushButton* b : {btUpload_, btDownload_, btDocument_}) b->setCheckable(true);
    editEntry_ = edit(network_, "EditEntry");
    editEntry_->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(btUpload_), static_cast<QWidget*>(btDownload_),
                       static_cast<QWidget*>(btDocument_), static_cast<QWidget*>(btStop_)})
        nb->addWidget(w);
    nb->addWidget(new QLabel(ToQt("エントリ"), network_));
    nb->addWidget(editEntry_, 1);
    box->addWidget(network_);

    progress_ = new QProgressBar(central);
    progress_->setObjectName("ProgressBar");
    // The bar counts in thousandths, not bytes, so 64-bit file sizes never have to fit into its
    // int range.
    progress_->setRange(0, 1000);
    box->addWidget(progress_);

    pages_ = new QTabWidget(central);
    pages_->setObjectName("PageControl");
    box->addWidget(pages_, 1);
    setCentralWidget(central);

    // ---- "FTP" ----
    tabFTP_ = new QWidget(pages_);
    tabFTP_->setObjectName("TabFTP");
    auto* fb = new QVBoxLayout(tabFTP_);
    auto* files = new QFormLayout;
    editRemote_ = edit(tabFTP_, "EditRemote");
    editLocal_ = edit(tabFTP_, "EditLocal");
    // Both file fields go from the model to the window and not back, which is why ToModel leaves
    // them out.
    editRemote_->setReadOnly(true);
    editLocal_->setReadOnly(true);
    files->addRow(ToQt("サーバー"), editRemote_);
    files->addRow(ToQt("ローカル"), editLocal_);
    fb->addLayout(files);
    auto* row = new QHBoxLayout;
    QPushButton* connectFtp = button(tabFTP_, "BtConnect", "接続");
    QPushButton* disconnectFtp = button(tabFTP_, "BtDisconnect", "解除");
    QPushButton* listUpdate = button(tabFTP_, "BtListUpdate", "リスト更新");
    QPushButton* download = button(tabFTP_, "BtListDownload", "Download");
    for (QPushButton* b : {connectFtp, disconnectFtp, listUpdate, download}) row->addWidget(b);
    row->addStretch(1);
    fb->addLayout(row);
    debugListBox_ = new QListWidget(tabFTP_);
    debugListBox_->setObjectName("DebugListBox");
    fb->addWidget(debugListBox_, 1);
    pages_->addTab(tabFTP_, "FTP");

    // ---- "設定" ----
    auto* setting = new QWidget(pages_);
    setting->setObjectName("TabSetting");
    auto* sb = new QVBoxLayout(setting);
    auto* account = new QGroupBox(ToQt("アップロード用の設定"), setting);
    auto* af = new QFormLayout(account);
    editUpHost_ = edit(account, "EditUpHost");
    editUpUser_ = edit(account, "EditUpUser");
    editUpPass_ = edit(account, "EditUpPass");
    editUpPass_->setEchoMode(QLineEdit::Password);
    af->addRow(ToQt("ホスト"), editUpHost_);
    af->addRow(ToQt("ユーザー"), editUpUser_);
    af->addRow(ToQt("パスワード"), editUpPass_);
    QPushButton* connect2 = button(account, "BtSetConnect", "Connect");
    af->addRow(connect2);
    sb->addWidget(account);
    sb->addStretch(1);
    pages_->addTab(setting, ToQt("設定"));

    statusText_ = new QLabel(this);
    statusText_->setObjectName("StatusText");
    fileText_ = new QLabel(this);
    fileText_->setObjectName("FileText");
    speedText_ = new QLabel(this);
    speedText_->setObjectName("SpeedText");
    statusBar()->addWidget(statusText_, 1);
    statusBar()->addWidget(fileText_, 1);
    statusBar()->addPermanentWidget(speedText_);

    // The account reaches the model as it is typed: the settings window runs
    // the worker without its buttons.
    for (auto [e, field] : {std::pair<QLineEdit*, std::string TFtpWorkerModel::*>{editUpHost_, &TFtpWorkerModel::EditUpHost},
                            {editUpUser_, &TFtpWorkerModel::EditUpUser},
                            {editUpPass_, &TFtpWorkerModel::EditUpPass},
                            {editEntry_, &TFtpWorkerModel::EditEntry}})
        connect(e, &QLineEdit::textEdited, this, [this, field = field](const QString& t) { model_.*field = FromQt(t); });
    // A step that fails with an empty message stays silent, so the model decides whether the user
    // sees a box.
    auto report = [this](bool ok, const std::string& message) {
        if (!ok && !message.empty()) Dialogs().MessageBox(message, "FTP転送", mbOK | mbIconError);
    };
    connect(btUpload_, &QPushButton::clicked, this, [this, report] {
        Press(btUpload_);
        // textEdited fires for typing but not for text set by code, so the fields are read once
        // more before the step starts.
        ToModel();
        std::string message;
        // report takes message by reference and reads it in its body, after Upload has filled it,
        // whatever the order in which the arguments are evaluated.
        report(model_.Upload(message), message);
    });
    connect(btDownload_, &QPushButton::clicked, this, [this, report] {
        Press(btDownload_);
        ToModel();
        std::string message;
        report(model_.Download(message), message);
    });
    connect(btDocument_, &QPushButton::clicked, this, [this] {
        Press(btDocument_);
        ToModel();
        model_.DocumnetDownload();
    });
    connect(btStop_, &QPushButton::clicked, this, [this] { model_.Stop(); });
    // The connect buttons of both tabs share one handler, so the account typed under "設定" counts
    // for either.
    for (QPushButton* b : {connectFtp, connect2})
        connect(b, &QPushButton::clicked, this, [this, report] {
            ToModel();
            std::string message;
            report(model_.ConnectFTP(message), message);
        });
    connect(disconnectFtp, &QPushButton::clicked, this, [this] { model_.Disconnect(); });
    connect(listUpdate, &QPushButton::clicked, this, [this] {
        std::string message;
        model_.ListUpdate(message);
    });
    connect(download, &QPushButton::clicked, this, [this] { model_.DownloadList(); });
}

// One of the three buttons pressed: the others are released (pressing the
// pressed one released it already).
void TFormFTP::Press(QPushButton* button) {
    for (QPushButton* b : {btUpload_, btDownload_, btDocument_})
        if (b != button) b->setChecked(false);
}

// Starts the chooser with the settings' user and takes user and entry back through the references.
// A cancelled chooser, or none set, changes nothing. The model is written directly because setText
// does not fire textEdited. The user's name stays in the status line until the next Refresh puts
// the model's status there.
void TFormFTP::EntryClick() {
    std::string user = model_.Setup() ? model_.Setup()->Setup().EditUser : std::string();
    std::string entry;
    if (!chooseEntry || !chooseEntry(user, entry)) return;
    model_.EditEntry = entry;
    editEntry_->setText(ToQt(entry));
    if (setCurrentUser) setCurrentUser(user);
    statusText_->setText(ToQt(user));
}

bool TFormFTP::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editEntry_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F8) {
        // F8 in the entry field jumps to the "FTP" tab. Returning true keeps the key from the
        // field itself.
        pages_->setCurrentWidget(tabFTP_);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFormFTP::ModelToControls() {
    editEntry_->setText(ToQt(model_.EditEntry));
    editRemote_->setText(ToQt(model_.EditRemote));
    editLocal_->setText(ToQt(model_.EditLocal));
    editUpHost_->setText(ToQt(model_.EditUpHost));
    editUpUser_->setText(ToQt(model_.EditUpUser));
    editUpPass_->setText(ToQt(model_.EditUpPass));
}

void TFormFTP::ToModel() {
    model_.EditEntry = FromQt(editEntry_->text());
    model_.EditUpHost = FromQt(editUpHost_->text());
    model_.EditUpUser = FromQt(editUpUser_->text());
    model_.EditUpPass = FromQt(editUpPass_->text());
}

void TFormFTP::Refresh() {
    statusText_->setText(ToQt(model_.Status()));
    fileText_->setText(ToQt(model_.CurrentFile()));
    // Setting equal text again would still move the cursor and drop a selection, so the field is
    // touched only on a real change.
    if (editLocal_->text() != ToQt(model_.EditLocal)) editLocal_->setText(ToQt(model_.EditLocal));
    const std::int64_t max = model_.ProgressMax(), pos = model_.ProgressPos();
    // 3,000,000 of 4,000,000 bytes gives 750. A maximum of 0 shows an empty bar instead of
    // dividing by zero, and a position past the maximum stops at 1000. The product needs 64 bits:
    // in an int it would overflow from about 2.1 million bytes on.
    progress_->setValue(max > 0 ? static_cast<int>(std::min<std::int64_t>(1000, pos * 1000 / max)) : 0);
    speedText_->setText(model_.Busy() ? QString::asprintf("%.2f KB/s", model_.Speed()) : QString());
    QPalette pal = network_->palette();
    const TColor c = model_.NetworkColor();
    // Colour 0 stands for "no colour" and gives the group the window's own background.
    pal.setColor(QPalette::Window, c ? ToColor(c) : palette().color(QPalette::Window));
    network_->setPalette(pal);
    btStop_->setEnabled(model_.Busy());
    const auto& debug = model_.Debug();
    // debugShown_ counts the lines already copied. With 10 shown and 13 in the model, rows 10 to
    // 12 are added. This relies on the model adding new lines at the end.
    for (int i = debugShown_; i < static_cast<int>(debug.size()); ++i) debugListBox_->addItem(ToQt(debug[i]));
    // Compared before debugShown_ moves on, so the list jumps to its end when lines came in and
    // otherwise leaves the user's row alone.
    if (debugShown_ < static_cast<int>(debug.size())) debugListBox_->setCurrentRow(debugListBox_->count() - 1);
    debugShown_ = static_cast<int>(debug.size());
}

void TFormFTP::closeEvent(QCloseEvent* e) {
    ToModel();
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    std::string message;
    // A failed save is logged but does not hold the window open, and its place is still stored.
    if (!model_.Save(r, message)) WriteLog(message);
    r.WriteInteger(kWindow, "fmFTP.Left", x());
    r.WriteInteger(kWindow, "fmFTP.Top", y());
    r.WriteInteger(kWindow, "fmFTP.Width", width());
    r.WriteInteger(kWindow, "fmFTP.Height", height());
    QMainWindow::closeEvent(e);
}
