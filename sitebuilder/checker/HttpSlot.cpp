/*
 * Handles what surrounds one slot's fetch in a crawl: reading a local page, saving a fetched one,
 * dating it from its headers and cleaning up after a failure. The functions keep no state of their
 * own. A slot number indexes c.th, which gives the page's kind and its row in c.list, and states
 * and dates are written to that row. Slot and row numbers are range-checked before use, so a bad
 * one leaves the list alone. KaisekiHeader is the one caller of ConvertYMD here.
 */
#include "sitebuilder/checker/HttpSlot.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "platform/fs/Fs.h"
#include "shared/core/DateTime.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "sitebuilder/checker/MlCommon.h"

namespace {

// False for a row outside the list or one in any other state, so a finished row is neither
// overwritten nor counted as failed.
bool InFlight(const TCrawlContext& c, int row) {
    if (row < 0 || row >= static_cast<int>(c.list.rows.size())) return false;
    const std::string& st = c.list.rows[row][kColState];
    return st == kStGetting || st == kStEnd;
}

// The memo's lines, each ended by CR LF.
std::string CrLfLines(const std::string& page) {
    std::string out;
    // A last line without an end gets one too: "a\nb" becomes "a\r\nb\r\n".
    for (const std::string& line : SplitLines(page)) out += line + "\r\n";
    return out;
}

}  // namespace

int ThreadMaxOf(const std::string& text) {
    // The default 3 is applied before the limits: "x" gives 3, "12" gives 8 and "0" gives 1.
    return std::max(1, std::min(kHttpSlots, StrToIntDef(text, 3)));
}

bool GetHTMLFile(TCrawlContext& c, int slot, const std::string& path, std::string& page) {
    // A slot out of range has the empty kind, so only the file's existence is tested and `page`
    // stays as it was.
    const std::string kind = slot >= 0 && slot < kSlots ? c.th[slot].style : std::string();
    if (kind != "HTML") return pfs::IsFile(path);
    if (!pfs::ReadFile(path, page)) {
        c.Log(" Cannot Read :" + path);
        return false;
    }
    return true;
}

void SetListURLError(TCrawlContext& c, THttpSlot& s, int slot) {
    c.Log(" SetListURLError  ***************************");
    if (slot >= 0 && slot < kSlots) {
        const int row = c.th[slot].index;
        c.th[slot].memo = -1;
        if (InFlight(c, row)) {
            c.list.rows[row][kColState] = kStError;
            // Counted together with the state change: a second call finds "エラー", which is not in
            // flight, and adds nothing.
            ++c.list.CtShippai;
            c.DisplaySiteStatus();
        }
    }
    // Reached for any slot number, and only after the row is marked, so whoever sees the slot free
    // finds its row settled.
    s.mode = kSlotFree;
    s.disconnected = true;
}

bool SaveHTTPBody(TCrawlContext& c, const THttpSlot& s, int slot, const std::string& page) {
    if (slot < 0 || slot >= kSlots || !c.s.CheckHTMLDL || s.saveName.empty()) return true;
    const std::string& kind = c.th[slot].style;
    if (kind != "HTML" && kind != "ENTRY" && kind != "CGI") return true;
    const std::string root = c.s.TansakuMode == 1 ? SaveRoot(c) : c.s.EditTarget;
    std::string path = root + "/" + s.saveName;
    // Each pass drops one slash, so a save name that starts with "/" or holds "sub//b.html" still
    // gives a plain path.
    for (std::size_t at; (at = path.find("//")) != std::string::npos;) path.erase(at, 1);
    // The length test refuses a path with no file name: the save name "/" shrinks to the root plus
    // one slash.
    if (root.empty() || !IsInside(root, path) || path.size() <= root.size() + 1) {
        c.Log(" *****  ERROR ****** :" + path);
        return false;
    }
    if (!pfs::WriteFileAtomic(path, CrLfLines(page))) {
        c.Log(" *****  ERROR ****** :" + path);
        return false;
    }
    return true;
}

