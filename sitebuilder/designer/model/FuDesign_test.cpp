// The layout computation on the fixture entry Guest/Order and on small
// hand-made entries, with a fixed-width text measurer.
#include <gtest/gtest.h>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "shared/core/EntryRead.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/designer/model/DesignDialog.h"
#include "sitebuilder/designer/model/EntryDoc.h"
#include "sitebuilder/designer/model/FuDesign.h"
#include "sitebuilder/designer/model/FuTable.h"
#include "sitebuilder/designer/model/OrderFixture.h"

namespace {

class Layout : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "root";
    TFixedMeasurer measurer;

    void SetUp() override {
        pfs::MakeDirs(root + "/User/Guest/Images");
        std::string failed;
        ASSERT_TRUE(CopyOrderFixture(root, failed)) << failed;
    }
    void ReadOrder(TEntryDoc& doc) {
        std::string message;
        ASSERT_TRUE(doc.EntryRead("Guest", "Order", message)) << message;
    }
    void Inputs(TDesignLayout& l) {
        l.In().imageDir = root + "/User/Guest/Images";
        l.In().dataDir = root + "/User/Guest/Data";
    }
};

// A model of `n` items of one kind (columns 2, 4, 5, 6, 8, 9 as given).
struct Row {
    const char* kind;
    const char* value;
    const char* init;
    const char* cont;
    const char* row;
    const char* column;
};
TEntryModel Make(const std::vector<Row>& rows) {
    TEntryModel m;
    m.glCount = static_cast<int>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        TArFormData& r = m.arForm[i + 1];
        r[FM_TYPE] = rows[i].kind;
        r[FM_VALUE] = rows[i].value;
        r[FM_INIT] = rows[i].init;
        r[FM_CONT] = rows[i].cont;
        r[FM_GYOU] = rows[i].row;
        r[FM_RETSU] = rows[i].column;
    }
    m.curTDNumber = 0;
    return m;
}

TEST_F(Layout, GoldenDumpOfTheFixture) {
    TEntryDoc doc(0);
    ReadOrder(doc);
    TDesignLayout a(doc.Model(), measurer);
    Inputs(a);
    ASSERT_TRUE(a.Designlayout());
    const std::string dump = DumpLayout(a.Result());
    // The golden file is UTF-8 so that it can be read.
    std::string golden;
    ASSERT_TRUE(pfs::ReadFile(KEL_TESTDATA "/Order.layout", golden));
    EXPECT_EQ(golden, enc::ToUtf8Lossy(dump)) << enc::ToUtf8Lossy(dump);
    // A second computation over the same model gives the same result.
    ASSERT_TRUE(a.Designlayout());
    EXPECT_EQ(dump, DumpLayout(a.Result()));
}

const TLayoutControl* Of(const TDesignLayout& l, int item) { return l.ControlOfItem(item); }

