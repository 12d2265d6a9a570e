// The data manager started as the program starts it, offscreen, on a
// temporary system root with its own settings folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <sys/stat.h>

#include "datamanager/DBPage.h"
#include "datamanager/FeData.h"
#include "datamanager/ImportPage.h"
#include "platform/firebird/FbDatabase.h"
#include "shared/db/DM.h"
#include "shared/db/form/DBGrid.h"
#include <QToolButton>
#include <QTreeWidget>
#include "platform/browser/BrowserHost.h"
#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/SettingKeys.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeEntList.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SPIBmp.h"
#include "shared/gui/SmallForms.h"
#include "shared/testing/HelpPages.h"
#include "shared/testing/TempDir.h"

namespace {

// The sample comes from the source tree; SetUp copies it into the temporary root, so the tests
// work on a copy.
const std::string kYuubin = KEL_SOURCE_DIR "/server/front/testdata/demo/User/Guest/Data/Yuubin.txt";

// Takes the place of the real guide reporter and keeps the events in the order sent, each as
// "program:event!OK" or "!NG", so that a test can compare whole sequences.
class Reports : public tolvane::TGuideReporter {
public:
    std::vector<std::string> events;
    void SendGuide(const std::string& program, const std::string& event, bool ok) override {
        events.push_back(program + ":" + event + (ok ? "!OK" : "!NG"));
    }
};

// Runs the real main window on a temporary root. A test calls Start, works the controls by their
// object names and looks at the status panels, the files written, the reported events and the
// dialogs. Answers to dialogs are queued with AnswerNext before the action that asks, and tests
// end by checking that no unexpected dialog came up.
class Tolvane : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    std::string home = root + "/Home";
    TScriptedDialogs dialogs;
    Reports reports;

