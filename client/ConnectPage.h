#pragma once
// The record client's page of the database connection (PageSetup): the
// server, the database file (BtDBName chooses one), the user ("SYSDBA" at
// first) and the password (the data manager's at first), and the table box
// GroupTable (hidden until a connection lists the tables) with ComboTable,
// BtOpenTable and BtCloseTable.
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

class TConnectPage : public QWidget {
public:
    explicit TConnectPage(QWidget* parent);

    QLineEdit* EditServer() const { return editServer_; }
    QLineEdit* EditDBFile() const { return editDBFile_; }
    QLineEdit* EditDBUser() const { return editDBUser_; }
    QLineEdit* EditDBPass() const { return editDBPass_; }
    QWidget* GroupTable() const { return groupTable_; }
    QComboBox* ComboTable() const { return comboTable_; }
    QPushButton* BtOpenTable() const { return btOpenTable_; }
    QPushButton* BtCloseTable() const { return btCloseTable_; }

private:
    QLineEdit* editServer_;
    QLineEdit* editDBFile_;
    QLineEdit* editDBUser_;
    QLineEdit* editDBPass_;
    QWidget* groupTable_;
    QComboBox* comboTable_;
    QPushButton* btOpenTable_;
    QPushButton* btCloseTable_;
};
