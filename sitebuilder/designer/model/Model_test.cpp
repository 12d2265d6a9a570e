// The designer's document and property panel on the fixture entry Guest/Order
// (every kind, a 2 x 2 cell block), without a window.
#include <gtest/gtest.h>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "platform/secret/Secret.h"
#include "shared/core/EntryRead.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/designer/model/DBPassword.h"
#include "sitebuilder/designer/model/EntryDoc.h"
#include "sitebuilder/designer/model/PropertyPanel.h"

namespace {

const std::string kFixture = KEL_TESTDATA "/root/User/Guest/Entry";

// Gives each test its own copy of the fixture files under a temporary root and points the entry
// roots there, so that tests may save, overwrite and break files freely.
class Designer : public ::testing::Test {
protected:
    // The order of these three members matters: root is built from tmp and entryDir from root, and
    // members are initialised in the order they are declared.
    kel::TempDir tmp;
    std::string root = tmp / "root";
    std::string entryDir = root + "/User/Guest/Entry";

    void SetUp() override {
        pfs::MakeDirs(entryDir);
        // A failed copy here ends SetUp, and GoogleTest then skips the test body.
        for (const char* f : {"Order.ent", "Order.ess", "Old.ent", "Old.ess"})
            ASSERT_TRUE(pfs::CopyFile(kFixture + "/" + f, entryDir + "/" + f));
        pfs::MakeDirs(root + "/Pattern");
        pfs::MakeDirs(root + "/User/Sys/Module");
        ASSERT_TRUE(pfs::CopyFile(KEL_TESTDATA "/root/Pattern/pat1.ent", root + "/Pattern/pat1.ent"));
        ASSERT_TRUE(pfs::CopyFile(KEL_TESTDATA "/root/User/Sys/Module/mod1.ent", root + "/User/Sys/Module/mod1.ent"));
        SetEntryRoots(root, root + "/User", root + "/User/Sys/Module");
    }
    // Always reads as user Guest. The ASSERT leaves only this helper, so after a failed read the
    // test itself goes on and its later checks fail as well.
    void Read(TEntryDoc& doc, const std::string& entry) {
        std::string message;
        ASSERT_TRUE(doc.EntryRead("Guest", entry, message)) << message;
    }
};

// Collects FM_TEMP of items 1 to glCount; the item table is read from index 1. In the tests this
// column holds the item's row in the list, counted from 0, or "" for an item that is folded away.
std::vector<std::string> Column17(const TEntryDoc& d) {
    std::vector<std::string> out;
    for (int i = 1; i <= d.Model().glCount; ++i) out.push_back(d.Model().arForm[i][FM_TEMP]);
    return out;
}

// Checks the link between items and list rows in both modes: 15 items with three folded leave 12
// rows, numbered 0 to 11 without gaps.
TEST_F(Designer, TheListFoldsOptionsAndRadiosOfTheirGroups) {
    TEntryDoc doc(0);
    Read(doc, "Order");
    ASSERT_EQ(15, doc.Model().glCount);
    EXPECT_TRUE(doc.DispActive());  // the rebuild's scope is over
    // Items 8, 9 (Radios of the RdGrp) and 11 (Option of the Select) fold;
    // the Option 3 with an empty column 10 keeps its row.
    EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "", "", "7", "", "8", "9", "10", "11"}),
              Column17(doc));
    ASSERT_EQ(12u, doc.Rows().size());
    // Rows count from 0 and items from 1, so before the first fold row 2 shows item 3.
    EXPECT_EQ(3, doc.Rows()[2].item);
    const TListRow& label = doc.Rows()[0];
    EXPECT_EQ(1, label.image);
    EXPECT_EQ("001", label.sub[0]);
    EXPECT_EQ("ご注文", label.sub[3]);
    EXPECT_EQ(GetZokuseiName(1, "370"), label.sub[6]);  // column 7 as attribute text
    // Row 10 is item 14 here, because three items before it are folded.
    EXPECT_EQ("pat1", doc.Rows()[10].sub[6]);             // a Pattern's column 7 unchanged
    EXPECT_EQ("タイトル[1] : Order", doc.Caption());

    // The switch alone is not relied on to change the rows; the list is rebuilt before they are
    // counted again.
    doc.SetTenkai(true);
    doc.DisplayListView();
    ASSERT_EQ(15u, doc.Rows().size());
    // With nothing folded, item i stands in row i - 1.
    for (int i = 1; i <= 15; ++i) EXPECT_EQ(std::to_string(i - 1), doc.Model().arForm[i][FM_TEMP]);
}

