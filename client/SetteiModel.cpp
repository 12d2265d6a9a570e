#include "client/SetteiModel.h"

#include "platform/registry/Registry.h"
#include "shared/core/TextUtil.h"
#include "shared/core/pgTextDB.h"

namespace {
const char* const kSetting = "Setting";
}

void TSetteiModel::Read(reg::TRegIniFile& r) {
    CheckAuto = r.ReadBool(kSetting, "fmClient.CkAuto", true);
    CheckZokusei = r.ReadBool(kSetting, "fmClient.CkZokusei", true);
    CkZenken = r.ReadBool(kSetting, "fmClient.CkZenken", true);
    CkAfterDel = r.ReadBool(kSetting, "fmClient.CkAfterDel", true);
    CkWakusen = r.ReadBool(kSetting, "fmClient.CkWakusen", true);
    CkStretch = r.ReadBool(kSetting, "fmClient.CkStretch", true);
    EditNotEmpty = r.ReadString(kSetting, "fmClient.EdNotEmpty", "*");
    EditEmpty = r.ReadString(kSetting, "fmClient.EdEmpty", "#");
    CkMuseigen = r.ReadBool(kSetting, "fmClient.CkMuseigen", true);
    SpKen = r.ReadInteger(kSetting, "fmAPClient.SpKen", 30);
    CkFileOrder = r.ReadBool(kSetting, "fmClient.CkFileOrder", true);
    CkDispOrder = r.ReadBool(kSetting, "fmClient.CkDispOrder", true);
    Left = r.ReadInteger("Window", "fmGeneral.Left", Left);
    Top = r.ReadInteger("Window", "fmGeneral.Top", Top);
    SetFileOrder(CkFileOrder);
    SetDispOrder(CkDispOrder);
}

void TSetteiModel::Write(reg::TRegIniFile& r) const {
    r.WriteBool(kSetting, "fmClient.CkAuto", CheckAuto);
    r.WriteBool(kSetting, "fmClient.CkZokusei", CheckZokusei);
    r.WriteBool(kSetting, "fmClient.CkZenken", CkZenken);
    r.WriteBool(kSetting, "fmClient.CkAfterDel", CkAfterDel);
    r.WriteBool(kSetting, "fmClient.CkWakusen", CkWakusen);
    r.WriteBool(kSetting, "fmClient.CkStretch", CkStretch);
    r.WriteString(kSetting, "fmClient.EdNotEmpty", EditNotEmpty);
    r.WriteString(kSetting, "fmClient.EdEmpty", EditEmpty);
    r.WriteBool(kSetting, "fmClient.CkMuseigen", CkMuseigen);
    r.WriteInteger(kSetting, "fmAPClient.SpKen", SpKen);
    r.WriteBool(kSetting, "fmClient.CkFileOrder", CkFileOrder);
    r.WriteBool(kSetting, "fmClient.CkDispOrder", CkDispOrder);
}

void TSetteiModel::WritePosition(reg::TRegIniFile& r) const {
    r.WriteInteger("Window", "fmGeneral.Left", Left);
    r.WriteInteger("Window", "fmGeneral.Top", Top);
}

void TSetteiModel::SetFileOrder(bool descending) {
    CkFileOrder = descending;
    SetTextDBFileOrder(descending ? 1 : 0);
}

void TSetteiModel::SetDispOrder(bool descending) {
    CkDispOrder = descending;
    dispOrder_ = descending ? "on" : "";
}

unsigned char ReadXorKey() {
    reg::TRegIniFile r(reg::RegKey::Common);
    const int key = r.ReadInteger("Setting", "XorKey", kDefaultXorKey);
    return key >= 1 && key <= 255 ? static_cast<unsigned char>(key) : kDefaultXorKey;
}
