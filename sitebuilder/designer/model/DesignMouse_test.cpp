// The mouse designer's model on the fixture entry Guest/Order (cells 4 and 5
// in the first row, 6 and 7 in the second, the side panel below) and on small
// hand-made entries.
#include <gtest/gtest.h>

#include "platform/fs/Fs.h"
#include "shared/core/EntryRead.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/designer/model/DesignMouse.h"
#include "sitebuilder/designer/model/EntryDoc.h"
#include "sitebuilder/designer/model/OrderFixture.h"

namespace {

// Keeps the mode of each snapshot in call order, so one comparison checks both how many were taken
// and of which kind. The second argument is not kept.
struct CountingUndo : TUndoRecorder {
    std::vector<int> modes;
    void Snapshot(int mode, int) override { modes.push_back(mode); }
};

// The member list as text; the record holds it in a fixed-size field, so it is compared through
// FixedText.
std::string Members(const TEntryModel& m, int cell) { return FixedText(m.arTDParm[static_cast<std::size_t>(cell)].sMember); }

// Loads the order entry from a temporary copy for each test. The layout keeps using the document's
// model and the mouse uses document, layout and state, so they are declared in that order and go
// away in reverse.
class Mouse : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "root";
    TFixedMeasurer measurer;
    TEntryDoc doc{0};
    std::unique_ptr<TDesignLayout> layout;
    // A state of its own instead of SharedMouseState(), so a drag started in one test is not seen
    // by the next.
    TMouseState state;
    std::unique_ptr<TDesignMouse> mouse;
    CountingUndo undo;

    void SetUp() override {
        pfs::MakeDirs(root + "/User/Guest/Images");
        std::string failed;
        // A failed ASSERT in SetUp keeps the test body from running, so the bodies can use
        // `layout` and `mouse` without a null check.
        ASSERT_TRUE(CopyOrderFixture(root, failed)) << failed;
        std::string message;
        ASSERT_TRUE(doc.EntryRead("Guest", "Order", message)) << message;
        layout = std::make_unique<TDesignLayout>(doc.Model(), measurer);
        layout->In().imageDir = root + "/User/Guest/Images";
        layout->In().dataDir = root + "/User/Guest/Data";
        // The hit tests read the last layout result, so one layout has to exist before the first
        // of them.
        ASSERT_TRUE(layout->Designlayout());
        mouse = std::make_unique<TDesignMouse>(doc.Model(), *layout, state);
        mouse->undo = &undo;
    }
    // Items count from 1; row 0 is not an item.
    const TArFormData& Item(int i) const { return doc.Model().arForm[static_cast<std::size_t>(i)]; }
};

// `selected` is part of a case because the answer above the layout depends on the cell selected at
// that moment. The last two cases use the same point and differ in just that.
TEST_F(Mouse, HitTestsAreStrictAndTheTitleLiesAbove) {
    struct Case {
        int x, y, selected;
        bool found;
        int cell, row, column;
        const char* tableNo;
    } cases[] = {
        {10, 10, -1, true, 4, 1, 1, "5"},
        {300, 70, -1, true, 7, 2, 2, "8"},
        {10, 120, -1, true, 0, 0, 0, "1"},     // the side panel
        {299, 10, -1, false, 0, 0, 0, ""},     // the border between cells 4 and 5
        {0, 10, -1, false, 0, 0, 0, ""},       // the left edge
        {900, 10, -1, false, 0, 0, 0, ""},     // right of everything
        {10, -5, -1, true, 1, kRowTop, kRowTop, "2"},
        {10, -5, 1, false, 0, 0, 0, ""},       // the title is selected already
    };
    for (const Case& c : cases) {
        layout->GlGnum() = c.selected;
        // Cleared for each case, so that a number left by the case before cannot pass for this
        // one's.
        mouse->editTableNo.clear();
        int cell = 0, row = 0, column = 0;
        EXPECT_EQ(c.found, mouse->KizokuGroup(c.x, c.y, cell, row, column)) << c.x << "," << c.y;
        // A miss leaves the outputs as they were, so there is nothing more to compare.
        if (!c.found) continue;
        EXPECT_EQ(c.cell, cell) << c.x << "," << c.y;
        EXPECT_EQ(c.row, row) << c.x << "," << c.y;
        EXPECT_EQ(c.column, column) << c.x << "," << c.y;
        EXPECT_EQ(c.tableNo, mouse->editTableNo);
    }
    // Only table cells count for the plain cell lookup.
    int cell = -1;
    // The same point is cell 0 for KizokuGroup above; this lookup leaves out the side panel.
    EXPECT_FALSE(mouse->GetGroupByZahyo(10, 120, cell));
    // Cell 6 begins at y 64. That line is its border and misses, 65 is the first point inside.
    EXPECT_FALSE(mouse->GetGroupByZahyo(10, 64, cell));
    ASSERT_TRUE(mouse->GetGroupByZahyo(10, 65, cell));
    EXPECT_EQ(6, cell);
    // The radio group box of item 7 stands at 142,68 106x34.
    int slot = -1;
    ASSERT_TRUE(mouse->KizokuRDGrp(150, 80, slot));
    EXPECT_EQ(0, slot);
    // x 142 is the box's left edge. The miss also has to overwrite the slot 0 found just before.
    EXPECT_FALSE(mouse->KizokuRDGrp(142, 80, slot));
    EXPECT_EQ(-1, slot);
}

