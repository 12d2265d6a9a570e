#pragma once
// A list page of the quick-edit dialog (labels, input items, buttons): the
// page's item list (13 columns) from its model list, and the edit area of
// the chosen row. Choosing a row shows it in the area; the commands that
// change the entry window go to the dialog (TQuickListCommands).
#include <QWidget>
#include <string>

class QLayout;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;
class TQuickEditModel;

// The dialog's commands on a list page (page: kQuickLabel, kQuickInput or
// kQuickButton).
class TQuickListCommands {
public:
    // "更新", "追加(&I)", "削除", "↑"/"↓", "全消去".
    virtual void UpdateClick(int page) = 0;
    virtual bool AddClick(int page) = 0;
    virtual bool DeleteClick(int page) = 0;
    virtual bool MoveClick(int page, bool up) = 0;
    virtual void AllEraseClick(int page) = 0;
    // "連動": the button link dialog on the edited button.
    virtual bool RendouClick() = 0;
    // "外部ﾃﾞｰﾀの取込": the data-file import on the dialog's user, entry and data name.
    virtual void ImportOutsideData() = 0;
    virtual void SetStatus(const std::string& text) = 0;

protected:
    ~TQuickListCommands() = default;
};

class TQuickListPage : public QWidget {
public:
    // The list rows of the model, the model's current row chosen.
    void ListToControls();
    // The model's edit area of this page into the controls; "更新" enabled
    // as the model allows.
    void AreaToControls();
    virtual void ControlsToArea() = 0;
    // The chosen row of the list (-1 without).
    int CurrentRow() const;
    void EnableUpdate(bool on);

protected:
    static constexpr int kColumns = 13;
    // `q` and `commands` outlive the page; the list is made here, the area
    // and buttons by the page after it.
    TQuickListPage(TQuickEditModel& q, TQuickListCommands& commands, int page, const char* name,
                   const char* listName, const char* const (&headers)[kColumns], QWidget* parent);
    virtual void FillArea() = 0;
    void SetUpdateButton(QPushButton* update);
    bool Loading() const { return loading_; }
    // A checkable file button "1", "2" or "3".
    static QToolButton* FileButton(QWidget* parent, QLayout* into, const char* name, int number);

    TQuickEditModel& q_;
    TQuickListCommands& commands_;
    const int page_;
    QVBoxLayout* box_ = nullptr;

private:
    void SelectionChanged();

    QTreeWidget* list_ = nullptr;
    QPushButton* update_ = nullptr;
    bool loading_ = false;
};
