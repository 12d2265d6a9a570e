#pragma once
// The writers of Text, Memo, Submit, Check and Image items of the form-entry
// server program (WriteItemData, Stages.h, calls them by kind). They append
// their HTML to the item buffer (AddData), which the table layout or the
// record engine moves into the output buffer.
//
// Form field names: "Text:7" outside the record list; "REC:7-0012" while the
// record with key 0012 is written (rs.list.inRecord, rs.list.curKey).
// Attribute values are written with AttrQuote; the stored values of
// attributes 51 (hidden copy) and 53 (password) never reach the page.
#include <string>

#include "server/entry/RunState.h"

namespace quillet {

// The value posted for item `index` when the front program renders a post
// again (the record table of argument 15) becomes the item's working value
// (column 0): for Text, Memo, Select and RdGrp items, never for a hidden copy
// or a password.
void TakePostedValue(TRunState& rs, int index);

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
