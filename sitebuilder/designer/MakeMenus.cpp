/*
 * Builds the main menu bar of an entry window and connects each item to the window, its list
 * commands, its layout or the frame's services. Build uses a short-lived TMakeMenus: the
 * constructor attaches the bar, then one method per menu fills it, and the order of those calls is
 * the order of the menus. Items go through Item, or through CommandItem when the window must also
 * know them by a window command. The builder is gone once Build returns, so the handlers capture
 * the window pointer and never the builder.
 */
#include "sitebuilder/designer/MakeMenus.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <string>
#include <utility>

#include "shared/core/EntryRead.h"
#include "shared/core/Launcher.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SmallForms.h"
#include "sitebuilder/designer/FeKaiseki.h"
#include "sitebuilder/designer/FeMake.h"
#include "sitebuilder/designer/FeXML.h"
#include "sitebuilder/designer/FwLayout.h"
#include "sitebuilder/designer/FwMouse.h"
#include "sitebuilder/designer/LogWindow.h"
#include "sitebuilder/designer/TableBar.h"
#include "sitebuilder/designer/TextEditor.h"
#include "sitebuilder/designer/model/DevDump.h"
#include "sitebuilder/designer/model/Recover.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/SetupModel.h"

namespace {

// Commands that open a window of site management: without its services the
// item stays disabled.
std::function<void()> Service(std::function<void()> run) { return FrameServices().Available() ? run : nullptr; }

// The window's entry file with the extension in the text editor.
void OpenEntryFile(TFormMake& w, const char* extension) {
    const TEntryDoc& d = w.Doc();
    const std::string path = GetEntryFileName(d.User(), d.EntryName(), extension);
    // An empty path is taken to mean that the user or entry name is not usable; it is reported in
    // the status line and no editor starts.
    if (path.empty()) {
        w.SetStatus("ユーザー、エントリ名が正しくありません: " + d.User() + "/" + d.EntryName());
        return;
    }
    w.SetStatus(OpenInTextEditor(path) ? path : "開けません: " + path);
}

// The entry on the web server in the first or the second browser; the
// settings window's "優先" swaps them.
void Browse(const TFormMake& w, bool second) {
    const TSetupModel* m = FrameServices().Settings();
    // The server address comes from the settings, so without them the command does nothing.
    if (!m) return;
    const std::string url = MakeEntryURL(m->EditHostRoot, m->EditPGMEntry, w.User(), w.Entry());
    // The inequality does the swap: the first-browser item passes false while CheckYuusen is off
    // and true while it is on, and the second-browser item passes the opposite.
    FrameServices().OpenBrowser(url, second != m->CheckYuusen);
}

// The members are reset first because Designlayout then lays the entry out from the reset state.
// Both the reset menu and the debug menu use this.
void RelayoutAfterReset(TFormMake& w) {
    w.LayoutTab()->Layout().ResetMember();
    w.LayoutTab()->Designlayout();
}

}  // namespace

void TMakeMenus::Build(TFormMake& window) {
    TMakeMenus menus(window);
    menus.BuildFile();
    menus.BuildEdit();
    menus.BuildErase();
    menus.BuildView();
    menus.BuildTool();
    menus.BuildDebug();
    menus.BuildHelp();
}

// The window must already have its layout, since the bar is attached through it. The bar is a
// child of the window and is destroyed with it.
TMakeMenus::TMakeMenus(TFormMake& window) : w_(window), bar_(new QMenuBar(&window)) {
    bar_->setObjectName("MainMenu");
    window.layout()->setMenuBar(bar_);
}

// An item without a handler is made but disabled; this is how Service greys out commands whose
// frame services are not available. The window is the receiver of the connection, so the handler
// cannot run after the window is destroyed.
QAction* TMakeMenus::Item(QMenu* m, const char* name, const char* text, std::function<void()> run, bool developer) {
    QAction* a = m->addAction(ToQt(text));
    a->setObjectName(name);
    if (run)
        QObject::connect(a, &QAction::triggered, &w_, std::move(run));
    else
        a->setEnabled(false);
    if (developer) w_.AddDeveloperItem(a);
    return a;
}

QAction* TMakeMenus::CommandItem(QMenu* m, TWindowCommand command, const char* text, std::function<void()> run,
                                 bool developer) {
    // The object name comes from the command, so the name and the control registered with the
    // window always belong to the same command.
    QAction* a = Item(m, WindowCommandName(command), text, std::move(run), developer);
    w_.SetCommandControl(command, a);
    return a;
}

