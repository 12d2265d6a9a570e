// The site list window, the site definition dialog and the entry list as the
// site builder shows them, offscreen, on a fixture root with scripted dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>

#include "platform/fs/Fs.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeEntList.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/frame/EntryChooser.h"
#include "sitebuilder/frame/FeFTP.h"
#include "sitebuilder/frame/FeAlias.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FrameTestRoot.h"
#include "sitebuilder/frame/FeSetup.h"
#include "sitebuilder/frame/FeSiteName.h"

namespace {

// A system root with the model trees, the fixture system list and the fixture
// user list as Guest's, and the site builder started on it.
class SiteWindows : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    TScriptedDialogs dialogs;
    TFormMenu* menu = nullptr;

    // The root must be complete before StartBrannock runs: the fixture trees, the system list and
    // Guest's list are copied in first, so the program finds them when it starts.
    void SetUp() override {
        PrepareFrameRoot(tmp.path(), root);
        CopyModelTrees(root);
        pfs::CopyFile(KEL_TESTDATA "/Sites/Setup/SysSite.mst", root + "/Setup/SysSite.mst");
        pfs::CopyFile(KEL_TESTDATA "/Sites/User/Owner/Site/UserSite.mst", root + "/User/Guest/Site/UserSite.mst");
        menu = StartBrannock(root + "/Home", {});
        // Runs the events that starting up has queued, so a test begins on a settled main window.
        QCoreApplication::processEvents();
    }
    void TearDown() override { EndBrannock(); }

    TFormSiteName* Sites() { return EnsureFormSiteName(); }
    QTreeWidget* List() { return Sites()->findChild<QTreeWidget*>("LvSite"); }
    // Relies on the window keeping its items in the order of the model's rows, since the index
    // found in the model picks the item. A missing name fails the assertion, which leaves this
    // helper but not the calling test.
    void SelectSite(const std::string& name) {
        const int row = Sites()->Model().FindSite(name);
        ASSERT_GE(row, 0) << name;
        List()->setCurrentItem(List()->topLevelItem(row));
    }
    template <class W>
    static W* In(QWidget* w, const char* name) {
        // A missing child is recorded as a failure and null is still returned, so a caller that
        // uses the result at once would crash after the message naming the widget.
        W* c = w->findChild<W*>(name);
        EXPECT_NE(nullptr, c) << name;
        return c;
    }
    // Runs `step` on the site definition dialog once it is shown modally.
    void OnAlias(std::function<void(TFormAlias*)> step) {
        // The zero timer waits for an event loop, and the next one to run is the dialog's own.
        // OnAlias therefore has to be called before the click that opens the dialog, because that
        // click does not return until the dialog is closed.
        QTimer::singleShot(0, [step] { step(EnsureFormAlias(EnsureFormSiteName()->Model())); });
    }
};

TEST_F(SiteWindows, TheFirstShowLoadsTheUsersSiteList) {
    const TSiteList& m = Sites()->Model();
    EXPECT_EQ("Guest", m.User);
    ASSERT_EQ(4u, m.Rows().size());
    EXPECT_EQ(kSiteSystem, m.Rows()[0].category);
    EXPECT_GE(m.FindSite("自分のサイト"), 0);
    ASSERT_EQ(4, List()->topLevelItemCount());
    EXPECT_TRUE(List()->isColumnHidden(8));
    EXPECT_EQ("", FromQt(List()->topLevelItem(2)->text(8)));  // no password in the list
}

