/*
 * Lines up four command buttons in one row and hands them out by accessors, with no signal
 * connected here.
 */
#include "client/MatchingPage.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "shared/gui/FormControls.h"

TMatchingPage::TMatchingPage(QWidget* parent) : QWidget(parent) {
    auto* ml = new QHBoxLayout(this);
    btYobidashi_ = AddButton(this, ml, "BtMatchYobidashi", "# 呼出(&Y)");
    btHenkou_ = AddButton(this, ml, "BtMatchHenkou", "# 変更(&U)");
    btSakujo_ = AddButton(this, ml, "BtMatchSakujo", "# 削除(&D)");
    btRead_ = AddButton(this, ml, "BtRead", "*.Clt 読込");
    // Takes up the spare width, so the buttons stay at the left.
    ml->addStretch();
}
