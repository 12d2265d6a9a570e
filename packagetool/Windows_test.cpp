// The package tool's windows, started as the program starts them, offscreen,
// on a temporary system root, with the real `lha` program.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "packagetool/TarvelMain.h"
#include "packagetool/TarvelUnlha.h"
#include "packagetool/Unlha32H.h"
#include "platform/fs/Fs.h"
#include "platform/lha/Lha.h"
#include "platform/registry/Registry.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"
#include "shared/testing/TestEnv.h"

namespace {

constexpr int kRunBound = 120000;  // ms; each `lha` start runs Java

void Put(const std::string& path, const std::string& data) {
    ASSERT_TRUE(pfs::MakeDirs(pfs::DirName(path)));
    ASSERT_TRUE(pfs::WriteFileAtomic(path, data));
}

// The outcome of ListDir is not looked at, so an empty result does not prove that the folder
// exists; the tests make it beforehand.
std::vector<std::string> Names(const std::string& dir) {
    std::vector<pfs::DirEntry> entries;
    pfs::ListDir(dir, entries);
    std::vector<std::string> names;
    for (const pfs::DirEntry& e : entries) names.push_back(e.name);
    return names;
}

// Members are built in the order declared: `tmp` has to stay first, because the paths and the
// setting of the configuration folder are made from it. `dialogs` stands in for the user: answers
// are queued before the action that asks, and what was asked is read back as "title|text".
class Saffrey : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    std::string home = root + "/Home";
    std::string download = root + "/Download";
    kel::ScopedEnv config{"KELVODRA_CONFIG_DIR", tmp / "config"};
    TScriptedDialogs dialogs;

    // The Download folder is not made here: tests that need it make it, and DebugAsksBeforeRunning
    // checks that it stays absent.
    void SetUp() override {
        ASSERT_TRUE(pfs::MakeDirs(home));
        ASSERT_TRUE(pfs::MakeDirs(tmp / "config"));
        std::string err, detail;
        ASSERT_TRUE(LoadUnlha32(err, detail)) << detail;
    }
    // This also runs after a failed ASSERT, so no window lives on into the next test. EndSaffrey
    // has to bear a call with nothing started, as CommandLinesThatRunNothing has already ended its
    // last window.
    void TearDown() override { EndSaffrey(); }

    // Started with the start timer stopped, unless the test needs it.
    TFormMain* Start(const std::vector<std::string>& args, bool timer = false) {
        TFormMain* m = StartSaffrey(home, args);
        // The timer has to be stopped before events are processed, or its run could begin inside
        // this call.
        if (!timer) m->TimerInit()->stop();
        QCoreApplication::processEvents();
        return m;
    }
    // Reads the rows from top to bottom as they are shown, so the result follows the sort order.
    std::vector<std::string> Column(TFormMain* m, int c) {
        std::vector<std::string> out;
        for (int i = 0; i < m->ListV()->topLevelItemCount(); ++i)
            out.push_back(FromQt(m->ListV()->topLevelItem(i)->text(c)));
        return out;
    }
    // `row` is the shown position counted from 0, so 2 means serial 3 in the unsorted list. The
    // events go to the viewport, whose coordinates visualItemRect uses.
    void PressRow(TFormMain* m, int row) {
        QTreeWidget* list = m->ListV();
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    void ClickHeader(TFormMain* m, int column) {
        QHeaderView* h = m->ListV()->header();
        // The point lies 5 pixels inside the section's left edge, so the click reaches this column
        // and not its neighbour.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
    }
    template <class W>
    W* Find(QWidget* w, const char* name) {
        // ASSERT cannot be used in a function that returns a value. A wrong name is therefore
        // reported here, but the caller still gets null.
        W* found = w->findChild<W*>(name);
        EXPECT_NE(nullptr, found) << name;
        return found;
    }
};

TEST_F(Saffrey, StartsWithTheBuiltInPackagesBelowTheRoot) {
    TFormMain* m = Start({});
    EXPECT_EQ(ToQt("Saffrey (Kelvodra 専用)  Ver1.1"), m->windowTitle());
    EXPECT_TRUE(m->isVisible());
    ASSERT_NE(nullptr, FormLha());
    EXPECT_FALSE(FormLha()->isVisible());
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}), Column(m, 0));
    // The tool is given only the Home folder; the package paths have to start at the folder above
    // it.
    EXPECT_EQ(root + "/Home/Man", Column(m, 2)[0]);
    EXPECT_EQ("*.htm *.pdf *.jpg *.gif", Column(m, 5)[0]);
    EXPECT_EQ("○", Column(m, 7)[7]);
    EXPECT_TRUE(m->ListV()->isColumnHidden(1));
    EXPECT_TRUE(m->ListV()->isColumnHidden(6));
    EXPECT_EQ(1, Find<QTabWidget>(m, "PageControl")->currentIndex());
    EXPECT_EQ(ToQt(download), Find<QLineEdit>(m, "EditBackup")->text());
}

