// Window commands reaching the frame running offscreen, sent through real
// window-command endpoints, with fakes of the designer's port and the
// wizard's import.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QPushButton>
#include <QTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QUrl>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sys/stat.h>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "platform/secret/Secret.h"
#include "platform/wincmd/WinCmd.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeEntList.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "platform/browser/BrowserHost.h"
#include "shared/gui/SmallForms.h"
#include "shared/gui/WinCmdWindow.h"
#include "shared/core/TextUtil.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/frame/EntryHolder.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FeSiteShow.h"
#include "sitebuilder/frame/FrameCommands.h"
#include "sitebuilder/frame/FrameTestRoot.h"
#include "sitebuilder/frame/SiteTrees.h"

namespace {

// Stands in for the entry designer. Each overridden action appends a short text to calls, so a
// test compares the whole vector and catches missing, extra and misordered calls at once. Anything
// not overridden keeps the behaviour of TNoEntryDesigner.
struct FakePort : TNoEntryDesigner {
    std::vector<std::string> calls;
    // Copy of the last hand-over received, so a test can look at the password the designer was
    // given.
    TQuickEditDB db;
    // Failure switch read by EntrySave and SaveEntryWindow. SaveEntryAs and SaveClientAP ignore it
    // and succeed, so a missing "client" call after a failed save means the frame stopped by
    // itself.
    bool saveOk = true;
    bool EntrySave(std::string& m) override {
        calls.push_back("save");
        m = saveOk ? "保存しました" : "保存できません";
        return saveOk;
    }
    // Logs the entry name with the call, for example "save:Order", so a save of several windows
    // shows which ones were reached and in what order.
    bool SaveEntryWindow(TEntryWindow& w, std::string& m) override {
        calls.push_back("save:" + w.Entry());
        m = saveOk ? "保存しました" : "保存できません: " + w.Entry();
        return saveOk;
    }
    bool SaveEntryAs(const std::string& entry, std::string& m) override {
        calls.push_back("saveas:" + entry);
        m = "保存しました";
        return true;
    }
    bool SaveClientAP(std::string& m) override {
        calls.push_back("client");
        m = "作成しました";
        return true;
    }
    bool QuickEditDB(const TQuickEditDB& d, std::string&) override {
        db = d;
        calls.push_back("db");
        return true;
    }
    // CurrentModel hands out the address of this member, so a test can change a cell between two
    // clicks and the frame reads the new value on the next one.
    TEntryModel model;
    int item = 0;
    const TEntryModel* CurrentModel() override { return &model; }
    int CurrentItem() override { return item; }
    // Leaves both flags out of the log and writes column and value only: column 5 with value "7"
    // becomes "direct:5:7".
    bool DirectUpdate(bool, bool, int column, const std::string& value) override {
        calls.push_back("direct:" + std::to_string(column) + ":" + value);
        return true;
    }
    bool InsertItem(const std::string& kind, std::string&) override {
        calls.push_back("insert:" + kind);
        return true;
    }
    bool Designlayout(int) override {
        calls.push_back("layout");
        return true;
    }
    bool copyOk = true;
    // Spells the request out as kind, direction and a "+" for a continuous copy, for example
    // "font:down+". The position and value are filled in even when copyOk makes the call fail, so
    // the frame has to go by the return value.
    bool CopyButton(bool column, bool down, bool continuous, int& at, std::string& value) override {
        calls.push_back(std::string(column ? "column:" : "font:") + (down ? "down" : "up") + (continuous ? "+" : ""));
        at = 5;
        value = "#ff0000";
        return copyOk;
    }
    bool ShowQuickEdit(const std::string& user, const std::string& entry, std::string&, TEntryWindow*) override {
        calls.push_back("quick:" + user + "/" + entry);
        return true;
    }
    bool RaiseQuickEdit(std::string&) override {
        calls.push_back("raise");
        return true;
    }
};

// Joins entry and layout file with "|", so one string comparison checks both arguments and the
// vector's length checks that the import ran once.
struct FakeWizard : TWizardPort {
    std::vector<std::string> imports;
    bool ImportExternal(const std::string& entry, const std::string& layout, std::string& m) override {
        imports.push_back(entry + "|" + layout);
        m = "取込完了";
        return true;
    }
};

// Runs a real frame on a temporary root, with the fakes registered as its designer and wizard and
// with a window playing the guide that receives the frame's answers. The fakes are members of the
// fixture, so they exist before SetUp registers them and outlive TearDown, which withdraws them.
class FrameCommands : public ::testing::Test {
protected:
    kel::TempDir tmp;
    // Built from tmp, so it has to stay declared after it: members are initialised in declaration
    // order.
    std::string root = tmp / "Kelvodra";
    TScriptedDialogs dialogs;
    FakePort port;
    FakeWizard wizard;
    TWinCmdWindow guide;
    // Filled by the callback given to guide.Open, one element per answer, in the order of arrival.
    std::vector<std::string> answers;
    TFormMenu* menu = nullptr;