// Follows one document through a refused overwrite, two unusable names, a save under a new name
// and a save that fails on disk, and checks after each step what reached the files and the
// history.
TEST_F(Designer, EntrySaveAsksBeforeOverwritingAndAlwaysHeadsTheHistory) {
    TEntryDoc doc(0);
    Read(doc, "Order");
    std::vector<std::string> history, asked;
    TSaveContext ctx;
    // Records each question and answers No, so one callback shows both that the question was asked
    // and that the answer was obeyed.
    ctx.confirm = [&](const std::string& q) {
        asked.push_back(q);
        return false;
    };
    ctx.rireki = [&](const std::string& u, const std::string& e) { history.push_back(u + "/" + e); };
    std::string message;

    // The bytes before the refused save, compared below to show that nothing was written.
    const std::string before = kel::ReadBytes(entryDir + "/Order.ess");
    EXPECT_FALSE(doc.EntrySave(ctx, message));  // answered No
    EXPECT_EQ(std::vector<std::string>{"エントリ　上書き保存ＯＫ？"}, asked);
    EXPECT_TRUE(history.empty());
    EXPECT_EQ(before, kel::ReadBytes(entryDir + "/Order.ess"));
    // The fixture has no Order.ext, so its absence shows that the refused save did not get as far
    // as making one.
    EXPECT_FALSE(pfs::IsFile(entryDir + "/Order.ext"));

    // An empty name and a name that leads out of the folder are both refused, and neither enters
    // the history.
    doc.SetEntryName("");
    EXPECT_FALSE(doc.EntrySave(ctx, message));
    EXPECT_EQ("エントリ名が指定されていません", message);
    doc.SetEntryName("../x");
    EXPECT_FALSE(doc.EntrySave(ctx, message));
    EXPECT_TRUE(history.empty());

    doc.SetEntryName("Copy");  // no ".ent" yet: no question
    // Forgets the question about Order, so that an empty list proves that saving Copy asked none.
    asked.clear();
    ASSERT_TRUE(doc.EntrySave(ctx, message)) << message;
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ("保存完了 ( Guest / Copy )", message);
    EXPECT_EQ("保存完了 Copy", doc.Status(1));
    EXPECT_TRUE(pfs::IsFile(entryDir + "/Copy.ext"));
    EXPECT_EQ(std::vector<std::string>{"Guest/Copy"}, history);

    // A save that fails (the Entry folder is a file now) still heads the history.
    doc.SetUser("Broken");
    pfs::MakeDirs(root + "/User/Broken");
    // A plain file takes the place of the Entry folder, so nothing can be saved below it.
    kel::WriteBytes(root + "/User/Broken/Entry", "not a folder");
    EXPECT_FALSE(doc.EntrySave(ctx, message));
    EXPECT_EQ("Broken/Copy", history.back());
}

