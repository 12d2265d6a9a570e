/*
 * Builds the data-file layout window and carries values between its widgets and a TDataLayout,
 * which does the reading and writing. A file dropped or named on the settings page passes through
 * DropInFile into the model's columns and records, and these fill the lists on the layout page.
 * The file operations first copy the widgets into the model with ControlsToModel, so what was
 * typed or checked last counts. Placement, options and the last file name are read from the
 * registry at construction and stored again whenever the window is closed through done.
 */
#include "sitebuilder/designer/FeLayout.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/SysRoot.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SmallForms.h"
#include "sitebuilder/designer/EntryView.h"
#include "sitebuilder/designer/FeXML.h"
#include "sitebuilder/designer/FwProperty.h"
#include "sitebuilder/frame/EntryDesignerPort.h"

namespace {

TFormLayout* gFormLayout = nullptr;

constexpr const char* kCaption = "エントリ レイアウト設定";

const char* const kHelp =
    "１．「ドラッグ＆ドロップの設定」のタブでデータファイル（.dat .txt .csv）を指定して「実行」を押すか、"
    "ファイルをこの画面にドロップします。１行目は項目名、区切りはタブかカンマです。\n"
    "２．「レイアウトの指定」のタブで使う項目にチェックを付け、データ名を入れて「データ作成」を押すと、"
    "データファイル（と、指定があればXML、XSL、ASP）を書き出します。";

// The range is set at once, so a later setValue is clamped to it; with a minimum of 1 the box also
// starts at 1 and not at 0.
QSpinBox* Spin(QWidget* parent, const char* name, int min, int max) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(min, max);
    return s;
}

}  // namespace

TFormLayout* EnsureFormLayout() { return EnsureForm(gFormLayout, true); }

// The tabs and the bottom row are built before the registry is read, because the builders create
// the widgets that take the stored values.
TFormLayout::TFormLayout(QWidget* owner) : QDialog(owner) {
    setObjectName("fmLayout");
    setWindowTitle(ToQt(kCaption));
    setAcceptDrops(true);
    auto* box = new QVBoxLayout(this);
    box->setMenuBar(BuildMenuBar());
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("PageControl");
    box->addWidget(tabs_);
    tabs_->addTab(BuildSetteiTab(), ToQt("ドラッグ＆ドロップの設定"));
    tabs_->addTab(BuildLayoutTab(), ToQt("レイアウトの指定"));
    auto* help = new QPlainTextEdit(ToQt(kHelp), tabs_);
    help->setObjectName("TabHelp");
    help->setReadOnly(true);
    tabs_->addTab(help, ToQt("解説"));
    box->addLayout(BuildBottomRow());
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    // A stored number outside the box's range of 1 to 20 is clamped: 50 would show as 20.
    retsu_->setValue(r.ReadInteger("Setting", "fmLayout.SpRetsu", 2));
    asp_->setChecked(r.ReadBool("Setting", "fmLayout.CheckASP", false));
    xml_->setChecked(r.ReadBool("Setting", "fmLayout.CheckXML", false));
    renban_->setChecked(r.ReadBool("Setting", "fmLayout.CheckRenban", true));
    // The change signal is already connected, so a restored name enables the run button just as
    // typing one does.
    fileName_->setText(ToQt(r.ReadString("Setting", "fmLayout.EditFileName", "")));
    setGeometry(r.ReadInteger("Window", "fmLayout.Left", 140), r.ReadInteger("Window", "fmLayout.Top", 100),
                r.ReadInteger("Window", "fmLayout.Width", 640), r.ReadInteger("Window", "fmLayout.Height", 460));
}

QMenuBar* TFormLayout::BuildMenuBar() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName("MainMenu");
    QMenu* file = bar->addMenu(ToQt("ファイル(&F)"));
    QAction* close = file->addAction(ToQt("閉じる(&C)"));
    close->setObjectName("MenuClose");
    QAction* xmlSetup = bar->addAction(ToQt("XML設定(&L)"));
    xmlSetup->setObjectName("MenuXMLSetup");
    QMenu* info = bar->addMenu(ToQt("レイアウト情報(&L)"));
    QAction* read = info->addAction(ToQt("読込(&R)"));
    read->setObjectName("MenuLayoutRead");
    QAction* save = info->addAction(ToQt("保存(&S)"));
    save->setObjectName("MenuLayoutSave");
    // Closing goes through done, so the settings are stored on this way out too.
    connect(close, &QAction::triggered, this, [this] { done(QDialog::Rejected); });
    connect(xmlSetup, &QAction::triggered, this, [] {
        // Nothing happens when there is no XML window to show.
        if (TFormXML* x = FormXML()) x->show();
    });
    connect(read, &QAction::triggered, this, [this] { LoadColumnList(); });
    connect(save, &QAction::triggered, this, [this] { SaveColumnList(); });
    return bar;
}

