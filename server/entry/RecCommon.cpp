#include "server/entry/RecCommon.h"

#include <algorithm>
#include <cstdio>

#include "platform/fs/Fs.h"
#include "server/entry/EntCommon.h"
#include "server/entry/HtmlAttr.h"
#include "server/entry/ListTable.h"
#include "server/entry/RecordEngine.h"
#include "server/entry/Tag.h"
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
constexpr int kTenkaiSlot = 4;

int ItemCount(const TRunState& rs) {
    return std::min(rs.glCount, static_cast<int>(rs.arForm.size()) - 1);
}

std::string FirstField(const std::string& line) {
    return line.substr(0, line.find('\t'));
}

// Field `n` (1-based) of a record line after the line-break conversion;
// empty when the line has fewer fields.
std::string Field(const TRunState& rs, const std::string& line, int n) {
    if (n < 1) return std::string();
    std::size_t pos = 0;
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

// ---- Sorted list ----------------------------------------------------------------

bool ExistsKeyword(const TRunState& rs, const std::string& line) {
    if (rs.keywordCount == -1) return true;
    if (rs.keywordCount == 0 && !rs.keywords.empty() && rs.keywords[0].empty()) return true;
    const std::string low = JLowerCase(line);
    for (int k = 0; k <= rs.keywordCount && k < static_cast<int>(rs.keywords.size()); ++k) {
        const std::string& word = rs.keywords[k];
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
    const int n = SortListDisplay(rs, path, entries, message);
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
        const std::size_t at = rs.recOrder == ATTR_DESCENDING ? entries.size() - 1 - m : m;
        const std::string& entry = entries[at];
        const std::size_t tab = entry.find('\t');
        lines[m] = entry.substr(tab + 1);
        keys[m] = FirstField(lines[m]);
        int k = 0;
        if (TryStrToInt(keys[m], k)) kmax = std::max(kmax, k);
    }
    // The page starts after the record the resume key names.
    std::size_t start = 0;
    if (!rs.sys_key.empty() && rs.sys_key != "-1" && rs.sys_key != "99999") {
        auto it = std::find(keys.begin(), keys.end(), rs.sys_key);
        if (it != keys.end()) start = static_cast<std::size_t>(it - keys.begin()) + 1;
    }
    for (int i = 1; i <= ItemCount(rs); ++i) {
        const TArFormData& row = rs.arForm[i];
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
        const std::size_t end = std::min(lines.size(), start + static_cast<std::size_t>(rs.pageSize));
        pageBreak = end < lines.size();
        bool tableOpen = false;
        for (std::size_t m = start; m < end; ++m) {
            const std::string next = m + 1 < end ? keys[m + 1] : std::string();
            DealRec(rs, keys[m], next, DataText(lines[m]), tableOpen);
            if (!ls.recFooter.empty() && !next.empty() && next != keys[m]) AddHtmlLine(ls.recFooter);
        }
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

// ---- Record expansion -------------------------------------------------------------

bool YobidashiDataFile(TRunState& rs, const std::string& dirArg, std::string& message) {
    LogLine("YobidashiDataFile(RecCommon) ");
    const bool found = ReadTenkaiData(rs, dirArg, rs.entryFile, message);
    if (found) LogLine("    End of YobidashiDataFile");
    return found;
}

bool ReadTenkaiData(TRunState& rs, const std::string& dirArg, const std::string& name,
                    std::string& message) {
    LogLine("  ReadTenkaiData(RecCommon) " + name);
    const std::string path = GetFormMasterName(rs.ROOT, dirArg, name, ".dat");
    std::string why;
    if (!pfs::IsBareName(name, &why) || rs.ROOT.empty() || rs.ROOT[0] != '/' ||
        !pfs::LiesBelow(rs.ROOT, path)) {
        LogLine("  マスターファイル名が不正です " + why);
        message = "Not Exists " + name;
        return false;
    }
    if (!pfs::IsFile(path)) {
        message = "Not Exists " + name;
        return false;
    }
    TCalcState& cs = rs.calc;
    cs.reData.assign(static_cast<std::size_t>(std::max(rs.glCount, 0)) + 1, {});
    cs.recMin = 999;
    cs.recMax = 1;
    if (!WaitOpen(kTenkaiSlot, 1, path, message)) return false;
    TTextFile& file = TextSlot(kTenkaiSlot);
    bool found = false;
    std::string line;
    while (file.ReadLn(line)) {
        const std::size_t tab = line.find('\t');
        const std::string key = line.substr(0, tab);
        const std::string rest = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        if (key == rs.glRecord) {
            LogLine("   FOUND! ");
            TenkaiRecord(rs, rest);
            found = true;
            break;
        }
        if (rs.glRecord == "ALL") {
            TenkaiRecord(rs, rest);
            found = true;
        }
    }
    file.Close();
    AddHtmlLine("</TBODY></TABLE>");
    if (found) return true;
    AddHtmlLine(" <p><font color=Red><b>データが見つかりません : </b></font> " + EscapeHtml(rs.glRecord) +
                "<br>");
    LogLine(" <p><font color=Red><b>データが見つかりません(Read Tenkai Data) : </b></font> " + rs.glRecord);
    return false;
}

void TenkaiRecord(TRunState& rs, const std::string& text) {
    TCalcState& cs = rs.calc;
    std::string rest = text;
    if (!CutThrough("@#", rest)) return;
    while (!rest.empty()) {
        const std::string piece = GetToken("\t", rest);
        if (piece.empty()) continue;
        const std::size_t bar = piece.find('|');
        const std::size_t quote = bar == std::string::npos ? std::string::npos : piece.find('`', bar + 1);
        int rec = -1, field = -1;
        const bool ok = quote != std::string::npos && TryStrToInt(piece.substr(0, bar), rec) &&
                        TryStrToInt(piece.substr(bar + 1, quote - bar - 1), field) && rec >= 0 &&
                        rec <= rs.glCount && rec < static_cast<int>(cs.reData.size()) && field >= 0 &&
                        field <= kMaxTenkaiField;
        if (!ok) {
            LogLine("  ★ERROR " + piece);
            AddHtmlLineBR("  ★ERROR " + FilterKinshiTagStrict(rs.kinshiLevel, piece));
            continue;
        }
        const std::string value = piece.substr(quote + 1);
        std::string& stored = cs.reData[static_cast<std::size_t>(rec)][static_cast<std::size_t>(field)];
        int a = 0, b = 0;
        if (TryStrToInt(value, a) && TryStrToInt(stored, b)) stored = std::to_string(static_cast<long long>(a) + b);
        else stored = value;
        cs.recMax = std::max(cs.recMax, rec);
        cs.recMin = std::min(cs.recMin, rec);
        LogLine("   recMax:" + std::to_string(cs.recMax) + "  recMin:" + std::to_string(cs.recMin));
    }
}

void SetRecordData(TRunState& rs, const std::string& key) {
    const TCalcState& cs = rs.calc;
    int rec = 0;
    if (!TryStrToInt(key, rec)) return;
    if (rec < cs.recMin || rec > cs.recMax || rec >= static_cast<int>(cs.reData.size())) return;
    const auto& row = cs.reData[static_cast<std::size_t>(rec)];
    for (int i = 1; i <= ItemCount(rs) && i <= kMaxTenkaiField; ++i) {
        const std::string& v = row[static_cast<std::size_t>(i)];
        if (v.empty() || i >= static_cast<int>(rs.GyakuRec.size())) continue;
        const int item = rs.GyakuRec[static_cast<std::size_t>(i)];
        if (item < 1 || item > ItemCount(rs)) continue;
        // The expanded value is the item's value and its working value, so
        // the record writer shows it.
        rs.arForm[item][FM_VALUE] = v;
        rs.arForm[item][FM_REQ] = v;
        LogLine("  ▼▼arForm[" + std::to_string(item) + "]:=" + LogSafeValue(rs, item, v) + "  ");
    }
}

// ---- Column sums ----------------------------------------------------------------

bool SumRecordSetup(TRunState& rs, const std::string& footer) {
    TCalcState& cs = rs.calc;
    const int count = ItemCount(rs);
    cs.tblSum.assign(static_cast<std::size_t>(std::max(count, 0)) + 1, 0);
    cs.summed.assign(cs.tblSum.size(), false);
    bool any = false;
    std::string rest = footer + ";";
    while (!rest.empty()) {
        std::string piece = GetToken(";", rest);
        if (!CutThrough("@", piece)) continue;
        int n = 0;
        if (!TryStrToInt(piece, n)) n = 0;
        if (n >= 0 && n <= count) {
            cs.summed[static_cast<std::size_t>(n)] = true;
            any = true;
        }
    }
    return any;
}

void ShuukeiShori(TRunState& rs) {
    TCalcState& cs = rs.calc;
    if (!cs.summing) return;
    for (int i = 1; i <= ItemCount(rs) && i < static_cast<int>(cs.tblSum.size()); ++i) {
        if (!cs.summed[static_cast<std::size_t>(i)]) continue;
        int v = 0;
        if (!TryStrToInt(DisplayValue(rs, i), v)) v = 0;
        cs.tblSum[static_cast<std::size_t>(i)] += v;
        LogLine("   ■■　　tblSum[" + std::to_string(i) + "]:" + std::to_string(cs.tblSum[static_cast<std::size_t>(i)]));
    }
}

std::string ReplaceSumRecord(const TRunState& rs, const std::string& cell) {
    const std::size_t at = cell.find('@');
    if (at == std::string::npos) return cell;
    const std::string before = cell.substr(0, at);
    int n = 0;
    if (!TryStrToInt(cell.substr(at + 1), n) || n < 1 || n > ItemCount(rs)) return before;
    const std::vector<long long>& sums = rs.calc.tblSum;
    const long long total = n < static_cast<int>(sums.size()) ? sums[static_cast<std::size_t>(n)] : 0;
    std::string text = std::to_string(total);
    if (rs.arForm[n][FM_ZOKUSEI] == ATTR_AMOUNT) text = AddKanma(text);
    return before + text;
}

void ShowTableFooter(TRunState& rs) {
    std::string footer;
    for (int i = 1; i <= ItemCount(rs); ++i)
        if (rs.arForm[i][FM_ZOKUSEI] == ATTR_LIST_FOOTER) footer = rs.arForm[i][FM_VALUE];
    if (footer.empty() || footer == "$NONE") return;
    AddHtmlLine("<tr align=right " + rs.list.footerColor + ">");
    std::string rest = footer;
    for (int c = 1; c <= rs.glRetsu[1]; ++c) {
        std::string piece = rest.empty() ? std::string() : GetToken(";", rest);
        if (rs.list.footerCells) piece = FooterCellText(rs, c - 1, piece);
        else if (piece.find('@') != std::string::npos) piece = ReplaceSumRecord(rs, piece);
        if (!piece.empty()) piece = "<b>" + piece + "</b>";
        AddHtmlCell(1, piece);
    }
    AddHtmlLine("</tr>");
    LogLine("End ShowTableFooter");
}

void SetShuukeiFooter(TRunState& rs, const std::string& footer) {
    std::vector<TFootCell>& cells = rs.calc.arFoot;
    std::vector<std::string> pieces;
    std::string rest = footer;
    while (!rest.empty()) pieces.push_back(GetToken(";", rest));
    cells.assign(pieces.size() + 3, TFootCell());
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (JPos("@SUM", pieces[k]) > 0) {
            cells[k].mode = 1;
            LogLine("◎ arFoot[" + std::to_string(k) + "]= SUM");
        } else if (JPos("@AVE", pieces[k]) > 0) {
            cells[k].mode = 2;
            LogLine("▲ arFoot[" + std::to_string(k) + "]= AVE");
        }
        cells[k].text = pieces[k];
    }
}

void AddFooterCells(TRunState& rs, const std::string& line) {
    std::vector<TFootCell>& cells = rs.calc.arFoot;
    std::string rest = line;
    for (std::size_t k = 0; k < cells.size() && !rest.empty(); ++k) {
        const std::string field = GetToken("\t", rest);
        long long v = 0;
        if ((cells[k].mode != 1 && cells[k].mode != 2) || !TryStrToInt64(JTrim(field), v)) continue;
        cells[k].sum += v;
        ++cells[k].count;
    }
}

std::string FooterCellText(const TRunState& rs, int k, const std::string& piece) {
    const std::vector<TFootCell>& cells = rs.calc.arFoot;
    if (k < 0 || k >= static_cast<int>(cells.size())) return piece;
    const TFootCell& cell = cells[static_cast<std::size_t>(k)];
    if (cell.mode != 1 && cell.mode != 2) return piece;
    const std::string before = piece.substr(0, piece.find('@'));
    if (cell.mode == 1) return before + std::to_string(cell.sum);
    if (cell.count == 0) return before + "0";
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", static_cast<double>(cell.sum) / cell.count);
    return before + text;
}

}  // namespace quillet
