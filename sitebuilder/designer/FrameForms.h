#pragma once
// The designer's single windows belong to the frame: each is found among the
// frame's children by its object name and made there on first use, so a
// window goes with the frame that owns it.
#include <QWidget>

#include "sitebuilder/frame/EntryDesignerPort.h"

template <class TForm>
TForm* FindFrameForm(const char* name) {
    QWidget* owner = FrameServices().Owner();
    return owner ? owner->findChild<TForm*>(name) : nullptr;
}

template <class TForm>
TForm* EnsureFrameForm(const char* name) {
    TForm* f = FindFrameForm<TForm>(name);
    return f ? f : new TForm(FrameServices().Owner());
}
