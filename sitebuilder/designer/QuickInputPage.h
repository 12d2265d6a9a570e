#pragma once
// The quick-edit dialog's input page ("入力項目", TabInput): the input item
// list and its area (kind, attribute, key, value, relation, row/column,
// lengths, flags and file buttons); a new kind offers its attributes and
// default lengths.
#include "sitebuilder/designer/QuickListPage.h"

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;

class TQuickInputPage : public TQuickListPage {
public:
    // `q` and `commands` outlive the page.
    TQuickInputPage(TQuickEditModel& q, TQuickListCommands& commands, QWidget* parent);

    void ControlsToArea() override;
    // " len:<length box> max:<max box>" for the debug log.
    std::string LengthTexts() const;

protected:
    void FillArea() override;

private:
    static constexpr int kFiles = 3;
    QGridLayout* BuildFields();
    QHBoxLayout* BuildButtons();
    void KindChosen(const std::string& kind);
    // The attribute texts of `kind` (none for a kind without them).
    void FillAttributes(const std::string& kind);
    // The length captions: height and width for a memo area or an image.
    void KindCaptions(const std::string& kind);

    QComboBox *kind_ = nullptr, *attr_ = nullptr, *key_ = nullptr;
    QLineEdit *value_ = nullptr, *kanren_ = nullptr, *row_ = nullptr, *column_ = nullptr, *len_ = nullptr,
              *max_ = nullptr;
    QLabel *lenLabel_ = nullptr, *maxLabel_ = nullptr;
    QCheckBox *hissu_ = nullptr, *hide_ = nullptr, *cookie_ = nullptr;
    QToolButton* file_[kFiles] = {};
};
