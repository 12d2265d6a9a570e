// The client and field definitions of an entry window: golden files of the
// fixture entry Guest/Order, the data source, the kept lines, field numbers
// on the demo entry (and in a record the front program registers from it)
// and on small hand-made entries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
#include "platform/registry/Registry.h"
#include "platform/secret/Secret.h"
#include "shared/core/EntryRead.h"
#include "shared/core/EntrySave.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "shared/testing/FrontCgi.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/designer/model/DBPassword.h"
#include "sitebuilder/designer/model/FuClient.h"
#include "sitebuilder/designer/model/OrderFixture.h"

namespace {

// Each test runs in its own temporary root with the Order fixture copied in, under a user called
// Guest. The helpers mirror the real sequence: read or make an entry, lay it out, then write its
// definitions into dbDir, where the tests read the files back as bytes.
class ClientDef : public ::testing::Test {
protected:
    // Has to stay the first member: root is built from it, and entryDir and dbDir from root, in
    // the order of declaration.
    kel::TempDir tmp;
    std::string root = tmp / "root";
    std::string entryDir = root + "/User/Guest/Entry";
    std::string dbDir = root + "/User/Guest/DB";
    TFixedMeasurer measurer;

    void SetUp() override {
        std::string failed;
        // A fatal failure here keeps the test body from running, so no test works on a half-copied
        // root.
        ASSERT_TRUE(CopyOrderFixture(root, failed)) << failed;
    }
    // The assertion leaves only this helper. After a failed read the test is marked failed but
    // goes on with whatever the document holds.
    void Read(TEntryDoc& doc, const std::string& entry) {
        std::string message;
        ASSERT_TRUE(doc.EntryRead("Guest", entry, message)) << message;
    }
    // Lays the document out and writes its client definition.
    bool Save(TEntryDoc& doc, std::string& message, const TFileWriter& writer = nullptr) {
        // The layout works on the document's own model, so table counters and member lists may
        // change there before SaveClientAP sees it.
        TDesignLayout l(doc.Model(), measurer);
        l.Designlayout();
        // The result of Designlayout is not looked at: an entry without items would still be
        // written, from an empty layout.
        return SaveClientAP(doc, l.Result(), l.MaxGnum(), message, writer);
    }
    // A hand-made entry saved as Guest/<name> and read into `doc`.
    void Make(TEntryDoc& doc, const std::string& name, const std::vector<std::vector<std::string>>& rows) {
        // Items count from 1 and the first text of a row goes to column 2, the type. The tenth
        // text is thus column 11, the relation, and the fourteenth column 15, the field number.
        TEntryModel m;
        m.glCount = static_cast<int>(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t c = 0; c < rows[i].size(); ++c) m.arForm[i + 1][c + 2] = rows[i][c];
        std::string message;
        // The entry goes through its files instead of being handed over in memory, because the
        // numbering of an entry with Pattern items reads the ".ent" in the user's Entry folder.
        ASSERT_TRUE(SaveEntry(m, nullptr, message, name, "Guest")) << message;
        Read(doc, name);
    }
    // Element 0 is item 1, so an expected list reads in item order. Items without a number show up
    // as empty strings and keep the positions aligned.
    static std::vector<std::string> Fields(const TEntryDoc& doc) {
        std::vector<std::string> out;
        for (int i = 1; i <= doc.Model().glCount; ++i) out.push_back(doc.Model().arForm[i][FM_FIELD]);
        return out;
    }
};

void ExpectGolden(const std::string& name, const std::string& text) {
    const std::string path = KEL_TESTDATA "/" + name;
    // The definitions are written in the program's own encoding; the golden files hold UTF-8, so
    // both the comparison and a failure message are readable.
    const std::string utf8 = enc::ToUtf8Lossy(text);
    // Rewriting comes before the comparison, so a run with the variable set passes with the new
    // text.
    if (std::getenv("KEL_UPDATE_GOLDEN")) kel::WriteBytes(path, utf8);
    EXPECT_EQ(kel::ReadBytes(path), utf8) << name << " (KEL_UPDATE_GOLDEN=1 rewrites it)\n" << utf8;
}

// Compares the start of a line only, so a keyword without its TAB also matches longer words. A
// line shorter than the keyword does not match.
std::vector<std::string> LinesStarting(const std::string& text, const std::string& keyword) {
    std::vector<std::string> out;
    for (const std::string& l : SplitLines(text))
        if (l.compare(0, keyword.size(), keyword) == 0) out.push_back(l);
    return out;
}

// The fixture has no database directory, so the source is text and the display lines come from
// Order_text.mst. Its line "1 name" must turn up exactly once as "disp 1 name".
TEST_F(ClientDef, GoldenFilesOfTheFixtureWithATextSource) {
    TEntryDoc doc(0);
    Read(doc, "Order");
    doc.Model().props.SetValue(1, "保存ファイル名１", "Order");
    // The save makes this folder itself, but the text definition has to lie in it beforehand.
    pfs::MakeDirs(dbDir);
    kel::WriteBytes(dbDir + "/Order_text.mst", "# settings\r\n1\tname\tお名前\r\n");
    std::string message;
    ASSERT_TRUE(Save(doc, message)) << message;
    EXPECT_EQ("保存完了 " + dbDir + "/Order.clt", message);
    const std::string clt = kel::ReadBytes(dbDir + "/Order.clt");
    ExpectGolden("Order.clt.txt", clt);
    EXPECT_EQ(1u, LinesStarting(clt, "disp\t1\tname").size());
    // These values tell the record client which definition to open, so they are checked together
    // with a completed file.
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    EXPECT_EQ("Guest", r.ReadString("Setting", "fmEntry.ClientUser", ""));
    EXPECT_EQ("Order", r.ReadString("Setting", "fmEntry.ClientName", ""));

    ASSERT_TRUE(MakeFieldTeigi(doc, message)) << message;
    EXPECT_EQ("書込完了 : " + dbDir + "/Order.mst", message);
    ExpectGolden("Order.mst.txt", kel::ReadBytes(dbDir + "/Order.mst"));
}

// Covers the split of the directory row: "srv:/db/m.fdb" gives the server "srv" and the path after
// the first colon, while a leading "/" means a path alone. With an empty directory the result is
// false, yet table and user are still filled: "Orders/x" gives "Orders" and "x".
TEST_F(ClientDef, DatabaseInfoFromTheSourceRows) {
    struct Case {
        const char* dir;
        const char* file;
        bool database;
        const char* server;
        const char* db;
        const char* table;
        const char* user;
    } cases[] = {
        {"srv:/db/m.fdb", "T/U", true, "srv", "/db/m.fdb", "T", "U"},
        {"/db/m.fdb", "T/U", true, "", "/db/m.fdb", "T", "U"},
        {"", "Orders/x", false, "", "", "Orders", "x"},
    };
    for (const Case& c : cases) {
        // A new document per case, so no row of an earlier case remains. User and entry name are
        // set by hand because the password is looked up under them; no entry file is read.
        TEntryDoc doc(0);
        doc.SetUser("Guest");
        doc.SetEntryName("Order");
        doc.Model().props.SetValue(1, "保存ディレクトリ", c.dir);
        doc.Model().props.SetValue(1, "保存ファイル名１", c.file);
        std::string server, db, table, user, pass;
        EXPECT_EQ(c.database, GetDatabaseInfo(doc, server, db, table, user, pass)) << c.dir;
        EXPECT_EQ(c.server, server) << c.dir;
        EXPECT_EQ(c.db, db) << c.dir;
        EXPECT_EQ(c.table, table) << c.dir;
        EXPECT_EQ(c.user, user) << c.dir;
    }
    // The text source writes the file name whole.
    TEntryDoc doc(0);
    Read(doc, "Order");
    doc.Model().props.SetValue(1, "保存ファイル名１", "Orders/x");
    std::string message;
    ASSERT_TRUE(Save(doc, message)) << message;
    const auto db = LinesStarting(kel::ReadBytes(dbDir + "/Order.clt"), "DBTYPE");
    ASSERT_EQ(1u, db.size());
    // The 0 after DBTYPE stands for a source without a database; the database source in the next
    // test has 1 there. The table and user split must not reach this line.
    EXPECT_EQ("DBTYPE\t0\tOrders/x\t\t20\t", db[0]);
}

// The password contains a TAB on purpose. Written plainly into this TAB-separated line it would
// add a field and shift the ones after it, so the exact count of fields is part of the check.
TEST_F(ClientDef, DatabaseSourceCarriesTheProtectedPassword) {
    TEntryDoc doc(0);
    Read(doc, "Order");
    doc.Model().props.SetValue(1, "保存ディレクトリ", "srv:/db/m.fdb");
    doc.Model().props.SetValue(1, "保存ファイル名１", "T/U/s3cret\tx");
    // Gives the line a last field with text. The token loop below stops once nothing is left, so
    // an empty last field would not be counted.
    doc.Model().props.SetValue(1, "表示順", "on");
    std::string message;
    // Takes the third part, "s3cret" with its TAB and "x", out of the file name row and into the
    // password store, from where the save fetches it.
    ASSERT_TRUE(MoveDBPassword(doc.Model().props, "Guest", "Order", message)) << message;
    ASSERT_TRUE(Save(doc, message)) << message;
    const std::string clt = kel::ReadBytes(dbDir + "/Order.clt");
    EXPECT_EQ(std::string::npos, clt.find("s3cret"));
    const auto db = LinesStarting(clt, "DBTYPE");
    ASSERT_EQ(1u, db.size());
    std::vector<std::string> f;
    std::string rest = db[0];
    while (!rest.empty()) f.push_back(GetToken("\t", rest));
    ASSERT_EQ(8u, f.size()) << db[0];
    EXPECT_EQ((std::vector<std::string>{"DBTYPE", "1", "srv", "/db/m.fdb", "T", "U"}),
              std::vector<std::string>(f.begin(), f.begin() + 6));
    EXPECT_EQ("on", f[7]);
    std::string plain, err;
    // The seventh field must turn back into the whole password, TAB included; a test for mere
    // absence of the plain text would also accept a lost password.
    ASSERT_TRUE(sec::UnprotectText(f[6], plain, err)) << err;
    EXPECT_EQ("s3cret\tx", plain);
}

// GRID and FormSize lines belong to the record client, which adds them to the file. A save has to
// collect them from the old file before replacing it.
TEST_F(ClientDef, SecondRunKeepsTheClientsLinesAndNoListOnlyWhenSet) {
    TEntryDoc doc(0);
    Read(doc, "Order");
    std::string message;
    ASSERT_TRUE(Save(doc, message)) << message;
    const std::string file = dbDir + "/Order.clt";
    EXPECT_TRUE(LinesStarting(kel::ReadBytes(file), "NOLIST").empty());
    // Without kept lines and without a NoList value, the blank line that separates them must be
    // missing too.
    EXPECT_EQ(std::string::npos, kel::ReadBytes(file).find("\r\n\r\n"));
    kel::WriteBytes(file, kel::ReadBytes(file) + "GRID\t1\t80\r\nFormSize\t600\t400\t300\t50\r\n");
    doc.Model().props.SetValue(3, "NoList", "2;3");
    // The second run reads a file that already holds kept lines and NOLIST from the first. Both
    // runs must end in the same tail, with GRID once and not doubled.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(Save(doc, message)) << message;
        const std::string text = kel::ReadBytes(file);
        const std::string tail = "GRID\t1\t80\r\nFormSize\t600\t400\t300\t50\r\n\r\nNOLIST\t2;3\r\n";
        // Stops before the subtraction below: with a shorter text the unsigned start would wrap
        // round and substr would throw.
        ASSERT_GE(text.size(), tail.size());
        EXPECT_EQ(tail, text.substr(text.size() - tail.size())) << run;
        EXPECT_EQ(1u, LinesStarting(text, "GRID").size());
    }
}