TEST(LayoutModel, NumberingAndTableSize) {
    TFixedMeasurer fm;
    // Hidden items never enlarge the table; "3-2" counts as row 3; TOP, LAST,
    // BOTTOM, "0" and negative rows stay outside.
    TEntryModel m = Make({{"Text", "a", "", "", "3-2", "1"},
                          {"Text", "b", "", "", "1", "2"},
                          {"Text", "h", "", "", "9", "9"},
                          {"Text", "t", "", "", "TOP", ""},
                          {"Text", "l", "", "", "LAST", ""},
                          {"Text", "o", "", "", "BOTTOM", ""},
                          {"Text", "z", "", "", "0", ""},
                          {"Text", "n", "", "", "-1", ""}});
    m.arForm[3][FM_HIDE] = "on";
    TDesignLayout l(m, fm);
    ASSERT_TRUE(l.Designlayout());
    EXPECT_EQ(3, l.SpTate());
    EXPECT_EQ(2, l.SpYoko());
    EXPECT_EQ(6, m.curTDNumber);
    struct Case { int item; int cell; int parent; };
    // A row "3-2" that reaches the layout unconverted is no table cell.
    for (const Case& c : {Case{1, 3, kParentLast}, Case{2, 5, kParentBase}, Case{4, 1, kParentTitle},
                          Case{5, 2, kParentLast}, Case{6, 3, kParentLast}, Case{7, 0, kParentSide},
                          Case{8, -1, kParentBase}}) {
        const TLayoutControl* ctl = Of(l, c.item);
        ASSERT_NE(nullptr, ctl) << c.item;
        EXPECT_EQ(c.cell, ctl->cell) << c.item;
        EXPECT_EQ(c.parent, ctl->parent) << c.item;
    }
    EXPECT_EQ(nullptr, Of(l, 3));  // hidden and in no member list
    EXPECT_TRUE(l.Result().valid) << l.Result().status;

    // An entry without size gets a 1 x 1 table.
    TEntryModel one = Make({{"Text", "t", "", "", "TOP", ""}});
    TDesignLayout l1(one, fm);
    ASSERT_TRUE(l1.Designlayout());
    EXPECT_EQ(1, one.curTDNumber);
    ASSERT_EQ(1u, l1.Result().cells.size());
    EXPECT_EQ(4, l1.Result().cells[0].cell);
}

// An item added after the member lists were made (by the item list or the
// quick edit) joins the cell its row and column name, in item order, and is
// laid out; hidden items, radios and options stay out of the lists.
TEST(LayoutModel, AnItemAddedLaterJoinsItsCellInItemOrder) {
    TFixedMeasurer fm;
    TEntryModel m = Make({{"Text", "a", "", "", "1", "1"}, {"Text", "b", "", "", "1", "1"}, {"Text", "c", "", "", "2", "1"}});
    ASSERT_TRUE(TDesignLayout(m, fm).Designlayout());
    ASSERT_EQ("1;2;", FixedText(m.arTDParm[4].sMember));
    ASSERT_EQ("3;", FixedText(m.arTDParm[5].sMember));

    // Item 2 left out of its list (an insertion before the lists knew it),
    // items 4 to 7 appended: one in the first cell, one hidden, a radio and
    // one in a new row below the table.
    SetFixedString("1;", m.arTDParm[4].sMember);
    m.glCount = 7;
    const Row more[4] = {{"Text", "d", "", "", "1", "1"}, {"Text", "h", "", "", "2", "1"},
                         {"Radio", "r", "", "", "2", "1"}, {"Memo", "m", "", "", "3", "1"}};
    for (int k = 0; k < 4; ++k) {
        TArFormData& r = m.arForm[static_cast<std::size_t>(4 + k)];
        r[FM_TYPE] = more[k].kind;
        r[FM_VALUE] = more[k].value;
        r[FM_GYOU] = more[k].row;
        r[FM_RETSU] = more[k].column;
    }
    m.arForm[5][FM_HIDE] = "on";
    TDesignLayout l(m, fm);
    ASSERT_TRUE(l.Designlayout());
    EXPECT_EQ("1;2;4;", FixedText(m.arTDParm[4].sMember));
    EXPECT_EQ("3;", FixedText(m.arTDParm[5].sMember));
    EXPECT_EQ("7;", FixedText(m.arTDParm[6].sMember));
    for (int item : {2, 4, 7}) {
        const TLayoutControl* c = Of(l, item);
        ASSERT_NE(nullptr, c) << item;
        EXPECT_EQ(item == 7 ? 6 : 4, c->cell) << item;
    }
    EXPECT_EQ(nullptr, Of(l, 5));
    EXPECT_TRUE(l.Result().valid) << l.Result().status;
}

