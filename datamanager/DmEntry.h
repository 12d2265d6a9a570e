#pragma once
// The data manager's own entry reader and entry checks: the expanded item
// table of an entry (".ext") read to lay out and check the records it
// imports and edits, the per-table row and column maxima, and the checks of
// one record's items (desktop value checks, calculated items). Built on the
// shared line-level pieces (EntryLines) and the calculation pass
// (shared/calc). Texts are Shift_JIS.
#include <string>

#include "shared/core/FmConst.h"

namespace tolvane {

// Tables 1 to kMaxTable are counted; a higher table number counts as this.
constexpr int kMaxTable = 15;

// What the last ReadFormEntry met: per table (1..kMaxTable) the highest row
// (item column 8) and column (item column 9) of its shown items ("System"
// items do not count for columns); the highest table number met (it only
// grows over the run); the layout flag (false when no table up to the
// highest has both a row and a column maximum above 0).
struct TEntryLayout {
    int rowMax[kMaxTable + 1] = {};
    int colMax[kMaxTable + 1] = {};
    int highestTable = 0;
    bool layout = true;
};
const TEntryLayout& EntryLayout();
// Back to the start of a run (for tests).
void ResetEntryLayout();

// Reads <current entry folder>/<entry>.ext (whatever `extension` says; an
// extension ".ent" only makes column 17 of each row its line number) into
// `items`: unless `append`, `count` := the file's item lines and the table
// is sized to kFormRows rows; items are read from row count + 1 (append) or
// 1. Lines from the "GNUM" line on are never items. The file is read through
// text-file slot 3. `folder` and `expand` are only logged. True with the new
// count; false with a message:
//   "エントリが見つかりません   <entry>  [Kelvodra Ver 2.01]" for a missing
//   file (or an entry that is no bare name), "ERROR ReadFormEntry " + the
//   opener's text, "MAX Item Over" at the 800th item (after item 799),
//   "配列不足(ExtractForm)" when a line cannot be placed.
bool ReadFormEntry(bool append, int& count, TArForm& items, bool expand, const std::string& folder,
                   const std::string& entry, const std::string& extension, std::string& message);

// True when the item holds no record field: the shared IsNotDataItem
// (ItemKinds.h), except that an Image whose relation starts with "%" and
// whose file number is not "0" holds one (its file name).
bool IsNotDataItem(const std::string& kind, const std::string& attribute,
                   const std::string& fileNumber, const std::string& relation);

// The label under which an item's field is shown: the first non-empty of
// column 18 (RdGrp and Select), the value of a Label just before it, its
// relation without the "%" (a relation starting with "%"), the value of the
// first item whose relation is the item's number, the item's number.
void GetItemLabel(const TArForm& items, int count, int item, std::string& label);

// The error text the failing checks append to, "[<item>]:<message>" each,
// without separator; cleared by a DealCheck that passes.
const std::string& CheckErrorText();
void ClearCheckErrorText();

// The check of one input item `item`: its value (column 0, trimmed) against
// its attribute by the desktop CheckText. An empty hidden item takes its
// default value and passes; an empty required item without a default fails
// ("入力必須"), and so does an empty, not required Text item whose attribute
// code is unknown; only Text items with a value, a related item or the
// required mark are checked further. A pass with a converted value stores it
// in column 0. False with `message` (label first); the failure is appended
// to the error text under the item (the related item for the codes 10, 110
// and 111).
// The system variables a desktop check knows: $USER (the window's user),
// $TITLE (the entry's title, code 220, met so far) and $RECKEY (the key of
// the record checked); the others are empty.
struct TCheckVars {
    std::string user, title, recordKey;
};
bool EntryCheckTextZokusei(TArForm& items, int count, int item, std::string& message,
                           const std::string& label, const TCheckVars& known = TCheckVars());

// The values of one record checked and calculated. The entry's title (the
// value of an item of attribute 220) and two further values (221, 223) are
// kept while empty.
struct TDealResult {
    int failedItem = 0;
    std::string title, value221, value223;
};
// Every item 1..count, without stopping at a failure: Text, Memo, RdGrp and
// Password items are checked; calculated items (Label and Text of attribute
// 300, Output of any attribute but 383, 384, 840 and 200) take their result
// into column 0; a non-empty column 0 is copied to column 4. True when all
// passed (message cleared); else false with the last failing item and its
// message. The checks and calculations see `known`'s user and record key,
// and the title from the item that carries it on.
bool DealCheck(TArForm& items, int count, TDealResult& result, std::string& message,
               const TCheckVars& known = TCheckVars());

}  // namespace tolvane
