// The table cursor against the embedded engine.
#include "platform/firebird/FbTable.h"

#include <gtest/gtest.h>

#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbStatement.h"
#include "shared/testing/TempDir.h"

namespace {

// Sets up a new database, three rows and an open cursor for each test, so no test depends on what
// another one wrote. Every test starts in Browse on key 10, which is index 0 of the keys 10, 20,
// 30.
class FbTableTest : public testing::Test {
protected:
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(fb::CreateDatabase(dir / "t.gdb", "SYSDBA", "", err)) << err;
        ASSERT_TRUE(db.Connect(dir / "t.gdb", "SYSDBA", "", err)) << err;
        ASSERT_TRUE(fb::ExecSQL(db, "CREATE TABLE ITEMS (FLD_KEY INTEGER NOT NULL PRIMARY KEY, FLD_002 VARCHAR(20),"
                               " FLD_IMAGE BLOB SUB_TYPE 0)",
                               err) &&
                    db.Commit(err))
            << err;
        // Inserted out of key order: the cursor follows the key.
        for (const char* row : {"(30, 'Cat', NULL)", "(10, 'apple', NULL)", "(20, 'Apple', NULL)"})
            ASSERT_TRUE(fb::ExecSQL(db, std::string("INSERT INTO ITEMS VALUES ") + row, err)) << err;
        // The table was created as ITEMS, so opening it here also checks that a lower-case name is
        // accepted.
        table.SetTableName("items");
        ASSERT_TRUE(table.Open(err)) << err;
    }

    // Reads the keys with a statement of its own on the same connection. Checks against it show
    // what the table holds, not what the cursor's key list says.
    std::vector<std::string> Keys() {
        std::vector<std::string> keys;
        std::string err;
        fb::Statement s(db);
        EXPECT_TRUE(s.Prepare("SELECT FLD_KEY FROM ITEMS ORDER BY FLD_KEY", err) && s.Execute(err)) << err;
        while (s.IsOpen() && s.Fetch(err) == fb::Statement::Fetched::Row) keys.push_back(s.AsText(0));
        return keys;
    }

    // The order matters: members are destroyed from the last to the first, so the cursor goes
    // before the database it refers to, and the database before the folder object.
    kel::TempDir dir;
    fb::Database db;
    fb::Table table{db};
};

TEST_F(FbTableTest, MovesInKeyOrder) {
    std::string err;
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(table.AsText(0), "10");
    // Bof is already true after Open, without a Prior.
    EXPECT_TRUE(table.Bof());
    ASSERT_TRUE(table.Next(err) && table.Next(err)) << err;
    EXPECT_EQ(table.AsText("fld_002"), "Cat");
    EXPECT_FALSE(table.Eof());
    // Eof needs a Next that finds no further row. The two calls before went from index 0 to 2 and
    // left it false; this third one sets it and keeps the row.
    ASSERT_TRUE(table.Next(err)) << err;
    EXPECT_TRUE(table.Eof());
    EXPECT_EQ(table.AsText(0), "30") << "stays on the last row";
    ASSERT_TRUE(table.Prior(err)) << err;
    EXPECT_EQ(table.AsText(0), "20");
    ASSERT_TRUE(table.Last(err) && table.First(err)) << err;
    EXPECT_EQ(table.AsText(0), "10");
    ASSERT_TRUE(table.Prior(err)) << err;
    EXPECT_TRUE(table.Bof());
    std::vector<fb::Value> row;
    ASSERT_TRUE(table.ReadRow(1, row, err)) << err;
    EXPECT_EQ(row[1].text, "Apple");
    EXPECT_EQ(table.RecNo(), 0) << "reading a row does not move";
}

// Keys 10 and 20 hold 'apple' and 'Apple'. A search blind to case would stop at 10, the first in
// key order, so landing on 20 proves the exact comparison.
TEST_F(FbTableTest, LocateIsExactAndCaseSensitive) {
    std::string err;
    bool found = false;
    ASSERT_TRUE(table.Locate("FLD_002", "Apple", found, err)) << err;
    EXPECT_TRUE(found);
    EXPECT_EQ(table.AsText(0), "20");
    ASSERT_TRUE(table.Locate("FLD_002", "APPLE", found, err)) << err;
    EXPECT_FALSE(found);
    // "App" begins a stored value, so a prefix search would find it.
    ASSERT_TRUE(table.Locate("FLD_002", "App", found, err)) << err;
    EXPECT_FALSE(found);
    EXPECT_EQ(table.AsText(0), "20") << "no match leaves the position alone";
    // The semicolon breaks the identifier rule. That is a failure with a message naming the field,
    // not a search without a match.
    EXPECT_FALSE(table.Locate("FLD_002;", "x", found, err));
    EXPECT_NE(err.find("FLD_002;"), std::string::npos) << err;
}

