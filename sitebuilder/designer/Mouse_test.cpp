// The layout tab by mouse on the demo entry Guest/Order (one table row of
// eight cells: the Text %name in cell 5, the Select %item in cell 6, the
// Text %qty in cell 7, the Memo %note in cell 10): real widgets driven with QTest's synthesized
// mouse events under the offscreen platform.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include "DemoLayout.h"
#include "shared/core/ColorText.h"
#include "shared/core/EntryRead.h"
#include "shared/gui/FeColor.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/FeItem.h"
#include "sitebuilder/designer/FeMake.h"
#include "sitebuilder/designer/FwLayout.h"
#include "sitebuilder/designer/FwMouse.h"
#include "sitebuilder/designer/FwProperty.h"
#include "sitebuilder/designer/TableBar.h"
#include "sitebuilder/designer/model/FuTable.h"
#include "sitebuilder/designer/model/RegionCopy.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FeSetup.h"
#include "sitebuilder/frame/FeSiteShow.h"

namespace {

// In these tests a cell's column is its index minus 3: the row starts at cell 4, so cell 5 is
// column 2 and cell 8 is column 5. Item numbers count from 1. A press or a drop can lay the page
// out again and replace its widgets, so after Settle() a widget is fetched anew through Control()
// or Cell() and no pointer from before is used.
class LayoutMouse : public TDemoLayout {};

TEST_F(LayoutMouse, PressMoveReleaseMovesATextIntoAnotherCellAndUndoBringsItBack) {
    QWidget* text = Control(4);
    ASSERT_EQ("2", Item(4)[FM_RETSU]);
    // The slot is copied out as a number before the drag, because the move changes the layout that
    // the returned entry belongs to.
    const int slot = tab->Layout().ControlOfItem(4)->slot;
    // Into cell 7 (column 4), keeping the grab point.
    const QPoint target = text->mapFrom(tab->View()->PanelBase(), Cell(7)->geometry().topLeft() + QPoint(15, 8));
    // The target is in the Text's own coordinates, mapped from the base panel where the cell
    // geometry is given. The point 15,8 inside the cell less the grab point 5,5 puts the Text's
    // corner about 10,3 into cell 7.
    Drag(text, QPoint(5, 5), target, Qt::LeftButton);
    EXPECT_EQ("1", Item(4)[FM_GYOU]);
    EXPECT_EQ("4", Item(4)[FM_RETSU]);
    // The developer boxes: the Text's index among the Texts, the cell it went to.
    EXPECT_EQ(QString::number(slot), Child<QLineEdit>(w, "EditIndex")->text());
    // The box shows one more than the cell index, so cell 7 reads as 8.
    EXPECT_EQ("8", Child<QLineEdit>(w, "EditTableNo")->text());
    // A member list is text with a semicolon after the number, such as "4;9;". The semicolon put
    // in front lets ";4;" match the first entry as well, and keeps item 14 from being taken for
    // item 4.
    EXPECT_EQ(std::string::npos, (";" + Members(5)).find(";4;"));
    EXPECT_NE(std::string::npos, (";" + Members(7)).find(";4;"));
    Settle();
    // The rebuilt page shows it in the new cell.
    EXPECT_EQ(7, Control(4)->property(kPropCell).toInt());
    ASSERT_TRUE(w->UndoClick());
    EXPECT_EQ("2", Item(4)[FM_RETSU]);
    EXPECT_NE(std::string::npos, (";" + Members(5)).find(";4;"));
    // Undo has to bring back the model and the drawn page alike: the column, the member list and
    // the cell the control reports.
    EXPECT_EQ(5, Control(4)->property(kPropCell).toInt());

    // Released outside every cell it goes home and nothing changes.
    Settle();
    // A full copy of the model, so that the comparison at the end catches a change in a field this
    // test does not name.
    const TEntryModel before = w->Model();
    text = Control(4);
    const QPoint home = text->pos();
    // Cell 11 is the last of the row, so 30 pixels to the right of its edge lies outside the
    // table.
    const QPoint right = text->mapFrom(tab->View()->PanelBase(), Cell(11)->geometry().topRight() + QPoint(30, 5));
    Drag(text, QPoint(5, 5), right, Qt::LeftButton);
    EXPECT_EQ(home, text->pos());
    EXPECT_TRUE(before == w->Model());
}

TEST_F(LayoutMouse, TheValueBoxShowsThePressedOrTypedValueAndStoresItForThatItem) {
    auto* box = Child<QLineEdit>(w, "EditValue");
    ASSERT_NE(nullptr, box);
    const std::string text = Item(4)[FM_VALUE], memo = Item(9)[FM_VALUE];
    // The two values must differ, otherwise the box could show the wrong item's value and the
    // checks below would still pass.
    ASSERT_NE(text, memo);
    // A drag from a point to the same point is a plain click: it selects the item and moves
    // nothing.
    Drag(Control(4), QPoint(5, 5), QPoint(5, 5), Qt::LeftButton);
    EXPECT_EQ(text, FromQt(box->text()));
    Settle();
    Drag(Control(9), QPoint(5, 5), QPoint(5, 5), Qt::LeftButton);
    EXPECT_EQ(memo, FromQt(box->text()));
    Settle();
    // "反映" stores what the box shows into the pressed item, and no other.
    Child<QPushButton>(w, "BtReflect")->click();
    EXPECT_EQ(memo, Item(9)[FM_VALUE]);
    EXPECT_EQ(text, Item(4)[FM_VALUE]);
    // A value typed into a design control is the box's text.
    Settle();
    // The control is looked up again here, as the earlier presses may have had the page rebuilt.
    auto* edit = qobject_cast<QLineEdit*>(Control(4));
    ASSERT_NE(nullptr, edit);
    edit->setFocus();
    // The cursor goes to the end without selecting, so the typed X is appended; with the text
    // selected it would replace the value instead.
    edit->end(false);
    QTest::keyClicks(edit, "X");
    EXPECT_EQ(text + "X", Item(4)[FM_VALUE]);
    EXPECT_EQ(text + "X", FromQt(box->text()));
}

// Two commands share one colour chooser, the cell's background and the label's font colour. Both
// are checked for the colour the chooser opens on and for storing the text exactly as typed, name
// or code.
TEST_F(LayoutMouse, TheMenusColoursComeFromTheColourChooserAsTyped) {
    // The chooser answers with `text` and tells what it started on.
    auto answer = [](const std::string& text, std::string& started) {
        // The answer must be queued before the menu action is triggered. The trigger does not
        // return until the chooser is closed, and the zero timer fires in the event loop running
        // meanwhile, fills the box and presses OK. `started` is held by reference and has to
        // outlive that.
        QTimer::singleShot(0, [text, &started] {
            TFormColor* c = EnsureFormColor();
            auto* rgb = c->findChild<QLineEdit*>("EditRGB");
            started = FromQt(rgb->text());
            rgb->setText(ToQt(text));
            QTest::mouseClick(c->findChild<QPushButton*>("BtOK"), Qt::LeftButton);
        });
    };
    std::string started;
    // "背景色" of a cell: a name stays as typed, an emptied text clears it.
    tab->Layout().GlGnum() = 5;
    QAction* back = mouse->CellMenu()->findChild<QAction*>("N13");
    ASSERT_NE(nullptr, back);
    answer("navy", started);
    back->trigger();
    // For this cell the chooser opens on white.
    EXPECT_EQ("#ffffff", started);
    EXPECT_EQ("navy", FixedText(w->Model().arTDParm[5].bgcolor));
    answer("", started);
    back->trigger();
    EXPECT_EQ("", FixedText(w->Model().arTDParm[5].bgcolor));
    // "フォント色設定" starts on the item's colour and stores the chooser's text.
    int label = 0;
    // The loop ends at the first Label, because a found index makes !label false; 0 means none was
    // found, as items count from 1.
    for (int i = 1; i <= w->Model().glCount && !label; ++i)
        if (Item(i)[FM_TYPE] == "Label") label = i;
    ASSERT_GT(label, 0);
    w->Model().arForm[static_cast<std::size_t>(label)][FM_OPTION] = "#123456";
    // The font colour command works on the current item, so the label is made current without a
    // press.
    w->Doc().SetGlIx(label);
    QAction* font = mouse->ItemMenu()->findChild<QAction*>("PMenuFontColor");
    ASSERT_NE(nullptr, font);
    answer("red", started);
    font->trigger();
    EXPECT_EQ("#123456", started);
    EXPECT_EQ("red", Item(label)[FM_OPTION]);
    Settle();
}

TEST_F(LayoutMouse, TheFramesTableButtonsFollowWhatWasPressed) {
    auto action = [](const char* name) { return FormMenu()->findChild<QAction*>(name); };
    ASSERT_NE(nullptr, action("BtGyouInsert"));
    // `shown` and `hidden` are not opposites. Both want the four controls to agree, so a
    // half-switched bar fails either one. The row and column actions are shown or hidden, while
    // the group action and the column copy button are enabled or disabled.
    auto shown = [&] {
        return action("BtGyouInsert")->isVisible() && action("BtRetsuKet")->isVisible() &&
               action("BtGrHidari")->isEnabled() && FormMenu()->findChild<QToolButton*>("BtClmCopy")->isEnabled();
    };
    auto hidden = [&] {
        return !action("BtGyouInsert")->isVisible() && !action("BtRetsuKet")->isVisible() &&
               !action("BtGrHidari")->isEnabled() && !FormMenu()->findChild<QToolButton*>("BtClmCopy")->isEnabled();
    };
    // A press may lay the page out again: the panels are looked up anew
    // once that is done.
    auto base = [&] {
        Settle();
        return tab->View()->PanelBase();
    };
    // The point is relative to the base panel and is found once; the panel itself is fetched anew
    // through base() for the later press.
    const QPoint free = FreePoint(base());
    Drag(base(), free, free, Qt::LeftButton);
    EXPECT_TRUE(hidden());
    Settle();
    // A free point of the cell is used so that the press reaches the cell and not a control lying
    // on it.
    Drag(Cell(7), FreePoint(Cell(7)), FreePoint(Cell(7)), Qt::LeftButton);
    EXPECT_TRUE(shown());
    Drag(base(), free, free, Qt::LeftButton);
    EXPECT_TRUE(hidden());
    Settle();
    Drag(Control(4), QPoint(5, 5), QPoint(5, 5), Qt::LeftButton);
    // A press on a control counts as a press in its cell, so the table buttons come back without
    // the cell itself being touched.
    EXPECT_TRUE(shown());
    // The side area is no table cell either (the press on the control lays
    // the page out again: its panels are looked up once that is done).
    Settle();
    QWidget* side = tab->View()->PanelBase()->findChild<QWidget*>("PanelSide");
    ASSERT_NE(nullptr, side);
    // The press goes to 2,2, so the panel has to be tall enough to contain that point.
    ASSERT_GT(side->height(), 4);
    Drag(side, QPoint(2, 2), QPoint(2, 2), Qt::LeftButton);
    EXPECT_TRUE(hidden());
    Settle();
}

TEST_F(LayoutMouse, AMemoSizedFromItsCornerStoresItsColumnsAndLines) {
    QWidget* memo = Control(9);
    // Five pixels in from the bottom right corner the press takes hold of the memo's size instead
    // of its place.
    const QPoint corner(memo->width() - 5, memo->height() - 5);
    const QPoint to = corner + QPoint(60, 40);
    Drag(memo, corner, to, Qt::LeftButton);
    const TLayoutInput& in = tab->Layout().In();
    // The new size comes from where the pointer is let go, not from the memo's outer width.
    // memoLen and memoHei are in tenths of a pixel, and the division drops the remainder: an x of
    // 205 with a memoLen of 80 gives 2050 / 80 = 25 columns.
    EXPECT_EQ(std::to_string(to.x() * 10 / in.memoLen), Item(9)[FM_CONT]);
    EXPECT_EQ(std::to_string(to.y() * 10 / in.memoHei), Item(9)[FM_INIT]);
    // Releasing the button must end the sizing, since this state is shared and would turn the next
    // drag into a sizing too.
    EXPECT_FALSE(SharedMouseState().sizeMode);
    Settle();
}

TEST_F(LayoutMouse, ASelectMovesWithTheRightButtonAndARightClickShowsTheItemMenu) {
    QWidget* select = Control(5);
    ASSERT_NE(nullptr, qobject_cast<QComboBox*>(select));
    // The left button opens a combo box's list, which is why a Select is moved with the right one.
    const QPoint target = select->mapFrom(tab->View()->PanelBase(), Cell(8)->geometry().topLeft() + QPoint(15, 8));
    Drag(select, QPoint(5, 5), target, Qt::RightButton);
    EXPECT_EQ("5", Item(5)[FM_RETSU]);
    // The right button also opens the item menu, but only for a click in place; a drag that moved
    // the item must not end in a menu.
    EXPECT_FALSE(mouse->ItemMenu()->isVisible());
    Settle();
    // The left button does not move it.
    select = Control(5);
    const QPoint home = select->pos();
    QWindow* win = select->window()->windowHandle();
    const QPoint a = select->mapTo(select->window(), QPoint(5, 5));
    // Press, move and release are sent one by one to the window here, so that the position can be
    // checked while the button is still down.
    QTest::mousePress(win, Qt::LeftButton, {}, a);
    QTest::mouseMove(win, a + QPoint(120, 0));
    EXPECT_EQ(home, select->pos());
    QTest::mouseRelease(win, Qt::LeftButton, {}, a + QPoint(120, 0));
    // The left press may have opened the list. It is closed so that the popup does not take the
    // mouse events that follow.
    if (auto* c = qobject_cast<QComboBox*>(select)) c->hidePopup();
    EXPECT_EQ("5", Item(5)[FM_RETSU]);

    // A right click without movement opens the item menu on the pressed item.
    QWidget* text = Control(4);
    Drag(text, QPoint(5, 5), QPoint(5, 5), Qt::RightButton);
    EXPECT_TRUE(mouse->ItemMenu()->isVisible());
    EXPECT_EQ(4, w->Doc().GlIx());
    mouse->ItemMenu()->hide();
    // On a cell, the cell menu.
    const QPoint free(Cell(8)->width() - 20, Cell(8)->height() - 3);
    Drag(Cell(8), free, free, Qt::RightButton);
    EXPECT_TRUE(mouse->CellMenu()->isVisible());
    mouse->CellMenu()->hide();
}

TEST_F(LayoutMouse, ADoubleClickOpensTheItemDialogOnceOnThatItem) {
    QWidget* text = Control(6);
    QTest::mouseDClick(text->window()->windowHandle(), Qt::LeftButton, {}, text->mapTo(text->window(), QPoint(5, 5)));
    TFormItem* d = FindFormItem();
    // The dialog is found and not created here, so a null result means the double click did not
    // open it.
    ASSERT_NE(nullptr, d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(6, d->Model().f.index);
    d->hide();
}

TEST_F(LayoutMouse, ADoubleClickOnTheBasePanelShowsThePropertyPanelOnItsHtmlPage) {
    QWidget* base = tab->View()->PanelBase();
    const QPoint free = FreePoint(base);
    TPanelProperty* panel = w->PanelView();
    ASSERT_TRUE(panel->isHidden());
    // The panel starts on its first page, so that the page found at the end is the double click's
    // doing.
    panel->Tabs()->setCurrentIndex(0);
    QTest::mouseDClick(base->window()->windowHandle(), Qt::LeftButton, {}, base->mapTo(base->window(), free));
    // The panel and its tool button must agree: showing the panel by double click also checks the
    // button that toggles it.
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(w->findChild<QToolButton*>("BtProperty")->isChecked());
    EXPECT_EQ("HTML", FromQt(panel->Tabs()->tabText(panel->Tabs()->currentIndex())));
}

TEST_F(LayoutMouse, ADoubleClickOnTheTargetPanelOpensTheCellDialog) {
    QWidget* target = tab->View()->Page();
    // The page widget of the view is the target panel; the check keeps the test from clicking
    // something else should the view change.
    ASSERT_EQ("PanelTarget", FromQt(target->objectName()));
    // The base panel covers the target panel where it lies; the click goes
    // to the target panel itself.
    QTest::mouseDClick(target, Qt::LeftButton, {}, QPoint(target->width() - 2, target->height() - 2));
    TFormDesign* d = FindFormDesign();
    ASSERT_NE(nullptr, d);
    EXPECT_TRUE(d->isVisible());
    d->hide();
}

TEST_F(LayoutMouse, ThePointerPassingOverTheLayoutHighlightsTheTableCellUnderIt) {
    // No cell is selected at the start, so a highlight seen below can come from the pointer alone.
    ASSERT_EQ(-1, tab->Layout().GlGnum());
    // Tall enough to show the bottom panel too.
    w->window()->resize(1300, 1200);
    // A window takes its new size only after events have run, so the test waits for it; positions
    // mapped earlier could miss their panel.
    QTRY_COMPARE_WITH_TIMEOUT(w->window()->height(), 1200, 5000);
    QWindow* win = w->window()->windowHandle();
    // The pointer is only moved, with no button pressed, and the move goes through the window so
    // that Qt itself finds the panel under it.
    auto over = [&](QWidget* panel) { QTest::mouseMove(win, panel->mapTo(panel->window(), FreePoint(panel))); };
    // The cells painted in the selection colour, by model and on screen.
    auto highlighted = [&] {
        // Returns the highlighted cells from the layout result and on the way compares that result
        // with the widget's palette. A cell marked in one but not in the other fails, with its
        // number in the message.
        std::vector<int> cells;
        for (const TCellPanel& c : tab->Layout().Result().cells) {
            const bool selected = c.color == kColorSelected;
            EXPECT_EQ(selected, Cell(c.cell)->palette().color(QPalette::Window) ==
                                    QColor(RedOf(kColorSelected), GreenOf(kColorSelected), BlueOf(kColorSelected)))
                << "cell " << c.cell;
            if (selected) cells.push_back(c.cell);
        }
        return cells;
    };
    over(Cell(8));
    EXPECT_EQ(std::vector<int>{8}, highlighted());
    over(Cell(11));
    // The result is exactly one cell: moving on to 11 must also give cell 8 its own colour back.
    EXPECT_EQ(std::vector<int>{11}, highlighted());
    for (const char* name : {"PanelTitle", "PanelSide", "PanelLast"}) {
        QWidget* fixed = tab->View()->Page()->findChild<QWidget*>(name);
        ASSERT_NE(nullptr, fixed) << name;
        // A panel that is not shown or has hardly any area offers no point to hover over and is
        // passed by.
        if (!fixed->isVisible() || fixed->width() < 2 || fixed->height() < 2) continue;
        ASSERT_TRUE(w->window()->rect().contains(fixed->mapTo(w->window(), FreePoint(fixed)))) << name;
        // Cell 11 is highlighted first, so that there is something for the fixed panel to clear.
        // Without this step the check would pass on a highlight left empty by the panel before.
        over(Cell(11));
        over(fixed);
        EXPECT_TRUE(highlighted().empty()) << name;
    }
}

TEST_F(LayoutMouse, AnImageDropCopiesIntoTheUsersImageFolder) {
    // The picture lies outside the user's folder, so finding it there afterwards proves that the
    // drop made a copy.
    const std::string outside = tmp / "pictures";
    pfs::MakeDirs(outside);
    QImage img(30, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    std::string disk;
    // The path is turned into its on-disk form first, because QImage writes the file itself and
    // does not go through pfs.
    ASSERT_TRUE(pfs::ToDisk(outside + "/red.png", disk));
    ASSERT_TRUE(img.save(QString::fromUtf8(disk.c_str())));
    const int count = w->Model().glCount;
    const QRect cell = Cell(6)->geometry();
    // The drop point is in base panel coordinates, 5 pixels into cell 6. If the drop is refused,
    // the last dialog text is printed as the reason.
    ASSERT_TRUE(mouse->DropOnCell(TDesignerDrag{"Image", outside + "/red.png", {}}, 6, cell.left() + 5, cell.top() + 5))
        << (dialogs.Shown().empty() ? std::string() : dialogs.Shown().back());
    const std::string copied = UserImageDir("Guest") + "/red.png";
    EXPECT_EQ(userDir + "/Images/red.png", copied);
    EXPECT_TRUE(pfs::Exists(copied));
    ASSERT_EQ(count + 1, w->Model().glCount);
    EXPECT_EQ("Image", Item(count + 1)[FM_TYPE]);
    // The item stores the bare file name, not the path the picture came from.
    EXPECT_EQ("red.png", Item(count + 1)[FM_VALUE]);
    // Cell 6 is column 3.
    EXPECT_EQ("3", Item(count + 1)[FM_RETSU]);
    Settle();
    EXPECT_EQ(6, Control(count + 1)->property(kPropCell).toInt());
}

TEST_F(LayoutMouse, TheDataListRowHidesAColumnFromItsMenu) {
    // "登録" made the list button.
    w->Model().arForm[10][FM_ZOKUSEI] = "10";
    w->Model().arForm[10][FM_KANREN] = "%LAST";
    tab->Designlayout();
    const TDataListRow& row = tab->Layout().Result().dataList;
    // Three headings are needed so that the hidden second one has a neighbour on both sides.
    ASSERT_GE(row.headings, 3);
    QWidget* last = tab->View()->Page()->findChild<QWidget*>("PanelLast");
    ASSERT_NE(nullptr, last);
    // The boxes are numbered from 0, so EditInput1 is the second column and matches boxes[1].
    auto* second = last->findChild<QLineEdit*>("EditInput1");
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(ToQt(row.boxes[1].text), second->text());
    // The row goes on past its headings: with three of them, numbered 0 to 2, a box EditInput4
    // must still be there.
    EXPECT_NE(nullptr, last->findChild<QLineEdit*>(QString("EditInput%1").arg(row.headings + 1)));
    Drag(second, QPoint(5, 5), QPoint(5, 5), Qt::RightButton);
    ASSERT_TRUE(mouse->InputMenu()->isVisible());
    QAction* hide = mouse->InputMenu()->findChild<QAction*>("PMenuUnvisible");
    ASSERT_TRUE(hide->isEnabled());
    mouse->InputMenu()->hide();
    hide->trigger();
    // Hidden columns are stored counting from 1, so box 1 is written as "2;".
    EXPECT_EQ("2;", w->Model().props.Value(3, "NoList"));
    const std::string header = w->Model().props.Value(3, "Header");
    // rfind at position 0 tests for a prefix. The hidden column leaves an empty place between two
    // semicolons, so the third heading stays third and does not move up.
    EXPECT_EQ(0u, header.rfind(row.boxes[0].text + ";;" + row.boxes[2].text + ";", 0));
    Settle();
    EXPECT_FALSE(tab->Layout().Result().dataList.boxes[1].listed);
}

TEST_F(LayoutMouse, ALayoutThatKeepsFailingRecoversOnce) {
    // Every check finds the first item listed in a second cell too.
    TEntryModel& m = w->Model();
    // The log callback is used to spoil the model at the right moment. At a line starting with
    // .ValidCheck it adds item 4, which belongs to cell 5, to the list of cell 4 as well. As this
    // happens again at the next check, a repair cannot last.
    tab->Layout().Log() = [&m](const std::string& line) {
        if (line.rfind(".ValidCheck", 0) == 0) SetFixedString(FixedText(m.arTDParm[4].sMember) + "4;", m.arTDParm[4].sMember);
    };
    FormSetupWindow()->Model().CheckLayout = true;
    tab->Designlayout();
    EXPECT_FALSE(tab->Layout().Result().valid);
    // A failed check does not repair at once but starts the recovery timer, and the test waits for
    // that to fire.
    ASSERT_TRUE(tab->TimerRecover()->isActive());
    ASSERT_TRUE(WaitForTimeout(tab->TimerRecover()));
    // The recovery failed as well: red status, and no further attempt.
    EXPECT_FALSE(tab->Layout().Result().valid);
    EXPECT_TRUE(tab->Layout().Result().statusRed);
    // A timer started again here would keep trying without end on a layout that cannot be
    // repaired.
    EXPECT_FALSE(tab->TimerRecover()->isActive());
}

TEST_F(LayoutMouse, DropsCopyThePressedItemAndRefuseARadioOnACell) {
    QWidget* qty = Control(6);
    Drag(qty, QPoint(5, 5), QPoint(5, 5), Qt::LeftButton);
    ASSERT_EQ(6, w->Doc().GlIx());
    const int count = w->Model().glCount;
    const QRect cell = Cell(8)->geometry();
    TDesignerDrag copy{"Text", {}, {}};
    // The drag carries fields 1 to 18 of the item, so field 1 lands at index 0 of the list.
    for (int c = 1; c <= 18; ++c) copy.item.push_back(Item(6)[static_cast<std::size_t>(c)]);
    ASSERT_TRUE(mouse->DropOnCell(copy, 8, cell.left() + 5, cell.bottom() - 3));
    ASSERT_EQ(count + 1, w->Model().glCount);
    EXPECT_EQ("Text", Item(count + 1)[FM_TYPE]);
    // The copied value shows that the carried fields were used and not the defaults of a new Text.
    EXPECT_EQ(Item(6)[FM_VALUE], Item(count + 1)[FM_VALUE]);
    EXPECT_EQ("5", Item(count + 1)[FM_RETSU]);
    EXPECT_NE(std::string::npos, (";" + Members(8)).find(";" + std::to_string(count + 1) + ";"));

    // The same cell took a Text a moment ago, so the refusal is due to the type and not to the
    // place.
    EXPECT_FALSE(mouse->DropOnCell(TDesignerDrag{"Radio", {}, {}}, 8, cell.left() + 5, cell.top() + 5));
    ASSERT_FALSE(dialogs.Shown().empty());
    EXPECT_NE(std::string::npos, dialogs.Shown().back().find("ドロップ不可（ラジオグループ以外）"));
    // The count still includes the copy dropped before; the refused Radio must not leave a
    // half-made item.
    EXPECT_EQ(count + 1, w->Model().glCount);
    Settle();
}

TEST_F(LayoutMouse, DeveloperEraseEmptiesTheLayoutAndKeepsTheEntry) {
    auto* button = w->findChild<QPushButton*>("Button3");
    ASSERT_NE(nullptr, button);
    EXPECT_TRUE(button->isHidden());
    w->SetDebugMenus(true);
    EXPECT_FALSE(button->isHidden());
    const int count = w->Model().glCount;
    ASSERT_GT(count, 0);
    ASSERT_FALSE(tab->View()->ControlWidgets().isEmpty());
    // The button clears what is drawn, controls and cells, and leaves the items of the model
    // alone, so a new layout can bring them back.
    button->click();
    EXPECT_TRUE(tab->View()->ControlWidgets().isEmpty());
    EXPECT_TRUE(tab->Layout().Result().cells.empty());
    // With the cells gone a lookup gives null, while the page and the base panel stay for the next
    // layout to draw on.
    EXPECT_EQ(nullptr, Cell(4));
    ASSERT_NE(nullptr, tab->View()->Page());
    EXPECT_NE(nullptr, tab->View()->PanelBase());
    EXPECT_EQ(count, w->Model().glCount);
    // The list stays usable and a re-layout draws the entry again.
    w->ListView()->setCurrentIndex(w->ListView()->model()->index(0, 0));
    tab->Designlayout();
    EXPECT_NE(nullptr, Control(1));
    EXPECT_NE(nullptr, Cell(4));
    Settle();
}

TEST_F(LayoutMouse, ErasingLeavesOneEmptyCellThatTakesADrop) {
    QAction* erase = w->findChild<QAction*>("MenuEraseItems");
    ASSERT_NE(nullptr, erase);
    ASSERT_TRUE(erase->isEnabled());
    // A copied item and a selected cell do not outlive the erased entry.
    TRegionCopy(w->Doc()).CopyRegion(1, {1});
    tab->Layout().GlGnum() = 5;
    erase->trigger();
    ASSERT_EQ(0, w->Model().glCount);
    EXPECT_LT(tab->Layout().GlGnum(), 0);
    // Even an empty entry keeps one cell, index 4, since without it there would be nowhere to drop
    // the first item.
    ASSERT_EQ(1u, tab->Layout().Result().cells.size());
    ASSERT_NE(nullptr, Cell(4));
    EXPECT_TRUE(tab->View()->ControlWidgets().isEmpty());
    const QRect cell = Cell(4)->geometry();
    ASSERT_TRUE(mouse->DropOnCell(TDesignerDrag{"Text", {}, {}}, 4, cell.left() + 5, cell.top() + 5));
    ASSERT_EQ(1, w->Model().glCount);
    EXPECT_EQ("Text", Item(1)[FM_TYPE]);
    EXPECT_EQ("1", Item(1)[FM_GYOU]);
    Settle();
    EXPECT_NE(nullptr, Control(1));
    std::string m;
    // The copy made before the erase named an item that no longer exists, so pasting must refuse
    // and add nothing.
    EXPECT_FALSE(TRegionCopy(w->Doc()).PasteRegion(m));
    EXPECT_EQ(1, w->Model().glCount);
}


TEST_F(LayoutMouse, AnItemToolButtonDraggedOntoACellAddsItsItemThereAndAClickStaysAClick) {
    auto* bt = FormMenu()->findChild<QToolButton*>("BtText");
    ASSERT_NE(nullptr, bt);
    ASSERT_EQ("テキスト項目", FromQt(bt->toolTip()));
    long long now = 0;
    // The tool buttons read their time from this clock, so the test decides how far apart two
    // clicks are instead of waiting.
    FormMenu()->SetToolClock([&now] { return now; });
    // Both hooks hold references to locals of this test. The destructor takes them out even when
    // an ASSERT returns early; otherwise later tests would call into variables that are gone.
    struct TRestore {
        ~TRestore() {
            SetSiteDragStarter(nullptr);
            FormMenu()->SetToolClock(nullptr);
        }
    } restore;
    QWidget* cell = Cell(8);
    ASSERT_NE(nullptr, cell);
    const QPoint at = FreePoint(cell);
    int drags = 0;
    bool accepted = false;
    // Stands in for the real drag, which would wait for a user in its own loop. It sends the cell
    // the enter and the drop with the button's own data, so the real drop handling runs.
    SetSiteDragStarter([&](QWidget* source, QMimeData* data) {
        ++drags;
        EXPECT_EQ(bt, source);
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(cell, &enter);
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(cell, &drop);
        // Both events must be accepted, because in a real drag a refused enter means that no drop
        // follows.
        accepted = enter.isAccepted() && drop.isAccepted();
    });
    const TEntryModel before = w->Model();
    const int count = before.glCount;

    // A press that does not move past the drag distance starts no drag.
    QTest::mousePress(bt, Qt::LeftButton, {}, QPoint(3, 3));
    // One pixel short of the drag distance: with Qt's default of 10 the pointer goes from 3 to 12,
    // which is 9 pixels.
    QTest::mouseMove(bt, QPoint(3 + QApplication::startDragDistance() - 1, 3));
    QTest::mouseRelease(bt, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(0, drags);
    now = 1000;  // that click's double-click time is over

    QTest::mousePress(bt, Qt::LeftButton, {}, QPoint(3, 3));
    // One pixel past the distance: with a default of 10 it goes from 3 to 14, which is 11 pixels.
    QTest::mouseMove(bt, QPoint(4 + QApplication::startDragDistance(), 3));
    QTest::mouseRelease(bt, Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_EQ(1, drags);
    EXPECT_TRUE(accepted);
    // The button must not stay pressed in after the drag has taken over the mouse.
    EXPECT_FALSE(bt->isDown());
    ASSERT_EQ(count + 1, w->Model().glCount);
    EXPECT_EQ("Text", Item(count + 1)[FM_TYPE]);
    EXPECT_NE(std::string::npos, (";" + Members(8)).find(";" + std::to_string(count + 1) + ";"));
    // The item list has to grow along with the model, one row per item.
    ASSERT_EQ(static_cast<std::size_t>(count + 1), w->Doc().Rows().size());
    Settle();
    EXPECT_EQ(8, Control(count + 1)->property(kPropCell).toInt());
    ASSERT_TRUE(w->UndoClick());
    // A single undo takes back the whole drop, and the model equals the copy made before it.
    EXPECT_TRUE(before == w->Model());
    Settle();

    // The drag was no click: the next click is a first one, and a second
    // within the double-click time inserts.
    QTest::mouseClick(bt, Qt::LeftButton);
    EXPECT_EQ(count, w->Model().glCount);
    // 100 on the test's clock lies within the double-click time, so this click completes the pair
    // and inserts.
    now += 100;
    QTest::mouseClick(bt, Qt::LeftButton);
    EXPECT_EQ(count + 1, w->Model().glCount);
    EXPECT_EQ(1, drags);
    Settle();
}

}  // namespace

namespace {

// The two copy buttons are driven through the port the frame uses. The first argument picks column
// or font, the second tells whether the button goes down or up, and the third makes the copy
// continuous. `at` and `value` return the source and its colour.
TEST_F(LayoutMouse, TheCopyButtonsFillTheirBuffersFromTheCurrentItemAndSelectedCell) {
    ASSERT_TRUE(HasEntryDesigner());
    TEntryDesignerPort* port = &EntryDesignerPort();
    std::vector<int> labels;
    for (int i = 1; i <= w->Model().glCount; ++i)
        if (Item(i)[FM_TYPE] == "Label") labels.push_back(i);
    ASSERT_GE(labels.size(), 2u);
    const int from = labels[0], to = labels[1];
    TArFormData& source = w->Model().arForm[static_cast<std::size_t>(from)];
    // The source gets values of its own, so that finding them in the other label can only come
    // from the paste.
    source[FM_INIT] = "7";
    source[FM_CONT] = "#123456";
    int at = 0;
    std::string value;

    // Font copy: once it is dropped after a paste; continuous it stays until released.
    for (const bool continuous : {false, true}) {
        SCOPED_TRACE(continuous);
        w->Doc().SetSpIndex(from);
        ASSERT_TRUE(port->CopyButton(false, true, continuous, at, value));
        EXPECT_EQ(from, at);
        EXPECT_EQ(Item(from)[FM_OPTION], value);
        EXPECT_TRUE(FontCopyBuffer().button.down);
        ASSERT_TRUE(mouse->Model().PasteFont(to, FontCopyBuffer()));
        EXPECT_EQ("7", Item(to)[FM_INIT]);
        EXPECT_EQ("#123456", Item(to)[FM_CONT]);
        // A second paste tells the two modes apart: the single copy emptied its buffer with the
        // first paste and now fails, the continuous one succeeds again.
        EXPECT_EQ(continuous, mouse->Model().PasteFont(to, FontCopyBuffer()));
    }
    // Letting the button up ends a continuous copy and empties the buffer, so a later paste has
    // nothing to apply.
    ASSERT_TRUE(port->CopyButton(false, false, false, at, value));
    EXPECT_FALSE(FontCopyBuffer().button.down);
    EXPECT_TRUE(FontCopyBuffer().init.empty());
    EXPECT_FALSE(mouse->Model().PasteFont(to, FontCopyBuffer()));
    // Index 0 stands for no current item, and pressing the button is then refused.
    w->Doc().SetSpIndex(0);
    EXPECT_FALSE(port->CopyButton(false, true, false, at, value));

    // Column copy: the selected table cell's colour; no cell selected, nothing to copy.
    tab->Layout().GlGnum() = -1;
    EXPECT_FALSE(port->CopyButton(true, true, false, at, value));
    SetFixedString("#00ff00", w->Model().arTDParm[8].bgcolor);
    tab->Layout().GlGnum() = 8;
    ASSERT_TRUE(port->CopyButton(true, true, true, at, value));
    EXPECT_EQ(8, at);
    EXPECT_EQ("#00ff00", value);
    ASSERT_TRUE(mouse->Model().PasteColumn(9, ColumnCopyBuffer()));
    // The second paste in a row works because the copy was made as continuous.
    ASSERT_TRUE(mouse->Model().PasteColumn(10, ColumnCopyBuffer()));
    EXPECT_EQ("#00ff00", FixedText(w->Model().arTDParm[10].bgcolor));
    ASSERT_TRUE(port->CopyButton(true, false, false, at, value));
    EXPECT_FALSE(ColumnCopyBuffer().button.down);
    EXPECT_FALSE(mouse->Model().PasteColumn(11, ColumnCopyBuffer()));
}

}  // namespace
