#pragma once
// The frame's item tool bar TbItem: the table buttons acting on the current
// entry window's layout, the whole-table and cell alignment buttons,
// "枠線を非表示", undo and redo; and the table dialog TFormDesign.
#include <QDialog>

#include "sitebuilder/designer/model/DesignDialog.h"

class QCheckBox;
class TColorList;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;

// The table buttons join the frame's item tool bar, once.
void EnsureTbItem();
// The undo and redo buttons for the current window, the whole-table
// buttons from its "Align" (SetButtonTableAlign).
void UpdateTableBar();
// SetTableButtonState: a press on an item or a cell (on) enables the cell
// alignment buttons and the column copy and shows the structure buttons; a
// press on the bare base panel (off) disables and hides them. On at start.
void SetTableButtons(bool on);
// "枠線を非表示" is down: one state for the program, read by every layout.
bool FramesHideBorders();
// Runs the table button `name` of the item tool bar when it is enabled.
void TriggerTableButton(const char* name);
// ShowTDInfo: at every press on an item or a cell, and after a table edit,
// the table dialog's cell page (made when needed, shown or not) and the
// frame's cell alignment buttons take the current window's selected cell,
// so that no later command writes another cell's page into it.
void ShowTDInfo();

class TFormDesign : public QDialog {
    Q_OBJECT
public:
    explicit TFormDesign(QWidget* parent = nullptr);
    TDesignModel& Model() { return model_; }
    // The whole-table page from the current entry (modal use).
    void ShowTablePage();
    // The cell page on the current window's selected cell (modeless use).
    void ShowCellPage();
    // SetTDInfo from the current window's selected cell, the page left as it
    // is shown; false without a selected cell.
    bool LoadCell();
    // Another entry window became current: the table page takes its TABLE
    // properties and the cell page its selected cell; without a selected
    // cell the cell page writes nothing until a cell is chosen.
    void WindowChanged();
    // Controls from the model.
    void ModelToControls();
    // "完了(&C)".
    void BtKanryouClick();
    // The three colour boxes' lists from the program's colour list.
    void SetComobBGColor(const TColorList& colors);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The pages "表全体に関する指定" (its size and alignment, border, extent,
    // background and reset rows), "個々の設定" and the hidden "Table詳細",
    // and the dialog's buttons.
    QWidget* BuildTablePage();
    void BuildTableSize(QWidget* whole, QFormLayout* wf);
    void BuildTableBorder(QWidget* whole, QFormLayout* wf);
    void BuildTableExtent(QWidget* whole, QFormLayout* wf);
    void BuildTableBackground(QWidget* whole, QFormLayout* wf);
    void BuildTableResets(QWidget* whole, QFormLayout* wf);
    QWidget* BuildCellPage();
    QWidget* BuildDetailPage();
    QHBoxLayout* BuildButtons();
    void CellChanged();
    // The hidden page's constants into the model and the current layout.
    void DetailChanged();
    TDesignModel model_;
    bool loading_ = false;
    QTabWidget* pages_ = nullptr;
    QSpinBox *spTate_, *spYoko_, *spBorder_, *spWidth_, *spHeight_;
    QToolButton *btLeft_, *btCenter_, *btRight_;
    QCheckBox* checkSize_;
    QComboBox *comboBGColor_, *comboBorderColor_;
    QComboBox *comboCellBorder_, *comboCell_;
    QLineEdit* editGazou_;
    QComboBox* radioTD_;
    QSpinBox *spRowSpan_, *spColSpan_, *spHaba_, *spTakasa_;
    QCheckBox *checkSizeShitei_, *checkNoWrap_;
    QCheckBox* checkMishiyou_ = nullptr;
    QToolButton *btH_[3], *btV_[3];
    QComboBox* comboColor_;
    QLineEdit *editBackGround_, *editMember_;
    QSpinBox *spGroup_, *spGyou_, *spRetsu_, *spTblNum_;
    QSpinBox *spMemoDefX_, *spMemoDefY_, *spHei_, *spMemoLen_;
    QSpinBox *spMargin_, *spSize_, *spBase_, *spVal_, *spRHei_, *spTop_;
};

TFormDesign* EnsureFormDesign();
// The dialog when it was made, else nullptr.
TFormDesign* FindFormDesign();
