#pragma once
// The frame's side of the window commands: the receiver the frame opens
// under its caption, and the calls the interpreter makes, carried out on the
// frame, the entry designer's port and the site wizard's import.
#include <string>

#include "sitebuilder/frame/WinCommands.h"

class TFrame;

// The site wizard's import of an outside data file into an entry, filled by
// the wizard; unregistered, the hand-over reports it cannot import.
class TWizardPort {
public:
    virtual ~TWizardPort() = default;
    // Checks the import box, sets the import entry and the layout file, and
    // runs the import step.
    virtual bool ImportExternal(const std::string& entry, const std::string& layoutFile, std::string& message) = 0;
};
TWizardPort* WizardPort();
void SetWizardPort(TWizardPort* port);

class TFrameCommands : public TCommandFrame {
public:
    explicit TFrameCommands(TFrame& frame) : frame_(frame) {}

    void Log(const std::string& line) override;
    std::string SysRoot() override;
    void SetUserDir(const std::string& pbUserDir) override;
    void ChooseSite(const std::string& site) override;
    void ToEntryMode() override;
    bool WizardImport(const std::string& entry, const std::string& layoutFile, std::string& message) override;
    bool QuickEditDB(const TQuickEditDB& db, std::string& message) override;
    void ShowMessage(const std::string& text) override;
    void SetPanel3(const std::string& text) override;
    void SendGuide(const std::string& program, const std::string& event) override;
    void StartGuideFocus() override;
    bool KanniEntryHozon(std::string& message) override;
    void ResetLayout() override;
    void QuickEditBack() override;
    bool EntrySave(std::string& message) override;
    bool SaveClientAP(std::string& message) override;
    std::string CurrentEntryName() override;
    bool StartClient(std::string& message) override;
    void EndAfterCommand() override;
    bool SetGamenKoumoku() override;

private:
    TFrame& frame_;
};
