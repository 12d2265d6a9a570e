#pragma once
// The settings window TFormSetup: the fields of the settings model on their
// tabs, kept in step with the model as they are edited, the save
// "設定保存(&S)", the user change, the pickers, the browser starts, the keys
// F1 (help topic), F6 (developer items) and F8, and the item-editing tab that
// acts on the current entry window. Made hidden at start; closing hides it.
#include <QMainWindow>
#include <functional>
#include <string>

#include "sitebuilder/frame/SetupModel.h"
#include "sitebuilder/frame/SetupTransfer.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QListWidget;
class QProgressBar;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TEntryWindow;

// How the settings window reaches the frame and its entry windows. The links
// are wired where the frame is made (StartBrannock); an empty link is left
// out (the window then works on its model alone).
struct TSetupLinks {
    // The system root, the user root or the user of the fields changed.
    std::function<void(const std::string& sysRoot)> sysRootChanged;
    std::function<void(const std::string& userRoot)> userRootChanged;
    std::function<void(const std::string& user)> userChanged;
    // After a user change: the site management starts again for the user.
    std::function<void()> showInitSite;
    // The current entry window, nullptr when none.
    std::function<TEntryWindow*()> currentEntry;
};

class TFormSetup : public QMainWindow {
    Q_OBJECT
public:
    // FormCreate: the window and its stored values (not yet SetupInitial).
    TFormSetup(TSetupModel& model, QWidget* owner = nullptr);
    ~TFormSetup() override;

    TSetupModel& Model() { return model_; }
    // The two transfer tabs ("ｼｽﾃﾑ情報", "ｱｯﾌﾟﾛｰﾄﾞ・ﾀﾞｳﾝﾛｰﾄﾞ").
    TSetupTransfer& Transfer() { return transfer_; }
    // The transfer tabs shown again from their model.
    void RefreshTransfer();
    // The frame's "download this entry": the window on the transfer tab with
    // the entry, "ﾀﾞｳﾝﾛｰﾄﾞ" chosen.
    void ShowEntryDownload(const std::string& entry);
    // "FTP(&F)": the worker window.
    void ShowFTP();

    // Start-up after creation with the system root the frame settled: the
    // fields from the model, the first start, SetInitEntry. Calls
    // `initEntryShow` at its end.
    void SetupInitial(const std::string& sysRoot, const std::function<void()>& initEntryShow);
    // The save button: SetteiHozon; the status bar shows the result.
    bool SetteiHozon(std::string& message);
    // The user change button.
    void UserChange();
    // Shows the window on the tab with the user field, on "システム設定" or on
    // "解析条件".
    void ShowUserTab();
    void ShowSystemTab();
    void ShowKaisekiTab();

    bool ExecBrowser(const std::string& address);
    bool ExecBrowser2(const std::string& address);

    // The frame's side; set before SetupInitial.
    TSetupLinks links;

    // The help window (another unit): tab caption and topic; none yet: the
    // status bar says so.
    std::function<void(const std::string& tab, const std::string& topic)> showHelp;

    // The fields with values, for the window and for tests.
    void ModelToControls();
    std::string StatusText() const;
    void SetStatus(const std::string& text);

    // The item-editing commands on the current entry window.
    void MoveHiddenClick();
    void ReplaceClick();
    void EntryCopyClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* Edit(QWidget* parent, const char* name, std::string TSetupModel::*field, int tag);
    QCheckBox* Check(QWidget* parent, const char* name, const char* caption, bool TSetupModel::*field,
                     int tag);
    QSpinBox* Spin(QWidget* parent, const char* name, int TSetupModel::*field, int max, int tag);
    void BuildSystemTab();
    void BuildTransferTab();
    void BuildInfoTab();
    void BuildItemTab();
    void BuildMailTab();
    // The page "解析条件": the choices, stop count and item limits of the entry analysis.
    void BuildKaisekiTab();
    void BuildUserTab();
    void BuildMenus();
    void UpdateLabels();
    void UserFieldChanged();
    void PickFile(std::string TSetupModel::*field, QLineEdit* edit);
    void FlipDeveloperItems();
    TEntryWindow* CurrentEntry() const;

    void ConnectTransfer();
    void TransferRun();
    void ModelCheckClick(bool on);

    TSetupModel& model_;
    TSetupTransfer transfer_;
    bool loading_ = false;
    QWidget* tabTransfer_ = nullptr;
    QComboBox* comboASPUser_ = nullptr;
    QLineEdit *editASPURL_ = nullptr, *editASPEntry_ = nullptr, *editURLCGI_ = nullptr;
    QListWidget *ckListASP_ = nullptr, *listDownload_ = nullptr;
    QLabel* labelASP_ = nullptr;
    QGroupBox* groupASPList_ = nullptr;
    QPushButton *btASPUp_ = nullptr, *btASPDown_ = nullptr, *btTransfer_ = nullptr;
    QPushButton *btSysDownload_ = nullptr, *btStop_ = nullptr;
    QProgressBar* transferProgress_ = nullptr;
    QLabel* transferSpeed_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QWidget* tabSystem_ = nullptr;
    QWidget* tabInfo_ = nullptr;
    QWidget* tabUser_ = nullptr;
    QLineEdit* editUser_ = nullptr;
    QWidget* tabKaiseki_ = nullptr;
    QPushButton* btSave_ = nullptr;
    QAction* menuPopup_ = nullptr;
    QButtonGroup* radioUser_ = nullptr;
    QButtonGroup* radioSelect_ = nullptr;
    QLabel* labelKumikomi_ = nullptr;
    QLabel* labelKaiseki_ = nullptr;
    QLabel* labelKumiHozon_ = nullptr;
    QPushButton* btBrowser1_ = nullptr;
    QCheckBox* checkEntryAll_ = nullptr;
    QCheckBox* checkModel_ = nullptr;
    QCheckBox* checkHinagata_ = nullptr;
    QLineEdit* editUserDir_ = nullptr;
    QLineEdit* editGazouDir_ = nullptr;
    QLineEdit* editTarget_ = nullptr;
    QLineEdit* editReplace_ = nullptr;
    QLineEdit* editCopyUser_ = nullptr;
    QLineEdit* editCopyEntry_ = nullptr;
    std::vector<std::function<void()>> toControls_;
};

// The program's settings window (nullptr before StartBrannock and after
// EndBrannock, which set it).
TFormSetup* FormSetupWindow();
void SetFormSetupWindow(TFormSetup* window);
