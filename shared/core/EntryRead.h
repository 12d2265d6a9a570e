#pragma once
// Reading entry files back into an item table, with the expansion of
// patterns, modules and their occurrence data; opening an entry in an entry
// model (items from ".ent", settings and table cells from ".ess"); and the
// per-user folders of the entry files.
//
// Expansion: a Pattern item is replaced by the items of <system root>/Pattern/
// <name>.ent, a Module item by those of <module folder>/<name>.ent, once per
// record of its occurrence data <user root>/<occurrence user>/Data/<relation>
// .dat when that exists (at most kMaxOccRecords records; each pass one row
// further down, each item taking the next TAB field of its record as its
// value). Patterns nest at most 9 levels ("MAX 階層" at the tenth). Item
// numbers are renumbered by the expansion shifts, radio and select groups are
// numbered, and in an ".ext" the data variables ("%name" relations) are
// replaced by their record numbers. The table holds at most kMaxItems items,
// expansion included ("MAX Item Over").
#include <string>
#include <vector>

#include "shared/core/CellLines.h"
#include "shared/core/EntryModel.h"
#include "shared/core/SettingsLines.h"

// ---- Folders --------------------------------------------------------------------------

// The folders the entry routines work below, set by the settings at start-up:
// the system root (its folder Pattern holds the patterns), the user root (one
// folder per user) and the module folder.
void SetEntryRoots(const std::string& sysRoot, const std::string& userRoot,
                   const std::string& moduleDir);

// The current entry folder <user root>/<user>/Entry and data folder
// <user root>/<user>/Data become those of `user` and are returned. False, and
// both empty, when there is no user root or `user` is no bare name.
bool SetUpEntryDir(const std::string& user, std::string& entryDir, std::string& dataDir);
// The current entry folder (empty before SetUpEntryDir).
const std::string& CurrentEntryDir();

// <user root>/<user>/Entry/<entry><extension>; empty when there is no user
// root or the user or entry is no bare name.
std::string GetEntryFileName(const std::string& user, const std::string& entry,
                             const std::string& extension);

// Creates <user root>/<user> when missing and then its folders Entry, Data,
// HTML, Images, Site and XML. False with a message when `user` is no bare
// name, there is no user root, or a folder cannot be made.
bool CreateUserDirs(const std::string& user, std::string& message);

// The user whose Data folder holds the occurrence data of modules: the one the
// last save or open named.
void SetOccurrenceUser(const std::string& user);

// ---- Reading ---------------------------------------------------------------------------

// Records of one module's occurrence data that are used.
constexpr int kMaxOccRecords = 29;

// Reads <current entry folder>/<entry><extension> (".ext", anything else is
// ".ent") into `items` (see ReadFormFile).
bool ReadFormEntry(TEntryModel* window, int append, int& count, TArForm& items, bool expand,
                   const std::string& folder, const std::string& entry,
                   const std::string& extension, std::string& message);

// Reads the item lines of `path` (up to its "GNUM" line) into `items`; `isExt`
// tells an ".ext" (its variables are replaced) from an ".ent" (column 17 holds
// the line number while reading). Append mode 0 replaces the table (sized to
// at least kFormRows rows, columns 0 to 19 of every row cleared); any other
// mode appends after `count`; -1 also gives every "LAST" row the row after
// the highest numeric row before it. A row below 0 in the file is read as
// "TOP" with column "1". With `expand`, Pattern and Module items are expanded.
// `window` (may be null) is the model whose cells take the members of the
// expanded items and the legacy span notation ("r-s" rows, "c-s" columns);
// its entry row, with the items, gives the table's column count. True with
// the new count; false with a message ("エントリが見つかりません ...",
// "MAX Item Over", "MAX 階層", "Not Found Pattern File:...", the opener's
// message), the table keeping what was read up to the failure.
bool ReadFormFile(TEntryModel* window, int append, int& count, TArForm& items, bool expand,
                  const std::string& path, bool isExt, std::string& message);

// The highest table number (1..15) of the entry read last.
int KsTBLNumber();

// The value of the entry's title line (code "220") of an ".ess" file; empty
// when there is none or the file cannot be read.
std::string GetComment(const std::string& file);

// Sizes the cell records to 300, whatever length is asked (logged).
void SetTDParmLength(TEntryModel& window, int length);

// ---- Renumbering and groups ---------------------------------------------------------

// The ";"-separated list with every number n above `start` made n + column 17
// of item n - 1 (a number; otherwise n stays and an error is logged), numbers
// up to `start` unchanged, joined by ";". A token that is not a number ends
// the walk and is joined as the last element (so "3;5;" stays "3;5;" and "on"
// stays "on"). Empty for an empty list.
std::string Tsukenaoshi(const TArForm& items, int start, const std::string& list);

// Radio groups: each RdGrp of items 1..count takes its own number in column
// 10; the Radios after it take that number (10), their position 1, 2, ... (6),
// the RdGrp's row (8) and, when theirs is empty, its column (9); of them only
// the first with column 5 "on" keeps it.
void HenseiRadio(int count, TArForm& items);
// The same for Select and Option; a Select of attribute "450" keeps its
// column 10, and every Option takes the Select's column.
void HenseiSelectOption(int count, TArForm& items);

// One walk of that regrouping, for a caller that picks the owners and
// members itself (the site builder's consistency check has rules of its own
// for them): Owner starts a group at item k (its column 10 := k, unless it
// is a Select of attribute "450"), Member puts an item into the current
// group as above. Before any owner the group is the one given at the start,
// with an empty row and column, and no member keeps its "on".
class TGroupWalk {
public:
    // `selects`: Select and Option (every member takes the owner's column).
    explicit TGroupWalk(bool selects, int group = 0) : selects_(selects), group_(group) {}
    void Owner(int k, TArFormData& item);
    void Member(TArFormData& item);
    int Group() const { return group_; }

private:
    bool selects_;
    int group_;
    int position_ = 0;
    bool firstOn_ = false;
    std::string row_, column_;
};

