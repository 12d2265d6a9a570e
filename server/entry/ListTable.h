#pragma once
// The record list's table: its attributes (389 to 396), colours (382), header
// and footer rows (383, 384), left-out fields (386), column alignments (387),
// column formats (385), link settings and entry links (903), and the table
// cells of one record for the sorted list. Settings go into rs.list.
#include <string>
#include <vector>

#include "server/entry/RunState.h"

namespace quillet {

// Attributes 389 to 396: stores the value as its table setting (a later item
// wins) and returns true; BORDER "-1" also turns table-less mode on for the
// run. False for any other attribute.
bool SetTableFormat(TRunState& rs, const std::string& attribute, const std::string& value);

// The table colours from the last item with attribute "382": its option is
// the table colour; its value's pieces "0=", "1=", "2=" (up to the next ";")
// the header colour and the two row colours; row colour 2 takes row colour 1
// when not given. Each is kept as " bgcolor=<colour>", empty when not given.
void SetTableColor(TRunState& rs);

// Reads the header ("383": value = ";"-separated cells, option = row colour,
// column 11 = list link settings) and footer ("384") items; sets up the
// footer cells or the column sums. With a header text it appends
// "<TABLE><TBODY>", "<tr" + colour + ">", one "<td>" cell per non-empty piece
// and "</tr>", each a line. Returns the footer-cells flag.
bool ShowTableHeader(TRunState& rs, std::string& linkSettings, std::string& headerRow);

// The list link settings "TARGET=t!MAX=n!LINK=f!query": target attribute
// (" target=\"t\"" or empty), the longest link text (0: whole), the link field
// number (-1 when none) and the link query.
void LinkExtract(const std::string& text, int& linkField, int& maxLength, std::string& target,
                 std::string& query);

// True when some item has the relation exactly "%CALL".
bool TokushuCall(const TRunState& rs);

// The fields left out of the list (attribute "386"): a range "a-b", or
// ";"-separated numbers (a piece that is no number ends the list); at most
// kMaxNoList numbers.
void SetteiNoList(const TRunState& rs, std::vector<int>& noList);
// Appends the numbers of range (範囲) "a-b" to noList (logged and skipped when it is no range).
void SetHanniList(const std::string& range, std::vector<int>& noList);

// The column alignments of the first "387" item: piece k (0-based) gives
// " Align=LEFT", " Align=CENTER" or " Align=RIGHT" for cell k, any other
// piece nothing. False (and no alignments) without such an item.
bool GetSetteiAlign(const TRunState& rs, std::vector<std::string>& aligns);

// The entry link of the first "903" item: its field number (column 15), -1
// when there is none or it is no number; `entryField` the field that holds
// the link's entry.
int GetEntryLink(const TRunState& rs, int& entryField);

// The first item whose column 15 is `field`; 0 when none.
int GetArFormIndex(const TRunState& rs, int field);
// The first "385" item (for a field other than 0: whose column 8 is that
// field); 0 when none.
int ColumnFormatItem(const TRunState& rs, int field);

// What the row cells of a list need, read once per list.
struct TRowSettings {
    int linkField = -1;
    int maxLength = 0;
    std::string target, query;
    std::vector<int> noList;
    std::vector<std::string> aligns;
    int entryLinkField = -1;
    int entryField = -1;
    bool callLink = false;      // TokushuCall
    bool linkOption = false;    // some item has the option "$LINK"
    bool columnFormats = false; // some item has attribute "385"
};
TRowSettings PrepareRowSettings(const TRunState& rs, const std::string& linkSettings);

// The table cells of one record line (fields numbered from 1; the key is
// field 1): `cells` the concatenated cells, `fields` the fields after the
// line-break conversion (index 0 unused). Returns the number of cells.
int RowCells(const TRunState& rs, const TRowSettings& settings, const std::string& line,
             std::string& cells, std::vector<std::string>& fields);

}  // namespace quillet
