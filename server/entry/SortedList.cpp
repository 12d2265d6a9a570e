/*
 * Builds one page of a sorted record list. SortListDisplay filters the data file and turns each
 * kept line into an entry of sort text, tab and line; SortDataFile then takes the entries apart
 * again, finds the page start and hands each record to DealRec. Header, records and footers go out
 * in the order of the calls, so moving a call moves its output. The item columns must be saved
 * before the first record is written.
 */
#include "server/entry/SortedList.h"

#include <algorithm>

#include "platform/fs/Fs.h"
#include "server/entry/EntCommon.h"
#include "server/entry/HtmlAttr.h"
#include "server/entry/ListTable.h"
#include "server/entry/RecCommon.h"
#include "server/entry/RecordEngine.h"
#include "shared/core/CompareText.h"
#include "shared/core/JStr.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "shared/core/WaitOpen.h"
#include "shared/core/WbCommon.h"

namespace quillet {
namespace {

constexpr int kSortSlot = 2;

int ItemCount(const TRunState& rs) {
    return std::min(rs.glCount, static_cast<int>(rs.arForm.size()) - 1);
}

std::string FirstField(const std::string& line) {
    return line.substr(0, line.find('\t'));
}

// Field `n` (1-based) of a record line after the line-break conversion;
// empty when the line has fewer fields.
std::string Field(const TRunState& rs, const std::string& line, int n) {
    // Sort field 2 is 0 when only one field is sorted by; it then adds nothing to the sort text
    // after the joining space.
    if (n < 1) return std::string();
    std::size_t pos = 0;
    // Skips n - 1 tabs. For field 3 of "0001\tb\t30" pos ends at 7, and with no further tab the
    // rest of the line, "30", is the field.
    for (int f = 1; f < n; ++f) {
        const std::size_t tab = line.find('\t', pos);
        if (tab == std::string::npos) return std::string();
        pos = tab + 1;
    }
    const std::size_t tab = line.find('\t', pos);
    return ConvLineBreak(rs.tableLayout, line.substr(pos, tab == std::string::npos ? std::string::npos : tab - pos));
}

// The designed value, option and link of every item, kept while records
// pass through the item columns (as the plain list keeps them).
void SaveItemColumns(TRunState& rs) {
    TListState& ls = rs.list;
    // One slot per row, so that the index is the item number and slot 0 stays empty. With no rows
    // at all ItemCount is -1 and this comes to 0.
    const std::size_t rows = static_cast<std::size_t>(ItemCount(rs)) + 1;
    ls.savedValue.assign(rows, std::string());
    ls.savedOption.assign(rows, std::string());
    ls.savedLink.assign(rows, std::string());
    for (std::size_t i = 1; i < rows; ++i) {
        ls.savedValue[i] = rs.arForm[i][FM_VALUE];
        ls.savedOption[i] = rs.arForm[i][FM_OPTION];
        ls.savedLink[i] = rs.arForm[i][FM_LINK];
    }
}

}  // namespace

bool ExistsKeyword(const TRunState& rs, const std::string& line) {
    if (rs.keywordCount == -1) return true;
    // A single empty keyword counts as no filter.
    if (rs.keywordCount == 0 && !rs.keywords.empty() && rs.keywords[0].empty()) return true;
    const std::string low = JLowerCase(line);
    for (int k = 0; k <= rs.keywordCount && k < static_cast<int>(rs.keywords.size()); ++k) {
        const std::string& word = rs.keywords[k];
        // The keyword itself is not lowered: "tokyo" finds "Tokyo" through the lowered line, while
        // "Tokyo" finds only that exact spelling. The first keyword missing from both forms
        // rejects the line.
        if (JPos(word, low) == 0 && JPos(word, line) == 0) {
            LogLine("  => False");
            return false;
        }
    }
    return true;
}

std::string SortEntry(const TRunState& rs, const std::string& line) {
    return Field(rs, line, rs.sortField1) + " " + Field(rs, line, rs.sortField2) + "\t" + line;
}

int SortListDisplay(const TRunState& rs, const std::string& path, std::vector<std::string>& entries,
                    std::string& message) {
    LogLine("SortListDisplay (mode:3;s1:" + std::to_string(rs.sortField1) +
            ";s2:" + std::to_string(rs.sortField2) + ";keycnt:" + std::to_string(rs.keywordCount) +
            ";fname:" + path);
    entries.clear();
    std::string openMsg;
    // A path that is no file never reaches WaitOpen, so openMsg is still empty and gets its own
    // text below.
    if (!pfs::IsFile(path) || !WaitOpen(kSortSlot, 1, path, openMsg)) {
        if (openMsg.empty()) openMsg = "ファイルがありません : " + path;
        message = "SortListDisplay:" + openMsg;
        return 0;
    }
    TTextFile& file = TextSlot(kSortSlot);
    std::string line;
    while (file.ReadLn(line)) {
        if (!ExistsKeyword(rs, line)) continue;
        entries.push_back(SortEntry(rs, line));
    }
    file.Close();
    // Entries compare as text, so "100" sorts before "20". Equal entries end up side by side, as
    // std::unique needs, and the stable sort keeps the one that came first in the file.
    std::stable_sort(entries.begin(), entries.end(), TextLessCI());
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const std::string& a, const std::string& b) { return SameTextCI(a, b); }),
                  entries.end());
    LogLine("  対象:" + std::to_string(entries.size()) + "件");
    return static_cast<int>(entries.size());
}

