/*
 * Runs FTP uploads and downloads one call at a time, for the listed files of a user and for the
 * system packages. BeginCall takes the only slot, Open logs in, and ExecFTP picks the work from
 * Request and ListMode; EndCall frees the slot. CurListIndex is the cursor shared by all paths:
 * from 0 up it is the next row, -1 asks for the server's package list and -2 marks a finished
 * package run. Session events feed the log, the status and the meter while a transfer is still on
 * the stack.
 */
#include "sitebuilder/frame/FtpWorkerModel.h"

#include <algorithm>
#include <cstdio>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "platform/secret/Secret.h"
#include "shared/core/FuConst.h"
#include "shared/core/JStr.h"
#include "shared/core/NumConv.h"
#include "shared/core/SysRoot.h"
#include "shared/core/TextUtil.h"
#include "sitebuilder/frame/ProviderModel.h"
#include "sitebuilder/frame/SetupModel.h"

namespace {

const char* const kSetting = "Setting";
// The download list, its selection and TransferFolderTable are matched by row number up to this
// limit; AddListServerDate drops list rows beyond it.
constexpr std::size_t kPackages = 3;

// The date and time of a download-list or server-list line: its first
// blank-separated token dropped, then the next two tokens joined by a blank.
std::string DateOfLine(const std::string& line) {
    // Trimming between the tokens skips the blanks that pad the name column. A line "name   d1 t1
    // d2 t2" gives "d1 t1", and whatever follows is ignored.
    std::string rest = line;
    GetToken(" ", rest);
    rest = JTrim(rest);
    const std::string date = GetToken(" ", rest);
    rest = JTrim(rest);
    const std::string time = GetToken(" ", rest);
    return JTrim(date + " " + time);
}

}  // namespace

std::string RemoteASPPath(const std::string& user, const std::string& line) {
    std::string remote = "/" + user + "/" + line;
    if (line.find('/') == std::string::npos) remote += "/";
    return remote;
}

// The line becomes part of a local and a remote path, so this check must come before either is
// built. Each piece between slashes is tested by itself: "cgi/top.html" tests "cgi" and then
// "top.html", and one refused piece refuses the whole line, with the reason in why.
bool IsTransferLine(const std::string& line, std::string& why) {
    if (line.empty()) {
        why = "空の行";
        return false;
    }
    if (line[0] == '/') {
        why = "絶対パス";
        return false;
    }
    std::size_t from = 0;
    while (true) {
        const std::size_t slash = line.find('/', from);
        const std::string part = line.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        if (!pfs::IsBareName(part, &why)) return false;
        if (slash == std::string::npos) return true;
        // After a trailing slash the start equals the line's length; substr allows that and hands
        // an empty last piece to the check.
        from = slash + 1;
    }
}

TFtpWorkerModel::TFtpWorkerModel() {
    // The member is read at each call, so the owner may set or replace the pump after
    // construction.
    session_.SetPump([this] {
        if (pump) pump();
    });
    // The handlers capture this object, so it must stay at its address while the session can raise
    // events.
    pnet::FtpEvents& e = session_.events;
    e.status = [this](const std::string& text) {
        Log(" FTP(Status) " + text);
        debug_.push_back(text);
        SetStatus(text);
    };
    e.workBegin = [this](pnet::FtpDirection, std::int64_t expected) {
        Log(" WorkBegin");
        meter_.Begin(expected);
        Changed();
    };
    e.work = [this](pnet::FtpDirection dir, std::int64_t bytes) {
        const std::string line = meter_.Work(dir, bytes);
        // The meter returns an empty text when there is nothing to log for this block; the
        // listeners are told of the progress either way.
        if (!line.empty()) Log(line);
        Changed();
    };
    e.workEnd = [this](pnet::FtpDirection) {
        Log(" WorkEnd");
        meter_.End();
        SetStatus("Transfer complete.");
    };
    e.disconnected = [this] {
        Log(" Disconnected");
        SetStatus("Disconnected.");
    };
}

void TFtpWorkerModel::Attach(TWorkerSettings* setup) {
    setup_ = setup;
    // With an empty system root EditLocal keeps its former value. Attaching null detaches the
    // settings, after which Open and the list methods refuse to work.
    if (setup_ && !setup_->Setup().EditSysRoot.empty())
        EditLocal = pfs::Join(setup_->Setup().EditSysRoot, "Server.lst");
}

void TFtpWorkerModel::Log(const std::string& text) {
    if (log) log(text);
}

