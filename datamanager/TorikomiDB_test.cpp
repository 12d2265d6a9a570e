// The imports into the open table of an embedded database (pictures as JPEG
// thumbnails in the BLOB) and from a workbook's cells.
#include "datamanager/TorikomiDB.h"

#include <gtest/gtest.h>

#include <QImage>

#include "datamanager/Bunseki.h"
#include "datamanager/DbTable.h"
#include "datamanager/Henkan.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbTable.h"
#include "platform/fs/Fs.h"
#include "shared/core/pgTextDB.h"
#include "shared/testing/TempDir.h"

namespace {

using namespace tolvane;

// Gives each test a new Firebird database with an empty table T, and an import target `t` that
// points at it, with pictures on and the log lines collected.
class TorikomiDB : public testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    // Declared after `tmp` and before `table`: members are destroyed in reverse order, so the
    // table goes before its connection, and the connection before the folder that holds the
    // database file.
    fb::Database db;
    std::unique_ptr<fb::Table> table;
    std::vector<std::string> logged;
    TTableTarget t;

    void SetUp() override {
        SetTextDBCount(kTextRecordSlot);
        pfs::MakeDirs(root + "/User/Demo/Images");
        pfs::MakeDirs(root + "/Tmp");
        const std::string path = tmp / "t.gdb";
        std::string err;
        ASSERT_TRUE(fb::CreateDatabase(path, "SYSDBA", "", err)) << err;
        ASSERT_TRUE(db.Connect(path, "SYSDBA", "masterkey", err)) << err;
        // FLD_002 takes at most 3 letters: a longer value is refused.
        ASSERT_TRUE(fb::ExecSQL(db, "create table T (FLD_KEY integer not null primary key, FLD_001 varchar(20), "
                               "FLD_IMAGE blob sub_type 0, FLD_002 varchar(3))", err) && db.Commit(err)) << err;
        table = std::make_unique<fb::Table>(db);
        table->SetTableName("T");
        t.db = &db;
        t.table = table.get();
        t.pictures = true;
        // One type for each field of T, in table order; index 2 is FLD_IMAGE, so the second value
        // of a record with a serial key is taken as a picture name.
        t.fieldTypes = {0, 3, kDBTypePicture, 3};
        t.sysRoot = root;
        t.user = "Demo";
        t.log = [this](const std::string& line) { logged.push_back(line); };
    }
    // Reads through a table object of its own, so the position of the import's table is left
    // alone. The blob is shown as "null", or as 1 when it holds bytes and 0 when it is empty. A
    // failed read gives a single row with the error text, which then shows up in the comparison.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        fb::Table read(db);
        read.SetTableName("T");
        std::string err;
        if (!read.Open(err) || !read.First(err)) return {"<" + err + ">"};
        for (; !read.Eof(); read.Next(err)) {
            const std::string blob = read.IsNull(2) ? "null" : std::to_string(read.AsText(2).size() > 0);
            rows.push_back(read.AsText(0) + "|" + read.AsText(1) + "|" + blob + "|" + read.AsText(3));
        }
        return rows;
    }
};

