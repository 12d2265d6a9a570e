/*
 * Holds the program's one frame pointer, stored without taking ownership, and turns outcomes of
 * designer port calls into text in the frame's panel 3.
 */
#include "sitebuilder/frame/Frame.h"

#include "sitebuilder/frame/EntryDesignerPort.h"

namespace {

TFrame* gFrame = nullptr;

}  // namespace

TFrame* Frame() { return gFrame; }
void SetFrame(TFrame* frame) { gFrame = frame; }
TEntryWindow* CurrentEntryWindow() { return gFrame ? gFrame->Slots().Current() : nullptr; }

bool RunOnPort(TFrame& frame, const char* missing,
               const std::function<bool(TEntryDesignerPort& port, std::string& message)>& call) {
    // Preset so that a call failing without a message still leaves text to show; on success it is
    // dropped.
    std::string message = missing;
    if (call(EntryDesignerPort(), message)) return true;
    frame.SetPanel(3, message);
    return false;
}

void ReportOnPort(TFrame& frame, bool (TEntryDesignerPort::*call)(std::string& message)) {
    std::string message = kNoEntryWindow;
    (EntryDesignerPort().*call)(message);
    frame.SetPanel(3, message);
}
