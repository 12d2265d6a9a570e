/*
 * Builds and runs a modeless dialog that edits one row of an entry window's item list, with a tab
 * page for each item kind. ShowItem binds the window and loads the row into m_, and
 * ModelToControls copies m_ to the widgets; in the other direction the widgets' handlers write to
 * m_.f.column or call a method of m_, which reaches the window through the direct and applied
 * callbacks set in the constructor. Handlers whose signals also fire on program changes check
 * loading_, so filling the controls is not taken for user input. The build steps must run in their
 * order, as later ones place widgets made by earlier ones. An index of 0 in m_.f means that no
 * item is shown.
 */
#include "sitebuilder/designer/FeItem.h"

#include <iterator>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/registry/Registry.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/JStr.h"
#include "shared/core/NumConv.h"
#include "shared/gui/FeColor.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/FeDirSelect.h"
#include "sitebuilder/designer/FeLink.h"
#include "sitebuilder/designer/EntryView.h"
#include "sitebuilder/designer/FrameForms.h"
#include "sitebuilder/designer/FwLayout.h"
#include "sitebuilder/designer/FwProperty.h"
#include "sitebuilder/designer/PopPattern.h"
#include "sitebuilder/designer/PopSelect.h"
#include "sitebuilder/designer/model/ItemEditor.h"
#include "sitebuilder/frame/EntryDesignerPort.h"

namespace {

// The page control is as high as the page it shows, however many tabs are
// visible.
class TPageCon : public QTabWidget {
public:
    using QTabWidget::QTabWidget;
    // Qt sizes a tab widget for its largest page; Fit keeps that width but puts in the height of
    // the current page, so the dialog can shrink when a lower page is shown.
    QSize sizeHint() const override { return Fit(QTabWidget::sizeHint(), false); }
    QSize minimumSizeHint() const override { return Fit(QTabWidget::minimumSizeHint(), true); }

private:
    QSize Fit(QSize all, bool minimum) const {
        // With no current page there is nothing to measure, so Qt's own hint goes back unchanged.
        // Otherwise the height is the page's hint plus the tab bar's plus 6: a page of 100 under a
        // bar of 24 gives 130.
        const QWidget* page = currentWidget();
        if (!page) return all;
        const int h = minimum ? page->minimumSizeHint().height() : page->sizeHint().height();
        return {all.width(), h + tabBar()->sizeHint().height() + 6};
    }
};

// The column fields: column, object name, caption.
struct TFieldDef {
    int column;
    const char* name;
    const char* caption;
};
// The order here is the order of the rows in the field grid. The column number is both the key in
// fields_ and the index into m_.f.column, so an entry needs a column that exists there. The last
// entry has no caption because the link group places that box beside its own button.
const TFieldDef kFields[] = {
    {FM_VALUE, "EditITValue", "値"},     {FM_OPTION, "EditOption", "オプション"}, {FM_INIT, "EditLen", "表示長"},
    {FM_CONT, "EditMax", "入力長"},      {FM_KANREN, "EditKanren", "関連（識別）"}, {TBLNUM, "EditTableNum", "TABLE番号"},
    {FM_GYOU, "EditGyou", "行"},         {FM_RETSU, "EditRetsu", "列"},          {FM_LINK, "EditHissu", ""},
};

// The help titles of the column fields (F1), by column.
const char* HelpTitle(int column) {
    // A column without a title gives nullptr, and FieldKey then opens no help. ColumnOf's 0 for
    // "no column" also ends there.
    switch (column) {
        case 3: return "オプション";
        case 4: return "値";
        case 5: return "LEN";
        case 6: return "MAX";
        case 7: return "属性";
        case 8: return "行";
        case 9: return "列";
        case 10: return "配置";
        case 11: return "関連";
        case 12: return "必須";
        case 13: return "隠す";
        case 14: return "File";
        case 15: return "FieldNo";
        case 16: return "TBLNumber";
        case 19: return "DBFIELD";
        default: return nullptr;
    }
}

// The help subject word of each page's attribute list (F1).
const char* const kHelpWord[] = {"ラベル", "テキスト項目", "メモ項目", "ボタン", "チェックボックス", "ラジオグループ",
                                 "ラジオグループ", "選択項目", "選択肢", "出力項目", "画像", "パターン", "モジュール"};
// The array takes its size from its words, and eventFilter indexes it by page number; a page added
// without a word would be read past the end, so the build stops here instead.
static_assert(std::size(kHelpWord) == kItemPages, "one help word per page");

}  // namespace

