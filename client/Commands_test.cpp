// The record commands through the tool bar buttons of the main window,
// offscreen, with scripted answers: once on the sample entry's text record
// file, once on a table of an embedded database.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdlib>

#include "client/FeClient.h"
#include "client/FeSettei.h"
#include "platform/fs/Fs.h"
#include "shared/db/form/DBGrid.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"

namespace {

const std::string kDemoGuest = KEL_TESTDATA "/../../server/front/testdata/demo/User/Guest";

// Each test gets its own temporary tree and scripted dialogs. The members are initialized in the
// order of their declaration, so `tmp` must stay before `root`, and `root` before `home`.
class Commands : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    std::string home = root + "/Home";
    TScriptedDialogs dialogs;

    void SetUp() override {
        pfs::MakeDirs(home);
        pfs::MakeDirs(tmp / "config");
        // Set before Start runs the client, so the client finds this test's own configuration
        // folder in its environment.
        setenv("KELVODRA_CONFIG_DIR", (tmp / "config").c_str(), 1);
    }
    // Runs before the fixture's members are destroyed, so the client ends while the dialogs and
    // the folder still exist.
    void TearDown() override { EndMerrow(); }
    TFormClient* Start(const std::vector<std::string>& args) {
        TFormClient* c = StartMerrow(home, args);
        QCoreApplication::processEvents();
        return c;
    }
    template <class W>
    W* Find(QWidget* in, const char* name) {
        // The ASSERT macros need a function returning void, so a missing child is reported here
        // with EXPECT and null goes back to the caller.
        W* w = in->findChild<W*>(name);
        EXPECT_NE(nullptr, w) << name;
        return w;
    }
    void Click(TFormClient* c, const char* button) {
        QToolButton* b = Find<QToolButton>(c, button);
        // Qt ignores click() on a disabled button. Without this check a command that was never
        // enabled would show up only as a puzzling failure further on.
        ASSERT_TRUE(b->isEnabled()) << button;
        b->click();
    }
    // Null when the item's widget is not a one-line edit: items 3 and 6 of the sample entry are a
    // combo box and a memo, and the test casts those itself.
    static QLineEdit* LineEdit(TFormClient* c, int item) {
        return qobject_cast<QLineEdit*>(c->Panel().ItemWidget(item));
    }
};

std::vector<std::string> Keys(QTreeWidget* list) {
    std::vector<std::string> keys;
    for (int i = 0; i < list->topLevelItemCount(); ++i) keys.push_back(FromQt(list->topLevelItem(i)->text(0)));
    return keys;
}

TEST_F(Commands, TextSourceRegisterChangeDelete) {
    // The test registers, changes and deletes records, so it works on copies and leaves the sample
    // entry's files alone.
    for (const char* f : {"DB/Order.clt", "Data/Order.dat", "Entry/Order.ent"})
        kel::WriteBytes(root + "/User/Guest/" + f, kel::ReadBytes(kDemoGuest + "/" + f));
    const std::string data = root + "/User/Guest/Data/Order.dat";
    TFormClient* c = Start({"Guest", "Order"});
    auto* list = Find<QTreeWidget>(c, "LView");
    // The later steps rely on these two rows: the registered record gets key 0003 and stands at
    // row index 2.
    ASSERT_EQ(2, list->topLevelItemCount());

    // Register: the key after the highest, a pasted TAB a blank, the memo's
    // lines joined by "<BR>"; the list shows it and the screen is cleared.
    LineEdit(c, 2)->setText(ToQt("鈴木\t次郎"));
    qobject_cast<QComboBox*>(c->Panel().ItemWidget(3))->setEditText(ToQt("なし"));
    LineEdit(c, 4)->setText("2");
    qobject_cast<QPlainTextEdit*>(c->Panel().ItemWidget(6))->setPlainText("a\n  b");
    Click(c, "BtTouroku");
    EXPECT_TRUE(dialogs.Unexpected().empty());
    // Items 2, 3 and 4 follow the key. The empty field before the memo is item 5, which the test
    // leaves blank, and the memo's second line loses its leading blanks.
    EXPECT_NE(std::string::npos, kel::ReadBytes(data).find("0003\t鈴木 次郎\tなし\t2\t\ta<BR>b\r\n"))
        << kel::ReadBytes(data);
    EXPECT_EQ((std::vector<std::string>{"0001", "0002", "0003"}), Keys(list));
    EXPECT_EQ("", FromQt(LineEdit(c, 2)->text()));

    // Selecting a row shows it; a change writes the screen to that key.
    list->setCurrentItem(list->topLevelItem(2));
    EXPECT_EQ(ToQt("鈴木 次郎"), LineEdit(c, 2)->text());
    // The "<BR>" is a line break again on the screen, but the blanks dropped at registration do
    // not come back.
    EXPECT_EQ("a\nb", qobject_cast<QPlainTextEdit*>(c->Panel().ItemWidget(6))->toPlainText());
    LineEdit(c, 2)->setText(ToQt("鈴木三郎"));
    Click(c, "BtHenkou");
    EXPECT_NE(std::string::npos, kel::ReadBytes(data).find("0003\t鈴木三郎\tなし"));
    EXPECT_EQ("変更完了 : 1 件", c->PanelText(3));
    // The list row is updated along with the file; no reload is asked for here.
    EXPECT_EQ(ToQt("鈴木三郎"), list->topLevelItem(2)->text(1));

    // Delete after "削除ＯＫ？": the list is shown again...
    dialogs.AnswerNext(idYes);
    // The confirmation is asked during the click, so its answer has to be queued beforehand.
    Click(c, "BtSakujo");
    EXPECT_EQ(std::string::npos, kel::ReadBytes(data).find("0003\t"));
    EXPECT_EQ((std::vector<std::string>{"0001", "0002"}), Keys(list));
    // ...unless "削除後に再表示を行う" is off; a "No" deletes nothing.
    FormSetteiWindow()->findChild<QCheckBox*>("CkAfterDel")->click();
    // Row index 1 is key 0002. The selection survives the "No", so the second delete needs no new
    // one.
    list->setCurrentItem(list->topLevelItem(1));
    dialogs.AnswerNext(idNo);
    Click(c, "BtSakujo");
    EXPECT_NE(std::string::npos, kel::ReadBytes(data).find("0002\t"));
    dialogs.AnswerNext(idYes);
    Click(c, "BtSakujo");
    EXPECT_EQ(std::string::npos, kel::ReadBytes(data).find("0002\t"));
    // With the redisplay off the list still shows 0002, although the line before proves that the
    // record has left the file.
    EXPECT_EQ((std::vector<std::string>{"0001", "0002"}), Keys(list));
}

