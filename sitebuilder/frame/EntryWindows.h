#pragma once
// The frame's entry windows in their numbered slots, in the window area
// "MdiArea": a new window goes into the lowest free slot (the registered
// designer's window, else the placeholder) and becomes the current one.
#include <string>

#include "shared/gui/Forms.h"
#include "sitebuilder/frame/EntryWindow.h"

class QMdiArea;
class QObject;
class QWidget;
class TFrame;

class TEntryWindows {
public:
    explicit TEntryWindows(TFrame& frame) : frame_(frame) {}

    // The window area under `parent`; a window larger than the area is
    // scrolled to, never cut off.
    QMdiArea* BuildArea(QWidget* parent);
    QMdiArea* Area() const { return area_; }
    TFormSlots<TEntryWindow>& Slots() { return slots_; }
    // A new entry window in the lowest free slot, which becomes the current
    // one; nullptr with a message when every slot is in use. The slot frees
    // when the window is gone (`context` alive).
    TEntryWindow* NewEntryWindow(QObject* context, std::string& message);
    // The user's entry in a new window; nullptr with a message in panel 3
    // when no slot is free. An entry that cannot be read leaves the window
    // open with the message in panel 3.
    TEntryWindow* ShowEntry(QObject* context, const std::string& user, const std::string& entry);

private:
    TFrame& frame_;
    TFormSlots<TEntryWindow> slots_;
    QMdiArea* area_ = nullptr;
};