// Refused starts come first, while the record is still inactive, so that `active` staying false
// proves nothing was stored.
TEST_F(Mouse, DragStartRecordsKindSlotHomeAndAttribute) {
    // A right press starts nothing except on a Select.
    EXPECT_FALSE(mouse->StartDrag(kButtonRight, kKindText, 0, 3, 4, 2));
    EXPECT_FALSE(state.drag.active);
    EXPECT_FALSE(mouse->StartDrag(kButtonLeft, 3, 0, 3, 4, 2));  // no such kind
    EXPECT_FALSE(state.drag.active);

    // The last argument is the current item, 5 here, and the attribute is taken from it rather
    // than from the control being dragged.
    ASSERT_TRUE(mouse->StartDrag(kButtonLeft, kKindText, 0, 3, 4, 5));
    EXPECT_TRUE(state.drag.active);
    EXPECT_EQ(kKindText, state.drag.kind);
    EXPECT_EQ(0, state.drag.slot);
    // The home is the control's own left and top from the layout; the grab point 3,4 is stored
    // beside it, not added to it.
    EXPECT_EQ(304, state.drag.oldX);
    EXPECT_EQ(4, state.drag.oldY);
    EXPECT_EQ(3, state.drag.grabX);
    EXPECT_EQ(4, state.drag.grabY);
    EXPECT_EQ(Item(5)[FM_ZOKUSEI], state.drag.curZokusei);

    // The right button refused for a Text above is accepted for a Select, and the new start
    // replaces the record of the one before.
    ASSERT_TRUE(mouse->StartDrag(kButtonRight, kKindSelect, 0, 1, 1, 0));
    EXPECT_EQ(364, state.drag.oldX);
    // For a cell the slot is the cell number itself. Cell 7 stands at 299,64, which fits its hit
    // at 300,70 in the hit test cases.
    ASSERT_TRUE(mouse->StartDrag(kButtonLeft, kKindCell, 7, 1, 1, 0));
    EXPECT_EQ(299, state.drag.oldX);
    EXPECT_EQ(64, state.drag.oldY);
}

// In a control of 110 by 20 the corner takes x 96 to 109 and y 6 to 19. The points sit on both
// sides of each limit.
TEST(MouseRules, CornerButtonsWidthsAndAlignment) {
    struct Corner {
        int x, y;
        bool in;
    } corners[] = {{95, 10, false}, {96, 10, true}, {109, 19, true}, {110, 10, false}, {100, 5, false},
                   {100, 6, true}, {100, 20, false}};
    for (const Corner& c : corners) EXPECT_EQ(c.in, InResizeCorner(110, 20, c.x, c.y)) << c.x << "," << c.y;
    // The point lies in the corner in these three calls; the cell number alone decides, and table
    // cells start at 4.
    EXPECT_FALSE(TDesignMouse::CellResizeOffered(1, 110, 20, 100, 10));
    EXPECT_FALSE(TDesignMouse::CellResizeOffered(2, 110, 20, 100, 10));
    EXPECT_TRUE(TDesignMouse::CellResizeOffered(4, 110, 20, 100, 10));

    // At 5.5 pixels a character, 55 pixels hold exactly 10 and one pixel more already counts as an
    // 11th.
    EXPECT_EQ(10, TextLengthForWidth(55));
    EXPECT_EQ(11, TextLengthForWidth(56));
    EXPECT_EQ(20, TextLengthForWidth(110));
    EXPECT_EQ(0, TextLengthForWidth(0));

    EXPECT_FALSE(PressMoves(kKindSelect, kButtonLeft));
    EXPECT_TRUE(PressMoves(kKindSelect, kButtonRight));
    EXPECT_TRUE(PressMoves(kKindText, kButtonLeft));
    // The middle button follows the left one here, since the rule excludes just the right one.
    EXPECT_TRUE(PressMoves(kKindMemo, kButtonMiddle));
    EXPECT_FALSE(PressMoves(kKindText, kButtonRight));
    EXPECT_FALSE(PressMoves(kKindRadio, kButtonLeft));

    // Both numbers contain the digit 0, but neither token is "0", so there is nothing to tidy.
    EXPECT_FALSE(SeiretsuEnabled("10;20;"));
    EXPECT_TRUE(SeiretsuEnabled("10;-;20;"));
    EXPECT_TRUE(SeiretsuEnabled("0;20;"));
}