TEST_F(FbTableTest, EditInsertCancelDelete) {
    std::string err;
    ASSERT_TRUE(table.Edit(err) && table.SetText(1, "apricot", err)) << err;
    EXPECT_EQ(table.AsText(1), "apricot") << "the edit buffer";
    table.Cancel();
    EXPECT_EQ(table.AsText(1), "apple");
    ASSERT_TRUE(table.Edit(err) && table.SetText("FLD_002", "apricot", err) && table.Post(err)) << err;
    EXPECT_EQ(table.AsText(1), "apricot");

    ASSERT_TRUE(table.Insert(err) && table.SetInteger(0, 15, err) && table.SetText(1, "fig", err) && table.Post(err))
        << err;
    EXPECT_EQ(table.AsText(1), "fig");
    // The cursor follows the posted row: 15 sorts between 10 and 20, which makes it index 1.
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_EQ(table.RecordCount(), 4);
    EXPECT_EQ(Keys(), std::vector<std::string>({"10", "15", "20", "30"}));

    // A refused row stays in the edit buffer and writes nothing.
    ASSERT_TRUE(table.Insert(err) && table.SetInteger(0, 10, err)) << err;
    // Key 10 exists already, so the primary key refuses the row. The state stays Insert until
    // Cancel brings the cursor back to row 15, which the Delete below then removes.
    EXPECT_FALSE(table.Post(err));
    EXPECT_EQ(table.GetState(), fb::Table::State::Insert);
    table.Cancel();

    ASSERT_TRUE(table.Delete(err)) << err;  // 15
    // Row 15 was at index 1; once it is gone, the next key, 20, takes that position.
    EXPECT_EQ(table.AsText(0), "20");
    EXPECT_EQ(Keys(), std::vector<std::string>({"10", "20", "30"}));
    ASSERT_TRUE(table.DeleteAll(err)) << err;
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_TRUE(table.Eof() && table.Bof());
    // An empty table has no current row to edit.
    EXPECT_FALSE(table.Edit(err));
}

TEST_F(FbTableTest, JpegThroughABlobAndSetEmpty) {
    const std::string jpeg = kel::ReadBytes(std::string(KEL_TESTDATA) + "/photo.jpg");
    // Makes sure the picture was really read; two empty strings would also compare equal below.
    ASSERT_GT(jpeg.size(), 100u);
    std::string err;
    ASSERT_TRUE(table.Edit(err) && table.LoadBlobFromFile(2, std::string(KEL_TESTDATA) + "/photo.jpg", err) &&
                table.Post(err))
        << err;
    // Read again from the table, not from the buffer.
    ASSERT_TRUE(table.Next(err) && table.First(err)) << err;
    EXPECT_EQ(table.AsText(2), jpeg);
    ASSERT_TRUE(table.SaveBlobToFile(2, dir / "out.jpg", err)) << err;
    EXPECT_EQ(kel::ReadBytes(dir / "out.jpg"), jpeg);

    ASSERT_TRUE(table.Edit(err) && table.SetNull(2, err) && table.Post(err)) << err;
    ASSERT_TRUE(table.Next(err) && table.First(err)) << err;
    EXPECT_TRUE(table.IsNull(2));
}

TEST_F(FbTableTest, DropTable) {
    std::string err;
    ASSERT_TRUE(table.DropTable(err)) << err;
    EXPECT_FALSE(table.Active());
    // The engine completes a drop at the commit, so the names are listed only after it.
    ASSERT_TRUE(db.Commit(err)) << err;
    std::vector<std::string> names;
    ASSERT_TRUE(fb::TableNames(db, names, err)) << err;
    EXPECT_TRUE(names.empty());
}

}  // namespace
