#include "shared/core/SettingsLines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

// Get and Set work even while the window does not exist, so a test can fill in values first and
// prove that the writer itself checks Exists.
class FakeXml : public TXmlSettings {
public:
    bool Exists() const override { return exists; }
    void Create() override {
        exists = true;
        ++creates;
    }
    std::string Get(Field f) const override {
        auto it = fields.find(f);
        // An unset field reads as empty, which makes the writer leave out its line.
        return it == fields.end() ? std::string() : it->second;
    }
    void Set(Field f, const std::string& v) override { fields[f] = v; }
    bool exists = false;
    int creates = 0;
    std::map<Field, std::string> fields;
};

std::vector<std::string> Write(const TPropertyRows& rows, const TXmlSettings* xml = nullptr) {
    std::vector<std::string> lines;
    HenshuuSystemZokusei(rows, xml, lines);
    return lines;
}

// The lines of one code, in order.
std::vector<std::string> LinesOf(const std::vector<std::string>& lines, const std::string& code) {
    std::vector<std::string> out;
    // The code starts at offset 5, after four digits and a TAB. Comparing the following TAB too
    // keeps a shorter code from matching the start of a longer one.
    for (const std::string& l : lines)
        if (l.compare(5, code.size() + 1, code + "\t") == 0) out.push_back(l);
    return out;
}

using Lines = std::vector<std::string>;

TEST(SettingsLines, FreshRowsWriteTheAlwaysWrittenGroups) {
    TPropertyRows rows;
    // The five spin rows always write, 388 is constant and "Border" starts out as 1. The jump from
    // 9 to 26 shows that the empty groups between them still use up numbers.
    EXPECT_EQ(Write(rows), (Lines{"0005\t820\t4\t20", "0006\t871\t4\t0", "0007\t872\t4\t0",
                                  "0008\t890\t4\t0", "0009\t891\t4\t1", "0026\t388\t4\t1",
                                  "0027\t389\t4\t1"}));
}

TEST(SettingsLines, GroupNumbers) {
    // No data file: the authentication group is group 1.
    TPropertyRows rows;
    rows.SetValue(1, "認証(エントリ)", "login");
    rows.SetValue(1, "データファイル", "users");
    // Column 4 comes before column 3 because lines follow the table, not the column numbers.
    EXPECT_EQ(LinesOf(Write(rows), "810"), (Lines{"0001\t810\t4\tlogin", "0001\t810\t3\tusers"}));

    // Without the XML settings window, "XML" and "フォーム文" still differ.
    rows = TPropertyRows();
    rows.SetValue(2, "XML", "XSL(Plain)");
    rows.SetValue(4, "フォーム文", "form");
    Lines lines = Write(rows);
    // The 382 group has nothing to write here and gives up its number, so 470 gets 40; 470 then
    // always uses one, which puts 290 at 41.
    EXPECT_EQ(LinesOf(lines, "470"), (Lines{"0040\t470\t4\tXSL(Plain)"}));
    EXPECT_EQ(LinesOf(lines, "290"), (Lines{"0041\t290\t4\tform"}));

    // "全Tableに" alone writes its 382 line; the 470 group takes the next number.
    rows = TPropertyRows();
    rows.SetValue(3, "全Tableに", "on");
    rows.SetValue(2, "XMLパラメータ", "p");
    lines = Write(rows);
    EXPECT_EQ(LinesOf(lines, "382"), (Lines{"0040\t382\t11\ton"}));
    EXPECT_EQ(LinesOf(lines, "470"), (Lines{"0041\t470\t6\tp"}));

    // The colour pieces join in the order 0, 1, 2, each only when set.
    rows = TPropertyRows();
    rows.SetValue(3, "HeadColor", "#FFFFFF");
    rows.SetValue(3, "TwoTone2", "#000000");
    lines = Write(rows);
    // The unset "TwoTone1" leaves no "1=" piece.
    EXPECT_EQ(LinesOf(lines, "382"), (Lines{"0040\t382\t4\t0=#FFFFFF;2=#000000;"}));
    // The row "HeadColor" feeds two groups, column 3 of 383 and the "0=" piece of 382.
    EXPECT_EQ(LinesOf(lines, "383"), (Lines{"0035\t383\t3\t#FFFFFF"}));
}

