#pragma once
// The settings window "設定" (TFormSettei) of the record client, over its
// option model: the check boxes are the live options the main window reads;
// two of them set the text record database's file order and the display
// order the moment they change. Saving writes every option; cancelling
// writes nothing but keeps what was changed for the rest of the run.
#include <QWidget>

#include "client/SetteiModel.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class TFormSettei : public QWidget {
    Q_OBJECT
public:
    // FormCreate: reads the position and every option into the model and
    // the controls.
    explicit TFormSettei(QWidget* owner = nullptr);
    TSetteiModel& Model() { return model_; }
    const TSetteiModel& Model() const { return model_; }
    // The commands.
    void Button1Click();  // "設定を保存して終了(&C)"
    void Button2Click();  // "ｷｬﾝｾﾙ(&Q)"
    // The text source's settings of a client definition: the data file's
    // order, the page size and the display order (through the controls, so
    // their handlers run).
    void SetTextSettings(bool fileDescending, int pageSize, bool dispDescending);
    // The display order's box alone (its handler runs).
    void ShowDispOrder(bool descending);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QCheckBox* Check(QWidget* page, const char* name, const char* caption, bool* option);
    void ShowPageSize();

    TSetteiModel model_;
    QCheckBox* ckMuseigen_ = nullptr;
    QCheckBox* ckFileOrder_ = nullptr;
    QCheckBox* ckDispOrder_ = nullptr;
    QSpinBox* spKen_ = nullptr;
    QLabel* labelKen_ = nullptr;
};
