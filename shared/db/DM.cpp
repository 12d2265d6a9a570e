/*
 * Runs the record operations over one connection, IBDB, on which both table cursors and both
 * queries are built. Each operation clears ErrorText first and hands it to the engine calls, so it
 * speaks only of the latest operation. Callers judge success by the returned value.
 */
#include "shared/db/DM.h"

#include <climits>

#include "platform/firebird/FbSql.h"

// IBDB is declared ahead of the cursors and queries, so it is constructed before them and
// destroyed after them.
TDM::TDM() : TblDB(IBDB), TBLDB2(IBDB), IBQuery1(IBDB), QuRec(IBDB) {}

bool TDM::ConnectDatabase(const TDBConnect& rec, std::string& message) {
    DBConnect = rec;
    TblDB.Close();
    TBLDB2.Close();
    const std::string name = rec.server.empty() ? rec.database : rec.server + ":" + rec.database;
    ErrorText.clear();
    if (!IBDB.Connect(name, rec.user, rec.password, ErrorText)) {
        message = "ＤＢオープン失敗";
        return false;
    }
    message = "ＤＢオープン完了";
    return true;
}

bool TDM::LocateRecord(fb::Table& table, const std::string& field, const std::string& key) {
    ErrorText.clear();
    if (!table.Active() && !table.Open(ErrorText)) return false;
    bool found = false;
    if (!table.Locate(field, key, found, ErrorText) || !found) return false;
    // The text is compared again after Locate: key "03" fails on an integer column holding 3,
    // which reads back as "3".
    return table.AsText(field) == key;
}

int TDM::GetNextTableKey(fb::Table& table) {
    ErrorText.clear();
    table.Close();
    if (!table.Open(ErrorText)) return 0;
    switch (table.Field(0).dataType) {
    case fb::kTypeSmallint:
    case fb::kTypeInteger:
    case fb::kTypeLargeint:
    case fb::kTypeBcd:
    case fb::kTypeFloat: break;
    default: return 0;
    }
    fb::Statement s(IBDB);
    if (!s.Prepare("SELECT MAX(" + table.Field(0).name + ") FROM " + table.TableName(), ErrorText) ||
        !s.Execute(ErrorText) || s.Fetch(ErrorText) != fb::Statement::Fetched::Row)
        return 0;
    // MAX over no rows still yields one row, holding null.
    if (s.IsNull(0)) return 1;
    long long n = 0;
    // INT_MAX is refused because adding 1 would overflow: 2147483646 gives 2147483647, but
    // 2147483647 gives 0.
    if (!s.AsInteger(0, n) || n < INT_MIN || n >= INT_MAX) return 0;
    return static_cast<int>(n + 1);
}

bool TDM::FindKeyRecord(fb::Statement& query, const std::string& tableName, const std::string& field,
                        const std::string& value, std::string& message) {
    ErrorText.clear();
    query.Close();
    // Names cannot be bound as parameters, so they are checked before being joined into the SQL.
    if (!fb::CheckIdentifier(tableName, message) || !fb::CheckIdentifier(field, message)) return false;
    const std::string sql = "SELECT * FROM " + tableName + " WHERE " + field + " = :VALUE";
    message = sql;
    if (!query.Prepare(sql, ErrorText) || !query.SetText("VALUE", value, ErrorText) || !query.Execute(ErrorText)) {
        message = "Cannot Open " + sql;
        return false;
    }
    std::string first;
    switch (query.Fetch(ErrorText)) {
    case fb::Statement::Fetched::Row: first = query.AsText(0); break;
    case fb::Statement::Fetched::End: break;
    case fb::Statement::Fetched::Error: message = "Cannot Open " + sql; return false;
    }
    if (first == value) return true;
    message = sql + " / " + first;
    return false;
}
