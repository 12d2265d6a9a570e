/*
 * Turns the guide's text commands into calls on an abstract set of window actions, and hands
 * imported data over to the site builder. A command is parsed, passes the running_ guard and is
 * dispatched by step number, with a report after certain successful steps. The hand-over has two
 * parts: EntryHenshuu yields the node index n, and SiteMasterKidou puts that n into the parameter
 * it sends, so it has to be called second.
 */
#include "datamanager/GuideSteps.h"

#include "platform/fs/Fs.h"
#include "platform/wincmd/WinCmd.h"
#include "shared/core/CompareText.h"
#include "shared/core/Launcher.h"
#include "shared/core/NumConv.h"
#include "shared/core/SysRoot.h"
#include "shared/core/TextUtil.h"
#include "shared/core/TreeLine.h"
#include "shared/core/WaitOpen.h"

namespace tolvane {

namespace {

constexpr const char* kSiteBuilderTitle = "Kelvodra Marrowby";
constexpr const char* kSiteBuilderProgram = "Brannock";
// The user site's record 0 (identifier "USER"), as the shipped site list
// holds it for Guest: a folder whose name is the user's folder.
std::string UserSiteRoot(const std::string& user) {
    return "0000\t1\t\t0\t0\t0\t-1\t0\t1899/12/30\t\t$SYSROOT/User/" + UserFolderName(user) + "\t\tUSER\t\t";
}

// An empty function is accepted, so callers that want no log can pass nullptr.
void Log(const std::function<void(const std::string&)>& log, const std::string& s) {
    if (log) log(s);
}

// Checks the user before the name, so the message is about the user when both are bad. On success
// message is left as it was.
bool NamesOk(const std::string& user, const std::string& name, std::string& message) {
    std::string err;
    if (!pfs::IsBareName(user, &err)) {
        message = "ユーザー名が使えません : " + user + " (" + err + ")";
        return false;
    }
    if (!pfs::IsBareName(name, &err)) {
        message = "データ名が使えません : " + name + " (" + err + ")";
        return false;
    }
    return true;
}

}  // namespace

// Splits at the first "!" and then cuts the rest at the first "/BACK". "22!a/BACKb" gives step 22,
// param "a" and back true; "7" gives step 7 with an empty param; "x!y" gives step 0, which RunStep
// ignores.
TGuideCommand ParseGuideCommand(const std::string& text) {
    TGuideCommand c;
    std::string rest = text;
    const std::string step = GetToken("!", rest);
    c.step = StrToIntDef(step, 0);
    c.param = rest;
    const std::size_t back = c.param.find("/BACK");
    if (back != std::string::npos) {
        c.param.resize(back);
        c.back = true;
    }
    return c;
}

// The result tells only whether the command was accepted: it is true even when the step's action
// failed or the step number is unknown.
bool TGuideStepRunner::ShireiJikkouGuide(const std::string& text) {
    Log(".ShireiJikkouGuide:" + text);
    if (running_) {
        Log(" ステップ実行中のため受け付けません : " + text);
        return false;
    }
    // Set before the step because actions can process window messages, and another command may
    // then arrive here from inside RunStep.
    running_ = true;
    RunStep(ParseGuideCommand(text));
    running_ = false;
    return true;
}

void TGuideStepRunner::RunStep(const TGuideCommand& c) {
    TGuideStepActions& a = actions_;
    // Comes before the dispatch, so the window is brought up even for a step number without a
    // case.
    a.ShowWindow();
    const bool fw = !c.back;
    switch (c.step) {
        case 1:
            if (!fw) a.ClearSourceList();
            else if (a.Bunseki()) Report("FormShow");
            break;
        case 2:
            // The parameter is compared without regard to case here but exactly in step 3:
            // "firebird" selects the database in step 2, yet leads to EntryLayout in step 3.
            if (fw) a.Zenken(SameTextCI(c.param, "FIREBIRD"));
            else a.HideImport();
            break;
        case 3:
            if (!fw) a.ActivateImportPage();
            else if (c.param == "Firebird") a.TableLayout();
            else a.EntryLayout();
            break;
        case 4: a.Connect(fw); break;
        case 5:
            // Going back over this step does nothing; the created table stays.
            if (fw && a.CreateTable()) Report("CreateTable");
            break;
        case 6: a.OpenTable(fw); break;
        case 7:
            if (fw) a.Import(c.param == "TextBase");
            break;
        case 8: a.FieldDisplay(fw); break;
        case 9:
            if (fw) a.SaveDisplay();
            break;
        case 10:
            // The window closes only after a successful hand-over, so a failure leaves it open for
            // another try.
            if (fw && a.HandOver()) a.CloseWindow();
            break;
        case 21:
            // Steps 21 and 22 do not look at the direction: "21!/BACK" adds the field just as
            // "21!" does.
            if (a.AddImageField()) Report("ImageField");
            break;
        case 22:
            if (a.AddPathName()) Report("LabelPath");
            break;
        default: break;
    }
}

std::string SiteListFile(const std::string& sysRoot, const std::string& user) {
    return UserFolder(sysRoot + "/User", user) + "/Site/USER_0.tre";
}

// Reads the list, looks for the name, and only when it is missing builds the new content in memory
// and writes it back. When the name is found, n is set but message stays unchanged.
bool EntryHenshuu(const std::string& sysRoot, const std::string& user, const std::string& name, int& n,
                  std::string& message, const std::function<void(const std::string&)>& log) {
    Log(log, ".EntryHenshuu user:" + user + " entry:" + name);
    if (!NamesOk(user, name, message)) return false;
    const std::string path = SiteListFile(sysRoot, user);
    Log(log, path);
    TTextFile file;
    std::string err;
    if (!WaitOpen(file, 1, path, err)) {
        message = "Cannot Open :" + path;
        return false;
    }
    std::string text;
    std::vector<std::string_view> lines;
    const bool read = file.ReadLines(text, lines);
    // Closed before the result is tested, so the file is released on both paths.
    file.Close();
    if (!read) {
        message = "Cannot Open :" + path;
        return false;
    }
    TArCommon wanted = ZeroRecord();
    // The wanted name goes through the same fixed buffer type as the records, so the comparison is
    // between names in their stored form.
    StrToFixedBuf(name, wanted.AcName);
    for (std::string_view line : lines) {
        Log(log, std::string(line));
        TArCommon rec;
        int position = -1, parent = -1;
        // A line that cannot be parsed is passed over in the search, but it stays in the file and
        // counts in lines.size() below.
        if (!ParseTreeLine(line, rec, position, parent)) continue;
        if (std::string(rec.AcName) == wanted.AcName) {
            Log(log, " 同じエントリ :" + name);
            n = position;
            return true;
        }
    }
    std::string data(text);
    // A last line without its line break would otherwise run together with the appended one.
    if (!data.empty() && data.back() != '\n') data += "\r\n";
    // The line count serves as the next index: with nodes 0 and 1 in the list, the new one gets 2.
    n = static_cast<int>(lines.size());
    if (lines.empty()) {
        data = UserSiteRoot(user) + "\r\n";
        // The site line just added takes index 0, so the first entry gets 1.
        n = 1;
    }
    TArCommon rec = ZeroRecord();
    rec.AcType = 3;
    rec.AcExtent = 3;
    rec.AcYMD = Now();
    StrToFixedBuf(user, rec.AcUser);
    StrToFixedBuf(name, rec.AcName);
    StrToFixedBuf(name, rec.AcTitle);
    std::string m;
    // The new node hangs under record 0. The write is tried only after the line was appended in
    // memory, so a failed append leaves the file untouched.
    if (!AppendTreeLine(data, rec, n, 0, m) || !pfs::WriteFileAtomic(path, data, &err)) {
        message = "Cannot Append :" + path;
        Log(log, message + " " + m + err);
        return false;
    }
    message = "追加完了 : " + path;
    return true;
}

std::string SiteMasterParameter(const std::string& user, const std::string& name, int n) {
    return "Tolvane/" + user + "/" + name + "/ユーザー/" + std::to_string(n);
}

TSiteBuilderPort RealSiteBuilderPort() {
    TSiteBuilderPort p;
    p.find = [](const std::string& title) { return wincmd::FindWindowTitle(title); };
    p.send = [](const std::string& title, const std::string& text, std::string& err) {
        return wincmd::SendCommandText(title, text, err);
    };
    p.exec = [](const std::string& program, const std::vector<std::string>& args) {
        return ExecProgram(program, args);
    };
    return p;
}

// Looks for a running site builder first and starts the program only when no window is found. A
// failed send returns false and does not fall back to starting it. After a successful start
// message is left unchanged.
bool SiteMasterKidou(const TSiteBuilderPort& port, const std::string& user, const std::string& name, int n,
                     std::string& message, const std::function<void(const std::string&)>& log) {
    Log(log, "SiteMasterKidou");
    if (!NamesOk(user, name, message)) return false;
    const std::string param = SiteMasterParameter(user, name, n);
    const std::string text = "11!" + param;
    Log(log, " str:" + text);
    Log(log, "ExecPGMSoushin " + std::string(kSiteBuilderTitle) + " " + text);
    if (port.find(kSiteBuilderTitle)) {
        std::string err;
        if (!port.send(kSiteBuilderTitle, text, err)) {
            message = "送信できません : " + err;
            Log(log, message);
            return false;
        }
        message = "呼出完了";
        return true;
    }
    Log(log, " Not Exists " + std::string(kSiteBuilderTitle));
    // This joined line is only for the log and the error text; the program gets param as a
    // separate argument.
    const std::string line = std::string(kSiteBuilderProgram) + " " + param;
    Log(log, line);
    if (!port.exec(kSiteBuilderProgram, {param})) {
        message = "Exec 失敗 " + line;
        return false;
    }
    return true;
}

}  // namespace tolvane
