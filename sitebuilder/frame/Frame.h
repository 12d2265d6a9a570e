#pragma once
// The running frame as the windows and commands it opens reach it: the roots
// and the current user, the site parts, the entry windows in their slots, the
// mode, the upper site box and the status bar. The frame window is the one
// implementation; Frame() finds it.
#include <functional>
#include <string>

#include "shared/gui/Forms.h"
#include "sitebuilder/frame/EntryWindow.h"

class QWidget;
class TColorList;
class TEntryDesignerPort;
class TFrameToolBars;
class TSiteCommands;
class TSiteShow;
class TSiteTrees;

class TFrame {
public:
    virtual ~TFrame() = default;

    virtual const std::string& SysRoot() const = 0;
    virtual const std::string& UserRoot() const = 0;
    virtual const std::string& User() const = 0;
    // The program's user; the caption shows the user and entry again.
    virtual void SetUser(const std::string& user) = 0;
    virtual void SetMainCaption() = 0;
    // The program's colour list.
    virtual TColorList& Colors() = 0;
    // The folder the frame works on; setting it sets its site folder too.
    virtual const std::string& pbUserDir() const = 0;
    virtual void SetUserDir(const std::string& dir) = 0;
    virtual TFormSlots<TEntryWindow>& Slots() = 0;
    // A new entry window in the lowest free slot, which becomes the current
    // one; nullptr with a message when every slot is in use.
    virtual TEntryWindow* NewEntryWindow(std::string& message) = 0;
    // An entry window for the user's entry in the lowest free slot; nullptr
    // with a message in panel 3 when it cannot.
    virtual TEntryWindow* ShowEntry(const std::string& user, const std::string& entry) = 0;
    // Saves every changed site tree; false with the messages of those that
    // failed.
    virtual bool SaveAllSiteList(std::string& message) = 0;
    virtual TSiteTrees* SiteTrees() const = 0;
    virtual TSiteShow* SiteShow() const = 0;
    virtual TSiteCommands* SiteCommands() const = 0;
    // Site management (true) or entry editing.
    virtual void SetSiteMode(bool site) = 0;
    virtual bool SiteMode() const = 0;
    // The upper site box takes the site.
    virtual void ChooseSite1(const std::string& site) = 0;
    virtual std::string Site1() const = 0;
    // Puts user and entry first in the history of entries.
    virtual void RirekiSaveEntry(const std::string& user, const std::string& entry) = 0;
    // The entry quick-edit on a user and entry, for `window` (nullptr: the current one).
    virtual void KanniHenshuu(const std::string& user, const std::string& entry, TEntryWindow* window) = 0;
    // The tool bars and the parts the mode shows.
    virtual TFrameToolBars* ToolBars() const = 0;
    // The first node of the first link tree opened.
    virtual void ExpandFirstLink() = 0;
    // Panel i (0..4) of the status bar.
    virtual void SetPanel(int i, const std::string& text) = 0;
    virtual std::string PanelText(int i) const = 0;
    // Sets the guide flag and starts the one-shot focus timer.
    virtual void StartGuideFocus() = 0;
    // The frame's window.
    virtual QWidget* Window() = 0;
};

// The running frame; nullptr before it is made and after it is gone.
TFrame* Frame();
void SetFrame(TFrame* frame);
// The current entry window, nullptr when none (or no frame).
TEntryWindow* CurrentEntryWindow();
// One call of the designer's port; when it fails, its message (`missing`
// when it gives none) goes to the frame's panel 3.
bool RunOnPort(TFrame& frame, const char* missing,
               const std::function<bool(TEntryDesignerPort& port, std::string& message)>& call);
// One call of the designer's port whose message always goes to panel 3
// (kNoEntryWindow when the call gives none).
void ReportOnPort(TFrame& frame, bool (TEntryDesignerPort::*call)(std::string& message));