// A save leaves the entry's record file in place: an existing one as it
// was, a missing text file made empty; a database source or a name the
// server substitutes gets none.
TEST_F(Designer, EntrySaveMakesTheMissingRecordFile) {
    // An empty name falls back to the entry's name, so entry New gets New.dat. A name without an
    // extension gets ".dat", while "x.txt" keeps its own.
    struct Case {
        const char* kind;
        const char* name;
        const char* file;  // nullptr: no file made
    } cases[] = {{"", "", "New.dat"},           {"TEXT", "Sales", "Sales.dat"}, {"TEXT", "x.txt", "x.txt"},
                 {"FIREBIRD", "T/U", nullptr}, {"TEXT", "$USER", nullptr}};
    const std::string data = root + "/User/Guest/Data";
    for (const Case& c : cases) {
        std::vector<pfs::DirEntry> old;
        pfs::ListDir(data, old);
        // Empties the Data folder between cases; otherwise the file of an earlier case would be
        // counted in the next one.
        for (const pfs::DirEntry& e : old) pfs::RemoveFile(data + "/" + e.name);
        TEntryDoc doc(0);
        doc.SetUser("Guest");
        doc.SetEntryName("New");
        doc.Model().props.SetValue(1, "種別", c.kind);
        doc.Model().props.SetValue(1, "保存ファイル名１", c.name);
        TSaveContext ctx;
        // From the second case on the entry New already exists, and without this the save would
        // have a question to ask.
        ctx.noConfirm = true;
        std::string message;
        ASSERT_TRUE(doc.EntrySave(ctx, message)) << message;
        std::vector<pfs::DirEntry> made;
        pfs::ListDir(data, made);
        // The count matters as well as the name: a case that expects a file must make exactly one,
        // the others none.
        ASSERT_EQ(c.file ? 1u : 0u, made.size()) << c.name;
        if (c.file) {
            EXPECT_EQ(c.file, made[0].name);
            EXPECT_EQ("", kel::ReadBytes(data + "/" + c.file));
        }
    }
    // Puts known bytes where the save would otherwise make an empty file, then saves from a fresh
    // document; the bytes must come through unchanged.
    kel::WriteBytes(data + "/New.dat", "0001\tkept\r\n");
    TEntryDoc doc(0);
    doc.SetUser("Guest");
    doc.SetEntryName("New");
    TSaveContext ctx;
    ctx.noConfirm = true;
    std::string message;
    ASSERT_TRUE(doc.EntrySave(ctx, message)) << message;
    EXPECT_EQ("0001\tkept\r\n", kel::ReadBytes(data + "/New.dat"));
}

// The third argument of OpenChosen decides whether the window's user changes to the owner of the
// opened entry. With false, Old is opened from Other while the user and status panel 0 stay at
// Guest.
TEST_F(Designer, OpeningAnotherUsersEntryKeepsTheWindowsUserUnlessAsked) {
    pfs::MakeDirs(root + "/User/Other/Entry");
    // Other needs files of its own, since SetUp fills only Guest's folder.
    for (const char* f : {"Order.ent", "Order.ess", "Old.ent", "Old.ess"})
        ASSERT_TRUE(pfs::CopyFile(entryDir + "/" + f, root + "/User/Other/Entry/" + f));
    TEntryDoc doc(0);
    Read(doc, "Order");
    std::string message;
    ASSERT_TRUE(doc.OpenChosen("Other", "Old", false, message)) << message;
    EXPECT_EQ("Old", doc.EntryName());
    EXPECT_EQ("Guest", doc.User());
    EXPECT_EQ("Guest", doc.Status(0));
    ASSERT_TRUE(doc.OpenChosen("Other", "Order", true, message)) << message;
    EXPECT_EQ("Other", doc.User());
    // A refused name must leave the user as it was before the call.
    EXPECT_FALSE(doc.OpenChosen("Other", "../Order", true, message));
    EXPECT_EQ("Other", doc.User());
}

