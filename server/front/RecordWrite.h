#pragma once
// The record a post writes: its line from the posted values, and the write
// itself, journaled with what must change in the same step.
#include <string>

#include "server/front/Button.h"
#include "server/front/EntryInfo.h"
#include "server/front/PostCheck.h"
#include "shared/core/pgTextDB.h"

namespace front {

// The record line of a write from the posted row `rowKey` (the record
// list's fields "REC:<n>-<rowKey>"; empty: the blank form's "<Kind>:<n>").
// Field k takes the value posted for line varLines[k]; field 0 is `newKey`.
// `stored` (a change) gives every field that is not posted, and every field
// of attribute "51" or "53" posted empty, its stored value; without it such
// fields are empty. A browser posts nothing for a check box
// that is not ticked, so on a change a field whose item is a shown "Check"
// item (every record row carries it) and that is not posted becomes empty.
std::string BuildRecordLine(const TEntryInfo& info, const TPostedItems& posted, const std::string& rowKey,
                            const std::string& newKey, const std::string* stored);

// The record file handed to Quillet as argument 15: one line per posted
// item field, "REC:<n>-<key>" TAB value ("<n>-0" for a blank-form field).
std::string RecordFileText(const TPostedItems& posted);

// Writes the record the button asks for (`action`: register 1, change 18 or
// delete 8) under one hold of the record lock, with `also` changed in the
// same journaled step; `writtenKey` receives the key of the record written
// (a register's new key). False with an HTTP status and a message when the
// write is refused (the data file then is unchanged).
bool WriteRecord(const TEntryInfo& info, const TButton& button, const std::string& action,
                 const TPostedItems& posted, const TTextDBAlso& also, std::string& writtenKey, int& status,
                 std::string& message);

}  // namespace front
