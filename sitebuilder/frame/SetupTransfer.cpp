/*
 * Feeds the FTP worker from two lists, the selected package rows and the checked file lines, and
 * keeps the state of the two tabs in between. Window events change fields here, and Changed() then
 * lets the window show them again; texts for the user leave through SetStatus or a `box` string.
 * Worker() attaches this object before a transfer, so the worker can reach the settings and the
 * package list through TWorkerSettings. Its list index and mode have to be set before Download or
 * Upload is called. The transfer user and the page address are kept in the TSetupModel, not in
 * this class.
 */
#include "sitebuilder/frame/SetupTransfer.h"

#include <algorithm>

#include "platform/fs/Fs.h"
#include "shared/core/EntryModel.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/Launcher.h"
#include "shared/core/TextUtil.h"
#include "sitebuilder/frame/EntryDesignerPort.h"

TSetupTransfer::TSetupTransfer(TSetupModel& setup) : setup_(setup) {
    // The designer is asked at each call, so the result follows the entry that is current then,
    // not the one at construction.
    currentModel = []() -> const TEntryModel* {
        return EntryDesignerPort().CurrentModel();
    };
    execProgram = [](const std::string& program) { return ExecProgram(program, std::vector<std::string>{}); };
}

void TSetupTransfer::SetStatus(const std::string& text) {
    if (status) status(text);
}

void TSetupTransfer::Changed() {
    if (changed) changed();
}

// Attach runs on every call, so the worker is bound to this object before a caller sets its
// fields. Without a worker the result is nullptr and made_ is cleared too, so callers test it.
TFtpWorkerModel* TSetupTransfer::Worker() {
    TFtpWorkerModel* w = worker ? worker() : nullptr;
    if (w) w->Attach(this);
    made_ = w;
    return w;
}

// ---- "ｼｽﾃﾑ情報" ----------------------------------------------------------------------------

std::string TSetupTransfer::DownloadListPath() const {
    // The empty path is the signal that load, save and copy test; without it they would work on
    // "/Setup/Download.lst" at the top of the file system.
    if (setup_.EditSysRoot.empty()) return std::string();
    return setup_.EditSysRoot + "/Setup/Download.lst";
}

void TSetupTransfer::LoadDownloadList() {
    std::string data;
    ListDownload.clear();
    const std::string path = DownloadListPath();
    if (!path.empty() && pfs::IsFile(path) && pfs::ReadFile(path, data)) ListDownload = SplitLines(data);
    // Selected runs parallel to ListDownload by index, so it is resized with every load and old
    // selections are dropped.
    Selected.assign(ListDownload.size(), false);
    Changed();
}

bool TSetupTransfer::SaveDownloadList(std::string& message) {
    const std::string path = DownloadListPath();
    std::string text;
    for (const std::string& line : ListDownload) text += line + "\r\n";
    std::string err;
    // The order matters: an empty path stops before a folder is made, and the folder must exist
    // before the file is written. The cause in `err` goes to the log only, while `message` carries
    // just the path.
    if (path.empty() || !pfs::MakeDirs(pfs::DirName(path), &err) || !pfs::WriteFileAtomic(path, text, &err)) {
        message = "Cannot Save " + path;
        Log(message + " " + err);
        return false;
    }
    return true;
}

bool TSetupTransfer::CopyDownloadList() {
    const std::string from = DownloadListPath();
    const std::string to = setup_.EditSysRoot + "/User/Download.lst";
    std::string err;
    // Copies the file on disk, so changes to ListDownload that were not saved yet are not in the
    // copy. The test of `from` also covers `to`, as both start from the system root.
    if (from.empty() || !pfs::CopyFile(from, to, &err)) {
        SetStatus("コピー失敗 " + from + " => " + to + " " + err);
        return false;
    }
    SetStatus("コピー完了 " + from + " => " + to);
    return true;
}

void TSetupTransfer::ShowLatestTimes() {
    SetStatus("最新時刻取得中..しばらくお待ちください");
    if (setup_.CheckLocal) return;
    SetStatus("サーバー アクセス中  ....");
    TFtpWorkerModel* w = Worker();
    if (!w) return;
    // -1 asks for the server's package list, while SysDownload starts at 0 for the packages
    // themselves; both use ListMode 0.
    w->CurListIndex = -1;
    w->ListMode = 0;
    std::string message;
    if (!w->Download(message) && !message.empty()) SetStatus(message);
}

