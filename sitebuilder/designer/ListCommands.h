#pragma once
// The list-editing commands of an entry window: insert, delete, copy, cut,
// paste, change of kind, field renumbering, the consistency check, a row
// dragged onto another, radio groups, undo and redo. Each works on the
// window's document and ends with the window's AfterEdit (the list rebuilt,
// the entry laid out again).
#include <QAction>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QMenu;
class QSpinBox;
class TEntryDoc;
class TEntryView;
enum class TWindowCommand;

// The window's controls the commands read: the kind chooser "ComboItem",
// the count "数量" and the value box.
struct TListControls {
    QComboBox* kinds = nullptr;
    QSpinBox* count = nullptr;
    QLineEdit* valueBox = nullptr;
};

class TListCommands {
public:
    TListCommands(TEntryView& window, const TListControls& controls);

    // The list's pop-up "PopList" with the commands, returned (the window
    // adds its own items after them), and the commands of the edit menu,
    // each item handed to `made` with its window command.
    QMenu* BuildPopup();
    void AddEditItems(QMenu* edit, const std::function<void(TWindowCommand, QAction*)>& made);
    // The paste items of the pop-up and the edit menu enabled or disabled.
    void EnablePaste(bool on);

    // The keyword of the kind chosen in ComboItem (empty when none).
    std::string ChosenKind() const;
    // "追加(&I)": the kind of ComboItem, SpSuuryo times; with Ctrl a copy of
    // the current item.
    void BtInsertClick(bool ctrl);
    // Pop-up "追加" and the Insert key: `count` items of the kind of the item
    // dialog's kind field while the dialog is shown on an item of this
    // window; else of the kind chosen in ComboItem.
    void PopInsertClick(int count);
    // Pop-up "削除": deletes the selected items, a Select or RdGrp with its members.
    void SakujoClick();
    // Ctrl+Delete: the item at the position.
    void CtrlDeleteClick();
    // Copy (1) or cut (2) of the selected items into the program's buffer.
    void CopyClick(int mode);
    void PasteClick();
    // The selected items become the kind chosen in ComboItem.
    void TypeHenkouClick();
    // "FieldNo再編成": renumbers the field numbers of every data file.
    void FieldNoClick();
    // "整合性チェック": runs the consistency check once, whatever its check box says.
    void SeigouseiClick();
    // A list row dragged onto another.
    void LViewEndDrag(int fromRow, int toRow);
    bool MakeRadioGroup(std::string& message);
    // Undo and redo of the program's snapshot on this window.
    bool Undo();
    bool Redo();

private:
    // A command as the edit menu (without a window command: not there) and
    // the pop-up show it.
    struct TCommand {
        std::optional<TWindowCommand> menuCommand;
        const char* popName;
        const char* menuText;
        const char* popText;
        std::function<void()> run;
        bool paste = false;
    };
    std::vector<TCommand> Commands();
    std::vector<QPointer<QAction>> pasteItems_;
    // The settings' checks and the value box into the document.
    void PrepareEdit();

    TEntryView& w_;
    TEntryDoc& d_;
    TListControls controls_;
};
