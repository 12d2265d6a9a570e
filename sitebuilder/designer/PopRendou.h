#pragma once
// "ボタン　連動指定" (TFormRendou): the other Submit buttons of the entry that
// a button is linked to, one ticked line each, and the option text being
// built from the ticks. One window for the program, made on first use;
// always shown modally.
#include <QDialog>
#include <string>

#include "shared/core/EntryModel.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

class TFormRendou : public QDialog {
    Q_OBJECT
public:
    explicit TFormRendou(QWidget* owner = nullptr);

    // The dialog for Submit item `item` of `m`: its value as the target, the
    // option box, and the check list (OptionRendou).
    void Setup(const TEntryModel& m, int item, const std::string& option);
    std::string Option() const;

protected:
    void done(int r) override;

private:
    // A line ticked or unticked: the option box takes or loses its button.
    void CkListSubmitClickCheck(QListWidgetItem* line);
    QLabel* labelValue_ = nullptr;
    QListWidget* list_ = nullptr;
    QLineEdit* editOption_ = nullptr;
    bool loading_ = false;
};

TFormRendou* EnsureFormRendou();
// Shows the dialog for `item` modally; on OK `option` takes its option box.
// False for Cancel.
bool RunRendou(const TEntryModel& m, int item, std::string& option);
