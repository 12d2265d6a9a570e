// The record client started as the program starts it, offscreen, on a
// temporary system root with its own settings folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdlib>
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <thread>

#include "client/ClientShared.h"
#include "client/ConnectPage.h"
#include "client/MerrowStart.h"
#include "client/FeClient.h"
#include "client/FeOut.h"
#include "client/FeSettei.h"
#include "platform/browser/BrowserHost.h"
#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
#include "platform/registry/Registry.h"
#include "shared/core/pgTextDB.h"
#include "shared/db/DM.h"
#include "shared/db/form/DBGrid.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeImage.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/SPIs.h"
#include "shared/gui/SmallForms.h"
#include "shared/gui/QtText.h"
#include "shared/testing/FreePort.h"
#include "shared/testing/DemoServer.h"
#include "shared/testing/FrontCgi.h"
#include "shared/testing/HelpPages.h"
#include "shared/testing/PeerProcess.h"
#include "shared/testing/TempDir.h"

namespace {

const std::string kDemoGuest = KEL_TESTDATA "/../../server/front/testdata/demo/User/Guest";

class Merrow : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    std::string home = root + "/Home";
    TScriptedDialogs dialogs;

    void SetUp() override {
        pfs::MakeDirs(home);
        pfs::MakeDirs(tmp / "config");
        setenv("KELVODRA_CONFIG_DIR", (tmp / "config").c_str(), 1);
    }
    void TearDown() override { EndMerrow(); }

    void CopyGuest() {
        for (const char* f : {"DB/Order.clt", "Data/Order.dat", "Entry/Order.ent"})
            kel::WriteBytes(root + "/User/Guest/" + f, kel::ReadBytes(kDemoGuest + "/" + f));
    }
    // The layout "Shop" of the user u1 on the table T_ORDER (the key and two
    // text fields, the third hidden in the grids) of an embedded database
    // tmp/db/order.gdb holding the one row `row`; the register, change and
    // delete actions are on. Another layout name and database file make
    // another such pair.
    void ShopOnDatabase(const std::string& row, const std::string& layout = "Shop",
                        const std::string& dbFile = "db/order.gdb") {
        const std::string db = tmp / dbFile;
        pfs::MakeDirs(pfs::DirName(db));
        std::string err;
        ASSERT_TRUE(fb::CreateDatabase(db, "SYSDBA", "", err)) << err;
        fb::Database d;
        ASSERT_TRUE(d.Connect(db, "SYSDBA", "masterkey", err)) << err;
        ASSERT_TRUE(fb::ExecSQL(d, "create table T_ORDER (FLD_KEY integer not null primary key, "
                              "FLD_001 varchar(30), FLD_002 varchar(30))", err) && d.Commit(err)) << err;
        ASSERT_TRUE(fb::ExecSQL(d, "insert into T_ORDER values (" + row + ")", err) && d.Commit(err)) << err;
        kel::WriteBytes(root + "/User/u1/DB/" + layout + ".clt",
                        "DBTYPE\t1\t\t" + db + "\tT_ORDER\tSYSDBA\t\t\r\n"
                        "Control\tSubmit\t\t\t\t1\t\r\nControl\tSubmit\t\t\t\t18\t\r\nControl\tSubmit\t\t\t\t8\t\r\n"
                        "Control\tText\t1\t\t\t0\t%key\r\n"
                        "Text\t0\t2\t10\t10\t20\t100\t\t%FLD_001\t0\t\t\t\r\n"
                        "Text\t1\t3\t10\t40\t20\t100\t\t%FLD_002\t0\t\t\t\r\n"
                        "disp\t1\tkey\tkey\t\t\t30\tNo\t\t\r\n"
                        "disp\t2\tn\tn\t\t\t60\tName\t\t\r\n"
                        "disp\t3\tm\tm\t\t\t60\tMemo\t\t\r\nNOLIST\t3\r\n");
    }
    TFormClient* Start(const std::vector<std::string>& args) {
        TFormClient* c = StartMerrow(home, args);
        QCoreApplication::processEvents();
        return c;
    }
    template <class W>
    W* Find(QWidget* in, const char* name) {
        W* w = in->findChild<W*>(name);
        EXPECT_NE(nullptr, w) << name;
        return w;
    }
};

TEST_F(Merrow, WithoutUserOrEntryTheFirstDisplayOpensTheFileDialog) {
    TFormClient* c = Start({});
    EXPECT_EQ(ToQt("Kelvodra クライアント　アプリケーション"), c->windowTitle());
    EXPECT_EQ("", c->User());
    EXPECT_EQ("", c->Entry());
    ASSERT_EQ(1u, dialogs.Shown().size());
    EXPECT_EQ("開く", dialogs.Shown()[0]);
    // The resting state: only "条件" and "ﾃﾞｰﾀﾍﾞｰｽ検索" of the tabs, the
    // latter active; no debug menu; no record command; "解除" and "書出" off.
    auto* tabs = Find<QTabWidget>(c, "PageCon");
    std::string visible;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i)) visible += FromQt(tabs->tabText(i)) + "|";
    EXPECT_EQ("条件|ﾃﾞｰﾀﾍﾞｰｽ検索|", visible);
    EXPECT_EQ(ToQt("ﾃﾞｰﾀﾍﾞｰｽ検索"), tabs->tabText(tabs->currentIndex()));
    EXPECT_FALSE(Find<QMenu>(c, "MenuDebug")->menuAction()->isVisible());
    for (const char* off : {"BtTouroku", "BtHenkou", "BtSakujo", "BtKaijo", "BtKakidashi"})
        EXPECT_FALSE(Find<QToolButton>(c, off)->isEnabled()) << off;
    EXPECT_TRUE(Find<QToolButton>(c, "BtConnect")->isEnabled());
    EXPECT_TRUE(c->acceptDrops());

    // The connection page offers the user name but never shows a password:
    // a box left empty connects with the layout's password, else the data
    // manager's remembered one, else the configured default.
    EXPECT_EQ(ToQt("SYSDBA"), Find<QLineEdit>(c, "EditDBUser")->text());
    EXPECT_EQ(QString(), Find<QLineEdit>(c, "EditDBPass")->text());
    auto* page = static_cast<TConnectPage*>(Find<QWidget>(c, "PageSetup"));
    EXPECT_EQ("", page->Connection().password);
    reg::TRegIniFile(reg::RegKey::Kelvodra).WriteString("Database", "DefaultPassword", "vorgabe");
    EXPECT_EQ("vorgabe", page->Connection().password);
    TCltSource source;
    source.password = "eigen";
    page->SetSource(source);
    EXPECT_EQ(QString(), Find<QLineEdit>(c, "EditDBPass")->text());
    EXPECT_EQ("eigen", page->Connection().password);
    Find<QLineEdit>(c, "EditDBPass")->setText("getippt");
    EXPECT_EQ("getippt", page->Connection().password);
}

