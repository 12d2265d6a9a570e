/*
 * Narrows the frame's current window to the designer's interface with a checked cast.
 */
#include "sitebuilder/designer/EntryView.h"

#include "sitebuilder/frame/EntryDesignerPort.h"

TEntryView* CurrentEntryView() { return dynamic_cast<TEntryView*>(FrameServices().CurrentWindow()); }