TFormItem::TFormItem(QWidget* owner) : QDialog(owner) {
    setObjectName("FormItem");
    setWindowTitle(ToQt("アイテム編集"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
    WriteLog("FeItem");
    m_.log = WriteLog;
    // The way m_ writes one column of a row into the entry window. With no window bound it returns
    // false without touching anything, so m_ can be used while the dialog is unbound.
    m_.direct = [this](int item, int column, const std::string& value) {
        return bound_ && bound_->LayoutTab()->DirectUpdateItem(item, true, column, value, false);
    };
    // Called by m_ to bring the window's row display in line with the item; it does nothing when
    // the window has gone.
    m_.applied = [this] {
        if (!bound_) return;
        bound_->ShowRow(m_.current);
        bound_->SetStatus("反映完了");
    };
    // The widgets must exist before Initial, because its Unbind runs ModelToControls, which writes
    // to nearly all of them without null checks.
    Build();
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    move(r.ReadInteger("Window", "fmfmItem.Left", 200), r.ReadInteger("Window", "fmfmItem.Top", 120));
    layout_ = r.ReadString("Setting", "fmfmItem.Layout", "");
    Initial();
}

// The order is binding: BuildPlacementGroups takes the row and column boxes made by
// BuildFieldGrid, and BuildLinkGroup takes the grid's link box and the second target list made by
// the image page in BuildPages.
void TFormItem::Build() {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    box->setSpacing(3);
    BuildPages(box);
    BuildFontGroup(box);
    BuildFieldGrid(box);
    BuildFlagChecks(box);
    BuildPlacementGroups(box);
    BuildLinkGroup(box);
    BuildButtons(box);
}

void TFormItem::BuildPages(QVBoxLayout* box) {
    pages_ = new TPageCon(this);
    pages_->setObjectName("PageCon");
    pages_->setUsesScrollButtons(true);
    for (int p = 0; p < kItemPages; ++p) {
        auto* page = new QWidget(pages_);
        page->setObjectName(QString("TabPage%1").arg(p));
        auto* pbox = new QVBoxLayout(page);
        pbox->setContentsMargins(4, 4, 4, 4);
        auto* combo = new QComboBox(page);
        combo->setObjectName(QString("Combo") + DesignerKeyword(p));
        // The dialog filters the list's events to answer F1 with the page's help word and, on page
        // 1, to start and apply an edit as the focus comes and goes.
        combo->installEventFilter(this);
        attr_[static_cast<std::size_t>(p)] = combo;
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(ToQt("属性"), page));
        row->addWidget(combo, 1);
        pbox->addLayout(row);
        connect(combo, &QComboBox::textActivated, this, [this](const QString& t) {
            if (!loading_) AttributeChosen(FromQt(t));
        });
        // These numbers are page indices and must stay in step with kPageCaption, kHelpWord and
        // DesignerKeyword; PageConChange also tests for page 10. A page not named here has just
        // its attribute list.
        switch (p) {
            case 1: BuildTextPage(page, pbox); break;
            case 3: BuildSubmitPage(page, pbox); break;
            case 5: BuildRdGrpPage(page, pbox); break;
            case 6: BuildRadioPage(page, pbox); break;
            case 10: BuildImagePage(page, pbox); break;
            default: break;
        }
        pbox->addStretch(1);
        pages_->addTab(page, ToQt(kPageCaption[p]));
    }
    box->addWidget(pages_);
    connect(pages_->tabBar(), &QTabBar::tabBarClicked, this, [this](int) { m_.StartUpdate(); });
}

void TFormItem::BuildTextPage(QWidget* page, QVBoxLayout* pbox) {
    keyOption_ = AddRadioGroup(page, pbox, "RadioOption", "キー設定 (オプション)",
                               {kKeyOptionCaption[0], kKeyOptionCaption[1], kKeyOptionCaption[2],
                                kKeyOptionCaption[3], kKeyOptionCaption[4], kKeyOptionCaption[5],
                                kKeyOptionCaption[6]},
                               Qt::Vertical);
    // The choice changes the option column inside m_, so the box is refilled from there. setText
    // does not emit textEdited, so the box's own handler does not run again.
    connect(keyOption_, &QButtonGroup::idClicked, this, [this](int id) {
        m_.KeyOptionChosen(id);
        fields_[FM_OPTION]->setText(ToQt(m_.f.column[FM_OPTION]));
    });
}

void TFormItem::BuildSubmitPage(QWidget* page, QVBoxLayout* pbox) {
    special_ = AddRadioGroup(page, pbox, "RadioButton", "特殊指定",
                             {kSpecialCaption[0], kSpecialCaption[1], kSpecialCaption[2]}, Qt::Horizontal);
    // The special setting is kept in the related column, not in the option column that the linkage
    // list below writes to.
    connect(special_, &QButtonGroup::idClicked, this, [this](int id) {
        m_.SpecialChosen(id);
        fields_[FM_KANREN]->setText(ToQt(m_.f.column[FM_KANREN]));
    });
    ckListSubmit_ = new QListWidget(page);
    ckListSubmit_->setObjectName("CkListSubmit");
    ckListSubmit_->setMaximumHeight(90);
    pbox->addWidget(ckListSubmit_);
    // itemChanged also fires when ModelToControls sets the check marks of new lines, hence the
    // test of loading_. A real click folds the line's trimmed text and its new state into the
    // present option text, so the other lines' entries are handed over along with it.
    connect(ckListSubmit_, &QListWidget::itemChanged, this, [this](QListWidgetItem* line) {
        if (loading_ || !line) return;
        m_.f.column[FM_OPTION] = RendouCheckToOption(line->checkState() == Qt::Checked,
                                                     JTrim(FromQt(line->text())), m_.f.column[FM_OPTION]);
        fields_[FM_OPTION]->setText(ToQt(m_.f.column[FM_OPTION]));
    });
}

void TFormItem::BuildRdGrpPage(QWidget* page, QVBoxLayout* pbox) {
    auto* r = new QHBoxLayout;
    r->addWidget(new QLabel(ToQt("１列に表示する選択肢の数"), page));
    spMaxMember_ = new QSpinBox(page);
    spMaxMember_->setObjectName("SpMaxMember");
    spMaxMember_->setRange(1, 99);
    r->addWidget(spMaxMember_);
    // Read by the layout's group builder: the radios at their
    // columns' lefts.
    checkSeiretsu_ = AddCheck(page, r, "CheckSeiretsu", "整列表示");
    connect(checkSeiretsu_, &QCheckBox::clicked, this, &TFormItem::LayoutAgain);
    pbox->addLayout(r);
    // valueChanged fires for program changes too; without the test of loading_, showing an item
    // would write to its column. The count is stored through m_ in the column that other pages use
    // for the display length.
    connect(spMaxMember_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int n) {
        if (loading_) return;
        m_.MaxMemberChanged(n);
        fields_[FM_INIT]->setText(ToQt(m_.f.column[FM_INIT]));
    });
}

void TFormItem::BuildRadioPage(QWidget* page, QVBoxLayout* pbox) {
    auto* r = new QHBoxLayout;
    QPushButton* group = AddButton(page, r, "BtRadioGroup", "ﾗｼﾞｵｸﾞﾙｰﾌﾟ");
    QPushButton* color = AddButton(page, r, "BtRadioColor", "色選択");
    r->addStretch(1);
    pbox->addLayout(r);
    connect(group, &QPushButton::clicked, this, &TFormItem::RadioGroupClick);
    connect(color, &QPushButton::clicked, this, &TFormItem::ChooseColor);
    // The radio's group, hidden: its change goes into column 6.
    spGroupNo_ = new QSpinBox(page);
    spGroupNo_->setObjectName("SpGroupNo");
    spGroupNo_->setRange(0, 9999);
    spGroupNo_->hide();
    connect(spGroupNo_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int n) {
        if (loading_) return;
        // Unlike the file number spin box, 0 is stored here as the text "0" and not as an empty
        // column.
        m_.f.column[FM_CONT] = std::to_string(n);
        fields_[FM_CONT]->setText(ToQt(m_.f.column[FM_CONT]));
    });
}

