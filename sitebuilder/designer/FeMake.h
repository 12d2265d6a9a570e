#pragma once
// The entry window TFormMake ("アイテムリスト"): one entry in its slot, shown
// in a sub-window of the frame. Its own menu bar; above the tabs the entry
// box, the value box and the buttons; the tab "アイテムリスト" with the item
// list (a tree view over the document's rows), the expand check box and the
// developer check boxes "DBG" and "TD"; the property panel on the right (or
// left); the status bar with the user and messages. The window only moves
// values between its controls and its TEntryDoc; its list-editing commands
// are TListCommands's, and its menu bar is TMakeMenus's, which the designer's
// port builds onto the window as it makes it. Buttons that open a window of
// site management are enabled only while its services are there.
#include <QPoint>
#include <array>
#include <memory>

#include "sitebuilder/designer/EntryView.h"
#include "sitebuilder/designer/ListCommands.h"
#include "sitebuilder/designer/model/EntryDoc.h"
#include "sitebuilder/designer/model/PropertyPanel.h"
#include "sitebuilder/frame/EntryDesignerPort.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QSpinBox;
class QLabel;
class QSplitter;
class QTabWidget;
class QLineEdit;
class QStandardItemModel;
class QToolButton;
class QTreeView;
class QMenu;
class TLayoutMouse;
class TLayoutTab;
class TPanelProperty;

class TFormMake : public TEntryView {
    Q_OBJECT
public:
    explicit TFormMake(int slot, QWidget* owner = nullptr);

    int Slot() const override { return doc_.Slot(); }
    const std::string& User() const override { return doc_.User(); }
    void SetUser(const std::string& user) override;
    const std::string& Entry() const override { return doc_.EntryName(); }
    void SetEntryName(const std::string& entry) override;
    TEntryModel& Model() override { return doc_.Model(); }
    bool OpenEntry(const std::string& user, const std::string& entry, std::string& message) override;
    bool ReadEntryOf(const std::string& user, const std::string& entry, std::string& message) override;
    void RebuildList() override;
    void SetStatus(const std::string& text) override;
    std::string StatusText() const override;
    int ActivePage() const override;
    void ChooseKind(const std::string& kind) override;

    TEntryDoc& Doc() override { return doc_; }
    TPropertyPanel& Panel() override { return panel_; }
    TPanelProperty* PanelView() const override { return panelView_; }
    QTreeView* ListView() const override { return list_; }
    TLayoutTab* LayoutTab() const override { return layoutTab_; }
    QMenu* ListPopup() const override { return listPopup_; }
    QToolButton* PropertyButton() const override { return btProperty_; }
    // The list-editing commands on this window.
    TListCommands& Commands() override { return *commands_; }

    bool EntrySave(std::string& message) override;
    void ShowRows() override;
    // The spin box "位置" from the document's position.
    void ShowPos();
    void ShowRow(int item) override;
    void ShowValueBox() override;
    void ShowPressed(int index, const std::string& tableNo) override;
    void SetTenkai(bool on) override;
    // 0 the item list, 1 the layout, 2 the layout with the property panel.
    void ShowPage(int page);
    // "ユーザー変更(&U)", "パターン(&P)" and "モジュール(&M)".
    void ChangeUserClick();
    void PatternClick();
    void ModuleClick();
    std::vector<int> SelectedRows() const override;

    // FormActivate: the window becomes the current one (curFM) and its entry
    // the program's current entry.
    void FormActivate();
    // Shows or hides the developer items (F6 in the entry box shows them).
    void SetDebugMenus(bool on);
    // A double click on the entry box: the frame's developer buttons and the
    // log window with its text focused.
    void EditMkEntryDblClick();
    // "開く": the entry list as chooser; the chosen entry is read, the
    // window's user changes with it only when the settings window says so.
    void OpenEntryClick();
    // "エントリ コピー(&E)": another user's entry read into this window, which
    // keeps its user (a save writes the copy under it).
    void EntryCopyClick();
    // The help window on the selected row (double click, Enter, F2).
    void GuideEntry();
    // The property panel docked on the left or on the right.
    void DockPanel(bool left);

