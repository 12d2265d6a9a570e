/*
 * Adds ten hidden actions to a menu once and later changes only their captions and visibility.
 * AddItems must run before Show, which uses the stored action pointers. Show has to be called
 * again after the list changes, whereas ValueAt reads the list as it is at that moment.
 */
#include "shared/gui/RirekiMenu.h"

#include <QAction>
#include <QMenu>

#include "shared/gui/QtText.h"

void TRirekiMenu::AddItems(QMenu* menu, const TPlace& place, QObject* context,
                           const std::function<void(int)>& chosen) {
    if (!place.heading.isEmpty()) menu->addAction(place.heading)->setEnabled(false);
    for (int i = 0; i < TRireki::kShown; ++i) {
        items_[i] = menu->addAction(QString());
        items_[i]->setObjectName(place.name + QString::number(i));
        items_[i]->setProperty("tag", i);
        items_[i]->setVisible(false);
        // Qt drops the connection when `context` is destroyed; `chosen` and `i` are captured by
        // copy, so they outlive this call.
        QObject::connect(items_[i], &QAction::triggered, context, [chosen, i] { chosen(i); });
    }
}

void TRirekiMenu::Show(bool accelerators) {
    const std::vector<std::string> captions = list_.Captions();
    for (std::size_t i = 0; i < static_cast<std::size_t>(TRireki::kShown); ++i) {
        const bool used = i < captions.size();
        std::string caption = used ? captions[i] : std::string();
        if (used && accelerators) caption += "(&" + std::to_string(i + 1) + ")";
        items_[i]->setText(ToQt(caption));
        items_[i]->setVisible(used);
    }
}

bool TRirekiMenu::ValueAt(int i, std::string& value) const {
    if (i < 0 || i >= TRireki::kShown || i >= static_cast<int>(list_.items.size())) return false;
    value = list_.items[static_cast<std::size_t>(i)];
    return true;
}
