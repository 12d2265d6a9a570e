#pragma once
// The program's colour list: the colour texts in use ("#rrggbb" or an HTML
// colour name, as typed), one sorted list without duplicates, compared without
// regard to case (CompareText.h). The frame creates it; the settings-line and
// cell-line readers add every colour they put back; the table dialog's colour
// boxes are filled from it.
#include <string>
#include <vector>

class TColorList {
public:
    // Adds a colour text unless it is empty or already listed (in any case
    // of its ASCII letters). True when it was added.
    bool Add(const std::string& color);
    bool Contains(const std::string& color) const;
    // The texts in sorted order.
    const std::vector<std::string>& Items() const { return items_; }
    void Clear() { items_.clear(); }

private:
    std::vector<std::string> items_;
};