void TFormItem::BuildImagePage(QWidget* page, QVBoxLayout* pbox) {
    auto* r = new QHBoxLayout;
    // Read by the layout: its pictures stretched to their frames.
    checkStretch_ = AddCheck(page, r, "CheckStretch", "伸縮可能");
    connect(checkStretch_, &QCheckBox::clicked, this, &TFormItem::LayoutAgain);
    // Nothing is defined for it yet.
    AddButton(page, r, "BtGensun", "原寸ｻｲｽﾞ")->setEnabled(false);
    comboTarget2_ = new QComboBox(page);
    comboTarget2_->setObjectName("ComboTarget2");
    r->addWidget(new QLabel("Target", page));
    r->addWidget(comboTarget2_, 1);
    pbox->addLayout(r);
}

void TFormItem::BuildFontGroup(QVBoxLayout* box) {
    // The font group of the Label and Output pages.
    fontGroup_ = new QGroupBox(ToQt("フォント"), this);
    fontGroup_->setObjectName("GroupFont");
    auto* fbox = new QGridLayout(fontGroup_);
    fbox->setContentsMargins(4, 4, 4, 4);
    fbox->setHorizontalSpacing(2);
    comboFontSize_ = new QComboBox(fontGroup_);
    comboFontSize_->setObjectName("ComboFontSize");
    for (const std::string& s : FontSizes()) comboFontSize_->addItem(ToQt(s));
    comboColor_ = new QComboBox(fontGroup_);
    comboColor_->setObjectName("ComboColor");
    comboColor_->setEditable(true);
    comboColor_->addItem("#000000");
    auto* btColor = AddButton(fontGroup_, nullptr, "BtColor", "色(&L)");
    fbox->addWidget(new QLabel(ToQt("サイズ"), fontGroup_), 0, 0);
    fbox->addWidget(comboFontSize_, 0, 1);
    fbox->addWidget(comboColor_, 0, 2, 1, 2);
    fbox->addWidget(btColor, 0, 4);
    // The style boxes go three to a row below the size and colour: style 2 lands in row 1, column
    // 2, and an index of 3 would begin row 2. The index is also the box number that FontStyle and
    // m_ use.
    for (int i = 0; i < kStyles; ++i) {
        QCheckBox* c = AddCheck(fontGroup_, nullptr, QString("CheckB%1").arg(i).toLatin1().constData(), kStyleCaption[i]);
        styles_[static_cast<std::size_t>(i)] = c;
        fbox->addWidget(c, 1 + i / 3, i % 3);
        connect(c, &QCheckBox::clicked, this, [this, i](bool on) { FontStyle(i, on); });
    }
    connect(btColor, &QPushButton::clicked, this, &TFormItem::ChooseColor);
    // On these pages the display length column holds the font size and the option column holds the
    // colour. The same columns mean other things on other pages, which is why PageConChange also
    // changes their captions.
    connect(comboFontSize_, &QComboBox::textActivated, this, [this](const QString& t) {
        m_.f.column[FM_INIT] = FromQt(t);
        fields_[FM_INIT]->setText(t);
    });
    connect(comboColor_, &QComboBox::textActivated, this, [this](const QString& t) {
        m_.f.column[FM_OPTION] = FromQt(t);
        fields_[FM_OPTION]->setText(t);
    });
    box->addWidget(fontGroup_);
}

void TFormItem::BuildFieldGrid(QVBoxLayout* box) {
    // The column fields.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    int row = 0;
    for (const TFieldDef& d : kFields) {
        auto* e = new QLineEdit(this);
        e->setObjectName(d.name);
        // ColumnOf reads this property back in the event filter, so a key press in a box can be
        // traced to its column without comparing pointers.
        e->setProperty("kelColumn", d.column);
        e->installEventFilter(this);
        fields_[d.column] = e;
        // Leaving the loop here also skips the plain textEdited handler. This column gets its own
        // handler in BuildLinkGroup, which goes through Column12Changed; with both connected the
        // text would be stored twice.
        if (d.column == FM_LINK) continue;  // in the link group
        auto* c = new QLabel(ToQt(d.caption), this);
        c->setObjectName(QString("Label") + d.name);
        captions_[d.column] = c;
        connect(e, &QLineEdit::textEdited, this, [this, d](const QString& t) { m_.f.column[static_cast<std::size_t>(d.column)] = FromQt(t); });
        // These two already have a caption and a handler but take no grid row.
        // BuildPlacementGroups moves them into its group box, and since row is not advanced no gap
        // is left in the grid.
        if (d.column == FM_GYOU || d.column == FM_RETSU) continue;  // in "配置（表）"
        grid->addWidget(c, row, 0);
        grid->addWidget(e, row, 1);
        if (d.column == FM_CONT) {
            maxNote_ = new QLabel(ToQt("（入力文字数)"), this);
            maxNote_->setObjectName("LabelMaxNote");
            grid->addWidget(maxNote_, row, 2);
        }
        if (d.column == FM_OPTION) {
            comboMember_ = new QComboBox(this);
            comboMember_->setObjectName("ComboMember");
            grid->addWidget(comboMember_, row, 2);
        }
        ++row;
    }
    // Row and column are shown for information; being disabled, the boxes take no typing and are
    // filled from m_.
    fields_[FM_GYOU]->setEnabled(false);
    fields_[FM_RETSU]->setEnabled(false);
    box->addLayout(grid);
}