// Expanding the patterns needs a table of its own. The test compares the whole model after a save
// with one that was only laid out and numbered, so any item or cell leaking from the expansion
// shows.
TEST_F(ClientDef, TheWindowsTableStaysWhateverTheExpansionDoes) {
    TEntryDoc doc(0);
    Read(doc, "Order");
    // Without a Pattern item there would be no expansion and the comparison would prove nothing.
    ASSERT_TRUE(ExistsPattern(doc.Model()));
    // The layout is made here and not through Save, because both saves below must use the same
    // result without a second layout changing the model between them.
    TDesignLayout l(doc.Model(), measurer);
    ASSERT_TRUE(l.Designlayout());
    // The same entry read and laid out again in a window of its own, then
    // numbered: what the save must leave in the window's table.
    TEntryDoc numbered(1);
    Read(numbered, "Order");
    TDesignLayout again(numbered.Model(), measurer);
    ASSERT_TRUE(again.Designlayout());
    int next = 0;
    SetFieldNumber(numbered, next);
    std::string message;
    ASSERT_TRUE(SaveClientAP(doc, l.Result(), l.MaxGnum(), message)) << message;
    EXPECT_TRUE(doc.Model() == numbered.Model());
    // Without the pattern file the expansion fails: still the same table.
    ASSERT_TRUE(pfs::RemoveFile(root + "/Pattern/pat1.ent"));
    // The numbers now come from each item's own relation. For this entry they must equal those of
    // the expansion, or the comparison fails.
    ASSERT_TRUE(SaveClientAP(doc, l.Result(), l.MaxGnum(), message)) << message;
    EXPECT_TRUE(doc.Model() == numbered.Model());
}

