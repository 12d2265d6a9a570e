#pragma once
// The page "外部データの指定・分析・取込" of the main window: the data file and
// its analysis, the source and target field lists, the import's range, its
// target (取込先) and "取込実行(&J)" into a text record file or the open table,
// bound to the model TImportModel and the imports of Torikomi.h and
// TorikomiDB.h.
#include <QWidget>
#include <string>

#include "datamanager/Bunseki.h"
#include "datamanager/DataModel.h"
#include "datamanager/PageHost.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
namespace tolvane {
struct TImportOptions;
struct TTableTarget;
}  // namespace tolvane

class TImportPage : public QWidget {
public:
    TImportPage(TPageHost* host, QWidget* parent);
    tolvane::TImportModel& Model() { return import_; }
    // The settings' values into the model and the controls, and back.
    void FromSettings(const tolvane::TDataSettings& s);
    void ToSettings(tolvane::TDataSettings& s) const;
    TImportTargets Targets() const;

    bool ReadDataFile(const std::string& path);
    bool BtBunsekiDataClick();  // true after a successful analysis
    // The first display analyses the file when "起動時に分析を行う" is on.
    void AnalyseAtStart();
    void BtGetFileClick();
    void Button21Click();  // "ｻﾝﾌﾟﾙ"
    // A file dropped on the window: read, true; false (with a message) for
    // a data name that is no bare name.
    bool DropFile(const std::string& path);
    // "全件": every analysed source field becomes a target of the import.
    void BtZenkenClick();
    void BtRightClick();
    void Button1Click();   // "修正(&U)"
    void Button2Click();   // "消去"
    void Button5Click();   // "削除"
    void Button7Click();   // "↑"
    void Button8Click();   // "↓"
    void Button26Click();  // "ｾｰﾌﾞ"
    void Button36Click();  // "ﾛｰﾄﾞ"
    void ImportEnable(bool visible);
    // The source field list "ListField" and the target list "ListGenerate".
    QListWidget* FieldList() const { return listField_; }
    QListWidget* GenerateList() const { return listGenerate_; }
    void RadioImportClick();
    // The import target (取込先) chosen: the controls of that target show.
    void RadioTorikomisakiClick();
    // "取込先": 0 the text base, 1 Firebird.
    void SetTorikomisaki(int target);
    // The data name changed: its file shows beside it and the reorder page follows.
    void DatanameChanged();
    void ToggleExpert();  // "改行変換" and the file kinds show or hide
    void ShowInEditor();  // "データをエディタで表示(&D)"

    // The import ("取込実行(&J)"; `toTable` for "データファイル　＝＞　テーブルへ
    // 取込") and its stop ("停止").
    bool BtImportClick(bool toTable = false);
    void BtStopClick();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildFileRows(QVBoxLayout* v);
    void BuildKindRow(QVBoxLayout* v);
    void BuildLists(QVBoxLayout* v);
    void BuildTorikomi(QVBoxLayout* v);
    void BuildImportRange(QGroupBox* group, QHBoxLayout* row);
    void BuildImportRow(QVBoxLayout* v);
    void ConnectLists();
    void ShowLists();
    void ApplyImportVisibility();
    bool NameOk(const std::string& name, const char* what);
    void OpenInEditor(const std::string& path);
    // The import's options from the controls.
    tolvane::TImportOptions ImportOptions();
    // The open table as the import's target; false (with `message`) when
    // pictures go in and the table's fields cannot be read.
    bool TableTarget(tolvane::TTableTarget& target, std::string& message);

    TPageHost* host_;
    tolvane::TImportModel import_;
    QLineEdit* editFilename_ = nullptr;
    QLineEdit* editDataname_ = nullptr;
    QLabel* labelDataname_ = nullptr;
    QGroupBox* radioImportBox_ = nullptr;
    QButtonGroup* radioImport_ = nullptr;
    QCheckBox* ckInnyoufu_ = nullptr;
    QCheckBox* ckBunseki_ = nullptr;
    QCheckBox* ckSentou_ = nullptr;
    QCheckBox* ckTsuika_ = nullptr;
    QCheckBox* ckKaigyou_ = nullptr;
    QListWidget* listField_ = nullptr;
    QListWidget* listGenerate_ = nullptr;
    QLineEdit* editValue_ = nullptr;
    QPushButton* btRight_ = nullptr;
    QPushButton* btZenken_ = nullptr;
    QPushButton* btClear_ = nullptr;
    QPushButton* btModify_ = nullptr;
    QPushButton* btUp_ = nullptr;
    QPushButton* btDown_ = nullptr;
    QPushButton* btDelete_ = nullptr;
    QPushButton* btSave_ = nullptr;
    QPushButton* btLoad_ = nullptr;
    QGroupBox* groupTorikomi_ = nullptr;
    QGroupBox* radioTorikomisakiBox_ = nullptr;
    QButtonGroup* radioTorikomisaki_ = nullptr;
    QPushButton* btTableLayout_ = nullptr;
    QPushButton* btEntryInfo_ = nullptr;
    QPushButton* btImportExec_ = nullptr;
    // The import's range, stop, speed-up and editor button.
    QCheckBox* checkZenken_ = nullptr;
    QSpinBox* spFrom_ = nullptr;
    QSpinBox* spTo_ = nullptr;
    QPushButton* btStop_ = nullptr;
    QCheckBox* ckSpeedup_ = nullptr;
    QPushButton* btEditor_ = nullptr;
};