TEST_F(SiteWindows, AnEditedRowIsSavedAndReadBack) {
    SelectSite("自分のサイト");
    EXPECT_EQ("自分のサイト", Sites()->StatusText());
    OnAlias([](TFormAlias* a) {
        QLineEdit* pass = In<QLineEdit>(a, "EditPasswd");
        // The field holds the clear password but masks it on screen; the list beside it carries an
        // empty text for the same column.
        EXPECT_EQ(QLineEdit::Password, pass->echoMode());
        EXPECT_EQ("plain-secret", FromQt(pass->text()));
        In<QLineEdit>(a, "EditServer")->setText("ftp.new.example.com");
        In<QLineEdit>(a, "EditFolder")->setText("/new");
        pass->setText("second-secret");
        In<QRadioButton>(a, "RadioShu_1")->click();
        In<QPushButton>(a, "BtOK")->click();
    });
    // Blocks while the step above edits the dialog and presses BtOK, so the next line already sees
    // the accepted values.
    In<QPushButton>(Sites(), "BtEdit")->click();
    EXPECT_EQ("ftp.new.example.com/new", Sites()->StatusText());
    In<QPushButton>(Sites(), "BtClose")->click();

    // Reads the list from disk again, so the checks below prove what was saved and not what was
    // left in memory.
    Sites()->LoadSiteInfo(0, "Guest");
    const TSiteDef& d = Sites()->Model().Rows()[Sites()->Model().FindSite("自分のサイト")];
    EXPECT_EQ("ftp.new.example.com", d.server);
    EXPECT_EQ("管理用", d.kind);
    EXPECT_EQ("second-secret", d.password);
    EXPECT_EQ(kSiteUser, d.category);
    // The password came back readable through the model, yet its clear text must not occur in the
    // bytes of the file.
    EXPECT_EQ(std::string::npos,
              kel::ReadBytes(root + "/User/Guest/Site/UserSite.mst").find("second-secret"));
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

TEST_F(SiteWindows, ANewSiteStartsAsACopyAndADuplicateNameIsRefused) {
    SelectSite("自分のサイト");
    // Starts false, so the test also fails if the step never runs.
    bool stayedOpen = false;
    OnAlias([&](TFormAlias* a) {
        EXPECT_EQ("ftp.example.com", FromQt(In<QLineEdit>(a, "EditServer")->text()));
        EXPECT_EQ("自分のサイト", FromQt(In<QLineEdit>(a, "EditSiteMeishou")->text()));
        // The answer is queued before the click, because the refusal shows its message during the
        // click and needs a reply there.
        dialogs.AnswerNext(idOK);
        In<QPushButton>(a, "BtOK")->click();  // the same name: refused
        stayedOpen = a->isVisible();
        In<QLineEdit>(a, "EditSiteMeishou")->setText(ToQt("写しのサイト"));
        In<QLineEdit>(a, "EditShikibetsu")->setText("COPY");
        In<QPushButton>(a, "BtOK")->click();
    });
    In<QPushButton>(Sites(), "BtNew")->click();
    EXPECT_TRUE(stayedOpen);
    // Two presses of BtOK give one message: the first is refused for the name, the second passes
    // without a question.
    ASSERT_EQ(1u, dialogs.Shown().size());
    EXPECT_NE(std::string::npos, dialogs.Shown()[0].find("同じ名称のサイトがあります"));
    // The new site is appended, so it is the last row. Its server was never typed here and comes
    // from the selected site that was copied.
    const TSiteDef& d = Sites()->Model().Rows().back();
    EXPECT_EQ("写しのサイト", d.name);
    EXPECT_EQ("COPY", d.id);
    EXPECT_EQ("ftp.example.com", d.server);
    EXPECT_EQ(kSiteUser, d.category);
    // The window also moves its selection to the new row, whose index is the row count less one.
    EXPECT_EQ(static_cast<int>(Sites()->Model().Rows().size()) - 1,
              List()->indexOfTopLevelItem(List()->currentItem()));
}

TEST_F(SiteWindows, TheFolderTypeHidesTheStartPageAndCutsAFileToItsFolder) {
    TFormAlias* a = EnsureFormAlias(EnsureFormSiteName()->Model());
    // Shown without a modal loop, so the test can work the controls directly instead of through
    // OnAlias. The window has to be on screen for the isVisible checks to mean something.
    a->show();
    In<QLineEdit>(a, "EditLocal")->setText("/srv/site/index.html");
    In<QLineEdit>(a, "EditPath")->setText("http://example.com/");
    // Choosing this type changes the texts as well as the layout: the start page is emptied, and
    // "/srv/site/index.html" loses its last part to become "/srv/site".
    In<QRadioButton>(a, "RadioType_0")->click();
    EXPECT_FALSE(In<QLineEdit>(a, "EditPath")->isVisible());
    EXPECT_FALSE(In<QPushButton>(a, "BtPaste")->isVisible());
    EXPECT_EQ("", FromQt(In<QLineEdit>(a, "EditPath")->text()));
    EXPECT_EQ("/srv/site", FromQt(In<QLineEdit>(a, "EditLocal")->text()));
    // Another type brings the start page field back into view.
    In<QRadioButton>(a, "RadioType_2")->click();
    EXPECT_TRUE(In<QLineEdit>(a, "EditPath")->isVisible());
    a->done(2);
}

TEST_F(SiteWindows, TheEntryListStartsTheSecondBrowserWithTheEncodedAddress) {
    ASSERT_TRUE(pfs::WriteFileAtomic(root + "/User/Guest/Entry/注文.ent", "001\tLabel\r\n"));
    std::vector<std::pair<std::string, std::string>> started;
    TSetupModel& setup = FormSetupWindow()->Model();
    // Replaces the launch with a recorder, so no browser starts and both the program and its
    // argument can be compared.
    setup.startProgram = [&](const std::string& program, const std::string& argument) {
        started.emplace_back(program, argument);
        return true;
    };
    TFormEntryList* list = FrameEntryList();
    // The user is set before ModelToControls, which fills the list from the model; the other order
    // would list the entries of whoever was set before.
    list->Model().User = "Guest";
    list->ModelToControls();
    list->show();
    QListWidget* lines = In<QListWidget>(list, "ListEntry");
    int row = -1;
    // Looks the row up by part of its text, since the fixture tree may hold other entries and the
    // position is not fixed.
    for (int i = 0; i < lines->count(); ++i)
        if (lines->item(i)->text().contains(ToQt("注文"))) row = i;
    ASSERT_GE(row, 0);
    lines->setCurrentRow(row);

    // With no second browser set, the command must stop at a message and leave the recorder empty.
    setup.EditBrowser2.clear();
    dialogs.AnswerNext(idOK);
    In<QAction>(list, "PopBrowser2")->trigger();
    EXPECT_TRUE(started.empty());
    ASSERT_EQ(1u, dialogs.Shown().size());
    EXPECT_NE(std::string::npos, dialogs.Shown()[0].find("ブラウザー(2nd) を指定してください"));

    setup.EditBrowser2 = "/opt/browser2/run";
    In<QAction>(list, "PopBrowser2")->trigger();
    ASSERT_EQ(1u, started.size());
    EXPECT_EQ("/opt/browser2/run", started[0].first);
    // The entry name is percent-encoded from its Shift_JIS bytes: 注 is 92 8D and 文 is 95 B6,
    // giving %92%8D%95%B6. The user stands before it, parted by "!".
    EXPECT_EQ("http://127.0.0.1/bn/Mordaunt.exe?Parm=Guest!%92%8D%95%B6", started[0].second);
    list->done(2);
}

TEST_F(SiteWindows, TheEntryListAsAChooserGivesTheUserAndEntry) {
    kel::WriteBytes(root + "/User/Guest/Entry/Pick.ent", "001\tLabel\r\n");
    // Queued first because ChooseEntryFromList holds control until a choice is made; the step then
    // runs inside that wait and ends it with the Return key.
    QTimer::singleShot(0, [] {
        TFormEntryList* list = EnsureFormEntryList();
        QListWidget* lines = list->findChild<QListWidget*>("ListEntry");
        for (int i = 0; i < lines->count(); ++i)
            if (lines->item(i)->text().contains("Pick")) lines->setCurrentRow(i);
        QTest::keyClick(lines, Qt::Key_Return);
    });
    std::string user = "Guest", entry;
    ASSERT_TRUE(ChooseEntryFromList(user, entry));
    EXPECT_EQ("Guest", user);
    EXPECT_EQ("Pick", entry);
    EXPECT_EQ("Pick", EnsureFormEntryList()->StatusText());

    // The FTP worker's "エントリ(&R)" chooses without "削除(&D)"; the list
    // offers it again afterwards.
    QPushButton* del = EnsureFormEntryList()->findChild<QPushButton*>("BtDelete");
    ASSERT_NE(nullptr, del);
    // Starts true, so the check below fails unless the step really ran and found the button
    // hidden.
    bool shownWhileChoosing = true;
    QTimer::singleShot(0, [&shownWhileChoosing, del] {
        // isHidden asks for the button's own state, which does not depend on whether its window is
        // on screen. That lets the last check work after the list has closed.
        shownWhileChoosing = !del->isHidden();
        EnsureFormEntryList()->done(2);
    });
    TFormFTP* worker = EnsureFormFTP();
    worker->findChild<QAction*>("MenuEntry")->trigger();
    EXPECT_FALSE(shownWhileChoosing);
    EXPECT_FALSE(del->isHidden());
}

}  // namespace
