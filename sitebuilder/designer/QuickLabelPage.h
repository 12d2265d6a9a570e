#pragma once
// The quick-edit dialog's label page ("ラベル", TabLabel): the label list and
// its area (attribute, text, size, font colour, link, relation, hidden).
#include "sitebuilder/designer/QuickListPage.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TQuickColorChooser;

class TQuickLabelPage : public TQuickListPage {
public:
    // `q`, `commands` and `colors` outlive the page.
    TQuickLabelPage(TQuickEditModel& q, TQuickListCommands& commands, TQuickColorChooser& colors, QWidget* parent);

    void ControlsToArea() override;

protected:
    void FillArea() override;

private:
    void BuildArea();
    void BuildButtons();
    // The link box is shown for the attribute "リンク" only.
    void ShowLink(bool link);

    TQuickColorChooser& colors_;
    QComboBox* attr_ = nullptr;
    QLineEdit *text_ = nullptr, *font_ = nullptr, *link_ = nullptr, *kanren_ = nullptr, *row_ = nullptr,
              *column_ = nullptr;
    QLabel *linkLabel_ = nullptr, *fontPanel_ = nullptr;
    QSpinBox* size_ = nullptr;
    QCheckBox* hide_ = nullptr;
};
