/*
 * Builds the main window's tool bars and view menu, and turns the mode and the menu's checks into
 * what is visible. ShowLayout is the meeting point: it shows a part when the mode table allows it
 * and hiddenByView_ does not hold its name, looking the name up in toolActions_ and modeBars_.
 * Presses of the item and copy tools run through one shared double-click window and then go to the
 * designer port or the current entry window. The build methods must run before the methods that
 * use their widgets, and BuildMainBar before BuildViewMenu.
 */
#include "sitebuilder/frame/FrameToolBars.h"

#include <iterator>

#include <QAction>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <chrono>

#include "shared/core/ItemKinds.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/Frame.h"
#include "sitebuilder/frame/FrameModes.h"
#include "sitebuilder/frame/ToolButtonDrag.h"

TFrameToolBars::TFrameToolBars(TFrame& frame, QObject* parent) : QObject(parent), frame_(frame) {
    // The lambda looks at toolClock_ on each call, so a clock set after construction takes effect
    // at once. The steady clock is the fallback because a change of the system time must not
    // stretch or cut the 300 ms window.
    doubleClick_ = std::make_unique<TToolDoubleClick>([this]() -> long long {
        if (toolClock_) return toolClock_();
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    });
}

// Defined here, where TToolDoubleClick is complete; the header only declares it, and unique_ptr
// cannot delete an incomplete type.
TFrameToolBars::~TFrameToolBars() = default;

QToolBar* TFrameToolBars::BuildMainBar(QMainWindow* window) {
    mainBar_ = window->addToolBar(ToQt("ツール"));
    mainBar_->setObjectName("ToolBarMain");
    btSite_ = new QToolButton(mainBar_);
    btSite_->setObjectName("BtSite");
    btSite_->setText(ToQt("ｻｲﾄ管理"));
    // The two mode buttons are in no exclusive group, so a click flips just the clicked one.
    // SetModeButtons has to bring them back to exactly one down.
    btSite_->setCheckable(true);
    btEntry_ = new QToolButton(mainBar_);
    btEntry_->setObjectName("BtEntry");
    btEntry_->setText(ToQt("ｴﾝﾄﾘ編集"));
    btEntry_->setCheckable(true);
    mainBar_->addWidget(btSite_);
    mainBar_->addWidget(btEntry_);
    mainBar_->addSeparator();
    for (const TModePart& part : ModeParts()) {
        const std::string name = part.name;
        // These three names of the mode table are a panel and bars, which live in modeBars_.
        // Another part that is no button must be excluded here too, or it gets a button of its
        // own.
        if (name == "PanelSite" || name == "TbEdit" || name == "TbItem") continue;
        QAction* a = mainBar_->addAction(ToQt(part.name));
        a->setEnabled(false);
        // The caption is the key, so ShowLayout, PartShown and ToolAction find the button only by
        // the mode table's exact text.
        toolActions_[name] = a;
    }
    // "ｱｲﾃﾑ": while down the item tool bar shows whatever the mode; up, the
    // mode decides again.
    QAction* item = toolActions_["ｱｲﾃﾑ"];
    // The mode table must contain this caption: operator[] yields a null pointer for a missing
    // key, and it is used right here.
    item->setEnabled(true);
    item->setCheckable(true);
    // The item tool bar is looked up at the moment of the toggle because BuildItemBars may run
    // after this method.
    connect(item, &QAction::toggled, this, [this](bool down) {
        if (!down) {
            ShowLayout();
        } else if (auto bar = modeBars_.find("TbItem"); bar != modeBars_.end()) {
            bar->second->setVisible(true);
        }
    });
    return mainBar_;
}

QWidget* TFrameToolBars::BuildItemBars(QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* box = new QHBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QToolBar(holder);
    edit->setObjectName("TbEdit");
    BuildEditBar(edit);
    auto* items = itemBar_ = new QToolBar(holder);
    items->setObjectName("TbItem");
    BuildItemBar(items);
    // With an ignored width the long row of item buttons does not force a minimum width on the
    // window; the stretch of 1 below gives the bar whatever the edit bar leaves over.
    items->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    box->addWidget(edit);
    box->addWidget(items, 1);
    modeBars_["TbEdit"] = edit;
    modeBars_["TbItem"] = items;
    return holder;
}

