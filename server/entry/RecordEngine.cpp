/*
 * Turns a tab-separated record file into one page of HTML. ReadDataFile drives the work: it saves
 * the items' designed values, settles the resume key, collects lines with a numeric key in a ring
 * of page places and then hands them to DealRec in display order. DealRec loads the fields into
 * the items through MoveDataToOutput, has them written and puts the designed values back for the
 * next record. They share TRunState and its list part, whose curKey, left by the last record,
 * names the next-page button. KaisekiEntryData has to run before ReadDataFile for the items' list
 * settings to take effect.
 */
#include "server/entry/RecordEngine.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/fs/Fs.h"
#include "server/entry/EntCommon.h"
#include "server/entry/HtmlAttr.h"
#include "server/entry/ListTable.h"
#include "server/entry/RecCommon.h"
#include "server/entry/Stages.h"
#include "server/entry/TableLayout.h"
#include "server/entry/Tag.h"
#include "server/entry/WbSelect.h"
#include "shared/core/CompareText.h"
#include "shared/core/EntryText.h"
#include "shared/core/FmConst.h"
#include "shared/core/Hensuu.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/JStr.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "shared/core/WaitOpen.h"
#include "shared/core/WbCommon.h"

namespace quillet {

using namespace std::string_view_literals;
namespace {

// Items count from 1 and row 0 is unused. An empty arForm gives at most -1, so loops that start at
// 1 do not run.
int ItemCount(const TRunState& rs) {
    return std::min(rs.glCount, static_cast<int>(rs.arForm.size()) - 1);
}

// The key and the second field of a record line, without copying.
void KeyAndSecond(const std::string& line, std::string_view& key, std::string_view& second) {
    // Both views point into line, so they hold only while it is unchanged. Without a tab the whole
    // line is the key and second stays empty.
    const std::string_view v(line);
    const std::size_t tab = v.find('\t');
    key = v.substr(0, tab);
    second = std::string_view();
    if (tab == std::string_view::npos) return;
    const std::size_t next = v.find('\t', tab + 1);
    second = v.substr(tab + 1, next == std::string_view::npos ? std::string_view::npos : next - tab - 1);
}

int RecordKind(std::string_view key, std::string_view second) {
    if (second.empty() || second == key || second == "0000"sv) return REC_ROOT;
    int n = 0;
    // Zeros such as 0 or 00 fall through to REC_OTHER; of the zeros only the exact text 0000 marks
    // a root.
    if (TryStrToInt(second, n) && n != 0) return REC_REFERENCE;
    return REC_OTHER;
}

std::string FirstField(const std::string& line) {
    std::size_t tab = line.find('\t');
    return tab == std::string::npos ? line : line.substr(0, tab);
}

std::string Hidden(const std::string& name, const std::string& value) {
    return "<Input type=Hidden Name=\"" + name + "\" Value=\"" + AttrQuote(value) + "\">";
}

// Values of the items with attribute `attr` that are not hidden, each a line.
void AppendItemValues(TRunState& rs, std::string_view attr) {
    // DealRec calls this only while FM_VALUE holds the designed texts: before MoveDataToOutput
    // loads a record, and after they have been put back.
    for (int i = 1; i <= ItemCount(rs); ++i) {
        const TArFormData& row = rs.arForm[i];
        if (row[FM_ZOKUSEI] == attr && row[FM_HIDE] != "on"sv) AddHtmlLine(row[FM_VALUE]);
    }
}

// The list table's start tag for one record (or the blank form).
void OpenListTable(TRunState& rs) {
    if (rs.list.rowColor1 != rs.list.rowColor2) {
        AddHtmlLine("<TABLE Border=1><TBODY>");
    } else {
        std::string attrs;
        SetTableParm(rs, attrs);
        AddHtmlLine("<TABLE " + attrs + "><TBODY>");
    }
}

}  // namespace

bool LoadEntryText(TRunState& rs, const std::string& path, std::string& message) {
    TEntryText et;
    auto substitute = [&rs](const std::string& text) { return HenkanLine(rs, text); };
    // The variables land in et first. After a failure the assignments below are skipped, so a
    // half-read entry does not replace the lists in rs.
    if (!ReadEntryText(path, rs.fileNo, rs.arForm, rs.glCount, substitute, et, message)) return false;
    rs.arValue = et.arValue;
    rs.arIndex = et.arIndex;
    // One value for each name, so that index k means the same variable in arValue and arData.
    rs.arData.assign(rs.arValue.size(), std::string());
    rs.GyakuRec = et.GyakuRec;
    rs.etKeyNumber = et.etKeyNumber;
    rs.masterFile = et.masterFile;
    rs.entryFile = et.entryFile;
    rs.kinshiLevel = et.kinshiLevel;
    return true;
}

std::string GetWriteSubmit(const TRunState& rs, int item) {
    const TArFormData& row = rs.arForm[item];
    const std::string& relation = row[FM_KANREN];
    int found = -1;
    // The first variable whose name occurs in relation wins, in the order of arValue; empty names
    // are passed over. If there is none, relation itself is returned as the text to write.
    for (std::size_t k = 0; k < rs.arValue.size(); ++k) {
        if (!rs.arValue[k].empty() && JPos(rs.arValue[k], relation) > 0) {
            found = static_cast<int>(k);
            break;
        }
    }
    if (found < 0) return relation;
    const std::string value = AttrQuote(row[FM_VALUE]);
    if (row[FM_ZOKUSEI] != ATTR_RESET) {
        const int line = found < static_cast<int>(rs.arIndex.size()) ? rs.arIndex[found] : 0;
        return "<Input type=submit name=\"" + AttrQuote(row[FM_TYPE]) + ":" + std::to_string(line) +
               AttrQuote(rs.list.curKey) + "\" value=\"" + value + "\">\r\n";
    }
    return "<Input type=reset " + (value.empty() ? std::string() : "value=\"" + value + "\"") + ">";
}

void KaisekiEntryData(TRunState& rs) {
    TListState& ls = rs.list;
    for (int i = 1; i <= ItemCount(rs); ++i) {
        const TArFormData& row = rs.arForm[i];
        const std::string& attr = row[FM_ZOKUSEI];
        if (attr == ATTR_PAGE_BREAK) {
            int n = kDefaultPageSize;
            // A text that is no number gives the default size. A number below 1 is kept here and
            // refused later by ReadDataFile.
            rs.pageSize = TryStrToInt(row[FM_VALUE], n) ? n : kDefaultPageSize;
            ls.pageMode = row[FM_OPTION];
        } else if (attr == ATTR_COMMAND) {
            if (KindOf(row[FM_TYPE]) == KIND_SYSTEM && row[FM_VALUE] == "時刻参照型"sv) ls.jikkouRef = true;
        } else if (attr == ATTR_PAGE_HEADER) {
            ls.listHeader = row[FM_VALUE];
        } else if (attr == ATTR_PAGE_FOOTER) {
            ls.pageFooter = row[FM_VALUE];
        } else if (attr == ATTR_LIST_RECORD_HEADER) {
            ls.recHeader = row[FM_VALUE];
        } else if (attr == ATTR_LIST_RECORD_FOOTER) {
            const TItemKind kind = KindOf(row[FM_TYPE]);
            if (kind == KIND_LABEL) {
                // Record footers are joined in item order, while the other header and footer texts
                // keep the last item's value. recFooter is not emptied first, so a second call
                // would add the same texts again.
                if (row[FM_HIDE] != "on"sv) ls.recFooter += row[FM_VALUE];
            } else if (kind == KIND_SUBMIT) {
                ls.recFooter += GetWriteSubmit(rs, i);
            } else {
                LogLine(" ※※※　Invalid  (AddPageFooter)");
            }
        }
    }
}

bool ExistKeyword(const TRunState& rs, const std::string& line) {
    // keywordCount is the index of the last keyword, not a count: -1 means none, and the loop
    // below includes the index itself.
    if (rs.keywordCount < 0) return true;
    const std::string low = JLowerCase(line);
    for (int k = 0; k <= rs.keywordCount && k < static_cast<int>(rs.keywords.size()); ++k) {
        const std::string& word = rs.keywords[k];
        // An empty word never matches, so if only empty words are given every line is refused.
        if (!word.empty() && JPos(JLowerCase(word), low) > 0) return true;
    }
    LogLine("  False");
    return false;
}

int RootRefHantei(const std::string& line) {
    std::string_view key, second;
    KeyAndSecond(line, key, second);
    return RecordKind(key, second);
}

namespace {

// The entry variables of a designed value replaced by the record's fields:
// at each "%" the longest variable name that starts there, whatever its
// value (an empty field gives an empty text, never a shorter variable's
// value). A text holding "%" and a double quote is kept and counts as
// replaced. `replaced` tells whether any variable was found.
std::string RecordVariables(const TRunState& rs, const std::string& text, bool& replaced) {
    replaced = false;
    if (JPos("%\"", text) > 0) {
        replaced = true;
        return text;
    }
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t at = JFind("%", text, pos);
        if (at == std::string::npos) break;
        out.append(text, pos, at - pos);
        int best = -1;
        for (std::size_t k = 0; k < rs.arValue.size(); ++k) {
            const std::string& name = rs.arValue[k];
            // A lone "%" is not taken as a name. With the variables %a and %ab, the text %abc
            // gives the value of %ab followed by c.
            if (name.size() > 1 && text.compare(at, name.size(), name) == 0 &&
                (best < 0 || name.size() > rs.arValue[best].size()))
                best = static_cast<int>(k);
        }
        if (best < 0) {
            out += '%';
            pos = at + 1;
            continue;
        }
        // The value goes straight to out and the search continues behind the name in text, so a
        // "%" inside a record's value is not replaced in turn.
        out += best < static_cast<int>(rs.arData.size()) ? rs.arData[best] : std::string();
        pos = at + rs.arValue[best].size();
        replaced = true;
    }
    out.append(text, pos, std::string::npos);
    return out;
}

}  // namespace