// Legacy span notation of items 1..count: a row "r-s" with a positive column
// becomes r, and the cell (r, column) gets colspan s and the item as member; a
// column "c-s" with a positive row becomes c, and the cell gets rowspan s. A
// cell outside 0..curTDNumber + 3 or the records is logged and skipped.
void ConvZynSpan(TEntryModel& window, int count, TArForm& items);

// Rows and columns the entry needs: the largest row and column (the part
// before a "-") of `entryRow` (may be null) and of the items 1..count that
// are not hidden.
void GyouRetsuKeisan(const TArFormData* entryRow, int count, const TArForm& items, int& rows,
                     int& columns);
// The cell of a row and column text: "TOP" 1, "LAST" 2, row r > 0 and column
// c > 0: (r - 1) * columns + c + 3; anything else 0.
int GetGroupByGyouretsu(const std::string& row, const std::string& column, int columns);

// ---- Variables --------------------------------------------------------------------------

struct TFormVariable {
    int index = 0;     // item
    std::string name;  // "%" + name
    int record = 0;    // number of data items up to this one
    std::string data;  // column 0 of the item, else column 4
};

// The data variables of items 1..count: an item whose column 11 contains "%"
// defines one (the whole column when a "%" is followed by a double quote;
// else the text after the first ";" when there is one, then after the first
// "%", up to the next ";", with "%" in front; a bare "%" defines none). The
// record number counts the data items of data file `fileNumber`.
std::vector<TFormVariable> SetArValue(int count, const TArForm& items,
                                      const std::string& fileNumber = "1");

// Finds the first variable in `text` ("%" is put in front when it does not
// begin with one): the earliest position where a variable's name occurs and
// is not followed by a character that continues a name (an ASCII letter,
// digit or "_"); at one position the longest name wins. True with its
// 0-based table index `n` and the byte position `pos`.
bool FindVariable(const std::vector<TFormVariable>& vars, const std::string& text, int& n,
                  std::size_t& pos);

// `value` with every variable name replaced by "$" and its record number;
// only for a value containing "%". True when the result is not empty.
bool ContainVariable(const std::vector<TFormVariable>& vars, const std::string& value,
                     std::string& result);

// Replaces the variables of items 1..count: a column 11 without "%" that
// names a variable becomes that variable's record number; a column 4 holding
// a variable is rewritten by ContainVariable. Returns the number of column-11
// replacements.
int HenkanVariable(int count, TArForm& items, const std::string& fileNumber = "1");

// Maps each number n of a ";"-separated list to values[n], joined by ";";
// the list unchanged when an element is not a number or outside `values`.
std::string ConvNumberList(const std::vector<int>& values, const std::string& list);

// ---- Opening an entry ---------------------------------------------------------------------

// The receiver of the settings lines of an ".ess".
class TSettingsLineReader {
public:
    virtual ~TSettingsLineReader() = default;
    virtual void BeginLoading() {}
    virtual bool ReadSettingsLine(const std::string& line) = 0;
    virtual void EndLoading() {}
};

// The settings-line reader of an entry window, working on its model's
// property rows (LineSysToEdit, one data-file counter per file).
class TPropertyLineReader : public TSettingsLineReader {
public:
    TPropertyLineReader(TPropertyRows& rows, TXmlSettings* xml, TColorList* colors)
        : rows_(rows), xml_(xml), colors_(colors) {}
    void BeginLoading() override { counter_ = 1; }
    bool ReadSettingsLine(const std::string& line) override {
        return LineSysToEdit(rows_, line, counter_, xml_, colors_);
    }

private:
    TPropertyRows& rows_;
    TXmlSettings* xml_;
    TColorList* colors_;
    int counter_ = 1;
};

// Reads an ".ess": its settings lines go to `settings` until the "GNUM" line;
// that line goes to `cells` as the head line (kind 0) and the lines after it
// as cell lines, at most cell count + 4 of them, each one taken adding 1 to
// `cellCount`. The description block (from the first line whose first field
// is "0990" or "0991") is read by neither. False with "読込エラー　" and the file
// name when the file cannot be opened.
bool ReadMSysFile(const std::string& file, int& cellCount, std::string& message,
                  TSettingsLineReader& settings, TCellLineReader& cells);

// Reads the entry's ".ent" of the current entry folder into the model's item
// table without expansion. When only the ".ext" exists, its items are
// imported instead (the items before its first System item, without their
// expansion shifts (column 18), never its GNUM block; nothing is written, so
// the entry stays as it is until the owner saves it) and `fromExt` is set. False with a message
// when neither exists.
bool YomikomiEntry(TEntryModel& window, const std::string& entry, std::string& message,
                   bool& fromExt);

// Opens an entry in a model: the model is cleared, the user's folders become
// current, the items are read (YomikomiEntry), the cell records are made
// fresh for the entry's rows and columns, and the ".ess" (when there is one)
// is read into the property rows and cells. False with a message when the
// user or entry is empty or no bare name, or a read fails. `cellCount` counts
// the cell lines taken; `fromExt` as YomikomiEntry.
bool ReadEntry(TEntryModel& window, const std::string& user, const std::string& entry,
               std::string& message, int& cellCount, TXmlSettings* xml, TColorList* colors,
               bool& fromExt, bool oldTD = false);
