#pragma once
// The site builder's settings, free of widgets: every value the settings
// window TFormSetup shows, with its registry value, default and on-code; the
// settings file "Setup.dat"; the first start; the save (SetteiHozon); the
// user folders with their model trees; the browser starts and the help topics.
// The settings window mirrors this model; other units read the settings here.
// Texts and paths are Shift_JIS with "/" as separator.
#include <functional>
#include <string>
#include <vector>

#include "shared/core/HtmlTag.h"  // kPgmEntry, kDefaultHost
#include "shared/core/SettingRows.h"

namespace reg { class TRegIniFile; }

// Where the model's log lines go (the log window in the program).
using TLogSink = std::function<void(const std::string&)>;

constexpr const char* kSetupDatName = "Setup.dat";

// One line of "Setup.dat": the key and its value.
struct TSetupDatLine {
    std::string key, value;
};

class TSetupModel {
public:
    // `programDir`: the folder of the site builder's program file; "Setup.dat"
    // lies there and the root rule starts from it.
    explicit TSetupModel(std::string programDir);

    const std::string& ProgramDir() const { return programDir_; }
    std::string SetupDatPath() const;
    TLogSink log;

    // ---- The live settings (named after the fields of the settings window) ----
    // Each stored one is a row of SaveRows or CloseRows (section, key,
    // default, on-code); the constructor puts the defaults in.
    std::string EditSysRoot, EditUserDir, EditHostRoot, EditCGIRoot, EditPGMEntry;
    std::string EditUser;
    int RadioUser;                  // 0 "標準", 1 "Windows"
    std::string EditGazouDir;
    bool CheckGazouDir;
    std::string EditModule;
    std::string EditBrowser1, EditBrowser2;
    bool CheckStandardBrowser;
    std::string EditEditor;         // empty: the desktop's opener
    std::string EditNamazu;         // the folder whose bin/ holds mknmz
    bool CheckSystemHenkan, CheckLayout, CheckKakunin, CheckUserChange;
    bool CheckElements, CheckYuusen, CheckJidou, CheckLocal, CheckAll;
    bool CheckUpEntry, CheckUpHTML, CheckUpImage, CheckUpData;
    bool CheckSeigousei;            // written when the window closes
    std::string EditSMTPHost, EditSMTPPort, EditSMTPUser;
    std::string EditASPUser, EditURLCGI;
    std::string EditIPAddress, EditPort;
    bool CheckProxy;
    int RadioSelect, SpCount, SpMax, SpModule;
    std::string EditKumiHozon, EditKaisekiFile, EditKaisekiHome;
    bool CheckHead, CheckBunri, CheckBase, CheckHidden;
    // Not stored.
    std::string EditPattern = "Pattern";
    std::string EditKumikomiDir;
    int SpFormNumber = 0;
    bool CheckFileAuto = false, CheckGroupHensei = false, CheckBinary = false;
    // The current entry name (set by the first start to "Menu").
    std::string CurrentEntry;

    // ---- Registry ----
    // The values a save writes (sections "Form", "Setting", "Kaiseki"), in
    // their stored order.
    static const std::vector<TSettingRow<TSetupModel>>& SaveRows();
    // The values the window writes when it closes.
    static const std::vector<TSettingRow<TSetupModel>>& CloseRows();
    // Reads every value of both tables with its default and on-code; the
    // host, CGI root and SMTP values are read back from what the last save
    // wrote. The front program's path is always kPgmEntry afterwards.
    void Load(reg::TRegIniFile& r);
    // Writes SaveRows. False with the registry's message at the first value
    // that fails.
    bool SaveRegistry(reg::TRegIniFile& r, std::string& message) const;
    // Writes CloseRows.
    bool WriteAtClose(reg::TRegIniFile& r) const;

