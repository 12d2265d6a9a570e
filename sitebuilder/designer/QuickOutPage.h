#pragma once
// The quick-edit dialog's output page ("出力編集", TabOutEntry): "再表示(&R)"
// lists the entry's data items and their element names; "元エントリへの反映"
// writes the edited names back once per listing. The number of columns
// (SpRetsu) is a field of the model.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "sitebuilder/designer/model/FuXML.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TFormMake;
class TQuickEditModel;

class TQuickOutPage : public QWidget {
public:
    // The entry window the dialog was filled from (nullptr with a message
    // when it is gone), and the dialog's status row.
    using WindowOf = std::function<TFormMake*(std::string& message)>;
    using StatusTo = std::function<void(const std::string& text)>;

    // `q` outlives the page.
    TQuickOutPage(TQuickEditModel& q, WindowOf window, StatusTo status, QWidget* parent);

    void ModelToControls();
    void ControlsToModel();

private:
    void ListClick();
    void HanneiClick();

    TQuickEditModel& q_;
    WindowOf window_;
    StatusTo status_;
    QListWidget* items_ = nullptr;
    QPlainTextEdit* names_ = nullptr;
    QPushButton* hannei_ = nullptr;
    QSpinBox* retsu_ = nullptr;
    std::vector<TXmlItemRow> rows_;
};
