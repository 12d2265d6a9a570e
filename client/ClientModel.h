#pragma once
// The record client's main window free of widgets: its registry values, the
// start file "Auto.dat", the command line, where the user and entry to open
// come from, the folders derived from them, the variables the value checks
// and substitutions see, and the first page of a text source's list. Texts
// are Shift_JIS; paths use "/".
#include <functional>
#include <string>
#include <vector>

#include "client/CltReader.h"
#include "shared/core/Hensuu.h"
#include "shared/core/SettingRows.h"
#include "shared/gui/Rireki.h"

namespace reg { class TRegIniFile; }

// The main window's registry values (key Kelvodra.ini): each is one row of
// Rows (section, key, default); the constructor puts the defaults in.
struct TClientSettings {
    TClientSettings();

    int Left, Top, Width, Height;        // the window's placement
    int BodyHei, NoteHei;                // read only
    std::string ClientUser, ClientName;  // the designer's last client definition (read only)
    std::string EditKeyword;
    std::string EditPassword;            // stored protected (the row's own code)
    std::string Editor;                  // the text editor of the site builder's settings (read only)
    std::string OpenPDLG;
    TRireki Rireki;                      // "Setup" fmClientMenuRireki0..9

    // Every value in the order Write writes them.
    static const std::vector<TSettingRow<TClientSettings>>& Rows();
    // Reads every value; the password is unprotected (an older plain value
    // is taken as it stands, once: the close stores it protected). Problems
    // go to `messages` (never the password).
    void Read(reg::TRegIniFile& r, std::vector<std::string>& messages);
    // Writes what the close writes: placement, keyword, the password in
    // protected form only (nothing when it cannot be protected), the picture
    // folder and the history.
    void Write(reg::TRegIniFile& r, std::vector<std::string>& messages) const;
};
constexpr const char* kRirekiPrefix = "fmClientMenuRireki";

// "Auto.dat": one line, the user, a TAB and the entry (CR LF). False when the
// file cannot be read (GetAutoFile) or written (WriteAutoFile).
bool GetAutoFile(const std::string& path, std::string& user, std::string& entry);
bool WriteAutoFile(const std::string& path, const std::string& user, const std::string& entry);

// The command line (the arguments after the program name): argument 1 the
// user and argument 2 the entry, taken only when argument 2 is not empty.
bool MerrowCommandLine(const std::vector<std::string>& args, std::string& user, std::string& entry);

// A user and entry that come from outside become parts of paths: each must
// be empty or a bare name. False with a message naming the source otherwise.
bool AcceptNames(const std::string& user, const std::string& entry, const std::string& source,
                 std::string& message);

// The user and entry to open: the registry's, then "Auto.dat" beside the
// program, then the command line; a source whose names are no bare names is
// passed over with a message. `log` receives the lines the start logs.
struct TStartNames {
    std::string user, entry;
};
TStartNames ChooseStartNames(const std::string& regUser, const std::string& regEntry,
                             const std::string& autoFile, const std::vector<std::string>& args,
                             const std::function<void(const std::string&)>& log);

// The folder of a user: <system root>/User/<user's folder name>.
std::string ClientUserDir(const std::string& sysRoot, const std::string& user);

// The variables of the record client: the input screen's items (by item
// number; item n holds record field n - 1), the entry variables "%<field>"
// of the data items, and nothing of a web request ($USER, $ENTRY, $TITLE,
// $RECKEY and the request's environment are empty).
class TClientVars : public THensuuLookup {
public:
    // `value(n)` is the current value of item n.
    TClientVars(const TCltDef& def, std::function<std::string(int)> value)
        : def_(def), value_(std::move(value)) {}
    std::string User() const override { return std::string(); }
    std::string LinkEntry() const override { return std::string(); }
    std::string ProgramEntry() const override { return std::string(); }
    std::string Title() const override { return std::string(); }
    std::string RecordKey() const override { return std::string(); }
    std::string Env(const std::string&) const override { return std::string(); }
    int ItemCount() const override;
    std::string ItemField(int item, int column) const override;
    std::string ItemValue(int item) const override;
    int VariableCount() const override { return ItemCount(); }
    std::string VariableName(int k) const override;
    std::string VariableValue(int k) const override;

private:
    const TCltDef& def_;
    std::function<std::string(int)> value_;
};
