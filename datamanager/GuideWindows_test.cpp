// The data manager's receiver of the guide's commands, driven through the
// real window-command layer, with the guide and the site builder played by
// peer processes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "datamanager/FeData.h"
#include "datamanager/GuideStepsForm.h"
#include "datamanager/ImportPage.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/fs/Fs.h"
#include "platform/wincmd/WinCmd.h"
#include "shared/db/DM.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"
#include "shared/testing/WinCmdPeer.h"

namespace {

// The macro has to expand to a string literal, since it is joined to the path by literal
// concatenation. The demo file is only read; the tests work on a copy of its bytes.
const std::string kYuubin = KEL_SOURCE_DIR "/server/front/testdata/demo/User/Guest/Data/Yuubin.txt";

// Each test gets its own root folder, a peer in the guide's place and scripted dialogs. `root` is
// built from `tmp`, so `tmp` must stay declared before it.
class TolvaneGuide : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    TScriptedDialogs dialogs;
    TWinCmdGuideReporter reporter;
    kel::WinCmdPeer guide;

    void SetUp() override {
        pfs::MakeDirs(root + "/Home");
        kel::WriteBytes(root + "/User/Guest/Data/Yuubin.txt", kel::ReadBytes(kYuubin));
        // The site list starts empty but has to exist: the hand-over reads it before it appends a
        // node.
        kel::WriteBytes(root + "/User/Guest/Site/USER_0.tre", "");
        std::string err;
        // A fatal failure here skips the test body but not TearDown, so EndTolvane must also cope
        // with a window that was never started.
        ASSERT_TRUE(guide.Start("ガイド ウィザード", err)) << err;
        SetGuideReporter(&reporter);
    }
    void TearDown() override {
        // The window ends while the reporter is still registered. The pointer is then cleared,
        // because the reporter is a member and dies with the fixture.
        EndTolvane();
        SetGuideReporter(nullptr);
    }
    TFormData* Start() {
        TFormData* f = StartTolvane(root + "/Home", {});
        // Events queued by the start are handled before the receiver opens. The check below is an
        // EXPECT because the ASSERT macros need a function that returns void.
        QCoreApplication::processEvents();
        EXPECT_TRUE(OpenGuideReceiver(f));
        return f;
    }
    // The ASSERT ends only this helper, not the calling test, so after a failed send the test's
    // later checks still run and may fail as well.
    static void Send(const std::string& text) {
        std::string err;
        ASSERT_TRUE(wincmd::SendCommandText("Kelvodra Quentara", text, err)) << err;
    }
};

TEST_F(TolvaneGuide, ChoosesEveryColumnForFirebirdAndAnswersTheGuide) {
    TFormData* f = Start();
    // The file is read directly and not through step 1, so no analysis report shows up in the list
    // checked at the end.
    ASSERT_TRUE(f->ImportPage()->ReadDataFile(root + "/User/Guest/Data/Yuubin.txt"));
    Send("2!FIREBIRD");
    // Equal sizes would also hold for two empty lists, so the next check is needed to show that
    // columns were really chosen.
    EXPECT_EQ(f->ImportPage()->Model().ListField.size(), f->ImportPage()->Model().ListGenerate.size());
    EXPECT_FALSE(f->ImportPage()->Model().ListGenerate.empty());
    EXPECT_EQ(1, f->ImportPage()->Model().RadioTorikomisaki);
    Send("2!FIREBIRD/BACK");
    EXPECT_TRUE(f->ImportPage()->Model().ListGenerate.empty());
    EXPECT_FALSE(f->ImportPage()->Model().importVisible);
    // A number that names no step must be ignored. The full list below shows that neither this
    // command nor the step back sent a report.
    Send("99!x");
    EXPECT_EQ((std::vector<std::string>{"Tolvane:FormShow!OK", "Tolvane:Zenken!OK"}), guide.Received());
}

TEST_F(TolvaneGuide, HandOverAppendsTheNodeCallsTheSiteBuilderAndCloses) {
    kel::WinCmdPeer site;
    std::string err;
    ASSERT_TRUE(site.Start("Kelvodra Marrowby", err)) << err;
    TFormData* f = Start();
    f->findChild<QLineEdit*>("EditDataname")->setText(ToQt("Shop"));
    Send("10!");
    // The third part of the command is the data name typed into the form.
    EXPECT_EQ(std::vector<std::string>{"11!Tolvane/Guest/Shop/ユーザー/1"}, site.Received());
    EXPECT_EQ("呼出完了", f->PanelText(0));
    EXPECT_FALSE(f->isVisible());
    // The list was empty before, so this text can only come from the hand-over. The tabs around
    // the name make it match whole fields.
    EXPECT_NE(std::string::npos, kel::ReadBytes(root + "/User/Guest/Site/USER_0.tre").find("\tShop\t\tShop\t"));
}

// "エントリ編集" hands the data over as step 10 does, and the window stays;
// a site list that cannot be read is shown, and nothing is sent.
TEST_F(TolvaneGuide, EntryEditButtonHandsOverAndKeepsTheWindow) {
    kel::WinCmdPeer site;
    std::string err;
    ASSERT_TRUE(site.Start("Kelvodra Marrowby", err)) << err;
    TFormData* f = Start();
    f->findChild<QLineEdit*>("EditDataname")->setText(ToQt("Shop"));
    auto* button = f->findChild<QPushButton*>("Button20");
    ASSERT_TRUE(button && button->isEnabled());
    // The click is delivered synchronously, so the hand-over is over when the call returns and its
    // results can be checked at once.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(std::vector<std::string>{"11!Tolvane/Guest/Shop/ユーザー/1"}, site.Received());
    EXPECT_EQ("呼出完了", f->PanelText(0));
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(dialogs.Unexpected().empty());

    const std::string list = root + "/User/Guest/Site/USER_0.tre";
    pfs::RemoveFile(list);
    // The answer is queued before the click, because the dialog opens while the click is still
    // being handled.
    dialogs.AnswerNext(idOK);
    QTest::mouseClick(button, Qt::LeftButton);
    // Fatal, since the next line reads element 0. A size of one also shows that the first click
    // opened no dialog.
    ASSERT_EQ(1u, dialogs.Shown().size());
    EXPECT_EQ("Kelvodra Quentara|Cannot Open :" + list, dialogs.Shown()[0]);
    // Still the single command of the first click: the failed one sent nothing.
    EXPECT_EQ(1u, site.Received().size());
    EXPECT_TRUE(f->isVisible());
}