// The index order is fixed for the whole class: 0 larger, 1 smaller, 2 font copy, 3 to 5 bold,
// italic and underline. SetFontStyles, CopyToolClick and DisableFontButtons address the buttons by
// these numbers.
void TFrameToolBars::BuildEditBar(QToolBar* edit) {
    const char* fonts[6] = {"フォントを大きくする", "フォントを小さくする", "ﾌｫﾝﾄｺﾋﾟｰ", "強調文字", "イタリック文字", "下線を引く"};
    const char* texts[6] = {"大", "小", "ｺﾋﾟｰ", "B", "I", "U"};
    for (int i = 0; i < 6; ++i) {
        auto* b = new QToolButton(edit);
        b->setText(ToQt(texts[i]));
        b->setToolTip(ToQt(fonts[i]));
        b->setStatusTip(ToQt(fonts[i]));
        // Larger and smaller act once per press; the copy and style buttons hold a state and stay
        // down.
        b->setCheckable(i >= 2);
        edit->addWidget(b);
        fontButtons_[i] = b;
    }
    fontButtons_[0]->setObjectName("BtFontLarge");
    fontButtons_[1]->setObjectName("BtFontSmall");
    for (int i = 0; i < 2; ++i)
        connect(fontButtons_[i], &QToolButton::clicked, this, [this, i] { FontSizeClick(i == 0 ? 1 : -1); });
    fontButtons_[2]->setObjectName("BtFontCopy");
    connect(fontButtons_[2], &QToolButton::clicked, this, [this] { ItemToolClick(kFontCopyTag); });
    for (int box3 = 0; box3 < 3; ++box3) {
        // The signal is clicked, not toggled, so only a user's press reaches the designer.
        // SetFontStyles can set the buttons from the chosen item without writing the style back to
        // it.
        connect(fontButtons_[3 + box3], &QToolButton::clicked, this, [box3](bool down) {
            EntryDesignerPort().ItemFontStyle(box3, down);
        });
    }
}

void TFrameToolBars::BuildItemBar(QToolBar* items) {
    static const char* const hints[] = {"ラベル", "テキスト項目", "テキストエリア", "ボタン", "チェックボックス",
                                        "ラジオグループ", "ラジオボタン", "選択項目", "選択肢", "出力項目",
                                        "画像", "パターン", "モジュール"};
    // The assertion checks only the number of hints. Their order must follow the designer's kind
    // index by hand, since the tag selects both the hint and the kind.
    static_assert(std::size(hints) == kItemTools, "one hint per item tool");
    for (int tag = 0; tag < kItemTools; ++tag) {
        auto* b = new QToolButton(items);
        b->setObjectName(QString("Bt") + DesignerKeyword(tag));
        b->setText(ToQt(hints[tag]));
        b->setToolTip(ToQt(hints[tag]));
        b->setStatusTip(ToQt(hints[tag]));
        b->setProperty("tag", tag);
        items->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, tag] { ItemToolClick(tag); });
        new TToolButtonDrag(b, tag);
        // The pattern and module tools also answer a right click, by passing a text with their tag
        // to the entry window that is current at that moment; the module tool with tag 12 sends
        // "ContPopup 12". Without an entry window nothing happens.
        if (DesignerKind(tag) == KIND_PATTERN || DesignerKind(tag) == KIND_MODULE) {
            b->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(b, &QWidget::customContextMenuRequested, this, [this, tag] {
                if (TEntryWindow* w = frame_.Slots().Current()) w->SetStatus("ContPopup " + std::to_string(tag));
            });
        }
    }
    auto* clm = columnCopy_ = new QToolButton(items);
    clm->setObjectName("BtClmCopy");
    clm->setText(ToQt("列ｺﾋﾟｰ"));
    clm->setCheckable(true);
    // Qt has already flipped the check when clicked arrives, so CopyToolClick reads the new state
    // from the button.
    connect(clm, &QToolButton::clicked, this, [this] { ItemToolClick(kColumnCopyTag); });
    items->addWidget(clm);
    // The developer dumps of the designer's tables.
    const char* dumps[] = {"arTDParm", "arPos一覧", "curItem"};
    const char* dumpNames[] = {"ToolButton3", "ToolButton16", "ToolButton17"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(items);
        b->setObjectName(dumpNames[i]);
        b->setText(ToQt(dumps[i]));
        connect(b, &QToolButton::clicked, this, [i] {
            EntryDesignerPort().DevDump(i);
        });
        // A widget inside a tool bar is shown and hidden through the action that addWidget
        // returns, because the tool bar's layout manages the widget's own visibility. The actions
        // are therefore what debugButtons_ keeps.
        QAction* a = items->addWidget(b);
        a->setVisible(false);
        debugButtons_.push_back(a);
    }
}

