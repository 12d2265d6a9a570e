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

void Str(reg::TRegIniFile& r, const char* name, std::string& v) { v = r.ReadString(kS, name, v); }
void Bool(reg::TRegIniFile& r, const char* name, bool& v) { v = r.ReadBool(kS, name, v); }

bool Upper(const std::string& a, const char* b) {
    std::string u = a;
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u == b;
}

}  // namespace

void TDataSettings::Read(reg::TRegIniFile& r, std::vector<std::string>& messages) {
    Left = r.ReadInteger(kW, "fmDataDB.Left", Left);
    Top = r.ReadInteger(kW, "fmDataDB.Top", Top);
    Width = r.ReadInteger(kW, "fmDataDB.Width", Width);
    Height = r.ReadInteger(kW, "fmDataDB.Height", Height);
    Editor = r.ReadString(kKeyEditor.section, kKeyEditor.name, Editor);
    const std::string user = r.ReadString(kS, "fmKelvodra.User", "");
    if (!user.empty()) User = user;
    Str(r, "fmDataDB.EditEntry", EditEntry);
    Str(r, "fmDataDB.EditKeyword", EditKeyword);
    EditKeyword.clear();
    Str(r, "fmDataDB.ComboData", ComboData);
    Str(r, "fmDataDB.EditFilename", EditFilename);
    Str(r, "fmDataDB.EditDataname", EditDataname);
    Str(r, "fmDataDB.EditFname", EditFname);
    Str(r, "fmDataDB.EditParm", EditParm);
    RadioImport = r.ReadInteger(kS, "fmDataDB.RadioImport", RadioImport);
    if (RadioImport < -1 || RadioImport > 3) RadioImport = 3;
    Bool(r, "fmDataDB.CkInnyoufu", CkInnyoufu);
    Bool(r, "fmDataDB.CkSentou", CkSentou);
    Bool(r, "fmDataDB.CkTsuika", CkTsuika);
    Bool(r, "fmDataDB.CkBunseki", CkBunseki);
    Str(r, "fmDataDB.EditServerName", EditServerName);
    Str(r, "fmDataDB.EditDatabase", EditDatabase);
    Str(r, "fmDataDB.EditDBUser", EditDBUser);
    const std::string stored = r.ReadString(kS, "fmDataDB.EditPassword", "");
    if (!stored.empty()) {
        if (sec::IsProtected(stored)) {
            std::string plain, err;
            if (sec::UnprotectText(stored, plain, err)) EditPassword = plain;
            else messages.push_back("fmDataDB.EditPassword: " + err);
        } else {
            EditPassword = stored;  // an older plain value, stored protected at the close
        }
    }
    Str(r, "fmDataDB.ComboTable", ComboTable);
    Bool(r, "fmDataDB.CkLogin", CkLogin);
    Str(r, "fmDataDB.EditJouken", EditJouken);
    Str(r, "fmDataDB.EditSQL", EditSQL);
    Str(r, "fmDataDB.SpStSize", SpStSize);
    Str(r, "fmDataDB.SpStDisp", SpStDisp);
    Str(r, "fmDataDB.SpFrom", SpFrom);
    Str(r, "fmDataDB.SpTo", SpTo);
}

void TDataSettings::Write(reg::TRegIniFile& r, std::vector<std::string>& messages) const {
    bool ok = r.WriteInteger(kW, "fmDataDB.Left", Left) && r.WriteInteger(kW, "fmDataDB.Top", Top) &&
              r.WriteInteger(kW, "fmDataDB.Width", Width) &&
              r.WriteInteger(kW, "fmDataDB.Height", Height);
    const std::pair<const char*, const std::string*> strings[] = {
        {"fmDataDB.EditEntry", &EditEntry},       {"fmDataDB.EditKeyword", &EditKeyword},
        {"fmDataDB.ComboData", &ComboData},       {"fmDataDB.EditFilename", &EditFilename},
        {"fmDataDB.EditDataname", &EditDataname}, {"fmDataDB.EditFname", &EditFname},
        {"fmDataDB.EditParm", &EditParm},         {"fmDataDB.EditServerName", &EditServerName},
        {"fmDataDB.EditDatabase", &EditDatabase}, {"fmDataDB.EditDBUser", &EditDBUser},
        {"fmDataDB.ComboTable", &ComboTable},     {"fmDataDB.EditJouken", &EditJouken},
        {"fmDataDB.EditSQL", &EditSQL},           {"fmDataDB.SpStSize", &SpStSize},
        {"fmDataDB.SpStDisp", &SpStDisp},         {"fmDataDB.SpFrom", &SpFrom},
        {"fmDataDB.SpTo", &SpTo},
    };
    for (const auto& s : strings) ok = r.WriteString(kS, s.first, *s.second) && ok;
    const std::pair<const char*, bool> bools[] = {
        {"fmDataDB.CkInnyoufu", CkInnyoufu}, {"fmDataDB.CkSentou", CkSentou},
        {"fmDataDB.CkTsuika", CkTsuika},     {"fmDataDB.CkBunseki", CkBunseki},
        {"fmDataDB.CkLogin", CkLogin},       {"fmDataDB.BtTextBase", BtTextBase},
    };
    for (const auto& b : bools) ok = r.WriteBool(kS, b.first, b.second) && ok;
    ok = r.WriteInteger(kS, "fmDataDB.RadioImport", RadioImport) && ok;
    std::string protectedText, err;
    if (sec::ProtectText(EditPassword, protectedText, err))
        ok = r.WriteString(kS, "fmDataDB.EditPassword", protectedText) && ok;
    else
        messages.push_back("fmDataDB.EditPassword: " + err);
    if (!ok) messages.push_back(r.LastError());
}

TCommandLine TolvaneCommandLine(const std::vector<std::string>& args,
                                std::vector<std::string>& messages) {
    TCommandLine c;
    auto bare = [&](const std::string& name, const char* what) {
        if (pfs::IsBareName(name)) return true;
        messages.push_back(std::string(what) + "名が不正です : " + name);
        return false;
    };
    if (args.size() >= 2) {
        if (bare(args[0], "ユーザー")) c.user = args[0];
        const std::size_t dot = args[1].find('.');
        if (dot == std::string::npos) {
            if (bare(args[1], "エントリ")) c.entry = args[1];
        } else if (bare(args[1].substr(0, dot), "データ")) {
            c.dataName = args[1].substr(0, dot);
        }
    } else if (args.size() == 1) {
        const std::size_t bang = args[0].find('!');
        if (bang != std::string::npos && Upper(args[0].substr(bang + 1), "FIREBIRD")) c.firebird = true;
    }
    return c;
}

TModeView ModeSwitch(int tag, bool tabDBVisible) {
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
        default:
            v.tab[kTabImport] = true;
            v.tab[kTabDB] = tabDBVisible;
            v.active = kTabImport;
            break;
    }
    return v;
}

void TLogGuideReporter::SendGuide(const std::string& program, const std::string& event, bool ok) {
    if (log_) log_("SendGuide " + program + ":" + event + "!" + (ok ? "OK" : "NG"));
}

}  // namespace tolvane

namespace {
tolvane::TGuideReporter* gReporter = nullptr;
}  // namespace

tolvane::TGuideReporter& GuideReporter() {
    static tolvane::TLogGuideReporter logging(DmLog);
    return gReporter ? *gReporter : logging;
}
void SetGuideReporter(tolvane::TGuideReporter* reporter) { gReporter = reporter; }
