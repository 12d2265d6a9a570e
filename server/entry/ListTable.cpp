/*
 * Reads the list settings out of the item table and turns tab-separated record lines into table
 * cells. SetTableFormat, SetTableColor and ShowTableHeader leave their results in rs.list, and
 * ShowTableHeader also hands back the link settings text. PrepareRowSettings parses that text and
 * gathers the left-out columns, alignments and link columns into a TRowSettings, which RowCells
 * then applies to a line. SetTableColor and ShowTableHeader both write the header colour, so the
 * later call decides it when a header item exists.
 */
#include "server/entry/ListTable.h"

#include <algorithm>

#include "server/entry/EntCommon.h"
#include "server/entry/HtmlAttr.h"
#include "server/entry/RecCommon.h"
#include "shared/core/JStr.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "shared/core/WbCommon.h"

namespace quillet {
namespace {

int ItemCount(const TRunState& rs) {
    // Items count from 1 and row 0 is not an item. Taking the smaller bound keeps loops inside the
    // array, and an empty array gives -1, so they do not run.
    return std::min(rs.glCount, static_cast<int>(rs.arForm.size()) - 1);
}

// The text after `key` up to the next `stop` (or the end); empty when `key`
// does not occur.
std::string After(const std::string& text, const std::string& key, const std::string& stop) {
    std::size_t at = JFind(key, text);
    if (at == std::string::npos) return std::string();
    std::string rest = text.substr(at + key.size());
    return GetToken(stop, rest);
}

std::string Bgcolor(const std::string& colour) {
    return colour.empty() ? std::string() : " bgcolor=" + colour;
}

bool StartsWithCI(const std::string& text, const std::string& prefix) {
    // Only the text is lowered, so the prefix must be passed in lower case.
    return text.size() >= prefix.size() && JLowerCase(text.substr(0, prefix.size())) == prefix;
}

}  // namespace

bool SetTableFormat(TRunState& rs, const std::string& attribute, const std::string& value) {
    int code = 0;
    // The length test also turns away other spellings of a number in range, such as "0389".
    if (!TryStrToInt(attribute, code) || code < 389 || code > 396 || attribute.size() != 3) return false;
    LogLine(".SetTableFormat " + attribute + " " + value);
    rs.list.tableSetting[code - 389] = value;
    if (code == 389 && value == "-1") rs.list.tableLess = true;
    return true;
}

void SetTableColor(TRunState& rs) {
    TListState& ls = rs.list;
    ls.colorItem = 0;
    ls.tableColor.clear();
    ls.headerColor.clear();
    ls.rowColor1.clear();
    ls.rowColor2.clear();
    std::string head, c1, c2, table;
    for (int i = 1; i <= ItemCount(rs); ++i) {
        const TArFormData& row = rs.arForm[i];
        if (row[FM_ZOKUSEI] != ATTR_TABLE_COLOR) continue;
        ls.colorItem = i;
        // "0=red;1=white;2=gray" gives the header red and the rows white and gray. With several
        // such items the last one decides these three, while the table colour is the last option
        // that is not empty.
        head = After(row[FM_VALUE], "0=", ";");
        c1 = After(row[FM_VALUE], "1=", ";");
        c2 = After(row[FM_VALUE], "2=", ";");
        if (!row[FM_OPTION].empty()) table = row[FM_OPTION];
    }
    // A single row colour serves both kinds of row.
    if (c2.empty()) c2 = c1;
    ls.tableColor = Bgcolor(table);
    ls.headerColor = Bgcolor(head);
    ls.rowColor1 = Bgcolor(c1);
    ls.rowColor2 = Bgcolor(c2);
    LogLine(" bgcol:" + ls.tableColor + "  col1:" + ls.rowColor1 + "  col2:" + ls.rowColor2);
}

bool ShowTableHeader(TRunState& rs, std::string& linkSettings, std::string& headerRow) {
    TListState& ls = rs.list;
    std::string header;
    for (int i = 1; i <= ItemCount(rs); ++i) {
        const TArFormData& row = rs.arForm[i];
        if (row[FM_ZOKUSEI] == ATTR_LIST_HEADER) {
            header = row[FM_VALUE];
            linkSettings = row[FM_KANREN];
            ls.headerColor = " bgcolor=" + row[FM_OPTION];
        } else if (row[FM_ZOKUSEI] == ATTR_LIST_FOOTER) {
            ls.footerColor = " bgcolor=" + row[FM_OPTION];
            const std::string& v = row[FM_VALUE];
            // Tested before the plain "@", which these two markers also contain.
            if (JPos("@SUM", v) > 0 || JPos("@AVE", v) > 0) {
                SetShuukeiFooter(rs, v);
                ls.footerCells = true;
            } else if (JPos("@", v) > 0) {
                ls.sumsSetUp = SumRecordSetup(rs, v);
            }
        }
    }
    // Without header text nothing is written and headerRow keeps the caller's value, but the
    // footer set-up above has already taken effect.
    if (header.empty()) return ls.footerCells;
    // The table and its body stay open here for the rows that follow.
    AddHtmlLine("<TABLE><TBODY>");
    headerRow = "<tr" + ls.headerColor + ">";
    AddHtmlLine(headerRow);
    std::string rest = header;
    while (!rest.empty()) {
        std::string piece = GetToken(";", rest);
        // Empty pieces make no cell: "A;;B" gives two.
        if (!piece.empty()) AddHtmlCell(2, piece);
    }
    AddHtmlLine("</tr>");
    return ls.footerCells;
}

void LinkExtract(const std::string& text, int& linkField, int& maxLength, std::string& target,
                 std::string& query) {
    // -1 equals no column number, as RowCells counts columns from 1.
    linkField = -1;
    maxLength = 0;
    target.clear();
    query.clear();
    const std::string t = After(text, "TARGET=", "!");
    if (JPos("MAX=", text) > 0 && !TryStrToInt(After(text, "MAX=", "!"), maxLength)) maxLength = 0;
    if (!t.empty()) target = " target=\"" + AttrQuote(t) + "\"";
    std::size_t at = JFind("LINK=", text);
    if (at != std::string::npos) {
        // "TARGET=_blank!MAX=20!LINK=3!id=#KEY" gives field 3, length 20 and the query "id=#KEY".
        // LINK= has to come last, because all that follows its number is taken as the query.
        std::string rest = text.substr(at + 5);
        std::string number = GetToken("!", rest);
        int n = 0;
        if (TryStrToInt(number, n)) {
            linkField = n;
            query = rest;
        }
    }
}

bool TokushuCall(const TRunState& rs) {
    for (int i = 1; i <= ItemCount(rs); ++i)
        if (rs.arForm[i][FM_KANREN] == "%CALL") return true;
    return false;
}

void SetHanniList(const std::string& range, std::vector<int>& noList) {
    std::string rest = range;
    std::string a = GetToken("-", rest);
    int from = 0, to = 0;
    // GetToken has cut the first number off, so rest holds the upper end. "3-5" adds 3, 4 and 5,
    // and "5-3" adds nothing.
    if (!TryStrToInt(a, from) || !TryStrToInt(rest, to)) {
        LogLine(" ERROR .SetHanniList");
        return;
    }
    for (int n = from; n <= to; ++n) {
        if (static_cast<int>(noList.size()) >= kMaxNoList) {
            LogLine(" Max_No_List");
            break;
        }
        noList.push_back(n);
    }
}

void SetteiNoList(const TRunState& rs, std::vector<int>& noList) {
    noList.clear();
    for (int i = 1; i <= ItemCount(rs); ++i) {
        const std::string& v = rs.arForm[i][FM_VALUE];
        // The search starts at the second byte, so a leading minus sign does not make a range. The
        // first range found is used alone, and the lists below are then not read.
        if (rs.arForm[i][FM_ZOKUSEI] == ATTR_NO_LIST && v.size() > 1 && JFind("-", v, 1) != std::string::npos) {
            SetHanniList(v, noList);
            LogLine("glNoListCnt " + std::to_string(noList.size()));
            return;
        }
    }
    for (int i = 1; i <= ItemCount(rs); ++i) {
        if (rs.arForm[i][FM_ZOKUSEI] != ATTR_NO_LIST) continue;
        std::string rest = rs.arForm[i][FM_VALUE];
        while (!rest.empty()) {
            int n = 0;
            // A piece that is not a number ends this item's list but not the scan: "2;x;7" adds
            // only 2, and the next item is still read.
            if (!TryStrToInt(GetToken(";", rest), n)) break;
            if (static_cast<int>(noList.size()) >= kMaxNoList) {
                LogLine("★★ Error MAX_NO_LIST");
                LogLine("glNoListCnt " + std::to_string(noList.size()));
                return;
            }
            noList.push_back(n);
        }
    }
    LogLine("glNoListCnt " + std::to_string(noList.size()));
}

bool GetSetteiAlign(const TRunState& rs, std::vector<std::string>& aligns) {
    aligns.clear();
    for (int i = 1; i <= ItemCount(rs); ++i) {
        if (rs.arForm[i][FM_ZOKUSEI] != ATTR_LIST_ALIGN) continue;
        std::string rest = rs.arForm[i][FM_VALUE] + ";";
        while (!rest.empty()) {
            std::string piece = GetToken(";", rest);
            // Any other word still takes a place, so later alignments keep their position:
            // "LEFT;;RIGHT" leaves the second cell without one.
            if (piece == "LEFT" || piece == "CENTER" || piece == "RIGHT") aligns.push_back(" Align=" + piece);
            else aligns.push_back(std::string());
        }
        return true;
    }
    return false;
}

int GetEntryLink(const TRunState& rs, int& entryField) {
    entryField = -1;
    for (int i = 1; i <= ItemCount(rs); ++i) {
        const TArFormData& row = rs.arForm[i];
        if (row[FM_ZOKUSEI] != ATTR_ENTRY) continue;
        int field = -1;
        // The first entry item decides; if its field is not a number, no later item is tried.
        if (!TryStrToInt(row[FM_FIELD], field)) return -1;
        int other = 0;
        if (TryStrToInt(row[FM_KANREN], other)) {
            // The related item number leads to that item's own field number, while "$NUM=7" below
            // names field 7 directly. Either way a failed conversion ends as -1.
            if (other >= 1 && other <= ItemCount(rs) && !TryStrToInt(rs.arForm[other][FM_FIELD], entryField))
                entryField = -1;
        } else if (JPos("$NUM=", row[FM_KANREN]) > 0) {
            std::string rest = row[FM_KANREN];
            CutThrough("$NUM=", rest);
            if (!TryStrToInt(rest, entryField)) entryField = -1;
        }
        return field;
    }
    return -1;
}

int GetArFormIndex(const TRunState& rs, int field) {
    const std::string f = std::to_string(field);
    for (int i = 1; i <= ItemCount(rs); ++i)
        if (rs.arForm[i][FM_FIELD] == f) return i;
    return 0;
}

int ColumnFormatItem(const TRunState& rs, int field) {
    const std::string f = std::to_string(field);
    for (int i = 1; i <= ItemCount(rs); ++i) {
        if (rs.arForm[i][FM_ZOKUSEI] != ATTR_COLUMN_FORMAT) continue;
        // Field 0 asks for the first column format item, whatever its column.
        if (field == 0 || rs.arForm[i][FM_GYOU] == f) return i;
    }
    return 0;
}

TRowSettings PrepareRowSettings(const TRunState& rs, const std::string& linkSettings) {
    TRowSettings s;
    LinkExtract(linkSettings, s.linkField, s.maxLength, s.target, s.query);
    SetteiNoList(rs, s.noList);
    GetSetteiAlign(rs, s.aligns);
    s.entryLinkField = GetEntryLink(rs, s.entryField);
    s.callLink = TokushuCall(rs);
    for (int i = 1; i <= ItemCount(rs); ++i) {
        // These two flags let RowCells skip the item search for each cell when no item needs it.
        if (rs.arForm[i][FM_OPTION] == "$LINK") s.linkOption = true;
        if (rs.arForm[i][FM_ZOKUSEI] == ATTR_COLUMN_FORMAT) s.columnFormats = true;
    }
    return s;
}

int RowCells(const TRunState& rs, const TRowSettings& s, const std::string& line, std::string& cells,
             std::vector<std::string>& fields) {
    cells.clear();
    // Index 0 is a filler so that fields[n] is column n; left-out columns are stored too, and the
    // return value counts only the cells written.
    fields.assign(1, std::string());
    int count = 0;
    int f = 0;
    std::string key, linkEntry, previous;
    const std::string pgm = AttrQuote(rs.PGMENTRY);
    // Alignments go by the cells written, not by column number: with column 1 left out, column 2
    // takes the first one.
    auto align = [&](int cell) { return cell < static_cast<int>(s.aligns.size()) ? s.aligns[cell] : std::string(); };
    std::size_t pos = 0;
    // The "<=" lets a trailing tab yield a last empty field: "a" and a tab give two fields, and an
    // empty line gives one.
    while (pos <= line.size()) {
        std::size_t tab = line.find('\t', pos);
        std::string v = ConvLineBreak(rs.tableLayout, line.substr(pos, tab == std::string::npos ? std::string::npos : tab - pos));
        pos = tab == std::string::npos ? line.size() + 1 : tab + 1;
        fields.push_back(v);
        // Taken before any link is wrapped around the value and even when column 1 is left out,
        // because later columns put the key into their links.
        if (f == 0) key = v;
        const int number = f + 1;
        if (std::find(s.noList.begin(), s.noList.end(), number) != s.noList.end()) {
            ++f;
            // f has just been raised and equals this column's number. The entry name is picked up
            // only here, so it must stand in a left-out column before the link column; otherwise
            // the link uses its own cell's text.
            if (f == s.entryField) linkEntry = v;
            continue;
        }
        if (f == 0 && s.callLink) {
            v = "<a href=\"" + AttrQuote(rs.cgiPath) + "?Parm=" + UrlEncode(rs.user) + "!" +
                UrlEncode(rs.linkEntry) + "&Init=CALL&SYSKEY=" + UrlEncode(v) + "\">" + v + "</a>";
        }
        if (s.columnFormats) {
            const int item = ColumnFormatItem(rs, number);
            if (item != 0) {
                const TArFormData& row = rs.arForm[item];
                // A fixed text in the item replaces the field's value. A formatted column ends
                // with continue, so none of the link rules below apply to it.
                std::string text = !row[FM_VALUE].empty() ? row[FM_VALUE] : (v.empty() ? std::string("　") : v);
                if (!row[FM_OPTION].empty()) {
                    std::string query = row[FM_OPTION];
                    std::size_t at = JFind("$KEY", query);
                    // With key "A1", "shop&id=$KEY" becomes "shop&id=A1"; only the first "$KEY" is
                    // replaced.
                    if (at != std::string::npos) query.replace(at, 4, UrlEncode(key));
                    text = "<a href=\"" + pgm + "?Parm=" + UrlEncode(rs.user) + "!" + AttrQuote(query) +
                           "\">" + text + "</a>";
                }
                cells += "<td" + align(count) + ">" + text + "</tD>";
                ++count;
            }
            ++f;
            continue;
        }
        const std::string raw = v;
        // The order sets precedence: the entry link wins over a web address in the value, and that
        // wins over the LINK= column.
        if (number == s.entryLinkField) {
            const std::string entry = !linkEntry.empty() ? linkEntry : raw;
            v = "<a href=\"" + pgm + "?Parm=" + UrlEncode(rs.user) + "!" + UrlEncode(entry) +
                "&Init=START\" " + rs.glTgOption + ">" + raw + "</a>";
        } else if (StartsWithCI(raw, "http://") || StartsWithCI(raw, "https://")) {
            std::string shown = raw;
            // Only the shown text is shortened; the href keeps the whole address. A length of 0
            // means no limit.
            if (s.maxLength > 0) shown = JCopy(raw, 1, s.maxLength);
            v = "<a href=\"" + AttrQuote(raw) + "\"" + s.target + ">" + shown + "</a>";
        } else if (!raw.empty() && number == s.linkField) {
            std::string query = s.query;
            std::size_t at = JFind("#KEY", query);
            if (at != std::string::npos) query.replace(at, 4, UrlEncode(key));
            v = "<a href=\"" + pgm + "?" + AttrQuote(query) + "\"" + s.target + ">" + raw + "</a>";
        }
        if (s.linkOption) {
            const int item = GetArFormIndex(rs, number);
            if (item != 0 && rs.arForm[item][FM_OPTION] == "$LINK")
                v = "<a href=\"" + AttrQuote(previous) + "\">" + v + "</a>";
        }
        // Saved before the blank is filled in, so a "$LINK" column after an empty cell gets an
        // empty address. Left-out and formatted columns do not reach this line and leave it
        // unchanged.
        previous = v;
        // A full-width blank gives an empty cell some content.
        if (v.empty()) v = "　";
        cells += "<td" + align(count) + ">" + v + "</Td>";
        ++count;
        ++f;
    }
    return count;
}

}  // namespace quillet