void TMakeMenus::BuildFile() {
    TFormMake* w = &w_;
    QMenu* file = bar_->addMenu(ToQt("ファイル(&F)"));
    Item(file, "MenuSave", "エントリ上書保存(&W)", [w] {
        std::string m;
        if (w->EntrySave(m)) w->SetStatus(m);
    });
    CommandItem(file, TWindowCommand::PatternToroku, "パターン登録(&P)", [w] {
        std::string m;
        // Without settings the directory is empty, and PatternToroku decides what to do with that.
        // Success goes to the status line, while a failure opens a message box.
        const std::string dir = FrameServices().Settings() ? FrameServices().Settings()->GetPatternDir() : std::string();
        if (w->Doc().PatternToroku(dir, m))
            w->SetStatus(m);
        else
            Dialogs().MessageBox(m, "パターン登録", mbOK | mbIconError);
    }, true);
    CommandItem(file, TWindowCommand::ModuleToroku, "モジュール登録(&M)", [w] {
        std::string m;
        const std::string dir = FrameServices().Settings() ? FrameServices().Settings()->GetModuleDir() : std::string();
        TSaveContext ctx = w->SaveContext();
        const bool ok = w->Doc().ModuleToroku(ctx, dir, m);
        // The displayed user is refreshed whether or not the registration succeeded, before the
        // result is reported.
        w->ShowUser();
        if (ok)
            w->SetStatus(m);
        else
            Dialogs().MessageBox(m, "モジュール登録", mbOK | mbIconError);
    }, true);
    file->addSeparator();
    Item(file, "MenuClose", "閉じる(&X)", [] {
        std::string m;
        // A failed save of the site list is only logged; the frame is closed all the same.
        if (FrameServices().Available() && !FrameServices().SaveAllSiteList(m)) WriteLog(m);
        FrameServices().CloseFrame();
    });
}

void TMakeMenus::BuildEdit() {
    TFormMake* w = &w_;
    QMenu* edit = bar_->addMenu(ToQt("編集(&E)"));
    CommandItem(edit, TWindowCommand::User, "ユーザー変更(&U)", [w] { w->ChangeUserClick(); });
    CommandItem(edit, TWindowCommand::EntryCopy, "エントリ コピー(&E)", Service([w] { w->EntryCopyClick(); }));
    edit->addSeparator();
    // The handler is empty rather than null because Item would disable the action for a null one.
    // The work hangs on toggled, which carries the new state and also fires when code changes the
    // check mark.
    QAction* detail = CommandItem(edit, TWindowCommand::Detail, "詳細リスト表示", [] {});
    detail->setCheckable(true);
    QObject::connect(detail, &QAction::toggled, w, [w](bool on) { w->ShowDetailColumns(on); });
    Item(edit, "MenuListRefresh", "リスト再表示", [w] { w->RebuildList(); }, true);
    // The list commands create these actions themselves, bypassing CommandItem, so the callback
    // does the registration that CommandItem would have done.
    w->Commands().AddEditItems(edit, [w](TWindowCommand command, QAction* a) { w->SetCommandControl(command, a); });
    Item(edit, "MenuFieldNo", "FieldNo再編成(&F)", [w] { w->Commands().FieldNoClick(); }, true);
    Item(edit, "MenuSeigousei", "整合性チェック(&C)", [w] { w->Commands().SeigouseiClick(); }, true);
    Item(edit, "MenuLayout", "デザインレイアウト作成(&L)", [w] { w->LayoutTab()->Designlayout(); });
}

void TMakeMenus::BuildErase() {
    TFormMake* w = &w_;
    QMenu* erase = bar_->addMenu(ToQt("消去(&E)"));
    CommandItem(erase, TWindowCommand::EraseItems, "アイテム一覧(&I)", [w] { EraseItemClick(*w); });
}

void TMakeMenus::BuildView() {
    TFormMake* w = &w_;
    QMenu* view = bar_->addMenu(ToQt("表示(&V)"));
    Item(view, "MenuPattern", "パターン(&P)", [w] { w->PatternClick(); }, true);
    Item(view, "MenuModule", "モジュール(&M)", [w] { w->ModuleClick(); }, true);
    Item(view, "MenuKaiseki", "解析(&K)", [w] { EnsureFormKaiseki()->OpenOn(w); }, true);
}

