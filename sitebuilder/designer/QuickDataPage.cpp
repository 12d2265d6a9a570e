/*
 * Builds the data page of the quick-edit dialog and carries its boxes to and from the model q_.
 * The constructor makes the three blocks from top to bottom; later ModelToControls fills the boxes
 * and ControlsToModel reads them back. A click on a data type goes through TypeClicked, which sets
 * the type combo and shows or hides the Firebird group. SetDatabase and SetDataName change the
 * boxes alone, so the model learns of their texts at the next ControlsToModel.
 */
#include "sitebuilder/designer/QuickDataPage.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/fs/Fs.h"
#include "shared/core/SysRoot.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/model/QuickEditModel.h"
#include "sitebuilder/frame/EntryDesignerPort.h"

namespace {

// The data type radio buttons and the matching entries of ComboDataType.
enum { kTypeText = 0, kTypeFirebird = 2, kTypeExcel = 4 };
// Row numbers of ComboDataType, which differ from the radio ids: Excel is the fifth radio caption
// (4) but the third combo entry (2). Both enums must follow the order of the texts in BuildType.
enum { kComboText = 0, kComboFirebird = 1, kComboExcel = 2 };

}  // namespace

TQuickDataPage::TQuickDataPage(TQuickEditModel& q, const QLineEdit* entryBox, QWidget* parent)
    : QWidget(parent), q_(q), entryBox_(entryBox) {
    setObjectName("TabData");
    auto* box = new QVBoxLayout(this);
    BuildNames(box);
    BuildType(box);
    BuildDatabase(box);
    box->addStretch(1);
}

void TQuickDataPage::BuildNames(QVBoxLayout* box) {
    auto* names = new QGridLayout;
    names->addWidget(new QLabel(ToQt("保存順"), this), 0, 2);
    const char* edits[3] = {"EditData1", "EditData2", "EditData3"};
    const char* captions[3] = {"データ名称１", "データ名称２", "データ名称3"};
    const char* orders[3] = {"ComboJun1", "ComboJun2", "ComboJun3"};
    for (int k = 0; k < 3; ++k) {
        names->addWidget(new QLabel(ToQt(captions[k]), this), k + 1, 0);
        data_[k] = AddEdit(this, nullptr, edits[k]);
        names->addWidget(data_[k], k + 1, 1);
        QComboBox* order = AddCombo(this, nullptr, orders[k], false);
        order->addItems({ToQt("昇順"), ToQt("降順")});
        names->addWidget(order, k + 1, 2);
    }
    box->addLayout(names);
}

// The radio group offers five types and the combo three, so TypeClicked maps the ids 1 and 3 to
// the text entry as well.
void TQuickDataPage::BuildType(QVBoxLayout* box) {
    auto* middle = new QHBoxLayout;
    radioType_ = AddRadioGroup(this, middle, "RadioData", "データタイプ",
                               {"テキストファイル（タブ区切り）", "Paradox", "Firebird / InterBase6",
                                "ODBCデータベース", "Excel形式"},
                               Qt::Vertical);
    radioType_->button(kTypeText)->setChecked(true);
    auto* right = new QVBoxLayout;
    dataType_ = AddCombo(this, nullptr, "ComboDataType", false);
    dataType_->addItems({"TEXT", "FIREBIRD", "EXCEL"});
    right->addWidget(dataType_);
    right->addWidget(new QLabel(ToQt("キータイプ"), this));
    QComboBox* key = AddCombo(this, nullptr, "ComboKeyType", false);
    key->addItems({ToQt("なし"), ToQt("文字列"), ToQt("数値（自動連番）")});
    right->addWidget(key);
    right->addStretch(1);
    middle->addLayout(right);
    box->addLayout(middle);
    // idClicked comes from a user's click and not from setChecked, so filling the page in
    // ModelToControls does not run TypeClicked and cannot overwrite the first data name.
    connect(radioType_, &QButtonGroup::idClicked, this, [this](int id) { TypeClicked(id); });
}

