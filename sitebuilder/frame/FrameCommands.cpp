#include "sitebuilder/frame/FrameCommands.h"

#include <QTimer>

#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/SendGuide.h"
#include "sitebuilder/frame/Frame.h"
#include "sitebuilder/site/SiteEntry.h"

namespace {

TWizardPort* gWizard = nullptr;

bool NoWindow(std::string& message) {
    message = kNoEntryWindow;
    return false;
}

}  // namespace

TWizardPort* WizardPort() { return gWizard; }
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
    TEntryDesignerPort* port = EntryDesignerPort();
    return port ? port->QuickEditDB(db, message) : NoWindow(message);
}

void TFrameCommands::ShowMessage(const std::string& text) { ::ShowMessage(text); }
void TFrameCommands::SetPanel3(const std::string& text) { frame_.SetPanel(3, text); }
void TFrameCommands::SendGuide(const std::string& program, const std::string& event) { ::SendGuide(program, event); }
void TFrameCommands::StartGuideFocus() { frame_.StartGuideFocus(); }

bool TFrameCommands::KanniEntryHozon(std::string& message) {
    WriteLog(".KanniEntryHozon");
    TEntryDesignerPort* port = EntryDesignerPort();
    return port ? port->KanniEntryHozon(message) : NoWindow(message);
}

void TFrameCommands::ResetLayout() {
    if (TEntryDesignerPort* port = EntryDesignerPort()) port->Designlayout(0);
}

void TFrameCommands::QuickEditBack() {
    TEntryWindow* w = CurrentEntryWindow();
    TEntryDesignerPort* port = EntryDesignerPort();
    if (!w || !port) return;
    std::string message;
    if (!port->ShowQuickEdit(w->User(), w->Entry(), message)) WriteLog(message);
}

bool TFrameCommands::EntrySave(std::string& message) {
    TEntryDesignerPort* port = EntryDesignerPort();
    return port ? port->EntrySave(message) : NoWindow(message);
}

bool TFrameCommands::SaveClientAP(std::string& message) {
    TEntryDesignerPort* port = EntryDesignerPort();
    return port ? port->SaveClientAP(message) : NoWindow(message);
}

std::string TFrameCommands::CurrentEntryName() {
    TEntryWindow* w = CurrentEntryWindow();
    return w ? w->Entry() : std::string();
}

bool TFrameCommands::StartClient(std::string& message) {
    return ExecDataClien(frame_.User(), CurrentEntryName(), message);
}

void TFrameCommands::EndAfterCommand() {
    QWidget* window = frame_.Window();
    QTimer::singleShot(0, window, [window] { window->close(); });
}

bool TFrameCommands::SetGamenKoumoku() {
    TEntryDesignerPort* port = EntryDesignerPort();
    std::string message;
    return port && port->SetGamenKoumoku(message);
}
