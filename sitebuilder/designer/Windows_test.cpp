// The site builder with the designer registered, offscreen, on the fixture
// entry Guest/Order.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <map>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QDropEvent>
#include <QMimeData>
#include <QApplication>

#include "sitebuilder/designer/FeEntry.h"
#include "sitebuilder/designer/DemoDesigner.h"
#include "sitebuilder/designer/RelayServices.h"
#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeColor.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/designer/DesignerPort.h"
#include "sitebuilder/designer/FeMake.h"
#include "sitebuilder/designer/FwLayout.h"
#include "sitebuilder/designer/FwProperty.h"
#include "sitebuilder/designer/PopRendou.h"
#include "sitebuilder/designer/TableBar.h"
#include <QToolBar>
#include "sitebuilder/designer/model/RegionCopy.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FeSetup.h"
#include "sitebuilder/frame/FeSiteShow.h"
#include "sitebuilder/frame/SiteTrees.h"
#include "shared/core/TextUtil.h"

namespace {

// Both paths come from build macros. The fixture copies what it needs out of these folders into a
// temporary one and lets the program work there.
const std::string kFixture = KEL_DESIGNER_FIXTURE;
const std::string kShippedTrees = KEL_SHIPPED_TREES;

// Builds a small program folder of its own for a test, starts the program on Guest/Order and takes
// it down afterwards. A test body can therefore begin with CurrentFormMake() and save, rename or
// replace entries without affecting the next test.
class Designer : public ::testing::Test {
protected:
    // Must stay the first member: root is initialised from tmp and entryDir from root, and members
    // are initialised in the order of their declaration.
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    std::string entryDir = root + "/User/Guest/Entry";
    // Answers are queued with AnswerNext before the action that asks. Shown() gathers the messages
    // over the whole test, and an empty Unexpected() at the end confirms that no question came
    // without a prepared answer.
    TScriptedDialogs dialogs;

    // The order matters: the folders and files have to exist, and the designer has to be
    // registered, before the program starts, because the start already opens Guest/Order in an
    // entry window.
    void SetUp() override {
        pfs::MakeDirs(root + "/Home");
        pfs::MakeDirs(root + "/Setup/Site");
        pfs::MakeDirs(entryDir);
        pfs::MakeDirs(root + "/Pattern");
        for (const std::string& n : TSetupModel::ModelTreeNames())
            pfs::CopyFile(kShippedTrees + "/" + n, root + "/Setup/Site/" + n);
        // The entries are what the tests read, so a failed copy is fatal here. A fatal failure in
        // SetUp makes gtest skip the test body, while TearDown still runs.
        for (const char* f : {"Order.ent", "Order.ess", "Old.ent", "Old.ess"})
            ASSERT_TRUE(pfs::CopyFile(kFixture + "/User/Guest/Entry/" + f, entryDir + "/" + f));
        pfs::CopyFile(kFixture + "/Pattern/pat1.ent", root + "/Pattern/pat1.ent");
        pfs::MakeDirs(root + "/User/Sys/Module");
        pfs::CopyFile(kFixture + "/User/Sys/Module/mod1.ent", root + "/User/Sys/Module/mod1.ent");
        RegisterEntryDesigner();
        StartBrannock(root + "/Home", {"Guest", "Order"});
        // Lets the work posted during the start finish, so that a test finds the first entry
        // window complete.
        QCoreApplication::processEvents();
    }
    // The designer port and the frame services are held outside the fixture, so both are set back
    // to null after the program has ended; otherwise the next test would start with this one's
    // registrations.
    void TearDown() override {
        EndBrannock();
        SetEntryDesignerPort(nullptr);
        SetFrameServices(nullptr);
    }
    // The entry form is the inner widget of an MDI sub-window. Title, flags, position and closing
    // are checked on that outer window, and the cast gives null if the form's parent is of another
    // type.
    static QMdiSubWindow* Sub(TFormMake* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }
};

TEST_F(Designer, TheEntryWindowShowsTheEntrysRows) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("Order", w->Entry());
    EXPECT_EQ(12, w->ListView()->model()->rowCount());
    // Column 4 of the list shows the item's value. Row 0 belongs to item 1, because list rows
    // count from 0 and items from 1.
    EXPECT_EQ(ToQt("ご注文"), w->ListView()->model()->index(0, 4).data().toString());
    // The number in brackets is the slot plus one, so slot 0 shows [1] and the window in slot 2
    // shows [3].
    EXPECT_EQ(ToQt("タイトル[1] : Order"), Sub(w)->windowTitle());
    // Slot 0 has no close button; a second window has one.
    EXPECT_FALSE(Sub(w)->windowFlags() & Qt::WindowCloseButtonHint);
    // Showing an entry opens a further window and makes it the current one; the first window stays
    // open with its own entry.
    ASSERT_NE(nullptr, FormMenu()->ShowEntry("Guest", "Old"));
    TFormMake* second = CurrentFormMake();
    ASSERT_NE(w, second);
    EXPECT_TRUE(Sub(second)->windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(Designer, TheItemListsMenuOpensOnARightClick) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    auto* pop = w->findChild<QMenu*>("PopList");
    ASSERT_NE(nullptr, pop);
    // The signal is emitted directly, without a real right click. The menu has to open without
    // waiting for a choice: a blocking menu would stop the test here, since nothing closes it.
    emit w->ListView()->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(pop->isVisible());
    // An open popup takes the mouse and keyboard input, so it is closed before the test ends.
    pop->hide();
}

TEST_F(Designer, F8SavesAfterTheQuestion) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    // The answer is queued first because the question is asked, and must be answered, while the
    // key press is still being handled.
    dialogs.AnswerNext(idYes);
    QTest::keyClick(w, Qt::Key_F8);
    // SetUp copies only the ".ent" and ".ess" files, so an ".ext" file in the entry folder can
    // only come from this save.
    EXPECT_TRUE(pfs::IsFile(entryDir + "/Order.ext"));
    EXPECT_EQ("保存完了 Order", w->StatusText());
    EXPECT_EQ("Guest/Order", FormMenu()->EntryRireki().items.front());
    EXPECT_TRUE(dialogs.Unexpected().empty());
    // Saved under a new name, the window's caption names the saved entry.
    auto* name = w->findChild<QLineEdit*>("EditMkEntry");
    ASSERT_NE(nullptr, name);
    // The old name is selected so that typing replaces it. The letters arrive one at a time, which
    // changes the box seven times for "Renamed".
    name->selectAll();
    QTest::keyClicks(name, "Renamed");
    // Every change of the entry box reaches the settings window's transfer entry.
    EXPECT_EQ("Renamed", FormSetupWindow()->Transfer().EditASPEntry);
    EXPECT_EQ(QString("Renamed"), FormSetupWindow()->findChild<QLineEdit*>("EditASPEntry")->text());
    // No answer is queued this time: no file named Renamed exists yet, so there is nothing to ask
    // about overwriting.
    QTest::keyClick(w, Qt::Key_F8);
    EXPECT_TRUE(pfs::IsFile(entryDir + "/Renamed.ext"));
    EXPECT_EQ(ToQt("タイトル[1] : Renamed"), w->windowTitle());
}

TEST_F(Designer, CtrlHeldIsCopyModeUntilAKeyComesUp) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    // Press and release are sent separately. A keyClick would include the release and end the mode
    // before it could be checked.
    QTest::keyPress(w, Qt::Key_Control);
    EXPECT_TRUE(w->Doc().CopyMode());
    EXPECT_EQ("コピーモード", w->StatusText());
    QTest::keyRelease(w, Qt::Key_Control);
    EXPECT_FALSE(w->Doc().CopyMode());
    EXPECT_EQ("", w->StatusText());
    // Released over another control of the window, it ends all the same.
    QTest::keyPress(w, Qt::Key_Control);
    QTest::keyRelease(w->ListView(), Qt::Key_Control);
    EXPECT_FALSE(w->Doc().CopyMode());
    EXPECT_EQ("", w->StatusText());
}

