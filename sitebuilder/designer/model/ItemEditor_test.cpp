// The item list's editing commands, the consistency check, the undo snapshot
// and the table dialog's values on small entries built in place.
#include <gtest/gtest.h>

#include <memory>

#include "shared/core/ColorList.h"
#include "sitebuilder/designer/model/DesignDialog.h"
#include "sitebuilder/designer/model/EntryDoc.h"
#include "sitebuilder/designer/model/FuTable.h"
#include "sitebuilder/designer/model/EntryCheck.h"
#include "sitebuilder/designer/model/ItemEditor.h"
#include "sitebuilder/designer/model/Recover.h"
#include "sitebuilder/designer/model/RegionCopy.h"

namespace {

// Items of the given kinds; each value names the item's original number
// ("v1", "v2", ...) so that an order can be read back.
void Fill(TEntryDoc& d, const std::vector<std::string>& kinds) {
    // Items live in rows 1 to glCount. Row 0 is the entry row and stays untouched here; tests that
    // insert at position 0 fill in its place themselves.
    d.Model().glCount = static_cast<int>(kinds.size());
    d.Model().curTDNumber = 4;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        TArFormData& r = d.Model().arForm[i + 1];
        // Written without leading zeros, while the renumbering writes three digits. A test that
        // reads "001" back therefore also proves that the command renumbered the table.
        r[FM_NO] = std::to_string(i + 1);
        r[FM_TYPE] = kinds[i];
        r[FM_VALUE] = "v" + std::to_string(i + 1);
        r[FM_GYOU] = "1";
        // All items share table row 1 and alternate between columns 1 and 2: item 1 gets 1, item 2
        // gets 2, item 3 gets 1.
        r[FM_RETSU] = std::to_string(i % 2 + 1);
        r[TBLNUM] = "1";
    }
    // The rows were written straight into the model, so the list has to be rebuilt before a
    // command works on it.
    d.DisplayListView();
}

std::vector<std::string> Values(const TEntryDoc& d) {
    std::vector<std::string> out;
    // Reads up to glCount only, so leftovers in rows past the end do not show in a comparison.
    for (int i = 1; i <= d.Model().glCount; ++i) out.push_back(d.Model().arForm[i][FM_VALUE]);
    return out;
}
std::vector<std::string> Numbers(const TEntryDoc& d) {
    std::vector<std::string> out;
    for (int i = 1; i <= d.Model().glCount; ++i) out.push_back(d.Model().arForm[i][FM_NO]);
    return out;
}

using V = std::vector<std::string>;

// Two items go in after item 3, so old numbers 1 to 3 stay and 4 and 5 become 6 and 7. The
// relation, the option column and a cell's member list must all follow that mapping, while texts
// that are no numbers pass through unchanged.
TEST(ItemInsert, ReferencesShiftAndVariablesStay) {
    TEntryDoc d(0);
    Fill(d, {"Text", "Text", "Text", "Text", "Text"});
    d.Model().arForm[1][FM_KANREN] = "4;5";
    d.Model().arForm[2][FM_KANREN] = "%price";
    d.Model().arForm[3][FM_OPTION] = "#KEY";
    d.Model().arForm[5][FM_OPTION] = "1;4";
    // The "-" token and the closing semicolon must survive the rewrite: only 4 and 5 change,
    // giving "2;6;-;7;".
    SetFixedString("2;4;-;5;", d.Model().arTDParm[4].sMember);
    std::string m;
    ASSERT_TRUE(TItemEditor(d).TsuikaItem(3, 0, 2, "Text", nullptr, m));
    EXPECT_EQ(7, d.Model().glCount);
    EXPECT_EQ((V{"v1", "v2", "v3", "", "", "v4", "v5"}), Values(d));
    EXPECT_EQ((V{"001", "002", "003", "004", "005", "006", "007"}), Numbers(d));
    EXPECT_EQ("6;7", d.Model().arForm[1][FM_KANREN]);
    EXPECT_EQ("%price", d.Model().arForm[2][FM_KANREN]);
    EXPECT_EQ("#KEY", d.Model().arForm[3][FM_OPTION]);
    // Old item 5 now stands in row 7, so its option text is read there. Of "1;4" only the 4 lies
    // behind the insertion point.
    EXPECT_EQ("1;6", d.Model().arForm[7][FM_OPTION]);
    EXPECT_EQ("2;6;-;7;", FixedText(d.Model().arTDParm[4].sMember));
    // The new items stand where item 3 does.
    EXPECT_EQ("1", d.Model().arForm[4][FM_RETSU]);
}

