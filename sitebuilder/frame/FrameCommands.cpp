/*
 * Carries out commands by passing them to the frame, the entry designer's port or the registered
 * wizard port. The only state kept here is the wizard pointer, so SetWizardPort has to run before
 * an import can succeed. Where a method takes a message, the text goes back to the caller through
 * it rather than to a panel.
 */
#include "sitebuilder/frame/FrameCommands.h"

#include <QTimer>

#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/SendGuide.h"
#include "sitebuilder/frame/Frame.h"
#include "sitebuilder/site/SiteEntry.h"

namespace {

TWizardPort* gWizard = nullptr;

}  // namespace

TWizardPort* WizardPort() { return gWizard; }
// Stores the pointer only: the port must outlive its registration, and nullptr turns imports off
// again.
void SetWizardPort(TWizardPort* port) { gWizard = port; }

void TFrameCommands::Log(const std::string& line) { WriteLog(line); }
std::string TFrameCommands::SysRoot() { return frame_.SysRoot(); }

void TFrameCommands::SetUserDir(const std::string& pbUserDir) {
    frame_.SetUserDir(pbUserDir);
}

void TFrameCommands::ChooseSite(const std::string& site) { frame_.ChooseSite1(site); }

void TFrameCommands::ToEntryMode() {
    frame_.SetSiteMode(false);
    frame_.ExpandFirstLink();
}

bool TFrameCommands::WizardImport(const std::string& entry, const std::string& layoutFile, std::string& message) {
    if (!gWizard) {
        message = "サイトウィザードの取り込みはまだ使えません: " + entry;
        return false;
    }
    return gWizard->ImportExternal(entry, layoutFile, message);
}

bool TFrameCommands::QuickEditDB(const TQuickEditDB& db, std::string& message) {
    return EntryDesignerPort().QuickEditDB(db, message);
}

// The leading :: reaches the global function; without it the method would call itself endlessly.
void TFrameCommands::ShowMessage(const std::string& text) { ::ShowMessage(text); }
void TFrameCommands::SetPanel3(const std::string& text) { frame_.SetPanel(3, text); }
void TFrameCommands::SendGuide(const std::string& program, const std::string& event) { ::SendGuide(program, event); }
void TFrameCommands::StartGuideFocus() { frame_.StartGuideFocus(); }

bool TFrameCommands::KanniEntryHozon(std::string& message) {
    WriteLog(".KanniEntryHozon");
    return EntryDesignerPort().KanniEntryHozon(message);
}

void TFrameCommands::ResetLayout() {
    EntryDesignerPort().Designlayout(0);
}

void TFrameCommands::QuickEditBack() {
    TEntryWindow* w = CurrentEntryWindow();
    if (!w) return;
    std::string message;
    if (!EntryDesignerPort().ShowQuickEdit(w->User(), w->Entry(), message)) WriteLog(message);
}

bool TFrameCommands::EntrySave(std::string& message) {
    return EntryDesignerPort().EntrySave(message);
}

bool TFrameCommands::SaveClientAP(std::string& message) {
    return EntryDesignerPort().SaveClientAP(message);
}

std::string TFrameCommands::CurrentEntryName() {
    TEntryWindow* w = CurrentEntryWindow();
    return w ? w->Entry() : std::string();
}

bool TFrameCommands::StartClient(std::string& message) {
    // The user is the frame's, not the entry window's; with no entry window the entry passed is an
    // empty string.
    return ExecDataClien(frame_.User(), CurrentEntryName(), message);
}

void TFrameCommands::EndAfterCommand() {
    QWidget* window = frame_.Window();
    // A zero timer closes the window from the event loop, after the running command has returned.
    // With the window as context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, window, [window] { window->close(); });
}

bool TFrameCommands::SetGamenKoumoku() {
    std::string message;
    return EntryDesignerPort().SetGamenKoumoku(message);
}
