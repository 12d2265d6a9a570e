#pragma once
// The site tree member record and one line of a tree file (".tre"), so that
// every program that writes tree lines (the site builder, the data manager)
// writes the same form. Texts are Shift_JIS.
//
// A line: 15 fields separated by TAB, ended by CR LF in the file:
//   position "%4.4d", folder ("1" or empty), information ("1" or empty),
//   type, serial, material kind, parent position (-1: none), root number,
//   date-time, user, name, path, title, comment, page.
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/core/DateTime.h"

// One member of a site tree; fixed widths, zero-filled, no managed fields.
struct TArCommon {
    std::uint8_t AcFolder;   // 0/1: a folder (site root, scanned, management or AP folder)
    std::uint8_t AcINFO;     // 0/1: title and date were taken from the member's file
    std::uint8_t AcSakujo;   // 0/1: deleted; never written
    std::int32_t AcType;     // member type 0..8
    std::int32_t AcRenban;   // serial number
    std::int32_t AcExtent;   // material kind
    std::int32_t AcOyaNo;    // parent record index in the same array, -1 for none
    std::int32_t AcRootNo;   // root number, kept as stored
    TDateTime AcYMD;         // date of the member, 0 = none
    char AcUser[21];
    char AcName[81];
    char AcPath[81];
    char AcTitle[49];
    char AcComment[49];
    char AcPage[7];
};

// A record with every byte zero.
TArCommon ZeroRecord();

// The date-time field: "yyyy/mm/dd hh:nn:ss", the date alone at midnight; 0
// is "1899/12/30".
std::string TreeLineDate(TDateTime dt);

// True when the text holds a TAB, CR or LF (which would split a tree line).
bool HasLineBreak(const std::string& text);

// The line of `rec` at `position` whose parent stands at `parentPosition`
// (-1: none), without its line end. False, with the field named in
// `message`, when a text field holds TAB, CR or LF.
bool FormatTreeLine(const TArCommon& rec, int position, int parentPosition, std::string& line,
                    std::string& message);

// FormatTreeLine's line and CR LF appended to `data` (nothing appended on
// failure).
bool AppendTreeLine(std::string& data, const TArCommon& rec, int position, int parentPosition,
                    std::string& message);

// Parses one line into `rec` (zero-filled first): fields are taken in order
// while the line has them; flags only by the exact text "1"; numbers that are
// not numbers read 0; an unreadable date leaves 0; texts are cut at their
// widths with whole characters. `position` is field 0 (-1 when it is no
// number), `parentPosition` field 6. False when the line is empty.
// `zeroed`: `rec` holds only zero bytes already (a reader of many lines
// zero-fills its records at once).
bool ParseTreeLine(std::string_view line, TArCommon& rec, int& position, int& parentPosition,
                   bool zeroed = false);
