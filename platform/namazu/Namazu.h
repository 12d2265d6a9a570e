#pragma once
// The outside full-text indexer: its index builder `mknmz` and its searcher
// `namazu`, taken from <namazu folder>/bin when there, else from PATH, and
// started with an argument vector (never through a shell). Both run with
// LANG=ja_JP.eucJP, so the builder reads Shift_JIS pages and splits Japanese
// words; the searcher's keywords reach it as the bytes given (EUC-JP) after
// "--", so a keyword is never taken for an option.
//
// A run is waited for with a bound: the wait polls in short slices and calls
// the pump hook between them (a window lets its pending messages run there
// and shows the elapsed time); at the bound the program is stopped. Paths
// given here are Shift_JIS (CP932); nothing here throws.
#include <functional>
#include <string>
#include <vector>

namespace nmz {

enum class Result {
    Ok = 0,
    CannotStart,  // the program is missing or cannot be started
    Failed,       // it ended with a non-zero status
    TimedOut,     // it outlived the bound and was stopped
};

struct RunOptions {
    // The folder whose bin/ holds the programs (the settings' indexer folder).
    std::string namazuDir;
    // The bound of one run, and the slice of the wait between two pump calls.
    int limitMs = 30 * 60 * 1000;
    int sliceMs = 100;
    // Called between the slices with the seconds since the start.
    std::function<void(int elapsedSeconds)> pump;
};

// The program to start: <namazuDir>/bin/<name> when that is an executable
// file, else the bare name (looked for in PATH).
std::string ProgramPath(const std::string& namazuDir, const std::string& name);

// Builds the index in `indexDir` (which must exist): from the file of file
// names `source` (one on-disk path a line) when `fromList`, else from every
// page below the folder `source`. `commandLine` := the blank-joined
// command, for messages. Ok, or another result with `message` saying why
// ("Cannot Execute :<command line>" and the status).
Result MakeIndex(const RunOptions& opt, bool fromList, const std::string& source, const std::string& indexDir,
                 std::string& commandLine, std::string& message);

// Searches: `options` (Shift_JIS, such as "-n" "20" or an index folder)
// first, then "--" and the keywords, whose bytes are passed unchanged.
// `output` := what the searcher wrote (its own encoding, EUC-JP; the
// document paths in it are on-disk paths).
Result Search(const RunOptions& opt, const std::vector<std::string>& options,
              const std::vector<std::string>& keywords, std::string& output, std::string& message);

}  // namespace nmz
