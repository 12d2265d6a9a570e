/*
 * Writes the month calendar as HTML in two forms: a table whose day cells are links, and the
 * options of a select list. Both take the month and the day-link flags from rs.wb, which
 * SetupKdCalendar fills once and later calls leave alone, so a flag cleared by one item also holds
 * for the items after it. The table is handed back as a string with its day cells made by
 * CalendarDayLink, while the options go straight into the item buffer.
 */
#include "server/entry/WbCalendar.h"

#include <cstdio>

#include "platform/fs/Fs.h"
#include "server/entry/EntCommon.h"
#include "server/entry/HtmlAttr.h"
#include "server/entry/Tag.h"
#include "shared/core/JStr.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "shared/core/WaitOpen.h"
#include "shared/core/WbCommon.h"

namespace quillet {
namespace {

// WaitOpen opens into this slot and TextSlot reads from it, so both need the same number.
constexpr int kCalendarSlot = 5;
constexpr int kMaxFieldNo = 20;

// The precision in the formats is a minimum of digits, so "%2.2d" turns 3 into "03" and leaves
// 2004 whole. Text over 63 characters would be cut.
std::string Printf(const char* format, int a, int b, int c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b, c);
    return buf;
}

// Days count from 1 and the flags from 0; the range test keeps a day such as 0 or 32 from reaching
// outside the array.
bool DayLinkOn(const TRunState& rs, int d) { return d >= 1 && d <= 31 && rs.wb.dayLink[d - 1]; }
void ClearDayLink(TRunState& rs, int d) {
    if (d >= 1 && d <= 31) rs.wb.dayLink[d - 1] = false;
}

}  // namespace

void SetupKdCalendar(TRunState& rs) {
    LogLine(".SetupKdCalendar");
    // Leaving here keeps the flags already cleared; running on would switch them all on again.
    if (rs.wb.calendar) return;
    rs.wb.calendar.emplace();
    LogLine("glCalYMD:" + DateToStr(rs.wb.calendar->CalendarDate()));
    LogLine("KdCal:Month:" + std::to_string(rs.wb.calendar->Month()));
    for (bool& on : rs.wb.dayLink) on = true;
}

void SetVisibleDateLink(TRunState& rs) {
    LogLine(".SetVisibleDateLink");
    SetupKdCalendar(rs);
    const TKdCalendar& cal = *rs.wb.calendar;
    for (int d = 1; d <= 31; ++d) {
        const std::string path = rs.dataDir + "/" + Printf("%2.2d/%2.2d/%2.2d", cal.Year(), cal.Month(), d) + ".htm";
        if (pfs::IsFile(path)) {
            LogLine("Found :" + path);
        } else {
            ClearDayLink(rs, d);
            LogLine(" Not Exists :" + path);
        }
    }
}

bool WriteCalendar(TRunState& rs, int index, const std::string& value, std::string& html) {
    LogLine(".WriteCalendar " + value);
    html.clear();
    // The index is not checked here, so the caller must pass a valid item.
    const TArFormData& row = rs.arForm[index];
    const std::string key = "%" + value;
    std::string fieldName;
    int target = 0;
    // The search runs on after a match, so the last matching date input wins. Item numbers start
    // at 1, which leaves 0 free to mean none found.
    for (int i = 1; i <= rs.glCount && i < static_cast<int>(rs.arForm.size()); ++i) {
        if (rs.arForm[i][FM_KANREN] == key && rs.arForm[i][FM_ZOKUSEI] == ATTR_DATE_INPUT) {
            target = i;
            fieldName = GetNameField(i, RecordSuffix(rs), rs.arForm[i][FM_TYPE]);
        }
    }
    LogLine(" target:" + std::to_string(target) + ":" + fieldName + "  TargetOption:" + row[FM_CONT]);
    if (target == 0) {
        html = " Not Found 年月日属性";
        LogLine(html);
        return false;
    }
    SetupKdCalendar(rs);
    if (!row[FM_KANREN].empty()) SetVisibleDateLink(rs);
    const TKdCalendar& cal = *rs.wb.calendar;

    html += "<Table bgcolor=\"" + AttrQuote(row[FM_OPTION].empty() ? std::string("#FFFFFF") : row[FM_OPTION]) +
            "\" border=0 cellpadding=2><TBODY>";
    const std::string today = std::to_string(cal.Day());
    const std::string link = row[FM_LINK].empty() ? std::string("#NOREF") : MakeCgiLink(rs, row[FM_LINK]);
    const std::string targetAttr = row[FM_CONT].empty() ? std::string() : " target=\"" + AttrQuote(row[FM_CONT]) + "\"";
    LogLine("カレンダー 年月日:" + std::to_string(cal.Year()) + " " + std::to_string(cal.Month()) + " " + today);
    html += "<tr bgcolor=\"" + AttrQuote(rs.wb.calPageColor) +
            "\"><td colspan=7 align=Center><Input Type=Submit Name=\"PrevMonth\" Value=\"前月\">";
    html += "<b> " + std::to_string(cal.Year()) + "年 " + std::to_string(cal.Month()) + "月 </b>";
    html += "<Input Type=Submit Name=\"NextMonth\" Value=\"次月\"></td></tr>";
    html += "<Input Type=Hidden Name=\"CALYMD\" Value=\"" + Printf("%d/%d/%d", cal.Year(), cal.Month(), cal.Day()) +
            "\">";
    for (int r = 0; r < TKdCalendar::kRows; ++r) {
        html += r == 0 ? "<tr align=center bgcolor=#E1E1E1>" : "<tr align=center>";
        for (int c = 0; c < TKdCalendar::kColumns; ++c) {
            const char* colour = c == 0 ? "#FF0000" : c == 6 ? "#0000FF" : "#000000";
            std::string cell = cal.CellText(c, r);
            if (r > 0) {
                // CalendarDayLink overwrites the cell, so the bare day number is kept apart for
                // the comparison with today and for the field value.
                const std::string day = cell;
                CalendarDayLink(rs, day == today, cal.Year(), cal.Month(), cell, targetAttr, link, colour, fieldName,
                                day, cal.Day());
            }
            if (cell.empty()) cell = "&nbsp;";
            html += "<td>" + cell + "</Td>";
        }
        html += "</tr>\r\n";
    }
    html += "</TBODY></table>";
    return true;
}

