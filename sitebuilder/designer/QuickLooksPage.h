#pragma once
// The quick-edit dialog's looks page ("外観設定", TabLooks): title, built-in
// HTML, page and table colours, and the data list's colours shown with
// "データ一覧表示". A click on a sample panel (F2 in the page colour box)
// opens the colour chooser on its box.
#include <QWidget>
#include <functional>

class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TQuickColorChooser;
class TQuickEditModel;

class TQuickLooksPage : public QWidget {
public:
    // `syncAll` moves every control of the dialog into `q` (before the list
    // colours are defaulted). `q`, `colors` and `userBox` (the dialog's user
    // box, whose HTML folder "選択" opens) outlive the page.
    TQuickLooksPage(TQuickEditModel& q, TQuickColorChooser& colors, const QLineEdit* userBox,
                    std::function<void()> syncAll, QWidget* parent);

    // The boxes and the sample panels; a panel whose box is empty shows the
    // page colour.
    void ModelToControls();
    void ControlsToModel();
    // The HTML box and the list colours are shown only when checked.
    void ShowGroups();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    static constexpr int kListColors = 3;
    void BuildHtmlRow(QFormLayout* form);
    void BuildColorRows(QFormLayout* form);
    void BuildListColors(QFormLayout* form);
    void IchiranToggled(bool on);
    void ChooseHtml();

    TQuickEditModel& q_;
    TQuickColorChooser& colors_;
    const QLineEdit* userBox_;
    std::function<void()> syncAll_;
    bool loading_ = false;
    QLineEdit *title_ = nullptr, *html_ = nullptr, *pageColor_ = nullptr, *tableColor_ = nullptr;
    QLineEdit* listColor_[kListColors] = {};
    QLabel *panelBody_ = nullptr, *panelTable_ = nullptr;
    QLabel* panelList_[kListColors] = {};
    QWidget* listColorBox_ = nullptr;
    QCheckBox *kumikomi_ = nullptr, *ichiran_ = nullptr;
    QPushButton* sentaku_ = nullptr;
};
