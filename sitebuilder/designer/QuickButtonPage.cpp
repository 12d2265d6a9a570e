/*
 * Edits the button list of the quick-edit model in two ways: rows generated from pattern choices,
 * or the fields of a single button. The widgets and q_.submit are kept in step by FillArea, which
 * loads the widgets, and ControlsToArea, which reads them back. Moving, deleting, adding and
 * updating rows are passed to commands_ with kQuickButton as the list. ReflectPatterns and
 * AdjustLinks instead change q_.lists themselves and then call ListToControls to redraw.
 */
#include "sitebuilder/designer/QuickButtonPage.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "shared/gui/FormControls.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/model/QuickEdit.h"
#include "sitebuilder/designer/model/QuickEditModel.h"

namespace {

// The headings in column order. The fixed size makes the compiler reject a fourteenth text, but a
// missing one would silently become a null pointer.
const char* const kButtonHeaders[13] = {"種類", "連動", "値", "ﾊﾟﾗﾒｰﾀ", "MAX", "属性", "関連（識別）",
                                        "必須", "非表示", "ﾌｧｲﾙ", "行", "列", "ix"};

}  // namespace

TQuickButtonPage::TQuickButtonPage(TQuickEditModel& q, TQuickListCommands& commands, QWidget* parent)
    : TQuickListPage(q, commands, kQuickButton, "TabButton", "LvSubmit", kButtonHeaders, parent) {
    // Added to the box before the tabs, so the row buttons sit above them.
    BuildRowButtons();
    // Must exist before BuildPattern and BuildKobetsu run, because both use it as the parent of
    // their page.
    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageButton");
    box_->addWidget(pages_);
    pages_->addTab(BuildPattern(), ToQt("パターンによる指定"));
    pages_->addTab(BuildKobetsu(), ToQt("個別の指定"));
    pages_->setCurrentIndex(0);
}

void TQuickButtonPage::BuildRowButtons() {
    auto* rowButtons = new QHBoxLayout;
    QPushButton* up = AddButton(this, rowButtons, "Button21", "↑");
    QPushButton* down = AddButton(this, rowButtons, "Button22", "↓");
    QPushButton* del = AddButton(this, rowButtons, "Button23", "削除");
    QPushButton* all = AddButton(this, rowButtons, "Button16", "全消去");
    rowButtons->addStretch(1);
    box_->addLayout(rowButtons);
    // The flag gives the direction: true moves up, false moves down.
    connect(up, &QPushButton::clicked, this, [this] { commands_.MoveClick(kQuickButton, true); });
    connect(down, &QPushButton::clicked, this, [this] { commands_.MoveClick(kQuickButton, false); });
    connect(del, &QPushButton::clicked, this, [this] { commands_.DeleteClick(kQuickButton); });
    connect(all, &QPushButton::clicked, this, [this] { commands_.AllEraseClick(kQuickButton); });
}

QWidget* TQuickButtonPage::BuildPattern() {
    auto* pattern = new QWidget(pages_);
    pattern->setObjectName("TabPattern");
    auto* pbox = new QHBoxLayout(pattern);
    radioKoushin_ = AddRadioGroup(pattern, pbox, "RadioKoushin", "更新パターン",
                                  {"不要", "登録専用", "更新（ﾊﾟｽﾜｰﾄﾞ無)", "更新（ﾊﾟｽﾜｰﾄﾞ有)"}, Qt::Vertical);
    radioData_ = AddRadioGroup(pattern, pbox, "RadioDataHyouji", "データ表示", {"不要", "一覧表示", "出力編集"},
                               Qt::Vertical);
    radioMail_ = AddRadioGroup(pattern, pbox, "RadioBtMail", "メール転送", {"不要", "転送を行う"}, Qt::Vertical);
    radioKensaku_ = AddRadioGroup(pattern, pbox, "RadioKensaku", "検索・ソート",
                                  {"不要", "検索", "検索 ＆ 条件", "ソート表示"}, Qt::Vertical);
    // The radio groups' boxes are their button groups' parents.
    qobject_cast<QWidget*>(radioKensaku_->parent())
        ->setToolTip(ToQt("検索 + 条件 の場合、検索ボタンの他に　AND,OR ラジオボタンと降順表示チェックボックスが追加されます"));
    QButtonGroup* gaibu = AddRadioGroup(pattern, pbox, "RadioGaibu", "外部プログラム", {"不要"}, Qt::Vertical);
    // This group is shown greyed out with its single choice. It has no member, and ReflectPatterns
    // does not read it.
    qobject_cast<QWidget*>(gaibu->parent())->setEnabled(false);
    // Starts each group on the button with id 0, "不要", so reflecting without a choice asks for no
    // pattern. A group without an id 0 would give a null pointer here.
    for (QButtonGroup* g : {radioKoushin_, radioData_, radioMail_, radioKensaku_, gaibu}) g->button(0)->setChecked(true);
    auto* pright = new QVBoxLayout;
    tsuika_ = AddCheck(pattern, pright, "CheckTsuika", "追加モード");
    QPushButton* reflect = AddButton(pattern, pright, "Button9", "パターンを反映");
    pright->addStretch(1);
    pbox->addLayout(pright);
    connect(reflect, &QPushButton::clicked, this, [this] { ReflectPatterns(); });
    return pattern;
}

