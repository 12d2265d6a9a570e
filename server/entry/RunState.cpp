/*
 * Gives the variable routines a read-only view of the run through the THensuuLookup overrides, and
 * works out the text an item shows. Positions are checked before a vector is read, so a stale or
 * oversized number yields an empty string.
 */
#include "server/entry/RunState.h"

#include <algorithm>

#include "server/entry/Tag.h"
#include "shared/core/JStr.h"

namespace quillet {

std::string TRunState::User() const { return user; }
std::string TRunState::LinkEntry() const { return linkEntry; }
std::string TRunState::ProgramEntry() const { return PGMENTRY; }
std::string TRunState::Title() const { return titleValue; }
std::string TRunState::RecordKey() const { return sys_key; }

int TRunState::ItemCount() const {
    // Row 0 is no item, hence the minus one: glCount 9 with 3 rows gives 2. An empty arForm gives
    // -1, so a loop from 1 does not run.
    return std::min(glCount, static_cast<int>(arForm.size()) - 1);
}

std::string TRunState::ItemField(int item, int column) const {
    if (item < 0 || item >= static_cast<int>(arForm.size())) return std::string();
    if (column < 0 || column >= static_cast<int>(arForm[item].size())) return std::string();
    return arForm[item][column];
}

std::string TRunState::ItemValue(int item) const { return DisplayValue(*this, item); }

int TRunState::VariableCount() const { return static_cast<int>(arValue.size()); }

std::string TRunState::VariableName(int k) const {
    return k >= 0 && k < static_cast<int>(arValue.size()) ? arValue[k] : std::string();
}

std::string TRunState::VariableValue(int k) const {
    // Checked against arData, not arValue, because a named variable may not have a value yet.
    return k >= 0 && k < static_cast<int>(arData.size()) ? arData[k] : std::string();
}


std::string DisplayValue(const TRunState& rs, int item) {
    if (item < 0 || item >= static_cast<int>(rs.arForm.size())) return std::string();
    const TArFormData& row = rs.arForm[item];
    std::string v = !row[FM_REQ].empty() ? FilterKinshiTagStrict(rs.kinshiLevel, row[FM_REQ])
                                         : FilterKinshiTag(rs.kinshiLevel, row[FM_VALUE]);
    return JTrim(v);
}

}  // namespace quillet
