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
class TQuickEditTarget;
class TQuickEditModel;

class TQuickOutPage : public QWidget {
public:
    // The dialog's status row.
    using StatusTo = std::function<void(const std::string& text)>;

    // `q` and `target` (the entry window the dialog was filled from) outlive
    // the page.
    TQuickOutPage(TQuickEditModel& q, const TQuickEditTarget& target, StatusTo status, QWidget* parent);

    void ModelToControls();
    void ControlsToModel();

private:
    void ListClick();
    void HanneiClick();

    TQuickEditModel& q_;
    const TQuickEditTarget& target_;
    StatusTo status_;
    QListWidget* items_ = nullptr;
    QPlainTextEdit* names_ = nullptr;
    QPushButton* hannei_ = nullptr;
    QSpinBox* retsu_ = nullptr;
    std::vector<TXmlItemRow> rows_;
};