void MoveDataToOutput(TRunState& rs, const std::string& line) {
    const std::size_t vars = rs.arValue.size();
    // Emptied first, so that a line with fewer fields does not keep values of the record before
    // it.
    rs.arData.assign(vars, std::string());
    std::size_t pos = 0;
    // Field k goes to variable k, the key to variable 0. The test pos <= line.size() lets a line
    // that ends in a tab yield one last empty field; size + 1 marks that no field is left.
    for (std::size_t k = 0; k < vars && static_cast<int>(k) < rs.glCount && pos <= line.size(); ++k) {
        std::size_t tab = line.find('\t', pos);
        rs.arData[k] = line.substr(pos, tab == std::string::npos ? std::string::npos : tab - pos);
        pos = tab == std::string::npos ? line.size() + 1 : tab + 1;
    }
    const TListState& ls = rs.list;
    for (int i = 1; i <= ItemCount(rs); ++i) {
        TArFormData& row = rs.arForm[i];
        const TItemKind kind = KindOf(row[FM_TYPE]);
        if (kind == KIND_SYSTEM || row[FM_ZOKUSEI] == ATTR_LIST_RECORD_HEADER || row[FM_ZOKUSEI] == ATTR_LIST_RECORD_FOOTER) continue;
        // The record before may have cleared the link or filled in its variables, so it starts
        // again from the saved one.
        if (i < static_cast<int>(ls.savedLink.size())) row[FM_LINK] = ls.savedLink[i];
        std::string source = DesignedValue(rs, i);
        if (rs.glRecord == "SYSSUB"sv && kind != KIND_OPTION) source = row[FM_KANREN];
        bool done = false;
        if (JPos("%", source) > 0) {
            bool replaced = false;
            // Variable names are tried first, then VariableByNumber; if neither applies, the text
            // stays as designed, "%" included.
            std::string text = RecordVariables(rs, source, replaced);
            if (replaced) {
                if (kind != KIND_LABEL && kind != KIND_IMAGE) row[FM_LINK].clear();
            } else if (!VariableByNumber(rs, source, text)) {
                text = source;
            }
            row[FM_REQ] = text;
            // Set even when the text came out empty: a label bound to an empty field then shows
            // nothing instead of falling back to its designed text.
            done = true;
        }
        if (!done) {
            row[FM_REQ].clear();
            // A button's caption, an option's text and a label's text belong
            // to the item, not to the record: they stay in every record row,
            // as the blank form shows them.
            if (kind == KIND_SUBMIT || kind == KIND_OPTION || kind == KIND_LABEL) {
                row[FM_VALUE] = DesignedValue(rs, i);
            } else {
                row[FM_VALUE].clear();
            }
            LogDetail("  ◆NO INPUT DATA ");
        } else {
            // The record's value is the item's value while the record is
            // written (the calculation pass and the checks read column 4).
            row[FM_VALUE] = row[FM_REQ];
        }
        // Read from the saved copy, because FM_OPTION may already hold the previous record's text,
        // with no "%" left to replace.
        const std::string option = i < static_cast<int>(ls.savedOption.size()) ? ls.savedOption[i] : std::string();
        if (JPos("%", option) > 0) {
            bool replaced = false;
            row[FM_OPTION] = ReplaceVariable(rs, option, replaced);
        }
        if (JPos("%", row[FM_LINK]) > 0) {
            bool replaced = false;
            std::string text = ReplaceVariable(rs, row[FM_LINK], replaced);
            if (replaced) row[FM_LINK] = text;
            else if (VariableByNumber(rs, row[FM_LINK], text)) row[FM_LINK] = text;
        }
    }
}