QWidget* TQuickButtonPage::BuildKobetsu() {
    auto* kobetsu = new QWidget(pages_);
    kobetsu->setObjectName("TabKobetsu");
    auto* grid = new QGridLayout(kobetsu);
    // The null layout leaves the placing to the grid calls below. Qt's default tab order follows
    // the order of creation, so moving these lines also changes how the Tab key walks through the
    // fields.
    attr_ = AddCombo(kobetsu, nullptr, "ComboBtZoku", true);
    value_ = AddEdit(kobetsu, nullptr, "EditBtValue");
    kanren_ = AddEdit(kobetsu, nullptr, "EditBtKanren");
    option_ = AddEdit(kobetsu, nullptr, "EditBtOption");
    QPushButton* rendou = AddButton(kobetsu, nullptr, "Button27", "連動");
    parm_ = AddEdit(kobetsu, nullptr, "EditBtParm");
    msg_ = AddEdit(kobetsu, nullptr, "EditBtLen");
    hissu_ = AddCheck(kobetsu, nullptr, "CkBtHissu", "必須");
    hide_ = AddCheck(kobetsu, nullptr, "CkBtHide", "非表示");
    grid->addWidget(new QLabel(ToQt("属性"), kobetsu), 0, 0);
    grid->addWidget(attr_, 0, 1);
    grid->addWidget(new QLabel(ToQt("値"), kobetsu), 0, 2);
    grid->addWidget(value_, 0, 3);
    grid->addWidget(new QLabel(ToQt("関連"), kobetsu), 0, 4);
    grid->addWidget(kanren_, 0, 5);
    grid->addWidget(new QLabel(ToQt("連動"), kobetsu), 1, 0);
    grid->addWidget(option_, 1, 1);
    grid->addWidget(rendou, 1, 2);
    grid->addWidget(new QLabel("Parm", kobetsu), 1, 3);
    grid->addWidget(parm_, 1, 4);
    grid->addWidget(new QLabel("Msg", kobetsu), 2, 0);
    // The grid is six columns wide. In row 2 the label takes column 0, this box columns 1 and 2,
    // and the flags and file buttons columns 3 to 5; the button row beneath spans all six.
    grid->addWidget(msg_, 2, 1, 1, 2);
    auto* checks = new QHBoxLayout;
    checks->addWidget(hissu_);
    checks->addWidget(hide_);
    const char* files[kFiles] = {"BtFile1", "BtFile2", "BtFile3"};
    // The array counts from 0 and the button numbers from 1: file_[0] is "BtFile1" with number 1.
    // The index is the same one used for the model's file flags.
    for (int k = 0; k < kFiles; ++k) file_[k] = FileButton(kobetsu, checks, files[k], k + 1);
    grid->addLayout(checks, 2, 3, 1, 3);
    connect(rendou, &QPushButton::clicked, this, [this] { commands_.RendouClick(); });
    BuildKobetsuButtons(kobetsu, grid);
    return kobetsu;
}

