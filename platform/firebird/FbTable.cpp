/*
 * Presents one table as a scrollable, editable list of rows over SQL statements. Opening reads the
 * column list and the sorted values of the first column, which serves as row key and so must tell
 * rows apart; a row's other values are fetched by key when it becomes current. Edits collect in a
 * buffer plus per-column pending values until Post turns them into an UPDATE or INSERT. A post
 * marks the key list stale, and navigation calls EnsureKeys first to reread it and find the
 * current key's new position. Moving to another row drops unposted edits.
 */
#include "platform/firebird/FbTable.h"

#include <algorithm>

#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbSql.h"
#include "platform/fs/Fs.h"

namespace fb {

// A value waiting for Post. Kind selects the binding call and which member counts: n for Int,
// bytes for Text and Blob, neither for Null, which is what a default-constructed one means.
struct Table::Pending {
    enum Kind { Text, Int, Null, Blob } kind = Null;
    std::string bytes;
    long long n = 0;
};

namespace {

bool Bind(Statement& s, int i, const Table::Pending* p, std::string& err);

}  // namespace

Table::Table(Database& db) : db_(db) {}
Table::~Table() { Close(); }

// Setting the same name again keeps the table open with its position and edits; the comparison is
// exact, so a change of case closes it.
void Table::SetTableName(const std::string& name) {
    if (name == name_) return;
    Close();
    name_ = name;
}

// Puts every cursor and row member back to the closed state but keeps name_, so Open can be called
// again. With no rows, eof_ and bof_ are both true.
void Table::Close() {
    rowStmt_.reset();
    postStmt_.reset();
    state_ = State::Inactive;
    columns_.clear();
    keys_.clear();
    keysStale_ = false;
    curKey_ = RawValue();
    cur_ = -1;
    eof_ = bof_ = true;
    row_.clear();
    buffer_.clear();
    pending_.clear();
}

bool Table::Open(std::string& err) {
    Close();
    if (name_.empty()) {
        err = "テーブル名が指定されていません";
        return false;
    }
    // The name is pasted into the SQL text, since a parameter can stand for a value but not for an
    // identifier. Column names are checked below for the same reason.
    if (!CheckIdentifier(name_, err)) return false;
    std::vector<Column> cols;
    if (!Columns(db_, name_, cols, err)) return false;
    for (const Column& c : cols)
        if (!CheckIdentifier(c.name, err)) return false;
    if (cols.empty()) {
        err = "フィールドがありません: " + name_;
        return false;
    }
    columns_ = cols;
    // Prepared once and run again for each row fetched, with the key as its one parameter.
    // EnsureKeys also takes its prepared state as the sign that the connection still lives.
    rowStmt_.reset(new Statement(db_));
    if (!rowStmt_->Prepare("SELECT * FROM " + name_ + " WHERE " + columns_[0].name + " = ?", err)) {
        Close();
        return false;
    }
    // Must come before First, which goes through EnsureKeys and would be refused while the state
    // is Inactive. If either read fails, Close takes it back.
    state_ = State::Browse;
    if (!ReadKeys(err) || !First(err)) {
        Close();
        return false;
    }
    return true;
}

// Rereads the key list and works out cur_ again from curKey_. It leaves row_ and curKey_ alone, so
// a caller that wants the row at the new position follows with Load.
bool Table::ReadKeys(std::string& err) {
    Statement s(db_);
    const std::string& key = columns_[0].name;
    if (!s.Prepare("SELECT " + key + " FROM " + name_ + " ORDER BY " + key, err) || !s.Execute(err))
        return false;
    // Collected in a local list, so a fetch that fails halfway leaves the previous keys_ and cur_
    // intact.
    std::vector<RawValue> keys;
    for (;;) {
        const Statement::Fetched f = s.Fetch(err);
        if (f == Statement::Fetched::Error) return false;
        if (f == Statement::Fetched::End) break;
        RawValue k;
        s.GetRaw(0, k);
        keys.push_back(std::move(k));
    }
    keys_ = std::move(keys);
    keysStale_ = false;
    // The row is followed by key, not by number: if rows were added before it, cur_ grows to
    // match. When the key is gone, the old position is clamped: cur_ 5 with 3 keys left becomes 2,
    // cur_ -1 becomes 0, and an empty list gives -1.
    const auto it = std::find(keys_.begin(), keys_.end(), curKey_);
    if (it != keys_.end())
        cur_ = static_cast<int>(it - keys_.begin());
    else
        cur_ = keys_.empty() ? -1 : std::min(std::max(cur_, 0), static_cast<int>(keys_.size()) - 1);
    return true;
}

// Gate for the methods that depend on keys_. A table whose row statement is no longer prepared is
// closed here and then reported as not open; otherwise the list is reread if a post left it stale.
bool Table::EnsureKeys(std::string& err) {
    if (state_ != State::Inactive && !(rowStmt_ && rowStmt_->Prepared())) Close();  // the connection went
    if (state_ == State::Inactive) {
        err = "テーブルが開いていません";
        return false;
    }
    return !keysStale_ || ReadKeys(err);
}

bool Table::Refresh(std::string& err) {
    if (state_ == State::Inactive) {
        err = "テーブルが開いていません";
        return false;
    }
    Cancel();
    if (!ReadKeys(err)) return false;
    return Load(cur_, err);
}

// The error is dropped because the return type has no room for it: a closed table counts 0, and a
// failed reread gives the count of the last good list.
int Table::RecordCount() {
    std::string err;
    EnsureKeys(err);
    return static_cast<int>(keys_.size());
}

int Table::RecNo() {
    std::string err;
    EnsureKeys(err);
    return cur_;
}

// Returns a reference, so an index out of range needs an object that outlives the call; the static
// blank column is that object.
const Column& Table::Field(int i) const {
    static const Column none;
    return i >= 0 && i < FieldCount() ? columns_[i] : none;
}

int Table::FieldIndex(const std::string& name) const {
    for (int i = 0; i < FieldCount(); ++i)
        if (SameName(columns_[i].name, name)) return i;
    return -1;
}

// Reads one row by key into `row` without touching the position, which lets ReadRow look at other
// rows while the current one is being edited.
bool Table::FetchRow(const RawValue& key, std::vector<Value>& row, std::string& err) {
    row.assign(columns_.size(), Value());
    // In SQL a comparison with null matches nothing, so a null key skips the query and gives a row
    // of blank values, one per column.
    if (key.null) return true;
    if (!rowStmt_->SetRaw(0, key, err) || !rowStmt_->Execute(err)) return false;
    const Statement::Fetched f = rowStmt_->Fetch(err);
    if (f == Statement::Fetched::Error) return false;
    if (f == Statement::Fetched::Row) {
        // Copied before Close, because Row() hands out a reference into the statement. Closing
        // leaves the statement prepared for the next key.
        row = rowStmt_->Row();
        rowStmt_->Close();
    }
    return true;  // a row removed meanwhile reads as empty
}

// Makes a row current by key alone, without cur_. Post uses it while the list is stale; the next
// ReadKeys then finds cur_ from curKey_.
bool Table::LoadKey(const RawValue& key, std::string& err) {
    curKey_ = key;
    return FetchRow(key, row_, err);
}

// Makes the row at `index` current. An index outside the list is no error: it means no current
// row, with cur_ -1, a null key and blank values. First and Last use this for an empty table by
// passing -1.
bool Table::Load(int index, std::string& err) {
    cur_ = index;
    if (index < 0 || index >= static_cast<int>(keys_.size())) {
        cur_ = -1;
        curKey_ = RawValue();
        row_.assign(columns_.size(), Value());
        return true;
    }
    return LoadKey(keys_[index], err);
}

bool Table::ReadRow(int index, std::vector<Value>& row, std::string& err) {
    if (!EnsureKeys(err)) return false;
    if (index < 0 || index >= static_cast<int>(keys_.size())) {
        err = "レコード番号が範囲外です: " + std::to_string(index);
        return false;
    }
    return FetchRow(keys_[index], row, err);
}

bool Table::First(std::string& err) {
    if (!EnsureKeys(err)) return false;
    Cancel();
    if (!Load(keys_.empty() ? -1 : 0, err)) return false;
    bof_ = true;
    eof_ = keys_.empty();
    return true;
}

bool Table::Last(std::string& err) {
    if (!EnsureKeys(err)) return false;
    Cancel();
    if (!Load(static_cast<int>(keys_.size()) - 1, err)) return false;
    eof_ = true;
    bof_ = keys_.empty();
    return true;
}

// Past the last row the position stays where it is and eof_ turns true, so a loop tests eof_ after
// Next, not the return value, which reports errors. Pending edits are dropped even when there is
// no row to move to.
bool Table::Next(std::string& err) {
    if (!EnsureKeys(err)) return false;
    Cancel();
    if (cur_ + 1 >= static_cast<int>(keys_.size())) {
        eof_ = true;
        return true;
    }
    if (!Load(cur_ + 1, err)) return false;
    eof_ = bof_ = false;
    return true;
}

bool Table::Prior(std::string& err) {
    if (!EnsureKeys(err)) return false;
    Cancel();
    // Covers both the first row (0) and no current row (-1).
    if (cur_ <= 0) {
        bof_ = true;
        return true;
    }
    if (!Load(cur_ - 1, err)) return false;
    eof_ = bof_ = false;
    return true;
}

bool Table::MoveTo(int index, std::string& err) {
    if (!EnsureKeys(err)) return false;
    if (index < 0 || index >= static_cast<int>(keys_.size())) {
        err = "レコード番号が範囲外です: " + std::to_string(index);
        return false;
    }
    Cancel();
    if (!Load(index, err)) return false;
    eof_ = bof_ = false;
    return true;
}

// Moves to the first row, in key order, whose field equals the value. Finding nothing returns true
// with `found` false and leaves position and pending edits untouched; false means an error.
bool Table::Locate(const std::string& field, const std::string& value, bool& found, std::string& err) {
    found = false;
    if (!CheckIdentifier(field, err) || !EnsureKeys(err)) return false;
    if (FieldIndex(field) < 0) {
        err = "フィールドがありません: " + field;
        return false;
    }
    const std::string& key = columns_[0].name;
    Statement s(db_);
    if (!s.Prepare("SELECT " + key + " FROM " + name_ + " WHERE " + field + " = ? ORDER BY " + key, err) ||
        !s.SetText(0, value, err) || !s.Execute(err))
        return false;
    const Statement::Fetched f = s.Fetch(err);
    if (f == Statement::Fetched::Error) return false;
    if (f == Statement::Fetched::End) return true;
    RawValue k;
    s.GetRaw(0, k);
    s.Close();
    // Turns the key into a position in keys_. This works because both keys came from the engine by
    // selecting the same column, so type, scale and bytes can be compared directly.
    const auto it = std::find(keys_.begin(), keys_.end(), k);
    if (it == keys_.end()) return true;  // added by someone else since the keys were read
    Cancel();
    if (!Load(static_cast<int>(it - keys_.begin()), err)) return false;
    eof_ = bof_ = false;
    found = true;
    return true;
}

// During an edit this reads the buffer, so values set but not yet posted are visible. The
// reference is into that buffer or row and does not outlast a change of it.
const Value& Table::Get(int i) const {
    static const Value none;
    const std::vector<Value>& r = state_ == State::Edit || state_ == State::Insert ? buffer_ : row_;
    return i >= 0 && i < static_cast<int>(r.size()) ? r[i] : none;
}

bool Table::Edit(std::string& err) {
    if (state_ == State::Inactive) {
        err = "テーブルが開いていません";
        return false;
    }
    // Calling Edit during an edit or insert keeps what was already set instead of starting over.
    if (state_ != State::Browse) return true;
    if (curKey_.null) {
        err = "編集するレコードがありません";
        return false;
    }
    buffer_ = row_;
    // One empty slot per column; a slot still empty at Post means the column was not set and stays
    // out of the SQL. Clearing first ensures that resize leaves no old value behind.
    pending_.clear();
    pending_.resize(columns_.size());
    state_ = State::Edit;
    return true;
}

// Starts from blank values, dropping an edit or insert already under way. cur_, curKey_ and row_
// are kept, so Cancel returns to the row that was current before.
bool Table::Insert(std::string& err) {
    if (state_ == State::Inactive) {
        err = "テーブルが開いていません";
        return false;
    }
    buffer_.assign(columns_.size(), Value());
    pending_.clear();
    pending_.resize(columns_.size());
    state_ = State::Insert;
    return true;
}

bool Table::Editing(std::string& err) const {
    if (state_ == State::Edit || state_ == State::Insert) return true;
    err = "編集中ではありません (Edit か Insert が先です)";
    return false;
}

// Records the value twice: in pending_ for Post to bind, and in buffer_ for Get to show. Setting a
// column again replaces its earlier value. An integer 42 shows as number 42 and text "42".
bool Table::SetPending(int i, const Pending& p, std::string& err) {
    if (!Editing(err)) return false;
    if (i < 0 || i >= FieldCount()) {
        err = "フィールド番号が範囲外です: " + std::to_string(i);
        return false;
    }
    pending_[i].reset(new Pending(p));
    Value& v = buffer_[i];
    v = Value();
    v.null = p.kind == Pending::Null;
    if (p.kind == Pending::Int) {
        v.whole = true;
        v.number = p.n;
        v.text = std::to_string(p.n);
    } else if (!v.null) {
        v.text = p.bytes;
    }
    return true;
}

bool Table::SetText(int i, const std::string& text, std::string& err) {
    Pending p;
    p.kind = Pending::Text;
    p.bytes = text;
    return SetPending(i, p, err);
}

bool Table::SetText(const std::string& name, const std::string& text, std::string& err) {
    const int i = FieldIndex(name);
    if (i < 0) {
        err = "フィールドがありません: " + name;
        return false;
    }
    return SetText(i, text, err);
}

bool Table::SetInteger(int i, long long value, std::string& err) {
    Pending p;
    p.kind = Pending::Int;
    p.n = value;
    return SetPending(i, p, err);
}

bool Table::SetNull(int i, std::string& err) { return SetPending(i, Pending(), err); }

bool Table::SetBlob(int i, const std::string& bytes, std::string& err) {
    Pending p;
    p.kind = Pending::Blob;
    p.bytes = bytes;
    return SetPending(i, p, err);
}

bool Table::LoadBlobFromFile(int i, const std::string& path, std::string& err) {
    std::string bytes;
    if (!pfs::ReadFile(path, bytes, &err)) return false;
    return SetBlob(i, bytes, err);
}

bool Table::SaveBlobToFile(int i, const std::string& path, std::string& err) {
    // Checked here because Get answers a bad index with a blank value, which would then be written
    // over the file.
    if (i < 0 || i >= FieldCount()) {
        err = "フィールド番号が範囲外です: " + std::to_string(i);
        return false;
    }
    return pfs::WriteFileAtomic(path, Get(i).text, &err);
}

namespace {

bool Bind(Statement& s, int i, const Table::Pending* p, std::string& err) {
    switch (p->kind) {
    case Table::Pending::Text: return s.SetText(i, p->bytes, err);
    case Table::Pending::Int: return s.SetInteger(i, p->n, err);
    case Table::Pending::Blob: return s.SetBlob(i, p->bytes, err);
    case Table::Pending::Null: break;
    }
    return s.SetNull(i, err);
}

}  // namespace

// Executes a changing statement, binding `values` in order and then the key, if given, as the last
// parameter. For "SET A = ?, C = ? WHERE K = ?" the values take positions 0 and 1 and the key
// takes 2. The SQL text must list its marks in that order.
bool Table::Run(const std::string& sql, const std::vector<const Pending*>& values, const RawValue* key,
                std::string& err) {
    // The previous statement is reused when the text is identical and it is still prepared, so
    // repeated posts of the same columns skip preparing. Each run binds its parameters afresh.
    if (!postStmt_ || postStmt_->Sql() != sql || !postStmt_->Prepared()) {
        postStmt_.reset(new Statement(db_));
        if (!postStmt_->Prepare(sql, err)) {
            postStmt_.reset();
            return false;
        }
    }
    int n = 0;
    for (const Pending* p : values)
        if (!Bind(*postStmt_, n++, p, err)) return false;
    if (key && !postStmt_->SetRaw(n, *key, err)) return false;
    return postStmt_->Execute(err);
}

// Reads a key just written back in the engine's own form. A key set as the text "7" on an integer
// column would not equal the raw values in keys_, which compare by type and bytes. No matching row
// gives a null key, not an error.
bool Table::KeyOf(const Pending& p, RawValue& key, std::string& err) {
    const std::string& k = columns_[0].name;
    Statement s(db_);
    if (!s.Prepare("SELECT " + k + " FROM " + name_ + " WHERE " + k + " = ?", err) || !Bind(s, 0, &p, err) ||
        !s.Execute(err))
        return false;
    const Statement::Fetched f = s.Fetch(err);
    if (f == Statement::Fetched::Error) return false;
    key = RawValue();
    if (f == Statement::Fetched::Row) s.GetRaw(0, key);
    return true;
}

bool Table::Post(std::string& err) {
    if (!Editing(err)) return false;
    // These pointers lead into pending_, which therefore must stay uncleared until Run and KeyOf
    // are done. With columns A and C set, an edit builds "A = ?, C = ?"; an insert builds "A, C"
    // and "?, ?".
    std::vector<const Pending*> values;
    std::string names, marks;
    for (int i = 0; i < FieldCount(); ++i) {
        if (!pending_[i]) continue;
        values.push_back(pending_[i].get());
        if (state_ == State::Edit) {
            names += names.empty() ? "" : ", ";
            names += columns_[i].name + " = ?";
        } else {
            names += (names.empty() ? "" : ", ") + columns_[i].name;
            marks += marks.empty() ? "?" : ", ?";
        }
    }
    // An edit keeps its key unless the key column itself was set. The UPDATE below still finds the
    // row by the old curKey_, and KeyOf then supplies the new one.
    RawValue newKey = curKey_;
    if (state_ == State::Edit) {
        if (!values.empty() &&
            !Run("UPDATE " + name_ + " SET " + names + " WHERE " + columns_[0].name + " = ?", values, &curKey_, err))
            return false;
    } else {
        // An insert with no column set has no list to write, so it asks the engine for a row of
        // defaults.
        const std::string sql = values.empty() ? "INSERT INTO " + name_ + " DEFAULT VALUES"
                                               : "INSERT INTO " + name_ + " (" + names + ") VALUES (" + marks + ")";
        if (!Run(sql, values, nullptr, err)) return false;
        newKey = RawValue();
    }
    if (pending_[0] && !KeyOf(*pending_[0], newKey, err)) return false;
    state_ = State::Browse;
    pending_.clear();
    buffer_.clear();
    // The reread is put off until a method needs positions, so a series of posts with known keys
    // does not read the whole list each time.
    keysStale_ = true;
    if (newKey.null) {
        // Without a known key the new row's place is unknown: the last row.
        if (!ReadKeys(err)) return false;
        return Load(static_cast<int>(keys_.size()) - 1, err);
    }
    return LoadKey(newKey, err);
}

void Table::Cancel() {
    if (state_ == State::Edit || state_ == State::Insert) state_ = State::Browse;
    pending_.clear();
    buffer_.clear();
}

// During an insert there is no stored row yet, so deleting just abandons the new one.
bool Table::Delete(std::string& err) {
    if (state_ == State::Insert) {
        Cancel();
        return true;
    }
    if (!EnsureKeys(err)) return false;
    Cancel();
    if (curKey_.null) {
        err = "削除するレコードがありません";
        return false;
    }
    if (!Run("DELETE FROM " + name_ + " WHERE " + columns_[0].name + " = ?", {}, &curKey_, err)) return false;
    // Saved because ReadKeys sets cur_ itself. The row after the deleted one takes its place: with
    // keys 10, 20, 30, deleting 20 at position 1 lands on 30. Deleting the last row steps back
    // one, and an emptied table gives -1, a blank row.
    const int at = cur_;
    curKey_ = RawValue();
    if (!ReadKeys(err)) return false;
    return Load(std::min(at, static_cast<int>(keys_.size()) - 1), err);
}

bool Table::DeleteAll(std::string& err) {
    if (state_ == State::Inactive) {
        // Emptying needs no open cursor, only a valid name.
        if (name_.empty()) {
            err = "テーブル名が指定されていません";
            return false;
        }
        if (!CheckIdentifier(name_, err)) return false;
        return ExecSQL(db_, "DELETE FROM " + name_, err);
    }
    Cancel();
    if (!Run("DELETE FROM " + name_, {}, nullptr, err)) return false;
    // The old key no longer names a row; First then loads the blank row if the table is empty, or
    // the first row if others added some.
    curKey_ = RawValue();
    return ReadKeys(err) && First(err);
}

bool Table::DropTable(std::string& err) {
    if (name_.empty()) {
        err = "テーブル名が指定されていません";
        return false;
    }
    if (!CheckIdentifier(name_, err)) return false;
    Close();  // our own statements on the table go first
    return ExecSQL(db_, "DROP TABLE " + name_, err);
}

}  // namespace fb
