#pragma once
// The provider transfer window "プロバイダーへの転送" (TFormProvider): a thin
// view of TProviderModel. The site's local folder on the left, the
// provider's remote folder on the right, the transfer buttons between them;
// the tab "詳細条件" holds the progress bar, the proxy settings and the
// connection trace. Made once on first use (EnsureFormProvider) and shown
// non-modally; its placement and options live in the registry.
#include <QMainWindow>
#include <functional>
#include <string>

#include "sitebuilder/frame/ProviderModel.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QAction;

class TFormProvider : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormProvider(QWidget* owner = nullptr);
    ~TFormProvider() override;

    TProviderModel& Model() { return model_; }

    // ShowSiteFolder: takes the site (the held site of the site list) and
    // shows the window on the tab "ファイル転送".
    void ShowSiteFolder(const TProviderSite& site);

    // "CGIプロバイダー(&P)" runs this (the frame's entry upload); the menu item
    // stays disabled while it is empty.
    void SetEntryUpload(std::function<void()> entryUpload);
    // "サイト名" runs the chooser (the frame's site list; false when
    // cancelled) and shows the chosen site; the button stays disabled while
    // it is empty.
    void SetSiteChooser(std::function<bool(TProviderSite&)> chooser);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildControls();
    void ToModel();
    void Refresh();
    void RefreshLists();
    // The local folder's members with their size, kind and date.
    void FillShellView();
    void ShowError(const std::string& text);
    std::vector<std::string> SelectedLocal() const;
    std::vector<int> SelectedRemote() const;

    void ConnectClick();
    void DisconnectClick();
    void UploadClick();
    void DownloadClick();
    void DeleteClick();
    void MakeDirClick();
    void ChangeDirClick();
    void BackClick();
    void FolderClick();

    TProviderModel model_;
    std::function<void()> entryUpload_;
    std::function<bool(TProviderSite&)> siteChooser_;
    int listsShown_ = -1;
    int traceShown_ = 0;
    QAction* menuCgi_ = nullptr;
    QFrame* header_ = nullptr;
    QLabel* labelSiteName_ = nullptr;
    QLineEdit *editUpHost_ = nullptr, *editUpUser_ = nullptr, *editUpPass_ = nullptr;
    QLineEdit *editUpFolder_ = nullptr, *editCurFolder_ = nullptr;
    QLineEdit *editIPAddress_ = nullptr, *editPort_ = nullptr;
    QCheckBox *ckPassive_ = nullptr, *ckTransfer_ = nullptr, *checkProxy_ = nullptr, *traceCheck_ = nullptr;
    QPushButton *btSite_ = nullptr, *btConnect_ = nullptr, *btDisconnect_ = nullptr;
    QPushButton *btUpload_ = nullptr, *btDownload_ = nullptr, *btStop_ = nullptr;
    QPushButton *btChangeDir_ = nullptr, *btMakeDir_ = nullptr, *btBack_ = nullptr, *btFolder_ = nullptr;
    QPushButton *btDelete_ = nullptr, *btLocalUp_ = nullptr, *btLocalRefresh_ = nullptr;
    // The local folder view; its column widths live in "fmProvider.ShView%d".
    QTreeWidget* shellView_ = nullptr;
    std::string shellFolder_;
    QListWidget *listRemote_ = nullptr, *debugListBox_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel *statusText_ = nullptr, *speedText_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QWidget* tabTransfer_ = nullptr;
    QSplitter* split_ = nullptr;
    int siteWidth_ = 0;  // "fmProvider.SiteWidth" until the first show
};

// The window, made on first use and kept for the run (owned by the main
// window).
TFormProvider* EnsureFormProvider();