TEST_F(ClientDef, AFailedWriteLeavesTheOldFileAndNoRegistryValues) {
    TEntryDoc doc(0);
    Read(doc, "Order");
    pfs::MakeDirs(dbDir);
    // Any other content after the save would show that the definition was opened or replaced
    // before the writer reported its result.
    kel::WriteBytes(dbDir + "/Order.clt", "old");
    std::string message;
    // Stands in for a full disk: it writes nothing and gives a reason, which has to appear in
    // brackets after the path.
    const TFileWriter failing = [](const std::string&, const std::string&, std::string& err) {
        err = "disk full";
        return false;
    };
    EXPECT_FALSE(Save(doc, message, failing));
    EXPECT_EQ("Cannot Write " + dbDir + "/Order.clt (disk full)", message);
    EXPECT_EQ("old", kel::ReadBytes(dbDir + "/Order.clt"));
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    // The default is empty, so an empty answer means the failed save left no value that points the
    // client at the old file.
    EXPECT_EQ("", r.ReadString("Setting", "fmEntry.ClientUser", ""));
    EXPECT_EQ("", r.ReadString("Setting", "fmEntry.ClientName", ""));
    EXPECT_FALSE(MakeFieldTeigi(doc, message, failing));
    EXPECT_FALSE(pfs::Exists(dbDir + "/Order.mst"));
}