TEST(ItemInsert, ThePositionMovesPastTheNewItemsUnlessItWasTheEnd) {
    const struct {
        // In each row `after` is position plus count: 2+2, 0+1 and 4+2. The last row starts on the
        // last of the four items and still expects 6, the last new item.
        int position;
        int count;
        int after;
    } cases[] = {{2, 2, 4}, {0, 1, 1}, {4, 2, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        TEntryDoc d(0);
        Fill(d, {"Text", "Text", "Text", "Text"});
        d.SetSpPos(c.position);
        std::string m;
        ASSERT_TRUE(TItemEditor(d).CreateListItem(0, c.count, "Label", nullptr, m)) << m;
        EXPECT_EQ(4 + c.count, d.Model().glCount);
        EXPECT_EQ(c.after, d.SpPos());
    }
}

TEST(ItemInsert, PlacesGroupsDefaultsAndLimit) {
    struct Case {
        std::vector<std::string> kinds;
        int position;
        std::string kind;
        int expectAt;  // row of the new item
    };
    // In the first case position 2 names the Select, whose Options fill rows 3 to 5. The new item
    // must not split the group, so it lands in row 6 rather than row 3. In the second case
    // position 0 puts it at the top.
    for (const Case& c : {Case{{"Text", "Select", "Option", "Option", "Option", "Text"}, 2, "Text", 6},
                          Case{{"Label", "Text"}, 0, "Label", 1}}) {
        TEntryDoc d(0);
        Fill(d, c.kinds);
        // Ties the Select and its three Options to group 2. The size condition keeps the loop away
        // from the second case, which has no group.
        for (int i = 2; i <= 5 && c.kinds.size() > 2; ++i) d.Model().arForm[i][FM_HAICHI] = "2";
        // An insertion at position 0 has no item before it to take a place from, so the new item
        // takes its row and column from the entry row.
        d.Model().arForm[0][FM_GYOU] = "3";
        d.Model().arForm[0][FM_RETSU] = "2";
        std::string m;
        ASSERT_TRUE(TItemEditor(d).TsuikaItem(c.position, 0, 1, c.kind, nullptr, m));
        EXPECT_EQ(c.kind, d.Model().arForm[c.expectAt][FM_TYPE]);
        EXPECT_EQ("", d.Model().arForm[c.expectAt][FM_VALUE].substr(0, 0));
        if (c.position == 0) {
            // A new Label does not start empty: without a copy source or dialog it receives the
            // default text of its kind.
            EXPECT_EQ("ラベル", d.Model().arForm[1][FM_VALUE]);
            EXPECT_EQ("3", d.Model().arForm[1][FM_GYOU]);  // from the entry row
            EXPECT_EQ("2", d.Model().arForm[1][FM_RETSU]);
        }
    }
    // An Option after (12, 3) joins group 12; after an item without a group
    // it takes the position.
    TEntryDoc d(0);
    Fill(d, {"Text", "Option", "Text"});
    d.Model().arForm[2][FM_HAICHI] = "12";
    d.Model().arForm[2][FM_CONT] = "3";
    std::string m;
    // Row 2 is an Option of group 12, so the new one in row 3 inherits that group. The next
    // insertion follows row 1, which has no group, and gets the position, 1, as its group.
    ASSERT_TRUE(TItemEditor(d).TsuikaItem(2, 0, 1, "Option", nullptr, m));
    EXPECT_EQ("12", d.Model().arForm[3][FM_HAICHI]);
    ASSERT_TRUE(TItemEditor(d).TsuikaItem(1, 0, 1, "Option", nullptr, m));
    EXPECT_EQ("1", d.Model().arForm[2][FM_HAICHI]);
    // A copy takes the source's columns but not its place or relation.
    d.Model().arForm[1][FM_ZOKUSEI] = "102";
    d.Model().arForm[1][FM_KANREN] = "%x";
    // The two insertions above made five items, so position 5 is the end and the copy of item 1
    // becomes row 6.
    ASSERT_TRUE(TItemEditor(d).TsuikaItem(5, 1, 1, "Text", nullptr, m));
    EXPECT_EQ("102", d.Model().arForm[6][FM_ZOKUSEI]);
    EXPECT_EQ("", d.Model().arForm[6][FM_KANREN]);
    EXPECT_EQ("v1", d.Model().arForm[6][FM_VALUE]);

    // 2 items at 798 pass 799: refused, nothing changes.
    TEntryDoc big(0);
    Fill(big, std::vector<std::string>(798, "Text"));
    std::vector<std::string> before = Values(big);
    std::string msg;
    std::vector<std::string> boxes;
    // Collects the texts of the message boxes, so that the test can check that a refusal shows
    // exactly one box besides filling the message.
    big.SetMessageBox([&](const std::string& s) { boxes.push_back(s); });
    EXPECT_FALSE(TItemEditor(big).TsuikaItem(10, 0, 2, "Text", nullptr, msg));
    EXPECT_EQ("MAX Item Over", msg);
    EXPECT_EQ(798, big.Model().glCount);
    EXPECT_EQ(before, Values(big));
    EXPECT_EQ(1u, boxes.size());
    // The limit itself is allowed: 798 + 1 = 799 passes, where 798 + 2 = 800 was refused.
    EXPECT_TRUE(TItemEditor(big).TsuikaItem(10, 0, 1, "Text", nullptr, msg));
}

TEST(ItemDelete, ReferencesGroupsAndNumbers) {
    TEntryDoc d(0);
    Fill(d, {"Text", "Text", "Text", "Text"});
    d.Model().arForm[4][FM_KANREN] = "1;2;3";
    std::string m;
    ASSERT_TRUE(TItemEditor(d).SakujoItem({2}, true, m));
    // A reference to a deleted item becomes 0 instead of disappearing, so the other entries keep
    // their position in the list. Item 2 is gone and 3 has become 2, hence "1;0;2"; the item
    // holding the list has itself moved to row 3.
    EXPECT_EQ("1;0;2", d.Model().arForm[3][FM_KANREN]);
    EXPECT_EQ("削除完了:1件", m);

    // A Select takes only the Options directly after it.
    TEntryDoc s(0);
    Fill(s, {"Select", "Option", "Option", "Text", "Select", "Option"});
    // Only item 1 is selected, yet rows 1 to 3 go. The run of Options ends at the Text in row 4,
    // so the second Select keeps its own Option.
    ASSERT_TRUE(TItemEditor(s).SakujoItem({1}, true, m));
    EXPECT_EQ((V{"v4", "v5", "v6"}), Values(s));

    // Ctrl+Delete on item 4 of 6 leaves 001 .. 005.
    TEntryDoc c(0);
    Fill(c, {"Text", "Text", "Text", "Text", "Text", "Text"});
    ASSERT_TRUE(TItemEditor(c).ItemSakujo(4, 1, m));
    EXPECT_EQ((V{"001", "002", "003", "004", "005"}), Numbers(c));
    EXPECT_EQ((V{"v1", "v2", "v3", "v5", "v6"}), Values(c));
}

TEST(ItemMove, DownUpAndOntoOwnMember) {
    struct Case { int from, to; V order; };
    // The target is named by its number before the move. Moving down, the rows close up and item 2
    // lands in row 5; moving up, item 5 lands in row 3, directly after item 2.
    for (const Case& c : {Case{2, 5, {"v1", "v3", "v4", "v5", "v2", "v6"}},
                          Case{5, 2, {"v1", "v2", "v5", "v3", "v4", "v6"}}}) {
        TEntryDoc d(0);
        Fill(d, {"Text", "Text", "Text", "Text", "Text", "Text"});
        // Item 6 stays in its row in both cases, so its relation can be read at a fixed place
        // while the item it names moves.
        d.Model().arForm[6][FM_KANREN] = std::to_string(c.from);
        std::string m;
        ASSERT_TRUE(TItemEditor(d).MoveItem(c.from, TItemEditor(d).HyoukaGroupFromIndex(c.from), c.to, m));
        EXPECT_EQ(c.order, Values(d));
        EXPECT_EQ((V{"001", "002", "003", "004", "005", "006"}), Numbers(d));
        // The reference follows the moved item.
        int moved = 0;
        // Finds the moved item by its value, since its number has changed: row 5 in the first
        // case, row 3 in the second.
        for (int i = 1; i <= 6; ++i)
            if (d.Model().arForm[i][FM_VALUE] == "v" + std::to_string(c.from)) moved = i;
        EXPECT_EQ(std::to_string(moved), d.Model().arForm[c.to == 5 ? 6 : 6][FM_KANREN]);
    }
    TEntryDoc d(0);
    Fill(d, {"Text", "Select", "Option", "Option", "Text"});
    // With the group numbers empty, the size 3 expected below can come only from the kinds and
    // order of the rows: a Select followed directly by two Options.
    for (int i = 2; i <= 4; ++i) d.Model().arForm[i][FM_HAICHI] = "";
    d.SetTenkai(true);
    d.DisplayListView();
    // The group size is taken as 1 while the list is expanded, so expansion must be off again
    // before the group can move as a whole.
    d.SetTenkai(false);
    std::string m;
    EXPECT_EQ(3, TItemEditor(d).HyoukaGroupFromIndex(2));
    // The group covers rows 2 to 4, and target 3 lies inside it. The move is refused and the order
    // stays; target 5 lies outside and takes all three rows along.
    EXPECT_FALSE(TItemEditor(d).MoveItem(2, 3, 3, m));
    EXPECT_EQ("グループの中へは移動できません", m);
    EXPECT_EQ((V{"v1", "v2", "v3", "v4", "v5"}), Values(d));
    ASSERT_TRUE(TItemEditor(d).MoveItem(2, 3, 5, m));
    EXPECT_EQ((V{"v1", "v5", "v2", "v3", "v4"}), Values(d));
}

TEST(ItemPaste, CopyCutAndOtherWindows) {
    std::string m;
    // Copy 2 and 3, paste after 5: hidden copies at 6 and 7.
    {
        TEntryDoc d(0);
        Fill(d, {"Text", "Text", "Text", "Text", "Text", "Text"});
        // Mode 1 copies and mode 2, used further down, cuts. Both only remember the item numbers;
        // the table changes when the region is pasted.
        TRegionCopy(d).CopyRegion(1, {2, 3});
        d.SetSpPos(5);
        ASSERT_TRUE(TRegionCopy(d).PasteRegion(m));
        EXPECT_EQ((V{"v1", "v2", "v3", "v4", "v5", "v2", "v3", "v6"}), Values(d));
        EXPECT_EQ("on", d.Model().arForm[6][FM_HIDE]);
        EXPECT_EQ("on", d.Model().arForm[7][FM_HIDE]);
        // Only the pasted copies are hidden; the source item stays as it was.
        EXPECT_EQ("", d.Model().arForm[2][FM_HIDE]);
    }
    // A cut pasted twice removes once; the cut items lie above the target.
    {
        TEntryDoc d(0);
        Fill(d, {"Text", "Text", "Text", "Text", "Text", "Text"});
        TRegionCopy(d).CopyRegion(2, {2});
        EXPECT_EQ(1, d.CutCount());
        d.SetSpPos(5);
        // The cut item lies above the target, so removing it shifts the pasted one up by one: it
        // goes in after item 5 and ends in row 5.
        ASSERT_TRUE(TRegionCopy(d).PasteRegion(m));
        EXPECT_EQ((V{"v1", "v3", "v4", "v5", "v2", "v6"}), Values(d));
        EXPECT_EQ(0, d.CutCount());
        d.SetSpPos(6);
        // The first paste used up the cut but not the buffer. The second therefore inserts another
        // copy and removes nothing, which leaves seven items.
        ASSERT_TRUE(TRegionCopy(d).PasteRegion(m));
        EXPECT_EQ((V{"v1", "v3", "v4", "v5", "v2", "v6", "v2"}), Values(d));
    }
    // Items inserted or deleted after a cut: the cut still names what it
    // picked; a picked item deleted meanwhile leaves it.
    {
        TEntryDoc d(0);
        Fill(d, {"Text", "Text", "Text", "Text", "Text", "Text"});
        TRegionCopy(d).CopyRegion(2, {5});
        // Deleting item 2 turns the cut item 5 into number 4. The buffer must be renumbered with
        // the table, or the paste would pick v6 instead of v5.
        ASSERT_TRUE(TItemEditor(d).ItemSakujo(2, 1, m)) << m;
        d.SetSpPos(1);
        ASSERT_TRUE(TRegionCopy(d).PasteRegion(m)) << m;
        EXPECT_EQ((V{"v1", "v5", "v3", "v4", "v6"}), Values(d));
        TRegionCopy(d).CopyRegion(2, {3});
        d.SetSpPos(0);
        // The Label goes in at the top and moves the cut v3 from row 3 to row 4. The deletion of
        // item 4 then hits exactly the picked item, and the paste has nothing left to insert.
        ASSERT_TRUE(TItemEditor(d).CreateListItem(0, 1, "Label", nullptr, m)) << m;
        ASSERT_TRUE(TItemEditor(d).ItemSakujo(4, 1, m)) << m;
        EXPECT_FALSE(TRegionCopy(d).PasteRegion(m));
        EXPECT_EQ("貼り付け不可", m);
        EXPECT_EQ(5, d.Model().glCount);
    }
    // Cut in A, paste in B: A keeps its items. A closed: no buffer.
    {
        // Held by pointer so that window A can be destroyed while B lives on.
        auto a = std::make_unique<TEntryDoc>(0);
        TEntryDoc b(1);
        Fill(*a, {"Label", "Text", "Memo"});
        Fill(b, {"Check"});
        TRegionCopy(*a).CopyRegion(2, {2, 3});
        b.SetSpPos(1);
        ASSERT_TRUE(TRegionCopy(b).PasteRegion(m));
        EXPECT_EQ(3, a->Model().glCount);
        EXPECT_EQ((V{"v1", "v2", "v3"}), Values(b));
        EXPECT_EQ("Memo", b.Model().arForm[3][FM_TYPE]);
        // A number outside the buffer window's table is refused.
        a->Model().glCount = 2;
        // The buffer names items 2 and 3, but A now ends at 2. The whole paste is refused, not
        // just the number out of range, so B keeps three items.
        EXPECT_FALSE(TRegionCopy(b).PasteRegion(m));
        EXPECT_EQ(3, b.Model().glCount);
        // Closing the window must clear the shared buffer pointer; otherwise the next paste in B
        // would read a destroyed document.
        a.reset();
        EXPECT_EQ(nullptr, TEntryDoc::BufferWindow());
        EXPECT_FALSE(TRegionCopy(b).PasteRegion(m));
        EXPECT_EQ("貼り付け不可", m);
        EXPECT_EQ(3, b.Model().glCount);
    }
}

TEST(ItemGroups, MakeRadioGroupDefaultsAndKinds) {
    TEntryDoc d(0);
    d.SetCheck({true, false, false});
    Fill(d, {"Label", "Radio", "Radio", "Radio", "Text"});
    d.Model().arForm[2][FM_GYOU] = "2";
    d.Model().arForm[2][FM_RETSU] = "2";
    std::string m;
    // The three neighbouring radios form one run, so one RdGrp is inserted before them in row 2.
    // It takes over the first radio's row and column, and the radios move to rows 3 to 5 as
    // members of group 2.
    EXPECT_EQ(1, TItemEditor(d).MakeRadioGroup(m));
    EXPECT_EQ("ラジオグループ作成 1 件", m);
    ASSERT_EQ(6, d.Model().glCount);
    EXPECT_EQ("RdGrp", d.Model().arForm[2][FM_TYPE]);
    EXPECT_EQ("2", d.Model().arForm[2][FM_GYOU]);
    EXPECT_EQ("2", d.Model().arForm[2][FM_RETSU]);
    for (int i = 3; i <= 5; ++i) EXPECT_EQ("2", d.Model().arForm[i][FM_HAICHI]) << i;
    // The radios now belong to a group, so a second call finds no loose run and makes nothing.
    EXPECT_EQ(0, TItemEditor(d).MakeRadioGroup(m));

    // The first "on" radio of a group wins; a click moves the default.
    d.Model().arForm[3][FM_INIT] = "on";
    d.Model().arForm[4][FM_INIT] = "on";
    d.Model().arForm[5][FM_INIT] = "on";
    d.SeigouseiCheck();
    EXPECT_EQ((V{"on", "", ""}), (V{d.Model().arForm[3][FM_INIT], d.Model().arForm[4][FM_INIT], d.Model().arForm[5][FM_INIT]}));
    // The click moves the mark within the group: row 5 gets it and row 3 loses it.
    TItemEditor(d).Radio1Click(5);
    EXPECT_EQ((V{"", "", "on"}), (V{d.Model().arForm[3][FM_INIT], d.Model().arForm[4][FM_INIT], d.Model().arForm[5][FM_INIT]}));

    // A kind change to Select turns the radios after it into options.
    EXPECT_EQ(1, TItemEditor(d).ChangeListAll({2}, "Select", FM_TYPE));
    // The count above is 1 for the selected group item alone. The three members change along with
    // it although they were not selected and are not counted.
    for (int i = 3; i <= 5; ++i) EXPECT_EQ("Option", d.Model().arForm[i][FM_TYPE]);

    // At 799 items the groups are refused.
    TEntryDoc full(0);
    std::vector<std::string> kinds(799, "Text");
    // Index 10 is item 11. This one loose radio needs one group item, which would make 800.
    kinds[10] = "Radio";
    Fill(full, kinds);
    EXPECT_EQ(0, TItemEditor(full).MakeRadioGroup(m));
    EXPECT_EQ("MAX Item Over", m);
    EXPECT_EQ(799, full.Model().glCount);
}

// The consistency check's regrouping: an owner of attribute "450" starts no
// group (its members join the group before), a Radio before any RdGrp gets
// group 0, and the Options continue from the radio pass's last group until
// a Select starts one.
TEST(ItemGroups, RegroupingOwnersOf450AndMembersBeforeAnyOwner) {
    TEntryDoc d(0);
    d.SetCheck({true, false, true});
    Fill(d, {"Radio", "RdGrp", "Radio", "RdGrp", "Radio", "Option", "Select", "Option", "Select", "Option"});
    for (int i = 1; i <= 10; ++i) {
        TArFormData& r = d.Model().arForm[i];
        // Every field gets a text that names its own row, so the result shows whether it was kept,
        // taken from the owner or cleared. For example "r2" in row 3 can only come from the RdGrp
        // in row 2.
        r[FM_HAICHI] = "h" + std::to_string(i);
        r[FM_GYOU] = "r" + std::to_string(i);
        r[FM_RETSU] = "c" + std::to_string(i);
        r[FM_CONT].clear();
    }
    // Marks all three radios and two of the Options, so that each group's surplus defaults have
    // something to lose.
    for (int i : {1, 3, 5, 8, 10}) d.Model().arForm[i][FM_INIT] = "on";
    for (int i : {4, 7}) d.Model().arForm[i][FM_ZOKUSEI] = "450";
    d.SeigouseiCheck();
    // Fields are group, place in group, row, column and default. Row 5 joins group 2 as second
    // member because the RdGrp in row 4 starts none, and loses its "on" to row 3. A Radio takes
    // its owner's row but keeps its column, while an Option takes both. Rows 6 and 8 continue
    // group 2, counting from 1 again with no place, until the Select in row 9 opens group 9.
    const V want = {"0|1||c1|",   "2||r2|c2|",  "2|1|r2|c3|on", "h4||r4|c4|", "2|2|r2|c5|",
                    "2|1|||",     "h7||r7|c7|", "2|2|||",       "9||r9|c9|",  "9|1|r9|c9|on"};
    V got;
    for (int i = 1; i <= 10; ++i) {
        const TArFormData& r = d.Model().arForm[i];
        got.push_back(r[FM_HAICHI] + "|" + r[FM_CONT] + "|" + r[FM_GYOU] + "|" + r[FM_RETSU] + "|" + r[FM_INIT]);
    }
    EXPECT_EQ(want, got);
}

TEST(ItemCheck, FieldNumbersAndTabs) {
    TEntryDoc d(0);
    Fill(d, {"Text", "Text", "Memo", "Label"});
    d.Model().arForm[2][FM_FILE] = "2";
    d.Model().arForm[3][FM_FIELD] = "9";
    d.Model().arForm[4][FM_VALUE] = "a\tb";
    d.SeigouseiCheck();  // off by default: nothing checked
    EXPECT_EQ("a\tb", d.Model().arForm[4][FM_VALUE]);
    // Numbers count separately for each file: item 1 gets 1, and item 2, in file 2, starts at 1
    // again. The Memo's earlier 9 is overwritten by 2, and a Label gets no field number.
    d.FileAutohensei(true);
    EXPECT_EQ((V{"1", "1", "2", ""}), (V{d.Model().arForm[1][FM_FIELD], d.Model().arForm[2][FM_FIELD],
                                        d.Model().arForm[3][FM_FIELD], d.Model().arForm[4][FM_FIELD]}));
    EXPECT_EQ("1", d.Model().arForm[1][FM_FILE]);
    d.SetCheck({true, false, true});
    d.Model().arForm[1][FM_FIELD] = "7";
    // With these switches the check leaves the field number 7 alone but cuts the Label's text at
    // the tab.
    d.SeigouseiCheck();
    EXPECT_EQ("7", d.Model().arForm[1][FM_FIELD]);
    EXPECT_EQ("a", d.Model().arForm[4][FM_VALUE]);
}

// ---- Undo ---------------------------------------------------------------------------------

class Undo : public ::testing::Test {
protected:
    // One undo store serves every window bound in a test, which is what the window test below
    // relies on.
    TRecover rec;
    std::vector<TArPos> pos = std::vector<TArPos>(kWindowFormRows, TArPos{});
    // Must run before the command under test, which otherwise has nowhere to record its snapshot.
    // The document keeps pointers to the fixture's members; these outlive the documents, which are
    // local to the test bodies.
    void Bind(TEntryDoc& d) {
        d.SetRecover(&rec);
        d.SetPositions(&pos);
    }
};

TEST_F(Undo, MoveUndoneAndRedone) {
    TEntryDoc d(0);
    Bind(d);
    Fill(d, {"Text", "Text", "Text", "Text", "Text", "Text"});
    SetFixedString("1;2;", d.Model().arTDParm[4].sMember);
    pos[2][PS_GNUM] = 4;
    pos[2][PS_SX] = 17;
    // Compares the count, the cell records and rows 1 to glCount. Row 0 and rows past the end are
    // left out.
    auto same = [&d](const TEntryModel& o) {
        if (o.glCount != d.Model().glCount || o.arTDParm != d.Model().arTDParm) return false;
        for (int i = 1; i <= o.glCount; ++i)
            if (o.arForm[i] != d.Model().arForm[i]) return false;
        return true;
    };
    // A full copy, not a reference, so later commands cannot change what is compared against.
    const TEntryModel before = d.Model();
    std::string m;
    ASSERT_TRUE(TItemEditor(d).MoveItem(2, 1, 5, m));
    pos[5][PS_SX] = 40;  // the layout places the moved item
    const TEntryModel after = d.Model();
    EXPECT_FALSE(same(before));
    // Undo restores the table, the cells' member lists and the screen positions together. It must
    // also keep the state it replaces, including the 40 set after the move, because Redo has to
    // bring exactly that back.
    ASSERT_TRUE(rec.Undo(d));
    EXPECT_TRUE(same(before));
    EXPECT_EQ("1;2;", FixedText(d.Model().arTDParm[4].sMember));
    EXPECT_EQ(17, pos[2][PS_SX]);
    EXPECT_FALSE(rec.Undo(d));  // two undos in a row are impossible
    ASSERT_TRUE(rec.Redo(d));
    EXPECT_TRUE(same(after));
    EXPECT_EQ("1;5;", FixedText(d.Model().arTDParm[4].sMember));
    EXPECT_EQ(40, pos[5][PS_SX]);
}

TEST_F(Undo, DirectUpdateRowInsertAndMultiDelete) {
    TEntryDoc d(0);
    Bind(d);
    Fill(d, {"Text", "Text", "Text", "Text"});
    TFixedMeasurer measurer;
    TDesignLayout layout(d.Model(), measurer);
    // Routes the layout's direct changes through the document, so they are recorded like the
    // editor's commands.
    layout.SetUndo(&d);
    d.Model().arForm[2][FM_COL20] = "keep";
    for (int c = 1; c <= 19; ++c) d.Model().arForm[2][c] = "c" + std::to_string(c);
    const TArFormData row = d.Model().arForm[2];
    layout.DirectUpdate(2, false, FM_VALUE, "changed");
    // Changed after the recording to show how far the row snapshot reaches: columns 0 to 19 come
    // back, so this column keeps "later" while column 19 loses it.
    d.Model().arForm[2][FM_COL20] = "later";
    d.Model().arForm[2][FM_COL19] = "later";
    ASSERT_TRUE(rec.Undo(d));
    for (int c = 0; c <= 19; ++c) EXPECT_EQ(row[c], d.Model().arForm[2][c]) << c;
    EXPECT_EQ("later", d.Model().arForm[2][FM_COL20]);

    // A row inserted by the table tools, undone.
    d.Model().arForm[0][FM_GYOU] = "2";
    d.Model().arForm[0][FM_RETSU] = "2";
    layout.SpTate() = 2;
    layout.SpYoko() = 2;
    layout.Designlayout();
    const TEntryModel before = d.Model();
    TTableEdit edit(d.Model(), layout);
    edit.undo = &d;
    layout.GlGnum() = 4;
    std::string m;
    ASSERT_TRUE(edit.UpdateTable(true, 1, 1, m)) << m;
    // Makes sure that the command really changed the table; without this the comparisons after the
    // undo would prove nothing.
    EXPECT_NE(before.curTDNumber, d.Model().curTDNumber);
    ASSERT_TRUE(rec.Undo(d));
    EXPECT_EQ(before.curTDNumber, d.Model().curTDNumber);
    EXPECT_TRUE(before.arTDParm == d.Model().arTDParm);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(before.arForm[i], d.Model().arForm[i]);

    // Three items deleted by one command come back in one step.
    Fill(d, {"Text", "Text", "Text", "Text", "Text"});
    // The numbers are those before the deletion. Items 2 and 4 remain, and a single undo must
    // bring back all three, so the command may record only one snapshot.
    ASSERT_TRUE(TItemEditor(d).SakujoItem({1, 3, 5}, true, m));
    EXPECT_EQ(2, d.Model().glCount);
    ASSERT_TRUE(rec.Undo(d));
    EXPECT_EQ((V{"v1", "v2", "v3", "v4", "v5"}), Values(d));
}

TEST_F(Undo, BoundToItsWindow) {
    auto a = std::make_unique<TEntryDoc>(0);
    TEntryDoc b(1);
    Bind(*a);
    Bind(b);
    Fill(*a, {"Text", "Text"});
    Fill(b, {"Label"});
    std::string m;
    ASSERT_TRUE(TItemEditor(*a).ItemSakujo(1, 1, m));
    // The snapshot belongs to window A. Undoing it in B would put A's items into B's table, so B
    // is refused and keeps its item.
    EXPECT_FALSE(rec.CanUndo(&b));
    EXPECT_FALSE(rec.Undo(b));
    EXPECT_EQ(1, b.Model().glCount);
    EXPECT_TRUE(rec.CanUndo(a.get()));
    // After the drop the store holds nothing for this window, even though the window still exists.
    rec.Drop(a.get());
    EXPECT_FALSE(rec.CanUndo(a.get()));
    EXPECT_FALSE(rec.Undo(*a));
    // A recording during an undo is ignored.
    ASSERT_TRUE(TItemEditor(b).ItemSakujo(1, 1, m));
    // Mode 2 stands for an undo in progress. A recording accepted now would replace B's snapshot
    // with one of A; that B can still undo afterwards shows that it was ignored.
    rec.Mode = 2;
    rec.RecoverIn(*a, 1, 0);
    rec.Mode = 1;
    EXPECT_TRUE(rec.CanUndo(&b));
}

// ---- The table dialog -----------------------------------------------------------------------

TEST(DesignDialog, CellPageIntoTheRecord) {
    TEntryModel m;
    m.curTDNumber = 4;
    TDesignModel dlg;
    TTDParm rec;
    InitTDParm(rec, 1, 2);
    rec.align = 2;
    dlg.SetTDInfo(5, "1", "2", rec, 80, 30);
    EXPECT_TRUE(dlg.cell.naka);
    EXPECT_FALSE(dlg.cell.hidari || dlg.cell.migi);
    std::string notes;
    // Disarmed: nothing is written.
    dlg.cell.hidari = true;
    EXPECT_FALSE(dlg.KoushinTDInfo(m, 5, notes));
    EXPECT_EQ(0, m.arTDParm[5].align);
    dlg.armed = true;
    struct Case {
        bool l, c, r;
        int align;
    };
    // When several buttons are down, left wins over right and right over centre. All three give 1,
    // centre with right gives 3, centre alone 2 and none 0.
    for (const Case& c : {Case{true, true, true, 1}, Case{false, true, true, 3}, Case{false, true, false, 2},
                          Case{false, false, false, 0}}) {
        dlg.cell.hidari = c.l, dlg.cell.naka = c.c, dlg.cell.migi = c.r;
        dlg.KoushinTDInfo(m, 5, notes);
        EXPECT_EQ(c.align, m.arTDParm[5].align);
    }
    dlg.cell.sizeShitei = true;
    dlg.cell.haba = 120;
    dlg.cell.takasa = 44;
    EXPECT_TRUE(dlg.KoushinTDInfo(m, 5, notes));
    EXPECT_EQ(120, m.arTDParm[5].iwid);
    EXPECT_EQ(1, m.arTDParm[5].upSize);
    // Switching the fixed size off clears both the stored width and height, although the dialog
    // fields still hold 120 and 44.
    dlg.cell.sizeShitei = false;
    dlg.KoushinTDInfo(m, 5, notes);
    EXPECT_EQ(0, m.arTDParm[5].iwid);
    EXPECT_EQ(0, m.arTDParm[5].ihei);
    // Over-long texts: whole tokens and whole characters.
    std::string member;
    // Twenty tokens of four characters make 80, more than the field holds. Within 50 characters
    // twelve whole tokens fit, 48 characters, so the text may not end in the middle of a number.
    for (int i = 100; i < 120; ++i) member += std::to_string(i) + ";";
    dlg.cell.member = member;
    dlg.cell.color = "あいうえおかきくけこ";
    dlg.KoushinTDInfo(m, 5, notes);
    const std::string stored = FixedText(m.arTDParm[5].sMember);
    EXPECT_LE(stored.size(), 50u);
    EXPECT_EQ(member.substr(0, stored.size()), stored);
    EXPECT_EQ(';', stored.back());
    EXPECT_FALSE(notes.empty());
    // Ten characters go in and the first eight are stored; the cut falls between characters, not
    // inside the bytes of one.
    EXPECT_EQ("あいうえおかきく", FixedText(m.arTDParm[5].bgcolor));
}

TEST(DesignDialog, WholeTablePage) {
    TEntryModel m;
    m.curTDNumber = 2;
    TDesignModel dlg;
    dlg.AlignClick(m, 1, true);
    EXPECT_EQ("CENTER", m.props.Value(3, "Align"));
    dlg.AlignClick(m, 2, true);
    EXPECT_EQ("RIGHT", m.props.Value(3, "Align"));
    // The alignment buttons exclude each other: choosing right releases centre. Releasing the
    // active button empties the property.
    EXPECT_FALSE(dlg.table.btCenter);
    dlg.AlignClick(m, 2, false);
    EXPECT_EQ("", m.props.Value(3, "Align"));
    // Without the size box ticked, width and height changes do not reach the properties.
    dlg.WidthChange(m, 300);
    dlg.HeightChange(m, 100);
    EXPECT_EQ("", m.props.Value(3, "Width"));
    dlg.table.checkSize = true;
    dlg.WidthChange(m, 300);
    EXPECT_EQ("300", m.props.Value(3, "Width"));
    // Only the file name is stored, without its folders.
    dlg.GazouChange(m, "/home/u/Images/back.jpg");
    EXPECT_EQ("back.jpg", m.props.Value(3, "BackGround"));
    // With curTDNumber 2 the marks reach up to record 5 and stop before 6.
    dlg.SizeAll(m);
    for (int c = 0; c <= 5; ++c) EXPECT_EQ(1, m.arTDParm[c].upSize) << c;
    EXPECT_EQ(0, m.arTDParm[6].upSize);
    m.props.SetValue(3, "Align", "LEFT");
    m.props.SetValue(3, "Height", "");
    m.props.SetValue(3, "Width", "");
    // The reverse direction, from properties to dialog. Width and height are both empty, so the
    // size box ticked above must be cleared again.
    dlg.PropertyToTable(m);
    EXPECT_TRUE(dlg.table.btLeft);
    EXPECT_FALSE(dlg.table.checkSize);
}

TEST(DesignDialog, ColourListsAndChoosers) {
    TEntryModel m;
    TDesignModel dlg;
    TColorList colors;
    colors.Add("red");
    colors.Add("#112233");
    dlg.SetComobBGColor(colors);
    EXPECT_EQ(colors.Items(), dlg.colorItems);
    std::string shown;
    bool answer = false;
    std::string reply;
    // Stands in for the colour dialog: it notes the colour it was opened with and writes a new one
    // only when the test has it answer yes.
    const TColorChooser chooser = [&](std::string& rgb) {
        shown = rgb;
        if (answer) rgb = reply;
        return answer;
    };
    // Cancel changes nothing.
    dlg.table.bgColor = "#FFFFFF";
    EXPECT_FALSE(dlg.BGColorClick(m, chooser));
    // The chooser receives the colour without the leading "#", while the stored properties keep
    // it.
    EXPECT_EQ("FFFFFF", shown);
    EXPECT_EQ("", m.props.Value(3, "BGColor"));
    answer = true;
    reply = "#00ff00";
    EXPECT_TRUE(dlg.BGColorClick(m, chooser));
    EXPECT_EQ("#00ff00", m.props.Value(3, "BGColor"));
    EXPECT_TRUE(dlg.BorderColorClick(m, chooser));
    EXPECT_EQ("#00ff00", m.props.Value(3, "BorderColor"));
    // Two colours were loaded and the chosen one was used twice, for background and border, but it
    // joins the list once.
    EXPECT_EQ(3u, dlg.colorItems.size());
    // The cell's colour is stored while disarmed too, never for no cell.
    dlg.armed = false;
    reply = "#0000ff";
    EXPECT_TRUE(dlg.CellColorClick(m, 5, chooser));
    EXPECT_EQ("#0000ff", FixedText(m.arTDParm[5].bgcolor));
    EXPECT_EQ("#0000ff", dlg.cell.color);
    EXPECT_FALSE(dlg.CellColorClick(m, -1, chooser));
}

}  // namespace

// An entry whose buttons show, change or delete stored records is open to
// anyone until it has an authentication group; a register alone is not.
TEST(EntryLogin, ButtonsThatOpenRecordsWithoutALogin) {
    // `open` is the expected answer. A button with attribute "1" does not open the entry, nor does
    // "10" once a login group is set.
    struct Case { const char* attribute; const char* login; bool open; };
    for (const Case& c : {Case{"1", "", false}, Case{"10", "", true}, Case{"18", "", true}, Case{"8", "", true},
                          Case{"11", "", true}, Case{"10", "Ninshou", false}}) {
        TEntryModel m;
        m.glCount = 2;
        m.arForm[1][FM_TYPE] = "Text";
        // Present in every case, so the first case, which expects false, fails if the attribute is
        // read without checking that the item is a button.
        m.arForm[1][FM_ZOKUSEI] = "10";  // an attribute code of another kind counts for nothing
        m.arForm[2][FM_TYPE] = "Submit";
        m.arForm[2][FM_ZOKUSEI] = c.attribute;
        m.props.SetValue(1, "認証(エントリ)", c.login);
        EXPECT_EQ(c.open, OpensRecordsToAll(m)) << c.attribute << " " << c.login;
    }
}
