/*
 * Shows a colour text as a painted label and lets the user change it. Choose takes the start
 * colour from the edit box, runs the colour dialog, and on OK writes the result to the box and
 * repaints the label through PaintColorPanel.
 */
#include "sitebuilder/designer/QuickColorPanel.h"

#include <QLabel>
#include <QLineEdit>

#include "shared/core/ColorText.h"
#include "shared/gui/FeColor.h"
#include "shared/gui/QtText.h"

QLabel* NewColorPanel(QWidget* parent, const char* name, const char* caption) {
    auto* p = new QLabel(ToQt(caption), parent);
    p->setObjectName(name);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Sunken);
    p->setAlignment(Qt::AlignCenter);
    p->setMinimumSize(120, 22);
    // Without this the label would not fill itself with the Window colour that PaintColorPanel
    // sets.
    p->setAutoFillBackground(true);
    return p;
}

void PaintColorPanel(QLabel* panel, const std::string& text) {
    TColor c = 0;
    std::string digits;
    // A text that cannot be converted leaves the panel's present colour.
    if (!ConvColorTextToWin(text, c, digits)) return;
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, QColor(RedOf(c), GreenOf(c), BlueOf(c)));
    panel->setPalette(p);
}

void TQuickColorChooser::Choose(QLineEdit* box, QLabel* panel) {
    const std::string text = FromQt(box->text());
    // "#FF8800" starts the dialog at "FF8800"; an empty box starts it at white.
    std::string rgb = !text.empty() && text[0] == '#' ? text.substr(1) : "FFFFFF";
    // Made at the first choice and reused afterwards.
    if (!color_) {
        color_ = new TFormColor(owner_);
        color_->setObjectName("FormEntryColor");
    }
    if (!color_->Run(rgb)) return;
    box->setText(ToQt(rgb));
    PaintColorPanel(panel, rgb);
}
