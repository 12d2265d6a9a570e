/*
 * Keeps the program's settings and carries them to the registry, to "Setup.dat" and to the user's
 * folders. Load reads the registry through two tables of rows. Save writes the registry, then
 * "Setup.dat", then prepares the user's folders and last stores the download list; it stops at the
 * first step that fails, and what was written before stays. FirstStart fills in defaults and ends
 * in the same Save. Starting programs, opening addresses and finding the documents folder go
 * through function members that a caller can replace.
 */
#include "sitebuilder/frame/SetupModel.h"

#include <cstdlib>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/EntryRead.h"
#include "shared/core/Launcher.h"
#include "shared/core/SettingKeys.h"
#include "shared/core/SysRoot.h"
#include "shared/core/TextUtil.h"

namespace {

// The documents folder as the desktop names it: XDG_DOCUMENTS_DIR of
// user-dirs.dirs (what `xdg-user-dir DOCUMENTS` prints), else ~/Documents;
// empty without a home folder.
std::string DesktopDocumentsDir() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return std::string();
    std::string homeDir;
    if (!pfs::FromDisk(home, homeDir)) return std::string();
    std::string config;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A variable that is unset, empty or refused by FromDisk gives the usual ~/.config.
    if (!xdg || !*xdg || !pfs::FromDisk(xdg, config)) config = homeDir + "/.config";
    std::string data;
    if (pfs::ReadFile(config + "/user-dirs.dirs", data)) {
        for (const std::string& line : SplitLines(data)) {
            const std::string key = "XDG_DOCUMENTS_DIR=";
            if (line.compare(0, key.size(), key) != 0) continue;
            std::string v = line.substr(key.size());
            // With the home folder /home/kel, the value "$HOME/Docs" in quotes first loses the
            // quotes and then becomes /home/kel/Docs.
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            if (v.compare(0, 5, "$HOME") == 0) v = homeDir + v.substr(5);
            // The value must be an absolute path. The home folder itself is passed over, since
            // user-dirs.dirs uses it to switch a folder off. The first usable line wins; without
            // one ~/Documents is returned.
            if (!v.empty() && v[0] == '/' && v != homeDir && v != homeDir + "/") return v;
        }
    }
    return homeDir + "/Documents";
}

bool IsHttp(const std::string& a) {
    return a.compare(0, 7, "http://") == 0 || a.compare(0, 8, "https://") == 0;
}

using M = TSetupModel;

}  // namespace

TSetupModel::TSetupModel(std::string programDir) : programDir_(std::move(programDir)) {
    // The rows carry the defaults, so a setting gets its starting value from the same place that
    // names its stored key.
    SettingDefaults(SaveRows(), *this);
    SettingDefaults(CloseRows(), *this);
    // Stores the function and not its result, so the documents folder is looked up again at each
    // use.
    personalDir = DesktopDocumentsDir;
    startProgram = [](const std::string& program, const std::string& argument) {
        return ExecProgram(program, std::vector<std::string>{argument});
    };
    shellOpen = [](const std::string& address) { return ShellOpenFile(address); };
}

std::string TSetupModel::SetupDatPath() const { return pfs::Join(programDir_, kSetupDatName); }

// ---- Registry -------------------------------------------------------------------

