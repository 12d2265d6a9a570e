/*
 * Drives an FTP session for a window: it parses server listings into rows, moves files between the
 * current local and remote folders, and reports progress through the log and changed hooks.
 * Commands that use the connection run between BeginCall and EndCall, because the session pumps
 * window messages while it works and a second command could otherwise start inside the first.
 * Session events feed the trace, the meter and the connection state during such a call. Stop and
 * disconnect requests only set flags then; the file loops test them between files and EndCall
 * carries out the disconnect.
 */
#include "sitebuilder/frame/ProviderModel.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/encoding/Encoding.h"
#include "platform/registry/Registry.h"
#include "shared/core/NumConv.h"

namespace {

const char* const kSetting = "Setting";

// A steady clock keeps the speed right when the system time is changed during a transfer.
double NowSec() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The next blank-separated field from `pos` on (leading blanks skipped).
std::string NextField(const std::string& line, std::size_t& pos) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    const std::size_t start = pos;
    while (pos < line.size() && line[pos] != ' ') ++pos;
    // At the end of the line this gives an empty text, which ParseListLine takes as a missing
    // field.
    return line.substr(start, pos - start);
}

std::string Rest(const std::string& line, std::size_t pos) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    // Blanks inside the remainder stay, so a file name such as "my file.txt" survives whole.
    return line.substr(pos);
}

bool IsUnixMode(const std::string& f) {
    // Ten mode characters, or eleven when the last is one of "+.@".
    if (f.size() != 10 && !(f.size() == 11 && std::strchr("+.@", f[10]) != nullptr)) return false;
    if (std::strchr("-dlbcps", f[0]) == nullptr) return false;
    for (std::size_t i = 1; i < 10; ++i)
        if (std::strchr("rwxsStT-", f[i]) == nullptr) return false;
    return true;
}

// "01-31-24", "2024-01-31", "2024/01/31".
bool IsDosDate(const std::string& f) {
    if (f.empty() || f[0] < '0' || f[0] > '9') return false;
    bool sep = false;
    for (char c : f) {
        if (c == '-' || c == '/') sep = true;
        else if (c < '0' || c > '9') return false;
    }
    // A plain number such as "120" has no separator and is no date.
    return sep;
}

std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return s.substr(a, b - a);
}

}  // namespace

bool SplitFtpHost(const std::string& text, std::string& host, int& port) {
    // Set first, so it stands when no port is given, also for "name:" with nothing after the
    // colon.
    port = 21;
    std::string portText;
    if (!text.empty() && text[0] == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string::npos) return false;
        // The brackets stay part of the host: "[::1]:2121" gives host "[::1]" and port 2121. The
        // colons inside them are why this form is split apart from the plain one.
        host = text.substr(0, close + 1);
        if (close + 1 < text.size()) {
            if (text[close + 1] != ':') return false;
            portText = text.substr(close + 2);
        }
    } else {
        const std::size_t colon = text.find(':');
        // Without a colon the position is npos and substr takes the whole text. A bare "::1" has
        // its first colon at 0, so the host is empty and the result is false.
        host = text.substr(0, colon);
        if (colon != std::string::npos) portText = text.substr(colon + 1);
    }
    if (!portText.empty() && (!TryStrToInt(portText, port) || port < 1 || port > 65535)) return false;
    return !host.empty();
}

bool ParseListLine(const std::string& line, bool& isDir, std::string& name) {
    std::size_t pos = 0;
    const std::string first = NextField(line, pos);
    // In "-rw-r--r-- 1 u g 120 Jan 5 10:00 my file.txt" the loop skips "1" to "10:00", and the
    // rest is the name "my file.txt".
    if (IsUnixMode(first)) {
        // links, owner, group, size, month, day, time or year
        for (int i = 0; i < 7; ++i)
            if (NextField(line, pos).empty()) return false;
        std::string rest = Rest(line, pos);
        // Only a link line is cut, so an ordinary file with " -> " in its name keeps it.
        if (first[0] == 'l') {
            const std::size_t arrow = rest.find(" -> ");
            if (arrow != std::string::npos) rest.erase(arrow);
        }
        if (rest.empty()) return false;
        // A link counts as a file even if it points to a folder: EnterRemote refuses it and Delete
        // treats it as a file.
        isDir = first[0] == 'd';
        name = rest;
        return true;
    }
    if (IsDosDate(first)) {
        if (NextField(line, pos).empty()) return false;  // time
        const std::string third = NextField(line, pos);
        const std::string rest = Rest(line, pos);
        // The third field must be "<DIR>" or all digits, which keeps other lines that happen to
        // start with a date out of the list.
        if (rest.empty() || (third != "<DIR>" && !AllDigits(third))) return false;
        isDir = third == "<DIR>";
        name = rest;
        return true;
    }
    return false;
}