TEST(SettingsLines, DataFilesAndXmlWindow) {
    TPropertyRows rows;
    rows.SetValue(1, "種別", "FIREBIRD");
    rows.SetValue(1, "保存ディレクトリ", "Data");
    rows.SetValue(1, "保存ファイル名１", "a");
    rows.SetValue(1, "保存順(1)", "on");
    rows.SetValue(1, "保存ファイル名３", "c");  // the second is empty: no group, no number
    FakeXml xml;
    xml.Set(TXmlSettings::Version, "1.0");
    xml.Set(TXmlSettings::RootElement, "root");
    rows.SetValue(2, "XML", "DTD");
    Lines lines = Write(rows, &xml);
    // The kind "FIREBIRD" turns 800 into 802 for the first file, and the name line comes last in
    // its group.
    EXPECT_EQ(LinesOf(lines, "802"), (Lines{"0001\t802\t3\tData", "0001\t802\t10\ton", "0001\t802\t4\ta"}));
    // The third file gets number 2 and keeps the code 800, since the kind applies to the first
    // file only. The directory is written again for it.
    EXPECT_EQ(LinesOf(lines, "800"), (Lines{"0002\t800\t3\tData", "0002\t800\t4\tc"}));
    EXPECT_EQ(LinesOf(lines, "810"), Lines{});
    // The window's values are written only once it exists.
    EXPECT_EQ(LinesOf(lines, "470"), (Lines{"0042\t470\t4\tDTD"}));
    xml.exists = true;
    lines = Write(rows, &xml);
    // Columns 8 and 9 are missing because Encoding and StyleSheet were never set.
    EXPECT_EQ(LinesOf(lines, "470"),
              (Lines{"0042\t470\t4\tDTD", "0042\t470\t3\t1.0", "0042\t470\t12\troot"}));
}

TEST(SettingsLines, ValuesStayOnOneLine) {
    TPropertyRows rows;
    rows.SetValue(2, "<HEAD>", "<meta a>\r\n<meta b>\n\tx\ry");
    // CR LF counts as one break, a lone LF or CR as one each, and the TAB becomes a blank, so the
    // text cannot add a field or a line.
    EXPECT_EQ(LinesOf(Write(rows), "222"), (Lines{"0012\t222\t4\t<meta a><BR><meta b><BR> x<BR>y"}));
}

struct Expect {
    int tab;
    const char* caption;
    const char* value;
};

TEST(SettingsLines, ReaderCases) {
    // The lines of a case are read in sequence into the same rows; lastOk is compared with the
    // result of the last line only.
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool lastOk;
        std::vector<Expect> rows;  // rows that differ from fresh rows
        int counter;               // the data-file counter afterwards
    };
    const Case cases[] = {
        {"excel file", {"0001\t801\t4\tsales.xls"}, true,
         {{1, "保存ファイル名１", "sales.xls"}, {1, "種別", "EXCEL"}}, 2},
        {"three data files with sort orders",
         {"0001\t800\t3\tData", "0001\t800\t10\ton", "0001\t800\t4\ta", "0002\t800\t10\tx",
          "0002\t800\t4\tb", "0003\t800\t10\ty", "0003\t800\t4\tc"},
         true,
         {{1, "保存ディレクトリ", "Data"}, {1, "種別", "TEXT"}, {1, "保存ファイル名１", "a"},
          {1, "保存順(1)", "on"}, {1, "保存ファイル名２", "b"}, {1, "保存順(2)", "x"},
          {1, "保存ファイル名３", "c"}, {1, "保存順(3)", "y"}},
         3},
        {"colour pieces", {"0007\t382\t4\t0=#FFFFFF;2=#000000;"}, true,
         {{3, "HeadColor", "#FFFFFF"}, {3, "TwoTone2", "#000000"}}, 1},
        {"all tables", {"0007\t382\t11\ton"}, true, {{3, "全Tableに", "on"}}, 1},
        {"plain row", {"0012\t260\t4\t2"}, true, {{2, "タグ禁止レベル", "2"}}, 1},
        {"second column of a group", {"0030\t391\t3\tbg.gif"}, true, {{3, "BackGround", "bg.gif"}}, 1},
        {"value holds a TAB", {"0011\t220\t4\ta\tb"}, true, {{2, "<TITLE>", "a\tb"}}, 1},
        {"spin rows take the number",
         {"0005\t820\t4\tabc", "0006\t871\t4\t12", "0009\t891\t4\t007"}, true,
         {{1, "PageBreak件数", "0"}, {1, "Sort 第１フィールド", "12"}, {1, "重複登録抑止", "7"}}, 1},
        {"unknown code", {"0001\tabc\t4\tx"}, true, {}, 1},
        {"unknown column", {"0001\t220\t9\tx"}, true, {}, 1},
        {"constant 388", {"0026\t388\t4\t1"}, true, {}, 1},
        {"group not a number", {"x\t220\t4\tt"}, false, {}, 1},
        {"column not a number", {"0001\t220\tz\tt"}, false, {}, 1},
        {"empty line", {""}, false, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPropertyRows rows;
        int counter = 1;
        bool ok = false;
        // The counter carries over from line to line, which is how the second and third file name
        // reach their own rows. Null stands for no XML window and no colour list.
        for (const std::string& l : c.lines) ok = LineSysToEdit(rows, l, counter, nullptr, nullptr);
        EXPECT_EQ(ok, c.lastOk);
        EXPECT_EQ(counter, c.counter);
        // The expected set starts from fresh rows and is compared as a whole, so a line that also
        // changed some other row would fail its case.
        TPropertyRows want;
        // Stops the test when SetValue returns false, before an incomplete expectation is
        // compared.
        for (const Expect& e : c.rows) ASSERT_TRUE(want.SetValue(e.tab, e.caption, e.value)) << e.caption;
        EXPECT_EQ(rows, want);
    }
}

