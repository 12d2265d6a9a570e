#pragma once
// The path window "パス設定" (TFormPath) over the program's URL path table:
// the list LvPath ("パス(URL)", "ローカルパス"), the boxes EditURL and
// EditLocalPath and the buttons "追加(&I)", "編集(&U)", "削除(&D)". Edits
// change the table at once; the menu "閉じる(&C)" also writes the file and
// ends with Accepted, "ｷｬﾝｾﾙ(&E)" ends with Rejected without writing. Made on
// first use, it lives until the program ends; its geometry is kept under
// "fmSitePath.*" (section "Window").
#include <QDialog>

#include "sitebuilder/checker/PathTable.h"

class QLineEdit;
class QTreeWidget;

class TFormPath : public QDialog {
    Q_OBJECT
public:
    explicit TFormPath(QWidget* owner = nullptr);

    TPathTable& Table() { return PathTable(); }
    // Fills the list from the table.
    void ShowRows();

    void RowClick(int row);
    void AddClick();
    void EditClick();
    void DeleteClick();
    void CloseClick();
    void CancelClick();

    void done(int result) override;

private:
    QTreeWidget* list_;
    QLineEdit *url_, *local_;
    int row_ = -1;  // the row last selected
};

TFormPath* EnsureFormPath();