    // The ports and the guide window are in place before the frame starts, so calls and answers
    // made during the start already find a receiver. If the guide cannot open, the fatal assertion
    // ends SetUp and the test body is not run.
    void SetUp() override {
        PrepareFrameRoot(tmp.path(), root);
        SetEntryDesignerPort(&port);
        SetWizardPort(&wizard);
        std::string err;
        ASSERT_TRUE(guide.Open("ガイド ウィザード", [this](const std::string& t) { answers.push_back(t); }, err))
            << err;
        // Starts on user Demo and entry Sample. Later expectations such as "save:Sample" rest on
        // this window being open from the beginning.
        menu = StartBrannock(root + "/Home", {"Demo", "Sample"});
        // Lets the queued events of the first show run now. Otherwise their answers could arrive
        // after the clear below and be counted in the test.
        QCoreApplication::processEvents();
        answers.clear();  // the first show's answers
    }
    void TearDown() override {
        // The frame ends while both ports are still registered, so whatever it calls on the way
        // out reaches live objects. The registrations are then reset because they point into this
        // fixture, which is destroyed next.
        EndBrannock();
        SetWizardPort(nullptr);
        SetEntryDesignerPort(nullptr);
    }
    // ArgvReport as `program` in a folder first on PATH until the report is
    // complete; returns the report.
    std::string AsMerrow(const std::function<void()>& start) { return AsProgram("Merrow", start); }
    // Puts a copy of ArgvReport under the wanted program name at the front of PATH, so the frame
    // starts the reporter in place of the real program. The start callback must launch the program
    // before it returns, because PATH is put back directly afterwards.
    std::string AsProgram(const std::string& program, const std::function<void()>& start) {
        const std::string bin = tmp / "bin", report = tmp / "report.txt";
        pfs::MakeDirs(bin);
        EXPECT_TRUE(pfs::CopyFile(KEL_TESTBINDIR "/ArgvReport", bin + "/" + program));
        // Sets the execute bits explicitly, since a program found through PATH can only be started
        // with them.
        chmod((bin + "/" + program).c_str(), 0755);
        const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
        setenv("KEL_ARGV_REPORT", report.c_str(), 1);
        start();
        setenv("PATH", oldPath.c_str(), 1);
        // Waits up to five seconds with the event loop running. The "#end" marker is what tells a
        // finished report from one still being written. On a timeout the test is marked failed,
        // but whatever was written is still returned.
        EXPECT_TRUE(QTest::qWaitFor([&] { return kel::ReadBytes(report).find("#end") != std::string::npos; }, 5000));
        unsetenv("KEL_ARGV_REPORT");
        return kel::ReadBytes(report);
    }
    // The shipped tree USER shown on the upper side.
    TSiteModel& ShowUserTree() {
        // The file has to be in the guest's Site folder before ShowSite reads it. The path is
        // joined by literal concatenation, so KEL_TESTDATA must be a string literal.
        pfs::CopyFile(KEL_TESTDATA "/../../data/Setup/Site/USER_0.tre", root + "/User/Guest/Site/USER_0.tre");
        std::string message;
        EXPECT_TRUE(menu->SiteTrees()->ShowSite(0, 1, "USER", "", message)) << message;
        // A reference to the frame's own model, not a copy: what a test changes through it is what
        // the frame later saves or drops.
        return menu->SiteTrees()->model;
    }
    // The same with one member deleted.
    std::string ChangeATree() {
        const std::string file = root + "/User/Guest/Site/USER_0.tre";
        TSiteModel& m = ShowUserTree();
        // Makes sure there is a member to spare, so deleting the last one does not empty the tree.
        EXPECT_GT(m.Count(0), 2);
        m.Delete(0, m.Count(0) - 1);
        EXPECT_TRUE(m.Changed(0));
        // The file is read after the delete, which so far has changed only the model in memory.
        // Callers compare these bytes with the file later: different means the tree was saved,
        // equal means the change was dropped.
        return kel::ReadBytes(file);
    }
    // Finds the frame by its caption, as another program would. The tests read answers and
    // port.calls straight after it without running events, so they depend on the command being
    // handled before the send returns.
    bool Send(const std::string& text) {
        std::string err;
        const bool ok = wincmd::SendCommandText("Kelvodra Marrowby", text, err);
        EXPECT_TRUE(ok) << err;
        return ok;
    }
};

TEST_F(FrameCommands, SaveLayoutIsAnsweredBeforeTheSendReturns) {
    Send("13!x");
    // The entry is saved first and the client second. The exact comparison also shows that
    // starting the frame made no logged call, since calls is not cleared in SetUp.
    EXPECT_EQ((std::vector<std::string>{"save", "client"}), port.calls);
    EXPECT_EQ((std::vector<std::string>{"Brannock:SaveLayout!OK"}), answers);
    // Both steps return a message; the panel ends up with the client's, the later of the two.
    EXPECT_EQ("作成しました", menu->PanelText(3));

    port.saveOk = false;
    Send("13!x");
    // Still the one answer from the first send: a save that fails sends nothing back to the guide.
    EXPECT_EQ(1u, answers.size());
}

TEST_F(FrameCommands, HandOverPutsTheProtectedPasswordIntoTheDialogOnly) {
    // Turns the memo's recording on. With it stopped, the search for the password at the end would
    // pass without having looked at a single line.
    EnsureFormMemo()->Model().SetStopped(false);
    {
        // The block ends the registry object's life before the command is sent, so the hand-over
        // reads values that are completely written.
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        r.WriteString("Setting", "fmWizard.EditLayout", root + "/User/Demo/DB/Goods.mst");
        r.WriteString("Setting", "fmDataDB.EditDBUser", "SYSDBA");
        std::string sealed, err;
        ASSERT_TRUE(sec::ProtectText("合言葉42", sealed, err)) << err;
        // Only the protected form goes into the registry. That the designer later receives the
        // plain text shows that the hand-over unprotected it on the way.
        r.WriteString("Setting", "fmDataDB.EditPassword", sealed);
    }
    // Demo becomes the user folder and Goods the entry to import. The layout file is not part of
    // the command; it comes from the registry value written above.
    Send("11!Tolvane/Demo/Goods/ユーザー/4");
    EXPECT_EQ((std::vector<std::string>{"Goods|" + root + "/User/Demo/DB/Goods.mst"}), wizard.imports);
    EXPECT_EQ("合言葉42", port.db.password);
    EXPECT_EQ("SYSDBA", port.db.user);
    EXPECT_EQ((std::vector<std::string>{"Brannock:Brannock!OK"}), answers);
    EXPECT_EQ(root + "/User/Demo", menu->pbUserDir());
    EXPECT_FALSE(menu->SiteMode());
    // The focus timer shows the quick edit for the guide as the hand-over
    // filled it, once.
    EXPECT_TRUE(menu->GuideFlag());
    // The flag is cleared by a timer, so the event loop has to run before the result can be
    // checked. "raise" as the last logged call then shows that the quick edit was brought up after
    // the hand-over.
    QTRY_VERIFY_WITH_TIMEOUT(!menu->GuideFlag(), 5000);
    EXPECT_EQ("raise", port.calls.back());
    // Guards the loop below, which would pass on an empty memo.
    EXPECT_FALSE(EnsureFormMemo()->Model().Lines().empty());
    for (const std::string& line : EnsureFormMemo()->Model().Lines())
        EXPECT_EQ(std::string::npos, line.find("合言葉42")) << line;
}

TEST_F(FrameCommands, ClientStartAnswersOnceThenTheFrameCloses) {
    const std::string report = AsMerrow([this] { Send("14!x"); });
    EXPECT_EQ((std::vector<std::string>{"Brannock:Merrow!OK"}), answers);
    // A position of zero means the report begins with the user and then the entry, so the order of
    // the arguments is checked as well.
    EXPECT_EQ(0u, report.find(menu->User() + "\nSample\n"));
    // The frame closes some time after its answer, not inside the send, so the test waits for it.
    // Afterwards the caption must no longer be found, or commands could still be sent to a closed
    // frame.
    QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), 5000);
    EXPECT_FALSE(wincmd::FindWindowTitle("Kelvodra Marrowby"));
}

