/*
 * Ties each stored option to a member through two static row tables, which the constructor, Read
 * and the two write methods all walk, so a new option needs a member and one row. Two flags also
 * drive state outside their own member, so they must be changed through SetFileOrder and
 * SetDispOrder, not by assignment.
 */
#include "client/SetteiModel.h"

#include "platform/registry/Registry.h"
#include "shared/core/FmConst.h"
#include "shared/core/TextUtil.h"
#include "shared/core/pgTextDB.h"

using M = TSetteiModel;

const std::vector<TSettingRow<M>>& TSetteiModel::OptionRows() {
    static const std::vector<TSettingRow<M>> rows = {
        SettingFlag("Setting", "fmClient.CkAuto", &M::CheckAuto, true),
        SettingFlag("Setting", "fmClient.CkZokusei", &M::CheckZokusei, true),
        SettingFlag("Setting", "fmClient.CkZenken", &M::CkZenken, true),
        SettingFlag("Setting", "fmClient.CkAfterDel", &M::CkAfterDel, true),
        SettingFlag("Setting", "fmClient.CkWakusen", &M::CkWakusen, true),
        SettingFlag("Setting", "fmClient.CkStretch", &M::CkStretch, true),
        SettingText("Setting", "fmClient.EdNotEmpty", &M::EditNotEmpty, "*"),
        SettingText("Setting", "fmClient.EdEmpty", &M::EditEmpty, "#"),
        SettingFlag("Setting", "fmClient.CkMuseigen", &M::CkMuseigen, true),
        SettingNumber("Setting", "fmAPClient.SpKen", &M::SpKen, kDefaultPageSize),
        SettingFlag("Setting", "fmClient.CkFileOrder", &M::CkFileOrder, true),
        SettingFlag("Setting", "fmClient.CkDispOrder", &M::CkDispOrder, true),
    };
    return rows;
}

const std::vector<TSettingRow<M>>& TSetteiModel::PositionRows() {
    static const std::vector<TSettingRow<M>> rows = {
        SettingNumber("Window", "fmGeneral.Left", &M::Left, -1),
        SettingNumber("Window", "fmGeneral.Top", &M::Top, -1),
    };
    return rows;
}

TSetteiModel::TSetteiModel() {
    // The plain members have no initialisers and are indeterminate until these calls. The
    // database's file order is not touched here and follows only with Read or SetFileOrder;
    // dispOrder_ already starts as "on", which agrees with CkDispOrder's default.
    SettingDefaults(OptionRows(), *this);
    SettingDefaults(PositionRows(), *this);
}

void TSetteiModel::Read(reg::TRegIniFile& r) {
    ReadSettings(OptionRows(), r, *this);
    ReadSettings(PositionRows(), r, *this);
    // The rows reach only the flags. Passing each flag through its own setter brings the database
    // order and the display text into step with it.
    SetFileOrder(CkFileOrder);
    SetDispOrder(CkDispOrder);
}

void TSetteiModel::Write(reg::TRegIniFile& r) const { WriteSettings(OptionRows(), r, *this); }

void TSetteiModel::WritePosition(reg::TRegIniFile& r) const { WriteSettings(PositionRows(), r, *this); }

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
    // The range is tested on the int, before narrowing: 256 would otherwise become 0 and 300 would
    // become 44.
    return key >= 1 && key <= 255 ? static_cast<unsigned char>(key) : kDefaultXorKey;
}
