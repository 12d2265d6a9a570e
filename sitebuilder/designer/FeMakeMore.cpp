// The entry window's further commands: the log, the editor on the settings
// file, the importer, the settings, table and item dialogs, the resets, the
// help entries and the developer dumps.
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include "shared/core/EntryRead.h"
#include "shared/core/Launcher.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SmallForms.h"
#include "sitebuilder/designer/DesignerPort.h"
#include "sitebuilder/designer/FeKaiseki.h"
#include "sitebuilder/designer/FeMake.h"
#include "sitebuilder/designer/FwLayout.h"
#include "sitebuilder/designer/TableBar.h"
#include "sitebuilder/designer/TextEditor.h"
#include "sitebuilder/designer/model/DevDump.h"
#include "sitebuilder/designer/model/Recover.h"
#include "sitebuilder/frame/EntryDesignerPort.h"

namespace {

// The title must match the menu's text exactly, with its "&" mark. When no menu matches, the
// nullptr makes the caller leave out that whole group of items.
QMenu* MenuOf(QMenuBar* bar, const char* title) {
    for (QAction* a : bar->actions())
        if (a->menu() && a->text() == ToQt(title)) return a->menu();
    return nullptr;
}

// Without focus the log is only shown and raised, and no keyboard focus is requested. With it the
// window is activated first, then its text takes the focus.
void ShowLog(bool focus) {
    TFormMemo* m = EnsureFormMemo();
    m->show();
    m->raise();
    if (!focus) return;
    m->activateWindow();
    m->MemoLog()->setFocus();
}

void LogLines(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) WriteLog(l);
}

}  // namespace