// "簡易編集" after a new name was typed over the window's items: the entry
// has no file yet, so the quick edit opens on those items under the new name
// and nothing is read over them.
TEST_F(Designer, TheQuickEditOnANewNameKeepsTheWindowsItems) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    const int count = w->Model().glCount;
    // With no items the later comparison of the counts would pass even if the window had been
    // emptied, so the entry must have some.
    ASSERT_GT(count, 0);
    auto* box = w->findChild<QLineEdit*>("EditMkEntry");
    box->selectAll();
    QTest::keyClicks(box, "Shop2");
    auto* kanni = w->findChild<QPushButton*>("BtKanni");
    ASSERT_TRUE(kanni && kanni->isEnabled());
    QTest::mouseClick(kanni, Qt::LeftButton);
    EXPECT_EQ(count, w->Model().glCount);
    EXPECT_EQ("Shop2", w->Entry());
    TFormEntry* q = FindFormEntry();
    ASSERT_NE(nullptr, q);
    EXPECT_TRUE(q->isVisible());
    // The status must not report a file that was not found: the new name has no file, and the
    // quick edit is not supposed to look for one.
    EXPECT_EQ(std::string::npos, w->StatusText().find("見つかりません")) << w->StatusText();
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

// A saved entry whose buttons list the records, without a login:
// the save says so and offers the quick edit's authentication page.
TEST_F(Designer, ASaveThatOpensRecordsToAnyoneOffersTheLoginPage) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    // Clears the login group on property page 1. Together with a button that lists the records,
    // this is the state in which the save has to warn.
    w->Model().props.SetValue(1, "認証(エントリ)", "");
    bool listButton = false;
    // Items are numbered from 1 to glCount. The loop stops at the first Submit item, since one
    // listing button is enough to bring up the warning.
    for (int i = 1; i <= w->Model().glCount && !listButton; ++i)
        if (w->Model().arForm[static_cast<std::size_t>(i)][FM_TYPE] == "Submit") {
            w->Model().arForm[static_cast<std::size_t>(i)][FM_ZOKUSEI] = "10";  // データ一覧
            listButton = true;
        }
    ASSERT_TRUE(listButton);
    dialogs.AnswerNext(idYes);  // the overwrite question
    dialogs.AnswerNext(idYes);  // open the authentication page
    std::string message;
    ASSERT_TRUE(w->EntrySave(message)) << message;
    // Runs the events the save may have posted, so that the offer and the window it opens are in
    // place before they are checked.
    QCoreApplication::processEvents();
    // Exactly two messages: index 0 is the overwrite question and index 1 the warning about the
    // missing login.
    ASSERT_EQ(2u, dialogs.Shown().size());
    EXPECT_NE(std::string::npos, dialogs.Shown()[1].find("認証が設定されていません")) << dialogs.Shown()[1];
    TFormEntry* q = FindFormEntry();
    ASSERT_NE(nullptr, q);
    EXPECT_TRUE(q->isVisible());
    // The quick edit has to open on the authentication page itself and not on whichever page it
    // would show otherwise.
    EXPECT_EQ("TabNinshou", q->findChild<QTabWidget*>("PageControl1")->currentWidget()->objectName());
    // With a login group the save asks nothing more.
    w->Model().props.SetValue(1, "認証(エントリ)", "Ninshou");
    // Only the overwrite question is expected now. Shown() keeps its earlier messages, so the two
    // from the first save and this one make three.
    dialogs.AnswerNext(idYes);
    ASSERT_TRUE(w->EntrySave(message)) << message;
    QCoreApplication::processEvents();
    EXPECT_EQ(3u, dialogs.Shown().size());
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

TEST_F(Designer, AClickedRowShowsWhetherItsItemIsHiddenInThePopUp) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    w->ShowPage(0);
    QTreeView* list = w->ListView();
    // Clicks the middle of the row's first column. visualRect gives coordinates of the viewport,
    // so the click has to go to the viewport and not to the list itself.
    auto click = [list](int row) {
        const QRect r = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    };
    auto* hide = w->findChild<QAction*>("CkHihyouji");
    ASSERT_NE(nullptr, hide);
    // The list need not show every item, so the item number is taken from the row's record instead
    // of being computed from the row number.
    const int item = w->Doc().Rows()[1].item;
    click(1);
    EXPECT_FALSE(hide->isChecked());
    // trigger() works like choosing the menu line: it flips the tick and runs the command on the
    // item of the row clicked last.
    hide->trigger();
    ASSERT_EQ("on", w->Model().arForm[item][FM_HIDE]);
    // The tick now has to come from the newly clicked item. If it were left over from the row
    // before, the next toggle would act the wrong way round.
    click(0);
    EXPECT_FALSE(hide->isChecked());
    // Back on the hidden item, one toggle shows it again.
    click(1);
    EXPECT_TRUE(hide->isChecked());
    hide->trigger();
    EXPECT_EQ("", w->Model().arForm[item][FM_HIDE]);
}

TEST_F(Designer, ThePositionSpinShowsAndSetsWhereAnInsertGoes) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    w->ShowPage(0);
    QTreeView* list = w->ListView();
    auto* pos = w->findChild<QSpinBox*>("SpPos");
    ASSERT_NE(nullptr, pos);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(2, 1)).center());
    // A click puts the number of the row's item into the position box, which is an item number and
    // not a row number.
    EXPECT_EQ(w->Doc().Rows()[2].item, pos->value());
    TEntryModel& m = w->Model();
    const int count = m.glCount;
    const std::string second = m.arForm[2][FM_TYPE];
    // If item 2 were a Check already, the test could not tell the inserted item from the one that
    // was pushed down.
    ASSERT_NE("Check", second);
    // The new item goes behind the position: with 1 it becomes item 2, and the former item 2
    // becomes item 3.
    pos->setValue(1);
    w->ChooseKind("Check");
    w->Commands().BtInsertClick(false);
    EXPECT_EQ(count + 1, m.glCount);
    EXPECT_EQ("Check", m.arForm[2][FM_TYPE]);
    EXPECT_EQ(second, m.arForm[3][FM_TYPE]);
    // The position stays, so the next insertion goes there too.
    EXPECT_EQ(1, pos->value());
    // The spin box and the document each hold the position, and the two have to agree after the
    // insertion.
    EXPECT_EQ(1, w->Doc().SpPos());
}

TEST_F(Designer, ClosingAWindowThatIsNotCurrentFreesItsOwnSlot) {
    TFormMenu* menu = FormMenu();
    TFormMake* first = CurrentFormMake();
    // The first window sits in slot 0, so these two calls fill slots 1 and 2 and leave slot 2 as
    // the current one.
    menu->ShowEntry("Guest", "Old");
    menu->ShowEntry("Guest", "Order");
    ASSERT_EQ(2, menu->Slots().curFM);
    // The slots hold the windows through a more general pointer type, hence the cast. It gives
    // null if the slot holds something else.
    TFormMake* middle = dynamic_cast<TFormMake*>(menu->Slots().arFormMake[1]);
    ASSERT_NE(nullptr, middle);
    Sub(middle)->close();
    // Deferred deletions are not carried out by themselves while the test runs outside an event
    // loop. They are delivered here, so that the window is really gone before the slots are read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(menu->Slots().arFMAlive[1]);
    EXPECT_TRUE(menu->Slots().arFMAlive[2]);
    EXPECT_TRUE(menu->Slots().arFMAlive[0]);
    // Closing slot 1 must leave the current slot at 2. Treating the closed window as the current
    // one would have freed the wrong slot.
    EXPECT_EQ(2, menu->Slots().curFM);
    // Its values went under its own slot number.
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    // The number at the end of the key is the slot, so the window from slot 1, which showed Old,
    // writes to Entry1 although slot 2 was current.
    EXPECT_EQ("Old", r.ReadString("Setting", "fmWinMake.Entry1", ""));
    EXPECT_NE(nullptr, first);
}

