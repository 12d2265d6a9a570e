// Pictures stored into table rows and written out of them, and the export of
// a search result, on embedded databases each test creates.
#include <gtest/gtest.h>

#include <QImage>

#include "client/CltReader.h"
#include "client/Gazou.h"
#include "client/OutModel.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/fs/Fs.h"
#include "shared/core/FileUtil.h"
#include "shared/db/DM.h"
#include "shared/testing/TempDir.h"

namespace {

// Gives each test its own database with three rows whose pictures are 'OLD', null and 'THREE'. The
// differing contents let a test tell a kept picture from a replaced or an emptied one. Exec and
// Field go straight to the database, while Store takes the way of the program, through TblDB.
class Pictures : public ::testing::Test {
protected:
    // Must stay the first member: `folders` is built from it, and as members are destroyed in
    // reverse order the database module goes before the folder its file lies in.
    kel::TempDir tmp;
    TDM dm;
    TGazouFolders folders{tmp / "Tmp", tmp / "User/u1/Images"};
    TCltDef def;

    void SetUp() override {
        std::string err, m;
        const std::string path = tmp / "pic.gdb";
        ASSERT_TRUE(fb::CreateDatabase(path, "SYSDBA", "", err)) << err;
        ASSERT_TRUE(dm.ConnectDatabase({"", path, "SYSDBA", "masterkey"}, m)) << dm.ErrorText;
        Exec("create table T_PIC (FLD_KEY integer not null primary key, FLD_001 varchar(100), "
             "FLD_IMAGE blob sub_type 0, FLD_NOTE varchar(100))");
        Exec("insert into T_PIC values (1, 'a', 'OLD', 'x')");
        Exec("insert into T_PIC values (2, 'b', null, 'tab\there\r\nnext')");
        Exec("insert into T_PIC values (3, 'c', 'THREE', null)");
        // The Image line is the only picture item, so FirstPictureField gives FLD_IMAGE; FLD_KEY
        // is the key the written files are named by.
        ReadCltText("Control\tText\t1\t\t\t0\t%FLD_KEY\r\nText\t0\t2\t10\t10\t20\t100\t\t%FLD_001\t0\t\t\t\r\n"
                    "Image\t0\t3\t300\t10\t80\t80\t-1\t%FLD_IMAGE\t0\t0\r\n",
                    "t.clt", {}, def);
        dm.TblDB.SetTableName("T_PIC");
        // Opened after the rows are committed, so LocateRecord can find them in every test.
        ASSERT_TRUE(dm.TblDB.Open(err)) << err;
    }
    void Exec(const std::string& sql) {
        std::string err;
        // Commits at once, so that the change is there for statements and table openings that
        // follow.
        ASSERT_TRUE(fb::ExecSQL(dm.IBDB, sql, err) && dm.IBDB.Commit(err)) << sql << ": " << err;
    }
    std::string Field(int key, const std::string& field) {
        fb::Statement s(dm.IBDB);
        std::string err;
        // The column name is joined into the text because SQL takes parameters for values only;
        // the key is bound.
        if (!s.Prepare("select " + field + " from T_PIC where FLD_KEY = ?", err) || !s.SetInteger(0, key, err) ||
            !s.Execute(err) || s.Fetch(err) != fb::Statement::Fetched::Row)
            return "<none>";
        return s.IsNull(0) ? "<null>" : s.AsText(0);
    }
    // Stores the picture into row `key` as a change.
    bool Store(int key, const TPictureState& p, std::string& message, const std::string& kept = "") {
        std::string err;
        EXPECT_TRUE(dm.LocateRecord(dm.TblDB, "FLD_KEY", std::to_string(key)));
        EXPECT_TRUE(dm.TblDB.Edit(err)) << err;
        const bool ok = GazouToBlob(p, "FLD_IMAGE", kept, folders, dm.TblDB, message, nullptr);
        // Posts even when GazouToBlob returned false. That is how the tests prove that a failure
        // leaves the field alone: had it touched the field, the change would be stored here.
        EXPECT_TRUE(dm.TblDB.Post(err)) << err;
        EXPECT_TRUE(dm.IBDB.CommitRetaining(err)) << err;
        return ok;
    }
    std::string Picture(const std::string& name, int w, int h, const char* format) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::blue);
        const std::string path = tmp / name;
        EXPECT_TRUE(img.save(QString::fromStdString(path), format));
        return path;
    }
    std::vector<pfs::DirEntry> TmpFiles() {
        std::vector<pfs::DirEntry> e;
        pfs::ListDir(folders.tmpDir, e);
        return e;
    }
};

