/*
 * Builds the page where a data file is picked, analysed and imported into a text record file or a
 * database table, and ties its widgets to import_. The list handlers change import_ and then call
 * ShowLists(), which redraws both lists and the visibility from it. Other choices stay in the
 * controls until ImportOptions() or ToSettings() reads them. BtImportClick() collects the options
 * and, for a table, the target from the database page, then runs one of three importers. The
 * label's text holds the data file's path and the stop button's enabled state is the stop flag, so
 * both are state as well as display.
 */
#include "datamanager/ImportPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "datamanager/DBPage.h"
#include "datamanager/DmLog.h"
#include "datamanager/FeHenkan.h"
#include "datamanager/TorikomiDB.h"
#include "platform/fs/Fs.h"
#include "shared/core/Launcher.h"
#include "shared/core/NumConv.h"
#include "shared/db/DM.h"
#include "shared/db/form/DBGrid.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SmallForms.h"

namespace {

// Checks the button with id `index`; an index with no button, such as -1, leaves the whole group
// unchecked. setChecked() does not emit idClicked, so the model is not updated from here and
// callers must set it themselves.
void SetRadio(QButtonGroup* g, int index) {
    if (index >= 0 && g->button(index)) {
        g->button(index)->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while the
    // loop clears them.
    g->setExclusive(false);
    for (QAbstractButton* b : g->buttons()) b->setChecked(false);
    g->setExclusive(true);
}

}  // namespace

TImportPage::TImportPage(TPageHost* host, QWidget* parent) : QWidget(parent), host_(host) {
    // The model reaches the log, the event loop and the status panels only through these
    // callbacks. The status lambda captures `this`, which is sound because import_ is a member and
    // dies with the page.
    import_.log = WriteLog;
    import_.pump = [] { QCoreApplication::processEvents(); };
    import_.status = [this](int panel, const std::string& text) { host_->SetPanel(panel, text); };
    auto* v = new QVBoxLayout(this);
    BuildFileRows(v);
    BuildKindRow(v);
    BuildLists(v);
    BuildTorikomi(v);
    BuildImportRow(v);
    // Has to follow the Build calls, since it connects widgets that BuildLists() creates.
    ConnectLists();
}

// The data file with its commands; the data name and its file beside it.
void TImportPage::BuildFileRows(QVBoxLayout* v) {
    auto* fileRow = new QHBoxLayout;
    editFilename_ = AddEdit(this, fileRow, "EditFilename");
    // Lets eventFilter() see F6 and Enter before the edit handles them.
    editFilename_->installEventFilter(this);
    connect(AddButton(this, fileRow, "BtGetFile", "ファイル名"), &QPushButton::clicked, this,
            [this] { BtGetFileClick(); });
    connect(AddButton(this, fileRow, "Button21", "ｻﾝﾌﾟﾙ"), &QPushButton::clicked, this,
            [this] { Button21Click(); });
    connect(AddButton(this, fileRow, "BtBunsekiData", "分析(&B)"), &QPushButton::clicked, this,
            [this] { BtBunsekiDataClick(); });
    v->addLayout(fileRow);

    auto* nameRow = new QHBoxLayout;
    editDataname_ = AddEdit(this, nameRow, "EditDataname");
    // textChanged also fires on setText(), so settings, the file dialog and a dropped file all
    // update the label through DatanameChanged() without calling it.
    connect(editDataname_, &QLineEdit::textChanged, this, [this] { DatanameChanged(); });
    // "0" stands for "no data file yet"; BtImportClick() tests for this text and refuses to
    // import.
    labelDataname_ = new QLabel("0", this);
    labelDataname_->setObjectName("LabelDataname");
    labelDataname_->hide();
    nameRow->addWidget(labelDataname_, 1);
    v->addLayout(nameRow);
}

// The file kind and how its text is read.
void TImportPage::BuildKindRow(QVBoxLayout* v) {
    auto* kindRow = new QHBoxLayout;
    radioImport_ = AddRadioGroup(this, kindRow, "RadioImport", "ファイル種別",
                                 {"テキスト（タブ区切り）", "テキスト（カンマ区切り）", "Ｅｘｃｅｌファイル", "CSVファイル"},
                                 Qt::Horizontal);
    // Relies on AddRadioGroup() making the button group a child of its QGroupBox. The box is kept
    // so that the frame, caption and buttons can be shown or hidden together.
    radioImportBox_ = static_cast<QGroupBox*>(radioImport_->parent());
    radioImportBox_->hide();
    // The model is written before the handler runs, because the visibility is worked out from the
    // model.
    connect(radioImport_, &QButtonGroup::idClicked, this, [this](int i) {
        import_.RadioImport = i;
        RadioImportClick();
    });
    ckInnyoufu_ = AddCheck(this, kindRow, "CkInnyoufu", "文字は引用符で囲まれる");
    connect(ckInnyoufu_, &QCheckBox::toggled, this, [this](bool on) { import_.CkInnyoufu = on; });
    // Not mirrored in the model: AnalyseAtStart() and ToSettings() read the check box itself.
    ckBunseki_ = AddCheck(this, kindRow, "CkBunseki", "起動時に分析を行う");
    ckKaigyou_ = AddCheck(this, kindRow, "CkKaigyou", "改行変換");
    ckKaigyou_->hide();
    v->addLayout(kindRow);
}

// The source fields ("元データ"), the commands between them and the targets
// ("生成対象") with their editor and order.
void TImportPage::BuildLists(QVBoxLayout* v) {
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(ToQt("元データ"), this));
    listField_ = new QListWidget(this);
    listField_->setObjectName("ListField");
    left->addWidget(listField_);
    lists->addLayout(left, 1);
    auto* mid = new QVBoxLayout;
    btRight_ = AddButton(this, mid, "BtRight", "→");
    btZenken_ = AddButton(this, mid, "BtZenken", "全件");
    btClear_ = AddButton(this, mid, "Button2", "消去");
    mid->addStretch();
    lists->addLayout(mid);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(ToQt("生成対象"), this));
    listGenerate_ = new QListWidget(this);
    listGenerate_->setObjectName("ListGenerate");
    right->addWidget(listGenerate_);
    auto* editRow = new QHBoxLayout;
    editValue_ = AddEdit(this, editRow, "EditValue");
    btModify_ = AddButton(this, editRow, "Button1", "修正(&U)");
    right->addLayout(editRow);
    auto* moveRow = new QHBoxLayout;
    btUp_ = AddButton(this, moveRow, "Button7", "↑");
    btDown_ = AddButton(this, moveRow, "Button8", "↓");
    btDelete_ = AddButton(this, moveRow, "Button5", "削除");
    btSave_ = AddButton(this, moveRow, "Button26", "ｾｰﾌﾞ");
    btLoad_ = AddButton(this, moveRow, "Button36", "ﾛｰﾄﾞ");
    right->addLayout(moveRow);
    lists->addLayout(right, 1);
    v->addLayout(lists, 1);
    // Stays disabled until a source row becomes current; ConnectLists() does the enabling.
    btRight_->setEnabled(false);
}

