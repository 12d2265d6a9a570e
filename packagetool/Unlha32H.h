#pragma once
// The package tool's binding to the LHA archiver. The binding knows the 40
// entry points of the archiver library by name; four of them are built over
// platform/lha (the `lha` program), the other 36 are stand-bys that only
// report "Unlha32 Not Found function(<name>)". Texts are Shift_JIS.
//
// `Unlha` takes one whole command text, as TUnlha builds it, reads it back
// and runs the matching `lha` command:
//   "U" the files below the base folder whose names match a pattern
//       (without regard to case; "*.*" every file; empty patterns ignored)
//       go into the archive with their paths relative to the base folder;
//   "E" every member is written below the base folder, folders made and
//       files replaced; members leading outside the folder are refused and
//       nothing is written;
//   "L" the members are listed.
// Switches are read over; any other command letter, a missing base folder
// or an unreadable text gives kUnlhaErrCommand.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The version number the binding reports: 100 stands for 1.00 (70 and above
// let TUnlha use ctLH7).
constexpr int kUnlhaVersion = 100;

// Results of Unlha besides 0 (success).
enum : int {
    kUnlhaErrCommand = 0x8001,   // unknown command letter or unreadable command text
    kUnlhaErrCannotStart,        // the `lha` program cannot be started
    kUnlhaErrFailed,             // `lha` reported a failure, or the result is not there
    kUnlhaErrRefused,            // a member would land outside the folder
    kUnlhaErrNoFiles,            // no file matches the patterns
    kUnlhaErrTimedOut,           // `lha` outlived its bound and was stopped
};

// The 40 entry points, in binding order.
constexpr int kUnlhaFunctionCount = 40;
extern const char* const kUnlhaFunctionNames[kUnlhaFunctionCount];
// True for the four entry points built over the layer: UnlhaGetVersion,
// UnlhaGetRunning, UnlhaSetCursorMode and Unlha.
bool UnlhaFunctionBuilt(const std::string& name);
// The stand-by of an entry point: false with "Unlha32 Not Found function("
// + the name less its "Unlha" prefix + ")" ("Unlha" itself stays "Unlha");
// true for a built one.
bool UnlhaCallStandBy(const std::string& name, std::string& err);

// Checks that `lha` can run (program: the name or path of the program). False
// with "Unlha32 Module Not Loaded.(UNLHA32.DLL)" in `err` and the reason in
// `detail` when it cannot; the program then shows the message and ends.
bool LoadUnlha32(std::string& err, std::string& detail, const std::string& program = "lha");
bool Unlha32Loaded();
void FreeUnlha32();

int UnlhaGetVersion();
// True while a `lha` child runs.
bool UnlhaGetRunning();
// Whether a busy cursor is wanted; kept for UnlhaGetCursorMode's callers.
bool UnlhaSetCursorMode(bool cursorMode);
bool UnlhaCursorMode();

// Runs the command text; 0 on success, else one of the results above. The
// report (the program's messages and the binding's own) is written into
// `output` as NUL-terminated text, cut to `size` - 1 bytes. The owner window
// is not used.
int Unlha(std::uintptr_t ownerWindow, const std::string& cmdLine, char* output, int size);

// Called about every 50 ms while `lha` runs (a window lets its pending
// messages run there); none by default.
void UnlhaSetIdle(std::function<void()> idle);

// Only for tests: the bound of one `lha` start (default 30 minutes).
void UnlhaSetTimeout(int timeoutMs);

// What Unlha reads from a command text.
struct TUnlhaCommandText {
    char letter = 0;                    // upper case
    std::string workDir, archive, baseDir;
    std::vector<std::string> patterns;  // as quoted, empty ones kept
};
// Reads a command text: the letter, then blank-separated switches ("-x1",
// also quoted, "-w<folder>" the work folder) and quoted texts: the archive,
// the base folder when the next one ends in "/", then the patterns. False
// with a message when a quote is not closed or there is no archive.
bool ParseUnlhaCommand(const std::string& text, TUnlhaCommandText& cmd, std::string& err);

// The files below `baseDir` whose bare names match one of the patterns
// (wildcards "*" and "?", without regard to case; "*.*" every file; empty
// patterns ignored), as relative paths in name order, sub-folders searched to
// any depth; symbolic links are neither listed nor followed.
std::vector<std::string> UnlhaMatchingFiles(const std::string& baseDir,
                                            const std::vector<std::string>& patterns);
