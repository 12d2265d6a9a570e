#pragma once
// The record database module TDM of the record client and the data manager:
// one connection with its transaction, two table cursors, two queries, and
// the four operations the table-based record operations call. The grids'
// data sources are in shared/db/form.
#include <string>

#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTable.h"

// The connection record the client fills from its client definition before
// connecting. Texts are kept whole, whatever their length.
struct TDBConnect {
    std::string server;    // host of the database server; empty for a local database
    std::string database;  // path of the database file (on the server)
    std::string user;
    std::string password;
};

class TDM {
public:
    TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // The connection, with its one read_committed transaction (IBTran).
    fb::Database IBDB;
    fb::Table TblDB;
    fb::Table TBLDB2;
    fb::Statement IBQuery1;
    fb::Statement QuRec;
    TDBConnect DBConnect;
    // The engine's text of the last failure, for the log; the messages of
    // the operations stay as the programs show them.
    std::string ErrorText;

    // Connects to "server:database", or to the database alone when the server
    // is empty, as the record's user with its password, in SJIS_0208. Message
    // "ＤＢオープン完了" and true; "ＤＢオープン失敗" and false, the
    // connection then closed.
    bool ConnectDatabase(const TDBConnect& rec, std::string& message);
    // Opens the table when it is not open and moves to the first row whose
    // field equals the key (exact, case-sensitive, as the table holds it
    // now); true when such a row exists and its field, read as text, equals
    // the key. A row another connection deleted is not found, even while
    // the cursor still stands on it.
    bool LocateRecord(fb::Table& table, const std::string& field, const std::string& key);
    // The next numeric key of the table: the highest value of its first
    // column + 1, 1 for an empty table, 0 when that column is not numeric or
    // the table cannot be read. The table is closed and opened again.
    int GetNextTableKey(fb::Table& table);
    // Selects the rows of `tableName` whose `field` equals `value` (bound as
    // a parameter) into `query`, which stays open on the first row. True when
    // that row's first column reads as the value; otherwise false with the
    // statement and that column's value in the message ("%s / %s"),
    // "Cannot Open " and the statement when it cannot run, or the refused
    // name when a name breaks the identifier rule.
    bool FindKeyRecord(fb::Statement& query, const std::string& tableName, const std::string& field,
                       const std::string& value, std::string& message);
};