void NonTableItem(TRunState& rs, const std::string& rowText) {
    for (int i = 1; i <= ItemCount(rs); ++i) {
        const TArFormData& row = rs.arForm[i];
        if (row[FM_GYOU] != rowText || row[FM_ZOKUSEI] == ATTR_LIST_RECORD_HEADER || row[FM_ZOKUSEI] == ATTR_LIST_RECORD_FOOTER) continue;
        if (KindOf(row[FM_TYPE]) == KIND_SYSTEM) continue;
        if (row[FM_ZOKUSEI] == ATTR_MODULE && !DisplayValue(rs, i).empty()) WriteSelect(rs, i, DesignedValue(rs, i));
        else WriteItemData(rs, i, std::string());
    }
    // The items' output gathers in the shared ItemBuffer. It is emptied here so that the next call
    // does not write it again.
    if (!ItemBuffer().empty()) {
        AddHtmlLine(ItemBuffer());
        ItemBuffer().clear();
    }
}

void NonTableItems(TRunState& rs) {
    NonTableItem(rs, "0");
    NonTableItem(rs, "LAST");
    NonTableItem(rs, "BOTTOM");
}

void DealRec(TRunState& rs, const std::string& key, const std::string& nextKey,
             const std::string& line, bool& tableOpen) {
    TListState& ls = rs.list;
    if (!rs.TBL_ALL_VALID) AppendItemValues(rs, ATTR_RECORD_HEADER);
    ls.recKind = RootRefHantei(line);
    // Keys in the list state carry a leading "-", ready to be appended to a name as in
    // Submit:next-0030, while pageKeys keeps the plain key. For the last record nextKey is just
    // "-".
    ls.curKey = "-" + FirstField(line);
    ls.nextKey = "-" + nextKey;
    ls.inRecord = true;
    ls.pageKeys.push_back(FirstField(line));
    MoveDataToOutput(rs, line);
    RecordStages(rs, key, line);
    AddHtmlLine(ls.recHeader);
    NonTableItem(rs, "TOP");
    const bool tables = rs.tableLayout && !ls.tableLess;
    bool opened = false;
    // Without TBL_ALL_VALID tableOpen stays false, and each record opens and closes its own table.
    // With it, the first record opens the table and the later ones go on inside it.
    if (tables && !tableOpen) {
        OpenListTable(rs);
        opened = true;
    }
    if (rs.TBL_ALL_VALID) tableOpen = true;
    TableDealItemHyouji(rs);
    if (!rs.TBL_ALL_VALID && opened) AddHtmlLine("</TBODY></table>");
    NonTableItems(rs);
    // FM_OPTION and FM_LINK are not put back here; MoveDataToOutput works both out again from the
    // saved copies.
    for (int i = 1; i <= ItemCount(rs); ++i) {
        if (i < static_cast<int>(ls.savedValue.size())) rs.arForm[i][FM_VALUE] = ls.savedValue[i];
        rs.arForm[i][FM_REQ].clear();
    }
    if (!rs.TBL_ALL_VALID) AppendItemValues(rs, ATTR_RECORD_FOOTER);
    ls.inRecord = false;
    // Set last, so that while a record is being written prevKey still names the one before it.
    ls.prevKey = ls.curKey;
}

