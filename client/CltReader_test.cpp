// The client definition reader: lines, tables and marks from the designer's
// files and from hand-made edge cases.
#include "client/CltReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/secret/Secret.h"
#include "shared/core/TextUtil.h"
#include "shared/testing/TempDir.h"
#include "shared/testing/TestEnv.h"

namespace {

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

TCltDef Read(const std::vector<std::string>& lines, TCltReadOptions opt = {}) {
    TCltDef def;
    ReadCltText(Lines(lines), "t.clt", opt, def);
    return def;
}

const TCltControl* Find(const TCltDef& def, TCtl kind, int number) {
    for (const TCltControl& c : def.controls)
        if (c.kind == kind && c.number == number) return &c;
    return nullptr;
}

std::string Disp(int n, const char* caption) {
    return "disp\t" + std::to_string(n) + "\tf\tlabel\t\t\t10\t" + caption + "\t\t";
}

TEST(CltReader, TextLineBuildsARequiredEmptyEditAtItsGeometry) {
    const TCltDef def = Read({"Text\t0\t5\t20\t30\t20\t200\t$12\t%NAME\t0\t\ton\t"});
    const TCltControl* e = Find(def, TCtl::Edit, 0);
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(TEditPlace::Body, e->place);
    EXPECT_EQ(5, e->tag);
    EXPECT_EQ(20, e->geom.left);
    EXPECT_EQ(30, e->geom.top);
    EXPECT_EQ(20, e->geom.height);
    EXPECT_EQ(200, e->geom.width);
    EXPECT_EQ("", e->text);  // "$12" is a variable: the edit starts empty
    ASSERT_EQ(7u, def.items.size());  // highest item + 2
    const TArKoumoku& k = def.items[5];
    EXPECT_EQ(kKoumokuLine, k.kind);
    EXPECT_EQ("NAME", k.field);
    EXPECT_TRUE(k.required);
    EXPECT_EQ("$12", def.initial[5]);
    // The designer's record field "%NAME" as the value: the record's, so the
    // edit starts empty too.
    const TCltDef named = Read({"Text\t0\t5\t20\t30\t20\t200\t%NAME\t%NAME\t0\t\t\t"});
    ASSERT_NE(nullptr, Find(named, TCtl::Edit, 0));
    EXPECT_EQ("", Find(named, TCtl::Edit, 0)->text);
}

TEST(CltReader, ItemNumbersOutsideTheTableAreIgnored) {
    const TCltDef def = Read({"Text\t0\t800\t1\t1\t1\t1\t\t%a\t0\t\t\t", "Text\t0\t0\t1\t1\t1\t1\t\t%a\t0\t\t\t",
                              "Text\t0\tx\t1\t1\t1\t1\t\t%a\t0\t\t\t", "Memo\t0\t799\t1\t1\t1\t1\t%m\t0"});
    EXPECT_EQ(0, def.Count(TCtl::Edit));
    EXPECT_EQ(1, def.Count(TCtl::Memo));
    EXPECT_EQ(801u, def.items.size());
}

TEST(CltReader, SourceLines) {
    struct Case {
        std::string line;
        int choice;
        std::string dataName, server, database, table, user;
    };
    const Case cases[] = {
        {"DBTYPE\t0\tmembers\ton\t20\ton", 0, "members", "", "", "", ""},
        {"DBTYPE\t1\t\thost:/db/m.fdb\tMEMBERS\tSYSDBA", 1, "", "host", "/db/m.fdb", "MEMBERS", "SYSDBA"},
        {"DBTYPE\t2\t\tdb1:/srv/m.fdb\tT\tU\t\t", 1, "", "db1", "/srv/m.fdb", "T", "U"},
        {"DBTYPE\t2\tsrv\t/srv/m.fdb\tT\tU", 1, "", "srv", "/srv/m.fdb", "T", "U"},  // a path: no split
        // The older layout: a "/" after the type code, here in its database
        // file (field 5), with or without the table of field 9...
        {"DBTYPE\t1\tdata\t\tdb1:/srv/o.fdb\tU\t\ton\tOLD", 1, "data", "db1", "/srv/o.fdb", "OLD", "U"},
        {"DBTYPE\t1\tdata\tsrv\t/srv/o.fdb\tU\t\ton", 1, "data", "srv", "/srv/o.fdb", "", "U"},
        // ...but not one in the current layout's server port, path or
        // password, nor a ninth field alone.
        {"DBTYPE\t1\th/3051\t/srv/m.fdb\tT\tU\ta/b\ton\textra", 1, "", "h/3051", "/srv/m.fdb", "T", "U"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const TCltDef def = Read({c.line});
        EXPECT_EQ(c.choice, def.source.choice);
        EXPECT_EQ(c.dataName, def.source.dataName);
        EXPECT_EQ(c.server, def.source.server);
        EXPECT_EQ(c.database, def.source.database);
        EXPECT_EQ(c.table, def.source.table);
        EXPECT_EQ(c.user, def.source.user);
    }
    const TCltDef text = Read({cases[0].line});
    EXPECT_TRUE(text.source.textSettings);
    EXPECT_TRUE(text.source.fileDescending);
    EXPECT_EQ(20, text.source.pageSize);
    EXPECT_TRUE(text.source.dispDescending);
    // A code of 2 or more is the source kind; 3 or more keeps the choice
    // and reads that choice's layout.
    EXPECT_EQ(2, Read({cases[2].line}).source.kind);
    TCltReadOptions opt;
    opt.currentChoice = 0;
    const TCltDef kept = Read({"DBTYPE\t5\tkept\t\t\t"}, opt);
    EXPECT_EQ(0, kept.source.choice);
    EXPECT_EQ(5, kept.source.kind);
    EXPECT_EQ("kept", kept.source.dataName);
    EXPECT_EQ(30, kept.source.pageSize);
}

TEST(CltReader, StoredPasswords) {
    kel::TestFolders folders;  // the key of the protected form
    std::string sealed, err;
    ASSERT_TRUE(sec::ProtectText("pw\tsecret", sealed, err)) << err;
    const unsigned char key = 0x2A;
    const std::string older = XorString(key, "oldpw");
    TCltReadOptions opt;
    opt.xorKey = key;
    EXPECT_EQ("pw\tsecret", Read({"DBTYPE\t1\t\t/d.fdb\tT\tU\t" + sealed + "\t"}, opt).source.password);
    EXPECT_EQ("oldpw", Read({"DBTYPE\t1\t\t/d.fdb\tT\tU\t" + older + "\t"}, opt).source.password);
    opt.skipScramble = true;  // "暗号化SKIP"
    EXPECT_EQ(older, Read({"DBTYPE\t1\t\t/d.fdb\tT\tU\t" + older + "\t"}, opt).source.password);
    EXPECT_EQ("pw\tsecret", Read({"DBTYPE\t1\t\t/d.fdb\tT\tU\t" + sealed + "\t"}, opt).source.password);
}

TEST(CltReader, ColumnsAndTheirMarks) {
    // Marks count only what was read before their line: a "NOLIST" number
    // above the highest item so far and a "GRID" column not yet read are
    // ignored, though later lines bring that item and that column.
    std::vector<std::string> lines = {"NOLIST\t1", "GRID\t0\t77"};
    for (int i = 1; i <= 4; ++i) lines.push_back("Text\t0\t" + std::to_string(i) + "\t1\t1\t1\t1\t\t%f\t0\t\t\t");
    lines.push_back("NOLIST\t2;5; 0;x;11");
    for (int i = 5; i <= 10; ++i) lines.push_back("Text\t0\t" + std::to_string(i) + "\t1\t1\t1\t1\t\t%f\t0\t\t\t");
    for (int i = 1; i <= 5; ++i) lines.push_back(Disp(i, "c"));
    lines.push_back("GRID\t1\t99");
    lines.push_back("GRID\t9\t99");  // no such column
    lines.push_back("NOLIST\t4");
    const TCltDef def = Read(lines);
    ASSERT_EQ(5u, def.columns.size());
    std::vector<bool> hidden;
    for (int c = 0; c < 5; ++c) hidden.push_back(def.ColumnHidden(c));
    EXPECT_EQ((std::vector<bool>{false, true, false, true, false}), hidden);
    EXPECT_EQ(99, def.columns[1].width);
    EXPECT_EQ(50, def.columns[0].width);  // field 7 + 40
    EXPECT_EQ(3u, def.exportFields.size());
    EXPECT_EQ("label        / c", def.exportFields[0]);
    // The next definition without "NOLIST" shows them again.
    std::vector<std::string> plain;
    for (const std::string& l : lines)
        if (l.compare(0, 6, "NOLIST") != 0) plain.push_back(l);
    const TCltDef again = Read(plain);
    for (int c = 0; c < 5; ++c) EXPECT_FALSE(again.ColumnHidden(c)) << c;
}

TEST(CltReader, LinesThatReferToNothingAreIgnored) {
    const TCltDef def = Read({"Option\tlost", "Radio\t0\t5\t1\t1\t1\t1\tr\t1\ton", "Select\t0\t3\t1\t1\t1\t1\t\t0\t\t%s",
                              "Option\t", "Option\tkept"});
    EXPECT_EQ(0, def.Count(TCtl::Radio));
    const TCltControl* s = Find(def, TCtl::Select, 0);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(std::vector<std::string>{"kept"}, s->choices);
}

TEST(CltReader, LabelsAreCaptionsOrPictureButtons) {
    const TCltDef def = Read({"Label\t0\t1\t2\t3\t4\tbutton\t0\t\t\t\t", "Label\t1\t1\t2\t3\t4\tcap\t255\t-1\t\t\t0"});
    const TCltControl* b = Find(def, TCtl::PicButton, 0);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(0, b->tag);
    ASSERT_EQ(1u, def.popBtn.size());
    EXPECT_EQ(0, def.popBtn[0].target);
    EXPECT_EQ(0, def.popBtn[0].kind);
    const TCltControl* c = Find(def, TCtl::Caption, 0);
    ASSERT_NE(nullptr, c);
    EXPECT_TRUE(c->hasColor);
    EXPECT_FALSE(c->hasFontColor);
}

TEST(CltReader, ActionCodesEnableTheirButtons) {
    const TCltDef del = Read({"Submit\t\t\t\t\t\t\t\t8"});
    EXPECT_TRUE(del.buttons.sakujo);
    EXPECT_FALSE(del.buttons.touroku);
    EXPECT_FALSE(del.buttons.ShowPassword());
    const TCltDef pass = Read({"Control\tSubmit\t\t\t\t20\t"});
    EXPECT_TRUE(pass.buttons.sakujo);
    EXPECT_TRUE(pass.buttons.passDelete);
    EXPECT_TRUE(pass.buttons.ShowPassword());
    const TCltDef none = Read({"Control\tSubmit\t\t\t\t40\t", "Submit\t\t\t\t\t\t\t\t99"});
    EXPECT_FALSE(none.buttons.touroku || none.buttons.henkou || none.buttons.sakujo ||
                 none.buttons.yobidashi || none.buttons.dbKensaku);
}

TEST(CltReader, TheProgramFoldersCopyWins) {
    kel::TempDir tmp;
    const std::string user = tmp / "User/u1";
    kel::WriteBytes(user + "/DB/e1.clt", "APINFO\tuser\r\n");
    EXPECT_EQ(user + "/DB/e1.clt", CltFilePath(tmp / "Home", user, "e1"));
    kel::WriteBytes(tmp / "Home/e1.clt", "APINFO\tprogram\r\n");
    const std::string path = CltFilePath(tmp / "Home", user, "e1");
    TCltDef def;
    std::string message;
    ASSERT_TRUE(ReadCltFile(path, {}, def, message));
    EXPECT_EQ("program", def.appName);
    EXPECT_FALSE(ReadCltFile(tmp / "none.clt", {}, def, message));
    EXPECT_EQ(CltMissingMessage(tmp / "none.clt"), message);
    EXPECT_EQ("program", def.appName);  // untouched
}

// The designer's layout resolves to the right controls.
TEST(CltReader, WriterLayout) {
    TCltDef def;
    std::string message;
    ASSERT_TRUE(ReadCltFile(KEL_TESTDATA "/Writer.clt", {}, def, message)) << message;
    EXPECT_EQ("Shop", def.appName);
    EXPECT_TRUE(def.hasAppColor);
    EXPECT_EQ(0, def.source.choice);
    EXPECT_EQ("shop", def.source.dataName);
    EXPECT_EQ(20, def.source.pageSize);
    // Control lines first: item 1 is the key edit, the Output a hidden edit.
    const TCltControl* key = Find(def, TCtl::Edit, 0);
    ASSERT_NE(nullptr, key);
    EXPECT_EQ(TEditPlace::KeyEdit, key->place);
    EXPECT_EQ("FLD_KEY", def.items[1].field);
    EXPECT_TRUE(def.hidden[7]);
    EXPECT_EQ(TEditPlace::System, Find(def, TCtl::Edit, 1)->place);
    EXPECT_EQ(110, Find(def, TCtl::Edit, 1)->geom.left);  // 60 + 50 * its number
    // The hidden Text is not the first one-line input: a system edit.
    EXPECT_EQ(TEditPlace::System, Find(def, TCtl::Edit, 2)->place);
    // The password item and the delete code's password check.
    EXPECT_EQ(3, def.passwordItem);
    EXPECT_EQ("pass", def.passwordField);
    EXPECT_TRUE(def.buttons.sakujo);
    EXPECT_TRUE(def.buttons.passDelete);
    // The picture button fills the picture whose partner is its Text slot.
    ASSERT_EQ(1, def.Count(TCtl::PicButton));
    EXPECT_EQ(2, def.popBtn[0].kind);
    EXPECT_EQ(2, def.popBtn[0].targetItem);
    EXPECT_EQ(0, def.popBtn[0].picture);
    EXPECT_EQ(kKoumokuPicture, def.items[8].kind);
    EXPECT_EQ(2, def.items[8].partner);
    // The caption: background white, font red.
    const TCltControl* cap = Find(def, TCtl::Caption, 0);
    ASSERT_NE(nullptr, cap);
    EXPECT_EQ(16777215u, cap->color);
    EXPECT_EQ(255u, cap->fontColor);
    // The Select: attribute from field 9, the option as its tag.
    const TCltControl* sel = Find(def, TCtl::Select, 0);
    ASSERT_NE(nullptr, sel);
    EXPECT_EQ(300u, def.zokusei[4]);
    EXPECT_EQ(5, sel->tag);
    EXPECT_EQ((std::vector<std::string>{"S", "M"}), sel->choices);
    EXPECT_EQ("M", sel->text);
    // Radios join the group whose option equals their field 9, else the first.
    const TCltControl* red = Find(def, TCtl::Radio, 0);
    const TCltControl* blue = Find(def, TCtl::Radio, 1);
    ASSERT_TRUE(red && blue);
    EXPECT_EQ(9, def.controls[red->group].tag);
    EXPECT_EQ(7, def.controls[blue->group].tag);
    EXPECT_TRUE(blue->checked);
    // Columns: nine, the third excluded, the key and the note double-byte.
    EXPECT_EQ(9u, def.columns.size());
    EXPECT_TRUE(def.ColumnHidden(2));
    EXPECT_TRUE(def.ColumnHidden(6));  // item 7 is a hidden Control item
    EXPECT_TRUE(def.doubleByte[1]);
    EXPECT_TRUE(def.doubleByte[9]);
    EXPECT_FALSE(def.doubleByte[2]);
}

TEST(CltReader, TheSampleEntrysDefinition) {
    TCltDef def;
    std::string message;
    ASSERT_TRUE(ReadCltFile(KEL_TESTDATA "/../../server/front/testdata/demo/User/Guest/DB/Order.clt", {}, def,
                            message))
        << message;
    EXPECT_EQ(0, def.source.choice);
    EXPECT_EQ("Order", def.source.dataName);
    EXPECT_EQ(6u, def.columns.size());
    EXPECT_TRUE(def.buttons.touroku && def.buttons.henkou && def.buttons.sakujo);
    EXPECT_EQ(5u, Find(def, TCtl::Select, 0)->choices.size());
    for (int i = 1; i <= 6; ++i) EXPECT_NE(kKoumokuNone, def.items[i].kind) << i;
}

}  // namespace
