/*
 * Keeps a newest-first list in memory and copies its first ten items to and from numbered settings
 * values. Save changes `items` alone, so a new order is stored only once Write is called, while
 * Read replaces the whole list.
 */
#include "shared/gui/Rireki.h"

#include "platform/registry/Registry.h"

bool TRireki::Save(const std::string& value) {
    if (value.empty()) return false;
    if (!items.empty() && items[0] == value) return false;
    // Starts at 1 because the first item was compared above; one removal is enough, as Save lets
    // in no second copy.
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (items[i] == value) {
            items.erase(items.begin() + static_cast<long>(i));
            break;
        }
    }
    items.insert(items.begin(), value);
    return true;
}

std::vector<std::string> TRireki::Captions() const {
    std::vector<std::string> c;
    for (std::size_t i = 0; i < items.size() && i < static_cast<std::size_t>(kShown); ++i)
        c.push_back(std::to_string(i + 1) + "    " + items[i]);
    return c;
}

void TRireki::Read(reg::TRegIniFile& r, const std::string& prefix) {
    items.clear();
    for (int i = 0; i < kShown; ++i) {
        const std::string v = r.ReadString("Setup", prefix + std::to_string(i), "");
        // Gaps close here: values under 0 and 2 become items 0 and 1.
        if (!v.empty()) items.push_back(v);
    }
}

void TRireki::Write(reg::TRegIniFile& r, const std::string& prefix) const {
    for (int i = 0; i < kShown; ++i) {
        const std::string name = prefix + std::to_string(i);
        if (i < static_cast<int>(items.size())) {
            r.WriteString("Setup", name, items[static_cast<std::size_t>(i)]);  // a failed item is skipped
        } else if (r.ValueExists("Setup", name)) {
            r.DeleteKey("Setup", name);  // an empty key Read skipped: no stale copy stays behind
        }
    }
}