void TMakeMenus::BuildTool() {
    TFormMake* w = &w_;
    QMenu* tool = bar_->addMenu(ToQt("ツール(&T)"));
    CommandItem(tool, TWindowCommand::Editor, "エディター(&E)", [w] { OpenEntryFile(*w, ".ent"); });
    Item(tool, "MenuBrowser", "ブラウザー(&B)", [w] { Browse(*w, false); });
    Item(tool, "MenuBrowser2", "ブラウザー2(&2)", [w] { Browse(*w, true); });
    Item(tool, "MenuWizard", "ウィザード(&W)", Service([] { FrameServices().ShowWizard(); }));
    CommandItem(tool, TWindowCommand::XMLSetup, "XML設定(&X)", [w] { ShowXMLXetup(w); });
    tool->addSeparator();
    Item(tool, "MenuKaiseki2", "解析(&K)", [w] { EnsureFormKaiseki()->OpenOn(w); }, true);
    Item(tool, "MenuEditorS", "Editor(&S)", [w] { OpenEntryFile(*w, ".ess"); }, true);
    Item(tool, "MenuClient", "Windows Client(&L)", nullptr, true);
    Item(tool, "MenuLog", "ログ(&L)", [] { ShowLog(false); }, true);
    tool->addSeparator();
    Item(tool, "MenuOption", "オプション(&O)", [] { FrameServices().ShowSettingsUserTab(); });
    Item(tool, "MenuTableDetail", "テーブル詳細設定(&D)", [] {
        TFormDesign* d = EnsureFormDesign();
        d->show();
        d->raise();
    });
    Item(tool, "MenuEditItem", "アイテム編集(&T)", [w] {
        // Position 0 means no current item, and then the dialog is not opened.
        if (w->Doc().SpPos() > 0) EntryDesignerPort().ShowItemDialog();
    });
    QMenu* reset = tool->addMenu(ToQt("リセット(&R)"));
    CommandItem(reset, TWindowCommand::ResetLayout, "レイアウト(&L)", [w] { RelayoutAfterReset(*w); });
    // The table dialog's model does the clearing, but it works on this window's cells, whatever
    // the dialog shows. The new layout must come after it to pick up the cleared sizes.
    CommandItem(reset, TWindowCommand::ResetTable, "表のサイズ指定(&S)", [w] {
        EnsureFormDesign()->Model().ClearAllTableSizeShitei(w->Doc().Model());
        w->LayoutTab()->Designlayout();
    });
    Item(tool, "MenuSaveSites", "サイトの上書き保存(&S)", Service([] {
        std::string m;
        // The result is not tested because the message goes to the frame's panel 3 on success and
        // failure alike.
        FrameServices().SaveAllSiteList(m);
        FrameServices().SetPanel(3, m);
    }));
    // Item gets no handler and so disables the action; setEnabled below turns it on again when the
    // frame's services are there. The check mark is set before toggled is connected, so building
    // the menu does not itself call ShowToolBars.
    QAction* bars = Item(tool, "MenuTB", "ツールボタン(&N)", nullptr);
    bars->setCheckable(true);
    bars->setChecked(true);
    bars->setEnabled(FrameServices().Available());
    QObject::connect(bars, &QAction::toggled, w, [](bool on) { FrameServices().ShowToolBars(on); });
}

void TMakeMenus::BuildDebug() {
    TFormMake* w = &w_;
    QMenu* debug = bar_->addMenu("Debug(&D)");
    // The name and the developer registration go on the menu's own action, so they apply to the
    // Debug menu as a whole and not to single items.
    debug->menuAction()->setObjectName("MenuDebug");
    w->AddDeveloperItem(debug->menuAction());
    Item(debug, "MenuCheck", "チェック(&C)", [] {});
    Item(debug, "MenuDumpSave", "保存(&S)", [w] {
        // Cells and positions are written first, then the controls of the last layout result. The
        // log window is not brought up here.
        LogLines(DumpCellsAndPositions(w->Doc().Model(), w->LayoutTab()->Layout().ArPos()));
        LogLines(DumpControls(w->LayoutTab()->Layout().Result(), false));
    });
    Item(debug, "MenuResetMember", "Reset Member(&R)", [w] { RelayoutAfterReset(*w); });
    Item(debug, "MenuRcTDParm", "rcTDParm", [] {
        LogLines(ProgramRecover().DumpRc());
        ShowLog(false);
    });
    Item(debug, "MenuSvTDParm", "svTDParm", [] {
        const std::vector<std::string> lines = ProgramRecover().DumpSv();
        // With nothing saved, the log window stays as it is, unlike the rcTDParm item above, which
        // shows it even for an empty dump.
        if (lines.empty()) return;
        LogLines(lines);
        ShowLog(false);
    });
    Item(debug, "MenuPanel", "panel", [w] { WriteLog(DumpTitlePanel(w->LayoutTab()->Layout().Result())); });
    Item(debug, "MenuMemoClear", "MemoClear", [] { EnsureFormMemo()->ClearClick(); });
    Item(debug, "MenuArForm", "arForm", [w] { LogLines(DumpArForm(w->Doc().Model())); });
}

void TMakeMenus::BuildHelp() {
    QMenu* help = bar_->addMenu(ToQt("ヘルプ(&H)"));
    Item(help, "MenuGuide", "ガイド(&G)", Service([] { FrameServices().ShowHelp(1, "", ""); }));
    Item(help, "MenuHelp", "ヘルプ(&H)", nullptr);
    Item(help, "MenuHelpLayout", "レイアウト編集(&L)", Service([] { FrameServices().ShowHelp(3, "レイアウト編集", ""); }));
    Item(help, "MenuHelpWizard", "ウィザード(&W)", Service([] { FrameServices().ShowHelp(7, "ウィザード", ""); }));
    // Opens the same log as the tool menu's item, but also gives its text the keyboard focus.
    Item(help, "MenuHelpDebug", "Debug(&D)", [] { ShowLog(true); });
    help->addSeparator();
    Item(help, "MenuVersion", "バージョン情報(&V)", [] { EnsureFormVersion()->show(); });
    Item(help, "MenuSupport", "オンラインサポート(&S)", [] {
        // Makes sure the version form exists before the address is asked for; the form itself is
        // not shown.
        EnsureFormVersion();
        ShellOpenFile(HomePageAddress());
    });
}