void TFrameToolBars::BuildViewMenu(QMenu* viewMenu, QMainWindow* window, QTabWidget* head, QWidget* siteTree,
                                   QWidget* deleteButton) {
    // A widget part: shown or hidden directly.
    const auto widgetItem = [this, viewMenu](const char* caption, const char* name, QWidget* part) {
        QAction* a = viewMenu->addAction(ToQt(caption));
        a->setObjectName(name);
        a->setCheckable(true);
        a->setChecked(true);
        // The lambda holds the bare pointer, so the part must live as long as its menu item can be
        // toggled.
        connect(a, &QAction::toggled, this, [part](bool on) { part->setVisible(on); });
    };
    // Parts of the mode table: the mode decides while the item is checked.
    const auto modeItem = [this, viewMenu](const char* caption, const char* name, std::vector<std::string> parts,
                                 const char* log) {
        QAction* a = viewMenu->addAction(ToQt(caption));
        a->setObjectName(name);
        a->setCheckable(true);
        // The check is set before the signal is connected; the other way round, building the menu
        // would already run SetHiddenByView and with it ShowLayout.
        a->setChecked(true);
        // The part names are copied into the lambda, but log is kept as a pointer and must be a
        // string literal or otherwise outlive the menu.
        connect(a, &QAction::toggled, this, [this, parts, log](bool on) {
            if (log) WriteLog(log);
            SetHiddenByView(parts, on);
        });
        return a;
    };
    // The value of mainBar_ is captured here, so the main bar must already exist.
    widgetItem("ツールバー(&T)", "MenuToolBar", mainBar_);
    // The option panel is the header, which the mode shows in site management
    // only; its "×" unchecks the item.
    QAction* option = modeItem("オプションパネル(&O)", "MenuOptionPanel", {"PanelSite"}, nullptr);
    auto* close = new QToolButton(head);
    close->setObjectName("BtCloseHead");
    close->setText(ToQt("×"));
    close->setAutoRaise(true);
    head->setCornerWidget(close, Qt::TopRightCorner);
    // Unchecking the menu item sends the close button down the same path as the menu, which keeps
    // check and panel in step. The item as context object ends the connection with the item.
    connect(close, &QToolButton::clicked, option, [option] { option->setChecked(false); });
    widgetItem("ステータス・バー(&S)", "MenuStatusBar", window->statusBar());
    modeItem("アイテム編集バー(&I)", "MenuItemBar", {"TbItem"}, nullptr);
    widgetItem("サイト・ツリー(&R)", "MenuSiteTree", siteTree);
    QAction* nodeButtons = modeItem("ノード編集ボタン(&X)", "MenuNodeButtons", {"中止", "上へ"}, ".SetVisibleEditButton");
    // The delete button is not in the mode table, so it follows the check directly and the mode
    // has no say in it.
    connect(nodeButtons, &QAction::toggled, deleteButton, &QWidget::setVisible);
    // "中止" belongs to this item and to the one above. Unchecking both puts it into hiddenByView_
    // twice, and checking one again leaves one entry, so the button stays hidden until the other
    // is checked too.
    modeItem("ブラウザ関連ボタン(&B)", "MenuBrowserButtons", {"戻る", "中止", "進む"}, ".SetVisibleEditButton");
}

void TFrameToolBars::AddModePart(const std::string& name, QWidget* part) { modeBars_[name] = part; }
void TFrameToolBars::AddDebugButton(QAction* button) { debugButtons_.push_back(button); }

bool TFrameToolBars::SiteMode() const { return btSite_->isChecked(); }

// Only the buttons change here; the parts follow when ShowLayout is called afterwards.
void TFrameToolBars::SetModeButtons(bool site) {
    btSite_->setChecked(site);
    btEntry_->setChecked(!site);
}

void TFrameToolBars::ShowLayout() {
    WriteLog("ShowLayout");
    const bool site = SiteMode();
    btSite_->setToolTip(ToQt(ModeHint(site)));
    btEntry_->setToolTip(ToQt(ModeHint(site)));
    for (const TModePart& part : ModeParts()) {
        const bool on = PartVisible(part, site) && !hiddenByView_.count(part.name);
        // A name found in neither map is passed over, so the layout can be applied while some bars
        // or panels are not registered yet.
        if (auto a = toolActions_.find(part.name); a != toolActions_.end()) a->second->setVisible(on);
        if (auto w = modeBars_.find(part.name); w != modeBars_.end()) w->second->setVisible(on);
    }
}

void TFrameToolBars::SetHiddenByView(const std::vector<std::string>& parts, bool on) {
    for (const std::string& p : parts) {
        if (on) {
            // Erasing through the iterator removes a single entry; erasing by value would drop the
            // entries of every item that hides the part. Checking an item whose part is not held
            // changes nothing.
            if (auto it = hiddenByView_.find(p); it != hiddenByView_.end()) hiddenByView_.erase(it);
        } else {
            hiddenByView_.insert(p);
        }
    }
    ShowLayout();
}