// Contrasts the two registrations: a pattern is copied from the entry file as it stands, while a
// module is saved first and copied only if that save succeeds.
TEST_F(Designer, PatternAndModuleRegistrationCopyTheEntry) {
    TEntryDoc doc(0);
    Read(doc, "Order");
    std::string message;
    ASSERT_TRUE(doc.PatternToroku(root + "/Pattern", message)) << message;
    EXPECT_EQ("パターン登録完了 Order", doc.Status(1));
    // Compared byte for byte, so the copy may not rewrite the entry in any way.
    EXPECT_EQ(kel::ReadBytes(entryDir + "/Order.ent"), kel::ReadBytes(root + "/Pattern/Order.ent"));

    // The module is saved first: answered No, nothing is copied.
    TSaveContext ctx;
    ctx.confirm = [](const std::string&) { return false; };
    EXPECT_FALSE(doc.ModuleToroku(ctx, root + "/User/Sys/Module", message));
    EXPECT_EQ("エントリ保存失敗", message);
    EXPECT_FALSE(pfs::IsFile(root + "/User/Sys/Module/Order.ent"));
    // Skips the question, so the confirm callback that answers No no longer stops the save.
    ctx.noConfirm = true;
    ASSERT_TRUE(doc.ModuleToroku(ctx, root + "/User/Sys/Module", message)) << message;
    EXPECT_EQ("モジュール登録完了 Order", doc.Status(1));
    // Order.ext comes from the save, so it shows that the entry was saved as part of the
    // registration.
    EXPECT_TRUE(pfs::IsFile(entryDir + "/Order.ext"));
    EXPECT_EQ(kel::ReadBytes(entryDir + "/Order.ent"), kel::ReadBytes(root + "/User/Sys/Module/Order.ent"));

    doc.SetEntryName("Missing");  // never saved: the copier's message
    EXPECT_FALSE(doc.PatternToroku(root + "/Pattern", message));
    // Position 0 means that the message begins with this text; what follows it is left open.
    EXPECT_EQ(0u, message.find("レコードが見つかりません "));
}

// Window sizes are stored per slot, with the slot number at the end of the name ("Width3"), while
// settings such as Tenkai have one name without a slot. The test loads such values, places a
// window, then stores them and reads them back.
TEST_F(Designer, WindowValuesUseTheSlotAndThePlaceBesideALiveWindow) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteInteger("Window", "fmWinMake.Width3", 640);
    r.WriteInteger("Window", "fmWinMake.Height3", 480);
    r.WriteInteger("Setting", "fmWinMake.Tenkai", 1);
    r.WriteInteger("Setting", "fmNsMain.LView4", 222);
    TEntryDoc doc(3);
    // The starting size differs from the stored one, so 640 and 480 can only come from the
    // registry.
    TWinGeom g{0, 0, 100, 100};
    doc.LoadWindowSettings(r, 3, g);
    EXPECT_EQ(640, g.width);
    EXPECT_EQ(480, g.height);
    EXPECT_TRUE(doc.Tenkai());
    EXPECT_FALSE(doc.OldTD());
    // Column 4 has a stored width; column 0 has none written here and shows the default of 80.
    EXPECT_EQ(222, doc.ColumnWidth(4));
    EXPECT_EQ(80, doc.ColumnWidth(0));
    EXPECT_EQ(0, doc.ColumnWidth(15));  // detail columns hidden

    const TWinGeom two{50, 60, 300, 200};
    // The new window goes 30 to the right of window 2 and 40 below it: 50 + 30 = 80 and 60 + 40 =
    // 100.
    TEntryDoc::PlaceBeside(true, two, g);
    EXPECT_EQ(80, g.left);
    EXPECT_EQ(100, g.top);
    TWinGeom fresh{7, 8, 1, 1};
    TEntryDoc::PlaceBeside(false, two, fresh);  // window 2 closed: the default place
    EXPECT_EQ(7, fresh.left);

    doc.SetEntryName("Order");
    doc.SetUser("Guest");
    doc.SetOldTD(true);
    doc.SetTenkai(false);
    doc.SetteiHozon(r, g);
    EXPECT_EQ(80, r.ReadInteger("Window", "fmWinMake.Left3", 0));
    EXPECT_EQ("Order", r.ReadString("Setting", "fmWinMake.Entry3", ""));
    EXPECT_EQ(1, r.ReadInteger("Setting", "fmWinMake.OldTD", 0));
    // A switch that is off is stored as 7, not 0. The read falls back to 0, so 7 also proves that
    // the value was written.
    EXPECT_EQ(7, r.ReadInteger("Setting", "fmWinMake.Tenkai", 0));
    // OldTD was stored as 1 just before; switching it off must replace that value rather than
    // leave it.
    doc.SetOldTD(false);
    doc.SetteiHozon(r, g);
    EXPECT_EQ(7, r.ReadInteger("Setting", "fmWinMake.OldTD", 0));
}

