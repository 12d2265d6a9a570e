#pragma once
// The frame's item tool bar TbItem: the table buttons acting on the current
// entry window's layout, the whole-table and cell alignment buttons,
// "枠線を非表示", undo and redo; and the table dialog TFormDesign.
#include <QDialog>

#include "sitebuilder/designer/model/DesignDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;

// Adds TbItem to the frame once.
void EnsureTbItem();
// The undo and redo buttons for the current window, the whole-table
// buttons from its "Align" (SetButtonTableAlign).
void UpdateTableBar();

class TFormDesign : public QDialog {
    Q_OBJECT
public:
    explicit TFormDesign(QWidget* parent = nullptr);
    TDesignModel& Model() { return model_; }
    // The whole-table page from the current entry (modal use).
    void ShowTablePage();
    // The cell page on the current window's selected cell (modeless use).
    void ShowCellPage();
    // Controls from the model.
    void ModelToControls();
    // "完了(&C)".
    void BtKanryouClick();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void CellChanged();
    TDesignModel model_;
    bool loading_ = false;
    QTabWidget* pages_ = nullptr;
    QSpinBox *spTate_, *spYoko_, *spBorder_, *spWidth_, *spHeight_;
    QToolButton *btLeft_, *btCenter_, *btRight_;
    QCheckBox* checkSize_;
    QComboBox* comboBGColor_;
    QLineEdit* editGazou_;
    QComboBox* radioTD_;
    QSpinBox *spRowSpan_, *spColSpan_, *spHaba_, *spTakasa_;
    QCheckBox *checkSizeShitei_, *checkNoWrap_;
    QToolButton *btH_[3], *btV_[3];
    QComboBox* comboColor_;
    QLineEdit *editBackGround_, *editMember_;
};

TFormDesign* EnsureFormDesign();
