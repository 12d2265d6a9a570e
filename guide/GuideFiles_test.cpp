#include "guide/GuideFiles.h"

#include <gtest/gtest.h>

#include "shared/testing/TempDir.h"

namespace {

using Lines = std::vector<std::string>;
struct Collect {
    Lines lines;
    TGuideLog log() {
        return [this](const std::string& s) { lines.push_back(s); };
    }
};

// A step row in the files' form, one cell a line.
Lines Row(const Lines& cells) {
    Lines out{"<TR>"};
    for (const std::string& c : cells) out.push_back("  <TD>" + c + "</TD>");
    out.push_back("</TR>");
    return out;
}
Lines Join(std::initializer_list<Lines> parts) {
    Lines out;
    for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(GuideFiles, CellValue) {
    struct Case { std::string line; bool cell; std::string value; } cases[] = {
        {"  <TD>Tolvane</TD><TD>x</TD>", true, "Tolvane"},
        {"<TD>open to the end", true, "open to the end"},
        {"<TD>a</td>", true, "a"},
        {"<TD></TD>", true, ""},
        {"<td>lower</td>", false, ""},
        {"plain", false, ""},
    };
    for (const Case& c : cases) {
        std::string v;
        EXPECT_EQ(c.cell, GuideCellValue(c.line, v)) << c.line;
        if (c.cell) {
            EXPECT_EQ(c.value, v) << c.line;
        }
    }
}

TEST(GuideFiles, StepFileDescriptionRowsAndInheritance) {
    const Lines file = Join({
        {"<HTML>", "not read", "<BODY>", "<P>skipped line</P>", "Start <B>here</B> now", "second",
         "<TABLE border=1>"},
        Row({"No", "-", "page", "pgm", "com", "parm", "rev", "wait"}),  // heading: not a number, step 0
        Row({"1", "", "p1", "Tolvane", "1", "FIREBIRD", "N", "FormShow"}),
        Row({"2", "", "p2", "", "2", "", "n", "Zenken"}),
        Row({"3", "", "p3", "", "3", "", "NO"}),
        {"<TR>", "<TD>5</TD>", "<TD>x</TD>", "<TD>p5</TD>", "no cell here", "<TD>Brannock</TD>"},
    });
    Collect log;
    TGuideStepFile f = ReadGuideSteps(file, log.log());
    EXPECT_EQ("Start <B>here</B> nowsecond", f.Description);
    ASSERT_EQ(5, f.Count);
    ASSERT_EQ(6u, f.Steps.size());
    const TGuideStep& s1 = f.Steps[1];
    EXPECT_EQ("p1.htm", s1.Page);
    EXPECT_EQ("1", s1.Com);
    EXPECT_FALSE(s1.Revert);
    EXPECT_EQ("FormShow", s1.Wait);
    // Empty program words and parameters carry down; only "N" clears the flag.
    EXPECT_EQ("Tolvane", f.Steps[2].Pgm);
    EXPECT_EQ("Tolvane", f.Steps[3].Pgm);
    EXPECT_EQ("FIREBIRD", f.Steps[3].Parm);
    EXPECT_TRUE(f.Steps[2].Revert);
    EXPECT_TRUE(f.Steps[3].Revert);
    EXPECT_EQ("", f.Steps[3].Wait);
    // Entry 4 stays empty but inherits; a line without a cell repeats the page.
    EXPECT_EQ("", f.Steps[4].Page);
    EXPECT_EQ("Tolvane", f.Steps[4].Pgm);
    EXPECT_EQ("p5.htm", f.Steps[5].Page);
    EXPECT_EQ("Brannock", f.Steps[5].Pgm);  // the line without a cell changed nothing
    // The heading row counted as step 0 with "page" in its page cell.
    EXPECT_EQ("page.htm", f.Steps[0].Page);
}

TEST(GuideFiles, StepFileTableRules) {
    Collect log;
    // Rows 3 then 1 cut the table back.
    TGuideStepFile cut = ReadGuideSteps(
        Join({{"<BODY>", "", "<TABLE>"}, Row({"3", "", "a", "Tolvane"}), Row({"1", "", "b", "Brannock"})}),
        log.log());
    EXPECT_EQ(1, cut.Count);
    EXPECT_EQ(2u, cut.Steps.size());
    // An empty number cell ends the table.
    TGuideStepFile stop = ReadGuideSteps(
        Join({{"<BODY>", "", "<TABLE>"}, Row({"1", "", "a"}), Row({"", "", "b"}), Row({"2", "", "c"})}),
        log.log());
    EXPECT_EQ(1, stop.Count);
    // A cell before the first "<TR>" shifts the first row.
    TGuideStepFile shifted = ReadGuideSteps(
        {"<BODY>", "", "<TABLE>", "<TD>1</TD>", "<TD>-</TD>", "<TD>page</TD>", "<TD>Tolvane</TD>"}, log.log());
    EXPECT_EQ(0, shifted.Count);
    EXPECT_EQ("Tolvane.htm", shifted.Steps[0].Page);
    // No step row at all; a row number beyond the bound is ignored with a log line.
    EXPECT_EQ(-1, ReadGuideSteps({"<BODY>", "", "text", "<TABLE>", "</TABLE>"}, log.log()).Count);
    log.lines.clear();
    TGuideStepFile big = ReadGuideSteps(
        Join({{"<BODY>", "", "<TABLE>"}, Row({"1", "", "a"}), Row({"2000000000", "", "b", "Brannock"})}),
        log.log());
    EXPECT_EQ(1, big.Count);
    EXPECT_EQ(2u, big.Steps.size());
    ASSERT_EQ(1u, log.lines.size());
    EXPECT_NE(std::string::npos, log.lines[0].find("2000000000"));
}

TEST(GuideFiles, CategoriesAndThemes) {
    Collect log;
    const Lines tejun = {"<TABLE>", "<TR><TD>番号</TD><TD>フォルダ</TD>", "<TD>1</TD>", "<TD>Basic</TD>",
                         "<TD>基本</TD>", "<TD>List.htm</TD>", "<TD>extra</TD>", "<TD>2</TD>", "<TD>Data</TD>",
                         "<TD>データ</TD>", "<TD>Data.htm</TD>", "<TD>2000000000</TD>", "<TD>Lost</TD>",
                         "<TD>5</TD>", "<TD>Five</TD>"};
    std::vector<TGuideCategory> cats = ReadGuideCategories(tejun, log.log());
    ASSERT_EQ(6u, cats.size());
    EXPECT_EQ("", cats[0].Name);
    EXPECT_EQ("Basic", cats[1].Folder);
    EXPECT_EQ("List.htm", cats[1].ListFile);  // "extra" after the third is ignored
    EXPECT_EQ("データ", cats[2].Name);
    EXPECT_EQ("", cats[3].Folder);
    EXPECT_EQ("Five", cats[5].Folder);

    const Lines list = Join({{"heading", "<TD>skipped</TD>", "<TR><TD>5</TD>", "<TD>title as number</TD>"},
                             Row({"1", "最初", "T1", "7"}), Row({"2", "次", "T2"}), Row({"", "end"}),
                             Row({"3", "never"})});
    std::vector<TGuideTheme> themes = ReadGuideThemes(list, log.log());
    // The number on the "<TR>" line was lost and the title read as theme 0;
    // the empty number cell ended the list.
    ASSERT_EQ(3u, themes.size());
    EXPECT_EQ("", themes[0].Title);
    EXPECT_EQ("最初", themes[1].Title);
    EXPECT_EQ("T1", themes[1].File);
    EXPECT_EQ(7, themes[1].Number);
    EXPECT_EQ("T2", themes[2].File);
}

TEST(GuideFiles, ThemesBelowTheGuideFolder) {
    kel::TempDir dir;
    kel::WriteBytes(dir / "Tejun.htm", "<TD>1</TD>\r\n<TD>Cat</TD>\r\n<TD>名前</TD>\r\n<TD>List.htm</TD>\r\n");
    kel::WriteBytes(dir / "Cat/List.htm", "<TR>\r\n<TD>0</TD>\r\n<TD>Title</TD>\r\n<TD>Steps</TD>\r\n");
    kel::WriteBytes(dir / "Cat/Steps.htm", "<BODY>\r\n\r\n<P>A <B>bold</B> word</P>\r\n<TABLE>\r\n<TR>\r\n"
                                           "<TD>1</TD>\r\n<TD></TD>\r\n<TD>Page1</TD>\r\n");
    TGuideThemes t;
    t.GuideDir = dir.path();
    std::string msg;
    ASSERT_TRUE(t.GetTejunsho(msg)) << msg;
    ASSERT_EQ(2u, t.Categories.size());
    // Item 0 has no folder: its list cannot be read.
    EXPECT_FALSE(t.ReadThemeList(0, msg));
    EXPECT_EQ("Cannot Read : " + dir.path() + "//", msg);
    ASSERT_TRUE(t.ReadThemeList(1, msg));
    ASSERT_EQ(1u, t.Themes.size());
    ASSERT_TRUE(t.GoExecGuide(1, 0, msg));
    EXPECT_EQ("A bold word", t.Description);
    EXPECT_EQ(1, t.StepCount);
    EXPECT_EQ(dir.path() + "/Cat/Page1.htm", t.PagePath(1));
    EXPECT_FALSE(t.GoExecGuide(0, 0, msg));
    EXPECT_EQ("Cannot Find " + dir.path() + "//Steps.htm", msg);

    TGuideThemes missing;
    missing.GuideDir = dir / "none";
    EXPECT_FALSE(missing.GetTejunsho(msg));
    EXPECT_EQ("Cannot Read : " + dir.path() + "/none/Tejun.htm", msg);
}

}  // namespace
