#pragma once
// The layout tab of an entry window: the page of a TLayoutResult in a scroll
// area of 8-pixel steps, one Qt-owned widget per control (a borderless line
// edit for a Label, a group box of radio buttons, a frame with a scaled
// picture), each carrying its kind, slot, item and cell. EraseAll deletes
// every widget of the page; Rebuild makes them again from the result.
#include <QFontMetrics>
#include <QFrame>
#include <QScrollArea>

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "sitebuilder/designer/model/EntryDoc.h"
#include "sitebuilder/designer/model/FuDesign.h"

class QLabel;

// Measures Labels with Qt's font metrics in the layout font. A re-layout
// measures the same labels again, so the sizes of texts measured before are
// kept (up to kKeptSizes, then the store starts afresh).
class TQtMeasurer : public TTextMeasurer {
public:
    void Measure(const std::string& text, const TLayoutFont& font, int& width, int& height) override;

private:
    static constexpr std::size_t kKeptSizes = 8192;
    std::unordered_map<std::string, std::pair<int, int>> sizes_;  // font key and text -> width, height
};

// The properties every control widget carries.
constexpr const char* kPropKind = "kelKind";
constexpr const char* kPropSlot = "kelSlot";
constexpr const char* kPropItem = "kelItem";
constexpr const char* kPropCell = "kelCell";

// An Image control: a framed box holding its picture label "Image".
class TImageBox : public QFrame {
public:
    explicit TImageBox(QWidget* parent);
    QLabel* Picture() const { return picture_; }

private:
    QLabel* picture_;
};

// The picture label of an Image control widget; nullptr for any other widget.
QLabel* PictureOf(QWidget* control);

class TLayoutView : public QScrollArea {
    Q_OBJECT
public:
    explicit TLayoutView(QWidget* parent = nullptr);

    // Deletes every control and cell panel.
    void EraseAll();
    // The page of `r`, made afresh.
    void Rebuild(const TLayoutResult& r);
    // Re-applies the result's control of one item to its widget (a Radio's
    // whole group).
    void UpdateItem(const TLayoutResult& r, int item);
    // The slot and kind of a control widget; -1 for any other widget.
    static int GetIndexText(const QWidget* sender, int& kind);
    // The control widgets of the page.
    QList<QWidget*> ControlWidgets() const;
    QWidget* Page() const { return page_; }
    QWidget* PanelBase() const { return base_; }
    // The data list's panel "PanelLast", and the panel of a cell ("Group<n>"; nullptr for none).
    QWidget* PanelLast() const { return last_; }
    QFrame* CellPanel(int cell) const;
    // The cell panels take the result's colours.
    void PaintCells(const TLayoutResult& r);

private:
    QWidget* MakeControl(const TLayoutControl& c, QWidget* parent);
    void Apply(const TLayoutControl& c, QWidget* w);
    QWidget* page_ = nullptr;
    QWidget* title_ = nullptr;
    QWidget* base_ = nullptr;
    QWidget* side_ = nullptr;
    QWidget* last_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    std::map<int, QFrame*> cells_;
};

// The image folder of a user (the settings window's image folder when it is
// used, else <user root>/<user>/Images).
std::string UserImageDir(const std::string& user);

class TEntryDoc;
class QPushButton;
class QTimer;

// The layout tab: the layout of the window's document, its view and the two
// layout commands; it answers the document's layout calls.
class TLayoutTab : public QWidget, public TDocHooks {
    Q_OBJECT
public:
    TLayoutTab(TEntryDoc& doc, QWidget* parent = nullptr);

    // The status panel and the list row of an item that changed.
    std::function<void(const std::string& text, bool red)> status;
    std::function<void(int item)> rowChanged;
    // Called after the view was built afresh (the mouse binds to it).
    std::function<void()> rebuilt;
    // The owner's dialogs into the layout's input: the table dialog's detail
    // page and the item dialog's picture and radio choices. Unset: the
    // detail page's defaults.
    std::function<void(TLayoutInput& in)> dialogInputs;

    // Erases and lays the entry out again. A failed consistency check shows
    // its message on red and, with the settings window's "レイアウト編集時、
    // エラーが起きたら自動的にリカバリーを行う" on, starts TimerRecover: when
    // it fires, the member lists are rebuilt from the items and the entry is
    // laid out again, once (a recovery that fails again only shows its red
    // status).
    void Designlayout() override;
    // PaintCellColors on the layout and its cell panels.
    void PaintCellColors(int cell);
    QTimer* TimerRecover() const { return timerRecover_; }
    // TimerLayout: the re-layout 10 ms later, after the handler that asked
    // for it (and the widget it runs on) has returned.
    void DesignlayoutLater();
    QTimer* TimerLayout() const { return timerLayout_; }
    // The view built afresh from the layout's result as it stands.
    void ShowResult();
    void ItemUpdate(int item) override;
    void AddItemTDMember(int item) override;
    void ClearSelectedCell() override { layout_.GlGnum() = -1; }
    // Column `column` of the item in the index spin := value; with `show`
    // the item dialog takes the new value too.
    bool DirectUpdate(bool show, bool refresh, int column, const std::string& value);
    // The same for item `item` (the item dialog's own write-backs pass no
    // `show`).
    bool DirectUpdateItem(int item, bool refresh, int column, const std::string& value, bool show = true);

    TDesignLayout& Layout() { return layout_; }
    TLayoutView* View() const { return view_; }

private:
    void Inputs();
    TEntryDoc& doc_;
    TQtMeasurer measurer_;
    TDesignLayout layout_;
    TLayoutView* view_ = nullptr;
    QTimer* timerRecover_ = nullptr;
    QTimer* timerLayout_ = nullptr;
    bool recovering_ = false;
};
