/*
 * Keeps picked item numbers unique and in picking order.
 */
#include "sitebuilder/designer/model/ItemBuffer.h"

#include <algorithm>

void TItemBuffer::Clear() {
    items_.clear();
    cutCount_ = 0;
}

bool TItemBuffer::Pick(int item) {
    if (std::find(items_.begin(), items_.end(), item) != items_.end()) return false;
    items_.push_back(item);
    return true;
}

void TItemBuffer::Renumber(const std::vector<int>& conv) {
    std::vector<int> kept;
    for (int c : items_)
        if (c > 0 && c < static_cast<int>(conv.size()) && conv[static_cast<std::size_t>(c)] > 0)
            kept.push_back(conv[static_cast<std::size_t>(c)]);
    // Only a loss lowers the cut: with four items cut and one gone it becomes 3, while a copy's 0
    // stays 0.
    if (kept.size() != items_.size()) cutCount_ = std::min(cutCount_, static_cast<int>(kept.size()));
    items_ = std::move(kept);
}