// Two documents are open at once, one with XML settings and one without. Reading the second must
// neither clear the first's values nor take them over.
TEST_F(Designer, EachDocumentKeepsItsOwnXmlValues) {
    TEntryDoc a(0), b(1);
    Read(a, "Order");
    Read(b, "Old");
    EXPECT_TRUE(a.Xml().Exists());
    EXPECT_EQ("1.0", a.Xml().Get(TXmlSettings::Version));
    EXPECT_EQ("Shift_JIS", a.Xml().Get(TXmlSettings::Encoding));
    EXPECT_FALSE(b.Xml().Exists());
    // Saving the second writes none of the first's XML values.
    TSaveContext ctx;
    ctx.noConfirm = true;
    std::string message;
    ASSERT_TRUE(b.EntrySave(ctx, message)) << message;
    // Looks in the saved file itself, since values leaking between documents would show there even
    // if the getters looked right.
    EXPECT_EQ(std::string::npos, kel::ReadBytes(entryDir + "/Old.ess").find("Shift_JIS"));
}

// The entry's source text carries the password as a third part after a slash. Reading moves that
// part into the registry in sealed form and leaves "T/U" in the property; saving must not bring it
// back into the files.
TEST_F(Designer, ThePasswordOfAnOldEntryMovesIntoTheStore) {
    TEntryDoc doc(0);
    Read(doc, "Old");
    EXPECT_EQ("T/U", doc.Model().props.Value(1, 2));
    EXPECT_EQ("FIREBIRD", doc.Model().props.Value(1, 3));
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    const std::string sealed = r.ReadString("Setting", "fmEntry.DBPass." + std::string("4775657374214f6c64"), "");
    std::string plain, err;
    // The stored value is sealed, so it has to be unprotected before it can be compared.
    ASSERT_TRUE(sec::UnprotectText(sealed, plain, err)) << err;
    EXPECT_EQ("pw", plain);

    TSaveContext ctx;
    ctx.noConfirm = true;
    std::string message;
    ASSERT_TRUE(doc.EntrySave(ctx, message)) << message;
    // Both written files are checked: each must still hold the first two parts and must not hold
    // the third.
    for (const char* ext : {".ess", ".ext"}) {
        const std::string text = kel::ReadBytes(entryDir + "/Old" + ext);
        EXPECT_NE(std::string::npos, text.find("T/U")) << ext;
        EXPECT_EQ(std::string::npos, text.find("pw")) << ext;
    }
    // A typed third part moves too.
    doc.Model().props.SetValue(1, 2, "T/U/new");
    // Here the save does the moving: afterwards the store returns the new third part and the
    // property is back to two parts.
    ASSERT_TRUE(doc.EntrySave(ctx, message)) << message;
    EXPECT_TRUE(ReadDBPassword("Guest", "Old", plain));
    EXPECT_EQ("new", plain);
    EXPECT_EQ("T/U", doc.Model().props.Value(1, 2));
}