TEST_F(Designer, TheSettingsWindowsReplaceActsOnTheEntryWindow) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    FormSetupWindow()->findChild<QLineEdit*>("EditTarget")->setText(ToQt("ご注文"));
    FormSetupWindow()->findChild<QLineEdit*>("EditReplace")->setText(ToQt("注文票"));
    // Calls the handler directly. The settings window holds no items itself, so the replacement
    // has to reach the current entry window through the designer's port.
    FormSetupWindow()->ReplaceClick();
    EXPECT_EQ("注文票", w->Model().arForm[1][FM_VALUE]);
    // The model alone is not enough: the list row of the changed item has to be refreshed too.
    EXPECT_EQ(ToQt("注文票"), w->ListView()->model()->index(0, 4).data().toString());
}

TEST_F(Designer, AWindowOpensBesideTheWindowBelowItWithItsOwnSize) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    // The size is stored before the windows open, because it is read when a window is created. The
    // 2 in the key names the slot, which is that of the third window.
    r.WriteInteger("Window", "fmWinMake.Width2", 610);
    r.WriteInteger("Window", "fmWinMake.Height2", 330);
    TFormMenu* menu = FormMenu();
    menu->ShowEntry("Guest", "Old");
    menu->ShowEntry("Guest", "Order");
    TFormMake* two = dynamic_cast<TFormMake*>(menu->Slots().arFormMake[1]);
    TFormMake* three = dynamic_cast<TFormMake*>(menu->Slots().arFormMake[2]);
    ASSERT_TRUE(two && three);
    EXPECT_EQ(ToQt("タイトル[3] : Order"), Sub(three)->windowTitle());
    // The new window is placed 30 to the right of and 40 below the window in the slot before it.
    EXPECT_EQ(Sub(two)->pos() + QPoint(30, 40), Sub(three)->pos());
    // The stored width and height apply to the outer sub-window, frame included, and not to the
    // form inside it.
    EXPECT_EQ(QSize(610, 330), Sub(three)->size());
}

TEST_F(Designer, F6ShowsTheDeveloperItemsAndDBGLetsTheSelectionMoveThePosition) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    auto* dbg = w->findChild<QCheckBox*>("CheckDBG");
    QAction* pattern = w->findChild<QAction*>("MenuPatternToroku");
    ASSERT_TRUE(dbg && pattern);
    // The state before F6 is checked first, so that the later checks show that the key made the
    // difference.
    EXPECT_FALSE(pattern->isVisible());
    EXPECT_TRUE(dbg->isHidden());
    EXPECT_TRUE(w->ListView()->isColumnHidden(15));
    // The key goes to the entry box and not to the window, so F6 also has to work while a child
    // control has the focus.
    QTest::keyClick(w->findChild<QLineEdit*>("EditMkEntry"), Qt::Key_F6);
    EXPECT_TRUE(pattern->isVisible());
    EXPECT_FALSE(dbg->isHidden());
    // The developer menu "Debug(&D)" can be opened.
    QAction* debug = w->findChild<QAction*>("MenuDebug");
    ASSERT_NE(nullptr, debug);
    EXPECT_TRUE(debug->isVisible() && debug->isEnabled());
    EXPECT_FALSE(w->ListView()->isColumnHidden(15));

    // Without "DBG" the keyboard's selection leaves the position alone; a
    // click moves it.
    w->ShowPage(0);
    QTreeView* list = w->ListView();
    // Moves the current row without a click, as the arrow keys would. The position must keep the
    // value it had before.
    list->setCurrentIndex(list->model()->index(2, 0));
    EXPECT_EQ(15, w->Doc().SpPos());
    dbg->setChecked(true);
    // With the box ticked the same kind of move counts: row 3 shows item 4, so the position and
    // the shown item both become 4.
    list->setCurrentIndex(list->model()->index(3, 0));
    EXPECT_EQ(4, w->Doc().SpPos());
    EXPECT_EQ(4, w->Doc().SpIndex());
    // The value box has to follow the shown item as well, otherwise an edit there would belong to
    // another item.
    EXPECT_EQ(w->Model().arForm[4][FM_VALUE], FromQt(w->findChild<QLineEdit*>("EditValue")->text()));
    dbg->setChecked(false);
    const QModelIndex first = list->model()->index(0, 1);
    // The box is off again, so it is the click itself that moves the position: row 0 is item 1,
    // and the status line shows that number.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
    EXPECT_EQ(1, w->Doc().SpPos());
    EXPECT_EQ("1", w->StatusText());

    // "パターン登録" copies the entry's ".ent" into the pattern folder.
    pattern->trigger();
    EXPECT_TRUE(pfs::IsFile(root + "/Pattern/Order.ent"));
    EXPECT_EQ("パターン登録完了 Order", w->StatusText());
}

TEST_F(Designer, TheBrowserCommandsOpenTheEntrysAddress) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    TSetupModel& m = FormSetupWindow()->Model();
    std::vector<std::string> started;
    // Records the program and its argument instead of starting anything. Returning true makes the
    // command believe that the browser has started.
    m.startProgram = [&](const std::string& program, const std::string& argument) {
        started.push_back(program + " " + argument);
        return true;
    };
    m.CheckStandardBrowser = true;
    m.EditBrowser1 = "first";
    m.EditBrowser2 = "second";
    // The address is put together from the host, the program path and a parameter made of user and
    // entry joined by "!", here Guest!Order.
    m.EditHostRoot = "www.example.com";
    m.EditPGMEntry = "/cgi-bin/entry.cgi";
    w->findChild<QAction*>("MenuBrowser")->trigger();
    m.CheckYuusen = true;  // "優先": the second browser first
    // With the second browser preferred, the two commands change places: this one now starts
    // "second" and MenuBrowser2 starts "first".
    w->findChild<QAction*>("MenuBrowser")->trigger();
    w->findChild<QAction*>("MenuBrowser2")->trigger();
    const std::string url = "http://www.example.com/cgi-bin/entry.cgi?Parm=Guest!Order";
    // One list for all three calls checks the order and the number of starts as well as the
    // address.
    EXPECT_EQ((std::vector<std::string>{"first " + url, "second " + url, "first " + url}), started);
}

TEST_F(Designer, UpAndDownLeaveTheValueOfADropDownOrSpinRow) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    TPanelProperty* p = w->PanelView();
    // The text is set in the row's edit field, and the drop-down "Mirror2_20" has to take it over.
    // The name holds the page and the row, so it stands for page 2, row 20.
    p->Edit(2, 20)->setText("DTD");
    auto* xml = p->findChild<QComboBox*>("Mirror2_20");
    ASSERT_NE(nullptr, xml);
    EXPECT_EQ("DTD", xml->currentText());
    // Down must move to the next row, from 20 to 21. If the key reached the drop-down, it would
    // select another value and change the entry unnoticed.
    QTest::keyClick(xml, Qt::Key_Down);
    EXPECT_EQ("DTD", xml->currentText());
    EXPECT_EQ("DTD", w->Panel().Value(2, 20));
    EXPECT_EQ(21, w->Panel().highlighted);

    auto* refresh = p->findChild<QSpinBox*>("Mirror1_13");
    ASSERT_NE(nullptr, refresh);
    // The same for a spin row: Up goes from row 13 to row 12, and the value stays 0 instead of
    // being stepped up to 1.
    QTest::keyClick(refresh, Qt::Key_Up);
    EXPECT_EQ(0, refresh->value());
    EXPECT_EQ("0", w->Panel().Value(1, 13));
    EXPECT_EQ(12, w->Panel().highlighted);
}

