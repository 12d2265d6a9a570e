#pragma once
// The run of the form-entry server program Quillet: 17 positional arguments
// from the front CGI program, the server's settings, the entry definition and
// its variables, and the one-line output file the front CGI program serves.
//
// A run never throws and always ends with status 0: success or failure is
// read from the output file, which holds either the output buffer or one
// failure line, followed by CR LF. An exception (none is thrown by design)
// ends the run with such a failure line; its text goes to the log and
// rs.reportFault. Without its settings (no "Setup.dat", or
// ROOT or USERDIR empty) a run reports the fault through rs.reportFault and
// writes nothing.
//
// Files a run touches, all below ROOT and USERDIR:
//   <ROOT>/Home/Tmp/Log/Quillet.log        the log, rewritten every run;
//   the output file (argument 5)          below <ROOT>/Tmp only; written
//                                         to a temporary file beside it
//                                         that replaces it (a symbolic link
//                                         there is replaced, never followed);
//   <ROOT>/Tmp/<argument 15>              the record file: a bare name,
//                                         at most kMaxRecordFileSize bytes,
//                                         deleted once read;
//   <USERDIR>/<user>/Entry, .../Data      read only.
// Arguments 2, 3, 4, 6 and 7 must be bare names (3, 4, 6 and 7 may be empty).
#include <cstdint>
#include <string>

#include "server/entry/RunState.h"

namespace quillet {

constexpr std::int64_t kMaxRecordFileSize = 1 << 20;

// The whole run with rs.argv, rs.settingsDir, rs.getEnv and rs.reportFault
// as the process gives them. Returns the exit status, always 0.
int RunQuillet(TRunState& rs);

// Stages from the user line to the written output file; true when the
// fragment was written.
bool MainProcess(TRunState& rs, std::string& message);

// Reads the arguments into the run state. False with
// "パラメータが指定されていません" when argument 5 is empty.
bool GetParameters(TRunState& rs, std::string& message);

// Fills the keyword list from argument 14 (at most kMaxKeywords; an empty
// piece ends the list).
void SetKeyword(TRunState& rs, const std::string& text);

// Reads the record file <ROOT>/Tmp/<name> into the record table and deletes
// it. False ("Cannot Read " + name) when the name is no bare name, the file
// does not exist, is no plain file, is larger than kMaxRecordFileSize or
// cannot be read; such a file is left in place.
bool ReadRecordFile(TRunState& rs, const std::string& name, std::string& message);

// Resolves argument 5 (below ROOT unless it starts with "/"), checks that it
// lies below <ROOT>/Tmp (its folders resolved) and is no symbolic link or
// folder, and starts rs.outWriter on it. False with the reason.
bool OpenOutFile(TRunState& rs, const std::string& arg, std::string& message);

// An item value "&n" becomes argument n (empty when there is no such
// argument), in columns 4 and 0; "&x" is logged and left.
void SetParmValue(TRunState& rs, int item);

// The value of the first item with attribute "334"; empty when none.
bool GetMessageItem(const TRunState& rs, std::string& text);

// Sets TBL_ALL_VALID when an item with attribute "382" has column 11 "on".
void ExistsTBLValid(TRunState& rs);

// Reads the entry text file of the link entry for the entry variables
// (arValue, arIndex, arData), the item numbers of the variables (column 17,
// GyakuRec), the key line, the master and entry files and the tag level.
// False with "ReadEntryText:" + the opener's text when it cannot be opened.
bool ReadEntryText(TRunState& rs, const std::string& path, std::string& message);

}  // namespace quillet
