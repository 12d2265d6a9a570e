/*
 * Carries the main window's state between storage and memory, and decides which user and entry it
 * opens. One table of rows drives the defaults, reading and writing of the settings, while the
 * password takes its own path through protection. The start names come from three sources in turn,
 * a later one replacing an earlier one once its names pass the check. TClientVars then offers the
 * definition's items, numbered from 1, as variables numbered from 0.
 */
#include "client/ClientModel.h"

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "platform/secret/Secret.h"
#include "shared/core/FmConst.h"
#include "shared/core/SettingKeys.h"
#include "shared/core/SysRoot.h"
#include "shared/core/TextUtil.h"

namespace {
using M = TClientSettings;
// Stored protected by Read and Write themselves.
constexpr TSettingKey kKeyPassword{"Setting", "fmEntry.EditPassword"};
}  // namespace

const std::vector<TSettingRow<M>>& TClientSettings::Rows() {
    // Built once, at the first call, and shared by the constructor, Read and Write, so a row added
    // here takes part in all three.
    static const std::vector<TSettingRow<M>> rows = {
        SettingNumber("Window", "fmAPClient.Left", &M::Left, 254),
        SettingNumber("Window", "fmAPClient.Top", &M::Top, 132),
        SettingNumber("Window", "fmAPClient.Width", &M::Width, 597),
        SettingNumber("Window", "fmAPClient.Height", &M::Height, 534),
        SettingNumber("Setting", "fmAPClient.BodyHei", &M::BodyHei, 118, kSettingReadOnly),
        SettingNumber("Setting", "fmAPClient.NoteHei", &M::NoteHei, 201, kSettingReadOnly),
        SettingText(kKeyClientUser.section, kKeyClientUser.name, &M::ClientUser, "", kSettingReadOnly),
        SettingText(kKeyClientName.section, kKeyClientName.name, &M::ClientName, "", kSettingReadOnly),
        SettingText("Setting", "fmEntry.EditKeyword", &M::EditKeyword),
        SettingText(kKeyPassword.section, kKeyPassword.name, &M::EditPassword, "", kSettingOwnCode),
        SettingText(kKeyEditor.section, kKeyEditor.name, &M::Editor, "", kSettingReadOnly),
        SettingText("Setting", "fmClient.OpenPDLG", &M::OpenPDLG),
    };
    return rows;
}

TClientSettings::TClientSettings() { SettingDefaults(Rows(), *this); }

void TClientSettings::Read(reg::TRegIniFile& r, std::vector<std::string>& messages) {
    ReadSettings(Rows(), r, *this);
    const std::string stored = r.ReadString(kKeyPassword.section, kKeyPassword.name, "");
    // Emptied first, so that a value held before this call is not kept when the stored one cannot
    // be unprotected.
    EditPassword.clear();
    if (sec::IsProtected(stored)) {
        std::string err;
        if (!sec::UnprotectText(stored, EditPassword, err))
            messages.push_back(std::string(kKeyPassword.name) + ": " + err);
    } else {
        EditPassword = stored;  // an older plain value; the close stores it protected
    }
    Rireki.Read(r, kRirekiPrefix);
}

void TClientSettings::Write(reg::TRegIniFile& r, std::vector<std::string>& messages) const {
    // The password goes in its row's place, protected.
    const auto password = [&](const TSettingRow<M>&) {
        std::string sealed, err;
        // An empty password overwrites the stored one with empty text. When protecting fails
        // nothing is written, so the registry keeps its earlier value and only a message tells of
        // it.
        if (EditPassword.empty()) {
            r.WriteString(kKeyPassword.section, kKeyPassword.name, "");
        } else if (sec::ProtectText(EditPassword, sealed, err)) {
            r.WriteString(kKeyPassword.section, kKeyPassword.name, sealed);
        } else {
            messages.push_back(std::string(kKeyPassword.name) + " not stored: " + err);
        }
        return true;
    };
    WriteSettings(Rows(), r, *this, password);
    Rireki.Write(r, kRirekiPrefix);
}

bool GetAutoFile(const std::string& path, std::string& user, std::string& entry) {
    std::string text;
    if (!pfs::ReadFile(path, text)) return false;
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.empty()) return false;
    std::string rest = lines[0];
    // Without a tab the whole line is the user and the entry is empty. Only the first tab splits:
    // "Guest", tab, "Order" gives Guest and Order.
    const std::size_t tab = rest.find('\t');
    user = rest.substr(0, tab);
    entry = tab == std::string::npos ? std::string() : rest.substr(tab + 1);
    return true;
}