TEST_F(Commands, DatabaseSourceRegisterChangeDelete) {
    const std::string db = tmp / "db/order.gdb";
    pfs::MakeDirs(tmp / "db");
    std::string err;
    ASSERT_TRUE(fb::CreateDatabase(db, "SYSDBA", "", err)) << err;
    {
        // The inner block ends the life of this connection before the client opens the same
        // database.
        fb::Database d;
        ASSERT_TRUE(d.Connect(db, "SYSDBA", "masterkey", err)) << err;
        // The table is committed on its own, since Firebird lets a later statement use a new table
        // only after the commit.
        ASSERT_TRUE(d.ExecSQL("create table T_ORDER (FLD_KEY integer not null primary key, "
                              "FLD_001 varchar(30), FLD_002 varchar(30))", err) && d.Commit(err)) << err;
        ASSERT_TRUE(d.ExecSQL("insert into T_ORDER values (1, 'One', null)", err) && d.Commit(err)) << err;
    }
    // The connection line names the database file, table and user and leaves server and password
    // empty. Items 2 and 3 are the edits for FLD_001 and FLD_002, and "NOLIST" 3 hides the third
    // column, which is grid column 2.
    kel::WriteBytes(root + "/User/u1/DB/Shop.clt",
                    "DBTYPE\t1\t\t" + db + "\tT_ORDER\tSYSDBA\t\t\r\n"
                    "Control\tSubmit\t\t\t\t1\t\r\nControl\tSubmit\t\t\t\t18\t\r\nControl\tSubmit\t\t\t\t8\t\r\n"
                    "Control\tText\t1\t\t\t0\t%key\r\n"
                    "Text\t0\t2\t10\t10\t20\t100\t\t%FLD_001\t0\t\t\t\r\n"
                    "Text\t1\t3\t10\t40\t20\t100\t\t%FLD_002\t0\t\t\t\r\n"
                    "disp\t1\tkey\tkey\t\t\t30\tNo\t\t\r\n"
                    "disp\t2\tn\tn\t\t\t60\tName\t\t\r\n"
                    "disp\t3\tm\tm\t\t\t60\tMemo\t\t\r\nNOLIST\t3\r\n");
    TFormClient* c = Start({"u1", "Shop"});
    Click(c, "BtConnect");
    ASSERT_EQ("ＤＢオープン完了", c->PanelText(3));
    EXPECT_EQ("T_ORDER", FromQt(Find<QComboBox>(c, "ComboTable")->currentText()));
    auto* grid = Find<TDBGrid>(c, "DBGridQ");
    auto* notebook = Find<QStackedWidget>(c, "Notebook");

    // Register with the typed key 15: the grid shows the new row.
    Find<QLineEdit>(c, "EditKEY")->setText("15");
    LineEdit(c, 2)->setText("Alpha");
    Click(c, "BtTouroku");
    EXPECT_TRUE(dialogs.Unexpected().empty());
    EXPECT_EQ("登録完了 :15", c->PanelText(3));
    EXPECT_EQ(notebook->indexOf(grid), notebook->currentIndex());
    // The table now holds keys 1 and 15, yet one row is expected: after a registration the grid
    // shows just the new record.
    ASSERT_EQ(1, grid->model()->rowCount());
    EXPECT_EQ("Alpha", grid->model()->index(0, 1).data().toString());
    EXPECT_EQ(0, grid->columnWidth(2)) << "a hidden column is 0 wide";

    // All rows; selecting row 15 shows it; a change rewrites it.
    Click(c, "BtAllDisp");
    ASSERT_EQ(2, grid->model()->rowCount());
    // Row 0 is key 1 and row 1 is key 15.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    EXPECT_EQ("Alpha", LineEdit(c, 2)->text());
    LineEdit(c, 2)->setText("Beta");
    Click(c, "BtHenkou");
    EXPECT_EQ("変更完了", c->PanelText(3));
    // Still two rows, so the change has replaced the record and not added another.
    ASSERT_EQ(2, grid->model()->rowCount());
    EXPECT_EQ("Beta", grid->model()->index(1, 1).data().toString());

    // Delete it after the confirmation: the grid lists what is left.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    dialogs.AnswerNext(idYes);
    Click(c, "BtSakujo");
    EXPECT_EQ("削除完了 :15", c->PanelText(3));
    ASSERT_EQ(1, grid->model()->rowCount());
    // The remaining row is key 1, inserted before the client started, so the delete took only the
    // selected record.
    EXPECT_EQ("1", grid->model()->index(0, 0).data().toString());
    Click(c, "BtKaijo");
    EXPECT_EQ("データベース解除完了", c->PanelText(3));
}

}  // namespace