void TQuickButtonPage::BuildKobetsuButtons(QWidget* kobetsu, QGridLayout* grid) {
    auto* buttons = new QHBoxLayout;
    QPushButton* update = AddButton(kobetsu, buttons, "BtBtUpdate", "更新");
    QPushButton* clear = AddButton(kobetsu, buttons, "Button25", "消去");
    QPushButton* add = AddButton(kobetsu, buttons, "Button8", "追加(&I)");
    QPushButton* adjust = AddButton(kobetsu, buttons, "Button26", "調整");
    buttons->addStretch(1);
    grid->addLayout(buttons, 3, 0, 1, 6);
    SetUpdateButton(update);
    connect(update, &QPushButton::clicked, this, [this] { commands_.UpdateClick(kQuickButton); });
    // The model's area is reset first and the widgets are then loaded from it; the other way round
    // they would show the old values again. The button list itself is not written here.
    connect(clear, &QPushButton::clicked, this, [this] {  // ClearSubmitArea
        q_.submit = TSubmitArea{};
        AreaToControls();
    });
    connect(add, &QPushButton::clicked, this, [this] { commands_.AddClick(kQuickButton); });
    connect(adjust, &QPushButton::clicked, this, [this] { AdjustLinks(); });
}

// Reads the box itself, so text typed but not yet copied to q_.submit is included. SetLinkage
// likewise changes just the box, and the model follows at the next ControlsToArea.
std::string TQuickButtonPage::Linkage() const { return FromQt(option_->text()); }
void TQuickButtonPage::SetLinkage(const std::string& linkage) { option_->setText(ToQt(linkage)); }

void TQuickButtonPage::ReflectPatterns() {
    TButtonPatterns choice;
    // checkedId gives -1 when nothing is checked; max turns that into 0, the same as "不要". The
    // same holds for the three groups below.
    choice.koushin = std::max(radioKoushin_->checkedId(), 0);
    choice.dataHyouji = std::max(radioData_->checkedId(), 0);
    choice.mail = std::max(radioMail_->checkedId(), 0);
    choice.kensaku = std::max(radioKensaku_->checkedId(), 0);
    choice.tsuika = tsuika_->isChecked();
    std::string status;
    ReflectButtonPatterns(choice, q_.lists[kQuickButton], status);
    // The list may have new rows, so an old index could point at a different button. The selection
    // is dropped before the redraw so that ListToControls sees -1.
    q_.listIndex[kQuickButton] = -1;
    ListToControls();
    // An empty status leaves the text shown before in place.
    if (!status.empty()) commands_.SetStatus(status);
}

void TQuickButtonPage::AdjustLinks() {
    // Works on the rows in the model and, unlike ReflectPatterns, leaves the selected index as it
    // was.
    AdjustButtonLinks(q_.lists[kQuickButton]);
    ListToControls();
}

// The mirror of ControlsToArea. A field added to one must be added to the other, or its value is
// lost or goes stale when switching between buttons.
void TQuickButtonPage::FillArea() {
    const TSubmitArea& a = q_.submit;
    attr_->setCurrentText(ToQt(a.attribute));
    value_->setText(ToQt(a.value));
    kanren_->setText(ToQt(a.relation));
    option_->setText(ToQt(a.linkage));
    parm_->setText(ToQt(a.parameter));
    msg_->setText(ToQt(a.message));
    hissu_->setChecked(a.required);
    hide_->setChecked(a.hidden);
    for (int k = 0; k < kFiles; ++k) file_[k]->setChecked(a.file[k]);
}

void TQuickButtonPage::ControlsToArea() {
    // A reference into the shared model, so the assignments change q_.submit directly. The list
    // row is not touched here.
    TSubmitArea& a = q_.submit;
    a.attribute = FromQt(attr_->currentText());
    a.value = FromQt(value_->text());
    a.relation = FromQt(kanren_->text());
    a.linkage = FromQt(option_->text());
    a.parameter = FromQt(parm_->text());
    a.message = FromQt(msg_->text());
    a.required = hissu_->isChecked();
    a.hidden = hide_->isChecked();
    for (int k = 0; k < kFiles; ++k) a.file[k] = file_[k]->isChecked();
}
