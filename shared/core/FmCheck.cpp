/*
 * Checks one form value at a time against a numeric attribute code and words the refusal.
 * CheckText settles the related value, picks a routine by the code and then applies the range
 * options to a value that passed. The routines return true to accept; several convert the text to
 * half width for the test only, so output receives the value as it was given. CheckOutputZokusei
 * is a separate way in for output attributes: it expands variables, checks dates with the same era
 * helpers and writes amounts back into the form row.
 */
#include "shared/core/FmCheck.h"

#include <cstdio>

#include "shared/core/CharType.h"
#include "shared/core/FmConst.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/JStr.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "shared/core/ZenHan.h"
#include "shared/core/ZynDate.h"

namespace {

// The code of the latest CheckText call, or 0 when that code was no number. The next call
// overwrites it, so LastCheckCode must be read before then.
int gLastCheckCode = 0;

// Message collection: nothing in these programs turns it on.
constexpr bool kMsgCollect = false;

bool MaskIn(int mask, std::initializer_list<int> allowed) {
    for (int a : allowed)
        if (mask == a) return true;
    return false;
}

bool Refuse(const std::string& label, const std::string& value, std::string& message) {
    message = FormatCheckError(label, value);
    return false;
}

// ---- One routine per code ----------------------------------------------------

bool CheckShiteichi(const TFmCheckItems& items, const std::string& value,
                    const std::string& kanren, std::string& message) {
    if (value == kanren) return true;
    int n = 0;
    // An integer kanren may also name an item: with "12", both the text "12" and the value of item
    // 12 are accepted.
    if (TryStrToInt(kanren, n) && value == items.ItemValue(n)) return true;
    message = FormatCheckError("指定値以外", value + " <> " + kanren);
    return false;
}

bool CheckJissuu(const std::string& value, std::string& message) {
    double d = 0;
    if (TryStrToFloat(ZenToHan(value, kZhAscii), d)) return true;
    return Refuse("Not 実数", value, message);
}

bool CheckSeisuu(const std::string& value, std::string& message) {
    int n = 0;
    if (TryStrToInt(ZenToHan(value, kZhAscii), n)) return true;
    return Refuse("Not 整数", value, message);
}

// <0, 0, >0 as value compares with kanren: as numbers when both are
// numbers (half width), else in byte order.
int CompareBound(const std::string& value, const std::string& kanren) {
    double a = 0, b = 0;
    // Both sides must parse for a comparison as numbers: "10" is then greater than "9", while in
    // byte order it would come first.
    if (TryStrToFloat(ZenToHan(value, kZhAscii), a) &&
        TryStrToFloat(ZenToHan(kanren, kZhAscii), b))
        return a < b ? -1 : (a > b ? 1 : 0);
    return value.compare(kanren);
}

bool CheckMin(const std::string& value, const std::string& kanren, std::string& message) {
    // The value may be at most kanren: 5 against 3 is refused with "3 < 5". An empty side leaves
    // nothing to compare and passes. CheckMax is the mirror of this.
    if (value.empty() || kanren.empty() || CompareBound(value, kanren) <= 0) return true;
    message = FormatCheckError("最小値", kanren + " < " + value);
    return false;
}

bool CheckMax(const std::string& value, const std::string& kanren, std::string& message) {
    if (value.empty() || kanren.empty() || CompareBound(value, kanren) >= 0) return true;
    message = FormatCheckError("最大値", kanren + " > " + value);
    return false;
}

bool CheckIntRange(const std::string& value, int low, int high, const char* label,
                   std::string& message) {
    int n = 0;
    if (TryStrToInt(value, n) && n >= low && n <= high) return true;
    return Refuse(label, value, message);
}

bool CheckDate(const std::string& value, const char* label, std::string& message) {
    TDateTime d = 0;
    if (TryStrToDate(value, d)) return true;
    return Refuse(label, value, message);
}

bool CheckMask(const std::string& value, std::initializer_list<int> allowed, const char* label,
               std::string& message) {
    // The mask must equal a listed value as a whole; it is not tested bit by bit. 144 is 128 + 16
    // and passes code 402, which lists it, but not 401, which allows only 16.
    if (MaskIn(CharTypeMask(ZenToHan(value, kZhAscii)), allowed)) return true;
    return Refuse(label, value, message);
}

bool CheckEikigou(const std::string& value, std::string& message) {
    return CheckMask(value, {4, 12, 16, 20, 24, 28, 136, 144, 152}, "Not 英記号", message);
}

bool CheckSuujiHyphen(const std::string& value, std::string& message) {
    // Only the characters are judged, not their arrangement: "--1" passes, and so does an empty
    // text.
    for (char c : ZenToHan(value, kZhAscii))
        if (!((c >= '0' && c <= '9') || c == '-')) return Refuse("Not 数字ハイフン", value, message);
    return true;
}

bool CheckMailAddress(const std::string& value, std::string& message) {
    if (value.empty()) return true;
    const std::string half = ZenToHan(value, kZhBoth);
    const int at = JPos("@", half);
    // Counted from 1, the "@" must be third or later with two characters after it: "ab@cd" gives 3
    // and 5 - 3 = 2, just enough, while "a@bcd" is refused.
    if (at >= 3 && JLength(half) - at >= 2) return true;
    return Refuse("Not メール・アドレス", value, message);
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return JLowerCase(text.substr(0, prefix.size())) == prefix;
}

bool CheckURL(const std::string& value, std::string& message) {
    if (JLowerCase(value) == "http://") return true;
    if (JLength(value) <= 9) return Refuse("Not URL", value, message);
    const std::string half = ZenToHan(value, kZhAscii);
    std::string ignored;
    // CheckEikigou words its own refusal; that text is dropped so that each failure here reads
    // "Not URL".
    if (CheckEikigou(value, ignored) &&
        (StartsWithNoCase(half, "http") || StartsWithNoCase(half, "//")))
        return true;
    LogLine("     Not URL (Eikigou)");
    return Refuse("Not URL", value, message);
}

bool CheckHiragana(const std::string& value, std::string& message) {
    const char* p = value.c_str();
    const char* end = p + value.size();
    while (p < end) {
        const unsigned code = JCharCode(p);
        const bool ok = (code >= 0x829E && code <= 0x82F1) || code == ' ' ||
                        code == kJFullWidthSpace;
        if (!ok || JNextChar(p) == 0) return Refuse("Not ひらがな", value, message);
    }
    return true;
}

bool CheckKatakana(const std::string& value, std::string& message) {
    // Half-width kana are widened first, the opposite of the other mask checks, so both widths are
    // judged by the same masks.
    if (MaskIn(CharTypeMask(HanToZen(value, kZhKana)), {0x4100, 0x4102, 0x4300})) return true;
    return Refuse("Not カタカナ", value, message);
}

// Cuts the text at "年", "月" and "日" in turn.
void CutYMD(std::string text, std::string& y, std::string& m, std::string& d) {
    // Each GetToken takes the part before its mark and leaves the rest in text, so the marks must
    // come in this order: "60年4月1日" gives 60, 4 and 1.
    GetToken("年", text, y);
    GetToken("月", text, m);
    GetToken("日", text, d);
}

}  // namespace

