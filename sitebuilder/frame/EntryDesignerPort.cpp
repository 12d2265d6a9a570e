#include "sitebuilder/frame/EntryDesignerPort.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>

#include "sitebuilder/frame/EntryHolder.h"

namespace {

TNoEntryDesigner gNoDesigner;
// Neither this pointer nor gServices owns its object: the setters only store the address. The
// registering side must set nullptr before its object is destroyed, or the next call goes to a
// dead object.
TEntryDesignerPort* gPort = nullptr;
TNoFrameServices gNoServices;
TFrameServices* gServices = nullptr;

// Builds the text from the feature's name: "HTTP" gives "HTTPはまだ使えません". The constant false lets a
// caller write the message and refuse in a single return statement.
bool NotYet(std::string& message, const char* what) {
    message = std::string(what) + "はまだ使えません";
    return false;
}

bool NoWindow(std::string& message) {
    message = kNoEntryWindow;
    return false;
}

}  // namespace

// The texts must match the object names of the entry window's controls exactly, since they
// identify the control. The switch has no default, so a compiler that warns about unhandled
// enumerators can point out a new command without a name.
const char* WindowCommandName(TWindowCommand command) {
    switch (command) {
        case TWindowCommand::Open: return "BtOpen";
        case TWindowCommand::EntryCopy: return "MenuEntryCopy";
        case TWindowCommand::User: return "MenuUser";
        case TWindowCommand::PatternToroku: return "MenuPatternToroku";
        case TWindowCommand::ModuleToroku: return "MenuModuleToroku";
        case TWindowCommand::XMLSetup: return "MenuXMLSetup";
        case TWindowCommand::Copy: return "MenuCopy";
        case TWindowCommand::Cut: return "MenuCut";
        case TWindowCommand::Paste: return "MenuPaste";
        case TWindowCommand::Type: return "MenuType";
        case TWindowCommand::Detail: return "MenuDetail";
        case TWindowCommand::Editor: return "MenuEditor";
        case TWindowCommand::EraseItems: return "MenuEraseItems";
        case TWindowCommand::ResetLayout: return "MenuResetLayout";
        case TWindowCommand::ResetTable: return "MenuResetTable";
    }
    // Reached only for a value outside the listed commands, for instance one cast from an integer.
    return "";
}

TEntryDesignerPort& EntryDesignerPort() { return gPort ? *gPort : gNoDesigner; }
void SetEntryDesignerPort(TEntryDesignerPort* port) { gPort = port; }
// Tests the pointer itself, because EntryDesignerPort() returns a usable object even when no
// designer is registered.
bool HasEntryDesigner() { return gPort != nullptr; }

// The MDI area wraps the holder in a subwindow, which becomes its parent and so deletes it. `area`
// must not be null. The window is not shown here; that is left to the caller.
TEntryWindow* TNoEntryDesigner::NewEntryWindow(int slot, QMdiArea* area) {
    auto* holder = new TEntryHolder(slot);
    QMdiSubWindow* sub = area->addSubWindow(holder);
    // Without this attribute closing would only hide the subwindow. With it the holder dies on
    // close too, so the returned pointer must not be used after that.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    return holder;
}
bool TNoEntryDesigner::ReadEntryInWindow(const std::string&, const std::string&, bool, std::string& m) {
    return NotYet(m, "エントリの読込");
}
std::string TNoEntryDesigner::CurrentUser() { return std::string(); }
std::string TNoEntryDesigner::CurrentEntry() { return std::string(); }
std::string TNoEntryDesigner::CurrentTitle() { return std::string(); }
// Returns at once, without a drag having run.
bool TNoEntryDesigner::StartToolDrag(int, QWidget*) { return false; }
bool TNoEntryDesigner::EntrySave(std::string& m) { return NoWindow(m); }
bool TNoEntryDesigner::SaveEntryWindow(TEntryWindow&, std::string& m) { return NoWindow(m); }
bool TNoEntryDesigner::SaveEntryAs(const std::string&, std::string& m) { return NoWindow(m); }
bool TNoEntryDesigner::SaveClientAP(std::string& m) { return NoWindow(m); }
bool TNoEntryDesigner::MakeFieldTeigi(std::string& m) { return NoWindow(m); }
std::string TNoEntryDesigner::FirebirdFieldName(int) { return std::string(); }
bool TNoEntryDesigner::ShowDataLayout(std::string& m) { return NotYet(m, "データ取込"); }
bool TNoEntryDesigner::SetGamenFromEntry(std::string& m) { return NotYet(m, "簡易編集"); }
bool TNoEntryDesigner::GenerateByLayout(const std::string&, std::string& m) { return NotYet(m, "簡易編集"); }
bool TNoEntryDesigner::SetGamenKoumoku(std::string& m) { return NotYet(m, "簡易編集"); }
void TNoEntryDesigner::SetMemberRebuild(bool) {}
bool TNoEntryDesigner::KanniEntryHozon(std::string& m) { return NoWindow(m); }
// The default nullptr for the window is declared only in the base class, so the argument can be
// left out only when calling through TEntryDesignerPort.
bool TNoEntryDesigner::ShowQuickEdit(const std::string&, const std::string&, std::string& m, TEntryWindow*) {
    return NotYet(m, "簡易編集");
}
bool TNoEntryDesigner::RaiseQuickEdit(std::string& m) { return NotYet(m, "簡易編集"); }
bool TNoEntryDesigner::QuickEditDB(const TQuickEditDB&, std::string& m) { return NoWindow(m); }
// The label list is left as passed in; callers may read it only after true.
bool TNoEntryDesigner::QuickEditImport(const TQuickEditImport&, std::vector<std::string>&, std::string& m) {
    return NotYet(m, "簡易編集");
}
bool TNoEntryDesigner::Designlayout(int) { return false; }
// Null stands for no current window, so readers of the entry must test it.
const TEntryModel* TNoEntryDesigner::CurrentModel() { return nullptr; }
int TNoEntryDesigner::CurrentItem() { return 0; }
bool TNoEntryDesigner::InsertItem(const std::string&, std::string& m) { return NoWindow(m); }
bool TNoEntryDesigner::MakeRadioGroup(std::string& m) { return NotYet(m, "ラジオ・グループの作成"); }
bool TNoEntryDesigner::DirectUpdate(bool, bool, int, const std::string&) { return false; }
bool TNoEntryDesigner::ShowItemDialog() { return false; }
bool TNoEntryDesigner::ItemFontStyle(int, bool) { return false; }
// Neither the index nor the value is written, so they mean nothing after false.
bool TNoEntryDesigner::CopyButton(bool, bool, bool, int&, std::string&) { return false; }
bool TNoEntryDesigner::TensouValue(TEntryWindow*, int, const std::string&, const std::string&, std::string& m) {
    return NoWindow(m);
}
// The caller's colour text stays as it was, just as if nothing had been chosen.
bool TNoEntryDesigner::ChooseColor(std::string&) { return false; }
bool TNoEntryDesigner::ShowKaiseki(bool, std::string& m) { return NoWindow(m); }
bool TNoEntryDesigner::ShowHTTP(std::string& m) { return NotYet(m, "HTTP"); }
bool TNoEntryDesigner::DevDump(int) { return false; }
bool TNoEntryDesigner::WindowCommand(TWindowCommand, std::string& m) { return NoWindow(m); }
bool TNoEntryDesigner::ShowWindowPage(int, std::string& m) { return NoWindow(m); }
bool TNoEntryDesigner::ShowImageChooser(const std::string&, std::string& m) { return NotYet(m, "画像選択"); }

