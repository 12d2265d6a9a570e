#pragma once
// The table-cell record of an entry's page layout and its cell numbering.
// Cell numbers: 0 the side area, 1 "TOP", 2 "LAST", 3 "BOTTOM", 4 and up the
// page-table cells, cell (row r, column c) = (r - 1) * columns + c + 3.
#include <cstdint>
#include <string>

// One record per cell number; fixed size, no managed fields.
struct TTDParm {
    std::uint8_t upSize = 0;  // 1: the cell keeps iwid x ihei
    std::int32_t tableNo = 0; // table number (1 for a fresh cell); not used by the layout
    std::int32_t gyou = 0;    // row of the cell, 1-based (0 until known)
    std::int32_t retsu = 0;   // column of the cell, 1-based (0 until known)
    std::int32_t td = 0;      // cell kind: 0 heading cell, 1 normal cell
    std::int32_t rowspan = 0;
    std::int32_t colspan = 0;
    std::int32_t iwid = 0;    // width in pixels (-1 in a fresh cell: free)
    std::int32_t ihei = 0;    // height in pixels when upSize is set
    std::int32_t align = 0;   // 0 none, 1 left, 2 center, 3 right
    std::int32_t valign = 0;  // 0 none, 1 top, 2 middle, 3 bottom
    std::int32_t nowrap = 0;  // 0 or 1
    std::int32_t placeY = 0;  // working value of the layout pass
    std::int32_t proxy = 0;   // 0 normal, -1 owner of a span, > 0 covered by that cell
    char sMember[51] = {};    // item numbers each followed by ";", "-;" a line break
    char bgcolor[17] = {};    // background colour as typed ("#rrggbb" or a name)
    char background[17] = {}; // background image name

    bool operator==(const TTDParm& o) const;
    bool operator!=(const TTDParm& o) const { return !(*this == o); }
};

// Every entry holds this many cell records (cells 0 to 299; table cells 4 to
// 299, at most 296).
constexpr int kTDParmCount = 300;

// Fills n + 1 bytes of the field with zeros, then copies at most n + 1 bytes
// of the text: a text of n + 1 bytes or more fills the field with no
// terminating zero. A double-byte character that would not fit whole is left
// out, so the field never ends in half a character. `field` holds n + 1 bytes.
void SetFixedString(const std::string& text, char* field, int n);
template <std::size_t N>
void SetFixedString(const std::string& text, char (&field)[N]) {
    SetFixedString(text, field, static_cast<int>(N) - 1);
}

// The text of a character field: up to its first zero byte or its full length.
std::string FixedText(const char* field, int size);
template <std::size_t N>
std::string FixedText(const char (&field)[N]) {
    return FixedText(field, static_cast<int>(N));
}

// A fresh cell: upSize 0, tableNo 1, gyou row, retsu column, td 1, rowspan 1,
// colspan 1, iwid -1, ihei 0, align, valign, nowrap and proxy 0. The
// character fields and placeY are left as they are.
void InitTDParm(TTDParm& cell, int row, int column);
