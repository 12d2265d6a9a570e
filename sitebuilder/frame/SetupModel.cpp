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
    if (!xdg || !*xdg || !pfs::FromDisk(xdg, config)) config = homeDir + "/.config";
    std::string data;
    if (pfs::ReadFile(config + "/user-dirs.dirs", data)) {
        for (const std::string& line : SplitLines(data)) {
            const std::string key = "XDG_DOCUMENTS_DIR=";
            if (line.compare(0, key.size(), key) != 0) continue;
            std::string v = line.substr(key.size());
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            if (v.compare(0, 5, "$HOME") == 0) v = homeDir + v.substr(5);
            if (!v.empty() && v[0] == '/' && v != homeDir && v != homeDir + "/") return v;
        }
    }
    return homeDir + "/Documents";
}

bool IsHttp(const std::string& a) {
    return a.compare(0, 7, "http://") == 0 || a.compare(0, 8, "https://") == 0;
}

std::string Check(bool on, int onCode) { return std::to_string(on ? onCode : 7); }

}  // namespace

TSetupModel::TSetupModel(std::string programDir) : programDir_(std::move(programDir)) {
    personalDir = DesktopDocumentsDir;
    startProgram = [](const std::string& program, const std::string& argument) {
        return ExecProgram(program, std::vector<std::string>{argument});
    };
    shellOpen = [](const std::string& address) { return ShellOpenFile(address); };
}

std::string TSetupModel::SetupDatPath() const { return pfs::Join(programDir_, kSetupDatName); }

// ---- Registry -------------------------------------------------------------------