// Needs the menu bar to exist under the name "MainMenu" and does nothing without it. To be run
// once per window: a second call would connect the hooked commands twice and add the new items
// again.
void TFormMake::ConnectFurtherCommands() {
    auto* bar = findChild<QMenuBar*>("MainMenu");
    if (!bar) return;
    // For items that are already in the menus: enables the item and connects it. A name that is
    // not found is skipped.
    auto hook = [this](const char* name, std::function<void()> run) {
        if (QAction* a = Act(name)) {
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, std::move(run));
        }
    };
    // For items made here. An empty function gives a disabled item, which is how commands without
    // their service are shown.
    auto add = [this](QMenu* m, const char* name, const char* text, std::function<void()> run) {
        QAction* a = m->addAction(ToQt(text));
        a->setObjectName(name);
        if (run)
            connect(a, &QAction::triggered, this, std::move(run));
        else
            a->setEnabled(false);
        return a;
    };
    // Decides once, while the menus are built: without the frame's services the function becomes
    // empty and add disables the item. Services that come up later do not enable it.
    auto service = [](std::function<void()> run) { return FrameServices().Available() ? run : nullptr; };

    const auto kaiseki = [this] { EnsureFormKaiseki()->OpenOn(this); };
    hook("MenuKaiseki", kaiseki);
    hook("MenuKaiseki2", kaiseki);
    hook("MenuLog", [] { ShowLog(false); });
    hook("MenuEditorS", [this] {
        // Built at the click from the document's user and entry, not from the entry box. An empty
        // path means the names gave no file name, so they go into the status and no editor is
        // started.
        const std::string path = GetEntryFileName(doc_.glUser, doc_.entryName, ".ess");
        if (path.empty()) {
            SetStatus("ユーザー、エントリ名が正しくありません: " + doc_.glUser + "/" + doc_.entryName);
            return;
        }
        SetStatus(OpenInTextEditor(path) ? path : "開けません: " + path);
    });
    if (auto* kanni = findChild<QPushButton*>("BtKanni"))
        connect(kanni, &QPushButton::clicked, this, [this] {
            // The user comes from the document, but the entry name is the text in the box at the
            // moment of the click.
            FrameServices().KanniHenshuu(doc_.glUser, FromQt(findChild<QLineEdit*>("EditMkEntry")->text()), this);
        });

    if (QMenu* tool = MenuOf(bar, "ツール(&T)")) {
        tool->addSeparator();
        add(tool, "MenuOption", "オプション(&O)", [] { FrameServices().ShowSettingsUserTab(); });
        add(tool, "MenuTableDetail", "テーブル詳細設定(&D)", [] {
            TFormDesign* d = EnsureFormDesign();
            d->show();
            d->raise();
        });
        add(tool, "MenuEditItem", "アイテム編集(&T)", [this] {
            // Needs a current item, counted from 1, and the designer's port; otherwise the click
            // does nothing.
            if (doc_.SpPos > 0 && EntryDesignerPort()) EntryDesignerPort()->ShowItemDialog();
        });
        QMenu* reset = tool->addMenu(ToQt("リセット(&R)"));
        add(reset, "MenuResetLayout", "レイアウト(&L)", [this] {
            // The reset alone does not lay anything out, so Designlayout has to follow it.
            layoutTab_->Layout().ResetMember();
            layoutTab_->Designlayout();
        });
        add(reset, "MenuResetTable", "表のサイズ指定(&S)", [this] {
            // The table window's model does the clearing, but on this window's document, so only
            // this window's layout is redone.
            EnsureFormDesign()->Model().ClearAllTableSizeShitei(doc_.model);
            layoutTab_->Designlayout();
        });
        add(tool, "MenuSaveSites", "サイトの上書き保存(&S)", service([] {
            std::string m;
            FrameServices().SaveAllSiteList(m);
            FrameServices().SetPanel(3, m);
        }));
        // With no function given, add leaves the item disabled, so its enabled state is set again
        // below.
        QAction* bars = add(tool, "MenuTB", "ツールボタン(&N)", nullptr);
        bars->setCheckable(true);
        // Checked before toggled is connected, so setting the first state does not call
        // ShowToolBars.
        bars->setChecked(true);
        bars->setEnabled(FrameServices().Available());
        connect(bars, &QAction::toggled, this, [](bool on) { FrameServices().ShowToolBars(on); });
    }

    if (QMenu* debug = MenuOf(bar, "Debug(&D)")) {
        add(debug, "MenuCheck", "チェック(&C)", [] {});
        // Writes only to the log, the cells and positions first and then the controls, and does
        // not bring the log window up.
        add(debug, "MenuDumpSave", "保存(&S)", [this] {
            LogLines(DumpCellsAndPositions(doc_.model, layoutTab_->Layout().arPos));
            LogLines(DumpControls(layoutTab_->Layout().Result(), false));
        });
        add(debug, "MenuResetMember", "Reset Member(&R)", [this] {
            layoutTab_->Layout().ResetMember();
            layoutTab_->Designlayout();
        });
        add(debug, "MenuRcTDParm", "rcTDParm", [] {
            LogLines(ProgramRecover().DumpRc());
            ShowLog(false);
        });
        add(debug, "MenuSvTDParm", "svTDParm", [] {
            const std::vector<std::string> lines = ProgramRecover().DumpSv();
            // With nothing to dump the log window stays as it is, whereas "rcTDParm" shows it in
            // either case.
            if (lines.empty()) return;
            LogLines(lines);
            ShowLog(false);
        });
        add(debug, "MenuPanel", "panel", [this] { WriteLog(DumpTitlePanel(layoutTab_->Layout().Result())); });
        add(debug, "MenuMemoClear", "MemoClear", [] { EnsureFormMemo()->ClearClick(); });
        add(debug, "MenuArForm", "arForm", [this] { LogLines(DumpArForm(doc_.model)); });
    }

    if (QMenu* help = MenuOf(bar, "ヘルプ(&H)")) {
        add(help, "MenuHelpLayout", "レイアウト編集(&L)",
            service([] { FrameServices().ShowHelp(3, "レイアウト編集", ""); }));
        add(help, "MenuHelpWizard", "ウィザード(&W)", service([] { FrameServices().ShowHelp(7, "ウィザード", ""); }));
        add(help, "MenuHelpDebug", "Debug(&D)", [] { ShowLog(true); });
        help->addSeparator();
        add(help, "MenuVersion", "バージョン情報(&V)", [] { EnsureFormVersion()->show(); });
        add(help, "MenuSupport", "オンラインサポート(&S)", [] {
            EnsureFormVersion();
            ShellOpenFile(HomePageAddress());
        });
    }
}

// Number 0 logs the frame cells, 1 the positions and 2 the controls of the current entry window.
// False means that there was no such window or the number is another one, and nothing was logged.
bool TDesignerPort::DevDump(int which) {
    TFormMake* w = CurrentFormMake();
    if (!w) return false;
    TDesignLayout& layout = w->LayoutTab()->Layout();
    switch (which) {
        case 0:
            LogLines(DumpFrameCells(w->Slot(), layout, w->Doc().model));
            break;
        case 1:
            LogLines(DumpPositions(w->Doc().model, layout.arPos));
            break;
        case 2:
            LogLines(DumpControls(layout.Result(), true));
            // Returns at once, so this dump does not bring up the log window as 0 and 1 do.
            return true;
        default:
            return false;
    }
    ShowLog(false);
    return true;
}

void TFormMake::EditMkEntryDblClick() {
    FrameServices().ShowDebugButtons();
    // Comes last so that the log's text keeps the focus after the frame's buttons are shown.
    ShowLog(true);
}
