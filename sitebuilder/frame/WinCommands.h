#pragma once
// The window commands other programs send to the frame, free of widgets:
// "<code>!<argument>" with an optional "/BACK" (the guide stepping back), and
// the data manager's hand-over of a data set. The frame reaches its entry
// windows, the quick-edit dialog, the site wizard and the guide through
// TCommandFrame; tests put a fake in its place. Texts are Shift_JIS.
#include <string>

#include "sitebuilder/frame/EntryDesignerPort.h"

// What the hand-over needs from the frame.
class THandOverFrame {
public:
    virtual ~THandOverFrame() = default;
    virtual void Log(const std::string& line) = 0;
    virtual std::string SysRoot() = 0;
    // The frame works on this user's folder from now on.
    virtual void SetUserDir(const std::string& pbUserDir) = 0;
    // The upper site box shows the site and the site is chosen again.
    virtual void ChooseSite(const std::string& site) = 0;
    // Entry-editing mode; the first link node expanded.
    virtual void ToEntryMode() = 0;
    // The site wizard's import of an outside file into the entry with the
    // layout file the data manager left.
    virtual bool WizardImport(const std::string& entry, const std::string& layoutFile, std::string& message) = 0;
    // The quick-edit dialog's database fields are filled and the dialog shown.
    virtual bool QuickEditDB(const TQuickEditDB& db, std::string& message) = 0;
    virtual void ShowMessage(const std::string& text) = 0;
};

// Everything a window command reaches.
class TCommandFrame : public THandOverFrame {
public:
    virtual void SetPanel3(const std::string& text) = 0;
    // One answer "<program>:<event>!OK" to the guide window.
    virtual void SendGuide(const std::string& program, const std::string& event) = 0;
    // Sets the guide flag and starts the one-shot focus timer, which then
    // opens the quick-edit dialog.
    virtual void StartGuideFocus() = 0;
    // Saves and closes the quick-edit dialog.
    virtual bool KanniEntryHozon(std::string& message) = 0;
    virtual void ResetLayout() = 0;
    // The guide's step back to the quick edit: the current window's entry
    // becomes the current entry and the quick-edit dialog opens on it.
    virtual void QuickEditBack() = 0;
    virtual bool EntrySave(std::string& message) = 0;
    virtual bool SaveClientAP(std::string& message) = 0;
    virtual std::string CurrentEntryName() = 0;
    // Starts the record client on the current user and entry.
    virtual bool StartClient(std::string& message) = 0;
    // Closes the frame once the running command has returned (its sender's
    // send completes first).
    virtual void EndAfterCommand() = 0;
    // The quick-edit dialog's image rows: true when the dialog exists and its
    // image input row was found and set.
    virtual bool SetGamenKoumoku() = 0;
};

// The event word the site builder answers a code with ("" for none).
std::string AnswerWord(int code);

// Carries out one command text.
void ShireiJikkou(const std::string& text, TCommandFrame& frame);

// The hand-over "<program>/<user>/<entry>/<site>/<number>": the user's
// folder, the site, entry-editing mode, the wizard's import with the stored
// "fmWizard.EditLayout", and for a database layout (no "_text" in its name)
// the quick-edit dialog's database fields from the data manager's stored
// values. On failure the message is also shown.
bool FromDataToEntry(const std::string& argument, THandOverFrame& frame, std::string& message);
