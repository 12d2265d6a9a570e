/*
 * Searches text records and edits them field by field. Each step feeds the next through model_: a
 * search fills the record list, a chosen record fills the field list, and a chosen field fills the
 * line editor and the dialog koumoku_. An edited field goes back into the model first and reaches
 * the stored record only through the change or insert command. The Show methods redraw the lists
 * from the model with signals blocked, and the buttons are switched on as each step becomes
 * possible. EntryChosen prepares the page by passing the entry's data names to the host and
 * loading the headings.
 */
#include "datamanager/FeKensaku.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "datamanager/FeKoumoku.h"
#include "datamanager/PageHost.h"
#include "shared/core/pgTextDB.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/QtText.h"

namespace {

// Enter in a widget runs `enter` (the widget keeps every other key).
class EnterFilter : public QObject {
public:
    EnterFilter(QObject* parent, std::function<void()> enter) : QObject(parent), enter_(std::move(enter)) {}

protected:
    // Covers both the main Return key and the keypad Enter. Returning true swallows the key press,
    // so the widget does not act on it as well.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                enter_();
                return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> enter_;
};

// The widget is the filter's parent, so Qt deletes the filter together with it and nobody has to
// keep the pointer.
void OnEnter(QWidget* w, std::function<void()> enter) { w->installEventFilter(new EnterFilter(w, std::move(enter))); }

}  // namespace

TKensakuPage::TKensakuPage(TPageHost* host, QWidget* parent) : QWidget(parent), host_(host) {
    model_.userRoot = host->UserRoot();
    model_.log = WriteLog;
    model_.pump = [] { QCoreApplication::processEvents(); };
    model_.status = [host](int panel, const std::string& text) { host->SetPanel(panel, text); };
    model_.logWindow = [](const std::string& line) { WriteLog(line); };
    koumoku_ = new TFormKoumoku(this);
    // KoumokuField turns the dialog's text into a field value before the model takes it, the way
    // back from KoumokuLines in FieldClicked. When the model refuses the value, list and button
    // stay as they are.
    koumoku_->OnUpdate([this](const std::string& text) {
        if (!model_.TakeField(tolvane::KoumokuField(text))) return;
        ShowFields();
        btHenkou_->setEnabled(model_.changeEnabled);
    });

    auto* v = new QVBoxLayout(this);
    BuildSearchRow(v);
    BuildLists(v);
    BuildButtons(v);
    // Nothing is chosen yet. Delete waits for a record, update and display for a field, and change
    // for a field value that the model has taken.
    btKoushin_->setEnabled(false);
    btHyouji_->setEnabled(false);
    btHenkou_->setEnabled(false);
    btSakujo_->setEnabled(false);
}

// The keywords, their command and how they combine.
void TKensakuPage::BuildSearchRow(QVBoxLayout* v) {
    auto* search = new QHBoxLayout;
    editKeyword_ = AddEdit(this, search, "EditKeyword");
    OnEnter(editKeyword_, [this] { BtKensakuClick(); });
    connect(AddButton(this, search, "BtKensaku", "検索(&S)"), &QPushButton::clicked, this, [this] { BtKensakuClick(); });
    connect(AddButton(this, search, "BtKeyClear", "消去"), &QPushButton::clicked, editKeyword_, &QLineEdit::clear);
    radioJouken_ = AddRadioGroup(this, search, "RadioJouken", "条件", {"AND", "OR"}, Qt::Horizontal);
    radioJouken_->button(0)->setChecked(true);
    // Id 1 is "OR". idClicked is sent for user clicks only, so checking "AND" above does not run
    // this handler.
    connect(radioJouken_, &QButtonGroup::idClicked, this, [this](int i) { model_.orMode = i == 1; });
    checkKakuchou_ = AddCheck(this, search, "CheckKakuchou", "拡張");
    v->addLayout(search);
}