const std::vector<TSettingRow<M>>& TSetupModel::SaveRows() {
    // Built once, on first use, and shared by the constructor, Load and SaveRegistry: a row added
    // here gets its default, is read and is written without further code. Section and name form
    // the stored key, so changing either one loses the value already stored under it.
    static const std::vector<TSettingRow<M>> rows = {
        SettingText("Form", "sys_ROOT", &M::EditSysRoot),
        SettingText("Form", "host_ROOT", &M::EditHostRoot, kDefaultHost, kSettingDefaultOnEmpty),
        SettingText("Form", "CGI_ROOT", &M::EditCGIRoot),
        SettingText("Form", "USER_ROOT", &M::EditUserDir),
        SettingText("Form", "pgm_Entry", &M::EditPGMEntry, kPgmEntry, kSettingWriteOnly),
        SettingText("Setting", "fmFwSetup.GazouDir", &M::EditGazouDir),
        SettingText("Setting", "fmFwSetup.EditModule", &M::EditModule, "SYS"),
        SettingText(kKeyBrowser2.section, kKeyBrowser2.name, &M::EditBrowser2),
        SettingText("Setting", "fmFwSetup.EditBrowser1", &M::EditBrowser1),
        // Stored SMTP values replace the design texts only when not empty.
        SettingText("Setting", "fmFwSetup.EditSMTPHost", &M::EditSMTPHost, kDefaultHost, kSettingKeepOnEmpty),
        SettingText("Setting", "fmFwSetup.EditSMTPPort", &M::EditSMTPPort, "25", kSettingKeepOnEmpty),
        SettingText("Setting", "fmFwSetup.EditSMTPUser", &M::EditSMTPUser, "", kSettingKeepOnEmpty),
        SettingText("Setting", "fmFwSetup.EditNamazu", &M::EditNamazu, "/usr"),
        SettingNumber("Setting", "fmFwSetup.RadioUser", &M::RadioUser, 0),
        SettingCheck("Setting", "fmFwSetup.CheckLayout", &M::CheckLayout, 1, 1),
        SettingCheck("Setting", "fmFwSetup.CheckKakunin", &M::CheckKakunin, 1, 7),
        SettingCheck("Setting", "fmFwSetup.CheckUserChange", &M::CheckUserChange, 1, 7),
        SettingCheck("Setting", "fmFwSetup.CheckGazouDir", &M::CheckGazouDir, 1, 7),
        SettingCheck("Setting", "fmFwSetup.StandardBrowser", &M::CheckStandardBrowser, 1, 7),
        SettingText(kKeyUser.section, kKeyUser.name, &M::EditUser, DefaultUserName(), kSettingDefaultOnEmpty),
        SettingCheck("Setting", "fmFwSetup.SystemHenkan", &M::CheckSystemHenkan, 1, 7),
        SettingText(kKeyEditor.section, kKeyEditor.name, &M::EditEditor),
        SettingText("Kaiseki", "fmFwSetup.File", &M::EditKaisekiFile, "Kaiseki.log"),
        SettingText("Kaiseki", "fmFwSetup.Home", &M::EditKaisekiHome),
        SettingText("Kaiseki", "fmFwSetup.KumiHozon", &M::EditKumiHozon),
        SettingNumber("Kaiseki", "fmFwSetup.Select", &M::RadioSelect, 1),
        SettingNumber("Kaiseki", "fmFwSetup.SpCount", &M::SpCount, 500),
        SettingNumber("Kaiseki", "fmFwSetup.SpMax", &M::SpMax, 3000),
        SettingNumber("Kaiseki", "fmFwSetup.SpModule", &M::SpModule, 50),
        SettingCheck("Kaiseki", "fmFwSetup.Head", &M::CheckHead, 6, 7),
        SettingCheck("Kaiseki", "fmFwSetup.Bunri", &M::CheckBunri, 6, 7),
        SettingCheck("Kaiseki", "fmFwSetup.Base", &M::CheckBase, 6, 7),
        SettingCheck("Kaiseki", "fmFwSetup.Hidden", &M::CheckHidden, 6, 7),
        SettingCheck("Setting", "fmFwSetup.Elements", &M::CheckElements, 6, 7),
        SettingCheck("Setting", "fmFwSetup.Yuusen", &M::CheckYuusen, 6, 7),
        SettingCheck("Setting", "fmFwSetup.CkJidou", &M::CheckJidou, 6, 7),
        SettingCheck("Setting", "fmFwSetup.CkAll", &M::CheckAll, 6, 7),
        SettingCheck("Setting", "fmFwSetup.CkLocal", &M::CheckLocal, 6, 7),
        SettingCheck("Setting", "fmFwSetup.CkUpEntry", &M::CheckUpEntry, 6, 6),
        SettingCheck("Setting", "fmFwSetup.CkUpHTML", &M::CheckUpHTML, 6, 6),
        SettingCheck("Setting", "fmFwSetup.CkUpImage", &M::CheckUpImage, 6, 7),
        SettingCheck("Setting", "fmFwSetup.CkUpData", &M::CheckUpData, 6, 7),
        SettingText("Setting", "fmSetting.IPAddress", &M::EditIPAddress),
        SettingText("Setting", "fmSetting.HTTPPort", &M::EditPort),
        SettingCheck("Setting", "fmSetting.CheckProxy", &M::CheckProxy, 1, 7),
        SettingText("Setting", "fmSetting.ASPUser", &M::EditASPUser),
        SettingText("Setting", "fmSetting.URLCGI", &M::EditURLCGI),
    };
    return rows;
}

