/*
 * Lets the user choose a category and then one of its themes. Choosing a category reads its theme
 * list into the shared TGuideThemes, and both controls show those tables in order, so their row
 * indexes serve as category and theme numbers. The category table has to be read before
 * FillCategories runs, and accept and reject both end in done, which stores the window's place.
 */
#include "guide/FormPopGuide.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "shared/gui/DialogService.h"
#include "shared/gui/QtText.h"
#include "shared/gui/WinPlace.h"

TFormPopGuide::TFormPopGuide(TGuideThemes& themes, QWidget* owner) : QDialog(owner), themes_(themes) {
    setObjectName("fmPopGuide");
    setWindowTitle(ToQt("ガイド・ウィザード　のテーマの選択"));
    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(ToQt("テーマ種別の選択")));
    combo_ = new QComboBox;
    combo_->setObjectName("ComboShubetsu");
    top->addWidget(combo_, 1);
    lay->addLayout(top);
    list_ = new QListWidget;
    list_->setObjectName("ListTheme");
    lay->addWidget(list_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    ok_ = new QPushButton(ToQt("ＯＫ"));
    ok_->setObjectName("BtOK");
    ok_->setDefault(true);
    auto* cancel = new QPushButton(ToQt("ｷｬﾝｾﾙ"));
    cancel->setObjectName("BtCancel");
    bottom->addWidget(ok_);
    bottom->addWidget(cancel);
    lay->addLayout(bottom);
    // activated fires only when the user picks an item, not on setCurrentIndex, so FillCategories
    // calls ComboShubetsuSelect itself.
    connect(combo_, QOverload<int>::of(&QComboBox::activated), this, [this] { ComboShubetsuSelect(); });
    connect(ok_, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    ReadWinPlace(this, "fmPopGuide", true, QRect(200, 150, 380, 320));
}

void TFormPopGuide::FillCategories() {
    combo_->clear();
    for (const TGuideCategory& c : themes_.Categories) combo_->addItem(ToQt(c.Name));
    combo_->setCurrentIndex(combo_->count() > 0 ? 0 : -1);
    ComboShubetsuSelect();
}

void TFormPopGuide::ComboShubetsuSelect() {
    list_->clear();
    std::string message;
    // With no category the index is -1 and 0 is asked for; the list was emptied first, so a failed
    // read shows no stale themes.
    if (!themes_.ReadThemeList(std::max(0, combo_->currentIndex()), message)) {
        ShowMessage(message);
        return;
    }
    for (const TGuideTheme& t : themes_.Themes) list_->addItem(ToQt(t.Title));
}

int TFormPopGuide::SelectedCategory() const { return combo_->currentIndex(); }
int TFormPopGuide::SelectedTheme() const { return list_->currentRow(); }

void TFormPopGuide::OkClick() {
    // With no row chosen the first theme is taken; an empty list still accepts, and SelectedTheme
    // then gives -1.
    if (list_->currentRow() < 0 && list_->count() > 0) list_->setCurrentRow(0);
    accept();
}

void TFormPopGuide::done(int r) {
    WriteWinPlace(this, "fmPopGuide", true);
    QDialog::done(r);
}

void TFormPopGuide::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    list_->setFocus();
}