void TFormItem::BuildFlagChecks(QVBoxLayout* box) {
    btSentaku_ = AddButton(this, nullptr, "BtSentaku", "選択肢編集(&L)");
    connect(btSentaku_, &QPushButton::clicked, this, &TFormItem::EditChoices);
    box->addWidget(btSentaku_);

    auto* checks = new QHBoxLayout;
    checkInit_ = AddCheck(this, checks, "CheckInit", "初期チェック");
    checkHissu_ = AddCheck(this, checks, "CheckHissu", "必須入力");
    checkHide_ = AddCheck(this, checks, "CheckHide", "非表示");
    checks->addStretch(1);
    box->addLayout(checks);
    // With the filter on these two check boxes, F1 and the other function keys work there as in
    // the text boxes. They carry no column property, so ColumnOf knows them by pointer.
    checkHissu_->installEventFilter(this);
    checkHide_->installEventFilter(this);
    connect(checkInit_, &QCheckBox::clicked, this, [this](bool on) {
        m_.InitCheckClicked(on);
        fields_[FM_INIT]->setText(ToQt(m_.f.column[FM_INIT]));
    });
    // The required mark and the link text share one column, so ticking the box can change what the
    // link box must show.
    connect(checkHissu_, &QCheckBox::clicked, this, [this](bool on) {
        m_.HissuClicked(on);
        fields_[FM_LINK]->setText(ToQt(m_.f.column[FM_LINK]));
    });
    connect(checkHide_, &QCheckBox::clicked, this, [this](bool on) { m_.HideClicked(on); });
}

void TFormItem::BuildPlacementGroups(QVBoxLayout* box) {
    fileGroup_ = new QGroupBox(ToQt("ファイル保存"), this);
    fileGroup_->setObjectName("GroupFile");
    auto* fl = new QHBoxLayout(fileGroup_);
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(fileGroup_);
        b->setObjectName(QString("BtFile%1").arg(i + 1));
        b->setText(QString::number(i + 1));
        b->setCheckable(true);
        fileButtons_[static_cast<std::size_t>(i)] = b;
        fl->addWidget(b);
        // A click lets m_ rework the file column, and the spin box then follows it: with one
        // number in the column it shows that number, with several it shows 0.
        connect(b, &QToolButton::clicked, this, [this, i](bool on) {
            m_.FileButtonClicked(i, on);
            FileNoFromColumn();
        });
    }
    // The column 14 field's mirror: a number of its own (0 for none).
    spFileNo_ = new QSpinBox(fileGroup_);
    spFileNo_->setObjectName("SpFileNo");
    spFileNo_->setRange(0, 9);
    spFileNo_->setMinimumWidth(44);
    fl->addWidget(spFileNo_);
    // The reverse of the buttons: 3 becomes the text "3" and 0 becomes an empty column. Text equal
    // to the column is dropped, so the value is not set twice. After SetFileText the buttons are
    // read again from m_, which works out which of them are down.
    connect(spFileNo_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int n) {
        if (loading_) return;
        const std::string text = n == 0 ? std::string() : std::to_string(n);
        if (text == m_.f.column[FM_FILE]) return;
        m_.SetFileText(text);
        for (int i = 0; i < 3; ++i)
            fileButtons_[static_cast<std::size_t>(i)]->setChecked(m_.s.fileButtons[static_cast<std::size_t>(i)]);
    });
    fl->addStretch(1);
    haichi_ = new QGroupBox(ToQt("配置（表）"), this);
    haichi_->setObjectName("GroupHaichi");
    auto* hl = new QHBoxLayout(haichi_);
    // Adding the widgets to this layout makes the group box their parent, so PageConChange needs
    // to show or hide just the group and not these four.
    hl->addWidget(captions_[FM_GYOU]);
    hl->addWidget(fields_[FM_GYOU]);
    hl->addWidget(captions_[FM_RETSU]);
    hl->addWidget(fields_[FM_RETSU]);
    auto* groups = new QHBoxLayout;
    groups->addWidget(fileGroup_);
    groups->addWidget(haichi_, 1);
    box->addLayout(groups);
}

void TFormItem::BuildLinkGroup(QVBoxLayout* box) {
    linkGroup_ = new QGroupBox(ToQt("リンク"), this);
    linkGroup_->setObjectName("GroupLink");
    auto* ll = new QGridLayout(linkGroup_);
    QPushButton* btLink = AddButton(linkGroup_, nullptr, "BtLink", "ﾘﾝｸ先");
    ll->addWidget(btLink, 0, 0);
    ll->addWidget(fields_[FM_LINK], 0, 1);
    ll->addWidget(new QLabel("Target", linkGroup_), 1, 0);
    comboTarget_ = new QComboBox(linkGroup_);
    comboTarget_->setObjectName("ComboTarget");
    ll->addWidget(comboTarget_, 1, 1);
    box->addWidget(linkGroup_);
    connect(btLink, &QPushButton::clicked, this, &TFormItem::ChooseLink);
    // The text decides more than its own box, such as the target and whether the link group is
    // seen, so all controls are loaded again from m_ after each edit.
    connect(fields_[FM_LINK], &QLineEdit::textEdited, this, [this](const QString& t) {
        m_.Column12Changed(FromQt(t));
        ModelToControls();
    });
    // Both target lists, the one here and the one on the image page, stand for the same value.
    // They get the same lines and handler, and reloading the controls after a choice keeps them
    // equal.
    for (QComboBox* c : {comboTarget_, comboTarget2_}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        for (int line = 0; line < 5; ++line) c->addItem(ToQt(TargetCaption(line)));
        connect(c, qOverload<int>(&QComboBox::activated), this, [this, c](int line) {
            // The line number counts only when its text is what the edit box holds. Otherwise -1
            // goes to m_ along with the text itself, which is how a target outside the five lines
            // is passed on.
            const int chosen = c->itemText(line) == c->currentText() ? line : -1;
            m_.TargetChosen(chosen, FromQt(c->currentText()));
            ModelToControls();
        });
    }
}

