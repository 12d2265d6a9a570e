#pragma once
// The quick-edit dialog's authentication page ("認証設定", TabNinshou): ID
// name, days kept, authentication entry, data file and the management entry
// with "管理用エントリ作成" (its button is wired by the dialog).
#include <QWidget>

class QLineEdit;
class QPushButton;
class QSpinBox;
class TQuickEditModel;

class TQuickNinshouPage : public QWidget {
public:
    // `q` outlives the page.
    TQuickNinshouPage(TQuickEditModel& q, QWidget* parent);

    void ModelToControls();
    void ControlsToModel();
    QPushButton* MakeKanriButton() const { return makeKanri_; }

private:
    TQuickEditModel& q_;
    QLineEdit *group_ = nullptr, *nsEntry_ = nullptr, *dataFile_ = nullptr, *kanriEntry_ = nullptr;
    QSpinBox* kigen_ = nullptr;
    QPushButton* makeKanri_ = nullptr;
};