void TFtpWorkerModel::SetStatus(const std::string& text) {
    status_ = text;
    Changed();
}

void TFtpWorkerModel::SetupStatus(const std::string& text) {
    Log(text);
    if (setup_) setup_->SetStatus(text);
}

void TFtpWorkerModel::Changed() {
    if (changed) changed();
    if (setup_) setup_->Changed();
}

void TFtpWorkerModel::Load(reg::TRegIniFile& r) {
    EditUpHost = r.ReadString(kSetting, "fmFTP.UpHost", "");
    EditUpUser = r.ReadString(kSetting, "fmFTP.UpUser", "");
    std::string err;
    // The password is stored in protected form. If it cannot be read back, the reason is logged
    // and the field emptied, while host and user stay loaded.
    if (!sec::UnprotectText(r.ReadString(kSetting, "fmFTP.UpPass", ""), EditUpPass, err)) {
        Log("fmFTP.UpPass: " + err);
        EditUpPass.clear();
    }
}

bool TFtpWorkerModel::Save(reg::TRegIniFile& r, std::string& message) const {
    std::string sealed;
    // Protecting comes first, so a failure there leaves the stored settings untouched. The writes
    // below stop at the first that fails, which means earlier values may already be stored by
    // then.
    if (!sec::ProtectText(EditUpPass, sealed, message)) return false;
    const bool ok = r.WriteString(kSetting, "fmFTP.UpHost", EditUpHost) &&
                    r.WriteString(kSetting, "fmFTP.UpUser", EditUpUser) &&
                    r.WriteString(kSetting, "fmFTP.UpPass", sealed);
    if (!ok) message = r.LastError();
    return ok;
}

// ---- Calls ------------------------------------------------------------------------------

bool TFtpWorkerModel::BeginCall() {
    // A second call can arrive while a transfer runs, since the session calls back into the
    // program through the pump and the events. It is refused here, as both would use the same
    // session and cursor.
    if (inCall_) {
        Log("転送中のため実行しません");
        return false;
    }
    inCall_ = true;
    // A stop asked for in an earlier call must not end this one before its first file.
    stop_ = false;
    Changed();
    return true;
}

// Every path after a successful BeginCall has to come through here; a missed one would leave
// inCall_ set and refuse all later calls.
void TFtpWorkerModel::EndCall() {
    inCall_ = false;
    stop_ = false;
    file_.clear();
    Changed();
}

void TFtpWorkerModel::Stop() {
    if (!inCall_) return;
    Log(" Stop");
    // The flag keeps the loops from taking another file, and the session's own stop deals with the
    // one being transferred.
    stop_ = true;
    session_.Stop();
}

void TFtpWorkerModel::Disconnect() {
    // A running call still uses the session further up the stack, so it is only asked to stop and
    // the session is not closed under it.
    if (inCall_) {
        Stop();
        return;
    }
    session_.Disconnect();
    SetStatus("Disconnected.");
}

// Connects and logs in with the account, through the settings' proxy when
// "利用する" is on.
bool TFtpWorkerModel::Open(std::string& message) {
    pnet::FtpOptions o;
    if (!setup_) {
        message = "設定画面がありません";
        return false;
    }
    if (EditUpHost.empty() || EditUpUser.empty()) {
        message = "転送先のホストとユーザーが設定されていません";
        return false;
    }
    if (!SplitFtpHost(EditUpHost, o.host, o.port)) {
        message = "サーバー名が不正です: " + EditUpHost;
        return false;
    }
    o.user = EditUpUser;
    o.password = EditUpPass;
    const TSetupModel& s = setup_->Setup();
    if (s.CheckProxy) {
        o.useProxy = true;
        o.proxyHost = s.EditIPAddress;
        // A proxy port that is not a number becomes 0.
        o.proxyPort = StrToIntDef(s.EditPort, 0);
    }
    o.connectTimeoutMs = connectTimeoutMs;
    o.transferTimeoutMs = transferTimeoutMs;
    if (session_.Connect(o, message) != pnet::FtpResult::Ok) return false;
    // The folder is noted right after login, before EnterFolder changes it; SetLocalRemote builds
    // the package paths on it.
    loginDir_ = session_.CurrentDir();
    return true;
}

bool TFtpWorkerModel::ConnectFTP(std::string& message) {
    if (!BeginCall()) {
        message = "転送中です";
        return false;
    }
    // The result tells only whether the login worked. Failures of single files are reported
    // through the settings' status and the log.
    const bool ok = Open(message);
    if (ok) {
        ExecFTP();
    } else {
        Log(" ERROR Connect " + message);
        SetStatus(message);
    }
    EndCall();
    return ok;
}

