/*
 * Lays out the authentication tab and copies five fields between controls and model, four as text
 * and the days as a number. The controls are a working copy: edits stay in them until
 * ControlsToModel, and ModelToControls replaces them.
 */
#include "sitebuilder/designer/QuickNinshouPage.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "shared/gui/FormControls.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/model/QuickEditModel.h"

namespace {
constexpr int kMaxDaysKept = 9999;
}

TQuickNinshouPage::TQuickNinshouPage(TQuickEditModel& q, QWidget* parent) : QWidget(parent), q_(q) {
    setObjectName("TabNinshou");
    auto* form = new QFormLayout(this);
    group_ = AddEdit(this, nullptr, "EditGroup");
    form->addRow(ToQt("ＩＤ名称"), group_);
    kigen_ = new QSpinBox(this);
    kigen_->setObjectName("SpKigen");
    // The spin box holds its value within this range: a kigen of 10000 shows as 9999, and
    // ControlsToModel then stores 9999.
    kigen_->setRange(0, kMaxDaysKept);
    form->addRow(ToQt("保存期限（日）"), kigen_);
    nsEntry_ = AddEdit(this, nullptr, "EditNsEntry");
    form->addRow(ToQt("認証エントリ"), nsEntry_);
    dataFile_ = AddEdit(this, nullptr, "EditDatafile");
    form->addRow(ToQt("データファイル"), dataFile_);
    // Box and button share one form row, so they need a layout of their own.
    auto* kanri = new QHBoxLayout;
    kanriEntry_ = AddEdit(this, kanri, "EditKanriEntry");
    makeKanri_ = AddButton(this, kanri, "SpeedButton1", "管理用エントリ作成");
    form->addRow(ToQt("管理用エントリ"), kanri);
}

void TQuickNinshouPage::ModelToControls() {
    group_->setText(ToQt(q_.group));
    kigen_->setValue(q_.kigen);
    nsEntry_->setText(ToQt(q_.nsEntry));
    dataFile_->setText(ToQt(q_.dataFile));
    kanriEntry_->setText(ToQt(q_.kanriEntry));
}

void TQuickNinshouPage::ControlsToModel() {
    q_.group = FromQt(group_->text());
    q_.kigen = kigen_->value();
    q_.nsEntry = FromQt(nsEntry_->text());
    q_.dataFile = FromQt(dataFile_->text());
    q_.kanriEntry = FromQt(kanriEntry_->text());
}