    void SetUp() override {
        pfs::MakeDirs(home);
        pfs::MakeDirs(root + "/User/Guest/Data");
        kel::WriteBytes(root + "/User/Guest/Data/Yuubin.txt", kel::ReadBytes(kYuubin));
        // Set before Start, so that the event of the first display is caught as well.
        SetGuideReporter(&reports);
    }
    void TearDown() override {
        // The program ends while the reporter is still in place, and the pointer is cleared before
        // `reports` is destroyed. A test may have ended the program already, so this can be a
        // second call.
        EndTolvane();
        SetGuideReporter(nullptr);
    }
    TFormData* Start(const std::vector<std::string>& args = {}) {
        TFormData* f = StartTolvane(home, args);
        // Lets the events of the first display run before a test looks at the window.
        QCoreApplication::processEvents();
        return f;
    }
    template <class T> T* Find(TFormData* f, const char* name) {
        T* w = f->findChild<T*>(name);
        // An ASSERT cannot be used in a function that returns a value; a missing control is
        // reported by name and the null pointer is still returned.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

// Tolvane carries the image plug-in host from its start to its end: a
// picture only a plug-in reads is read for the import.
TEST_F(Tolvane, PicturesOnlyAPluginReadsAreReadWhileItRuns) {
    const std::string spiDir = tmp / "spi";
    kel::WriteBytes(spiDir + "/ktvalid.spi", kel::ReadBytes(std::string(KEL_TESTBINDIR) + "/spi/ktvalid.spi"));
    ::chmod((spiDir + "/ktvalid.spi").c_str(), 0700);
    // Stored before Start, so that the folder is known when the plug-in host is set up.
    reg::TRegIniFile(reg::RegKey::Common).WriteString("Susie", "Path", spiDir);
    const std::string kt = tmp / "only.kt";
    // A tiny picture in the test plug-in's own format; the bytes 6 and 4 come back below as its
    // width and height.
    kel::WriteBytes(kt, std::string("KTST") + char(6) + char(4) + char(24));
    // Without this check a host left over from an earlier test could make the reading succeed.
    ASSERT_EQ(TSPIs::Current(), nullptr);
    Start();
    ASSERT_NE(TSPIs::Current(), nullptr);
    std::string err;
    EXPECT_EQ(LoadPicture(kt, &err).size(), QSize(6, 4)) << err;
    // Ended here rather than in TearDown, because the disappearance of the host is part of the
    // test.
    EndTolvane();
    EXPECT_EQ(TSPIs::Current(), nullptr);
}

TEST_F(Tolvane, EmptySettingsFirstDisplayOnceAndKindSurvivesARestart) {
    // The settings folder is empty, so the values checked next are the ones the program falls back
    // to.
    TFormData* f = Start();
    EXPECT_EQ(FromQt(f->windowTitle()), "Kelvodra Quentara");
    // The root is the parent of the settings folder passed to StartTolvane.
    EXPECT_EQ(f->SysRoot(), root);
    EXPECT_EQ(FromQt(Find<QLineEdit>(f, "EditUser")->text()), "Guest");
    EXPECT_EQ(FromQt(Find<QLineEdit>(f, "EditDataname")->text()), "Test");
    EXPECT_EQ(f->Settings().EditDBUser, "SYSDBA");
    EXPECT_EQ(f->Settings().EditDatabase, root + "/Firebird/Demo.gdb");
    // SetUp made only the Data folder, so the DB folder comes from the start itself.
    EXPECT_TRUE(pfs::Exists(root + "/User/Guest/DB"));
    auto* pages = Find<QTabWidget>(f, "PageCon");
    EXPECT_EQ(pages->currentIndex(), tolvane::kTabImport);
    EXPECT_EQ(f->Mode(), 0);
    EXPECT_TRUE(Find<QCheckBox>(f, "CkTorikomiGazou")->isChecked());
    EXPECT_EQ(reports.events, std::vector<std::string>{"Tolvane:FormShow!OK"});

    // The first display has already sent its event; hiding and showing the window must leave the
    // list at one entry.
    f->hide();
    f->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(reports.events.size(), 1u);  // a second display repeats nothing

    // The keyword box is stored at the close and emptied at the next start.
    f->ImportPage()->Model().RadioImport = tolvane::kKindComma;
    Find<QLineEdit>(f, "EditKeyword")->setText("abc");
    EndTolvane();
    // Read straight from the registry, since the next start empties the box and could not show
    // that the text was stored.
    EXPECT_EQ(reg::TRegIniFile(reg::RegKey::Kelvodra).ReadString("Setting", "fmDataDB.EditKeyword", ""), "abc");
    // A second start on the same settings, this time with an argument. The comma kind chosen
    // before the close is back, while the keyword box is empty although its text was stored.
    f = Start({"2!firebird"});
    EXPECT_TRUE(Find<QLineEdit>(f, "EditKeyword")->text().isEmpty());
    EXPECT_EQ(f->ImportPage()->Model().RadioImport, tolvane::kKindComma);
    EXPECT_EQ(f->ImportPage()->Model().RadioTorikomisaki, 1);
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

// Goes the whole way from a text file to a displayed table: choose the columns on the import page,
// connect, build the field list, create the table, open it, then edit and store its display
// settings. Each step relies on the state the one before has left.
TEST_F(Tolvane, DatabasePageMakesAndShowsATableFromTheImportPage) {
    const std::string gdb = root + "/Firebird/Shop.gdb";
    pfs::MakeDirs(root + "/Firebird");
    std::string err;
    ASSERT_TRUE(fb::CreateDatabase(gdb, "SYSDBA", "", err)) << err;
    TFormData* f = Start();
    f->ImportPage()->ReadDataFile(root + "/User/Guest/Data/Yuubin.txt");
    Find<QLineEdit>(f, "EditDataname")->setText("Yuubin");
    // Takes over all four columns of the sample; the field list made later is built from them.
    QTest::mouseClick(Find<QPushButton>(f, "BtZenken"), Qt::LeftButton);
    // Drops the events of the import page, so the list compared at the end holds just those of the
    // database page.
    reports.events.clear();

    Find<QLineEdit>(f, "EditDatabase")->setText(QString::fromStdString(gdb));
    Find<QLineEdit>(f, "EditPassword")->setText("masterkey");
    QTest::mouseClick(Find<QToolButton>(f, "BtConnect"), Qt::LeftButton);
    // The box is ticked by a successful connection; on failure the status panel printed here tells
    // why.
    ASSERT_TRUE(Find<QCheckBox>(f, "CkDatabase")->isChecked()) << f->PanelText(0);
    f->DbPage()->BtTableLayoutClick();
    EXPECT_EQ(Find<QTreeWidget>(f, "LView")->topLevelItemCount(), 5);  // the serial key and four columns
    EXPECT_EQ(FromQt(Find<QComboBox>(f, "ComboTable")->currentText()), "Yuubin");
    QTest::mouseClick(Find<QPushButton>(f, "BtTable"), Qt::LeftButton);
    EXPECT_EQ(f->PanelText(0), "テーブル作成完了");
    QTest::mouseClick(Find<QPushButton>(f, "BtOpen"), Qt::LeftButton);
    EXPECT_EQ(f->PanelText(0), "オープンＯＫ");
    auto* grid = Find<TDBGrid>(f, "DBGrid");
    EXPECT_EQ(grid->model()->columnCount(), 5);
    EXPECT_EQ(FromQt(grid->model()->headerData(0, Qt::Horizontal).toString()), "FLD_KEY");
    QTest::mouseClick(Find<QPushButton>(f, "BtHyouji"), Qt::LeftButton);
    // The display shows the parallel lists; the owner edits a display
    // length and a label name, and unticks a field.
    auto* disp = Find<QTableWidget>(f, "CkListMain");
    ASSERT_EQ(disp->rowCount(), 5);
    // Reads the text of one cell in the Shift_JIS form the rest of the test uses.
    const auto cell = [&](int row, int column) { return FromQt(disp->item(row, column)->text()); };
    // Row 1 is the second field, as row 0 is the serial key. Its cells are the name, type, length,
    // display length, label, definition and a mark. The display length starts equal to the length,
    // 30, and the label is the heading from the sample.
    EXPECT_EQ(cell(1, 0) + "|" + cell(1, 1) + "|" + cell(1, 2) + "|" + cell(1, 3) + "|" + cell(1, 4) + "|" +
                  cell(1, 5) + "|" + cell(1, 6),
              "FLD_002|文字列|30|30|郵便番号|可変長文字列|○");
    disp->item(1, 3)->setText("8");
    disp->item(1, 4)->setText(ToQt("〒"));
    // Row 4 is FLD_005, the last field.
    disp->item(4, 0)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(Find<QPushButton>(f, "BtHannei"), Qt::LeftButton);
    std::string layout;
    // BtHannei has written the display settings to a file named after the table; the edits are
    // checked there and not in the grid.
    ASSERT_TRUE(pfs::ReadFile(root + "/User/Guest/DB/Yuubin_disp.mst", layout)) << f->PanelText(0) << f->PanelText(1);
    // The length stays 30 while the display length is now 8, which shows that the two are kept
    // apart.
    EXPECT_NE(layout.find("\r\n1\ton\tFLD_002\t可変長文字列\t30\t8\t〒\t1\t○\r\n"), std::string::npos) << layout;
    // An unticked field keeps its line, with nothing in the place where a ticked one has "on".
    EXPECT_NE(layout.find("\r\n4\t\tFLD_005\t"), std::string::npos) << layout;
    const std::vector<std::string> want = {"Tolvane:Database!OK",  "Tolvane:TableLayout!OK",
                                           "Tolvane:CreateTable!OK", "Tolvane:TableOpen!OK",
                                           "Tolvane:TableField!OK", "Tolvane:END!OK"};
    // Compared as a whole, so a missing, extra or misplaced event fails the test.
    EXPECT_EQ(reports.events, want);
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

// The menu commands of the database page through the window: the table
// commands wait for a connection, dropping fields for a field display; the
// Debug menu's "SQL表示" turns table creation into a dry run.
TEST_F(Tolvane, DatabaseMenuCommandsAndWhenTheyAreEnabled) {
    const std::string gdb = root + "/Firebird/Shop.gdb";
    pfs::MakeDirs(root + "/Firebird");
    std::string err;
    ASSERT_TRUE(fb::CreateDatabase(gdb, "SYSDBA", "", err)) << err;
    TFormData* f = Start();
    const auto menu = [&](const char* name) { return Find<QAction>(f, name); };
    // One digit for each command, in the order of the names: "110000" means that just saving and
    // loading the layout are possible.
    const auto enabled = [&] {
        std::string s;
        for (const char* n : {"MenuLayoutSave", "MenuLayoutLoad", "MenuTableEmpty", "MenuTableDrop", "MenuFieldAdd",
                              "MenuFieldDrop"})
            s += menu(n)->isEnabled() ? "1" : "0";
        return s;
    };
    EXPECT_EQ(enabled(), "110000");
    EXPECT_FALSE(menu("MenuDebug")->isVisible());
    EXPECT_FALSE(Find<QPushButton>(f, "BtHannei")->isEnabled());
    // Triggering a disabled QAction does nothing, so no question may appear.
    menu("MenuTableDrop")->trigger();  // disabled: asks nothing
    EXPECT_TRUE(dialogs.Shown().empty());

    // The field list typed in the editor, saved and read back by the menu.
    Find<QComboBox>(f, "ComboTable")->setEditText("A");
    // Fills the field editor and presses "add", as the owner would. The required box is ticked for
    // type 0 alone, which here is the key field.
    const auto addRow = [&](const char* name, int type) {
        Find<QLineEdit>(f, "EditFieldName")->setText(name);
        Find<QComboBox>(f, "ComboType")->setCurrentIndex(type);
        Find<QCheckBox>(f, "CkHissu")->setChecked(type == 0);
        QTest::mouseClick(Find<QPushButton>(f, "BtAdd"), Qt::LeftButton);
    };
    addRow("FLD_KEY", 0);
    addRow("FLD_002", 3);
    auto* lview = Find<QTreeWidget>(f, "LView");
    // A row shown in the editor brings its number and primary-key mark,
    // which the owner cannot type; "変更" keeps them.
    auto* number = Find<QSpinBox>(f, "SpNumber");
    auto* primary = Find<QCheckBox>(f, "CkPrimaryKey");
    EXPECT_FALSE(number->isEnabled());
    EXPECT_FALSE(primary->isEnabled());
    lview->setCurrentItem(lview->topLevelItem(1));
    // Setting the current item does not send itemClicked, so the signal is sent by hand to bring
    // the row into the editor.
    emit lview->itemClicked(lview->topLevelItem(1), 0);
    EXPECT_EQ(number->value(), 2);
    EXPECT_FALSE(primary->isChecked());
    lview->setCurrentItem(lview->topLevelItem(0));
    emit lview->itemClicked(lview->topLevelItem(0), 0);
    EXPECT_EQ(number->value(), 1);
    EXPECT_TRUE(primary->isChecked());
    // Renames the key field and, after the checks, renames it back, so the layout saved below has
    // FLD_KEY again.
    Find<QLineEdit>(f, "EditFieldName")->setText("FLD_ID");
    QTest::mouseClick(Find<QPushButton>(f, "BtChange"), Qt::LeftButton);
    EXPECT_EQ(FromQt(lview->topLevelItem(0)->text(0)), "1");
    EXPECT_EQ(FromQt(lview->topLevelItem(0)->text(1)), "FLD_ID");
    EXPECT_EQ(FromQt(lview->topLevelItem(0)->text(5)), "○");
    Find<QLineEdit>(f, "EditFieldName")->setText("FLD_KEY");
    QTest::mouseClick(Find<QPushButton>(f, "BtChange"), Qt::LeftButton);
    // The conditions group shows while its check box is ticked.
    auto* jouken = Find<QGroupBox>(f, "GroupJouken");
    // isHidden tells the state of the group itself; isVisible would also be false whenever a
    // parent, such as a tab page not in front, is not shown.
    EXPECT_TRUE(jouken->isHidden());
    Find<QCheckBox>(f, "CkJouken")->setChecked(true);
    EXPECT_FALSE(jouken->isHidden());
    Find<QCheckBox>(f, "CkJouken")->setChecked(false);
    EXPECT_TRUE(jouken->isHidden());
    menu("MenuLayoutSave")->trigger();
    EXPECT_TRUE(pfs::Exists(root + "/User/Guest/DB/A.mst")) << f->PanelText(0);
    // The list is emptied between saving and loading, so the two rows found afterwards must come
    // from the file.
    QTest::mouseClick(Find<QPushButton>(f, "BtAllClear"), Qt::LeftButton);
    ASSERT_EQ(lview->topLevelItemCount(), 0);
    menu("MenuLayoutLoad")->trigger();
    ASSERT_EQ(lview->topLevelItemCount(), 2);
    EXPECT_EQ(FromQt(lview->topLevelItem(1)->text(1)), "FLD_002");

    Find<QLineEdit>(f, "EditDatabase")->setText(QString::fromStdString(gdb));
    Find<QLineEdit>(f, "EditPassword")->setText("masterkey");
    QTest::mouseClick(Find<QToolButton>(f, "BtConnect"), Qt::LeftButton);
    ASSERT_TRUE(f->Db()->Connected()) << f->PanelText(0);
    // The connection enables the table commands; the last digit stays 0 until a field display
    // exists.
    EXPECT_EQ(enabled(), "111110");

    // "SQL表示", reached through the expert key: the statement, no table.
    auto* ckJouken = Find<QCheckBox>(f, "CkJouken");
    EXPECT_FALSE(ckJouken->isHidden());
    // F6 brings up the Debug menu and at the same time takes the conditions check box away.
    QTest::keyClick(Find<QLineEdit>(f, "EditFilename"), Qt::Key_F6);
    EXPECT_TRUE(menu("MenuDebug")->isVisible());
    EXPECT_TRUE(ckJouken->isHidden());
    // Switches the dry run on. The button then puts the statement into the memo, and neither a
    // table nor an event may result.
    menu("MenuSQL")->trigger();
    reports.events.clear();
    QTest::mouseClick(Find<QPushButton>(f, "BtTable"), Qt::LeftButton);
    EXPECT_EQ(FromQt(Find<QPlainTextEdit>(f, "Memo1")->toPlainText()).rfind("CREATE TABLE  A\n(\n", 0), 0u);
    EXPECT_TRUE(f->Db()->tables.empty());
    EXPECT_TRUE(reports.events.empty());
    // The same command switches the dry run off again, so this press really creates the table.
    menu("MenuSQL")->trigger();
    QTest::mouseClick(Find<QPushButton>(f, "BtTable"), Qt::LeftButton);
    ASSERT_EQ(f->PanelText(0), "テーブル作成完了");
    // Written by direct SQL: the row in A gives the display and the emptying something to work on,
    // and B is there for the drop at the end.
    ASSERT_TRUE(fb::ExecSQL(f->Db()->DM().IBDB, "INSERT INTO A VALUES (1, 'x')", err) &&
                fb::ExecSQL(f->Db()->DM().IBDB, "CREATE TABLE B (FLD_KEY INTEGER NOT NULL PRIMARY KEY)", err) &&
                f->Db()->DM().IBDB.Commit(err)) << err;

    // A field added by the menu; only the new one counts.
    addRow("FLD_003", 4);
    menu("MenuFieldAdd")->trigger();
    // The list now has three fields, but two are already in the table, so the count is 1.
    EXPECT_EQ(f->PanelText(1), "フィールド定義　追加完了 1 件");

    // The display, then dropping its checked fields by the menu.
    QTest::mouseClick(Find<QPushButton>(f, "BtOpen"), Qt::LeftButton);
    auto* grid = Find<TDBGrid>(f, "DBGrid");
    EXPECT_EQ(grid->model()->rowCount(), 1);
    QTest::mouseClick(Find<QPushButton>(f, "BtHyouji"), Qt::LeftButton);
    EXPECT_TRUE(Find<QPushButton>(f, "BtHannei")->isEnabled());
    EXPECT_EQ(enabled(), "111111");
    auto* checks = Find<QTableWidget>(f, "CkListMain");
    ASSERT_EQ(checks->rowCount(), 3);
    // The ticked fields are the ones dropped. With FLD_KEY and FLD_002 unticked, FLD_003 alone
    // goes.
    checks->item(0, 0)->setCheckState(Qt::Unchecked);
    checks->item(1, 0)->setCheckState(Qt::Unchecked);
    // Moves to another page first, so that the switch to page 2 can be seen to come from the
    // command.
    Find<QTabWidget>(f, "PageDB")->setCurrentIndex(0);
    menu("MenuFieldDrop")->trigger();
    EXPECT_EQ(f->PanelText(1), "フィールド削除完了 :1 件");
    EXPECT_EQ(Find<QTabWidget>(f, "PageDB")->currentIndex(), 2) << "the page フィールド設定";
    std::vector<fb::Column> cols;
    // Asks the database itself for the columns, independent of what the window shows.
    ASSERT_TRUE(fb::Columns(f->Db()->DM().IBDB, "A", cols, err)) << err;
    ASSERT_EQ(cols.size(), 2u);
    EXPECT_EQ(cols[1].name, "FLD_002");

    // Emptying asks first; the grid keeps no rows of the emptied table.
    QTest::mouseClick(Find<QPushButton>(f, "BtOpen"), Qt::LeftButton);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    // The answer is queued before the trigger, because the question comes up and is answered
    // inside that call.
    dialogs.AnswerNext(idYes);
    menu("MenuTableEmpty")->trigger();
    EXPECT_EQ(f->PanelText(0), "テーブル消去完了");
    EXPECT_EQ(grid->model()->rowCount(), 0);

    // With A open and B typed, the drop names and drops B.
    QTest::mouseClick(Find<QPushButton>(f, "BtOpen"), Qt::LeftButton);
    Find<QComboBox>(f, "ComboTable")->setEditText("B");
    dialogs.AnswerNext(idYes);
    menu("MenuTableDrop")->trigger();
    EXPECT_EQ(dialogs.Shown().back(), "Kelvodra Quentara|削除ＯＫ？ :B");
    EXPECT_EQ(f->PanelText(0), "テーブル削除完了");
    // The dropped table also leaves the list of names, and A, which was open, stays in it.
    EXPECT_EQ(Find<QComboBox>(f, "ComboTable")->findText("B"), -1);
    EXPECT_NE(Find<QComboBox>(f, "ComboTable")->findText("A"), -1);

    // Disconnecting takes the commands back to the state before the connection and empties the
    // grid of its columns.
    QTest::mouseClick(Find<QToolButton>(f, "BtKaijo"), Qt::LeftButton);
    EXPECT_EQ(enabled(), "110000");
    EXPECT_EQ(grid->model()->columnCount(), 0);
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

TEST_F(Tolvane, SampleFileDroppedOnTheWindowIsAnalysed) {
    TFormData* f = Start();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(root + "/User/Guest/Data/Yuubin.txt"))});
    // A drop is preceded by a drag-enter, and the window gets both here by sendEvent, without a
    // real mouse drag.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f, &drop);
    EXPECT_TRUE(drop.isAccepted()) << f->PanelText(0) << "|" << f->PanelText(1);
    auto* list = Find<QListWidget>(f, "ListField");
    ASSERT_EQ(list->count(), 4);
    // Index 1 carries the number 02, as the list numbers the columns from 01.
    EXPECT_EQ(FromQt(list->item(1)->text()), "02 都道府県");
    EXPECT_EQ(FromQt(Find<QLineEdit>(f, "EditDataname")->text()), "Yuubin");
    // The target is proposed from the dropped file: same folder and name, with the ending .dat.
    EXPECT_EQ(FromQt(Find<QLabel>(f, "LabelDataname")->text()), root + "/User/Guest/Data/Yuubin.dat");
    EXPECT_EQ(f->PanelText(0), "分析完了");

    QTest::mouseClick(Find<QPushButton>(f, "BtZenken"), Qt::LeftButton);
    EXPECT_EQ(Find<QListWidget>(f, "ListGenerate")->count(), 4);
    EXPECT_EQ(reports.events.back(), "Tolvane:Zenken!OK");

    // On another page the drop is refused with a message.
    f->BtFirebirdClick(1);
    dialogs.AnswerNext(idOK);
    f->DropFile(root + "/User/Guest/Data/other.csv");
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_NE(dialogs.Shown()[0].find("Drag & Drop は生成方法のタブで実行してください"), std::string::npos);
    // The refused file must not replace the name of the one analysed before.
    EXPECT_EQ(FromQt(Find<QLineEdit>(f, "EditFilename")->text()), root + "/User/Guest/Data/Yuubin.txt");
}

TEST_F(Tolvane, EntryListChoosesLinksToItsStatusLineAndRegistersModules) {
    // Shift_JIS names, written through the layer that gives them their
    // on-disk form.
    const auto put = [](const std::string& path, const std::string& data) {
        ASSERT_TRUE(pfs::MakeDirs(pfs::DirName(path)));
        ASSERT_TRUE(pfs::WriteFileAtomic(path, data));
    };
    const std::string entry = root + "/User/Guest/Entry/注文";
    put(entry + ".ent", "001\tLabel\r\n");
    put(entry + ".ess", "001\t220\tT\t\r\n");
    put(entry + ".ext", "001\tLabel\r\n");
    // An earlier copy with other contents, so that overwriting can be told from leaving the file
    // alone.
    const std::string module = root + "/User/Sys/Module/注文.ent";
    put(module, "old\r\n");
    TFormData* f = Start();
    TFormEntryList* list = f->EntryList();

    // Button16Click does not return until the list is closed. The steps are therefore queued first
    // and run from the list's own event loop; they have to end by closing it, or the call would
    // never come back.
    QTimer::singleShot(0, [&] {
        list->LineClick(0);
        EXPECT_EQ(list->ChosenEntry(), "注文");
        EXPECT_FALSE(list->findChild<QPushButton*>("BtDelete")->isVisible());
        // The link goes to the status line only (no browser is started).
        list->OpenEntryInBrowser("Guest", "注文", false);
        // The entry name is sent as its Shift_JIS bytes with percent signs: 92 8D is the first
        // character and 95 B6 the second.
        EXPECT_EQ(list->StatusText(), "http://127.0.0.1/bn/Mordaunt.exe?Parm=Guest!%92%8D%95%B6");
        // The second browser: asked for when none is set; its failed start
        // in the status line.
        dialogs.AnswerNext(idOK);
        list->OpenEntryInBrowser("Guest", "注文", true);
        // The browser the site builder's settings window stores is the one started.
        const auto setBrowser = [](const std::string& program) {
            // The object lives only inside the lambda, so it is gone before the list looks the
            // browser up.
            reg::TRegIniFile r(reg::RegKey::Kelvodra);
            r.WriteString(kKeyBrowser2.section, kKeyBrowser2.name, program);
        };
        // No such file exists, so the start has to fail and the status line shows the program
        // together with the address.
        setBrowser(root + "/no-browser");
        list->OpenEntryInBrowser("Guest", "注文", true);
        EXPECT_EQ(list->StatusText(),
                  "ERROR " + root + "/no-browser http://127.0.0.1/bn/Mordaunt.exe?Parm=Guest!%92%8D%95%B6");
        const std::string opened = root + "/opened.txt";
        // A script that stands for the browser and notes the address it is given. It writes to a
        // .part file and renames it, so opened.txt never exists half written.
        kel::WriteBytes(root + "/browser2.sh",
                        "#!/bin/sh\necho \"$1\" > " + opened + ".part && mv " + opened + ".part " + opened + "\n");
        ::chmod((root + "/browser2.sh").c_str(), 0755);
        setBrowser(root + "/browser2.sh");
        list->OpenEntryInBrowser("Guest", "注文", true);
        // The browser is a process of its own, so its file is waited for, up to 100 times 50 ms;
        // qWait keeps the window's events running meanwhile.
        for (int i = 0; i < 100 && !pfs::Exists(opened); ++i) QTest::qWait(50);
        EXPECT_EQ(kel::ReadBytes(opened), "http://127.0.0.1/bn/Mordaunt.exe?Parm=Guest!%92%8D%95%B6\n");
        // The module copy overwrites the earlier one in the module user's folder.
        list->ModuleClick();
        EXPECT_EQ(list->StatusText(), "登録完了 注文");
        list->CloseClick();
    });
    // Runs the queued steps and comes back after CloseClick.
    f->Button16Click();
    EXPECT_FALSE(list->isVisible());
    std::string copied;
    ASSERT_TRUE(pfs::ReadFile(module, copied));
    EXPECT_EQ(copied, "001\tLabel\r\n");
    // The single message is the request for a second browser; the failed start reported itself in
    // the status line alone.
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_NE(dialogs.Shown()[0].find("ブラウザー(2nd) を指定してください"), std::string::npos);
    EXPECT_TRUE(Find<QLineEdit>(f, "EditEntry")->text().isEmpty());  // "閉じる" hands no entry back

    // A second visit, left by the choose button this time, so the entry is handed to the main
    // window.
    QTimer::singleShot(0, [&] {
        list->LineClick(0);
        list->findChild<QPushButton*>("Button1")->click();  // "選択"
    });
    f->Button16Click();
    EXPECT_EQ(FromQt(Find<QLineEdit>(f, "EditEntry")->text()), "注文");
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

TEST_F(Tolvane, HelpPagesBesideTheProgramElseBelowTheRootAndTheVersionWindow) {
    TFormData* f = Start();
    QAction* help = f->findChild<QAction*>("MenuHelp");
    ASSERT_NE(help, nullptr);
    // The pages exist only below the root at first, so that is where the help has to find them.
    kel::WriteBytes(root + "/Tolvane_Help/index.htm", "<html><body>目次</body></html>");
    help->trigger();
    EXPECT_EQ(THTMLHelp::Window()->LocationURL(), root + "/Tolvane_Help/index.htm");
    // Now the program's own folder has a help file and pages too, and they must win over those
    // below the root.
    kel::WriteBytes(home + "/Tolvane.chm", "");
    kel::WriteBytes(home + "/Tolvane_Help/index.htm", "<html><body>目次</body></html>");
    help->trigger();
    EXPECT_EQ(THTMLHelp::Window()->LocationURL(), home + "/Tolvane_Help/index.htm");
    // The help is a window apart from the main one, so it is closed here.
    THTMLHelp::Window()->Widget()->window()->close();

    f->findChild<QAction*>("MenuVersion")->trigger();
    EXPECT_TRUE(EnsureFormVersion()->isVisible());
    EnsureFormVersion()->close();
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

// Every window of the data manager has its help page: F1 opens it, and it
// names each of the window's controls.
TEST_F(Tolvane, F1OpensEachWindowsHelpPageWhichNamesItsControls) {
    const std::string folder = KEL_SOURCE_DIR "/datamanager/data/Tolvane_Help";
    THTMLHelp help;
    // Points the help at the pages in the source tree, so the texts themselves are checked and not
    // a copy in the temporary root.
    help.HelpFile = KEL_SOURCE_DIR "/datamanager/data/Tolvane.chm";
    help.Loaded();
    TFormData* f = Start();
    // Pairs each window with its page. The main window has to be started first, since the
    // FormKoumoku dialog is looked up among its children.
    const struct {
        QWidget* window;
        const char* page;
    } windows[] = {{f, "FormData.htm"},
                   {f->findChild<QDialog*>("FormKoumoku"), "FormKoumoku.htm"},
                   {EnsureFormEntryList(), "FormEntryList.htm"},
                   {EnsureFormMemo(), "FormMemo.htm"},
                   {EnsureFormVersion(), "FormVersion.htm"}};
    for (const auto& w : windows) {
        ASSERT_NE(nullptr, w.window) << w.page;
        // HelpPageFaults returns its findings as text, so a failure prints them; an empty text
        // means there were none.
        EXPECT_EQ("", kel::HelpPageFaults(w.window, folder, w.page));
        // The main window stays open for the whole loop; the others are put away once checked.
        if (w.window != f) w.window->hide();
    }
    THTMLHelp::Window()->Widget()->window()->close();
}

}  // namespace
