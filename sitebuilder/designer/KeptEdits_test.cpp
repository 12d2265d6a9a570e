// Edits made in the layout, by the frame's table buttons or by a move, while
// the item dialog or the table dialog shows the same item or cell: the
// dialog's next "完了" or change writes its page back, and the owner's edit
// must still be in the item table, the cell records and the saved files.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include "DemoLayout.h"
#include "shared/core/TextUtil.h"
#include "shared/testing/FrontCgi.h"
#include "sitebuilder/designer/FeItem.h"
#include "sitebuilder/designer/TableBar.h"

namespace {

class KeptEdits : public TDemoLayout {
protected:
    std::string entryDir = userDir + "/Entry";

    static QAction* Bar(const char* name) {
        QAction* a = FormMenu()->findChild<QAction*>(name);
        EXPECT_NE(nullptr, a) << name;
        return a;
    }
    void Press(QWidget* c, QPoint at) {
        Drag(c, at, at, Qt::LeftButton);
        Settle();
    }
    // The item dialog opened on `item` by a double click on its control.
    TFormItem* OpenItemDialog(int item) {
        QWidget* c = Control(item);
        QTest::mouseDClick(c->window()->windowHandle(), Qt::LeftButton, {}, c->mapTo(c->window(), QPoint(5, 5)));
        Settle();
        TFormItem* d = FindFormItem();
        EXPECT_TRUE(d && d->isVisible());
        EXPECT_EQ(item, d ? d->Model().f.index : 0);
        return d;
    }
    void Save() {
        dialogs.AnswerNext(idYes);
        QTest::keyClick(w, Qt::Key_F8);
        ASSERT_EQ("保存完了 Order", w->StatusText());
    }
    // The fields of the saved line that starts with `key` and a TAB: an item
    // line ("004", field k holds column k) or, after the "GNUM" line, a cell
    // line ("5", field 2 + k holds field k of the cell).
    std::vector<std::string> Saved(const char* ext, const std::string& key, bool cell) const {
        bool cells = false;
        for (const std::string& line : SplitLines(kel::ReadBytes(entryDir + "/Order" + ext))) {
            if (line.rfind("GNUM\t", 0) == 0) cells = true;
            if (cells != cell || line.rfind(key + "\t", 0) != 0) continue;
            std::vector<std::string> f = SplitTabs(line);
            if (!cell) f.insert(f.begin(), std::string());
            return f;
        }
        ADD_FAILURE() << "no line " << key << " in Order" << ext;
        return {};
    }
};

TEST_F(KeptEdits, AFrameCellAlignmentButtonChangesOnlyThePressedCellsAlignment) {
    ASSERT_EQ("4;", Members(5));
    const TTDParm six = w->Model().arTDParm[6];
    // The table dialog has never been shown: the press alone loads the cell.
    Press(Cell(5), FreePoint(Cell(5)));
    ASSERT_EQ(5, tab->Layout().GlGnum());
    Bar("BtGrNaka")->trigger();
    EXPECT_EQ(2, w->Model().arTDParm[5].align);
    EXPECT_EQ("4;", Members(5));
    Settle();
    EXPECT_EQ(5, Control(4)->property(kPropCell).toInt());
    // The frame's buttons show the cell pressed next, and write only its
    // alignment.
    Press(Cell(6), FreePoint(Cell(6)));
    EXPECT_FALSE(Bar("BtGrNaka")->isChecked());
    Bar("BtGrUp")->trigger();
    EXPECT_EQ(1, w->Model().arTDParm[6].valign);
    EXPECT_EQ(FixedText(six.sMember), Members(6));
    EXPECT_EQ(six.colspan, w->Model().arTDParm[6].colspan);
    Press(Cell(5), FreePoint(Cell(5)));
    EXPECT_TRUE(Bar("BtGrNaka")->isChecked());
    EXPECT_FALSE(Bar("BtGrUp")->isChecked());
    Save();
    for (const char* ext : {".ess", ".ext"}) {
        const std::vector<std::string> cell = Saved(ext, "5", true);
        ASSERT_GE(cell.size(), 14u) << ext;
        EXPECT_EQ("2", cell[10]) << ext;  // horizontal alignment
        EXPECT_FALSE(cell[13].empty()) << ext;  // members
    }
    EXPECT_EQ("4;", Saved(".ess", "5", true)[13]);
}

TEST_F(KeptEdits, TextTypedIntoTheLayoutSurvivesTheItemDialogsCompletion) {
    const std::string before = Item(4)[FM_VALUE];
    TFormItem* d = OpenItemDialog(4);
    ASSERT_NE(nullptr, d);
    auto* edit = qobject_cast<QLineEdit*>(Control(4));
    ASSERT_NE(nullptr, edit);
    edit->setFocus();
    edit->end(false);
    QTest::keyClicks(edit, "ZZ");
    ASSERT_EQ(before + "ZZ", Item(4)[FM_VALUE]);
    EXPECT_EQ(ToQt(before + "ZZ"), Child<QLineEdit>(d, "EditITValue")->text());
    Click(d, "BtKanryou");
    EXPECT_EQ(before + "ZZ", Item(4)[FM_VALUE]);
    Settle();
    Save();
    EXPECT_EQ(before + "ZZ", Saved(".ent", "004", false).at(FM_VALUE));
    EXPECT_NE(std::string::npos, kel::ReadBytes(entryDir + "/Order.ext").find("\t" + before + "ZZ\t"));
}

TEST_F(KeptEdits, AnItemMovedToAnotherCellStaysThereAfterTheItemDialogsCompletion) {
    TFormItem* d = OpenItemDialog(4);
    ASSERT_NE(nullptr, d);
    QWidget* text = Control(4);
    const QPoint target = text->mapFrom(tab->View()->PanelBase(), Cell(7)->geometry().topLeft() + QPoint(15, 8));
    Drag(text, QPoint(5, 5), target, Qt::LeftButton);
    ASSERT_EQ("4", Item(4)[FM_RETSU]);
    EXPECT_EQ("4", FromQt(Child<QLineEdit>(d, "EditRetsu")->text()));
    Settle();
    Click(d, "BtKanryou");
    Settle();
    EXPECT_EQ("4", Item(4)[FM_RETSU]);
    EXPECT_EQ(std::string::npos, (";" + Members(5)).find(";4;"));
    EXPECT_NE(std::string::npos, (";" + Members(7)).find(";4;"));
    EXPECT_EQ(7, Control(4)->property(kPropCell).toInt());
    EXPECT_FALSE(tab->TimerRecover()->isActive());
    Save();
    EXPECT_EQ("4", Saved(".ent", "004", false).at(FM_RETSU));
    EXPECT_NE(std::string::npos, (";" + Saved(".ess", "7", true).at(13)).find(";4;"));
}

TEST_F(KeptEdits, AJoinedCellKeepsItsSpanWhenTheOpenCellPageChangesNext) {
    Press(Cell(5), FreePoint(Cell(5)));
    QWidget* cell = Cell(5);
    QTest::mouseDClick(cell->window()->windowHandle(), Qt::LeftButton, {}, cell->mapTo(cell->window(), FreePoint(cell)));
    Settle();
    TFormDesign* d = FindFormDesign();
    ASSERT_TRUE(d && d->isVisible());
    ASSERT_EQ(1, Child<QSpinBox>(d, "SpColSpan")->value());
    Bar("BtGyouKet")->trigger();  // "列の結合"
    ASSERT_EQ(2, w->Model().arTDParm[5].colspan);
    EXPECT_EQ(2, Child<QSpinBox>(d, "SpColSpan")->value());
    Click(d, "BtNaka");
    EXPECT_EQ(2, w->Model().arTDParm[5].colspan);
    EXPECT_EQ(2, w->Model().arTDParm[5].align);
    // The hidden "完了(&J)" applies the page once more and closes.
    Child<QPushButton>(d, "BtKanryouJ")->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(2, w->Model().arTDParm[5].colspan);
    Settle();
    Save();
    EXPECT_EQ("2", Saved(".ess", "5", true).at(7));  // column span
}

TEST_F(KeptEdits, AnErasedEntrysCellsAreNormalCellsWhenSavedAndServed) {
    QAction* erase = w->findChild<QAction*>("MenuEraseItems");
    ASSERT_NE(nullptr, erase);
    erase->trigger();
    ASSERT_EQ(0, w->Model().glCount);
    const QRect cell = Cell(4)->geometry();
    ASSERT_TRUE(mouse->DropOnCell(TDesignerDrag{"Text", {}, {}}, 4, cell.left() + 5, cell.top() + 5));
    Settle();
    ASSERT_EQ(1, w->Model().glCount);
    EXPECT_EQ(1, w->Model().arTDParm[4].td);
    // The owner names the new field in place.
    auto* edit = qobject_cast<QLineEdit*>(Control(1));
    ASSERT_NE(nullptr, edit);
    edit->setFocus();
    QTest::keyClicks(edit, "%q");
    Settle();
    // Its page shows twenty records, as a new entry's does.
    w->Model().props.SetValue(1, "PageBreak件数", "20");
    Save();
    for (const char* ext : {".ess", ".ext"}) EXPECT_EQ("1", Saved(ext, "4", true).at(5)) << ext;  // cell kind

    // Served through the front program and Quillet on this root.
    const std::string home = root + "/Home";
    for (const std::string& d : {home + "/Tmp/Log", root + "/Tmp", root + "/Log", userDir + "/Data"})
        ASSERT_TRUE(pfs::MakeDirs(d));
    kel::WriteBytes(home + "/Setup.dat", "HOST\t127.0.0.1\r\nROOT\t" + root + "\r\nCGIPATH\t\r\n"
                                         "PGMENTRY\t/bn/Mordaunt.exe\r\nUSERDIR\t" + root + "/User\r\n");
    kel::WriteBytes(root + "/Settings/Server.key", std::string(64, 'a') + "\n");
    kel::WriteBytes(userDir + "/Data/Order.dat", "0001\tx\r\n");
    std::string page, err;
    ASSERT_TRUE(kel::RunFrontCgi(KEL_BINDIR "/Mordaunt", {"KELVODRA_HOME=" + home}, "GET", "Parm=Guest!Order", "",
                                 tmp.path(), page, err))
        << err;
    EXPECT_NE(std::string::npos, page.find("<input")) << page;
    EXPECT_NE(std::string::npos, page.find("<td")) << page;
    EXPECT_EQ(std::string::npos, page.find("<th")) << page;
}

TEST_F(KeptEdits, TheListTurnedOffFromTheDataListRowCanBeTurnedBackOnThere) {
    // "登録" made the list button.
    w->Model().arForm[10][FM_ZOKUSEI] = "10";
    w->Model().arForm[10][FM_KANREN] = "%LAST";
    tab->Designlayout();
    QWidget* last = tab->View()->Page()->findChild<QWidget*>("PanelLast");
    ASSERT_NE(nullptr, last);
    QAction* list = mouse->InputMenu()->findChild<QAction*>("PMenuAllUnvisible");
    ASSERT_NE(nullptr, list);
    auto toggle = [&](bool checked) {
        auto* first = last->findChild<QLineEdit*>("EditInput0");
        ASSERT_NE(nullptr, first);
        Drag(first, QPoint(5, 5), QPoint(5, 5), Qt::RightButton);
        mouse->InputMenu()->hide();
        EXPECT_EQ(checked, list->isChecked());
        list->trigger();
        QCoreApplication::processEvents();
    };
    toggle(true);
    EXPECT_EQ("", Item(10)[FM_KANREN]);
    auto* first = last->findChild<QLineEdit*>("EditInput0");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(QColor(0x80, 0x80, 0x80), first->palette().color(QPalette::Base));
    toggle(false);
    EXPECT_EQ("%LAST", Item(10)[FM_KANREN]);
    EXPECT_NE(QColor(0x80, 0x80, 0x80), first->palette().color(QPalette::Base));
}

TEST_F(KeptEdits, TheFramesStyleButtonsFollowTheLabelShownSoOneClickClearsBold) {
    w->Model().arForm[2][FM_CONT] = "B;U";
    ASSERT_EQ("Label", Item(2)[FM_TYPE]);
    QToolButton* style[3] = {};
    const char* tips[3] = {"強調文字", "イタリック文字", "下線を引く"};
    for (QToolButton* b : FormMenu()->findChildren<QToolButton*>())
        for (int i = 0; i < 3; ++i)
            if (b->toolTip() == ToQt(tips[i])) style[i] = b;
    for (QToolButton* b : style) ASSERT_NE(nullptr, b);
    OpenItemDialog(2);
    EXPECT_TRUE(style[0]->isChecked());
    EXPECT_FALSE(style[1]->isChecked());
    EXPECT_TRUE(style[2]->isChecked());
    style[0]->click();
    EXPECT_EQ("U", Item(2)[FM_CONT]);
    EXPECT_FALSE(style[0]->isChecked());
}

TEST_F(KeptEdits, TheWholeTableAlignmentAndHiddenBordersReachTheLayouts) {
    // "全体を左寄せ": the side area stands right of the table, not below it.
    const int below = tab->Layout().Result().side.top;
    ASSERT_GT(below, 0);
    Bar("BtAlignLeft")->trigger();
    EXPECT_EQ("LEFT", w->Model().props.Value(3, "Align"));
    EXPECT_EQ(0, tab->Layout().Result().side.top);
    EXPECT_GT(tab->Layout().Result().side.left, 0);
    Bar("BtAlignLeft")->trigger();
    EXPECT_EQ(below, tab->Layout().Result().side.top);
    // "枠線を非表示" holds for every entry window, this one and the next.
    Bar("BtWakusen")->trigger();
    EXPECT_FALSE(tab->Layout().Result().areaBorder);
    auto* other = dynamic_cast<TFormMake*>(FormMenu()->ShowEntry("Guest", "Order"));
    ASSERT_NE(nullptr, other);
    ASSERT_NE(w, other);
    other->LayoutTab()->Designlayout();
    EXPECT_FALSE(other->LayoutTab()->Layout().Result().areaBorder);
    Bar("BtWakusen")->trigger();
    other->LayoutTab()->Designlayout();
    EXPECT_TRUE(other->LayoutTab()->Layout().Result().areaBorder);
}

}  // namespace
