#pragma once
// The record client's page "検索" of the text source: the key EditKeyText
// with its call-up BtKeyYobidashi, the keyword box EditKeyword with the
// search BtKensaku and its AND/OR choice RadioJouken, the data name EditData
// (read-only), and the hidden panel PanelSystem that holds the inputs the
// screen does not show.
#include <QWidget>

class QLineEdit;
class QPushButton;

class TTextKensakuPage : public QWidget {
public:
    explicit TTextKensakuPage(QWidget* parent);

    QLineEdit* EditKeyText() const { return editKeyText_; }
    QPushButton* BtKeyYobidashi() const { return btKeyYobidashi_; }
    QLineEdit* EditKeyword() const { return editKeyword_; }
    QPushButton* BtKensaku() const { return btKensaku_; }
    // True when RadioJouken says "OR".
    bool Or() const;
    QLineEdit* EditData() const { return editData_; }
    QWidget* PanelSystem() const { return panelSystem_; }

private:
    QLineEdit* editKeyText_;
    QPushButton* btKeyYobidashi_;
    QLineEdit* editKeyword_;
    QPushButton* btKensaku_;
    QWidget* jouken_;
    QLineEdit* editData_;
    QWidget* panelSystem_;
};