// "データの取込指定": the serial number, the append mode and the range.
void TImportPage::BuildTorikomi(QVBoxLayout* v) {
    groupTorikomi_ = new QGroupBox(ToQt("データの取込指定"), this);
    groupTorikomi_->setObjectName("GroupTorikomi");
    auto* g = new QHBoxLayout(groupTorikomi_);
    ckSentou_ = AddCheck(groupTorikomi_, g, "CkSentou", "先頭に連番を付加する");
    ckTsuika_ = AddCheck(groupTorikomi_, g, "CkTsuika", "追加モード");
    BuildImportRange(groupTorikomi_, g);
    // The range settings on a row of their own, the target and the commands
    // below them: the page stays narrower than a 1600-pixel screen.
    v->addWidget(groupTorikomi_);
}

void TImportPage::BuildImportRange(QGroupBox* group, QHBoxLayout* row) {
    checkZenken_ = AddCheck(group, row, "CheckZenken", "全体");
    auto* range = new QWidget(group);
    range->setObjectName("GroupRange");
    auto* r = new QHBoxLayout(range);
    r->setContentsMargins(0, 0, 0, 0);
    r->addWidget(new QLabel(ToQt("レコードＮｏ"), range));
    spFrom_ = new QSpinBox(range);
    spFrom_->setObjectName("SpFrom");
    // The range is set before the value because a new QSpinBox ends at 99, and setValue(99999)
    // would be clamped to that.
    spFrom_->setRange(1, 99999999);
    spFrom_->setValue(2);
    r->addWidget(spFrom_);
    r->addWidget(new QLabel(ToQt("から"), range));
    spTo_ = new QSpinBox(range);
    spTo_->setObjectName("SpTo");
    spTo_->setRange(1, 99999999);
    spTo_->setValue(99999);
    r->addWidget(spTo_);
    r->addWidget(new QLabel(ToQt("まで"), range));
    row->addWidget(range);
    // Only the visibility changes. The hidden spin boxes keep their values, and ImportOptions()
    // still passes them along with wholeFile.
    connect(checkZenken_, &QCheckBox::toggled, range, [range](bool on) { range->setVisible(!on); });
    // Connected after the initial setValue(), so the default 99999 is not copied into the model
    // here; later changes, by the user or by FromSettings(), are.
    connect(spTo_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) { import_.rowLimit = v; });
    // The stop and the speed-up stand beside the import, where it runs.
    btStop_ = AddButton(group, row, "BtStop", "停止");
    // Enabled only while an import runs. A disabled button means "stop" to the importer, see
    // ImportOptions().
    btStop_->setEnabled(false);
    connect(btStop_, &QPushButton::clicked, this, [this] { BtStopClick(); });
    ckSpeedup_ = AddCheck(group, row, "CkSpeedup", "スピードアップ");
    btEditor_ = AddButton(group, row, "BtEditor", "ｴﾃﾞｨﾀで表示");
    btEditor_->hide();
    // The path is read from the label at the click, so the button opens the file of the data name
    // shown then, which need not be the one last imported.
    connect(btEditor_, &QPushButton::clicked, this, [this] { OpenInEditor(FromQt(labelDataname_->text())); });
}

