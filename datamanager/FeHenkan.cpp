/*
 * Lets the user choose a new order for the fields of a text record file and rewrites the file in
 * that order. The handlers change lists_ and ShowLists redraws both list boxes from it, so the
 * model holds the state, not the widgets. The file path travels through labelFname_: NameChanged
 * puts it there, and the analysis and the run read it back. The line-break conversion stands
 * apart, working on the host's data name and refreshing the search page.
 */
#include "datamanager/FeHenkan.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "datamanager/FeKensaku.h"
#include "datamanager/Henkan.h"
#include "datamanager/PageHost.h"
#include "platform/fs/Fs.h"
#include "shared/core/SysRoot.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/QtText.h"

namespace {

// The tools run inside the click handler, so pump lets Qt repaint and take input while they work.
// host is captured as a plain pointer and must outlive the callbacks.
tolvane::THenkanProgress Progress(TPageHost* host) {
    tolvane::THenkanProgress p;
    p.pump = [] { QCoreApplication::processEvents(); };
    p.count = [host](int n) { host->SetPanel(1, "実行中   " + std::to_string(n) + " 件"); };
    return p;
}

}  // namespace

THenkanPage::THenkanPage(TPageHost* host, QWidget* parent) : QWidget(parent), host_(host) {
    lists_.log = WriteLog;
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(ToQt("データの並び順（Ｆｉｅｌｄ順）を入れ替えます"), this));
    BuildNameRow(v);
    BuildLists(v);
    BuildRunRow(v);
    // Both buttons exist only once the rows are built. The arrow waits for a chosen source row,
    // the run for fields taken over.
    btRight_->setEnabled(false);
    btExec_->setEnabled(false);
}

// The data name, its analysis and its file.
void THenkanPage::BuildNameRow(QVBoxLayout* v) {
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(ToQt("データ名称"), this));
    editFname_ = AddEdit(this, nameRow, "EditFname");
    // textChanged also fires for the setText of SetName, textEdited only for typing, so a name set
    // by code updates the label without starting an analysis.
    connect(editFname_, &QLineEdit::textChanged, this, [this] { NameChanged(); });
    // Every key the owner types into the name analyses its file again.
    connect(editFname_, &QLineEdit::textEdited, this, [this] { BtBunsekiClick(); });
    connect(editFname_, &QLineEdit::returnPressed, this, [this] { BtBunsekiClick(); });
    connect(AddButton(this, nameRow, "BtBunseki", "分析(&B)"), &QPushButton::clicked, this,
            [this] { BtBunsekiClick(); });
    // The text "0" stands for no data name; the analysis and the run compare the label with it.
    labelFname_ = new QLabel("0", this);
    labelFname_->setObjectName("LabelFname");
    nameRow->addWidget(labelFname_, 1);
    v->addLayout(nameRow);
}

// The fields in their order now ("元データ") and the new order ("生成対象").
void THenkanPage::BuildLists(QVBoxLayout* v) {
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(ToQt("元データ"), this));
    listOrg_ = new QListWidget(this);
    listOrg_->setObjectName("ListOrg");
    left->addWidget(listOrg_);
    lists->addLayout(left, 1);
    auto* mid = new QVBoxLayout;
    btRight_ = AddButton(this, mid, "BtOrgRight", "→");
    QPushButton* all = AddButton(this, mid, "BtOrgZenken", "全件");
    QPushButton* clear = AddButton(this, mid, "BtOrgClear", "消去");
    mid->addStretch();
    lists->addLayout(mid);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(ToQt("生成対象"), this));
    listNew_ = new QListWidget(this);
    listNew_->setObjectName("ListNew");
    right->addWidget(listNew_);
    auto* moves = new QHBoxLayout;
    QPushButton* up = AddButton(this, moves, "BtNewUp", "↑");
    QPushButton* down = AddButton(this, moves, "BtNewDown", "↓");
    QPushButton* del = AddButton(this, moves, "BtNewDelete", "削除");
    right->addLayout(moves);
    lists->addLayout(right, 1);
    v->addLayout(lists, 1);

    // Qt reports row -1 when no row is current, which resets selField and turns the arrow off.
    connect(listOrg_, &QListWidget::currentRowChanged, this, [this](int row) {
        lists_.selField = row;
        btRight_->setEnabled(row >= 0);
    });
    connect(listNew_, &QListWidget::currentRowChanged, this, [this](int row) { lists_.selGenerate = row; });
    // ShowLists refills the source list with its signals blocked, so the row handler above does
    // not notice that the choice is gone; the arrow has to be turned off here.
    const auto right1 = [this] {
        if (lists_.Right()) btExec_->setEnabled(true);
        ShowLists();
        btRight_->setEnabled(false);
    };
    connect(btRight_, &QPushButton::clicked, this, right1);
    connect(listOrg_, &QListWidget::itemDoubleClicked, this, right1);
    connect(all, &QPushButton::clicked, this, [this] {
        lists_.Zenken();
        btExec_->setEnabled(true);
        ShowLists();
    });
    // The index is reset with the list, or ShowLists would try to select a row that no longer
    // exists.
    connect(clear, &QPushButton::clicked, this, [this] {
        lists_.ListGenerate.clear();
        lists_.selGenerate = -1;
        ShowLists();
    });
    connect(up, &QPushButton::clicked, this, [this] { lists_.Up(), ShowLists(); });
    connect(down, &QPushButton::clicked, this, [this] { lists_.Down(), ShowLists(); });
    connect(del, &QPushButton::clicked, this, [this] { lists_.Delete(), ShowLists(); });
}

