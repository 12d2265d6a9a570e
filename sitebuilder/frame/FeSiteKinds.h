#pragma once
// Three small windows of site management, each made on first use and kept:
// the material kinds "素材の種類の設定" (TFormExtent), the user list "ユーザー"
// (TFormUserList) and the model list "モデル一覧" (TFormModel). Their rows
// live in the display-free lists of sitebuilder/site.
#include <QDialog>
#include <functional>
#include <string>

#include "sitebuilder/site/SiteKinds.h"
#include "sitebuilder/site/SiteViews.h"
#include "sitebuilder/site/UserList.h"

class QLineEdit;
class QListWidget;
class QTreeWidget;

// Geometry in the registry section "Window" under the window's value stem.
class TGeometryDialog : public QDialog {
public:
    TGeometryDialog(QWidget* owner, const char* stem);
protected:
    void done(int r) override;
private:
    std::string stem_;
};

// Modal results: "閉じる(&C)" 1 (saved, tables built), "ｷｬﾝｾﾙ(&E)" 2.
class TFormExtent : public TGeometryDialog {
    Q_OBJECT
public:
    explicit TFormExtent(QWidget* owner = nullptr);
    TExtentList& List() { return list_; }
    // The folder of "Extent.mst" (<system root>/Setup/).
    std::string Folder;
    std::string File() const { return Folder + "Extent.mst"; }
    bool LoadExtent(std::string& message);
    // The program's material (素材) extension tables rebuilt from the list.
    void SetTargetSozai();
    bool SaveExtent(std::string& message);
    void AddClick();
    void EditClick();
    void DeleteClick();
    void CloseClick();
private:
    void Show();
    TExtentList list_;
    QTreeWidget* view_ = nullptr;
    QLineEdit* editShurui_ = nullptr;
    QLineEdit* editExtent_ = nullptr;
    int selected_ = -1;
};

// Modal results: "完了(&C)" 1 (saved), "ｷｬﾝｾﾙ" 2.
class TFormUserList : public TGeometryDialog {
    Q_OBJECT
public:
    explicit TFormUserList(QWidget* owner = nullptr);
    std::string SysRoot;
    std::string File() const { return SysRoot + "/User/UserList.dat"; }
    TUserList& List() { return list_; }
    void Initial();
    bool LoadCheckList(std::string& message);
    bool MakeUserList();
    bool SaveCheckList(std::string& message);
private:
    void Show();
    void Take();
    TUserList list_;
    QListWidget* view_ = nullptr;
};

// Modal results: "OK", a double click or Enter 1; "キャンセル" 2.
class TFormModel : public TGeometryDialog {
    Q_OBJECT
public:
    explicit TFormModel(QWidget* owner = nullptr);
    void ListModels(const TSiteModel& model);
    const std::vector<TModelRow>& Rows() const { return rows_; }
    // The selected row (-1: none).
    int Selected() const;
    // "説明表示": receives the array and record of the selected row.
    std::function<void(int array, int index)> showModel;
private:
    std::vector<TModelRow> rows_;
    QListWidget* view_ = nullptr;
};

TFormExtent* EnsureFormExtent();
TFormUserList* EnsureFormUserList();
TFormModel* EnsureFormModel();
