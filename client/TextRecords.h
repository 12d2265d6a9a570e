#pragma once
// The records of a text source, free of widgets: the keyword search a page
// at a time, the record line the screen makes, its register, change and
// delete through the text record database (slot 0), and the order of the
// record list's rows.
#include <string>
#include <vector>

#include "client/CltReader.h"
#include "client/RecordScreen.h"
#include "shared/core/pgTextDB.h"

// The keywords of the search text: the pieces between half-width blanks,
// each trimmed, at most three; the first empty piece ends the list (two
// blanks in a row end it).
std::vector<std::string> SplitKeywords(const std::string& text);

// A line matches when every keyword (`orMode` false) or at least one (true)
// is a substring of the whole line (JPos, exact); with no keywords every
// line matches.
bool MatchKeywords(const std::string& line, const std::vector<std::string>& keywords, bool orMode);

// The page marks of the keyword search and the search itself (TextKensaku
// with KensakuText). The first search after the keyword text changed shows
// matches 1 to one page, each further search the next page; after the last
// match the last partial page is shown again on every further search.
class TTextPager {
public:
    // Any change of the keyword text: the next search starts again.
    void KeywordChanged() { start_ = -1, end_ = 0; }
    // Advances the end mark by `pageSize` (with `unlimited`: every match,
    // end mark 0) and reads the data file: `lines` receives the matching
    // lines of the page in file order. False with "Cannot Read " + the path
    // when the file cannot be read, "検索該当無し" when nothing matches.
    bool Search(const std::string& dataFile, const std::string& keywordText, bool orMode,
                int pageSize, bool unlimited, std::vector<std::string>& lines, std::string& message);
    int StartMark() const { return start_; }
    int EndMark() const { return end_; }

private:
    int start_ = 0, end_ = 0;
};

// The screen as a record line: the key, then for every item 2 to the
// highest data item a TAB and the item's value (GetDispItem mode 0) as
// StoredValue makes it, so that a TAB or a line break typed or pasted into
// any value adds no field and no line. Item n gives field n - 1; an item
// without a control gives an empty field.
std::string ScreenLine(const TCltDef& def, TRecordScreen& screen, const std::string& key);

// HenkouText: writes the screen as a record of slot 0. Mode 0 (new): with a
// number typed in `keyText` the key is GetNextKeyTextDB's number for it;
// with none the key is chosen under the record lock (InsertTextDBNext), so a
// register racing another writer's gets the next free key. Mode 1 (change):
// the key is `keyText` as it stands. `key` returns the key written ("%4.4d"
// for a new record). No attribute checks are made. The text record
// database's message and result code come back.
bool HenkouText(const TCltDef& def, TRecordScreen& screen, int mode, const std::string& keyText,
                bool fileDescending, const std::string& dispOrder, std::string& key,
                std::string& message, TTextDBResult* result = nullptr);

// SakujoText: deletes the record with the key `keyText` from slot 0.
bool SakujoText(const std::string& keyText, bool fileDescending, std::string& message,
                TTextDBResult* result = nullptr);

// The list's order of two rows (each the caption and then its sub-items):
// 1 when row `a` goes after row `b`, else 0. Column 0 and columns where both
// values are integers (compared as numbers): after when greater with the
// order flag off, when smaller or equal with it on; other columns compared
// as text the other way round. A row without the column reads it empty.
int ListCompare(const std::vector<std::string>& a, const std::vector<std::string>& b, int column,
                bool order);
// Sorts the rows by ListCompare.
void SortRows(std::vector<std::vector<std::string>>& rows, int column, bool order);

// The list's sort state: a click on the same column as the previous one
// (initially column 0) flips the order flag; the clicked column becomes the
// sort column.
struct TListSort {
    int column = 0;
    bool order = false;
    void Click(int c) {
        if (c == column) order = !order;
        column = c;
    }
};
