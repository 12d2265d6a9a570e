// The frame's tool bar and mode buttons acting on the designer's entry
// windows, with the designer's port registered as the program registers it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QTabWidget>
#include <QToolButton>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/DemoDesigner.h"
#include "sitebuilder/designer/FeMake.h"
#include "sitebuilder/frame/FrameModes.h"

namespace {

class FrameTools : public TDemoDesigner {
protected:
    TFormMenu* menu = nullptr;

    void SetUp() override {
        StartFrom(KEL_DESIGNER_FIXTURE "/User/Guest/Entry", {"Order.ent", "Order.ess", "Old.ent", "Old.ess"});
        menu = FormMenu();
    }
    // Gives nullptr for an unknown name, and the tests use the result unchecked, so a name has to
    // match a button of the frame.
    QToolButton* Tool(const char* name) { return menu->findChild<QToolButton*>(name); }
};

TEST_F(FrameTools, EntryEditingOpensTheFramesEntryInADesignerWindow) {
    menu->SetSiteMode(true);
    menu->SetUser("Guest");
    menu->findChild<QLineEdit*>("EditEntry")->setText("Old");
    // Counted before the click, because SetUp may have left windows open; the test asks for
    // exactly one more.
    const auto windows = menu->MdiArea()->subWindowList().size();
    Tool("BtEntry")->click();
    EXPECT_EQ(windows + 1, menu->MdiArea()->subWindowList().size());
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("Old", w->Entry());
    EXPECT_EQ("Guest", w->User());
}

TEST_F(FrameTools, ItemToolsChooseTheWindowsKindAndPatternAndModuleAnswerARightClick) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    for (const char* tool : {"BtMemo", "BtSelect", "BtLabel"}) {
        Tool(tool)->click();
        // The expected kind is worked out from the button's own tag, so the test holds no second
        // table of kinds.
        EXPECT_EQ(ItemToolKind(Tool(tool)->property("tag").toInt()), w->Commands().ChosenKind()) << tool;
    }
    for (const char* tool : {"BtPattern", "BtModule"}) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), Tool(tool)->mapToGlobal(QPoint(2, 2)));
        // sendEvent delivers the event before it returns, so the status text can be checked at
        // once. The expected text ends in the button's tag.
        QApplication::sendEvent(Tool(tool), &e);
        EXPECT_EQ("ContPopup " + std::to_string(Tool(tool)->property("tag").toInt()), w->StatusText()) << tool;
    }
}

TEST_F(FrameTools, TheEntryWindowsPageIsKeptAtClosingAndTakenByTheNextWindow) {
    // Without a kept page the window opens on its layout.
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(1, w->ActivePage());
    menu->close();
    {
        // The inner scope ends this registry object before the program is started again. Closing
        // kept page 1, which is also the page a window opens on without a kept value, so 0 is
        // written to prove that the next window reads the key.
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        EXPECT_EQ(1, r.ReadInteger("Setting", "fmVeskMain.MakePage", -1));
        r.WriteInteger("Setting", "fmVeskMain.MakePage", 0);
    }
    EndBrannock();
    // Starts again on the same home folder; the new window has to come up on page 0 rather than on
    // its layout.
    menu = StartBrannock(root + "/Home", {"Guest", "Order"});
    QCoreApplication::processEvents();
    ASSERT_NE(nullptr, CurrentFormMake());
    EXPECT_EQ(0, CurrentFormMake()->findChild<QTabWidget*>("PageItemCon")->currentIndex());
}

}  // namespace
