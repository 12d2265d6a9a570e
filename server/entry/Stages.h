#pragma once
// The stages of the form-entry server program above the item writers and
// the record-list helpers: what every item goes through on its way to the
// page (WriteItemData, which calls the writer of the item's kind), and what
// every record of the list goes through before its items are written
// (RecordStages). The table layout and the record engine call them; no writer
// includes this header.
#include <string>

#include "server/entry/RunState.h"

namespace quillet {

// Writes item `index` (colour: a colour taken from another item, may be
// empty): false, writing nothing, for an item outside the table, a hidden or
// linked one (relation "-1", column 13 or the link column "on"), one shown
// only for root or only for reference records in the other kind of record,
// and for a kind no writer writes. Otherwise the posted value
// (TakePostedValue) and the working value come into the value column, an
// uncalculated expression is emptied, the variables are substituted (not for
// attribute ATTR_AS_IS) and the writer of the kind writes into the item
// buffer; true when it wrote something.
bool WriteItemData(TRunState& rs, int index, const std::string& colour);

// The stages of one record of the list, after its fields reached the items
// (`key` its key, `line` its fields): the expanded values of the record, the
// calculation pass, the column sums, the footer cells of a plain list (a
// sorted list adds every listed record once) and the per-item checks.
void RecordStages(TRunState& rs, const std::string& key, const std::string& line);

}  // namespace quillet
