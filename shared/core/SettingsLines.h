#pragma once
// The entry settings lines: the first part of an entry's ".ess" file, written
// from the entry's property rows when the entry is saved and read back into
// them when it is opened. A line is four TAB-separated fields: the group
// number ("%4.4d"), the setting code (three digits), the item column the value
// belongs to when the group becomes a System item of the ".ext", and the value.
// The lines of one group share its number; no two groups share one.
#include <string>
#include <vector>

#include "shared/core/ColorList.h"
#include "shared/core/PropertyRows.h"

// The XML settings window: a single window of the site builder, created on
// first use, that holds the XML options of the settings group 470.
class TXmlSettings {
public:
    enum Field { Version, Encoding, StyleSheet, RootElement };
    virtual ~TXmlSettings() = default;
    // True once the window has been created.
    virtual bool Exists() const = 0;
    // Creates the window unless it exists.
    virtual void Create() = 0;
    virtual std::string Get(Field field) const = 0;
    virtual void Set(Field field, const std::string& value) = 0;
};

// One settings line, without its line end: "%4.4d\t%s\t%d\t%s".
std::string SettingsLineText(int group, const std::string& code, int column,
                             const std::string& value);

// Appends the settings lines of `rows` to `lines`, group by group in the fixed
// order of the entry settings (data files 800/801/802, 810, 815, 334, 813,
// 820, 871, 872, 890, 891, 811, 220 ... 260, 388, 389 ... 379, 382, 470, 290,
// 291, 280, 240, 500, 501). A line is written only when its value is not
// empty; spin-box rows write their number. The group number starts at 1 and
// advances after every group, also one that wrote nothing, except: a data-file
// group whose file name is empty writes nothing and uses no number; the 382
// group uses a number only when it writes a line; the 470 group always uses
// one. The columns 3, 8, 9 and 12 of 470 come from `xml` and are written only
// when that window exists (`xml` may be null: it was never created). Values
// are stored on one line (EntryFieldText, EntryLines.h).
void HenshuuSystemZokusei(const TPropertyRows& rows, const TXmlSettings* xml,
                          std::vector<std::string>& lines);

// Puts one settings line back into `rows`. The line is split at TAB into the
// group number, the code, the column and the value (the rest of the line).
// A group number or column that is not a decimal number is logged
// ("● Error LineSysToEdit " + the group text) and the line is ignored: false.
// Otherwise true; code/column pairs that no row takes (and the code 388) are
// ignored. `dataFileCounter` counts the data-file groups of one file (the
// caller starts it at 1 for each file): the column-4 line of the n-th group
// sets "保存ファイル名１", "２" or "３" (the first also "種別": "TEXT",
// "EXCEL" or "FIREBIRD" by the code 800, 801 or 802). A 470 line with a value
// creates the XML settings window; its columns 3, 8, 9 and 12 go into that
// window when it exists. Every colour value put back is also added to
// `colors`. `xml` and `colors` may be null.
bool LineSysToEdit(TPropertyRows& rows, const std::string& line, int& dataFileCounter,
                   TXmlSettings* xml, TColorList* colors);