void TSetupModel::Load(reg::TRegIniFile& r) {
    EditSysRoot = r.ReadString("Form", "sys_ROOT", "");
    EditUserDir = r.ReadString("Form", "USER_ROOT", "");
    EditHostRoot = r.ReadString("Form", "host_ROOT", "");
    if (EditHostRoot.empty()) EditHostRoot = kDefaultHost;
    EditCGIRoot = r.ReadString("Form", "CGI_ROOT", "");
    EditPGMEntry = kPgmEntry;

    CheckSeigousei = r.ReadBool("Setting", "fmFwSetup.CkSeigousei", false);
    RadioUser = r.ReadInteger("Setting", "fmFwSetup.RadioUser", 0);
    if (RadioUser != 1) RadioUser = 0;
    EditGazouDir = r.ReadString("Setting", "fmFwSetup.GazouDir", "");
    EditModule = r.ReadString("Setting", "fmFwSetup.EditModule", "SYS");
    EditBrowser2 = r.ReadString(kKeyBrowser2.section, kKeyBrowser2.name, "");
    EditBrowser1 = r.ReadString("Setting", "fmFwSetup.EditBrowser1", "");
    CheckGazouDir = r.ReadCheck("Setting", "fmFwSetup.CheckGazouDir", 1, 7);
    CheckStandardBrowser = r.ReadCheck("Setting", "fmFwSetup.StandardBrowser", 1, 7);
    EditUser = r.ReadString("Setting", "fmKelvodra.User", "");
    if (EditUser.empty()) EditUser = DefaultUserName();
    EditEditor = r.ReadString(kKeyEditor.section, kKeyEditor.name, "");
    EditNamazu = r.ReadString("Setting", "fmFwSetup.EditNamazu", "/usr");
    EditASPUser = r.ReadString("Setting", "fmSetting.ASPUser", "");
    EditURLCGI = r.ReadString("Setting", "fmSetting.URLCGI", "");
    CheckSystemHenkan = r.ReadCheck("Setting", "fmFwSetup.SystemHenkan", 1, 7);

    RadioSelect = r.ReadInteger("Kaiseki", "fmFwSetup.Select", 1);
    SpCount = r.ReadInteger("Kaiseki", "fmFwSetup.SpCount", 500);
    SpModule = r.ReadInteger("Kaiseki", "fmFwSetup.SpModule", 50);
    SpMax = r.ReadInteger("Kaiseki", "fmFwSetup.SpMax", 3000);
    EditKumiHozon = r.ReadString("Kaiseki", "fmFwSetup.KumiHozon", "");
    EditKaisekiFile = r.ReadString("Kaiseki", "fmFwSetup.File", "Kaiseki.log");
    EditKaisekiHome = r.ReadString("Kaiseki", "fmFwSetup.Home", "");
    CheckHead = r.ReadCheck("Kaiseki", "fmFwSetup.Head", 6, 7);
    CheckBunri = r.ReadCheck("Kaiseki", "fmFwSetup.Bunri", 6, 7);
    CheckBase = r.ReadCheck("Kaiseki", "fmFwSetup.Base", 6, 7);
    CheckHidden = r.ReadCheck("Kaiseki", "fmFwSetup.Hidden", 6, 7);

    CheckElements = r.ReadCheck("Setting", "fmFwSetup.Elements", 6, 7);
    CheckYuusen = r.ReadCheck("Setting", "fmFwSetup.Yuusen", 6, 7);
    CheckJidou = r.ReadCheck("Setting", "fmFwSetup.CkJidou", 6, 7);
    CheckLocal = r.ReadCheck("Setting", "fmFwSetup.CkLocal", 6, 7);
    CheckAll = r.ReadCheck("Setting", "fmFwSetup.CkAll", 6, 7);
    CheckUpEntry = r.ReadCheck("Setting", "fmFwSetup.CkUpEntry", 6, 6);
    CheckUpHTML = r.ReadCheck("Setting", "fmFwSetup.CkUpHTML", 6, 6);
    CheckUpImage = r.ReadCheck("Setting", "fmFwSetup.CkUpImage", 6, 7);
    CheckUpData = r.ReadCheck("Setting", "fmFwSetup.CkUpData", 6, 7);
    EditIPAddress = r.ReadString("Setting", "fmSetting.IPAddress", "");
    EditPort = r.ReadString("Setting", "fmSetting.HTTPPort", "");
    CheckProxy = r.ReadCheck("Setting", "fmSetting.CheckProxy", 1, 7);
    CheckLayout = r.ReadCheck("Setting", "fmFwSetup.CheckLayout", 1, 1);
    CheckKakunin = r.ReadCheck("Setting", "fmFwSetup.CheckKakunin", 1, 7);
    CheckUserChange = r.ReadCheck("Setting", "fmFwSetup.CheckUserChange", 1, 7);

    // Stored SMTP host and user replace the design texts; so does a port.
    const std::string smtpHost = r.ReadString("Setting", "fmFwSetup.EditSMTPHost", "");
    if (!smtpHost.empty()) EditSMTPHost = smtpHost;
    const std::string smtpUser = r.ReadString("Setting", "fmFwSetup.EditSMTPUser", "");
    if (!smtpUser.empty()) EditSMTPUser = smtpUser;
    const std::string smtpPort = r.ReadString("Setting", "fmFwSetup.EditSMTPPort", "");
    if (!smtpPort.empty()) EditSMTPPort = smtpPort;
}