TEST_F(Designer, AColourRowOpensTheChooserAndTakesItsText) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    TPanelProperty* p = w->PanelView();
    QLineEdit* bg = p->Edit(3, 3);  // "BGColor"
    // The chooser has to start from the text of the row, which is read back from its own box
    // below.
    bg->setText("#336699");
    std::string shown;
    int green = -1;
    // The chooser is modal, so the key click below does not return until it is closed. The timer
    // is set before that and fires inside the chooser's own event loop, where it works the
    // controls.
    QTimer::singleShot(0, [&] {
        TFormColor* c = EnsureFormColor();
        shown = FromQt(c->findChild<QLineEdit*>("EditRGB")->text());
        // Queues the colour that the next colour selection returns. It has to be set before the
        // click on BtSelect, which asks for it.
        dialogs.ColorNext(RGBColor(0, 255, 0));
        QTest::mouseClick(c->findChild<QPushButton*>("BtSelect"), Qt::LeftButton);
        // A green part of 255 on the scroll bar shows that the picked colour reached the sliders
        // before OK is pressed.
        green = c->findChild<QScrollBar*>("ScrGreen")->value();
        QTest::mouseClick(c->findChild<QPushButton*>("BtOK"), Qt::LeftButton);
    });
    // Returns only after the timer's OK has closed the chooser, so the captured values and the
    // row's new text can be checked straight away.
    QTest::keyClick(bg, Qt::Key_F1);
    EXPECT_EQ("#336699", shown);
    EXPECT_EQ(255, green);
    EXPECT_EQ("#00ff00", FromQt(bg->text()));
    // The text has to be stored in the panel's data too, and not only shown in the edit field.
    EXPECT_EQ("#00ff00", w->Panel().Value(3, 3));

    // A double click on a value without "#" opens it on white; Cancel keeps it.
    bg->setText("navy");
    // A new timer is needed for each opening, since a single shot fires once.
    QTimer::singleShot(0, [&] {
        TFormColor* c = EnsureFormColor();
        shown = FromQt(c->findChild<QLineEdit*>("EditRGB")->text());
        QTest::mouseClick(c->findChild<QPushButton*>("BtCancel"), Qt::LeftButton);
    });
    QTest::mouseDClick(bg, Qt::LeftButton);
    EXPECT_EQ("#ffffff", shown);
    EXPECT_EQ("navy", FromQt(bg->text()));
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

TEST_F(Designer, APressedCaptionHighlightsItsRowAlone) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    // The panel is hidden at the start; ticking its button shows it, so that its captions can be
    // pressed.
    w->findChild<QToolButton*>("BtProperty")->setChecked(true);
    TPanelProperty* p = w->PanelView();
    // Caption labels are named after page and row: page 1, row 2 is "PanelDef1_2".
    auto caption = [p](int tab, int row) { return p->findChild<QLabel*>(QString("PanelDef%1_%2").arg(tab).arg(row)); };
    // The first is the caption background of the highlighted row, the second the text colour of
    // the value fields in rows that are not highlighted.
    const QColor lit(0xCC, 0xEE, 0xAA), navy(0, 0, 0x80);
    QTest::mousePress(caption(1, 2), Qt::LeftButton);
    EXPECT_EQ(2, w->Panel().highlighted);
    EXPECT_EQ(lit, caption(1, 2)->palette().color(QPalette::Window));
    EXPECT_EQ(QColor(Qt::black), p->Edit(1, 2)->palette().color(QPalette::Text));
    // Row 1 is checked as well, because a panel that lit every row would pass the checks on row 2.
    EXPECT_NE(lit, caption(1, 1)->palette().color(QPalette::Window));
    EXPECT_EQ(navy, p->Edit(1, 1)->palette().color(QPalette::Text));
    // A spin row takes the highlight over; its spin box is the lit control.
    QTest::mousePress(caption(1, 9), Qt::LeftButton);
    EXPECT_EQ(9, w->Panel().highlighted);
    EXPECT_EQ(lit, caption(1, 9)->palette().color(QPalette::Window));
    EXPECT_EQ(QColor(Qt::white), p->findChild<QWidget*>("Mirror1_9")->palette().color(QPalette::Base));
    // Row 2 has to lose the highlight when row 9 gets it, in its caption and in its value field
    // alike.
    EXPECT_NE(lit, caption(1, 2)->palette().color(QPalette::Window));
    EXPECT_EQ(navy, p->Edit(1, 2)->palette().color(QPalette::Text));
}

TEST_F(Designer, TheDockButtonsMoveThePanelAndCloseHidesIt) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    TPanelProperty* p = w->PanelView();
    auto* split = w->findChild<QSplitter*>();
    auto* left = p->findChild<QPushButton*>("BtDockLeft");
    auto* right = p->findChild<QPushButton*>("BtDockRight");
    EXPECT_TRUE(p->isHidden());
    // Index 1 in the splitter is the right side. The button for the side where the panel already
    // stands is disabled.
    EXPECT_EQ(1, split->indexOf(p));
    EXPECT_FALSE(right->isEnabled());
    auto* bt = w->findChild<QToolButton*>("BtProperty");
    bt->click();
    EXPECT_FALSE(p->isHidden());
    // Moving to the left puts the panel at index 0, and the two buttons exchange their enabled
    // states.
    left->click();
    EXPECT_EQ(0, split->indexOf(p));
    EXPECT_FALSE(left->isEnabled());
    EXPECT_TRUE(right->isEnabled());
    right->click();
    EXPECT_EQ(1, split->indexOf(p));
    p->findChild<QPushButton*>("BtPropertyClose")->click();
    EXPECT_TRUE(p->isHidden());
    // The tool button has to come up when the panel closes. If it stayed down, the next click
    // would only release it and the panel would not open.
    EXPECT_FALSE(bt->isChecked());
}

// The designer's calls into site management reach the registered services.
class FakeServices : public TRelayServices {
public:
    // One log for the help calls and the choosing calls, so that a test can compare them with
    // their order and their number.
    std::vector<std::string> help;
    // What the chooser returns. An empty chooseEntry stands for a cancelled choice, which is also
    // the state at the start.
    std::string chooseUser, chooseEntry;
    bool Available() const override { return true; }
    void ShowHelp(int mode, const std::string& subject, const std::string& topic) override {
        help.push_back(std::to_string(mode) + ":" + subject + ":" + topic);
    }
    // The user that comes in is logged before it is overwritten. On a cancelled choice both
    // strings keep what the caller passed.
    bool ChooseEntry(int mode, std::string& user, std::string& entry) override {
        help.push_back("choose " + std::to_string(mode) + " " + user);
        if (chooseEntry.empty()) return false;
        user = chooseUser;
        entry = chooseEntry;
        return true;
    }
};

TEST_F(Designer, OpenReadsTheChosenEntryAndKeepsTheUserUnlessTheSettingsSay) {
    // Other receives an entry of the same name as one of Guest's, so only the window's user shows
    // which of the two was opened.
    pfs::MakeDirs(root + "/User/Other/Entry");
    ASSERT_TRUE(pfs::CopyFile(entryDir + "/Old.ent", root + "/User/Other/Entry/Old.ent"));
    ASSERT_TRUE(pfs::CopyFile(entryDir + "/Old.ess", root + "/User/Other/Entry/Old.ess"));
    FakeServices services;
    // From here on the designer's calls go to this object; TearDown sets the registration back to
    // null.
    SetFrameServices(&services);
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    w->OpenEntryClick();  // the chooser cancelled: nothing changes
    EXPECT_EQ("Order", w->Entry());
    services.chooseUser = "Other";
    services.chooseEntry = "Old";
    w->OpenEntryClick();
    EXPECT_EQ("Old", w->Entry());
    // The chooser returned Other, but the setting is off: the window takes over the entry name and
    // stays with Guest.
    EXPECT_EQ("Guest", w->User());
    EXPECT_EQ(ToQt("Old"), w->findChild<QLineEdit*>("EditMkEntry")->text());
    FormSetupWindow()->Model().CheckUserChange = true;
    w->OpenEntryClick();
    EXPECT_EQ("Other", w->User());
    // All three calls report Guest, the last one too, because the user is passed to the chooser
    // before the window changes to Other.
    EXPECT_EQ((std::vector<std::string>{"choose 5 Guest", "choose 5 Guest", "choose 5 Guest"}), services.help);

    // Enter (or a double click) on a row: the help window on its item.
    services.help.clear();
    QTreeView* list = w->ListView();
    list->setCurrentIndex(list->model()->index(0, 1));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(1u, services.help.size());
    // The help subject is the caption of the list row, taken from the document so that the test
    // does not depend on the fixture's wording.
    EXPECT_EQ("1:" + w->Doc().Rows()[0].caption + ":001", services.help[0]);
}