int SortDataFile(TRunState& rs, const std::string& path, std::string& message) {
    TListState& ls = rs.list;
    LogLine("SortDataFile " + path + " " + rs.recOrder);
    std::vector<std::string> entries;
    // An unreadable file leaves the entries empty and message set; the frame of the list is still
    // written and 0 returned.
    const int n = SortListDisplay(rs, path, entries, message);
    // Writing a record overwrites item values and links (WriteItemData), so the designed ones are
    // kept first.
    SaveItemColumns(rs);
    AddHtmlLine(ls.listHeader);
    if (rs.tableLayout) {
        SetTableColor(rs);
        std::string linkSettings, headerRow;
        ShowTableHeader(rs, linkSettings, headerRow);
    }

    // Record lines and keys in walk order.
    std::vector<std::string> lines(entries.size()), keys(entries.size());
    int kmax = 0;
    for (std::size_t m = 0; m < entries.size(); ++m) {
        // Descending order reads the same sorted entries from the back: of 5 entries, m = 0 takes
        // entry 4.
        const std::size_t at = rs.recOrder == ATTR_DESCENDING ? entries.size() - 1 - m : m;
        const std::string& entry = entries[at];
        const std::size_t tab = entry.find('\t');
        // Drops the sort text: "a 10\t0002\ta\t10" gives back the line "0002\ta\t10", whose key is
        // 0002.
        lines[m] = entry.substr(tab + 1);
        keys[m] = FirstField(lines[m]);
        int k = 0;
        // Taken over the whole list, not just the page; keys that are not numbers are passed over.
        if (TryStrToInt(keys[m], k)) kmax = std::max(kmax, k);
    }
    // The page starts after the record the resume key names.
    std::size_t start = 0;
    // These values, and a key that is not in the list, start the page at the first record.
    if (!rs.sys_key.empty() && rs.sys_key != "-1" && rs.sys_key != "99999") {
        auto it = std::find(keys.begin(), keys.end(), rs.sys_key);
        if (it != keys.end()) start = static_cast<std::size_t>(it - keys.begin()) + 1;
    }
    for (int i = 1; i <= ItemCount(rs); ++i) {
        const TArFormData& row = rs.arForm[i];
        // Only the first record footer that is not hidden is used.
        if (row[FM_ZOKUSEI] == ATTR_RECORD_FOOTER && row[FM_HIDE] != "on") {
            ls.recFooter += row[FM_VALUE];
            break;
        }
    }
    // The footer cells add up every listed record, not only the page's.
    if (ls.footerCells)
        for (const std::string& line : lines) AddFooterCells(rs, line);
    bool pageBreak = false;
    if (rs.pageSize < 1) {
        message = "Error Break件数";
    } else {
        // With 25 records, start 20 and page size 10, end is 25 and no page follows; with start 10
        // it is 20 and one does.
        const std::size_t end = std::min(lines.size(), start + static_cast<std::size_t>(rs.pageSize));
        pageBreak = end < lines.size();
        bool tableOpen = false;
        for (std::size_t m = start; m < end; ++m) {
            // Empty for the last record of the page, even if another page follows, so the record
            // footer below goes only between records with different keys.
            const std::string next = m + 1 < end ? keys[m + 1] : std::string();
            DealRec(rs, keys[m], next, DataText(lines[m]), tableOpen);
            if (!ls.recFooter.empty() && !next.empty() && next != keys[m]) AddHtmlLine(ls.recFooter);
        }
        // No record falls on the page, either because the list is empty or because the resume key
        // names its last record.
        if (start >= end) WriteForm(rs);
    }
    SetKeyMax(rs, kmax, "0000", false);
    if (rs.tableLayout) {
        ShowTableFooter(rs);
        AddHtmlLine("</TBODY></TABLE>");
    }
    DispFooter(rs, pageBreak);
    AddHtmlLine(ls.pageFooter);
    return n;
}

}  // namespace quillet