TEST_F(Saffrey, CommandLineSavePacksRowThreeWhileTheWindowKeepsAnswering) {
    Put(root + "/Doc/manual.rtf", "{\\rtf1 help}");
    ASSERT_TRUE(pfs::MakeDirs(download));
    dialogs.AnswerNext(idOK);  // "Unlha32 Now Executing!"
    // This test lets the start timer fire, so the command line runs by itself as in the real
    // program.
    TFormMain* m = Start({"3", "Save"}, true);
    int ticks = 0, busy = 0;
    bool menusOffWhileRunning = true;
    std::string panelWhileRunning;
    QTimer ticker;
    // The ticker fires only while the event loop turns, so a tick during the run shows that the
    // window still answers. The first such tick also tries a second archiver call, which has to be
    // turned away as busy. The captured locals are declared before the ticker and so outlive it.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!UnlhaGetRunning()) return;
        if (++ticks == 1) {
            busy = FormLha()->List();
            panelWhileRunning = m->PanelText(0);
        }
        // One tick with the menus enabled is enough to make this false for good.
        menusOffWhileRunning = menusOffWhileRunning && !m->menuBar()->isEnabled();
    });
    ticker.start(10);
    // The macro keeps processing events while it waits, which lets the timer, the ticker and the
    // run proceed. The log line marks the end of the run.
    QTRY_VERIFY_WITH_TIMEOUT(m->MemoRunLog()->toPlainText().contains("HELP.lzh"), kRunBound);
    // Without a tick during the run, menusOffWhileRunning would still be true and prove nothing.
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(kLhaBusy, busy);
    EXPECT_EQ("セーブ 3 HELP", panelWhileRunning);
    EXPECT_TRUE(menusOffWhileRunning);
    EXPECT_TRUE(m->menuBar()->isEnabled());
    EXPECT_EQ((std::vector<std::string>{"Unlha Test|Unlha32 Now Executing!"}), dialogs.Shown());
    EXPECT_EQ("3:Save", m->PanelText(1));
    EXPECT_EQ("", m->PanelText(0));

    std::vector<std::string> members;
    std::string report;
    ASSERT_EQ(plha::Result::Ok, plha::List(download + "/HELP.lzh", members, report, {})) << report;
    // The member is stored relative to the package's folder, without "Doc/".
    EXPECT_EQ((std::vector<std::string>{"manual.rtf"}), members);
}

TEST_F(Saffrey, SaveAllPacksNothingAtStartLoadAllUnpacksTheArchivesThere) {
    Put(tmp / "man/index.htm", "<p>manual</p>");
    Put(tmp / "man/img/logo.gif", "GIF89a");
    std::string report;
    ASSERT_TRUE(pfs::MakeDirs(download));
    // The archive is made directly through plha, so loading is tested without relying on the
    // tool's own save.
    ASSERT_EQ(plha::Result::Ok,
              plha::Update(download + "/MANUAL.lzh", tmp / "man", {"index.htm", "img/logo.gif"}, report, {}));
    Put(root + "/Doc/help.rtf", "not packed: the Save flags are off");
    TFormMain* m = Start({});

    // Saving all still ends with the "completed" text when no row is marked for saving.
    m->SaveAllClick();
    EXPECT_EQ("セーブ完了", m->PanelText(1));
    EXPECT_EQ((std::vector<std::string>{"MANUAL.lzh"}), Names(download));

    m->LoadAllClick();
    EXPECT_EQ("ロード完了", m->PanelText(1));
    EXPECT_EQ(kel::ReadTree(tmp / "man"), kel::ReadTree(root + "/Home/Man"));
    // The log holds this one path: neither the save before nor the packages without an archive
    // added a line.
    EXPECT_EQ(ToQt(download + "/MANUAL.lzh"), m->MemoRunLog()->toPlainText());
    EXPECT_TRUE(dialogs.Shown().empty());

    // Without the backup folder nothing runs.
    Find<QLineEdit>(m, "EditBackup")->setText(ToQt(root + "/NoSuchFolder"));
    // The folder is taken from the edit field at the time of the click, so no restart is needed.
    m->LoadAllClick();
    EXPECT_EQ("ディレクトリが存在しません", m->PanelText(1));
}

