/*
 * Runs the guide's panel and its theme dialog on real files in a temporary folder, with another
 * window or program answering where a step needs one. The fixture writes the theme files before
 * each test and Start() builds the form on them, so a test that changes a file does it before
 * Start(). Tests then press widgets found by their object names and check the current step, the
 * panel text, the web page and the stored settings.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include "guide/FormGuide.h"
#include "guide/FormPopGuide.h"
#include "platform/browser/BrowserHost.h"
#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "platform/wincmd/WinCmd.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"
#include "shared/testing/WinCmdPeer.h"

namespace {

// Makes one table row with each cell on its own line, because the readers take only the first
// "<TD>" of a line. No "</TR>" is written: the next call's "<TR>" starts the next row. Cells({"0",
// "Cat"}) gives three lines: "<TR>", "<TD>0</TD>" and "<TD>Cat</TD>".
std::string Cells(std::initializer_list<const char*> cells) {
    std::string out = "<TR>\r\n";
    for (const char* c : cells) out += std::string("<TD>") + c + "</TD>\r\n";
    return out;
}

// A system root with a guide folder of one category and one theme, and the
// guide started on it.
class Pellin : public ::testing::Test {
protected:
    // The order of these members matters: root is built from tmp and wizard from root, and members
    // are initialised in the order they are declared.
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    std::string wizard = root + "/Home/Help/Wizard";
    TScriptedDialogs dialogs;

    void SetUp() override {
        pfs::MakeDirs(tmp / "config");
        // The last argument 1 replaces a value left by an earlier test; the variable belongs to
        // the whole process, so each test has to point it at its own folder.
        setenv("KELVODRA_CONFIG_DIR", (tmp / "config").c_str(), 1);
        kel::WriteBytes(wizard + "/Theme.txt", "はじめに\r\n");
        kel::WriteBytes(wizard + "/Tejun.htm", Cells({"0", "Cat", "種別", "List.htm"}));
        kel::WriteBytes(wizard + "/Cat/List.htm", Cells({"0", "テーマ", "Steps"}));
        // The line after "<BODY>" is skipped by the reader, hence the blank one before the
        // description. Step 2 leaves its program word and parameter empty and takes "Brannock" and
        // "x" from step 1. Steps 1 and 2 await the same state, which is what would expose an
        // answer handled twice.
        kel::WriteBytes(wizard + "/Cat/Steps.htm",
                        "<BODY>\r\n\r\n説明\r\n<TABLE>\r\n" +
                            Cells({"1", "", "P1", "Brannock", "SaveEntry", "x", "Y", "SaveEntry"}) +
                            Cells({"2", "", "P2", "", "SaveEntry", "", "Y", "SaveEntry"}) +
                            Cells({"3", "", "P3", "Tolvane", "2", "FIREBIRD", "Y", "Zenken"}));
        for (const char* p : {"P1", "P2", "P3"})
            kel::WriteBytes(wizard + "/Cat/" + p + ".htm", std::string("<HTML><BODY>") + p + "</BODY></HTML>");
    }
    // Events are processed once so that the form has handled its showing before a test looks at
    // it. The caller owns the form, and it is gone before the fixture's members are destroyed.
    std::unique_ptr<TFormGuide> Start() {
        auto g = std::make_unique<TFormGuide>(root + "/Home");
        g->show();
        QCoreApplication::processEvents();
        return g;
    }
};

TEST_F(Pellin, AnAnswerFromInsideThePeersHandlingIsHandledOnceBeforeTheSendReturns) {
    kel::WinCmdPeer site;
    std::string err;
    ASSERT_TRUE(site.Start("Kelvodra Marrowby", err, "ガイド ウィザード", "Brannock:SaveEntry!OK")) << err;
    auto g = Start();
    g->SelectTheme(0, 0);
    ASSERT_EQ(3, g->Engine().StepCount());
    g->findChild<QPushButton*>("BtJikkou")->click();
    // Handled once: step 2 awaits the same answer and would have moved on too.
    EXPECT_EQ(2, g->Engine().CurrentStep);
    EXPECT_EQ(ToQt("完了 (wait:SaveEntry)"), g->PanelText());
    // One entry only: moving on to step 2 did not send that step's command as well.
    EXPECT_EQ(std::vector<std::string>{"SaveEntry!x"}, site.Received());
    EXPECT_TRUE(g->WebBr()->LocationURL().find("P2.htm") != std::string::npos) << g->WebBr()->LocationURL();
    EXPECT_TRUE(g->findChild<QPushButton*>("BtModoru")->isEnabled());
}

// The real data manager in its own process, after its analysis at the first
// display, answers the guide's "2!FIREBIRD" and the guide moves on.
TEST_F(Pellin, TheDataManagerAnswersAndTheGuideMovesOn) {
    // Replaces the fixture's step file. Step 2 awaits "Never", a state that is not expected to
    // come, so the guide should rest there.
    kel::WriteBytes(wizard + "/Cat/Steps.htm", "<BODY>\r\n\r\n<TABLE>\r\n" +
                                                   Cells({"1", "", "P1", "Tolvane", "2", "FIREBIRD", "Y", "Zenken"}) +
                                                   Cells({"2", "", "P2", "", "99", "", "Y", "Never"}));
    kel::WriteBytes(root + "/User/Guest/Data/Yuubin.txt", "a,b,c\r\n1,2,3\r\n");
    {
        // The inner block ends r before the other process is started.
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        r.WriteString("Form", "sys_ROOT", root);
        r.WriteString("Setting", "fmDataDB.EditFilename", root + "/User/Guest/Data/Yuubin.txt");
    }
    pproc::Process tolvane;
    std::string err;
    ASSERT_TRUE(pproc::Spawn({KEL_BINDIR "/Tolvane"}, {}, &tolvane, &err)) << err;
    bool up = false;
    // Looks for the window up to 600 times, 50 ms apart, so about 30 seconds at most, and goes on
    // as soon as it is found. The guide is clicked only after that, because the checks behind the
    // click do not wait.
    for (int i = 0; i < 600 && !up; ++i) {
        up = wincmd::FindWindowTitle("Kelvodra Quentara");
        if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(up);
    auto g = Start();
    g->SelectTheme(0, 0);
    g->findChild<QPushButton*>("BtJikkou")->click();
    EXPECT_EQ(2, g->Engine().CurrentStep);
    // The text names step 2's awaited state and not step 1's "Zenken", so it is written after the
    // step has changed.
    EXPECT_EQ(ToQt("完了 (wait:Never)"), g->PanelText());
    kel::StopPeer(tolvane);
}

TEST_F(Pellin, StartsWithTheThemeTextAndCategoriesAndStoresItsValues) {
    auto g = Start();
    // Both sides are trimmed because the text box gives line ends back as LF alone.
    EXPECT_EQ(ToQt("はじめに\r\n").trimmed(), g->findChild<QPlainTextEdit*>("MemoTheme")->toPlainText().trimmed());
    EXPECT_FALSE(g->findChild<QWidget*>("PanelTejun")->isVisible());
    TFormPopGuide* pop = g->PopGuide();
    ASSERT_EQ(1, pop->ComboShubetsu()->count());
    EXPECT_EQ(ToQt("種別"), pop->ComboShubetsu()->itemText(0));
    ASSERT_EQ(1, pop->ListTheme()->count());
    // ＯＫ with nothing selected takes the first theme.
    pop->show();
    pop->BtOK()->click();
    EXPECT_EQ(QDialog::Accepted, pop->result());
    EXPECT_EQ(0, pop->SelectedTheme());
    // The dialog was opened by the test itself, so its choice is handed to the form by hand.
    g->SelectTheme(pop->SelectedCategory(), pop->SelectedTheme());
    EXPECT_TRUE(g->findChild<QWidget*>("PanelTejun")->isVisible());
    EXPECT_EQ(ToQt("説明"), g->findChild<QPlainTextEdit*>("MemoTheme")->toPlainText());

    // F6 in the seconds box shows the hidden Debug menu.
    EXPECT_FALSE(g->MenuDebug()->menuAction()->isVisible());
    QTest::keyClick(g->findChild<QSpinBox*>("SpSec"), Qt::Key_F6);
    EXPECT_TRUE(g->MenuDebug()->menuAction()->isVisible());

    g->findChild<QSpinBox*>("SpSec")->setValue(9);
    g->findChild<QCheckBox*>("CkAuto")->setChecked(true);
    g->close();
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    // The defaults passed here differ from the expected values, so a setting that was not stored
    // fails the check.
    EXPECT_EQ(9, r.ReadInteger("Setting", "fmGuide.SpSec", 0));
    EXPECT_TRUE(r.ReadBool("Setting", "fmGuide.CkAuto", false));
    EXPECT_NE(-1, r.ReadInteger("Window", "fmPopGuide.Width", -1));
    EXPECT_TRUE(dialogs.Shown().empty());
}

// The shipped demo theme, installed as Shift_JIS with CR LF: choosing its
// only theme shows the step panel, its first page and 実行.
TEST_F(Pellin, TheShippedDemoThemeShowsItsFirstStep) {
    for (const char* f : {"Theme.txt", "Tejun.htm", "Demo/List.htm", "Demo/Yuubin.htm", "Demo/Step1.htm"}) {
        std::string text, sjis, lines;
        ASSERT_TRUE(pfs::ReadFile(std::string(KEL_GUIDE_DATA) + "/" + f, text)) << f;
        ASSERT_TRUE(enc::FromUtf8(text, sjis)) << f;
        // Working byte by byte is possible because the second byte of a Shift_JIS character is
        // never the value of LF. The source must have LF alone: "a\nb" becomes "a\r\nb", while an
        // existing CR would be doubled.
        for (char ch : sjis) lines += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        kel::WriteBytes(wizard + "/" + f, lines);
    }
    auto g = Start();
    TFormPopGuide* pop = g->PopGuide();
    ASSERT_EQ(1, pop->ListTheme()->count());
    EXPECT_EQ(ToQt("郵便番号データをサイトに載せる"), pop->ListTheme()->item(0)->text());
    pop->show();
    pop->ListTheme()->setCurrentRow(0);
    pop->BtOK()->click();
    g->SelectTheme(pop->SelectedCategory(), pop->SelectedTheme());
    EXPECT_TRUE(g->findChild<QWidget*>("PanelTejun")->isVisible()) << FromQt(g->PanelText());
    auto* jikkou = g->findChild<QPushButton*>("BtJikkou");
    ASSERT_NE(nullptr, jikkou);
    EXPECT_TRUE(jikkou->isVisible());
    EXPECT_TRUE(jikkou->isEnabled());
    EXPECT_NE(std::string::npos, FromQt(g->findChild<QPlainTextEdit*>("MemoTheme")->toPlainText()).find("分析"));
}

// "最前面に表示" keeps the window above the others while ticked; "右端に表示"
// moves it to the right edge of the screen when it is ticked.
TEST_F(Pellin, TheSettingMenuPlacesTheWindow) {
    auto g = Start();
    auto* top = g->findChild<QAction*>("MenuTop");
    auto* right = g->findChild<QAction*>("MenuRight");
    ASSERT_TRUE(top && right);
    EXPECT_TRUE(g->windowFlags() & Qt::WindowStaysOnTopHint);
    top->trigger();
    EXPECT_FALSE(g->windowFlags() & Qt::WindowStaysOnTopHint);
    // Qt hides a window when its flags are changed, so the form has to show itself again.
    EXPECT_TRUE(g->isVisible());
    top->trigger();
    EXPECT_TRUE(g->windowFlags() & Qt::WindowStaysOnTopHint);

    // The item is expected to be ticked at the start: this trigger unticks it, the window is moved
    // away, and the second trigger ticks it, which must bring the window back to the edge.
    right->trigger();
    g->move(10, 10);
    right->trigger();
    QCoreApplication::processEvents();
    ASSERT_NE(nullptr, g->screen());
    const QRect area = g->screen()->availableGeometry();
    EXPECT_EQ(area.right(), g->frameGeometry().right());
    EXPECT_EQ(area.top(), g->frameGeometry().top());
}

// The table is removed after the fixture wrote it and before the form reads it. The message must
// appear once, and the guide must still start, with an empty category list.
TEST_F(Pellin, MissingCategoryTableIsShown) {
    pfs::RemoveFile(wizard + "/Tejun.htm");
    auto g = Start();
    ASSERT_EQ(1u, dialogs.Shown().size());
    EXPECT_NE(std::string::npos, dialogs.Shown()[0].find("Cannot Read : " + wizard + "/Tejun.htm"));
    EXPECT_EQ(0, g->PopGuide()->ComboShubetsu()->count());
}

}  // namespace