TEST(LayoutModel, ValidCheckMessages) {
    TFixedMeasurer fm;
    TEntryModel m = Make({{"Text", "a", "", "", "1", "1"}, {"Text", "b", "", "", "1", "2"}, {"Text", "c", "", "", "TOP", ""}});
    TDesignLayout l(m, fm);
    ASSERT_TRUE(l.Designlayout());
    std::string msg;
    EXPECT_TRUE(l.ValidCheck(msg));
    struct Case { const char* list4; const char* list5; const char* expect; };
    for (const Case& c : {Case{"1;", "2;1;", "Invalid Member(ダブり) [1]"}, Case{"1;", "2;", ""},
                          Case{"1;2;", "", "メンバーアンマッチ ix:2 gNum:4"}, Case{"1;9;", "2;", "Invalid Member ix:9 gNum:4"}}) {
        TEntryModel k = m;
        SetFixedString(c.list4, k.arTDParm[4].sMember);
        SetFixedString(c.list5, k.arTDParm[5].sMember);
        TDesignLayout v(k, fm);
        v.In().oldTD = true;
        v.Designlayout();
        std::string text;
        EXPECT_EQ(std::string(c.expect).empty(), v.ValidCheck(text)) << c.list4;
        EXPECT_EQ(c.expect, text) << c.list4;
    }
}

TEST(LayoutModel, ControlSizes) {
    TFixedMeasurer fm;
    TEntryModel m = Make({{"Text", "a", "x", "", "1", "1"},
                          {"Text", "b", "20", "", "2", "1"},
                          {"Select", "s", "", "", "3", "1"},
                          {"Select", "t", "", "", "4", "1"},
                          {"Option", "123456789012", "", "", "4", "1"},
                          {"RdGrp", "", "2", "", "5", "1"},
                          {"Radio", "a", "", "", "5", "1"},
                          {"Radio", "b", "", "", "5", "1"},
                          {"Radio", "c", "", "", "5", "1"}});
    TDesignLayout l(m, fm);
    ASSERT_TRUE(l.Designlayout());
    EXPECT_EQ(107, Of(l, 1)->rect.width);
    EXPECT_EQ(110, Of(l, 2)->rect.width);
    EXPECT_EQ(60, Of(l, 3)->rect.width);
    EXPECT_EQ(84, Of(l, 4)->rect.width);
    // The running x of the Select's cell grew by 24 more: its column is 24
    // wider (both columns get their running x + 10).
    EXPECT_EQ(40, l.ArPos()[4][PS_WID]);
    const TLayoutControl* box = Of(l, 6);
    EXPECT_EQ(100, box->rect.width);
    EXPECT_EQ(44, box->rect.height);
    // Two radios on the first line, one on the second.
    EXPECT_EQ(Of(l, 7)->rect.top, Of(l, 8)->rect.top);
    EXPECT_EQ(Of(l, 7)->rect.top + 15, Of(l, 9)->rect.top);
    EXPECT_EQ(kParentGroupBox, Of(l, 9)->parent);
}

TEST(LayoutModel, SelectGrowsItsCellBy24) {
    TFixedMeasurer fm;
    for (bool withOption : {false, true}) {
        std::vector<Row> rows = {{"Select", "s", "", "", "1", "1"}};
        if (withOption) rows.push_back({"Option", "123456789012", "", "", "1", "1"});
        TEntryModel m = Make(rows);
        TDesignLayout l(m, fm);
        ASSERT_TRUE(l.Designlayout());
        EXPECT_EQ(withOption ? 60 + 5 + 24 + 10 : 60 + 5 + 10, l.Result().cells[0].rect.width);
    }
}