// The default box of 200 x 166 is the size the conversion test expects of the stored JPEG.
TPictureState Chosen(const std::string& path, int w = 200, int h = 166) {
    TPictureState p;
    p.path = path;
    p.ext = GetExtent(path);
    p.width = w, p.height = h;
    return p;
}

}  // namespace

TEST_F(Pictures, AJpegIsStoredAsItIsAndAnotherPictureAsAJpegOfTheBox) {
    // The upper-case extension is deliberate: it has to count as ".jpg", or the picture would be
    // converted and the bytes would differ.
    const std::string jpg = Picture("photo.JPG", 30, 20, "JPEG");
    std::string message;
    ASSERT_TRUE(Store(1, Chosen(jpg), message)) << message;
    EXPECT_EQ(kel::ReadBytes(jpg), Field(1, "FLD_IMAGE")) << "byte for byte";

    // At 600 x 200 the picture is three times as wide as high. The stored JPEG must still measure
    // 200 x 166, not the 200 x 67 that fitting the width in proportion would give.
    const std::string png = Picture("wide.png", 600, 200, "PNG");
    ASSERT_TRUE(Store(2, Chosen(png), message)) << message;
    QImage stored;
    const std::string bytes = Field(2, "FLD_IMAGE");
    ASSERT_TRUE(stored.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "JPEG"));
    EXPECT_EQ(QSize(200, 166), stored.size());
    EXPECT_TRUE(TmpFiles().empty()) << "the temporary JPEG is removed";
    EXPECT_TRUE(pfs::IsFile(png) && pfs::IsFile(jpg)) << "chosen files stay";
}

TEST_F(Pictures, ClearedStoresEmptyAndAFailedConversionKeepsTheStoredPicture) {
    std::string message;
    TPictureState cleared;
    cleared.cleared = true;
    EXPECT_TRUE(Store(1, cleared, message));
    EXPECT_EQ("<null>", Field(1, "FLD_IMAGE"));

    kel::WriteBytes(tmp / "broken.png", "not a picture");
    // Two kinds of failure: this file exists but holds no picture, while "p.tif" below was never
    // created. Row 3 keeps 'THREE' after both.
    EXPECT_FALSE(Store(3, Chosen(tmp / "broken.png"), message));
    EXPECT_EQ(0u, message.find("画像変換エラー ")) << message;
    EXPECT_EQ("THREE", Field(3, "FLD_IMAGE"));
    EXPECT_FALSE(Store(3, Chosen(tmp / "p.tif"), message));
    EXPECT_EQ("THREE", Field(3, "FLD_IMAGE"));
    // Checked after both failures, since the failing way out has its own removal of the temporary
    // file.
    EXPECT_TRUE(TmpFiles().empty());
    EXPECT_TRUE(Store(3, TPictureState(), message)) << "nothing chosen";
    EXPECT_EQ("THREE", Field(3, "FLD_IMAGE"));
}

TEST_F(Pictures, TheKeptFileOfAttribute901Stays) {
    const std::string png = Picture("p.png", 40, 40, "PNG");
    const std::string kept = KeptJpegPath(folders, png, "2");
    std::string message;
    // The test never makes the Images folder; GazouToBlob has to create it before converting into
    // the kept path. Row 2 starts out null, so the bytes compared next can only come from this
    // call.
    ASSERT_TRUE(Store(2, Chosen(png), message, kept)) << message;
    EXPECT_EQ(kel::ReadBytes(kept), Field(2, "FLD_IMAGE"));
    EXPECT_EQ(tmp / "User/u1/Images/p.png2.jpg", kept);
}