QWidget* TFormLayout::BuildSetteiTab() {
    tabSettei_ = new QWidget(tabs_);
    tabSettei_->setObjectName("TabSettei");
    auto* sform = new QFormLayout(tabSettei_);
    auto* fileRow = new QHBoxLayout;
    fileName_ = AddEdit(tabSettei_, fileRow, "EditFileName");
    QPushButton* browse = AddButton(tabSettei_, fileRow, "Button6", "ファイル名");
    sform->addRow(ToQt("データファイル"), fileRow);
    headline_ = AddCheck(tabSettei_, nullptr, "CheckHeadline", "１行目が項目名");
    headline_->setChecked(true);
    sform->addRow(QString(), headline_);
    max_ = Spin(tabSettei_, "SpMax", 1, 5000);
    max_->setValue(500);
    sform->addRow(ToQt("Max件数"), max_);
    exec_ = AddButton(tabSettei_, nullptr, "BtExec", "実行(&G)");
    // Disabled while the file name is empty; the textChanged handler below keeps it in step with
    // every later change.
    exec_->setEnabled(false);
    sform->addRow(QString(), exec_);
    connect(fileName_, &QLineEdit::textChanged, this, [this](const QString& t) { exec_->setEnabled(!t.isEmpty()); });
    connect(browse, &QPushButton::clicked, this, [this] {
        std::string path;
        // The file dialog opens in the folder of the file already named, or in the user's folder
        // when the box is empty. A cancelled dialog leaves the name as it was.
        const std::string current = FromQt(fileName_->text());
        if (Dialogs().OpenFileName("ファイル名", current.empty() ? UserDir() : pfs::DirName(current),
                                   "DATA (*.dat *.txt *.csv *.xls)", path))
            fileName_->setText(ToQt(path));
    });
    // The button calls DropInFile directly and not FileDropped, whose page check is meant for
    // drops that can land on the window while another page is shown.
    connect(exec_, &QPushButton::clicked, this, [this] { DropInFile(FromQt(fileName_->text())); });
    return tabSettei_;
}

