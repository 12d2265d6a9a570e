/*
 * Edits one record of the site's tree in a dialog, or shows it beside the tree. SozaiToEdit copies
 * the record from the model into a TSozaiEdit and from there into the controls; Record goes the
 * other way and builds a new TArCommon, which the caller receives. Type and kind take their own
 * path: the combo boxes pass them to TSozaiEdit as soon as the user picks one, and ControlsToModel
 * leaves them out. The array and record last loaded are remembered, since refreshing and choosing
 * a path work on them.
 */
#include "sitebuilder/frame/PopSozai.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <climits>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/DateTime.h"
#include "shared/core/TDParm.h"
#include "shared/core/TextUtil.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SmallForms.h"
#include "sitebuilder/site/SiteEntry.h"
#include "sitebuilder/site/SiteModel.h"
#include "sitebuilder/site/SiteServices.h"
#include "sitebuilder/site/SiteShow.h"

namespace {

TFormSozai* gFormSozai = nullptr;

// A field's text with TAB, CR and LF (which would split a tree line) as blanks.
std::string OneLine(std::string text) {
    // Replacing byte by byte does not harm Shift_JIS text: the second byte of a character is 0x40
    // or higher, so it cannot equal one of these control characters. The length stays the same.
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return text;
}

}  // namespace

void TSozaiEdit::Load(const TArCommon& rec) {
    // The whole record is kept because Record needs two of its values later: the kind, if the user
    // picks none, and the date, if the text cannot be read.
    loaded_ = rec;
    fields = TSozaiFields();
    fields.folder = rec.AcFolder != 0;
    fields.info = rec.AcINFO != 0;
    fields.sakujo = rec.AcSakujo != 0;
    fields.type = rec.AcType;
    fields.kind = rec.AcExtent;
    shownKind_ = rec.AcExtent;
    // Cleared on each load, so that a kind picked for an earlier record is not written into this
    // one.
    kindChosen_ = false;
    fields.renban = rec.AcRenban;
    fields.oyaNo = rec.AcOyaNo;
    fields.rootNo = rec.AcRootNo;
    // A date of 0 means none and is shown as an empty text; Record turns the empty text back into
    // 0.
    fields.ymd = rec.AcYMD == 0 ? std::string() : DateTimeToStr(rec.AcYMD);
    fields.user = FixedText(rec.AcUser);
    fields.name = FixedText(rec.AcName);
    fields.path = FixedText(rec.AcPath);
    fields.title = FixedText(rec.AcTitle);
    fields.comment = FixedText(rec.AcComment);
    fields.page = FixedText(rec.AcPage);
}

// The displayed kind follows the type, but fields.kind and kindChosen_ stay as they are. After
// loading a record of type 1 and kind 1, picking type 4 shows kind 4, yet Record returns type 4
// with kind 1.
void TSozaiEdit::SelectType(int type) {
    fields.type = type;
    shownKind_ = type;
}

// The only place that marks the kind as the user's own choice. The choice lasts until the next
// Load: with kind 2 picked and then type 4, the box shows 4 and Record still returns 2.
void TSozaiEdit::SelectKind(int kind) {
    shownKind_ = kind;
    fields.kind = kind;
    kindChosen_ = true;
}

TArCommon TSozaiEdit::Record() const {
    // Starting from a zeroed record keeps bytes of the old one out of the unused ends of the fixed
    // text fields.
    TArCommon r = ZeroRecord();
    r.AcFolder = fields.folder ? 1 : 0;
    r.AcINFO = fields.info ? 1 : 0;
    r.AcSakujo = fields.sakujo ? 1 : 0;
    r.AcType = fields.type;
    r.AcExtent = kindChosen_ ? fields.kind : loaded_.AcExtent;
    r.AcRenban = fields.renban;
    r.AcOyaNo = fields.oyaNo;
    r.AcRootNo = fields.rootNo;
    TDateTime dt = 0;
    // A date text that cannot be read does not stop the edit; the date of the loaded record is
    // kept. An emptied field is different and sets the date to 0.
    if (!fields.ymd.empty() && !TryStrToDateTime(fields.ymd, dt)) dt = loaded_.AcYMD;
    r.AcYMD = dt;
    // Tabs and line breaks are replaced before the text is copied into its fixed field. The same
    // order holds for the five texts below.
    StrToFixedBuf(OneLine(fields.user), r.AcUser);
    StrToFixedBuf(OneLine(fields.name), r.AcName);
    StrToFixedBuf(OneLine(fields.path), r.AcPath);
    StrToFixedBuf(OneLine(fields.title), r.AcTitle);
    StrToFixedBuf(OneLine(fields.comment), r.AcComment);
    StrToFixedBuf(OneLine(fields.page), r.AcPage);
    return r;
}