bool TSetupModel::SaveRegistry(reg::TRegIniFile& r, std::string& message) const {
    struct V {
        const char* section;
        const char* name;
        std::string value;
    };
    const std::vector<V> values = {
        {"Form", "sys_ROOT", EditSysRoot},
        {"Form", "host_ROOT", EditHostRoot},
        {"Form", "CGI_ROOT", EditCGIRoot},
        {"Form", "USER_ROOT", EditUserDir},
        {"Form", "pgm_Entry", EditPGMEntry},
        {"Setting", "fmFwSetup.GazouDir", EditGazouDir},
        {"Setting", "fmFwSetup.EditModule", EditModule},
        {kKeyBrowser2.section, kKeyBrowser2.name, EditBrowser2},
        {"Setting", "fmFwSetup.EditBrowser1", EditBrowser1},
        {"Setting", "fmFwSetup.EditSMTPHost", EditSMTPHost},
        {"Setting", "fmFwSetup.EditSMTPPort", EditSMTPPort},
        {"Setting", "fmFwSetup.EditSMTPUser", EditSMTPUser},
        {"Setting", "fmFwSetup.EditNamazu", EditNamazu},
        {"Setting", "fmFwSetup.RadioUser", std::to_string(RadioUser)},
        {"Setting", "fmFwSetup.CheckLayout", Check(CheckLayout, 1)},
        {"Setting", "fmFwSetup.CheckKakunin", Check(CheckKakunin, 1)},
        {"Setting", "fmFwSetup.CheckUserChange", Check(CheckUserChange, 1)},
        {"Setting", "fmFwSetup.CheckGazouDir", Check(CheckGazouDir, 1)},
        {"Setting", "fmFwSetup.StandardBrowser", Check(CheckStandardBrowser, 1)},
        {"Setting", "fmKelvodra.User", EditUser},
        {"Setting", "fmFwSetup.SystemHenkan", Check(CheckSystemHenkan, 1)},
        {kKeyEditor.section, kKeyEditor.name, EditEditor},
        {"Kaiseki", "fmFwSetup.File", EditKaisekiFile},
        {"Kaiseki", "fmFwSetup.Home", EditKaisekiHome},
        {"Kaiseki", "fmFwSetup.KumiHozon", EditKumiHozon},
        {"Kaiseki", "fmFwSetup.Select", std::to_string(RadioSelect)},
        {"Kaiseki", "fmFwSetup.SpCount", std::to_string(SpCount)},
        {"Kaiseki", "fmFwSetup.SpMax", std::to_string(SpMax)},
        {"Kaiseki", "fmFwSetup.SpModule", std::to_string(SpModule)},
        {"Kaiseki", "fmFwSetup.Head", Check(CheckHead, 6)},
        {"Kaiseki", "fmFwSetup.Bunri", Check(CheckBunri, 6)},
        {"Kaiseki", "fmFwSetup.Base", Check(CheckBase, 6)},
        {"Kaiseki", "fmFwSetup.Hidden", Check(CheckHidden, 6)},
        {"Setting", "fmFwSetup.Elements", Check(CheckElements, 6)},
        {"Setting", "fmFwSetup.Yuusen", Check(CheckYuusen, 6)},
        {"Setting", "fmFwSetup.CkJidou", Check(CheckJidou, 6)},
        {"Setting", "fmFwSetup.CkAll", Check(CheckAll, 6)},
        {"Setting", "fmFwSetup.CkLocal", Check(CheckLocal, 6)},
        {"Setting", "fmFwSetup.CkUpEntry", Check(CheckUpEntry, 6)},
        {"Setting", "fmFwSetup.CkUpHTML", Check(CheckUpHTML, 6)},
        {"Setting", "fmFwSetup.CkUpImage", Check(CheckUpImage, 6)},
        {"Setting", "fmFwSetup.CkUpData", Check(CheckUpData, 6)},
        {"Setting", "fmSetting.IPAddress", EditIPAddress},
        {"Setting", "fmSetting.HTTPPort", EditPort},
        {"Setting", "fmSetting.CheckProxy", Check(CheckProxy, 1)},
        {"Setting", "fmSetting.ASPUser", EditASPUser},
        {"Setting", "fmSetting.URLCGI", EditURLCGI},
    };
    for (const V& v : values) {
        if (!r.WriteString(v.section, v.name, v.value)) {
            message = "設定保存失敗 " + r.FileName() + " " + r.LastError();
            return false;
        }
    }
    return true;
}

// ---- "Setup.dat" -------------------------------------------------------------------

std::vector<TSetupDatLine> TSetupModel::SetupDatLines() const {
    return {{"HOST", EditHostRoot},     {"ROOT", EditSysRoot},         {"CGIPATH", EditCGIRoot},
            {"PGMENTRY", EditPGMEntry}, {"USERDIR", EditUserDir},      {"NAMAZU", EditNamazu},
            {"SMTP_HOST", EditSMTPHost}, {"SMTP_PORT", EditSMTPPort}, {"SMTP_USER", EditSMTPUser}};
}

bool TSetupModel::WriteSetupDat(std::string& message) const {
    const std::string path = SetupDatPath();
    std::string text;
    for (const TSetupDatLine& l : SetupDatLines()) {
        if (l.value.find_first_of("\t\r\n") != std::string::npos) {
            message = "設定保存失敗 " + path + " (" + l.key + ": タブ・改行は使えません)";
            return false;
        }
        text += l.key + "\t" + l.value + "\r\n";
    }
    std::string err;
    if (!pfs::WriteFileAtomic(path, text, &err)) {
        message = "設定保存失敗 " + path;
        Log(message + " " + err);
        return false;
    }
    return true;
}

