/*
 * Builds the export window and turns its clicks into changes of a TOutModel, which holds both
 * field lists, their ticks and the file name. Data runs in a circle: a button changes the model,
 * ShowLists redraws both lists from it, and ReadChecks copies the user's ticks back. filling_
 * breaks the circle during a redraw, so that refilling a list is not taken for user input.
 * BtExecClick then writes the rows of Query, a statement set from outside, to a file and reports
 * its progress in the status bar.
 */
#include "client/FeOut.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/QtText.h"

TFormOut::TFormOut(QWidget* owner) : QWidget(owner) {
    setObjectName("FormOut");
    setWindowTitle(ToQt("データ出力処理"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 0);

    auto* panel1 = new QWidget(this);
    panel1->setObjectName("Panel1");
    auto* p1 = new QHBoxLayout(panel1);
    p1->setContentsMargins(0, 0, 0, 0);
    p1->addWidget(new QLabel(ToQt("出力対象リスト"), panel1));
    p1->addWidget(new QLabel(ToQt("対象"), panel1));
    count_ = new QLabel("0", panel1);
    count_->setObjectName("LabelKensuu");
    p1->addWidget(count_);
    p1->addWidget(new QLabel(ToQt("件"), panel1));
    QPushButton* b1 = AddButton(panel1, p1, "Button1", "保存ﾌｧｲﾙ名");
    fname_ = AddEdit(panel1, p1, "EditFname");
    fname_->setText(ToQt(model_.name));
    fname_->setMinimumWidth(140);
    exec_ = AddButton(panel1, p1, "BtExec", "実行(&G)");
    QPushButton* b6 = AddButton(panel1, p1, "Button6", "全件");
    right_ = AddButton(panel1, p1, "BtRight", "→");
    QPushButton* b3 = AddButton(panel1, p1, "Button3", "消去");
    title_ = AddCheck(panel1, p1, "CkTitle", "１行目にタイトル表示");
    p1->addStretch();
    v->addWidget(panel1);

    auto* body = new QHBoxLayout;
    main_ = new QListWidget(this);
    main_->setObjectName("CkListMain");
    body->addWidget(main_, 2);
    target_ = new QListWidget(this);
    target_->setObjectName("CkListTarget");
    body->addWidget(target_, 1);
    auto* panel2 = new QWidget(this);
    panel2->setObjectName("Panel2");
    auto* p2 = new QVBoxLayout(panel2);
    p2->setContentsMargins(0, 0, 0, 0);
    QPushButton* b7 = AddButton(panel2, p2, "Button7", "↑");
    QPushButton* b8 = AddButton(panel2, p2, "Button8", "↓");
    QPushButton* b5 = AddButton(panel2, p2, "Button5", "削除");
    QPushButton* b26 = AddButton(panel2, p2, "Button26", "ｾｰﾌﾞ");
    QPushButton* load = AddButton(panel2, p2, "BtLoad", "ﾛｰﾄﾞ");
    p2->addStretch();
    body->addWidget(panel2);
    v->addLayout(body, 1);
    status_ = new QStatusBar(this);
    status_->setObjectName("StatusBar");
    v->addWidget(status_);

    // ShowLists moves the current row too. Without the test its setCurrentRow would count as a
    // click and enable the → button.
    connect(main_, &QListWidget::currentRowChanged, this, [this](int r) {
        if (!filling_) CkListMainClick(r);
    });
    // No test of filling_ is needed here, since ReadChecks makes it itself.
    connect(main_, &QListWidget::itemChanged, this, [this] { ReadChecks(); });
    // The first press of the double click has already made the row current, so mainIndex names it
    // by the time BtRightClick runs.
    connect(main_, &QListWidget::itemDoubleClicked, this, [this] { BtRightClick(); });
    connect(target_, &QListWidget::currentRowChanged, this, [this](int r) {
        if (!filling_) CkListTargetClick(r);
    });
    connect(target_, &QListWidget::itemChanged, this, [this] { ReadChecks(); });
    connect(right_, &QPushButton::clicked, this, [this] { BtRightClick(); });
    connect(b6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(b3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(b7, &QPushButton::clicked, this, [this] { Button7Click(); });
    connect(b8, &QPushButton::clicked, this, [this] { Button8Click(); });
    connect(b5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(b26, &QPushButton::clicked, this, [this] { Button26Click(); });
    connect(load, &QPushButton::clicked, this, [this] { BtLoadClick(); });
    connect(b1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(exec_, &QPushButton::clicked, this, [this] { BtExecClick(); });
    // Connected after the first setText, as that text came from the model. From here on the
    // model's name follows the edit, whether it is typed or set by SetFileName or Button1Click.
    connect(fname_, &QLineEdit::textChanged, this, [this](const QString& t) { model_.name = FromQt(t); });
    // Nothing can be picked or exported yet: → waits for a row in the left list, the export button
    // for a successful Right or for Button6Click.
    exec_->setEnabled(false);
    right_->setEnabled(false);

    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    setGeometry(r.ReadInteger("Window", "fmPopOut.Left", 200), r.ReadInteger("Window", "fmPopOut.Top", 150),
                r.ReadInteger("Window", "fmPopOut.Width", 620), r.ReadInteger("Window", "fmPopOut.Height", 360));
}

void TFormOut::closeEvent(QCloseEvent* e) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteInteger("Window", "fmPopOut.Left", x());
    r.WriteInteger("Window", "fmPopOut.Top", y());
    r.WriteInteger("Window", "fmPopOut.Width", width());
    r.WriteInteger("Window", "fmPopOut.Height", height());
    QWidget::closeEvent(e);
}

// Throws away the widgets' items and rebuilds them from the model, so a tick not yet copied by
// ReadChecks would be lost. The selected rows are restored from the model's indexes as well.
void TFormOut::ShowLists() {
    filling_ = true;
    for (auto [list, items, index] : {std::make_tuple(main_, &model_.main, model_.mainIndex),
                                      std::make_tuple(target_, &model_.target, model_.targetIndex)}) {
        list->clear();
        for (const TOutItem& it : *items) {
            // Giving `list` as the parent appends the item, so row i is model item i. ReadChecks
            // relies on this match.
            auto* item = new QListWidgetItem(ToQt(it.text), list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(it.checked ? Qt::Checked : Qt::Unchecked);
        }
        // An index of -1 leaves the list without a current row.
        list->setCurrentRow(index);
    }
    filling_ = false;
}

// Must not run during a refill. setFlags on a new row already signals a change while the row has
// no tick, and reading it then would clear the model's `checked` before setCheckState has copied
// it.
void TFormOut::ReadChecks() {
    if (filling_) return;
    for (auto [list, items] : {std::make_pair(main_, &model_.main), std::make_pair(target_, &model_.target)})
        for (int i = 0; i < list->count() && i < static_cast<int>(items->size()); ++i)
            (*items)[static_cast<std::size_t>(i)].checked = list->item(i)->checkState() == Qt::Checked;
}

void TFormOut::SetFields(const std::vector<std::string>& fields) {
    model_.SetFields(fields);
    ShowLists();
}

void TFormOut::SetFileName(const std::string& name) { fname_->setText(ToQt(name)); }

void TFormOut::SetCount(int count) { count_->setText(QString::number(count)); }

// Comes from currentRowChanged, so moving with the arrow keys counts as a click too.
void TFormOut::CkListMainClick(int row) {
    model_.mainIndex = row;
    right_->setEnabled(true);
}

void TFormOut::CkListTargetClick(int row) { model_.targetIndex = row; }

void TFormOut::BtRightClick() {
    // Only a successful move turns the export button on; a refused one leaves it as it was.
    if (model_.Right()) exec_->setEnabled(true);
    ShowLists();
}

void TFormOut::Button6Click() {
    ReadChecks();
    model_.All();
    exec_->setEnabled(true);
    ShowLists();
}

// Takes back what the picks had enabled: the export button needs a new pick, and → needs a new row
// chosen in the left list.
void TFormOut::Button3Click() {
    model_.Clear();
    exec_->setEnabled(false);
    right_->setEnabled(false);
    ShowLists();
}

void TFormOut::Button7Click() {
    if (model_.Up()) ShowLists();
}

void TFormOut::Button8Click() {
    if (model_.Down()) ShowLists();
}

void TFormOut::Button5Click() {
    if (model_.Delete()) ShowLists();
}

void TFormOut::Button26Click() {
    std::string status;
    model_.SavePreset(status);
    status_->showMessage(ToQt(status));
}

void TFormOut::BtLoadClick() {
    std::string status;
    model_.LoadPreset(status);
    WriteLog(status);
    ShowLists();
    status_->showMessage(ToQt(status));
}

void TFormOut::Button1Click() {
    std::string path;
    if (!Dialogs().OpenFileName("保存ﾌｧｲﾙ名", model_.outDir, "TEXT,CSV,DATA,EXCEL (*.txt *.csv *.dat *.xls *.sql)",
                                path))
        return;
    // Only the file name is kept and the chosen folder is dropped: /data/out/list.csv gives
    // list.csv. The edit's change signal then carries it into the model.
    fname_->setText(ToQt(pfs::BaseName(path)));
}

std::string TFormOut::StatusText() const { return FromQt(status_->currentMessage()); }

// True only after a complete write. The refusals come before the grid is hidden and the button
// disabled, so they have nothing to restore.
bool TFormOut::BtExecClick() {
    // Takes the ticks as they stand on screen before the field names and captions are built from
    // the model.
    ReadChecks();
    if (model_.name.empty()) {
        ShowMessage("データ名称が指定されていません");
        return false;
    }
    std::string err;
    // Has to come before ExportPath, so that a name with a folder part cannot lead the output
    // elsewhere.
    if (!pfs::IsBareName(model_.name, &err)) {
        ShowMessage("データ名称が不正です: " + err);
        return false;
    }
    const std::string file = model_.ExportPath();
    const std::vector<std::string> names = model_.SetTensouHairetsu();
    const std::vector<std::string> captions = model_.TitleCaptions();
    // Query stays null until the client sets it, which here means that there is no search result
    // to export.
    if (!Query) {
        status_->showMessage(ToQt("検索結果がありません"));
        return false;
    }
    // From here until the write is over the result grid is hidden and the button is off. Both come
    // back on failure too, so an early return must not be put in between.
    if (showResultGrid) showResultGrid(false);
    exec_->setEnabled(false);
    std::string message;
    int written = 0;
    // A null caption list stands for no title line, so the captions are passed only when the box
    // is ticked. `message` and `written` are filled by the call and read for the final status.
    const bool ok = WriteOutFromQuery(*Query, names, title_->isChecked() ? &captions : nullptr, file, message, written,
                                      [this](int n) {
                                          // n is the count so far: 500 shows as "書出完了:500 件".
                                          status_->showMessage(ToQt("書出完了:" + std::to_string(n) + " 件"));
                                          // Paints and timers run; no command starts
                                          // on the query while it is read.
                                          QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                                      });
    exec_->setEnabled(true);
    if (showResultGrid) showResultGrid(true);
    // Success shows the count and the path, as in "出力完了 :120 件 (path)"; failure shows the message
    // of the write.
    status_->showMessage(ToQt(ok ? "出力完了 :" + std::to_string(written) + " 件 (" + file + ")" : message));
    return ok;
}
