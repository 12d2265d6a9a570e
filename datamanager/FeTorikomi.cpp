// The import of the main window: the range, stop and speed-up controls, and
// "取込実行(&J)" into a text record file or the open table, bound to the
// imports of Torikomi.h and TorikomiDB.h.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>

#include "datamanager/FeData.h"
#include "datamanager/FeHenkan.h"
#include "datamanager/FeKensaku.h"
#include "datamanager/TorikomiDB.h"
#include "platform/fs/Fs.h"
#include "shared/core/Launcher.h"
#include "shared/db/DM.h"
#include "shared/db/form/DBGrid.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/QtText.h"

namespace {
constexpr const char* kTitle = "Kelvodra Quentara";
}

// Builds the import controls and ties each to its effect; the ones BtImportClick needs later are
// kept as members.
void TFormData::BuildImportRange(QGroupBox* group, QHBoxLayout* row) {
    checkZenken_ = AddCheck(group, row, "CheckZenken", "全体");
    // The labels and both number boxes share this container, so one setVisible call shows or hides
    // them together.
    auto* range = new QWidget(group);
    range->setObjectName("GroupRange");
    auto* r = new QHBoxLayout(range);
    r->setContentsMargins(0, 0, 0, 0);
    r->addWidget(new QLabel(ToQt("レコードＮｏ"), range));
    spFrom_ = new QSpinBox(range);
    spFrom_->setObjectName("SpFrom");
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
    // Hiding leaves the box values alone, so the old range is back when the check is cleared.
    connect(checkZenken_, &QCheckBox::toggled, range, [range](bool on) { range->setVisible(!on); });
    // Connected after setValue(99999), so Import.rowLimit follows later changes of the box but not
    // this initial value.
    connect(spTo_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) { Import.rowLimit = v; });
    // The stop and the speed-up stand beside the import, where it runs.
    btStop_ = AddButton(group, row, "BtStop", "停止");
    // The button's enabled state doubles as the run flag: it is enabled only while an import runs.
    btStop_->setEnabled(false);
    connect(btStop_, &QPushButton::clicked, this, [this] { BtStopClick(); });
    ckSpeedup_ = AddCheck(group, row, "CkSpeedup", "スピードアップ");
    btEditor_ = AddButton(group, row, "BtEditor", "ｴﾃﾞｨﾀで表示");
    btEditor_->hide();
    connect(btEditor_, &QPushButton::clicked, this, [this] {
        // The path is read at the click, not when the button is built, so the label's current text
        // is what opens.
        const std::string path = FromQt(findChild<QLabel*>("LabelDataname")->text());
        if (Settings.Editor.empty()) ShellOpenFile(path);
        else ExecProgram(Settings.Editor, std::vector<std::string>{path});
    });
}

// Requests the stop just by disabling the button; the o.stop callback in BtImportClick reads that
// state while the import runs.
void TFormData::BtStopClick() { btStop_->setEnabled(false); }

void TFormData::SetReorderName(const std::string& name) { henkan_->SetName(name); }

