/*
 * Builds the page for the title, the built-in HTML and the colours, and moves its boxes to and
 * from the model q_. The two check boxes decide which groups are visible, through ShowGroups. A
 * colour is chosen by a button, by pressing a sample panel or, for the page colour, with F2; each
 * way ends in the shared chooser with a box and its panel. Ticking the list check box also brings
 * the list colours from the model into the boxes, except while ModelToControls is filling the
 * page.
 */
#include "sitebuilder/designer/QuickLooksPage.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/fs/Fs.h"
#include "shared/core/SysRoot.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/QuickColorPanel.h"
#include "sitebuilder/designer/model/QuickEditModel.h"

TQuickLooksPage::TQuickLooksPage(TQuickEditModel& q, TQuickColorChooser& colors, const QLineEdit* userBox,
                                 std::function<void()> syncAll, QWidget* parent)
    : QWidget(parent), q_(q), colors_(colors), userBox_(userBox), syncAll_(std::move(syncAll)) {
    setObjectName("TabLooks");
    auto* form = new QFormLayout(this);
    BuildHtmlRow(form);
    // BuildColorRows has to run before BuildListColors, which installs the event filter on the
    // page and table panels and on the page colour box made there.
    BuildColorRows(form);
    BuildListColors(form);
}

void TQuickLooksPage::BuildHtmlRow(QFormLayout* form) {
    title_ = AddEdit(this, nullptr, "EditTitle");
    form->addRow(ToQt("タイトル"), title_);
    kumikomi_ = AddCheck(this, nullptr, "CkKumikomi", "組込ＨＴＭＬを使用する");
    auto* htmlRow = new QHBoxLayout;
    htmlRow->addWidget(kumikomi_);
    html_ = AddEdit(this, htmlRow, "EditHTML");
    sentaku_ = AddButton(this, htmlRow, "BtSentaku", "選択");
    form->addRow(QString(), htmlRow);
    connect(kumikomi_, &QCheckBox::toggled, this, [this] { ShowGroups(); });
    connect(sentaku_, &QPushButton::clicked, this, [this] { ChooseHtml(); });
}

void TQuickLooksPage::BuildColorRows(QFormLayout* form) {
    auto* body = new QHBoxLayout;
    pageColor_ = AddEdit(this, body, "EditPageHaikei");
    QPushButton* b1 = AddButton(this, body, "Button1", "ページ背景色");
    panelBody_ = NewColorPanel(this, "PanelBody", "ページ全体の背景色");
    body->addWidget(panelBody_);
    form->addRow(ToQt("ページ"), body);
    auto* table = new QHBoxLayout;
    tableColor_ = AddEdit(this, table, "EditTableHaikei");
    QPushButton* b2 = AddButton(this, table, "Button2", "表の背景色");
    panelTable_ = NewColorPanel(this, "PanelTable", "表（テーブル）");
    table->addWidget(panelTable_);
    form->addRow(ToQt("表"), table);
    connect(b1, &QPushButton::clicked, this, [this] { colors_.Choose(pageColor_, panelBody_); });
    connect(b2, &QPushButton::clicked, this, [this] { colors_.Choose(tableColor_, panelTable_); });
}

void TQuickLooksPage::BuildListColors(QFormLayout* form) {
    ichiran_ = AddCheck(this, nullptr, "CheckIchiran", "データ一覧表示");
    form->addRow(QString(), ichiran_);
    // The three list colours sit in a widget of their own, so that ShowGroups can hide them with
    // one call.
    listColorBox_ = new QWidget(this);
    auto* grid = new QGridLayout(listColorBox_);
    grid->setContentsMargins(0, 0, 0, 0);
    const char* names[kListColors] = {"EditListHeader", "EditList1", "EditList2"};
    const char* labels[kListColors] = {"見出し", "奇数行", "偶数行"};
    const char* panels[kListColors] = {"PanelMidashi", "PanelKisuu", "PanelGuusuu"};
    const char* captions[kListColors] = {"データ一覧の見出し", "奇数行", "偶数行"};
    for (int k = 0; k < kListColors; ++k) {
        grid->addWidget(new QLabel(ToQt(labels[k]), listColorBox_), k, 0);
        listColor_[k] = AddEdit(listColorBox_, nullptr, names[k]);
        grid->addWidget(listColor_[k], k, 1);
        panelList_[k] = NewColorPanel(listColorBox_, panels[k], captions[k]);
        // A label sends no clicked signal, so the presses on the panels are caught in eventFilter.
        panelList_[k]->installEventFilter(this);
        grid->addWidget(panelList_[k], k, 2);
    }
    form->addRow(QString(), listColorBox_);
    panelBody_->installEventFilter(this);
    panelTable_->installEventFilter(this);
    pageColor_->installEventFilter(this);
    connect(ichiran_, &QCheckBox::toggled, this, [this](bool on) { IchiranToggled(on); });
}