// A text source without the automatic start: the layout is read, the
// connection page shown and nothing read from the data file.
TEST_F(Merrow, WithoutTheAutomaticStartATextSourceShowsTheSetupPageOnly) {
    CopyGuest();
    reg::TRegIniFile(reg::RegKey::Common).WriteBool("Setting", "fmClient.CkAuto", false);
    TFormClient* c = Start({"Guest", "Order"});
    EXPECT_EQ(root + "/User/Guest/Data/Order.dat", c->DataFile());
    auto* notebook = Find<QStackedWidget>(c, "Notebook");
    EXPECT_EQ(notebook->indexOf(Find<QWidget>(c, "PageSetup")), notebook->currentIndex());
    EXPECT_EQ(0, Find<QTreeWidget>(c, "LView")->topLevelItemCount());
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

TEST_F(Merrow, ArgumentsWinOverAutoDatAndTheCloseWritesThem) {
    kel::WriteBytes(home + "/Auto.dat", "u2\te2\r\n");
    TFormClient* c = Start({"u1", "e1"});
    EXPECT_EQ("u1", c->User());
    EXPECT_EQ("e1", c->Entry());
    EXPECT_EQ(root + "/User/u1", c->UserDir());
    EXPECT_EQ("レイアウト e1.clt がまだありません", c->PanelText(3));
    c->close();
    EXPECT_EQ("u1\te1\r\n", kel::ReadBytes(home + "/Auto.dat"));
}

TEST_F(Merrow, PasswordAndHistoryInTheRegistry) {
    {
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        r.WriteString("Setup", "fmClientMenuRireki0", "a");
        r.WriteString("Setup", "fmClientMenuRireki1", "b");
    }
    TFormClient* c = Start({});
    std::vector<QString> shown;
    int hidden = 0;
    for (int i = 0; i < 10; ++i) {
        QAction* a = c->findChild<QAction*>(QString("MenuRireki%1").arg(i));
        ASSERT_NE(nullptr, a);
        if (a->isVisible()) shown.push_back(a->text());
        else ++hidden;
    }
    EXPECT_EQ((std::vector<QString>{ToQt("1    a"), ToQt("2    b")}), shown);
    EXPECT_EQ(8, hidden);
    Find<QLineEdit>(c, "EditPassword")->setText("topsecret");
    {
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        r.WriteString("Setup", "fmClientMenuRireki0", "");
        r.WriteString("Setup", "fmClientMenuRireki1", "");
    }
    c->close();
    const std::string ini = kel::ReadBytes(reg::IniPath(reg::RegKey::Kelvodra));
    EXPECT_EQ(std::string::npos, ini.find("topsecret"));
    EXPECT_NE(std::string::npos, ini.find("fmEntry.EditPassword=KS1:"));
    // The close writes the history back from number 0 up.
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    EXPECT_EQ("a|b|", r.ReadString("Setup", "fmClientMenuRireki0", "") + "|" +
                          r.ReadString("Setup", "fmClientMenuRireki1", "") + "|" +
                          r.ReadString("Setup", "fmClientMenuRireki2", ""));
}

TEST_F(Merrow, SettingsWindowOptions) {
    SetTextDBFileOrder(0);
    Start({});
    TFormSettei* s = FormSetteiWindow();
    ASSERT_NE(nullptr, s);
    for (const char* name : {"CheckAuto", "CheckZokusei", "CkZenken", "CkAfterDel", "CkWakusen", "CkStretch",
                             "CkMuseigen", "CkFileOrder", "CkDispOrder"})
        EXPECT_TRUE(Find<QCheckBox>(s, name)->isChecked()) << name;
    EXPECT_FALSE(Find<QCheckBox>(s, "CkMail")->isEnabled());
    EXPECT_EQ(1, TextDBFileOrder());
    // "無制限" hides the page size.
    s->show();
    EXPECT_TRUE(Find<QSpinBox>(s, "SpKen")->isHidden());
    Find<QCheckBox>(s, "CkMuseigen")->click();
    EXPECT_FALSE(Find<QSpinBox>(s, "SpKen")->isHidden());
    EXPECT_FALSE(Find<QLabel>(s, "LabelKen")->isHidden());
    // "降順" of the file order off and cancelled: this run writes ascending...
    Find<QCheckBox>(s, "CkFileOrder")->click();
    Find<QPushButton>(s, "Button2")->click();
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(0, TextDBFileOrder());
    EndMerrow();
    // ...the next run descending again, as nothing was saved.
    Start({});
    EXPECT_EQ(1, TextDBFileOrder());
    EXPECT_TRUE(Find<QCheckBox>(FormSetteiWindow(), "CkFileOrder")->isChecked());
    // Saved, the change holds in the next run.
    Find<QCheckBox>(FormSetteiWindow(), "CkDispOrder")->click();
    Find<QPushButton>(FormSetteiWindow(), "Button1")->click();
    EndMerrow();
    Start({});
    EXPECT_FALSE(Find<QCheckBox>(FormSetteiWindow(), "CkDispOrder")->isChecked());
}

// The sample entry: the input panel at the designer's geometry and, with the
// text source and the automatic start, the first page of its records.
TEST_F(Merrow, SampleEntryBuildsItsPanelAndListsItsRecords) {
    CopyGuest();
    TFormClient* c = Start({"Guest", "Order"});
    EXPECT_TRUE(dialogs.Unexpected().empty());
    EXPECT_EQ(root + "/User/Guest/Data/Order.dat", c->DataFile());
    QWidget* body = Find<QWidget>(c, "PanelBody");
    QLineEdit* name = qobject_cast<QLineEdit*>(c->Panel().ItemWidget(2));
    ASSERT_NE(nullptr, name);
    EXPECT_EQ(body, name->parentWidget());
    EXPECT_EQ(QRect(130, 38, 240, 22), name->geometry());
    EXPECT_EQ(2, name->property("tag").toInt());
    auto* item = qobject_cast<QComboBox*>(c->Panel().ItemWidget(3));
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(5, item->count());
    QLineEdit* caption = Find<QLineEdit>(body, "Caption1");
    EXPECT_EQ(ToQt("お名前"), caption->text());
    EXPECT_TRUE(caption->isReadOnly());
    EXPECT_EQ(ToQt("ご注文"), Find<QLabel>(c, "PanelTitle")->text());
    // The list: first page, one column per "disp" line.
    QTreeWidget* list = Find<QTreeWidget>(c, "LView");
    EXPECT_EQ(0, Find<QStackedWidget>(c, "Notebook")->currentIndex());
    EXPECT_EQ(6, list->columnCount());
    ASSERT_EQ(2, list->topLevelItemCount());
    EXPECT_EQ(ToQt("山田太郎"), list->topLevelItem(0)->text(1));
    EXPECT_EQ(ToQt("お名前"), list->headerItem()->text(1));
    // Action codes 1, 18 and 8 enable register, change and delete.
    EXPECT_TRUE(c->Definition().buttons.sakujo);
    EXPECT_TRUE(Find<QToolButton>(c, "BtSakujo")->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>(c, "EditPassword")->isHidden());
    // The history holds the layout.
    EXPECT_EQ(ToQt("1    Guest    / Order(&1)"), c->findChild<QAction*>("MenuRireki0")->text());
    // The log window has no suppression item.
    EXPECT_EQ(nullptr, EnsureFormMemo()->MenuLogStop());
}

TEST_F(Merrow, OpenDialogReadsTheChosenLayoutAndShowsThePasswordEdit) {
    kel::WriteBytes(root + "/User/u1/DB/Shop.clt", kel::ReadBytes(KEL_TESTDATA "/Writer.clt"));
    kel::WriteBytes(root + "/User/u1/Data/shop.dat", "0001\tpic.jpg\r\n");
    kel::WriteBytes(home + "/Auto.dat", "u1\t\r\n");
    dialogs.PathNext(root + "/User/u1/DB/Shop.clt");
    TFormClient* c = Start({});
    EXPECT_EQ(root + "/User/u1/DB", dialogs.LastDir());
    EXPECT_EQ("Shop", c->Entry());
    c->show();
    // Code 20 shows the password edit.
    EXPECT_FALSE(Find<QLineEdit>(c, "EditPassword")->isHidden());
    // The hidden Text item and the Output live on the hidden system panel;
    // item 1 is the key edit.
    QWidget* system = Find<QWidget>(c, "PanelSystem");
    EXPECT_EQ(system, c->Panel().ItemWidget(7)->parentWidget());
    EXPECT_EQ(Find<QLineEdit>(c, "EditKEY"), c->Panel().ItemWidget(1));
    EXPECT_EQ(1, Find<QTreeWidget>(c, "LView")->topLevelItemCount());
    // A name from the dialog that is no bare name reads nothing.
    dialogs.PathNext(root + "/User/u1/DB/..clt");
    c->BtOpenClick();
    EXPECT_EQ("Shop", c->Entry());
    ASSERT_FALSE(dialogs.Shown().empty());
}

// The record commands through the tool bar buttons, with scripted answers:
// once on the sample entry's text record file, once on a table of an
// embedded database.
void Click(QWidget* c, const char* button) {
    QToolButton* b = c->findChild<QToolButton*>(button);
    ASSERT_TRUE(b && b->isEnabled()) << button;
    b->click();
}

QLineEdit* LineEdit(TFormClient* c, int item) { return qobject_cast<QLineEdit*>(c->Panel().ItemWidget(item)); }

std::vector<std::string> Keys(QTreeWidget* list) {
    std::vector<std::string> keys;
    for (int i = 0; i < list->topLevelItemCount(); ++i) keys.push_back(FromQt(list->topLevelItem(i)->text(0)));
    return keys;
}

TEST_F(Merrow, TextSourceRegisterChangeDelete) {
    CopyGuest();
    const std::string data = root + "/User/Guest/Data/Order.dat";
    TFormClient* c = Start({"Guest", "Order"});
    auto* list = Find<QTreeWidget>(c, "LView");
    ASSERT_EQ(2, list->topLevelItemCount());

    // Register: the key after the highest, a pasted TAB a blank, the memo's
    // lines joined by "<BR>"; the list shows it and the screen is cleared.
    LineEdit(c, 2)->setText(ToQt("鈴木\t次郎"));
    qobject_cast<QComboBox*>(c->Panel().ItemWidget(3))->setEditText(ToQt("なし"));
    LineEdit(c, 4)->setText("2");
    qobject_cast<QPlainTextEdit*>(c->Panel().ItemWidget(6))->setPlainText("a\n  b");
    Click(c, "BtTouroku");
    EXPECT_TRUE(dialogs.Unexpected().empty());
    EXPECT_NE(std::string::npos, kel::ReadBytes(data).find("0003\t鈴木 次郎\tなし\t2\t\ta<BR>b\r\n"))
        << kel::ReadBytes(data);
    EXPECT_EQ((std::vector<std::string>{"0001", "0002", "0003"}), Keys(list));
    EXPECT_EQ("", FromQt(LineEdit(c, 2)->text()));

    // Selecting a row shows it; a change writes the screen to that key.
    list->setCurrentItem(list->topLevelItem(2));
    EXPECT_EQ(ToQt("鈴木 次郎"), LineEdit(c, 2)->text());
    EXPECT_EQ("a\nb", qobject_cast<QPlainTextEdit*>(c->Panel().ItemWidget(6))->toPlainText());
    LineEdit(c, 2)->setText(ToQt("鈴木三郎"));
    // "画面消去(&E)" empties the screen and puts the focus on one-line input
    // number 1 (counted from 0): item 2's, though item 1's is shown before it.
    Click(c, "BtShoukyo");
    EXPECT_EQ("", FromQt(LineEdit(c, 2)->text()));
    ASSERT_TRUE(LineEdit(c, 1)->isVisible());
    EXPECT_EQ(LineEdit(c, 2), c->focusWidget());
    list->setCurrentItem(nullptr);
    list->setCurrentItem(list->topLevelItem(2));
    LineEdit(c, 2)->setText(ToQt("鈴木三郎"));
    Click(c, "BtHenkou");
    EXPECT_NE(std::string::npos, kel::ReadBytes(data).find("0003\t鈴木三郎\tなし"));
    EXPECT_EQ("変更完了 : 1 件", c->PanelText(3));
    EXPECT_EQ(ToQt("鈴木三郎"), list->topLevelItem(2)->text(1));

    // Delete after "削除ＯＫ？": the list is shown again...
    dialogs.AnswerNext(idYes);
    Click(c, "BtSakujo");
    EXPECT_EQ(std::string::npos, kel::ReadBytes(data).find("0003\t"));
    EXPECT_EQ((std::vector<std::string>{"0001", "0002"}), Keys(list));
    // ...unless "削除後に再表示を行う" is off; a "No" deletes nothing.
    FormSetteiWindow()->findChild<QCheckBox*>("CkAfterDel")->click();
    list->setCurrentItem(list->topLevelItem(1));
    dialogs.AnswerNext(idNo);
    Click(c, "BtSakujo");
    EXPECT_NE(std::string::npos, kel::ReadBytes(data).find("0002\t"));
    dialogs.AnswerNext(idYes);
    Click(c, "BtSakujo");
    EXPECT_EQ(std::string::npos, kel::ReadBytes(data).find("0002\t"));
    EXPECT_EQ((std::vector<std::string>{"0001", "0002"}), Keys(list));
}

TEST_F(Merrow, DatabaseSourceRegisterChangeDelete) {
    ASSERT_NO_FATAL_FAILURE(ShopOnDatabase("1, 'One', null"));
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
    ASSERT_EQ(1, grid->model()->rowCount());
    EXPECT_EQ("Alpha", grid->model()->index(0, 1).data().toString());
    EXPECT_EQ(0, grid->columnWidth(2)) << "a hidden column is 0 wide";

    // All rows; selecting row 15 shows it; a change rewrites it.
    Click(c, "BtAllDisp");
    ASSERT_EQ(2, grid->model()->rowCount());
    grid->setCurrentIndex(grid->model()->index(1, 0));
    EXPECT_EQ("Alpha", LineEdit(c, 2)->text());
    LineEdit(c, 2)->setText("Beta");
    Click(c, "BtHenkou");
    EXPECT_EQ("変更完了", c->PanelText(3));
    ASSERT_EQ(2, grid->model()->rowCount());
    EXPECT_EQ("Beta", grid->model()->index(1, 1).data().toString());

    // Delete it after the confirmation: the grid lists what is left.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    dialogs.AnswerNext(idYes);
    Click(c, "BtSakujo");
    EXPECT_EQ("削除完了 :15", c->PanelText(3));
    ASSERT_EQ(1, grid->model()->rowCount());
    EXPECT_EQ("1", grid->model()->index(0, 0).data().toString());
    Click(c, "BtKaijo");
    EXPECT_EQ("データベース解除完了", c->PanelText(3));
}

// Enter in either key edit calls the record up: the row of the database
// source, the record of the text source (whose typed screen stays when the
// key is unknown).
TEST_F(Merrow, EnterInTheKeyEditsCallsTheRecordUp) {
    CopyGuest();
    TFormClient* c = Start({"Guest", "Order"});
    auto* keyText = Find<QLineEdit>(c, "EditKeyText");
    auto* key = Find<QLineEdit>(c, "EditKEY");
    auto* list = Find<QTreeWidget>(c, "LView");
    ASSERT_EQ(2, list->topLevelItemCount());
    const QString name1 = list->topLevelItem(0)->text(1), name2 = list->topLevelItem(1)->text(1);
    ASSERT_NE(name1, name2);
    keyText->setText("0002");
    QTest::keyClick(keyText, Qt::Key_Return);
    EXPECT_EQ(name2, LineEdit(c, 2)->text());
    key->setText("1");
    QTest::keyClick(key, Qt::Key_Return);
    EXPECT_EQ(name1, LineEdit(c, 2)->text());
    EXPECT_EQ("呼出完了", c->PanelText(3));
    key->setText("99");
    QTest::keyClick(key, Qt::Key_Return);
    EXPECT_EQ("Not Found :0099", c->PanelText(3));
    EXPECT_EQ(name1, LineEdit(c, 2)->text()) << "the screen stays";
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

TEST_F(Merrow, EnterInTheKeyTextEditCallsTheDatabaseRowUp) {
    ASSERT_NO_FATAL_FAILURE(ShopOnDatabase("1, 'One', null"));
    TFormClient* c = Start({"u1", "Shop"});
    Click(c, "BtConnect");
    ASSERT_EQ("ＤＢオープン完了", c->PanelText(3));
    auto* keyText = Find<QLineEdit>(c, "EditKeyText");
    LineEdit(c, 2)->setText("typed");
    keyText->setText("1");
    QTest::keyClick(keyText, Qt::Key_Return);
    EXPECT_EQ("1", Find<QLineEdit>(c, "EditKEY")->text());
    EXPECT_EQ("One", LineEdit(c, 2)->text());
    Click(c, "BtKaijo");
}

// The database source's connection: at the first display with the automatic
// start, a failed connect, the table box, the refresh, and hidden grid
// columns that a mouse move over the grid makes 0 wide again.
TEST_F(Merrow, DatabaseConnectionAtStartTableBoxAndHiddenColumns) {
    ASSERT_NO_FATAL_FAILURE(ShopOnDatabase("7, 'Seven', 'x'"));
    TFormClient* c = Start({"u1", "Shop"});
    EXPECT_TRUE(dialogs.Unexpected().empty());
    auto* connect = Find<QToolButton>(c, "BtConnect");
    auto* kaijo = Find<QToolButton>(c, "BtKaijo");
    auto* grid = Find<TDBGrid>(c, "DBGridQ");
    auto* notebook = Find<QStackedWidget>(c, "Notebook");
    // Connected at the first display: all rows, the first one on the screen.
    EXPECT_TRUE(connect->isChecked());
    EXPECT_EQ(notebook->indexOf(grid), notebook->currentIndex());
    ASSERT_EQ(1, grid->model()->rowCount());
    EXPECT_EQ("Seven", LineEdit(c, 2)->text());
    EXPECT_EQ("T_ORDER", c->PanelText(2));

    // A hidden column dragged wider is 0 wide again once the mouse moves.
    grid->setColumnWidth(2, 50);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &move);
    EXPECT_EQ(0, grid->columnWidth(2));
    EXPECT_NE(0, grid->columnWidth(1));

    // The table box: OPEN shows the table grid, CLOSE closes the table.
    Find<QPushButton>(c, "BtOpenTable")->click();
    EXPECT_EQ("オープンＯＫ", c->PanelText(3));
    EXPECT_EQ(notebook->indexOf(Find<TDBGrid>(c, "DBGridT")), notebook->currentIndex());
    Find<QPushButton>(c, "BtCloseTable")->click();
    EXPECT_EQ("CLOSE", c->PanelText(3));
    c->findChild<QAction*>("MenuRefresh")->trigger();
    EXPECT_EQ("データベース　リフレッシュ完了", c->PanelText(3));
    c->findChild<QAction*>("MenuSetsuzoku")->trigger();
    EXPECT_EQ(notebook->indexOf(Find<QWidget>(c, "PageSetup")), notebook->currentIndex());
    // "ﾃﾞｰﾀﾍﾞｰｽ名" starts in the database file's folder.
    dialogs.PathNext(tmp / "db/other.gdb");
    Find<QPushButton>(c, "BtDBName")->click();
    EXPECT_EQ(tmp / "db", dialogs.LastDir());
    EXPECT_EQ(ToQt(tmp / "db/other.gdb"), Find<QLineEdit>(c, "EditDBFile")->text());

    // A connect the engine refuses (the embedded engine takes any password,
    // so a server nobody listens on stands for a wrong one).
    c->Records().BtKaijoClick();
    Find<QLineEdit>(c, "EditServer")->setText(ToQt("127.0.0.1/" + std::to_string(kel::FreeLoopbackPort())));
    Find<QLineEdit>(c, "EditDBPass")->setText("wrong");
    connect->click();
    EXPECT_EQ("ＤＢオープン失敗", c->PanelText(3));
    EXPECT_FALSE(connect->isChecked());
    EXPECT_TRUE(kaijo->isChecked());
    EXPECT_TRUE(Find<QWidget>(c, "GroupTable")->isHidden());
    EXPECT_EQ(std::string::npos, FromQt(EnsureFormMemo()->MemoLog()->toPlainText()).find("wrong"))
        << "the password is not logged";
}

// The keys of T_ORDER in a database, read by a connection of its own.
std::string OrderKeys(const std::string& db) {
    fb::Database d;
    std::string err, keys;
    if (!d.Connect(db, "SYSDBA", "masterkey", err)) return "<" + err + ">";
    fb::Statement s(d);
    if (!s.Prepare("select FLD_KEY from T_ORDER order by FLD_KEY", err) || !s.Execute(err)) return "<" + err + ">";
    while (s.Fetch(err) == fb::Statement::Fetched::Row) keys += (keys.empty() ? "" : " ") + s.AsText(0);
    return keys;
}

// Two layouts on two databases: opening the second while connected to the
// first lets the first go, so a register lands in the second; the navigator
// walks the shown result; a layout that can no longer be read lets the
// database go and shows the connection page.
TEST_F(Merrow, OpeningALayoutWhileConnectedWritesIntoItsOwnDatabase) {
    ASSERT_NO_FATAL_FAILURE(ShopOnDatabase("1, 'One', null"));
    ASSERT_NO_FATAL_FAILURE(ShopOnDatabase("2, 'Two', null", "Other", "db2/other.gdb"));
    TFormClient* c = Start({"u1", "Shop"});
    auto* connect = Find<QToolButton>(c, "BtConnect");
    ASSERT_TRUE(connect->isChecked());
    dialogs.PathNext(root + "/User/u1/DB/Other.clt");
    Click(c, "BtOpen");
    EXPECT_EQ("Other", c->Entry());
    EXPECT_TRUE(connect->isChecked());
    Find<QLineEdit>(c, "EditKEY")->setText("20");
    LineEdit(c, 2)->setText("Twenty");
    Click(c, "BtTouroku");
    EXPECT_EQ("登録完了 :20", c->PanelText(3));
    EXPECT_EQ("2 20", OrderKeys(tmp / "db2/other.gdb"));
    EXPECT_EQ("1", OrderKeys(tmp / "db/order.gdb"));

    // The navigator moves the grid's current row and the screen with it.
    auto* nav = Find<QWidget>(c, "DBNavigator");
    auto* grid = Find<TDBGrid>(c, "DBGridQ");
    Click(c, "BtAllDisp");
    ASSERT_EQ(2, grid->model()->rowCount());
    ASSERT_TRUE(nav->isEnabled());
    Find<QToolButton>(nav, "BtLast")->click();
    EXPECT_EQ(1, grid->currentIndex().row());
    EXPECT_EQ("Twenty", LineEdit(c, 2)->text());
    Find<QToolButton>(nav, "BtPrior")->click();
    EXPECT_EQ(0, grid->currentIndex().row());
    EXPECT_EQ("Two", LineEdit(c, 2)->text());

    pfs::RemoveFile(root + "/User/u1/DB/Other.clt");
    Find<QPushButton>(c, "BtRead")->click();
    EXPECT_EQ("レイアウト Other.clt がまだありません", c->PanelText(3));
    EXPECT_FALSE(connect->isChecked());
    EXPECT_FALSE(nav->isEnabled());
    auto* notebook = Find<QStackedWidget>(c, "Notebook");
    EXPECT_EQ(notebook->indexOf(Find<QWidget>(c, "PageSetup")), notebook->currentIndex());
}

// The source choice: the text source disables BtConnect and, on a database
// layout, has no data file to write into; the database source enables
// BtConnect and writes into the table again.
TEST_F(Merrow, TheSourceChoiceSwitchesTheSourceKind) {
    CopyGuest();
    ASSERT_NO_FATAL_FAILURE(ShopOnDatabase("1, 'One', null"));
    const std::string data = root + "/User/Guest/Data/Order.dat";
    const std::string before = kel::ReadBytes(data);
    // A text layout read first leaves its data file in the text record
    // database; the database layout read next must not write there.
    TFormClient* c = Start({"Guest", "Order"});
    Find<QLineEdit>(c, "EditUser")->setText("u1");
    Find<QLineEdit>(c, "EditParm")->setText("Shop");
    Find<QPushButton>(c, "BtExec")->click();
    auto* connect = Find<QToolButton>(c, "BtConnect");
    ASSERT_TRUE(connect->isChecked());
    auto* tabs = Find<QTabWidget>(c, "PageCon");

    Find<QRadioButton>(c, "RadioDBType0")->click();
    EXPECT_FALSE(connect->isEnabled());
    EXPECT_TRUE(tabs->isTabVisible(3));
    EXPECT_FALSE(tabs->isTabVisible(1));
    Find<QLineEdit>(c, "EditKEY")->setText("30");
    LineEdit(c, 2)->setText("Thirty");
    Click(c, "BtTouroku");
    ASSERT_EQ(1u, dialogs.Shown().size());
    EXPECT_NE(std::string::npos, dialogs.Shown()[0].find("テキストデータがありません"));
    EXPECT_EQ(before, kel::ReadBytes(data));
    EXPECT_EQ("1", OrderKeys(tmp / "db/order.gdb"));

    Find<QRadioButton>(c, "RadioDBType1")->click();
    EXPECT_TRUE(connect->isEnabled());
    EXPECT_TRUE(tabs->isTabVisible(1));
    EXPECT_FALSE(tabs->isTabVisible(3));
    // A connect (from the menu) makes the database the source again.
    Find<QRadioButton>(c, "RadioDBType0")->click();
    Click(c, "BtKaijo");
    c->findChild<QAction*>("MenuConnect")->trigger();
    ASSERT_TRUE(connect->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(c, "RadioDBType1")->isChecked());
    EXPECT_TRUE(connect->isEnabled());
    Click(c, "BtTouroku");
    EXPECT_EQ("1 30", OrderKeys(tmp / "db/order.gdb"));
}

// "LISTON": a database source's list takes its columns (the first 32 wide,
// the others twice the width written); the flag 1 hides the list.
TEST_F(Merrow, ListOnColumnsAndTheHiddenList) {
    ASSERT_NO_FATAL_FAILURE(ShopOnDatabase("1, 'One', null"));
    const std::string clt = root + "/User/u1/DB/Shop.clt";
    const std::string text = kel::ReadBytes(clt);
    kel::WriteBytes(clt, text + "LISTON\t0\t\tKey!10\tName!25\tMemo!5\tMore!5\r\n");
    TFormClient* c = Start({"u1", "Shop"});
    auto* list = Find<QTreeWidget>(c, "LView");
    ASSERT_EQ(4, list->columnCount());
    EXPECT_EQ("Name", list->headerItem()->text(1));
    EXPECT_TRUE(list->isColumnHidden(2)) << "NOLIST";
    EXPECT_EQ(32, list->columnWidth(0));
    EXPECT_EQ(50, list->columnWidth(1));
    EXPECT_FALSE(list->isHidden());
    kel::WriteBytes(clt, text + "LISTON\t1\r\n");
    Find<QPushButton>(c, "BtRead")->click();
    EXPECT_TRUE(list->isHidden());
}

// The first display's automatic connect is tried once more after a failure;
// a second failure leaves the window as it is.
TEST_F(Merrow, TheFirstDisplayTriesTheConnectOnceMore) {
    ASSERT_NO_FATAL_FAILURE(ShopOnDatabase("1, 'One', null"));
    const std::string clt = root + "/User/u1/DB/Shop.clt";
    std::string text = kel::ReadBytes(clt);
    const std::string server = "127.0.0.1/" + std::to_string(kel::FreeLoopbackPort());
    text.replace(0, text.find("\t", 9), "DBTYPE\t1\t" + server);  // field 3: a server nobody listens on
    kel::WriteBytes(clt, text);
    TFormClient* c = Start({"u1", "Shop"});
    EXPECT_EQ(ToQt(server), Find<QLineEdit>(c, "EditServer")->text());
    EXPECT_FALSE(Find<QToolButton>(c, "BtConnect")->isChecked());
    const std::string log = FromQt(EnsureFormMemo()->MemoLog()->toPlainText());
    const std::size_t first = log.find(" ERROR (FormShow)");
    ASSERT_NE(std::string::npos, first) << log;
    EXPECT_NE(std::string::npos, log.find(" またエラー(FormShow)", first));
    std::size_t tries = 0;
    for (std::size_t at = log.find("error(BtConnectClick)"); at != std::string::npos;
         at = log.find("error(BtConnectClick)", at + 1))
        ++tries;
    EXPECT_EQ(2u, tries);
}

// End to end on a site made by make-site, whose copy of the sample entry also
// holds a check box and a picture item: Chromium registers a record through
// lighttpd and Mordaunt into the very line the data manager's search page is
// tested on (datamanager/Pages_test.cpp), the record client lists it with
// every value in its own control, a change made there is what Mordaunt (CGI
// mode) shows next.
// Skips only when chromium (or node) is not installed.
TEST_F(Merrow, BrowserRegistersMerrowListsAndChangesMordauntShows) {
    if (!pfs::IsFile("/usr/bin/chromium") || std::string(KEL_NODE).empty())
        GTEST_SKIP() << "Debian chromium or node is not installed (scripts/deps installs them)";
    std::string err;
    int code = -1;
    pproc::Process make;
    ASSERT_TRUE(pproc::Spawn({"/bin/bash", KEL_MAKE_SITE, root, KEL_BINDIR}, {}, &make, &err)) << err;
    ASSERT_TRUE(make.Wait(120000, code));
    ASSERT_EQ(0, code);
    for (const char* f : {"Entry/Order.ent", "Entry/Order.ess", "Entry/Order.ext", "DB/Order.clt"}) {
        const std::string name = pfs::BaseName(f);
        kel::WriteBytes(root + "/User/Guest/" + f, kel::ReadBytes(KEL_TESTDATA "/browser/" + name));
    }

    // lighttpd on a free loopback port.
    pproc::Process server;
    int port = 0;
    ASSERT_TRUE(kel::StartDemoLighttpd(KEL_SOURCE_DIR "/server/front/site/lighttpd-conf", root, home + "/lighttpd.conf",
                                       server, port, err))
        << err;
    struct Stop {
        pproc::Process& p;
        ~Stop() { kel::StopPeer(p); }
    } stop{server};

    // The visitor registers row 0001's edited values as a new record.
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/bn/Mordaunt.exe?Parm=Guest!Order";
    const std::string fields = "{\"REC:4-0001\": \"鈴木一郎\", \"REC:5-0001\": \"ぶどう\", "
                               "\"REC:6-0001\": \"12\", \"REC:7-0001\": \"250\", "
                               "\"REC:9-0001\": \"玄関前に\\n置いてください\", \"REC:14-0001\": true}";
    pproc::SpawnOptions out;
    out.stdoutFile = tmp / "browser.out";
    out.nullInput = true;
    pproc::Process browser;
    ASSERT_TRUE(pproc::Spawn({KEL_NODE, KEL_SOURCE_DIR "/client/browser/post_row.mjs", url, fields, "Submit:10-0001"},
                             out, &browser, &err)) << err;
    ASSERT_TRUE(browser.Wait(180000, code));
    if (code == 77) GTEST_SKIP() << "chromium is not installed";
    ASSERT_EQ(0, code) << kel::ReadBytes(tmp / "browser.out");
    EXPECT_NE(std::string::npos, enc::FromUtf8Lossy(kel::ReadBytes(tmp / "browser.out")).find("登録完了"));
    const std::string data = root + "/User/Guest/Data/Order.dat";
    ASSERT_NE(std::string::npos,
              kel::ReadBytes(data).find("0003\t鈴木一郎\tぶどう\t12\t250\t玄関前に<BR>置いてください\tギフト包装\r\n"))
        << kel::ReadBytes(data);

    // The record client on the same root lists it; the row shows each value
    // in its own control.
    TFormClient* c = Start({"Guest", "Order"});
    auto* list = Find<QTreeWidget>(c, "LView");
    ASSERT_EQ((std::vector<std::string>{"0001", "0002", "0003"}), Keys(list));
    list->setCurrentItem(list->topLevelItem(2));
    const TCltPanel& panel = c->Panel();
    EXPECT_EQ("0003", FromQt(LineEdit(c, 1)->text()));
    EXPECT_EQ(ToQt("鈴木一郎"), LineEdit(c, 2)->text());
    EXPECT_EQ(ToQt("ぶどう"), qobject_cast<QComboBox*>(panel.ItemWidget(3))->currentText());
    EXPECT_EQ("12", LineEdit(c, 4)->text());
    EXPECT_EQ("250", LineEdit(c, 5)->text());
    EXPECT_EQ(ToQt("玄関前に\n置いてください"), qobject_cast<QPlainTextEdit*>(panel.ItemWidget(6))->toPlainText());
    auto* gift = qobject_cast<QCheckBox*>(panel.ItemWidget(7));
    ASSERT_NE(nullptr, gift);
    EXPECT_TRUE(gift->isChecked());
    ASSERT_NE(nullptr, panel.ItemWidget(8)) << "the picture item has its control";
    EXPECT_EQ(nullptr, qobject_cast<QLineEdit*>(panel.ItemWidget(8)));

    // A change in the record client; Mordaunt renders it next.
    LineEdit(c, 2)->setText(ToQt("佐藤花子"));
    LineEdit(c, 4)->setText("20");
    gift->click();
    Click(c, "BtHenkou");
    EXPECT_TRUE(dialogs.Unexpected().empty());
    EXPECT_NE(std::string::npos,
              kel::ReadBytes(data).find("0003\t佐藤花子\tぶどう\t20\t250\t玄関前に<BR>置いてください\t\t\r\n"))
        << kel::ReadBytes(data);
    std::string page;
    ASSERT_TRUE(kel::RunFrontCgi(home + "/Mordaunt", {"KELVODRA_CONFIG_DIR=" + root + "/Settings"}, "GET",
                                 "Parm=Guest!Order", "", tmp.path(), page, err)) << err;
    EXPECT_NE(std::string::npos, page.find("Name=\"REC:4-0003\" Value=\"佐藤花子\"")) << page;
    EXPECT_NE(std::string::npos, page.find("<b>5000</b>")) << "20 x 250";
}


// ---- Pictures, the export window, the rewrite, the history and the menus ---------------

// The layout "Pic" of u1 on the table T_PIC of an embedded database: the
// key, the partner input (item 2) of the picture item 3 (200 x 166), a
// picture button for the partner, and a password item 4; register, change
// and delete on. Rows: 1 with the picture "OLD", 2 and 3 without.
void PicturesOnDatabase(const std::string& root, const std::string& dbDir) {
    const std::string db = dbDir + "/pic.gdb";
    pfs::MakeDirs(dbDir);
    std::string err;
    ASSERT_TRUE(fb::CreateDatabase(db, "SYSDBA", "", err)) << err;
    fb::Database d;
    ASSERT_TRUE(d.Connect(db, "SYSDBA", "masterkey", err)) << err;
    ASSERT_TRUE(fb::ExecSQL(d, "create table T_PIC (FLD_KEY integer not null primary key, FLD_001 varchar(200), "
                          "FLD_IMAGE blob sub_type 0, FLD_002 varchar(20))", err) && d.Commit(err)) << err;
    for (const char* row : {"1, 'one', 'OLD', 'pw'", "2, 'two', null, 'pw'", "3, 'three', null, 'pw'"})
        ASSERT_TRUE(fb::ExecSQL(d, std::string("insert into T_PIC values (") + row + ")", err) && d.Commit(err)) << err;
    kel::WriteBytes(root + "/User/u1/DB/Pic.clt",
                    "DBTYPE\t1\t\t" + db + "\tT_PIC\tSYSDBA\t\t\r\n"
                    "Control\tSubmit\t\t\t\t1\t\r\nControl\tSubmit\t\t\t\t18\t\r\nControl\tSubmit\t\t\t\t8\t\r\n"
                    "Control\tText\t1\t\t\t0\t%FLD_KEY\r\n"
                    "Text\t0\t2\t10\t10\t20\t250\t\t%FLD_001\t0\t\t\t\r\n"
                    "Text\t1\t4\t10\t40\t20\t100\t\t%FLD_002\t0\t\t\t#MATCH\r\n"
                    "Label\t0\t10\t70\t20\t80\t画像\t0\t0\tphoto\tText\t0\r\n"
                    "Image\t0\t3\t300\t10\t166\t200\t0\t%FLD_IMAGE\t0\t0\r\n"
                    "disp\t1\tFLD_KEY\tFLD_KEY\t\t\t30\tNo\t\t\r\n"
                    "disp\t2\tFLD_001\tFLD_001\t\t\t60\tPath\t\t\r\n"
                    "disp\t3\tFLD_IMAGE\tFLD_IMAGE\t\t\t60\tPic\t\t\r\n"
                    "disp\t4\tFLD_002\tFLD_002\t\t\t60\tPass\t\t\r\nGRID\t0\t44\r\nNOLIST\t4\r\n");
}

// A row's field read by a connection of its own.
std::string PicField(const std::string& db, int key, const std::string& field) {
    fb::Database d;
    std::string err;
    if (!d.Connect(db, "SYSDBA", "masterkey", err)) return "<" + err + ">";
    fb::Statement s(d);
    if (!s.Prepare("select " + field + " from T_PIC where FLD_KEY = ?", err) || !s.SetInteger(0, key, err) ||
        !s.Execute(err) || s.Fetch(err) != fb::Statement::Fetched::Row)
        return "<none>";
    return s.IsNull(0) ? "<null>" : s.AsText(0);
}

// A picture in the test plug-in's format only: read through the plug-in
// host, shown in its box, stored as a JPEG of the box; "消去" and a later
// status message still store an empty picture; the viewer follows.
TEST_F(Merrow, PicturesThroughAPluginAreShownAndStoredAsJpegs) {
    ASSERT_NO_FATAL_FAILURE(PicturesOnDatabase(root, tmp / "db"));
    const std::string spiDir = tmp / "spi";
    kel::WriteBytes(spiDir + "/ktvalid.spi", kel::ReadBytes(std::string(KEL_TESTBINDIR) + "/spi/ktvalid.spi"));
    ::chmod((spiDir + "/ktvalid.spi").c_str(), 0700);
    reg::TRegIniFile(reg::RegKey::Common).WriteString("Susie", "Path", spiDir);
    std::string err;
    auto host = TSPIs::Create(err);
    ASSERT_TRUE(host) << err;
    host->searchAppDir = false;
    ASSERT_EQ(1, host->Search());
    const std::string kt = tmp / "only.kt";
    kel::WriteBytes(kt, std::string("KTST") + char(6) + char(4) + char(24));

    TFormClient* c = Start({"u1", "Pic"});
    Click(c, "BtConnect");
    Click(c, "BtAllDisp");
    auto* grid = Find<TDBGrid>(c, "DBGridQ");
    ASSERT_EQ(3, grid->model()->rowCount());
    grid->setCurrentIndex(grid->model()->index(1, 0));
    EXPECT_EQ("two", LineEdit(c, 2)->text());
    dialogs.PathNext(kt);
    Find<QPushButton>(c, "PopBtn0")->click();
    EXPECT_EQ(kt, FromQt(LineEdit(c, 2)->text())) << "the partner holds the path";
    EXPECT_EQ(QSize(6, 4), c->Panel().ShownPicture(0).size());
    EXPECT_FALSE(c->Panel().recordDisplay) << "until the display timer runs";
    // The viewer takes the box's picture.
    c->PictureClick(0);
    EXPECT_TRUE(c->ViewerShown());
    EXPECT_TRUE(EnsureFormImage()->PanelEdit()->isHidden());
    EXPECT_EQ(QSize(6, 4), EnsureFormImage()->Image1()->pixmap().size());
    EnsureFormImage()->close();
    EXPECT_FALSE(c->ViewerShown());
    Click(c, "BtHenkou");
    EXPECT_EQ("変更完了", c->PanelText(3));
    const std::string db = tmp / "db/pic.gdb";
    const std::string bytes = PicField(db, 2, "FLD_IMAGE");
    QImage stored;
    ASSERT_TRUE(stored.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "JPEG"))
        << bytes.substr(0, 40);
    EXPECT_EQ(QSize(200, 166), stored.size());
    std::vector<pfs::DirEntry> left;
    pfs::ListDir(root + "/Tmp", left);
    EXPECT_TRUE(left.empty()) << "no temporary JPEG left";

    // Row 1 shows its stored picture; "消去", a later message, a change: empty.
    grid = Find<TDBGrid>(c, "DBGridQ");
    c->Screen().recordDisplay = true;
    grid->setCurrentIndex(grid->model()->index(0, 0));
    ASSERT_EQ("one", FromQt(LineEdit(c, 1 + 1)->text()));
    EXPECT_TRUE(c->Panel().ShownPicture(0).isNull()) << "\"OLD\" is no JPEG";
    grid->setCurrentIndex(grid->model()->index(1, 0));
    EXPECT_EQ(QSize(200, 166), c->Panel().ShownPicture(0).size()) << "row 2's stored JPEG";
    c->GazouShoukyo(0);
    EXPECT_EQ("画像消去完了", c->PanelText(3));
    c->SetPanel(3, "something else");
    Click(c, "BtHenkou");
    EXPECT_EQ("<null>", PicField(db, 2, "FLD_IMAGE"));
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

TEST_F(Merrow, DropsAndPartnerPaths) {
    ASSERT_NO_FATAL_FAILURE(PicturesOnDatabase(root, tmp / "db"));
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::green);
    for (const char* name : {"photo.JPG", "a.b.jpg"}) ASSERT_TRUE(img.save(QString::fromStdString(tmp / name), "JPEG"));
    kel::WriteBytes(tmp / "notes.txt", "text");
    TFormClient* c = Start({"u1", "Pic"});
    struct {
        std::string file;
        bool taken;
    } cases[] = {{tmp / "photo.JPG", true}, {tmp / "a.b.jpg", true}, {tmp / "notes.txt", false}};
    for (const auto& k : cases) {
        LineEdit(c, 2)->clear();
        EXPECT_EQ(k.taken, c->DropFiles({k.file})) << k.file;
        EXPECT_EQ(k.file, c->PanelText(3).substr(0, k.file.size()));
        EXPECT_EQ(k.taken ? k.file : "", FromQt(LineEdit(c, 2)->text())) << k.file;
    }
    // A partner's "/Usr" path names the file in the current user's Images.
    ASSERT_TRUE(img.scaled(5, 3).save(QString::fromStdString(root + "/User/u1/Images/a.jpg"), "JPEG") ||
                (pfs::MakeDirs(root + "/User/u1/Images") &&
                 img.scaled(5, 3).save(QString::fromStdString(root + "/User/u1/Images/a.jpg"), "JPEG")));
    LineEdit(c, 2)->setText("/Usr/Guest/Images/a.jpg");
    EXPECT_EQ(QSize(5, 3), c->Panel().ShownPicture(0).size());
    LineEdit(c, 2)->setText("/Usr/Guest/Images/none.jpg");
    EXPECT_TRUE(c->Panel().ShownPicture(0).isNull());
    // A screen without a picture button ignores drops.
    EndMerrow();
    ASSERT_NO_FATAL_FAILURE(ShopOnDatabase("1, 'One', null"));
    c = Start({"u1", "Shop"});
    EXPECT_FALSE(c->DropFiles({tmp / "photo.JPG"}));
}