TEST_F(FrameCommands, AFailedClientStartNeitherAnswersNorCloses) {
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Points PATH at a folder that was never created, so the lookup of the client program has to
    // fail.
    setenv("PATH", (tmp / "nothing").c_str(), 1);
    Send("14!x");
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_TRUE(answers.empty());
    // Gives a close that might have been queued the chance to run; without this the visibility
    // check could pass too early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(FrameCommands, ClientMenuStartsMerrowOnTheUserAndEntry) {
    menu->SetUser("Demo");
    ASSERT_NE(nullptr, menu->ShowEntry("Demo", "Order"));
    const std::string report = AsMerrow([this] { menu->findChild<QAction*>("MenuGamenKidou")->trigger(); });
    // The "#fds" line follows directly after the two names, so the program received exactly the
    // user and the entry and no further argument.
    EXPECT_EQ(0u, report.find("Demo\nOrder\n#fds"));
}

TEST_F(FrameCommands, ModesShowTheirPartsAndItemButtonsInsertOnADoubleClick) {
    // One row per part, with its expected visibility in site mode and in entry mode. The rows
    // cover all four combinations, including a part shown in both modes and one shown in neither.
    struct Case {
        const char* part;
        bool site, entry;
    } cases[] = {{"ｳｨｻﾞｰﾄﾞ", true, false}, {"新規", false, true},     {"TbItem", false, true},
                 {"ｱｯﾌﾟﾛｰﾄﾞ", true, true}, {"上へ", false, false},     {"PanelSite", true, false}};
    // Site mode comes first so that the loop ends in entry mode, where the item buttons used below
    // are shown.
    for (bool site : {true, false}) {
        menu->SetSiteMode(site);
        for (const Case& c : cases) EXPECT_EQ(site ? c.site : c.entry, menu->PartShown(c.part)) << c.part << site;
        EXPECT_EQ(ToQt(site ? "サイト管理モード" : "エントリ編集モード"),
                  menu->findChild<QLabel*>("LabelMode")->text());
    }
    long long now = 0;
    // Time moves only when the test sets now, so the double-click checks do not depend on how fast
    // the machine runs.
    menu->SetToolClock([&now] { return now; });
    QToolButton* label = menu->findChild<QToolButton*>("BtLabel");
    QToolButton* text = menu->findChild<QToolButton*>("BtText");
    port.calls.clear();
    label->click();
    now = 200;
    label->click();
    // Two clicks on the same button 200 apart count as a double click: the item is inserted and
    // then the layout is redone.
    EXPECT_EQ((std::vector<std::string>{"insert:Label", "layout"}), port.calls);
    now = 1000;
    label->click();
    now = 1100;
    text->click();
    now = 2000;
    label->click();
    now = 2400;
    label->click();
    // None of the later clicks form a pair. Label at 1000 and Text at 1100 are close but are
    // different buttons, and the two Label clicks at 2000 and 2400 are too far apart. The limit
    // therefore lies somewhere from 200 up to 400.
    EXPECT_EQ(2u, port.calls.size());

    QToolButton* fontCopy = menu->findChild<QToolButton*>("BtFontCopy");
    EXPECT_FALSE(fontCopy->isEnabled());
    menu->SetIndexJouken(true);
    EXPECT_TRUE(fontCopy->isEnabled());
}

