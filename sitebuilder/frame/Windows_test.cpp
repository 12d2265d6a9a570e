// The frame and the settings window, started as the program starts them,
// offscreen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTest>
#include <cstdlib>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "platform/wincmd/WinCmd.h"
#include "shared/core/SettingKeys.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/EntryHolder.h"
#include "sitebuilder/frame/FeHelp.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FeSetup.h"

namespace {

// KEL_TESTDATA is joined to the path as adjacent string literals, so it has to be a macro that
// expands to a literal.
const std::string kShippedTrees = KEL_TESTDATA "/../../data/Setup/Site";

// A system root with its program folder and model trees, its own settings
// folder, and the site builder started on it (ended with the fixture).
class Brannock : public ::testing::Test {
protected:
    // root is built from tmp, and home from root. Members are initialised in declaration order, so
    // these three must stay in this order.
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    std::string home = root + "/Home";
    // Stands in for message boxes and file pickers: AnswerNext and PathNext queue a reply
    // beforehand, and Shown lists the boxes as "title|text". TearDown ends the program before this
    // member is destroyed.
    TScriptedDialogs dialogs;

    // The folders, the settings variable and the model trees have to be in place before Start,
    // because the first start already prepares the user Guest from them.
    void SetUp() override {
        pfs::MakeDirs(home);
        pfs::MakeDirs(tmp / "config");
        setenv("KELVODRA_CONFIG_DIR", (tmp / "config").c_str(), 1);
        pfs::MakeDirs(root + "/Setup/Site");
        for (const std::string& n : TSetupModel::ModelTreeNames())
            pfs::CopyFile(kShippedTrees + "/" + n, root + "/Setup/Site/" + n);
    }
    void TearDown() override { EndBrannock(); }