// `at` is the time in milliseconds and `opens` tells whether that release has to count as the
// double click.
TEST(MouseRules, DoubleClickCountedOverReleases) {
    struct Release {
        std::int64_t at;
        int item;
        bool opens;
    };
    // In the fourth run the timer starts at 0 with item 1. The release of item 2 at 200 does not
    // restart it, so at 310 it has run out and item 2 counts as a first release again.
    const std::vector<std::vector<Release>> runs = {
        {{0, 1, false}, {299, 1, true}},                   // twice within the timer
        {{0, 1, false}, {300, 1, false}},                  // the timer fired first
        {{0, 1, false}, {50, 2, false}, {100, 1, false}},  // another item in between
        {{0, 1, false}, {200, 2, false}, {310, 2, false}}, // the timer is not restarted
        {{0, 0, false}, {10, 0, false}},                   // no item
        {{0, 3, false}, {100, 3, true}, {150, 3, false}},  // a double click starts over
    };
    for (const auto& run : runs) {
        // A new counter for each run, so neither a waiting item nor a running timer carries over.
        TDoubleClick d;
        std::int64_t t = 0;
        // The clock reads `t` by reference: setting `t` moves the time and the test never waits.
        d.now = [&] { return t; };
        for (const Release& r : run) {
            t = r.at;
            EXPECT_EQ(r.opens, d.Release(r.item)) << "item " << r.item << " at " << r.at;
        }
    }
}

TEST_F(Mouse, ReleaseInAnotherCellMovesTheItemWithOneSnapshot) {
    // Text item 2 from cell 5 into cell 6, right of everything there.
    const std::string cell6 = Members(doc.Model(), 6);
    // Cell 6 spans the points between x 0 and 299 below y 64, so 295,70 is just inside its right
    // border and beyond its other items.
    ASSERT_TRUE(mouse->CommitMove(2, 295, 70));
    // One entry of mode 1 means a single snapshot, although two member lists and the item's row
    // changed.
    EXPECT_EQ((std::vector<int>{1}), undo.modes);
    EXPECT_EQ("2", Item(2)[FM_GYOU]);
    EXPECT_EQ("1", Item(2)[FM_RETSU]);
    EXPECT_FALSE(ExstsMember(2, Members(doc.Model(), 5)));
    // The order in the list follows the position: dropped to the right of the others, the item
    // comes last.
    EXPECT_EQ(cell6 + "2;", Members(doc.Model(), 6));
    // Asks the layout, not the model, which shows that the move also laid out again.
    EXPECT_EQ(6, layout->ControlOfItem(2)->cell);
    EXPECT_EQ(6, layout->GlGnum());
}

// Whole models are compared, so a stray change in an unrelated field would show as well.
TEST_F(Mouse, ReleaseOutsideChangesNothingAndOwnCellOnlyReorders) {
    const TEntryModel before = doc.Model();
    // The point is right of the cells and not above the layout, so no area takes it and not even a
    // snapshot is made.
    EXPECT_FALSE(mouse->CommitMove(2, 900, 10));
    EXPECT_TRUE(undo.modes.empty());
    EXPECT_TRUE(before == doc.Model());

    // The Select (item 10) dropped left of the Text (item 2) in their cell 5.
    ASSERT_EQ("2;3;10;11;", Members(doc.Model(), 5));
    // x 301 is just inside cell 5, which begins at 299, and left of the Text at 304.
    ASSERT_TRUE(mouse->CommitMove(10, 301, 2));
    EXPECT_EQ("10;2;3;11;", Members(doc.Model(), 5));
    // The item rows stay equal because row and column texts are rewritten just when the cell
    // changes.
    EXPECT_EQ(before.arForm, doc.Model().arForm);
    for (int c : {4, 6, 7}) EXPECT_EQ(Members(before, c), Members(doc.Model(), c));
    // The order in the member list is also the order on screen, from left to right.
    EXPECT_LT(layout->ControlOfItem(10)->rect.left, layout->ControlOfItem(2)->rect.left);
}