TEST_F(FrameCommands, ViewMenuItemsHidePartsInEitherMode) {
    struct Case {
        const char* item;
        const char* part;  // a part of the mode table, or a widget's name
        bool site;         // the mode in which the part shows
    } cases[] = {{"MenuItemBar", "TbItem", false},        {"MenuBrowserButtons", "戻る", true},
                 {"MenuSiteTree", "PanelTree", true},     {"MenuToolBar", "ToolBarMain", true},
                 {"MenuOptionPanel", "PanelSite", true}, {"MenuNodeButtons", "中止", true},
                 {"MenuNodeButtons", "BtSakujo", true}};
    // Resolves a name in one of two ways. A widget of that name which is not a tool action is
    // asked directly; anything else goes to the mode table. isHidden is used because it reports
    // the widget's own state, whatever its parents do.
    const auto shown = [this](const char* part) {
        if (QWidget* w = menu->findChild<QWidget*>(part); w && !menu->ToolAction(part)) return !w->isHidden();
        return menu->PartShown(part);
    };
    for (const Case& c : cases) {
        QAction* item = menu->findChild<QAction*>(c.item);
        ASSERT_NE(nullptr, item) << c.item;
        menu->SetSiteMode(c.site);
        EXPECT_TRUE(shown(c.part)) << c.part;
        item->trigger();
        EXPECT_FALSE(item->isChecked());
        // Leaves the mode and comes back, which applies the mode table again. A part switched off
        // in the menu has to stay hidden through that.
        menu->SetSiteMode(!c.site);
        menu->SetSiteMode(c.site);
        EXPECT_FALSE(shown(c.part)) << c.part;
        // Also puts the menu item back to checked, which the second MenuNodeButtons row needs: its
        // first trigger must switch the group off.
        item->trigger();
        EXPECT_TRUE(shown(c.part)) << c.part;
    }
}

TEST_F(FrameCommands, OptionPanelCloseAndSharedButtonsAgreeWithTheMenu) {
    menu->SetSiteMode(true);
    QAction* option = menu->findChild<QAction*>("MenuOptionPanel");
    // The panel's own close button must uncheck the menu item too. Otherwise the next trigger
    // would switch the already hidden panel off and not bring it back.
    menu->findChild<QToolButton*>("BtCloseHead")->click();
    EXPECT_FALSE(option->isChecked());
    EXPECT_FALSE(menu->PartShown("PanelSite"));
    menu->SetSiteMode(false);
    menu->SetSiteMode(true);
    EXPECT_FALSE(menu->PartShown("PanelSite"));
    option->trigger();
    EXPECT_TRUE(menu->PartShown("PanelSite"));

    // "中止" belongs to both button groups: it shows only while both are on.
    QAction* node = menu->findChild<QAction*>("MenuNodeButtons");
    QAction* browser = menu->findChild<QAction*>("MenuBrowserButtons");
    node->trigger();
    browser->trigger();
    browser->trigger();
    // The node group is off here, while the browser group was switched off and on again. Turning
    // one group on must not bring up a shared button that the other still hides, yet "戻る" follows
    // the browser group alone.
    EXPECT_FALSE(menu->PartShown("中止"));
    EXPECT_TRUE(menu->PartShown("戻る"));
    node->trigger();
    EXPECT_TRUE(menu->PartShown("中止"));
}

TEST_F(FrameCommands, LowerPanePagesMakeTheirTreeCurrent) {
    TSiteTrees* trees = menu->SiteTrees();
    QTabWidget* lower = menu->findChild<QTabWidget*>("PageCon2");
    struct Case {
        int page, tag;  // the model page keeps the tree tag it had
    } cases[] = {{1, 6}, {2, 7}, {4, 9}, {3, 9}, {0, 5}};
    // The order of the rows matters. Page 3 is expected to keep tag 9 from page 4 just before it,
    // and each row names a page other than the previous one, because setCurrentIndex signals
    // nothing when the page does not change.
    for (const Case& c : cases) {
        // Reset before every switch, so the 1 expected below has to come from this page change and
        // not from the one before.
        trees->curCX = 0;
        lower->setCurrentIndex(c.page);
        EXPECT_EQ(1, trees->curCX) << c.page;
        EXPECT_EQ(c.page, trees->curTX) << c.page;
        EXPECT_EQ(c.tag, trees->curTG) << c.page;
    }
}

TEST_F(FrameCommands, CopyButtonsKeepTheCopyOnceOrOnADoubleClickAndDropItWhenReleased) {
    long long now = 0;
    menu->SetToolClock([&now] { return now; });
    menu->SetIndexJouken(true);
    // Times are relative to the round's base. The click at 200 pairs with the one at 0 and makes
    // the copy continuous, the click at 1000 releases it, and those at 2000 and 3000 are far
    // enough apart to be a plain press and release.
    struct Step {
        long long at;
        const char* call;  // what the designer is asked
        bool down;         // the button afterwards
    } steps[] = {{0, "down", true}, {200, "down+", true}, {1000, "up", false}, {2000, "down", true}, {3000, "up", false}};
    for (const char* name : {"BtFontCopy", "BtClmCopy"}) {
        const std::string kind = std::string(name) == "BtFontCopy" ? "font:" : "column:";
        QToolButton* b = menu->findChild<QToolButton*>(name);
        // Keeps a round clear of any earlier click. The first base is 10000 and its steps end at
        // 13000; the failing click follows at 23000, so the second button starts at 33000.
        const long long base = now + 10000;
        for (const Step& s : steps) {
            port.calls.clear();
            now = base + s.at;
            b->click();
            EXPECT_EQ(std::vector<std::string>{kind + s.call}, port.calls) << name << s.at;
            EXPECT_EQ(s.down, b->isChecked()) << name << s.at;
        }
        // Nothing to copy: the button comes up again with a message.
        port.copyOk = false;
        now += 10000;
        b->click();
        EXPECT_FALSE(b->isChecked()) << name;
        EXPECT_FALSE(menu->findChild<QLabel*>("StatusPanel3")->text().isEmpty()) << name;
        // Emptied so that the second button has to produce its own message and cannot pass on the
        // text left by the first.
        menu->findChild<QLabel*>("StatusPanel3")->clear();
        port.copyOk = true;
    }
}