// "入替実行(&J)" and "改行変換".
void THenkanPage::BuildRunRow(QVBoxLayout* v) {
    auto* run = new QHBoxLayout;
    v->addWidget(new QLabel(ToQt("元データは、拡張子が、*.bk という名前のファイルとして保存されます"), this));
    btExec_ = AddButton(this, run, "BtIrekae", "入替実行(&J)");
    btKaigyou_ = AddButton(this, run, "BtKaigyou", "改行変換");
    btKaigyou_->hide();
    run->addStretch();
    v->addLayout(run);
    connect(btExec_, &QPushButton::clicked, this, [this] { BtExecClick(); });
    connect(btKaigyou_, &QPushButton::clicked, this, [this] { BtKaigyouClick(); });
}

void THenkanPage::SetName(const std::string& name) { editFname_->setText(ToQt(name)); }
std::string THenkanPage::Name() const { return FromQt(editFname_->text()); }

void THenkanPage::NameChanged() {
    const std::string name = FromQt(editFname_->text());
    labelFname_->setText(name.empty() ? QString("0") : ToQt(tolvane::DataFileOfName(host_->DataDir(), name)));
}

// Signals are blocked because clear() would report row -1 and overwrite the model's choice. With
// selGenerate at 2, the handler would set it to -1 before the row could be selected again.
void THenkanPage::ShowLists() {
    listOrg_->blockSignals(true);
    listOrg_->clear();
    for (const std::string& s : lists_.ListField) listOrg_->addItem(ToQt(s));
    listOrg_->blockSignals(false);
    listNew_->blockSignals(true);
    listNew_->clear();
    for (const std::string& s : lists_.ListGenerate) listNew_->addItem(ToQt(s));
    if (lists_.selGenerate >= 0) listNew_->setCurrentRow(lists_.selGenerate);
    listNew_->blockSignals(false);
}

void THenkanPage::BtBunsekiClick() {
    NameChanged();
    const std::string path = FromQt(labelFname_->text());
    std::string message, box;
    // A failed read keeps the message of TryRead. The text about the missing name is used only
    // when there is none, as with an empty name, where TryRead is not called at all.
    if (path != "0" && lists_.TryRead(path, "", message, box)) message = "解析完了";
    else if (message.empty()) message = "データ名称が指定されていません";
    host_->SetPanel(0, message);
    ShowLists();
}

bool THenkanPage::BtExecClick() {
    NameChanged();
    const std::string path = FromQt(labelFname_->text());
    std::string message;
    std::vector<int> columns;
    tolvane::SetTensouHairetsu(lists_.ListGenerate, columns);
    int count = 0;
    // An empty name leaves the label at "0". A name that is not a bare file name is refused with
    // the same message, before ReorderDataFile is called.
    if (path == "0" || !pfs::IsBareName(FromQt(editFname_->text()))) {
        Dialogs().MessageBox("データ名称が指定されていません", tolvane::kTitle, mbOK | mbIconWarning);
        return false;
    }
    if (!tolvane::ReorderDataFile(path, lists_.RadioImport, columns, count, message, Progress(host_))) {
        Dialogs().MessageBox(message, tolvane::kTitle, mbOK | mbIconWarning);
        return false;
    }
    host_->SetPanel(0, message);
    return true;
}

bool THenkanPage::BtKaigyouClick() {
    const std::string user = host_->User();
    const std::string name = host_->DataName();
    std::vector<std::string> records;
    std::string message;
    const bool ok = tolvane::DataHenkan(host_->UserRoot(), user, name, records, message, Progress(host_));
    if (ok && host_->Kensaku()) {
        host_->Kensaku()->Model().ListIchiran = records;
        // The old index and fields belong to the replaced list: row 7 of ten records means nothing
        // in a list of four. Both are reset before ShowRecords, which selects the row and enables
        // the delete button from selRecord.
        host_->Kensaku()->Model().selRecord = -1;
        host_->Kensaku()->Model().ListEdit.clear();
        host_->Kensaku()->ShowRecords();
    }
    host_->SetPanel(0, message);
    return ok;
}
