#pragma once
// A history (履歴) of the frame shown as the ten items of a menu, hidden until
// they have a caption: read from and written to the registry under its
// prefix; a chosen item reports its index.
#include <QString>
#include <functional>
#include <string>

#include "shared/gui/Rireki.h"

class QAction;
class QMenu;
class QObject;

class TRirekiMenu {
public:
    // `prefix` names the registry values ("<prefix>0" to "<prefix>9").
    explicit TRirekiMenu(std::string prefix) : prefix_(std::move(prefix)) {}

    // Appends the ten items to `menu`, named <name>0 to <name>9; a triggered
    // item calls `chosen` with its index.
    void AddItems(QMenu* menu, const QString& name, QObject* context, const std::function<void(int)>& chosen);
    // The list from the registry, its captions onto the items.
    void Read(reg::TRegIniFile& r);
    void Write(reg::TRegIniFile& r) const;
    // Puts `value` first and shows the captions again (each logged); false
    // when the list did not change.
    bool Save(const std::string& value);
    const TRireki& List() const { return list_; }
    QAction* Item(int i) const { return items_[i]; }
    // The value behind item i; false when the item shows nothing.
    bool ValueAt(int i, std::string& value) const;

private:
    // The captions onto the items, which show; `log` writes each to the log.
    void ShowCaptions(bool log);

    std::string prefix_;
    TRireki list_;
    QAction* items_[TRireki::kShown] = {};
};
