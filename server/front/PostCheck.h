#pragma once
// The checks of a posted row before the front program writes it: the
// entry's own value checks, as Quillet applies them to a row, over the
// values the visitor posted. Nothing is written unless every check passes.
//   - Each shown Text item: the shared CheckText (shared/core/FmCheck) with
//     the item's attribute code, its relation and the related item's posted
//     value; a required item (column 12 "on") posted empty is refused. Memo,
//     radio group and password items: the required test.
//   - A Text item whose column 6 is a number: at most that many characters
//     (its size setting, the page's maxlength).
//   - A select or radio group: the posted value is one of its choices: the
//     Option or Radio items that follow it, or the field of its choice file
//     (attribute 256: the file of column 6, field 1; attribute 450: the file
//     of column 4, field column 6). Choices the page computes (a calendar, a
//     module's entries, a folder list) and a file named through a variable
//     are not checked here.
//   - The record line at most kMaxRecordLine bytes.
#include <string>
#include <vector>

#include "server/front/Front.h"

namespace front {

// The longest record line the front program writes (bytes).
constexpr std::size_t kMaxRecordLine = 64 * 1024;

// The value posted for item line `line` of the row: "REC:<line>-<key>" when
// `keyed`, else "<Kind>:<line>". False when the row posts none.
bool PostedValue(const std::vector<TField>& fields, int line, bool keyed, const std::string& key,
                 std::string& value);

// Runs the checks over the row; `messages` receives one text per refused
// value (Shift_JIS, not escaped). True when every value passes.
bool CheckPostedRow(const TEntryInfo& info, const std::vector<TField>& fields, bool keyed,
                    const std::string& key, std::vector<std::string>& messages);

}  // namespace front