// ---- The dialog ----------------------------------------------------------------------------

TFormSozai::TFormSozai(QWidget* owner) : QDialog(owner) {
    setObjectName("FormSozai");
    setWindowTitle(ToQt("素材　/ フォルダー　の編集"));
    auto* box = new QVBoxLayout(this);
    page_ = new QTabWidget(this);
    page_->setObjectName("PageControl1");
    auto* info = new QWidget(page_);
    info->setObjectName("TabInfo");
    auto* form = new QFormLayout(info);
    auto* checks = new QHBoxLayout;
    checkFolder_ = new QCheckBox("Folder", info);
    checkFolder_->setObjectName("CheckFolder");
    checkInfo_ = new QCheckBox("Info", info);
    checkInfo_->setObjectName("CheckInfo");
    checkSakujo_ = new QCheckBox(ToQt("削除"), info);
    checkSakujo_->setObjectName("CheckSakujo");
    for (QCheckBox* c : {checkFolder_, checkInfo_, checkSakujo_}) checks->addWidget(c);
    checks->addStretch(1);
    form->addRow(checks);
    comboType_ = new QComboBox(info);
    comboType_->setObjectName("ComboType");
    comboExtent_ = new QComboBox(info);
    comboExtent_->setObjectName("ComboExtent");
    // The labels go in from 0 to 8 in order, so a box index is the type number itself. The
    // handlers and ModelToControls rely on this; another order, or a gap, would store wrong types.
    for (int t = 0; t < 9; ++t) {
        comboType_->addItem(ToQt(TypeLabel(t)));
        comboExtent_->addItem(ToQt(TypeLabel(t)));
    }
    form->addRow(ToQt("タイプ"), comboType_);
    form->addRow("Extent", comboExtent_);
    auto spin = [info](const char* name) {
        auto* sp = new QSpinBox(info);
        sp->setObjectName(name);
        // The default range of a spin box is 0 to 99 and would clamp larger or negative numbers on
        // display. Record would then return changed numbers for a record that nobody edited.
        sp->setRange(INT_MIN, INT_MAX);
        return sp;
    };
    spRenban_ = spin("SpRenban");
    spOyaNo_ = spin("SpOyaNo");
    spRootNo_ = spin("SpRootNo");
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(spRenban_);
    numbers->addWidget(new QLabel("OyaNo", info));
    numbers->addWidget(spOyaNo_);
    numbers->addWidget(new QLabel("RootNo", info));
    numbers->addWidget(spRootNo_);
    form->addRow(ToQt("連番"), numbers);
    auto edit = [info](const char* name) {
        auto* e = new QLineEdit(info);
        e->setObjectName(name);
        return e;
    };
    editYMD_ = edit("EditYMD");
    editUser_ = edit("EditUser");
    editName_ = edit("EditName");
    editPath_ = edit("EditPath");
    editTitle_ = edit("EditTitle");
    editComment_ = edit("EditComment");
    editPage_ = edit("EditPage");
    form->addRow("YMD", editYMD_);
    form->addRow("USER", editUser_);
    form->addRow("NAME", editName_);
    auto* pathRow = new QHBoxLayout;
    auto* pathButton = new QPushButton("PATH", info);
    pathButton->setObjectName("Button4");
    // Push buttons in a dialog react to Enter by default. This is switched off for all but the
    // completion button, so that Enter in a text field does not open the path dialog, reload the
    // record or cancel.
    pathButton->setAutoDefault(false);
    pathRow->addWidget(editPath_, 1);
    form->addRow(pathButton, pathRow);
    form->addRow("TITLE", editTitle_);
    form->addRow("COMMENT", editComment_);
    form->addRow("PAGE", editPage_);
    page_->addTab(info, ToQt("情報"));
    box->addWidget(page_, 1);

    auto* buttons = new QHBoxLayout;
    auto* refresh = new QPushButton(ToQt("最新情報(&F)"), this);
    refresh->setObjectName("Button3");
    refresh->setAutoDefault(false);
    auto* ok = new QPushButton(ToQt("完了(&C)"), this);
    ok->setObjectName("Button1");
    auto* cancel = new QPushButton(ToQt("ｷｬﾝｾﾙ(&Q)"), this);
    cancel->setObjectName("Button2");
    cancel->setAutoDefault(false);
    buttons->addWidget(refresh);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    box->addLayout(buttons);
    status_ = new QStatusBar(this);
    status_->setObjectName("StatusBar1");
    status_->setSizeGripEnabled(false);
    box->addWidget(status_);

    // The activated signal comes from a choice by the user and not from setCurrentIndex. Filling
    // the boxes from a record therefore does not count as picking a kind.
    connect(comboType_, qOverload<int>(&QComboBox::activated), this, &TFormSozai::ComboTypeSelect);
    connect(comboExtent_, qOverload<int>(&QComboBox::activated), this, &TFormSozai::ComboExtentSelect);
    connect(refresh, &QPushButton::clicked, this, &TFormSozai::Button3Click);
    connect(pathButton, &QPushButton::clicked, this, &TFormSozai::Button4Click);
    // Both buttons end in done, which also stores the window position.
    connect(ok, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    resize(440, 420);
    reg::TRegIniFile r(reg::RegKey::Common);
    // Without stored values the current position serves as the fallback, so the window stays where
    // it is.
    move(r.ReadInteger("Window", "fmSozai.Left", x()), r.ReadInteger("Window", "fmSozai.Top", y()));
}

void TFormSozai::ModelToControls() {
    const TSozaiFields& f = edit_.fields;
    checkFolder_->setChecked(f.folder);
    checkInfo_->setChecked(f.info);
    checkSakujo_->setChecked(f.sakujo);
    // A type outside 0 to 8 has no label and shows as an empty selection. The number is not lost:
    // the box is not read back, so a record of type 12 keeps 12 unless the user picks another.
    comboType_->setCurrentIndex(f.type >= 0 && f.type < 9 ? f.type : -1);
    comboExtent_->setCurrentIndex(edit_.ShownKind() >= 0 && edit_.ShownKind() < 9 ? edit_.ShownKind() : -1);
    spRenban_->setValue(f.renban);
    spOyaNo_->setValue(f.oyaNo);
    spRootNo_->setValue(f.rootNo);
    editYMD_->setText(ToQt(f.ymd));
    editUser_->setText(ToQt(f.user));
    editName_->setText(ToQt(f.name));
    editPath_->setText(ToQt(f.path));
    editTitle_->setText(ToQt(f.title));
    editComment_->setText(ToQt(f.comment));
    editPage_->setText(ToQt(f.page));
}

// Type and kind are missing here on purpose of the rule above: reading the boxes would turn an
// empty selection into -1 and a merely displayed kind into a chosen one.
void TFormSozai::ControlsToModel() {
    TSozaiFields& f = edit_.fields;
    f.folder = checkFolder_->isChecked();
    f.info = checkInfo_->isChecked();
    f.sakujo = checkSakujo_->isChecked();
    f.renban = spRenban_->value();
    f.oyaNo = spOyaNo_->value();
    f.rootNo = spRootNo_->value();
    f.ymd = FromQt(editYMD_->text());
    f.user = FromQt(editUser_->text());
    f.name = FromQt(editName_->text());
    f.path = FromQt(editPath_->text());
    f.title = FromQt(editTitle_->text());
    f.comment = FromQt(editComment_->text());
    f.page = FromQt(editPage_->text());
}

void TFormSozai::SozaiToEdit(int tag, int record) {
    WriteLog("SozaiToEdit tg:" + std::to_string(tag) + " px:" + std::to_string(record));
    const int a = GetSx(tag);
    // A wrong array, a wrong record or an absent model ends here with an error in the status bar,
    // before tag_, record_ or the edited fields are touched.
    if (!model || tag < 0 || tag >= kTreeArrays || record < 0 || record >= model->Count(a)) {
        status_->showMessage("ERROR");
        WriteLog(" ERROR(SozaiToEdit)");
        return;
    }
    // Remembered only once the record is known to exist; EditModal, Button3Click and Button4Click
    // build on these two.
    tag_ = tag;
    record_ = record;
    edit_.Load(model->Rec(a, record));
    ModelToControls();
    status_->clearMessage();
}

TArCommon TFormSozai::Record() {
    // The controls must be read first, since typed text is not passed on while the user types.
    // Without this the record would hold the texts as they were loaded.
    ControlsToModel();
    return edit_.Record();
}

bool TFormSozai::EditModal(int tag, int record, TArCommon& out) {
    SozaiToEdit(tag, record);
    // SozaiToEdit returns no result. It stores the pair only when it loads the record, so a
    // different pair here means that nothing was loaded, and the dialog is not opened.
    if (tag_ != tag || record_ != record) return false;
    if (exec() != QDialog::Accepted) return false;
    // The caller's record is written on acceptance alone; after a cancel it is unchanged.
    out = Record();
    return true;
}

// Does not wait for the user and returns no record; the caller fetches the edits with Record. The
// window appears even if the record could not be loaded, with the error in its status bar.
void TFormSozai::ShowLive(int tag, int record) {
    SozaiToEdit(tag, record);
    show();
    raise();
}

void TFormSozai::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // On opening, the kind box is set to the type, even if the stored kind differs. For type 1 and
    // kind 2 it shows 1, but kindChosen_ stays false and Record still returns 2.
    ComboTypeSelect(comboType_->currentIndex());
    page_->setCurrentIndex(0);
    editName_->setFocus();
}

