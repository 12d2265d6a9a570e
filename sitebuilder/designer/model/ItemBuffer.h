#pragma once
// An entry window's region copy: the items a copy or a cut picked, in the
// order picked, and how many of them a paste into the same window removes
// first (a cut).
#include <utility>
#include <vector>

class TItemBuffer {
public:
    const std::vector<int>& Items() const { return items_; }
    bool Empty() const { return items_.empty(); }
    int Count() const { return static_cast<int>(items_.size()); }
    int CutCount() const { return cutCount_; }

    // Forgets the picked items and the cut.
    void Clear();
    // Adds `item` unless it is picked already; false when it was.
    bool Pick(int item);
    // The picked items are a cut: a paste into this window removes them.
    void MarkCut() { cutCount_ = Count(); }
    // The cut has been removed; the items stay picked.
    void CutDone() { cutCount_ = 0; }
    // The picked items named through old -> new item numbers `conv`; an item
    // that is gone (0 or outside `conv`) leaves, and the cut counts at most
    // the items left.
    void Renumber(const std::vector<int>& conv);
    // The items the buffer names after a paste.
    void Replace(std::vector<int> items) { items_ = std::move(items); }

private:
    std::vector<int> items_;
    int cutCount_ = 0;
};
