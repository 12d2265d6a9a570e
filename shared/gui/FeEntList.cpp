#include "shared/gui/FeEntList.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/registry/Registry.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/SysRoot.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"

namespace {

TFormEntryList* gFormEntryList = nullptr;

}  // namespace

TFormEntryList* EnsureFormEntryList() { return EnsureForm(gFormEntryList, false); }

TFormEntryList::TFormEntryList(QWidget* owner) : QDialog(owner) {
    setObjectName("FormEntryList");
    setWindowTitle(ToQt("エントリ　リスト一覧"));
    WriteLog("FeEntList");
    model_.log = WriteLog;
    auto* box = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(ToQt("ユーザー"), this));
    user_ = new QLineEdit(this);
    user_->setObjectName("EditUser");
    top->addWidget(user_, 1);
    comboUser_ = new QComboBox(this);
    comboUser_->setObjectName("ComboUser");
    for (const char* c : {"", "デモ", "チュートリアル", "モデル"}) comboUser_->addItem(ToQt(c));
    top->addWidget(comboUser_);
    box->addLayout(top);

    auto* options = new QHBoxLayout;
    pgm_ = AddRadioGroup(this, options, "RadioPGM", "", {"ブラウザ", "選択"}, Qt::Horizontal);
    order_ = AddRadioGroup(this, options, "RadioHyouji", "表示順", {"アルファベット", "日付"}, Qt::Horizontal);
    browser_ = AddRadioGroup(this, options, "RadioBrowser", "", {"ブラウザ１", "ブラウザ２"}, Qt::Horizontal);
    module_ = new QCheckBox(ToQt("モジュールを除外"), this);
    module_->setObjectName("CheckModule");
    options->addWidget(module_);
    options->addStretch(1);
    box->addLayout(options);
    qobject_cast<QWidget*>(browser_->parent())->setVisible(false);

    list_ = new QListWidget(this);
    list_->setObjectName("ListEntry");
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->installEventFilter(this);
    box->addWidget(list_, 1);

    popup_ = new QMenu(this);
    popup_->setObjectName("PopupMenu1");
    QAction* del = popup_->addAction(ToQt("削除"));
    del->setObjectName("PopDelete");
    QAction* second = popup_->addAction(ToQt("ブラウザ２"));
    second->setObjectName("PopBrowser2");
    QAction* again = popup_->addAction(ToQt("再表示(&S)"));
    again->setObjectName("PopRelist");
    again->setVisible(false);
    connect(del, &QAction::triggered, this, [this] { DeleteClick(); });
    connect(second, &QAction::triggered, this,
            [this] { OpenEntryInBrowser(model_.User, model_.GetListEntryName(CurrentRow()), true); });
    connect(again, &QAction::triggered, this, [this] { ListEntryFiles(); });
    connect(list_, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { popup_->popup(list_->viewport()->mapToGlobal(p)); });

    auto* buttons = new QHBoxLayout;
    QPushButton* choose = AddButton(this, buttons, "Button1", "選択");
    QPushButton* module = AddButton(this, buttons, "BtModule", "モジュールに登録(&A)");
    btDelete_ = AddButton(this, buttons, "BtDelete", "削除(&D)");
    buttons->addStretch(1);
    btClose_ = AddButton(this, buttons, "BtClose", "閉じる(&C)");
    QPushButton* cancel = AddButton(this, buttons, "BtCancel", "キャンセル(&E)");
    box->addLayout(buttons);
    status_ = new QLabel(this);
    status_->setObjectName("StatusBar1");
    status_->setFrameShape(QFrame::StyledPanel);
    box->addWidget(status_);

    connect(choose, &QPushButton::clicked, this, [this] { done(1); });
    connect(module, &QPushButton::clicked, this, [this] { ModuleClick(); });
    connect(btDelete_, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(btClose_, &QPushButton::clicked, this, [this] { CloseClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    connect(user_, &QLineEdit::returnPressed, this, [this] { ListEntryFiles(); });
    connect(comboUser_, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
        user_->setText(ToQt(TEntryListModel::BuiltInUser(i)));
        ListEntryFiles();
    });
    connect(order_, &QButtonGroup::idClicked, this, [this] { ListEntryFiles(); });
    connect(module_, &QCheckBox::toggled, this, [this] { ListEntryFiles(); });
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { LineClick(list_->row(it)); });
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* it) { LineDoubleClick(list_->row(it)); });

    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    setGeometry(r.ReadInteger("Window", "fmEntryList.Left", 100), r.ReadInteger("Window", "fmEntryList.Top", 100),
                r.ReadInteger("Window", "fmEntryList.Width", 560), r.ReadInteger("Window", "fmEntryList.Height", 420));
    model_.User = r.ReadString("Setting", "fmEntryList.User", DefaultUserName());
    model_.RadioHyouji = r.ReadInteger("Setting", "fmEntryList.RadioHyouji", 0) == 1 ? 1 : 0;
    model_.RadioBrowser = r.ReadInteger("Setting", "fmEntryList.RadioBrowser", 0) == 1 ? 1 : 0;
    model_.CheckModule = r.ReadInteger("Setting", "fmEntryList.Module", 7) != 7;
    model_.RadioPGM = 1;
    btClose_->setVisible(false);
    ModelToControls();
}