// The export window opened by the export command on the search result: the
// name from the entry, fields picked twice and reordered, the title aligned
// with them, the grid back afterwards; the preset kept for the next time.
TEST_F(Merrow, ExportWindowWritesTheSearchResult) {
    ASSERT_NO_FATAL_FAILURE(PicturesOnDatabase(root, tmp / "db"));
    TFormClient* c = Start({"u1", "Pic"});
    Click(c, "BtConnect");
    Click(c, "BtAllDisp");
    Click(c, "BtKakidashi");
    TFormOut* out = FormOutWindow();
    ASSERT_TRUE(out && out->isVisible());
    EXPECT_EQ("Pic01", FromQt(Find<QLineEdit>(out, "EditFname")->text()));
    EXPECT_EQ("3", FromQt(Find<QLabel>(out, "LabelKensuu")->text()));
    auto* mainList = Find<QListWidget>(out, "CkListMain");
    ASSERT_EQ(3, mainList->count()) << "the excluded field is not listed";
    EXPECT_EQ("FLD_001      / Path", FromQt(mainList->item(1)->text()));
    for (int row = 0; row < 3; ++row) EXPECT_EQ(Qt::Checked, mainList->item(row)->checkState()) << row;
    for (int row : {1, 0, 2}) {
        mainList->setCurrentRow(row);
        Find<QPushButton>(out, "BtRight")->click();
    }
    auto* target = Find<QListWidget>(out, "CkListTarget");
    target->setCurrentRow(1);
    Find<QPushButton>(out, "Button7")->click();  // the key first
    Find<QCheckBox>(out, "CkTitle")->setChecked(true);
    Find<QPushButton>(out, "Button26")->click();
    ASSERT_TRUE(out->BtExecClick());
    const std::string file = root + "/User/u1/Data/Pic01.dat";
    EXPECT_EQ("出力完了 :3 件 (" + file + ")", out->StatusText());
    EXPECT_EQ("No\tPath\tPic\t\r\n1\tone\t\t\r\n2\ttwo\t\t\r\n3\tthree\t\t\r\n", kel::ReadBytes(file));
    auto* grid = Find<TDBGrid>(c, "DBGridQ");
    EXPECT_FALSE(grid->isHidden());
    EXPECT_EQ(3, grid->model()->rowCount()) << "the grid shows the result again";
    // The next export command loads the preset.
    Find<QPushButton>(out, "Button3")->click();
    EXPECT_EQ(0, target->count());
    Click(c, "BtKakidashi");
    EXPECT_EQ(3, target->count());
    EXPECT_EQ("読込完了 " + root + "/User/u1/Data/Pic01.mnt", out->StatusText());
}