void TQuickDataPage::BuildDatabase(QVBoxLayout* box) {
    firebird_ = new QGroupBox(ToQt("Firebird / InterBase6"), this);
    firebird_->setObjectName("GroupFirebird");
    auto* fb = new QFormLayout(firebird_);
    dbServer_ = AddEdit(firebird_, nullptr, "EditDBServer");
    fb->addRow(ToQt("サーバー"), dbServer_);
    auto* dbRow = new QHBoxLayout;
    database_ = AddEdit(firebird_, dbRow, "EditDatabase");
    QPushButton* b30 = AddButton(firebird_, dbRow, "Button30", "ﾃﾞｰﾀﾍﾞｰｽ名");
    fb->addRow(ToQt("データベース"), dbRow);
    dbUser_ = AddEdit(firebird_, nullptr, "EditDBUser");
    fb->addRow(ToQt("ユーザー"), dbUser_);
    dbPass_ = AddEdit(firebird_, nullptr, "EditDBPass");
    dbPass_->setEchoMode(QLineEdit::Password);
    fb->addRow(ToQt("パスワード"), dbPass_);
    dbTable_ = AddEdit(firebird_, nullptr, "EditDBTable");
    fb->addRow(ToQt("テーブル"), dbTable_);
    box->addWidget(firebird_);
    connect(b30, &QPushButton::clicked, this, [this] {
        std::string path;
        // The chooser opens in the folder of the path now in the box, or in the user root when the
        // box is empty. When it returns false the box keeps its text.
        const std::string current = FromQt(database_->text());
        if (Dialogs().OpenFileName("ﾃﾞｰﾀﾍﾞｰｽ名", current.empty() ? SysRoots().userRoot : pfs::DirName(current),
                                   "DB (*.gdb *.fdb)", path))
            database_->setText(ToQt(path));
    });
}

void TQuickDataPage::TypeClicked(int id) {
    if (id == kTypeFirebird) {
        dataType_->setCurrentIndex(kComboFirebird);
    } else if (id == kTypeExcel) {
        dataType_->setCurrentIndex(kComboExcel);
    } else {
        // The text type takes its first data name from the entry box, replacing what stood there;
        // the ids 1 and 3 set the combo but leave the name.
        if (id == kTypeText) data_[0]->setText(entryBox_->text());
        dataType_->setCurrentIndex(kComboText);
    }
    ShowDatabase();
}

void TQuickDataPage::ShowDatabase() { firebird_->setVisible(radioType_->checkedId() == kTypeFirebird); }

void TQuickDataPage::ModelToControls() {
    for (int k = 0; k < 3; ++k) data_[k]->setText(ToQt(q_.data[k]));
    // An id without a button gives null and leaves the present choice checked. Checking a button
    // here does not change the visibility of the Firebird group; that takes a call of
    // ShowDatabase.
    if (QAbstractButton* b = radioType_->button(q_.radioData)) b->setChecked(true);
    dataType_->setCurrentIndex(q_.dataType);
    dbServer_->setText(ToQt(q_.db.server));
    database_->setText(ToQt(q_.db.database));
    dbUser_->setText(ToQt(q_.db.user));
    dbPass_->setText(ToQt(q_.db.password));
    dbTable_->setText(ToQt(q_.db.table));
}

void TQuickDataPage::ControlsToModel() {
    for (int k = 0; k < 3; ++k) q_.data[k] = FromQt(data_[k]->text());
    q_.radioData = radioType_->checkedId();
    q_.dataType = dataType_->currentIndex();
    // The values go in by position: server, database, user, password, table. They are alike in
    // type, so a swapped pair would still compile.
    q_.db = TDbBoxes{FromQt(dbServer_->text()), FromQt(database_->text()), FromQt(dbUser_->text()),
                     FromQt(dbPass_->text()), FromQt(dbTable_->text())};
}

void TQuickDataPage::SetDatabase(const TQuickEditDB& db) {
    const std::pair<QLineEdit*, const std::string*> fields[] = {
        {dbServer_, &db.server}, {database_, &db.database}, {dbUser_, &db.user}, {dbPass_, &db.password}};
    // An empty server in `db`, for example, leaves the server already typed. The table box is not
    // in this list; SetDataName fills it.
    for (const auto& [box, text] : fields)
        if (!text->empty()) box->setText(ToQt(*text));
}

void TQuickDataPage::SetDataName(const std::string& name) {
    data_[0]->setText(ToQt(name));
    dbTable_->setText(ToQt(name));
}

std::string TQuickDataPage::FirstDataName() const { return FromQt(data_[0]->text()); }
