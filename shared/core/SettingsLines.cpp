/*
 * Converts between property rows and settings lines, driven in both directions by one static table
 * of groups. The writer walks the table from top to bottom, fetches each column's value from the
 * rows and numbers the groups as it goes. The reader checks that the group number is numeric but
 * finds the target row by code and column alone. Data files, the 382 colours and the 470 XML
 * options have their own branches on both sides, so a change to one branch needs its counterpart
 * changed too.
 */
#include "shared/core/SettingsLines.h"

#include "shared/core/EntryLines.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"

namespace {

void Log(const std::string& text) { LogLine(text); }

// The kinds differ in when the writer spends a group number: Plain, Constant and Xml always do,
// DataFile only with a file name, TableColor only after writing a line.
enum class GroupKind { Plain, DataFile, Constant, TableColor, Xml };

// One line of a group: the item column and the property row that supplies it.
struct ColDef {
    int column;
    // The tab is part of the row's key: the captions "Header" and "Footer" occur on tab 3 and
    // again on tab 4.
    int tab;
    const char* caption;  // the row's caption without its blanks
    bool spin = false;    // the row's spin-box number is the value
    bool color = false;   // the value is a colour (added to the colour list)
};

struct GroupDef {
    GroupKind kind;
    const char* code;
    std::vector<ColDef> cols;
    // Only the value 1 has an effect: the writer lets the first file alone take its code from the
    // row "種別".
    int dataFile = 0;  // 1..3 for the data-file groups
};

ColDef Spin(int column, int tab, const char* caption) { return ColDef{column, tab, caption, true, false}; }
ColDef Color(int column, int tab, const char* caption) { return ColDef{column, tab, caption, false, true}; }

GroupDef Plain(const char* code, std::vector<ColDef> cols) {
    return GroupDef{GroupKind::Plain, code, std::move(cols), 0};
}
// Covers the common group whose single value belongs to item column 4.
GroupDef One(const char* code, int tab, const char* caption) {
    return Plain(code, {ColDef{4, tab, caption}});
}

// The settings groups in writing order; within a group the lines in the order
// of its columns.
const std::vector<GroupDef>& Groups() {
    // In a data-file group the name column 4 must stay last. The writer fetches it with
    // cols.back(), and the reader moves its counter on at column 4, so a sort order written after
    // the name would land in the next file's row.
    static const std::vector<GroupDef> groups = {
        {GroupKind::DataFile, "800", {{3, 1, "保存ディレクトリ"}, {10, 1, "保存順(1)"}, {4, 1, "保存ファイル名１"}}, 1},
        {GroupKind::DataFile, "800", {{3, 1, "保存ディレクトリ"}, {10, 1, "保存順(2)"}, {4, 1, "保存ファイル名２"}}, 2},
        {GroupKind::DataFile, "800", {{3, 1, "保存ディレクトリ"}, {10, 1, "保存順(3)"}, {4, 1, "保存ファイル名３"}}, 3},
        Plain("810", {{4, 1, "認証(エントリ)"}, {5, 1, "保存期限"}, {11, 1, "ＩＤ名称"},
                      {6, 1, "Jump(Entry)"}, {3, 1, "データファイル"}}),
        Plain("815", {{4, 1, "IPアクセス不許可"}, {3, 1, "IPアクセス許可"}}),
        One("334", 1, "システムメッセージ"),
        One("813", 1, "Target Option"),
        Plain("820", {{3, 1, "表示順"}, Spin(4, 1, "PageBreak件数")}),
        Plain("871", {Spin(4, 1, "Sort 第１フィールド")}),
        Plain("872", {Spin(4, 1, "Sort 第２フィールド")}),
        Plain("890", {Spin(4, 1, "Refresh")}),
        Plain("891", {Spin(4, 1, "重複登録抑止")}),
        Plain("811", {{6, 2, "組込位置"}, {3, 2, "組込HTML_DIR"}, {4, 2, "組込HTML"}}),
        One("220", 2, "<TITLE>"),
        One("222", 2, "<HEAD>"),
        One("228", 2, "<META>Abstract"),
        One("730", 2, "PageInfo"),
        One("732", 2, "ページタイトル"),
        One("230", 2, "<BASE>HREF"),
        One("231", 2, "TARGET"),
        Plain("221", {Color(4, 2, "<BODY>Color")}),
        One("223", 2, "Image"),
        One("224", 2, "Text"),
        One("226", 2, "Visit"),
        One("225", 2, "Link"),
        One("227", 2, "ALink"),
        One("733", 2, "ALIGN"),
        One("260", 2, "タグ禁止レベル"),
        {GroupKind::Constant, "388", {}, 0},
        One("389", 3, "Border"),
        Plain("390", {Color(4, 3, "BorderColor")}),
        Plain("391", {Color(4, 3, "BGColor"), {3, 3, "BackGround"}}),
        One("396", 3, "Align"),
        One("392", 3, "Width"),
        One("393", 3, "Height"),
        One("394", 3, "CellPadding"),
        One("395", 3, "CellSpacing"),
        Plain("383", {Color(3, 3, "HeadColor"), {11, 3, "Data Link"}, {4, 3, "Header"}}),
        One("384", 3, "Footer"),
        One("387", 3, "ListAlign"),
        One("386", 3, "NoList"),
        One("379", 3, "Listﾌｨｰﾙﾄﾞ"),
        {GroupKind::TableColor, "382", {{11, 3, "全Tableに"}}, 0},
        {GroupKind::Xml, "470", {{4, 2, "XML"}, {6, 2, "XMLパラメータ"}}, 0},
        One("290", 4, "フォーム文"),
        One("291", 4, "コマンド"),
        Plain("280", {{6, 4, "JavaScript"}, {3, 4, "JavaSource"}, {4, 4, "JavaValue"}}),
        Plain("240", {{6, 4, "Select"}, {4, 4, "From(DB)"}, {3, 4, "Where"}, {11, 4, "OrderBy"}}),
        Plain("500", {{3, 4, "From(Mail)"}, {4, 4, "FromName"}, {5, 4, "To"}, {6, 4, "Cc"},
                      {8, 4, "Bcc"}, {9, 4, "ReplyTo"}, {12, 4, "見出し非表示"},
                      {13, 4, "非表示Field"}, {10, 4, "モバイル対応"}, {11, 4, "Subject"}}),
        Plain("501", {{6, 4, "Header"}, {4, 4, "Footer"}}),
    };
    return groups;
}

// The XML settings window's fields by the column of the 470 group.
struct XmlCol {
    int column;
    TXmlSettings::Field field;
};
// The entry order is also the order in which the writer emits these columns.
const XmlCol kXmlCols[] = {
    {3, TXmlSettings::Version},
    {8, TXmlSettings::Encoding},
    {9, TXmlSettings::StyleSheet},
    {12, TXmlSettings::RootElement},
};

// The pieces of the 382 colour text and the rows they come from (tab 3).
struct ColorPiece {
    // Keys must be two characters long, because the reader takes the colour from two characters
    // after the key's start.
    const char* key;
    const char* caption;
};
// The writer pairs these entries by index with its own format list, so both must keep the same
// order and length.
const ColorPiece kColorPieces[] = {
    {"0=", "HeadColor"},
    {"1=", "TwoTone1"},
    {"2=", "TwoTone2"},
};

// The row is looked up by caption at each use, so the table holds no row numbers that would have
// to follow a change in the row layout.
int RowOf(const ColDef& c) { return TPropertyRows::FindRow(c.tab, c.caption); }

// The value a column of a group writes.
std::string ColumnValue(const TPropertyRows& rows, const ColDef& c) {
    const int row = RowOf(c);
    // A number never gives an empty text, so a spin column always writes its line, with "0" for
    // zero.
    if (c.spin) return std::to_string(rows.Number(c.tab, row));
    return rows.Value(c.tab, row);
}

class LineWriter {
public:
    // Keeps a reference to the caller's list and only appends, so lines already there stay and the
    // list must outlive the writer.
    explicit LineWriter(std::vector<std::string>& lines) : lines_(lines) {}
    // Writes the line when the value is not empty; true when written.
    bool Put(int group, const std::string& code, int column, const std::string& value) {
        if (value.empty()) return false;
        lines_.push_back(SettingsLineText(group, code, column, value));
        return true;
    }

private:
    std::vector<std::string>& lines_;
};

}  // namespace

