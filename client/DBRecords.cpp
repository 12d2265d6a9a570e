/*
 * Turns the screen's values into SQL with bound parameters and into edits of single rows. A search
 * checks the names, builds or reuses Condition, counts with a statement of its own and leaves the
 * rows open in dm_.IBQuery1. Changes go through the table dm_.TblDB, which OpenTable points at
 * Table and refreshes first. Condition and OrderText outlive a call, which is how a title click
 * sorts the last search again. HenkouDB commits by itself, while an insert or a delete stays
 * uncommitted until Commit is called.
 */
#include "client/DBRecords.h"

#include "platform/firebird/FbSql.h"
#include "shared/core/FmCheck.h"
#include "shared/core/NumConv.h"

namespace {

// The field name of item n, checked by the identifier rule. An item without
// one gives an empty name and true.
bool ItemField(const TCltDef& def, int n, std::string& field, std::string& message) {
    field = def.items[static_cast<std::size_t>(n)].field;
    if (field.empty()) return true;
    std::string err;
    if (fb::CheckIdentifier(field, err)) return true;
    message = "項目 " + std::to_string(n) + " のフィールド名が不正です: " + err;
    return false;
}

}  // namespace

bool BuildDBCondition(const TCltDef& def, TRecordScreen& screen, const std::string& joinWord,
                      const std::string& emptyMarker, TDBCondition& cond, std::string& message) {
    // Built in a local and moved out only at the end, so that a bad field name halfway leaves the
    // last condition usable for a mode 2 search.
    TDBCondition c;
    bool ok = true;
    // Any word but the exact "OR" joins with AND, so the caller's text itself does not reach the
    // statement.
    const std::string join = joinWord == "OR" ? " OR " : " AND ";
    ForEachDataItem(def, [&](int n) {
        // After a failure the remaining items return at once, which keeps the first error message.
        if (!ok) return;
        std::string value, field;
        screen.GetDispItem(kDispText, n, std::string(), value, false);
        if (value.empty()) return;
        if (!ItemField(def, n, field, message)) {
            ok = false;
            return;
        }
        // A typed value without a field to search costs only a log line; the other conditions
        // still apply.
        if (field.empty()) {
            screen.Log(" 検索条件: 項目 " + std::to_string(n) + " にフィールド名がありません");
            return;
        }
        if (!c.where.empty()) c.where += join;
        // This item gets no entry in `values`, so Bind looks for no parameter that the text lacks.
        if (value == emptyMarker) {
            c.where += field + " IS NULL";
            return;
        }
        // With item 2 = "abc", item 3 = the empty marker and "AND", the text becomes "F2 LIKE
        // :kwd2 AND F3 IS NULL" and `values` holds item 2 alone.
        c.values[n] = value;
        c.where += field + " LIKE :kwd" + std::to_string(n);
    });
    if (!ok) return false;
    cond = std::move(c);
    return true;
}

std::vector<std::pair<std::string, std::string>> DBConditionParams(const TDBCondition& cond,
                                                                   const std::string& notEmptyMarker) {
    std::vector<std::pair<std::string, std::string>> params;
    // "abc" becomes "%abc%", a match anywhere in the field. The lone "%" matches any text, even an
    // empty one, but not NULL. A "%" or "_" typed by the user keeps its LIKE meaning.
    for (const auto& [n, v] : cond.values)
        params.emplace_back("kwd" + std::to_string(n), v == notEmptyMarker ? "%" : "%" + v + "%");
    return params;
}

bool DBOrderText(const TCltDef& def, int column, bool dispDescending, std::string& order,
                 std::string& message) {
    // Cleared so that an empty message below tells a column out of range from a bad field name.
    message.clear();
    const int item = column + 1;
    std::string field;
    // Grid columns count from 0 and items from 1, so column 0 sorts by item 1. The range is tested
    // first because ItemField indexes without a check of its own.
    if (item < 1 || item > def.ItemMax() || !ItemField(def, item, field, message)) {
        if (message.empty()) message = "並び順の列がありません: " + std::to_string(column);
        return false;
    }
    if (field.empty()) {
        message = "並び順の列にフィールド名がありません: " + std::to_string(column);
        return false;
    }
    order = " Order by " + field + " " + (dispDescending ? "" : "desc");
    return true;
}

// Empty when the definition has no items; CheckNames turns that into an error before a statement
// is built on it.
std::string TDBRecords::KeyField() const {
    return def_.ItemMax() >= 1 ? def_.items[1].field : std::string();
}

