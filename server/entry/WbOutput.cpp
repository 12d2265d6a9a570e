/*
 * Writes the output items of an entry page: computed values, the time or record count of a data
 * file, and a table of files matching a mask. WriteOutput chooses by the item's attribute and
 * sends its HTML through AddData. File and folder names from the form pass OutputDataPath or
 * ListFolder before a file is touched, and a refused name is logged. The functions that read lines
 * share one text slot, so each must close it before another opens it.
 */
#include "server/entry/WbOutput.h"

#include <algorithm>

#include "platform/fs/Fs.h"
#include "server/entry/EntCalc.h"
#include "server/entry/EntCommon.h"
#include "server/entry/ListTable.h"
#include "server/entry/Tag.h"
#include "shared/core/FileUtil.h"
#include "shared/core/Hensuu.h"
#include "shared/core/JStr.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/core/SysRoot.h"
#include "shared/core/TextUtil.h"
#include "shared/core/WaitOpen.h"
#include "shared/core/WbCommon.h"

namespace quillet {
namespace {

// GetFileRecordCount and ReadFileField both use this slot, so neither may be called while the
// other is still reading.
constexpr int kCountSlot = 0;
constexpr int kColLastLine = 12;  // "on": the heading of a file list from the last line

// The leading "::" is needed: the plain name would find this function itself, which takes a single
// argument.
std::string UserFolder(const TRunState& rs) { return ::UserFolder(rs.USERDIR, rs.user); }

// " bgcolor=x" -> "x".
std::string ColourOf(const std::string& attr) {
    const std::string head = " bgcolor=";
    // Text without the head comes back unchanged. The caller writes its own bgcolor attribute, so
    // the head must not appear twice.
    return attr.compare(0, head.size(), head) == 0 ? attr.substr(head.size()) : attr;
}

// The folder of a file list: the Data folder, a folder of the user, or a
// full path below the user's folder. False when it leaves them.
bool ListFolder(const TRunState& rs, const std::string& column, std::string& folder) {
    // An empty column means the Data folder, which needs no check because it does not come from
    // the form.
    if (column.empty()) {
        folder = rs.dataDir;
        return true;
    }
    std::string why;
    if (!column.empty() && column[0] == '/') {
        // The folder is set before it is checked, so a caller must not use it when the result is
        // false.
        folder = column;
        if (pfs::LiesBelowReal(UserFolder(rs), folder)) return true;
        why = "not below the user's folder";
    } else if (pfs::IsBareName(column, &why)) {
        folder = UserFolder(rs) + "/" + column;
        return true;
    }
    LogLine("  フォルダが不正です " + column + " " + why);
    return false;
}

}  // namespace

// A bare name is placed in the Data folder, and a full path must lie below the user's folder.
// Without a dot ".dat" is added: "sales" gives "sales.dat", while "sales.txt" stays. As path may
// be set even for a refused name, test the result first.
bool OutputDataPath(const TRunState& rs, const std::string& name, std::string& path) {
    std::string why;
    if (!name.empty() && name[0] == '/') {
        path = JPos(".", name) > 0 ? name : name + ".dat";
        if (pfs::LiesBelowReal(UserFolder(rs), path)) return true;
        why = "not below the user's folder";
    } else if (pfs::IsBareName(name, &why)) {
        path = rs.dataDir + "/" + name + (JPos(".", name) > 0 ? "" : ".dat");
        return true;
    }
    LogLine("  データファイル名が不正です " + name + " " + why);
    return false;
}

int GetFileRecordCount(const std::string& path) {
    LogLine(".GetFileRecordCount " + path);
    std::string message;
    // A file that cannot be opened counts as 0, just like an empty one. WriteOutput therefore
    // checks that the file exists beforehand.
    if (!WaitOpen(kCountSlot, 1, path, message)) return 0;
    TTextFile& file = TextSlot(kCountSlot);
    int count = 0;
    std::string line;
    while (file.ReadLn(line)) ++count;
    file.Close();
    return count;
}

// Gives field n, counted from 1, of the first line or of the last. False means the file could not
// be opened; text is then empty.
bool ReadFileField(const std::string& path, int n, bool firstOnly, std::string& text) {
    text.clear();
    std::string message;
    if (!WaitOpen(kCountSlot, 1, path, message)) return false;
    TTextFile& file = TextSlot(kCountSlot);
    std::string line;
    while (file.ReadLn(line)) {
        // Each GetToken takes one field off the front of the line. For n = 3 and the fields a, b,
        // c, two are dropped and the next call gives c.
        for (int f = 1; f < n; ++f) GetToken("\t", line);
        text = GetToken("\t", line);
        // Without this stop every line overwrites text, so the last line's field remains, even if
        // it is empty.
        if (firstOnly) break;
    }
    file.Close();
    return true;
}

// Turns a key such as "20040305" into "2004/03/05". Only the first eight characters are used, so
// anything after them is lost when they form a date; other text stays as it is.
void FormatDateKey(std::string& text) {
    const std::string ymd = JCopy(text, 1, 4) + "/" + JCopy(text, 5, 2) + "/" + JCopy(text, 7, 2);
    TDateTime dt = 0;
    if (TryStrToDate(ymd, dt)) text = FormatDateTime("yyyy/mm/dd", dt);
}

void ListFilesWithDates(const std::string& mask, int& count, std::vector<std::string>& list) {
    const std::size_t slash = mask.rfind('/');
    // The folder keeps its closing slash, so that folder + name is a full path: "/d/a*" gives
    // "/d/" and "a*".
    const std::string folder = slash == std::string::npos ? std::string() : mask.substr(0, slash + 1);
    const std::string pattern = slash == std::string::npos ? mask : mask.substr(slash + 1);
    std::vector<pfs::DirEntry> entries;
    if (!pfs::ListDir(folder.empty() ? "." : folder, entries)) return;
    for (const pfs::DirEntry& e : entries) {
        if (e.isDir || !MatchFileMask(e.name, pattern)) continue;
        TDateTime dt = 0;
        // Files without a readable time are skipped before counting, so count grows by exactly the
        // number of lines added.
        if (!GetFileTime(folder + e.name, dt)) continue;
        ++count;
        // The time comes first, from year down to second in fixed width, so that sorting the lines
        // as plain text sorts them by time.
        list.push_back(FormatDateTime("yyyy/mm/dd hh:nn:ss", dt) + "\t" + folder + e.name);
    }
}

void ShowMatchingFile(TRunState& rs, int index) {
    LogLine(".ShowMatchingFile");
    const TArFormData& row = rs.arForm[index];
    const std::string pattern = row[FM_VALUE];
    // A value without "*" is the beginning of a name: "sales" looks for "sales*".
    const std::string mask = JPos("*", pattern) > 0 ? pattern : pattern + "*";
    int field = 1, limit = 99;
    if (!TryStrToInt(row[5], field)) field = 1;
    if (!TryStrToInt(row[6], limit)) limit = 99;
    std::string folder, why;
    // The mask is joined to a checked folder, so a slash in it is refused; it could lead to
    // another folder.
    if (!ListFolder(rs, row[FM_OPTION], folder) || mask.find('/') != std::string::npos) {
        AddData("Not Found " + FilterKinshiTagStrict(rs.kinshiLevel, mask));
        return;
    }
    const std::string path = folder + "/" + mask;
    std::vector<std::string> list;
    int count = 0;
    ListFilesWithDates(path, count, list);
    std::sort(list.begin(), list.end());
    if (list.empty()) {
        // The page names the file mask only; the full path goes to the log.
        LogLine("Not Found " + path);
        AddData("Not Found " + FilterKinshiTagStrict(rs.kinshiLevel, mask));
        return;
    }
    SetTableColor(rs);
    const TListState& ls = rs.list;
    if (!ls.tableLess) {
        AddData("<Table border=1 bgcolor=\"" + ColourOf(ls.tableColor) + "\"><TBODY>");
        AddData("<tr " + ls.headerColor + "><th>データ</th><th>更新時刻</th><th>見出し</th></tr>");
    } else {
        AddData("<br>");
    }
    int shown = 0;
    // The list is sorted oldest first and read from its end, so the newest files come first and
    // the limit drops the oldest.
    for (auto it = list.rbegin(); it != list.rend() && shown < limit; ++it, ++shown) {
        const std::size_t tab = it->find('\t');
        std::string date = it->substr(0, tab);
        const std::string full = it->substr(tab + 1);
        std::string base = full.substr(full.rfind('/') + 1);
        base = base.substr(0, base.find('.'));
        // Only a pattern without "*" is literal text that can be cut from the name:
        // "sales20040305" leaves "20040305", which FormatDateKey then makes a date.
        if (JPos("*", pattern) == 0) {
            std::string rest = base;
            if (CutThrough(pattern, rest)) base = rest;
        }
        FormatDateKey(base);
        FormatDateKey(date);
        std::string heading;
        // The result is not tested: a file that cannot be opened keeps its row, with an empty
        // heading.
        ReadFileField(full, field, row[kColLastLine] != "on", heading);
        if (!ls.tableLess) {
            const std::string& colour = shown % 2 == 0 ? ls.rowColor1 : ls.rowColor2;
            AddData("<tr " + colour + "><td>" + FilterKinshiTagStrict(rs.kinshiLevel, base) + "</TD>");
            AddData("<td>" + date + "</tD>");
            AddData("<td>" + FilterKinshiTagStrict(rs.kinshiLevel, heading) + "</tD></tr>");
        }
    }
    AddData("</TBODY></table>");
}

// True only when an ordinary value was written. The file list, time and count return false
// although they have already written their text.
bool WriteOutput(TRunState& rs, int index) {
    TArFormData& row = rs.arForm[index];
    std::string v = row[FM_VALUE];
    LogLine("WriteOutput " + v);
    const std::string& attr = row[FM_ZOKUSEI];
    if (attr == ATTR_LIST_HEADER || attr == ATTR_LIST_FOOTER || attr == ATTR_TABLE_TAG || attr == ATTR_NESTED_TABLE) return false;
    if (attr == ATTR_MATCHING_FILES) {
        ShowMatchingFile(rs, index);
        return false;
    }
    if (attr == ATTR_UPDATE_TIME || attr == ATTR_RECORD_COUNT) {
        int n = 0;
        std::string name;
        if (TryStrToInt(row[FM_KANREN], n)) {
            // A number in FM_KANREN is an item whose working value names the file. Items count
            // from 1, so 0 and numbers past the end give an empty name.
            name = n >= 1 && n < static_cast<int>(rs.arForm.size()) ? rs.arForm[n][FM_REQ] : std::string();
        } else {
            name = ParmhenkanAll(rs, row[FM_KANREN]);
        }
        std::string path;
        const bool named = OutputDataPath(rs, name, path);
        LogLine("kr:" + std::to_string(n) + "  zk_update...fname:" + path);
        if (!named || !pfs::IsFile(path)) {
            LogLine("★★★ File Not Exists " + path);
            AddData("--------");
            return false;
        }
        if (attr == ATTR_RECORD_COUNT) {
            AddData(std::to_string(GetFileRecordCount(path)));
        } else {
            TDateTime dt = 0;
            // When the time cannot be read, nothing is written.
            if (GetFileTime(path, dt)) AddData(FormatDateTime("yy/mm/dd hh:nn:ss", dt));
        }
        return false;
    }
    // With any other PGMENTRY the value is computed by SystemHensuu. With "Quillet.com" the
    // designed value is used, or the working value when that is empty.
    if (rs.PGMENTRY != "Quillet.com") {
        std::string converted;
        SystemHensuu(rs, v, row[FM_KANREN], converted);
        v = converted;
    } else if (v.empty()) {
        v = row[FM_REQ];
    }
    if (attr == ATTR_DATE_WEEKDAY) {
        TDateTime dt = 0;
        // The quoted parts of the format are copied literally, so 2004/3/5 begins "2004年3月5日(". A
        // value that is no date stays unchanged.
        if (TryStrToDateTime(v, dt)) v = FormatDateTime("yyyy\"年\"m\"月\"d\"日(\"aaa\")\"", dt);
    }
    if (v.empty()) v = "&nbsp";
    const std::string color = row[FM_OPTION].empty() ? std::string() : " color=\"" + row[FM_OPTION] + "\"";
    const std::string size = row[5].empty() ? std::string() : " size=\"" + row[5] + "\"";
    if (!color.empty() || !size.empty()) v = "<font" + color + size + ">" + v + "</font>";
    std::string prefix, suffix;
    // Decoration goes on last, so its tags enclose the font tag.
    if (TextDecoration(row[6], prefix, suffix)) v = prefix + v + suffix;
    AddData(v);
    return true;
}

}  // namespace quillet
