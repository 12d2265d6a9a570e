#include "shared/gui/FcsMan.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "shared/gui/FocusSearch.h"

namespace {

QStringList WithoutEmpty(const QStringList& names) {
    QStringList out;
    for (const QString& n : names)
        if (!n.trimmed().isEmpty()) out << n.trimmed();
    return out;
}

TCtlRect ScreenRect(QWidget* w) {
    const QPoint p = w->mapToGlobal(QPoint(0, 0));
    return {p.x(), p.y(), w->width(), w->height()};
}

}  // namespace

TFocusManager::TFocusManager(QWidget* form) : QObject(form), form_(form) {
    qApp->installEventFilter(this);
}

void TFocusManager::SetCursorMoveList(const QStringList& names) { cursorList_ = WithoutEmpty(names); }
void TFocusManager::SetReturnMoveList(const QStringList& names) { returnList_ = WithoutEmpty(names); }

QWidget* TFocusManager::Named(const QString& name) const {
    return form_->findChild<QWidget*>(name);
}

bool TFocusManager::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    QWidget* active = QApplication::focusWidget();
    if (!active || watched != active || active->window() != form_->window() ||
        !form_->isAncestorOf(active))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int k = key->key();
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && ReturnMoveEnabled) {
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods != Qt::NoModifier && mods != Qt::ShiftModifier) return false;
        return OnReturn(active, mods == Qt::ShiftModifier);
    }
    if ((k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down) &&
        CursorMoveEnabled && (key->modifiers() & ~Qt::KeypadModifier) == CursorKeyMode)
        return OnArrow(active, k);
    return false;
}

bool TFocusManager::OnReturn(QWidget* active, bool backwards) {
    if (!returnList_.isEmpty() && !returnList_.contains(active->objectName())) return false;
    if (auto* combo = qobject_cast<QComboBox*>(active); combo && combo->view()->isVisible()) {
        combo->hidePopup();
        return true;
    }
    if (returnList_.isEmpty()) {
        QWidget* w = active;
        do {
            w = backwards ? w->previousInFocusChain() : w->nextInFocusChain();
        } while (w && w != active && !(form_->isAncestorOf(w) && w->isEnabled() && w->isVisible() &&
                                         (w->focusPolicy() & Qt::TabFocus)));
        if (w && w != active) w->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    }
    const int next = NextInReturnOrder(returnList_.size(), returnList_.indexOf(active->objectName()), backwards);
    if (QWidget* target = Named(returnList_.value(next))) FocusInto(target);
    return true;
}

bool TFocusManager::OnArrow(QWidget* active, int key) {
    if (!cursorList_.isEmpty() && !cursorList_.contains(active->objectName())) return false;
    if (qobject_cast<QPushButton*>(active)) return false;  // never from a button
    const TMoveDir dir = key == Qt::Key_Left    ? TMoveDir::Left
                         : key == Qt::Key_Right ? TMoveDir::Right
                         : key == Qt::Key_Up    ? TMoveDir::Up
                                                : TMoveDir::Down;
    TArrowContext ctx;
    if (auto* edit = qobject_cast<QLineEdit*>(active)) {
        ctx.isEdit = true;
        ctx.textLength = edit->text().size();
        ctx.selLength = edit->selectedText().size();
        ctx.selStart = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    }
    if (auto* combo = qobject_cast<QComboBox*>(active)) ctx.isDroppedCombo = combo->view()->isVisible();
    if (ArrowStaysInControl(dir, CursorKeyMode == Qt::NoModifier, ctx)) return false;

    std::vector<QWidget*> controls;
    if (cursorList_.isEmpty()) {
        for (QWidget* w : form_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisible() && w->isEnabled()) controls.push_back(w);
    } else {
        for (const QString& n : cursorList_)
            if (QWidget* w = Named(n); w && w->isVisible() && w->isEnabled()) controls.push_back(w);
    }
    std::vector<TCtlRect> rects;
    std::vector<QWidget*> others;
    for (QWidget* w : controls) {
        if (w == active) continue;
        others.push_back(w);
        rects.push_back(ScreenRect(w));
    }
    const int found = FindNearestControl(dir, ScreenRect(active), rects);
    if (found < 0) return false;  // nothing that way: the key stays with the control
    FocusInto(others[found]);
    return true;
}

void TFocusManager::FocusInto(QWidget* target) {
    if (qobject_cast<QGroupBox*>(target) || (qobject_cast<QFrame*>(target) && target->focusPolicy() == Qt::NoFocus)) {
        const auto radios = target->findChildren<QRadioButton*>();
        for (QRadioButton* r : radios)
            if (r->isChecked()) {
                r->setFocus(Qt::OtherFocusReason);
                return;
            }
        for (QWidget* w : target->findChildren<QWidget*>())
            if (w->focusPolicy() != Qt::NoFocus) {
                w->setFocus(Qt::OtherFocusReason);
                return;
            }
    }
    target->setFocus(Qt::OtherFocusReason);
}