TEST_F(FrameCommands, ClosingByTheTitleBarSavesAChangedTree) {
    const std::string before = ChangeATree();
    menu->close();
    EXPECT_NE(before, kel::ReadBytes(root + "/User/Guest/Site/USER_0.tre"));
}

TEST_F(FrameCommands, OnlyTheExitWithoutSavingDropsTreeChanges) {
    const std::string before = ChangeATree();
    // This way out must leave the file byte for byte as it was, although the model is marked as
    // changed.
    menu->findChild<QAction*>("MenuExitNoSave")->trigger();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(before, kel::ReadBytes(root + "/User/Guest/Site/USER_0.tre"));
}

// The debug menu's model items: "モデル保存(&S)" writes the current tree
// only when it is a model tree; "モデル読込(&R)" reads the second model tree
// from its file again and turns to it.
TEST_F(FrameCommands, DebugModelItemsSaveTheCurrentModelTreeAndReadTheSecondAgain) {
    TSiteTrees* trees = menu->SiteTrees();
    TSiteModel& m = trees->model;
    const std::string site = m.pbUserDir + "/Site/", file = site + "SiteKinou_3.tre";
    for (const char* tree : {"SiteKinou_3.tre", "SiteKinou_8.tre"})
        ASSERT_TRUE(pfs::CopyFile(KEL_TESTDATA "/../../data/Setup/Site/" + std::string(tree), site + tree));
    std::string message;
    // Only tree 3 is read at this point. The file of tree 8 is copied as well but left unread, so
    // its widget stays empty until the menu item reads it.
    ASSERT_TRUE(trees->ReadKinou(3, message)) << message;
    const std::string before = kel::ReadBytes(file);
    ASSERT_GT(m.Count(3), 2);
    ASSERT_TRUE(m.Delete(3, m.Count(3) - 1));
    QAction* save = menu->findChild<QAction*>("MenuModelSave");
    // Tree 0 is not a model tree, so the save must leave the changed tree 3 unwritten even though
    // it has something to save.
    trees->curTG = 0;
    save->trigger();
    EXPECT_EQ(before, kel::ReadBytes(file));
    trees->curTG = 3;
    // Clears the panel, so the text found after the save must come from the save itself.
    menu->SetPanel(3, "");
    save->trigger();
    EXPECT_NE(before, kel::ReadBytes(file));
    EXPECT_FALSE(menu->PanelText(3).empty());

    ASSERT_EQ(0, trees->Tree(8)->topLevelItemCount());  // no file at the start
    // Moves to another page first; otherwise finding page 3 at the end would not prove that the
    // command turned to it.
    trees->PageControl(1)->setCurrentIndex(0);
    menu->findChild<QAction*>("MenuModelRead")->trigger();
    EXPECT_GT(trees->Tree(8)->topLevelItemCount(), 0);
    EXPECT_EQ(3, trees->PageControl(1)->currentIndex());
    EXPECT_EQ(8, trees->curTG);
}

TEST_F(FrameCommands, UpMovesTheMemberBeforeItsSiblingInTheSavedFile) {
    pfs::CopyFile(KEL_TESTDATA "/../../data/Setup/Site/USER_0.tre", root + "/User/Guest/Site/USER_0.tre");
    TSiteTrees* trees = menu->SiteTrees();
    TSiteModel& m = trees->model;
    std::string message;
    ASSERT_TRUE(trees->ShowSite(0, 1, "USER", "", message)) << message;
    // Adds two members under the same parent, so that at least one node has two children to swap,
    // whatever the shipped tree contains.
    for (const char* entry : {"Order", "Shop"}) {
        TArCommon r = m.GenerateNewRecord(3, entry);
        StrToFixedBuf("Guest", r.AcUser);
        m.AddAt(0, r, kLastChild, 1);
    }
    trees->Refresh(0);
    QTreeWidget* tree = trees->Tree(0);
    QTreeWidgetItem* second = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it && !second; ++it)
        if ((*it)->childCount() >= 2) second = (*it)->child(1);
    ASSERT_NE(nullptr, second);
    // Takes the record numbers of the chosen node and of the sibling before it, and the names are
    // copied before the move, so the saved file can be searched for both afterwards.
    const int i = TSiteTrees::NodeRecord(second), before = TSiteTrees::NodeRecord(second->parent()->child(0));
    const std::string name = m.Rec(0, i).AcName, other = m.Rec(0, before).AcName;
    // "上へ" waits for a press on a node.
    menu->SetSiteMode(true);
    QAction* up = menu->ToolAction("上へ");
    up->setVisible(true);  // the mode table keeps it hidden
    EXPECT_FALSE(up->isEnabled());
    menu->findChild<QTabWidget*>("PageCon")->setCurrentIndex(0);
    tree->expandAll();
    // visualItemRect gives a usable rectangle only for an item that is laid out and in view, so
    // the tree is expanded and scrolled and events are run before the click. The click goes to the
    // viewport because the rectangle is in its coordinates.
    tree->scrollToItem(second);
    QCoreApplication::processEvents();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(second).center());
    ASSERT_TRUE(up->isEnabled());
    EXPECT_EQ(second, tree->currentItem());
    up->trigger();
    // The selection follows the moved member, which keeps its record number i; what changes is its
    // place among the siblings.
    EXPECT_EQ(i, TSiteTrees::NodeRecord(tree->currentItem()));
    ASSERT_TRUE(trees->SaveTree(0, message)) << message;
    const std::string saved = kel::ReadBytes(root + "/User/Guest/Site/USER_0.tre");
    // The tabs on both sides make the search match a whole field and not a part of a longer name.
    ASSERT_NE(std::string::npos, saved.find("\t" + name + "\t"));
    EXPECT_LT(saved.find("\t" + name + "\t"), saved.find("\t" + other + "\t"));
}

