/*
 * Turns start arguments into checked values and ties the frame's registry values to one table.
 * ParseCommandLine lets an entry in list form through unchecked, and StartEntryList later splits
 * it and tests each name. Refused input does not stop the start: the value is left out and a text
 * is added to messages. TMainSettings runs its defaults, reading and writing through the same
 * rows, so the three cannot drift apart.
 */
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
    // Derived from r.sysRoot, so the system root has to be settled first.
    r.userRoot = UserRootRule(r.sysRoot, "");
    return r;
}

bool IsCommandText(const std::string& text) {
    const std::size_t bang = text.find('!');
    // At least one digit must stand before the first "!": "12!x" passes, "!x" and "1a!x" do not.
    if (bang == 0 || bang == std::string::npos) return false;
    for (std::size_t i = 0; i < bang; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

TStartArgs ParseCommandLine(const std::vector<std::string>& args, std::vector<std::string>& messages) {
    TStartArgs a;
    // An empty first argument ends the parse even when a second one follows.
    if (args.empty() || args[0].empty()) return a;
    // This test has to come before the search for "/", because the argument part may hold one:
    // "5!a/b" would otherwise be split up as a hand-over.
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
        // The entry is judged apart from the user, so a refused user name does not lose a valid
        // entry.
        if (args.size() > 1) {
            if (IsEntryText(args[1])) {
                a.entry = args[1];
            } else {
                messages.push_back("エントリ名が正しくありません: " + args[1]);
            }
        }
        return a;
    }
    // Each GetToken call takes one field off the front of rest, so the order of the calls is the
    // order of the fields. "P/U/E/S/7" gives program P, user U, site S and number 7, with E
    // dropped.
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
    // Kept whole even when the user name was refused above, so the hand-over still carries the
    // refused name.
    a.handOver = args[0];
    return a;
}

std::vector<std::string> StartEntryList(const std::string& entry, std::vector<std::string>& messages) {
    std::vector<std::string> names;
    if (entry.find('/') == std::string::npos) {
        names.push_back(entry.empty() ? "Menu" : entry);
    } else {
        std::string rest = entry;
        // The count is only reported; how many names result depends on the text after the "/".
        // "3/A;B" gives the message " ct:3" and two names.
        const int count = StrToIntDef(GetToken("/", rest), 0);
        messages.push_back(" ct:" + std::to_string(count));
        while (!rest.empty()) names.push_back(GetToken(";", rest));
    }
    std::vector<std::string> ok;
    for (const std::string& n : names) {
        std::string err;
        // Empty pieces, such as the middle one of "A;;B", are dropped without a message.
        if (n.empty()) continue;
        if (pfs::IsBareName(n, &err)) {
            ok.push_back(n);
        } else {
            messages.push_back("エントリ名が正しくありません: " + n + " (" + err + ")");
        }
    }
    return ok;
}

// ---- Frame values -------------------------------------------------------------------------

namespace {
using M = TMainSettings;
// C++ has no member pointer to a single array element, so each column width gets its own accessor
// function, made from the index I.
template <int I>
int& ListColumn(M& m) { return m.LV[I]; }
}  // namespace

// The table is built at the first call and shared by all objects; its rows say where a value lives
// in an object and do not hold the value itself. Changing a section or key here cuts the setting
// off from what users already have stored, and moving a row changes the write order.
const std::vector<TSettingRow<M>>& TMainSettings::Rows() {
    static const std::vector<TSettingRow<M>> rows = {
        SettingNumber("Window", "fmVeskMain.Left", &M::Left, 5),
        SettingNumber("Window", "fmVeskMain.Top", &M::Top, 2),
        SettingNumber("Window", "fmVeskMain.Width", &M::Width, 782),
        SettingNumber("Window", "fmVeskMain.Height", &M::Height, 643),
        SettingFlag("Setting", "fmVeskMain.blSite", &M::blSite, true, kSettingReadOnly),
        SettingText("Setting", "fmVeskMain.Entry", &M::Entry, "", kSettingWriteIfSet),
        SettingText("Setting", "fmEntryKanri.SaveEntry", &M::SaveEntry, "EntryList.mst"),
        SettingText("Setting", "fmEntryKanri.SaveSite1", &M::SaveSite1, "ユーザー"),
        SettingText("Setting", "fmEntryKanri.SaveSite2", &M::SaveSite2),
        SettingText("Setup", "fmEntryKanri.EditFolder", &M::EditFolder),
        SettingText("Setup", "fmEntryKanri.EditUser", &M::EditUser),
        SettingText("Setup", "fmEntryKanri.EditSiteURL", &M::EditSiteURL),
        SettingNumber("Setting", "fmEntryKanri.PageConH", &M::PageConH, 140),
        SettingElement<M>("Window", "fmEntryKanri.LV0", ListColumn<0>, 120),
        SettingElement<M>("Window", "fmEntryKanri.LV1", ListColumn<1>, 80),
        SettingElement<M>("Window", "fmEntryKanri.LV2", ListColumn<2>, 60),
        SettingElement<M>("Window", "fmEntryKanri.LV3", ListColumn<3>, 120),
        SettingElement<M>("Window", "fmEntryKanri.LV4", ListColumn<4>, 200),
        SettingNumber("Setup", "fmEntryKanri.SpRetsu", &M::SpRetsu, 4),
        SettingNumber("Setup", "fmEntryKanri.SpSize", &M::SpSize, 100),
        SettingFlag("Setup", "fmEntryKanri.CkStretch", &M::CkStretch, false),
        SettingFlag("Setup", "fmEntryKanri.BtHTMLBrowser", &M::BtHTMLBrowser, true),
        SettingFlag("Setup", "fmEntryKanri.CkSiteTree", &M::CkSiteTree, true),
        SettingNumber("Setup", "fmEntryKanri.PnTree", &M::PnTree, 193),
        SettingFlag("Setting", "fmEntryKanri.CkHTML", &M::CkHTML, true),
        SettingFlag("Setting", "fmEntryKanri.CkImage", &M::CkImage, false),
        SettingFlag("Setting", "fmEntryKanri.CkEntry", &M::CkEntry, true),
        SettingFlag("Setting", "fmEntryKanri.CkData", &M::CkData, false),
        SettingFlag("Setting", "fmEntryKanri.CkSonota", &M::CkSonota, false),
    };
    return rows;
}

// The number and flag members have no initialisers of their own, so a new one needs a row in
// Rows() or it starts out undefined.
TMainSettings::TMainSettings() { SettingDefaults(Rows(), *this); }

void TMainSettings::Read(reg::TRegIniFile& r) { ReadSettings(Rows(), r, *this); }

void TMainSettings::Write(reg::TRegIniFile& r) const { WriteSettings(Rows(), r, *this); }
