#pragma once
// The files of a bulletin board, as the board programs (Ambrel, Ferrant,
// Gisbourne) and the front program both find them. A board lives in the
// user's Data folder below the root: the board index file <board>.dat
// (number, title, author per line) and one thread file <board>NNNN.dat per
// thread, numbered 1 to kMaxBoardThread.
#include <string>
#include <vector>

// The highest thread number of a board.
constexpr int kMaxBoardThread = 999;

// root + "/User/" + user + "/Data".
std::string BoardDataDir(const std::string& root, const std::string& user);

// The board index file's name: board + ".dat".
std::string BoardIndexName(const std::string& board);

// The thread file of number n: base + "%4.4d" + ".dat", where base is the
// board's data folder + "/" + board.
std::string ThreadFilePath(const std::string& base, int n);

// Reads the whole board index file (slot 2, read mode, with retries). False,
// with the message of the open, when it cannot be opened.
bool ReadIndexLines(const std::string& path, std::vector<std::string>& lines,
                    std::string& message);

// The thread number of an index line (field 1), or 0 when it is not a number
// from 1 to kMaxBoardThread; `rest` gets the text after field 1.
int IndexLineNumber(const std::string& line, std::string& rest);
