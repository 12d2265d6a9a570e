// The grid and navigator offscreen, over a table of a database made in a
// temporary folder.
#include "shared/db/form/DBGrid.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "shared/db/DM.h"
#include "shared/db/form/DBNavigator.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"

namespace {

// Each test gets its own database file with three rows, keys 1 to 3, and TBLDB2 open on them, so
// an edit made in one test cannot reach another.
class DBGridTest : public testing::Test {
protected:
    // A failed ASSERT here ends SetUp, and GoogleTest then skips the test body, so no test runs on
    // a half-made database.
    void SetUp() override {
        std::string err, msg;
        ASSERT_TRUE(fb::CreateDatabase(dir / "grid.gdb", "SYSDBA", "", err)) << err;
        ASSERT_TRUE(dm.ConnectDatabase({"", dir / "grid.gdb", "SYSDBA", ""}, msg)) << dm.ErrorText;
        // The new table is committed before the inserts, because Firebird makes a created table
        // usable by other statements only after the commit.
        ASSERT_TRUE(fb::ExecSQL(dm.IBDB, "CREATE TABLE MEMBERS (FLD_KEY INTEGER NOT NULL PRIMARY KEY,"
                                    " FLD_002 VARCHAR(20), FLD_003 VARCHAR(20))",
                                    err) &&
                    dm.IBDB.Commit(err))
            << err;
        for (const char* row : {"(1, '\x8e\x52\x93\x63', 'a')", "(2, '\x97\xe9\x96\xd8', 'b')", "(3, 'Kato', 'c')"})
            ASSERT_TRUE(fb::ExecSQL(dm.IBDB, std::string("INSERT INTO MEMBERS VALUES ") + row, err)) << err;
        dm.TBLDB2.SetTableName("MEMBERS");
        ASSERT_TRUE(dm.TBLDB2.Open(err)) << err;
    }

    // Reads the name back with a separate query of the data module, so a test compares what the
    // database holds and not what the model keeps in rows_. The result is in the database's bytes,
    // not UTF-8.
    std::string Stored(int key) {
        std::string msg;
        dm.FindKeyRecord(dm.QuRec, "MEMBERS", "FLD_KEY", std::to_string(key), msg);
        return dm.QuRec.AsText("FLD_002");
    }

    // Declared before dm and so destroyed after it: the data module goes while the folder with its
    // database file is still there.
    kel::TempDir dir;
    TDM dm;
};

TEST_F(DBGridTest, ShowsTheRowsWithAHiddenColumnOfWidthZero) {
    TDBGridModel model;
    model.SetTable(&dm.TBLDB2);
    TDBGrid grid;
    grid.SetModel(&model);
    // The settings come after SetModel, so this also checks that a later change of the columns
    // reaches a view already showing them.
    model.SetColumn(1, "名前", 120, false);
    model.SetColumn(2, "", 0, true);
    grid.resize(400, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QString::fromUtf8(u8"山田"));
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "Kato");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QString::fromUtf8(u8"名前"));
    // Column 0 was given no setting, so its header falls back to the field name and its width to
    // the view's default.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "FLD_KEY");
    EXPECT_EQ(grid.columnWidth(1), 120);
    EXPECT_EQ(grid.columnWidth(2), 0);
    EXPECT_GT(grid.columnWidth(0), 0);
    // The hiding survives a reread.
    model.Refresh();
    EXPECT_EQ(grid.columnWidth(2), 0);
}

TEST_F(DBGridTest, EditsArePostedThroughTheCursor) {
    TDBGridModel model;
    model.SetTable(&dm.TBLDB2);
    QSignalSpy failed(&model, &TDBGridModel::Failed);
    // Row 2 is the record with key 3, since the keys start at 1 and the rows at 0.
    ASSERT_TRUE(model.setData(model.index(2, 1), QString::fromUtf8(u8"加藤")));
    EXPECT_EQ(Stored(3), "\x89\xc1\x93\xa1");
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), QString::fromUtf8(u8"加藤"));

    // "髙" is refused by the character set: the row keeps its value.
    EXPECT_FALSE(model.setData(model.index(2, 1), QString::fromUtf8(u8"髙橋")));
    // Exactly one signal after two edits shows that the successful one emitted nothing.
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(failed.at(0).at(0).toString().contains("Cannot transliterate")) << model.LastError();
    EXPECT_EQ(Stored(3), "\x89\xc1\x93\xa1");
    // A cursor left in its edit state would block the next move or edit, so the failure must bring
    // it back to Browse.
    EXPECT_EQ(dm.TBLDB2.GetState(), fb::Table::State::Browse);
}

TEST_F(DBGridTest, NavigatorMovesTheGridAndTheCursor) {
    TDBGridModel model;
    model.SetTable(&dm.TBLDB2);
    TDBGrid grid;
    grid.SetModel(&model);
    TDBNavigator nav;
    nav.SetGrid(&grid);
    QTest::mouseClick(nav.findChild<QToolButton*>("BtLast"), Qt::LeftButton);
    EXPECT_EQ(grid.currentIndex().row(), 2);
    // Field 0 is the key, one more than the row: row 2 must have put the cursor on key 3.
    EXPECT_EQ(dm.TBLDB2.AsText(0), "3");
    QTest::mouseClick(nav.findChild<QToolButton*>("BtPrior"), Qt::LeftButton);
    EXPECT_EQ(dm.TBLDB2.AsText(0), "2");
    QTest::mouseClick(nav.findChild<QToolButton*>("BtFirst"), Qt::LeftButton);
    EXPECT_EQ(dm.TBLDB2.AsText(0), "1");
}

TEST_F(DBGridTest, AQueryIsFetchedAsTheGridNeedsIt) {
    std::string err;
    // The query is executed before the model gets it, because the model only fetches. The
    // descending order puts key 3, "Kato", in row 0.
    ASSERT_TRUE(dm.IBQuery1.Prepare("SELECT FLD_002, FLD_KEY FROM MEMBERS ORDER BY FLD_KEY DESC", err) &&
                dm.IBQuery1.Execute(err))
        << err;
    TDBGridModel model;
    model.SetQuery(&dm.IBQuery1);
    TDBGrid grid;
    grid.SetModel(&model);
    TDBNavigator nav;
    nav.SetGrid(&grid);
    // Last fetches until nothing is left, so the row count checked next is the full result and not
    // a first batch.
    nav.Last();
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "Kato");
    EXPECT_EQ(grid.currentIndex().row(), 2);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

}  // namespace