TEST_F(Saffrey, SingleRowCommandsFolderMadeOnSaveArchiveMissingOnLoad) {
    ASSERT_TRUE(pfs::MakeDirs(download));
    TFormMain* m = Start({});
    // Before any row was pressed, the first row is meant.
    m->LoadRecordClick();
    EXPECT_EQ("Not Found " + download + "/MANUAL.lzh", m->PanelText(1));
    dialogs.AnswerNext(idOK);
    m->SaveRecordClick();
    // Home exists already, so only the last level, Man, had to be made.
    EXPECT_TRUE(pfs::IsDir(root + "/Home/Man"));
    // The folder is empty: the archiver finds nothing to pack.
    EXPECT_EQ((std::vector<std::string>{"Unlha Test|Unlha32 Failed."}), dialogs.Shown());

    // A folder two levels down is not made.
    PressRow(m, 5);
    // Pressing the row at position 5, serial 6, fills the edit fields from it.
    EXPECT_EQ(ToQt("MODEL"), Find<QLineEdit>(m, "EditArc")->text());
    dialogs.AnswerNext(idOK);
    m->SaveRecordClick();
    // Only the text from the first '|' on is compared, which leaves the dialog's title open.
    EXPECT_EQ("|Cannot CreateDir " + root + "/User/Model", dialogs.Shown().back().substr(dialogs.Shown().back().find('|')));
    EXPECT_FALSE(pfs::Exists(root + "/User"));
}