void TFormSozai::ComboTypeSelect(int index) {
    // An index of -1 stands for a type without a label; returning here keeps the loaded number.
    if (index < 0) return;
    edit_.SelectType(index);
    comboExtent_->setCurrentIndex(edit_.ShownKind());
}

void TFormSozai::ComboExtentSelect(int index) {
    if (index >= 0) edit_.SelectKind(index);
}

void TFormSozai::Button3Click() {
    if (!model || tag_ < 0) return;
    const int a = GetSx(tag_);
    // Checked again because the model can have lost records since this one was loaded, above all
    // while the window is open beside the tree.
    if (record_ < 0 || record_ >= model->Count(a)) return;
    // The stored type decides, not the one in the box, which may be an edit that has not been
    // accepted.
    const int type = model->Rec(a, record_).AcType;
    if (type == 3) GetEntryInfo(*model, a, record_);
    else if (type == 1 || type == 4) GetHTMLInfo(*model, a, record_, rootPath ? rootPath() : std::string());
    // Reads the record again for every type, including those without a lookup. Edits that were not
    // yet taken over are replaced by the model's values.
    SozaiToEdit(tag_, record_);
}

void TFormSozai::Button4Click() {
    // The box holds the stored form of a folder (relative to the site's base
    // folder, or below the system root); the dialogs work on full paths.
    const std::string text = FromQt(editPath_->text());
    TSiteRoots roots;
    // Without a model or a loaded record the roots stay at their defaults, and a missing rootPath
    // function counts as an empty path.
    if (model && tag_ >= 0) roots = model->Roots(GetSx(tag_), rootPath ? rootPath() : std::string());
    std::string start, message;
    // A text that cannot be resolved is used as typed, so the dialog still opens. The message is
    // not shown, as this is only the starting folder.
    if (!ResolveSitePath(text, roots, start, message)) start = text;
    const int type = comboType_->currentIndex();
    std::string folder, name;
    // Types 7 and 8 ask for a folder. The others, including an empty selection, ask for a file,
    // which supplies both the folder and the name.
    if (type == 7 || type == 8) {
        TBrowseFolder browse;
        browse.InitDir = start;
        browse.Owner = this;
        if (!browse.Execute()) return;
        folder = browse.Path;
    } else {
        std::string file;
        if (!Dialogs().OpenFileName("", start, "", file)) return;
        folder = pfs::DirName(file);
        name = pfs::BaseName(file);
    }
    std::string stored;
    // A folder that has no stored form is refused with a message. This comes before either box is
    // written, so path and name change together or not at all.
    if (!StoreFolderPath(folder, roots, stored, message)) {
        status_->showMessage(ToQt(message));
        return;
    }
    editPath_->setText(ToQt(stored));
    // The name is empty after a folder choice, and the name box then keeps its text.
    if (!name.empty()) editName_->setText(ToQt(name));
    status_->clearMessage();
}

// Accepting, cancelling and closing with Escape all pass through here, so the position is stored
// however the dialog ends. The constructor reads the same two keys.
void TFormSozai::done(int result) {
    reg::TRegIniFile r(reg::RegKey::Common);
    r.WriteInteger("Window", "fmSozai.Left", x());
    r.WriteInteger("Window", "fmSozai.Top", y());
    QDialog::done(result);
}

TFormSozai* EnsureFormSozai() { return EnsureForm(gFormSozai, true); }
// Returns the pointer as it stands and creates nothing, so the result is null as long as
// EnsureFormSozai has not been called.
TFormSozai* FormSozai() { return gFormSozai; }
