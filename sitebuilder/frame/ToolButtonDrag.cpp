/*
 * Filters a button's mouse events to tell a drag from a click. A left press arms it and stores the
 * position; a move far enough away hands the tag to the designer's port, and a release disarms it.
 * Events pass on to the button except the move that started a drag.
 */
#include "sitebuilder/frame/ToolButtonDrag.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>

#include "sitebuilder/frame/EntryDesignerPort.h"

TToolButtonDrag::TToolButtonDrag(QAbstractButton* button, int tag) : QObject(button), button_(button), tag_(tag) {
    button->installEventFilter(this);
}

bool TToolButtonDrag::eventFilter(QObject* o, QEvent* e) {
    if (o != button_) return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (auto* me = static_cast<QMouseEvent*>(e); me->button() == Qt::LeftButton) {
            pressAt_ = me->position().toPoint();
            armed_ = true;
        }
        return false;
    case QEvent::MouseButtonRelease: armed_ = false; return false;
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (!armed_ || !(me->buttons() & Qt::LeftButton) ||
            (me->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance())
            return false;
        // Disarmed before the port is asked, so one press makes one attempt even if the port
        // declines.
        armed_ = false;
        TEntryDesignerPort& port = EntryDesignerPort();
        if (!port.StartToolDrag(tag_, button_)) return false;
        // The drag took the release: the button is let up without a click.
        button_->setDown(false);
        return true;
    }
    default: return false;
    }
}
