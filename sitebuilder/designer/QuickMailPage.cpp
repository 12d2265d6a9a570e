/*
 * Builds the mail tab from two parallel tables and moves texts between its boxes and q_.mail by
 * index. Box k, caption k and mail[k] are one field throughout, and nothing typed reaches the
 * model until ControlsToModel runs.
 */
#include "sitebuilder/designer/QuickMailPage.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "shared/gui/FormControls.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/model/QuickEditModel.h"

namespace {

// Same order as kMailCaptions and q_.mail: index 4 is EditBcc, captioned "Bcc" and stored in
// mail[4].
const char* const kMailNames[] = {"EditFrom",    "EditName",    "EditTo",     "EditCC",    "EditBcc",
                                  "EditReplyTo", "EditSubject", "EditHeader", "EditFooter"};
const char* const kMailCaptions[] = {"From", "Name", "To", "CC", "Bcc", "ReplyTo", "Subject", "Header", "Footer"};

}  // namespace

TQuickMailPage::TQuickMailPage(TQuickEditModel& q, QWidget* parent) : QWidget(parent), q_(q) {
    setObjectName("TabMail");
    auto* form = new QFormLayout(this);
    for (int k = 0; k < kBoxes; ++k) {
        mail_[k] = AddEdit(this, nullptr, kMailNames[k]);
        form->addRow(kMailCaptions[k], mail_[k]);
    }
    auto* buttons = new QHBoxLayout;
    QPushButton* erase = AddButton(this, buttons, "BtEraseMail", "消去");
    QPushButton* example = AddButton(this, buttons, "Button3", "設定例");
    buttons->addStretch(1);
    form->addRow(QString(), buttons);
    // Empties the boxes alone; the model keeps its texts until ControlsToModel.
    connect(erase, &QPushButton::clicked, this, [this] {
        for (QLineEdit* m : mail_) m->clear();
    });
    // The example is put into the model, so the boxes have to be filled from it afterwards.
    connect(example, &QPushButton::clicked, this, [this] {
        q_.MailExample();
        ModelToControls();
    });
}

void TQuickMailPage::ModelToControls() {
    for (int k = 0; k < kBoxes; ++k) mail_[k]->setText(ToQt(q_.mail[k]));
}

void TQuickMailPage::ControlsToModel() {
    for (int k = 0; k < kBoxes; ++k) q_.mail[k] = FromQt(mail_[k]->text());
}