    // ---- "Setup.dat" ----
    // Its lines in their fixed order: HOST, ROOT, CGIPATH, PGMENTRY, USERDIR,
    // NAMAZU, SMTP_HOST, SMTP_PORT, SMTP_USER.
    std::vector<TSetupDatLine> SetupDatLines() const;
    // Writes the whole file beside the program through a temporary file and
    // rename, key TAB value CR LF per line. A value holding TAB, CR or LF is
    // refused and the old file stays; so does a file that cannot be written.
    // False with "設定保存失敗 " and the path (and the cause) in `message`.
    bool WriteSetupDat(std::string& message) const;

    // ---- Start-up and save ----
    // True when "Setup.dat" is missing or the system root is empty.
    bool IsFirstStart() const;
    // The first start's defaults (the system root already set, else the one
    // by the root rule; analysis home, CGI root, host, front program,
    // embedded-HTML folder, user "Guest", entry "Menu"), then Save. False with
    // Save's message.
    bool FirstStart(std::string& message);
    // SetteiHozon: registry, "Setup.dat", the current user's folders and the
    // model trees it does not hold yet, the download list. True only when every
    // step succeeded; `message` "設定保存完了 " and the path of "Setup.dat", else
    // the first failure's text ("設定保存失敗 " and the path for "Setup.dat").
    bool Save(std::string& message);
    // The download list's save (another unit); none: nothing to save.
    std::function<bool(std::string& message)> saveDownloadList;

    // ---- Folders ----
    // <system root>/User.
    std::string StandardUserRoot() const;
    // GetPersonalUserDir: the personal documents folder + "/Kelvodra", made when
    // missing; <system root>/User when no documents folder is known.
    std::string GetPersonalUserDir() const;
    // The personal documents folder (replaceable for tests).
    std::function<std::string()> personalDir;
    // The user-folder choice: 0 the standard root, 1 the personal one.
    void ApplyRadioUser(int index);
    // A changed system root: with the standard choice the user root follows.
    void SetSysRoot(const std::string& root);
    // <user root>/<folder of the module user>/Module (UserFolderName: the
    // module user "SYS" is the folder Sys); the module user is EditModule,
    // else the current user.
    std::string GetModuleDir() const;
    // <system root>/<EditPattern>.
    std::string GetPatternDir() const;
    // <system root>/Setup/Site/<name> of the three model trees.
    static const std::vector<std::string>& ModelTreeNames();
    // What PrepareUserDir does with the model trees.
    enum class TreeCopy { None, Missing, Replace };
    // Creates <user root>/<user> with its folders and copies the model trees
    // from <system root>/Setup/Site into <system root>/User/<user>/Site (where
    // the frame reads tree files, also when the user root is the personal
    // folder): none, those the user does not hold yet, or all of them
    // replacing the user's. Model trees
    // missing in Setup/Site are logged and skipped. False with a message when
    // the user is no bare name or a folder or copy fails.
    bool PrepareUserDir(const std::string& user, TreeCopy trees, std::string& message);
    // The names of the model tree files <system root>/User/<user>/Site already holds.
    std::vector<std::string> ExistingTrees(const std::string& user) const;

    // ---- Small commands ----
    // The server host as kept when the field is left: the text before the first "/".
    static std::string TrimHost(const std::string& host);
    // The help topic of a field's tag (0..29; "（NO HELP)" for any other).
    static std::string HelpTopic(int tag);

    // ---- Browsers ----
    // Starts a program with one argument (replaceable for tests).
    std::function<bool(const std::string& program, const std::string& argument)> startProgram;
    // Opens an http(s) address or a local file with the desktop's opener.
    std::function<bool(const std::string& address)> shellOpen;
    // ExecBrowser: the first browser when it is named explicitly (message
    // "標準ブラウザーの場所を指定してください" without one), else the desktop's
    // opener. `status` is the text for the status bar, `box` a message box
    // text (empty: none). True when started.
    bool ExecBrowser(const std::string& address, std::string& status, std::string& box) const;
    // ExecBrowser2: the second browser ("ブラウザー(2nd) を指定してください"
    // without one).
    bool ExecBrowser2(const std::string& address, std::string& status, std::string& box) const;

private:
    void Log(const std::string& text) const {
        if (log) log(text);
    }
    std::string programDir_;
};
