/*
 * Moves the main window's settings between the registry and a plain struct, parses the program's
 * arguments, works out what a working mode shows, and routes guide events to a reporter. The
 * constructor, Read and Write share one row table, so a value's key, default and member are tied
 * together in a single place; the password and the range of RadioImport get extra handling.
 * Argument parsing and the mode switch return plain structs for the caller to apply and change no
 * shared state. The reporter is the exception: one process-wide pointer, with a logging reporter
 * used while it is null.
 */
#include "datamanager/DataModel.h"

#include "datamanager/DmLog.h"
#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "platform/secret/Secret.h"
#include "shared/core/SettingKeys.h"

namespace tolvane {
namespace {

constexpr const char* kW = "Window";
constexpr const char* kS = "Setting";
// Stored protected by Read and Write themselves.
constexpr TSettingKey kKeyPassword{kS, "fmDataDB.EditPassword"};

using M = TDataSettings;

// Folds ASCII letters of a copy of `a` only, so `b` must be given in capitals: "Firebird" matches
// "FIREBIRD", but nothing containing a letter would match a lower-case `b`.
bool Upper(const std::string& a, const char* b) {
    std::string u = a;
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u == b;
}

}  // namespace

const std::vector<TSettingRow<M>>& TDataSettings::Rows() {
    // Built once, on the first call. The rows hold member pointers, not values, so the same table
    // serves every TDataSettings object.
    static const std::vector<TSettingRow<M>> rows = {
        SettingNumber(kW, "fmDataDB.Left", &M::Left, 95),
        SettingNumber(kW, "fmDataDB.Top", &M::Top, 107),
        SettingNumber(kW, "fmDataDB.Width", &M::Width, 729),
        SettingNumber(kW, "fmDataDB.Height", &M::Height, 639),
        SettingText(kKeyEditor.section, kKeyEditor.name, &M::Editor, "", kSettingReadOnly),
        SettingText(kKeyUser.section, kKeyUser.name, &M::User, "Guest", kSettingReadOnly | kSettingKeepOnEmpty),
        SettingText(kS, "fmDataDB.EditEntry", &M::EditEntry),
        SettingText(kS, "fmDataDB.EditKeyword", &M::EditKeyword, "", kSettingWriteOnly),
        SettingText(kS, "fmDataDB.ComboData", &M::ComboData),
        SettingText(kS, "fmDataDB.EditFilename", &M::EditFilename),
        SettingText(kS, "fmDataDB.EditDataname", &M::EditDataname, "Test"),
        SettingText(kS, "fmDataDB.EditFname", &M::EditFname),
        SettingText(kS, "fmDataDB.EditParm", &M::EditParm),
        SettingText(kS, "fmDataDB.EditServerName", &M::EditServerName),
        SettingText(kS, "fmDataDB.EditDatabase", &M::EditDatabase),
        SettingText(kS, "fmDataDB.EditDBUser", &M::EditDBUser, "SYSDBA"),
        SettingText(kS, "fmDataDB.ComboTable", &M::ComboTable),
        SettingText(kS, "fmDataDB.EditJouken", &M::EditJouken),
        SettingText(kS, "fmDataDB.EditSQL", &M::EditSQL),
        SettingText(kS, "fmDataDB.SpStSize", &M::SpStSize, "30"),
        SettingText(kS, "fmDataDB.SpStDisp", &M::SpStDisp, "30"),
        SettingText(kS, "fmDataDB.SpFrom", &M::SpFrom, "2"),
        SettingText(kS, "fmDataDB.SpTo", &M::SpTo, "99999"),
        SettingFlag(kS, "fmDataDB.CkInnyoufu", &M::CkInnyoufu, false),
        SettingFlag(kS, "fmDataDB.CkSentou", &M::CkSentou, true),
        SettingFlag(kS, "fmDataDB.CkTsuika", &M::CkTsuika, false),
        SettingFlag(kS, "fmDataDB.CkBunseki", &M::CkBunseki, true),
        SettingFlag(kS, "fmDataDB.CkLogin", &M::CkLogin, false),
        SettingFlag(kS, "fmDataDB.BtTextBase", &M::BtTextBase, false, kSettingWriteOnly),
        SettingNumber(kS, "fmDataDB.RadioImport", &M::RadioImport, 3),
        SettingText(kKeyPassword.section, kKeyPassword.name, &M::EditPassword, "", kSettingOwnCode),
    };
    return rows;
}

// The int and bool members have no initialisers of their own, so they depend on this call: a new
// one without a row would start with an indeterminate value.
TDataSettings::TDataSettings() { SettingDefaults(Rows(), *this); }

void TDataSettings::Read(reg::TRegIniFile& r, std::vector<std::string>& messages) {
    ReadSettings(Rows(), r, *this);
    // The registry may hold any number; -1 to 3 is kept, and something like 7 falls back to 3, the
    // row's default.
    if (RadioImport < -1 || RadioImport > 3) RadioImport = 3;
    const std::string stored = r.ReadString(kKeyPassword.section, kKeyPassword.name, "");
    if (!stored.empty()) {
        if (sec::IsProtected(stored)) {
            std::string plain, err;
            // On failure EditPassword keeps the value it had, and the message carries the key name
            // and the error, not the stored text.
            if (sec::UnprotectText(stored, plain, err)) EditPassword = plain;
            else messages.push_back(std::string(kKeyPassword.name) + ": " + err);
        } else {
            EditPassword = stored;  // an older plain value, stored protected at the close
        }
    }
}

void TDataSettings::Write(reg::TRegIniFile& r, std::vector<std::string>& messages) const {
    bool ok = WriteSettings(Rows(), r, *this);
    std::string protectedText, err;
    // WriteString stands before `&& ok` so that the password is still written when an earlier row
    // failed; the other order would short-circuit past it.
    if (sec::ProtectText(EditPassword, protectedText, err))
        ok = r.WriteString(kKeyPassword.section, kKeyPassword.name, protectedText) && ok;
    else
        messages.push_back(std::string(kKeyPassword.name) + ": " + err);
    if (!ok) messages.push_back(r.LastError());
}

TCommandLine TolvaneCommandLine(const std::vector<std::string>& args,
                                std::vector<std::string>& messages) {
    TCommandLine c;
    // A refused name leaves its member empty and adds a message, while parsing goes on with the
    // remaining argument.
    auto bare = [&](const std::string& name, const char* what) {
        if (pfs::IsBareName(name)) return true;
        messages.push_back(std::string(what) + "名が不正です : " + name);
        return false;
    };
    if (args.size() >= 2) {
        if (bare(args[0], "ユーザー")) c.user = args[0];
        // The first dot decides: "list" is an entry, while "list.2.csv" gives the data name "list"
        // and leaves the entry empty. Arguments after the second are ignored.
        const std::size_t dot = args[1].find('.');
        if (dot == std::string::npos) {
            if (bare(args[1], "エントリ")) c.entry = args[1];
        } else if (bare(args[1].substr(0, dot), "データ")) {
            c.dataName = args[1].substr(0, dot);
        }
    } else if (args.size() == 1) {
        const std::size_t bang = args[0].find('!');
        // Everything after the first "!" must match: "x!firebird" sets the flag, "x!y!firebird"
        // does not. A trailing "!" yields an empty text, which simply fails to match.
        if (bang != std::string::npos && Upper(args[0].substr(bang + 1), "FIREBIRD")) c.firebird = true;
    }
    return c;
}

TModeView ModeSwitch(int tag, bool tabDBVisible) {
    // Starts with all pages and the top panel hidden and the import target unchanged, so each case
    // names only what it turns on.
    TModeView v;
    switch (tag) {
        case 1:
            v.torikomisaki = 1;
            v.tab[kTabDB] = true;
            v.active = kTabDB;
            break;
        case 2:
            v.panelTop = true;
            v.torikomisaki = 0;
            v.tab[kTabKensaku] = v.tab[kTabHenkan] = v.tab[kTabFile] = true;
            v.active = kTabKensaku;
            break;
        // Takes every tag other than 1 and 2, not just 0. The import target stays at -1, so the
        // caller's current one remains in force.
        default:
            v.tab[kTabImport] = true;
            v.tab[kTabDB] = tabDBVisible;
            v.active = kTabImport;
            break;
    }
    return v;
}

void TLogGuideReporter::SendGuide(const std::string& program, const std::string& event, bool ok) {
    // The check matters because calling an empty std::function throws. Program "P" with event
    // "FormShow" and success logs "SendGuide P:FormShow!OK".
    if (log_) log_("SendGuide " + program + ":" + event + "!" + (ok ? "OK" : "NG"));
}

}  // namespace tolvane

namespace {
// Not owned: a replacement must stay alive until another one or nullptr is set.
tolvane::TGuideReporter* gReporter = nullptr;
}  // namespace

tolvane::TGuideReporter& GuideReporter() {
    // Constructed on the first call even if a replacement is set, and kept until the program ends.
    // The choice is made per call, so a reference kept by a caller does not follow a later
    // SetGuideReporter.
    static tolvane::TLogGuideReporter logging(DmLog);
    return gReporter ? *gReporter : logging;
}
void SetGuideReporter(tolvane::TGuideReporter* reporter) { gReporter = reporter; }