// The tutorial's database road as the guide walks it, every step through
// the window's own commands: the analysis, every column to Firebird, the
// connection, the table layout with the picture fields, the table made and
// opened, the import, the field display with the picture labels, its
// layout file and the hand-over of the table.
TEST_F(TolvaneGuide, TheDatabaseStepsRunTheWindowsCommands) {
    const std::string gdb = root + "/Firebird/Yuubin.gdb";
    pfs::MakeDirs(root + "/Firebird");
    std::string err;
    ASSERT_TRUE(fb::CreateDatabase(gdb, "SYSDBA", "", err)) << err;
    kel::WinCmdPeer site;
    ASSERT_TRUE(site.Start("Kelvodra Marrowby", err)) << err;
    TFormData* f = Start();
    // The steps carry hardly any data themselves; they work on what stands in these fields, so the
    // fields are filled before the first command.
    f->findChild<QLineEdit*>("EditFilename")->setText(ToQt(root + "/User/Guest/Data/Yuubin.txt"));
    f->findChild<QLineEdit*>("EditDataname")->setText("Yuubin");
    f->findChild<QLineEdit*>("EditDatabase")->setText(ToQt(gdb));
    f->findChild<QLineEdit*>("EditPassword")->setText("masterkey");
    // The order is that of the walk and not of the numbers: 4 comes before 3, 21 before 5, and 22
    // between 8 and 9.
    for (const char* step : {"1!", "2!FIREBIRD", "4!", "3!Firebird", "21!", "5!", "6!", "7!x", "8!", "22!", "9!"})
        Send(step);
    const std::vector<std::string> reports = {
        "Tolvane:FormShow!OK",    "Tolvane:Bunseki!OK",     "Tolvane:FormShow!OK",  "Tolvane:Zenken!OK",
        "Tolvane:Database!OK",    "Tolvane:TableLayout!OK", "Tolvane:ImageField!OK", "Tolvane:CreateTable!OK",
        "Tolvane:CreateTable!OK", "Tolvane:TableOpen!OK",
        "Tolvane:TableField!OK",  // the picture fields' import fills the field display first
        "Tolvane:Torikomi!OK",    "Tolvane:TableField!OK",  "Tolvane:LabelPath!OK", "Tolvane:END!OK"};
    // Eleven steps give fifteen reports, so a report cannot be paired with a step by its position.
    // The two status panels are printed on failure to show where the run stopped.
    ASSERT_EQ(reports, guide.Received()) << f->PanelText(0) << " | " << f->PanelText(1);

    std::vector<fb::Column> cols;
    ASSERT_TRUE(fb::Columns(f->Db()->DM().IBDB, "YUUBIN", cols, err)) << err;
    // Five columns come from the data; the two picture fields follow at indexes 5 and 6. The fatal
    // check guards the indexing below.
    ASSERT_EQ(7u, cols.size());
    EXPECT_EQ("FLD_PATH", cols[5].name);
    EXPECT_EQ("FLD_IMAGE", cols[6].name);
    auto* display = f->findChild<QTableWidget*>("CkListMain");
    // The display has one row for each table column, so rows 5 and 6 are the picture fields, with
    // their labels in cell 4.
    ASSERT_EQ(7, display->rowCount());
    EXPECT_EQ("パス", FromQt(display->item(5, 4)->text()));
    EXPECT_EQ("画像", FromQt(display->item(6, 4)->text()));
    std::string layout;
    ASSERT_TRUE(pfs::ReadFile(root + "/User/Guest/DB/Yuubin_disp.mst", layout));
    EXPECT_NE(std::string::npos, layout.find("\tFLD_PATH\t")) << layout;
    EXPECT_NE(std::string::npos, layout.find("\tパス\t")) << layout;
    EXPECT_EQ(3, f->Db()->DM().TblDB.RecordCount());

    // Stepping back: the pages and the connection as they were before.
    auto* dbPages = f->findChild<QTabWidget*>("PageDB");
    // The steps are undone in reverse order, so the table is closed (6) before the connection is
    // dropped (4).
    Send("8!/BACK");
    EXPECT_EQ("TabView", dbPages->currentWidget()->objectName());
    Send("6!/BACK");
    EXPECT_EQ("TabCreate", dbPages->currentWidget()->objectName());
    EXPECT_FALSE(f->Db()->DM().TblDB.Active());
    Send("4!/BACK");
    EXPECT_FALSE(f->Db()->Connected());
    Send("3!/BACK");
    EXPECT_EQ("TabImport", f->findChild<QTabWidget*>("PageCon")->currentWidget()->objectName());
    Send("1!/BACK");
    EXPECT_EQ(0, f->findChild<QListWidget*>("ListField")->count());
    EXPECT_EQ(reports, guide.Received()) << "stepping back reports nothing";

    // The data name is still in its field after all the steps back, so the hand-over works from
    // there.
    Send("10!");
    EXPECT_EQ(std::vector<std::string>{"11!Tolvane/Guest/Yuubin/ユーザー/1"}, site.Received());
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

}  // namespace
