/*
 * Keeps one text per property row in a fixed array, reached by tab and row, both counted from 1,
 * or by caption. A caption is first turned into a row number, and the 0 for "not found" fails the
 * same range check as a wrong number. Unknown rows therefore read as empty text and refuse writes.
 */
#include "shared/core/PropertyRows.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "shared/core/NumConv.h"

namespace {

// Value returns a reference, so the empty text must outlive the call.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

// Removes only the ASCII blank; tabs and blanks inside the text stay.
std::string TrimBlanks(const std::string& s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return std::string();
    const std::size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

}  // namespace

TPropertyRows::TPropertyRows() {
    for (int tab = 1; tab <= kPropertyTabs; ++tab)
        for (int row = 1; row <= PropertyRowCount[tab - 1]; ++row) {
            const TPropertyDef& d = PropertyDefTable[tab - 1][row - 1];
            // For an "N" row, `choices` holds the start value; the other rows keep their empty
            // strings.
            if (std::strcmp(d.kind, "N") == 0) values_[tab - 1][row - 1] = d.choices;
        }
}

bool TPropertyRows::IsUsed(int tab, int row) {
    return tab >= 1 && tab <= kPropertyTabs && row >= 1 && row <= PropertyRowCount[tab - 1];
}

int TPropertyRows::FindRow(int tab, const std::string& caption) {
    if (tab < 1 || tab > kPropertyTabs) return 0;
    // Per tab, each trimmed caption to the first row that has it.
    static const std::vector<std::unordered_map<std::string, int>> rows = [] {
        // Built on the first call and then shared by all objects. emplace ignores a caption
        // already present, so the lowest row wins.
        std::vector<std::unordered_map<std::string, int>> t(kPropertyTabs);
        for (int tb = 1; tb <= kPropertyTabs; ++tb)
            for (int row = 1; row <= PropertyRowCount[tb - 1]; ++row)
                t[static_cast<std::size_t>(tb - 1)].emplace(TrimBlanks(PropertyDefTable[tb - 1][row - 1].caption), row);
        return t;
    }();
    const auto& byCaption = rows[static_cast<std::size_t>(tab - 1)];
    // Only the table's captions are trimmed: an argument with outer blanks finds nothing.
    const auto found = byCaption.find(caption);
    return found == byCaption.end() ? 0 : found->second;
}

const TPropertyDef* TPropertyRows::Def(int tab, int row) {
    return IsUsed(tab, row) ? &PropertyDefTable[tab - 1][row - 1] : nullptr;
}

const std::string& TPropertyRows::Value(int tab, int row) const {
    return IsUsed(tab, row) ? values_[tab - 1][row - 1] : Empty();
}

bool TPropertyRows::SetValue(int tab, int row, const std::string& value) {
    if (!IsUsed(tab, row)) return false;
    values_[tab - 1][row - 1] = value;
    return true;
}

const std::string& TPropertyRows::Value(int tab, const std::string& caption) const {
    return Value(tab, FindRow(tab, caption));
}

bool TPropertyRows::SetValue(int tab, const std::string& caption, const std::string& value) {
    return SetValue(tab, FindRow(tab, caption), value);
}

int TPropertyRows::Number(int tab, int row) const { return StrToIntDef(Value(tab, row), 0); }

// Spin-box rows become empty too, not back to their start values, so Number then gives 0 for them.
void TPropertyRows::Erase() {
    for (int tab = 1; tab <= kPropertyTabs; ++tab)
        for (int row = 1; row <= PropertyRowCount[tab - 1]; ++row) values_[tab - 1][row - 1].clear();
}
