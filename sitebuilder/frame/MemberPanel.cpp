/*
 * Shows one site member as a row of labels between a drag button and a delete button. ShowMember
 * empties the title and date, so ShowTitle has to be called after it. The panel deletes nothing
 * itself: a click is passed on to deleteClicked.
 */
#include "sitebuilder/frame/MemberPanel.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QToolButton>

#include "shared/gui/QtText.h"
#include "sitebuilder/site/SiteServices.h"

namespace {

QLabel* NamedLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

TMemberPanel::TMemberPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("TabSetSite");
    auto* sbox = new QHBoxLayout(this);
    sbox->setContentsMargins(2, 2, 2, 2);
    btDrag_ = new QToolButton(this);
    btDrag_->setObjectName("BtDrag");
    btDrag_->setText(ToQt("◆"));
    labelExt_ = NamedLabel(this, "LabelExt");
    labelSozai_ = NamedLabel(this, "LabelSozai");
    labelTitle_ = NamedLabel(this, "LabelTitle");
    labelYMD_ = NamedLabel(this, "LabelYMD");
    btSakujo_ = new QToolButton(this);
    btSakujo_->setObjectName("BtSakujo");
    btSakujo_->setText(ToQt("削除"));
    connect(btSakujo_, &QToolButton::clicked, this, [this] {
        // The callback is looked up at the click, so the owner can set it after construction;
        // while it is unset, clicks do nothing.
        if (deleteClicked) deleteClicked();
    });
    sbox->addWidget(btDrag_);
    sbox->addWidget(labelExt_);
    // Name and title share the spare width equally, while the other widgets get no stretch.
    sbox->addWidget(labelSozai_, 1);
    sbox->addWidget(labelTitle_, 1);
    sbox->addWidget(labelYMD_);
    sbox->addWidget(btSakujo_);
}

void TMemberPanel::ShowMember(int type, const std::string& name) {
    // The "◆" takes the colour of the member's type (the button's face for type 0).
    QPalette pal = btDrag_->palette();
    const char* color = TypeDragColor(type);
    // An empty colour text selects the button's own face colour, which makes the "◆" blend into
    // the button. The Button role is never altered here, so this still works after another type's
    // colour was shown.
    pal.setColor(QPalette::ButtonText, *color ? QColor(color) : pal.color(QPalette::Button));
    btDrag_->setPalette(pal);
    labelExt_->setText(ToQt(TypeLabel(type)));
    labelSozai_->setText(ToQt(name));
    labelTitle_->clear();
    labelYMD_->clear();
}

void TMemberPanel::ShowTitle(const std::string& title, const std::string& date) {
    labelTitle_->setText(ToQt(title));
    labelYMD_->setText(ToQt(date));
}

void TMemberPanel::EnableDelete(bool on) { btSakujo_->setEnabled(on); }