bool TFrameToolBars::PartShown(const std::string& name) const {
    if (auto a = toolActions_.find(name); a != toolActions_.end()) return a->second->isVisible();
    // isHidden tells the widget's own state, whereas isVisible would also be false while a parent
    // window is not on screen.
    if (auto w = modeBars_.find(name); w != modeBars_.end()) return !w->second->isHidden();
    return false;
}

QAction* TFrameToolBars::ToolAction(const std::string& caption) const {
    auto a = toolActions_.find(caption);
    return a == toolActions_.end() ? nullptr : a->second;
}

void TFrameToolBars::SetIndexJouken(bool fontButtons) {
    WriteLog("SetIndexJouken(Main)");
    for (QToolButton* b : fontButtons_) b->setEnabled(fontButtons);
}

void TFrameToolBars::SetFontStyles(bool bold, bool italic, bool underline) {
    const bool down[3] = {bold, italic, underline};
    for (int i = 0; i < 3; ++i) fontButtons_[3 + i]->setChecked(down[i]);
}

void TFrameToolBars::DisableFontButtons() {
    for (QToolButton* b : fontButtons_) b->setEnabled(false);
    // Raising the copy button in code emits no clicked signal, so CopyToolClick does not run and
    // the designer is not told to drop its copy.
    fontButtons_[2]->setChecked(false);
}

void TFrameToolBars::SetDebugButtons(bool visible) {
    for (QAction* a : debugButtons_) a->setVisible(visible);
}

void TFrameToolBars::ShowToolBars(bool visible) {
    mainBar_->setVisible(visible);
    if (visible) {
        ShowLayout();
        return;
    }
    // The bars are hidden without an entry in hiddenByView_, so showing the tool bars again
    // returns to what mode and menu decide. BuildItemBars must have run, as operator[] would give
    // a null pointer otherwise.
    for (const char* bar : {"TbEdit", "TbItem"}) modeBars_[bar]->setVisible(false);
}

void TFrameToolBars::ItemToolClick(int tag) {
    WriteLog(" ToolButtonClick");
    // Every press is reported before the tags are told apart, so item and copy buttons share one
    // window: a press of another tool in between breaks a double click.
    const bool twice = doubleClick_->Press(tag);
    if (tag == kFontCopyTag || tag == kColumnCopyTag) {
        CopyToolClick(tag, twice);
        return;
    }
    // The kind is chosen on both presses of a double click; only the second goes on to insert an
    // item.
    if (TEntryWindow* w = frame_.Slots().Current()) w->ChooseKind(ItemToolKind(tag));
    if (!twice) return;
    WriteLog(" DoubleClick(" + std::to_string(tag) + ")");
    TEntryDesignerPort& port = EntryDesignerPort();
    std::string message = kNoEntryWindow;
    if (port.InsertItem(ItemToolKind(tag), message)) port.Designlayout(0);
    else frame_.SetPanel(3, message);
}

void TFrameToolBars::CopyToolClick(int tag, bool twice) {
    const bool column = tag == kColumnCopyTag;
    QToolButton* button = column ? columnCopy_ : fontButtons_[2];
    // Two quick clicks flip the button twice: from up it goes down and up again. It is set down
    // here so that a double click ends with the copy held.
    if (twice) {
        WriteLog("DoubleClick Simulated");
        button->setChecked(true);
    }
    const bool down = button->isChecked();
    int at = 0;
    std::string value;
    TEntryDesignerPort& port = EntryDesignerPort();
    // A refusal matters only while the button is down: it is raised again and the panel says that
    // there is nothing to copy. When it is up there was nothing to drop, so the method returns
    // quietly.
    if (!port.CopyButton(column, down, twice, at, value)) {
        if (!down) return;
        button->setChecked(false);
        frame_.SetPanel(3, column ? "コピーするセルがありません" : "コピーするアイテムがありません");
        return;
    }
    if (down) WriteLog((column ? "svBgColor[" : "svOption[") + std::to_string(at) + "]:" + value);
}

void TFrameToolBars::FontSizeClick(int step) {
    TEntryDesignerPort& port = EntryDesignerPort();
    const TEntryModel* model = port.CurrentModel();
    const int item = port.CurrentItem();
    // Items count from 1, so 0 and below mean that none is chosen. The index must fit both glCount
    // and the real length of arForm before the row is read.
    if (!model || item <= 0 || item > model->glCount || item >= static_cast<int>(model->arForm.size())) return;
    // A stored "7" stays "7" with the larger button and an empty size becomes "5"; the result is
    // sent to the designer even when the size did not change.
    const std::string size = FontSizeStep(model->arForm[static_cast<std::size_t>(item)][FM_INIT], step);
    port.DirectUpdate(true, true, FM_INIT, size);
}
