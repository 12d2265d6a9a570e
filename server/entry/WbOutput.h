#pragma once
// The writer of Output items: computed and substituted values (with colour,
// size and decoration), dates with the weekday (306), the record count (701)
// and update time (830) of a data file, and the table of the newest files of
// a folder (831). It writes into the item buffer (AddData).
//
// A data file or folder an Output item names must stay in the user's
// folders: a name is a bare name in the user's Data folder (".dat" added
// when it has no "."), a full path must lie below the user's folder.
#include <string>
#include <vector>

#include "server/entry/RunState.h"

namespace quillet {

// Writes Output item `index`. True for a value written; false for the
// record count, update time and file list (also written) and for the items
// the table writers use (383, 384, 397, 398).
bool WriteOutput(TRunState& rs, int index);

// The table of the files of an "831" item: column 4 the name pattern
// ("*" appended when it has none), column 3 the folder (the Data folder when
// empty), column 5 the field shown as heading (1), column 6 the most rows
// (99), column 12 "on" the heading from the last line. Newest first.
void ShowMatchingFile(TRunState& rs, int index);

// The number of lines of a file; 0 when it cannot be opened.
int GetFileRecordCount(const std::string& path);

// text := field `n` (1-based) of the first line (`firstOnly`) or of the last
// line. False when the file cannot be opened.
bool ReadFileField(const std::string& path, int n, bool firstOnly, std::string& text);

// A text whose first eight characters read as year, month and day becomes
// "yyyy/mm/dd"; any other text stays.
void FormatDateKey(std::string& text);

// Appends "yyyy/mm/dd hh:nn:ss" (modification time) + TAB + folder + name
// for every file (not folder) the mask "folder/pattern" matches; count
// grows by one for each.
void ListFilesWithDates(const std::string& mask, int& count, std::vector<std::string>& list);

// The path of a data file an Output item names (see above); false, with the
// reason logged, when the name leaves the user's folders.
bool OutputDataPath(const TRunState& rs, const std::string& name, std::string& path);

}  // namespace quillet