// Hiding changes the list at once; the model is checked without a new layout.
TEST_F(Mouse, ListHideTakesItemsOutOfTheirCellsAndBack) {
    ASSERT_EQ("2;3;10;11;", Members(doc.Model(), 5));
    mouse->CkHihyouji({2, 10}, true);
    EXPECT_EQ("on", Item(2)[FM_HIDE]);
    EXPECT_EQ("on", Item(10)[FM_HIDE]);
    EXPECT_EQ("3;11;", Members(doc.Model(), 5));
    mouse->CkHihyouji({2, 10}, false);
    EXPECT_EQ("", Item(2)[FM_HIDE]);
    // Shown items go to the end in the order they were passed, not back to their former places:
    // "3;11;" becomes "3;11;2;10;".
    EXPECT_EQ("3;11;2;10;", Members(doc.Model(), 5));
}

// The selected cell and the member lists of the fixture give way to a single table cell, number 4,
// with no controls.
TEST_F(Mouse, AnErasedEntryIsOneEmptyCellBetweenItsAreas) {
    layout->OneGroupSakusei();
    const TLayoutResult& r = layout->Result();
    ASSERT_EQ(1u, r.cells.size());
    EXPECT_EQ(4, r.cells[0].cell);
    EXPECT_EQ(80, r.cells[0].rect.width);
    EXPECT_EQ(20, r.cells[0].rect.height);
    EXPECT_TRUE(r.controls.empty());
    EXPECT_EQ(1, doc.Model().curTDNumber);
    // The side panel lies below the cell, where a drop finds it.
    EXPECT_GE(r.side.top, r.cells[0].rect.Bottom());
    int cell = -1, row = 0, column = 0;
    // Five pixels in from the corner, because a point on the border itself would miss.
    EXPECT_TRUE(mouse->KizokuGroup(r.cells[0].rect.left + 5, r.cells[0].rect.top + 5, cell, row, column));
    EXPECT_EQ(4, cell);
    EXPECT_EQ(1, row);
    EXPECT_EQ(1, column);
}

// A negative y is the title area, which takes the word "TOP" for row and column. The last check
// shows the control really hangs in the title panel afterwards.
TEST_F(Mouse, ReleaseAboveTheLayoutGoesToTheTitle) {
    ASSERT_TRUE(mouse->CommitMove(2, 20, -10));
    EXPECT_EQ("TOP", Item(2)[FM_GYOU]);
    EXPECT_EQ("TOP", Item(2)[FM_RETSU]);
    EXPECT_FALSE(ExstsMember(2, Members(doc.Model(), 5)));
    EXPECT_EQ(kParentTitle, layout->ControlOfItem(2)->parent);
}

// The area cases pass column 0 and still expect the word in both texts, so the number must be
// ignored for them. Just the case 3,2 writes numbers.
TEST_F(Mouse, RowAndColumnTextsAndSizes) {
    struct Case {
        int row, column;
        const char *gyou, *retsu;
    } cases[] = {{kRowTop, 0, "TOP", "TOP"}, {kRowLast, 0, "LAST", "LAST"}, {kRowBottom, 0, "BOTTOM", "BOTTOM"},
                 {3, 2, "3", "2"}};
    for (const Case& c : cases) {
        mouse->KoushinGyouretsuHyouji(2, c.row, c.column);
        EXPECT_EQ(c.gyou, Item(2)[FM_GYOU]);
        EXPECT_EQ(c.retsu, Item(2)[FM_RETSU]);
    }

    // A Text resized to 56 pixels stores 11 characters.
    mouse->ChangeTextWidth(2, 56);
    EXPECT_EQ("11", Item(2)[FM_INIT]);

    // A cell resized by mouse keeps its size.
    mouse->ResizeCell(6, 320, 90);
    const TTDParm& p = doc.Model().arTDParm[6];
    EXPECT_EQ(320, p.iwid);
    EXPECT_EQ(90, p.ihei);
    EXPECT_EQ(1, p.upSize);
    // Cell 1 is an area, not a table cell: the call has to leave its size flag at 0.
    mouse->ResizeCell(1, 50, 50);
    EXPECT_EQ(0, doc.Model().arTDParm[1].upSize);
}

// The fixture's cell 6 has one line, so the test first splits it and then expects the original
// list back.
TEST_F(Mouse, SeiretsuMakesATwoLineCellOneLine) {
    const std::string list = Members(doc.Model(), 6);  // memo, radio group, module
    const auto first = list.find(';');
    // The break goes right after the first ";", so the first item stays on line one and the rest
    // moves to the next.
    SetFixedString(list.substr(0, first + 1) + "-;" + list.substr(first + 1), doc.Model().arTDParm[6].sMember);
    ASSERT_TRUE(layout->Designlayout());
    // Makes sure the break really separated items 4 and 15; without it the final check could pass
    // with nothing done.
    ASSERT_NE(layout->ControlOfItem(4)->rect.top, layout->ControlOfItem(15)->rect.top);
    mouse->SeiretsuShitei(6);
    EXPECT_EQ(list, Members(doc.Model(), 6));
    EXPECT_EQ(layout->ControlOfItem(4)->rect.top, layout->ControlOfItem(15)->rect.top);
}

