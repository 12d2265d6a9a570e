/*
 * Opens, closes and creates Firebird databases and runs the single transaction of a connection.
 * Params builds the parameter block that both Connect and CreateDatabase pass to the engine. The
 * transaction starts on the first call to Transaction and is shared until Commit or Rollback ends
 * it, after which the registered statements are told that their cursors are closed.
 */
#include "platform/firebird/FbDatabase.h"

#include <ibase.h>

#include <algorithm>

#include "platform/encoding/Encoding.h"
#include "platform/firebird/FbEngine.h"
#include "platform/firebird/FbIsc.h"
#include "platform/firebird/FbSql.h"

namespace fb {
namespace {

const char kCharset[] = "SJIS_0208";

// Writes a tag byte, a length byte and the text, so "SJIS_0208" gets length 9. One byte cannot
// count past 255, hence the cut.
void AddText(std::string& dpb, char tag, const std::string& value) {
    dpb += tag;
    dpb += static_cast<char>(std::min<std::size_t>(value.size(), 255));
    dpb.append(value, 0, std::min<std::size_t>(value.size(), 255));
}

void AddByte(std::string& dpb, char tag, char value) {
    dpb += tag;
    dpb += '\1';
    dpb += value;
}

// The connection parameters shared by connecting and creating. The name
// becomes UTF-8: a local path as on disk, "host:path" as given.
bool Params(const std::string& name, const std::string& user, const std::string& password,
            std::string& dpb, std::string& utf8, std::string& err) {
    if (name.empty()) {
        err = "データベース名が空です";
        return false;
    }
    // Refused here because AddText would otherwise cut the text and send a different name or
    // password.
    if (user.size() > 255 || password.size() > 255) {
        err = "データベースのユーザー名かパスワードが長すぎます";
        return false;
    }
    if (!enc::ToUtf8(name, utf8)) {
        err = "データベース名を変換できません: " + name;
        return false;
    }
    if (!PrepareEngine(err)) return false;
    dpb.assign(1, static_cast<char>(isc_dpb_version1));
    // A flag item of length zero, telling the engine that the file name is UTF-8, as converted
    // above.
    dpb += static_cast<char>(isc_dpb_utf8_filename);
    dpb += '\0';
    if (!user.empty()) AddText(dpb, isc_dpb_user_name, user);
    if (!password.empty()) AddText(dpb, isc_dpb_password, password);
    AddText(dpb, isc_dpb_lc_ctype, kCharset);
    AddByte(dpb, isc_dpb_sql_dialect, 1);
    return true;
}

}  // namespace

Database::~Database() { Disconnect(); }

bool Database::Connect(const std::string& name, const std::string& user, const std::string& password,
                       std::string& err) {
    // Any earlier connection is ended first, its open work committed, so a failed Connect leaves
    // the object disconnected.
    Disconnect();
    std::string dpb, utf8;
    if (!Params(name, user, password, dpb, utf8, err)) return false;
    ISC_STATUS_ARRAY st;
    isc_db_handle db = 0;
    if (isc_attach_database(st, 0, utf8.c_str(), &db, static_cast<short>(dpb.size()), dpb.data())) {
        err = StatusText(st);
        return false;
    }
    db_ = db;
    name_ = name;
    return true;
}

void Database::Disconnect() {
    // Walks a copy, so a Free that takes its statement off statements_ cannot upset the loop. The
    // statements go while the connection is still attached.
    for (StatementLink* s : std::vector<StatementLink*>(statements_.begin(), statements_.end())) s->Free();
    if (!db_) return;
    std::string err;
    // Pending work is committed, also when the destructor gets here; it is rolled back only if the
    // commit fails.
    if (tr_ && !Commit(err)) Rollback(err);
    ISC_STATUS_ARRAY st;
    // A successful detach clears the handle itself; after a failed one it is dropped here, so the
    // object counts as disconnected either way.
    if (isc_detach_database(st, &db_)) db_ = 0;
    tr_ = 0;
    name_.clear();
}

isc_tr_handle* Database::Transaction(std::string& err) {
    if (!db_) {
        err = "データベースに接続していません";
        return nullptr;
    }
    if (tr_) return &tr_;
    // Reads see the latest committed version of a record, and a lock conflict is reported at once
    // instead of waited for.
    static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_nowait};
    ISC_STATUS_ARRAY st;
    if (isc_start_transaction(st, &tr_, 1, &db_, static_cast<unsigned short>(sizeof tpb), tpb)) {
        err = StatusText(st);
        tr_ = 0;
        return nullptr;
    }
    return &tr_;
}

void Database::CursorsClosed() {
    for (StatementLink* s : statements_) s->CursorClosed();
}

bool Database::Commit(std::string& err) {
    if (!tr_) return true;
    ISC_STATUS_ARRAY st;
    if (isc_commit_transaction(st, &tr_)) {
        err = StatusText(st);
        // tr_ is kept on failure, so the caller can still roll back, as Disconnect does.
        return false;
    }
    tr_ = 0;
    CursorsClosed();
    return true;
}

bool Database::Rollback(std::string& err) {
    if (!tr_) return true;
    ISC_STATUS_ARRAY st;
    if (isc_rollback_transaction(st, &tr_)) {
        err = StatusText(st);
        return false;
    }
    tr_ = 0;
    CursorsClosed();
    return true;
}

bool Database::CommitRetaining(std::string& err) {
    if (!tr_) return true;
    ISC_STATUS_ARRAY st;
    // The transaction goes on under the same handle and open cursors survive, so neither tr_ nor
    // the statements are touched.
    if (isc_commit_retaining(st, &tr_)) {
        err = StatusText(st);
        return false;
    }
    return true;
}

bool CreateDatabase(const std::string& path, const std::string& user, const std::string& password,
                    std::string& err) {
    std::string dpb, utf8;
    if (!Params(path, user, password, dpb, utf8, err)) return false;
    // The default character set stored in the new database; the one set in Params applies to the
    // connection.
    AddText(dpb, isc_dpb_set_db_charset, kCharset);
    AddByte(dpb, isc_dpb_set_db_sql_dialect, 1);
    ISC_STATUS_ARRAY st;
    isc_db_handle db = 0;
    if (isc_create_database(st, 0, utf8.c_str(), &db, static_cast<short>(dpb.size()), dpb.data(), 0)) {
        err = StatusText(st);
        return false;
    }
    isc_detach_database(st, &db);
    return true;
}

}  // namespace fb
