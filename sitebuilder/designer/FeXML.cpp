/*
 * Builds the XML settings window and moves its values between the controls, the registry and the
 * entry window it is bound to. ShowXMLXetup drives the opening: it binds the entry window, fills
 * the data box, lists the items and then reads the ".vst" file over the listed names. From then on
 * typing in a settings box goes straight into the bound entry's settings, while the element names
 * stay in the memo until they are applied to the items or saved. The bound window and the rows of
 * the last listing are the state these steps share, so a listing has to come before names are
 * applied.
 */
#include "sitebuilder/designer/FeXML.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/SysRoot.h"
#include "shared/core/TextUtil.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/EntryView.h"
#include "sitebuilder/designer/FwProperty.h"
#include "sitebuilder/designer/model/EntryDoc.h"

namespace {

TFormXML* gFormXML = nullptr;

std::string UserDirOf(const std::string& user) { return UserFolder(SysRoots().userRoot, user); }

}  // namespace

TFormXML* EnsureFormXML() { return EnsureForm(gFormXML, true); }
TFormXML* FormXML() { return gFormXML; }

TFormXML::TFormXML(QWidget* owner) : QWidget(owner) {
    setObjectName("fmXML");
    setWindowTitle(ToQt("XML 設定"));
    auto* box = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("PageControl");
    box->addWidget(tabs_);
    tabs_->addTab(BuildSetteiTab(), ToQt("設定"));
    tabs_->addTab(BuildCommonTab(), ToQt("共通指定"));
    tabs_->addTab(BuildUpdateTab(), ToQt("エントリ更新"));
    box->addLayout(BuildStatusRow());

    // The registry values go into line edits that the tab builders above have made, so this block
    // has to follow them. setText does not raise textEdited, so loading the defaults does not
    // reach ValueEdited.
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    version_->setText(ToQt(r.ReadString("Setting", "fmXML.EditVersion", "1.0")));
    encoding_->setText(ToQt(r.ReadString("Setting", "fmXML.EditEncoding", "Shift_JIS")));
    styleSheet_->setText(ToQt(r.ReadString("Setting", "fmXML.EditStyleSheet", kXslStyleSheet)));
    root_->setText("Root");
    setGeometry(r.ReadInteger("Window", "fmXML.Left", 160), r.ReadInteger("Window", "fmXML.Top", 120),
                r.ReadInteger("Window", "fmXML.Width", 520), r.ReadInteger("Window", "fmXML.Height", 420));
}

QWidget* TFormXML::BuildSetteiTab() {
    auto* settei = new QWidget(tabs_);
    settei->setObjectName("TabSettei");
    auto* sbox = new QVBoxLayout(settei);
    radioSave_ = AddRadioGroup(settei, sbox, "RadioSave", "XML データの保存",
                               {"行わない", "ＤＴＤ", "単純テキスト", "テーブル"}, Qt::Vertical);
    groupRoot_ = new QGroupBox(ToQt("ルート要素"), settei);
    groupRoot_->setObjectName("GroupRoot");
    auto* rbox = new QHBoxLayout(groupRoot_);
    root_ = AddEdit(groupRoot_, rbox, "EditRootYouso");
    sbox->addWidget(groupRoot_);
    sbox->addStretch(1);
    // idClicked comes from clicks and not from setChecked, so Bind can set the buttons without
    // writing the kind back into the entry.
    connect(radioSave_, &QButtonGroup::idClicked, this, [this](int id) { SaveKindClick(id); });
    connect(root_, &QLineEdit::textEdited, this, [this](const QString& t) { ValueEdited(TXmlSettings::RootElement, t); });
    return settei;
}