// ---- Start-up and save ------------------------------------------------------------------

bool TSetupModel::IsFirstStart() const {
    return !pfs::IsFile(SetupDatPath()) || EditSysRoot.empty();
}

bool TSetupModel::FirstStart(std::string& message) {
    Log(" 最初の起動 もしくは　Setup.dat 消失");
    // A root already settled (a stored one, or the one the program's folder
    // lies in) stays: the program's own folder never becomes a root unasked.
    if (EditSysRoot.empty()) SetSysRoot(SysRootRule("", programDir_));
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
    if (!PrepareUserDir(EditUser, TreeCopy::Missing, message)) {
        Log(message);
        return false;
    }
    if (saveDownloadList && !saveDownloadList(message)) {
        Log(message);
        return false;
    }
    message = "設定保存完了 " + SetupDatPath();
    return true;
}

// ---- Folders ------------------------------------------------------------------------------

std::string TSetupModel::StandardUserRoot() const { return UserRootRule(EditSysRoot, ""); }

std::string TSetupModel::GetPersonalUserDir() const {
    const std::string docs = personalDir ? personalDir() : std::string();
    if (docs.empty()) return StandardUserRoot();
    const std::string dir = pfs::Join(docs, "Kelvodra");
    std::string err;
    if (!pfs::MakeDirs(dir, &err)) Log("Error CreateDir " + dir + " " + err);
    return dir;
}

void TSetupModel::ApplyRadioUser(int index) {
    RadioUser = index == 1 ? 1 : 0;
    EditUserDir = RadioUser == 1 ? GetPersonalUserDir() : StandardUserRoot();
}

void TSetupModel::SetSysRoot(const std::string& root) {
    EditSysRoot = root;
    if (RadioUser == 0) EditUserDir = StandardUserRoot();
}

std::string TSetupModel::GetModuleDir() const { return ::GetModuleDir(EditUserDir, EditModule, EditUser); }

std::string TSetupModel::GetPatternDir() const { return EditSysRoot + "/" + EditPattern; }

const std::vector<std::string>& TSetupModel::ModelTreeNames() {
    static const std::vector<std::string> names = {"SiteKinou_8.tre", "SiteKinou_3.tre", "USER_0.tre"};
    return names;
}

std::vector<std::string> TSetupModel::ExistingTrees(const std::string& user) const {
    std::vector<std::string> found;
    if (!pfs::IsBareName(user) || EditUserDir.empty()) return found;
    for (const std::string& name : ModelTreeNames())
        if (pfs::Exists(UserFolder(EditSysRoot + "/User", user) + "/Site/" + name)) found.push_back(name);
    return found;
}

bool TSetupModel::PrepareUserDir(const std::string& user, TreeCopy trees, std::string& message) {
    std::string err;
    if (!pfs::IsBareName(user, &err)) {
        message = "ユーザー名が正しくありません: " + user + " (" + err + ")";
        return false;
    }
    if (EditUserDir.empty() || EditSysRoot.empty()) {
        message = "システムディレクトリが設定されていません";
        return false;
    }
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
        if (!pfs::IsFile(from + name)) {
            Log("Not Found:" + from + name);
            continue;
        }
        Log("fname:" + from + name);
        Log("tname:" + to + name);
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
    box.clear();
    if (CheckStandardBrowser) {
        if (EditBrowser1.empty()) {
            box = "標準ブラウザーの場所を指定してください";
            return false;
        }
        if (!startProgram || !startProgram(EditBrowser1, address)) {
            status = "ERROR " + EditBrowser1 + " " + address;
            return false;
        }
        status = address;
        return true;
    }
    // The desktop's opener takes web addresses and local files only.
    const bool allowed = IsHttp(address) || (!address.empty() && address[0] == '/' && pfs::Exists(address));
    if (!allowed || !shellOpen || !shellOpen(address)) {
        status = " NG: " + address;
        return false;
    }
    status = address;
    return true;
}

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
