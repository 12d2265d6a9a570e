// The small choosers: attribute lists, pattern lines and their deletion, link
// texts, choices files and the choices editor's apply.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>

#include "platform/fs/Fs.h"
#include "shared/core/DateTime.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/designer/model/Choosers.h"
#include "sitebuilder/designer/model/EntryDoc.h"
#include "sitebuilder/designer/model/ItemEditor.h"

namespace {

TEST(Choosers, AttributeListsByKind) {
    // The counts pin the sizes of the attribute tables, so a row added to a table needs its number
    // raised here. For Submit (5) the number is one less than the table has rows. Kinds 15 and 3
    // show that the name "p" is ignored for anything but Pattern.
    const struct {
        int kind;
        std::size_t count;
    } cases[] = {{1, 23}, {2, 30}, {4, 3}, {5, 26}, {6, 10}, {7, 7}, {8, 4}, {9, 14}, {10, 8}, {12, 20}, {14, 4}, {15, 0}, {3, 0}};
    for (const auto& c : cases) EXPECT_EQ(c.count, ZokuseiList(c.kind, {"p"}).size()) << c.kind;
    EXPECT_EQ(SubmitZokuseiTable[1].text, ZokuseiList(5, {}).front());
    // Blanks are trimmed at the ends only; the one inside "pat 2" stays.
    EXPECT_EQ((std::vector<std::string>{"pat1", "pat 2"}), ZokuseiList(11, {" pat1 ", "pat 2"}));
}

// "b" is written before "a" so that the order must come from sorting, and "a.mst" and "note.txt"
// must not become lines.
TEST(Choosers, PatternLinesAndTheirDeletion) {
    kel::TempDir tmp;
    const std::string dir = tmp / "Pattern";
    pfs::MakeDirs(dir);
    for (const char* f : {"b.ent", "a.ent", "a.mst", "my pat.v2.ent", "note.txt"})
        ASSERT_TRUE(pfs::WriteFileAtomic(dir + "/" + f, "x"));
    // 2026-03-04 12:00 local time.
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 2 mean March 2026. With tm_isdst -1
    // mktime works out summer time itself, and noon keeps the date clear of midnight.
    tm.tm_year = 126, tm.tm_mon = 2, tm.tm_mday = 4, tm.tm_hour = 12, tm.tm_isdst = -1;
    ASSERT_TRUE(pfs::SetMTime(dir + "/a.mst", std::mktime(&tm)));

    std::vector<TChooserLine> lines;
    std::string message;
    ASSERT_TRUE(ReadChooserList(dir, false, lines, message));
    ASSERT_EQ(3u, lines.size());
    // The name padded to 16 and one blank put the date after 17 characters.
    EXPECT_EQ("a                26/03/04", lines[0].text);
    // Without "b.mst" the same 17 characters stand alone.
    EXPECT_EQ("b                ", lines[1].text);
    EXPECT_EQ("my pat.v2", lines[2].name);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "my pat.v2"}), ChooserNames(lines));

    // Each line deletes its own file.
    ASSERT_TRUE(DeleteChooserEntry(lines, 2, message)) << message;
    // The name with a blank and two dots shows that the path keeps the full file name.
    EXPECT_FALSE(pfs::Exists(dir + "/my pat.v2.ent"));
    EXPECT_TRUE(pfs::Exists(dir + "/a.ent"));
    EXPECT_EQ(2u, lines.size());
    // A file that is gone already cannot be deleted: the line stays.
    pfs::RemoveFile(dir + "/b.ent");
    // Index 1 is "b", as the deletion above took the line behind it.
    EXPECT_FALSE(DeleteChooserEntry(lines, 1, message));
    EXPECT_EQ(2u, lines.size());
    EXPECT_FALSE(DeleteChooserEntry(lines, 5, message));

    // The module chooser makes its folder.
    ASSERT_TRUE(ReadChooserList(tmp / "Module", true, lines, message));
    EXPECT_TRUE(pfs::IsDir(tmp / "Module"));
    // The lines still held from the Pattern folder must be gone too.
    EXPECT_TRUE(lines.empty());
    // An empty folder name fails even with `create`.
    EXPECT_FALSE(ReadChooserList("", true, lines, message));
}