void TFormItem::BuildButtons(QVBoxLayout* box) {
    auto* buttons = new QHBoxLayout;
    btZokusei_ = AddButton(this, buttons, "BtZokusei", "属性");
    btValue_ = AddButton(this, buttons, "BtValue", "値");
    btShousai_ = AddButton(this, buttons, "BtShousai", "詳細(&S)");
    btShousai_->setCheckable(true);
    btAll_ = AddButton(this, buttons, "BtAll", "全表示(&A)");
    btAll_->setCheckable(true);
    box->addLayout(buttons);
    auto* finish = new QHBoxLayout;
    finish->addStretch(1);
    QPushButton* ok = AddButton(this, finish, "BtKanryou", "完了(&C)");
    QPushButton* cancel = AddButton(this, finish, "BtCancel", "キャンセル(&E)");
    box->addLayout(finish);
    spIndex_ = new QSpinBox(this);
    spIndex_->setObjectName("SpIndex");
    spIndex_->setRange(0, 9999);
    spIndex_->hide();
    // The help window's guide comes with site management.
    connect(btZokusei_, &QPushButton::clicked, this, [this] { GuideFromItemGamen(FM_ZOKUSEI); });
    // On the image page the value is a picture file and is chosen without the frame's guide, so
    // PageConChange leaves this button enabled there even when the frame services are not
    // available.
    connect(btValue_, &QPushButton::clicked, this, [this] {
        if (DesignerKind(m_.page) == KIND_IMAGE)
            ChooseImage();
        else
            GuideFromItemGamen(FM_VALUE);
    });
    connect(btShousai_, &QPushButton::toggled, this, [this](bool on) {
        m_.shousai = on;
        Resize();
    });
    connect(btAll_, &QPushButton::toggled, this, [this](bool on) {
        m_.allTabs = on;
        // Showing all tabs also opens the detail view. It is not closed again when this button is
        // released, since the two states are kept apart in m_.
        if (on) btShousai_->setChecked(true);
        PageConChange();
        Resize();
    });
    connect(ok, &QPushButton::clicked, this, &TFormItem::KanryouClick);
    // Closes without DoneUpdate and clears the modified mark first. Nothing here takes back what
    // was applied to the window earlier.
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_.f.modified = false;
        close();
    });
}

// Back to the state with no window and no item. The attribute lists are filled last, after Unbind
// has reloaded the controls, and Resize then fits the dialog to them.
void TFormItem::Initial() {
    WriteLog("Initial(FormItem)");
    Unbind();
    DisplayItemCount();
    WriteLog(".SetZokuseiCombo");
    SetPatternCombo();
    Resize();
    WriteLog("  End(FeItem.Iniital)");
}

void TFormItem::SetPatternCombo() {
    WriteLog("SetPatternCombo");
    const std::vector<std::string> patterns = PatternNames(), modules = ModuleNames();
    loading_ = true;
    for (int p = 0; p < kItemPages; ++p) {
        QComboBox* c = attr_[static_cast<std::size_t>(p)];
        // The text and not the line number is kept, because the pattern and module names may have
        // changed and moved the lines. If the text is no longer in the list, findText gives -1 and
        // nothing is selected.
        const QString keep = c->currentText();
        c->clear();
        for (const std::string& t : AttributeList(p, patterns, modules)) c->addItem(ToQt(t));
        c->setCurrentIndex(c->findText(keep));
    }
    // The flag is cleared outright and not put back to its former value, so this must not be
    // called from within another loading section.
    loading_ = false;
}

// Works out the next free number per kind from the layout's last result: a lastSlot of 3 gives 4.
// Without a window all stay 0. The counts are a snapshot, so ShowItem takes them anew before
// loading an item.
void TFormItem::DisplayItemCount() {
    nextNumber_.fill(0);
    TLayoutTab* tab = bound_ ? bound_->LayoutTab() : nullptr;
    if (!tab) return;
    const TLayoutResult& r = tab->Layout().Result();
    for (std::size_t k = 0; k < nextNumber_.size(); ++k) nextNumber_[k] = r.lastSlot[k] + 1;
}

// Gives 0 for a kind outside the table, the same answer as when no window is bound.
int TFormItem::NextNumber(int kind) const {
    return kind >= 0 && kind < kKindCodes ? nextNumber_[static_cast<std::size_t>(kind)] : 0;
}

// The window bound may outlive the dialog: its "destroyed" must not reach it.
TFormItem::~TFormItem() {
    if (bound_) disconnect(bound_, nullptr, this, nullptr);
}

// The disconnect needs the pointer, so it comes before bound_ is emptied; otherwise a later end of
// the old window would unbind the dialog from a new one. The controls are reloaded last, to show
// the cleared m_.
void TFormItem::Unbind() {
    m_.Clear();
    if (bound_) disconnect(bound_, nullptr, this, nullptr);
    bound_ = nullptr;
    ModelToControls();
}

// Also used to move within the same window; the link to it is then kept, so "destroyed" is
// connected once per binding. The item is loaded into m_ before the controls and the frame are
// updated, as both read the page and styles from there.
void TFormItem::ShowItem(TEntryView* w, int item) {
    if (!w) return;
    if (bound_ != w) {
        Unbind();
        bound_ = w;
        // Emitted while the window is half destroyed: forget it before Unbind
        // would look at it as a TEntryView.
        connect(w, &QObject::destroyed, this, [this] {
            bound_.clear();
            Unbind();
        });
    }
    WriteLog("ShowItem(arItemへの移送) [" + std::to_string(item) + "]:");
    m_.active = isVisible();
    DisplayItemCount();
    m_.Show(w->Doc(), item);
    ModelToControls();
    if (FrameServices().Available()) FrameServices().SetIndexJouken(DesignerKind(m_.page) == KIND_LABEL || DesignerKind(m_.page) == KIND_OUTPUT);
    FrameFontStyles();
}

// The kind is taken from the item's own type column and not from the page. With index 0 no item is
// shown, and the frame's buttons stay as they are.
void TFormItem::FrameFontStyles() {
    // A Label's "太字", "斜体" and "下線" on the frame's B, I and U.
    if (KindOf(m_.f.column[FM_TYPE]) == KIND_LABEL && m_.f.index != 0)
        FrameServices().SetFontStyles(m_.s.styles[0], m_.s.styles[1], m_.s.styles[2]);
}

// Another window, or none at all (nullptr), makes the dialog let go of the present one. The new
// window is not bound here; that waits for ShowItem.
void TFormItem::WindowChanged(TEntryView* w) {
    if (bound_ && bound_ != w) Unbind();
}

// Takes over a change made in the window's own list. Changes in another window or to another row
// are ignored, as they would overwrite the fields of the item being shown.
void TFormItem::ShowColumn(TEntryView* w, int item, int column) {
    if (!w || bound_ != w || m_.current != item) return;
    m_.ShowColumn(item, column);
    ModelToControls();
    FrameFontStyles();
}