bool TFtpWorkerModel::Upload(std::string& message) {
    // A refusal here leaves message as it was, and Request and the colour of the running call stay
    // untouched.
    if (inCall_) return false;
    Request = 2;
    color_ = kColorWorkerBusy;
    const std::size_t cut = status_.find("アップロード");
    if (cut != std::string::npos) status_.erase(cut);
    return ConnectFTP(message);
}

bool TFtpWorkerModel::Download(std::string& message) {
    if (inCall_) return false;
    Request = 3;
    color_ = kColorWorkerBusy;
    return ConnectFTP(message);
}

void TFtpWorkerModel::ExecFTP() {
    Log(".ExecFTP");
    if (Request == 2) {
        // The request is used up before the work starts, so another ExecFTP does nothing until
        // Upload or Download sets a new one. With any other value ConnectFTP only logs in and
        // leaves the connection open, which is what DownloadList needs.
        Request = 4;
        Log("FTPUpload 開始");
        FTPUpload();
    } else if (Request == 3) {
        Request = 4;
        FTPDownload(ListMode);
    }
}

// ---- Transfer list ------------------------------------------------------------------------

bool TFtpWorkerModel::GetNextListFile(std::string& local, std::string& remote, bool& ascii, std::string& why) {
    Log(".GetNextListFile curListIndex:" + std::to_string(CurListIndex));
    if (!setup_ || CurListIndex < 0 || CurListIndex >= static_cast<int>(ListASP.size())) return false;
    // The cursor moves before the checks, so a refused line is not offered again. False with an
    // empty why means the end of the list, false with a text means a refused line.
    const std::string line = ListASP[CurListIndex++];
    const TSetupModel& s = setup_->Setup();
    const std::string& user = s.EditASPUser;
    std::string w;
    // The user name is part of both paths, so it is held to the same rule as the pieces of the
    // line.
    if (!pfs::IsBareName(user, &w)) {
        why = "転送ユーザー名が不正です: " + user + " (" + w + ")";
        return false;
    }
    if (!IsTransferLine(line, w)) {
        why = "転送できないファイル名です: " + line + " (" + w + ")";
        return false;
    }
    local = UserFolder(s.EditUserDir, user) + "/" + line;
    remote = RemoteASPPath(user, line);
    ascii = IsTextTransferName(line);
    Log("Local:" + local + "  remote:" + remote);
    return true;
}

bool TFtpWorkerModel::EnterFolder(const std::string& remote, std::string& name, std::string& err) {
    // "/guest/cgi/top.html" is split into the folder "/guest/cgi" and the name "top.html". The
    // session works with bare names inside its current folder, and the change is skipped when it
    // is already there, so neighbouring files of one folder need a single change.
    std::string dir = pfs::DirName(remote);
    if (dir.empty()) dir = "/";
    name = remote.substr(remote.rfind('/') + 1);
    if (session_.CurrentDir() == dir) return true;
    std::string pwd;
    return session_.ChangeDir(dir, pwd, err) == pnet::FtpResult::Ok;
}

pnet::FtpResult TFtpWorkerModel::Put(const std::string& local, const std::string& remote, bool ascii,
                                     std::string& err) {
    std::string name;
    if (!EnterFolder(remote, name, err)) return pnet::FtpResult::Failed;
    // The path is kept as the file in progress until EndCall clears it.
    file_ = local;
    return session_.Store(local, name, ascii, err);
}

pnet::FtpResult TFtpWorkerModel::Get(const std::string& remote, const std::string& local, bool ascii,
                                     std::string& err) {
    std::string name;
    // The remote folder is entered before the local one is made, so a missing remote folder leaves
    // no empty folder on disk.
    if (!EnterFolder(remote, name, err)) return pnet::FtpResult::Failed;
    if (!pfs::MakeDirs(pfs::DirName(local), &err)) return pnet::FtpResult::Failed;
    file_ = local;
    return session_.Retrieve(name, local, ascii, err);
}

