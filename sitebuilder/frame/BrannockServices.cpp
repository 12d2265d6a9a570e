/*
 * Answers requests from the rest of the program by passing them on to the main frame, the settings
 * window, the wizard or the current entry window. The frame and the settings window are looked up
 * anew on each call that needs them, so these calls may come before the window exists or after it
 * is gone. Such a call then does nothing, returns null or an empty value, or takes the answer of
 * TNoFrameServices. One shared instance is registered and later taken out again.
 */
#include "sitebuilder/frame/BrannockServices.h"

#include <QToolBar>
#include <QToolButton>

#include "shared/gui/QtText.h"
#include "sitebuilder/frame/EntryChooser.h"
#include "sitebuilder/frame/FeHelp.h"
#include "sitebuilder/frame/Frame.h"
#include "sitebuilder/frame/FrameToolBars.h"
#include "sitebuilder/frame/FeSetup.h"
#include "sitebuilder/frame/FeWizard.h"
#include "sitebuilder/frame/SiteNodeDrag.h"

namespace {

// Registered by its address, so it has static lifetime and outlasts the frame it serves.
TBrannockServices gServices;
// The answers without the frame.
TNoFrameServices gNoFrame;

}  // namespace

void RegisterBrannockServices() { SetFrameServices(&gServices); }

void UnregisterBrannockServices() {
    // Takes out only this object; services registered by someone else in the meantime stay in
    // place.
    if (&FrameServices() == &gServices) SetFrameServices(nullptr);
}

bool TBrannockServices::Available() const { return Frame() != nullptr; }

// The first argument has no effect: the same list is offered whatever the caller passes.
bool TBrannockServices::ChooseEntry(int, std::string& user, std::string& entry) {
    return ChooseEntryFromList(user, entry);
}

void TBrannockServices::ShowHelp(int mode, const std::string& subject, const std::string& topic) {
    ShowHelpWindow(CurrentEntryWindow(), mode, subject, topic);
}

bool TBrannockServices::GuideValue(TEntryWindow* window, int item, int column, const std::string& koumoku,
                                   std::string& input) {
    return AskGuideValue(window, item, column, koumoku, input);
}

void TBrannockServices::ShowWizard() {
    if (TFrame* frame = Frame()) ShinkiModelWizard(frame->Site1());
}

void TBrannockServices::KanniHenshuu(const std::string& user, const std::string& entry, TEntryWindow* window) {
    if (TFrame* frame = Frame()) frame->KanniHenshuu(user, entry, window);
}

bool TBrannockServices::SaveAllSiteList(std::string& message) {
    TFrame* frame = Frame();
    // Without a frame, the fallback supplies both the result and the message.
    return frame ? frame->SaveAllSiteList(message) : gNoFrame.SaveAllSiteList(message);
}

bool TBrannockServices::DownloadEntry(const std::string& user, const std::string& entry, std::string& message) {
    TFormSetup* setup = FormSetupWindow();
    if (!setup) return gNoFrame.DownloadEntry(user, entry, message);
    setup->ShowEntryDownload(entry);
    // Here true means that the request was handed to the settings window, which returns no result
    // to pass on. The user matters only to the fallback.
    return true;
}

void TBrannockServices::SetIndexJouken(bool fontButtons) {
    if (TFrame* frame = Frame()) frame->ToolBars()->SetIndexJouken(fontButtons);
}

void TBrannockServices::SetFontStyles(bool bold, bool italic, bool underline) {
    if (TFrame* frame = Frame()) frame->ToolBars()->SetFontStyles(bold, italic, underline);
}

void TBrannockServices::ShowLayout() {
    if (TFrame* frame = Frame()) frame->SetSiteMode(false);
}

// Needs no frame, and relies on EnsureFormWizard to return a window, as the result is used without
// a null test.
void TBrannockServices::WizardStatus(const std::string& text) { EnsureFormWizard()->AddStatus(text); }

void TBrannockServices::ShowToolBars(bool visible) {
    if (TFrame* frame = Frame()) frame->ToolBars()->ShowToolBars(visible);
}

TSetupModel* TBrannockServices::Settings() {
    TFormSetup* setup = FormSetupWindow();
    // The model belongs to the settings window, so the pointer must not be kept beyond that
    // window's life, and callers have to expect null.
    return setup ? &setup->Model() : nullptr;
}

void TBrannockServices::ShowSettingsUserTab() {
    if (TFormSetup* setup = FormSetupWindow()) setup->ShowUserTab();
}

void TBrannockServices::ShowSettingsKaisekiTab() {
    if (TFormSetup* setup = FormSetupWindow()) setup->ShowKaisekiTab();
}

void TBrannockServices::SetSettingsStatus(const std::string& text) {
    if (TFormSetup* setup = FormSetupWindow()) setup->SetStatus(text);
}

