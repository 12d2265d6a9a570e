#include "server/entry/TableLayout.h"

#include <algorithm>

#include "server/entry/EntCommon.h"
#include "server/entry/Stages.h"
#include "shared/core/FmConst.h"
#include "shared/core/JStr.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "shared/core/WbCommon.h"

namespace quillet {
namespace {

const char* const kCRLF = "\r\n";

int LastCell(const TRunState& rs) {
    return std::min(rs.curTDNumber + 3, static_cast<int>(rs.arTDParm.size()) - 1);
}

const char* EndTag(int kind) { return kind == 0 || kind == 1 ? CellCloseTagTable[kind + 1] : CellCloseTagTable[0]; }

// Whether cell i holds nothing and takes no part in a span.
bool IsBlankCell(const TRunState& rs, int i) {
    const TTDParm& td = rs.arTDParm[i];
    if (td.proxy > 0 || td.proxy == -1 || td.rowspan > 1) return false;
    return td.proxy == -2 || FixedText(td.sMember).empty();
}

// Whether the row of cell `first` (cells first..last in row order) is blank:
// a row emptied by deleting its items is left out of the page.
bool IsBlankRow(const TRunState& rs, int first, int last) {
    for (int i = first; i <= last && rs.arTDParm[i].gyou == rs.arTDParm[first].gyou; ++i)
        if (!IsBlankCell(rs, i)) return false;
    return true;
}

}  // namespace

void TableDealItemHyouji(TRunState& rs) {
    for (int t = 0; t <= kMaxTables; ++t) rs.list.done[t] = false;
    rs.list.layoutCount = 0;
    for (int t = 1; t <= rs.KsTBLNumber && t <= kMaxTables; ++t) ProduceTABLE(rs, t);
}

bool GetGyouRetsu(const TRunState& rs, int t, int i, int& row, int& column) {
    const int n = t >= 1 && t <= kMaxTables ? rs.glRetsu[t] : 0;
    if (n <= 0) return false;
    row = (i - 4) / n + 1;
    column = (i - 4) % n + 1;
    return true;
}

void AddParmString(std::string& tag, const std::string& attribute) { tag += " " + attribute; }

std::string SetFormatTDParm(const TRunState& rs, int cell) {
    const TTDParm& td = rs.arTDParm[cell];
    std::string tag;
    if (td.td != 0 && td.td != 1) {
        LogLine(" ########## エラー ##########");
        return "<" + tag + ">";
    }
    tag = CellTagTable[td.td];
    if (td.rowspan > 1) AddParmString(tag, "Rowspan=" + std::to_string(td.rowspan));
    if (td.colspan > 1) AddParmString(tag, "Colspan=" + std::to_string(td.colspan));
    if (td.iwid > 0) AddParmString(tag, "Width=" + std::to_string(td.iwid));
    if (td.ihei > 0) AddParmString(tag, "Height=" + std::to_string(td.ihei));
    if (td.align > 3 || td.valign > 3) {
        LogLine(" ########## エラー ##########");
        return "<" + tag + ">";
    }
    if (td.align > 0) AddParmString(tag, std::string("Align=") + HAlignTable[td.align]);
    if (td.valign > 0) AddParmString(tag, std::string("VAlign=") + VAlignTable[td.valign]);
    if (td.nowrap > 0) AddParmString(tag, "NoWrap");
    const std::string colour = FixedText(td.bgcolor);
    if (!colour.empty()) AddParmString(tag, "BGColor=\"" + colour + "\"");
    return "<" + tag + ">";
}

bool ProduceTABLE(TRunState& rs, int t) {
    LogLine("■■.ProduceTABLE / " + std::to_string(t));
    if (t < 1 || t > kMaxTables || rs.list.done[t]) return false;
    rs.list.done[t] = true;
    if (++rs.list.layoutCount > kMaxLayoutsPerPass) {
        LogLine("Loop Over");
        return false;
    }
    if (rs.glRetsu[t] <= 0) {
        LogLine(" No Column (ProduceTABLE) " + std::to_string(t));
        return false;
    }
    const bool tableLess = rs.list.tableLess;
    const int last = LastCell(rs);
    for (int i = 4; i <= last; ++i) GetGyouRetsu(rs, t, i, rs.arTDParm[i].gyou, rs.arTDParm[i].retsu);
    bool result = false;
    int previous = -1;
    for (int i = 4; i <= last; ++i) {
        const TTDParm& td = rs.arTDParm[i];
        if (td.gyou != previous && IsBlankRow(rs, i, last)) {
            const int row = td.gyou;
            while (i < last && rs.arTDParm[i + 1].gyou == row) ++i;
            continue;
        }
        if (td.gyou != previous) {
            if (previous != -1) AddData(tableLess ? "<br>" : "</TR>");
            previous = td.gyou;
            if (!tableLess) AddData("<TR>");
        }
        if (td.proxy > 0) continue;
        const std::string members = FixedText(td.sMember);
        if (td.proxy != -2 && !members.empty()) {
            if (!tableLess) AddData(SetFormatTDParm(rs, i));
            if (!HyoujiItem(rs, members, t)) AddData("&nbsp;");
            if (!tableLess) AddData(EndTag(rs.arTDParm[i].td));
            result = true;
        } else if (!tableLess) {
            AddData(SetFormatTDParm(rs, i));
            AddData("&nbsp;");
            AddData(EndTag(td.td));
        }
    }
    if (previous != -1 || last < 4) AddData(tableLess ? "<br>" : "</TR>");
    if (!ItemBuffer().empty()) {
        AddHtmlLine(ItemBuffer());
        ItemBuffer().clear();
    }
    return result;
}

bool HyoujiItem(TRunState& rs, const std::string& members, int t) {
    LogLine(".HyoujiItem :" + members);
    bool result = false;
    std::string rest = members;
    const TListState& ls = rs.list;
    while (!rest.empty()) {
        const std::string token = GetToken(";", rest);
        int n = 0;
        if (!TryStrToInt(token, n)) {
            if (token == "-") {
                AddData("<BR>");
                result = true;
            }
            continue;
        }
        if (n < 1 || n > rs.glCount || n >= static_cast<int>(rs.arForm.size())) continue;
        const std::string colour = GetOptionColor(rs, rs.arForm[n][FM_OPTION]);
        if (IsRecordFooterItem(rs, n)) continue;
        const std::string only = JTrim(rs.arForm[n][FM_FILE]);
        if (ls.inRecord && only == "0" && ls.curKey == ls.nextKey) {
            LogLine(" [" + std::to_string(n) + "]▲▲ not キーBreak（RecordBreak）" + ls.curKey);
            continue;
        }
        if (ls.inRecord && only == "-1" && ls.curKey == ls.prevKey) {
            LogLine(" [" + std::to_string(n) + "]□□ 同一キー（SameKey）" + ls.curKey);
            continue;
        }
        if (colour.empty() && StrToIntDef(rs.arForm[n][TBLNUM], 1) != t) {
            LogLine(" TableNumber:Unmatch:" + std::to_string(n));
            continue;
        }
        TArFormData& row = rs.arForm[n];
        if (row[FM_ZOKUSEI] == ATTR_NESTED_TABLE && row[FM_HIDE] != "on" && row[FM_KANREN] != "0") {
            int nested = 0;
            if (!TryStrToInt(row[FM_KANREN], nested)) {
                LogLine("エラー 階層テーブルNo :" + row[FM_KANREN]);
                continue;
            }
            AddHtmlLine(std::string(kCRLF) + "<!----階層TABLE--  ix:" + std::to_string(n) + "  ----->");
            if (!rs.list.tableLess)
                AddData(std::string(kCRLF) + "<table" + (row[FM_VALUE].empty() ? "" : " " + row[FM_VALUE]) + "><TBODY>");
            AddHtmlLine(ItemBuffer());
            ItemBuffer().clear();
            result = ProduceTABLE(rs, nested);
            if (!rs.list.tableLess) AddData("</TBODY></table>");
            row[FM_HIDE] = "on";
            LogLine("処理済:  arForm[" + std::to_string(n) + "][FM_HIDE]");
            continue;
        }
        if (WriteItemData(rs, n, colour)) result = true;
        AddData(kCRLF);
    }
    return result;
}

std::string GetOptionColor(const TRunState& rs, const std::string& text) {
    if (text.empty() || text[0] != '$') return std::string();
    int m = 0;
    if (!TryStrToInt(text.substr(1), m) || m == 0) return "BLACK";
    if (m < 1 || m >= static_cast<int>(rs.arForm.size()) || m > rs.glCount) return "BLACK";
    const std::string& v = rs.arForm[m][FM_REQ];
    return v.empty() ? std::string("BLACK") : v;
}

void SetTableParm(const TRunState& rs, std::string& text) {
    static const struct {
        const char* name;
        int setting;
    } kOrder[] = {{"BORDER", TS_BORDER},   {"BORDERCOLOR", TS_BORDERCOLOR}, {"CELLPADDING", TS_CELLPADDING},
                  {"CELLSPACING", TS_CELLSPACING}, {"WIDTH", TS_WIDTH}, {"HEIGHT", TS_HEIGHT},
                  {"ALIGN", TS_ALIGN},     {"BGCOLOR", TS_BGCOLOR}};
    text.clear();
    for (const auto& o : kOrder) {
        const std::string& v = rs.list.tableSetting[o.setting];
        if (!v.empty()) text += " " + std::string(o.name) + "=\"" + v + "\"";
    }
    LogLine("SetTableParm:" + text);
}

bool TopDisplay(const TRunState& rs, std::string& alignment) {
    LogLine(".TopDisplay");
    for (int i = 1; i <= rs.glCount && i < static_cast<int>(rs.arForm.size()); ++i) {
        if (rs.arForm[i][FM_GYOU] != "TOP") continue;
        alignment = rs.arForm[i][FM_HAICHI];
        if (JPos(";", alignment) > 0) {
            const std::string up = alignment.substr(0, 6);
            if (up.compare(0, 4, "LEFT") == 0 || up.compare(0, 5, "RIGHT") == 0 || up.compare(0, 6, "CENTER") == 0)
                CutThrough(";", alignment);
        }
        if (!alignment.empty()) alignment = " Align=\"" + alignment + "\"";
        LogLine("  TRUE");
        return true;
    }
    LogLine(" False");
    return false;
}

}  // namespace quillet
