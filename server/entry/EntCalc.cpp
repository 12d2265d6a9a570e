/*
 * Evaluates and checks the items of one record, which live as rows of text columns in the run
 * state. Two passes walk the rows in ascending number and write each result back into its row, so
 * a later item computes with the new values of earlier ones. Both passes use the same evaluation
 * step for calculated and output items; the checking pass first puts input items through the
 * attribute checks. Evaluation also sets the flag that permits column sums, and the checking pass
 * picks up the page title and calendar colour. An adapter class gives the shared check functions
 * read access to the rows.
 */
#include "server/entry/EntCalc.h"

#include <algorithm>
#include <string_view>

#include "platform/fs/Fs.h"
#include "server/entry/EntCommon.h"
#include "server/entry/Tag.h"
#include "shared/core/FileUtil.h"
#include "shared/core/FmConst.h"
#include "shared/core/Hensuu.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/JStr.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "shared/core/WbCommon.h"

namespace quillet {

using namespace std::string_view_literals;
namespace {

// Columns of the server's item rows used here.
constexpr int kColRequired = 12;  // "on": the item must be filled

// The environment reader gives at most this many bytes.
constexpr int kEnvBytes = 100;

// Items count from 1, so the last usable index is one less than the number of rows. Taking the
// smaller limit keeps the loops inside arForm; with no rows at all the result is negative and they
// don't run.
int ItemCount(const TRunState& rs) {
    return std::min(rs.glCount, static_cast<int>(rs.arForm.size()) - 1);
}

// Values of up to 100 bytes pass unchanged. Longer ones go through a buffer with one extra byte
// for the terminating zero, at which the copy back into the string stops.
std::string EnvValue(const TRunState& rs, const std::string& name) {
    std::string v = rs.Env(name);
    if (static_cast<int>(v.size()) > kEnvBytes) {
        std::vector<char> buf(kEnvBytes + 1);
        StrToFixedBuf(v, buf.data(), kEnvBytes);
        v = buf.data();
    }
    return v;
}

}  // namespace

// ---- TRunCheckItems -------------------------------------------------------------

std::string TRunCheckItems::ItemValue(int item) const {
    // A number outside the record's items reads as an empty value instead of reaching past the
    // rows.
    if (item < 1 || item > ItemCount(rs_)) return std::string();
    return DisplayValue(rs_, item);
}

bool TRunCheckItems::FindRelation(const std::string& name, int& item, std::string& value) const {
    // The lookup takes value before item, the reverse of this method's own order.
    return LookupRelation(rs_, name, value, item);
}

std::string TRunCheckItems::ReplaceAllVariable(const std::string& text) const {
    // The leading :: selects the free function; without it the name would find this member.
    return ::ReplaceAllVariable(rs_, text);
}

// ---- Permission and item values -------------------------------------------------

bool KyokaEnzan(const TRunState& rs) {
    for (int i = 1; i <= ItemCount(rs); ++i) {
        // An empty display value also counts as a refusal. Without an item of this attribute the
        // loop runs through and calculation is permitted.
        if (rs.arForm[i][FM_ZOKUSEI] == ATTR_CALC_PERMIT && DisplayValue(rs, i) != "on"sv) {
            LogLine("   不許可");
            return false;
        }
    }
    return true;
}

bool KankyouHensuu(const TRunState& rs, int item, std::string& value) {
    const TArFormData& row = rs.arForm[item];
    // Tested before the attribute, so a pattern's own value goes out as it is, without the
    // escaping given to environment values.
    if (KindOf(row[FM_TYPE]) == KIND_PATTERN) {
        value = row[FM_VALUE];
        return true;
    }
    const std::string& attr = row[FM_ZOKUSEI];
    for (const TZokuseiDef& a : OutputZokuseiTable) {
        // Table entries without a variable name are passed over; the clock attributes are dealt
        // with after the loop.
        if (attr != a.code || a.sub[0] == '\0') continue;
        std::string v = EnvValue(rs, a.sub);
        if (attr == ATTR_PROXY) NumericPrefix(v);
        value = EscapeHtml(v);
        return true;
    }
    // One reading of the clock serves whichever format the attribute selects.
    const TDateTime now = Now();
    if (attr == ATTR_DATE) value = FormatDateTime("yyyy/mm/dd", now);
    else if (attr == ATTR_MONTH_DAY) value = FormatDateTime("mm/dd", now);
    else if (attr == ATTR_MONTH_DAY_TIME) value = FormatDateTime("mm/dd hh:nn", now);
    else if (attr == ATTR_FULL_TIME) value = FormatDateTime("yyyy/mm/dd hh:nn:ss", now);
    else return false;
    return true;
}

bool EnzanCheckEntry(TRunState& rs, int item, std::string& message, std::string& value,
                     const std::string& label) {
    TArFormData& row = rs.arForm[item];
    LogLine("(EntCommon) EnzanCheckEntry value:" + LogSafeValue(rs, item, row[FM_VALUE]) +
            " ItemLabel:" + label);
    value.clear();
    message.clear();
    const bool output = KindOf(row[FM_TYPE]) == KIND_OUTPUT;
    const std::string attr = row[FM_ZOKUSEI];
    // For an output item the environment and the clock come first. Otherwise a designed value with
    // a "$" has its variables replaced, and one without is shown by the normal display rule.
    if (output && !KankyouHensuu(rs, item, value)) {
        value = JPos("$", row[FM_VALUE]) == 0 ? DisplayValue(rs, item) : HenkanLine(rs, row[FM_VALUE]);
    }
    // A refusal is no error: the function returns true with an empty message and skips the checks
    // below. An output keeps the value found above, but a calculated input item comes back empty,
    // and the calculation pass then stores that empty text.
    if (!KyokaEnzan(rs)) {
        rs.calc.summing = false;
        return true;
    }
    rs.calc.summing = true;
    // Outputs are left out unless they are calculated items. Of the other kinds, those with an
    // attribute starting with "3" are left out too, again except for calculated items.
    if ((!output && (attr.empty() || attr[0] != '3')) || attr == ATTR_CALC) {
        // In a record of the list the item's value column is emptied when
        // its designed value names no entry variable; the expression is then
        // the designed value the record engine keeps.
        std::string expression = row[FM_VALUE];
        const std::vector<std::string>& saved = rs.list.savedValue;
        if (expression.empty() && rs.list.inRecord && item < static_cast<int>(saved.size()))
            expression = saved[static_cast<std::size_t>(item)];
        std::string result, why;
        // Success replaces the expression in the row by its result, which is how later items see
        // it: with 3 and 4.5, "$01 + $02" leaves 7.5 in item 3, and "$3*2" in item 4 then gives
        // 15. The row must get its designed value back before it can be calculated for another
        // record.
        if (FieldEnzan(rs, expression, why, result)) {
            row[FM_VALUE] = result;
            value = result;
        } else {
            LogLine("  演算エラー(EnzanCheckEntry) " + why + " " + expression);
            // A "+" joins the texts of its items; any other expression that
            // fails shows the fixed text, never the expression with values.
            if (attr == ATTR_CALC)
                value = JPos("+", expression) > 0 ? ReceiveOutValue(rs, item, expression) : std::string("演算エラー");
        }
    }
    value = JTrim(value);
    // Reports the empty required item but doesn't decide the return value; that rests on the
    // attribute check that follows.
    if (value.empty() && row[kColRequired] == "on"sv)
        MsgError(item, "入力必須 : " + row[FM_VALUE]);
    TRunCheckItems items(rs);
    std::string checkMsg;
    if (CheckOutputZokusei(items, rs.arForm, item, attr, checkMsg, value)) {
        message.clear();
        return true;
    }
    // The space is added even when the label is empty, so messages from the two passes in this
    // file begin with a blank.
    message = label + " " + checkMsg;
    return false;
}

void CalculationPass(TRunState& rs) {
    // The ascending order matters: an expression that refers to a higher-numbered calculated item
    // reads what that row holds before its own turn.
    for (int i = 1; i <= ItemCount(rs); ++i) {
        if (!IsCalcItem(rs.arForm[i])) continue;
        std::string message, value;
        if (EnzanCheckEntry(rs, i, message, value, std::string())) {
            rs.arForm[i][FM_VALUE] = value;
        } else {
            AddHtmlLineBR("演算エラー " + message);
        }
    }
}

bool EntryCheckTextZokusei(TRunState& rs, int item, std::string& message,
                           const std::string& label) {
    TArFormData& row = rs.arForm[item];
    std::string data = JTrim(row[FM_REQ]);
    int related = 0;
    std::string relatedValue;
    // The related item counts only when its number lies within the record. Otherwise `related` is
    // 0 and its value stays empty, so the row accesses further down can test for 0.
    if (TryStrToInt(row[FM_KANREN], related) && related >= 1 && related <= ItemCount(rs))
        relatedValue = rs.arForm[related][FM_REQ];
    else
        related = 0;
    const std::string& attr = row[FM_ZOKUSEI];
    message.clear();
    // An empty input has three outcomes. A hidden item takes its designed value, an optional one
    // fails only for an unknown attribute code, and a required one fails only if it has nothing to
    // display either.
    if (data.empty()) {
        if (row[FM_HIDE] == "on"sv) {
            data = row[FM_VALUE];
            LogLine("   DEFAULT値:" + LogSafeValue(rs, item, data));
        } else if (row[kColRequired] != "on"sv) {
            // An attribute code the Text table does not know (each of its codes has a text).
            if (KindOf(row[FM_TYPE]) == KIND_TEXT && !attr.empty() && GetZokuseiName(KIND_TEXT, attr).empty()) {
                message = label + " Not Found 属性コード  " + attr + ":" + std::to_string(item);
                return false;
            }
        } else if (DisplayValue(rs, item).empty()) {
            message = label + " 入力必須 ";
            return false;
        }
    }
    int n = 0;
    // Wider than the test for `related` above: a nonzero number outside the record still makes the
    // item a related one, and the check then runs with an empty related value.
    const bool relation = TryStrToInt(row[FM_KANREN], n) && n != 0;
    // The attribute check is for Text items with something to check. Memo, radio group and
    // password items leave here, having passed just the test for empty input.
    if (!((relation || !row[kColRequired].empty() || !data.empty()) && KindOf(row[FM_TYPE]) == KIND_TEXT)) {
        LogLine(" not 関連 not 必須 and ブランク");
        return true;
    }
    TRunCheckItems items(rs);
    std::string output;
    TCheckOptions options;
    // A message of the check can quote both values, as in "10 < 11", so a password on either side
    // marks the whole check as secret.
    options.secret = rs.logHidesValues || row[FM_OPTION] == kPasswordOption ||
                     (related != 0 && rs.arForm[related][FM_OPTION] == kPasswordOption);
    if (!CheckText(items, attr, message, output, row[FM_KANREN], relatedValue, data, options)) {
        message = label + " " + message;
        const int code = LastCheckCode();
        // Comparisons with a related item report the error at that item; the remaining codes
        // report it at the item being checked.
        MsgError(code == AttrNumber(ATTR_EQUALS_RELATED) || code == 110 || code == 111 ? related : item, message);
        return false;
    }
    // An empty output means there is no converted form, and the text as entered, blanks included,
    // stays in the column.
    if (!output.empty()) row[FM_REQ] = output;
    return true;
}

bool DealCheck(TRunState& rs, std::string& message) {
    LogLine("■.DealCheck (EntCommon) " + std::to_string(rs.glCount));
    bool result = true;
    // A failing item doesn't end the loop. The rows after it still get their values, and the title
    // and colour are still picked up.
    for (int i = 1; i <= ItemCount(rs); ++i) {
        TArFormData& row = rs.arForm[i];
        const TItemKind kind = KindOf(row[FM_TYPE]);
        bool ok = true;
        std::string msg;
        if (kind == KIND_TEXT || kind == KIND_MEMO || kind == KIND_RDGRP || kind == KIND_PASSWORD) {
            // A value the record or the request brought stays the working
            // value; only an item without one takes its designed value.
            if (row[FM_REQ].empty()) row[FM_REQ] = ParmHenkan(rs, row[FM_VALUE]);
            if (EntryCheckTextZokusei(rs, i, msg, std::string())) {
                LogLine(" OK 扱い...");
                msg.clear();
            } else {
                LogLine(" エラー扱い");
                MsgError(i, msg);
                ok = false;
            }
        }
        // An item can be both input and calculated; its result then replaces the text checked just
        // before.
        if (IsCalcItem(rs.arForm[i])) {
            std::string value;
            if (EnzanCheckEntry(rs, i, msg, value, std::string())) {
                row[FM_REQ] = value;
            } else {
                LogLine("  rt(False)");
                MsgError(i, msg);
                ok = false;
            }
        }
        // Done for failed items too, so a rejected value such as month 14 also ends up in the
        // value column.
        if (!row[FM_REQ].empty()) row[FM_VALUE] = row[FM_REQ];
        // The last filled title item wins, whereas the page colour below keeps the first value it
        // gets, even from an earlier call.
        if (row[FM_ZOKUSEI] == ATTR_TITLE && !row[FM_REQ].empty()) rs.titleValue = row[FM_REQ];
        if (row[FM_ZOKUSEI] == ATTR_BODY_COLOR && !row[FM_REQ].empty() && rs.wb.calPageColor.empty())
            rs.wb.calPageColor = row[FM_REQ];
        if (!ok) {
            result = false;
            // Keeps the first message that isn't empty. `message` is not cleared on entry, so a
            // text passed in by the caller survives a failure and is cleared on success.
            if (message.empty()) message = msg;
        }
    }
    if (result) {
        message.clear();
        LogLine("      DealCheck OK ");
    } else {
        LogLine("◆◆ DealCheck(False):" + message);
    }
    return result;
}

bool TextDecoration(const std::string& text, std::string& prefix, std::string& suffix) {
    prefix.clear();
    suffix.clear();
    // The added ";" closes the last name, so it is cut off like the others and the loop ends with
    // an empty rest.
    std::string rest = text + ";";
    while (!rest.empty()) {
        const std::string piece = GetToken(";", rest);
        // The upper-case copy is for comparing alone; the tags keep the spelling of the input,
        // "Blink" staying "Blink". Names outside the table, such as "x", are dropped and never
        // reach the HTML.
        std::string upper = piece;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
        bool paired = false;
        for (const char* tag : DecorationTagTable)
            if (upper == tag) paired = true;
        if (paired) {
            // A paired tag goes into both strings, while BR and P need no end tag and go into the
            // prefix alone. "br" by itself therefore returns true with an empty suffix.
            prefix += "<" + piece + ">";
            suffix += "</" + piece + ">";
        } else if (upper == "BR"sv || upper == "P"sv) {
            prefix += "<" + piece + ">";
        }
    }
    return !prefix.empty();
}

bool DisplayEntryList(const std::string& folder, std::vector<std::string>& list,
                      std::string& message) {
    LogLine("DisplayEntryList " + folder);
    // When the folder doesn't exist, `list` keeps its former content. An existing folder without
    // data files gives true and an empty list.
    if (!pfs::IsDir(folder)) {
        message = "ディレクトリが見つかりません" + folder;
        return false;
    }
    int count = 0;
    std::vector<std::string> found;
    FindFiles(false, false, AddBackslash(folder) + "*.dat", std::string(), {".dat"}, count, found);
    // Plain byte order, so the result doesn't depend on the order of the search: "a10.dat" comes
    // before "a2.dat", and capitals before small letters.
    std::sort(found.begin(), found.end());
    list = found;
    return true;
}

}  // namespace quillet