void TBrannockServices::OpenBrowser(const std::string& url, bool second) {
    TFormSetup* setup = FormSetupWindow();
    // Without the settings window no browser is started and the caller is not told.
    if (!setup) return;
    if (second)
        setup->ExecBrowser2(url);
    else
        setup->ExecBrowser(url);
}

void TBrannockServices::TransferEntryChanged(const std::string& entry) {
    if (TFormSetup* setup = FormSetupWindow()) {
        // The transfer takes the new entry first, so that the refresh works from it.
        setup->Transfer().EntryChanged(entry);
        setup->RefreshTransfer();
    }
}

std::string TBrannockServices::UserRoot() {
    TFrame* frame = Frame();
    return frame ? frame->UserRoot() : std::string();
}

std::string TBrannockServices::User() {
    TFrame* frame = Frame();
    // An empty name can therefore also mean that there is no frame.
    return frame ? frame->User() : std::string();
}

// Frame and settings window are updated independently, so either may be absent. EditUser is set
// before ModelToControls, which would otherwise fill the controls from the old user. The
// userChanged link is optional and is called last, when model and controls already have the new
// user.
void TBrannockServices::UserChanged(const std::string& user) {
    if (TFrame* frame = Frame()) frame->SetUser(user);
    if (TFormSetup* setup = FormSetupWindow()) {
        setup->Model().EditUser = user;
        setup->ModelToControls();
        if (setup->links.userChanged) setup->links.userChanged(user);
    }
}

TColorList* TBrannockServices::Colors() {
    TFrame* frame = Frame();
    // Points into the frame, so it is valid only as long as the frame lives.
    return frame ? &frame->Colors() : nullptr;
}

QWidget* TBrannockServices::Owner() {
    TFrame* frame = Frame();
    return frame ? frame->Window() : nullptr;
}

TEntryWindow* TBrannockServices::CurrentWindow() { return CurrentEntryWindow(); }

TEntryWindow* TBrannockServices::SlotWindow(int index) {
    TFrame* frame = Frame();
    if (!frame || index < 0 || index >= TFormSlots<TEntryWindow>::kSlots) return nullptr;
    // The range test above must come first, since index is used on both arrays. A slot not marked
    // alive gives null, whatever pointer its entry still holds.
    return frame->Slots().arFMAlive[index] ? frame->Slots().arFormMake[static_cast<std::size_t>(index)] : nullptr;
}

void TBrannockServices::SetCurrentSlot(int slot) {
    if (TFrame* frame = Frame()) frame->Slots().curFM = slot;
}

void TBrannockServices::ShowMainCaption() {
    if (TFrame* frame = Frame()) frame->SetMainCaption();
}

bool TBrannockServices::ShowEntry(const std::string& user, const std::string& entry, std::string& message) {
    TFrame* frame = Frame();
    if (!frame) return gNoFrame.ShowEntry(user, entry, message);
    if (frame->ShowEntry(user, entry)) return true;
    // The frame's ShowEntry only reports success or failure, so the text for the caller is read
    // from panel 3. On success the message stays as it was.
    message = frame->PanelText(3);
    return false;
}

TEntryWindow* TBrannockServices::NewEntryWindow(std::string& message) {
    TFrame* frame = Frame();
    return frame ? frame->NewEntryWindow(message) : gNoFrame.NewEntryWindow(message);
}

void TBrannockServices::RememberEntry(const std::string& user, const std::string& entry) {
    if (TFrame* frame = Frame()) frame->RirekiSaveEntry(user, entry);
}

void TBrannockServices::SetPanel(int i, const std::string& text) {
    if (TFrame* frame = Frame()) frame->SetPanel(i, text);
}

void TBrannockServices::ShowDebugButtons() {
    if (TFrame* frame = Frame()) frame->ToolBars()->SetDebugButtons(true);
}

QToolBar* TBrannockServices::ItemToolBar() {
    TFrame* frame = Frame();
    return frame ? frame->ToolBars()->ItemBar() : nullptr;
}

void TBrannockServices::EnableColumnCopy(bool on) {
    if (TFrame* frame = Frame()) frame->ToolBars()->ColumnCopyButton()->setEnabled(on);
}

void TBrannockServices::CloseFrame() {
    // In Qt, close sends a close event that the window may refuse, so the frame can still be open
    // afterwards.
    if (TFrame* frame = Frame()) frame->Window()->close();
}

// The leading :: selects the free function; without it the name would find this method, which
// would call itself without end.
void TBrannockServices::StartSiteDrag(QWidget* source, int tag, int record) { ::StartSiteDrag(source, tag, record); }

// Passes only the copy action, so the drag is not offered as a move.
void TBrannockServices::RunCopyDrag(QWidget* source, QMimeData* data) { RunDrag(source, data, Qt::CopyAction); }
