// The data file of the data-file layout, the XML, XSL and ASP pages it writes
// (checked by xmllint), and the element-name list of an entry's data items.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "shared/core/EntryRead.h"
#include "shared/core/EntrySave.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/designer/model/DataLayout.h"
#include "sitebuilder/designer/model/EntryDoc.h"
#include "sitebuilder/designer/model/FuXML.h"

extern char** environ;

namespace {

// xmllint --noout accepts the file.
bool XmlLintAccepts(const std::string& path) {
    // The path goes to the program as an argument of its own, with no shell between, so blanks in
    // it need no quoting. The list has to end with the null pointer.
    const char* argv[] = {"xmllint", "--noout", path.c_str(), nullptr};
    pid_t pid = 0;
    // A machine where xmllint cannot be started counts as a refusal, so the test fails there
    // instead of passing unchecked.
    if (posix_spawnp(&pid, "xmllint", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    // The exit code means something only after a normal exit; a run ended by a signal is no
    // acceptance.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Compares `text`, turned into UTF-8, with the stored page. When KEL_UPDATE_GOLDEN is set to
// anything, even an empty value, the stored page is rewritten first, so the comparison that
// follows reads back what was just written.
void ExpectGolden(const std::string& name, const std::string& text) {
    const std::string path = KEL_TESTDATA "/xml/" + name;
    const std::string utf8 = enc::ToUtf8Lossy(text);
    if (std::getenv("KEL_UPDATE_GOLDEN")) kel::WriteBytes(path, utf8);
    EXPECT_EQ(kel::ReadBytes(path), utf8) << name << " (KEL_UPDATE_GOLDEN=1 rewrites it)\n" << utf8;
}

class DataFile : public ::testing::Test {
protected:
    // Stands before userDir, whose initializer reads it: members are initialized in the order they
    // are declared.
    kel::TempDir tmp;
    std::string userDir = tmp / "User/Guest";
    TDataLayout d;
    TEntryDoc doc{0};

    // Writes `text` under `name` and drops that file on the layout. The entry name is set before
    // the drop because an empty data name is filled from it, which is where the "Ent" in the tests
    // comes from.
    bool Load(const std::string& name, const std::string& text, std::string& message) {
        kel::WriteBytes(tmp / name, text);
        d.entryName = "Ent";
        return d.DropInFile(tmp / name, message);
    }
    // Follows the layout's current data name, so it finds the file only after CreateData ran with
    // that name.
    std::string Dat() { return kel::ReadBytes(userDir + "/Data/" + d.dataName + ".dat"); }
};

TEST_F(DataFile, HeaderDelimitersAndRefusedFiles) {
    std::string m;
    ASSERT_TRUE(Load("a.txt", "No\tName\r\n7\tx\r\n", m)) << m;
    EXPECT_EQ('\t', d.delimiter);
    ASSERT_EQ(2u, d.columns.size());
    EXPECT_EQ("Ent", d.dataName);
    // The upper-case extension is taken like ".csv", and the quotes around the first heading are
    // not part of the column name.
    ASSERT_TRUE(Load("b.CSV", "\"a\",b,c\r\n1,2,3\r\n", m)) << m;
    EXPECT_EQ(',', d.delimiter);
    EXPECT_EQ("a", d.columns[0].name);
    EXPECT_EQ(3u, d.SplitRecord(d.records[0]).size());
    // The heading line holds neither a tab nor a comma, so no delimiter can be told from it.
    EXPECT_FALSE(Load("c.dat", "abc\r\n1\r\n", m));
    EXPECT_EQ("ファイル名（拡張子）が不適当です デリミッター 不正", m);
    // The columns of the file loaded before are gone too: a refused drop leaves no old layout
    // behind.
    EXPECT_TRUE(d.columns.empty());
    EXPECT_FALSE(Load("d.xls", "a,b\r\n", m));
    EXPECT_EQ(0u, m.find("ファイル名（拡張子）が不適当です "));
}

// With `renban` a serial number goes in front and a leading 7 stays "7"; without it a numeric
// first value is padded to four digits, 7 giving "0007", while "x,y" stays as it is. A tab inside
// a value becomes a blank since tabs part the fields, and a tab also follows the last value.
TEST_F(DataFile, RecordsAsTheDataFile) {
    struct Case {
        const char* file;
        bool renban;
        int leftOut;
        const char* dat;
    } cases[] = {
        {"a,b,c\r\n1,2,3\r\n", true, -1, "0001\t1\t2\t3\t\r\n"},
        {"No\tName\r\n7\tx\r\n", false, -1, "0007\tx\t\r\n"},
        {"No\tName\r\n7\tx\r\n", true, 1, "0001\t7\t\r\n"},
        {"a,b\r\n\"x,y\",\"say \"\"hi\"\"\"\r\n", false, -1, "x,y\tsay \"hi\"\t\r\n"},
        {"a,b\r\n1,\"tab\there\"\r\n", false, -1, "0001\ttab here\t\r\n"},
    };
    for (const Case& c : cases) {
        std::string m;
        // Emptied so that Load takes the name from the entry again. The cases then share Ent.dat,
        // and finding just one record in it shows that the file is replaced, not appended to.
        d.dataName.clear();
        ASSERT_TRUE(Load("r.csv", c.file, m)) << m;
        d.renban = c.renban;
        // `leftOut` is a column index, -1 for none. It is applied after Load, which fills the
        // columns.
        if (c.leftOut >= 0) d.columns[c.leftOut].checked = false;
        ASSERT_TRUE(d.CreateData(doc, userDir, "Guest", m)) << m;
        EXPECT_EQ("書出完了" + userDir + "/Data/Ent.dat", m);
        EXPECT_EQ(c.dat, Dat()) << c.file;
    }
    // A data name becomes part of file paths, so one that steps out of its folder has to be
    // refused.
    d.dataName = "../x";
    std::string m;
    EXPECT_FALSE(d.CreateData(doc, userDir, "Guest", m));
}

TEST_F(DataFile, XmlPagesAreWellFormedAndGolden) {
    std::string m;
    // Chosen to need both repairs: "1st name" is no valid element name, and the values hold &, <,
    // > and quotes that would break the page if written raw.
    ASSERT_TRUE(Load("p.csv", "氏名,1st name,note\r\n山田,\"A&B <c>\",x\r\n佐藤,\"q,\"\"r\"\"\",y\r\n", m)) << m;
    d.dataName = "People";
    d.xml = d.asp = true;
    d.columns[2].checked = false;
    ASSERT_TRUE(d.CreateData(doc, userDir, "Guest", m)) << m;
    // The entry had no XML kind; writing the pages raised it to the plain style sheet.
    EXPECT_EQ("XSL(Plain)", doc.Model().props.Value(2, "XML"));
    const std::string base = userDir + "/XML/People";
    for (const char* ext : {".xml", ".xsl", "-T.xsl", ".asp", "-T.asp"}) {
        ExpectGolden(std::string("People") + ext + ".txt", kel::ReadBytes(base + ext));
        // ASP pages are scripts, not XML documents, so only their stored text is compared.
        if (std::string(ext).find("asp") == std::string::npos) {
            EXPECT_TRUE(XmlLintAccepts(base + ext)) << ext;
        }
    }
    // The table kind: the same files, the XML naming the plain style sheet.
    doc.Model().props.SetValue(2, "XML", "XSL(Table)");
    // Until now the data name served as root element; a root set in the entry takes its place.
    doc.Xml().Set(TXmlSettings::RootElement, "名簿");
    ASSERT_TRUE(d.CreateData(doc, userDir, "Guest", m)) << m;
    EXPECT_TRUE(XmlLintAccepts(base + ".xml"));
    EXPECT_NE(std::string::npos, kel::ReadBytes(base + ".xml").find("<名簿>"));
}

// "1st name" shows both rules: the blank becomes "_", and as a digit may stand inside a name but
// not start it, another "_" goes in front. The full-width blank is one character and gives one
// "_", which can itself start a name.
TEST(XmlNames, MadeValid) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"name", "name"}, {"1st name", "_1st_name"}, {"氏名", "氏名"}, {"", "_"},
                 {"a&b", "a_b"}, {"　x", "_x"}, {"-a", "_-a"}};
    for (const Case& c : cases) EXPECT_EQ(c.out, XmlName(c.in)) << c.in;
}

class XmlItems : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "root";
    // SaveEntry and EntryRead are given only a user and an entry name, so the folders must be set
    // before Make runs.
    void SetUp() override {
        pfs::MakeDirs(root + "/User/Guest/Entry");
        SetEntryRoots(root, root + "/User", root + "/User/Sys/Module");
    }
    // Row i becomes item i + 1, and its value c goes to field c + 2: the tenth value, "%name",
    // lands in field 11. Saving and reading back gives `doc` the items as an entry file delivers
    // them. A failed ASSERT leaves only Make, not the calling test.
    void Make(TEntryDoc& doc, const std::vector<std::vector<std::string>>& rows) {
        TEntryModel m;
        m.glCount = static_cast<int>(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t c = 0; c < rows[i].size(); ++c) m.arForm[i + 1][c + 2] = rows[i][c];
        std::string message;
        ASSERT_TRUE(SaveEntry(m, nullptr, message, "X", "Guest")) << message;
        ASSERT_TRUE(doc.EntryRead("Guest", "X", message)) << message;
    }
};

