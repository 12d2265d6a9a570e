/*
 * Builds the preview of the page's record list and writes edits of it back to the TABLE
 * properties. IchiranListButton looks for the list button, gathers one heading box per data item,
 * adds the two data lines, marks hidden columns and lets DisplayTableHeader colour the result.
 * ChangeNoList goes the other way, storing "Header" and "NoList", which the next build reads
 * again. Both properties refer to columns by position, so the order of the headings must match
 * between the two directions.
 */
#include "sitebuilder/designer/model/DataListRow.h"

#include <cstdio>

#include "shared/core/ColorText.h"
#include "shared/core/FmConst.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/NumConv.h"

namespace {

// Empty elements in the middle are kept so that positions still match columns, while a closing ";"
// adds none: "a;;b;" gives "a", "" and "b".
std::vector<std::string> SplitSemicolons(const std::string& s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t end = s.find(';', start);
        if (end == std::string::npos) end = s.size();
        out.push_back(s.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

constexpr int kTableTab = 3;
constexpr TColor kNotListed = 0x808080;
constexpr TColor kBoxColor = 0xFFFFFF;

}  // namespace

std::string KetteaiLabel(const TEntryModel& m, int k, const std::string& label, const std::string& relation) {
    const std::string& header = m.props.Value(kTableTab, "Header");
    if (!header.empty()) {
        const std::vector<std::string> parts = SplitSemicolons(header);
        // An empty element falls through to the relation. Hidden columns are stored that way, so
        // they still get a text in the preview.
        if (k >= 0 && k < static_cast<int>(parts.size()) && !parts[static_cast<std::size_t>(k)].empty())
            return parts[static_cast<std::size_t>(k)];
    }
    const std::size_t pct = relation.find('%');
    if (pct != std::string::npos && pct + 1 < relation.size()) return relation.substr(pct + 1);
    return label;
}

TDataListRow IchiranListButton(const TEntryModel& m, const std::function<void(const std::string&)>& log) {
    auto Log = [&](const std::string& s) {
        if (log) log(s);
    };
    Log(".IchiranListButton #####################");
    TDataListRow row;
    const auto& items = m.arForm;
    for (int i = 1; i <= m.glCount; ++i) {
        const TArFormData& f = items[static_cast<std::size_t>(i)];
        // There is no early exit, so the last matching button wins. Items count from 1, which
        // leaves 0 free to mean none.
        if (f[FM_ZOKUSEI] == ATTR_RECORD_LIST && f[FM_KANREN] == "%LAST") row.button = i;
    }
    if (row.button == 0) {
        Log(" エディットなし（一覧表示用）");
        return row;
    }
    // Counts accepted items alone, so column numbers have no gaps however many other items lie
    // between them.
    int k = 0;
    for (int j = 1; j <= m.glCount; ++j) {
        const TArFormData& f = items[static_cast<std::size_t>(j)];
        const std::string& kind = f[FM_TYPE];
        const TItemKind type = KindOf(kind);
        if (IsMemberKind(type)) continue;
        const bool field = !IsNotDataItem(kind, f[FM_ZOKUSEI], f[FM_FILE], f[FM_KANREN]) ||
                           (type == KIND_PATTERN && f[FM_KANREN].rfind('%', 0) == 0);
        if (!field || !(f[FM_FILE].empty() || f[FM_FILE] == "1")) continue;
        std::string label = f[FM_KANREN].rfind('%', 0) == 0 ? f[FM_KANREN].substr(1)
                            : k == KIND_LABEL                ? f[FM_VALUE]
                                                             : std::string();
        TDataListBox b;
        b.hint = "0";
        b.column = k;
        b.item = j;
        b.text = KetteaiLabel(m, k, label, f[FM_KANREN]);
        b.rect = TDataListRect{k * kHeadingStep + 5, 10, kHeadingWidth, kHeadingHeight};
        row.boxes.push_back(b);
        ++k;
    }
    row.headings = k;
    // Leaving here also protects front() and back() below, which need at least one heading.
    if (k == 0) {
        row.boxes.clear();
        return row;
    }
    const int left = row.boxes.front().rect.left;
    // With three headings the first starts at 5 and the last at 171, ending at 251, so the lines
    // are 241 wide. Their tops are 32 and 54.
    const int width = row.boxes.back().rect.Right() - 5 - left;
    TDataListBox line1;
    line1.hint = "1";
    line1.rect = TDataListRect{left, kHeadingHeight + 12, width, kHeadingHeight};
    TDataListBox line2 = line1;
    line2.hint = "2";
    line2.rect.top = line1.rect.top + kHeadingHeight + 2;
    row.boxes.push_back(line1);
    row.boxes.push_back(line2);

    // HanneiNoList: only numbers of existing columns count.
    for (const std::string& t : SplitSemicolons(m.props.Value(kTableTab, "NoList"))) {
        int n = 0;
        // Headings come first in `boxes`, so column n is at n - 1. The limit `k` keeps a number
        // from reaching the two data lines behind them.
        if (TryStrToInt(t, n) && n >= 1 && n <= k) row.boxes[static_cast<std::size_t>(n - 1)].listed = false;
    }
    Log(" BtIx:" + std::to_string(row.button));
    // Comes last because the colours depend on the `listed` flags set just above.
    DisplayTableHeader(m, row);
    return row;
}

void DisplayTableHeader(const TEntryModel& m, TDataListRow& row) {
    // The range check covers a row without a button and a model that has fewer items than when the
    // row was built.
    const bool listing = row.button >= 1 && row.button <= m.glCount &&
                         m.arForm[static_cast<std::size_t>(row.button)][FM_KANREN] == "%LAST";
    TColor head = kBoxColor, tone1 = kBoxColor, tone2 = kBoxColor;
    std::string digits;
    const auto color = [&](const char* name, TColor& c) {
        TColor v = 0;
        // The conversion goes into `v`, so a text that cannot be converted leaves the default
        // white.
        if (ConvColorTextToWin(m.props.Value(kTableTab, name), v, digits)) c = v;
    };
    color("HeadColor", head);
    color("TwoTone1", tone1);
    color("TwoTone2", tone2);
    for (TDataListBox& b : row.boxes) {
        if (!b.listed || !listing)
            b.color = kNotListed;
        else
            b.color = b.hint == "0" ? head : b.hint == "1" ? tone1 : tone2;
    }
}


void ChangeNoList(TEntryModel& m, const TDataListRow& row) {
    std::string header, noList;
    for (const TDataListBox& b : row.boxes) {
        if (b.hint != "0") continue;
        if (b.listed)
            for (char ch : b.text)
                if (ch != ';') header += ch;
        // A hidden column still gets its separator, which keeps later columns in place: A, hidden
        // B and C give "A;;C;" and "2;". A ";" inside a heading would shift them, hence the filter
        // above.
        header += ";";
        if (!b.listed) noList += std::to_string(b.column + 1) + ";";
    }
    m.props.SetValue(kTableTab, "Header", header);
    m.props.SetValue(kTableTab, "NoList", noList);
}
