#pragma once
// The designer's entry window as its tool windows see it: the item and table
// dialogs, the table bar, the layout's mouse and the importers work on an
// entry window through this, and the window (TFormMake) implements it, so
// none of them depends on the window itself.
#include <QWidget>
#include <string>
#include <vector>

#include "sitebuilder/frame/EntryWindow.h"

class QMenu;
class TListCommands;
class QToolButton;
class QTreeView;
class TEntryDoc;
class TLayoutTab;
class TPanelProperty;
class TPropertyPanel;

class TEntryView : public QWidget, public TEntryWindow {
public:
    using QWidget::QWidget;

    QWidget* Widget() override { return this; }

    virtual TEntryDoc& Doc() = 0;
    virtual TPropertyPanel& Panel() = 0;
    virtual TPanelProperty* PanelView() const = 0;
    virtual QTreeView* ListView() const = 0;
    virtual TLayoutTab* LayoutTab() const = 0;
    // The list's pop-up "PopList" and the property button "BtProperty".
    virtual QMenu* ListPopup() const = 0;
    virtual QToolButton* PropertyButton() const = 0;
    // The list-editing commands on this window.
    virtual TListCommands& Commands() = 0;

    // EntrySave with the settings window's question and the frame's history;
    // the message in the status bar's panel 1.
    virtual bool EntrySave(std::string& message) = 0;
    // The list from the document's rows, as they stand.
    virtual void ShowRows() = 0;
    // The list row of one item from the document's row.
    virtual void ShowRow(int item) = 0;
    // The value box ("EditValue") shows the document's value box text.
    virtual void ShowValueBox() = 0;
    // The developer boxes: the pressed control's index in its kind's
    // controls (-1 keeps the box) and the table number.
    virtual void ShowPressed(int index, const std::string& tableNo) = 0;
    // "ラジオ、選択肢を展開" on or off (the list is rebuilt).
    virtual void SetTenkai(bool on) = 0;
    // The list's selected rows.
    virtual std::vector<int> SelectedRows() const = 0;
    // The list and the layout after a change; `status` into panel 1.
    virtual void AfterEdit(const std::string& status) = 0;
    // Undo and redo of the program's snapshot on this window.
    virtual bool UndoClick() = 0;
    virtual bool RedoClick() = 0;
};

// The frame's current entry window as the designer's (nullptr when there is
// none or it is not the designer's).
TEntryView* CurrentEntryView();