TEST_F(Designer, HelpOfAPropertyRowReachesTheServices) {
    FakeServices services;
    SetFrameServices(&services);
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    // Row 8 of page 4 has no help text, so a message appears that has to be answered.
    dialogs.AnswerNext(idOK);
    EXPECT_TRUE(w->PanelView()->RowKey(4, 8, Qt::Key_F1));
    EXPECT_EQ(std::vector<std::string>{"ヘルプ|Help未設定 /Help未設定 "}, dialogs.Shown());
    EXPECT_TRUE(w->PanelView()->RowKey(3, 4, Qt::Key_F1));  // "Border": no message
    // Both rows reach the services with mode 4. The row without help passes an empty subject and
    // topic, the other one TABLE and Border.
    EXPECT_EQ((std::vector<std::string>{"4::", "4:TABLE:Border"}), services.help);
}

}  // namespace

namespace {

TEST_F(Designer, TheLayoutTabShowsOneWidgetPerControl) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    TLayoutTab* tab = w->LayoutTab();
    ASSERT_NE(nullptr, tab);
    // The entry read laid the entry out.
    const TLayoutResult& r = tab->Layout().Result();
    ASSERT_FALSE(r.controls.empty());
    QList<QWidget*> widgets = tab->View()->ControlWidgets();
    // Equal counts, together with the lookup of each widget's control below, rule out missing and
    // surplus widgets.
    ASSERT_EQ(static_cast<int>(r.controls.size()), widgets.size());
    for (QWidget* x : widgets) {
        int kind = 0;
        // The widget carries its kind and slot. The slot is returned and the kind is written to
        // the second argument; together they lead back to the control in the layout result.
        const int slot = TLayoutView::GetIndexText(x, kind);
        const TLayoutControl* c = tab->Layout().Control(kind, slot);
        ASSERT_NE(nullptr, c);
        EXPECT_EQ(c->item, x->property(kPropItem).toInt());
        // The widgets must stand exactly where the layout calculated them, in position and in
        // size.
        EXPECT_EQ(QRect(c->rect.left, c->rect.top, c->rect.width, c->rect.height), x->geometry()) << c->item;
    }
    // DirectUpdate of a Text value changes that widget only.
    std::map<QWidget*, QString> texts;
    // Keeps the texts from before the update, so that the widgets which must not change can be
    // compared as well.
    for (QWidget* x : widgets)
        if (auto* e = qobject_cast<QLineEdit*>(x)) texts[x] = e->text();
    // DirectUpdate is not given an item number; it works on the item the document shows, so that
    // is set to 2 first.
    w->Doc().SetSpIndex(2);
    ASSERT_TRUE(EntryDesignerPort().DirectUpdate(false, true, FM_VALUE, "変更"));
    for (const auto& [x, before] : texts) {
        const QString now = qobject_cast<QLineEdit*>(x)->text();
        // Compares two truth values: the text must have changed for item 2 and must be the same
        // for the others.
        EXPECT_EQ(x->property(kPropItem).toInt() == 2, now != before);
        if (x->property(kPropItem).toInt() == 2) {
            EXPECT_EQ(ToQt("変更"), now);
        }
    }
    // EraseAll leaves no item widget.
    tab->View()->EraseAll();
    EXPECT_TRUE(tab->View()->ControlWidgets().isEmpty());
    ASSERT_TRUE(EntryDesignerPort().Designlayout(1));
    // Only the size of the old list is used. Its pointers belong to widgets removed by EraseAll
    // and must not be followed any more.
    EXPECT_EQ(widgets.size(), tab->View()->ControlWidgets().size());
}

TEST_F(Designer, AClickedRadioInTheLayoutBecomesItsGroupsDefault) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    // The window is shown and its page 1 opened before the click, so that the layout's widgets are
    // laid out where the click is aimed.
    w->window()->show();
    w->ShowPage(1);
    TLayoutTab* tab = w->LayoutTab();
    tab->Designlayout();
    TEntryModel& m = w->Model();
    // The test relies on the fixture here: item 9 is a radio button and item 8 the one switched
    // on. If the fixture changes, these lines fail first.
    ASSERT_EQ("Radio", m.arForm[9][FM_TYPE]);
    ASSERT_EQ("on", m.arForm[8][FM_INIT]);
    // Giving both radios the same value makes them one group. Without it, switching one on would
    // not have to switch the other off.
    m.arForm[8][FM_HAICHI] = m.arForm[9][FM_HAICHI] = "7";  // the group item 7 owns both
    QWidget* radio = nullptr;
    for (QWidget* c : tab->View()->ControlWidgets())
        if (c->property(kPropItem).toInt() == 9) radio = c;
    ASSERT_NE(nullptr, radio);
    // The click lands 4 pixels from the left edge at half the height, where the button's circle
    // is, and not in the middle, which may lie beyond its text.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(4, radio->height() / 2));
    EXPECT_EQ("on", m.arForm[9][FM_INIT]);
    // The old default has to be cleared as well, or the group would have two.
    EXPECT_EQ("", m.arForm[8][FM_INIT]);
}

TEST_F(Designer, TheValueBoxStoresTheItemsValueAndTheLayoutMenuLaysOut) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    TLayoutTab* tab = w->LayoutTab();
    // The layout is emptied first, so that any widget found later must have been made by the menu
    // command.
    tab->View()->EraseAll();
    QAction* make = w->findChild<QAction*>("MenuLayout");
    ASSERT_NE(nullptr, make);
    ASSERT_TRUE(make->isEnabled());
    make->trigger();
    EXPECT_FALSE(tab->View()->ControlWidgets().isEmpty());
    EXPECT_EQ(static_cast<int>(tab->Layout().Result().controls.size()), tab->View()->ControlWidgets().size());

    // Enter stores the value box as the shown item's value; "反映" does
    // the same and keeps the window's settings.
    const std::string key = "fmWinMake.Entry" + std::to_string(w->Doc().Slot());
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    // A marker in the registry. It is still there after Enter, which stores only the item's value,
    // and is replaced by the entry's name after BtReflect, which also writes the window's
    // settings.
    r.WriteString("Setting", key, "x");
    w->Doc().SetSpIndex(2);
    auto* value = w->findChild<QLineEdit*>("EditValue");
    value->setText(ToQt("入力"));
    QTest::keyClick(value, Qt::Key_Return);
    EXPECT_EQ("入力", w->Model().arForm[2][FM_VALUE]);
    EXPECT_EQ("x", r.ReadString("Setting", key, ""));
    auto* reflect = w->findChild<QPushButton*>("BtReflect");
    ASSERT_NE(nullptr, reflect);
    ASSERT_TRUE(reflect->isEnabled());
    value->setText(ToQt("反映値"));
    QTest::mouseClick(reflect, Qt::LeftButton);
    EXPECT_EQ("反映値", w->Model().arForm[2][FM_VALUE]);
    EXPECT_EQ("Order", r.ReadString("Setting", key, ""));
}

}  // namespace

// ---- Editing the list, the table tool bar and undo ---------------------------------------

