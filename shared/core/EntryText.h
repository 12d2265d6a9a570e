#pragma once
// The entry text file (an entry's ".ext") read for its entry variables: the
// fields of a record line belong, in order, to the entry's input items that
// carry a data variable ("%name" in their relation column). The record key
// is field 0 and belongs to the first variable. The form-entry server program
// fills its record list from them; the front program maps posted fields to
// record fields with them.
#include <functional>
#include <string>
#include <vector>

#include "shared/core/FmConst.h"

struct TEntryText {
    std::vector<std::string> arValue;  // the variables, "%name", in file order
    std::vector<int> arIndex;          // the line (1-based) each variable came from
    // Line -> the first item of the item table whose relation holds the line's
    // relation (0 when none); sized to the item count + 30 at least.
    std::vector<int> GyakuRec;
    int etKeyNumber = 0;      // first line with option "#AUTO" or "#KEY" when some
                              // line has the relation "%CALL"; else 0
    bool hasCall = false;     // some line has the relation "%CALL"
    int kinshiLevel = 4;      // value of an attribute-"260" line (4 when no number)
    std::string masterFile;   // value of the first attribute-"800" line, substituted
    std::string entryFile;    // value of the last later attribute-"800" line, substituted
    bool masterDescending = false;  // an attribute-"800" line has column 10 "on"
};

// The data variable a line of kind `kind`, relation `relation` and file list
// `fileList` defines for data file `fileNo` (the rule ReadEntryText applies
// to each line, below): true with "%" + the name; false (name empty) when
// the line defines none.
bool EntryTextVariable(const std::string& kind, const std::string& relation, const std::string& fileList,
                       const std::string& fileNo, std::string& name);
// The same for an item row (columns FM_TYPE, FM_KANREN and FM_FILE).
bool ItemTextVariable(const TArFormData& item, const std::string& fileNo, std::string& name);

// Reads the entry text file `path` (WaitOpen slot 3). The file test of a
// line is EntryCheckFileField (ItemKinds.h). Per line n (from 1),
// with the line's TAB fields 1 kind, 2 option, 3 value, 6 attribute, 9
// placement, 10 relation, 13 file list:
//   - the key line, the tag level and the master and entry files (above;
//     their values go through `substitute` when it is set);
//   - lines of kinds other than the input kinds (IsInputKind, ItemKinds.h)
//     and "Submit", and "Radio"
//     and "Option" lines, are passed;
//   - the first item of `items` (rows 1 to `count`) whose relation holds the
//     line's relation ("%" + "%3.3d" of n when it holds no "%") gets column
//     17 := n, and GyakuRec[n] := that item;
//   - a line whose file list does not hold `fileNo` is passed when `fileNo`
//     is "1"; so are lines without "%" in the relation, "Submit" lines,
//     relations holding "%" and a double quote, and file lists "2" and "3";
//   - every other line adds the variable "%" + the relation's name (after
//     its first "%", after its first ";" when it has one, up to the next
//     ";").
// False, with message "ReadEntryText:" + the opener's message, when the file
// cannot be opened; `result` is then cleared.
bool ReadEntryText(const std::string& path, const std::string& fileNo, TArForm& items, int count,
                   const std::function<std::string(const std::string&)>& substitute,
                   TEntryText& result, std::string& message);

// The data file of an entry: the master file name with ".dat" appended when
// it holds no "."; "<entry>.dat" when the master file name is empty.
std::string EntryDataFileName(const std::string& masterFile, const std::string& entry);
