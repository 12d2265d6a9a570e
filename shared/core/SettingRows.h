#pragma once
// A settings model's table: one row per stored setting naming its section,
// key, default and the model field its value goes to. The model's Read and
// Write walk the same rows, so a key stands once and is read under the name
// it is written under, and a default stands once (the model's constructor
// puts the defaults in with SettingDefaults).
//
// The walkers take any settings store with the reads and writes of
// reg::TRegIniFile (ReadString, ReadInteger, ReadBool, ReadCheck,
// WriteString, WriteInteger, WriteBool, WriteCheck). A table is walked in its
// order; a writer that appends new keys leaves them in that order.
#include <string>

// What a field holds and how it is stored.
enum class TSettingType {
    Text,    // std::string, stored as it stands
    Number,  // int
    Flag,    // bool, stored 1 or 0; any other number than 0 reads as on
    Check,   // bool, stored as the row's on-code or 7 (off)
};

// How a value reaches the field beyond "the stored value, else the default".
enum TSettingRule : unsigned {
    kSettingReadWrite = 0,
    // Read, never written by this model (another window or program writes it).
    kSettingReadOnly = 1,
    // Written, never read: Read puts the default back.
    kSettingWriteOnly = 2,
    // Text: a stored empty text, or none, leaves the field as it stands.
    kSettingKeepOnEmpty = 4,
    // Text: a stored empty text, or none, gives the default.
    kSettingDefaultOnEmpty = 8,
    // Text: written only when not empty.
    kSettingWriteIfSet = 16,
    // Read and written by the model's own code (the walkers skip the row).
    kSettingOwnCode = 32,
};

template <class M>
struct TSettingRow {
    const char* section;
    const char* name;
    TSettingType type;
    std::string M::*text = nullptr;
    int M::*number = nullptr;
    bool M::*flag = nullptr;
    int& (*element)(M&) = nullptr;  // a Number kept in an array
    const char* textDefault = "";
    int numberDefault = 0;  // a Number's default, a Flag's (0 or 1), a Check's stored default
    int onCode = 1;         // a Check's on-code
    unsigned rules = kSettingReadWrite;

    bool Has(TSettingRule rule) const { return (rules & rule) != 0; }
    bool Reads() const { return !Has(kSettingWriteOnly) && !Has(kSettingOwnCode); }
    bool Writes() const { return !Has(kSettingReadOnly) && !Has(kSettingOwnCode); }
    int& NumberOf(M& m) const { return element ? element(m) : m.*number; }
    int NumberOf(const M& m) const { return element ? element(const_cast<M&>(m)) : m.*number; }
};

template <class M>
TSettingRow<M> SettingText(const char* section, const char* name, std::string M::*field,
                           const char* def = "", unsigned rules = kSettingReadWrite) {
    TSettingRow<M> row{section, name, TSettingType::Text};
    row.text = field;
    row.textDefault = def;
    row.rules = rules;
    return row;
}

template <class M>
TSettingRow<M> SettingNumber(const char* section, const char* name, int M::*field, int def,
                             unsigned rules = kSettingReadWrite) {
    TSettingRow<M> row{section, name, TSettingType::Number};
    row.number = field;
    row.numberDefault = def;
    row.rules = rules;
    return row;
}

// A Number kept in an array of the model: `element` gives the field.
template <class M>
TSettingRow<M> SettingElement(const char* section, const char* name, int& (*element)(M&), int def) {
    TSettingRow<M> row{section, name, TSettingType::Number};
    row.element = element;
    row.numberDefault = def;
    return row;
}

template <class M>
TSettingRow<M> SettingFlag(const char* section, const char* name, bool M::*field, bool def,
                           unsigned rules = kSettingReadWrite) {
    TSettingRow<M> row{section, name, TSettingType::Flag};
    row.flag = field;
    row.numberDefault = def ? 1 : 0;
    row.rules = rules;
    return row;
}

