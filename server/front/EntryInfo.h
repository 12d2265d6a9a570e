#pragma once
// An entry as the front program needs it: the lines of its ".ext" file, its
// variables and its data file, read through the shared entry text reader so
// that the front program numbers the record fields exactly as Quillet does.
#include <string>
#include <vector>

#include "shared/core/FmConst.h"
#include "shared/core/ItemKinds.h"
#include "server/front/ServerSettings.h"

namespace front {

// One line of an entry's ".ext" file, as far as the front program needs it.
struct TEntryLine {
    std::string kind;       // item column 2
    std::string attr;       // item column 7
    bool shown = true;      // false when column 12 (link) or 13 (hidden) is "on":
                            // Quillet writes no control for the item
    std::vector<std::string> cols;  // the line's TAB fields: column k is cols[k - 1]
    // The kind of column 2 (KIND_NONE for no kind keyword).
    TItemKind Kind() const { return KindOf(kind); }
    // Column k (FmConst's FM_ numbers); empty when the line has fewer.
    std::string Col(int k) const {
        return k >= 1 && k <= static_cast<int>(cols.size()) ? cols[static_cast<std::size_t>(k) - 1] : std::string();
    }
};

// The entry as the front program needs it.
struct TEntryInfo {
    std::string entryDir, dataDir;  // <USERDIR>/<user>/Entry, .../Data
    std::string extPath;            // <entryDir>/<entry>.ext
    // Line n of the ".ext" file (n from 1; element 0 unused).
    std::vector<TEntryLine> lines;
    // The line number of each entry variable: variable k is record field k
    // (variable 0 the key).
    std::vector<int> varLines;
    std::string dataName;  // the data file's name in dataDir
    std::string dataPath;
    std::string recOrder;  // ATTR_ASCENDING or ATTR_DESCENDING
    int pageSize = kDefaultPageSize;  // records on a page: the page-break item's value
    bool pageMode = false; // the "820" item's option is "on" (Quillet's other walk)
    std::string title;     // the title setting ("220" item's value); empty without one
};

// Reads the entry of `user`: the lines of its ".ext", its variables (through
// the shared entry text reader) and its data file (ReadEntryVariables); the
// record order "881" when the data file setting says descending, else "880". False with a message and an
// HTTP status: 404 for an unknown user or entry, 500 when the entry cannot
// be read or its data file name is no bare name.
bool ReadEntryInfo(const TServerSettings& settings, const std::string& user,
                   const std::string& entry, TEntryInfo& info, int& status,
                   std::string& message);

// The entry text file through the shared reader: `varLines` the line of each
// entry variable, `dataName` the data file's name (the master file name after
// substitution, ".dat" appended when it holds no "."; "<entry>.dat" without
// one), `descending` an attribute-"800" line with column 10 "on". `user` and
// `entry` are those of the request.
bool ReadEntryVariables(const TServerSettings& settings, const std::string& user,
                        const std::string& entry, const std::string& extPath,
                        std::vector<int>& varLines, std::string& dataName, bool& descending,
                        std::string& message);

// Whether an entry is a visitor's form: its only writing button is register
// (attribute 1) and no button lists, calls up or changes stored records
// (change, delete, data list, search, sorted list, call-up and their match
// forms: the owner's choice to show the records). The
// front program shows such an entry's blank form alone, never the records
// others wrote.
bool IsVisitorForm(const TEntryInfo& info);

}  // namespace front
