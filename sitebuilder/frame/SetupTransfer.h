#pragma once
// The settings window's two transfer tabs, free of widgets: the tab
// "ｼｽﾃﾑ情報" (the download list of system packages, their newest dates on
// the server, their download and the package tool) and the tab
// "ｱｯﾌﾟﾛｰﾄﾞ・ﾀﾞｳﾝﾛｰﾄﾞ" (the files of one entry for a transfer user, and the
// address of the entry's page). Both hand the FTP work to the transfer
// worker (TFtpWorkerModel), made on first use through `worker`.
// Texts and paths are Shift_JIS with "/" as separator.
#include <functional>
#include <string>
#include <vector>

#include "sitebuilder/frame/FtpWorkerModel.h"
#include "sitebuilder/frame/SetupModel.h"

struct TEntryModel;

// One line of the transfer list: a path relative to the transfer user's folder.
struct TTransferLine {
    std::string text;
    bool checked = true;
};

class TSetupTransfer : public TWorkerSettings {
public:
    explicit TSetupTransfer(TSetupModel& setup);
    TSetupTransfer(const TSetupTransfer&) = delete;
    TSetupTransfer& operator=(const TSetupTransfer&) = delete;

    TSetupModel& Setup() override { return setup_; }

    TLogSink log;
    // The settings window's status line.
    std::function<void(const std::string&)> status;
    // Something shown changed (lists, buttons, the worker's progress).
    std::function<void()> changed;
    // Pending window messages run here.
    std::function<void()> pump;
    // The transfer worker, made on first use.
    std::function<TFtpWorkerModel*()> worker;
    // The current entry window's entry (property rows and items), nullptr
    // without one. Default: the registered entry designer's current model.
    std::function<const TEntryModel*()> currentModel;
    // Starts a program without arguments (replaceable for tests).
    std::function<bool(const std::string& program)> execProgram;

    void SetStatus(const std::string& text) override;
    void Changed() override;
    // The worker once it was made (its progress shows in the status line).
    const TFtpWorkerModel* MadeWorker() const { return made_; }

    // ---- "ｼｽﾃﾑ情報" ----
    // The download list: one line per package row, and which rows are selected.
    std::vector<std::string> ListDownload;
    std::vector<bool> Selected;
    std::vector<std::string>& DownloadList() override { return ListDownload; }
    std::vector<bool>& DownloadSelection() override { return Selected; }
    bool BtSysDownloadEnabled = true;
    bool BtStopEnabled = false;
    // <system root>/Setup/Download.lst.
    std::string DownloadListPath() const;
    // Reads the list saved last; a missing file gives an empty list.
    void LoadDownloadList();
    // SaveDownloadList: writes the list; false with "Cannot Save " and the path.
    bool SaveDownloadList(std::string& message) override;
    // F8: the saved list copied to <system root>/User/Download.lst; the status
    // "コピー完了 <from> => <to>". False with the failure in the status.
    bool CopyDownloadList();
    // "最新時刻表示": the server's package list fetched and its dates merged.
    void ShowLatestTimes();
    // "ﾀﾞｳﾝﾛｰﾄﾞ": the selected packages into <system root>/Download. False
    // with the text of the message box when nothing is selected.
    bool SysDownload(std::string& box);
    // "中止": stops the worker's transfer.
    void StopDownload();
    // "全て選択".
    void SelectAll(bool on);
    // "解凍画面表示" and the unpacking after a download: the package tool.
    bool StartPackageTool() override;

    // ---- "ｱｯﾌﾟﾛｰﾄﾞ・ﾀﾞｳﾝﾛｰﾄﾞ" ----
    // The system users of the transfer-user list, in its order.
    static const std::vector<std::string>& SystemUsers();
    // The position of `user` in that list, -1 for any other text.
    static int SystemUserIndex(const std::string& user);
    static bool IsSystemUser(const std::string& user);
    // SetASPUser: the transfer-user list (logged).
    std::vector<std::string> SetASPUser();

    std::string EditASPURL;    // the provider's entry program address
    std::string EditASPEntry;  // the entry to transfer
    std::vector<TTransferLine> CkListASP;
    int Direction = -1;        // -1 none, 0 upload, 1 download
    std::string LabelASP;
    bool ListGroupVisible = true;
    bool RunEnabled() const { return Direction >= 0; }
    // "http://<host><entry program>" from the settings.
    std::string ServerAddress() const;

    // MakeUploadList: the list from the four "what" boxes, the entry field
    // and the current entry window's property rows and items; every line
    // checked.
    void MakeUploadList();
    // SetURLCGI: with a server address and an entry, the page address
    // "<server>?Parm=<user>!<entry>" (user and entry URL-encoded) into the
    // settings' EditURLCGI; otherwise it stays.
    void SetURLCGI(const std::string& server, const std::string& user, const std::string& entry);
    // The entry field changed.
    void EntryChanged(const std::string& entry);
    // The transfer user changed (the settings' EditASPUser holds it).
    void ASPUserChanged(const std::string& user);
    // The user field changed: the transfer user follows it.
    void UserChanged(const std::string& user);
    // The direction buttons.
    void SetDirection(int direction);
    // F6 in the page address: the entry's client definition joins the list.
    void AddClientDefinition();
    // "実行": the checked lines to the worker and its upload or download.
    // False with the text of the message box when refused.
    bool Execute(std::string& box);
    // The frame's "download this entry": the tab on the entry, "ﾀﾞｳﾝﾛｰﾄﾞ"
    // chosen and its list made.
    void PrepareEntryDownload(const std::string& entry);

private:
    void Log(const std::string& text) const {
        if (log) log(text);
    }
    TFtpWorkerModel* Worker();
    TSetupModel& setup_;
    TFtpWorkerModel* made_ = nullptr;
};