// Names cannot be bound as parameters and are pasted into the SQL text, so this has to pass before
// a statement is built from them. An item may lack a field name, except item 1, which is the key.
bool TDBRecords::CheckNames(std::string& message) const {
    if (Table.empty()) {
        message = "テーブル名が指定されていません";
        return false;
    }
    std::string err;
    if (!fb::CheckIdentifier(Table, err)) {
        message = "テーブル名が不正です: " + err;
        return false;
    }
    bool ok = true;
    ForEachDataItem(def_, [&](int n) {
        std::string field;
        if (ok && !ItemField(def_, n, field, message)) ok = false;
    });
    if (ok && KeyField().empty()) {
        message = "キー項目のフィールド名がありません";
        return false;
    }
    return ok;
}

bool TDBRecords::Bind(fb::Statement& s, std::string& message) const {
    for (const auto& [name, value] : DBConditionParams(Condition, NotEmptyMarker)) {
        std::string err;
        // A value the parameter refuses is replaced with empty text and the search goes on; it
        // fails only when that is refused too.
        if (!s.SetText(name, value, err) && !s.SetText(name, std::string(), err)) {
            message = err;
            return false;
        }
    }
    return true;
}

bool TDBRecords::DBKensaku(int mode, const std::string& joinWord, TRecordScreen& screen,
                           std::string& message) {
    // Asked before the search queries run, and for title clicks as well, since TitleClick ends up
    // here.
    if (!YobidashiSousaCheck(screen, message)) return false;
    if (!CheckNames(message)) return false;
    // Mode 2 matches neither test and so keeps the stored condition.
    if (mode == 0) Condition.Clear();
    if (mode == 1 && !BuildDBCondition(def_, screen, joinWord, EmptyMarker, Condition, message))
        return false;
    const std::string where = Condition.where.empty() ? std::string() : " where " + Condition.where;
    std::string err;
    // Counting in a separate statement means that a condition the database rejects here leaves the
    // rows already open in dm_.IBQuery1 alone.
    fb::Statement count(dm_.IBDB);
    long long n = 0;
    if (!count.Prepare("select count(*) from " + Table + where, err) || !Bind(count, err) ||
        !count.Execute(err) || count.Fetch(err) != fb::Statement::Fetched::Row ||
        !count.AsInteger(0, n)) {
        screen.Log(" DBKensaku(count): " + err);
        message = "キーワード　指定エラー";
        return false;
    }
    count.Free();
    // Parameters belong to their statement, so the same condition is bound a second time.
    if (!dm_.IBQuery1.Prepare("select * from " + Table + where + OrderText, err) ||
        !Bind(dm_.IBQuery1, err) || !dm_.IBQuery1.Execute(err)) {
        screen.Log(" DBKensaku: " + err);
        message = "キーワード　指定エラー";
        return false;
    }
    // Assigned only after both queries worked; a failed search keeps the former count.
    Count = static_cast<int>(n);
    message = "検索完了 :" + std::to_string(Count) + " 件";
    // An open table keeps its name here. Closed ones are only pointed at Table, and OpenTable
    // opens TblDB when a change needs it.
    if (!dm_.TblDB.Active()) {
        dm_.TblDB.SetTableName(Table);
        dm_.TBLDB2.SetTableName(Table);
    }
    screen.recordDisplay = true;
    return true;
}

bool TDBRecords::TitleClick(int column, bool& dispDescending, TRecordScreen& screen,
                            std::string& message) {
    std::string order;
    // The order is built for the flipped value before the flag itself changes, so a column without
    // a usable field leaves both the flag and OrderText as they were.
    if (!DBOrderText(def_, column, !dispDescending, order, message)) return false;
    dispDescending = !dispDescending;
    OrderText = order;
    return DBKensaku(2, std::string(), screen, message);
}

bool TDBRecords::CallTableSQL(const std::string& key, std::string& message) {
    if (!CheckNames(message)) return false;
    std::string err;
    // Shares the query object with the search, so the called row replaces the search result, while
    // Condition, OrderText and Count stay.
    if (!dm_.IBQuery1.Prepare("select * from " + Table + " where " + KeyField() + " = ?", err) ||
        !dm_.IBQuery1.SetText(0, key, err) || !dm_.IBQuery1.Execute(err)) {
        message = "呼出失敗 :" + key;
        return false;
    }
    message = "呼出完了 :" + key;
    return true;
}

