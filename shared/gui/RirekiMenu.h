#pragma once
// A history list (TRireki) shown as ten items of a menu, hidden until they
// have a caption; a chosen item reports its index. The list belongs to its
// program's settings (read and written there); the menu only shows it.
#include <QString>
#include <functional>
#include <string>

#include "shared/gui/Rireki.h"

class QAction;
class QMenu;
class QObject;

class TRirekiMenu {
public:
    // How the items stand in their menu: object names <name>0 to <name>9
    // (property "tag" 0 to 9), below a disabled heading unless it is empty.
    struct TPlace {
        QString name;
        QString heading;
    };

    explicit TRirekiMenu(const TRireki& list) : list_(list) {}

    // Appends the heading and the ten items to `menu`; a triggered item calls
    // `chosen` with its index.
    void AddItems(QMenu* menu, const TPlace& place, QObject* context, const std::function<void(int)>& chosen);
    // The list's captions onto the items ("(&n)" after caption n when
    // `accelerators`); the items past the list are hidden.
    void Show(bool accelerators = false);
    // The value behind item i; false when the item shows nothing.
    bool ValueAt(int i, std::string& value) const;
    QAction* Item(int i) const { return items_[i]; }

private:
    const TRireki& list_;
    QAction* items_[TRireki::kShown] = {};
};
