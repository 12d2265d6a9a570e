/*
 * Creates a fixed set of menu actions once and afterwards changes only their text and visibility,
 * so the click connections made in the constructor hold across every Show.
 */
#include "client/RirekiMenu.h"

#include <QAction>
#include <QMenu>

#include "shared/gui/QtText.h"

TRirekiMenu::TRirekiMenu(QMenu* menu, QObject* context, std::function<void(int tag)> open) {
    QAction* heading = menu->addAction(ToQt("履歴"));
    heading->setEnabled(false);
    for (int i = 0; i < kItems; ++i) {
        items_[i] = menu->addAction(QString());
        items_[i]->setObjectName(QString("MenuRireki%1").arg(i));
        items_[i]->setProperty("tag", i);
        items_[i]->setVisible(false);
        // The lambda keeps its own copies of `open` and `i`, since both end with the constructor;
        // destroying `context` ends the connection.
        QObject::connect(items_[i], &QAction::triggered, context, [open, i] { open(i); });
    }
}

void TRirekiMenu::Show(const std::vector<std::string>& captions, bool accelerators) {
    for (int i = 0; i < kItems; ++i) {
        // Captions beyond kItems are never read.
        const bool used = i < static_cast<int>(captions.size());
        std::string caption = used ? captions[static_cast<std::size_t>(i)] : std::string();
        if (used && accelerators) caption += "(&" + std::to_string(i + 1) + ")";
        items_[i]->setText(ToQt(caption));
        items_[i]->setVisible(used);
    }
}
