#pragma once
// A table cursor: the rows of one table in the order of its first column
// (the primary key), with moving, exact locating and editing of one row at a
// time. The keys are read when the table opens (and again after every change
// this cursor posts), each row when the cursor reaches it, so a row another
// program changed shows its new values when it is read again. Edits go
// through an edit buffer and reach the table only on Post, as one statement
// that either succeeds or changes nothing. Rows are deleted by their key.
// The table, field and locate names pass the identifier rule before they
// enter a statement. Nothing here throws; failures return false with a
// message in `err`.
#include <memory>
#include <string>
#include <vector>

#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbValue.h"

namespace fb {

class Database;

class Table {
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit Table(Database& db);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // The table to open (closes the cursor when it changes).
    void SetTableName(const std::string& name);
    const std::string& TableName() const { return name_; }

    // Reads the columns and keys and moves to the first row.
    bool Open(std::string& err);
    void Close();
    bool Active() const { return state_ != State::Inactive; }
    State GetState() const { return state_; }
    // Reads the keys again and stays on the current row's key (the nearest
    // position when it is gone).
    bool Refresh(std::string& err);

    int FieldCount() const { return static_cast<int>(columns_.size()); }
    const Column& Field(int i) const;
    // -1 when there is no such field (compared without regard to ASCII case).
    int FieldIndex(const std::string& name) const;

    // Moving. Eof after Next on the last row or on an empty table; Bof after
    // Prior on the first row or on an empty table.
    bool First(std::string& err);
    bool Last(std::string& err);
    bool Next(std::string& err);
    bool Prior(std::string& err);
    bool MoveTo(int index, std::string& err);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    // The number of rows, and the current row's position (-1 on an empty
    // table). Both read the keys again when a change made them stale.
    int RecordCount();
    int RecNo();
    // Moves to the first row (in key order) whose field equals the value
    // exactly (case-sensitive, as the engine compares it). `found` false
    // leaves the position alone. False only on a failure.
    bool Locate(const std::string& field, const std::string& value, bool& found, std::string& err);

    // The current row's values (the edit buffer while editing or inserting).
    const Value& Get(int i) const;
    const Value& Get(const std::string& name) const { return Get(FieldIndex(name)); }
    bool IsNull(int i) const { return Get(i).null; }
    std::string AsText(int i) const { return Get(i).text; }
    std::string AsText(const std::string& name) const { return Get(name).text; }
    bool AsInteger(int i, long long& out) const { return ValueAsInteger(Get(i), out); }
    // Reads row `index` without moving the cursor (for grids).
    bool ReadRow(int index, std::vector<Value>& row, std::string& err);

    // Editing: Edit the current row or Insert a new one, set fields, then
    // Post or Cancel. Only the fields set are written.
    bool Edit(std::string& err);
    bool Insert(std::string& err);
    bool SetText(int i, const std::string& text, std::string& err);
    bool SetText(const std::string& name, const std::string& text, std::string& err);
    bool SetInteger(int i, long long value, std::string& err);
    // Empties a field (null).
    bool SetNull(int i, std::string& err);
    bool SetBlob(int i, const std::string& bytes, std::string& err);
    bool LoadBlobFromFile(int i, const std::string& path, std::string& err);
    // Writes the field's bytes into a file (CP932 path), replacing it.
    bool SaveBlobToFile(int i, const std::string& path, std::string& err);
    // Writes the edit buffer; the cursor stays in its state on failure.
    bool Post(std::string& err);
    void Cancel();
    // Deletes the current row by its key.
    bool Delete(std::string& err);

    // Deletes every row of the table; the cursor stays open.
    bool DeleteAll(std::string& err);
    // Drops the table; the cursor closes.
    bool DropTable(std::string& err);

    // A value set in the edit buffer (inside this layer).
    struct Pending;

private:
    bool ReadKeys(std::string& err);
    bool EnsureKeys(std::string& err);
    bool Load(int index, std::string& err);
    bool LoadKey(const RawValue& key, std::string& err);
    bool FetchRow(const RawValue& key, std::vector<Value>& row, std::string& err);
    bool KeyOf(const Pending& p, RawValue& key, std::string& err);
    bool Run(const std::string& sql, const std::vector<const Pending*>& values, const RawValue* key,
             std::string& err);
    bool SetPending(int i, const Pending& p, std::string& err);
    bool Editing(std::string& err) const;

    Database& db_;
    std::string name_;
    State state_ = State::Inactive;
    std::vector<Column> columns_;
    std::vector<RawValue> keys_;
    bool keysStale_ = false;   // a posted change is not in keys_ yet
    RawValue curKey_;          // the current row's key
    int cur_ = -1;             // its index in keys_ (when not stale)
    bool eof_ = true, bof_ = true;
    std::vector<Value> row_;       // the current row
    std::vector<Value> buffer_;    // the edit buffer
    std::vector<std::unique_ptr<Pending>> pending_;  // per field, the value set
    std::unique_ptr<Statement> rowStmt_;   // SELECT * ... WHERE key = ?
    std::unique_ptr<Statement> postStmt_;  // the last change statement, kept for the next one alike
};

}  // namespace fb