// The demo entry the front program registers records with: its data items
// are numbered in the order of the record fields.
TEST_F(ClientDef, DemoOrderNumbersTheRecordFields) {
    const std::string demo = KEL_DEMO "/User/Guest/Entry/";
    for (const char* f : {"Order.ent", "Order.ess"})
        ASSERT_TRUE(pfs::CopyFile(demo + f, entryDir + "/" + f));
    // Read after the demo files have replaced the fixture's Order, which has the same name.
    TEntryDoc doc(0);
    Read(doc, "Order");
    int next = 0;
    SetFieldNumber(doc, next);
    // Items 3 to 7 get 1 to 5, item 8 has no data variable and item 9 gets 6, so the number after
    // the last is 7.
    EXPECT_EQ(7, next);
    EXPECT_EQ((std::vector<std::string>{"", "", "1", "2", "3", "4", "5", "", "6", "", "", "", ""}), Fields(doc));
    std::string message;
    ASSERT_TRUE(MakeFieldTeigi(doc, message)) << message;
    std::vector<std::string> names;
    // A copy of each line, because GetToken cuts the token off the string it is given. The first
    // call drops the number, the second returns the name.
    for (std::string line : SplitLines(kel::ReadBytes(dbDir + "/Order.mst"))) {
        GetToken("\t", line);
        names.push_back(GetToken("\t", line));
    }
    EXPECT_EQ((std::vector<std::string>{"key", "name", "item", "qty", "price", "note"}), names);
}

