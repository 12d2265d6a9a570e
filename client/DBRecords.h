#pragma once
// The records of a database source, free of widgets: the search condition
// built from the screen's values, the count and row queries with the order
// text, the call-up by key, showing a row in the screen, and the change,
// insert and delete of a row through the record database module TDM.
//
// Field names come from the client definition and the table name from the
// window; each passes the identifier rule before it enters a statement, and
// an operation whose name breaks it fails with a message naming it. Values
// are always bound as parameters.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client/CltReader.h"
#include "client/RecordScreen.h"
#include "shared/db/DM.h"

// The search condition: one search value per item number and the WHERE text
// built from them.
struct TDBCondition {
    std::map<int, std::string> values;
    std::string where;
    void Clear() { values.clear(), where.clear(); }
};

// Builds the condition from the screen's values (GetDispItem mode 0 without
// variable expansion) of every item with a data record: empty values are
// skipped; the empty marker gives "<field> IS NULL"; any other value is kept
// and gives "<field> LIKE :kwd<n>"; the conditions are joined by `joinWord`
// ("AND" or "OR"). False with a message naming a field name that breaks the
// identifier rule (or an item without one); `cond` is then unchanged.
bool BuildDBCondition(const TCltDef& def, TRecordScreen& screen, const std::string& joinWord,
                      const std::string& emptyMarker, TDBCondition& cond, std::string& message);

// The parameters of a condition: ":kwd<n>" bound to "%" when the value is
// the not-empty marker, else to "%" + value + "%".
std::vector<std::pair<std::string, std::string>> DBConditionParams(const TDBCondition& cond,
                                                                   const std::string& notEmptyMarker);

// The order text of a click on the query grid's column `column` (item
// column + 1): " Order by <field> desc" when the display-order box is off
// after the click, " Order by <field> " when it is on. False with a message
// when the field name breaks the identifier rule.
bool DBOrderText(const TCltDef& def, int column, bool dispDescending, std::string& order,
                 std::string& message);

class TDBRecords {
public:
    TDBRecords(TDM& dm, const TCltDef& def) : dm_(dm), def_(def) {}

    // The chosen table (ComboTable).
    std::string Table;
    // The settings the operations read (the settings window's).
    bool CheckZokusei = true;   // "Kelvodra 指定の属性チェックを行う"
    std::string NotEmptyMarker = "*", EmptyMarker = "#";

    TDBCondition Condition;
    std::string OrderText;
    // The row count of the last search.
    int Count = 0;

    // The key field: item 1's field name.
    std::string KeyField() const;

    // DBKensaku: mode 0 all rows (the condition cleared first), 1 by the
    // screen's values (a new condition, joined by `joinWord`), 2 the stored
    // condition again (a new order). Counts the rows, then opens the row
    // query (dm.IBQuery1) with the order text. Message "検索完了 :%d 件".
    bool DBKensaku(int mode, const std::string& joinWord, TRecordScreen& screen,
                   std::string& message);
    // A click on the query grid's column title: flips the display-order box
    // `dispDescending`, sets the order text by that column's field
    // (DBOrderText) and runs the stored condition again (mode 2).
    bool TitleClick(int column, bool& dispDescending, TRecordScreen& screen, std::string& message);
    // CallTableSQL: the rows whose key field equals `key` into dm.IBQuery1.
    bool CallTableSQL(const std::string& key, std::string& message);
    // ShowDisplay: shows the row with the key in the screen (nothing while
    // the record display switch is off). False when a field of an item is
    // missing from the row (the others are shown).
    bool ShowDisplay(const std::string& key, TRecordScreen& screen);
    // YobidashiSousaCheck: with the call-up password check on, the table's
    // first row's password field against the typed password.
    bool YobidashiSousaCheck(TRecordScreen& screen, std::string& message);
    // HenkouDB: changes the row `currentKey` (the first field of the query's
    // current row) from the screen; commits on success.
    bool HenkouDB(const std::string& currentKey, TRecordScreen& screen, std::string& message);
    // ShinkiDBInsert: inserts the screen as a new row; its key is the number
    // typed in `editKey` when no row has it, else the highest key + 1. `key`
    // returns it. Required items and passwords are not checked. The caller
    // commits.
    bool ShinkiDBInsert(const std::string& editKey, TRecordScreen& screen, std::string& key,
                        std::string& message);
    // SakujoDB: deletes the row `currentKey`. The caller commits.
    bool SakujoDB(const std::string& currentKey, TRecordScreen& screen, std::string& message);
    // Commits the table's changes (keeping the cursors).
    bool Commit(std::string& message);

private:
    bool CheckNames(std::string& message) const;
    bool OpenTable(std::string& message);
    bool Bind(fb::Statement& s, std::string& message) const;
    TDM& dm_;
    const TCltDef& def_;
};
