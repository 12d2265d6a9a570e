#pragma once
// The FTP transfer worker's logic, free of widgets: the files of a user's
// entries up and down ("ASP" transfers), the server's list of system
// packages, the packages themselves, and the server dates merged into the
// settings window's download list. The settings window's transfer tabs
// (TSetupTransfer, a TWorkerSettings) fill its list and flags and run its
// steps; the worker window TFormFTP shows it and runs the same steps by hand.
//
// Every call runs on the calling thread; the window's messages keep flowing
// through the pump hook during a call. While a call runs only Stop is taken;
// every other command is refused.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/net/Ftp.h"
#include "shared/core/Color.h"
#include "sitebuilder/frame/ProviderModel.h"

namespace reg { class TRegIniFile; }
class TSetupModel;

// Colours of the group "ネットワーク" (window colours, 0x00BBGGRR).
constexpr TColor kColorWorkerBusy = 0x00CCEEAA;  // light green
constexpr TColor kColorWorkerDone = 0x00EECCAA;  // light blue

// The remote path of a transfer line for the transfer user: "/<user>/<line>";
// a line without a "/" gets one after it.
std::string RemoteASPPath(const std::string& user, const std::string& line);

// True when `line` is a relative path whose every component is a bare name
// ("Entry/Order", "HTML/sub/a.htm"); false with the fault in `why`.
bool IsTransferLine(const std::string& line, std::string& why);

// The settings side the worker serves: the settings, the download list with
// its selection, and the status line.
class TWorkerSettings {
public:
    virtual TSetupModel& Setup() = 0;
    virtual std::vector<std::string>& DownloadList() = 0;
    virtual std::vector<bool>& DownloadSelection() = 0;
    // False with the failure in `message`.
    virtual bool SaveDownloadList(std::string& message) = 0;
    // The package tool that unpacks the downloaded packages.
    virtual bool StartPackageTool() = 0;
    virtual void SetStatus(const std::string& text) = 0;
    // Something shown changed.
    virtual void Changed() = 0;

protected:
    ~TWorkerSettings() = default;
};

class TFtpWorkerModel {
public:
    TFtpWorkerModel();
    TFtpWorkerModel(const TFtpWorkerModel&) = delete;
    TFtpWorkerModel& operator=(const TFtpWorkerModel&) = delete;

    // The settings side: roots, proxy, transfer user, download list, status.
    void Attach(TWorkerSettings* setup);
    TWorkerSettings* Setup() const { return setup_; }

    std::function<void(const std::string&)> log;
    std::function<void()> pump;
    std::function<void()> changed;
    // AddListServerDate ends by closing the worker window.
    std::function<void()> closeWindow;

    // ---- Values ----
    // The account (tab "設定"): "fmFTP.UpHost" ("name" or "name:port"),
    // "fmFTP.UpUser", "fmFTP.UpPass" (stored protected). Empty by default.
    std::string EditUpHost, EditUpUser, EditUpPass;
    std::string EditRemote = "Download.lst";
    std::string EditLocal;  // <system root>/Server.lst, set by Attach
    std::string EditEntry;
    // The transfer list (lines relative to the transfer user's folder).
    std::vector<std::string> ListASP;
    int ListMode = 1;        // 1 the transfer list, 0 system packages
    int CurListIndex = 0;    // -1 the package list next, 0.. the next row, -2 the run is over
    int Request = 0;         // 2 upload asked, 3 download asked, 4 started

    // Reads and writes the account. A stored password that cannot be
    // unprotected is logged and left empty.
    void Load(reg::TRegIniFile& r);
    bool Save(reg::TRegIniFile& r, std::string& message) const;

    // ---- What the window shows ----
    const std::string& Status() const { return status_; }
    bool Busy() const { return inCall_; }
    bool Connected() const { return session_.Connected(); }
    TColor NetworkColor() const { return color_; }
    std::int64_t ProgressMax() const { return meter_.max; }
    std::int64_t ProgressPos() const { return meter_.pos; }
    double Speed() const { return meter_.speed; }
    // The file of the transfer at hand (empty between transfers).
    const std::string& CurrentFile() const { return file_; }
    // Status texts of the session (DebugListBox).
    const std::vector<std::string>& Debug() const { return debug_; }

    // ---- Commands ----
    // "ｱｯﾌﾟﾛｰﾄﾞ" and "ﾀﾞｳﾝﾛｰﾄﾞ": the request, then ConnectFTP. False with the
    // connection's message.
    bool Upload(std::string& message);
    bool Download(std::string& message);
    // "ﾄﾞｷｭﾒﾝﾄ": one step of the package run.
    void DocumnetDownload();
    // "停止" (and the settings window's "中止"): stops the transfer at hand.
    void Stop();
    // "接続": ConnectFTP; "解除": disconnect.
    bool ConnectFTP(std::string& message);
    void Disconnect();
    // "リスト更新".
    bool ListUpdate(std::string& message);
    // Tab "FTP" "Download": the transfer list downloaded over the open connection.
    void DownloadList();

    // ---- Steps ----
    // The next line of the transfer list: local file, remote path and
    // transfer type (ASCII for text files). False past the end; a line that
    // is no transfer line, or a transfer user that is no bare name, ends the
    // list with a failure in `why`.
    bool GetNextListFile(std::string& local, std::string& remote, bool& ascii, std::string& why);
    // The package list (index -1) or the selected packages (index 0..). True
    // when a file was asked for; `fetched` tells whether every one arrived.
    bool SetLocalRemote(std::string& local, std::string& remote, bool& fetched);
    void FTPExecEnd();
    // Merges the server's package dates into the download list. False with
    // "読込エラー　" and the file name.
    bool AddListServerDate(std::string& message);

    int connectTimeoutMs = 15000;
    int transferTimeoutMs = 60000;

private:
    void Log(const std::string& text);
    void SetStatus(const std::string& text);
    void SetupStatus(const std::string& text);
    void Changed();
    bool BeginCall();
    void EndCall();
    bool Open(std::string& message);
    void ExecFTP();
    void FTPUpload();
    void FTPDownload(int listMode);
    void SystemRequest();
    // STOR / RETR of an absolute remote path (its folder entered first).
    pnet::FtpResult Put(const std::string& local, const std::string& remote, bool ascii, std::string& err);
    pnet::FtpResult Get(const std::string& remote, const std::string& local, bool ascii, std::string& err);
    bool EnterFolder(const std::string& remote, std::string& name, std::string& err);

    TWorkerSettings* setup_ = nullptr;
    pnet::FtpSession session_;
    std::string loginDir_ = "/";
    std::string status_;
    std::string file_;
    std::vector<std::string> debug_;
    TColor color_ = 0;
    TTransferMeter meter_;
    bool inCall_ = false;
    bool stop_ = false;
};
