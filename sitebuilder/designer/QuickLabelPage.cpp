/*
 * Builds the label page's edit area and buttons and moves the area between its controls and
 * q_.label. The base page owns the list and calls FillArea when a row is shown; ControlsToArea
 * copies the boxes back and is left to the caller to run. The attribute decides whether the link
 * box is visible, both when the user changes it and when a row is filled in. The colour button
 * hands the colour box and its panel to the shared chooser, while the other buttons go to the
 * dialog's commands.
 */
#include "sitebuilder/designer/QuickLabelPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "shared/gui/FormControls.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/QuickColorPanel.h"
#include "sitebuilder/designer/model/QuickEditModel.h"

namespace {

const char* const kLabelHeaders[13] = {"種類", "ﾌｫﾝﾄ色", "値", "ｻｲｽﾞ", "MAX", "属性", "関連（識別）",
                                       "リンク", "非表示", "ﾌｧｲﾙ", "行", "列", "ix"};
// Compared with the attribute text both on a change in the combo and in FillArea, so it has to
// equal that text exactly.
constexpr const char* kLinkAttribute = "リンク";
// The HTML font sizes.
constexpr int kMinSize = 1, kMaxSize = 7, kDefaultSize = 4;

}  // namespace

TQuickLabelPage::TQuickLabelPage(TQuickEditModel& q, TQuickListCommands& commands, TQuickColorChooser& colors,
                                 QWidget* parent)
    : TQuickListPage(q, commands, kQuickLabel, "TabLabel", "LvLabel", kLabelHeaders, parent), colors_(colors) {
    // The area goes into box_ before the buttons, which puts them in this order below the list
    // made by the base class.
    BuildArea();
    BuildButtons();
}

void TQuickLabelPage::BuildArea() {
    auto* grid = new QGridLayout;
    attr_ = AddCombo(this, nullptr, "ComboLabelZokusei", true);
    text_ = AddEdit(this, nullptr, "EditLabel");
    size_ = new QSpinBox(this);
    size_->setObjectName("SpSize");
    // The range is set before the value, since a spin box clamps a value to the range it has at
    // that moment.
    size_->setRange(kMinSize, kMaxSize);
    size_->setValue(kDefaultSize);
    font_ = AddEdit(this, nullptr, "EditFontColor");
    QPushButton* b13 = AddButton(this, nullptr, "Button13", "ﾌｫﾝﾄ色");
    fontPanel_ = NewColorPanel(this, "PanelFontColor", "");
    fontPanel_->setMinimumSize(40, 22);
    link_ = AddEdit(this, nullptr, "EditLink");
    linkLabel_ = new QLabel(ToQt("リンク"), this);
    kanren_ = AddEdit(this, nullptr, "EditLBKanren");
    hide_ = AddCheck(this, nullptr, "CheckLabelHide", "非表示");
    row_ = AddEdit(this, nullptr, "EditLabelGyou");
    column_ = AddEdit(this, nullptr, "EditLabelRetsu");
    grid->addWidget(new QLabel(ToQt("属性"), this), 0, 0);
    grid->addWidget(attr_, 0, 1);
    grid->addWidget(new QLabel(ToQt("ラベル"), this), 0, 2);
    grid->addWidget(text_, 0, 3, 1, 3);
    grid->addWidget(new QLabel(ToQt("サイズ"), this), 1, 0);
    grid->addWidget(size_, 1, 1);
    grid->addWidget(b13, 1, 2);
    grid->addWidget(font_, 1, 3);
    grid->addWidget(fontPanel_, 1, 4);
    grid->addWidget(linkLabel_, 2, 0);
    grid->addWidget(link_, 2, 1);
    grid->addWidget(new QLabel(ToQt("関連"), this), 2, 2);
    grid->addWidget(kanren_, 2, 3);
    grid->addWidget(hide_, 2, 4);
    grid->addWidget(new QLabel(ToQt("行"), this), 3, 0);
    grid->addWidget(row_, 3, 1);
    grid->addWidget(new QLabel(ToQt("列"), this), 3, 2);
    grid->addWidget(column_, 3, 3);
    box_->addLayout(grid);
    // Unlike the kind on the input page this needs no Loading check, because ShowLink changes
    // visibility only and writes nothing to the model.
    connect(attr_, &QComboBox::currentTextChanged, this,
            [this](const QString& a) { ShowLink(FromQt(a) == kLinkAttribute); });
    connect(b13, &QPushButton::clicked, this, [this] { colors_.Choose(font_, fontPanel_); });
}

void TQuickLabelPage::BuildButtons() {
    auto* buttons = new QHBoxLayout;
    QPushButton* update = AddButton(this, buttons, "BtLabelUpdate", "更新");
    QPushButton* del = AddButton(this, buttons, "BtSakujo", "削除");
    QPushButton* down = AddButton(this, buttons, "Button15", "↓");
    QPushButton* up = AddButton(this, buttons, "Button18", "↑");
    buttons->addStretch(1);
    box_->addLayout(buttons);
    // The base page switches this button in AreaToControls and EnableUpdate, so it must be known
    // before either is called.
    SetUpdateButton(update);
    connect(update, &QPushButton::clicked, this, [this] { commands_.UpdateClick(kQuickLabel); });
    connect(del, &QPushButton::clicked, this, [this] { commands_.DeleteClick(kQuickLabel); });
    connect(down, &QPushButton::clicked, this, [this] { commands_.MoveClick(kQuickLabel, false); });
    connect(up, &QPushButton::clicked, this, [this] { commands_.MoveClick(kQuickLabel, true); });
}

void TQuickLabelPage::ShowLink(bool link) {
    link_->setVisible(link);
    linkLabel_->setVisible(link);
}

void TQuickLabelPage::FillArea() {
    const TLabelArea& a = q_.label;
    attr_->setCurrentText(ToQt(a.attribute));
    font_->setText(ToQt(a.fontColor));
    // Setting the text of font_ does not paint the panel, so it is painted here as well.
    PaintColorPanel(fontPanel_, a.fontColor);
    text_->setText(ToQt(a.text));
    // The spin box clamps to 1 to 7: a size of 0 shows as 1 and a size of 9 as 7, and
    // ControlsToArea then stores the clamped number.
    size_->setValue(a.size);
    link_->setText(ToQt(a.link));
    kanren_->setText(ToQt(a.relation));
    hide_->setChecked(a.hidden);
    row_->setText(ToQt(a.row));
    column_->setText(ToQt(a.column));
    // currentTextChanged is sent only when the text really changes. If the combo already holds the
    // attribute, as with an empty one on a new page, no signal comes, so the visibility is set
    // here directly.
    ShowLink(a.attribute == kLinkAttribute);
}

void TQuickLabelPage::ControlsToArea() {
    TLabelArea& a = q_.label;
    a.attribute = FromQt(attr_->currentText());
    a.fontColor = FromQt(font_->text());
    a.text = FromQt(text_->text());
    a.size = size_->value();
    // The link text is stored even while its box is hidden, so changing the attribute away from
    // the link and back does not lose it.
    a.link = FromQt(link_->text());
    a.relation = FromQt(kanren_->text());
    a.hidden = hide_->isChecked();
    a.row = FromQt(row_->text());
    a.column = FromQt(column_->text());
}