// The target (取込先) and the commands of the import.
void TImportPage::BuildImportRow(QVBoxLayout* v) {
    auto* importRow = new QHBoxLayout;
    radioTorikomisaki_ = AddRadioGroup(this, importRow, "RadioTorikomisaki", "取込先",
                                       {"テキストベース", "Ｆｉｒｅｂｉｒｄ"}, Qt::Horizontal);
    radioTorikomisakiBox_ = static_cast<QGroupBox*>(radioTorikomisaki_->parent());
    // Done before the connection below and without touching the model; SetTorikomisaki() is the
    // call that sets both.
    SetRadio(radioTorikomisaki_, 0);
    connect(radioTorikomisaki_, &QButtonGroup::idClicked, this, [this](int i) {
        import_.RadioTorikomisaki = i;
        RadioTorikomisakiClick();
    });
    btTableLayout_ = AddButton(this, importRow, "BtTableLayout", "テーブルレイアウト作成");
    btEntryInfo_ = AddButton(this, importRow, "BtEntryInfo", "エントリ生成情報作成");
    btImportExec_ = AddButton(this, importRow, "BtImportExec", "取込実行(&J)");
    connect(btImportExec_, &QPushButton::clicked, this, [this] { BtImportClick(); });
    // This command and the next are carried out by the database page; this page only offers the
    // buttons.
    connect(btTableLayout_, &QPushButton::clicked, this, [this] { host_->DbPage()->BtTableLayoutClick(); });
    connect(btEntryInfo_, &QPushButton::clicked, this, [this] { host_->DbPage()->BtEntryLayoutClick(); });
    v->addLayout(importRow);
}