TEST(SettingsLines, ReaderXmlWindowAndColours) {
    TPropertyRows rows;
    FakeXml xml;
    TColorList colors;
    int counter = 1;
    // Columns 3, 8, 9 and 12 go nowhere while the window does not exist.
    LineSysToEdit(rows, "0040\t470\t8\tShift_JIS", counter, nullptr, &colors);
    // A 470 line with a value creates the window first.
    LineSysToEdit(rows, "0040\t470\t4\tDTD", counter, &xml, &colors);
    // The window exists by now, so this line must not create it a second time.
    LineSysToEdit(rows, "0040\t470\t3\t1.0", counter, &xml, &colors);
    EXPECT_EQ(xml.creates, 1);
    EXPECT_EQ(rows.Value(2, "XML"), "DTD");
    EXPECT_EQ(xml.Get(TXmlSettings::Version), "1.0");

    LineSysToEdit(rows, "0019\t221\t4\t#ffffff", counter, &xml, &colors);
    LineSysToEdit(rows, "0040\t382\t4\t0=#FFFFFF;1=navy;", counter, &xml, &colors);
    LineSysToEdit(rows, "0036\t383\t3\tRed", counter, &xml, &colors);
    LineSysToEdit(rows, "0036\t383\t4\tnot a colour", counter, &xml, &colors);
    // The 382 line adds its whole text besides its pieces, "#FFFFFF" gets no entry of its own next
    // to "#ffffff", and the text for column 4 of 383 is absent because that column is not marked
    // as a colour.
    EXPECT_EQ(colors.Items(), (Lines{"#ffffff", "0=#FFFFFF;1=navy;", "navy", "Red"}));
}

TEST(SettingsLines, RoundTripOfEveryRow) {
    TPropertyRows src;
    // Rows that no settings line carries stay as fresh rows have them.
    auto noLine = [](int tab, const std::string& cap) {
        return (tab == 2 && (cap == "VLink" || cap.empty())) ||
               (tab == 3 && (cap == "Font" || cap == "Option")) || (tab == 4 && cap.empty());
    };
    // Tabs and rows count from 1, the array of row counts from 0.
    for (int tab = 1; tab <= kPropertyTabs; ++tab)
        for (int row = 1; row <= PropertyRowCount[tab - 1]; ++row) {
            const TPropertyDef* d = TPropertyRows::Def(tab, row);
            std::string cap = d->caption;
            // Captions are compared without their outer blanks. One made up only of blanks ends up
            // empty: the first erase removes everything, and the second then starts at position 0,
            // as npos + 1 wraps to 0.
            cap.erase(0, cap.find_first_not_of(' '));
            cap.erase(cap.find_last_not_of(' ') + 1);
            if (noLine(tab, cap)) continue;
            // The tab and row are part of the value, so a value put back into the wrong row is
            // noticed: tab 2, row 5 holds "値2-5".
            std::string v = "値" + std::to_string(tab) + "-" + std::to_string(row);
            // Rows of kind "N" get digits, for example 407 for tab 4, row 7.
            if (std::strcmp(d->kind, "N") == 0) v = std::to_string(tab * 100 + row);
            if (std::strcmp(d->kind, "C") == 0) v = "on";
            src.SetValue(tab, row, v);
        }
    // Replaces the generated text, because the reader can only put back "TEXT", "EXCEL" or
    // "FIREBIRD" here.
    src.SetValue(1, "種別", "EXCEL");
    FakeXml xml;
    xml.exists = true;
    xml.Set(TXmlSettings::Version, "1.0");
    xml.Set(TXmlSettings::Encoding, "Shift_JIS");
    xml.Set(TXmlSettings::StyleSheet, "a.xsl");
    xml.Set(TXmlSettings::RootElement, "root");

    const Lines lines = Write(src, &xml);
    TPropertyRows back;
    back.Erase();
    // Starts out not existing; the first 470 line read has to create it before the window's
    // columns can be stored.
    FakeXml xmlBack;
    int counter = 1;
    for (const std::string& l : lines) EXPECT_TRUE(LineSysToEdit(back, l, counter, &xmlBack, nullptr)) << l;
    EXPECT_EQ(back, src);
    EXPECT_EQ(xmlBack.fields, xml.fields);
    // Writing what was read gives the same lines.
    EXPECT_EQ(Write(back, &xmlBack), lines);
}

}  // namespace
