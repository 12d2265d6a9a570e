/*
 * Keeps two kinds of working data in rs.calc: values from a master file that are laid over the
 * items, and totals for the list's footer. ReadTenkaiData fills reData through TenkaiRecord, and
 * SetRecordData later copies one row into the items. For totals, SumRecordSetup has to come first,
 * ShuukeiShori then adds one record at a time, and ShowTableFooter prints the result. The footer
 * cells follow the same order with SetShuukeiFooter, AddFooterCells and FooterCellText.
 */
#include "server/entry/RecCommon.h"

#include <algorithm>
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

// WaitOpen and TextSlot must be given the same slot, as the file opened by the one is read through
// the other.
constexpr int kTenkaiSlot = 4;

// Items count from 1 and element 0 of arForm is none, hence the - 1. The smaller value keeps loops
// up to this count inside arForm; with an empty arForm it is at most -1 and they do not run.
int ItemCount(const TRunState& rs) {
    return std::min(rs.glCount, static_cast<int>(rs.arForm.size()) - 1);
}

}  // namespace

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
    // The name has to be bare, the root absolute and the finished path below the root. The last
    // test also covers the folder part taken from dirArg, which the test of the name does not look
    // at.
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
    // One row per number from 0 to glCount. The bounds 999 and 1 form an empty range, so
    // SetRecordData accepts no key until an entry is stored; a first entry for record 5 makes both
    // bounds 5.
    cs.reData.assign(static_cast<std::size_t>(std::max(rs.glCount, 0)) + 1, {});
    cs.recMin = 999;
    cs.recMax = 1;
    if (!WaitOpen(kTenkaiSlot, 1, path, message)) return false;
    TTextFile& file = TextSlot(kTenkaiSlot);
    bool found = false;
    std::string line;
    while (file.ReadLn(line)) {
        // A line without a TAB is all key and has no expansion text.
        const std::size_t tab = line.find('\t');
        const std::string key = line.substr(0, tab);
        const std::string rest = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        // The first line with the wanted key ends the search, so later lines with that key are not
        // read.
        if (key == rs.glRecord) {
            LogLine("   FOUND! ");
            TenkaiRecord(rs, rest);
            found = true;
            break;
        }
        // "ALL" takes in the lines one after another, so integers for the same record and field
        // add up across lines.
        if (rs.glRecord == "ALL") {
            TenkaiRecord(rs, rest);
            found = true;
        }
    }
    file.Close();
    // Written whether or not the record was found, so that the error line below comes after the
    // closed table.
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
    // Text without the "@#" marker holds no entries. With "x@#2|3`10", a TAB and "2|3`5", the
    // first entry stores "10" in row 2, field 3, and the second turns it into "15".
    if (!CutThrough("@#", rest)) return;
    while (!rest.empty()) {
        const std::string piece = GetToken("\t", rest);
        if (piece.empty()) continue;
        // The first "|" and the first "`" after it are the separators, so the value itself may
        // contain either character.
        const std::size_t bar = piece.find('|');
        const std::size_t quote = bar == std::string::npos ? std::string::npos : piece.find('`', bar + 1);
        int rec = -1, field = -1;
        // Both numbers are parsed and range-checked before they serve as indexes. A bad entry is
        // reported and skipped, and the entries after it are still stored.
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
        // An empty cell is no integer, so a first value is stored as it stands. The sum is formed
        // in long long because two int values can exceed the range of int.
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
    // Stored record numbers are 0 or more, so the lower bound also keeps negative keys away from
    // the index below.
    if (rec < cs.recMin || rec > cs.recMax || rec >= static_cast<int>(cs.reData.size())) return;
    const auto& row = cs.reData[static_cast<std::size_t>(rec)];
    for (int i = 1; i <= ItemCount(rs) && i <= kMaxTenkaiField; ++i) {
        const std::string& v = row[static_cast<std::size_t>(i)];
        // An empty cell means that no expansion was given, and the item keeps its own value.
        if (v.empty() || i >= static_cast<int>(rs.GyakuRec.size())) continue;
        // The field is a variable number, not an item number: if GyakuRec[2] is 5, field 2 goes to
        // item 5.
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
    // Starts all totals at 0, so this has to run before the first record of a list is added.
    cs.tblSum.assign(static_cast<std::size_t>(std::max(count, 0)) + 1, 0);
    cs.summed.assign(cs.tblSum.size(), false);
    bool any = false;
    std::string rest = footer + ";";
    while (!rest.empty()) {
        std::string piece = GetToken(";", rest);
        // A piece without "@" is plain text. In "Total;@3;x@5" items 3 and 5 are marked.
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
    // The second bound covers a call before SumRecordSetup has sized the totals.
    for (int i = 1; i <= ItemCount(rs) && i < static_cast<int>(cs.tblSum.size()); ++i) {
        if (!cs.summed[static_cast<std::size_t>(i)]) continue;
        int v = 0;
        if (!TryStrToInt(DisplayValue(rs, i), v)) v = 0;
        cs.tblSum[static_cast<std::size_t>(i)] += v;
        LogLine("   ■■　　tblSum[" + std::to_string(i) + "]:" + std::to_string(cs.tblSum[static_cast<std::size_t>(i)]));
    }
}

// For "Total @3" and a total of 1234567 this gives "Total 1234567", or "Total 1,234,567" when item
// 3 is an amount.
std::string ReplaceSumRecord(const TRunState& rs, const std::string& cell) {
    const std::size_t at = cell.find('@');
    if (at == std::string::npos) return cell;
    const std::string before = cell.substr(0, at);
    int n = 0;
    if (!TryStrToInt(cell.substr(at + 1), n) || n < 1 || n > ItemCount(rs)) return before;
    const std::vector<long long>& sums = rs.calc.tblSum;
    // If no totals were set up for this item, 0 is shown.
    const long long total = n < static_cast<int>(sums.size()) ? sums[static_cast<std::size_t>(n)] : 0;
    std::string text = std::to_string(total);
    if (rs.arForm[n][FM_ZOKUSEI] == ATTR_AMOUNT) text = AddKanma(text);
    return before + text;
}

void ShowTableFooter(TRunState& rs) {
    std::string footer;
    // The loop does not stop at a match, so a later footer item replaces an earlier one, even with
    // an empty value.
    for (int i = 1; i <= ItemCount(rs); ++i)
        if (rs.arForm[i][FM_ZOKUSEI] == ATTR_LIST_FOOTER) footer = rs.arForm[i][FM_VALUE];
    if (footer.empty() || footer == "$NONE") return;
    AddHtmlLine("<tr align=right " + rs.list.footerColor + ">");
    std::string rest = footer;
    // The column count decides the number of cells: missing pieces give empty cells and surplus
    // pieces are dropped.
    for (int c = 1; c <= rs.glRetsu[1]; ++c) {
        std::string piece = rest.empty() ? std::string() : GetToken(";", rest);
        // Columns count from 1 and footer cells from 0, hence c - 1.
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
    // Replaces the old cells together with their sums and counts, and adds three spare ones.
    // "Sum;@SUM;@AVE" gives six cells, with mode 1 at index 1 and mode 2 at index 2.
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
        // The field is taken off before the cell's mode is tested, so cells that do not sum still
        // use up their field and the later ones stay aligned.
        const std::string field = GetToken("\t", rest);
        long long v = 0;
        if ((cells[k].mode != 1 && cells[k].mode != 2) || !TryStrToInt64(JTrim(field), v)) continue;
        cells[k].sum += v;
        // Counts just the values that were read as integers, so blank or textual fields do not
        // lower the average.
        ++cells[k].count;
    }
}

std::string FooterCellText(const TRunState& rs, int k, const std::string& piece) {
    const std::vector<TFootCell>& cells = rs.calc.arFoot;
    if (k < 0 || k >= static_cast<int>(cells.size())) return piece;
    const TFootCell& cell = cells[static_cast<std::size_t>(k)];
    if (cell.mode != 1 && cell.mode != 2) return piece;
    // What follows "@" is dropped; a piece without "@" is kept whole in front of the number.
    const std::string before = piece.substr(0, piece.find('@'));
    if (cell.mode == 1) return before + std::to_string(cell.sum);
    // Avoids a division by zero when no integer was seen.
    if (cell.count == 0) return before + "0";
    char text[32];
    // A sum of 10 over 4 values gives "2.5", and 10 over 5 gives "2" without a decimal point.
    // Fifteen digits with sign, point and exponent fit well within the 32 bytes.
    std::snprintf(text, sizeof text, "%.15g", static_cast<double>(cell.sum) / cell.count);
    return before + text;
}

}  // namespace quillet