// Resolved at each call, so the designer should ask again rather than keep the reference across a
// change of registration.
TFrameServices& FrameServices() { return gServices ? *gServices : gNoServices; }
void SetFrameServices(TFrameServices* services) { gServices = services; }

bool TNoFrameServices::Available() const { return false; }
// User and entry keep the caller's values; only true means that they hold a choice.
bool TNoFrameServices::ChooseEntry(int, std::string&, std::string&) { return false; }
void TNoFrameServices::ShowHelp(int, const std::string&, const std::string&) {}
void TNoFrameServices::ShowWizard() {}
void TNoFrameServices::KanniHenshuu(const std::string&, const std::string&, TEntryWindow*) {}
bool TNoFrameServices::SaveAllSiteList(std::string& m) { return NotYet(m, "サイトの保存"); }
bool TNoFrameServices::DownloadEntry(const std::string&, const std::string&, std::string& m) {
    return NotYet(m, "エントリのダウンロード");
}
void TNoFrameServices::SetIndexJouken(bool) {}
void TNoFrameServices::SetFontStyles(bool, bool, bool) {}
void TNoFrameServices::ShowLayout() {}
void TNoFrameServices::WizardStatus(const std::string&) {}
void TNoFrameServices::ShowToolBars(bool) {}
bool TNoFrameServices::GuideValue(TEntryWindow*, int, int, const std::string&, std::string&) { return false; }
// Callers must test for null, as with Colors, Owner, ItemToolBar and the window lookups below.
TSetupModel* TNoFrameServices::Settings() { return nullptr; }
void TNoFrameServices::ShowSettingsUserTab() {}
void TNoFrameServices::ShowSettingsKaisekiTab() {}
void TNoFrameServices::SetSettingsStatus(const std::string&) {}
void TNoFrameServices::OpenBrowser(const std::string&, bool) {}
void TNoFrameServices::TransferEntryChanged(const std::string&) {}
std::string TNoFrameServices::UserRoot() { return std::string(); }
std::string TNoFrameServices::User() { return std::string(); }
void TNoFrameServices::UserChanged(const std::string&) {}
TColorList* TNoFrameServices::Colors() { return nullptr; }
QWidget* TNoFrameServices::Owner() { return nullptr; }
TEntryWindow* TNoFrameServices::CurrentWindow() { return nullptr; }
TEntryWindow* TNoFrameServices::SlotWindow(int) { return nullptr; }
void TNoFrameServices::SetCurrentSlot(int) {}
void TNoFrameServices::ShowMainCaption() {}
bool TNoFrameServices::ShowEntry(const std::string&, const std::string&, std::string& m) {
    // Names the missing frame itself instead of using the "not available yet" text.
    m = "フレームがありません";
    return false;
}
TEntryWindow* TNoFrameServices::NewEntryWindow(std::string& m) {
    // Only the message is wanted here; the helper's false is dropped because this call signals
    // failure by a null pointer.
    NotYet(m, "エントリ画面");
    return nullptr;
}
void TNoFrameServices::RememberEntry(const std::string&, const std::string&) {}
void TNoFrameServices::SetPanel(int, const std::string&) {}
void TNoFrameServices::ShowDebugButtons() {}
QToolBar* TNoFrameServices::ItemToolBar() { return nullptr; }
void TNoFrameServices::EnableColumnCopy(bool) {}
void TNoFrameServices::CloseFrame() {}
void TNoFrameServices::StartSiteDrag(QWidget*, int, int) {}
// The call takes the data over even when no drag can run, so it is deleted here or it would leak.
// The caller must not touch it afterwards. Deleting needs the complete type, which is why
// QMimeData is included above while the header only declares it.
void TNoFrameServices::RunCopyDrag(QWidget*, QMimeData* data) { delete data; }