// Kept apart from SaveRows so that this check box is written by WriteAtClose and not by Save. Load
// reads both tables.
const std::vector<TSettingRow<M>>& TSetupModel::CloseRows() {
    static const std::vector<TSettingRow<M>> rows = {
        SettingFlag("Setting", "fmFwSetup.CkSeigousei", &M::CheckSeigousei, false),
    };
    return rows;
}

void TSetupModel::Load(reg::TRegIniFile& r) {
    ReadSettings(SaveRows(), r, *this);
    ReadSettings(CloseRows(), r, *this);
    // Any stored number but 1 becomes 0, so a stored 7 means 0. The other methods rely on these
    // two values: 0 puts the user folders under the system root, 1 in the personal folder.
    if (RadioUser != 1) RadioUser = 0;
}

// Sets message only on failure, with the registry's file name and its last error; on success the
// caller's text stays.
bool TSetupModel::SaveRegistry(reg::TRegIniFile& r, std::string& message) const {
    if (WriteSettings(SaveRows(), r, *this)) return true;
    message = "設定保存失敗 " + r.FileName() + " " + r.LastError();
    return false;
}

bool TSetupModel::WriteAtClose(reg::TRegIniFile& r) const { return WriteSettings(CloseRows(), r, *this); }

// ---- "Setup.dat" -------------------------------------------------------------------

std::vector<TSetupDatLine> TSetupModel::SetupDatLines() const {
    // The order here is the order of the lines in the file. The values come from the fields, so
    // edits not yet in the registry are included.
    return {{"HOST", EditHostRoot},     {"ROOT", EditSysRoot},         {"CGIPATH", EditCGIRoot},
            {"PGMENTRY", EditPGMEntry}, {"USERDIR", EditUserDir},      {"NAMAZU", EditNamazu},
            {"SMTP_HOST", EditSMTPHost}, {"SMTP_PORT", EditSMTPPort}, {"SMTP_USER", EditSMTPUser}};
}

// Builds the whole text first, one line for each value: key, tab, value, CR LF. For the default
// port that is SMTP_PORT, a tab and 25.
bool TSetupModel::WriteSetupDat(std::string& message) const {
    const std::string path = SetupDatPath();
    std::string text;
    for (const TSetupDatLine& l : SetupDatLines()) {
        // A tab parts key from value and a line break ends the line, so a value holding either
        // would break up its line. The check comes before the file is touched, and a refusal
        // leaves the old file as it was.
        if (l.value.find_first_of("\t\r\n") != std::string::npos) {
            message = "設定保存失敗 " + path + " (" + l.key + ": タブ・改行は使えません)";
            return false;
        }
        text += l.key + "\t" + l.value + "\r\n";
    }
    std::string err;
    if (!pfs::WriteFileAtomic(path, text, &err)) {
        message = "設定保存失敗 " + path;
        // The cause goes to the log; the message for the user names just the path.
        Log(message + " " + err);
        return false;
    }
    return true;
}

// ---- Start-up and save ------------------------------------------------------------------

bool TSetupModel::IsFirstStart() const {
    // Either sign is enough: a missing file counts as a first start even with a root stored, and
    // so does an empty root with the file in place. Ask after Load, since the stored root comes
    // from there.
    return !pfs::IsFile(SetupDatPath()) || EditSysRoot.empty();
}

// Replaces host, CGI path, entry program and user name with defaults, even where Load had found
// stored values, and then stores everything through Save.
bool TSetupModel::FirstStart(std::string& message) {
    Log(" 最初の起動 もしくは　Setup.dat 消失");
    // A root already settled (a stored one, or the one the program's folder
    // lies in) stays: the program's own folder never becomes a root unasked.
    if (EditSysRoot.empty()) SetSysRoot(SysRootRule("", programDir_));
    // Takes the root settled just above, so it has to come after that step.
    EditKaisekiHome = EditSysRoot;
    EditCGIRoot.clear();
    EditHostRoot = kDefaultHost;
    EditPGMEntry = kPgmEntry;
    EditKumiHozon = "/HTML";
    EditUser = DefaultUserName();
    CurrentEntry = "Menu";
    const bool ok = Save(message);
    Log("設定保存");
    return ok;
}