// The options built here are filled from the registry by the constructor afterwards; only the list
// and name boxes are filled from the model.
QWidget* TFormLayout::BuildLayoutTab() {
    tabLayout_ = new QWidget(tabs_);
    tabLayout_->setObjectName("TabLayout");
    auto* lbox = new QVBoxLayout(tabLayout_);
    auto* names = new QFormLayout;
    entry_ = AddEdit(tabLayout_, nullptr, "EditEntry");
    data_ = AddEdit(tabLayout_, nullptr, "EditData");
    names->addRow(ToQt("エントリ名"), entry_);
    names->addRow(ToQt("データ名"), data_);
    lbox->addLayout(names);
    auto* lists = new QHBoxLayout;
    labels_ = new QListWidget(tabLayout_);
    labels_->setObjectName("CkListLabel");
    records_ = new QListWidget(tabLayout_);
    records_->setObjectName("ListData");
    // The stretch factors 1 and 3 give the record list three quarters of the width to share out,
    // since records are longer than column names.
    lists->addWidget(labels_, 1);
    lists->addWidget(records_, 3);
    lbox->addLayout(lists, 1);
    auto* rename = new QHBoxLayout;
    value_ = AddEdit(tabLayout_, rename, "EditValue");
    QPushButton* update = AddButton(tabLayout_, rename, "BtUpdate", "変更(&U)");
    lbox->addLayout(rename);
    auto* opts = new QHBoxLayout;
    opts->addWidget(new QLabel(ToQt("列数"), tabLayout_));
    retsu_ = Spin(tabLayout_, "SpRetsu", 1, 20);
    opts->addWidget(retsu_);
    renban_ = AddCheck(tabLayout_, opts, "CheckRenban", "連番を付ける");
    xml_ = AddCheck(tabLayout_, opts, "CheckXML", "XMLを出力する");
    asp_ = AddCheck(tabLayout_, opts, "CheckASP", "ASP出力を行う（サーバーサイド変換用）");
    opts->addStretch(1);
    lbox->addLayout(opts);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton* create = AddButton(tabLayout_, actions, "Button3", "データ作成");
    QPushButton* finish = AddButton(tabLayout_, actions, "Button2", "完了");
    lbox->addLayout(actions);
    connect(finish, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(update, &QPushButton::clicked, this, [this] { UpdateClick(); });
    // Return in the value box does the same as the rename button.
    connect(value_, &QLineEdit::returnPressed, this, [this] { UpdateClick(); });
    connect(create, &QPushButton::clicked, this, [this] { CreateDataClick(); });

    return tabLayout_;
}

// Creates the status label that SetStatus writes to, so it has to run before any operation reports
// a message.
QHBoxLayout* TFormLayout::BuildBottomRow() {
    auto* bottom = new QHBoxLayout;
    status_ = new QLabel(this);
    status_->setObjectName("StatusBar");
    status_->setFrameShape(QFrame::StyledPanel);
    bottom->addWidget(status_, 1);
    QPushButton* cancel = AddButton(this, bottom, "Button5", "ｷｬﾝｾﾙ(&Q)");
    connect(cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    return bottom;
}

// Asked anew on each call, so the answer follows the current entry window and files go to that
// user's folder even if the window changed since the last operation.
std::string TFormLayout::User() const {
    TEntryView* w = CurrentEntryView();
    return w ? w->User() : SysRoots().user;
}

std::string TFormLayout::UserDir() const { return UserFolder(SysRoots().userRoot, User()); }

// Fills the lists and the two name boxes. Row i of the label list is column i of the model, a
// match that ControlsToModel and UpdateClick depend on. The column count and the three option
// boxes are not set here; their values pass only from the widgets to the model.
void TFormLayout::ModelToControls() {
    labels_->clear();
    for (const TDataColumn& c : model_.columns) {
        auto* item = new QListWidgetItem(ToQt(c.name), labels_);
        // The check flag is added to the item's own flags, so the row stays selectable and can
        // still be renamed.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(c.checked ? Qt::Checked : Qt::Unchecked);
    }
    records_->clear();
    for (const std::string& r : model_.records) records_->addItem(ToQt(r));
    entry_->setText(ToQt(model_.entryName));
    data_->setText(ToQt(model_.dataName));
}

// Column names are not copied, because UpdateClick has already put a rename into the model.
void TFormLayout::ControlsToModel() {
    // Both lengths bound the loop, so a list that is shorter or longer than the model's columns
    // reads no missing item and writes past no end.
    for (int i = 0; i < labels_->count() && i < static_cast<int>(model_.columns.size()); ++i)
        model_.columns[static_cast<std::size_t>(i)].checked = labels_->item(i)->checkState() == Qt::Checked;
    model_.entryName = FromQt(entry_->text());
    model_.dataName = FromQt(data_->text());
    model_.renban = renban_->isChecked();
    model_.xml = xml_->isChecked();
    model_.asp = asp_->isChecked();
    model_.retsu = retsu_->value();
}

// Returns true only when the file was loaded; a drop on another page is refused before anything
// changes.
bool TFormLayout::FileDropped(const std::string& path) {
    if (tabs_->currentWidget() != tabSettei_) {
        Dialogs().MessageBox("Drag & Drop は生成方法のタブで実行してください", kCaption, mbOK | mbIconWarning);
        return false;
    }
    // The name is set before loading, so it stays in the box when the load fails and can be
    // corrected there.
    fileName_->setText(ToQt(path));
    if (!DropInFile(path)) return false;
    // Replaces the message that DropInFile left in the status row with the path.
    SetStatus(path);
    return true;
}

bool TFormLayout::DropInFile(const std::string& path) {
    // ModelToControls below rewrites the entry and data boxes from the model, so names typed but
    // not yet copied would be lost without this step.
    ControlsToModel();
    // The entry of the current entry window when the box is empty.
    if (model_.entryName.empty() && CurrentEntryView()) model_.entryName = CurrentEntryView()->Entry();
    std::string message;
    ShowWaitMessage("ドラッグ＆ドロップ　実行中");
    const bool ok = model_.DropInFile(path, message);
    // The wait message is taken down before the result is examined, so it is gone when the error
    // box comes up.
    CloseWaitMessage();
    // Runs after a failure as well, so the lists show what the model holds then and not the state
    // before the attempt.
    ModelToControls();
    if (!ok) {
        SetStatus(message);
        Dialogs().MessageBox(message, kCaption, mbOK | mbIconWarning);
        return false;
    }
    // The layout page is now in front, so a further dropped file is refused by FileDropped until
    // the settings page is shown again.
    tabs_->setCurrentWidget(tabLayout_);
    SetStatus(message);
    return true;
}

bool TFormLayout::CreateDataClick() {
    ControlsToModel();
    TEntryView* w = CurrentEntryView();
    // A reference, not a copy: changes made while creating the pages land in the open entry's
    // document. Without an entry window they go to scratch_, which lives as long as this window
    // and keeps its values from one click to the next.
    TEntryDoc& doc = w ? w->Doc() : scratch_;
    std::string message;
    const bool ok = model_.CreateData(doc, UserDir(), User(), message);
    // The pages may have raised the entry's save kind.
    if (w && model_.xml) {
        // The entry window's panel is refreshed from its document, if it has one; otherwise it
        // would go on showing the old value.
        if (w->PanelView()) w->PanelView()->ModelToControls();
        // The XML window is bound again only when it already shows this entry; one bound to
        // another entry is left alone.
        if (TFormXML* x = FormXML(); x && x->Bound() == w) x->Bind(w);
    }
    SetStatus(message);
    return ok;
}

bool TFormLayout::UpdateClick() {
    // This is -1 when no column is selected. The item is touched only after the model has accepted
    // the row and the name.
    const int row = labels_->currentRow();
    const std::string name = FromQt(value_->text());
    if (!model_.Rename(row, name)) return false;
    // Only this item's text changes. Rebuilding the list from the model would drop check marks set
    // since the last ControlsToModel.
    labels_->item(row)->setText(ToQt(name));
    return true;
}

// The check marks and names on screen are copied first, so the saved list matches what the user
// sees.
bool TFormLayout::SaveColumnList() {
    ControlsToModel();
    std::string message;
    const bool ok = model_.SaveColumnList(UserDir(), message);
    SetStatus(message);
    return ok;
}

bool TFormLayout::LoadColumnList() {
    ControlsToModel();
    std::string message;
    const bool ok = model_.LoadColumnList(UserDir(), message);
    // A failed load leaves the widgets as they are, with only the message to report it;
    // DropInFile, in contrast, refreshes them either way.
    if (ok) ModelToControls();
    SetStatus(message);
    return ok;
}

void TFormLayout::SetStatus(const std::string& text) { status_->setText(ToQt(text)); }
std::string TFormLayout::StatusText() const { return FromQt(status_->text()); }

// Qt sends a drop only to a widget that accepted the drag, so without this dropEvent would not be
// called. Dragged text without an address is turned away here.
void TFormLayout::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

// Only the first of several dropped files is loaded: with a.csv and b.csv in that order, b.csv is
// ignored. An address that is not a local file is ignored without a message.
void TFormLayout::dropEvent(QDropEvent* e) {
    const QList<QUrl> urls = e->mimeData()->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile()) return;
    e->acceptProposedAction();
    FileDropped(FromQt(urls.front().toLocalFile()));
}

// The names must stay the same as those the constructor reads, or a value falls back to its
// default at the next start.
void TFormLayout::StoreSettings() {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteInteger("Window", "fmLayout.Left", x());
    r.WriteInteger("Window", "fmLayout.Top", y());
    r.WriteInteger("Window", "fmLayout.Width", width());
    r.WriteInteger("Window", "fmLayout.Height", height());
    r.WriteInteger("Setting", "fmLayout.SpRetsu", retsu_->value());
    r.WriteBool("Setting", "fmLayout.CheckASP", asp_->isChecked());
    r.WriteBool("Setting", "fmLayout.CheckXML", xml_->isChecked());
    r.WriteBool("Setting", "fmLayout.CheckRenban", renban_->isChecked());
    r.WriteString("Setting", "fmLayout.EditFileName", FromQt(fileName_->text()));
}

// Both the model and the boxes are set. With the model alone, the next ControlsToModel would
// overwrite the names with whatever the boxes held.
void TFormLayout::Preset(const std::string& entry, const std::string& data) {
    tabs_->setCurrentWidget(tabSettei_);
    model_.entryName = entry;
    model_.dataName = data;
    entry_->setText(ToQt(entry));
    data_->setText(ToQt(data));
}

// Accepting, cancelling and the title bar's close button all end here. Only accepting copies the
// widgets into the model, but the settings are stored either way, so an option changed before a
// cancel is still remembered for the next start.
void TFormLayout::done(int result) {
    if (result == QDialog::Accepted) ControlsToModel();
    StoreSettings();
    QDialog::done(result);
}
