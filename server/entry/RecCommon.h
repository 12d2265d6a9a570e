#pragma once
// Record expansion and column sums of the record list.
//
// Record expansion (argument 4 "entry;key" or "entry;ALL"): a line of the
// master data file holds, after "@#", TAB-separated entries "record|field`
// value" that give the items of the records written extra values.
//
// Column sums: a footer text (attribute "384") with pieces "text@n" shows
// under the list the total of item n over the records written, while the
// entry permits calculation; a footer with "@SUM"/"@AVE" pieces sums or
// averages a field of the records instead (footer cells).
#include <string>

#include "server/entry/RunState.h"

namespace quillet {

// ---- Record expansion -------------------------------------------------------------

// Reads the expansion of rs.glRecord from the master data file named by the
// entry (rs.entryFile) in the folder of argument 3. True when the record (or
// with "ALL" any line) was found; rs.expanded is then to be set.
bool YobidashiDataFile(TRunState& rs, const std::string& dirArg, std::string& message);

// The same for the master data file `name`: "Not Exists " + name when it
// does not exist; a name that is no bare name is refused the same way.
bool ReadTenkaiData(TRunState& rs, const std::string& dirArg, const std::string& name,
                    std::string& message);

// Stores the expansion entries of one master line (the text after its key).
// Values that are integers on both sides add up; any other value replaces.
void TenkaiRecord(TRunState& rs, const std::string& text);

// The expanded values of record `key` into the items (by variable number).
void SetRecordData(TRunState& rs, const std::string& key);

// ---- Column sums ----------------------------------------------------------------

// Sets up the sums of the items named after "@" in the footer text; true
// when any item is summed.
bool SumRecordSetup(TRunState& rs, const std::string& footer);
// Adds the current record's item values (integers; others count 0).
void ShuukeiShori(TRunState& rs);
// "text@n" -> "text" + the total of item n (grouped with "," for an amount,
// attribute "350"); only "text" when n is no item number.
std::string ReplaceSumRecord(const TRunState& rs, const std::string& cell);
// The footer row of the list table from the last "384" item (nothing when
// it is empty or "$NONE"): one "<th>" cell per column of table 1.
void ShowTableFooter(TRunState& rs);
// The "@SUM"/"@AVE" footer cells of the sorted list: one per ";" piece of
// the footer text, the piece kept as the cell's text.
void SetShuukeiFooter(TRunState& rs, const std::string& footer);
// Adds a record line to the footer cells: field k + 1 (the key is field 1)
// read as an integer goes to cell k when that cell sums or averages; other
// values are not counted.
void AddFooterCells(TRunState& rs, const std::string& line);
// The text of footer cell k for its footer piece: the text before "@"
// followed by the cell's sum ("@SUM") or average ("@AVE", 15 significant
// digits; 0 over no value); a literal piece as it is.
std::string FooterCellText(const TRunState& rs, int k, const std::string& piece);

}  // namespace quillet
