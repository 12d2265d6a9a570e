/*
 * Add and Contains search with the same case-blind order that keeps the list sorted, so the first
 * spelling stays: after "Red", "RED" is refused.
 */
#include "shared/core/ColorList.h"

#include <algorithm>

#include "shared/core/CompareText.h"

bool TColorList::Add(const std::string& color) {
    if (color.empty()) return false;
    auto it = std::lower_bound(items_.begin(), items_.end(), color, TextLessCI());
    if (it != items_.end() && SameTextCI(*it, color)) return false;
    items_.insert(it, color);
    return true;
}

bool TColorList::Contains(const std::string& color) const {
    auto it = std::lower_bound(items_.begin(), items_.end(), color, TextLessCI());
    return it != items_.end() && SameTextCI(*it, color);
}
