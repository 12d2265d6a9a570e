/*
 * Builds the search inputs in one horizontal row and hands them out through getters; it reacts to
 * no click itself.
 */
#include "client/TextKensakuPage.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "client/OrChoice.h"
#include "shared/gui/FormControls.h"

TTextKensakuPage::TTextKensakuPage(QWidget* parent) : QWidget(parent) {
    auto* kl = new QHBoxLayout(this);
    editKeyText_ = AddEdit(this, kl, "EditKeyText");
    editKeyText_->setMaximumWidth(80);
    btKeyYobidashi_ = AddButton(this, kl, "BtKeyYobidashi", "呼出");
    editKeyword_ = AddEdit(this, kl, "EditKeyword");
    btKensaku_ = AddButton(this, kl, "BtKensaku", "検索(&K)");
    jouken_ = AddAndOrChoice(this, kl, "RadioJouken");
    editData_ = AddEdit(this, kl, "EditData");
    editData_->setReadOnly(true);
    // A child of the page but not added to the layout `kl`, so it takes no room in the row and
    // keeps the geometry set here.
    panelSystem_ = new QWidget(this);
    panelSystem_->setObjectName("PanelSystem");
    panelSystem_->setGeometry(2000, 0, 600, 40);
    panelSystem_->hide();
}

bool TTextKensakuPage::Or() const { return OrChosen(jouken_); }