    bool UndoClick() override;
    bool RedoClick() override;
    void AfterEdit(const std::string& status) override;
    // The quick edit on this window's entry, its authentication page in front.
    void OpenNinshou();
    // After a save: an entry whose buttons open its records to anyone asks
    // whether to open the quick edit's authentication page.
    void AskForNinshou();
    // After an HTML import: the entry shown, its cells' member lists rebuilt
    // (keeping the spans and alignments of `cells`) and laid out again.
    void ShowImported(const std::vector<TTDParm>& cells);

    // For the menu bar: an item shown only with the developer items; the
    // detail columns of the list shown or hidden; the user into status
    // panel 0; what a save asks and records.
    void AddDeveloperItem(QObject* item);
    // The control (menu item or button) of each command the frame's menus
    // run on the window, set where the control is made.
    void SetCommandControl(TWindowCommand command, QObject* control);
    QObject* CommandControl(TWindowCommand command) const;
    void ShowDetailColumns(bool on);
    void ShowUser();
    TSaveContext SaveContext() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    // Ctrl came up: copy mode and its status text end.
    void EndCopyMode();
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The entry row above the tabs, the item tab (its check row, list and
    // insert row), the list's pop-up, the status row, and the layout tab's
    // and the property panel's links to the window.
    QHBoxLayout* BuildEntryRow();
    QWidget* BuildItemTab();
    QHBoxLayout* BuildCheckRow(QWidget* tabItem);
    void BuildList(QWidget* tabItem);
    QHBoxLayout* BuildInsertRow(QWidget* tabItem);
    void BuildListPopup();
    QHBoxLayout* BuildStatusRow();
    void BindLayoutTab();
    void BindPanelView();
    void ConnectItemTab();
    void Initial();
    void ShowDoc();
    // The window caption ("タイトル[n] : entry") once an entry was read or saved.
    void ShowCaption();
    void ShowColumnWidths();
    void ReadEntryBox();
    // The value box as the shown item's value, the layout re-laid.
    void StoreValueBox();
    // The window's settings (place, size, column widths) into the registry.
    void SaveSettings();
    void LViewClick(const QModelIndex& index);
    void ShowListDisplay();
    bool ListKey(QKeyEvent* e);
    TEntryDoc doc_;
    TPropertyPanel panel_{doc_};
    QLineEdit* editEntry_ = nullptr;
    QLineEdit* editValue_ = nullptr;
    QCheckBox* checkTenkai_ = nullptr;
    QCheckBox* checkDbg_ = nullptr;
    QCheckBox* checkTD_ = nullptr;
    QLineEdit* editIndex_ = nullptr;
    QLineEdit* editTableNo_ = nullptr;
    QSplitter* split_ = nullptr;
    QTabWidget* pages_ = nullptr;
    std::vector<QObject*> developer_;
    std::array<QObject*, kWindowCommands> commandControls_{};
    QTreeView* list_ = nullptr;
    const QObject* listViewport_ = nullptr;
    QStandardItemModel* items_ = nullptr;
    QToolButton* btProperty_ = nullptr;
    QMenu* listPopup_ = nullptr;
    TLayoutMouse* mouse_ = nullptr;
    // "◆": drags this window's entry onto a site tree.
    QToolButton* btDrag_ = nullptr;
    QPoint dragFrom_;
    bool dragArmed_ = false;
    TPanelProperty* panelView_ = nullptr;
    TLayoutTab* layoutTab_ = nullptr;
    QLabel* panels_[2] = {};
    QComboBox* comboItem_ = nullptr;
    QSpinBox* spPos_ = nullptr;
    QSpinBox* spSuuryo_ = nullptr;
    bool showingPos_ = false;
    int dragRow_ = -1;
    std::unique_ptr<TListCommands> commands_;
};

// The current entry window as the designer's window (nullptr when none).
TFormMake* CurrentFormMake();