TEST_F(FrameCommands, NewWindowShowsTheTemplateOwnedByThePreviousUser) {
    // Two lines in the template give the item count of 2 expected below.
    kel::WriteBytes(root + "/User/Model/Entry/Init.ent", "001\tLabel\tVorlage\r\n002\tText\r\n");
    TEntryWindow* before = menu->ShowEntry("Demo", "Order");
    ASSERT_NE(nullptr, before);
    menu->SetSiteMode(false);
    menu->ToolAction("新規")->trigger();
    TEntryWindow* w = menu->Slots().Current();
    ASSERT_NE(before, w);
    // The template file lies under Model, but the new window belongs to Demo, the user of the
    // window that was current before.
    EXPECT_EQ("Demo", w->User());
    EXPECT_EQ("Init", w->Entry());
    EXPECT_EQ(2, w->Model().glCount);
    EXPECT_EQ("Demo", before->User());
}

TEST_F(FrameCommands, OpenShowsTheChosenEntryInANewWindow) {
    kel::WriteBytes(root + "/User/Demo/Entry/Pick.ent", "001\tLabel\r\n");
    TEntryWindow* before = menu->Slots().Current();
    ASSERT_NE(nullptr, before);
    const std::string beforeUser = before->User();
    // Queued before the trigger because the entry list blocks inside it. The timer fires in the
    // list's own event loop, chooses the row containing "Pick" and accepts it with Return.
    QTimer::singleShot(0, [] {
        QListWidget* lines = EnsureFormEntryList()->findChild<QListWidget*>("ListEntry");
        for (int i = 0; i < lines->count(); ++i)
            if (lines->item(i)->text().contains("Pick")) lines->setCurrentRow(i);
        QTest::keyClick(lines, Qt::Key_Return);
    });
    menu->ToolAction("開く")->trigger();
    TEntryWindow* w = menu->Slots().Current();
    ASSERT_NE(before, w);
    EXPECT_EQ("Demo", w->User());
    EXPECT_EQ("Pick", w->Entry());
    EXPECT_EQ(1, w->Model().glCount);
    EXPECT_EQ(beforeUser, before->User());
}

TEST_F(FrameCommands, FontSizeButtonsStepTheChosenItemWithinOneToSeven) {
    // The only item sits at index 1, matching glCount and item, hence two elements for one item.
    port.model.arForm.resize(2);
    port.model.glCount = 1;
    port.item = 1;
    menu->SetIndexJouken(true);
    // The ends hold: 7 enlarged stays 7 and 1 reduced stays 1, and the value is written even when
    // it does not change. In between it moves by one, so 3 enlarged becomes 4. An item without a
    // size is written as 3 when reduced.
    struct Case {
        const char* size;
        const char* button;
        const char* written;
    } cases[] = {{"7", "BtFontLarge", "direct:5:7"}, {"", "BtFontSmall", "direct:5:3"},
                 {"1", "BtFontSmall", "direct:5:1"}, {"3", "BtFontLarge", "direct:5:4"}};
    for (const Case& c : cases) {
        port.calls.clear();
        port.model.arForm[1][FM_INIT] = c.size;
        menu->findChild<QToolButton*>(c.button)->click();
        EXPECT_EQ(std::vector<std::string>{c.written}, port.calls) << c.size << c.button;
    }
    // Item 0 means that nothing is chosen, so the button must not write at all.
    port.item = 0;
    port.calls.clear();
    menu->findChild<QToolButton*>("BtFontLarge")->click();
    EXPECT_TRUE(port.calls.empty());
}

TEST_F(FrameCommands, SaveAllSavesLiveWindowsAndReportsOnlyFullSuccess) {
    TEntryWindow* closed = menu->ShowEntry("Demo", "Gone");
    ASSERT_NE(nullptr, closed);
    // Read before closing, since the window object may be gone by the time the slot is checked.
    const int slot = closed->Slot();
    closed->Widget()->parentWidget()->close();
    // The slot is released only after events have run. Saving all before that could still count
    // the closed window as live.
    QTRY_VERIFY_WITH_TIMEOUT(!menu->Slots().arFMAlive[slot], 5000);
    ASSERT_NE(nullptr, menu->ShowEntry("Demo", "Order"));
    const std::string before = ChangeATree();
    port.calls.clear();
    menu->ToolAction("全保存")->trigger();
    // The live windows are saved in the order they were opened, then the client. "Gone" is missing
    // because its slot is no longer alive.
    EXPECT_EQ((std::vector<std::string>{"save:Sample", "save:Order", "client"}), port.calls);
    EXPECT_EQ("全保存完了", menu->PanelText(3));
    EXPECT_NE(before, kel::ReadBytes(root + "/User/Guest/Site/USER_0.tre"));
    EXPECT_TRUE(dialogs.Shown().empty());

    port.saveOk = false;
    port.calls.clear();
    menu->ToolAction("全保存")->trigger();
    // One message for each of the two windows that could not be saved: the first failure does not
    // stop the second window from being tried.
    EXPECT_EQ(2u, dialogs.Shown().size());
    EXPECT_EQ("save:Sample", port.calls.front());
    EXPECT_NE("全保存完了", menu->PanelText(3));
}