// Fits tabs, fields, captions and buttons to the page in m_. The choices page gets no tab even
// when all tabs are shown, since its lines are edited through EditChoices.
void TFormItem::PageConChange() {
    for (int p = 0; p < kItemPages; ++p) {
        pages_->setTabVisible(p, DesignerKind(p) != KIND_OPTION && (m_.allTabs || p == m_.page));
        // The page control takes the height of the page shown.
        const QSizePolicy::Policy v = p == m_.page ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        pages_->widget(p)->setSizePolicy(QSizePolicy::Preferred, v);
    }
    // Must follow the loop: when the current tab is hidden, Qt moves to another one, so the page
    // has to be selected again once the visible tabs are settled.
    pages_->setCurrentIndex(m_.page);
    const int pg = m_.page;
    auto show = [pg](QWidget* w, TItemField f) { w->setVisible(FieldVisible(pg, f)); };
    show(fileGroup_, TItemField::FileGroup);
    show(captions_[FM_VALUE], TItemField::Value);
    show(fields_[FM_VALUE], TItemField::Value);
    show(captions_[FM_OPTION], TItemField::OptionCaption);
    show(fields_[FM_OPTION], TItemField::OptionBox);
    show(comboMember_, TItemField::Member);
    show(btSentaku_, TItemField::Member);
    show(captions_[FM_INIT], TItemField::Len);
    show(fields_[FM_INIT], TItemField::Len);
    show(captions_[FM_CONT], TItemField::Max);
    show(fields_[FM_CONT], TItemField::Max);
    show(maxNote_, TItemField::Max);
    show(checkInit_, TItemField::InitCheck);
    show(haichi_, TItemField::Haichi);
    show(captions_[FM_KANREN], TItemField::Kanren);
    show(fields_[FM_KANREN], TItemField::Kanren);
    show(checkHissu_, TItemField::Hissu);
    show(checkHide_, TItemField::Hide);
    // The same three columns carry different things from page to page, so their captions come from
    // the page and not from kFields.
    const TPageCaptions c = CaptionsOf(pg);
    captions_[FM_INIT]->setText(ToQt(c.len));
    captions_[FM_CONT]->setText(ToQt(c.max));
    captions_[FM_OPTION]->setText(ToQt(c.option));
    fontGroup_->setVisible(c.fontGroup);
    const bool guide = FrameServices().Available();
    btZokusei_->setEnabled(guide && m_.f.index != 0);
    btValue_->setEnabled(m_.f.index != 0 && (pg == 10 || guide));
}

// Copies everything from m_ to the widgets and changes nothing in m_. loading_ covers the signals
// that setValue and setCheckState send. It is set to false at the end whatever it was before, so
// code that calls this must not count on a loading section of its own going on.
void TFormItem::ModelToControls() {
    loading_ = true;
    const TItemFields& f = m_.f;
    for (auto& [column, box] : fields_) box->setText(ToQt(f.column[static_cast<std::size_t>(column)]));
    spIndex_->setValue(f.index);
    // Two different numbers are in play: m_.page selects the list to set, while f.page selects the
    // attribute text to look up. Both are checked, as either may lie outside its table when no
    // item is loaded.
    const int code = f.page;
    if (m_.page >= 0 && m_.page < kItemPages && code >= 0 && code < static_cast<int>(f.attribute.size())) {
        QComboBox* c = attr_[static_cast<std::size_t>(m_.page)];
        c->setCurrentIndex(c->findText(ToQt(f.attribute[static_cast<std::size_t>(code)])));
    }
    for (int i = 0; i < kStyles; ++i) styles_[static_cast<std::size_t>(i)]->setChecked(m_.s.styles[static_cast<std::size_t>(i)]);
    // The column may hold a display length instead of a font size. findText then gives -1 and the
    // list shows no choice.
    comboFontSize_->setCurrentIndex(comboFontSize_->findText(ToQt(f.column[FM_INIT])));
    // An empty colour is shown as #000000, but the column stays empty: setCurrentText does not
    // emit textActivated.
    comboColor_->setCurrentText(f.column[FM_OPTION].empty() ? "#000000" : ToQt(f.column[FM_OPTION]));
    if (QAbstractButton* b = keyOption_->button(m_.s.keyOption)) b->setChecked(true);
    // An exclusive group does not let its checked button be cleared, so exclusiveness is off while
    // the buttons are set. This is what allows none to be checked when no id matches m_.s.special.
    special_->setExclusive(false);
    for (QAbstractButton* b : special_->buttons()) b->setChecked(special_->id(b) == m_.s.special);
    special_->setExclusive(true);
    for (int i = 0; i < 3; ++i) fileButtons_[static_cast<std::size_t>(i)]->setChecked(m_.s.fileButtons[static_cast<std::size_t>(i)]);
    FileNoFromColumn();
    linkGroup_->setVisible(m_.s.linkVisible);
    comboTarget2_->setEnabled(m_.s.linkVisible);
    maxNote_->setText(ToQt(m_.s.maxNote));
    // A target among the known lines is selected by its number; a negative targetLine means a free
    // text, which goes into the edit part as it is.
    for (QComboBox* c : {comboTarget_, comboTarget2_}) {
        if (m_.s.targetLine >= 0)
            c->setCurrentIndex(m_.s.targetLine);
        else
            c->setEditText(ToQt(m_.s.rawTarget));
    }
    comboMember_->clear();
    for (const std::string& v : m_.s.choices.values) comboMember_->addItem(ToQt(v));
    comboMember_->setCurrentIndex(m_.s.choices.selected);
    spMaxMember_->setValue(m_.s.maxMember);
    checkInit_->setChecked(m_.s.initCheck);
    checkHissu_->setChecked(f.required);
    checkHide_->setChecked(f.hidden);
    ckListSubmit_->clear();
    // Setting the check state of a new line emits itemChanged. Without loading_ the handler would
    // write each line back into the option column while it is being shown.
    for (const TRendouLine& l : m_.s.linkage) {
        auto* line = new QListWidgetItem(ToQt(l.text), ckListSubmit_);
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        line->setCheckState(l.checked ? Qt::Checked : Qt::Unchecked);
    }
    PageConChange();
    loading_ = false;
    Resize();
}

