#pragma once
// The data manager's main window free of widgets: its registry values, the
// command line, the three working modes and what each shows, and the
// reporter of the guide's events. Texts are Shift_JIS; paths use "/".
#include <functional>
#include <string>
#include <vector>

#include "shared/core/SettingRows.h"

namespace reg { class TRegIniFile; }

namespace tolvane {

// The registry values of the main window (key Kelvodra.ini): each is one
// row of Rows (section, key, default); the constructor puts the defaults in.
struct TDataSettings {
    TDataSettings();

    int Left, Top, Width, Height;  // the window's placement
    // The text editor of the site builder's settings (read only); empty: the desktop's opener.
    std::string Editor;
    std::string User;  // the site builder's user (read only; taken when not empty)
    std::string EditEntry, EditKeyword, ComboData, EditFilename;
    std::string EditDataname;
    std::string EditFname, EditParm;
    int RadioImport;
    bool CkInnyoufu, CkSentou, CkTsuika, CkBunseki;
    std::string EditServerName, EditDatabase;
    std::string EditDBUser;
    std::string EditPassword;  // stored protected (the row's own code); none built in (empty: the configured default)
    std::string ComboTable;
    bool CkLogin;
    std::string EditJouken, EditSQL;
    std::string SpStSize, SpStDisp, SpFrom, SpTo;
    bool BtTextBase;  // written only

    // Every value in the order Write writes them.
    static const std::vector<TSettingRow<TDataSettings>>& Rows();
    // Reads every value; the keyword is emptied again; the password is
    // unprotected (a plain value of an older version is taken as it stands).
    // Problems go to `messages` (never the password).
    void Read(reg::TRegIniFile& r, std::vector<std::string>& messages);
    // Writes the placement and the Setting values (the password protected;
    // nothing when it cannot be protected).
    void Write(reg::TRegIniFile& r, std::vector<std::string>& messages) const;
};

// The command line (the arguments after the program name):
// - two or more: argument 1 the user; argument 2 without "." the entry,
//   with "." a data file whose part before the first "." is the data name;
// - exactly one: firebird when the text after its first "!" is "FIREBIRD"
//   (without regard to case); without "!" it is ignored.
// Names become path parts: a user, entry or data name that is no bare name
// is refused with a message and not taken.
struct TCommandLine {
    std::string user, entry, dataName;
    bool firebird = false;
};
TCommandLine TolvaneCommandLine(const std::vector<std::string>& args,
                                std::vector<std::string>& messages);

// The main window's title, the caption of the program's message boxes.
constexpr const char* kTitle = "Kelvodra Quentara";

// The pages of the page control, in order.
enum : int { kTabImport = 0, kTabDB, kTabKensaku, kTabHenkan, kTabFile, kTabCount };
// What a mode shows: the top panel, each page, the active page and the
// import target it sets (-1: unchanged).
struct TModeView {
    bool panelTop = false;
    bool tab[kTabCount] = {};
    int active = kTabImport;
    int torikomisaki = -1;
};
// The mode switch by the tag of the mode button (0 external data, 1
// database, 2 text base); `tabDBVisible` is the database page's visibility
// now (mode 0 keeps it).
TModeView ModeSwitch(int tag, bool tabDBVisible);

// Where the program reports its events to the guide ("FormShow", "Bunseki",
// "Zenken", ...).
class TGuideReporter {
public:
    virtual ~TGuideReporter() = default;
    virtual void SendGuide(const std::string& program, const std::string& event, bool ok) = 0;
};
// Until the guide's connection comes: the report is logged.
class TLogGuideReporter : public TGuideReporter {
public:
    explicit TLogGuideReporter(std::function<void(const std::string&)> log) : log_(std::move(log)) {}
    void SendGuide(const std::string& program, const std::string& event, bool ok) override;

private:
    std::function<void(const std::string&)> log_;
};

}  // namespace tolvane

// The reporter of the guide's events (a logging one unless replaced; the
// caller keeps ownership of a replacement, nullptr restores the default).
tolvane::TGuideReporter& GuideReporter();
void SetGuideReporter(tolvane::TGuideReporter* reporter);