TEST_F(TorikomiDB, PicturesBecomeThumbnailsRefusedRowsAreSkipped) {
    // Twice as wide as high and larger than a thumbnail, so the picture shown (200 wide) can be
    // told from the stored one (105 x 105).
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(root + "/User/Demo/Images/a.png")));
    // The first value names Guest, yet a.png is found in the Images folder of Demo, the target's
    // user. The second names a missing file: its row is kept without a picture. "too long" has 8
    // letters for a varchar(3), so the third row is refused. The fourth shrinks to the bare name
    // x.png, which does not exist in Demo's folder.
    kel::WriteBytes(tmp / "in.txt", "one\t/Usr/Guest/Images/a.png\tok\r\n"
                                    "two\t/Usr/Guest/Images/none.png\tok\r\n"
                                    "three\t\ttoo long\r\n"
                                    "four\t/Usr/../../x.png\tok\r\n");
    TImportOptions o;
    o.kind = kKindTab;
    o.serial = true;
    o.wholeFile = true;
    o.arTensou = {1, 2, 3};
    QImage shown;
    t.shown = [&](const QImage& image) { shown = image; };
    int count = 0;
    bool stopped = true;
    std::string message;
    ASSERT_TRUE(ImportTextTable(o, tmp / "in.txt", t, count, stopped, message)) << message;
    // Three of the four lines are posted; "four" gets key 3, because the refused row did not use
    // it up.
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(stopped);
    EXPECT_EQ(message, "インポート完了 :3 件 (T)");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1|one|1|ok", "2|two|null|ok", "3|four|null|ok"}));
    EXPECT_EQ(shown.width(), 200);
    // The stored thumbnail is a 105 x 105 JPEG; no temporary file is left.
    fb::Table read(db);
    read.SetTableName("T");
    std::string err;
    ASSERT_TRUE(read.Open(err) && read.First(err)) << err;
    ASSERT_TRUE(read.SaveBlobToFile(2, tmp / "thumb.jpg", err)) << err;
    QImage thumb;
    ASSERT_TRUE(thumb.load(QString::fromStdString(tmp / "thumb.jpg"), "JPEG"));
    EXPECT_EQ(thumb.size(), QSize(kThumbSide, kThumbSide));
    std::vector<pfs::DirEntry> left;
    pfs::ListDir(root + "/Tmp", left);
    EXPECT_TRUE(left.empty());
    bool refusedLogged = false;
    // The refused row is logged with key 3, the key it would have had.
    for (const std::string& line : logged) refusedLogged = refusedLogged || line.rfind("ERROR  :ct:3", 0) == 0;
    EXPECT_TRUE(refusedLogged);

    // Append mode goes on after the last key.
    kel::WriteBytes(tmp / "more.txt", "five\t\tx\r\n");
    o.append = true;
    ASSERT_TRUE(ImportTextTable(o, tmp / "more.txt", t, count, stopped, message)) << message;
    EXPECT_EQ(Rows().back(), "4|five|null|x");
}

TEST_F(TorikomiDB, WorkbookCellsAppendAfterTheHighestKey) {
    TExcelCellTable cells;
    // Rows and columns count from 1, so four entries hold rows 1 to 3 and entry 0 stays unused.
    cells.rows.resize(4);
    cells.rows[1][1] = "head";
    cells.rows[2][1] = "a";
    cells.rows[2][2] = "b\tc";
    cells.rows[3][2] = "d";
    cells.maxRow = 3;
    cells.maxColumn = 2;
    TImportOptions o;
    o.append = true;
    // Column 2 is written before column 1. Row 2 thus becomes "b c", then "a": the tab inside the
    // cell turns into a space, as a tab separates the fields of the file. The key 0012 already
    // there makes the new ones 0013 and 0014.
    o.arTensou = {2, 1, 0};
    const std::string file = tmp / "Shop.dat";
    kel::WriteBytes(file, "0012\tx\r\n");
    int count = 0;
    std::string message;
    ASSERT_TRUE(ImportExcel(cells, 2, o, file, nullptr, count, message)) << message;
    EXPECT_EQ(kel::ReadBytes(file), "0012\tx\r\n0013\tb c\ta\r\n0014\td\t\r\n");
    EXPECT_EQ(count, 2);

    o.arTensou = {2, 0, 1};  // the 0 ends the columns
    ASSERT_TRUE(ImportExcel(cells, 2, o, "", &t, count, message)) << message;
    // The first call stored rows 2 and 3 under keys 1 and 2; this one starts at row 3 and goes on
    // with key 3.
    ASSERT_TRUE(ImportExcel(cells, 3, o, "", &t, count, message)) << message;
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1|b c|null|", "2|d|null|", "3|d|null|"}));
}

}  // namespace
