#pragma once
// The values of an entry's property rows: the settings of the entry as a
// whole, addressed by tab (1 "SYSTEM", 2 "HTML", 3 "TABLE", 4 "Record") and
// row (from 1) of PropertyDefTable (FuConst.h). The value of a row is the text
// of its edit field; a spin-box row ("N") also has a number, which is its
// value read as a number. The property panel of an entry window shows these
// values; the settings lines of ".ess" are written from them and read back
// into them (SettingsLines.h).
#include <array>
#include <string>

#include "shared/core/FuConst.h"

class TPropertyRows {
public:
    // The values as the panel stands after it is built: every spin-box row
    // holds its start value ("PageBreak件数" "20", "重複登録抑止" "1",
    // "Border" "1", "Refresh" and the two sort fields "0"); every other row is
    // empty.
    TPropertyRows();

    // True for tab 1..4 and row 1..the tab's used row count.
    static bool IsUsed(int tab, int row);
    // The row of `tab` whose caption, without its leading and trailing
    // blanks, is `caption`; 0 when there is none.
    static int FindRow(int tab, const std::string& caption);
    // The definition of a used row (nullptr for others).
    static const TPropertyDef* Def(int tab, int row);

    // The value of a row; empty for a row that is not used.
    const std::string& Value(int tab, int row) const;
    // Sets the value of a used row; false (nothing changed) for other rows.
    bool SetValue(int tab, int row, const std::string& value);
    // By caption (FindRow); false when the tab has no such row.
    const std::string& Value(int tab, const std::string& caption) const;
    bool SetValue(int tab, const std::string& caption, const std::string& value);

    // The number of a spin-box row as the settings lines use it: the value as
    // a number, 0 when it is not one.
    int Number(int tab, int row) const;

    // Empties the value of every used row of the four tabs (EraseProperty).
    void Erase();

    bool operator==(const TPropertyRows& o) const { return values_ == o.values_; }
    bool operator!=(const TPropertyRows& o) const { return !(*this == o); }

private:
    std::array<std::array<std::string, kPropertyTabRows>, kPropertyTabs> values_;
};