namespace {

// Finds a button of the frame's item tool bar by its object name. It gives null when the bar or
// the button does not exist, and the tests below use the result without checking it.
QAction* TbAction(const char* name) {
    QToolBar* bar = FormMenu()->findChild<QToolBar*>("TbItem");
    return bar ? bar->findChild<QAction*>(name) : nullptr;
}

TEST_F(Designer, AFailedCheckShowsRedAndTheRecoveryTimerRebuildsTheMembers) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    TLayoutTab* tab = w->LayoutTab();
    tab->Designlayout();
    ASSERT_TRUE(tab->Layout().Result().valid);
    TEntryModel& m = w->Model();
    // The first member of a cell listed once more in another cell.
    int cell = 4;
    while (cell <= m.curTDNumber + 3 && FixedText(m.arTDParm[cell].sMember).empty()) ++cell;
    // The cells are numbered from 4 to curTDNumber + 3; with 10 cells the last is 13. A larger
    // number here means that no cell has members.
    ASSERT_LE(cell, m.curTDNumber + 3);
    const std::string list = FixedText(m.arTDParm[cell].sMember);
    // The first member together with its semicolon: from "2;3;" this takes "2;".
    const std::string first = list.substr(0, list.find(';') + 1);
    const int other = cell == 4 ? 5 : 4;
    // Adds the member to the end of the other cell's list. An item that stands in two cells makes
    // the layout invalid, which is what the test needs.
    auto spoil = [&] {
        SetFixedString(FixedText(m.arTDParm[other].sMember) + first, m.arTDParm[other].sMember);
    };
    // With the settings window's recovery off, only the red status.
    FormSetupWindow()->Model().CheckLayout = false;
    spoil();
    tab->Designlayout();
    EXPECT_FALSE(tab->Layout().Result().valid);
    EXPECT_FALSE(tab->TimerRecover()->isActive());
    EXPECT_TRUE(tab->Layout().Result().statusRed);
    EXPECT_EQ(tab->Layout().Result().status, w->StatusText());
    FormSetupWindow()->Model().CheckLayout = true;
    // The damage from before is still there, because nothing repaired it while recovery was off.
    // The same layout run now has to start the timer.
    tab->Designlayout();
    ASSERT_TRUE(tab->TimerRecover()->isActive());
    // The repair happens when the timer fires and not during the layout run, so the test has to
    // wait for it.
    WaitForTimeout(tab->TimerRecover());
    EXPECT_TRUE(tab->Layout().Result().valid);
    EXPECT_EQ(list, FixedText(m.arTDParm[cell].sMember));
    // The semicolon put in front of both texts makes the search match whole numbers. Without it
    // "2;" would also be found in "12;", whereas ";2;" is not in ";12;".
    EXPECT_EQ(std::string::npos, (";" + FixedText(m.arTDParm[other].sMember)).find(";" + first));
    // The timer must not be running after a successful repair, or the members would be rebuilt
    // again and again.
    EXPECT_FALSE(tab->TimerRecover()->isActive());
}

TEST_F(Designer, TheTableDialogsColoursCellPlaceAndConstants) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    // The colour is added before the entry is read again; afterwards the dialog's three colour
    // boxes have to offer it.
    FormMenu()->Colors().Add("#123456");
    std::string message;
    ASSERT_TRUE(w->OpenEntry("Guest", "Order", message)) << message;
    TFormDesign* d = EnsureFormDesign();
    for (const char* box : {"ComboColor", "ComboBGColor", "ComboBorderColor"})
        EXPECT_GE(d->findChild<QComboBox*>(box)->findText("#123456"), 0) << box;
    TLayoutTab* tab = w->LayoutTab();
    TDesignLayout& l = tab->Layout();
    // The hidden page's constants reach the layout.
    d->findChild<QSpinBox*>("SpSize")->setValue(9);
    d->findChild<QSpinBox*>("SpMemoDefX")->setValue(140);
    // The constants are input to the layout, so it is run again before they are checked.
    tab->Designlayout();
    EXPECT_EQ(9, l.In().radioSize);
    EXPECT_EQ(140, l.In().memoWidth);
    // The cell's group, row and column, and a row written back.
    TEntryModel& m = w->Model();
    // GlGnum() returns a reference to the number of the selected cell, so assigning to it selects
    // cell 5 without a mouse press.
    l.GlGnum() = 5;
    d->ShowCellPage();
    EXPECT_EQ(5, d->findChild<QSpinBox*>("SpGroup")->value());
    EXPECT_EQ(m.arTDParm[5].gyou, d->findChild<QSpinBox*>("SpGyou")->value());
    EXPECT_EQ(m.arTDParm[5].retsu, d->findChild<QSpinBox*>("SpRetsu")->value());
    const int row = m.arTDParm[5].gyou;
    // The spin box writes to the model at once, without a button. The old row is set again below,
    // so that the remaining steps work on the original table.
    d->findChild<QSpinBox*>("SpGyou")->setValue(row + 1);
    EXPECT_EQ(row + 1, m.arTDParm[5].gyou);
    d->findChild<QSpinBox*>("SpGyou")->setValue(row);
    // "背景色(&L)": the chooser's colour into the record and onto the panel.
    QTimer::singleShot(0, [&] {
        TFormColor* c = EnsureFormColor();
        c->findChild<QLineEdit*>("EditRGB")->setText("#00ff00");
        QTest::mouseClick(c->findChild<QPushButton*>("BtOK"), Qt::LeftButton);
    });
    d->findChild<QPushButton*>("BtCellColor")->click();
    EXPECT_EQ("#00ff00", FixedText(m.arTDParm[5].bgcolor));
    // The panel of a cell is named after its number, for example "Group5". It is looked up anew
    // each time, because a layout run may have replaced it.
    auto panel = [tab](int cell) {
        return tab->View()->PanelBase()->findChild<QFrame*>(QString("Group%1").arg(cell));
    };
    ASSERT_NE(nullptr, panel(5));
    EXPECT_EQ(QColor(0, 255, 0), panel(5)->palette().color(QPalette::Window));
    // With no cell selected, one cell in the selection colour.
    l.GlGnum() = -1;
    tab->PaintCellColors(4);
    EXPECT_EQ(QColor(0xEE, 0xCA, 0xCC), panel(4)->palette().color(QPalette::Window));
    // Cell 5 keeps the colour from its record; only the cell passed in the call takes the
    // selection colour.
    EXPECT_EQ(QColor(0, 255, 0), panel(5)->palette().color(QPalette::Window));
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

TEST_F(Designer, TheTableDialogsChangesShowInTheLayoutAtOnce) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    FormMenu()->Colors().Add("#123456");
    std::string message;
    ASSERT_TRUE(w->OpenEntry("Guest", "Order", message)) << message;
    TEntryModel& m = w->Model();
    TLayoutTab* tab = w->LayoutTab();
    TFormDesign* d = EnsureFormDesign();
    // The whole table's spacings: shown from and written into its properties.
    m.props.SetValue(3, "CellPadding", "4");
    d->ShowTablePage();
    auto* padding = d->findChild<QComboBox*>("ComboCellBorder");
    auto* spacing = d->findChild<QComboBox*>("ComboCell");
    ASSERT_NE(nullptr, padding);
    ASSERT_NE(nullptr, spacing);
    EXPECT_EQ("4", padding->currentText());
    padding->setCurrentText("2");
    spacing->setCurrentText("3");
    // The object names do not show which box is which: ComboCellBorder stands for the padding and
    // ComboCell for the spacing.
    EXPECT_EQ("2", m.props.Value(3, "CellPadding"));
    EXPECT_EQ("3", m.props.Value(3, "CellSpacing"));
    // A cell's fixed size and its picked colour reach its panel before "完了".
    auto panel = [tab](int cell) {
        return tab->View()->PanelBase()->findChild<QFrame*>(QString("Group%1").arg(cell));
    };
    tab->Layout().GlGnum() = 5;
    d->ShowCellPage();
    // The size is fixed before the numbers are entered. The panel then takes exactly 250 by 90
    // instead of a size that follows its contents.
    d->findChild<QCheckBox*>("CheckSizeShitei")->setChecked(true);
    d->findChild<QSpinBox*>("SpHaba")->setValue(250);
    d->findChild<QSpinBox*>("SpTakasa")->setValue(90);
    ASSERT_NE(nullptr, panel(5));
    EXPECT_EQ(QSize(250, 90), panel(5)->size());
    auto* color = d->findChild<QComboBox*>("ComboColor");
    const int at = color->findText("#123456");
    ASSERT_GE(at, 0);
    color->setCurrentIndex(at);
    // Setting the index from code does not send activated(), which Qt sends only for a choice by
    // the user, so it is emitted here by hand.
    emit color->activated(at);
    EXPECT_EQ("#123456", FixedText(m.arTDParm[5].bgcolor));
    EXPECT_EQ(QColor(0x12, 0x34, 0x56), panel(5)->palette().color(QPalette::Window));
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