// The record the front program registers from the demo entry's form, run
// as the web server runs it (CGI mode: the built Mordaunt, which starts the
// built Quillet, on this root): the item numbered k holds its value in field
// k - 1 of the record line, the key item (1) the new record's key.
TEST_F(ClientDef, FrontProgramRecordHoldsEachNumberedItemInItsField) {
    const std::string demo = KEL_DEMO "/User/Guest/";
    ASSERT_TRUE(pfs::MakeDirs(root + "/User/Guest/Data"));
    for (const char* f : {"Entry/Order.ent", "Entry/Order.ess", "Entry/Order.ext", "Data/Order.dat", "Data/Goods.dat"})
        ASSERT_TRUE(pfs::CopyFile(demo + f, root + "/User/Guest/" + f)) << f;
    const std::string home = root + "/Home";
    for (const std::string& d : {home + "/Tmp/Log", root + "/Tmp", root + "/Log"}) ASSERT_TRUE(pfs::MakeDirs(d));
    kel::WriteBytes(home + "/Setup.dat", "HOST\t127.0.0.1\r\nROOT\t" + root + "\r\nCGIPATH\t\r\n"
                                         "PGMENTRY\t/bn/Mordaunt.exe\r\nUSERDIR\t" + root + "/User\r\n");
    kel::WriteBytes(root + "/Settings/Server.key", std::string(64, 'a') + "\n");
    // The entry open to every visitor: without its authentication group
    // (the System item of attribute 810).
    std::string ext;
    // A line goes only when it has both marks, so System lines of other attributes and other lines
    // with 810 are kept.
    for (const std::string& l : SplitLines(kel::ReadBytes(root + "/User/Guest/Entry/Order.ext")))
        if (l.find("\tSystem\t") == std::string::npos || l.find("\t810\t") == std::string::npos) ext += l + "\r\n";
    kel::WriteBytes(root + "/User/Guest/Entry/Order.ext", ext);
    // One run of the front program with the CGI environment: its output.
    const auto cgi = [&](const std::string& method, const std::string& body) {
        std::string out, err;
        // EXPECT and not ASSERT, because an assertion that returns cannot stand in a lambda with a
        // result. Each call is a separate process; what the two requests share lies in files below
        // root.
        EXPECT_TRUE(kel::RunFrontCgi(KEL_BINDIR "/Mordaunt", {"KELVODRA_HOME=" + home}, method, "Parm=Guest!Order",
                                     body, tmp.path(), out, err)) << err;
        return out;
    };

    TEntryDoc doc(0);
    Read(doc, "Order");
    int next = 0;
    SetFieldNumber(doc, next);
    // The form's value of every numbered item, each one different.
    std::map<int, std::string> posted;  // field number -> value
    std::string body;
    for (int i = 1; i <= doc.Model().glCount; ++i) {
        const TArFormData& it = doc.Model().arForm[static_cast<std::size_t>(i)];
        int k = 0;
        if (!TryStrToInt(it[FM_FIELD], k)) continue;
        // Item 4 posts 41 and item 9 posts 91, so a value in the wrong record field is noticed.
        // The form name is type and item number, as in "Text:4".
        const std::string value = it[FM_TYPE] == "Select" ? "もも" : std::to_string(10 * i + 1);
        posted[k] = value;
        body += it[FM_TYPE] + ":" + std::to_string(i) + "=" + UrlEncode(value) + "&";
    }
    // The map is keyed by field number. Two items with one number would fall together and make it
    // smaller than next - 1.
    ASSERT_EQ(static_cast<std::size_t>(next - 1), posted.size());
    // The page comes first because the POST has to carry the token printed in it. The loop's last
    // "&" joins the values to the Submit part.
    const std::string page = cgi("GET", "");
    const std::string mark = "name=\"Token\" value=\"";
    const std::size_t at = page.find(mark);
    ASSERT_NE(std::string::npos, at) << page.substr(0, 300);
    body += "Submit:10=" + UrlEncode("登録") + "&Token=" +
            page.substr(at + mark.size(), page.find('"', at + mark.size()) - at - mark.size());
    cgi("POST", body);

    std::string line;
    // The comparison takes in the TAB after the key, so a longer key starting with 0003 does not
    // match.
    for (const std::string& l : SplitLines(kel::ReadBytes(root + "/User/Guest/Data/Order.dat")))
        if (l.compare(0, 5, "0003\t") == 0) line = l;
    ASSERT_FALSE(line.empty()) << "no record 0003:\n" << kel::ReadBytes(root + "/User/Guest/Data/Order.dat")
                               << kel::ReadBytes(home + "/Tmp/Log/Quillet.log");
    std::vector<std::string> fields;
    while (!line.empty()) fields.push_back(GetToken("\t", line));
    // Every posted value has text, so the token loop, which would miss empty fields at the end,
    // must find exactly one field per number.
    ASSERT_EQ(posted.size(), fields.size()) << body;
    // Whatever the form sent for field 1, the stored record carries its newly assigned key there.
    posted[1] = "0003";
    for (const auto& p : posted) EXPECT_EQ(p.second, fields[static_cast<std::size_t>(p.first - 1)]) << "field " << p.first;
}

