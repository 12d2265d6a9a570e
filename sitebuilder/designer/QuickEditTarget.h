#pragma once
// The entry window the quick-edit dialog was filled from: the dialog's
// lists are written back only into that window, while it is open and still
// holds the same user and entry (another window's items must never be
// rebuilt from these lists).
#include <QPointer>
#include <string>

class TFormMake;

class TQuickEditTarget {
public:
    // `w` (nullptr: none) and the user and entry it holds now.
    void Remember(TFormMake* w);
    // The remembered window while it is open and holds that entry; nullptr
    // with a message otherwise (closed since, never filled, or changed).
    TFormMake* Window(std::string& message) const;

private:
    QPointer<TFormMake> window_;
    // A window closed since, told from none at all.
    bool filledOnce_ = false;
    std::string user_, entry_;
};
