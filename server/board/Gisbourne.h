#pragma once
// Gisbourne: a box of the ten threads of a board with the newest activity,
// two columns of five rows.
#include <string>
#include <vector>

// The program: arguments 1 HTML output file (below <root>/Tmp), 2 not used,
// 3 user, 4 board name, 5 table width (empty for none), 6 bytes kept of the
// date cell (48 when empty or not a number). Log "Halvard.log". Returns 0.
int GisbourneCommandLine(const std::vector<std::string>& args);

// The thread scan (as Ferrant's, without post counts), then the table into
// `out`. False with "データファイル　Not Found :" + the last path tried when no
// thread file exists, or with the message of the table.
bool GetNewThreadList(const std::string& root, const std::string& user, const std::string& board,
                      const std::string& width, int dateBytes, std::string& out,
                      std::string& message);

// The table of the thread list (entries "key TAB number TAB mm/dd hh:nn", in
// order). False with an empty message when the index file is missing, with
// the open's message when it cannot be read; the head lines stay written.
bool WriteFileList(const std::vector<std::string>& list, const std::string& root,
                   const std::string& user, const std::string& board, const std::string& width,
                   int dateBytes, std::string& out, std::string& message);

// The text of the cell for a list position (an empty cell past the end).
std::string SetTableLine(std::size_t position, const std::string& linkPrefix,
                         const std::vector<std::string>& list,
                         const std::vector<std::string>& titles, int dateBytes);
