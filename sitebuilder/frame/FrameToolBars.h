#pragma once
// The frame's tool bars and the parts the mode shows: the main tool bar with
// the mode buttons "ｻｲﾄ管理" and "ｴﾝﾄﾘ編集" and one button per part of the mode
// table, the edit bar's font buttons and the item tool bar. The mode and the
// view menu decide which parts show.
#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;
class TFrame;
class TToolDoubleClick;

class TFrameToolBars : public QObject {
public:
    explicit TFrameToolBars(TFrame& frame, QObject* parent = nullptr);
    ~TFrameToolBars() override;

    // The main tool bar "ToolBarMain" of `window`: the mode buttons, then a
    // disabled button for each part of the mode table that is a tool button.
    QToolBar* BuildMainBar(QMainWindow* window);
    // The edit bar "TbEdit" (the six font buttons) beside the item tool bar
    // "TbItem" (the item kinds, "列ｺﾋﾟｰ" and the hidden developer dumps).
    QWidget* BuildItemBars(QWidget* parent);
    // The view menu's items: each flips its check and the visibility of a
    // part of `window` (its header `head`, its tree side `siteTree`, the
    // member panel's `deleteButton`); parts that the mode also shows or
    // hides stay hidden in both modes while their item is unchecked.
    void BuildViewMenu(QMenu* viewMenu, QMainWindow* window, QTabWidget* head, QWidget* siteTree,
                       QWidget* deleteButton);
    // A widget the mode table names shows and hides with the mode.
    void AddModePart(const std::string& name, QWidget* part);
    // A button hidden and shown with the debug buttons.
    void AddDebugButton(QAction* button);

    QToolButton* SiteButton() const { return btSite_; }
    // The item tool bar "TbItem" and its column copy button "列ｺﾋﾟｰ".
    QToolBar* ItemBar() const { return itemBar_; }
    QToolButton* ColumnCopyButton() const { return columnCopy_; }
    QToolButton* EntryButton() const { return btEntry_; }
    // True in site management: the mode button "ｻｲﾄ管理" is down.
    bool SiteMode() const;
    // Exactly one mode button down.
    void SetModeButtons(bool site);
    // The parts of the mode show, less those the view menu hides; the mode
    // buttons' hints follow the mode.
    void ShowLayout();
    // The view menu's item for `parts` checked (`on`) or unchecked; a part
    // two items hide shows again only when both are checked.
    void SetHiddenByView(const std::vector<std::string>& parts, bool on);
    // True when a part of the mode table (a tool button's caption or a
    // bar's name) is shown.
    bool PartShown(const std::string& name) const;
    // The main tool bar's button with the caption, nullptr when none.
    QAction* ToolAction(const std::string& caption) const;
    // The six font buttons are enabled exactly for a Label or Output item.
    void SetIndexJouken(bool fontButtons);
    // The bold, italic and underline buttons down or up.
    void SetFontStyles(bool bold, bool italic, bool underline);
    void DisableFontButtons();
    // Shows or hides the analysis button "解析" and the developer dump
    // buttons of the item tool bar together (start-up hides them).
    void SetDebugButtons(bool visible);
    // The main tool bar with the edit and item tool bars of the current mode.
    void ShowToolBars(bool visible);
    // An item or copy tool button was pressed (tag as in the item tool bar).
    void ItemToolClick(int tag);
    // "フォントを大きくする" (+1) and "フォントを小さくする" (-1) on the current
    // window's chosen item, through the designer's direct update.
    void FontSizeClick(int step);
    // "ﾌｫﾝﾄｺﾋﾟｰ" and "列ｺﾋﾟｰ": down keeps the copy in the designer, a
    // double click keeps it for more than one paste, up drops it.
    void CopyToolClick(int tag, bool twice);
    // The clock of the item tool bar's double click (milliseconds); an empty
    // clock is the steady clock.
    void SetToolClock(std::function<long long()> clock) { toolClock_ = std::move(clock); }

private:
    void BuildEditBar(QToolBar* edit);
    void BuildItemBar(QToolBar* items);

    TFrame& frame_;
    QToolBar* mainBar_ = nullptr;
    QToolButton* btSite_ = nullptr;
    QToolButton* btEntry_ = nullptr;
    std::map<std::string, QAction*> toolActions_;
    std::map<std::string, QWidget*> modeBars_;
    QToolButton* fontButtons_[6] = {};
    QToolButton* columnCopy_ = nullptr;
    QToolBar* itemBar_ = nullptr;
    std::vector<QAction*> debugButtons_;
    // Parts of the mode table the view menu hides in either mode (once per
    // item that hides them).
    std::multiset<std::string> hiddenByView_;
    std::unique_ptr<TToolDoubleClick> doubleClick_;
    std::function<long long()> toolClock_;
};
