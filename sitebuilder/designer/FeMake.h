#pragma once
// The entry window TFormMake ("アイテムリスト"): one entry in its slot, shown
// in a sub-window of the frame. Above the tabs the entry box, the value box
// and the buttons; the tab "アイテムリスト" with the item list (a tree view
// over the document's rows) and the expand check box; the property panel on
// the right; the status bar with the user and messages. The window only moves
// values between its controls and its TEntryDoc.
#include <QWidget>

#include "sitebuilder/designer/model/EntryDoc.h"
#include "sitebuilder/designer/model/PropertyPanel.h"
#include "sitebuilder/frame/EntryWindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QToolButton;
class QTreeView;
class TLayoutTab;
class TPanelProperty;

class TFormMake : public QWidget, public TEntryWindow {
    Q_OBJECT
public:
    explicit TFormMake(int slot, QWidget* owner = nullptr);

    QWidget* Widget() override { return this; }
    int Slot() const override { return doc_.glNumber; }
    const std::string& User() const override { return doc_.glUser; }
    void SetUser(const std::string& user) override;
    const std::string& Entry() const override { return doc_.entryName; }
    TEntryModel& Model() override { return doc_.model; }
    bool OpenEntry(const std::string& user, const std::string& entry, std::string& message) override;
    bool ReadEntryOf(const std::string& user, const std::string& entry, std::string& message) override;
    void RebuildList() override;
    void SetStatus(const std::string& text) override;
    std::string StatusText() const override;

    TEntryDoc& Doc() { return doc_; }
    TPropertyPanel& Panel() { return panel_; }
    TPanelProperty* PanelView() const { return panelView_; }
    QTreeView* ListView() const { return list_; }
    TLayoutTab* LayoutTab() const { return layoutTab_; }

    // EntrySave with the settings window's question and the frame's history;
    // the message in the status bar's panel 1.
    bool EntrySave(std::string& message);
    // The list from the document's rows, as they stand.
    void ShowRows();
    // The list's selected rows.
    std::vector<int> SelectedRows() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Initial();
    void ShowDoc();
    TEntryDoc doc_;
    TPropertyPanel panel_{doc_};
    QLineEdit* editEntry_ = nullptr;
    QLineEdit* editValue_ = nullptr;
    QCheckBox* checkTenkai_ = nullptr;
    QTreeView* list_ = nullptr;
    QStandardItemModel* items_ = nullptr;
    QToolButton* btProperty_ = nullptr;
    TPanelProperty* panelView_ = nullptr;
    TLayoutTab* layoutTab_ = nullptr;
    QLabel* panels_[2] = {};
};