// Goes the whole way round: ShowItem fills the fields from an item, EditToLView writes them back
// into the item, and the list row shown for it follows.
TEST_F(Designer, ItemDialogFieldsGoBackIntoTheItem) {
    TEntryDoc doc(0);
    Read(doc, "Order");
    TItemFields f;
    doc.ShowItem(2, f);
    EXPECT_EQ(2, f.page);
    EXPECT_EQ("%name", f.column[FM_VALUE]);
    // The width depends on the item shown: 33 for item 2 and 99 for item 5 below.
    EXPECT_EQ(33, f.column6Width);
    f.column[FM_VALUE] = "%customer";
    f.column[FM_OPTION] = "opt";
    f.required = true;
    // The selected list row and the item position are set before the write, and the row is looked
    // up from the item because folding can make the two numbers drift apart.
    doc.SetSpList(doc.ListRowOf(2));
    doc.SetSpPos(2);
    // The false argument leaves the option column out, so the "opt" set above must not arrive in
    // the item.
    doc.EditToLView(2, doc.SpList(), false, f);
    EXPECT_EQ("%customer", doc.Model().arForm[2][FM_VALUE]);
    EXPECT_EQ("", doc.Model().arForm[2][FM_OPTION]);  // without the option column
    // The required flag has no text field of its own; it arrives in the item as "on" in FM_LINK.
    EXPECT_EQ("on", doc.Model().arForm[2][FM_LINK]);
    EXPECT_EQ("%customer", doc.Rows()[1].sub[3]);
    doc.ShowItem(5, f);
    EXPECT_EQ(99, f.column6Width);

    std::string message;
    // The first argument holds list rows counted from 0, so {0, 1} changes items 1 and 2. Column 8
    // counts from 1 and is sub[7] in the row.
    ASSERT_TRUE(doc.TensouValue({0, 1}, 8, "2", "2", message));
    EXPECT_EQ("2", doc.Model().arForm[1][FM_GYOU]);
    EXPECT_EQ("2", doc.Model().arForm[2][FM_GYOU]);
    EXPECT_EQ("2", doc.Rows()[1].sub[7]);
}

// ---- Property panel ----

TEST(PropertyPanel, DefaultsAfterBuilding) {
    // The panel tests use no fixture class: a bare document is enough, and no entry is read.
    TEntryDoc doc(0);
    TPropertyPanel p(doc);
    p.Build();
    EXPECT_TRUE(p.PanelActive());
    EXPECT_EQ("20", p.Value(1, 9));
    EXPECT_EQ("1", p.Value(1, 14));
    EXPECT_EQ("1", p.Value(3, 4));
    for (int row : {11, 12, 13}) EXPECT_EQ("0", p.Value(1, row));
    // The value and its mirror may differ on purpose: the property stays empty although the list
    // beside it shows a choice, so merely showing the panel sets nothing.
    EXPECT_EQ("", p.Value(1, 3));
    EXPECT_EQ("TEXT", p.Mirror(1, 3).text);  // the list shows its first choice
    EXPECT_EQ(" ", p.Mirror(2, 13).text);
    EXPECT_EQ("", p.Value(2, 13));
    EXPECT_EQ(0, p.radioCount());
}

// Each property has an edit field and a mirror control that follow each other. The guards keep one
// side from answering changes made by the other or by a rebuild.
TEST(PropertyPanel, MirrorsFollowUnderTheirGuards) {
    TEntryDoc doc(0);
    TPropertyPanel p(doc);
    p.Build();
    // Edit field -> mirror, only while DispActive is set.
    p.SetValue(1, 4, "on");
    EXPECT_TRUE(p.Mirror(1, 4).checked);
    // Any filled text is not enough: "yes" clears the check that "on" had set.
    p.SetValue(1, 4, "yes");
    EXPECT_FALSE(p.Mirror(1, 4).checked);
    {
        // The scope lasts to the end of the inner block, so the steps after it run with the
        // mirrors following again.
        TEntryDoc::DispScope scope(doc);
        p.SetValue(1, 4, "on");
        EXPECT_FALSE(p.Mirror(1, 4).checked);  // the mirror keeps its state
        EXPECT_EQ("on", p.Value(1, 4));
    }
    // Mirror -> edit field, only while the panel is active.
    p.CheckClicked(4, 14, true);
    EXPECT_EQ("on", p.Value(4, 14));
    // Clearing the check stores an empty text, not "off" or "0".
    p.CheckClicked(4, 14, false);
    EXPECT_EQ("", p.Value(4, 14));
    p.TextChanged(2, 20, "DTD");
    EXPECT_EQ("DTD", p.Value(2, 20));
    p.SetValue(1, 9, "35");
    EXPECT_EQ("35", p.Mirror(1, 9).text);
}

