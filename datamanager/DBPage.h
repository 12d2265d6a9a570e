#pragma once
// The page "データベースの設定 (Firebird)" of the main window: the table box
// above the pages "基本設定" (the connection), "テーブル新規作成" (the field
// list and its editor), "フィールド設定" (the field display), "テーブル指定"
// (the table view) and "SQL", and the menus "データベース(&B)" and
// "フィールド定義(&F)", bound to the model TDbModel over the module TDM.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "datamanager/DataModel.h"
#include "datamanager/DbTable.h"

class QAction;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QImage;
class QLabel;
class QLayout;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;
class TDBGrid;
class TDBGridModel;
class TDM;
class TPageHost;

class TDBPage : public QWidget {
public:
    // The pages of its page control, in order.
    enum Tab : int { kBasic = 0, kCreate, kField, kView, kSQL };
    TDBPage(TPageHost* host, TDM& dm);
    ~TDBPage() override;
    tolvane::TDbModel& Model() { return *db_; }

    // The menus "データベース(&B)" and "フィールド定義(&F)" on the menu bar.
    void AddMenus(QMenuBar* bar);
    // "SQL表示": the commands write their SQL instead of running it.
    QAction* SqlShow() const { return sqlShow_; }
    // The settings' values into the model and the controls, and back.
    void FromSettings(const tolvane::TDataSettings& s);
    void ToSettings(tolvane::TDataSettings& s);
    // The database box takes `path` while it is empty.
    void DefaultDatabase(const std::string& path);
    void ToggleJouken();  // "条件の保存/読込" shows or hides
    std::string TableName() const;  // the table box

    void BtConnectClick(int tag);
    void BtLayoutClick();       // "ﾚｲｱｳﾄ取込"
    void BtTableLayoutClick();  // "テーブルレイアウト作成"
    void BtEntryLayoutClick();  // "エントリ生成情報作成"
    bool BtTableClick();        // "テーブル作成"; true when the table was made
    void BtOpenClick();         // "OPEN"
    void BtCloseClick();        // "CLOSE"
    void BtHyoujiClick();       // "表示"
    void BtHanneiClick();       // "設定保存"

    // What an import into the open table uses: the controls into the model,
    // the picture mark "画像有り", the picture box, the grid.
    void DbFromControls();
    bool Pictures() const;
    void ShowPicture(const QImage& image);
    TDBGrid* Grid() const { return grid_; }
    void GridFollowsTable();

    // The page control shows `tab`.
    void ShowTab(Tab tab);
    // "定義保存" clicked.
    void ClickDefSave();
    // A field through the editor and "追加": named `name`, of the type box's
    // item `type`, of `size` (-1 keeps the size box), with or without kanji;
    // neither required nor primary.
    void AddEditorField(const std::string& name, int type, int size, bool kanji);
    // The display list "CkListMain".
    QTableWidget* FieldGrid() const { return ckListMain_; }

private:
    void BuildTopRow(QVBoxLayout* v);
    void BuildBasicTab();
    void BuildCreateTab();
    void BuildFieldEditor(QWidget* tab, QLayout* l);
    void BuildFieldButtons(QWidget* tab, QLayout* l);
    void BuildFieldTab();
    void BuildViewTab();
    void BuildSqlTab();
    tolvane::TFieldRow RowOfEditor() const;
    void DisplayFromControls();
    void DbToControls();
    void ShowFieldList();
    void ShowFieldDisplay();
    QAction* DbMenu(QAction* action, const char* name, std::function<bool(std::string&)> op, int panel);
    void DbMenuEnabling();

    TPageHost* host_;
    std::unique_ptr<tolvane::TDbModel> db_;
    QTabWidget* pageDB_ = nullptr;
    QPushButton* btAdd_ = nullptr;
    QPushButton* btDefSave_ = nullptr;
    QLineEdit* editServerName_ = nullptr;
    QLineEdit* editDatabase_ = nullptr;
    QLineEdit* editDBUser_ = nullptr;
    QLineEdit* editPassword_ = nullptr;
    QToolButton* btConnect_ = nullptr;
    QToolButton* btKaijo_ = nullptr;
    QComboBox* comboTable_ = nullptr;
    QCheckBox* ckDatabase_ = nullptr;
    QTreeWidget* lView_ = nullptr;
    QLineEdit* editFieldName_ = nullptr;
    QComboBox* comboType_ = nullptr;
    QCheckBox* ckHissu_ = nullptr;
    QSpinBox* spSize_ = nullptr;
    QSpinBox* spNumber_ = nullptr;
    QCheckBox* ckPrimaryKey_ = nullptr;
    QCheckBox* ckKanji_ = nullptr;
    QCheckBox* ckGazou_ = nullptr;
    QLabel* imageH_ = nullptr;
    QSpinBox* spStSize_ = nullptr;
    QTableWidget* ckListMain_ = nullptr;
    QSpinBox* spStDisp_ = nullptr;
    QLineEdit* editHyouji_ = nullptr;
    QCheckBox* ckJouken_ = nullptr;
    QLineEdit* editJouken_ = nullptr;
    QPushButton* btHannei_ = nullptr;
    QPlainTextEdit* memo1_ = nullptr;
    QLineEdit* editSQL_ = nullptr;
    TDBGrid* grid_ = nullptr;
    TDBGridModel* gridModel_ = nullptr;
    QAction* sqlShow_ = nullptr;
    QAction* menuTableEmpty_ = nullptr;
    QAction* menuTableDrop_ = nullptr;
    QAction* menuFieldAdd_ = nullptr;
    QAction* menuFieldDrop_ = nullptr;
};