bool IsTextTransferName(const std::string& name) {
    static const char* const kText[] = {".htm", ".html", ".txt", ".css", ".js", ".csv", ".ent",
                                        ".ess", ".ext", ".dat", ".clt", ".mst", ".lst"};
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    // Works on a copy in lower case, so "INDEX.HTML" matches ".html". A name without a dot is not
    // text.
    std::string ext = name.substr(dot);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const char* t : kText)
        if (ext == t) return true;
    return false;
}

void TTransferMeter::Begin(std::int64_t expected) {
    // An unknown size gives a maximum of 0, which Work then raises as bytes arrive.
    max = expected > 0 ? expected : 0;
    pos = 0;
    speed = 0;
    start_ = lastLog_ = NowSec();
}

std::string TTransferMeter::Work(pnet::FtpDirection dir, std::int64_t bytes) {
    const double now = NowSec();
    // `bytes` is the total so far, so this is the average since Begin: 2048 bytes after 0.5 s give
    // 4 KB/s. The test avoids a division by zero on a call in the same clock tick.
    if (now > start_) speed = static_cast<double>(bytes) / 1024.0 / (now - start_);
    pos = bytes;
    // Keeps the position within the maximum when the size was unknown or too small.
    if (pos > max) max = pos;
    // Position and speed are already updated here; only the log line is held back to once a
    // second.
    if (now - lastLog_ < 1.0) return std::string();
    lastLog_ = now;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f KB/s", speed);
    return std::string(dir == pnet::FtpDirection::Read ? "Download speed " : "Uploade speed ") + text;
}

void TTransferMeter::End() {
    pos = max = 0;
    speed = 0;
}

TProviderModel::TProviderModel() {
    // The stored flags have no initial value of their own in the class, so this must run before
    // anything reads them.
    SettingDefaults(Rows(), *this);
    // The hook is looked up at each call, so the window may set it after construction. This and
    // the event handlers capture `this`, so the model must stay at its address while the session
    // can call them.
    session_.SetPump([this] {
        if (pump) pump();
    });
    pnet::FtpEvents& e = session_.events;
    e.status = [this](const std::string& text) { Log(" FTP(Status) " + text); };
    e.trace = [this](const std::string& line) {
        if (!TraceCheckBox) return;
        trace_.push_back(line);
        ++listsVersion_;
        Changed();
    };
    e.workBegin = [this](pnet::FtpDirection, std::int64_t expected) {
        Log(" WorkBegin");
        // When the session reports no size, the one Download asked for beforehand is used.
        meter_.Begin(expected > 0 ? expected : expected_);
        Changed();
    };
    e.work = [this](pnet::FtpDirection dir, std::int64_t bytes) {
        const std::string line = meter_.Work(dir, bytes);
        if (!line.empty()) Log(line);
        Changed();
    };
    e.workEnd = [this](pnet::FtpDirection) {
        Log("WorkEnd");
        // Cleared so that the next transfer does not inherit this one's size.
        expected_ = 0;
        meter_.End();
        Changed();
    };
    e.disconnected = [this] { Dropped(); };
}

void TProviderModel::Log(const std::string& text) {
    if (log) log(text);
}

void TProviderModel::SetStatus(const std::string& text) {
    status_ = text;
    Changed();
}

void TProviderModel::Changed() {
    if (changed) changed();
}

const std::vector<TSettingRow<TProviderModel>>& TProviderModel::Rows() {
    using M = TProviderModel;
    // One table serves defaults, reading and writing, so a new stored value needs its member and a
    // row here.
    static const std::vector<TSettingRow<M>> rows = {
        SettingFlag(kSetting, "fmProvider.CkProxsy", &M::CheckProxy, false),
        SettingFlag(kSetting, "fmProvider.CkPassive", &M::CkPassive, false),
        SettingFlag(kSetting, "fmProvider.CkTransfer", &M::CkTransfer, true),
        SettingText(kSetting, "fmProvider.IPAddress", &M::EditIPAddress),
        SettingText(kSetting, "fmProvider.Port", &M::EditPort, "21"),
    };
    return rows;
}

void TProviderModel::Load(reg::TRegIniFile& r) { ReadSettings(Rows(), r, *this); }

bool TProviderModel::Save(reg::TRegIniFile& r, std::string& message) const {
    if (WriteSettings(Rows(), r, *this)) return true;
    message = r.LastError();
    return false;
}

