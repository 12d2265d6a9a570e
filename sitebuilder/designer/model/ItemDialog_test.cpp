// The item dialog's pages and fields, and what it writes back, on small
// entries built in place.
#include <gtest/gtest.h>

#include <map>

#include "sitebuilder/designer/model/ItemDialog.h"

namespace {

// One item for Fill: its kind keyword and the columns that matter to the test, by column number.
struct Row {
    std::string kind;
    std::map<int, std::string> columns;
};

// Puts the rows into arForm[1] onward, since items count from 1, so rows[0] becomes item 1. The
// list view is built at the end because a test may read Rows() as well as the model.
void Fill(TEntryDoc& d, const std::vector<Row>& rows) {
    d.Model().glCount = static_cast<int>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        TArFormData& r = d.Model().arForm[i + 1];
        r[FM_NO] = std::to_string(i + 1);
        r[FM_TYPE] = rows[i].kind;
        r[FM_GYOU] = "1";
        r[FM_RETSU] = "1";
        // The row's own columns go in last, so a test can override the number, kind or cell set
        // above.
        for (const auto& [c, v] : rows[i].columns) r[static_cast<std::size_t>(c)] = v;
    }
    d.SetTenkai(true);
    d.DisplayListView();
}

// A dialog bound to `d` whose immediate writes are recorded.
struct Dialog {
    // The write-back captures this object and the document by reference, so a Dialog must stay
    // where it was built and the document must outlive it.
    TItemDialog dlg;
    std::vector<std::string> writes;
    explicit Dialog(TEntryDoc& d) {
        dlg.direct = [this, &d](int item, int column, const std::string& value) {
            writes.push_back(std::to_string(item) + ":" + std::to_string(column) + "=" + value);
            // The value is stored as well as recorded, so a test can check either the sequence of
            // writes or the column they leave behind.
            d.Model().arForm[static_cast<std::size_t>(item)][static_cast<std::size_t>(column)] = value;
            return true;
        };
        dlg.active = true;
    }
};

TEST(ItemDialogPages, PagesCaptionsAndVisibility) {
    EXPECT_EQ(1, PageOfKind("Text"));
    EXPECT_EQ(13, PageOfKind("Table"));
    // A keyword without a page of its own falls back to page 0, while "Table" gets 13, one past
    // the last page.
    EXPECT_EQ(0, PageOfKind("Password"));
    EXPECT_EQ(9, PageOfKind("Output"));
    EXPECT_EQ(10, PageOfKind("Image"));

    const TPageCaptions text = CaptionsOf(1);
    EXPECT_EQ("入力文字数", text.max);
    // 202 is the default of TPageCaptions; the Submit page below moves the box up to 145.
    EXPECT_EQ(202, text.maxTop);
    EXPECT_EQ(145, CaptionsOf(3).maxTop);
    EXPECT_EQ("グループ", CaptionsOf(5).option);
    EXPECT_EQ("色", CaptionsOf(6).option);
    EXPECT_EQ("  縦", CaptionsOf(2).len);
    EXPECT_EQ("  縦", CaptionsOf(10).max);
    EXPECT_TRUE(CaptionsOf(9).fontGroup);

    EXPECT_TRUE(FieldVisible(1, TItemField::Max));
    EXPECT_FALSE(FieldVisible(0, TItemField::Max));
    EXPECT_TRUE(FieldVisible(5, TItemField::Member));
    EXPECT_FALSE(FieldVisible(6, TItemField::FileGroup));
    EXPECT_FALSE(FieldVisible(12, TItemField::Value));
    EXPECT_FALSE(FieldVisible(8, TItemField::GyouRetsu));
    for (int p = 0; p < kItemPages; ++p) EXPECT_FALSE(FieldVisible(p, TItemField::FieldNo));

    // With no patterns or modules passed in, these sizes come from the kinds' own tables.
    EXPECT_EQ(23u, AttributeList(0, {}, {}).size());
    EXPECT_EQ(26u, AttributeList(3, {}, {}).size());
    // Only the module list starts with an empty line; the pattern list is returned as given.
    EXPECT_EQ((std::vector<std::string>{"", "m1"}), AttributeList(12, {"p1"}, {"m1"}));
    EXPECT_EQ((std::vector<std::string>{"p1"}), AttributeList(11, {"p1"}, {"m1"}));
}