void TFormEntryList::ModelToControls() {
    const QSignalBlocker blockCheck(module_);
    user_->setText(ToQt(model_.User));
    if (QAbstractButton* b = pgm_->button(model_.RadioPGM)) b->setChecked(true);
    if (QAbstractButton* b = order_->button(model_.RadioHyouji)) b->setChecked(true);
    if (QAbstractButton* b = browser_->button(model_.RadioBrowser)) b->setChecked(true);
    module_->setChecked(model_.CheckModule);
}

void TFormEntryList::ListEntryFiles() {
    model_.User = FromQt(user_->text());
    model_.RadioPGM = std::max(0, pgm_->checkedId());
    model_.RadioHyouji = std::max(0, order_->checkedId());
    model_.RadioBrowser = std::max(0, browser_->checkedId());
    model_.CheckModule = module_->isChecked();
    model_.ListEntryFiles();
    ShowLines();
}

void TFormEntryList::ShowLines() {
    list_->clear();
    for (const TEntryListLine& l : model_.Lines()) list_->addItem(ToQt(l.line));
    SetStatus(model_.Status);
}

int TFormEntryList::CurrentRow() const { return list_->currentRow(); }
std::string TFormEntryList::StatusText() const { return FromQt(status_->text()); }
void TFormEntryList::SetStatus(const std::string& text) { status_->setText(ToQt(text)); }
void TFormEntryList::SetDeleteVisible(bool visible) { btDelete_->setVisible(visible); }

void TFormEntryList::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    ListEntryFiles();
}

void TFormEntryList::LineClick(int row) {
    model_.Choose(row);
    SetStatus(model_.Status);
    if (model_.Mode == 1 && links.mode1Entry && !model_.Chosen.empty()) links.mode1Entry(model_.Chosen);
}

void TFormEntryList::LineDoubleClick(int row) {
    LineClick(row);
    if (pgm_->checkedId() == 1) {
        done(1);
    } else {
        OpenEntryInBrowser(model_.User, model_.GetListEntryName(row), false);
    }
}

void TFormEntryList::CloseClick() {
    if (links.closeOnly) {
        done(2);
    } else if (model_.Mode != 1 && pgm_->checkedId() == 1) {
        done(1);
    } else if (model_.Mode != 1 && pgm_->checkedId() == 0) {
        OpenEntryInBrowser(model_.User, model_.GetListEntryName(CurrentRow()), false);
    } else {
        done(2);
    }
}

void TFormEntryList::CancelClick() { done(2); }

void TFormEntryList::ModuleClick() {
    std::string box;
    const std::string folder = links.moduleDir ? links.moduleDir() : std::string();
    if (!model_.RegisterModule(folder, box) && !box.empty()) ShowMessage(box);
    SetStatus(model_.Status);
}

void TFormEntryList::DeleteClick() {
    std::vector<int> rows;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->isSelected()) rows.push_back(i);
    if (!rows.empty() &&
        !ConfirmYesNo("選択したエントリ " + std::to_string(rows.size()) + " 件を削除しますか？", "削除"))
        return;
    model_.SakujoEntryList(rows);
    ShowLines();
}

void TFormEntryList::CtrlDelete() {
    const int row = CurrentRow();
    const std::string entry = model_.GetListEntryName(row);
    if (entry.empty() || !ConfirmYesNo("エントリ " + entry + " を削除しますか？", "削除")) return;
    model_.DeleteEntryNow(row);
    delete list_->takeItem(row);
}

void TFormEntryList::OpenEntryInBrowser(const std::string& user, const std::string& entry, bool second) {
    if (entry.empty()) return;
    const std::string address = MakeEntryURL(links.host ? links.host() : std::string(),
                                             links.entryProgram ? links.entryProgram() : std::string(), user,
                                             entry);
    SetStatus(address);
    const auto& start = second || browser_->checkedId() == 1 ? links.execBrowser2 : links.execBrowser;
    if (start) start(address);
}

bool TFormEntryList::eventFilter(QObject* watched, QEvent* e) {
    if (watched == list_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
            CtrlDelete();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            LineClick(CurrentRow());
            done(1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TFormEntryList::done(int result) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    const QRect g = geometry();
    r.WriteInteger("Window", "fmEntryList.Left", g.x());
    r.WriteInteger("Window", "fmEntryList.Top", g.y());
    r.WriteInteger("Window", "fmEntryList.Width", g.width());
    r.WriteInteger("Window", "fmEntryList.Height", g.height());
    r.WriteString("Setting", "fmEntryList.User", FromQt(user_->text()));
    r.WriteInteger("Setting", "fmEntryList.RadioPGM", std::max(0, pgm_->checkedId()));
    r.WriteInteger("Setting", "fmEntryList.RadioHyouji", std::max(0, order_->checkedId()));
    r.WriteInteger("Setting", "fmEntryList.RadioBrowser", std::max(0, browser_->checkedId()));
    r.WriteInteger("Setting", "fmEntryList.Module", module_->isChecked() ? 6 : 7);
    QDialog::done(result);
}
