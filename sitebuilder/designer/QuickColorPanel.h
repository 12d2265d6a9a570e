#pragma once
// The colour boxes of the quick-edit dialog: a colour text box beside a
// sample panel painted in its colour, and the colour chooser that fills both.
#include <string>

class QLabel;
class QLineEdit;
class QWidget;
class TFormColor;

// A sunken sample panel named `name` showing `caption`.
QLabel* NewColorPanel(QWidget* parent, const char* name, const char* caption);
// The panel takes the colour of a known colour text; any other text leaves
// it as it is.
void PaintColorPanel(QLabel* panel, const std::string& text);

// The one colour chooser of a dialog, made on first use as a child of its
// owner (FormEntryColor).
class TQuickColorChooser {
public:
    explicit TQuickColorChooser(QWidget* owner) : owner_(owner) {}

    // The chooser on the colour of `box` (white when it holds no "#" colour);
    // on OK the box takes the chosen text and the panel its colour.
    void Choose(QLineEdit* box, QLabel* panel);

private:
    QWidget* owner_;
    TFormColor* color_ = nullptr;
};