// GetAutoFile splits at the first tab, so a user containing one would not read back the same.
bool WriteAutoFile(const std::string& path, const std::string& user, const std::string& entry) {
    return pfs::WriteFileAtomic(path, user + "\t" + entry + "\r\n");
}

bool MerrowCommandLine(const std::vector<std::string>& args, std::string& user, std::string& entry) {
    if (args.size() < 2 || args[1].empty()) return false;
    // The user may be empty here: the arguments "" and "Order" are taken, and the empty user then
    // replaces an earlier choice.
    user = args[0];
    entry = args[1];
    return true;
}

bool AcceptNames(const std::string& user, const std::string& entry, const std::string& source,
                 std::string& message) {
    std::string err;
    for (const std::string* name : {&user, &entry}) {
        // Empty names pass, as a source may leave either one open. The first bad name ends the
        // check, so the message reports just one.
        if (!name->empty() && !pfs::IsBareName(*name, &err)) {
            message = source + ": ユーザー・エントリ名が不正です (" + err + ")";
            return false;
        }
    }
    return true;
}

TStartNames ChooseStartNames(const std::string& regUser, const std::string& regEntry,
                             const std::string& autoFile, const std::vector<std::string>& args,
                             const std::function<void(const std::string&)>& log) {
    TStartNames names;
    std::string message;
    // Names change only as a pair, after both pass. With Guest and Order from the registry, an
    // Auto.dat entry of "../x" is refused and Guest and Order both stay.
    const auto take = [&](const std::string& user, const std::string& entry, const std::string& source) {
        if (!AcceptNames(user, entry, source, message)) {
            log(message);
            return false;
        }
        names.user = user;
        names.entry = entry;
        return true;
    };
    take(regUser, regEntry, "レジストリ");
    log("レジストリ指定:" + names.user + " " + names.entry);
    std::string user, entry;
    if (GetAutoFile(autoFile, user, entry) && take(user, entry, "Auto.dat"))
        log("Auto.dat 指定:" + names.user + " " + names.entry);
    for (std::size_t i = 0; i < args.size(); ++i) log("Param[" + std::to_string(i + 1) + "]:" + args[i]);
    // The variables still hold what Auto.dat gave, but a false return here skips take, so those
    // are not taken twice.
    if (MerrowCommandLine(args, user, entry) && take(user, entry, "パラメータ"))
        log(" パラメータ指定:" + names.user + " " + names.entry);
    return names;
}

std::string ClientUserDir(const std::string& sysRoot, const std::string& user) {
    return pfs::Join(pfs::Join(sysRoot, "User"), UserFolderName(user));
}

// A maximum of zero or less counts as no items, which makes the range checks below refuse every
// number before def_ is indexed. The definition is held by reference and must outlive this object.
int TClientVars::ItemCount() const { return def_.ItemMax() > 0 ? def_.ItemMax() : 0; }

std::string TClientVars::ItemField(int item, int column) const {
    if (item < 1 || item > ItemCount()) return std::string();
    const TArKoumoku& k = def_.items[item];
    switch (column) {
        case FM_OPTION: return k.option;
        case FM_VALUE: return def_.initial[item];
        // An attribute of 0 reads as empty text, not as "0".
        case FM_ZOKUSEI: return def_.zokusei[item] ? std::to_string(def_.zokusei[item]) : std::string();
        case FM_KANREN: return k.field.empty() ? std::string() : "%" + k.field;
        default: return std::string();
    }
}

std::string TClientVars::ItemValue(int item) const {
    // An item of kind kKoumokuNone gives empty text without a call to value_.
    if (item < 1 || item > ItemCount() || def_.items[item].kind == kKoumokuNone) return std::string();
    return value_(item);
}

// Variable k is item k + 1, so k = 0 with the field "Name" gives "%Name". An item without a field
// keeps its place as a bare "%", so names and values stay paired by k.
std::string TClientVars::VariableName(int k) const {
    const std::string rel = ItemField(k + 1, FM_KANREN);
    return rel.empty() ? std::string("%") : rel;
}

std::string TClientVars::VariableValue(int k) const { return ItemValue(k + 1); }