// message is filled either way: with the text of the step that failed, or with the completion text
// and the path of "Setup.dat".
bool TSetupModel::Save(std::string& message) {
    Log("SetteiHozon");
    message.clear();
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    if (!SaveRegistry(r, message)) {
        Log(message);
        return false;
    }
    if (!WriteSetupDat(message)) {
        Log(message);
        return false;
    }
    // Missing copies just the tree files the user does not have yet, so a save leaves existing
    // trees alone.
    if (!PrepareUserDir(EditUser, TreeCopy::Missing, message)) {
        Log(message);
        return false;
    }
    // The callback is optional; without one this step is passed over and the save still succeeds.
    if (saveDownloadList && !saveDownloadList(message)) {
        Log(message);
        return false;
    }
    message = "設定保存完了 " + SetupDatPath();
    return true;
}

// ---- Folders ------------------------------------------------------------------------------

std::string TSetupModel::StandardUserRoot() const { return UserRootRule(EditSysRoot, ""); }

// Also creates the folder: documents in /home/kel/Documents give /home/kel/Documents/Kelvodra.
// When it cannot be made, the error is logged and the path is returned all the same. Without a
// documents folder the standard user root is used.
std::string TSetupModel::GetPersonalUserDir() const {
    const std::string docs = personalDir ? personalDir() : std::string();
    if (docs.empty()) return StandardUserRoot();
    const std::string dir = pfs::Join(docs, "Kelvodra");
    std::string err;
    if (!pfs::MakeDirs(dir, &err)) Log("Error CreateDir " + dir + " " + err);
    return dir;
}

// Any index but 1 selects 0. The user folder is worked out anew in both cases, which replaces a
// path entered by hand.
void TSetupModel::ApplyRadioUser(int index) {
    RadioUser = index == 1 ? 1 : 0;
    EditUserDir = RadioUser == 1 ? GetPersonalUserDir() : StandardUserRoot();
}

void TSetupModel::SetSysRoot(const std::string& root) {
    EditSysRoot = root;
    // The user folder follows the root only while it lies under it. A personal folder is
    // independent of the root and stays.
    if (RadioUser == 0) EditUserDir = StandardUserRoot();
}

// The leading :: picks the free function; without it the name would find this method, which takes
// no arguments.
std::string TSetupModel::GetModuleDir() const { return ::GetModuleDir(EditUserDir, EditModule, EditUser); }

std::string TSetupModel::GetPatternDir() const { return EditSysRoot + "/" + EditPattern; }

// Shared by ExistingTrees and PrepareUserDir, so the files asked about are the same ones that get
// copied.
const std::vector<std::string>& TSetupModel::ModelTreeNames() {
    static const std::vector<std::string> names = {"SiteKinou_8.tre", "SiteKinou_3.tre", "USER_0.tre"};
    return names;
}

// Looks in the folder PrepareUserDir copies to, so the result names the files a full copy would
// replace. A bad user name or an unset user folder gives an empty list, the same as a user without
// trees.
std::vector<std::string> TSetupModel::ExistingTrees(const std::string& user) const {
    std::vector<std::string> found;
    if (!pfs::IsBareName(user) || EditUserDir.empty()) return found;
    for (const std::string& name : ModelTreeNames())
        if (pfs::Exists(UserFolder(EditSysRoot + "/User", user) + "/Site/" + name)) found.push_back(name);
    return found;
}

