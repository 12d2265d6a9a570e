#pragma once
// The data-file layout window "エントリ レイアウト設定" (TFormLayout) over a
// TDataLayout: a data file handed to it (the button "実行(&G)" or a file
// dropped on its settings page) is read into a column check list and a
// record list; "データ作成" writes the records as the entry's data file with,
// when asked, the XML, XSL and ASP pages. The files go to the user folder of
// the current entry window's user (the frame's current user without one),
// whose XML values the pages take. One window for the program, made on first
// use (EnsureFormLayout); shown modally (OK: "完了", Cancel: "ｷｬﾝｾﾙ(&Q)" and
// "閉じる(&C)") or modelessly.
#include <QDialog>
#include <string>

#include "sitebuilder/designer/model/DataLayout.h"
#include "sitebuilder/designer/model/EntryDoc.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

class TFormLayout : public QDialog {
    Q_OBJECT
public:
    explicit TFormLayout(QWidget* owner = nullptr);

    TDataLayout& Model() { return model_; }
    // Opens on the settings page with the entry and data boxes set (the
    // quick-edit dialog's data import). On OK the model holds the controls.
    void Preset(const std::string& entry, const std::string& data);

    // A file dropped on the window: loaded when the settings page is shown,
    // else the message "Drag & Drop は生成方法のタブで実行してください".
    bool FileDropped(const std::string& path);
    // Loads a data file (under the wait message); on success the layout page
    // is shown, on failure the message box "ファイル名（拡張子）が不適当です ".
    bool DropInFile(const std::string& path);
    // "データ作成": the data file and the pages; the message in the status bar.
    bool CreateDataClick();
    // "変更(&U)": the selected column takes the text of EditValue.
    bool UpdateClick();
    // "レイアウト情報(&L)": "保存(&S)" and "読込(&R)".
    bool SaveColumnList();
    bool LoadColumnList();

    // The user whose folder takes the files and that folder.
    std::string User() const;
    std::string UserDir() const;
    std::string StatusText() const;

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void done(int result) override;

private:
    // The menu bar, the tabs "ドラッグ＆ドロップの設定" and "レイアウトの指定",
    // and the status row with "ｷｬﾝｾﾙ(&Q)".
    QMenuBar* BuildMenuBar();
    QWidget* BuildSetteiTab();
    QWidget* BuildLayoutTab();
    QHBoxLayout* BuildBottomRow();
    void ModelToControls();
    void ControlsToModel();
    void SetStatus(const std::string& text);
    void StoreSettings();
    TDataLayout model_;
    TEntryDoc scratch_{0};  // the XML values when no entry window is open
    QTabWidget* tabs_ = nullptr;
    QWidget* tabSettei_ = nullptr;
    QWidget* tabLayout_ = nullptr;
    QLineEdit* fileName_ = nullptr;
    QPushButton* exec_ = nullptr;
    QCheckBox* headline_ = nullptr;
    QSpinBox* max_ = nullptr;
    QLineEdit* entry_ = nullptr;
    QLineEdit* data_ = nullptr;
    QListWidget* labels_ = nullptr;
    QListWidget* records_ = nullptr;
    QSpinBox* retsu_ = nullptr;
    QCheckBox* renban_ = nullptr;
    QCheckBox* xml_ = nullptr;
    QCheckBox* asp_ = nullptr;
    QLineEdit* value_ = nullptr;
    QLabel* status_ = nullptr;
};

TFormLayout* EnsureFormLayout();