bool TSetupTransfer::SysDownload(std::string& box) {
    bool any = false;
    for (std::size_t i = 0; i < ListDownload.size() && i < Selected.size(); ++i) any = any || Selected[i];
    if (!any) {
        box = "リスト中の項目が選択されていません";
        return false;
    }
    std::string err;
    if (!pfs::MakeDirs(setup_.EditSysRoot + "/Download", &err)) {
        box = "フォルダーを作成できません: " + setup_.EditSysRoot + "/Download " + err;
        return false;
    }
    BtStopEnabled = true;
    Changed();
    // Lets the window handle pending messages, so the enabled stop button can appear before
    // Download takes over.
    if (pump) pump();
    if (TFtpWorkerModel* w = Worker()) {
        w->CurListIndex = 0;
        w->ListMode = 0;
        std::string message;
        // A failed download is reported in the status line only. The result stays true, as false
        // is kept for refusals before the start, which fill `box`.
        if (!w->Download(message) && !message.empty()) SetStatus(message);
    }
    BtStopEnabled = false;
    BtSysDownloadEnabled = true;
    Changed();
    return true;
}

void TSetupTransfer::StopDownload() {
    BtSysDownloadEnabled = true;
    BtStopEnabled = false;
    if (TFtpWorkerModel* w = Worker()) w->Stop();
    SetStatus("ダウンロードを中止しました");
    Changed();
}

void TSetupTransfer::SelectAll(bool on) {
    Selected.assign(ListDownload.size(), on);
    Changed();
}

bool TSetupTransfer::StartPackageTool() {
    const std::string program = pfs::Join(setup_.ProgramDir(), "Saffrey");
    Log("ExecProgram " + program);
    return execProgram && execProgram(program);
}

// ---- "ｱｯﾌﾟﾛｰﾄﾞ・ﾀﾞｳﾝﾛｰﾄﾞ" --------------------------------------------------------------------

const std::vector<std::string>& TSetupTransfer::SystemUsers() {
    static const std::vector<std::string> users = {"Demo", "Samp", "Model", "Site"};
    return users;
}

int TSetupTransfer::SystemUserIndex(const std::string& user) {
    const std::vector<std::string>& users = SystemUsers();
    // The comparison is exact, so "demo" gives -1 while "Demo" gives 0.
    for (std::size_t i = 0; i < users.size(); ++i)
        if (users[i] == user) return static_cast<int>(i);
    return -1;
}

bool TSetupTransfer::IsSystemUser(const std::string& user) { return SystemUserIndex(user) >= 0; }

std::vector<std::string> TSetupTransfer::SetASPUser() {
    Log(".SetASPUser");
    return SystemUsers();
}

std::string TSetupTransfer::ServerAddress() const {
    if (setup_.EditHostRoot.empty()) return std::string();
    return EntryProgramURL(setup_.EditHostRoot, setup_.EditPGMEntry);
}

void TSetupTransfer::MakeUploadList() {
    // The list is rebuilt from nothing, so unchecked marks and lines added by AddClientDefinition
    // are lost.
    CkListASP.clear();
    std::vector<std::string> lines;
    if (setup_.CheckUpEntry && !EditASPEntry.empty()) lines.push_back("Entry/" + EditASPEntry);
    const TEntryModel* m = currentModel ? currentModel() : nullptr;
    if (m) {
        const TPropertyRows& p = m->props;
        if (setup_.CheckUpHTML) {
            std::string dir = p.Value(2, "組込HTML_DIR");
            if (dir.empty()) dir = "HTML";
            const std::string& file = p.Value(2, "組込HTML");
            if (!file.empty()) lines.push_back(dir + "/" + file);
        }
        // Items count from 1, and glCount is limited to what the vector holds: glCount 10 with 8
        // elements gives 7. An empty vector gives -1, and the loops do not run.
        const int count = std::min<int>(m->glCount, static_cast<int>(m->arForm.size()) - 1);
        if (setup_.CheckUpImage) {
            for (int i = 1; i <= count; ++i) {
                const TArFormData& item = m->arForm[i];
                if (KindOf(item[FM_TYPE]) == KIND_IMAGE && !item[FM_VALUE].empty()) lines.push_back("Images/" + item[FM_VALUE]);
            }
        }
        if (setup_.CheckUpData) {
            const std::string ext = p.Value(1, "種別") == "EXCEL" ? ".xls" : ".dat";
            for (const char* row : {"保存ファイル名１", "保存ファイル名２", "保存ファイル名３"}) {
                const std::string& name = p.Value(1, row);
                if (name.empty()) continue;
                // A name with a dot keeps its own extension: with "EXCEL", "sales" becomes
                // "Data/sales.xls" but "sales.csv" stays "Data/sales.csv".
                lines.push_back("Data/" + name + (name.find('.') == std::string::npos ? ext : ""));
            }
            for (int i = 1; i <= count; ++i) {
                const TArFormData& item = m->arForm[i];
                if (item[FM_ZOKUSEI] == ATTR_DATA_FILE && !item[FM_VALUE].empty())
                    lines.push_back("Data/" + item[FM_VALUE] + ".dat");
            }
        }
    }
    for (const std::string& l : lines) CkListASP.push_back({l, true});
    Changed();
}