// A check box stored with `onCode` (1 or 6) or 7; `defCode` stands for a
// missing value (the field is on by default exactly when defCode == onCode).
template <class M>
TSettingRow<M> SettingCheck(const char* section, const char* name, bool M::*field, int onCode,
                            int defCode, unsigned rules = kSettingReadWrite) {
    TSettingRow<M> row{section, name, TSettingType::Check};
    row.flag = field;
    row.onCode = onCode;
    row.numberDefault = defCode;
    row.rules = rules;
    return row;
}

// Puts the row's default into the field.
template <class M>
void SettingDefault(const TSettingRow<M>& row, M& m) {
    switch (row.type) {
        case TSettingType::Text: m.*row.text = row.textDefault; break;
        case TSettingType::Number: row.NumberOf(m) = row.numberDefault; break;
        case TSettingType::Flag: m.*row.flag = row.numberDefault != 0; break;
        case TSettingType::Check: m.*row.flag = row.numberDefault == row.onCode; break;
    }
}

template <class M, class Store>
void ReadSetting(const TSettingRow<M>& row, Store& r, M& m) {
    if (row.Has(kSettingOwnCode)) return;
    if (row.Has(kSettingWriteOnly)) return SettingDefault(row, m);
    switch (row.type) {
        case TSettingType::Text:
            if (row.Has(kSettingKeepOnEmpty) || row.Has(kSettingDefaultOnEmpty)) {
                const std::string v = r.ReadString(row.section, row.name, "");
                if (!v.empty()) m.*row.text = v;
                else if (row.Has(kSettingDefaultOnEmpty)) m.*row.text = row.textDefault;
            } else {
                m.*row.text = r.ReadString(row.section, row.name, row.textDefault);
            }
            break;
        case TSettingType::Number:
            row.NumberOf(m) = r.ReadInteger(row.section, row.name, row.numberDefault);
            break;
        case TSettingType::Flag:
            m.*row.flag = r.ReadBool(row.section, row.name, row.numberDefault != 0);
            break;
        case TSettingType::Check:
            m.*row.flag = r.ReadCheck(row.section, row.name, row.onCode, row.numberDefault);
            break;
    }
}

// Writes the field's value; true when nothing was to be written. False when
// the store refused it (its LastError tells why).
template <class M, class Store>
bool WriteSetting(const TSettingRow<M>& row, Store& r, const M& m) {
    if (!row.Writes()) return true;
    switch (row.type) {
        case TSettingType::Text:
            if (row.Has(kSettingWriteIfSet) && (m.*row.text).empty()) return true;
            return r.WriteString(row.section, row.name, m.*row.text);
        case TSettingType::Number: return r.WriteInteger(row.section, row.name, row.NumberOf(m));
        case TSettingType::Flag: return r.WriteBool(row.section, row.name, m.*row.flag);
        case TSettingType::Check: return r.WriteCheck(row.section, row.name, m.*row.flag, row.onCode);
    }
    return true;
}

template <class Rows, class M>
void SettingDefaults(const Rows& rows, M& m) {
    for (const auto& row : rows) SettingDefault(row, m);
}

template <class Rows, class M, class Store>
void ReadSettings(const Rows& rows, Store& r, M& m) {
    for (const auto& row : rows) ReadSetting(row, r, m);
}

// Writes the rows in table order; false when the store refused any of them
// (the others are written all the same). A row of the model's own code is written by `own(row)` in
// its place (true when written).
template <class Rows, class M, class Store, class Own>
bool WriteSettings(const Rows& rows, Store& r, const M& m, Own&& own) {
    bool ok = true;
    for (const auto& row : rows)
        if (row.Has(kSettingOwnCode) ? !own(row) : !WriteSetting(row, r, m)) ok = false;
    return ok;
}

template <class Rows, class M, class Store>
bool WriteSettings(const Rows& rows, Store& r, const M& m) {
    return WriteSettings(rows, r, m, [](const auto&) { return true; });
}
