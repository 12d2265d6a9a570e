#pragma once
// The history (履歴) part of a menu: a disabled heading "履歴" and ten items
// MenuRireki0..9 (property "tag" 0..9), hidden until they have a text.
#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;

class TRirekiMenu {
public:
    // Appends the heading and the items to `menu`; a click on item i calls
    // `open` with i.
    TRirekiMenu(QMenu* menu, QObject* context, std::function<void(int tag)> open);

    // Item i shows captions[i] ("%d    %s" with "(&%d)" after it when
    // `accelerators`); the items without a caption are hidden.
    void Show(const std::vector<std::string>& captions, bool accelerators);

private:
    static constexpr int kItems = 10;
    QAction* items_[kItems] = {};
};
