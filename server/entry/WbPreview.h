#pragma once
// The item writers of the form-entry server program: WriteItemData decides
// whether an item is shown, brings its current value into its value column,
// applies the variable substitutions and calls the writer of its kind. The
// writers of Text, Memo, Submit, Check and Image items live here; all of them
// append their HTML to the item buffer (AddData), which the table layout or
// the record engine moves into the output buffer.
//
// Form field names: "Text:7" outside the record list; "REC:7-0012" while the
// record with key 0012 is written (rs.list.inRecord, rs.list.curKey).
// Attribute values are written with AttrQuote; the stored values of
// attributes 51 (hidden copy) and 53 (password) never reach the page.
#include <string>

#include "server/entry/RunState.h"

namespace quillet {

// "-" + the current record's key while a record of the list is written,
// empty otherwise.
std::string RecordSuffix(const TRunState& rs);

// The item's value as designed: kept by the record engine while record
// values pass through the value column; column 4 before that.
std::string DesignedValue(const TRunState& rs, int index);

// Writes item `index` (colour: a colour taken from another item, may be
// empty). True when the writer wrote something. An error inside a writer
// writes "Error アイテム毎の処理[<index>][FM_TYPE]:<kind> " + "<br>" into the
// output buffer and gives false.
bool WriteItemData(TRunState& rs, int index, const std::string& colour);

// Attribute "204" and column 13 not "on": written only in the record footer.
bool IsRecordFooterItem(const TRunState& rs, int index);

// Column 17 (the item's number before expansion) as an integer; `index`
// when it is no number.
int ChangeMotoNumber(const TRunState& rs, int index);

bool WriteInput(TRunState& rs, int index);
bool WriteMemo(TRunState& rs, int index);
bool WriteSubmit(TRunState& rs, int index);
bool WriteCheckBox(TRunState& rs, int index);
bool WriteImage(TRunState& rs, int index);

// The record table (argument 15): the value of the first element whose first
// number is `number` and second number the key of `suffix` ("-0012" -> 12).
// False when none or the table is empty.
bool SearchItemRecord(const TRunState& rs, int number, const std::string& suffix,
                      std::string& value);

// The file name for the item's value from the two-column data file named by
// column 11 in the user's Data folder: the second field of the first line
// whose first field is the value exactly, or whose second field is it
// without regard to case; empty when none. `name` is left as it was when the
// file cannot be read.
void GetAliasFile(TRunState& rs, int index, std::string& name);

}  // namespace quillet
