// The HTML form importer and the page fetch window in the site builder with
// the designer registered, offscreen, on the fixture entry Guest/Order.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>

#include "platform/fs/Fs.h"
#include "shared/core/TextUtil.h"
#include "shared/core/jconvert.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "shared/testing/HttpTestPeer.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/designer/DesignerPort.h"
#include "sitebuilder/designer/FeHTTP.h"
#include "sitebuilder/designer/FeKaiseki.h"
#include "sitebuilder/designer/FeMake.h"
#include "sitebuilder/designer/FwLayout.h"
#include "sitebuilder/designer/RelayServices.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FeSetup.h"
#include "sitebuilder/frame/FeWizard.h"

namespace {

const std::string kFixture = KEL_DESIGNER_FIXTURE;
const std::string kShippedTrees = KEL_SHIPPED_TREES;

// The literal holds Shift_JIS bytes while its head declares EUC-JP, so the tests pass it through
// SjisToEuc before writing it; the bytes on disk then agree with the declared charset. Its rows
// give seven items: a label and a text box, a label with a radio group and its two radios, and the
// submit button.
const std::string kPage =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\">"
    "<title>申込</title></head><body><form action=x><table border=1>"
    "<tr><td>お名前</td><td><input name=n size=20></td></tr>"
    "<tr><td>性別</td><td><input type=radio name=s value=m>男<input type=radio name=s value=f>女</td></tr>"
    "<tr><td colspan=2><input type=submit value=送信></td></tr></table></form></body></html>";

// Each test gets its own folder tree in a temporary directory, with the shipped model trees and
// the entry Order copied in, so what a test writes under the root never reaches the fixture. The
// dialogs member answers message boxes by script and keeps what was shown.
class Importer : public ::testing::Test {
protected:
    kel::TempDir tmp;
    // Members are initialised in the order they are declared: root needs tmp, and userDir needs
    // root, so these three must keep their order.
    std::string root = tmp / "Kelvodra";
    std::string userDir = root + "/User/Guest";
    TScriptedDialogs dialogs;
    TFormMake* w = nullptr;
    TFormKaiseki* k = nullptr;
    // Item count of Order as opened, kept so that a test can show that a refused or stopped
    // analysis left the entry alone.
    int orderItems = 0;
    bool firstUse = false;  // the importer is left to the test to make

