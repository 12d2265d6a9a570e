/*
 * Builds a strip of a bold mode label, a stretching note and a close button, then fills it on
 * request. ShowGuide sets colour, label and note together for a mode, while ShowHeadNote replaces
 * just the note, so whichever ran last decides the note on view.
 */
#include "sitebuilder/frame/GuidePanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

#include "shared/gui/QtText.h"
#include "sitebuilder/frame/FeSiteCommands.h"
#include "sitebuilder/frame/FrameModes.h"

TGuidePanel::TGuidePanel(QWidget* parent, QAction* menuItem) : QFrame(parent) {
    setObjectName("PanelGuide");
    // Without this the panel would not paint the Window colour that ShowGuide puts into its
    // palette.
    setAutoFillBackground(true);
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(6, 2, 6, 2);
    label_ = new QLabel(this);
    label_->setObjectName("LabelMode");
    QFont f = label_->font();
    f.setBold(true);
    label_->setFont(f);
    note_ = new QLabel(this);
    note_->setObjectName("LabelGuide");
    // The note wraps onto a second line; it never widens the frame.
    note_->setWordWrap(true);
    note_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* close = new QToolButton(this);
    close->setObjectName("BtCloseGuide");
    close->setText(ToQt("×"));
    close->setAutoRaise(true);
    box->addWidget(label_);
    box->addWidget(note_, 1);
    box->addWidget(close);
    BindPanelToggle(menuItem, close, this);
}

void TGuidePanel::ShowGuide(bool siteMode) {
    const TGamenGuide g = GamenGuide(siteMode);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(g.r, g.g, g.b));
    setPalette(pal);
    label_->setText(ToQt(g.label));
    note_->setText(ToQt(g.note));
}

void TGuidePanel::ShowHeadNote(QTabWidget* head, int page) {
    // The debug page is known by its object name, not its position. `page` must be an existing
    // index, as QTabWidget::widget gives null for others.
    note_->setText(ToQt(HeadPageNote(head->widget(page)->objectName() == "TabDebug" ? -1 : page)));
}