void TImportPage::ConnectLists() {
    // The row is -1 when the list has no current item, which also disables the button.
    connect(listField_, &QListWidget::currentRowChanged, this, [this](int row) {
        import_.selField = row;
        btRight_->setEnabled(row >= 0);
    });
    connect(listField_, &QListWidget::itemDoubleClicked, this, [this] { BtRightClick(); });
    connect(listGenerate_, &QListWidget::currentRowChanged, this, [this](int row) {
        import_.selGenerate = row;
        // The check keeps -1, or a row beyond the model's list, from indexing the vector.
        if (row >= 0 && row < static_cast<int>(import_.ListGenerate.size()))
            editValue_->setText(ToQt(import_.ListGenerate[row]));
    });
    connect(btRight_, &QPushButton::clicked, this, [this] { BtRightClick(); });
    connect(btZenken_, &QPushButton::clicked, this, [this] { BtZenkenClick(); });
    connect(btClear_, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(btModify_, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(btUp_, &QPushButton::clicked, this, [this] { Button7Click(); });
    connect(btDown_, &QPushButton::clicked, this, [this] { Button8Click(); });
    connect(btDelete_, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(btSave_, &QPushButton::clicked, this, [this] { Button26Click(); });
    connect(btLoad_, &QPushButton::clicked, this, [this] { Button36Click(); });
}

// Setting the controls fires their signals: a changed data name runs DatanameChanged(), and a
// changed SpTo or CkInnyoufu writes the model. The host must therefore be ready to answer
// DataDir() and Henkan() by now.
void TImportPage::FromSettings(const tolvane::TDataSettings& s) {
    editFilename_->setText(ToQt(s.EditFilename));
    editDataname_->setText(ToQt(s.EditDataname));
    spFrom_->setValue(StrToIntDef(s.SpFrom, 2));
    spTo_->setValue(StrToIntDef(s.SpTo, 99999));
    // SetRadio() at the end emits no idClicked, so the model gets the kind here.
    import_.RadioImport = s.RadioImport;
    import_.CkInnyoufu = s.CkInnyoufu;
    ckInnyoufu_->setChecked(s.CkInnyoufu);
    ckBunseki_->setChecked(s.CkBunseki);
    ckSentou_->setChecked(s.CkSentou);
    ckTsuika_->setChecked(s.CkTsuika);
    // Set directly as well, since valueChanged stays silent when the spin box already holds the
    // value. "500" gives 500 and "0" gives 1, while text that is no number gives 99999 and a log
    // line.
    int rowLimit = 0;
    if (TryStrToInt(s.SpTo, rowLimit)) {
        import_.rowLimit = std::max(1, rowLimit);
    } else {
        import_.rowLimit = 99999;
        WriteLog("SpTo: " + s.SpTo);
    }
    SetRadio(radioImport_, import_.RadioImport);
}

void TImportPage::ToSettings(tolvane::TDataSettings& s) const {
    s.EditFilename = FromQt(editFilename_->text());
    s.EditDataname = FromQt(editDataname_->text());
    s.SpFrom = std::to_string(spFrom_->value());
    s.SpTo = std::to_string(spTo_->value());
    // Taken from the model, which also holds the kind when no radio button is checked; the check
    // boxes below are read from the controls.
    s.RadioImport = import_.RadioImport;
    s.CkInnyoufu = ckInnyoufu_->isChecked();
    s.CkSentou = ckSentou_->isChecked();
    s.CkTsuika = ckTsuika_->isChecked();
    s.CkBunseki = ckBunseki_->isChecked();
}

TImportTargets TImportPage::Targets() const {
    return {import_.ListGenerate, ckSentou_->isChecked(), FromQt(editDataname_->text())};
}

// Stores the data file's path in the label, where BtImportClick() later takes its output path
// from. Henkan() can be null, hence the test.
void TImportPage::DatanameChanged() {
    const std::string name = FromQt(editDataname_->text());
    labelDataname_->setText(ToQt(tolvane::DataFileOfName(host_->DataDir(), name)));
    if (host_->Henkan()) host_->Henkan()->NameChanged();
}

// Returns false after telling the user. `what` is the front part of the message: "データ" gives
// "データ名が不正です : " followed by the name. Callers check before changing any field, so a refused name
// leaves the page as it was.
bool TImportPage::NameOk(const std::string& name, const char* what) {
    if (pfs::IsBareName(name)) return true;
    Dialogs().MessageBox(std::string(what) + "名が不正です : " + name, tolvane::kTitle, mbOK | mbIconWarning);
    return false;
}

// Rebuilds both lists from the model. An entry lives in import_ and the widgets are only its
// picture, so every handler that changes the model's lists ends here.
void TImportPage::ShowLists() {
    listField_->clear();
    for (const std::string& s : import_.ListField) listField_->addItem(ToQt(s));
    listGenerate_->clear();
    for (const std::string& s : import_.ListGenerate) listGenerate_->addItem(ToQt(s));
    if (import_.selGenerate >= 0) listGenerate_->setCurrentRow(import_.selGenerate);
    SetRadio(radioImport_, import_.RadioImport);
    ckInnyoufu_->setChecked(import_.CkInnyoufu);
    ApplyImportVisibility();
}

// Derives the visibility from the model alone, so it may be called at any time and as often as
// needed; change the model first. ckKaigyou_ and btEditor_ are not covered and are shown or hidden
// where they are used.
void TImportPage::ApplyImportVisibility() {
    ckInnyoufu_->setVisible(import_.InnyoufuVisible());
    radioImportBox_->setVisible(import_.kindVisible);
    labelDataname_->setVisible(import_.labelVisible);
    groupTorikomi_->setVisible(import_.importVisible);
    radioTorikomisakiBox_->setVisible(import_.importVisible);
    btTableLayout_->setVisible(import_.TableLayoutVisible());
    btEntryInfo_->setVisible(import_.ImportExecVisible());
    btImportExec_->setVisible(import_.ImportExecVisible());
    // "全件" always stays visible because it is a way to turn importVisible on; the other five
    // follow that flag. "→" and "ﾛｰﾄﾞ" can turn it on too and are left out of this list.
    for (QPushButton* b : {btClear_, btUp_, btDown_, btDelete_, btZenken_, btSave_})
        b->setVisible(import_.importVisible || b == btZenken_);
}

// The model returns its message in `box` instead of opening a dialog. It is shown whenever it is
// not empty, whatever the result, and the controls are refreshed after a failure as well.
bool TImportPage::ReadDataFile(const std::string& path) {
    std::string box;
    const bool ok = import_.ReadDataFile(path, box);
    if (!box.empty()) Dialogs().MessageBox(box, tolvane::kTitle, mbOK | mbIconInformation);
    RadioImportClick();
    ShowLists();
    return ok;
}

// Reads the file named in the edit, so callers fill that in first. Only a successful read goes on
// to Clear() and reveals the file kinds; after a failure the page stays as ReadDataFile() left it.
bool TImportPage::BtBunsekiDataClick() {
    ShowWaitMessage("分析開始 .... ");
    const bool ok = ReadDataFile(FromQt(editFilename_->text()));
    if (ok) {
        import_.Clear();
        import_.kindVisible = true;
        ShowLists();
    }
    // Reached on success and failure alike, so the wait message never stays open.
    CloseWaitMessage();
    if (ok) GuideReporter().SendGuide("Tolvane", "Bunseki", true);
    return ok;
}

void TImportPage::AnalyseAtStart() {
    if (!editFilename_->text().isEmpty() && ckBunseki_->isChecked()) BtBunsekiDataClick();
}

void TImportPage::BtGetFileClick() {
    std::string path = FromQt(editFilename_->text());
    const std::size_t slash = path.rfind('/');
    // The dialog starts in the current file's directory: "/a/b.txt" gives "/a". Text without a
    // slash is passed on whole.
    const std::string dir = slash == std::string::npos ? path : path.substr(0, slash);
    if (!Dialogs().OpenFileName("ファイル名", dir,
                                "TEXT,CSV,DATA,EXCEL (*.txt *.csv *.dat *.xls *.sql);;DB (*.gdb)", path))
        return;
    const std::string name = tolvane::DataNameOfFile(path);
    // A cancelled dialog or a refused name returns before either edit is changed.
    if (!NameOk(name, "データ")) return;
    editFilename_->setText(ToQt(path));
    editDataname_->setText(ToQt(name));
    BtBunsekiDataClick();
}

// Puts the sample's path in the edit so that the file dialog opens in its directory. If the dialog
// is cancelled, that path stays in the edit.
void TImportPage::Button21Click() {
    editFilename_->setText(ToQt(host_->SysRoot() + "/User/Guest/Data/Yuubin.txt"));
    BtGetFileClick();
}

// Unlike the file dialog this calls ReadDataFile() directly, without the Clear() that follows a
// successful analysis. True means the name was accepted; the result of the read is not passed on.
bool TImportPage::DropFile(const std::string& path) {
    const std::string name = tolvane::DataNameOfFile(path);
    if (!NameOk(name, "データ")) return false;
    ShowWaitMessage("ファイル取込処理中....");
    editFilename_->setText(ToQt(path));
    editDataname_->setText(ToQt(name));
    ReadDataFile(path);
    CloseWaitMessage();
    return true;
}

void TImportPage::BtZenkenClick() {
    import_.Zenken();
    ImportEnable(true);
    // In host mode 1 the target switches to the database as well, as if the user had picked it.
    if (host_->Mode() == 1) SetTorikomisaki(1);
    ShowLists();
    GuideReporter().SendGuide("Tolvane", "Zenken", true);
    host_->SetPanel(0, "全件");
}

void TImportPage::BtRightClick() {
    // A double click gets here without going through the button's enabled state, so the import
    // controls appear only when Right() reports success.
    if (import_.Right()) ImportEnable(true);
    ShowLists();
    btRight_->setEnabled(false);
}

void TImportPage::Button1Click() {
    import_.Modify(FromQt(editValue_->text()));
    ShowLists();
}
void TImportPage::Button2Click() {
    import_.Clear();
    btImportExec_->setEnabled(true);
    btRight_->setEnabled(false);
    ShowLists();
}
void TImportPage::Button5Click() {
    import_.Delete();
    ShowLists();
}
void TImportPage::Button7Click() {
    import_.Up();
    ShowLists();
}
void TImportPage::Button8Click() {
    import_.Down();
    ShowLists();
}

void TImportPage::Button26Click() {
    std::string text;
    import_.SaveList(host_->DataDir(), FromQt(editDataname_->text()), text);
    host_->SetPanel(0, text);
}

void TImportPage::Button36Click() {
    std::string text;
    // The list is looked up by data directory and data name, the same pair Button26Click() saves
    // under. Only a successful load reveals the import controls, but the status text and the lists
    // are refreshed either way.
    if (import_.LoadList(host_->DataDir(), FromQt(editDataname_->text()), text)) ImportEnable(true);
    host_->SetPanel(1, text);
    ShowLists();
}

// Sets the flag that ApplyImportVisibility() uses for the import group, the target box and the
// list commands, then applies it.
void TImportPage::ImportEnable(bool visible) {
    WriteLog(".ImportEnable");
    import_.importVisible = visible;
    RadioTorikomisakiClick();
}

// Both radio handlers only redraw. Whoever calls them must have stored the choice in import_
// already.
void TImportPage::RadioImportClick() { ApplyImportVisibility(); }
void TImportPage::RadioTorikomisakiClick() { ApplyImportVisibility(); }

// For a choice made by code: since SetRadio() does not trigger idClicked, the model is written
// here by hand.
void TImportPage::SetTorikomisaki(int target) {
    import_.RadioTorikomisaki = target;
    SetRadio(radioTorikomisaki_, target);
    RadioTorikomisakiClick();
}

// Flips "改行変換" on each call, but only turns the file kinds on; a second call does not hide them
// again.
void TImportPage::ToggleExpert() {
    ckKaigyou_->setVisible(!ckKaigyou_->isVisible());
    import_.kindVisible = true;
    ApplyImportVisibility();
}

void TImportPage::OpenInEditor(const std::string& path) {
    const std::string& editor = host_->Settings().Editor;
    // Without a configured editor the file goes to ShellOpenFile(). Otherwise the path is handed
    // over as one list element, not pasted into a command line.
    if (editor.empty()) ShellOpenFile(path);
    else ExecProgram(editor, std::vector<std::string>{path});
}

void TImportPage::ShowInEditor() { OpenInEditor(FromQt(editFilename_->text())); }

// Returning true consumes the key, so the edit never sees it. F6 goes through the host rather than
// this page's own ToggleExpert(). Enter runs ReadDataFile() alone, without the wait message and
// the Clear() of "分析".
bool TImportPage::eventFilter(QObject* watched, QEvent* e) {
    if (watched == editFilename_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F6) {
            host_->ToggleExpert();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            ReadDataFile(FromQt(editFilename_->text()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// Disabling the button is the stop request itself: the importer's `stop` callback reads that
// state.
void TImportPage::BtStopClick() { btStop_->setEnabled(false); }

// Takes a snapshot of the settings for one run; the callbacks, by contrast, read the live controls
// while it runs. They capture `this`, so the options must not outlive the page.
tolvane::TImportOptions TImportPage::ImportOptions() {
    tolvane::TImportOptions o;
    WriteLog(".SetTensouHairetsu");
    // Works out the transfer array from the target list; the loop below logs it element by
    // element.
    tolvane::SetTensouHairetsu(import_.ListGenerate, o.arTensou);
    for (std::size_t i = 0; i < o.arTensou.size(); ++i)
        WriteLog(" arTensou[" + std::to_string(i) + "]:" + std::to_string(o.arTensou[i]) + " ");
    o.kind = import_.RadioImport;
    o.serial = ckSentou_->isChecked();
    o.append = ckTsuika_->isChecked();
    o.wholeFile = checkZenken_->isChecked();
    o.firstLine = spFrom_->value();
    o.lastLine = spTo_->value();
    o.stripQuotes = ckInnyoufu_->isChecked();
    o.convertBreaks = ckKaigyou_->isChecked();
    o.progress = [this](int n) {
        host_->SetPanel(0, "取込実行中   " + std::to_string(n) + " 件");
        // Checked at each progress call, so ticking the box during a run still takes effect.
        // BtImportClick() shows the grid again afterwards.
        if (ckSpeedup_->isChecked()) host_->DbPage()->Grid()->hide();
    };
    // Processing events during the run is what lets a click on "停止" arrive, so that `stop` can see
    // it.
    o.pump = [] { QCoreApplication::processEvents(); };
    o.stop = [this] { return !btStop_->isEnabled(); };
    return o;
}

// Fills `target` with pointers into the database page's model. They are borrowed, so the target is
// good for one import and must not outlive that page.
bool TImportPage::TableTarget(tolvane::TTableTarget& target, std::string& message) {
    TDBPage* page = host_->DbPage();
    tolvane::TDbModel& db = page->Model();
    // Comes before db.table is read below, so that the table name is taken after the page's
    // controls have been applied.
    page->DbFromControls();
    target.db = &db.DM().IBDB;
    target.table = &db.DM().TblDB;
    if (target.table->TableName() != db.table) target.table->SetTableName(db.table);
    target.pictures = page->Pictures();
    target.sysRoot = host_->SysRoot();
    target.user = host_->User();
    target.log = WriteLog;
    target.shown = [page](const QImage& image) { page->ShowPicture(image); };
    // The fields are fetched only when pictures go in and no names are loaded yet. On failure the
    // detailed message is logged first, then replaced by the one shown to the user.
    if (target.pictures && db.display.names.empty() && !db.HyoujiField(message)) {
        WriteLog(message);
        message = "フィールド定義が取得されていません";
        WriteLog(message);
        return false;
    }
    target.fieldTypes = db.display.arType;
    return true;
}

// Returns true only for an import that succeeded and was not stopped. The checks up to the Excel
// test return early, before the stop button or the grid is touched; from there on each outcome
// passes through the common clean-up.
bool TImportPage::BtImportClick(bool toTable) {
    WriteLog("BtImportClieck");
    const std::string dataFile = FromQt(labelDataname_->text());
    const std::string dataName = FromQt(editDataname_->text());
    if (dataFile == "0" || dataFile.empty()) {
        Dialogs().MessageBox("データ名称が指定されていません", tolvane::kTitle, mbOK | mbIconWarning);
        return false;
    }
    // `toTable` forces the table for this run only and leaves the radio choice alone. The name is
    // checked just for the text target, where it determines the output file.
    const bool table = toTable || import_.RadioTorikomisaki == 1;
    if (!table && !NameOk(dataName, "データ")) return false;

    tolvane::TImportOptions o = ImportOptions();
    const bool excel = import_.RadioImport == tolvane::kKindExcel;
    const std::string source = FromQt(editFilename_->text());
    // The rows come from import_.cells, filled before this call, but the source file must still
    // exist.
    if (excel && !pfs::IsFile(source)) {
        Dialogs().MessageBox(source + " が見つかりません", tolvane::kTitle, mbOK | mbIconWarning);
        return false;
    }
    // Must precede the import, since a disabled button would read as a stop request at once. The
    // speed-up starts unticked in each run.
    btStop_->setEnabled(true);
    ckSpeedup_->setChecked(false);
    host_->SetPanel(0, excel ? "インポート実行中．．．．" : "取込実行中．．．．");
    // Lets the panel text and the enabled button be drawn before the import starts.
    QCoreApplication::processEvents();

    tolvane::TTableTarget target;
    std::string message;
    // TableTarget() runs only for a table, so a text import never needs a database. Its failure is
    // reported ahead of a missing connection, which is tested next.
    const bool fieldsKnown = !table || TableTarget(target, message);
    TDBPage* page = host_->DbPage();
    int count = 0;
    bool stopped = false, ok = false;
    if (!fieldsKnown) {
        ok = false;
    } else if (!page->Model().Connected() && table) {
        message = "データベースに接続されていません";
    } else if (excel) {
        // A null target means the rows go to `dataFile`. This call takes no `stopped`, so for
        // Excel the result rests on `ok` alone.
        ok = tolvane::ImportExcel(import_.cells, o.firstLine, o, dataFile, table ? &target : nullptr, count, message);
    } else if (table) {
        ok = tolvane::ImportTextTable(o, source, target, count, stopped, message);
    } else {
        ok = tolvane::ImportTextFile(o, source, dataFile, count, stopped, message);
    }
    // Undoes the run's state whatever the outcome, including a grid hidden by the speed-up.
    btStop_->setEnabled(false);
    page->Grid()->show();
    if (table) {
        page->GridFollowsTable();
    } else {
        // Shown after a text import whether or not it succeeded.
        btEditor_->show();
        host_->SetDataName(dataName);
    }
    WriteLog(message);
    // Success clears the running count in panel 0. After a stop or failure it is left there, so
    // the last reported count, say "120 件", stays beside the message in panel 1.
    if (ok && !stopped) {
        host_->SetPanel(0, "");
        host_->SetPanel(1, message);
        GuideReporter().SendGuide("Tolvane", "Torikomi", true);
    } else {
        host_->SetPanel(1, message);
    }
    return ok && !stopped;
}