std::string FormatCheckError(const std::string& label, const std::string& data) {
    return "エラー " + label + " : " + data;
}

int LastCheckCode() { return gLastCheckCode; }

namespace {

// The range check of TandokuHanniCheck; the log shows `shown` for the value.
bool HanniCheck(const std::string& value, const std::string& options, std::string& message,
                const std::string& shown) {
    LogLine(".TandokuHanniCheck :" + shown + " " + options);
    std::string rest = options;
    int v = 0, bound = 0;
    // A value that is no integer, such as "3.5", is not held to either bound and passes.
    const bool valueIsInt = TryStrToInt(value, v);
    // In "$MAX=10;$MIN=1" the maximum ends at ";" and the minimum is sought in what remains, so
    // $MAX comes first when both are given. 11 is refused with "11:" and 0 with "0/1"; 10 and 1
    // pass.
    if (CutThrough("$MAX=", rest)) {
        std::string max;
        GetToken(";", rest, max);
        if (valueIsInt && TryStrToInt(max, bound) && v > bound) {
            message = FormatCheckError("範囲外", value + ":");
            return false;
        }
    }
    if (CutThrough("$MIN=", rest)) {
        if (valueIsInt && TryStrToInt(rest, bound) && v < bound) {
            message = FormatCheckError("範囲外", value + "/" + rest);
            return false;
        }
    }
    return true;
}

}  // namespace

bool TandokuHanniCheck(const std::string& value, const std::string& options,
                       std::string& message) {
    return HanniCheck(value, options, message, value);
}

bool CheckWareki(int era, int eraYear, int month, int day, TDateTime& date) {
    LogLine("CheckWareki");
    TZynDate zd;
    // Seireki is used as the Western year only once the era date has been accepted.
    if (zd.CheckWareki(era, eraYear, month, day) != kZdValid) return false;
    // Three ints take at most 33 characters; with two slashes and the final zero that is 36,
    // within the 48.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d/%d/%d", zd.Seireki, month, day);
    return TryStrToDate(buf, date);
}

