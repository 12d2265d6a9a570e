#pragma once
// A connection to a database through libfbclient, with its one transaction.
//
// The name is "host:path" for a server or a path alone for the embedded
// engine (see FbEngine.h). Every connection talks SQL dialect 1 and the
// character set SJIS_0208, so text goes in and comes out as the programs'
// Shift_JIS (CP932) bytes. The transaction is read_committed (the latest
// committed rows are read, a row another transaction holds is refused at
// once rather than waited for); it starts with the first statement that
// needs it and ends with Commit or Rollback. Nothing here throws; failures
// return false with the engine's message text in `err`, which never holds
// the password.
#include <set>
#include <string>
#include <vector>

#include "platform/firebird/FbValue.h"

namespace fb {

// What a connection tells each statement prepared on it (a Statement).
class StatementLink {
public:
    virtual ~StatementLink() = default;
    // The end of the transaction closed the statement's cursor.
    virtual void CursorClosed() = 0;
    // The connection goes: the statement is dropped.
    virtual void Free() = 0;
};

class Database {
public:
    Database() = default;
    // Disconnects (see Disconnect).
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the connection (closing an open one first). A path is a CP932
    // path of the local file system. On failure the database stays closed.
    bool Connect(const std::string& name, const std::string& user, const std::string& password,
                 std::string& err);
    // Commits an open transaction (rolls it back when the commit fails),
    // drops every statement prepared on this connection and closes it.
    void Disconnect();
    bool Connected() const { return db_ != 0; }
    const std::string& Name() const { return name_; }

    bool InTransaction() const { return tr_ != 0; }
    // Ends the transaction; open cursors are closed. Nothing to end: true.
    bool Commit(std::string& err);
    bool Rollback(std::string& err);
    // Commits the work done so far and keeps the transaction and its open
    // cursors going.
    bool CommitRetaining(std::string& err);

    // For Statement and Table: the handles, the transaction started when none
    // is running.
    unsigned int* Handle() { return &db_; }
    unsigned int* Transaction(std::string& err);
    void Attach(StatementLink* s) { statements_.insert(s); }
    void Detach(StatementLink* s) { statements_.erase(s); }

private:
    void CursorsClosed();

    unsigned int db_ = 0;
    unsigned int tr_ = 0;
    std::string name_;
    std::set<StatementLink*> statements_;
};

// Creates a database file (SQL dialect 1, default character set SJIS_0208)
// and closes it again. For tests and the demo; the programs never create one.
bool CreateDatabase(const std::string& path, const std::string& user, const std::string& password,
                    std::string& err);

}  // namespace fb