// The width comes from m_ and the height from the visible controls. The page control's hint
// depends on its current page, so the cached sizes are dropped and the layout run again before
// adjustSize; otherwise the dialog would keep the height of the former page.
void TFormItem::Resize() {
    setFixedWidth(m_.Width());
    fields_[FM_LINK]->setFixedWidth(m_.LinkWidth() - 70);
    pages_->updateGeometry();
    layout()->invalidate();
    layout()->activate();
    adjustSize();
}

void TFormItem::FontStyle(int box, bool down) {
    if (box < 0 || box >= kStyles) return;
    // Moves the box as well, for a call that did not come from a click on it. After a click it
    // already has this state, and setChecked does not emit clicked, so there is no loop.
    styles_[static_cast<std::size_t>(box)]->setChecked(down);
    // A loaded item is enough to count as active here, even with the dialog hidden, whereas
    // ShowItem goes by visibility alone. The text of the changed styles comes back in the input
    // length column.
    m_.active = isVisible() || m_.f.index != 0;
    m_.StyleClicked(box, down);
    fields_[FM_CONT]->setText(ToQt(m_.f.column[FM_CONT]));
}

void TFormItem::KanryouClick() {
    // Both calls must come before close, because closeEvent clears the modified mark and sets the
    // index to 0.
    m_.StartUpdate();
    m_.DoneUpdate();
    close();
}

void TFormItem::ChooseColor() {
    std::string rgb = m_.f.column[FM_OPTION];
    // The colour dialog is given the value without the mark: "#FF8000" goes in as "FF8000". Run
    // changes rgb in place, and its result is stored as it stands. When Run returns false, the
    // column and both boxes keep their old text.
    if (!rgb.empty() && rgb[0] == '#') rgb.erase(0, 1);
    if (!EnsureFormColor()->Run(rgb)) return;
    m_.f.column[FM_OPTION] = rgb;
    fields_[FM_OPTION]->setText(ToQt(rgb));
    comboColor_->setCurrentText(ToQt(rgb));
}

void TFormItem::ChooseLink() {
    if (!bound_ || m_.f.index == 0) return;
    std::string result, word;
    bool whole = false;
    // Until here nothing has been changed, so a false result leaves the item and the entry's
    // properties as they were. The row number goes along with the present link text.
    if (!RunLink(m_.f.column[FM_LINK], bound_->User(), m_.current, result, &whole, &word)) return;
    // The target word was meant for the whole entry, so it goes to the property panel, whose view
    // must be reloaded by hand. The link itself still goes to the item below.
    if (whole) {
        // The entry's property "Target Option".
        bound_->Panel().SetValue(1, 16, word);
        bound_->PanelView()->ModelToControls();
    }
    m_.LinkChosen(result);
    ModelToControls();
}

void TFormItem::ChooseImage() {
    WriteLog(".GetGazouValue");
    if (!bound_ || m_.f.index == 0) return;
    std::string name;
    if (!ChooseImageFile(bound_->User(), name)) return;
    // setText does not emit textEdited, so the column has to be written here along with the box.
    m_.f.column[FM_VALUE] = name;
    fields_[FM_VALUE]->setText(ToQt(name));
}

void TFormItem::GuideFromItemGamen(int column) {
    if (!bound_ || m_.f.index == 0) return;
    std::string input;
    if (!FrameServices().GuideValue(bound_, m_.f.index, column, FromQt(pages_->tabText(m_.page)), input)) return;
    // For a value the edit is started before the text goes in through ValueEntered, the same way
    // Enter takes it in FieldKey.
    if (column == FM_VALUE) {
        m_.StartUpdate();
        fields_[FM_VALUE]->setText(ToQt(input));
        m_.ValueEntered(input);
        return;
    }
    // setCurrentText does not emit textActivated, so the list's handler would not run;
    // AttributeChosen is called directly to do its work.
    attr_[static_cast<std::size_t>(m_.page)]->setCurrentText(ToQt(input));
    AttributeChosen(input);
}

void TFormItem::AttributeChosen(const std::string& text) {
    // The edit is started before the new attribute reaches m_. Afterwards just the link group and
    // the length note are refreshed, the two controls here that follow the attribute at once.
    m_.StartUpdate();
    m_.AttributeChanged(text);
    linkGroup_->setVisible(m_.s.linkVisible);
    maxNote_->setText(ToQt(m_.s.maxNote));
}

void TFormItem::EditChoices() {
    if (!bound_ || m_.f.index == 0) return;
    // The window may be closed while the choices dialog is open. The guarded pointer turns null
    // then, and it is tested before d, a reference into that window, is used again. The row number
    // is copied too, as m_.current can change meanwhile.
    QPointer<TEntryView> w = bound_;
    TEntryDoc& d = w->Doc();
    const int item = m_.current;
    // The list is expanded before the row is selected and the choices dialog opens.
    if (!d.Tenkai()) w->SetTenkai(true);
    d.SelectListForm(item);
    std::string done;
    // The callback receives the edited lines and answers whether they could be put into the
    // document. On failure Hannei's text goes back in message; on success it is kept in done for
    // the window's status line.
    const bool ok = RunChoices(m_.s.choices.values, [&](const std::vector<std::string>& lines, std::string& message) {
        if (!w) {
            message = "エントリ画面がありません";
            return false;
        }
        if (!TItemEditor(d).Hannei(item, lines, m_.f, message)) return false;
        done = message;
        return true;
    });
    if (!ok || !w) return;
    WriteLog("▲＝＝＝＞ :" + std::string(DesignerKeyword(m_.page)));
    m_.f.column[FM_TYPE] = DesignerKeyword(m_.page);
    // The rows may differ in number after the edit, so they are shown anew first, then the item is
    // selected again, and the layout is drawn from the new state.
    w->ShowRows();
    d.SelectListForm(item);
    w->LayoutTab()->Designlayout();
    w->SetStatus(done);
    close();
}

void TFormItem::FileNoFromColumn() {
    // Only a single number has a place in the spin; a list like "1;3" shows 0.
    int n = 0;
    // Empty text, a non-number, a negative number or one above the spin box's maximum all become
    // 0: "2" shows 2, "12" shows 0.
    if (!TryStrToInt(m_.f.column[FM_FILE], n) || n < 0 || n > spFileNo_->maximum()) n = 0;
    // The former value is put back because ModelToControls calls this in the middle of its own
    // loading section. The flag itself keeps the 0 shown for a list from being written to the
    // column as an empty text.
    const bool was = loading_;
    loading_ = true;
    spFileNo_->setValue(n);
    loading_ = was;
}