// The values are arbitrary but distinct, so a paste into the wrong column would show.
TEST_F(Mouse, FontCopySingleAndSticky) {
    TFontCopy copy;
    copy.option = "B";
    copy.init = "5";
    copy.cont = "#ff0000";
    EXPECT_FALSE(mouse->PasteFont(1, copy));  // the button is up
    // The second argument is the double-click time in milliseconds; a first press just puts the
    // button down.
    copy.button.Press(1000, 400);
    // The refused paste must leave button and buffer alone, or the next line would have nothing to
    // paste.
    EXPECT_FALSE(mouse->PasteFont(2, copy));  // not a Label
    ASSERT_TRUE(mouse->PasteFont(1, copy));
    EXPECT_EQ("B", Item(1)[FM_OPTION]);
    EXPECT_EQ("5", Item(1)[FM_INIT]);
    EXPECT_EQ("#ff0000", Item(1)[FM_CONT]);
    EXPECT_FALSE(copy.button.down);
    EXPECT_TRUE(copy.option.empty());

    // Pressed twice quickly, it stays down until released by hand.
    copy.option = "I";
    copy.button.Press(2000, 400);
    // 300 ms after the first press and so within 400: the button becomes sticky instead of being
    // released.
    copy.button.Press(2300, 400);
    ASSERT_TRUE(copy.button.sticky);
    // Emptied so that the "I" expected below can come from the pastes alone.
    doc.Model().arForm[1][FM_OPTION].clear();
    ASSERT_TRUE(mouse->PasteFont(1, copy));
    ASSERT_TRUE(mouse->PasteFont(1, copy));
    EXPECT_EQ("I", Item(1)[FM_OPTION]);
    EXPECT_TRUE(copy.button.down);
    // A press on a sticky button releases it, whatever time has passed.
    copy.button.Press(5000, 400);
    EXPECT_FALSE(copy.button.down);
    EXPECT_FALSE(copy.button.sticky);
    // A second press that comes too late releases the button.
    copy.button.Press(6000, 400);
    // 500 ms is over the limit of 400, so this press counts as letting go by hand.
    copy.button.Press(6500, 400);
    EXPECT_FALSE(copy.button.down);
}

TEST_F(Mouse, ColumnCopyPaintsTableCellsOnly) {
    TColumnCopy copy;
    copy.color = "#00ff00";
    copy.button.Press(0, 400);
    // Cell 1 is refused, and the button has to stay down for the paste into cell 5 that follows.
    EXPECT_FALSE(mouse->PasteColumn(1, copy));
    ASSERT_TRUE(mouse->PasteColumn(5, copy));
    EXPECT_EQ("#00ff00", FixedText(doc.Model().arTDParm[5].bgcolor));
    EXPECT_FALSE(copy.button.down);
    EXPECT_TRUE(copy.color.empty());
    for (const TCellPanel& p : layout->Result().cells)
        if (p.cell == 5) {
            // The colour in the layout result shows that the paste laid out again. This green
            // reads the same in either byte order.
            EXPECT_EQ(0x00FF00u, p.color);
        }
}

