/*
 * Builds the edit area and buttons of the input item page and moves the area between its controls
 * and q_.input. The base page owns the list and calls FillArea through AreaToControls when a row
 * is shown; ControlsToArea is the way back, and the page does not call it itself. A kind picked by
 * the user runs KindChosen, which refills the attributes and lets the model set the lengths. The
 * same change made while the area is being filled is ignored by means of Loading. Most buttons
 * just pass the page number on to the dialog's commands.
 */
#include "sitebuilder/designer/QuickInputPage.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "shared/core/ItemKinds.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/model/QuickEditModel.h"

namespace {

// One header for each of the kColumns columns of the list; the base constructor takes an array of
// exactly 13, so a changed count does not compile.
const char* const kInputHeaders[13] = {"種類", "ｵﾌﾟｼｮﾝ", "値", "表示長", "入力長", "属性", "関連（識別）",
                                       "必須", "非表示", "ﾌｧｲﾙ", "行", "列", "ix"};
// The kinds whose attribute texts ComboSelected offers.
// The kinds whose attribute list the page offers.
bool ListsAttributes(TItemKind kind) {
    switch (kind) {
        case KIND_TEXT:
        case KIND_RDGRP:
        case KIND_CHECK:
        case KIND_MEMO:
        case KIND_OUTPUT:
        case KIND_SELECT:
        case KIND_LABEL:
        case KIND_SUBMIT: return true;
        default: return false;
    }
}
// The number of kKeyMarks entries offered in the key box; it must not exceed the size of that
// table, as BuildFields indexes it up to this count.
constexpr int kKeyMarkCount = 5;

}  // namespace

TQuickInputPage::TQuickInputPage(TQuickEditModel& q, TQuickListCommands& commands, QWidget* parent)
    : TQuickListPage(q, commands, kQuickInput, "TabInput", "LvInput", kInputHeaders, parent) {
    box_->addLayout(BuildFields());
    box_->addLayout(BuildButtons());
    // Connected after BuildFields, so that filling the kind box there does not run KindChosen. The
    // Loading check matters because FillArea sets the kind before the lengths: without it
    // KindChosen would copy the previous row's length boxes into q_.input, and the new row's
    // lengths would be lost.
    connect(kind_, &QComboBox::currentTextChanged, this, [this](const QString& k) {
        if (!Loading()) KindChosen(FromQt(k));
    });
}