// The rewrite through the window: the database line with the password
// protected, the grid's widths, the sizes; the definition reads back.
TEST_F(Merrow, RewriteKeepsTheDefinitionReadable) {
    ASSERT_NO_FATAL_FAILURE(PicturesOnDatabase(root, tmp / "db"));
    TFormClient* c = Start({"u1", "Pic"});
    Click(c, "BtConnect");
    Click(c, "BtAllDisp");
    Find<TDBGrid>(c, "DBGridQ")->setColumnWidth(0, 77);
    Find<QLineEdit>(c, "EditDBPass")->setText("masterkey");
    std::string message;
    c->Records().SetRename([](const std::string&, const std::string&, std::string* e) {
        *e = "injected";
        return false;
    });
    const std::string path = root + "/User/u1/DB/Pic.clt";
    const std::string before = kel::ReadBytes(path);
    EXPECT_FALSE(c->Records().SaveConnectSize(true, message));
    EXPECT_EQ(before, kel::ReadBytes(path));
    c->Records().SetRename(nullptr);
    ASSERT_TRUE(c->Records().SaveConnectSize(true, message)) << message;
    EXPECT_EQ("設定保存完了 :" + path, message);
    const std::string after = kel::ReadBytes(path);
    EXPECT_EQ(std::string::npos, after.find("masterkey"));
    EXPECT_NE(std::string::npos, after.find("\r\nNOLIST\t4\r\nGRID\t0\t77\r\nGRID\t1\t"));
    EXPECT_EQ(std::string::npos, after.find("GRID\t0\t44")) << "the old widths go";
    TCltDef def;
    ASSERT_TRUE(ReadCltFile(path, {}, def, message)) << message;
    EXPECT_EQ("masterkey", def.source.password);
    EXPECT_TRUE(def.columns[3].excluded);
    EXPECT_EQ(c->width(), def.formWidth);
}

