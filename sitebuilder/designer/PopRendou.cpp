/*
 * Builds a button's link option text from a check list of other buttons. RunRendou fills the
 * shared window through Setup, runs it modally and copies the option box back to the caller on OK.
 * The option box holds the result: a tick or untick is turned into a new text by
 * RendouCheckToOption, and Option reads that box, not the ticks. The window's place is read from
 * the registry in the constructor and written back in done.
 */
#include "sitebuilder/designer/PopRendou.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/registry/Registry.h"
#include "shared/core/JStr.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/model/FuTable.h"
#include "sitebuilder/designer/FrameForms.h"

TFormRendou::TFormRendou(QWidget* owner) : QDialog(owner) {
    setObjectName("FormRendou");
    setWindowTitle(ToQt("ボタン　連動指定"));
    auto* box = new QVBoxLayout(this);
    auto* target = new QHBoxLayout;
    target->addWidget(new QLabel(ToQt("設定対象"), this));
    labelValue_ = new QLabel(this);
    labelValue_->setObjectName("LabelValue");
    target->addWidget(labelValue_, 1);
    box->addLayout(target);
    list_ = new QListWidget(this);
    list_->setObjectName("CkListSubmit");
    box->addWidget(list_, 1);
    editOption_ = new QLineEdit(this);
    editOption_->setObjectName("EditOption");
    box->addWidget(editOption_);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(ToQt("完了(&C)"), this);
    ok->setObjectName("BtKanryou");
    auto* cancel = new QPushButton(ToQt("ｷｬﾝｾﾙ(&Q)"), this);
    cancel->setObjectName("BtCancel");
    auto* clear = new QPushButton(ToQt("消去"), this);
    clear->setObjectName("BtClear");
    buttons->addWidget(clear);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    box->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(clear, &QPushButton::clicked, editOption_, &QLineEdit::clear);
    connect(list_, &QListWidget::itemChanged, this, &TFormRendou::CkListSubmitClickCheck);
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    setGeometry(r.ReadInteger("Window", "fmRendou.Left", 100), r.ReadInteger("Window", "fmRendou.Top", 100),
                r.ReadInteger("Window", "fmRendou.Width", 360), r.ReadInteger("Window", "fmRendou.Height", 300));
}

void TFormRendou::Setup(const TEntryModel& m, int item, const std::string& option) {
    // Creating a line and setting its check state makes the list emit itemChanged. The flag keeps
    // CkListSubmitClickCheck from treating these as user ticks and rewriting the option text that
    // was just loaded.
    loading_ = true;
    // Items count from 1 up to and including glCount. With glCount 5, items 1 to 5 show their
    // value, while 0 or 6 leave the target label empty instead of indexing outside the entry.
    labelValue_->setText(item >= 1 && item <= m.glCount ? ToQt(m.arForm[static_cast<std::size_t>(item)][FM_VALUE])
                                                        : QString());
    editOption_->setText(ToQt(option));
    list_->clear();
    for (const TRendouLine& l : OptionRendou(m, item)) {
        auto* line = new QListWidgetItem(ToQt(l.text), list_);
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        line->setCheckState(l.checked ? Qt::Checked : Qt::Unchecked);
    }
    loading_ = false;
}

std::string TFormRendou::Option() const { return FromQt(editOption_->text()); }

void TFormRendou::CkListSubmitClickCheck(QListWidgetItem* line) {
    // Changes made while Setup fills the list are ignored.
    if (loading_ || !line) return;
    list_->setCurrentItem(line);
    // The new text is computed from what the box holds now, so anything typed by hand is the
    // starting point for the next tick.
    editOption_->setText(ToQt(
        RendouCheckToOption(line->checkState() == Qt::Checked, JTrim(FromQt(line->text())), Option())));
}

// accept and reject both end here, so the place is stored after Cancel too.
void TFormRendou::done(int r) {
    reg::TRegIniFile reg(reg::RegKey::Kelvodra);
    reg.WriteInteger("Window", "fmRendou.Left", x());
    reg.WriteInteger("Window", "fmRendou.Top", y());
    reg.WriteInteger("Window", "fmRendou.Width", width());
    reg.WriteInteger("Window", "fmRendou.Height", height());
    QDialog::done(r);
}

TFormRendou* EnsureFormRendou() { return EnsureFrameForm<TFormRendou>(); }

bool RunRendou(const TEntryModel& m, int item, std::string& option) {
    TFormRendou* d = EnsureFormRendou();
    // The window is reused, so it must be filled before exec or it would show the previous
    // button's data. On Cancel, option keeps the caller's value.
    d->Setup(m, item, option);
    if (d->exec() != QDialog::Accepted) return false;
    option = d->Option();
    return true;
}