QGridLayout* TQuickInputPage::BuildFields() {
    kind_ = AddCombo(this, nullptr, "ComboInputItem", false);
    // An adapter that lets SetupDisplay work on the Qt combo through the TComboItems interface,
    // without knowing Qt.
    struct Items : TComboItems {
        QComboBox* c;
        explicit Items(QComboBox* box) : c(box) {}
        void Clear() override { c->clear(); }
        void Add(const std::string& text) override { c->addItem(ToQt(text)); }
        void SetItemIndex(int index) override { c->setCurrentIndex(index); }
    } items(kind_);
    SetupDisplay(items, false);
    attr_ = AddCombo(this, nullptr, "ComboZokusei", true);
    key_ = AddCombo(this, nullptr, "ComboKEY", true);
    for (int k = 0; k < kKeyMarkCount; ++k) key_->addItem(ToQt(kKeyMarks[k].text));
    // Every kind and key shows whole, its list without a scroll bar.
    for (QComboBox* c : {kind_, key_}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // Never below 10, which is also Qt's default: the five key marks get 10, while a list of
        // 14 entries would get 14.
        c->setMaxVisibleItems(std::max(c->count(), 10));
    }
    value_ = AddEdit(this, nullptr, "EditValue");
    kanren_ = AddEdit(this, nullptr, "EditKanren");
    row_ = AddEdit(this, nullptr, "EditGyou");
    column_ = AddEdit(this, nullptr, "EditRetsu");
    len_ = AddEdit(this, nullptr, "EditLen");
    max_ = AddEdit(this, nullptr, "EditMax");
    lenLabel_ = new QLabel(ToQt("表示長"), this);
    maxLabel_ = new QLabel(ToQt("入力長"), this);
    hissu_ = AddCheck(this, nullptr, "CheckHissu", "必須");
    hide_ = AddCheck(this, nullptr, "CheckHide", "非表示");
    cookie_ = AddCheck(this, nullptr, "CheckCookie", "クッキー");
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(ToQt("種類"), this), 0, 0);
    grid->addWidget(kind_, 0, 1);
    grid->addWidget(new QLabel(ToQt("属性"), this), 0, 2);
    grid->addWidget(attr_, 0, 3);
    grid->addWidget(new QLabel(ToQt("キー"), this), 0, 4);
    grid->addWidget(key_, 0, 5);
    grid->addWidget(new QLabel(ToQt("値"), this), 1, 0);
    grid->addWidget(value_, 1, 1);
    grid->addWidget(new QLabel(ToQt("関連"), this), 1, 2);
    grid->addWidget(kanren_, 1, 3);
    grid->addWidget(new QLabel(ToQt("行／列"), this), 1, 4);
    auto* place = new QHBoxLayout;
    place->addWidget(row_);
    place->addWidget(column_);
    grid->addLayout(place, 1, 5);
    grid->addWidget(lenLabel_, 2, 0);
    grid->addWidget(len_, 2, 1);
    grid->addWidget(maxLabel_, 2, 2);
    grid->addWidget(max_, 2, 3);
    auto* checks = new QHBoxLayout;
    checks->addWidget(hissu_);
    checks->addWidget(hide_);
    checks->addWidget(cookie_);
    checks->addWidget(new QLabel(ToQt("ﾌｧｲﾙ"), this));
    const char* files[kFiles] = {"BtFileNo1", "BtFileNo2", "BtFileNo3"};
    // The array counts from 0 and the button texts from 1, so file_[0] is the button "1".
    for (int k = 0; k < kFiles; ++k) file_[k] = FileButton(this, checks, files[k], k + 1);
    grid->addLayout(checks, 2, 4, 1, 2);
    return grid;
}

QHBoxLayout* TQuickInputPage::BuildButtons() {
    auto* buttons = new QHBoxLayout;
    QPushButton* update = AddButton(this, buttons, "BtUpdate", "更新");
    QPushButton* clear = AddButton(this, buttons, "Button10", "消去");
    QPushButton* add = AddButton(this, buttons, "Button4", "追加(&I)");
    QPushButton* del = AddButton(this, buttons, "BtDelete", "削除");
    QPushButton* all = AddButton(this, buttons, "BtAllErase", "全消去");
    QPushButton* up = AddButton(this, buttons, "Button19", "↑");
    QPushButton* down = AddButton(this, buttons, "Button20", "↓");
    buttons->addStretch(1);
    QPushButton* outside = AddButton(this, buttons, "Button12", "外部ﾃﾞｰﾀの取込");
    // The base page enables and disables this button in AreaToControls, so it has to be handed
    // over while the page is built.
    SetUpdateButton(update);
    connect(update, &QPushButton::clicked, this, [this] { commands_.UpdateClick(kQuickInput); });
    connect(clear, &QPushButton::clicked, this, [this] {
        // Clearing resets the area to its defaults but keeps the chosen kind, which is therefore
        // read before q_.input is replaced. AreaToControls then shows the result with KindChosen
        // held back, so the length boxes show the values of the fresh area.
        const std::string kind = FromQt(kind_->currentText());
        q_.input = TInputArea{};
        q_.input.kind = kind;
        AreaToControls();
    });
    connect(add, &QPushButton::clicked, this, [this] { commands_.AddClick(kQuickInput); });
    connect(del, &QPushButton::clicked, this, [this] { commands_.DeleteClick(kQuickInput); });
    connect(all, &QPushButton::clicked, this, [this] { commands_.AllEraseClick(kQuickInput); });
    connect(up, &QPushButton::clicked, this, [this] { commands_.MoveClick(kQuickInput, true); });
    connect(down, &QPushButton::clicked, this, [this] { commands_.MoveClick(kQuickInput, false); });
    connect(outside, &QPushButton::clicked, this, [this] { commands_.ImportOutsideData(); });
    return buttons;
}