// Checks the input, copies the controls into a TImportOptions, runs one of three imports and then
// restores the controls. Returns true only for an import that succeeded and was not stopped; a
// refusal by the early checks returns before the stop button or the panels change.
bool TFormData::BtImportClick(bool toTable) {
    WriteLog("BtImportClieck");
    const std::string dataFile = FromQt(findChild<QLabel*>("LabelDataname")->text());
    const std::string dataName = FromQt(findChild<QLineEdit*>("EditDataname")->text());
    // A label of "0" counts as no data name, the same as an empty one.
    if (dataFile == "0" || dataFile.empty()) {
        Dialogs().MessageBox("データ名称が指定されていません", kTitle, mbOK | mbIconWarning);
        return false;
    }
    // The caller can force the table; otherwise the import target chosen on the page decides. The
    // data name is checked only when the target is a file.
    const bool table = toTable || Import.RadioTorikomisaki == 1;
    if (!table && !NameOk(dataName, "データ")) return false;

    tolvane::TImportOptions o;
    WriteLog(".SetTensouHairetsu");
    tolvane::SetTensouHairetsu(Import.ListGenerate, o.arTensou);
    for (std::size_t i = 0; i < o.arTensou.size(); ++i)
        WriteLog(" arTensou[" + std::to_string(i) + "]:" + std::to_string(o.arTensou[i]) + " ");
    o.kind = Import.RadioImport;
    o.serial = ckSentou_->isChecked();
    o.append = ckTsuika_->isChecked();
    // The range boxes are passed on even when the whole file is wanted, since hiding them does not
    // clear them.
    o.wholeFile = checkZenken_->isChecked();
    o.firstLine = spFrom_->value();
    o.lastLine = spTo_->value();
    o.stripQuotes = ckInnyoufu_->isChecked();
    o.convertBreaks = ckKaigyou_->isChecked();
    o.progress = [this](int n) {
        SetPanel(0, "取込実行中   " + std::to_string(n) + " 件");
        // Looked at on each progress call, so checking the box in the middle of a run hides the
        // grid from the next call on.
        if (ckSpeedup_->isChecked()) grid_->hide();
    };
    // Without this the click on the stop button would not be handled until the import had
    // returned.
    o.pump = [] { QCoreApplication::processEvents(); };
    o.stop = [this] { return !btStop_->isEnabled(); };

    const bool excel = Import.RadioImport == tolvane::kKindExcel;
    const std::string source = FromQt(findChild<QLineEdit*>("EditFilename")->text());
    if (excel && !pfs::IsFile(source)) {
        Dialogs().MessageBox(source + " が見つかりません", kTitle, mbOK | mbIconWarning);
        return false;
    }
    // Must come before the import starts: o.stop takes a disabled button for a stop request and
    // would answer true at once.
    btStop_->setEnabled(true);
    // Each run starts with the grid left visible; the speed-up has to be chosen again during the
    // run.
    ckSpeedup_->setChecked(false);
    SetPanel(0, excel ? "インポート実行中．．．．" : "取込実行中．．．．");
    QCoreApplication::processEvents();

    tolvane::TTableTarget target;
    std::string message;
    bool fieldsKnown = true;
    if (table) {
        DbFromControls();
        target.db = &db_->DM().IBDB;
        target.table = &db_->DM().TblDB;
        if (target.table->TableName() != db_->table) target.table->SetTableName(db_->table);
        target.pictures = ckGazou_->isChecked();
        // The field definitions are fetched only when pictures are wanted and none are loaded yet.
        // On failure the detailed message goes to the log, and a general one replaces it for the
        // user.
        if (target.pictures && db_->display.names.empty() && !db_->HyoujiField(message)) {
            WriteLog(message);
            message = "フィールド定義が取得されていません";
            WriteLog(message);
            fieldsKnown = false;
        }
        target.fieldTypes = db_->display.arType;
        target.sysRoot = SysRoot;
        target.user = FromQt(findChild<QLineEdit*>("EditUser")->text());
        target.log = WriteLog;
        target.shown = [this](const QImage& image) {
            imageH_->setPixmap(QPixmap::fromImage(image).scaled(imageH_->size(), Qt::KeepAspectRatio));
        };
    }

    int count = 0;
    bool stopped = false, ok = false;
    // The first matching case wins. Unknown fields come first so that the message set above is
    // kept, and the connection matters only for a table import.
    if (!fieldsKnown) {
        ok = false;
    } else if (!db_->Connected() && table) {
        message = "データベースに接続されていません";
    } else if (excel) {
        // The Excel import has no stopped result, so stopped stays false on this path. A null
        // target means the data file is written instead of the table.
        ok = tolvane::ImportExcel(Import.cells, o.firstLine, o, dataFile, table ? &target : nullptr, count, message);
    } else if (table) {
        ok = tolvane::ImportTextTable(o, source, target, count, stopped, message);
    } else {
        ok = tolvane::ImportTextFile(o, source, dataFile, count, stopped, message);
    }
    btStop_->setEnabled(false);
    // Undoes the hiding by the speed-up, whether the import succeeded, failed or was stopped.
    grid_->show();
    if (table) {
        GridFollowsTable();
    } else {
        btEditor_->show();
        comboData_->setEditText(ToQt(dataName));
    }
    WriteLog(message);
    // The guide hears of the import only after a full success; otherwise panel 0 keeps its last
    // progress text.
    if (ok && !stopped) {
        SetPanel(0, "");
        SetPanel(1, message);
        GuideReporter().SendGuide("Tolvane", "Torikomi", true);
    } else {
        SetPanel(1, message);
    }
    return ok && !stopped;
}
