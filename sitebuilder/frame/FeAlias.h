#pragma once
// The site definition dialog "サイト名　(転送) 指定" (TFormAlias): one site's
// name, identifier, kind, type, base path and start page, and on the tab
// "転送条件" its transfer server, user, password (masked) and folder. Made on
// first use, owned by the frame, and edited against the site list its
// opener gives. "OK" checks the values against that list
// (TSiteList::CheckAlias), looks the name up and ends with 1; "ｷｬﾝｾﾙ" ends
// with 2.
#include <QDialog>
#include <string>

#include "sitebuilder/frame/SiteList.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormAlias : public QDialog {
    Q_OBJECT
public:
    explicit TFormAlias(QWidget* owner = nullptr);

    TAliasModel& Alias() { return alias_; }
    // The list whose folders, names and identifiers the dialog checks against.
    void SetSites(TSiteList& sites) { sites_ = &sites; }
    // The row being edited (-1: a new site), for the check of the name.
    int EditRow = -1;

    void ModelToControls();
    void ControlsToModel();

    void OkClick();
    void ClearClick();
    void LocalPathClick();
    void PasteClick();
    void TypeClick(int type);
    // ExecPageKijun: the typed name looked up in the site list.
    void ExecPageKijun(const std::string& name);

    void done(int result) override;

private:
    TAliasModel alias_;
    TSiteList* sites_ = nullptr;
    QLineEdit *name_, *id_, *local_, *path_, *server_, *user_, *passwd_, *folder_;
    QButtonGroup *kind_, *type_;
    QLabel* labelPath_;
    QPushButton* btPaste_;
};

// The dialog, made on first use, edited against `sites`.
TFormAlias* EnsureFormAlias(TSiteList& sites);