// Reads the boxes and not the model, so it shows what is on screen: with 20 and 40 typed it gives
// " len:20 max:40".
std::string TQuickInputPage::LengthTexts() const {
    return " len:" + FromQt(len_->text()) + " max:" + FromQt(max_->text());
}

void TQuickInputPage::KindChosen(const std::string& kind) {
    FillAttributes(kind);
    KindCaptions(kind);
    // Only the two lengths go to the model before InputKindChosen, so that it starts from what the
    // boxes show now; they are read back afterwards because it may replace them. The other boxes
    // are left alone and reach q_.input with ControlsToArea.
    q_.input.length = FromQt(len_->text());
    q_.input.max = FromQt(max_->text());
    q_.InputKindChosen(kind);
    len_->setText(ToQt(q_.input.length));
    max_->setText(ToQt(q_.input.max));
}

void TQuickInputPage::FillAttributes(const std::string& kind) {
    attr_->clear();
    const TItemKind k = KindOfDisplay(kind);
    // The box has been cleared by now, so a kind without attributes leaves it empty and does not
    // show the texts of the kind before.
    if (!ListsAttributes(k)) return;
    const TZokuseiTable t = ZokuseiTableOf(k);
    // This k counts the table rows and hides the kind k declared above.
    for (int k = 0; k < t.count; ++k) attr_->addItem(ToQt(t.rows[k].text));
}

void TQuickInputPage::KindCaptions(const std::string& kind) {
    // Memo areas and images use the same two boxes, len_ as height and max_ as width; only the
    // captions change, and the values still go to length and max.
    const bool size = KindOfDisplay(kind) == KIND_MEMO || KindOfDisplay(kind) == KIND_IMAGE;
    lenLabel_->setText(ToQt(size ? "  縦" : "表示長"));
    maxLabel_->setText(ToQt(size ? "　横" : "入力長"));
}

void TQuickInputPage::FillArea() {
    const TInputArea& a = q_.input;
    // A row of a kind the box does not offer for new items (an option, a
    // radio button) keeps its kind when it is updated.
    if (!a.kind.empty() && kind_->findText(ToQt(a.kind)) < 0) kind_->addItem(ToQt(a.kind));
    // The order counts: FillAttributes clears the attribute box, so it has to run before attr_
    // takes its text below.
    kind_->setCurrentText(ToQt(a.kind));
    FillAttributes(a.kind);
    KindCaptions(a.kind);
    attr_->setCurrentText(ToQt(a.attribute));
    key_->setCurrentText(ToQt(a.key));
    value_->setText(ToQt(a.value));
    kanren_->setText(ToQt(a.relation));
    row_->setText(ToQt(a.row));
    column_->setText(ToQt(a.column));
    len_->setText(ToQt(a.length));
    max_->setText(ToQt(a.max));
    hissu_->setChecked(a.required);
    hide_->setChecked(a.hidden);
    cookie_->setChecked(a.cookie);
    for (int k = 0; k < kFiles; ++k) file_[k]->setChecked(a.file[k]);
}

// The counterpart of FillArea: a field added to the one needs its line in the other, or an edit of
// it is lost or never shown.
void TQuickInputPage::ControlsToArea() {
    TInputArea& a = q_.input;
    a.kind = FromQt(kind_->currentText());
    a.attribute = FromQt(attr_->currentText());
    a.key = FromQt(key_->currentText());
    a.value = FromQt(value_->text());
    a.relation = FromQt(kanren_->text());
    a.row = FromQt(row_->text());
    a.column = FromQt(column_->text());
    a.length = FromQt(len_->text());
    a.max = FromQt(max_->text());
    a.required = hissu_->isChecked();
    a.hidden = hide_->isChecked();
    a.cookie = cookie_->isChecked();
    for (int k = 0; k < kFiles; ++k) a.file[k] = file_[k]->isChecked();
}