bool CheckWareki2(const std::string& value, std::string& message) {
    LogLine(".CheckWareki2 ");
    std::string letter = JCopy(value, 1, 1);
    // Only a single-byte letter is raised, so "s60.4.1" is read like "S60.4.1" and then split at
    // the dots.
    if (letter.size() == 1 && letter[0] >= 'a' && letter[0] <= 'z') letter[0] -= 'a' - 'A';
    int era = 0;
    for (int e = 1; e <= kEraCount; ++e)
        if (letter == EraInfo(e)->letter) era = e;
    if (era == 0) return Refuse("元号", value, message);
    std::string rest = value.substr(letter.size());
    std::string ys, ms, ds;
    GetToken(".", rest, ys);
    GetToken(".", rest, ms);
    GetToken(".", rest, ds);
    int y = 0, m = 0, d = 0;
    TDateTime date = 0;
    if (TryStrToInt(ys, y) && TryStrToInt(ms, m) && TryStrToInt(ds, d) &&
        CheckWareki(era, y, m, d, date))
        return true;
    if (value != "昭和年月日" && value != "年月日") message = FormatCheckError("Not 和暦", value);
    return false;
}

int EraIndex(const std::string& name) {
    for (int e = 1; e <= kEraCount; ++e)
        if (name == EraInfo(e)->name) return e;
    return 0;
}

bool CheckWarekiStr(const std::string& text, TDateTime& date) {
    LogLine("CheckWarekiStr ");
    // An era name is taken as two characters. The cut below uses their byte length, so "昭和60年4月1日"
    // leaves "60年4月1日" for CutYMD.
    const std::string head = JCopy(text, 1, 2);
    const int era = EraIndex(head);
    if (era == 0) {
        LogLine("  ERROR 元号 " + head);
        return false;
    }
    std::string ys, ms, ds;
    CutYMD(text.substr(head.size()), ys, ms, ds);
    int y = 0, m = 0, d = 0;
    if (!TryStrToInt(ys, y) || !TryStrToInt(ms, m) || !TryStrToInt(ds, d)) {
        LogLine(" error day  ");
        return false;
    }
    return CheckWareki(era, y, m, d, date);
}

bool CheckYMDFormat(const std::string& text) {
    LogLine(".CheckYMDFormat ");
    if (text.empty()) return true;
    std::string y, m, d;
    CutYMD(text, y, m, d);
    TDateTime dt = 0;
    return TryStrToDateTime(y + "/" + m + "/" + d, dt);
}

