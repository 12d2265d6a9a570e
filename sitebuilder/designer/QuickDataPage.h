#pragma once
// The quick-edit dialog's data page ("データ形式", TabData): the three data
// names, the data type, and the database fields shown for the Firebird type.
#include <QWidget>
#include <string>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QVBoxLayout;
class TQuickEditModel;
struct TQuickEditDB;

class TQuickDataPage : public QWidget {
public:
    // `q` and `entryBox` (the dialog's entry box, the first data name of the
    // text type) outlive the page.
    TQuickDataPage(TQuickEditModel& q, const QLineEdit* entryBox, QWidget* parent);

    void ModelToControls();
    void ControlsToModel();
    // The database fields of `db`; an empty text keeps its field.
    void SetDatabase(const TQuickEditDB& db);
    // The first data name and the table name.
    void SetDataName(const std::string& name);
    std::string FirstDataName() const;
    // The database fields are shown for the Firebird type only.
    void ShowDatabase();

private:
    void BuildNames(QVBoxLayout* box);
    void BuildType(QVBoxLayout* box);
    void BuildDatabase(QVBoxLayout* box);
    void TypeClicked(int id);

    TQuickEditModel& q_;
    const QLineEdit* entryBox_;
    QLineEdit* data_[3] = {};
    QButtonGroup* radioType_ = nullptr;
    QComboBox* dataType_ = nullptr;
    QGroupBox* firebird_ = nullptr;
    QLineEdit *dbServer_ = nullptr, *database_ = nullptr, *dbUser_ = nullptr, *dbPass_ = nullptr,
              *dbTable_ = nullptr;
};