TEST_F(Mouse, ToolButtonDropsByTarget) {
    // The later drops show what the indexes make: 0 a Label, 1 a Text, 6 a Radio and 8 an Option.
    // The refusals cover a wrong kind for the target, an id that is no item, and the bare base
    // panel, which gives no text.
    struct Case {
        int kindIndex;
        TDropTarget target;
        int id;
        const char* refusal;  // nullptr: taken
    } refused[] = {
        {6, kDropCell, 6, "ドロップ不可（ラジオグループ以外）"},
        {8, kDropCell, 6, "ドロップ不可（選択項目以外）"},
        {1, kDropRdGrp, 7, "ドロップ不可（ラジオボタン以外）"},
        {6, kDropRdGrp, 0, "Invalid RadioGroup"},
        {6, kDropSelect, 10, "ドロップ不可（選択肢以外）"},
        {8, kDropSelect, 0, "Invalid 選択項目"},
        {1, kDropBase, 0, ""},
    };
    const TEntryModel before = doc.Model();
    for (const Case& c : refused) {
        std::string message;
        EXPECT_FALSE(mouse->DropNewItem(doc, c.kindIndex, c.target, c.id, 20, 20, 0, message)) << c.refusal;
        EXPECT_EQ(c.refusal, message);
    }
    // Checked once after the whole table: a single refusal that left a trace would break the
    // equality.
    EXPECT_TRUE(before == doc.Model());

    // A Text dropped at the right end of cell 6 goes to the end of the entry.
    std::string message;
    const std::string cell6 = Members(doc.Model(), 6);
    // The fixture has 15 items, so the new one gets number 16. At x 295 it lands behind the cell's
    // other members.
    ASSERT_TRUE(mouse->DropNewItem(doc, 1, kDropCell, 6, 295, 70, 0, message)) << message;
    EXPECT_EQ(16, doc.Model().glCount);
    EXPECT_EQ("Text", Item(16)[FM_TYPE]);
    EXPECT_EQ("2", Item(16)[FM_GYOU]);
    EXPECT_EQ("1", Item(16)[FM_RETSU]);
    EXPECT_EQ(cell6 + "16;", Members(doc.Model(), 6));
    ASSERT_NE(nullptr, layout->ControlOfItem(16));
    EXPECT_EQ(6, layout->ControlOfItem(16)->cell);

    // A Label dropped left of the Text in cell 5 takes its place before it.
    ASSERT_TRUE(mouse->DropNewItem(doc, 0, kDropCell, 5, 301, 2, 0, message)) << message;
    EXPECT_EQ("17;2;3;10;11;", Members(doc.Model(), 5));
    // Above the layout: the title area.
    ASSERT_TRUE(mouse->DropNewItem(doc, 0, kDropCell, 1, 10, -5, 0, message)) << message;
    EXPECT_EQ("TOP", Item(18)[FM_GYOU]);

    // A Radio joins the radio group after its last member.
    ASSERT_TRUE(mouse->DropNewItem(doc, 6, kDropRdGrp, 7, 0, 0, 0, message)) << message;
    EXPECT_EQ("Radio", Item(10)[FM_TYPE]);
    EXPECT_EQ(Item(9)[FM_HAICHI], Item(10)[FM_HAICHI]);
    // 15 items plus the four accepted drops.
    EXPECT_EQ(19, doc.Model().glCount);
    // An Option joins the Select (now item 11) after its option.
    ASSERT_EQ("Select", Item(11)[FM_TYPE]);
    // The Select is now 11 and its option 12, so the new Option becomes 13. Both then show up as
    // choices of the one control.
    ASSERT_TRUE(mouse->DropNewItem(doc, 8, kDropSelect, 11, 0, 0, 0, message)) << message;
    EXPECT_EQ("Option", Item(13)[FM_TYPE]);
    EXPECT_EQ(Item(12)[FM_HAICHI], Item(13)[FM_HAICHI]);
    EXPECT_EQ(2u, layout->ControlOfItem(11)->choices.size());
}

// Index 2 and source 4 belong together: item 4 is a Memo. The copy takes its texts but not its
// relation, which stays empty.
TEST_F(Mouse, CopyDropCopiesThePressedItem) {
    std::string message;
    ASSERT_TRUE(mouse->DropNewItem(doc, 2, kDropCell, 4, 250, 10, 4, message)) << message;
    const TArFormData& copy = Item(16);
    EXPECT_EQ("Memo", copy[FM_TYPE]);
    for (int c : {FM_VALUE, FM_INIT, FM_CONT, FM_ZOKUSEI}) EXPECT_EQ(Item(4)[static_cast<std::size_t>(c)], copy[static_cast<std::size_t>(c)]);
    EXPECT_EQ("", copy[FM_KANREN]);
    // Row and column come from the cell dropped on, 4, not from the source, which stays listed in
    // cell 6.
    EXPECT_EQ("1", copy[FM_GYOU]);
    EXPECT_EQ("1", copy[FM_RETSU]);
    EXPECT_TRUE(ExstsMember(16, Members(doc.Model(), 4)));
    EXPECT_TRUE(ExstsMember(4, Members(doc.Model(), 6)));
}

