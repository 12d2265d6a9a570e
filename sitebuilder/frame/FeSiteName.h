#pragma once
// The site list window "サイト名一覧" (TFormSiteName): the system and user
// sites in one list, their editing through the site definition dialog, the
// saves of both lists, and the lookup GetSiteName that the frame, the trees,
// the wizard and the transfer windows use. Made on first use, kept for the
// whole run; shown modally. Its rows and the held site live in TSiteList.
#include <QDialog>
#include <string>

#include "sitebuilder/frame/SiteList.h"

class QLabel;
class QPushButton;
class QTreeWidget;

// Modal results: "探索実行" 1 (the user list saved), "終了(&C)" 6 (saved), a
// double click or Enter on a row 6 (not saved), "ｷｬﾝｾﾙ(&Q)" 2.
class TFormSiteName : public QDialog {
    Q_OBJECT
public:
    explicit TFormSiteName(QWidget* owner = nullptr);

    TSiteList& Model() { return model_; }

    // The model's LoadSiteInfo, then the list shows the rows.
    bool LoadSiteInfo(int mode, const std::string& user);
    bool GetSiteName(const std::string& name, int& type, std::string& basePath, std::string& startPage,
                     std::string& id) {
        return model_.GetSiteName(name, type, basePath, startPage, id);
    }
    // The list shows the model's rows.
    void Refresh();

    // The commands.
    void EditClick();
    void NewClick();
    void DeleteClick();
    void SaveSystemClick();
    void SaveAndEnd(int result);

    std::string StatusText() const;

    void done(int result) override;

private:
    void SelectionChanged();
    void SelectRow(int row);
    // The dialog's values into the row (-1: a new row), which is selected.
    void TakeDialog(int row);
    void SetStatus(const std::string& text);

    TSiteList model_;
    bool ready_ = false;
    QTreeWidget* list_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* btExec_ = nullptr;
    QPushButton* btEdit_ = nullptr;
    QPushButton* btDelete_ = nullptr;
};

// The one site list window (made on first use).
TFormSiteName* EnsureFormSiteName();
