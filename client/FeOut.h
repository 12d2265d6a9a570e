#pragma once
// The export window "データ出力処理" (TFormOut) over its list model: the
// client's shown fields at the left, the picked fields in output order at
// the right with their moves, the preset save and load, and the export of
// the client's current database search result.
#include <QWidget>
#include <functional>
#include <string>

#include "client/OutModel.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;

class TFormOut : public QWidget {
    Q_OBJECT
public:
    // FormCreate: the placement from the registry.
    explicit TFormOut(QWidget* owner = nullptr);

    TOutModel& Model() { return model_; }
    // The client's side: the result's query, and hiding and showing its
    // result grid around an export.
    fb::Statement* Query = nullptr;
    std::function<void(bool shown)> showResultGrid;

    // The client's field list (DataInitial empties it).
    void SetFields(const std::vector<std::string>& fields);
    // The record count of the last search (LabelKensuu).
    void SetCount(int count);
    // The export file name box (EditFname).
    void SetFileName(const std::string& name);
    // The commands.
    void CkListMainClick(int row);
    void CkListTargetClick(int row);
    void BtRightClick();
    void Button6Click();
    void Button3Click();
    void Button7Click();
    void Button8Click();
    void Button5Click();
    void Button26Click();
    void BtLoadClick();
    void Button1Click();
    bool BtExecClick();
    std::string StatusText() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void ShowLists();
    void ReadChecks();

    TOutModel model_;
    QListWidget* main_;
    QListWidget* target_;
    QLineEdit* fname_;
    QLabel* count_;
    QPushButton* exec_;
    QPushButton* right_;
    QCheckBox* title_;
    QStatusBar* status_;
    bool filling_ = false;
};
