#pragma once
// The frame's state free of widgets: the start arguments of the command line,
// the list of entries to open at start, the site and entry history lists, and
// the frame's own registry values with their defaults. Texts are Shift_JIS.
#include <string>
#include <vector>

#include "shared/core/SettingRows.h"
#include "shared/gui/Rireki.h"

namespace reg { class TRegIniFile; }

// The frame's caption; other programs find the site builder by it.
constexpr const char* kMainCaption = "Kelvodra Marrowby";

// The site builder's roots: the stored system root, else the root rule on
// the program folder; the user root is always <system root>/User, whatever
// is stored.
struct TBrannockRoots {
    std::string sysRoot, userRoot;
};
TBrannockRoots BrannockRoots(const std::string& storedSysRoot, const std::string& programDir);

// What the command line asks for.
struct TStartArgs {
    std::string program;   // first field of a "/"-separated argument
    std::string user;      // start user (empty: the settings' user)
    std::string entry;     // start entry (empty: the stored "fmVeskMain.Entry")
    std::string site;      // fourth field of a "/"-separated argument
    int number = 0;        // last field, 0 when not a number
    std::string handOver;  // the whole "/"-separated argument (the data manager's hand-over)
};

// True for a window-command text "<digits>!<argument>".
bool IsCommandText(const std::string& text);

// Reads the arguments after the program name:
// - none: nothing;
// - a first argument without "/": start user = it, start entry = the second
//   (empty when absent);
// - a first argument with "/": "program/user/entry/site/number"; the start
//   entry stays empty (the stored one stands) and the whole argument is the
//   hand-over.
// A window-command text "<digits>!<argument>" as the only argument is no
// user: it is refused with a message and the start is as without arguments.
// A user or entry that is no bare name is refused: it stays empty and a
// message goes to `messages`. An entry may also be the list form of
// StartEntryList ("count/entry;entry").
TStartArgs ParseCommandLine(const std::vector<std::string>& args, std::vector<std::string>& messages);

// The entries InitEntryShow opens: an entry without "/" is the one entry
// ("Menu" when it is empty); "count/e1;e2;..." is the list after the "/".
// Names that are not bare names are left out with a message.
std::vector<std::string> StartEntryList(const std::string& entry, std::vector<std::string>& messages);

// The frame's own registry values: each is one row of Rows (section, key,
// default); the constructor puts the defaults in, Read and Write walk the rows.
struct TMainSettings {
    TMainSettings();

    int Left, Top, Width, Height;  // the frame's placement
    int LV[5];                     // the entry list's column widths
    bool blSite;                   // read only
    std::string Entry;             // the entry opened at start (written only when not empty)
    std::string SaveEntry;
    std::string SaveSite1, SaveSite2;
    int PageConH;
    bool CkHTML, CkImage, CkEntry, CkData, CkSonota;
    int SpRetsu, SpSize;
    bool CkStretch;
    std::string EditUser, EditSiteURL, EditFolder;
    bool BtHTMLBrowser, CkSiteTree;
    int PnTree;

    // Every stored value in the order the frame writes them at closing.
    static const std::vector<TSettingRow<TMainSettings>>& Rows();
    void Read(reg::TRegIniFile& r);
    // Everything the frame writes at closing ("fmVeskMain.Entry" only when not
    // empty; "fmVeskMain.blSite" never).
    void Write(reg::TRegIniFile& r) const;
};
