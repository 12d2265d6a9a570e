#pragma once
// The FTP transfer worker window TFormFTP: a thin view of TFtpWorkerModel.
// The buttons "ｱｯﾌﾟﾛｰﾄﾞ", "ﾀﾞｳﾝﾛｰﾄﾞ", "ﾄﾞｷｭﾒﾝﾄ" and "停止" in the group
// "ネットワーク", the tab "FTP" (the package list's names, connect,
// disconnect, list update, download of the transfer list, the session's
// status texts) and the tab "設定" (the account). Made once on first use
// (EnsureFormFTP); the settings window runs its steps and "FTP(&F)" shows it.
#include <QMainWindow>
#include <functional>
#include <string>

#include "sitebuilder/frame/FtpWorkerModel.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;

class TFormFTP : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormFTP(QWidget* owner = nullptr);
    ~TFormFTP() override;

    TFtpWorkerModel& Model() { return model_; }

    // The entry chooser of "エントリ(&R)": true with the chosen user and entry
    // (default: the entry list as chooser).
    std::function<bool(std::string& user, std::string& entry)> chooseEntry;
    // The chosen entry's user becomes the program's current user.
    std::function<void(const std::string& user)> setCurrentUser;

    // The fields shown again from the model.
    void ModelToControls();
    void Refresh();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ToModel();
    void Press(QPushButton* button);
    void EntryClick();

    TFtpWorkerModel model_;
    int debugShown_ = 0;
    QGroupBox* network_ = nullptr;
    QPushButton *btUpload_ = nullptr, *btDownload_ = nullptr, *btDocument_ = nullptr, *btStop_ = nullptr;
    QLineEdit *editEntry_ = nullptr, *editRemote_ = nullptr, *editLocal_ = nullptr;
    QLineEdit *editUpHost_ = nullptr, *editUpUser_ = nullptr, *editUpPass_ = nullptr;
    QListWidget* debugListBox_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel *statusText_ = nullptr, *fileText_ = nullptr, *speedText_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QWidget* tabFTP_ = nullptr;
};

// The window, made on first use and kept for the run (owned by the main
// window).
TFormFTP* EnsureFormFTP();
// The window when it was made, else nullptr.
TFormFTP* FormFTP();