bool TDBRecords::ShowDisplay(const std::string& key, TRecordScreen& screen) {
    if (!screen.recordDisplay) return true;
    screen.pictureChanged = false;
    std::string message;
    // A row that cannot be found is logged and still returns true; false is kept for a definition
    // naming a field the row lacks.
    if (!CheckNames(message) || !dm_.FindKeyRecord(dm_.QuRec, Table, KeyField(), key, message)) {
        screen.Log(" ShowDisplay: " + message);
        return true;
    }
    bool ok = true;
    ForEachDataItem(def_, [&](int n) {
        const TArKoumoku& k = def_.items[static_cast<std::size_t>(n)];
        // -1 covers both an item without a field name and a name the row does not have.
        const int i = k.field.empty() ? -1 : dm_.QuRec.FieldIndex(k.field);
        if (k.kind == kKoumokuPicture) {
            if (i < 0) {
                screen.Log(" ERROR :" + k.field);
                ok = false;
            } else if (!screen.SetDispPicture(n, dm_.QuRec.IsNull(i), dm_.QuRec.AsText(i))) {
                screen.Log(" Error(ShowBlobImage)");
            }
            return;
        }
        std::string value;
        if (i < 0) {
            screen.Log(" ERROR :" + k.field);
            ok = false;
        } else {
            value = dm_.QuRec.AsText(i);
        }
        // Also reached for a missing field, then with empty text.
        if (!screen.SetDispItem(n, value)) screen.Log(" error setdispitem");
    });
    dm_.QuRec.Close();
    return ok;
}

bool TDBRecords::YobidashiSousaCheck(TRecordScreen& screen, std::string& message) {
    if (!def_.buttons.passCall) return true;
    fb::Table& t = dm_.TblDB;
    if (t.TableName().empty()) t.SetTableName(Table);
    std::string err;
    if (!t.Active() && !t.Open(err)) {
        screen.Log("OpenError");
        message = "OpenError";
        return false;
    }
    t.First(err);
    // The definition may name a field the table lacks, so it is looked up before it is read; the
    // check then runs against empty text.
    const std::string value = def_.passwordField.empty() || t.FieldIndex(def_.passwordField) < 0
                                  ? std::string()
                                  : t.AsText(def_.passwordField);
    if (!SousaCheck(screen, kPasswordOption, value)) {
        message = kPasswordMismatch;
        return false;
    }
    return true;
}

bool TDBRecords::OpenTable(std::string& message) {
    fb::Table& t = dm_.TblDB;
    if (t.TableName() != Table) t.SetTableName(Table);
    std::string err;
    // An open table is refreshed too, so that the row lookup that follows works on current data.
    if (t.Active() ? t.Refresh(err) : t.Open(err)) return true;
    message = "オープン失敗";
    dm_.ErrorText = err;
    return false;
}

bool TDBRecords::Commit(std::string& message) {
    std::string err;
    // A retaining commit keeps the open cursors. `message` is untouched on success, so HenkouDB's
    // own text survives.
    if (dm_.IBDB.CommitRetaining(err)) return true;
    dm_.ErrorText = err;
    message = "コミット失敗";
    return false;
}

bool TDBRecords::HenkouDB(const std::string& currentKey, TRecordScreen& screen, std::string& message) {
    if (currentKey.empty()) {
        message = "変更元のレコードが選択されていません";
        return false;
    }
    if (!CheckNames(message) || !OpenTable(message)) return false;
    fb::Table& t = dm_.TblDB;
    std::string err;
    // Edit works on the current row, so the row has to be located first.
    if (!dm_.LocateRecord(t, KeyField(), currentKey)) {
        message = " レコードが見つかりません " + currentKey;
        return false;
    }
    if (!t.Edit(err)) {
        dm_.ErrorText = err;
        message = "権限不足（変更処理） ";
        return false;
    }
    // Input errors are gathered over the items and reported together, whereas a password mismatch
    // ends the work at once.
    bool failed = false;
    std::string errors;
    bool mismatch = false;
    ForEachDataItem(def_, [&](int n) {
        if (mismatch) return;
        const TArKoumoku& k = def_.items[static_cast<std::size_t>(n)];
        std::string value;
        screen.GetDispItem(kDispDB, n, currentKey, value);
        if (CheckZokusei) {
            std::string m;
            if (!value.empty() && !ZokuseiCheck(def_, screen, n, value, m)) {
                failed = true;
                errors += ":" + m;
            } else if (value.empty() && k.required) {
                failed = true;
                errors += "入力必須";
            }
        }
        if (def_.buttons.passChange && !SousaCheck(screen, k.option, value)) {
            mismatch = true;
            return;
        }
        // Pictures are not written as text and an item without a field has nowhere to go, but both
        // have passed the checks above.
        if (k.kind == kKoumokuPicture || k.field.empty()) return;
        std::string e;
        // An emptied item is stored as NULL, which is what the empty marker's "IS NULL" search
        // finds. A refused value is logged and the other items go on.
        if (!(value.empty() ? t.SetNull(t.FieldIndex(k.field), e) : t.SetText(k.field, value, e)))
            screen.Log(" HenkouDB " + k.field + ": " + e);
    });
    // The row is in edit state from here on, so each failing path cancels before it returns.
    if (mismatch) {
        t.Cancel();
        message = kPasswordMismatch;
        return false;
    }
    if (failed) {
        t.Cancel();
        message = errors;
        return false;
    }
    if (!t.Post(err)) {
        t.Cancel();
        dm_.ErrorText = err;
        message = "変更エラー";
        return false;
    }
    message = "変更完了";
    return Commit(message);
}

