// Member lists, table structure edits and button linkage on small models.
#include <gtest/gtest.h>

#include "sitebuilder/designer/model/FuTable.h"

namespace {

// The first entry becomes item 1, since record 0 holds the table's size and glCount does not count
// it.
TEntryModel Items(const std::vector<std::pair<const char*, std::pair<const char*, const char*>>>& rows) {
    TEntryModel m;
    m.glCount = static_cast<int>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        m.arForm[i + 1][FM_TYPE] = rows[i].first;
        m.arForm[i + 1][FM_GYOU] = rows[i].second.first;
        m.arForm[i + 1][FM_RETSU] = rows[i].second.second;
    }
    return m;
}
// curTDNumber covers cell 4 alone; a test that renumbers lists in further cells raises it first.
TEntryModel Texts(int n) {
    TEntryModel m;
    m.glCount = n;
    for (int i = 1; i <= n; ++i) m.arForm[static_cast<std::size_t>(i)][FM_TYPE] = "Text";
    m.curTDNumber = 1;
    return m;
}
std::string List(const TEntryModel& m, int cell) { return FixedText(m.arTDParm[static_cast<std::size_t>(cell)].sMember); }

TEST(MemberList, AddRemoveAndRenumber) {
    TEntryModel m = Texts(30);
    m.arForm[7][FM_TYPE] = "Radio";
    m.arForm[8][FM_TYPE] = "Option";
    TEditNotes notes;
    AddItemTDMember(m, 2, 4, notes);
    AddItemTDMember(m, 2, 4, notes);  // already listed
    AddItemTDMember(m, 7, 4, notes);  // a Radio is never a member
    AddItemTDMember(m, 8, 4, notes);
    EXPECT_EQ("2;", List(m, 4));
    KaijoTDMember(m, 2, 4);
    EXPECT_EQ("", List(m, 4));

    // Compressing 3 removes it and lowers the numbers above it: 2;3;-;5; gives 2;-;4;. A break
    // left at the front or beside another one goes too. Moving 5 behind 2 turns 5 into 3, 3 into 4
    // and 4 into 5, while the tokens keep their places. 31 lies beyond the 30 items and is
    // dropped.
    struct Case { const char* before; int op; int a; int b; const char* after; };
    // op 0 compress a, 1 expand a, 2 move a behind b
    for (const Case& c : {Case{"2;3;-;5;", 0, 3, 0, "2;-;4;"}, Case{"3;-;5;", 0, 3, 0, "4;"},
                          Case{"2;-;3;-;4;", 0, 3, 0, "2;-;3;"}, Case{"2;-;5;-;", 1, 2, 0, "2;-;6;-;"},
                          Case{"1;2;3;4;5;", 2, 5, 2, "1;2;4;5;3;"}, Case{"5;-;2;", 2, 5, 2, "3;-;2;"},
                          Case{"2;31;-;5;", 2, 5, 2, "2;-;3;"}}) {
        // A fresh copy per case, so no case starts from the list another one left.
        TEntryModel k = m;
        SetFixedString(c.before, k.arTDParm[4].sMember);
        TEditNotes n;
        if (c.op == 0) CompressMemberList(k, c.a, n);
        if (c.op == 1) ExpandMemberList(k, c.a, n);
        if (c.op == 2) MoveMemberNumber(k, c.a, c.b, n);
        EXPECT_EQ(c.after, List(k, 4)) << c.before << " op " << c.op;
    }
}

