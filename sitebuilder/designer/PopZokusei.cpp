/*
 * Lets the user pick one attribute text from a list. The opener fills the reused window with
 * SetZokuseiList, may preselect a line with Choose, runs it, and reads the pick with Chosen. The
 * select button, a double click and the Enter key all end it with OK.
 */
#include "sitebuilder/designer/PopZokusei.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "shared/core/FmConst.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "shared/gui/WinPlace.h"
#include "sitebuilder/designer/PopPattern.h"
#include "sitebuilder/designer/model/Choosers.h"
#include "sitebuilder/designer/FrameForms.h"

TFormZokusei::TFormZokusei(QWidget* owner) : QDialog(owner) {
    setObjectName("FormZokusei");
    setWindowTitle(ToQt("属性選択"));
    auto* box = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName("ListZokusei");
    box->addWidget(list_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* select = AddButton(this, buttons, "BtSelect", "選択(&C)");
    QPushButton* cancel = AddButton(this, buttons, "BtCancel", "ｷｬﾝｾﾙ");
    box->addLayout(buttons);
    connect(select, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    ReadWinPlace(this, "fmZokusei", true, QRect(260, 180, 240, 320));
}

void TFormZokusei::SetZokuseiList(int kind) {
    // Clearing also drops the current line, so Choose has to come after this call.
    list_->clear();
    // Pattern names are fetched for KIND_PATTERN alone; other kinds pass an empty list.
    for (const std::string& t : ZokuseiList(kind, kind == KIND_PATTERN ? PatternNames() : std::vector<std::string>()))
        list_->addItem(ToQt(t));
}

int TFormZokusei::Count() const { return list_->count(); }

void TFormZokusei::Choose(const std::string& text) {
    // The text must match exactly. The loop does not stop at a match, so among equal lines the
    // last one ends up current.
    for (int i = 0; i < list_->count(); ++i)
        if (FromQt(list_->item(i)->text()) == text) list_->setCurrentRow(i);
}

// With no current line, as in an empty list, the result is an empty text, which a caller must
// allow for even after OK.
std::string TFormZokusei::Chosen() const { return list_->currentItem() ? FromQt(list_->currentItem()->text()) : ""; }

void TFormZokusei::keyPressEvent(QKeyEvent* e) {
    // Covers the main Enter key and the one on the keypad. Accepting directly keeps QDialog's own
    // Enter handling, which clicks the default button, out of play.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Stores the window's place after OK and Cancel alike.
void TFormZokusei::done(int r) {
    WriteWinPlace(this, "fmZokusei", true);
    QDialog::done(r);
}

TFormZokusei* EnsureFormZokusei() { return EnsureFrameForm<TFormZokusei>(); }
