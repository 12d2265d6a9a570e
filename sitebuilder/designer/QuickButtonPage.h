#pragma once
// The quick-edit dialog's button page ("ボタン・機能", TabButton): the button
// list, the buttons made from patterns ("パターンによる指定": update, data
// display, mail, search; "パターンを反映") and the area of one button
// ("個別の指定": attribute, value, relation, link, parameter, message,
// flags and file buttons; "調整" adjusts the links of the list).
#include <string>

#include "sitebuilder/designer/QuickListPage.h"

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QTabWidget;

class TQuickButtonPage : public TQuickListPage {
public:
    // `q` and `commands` outlive the page.
    TQuickButtonPage(TQuickEditModel& q, TQuickListCommands& commands, QWidget* parent);

    void ControlsToArea() override;
    // The link text (EditBtOption) of the edited button.
    std::string Linkage() const;
    void SetLinkage(const std::string& linkage);
    // "パターンを反映": the chosen patterns' buttons into the list.
    void ReflectPatterns();
    // "調整".
    void AdjustLinks();

protected:
    void FillArea() override;

private:
    static constexpr int kFiles = 3;
    void BuildRowButtons();
    QWidget* BuildPattern();
    QWidget* BuildKobetsu();
    void BuildKobetsuButtons(QWidget* kobetsu, QGridLayout* grid);

    QTabWidget* pages_ = nullptr;
    QComboBox* attr_ = nullptr;
    QLineEdit *value_ = nullptr, *kanren_ = nullptr, *option_ = nullptr, *parm_ = nullptr, *msg_ = nullptr;
    QCheckBox *hissu_ = nullptr, *hide_ = nullptr, *tsuika_ = nullptr;
    QToolButton* file_[kFiles] = {};
    QButtonGroup *radioKoushin_ = nullptr, *radioData_ = nullptr, *radioMail_ = nullptr, *radioKensaku_ = nullptr;
};