TColor TProviderModel::HeaderColor() const {
    switch (state_) {
        case TProviderState::Connecting: return kColorConnecting;
        case TProviderState::Connected: return kColorConnected;
        case TProviderState::NotConnected: return kColorDisconnected;
        default: return 0;
    }
}

// ---- Calls ------------------------------------------------------------------------------------

bool TProviderModel::BeginCall() {
    // Reached when a pumped message starts a command during a running call. After false the caller
    // must not call EndCall, since that would end the outer call's guard.
    if (inCall_) {
        Log("転送中のため実行しません");
        return false;
    }
    inCall_ = true;
    stop_ = false;
    Changed();
    return true;
}

void TProviderModel::EndCall() {
    inCall_ = false;
    stop_ = false;
    // The session call has returned by now, so closing is possible. The request is cleared first,
    // so the notifications from CloseConnection no longer show it as pending.
    if (disconnectAfter_) {
        disconnectAfter_ = false;
        CloseConnection();
    }
    Changed();
}

void TProviderModel::Dropped() {
    // Runs from the session's event, possibly in the middle of a call. The loops in Upload and
    // Download see the changed state and end before the next file.
    state_ = TProviderState::NotConnected;
    remote_.clear();
    ++listsVersion_;
    Log(" Disconnected");
    SetStatus("接続解除");
}

void TProviderModel::CloseConnection() {
    session_.Disconnect();
    remote_.clear();
    ++listsVersion_;
    state_ = TProviderState::NotConnected;
    SetStatus("接続解除");
}

void TProviderModel::Stop() {
    if (!inCall_) return;
    // The flag ends the loop over the files, while the session's own stop ends the file under way.
    stop_ = true;
    session_.Stop();
}

void TProviderModel::Disconnect() {
    if (inCall_) {
        Log("解除: 転送の終了後に切断します");
        disconnectAfter_ = true;
        stop_ = true;
        session_.Stop();
        Changed();
        return;
    }
    CloseConnection();
}

// ---- Connection and remote folder ---------------------------------------------------------------

void TProviderModel::ShowSiteFolder(const TProviderSite& site) {
    Log(".ShowSiteFolder");
    LabelSiteName = site.name;
    EditUpHost = site.host;
    EditUpUser = site.user;
    EditUpPass = site.password;
    // An empty folder becomes "/", "www" becomes "/www", and "/www" stays.
    EditUpFolder = site.folder.empty() || site.folder[0] != '/' ? "/" + site.folder : site.folder;
    std::string base = site.basePath;
    // A start file such as "/site/index.htm" is replaced by its folder "/site". When neither is a
    // folder, the path is left for SetLocalFolder to refuse.
    if (!pfs::IsDir(base) && pfs::IsDir(pfs::DirName(base))) base = pfs::DirName(base);
    EditCurFolder = base;
    // On failure the status set by SetLocalFolder stays visible instead of being overwritten.
    if (SetLocalFolder(base)) SetStatus("接続対象サイト：" + site.name + " / " + site.host);
}

bool TProviderModel::Connect(std::string& errorBox) {
    if (inCall_) return false;
    if (Connected()) {
        SetStatus("接続済み");
        return true;
    }
    pnet::FtpOptions o;
    if (!SplitFtpHost(EditUpHost, o.host, o.port)) {
        errorBox = "ERROR サーバー名が不正です: " + EditUpHost;
        state_ = TProviderState::NotConnected;
        Changed();
        return false;
    }
    o.user = EditUpUser;
    o.password = EditUpPass;
    o.passive = CkPassive;
    o.useProxy = CheckProxy;
    o.proxyHost = EditIPAddress;
    o.proxyPort = StrToIntDef(EditPort, 0);
    o.connectTimeoutMs = connectTimeoutMs;
    o.transferTimeoutMs = transferTimeoutMs;
    if (!EditUpFolder.empty() && EditUpFolder[0] != '/') EditUpFolder = "/" + EditUpFolder;
    // Set before BeginCall, whose notification then already shows the connecting colour. BeginCall
    // cannot refuse here, as inCall_ was tested at the top.
    state_ = TProviderState::Connecting;
    BeginCall();
    std::string err;
    bool ok = session_.Connect(o, err) == pnet::FtpResult::Ok;
    if (ok) {
        std::string pwd;
        ok = session_.ChangeDir(EditUpFolder.empty() ? "/" : EditUpFolder, pwd, err) == pnet::FtpResult::Ok;
        if (ok) {
            // Takes the path the server reports, which may differ from the one asked for.
            EditUpFolder = pwd;
            ok = Relist(err);
        }
    }
    // Connecting, changing the folder and listing must all succeed; a failure in any of them gives
    // the session up.
    if (!ok) {
        session_.Disconnect();
        state_ = TProviderState::NotConnected;
        errorBox = "ERROR " + err;
        Log(errorBox);
        // The session is closed already. A request left standing would make EndCall close it again
        // and replace the status.
        disconnectAfter_ = false;
        EndCall();
        return false;
    }
    // Set before EndCall, so that a disconnect asked for meanwhile has the last word on the state.
    state_ = TProviderState::Connected;
    SetStatus("接続完了");
    EndCall();
    return true;
}

