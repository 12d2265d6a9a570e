#pragma once
// The LHA archiver: the program `lha` of Debian's jlha-utils, started with an
// argument vector (never through a shell), waited for with a bound, its
// standard output and error kept as the report. Paths, patterns and reports
// are Shift_JIS (CP932) with "/" as separator.
//
// The program runs with LC_ALL=C.UTF-8 and its option "y" on every command:
// member names are Shift_JIS inside the archive, as in archives made on the
// original platform, and UTF-8 on disk.
//
// `lha` ends with status 0 even after a fatal error, so a run is judged from
// its messages ("Fatal error", "SEVERE", Java exception text, "Arbitrary
// directory traversal attempt") and from the result: after an update the
// archive lists every file handed over, after an extract every listed member
// exists. Nothing here throws.
#include <functional>
#include <string>
#include <vector>

namespace plha {

enum class Result {
    Ok = 0,
    CannotStart,  // the program is missing or cannot be started
    Failed,       // its messages or the result show a failure
    Refused,      // the archive holds a member that would land outside the folder
    NoFiles,      // an update was given no file
    TimedOut,     // the program outlived the bound and was stopped
};

struct RunOptions {
    std::string program = "lha";
    // The bound of one start of the program.
    int timeoutMs = 30 * 60 * 1000;
    // While the program runs, `idle` (when set) is called about every
    // `pollMs` milliseconds: a window lets its pending messages run there.
    int pollMs = 50;
    std::function<void()> idle;
};

// True when the program starts and answers with its usage text; false with
// a message otherwise.
bool CanRun(const RunOptions& opt, std::string& err);

// True while a started `lha` has not ended.
bool Running();

// A member path that may be written below a folder: not empty, not absolute
// (no leading "/" or "\"), no ".." component ("/" and "\" both separate;
// the trail byte of a double-byte character does not). False with a message.
bool SafeMemberPath(const std::string& name, std::string* err = nullptr);

// Lists the members of the archive (paths as stored). The report holds the
// program's output.
Result List(const std::string& archive, std::vector<std::string>& members, std::string& report,
            const RunOptions& opt);

// Adds the files (paths relative to `baseDir`) to the archive, created when
// missing, with those paths as member names; a member already held is
// replaced when the file on disk is newer. The files go to the program in
// batches; the archive is listed at the end to check that it holds them all.
Result Update(const std::string& archive, const std::string& baseDir,
              const std::vector<std::string>& files, std::string& report, const RunOptions& opt);

// Writes every member below `targetDir` (made when missing), folders made and
// existing files replaced. The archive is listed first: when a member path is
// not safe (SafeMemberPath) or would land outside the folder through a
// symbolic link, nothing is written and the result is Refused.
Result Extract(const std::string& archive, const std::string& targetDir, std::string& report,
               const RunOptions& opt);

}  // namespace plha