TEST_F(FrameCommands, SaveAsTakesABareNameWithoutTheExtension) {
    menu->SetUserDir(root + "/User/Demo");
    // The folder and the extension are cut off: "/elsewhere/Neu.ent" becomes "Neu". "x/..ent"
    // leaves just "." and is refused, and an empty path saves nothing.
    struct Case {
        const char* chosen;
        const char* saved;  // nullptr: refused
    } cases[] = {{"/elsewhere/Neu.ent", "Neu"}, {"Zweit", "Zweit"}, {"x/..ent", nullptr}, {"", nullptr}};
    for (const Case& c : cases) {
        port.calls.clear();
        dialogs.PathNext(c.chosen);
        menu->findChild<QAction*>("MenuSaveAs")->trigger();
        EXPECT_EQ(c.saved ? std::vector<std::string>{std::string("saveas:") + c.saved} : std::vector<std::string>{},
                  port.calls)
            << c.chosen;
    }
    // The dialog was offered the user's Entry folder together with the current entry name.
    EXPECT_EQ(root + "/User/Demo/Entry/Sample", dialogs.LastDir());
}

TEST_F(FrameCommands, ADroppedFileAddsOneMemberAndLeavesTheSelectedOne) {
    TSiteTrees* trees = menu->SiteTrees();
    TSiteModel& m = ShowUserTree();
    QTreeWidget* tree = trees->Tree(0);
    trees->curTG = 0;
    tree->setCurrentItem(tree->topLevelItem(0));
    const int selected = TSiteTrees::NodeRecord(tree->currentItem());
    // A copy by value, since adding a member may change or move the records a reference would
    // point to. It is compared byte by byte after the drop.
    const TArCommon kept = m.Rec(0, selected);
    const int count = m.Count(0);
    const std::string first = root + "/User/Guest/HTML/drop.htm", second = root + "/User/Guest/HTML/two.htm";
    kel::WriteBytes(first, "<html><head><title>Abgelegt</title></head></html>");
    kel::WriteBytes(second, "<title>Zwei</title>");

    QMimeData data;
    // Two files are dropped together, yet the count below rises by one: only the first of them is
    // added.
    data.setUrls({QUrl::fromLocalFile(ToQt(first)), QUrl::fromLocalFile(ToQt(second))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &drop);

    ASSERT_EQ(count + 1, m.Count(0)) << menu->PanelText(3);
    // New members are appended, so the old count is the index of the new record. Its title comes
    // from the page's title tag and its path is relative to the user's folder.
    const TArCommon& added = m.Rec(0, count);
    EXPECT_STREQ("drop.htm", added.AcName);
    EXPECT_STREQ("Abgelegt", added.AcTitle);
    EXPECT_STREQ("HTML", added.AcPath);
    EXPECT_EQ(1, added.AcType);
    EXPECT_EQ(0, std::memcmp(&kept, &m.Rec(0, selected), sizeof kept));
    EXPECT_TRUE(m.Changed(0));
    EXPECT_EQ(selected, TSiteTrees::NodeRecord(tree->currentItem()));
    EXPECT_TRUE(Has(TreeTexts(tree), "Abgelegt"));

    // A file the record cannot hold is refused, nothing added.
    const std::string longName = root + "/User/Guest/HTML/" + std::string(90, 'l') + ".htm";
    kel::WriteBytes(longName, "x");
    menu->FilesDropped({longName});
    EXPECT_EQ(count + 1, m.Count(0));
    EXPECT_NE(std::string::npos, menu->PanelText(3).find("長すぎます"));
}

TEST_F(FrameCommands, AChosenHTMLFileIsAddedAndTheSourceSavesUnderTheMembersBaseName) {
    TSiteModel& m = ShowUserTree();
    menu->SiteShow()->SetCurSX(0);
    const int count = m.Count(0);
    const std::string page = root + "/User/Guest/HTML/shop.html";
    kel::WriteBytes(page, "<title>Laden</title>");
    dialogs.PathNext(page);
    menu->findChild<QPushButton*>("BtFileName")->click();
    ASSERT_EQ(count + 1, m.Count(0)) << menu->PanelText(3);
    // Chosen through the button, the file gets its own name as title and not the "Laden" from the
    // page, unlike a dropped file.
    EXPECT_STREQ("shop.html", m.Rec(0, count).AcTitle);
    EXPECT_STREQ("HTML", m.Rec(0, count).AcPath);
    EXPECT_EQ(count, menu->SiteShow()->CurIX());

    menu->SetUserDir(root + "/User/Guest");
    auto* memo = menu->findChild<QPlainTextEdit*>("MemoText");
    memo->setPlainText("");
    menu->findChild<QPushButton*>("BtSaveHTML")->click();
    ASSERT_EQ(2u, dialogs.Shown().size());  // the file dialog, then the message
    EXPECT_NE(std::string::npos, dialogs.Shown()[1].find("エントリがブラウザ上に表示されていません"));
    memo->setPlainText("<p>Quelle</p>");
    TArCommon renamed = m.Rec(0, count);
    // Only the last part of the member's name is used and ".htm" is added, so "../../escape" is
    // saved as escape.htm inside the HTML folder and not two levels higher.
    StrToFixedBuf("../../escape", renamed.AcName);
    m.SetAttributes(0, count, renamed);
    menu->findChild<QPushButton*>("BtSaveHTML")->click();
    EXPECT_EQ("<p>Quelle</p>", kel::ReadBytes(root + "/User/Guest/HTML/escape.htm"));
    EXPECT_FALSE(pfs::Exists(root + "/escape.htm"));
    // The empty folder field took the user's HTML folder; a folder typed
    // there is where the next save goes.
    auto* folder = menu->findChild<QLineEdit*>("EditFolder");
    EXPECT_EQ(ToQt(root + "/User/Guest/HTML"), folder->text());
    folder->setText(ToQt(tmp / "Ausgabe"));
    menu->findChild<QPushButton*>("BtSaveHTML")->click();
    // The test never creates the Ausgabe folder, so the save has to make it.
    EXPECT_EQ("<p>Quelle</p>", kel::ReadBytes(tmp / "Ausgabe/escape.htm"));
}

TEST_F(FrameCommands, TopicSearchShowsTheHelpFolderOfTheSystemRoot) {
    kel::WriteBytes(root + "/Brannock_Help/index.htm", "<html><body>Hilfe</body></html>");
    menu->findChild<QAction*>("MenuHelpTopics")->trigger();
    EXPECT_TRUE(THTMLHelp::Window()->Widget()->window()->isVisible());
    EXPECT_NE(std::string::npos, THTMLHelp::Window()->LocationURL().find("Brannock_Help/index.htm"))
        << THTMLHelp::Window()->LocationURL();
    // No message was shown, so the help page was found and opened directly.
    EXPECT_TRUE(dialogs.Shown().empty());
}

}  // namespace