TEST_F(ClientDef, NumbersRadiosImagesAndPatterns) {
    // The pattern brings a Select without a relation, its Option and a Text with a variable of its
    // own. Placed by an item with relation "%name", the Select takes that variable, while "%p"
    // uses up a number that no window item shows.
    kel::WriteBytes(root + "/Pattern/psel.ent",
                    "001\tSelect\t\t\t\t\t\t1\t1\t\t\t\t\t\t\t\t\t\t\r\n"
                    "002\tOption\t\tx\t\t\t\t1\t1\t\t\t\t\t\t\t\t\t\t\r\n"
                    "003\tText\t\t\t\t\t\t1\t1\t\t%p\t\t\t\t\t\t\t\t\r\n");
    TEntryDoc doc(0);
    // The Radio starts with 9 in column 15 and must keep it. The "0" in column 14 takes "%b" out
    // of the numbering, and the Label gets no number in spite of its relation.
    Make(doc, "Num", {{"Image", "", "", "", "", "", "1", "1", "", "%pic"},
                      {"Text", "", "", "", "", "", "1", "1", "", "%a"},
                      {"RdGrp", "", "", "", "", "", "1", "1", "", "%g"},
                      {"Radio", "", "", "", "", "", "1", "1", "", "", "", "", "", "9"},
                      {"Pattern", "", "", "", "", "psel", "1", "1", "", "%name"},
                      {"Label", "", "", "", "", "", "1", "1", "", "%lab"},
                      {"Text", "", "", "", "", "", "1", "1", "", "%b", "", "", "0"},
                      {"Memo", "", "", "", "", "", "1", "1", "", "%m"}});
    int next = 0;
    SetFieldNumber(doc, next);
    // %a 1, %g 2, the pattern's %name 3 (its own %p is 4), %m 5 after the
    // file-"0" Text; the "%" Image after the last.
    EXPECT_EQ((std::vector<std::string>{"6", "1", "2", "9", "3", "", "", "5"}), Fields(doc));
    std::string message;
    ASSERT_TRUE(MakeFieldTeigi(doc, message)) << message;
    // The numbers run 1, 2, 3, 5: the gap is the pattern's "%p", which the window does not list.
    // Closing it would part "%m" from its record field.
    EXPECT_EQ("1\ta\t整数\t0\t○\t○\t\t0\t\r\n"
              "2\tg\t可変長文字列\t10\t\t\t○\t3\t\r\n"
              "3\tname\t可変長文字列\t30\t\t\t○\t3\t\r\n"
              "5\tm\tメモ項目\t0\t\t\t○\t8\t\r\n",
              kel::ReadBytes(dbDir + "/Num.mst"));
    // The pattern's Select reaches the client definition with its options.
    ASSERT_TRUE(Save(doc, message)) << message;
    const std::string clt = kel::ReadBytes(dbDir + "/Num.clt");
    const auto sel = LinesStarting(clt, "Select");
    ASSERT_EQ(1u, sel.size()) << clt;
    // The window holds only the Pattern item, so a Select line proves the expansion was used; 3 is
    // the number of "%name".
    EXPECT_NE(std::string::npos, sel[0].find("\t3\t")) << sel[0];
    EXPECT_EQ(1u, LinesStarting(clt, "Option\tx").size()) << clt;
}