TEST(LayoutModel, SpansAndRowHeights) {
    TFixedMeasurer fm;
    // 2 x 2, cell (1,1) spans two columns: the item in (1,2) gets no control.
    TEntryModel m = Make({{"Text", "a", "", "", "1", "1"}, {"Text", "b", "", "", "1", "2"}, {"Text", "c", "", "", "2", "2"}});
    m.arTDParm[4].colspan = 2;
    TDesignLayout l(m, fm);
    l.In().oldTD = true;
    m.curTDNumber = 4;
    SetFixedString("1;", m.arTDParm[4].sMember);
    SetFixedString("3;", m.arTDParm[7].sMember);
    ASSERT_TRUE(l.Designlayout());
    EXPECT_EQ(nullptr, Of(l, 2));
    EXPECT_EQ(4, m.arTDParm[5].proxy);
    const auto& cells = l.Result().cells;
    EXPECT_FALSE(cells[1].visible);
    EXPECT_EQ(cells[0].rect.width, m.arTDParm[4].iwid + cells[1].rect.width);

    // A 30-high item, a break and a 20-high item: placeY 30 + 10 + 30.
    TEntryModel h = Make({{"Memo", "", "2", "5", "1", "1"}, {"Text", "b", "", "", "1", "1"}});
    h.curTDNumber = 1;
    h.arTDParm[4].rowspan = h.arTDParm[4].colspan = 1;
    h.arForm[1][FM_INIT] = "2.5";  // not a number: memo defaults
    TDesignLayout lh(h, fm);
    lh.In().oldTD = true;
    lh.In().memoWidth = 100;
    lh.In().memoHeight = 30;
    SetFixedString("1;-;2;", h.arTDParm[4].sMember);
    ASSERT_TRUE(lh.Designlayout());
    // The size pass replaces placeY with the row height: the panel holds
    // both lines (70) and grew by 4.
    EXPECT_GE(lh.Result().cells[0].rect.height, 70);
    EXPECT_EQ(Of(lh, 1)->rect.top + 40, Of(lh, 2)->rect.top);

    // upSize with a 1 x 1 panel is dropped by the layout.
    TEntryModel u = Make({{"Text", "a", "", "", "1", "1"}});
    u.arTDParm[4].upSize = 1;
    u.arTDParm[4].iwid = 1;
    u.arTDParm[4].ihei = 1;
    TDesignLayout lu(u, fm);
    lu.In().oldTD = true;
    u.curTDNumber = 1;
    SetFixedString("1;", u.arTDParm[4].sMember);
    ASSERT_TRUE(lu.Designlayout());
    EXPECT_EQ(0, u.arTDParm[4].upSize);
}

TEST(LayoutModel, CenterAlignmentAndGrid) {
    TFixedMeasurer fm;
    TEntryModel m = Make({{"Text", "a", "", "", "1", "1"}});
    m.arTDParm[4].upSize = 1;
    m.arTDParm[4].iwid = 300;
    m.arTDParm[4].ihei = 40;
    m.curTDNumber = 1;
    SetFixedString("1;", m.arTDParm[4].sMember);
    m.props.SetValue(3, "Align", "CENTER");
    TDesignLayout l(m, fm);
    l.In().oldTD = true;
    l.In().viewWidth = 800;
    ASSERT_TRUE(l.Designlayout());
    EXPECT_EQ(250, l.Result().cells[0].rect.left);
    EXPECT_EQ(300, l.Result().cells[0].rect.width);
    EXPECT_TRUE(l.Result().cells[0].lowered);

    struct G { int v, grid, out; };
    for (const G& g : {G{23, 10, 20}, G{47, 10, 40}, G{55, 10, 50}, G{21, 10, 20}, G{7, 0, 7}})
        EXPECT_EQ(g.out, TDesignLayout::SnapToGrid(g.v, g.grid));
    const TRect before = Of(l, 1)->rect;
    l.AdjustGrid();  // grid off: nothing changes
    EXPECT_EQ(before, Of(l, 1)->rect);
    l.In().checkGrid = true;
    l.AdjustGrid();
    EXPECT_EQ(0, Of(l, 1)->rect.left % 10);
    EXPECT_EQ(20, Of(l, 1)->rect.height);
}