// With TreeCopy::None no tree file is copied, with Missing existing ones are kept, and otherwise
// each one is copied over what is there. The name and the roots are checked before anything is
// made on the disk.
bool TSetupModel::PrepareUserDir(const std::string& user, TreeCopy trees, std::string& message) {
    std::string err;
    // The user name becomes part of folder paths, so a name such as "../x" must be refused before
    // the first path is built.
    if (!pfs::IsBareName(user, &err)) {
        message = "ユーザー名が正しくありません: " + user + " (" + err + ")";
        return false;
    }
    if (EditUserDir.empty() || EditSysRoot.empty()) {
        message = "システムディレクトリが設定されていません";
        return false;
    }
    // The roots are set before CreateUserDirs, which is handed the user name but no path.
    SetEntryRoots(EditSysRoot, EditUserDir, GetModuleDir());
    if (!CreateUserDirs(user, message)) return false;
    // Tree files stay in <system root>/User/<user>/Site, where the frame reads
    // them, also when the user folders lie in the personal folder.
    const std::string from = EditSysRoot + "/Setup/Site/";
    const std::string to = UserFolder(EditSysRoot + "/User", user) + "/Site/";
    if (trees != TreeCopy::None && !pfs::MakeDirs(to, &err)) {
        message = "Error CreateDir " + to + " " + err;
        return false;
    }
    for (const std::string& name : ModelTreeNames()) {
        if (trees == TreeCopy::None) break;
        if (trees == TreeCopy::Missing && pfs::Exists(to + name)) continue;
        // A missing model tree is no failure: it is logged and the remaining files are still
        // copied.
        if (!pfs::IsFile(from + name)) {
            Log("Not Found:" + from + name);
            continue;
        }
        Log("fname:" + from + name);
        Log("tname:" + to + name);
        // A failed copy does fail the call; files copied before it stay.
        if (!pfs::CopyFile(from + name, to + name, &err)) {
            message = "ERROR " + from + name + "  " + to + name;
            return false;
        }
    }
    return true;
}

// ---- Small commands ---------------------------------------------------------------------

std::string TSetupModel::TrimHost(const std::string& host) {
    const std::size_t p = host.find('/');
    return p == std::string::npos ? host : host.substr(0, p);
}

// The tag is the position in the table, so the order of the texts is fixed: tag 19 gives "ポート". A
// tag below 0 or above 29 gets the first text.
std::string TSetupModel::HelpTopic(int tag) {
    static const char* const topics[30] = {
        "（NO HELP)", "システムディレクトリ", "PGMディレクトリ", "サーバーホスト名", "CGI-Program",
        "ブラウザ(2nd)", "エディタ", "展開", "組込", "解析リスト",
        "解析対象", "組込HTML", "Form文No", "Maxアイテム", "停止カウント",
        "選択肢の数", "ユーザー", "パスワード", "ホスト", "ポート",
        "ユーザー", "転送PGM", "SMTPPGM", "管理ユーザー", "エントリ",
        "データファイル", "リスト", "プロキシ・サーバー", "置換文字列", "エントリコピー"};
    return tag >= 0 && tag < 30 ? topics[tag] : topics[0];
}

// ---- Browsers ----------------------------------------------------------------------------

bool TSetupModel::ExecBrowser(const std::string& address, std::string& status, std::string& box) const {
    // Cleared first, because afterwards a filled box means that a setting is missing and the user
    // has to be told. Other failures are reported in status, with box left empty.
    box.clear();
    if (CheckStandardBrowser) {
        if (EditBrowser1.empty()) {
            box = "標準ブラウザーの場所を指定してください";
            return false;
        }
        // The function member may be empty, so it is tested before the call; an empty one counts
        // as a failed start.
        if (!startProgram || !startProgram(EditBrowser1, address)) {
            status = "ERROR " + EditBrowser1 + " " + address;
            return false;
        }
        status = address;
        return true;
    }
    // The desktop's opener takes web addresses and local files only.
    const bool allowed = IsHttp(address) || (!address.empty() && address[0] == '/' && pfs::Exists(address));
    // The address is tested first, so the opener is not called for one that is not allowed, such
    // as a relative path, a "mailto:" address or a file that does not exist.
    if (!allowed || !shellOpen || !shellOpen(address)) {
        status = " NG: " + address;
        return false;
    }
    status = address;
    return true;
}

// Reports in status and box the same way as ExecBrowser, but has no desktop opener to fall back
// on: without EditBrowser2 it asks for one and starts nothing.
bool TSetupModel::ExecBrowser2(const std::string& address, std::string& status, std::string& box) const {
    box.clear();
    if (EditBrowser2.empty()) {
        box = "ブラウザー(2nd) を指定してください";
        return false;
    }
    if (!startProgram || !startProgram(EditBrowser2, address)) {
        status = "ERROR " + EditBrowser2 + " " + address;
        return false;
    }
    status = address;
    return true;
}