TEST(Choosers, LinkTextsComposedAndParsed) {
    const struct {
        std::string text;
        int page;
        std::string url, entry, address, subject;
        int target;
    } cases[] = {
        {"http://a.example/x.htm _top", lpURL, "http://a.example/x.htm", "", "", "", 3},
        {"Order _blank", lpEntry, "", "Order", "", "", 1},
        {"Order", lpEntry, "", "Order", "", "", -1},
        {"mailto:me@a.example", lpMail, "", "", "me@a.example", "", -1},
        {"mailto:me@a.example?Subject=注文 _self", lpMail, "", "", "me@a.example", "注文", 0},
    };
    // Each case runs both ways: the text is split into parts, and the parts must compose to the
    // very same text. The cases are therefore in the form ComposeLinkText writes, with "mailto:"
    // in lower case and the subject behind "?Subject=".
    for (const auto& c : cases) {
        const TLinkParts p = ParseLinkText(c.text, "Guest");
        EXPECT_EQ(c.page, p.page) << c.text;
        EXPECT_EQ(c.url, p.url) << c.text;
        EXPECT_EQ(c.entry, p.entry) << c.text;
        EXPECT_EQ(c.address, p.address) << c.text;
        EXPECT_EQ(c.subject, p.subject) << c.text;
        EXPECT_EQ(c.target, p.target) << c.text;
        EXPECT_EQ(c.text, ComposeLinkText(p)) << c.text;
    }
    // The user is not part of the link text; it is only handed through to the entry page.
    EXPECT_EQ("Guest", ParseLinkText("Order", "Guest").user);
    // A subject typed without "Subject=" comes back with it.
    EXPECT_EQ("mailto:a@b.c?Subject=hi", ComposeLinkText(ParseLinkText("MAILTO:a@b.c?hi", "")));

    std::string word;
    EXPECT_TRUE(GetLinkTarget(3, word));
    EXPECT_EQ("_top", word);
    // The word still holds "_top" from the call before, so the empty text below proves that a
    // failing call clears it.
    EXPECT_FALSE(GetLinkTarget(-1, word));
    EXPECT_EQ("", word);

    // In Shift_JIS the name is the bytes 8F A4 95 69. The last one is the letter "i", which is why
    // it stands unescaped after %95.
    EXPECT_EQ("/bn/Mordaunt.exe?Parm=Guest!%8F%A4%95i&Init=CALL&SYSKEY=$12",
              CallLink("/bn/Mordaunt.exe", "Guest", "商品", 12));
    // "&" and "?" would split the link's parameters, so both must arrive encoded.
    EXPECT_EQ("/bn/Mordaunt.exe?Parm=a%26b!x%3Fy&Init=CALL&SYSKEY=$1", CallLink("/bn/Mordaunt.exe", "a&b", "x?y", 1));
    EXPECT_EQ("/Usr/Guest/HTML/a.htm", HtmlPageAddress("Guest", "a.htm"));
}

TEST(Choosers, ChoiceFiles) {
    kel::TempDir tmp;
    // Mixed line ends and a last line without one must still give three plain lines.
    ASSERT_TRUE(pfs::WriteFileAtomic(tmp / "a.txt", "赤\r\n青\n黄"));
    ASSERT_TRUE(pfs::WriteFileAtomic(tmp / "b.TXT", "x\r\n"));
    // The old entry must be replaced, not added to.
    std::vector<std::string> lines{"old"};
    std::string message;
    ASSERT_TRUE(ReadChoiceFile(DroppedChoiceFile({tmp / "a.txt", tmp / "b.TXT"}), lines, message));
    EXPECT_EQ((std::vector<std::string>{"赤", "青", "黄"}), lines);
    EXPECT_EQ(tmp / "b.TXT", DroppedChoiceFile({tmp / "b.TXT"}));
    EXPECT_EQ(tmp / "c.Dat", DroppedChoiceFile({tmp / "c.Dat"}));
    // The second file would qualify, but only the first is looked at.
    EXPECT_EQ("", DroppedChoiceFile({tmp / "a.csv", tmp / "a.txt"}));
    EXPECT_EQ("", DroppedChoiceFile({tmp / "dir.txt/file"}));
    EXPECT_EQ("", DroppedChoiceFile({}));
    EXPECT_FALSE(ReadChoiceFile(tmp / "missing.txt", lines, message));
    EXPECT_EQ("Cannot Read " + tmp / "missing.txt", message);
    // The three lines of the first read survive the failed one.
    EXPECT_EQ(3u, lines.size());
}

