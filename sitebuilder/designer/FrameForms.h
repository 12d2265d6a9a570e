#pragma once
// The designer's single windows belong to the frame: each is found among the
// frame's children by its class (one window of each) and made there on first
// use, so a window goes with the frame that owns it.
#include <QWidget>

#include "sitebuilder/frame/EntryDesignerPort.h"

template <class TForm>
TForm* FindFrameForm() {
    QWidget* owner = FrameServices().Owner();
    return owner ? owner->findChild<TForm*>() : nullptr;
}

template <class TForm>
TForm* EnsureFrameForm() {
    TForm* f = FindFrameForm<TForm>();
    return f ? f : new TForm(FrameServices().Owner());
}