TEST(LayoutModel, ResizeCarriesOverAndStopsOnZeroSum) {
    TFixedMeasurer fm;
    TEntryModel m = Make({{"Text", "a", "", "", "1", "1"}, {"Text", "b", "", "", "1", "2"}, {"Text", "c", "", "", "2", "1"}});
    TDesignLayout l(m, fm);
    ASSERT_TRUE(l.Designlayout());
    TTDParm& c = m.arTDParm[4];
    c.iwid = 200;
    c.ihei = 60;
    c.upSize = 1;
    ASSERT_TRUE(l.ChangeTableSize(4));
    const auto& cells = l.Result().cells;
    EXPECT_EQ(200, cells[0].rect.width);
    EXPECT_EQ(60, cells[0].rect.height);
    EXPECT_EQ(60, cells[1].rect.height);  // same row
    EXPECT_EQ(200, cells[2].rect.width);  // same column
    EXPECT_EQ(200, cells[1].rect.left);

    // Remembered sizes of 0: no division, the pass stops.
    TEntryModel z = Make({{"Text", "a", "", "", "1", "1"}});
    TDesignLayout lz(z, fm);
    z.curTDNumber = 1;
    z.arTDParm[4].iwid = 50;
    z.arTDParm[4].ihei = 50;
    EXPECT_FALSE(lz.ChangeTableSize(4));
}

TEST(LayoutModel, RefusedTableAndMaxOverOncePerPass) {
    TFixedMeasurer fm;
    TEntryModel big = Make({{"Text", "a", "", "", "20", "20"}});
    TDesignLayout lb(big, fm);
    ASSERT_TRUE(lb.Designlayout());
    EXPECT_EQ(0, big.curTDNumber);
    EXPECT_TRUE(lb.Result().cells.empty());
    ASSERT_FALSE(lb.Result().messages.empty());
    EXPECT_NE(std::string::npos, lb.Result().messages[0].find("行列MAX Limit Over"));

    // 520 buttons over a 17 x 17 table.
    std::vector<Row> rows(520, Row{"Submit", "x", "", "", "", ""});
    TEntryModel many = Make(rows);
    for (int i = 0; i < 520; ++i) {
        many.arForm[static_cast<std::size_t>(i) + 1][FM_GYOU] = std::to_string(i % 17 + 1);
        many.arForm[static_cast<std::size_t>(i) + 1][FM_RETSU] = std::to_string(i / 17 % 17 + 1);
    }
    TDesignLayout lm(many, fm);
    ASSERT_TRUE(lm.Designlayout());
    EXPECT_EQ(499, lm.Result().lastSlot[kKindSubmit]);
    int maxOver = 0;
    for (const std::string& s : lm.Result().messages) maxOver += s == "Max Over";
    EXPECT_EQ(1, maxOver);
}

TEST_F(Layout, RefreshOfOneItemAndPicturesBelowTheFolder) {
    TEntryDoc doc(0);
    ReadOrder(doc);
    TDesignLayout l(doc.Model(), measurer);
    Inputs(l);
    ASSERT_TRUE(l.Designlayout());
    const TLayoutResult before = l.Result();
    EXPECT_TRUE(l.DirectUpdate(2, true, 0, "ignored"));
    ASSERT_TRUE(l.DirectUpdate(2, true, FM_VALUE, "新しい値"));
    EXPECT_EQ("新しい値", doc.Model().arForm[2][FM_VALUE]);
    const TLayoutResult& after = l.Result();
    ASSERT_EQ(before.controls.size(), after.controls.size());
    for (std::size_t i = 0; i < after.controls.size(); ++i) {
        const bool changed = after.controls[i].text != before.controls[i].text;
        EXPECT_EQ(after.controls[i].item == 2, changed) << i;
        EXPECT_EQ(before.controls[i].rect, after.controls[i].rect) << i;
    }
    // A Radio refreshes its whole group: a third choice appears.
    doc.Model().arForm[9][FM_VALUE] = "速達";
    l.ItemUpdate(9);
    EXPECT_EQ("速達", l.ControlOfItem(9)->text);
    EXPECT_EQ(kParentGroupBox, l.ControlOfItem(9)->parent);

    // Pictures: below the image folder only.
    for (const auto& c : std::vector<std::pair<std::string, bool>>{
             {"logo.png", true}, {"sub\\a.png", true}, {"../x.png", false}, {"..\\..\\x.png", false}}) {
        doc.Model().arForm[12][FM_VALUE] = c.first;
        l.ItemUpdate(12);
        EXPECT_EQ(c.second, !l.ControlOfItem(12)->picture.empty()) << c.first;
    }
}

