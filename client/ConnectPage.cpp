/*
 * Holds the connection fields and turns them into a TDBConnect on request. SetSource fills them
 * from a definition, and Connection and Table read them at the time of the call, so later typing
 * counts. The definition's password stays in `sourcePassword_` and is not put into the field.
 */
#include "client/ConnectPage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "client/CltReader.h"
#include "platform/fs/Fs.h"
#include "platform/secret/Secret.h"
#include "shared/db/DM.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/QtText.h"

TConnectPage::TConnectPage(QWidget* parent) : QWidget(parent) {
    setObjectName("PageSetup");
    auto* sf = new QFormLayout(this);
    editServer_ = AddEdit(this, nullptr, "EditServer");
    sf->addRow(ToQt("サーバー"), editServer_);
    auto* fileRow = new QHBoxLayout;
    editDBFile_ = AddEdit(this, fileRow, "EditDBFile");
    QPushButton* dbName = AddButton(this, fileRow, "BtDBName", "ﾃﾞｰﾀﾍﾞｰｽ名");
    // The dialog starts in the folder of the file named at the time of the click; the field
    // changes only when OpenFileName returns true.
    connect(dbName, &QPushButton::clicked, this, [this] {
        std::string path;
        const std::string dir = pfs::DirName(FromQt(editDBFile_->text()));
        if (Dialogs().OpenFileName("ﾃﾞｰﾀﾍﾞｰｽ名", dir, "DB (*.GDB *.gdb)", path)) editDBFile_->setText(ToQt(path));
    });
    sf->addRow(ToQt("データベース"), fileRow);
    editDBUser_ = AddEdit(this, nullptr, "EditDBUser");
    editDBUser_->setText("SYSDBA");
    sf->addRow(ToQt("ユーザー"), editDBUser_);
    editDBPass_ = AddEdit(this, nullptr, "EditDBPass");
    editDBPass_->setEchoMode(QLineEdit::Password);
    sf->addRow(ToQt("パスワード"), editDBPass_);
    auto* group = new QGroupBox(ToQt("テーブル"), this);
    group->setObjectName("GroupTable");
    auto* gl = new QHBoxLayout(group);
    comboTable_ = new QComboBox(group);
    comboTable_->setObjectName("ComboTable");
    comboTable_->setEditable(true);
    gl->addWidget(comboTable_);
    btOpenTable_ = AddButton(group, gl, "BtOpenTable", "OPEN");
    btCloseTable_ = AddButton(group, gl, "BtCloseTable", "CLOSE");
    // Hidden until ShowTables, but the combo box already holds the table name from SetSource, so
    // Table works before that.
    group->hide();
    groupTable_ = group;
    sf->addRow(group);
}

TDBConnect TConnectPage::Connection() const {
    std::string password = FromQt(editDBPass_->text());
    // The first password that is not empty wins: typed, then the definition's, then the stored
    // setting, then the default.
    if (password.empty()) password = sourcePassword_;
    if (password.empty()) password = sec::ReadPasswordSetting("Setting", "fmDataDB.EditPassword");
    if (password.empty()) password = sec::DefaultDBPassword();
    return {FromQt(editServer_->text()), FromQt(editDBFile_->text()), FromQt(editDBUser_->text()), password};
}

std::string TConnectPage::Table() const { return FromQt(comboTable_->currentText()); }

void TConnectPage::SetSource(const TCltSource& source) {
    editServer_->setText(ToQt(source.server));
    editDBFile_->setText(ToQt(source.database));
    comboTable_->setEditText(ToQt(source.table));
    // A definition without a user keeps the name already in the field, at first "SYSDBA". The
    // password below is replaced even by an empty one, so none carries over from an earlier
    // source.
    if (!source.user.empty()) editDBUser_->setText(ToQt(source.user));
    sourcePassword_ = source.password;
}

void TConnectPage::ShowTables(const std::vector<std::string>& names) {
    // Clearing and refilling the combo box changes its text: with "B" entered and the names A and
    // B, it would end up showing "A". The text is therefore saved here and put back last, even if
    // it is not among the names.
    const QString table = comboTable_->currentText();
    comboTable_->clear();
    for (const std::string& n : names) comboTable_->addItem(ToQt(n));
    comboTable_->setEditText(table);
    groupTable_->show();
}

void TConnectPage::HideTables() { groupTable_->hide(); }