// The records found; the fields of the chosen one, the headings beside them,
// and the editor of one field.
void TKensakuPage::BuildLists(QVBoxLayout* v) {
    auto* lists = new QHBoxLayout;
    listIchiran_ = new QListWidget(this);
    listIchiran_->setObjectName("ListIchiran");
    listIchiran_->setFixedWidth(271);
    lists->addWidget(listIchiran_);
    // The field column has the stretch, so narrowing the record list from 271 to 100 gives the
    // fields the freed width.
    connect(checkKakuchou_, &QCheckBox::toggled, this,
            [this](bool on) { listIchiran_->setFixedWidth(on ? 100 : 271); });
    connect(listIchiran_, &QListWidget::currentRowChanged, this, [this](int row) { RecordClicked(row); });
    auto* fields = new QVBoxLayout;
    auto* fieldRow = new QHBoxLayout;
    memoIndex_ = new QPlainTextEdit(this);
    memoIndex_->setObjectName("MemoIndex");
    memoIndex_->setFixedWidth(98);
    memoIndex_->setReadOnly(true);
    fieldRow->addWidget(memoIndex_);
    listEdit_ = new QListWidget(this);
    listEdit_->setObjectName("ListEdit");
    listEdit_->setContextMenuPolicy(Qt::CustomContextMenu);
    fieldRow->addWidget(listEdit_, 1);
    fields->addLayout(fieldRow, 1);
    connect(listEdit_, &QListWidget::currentRowChanged, this, [this](int row) { FieldClicked(row); });
    connect(listEdit_, &QListWidget::itemDoubleClicked, this, [this] { ShowKoumoku(); });
    OnEnter(listEdit_, [this] { ShowKoumoku(); });
    connect(listEdit_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // exec() waits for the choice and returns null when the menu is dismissed, so nothing
        // opens then.
        QMenu menu;
        QAction* memo = menu.addAction(ToQt("メモ編集"));
        if (menu.exec(listEdit_->mapToGlobal(at)) == memo) ShowKoumoku();
    });
    labelMidashi_ = new QLabel(this);
    labelMidashi_->setObjectName("LabelMidashi");
    fields->addWidget(labelMidashi_);
    auto* editRow = new QHBoxLayout;
    editLine_ = AddEdit(this, editRow, "EditLine");
    // The focus goes back to the field list even if the model refuses the text, so the next field
    // can be reached with the arrow keys.
    OnEnter(editLine_, [this] {
        BtKoushinClick();
        listEdit_->setFocus();
    });
    btKoushin_ = AddButton(this, editRow, "BtKoushin", "更新(&K)");
    btHyouji_ = AddButton(this, editRow, "BtHyoujiP", "表示(&P)");
    connect(btKoushin_, &QPushButton::clicked, this, [this] { BtKoushinClick(); });
    connect(btHyouji_, &QPushButton::clicked, this, [this] { ShowKoumoku(); });
    fields->addLayout(editRow);
    lists->addLayout(fields, 1);
    v->addLayout(lists, 1);
}

// The record commands, the check and its limit.
void TKensakuPage::BuildButtons(QVBoxLayout* v) {
    auto* buttons = new QHBoxLayout;
    btHenkou_ = AddButton(this, buttons, "BtHenkou", "変更(&U)");
    connect(btHenkou_, &QPushButton::clicked, this, [this] { BtHenkouClick(); });
    connect(AddButton(this, buttons, "BtShinki", "新規登録(&I)"), &QPushButton::clicked, this,
            [this] { BtShinkiClick(); });
    btSakujo_ = AddButton(this, buttons, "BtSakujo", "削除(&D)");
    connect(btSakujo_, &QPushButton::clicked, this, [this] { BtSakujoClick(); });
    buttons->addStretch();
    connect(AddButton(this, buttons, "BtCheck", "チェック(&C)"), &QPushButton::clicked, this,
            [this] { BtCheckClick(); });
    spLimit_ = new QSpinBox(this);
    spLimit_->setObjectName("SpLimit");
    spLimit_->setRange(0, 999999);
    spLimit_->setValue(3);
    buttons->addWidget(spLimit_);
    v->addLayout(buttons);
}

// These read the host at each call, so a command uses what the host holds at that moment and not a
// copy kept here.
std::string TKensakuPage::User() const { return host_->User(); }
std::string TKensakuPage::Entry() const { return host_->Entry(); }
std::string TKensakuPage::DataName() const {
    return host_->DataName();
}

// Without the block, clear() and setCurrentRow() would run RecordClicked and change the selection
// in the model while it is being drawn. The fields are redrawn too, since they depend on the
// record.
void TKensakuPage::ShowRecords() {
    listIchiran_->blockSignals(true);
    listIchiran_->clear();
    for (const std::string& line : model_.ListIchiran) listIchiran_->addItem(ToQt(line));
    if (model_.selRecord >= 0) listIchiran_->setCurrentRow(model_.selRecord);
    listIchiran_->blockSignals(false);
    ShowFields();
    btSakujo_->setEnabled(model_.selRecord >= 0);
}

void TKensakuPage::ShowFields() {
    listEdit_->blockSignals(true);
    listEdit_->clear();
    for (const std::string& f : model_.ListEdit) listEdit_->addItem(ToQt(f));
    // The row is selected again with signals still blocked; otherwise FieldClicked would run and
    // refill the line editor and the dialog.
    if (model_.selField >= 0) listEdit_->setCurrentRow(model_.selField);
    listEdit_->blockSignals(false);
}