TEST(LayoutModel, TheTableDialogsHiddenPageSizesMemosAndRadios) {
    TFixedMeasurer fm;
    TEntryModel m = Make({{"Memo", "", "", "", "1", "1"},
                          {"Memo", "", "2", "10", "2", "1"},
                          {"RdGrp", "", "2", "", "3", "1"},
                          {"Radio", "ab", "", "", "3", "1"},
                          {"Radio", "c", "", "", "3", "1"},
                          {"Radio", "d", "", "", "3", "1"}});
    TDetailPage d;
    d.memoDefX = 150;
    d.memoDefY = 40;
    d.memoLen = 60;
    d.hei = 100;
    d.size = 9;
    d.val = 20;
    d.margin = 12;
    TDesignLayout l(m, fm);
    DetailToLayout(d, l.In());
    ASSERT_TRUE(l.Designlayout());
    // A memo without a size takes the defaults; one with columns and lines
    // the pixels per ten of each.
    EXPECT_EQ((TRect{Of(l, 1)->rect.left, Of(l, 1)->rect.top, 150, 40}), Of(l, 1)->rect);
    EXPECT_EQ(60, Of(l, 2)->rect.width);
    EXPECT_EQ(20, Of(l, 2)->rect.height);
    // A choice is 9 pixels a byte + 20; lines 20 apart, the first 12 down.
    EXPECT_EQ(9 * 2 + 20, Of(l, 4)->rect.width);
    EXPECT_EQ(12, Of(l, 4)->rect.top);
    EXPECT_EQ(12 + 20, Of(l, 6)->rect.top);
    EXPECT_EQ(20, Of(l, 6)->rect.height);
    // Resizing the memo by mouse stores it back in the same units.
    l.ChangeItemSize(2, kKindMemo, 120, 50);
    EXPECT_EQ("20", m.arForm[2][FM_CONT]);
    EXPECT_EQ("5", m.arForm[2][FM_INIT]);
}

TEST(LayoutModel, PaintCellColorsOnlyWithoutASelectedCell) {
    TFixedMeasurer fm;
    TEntryModel m = Make({{"Text", "a", "", "", "1", "1"}, {"Text", "b", "", "", "2", "2"}});
    m.props.SetValue(3, "BGColor", "#00ff00");
    TDesignLayout l(m, fm);
    ASSERT_TRUE(l.Designlayout());
    SetFixedString("#0000ff", m.arTDParm[6].bgcolor);
    auto colour = [&l](int cell) {
        for (const TCellPanel& p : l.Result().cells)
            if (p.cell == cell) return p.color;
        return TColor(1);
    };
    l.GlGnum() = 4;
    l.PaintCellColors(5);
    EXPECT_EQ(RGBColor(0, 255, 0), colour(5));
    l.GlGnum() = -1;
    l.PaintCellColors(5);
    EXPECT_EQ(kColorSelected, colour(5));
    EXPECT_EQ(RGBColor(0xEE, 0xCA, 0xCC), kColorSelected);
    EXPECT_EQ(RGBColor(0, 255, 0), colour(4));
    EXPECT_EQ(RGBColor(0, 0, 255), colour(6));
    l.PaintCellColors(4);
    EXPECT_EQ(RGBColor(0, 255, 0), colour(5));
}

}  // namespace