TEST_F(Mouse, ImageDropCopiesOnceAndRefusesAClash) {
    const std::string images = root + "/User/Guest/Images";
    const std::string other = tmp / "pictures";
    pfs::MakeDirs(other);
    ASSERT_TRUE(pfs::WriteFileAtomic(other + "/car.png", "PNG-1"));
    std::string message, data;

    // The picture's size travels into the new item: width 32 as FM_INIT and height 24 as FM_CONT.
    ASSERT_TRUE(mouse->DropImage(doc, images, other + "/car.png", 32, 24, 6, 295, 70, message)) << message;
    ASSERT_TRUE(pfs::ReadFile(images + "/car.png", data));
    EXPECT_EQ("PNG-1", data);
    EXPECT_EQ("Image", Item(16)[FM_TYPE]);
    EXPECT_EQ("car.png", Item(16)[FM_VALUE]);
    EXPECT_EQ("32", Item(16)[FM_INIT]);
    EXPECT_EQ("24", Item(16)[FM_CONT]);
    EXPECT_TRUE(ExstsMember(16, Members(doc.Model(), 6)));

    // The identical file again: reused.
    ASSERT_TRUE(mouse->DropImage(doc, images, other + "/car.png", 0, 0, 6, 295, 70, message)) << message;
    EXPECT_EQ(17, doc.Model().glCount);
    // A different picture of the same name: refused, nothing changes.
    ASSERT_TRUE(pfs::WriteFileAtomic(other + "/car.png", "PNG-2"));
    EXPECT_FALSE(mouse->DropImage(doc, images, other + "/car.png", 0, 0, 6, 295, 70, message));
    EXPECT_NE(std::string::npos, message.find("car.png"));
    ASSERT_TRUE(pfs::ReadFile(images + "/car.png", data));
    EXPECT_EQ("PNG-1", data);
    EXPECT_EQ(17, doc.Model().glCount);
    // A copy that fails makes no item.
    EXPECT_FALSE(mouse->DropImage(doc, other + "/car.png/x", other + "/car.png", 0, 0, 6, 295, 70, message));
    EXPECT_NE(std::string::npos, message.find("car.png"));
    EXPECT_EQ(17, doc.Model().glCount);
    // A picture of the image folder itself is used as it is.
    ASSERT_TRUE(pfs::WriteFileAtomic(images + "/own.png", "PNG-3"));
    // The picture's folder equals the image folder, so the copy step is skipped. Its number 18
    // shows that the two refusals before used none up.
    ASSERT_TRUE(mouse->DropImage(doc, images, images + "/own.png", 0, 0, 4, 250, 10, message)) << message;
    EXPECT_EQ("own.png", Item(18)[FM_VALUE]);
}

TEST_F(Mouse, PickedChoiceMarksExactlyTheEqualOptions) {
    // The Select (10) gets three options: "りんご" (11), "みかん", "りんご".
    std::string message;
    // Both drops go to Select 10, whose option run grows from item 11 to 11, 12 and 13.
    for (int k = 0; k < 2; ++k) ASSERT_TRUE(mouse->DropNewItem(doc, 8, kDropSelect, 10, 0, 0, 0, message)) << message;
    for (int i : {12, 13}) doc.Model().arForm[static_cast<std::size_t>(i)][FM_VALUE] = i == 12 ? "みかん" : "りんご";
    // Marked beforehand, so that the test sees the mark being taken away and not just left out.
    doc.Model().arForm[12][FM_INIT] = "on";
    ASSERT_EQ("Option", Item(13)[FM_TYPE]);
    ASSERT_EQ("Image", Item(14)[FM_TYPE]);
    // A marker in the first row after the options: if the loop ran on, it would be emptied or set
    // to "on".
    doc.Model().arForm[14][FM_INIT] = "x";
    mouse->ComboBox1Select(10, "りんご");
    EXPECT_EQ("りんご", Item(10)[FM_VALUE]);
    EXPECT_EQ("on", Item(11)[FM_INIT]);
    EXPECT_EQ("", Item(12)[FM_INIT]);
    EXPECT_EQ("on", Item(13)[FM_INIT]);
    EXPECT_EQ("x", Item(14)[FM_INIT]);  // past the options
}

// An entry of Text items with the given relations and a list button.
TEntryModel ListEntry(const std::vector<std::string>& relations, const std::string& buttonRelation) {
    // The relations become items 1 to n and the button item n + 1, so a single relation puts the
    // button at 2. Row 0 stays unused.
    TEntryModel m;
    int i = 0;
    for (const std::string& r : relations) {
        TArFormData& f = m.arForm[static_cast<std::size_t>(++i)];
        f[FM_TYPE] = "Text";
        f[FM_KANREN] = r;
        f[FM_GYOU] = f[FM_RETSU] = "1";
    }
    TArFormData& b = m.arForm[static_cast<std::size_t>(++i)];
    b[FM_TYPE] = "Submit";
    // Attribute "10" together with the relation "%LAST" makes this the list button; the tests
    // below spoil one or the other.
    b[FM_ZOKUSEI] = "10";
    b[FM_KANREN] = buttonRelation;
    b[FM_GYOU] = "LAST";
    b[FM_RETSU] = "LAST";
    m.glCount = i;
    m.curTDNumber = 0;
    return m;
}