    // The files have to be in place before StartBrannock opens Guest/Order, and the designer has
    // to be registered before it too, since the entry window is then expected to be a TFormMake.
    void SetUp() override {
        pfs::MakeDirs(root + "/Home");
        pfs::MakeDirs(root + "/Setup/Site");
        pfs::MakeDirs(userDir + "/Entry");
        for (const std::string& n : TSetupModel::ModelTreeNames())
            pfs::CopyFile(kShippedTrees + "/" + n, root + "/Setup/Site/" + n);
        // The assertion leaves SetUp at once when a copy fails, so the program is not started on a
        // missing entry.
        for (const char* f : {"Order.ent", "Order.ess"})
            ASSERT_TRUE(pfs::CopyFile(kFixture + "/User/Guest/Entry/" + f, userDir + "/Entry/" + f));
        RegisterEntryDesigner();
        StartBrannock(root + "/Home", {"Guest", "Order"});
        // Events posted during the start are delivered before the current entry window is asked
        // for.
        QCoreApplication::processEvents();
        w = CurrentFormMake();
        ASSERT_NE(nullptr, w);
        orderItems = w->Doc().Model().glCount;
        // Here k stays null; a test on this path must fetch the importer itself before it calls
        // Target or Start.
        if (firstUse) return;
        k = EnsureFormKaiseki();
        k->OpenOn(w);
    }
    // The designer port and the frame services are set through free functions and outlive the
    // fixture object, so both are cleared after the program has ended and the next test starts
    // without them.
    void TearDown() override {
        EndBrannock();
        SetEntryDesignerPort(nullptr);
        SetFrameServices(nullptr);
    }
    // Only the two texts are set. Whether the target is a file or an address is left to the
    // window, and tests check that BtFile or BtHTTP became checked from the text alone.
    void Target(const std::string& target, const std::string& entry) {
        k->findChild<QLineEdit*>("EditTarget")->setText(ToQt(target));
        k->findChild<QLineEdit*>("EditEntry")->setText(ToQt(entry));
    }
    // For a file the analysis is finished when the click returns, so results can be checked on the
    // next line. For an address the click returns when the fetch has ended, before the page is
    // analysed.
    void Start() { k->findChild<QToolButton*>("BtReload")->click(); }
};

TEST_F(Importer, AFilePageFillsTheEntryWindowAndItsFilesAndTheListIsKept) {
    const std::string file = tmp / "form.htm";
    kel::WriteBytes(file, SjisToEuc(kPage));
    // The entry name "Imp" is new, so the names Imp.htm and Imp below can only come from this run.
    Target(file, "Imp");
    EXPECT_TRUE(k->findChild<QToolButton*>("BtFile")->isChecked());
    Start();
    EXPECT_EQ(w->Entry(), "Imp");
    EXPECT_EQ(w->Doc().Model().glCount, 7);  // 2 labels, a text, a group, two radios, a button
    // Seven items minus the two radios leave five top rows.
    EXPECT_EQ(w->ListView()->model()->rowCount(), 5);  // the radios folded under their group
    EXPECT_EQ(w->Doc().Model().props.Value(2, "<TITLE>"), "申込");
    EXPECT_EQ(w->Doc().Model().props.Value(2, "組込HTML"), "Imp.htm");
    EXPECT_FALSE(w->LayoutTab()->Layout().Result().controls.empty());
    const std::string htm = kel::ReadBytes(userDir + "/HTML/Imp.htm");
    EXPECT_NE(htm.find("charset=Shift_JIS\""), std::string::npos);
    EXPECT_NE(htm.find("お名前"), std::string::npos);  // Shift_JIS now
    EXPECT_NE(k->StatusText().find("保存完了"), std::string::npos) << k->StatusText();
    EXPECT_FALSE(k->isVisible());
    EXPECT_TRUE(dialogs.Unexpected().empty());
    // The site wizard hears of the end.
    const std::string wizard = EnsureFormWizard()->StatusText();
    const std::string done = " 解析終了";
    // The subtraction below is unsigned: on a text shorter than the ending it would wrap to a huge
    // position and substr would throw, so the length is asserted first.
    ASSERT_GE(wizard.size(), done.size());
    EXPECT_EQ(wizard.substr(wizard.size() - done.size()), done);

    // Nothing in the test adds to the list by hand; the one line written, ended by CR LF, is the
    // target that Start analysed.
    ASSERT_TRUE(k->SaveList());
    EXPECT_EQ(kel::ReadBytes(userDir + "/Kaiseki.log"), file + "\r\n");
    auto* list = k->findChild<QListWidget*>("ListHTML");
    // Emptying the list first proves that the line found afterwards was read from Kaiseki.log and
    // was not simply still there.
    list->clear();
    ASSERT_TRUE(k->LoadList());
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(FromQt(list->item(0)->text()), file);
}

class ImporterFirstUse : public Importer {
protected:
    // The constructor runs before SetUp, so the flag is set in time for SetUp to return before it
    // makes the importer.
    ImporterFirstUse() { firstUse = true; }
};

TEST_F(ImporterFirstUse, TheFramesCommandAnalysesIntoANewEntryWindowAndTheOpenEntryStays) {
    const std::string file = tmp / "form.htm";
    kel::WriteBytes(file, SjisToEuc(kPage));
    std::string message;
    // No importer exists yet; this command has to make it and a new, empty entry window as well.
    ASSERT_TRUE(EntryDesignerPort().ShowKaiseki(false, message)) << message;
    k = FormKaiseki();
    ASSERT_NE(nullptr, k);
    // The current window has changed with the command: w still points to the window of Order,
    // while fresh is the one the analysis must fill.
    TFormMake* fresh = CurrentFormMake();
    ASSERT_NE(nullptr, fresh);
    EXPECT_NE(w, fresh);
    EXPECT_EQ(0, fresh->Doc().Model().glCount);
    Target(file, "Imp");
    Start();
    EXPECT_EQ(7, fresh->Doc().Model().glCount);
    EXPECT_EQ("Imp", fresh->Entry());
    EXPECT_EQ("Guest", fresh->User());
    EXPECT_TRUE(pfs::IsFile(userDir + "/HTML/Imp.htm"));
    // The window opened in SetUp keeps its item count and its name, although the importer ran in
    // the same program.
    EXPECT_EQ(orderItems, w->Doc().Model().glCount);
    EXPECT_EQ("Order", w->Entry());
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

// Three starts fail in turn: no target, no entry name, and a file that does not exist. The first
// two bring up a message box, the third reports in the status text only.
TEST_F(Importer, MissingBoxesAndFilesChangeNothing) {
    Target("", "Imp");
    Start();
    Target(tmp / "none.htm", "");
    Start();
    Target(tmp / "none.htm", "Imp");
    Start();
    // The whole list of shown boxes is compared, so a box for the missing file would fail the test
    // too.
    EXPECT_EQ(dialogs.Shown(), (std::vector<std::string>{"HTMLソース解析|対象が指定されていません",
                                                           "HTMLソース解析|エントリ名を指定してください"}));
    // The slash binds tighter than the plus, so the path is joined first and then put after the
    // message.
    EXPECT_EQ(k->StatusText(), "見つかりません" + tmp / "none.htm");
    EXPECT_EQ(w->Entry(), "Order");
    EXPECT_EQ(w->Doc().Model().glCount, orderItems);
}

TEST_F(Importer, TheConditionsButtonAndAChoiceFileThatCannotBeWrittenUseTheSettingsWindow) {
    TFormSetup* setup = FormSetupWindow();
    ASSERT_NE(nullptr, setup);
    // The button must both show the settings window and turn it to the page with the analysis
    // conditions, whichever page was current.
    k->findChild<QToolButton*>("BtFolder")->click();
    auto* pages = setup->findChild<QTabWidget*>();
    ASSERT_NE(nullptr, pages);
    EXPECT_TRUE(setup->isVisible());
    EXPECT_EQ(FromQt(pages->tabText(pages->currentIndex())), "解析条件");
    // A select with more choices than "件以上" goes to a data file, which
    // cannot be written (a folder stands in its place).
    setup->Model().RadioSelect = 3;
    // The select below has two options, a and b, which is more than this 1, so the choices go to a
    // file.
    setup->Model().SpModule = 1;
    // A folder under the file's name makes opening it for writing fail even for a user whom file
    // permissions would not stop.
    ASSERT_TRUE(pfs::MakeDirs(userDir + "/Data/Imp_1.dat"));
    const std::string file = tmp / "sel.htm";
    kel::WriteBytes(file, "<form><table><tr><td><select name=g><option>a<option>b</select></td></tr></table></form>");
    Target(file, "Imp");
    Start();
    const std::string dat = pfs::Join(userDir + "/Data", "Imp_1.dat");
    EXPECT_EQ(setup->StatusText(), "エラー(Select-Option) Cannot Write " + dat);
    // The write error belongs to the settings window; the importer's own status must not repeat
    // it.
    EXPECT_EQ(k->StatusText().find("Cannot Write"), std::string::npos) << k->StatusText();
}

TEST_F(Importer, TooManyTablesWriteNothingAndTheWindowReturnsToRest) {
    std::string page = "<form>";
    // The tables stand side by side, thirty of them with inputs a0 to a29, and that number is
    // already enough to bring up the message.
    for (int i = 0; i < 30; ++i) page += "<table><tr><td><input name=a" + std::to_string(i) + "></td></tr></table>";
    kel::WriteBytes(tmp / "t.htm", page + "</form>");
    Target(tmp / "t.htm", "Imp");
    // The answer has to be queued before Start, because the message box comes up inside the click.
    dialogs.AnswerNext(idOK);
    Start();
    EXPECT_EQ(dialogs.Shown(), (std::vector<std::string>{"HTMLソース解析|MAX TABLE NUMBER 30"}));
    // After the refusal the window must accept another start: not busy, reload enabled and stop
    // disabled.
    EXPECT_FALSE(k->Busy());
    EXPECT_TRUE(k->findChild<QToolButton*>("BtReload")->isEnabled());
    EXPECT_FALSE(k->findChild<QToolButton*>("BtStop")->isEnabled());
    EXPECT_FALSE(pfs::Exists(userDir + "/HTML/Imp.htm"));
    EXPECT_EQ(w->Entry(), "Order");
}

TEST_F(Importer, ATimerKeepsFiringDuringTheAnalysisOfALongPage) {
    // 400 inputs in four inner tables, each cell with a long attribute: 2 MB.
    const std::string filler(5000, 'x');
    std::string page = "<form><table><tr>";
    for (int t = 0; t < 4; ++t) {
        page += "<td><table>";
        for (int i = 0; i < 100; ++i)
            page += "<tr><td title=\"" + filler + "\"><input name=f" + std::to_string(t * 100 + i) + "></td></tr>";
        page += "</table></td>";
    }
    page += "</tr></table></form>";
    // The filler alone is 400 times 5000, or 2,000,000 characters, and the tags push the page over
    // that bound.
    ASSERT_GT(page.size(), 2000000u);
    FormSetupWindow()->Model().SpMax = 100000;
    Target(tmp / "long.htm", "Long");
    int ticks = 0;
    QTimer timer;
    // A timer with interval 0 fires whenever the event loop is served. Nothing else here runs the
    // loop between start and stop, so a count above 0 means that Bunseki served events while it
    // worked.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    // The page is handed over in memory, past the target box and the reload button, so no file has
    // to exist under the target's name.
    ASSERT_TRUE(k->Bunseki(page, false, "", ""));
    timer.stop();
    // 400 inputs and one marker for each of the four inner tables; the outer table adds none.
    EXPECT_EQ(w->Doc().Model().glCount, 404);  // with the markers of the inner tables
    EXPECT_GT(ticks, 0);
}

TEST_F(Importer, AFetchedPageIsHandedOverOnceAndAStoppedFetchChangesNothing) {
    kel::HttpTestPeer peer;
    std::string err;
    ASSERT_TRUE(peer.Start(err)) << err;
    kel::WriteBytes(peer.Site() + "/f.html", SjisToEuc(kPage));
    // Stopped while the server holds its answer: nothing is handed over.
    Target(peer.Url("/_hold"), "Net");
    EXPECT_TRUE(k->findChild<QToolButton*>("BtHTTP")->isChecked());
    // This must be armed before Start, which does not return while the fetch is running; the click
    // on stop comes from the event loop served inside it.
    QTimer::singleShot(100, k->findChild<QToolButton*>("BtStop"), &QToolButton::click);
    Start();
    EXPECT_EQ(k->StatusText(), "解析キャンセル");
    TFormHTTP* h = FormHTTP();
    ASSERT_NE(nullptr, h);
    auto* handOver = h->findChild<QTimer*>("TimerKaiseki");
    // A fetched page reaches the importer through this timer. Since it is at rest after the stop,
    // no late hand-over can change the entry once the checks below have passed.
    EXPECT_FALSE(handOver->isActive());
    EXPECT_EQ(w->Entry(), "Order");
    EXPECT_EQ(w->Doc().Model().glCount, orderItems);

    Target(peer.Url("/f.html"), "Net");
    Start();
    EXPECT_EQ(w->Entry(), "Order");  // not before the hand-over
    // The wait serves the event loop, which lets the hand-over timer fire and the analysis run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Entry() == "Net"; }, 5000));
    EXPECT_EQ(w->Doc().Model().glCount, 7);
    // The timer has stopped after one hand-over, so the same page is not analysed again.
    EXPECT_FALSE(handOver->isActive());
    EXPECT_EQ(h->Fetch().State(), TFetchState::Idle);
    // The base is the folder of the fetched address: for /f.html that is the server's root with
    // its slash.
    EXPECT_EQ(w->Doc().Model().props.Value(2, "<BASE>HREF"), peer.Url("/"));
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // saved text begins with the status line of the answer.
    EXPECT_EQ(kel::ReadBytes(userDir + "/HTML/Net.txt").rfind("HTTP/1.0 200", 0), 0u);
    // The site wizard hears of the end.
    const std::string done = " 解析終了";
    EXPECT_EQ(EnsureFormWizard()->StatusText().substr(EnsureFormWizard()->StatusText().size() - done.size()), done);
}

TEST_F(Importer, TheEntryWindowsFurtherCommands) {
    // The editor gets the settings file's path as one argument, blank and all.
    const std::string editor = tmp / "editor";
    const std::string out = tmp / "args.txt";
    // The script puts each argument in brackets on its own line, so a path split at the blank
    // would give two lines. It writes to a temporary name and renames it at the end, so the wait
    // below cannot find a half-written file.
    kel::WriteBytes(editor, "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > " + out + ".tmp && mv " + out +
                                ".tmp " + out + "\n");
    ASSERT_EQ(0, ::chmod(editor.c_str(), 0755));
    FormSetupWindow()->Model().EditEditor = editor;
    w->Doc().SetEntryName("my entry");
    w->Doc().SetUser("Guest");
    w->findChild<QAction*>("MenuEditorS")->trigger();
    // The editor is a process of its own and may still be running when trigger returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pfs::Exists(out); }, 5000));
    EXPECT_EQ(kel::ReadBytes(out), "[" + userDir + "/Entry/my entry.ess]\n");

    // The importer from the entry window's menu takes its entry.
    w->findChild<QAction*>("MenuKaiseki2")->trigger();
    EXPECT_EQ(FromQt(k->findChild<QLineEdit*>("EditEntry")->text()), "my entry");
}

TEST_F(Importer, TheEntryBoxsDoubleClickShowsTheFramesDeveloperButtonsAndTheyReachTheWindow) {
    TFormMenu* f = FormMenu();
    auto* tdparm = f->findChild<QToolButton*>("ToolButton3");
    ASSERT_NE(nullptr, tdparm);
    // QWidget::isVisible is also false while a parent is hidden, so the state is read from the
    // tool bar's action for the button. The button must sit directly in a QToolBar, or bar is
    // null.
    const auto shown = [](QToolButton* b) {
        auto* bar = qobject_cast<QToolBar*>(b->parentWidget());
        for (QAction* a : bar->actions())
            if (bar->widgetForAction(a) == b) return a->isVisible();
        return false;
    };
    // Both commands are hidden at first, which shows that the double click below is what reveals
    // them.
    EXPECT_FALSE(shown(tdparm));
    EXPECT_FALSE(f->ToolAction("解析")->isVisible());
    TLogModel& log = EnsureFormMemo()->Model();
    log.SetStopped(false);
    QTest::mouseDClick(w->findChild<QLineEdit*>("EditMkEntry"), Qt::LeftButton);
    EXPECT_TRUE(EnsureFormMemo()->isVisible());
    EXPECT_TRUE(shown(tdparm));
    EXPECT_TRUE(f->ToolAction("解析")->isVisible());

    // The text may stand anywhere in a line, not only at its start.
    const auto logged = [&log](const std::string& head) {
        for (const std::string& l : log.Lines())
            if (l.find(head) != std::string::npos) return true;
        return false;
    };
    // Each row pairs a button with a text that its dump must contain; ToolButton3 has two rows and
    // is pressed once for each.
    const struct {
        const char* button;
        std::string line;
    } dumps[] = {
        {"ToolButton3", "curFM:0 glGnum:"},
        {"ToolButton3", "TDParm[ 4]行:1 列:1"},
        {"ToolButton16", "ix gNum SX  SY ORX  ORY WID HEI  TX  Count"},
        {"ToolButton17", "arGroup[0].tag:4 left:"},
    };
    for (const auto& d : dumps) {
        // The log is emptied before every press, so a match cannot come from an earlier dump.
        EnsureFormMemo()->ClearClick();
        f->findChild<QToolButton*>(d.button)->click();
        EXPECT_TRUE(logged(d.line)) << d.button << " " << d.line;
    }

    // The frame's "解析" starts an analysis of the importer's target into
    // the current window's entry.
    const std::string file = tmp / "form.htm";
    kel::WriteBytes(file, SjisToEuc(kPage));
    // The importer's entry box is left empty on purpose: the result must go to "Imp", the name set
    // on the current window in the next line.
    Target(file, "");
    w->Doc().SetEntryName("Imp");
    f->ToolAction("解析")->trigger();
    EXPECT_EQ(w->Entry(), "Imp");
    EXPECT_EQ(w->Doc().Model().glCount, 7);

    // "読込" reads the entry named in the entry box; "レイアウト再表示"
    // lays it out again on the layout page.
    w->findChild<QLineEdit*>("EditMkEntry")->setText("Order");
    w->findChild<QToolButton*>("BtRead")->click();
    EXPECT_EQ(w->Entry(), "Order");
    EXPECT_EQ(w->Doc().Model().glCount, orderItems);
    w->findChild<QToolButton*>("BtRelayout")->click();
    EXPECT_EQ(w->findChild<QTabWidget*>("PageItemCon")->currentWidget(), w->LayoutTab());
    EXPECT_FALSE(w->LayoutTab()->Layout().Result().controls.empty());
}

// The tool-bar command reaches the frame through its services, which show
// and hide the frame's bars.
class BarServices : public TRelayServices {
public:
    // Requests are kept in order, so the test can tell one hide followed by one show from any
    // other sequence that ends with the bars visible.
    std::vector<bool> calls;
    bool Available() const override { return true; }
    void ShowToolBars(bool visible) override {
        calls.push_back(visible);
        FormMenu()->ShowToolBars(visible);
    }
};

TEST_F(Importer, ToolButtonsPressedTwiceShowsTheFramesBarsAgain) {
    BarServices services;
    // The window opened in SetUp was made before these services were set, so the test opens a
    // second one after setting them and uses that window's menu.
    SetFrameServices(&services);
    TFormMenu* f = FormMenu();
    f->SetSiteMode(false);
    TEntryWindow* second = f->ShowEntry("Guest", "Order");
    ASSERT_NE(nullptr, second);
    QAction* bars = second->Widget()->findChild<QAction*>("MenuTB");
    ASSERT_TRUE(bars->isEnabled());
    ASSERT_TRUE(bars->isChecked());
    auto* main = f->findChild<QToolBar*>("ToolBarMain");
    auto* items = f->findChild<QToolBar*>("TbItem");
    // The action is checkable and starts checked, so the first trigger unchecks it and asks for
    // false, and the second checks it and asks for true.
    bars->trigger();
    // isVisibleTo asks whether the bar would show if the frame were shown, so the check does not
    // depend on the frame itself being visible.
    EXPECT_FALSE(main->isVisibleTo(f));
    EXPECT_FALSE(items->isVisibleTo(f));
    bars->trigger();
    EXPECT_TRUE(bars->isChecked());
    EXPECT_TRUE(main->isVisibleTo(f));
    EXPECT_TRUE(items->isVisibleTo(f));
    EXPECT_EQ(services.calls, (std::vector<bool>{false, true}));
}

TEST_F(Importer, TheTargetListsPopUpRemovesTheLine) {
    auto* list = k->findChild<QListWidget*>("ListHTML");
    list->addItem("a.htm");
    list->addItem("b.htm");
    // The menu command works on the current row, so one is chosen first; the second line shows
    // that only that row goes.
    list->setCurrentRow(0);
    k->findChild<QAction*>("PopDelete")->trigger();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "b.htm");
}

}  // namespace