void TQuickLooksPage::IchiranToggled(bool on) {
    // While ModelToControls runs, the tick comes from the model, so nothing is synchronised or
    // read back.
    if (loading_) return;
    if (on) {
        // The order counts: syncAll_ runs first, then the model handles the tick, and only then
        // are the three colours read, so the boxes show what IchiranChecked left in them.
        // Unticking changes no colour and just hides the group.
        syncAll_();
        q_.IchiranChecked();
        const std::string* c[kListColors] = {&q_.headColor, &q_.oddColor, &q_.evenColor};
        for (int k = 0; k < kListColors; ++k) {
            listColor_[k]->setText(ToQt(*c[k]));
            PaintColorPanel(panelList_[k], *c[k]);
        }
    }
    ShowGroups();
}

void TQuickLooksPage::ChooseHtml() {
    std::string path;
    // The folder follows the user name in the dialog's user box at the moment of the click.
    const std::string dir = UserFolder(SysRoots().userRoot, FromQt(userBox_->text())) + "/HTML";
    if (Dialogs().OpenFileName("組込HTML", dir, "HTML (*.htm *.html);;DB (*.gdb *.fdb)", path))
        html_->setText(ToQt(pfs::BaseName(path)));
}

// Hiding a group does not clear it: ControlsToModel still reads the HTML name and the list colours
// of hidden boxes.
void TQuickLooksPage::ShowGroups() {
    html_->setVisible(kumikomi_->isChecked());
    sentaku_->setVisible(kumikomi_->isChecked());
    listColorBox_->setVisible(ichiran_->isChecked());
}

void TQuickLooksPage::ModelToControls() {
    loading_ = true;
    title_->setText(ToQt(q_.title));
    html_->setText(ToQt(q_.html));
    kumikomi_->setChecked(q_.kumikomi);
    pageColor_->setText(ToQt(q_.pageColor));
    tableColor_->setText(ToQt(q_.tableColor));
    const std::string* colors[kListColors] = {&q_.headColor, &q_.oddColor, &q_.evenColor};
    for (int k = 0; k < kListColors; ++k) listColor_[k]->setText(ToQt(*colors[k]));
    // With loading_ set, IchiranToggled returns before ShowGroups, so the list colour group
    // changes its visibility only at a later ShowGroups.
    ichiran_->setChecked(q_.ichiran);
    loading_ = false;
    PaintColorPanel(panelBody_, q_.pageColor);
    // An empty colour is shown as the page colour, while its box stays empty: with "#FFFFE0" for
    // the page and nothing for the table, both panels get "#FFFFE0" and the model still has no
    // table colour. The list panels below follow the same rule.
    PaintColorPanel(panelTable_, q_.tableColor.empty() ? q_.pageColor : q_.tableColor);
    for (int k = 0; k < kListColors; ++k)
        PaintColorPanel(panelList_[k], colors[k]->empty() ? q_.pageColor : *colors[k]);
}

void TQuickLooksPage::ControlsToModel() {
    q_.title = FromQt(title_->text());
    q_.html = FromQt(html_->text());
    q_.kumikomi = kumikomi_->isChecked();
    q_.pageColor = FromQt(pageColor_->text());
    q_.tableColor = FromQt(tableColor_->text());
    // The indexes follow the names in BuildListColors: 0 is the heading, 1 the odd rows, 2 the
    // even rows.
    q_.headColor = FromQt(listColor_[0]->text());
    q_.oddColor = FromQt(listColor_[1]->text());
    q_.evenColor = FromQt(listColor_[2]->text());
    q_.ichiran = ichiran_->isChecked();
}

// Sees the events of the five sample panels and the page colour box before they do.
bool TQuickLooksPage::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        if (o == pageColor_ && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
            colors_.Choose(pageColor_, panelBody_);
            // Returning true ends the handling of F2, so the text box does not get the key.
            return true;
        }
    } else if (e->type() == QEvent::MouseButtonPress) {
        // Any mouse button opens the chooser. The press is not consumed: after the chooser
        // returns, the event goes on to the base class below.
        if (o == panelBody_) colors_.Choose(pageColor_, panelBody_);
        if (o == panelTable_) colors_.Choose(tableColor_, panelTable_);
        for (int k = 0; k < kListColors; ++k)
            if (o == panelList_[k]) colors_.Choose(listColor_[k], panelList_[k]);
    }
    return QWidget::eventFilter(o, e);
}
