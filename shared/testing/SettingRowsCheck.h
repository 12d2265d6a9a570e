#pragma once
// Checks of a settings model's rows (shared/core/SettingRows.h): every row
// written with a value other than its default must read back the same, and
// no two rows may share a key.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shared/core/SettingRows.h"

namespace kel {

// Gives the field of every row a value other than its default: a text gets
// "値" and the row's number appended, a number its default plus the row's
// number plus 1, a flag or check box the other state.
template <class M>
void SetOtherValues(const std::vector<TSettingRow<M>>& rows, M& m) {
    int n = 0;
    for (const TSettingRow<M>& row : rows) {
        ++n;
        switch (row.type) {
            case TSettingType::Text: m.*row.text = std::string(row.textDefault) + "値" + std::to_string(n); break;
            case TSettingType::Number: row.NumberOf(m) = row.numberDefault + n + 1; break;
            case TSettingType::Flag: m.*row.flag = row.numberDefault == 0; break;
            case TSettingType::Check: m.*row.flag = row.numberDefault != row.onCode; break;
        }
    }
}

// Expects the field of every row both written and read to hold the same
// value in `written` and `read`.
template <class M>
void ExpectSameValues(const std::vector<TSettingRow<M>>& rows, const M& written, const M& read) {
    for (const TSettingRow<M>& row : rows) {
        if (!row.Writes() && !row.Has(kSettingOwnCode)) continue;
        if (!row.Reads() && !row.Has(kSettingOwnCode)) continue;
        switch (row.type) {
            case TSettingType::Text: EXPECT_EQ(written.*row.text, read.*row.text) << row.name; break;
            case TSettingType::Number: EXPECT_EQ(row.NumberOf(written), row.NumberOf(read)) << row.name; break;
            case TSettingType::Flag:
            case TSettingType::Check: EXPECT_EQ(written.*row.flag, read.*row.flag) << row.name; break;
        }
    }
}

// Expects no key to stand in two rows (keys are compared without regard to
// case, as the settings files do).
template <class M>
void ExpectUniqueKeys(const std::vector<std::vector<TSettingRow<M>>>& tables) {
    std::set<std::string> keys;
    for (const auto& rows : tables)
        for (const TSettingRow<M>& row : rows) {
            std::string key = std::string(row.section) + "/" + row.name;
            for (char& c : key)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            EXPECT_TRUE(keys.insert(key).second) << "twice: " << key;
        }
}

}  // namespace kel