TEST_F(Pictures, ATablesPicturesAreWrittenByKey) {
    // Changes row 2 behind the back of the open TblDB. The count of 3 below is reached only
    // because GazouIchiranHyouji opens the table again; the rows of SetUp hold just two pictures.
    Exec("update T_PIC set FLD_IMAGE = 'TWO' where FLD_KEY = 2");
    std::vector<std::string> rows;
    std::string message;
    ASSERT_TRUE(GazouIchiranHyouji(def, dm.TblDB, folders.imagesDir, message,
                                   [&](const std::string& f) { rows.push_back(f); }))
        << message;
    EXPECT_EQ("画像書出完了 : 3 件 ", message);
    EXPECT_EQ((std::vector<std::string>{"1.jpg", "2.jpg", "3.jpg"}), rows);
    EXPECT_EQ("OLD", kel::ReadBytes(folders.imagesDir + "/T_PIC/1.jpg"));
    EXPECT_EQ("THREE", kel::ReadBytes(folders.imagesDir + "/T_PIC/3.jpg"));
    TCltDef none;
    // Without an Image line there is no picture field, so the call ends before any row is visited
    // and the null `onRow` is not reached.
    ReadCltText("Control\tText\t1\t\t\t0\t%FLD_KEY\r\n", "n.clt", {}, none);
    EXPECT_FALSE(GazouIchiranHyouji(none, dm.TblDB, folders.imagesDir, message, nullptr));
    EXPECT_EQ(" 画像フィールド Not Found", message);
}

TEST_F(Pictures, ExportLinesUpTheTitleWithThePickedFields) {
    std::string err, message;
    ASSERT_TRUE(dm.IBQuery1.Prepare("select * from T_PIC order by FLD_KEY", err) && dm.IBQuery1.Execute(err)) << err;
    // FLD_NOTE is named twice and the key comes second: columns follow this list with its repeats,
    // not the order of the table.
    const std::vector<std::string> names = {"FLD_NOTE", "FLD_KEY", "FLD_NOTE", "FLD_IMAGE"},
                                   title = {"Note", "No", "Note", "Pic"};
    int written = 0;
    std::vector<int> progress;
    ASSERT_TRUE(WriteOutFromQuery(dm.IBQuery1, names, &title, tmp / "o.dat", message, written,
                                  [&](int n) { progress.push_back(n); }))
        << message;
    EXPECT_EQ(3, written);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), progress);
    // A tab inside a value becomes a blank and a line break "<BR>", so a value can't split a
    // column or a row. The null note and the picture column come out empty, and every column, the
    // last included, ends with a tab.
    EXPECT_EQ("Note\tNo\tNote\tPic\t\r\n"
              "x\t1\tx\t\t\r\n"
              "tab here<BR>next\t2\ttab here<BR>next\t\t\r\n"
              "\t3\t\t\t\r\n",
              kel::ReadBytes(tmp / "o.dat"));
    // An empty result: the title alone, 0 rows.
    ASSERT_TRUE(dm.IBQuery1.Prepare("select * from T_PIC where FLD_KEY > 10", err) && dm.IBQuery1.Execute(err));
    // Writes over the file of the first export; no trace of its three rows may remain.
    ASSERT_TRUE(WriteOutFromQuery(dm.IBQuery1, names, &title, tmp / "o.dat", message, written));
    EXPECT_EQ(0, written);
    EXPECT_EQ("Note\tNo\tNote\tPic\t\r\n", kel::ReadBytes(tmp / "o.dat"));
    // The folder "no/dir" does not exist, so the file can't be created and the message names the
    // whole path.
    EXPECT_FALSE(WriteOutFromQuery(dm.IBQuery1, names, nullptr, tmp / "no/dir/o.dat", message, written));
    EXPECT_EQ("Cannot Write " + tmp / "no/dir/o.dat", message);
}