void TFormItem::LayoutAgain() {
    // The layout asks the dialog for the state of its check boxes, so running it again is enough
    // to make a click visible. Without a window the state simply waits for the next layout.
    if (bound_) bound_->LayoutTab()->Designlayout();
}

void TFormItem::RadioGroupClick() {
    if (!bound_) return;
    TEntryDoc& d = bound_->Doc();
    const int pos = m_.current;
    if (pos < 1 || pos > d.Model().glCount) return;
    // A radio's placement column holds the row number of its group: "7" leads to row 7. Text that
    // is no number becomes 0, and the range test then ends the jump, since rows count from 1 to
    // glCount.
    const int owner = StrToIntDef(d.Model().arForm[static_cast<std::size_t>(pos)][FM_HAICHI], 0);
    if (owner < 1 || owner > d.Model().glCount) return;
    d.SelectListForm(owner);
    ShowItem(bound_, owner);
}

// Gives 0 for a widget that stands for no column, which eventFilter takes as "not one of the
// fields".
int TFormItem::ColumnOf(QObject* o) const {
    const QVariant v = o->property("kelColumn");
    if (v.isValid()) return v.toInt();
    if (o == checkHissu_) return FM_LINK;
    if (o == checkHide_) return FM_HIDE;
    return 0;
}

// Returning true means the key is used up. F1 to F8 as listed are kept from the widget even when
// there is nothing to do, for instance when no window is bound.
bool TFormItem::FieldKey(QObject* o, QKeyEvent* k) {
    const int column = ColumnOf(o);
    switch (k->key()) {
        case Qt::Key_F1:
            if (FrameServices().Available() && HelpTitle(column))
                FrameServices().ShowHelp(0, HelpTitle(column), FromQt(pages_->tabText(m_.page)));
            return true;
        case Qt::Key_F2:
            if (column == FM_OPTION && (DesignerKind(m_.page) == KIND_LABEL || DesignerKind(m_.page) == KIND_OUTPUT)) {
                ChooseColor();
                // The colour is applied at once instead of waiting for the finish button. This
                // runs after a cancelled choice too, as ChooseColor does not report one.
                m_.StartUpdate();
                m_.DoneUpdate();
            }
            return true;
        case Qt::Key_F4:
            if (bound_) bound_->activateWindow(), bound_->setFocus();
            return true;
        case Qt::Key_F8:
            if (bound_) {
                std::string message;
                bound_->EntrySave(message);
            }
            return true;
        case Qt::Key_F6:
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter takes the text of the value box whichever field has the focus. It is used up
            // here, since otherwise QDialog would press its default button.
            m_.ValueEntered(FromQt(fields_[FM_VALUE]->text()));
            return true;
        default:
            // Any other key may be about to change the field, so the edit is started first and the
            // key then goes on to the widget.
            m_.StartUpdate();
            return false;
    }
}

bool TFormItem::eventFilter(QObject* o, QEvent* e) {
    // Entering the Text list starts an edit; leaving it applies the edit.
    if (o == attr_[1] && e->type() == QEvent::FocusIn) m_.StartUpdate();
    if (o == attr_[1] && e->type() == QEvent::FocusOut) {
        // Another control of the dialog took the focus (not the list's own
        // pop-up, nor another window).
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        if (why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::MouseFocusReason)
            m_.DoneUpdate();
    }
    // The focus events above are passed on as well; the filter watches them without holding them
    // back.
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    for (int p = 0; p < kItemPages; ++p) {
        if (o != attr_[static_cast<std::size_t>(p)]) continue;
        if (k->key() == Qt::Key_F1) {
            if (FrameServices().Available())
                FrameServices().ShowHelp(0, kHelpWord[p], FromQt(attr_[static_cast<std::size_t>(p)]->currentText()));
            return true;
        }
        // In the attribute lists F1 alone is special. Other keys go on to the list and do not
        // start an edit here; a choice made with them does so in AttributeChosen.
        return QDialog::eventFilter(o, e);
    }
    if (ColumnOf(o) != 0) return FieldKey(o, k) || QDialog::eventFilter(o, e);
    return QDialog::eventFilter(o, e);
}

bool TFormItem::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) m_.StartUpdate();
    // Catches F8 when the focus is on a control without the event filter, as a key the control
    // does not use travels up to the dialog. Without a bound window it is handled as an ordinary
    // key.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F8 && bound_) {
        std::string message;
        bound_->EntrySave(message);
        return true;
    }
    return QDialog::event(e);
}

void TFormItem::showEvent(QShowEvent* e) {
    // ShowItem may have set this to false while the dialog was still hidden.
    m_.active = true;
    m_.StartUpdate();
    QDialog::showEvent(e);
}

void TFormItem::WriteRegistry() {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteInteger("Window", "fmfmItem.Left", x());
    r.WriteInteger("Window", "fmfmItem.Top", y());
    r.WriteString("Setting", "fmfmItem.Layout", layout_);
}

// Used when the window is closed. Setting the index to 0 marks that no item is shown, so actions
// such as ChooseLink or EditChoices stop at their first test; the bound window itself is kept.
void TFormItem::closeEvent(QCloseEvent* e) {
    WriteRegistry();
    m_.f.modified = false;
    m_.f.index = 0;
    m_.active = false;
    spIndex_->setValue(0);
    QDialog::closeEvent(e);
}

// Escape ends a QDialog through reject and done without a close event, so the position is saved
// and the state cleared here as well. After a normal close both may run; the second pass just
// writes the same values again.
void TFormItem::done(int r) {
    WriteRegistry();
    m_.f.modified = false;
    m_.f.index = 0;
    m_.active = false;
    QDialog::done(r);
}

TFormItem* EnsureFormItem() { return EnsureFrameForm<TFormItem>(); }

TFormItem* FindFormItem() { return FindFrameForm<TFormItem>(); }

bool TFormItem::StretchPictures() const { return checkStretch_->isChecked(); }
bool TFormItem::AlignRadios() const { return checkSeiretsu_->isChecked(); }