TEST(ItemDialogPages, PageControlTexts) {
    // Lower case codes match too: "b;u" checks boxes 0 and 2, and StyleList gives them back in
    // upper case.
    const auto styles = StylesOf("b;u");
    EXPECT_TRUE(styles[0]);
    EXPECT_FALSE(styles[1]);
    EXPECT_TRUE(styles[2]);
    EXPECT_EQ("B;U", StyleList(styles));
    // The output follows the table, not the input, so TT comes before BLINK, and the unknown "x"
    // is dropped.
    EXPECT_EQ("TT;BLINK", StyleList(StylesOf("blink;TT;x")));

    EXPECT_EQ(2, KeyOptionOf("#AUTO"));
    // Key options are compared with their case, unlike the style codes, so "#auto" counts as none.
    EXPECT_EQ(0, KeyOptionOf("#auto"));
    EXPECT_EQ("1;3", FileButtonText({true, false, true}));
    // The order of the numbers does not matter, and 7 has no button to press.
    EXPECT_EQ((std::array<bool, 3>{true, false, true}), FileButtonsOf("3;1;7"));
    EXPECT_EQ("", FileButtonText({}));

    std::string link, target;
    SplitLink("a.htm _top", link, target);
    EXPECT_EQ("a.htm", link);
    EXPECT_EQ("_top", target);
    EXPECT_EQ(3, TargetLineOf(target));
    EXPECT_EQ("最初のウィンドウ", TargetCaption(3));
    // An unknown target gives -1 and an empty one gives 0, so a raw frame name is told apart from
    // no target.
    EXPECT_EQ(-1, TargetLineOf("main"));
    EXPECT_EQ(0, TargetLineOf(""));
    // "%CALL" can be chosen but is not shown back: only "%START" and "%LAST" map to a button.
    EXPECT_EQ(-1, SpecialOf("%CALL"));
    EXPECT_EQ(1, SpecialOf("%LAST"));
}

TEST(ItemDialog, ShowingAnItemFillsItsPage) {
    TEntryDoc d(0);
    // Item 3 leads group "3" and items 4 to 7 are its members; item 8 carries group "9" and must
    // stay out of the choices.
    Fill(d, {{"Text", {{FM_OPTION, "#AUTO"}, {FM_ZOKUSEI, "101"}}},
             {"Label", {{FM_CONT, "b;u"}, {FM_FILE, "1;3"}, {FM_LINK, "a.htm _top"}}},
             {"RdGrp", {{FM_HAICHI, "3"}}},
             {"Radio", {{FM_HAICHI, "3"}, {FM_VALUE, "r1"}}},
             {"Radio", {{FM_HAICHI, "3"}, {FM_VALUE, "r2"}, {FM_INIT, "on"}}},
             {"Radio", {{FM_HAICHI, "3"}, {FM_VALUE, "r3"}}},
             {"Radio", {{FM_HAICHI, "3"}, {FM_VALUE, "r4"}, {FM_INIT, "on"}}},
             {"Radio", {{FM_HAICHI, "9"}, {FM_VALUE, "other"}}},
             {"Submit", {{FM_KANREN, "%START"}}}});
    Dialog t(d);
    TItemDialog& g = t.dlg;

    g.Show(d, 1);
    EXPECT_EQ(1, g.page);
    EXPECT_EQ(2, g.s.keyOption);
    // Attribute lists go by kind code, not by page: Text is page 1 but code 2.
    EXPECT_EQ(GetZokuseiName(2, "101"), g.f.AttributeText(2));
    EXPECT_FALSE(g.Modified());

    g.Show(d, 2);
    EXPECT_EQ(0, g.page);
    EXPECT_TRUE(g.s.styles[0] && g.s.styles[2] && !g.s.styles[1]);
    EXPECT_EQ((std::array<bool, 3>{true, false, true}), g.s.fileButtons);
    EXPECT_EQ(3, g.s.targetLine);

    g.Show(d, 3);
    EXPECT_EQ(5, g.page);
    EXPECT_EQ((std::vector<std::string>{"r1", "r2", "r3", "r4"}), g.s.choices.values);
    // r2 (index 1) and r4 (index 3) are both "on"; the last one wins, so 3 is selected.
    EXPECT_EQ(3, g.s.choices.selected);

    g.Show(d, 9);
    EXPECT_EQ(3, g.page);
    EXPECT_EQ(0, g.s.special);

    // The same item again keeps the page and its controls.
    g.Show(d, 1);
    g.KeyOptionChosen(4);
    // The key option is not written back by itself, so column 3 still says "#AUTO". A full reload
    // would bring back option 2 instead of 4.
    g.Show(d, 1);
    EXPECT_EQ(1, g.page);
    EXPECT_EQ(4, g.s.keyOption);
}