std::string SettingsLineText(int group, const std::string& code, int column,
                             const std::string& value) {
    // The value must pass through EntryFieldText, since a raw line break in it would split the
    // record. Group 40, code 290, column 4 and "form" give "0040", "290", "4" and "form" joined by
    // TABs.
    return ZeroPad(group, 4) + "\t" + code + "\t" + std::to_string(column) + "\t" +
           EntryFieldText(value);
}

void HenshuuSystemZokusei(const TPropertyRows& rows, const TXmlSettings* xml,
                          std::vector<std::string>& lines) {
    Log("HenshuuSystemZokusei");
    LineWriter out(lines);
    int group = 1;
    for (const GroupDef& g : Groups()) {
        switch (g.kind) {
            case GroupKind::DataFile: {
                // Without a file name the group writes nothing and uses no number.
                const ColDef& nameCol = g.cols.back();
                // Here continue goes on with the next table entry and so skips the increment
                // below. With only the first and third file named, they get the numbers 1 and 2.
                if (ColumnValue(rows, nameCol).empty()) continue;
                std::string code = g.code;
                // The second and third file keep the table's code 800 whatever the kind row says;
                // the first keeps it too unless the kind is exactly "EXCEL" or "FIREBIRD".
                if (g.dataFile == 1) {
                    const std::string& kind = rows.Value(1, "種別");
                    if (kind == "EXCEL") code = ATTR_EXCEL_FILE;
                    else if (kind == "FIREBIRD") code = ATTR_DB_FILE;
                }
                // The directory row is shared, so its line is repeated in the group of each named
                // file.
                for (const ColDef& c : g.cols) out.Put(group, code, c.column, ColumnValue(rows, c));
                ++group;
                break;
            }
            case GroupKind::Constant:
                out.Put(group, g.code, 4, "1");
                ++group;
                break;
            case GroupKind::TableColor: {
                // Column 11 is written before the colours, and either line alone is enough to use
                // up the group number.
                bool wrote = out.Put(group, g.code, 11, ColumnValue(rows, g.cols[0]));
                std::string colors;
                const char* const formats[] = {"0=%s;", "1=%s;", "2=%s;"};
                for (int i = 0; i < 3; ++i) {
                    const std::string& v = rows.Value(3, kColorPieces[i].caption);
                    // An unset colour leaves no placeholder; the digit in front of each piece
                    // tells the reader which row it belongs to.
                    if (v.empty()) continue;
                    std::string piece = formats[i];
                    // Plain text replacement, so a percent sign inside the value has no special
                    // meaning. "0=%s;" with "#FFFFFF" becomes "0=#FFFFFF;".
                    piece.replace(piece.find("%s"), 2, v);
                    colors += piece;
                }
                if (out.Put(group, g.code, 4, colors)) wrote = true;
                if (wrote) ++group;
                break;
            }
            case GroupKind::Xml: {
                // The values of the XML settings window stand between the rows'
                // lines in column order 4, 6, 3, 8, 9, 12.
                for (const ColDef& c : g.cols) out.Put(group, g.code, c.column, ColumnValue(rows, c));
                // The pointer is tested before Exists is called, because a null window is allowed.
                if (xml && xml->Exists())
                    for (const XmlCol& x : kXmlCols) out.Put(group, g.code, x.column, xml->Get(x.field));
                ++group;
                break;
            }
            case GroupKind::Plain:
                if (std::string(g.code) == ATTR_AUTH) Log("★.WriteNinshouLine");
                if (std::string(g.code) == ATTR_TITLE) Log("  Title " + rows.Value(2, "<TITLE>"));
                for (const ColDef& c : g.cols) out.Put(group, g.code, c.column, ColumnValue(rows, c));
                ++group;
                break;
        }
    }
}

