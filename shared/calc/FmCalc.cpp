/*
 * Computes the results of calculated items from the values a THensuuLookup serves. FieldEnzan
 * drives the main path: ConvField strips blanks and puts GetFieldValue's text in place of each
 * "$nn", and the resulting text is parsed and evaluated. ReceiveOutValue is a separate path that
 * adds or joins referenced items without the parser. Nothing is kept between calls; the expression
 * path reports a failure by a false result, while ReceiveOutValue skips a term it cannot use and
 * goes on.
 */
#include "shared/calc/FmCalc.h"

#include "platform/expr/Expr.h"
#include "shared/core/FmConst.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/JStr.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"

namespace {

// The variable number of an item (the column the "+" sums look at).
constexpr int kColNumber = 17;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsCalcItem(const TArFormData& row) {
    const std::string& attr = row[FM_ZOKUSEI];
    switch (KindOf(row[FM_TYPE])) {
        case KIND_LABEL:
        case KIND_TEXT: return attr == ATTR_CALC;
        // Output works by exclusion: an attribute not listed here is evaluated too, so a new
        // attribute that must stay uncalculated has to be added.
        case KIND_OUTPUT:
            return attr != ATTR_LIST_HEADER && attr != ATTR_LIST_FOOTER && attr != ATTR_NONE &&
                   attr != ATTR_NOT_CALCULATED;
        default: return false;
    }
}

std::string GetFieldValue(const THensuuLookup& vars, int n) {
    if (n < 1 || n > vars.ItemCount()) return std::string();
    std::string value = vars.ItemValue(n);
    if (!value.empty() || vars.ServesProgramEntry()) return value;
    const std::string relation = vars.ItemField(n, FM_KANREN);
    // When nothing was replaced, `value` is still empty here, so the raw relation text never
    // reaches an expression.
    if (JPos("%", relation) > 0) {
        bool replaced = false;
        std::string text = ReplaceVariable(vars, relation, replaced);
        return replaced ? text : value;
    }
    int m = 0;
    if (!TryStrToInt(relation, m)) m = 0;
    if (m < 1 || m > vars.ItemCount()) return std::string();
    // One step only: the related item is read with ItemValue, not GetFieldValue, so two items
    // relating to each other cannot loop.
    return vars.ItemValue(m);
}

// With items 1 and 2 holding 10 and 20, "$1 + $2" becomes "$1+$2" and then "10+20". `text` first
// serves as the blank-free working copy and gets the result only at the end.
bool ConvField(const THensuuLookup& vars, const std::string& expression, std::string& text) {
    text.clear();
    const int count = vars.ItemCount();
    for (char c : expression) {
        if (c == ' ') continue;
        text += c;
    }
    std::string out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t dollar = JFind("$", text, pos);
        if (dollar == std::string::npos) {
            out += text.substr(pos);
            break;
        }
        out += text.substr(pos, dollar - pos);
        std::size_t p = dollar + 1;
        int n = 0, digits = 0;
        // At most two digits belong to a reference: "$123" is item 12 followed by a literal 3.
        while (digits < 2 && p < text.size() && IsDigit(text[p])) {
            n = n * 10 + (text[p] - '0');
            ++p;
            ++digits;
        }
        // Item 0 passes this check; GetFieldValue then gives an empty text for it.
        if (digits == 0 || n > count) {
            LogLine("  ConvField: 項目番号がありません " + text.substr(dollar, p - dollar + 1));
            return false;
        }
        out += GetFieldValue(vars, n);
        // Scanning goes on behind the reference in `text`, so a "$" inside an inserted value is
        // not expanded.
        pos = p;
    }
    // Looks at the text after insertion, so a "%" that came in with an item's value also starts
    // the replacement.
    text = JPos("%", out) > 0 ? ReplaceAllVariable(vars, out) : out;
    return true;
}

bool FieldEnzan(const THensuuLookup& vars, const std::string& expression, std::string& message,
                std::string& value) {
    std::string text;
    if (!ConvField(vars, expression, text)) {
        message = "演算エラー";
        LogLine("演算NG");
        return false;
    }
    // Reached by an expression of blanks only, or one whose references all gave empty values.
    if (text.empty()) {
        message = "演算エラー";
        return false;
    }
    pexpr::TParser parser;
    std::string detail;
    if (!parser.SetExpression(text, detail)) {
        message = "演算エラー";
        LogLine("演算NG " + detail);
        return false;
    }
    double result = 0;
    if (!parser.Value(result, detail)) {
        message = "演算エラー";
        LogLine("演算NG " + detail);
        return false;
    }
    value = FloatToStr(result);
    return true;
}

std::string ReceiveOutValue(const THensuuLookup& vars, int item, const std::string& text) {
    if (JPos("+", text) == 0) return text;
    const int count = vars.ItemCount();
    const bool calc = vars.ItemField(item, FM_ZOKUSEI) == ATTR_CALC;
    std::string joined;
    double sum = 0;
    std::string rest = text;
    while (!rest.empty()) {
        std::string piece = GetToken("+", rest);
        const std::size_t dollar = piece.find('$');
        // Everything up to the "$" is dropped, so "$3" and "3" name the same number.
        if (dollar != std::string::npos) piece = piece.substr(dollar + 1);
        int m = 0;
        if (!TryStrToInt(JTrim(piece), m)) continue;
        if (calc) {
            if (m < 1 || m > count) continue;
            const std::string v = vars.ItemValue(m);
            const std::string attr = vars.ItemField(m, FM_ZOKUSEI);
            if (attr == ATTR_REAL) {
                double d = 0;
                if (TryStrToFloat(v, d)) sum += d;
                else LogLine("   ERROR " + v);
            } else if (attr == ATTR_INTEGER) {
                int n = 0;
                if (TryStrToInt(v, n)) sum += n;
                else LogLine("   ERROR " + v);
            } else {
                joined += v;
            }
        } else {
            for (int i = 1; i <= count; ++i) {
                // Here `m` is a variable number, not an item number, so several items can match
                // and are joined in item order. The comparison is textual: "$03" finds a column
                // holding "3", not one holding "03".
                if (vars.ItemField(i, kColNumber) == std::to_string(m) &&
                    KindOf(vars.ItemField(i, FM_TYPE)) != KIND_OPTION && vars.ItemField(i, FM_HIDE) != "on")
                    joined += vars.ItemField(i, FM_VALUE);
            }
        }
    }
    // Joined text displaces the sum: a real 1.5, an integer 2 and a text "kg" give "kg", without
    // the text "3.5". If no term contributed, the result is "0".
    return !joined.empty() ? joined : FloatToStr(sum);
}

