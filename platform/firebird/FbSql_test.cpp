/*
 * Checks the identifier rule and the parameter rewriting with tables of cases. Only text goes in
 * and out, so no engine or database is needed. A new rule is covered by adding a row to the table.
 */
#include "platform/firebird/FbSql.h"

#include <gtest/gtest.h>

namespace {

TEST(FbSql, IdentifierRule) {
    // Names of 31 and 32 bytes stand side by side to pin the limit at its edge.
    struct Case {
        std::string name;
        bool ok;
    } cases[] = {
        {"FLD_KEY", true},          {"t1", true},   {"A$B_9", true},
        {std::string(31, 'A'), true}, {std::string(32, 'A'), false},
        {"", false},                {"T;DROP", false}, {"FLD-1", false},
        {"1ABC", false},            {"_A", false},  {"A B", false},
        {"\"T\"", false},           {"\x83\x5c", false},  // a double-byte name
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fb::IsIdentifier(c.name), c.ok) << c.name;
        std::string err;
        // Both functions have to agree on a name; they differ only in the message.
        EXPECT_EQ(fb::CheckIdentifier(c.name, err), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_NE(err.find(c.name), std::string::npos) << "the message names " << c.name;
        }
    }
}

TEST(FbSql, NamedParametersBecomePositionalOutsideQuotes) {
    // Two cases are easy to misread: a quote left open runs to the end, so ":open" is no
    // parameter, and the trail byte 0x5C has no special meaning.
    struct Case {
        std::string sql, out;
        std::vector<std::string> names;
    } cases[] = {
        {"SELECT * FROM T WHERE A LIKE :kwd1 AND B LIKE :kwd2", "SELECT * FROM T WHERE A LIKE ? AND B LIKE ?",
         {"kwd1", "kwd2"}},
        {"SELECT * FROM T WHERE A = ':x' OR B = :kwd5", "SELECT * FROM T WHERE A = ':x' OR B = ?", {"kwd5"}},
        {"SELECT * FROM T WHERE A = \":x\" AND B = 'it''s :y' AND C = :c",
         "SELECT * FROM T WHERE A = \":x\" AND B = 'it''s :y' AND C = ?", {"c"}},
        {"SELECT * FROM T WHERE A = ? AND B = :b", "SELECT * FROM T WHERE A = ? AND B = ?", {"", "b"}},
        {"SELECT A -- note: :x\nFROM T /* :y */ WHERE A = :z", "SELECT A -- note: :x\nFROM T /* :y */ WHERE A = ?",
         {"z"}},
        {"SELECT ':open", "SELECT ':open", {}},
        {"SELECT \x83\x5c FROM T WHERE A = :a", "SELECT \x83\x5c FROM T WHERE A = ?", {"a"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        EXPECT_EQ(fb::PositionalSql(c.sql, names), c.out) << c.sql;
        // The names have to line up with the markers: "A = ? AND B = :b" gives "" and then "b".
        EXPECT_EQ(names, c.names) << c.sql;
    }
}

}  // namespace
