// The quick-edit dialog's model over the entry window's document: filling it
// from the fixture entry Guest/Order, the edit areas' round trips, deleting
// and adding items, and applying (rows, rebuilt item table, member lists).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/registry/Registry.h"
#include "platform/secret/Secret.h"
#include "shared/core/NumConv.h"
#include "shared/core/SettingsLines.h"
#include "shared/core/TDParm.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/designer/model/DBPassword.h"
#include "sitebuilder/designer/model/EntryDoc.h"
#include "sitebuilder/designer/model/ItemEditor.h"
#include "sitebuilder/designer/model/OrderFixture.h"
#include "sitebuilder/designer/model/QuickEditModel.h"

namespace {

class QuickModel : public ::testing::Test {
protected:
    kel::TempDir tmp;
    TEntryDoc doc{0};
    TQuickEditModel q;

    void SetUp() override {
        setenv("KELVODRA_CONFIG_DIR", (tmp / "config").c_str(), 1);
        std::string failed, message;
        ASSERT_TRUE(CopyOrderFixture(tmp / "root", failed)) << failed;
        ASSERT_TRUE(doc.EntryRead("Guest", "Order", message)) << message;
        q.etUser = "Guest";
        q.etEntry = "Order";
        q.EntryKaiseki(doc);
    }
    std::string Member(int cell) const { return FixedText(doc.Model().arTDParm[cell].sMember); }
    // The list rows' "ix" of a page.
    std::string Ix(int page) const {
        std::string out;
        for (const TQuickRow& r : q.lists[page]) out += r.col[12] + ";";
        return out;
    }
    int RowOfItem(int page, int item) const {
        for (std::size_t k = 0; k < q.lists[page].size(); ++k)
            if (q.lists[page][k].col[12] == std::to_string(item)) return static_cast<int>(k);
        return -1;
    }
};

TEST_F(QuickModel, ApplyingUnchangedListsRenumbersByListAndKeepsEveryItem) {
    // The Image without "%" is a label, the Module is in no list.
    EXPECT_EQ(Ix(kQuickLabel), "1;12;");
    EXPECT_EQ(Ix(kQuickInput), "2;3;4;6;7;8;9;10;11;13;");
    EXPECT_EQ(Ix(kQuickButton), "5;14;");
    EXPECT_EQ(q.title, "注文票");
    EXPECT_EQ(q.data[0], "Order");
    EXPECT_EQ(q.radioData, 0);

    const TEntryModel before = doc.Model();
    std::string message;
    ASSERT_TRUE(q.ExecRemake(doc, message)) << message;
    ASSERT_EQ(doc.Model().glCount, 15);
    // old -> new: labels, inputs, buttons, then the Module.
    const int newOf[16] = {0, 1, 3, 4, 5, 13, 6, 7, 8, 9, 10, 11, 2, 12, 14, 15};
    for (int old = 1; old <= 15; ++old) {
        TArFormData expect = before.arForm[old];
        const TArFormData& got = doc.Model().arForm[newOf[old]];
        expect[FM_NO] = ZeroPad(newOf[old], 3);
        if (expect[FM_TYPE] == "RdGrp" || expect[FM_TYPE] == "Select") expect[FM_OPTION] = std::to_string(newOf[old]);
        if (old == 8 || old == 9) expect[FM_HAICHI] = "7";
        if (old == 11) expect[FM_HAICHI] = "10";
        EXPECT_EQ(got, expect) << "old item " << old;
    }
    EXPECT_EQ(Member(4), "1;6;2;14;");
    EXPECT_EQ(Member(5), "3;4;10;11;");
    EXPECT_EQ(Member(6), "5;7;8;9;15;");
    EXPECT_EQ(Member(7), "13;12;");
    // The lists now name the new items.
    EXPECT_EQ(Ix(kQuickButton), "13;14;");
}

TEST_F(QuickModel, RebuildMapsEveryNumberAndKeepsUnlistedColumns) {
    // 260 labels; a Module at 255; item 250 carries fields 15 and 16.
    TEntryModel& m = doc.Model();
    m.glCount = 260;
    for (int i = 1; i <= 260; ++i) {
        m.arForm[i] = TArFormData{};
        m.arForm[i][FM_NO] = ZeroPad(i, 3);
        m.arForm[i][FM_TYPE] = "Label";
        m.arForm[i][FM_VALUE] = "L" + std::to_string(i);
    }
    m.arForm[255][FM_TYPE] = "Module";
    m.arForm[255][FM_ZOKUSEI] = "mod1";
    m.arForm[250][FM_FIELD] = "7";
    m.arForm[250][TBLNUM] = "2";
    SetFixedString("3;250;5;-;255;", m.arTDParm[4].sMember);
    q.EntryKaiseki(doc);
    ASSERT_EQ(q.lists[kQuickLabel].size(), 259u);
    // Item 3 moves to the top, item 5 leaves the list.
    q.listIndex[kQuickLabel] = 2;
    ASSERT_TRUE(q.MoveRow(kQuickLabel, true));
    ASSERT_TRUE(q.MoveRow(kQuickLabel, true));
    EXPECT_FALSE(q.MoveRow(kQuickLabel, true));
    q.lists[kQuickLabel].erase(q.lists[kQuickLabel].begin() + 4);
    std::string message;
    ASSERT_TRUE(q.ExecRemake(doc, message)) << message;
    ASSERT_EQ(m.glCount, 259);
    EXPECT_EQ(m.arForm[1][FM_VALUE], "L3");
    EXPECT_EQ(m.arForm[249][FM_VALUE], "L250");
    EXPECT_EQ(m.arForm[249][FM_FIELD], "7");
    EXPECT_EQ(m.arForm[249][TBLNUM], "2");
    EXPECT_EQ(m.arForm[259][FM_TYPE], "Module");
    EXPECT_EQ(m.arForm[260], TArFormData{});
    EXPECT_EQ(Member(4), "1;249;0;-;259;");

    // The rebuilt table still takes items up to 799.
    ASSERT_TRUE(TItemEditor(doc).TsuikaItem(m.glCount, 0, kMaxItems - m.glCount, "Label", nullptr, message)) << message;
    EXPECT_EQ(m.glCount, kMaxItems);
    EXPECT_FALSE(TItemEditor(doc).TsuikaItem(m.glCount, 0, 1, "Label", nullptr, message));
    EXPECT_EQ(message, "MAX Item Over");
}

TEST_F(QuickModel, EditAreasRoundTripThroughRowAndItem) {
    TArForm& items = doc.Model().arForm;
    // Label: text, size and hidden.
    ASSERT_TRUE(q.ShowRow(kQuickLabel, 0));
    EXPECT_EQ(q.label.text, "ご注文");
    EXPECT_EQ(q.label.size, 4);
    q.label.text = "ご注文票";
    q.label.size = 5;
    q.label.hidden = true;
    q.EditToListLabel(doc);
    EXPECT_EQ(q.lists[kQuickLabel][0].col[2], "ご注文票");
    EXPECT_EQ(items[1][FM_VALUE], "ご注文票");
    EXPECT_EQ(items[1][FM_INIT], "5");
    EXPECT_EQ(items[1][FM_HIDE], "on");
    EXPECT_EQ(items[1][FM_ZOKUSEI], "370");

    // Input: the key mark shown by its text and written back as the mark;
    // no file button gives "1"; the cookie box sets the value.
    const int text = RowOfItem(kQuickInput, 2);
    items[2][FM_OPTION] = "#KEY";
    q.EntryKaiseki(doc);
    ASSERT_TRUE(q.ShowRow(kQuickInput, text));
    EXPECT_EQ(q.input.kind, "テキスト項目");
    EXPECT_EQ(q.input.key, "文字列");
    EXPECT_EQ(q.input.length + "/" + q.input.max, "10/40");
    q.input.key = "２次キー";
    q.input.value = "初期値";
    q.input.file[0] = false;
    q.EditToListInput(doc);
    EXPECT_EQ(items[2][FM_OPTION], "#2ND");
    EXPECT_EQ(items[2][FM_VALUE], "初期値");
    EXPECT_EQ(items[2][FM_FILE], "1");
    q.input.cookie = true;
    q.input.file[1] = q.input.file[2] = true;
    q.input.required = true;
    q.EditToListInput(doc);
    EXPECT_EQ(items[2][FM_VALUE], "$COOKIE");
    EXPECT_EQ(items[2][FM_FILE], "2;3;");
    EXPECT_EQ(items[2][FM_LINK], "on");
    ASSERT_TRUE(q.ShowRow(kQuickInput, text));
    EXPECT_TRUE(q.input.cookie && q.input.required && !q.input.file[0] && q.input.file[2]);

    // Button: the linkage, message and parameter.
    ASSERT_TRUE(q.ShowRow(kQuickButton, 0));
    q.submit.linkage = "Mail";
    q.submit.message = "送信します";
    q.submit.parameter = "p1";
    q.EditToListSubmit(doc);
    EXPECT_EQ(items[5][FM_OPTION], "Mail");
    EXPECT_EQ(items[5][FM_INIT], "送信します");
    EXPECT_EQ(q.lists[kQuickButton][0].col[4], "p1");
    // The parameter reaches the item with the rebuild.
    std::string message;
    ASSERT_TRUE(q.ExecRemake(doc, message));
    EXPECT_EQ(items[13][FM_CONT], "p1");
}

TEST_F(QuickModel, DeletingAnItemShiftsTheLaterRowsAndAddingAppends) {
    // Item 3 (the loose Option) of the input list goes; rows of 4.. follow.
    q.listIndex[kQuickInput] = RowOfItem(kQuickInput, 3);
    ASSERT_TRUE(q.ShowRow(kQuickButton, 0));  // editing item 5
    std::string message;
    ASSERT_TRUE(q.DeleteRow(kQuickInput, doc, message)) << message;
    EXPECT_EQ(doc.Model().glCount, 14);
    EXPECT_EQ(Ix(kQuickInput), "2;3;5;6;7;8;9;10;12;");
    EXPECT_EQ(Ix(kQuickButton), "4;13;");
    EXPECT_EQ(q.editing[kQuickButton], 4);
    // A later update reaches the item that was 4 (the Memo).
    ASSERT_TRUE(q.ShowRow(kQuickInput, 1));
    q.input.value = "%remark";
    q.EditToListInput(doc);
    EXPECT_EQ(doc.Model().arForm[3][FM_TYPE], "Memo");
    EXPECT_EQ(doc.Model().arForm[3][FM_VALUE], "%remark");
    // Deleting the item being edited disables its update.
    q.listIndex[kQuickButton] = 0;
    ASSERT_TRUE(q.DeleteRow(kQuickButton, doc, message));
    EXPECT_FALSE(q.canUpdate[kQuickButton]);

    // "追加": a Memo at the end, in a row of its own below the table (the
    // items reach row 2), with its list row.
    q.input = TInputArea{};
    q.InputKindChosen("メモエリア");
    ASSERT_TRUE(q.AddItem(kQuickInput, doc, message)) << message;
    const int added = doc.Model().glCount;
    EXPECT_EQ(doc.Model().arForm[added][FM_TYPE], "Memo");
    EXPECT_EQ(doc.Model().arForm[added][FM_GYOU] + "," + doc.Model().arForm[added][FM_RETSU], "3,1");
    EXPECT_EQ(q.lists[kQuickInput].back().col[10] + "," + q.lists[kQuickInput].back().col[11], "3,1");
    // A button added on its page keeps its place through the rebuild.
    ASSERT_TRUE(q.AddItem(kQuickButton, doc, message)) << message;
    EXPECT_EQ(q.lists[kQuickButton].back().col[10] + "," + q.lists[kQuickButton].back().col[11], "4,1");
    EXPECT_EQ(doc.Model().arForm[added][FM_INIT] + "x" + doc.Model().arForm[added][FM_CONT], "6x40");
    EXPECT_EQ(q.lists[kQuickInput].back().col[12], std::to_string(added));
}

// A label's row and column, shown and changed on the label page, reach its
// item when the lists are applied.
TEST_F(QuickModel, ALabelTakesTheRowAndColumnOfItsPage) {
    ASSERT_TRUE(q.ShowRow(kQuickLabel, 1));
    const std::string item = q.lists[kQuickLabel][1].col[12];
    EXPECT_EQ(doc.Model().arForm[static_cast<std::size_t>(std::stoi(item))][FM_GYOU], q.label.row);
    q.label.row = "2";
    q.label.column = "3";
    q.EditToListLabel(doc);
    bool rebuild = false;
    std::string message;
    ASSERT_TRUE(q.ExecHanei(doc, rebuild, message)) << message;
    const int now = std::stoi(q.lists[kQuickLabel][1].col[12]);
    EXPECT_EQ("2,3", doc.Model().arForm[static_cast<std::size_t>(now)][FM_GYOU] + "," +
                         doc.Model().arForm[static_cast<std::size_t>(now)][FM_RETSU]);
}

TEST_F(QuickModel, ApplyingWritesTheRowsAndTheDatabasePasswordApart) {
    q.title = "新しい題";
    q.ichiran = true;
    q.IchiranChecked();
    q.oddColor.clear();
    q.mail[2] = "$MAIL";
    q.nsEntry = "Ninshou";
    q.kigen = 30;
    q.radioData = 2;
    q.dataType = 1;
    q.db = TDbBoxes{"srv", "/db/x.fdb", "SYSDBA", "geheim", "ORDERS"};
    q.memberRebuild = true;
    bool rebuild = false;
    std::string message;
    ASSERT_TRUE(q.ExecHanei(doc, rebuild, message)) << message;
    EXPECT_TRUE(rebuild);
    EXPECT_FALSE(q.memberRebuild);
    const TPropertyRows& p = doc.Model().props;
    EXPECT_EQ(p.Value(2, "<TITLE>"), "新しい題");
    EXPECT_EQ(p.Value(1, "保存ディレクトリ"), "srv:/db/x.fdb");
    EXPECT_EQ(p.Value(1, "保存ファイル名１"), "ORDERS/SYSDBA");
    EXPECT_EQ(p.Value(1, "種別"), "FIREBIRD");
    EXPECT_EQ(p.Value(4, "To"), "$MAIL");
    EXPECT_EQ(p.Value(1, "保存期限"), "30");
    std::string stored;
    ASSERT_TRUE(ReadDBPassword("Guest", "Order", stored));
    EXPECT_EQ(stored, "geheim");
    std::vector<std::string> lines;
    HenshuuSystemZokusei(p, nullptr, lines);
    bool colours = false, firebird = false;
    for (const std::string& l : lines) {
        colours = colours || l.find("\t382\t4\t0=Orange;2=LightCyan;") != std::string::npos;
        firebird = firebird || l.find("\t802\t4\tORDERS/SYSDBA") != std::string::npos;
        EXPECT_EQ(l.find("geheim"), std::string::npos) << l;
    }
    EXPECT_TRUE(colours && firebird);

    // Read back: the boxes split again; the password from the store stands
    // for the box, which stays empty, and is kept by the next apply.
    TQuickEditModel again;
    again.EntryKaiseki(doc);
    EXPECT_EQ(again.radioData, 2);
    EXPECT_EQ(again.db.server + "|" + again.db.database + "|" + again.db.table + "|" + again.db.user, "srv|/db/x.fdb|ORDERS|SYSDBA");
    EXPECT_EQ(again.db.password, "");
    EXPECT_EQ(again.DBPassword(), "geheim");
    again.db.server.clear();
    ASSERT_TRUE(again.HaneiEntryInfo(doc, message)) << message;
    EXPECT_EQ(p.Value(1, "保存ディレクトリ"), "/db/x.fdb");
    ASSERT_TRUE(ReadDBPassword("Guest", "Order", stored));
    EXPECT_EQ(stored, "geheim");
    // Then the text file empties the folder row.
    q.radioData = 0;
    q.dataType = 0;
    q.data[0] = "Order";
    ASSERT_TRUE(q.HaneiEntryInfo(doc, message));
    EXPECT_EQ(p.Value(1, "保存ディレクトリ"), "");
    EXPECT_EQ(p.Value(1, "保存ファイル名１"), "Order");
}

// No password is built in and none is put in the box: a box left empty
// takes the remembered password, else the configured default; a typed one
// is remembered in protected form, an empty box keeps the remembered one.
TEST_F(QuickModel, TheRememberedBoxesKeepThePasswordProtected) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    TQuickEditModel fresh;
    fresh.LoadSettings(r);
    EXPECT_EQ(fresh.db.password, "");
    EXPECT_EQ(fresh.db.user, "SYSDBA");
    EXPECT_EQ(fresh.DBPassword(), "");
    EXPECT_EQ(fresh.etUser, "Demo");
    r.WriteString("Database", "DefaultPassword", "vorgabe");
    fresh.LoadSettings(r);
    EXPECT_EQ(fresh.db.password, "");
    EXPECT_EQ(fresh.DBPassword(), "vorgabe");
    r.WriteString("Setting", "fmEntry.EditDBPass", "plain");
    fresh.LoadSettings(r);
    EXPECT_EQ(fresh.db.password, "");
    EXPECT_EQ(fresh.DBPassword(), "plain");
    fresh.etEntry = "Order";
    fresh.db.password = "geheim";
    std::string message;
    ASSERT_TRUE(fresh.SaveSettings(r, message)) << message;
    const std::string stored = r.ReadString("Setting", "fmEntry.EditDBPass", "");
    EXPECT_TRUE(sec::IsProtected(stored));
    TQuickEditModel back;
    back.LoadSettings(r);
    EXPECT_EQ(back.db.password, "");
    EXPECT_EQ(back.DBPassword(), "geheim");
    EXPECT_EQ(back.etEntry, "Order");
    ASSERT_TRUE(back.SaveSettings(r, message)) << message;
    EXPECT_EQ(stored, r.ReadString("Setting", "fmEntry.EditDBPass", ""));
}

}  // namespace

namespace {

// A new entry has no data kind yet: its records go to a text file, so the
// data page shows the text file, not a database.
TEST(QuickModelNewEntry, DataKindIsTheTextFile) {
    TEntryDoc doc(0);
    doc.SetUser("Guest");
    doc.SetEntryName("Shop");
    TQuickEditModel q;
    q.EntryKaiseki(doc);
    EXPECT_EQ(0, q.radioData);
    EXPECT_EQ(0, q.dataType);
}

}  // namespace
