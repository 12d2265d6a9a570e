#include "sitebuilder/frame/MainModel.h"

#include <cstdio>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/NumConv.h"
#include "shared/core/SysRoot.h"
#include "shared/core/TextUtil.h"

namespace {

// True when the entry text is a bare name or the list form "count/e1;e2".
bool IsEntryText(const std::string& entry) {
    if (entry.empty()) return true;
    if (entry.find('/') == std::string::npos) return pfs::IsBareName(entry);
    return true;  // the list form; its names are checked by StartEntryList
}

}  // namespace

TBrannockRoots BrannockRoots(const std::string& storedSysRoot, const std::string& programDir) {
    TBrannockRoots r;
    r.sysRoot = SysRootRule(storedSysRoot, programDir);
    r.userRoot = UserRootRule(r.sysRoot, "");
    return r;
}

bool IsCommandText(const std::string& text) {
    const std::size_t bang = text.find('!');
    if (bang == 0 || bang == std::string::npos) return false;
    for (std::size_t i = 0; i < bang; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

TStartArgs ParseCommandLine(const std::vector<std::string>& args, std::vector<std::string>& messages) {
    TStartArgs a;
    if (args.empty() || args[0].empty()) return a;
    if (args.size() == 1 && IsCommandText(args[0])) {
        // The guide starts programs with its command texts: such a text is
        // no user, and is run only when it reaches the open frame.
        messages.push_back("起動引数のコマンドは実行しません: " + args[0]);
        return a;
    }
    std::string err;
    if (args[0].find('/') == std::string::npos) {
        if (pfs::IsBareName(args[0], &err)) {
            a.user = args[0];
        } else {
            messages.push_back("ユーザー名が正しくありません: " + args[0] + " (" + err + ")");
        }
        if (args.size() > 1) {
            if (IsEntryText(args[1])) {
                a.entry = args[1];
            } else {
                messages.push_back("エントリ名が正しくありません: " + args[1]);
            }
        }
        return a;
    }
    std::string rest = args[0];
    a.program = GetToken("/", rest);
    std::string user = GetToken("/", rest);
    GetToken("/", rest);  // the data entry: read by the hand-over
    a.site = GetToken("/", rest);
    a.number = StrToIntDef(rest, 0);
    if (pfs::IsBareName(user, &err)) {
        a.user = user;
    } else {
        messages.push_back("ユーザー名が正しくありません: " + user + " (" + err + ")");
    }
    a.handOver = args[0];
    return a;
}

std::vector<std::string> StartEntryList(const std::string& entry, std::vector<std::string>& messages) {
    std::vector<std::string> names;
    if (entry.find('/') == std::string::npos) {
        names.push_back(entry.empty() ? "Menu" : entry);
    } else {
        std::string rest = entry;
        const int count = StrToIntDef(GetToken("/", rest), 0);
        messages.push_back(" ct:" + std::to_string(count));
        while (!rest.empty()) names.push_back(GetToken(";", rest));
    }
    std::vector<std::string> ok;
    for (const std::string& n : names) {
        std::string err;
        if (n.empty()) continue;
        if (pfs::IsBareName(n, &err)) {
            ok.push_back(n);
        } else {
            messages.push_back("エントリ名が正しくありません: " + n + " (" + err + ")");
        }
    }
    return ok;
}

// ---- History ----------------------------------------------------------------------------

// ---- Frame values -------------------------------------------------------------------------

void TMainSettings::Read(reg::TRegIniFile& r) {
    Left = r.ReadInteger("Window", "fmVeskMain.Left", 5);
    Top = r.ReadInteger("Window", "fmVeskMain.Top", 2);
    Width = r.ReadInteger("Window", "fmVeskMain.Width", 782);
    Height = r.ReadInteger("Window", "fmVeskMain.Height", 643);
    blSite = r.ReadBool("Setting", "fmVeskMain.blSite", true);
    SaveEntry = r.ReadString("Setting", "fmEntryKanri.SaveEntry", "EntryList.mst");
    SaveSite1 = r.ReadString("Setting", "fmEntryKanri.SaveSite1", "ユーザー");
    SaveSite2 = r.ReadString("Setting", "fmEntryKanri.SaveSite2", "");
    PageConH = r.ReadInteger("Setting", "fmEntryKanri.PageConH", 140);
    Entry = r.ReadString("Setting", "fmVeskMain.Entry", "");
    EditFolder = r.ReadString("Setup", "fmEntryKanri.EditFolder", "");
    for (int i = 0; i < 5; ++i)
        LV[i] = r.ReadInteger("Window", "fmEntryKanri.LV" + std::to_string(i), LV[i]);
    CkHTML = r.ReadBool("Setting", "fmEntryKanri.CkHTML", true);
    CkImage = r.ReadBool("Setting", "fmEntryKanri.CkImage", false);
    CkEntry = r.ReadBool("Setting", "fmEntryKanri.CkEntry", true);
    CkData = r.ReadBool("Setting", "fmEntryKanri.CkData", false);
    CkSonota = r.ReadBool("Setting", "fmEntryKanri.CkSonota", false);
    SpRetsu = r.ReadInteger("Setup", "fmEntryKanri.SpRetsu", 4);
    SpSize = r.ReadInteger("Setup", "fmEntryKanri.SpSize", 100);
    CkStretch = r.ReadBool("Setup", "fmEntryKanri.CkStretch", false);
    EditUser = r.ReadString("Setup", "fmEntryKanri.EditUser", "");
    EditSiteURL = r.ReadString("Setup", "fmEntryKanri.EditSiteURL", "");
    BtHTMLBrowser = r.ReadBool("Setup", "fmEntryKanri.BtHTMLBrowser", true);
    CkSiteTree = r.ReadBool("Setup", "fmEntryKanri.CkSiteTree", true);
    PnTree = r.ReadInteger("Setup", "fmEntryKanri.PnTree", 193);
}

void TMainSettings::Write(reg::TRegIniFile& r) const {
    r.WriteInteger("Window", "fmVeskMain.Left", Left);
    r.WriteInteger("Window", "fmVeskMain.Top", Top);
    r.WriteInteger("Window", "fmVeskMain.Width", Width);
    r.WriteInteger("Window", "fmVeskMain.Height", Height);
    if (!Entry.empty()) r.WriteString("Setting", "fmVeskMain.Entry", Entry);
    r.WriteString("Setting", "fmEntryKanri.SaveEntry", SaveEntry);
    r.WriteString("Setting", "fmEntryKanri.SaveSite1", SaveSite1);
    r.WriteString("Setting", "fmEntryKanri.SaveSite2", SaveSite2);
    r.WriteString("Setup", "fmEntryKanri.EditFolder", EditFolder);
    r.WriteString("Setup", "fmEntryKanri.EditUser", EditUser);
    r.WriteString("Setup", "fmEntryKanri.EditSiteURL", EditSiteURL);
    r.WriteInteger("Setting", "fmEntryKanri.PageConH", PageConH);
    for (int i = 0; i < 5; ++i) r.WriteInteger("Window", "fmEntryKanri.LV" + std::to_string(i), LV[i]);
    r.WriteInteger("Setup", "fmEntryKanri.SpRetsu", SpRetsu);
    r.WriteInteger("Setup", "fmEntryKanri.SpSize", SpSize);
    r.WriteBool("Setup", "fmEntryKanri.CkStretch", CkStretch);
    r.WriteBool("Setup", "fmEntryKanri.BtHTMLBrowser", BtHTMLBrowser);
    r.WriteBool("Setup", "fmEntryKanri.CkSiteTree", CkSiteTree);
    r.WriteInteger("Setup", "fmEntryKanri.PnTree", PnTree);
    r.WriteBool("Setting", "fmEntryKanri.CkHTML", CkHTML);
    r.WriteBool("Setting", "fmEntryKanri.CkImage", CkImage);
    r.WriteBool("Setting", "fmEntryKanri.CkEntry", CkEntry);
    r.WriteBool("Setting", "fmEntryKanri.CkData", CkData);
    r.WriteBool("Setting", "fmEntryKanri.CkSonota", CkSonota);
}
