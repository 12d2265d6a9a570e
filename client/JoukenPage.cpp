/*
 * Lays out one row of input boxes, a button and a framed source choice, and keeps their pointers
 * for the accessors. No signal is connected here, so the page has no behaviour until its user
 * connects the controls.
 */
#include "client/JoukenPage.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "shared/gui/FormControls.h"
#include "shared/gui/QtText.h"

TJoukenPage::TJoukenPage(QWidget* parent) : QWidget(parent) {
    auto* jl = new QHBoxLayout(this);
    jl->addWidget(new QLabel(ToQt("ユーザー"), this));
    editUser_ = AddEdit(this, jl, "EditUser");
    jl->addWidget(new QLabel(ToQt("エントリ"), this));
    editParm_ = AddEdit(this, jl, "EditParm");
    btExec_ = AddButton(this, jl, "BtExec", "実行(&G)");
    auto* radio = new QGroupBox(this);
    radio->setObjectName("RadioDBType");
    auto* rl = new QHBoxLayout(radio);
    rl->setContentsMargins(4, 0, 4, 0);
    radioText_ = new QRadioButton(ToQt("ﾃｷｽﾄﾍﾞｰｽ"), radio);
    radioText_->setObjectName("RadioDBType0");
    radioDB_ = new QRadioButton(ToQt("ﾌｧｲｱｰﾊﾞｰﾄﾞ"), radio);
    radioDB_->setObjectName("RadioDBType1");
    // Both radio buttons have the group box as parent, which makes Qt keep them exclusive:
    // checking one unchecks the other.
    radioDB_->setChecked(true);
    rl->addWidget(radioText_);
    rl->addWidget(radioDB_);
    jl->addWidget(radio);
}
