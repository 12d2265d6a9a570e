#pragma once
// What the three bulletin-board programs (Ambrel, Ferrant, Gisbourne) share:
// the console run and a few text helpers (the board files are named in
// shared/core/BoardFiles.h). The front program starts a board program with
// the output file in <root>/Tmp as argument 1, a spare argument 2, the user
// as argument 3 and the program's own arguments after it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/core/HtmlTag.h"
#include "shared/core/SysRoot.h"  // BoardRoot
#include "shared/core/Fmt.h"

// Argument n (1-based) of a program's arguments; empty when it is missing.
std::string BoardArg(const std::vector<std::string>& args, int n);

// A user or board name from outside must be a bare name (no "/", "." or "..",
// no control characters); false with a message naming it otherwise.
bool CheckBoardName(const std::string& name, std::string& message);

// The one run of a board program, in this order: the root from argument 1;
// the log root + "/Log/" + logName opened in rewrite mode (the program runs on
// without it); every argument logged as "Param[%d]:%s"; the output file
// (argument 1, below <root>/Tmp) created; the job, which appends the output's
// lines (CR LF) to `out`; the output file replaced in one step; the log
// closed. When the root or the output file is refused, or the output cannot
// be created, the job is not run and nothing is written; the fault goes to
// the log (when open) and to standard error. Always returns 0, the exit
// status of the program.
using TBoardJob = std::function<void(const std::string& root, const std::vector<std::string>& args,
                                     std::string& out)>;
int RunBoardProgram(const std::vector<std::string>& args, const std::string& logName,
                    const TBoardJob& job);

// The program's arguments (UTF-8) as Shift_JIS texts, argument 1 first. False,
// with the fault on standard error, when one of them has no Shift_JIS form.
bool BoardArgsFromUtf8(int argc, char** argv, std::vector<std::string>& args);

// Appends text + CR LF.
void OutLine(std::string& out, const std::string& text);

// ---- Text helpers --------------------------------------------------------------------

// The first `bytes` bytes of the text, cut before a double-byte character that
// would not fit whole or at a NUL; empty for 0 or less. A text of at most
// `bytes` bytes is returned whole.
std::string_view CutBytes(std::string_view text, int bytes);