void WriteForm(TRunState& rs) {
    TListState& ls = rs.list;
    LogLine(".WriteForm");
    ls.inRecord = false;
    // No line was classified, so the kind must claim neither root nor reference.
    ls.recKind = REC_OTHER;
    NonTableItem(rs, "TOP");
    const bool tables = rs.tableLayout && !ls.tableLess;
    if (tables) OpenListTable(rs);
    TableDealItemHyouji(rs);
    if (tables) AddHtmlLine("</TBODY></table>");
    NonTableItems(rs);
}

void SetKeyMax(TRunState& rs, int keyMax, const std::string& lastKey, bool grown) {
    TListState& ls = rs.list;
    if (rs.list.jikkouRef && grown) {
        ls.hiddenSysKey = lastKey;
        AddHtmlLine(Hidden("SYSKEY", lastKey));
    }
    // With a page size of 30, key 30 gives 0000 and 100 gives 0070, while 10 would give -20 and
    // becomes 0001. pageSize may have grown by now: 75 with 35 gives 0040.
    int low = keyMax - rs.pageSize;
    if (low < 0) low = 1;
    ls.hiddenKeyMax = ZeroPad(keyMax, 4);
    ls.hiddenKeyMin = ZeroPad(low, 4);
    AddHtmlLine(Hidden("SYSKEYMAX", ls.hiddenKeyMax));
    AddHtmlLine(Hidden("SYSKEYMIN", ls.hiddenKeyMin));
}

