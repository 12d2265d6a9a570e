#pragma once
// The page "検索・編集" free of widgets: the records of one text record file
// of the current user read (all, or those holding keywords), the fields of
// the selected record edited, the record written back, registered under a
// new key or deleted through the text record database (slot
// kTextRecordSlot, under its lock), the entry read for its data names, and
// the records checked against the entry. Texts and paths are Shift_JIS;
// paths use "/".
#include <functional>
#include <string>
#include <vector>

#include "shared/core/FmConst.h"

namespace tolvane {

// The keywords of the keyword box: the pieces between single blanks, in
// order; two blanks in a row, or a blank at the end, give an empty keyword.
// No keywords for an empty text.
std::vector<std::string> KensakuKeywords(const std::string& text);
// A line matches when it holds every keyword (AND) or at least one (OR); an
// empty keyword is never held. Every line matches without keywords.
bool KensakuMatch(const std::string& line, const std::vector<std::string>& keywords, bool orMode);

// The lines the item edit window shows for a field: line-break markers
// ("#$%", "<BR>" in any letter case) become line breaks, each line without
// its leading blanks.
std::vector<std::string> KoumokuLines(const std::string& field);
// The field the item edit window's "更新(&U)" stores: the memo's lines
// joined with "<BR>", a TAB made a blank (StoredValue).
std::string KoumokuField(const std::string& memoText);

class TKensakuModel {
public:
    // Set by the program: the log routine, "let pending window messages
    // run", the status bar panels and the log window's line (the check's
    // failures).
    std::function<void(const std::string&)> log;
    std::function<void()> pump;
    std::function<void(int panel, const std::string& text)> status;
    std::function<void(const std::string&)> logWindow;

    std::string userRoot;       // <root>/User
    bool orMode = false;        // "条件": AND (false) or OR

    // The current data file and its order, set by the last read.
    std::string dataFile;
    bool descending = false;
    std::vector<std::string> ListIchiran;  // the records read, in file order
    std::vector<std::string> ListEdit;     // the selected record's fields
    int selRecord = -1, selField = -1;
    bool changeEnabled = false;            // "変更(&U)"

    // The entry: its item table and item count; the data items (item
    // numbers of record fields 0, 1, ... in order).
    TArForm items;
    int itemCount = 0;
    std::vector<int> arData;

    // DataRead: <userRoot>/<user>/Data/<dataName>.dat read into the record
    // list, the lines holding the keywords only. `count` := the lines
    // listed; message "読込完了 :%d 件". False with "Not Exists:" + path, a
    // refused name, or the opener's message.
    bool DataRead(const std::string& user, const std::string& dataName, const std::string& keywords,
                  std::string& message, std::string& path, int& count);
    // Kensaku: DataRead and the status text "検索該当無し" or "検索完了 :%d 件".
    void Kensaku(const std::string& user, const std::string& dataName, const std::string& keywords);

    // A record clicked: its fields listed (trailing empty fields left out).
    void SelectRecord(int index);
    // A field clicked: remembered; `text` := its text.
    bool SelectField(int index, std::string& text);
    // "更新(&K)": the selected field := `text` (as StoredValue makes it).
    bool TakeField(const std::string& text);

    // SaveTextRecord: mode 1 (change) writes the field list under its first
    // field; mode 0 (new) registers it under the highest integer key of the
    // whole file + 1, chosen under the lock, and lists the new line (first
    // when the file is descending). False with the database's message.
    bool SaveTextRecord(int mode, std::string& message);
    // DeleteTextRecord: the selected record deleted from the file and the
    // list. False (nothing done) without a selection or with the database's
    // message.
    bool DeleteTextRecord(std::string& message);

    // ReadClientEntry: the entry's ".ext" in the user's Entry folder into the
    // item table. False with the reader's message.
    bool ReadClientEntry(const std::string& user, const std::string& entry, std::string& message);
    // EntryKaiseki: the entry read; `dataNames` := the values of its items
    // of attribute 800 and 801 in order; `radioFile` := 2 ("ＤＢ") for a
    // value holding "@", 0 for the others of 800, 1 ("Excel") for 801
    // (unchanged when none). An entry with neither keeps its records where
    // the server program does, in "<entry>.dat": `dataNames` := the entry's
    // name, `radioFile` := 0. False with "エントリ 該当無し " + entry.
    bool EntryKaiseki(const std::string& user, const std::string& entry,
                      std::vector<std::string>& dataNames, int& radioFile, std::string& message);
    // SetDataArray: the items of the entry's data variables in field order.
    bool SetDataArray(const std::string& entry, std::string& message);
    // "チェック(&C)": the first `limit` listed records put into the data
    // items and checked (DealCheck) one by one, each from the entry as read;
    // a failure goes to the log window as "[key] <item column 11> / <check
    // messages>". `failures` := the records that failed; message
    // "チェック完了 :%d 件 (%s)" with the records checked and the last check
    // message.
    bool Check(const std::string& user, const std::string& entry, int limit, int& failures,
               std::string& message);

private:
    void Log(const std::string& text) const { if (log) log(text); }
    void Pump() const { if (pump) pump(); }
    void Status(int panel, const std::string& text) const { if (status) status(panel, text); }
    bool OpenSlot(std::string& message) const;
    std::string user_;
};

}  // namespace tolvane