// The history menu, the site builder's start, the debug menu.
TEST_F(Merrow, HistoryOpensLayoutsAndTheMenusStartTheSiteBuilder) {
    kel::WriteBytes(root + "/User/guest/DB/order.clt", "DBTYPE\t0\torder\t\t20\t\r\n"
                                                       "Text\t0\t2\t10\t10\t20\t100\t\t%name\t0\t\t\t#MATCH\r\n");
    kel::WriteBytes(root + "/User/guest/Data/order.dat", "0001\tsecret\r\n");
    {
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        r.WriteString("Setup", "fmClientMenuRireki0", "guest    / order");
    }
    TFormClient* c = Start({});
    dialogs.PathNext("");  // the first display's open dialog was answered
    c->MenuRirekiClick(0);
    EXPECT_EQ("guest", c->User());
    EXPECT_EQ("order", c->Entry());
    EXPECT_EQ(root + "/User/guest/DB/order.clt", c->Definition().path);
    const auto menuTexts = [c] {
        std::vector<std::string> t;
        for (int i = 0; i < 10; ++i) {
            QAction* a = c->findChild<QAction*>(QString("MenuRireki%1").arg(i));
            if (a->isVisible()) t.push_back(FromQt(a->text()));
        }
        return t;
    };
    EXPECT_EQ((std::vector<std::string>{"1    guest    / order"}), menuTexts()) << "opened twice, listed once";
    for (int i = 0; i < 11; ++i) c->RirekiSave("u / e" + std::to_string(i));
    const std::vector<std::string> shown = menuTexts();
    ASSERT_EQ(10u, shown.size());
    EXPECT_EQ("1    u / e10(&1)", shown[0]);
    EXPECT_EQ("10    u / e1(&10)", shown[9]) << "the oldest pushed out";

    // The site builder on the user and the entry, two arguments.
    std::vector<std::string> started;
    c->SetStartProgram([&](const std::string& p, const std::vector<std::string>& a) {
        started.push_back(p);
        started.insert(started.end(), a.begin(), a.end());
        return true;
    });
    c->findChild<QAction*>("A1")->trigger();
    EXPECT_EQ((std::vector<std::string>{"Brannock", "guest", "order"}), started);

    // F6 in the user edit shows the debug menu; the dumps mask the password.
    QMenu* debug = c->findChild<QMenu*>("MenuDebug");
    EXPECT_FALSE(debug->menuAction()->isVisible());
    QTest::keyClick(Find<QLineEdit>(c, "EditUser"), Qt::Key_F6);
    EXPECT_TRUE(debug->menuAction()->isVisible());
    c->Screen().ListToDisplay({"0001", "secret"});
    c->findChild<QAction*>("MenuAcText")->trigger();
    c->findChild<QAction*>("MenuArInput")->trigger();
    const std::string log = FromQt(EnsureFormMemo()->MemoLog()->toPlainText());
    EXPECT_EQ(std::string::npos, log.find("secret"));
    EXPECT_NE(std::string::npos, log.find("i:2 tp: 2 ItmNo: 0 Zoku: 0 ListIx: 0 Op:#MATCH   DB:name")) << log;
    EXPECT_NE(std::string::npos, log.find(" AcText[0]:********"));

    // Help from the system root's help folder, else the one beside the program.
    kel::WriteBytes(root + "/Merrow_Help/index.htm", "<html><body>目次</body></html>");
    c->findChild<QAction*>("MenuHelp")->trigger();
    EXPECT_EQ(root + "/Merrow_Help/index.htm", THTMLHelp::Window()->LocationURL());
    kel::WriteBytes(home + "/Merrow_Help/index.htm", "<html><body>目次</body></html>");
    c->findChild<QAction*>("MenuHelp")->trigger();
    EXPECT_EQ(home + "/Merrow_Help/index.htm", THTMLHelp::Window()->LocationURL());
    THTMLHelp::Window()->Widget()->window()->close();
    c->findChild<QAction*>("MenuVersion")->trigger();
    EXPECT_TRUE(EnsureFormVersion()->isVisible());
    EnsureFormVersion()->close();
}

