// The frame's view menu (each item flips its check and the visibility of a
// part of the frame; parts that the mode also shows or hides stay hidden in
// both modes while their item is unchecked) and the font-size buttons.
#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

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
            for (const std::string& p : parts) {
                if (on) hiddenByView_.erase(p);
                else hiddenByView_.insert(p);
            }
            ShowLayout();
        });
    };
    widgetItem("ツールバー(&T)", "MenuToolBar", findChild<QToolBar*>("ToolBarMain"));
    widgetItem("ステータス・バー(&S)", "MenuStatusBar", statusBar());
    modeItem("アイテム編集バー(&I)", "MenuItemBar", {"TbItem"}, nullptr);
    widgetItem("サイト・ツリー(&R)", "MenuSiteTree", findChild<QWidget*>("PanelTree"));
    modeItem("ブラウザ関連ボタン(&B)", "MenuBrowserButtons", {"戻る", "中止", "進む"}, ".SetVisibleEditButton");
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
