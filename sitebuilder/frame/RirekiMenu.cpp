/*
 * Keeps a history list and its menu items in step: Read and Save change the list and end by
 * putting its captions on the items. AddItems must run before either of them, since it creates the
 * items they write to.
 */
#include "sitebuilder/frame/RirekiMenu.h"

#include <QAction>
#include <QMenu>

#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"

void TRirekiMenu::AddItems(QMenu* menu, const QString& name, QObject* context,
                           const std::function<void(int)>& chosen) {
    for (int i = 0; i < TRireki::kShown; ++i) {
        items_[i] = menu->addAction(QString());
        items_[i]->setObjectName(name + QString::number(i));
        items_[i]->setVisible(false);
        // The handler holds its own copies of chosen and i, so they outlive this call. The
        // connection ends when context is destroyed.
        QObject::connect(items_[i], &QAction::triggered, context, [chosen, i] { chosen(i); });
    }
}

void TRirekiMenu::Read(reg::TRegIniFile& r) {
    list_.Read(r, prefix_);
    ShowCaptions(false);
}

void TRirekiMenu::Write(reg::TRegIniFile& r) const { list_.Write(r, prefix_); }

bool TRirekiMenu::Save(const std::string& value) {
    const bool changed = list_.Save(value);
    ShowCaptions(true);
    return changed;
}

bool TRirekiMenu::ValueAt(int i, std::string& value) const {
    // An item without text has no value yet, and an index past the end of the list gives false;
    // value is then left as it was.
    if (items_[i]->text().isEmpty() || i >= static_cast<int>(list_.items.size())) return false;
    value = list_.items[static_cast<std::size_t>(i)];
    return true;
}

void TRirekiMenu::ShowCaptions(bool log) {
    const std::vector<std::string> captions = list_.Captions();
    for (std::size_t i = 0; i < captions.size(); ++i) {
        items_[i]->setText(ToQt(captions[i]));
        items_[i]->setVisible(true);
        if (log) WriteLog(" val:" + captions[i]);
    }
}