bool ConvertYMD(const std::string& value, bool jst, std::string& ymd) {
    std::string text = value;
    const std::size_t comma = text.find(',');
    // Drops the weekday; without a comma the whole text is read.
    if (comma != std::string::npos) text = text.substr(comma + 1);
    std::istringstream in(text);
    std::vector<std::string> parts;
    for (std::string t; in >> t;) parts.push_back(t);
    std::string day, mon, year, time;
    if (!parts.empty() && parts[0].find('-') != std::string::npos) {
        const std::string& d = parts[0];
        // "17-Dec-26" has its dashes at 2 and 6, giving "17", "Dec" and "26".
        const std::size_t a = d.find('-'), b = d.find('-', a + 1);
        if (b == std::string::npos) return false;
        day = d.substr(0, a);
        mon = d.substr(a + 1, b - a - 1);
        year = d.substr(b + 1);
        if (parts.size() > 1) time = parts[1];
    } else {
        if (parts.size() < 3) return false;
        day = parts[0];
        mon = parts[1];
        year = parts[2];
        if (parts.size() > 3) time = parts[3];
    }
    if (!AllDigits(day) || !AllDigits(year) || year.size() > 4) return false;
    int y = StrToIntDef(year, 0);
    // 26 becomes 2026 and 94 becomes 1994; a three-digit year stays as it is and fails the 1900
    // test below.
    if (year.size() <= 2) y += y < 80 ? 2000 : 1900;
    const int m = MonthNameToNum(mon);
    const int d = StrToIntDef(day, 0);
    int hh = 0, mm = 0, ss = 0;
    // A missing time counts as midnight; one that is present needs exactly three numeric parts.
    if (!time.empty()) {
        std::vector<std::string> hms;
        std::istringstream tin(time);
        for (std::string t; std::getline(tin, t, ':');) hms.push_back(t);
        if (hms.size() != 3 || !AllDigits(hms[0]) || !AllDigits(hms[1]) || !AllDigits(hms[2])) return false;
        hh = StrToIntDef(hms[0], -1);
        mm = StrToIntDef(hms[1], -1);
        ss = StrToIntDef(hms[2], -1);
    }
    TDateTime date = 0, time0 = 0;
    if (y < 1900 || !TryEncodeDate(y, m, d, date) || !TryEncodeTime(hh, mm, ss, 0, time0)) return false;
    TDateTime when = date + time0;
    // Dates count in days, so 9 hours are 0.375: 15:00 is 0.625, the sum is 1.0 and the date moves
    // to the next day.
    if (!jst) when += 9.0 / 24.0;
    when += 0.5 / 86400000.0;  // half a millisecond against rounding below midnight
    int oy = 0, om = 0, od = 0;
    DecodeDate(when, oy, om, od);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", oy, om, od);
    ymd = buf;
    return true;
}

void KaisekiHeader(TCrawlContext& c, int slot, const std::string& header) {
    if (header.empty()) {
        c.Log("No Text " + std::to_string(slot));
        return;
    }
    std::istringstream in(header);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string low = JLowerCase(line);
        // These words are looked for anywhere in the line, so a server line that happens to
        // contain "last-modified:" is not read as a date.
        if (low.find("server") != std::string::npos || low.find("content-type") != std::string::npos ||
            low.find("accept") != std::string::npos || low.find("length") != std::string::npos)
            continue;
        if (low.find("last-") == std::string::npos) continue;
        const std::size_t at = low.find("last-modified:");
        if (at == std::string::npos) continue;
        // 14 is the length of "last-modified:". The position comes from the lowered copy, so both
        // texts must have the same length.
        const std::string value = line.substr(at + 14);
        std::string ymd;
        if (!ConvertYMD(value, low.find("jst") != std::string::npos, ymd)) {
            c.Log("日付変換エラー " + value);
            continue;
        }
        const int row = slot >= 0 && slot < kSlots ? c.th[slot].index : -1;
        // A later "Last-Modified" line overwrites an earlier one; a slot without a row drops the
        // date silently.
        if (row >= 0 && row < static_cast<int>(c.list.rows.size())) c.list.rows[row][kColDate] = ymd;
    }
}
