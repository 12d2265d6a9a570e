// The frame's commands that reach the designer through its port, run with
// the designer registered as the program registers it: another program's
// "save the layout" command, the item and font buttons, save all, save as,
// and the settings window's transfer list read from the current entry window.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include "platform/fs/Fs.h"
#include "platform/wincmd/WinCmd.h"
#include "shared/gui/WinCmdWindow.h"
#include "shared/core/FmConst.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/designer/DemoDesigner.h"
#include "sitebuilder/designer/FeMake.h"
#include "sitebuilder/frame/FeSetup.h"

namespace {

class FramePorts : public TDemoDesigner {
protected:
    TFormMenu* menu = nullptr;
    void SetUp() override {
        StartOn({"Order.ent", "Order.ess", "Inquiry.ent", "Inquiry.ess"});
        menu = FormMenu();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use Model(),
        // which dereferences the current window without a check.
        ASSERT_NE(nullptr, CurrentFormMake());
    }
    std::string EntryFile(const std::string& name) { return userDir + "/Entry/" + name; }
    TEntryModel& Model() { return CurrentFormMake()->Model(); }
    QToolButton* Tool(const char* name) {
        QToolButton* b = menu->findChild<QToolButton*>(name);
        // EXPECT rather than ASSERT, since the ASSERT macros return without a value and cannot be
        // used in a function that returns a pointer.
        EXPECT_NE(nullptr, b) << name;
        return b;
    }
};

TEST_F(FramePorts, SaveLayoutCommandWritesTheEntryAndItsClientDefinitionBeforeAnswering) {
    std::vector<std::string> answers;
    TWinCmdWindow guide;
    std::string err;
    ASSERT_TRUE(guide.Open("ガイド ウィザード", [&](const std::string& t) { answers.push_back(t); }, err)) << err;
    QCoreApplication::processEvents();
    // Drops whatever arrived while the guide window was opening, so the comparison below sees only
    // the answers to the command.
    answers.clear();
    // With the file gone beforehand, finding it afterwards proves that the command wrote it.
    ASSERT_TRUE(pfs::RemoveFile(EntryFile("Order.ent")));
    ASSERT_TRUE(wincmd::SendCommandText("Kelvodra Marrowby", "13!x", err)) << err;
    EXPECT_EQ((std::vector<std::string>{"Brannock:SaveLayout!OK"}), answers);
    EXPECT_TRUE(pfs::IsFile(EntryFile("Order.ent")));
    EXPECT_TRUE(pfs::IsFile(userDir + "/DB/Order.clt")) << menu->PanelText(3);
}

TEST_F(FramePorts, ItemButtonsInsertIntoTheEntryWindowAndFontButtonsStepTheChosenItem) {
    long long now = 0;
    // The clock reads the local variable by reference, so assigning now moves the time. Clicks at
    // 0 and 200 together insert one item, not two.
    menu->SetToolClock([&now] { return now; });
    const int before = Model().glCount;
    Tool("BtLabel")->click();
    now = 200;
    Tool("BtLabel")->click();
    ASSERT_EQ(before + 1, Model().glCount);
    // Items count from 1, so glCount is also the index of the item just added.
    const int item = Model().glCount;
    EXPECT_EQ("Label", Model().arForm[item][FM_TYPE]);
    // The test's clock refers to a local variable, so it is taken out once the timed clicks are
    // done.
    menu->SetToolClock(nullptr);

    // The item chosen in the item list: the font buttons step its size.
    CurrentFormMake()->Doc().SelectListForm(item);
    ASSERT_EQ(item, EntryDesignerPort().CurrentItem());
    menu->SetIndexJouken(true);
    Model().arForm[item][FM_INIT] = "3";
    Tool("BtFontLarge")->click();
    EXPECT_EQ("4", Model().arForm[item][FM_INIT]);
    // Size 1 is the lower end: stepping down leaves it at "1", whereas the step up above went from
    // "3" to "4".
    Model().arForm[item][FM_INIT] = "1";
    Tool("BtFontSmall")->click();
    EXPECT_EQ("1", Model().arForm[item][FM_INIT]);
}

TEST_F(FramePorts, SaveAllAndSaveAsWriteTheWindowsEntries) {
    // Opens a second entry window, so that saving all has two entries to write; both files are
    // removed first.
    ASSERT_NE(nullptr, menu->ShowEntry("Guest", "Inquiry"));
    ASSERT_TRUE(pfs::RemoveFile(EntryFile("Order.ent")));
    ASSERT_TRUE(pfs::RemoveFile(EntryFile("Inquiry.ent")));
    menu->ToolAction("全保存")->trigger();
    EXPECT_EQ("全保存完了", menu->PanelText(3));
    EXPECT_TRUE(pfs::IsFile(EntryFile("Order.ent")));
    EXPECT_TRUE(pfs::IsFile(EntryFile("Inquiry.ent")));

    // The answer for the next path dialog is set before the action is triggered. Only the file
    // name of that path counts: the entry is written to the user's Entry folder, not to
    // /elsewhere, and the window takes the name "Zweit".
    dialogs.PathNext("/elsewhere/Zweit.ent");
    menu->findChild<QAction*>("MenuSaveAs")->trigger();
    EXPECT_TRUE(pfs::IsFile(EntryFile("Zweit.ent"))) << menu->PanelText(3);
    EXPECT_EQ("Zweit", CurrentFormMake()->Entry());
}

TEST_F(FramePorts, TheTransferTabListsTheCurrentEntryWindowsImages) {
    std::string message;
    ASSERT_TRUE(EntryDesignerPort().InsertItem("Image", message)) << message;
    // The inserted item is the last one, so glCount addresses it. Its value is the picture name
    // expected under Images/ in the list.
    Model().arForm[Model().glCount][FM_VALUE] = "p.gif";
    TFormSetup* setup = FormSetupWindow();
    ASSERT_NE(nullptr, setup);
    setup->Model().CheckUpImage = true;
    setup->ModelToControls();
    setup->show();
    setup->findChild<QComboBox*>("ComboASPUser")->setEditText("Guest");
    setup->findChild<QLineEdit*>("EditASPEntry")->setText("Order");
    QListWidget* list = setup->findChild<QListWidget*>("CkListASP");
    ASSERT_NE(nullptr, list);
    std::vector<std::string> rows;
    for (int i = 0; i < list->count(); ++i) rows.push_back(FromQt(list->item(i)->text()));
    // Looks for the picture among the rows instead of comparing the whole list, so other files
    // listed with it do not matter.
    EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), "Images/p.gif")) << ::testing::PrintToString(rows);
    setup->hide();
}

}  // namespace
