#pragma once
// Ambrel: re-sorts a board's post file so that the thread with the newest
// activity comes first.
//
// Post file: one post per CR LF line, TAB-separated: 1 key, 2 reference key
// (0 or empty for the first post of a thread, else the key of the thread's
// first post), 3 date and time "yyyy/mm/dd hh:nn:ss", 4-11 carried through,
// 12 attached file name or empty, 13 poster ID or "$ID", further fields
// carried through.
#include <string>
#include <vector>

// The program: arguments 1 result file (below <root>/Tmp), 2 not used,
// 3 user, 4 input post file, 5 output post file (a bare name in the board data
// folder, or a full path below it). The result file gets one line: empty on
// success, the failure text otherwise. Log "Ellory.log". Returns 0.
int AmbrelCommandLine(const std::vector<std::string>& args);

// Checks the user, builds the board data folder and re-sorts. The message is
// empty on success.
bool ExecPerform(const std::string& root, const std::string& user, const std::string& inName,
                 const std::string& outName, std::string& message);

// The re-sort of `inName` into `outName` (which may be the same file; the
// output is replaced in one step). Order: threads by their newest post, newest
// first; inside a thread posts by ascending key text; an undated line without
// replies first. Every input line is written exactly once. Failure texts:
// "NOT FOUND " + input path; the message of the retrying open; a refused name.
// The output is not touched on failure.
bool MakeOutData(const std::string& dir, const std::string& inName, const std::string& outName,
                 std::string& message);

// One output line: field 13 "$ID" becomes empty; field 12 base.ext becomes
// base + "_" + field 13 + "." + ext (left empty when base and field 13 are
// both empty); every field is written followed by one TAB.
std::string ConvOutLine(const std::string& line);

// The path of a post-file argument: a bare name is taken in `dir`; a text
// holding "/" must be a full path below `dir`. False with a message otherwise.
bool PostFilePath(const std::string& dir, const std::string& name, std::string& path,
                  std::string& message);