TEST_F(Designer, TheCellPageFollowsTheCurrentWindowAndWritesNoCellIntoAnotherWindow) {
    TFormMake* first = CurrentFormMake();
    ASSERT_NE(nullptr, first);
    // The same entry in a second window, which has a model of its own; a change in one must not
    // show in the other.
    ASSERT_NE(nullptr, FormMenu()->ShowEntry("Guest", "Order"));
    TFormMake* second = CurrentFormMake();
    ASSERT_NE(first, second);
    TEntryModel& m1 = first->Model();
    TEntryModel& m2 = second->Model();
    // The two cells need different members. If they were the same, a page written into the wrong
    // window would go unnoticed.
    ASSERT_NE(FixedText(m1.arTDParm[5].sMember), FixedText(m2.arTDParm[4].sMember));
    const std::string cell5 = FixedText(m1.arTDParm[5].sMember);
    const std::string cell4 = FixedText(m2.arTDParm[4].sMember);
    first->FormActivate();
    // Different cells are selected in the two windows, so the group number alone shows whose cell
    // the page holds.
    first->LayoutTab()->Layout().GlGnum() = 5;
    second->LayoutTab()->Layout().GlGnum() = 4;
    TFormDesign* d = EnsureFormDesign();
    d->ShowCellPage();
    d->show();
    EXPECT_EQ(5, d->findChild<QSpinBox*>("SpGroup")->value());
    // The second window becomes current: the page shows its own selected cell,
    // and an edit there keeps that cell's members.
    second->FormActivate();
    EXPECT_EQ(4, d->findChild<QSpinBox*>("SpGroup")->value());
    EXPECT_EQ(ToQt(cell4), d->findChild<QLineEdit*>("EditMember")->text());
    QCheckBox* noWrap = d->findChild<QCheckBox*>("CheckNoWrap");
    noWrap->click();
    EXPECT_EQ(cell4, FixedText(m2.arTDParm[4].sMember));
    // The click may switch the box on or off, depending on the fixture, so the record is compared
    // with the state the box has now.
    EXPECT_EQ(noWrap->isChecked() ? 1 : 0, m2.arTDParm[4].nowrap);
    EXPECT_EQ(cell5, FixedText(m1.arTDParm[5].sMember));
    // A window without a selected cell: the page writes nothing anywhere.
    first->FormActivate();
    // The selection is dropped while the other window is current. Activating this one afterwards
    // has to find no cell and leave the page without a target.
    second->LayoutTab()->Layout().GlGnum() = -1;
    second->FormActivate();
    const int before = m2.arTDParm[4].nowrap;
    // The box itself still changes when clicked; what counts is that the change reaches neither
    // model.
    noWrap->click();
    EXPECT_EQ(before, m2.arTDParm[4].nowrap);
    EXPECT_EQ(cell4, FixedText(m2.arTDParm[4].sMember));
    EXPECT_EQ(cell5, FixedText(m1.arTDParm[5].sMember));
    d->hide();
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

TEST_F(Designer, ReadingAnotherEntryDropsTheSelectedCellAndTheRegionCut) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    // Takes item 1 of the entry now open into the region cut. It has to be forgotten when the
    // window reads another entry.
    TRegionCopy(w->Doc()).CopyRegion(2, {1});
    TDesignLayout& l = w->LayoutTab()->Layout();
    l.GlGnum() = 5;
    TFormDesign* d = EnsureFormDesign();
    d->ShowCellPage();
    d->show();
    std::string message;
    ASSERT_TRUE(w->OpenEntry("Guest", "Old", message)) << message;
    // -1 means that no cell is selected. Cell 5 may exist in the new entry too, but it would be a
    // different cell.
    EXPECT_EQ(-1, l.GlGnum());
    TEntryModel& m = w->Model();
    const std::string members = FixedText(m.arTDParm[5].sMember);
    const int noWrap = m.arTDParm[5].nowrap;
    // The page still shows the values of the old entry's cell. If the click were stored, they
    // would overwrite cell 5 of the new entry.
    d->findChild<QCheckBox*>("CheckNoWrap")->click();
    EXPECT_EQ(members, FixedText(m.arTDParm[5].sMember));
    EXPECT_EQ(noWrap, m.arTDParm[5].nowrap);
    d->hide();
    // The cut named items of the entry read before: nothing is pasted and
    // nothing of this entry is removed.
    const int count = m.glCount;
    EXPECT_FALSE(TRegionCopy(w->Doc()).PasteRegion(message));
    EXPECT_EQ("貼り付け不可", message);
    EXPECT_EQ(count, m.glCount);
    EXPECT_NE("on", m.arForm[1][FM_HIDE]);
}

TEST_F(Designer, TheLinkageDialogBuildsTheOptionFromItsTicks) {
    // A model made by hand, with no entry window involved: the dialog needs only the model, the
    // item number and the option text.
    TEntryModel m;
    m.glCount = 3;
    const char* values[] = {"送信", "確認", "戻る"};
    for (int i = 1; i <= 3; ++i) {
        m.arForm[i][FM_TYPE] = "Submit";
        m.arForm[i][FM_VALUE] = values[i - 1];
    }
    // The name after the percent sign stands for this button in the option, in place of its item
    // number.
    m.arForm[2][FM_KANREN] = "%pay";
    m.arForm[1][FM_OPTION] = "3";
    std::string option = "3";
    QString target;
    QTimer::singleShot(0, [&] {
        TFormRendou* d = EnsureFormRendou();
        // The label is read while the dialog is open and kept in a variable, because the
        // comparison comes after it has closed.
        target = d->findChild<QLabel*>("LabelValue")->text();
        auto* list = d->findChild<QListWidget*>("CkListSubmit");
        // Button 1 itself is not offered, so the list holds items 2 and 3. The check on the count
        // also keeps item(0) and item(1) from being null.
        if (list->count() == 2) {
            EXPECT_EQ(Qt::Unchecked, list->item(0)->checkState());
            // The option "3" names item 3, the second line of the list, so that line is ticked
            // when the dialog opens.
            EXPECT_EQ(Qt::Checked, list->item(1)->checkState());
            list->item(0)->setCheckState(Qt::Checked);
            list->item(1)->setCheckState(Qt::Unchecked);
        }
        QTest::mouseClick(d->findChild<QPushButton*>("BtKanryou"), Qt::LeftButton);
    });
    EXPECT_TRUE(RunRendou(m, 1, option));
    EXPECT_EQ(ToQt("送信"), target);
    // The ticks were exchanged, which leaves item 2. It goes into the option as "pay", its name
    // without the percent sign, and not as "2".
    EXPECT_EQ("pay", option);
    // "消去" then Cancel keeps the option.
    QTimer::singleShot(0, [&] {
        TFormRendou* d = EnsureFormRendou();
        QTest::mouseClick(d->findChild<QPushButton*>("BtClear"), Qt::LeftButton);
        QTest::mouseClick(d->findChild<QPushButton*>("BtCancel"), Qt::LeftButton);
    });
    // Clearing works only on the dialog's own state. RunRendou returns false on Cancel and does
    // not touch the option.
    EXPECT_FALSE(RunRendou(m, 1, option));
    EXPECT_EQ("pay", option);
}

}  // namespace

TEST_F(Designer, DraggingListRowTwoOntoRowFiveMovesTheItem) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    // Six plain items.
    TEntryDoc& d = w->Doc();
    // Replaces the entry's items directly in the model. They share row 1 and column 1, so that
    // only their order can differ afterwards.
    d.Model().glCount = 6;
    for (int i = 1; i <= 6; ++i) {
        d.Model().arForm[i] = TArFormData{};
        d.Model().arForm[i][FM_TYPE] = "Text";
        d.Model().arForm[i][FM_VALUE] = "v" + std::to_string(i);
        d.Model().arForm[i][FM_GYOU] = "1";
        d.Model().arForm[i][FM_RETSU] = "1";
    }
    // The list does not learn of direct changes to the model, so it has to be rebuilt before its
    // rows are used.
    w->RebuildList();
    QTreeView* list = w->ListView();
    w->show();
    // Index 1 is the second row and index 4 the fifth, since the rows count from 0.
    const QPoint from = list->visualRect(list->model()->index(1, 1)).center();
    const QPoint to = list->visualRect(list->model()->index(4, 1)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(list->viewport(), to);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, to);
    std::vector<std::string> values;
    for (int i = 1; i <= 6; ++i) values.push_back(d.Model().arForm[i][FM_VALUE]);
    // v2 is taken out, v3 to v5 move up by one, and v2 takes the fifth place, the one of the row
    // it was dropped on.
    EXPECT_EQ((std::vector<std::string>{"v1", "v3", "v4", "v5", "v2", "v6"}), values);
    EXPECT_EQ(ToQt("v2"), list->model()->index(4, 4).data().toString());
    // Undo brings the order back.
    ASSERT_TRUE(TbAction("BtUndo")->isEnabled());
    TbAction("BtUndo")->trigger();
    EXPECT_EQ("v2", d.Model().arForm[2][FM_VALUE]);
    // A single undo must empty the history, so the whole drag has to count as one step.
    EXPECT_FALSE(TbAction("BtUndo")->isEnabled());
    EXPECT_TRUE(TbAction("BtRedo")->isEnabled());
}