TEST(DataListRow, NoneWithoutAListButton) {
    // The attribute fits and the relation does not; the second half turns this round. Neither
    // alone may produce a row.
    EXPECT_TRUE(IchiranListButton(ListEntry({"%a"}, "%OTHER")).boxes.empty());
    TEntryModel m = ListEntry({"%a"}, "%OTHER");
    m.arForm[2][FM_ZOKUSEI] = "1";
    m.arForm[2][FM_KANREN] = "%LAST";
    // 0 stands for no button, as items count from 1.
    EXPECT_EQ(0, IchiranListButton(m).button);
}

TEST(DataListRow, HeadingsLinesAndUnlistedColumns) {
    TEntryModel m = ListEntry({"%a", "%b", "%c", "%d"}, "%LAST");
    // Three titles for four columns: the fourth falls back to its relation without the percent
    // sign, "d".
    m.props.SetValue(3, "Header", "甲;乙;丙");
    // Column 2 is left out of the list; 9 is beyond the last column and must do no harm.
    m.props.SetValue(3, "NoList", "2;9;");
    m.props.SetValue(3, "HeadColor", "#ff0000");
    const TDataListRow row = IchiranListButton(m);
    EXPECT_EQ(5, row.button);
    ASSERT_EQ(4, row.headings);
    ASSERT_EQ(6u, row.boxes.size());
    const char* texts[] = {"甲", "乙", "丙", "d"};
    for (int k = 0; k < 4; ++k) {
        const TDataListBox& b = row.boxes[static_cast<std::size_t>(k)];
        EXPECT_EQ(texts[k], b.text);
        EXPECT_EQ("0", b.hint);
        EXPECT_EQ(k + 1, b.item);
        // The headings stand 83 apart from 5 on: 5, 88, 171 and 254.
        EXPECT_EQ(k * 83 + 5, b.rect.left);
        EXPECT_EQ(k != 1, b.listed);
        // The unlisted column is grey in place of the heading colour. "#ff0000" becomes 0x0000FF
        // because red is the low byte of the colour value.
        EXPECT_EQ(k == 1 ? 0x808080u : 0x0000FFu, b.color) << k;
    }
    const TDataListBox& l1 = row.boxes[4];
    const TDataListBox& l2 = row.boxes[5];
    EXPECT_EQ("1", l1.hint);
    EXPECT_EQ("2", l2.hint);
    EXPECT_EQ(5, l1.rect.left);
    // Comes to 324: from 5 to 329, five short of the right end of the last heading, 254 + 80 =
    // 334.
    EXPECT_EQ(3 * 83 + 5 + 80 - 5 - 5, l1.rect.width);
    EXPECT_EQ(32, l1.rect.top);
    EXPECT_EQ(54, l2.rect.top);

    // The layout builds the row in its bottom panel.
    TFixedMeasurer fm;
    TDesignLayout l(m, fm);
    ASSERT_TRUE(l.Designlayout());
    EXPECT_EQ(6u, l.Result().dataList.boxes.size());
    // The left value 88 in the dump is the second heading of the row computed above, 1 * 83 + 5.
    EXPECT_NE(std::string::npos, DumpLayout(l.Result()).find("list 0 88,10 80x20 808080 unlisted \"乙\""));
}

// The way back: boxes edited in the row are written to the properties and read again.
TEST(DataListRow, HiddenColumnsGoToNoList) {
    TEntryModel m = ListEntry({"%a", "%b", "%c"}, "%LAST");
    TDataListRow row = IchiranListButton(m);
    const char* titles[] = {"A", "B", "C"};
    for (int k = 0; k < 3; ++k) row.boxes[static_cast<std::size_t>(k)].text = titles[k];
    row.boxes[1].listed = false;
    ChangeNoList(m, row);
    // The unlisted column keeps an empty place, so "C" is still read as the third title.
    EXPECT_EQ("A;;C;", m.props.Value(3, "Header"));
    EXPECT_EQ("2;", m.props.Value(3, "NoList"));
    // A ";" typed into a heading would shift every later title.
    row.boxes[1].listed = true;
    row.boxes[0].text = "A;1";
    ChangeNoList(m, row);
    // "A;1" loses its ";" and becomes "A1". "B" returns because the box kept its text while it was
    // unlisted.
    EXPECT_EQ("A1;B;C;", m.props.Value(3, "Header"));
    EXPECT_EQ("", m.props.Value(3, "NoList"));
    // Reading the properties again gives the title as stored, which shows that both directions
    // count columns alike.
    EXPECT_EQ("A1", IchiranListButton(m).boxes[0].text);
}

}  // namespace
