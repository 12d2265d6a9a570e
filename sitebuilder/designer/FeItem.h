#pragma once
// The item dialog TFormItem ("アイテム編集"): one item of an entry window,
// one page per kind with its attribute list and extra controls, and the
// column fields. One dialog for the program, made on first use
// (EnsureFormItem). It is bound to the window and item it shows: what it
// applies goes to that item only, and when another entry window becomes
// current (or the bound one closes) it is emptied. The logic is TItemDialog.
#include <QDialog>
#include <QPointer>
#include <array>
#include <map>
#include <string>

#include "sitebuilder/designer/model/ItemDialog.h"
#include "sitebuilder/designer/model/LayoutResult.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class QToolButton;
class TEntryView;

class TFormItem : public QDialog {
    Q_OBJECT
public:
    explicit TFormItem(QWidget* owner = nullptr);
    ~TFormItem() override;

    TItemDialog& Model() { return m_; }
    TEntryView* Bound() const { return bound_; }

    // Initial: empties the dialog and fills the attribute, pattern and module
    // lists.
    void Initial();
    // ShowItem of window `w`: the item into the fields and its page.
    void ShowItem(TEntryView* w, int item);
    // Another entry window became current: the dialog forgets its item.
    void WindowChanged(TEntryView* w);
    // A column of item `item` of window `w` changed outside the dialog: when
    // the dialog shows that item, it shows the new value.
    void ShowColumn(TEntryView* w, int item, int column);
    // The pattern and module lists again (after the choosers changed them).
    void SetPatternCombo();
    // The hidden next-number field of a kind code (the bound window's layout
    // counter of that kind plus one; 0 with no window bound), kept for
    // developers and never shown.
    int NextNumber(int kind) const;

    // "完了(&C)": applies everything and closes; "キャンセル(&E)" closes.
    void KanryouClick();
    // The frame's bold (0), italic (1) and underline (2) buttons.
    void FontStyle(int box, bool down);

    // The fields and page controls from the model.
    void ModelToControls();

    // What the layout reads: "伸縮可能" (pictures stretched to their frames)
    // and "整列表示" (a group's radios at their columns' lefts).
    bool StretchPictures() const;
    bool AlignRadios() const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    // The dialog's groups of controls, top to bottom: the kind pages (with
    // the extra controls of the Text, Submit, RdGrp, Radio and Image
    // pages), the font group, the column fields, the choices button and the
    // flag checks, the file and placement groups, the link group and the
    // buttons.
    void Build();
    void BuildPages(QVBoxLayout* box);
    void BuildTextPage(QWidget* page, QVBoxLayout* pbox);
    void BuildSubmitPage(QWidget* page, QVBoxLayout* pbox);
    void BuildRdGrpPage(QWidget* page, QVBoxLayout* pbox);
    void BuildRadioPage(QWidget* page, QVBoxLayout* pbox);
    void BuildImagePage(QWidget* page, QVBoxLayout* pbox);
    void BuildFontGroup(QVBoxLayout* box);
    void BuildFieldGrid(QVBoxLayout* box);
    void BuildFlagChecks(QVBoxLayout* box);
    void BuildPlacementGroups(QVBoxLayout* box);
    void BuildLinkGroup(QVBoxLayout* box);
    void BuildButtons(QVBoxLayout* box);
    void PageConChange();
    void Resize();
    bool FieldKey(QObject* o, QKeyEvent* k);
    void ChooseLink();
    void ChooseImage();
    // "属性" (column 7) and "値" (column 4) off the Image page: the help
    // window's guide of the column; its input goes into the column.
    void GuideFromItemGamen(int column);
    // An attribute text chosen for the current page: column 7 at once.
    void AttributeChosen(const std::string& text);
    void EditChoices();
    void RadioGroupClick();
    void ChooseColor();
    void Unbind();
    // The frame's bold, italic and underline buttons from a Label's styles.
    void FrameFontStyles();
    void FileNoFromColumn();
    // The hidden next-number fields from the bound window's layout.
    void DisplayItemCount();
    // The bound window laid out again (after a check box the layout reads).
    void LayoutAgain();
    void WriteRegistry();
    int ColumnOf(QObject* o) const;

    TItemDialog m_;
    QPointer<TEntryView> bound_;
    bool loading_ = false;
    std::string layout_;  // the hidden EditLayout
    std::array<int, kKindCodes> nextNumber_{};  // the hidden next numbers

    QTabWidget* pages_ = nullptr;
    std::array<QComboBox*, kItemPages> attr_{};
    std::map<int, QLineEdit*> fields_;  // column -> box
    std::map<int, QLabel*> captions_;   // column -> its caption
    QLabel* maxNote_ = nullptr;
    QComboBox* comboMember_ = nullptr;
    QPushButton* btSentaku_ = nullptr;
    QSpinBox* spMaxMember_ = nullptr;
    QCheckBox* checkSeiretsu_ = nullptr;
    QCheckBox* checkStretch_ = nullptr;
    QSpinBox* spFileNo_ = nullptr;
    QSpinBox* spGroupNo_ = nullptr;
    QCheckBox* checkInit_ = nullptr;
    QCheckBox* checkHissu_ = nullptr;
    QCheckBox* checkHide_ = nullptr;
    QGroupBox* fileGroup_ = nullptr;
    std::array<QToolButton*, 3> fileButtons_{};
    QGroupBox* haichi_ = nullptr;
    QGroupBox* fontGroup_ = nullptr;
    QComboBox* comboFontSize_ = nullptr;
    QComboBox* comboColor_ = nullptr;
    std::array<QCheckBox*, kStyles> styles_{};
    QButtonGroup* keyOption_ = nullptr;
    QButtonGroup* special_ = nullptr;
    QListWidget* ckListSubmit_ = nullptr;
    QGroupBox* linkGroup_ = nullptr;
    QComboBox* comboTarget_ = nullptr;
    QComboBox* comboTarget2_ = nullptr;
    QPushButton* btShousai_ = nullptr;
    QPushButton* btAll_ = nullptr;
    QPushButton* btZokusei_ = nullptr;
    QPushButton* btValue_ = nullptr;
    QSpinBox* spIndex_ = nullptr;
};

TFormItem* EnsureFormItem();
// The dialog when it has been made (nullptr before).
TFormItem* FindFormItem();
