#pragma once
// The record client's page "ﾃﾞｰﾀﾍﾞｰｽ検索": the key EditKEY with the call-up
// BtYobidashi, the search BtDBKensaku with its AND/OR choice RadioDBJouken,
// the navigator of the query grid (enabled while the grid shows a result)
// and the password input of the password checks (LabelPassword,
// EditPassword).
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class TDBNavigator;

class TDBKensakuPage : public QWidget {
public:
    explicit TDBKensakuPage(QWidget* parent);

    QLineEdit* EditKEY() const { return editKEY_; }
    QPushButton* BtYobidashi() const { return btYobidashi_; }
    QPushButton* BtDBKensaku() const { return btDBKensaku_; }
    // True when RadioDBJouken says "OR".
    bool Or() const;
    TDBNavigator* Navigator() const { return nav_; }
    QLabel* LabelPassword() const { return labelPassword_; }
    QLineEdit* EditPassword() const { return editPassword_; }

private:
    QLineEdit* editKEY_;
    QPushButton* btYobidashi_;
    QPushButton* btDBKensaku_;
    QWidget* jouken_;
    TDBNavigator* nav_;
    QLabel* labelPassword_;
    QLineEdit* editPassword_;
};