// ---- The choices editor's apply ----

void Fill(TEntryDoc& d, const std::vector<std::vector<std::string>>& rows) {
    // Each row gives type, value, FM_HAICHI and option. Items are numbered from 1, so row 0 goes
    // to arForm[1]. Every item gets row 1 and column 1, and DisplayListView is called once the
    // whole model is filled.
    d.Model().glCount = static_cast<int>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        TArFormData& r = d.Model().arForm[i + 1];
        r[FM_NO] = std::to_string(i + 1);
        r[FM_TYPE] = rows[i][0];
        r[FM_VALUE] = rows[i][1];
        r[FM_HAICHI] = rows[i][2];
        r[FM_OPTION] = rows[i][3];
        r[FM_GYOU] = "1";
        r[FM_RETSU] = "1";
    }
    d.DisplayListView();
}

// One column of items 1 to glCount; index 0 is left out, so the first entry belongs to item 1.
std::vector<std::string> Column(const TEntryDoc& d, int c) {
    std::vector<std::string> out;
    for (int i = 1; i <= d.Model().glCount; ++i) out.push_back(d.Model().arForm[i][c]);
    return out;
}

TEST(Choosers, HanneiReplacesTheMembersOnly) {
    TEntryDoc d(0);
    // Item 2 is a Select with two Options behind it. The plain items before and after the group
    // show whether anything outside it is touched.
    Fill(d, {{"Text", "t", "", ""},
             {"Select", "%item", "2", ""},
             {"Option", "a", "2", "o1"},
             {"Option", "b", "2", "o2"},
             {"Text", "after", "", "keep"},
             {"Text", "last", "", "keep2"}});
    // Set after Fill, which does not write this column.
    d.Model().arForm[2][FM_KANREN] = "%item";
    TItemFields f;
    d.ShowItem(2, f);
    // Differs from the model's "%item" on purpose: the apply must neither store it in the Select
    // nor overwrite it in the fields.
    f.column[FM_VALUE] = "dialog value";
    std::string message;
    ASSERT_TRUE(TItemEditor(d).Hannei(2, {"x", "", "y", "z"}, f, message)) << message;
    using V = std::vector<std::string>;
    // Of the four choices the empty one makes no member, so three Options replace two and the six
    // items become seven.
    EXPECT_EQ((V{"Text", "Select", "Option", "Option", "Option", "Text", "Text"}), Column(d, FM_TYPE));
    EXPECT_EQ((V{"t", "%item", "x", "y", "z", "after", "last"}), Column(d, FM_VALUE));
    // The old members' options by position; the items after the group keep theirs.
    EXPECT_EQ((V{"", "", "o1", "o2", "", "keep", "keep2"}), Column(d, FM_OPTION));
    EXPECT_EQ((V{"", "2", "2", "2", "2", "", ""}), Column(d, FM_HAICHI));
    EXPECT_EQ("%item", d.Model().arForm[2][FM_KANREN]);
    EXPECT_EQ("%item", f.column[FM_KANREN]);
    EXPECT_EQ("dialog value", f.column[FM_VALUE]);

    // Item 1 is a Text, which has no members: the apply is refused and the count stays at seven.
    EXPECT_FALSE(TItemEditor(d).Hannei(1, {"x"}, f, message));
    EXPECT_EQ(7, d.Model().glCount);
}

}  // namespace
