#pragma once
// The provider transfer window's logic, free of widgets: the site's local
// folder on one side, the provider's current remote folder on the other, the
// FTP session between them, and every value the window TFormProvider shows.
// Texts and paths are Shift_JIS with "/" as separator.
//
// While a call of the session runs, the window's messages keep flowing
// through the pump hook; in that time the model only takes a stop and a
// disconnect request (Stop, Disconnect) and refuses every other command. A
// disconnect asked for during a call is carried out when the call returns.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/net/Ftp.h"
#include "shared/core/Color.h"
#include "shared/core/SettingRows.h"

namespace reg { class TRegIniFile; }

// The site the window opens on, handed in by the caller (the held site of
// the site list).
struct TProviderSite {
    std::string name;      // shown in LabelSiteName
    std::string host;      // transfer server, "name" or "name:port"
    std::string user;      // transfer user
    std::string password;  // transfer password
    std::string folder;    // transfer folder on the server
    std::string basePath;  // the site's local folder (or a start file in it)
};

// One line of a remote listing: a Unix line (a ten-character mode such as
// "-rw-r--r--" or "drwxr-xr-x" first, the name after eight fields, blanks
// inside it kept; a link's name ends before " -> ") or a DOS line (a date
// first, then the time and "<DIR>" or a size, then the name). False for any
// other line (the "total" line of a Unix listing).
bool ParseListLine(const std::string& line, bool& isDir, std::string& name);

// A line of the remote list as the window shows it.
struct TRemoteLine {
    std::string shown;    // the listing line (CP932)
    bool isDir = false;
    std::string name;     // the entry's name (CP932)
    bool nameOk = false;  // the listed name was UTF-8 with a CP932 form
};

enum class TProviderState { Idle, NotConnected, Connecting, Connected };

// Header colours of the states (window colours, 0x00BBGGRR).
constexpr TColor kColorConnecting = 0x00F0FBFF;    // cream
constexpr TColor kColorConnected = 0x00F0CAA6;     // sky blue
constexpr TColor kColorDisconnected = 0x00C0DCC0;  // money green

// A server field: "name" or "name:port", "[v6]" or "[v6]:port"; the port
// defaults to 21. False for an empty name or a port that is not 1..65535.
bool SplitFtpHost(const std::string& text, std::string& host, int& port);

// The progress of one transfer as the transfer windows show it: bar
// position and maximum, and the speed in KB/s since its start.
class TTransferMeter {
public:
    std::int64_t max = 0, pos = 0;
    double speed = 0;
    // A transfer begins; `expected` is its size when known (else 0).
    void Begin(std::int64_t expected);
    // `bytes` moved so far. Once a second it gives the log line of the
    // speed ("Download speed 1.23 KB/s", "Uploade speed ..."), else "".
    std::string Work(pnet::FtpDirection dir, std::int64_t bytes);
    void End();

private:
    double start_ = 0, lastLog_ = 0;
};

// "テキストモード": the files sent as ASCII (TYPE A) while it is on; every
// other file travels in binary.
bool IsTextTransferName(const std::string& name);

class TProviderModel {
public:
    TProviderModel();

    std::function<void(const std::string&)> log;
    // Pending window messages run here during every call.
    std::function<void()> pump;
    // Something the window shows changed (status, lists, progress, state).
    std::function<void()> changed;

    // ---- Values of the controls ----
    std::string LabelSiteName;
    std::string EditUpHost, EditUpUser, EditUpPass;
    std::string EditUpFolder = "/";
    std::string EditCurFolder;  // the current local folder
    // Stored: each a row of Rows (section, key, default); the constructor
    // puts the defaults in.
    bool CkPassive, CkTransfer, CheckProxy;
    std::string EditIPAddress, EditPort;
    bool TraceCheckBox = false;

    // The stored values in the order Save writes them.
    static const std::vector<TSettingRow<TProviderModel>>& Rows();
    void Load(reg::TRegIniFile& r);
    // False with the registry's message at the first value that fails.
    bool Save(reg::TRegIniFile& r, std::string& message) const;

