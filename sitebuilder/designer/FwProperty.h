#pragma once
// The property panel PanelProperty of an entry window: one tab per property
// tab, one row per used row of the table (caption, edit field, and the
// check box, drop-down list, spin box or radio buttons laid over it), bound
// to the window's TPropertyPanel. Keys in a row: F1 help (colour rows: the
// chooser), F2 the chooser on colour rows, F3 the file of a file row, F8
// save, F4 the entry window, Up and Down the focus (a drop-down list or
// spin box never sees these keys, so it keeps its value). A double click in
// an edit field: the chooser on a colour row, else the row's file. Entering
// a row, or pressing its caption, highlights it (caption light green and
// sunken, its control white with black text) and leaves the tab's other rows
// in the button colour with navy text. Above the tabs the buttons "←" and
// "→" dock the panel on either side, "閉じる" hides it.
#include <QWidget>
#include <functional>
#include <map>

#include "sitebuilder/designer/model/PropertyPanel.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class TPanelProperty : public QWidget {
    Q_OBJECT
public:
    TPanelProperty(TPropertyPanel& model, QWidget* owner);

    // Every edit field and mirror from the model (after a read).
    void ModelToControls();
    QLineEdit* Edit(int tab, int row) const;
    QTabWidget* Tabs() const { return tabs_; }
    // The page of tab 1..4 ("TabSystem", "TabHTML", "TabTable", "TabRecord").
    QWidget* Page(int tab) const { return pages_[tab - 1]; }

    // The window's save (F8) and user root for file rows.
    std::function<void()> save;
    std::function<std::string()> userRoot;
    std::function<void(const std::string&)> status;
    // F4; "←" (true) and "→" (false); "閉じる".
    std::function<void()> focusWindow;
    std::function<void(bool left)> dock;
    std::function<void()> closePanel;
    // The dock buttons after a dock: the button of the side it is on is disabled.
    void SetDocked(bool left);

    // A key in the control of (tab, row); true when handled.
    bool RowKey(int tab, int row, int key);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // One scroll page per tab; per row its caption, its edit field and, for
    // a check, choice, number or radio row, the mirror control shown in the
    // edit field's place (nullptr for a plain text row).
    void Build();
    void BuildTab(int tab);
    void BuildRow(QWidget* page, QGridLayout* grid, int tab, int row);
    QWidget* NewMirror(QWidget* page, int tab, int row);
    void SyncMirror(int tab, int row);
    // The edit field shows the row's value (a mirror changed it).
    void ValueToEdit(int tab, int row);
    void FocusRow(int tab, int row);
    // The rows of `tab` coloured by the model's highlighted row.
    void PaintRows(int tab);
    TPropertyPanel& model_;
    QTabWidget* tabs_ = nullptr;
    QWidget* pages_[4] = {};
    std::map<std::pair<int, int>, QLabel*> captions_;
    std::map<std::pair<int, int>, QLineEdit*> edits_;
    std::map<std::pair<int, int>, QWidget*> mirrors_;
    bool syncing_ = false;
    QPushButton* btLeft_ = nullptr;
    QPushButton* btRight_ = nullptr;
};
