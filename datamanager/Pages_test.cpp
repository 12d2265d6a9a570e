// The data manager's import button, the pages of the text-base mode and the
// item edit window, driven offscreen on a temporary system root.
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "datamanager/DBPage.h"
#include "datamanager/FeData.h"
#include "datamanager/FeHenkan.h"
#include "datamanager/FeKensaku.h"
#include "datamanager/FeKoumoku.h"
#include "datamanager/FilePage.h"
#include "datamanager/GuideStepsForm.h"
#include "datamanager/ImportPage.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/fs/Fs.h"
#include "platform/wincmd/WinCmd.h"
#include "shared/db/DM.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"

namespace {

// The tests copy these fixtures into the temporary root before use, so an import or an edit
// changes the copy and leaves the source tree as it was.
const std::string kYuubin = KEL_SOURCE_DIR "/server/front/testdata/demo/User/Guest/Data/Yuubin.txt";
const std::string kOrderExt = KEL_SOURCE_DIR "/client/testdata/browser/Order.ext";
const std::string kCells = KEL_SOURCE_DIR "/platform/xls/testdata/cells.xls";

// Keeps the event names in the order they were sent, so a test can tell that an import reported
// itself or, after a stop, that it did not. The other two arguments are dropped.
class Events : public tolvane::TGuideReporter {
public:
    std::vector<std::string> events;
    void SendGuide(const std::string&, const std::string& event, bool) override { events.push_back(event); }
};

// Each test gets its own root and a freshly started window. The order of the members matters: root
// is built from tmp and data from root, and C++ initialises members in the order they are
// declared.
class TextBase : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    std::string data = root + "/User/Guest/Data";
    TScriptedDialogs dialogs;
    Events reports;
    TFormData* f = nullptr;

    // The folders have to exist before StartTolvane, which gets the Home path, and the reporter is
    // set first so that events sent during the start are caught too. processEvents then runs what
    // the start left in the event queue.
    void SetUp() override {
        pfs::MakeDirs(root + "/Home");
        pfs::MakeDirs(data);
        pfs::MakeDirs(root + "/User/Guest/Entry");
        SetGuideReporter(&reports);
        f = StartTolvane(root + "/Home", {});
        QCoreApplication::processEvents();
    }
    // The reporter is taken away after the window has ended but before the fixture's members are
    // destroyed, so the program does not keep a pointer to a dead reports object.
    void TearDown() override {
        EndTolvane();
        SetGuideReporter(nullptr);
    }
    // Looks a widget up by its Qt object name at any depth below the main window. A missing name
    // is a non-fatal failure that prints the name; the null pointer is still returned to the
    // caller.
    template <class T> T* Find(const char* name) {
        T* w = f->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Sends a real mouse click rather than calling the handler, so a disabled button does not
    // react, just as for a user.
    void Click(const char* name) { QTest::mouseClick(Find<QPushButton>(name), Qt::LeftButton); }
    void Enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }

    // The Yuubin data analysed, its columns chosen by `chooseColumns`, and
    // its table created in a fresh database.
    void PrepareTable(const std::function<void()>& chooseColumns) {
        // An ASSERT that fails in this helper returns from the helper alone; the calling test goes
        // on with its next statement.
        const std::string gdb = root + "/Firebird/Shop.gdb";
        pfs::MakeDirs(root + "/Firebird");
        std::string err;
        ASSERT_TRUE(fb::CreateDatabase(gdb, "SYSDBA", "", err)) << err;
        kel::WriteBytes(data + "/Yuubin.txt", kel::ReadBytes(kYuubin));
        Find<QLineEdit>("EditFilename")->setText(QString::fromStdString(data + "/Yuubin.txt"));
        // Setting the text of the box sends no Return key, so the analysis is called directly
        // here.
        f->ImportPage()->ReadDataFile(data + "/Yuubin.txt");
        Find<QLineEdit>("EditDataname")->setText("Yuubin");
        // The columns can be chosen only now, since the analysis has to find them first, and the
        // choice must be made before the table layout below, which is built from the chosen
        // fields.
        chooseColumns();
        Find<QLineEdit>("EditDatabase")->setText(QString::fromStdString(gdb));
        Find<QLineEdit>("EditPassword")->setText("masterkey");
        QTest::mouseClick(Find<QToolButton>("BtConnect"), Qt::LeftButton);
        f->DbPage()->BtTableLayoutClick();
        Click("BtTable");
        ASSERT_EQ(f->PanelText(0), "テーブル作成完了");
    }
    void ExpectYuubinInTheTable() {
        // For a table the brackets hold the data name, where the import into a text file shows the
        // file's path.
        EXPECT_EQ(f->PanelText(1), "インポート完了 :3 件 (Yuubin)");
        fb::Table& t = f->Db()->DM().TblDB;
        ASSERT_TRUE(t.Active());
        std::string err;
        // Going to the last record checks the order as well as the content: field 0 holds 3 for
        // the third of three records.
        ASSERT_TRUE(t.Last(err)) << err;
        EXPECT_EQ(t.AsText(0) + "|" + t.AsText(2), "3|愛知県");
        EXPECT_TRUE(dialogs.Unexpected().empty());
    }
};

