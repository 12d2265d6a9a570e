/*
 * Keeps window places in the registry between runs; reading and writing use the same value names,
 * so both must change together.
 */
#include "shared/gui/WinPlace.h"

#include <QWidget>

#include "platform/registry/Registry.h"

void ReadWinPlace(QWidget* w, const std::string& name, bool withSize, const QRect& design) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    // The design value is passed as the default, so each missing value falls back on its own.
    const int left = r.ReadInteger("Window", name + ".Left", design.left());
    const int top = r.ReadInteger("Window", name + ".Top", design.top());
    if (withSize)
        w->setGeometry(left, top, r.ReadInteger("Window", name + ".Width", design.width()),
                       r.ReadInteger("Window", name + ".Height", design.height()));
    else
        w->move(left, top);
}

void WriteWinPlace(const QWidget* w, const std::string& name, bool withSize) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteInteger("Window", name + ".Left", w->x());
    r.WriteInteger("Window", name + ".Top", w->y());
    // A width and height stored earlier stay untouched.
    if (!withSize) return;
    r.WriteInteger("Window", name + ".Width", w->width());
    r.WriteInteger("Window", name + ".Height", w->height());
}
