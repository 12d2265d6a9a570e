/*
 * Remembers an entry window with its user and entry, and hands it back only while all three still
 * match.
 */
#include "sitebuilder/designer/QuickEditTarget.h"

#include "sitebuilder/designer/FeMake.h"

void TQuickEditTarget::Remember(TFormMake* w) {
    window_ = w;
    // QPointer turns null by itself when the window is destroyed; this flag then still tells
    // closed from never filled.
    filledOnce_ = w != nullptr;
    user_ = w ? w->User() : std::string();
    entry_ = w ? w->Entry() : std::string();
}

TFormMake* TQuickEditTarget::Window(std::string& message) const {
    TFormMake* w = window_;
    if (!w) {
        message = filledOnce_ ? "エントリ画面が閉じられました" : "エントリ画面がありません";
        return nullptr;
    }
    if (w->User() != user_ || w->Entry() != entry_) {
        message = "エントリ画面が変わりました。最初からやり直してください";
        return nullptr;
    }
    return w;
}
