#pragma once
// Ferrant: the HTML table of all threads of a board, in thread-number order
// (highest first) or in order of latest activity (newest first).
#include <string>
#include <vector>

// The program: arguments 1 HTML output file (below <root>/Tmp), 2 not used,
// 3 user, 4 board name, 5 order ("INDEX" exactly for thread-number order,
// anything else for latest activity). Log "Fennick.log". Returns 0.
int FerrantCommandLine(const std::vector<std::string>& args);

// The thread scan over <board>0001.dat to <board>0999.dat in the board data
// folder, stopping at the 31st missing number in a row, then the table into
// `out`. False with "データファイル　Not Found " when no thread file exists, or
// with the message of the table.
bool GetThreadFileList(const std::string& root, bool indexOrder, const std::string& user,
                       const std::string& board, std::string& out, std::string& message);

// The highest field 1 over the lines of a thread file (0 for a field that is
// no number, an empty file or a file that cannot be read).
int GetRecordCount(const std::string& path);

// The table of the thread list (entries "key TAB NNNN TAB yyyy/mm/dd hh:nn
// TAB count", in order). False with an empty message when the index file is
// missing, with the open's message when it cannot be read; the head lines
// stay written.
bool WriteThreadTable(const std::vector<std::string>& list, const std::string& root,
                      const std::string& user, const std::string& board, std::string& out,
                      std::string& message);

// One row: false when the thread has no title. Writes the "<TR>" and
// "<TD nowrap>" lines to `out` and sets `row` to the rest of the row.
bool SetListLine(std::size_t position, const std::string& linkPrefix,
                 const std::vector<std::string>& list, const std::vector<std::string>& titles,
                 const std::vector<std::string>& authors, std::string& out, std::string& row);