bool LineSysToEdit(TPropertyRows& rows, const std::string& line, int& dataFileCounter,
                   TXmlSettings* xml, TColorList* colors) {
    // GetToken takes each field off the front of this copy, so after three calls only the value is
    // left, including TABs of its own: "0011", "220", "4" and then "a", TAB, "b" leaves all of
    // "a", TAB, "b".
    std::string rest = line;
    const std::string groupText = GetToken("\t", rest);
    const std::string code = GetToken("\t", rest);
    const std::string columnText = GetToken("\t", rest);
    const std::string& value = rest;
    int group = 0, column = 0;
    // An empty line also ends here, since its group text is not a number.
    if (!TryStrToInt(groupText, group) || !TryStrToInt(columnText, column)) {
        Log("● Error LineSysToEdit " + groupText);
        return false;
    }
    auto addColor = [&](const std::string& c) {
        if (colors) colors->Add(c);
    };

    // This must come before the column is handled: a window column is stored only in an existing
    // window, so a first 470 line for column 3 would otherwise lose its value.
    if (code == ATTR_XML && !value.empty() && xml && !xml->Exists()) xml->Create();

    if (code == ATTR_TEXT_FILE || code == ATTR_EXCEL_FILE || code == ATTR_DB_FILE) {
        // The count of the file being read; it moves on only at the name line, so the directory
        // and sort order lines before it still belong to the same file.
        const int n = dataFileCounter;
        if (column == 4) {
            if (n <= 1) {
                rows.SetValue(1, "保存ファイル名１", value);
                rows.SetValue(1, "種別", code == ATTR_EXCEL_FILE ? "EXCEL" : code == ATTR_DB_FILE ? "FIREBIRD" : "TEXT");
                dataFileCounter = 2;
            } else if (n == 2) {
                rows.SetValue(1, "保存ファイル名２", value);
                dataFileCounter = 3;
            } else {
                // The counter stays at 3 from here on, so a further name line would overwrite the
                // third name.
                rows.SetValue(1, "保存ファイル名３", value);
            }
        } else if (column == 3) {
            rows.SetValue(1, "保存ディレクトリ", value);
        } else if (column == 10) {
            rows.SetValue(1, n <= 1 ? "保存順(1)" : n == 2 ? "保存順(2)" : "保存順(3)", value);
        }
        return true;
    }

    for (const GroupDef& g : Groups()) {
        // Data-file codes were dealt with above. The remaining codes occur once each in the table,
        // so the first match is the only one.
        if (g.kind == GroupKind::DataFile || code != g.code) continue;
        if (g.kind == GroupKind::TableColor && column == 4) {
            // "0=#rrggbb;1=...;2=...;": each piece names one of three rows.
            std::string pieces = value;
            // For "0=#FFFFFF;2=#000000;" the loop sees "0=#FFFFFF" and "2=#000000", then stops on
            // the empty rest; the TwoTone1 row is not touched.
            while (!pieces.empty()) {
                const std::string piece = GetToken(";", pieces);
                for (const ColorPiece& p : kColorPieces) {
                    const std::size_t at = piece.find(p.key);
                    // A piece with none of the three keys sets no row.
                    if (at == std::string::npos) continue;
                    const std::string color = piece.substr(at + 2);
                    rows.SetValue(3, p.caption, color);
                    addColor(color);
                    break;
                }
            }
            // The undivided text goes into the colour list as well, next to its single colours.
            addColor(value);
            return true;
        }
        if (g.kind == GroupKind::Xml) {
            for (const XmlCol& x : kXmlCols)
                if (x.column == column) {
                    // Without a window the value is dropped, yet the line still counts as handled.
                    // Columns 4 and 6 match no entry here and go on to the row lookup below.
                    if (xml && xml->Exists()) xml->Set(x.field, value);
                    return true;
                }
        }
        for (const ColDef& c : g.cols) {
            if (c.column != column) continue;
            // Spin text is normalised through a number: "007" is stored as "7" and "abc" as "0".
            rows.SetValue(c.tab, RowOf(c), c.spin ? std::to_string(StrToIntDef(value, 0)) : value);
            if (c.color) addColor(value);
            return true;
        }
        // Reached for a known code with an unlisted column, and for 388, which has no columns at
        // all; both are accepted without a change to the rows.
        return true;
    }
    return true;
}