TEST(MemberList, FiftyBytesAndDropPositions) {
    TEntryModel m = Texts(30);
    TEditNotes notes;
    // "10;" .. "25;" is 48 bytes; item 26 does not fit, nor does item 27.
    for (int i = 10; i <= 27; ++i) AddItemTDMember(m, i, 5, notes);
    EXPECT_EQ(48u, List(m, 5).size());
    EXPECT_FALSE(ExstsMember(26, List(m, 5)));
    // Items 26 and 27 would both bring the list to 51 bytes, yet the cell is noted once.
    ASSERT_EQ(1u, notes.lines.size());
    EXPECT_NE(std::string::npos, notes.lines[0].find("gNum:5"));
    // An expansion that passes 50 bytes drops whole tokens from the end.
    m.curTDNumber = 4;
    // These 17 numbers take exactly 50 bytes. Raised by one, 9 becomes 10 and the list needs 51,
    // so the last token, 26;, falls away.
    SetFixedString("9;10;11;12;13;14;15;16;17;18;19;20;21;22;23;24;25;", m.arTDParm[5].sMember);
    TEditNotes n2;
    ExpandMemberList(m, 1, n2);
    EXPECT_EQ("10;11;12;13;14;15;16;17;18;19;20;21;22;23;24;25;", List(m, 5));
    ASSERT_EQ(1u, n2.lines.size());
    EXPECT_NE(std::string::npos, n2.lines[0].find("gNum:5"));

    // A drop: before the item right of the point, or after a line above it.
    TEntryModel d = Texts(5);
    SetFixedString("1;2;", d.arTDParm[5].sMember);
    // Indexed by item number. Items 1 and 2 stand side by side and both end at 10 + 20 = 30; item
    // 3, the one dropped, has no position.
    std::vector<TArPos> pos(6);
    for (auto& p : pos) p.fill(-1);
    pos[1][PS_SX] = 5, pos[1][PS_SY] = 10, pos[1][PS_HEI] = 20;
    pos[2][PS_SX] = 60, pos[2][PS_SY] = 10, pos[2][PS_HEI] = 20;
    struct Drop { int left, top; const char* after; };
    // Left 30 lies between the lefts 5 and 60, and left 100 is right of both. Top 50 is below both
    // items, which opens a new line because the cell number is above 4 and first is false.
    for (const Drop& c : {Drop{30, 12, "1;3;2;"}, Drop{100, 12, "1;2;3;"}, Drop{0, 50, "1;2;-;3;"}}) {
        TEntryModel k = d;
        TEditNotes n;
        SankaTDMember(k, pos, false, 3, 5, c.left, c.top, n);
        EXPECT_EQ(c.after, List(k, 5)) << c.left << "," << c.top;
    }
}

// Items 1 to 4 belong to cells 4 to 7. The layout is constructed from the model and the editor
// from both, so the members must be declared in this order.
class Table : public ::testing::Test {
protected:
    TFixedMeasurer fm;
    // 2 x 2 with one item per cell and a colour in cell 6.
    TEntryModel m = Items({{"Text", {"1", "1"}}, {"Text", {"1", "2"}}, {"Text", {"2", "1"}}, {"Text", {"2", "2"}}});
    TDesignLayout l{m, fm};
    TTableEdit t{m, l};
    void SetUp() override {
        // Items() sets no member lists and no cell count, so the layout has to run before an edit
        // can use them.
        ASSERT_TRUE(l.Designlayout());
        SetFixedString("red", m.arTDParm[6].bgcolor);
    }
};

TEST_F(Table, InsertAndDeleteRowsAndColumns) {
    std::string msg;
    t.spGyou = 1;
    t.spRetsu = 1;
    // Row 2 becomes row 3: cells 6 and 7 move to 8 and 9 with their members and colour, and the
    // new row takes the numbers 6 and 7.
    ASSERT_TRUE(t.UpdateTable(true, 1, 1, msg)) << msg;
    EXPECT_EQ(3, l.SpTate());
    EXPECT_EQ(6, m.curTDNumber);
    EXPECT_EQ("3", m.arForm[3][FM_GYOU]);
    EXPECT_EQ("3", m.arForm[4][FM_GYOU]);
    EXPECT_EQ("1", m.arForm[1][FM_GYOU]);
    EXPECT_EQ("3;", List(m, 8));
    EXPECT_EQ("4;", List(m, 9));
    EXPECT_EQ("red", FixedText(m.arTDParm[8].bgcolor));
    for (int c : {6, 7}) {
        EXPECT_EQ("", List(m, c));
        EXPECT_EQ(1, m.arTDParm[static_cast<std::size_t>(c)].rowspan);
        EXPECT_EQ(1, m.arTDParm[static_cast<std::size_t>(c)].colspan);
    }
    EXPECT_EQ("3", m.arForm[0][FM_GYOU]);
    // The empty row 2 can be deleted again; row 1 holds items.
    t.spGyou = 1;
    EXPECT_FALSE(t.UpdateTable(true, 2, 1, msg));
    t.spGyou = 2;
    ASSERT_TRUE(t.UpdateTable(true, 2, 1, msg)) << msg;
    EXPECT_EQ("2", m.arForm[3][FM_GYOU]);
    EXPECT_EQ("3;", List(m, 6));

    // Columns behind the first and behind the last.
    for (int at : {1, 2}) {
        TEntryModel k = m;
        TDesignLayout lk(k, fm);
        // This layout object has not laid out the copied model, so its size is set by hand.
        lk.SpTate() = 2;
        lk.SpYoko() = 2;
        TTableEdit tk(k, lk);
        tk.spGyou = 1;
        tk.spRetsu = at;
        ASSERT_TRUE(tk.UpdateTable(false, 1, 2, msg));
        EXPECT_EQ(3, lk.SpYoko());
        EXPECT_EQ("1", k.arForm[1][FM_RETSU]);
        // Behind column 1, item 2 shifts to column 3, which is cell 6; behind column 2 it stays in
        // cell 5. Item 3 lands in (2-1)*3+1+3 = 7 both times, because the longer first row pushes
        // the second one on.
        EXPECT_EQ(at == 1 ? "3" : "2", k.arForm[2][FM_RETSU]);
        EXPECT_EQ("2;", List(k, at == 1 ? 6 : 5));
        EXPECT_EQ("3;", List(k, 7));
        EXPECT_EQ("", List(k, at == 1 ? 5 : 6));
    }

    // 296 cells at most.
    l.SpTate() = 16;
    // 16 x 18 makes 288 cells, which fits; one more row would make 306.
    l.SpYoko() = 18;
    t.spGyou = 1;
    EXPECT_FALSE(t.UpdateTable(true, 1, 1, msg));
    EXPECT_NE(std::string::npos, msg.find("行列MAX Limit Over"));
    EXPECT_EQ(16, l.SpTate());
}