// Every window of the record client has its help page: F1 opens it, and it
// names each of the window's controls.
TEST_F(Merrow, F1OpensEachWindowsHelpPageWhichNamesItsControls) {
    const std::string folder = KEL_SOURCE_DIR "/client/data/Merrow_Help";
    THTMLHelp help;
    help.HelpFile = KEL_SOURCE_DIR "/client/data/Merrow.chm";
    help.Loaded();
    CopyGuest();
    reg::TRegIniFile(reg::RegKey::Common).WriteBool("Setting", "fmClient.CkAuto", false);
    TFormClient* c = Start({"Guest", "Order"});
    const struct {
        QWidget* window;
        const char* page;
    } windows[] = {{c, "FormClient.htm"},          {FormOutWindow(), "FormOut.htm"},
                   {FormSetteiWindow(), "FormSettei.htm"}, {EnsureFormImage(), "FormImage.htm"},
                   {EnsureFormMemo(), "FormMemo.htm"},     {EnsureFormVersion(), "FormVersion.htm"}};
    for (const auto& w : windows) {
        ASSERT_NE(nullptr, w.window) << w.page;
        EXPECT_EQ("", kel::HelpPageFaults(w.window, folder, w.page));
        if (w.window != c) w.window->hide();
    }
    THTMLHelp::Window()->Widget()->window()->close();
}

}  // namespace