QWidget* TFormXML::BuildCommonTab() {
    auto* common = new QWidget(tabs_);
    common->setObjectName("TabCommon");
    auto* form = new QFormLayout(common);
    // These edits are made without a box layout because the addRow calls below place each one
    // beside its label.
    version_ = AddEdit(common, nullptr, "EditVersion");
    encoding_ = AddEdit(common, nullptr, "EditEncoding");
    styleSheet_ = AddEdit(common, nullptr, "EditStyleSheet");
    form->addRow(ToQt("バージョン"), version_);
    form->addRow(ToQt("encoding"), encoding_);
    form->addRow(ToQt("スタイルシート"), styleSheet_);
    QPushButton* saveSettings = AddButton(common, nullptr, "BtSetteiHozon", "設定保存(&S)");
    form->addRow(QString(), saveSettings);
    connect(version_, &QLineEdit::textEdited, this, [this](const QString& t) { ValueEdited(TXmlSettings::Version, t); });
    connect(encoding_, &QLineEdit::textEdited, this,
            [this](const QString& t) { ValueEdited(TXmlSettings::Encoding, t); });
    connect(styleSheet_, &QLineEdit::textEdited, this,
            [this](const QString& t) { ValueEdited(TXmlSettings::StyleSheet, t); });
    connect(saveSettings, &QPushButton::clicked, this, [this] { SaveSettings(); });
    return common;
}

QWidget* TFormXML::BuildUpdateTab() {
    auto* update = new QWidget(tabs_);
    update->setObjectName("TabUpdate");
    auto* ubox = new QVBoxLayout(update);
    auto* dataRow = new QHBoxLayout;
    dataRow->addWidget(new QLabel(ToQt("データ名"), update));
    data_ = AddEdit(update, dataRow, "EditData");
    ubox->addLayout(dataRow);
    auto* lists = new QHBoxLayout;
    list_ = new QListWidget(update);
    list_->setObjectName("CListXML");
    memo_ = new QPlainTextEdit(update);
    memo_->setObjectName("MemoXML");
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    lists->addWidget(list_, 3);
    lists->addWidget(memo_, 2);
    ubox->addLayout(lists);
    auto* buttons = new QHBoxLayout;
    QPushButton* reset = AddButton(update, buttons, "BtReset", "リセット(&S)");
    QPushButton* read = AddButton(update, buttons, "BtRead", "読込(&R)");
    QPushButton* save = AddButton(update, buttons, "BtSave", "保存(&W)");
    QPushButton* hannei = AddButton(update, buttons, "BtHannei", "反映(&H)");
    buttons->addStretch(1);
    ubox->addLayout(buttons);
    // Reset lists the items again with the memo included, so names typed but not yet applied or
    // saved are replaced by the items' own.
    connect(reset, &QPushButton::clicked, this, [this] { ListItems(true); });
    connect(read, &QPushButton::clicked, this, [this] { ReadVst(); });
    connect(save, &QPushButton::clicked, this, [this] { SaveVst(); });
    connect(hannei, &QPushButton::clicked, this, [this] { HanneiClick(); });
    return update;
}

QHBoxLayout* TFormXML::BuildStatusRow() {
    auto* bar = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        status_[i] = new QLabel(this);
        status_[i]->setObjectName(QString("StatusBar%1").arg(i));
        status_[i]->setFrameShape(QFrame::StyledPanel);
        // The stretch factors 1 and 3 give panel 0, which shows the entry name, a quarter of the
        // spare width and panel 1, which shows messages, the rest.
        bar->addWidget(status_[i], i == 0 ? 1 : 3);
    }
    return bar;
}

void TFormXML::SetDataFile(const std::string& file) { data_->setText(ToQt(file)); }