TEST_F(Table, MergeAndSplit) {
    std::string msg;
    t.spGyou = 1;
    t.spRetsu = 1;
    // Cell 4 takes in cell 6 below it, so item 3 gets row 1 and its entry changes lists.
    ASSERT_TRUE(t.KetsugouTable(1, true, msg));
    EXPECT_EQ(2, m.arTDParm[4].rowspan);
    EXPECT_EQ("1", m.arForm[3][FM_GYOU]);
    EXPECT_EQ("1;3;", List(m, 4));
    EXPECT_EQ("", List(m, 6));
    // At the last row a further merge is refused.
    EXPECT_FALSE(t.KetsugouTable(1, true, msg));
    EXPECT_EQ(2, m.arTDParm[4].rowspan);
    // A split of a spanned cell shrinks it.
    ASSERT_TRUE(t.GyouBunkatsu(msg));
    EXPECT_EQ(1, m.arTDParm[4].rowspan);
    // A split of a cell with span 1 inserts a column and widens the others
    // of its column.
    t.spRetsu = 2;
    // With three columns, row 2, column 2 is cell 8 and no longer 7.
    ASSERT_TRUE(t.RestuBunkatsu(msg)) << msg;
    EXPECT_EQ(3, l.SpYoko());
    EXPECT_EQ(1, m.arTDParm[5].colspan);   // (1,2) the split cell
    EXPECT_EQ(2, m.arTDParm[8].colspan);   // (2,2) of the same column
}

TEST(Linkage, CheckedLinesAndOptionText) {
    TEntryModel m = Items({{"Submit", {"1", "1"}}, {"Submit", {"1", "1"}}, {"Text", {"1", "1"}}, {"Submit", {"1", "1"}}});
    m.arForm[1][FM_OPTION] = "pay;4";
    m.arForm[2][FM_KANREN] = "%pay";
    m.arForm[2][FM_VALUE] = "支払";
    m.arForm[4][FM_VALUE] = "取消";
    const auto lines = OptionRendou(m, 1);
    // Item 1 is the one being linked and item 3 is a Text, so two lines remain. Item 2 is ticked
    // through its name, item 4 through its number.
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(" 2 支払           %pay", lines[0].text);
    EXPECT_TRUE(lines[0].checked);
    EXPECT_TRUE(lines[1].checked);
    struct Case { bool on; const char* line; const char* before; const char* after; };
    // A line with a %name enters the option under that name, one without it under its number.
    // Unticking 7 takes out both of its entries.
    for (const Case& c : {Case{true, " 2 支払           %pay", "", "pay"}, Case{true, " 7 取消           ", "pay", "pay;7"},
                          Case{false, " 7 取消", "7;pay;7", "pay"}, Case{false, " 2 a %pay", "pay;7", "7"}})
        EXPECT_EQ(c.after, RendouCheckToOption(c.on, c.line, c.before)) << c.line;
}

TEST(TableButtons, DeleteOnlyForFreeRowsAndColumns) {
    TEntryModel m = Items({{"Text", {"1", "2"}}});
    bool rowFree = false, columnFree = false;
    TTableButtons b;
    // Row and column are judged apart: the item at row 1, column 2 blocks the column but leaves
    // row 2 free.
    GaitouItemExists(m, "2", "2", rowFree, columnFree, &b);
    EXPECT_TRUE(b.deleteRow);
    EXPECT_FALSE(b.deleteColumn);
    SetTableButtonState(b, true);
    EXPECT_TRUE(b.cellButtons && b.structureButtons);
}

}  // namespace
