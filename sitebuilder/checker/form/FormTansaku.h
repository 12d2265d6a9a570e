#pragma once
// The site exploration dialog TFormTansaku ("サイト探索"): what a crawl
// explores (a local folder with its start HTML, or a start URL), the site's
// identifier and save folder and the crawl's options; its start hands over
// to the crawl window. Made once on first use (EnsureFormTansaku).
#include <QMainWindow>
#include <functional>
#include <string>

#include "sitebuilder/checker/TansakuStart.h"
#include "sitebuilder/frame/CheckerPort.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;

class TFormTansaku : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormTansaku(QWidget* owner = nullptr);

    TTansakuValues& Values() { return v_; }
    // Prepared for a site by the main window (TansakuJikkou).
    void Prepare(const TTansakuRequest& request);
    void ValuesToControls();
    void ControlsToValues();
    // "探索実行(&G)": false when it stopped before the hand-over.
    bool StartClick();
    void ClearClick();
    void PasteClick();
    void IndexClick();
    std::string StatusText(int panel) const;

    // The main window's index build of tree tag 0 ("MakeNamazu") and its
    // site list (unset: the main window's MakeNamazu and its first site box).
    std::function<bool(std::string& message)> makeNamazu;
    std::function<void(const std::string& name)> addSite;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void SetStatus(int panel, const std::string& text);

    TTansakuValues v_;
    QTabWidget* pages_;
    QLineEdit *editSiteName_, *editSaveDir_, *editKensakuDir_, *editRoot_, *editHTML_, *editPath_, *editHost_,
        *editURL_;
    QLabel* labelType_;
    QCheckBox *checkGazou_, *checkNamazu_, *checkJouchou_, *checkCGIExpand_, *checkURL_, *checkPath_,
        *ckDownHTML_, *ckDownImage_;
    QSpinBox* spKaisou_;
    QLabel* panels_[2] = {};
};

TFormTansaku* EnsureFormTansaku();