TEST(ItemDialog, ImmediateWritesGoToTheBoundItem) {
    TEntryDoc d(0);
    Fill(d, {{"Label", {{FM_LINK, "a.htm"}}}, {"Text", {}}, {"Submit", {}}});
    Dialog t(d);
    TItemDialog& g = t.dlg;
    g.Show(d, 1);
    // Another row selected in the list does not move the dialog's writes.
    d.SetSpIndex(2);
    d.SetSpPos(2);
    g.TargetChosen(3, "");
    g.StyleClicked(1, true);
    g.FileButtonClicked(0, true);
    g.FileButtonClicked(2, true);
    g.AttributeChanged(GetZokuseiName(1, LabelZokuseiTable[2].code));
    g.ValueEntered("見出し");
    // The writes come in the order of the calls. Each file button click writes the whole list,
    // hence "1" and then "1;3", and the attribute text is stored as its code.
    EXPECT_EQ((std::vector<std::string>{"1:12=a.htm _top", "1:6=I", "1:14=1", "1:14=1;3",
                                        std::string("1:7=") + LabelZokuseiTable[2].code, "1:4=見出し"}),
              t.writes);
    g.TargetChosen(0, "");
    EXPECT_EQ("a.htm", d.Model().arForm[1][FM_LINK]);
    g.TargetChosen(-1, "main");
    EXPECT_EQ("a.htm main", d.Model().arForm[1][FM_LINK]);
    EXPECT_EQ("main", g.s.rawTarget);

    // Marks that apply only while the mark is set.
    t.writes.clear();
    g.Show(d, 2);
    g.HissuClicked(true);
    EXPECT_TRUE(t.writes.empty());
    g.StartUpdate();
    g.HissuClicked(true);
    g.HideClicked(true);
    EXPECT_EQ((std::vector<std::string>{"2:12=on", "2:13=on"}), t.writes);

    // Not showing: nothing is written at once; a cleared dialog writes nowhere.
    t.writes.clear();
    g.active = false;
    g.SpecialChosen(2);
    g.Clear();
    g.ValueEntered("x");
    EXPECT_TRUE(t.writes.empty());
    EXPECT_FALSE(g.DoneUpdate());
}

TEST(ItemDialog, DoneUpdateAppliesTheFieldsToTheItem) {
    TEntryDoc d(0);
    Fill(d, {{"Text", {{FM_OPTION, "#KEY"}}}, {"Label", {{FM_LINK, "x.htm"}}}, {"Text", {}}});
    Dialog t(d);
    TItemDialog& g = t.dlg;
    int applied = 0;
    g.applied = [&] { ++applied; };
    g.Show(d, 1);
    EXPECT_FALSE(g.DoneUpdate());  // nothing started
    g.StartUpdate();
    g.KeyOptionChosen(2);
    // The field holds the display text; applying it must store the code in the model and keep the
    // text in the list row.
    g.f.attribute[2] = GetZokuseiName(2, TextZokuseiTable[3].code);
    g.f.required = true;
    ASSERT_TRUE(g.DoneUpdate());
    EXPECT_EQ(1, applied);
    EXPECT_EQ("#AUTO", d.Model().arForm[1][FM_OPTION]);
    // Rows()[0] is item 1, and sub[k - 1] shows column k.
    EXPECT_EQ("#AUTO", d.Rows()[0].sub[FM_OPTION - 1]);
    EXPECT_EQ(TextZokuseiTable[3].code, d.Model().arForm[1][FM_ZOKUSEI]);
    EXPECT_EQ(g.f.attribute[2], d.Rows()[0].sub[FM_ZOKUSEI - 1]);
    // On a Text item the link column carries the required mark, so "on" lands there.
    EXPECT_EQ("on", d.Model().arForm[1][FM_LINK]);
    EXPECT_EQ(3, d.Model().glCount);

    // "なし" empties the option; a Label keeps its link whatever "必須入力" says.
    g.Show(d, 1);
    g.StartUpdate();
    g.KeyOptionChosen(0);
    ASSERT_TRUE(g.DoneUpdate());
    EXPECT_EQ("", d.Model().arForm[1][FM_OPTION]);
    g.Show(d, 2);
    g.StartUpdate();
    g.f.required = true;
    ASSERT_TRUE(g.DoneUpdate());
    EXPECT_EQ("x.htm", d.Model().arForm[2][FM_LINK]);
}

}  // namespace