TEST_F(FrameCommands, BrowserButtonsFollowThePagesShown) {
    const std::string a = tmp / "a.html", b = tmp / "b.html";
    kel::WriteBytes(a, "<p>first</p>");
    kel::WriteBytes(b, "<p>second</p>");
    QAction* back = menu->ToolAction("戻る");
    QAction* forward = menu->ToolAction("進む");
    QAction* stop = menu->ToolAction("中止");
    TBrowserHost* browser = menu->SiteShow()->Browser();
    menu->SiteShow()->ShowHTMLBrowser(a);
    EXPECT_FALSE(back->isEnabled());
    menu->SiteShow()->ShowHTMLBrowser(b);
    // Back becomes possible with the second page. Forward stays off until a step back has been
    // made, and stop stays off because the page has finished loading.
    EXPECT_TRUE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());
    EXPECT_FALSE(stop->isEnabled());
    // Going back or forward brings the browser page up again.
    auto* book = menu->findChild<QStackedWidget*>("NoteSozai");
    auto* pages = menu->findChild<QTabWidget*>("PageSozai");
    // Switches the notebook to another page without adding to the browser's history: the step back
    // below still leads from b to a.
    menu->SiteShow()->ShowData(tmp / "a.html");
    ASSERT_EQ(3, book->currentIndex());
    back->trigger();
    EXPECT_EQ(0, book->currentIndex());
    EXPECT_EQ(browser->Widget(), pages->currentWidget());
    EXPECT_EQ(a, browser->LocationURL());
    EXPECT_FALSE(back->isEnabled());
    ASSERT_TRUE(forward->isEnabled());
    forward->trigger();
    EXPECT_EQ(b, browser->LocationURL());
    EXPECT_FALSE(forward->isEnabled());
}

TEST_F(FrameCommands, SiteToolsReachTheSitePartsCommands) {
    menu->SetSiteMode(true);
    EXPECT_NE(std::string::npos, AsProgram("Saffrey", [&] { menu->ToolAction("ﾊﾞｯｸｱｯﾌﾟ")->trigger(); }).find("#end"));
    menu->ToolAction("検索")->trigger();
    QWidget* kensaku = nullptr;
    // The search form is a window of its own and not a child to look up in the frame, so it is
    // found by object name among the top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "FormKensaku") kensaku = w;
    ASSERT_NE(nullptr, kensaku);
    EXPECT_TRUE(kensaku->isVisible());
    kensaku->close();
}

TEST_F(FrameCommands, EntryEditingOpensTheFramesEntryAndLeavingItClosesTheGuide) {
    QWidget* guidePanel = menu->findChild<QWidget*>("PanelGuide");
    auto* entryButton = menu->findChild<QToolButton*>("BtEntry");
    menu->SetSiteMode(true);
    menu->findChild<QLineEdit*>("EditEntry")->clear();
    const auto windows = menu->MdiArea()->subWindowList().size();
    entryButton->click();
    // With the entry field empty the button still switches to entry editing and shows the guide,
    // but opens no window.
    EXPECT_EQ(windows, menu->MdiArea()->subWindowList().size());
    EXPECT_FALSE(guidePanel->isHidden());
    menu->findChild<QToolButton*>("BtSite")->click();
    // Returning to site mode hides the guide panel, and the menu item has to be unchecked with it
    // so that the two agree.
    EXPECT_TRUE(guidePanel->isHidden());
    EXPECT_FALSE(menu->findChild<QAction*>("MenuGuide")->isChecked());

    menu->SetUser("Guest");
    menu->findChild<QLineEdit*>("EditEntry")->setText("Order");
    entryButton->click();
    // Counted against the number taken at the start: this time a single window is opened, for the
    // user and entry named in the frame.
    EXPECT_EQ(windows + 1, menu->MdiArea()->subWindowList().size());
    ASSERT_NE(nullptr, menu->Slots().Current());
    EXPECT_EQ("Guest", menu->Slots().Current()->User());
    EXPECT_EQ("Order", menu->Slots().Current()->Entry());
}