TEST_F(TextBase, ImportButtonWritesTheRecordsAndAStopKeepsThem) {
    kel::WriteBytes(tmp / "in.csv", "a,b,c\r\nd,e,f\r\n");
    Find<QLineEdit>("EditFilename")->setText(QString::fromStdString(tmp / "in.csv"));
    Find<QLineEdit>("EditDataname")->setText("Shop");
    Enter(Find<QLineEdit>("EditFilename"));  // Enter in the file box analyses the file
    ASSERT_EQ(f->ImportPage()->Model().ListField.size(), 3u);
    // The number at the front picks the source column: "03 c" then "01 a" turns a,b,c into c,a and
    // d,e,f into f,d. The list is filled in the model, not through the page's widgets.
    f->ImportPage()->Model().ListGenerate = {"03 c", "01 a"};
    f->ImportPage()->ImportEnable(true);
    // Without this the import would start at record number 2 and leave out the line a,b,c, as this
    // file has no heading row.
    Find<QCheckBox>("CheckZenken")->setChecked(true);
    Find<QCheckBox>("CkSentou")->setChecked(true);
    auto* editor = Find<QPushButton>("BtEditor");
    // isHidden tells whether the widget itself was hidden, whatever page is in front; isVisible
    // would also depend on its parents.
    EXPECT_TRUE(editor->isHidden());
    Click("BtImportExec");
    const std::string shop = data + "/Shop.dat";
    EXPECT_EQ(kel::ReadBytes(shop), "0001\tc\ta\r\n0002\tf\td\r\n");
    EXPECT_EQ(f->PanelText(1), "インポート完了 :2 件 (" + shop + ")");
    EXPECT_EQ(reports.events.back(), "Torikomi");
    EXPECT_FALSE(Find<QPushButton>("BtStop")->isEnabled());
    EXPECT_EQ(FromQt(Find<QComboBox>("ComboData")->currentText()), "Shop");

    // "ｴﾃﾞｨﾀで表示", shown by the text import, starts the editor on the data file.
    EXPECT_FALSE(editor->isHidden());
    const std::string shown = tmp / "shown.txt";
    // The script writes to a ".part" file and renames it, so once the file exists its content is
    // complete and the wait below cannot read half of it.
    kel::WriteBytes(tmp / "editor.sh",
                    "#!/bin/sh\necho \"$1\" > " + shown + ".part && mv " + shown + ".part " + shown + "\n");
    ::chmod((tmp / "editor.sh").c_str(), 0755);
    f->Settings().Editor = tmp / "editor.sh";
    Click("BtEditor");
    // Waits up to 5 seconds (100 times 50 ms) for the separate editor process; qWait keeps the
    // event loop running meanwhile.
    for (int i = 0; i < 100 && !pfs::Exists(shown); ++i) QTest::qWait(50);
    EXPECT_EQ(kel::ReadBytes(shown), shop + "\n");

    // "停止" pressed as the import starts: the first record stays.
    reports.events.clear();
    // The click on the import button returns only when the import is over, so the stop must be
    // queued beforehand. The timer fires when the import handles pending events after its first
    // record, and the stop is asked right after that.
    QTimer::singleShot(0, f, [this] { Click("BtStop"); });
    Click("BtImportExec");
    // Append mode is off, so the one record replaces the two of the earlier run.
    EXPECT_EQ(kel::ReadBytes(shop), "0001\tc\ta\r\n");
    // Panel 0 keeps the last progress text while panel 1 gets the result.
    EXPECT_EQ(f->PanelText(0), "取込実行中   1 件");
    EXPECT_EQ(f->PanelText(1), "処理中止 : 1 件");
    EXPECT_TRUE(reports.events.empty());
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

// A workbook's rows start at "レコードＮｏ" whether "全体" is ticked or not:
// the default 2 leaves the heading row out.
TEST_F(TextBase, WorkbookImportStartsAtTheFirstRecordNumber) {
    kel::WriteBytes(tmp / "cells.xls", kel::ReadBytes(kCells));
    Find<QLineEdit>("EditFilename")->setText(QString::fromStdString(tmp / "cells.xls"));
    Find<QLineEdit>("EditDataname")->setText("Book");
    ASSERT_TRUE(f->ImportPage()->ReadDataFile(tmp / "cells.xls"));
    ASSERT_EQ(f->ImportPage()->Model().RadioImport, tolvane::kKindExcel);
    // The two columns are taken in source order, so each expected record is the serial key, then
    // the number, then the name.
    f->ImportPage()->Model().ListGenerate = {"01 番号", "02 名前"};
    f->ImportPage()->ImportEnable(true);
    const std::string book = data + "/Book.dat";
    for (const bool whole : {true, false}) {
        Find<QCheckBox>("CheckZenken")->setChecked(whole);
        Click("BtImportExec");
        // The third row has a number but no name. One value is enough for a record to be written,
        // and the empty one keeps its TAB.
        EXPECT_EQ(kel::ReadBytes(book), "0001\t1\t山田太郎\r\n0002\t2\t鈴木\r\n0003\t3\t\r\n") << whole;
        EXPECT_EQ(f->PanelText(1), "インポート完了 :3 件 (" + book + ")");
    }
    EXPECT_TRUE(dialogs.Unexpected().empty());

    // The workbook gone since its analysis: shown, and nothing imported.
    const std::string before = kel::ReadBytes(book);
    pfs::RemoveFile(tmp / "cells.xls");
    // Append mode makes the comparison below stricter: neither new records nor a rewritten key may
    // appear in the file.
    Find<QCheckBox>("CkTsuika")->setChecked(true);
    // The answer has to be queued before the click, because the message is shown while the click
    // is still being handled.
    dialogs.AnswerNext(idOK);
    Click("BtImportExec");
    EXPECT_EQ(dialogs.Shown(),
              std::vector<std::string>{"Kelvodra Quentara|" + tmp / "cells.xls" + " が見つかりません"});
    EXPECT_EQ(kel::ReadBytes(book), before);
    EXPECT_FALSE(Find<QPushButton>("BtStop")->isEnabled());
}

TEST_F(TextBase, SearchEditItemWindowAndCheck) {
    kel::WriteBytes(root + "/User/Guest/Entry/Order.ext", kel::ReadBytes(kOrderExt));
    const std::string order = data + "/Order.dat";
    kel::WriteBytes(order, "0003\t鈴木一郎\tぶどう\t12\t250\t玄関前に<BR>置いてください\tギフト包装\r\n"
                           "0004\ta#$%b\tc<br>d\t1\t1\r\n");
    QTest::mouseClick(Find<QToolButton>("BtTextBase"), Qt::LeftButton);
    auto* entry = Find<QLineEdit>("EditEntry");
    entry->setText("Order");
    // Order.mds does not exist yet, so this first reading must fail; the second Enter, after the
    // file is written, must succeed.
    Enter(entry);
    // The headings file's reading ends in status panel 0.
    EXPECT_EQ(f->PanelText(0), "読込失敗:" + data + "/Order.mds");
    kel::WriteBytes(data + "/Order.mds", "名前\r\n品名\r\n");
    Enter(entry);
    EXPECT_EQ(f->PanelText(0), "読込完了:" + data + "/Order.mds");
    EXPECT_EQ(Find<QPlainTextEdit>("MemoIndex")->toPlainText(), ToQt("名前\n品名\n"));
    EXPECT_EQ(FromQt(Find<QComboBox>("ComboData")->currentText()), "Order");
    EXPECT_EQ(FromQt(Find<QLineEdit>("EditFname")->text()), "Order");
    EXPECT_TRUE(Find<QRadioButton>("RadioFile_0")->isChecked());

    // No search condition has been entered, so both records of the file are listed.
    Click("BtKensaku");
    auto* records = Find<QListWidget>("ListIchiran");
    ASSERT_EQ(records->count(), 2);
    EXPECT_EQ(f->PanelText(0), "検索完了 :2 件");
    // The record the browser registered checks without a failure.
    Click("BtCheck");
    EXPECT_EQ(f->PanelText(0), "チェック完了 :2 件 ()");
    // It shows every value in its own field; the note's marker is a line break.
    records->setCurrentRow(0);
    auto* fields = Find<QListWidget>("ListEdit");
    std::vector<std::string> values;
    for (int i = 0; i < fields->count(); ++i) values.push_back(FromQt(fields->item(i)->text()));
    // The field list shows the stored text with its "<BR>"; only the memo of the item window turns
    // it into a line break.
    EXPECT_EQ(values, (std::vector<std::string>{"0003", "鈴木一郎", "ぶどう", "12", "250",
                                                "玄関前に<BR>置いてください", "ギフト包装"}));
    TFormKoumoku* koumoku = f->Kensaku()->Koumoku();
    auto* memo = koumoku->findChild<QPlainTextEdit*>("MemoKoumoku");
    fields->setCurrentRow(5);
    EXPECT_EQ(memo->toPlainText(), ToQt("玄関前に\n置いてください"));

    records->setCurrentRow(1);
    // This record has five fields where the first had seven, so the list must be rebuilt from the
    // record and keep nothing of the previous one.
    ASSERT_EQ(fields->count(), 5);
    // Each marker shows as a line break; "更新(&U)" stores "<BR>".
    for (int row : {1, 2}) {
        fields->setCurrentRow(row);
        EXPECT_EQ(memo->toPlainText().count('\n'), 1) << row;
        Click("BtHyoujiP");
        ASSERT_TRUE(koumoku->isVisible());
        QTest::mouseClick(koumoku->findChild<QPushButton*>("BtKoumokuUpdate"), Qt::LeftButton);
    }
    // The cancelled text must not reach the record: field 3 is still 1 in the line expected below.
    fields->setCurrentRow(3);
    Click("BtHyoujiP");
    memo->setPlainText("changed");
    QTest::mouseClick(koumoku->findChild<QPushButton*>("BtKoumokuCancel"), Qt::LeftButton);
    // This field is edited through the line box instead of the item window. The file is checked
    // after "BtHenkou", when all the edits are written as one record.
    fields->setCurrentRow(4);
    Find<QLineEdit>("EditLine")->setText("7");
    Click("BtKoushin");
    Click("BtHenkou");
    EXPECT_EQ(f->PanelText(0), "変更完了");
    EXPECT_NE(kel::ReadBytes(order).find("0004\ta<BR>b\tc<BR>d\t1\t7\r\n"), std::string::npos)
        << kel::ReadBytes(order);

    // The values on show are stored again as a new record. Its key is 0005, one above the highest
    // key 0004.
    Click("BtShinki");
    EXPECT_EQ(f->PanelText(0), "登録完了");
    EXPECT_EQ(records->count(), 3);
    EXPECT_NE(kel::ReadBytes(order).find("0005\ta<BR>b\tc<BR>d\t1\t7\r\n"), std::string::npos);
    // The new record is the last of three, at index 2; after the deletion its key may not be found
    // anywhere in the file.
    records->setCurrentRow(2);
    Click("BtSakujo");
    EXPECT_EQ(f->PanelText(0), "削除完了 : 1 件");
    EXPECT_EQ(kel::ReadBytes(order).find("0005"), std::string::npos);
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

TEST_F(TextBase, ReorderPageAndFileSearch) {
    kel::WriteBytes(data + "/Shop.dat", "0001\tapple\t100\r\n0002\tpear\t90\r\n");
    QTest::mouseClick(Find<QToolButton>("BtTextBase"), Qt::LeftButton);
    // Typing the name analyses the file as it goes; "分析(&B)" does it again.
    QTest::keyClicks(Find<QLineEdit>("EditFname"), "Shop");
    EXPECT_EQ(f->PanelText(0), "解析完了");
    // Three columns are found because the record key counts as the first one.
    ASSERT_EQ(Find<QListWidget>("ListOrg")->count(), 3);
    Click("BtBunseki");
    EXPECT_EQ(f->PanelText(0), "解析完了");
    ASSERT_EQ(Find<QListWidget>("ListOrg")->count(), 3);
    // The leading numbers are source columns again: 1, 3, 2 keeps the key in front and swaps the
    // other two, so "0001 apple 100" becomes "0001 100 apple".
    f->Henkan()->Lists().ListGenerate = {"01 0001", "03 100", "02 apple"};
    ASSERT_TRUE(f->Henkan()->BtExecClick());
    EXPECT_EQ(f->PanelText(0), "入替完了 :2 件");
    EXPECT_EQ(kel::ReadBytes(data + "/Shop.dat"), "0001\t100\tapple\r\n0002\t90\tpear\r\n");
    EXPECT_TRUE(pfs::Exists(data + "/Shop.bk"));

    auto* prefix = Find<QLineEdit>("EditPrefix");
    QTest::keyClicks(prefix, "S");
    EXPECT_EQ(FromQt(Find<QLineEdit>("EditParm")->text()), "Data/S*.dat");
    Click("BtFileSearch");
    // Shop.bk lies in the same folder and also starts with S, but the ".dat" in the mask keeps it
    // out of the list.
    EXPECT_EQ(FromQt(Find<QPlainTextEdit>("MemoFileList")->toPlainText()), "Shop.dat\n");
    // A mask that leads out of the user's folder is refused by the return value alone, without a
    // message box.
    f->FilePage()->SetParm("../x/S*.dat");
    EXPECT_FALSE(f->FilePage()->BtSearchClick());
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

TEST_F(TextBase, TableImportFromTheDatabasePage) {
    PrepareTable([&] { Click("BtZenken"); });
    // "スピードアップ" starts unticked; ticked during the import it hides the
    // table grid until the import ends.
    auto* speedup = Find<QCheckBox>("CkSpeedup");
    auto* grid = Find<QWidget>("DBGrid");
    // Ticked before the click so that the import's own reset can be seen: the first timer must
    // find the box unticked again.
    speedup->setChecked(true);
    bool uncheckedAtStart = false, hiddenDuring = false;
    QTimer::singleShot(0, f, [&] {
        uncheckedAtStart = !speedup->isChecked();
        speedup->setChecked(true);
        // The second timer is started from within the first, so it fires at a later handling of
        // events, when the import has had time to react to the tick. The captured locals stay
        // valid because the click below does not return before the import ends.
        QTimer::singleShot(0, f, [&] { hiddenDuring = grid->isHidden(); });
    });
    Click("BtDBTorikomi");
    ExpectYuubinInTheTable();
    EXPECT_EQ(reports.events.back(), "Torikomi");
    EXPECT_TRUE(uncheckedAtStart);
    EXPECT_TRUE(hiddenDuring);
    EXPECT_FALSE(grid->isHidden());
}

// The guide's import step "7!TextBase" follows the import target: with the
// Firebird target (set by "2!FIREBIRD") the data goes into the table.
TEST_F(TextBase, GuideImportStepFollowsTheFirebirdTarget) {
    // The receiver must be open before the first send, which looks for it by the window title.
    ASSERT_TRUE(OpenGuideReceiver(f));
    auto send = [](const char* text) {
        std::string err;
        ASSERT_TRUE(wincmd::SendCommandText("Kelvodra Quentara", text, err)) << err;
    };
    // Here the guide command takes the place of the button that chooses the columns, and it also
    // sets the import target that step 7 relies on.
    PrepareTable([&] { send("2!FIREBIRD"); });
    send("7!TextBase");
    ExpectYuubinInTheTable();
}

}  // namespace