    // ---- What the window shows ----
    TProviderState State() const { return state_; }
    bool Connected() const { return state_ == TProviderState::Connected; }
    // The header colour of the state; 0 before the first connection.
    TColor HeaderColor() const;
    bool Busy() const { return inCall_; }
    const std::string& Status() const { return status_; }
    const std::vector<TRemoteLine>& Remote() const { return remote_; }
    const std::vector<pfs::DirEntry>& Local() const { return local_; }
    const std::vector<std::string>& Trace() const { return trace_; }
    std::int64_t ProgressMax() const { return meter_.max; }
    std::int64_t ProgressPos() const { return meter_.pos; }
    double Speed() const { return meter_.speed; }  // KB/s of the running or last transfer
    // Grows whenever the remote list, the local list or the trace changes.
    int ListsVersion() const { return listsVersion_; }
    bool StopPending() const { return stop_; }
    bool DisconnectPending() const { return disconnectAfter_; }

    // ---- Commands ----
    // ShowSiteFolder: the site's values into the controls; the local folder
    // is its base path (or the parent of a start file); a remote folder gets
    // a leading "/". Then the status "接続対象サイト：<name> / <host>".
    void ShowSiteFolder(const TProviderSite& site);
    // "接続" (ConnectProvider): connects, changes to EditUpFolder and lists
    // it. False with the text of the error box ("ERROR " and the cause).
    bool Connect(std::string& errorBox);
    // "解除": during a call, stops it and disconnects when it returns;
    // otherwise QUIT, an empty remote list and "接続解除".
    void Disconnect();
    // "停止": stops the running transfer; nothing when none runs.
    void Stop();
    // ChangeRemoteDir: CWD, PWD into EditUpFolder, LIST into the remote list.
    // False with the session's message (the remote list keeps its lines).
    bool ChangeRemoteDir(const std::string& folder, std::string& message);
    // "戻る", "ﾌｫﾙﾀﾞｰ" (a folder line of the remote list).
    bool RemoteBack(std::string& message);
    bool EnterRemote(int row, std::string& message);
    // "ｱｯﾌﾟﾛｰﾄﾞ": the named files of the current local folder; a name that is
    // no file there is logged " Not Found:". The number stored.
    int Upload(const std::vector<std::string>& names);
    // "ﾀﾞｳﾝﾛｰﾄﾞ": the file lines given (rows of the remote list) into the
    // current local folder. The number of names tried.
    int Download(const std::vector<int>& rows);
    // "削除": RMD for a folder line, DELE for a file line.
    bool Delete(int row);
    // "ﾌｫﾙﾀﾞｰ作成" with the name the input box gave; an empty name does nothing.
    bool MakeFolder(const std::string& name, std::string& message);

    // ---- Local view ----
    // The folder whose files are shown, uploaded and downloaded into. False
    // (status "フォルダー名が不正です " and the folder) when it is none.
    bool SetLocalFolder(const std::string& folder);
    bool LocalUp();
    void RefreshLocal();

    pnet::FtpSession& Session() { return session_; }
    // The session's time-outs (tests shorten them).
    int connectTimeoutMs = 15000;
    int transferTimeoutMs = 60000;

private:
    void Log(const std::string& text);
    void SetStatus(const std::string& text);
    void Changed();
    void FillRemote(const std::vector<std::string>& lines);
    bool Relist(std::string& message);
    bool BeginCall();
    void EndCall();
    void Dropped();
    void CloseConnection();

    pnet::FtpSession session_;
    TProviderState state_ = TProviderState::Idle;
    std::string status_;
    std::vector<TRemoteLine> remote_;
    std::vector<pfs::DirEntry> local_;
    std::vector<std::string> trace_;
    TTransferMeter meter_;
    std::int64_t expected_ = 0;
    int listsVersion_ = 0;
    bool inCall_ = false;
    bool stop_ = false;
    bool disconnectAfter_ = false;
};
