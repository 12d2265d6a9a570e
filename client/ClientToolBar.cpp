/*
 * Builds the tool bar's buttons in display order and keeps a pointer to each; what a click does is
 * connected elsewhere through the getters.
 */
#include "client/ClientToolBar.h"

#include <QAction>
#include <QButtonGroup>
#include <QToolButton>

#include "shared/gui/QtText.h"

TClientToolBar::TClientToolBar(QWidget* parent) : QToolBar(parent) {
    setObjectName("CoolBar");
    btOpen_ = Add("BtOpen", "開く(&N)");
    btTouroku_ = Add("BtTouroku", "登録(&I)");
    btHenkou_ = Add("BtHenkou", "変更(&U)");
    btSakujo_ = Add("BtSakujo", "削除(&D)");
    btAllDisp_ = Add("BtAllDisp", "全表示(&A)");
    btShoukyo_ = Add("BtShoukyo", "画面消去(&E)");
    btConnect_ = Add("BtConnect", "DB接続");
    btKaijo_ = Add("BtKaijo", "解除");
    auto* pair = new QButtonGroup(this);
    pair->setExclusive(true);
    for (QToolButton* b : {btConnect_, btKaijo_}) {
        b->setCheckable(true);
        pair->addButton(b);
    }
    // Checked after joining the exclusive group, so from here exactly one of the pair is down.
    btKaijo_->setChecked(true);
    btKakidashi_ = Add("BtKakidashi", "書出");
    // A tool bar shows or hides a widget through its action, and the last action belongs to the
    // button just added.
    actions().last()->setVisible(false);
    btSetteiHozon_ = Add("BtSetteiHozon", "設定保存");
    actions().last()->setVisible(false);
}

QToolButton* TClientToolBar::Add(const char* name, const char* caption) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(ToQt(caption));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addWidget(b);
    return b;
}