bool CheckText(const TFmCheckItems& items, const std::string& code, std::string& message,
               std::string& output, std::string fmKanren, std::string kanren,
               const std::string& value, const TCheckOptions& options) {
    const bool desktop = options.form == TCheckForm::Desktop;
    int c = 0;
    const bool numeric = TryStrToInt(code, c);
    // The values of password items never reach the log.
    const bool secret = options.secret || (numeric && IsSecretItem(std::to_string(c)));
    const auto shown = [secret](const std::string& text) {
        return secret ? "<" + std::to_string(text.size()) + " bytes>" : text;
    };
    LogLine("(FmCheck).CheckText(code:" + code + ";str:" + shown(value) + ";kanren:" + shown(kanren) +
            ";fmKanren:" + fmKanren + ")");
    message.clear();
    int n = 0;
    // Outside the desktop form, a relation that is no nonzero number and does not begin with "%"
    // is looked up. If found, its item number and value replace fmKanren and kanren; if not,
    // fmKanren stays as given, so options such as "$MAX=10" still reach HanniCheck.
    if (!desktop && !fmKanren.empty() && fmKanren[0] != '%' && !(TryStrToInt(fmKanren, n) && n != 0)) {
        int item = 0;
        std::string related;
        if (items.FindRelation(fmKanren, item, related)) {
            fmKanren = std::to_string(item);
            kanren = related;
            LogLine(" PerValue(kanren) :" + shown(kanren) + "  fmKanren:" + fmKanren + " ");
        }
    }
    output.clear();
    // Without a numeric code the form decides: the desktop refuses, while other forms accept with
    // output left empty, and for an empty code without a message.
    if (!numeric) {
        if (desktop || !code.empty()) message = "Error CheckText Code : " + code;
        LogLine(" error code");
        gLastCheckCode = 0;
        return !desktop;
    }
    gLastCheckCode = c;
    bool ok = true;
    // The desktop table has no related-value equality check.
    switch (desktop && c == AttrNumber(ATTR_EQUALS_RELATED) ? -1 : c) {
        case AttrNumber(ATTR_PLAIN): case AttrNumber(ATTR_TEXT_OLD): case AttrNumber(ATTR_PASSWORD_WIDE):
        case AttrNumber(ATTR_HIDDEN): case AttrNumber(ATTR_PASSWORD): case 200: case 300:
        case 901: case 902: case 903: case 905:
        case 350: case 710:
            // These codes put no condition on the text itself, but it still goes through the range
            // check at the end.
            break;
        case AttrNumber(ATTR_EQUALS_RELATED): ok = CheckShiteichi(items, value, kanren, message); break;
        case 100: ok = CheckJissuu(value, message); break;
        case 101: ok = CheckSeisuu(value, message); break;
        case 110: ok = CheckMin(value, kanren, message); break;
        case 111: ok = CheckMax(value, kanren, message); break;
        case 301: ok = CheckWareki2(value, message); break;
        case 310: ok = CheckDate(value, "日付エラー　(yy/mm/dd)", message); break;
        case 311: ok = CheckDate(value, "日付エラー　(yyyy/mm/dd)", message); break;
        case 330: ok = CheckIntRange(value, 1868, 2100, "年（西暦）", message); break;
        case 331: ok = CheckIntRange(value, 1, 12, "月", message); break;
        case 332: ok = CheckIntRange(value, 1, 31, "日", message); break;
        case 400: ok = CheckMask(value, {136}, "Not 数字", message); break;
        case 401: ok = CheckMask(value, {16}, "Not 英字", message); break;
        case 402: ok = CheckMask(value, {16, 24, 136, 144, 152}, "Not 英数", message); break;
        case 403: ok = CheckEikigou(value, message); break;
        case 404: ok = CheckSuujiHyphen(value, message); break;
        case 600: ok = CheckMailAddress(value, message); break;
        case 610: ok = CheckURL(value, message); break;
        case 711: ok = CheckHiragana(value, message); break;
        case 712: ok = CheckKatakana(value, message); break;
        default:
            // An unknown code is accepted and skips the range check, yet message is filled.
            // Callers must therefore go by the return value, not by an empty message.
            message = "    ● 属性該当なし : " + code;
            LogLine(message);
            output = value;
            return true;
    }
    if (!ok) {
        LogLine(" CheckText False");
        return false;
    }
    // Set before the range check, so a value out of range is refused but still stands in output;
    // one refused by its routine leaves output empty.
    output = value;
    return HanniCheck(output, fmKanren, message, shown(output));
}

bool CheckOutputZokusei(const TFmCheckItems& items, TArForm& arForm, int index,
                        const std::string& code, std::string& message,
                        const std::string& rawValue) {
    LogLine("CheckOutputZokusei[" + std::to_string(index) + "]  属性:" + code + " Data:" + rawValue);
    // Variables are expanded first, so the checks judge the resulting text. message is written
    // only on a refusal and is not cleared otherwise.
    const std::string value = items.ReplaceAllVariable(rawValue);
    TDateTime dt = 0;
    if (code == ATTR_ERA_DATE) {
        if (CheckWarekiStr(value, dt)) {
            LogLine("  " + DateToStr(dt));
            return true;
        }
        if (value == "昭和年月日" || value == "年月日") return true;
        message = FormatCheckError("Not 和暦", value);
        return false;
    }
    if (code == ATTR_DATE || code == ATTR_DATE_WEEKDAY) {
        const bool row = index >= 0 && index < static_cast<int>(arForm.size());
        // The unfilled "年月日" passes here only when the form row exists and its FM_LINK is empty;
        // otherwise it must parse like any date.
        if (code == ATTR_DATE_WEEKDAY && row && arForm[index][FM_LINK].empty() && value == "年月日")
            return true;
        if (TryStrToDateTime(value, dt) || CheckYMDFormat(value)) return true;
        message = FormatCheckError("Not 西暦", value);
        return false;
    }
    if (code == ATTR_AMOUNT) {
        // This check also changes the form: the row's FM_REQ receives the result of AddKanma. An
        // index outside the form skips the store and still passes.
        if (index >= 0 && index < static_cast<int>(arForm.size()))
            arForm[index][FM_REQ] = AddKanma(value);
        return true;
    }
    return true;
}

void MsgError(int index, const std::string& text) {
    if (!kMsgCollect) return;
    LogLine("  ●  MsgError [" + std::to_string(index) + "]:" + text);
}
