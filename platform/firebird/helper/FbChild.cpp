// The other process of the sharing tests:
//   FbChild DATABASE TABLE KEY TEXT
// connects, counts the table's rows, inserts (KEY, TEXT), commits and
// exits with the number of rows it saw before its insert (100 + a failure
// code on a failure, with the message on standard error).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/encoding/Encoding.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbStatement.h"

int main(int argc, char** argv) {
    if (argc != 5) return 101;
    // Arguments arrive as UTF-8; the programs' text is CP932.
    std::string path, table, text;
    if (!enc::FromUtf8(argv[1], path) || !enc::FromUtf8(argv[2], table) || !enc::FromUtf8(argv[4], text))
        return 105;
    fb::Database db;
    std::string err;
    if (!db.Connect(path, "SYSDBA", "", err)) {
        std::fprintf(stderr, "FbChild: %s\n", err.c_str());
        return 102;
    }
    fb::Statement count(db);
    long long n = -1;
    if (!count.Prepare("SELECT COUNT(*) FROM " + table, err) || !count.Execute(err) ||
        count.Fetch(err) != fb::Statement::Fetched::Row || !count.AsInteger(0, n)) {
        std::fprintf(stderr, "FbChild: %s\n", err.c_str());
        return 103;
    }
    count.Close();
    fb::Statement insert(db);
    if (!insert.Prepare("INSERT INTO " + table + " VALUES (:k, :t)", err) ||
        !insert.SetInteger("k", std::atoll(argv[3]), err) || !insert.SetText("t", text, err) ||
        !insert.Execute(err) || !db.Commit(err)) {
        std::fprintf(stderr, "FbChild: %s\n", err.c_str());
        return 104;
    }
    db.Disconnect();
    return static_cast<int>(n);
}
