#pragma once
// The quick-edit dialog's mail page ("メール設定", TabMail): the nine mail
// boxes (From … Footer) of its model, "消去" and "設定例".
#include <QWidget>

class QLineEdit;
class TQuickEditModel;

class TQuickMailPage : public QWidget {
public:
    // `q` outlives the page.
    TQuickMailPage(TQuickEditModel& q, QWidget* parent);

    void ModelToControls();
    void ControlsToModel();

private:
    static constexpr int kBoxes = 9;
    TQuickEditModel& q_;
    QLineEdit* mail_[kBoxes] = {};
};