void TProviderModel::FillRemote(const std::vector<std::string>& lines) {
    remote_.clear();
    for (const std::string& wire : lines) {
        TRemoteLine l;
        std::string wireName;
        // Skipped lines take no row, so row numbers refer to remote_ and not to the raw listing.
        if (!ParseListLine(wire, l.isDir, wireName)) continue;
        l.nameOk = enc::FromUtf8(wireName, l.name);
        // A name that does not convert exactly is still shown in an approximate form, but nameOk
        // stays false and the commands refuse it, since that form would not match the entry on the
        // server.
        if (!l.nameOk) l.name = enc::FromUtf8Lossy(wireName);
        if (!enc::FromUtf8(wire, l.shown)) l.shown = enc::FromUtf8Lossy(wire);
        remote_.push_back(l);
    }
    ++listsVersion_;
}

// PWD's folder is already in EditUpFolder; LIST it into the remote list.
bool TProviderModel::Relist(std::string& message) {
    std::vector<std::string> lines;
    // Returns before FillRemote, so a failed listing leaves the old rows in place.
    if (session_.List(lines, message) != pnet::FtpResult::Ok) return false;
    FillRemote(lines);
    Changed();
    return true;
}

bool TProviderModel::ChangeRemoteDir(const std::string& folder, std::string& message) {
    // Connected is tested first, so BeginCall never marks a call that then does not run. On this
    // return `message` is left as it was.
    if (!Connected() || !BeginCall()) return false;
    std::string pwd;
    bool ok = session_.ChangeDir(folder.empty() ? "/" : folder, pwd, message) == pnet::FtpResult::Ok;
    if (ok) {
        // The server has already changed folder, so the field follows even if the listing fails
        // next.
        EditUpFolder = pwd;
        ok = Relist(message);
    }
    if (!ok) Log(message);
    EndCall();
    return ok;
}

bool TProviderModel::RemoteBack(std::string& message) { return ChangeRemoteDir("..", message); }

bool TProviderModel::EnterRemote(int row, std::string& message) {
    if (row < 0 || row >= static_cast<int>(remote_.size()) || !remote_[row].isDir) return false;
    // A copy, because the call below rebuilds remote_ and a dropped connection clears it.
    const TRemoteLine line = remote_[row];
    std::string why;
    if (!line.nameOk || !pfs::IsBareName(line.name, &why)) {
        message = "フォルダー名が不正です " + line.shown;
        return false;
    }
    return ChangeRemoteDir(line.name, message);
}

// ---- Transfers --------------------------------------------------------------------------------

int TProviderModel::Upload(const std::vector<std::string>& names) {
    if (!Connected()) return 0;
    Log(".GetUploadFileList");
    for (const std::string& n : names) Log("name:" + n);
    // An empty list must be tested before BeginCall, or the early return would leave the model
    // busy.
    if (names.empty() || !BeginCall()) return 0;
    int count = 0;
    for (const std::string& raw : names) {
        if (stop_ || !Connected()) break;
        const std::string name = Trim(raw);
        const std::string local = pfs::Join(EditCurFolder, name);
        if (!pfs::IsBareName(name) || !pfs::IsFile(local)) {
            Log(" Not Found:" + local);
            continue;
        }
        Log(local + " / " + name);
        std::string err;
        // Text mode needs both the switch and a known extension; "a.png" is sent as binary even
        // with the switch on.
        const pnet::FtpResult r = session_.Store(local, name, CkTransfer && IsTextTransferName(name), err);
        if (r == pnet::FtpResult::Ok) {
            ++count;
            Log(" Up完了");
        } else {
            Log(" エラー:" + local + " " + err);
        }
    }
    std::string err;
    // Shows the new files in the remote list. It is left out after a stop or disconnect request,
    // which would otherwise have to wait for one more server call.
    if (Connected() && !stop_ && !disconnectAfter_ && !Relist(err)) Log(err);
    SetStatus("アップロード完了:" + std::to_string(count) + " 件");
    EndCall();
    return count;
}

