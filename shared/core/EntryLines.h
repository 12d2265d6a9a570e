#pragma once
// Line-level pieces of the entry files that every reader of an entry shares:
// the site builder, the form-entry server program and the data manager each
// carry their own entry reader built on these.
//
// An item line is the item number "%3.3d" and item columns 2 to 19, TAB
// separated. The table-cell block starts at the first line that begins with
// "GNUM": no line from there on is item data. An item table holds at most
// kMaxItems (799) items; the 800th item line is "MAX Item Over".
#include <string>
#include <vector>

#include "shared/core/FmConst.h"

// The message of an entry with more than kMaxItems items.
extern const char* const kMaxItemOverMessage;  // "MAX Item Over"

// True when the line begins with "GNUM" (exact case).
bool IsGnumLine(const std::string& line);

// A value as it is stored in one field of a line: CR LF, a lone CR and a lone
// LF each become "<BR>" (the system's form of a line break inside a value),
// TAB becomes a blank.
std::string EntryFieldText(const std::string& value);

// Parses one item line into row `row` of `items`: the first field (the stored
// item number) is skipped, columns 2 to 18 take the next 17 TAB fields
// (missing fields are empty; column 19 and anything after it is dropped),
// column 1 := "%3.3d" of `row`. Columns 0, 19 and 20 are left as they are.
// A row outside the table logs "   **** ERROR *** ExtractFormData " and the
// rest of the line, and gives false with the row untouched.
// No other rule is applied here: a reader that turns a negative row into
// "TOP" does so after the call.
bool ExtractFormData(TArForm& items, int row, const std::string& line);

// The number of lines of the file before its first "GNUM" line (CR LF or LF
// alone ending each line; a last line without an end counts); 800 when the
// file cannot be read.
int CountFormLines(const std::string& file);

// Splits a table-cell block line into fields the way the readers walk it: the
// text up to the first TAB is one field and the rest is kept; the last field
// is what remains when no TAB is left. A line that is used up ends the walk,
// so a trailing empty field (a line ending in TAB) gives no field of its own,
// while an empty field between two TABs does. An empty line gives no field.
std::vector<std::string> SplitGnumFields(const std::string& line);

// The head line of the block: "GNUM", the cell count, the table rows and the
// table columns, each as the text in the line (empty when missing). False
// when the first field is not "GNUM".
bool SplitGnumHeader(const std::string& line, std::string& cellCount, std::string& rows,
                     std::string& columns);

// A cell line: `cell` := its first field (the cell number as text), `fields`
// := the fields after it, numbered from 0 (field 0 is the empty field the
// writer puts after the cell number; fields 1 to 15 are the record's fields),
// split as SplitGnumFields does.
void SplitGnumCellLine(const std::string& line, std::string& cell,
                       std::vector<std::string>& fields);