std::string TKensakuPage::Keyword() const { return FromQt(editKeyword_->text()); }

void TKensakuPage::BtKensakuClick() {
    model_.userRoot = host_->UserRoot();
    model_.Kensaku(User(), DataName(), FromQt(editKeyword_->text()));
    ShowRecords();
    btHenkou_->setEnabled(false);
}

void TKensakuPage::RecordClicked(int row) {
    model_.SelectRecord(row);
    ShowFields();
    btSakujo_->setEnabled(model_.selRecord >= 0);
    // A change not yet saved belonged to the record just left, and no field of the new one has
    // been clicked, so all three commands go off.
    btHenkou_->setEnabled(false);
    btHyouji_->setEnabled(false);
    btKoushin_->setEnabled(false);
}

// Fills the line editor and the dialog together, even while the dialog is hidden, so ShowKoumoku
// only has to show it.
void TKensakuPage::FieldClicked(int row) {
    std::string text;
    if (!model_.SelectField(row, text)) return;
    editLine_->setText(ToQt(text));
    koumoku_->SetLines(tolvane::KoumokuLines(text));
    // Headings are matched to fields by row and may be fewer: with three headings, row 2 shows the
    // third and row 3 an empty label. A row accepted by SelectField is taken as not negative.
    labelMidashi_->setText(row < static_cast<int>(midashi_.size()) ? ToQt(midashi_[row]) : QString());
    btKoushin_->setEnabled(true);
    btHyouji_->setEnabled(true);
}

// Changes the field in the model only; saving is left to BtHenkouClick or BtShinkiClick.
void TKensakuPage::BtKoushinClick() {
    if (!model_.TakeField(FromQt(editLine_->text()))) return;
    ShowFields();
    btHenkou_->setEnabled(true);
}

void TKensakuPage::BtHenkouClick() {
    std::string message;
    if (model_.SaveTextRecord(kTextDBChange, message)) {
        host_->SetPanel(0, "変更完了");
        ShowRecords();
        // The change is saved, so the button waits for the next edited field. After a failure it
        // stays on and the user can try again.
        btHenkou_->setEnabled(false);
    } else {
        Dialogs().MessageBox(message, tolvane::kTitle, mbOK | mbIconWarning);
    }
}

void TKensakuPage::BtShinkiClick() {
    std::string message;
    if (model_.SaveTextRecord(kTextDBInsert, message)) {
        host_->SetPanel(0, "登録完了");
        ShowRecords();
    } else {
        Dialogs().MessageBox(message, tolvane::kTitle, mbOK | mbIconWarning);
    }
}

void TKensakuPage::BtSakujoClick() {
    std::string message;
    // A deletion that returns false without a message leaves the panel text as it was.
    if (model_.DeleteTextRecord(message) || !message.empty()) host_->SetPanel(0, message);
    ShowRecords();
    listIchiran_->setFocus();
}

void TKensakuPage::ShowKoumoku() {
    // Without a chosen field the edited text would have no place to go. The dialog is not modal,
    // so raise() brings one that is already open to the front.
    if (model_.selField < 0) return;
    koumoku_->show();
    koumoku_->raise();
}

void TKensakuPage::BtCheckClick() {
    host_->SetPanel(0, "");
    // The memo is emptied before the check, so lines from an earlier run do not mix with the new
    // ones.
    EnsureFormMemo()->ClearClick();
    int failures = 0;
    std::string message;
    if (!model_.Check(User(), Entry(), spLimit_->value(), failures, message)) {
        host_->SetPanel(0, message);
        return;
    }
    if (failures > 0) EnsureFormMemo()->show();
    host_->SetPanel(0, message);
}

bool TKensakuPage::EntryChosen() {
    std::vector<std::string> names;
    int radio = -1;
    std::string message;
    const bool ok = model_.EntryKaiseki(User(), Entry(), names, radio, message);
    // The host gets the names first because LoadMidashi asks it for the data name. It is also
    // called when the analysis failed, with ok telling it so.
    host_->ShowDataNames(ok, names, radio);
    // The headings file's message ("読込完了:" or "読込失敗:" and its path)
    // follows the analysis's.
    if (ok) LoadMidashi(message);
    host_->SetPanel(0, message);
    return ok;
}

void TKensakuPage::LoadMidashi(std::string& message) {
    // Cleared first, so headings of the previous data name do not stay beside the new fields.
    midashi_.clear();
    host_->Db()->LoadMidashi(DataName(), midashi_, message);
    std::string text;
    for (const std::string& line : midashi_) text += line + "\n";
    memoIndex_->setPlainText(ToQt(text));
}
