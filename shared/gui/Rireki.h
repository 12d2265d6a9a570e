#pragma once
// A history list of a desktop program's menu (the site builder's sites and
// entries, the record client's layouts), newest first, without duplicates,
// kept as the values "<prefix>0" to "<prefix>9" of section "Setup". Texts
// are Shift_JIS.
#include <string>
#include <vector>

namespace reg { class TRegIniFile; }

// The menu shows the first kShown.
class TRireki {
public:
    static constexpr int kShown = 10;
    std::vector<std::string> items;

    // Puts the value first: unchanged when it is first already; a later equal
    // item moves to the front. False when nothing changed (or the value is
    // empty).
    bool Save(const std::string& value);
    // The captions of the first kShown items: "%d    %s" (1-based).
    std::vector<std::string> Captions() const;
    // Reads "<prefix>0" to "<prefix>9" of section "Setup"; empty values are
    // left out.
    void Read(reg::TRegIniFile& r, const std::string& prefix);
    // Writes the first kShown items as "<prefix>0" to "<prefix>9", the keys
    // Read reads, and deletes those of them the list does not fill; an item
    // that fails is skipped. No key past "<prefix>9" is written.
    void Write(reg::TRegIniFile& r, const std::string& prefix) const;
};