// MoveRow takes the page, the row and true for Up, and returns the row to focus, or 0 when the
// focus has nowhere to go. Build is not called here.
TEST(PropertyPanel, UpAndDownMoveTheFocus) {
    TEntryDoc doc(0);
    TPropertyPanel p(doc);
    EXPECT_EQ(0, p.MoveRow(4, 23, false));  // Down on "Footer", a plain last row
    EXPECT_EQ(21, p.MoveRow(2, 20, false));  // Down on "XML"
    // Wrapping depends on the row: Up on row 1 of page 3 leads to row 21, while Up on row 1 of
    // page 1 leads nowhere.
    EXPECT_EQ(21, p.MoveRow(3, 1, true));    // Up on "Align" wraps to the last row
    EXPECT_EQ(0, p.MoveRow(1, 1, true));     // Up on a plain first row
    EXPECT_EQ(0, p.MoveRow(1, 23, false));   // nothing below a plain last row
}

// The path is put together from the given root, the document's user, a folder that goes with the
// row and the name, whose extension follows the kind when it has none.
TEST(PropertyPanel, FileRowsOpenOnlyBareNamesInTheirFolder) {
    TEntryDoc doc(0);
    doc.SetUser("Guest");
    TPropertyPanel p(doc);
    p.Build();
    // "sales" becomes sales.xls or sales.dat depending on the kind, while "a.b" keeps its
    // extension and is not meant for the editor, though its kind is TEXT as well.
    const struct { const char* kind; const char* name; const char* path; bool editor; } cases[] = {
        {"EXCEL", "sales", "/r/Guest/Data/sales.xls", false},
        {"TEXT", "sales", "/r/Guest/Data/sales.dat", true},
        {"TEXT", "a.b", "/r/Guest/Data/a.b", false},
    };
    for (const auto& c : cases) {
        // Both rows are set in every case because the path of row 2 also depends on the kind in
        // row 3.
        p.SetValue(1, 3, c.kind);
        p.SetValue(1, 2, c.name);
        TFileOpen open;
        std::string message;
        ASSERT_TRUE(p.FileRowPath(1, 2, "/r", open, message)) << c.name;
        EXPECT_EQ(c.path, open.path);
        EXPECT_EQ(c.editor, open.editor) << c.name;
    }
    // The same rule with other parts: this row uses the HTML folder and adds ".htm".
    p.SetValue(2, 17, "top");
    TFileOpen open;
    std::string message;
    ASSERT_TRUE(p.FileRowPath(2, 17, "/r", open, message));
    EXPECT_EQ("/r/Guest/HTML/top.htm", open.path);
    // A step up, an absolute path and an empty name are all refused, and the caller gets a message
    // to show.
    for (const char* bad : {"../x", "/etc/passwd", ""}) {
        p.SetValue(1, 18, bad);
        EXPECT_FALSE(p.FileRowPath(1, 18, "/r", open, message)) << bad;
        EXPECT_FALSE(message.empty());
    }
}

TEST(PropertyPanel, HelpAndColourStarts) {
    std::string category, caption;
    // A row without help gets a placeholder text, whereas the next row gets an empty one but still
    // has its category and caption filled in.
    EXPECT_EQ("Help未設定 /Help未設定 ", TPropertyPanel::HelpMessage(4, 8, category, caption));
    EXPECT_EQ("", TPropertyPanel::HelpMessage(3, 3, category, caption));
    EXPECT_EQ("TABLE", category);
    EXPECT_EQ("BGColor", caption);
    TEntryDoc doc(0);
    TPropertyPanel p(doc);
    p.Build();
    EXPECT_TRUE(TPropertyPanel::IsColorRow(3, 3));
    p.SetValue(3, 3, "#ffcc00");
    // The "#" is dropped and the case of the digits is kept.
    EXPECT_EQ("ffcc00", p.ColorStart(3, 3, 1));
    p.SetValue(3, 3, "red");
    // "red" is not a hex value, so here the third argument makes the difference: 1 starts at white
    // and 2 at FF0000.
    EXPECT_EQ("FFFFFF", p.ColorStart(3, 3, 1));
    EXPECT_EQ("FF0000", p.ColorStart(3, 3, 2));
}

}  // namespace
