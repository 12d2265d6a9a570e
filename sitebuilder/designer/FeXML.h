#pragma once
// The XML settings window "XML 設定" (TFormXML): the save kind, root element,
// version, encoding and style-sheet text of the entry window it is opened on
// (the TXmlSettings its TEntryDoc answers), and the element names of that
// entry's data items with their write-back into the items' relation column
// and the ".vst" file. One window for the program, made on first use
// (EnsureFormXML); ShowXMLXetup opens it on an entry window.
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "sitebuilder/designer/model/FuXML.h"

class QButtonGroup;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class TEntryView;
class TEntryDoc;

class TFormXML : public QWidget {
    Q_OBJECT
public:
    explicit TFormXML(QWidget* owner = nullptr);

    // Binds the window to `w`: its XML values show in the controls (an empty
    // value takes the window's default), the save kind from its "XML"
    // property.
    void Bind(TEntryView* w);
    // The data file box "EditData".
    void SetDataFile(const std::string& file);
    TEntryView* Bound() const { return make_; }
    // The save kind chosen (-1: none).
    int SaveKind() const;
    // A click on the save kind: 0 hides the root-element group; otherwise the
    // entry's "XML" property takes the kind and its property panel shows it.
    void SaveKindClick(int kind);
    // The item rows and, with `fillMemo`, the memo from the element names.
    bool ListItems(bool fillMemo);
    // "反映(&H)", "読込(&R)", "保存(&W)", "設定保存(&S)".
    bool HanneiClick();
    bool ReadVst();
    bool SaveVst();
    void SaveSettings();
    // The ".vst" file of the data box: <user folder>/XML/<data>.vst (empty
    // with a message when the data name is not a bare name).
    std::string VstFile(std::string& message) const;

    std::string StatusText(int panel) const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The tabs "設定", "共通指定" and "エントリ更新", and the status row.
    QWidget* BuildSetteiTab();
    QWidget* BuildCommonTab();
    QWidget* BuildUpdateTab();
    QHBoxLayout* BuildStatusRow();
    void ValueEdited(TXmlSettings::Field f, const QString& text);
    void SetStatus(int panel, const std::string& text);
    QPointer<TEntryView> make_;
    std::vector<TXmlItemRow> rows_;
    QTabWidget* tabs_ = nullptr;
    QButtonGroup* radioSave_ = nullptr;
    QGroupBox* groupRoot_ = nullptr;
    QLineEdit* root_ = nullptr;
    QLineEdit* version_ = nullptr;
    QLineEdit* encoding_ = nullptr;
    QLineEdit* styleSheet_ = nullptr;
    QLineEdit* data_ = nullptr;
    QListWidget* list_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QLabel* status_[2] = {};
    bool binding_ = false;
};

TFormXML* EnsureFormXML();
// The window when it has been made, else nullptr.
TFormXML* FormXML();
// Opens the XML settings window on the entry window `w`: its data box takes
// the entry's "保存ファイル名１", its XML folder is made, the items are listed
// and the ".vst" file read (its message in status panel 1).
void ShowXMLXetup(TEntryView* w);
// Shows listed rows as checked lines of `list` and, when `names` is given,
// their element names as its lines (here and in the quick-edit dialog).
void ShowXmlRows(const std::vector<TXmlItemRow>& rows, QListWidget* list, QPlainTextEdit* names);