void TSetupTransfer::SetURLCGI(const std::string& server, const std::string& user, const std::string& entry) {
    if (server.empty() || entry.empty()) return;
    setup_.EditURLCGI = AddEntryParm(server, user, entry);
    Changed();
}

void TSetupTransfer::EntryChanged(const std::string& entry) {
    // The field is set first because MakeUploadList reads it.
    EditASPEntry = entry;
    MakeUploadList();
    SetURLCGI(EditASPURL, setup_.EditASPUser, EditASPEntry);
}

void TSetupTransfer::ASPUserChanged(const std::string& user) {
    setup_.EditASPUser = user;
    if (IsSystemUser(user)) {
        ListGroupVisible = Direction != 0;
    } else {
        // An ordinary transfer user shows the group list only when it is the current user,
        // whatever the direction; for a system user only upload hides it.
        ListGroupVisible = user == setup_.EditUser;
    }
    SetURLCGI(EditASPURL, user, EditASPEntry);
    Changed();
}

void TSetupTransfer::UserChanged(const std::string& user) { ASPUserChanged(user); }

void TSetupTransfer::SetDirection(int direction) {
    Direction = direction;
    LabelASP = direction == 1 ? "ﾀﾞｳﾝﾛｰﾄﾞ" : direction == 0 ? "ｱｯﾌﾟﾛｰﾄﾞ" : "";
    if (IsSystemUser(setup_.EditASPUser)) ListGroupVisible = Direction != 0;
    Changed();
}

void TSetupTransfer::AddClientDefinition() {
    if (EditASPEntry.empty()) return;
    CkListASP.push_back({"DB/" + EditASPEntry + ".clt", true});
    Changed();
}

// Direction, lines, user name and paths are checked before the worker is fetched, so a refusal
// leaves its previous list untouched. One bad line refuses the whole transfer.
bool TSetupTransfer::Execute(std::string& box) {
    if (Direction < 0) {
        box = "アップロードまたはダウンロードを選択してください";
        return false;
    }
    std::vector<std::string> lines;
    for (const TTransferLine& l : CkListASP)
        if (l.checked) lines.push_back(l.text);
    if (lines.empty()) {
        box = "ファイルが指定されていません";
        return false;
    }
    const std::string& user = setup_.EditASPUser;
    std::string why;
    if (!pfs::IsBareName(user, &why)) {
        box = "転送ユーザー名が不正です: " + user + " (" + why + ")";
        return false;
    }
    for (const std::string& l : lines) {
        if (!IsTransferLine(l, why)) {
            box = "転送できないファイル名です: " + l + " (" + why + ")";
            return false;
        }
    }
    if (Direction == 1) {
        SetStatus("ダウンロード実行中.... ");
    } else {
        const int index = SystemUserIndex(user);
        // System users can be downloaded from but not uploaded to; the text ends with the list
        // position, 2 for "Model".
        if (index >= 0) {
            box = "アップロード不可(システムユーザー）" + std::to_string(index);
            return false;
        }
        SetStatus("アップロード実行中.... ");
    }
    TFtpWorkerModel* w = Worker();
    if (!w) return false;
    w->CurListIndex = 0;
    w->ListMode = 1;
    w->ListASP.clear();
    for (const std::string& l : lines) {
        // An entry stands as one line without extension and is sent as three files: "Entry/Top"
        // becomes "Entry/Top.ent", "Entry/Top.ess" and "Entry/Top.ext". Other lines already carry
        // their full name.
        if (l.compare(0, 6, "Entry/") == 0) {
            for (const char* ext : {".ent", ".ess", ".ext"}) w->ListASP.push_back(l + ext);
        } else {
            w->ListASP.push_back(l);
        }
    }
    std::string message;
    const bool ok = Direction == 1 ? w->Download(message) : w->Upload(message);
    if (!ok && !message.empty()) {
        SetStatus(message);
        box = "ERROR " + message;
        return false;
    }
    return true;
}

void TSetupTransfer::PrepareEntryDownload(const std::string& entry) {
    // Only prepares the tab; the transfer itself starts with Execute.
    SetDirection(1);
    EntryChanged(entry);
}