void DispFooter(TRunState& rs, bool pageBreak) {
    TListState& ls = rs.list;
    if (!rs.tableLayout) AddHtmlLine("<hr>");
    ls.pageBreak = pageBreak;
    if (pageBreak) {
        // curKey is still that of the last record written, so this call has to come after the
        // records.
        ls.nextButton = "Submit:" + rs.nextPageName + ls.curKey;
        AddHtmlLine("<Input type=submit name=\"" + AttrQuote(ls.nextButton) + "\" value=\"次のページ\">");
    }
    if (!ls.recFooter.empty()) AddHtmlLine(ls.recFooter);
    if (!rs.glRecord.empty())
        AddHtmlLine(Hidden("SYSREC", rs.glRecord == "SYSSUB"sv ? std::string("SYSSUB") : ls.curKey));
}

bool ReadDataFile(TRunState& rs, const std::string& path, std::string& message) {
    TListState& ls = rs.list;
    if (!pfs::IsFile(path)) {
        message = " No Data " + path;
        return false;
    }
    std::string openMsg;
    TTextFile file;  // its own: every record is handled while it is open
    if (!WaitOpen(file, 1, path, openMsg)) {
        message = " ReadDataFile: " + openMsg;
        return false;
    }
    // Checked before the buffers are sized: 0 would leave the ring without a place, and a negative
    // number would turn into a huge size.
    if (rs.pageSize < 1) {
        file.Close();
        message = "Error Break件数";
        return false;
    }
    LogLine(" PageBreak:" + std::to_string(rs.pageSize) + "  pageMode（出力エントリの表示順）:" + ls.pageMode);
    // The page ring: ring[p] is the line in the page's place p. Each line is
    // read into the spare line; a record taken into a place trades its line
    // with the one it replaces, so no record line is copied.
    std::vector<std::string> lines(static_cast<std::size_t>(rs.pageSize) + 1);
    std::vector<std::size_t> ring(static_cast<std::size_t>(rs.pageSize));
    // There is one string more than the ring has places. With size 2 the ring starts as 0, 1 and
    // the spare is 2; taking the first record makes the ring 2, 1 and the spare 0.
    for (std::size_t p = 0; p < ring.size(); ++p) ring[p] = p;
    std::size_t spare = ring.size();

    const int count = ItemCount(rs);
    // Slot 0 is unused, as in arForm. The copies have to exist before the first DealRec, which
    // overwrites FM_VALUE and restores it from them.
    ls.savedValue.assign(static_cast<std::size_t>(count) + 1, std::string());
    ls.savedOption.assign(static_cast<std::size_t>(count) + 1, std::string());
    ls.savedLink.assign(static_cast<std::size_t>(count) + 1, std::string());
    bool descending = false;
    for (int i = 1; i <= count; ++i) {
        const TArFormData& row = rs.arForm[i];
        ls.savedValue[i] = row[FM_VALUE];
        ls.savedOption[i] = row[FM_OPTION];
        ls.savedLink[i] = row[FM_LINK];
        // descending only picks the log text; the paging below goes by rs.recOrder.
        if (row[FM_ZOKUSEI] == ATTR_TEXT_FILE && row[FM_HAICHI] == "on"sv) descending = true;
    }
    LogLine(descending ? " ▲  recOrder（ファイルの保存順）:降順" : " ▲  recOrder(ファイルの保存順）:昇順");

    AddHtmlLine(ls.listHeader);
    if (rs.tableLayout) {
        SetTableColor(rs);
        std::string linkSettings, headerRow;
        ShowTableHeader(rs, linkSettings, headerRow);
    }

    // The resume key.
    if (rs.sys_key.empty()) rs.sys_key = "-1";
    // "-1" stands for no resume key. With no page mode set, 99999 means the same, so such a list
    // starts at its first record.
    if (rs.sys_key == "99999"sv && ls.pageMode.empty()) rs.sys_key = "-1";
    int b = -1;
    if (!TryStrToInt(rs.sys_key, b)) b = -1;
    const bool on = ls.pageMode == "on"sv;
    const bool ascending = rs.recOrder == ATTR_ASCENDING;
    // "99999" stands after the last record: the newest-first page without a
    // resume key reads every record, whatever the number of the highest key
    // (keys compare by their number, so 100000 would fall after 99997).
    const bool fromEnd = ascending && on && (b == -1 || b == 99999);
    if (b == -1) {
        if (ascending && on) {
            b = 99999;
            rs.sys_key = "99999";
        }
    } else if (on) {
        // The bound lies two off the resume key: in an ascending file 0072 becomes 0070. The loop
        // takes the keys below the bound and also the record that stops it, so with unbroken
        // numbering the page starts at 0070.
        b = ascending ? b - 2 : b + 2;
        rs.sys_key = ZeroPad(b, 4);
    }

    LogLine("データＲＥＡＤ開始 ");
    int pos = 0, ct = 0, kmax = 0;
    std::string lastKey;
    bool grown = false;
    bool tableOpen = false;
    bool written = false;
    // Reading goes into the spare string, so a line that is passed over is simply overwritten by
    // the next read.
    while (file.ReadLn(lines[spare])) {
        const std::string& line = lines[spare];
        if (rs.keywordCount >= 0 && !ExistKeyword(rs, line)) continue;
        // The kind of a line matters here only once the page has grown; the
        // record writer classifies every record it writes.
        const std::string_view whole(line);
        const std::string_view keyView = whole.substr(0, whole.find('\t'));
        if (grown && ls.pageMode.empty() && RootRefHantei(line) == REC_ROOT) {
            // A new root ends the thread the page was stretched for. The place added last is still
            // empty, so the size drops by one and equals ct, which then counts as a page break.
            pos = 0;
            rs.pageSize -= 1;
            LogLine(" PageBreak By ROOT Record");
            break;
        }
        // The last key read is handed on only in time-reference mode (SYSKEY).
        if (ls.jikkouRef) lastKey.assign(keyView.data(), keyView.size());
        if (ls.jikkouRef && b > -1) {
            // The resume key is matched as text and its own record is skipped too. Clearing b and
            // sys_key lifts the bound, since in an oldest-first list the other keys sort after an
            // empty one. If the key does not occur, no record is taken and the blank form is
            // written.
            if (keyView == std::string_view(rs.sys_key)) {
                b = -1;
                rs.sys_key.clear();
            }
            continue;
        }
        int k = 0;
        if (!TryStrToInt(keyView, k)) {
            const std::string key(keyView);
            LogLine("  KEY無しファイル :" + key);
            // Written at once, ahead of the records waiting in the ring. It takes no place there
            // and does not count towards the page size.
            DealRec(rs, key, std::string(), DataText(line), tableOpen);
            written = true;
            continue;
        }
        kmax = std::max(kmax, k);
        // In a descending file the keys above the resume key are read first. When resuming at 0070
        // in a file from 0100 to 0001, the cap gives 70 where the plain maximum would be 100.
        if (!ascending && b != -1 && !on) kmax = std::min(kmax, b);

        // The key window, keys ordered as the record file is (CompareTextCI:
        // 10000 after 9999); the keys are compared only where the window has
        // a bound.
        const std::string_view sysKey(rs.sys_key);
        // With page mode "on" the first key outside the window ends the reading, since in a sorted
        // file nothing later can qualify. Otherwise such a line is skipped, because the window may
        // still begin further down.
        bool accept = false, stop = false;
        if (ascending) {
            if (on) {
                accept = fromEnd || CompareTextCI(keyView, sysKey) < 0;
                stop = !accept;
            } else {
                accept = sysKey == "-1"sv || CompareTextCI(keyView, sysKey) >= 0;
            }
        } else {
            if (on) {
                accept = CompareTextCI(keyView, sysKey) > 0;
                stop = !accept;
            } else {
                accept = sysKey == "-1"sv || CompareTextCI(keyView, sysKey) <= 0;
            }
        }
        if (!accept && !stop) continue;
        // The record that stops the reading is stored and counted as well; the break comes only
        // after that.
        std::swap(ring[static_cast<std::size_t>(pos)], spare);
        ++pos;
        ++ct;
        if (stop) break;
        if (pos >= rs.pageSize) {
            LogLine(" PageBreak??");
            if (ls.jikkouRef) {
                rs.pageSize += 1;
                // Adding a string may move the others, so line, whole and keyView must not be used
                // after this in the same pass.
                lines.emplace_back();
                ring.push_back(lines.size() - 1);
                grown = true;
            } else {
                // Back to the first place: with page mode "on" the next record overwrites the
                // oldest one, while other lists are full and stop here.
                pos = 0;
                if (!on) break;
            }
        }
    }
    file.Close();
    LogLine("  Closefile");
    LogLine(" PageBreak:" + std::to_string(rs.pageSize) + "  ct:" + std::to_string(ct) + "  ");
    for (int i = 1; i <= count; ++i) {
        const TArFormData& row = rs.arForm[i];
        // Only the first visible item of this kind is added; it joins the texts that
        // KaisekiEntryData has gathered.
        if (row[FM_ZOKUSEI] == ATTR_RECORD_FOOTER && row[FM_HIDE] != "on"sv) {
            ls.recFooter += row[FM_VALUE];
            break;
        }
    }

    bool pageBreak = false;
    int n = ct;
    // ct also counts records that were overwritten in the ring, so it can exceed the page size. An
    // exactly full page counts as a break even if the file ends there.
    if (ct < rs.pageSize) {
        LogLine("▽▽ 編集出力(No Break)");
    } else {
        LogLine(" Break Occured");
        n = rs.pageSize;
        pageBreak = true;
    }
    const int places = static_cast<int>(ring.size());
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(n));
    if (!on) {
        for (int s = 0; s < n; ++s) order.push_back(s);
    } else {
        // pos is the place after the newest record. With keys 1 to 100 and 30 places it ends at
        // 10: the walk goes from place 9, key 0100, down to 0, then from 29 down to 10, key 0071.
        int s = pos - 1;
        for (int m = 0; m < n; ++m) {
            if (s < 0) s = places - 1;
            order.push_back(s--);
        }
    }
    for (std::size_t m = 0; m < order.size(); ++m) {
        const std::string& line = lines[ring[static_cast<std::size_t>(order[m])]];
        const std::string key = FirstField(line);
        const std::string next =
            m + 1 < order.size() ? FirstField(lines[ring[static_cast<std::size_t>(order[m + 1])]]) : std::string();
        DealRec(rs, key, next, DataText(line), tableOpen);
        written = true;
        // Neighbouring records with the same key share one footer, written after the last of them.
        // The footer of the page's last record comes from DispFooter.
        if (!ls.recFooter.empty() && !next.empty() && next != key) AddHtmlLine(ls.recFooter);
    }
    if (!written) WriteForm(rs);
    SetKeyMax(rs, kmax, lastKey, grown);
    if (rs.tableLayout) {
        ShowTableFooter(rs);
        AddHtmlLine("</TBODY></TABLE>");
    }
    DispFooter(rs, pageBreak);
    AddHtmlLine(ls.pageFooter);
    LogLine("End ReadDatafile");
    return true;
}

}  // namespace quillet