    // Events posted during start-up are handled before the test looks at the windows. Settings a
    // test wants the program to find must be stored before this call.
    TFormMenu* Start(const std::vector<std::string>& args) {
        TFormMenu* m = StartBrannock(home, args);
        QCoreApplication::processEvents();
        return m;
    }
    // Searches the settings window and its child widgets by object name, so Start must have run.
    template <class W>
    W* Find(const char* name) {
        W* w = FormSetupWindow()->findChild<W*>(name);
        EXPECT_NE(nullptr, w) << name;
        return w;
    }
};

TEST_F(Brannock, StartsWithTheFrameAndOneEntryWindowForTheArguments) {
    TFormMenu* menu = Start({"Demo", "Sample"});
    EXPECT_EQ(ToQt("Kelvodra Marrowby"), menu->windowTitle());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(FormSetupWindow()->isVisible());
    EXPECT_EQ(1, menu->Slots().cntFormMake);
    TEntryWindow* w = CurrentEntryWindow();
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("Demo", w->User());
    EXPECT_EQ("Sample", w->Entry());
    EXPECT_EQ(root, menu->SysRoot());
    EXPECT_EQ(root + "/User", menu->UserRoot());
    // The first start wrote "Setup.dat" and prepared the user Guest.
    EXPECT_TRUE(pfs::IsFile(home + "/Setup.dat"));
    EXPECT_TRUE(pfs::IsFile(root + "/User/Guest/Site/USER_0.tre"));
    // Panel 0 names the current user, still Guest, although the open window belongs to Demo.
    EXPECT_EQ("Guest", menu->PanelText(0));
}

// Qt delivers hints as status-tip events. An event with an empty text has to clear the panel
// again.
TEST_F(Brannock, HintsShowInPanelZero) {
    TFormMenu* menu = Start({});
    QStatusTipEvent tip(ToQt("サイトを選びます"));
    QCoreApplication::sendEvent(menu, &tip);
    EXPECT_EQ("サイトを選びます", menu->PanelText(0));
    // The braces are needed: with parentheses this line would declare a function.
    QStatusTipEvent none{QString()};
    QCoreApplication::sendEvent(menu, &none);
    EXPECT_EQ("", menu->PanelText(0));
}

TEST_F(Brannock, WithoutArgumentsOpensMenuOfTheCurrentUser) {
    TFormMenu* menu = Start({});
    ASSERT_EQ(1, menu->Slots().cntFormMake);
    EXPECT_EQ("Guest", CurrentEntryWindow()->User());
    EXPECT_EQ("Menu", CurrentEntryWindow()->Entry());
}

// The name ".." would lead out of the user root. It is reported in panel 3 and the start goes on
// with Guest, so one window is still opened.
TEST_F(Brannock, ARefusedUserOpensNothingOfIt) {
    TFormMenu* menu = Start({"..", "passwd"});
    ASSERT_EQ(1, menu->Slots().cntFormMake);
    EXPECT_EQ("Guest", CurrentEntryWindow()->User());  // the refused user is not used
    EXPECT_NE(std::string::npos, menu->PanelText(3).find(".."));
}

TEST_F(Brannock, AnswersTheGuideAtFirstShow) {
    std::vector<std::string> got;
    // The receiver is opened before Start because the answers are sent while the frame is first
    // shown; opened later, it would miss them.
    wincmd::TWinCmdReceiver guide;
    std::string err;
    ASSERT_TRUE(guide.Open("ガイド ウィザード",
                           [&](const std::string& data) { got.push_back(wincmd::CopyDataText(data)); }, err))
        << err;
    Start({"Demo", "Sample"});
    EXPECT_EQ((std::vector<std::string>{"Tolvane:Brannock!OK", "Brannock:Brannock!OK"}), got);
}

TEST_F(Brannock, HandOverOnTheCommandLineIsReportedNotDropped) {
    // The data manager left no layout file: the wizard's import fails with a
    // message box.
    TFormMenu* menu = Start({"Tolvane/Demo/Goods/ユーザー/3"});
    EXPECT_EQ("Demo", CurrentEntryWindow()->User());
    ASSERT_EQ(1u, dialogs.Shown().size());
    // Nothing is stored as the layout name, so the path is the user's folder, "/DB/", an empty
    // name and ".mst".
    EXPECT_NE(std::string::npos, dialogs.Shown()[0].find("Not Found " + root + "/User/Demo/DB/.mst"));
    // A failed hand-over leaves neither the guide flag nor the site mode on.
    EXPECT_FALSE(menu->GuideFlag());
    EXPECT_FALSE(menu->SiteMode());
}

TEST_F(Brannock, ClosingWritesPlacementAndHistory) {
    {
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        r.WriteString("Setup", "MenuEntry0", "Demo/Menu");
        r.WriteString("Setup", "MenuEntry1", "Demo/Order");
    }
    TFormMenu* menu = Start({"Demo", "Sample"});
    // The menu puts a one-based number before the text, so index 0 reads "1". Index 2 has no
    // stored value and stays hidden.
    EXPECT_EQ(ToQt("1    Demo/Menu"), menu->MenuRirekiEntry(0)->text());
    EXPECT_TRUE(menu->MenuRirekiEntry(1)->isVisible());
    EXPECT_FALSE(menu->MenuRirekiEntry(2)->isVisible());
    // Demo/Order was stored second; saving it again moves it to the front and Demo/Menu to second
    // place.
    menu->RirekiSaveEntry("Demo", "Order");
    menu->RirekiSaveSite("ユーザー");
    EXPECT_EQ(ToQt("1    Demo/Order"), menu->MenuRirekiEntry(0)->text());
    menu->setGeometry(40, 50, 700, 500);
    menu->close();
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    EXPECT_EQ(40, r.ReadInteger("Window", "fmVeskMain.Left", 0));
    EXPECT_EQ(700, r.ReadInteger("Window", "fmVeskMain.Width", 0));
    EXPECT_EQ("Demo/Order", r.ReadString("Setup", "MenuEntry0", ""));
    EXPECT_EQ("Demo/Menu", r.ReadString("Setup", "MenuEntry1", ""));
    EXPECT_EQ("ユーザー", r.ReadString("Setup", "MenuSite0", ""));
    // The stored entry is that of the open window, not the one last put into the history.
    EXPECT_EQ("Sample", r.ReadString("Setting", "fmVeskMain.Entry", ""));
}

// The same code can mean opposite things: "6" is off for CheckLayout and on for Head. After
// saving, both are off and read "7", while the checked proxy box reads "1".
TEST_F(Brannock, SettingsWindowShowsOnCodesAndSaves) {
    {
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        r.WriteString("Setting", "fmFwSetup.CheckLayout", "6");  // on-code 1: off
        r.WriteString("Kaiseki", "fmFwSetup.Head", "6");         // on-code 6: on
        r.WriteString("Kaiseki", "fmFwSetup.Bunri", "1");        // off
        r.WriteString("Form", "host_ROOT", "www.example.com");
    }
    kel::WriteBytes(home + "/Setup.dat", "HOST\twww.example.com\r\n");  // no first start
    Start({});
    FormSetupWindow()->ShowSystemTab();
    EXPECT_FALSE(Find<QCheckBox>("CheckLayout")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("CheckHead")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("CheckBunri")->isChecked());
    // No value is stored for this box, so it shows its default, on.
    EXPECT_TRUE(Find<QCheckBox>("CheckUpEntry")->isChecked());
    EXPECT_EQ(ToQt("www.example.com"), Find<QLineEdit>("EditHostRoot")->text());

    QLineEdit* host = Find<QLineEdit>("EditHostRoot");
    host->setFocus();
    host->setText("srv.example.com/cgi-bin");
    // setText does not emit editingFinished, so the test does. The handler cuts the text at the
    // slash: "srv.example.com/cgi-bin" becomes "srv.example.com".
    emit host->editingFinished();
    EXPECT_EQ(QString("srv.example.com"), host->text());
    Find<QCheckBox>("CheckProxy")->setChecked(true);
    Find<QCheckBox>("CheckHead")->setChecked(false);
    // The second browser and the editor go where the other programs read them.
    Find<QLineEdit>("EditBrowser2")->setText("/opt/browser2/run");
    Find<QLineEdit>("EditEditor")->setText("/usr/bin/editor");
    QTest::mouseClick(Find<QPushButton>("BtSave"), Qt::LeftButton);
    EXPECT_EQ("設定保存完了 " + home + "/Setup.dat", FormSetupWindow()->StatusText());
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    EXPECT_EQ("1", r.ReadString("Setting", "fmSetting.CheckProxy", ""));
    EXPECT_EQ("7", r.ReadString("Kaiseki", "fmFwSetup.Head", ""));
    // This box was not touched, yet its stored "6" is rewritten as "7" on saving.
    EXPECT_EQ("7", r.ReadString("Setting", "fmFwSetup.CheckLayout", ""));
    EXPECT_EQ("srv.example.com", r.ReadString("Form", "host_ROOT", ""));
    EXPECT_EQ("/opt/browser2/run", r.ReadString(kKeyBrowser2.section, kKeyBrowser2.name, ""));
    EXPECT_EQ("/usr/bin/editor", r.ReadString(kKeyEditor.section, kKeyEditor.name, ""));
    // Position 0 means the file begins with these two lines, each a name, a tab and a value ended
    // by CR LF.
    EXPECT_EQ(0u, kel::ReadBytes(home + "/Setup.dat").find("HOST\tsrv.example.com\r\nROOT\t" + root + "\r\n"));
}

TEST_F(Brannock, SystemRootFieldCarriesTheUserRoot) {
    Start({});
    QLineEdit* sys = Find<QLineEdit>("EditSysRoot");
    // Setting the text is enough: the user root field and the frame follow at once, with no press
    // on the save button.
    sys->setText(ToQt("/srv/kel"));
    EXPECT_EQ(QString("/srv/kel/User"), Find<QLineEdit>("EditUserDir")->text());
    EXPECT_EQ("/srv/kel", FormMenu()->SysRoot());
    EXPECT_EQ("/srv/kel/User", FormMenu()->UserRoot());
}

// Without a frame the window works on its model and tells its links only.
TEST_F(Brannock, SettingsWindowReachesTheFrameOnlyThroughItsLinks) {
    // Start is not called, so there is no frame and the links are what the window reports through.
    // They are set before SetupInitial, which already calls them.
    TSetupModel model(home);
    TFormSetup setup(model);
    std::vector<std::string> calls;
    setup.links.sysRootChanged = [&](const std::string& r) { calls.push_back("sysRoot " + r); };
    setup.links.userRootChanged = [&](const std::string& r) { calls.push_back("userRoot " + r); };
    setup.links.userChanged = [&](const std::string& u) { calls.push_back("user " + u); };
    setup.links.showInitSite = [&] { calls.push_back("site"); };
    setup.SetupInitial(root, [&] { calls.push_back("initEntryShow"); });
    ASSERT_EQ(nullptr, FormMenu());
    EXPECT_EQ((std::vector<std::string>{"sysRoot " + root, "user Guest", "initEntryShow"}), calls);

    calls.clear();
    setup.findChild<QLineEdit*>("EditUser")->setText("Alice");
    setup.findChild<QPushButton*>("BtUserChange")->click();
    EXPECT_EQ("Alice ユーザー変更完了", setup.StatusText());
    setup.findChild<QPushButton*>("Button4")->click();  // no entry window: nothing to do
    // The new system root is reported first, then the user root derived from it: "/srv/kel" gives
    // "/srv/kel/User".
    setup.findChild<QLineEdit*>("EditSysRoot")->setText("/srv/kel");
    EXPECT_EQ((std::vector<std::string>{"user Alice", "user Alice", "site", "sysRoot /srv/kel",
                                        "userRoot /srv/kel/User"}),
              calls);
}

TEST_F(Brannock, F1AsksForTheFieldsTopic) {
    Start({});
    std::vector<std::string> asked;
    // Takes the place of the help window, so F1 is recorded here instead of opening it.
    FormSetupWindow()->showHelp = [&](const std::string& tab, const std::string& topic) {
        asked.push_back(tab + "|" + topic);
    };
    FormSetupWindow()->show();
    QLineEdit* proxy = Find<QLineEdit>("EditIPAddress");
    proxy->setFocus();
    QTest::keyClick(proxy, Qt::Key_F1);
    ASSERT_EQ(1u, asked.size());
    // Compares from the bar on: the topic is fixed, the tab name is left open.
    EXPECT_EQ("|プロキシ・サーバー", asked[0].substr(asked[0].find('|')));

    // F2 in the image folder opens its picker; the chosen file's folder is taken.
    FormSetupWindow()->ShowSystemTab();
    Find<QCheckBox>("CheckGazouDir")->click();
    QLineEdit* gazou = Find<QLineEdit>("EditGazouDir");
    gazou->setFocus();
    // The path is queued before the key press because the picker asks for it while the key is
    // handled. Of "pictures/logo.gif" the field takes "pictures".
    dialogs.PathNext(tmp / "pictures/logo.gif");
    QTest::keyClick(gazou, Qt::Key_F2);
    EXPECT_EQ(ToQt(tmp / "pictures"), gazou->text());
    // Still one request: F2 did not go to the help.
    EXPECT_EQ(1u, asked.size());
}

TEST_F(Brannock, F1OpensTheHelpWindowOnTheSettingsScreen) {
    Start({});
    FormSetupWindow()->show();
    QLineEdit* proxy = Find<QLineEdit>("EditIPAddress");
    proxy->setFocus();
    QTest::keyClick(proxy, Qt::Key_F1);
    // Gives the window that F1 has opened. The ShowHelp call further down turns this same window
    // to another screen.
    TFormHelp* h = EnsureFormHelp();
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(1, h->Gamen());
    EXPECT_EQ(ToQt("● プロキシ・サーバー"), h->findChild<QLineEdit*>("EditKeyword")->text());
    EXPECT_FALSE(h->Koumoku().empty());
    // The designer's F1 on the property panel reaches it through the frame's services.
    FrameServices().ShowHelp(4, "データファイル", "保存ディレクトリ");
    EXPECT_EQ(4, h->Gamen());
    EXPECT_EQ("データファイル", h->Koumoku());
}

TEST_F(Brannock, ReplaceAndMoveHiddenOnTheCurrentEntryWindow) {
    Start({"Demo", "Sample"});
    TEntryWindow* w = CurrentEntryWindow();
    ASSERT_NE(nullptr, w);
    // Items count from 1. Item 1 holds the text to search, item 2 is hidden and stands in row 5.
    w->Model().glCount = 2;
    w->Model().arForm[1][FM_VALUE] = "1ab2ab";
    w->Model().arForm[2][FM_HIDE] = "on";
    w->Model().arForm[2][FM_GYOU] = "5";
    struct Case {
        const char* target;
        const char* replacement;
        std::string status, box;
    } cases[] = {
        {"ab", "X", "置換完了 1 件", ""},
        {"zz", "X", "", "置換|対象該当なし zz"},
        {"", "X", "", "置換|置換設定エラー"},
    };
    for (const Case& c : cases) {
        // Clears the text of the case before, so the two failing cases can check that they write
        // no status.
        w->SetStatus("");
        const std::size_t shown = dialogs.Shown().size();
        Find<QLineEdit>("EditTarget")->setText(ToQt(c.target));
        Find<QLineEdit>("EditReplace")->setText(ToQt(c.replacement));
        Find<QPushButton>("BtReplace")->click();
        EXPECT_EQ(c.status, w->StatusText()) << c.target;
        if (c.box.empty()) {
            EXPECT_EQ(shown, dialogs.Shown().size());
        } else {
            ASSERT_EQ(shown + 1, dialogs.Shown().size());
            EXPECT_EQ(c.box, dialogs.Shown().back());
        }
    }
    // One press replaces one occurrence: of "1ab2ab" the first "ab" changes and the second stays,
    // as the reported count of 1 says.
    EXPECT_EQ("1X2ab", w->Model().arForm[1][FM_VALUE]);
    Find<QPushButton>("Button4")->click();
    // The hidden item is taken out of row 5 and put into row 0.
    EXPECT_EQ("0", w->Model().arForm[2][FM_GYOU]);
    EXPECT_EQ("非表示アイテム　行・列　移動完了", w->StatusText());
}

TEST_F(Brannock, UserChangeKeepsExistingTreesUnlessConfirmed) {
    Start({});
    const std::string site = root + "/User/Alice/Site/";
    kel::WriteBytes(site + "USER_0.tre", "mine\r\n");
    Find<QLineEdit>("EditUser")->setText("Alice");
    // "No" keeps the user's own tree while the change of user still goes through. The later "Yes"
    // replaces that tree with the shipped one.
    dialogs.AnswerNext(idNo);
    Find<QPushButton>("BtUserChange")->click();
    EXPECT_EQ("mine\r\n", kel::ReadBytes(site + "USER_0.tre"));
    EXPECT_TRUE(pfs::IsFile(site + "SiteKinou_3.tre"));  // the missing ones are copied
    EXPECT_EQ("Alice ユーザー変更完了", FormSetupWindow()->StatusText());
    EXPECT_EQ("Alice", FormMenu()->User());
    dialogs.AnswerNext(idYes);
    Find<QPushButton>("BtUserChange")->click();
    EXPECT_EQ(kel::ReadBytes(kShippedTrees + "/USER_0.tre"), kel::ReadBytes(site + "USER_0.tre"));
    EXPECT_TRUE(dialogs.Unexpected().empty());

    // This name would lead out of the user root, so it must be refused before a folder is created.
    Find<QLineEdit>("EditUser")->setText("../x");
    Find<QPushButton>("BtUserChange")->click();
    EXPECT_FALSE(pfs::Exists(root + "/User/../x"));
    EXPECT_NE(std::string::npos, dialogs.Shown().back().find("../x"));
}

// A registered designer makes the entry windows; the frame reaches it only
// through the port.
class FakePort : public TNoEntryDesigner {
public:
    // The slot numbers in the order they were asked for, which makes reuse of a freed slot
    // visible.
    std::vector<int> made;
    TEntryWindow* NewEntryWindow(int slot, QMdiArea* area) override {
        made.push_back(slot);
        auto* w = new TEntryHolder(slot);
        w->setObjectName("FakeMake");
        // The area owns the subwindow and the subwindow owns w, so deleting the subwindow on close
        // destroys w with it.
        area->addSubWindow(w)->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    }
};

TEST_F(Brannock, EntryWindowsComeFromTheRegisteredPort) {
    FakePort port;
    // Registered before Start, which already makes the first window.
    SetEntryDesignerPort(&port);
    TFormMenu* menu = Start({"Demo", "Sample"});
    ASSERT_EQ(std::vector<int>{0}, port.made);
    EXPECT_EQ("FakeMake", CurrentEntryWindow()->Widget()->objectName());
    EXPECT_EQ("Sample", CurrentEntryWindow()->Entry());
    ASSERT_NE(nullptr, menu->ShowEntry("Demo", "Other"));
    EXPECT_EQ((std::vector<int>{0, 1}), port.made);
    // Closing the second window frees its slot; the next window takes it.
    CurrentEntryWindow()->Widget()->parentWidget()->close();
    // Deletion on close goes through a posted event. It is delivered by hand here so that the old
    // window is gone before its slot is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(menu->Slots().arFMAlive[1]);
    menu->ShowEntry("Demo", "Third");
    EXPECT_EQ((std::vector<int>{0, 1, 1}), port.made);
    // The port is a local object and TearDown runs after it is gone, so it is unregistered here.
    SetEntryDesignerPort(nullptr);
    std::string message;
    // The frame registers its site management; with no tree changed there
    // is nothing to write.
    EXPECT_TRUE(FrameServices().Available());
    EXPECT_TRUE(FrameServices().SaveAllSiteList(message)) << message;
}

}  // namespace