bool TDBRecords::ShinkiDBInsert(const std::string& editKey, TRecordScreen& screen, std::string& key,
                                std::string& message) {
    if (!CheckNames(message) || !OpenTable(message)) return false;
    fb::Table& t = dm_.TblDB;
    std::string err;
    int number = 0;
    bool used = true;
    // `used` becomes false only when the lookup works and finds no row. A typed 12 is kept if no
    // row has key 12; a taken key, a failed lookup or text that is no number takes the next key
    // instead.
    if (TryStrToInt(editKey, number) && !t.Locate(KeyField(), std::to_string(number), used, err))
        used = true;
    if (used) number = dm_.GetNextTableKey(t);
    key = std::to_string(number);
    if (!t.Insert(err)) {
        dm_.ErrorText = err;
        message = "権限不足（変更処理） ";
        return false;
    }
    bool failed = false;
    std::string errors;
    ForEachDataItem(def_, [&](int n) {
        const TArKoumoku& k = def_.items[static_cast<std::size_t>(n)];
        std::string value;
        screen.GetDispItem(kDispDB, n, key, value);
        // Empty items are not set at all, unlike in HenkouDB, where NULL has to replace an old
        // value.
        if (value.empty()) return;
        std::string m;
        if (CheckZokusei && !ZokuseiCheck(def_, screen, n, value, m)) {
            failed = true;
            errors += ":" + m;
        }
        if (k.kind == kKoumokuPicture || k.field.empty()) return;
        std::string e;
        if (!t.SetText(k.field, value, e)) screen.Log(" ShinkiDBInsert " + k.field + ": " + e);
    });
    if (failed) {
        t.Cancel();
        message = errors;
        return false;
    }
    // Written last and by position, so the chosen number replaces whatever the loop put into the
    // table's first column.
    if (!t.SetInteger(0, number, err) || !t.Post(err)) {
        t.Cancel();
        dm_.ErrorText = err;
        message = "登録エラー :" + key;
        return false;
    }
    message = "登録完了 :" + key;
    // The row is already posted, so a failing refresh does not turn the insert into an error.
    t.Refresh(err);
    return true;
}

bool TDBRecords::SakujoDB(const std::string& currentKey, TRecordScreen& screen, std::string& message) {
    if (def_.buttons.passDelete) {
        bool mismatch = false;
        ForEachDataItem(def_, [&](int n) {
            std::string value;
            screen.GetDispItem(kDispDBDelete, n, currentKey, value);
            // One mismatch among the items is enough to refuse, before the table is even opened.
            if (!SousaCheck(screen, def_.items[static_cast<std::size_t>(n)].option, value))
                mismatch = true;
        });
        if (mismatch) {
            message = kPasswordMismatch;
            return false;
        }
    }
    if (!CheckNames(message) || !OpenTable(message)) return false;
    fb::Table& t = dm_.TblDB;
    std::string err;
    // An empty key is refused before the lookup, so that a missing selection cannot match a row.
    if (currentKey.empty() || !dm_.LocateRecord(t, KeyField(), currentKey)) {
        message = "削除該当無し :" + currentKey;
        return false;
    }
    if (!t.Delete(err)) {
        dm_.ErrorText = err;
        message = "権限不足（削除処理） ";
        return false;
    }
    message = "削除完了 :" + currentKey;
    return true;
}
