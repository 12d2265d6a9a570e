#pragma once
// The record client's page "条件": the user and entry to open (EditUser,
// EditParm), the execute button BtExec and the source choice RadioDBType
// (text base or database, the database chosen at first).
#include <QWidget>

class QLineEdit;
class QPushButton;
class QRadioButton;

class TJoukenPage : public QWidget {
public:
    explicit TJoukenPage(QWidget* parent);

    QLineEdit* EditUser() const { return editUser_; }
    QLineEdit* EditParm() const { return editParm_; }
    QPushButton* BtExec() const { return btExec_; }
    QRadioButton* RadioText() const { return radioText_; }
    QRadioButton* RadioDB() const { return radioDB_; }

private:
    QLineEdit* editUser_;
    QLineEdit* editParm_;
    QPushButton* btExec_;
    QRadioButton* radioText_;
    QRadioButton* radioDB_;
};
