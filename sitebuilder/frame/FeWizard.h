#pragma once
// The site wizard "サイト・ウィザード" (TFormWizard): its pages, one visible at a
// time, the detail text of the current page, and the buttons that run the
// page machine of TWizard on the frame. Made once on first use
// (EnsureFormWizard), shown non-modally; it keeps its page and values
// between showings.
#include <QWidget>
#include <memory>
#include <string>

#include "sitebuilder/frame/Wizard.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

class TFormWizard : public QWidget {
    Q_OBJECT
public:
    explicit TFormWizard(QWidget* owner = nullptr);
    ~TFormWizard() override;

    TWizard& Wizard() { return *wizard_; }
    TWizardState& State() { return wizard_->s; }

    // The controls into the state and back; the parts the choices show.
    void ControlsToState();
    void StateToControls();
    // "進む(&G)".
    void BtExecClick();
    // Page `page` becomes current: its tab alone shown, description and
    // detail text loaded.
    void SetPage(int page);
    // The import of the data manager's hand-over (make tree record false).
    bool ImportExternal(const std::string& entry, const std::string& layoutFile, std::string& message);
    // "詳細説明(F1)" pressed or released.
    void SetDetail(bool shown);
    std::string StatusText() const;
    // A note of another window (the form importer's end) after the status.
    void AddStatus(const std::string& note);
    std::string DetailText() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Build();
    void Initial();
    void ApplyShown();
    void LoadDetail();
    void SetStatus(const std::string& text);
    void ModelSelect();
    void LayoutSelect();
    // Back in front of the frame after a step or one of its dialogs.
    void ToFront();
    void SaveSettings();

    std::unique_ptr<TWizardHost> host_;
    std::unique_ptr<TWizard> wizard_;
    bool loading_ = false;
    int detailHeight_ = 144;
    QWidget* header_ = nullptr;
    QLineEdit* editDoc_ = nullptr;
    QLabel* hint_ = nullptr;
    QTabWidget* pageCon_ = nullptr;
    QPlainTextEdit* memoDetail_ = nullptr;
    QLabel* status_ = nullptr;
    QButtonGroup *radioShori_ = nullptr, *radioSite_ = nullptr, *radioSite2_ = nullptr;
    QWidget *boxSite_ = nullptr, *boxSite2_ = nullptr;
    QCheckBox* ckSiteTouroku_ = nullptr;
    QGroupBox* groupTaishou_ = nullptr;
    QPushButton *btSentaku_ = nullptr, *btShinki_ = nullptr, *btBack_ = nullptr, *btDetail_ = nullptr;
    QLineEdit* editSiteName_ = nullptr;
    QLabel* siteLabels_[7] = {};
    QGroupBox *groupModel_ = nullptr, *groupOrg_ = nullptr;
    QLineEdit *editModel_ = nullptr, *editOrgUser_ = nullptr, *editOrgEntry_ = nullptr;
    QCheckBox* checks_[5] = {};
    QLabel* checkNotes_[5] = {};
    QLineEdit *editTaishou_ = nullptr, *editSysName_ = nullptr;
    QSpinBox* spKeta_ = nullptr;
    QCheckBox* ckTorikomi_ = nullptr;
    QLineEdit *editLayout_ = nullptr, *editTrEntry_ = nullptr;
    QCheckBox* checkNamazu_ = nullptr;
    QGroupBox* groupNamazu_ = nullptr;
    QLineEdit* editSaveDir_ = nullptr;
};

TFormWizard* EnsureFormWizard();
// The frame's wizard start for a site (the upper site box's site).
void ShinkiModelWizard(const std::string& site);
// Registers the wizard's import for the data manager's hand-over unless a
// port is registered already.
void RegisterWizardPort();
