#include "sitebuilder/frame/Frame.h"

namespace {

TFrame* gFrame = nullptr;

}  // namespace

TFrame* Frame() { return gFrame; }
void SetFrame(TFrame* frame) { gFrame = frame; }
TEntryWindow* CurrentEntryWindow() { return gFrame ? gFrame->Slots().Current() : nullptr; }
