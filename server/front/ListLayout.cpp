#include "server/front/ListLayout.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/core/JStr.h"
#include "shared/core/TextUtil.h"

namespace front {

namespace {

// The text of an HTML piece without its tags, trimmed, for an attribute
// value (its double quotes as references).
std::string HeadingText(const std::string& html) {
    std::string text;
    bool inTag = false;
    for (char c : html) {
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        else if (!inTag && c == '"') text += "&quot;";
        else if (!inTag && c != '\r' && c != '\n') text += c;
    }
    return JTrim(text);
}

// The tag whose "<" is at `at` of the lowered text: its name, the bytes up to
// a blank, ">" or the end of the text, and whether a blank or ">" ends it.
struct TTagAt {
    std::string_view name;
    bool ended = false;

    // Whether the tag opens `tag` ("td", "input"): the name followed by a
    // blank or ">".
    bool Opens(std::string_view tag) const { return ended && name == tag; }
};

TTagAt TagAt(const std::string& lower, std::size_t at) {
    std::size_t end = at + 1;
    for (; end < lower.size(); ++end) {
        const char c = lower[end];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>') break;
    }
    return {std::string_view(lower).substr(at + 1, end - at - 1), end < lower.size()};
}

// Whether a tag that opens `tag` starts at `at` of the lowered text.
bool OpensTag(const std::string& lower, std::size_t at, std::string_view tag) {
    return lower[at] == '<' && TagAt(lower, at).Opens(tag);
}

// The value of attribute `name` of the tag that starts at `at` of the
// lowered text (unquoted); empty when the tag has none.
std::string TagAttribute(const std::string& lower, std::size_t at, const std::string& name) {
    std::size_t i = lower.find_first_of(" \t\r\n>", at);
    while (i < lower.size() && lower[i] != '>') {
        i = lower.find_first_not_of(" \t\r\n", i);
        if (i == std::string::npos || lower[i] == '>') break;
        const std::size_t nameEnd = lower.find_first_of(" \t\r\n=>", i);
        if (nameEnd == std::string::npos) break;
        const std::string attribute = lower.substr(i, nameEnd - i);
        std::string value;
        i = nameEnd;
        if (lower[i] == '=') {
            ++i;
            if (i < lower.size() && (lower[i] == '"' || lower[i] == '\'')) {
                const std::size_t close = lower.find(lower[i], i + 1);
                if (close == std::string::npos) break;
                value = lower.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const std::size_t end = std::min(lower.find_first_of(" \t\r\n>", i), lower.size());
                value = lower.substr(i, end - i);
                i = end;
            }
        }
        if (attribute == name) return value;
    }
    return std::string();
}

// Where the heading row and the list's table lie in the lowered fragment.
struct THeadingRow {
    std::size_t outer = std::string::npos;  // "<table><tbody>" of the heading row's own table
    std::size_t rowStart = 0, rowEnd = 0;    // its "<tr" and the end of its "</tr>"
    std::size_t inner = 0;                   // "<table" of the list's table
    std::size_t bodyStart = 0;               // after the list's "<tbody>"
};

// The heading row: alone in a table of its own, the list's table after it.
// False when the fragment has none.
bool FindHeadingRow(const std::string& lower, THeadingRow& row) {
    const std::size_t npos = std::string::npos;
    const char* const blanks = " \t\r\n";
    std::size_t rowStart = npos;
    for (std::size_t at = lower.find("<table><tbody>"); at != npos && rowStart == npos;
         at = lower.find("<table><tbody>", at + 1)) {
        const std::size_t tr = lower.find_first_not_of(blanks, at + 14);
        if (tr != npos && OpensTag(lower, tr, "tr")) row.outer = at, rowStart = tr;
    }
    if (rowStart == npos) return false;
    std::size_t rowEnd = lower.find("</tr>", rowStart);
    if (rowEnd == npos) return false;
    rowEnd += 5;
    const std::size_t inner = lower.find_first_not_of(blanks, rowEnd);
    if (inner == npos || !OpensTag(lower, inner, "table")) return false;
    const std::size_t innerTagEnd = lower.find('>', inner);
    if (innerTagEnd == npos || lower.compare(innerTagEnd + 1, 7, "<tbody>") != 0) return false;
    row.rowStart = rowStart;
    row.rowEnd = rowEnd;
    row.inner = inner;
    row.bodyStart = innerTagEnd + 8;
    return true;
}

// The text of each cell of the heading row, for attribute values.
std::vector<std::string> Headings(const std::string& fragment, const std::string& lower, const THeadingRow& row) {
    const std::size_t npos = std::string::npos;
    std::vector<std::string> heads;
    for (std::size_t at = lower.find("<td", row.rowStart); at != npos && at < row.rowEnd;
         at = lower.find("<td", at + 1)) {
        const std::size_t gt = lower.find('>', at), close = lower.find("</td>", at);
        if (gt == npos || close == npos || close > row.rowEnd) break;
        heads.push_back(HeadingText(fragment.substr(gt + 1, close - gt - 1)));
    }
    return heads;
}

// The labels of the list's rows from `bodyStart` on: each control of
// column c (cells of the list's own table, not of a table inside a cell) is
// labelled ("aria-label") by heading c, and so is its cell ("data-label"),
// for the stacked column. `inserts` receives each label with the offset it
// goes to, in order; returns the offset of the ">" that closes the list's
// table (npos when it is not closed).
std::size_t LabelRows(const std::string& lower, std::size_t bodyStart, const std::vector<std::string>& heads,
                      std::vector<std::pair<std::size_t, std::string>>& inserts) {
    const std::size_t npos = std::string::npos;
    std::size_t end = npos;
    int depth = 0, column = -1;
    std::size_t cell = npos;
    bool cellLabelled = false;
    auto closeCell = [&]() {
        if (cell != npos && cellLabelled) inserts.emplace_back(cell + 3, " data-label=\"" + heads[column] + "\"");
        cell = npos;
        cellLabelled = false;
    };
    for (std::size_t at = lower.find('<', bodyStart); at != npos; at = lower.find('<', at + 1)) {
        const TTagAt tag = TagAt(lower, at);
        if (tag.Opens("table")) {
            ++depth;
        } else if (tag.name.substr(0, 6) == "/table") {
            if (depth == 0) {
                end = lower.find('>', at);
                break;
            }
            --depth;
        } else if (depth > 0) {
            continue;
        } else if (tag.Opens("tr")) {
            closeCell();
            column = -1;
        } else if (tag.Opens("td")) {
            closeCell();
            ++column;
            cell = at;
        } else if (column >= 0 && column < static_cast<int>(heads.size()) && !heads[column].empty()) {
            std::size_t name = 0;
            if (tag.Opens("select")) name = 7;
            else if (tag.Opens("textarea")) name = 9;
            else if (tag.Opens("input")) {
                const std::string type = TagAttribute(lower, at, "type");
                if (type != "hidden" && type != "submit" && type != "reset") name = 6;
            }
            if (name) {
                inserts.emplace_back(at + name, " aria-label=\"" + heads[column] + "\"");
                cellLabelled = true;
            }
        }
    }
    closeCell();
    std::sort(inserts.begin(), inserts.end());
    return end;
}

}  // namespace

std::string LayOutList(const std::string& fragment, bool stack) {
    const std::string lower = JLowerCase(fragment);
    THeadingRow row;
    if (!FindHeadingRow(lower, row)) return fragment;
    std::vector<std::pair<std::size_t, std::string>> inserts;
    const std::size_t end = LabelRows(lower, row.bodyStart, Headings(fragment, lower, row), inserts);
    const bool boxed = !stack && end != std::string::npos;

    std::string out = fragment.substr(0, row.outer) + fragment.substr(row.rowEnd, row.inner - row.rowEnd);
    if (boxed) out += "<div class=\"kel-box\">";
    out += fragment.substr(row.inner, 6) + (stack ? " class=\"kel-stack\"" : "") +
           fragment.substr(row.inner + 6, row.bodyStart - row.inner - 6) + "<tr class=\"kel-head\"" +
           fragment.substr(row.rowStart + 3, row.rowEnd - row.rowStart - 3);
    std::size_t from = row.bodyStart;
    for (const auto& insert : inserts) {
        out.append(fragment, from, insert.first - from).append(insert.second);
        from = insert.first;
    }
    if (boxed) {
        out.append(fragment, from, end + 1 - from).append("</div>");
        from = end + 1;
    }
    out.append(fragment, from, std::string::npos);
    return out;
}

}  // namespace front