void TFtpWorkerModel::FTPUpload() {
    Log("FTPUpload");
    std::string local, remote, why;
    bool ascii = false;
    // The stop flag is tested first, so a stopped run does not move the cursor past a line it
    // never sent. The first failed file ends the run and the lines after it are not tried.
    while (!stop_ && GetNextListFile(local, remote, ascii, why)) {
        Log("  Upload : " + local);
        std::string err;
        if (Put(local, remote, ascii, err) != pnet::FtpResult::Ok) {
            SetupStatus("アップロード失敗 : " + local);
            Log(" エラー Upload " + err);
            break;
        }
        SetupStatus("アップロード完了 : " + local);
    }
    // A text here means that a line was refused; a normal end of the list leaves it empty.
    if (!why.empty()) SetupStatus(why);
    Log(" No More GetNextListFile");
    session_.Disconnect();
}

void TFtpWorkerModel::FTPDownload(int listMode) {
    Log(" FTPDownload");
    // The mode comes as a parameter so that DownloadList can ask for the listed files whatever
    // ListMode says.
    if (listMode == 0) {
        SystemRequest();
        return;
    }
    Log(" ★ ASP");
    std::string local, remote, why;
    bool ascii = false;
    while (!stop_ && GetNextListFile(local, remote, ascii, why)) {
        Log("  Download");
        std::string err;
        if (Get(remote, local, ascii, err) != pnet::FtpResult::Ok) {
            SetupStatus("ダウンロード失敗 : " + local);
            Log(" エラー Download " + err);
            break;
        }
        SetupStatus("ダウンロード完了 : " + local);
    }
    if (!why.empty()) SetupStatus(why);
    Log(" No More GetNextListFile");
    session_.Disconnect();
}

void TFtpWorkerModel::DownloadList() {
    if (!session_.Connected()) {
        SetStatus("接続されていません");
        return;
    }
    if (!BeginCall()) return;
    // The run ends with a disconnect, so each use of this method needs a fresh login before it.
    FTPDownload(1);
    EndCall();
}

// ---- System packages ----------------------------------------------------------------------

// A download request in package mode: at index -1 the server's package list
// is fetched and its dates merged; otherwise the selected packages are
// fetched and the run ends (FTPExecEnd).
void TFtpWorkerModel::SystemRequest() {
    std::string local, remote;
    bool fetched = false;
    if (CurListIndex == -1) {
        // The fetch moves CurListIndex from -1 to 0, so a following request goes on to the
        // packages instead of reading the list again.
        SetLocalRemote(local, remote, fetched);
        std::string message;
        if (!fetched) {
            SetupStatus("ダウンロード失敗 : " + local);
        } else if (AddListServerDate(message)) {
            SetupStatus("最新時刻表示 完了");
        } else {
            SetupStatus(message);
        }
        session_.Disconnect();
        return;
    }
    SetLocalRemote(local, remote, fetched);
    // Set before FTPExecEnd, which logs the cursor.
    CurListIndex = -2;
    FTPExecEnd();
}

bool TFtpWorkerModel::SetLocalRemote(std::string& local, std::string& remote, bool& fetched) {
    Log(".SetLocalRemote");
    // This turns false with any failed file and stays true when nothing was selected. The return
    // value says something else: whether there was anything to fetch.
    fetched = true;
    // The root keeps its single slash, and any other folder gets one appended: "/" stays "/",
    // "/pub" becomes "/pub/".
    const std::string login = loginDir_ == "/" ? loginDir_ : loginDir_ + "/";  // the packages' folder
    if (CurListIndex == -1) {
        local = EditLocal;
        remote = EditRemote;
        Log("local:" + local + "   remote:");
        CurListIndex = 0;
        SetupStatus("ダウンロード実行中.... " + local);
        std::string err;
        // The order matters: the transfer starts only when a local path exists and the remote name
        // is a bare one. The list is fetched as text.
        if (local.empty() || !pfs::IsBareName(remote, &err) ||
            Get(login + remote, local, true, err) != pnet::FtpResult::Ok) {
            Log(" ERROR " + local + ":" + remote + " " + err);
            fetched = false;
        }
        return true;
    }
    if (!setup_) return false;
    const std::vector<std::string>& rows = setup_->DownloadList();
    const std::vector<bool>& selected = setup_->DownloadSelection();
    const std::string folder = pfs::Join(setup_->Setup().EditSysRoot, "Download");
    bool taken = false;
    // A negative cursor such as -2 starts at row 0; converted to an unsigned row directly it would
    // become a huge number. With three rows and only row 1 selected, the loop fetches row 1 and
    // leaves the cursor at 2.
    for (std::size_t row = std::max(0, CurListIndex); row < rows.size() && row < kPackages; ++row) {
        if (stop_) break;
        // The selection may be shorter than the list, and a row without an entry counts as not
        // selected.
        if (row >= selected.size() || !selected[row]) continue;
        CurListIndex = static_cast<int>(row) + 1;
        const std::string package = TransferFolderTable[row][3];
        local = folder + "/" + package + ".LZH";
        remote = package + ".LZH";
        SetupStatus("ダウンロード" + local);
        std::string err;
        // Packages are archives and go in binary mode, since a line-end conversion would damage
        // them. Unlike in FTPUpload, a failure does not end the loop and the next selected package
        // is still tried.
        if (Get(login + remote, local, false, err) != pnet::FtpResult::Ok) {
            Log(" ERROR " + local + ":" + remote + " " + err);
            fetched = false;
        }
        taken = true;
    }
    // An empty path tells DocumnetDownload that no package was taken.
    if (!taken) local.clear();
    return taken;
}