TEST_F(XmlItems, ListAndWriteBackTheElementNames) {
    TEntryDoc doc(0);
    Make(doc, {{"Label", "", "氏名"},
               {"Text", "", "", "", "", "", "1", "1", "", "%name"},
               {"Label", "", "住所"},
               {"Text", "", "", "", "", "", "1", "2"},
               {"Text", "", "", "", "", "", "1", "3", "", "", "", "", "0"},
               {"Radio", "", "r"},
               {"Memo", "", "", "", "", "", "1", "4"}});
    std::vector<TXmlItemRow> rows;
    std::string m;
    ASSERT_TRUE(ListXMLItems(doc, rows, m));
    EXPECT_EQ("データ表示完了", m);
    // Items 2, 4 and 7 get rows. The labels and the Radio do not, nor does item 5 with "0" as its
    // last value.
    ASSERT_EQ(3u, rows.size());
    EXPECT_EQ("name", rows[0].name);
    EXPECT_EQ("住所", rows[1].name);
    // Item 4 has used up the label before it, so the Memo finds none left.
    EXPECT_EQ("", rows[2].name);
    EXPECT_EQ(0u, rows[1].text.find("04 "));
    // Fewer names than rows: only the first rows change.
    ASSERT_TRUE(HanneiXMLNames(doc, rows, {"nm", " addr "}, m));
    EXPECT_EQ("反映完了", m);
    EXPECT_EQ("%nm", doc.Model().arForm[2][FM_KANREN]);
    // The name arrived as " addr "; the blanks are trimmed before "%" goes in front.
    EXPECT_EQ("%addr", doc.Model().arForm[4][FM_KANREN]);
    EXPECT_EQ("", doc.Model().arForm[7][FM_KANREN]);

    // Nothing has made this folder, as the fixture's root lies elsewhere; saving has to create it.
    const std::string vst = tmp / "User/Guest/XML/X.vst";
    ASSERT_TRUE(SaveVstFile(vst, {"nm", "addr", "メモ"}, m)) << m;
    std::vector<std::string> names;
    ASSERT_TRUE(ReadVstFile(vst, names, m)) << m;
    EXPECT_EQ((std::vector<std::string>{"nm", "addr", "メモ"}), names);
    EXPECT_FALSE(ReadVstFile(tmp / "none.vst", names, m));
    EXPECT_EQ("Cannot Open : " + tmp / "none.vst", m);

    TEntryDoc empty(1);
    // A label alone is no data item, so the list stays without rows.
    Make(empty, {{"Label", "", "x"}});
    EXPECT_FALSE(ListXMLItems(empty, rows, m));
    EXPECT_EQ("該当無し(XML 対象データ)", m);
}

}  // namespace