// make_ is a QPointer and turns null when the entry window is destroyed, which is why the other
// methods test it before each use. Binding nullptr only unbinds: the controls keep what they show.
void TFormXML::Bind(TEntryView* w) {
    make_ = w;
    if (!w) return;
    binding_ = true;
    TEntryDoc& doc = w->Doc();
    TEntryXml& xml = doc.Xml();
    // Taken before Create(), so that it tells whether the entry had XML settings before this call.
    const bool fresh = !xml.Exists();
    xml.Create();
    // A window's empty value takes what this window shows (its defaults).
    const std::pair<TXmlSettings::Field, QLineEdit*> fields[] = {
        {TXmlSettings::Version, version_}, {TXmlSettings::Encoding, encoding_},
        {TXmlSettings::StyleSheet, styleSheet_}, {TXmlSettings::RootElement, root_}};
    // A fresh entry takes the shown text for all four fields; an existing one only where its value
    // is empty. With "1.0" in the version box, a stored "" becomes "1.0", while a stored "1.1" is
    // kept and replaces the text in the box.
    for (const auto& [f, edit] : fields) {
        if (fresh || xml.Get(f).empty()) xml.Set(f, FromQt(edit->text()));
        edit->setText(ToQt(xml.Get(f)));
    }
    const int kind = XmlKindOfProperty(doc.Model().props.Value(2, "XML"));
    // An exclusive group does not let its checked button be unchecked. With exclusivity off, a
    // kind that matches no button leaves them all clear, and SaveKind() then answers -1.
    radioSave_->setExclusive(false);
    for (QAbstractButton* b : radioSave_->buttons()) b->setChecked(radioSave_->id(b) == kind);
    radioSave_->setExclusive(true);
    groupRoot_->setVisible(kind != kXmlNone);
    binding_ = false;
}

int TFormXML::SaveKind() const { return radioSave_->checkedId(); }

void TFormXML::SaveKindClick(int kind) {
    // After a user's click the button is checked already; this serves calls made from code. An id
    // without a button leaves the choice as it was.
    if (QAbstractButton* b = radioSave_->button(kind)) b->setChecked(true);
    groupRoot_->setVisible(kind != kXmlNone);
    if (kind == kXmlNone || !make_) return;
    make_->Doc().Model().props.SetValue(2, "XML", XmlPropertyOfKind(kind));
    // The property was changed in the model directly, so an open property panel has to be refilled
    // from it to show the new kind.
    if (make_->PanelView()) make_->PanelView()->ModelToControls();
}

// Edits are dropped while Bind fills the controls and while no entry window is bound.
void TFormXML::ValueEdited(TXmlSettings::Field f, const QString& text) {
    if (binding_ || !make_) return;
    make_->Doc().Xml().Set(f, FromQt(text));
}

// The old rows are cleared before the check for an entry window, so a failed call leaves no rows
// of an earlier entry for HanneiClick to use. Without fillMemo the names typed in the memo stay.
bool TFormXML::ListItems(bool fillMemo) {
    std::string message;
    list_->clear();
    if (fillMemo) memo_->clear();
    rows_.clear();
    if (!make_) {
        SetStatus(1, "エントリ画面がありません");
        return false;
    }
    SetStatus(0, make_->Entry());
    // An empty root element takes the entry's name. It is stored explicitly because setText does
    // not trigger ValueEdited.
    if (root_->text().isEmpty()) {
        root_->setText(ToQt(make_->Entry()));
        make_->Doc().Xml().Set(TXmlSettings::RootElement, make_->Entry());
    }
    const bool ok = ListXMLItems(make_->Doc(), rows_, message);
    ShowXmlRows(rows_, list_, fillMemo ? memo_ : nullptr);
    SetStatus(1, message);
    return ok;
}