void TFtpWorkerModel::DocumnetDownload() {
    Log(" ●SYSTEM  (DocumnetDownload)");
    if (!BeginCall()) return;
    color_ = kColorWorkerBusy;
    std::string local, remote, message;
    bool fetched = false;
    if (!Open(message)) {
        Log(" ERROR Connect " + message);
        SetStatus(message);
        EndCall();
        return;
    }
    SetLocalRemote(local, remote, fetched);
    Log("Local:" + local);
    // After a package was fetched the path is set and the cursor stands behind that row. A
    // following call then finds no further selected row, gets an empty path and finishes the run
    // here.
    if (local.empty()) {
        CurListIndex = -2;
        FTPExecEnd();
    }
    session_.Disconnect();
    EndCall();
}

void TFtpWorkerModel::FTPExecEnd() {
    Log("FTPExecEnd  curListIndex:" + std::to_string(CurListIndex));
    color_ = kColorWorkerDone;
    SetStatus("ダウンロード完了 ( " + EditEntry + " ) ");
    std::string message;
    if (AddListServerDate(message)) {
        SetupStatus("最新時刻表示 完了");
        // The list is saved only after the dates were merged; if the server list cannot be read,
        // the stored list stays as it is.
        if (setup_ && !setup_->SaveDownloadList(message)) SetupStatus(message);
    } else {
        SetupStatus(message);
    }
    session_.Disconnect();
    // The session is closed before the package tool starts, and the tool starts only when
    // CheckJidou is set.
    if (setup_ && setup_->Setup().CheckJidou) setup_->StartPackageTool();
    SetupStatus("ダウンロード完了");
}

bool TFtpWorkerModel::ListUpdate(std::string& message) {
    // Works on the server list already on disk, so it needs neither a connection nor BeginCall.
    const bool ok = AddListServerDate(message);
    SetStatus(ok ? "リスト更新完了" : message);
    return ok;
}

bool TFtpWorkerModel::AddListServerDate(std::string& message) {
    Log(".AddListServerDate");
    std::string data;
    // Nothing has been changed at this point, so a failed read leaves list and selection as they
    // were.
    if (!setup_ || EditLocal.empty() || !pfs::ReadFile(EditLocal, data)) {
        message = "読込エラー　" + EditLocal;
        return false;
    }
    std::vector<std::string>& list = setup_->DownloadList();
    const std::size_t rows = std::min(list.size(), kPackages);
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < rows; ++i) {
        // The dates are copied first because list refers to the settings' own rows, which are
        // cleared below. Only the first date and time are taken, so a server date from an earlier
        // merge falls away and repeated merges do not lengthen the row.
        kept.push_back(DateOfLine(list[i]));
        Log("localdt:" + kept.back());
    }
    const std::vector<std::string> lines = SplitLines(data);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string server = DateOfLine(lines[i]);
        Log("Server:" + server);
        // Rows and server lines are paired by position, not by name: "d1 t1" and the server's "d2
        // t2" become "d1 t1   d2 t2". Surplus server lines are only logged, and a row without a
        // server line keeps its local date alone.
        if (i < rows) kept[i] += "   " + server;
    }
    list.clear();
    for (std::size_t j = 0; j < rows; ++j) {
        char head[64];
        // The name column is padded to 12 bytes; the size limit cuts a longer name at 63.
        std::snprintf(head, sizeof head, "%-12s", TransferFolderTable[j][0]);
        list.push_back(head + kept[j]);
    }
    // The selection is rebuilt at the list's new length with nothing chosen, so both stay aligned
    // by row and a finished package is not fetched again unasked.
    setup_->DownloadSelection().assign(list.size(), false);
    message.clear();
    setup_->Changed();
    if (closeWindow) closeWindow();
    return true;
}