// A "%" relation alone does not make a field: Option and Radio have one here and are left out,
// since their group holds the value.
TEST_F(ClientDef, FieldDefinitionKinds) {
    TEntryDoc doc(0);
    Make(doc, "Kinds", {{"Memo", "", "v1", "", "", "", "1", "1", "", "%memo"},
                        {"Select", "", "", "", "", "", "1", "1", "", "%sel"},
                        {"Option", "", "o", "", "", "", "1", "1", "", "%opt"},
                        {"Radio", "", "r", "", "", "", "1", "1", "", "%rad"}});
    std::string message;
    ASSERT_TRUE(MakeFieldTeigi(doc, message)) << message;
    // The first field has its marks in the fifth and sixth columns, later ones in the seventh. The
    // Memo's own text "v1" closes its line.
    EXPECT_EQ("1\tmemo\tメモ項目\t0\t○\t○\t\t8\tv1\r\n"
              "2\tsel\t可変長文字列\t10\t\t\t○\t3\t\r\n",
              kel::ReadBytes(dbDir + "/Kinds.mst"));
    TEntryDoc none(1);
    // "name" lacks the "%" and the Label has no relation, so neither defines a variable.
    Make(none, "None", {{"Text", "", "", "", "", "", "1", "1", "", "name"}, {"Label", "", "x"}});
    ASSERT_TRUE(MakeFieldTeigi(none, message)) << message;
    // Tells a written empty file from one that was not made at all.
    EXPECT_TRUE(pfs::IsFile(dbDir + "/None.mst"));
    EXPECT_EQ("", kel::ReadBytes(dbDir + "/None.mst"));
}

// Items the designer placed below the table reach the record client, and a
// text source without the data manager's layout still lists its fields.
TEST_F(ClientDef, LowerAreaItemsAndTheFieldsOfATextSource) {
    TEntryDoc doc(0);
    // "LAST" in the row column puts the Memo and the Submit in the area below the table, not in a
    // table cell.
    Make(doc, "Low", {{"Text", "#AUTO", "%key", "", "", "52", "1", "1", "", "%key"},
                      {"Text", "", "%name", "", "", "", "1", "1", "", "%name"},
                      {"Memo", "", "%memo", "", "", "", "LAST", "1", "", "%memo"},
                      {"Submit", "", "登録", "", "", "1", "LAST", "1"}});
    std::string message;
    ASSERT_TRUE(Save(doc, message)) << message;
    const std::string clt = kel::ReadBytes(dbDir + "/Low.clt");
    const auto memo = LinesStarting(clt, "Memo");
    ASSERT_EQ(1u, memo.size()) << clt;
    EXPECT_NE(std::string::npos, memo[0].find("\t%memo\t")) << memo[0];
    // The second column is the record field, one less than the field number: "%key" has number 1
    // and gives 0. No Order-style text definition exists for this entry, so the lines come from
    // its data variables.
    EXPECT_EQ((std::vector<std::string>{"disp\t0\ton\tkey\t\t\t60\tkey\t\t○",
                                        "disp\t1\ton\tname\t\t\t60\tname\t\t○",
                                        "disp\t2\ton\tmemo\t\t\t60\tmemo\t\t○"}),
              LinesStarting(clt, "disp"));
}

TEST(ClientDefNames, FirebirdFieldNames) {
    // Number 1 is the key, number 2 is record field 1 and so "FLD_001", and 0 lies before the
    // first field.
    EXPECT_EQ("FLD_KEY", FirebirdFieldName(1));
    EXPECT_EQ("FLD_001", FirebirdFieldName(2));
    EXPECT_EQ("", FirebirdFieldName(0));
}

}  // namespace