// Appends to the list without clearing it, so the caller empties it first, as ListItems does. The
// names text is replaced as a whole, one line per row in row order: rows named "a" and "b" give
// "a", a line break and "b".
void ShowXmlRows(const std::vector<TXmlItemRow>& rows, QListWidget* list, QPlainTextEdit* names) {
    QStringList lines;
    for (const TXmlItemRow& r : rows) {
        auto* item = new QListWidgetItem(ToQt(r.text), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        lines << ToQt(r.name);
    }
    if (names) names->setPlainText(lines.join('\n'));
}

// Works on rows_ from the last ListItems together with the memo's present lines. The entry
// window's rows are redrawn and the message shown whether or not the call succeeds.
bool TFormXML::HanneiClick() {
    if (!make_) {
        SetStatus(1, "エントリ画面がありません");
        return false;
    }
    std::string message;
    const bool ok = HanneiXMLNames(make_->Doc(), rows_, SplitLines(FromQt(memo_->toPlainText())), message);
    make_->ShowRows();
    SetStatus(1, message);
    return ok;
}

// An empty result means failure, and message is written only then. With no entry window bound the
// name check is not run, so err stays empty and the message carries no part in parentheses.
std::string TFormXML::VstFile(std::string& message) const {
    const std::string data = FromQt(data_->text());
    std::string err;
    if (!make_ || !pfs::IsBareName(data, &err)) {
        message = "データ名が不正です: " + data + (err.empty() ? std::string() : " (" + err + ")");
        return std::string();
    }
    return pfs::Join(pfs::Join(UserDirOf(make_->User()), "XML"), data + ".vst");
}

// The memo is replaced only after a successful read. When the file cannot be read, the names put
// there by ListItems remain.
bool TFormXML::ReadVst() {
    std::string message;
    const std::string file = VstFile(message);
    std::vector<std::string> names;
    const bool ok = !file.empty() && ReadVstFile(file, names, message);
    if (ok) {
        QStringList lines;
        for (const std::string& n : names) lines << ToQt(n);
        memo_->setPlainText(lines.join('\n'));
    }
    SetStatus(1, message);
    return ok;
}

bool TFormXML::SaveVst() {
    std::string message, err;
    const std::string file = VstFile(message);
    // Each step runs only if the one before it worked, so the message shown belongs to the first
    // step that failed.
    bool ok = !file.empty();
    if (ok && !pfs::MakeDirs(pfs::DirName(file), &err)) {
        message = "Cannot Write " + file + " (" + err + ")";
        ok = false;
    }
    ok = ok && SaveVstFile(file, SplitLines(FromQt(memo_->toPlainText())), message);
    SetStatus(1, message);
    return ok;
}

// Stores the three texts under the keys the constructor reads, so they become the defaults of the
// next window made. The root element is not stored; it starts as "Root".
void TFormXML::SaveSettings() {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteString("Setting", "fmXML.EditVersion", FromQt(version_->text()));
    r.WriteString("Setting", "fmXML.EditEncoding", FromQt(encoding_->text()));
    r.WriteString("Setting", "fmXML.EditStyleSheet", FromQt(styleSheet_->text()));
}

// panel indexes status_ directly and has to be 0 or 1.
void TFormXML::SetStatus(int panel, const std::string& text) { status_[panel]->setText(ToQt(text)); }
std::string TFormXML::StatusText(int panel) const { return FromQt(status_[panel]->text()); }

void TFormXML::closeEvent(QCloseEvent* e) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteInteger("Window", "fmXML.Left", x());
    r.WriteInteger("Window", "fmXML.Top", y());
    r.WriteInteger("Window", "fmXML.Width", width());
    r.WriteInteger("Window", "fmXML.Height", height());
    QWidget::closeEvent(e);
}

// The order matters. Bind comes first because ListItems and VstFile need the bound window, the
// data box is filled before ReadVst builds its path from it, and ListItems precedes ReadVst so
// that names from the file replace those taken from the items.
void ShowXMLXetup(TEntryView* w) {
    if (!w) return;
    TFormXML* x = EnsureFormXML();
    x->Bind(w);
    std::string err;
    const std::string dir = pfs::Join(UserDirOf(w->User()), "XML");
    if (!pfs::IsDir(dir)) pfs::MakeDirs(dir, &err);
    x->SetDataFile(w->Doc().Model().props.Value(1, "保存ファイル名１"));
    x->ListItems(true);
    x->ReadVst();
    x->show();
    x->raise();
}