TEST_F(Saffrey, CommandLinesThatRunNothing) {
    // Serial and command have to match exactly: "01" is not "1", "save" is not "Save", and 9 is
    // beyond the eight rows.
    const std::vector<std::vector<std::string>> cases = {
        {"01", "Save"}, {"1", "Copy"}, {"x", "Load"}, {"3"}, {"9", "Save"}, {"3", "save"}};
    ASSERT_TRUE(pfs::MakeDirs(download));
    // Gives row three something to pack, so an empty Download folder means that nothing ran.
    Put(root + "/Doc/a.rtf", "x");
    for (const auto& args : cases) {
        TFormMain* m = Start(args);
        // Start has stopped the timer, so its handler is called directly and the test need not
        // wait for it.
        m->TimerInitTimer();
        // The arguments are shown even when they run nothing; {"3"} alone gives "3:".
        EXPECT_EQ(args[0] + ":" + (args.size() > 1 ? args[1] : ""), m->PanelText(1));
        EXPECT_EQ("", m->PanelText(0));
        EndSaffrey();
    }
    EXPECT_TRUE(Names(download).empty());
    EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(Saffrey, DeleteThenChangeChangesNothingAndTheListFileFollows) {
    TFormMain* m = Start({});
    PressRow(m, 2);
    dialogs.AnswerNext(idYes);
    m->DeleteClick();
    EXPECT_EQ("確認|削除しますか ？  （連番）： 3", dialogs.Shown().back());
    // The remaining rows keep their serials; the gap at 3 is not closed.
    EXPECT_EQ((std::vector<std::string>{"1", "2", "4", "5", "6", "7", "8"}), Column(m, 0));
    std::string file;
    // The list file is read straight after the delete, with the window still open, so the delete
    // itself has to write it.
    ASSERT_TRUE(pfs::ReadFile(home + "/FmTarvel.dat", file));
    EXPECT_EQ(0u, file.find("1,,"));
    EXPECT_EQ(std::string::npos, file.find("HELP"));

    // The delete leaves no row held, so the changed field has no row to go to.
    Find<QLineEdit>(m, "EditArc")->setText("OVERWRITE");
    m->ChangeClick();
    for (const std::string& a : Column(m, 4)) EXPECT_NE("OVERWRITE", a);
    m->DeleteClick();  // nothing held: no question
    // The count is still the one question from the first delete.
    EXPECT_EQ(1u, dialogs.Shown().size());

    // "消去", the folder picker starting at the root, then "登録".
    m->ClearFieldsClick();
    dialogs.PathNext(root + "/Extra");
    m->BrowseFolderClick();
    // With the folder field cleared, the picker has to open at the system root.
    EXPECT_EQ(root, dialogs.LastDir());
    Find<QLineEdit>(m, "EditArc")->setText("EXTRA");
    Find<QCheckBox>(m, "CheckSave")->setChecked(true);
    m->AddClick();
    EXPECT_EQ("8", Column(m, 0).back());
    EXPECT_EQ(root + "/Extra", Column(m, 2).back());
    // Column 8 is the save mark, set from CheckSave.
    EXPECT_EQ("○", Column(m, 8).back());
    EXPECT_EQ("登録完了", m->PanelText(1));
}

TEST_F(Saffrey, HeaderClicksSortAndReverse) {
    TFormMain* m = Start({});
    ClickHeader(m, 4);
    EXPECT_EQ((std::vector<std::string>{"DEMO", "GUIDE", "HELP", "MANUAL", "MODEL", "PATTERN", "PROGRAM", "WIZARD"}),
              Column(m, 4));
    // A second click on the same header turns the order round, so the last name comes first.
    ClickHeader(m, 4);
    EXPECT_EQ("WIZARD", Column(m, 4)[0]);
    ClickHeader(m, 7);  // "LOAD" does not sort
    EXPECT_EQ("WIZARD", Column(m, 4)[0]);
}

TEST_F(Saffrey, DebugAsksBeforeRunning) {
    Start({});
    FormLha()->CheckDebug()->setChecked(true);
    // The answers are used in order: Cancel for the command shown before the run, then OK for the
    // failure message that follows.
    dialogs.AnswerNext(idCancel);
    dialogs.AnswerNext(idOK);
    EXPECT_EQ(-999, FormLha()->ExecLha(TLhaMode::Compress, root + "/Doc", download + "/HELP.lzh", "*.rtf"));
    ASSERT_EQ(2u, dialogs.Shown().size());
    // The folder was passed without a final slash; the command line has to add it and quote each
    // path and the pattern.
    EXPECT_EQ("Execute Wait|U -+ -x1 -r1 \"" + download + "/HELP.lzh\" \"" + root + "/Doc/\" \"*.rtf\"",
              dialogs.Shown()[0]);
    EXPECT_EQ("Unlha Test|Unlha32 Failed.", dialogs.Shown()[1]);
    EXPECT_FALSE(pfs::Exists(download));
}

TEST_F(Saffrey, PlacementAndColumnWidthsAreKept) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    // The widths have to be stored before Start, which reads them. The number in the key is the
    // column, and a width of 0 hides it.
    ASSERT_TRUE(r.WriteInteger("Setting", "fmTarvel.ListV2", 150));
    ASSERT_TRUE(r.WriteInteger("Setting", "fmTarvel.ListV3", 0));
    TFormMain* m = Start({});
    EXPECT_EQ(150, m->ListV()->columnWidth(2));
    EXPECT_TRUE(m->ListV()->isColumnHidden(3));
    m->resize(700, 420);
    m->close();
    EXPECT_EQ(700, r.ReadInteger("Window", "fmTarvel.Width", 0));
    // The default of -1 tells a stored 0 from a missing value; the hidden column has to be kept as
    // 0.
    EXPECT_EQ(0, r.ReadInteger("Setting", "fmTarvel.ListV3", -1));
    EXPECT_EQ(40, r.ReadInteger("Setting", "fmTarvel.ListV0", -1));
}

}  // namespace
