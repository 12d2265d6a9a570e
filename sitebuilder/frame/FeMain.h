#pragma once
// The site builder's frame "Kelvodra Marrowby" (TFormMenu): its creation with
// the system root, the user root, its registry values, the history menus and
// the command line; the first show; the entry windows in their slots; the
// closing that stores placement and history. The start-up of the whole
// program is StartBrannock.
#include <QMainWindow>
#include <functional>
#include <string>
#include <vector>

#include "shared/gui/Forms.h"
#include "shared/core/ColorList.h"
#include "sitebuilder/frame/EntryWindow.h"
#include "sitebuilder/frame/MainModel.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QTabWidget;
class QToolButton;
class TFormSetup;
class TSiteTrees;
class TSiteCommands;
class TSiteShow;
class TSetupModel;

class TFormMenu : public QMainWindow {
    Q_OBJECT
public:
    // FormCreate: roots, registry values, history menus, Initial (with the
    // command line `args`, the arguments after the program name).
    TFormMenu(const std::string& programDir, const std::vector<std::string>& args);
    ~TFormMenu() override;

    // ---- Program-wide values ----
    std::string SysRoot, UserRoot, User, pbUserDir, SiteDir;
    TStartArgs Start;
    TMainSettings Settings;
    TRireki SiteRireki, EntryRireki;
    TFormSlots<TEntryWindow> Slots;
    // The program's colour list: every colour an entry read puts back.
    TColorList Colors;
    bool GuideFlag = false;

    // The data manager's hand-over (window commands); none yet: it reports so.
    std::function<bool(const std::string& argument, std::string& message)> fromDataToEntry;

    void SetMainCaption();
    // The settings window's start-up calls this with the start user and entry.
    void InitEntryShow(const std::string& user, const std::string& entry);
    // Opens an entry window for the user's entry in the lowest free slot (the
    // registered designer's window, else the placeholder); nullptr with a
    // message in panel 3 when it cannot.
    TEntryWindow* ShowEntry(const std::string& user, const std::string& entry);
    QMdiArea* MdiArea() const { return mdi_; }
    // The site-management start: current user, user folder, path list, and
    // the site list of the user.
    void ShowInitSite();
    void RirekiSaveSite(const std::string& site);
    void RirekiSaveEntry(const std::string& user, const std::string& entry);
    // Panel i (0..4) of the status bar.
    void SetPanel(int i, const std::string& text);
    std::string PanelText(int i) const;
    void SetSiteMode(bool site);
    // The ten site trees over the site model.
    TSiteTrees* SiteTrees() const { return siteTrees_; }
    // The member views beside the entry-window area.
    TSiteShow* SiteShow() const { return siteShow_; }
    // The site boxes, the site choice and the site commands.
    TSiteCommands* SiteCommands() const { return siteCommands_; }
    bool SiteMode() const;
    // The entry quick-edit on a user and entry (also what the entry window's
    // "簡易編集(&K)" reaches through the frame services).
    void KanniHenshuu(const std::string& user, const std::string& entry);

    QAction* MenuRirekiSite(int i) const { return menuSite_[i]; }
    QAction* MenuRirekiEntry(int i) const { return menuEntry_[i]; }

protected:
    // The hint of the control under the mouse pointer shows in panel 0.
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Initial(const std::vector<std::string>& args);
    void BuildMenus();
    void BuildControls();
    void FormShow();
    void FormClose();
    void ShowRireki(TRireki& list, QAction* const* items);
    void MenuRirekiSiteClick(int tag);
    void MenuRirekiEntryClick(int tag);

    bool shown_ = false;
    bool closed_ = false;
    QAction* menuSite_[10] = {};
    QAction* menuEntry_[10] = {};
    QLabel* panels_[5] = {};
    QMdiArea* mdi_ = nullptr;
    QToolButton* btSite_ = nullptr;
    QToolButton* btEntry_ = nullptr;
    QComboBox* comboSite1_ = nullptr;
    QComboBox* comboSite2_ = nullptr;
    QComboBox* comboEntry_ = nullptr;
    QLineEdit* editEntry_ = nullptr;
    QTabWidget* pageCon_ = nullptr;
    QTabWidget* pageCon2_ = nullptr;
    TSiteTrees* siteTrees_ = nullptr;
    TSiteShow* siteShow_ = nullptr;
    TSiteCommands* siteCommands_ = nullptr;
};

// The program's frame and settings window (nullptr before StartBrannock).
TFormMenu* FormMenu();
TFormSetup* FormSetupWindow();
// The settings model (nullptr before StartBrannock).
TSetupModel* SetupModel();
// The current entry window, nullptr when none.
TEntryWindow* CurrentEntryWindow();

// The start-up of the site builder: the log window, the frame, the settings
// window (first start, start entries), then the frame's first show. The
// program folder is where "Setup.dat" lies and the root rule starts.
TFormMenu* StartBrannock(const std::string& programDir, const std::vector<std::string>& args);
// Frees the frame and the settings window (the end of a run, or of a test).
void EndBrannock();
