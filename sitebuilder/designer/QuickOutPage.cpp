/*
 * Lists the data items of the target's entry document beside an editable text of their names, and
 * writes the edited names back. ListClick fills rows_ and both views; HanneiClick needs those same
 * rows_ to match the text lines to items, so it is enabled only after a successful listing. Both
 * report through status_.
 */
#include "sitebuilder/designer/QuickOutPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "shared/core/TextUtil.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/FeMake.h"
#include "sitebuilder/designer/FeXML.h"
#include "sitebuilder/designer/QuickEditTarget.h"
#include "sitebuilder/designer/model/QuickEditModel.h"

namespace {
constexpr int kMaxColumns = 20;
constexpr int kDefaultColumns = 2;
}  // namespace

// status_ is called without a test at the end of both clicks, so `status` must hold a callable
// function.
TQuickOutPage::TQuickOutPage(TQuickEditModel& q, const TQuickEditTarget& target, StatusTo status, QWidget* parent)
    : QWidget(parent), q_(q), target_(target), status_(std::move(status)) {
    setObjectName("TabOutEntry");
    auto* box = new QHBoxLayout(this);
    items_ = new QListWidget(this);
    items_->setObjectName("CListItem");
    box->addWidget(items_, 1);
    names_ = new QPlainTextEdit(this);
    names_->setObjectName("MemoKanren");
    box->addWidget(names_, 1);
    auto* right = new QVBoxLayout;
    QPushButton* again = AddButton(this, right, "BtSaihyouji", "再表示(&R)");
    hannei_ = AddButton(this, right, "BtHannei", "元エントリへの反映");
    hannei_->setEnabled(false);
    connect(again, &QPushButton::clicked, this, [this] { ListClick(); });
    connect(hannei_, &QPushButton::clicked, this, [this] { HanneiClick(); });
    right->addWidget(new QLabel(ToQt("列数"), this));
    retsu_ = new QSpinBox(this);
    retsu_->setObjectName("SpRetsu");
    retsu_->setRange(1, kMaxColumns);
    retsu_->setValue(kDefaultColumns);
    right->addWidget(retsu_);
    right->addStretch(1);
    box->addLayout(right);
}

// The box keeps 1 to kMaxColumns: a retsu of 0 shows as 1 and returns to the model as 1.
void TQuickOutPage::ModelToControls() { retsu_->setValue(q_.retsu); }
void TQuickOutPage::ControlsToModel() { q_.retsu = retsu_->value(); }

// Everything from the last listing is dropped first, so a missing window or a failed listing
// leaves empty views and a disabled button, with the reason in the status row.
void TQuickOutPage::ListClick() {
    std::string message;
    TFormMake* w = target_.Window(message);
    items_->clear();
    names_->clear();
    rows_.clear();
    hannei_->setEnabled(false);
    if (w && ListXMLItems(w->Doc(), rows_, message)) {
        ShowXmlRows(rows_, items_, names_);
        hannei_->setEnabled(true);
    }
    status_(message);
}

void TQuickOutPage::HanneiClick() {
    std::string message;
    TFormMake* w = target_.Window(message);
    // If this fails the button stays enabled and the text stays put, so the names can be corrected
    // and sent again.
    if (w && HanneiXMLNames(w->Doc(), rows_, SplitLines(FromQt(names_->toPlainText())), message)) {
        w->ShowRows();
        hannei_->setEnabled(false);  // until the items are listed again
    }
    status_(message);
}
