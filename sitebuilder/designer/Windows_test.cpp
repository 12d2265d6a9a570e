// The site builder with the designer registered, offscreen, on the fixture
// entry Guest/Order.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <map>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/designer/DesignerPort.h"
#include "sitebuilder/designer/FeMake.h"
#include "sitebuilder/designer/FwLayout.h"
#include "sitebuilder/designer/FwProperty.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FeSetup.h"

namespace {

const std::string kFixture = KEL_DESIGNER_FIXTURE;
const std::string kShippedTrees = KEL_SHIPPED_TREES;

class Designer : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    std::string entryDir = root + "/User/Guest/Entry";
    TScriptedDialogs dialogs;

    void SetUp() override {
        pfs::MakeDirs(root + "/Home");
        pfs::MakeDirs(root + "/Setup/Site");
        pfs::MakeDirs(entryDir);
        pfs::MakeDirs(root + "/Pattern");
        for (const std::string& n : TSetupModel::ModelTreeNames())
            pfs::CopyFile(kShippedTrees + "/" + n, root + "/Setup/Site/" + n);
        for (const char* f : {"Order.ent", "Order.ess", "Old.ent", "Old.ess"})
            ASSERT_TRUE(pfs::CopyFile(kFixture + "/User/Guest/Entry/" + f, entryDir + "/" + f));
        pfs::CopyFile(kFixture + "/Pattern/pat1.ent", root + "/Pattern/pat1.ent");
        pfs::MakeDirs(root + "/User/Sys/Module");
        pfs::CopyFile(kFixture + "/User/Sys/Module/mod1.ent", root + "/User/Sys/Module/mod1.ent");
        RegisterEntryDesigner();
        StartBrannock(root + "/Home", {"Guest", "Order"});
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        EndBrannock();
        SetEntryDesignerPort(nullptr);
        SetFrameServices(nullptr);
    }
    static QMdiSubWindow* Sub(TFormMake* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }
};

TEST_F(Designer, TheEntryWindowShowsTheEntrysRows) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("Order", w->Entry());
    EXPECT_EQ(12, w->ListView()->model()->rowCount());
    EXPECT_EQ(ToQt("ご注文"), w->ListView()->model()->index(0, 4).data().toString());
    EXPECT_EQ(ToQt("タイトル[1] : Order"), Sub(w)->windowTitle());
    // Slot 0 has no close button; a second window has one.
    EXPECT_FALSE(Sub(w)->windowFlags() & Qt::WindowCloseButtonHint);
    ASSERT_NE(nullptr, FormMenu()->ShowEntry("Guest", "Old"));
    TFormMake* second = CurrentFormMake();
    ASSERT_NE(w, second);
    EXPECT_TRUE(Sub(second)->windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(Designer, F8SavesAfterTheQuestion) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    dialogs.AnswerNext(idYes);
    QTest::keyClick(w, Qt::Key_F8);
    EXPECT_TRUE(pfs::IsFile(entryDir + "/Order.ext"));
    EXPECT_EQ("保存完了 Order", w->StatusText());
    EXPECT_EQ("Guest/Order", FormMenu()->EntryRireki.items.front());
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

TEST_F(Designer, ClosingAWindowThatIsNotCurrentFreesItsOwnSlot) {
    TFormMenu* menu = FormMenu();
    TFormMake* first = CurrentFormMake();
    menu->ShowEntry("Guest", "Old");
    menu->ShowEntry("Guest", "Order");
    ASSERT_EQ(2, menu->Slots.curFM);
    TFormMake* middle = dynamic_cast<TFormMake*>(menu->Slots.arFormMake[1]);
    ASSERT_NE(nullptr, middle);
    Sub(middle)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(menu->Slots.arFMAlive[1]);
    EXPECT_TRUE(menu->Slots.arFMAlive[2]);
    EXPECT_TRUE(menu->Slots.arFMAlive[0]);
    EXPECT_EQ(2, menu->Slots.curFM);
    // Its values went under its own slot number.
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    EXPECT_EQ("Old", r.ReadString("Setting", "fmWinMake.Entry1", ""));
    EXPECT_NE(nullptr, first);
}

TEST_F(Designer, TheSettingsWindowsReplaceActsOnTheEntryWindow) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    FormSetupWindow()->findChild<QLineEdit*>("EditTarget")->setText(ToQt("ご注文"));
    FormSetupWindow()->findChild<QLineEdit*>("EditReplace")->setText(ToQt("注文票"));
    FormSetupWindow()->ReplaceClick();
    EXPECT_EQ("注文票", w->Model().arForm[1][FM_VALUE]);
    EXPECT_EQ(ToQt("注文票"), w->ListView()->model()->index(0, 4).data().toString());
}

// The designer's calls into site management reach the registered services.
class FakeServices : public TFrameServices {
public:
    std::vector<std::string> help;
    bool Available() const override { return true; }
    void ShowHelp(int mode, const std::string& subject, const std::string& topic) override {
        help.push_back(std::to_string(mode) + ":" + subject + ":" + topic);
    }
};

TEST_F(Designer, HelpOfAPropertyRowReachesTheServices) {
    FakeServices services;
    SetFrameServices(&services);
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    dialogs.AnswerNext(idOK);
    EXPECT_TRUE(w->PanelView()->RowKey(4, 8, Qt::Key_F1));
    EXPECT_EQ(std::vector<std::string>{"ヘルプ|Help未設定 /Help未設定 "}, dialogs.Shown());
    EXPECT_TRUE(w->PanelView()->RowKey(3, 4, Qt::Key_F1));  // "Border": no message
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
    ASSERT_EQ(static_cast<int>(r.controls.size()), widgets.size());
    for (QWidget* x : widgets) {
        int kind = 0;
        const int slot = TLayoutView::GetIndexText(x, kind);
        const TLayoutControl* c = tab->Layout().Control(kind, slot);
        ASSERT_NE(nullptr, c);
        EXPECT_EQ(c->item, x->property(kPropItem).toInt());
        EXPECT_EQ(QRect(c->rect.left, c->rect.top, c->rect.width, c->rect.height), x->geometry()) << c->item;
    }
    // DirectUpdate of a Text value changes that widget only.
    std::map<QWidget*, QString> texts;
    for (QWidget* x : widgets)
        if (auto* e = qobject_cast<QLineEdit*>(x)) texts[x] = e->text();
    w->Doc().SpIndex = 2;
    ASSERT_TRUE(EntryDesignerPort()->DirectUpdate(false, true, FM_VALUE, "変更"));
    for (const auto& [x, before] : texts) {
        const QString now = qobject_cast<QLineEdit*>(x)->text();
        EXPECT_EQ(x->property(kPropItem).toInt() == 2, now != before);
        if (x->property(kPropItem).toInt() == 2) EXPECT_EQ(ToQt("変更"), now);
    }
    // EraseAll leaves no item widget.
    tab->View()->EraseAll();
    EXPECT_TRUE(tab->View()->ControlWidgets().isEmpty());
    ASSERT_TRUE(EntryDesignerPort()->Designlayout(1));
    EXPECT_EQ(widgets.size(), tab->View()->ControlWidgets().size());
}

}  // namespace
