/*
 * Puts the search controls into a single horizontal row, in the order they are added, and reads
 * the AND/OR answer from the choice widget. It runs no search itself: the owner connects the
 * buttons and reads the fields.
 */
#include "client/DBKensakuPage.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "client/OrChoice.h"
#include "shared/db/form/DBNavigator.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/QtText.h"

TDBKensakuPage::TDBKensakuPage(QWidget* parent) : QWidget(parent) {
    auto* dl = new QHBoxLayout(this);
    dl->addWidget(new QLabel(ToQt("キー"), this));
    editKEY_ = AddEdit(this, dl, "EditKEY");
    editKEY_->setMaximumWidth(80);
    btYobidashi_ = AddButton(this, dl, "BtYobidashi", "呼出");
    btDBKensaku_ = AddButton(this, dl, "BtDBKensaku", "検索実行(&K)");
    jouken_ = AddAndOrChoice(this, dl, "RadioDBJouken");
    nav_ = new TDBNavigator(this);
    nav_->setObjectName("DBNavigator");
    nav_->setEnabled(false);  // enabled while the query grid shows a result
    dl->addWidget(nav_);
    labelPassword_ = new QLabel(ToQt("パスワード"), this);
    labelPassword_->setObjectName("LabelPassword");
    // Created without a layout, so that it can be added below, right after its label.
    editPassword_ = AddEdit(this, nullptr, "EditPassword");
    editPassword_->setEchoMode(QLineEdit::Password);
    dl->addWidget(labelPassword_);
    dl->addWidget(editPassword_);
    // The stretch takes the spare width and keeps the controls packed together.
    dl->addStretch();
}

bool TDBKensakuPage::Or() const { return OrChosen(jouken_); }
