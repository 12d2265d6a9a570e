#pragma once
// The sorted list of the record list (sort field 1 not 0): the whole data
// file is read, its lines that hold every keyword are sorted by the text of
// one or two fields, and one page of it is written record by record through
// the record writer (DealRec, RecordEngine.h), exactly as the plain list
// writes its records. The list is walked from its first entry (record order
// "880") or its last ("881"); pages follow by position: the resume key names
// the last record shown, and the page starts after it.
#include <string>
#include <vector>

#include "server/entry/RunState.h"

namespace quillet {

// True when the keyword filter holds every keyword in the line (in the
// line lowered, or exactly); true without keywords.
bool ExistsKeyword(const TRunState& rs, const std::string& line);

// One sorted-list entry: Format("%s %s", field[s1], field[s2]) + TAB + line.
// Fields are numbered from 1 (the key), after the line-break conversion;
// a field the line does not have is empty.
std::string SortEntry(const TRunState& rs, const std::string& line);

// Reads the data file into the sorted list (`entries`, sorted without
// regard to case, duplicates dropped). The number of entries; 0 with
// "SortListDisplay:" + the opener's message when the file cannot be read.
int SortListDisplay(const TRunState& rs, const std::string& path, std::vector<std::string>& entries,
                    std::string& message);

// Writes one page of the sorted list of `path` into the output buffer; the
// frame (list header, header row, hidden fields, footers) as the plain list
// writes it. The number of list entries.
int SortDataFile(TRunState& rs, const std::string& path, std::string& message);

}  // namespace quillet
