// The frame's view menu (each item flips its check and the visibility of a
// part of the frame; parts that the mode also shows or hides stay hidden in
// both modes while their item is unchecked) and the font-size buttons.
#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "shared/core/FmConst.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/FeMain.h"

void TFormMenu::BuildViewMenu() {
    // A widget part: shown or hidden directly.
    const auto widgetItem = [this](const char* caption, const char* name, QWidget* part) {
        QAction* a = viewMenu_->addAction(ToQt(caption));
        a->setObjectName(name);
        a->setCheckable(true);
        a->setChecked(true);
        connect(a, &QAction::toggled, this, [part](bool on) { part->setVisible(on); });
    };
    // Parts of the mode table: the mode decides while the item is checked.
    const auto modeItem = [this](const char* caption, const char* name, std::vector<std::string> parts,
                                 const char* log) {
        QAction* a = viewMenu_->addAction(ToQt(caption));
        a->setObjectName(name);
        a->setCheckable(true);
        a->setChecked(true);
        connect(a, &QAction::toggled, this, [this, parts, log](bool on) {
            if (log) WriteLog(log);
            // A part two items hide ("中止") shows again only when both are on.
            for (const std::string& p : parts) {
                if (on) {
                    if (auto it = hiddenByView_.find(p); it != hiddenByView_.end()) hiddenByView_.erase(it);
                } else {
                    hiddenByView_.insert(p);
                }
            }
            ShowLayout();
        });
        return a;
    };
    widgetItem("ツールバー(&T)", "MenuToolBar", findChild<QToolBar*>("ToolBarMain"));
    // The option panel is the header, which the mode shows in site management
    // only; its "×" unchecks the item.
    QAction* option = modeItem("オプションパネル(&O)", "MenuOptionPanel", {"PanelSite"}, nullptr);
    if (auto* head = findChild<QTabWidget*>("PageHead")) {
        auto* close = new QToolButton(head);
        close->setObjectName("BtCloseHead");
        close->setText(ToQt("×"));
        close->setAutoRaise(true);
        head->setCornerWidget(close, Qt::TopRightCorner);
        connect(close, &QToolButton::clicked, option, [option] { option->setChecked(false); });
    }
    widgetItem("ステータス・バー(&S)", "MenuStatusBar", statusBar());
    modeItem("アイテム編集バー(&I)", "MenuItemBar", {"TbItem"}, nullptr);
    widgetItem("サイト・ツリー(&R)", "MenuSiteTree", findChild<QWidget*>("PanelTree"));
    QAction* nodeButtons = modeItem("ノード編集ボタン(&X)", "MenuNodeButtons", {"中止", "上へ"}, ".SetVisibleEditButton");
    if (QWidget* sakujo = findChild<QWidget*>("BtSakujo"))
        connect(nodeButtons, &QAction::toggled, sakujo, &QWidget::setVisible);
    modeItem("ブラウザ関連ボタン(&B)", "MenuBrowserButtons", {"戻る", "中止", "進む"}, ".SetVisibleEditButton");
}

void TFormMenu::CopyToolClick(int tag, bool twice) {
    const bool column = tag == kColumnCopyTag;
    auto* button = column ? findChild<QToolButton*>("BtClmCopy") : static_cast<QToolButton*>(fontButtons_[2]);
    if (twice) {
        WriteLog("DoubleClick Simulated");
        button->setChecked(true);
    }
    const bool down = button->isChecked();
    int at = 0;
    std::string value;
    TEntryDesignerPort* port = EntryDesignerPort();
    if (!port || !port->CopyButton(column, down, twice, at, value)) {
        if (!down) return;
        button->setChecked(false);
        SetPanel(3, column ? "コピーするセルがありません" : "コピーするアイテムがありません");
        return;
    }
    if (down) WriteLog((column ? "svBgColor[" : "svOption[") + std::to_string(at) + "]:" + value);
}

void TFormMenu::FontSizeClick(int step) {
    TEntryDesignerPort* port = EntryDesignerPort();
    if (!port) return;
    const TEntryModel* model = port->CurrentModel();
    const int item = port->CurrentItem();
    if (!model || item <= 0 || item > model->glCount || item >= static_cast<int>(model->arForm.size())) return;
    const std::string size = FontSizeStep(model->arForm[static_cast<std::size_t>(item)][FM_INIT], step);
    port->DirectUpdate(true, true, FM_INIT, size);
}
