#pragma once
// The quick-edit dialog "エントリ簡易編集" (TFormEntry): the entry of the
// current entry window as a form-like summary on tabs (looks, labels, input
// items, buttons, data file, mail, authentication, output entry), with three
// item lists and their edit areas. "反映(&G)" writes it back into the entry
// window and lays the entry out again; "編集完了(&S)" also saves. One window
// for the program, made on first use (EnsureFormEntry), shown modelessly
// over the frame. The window only moves values between its controls and its
// TQuickEditModel.
#include <QWidget>
#include <string>
#include <vector>

#include "sitebuilder/designer/QuickColorPanel.h"
#include "sitebuilder/designer/QuickEditPages.h"
#include "sitebuilder/designer/QuickEditTarget.h"
#include "sitebuilder/designer/QuickListPage.h"
#include "sitebuilder/designer/model/QuickEditModel.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QTabWidget;
class TFormMake;
class TQuickButtonPage;
class TQuickDataPage;
class TQuickInputPage;
class TQuickLooksPage;
class TQuickMailPage;
class TQuickNinshouPage;
class TQuickOutPage;
struct TQuickEditDB;

class TFormEntry : public QWidget, public TQuickListCommands, public TQuickEditPages {
    Q_OBJECT
public:
    explicit TFormEntry(QWidget* owner = nullptr);

    void ShowNinshouPage() override;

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
    bool RendouClick() override;
    // "外部ﾃﾞｰﾀの取込": ProcDataTorikomi on the boxes (the entry name when
    // there is no data name).
    void ImportOutsideData() override;
    // "管理用エントリ作成": copies the demo authentication entry to the named management entry.
    bool MakeKanriEntry();
    // "更新", "追加(&I)", "削除", "↑"/"↓", "全消去" of a page's list.
    void UpdateClick(int page) override;
    bool AddClick(int page) override;
    bool DeleteClick(int page) override;
    bool MoveClick(int page, bool up) override;
    void AllEraseClick(int page) override;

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
    void BoxesToControls();
    void ControlsToBoxes();
    void ListsToControls();
    // "更新" of each list page enabled as the model allows.
    void EnableUpdates();
    void SetStatus(const std::string& text) override;
    void DumpEntry();

    TQuickEditModel q_;
    TQuickEditTarget target_;
    TQuickColorChooser colors_;
    QTabWidget* pages_ = nullptr;
    QMenu* debug_ = nullptr;
    QLabel* status_ = nullptr;
    QLineEdit *editUser_ = nullptr, *editEntry_ = nullptr;
    static constexpr int kListPages = kQuickButton + 1;
    TQuickListPage* lists_[kListPages] = {};
    TQuickInputPage* inputPage_ = nullptr;
    TQuickButtonPage* buttonPage_ = nullptr;
    TQuickLooksPage* looksPage_ = nullptr;
    TQuickDataPage* dataPage_ = nullptr;
    TQuickMailPage* mailPage_ = nullptr;
    TQuickNinshouPage* ninshouPage_ = nullptr;
    TQuickOutPage* outPage_ = nullptr;
};

TFormEntry* EnsureFormEntry();
TFormEntry* FindFormEntry();
