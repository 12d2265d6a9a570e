#pragma once
// One prepared statement on a Database, with its parameters and, for a
// SELECT, its cursor. Statements are prepared in SQL dialect 1. Named
// parameters (":kwd1") are turned into positional ones outside quoted text
// (see FbSql.h) and can be bound by position or by name; a parameter left
// unbound is null. Values are bound, never pasted into the text. Nothing here
// throws; failures return false with the engine's message in `err`.
#include <memory>
#include <string>
#include <vector>

#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbValue.h"

namespace fb {

// The integer of a value: a whole column's number, or a text of an optional
// sign and digits only. False for null and anything else.
bool ValueAsInteger(const Value& v, long long& out);

// A column value exactly as the engine sent it, to bind it back unchanged
// (the key of a row, whatever its type).
struct RawValue {
    bool null = true;
    short type = 0, scale = 0, subtype = 0, length = 0;
    std::string data;
    bool operator==(const RawValue& o) const {
        return null == o.null && (null || (type == o.type && scale == o.scale && data == o.data));
    }
};

class Statement : public StatementLink {
public:
    explicit Statement(Database& db);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Prepares `sql` (any earlier statement is dropped first). The database
    // must be connected; the transaction is started when none runs.
    bool Prepare(const std::string& sql, std::string& err);
    // Drops the statement (closing its cursor).
    void Free() override;
    bool Prepared() const;
    // The text as given to Prepare.
    const std::string& Sql() const { return sql_; }
    // A statement that returns rows.
    bool IsSelect() const;

    int ParamCount() const;
    // The name of a parameter ("" for a "?" of the text).
    const std::string& ParamName(int i) const;
    // Binding by position (from 0). A text bound to a BLOB parameter becomes
    // the BLOB's bytes; bytes bound to a non-text parameter are converted by
    // the engine when the statement runs.
    bool SetText(int i, const std::string& text, std::string& err);
    bool SetInteger(int i, long long value, std::string& err);
    bool SetNull(int i, std::string& err);
    bool SetBlob(int i, const std::string& bytes, std::string& err);
    bool SetRaw(int i, const RawValue& value, std::string& err);
    // Binding by name: every parameter of that name (without regard to ASCII
    // case). False when the statement has none.
    bool SetText(const std::string& name, const std::string& text, std::string& err);
    bool SetInteger(const std::string& name, long long value, std::string& err);
    bool SetNull(const std::string& name, std::string& err);
    bool SetBlob(const std::string& name, const std::string& bytes, std::string& err);

    // Runs the statement with its parameters; a SELECT opens its cursor
    // (closing an open one first). The bound values stay for the next run.
    bool Execute(std::string& err);

    enum class Fetched { Row, End, Error };
    // The next row of the open cursor. At the end the cursor is closed.
    Fetched Fetch(std::string& err);
    bool IsOpen() const;
    // Closes the cursor (the statement stays prepared).
    void Close();

    // The result columns (their names as the engine gives them, upper case).
    int FieldCount() const;
    const Column& Field(int i) const;
    // -1 when there is no such column (names compared without regard to
    // ASCII case).
    int FieldIndex(const std::string& name) const;
    // Values of the current row; an index out of range reads as null.
    const Value& Get(int i) const;
    bool IsNull(int i) const { return Get(i).null; }
    std::string AsText(int i) const { return Get(i).text; }
    bool AsInteger(int i, long long& out) const { return ValueAsInteger(Get(i), out); }
    const Value& Get(const std::string& name) const { return Get(FieldIndex(name)); }
    bool IsNull(const std::string& name) const { return Get(name).null; }
    std::string AsText(const std::string& name) const { return Get(name).text; }
    // The current row's value of column i as the engine sent it.
    bool GetRaw(int i, RawValue& out) const;
    // The current row as a whole.
    const std::vector<Value>& Row() const;

    // For Database: the engine closed the cursor (end of the transaction), or
    // the connection goes.
    void CursorClosed() override;
    void Dropped();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    Database& db_;
    std::string sql_;
};

// Prepares and runs one statement without parameters on `db`.
bool ExecSQL(Database& db, const std::string& sql, std::string& err);
// The user tables (no system tables, no views), sorted by name.
bool TableNames(Database& db, std::vector<std::string>& names, std::string& err);
// The columns of a table in their order. The name must pass the identifier
// rule.
bool Columns(Database& db, const std::string& table, std::vector<Column>& columns, std::string& err);

}  // namespace fb