// The cell ends up as plain text or as a link whose click also writes the date into the form
// field. An empty day text falls back on the default day for the link and the flag, but not for
// the written value: in March 2004 it gives '2004/3/'.
void CalendarDayLink(const TRunState& rs, bool today, int year, int month, std::string& cell,
                     const std::string& target, const std::string& link, const std::string& colour,
                     const std::string& fieldName, const std::string& dayText, int defaultDay) {
    std::string open, close;
    if (!colour.empty()) {
        open = "<font color=" + colour + ">";
        close = "</font>";
    }
    const std::string name = "'" + fieldName + "'";
    const std::string value = "'" + ZeroPad(year, 4) + "/" + std::to_string(month) + "/" + dayText + "'";
    int d = defaultDay;
    if (!TryStrToInt(dayText, d)) d = defaultDay;
    const std::string date = Printf("%4.4d/%2.2d/%2.2d", year, month, d);
    std::string text = today ? "<b>" + dayText + "</b>" : dayText;
    std::string url = link;
    // The 9 is the length of "$CALENDAR"; for 5 March 2004 the link "day?d=$CALENDAR" becomes
    // "day?d=2004/03/05".
    const std::size_t mark = JFind("$CALENDAR", url);
    if (mark != std::string::npos) url.replace(mark, 9, date);
    if (!DayLinkOn(rs, d)) {
        cell = open + text + close;
        return;
    }
    std::string targetAttr = target;
    const std::size_t blank = JFind(" ", url);
    if (blank != std::string::npos) {
        targetAttr = " target=\"" + AttrQuote(url.substr(blank + 1)) + "\"";
        url.erase(blank);
    }
    LogLine("  entry:" + url + " target:" + targetAttr + " value:" + value + " tgOption:" + rs.glTgOption);
    cell = "<a href=\"" + AttrQuote(url) + "\" onClick=\"elements[" + AttrQuote(name) + "].value=" + value + "\" " +
           targetAttr + ">" + open + text + close + "</a>";
}

bool SelectCalendar(TRunState& rs, int index) {
    const TArFormData& row = rs.arForm[index];
    int n = 1;
    if (!TryStrToInt(row[FM_CONT], n)) n = 1;
    const std::string prefix = row[FM_VALUE];
    LogLine(".SelectCalendar Suffix:" + prefix + " FieldNo:" + std::to_string(n));
    SetupKdCalendar(rs);
    const TKdCalendar& cal = *rs.wb.calendar;
    for (int d = 1; d <= 31; ++d) {
        const std::string name = prefix + Printf("%2.2d%2.2d%2.2d", cal.Year(), cal.Month(), d) + ".dat";
        // The prefix comes from the item, so a name with a path in it, such as one from "../cal",
        // stops the list before a file is opened.
        if (!pfs::IsBareName(name)) {
            LogLine("  ◆不正なファイル名:" + name);
            return false;
        }
        const std::string path = rs.dataDir + "/" + name;
        std::string msg;
        // A file that exists but cannot be opened counts as missing, and the day loses its link.
        if (!pfs::IsFile(path) || !WaitOpen(kCalendarSlot, 1, path, msg)) {
            ClearDayLink(rs, d);
            LogLine("  ◆Not Found:" + path);
            continue;
        }
        LogLine("  ○Found:" + path);
        TTextFile& f = TextSlot(kCalendarSlot);
        std::string line;
        f.ReadLn(line);
        // The file is open by now, so it has to be closed before leaving.
        if (n < 1 || n > kMaxFieldNo) {
            AddHtmlLine("不正な FieldNo ");
            f.Close();
            return false;
        }
        std::string heading;
        // GetToken cuts one field off the line at each turn, so after n turns the heading is field
        // n: with n = 2 the line "x", tab, "Open day" gives "Open day". A line with too few fields
        // leaves it empty, and the day gets no option but keeps its link.
        for (int k = 0; k < n; ++k) heading = GetToken("\t", line);
        const std::string mark = d == cal.Day() ? " SELECTED" : "";
        const std::string value = Printf(" Value=\"%4.4d%2.2d%2.2d\" ", cal.Year(), cal.Month(), d);
        const std::string day = d > 9 ? std::to_string(d) : "&nbsp;" + std::to_string(d);
        if (!heading.empty()) AddData("<Option" + value + mark + ">" + day + " " + EscapeHtml(heading) + "\r\n");
        f.Close();
    }
    AddData("</SELECT>");
    return true;
}

}  // namespace quillet