int TProviderModel::Download(const std::vector<int>& rows) {
    if (!Connected()) return 0;
    Log("Download");
    Log(".GetDownFileList");
    std::vector<TRemoteLine> lines;
    for (int row : rows)
        if (row >= 0 && row < static_cast<int>(remote_.size())) lines.push_back(remote_[row]);
    if (lines.empty() || !BeginCall()) return 0;
    int tried = 0;
    for (const TRemoteLine& line : lines) {
        if (stop_ || !Connected()) break;
        // Counts refused names too: three lines of which one is a folder give 3, unlike Upload,
        // which counts successes.
        ++tried;
        std::string why;
        if (!line.nameOk) {
            Log("ダウンロード失敗 :" + line.shown + " (名前がUTF-8ではありません)");
            SetStatus("ダウンロード失敗 :" + line.name + " (名前がUTF-8ではありません)");
            continue;
        }
        // For a folder the name test is not reached and `why` stays empty, so the text below gives
        // its own reason.
        if (line.isDir || !pfs::IsBareName(line.name, &why)) {
            const std::string text =
                "ダウンロード失敗 :" + line.name + (line.isDir ? std::string(" (フォルダー)") : " (" + why + ")");
            Log(text);
            SetStatus(text);
            continue;
        }
        const std::string local = pfs::Join(EditCurFolder, line.name);
        Log("Download :" + line.name + "  =>  " + local);
        // Asked for just before the transfer, so that the workBegin handler has a maximum for the
        // bar.
        expected_ = session_.Size(line.name);
        std::string err;
        if (session_.Retrieve(line.name, local, false, err) == pnet::FtpResult::Ok) {
            SetStatus("ダウンロード完了 :" + local);
        } else {
            Log("ダウンロード失敗 :" + local + " " + err);
            SetStatus("ダウンロード失敗 :" + local);
        }
    }
    expected_ = 0;
    // Runs after a stop as well, so files fetched before it appear in the local list.
    RefreshLocal();
    const std::string done = "ダウンロード完了 :" + std::to_string(tried) + " 件";
    Log(done);
    SetStatus(done);
    EndCall();
    return tried;
}

bool TProviderModel::Delete(int row) {
    if (!Connected() || row < 0 || row >= static_cast<int>(remote_.size())) return false;
    const TRemoteLine line = remote_[row];
    if (!line.nameOk || !pfs::IsBareName(line.name)) {
        SetStatus("削除失敗 :" + line.name);
        return false;
    }
    if (!BeginCall()) return false;
    std::string err;
    const bool ok = (line.isDir ? session_.RemoveDir(line.name, err) : session_.Delete(line.name, err)) ==
                    pnet::FtpResult::Ok;
    if (!ok) Log(err);
    std::string listErr;
    // Listed again after a failed delete too, so the rows match the server. A listing error is
    // only logged and does not change the result.
    if (Connected() && !Relist(listErr)) Log(listErr);
    SetStatus((ok ? "削除完了 :" : "削除失敗 :") + line.name);
    EndCall();
    return ok;
}

bool TProviderModel::MakeFolder(const std::string& name, std::string& message) {
    if (name.empty() || !Connected()) return false;
    if (!BeginCall()) return false;
    bool ok = session_.MakeDir(name, message) == pnet::FtpResult::Ok;
    // True needs both steps: the folder made and the list read again.
    if (ok) ok = Relist(message);
    if (!ok) Log(message);
    EndCall();
    return ok;
}

// ---- Local view -------------------------------------------------------------------------------

bool TProviderModel::SetLocalFolder(const std::string& folder) {
    if (folder.empty() || !pfs::IsDir(folder)) {
        SetStatus("フォルダー名が不正です " + folder);
        return false;
    }
    // Changed only after the test above, so a refused folder does not replace the current one.
    EditCurFolder = pfs::Normalize(folder);
    Log("curDir:" + EditCurFolder);
    RefreshLocal();
    return true;
}

bool TProviderModel::LocalUp() {
    std::string parent = pfs::DirName(EditCurFolder);
    // SetLocalFolder refuses an empty text, so an empty parent is taken as the root.
    if (parent.empty()) parent = "/";
    return SetLocalFolder(parent);
}

void TProviderModel::RefreshLocal() {
    // Emptied first, so a folder that cannot be read does not go on showing the previous folder's
    // entries.
    local_.clear();
    ++listsVersion_;
    std::string err;
    if (!EditCurFolder.empty() && !pfs::ListDir(EditCurFolder, local_, &err)) Log(err);
    Changed();
}
