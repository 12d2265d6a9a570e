/*
 * Creates entry windows through the designer port and ties each one's slot to the life of its
 * widget. BuildArea has to run first, since new windows are given area_.
 */
#include "sitebuilder/frame/EntryWindows.h"

#include <QMdiArea>

#include "shared/gui/FeMemo.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/Frame.h"

QMdiArea* TEntryWindows::BuildArea(QWidget* parent) {
    area_ = new QMdiArea(parent);
    area_->setObjectName("MdiArea");
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return area_;
}

TEntryWindow* TEntryWindows::NewEntryWindow(QObject* context, std::string& message) {
    const int slot = slots_.CreateNew([&](int s) -> TEntryWindow* {
        TEntryWindow* w = EntryDesignerPort().NewEntryWindow(s, area_);
        // The slot number is captured by value because the window is already going when this runs.
        // The lambda also holds this, so context must not outlive this object.
        QObject::connect(w->Widget(), &QObject::destroyed, context, [this, s] { slots_.Closed(s); });
        return w;
    }, message, WriteLog);
    return slot < 0 ? nullptr : slots_.arFormMake[slot];
}

TEntryWindow* TEntryWindows::ShowEntry(QObject* context, const std::string& user, const std::string& entry) {
    std::string message;
    TEntryWindow* w = NewEntryWindow(context, message);
    if (!w) {
        frame_.SetPanel(3, message);
        return nullptr;
    }
    WriteLog("★ShowEntry user:" + user + " entry:" + entry);
    // A failed read is logged and put in panel 3, but the window is still shown and returned, so a
    // non-null result doesn't mean the entry was read.
    if (!w->OpenEntry(user, entry, message)) {
        WriteLog(message);
        frame_.SetPanel(3, message);
    }
    w->Widget()->show();
    return w;
}