TEST_F(Designer, TheRowInsertButtonInsertsARowAndUndoRestoresIt) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    w->LayoutTab()->Designlayout();
    TDesignLayout& l = w->LayoutTab()->Layout();
    // A full copy and not a reference, so that the state after the undo can be compared with it.
    const TEntryModel before = w->Model();
    const int rows = l.SpTate();
    // The row is inserted relative to the selected cell, so a cell has to be selected first.
    l.GlGnum() = 4;
    TbAction("BtGyouInsert")->trigger();
    EXPECT_EQ(rows + 1, l.SpTate());
    EXPECT_NE(before.curTDNumber, w->Model().curTDNumber);
    TbAction("BtUndo")->trigger();
    EXPECT_EQ(before.curTDNumber, w->Model().curTDNumber);
    // The cell records are compared as a whole. A restored cell count alone would not show whether
    // sizes, members and positions came back.
    EXPECT_TRUE(before.arTDParm == w->Model().arTDParm);
    for (int i = 1; i <= before.glCount; ++i) EXPECT_EQ(before.arForm[i], w->Model().arForm[i]) << i;
    // Another window is current: undo is off; closing the first drops it.
    TbAction("BtRedo")->trigger();
    FormMenu()->ShowEntry("Guest", "Old");
    TFormMake* second = CurrentFormMake();
    ASSERT_NE(w, second);
    second->FormActivate();
    EXPECT_FALSE(TbAction("BtUndo")->isEnabled());
}

TEST_F(Designer, TheSettingsWindowsRadioGroupButtonGroupsLooseRadios) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    TEntryDoc& d = w->Doc();
    d.Model().glCount = 4;
    // Three radios with no group item in front of them, all placed in row 1, column 2, so they
    // belong in one group.
    const char* kinds[] = {"Label", "Radio", "Radio", "Radio"};
    for (int i = 1; i <= 4; ++i) {
        d.Model().arForm[i] = TArFormData{};
        d.Model().arForm[i][FM_TYPE] = kinds[i - 1];
        d.Model().arForm[i][FM_GYOU] = "1";
        d.Model().arForm[i][FM_RETSU] = "2";
    }
    w->RebuildList();
    auto* bt = FormSetupWindow()->findChild<QPushButton*>("BtRadioGroup");
    ASSERT_NE(nullptr, bt);
    ASSERT_TRUE(bt->isEnabled());
    bt->click();
    // One group item is added, which makes five. It goes in before the first radio, becomes item 2
    // and takes over the radios' column.
    EXPECT_EQ(5, d.Model().glCount);
    EXPECT_EQ("RdGrp", d.Model().arForm[2][FM_TYPE]);
    EXPECT_EQ("2", d.Model().arForm[2][FM_RETSU]);
    EXPECT_EQ("ラジオグループ作成 1 件", w->StatusText());
}

TEST_F(Designer, TheFramesCellAlignmentFollowsTheDialog) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    w->LayoutTab()->Designlayout();
    TDesignLayout& l = w->LayoutTab()->Layout();
    l.GlGnum() = 4;
    // The value is set before the page is loaded. 2 is the centre, shown by BtNaka in the dialog
    // and BtGrNaka in the frame; 3 is the right.
    w->Model().arTDParm[4].align = 2;
    TFormDesign* d = EnsureFormDesign();
    d->ShowCellPage();
    EXPECT_TRUE(d->findChild<QToolButton*>("BtNaka")->isChecked());
    EXPECT_TRUE(TbAction("BtGrNaka")->isChecked());
    // The frame's button has to write to the selected cell's record directly, without a press on
    // the dialog's own button.
    TbAction("BtGrMigi")->trigger();
    EXPECT_EQ(3, w->Model().arTDParm[4].align);
    // A whole-table button pressed again clears "Align".
    TbAction("BtAlignCenter")->trigger();
    EXPECT_EQ("CENTER", w->Model().props.Value(3, "Align"));
    TbAction("BtAlignCenter")->trigger();
    EXPECT_EQ("", w->Model().props.Value(3, "Align"));
}

TEST_F(Designer, TheDragButtonDropsTheWindowsEntryOnASiteTree) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    // A link site: its root and a page.
    TSiteTrees& trees = *FormMenu()->SiteTrees();
    TSiteModel& m = trees.model;
    TArCommon site = ZeroRecord();
    site.AcFolder = 1;
    StrToFixedBuf(root + "/User/Guest/HTML", site.AcName);
    StrToFixedBuf("Demo", site.AcTitle);
    // Adds the site's root to tree 0; the parent -1 stands for the top level. The page is then
    // added below record 0.
    m.AddAt(0, site, kLastChild, -1);
    TArCommon page = ZeroRecord();
    page.AcType = 1;
    StrToFixedBuf("index.htm", page.AcName);
    const int pageRecord = m.AddAt(0, page, kLastChild, 0);
    // The tree widget is built from the records, so both have to be in the model first.
    trees.MakeLinkTree(0);
    QTreeWidget* t = trees.Tree(0);
    QTreeWidgetItem* pageNode = nullptr;
    // Nodes are matched by their record number and not by their text. The pointer stays null when
    // the page has no node.
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        if (TSiteTrees::NodeRecord(*it) == pageRecord) pageNode = *it;
    ASSERT_TRUE(pageNode);

    // The drag carries the window as its source and ends on the page's node.
    int source = 0, number = -1;
    bool accepted = false;
    // Stands in for the real drag, which would wait for the mouse. It runs within the mouse move
    // and sends the tree an enter event and a drop itself.
    SetSiteDragStarter([&](QWidget*, QMimeData* data) {
        // Reads back what the button packed into the drag, which is what the tree has to go by.
        ReadSiteDragData(data, source, number);
        const QPoint at = t->visualItemRect(pageNode).center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(t->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(t->viewport(), &drop);
        accepted = drop.isAccepted();
    });
    auto* bt = w->findChild<QToolButton*>("BtDrag");
    ASSERT_TRUE(bt);
    QTest::mousePress(bt, Qt::LeftButton, {}, QPoint(2, 2));
    // Qt asks for a minimum distance before a movement counts as a drag. From x = 2 to 4 plus that
    // distance is 2 pixels more than needed.
    QTest::mouseMove(bt, QPoint(4 + QApplication::startDragDistance(), 2));
    // Taken out right after the move, since it refers to local variables of this test.
    SetSiteDragStarter(nullptr);
    QTest::mouseRelease(bt, Qt::LeftButton, {}, QPoint(2, 2));
    // A source of -1 marks an entry window instead of a site tree, and the number is then the
    // window's slot.
    EXPECT_EQ(-1, source);
    EXPECT_EQ(w->Slot(), number);
    ASSERT_TRUE(accepted);
    // The entry stands before the page, as the window's user and caption.
    const std::vector<int>& top = m.Children(0, 0);
    // The root now has two children. The dropped entry is the first, because it is inserted in
    // front of the node it was dropped on.
    ASSERT_EQ(2u, top.size());
    const TArCommon& r = m.Rec(0, top[0]);
    EXPECT_EQ(3, r.AcType);
    EXPECT_STREQ("Order", r.AcName);
    EXPECT_STREQ("Guest", r.AcUser);
    // The title field of the record is limited, so only the first 48 bytes of the caption are
    // compared.
    EXPECT_EQ(w->Doc().Caption().substr(0, 48), std::string(r.AcTitle));
    EXPECT_TRUE(m.Changed(0));
    // The button must not stay pressed after the drag, although the press began on it.
    EXPECT_FALSE(bt->isDown());
}
