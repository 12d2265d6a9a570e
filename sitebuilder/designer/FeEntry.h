#pragma once
// The quick-edit dialog "エントリ簡易編集" (TFormEntry): the entry of the
// current entry window as a form-like summary on tabs (looks, labels, input
// items, buttons, data file, mail, authentication, output entry), with three
// item lists and their edit areas. "反映(&G)" writes it back into the entry
// window and lays the entry out again; "編集完了(&S)" also saves. One window
// for the program, made on first use (EnsureFormEntry), shown modelessly
// over the frame. The window only moves values between its controls and its
// TQuickEditModel.
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "sitebuilder/designer/QuickColorPanel.h"
#include "sitebuilder/designer/model/QuickEditModel.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class TFormMake;
class TQuickDataPage;
class TQuickLooksPage;
class TQuickMailPage;
class TQuickNinshouPage;
class TQuickOutPage;
struct TQuickEditDB;

class TFormEntry : public QWidget {
    Q_OBJECT
public:
    explicit TFormEntry(QWidget* owner = nullptr);

    TQuickEditModel& Model() { return q_; }

    // The user and entry boxes.
    void SetUserEntry(const std::string& user, const std::string& entry);
    // Fills the dialog from the current entry window (false without one); apply and save go to it.
    bool SetGamenFromEntry(std::string& message);
    // Fills the dialog from window `w` (false when nullptr); apply and save go to it.
    bool SetGamenFromEntry(std::string& message, TFormMake* w);
    // Enter in the entry box and "最初からやり直し": the entry of the boxes
    // read into the current entry window, then the dialog filled from it.
    bool ReloadEntry(std::string& message);
    // "反映(&G)".
    bool ExecHanei(std::string& message);
    // "編集完了(&S)": apply and save; the dialog closes only when the save
    // succeeded.
    bool SaveClick(std::string& message);
    // The label and input lists from a field layout file.
    bool GenerateByLayout(const std::string& file, std::string& message);
    // The database fields of the data manager's hand-over; an empty text
    // keeps its field.
    void SetDatabase(const TQuickEditDB& db);
    // The image items of the guide; the input page is shown.
    bool SetGamenKoumoku();
    // The site wizard's import after GenerateByLayout (TQuickEditImport).
    void WizardImport(bool database, const std::string& user, const std::string& entry,
                      std::vector<std::string>& labels);
    // The data-file import: the data-file dialog on the user, entry and
    // data name (`preset` false: as it stands); on OK the label and input
    // lists from its columns.
    bool ProcDataTorikomi(bool preset, const std::string& user, const std::string& entry,
                          const std::string& dataName);
    // "連動": the button link dialog on the edited button.
    bool RendouClick();
    // "パターンを反映", "調整".
    void ReflectPatterns();
    void AdjustLinks();
    // "管理用エントリ作成": copies the demo authentication entry to the named management entry.
    bool MakeKanriEntry();
    // "更新", "追加(&I)", "削除", "↑"/"↓", "全消去" of a page's list.
    void UpdateClick(int page);
    bool AddClick(int page);
    bool DeleteClick(int page);
    bool MoveClick(int page, bool up);
    void AllEraseClick(int page);

    std::string StatusText() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The menu bar, the row of the user and entry boxes, and the status row
    // with the save, apply, cancel and close buttons.
    QMenuBar* BuildMenuBar();
    QHBoxLayout* BuildTopRow();
    QHBoxLayout* BuildBottomRow();
    QWidget* BuildLabel();
    QWidget* BuildInput();
    QGridLayout* BuildInputFields(QWidget* t);
    QHBoxLayout* BuildInputButtons(QWidget* t);
    QWidget* BuildButton();
    QWidget* BuildButtonPattern();
    QWidget* BuildButtonKobetsu();
    QTreeWidget* MakeList(const char* name, const char* const* headers);
    void BoxesToControls();
    void ControlsToBoxes();
    void AreaToControls(int page);
    void ControlsToArea(int page);
    void ListToControls(int page);
    void ListsToControls();
    void FillAttributes(QComboBox* box, const std::string& kind);
    void KindCaptions(const std::string& kind);
    void SetStatus(const std::string& text);
    void SelectionChanged(int page);
    // The entry window the dialog was filled from, whichever window is
    // current, while it is open and holds that entry; nullptr with a message
    // otherwise (another window's items must never be rebuilt from these
    // lists).
    TFormMake* Window(std::string& message) const;
    void RememberFilled(TFormMake* w);
    void DumpEntry();

    TQuickEditModel q_;
    bool loading_ = false;
    // The window, user and entry the lists were filled from; filledOnce_
    // tells a window closed since from none at all.
    QPointer<TFormMake> filledWindow_;
    bool filledOnce_ = false;
    std::string filledUser_, filledEntry_;
    TQuickColorChooser colors_;
    QTabWidget* pages_ = nullptr;
    QTabWidget* buttonPages_ = nullptr;
    QWidget* tab_[8] = {};
    QTreeWidget* list_[3] = {};
    QMenu* debug_ = nullptr;
    QLabel* status_ = nullptr;
    QLineEdit *editUser_ = nullptr, *editEntry_ = nullptr;
    // Label area.
    QComboBox* lbAttr_ = nullptr;
    QLineEdit *lbText_ = nullptr, *lbFont_ = nullptr, *lbLink_ = nullptr, *lbKanren_ = nullptr;
    QLabel *lbLinkLabel_ = nullptr, *lbFontPanel_ = nullptr;
    QSpinBox* lbSize_ = nullptr;
    QCheckBox* lbHide_ = nullptr;
    // Input area.
    QComboBox *inKind_ = nullptr, *inAttr_ = nullptr, *inKey_ = nullptr;
    QLineEdit *inValue_ = nullptr, *inKanren_ = nullptr, *inRow_ = nullptr, *inColumn_ = nullptr,
              *inLen_ = nullptr, *inMax_ = nullptr;
    QLabel *inLenLabel_ = nullptr, *inMaxLabel_ = nullptr;
    QCheckBox *inHissu_ = nullptr, *inHide_ = nullptr, *inCookie_ = nullptr;
    QToolButton* inFile_[3] = {};
    // Button area.
    QComboBox* btAttr_ = nullptr;
    QLineEdit *btValue_ = nullptr, *btKanren_ = nullptr, *btOption_ = nullptr, *btParm_ = nullptr,
              *btMsg_ = nullptr;
    QCheckBox *btHissu_ = nullptr, *btHide_ = nullptr, *tsuika_ = nullptr;
    QToolButton* btFile_[3] = {};
    QButtonGroup *radioKoushin_ = nullptr, *radioData_ = nullptr, *radioMail_ = nullptr, *radioKensaku_ = nullptr;
    QPushButton* update_[3] = {};
    TQuickLooksPage* looksPage_ = nullptr;
    TQuickDataPage* dataPage_ = nullptr;
    TQuickMailPage* mailPage_ = nullptr;
    TQuickNinshouPage* ninshouPage_ = nullptr;
    TQuickOutPage* outPage_ = nullptr;
};

TFormEntry* EnsureFormEntry();
TFormEntry* FindFormEntry();
