#pragma once
// The record client's page of the database connection (PageSetup): the
// server, the database file (BtDBName chooses one), the user ("SYSDBA" at
// first) and the password box, never filled by the program (left empty, a
// connection takes the layout file's password, else the data manager's
// remembered one, else the configured default), and the table box
// GroupTable (hidden until a connection lists the tables) with ComboTable,
// BtOpenTable and BtCloseTable.
#include <QWidget>
#include <string>
#include <vector>

struct TCltSource;
struct TDBConnect;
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
    QComboBox* ComboTable() const { return comboTable_; }
    QPushButton* BtOpenTable() const { return btOpenTable_; }
    QPushButton* BtCloseTable() const { return btCloseTable_; }

    // The server, database, user as typed and the password as typed or, when
    // the box is empty, the one it stands for.
    TDBConnect Connection() const;
    // The chosen or typed table.
    std::string Table() const;
    // A database source's values; its user only when it has one; its
    // password is kept for an empty box, never shown.
    void SetSource(const TCltSource& source);
    // After a connection: the table box lists `names` (the typed table
    // stays) and is shown.
    void ShowTables(const std::vector<std::string>& names);
    void HideTables();

private:
    std::string sourcePassword_;
    QLineEdit* editServer_;
    QLineEdit* editDBFile_;
    QLineEdit* editDBUser_;
    QLineEdit* editDBPass_;
    QWidget* groupTable_;
    QComboBox* comboTable_;
    QPushButton* btOpenTable_;
    QPushButton* btCloseTable_;
};
