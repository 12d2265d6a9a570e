#pragma once
// The help and guide window "ヘルプ ＆ ガイド" (TFormHelp). Its page "説明"
// shows the explanation of a screen's item, its page "ガイド" the guide of
// one item column: a document, a list of ready-made values and the input
// that TensouValue writes into the selected items of the entry window the
// help was opened from (through the entry designer's port). Documents are HTML files in
// <root>/Doc/Gamen-NN, guide lists text files in <root>/Setup/Guide
// (HelpModel.h). Made once on first use (EnsureFormHelp).
#include <QDialog>
#include <QPointer>
#include <functional>
#include <map>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class TEntryWindow;
struct TEntryModel;
class QPrinter;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QWidget;

class TFormHelp : public QDialog {
    Q_OBJECT
public:
    explicit TFormHelp(QWidget* owner = nullptr);

    // Opens screen `gamen` on its item `koumoku` (page "説明"), selecting
    // the first occurrence of "● " and the trimmed target, and shows the
    // window.
    void SetGamenPage(int gamen, const std::string& koumoku, const std::string& taishou);
    // Prepares page "ガイド" on the current item's current column (the
    // caller sets curIX first and shows the window modally).
    void ShowGuide(int gamen, const std::string& koumoku);
    // guide: the column buttons and the guide document; otherwise the item
    // panel ("選択＆終了(&C)", "キャンセル(&E)"). The screen choice and the
    // keyword stay usable either way. input: the input panel.
    void SetupVisible(bool guide, bool input);

    // The current page's document; false when it is missing or unreadable.
    bool LoadDocumnet();
    // The guide list of the current item and column (or the common one).
    void LoadFieldGuide();
    // A column button: the column's guide document, value and list.
    void SelectField(int column);
    // "値": column 4, with the system variables for Label, Text and Output.
    void ValueClick();
    // Writes the input into the current entry window's selected items.
    void TensouValue();
    // The guide page's commands.
    void GuideLineClick(int row);
    void AddToInput();
    void CutClick();
    void PasteClick();
    void StepClick(int delta);
    void ColorClick();
    bool SaveDocument();
    bool SaveGuideList();
    void EditGuideList();
    // Prints the current page's document under the title "screen   item".
    bool PrintDocument(QPrinter& printer);
    // Finds `text` after the current selection (from the start with
    // `fromTop`), case-sensitively, and selects it.
    bool FindText(const std::string& text, bool fromTop);
    // "検索": the keyword field from the top of the current document.
    bool SearchKeyword();
    // "消去(&E)": the documents, with `all` also the guide list.
    void ClearDocuments(bool all);
    // F6: the administration controls shown or hidden.
    void ToggleAdmin();

    // The entry window the help was opened from (nullptr: none, the port's
    // current window); the guide reads its items and writes into it.
    void SetTarget(TEntryWindow* window);

    // The window's state.
    int curIX = 0;     // the current item number (0: none)
    int curField = 3;  // the current column
    int Kind() const { return kind_; }
    // The chosen screen (画面) of the help: its index in the screen box.
    int Gamen() const;
    // The chosen item (項目) of that screen: the item box's text.
    std::string Koumoku() const;
    std::string StatusText() const;
    std::string Input() const;
    // The printer set-up of "印刷(&P)" (the print dialog unless replaced);
    // false cancels.
    std::function<bool(QPrinter&)> choosePrinter;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void BuildMenus(QMenu* file);
    void SetStatus(const std::string& text);
    // Fills the item box with the items of screen `gamen`'s help folder.
    void SetComboKoumoku(int gamen);
    // Chooses item `koumoku` in the item box (typed in when it is not listed).
    void SetKoumoku(const std::string& koumoku);
    void SetButtonDisplay();
    void Relabel();
    void ReadKind();
    std::string CurrentValue(int column) const;
    // The target window's entry (nullptr when it has closed).
    const TEntryModel* TargetModel() const;
    std::string CommonOr(const std::string& item) const;
    QTextEdit* Page(int page) const;
    bool LoadList(const std::string& file);

    QComboBox* comboGamen_;
    QComboBox* comboKoumoku_;
    QLineEdit* keyword_;
    QTabWidget* pages_;
    QTextEdit* docs_[2];
    QWidget* topPanel_;
    QWidget* buttonPanel_;
    QWidget* inputPanel_;
    QWidget* itemPanel_;
    std::map<int, QPushButton*> columnButtons_;
    QListWidget* list_;
    QLineEdit* input_;
    QPushButton* up_;
    QPushButton* down_;
    QPushButton* color_;
    QGroupBox* admin_;
    QCheckBox* common_;
    QAction* showDoc_ = nullptr;
    QAction* saveDoc_ = nullptr;
    QLabel* status_;
    std::string lastFile_[2];
    std::string listFile_;
    QPointer<QWidget> target_;
    bool targeted_ = false;
    int kind_ = 0;
    int cutLength_ = 0;
    bool ready_ = false;
    bool loading_ = false;
};

// The window, made on first use.
TFormHelp* EnsureFormHelp();

// The frame's services for the help window on the entry window `target`
// (nullptr: none): mode 1 opens the guide of the item numbered `topic`
// (caption `subject`) modally, or shows the window when there is none; any
// other mode opens that screen on `subject` with the target `topic`.
void ShowHelpWindow(TEntryWindow* target, int mode, const std::string& subject, const std::string& topic);
// The guide of column `column` of item `item` of `window`, modally on the
// item screen's `koumoku` with the column's button pressed; true with the
// input when the owner ends with "保存終了(&A)".
bool AskGuideValue(TEntryWindow* window, int item, int column, const std::string& koumoku, std::string& input);
