#pragma once
// The server's settings, the user's folders and the entry definition reader
// of the form-entry server program, with the small item routines the writers
// share. The entry definition is the expanded entry file (".ext") written by
// the site builder; this reader takes it as it stands (no expansion and no
// variable replacement of its own).
#include <string>

#include "server/entry/RunState.h"

namespace quillet {

// Reads "Setup.dat" from rs.settingsDir (shared/core/SetupDat: key, TAB,
// value; a later line wins; ROOT and USERDIR only as absolute paths) and
// opens the log `logName` in Home/Tmp/Log below ROOT with `mode` (1
// rewrites). False, with message "システム設定ファイルが見つかりません..　Setup.dat",
// when the file cannot be read; the log is then not opened. True otherwise;
// when ROOT or USERDIR is missing or relative no log is opened (the run
// cannot go on); when the log cannot be opened the message becomes
// "ERROR LOGINIT:" + logName and logging is off.
bool FormInitial(TRunState& rs, int mode, const std::string& logName, std::string& message);

// EntryDir := USERDIR/user/Entry, DataDir := USERDIR/user/Data.
void SetUpEntryDir(TRunState& rs, const std::string& user, std::string& entryDir,
                   std::string& dataDir);

// Reads EntryDir/<entry><extension> into rs.arForm (rows 1..glCount, columns
// 1 to 18), the table maxima and the cell records (rs.arTDParm,
// rs.curTDNumber). False with the message:
//   "エントリが見つかりません " + path       the file does not exist;
//   "ERROR ReadFormEntry " + opener's text  it cannot be opened;
//   "MAX Item Over"                       an 800th item line;
//   "配列不足(ExtractForm)"                 an item line that does not fit.
// The directory argument is only logged.
bool ReadFormEntry(TRunState& rs, std::string& message, const std::string& extension,
                   const std::string& entry, const std::string& dirArg);

// The GNUM head line: cell count, table rows and columns; (re)makes the 300
// cell records, zeroed, with proxy -2 for cells 0 to curTDNumber + 3.
void SetTDGroup(TRunState& rs, const std::string& line);
// A GNUM cell line; false when it is rejected (no cells yet).
bool ReadTDLine(TRunState& rs, const std::string& line);
// Field `field` (1 to 15) of cell `cell` from its text.
void SetParmTDValue(TRunState& rs, int field, int cell, const std::string& text);

// The link target attribute of the entry: " tarGet=\"_blank\"" and the like,
// from the value of the first item with attribute "813"; empty without one.
std::string GetTarget(const TRunState& rs);

// The form field name of an item: "Text:5"; with a suffix the kind becomes
// "REC": "REC:5-0003".
std::string GetNameField(int number, const std::string& suffix, const std::string& kind);

// The path of a master data file: a name holding "." keeps its own
// extension; a folder without "/" is taken below `base`.
std::string GetFormMasterName(const std::string& base, const std::string& folder,
                              const std::string& name, const std::string& extension);

// USERDIR/<user>/Module; user "Sys" when `user` is empty.
std::string GetModuleDir(const TRunState& rs, const std::string& user);

// ---- Small item routines ------------------------------------------------------

// Column 11 up to its first ";" as an integer; `item` itself when that is no
// number.
int RelationNumber(const TRunState& rs, int item);
// " name=\"value\""; empty for an empty value.
std::string AttrText(const std::string& name, const std::string& value);
// "<BR>" (any case) and "#$@" become "<BR>" when `toBR`, else CR LF.
std::string ConvLineBreak(bool toBR, const std::string& text);
// The target takes the text only when it is empty.
void AssignIfEmpty(std::string& target, const std::string& text);

// The item's value for the log: the value itself, or only its length
// ("<n bytes>") for an entry with an authentication group (logHidesValues)
// and for a password item (attributes 51 and 53, the password option).
std::string LogSafeValue(const TRunState& rs, int item, const std::string& value);

// Whether the entry read into the run state has an authentication group.
bool HasAuthGroup(const TRunState& rs);

// "-" + the current record's key while a record of the list is written,
// empty otherwise.
std::string RecordSuffix(const TRunState& rs);

// The item's value as designed: kept by the record engine while record
// values pass through the value column; column 4 before that.
std::string DesignedValue(const TRunState& rs, int index);

// Attribute "204" and column 13 not "on": written only in the record footer.
bool IsRecordFooterItem(const TRunState& rs, int index);

// Column 17 (the item's number before expansion) as an integer; `index`
// when it is no number.
int ChangeMotoNumber(const TRunState& rs, int index);

}  // namespace quillet
