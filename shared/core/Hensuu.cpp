/*
 * Expands variables in text, reading their values through the caller's THensuuLookup and keeping
 * no state between calls. System variables pass through HenkanLine, which pairs the names in
 * SystemVariableTable with GetPublicValue; SystemHensuu feeds it word by word, and ParmHenkan runs
 * it before resolving item numbers such as $3. Named variables take a separate path:
 * ReplaceVariable substitutes one, ReplaceAllVariable sweeps repeatedly within bounds, and
 * VariableByNumber goes by position. The other functions look up items or prepare small pieces of
 * text.
 */
#include "shared/core/Hensuu.h"

#include <utility>

#include "shared/core/DateTime.h"
#include "shared/core/FmConst.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/JStr.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"

// Already markup, so GetPublicValue returns it without HtmlEscape.
const char* const kVersionBanner =
    "<a href=\"https://www.kelvodra.example/\"><i><big>Kelvodra</big></i></a>";

// The number is the 1-based position in SystemVariableTable, so the cases must follow that table's
// order. In the date formats "nn" is minutes and "mm" the month. A number without a case gives an
// empty text, which makes HenkanLine delete the name.
std::string GetPublicValue(const THensuuLookup& vars, int number) {
    switch (number) {
        case 1: return FormatDateTime("yyyy/mm/dd-hh:nn:ss", Now());
        case 2: return FormatDateTime("hh:nn:ss", Now());
        case 3: return FormatDateTime("hh:nn", Now());
        case 4: return FormatDateTime("mm/dd hh:nn", Now());
        case 5: return FormatDateTime("yyyy/mm/dd", Now());
        case 6: return FormatDateTime("yyyy", Now());
        case 7: return FormatDateTime("yymmdd", Now());
        case 9: return vars.ProgramEntry();
        case 10: return HtmlEscape(vars.LinkEntry());
        case 11: return HtmlEscape(vars.User());
        case 13: return HtmlEscape(ReferrerFolder(vars));
        case 14: {
            std::string proxy = vars.Env("HTTP_X_FORWARDED_FOR");
            // The result is ignored because a non-numeric start already empties proxy.
            NumericPrefix(proxy);
            return HtmlEscape(proxy);
        }
        case 15: return "Kelvodra ";
        case 16: return kVersionBanner;
        case 18: return vars.Title();
        case 25: return FormatDateTime("mm", Now());
        case 26: return FormatDateTime("dd", Now());
        case 28: return HtmlEscape(vars.RecordKey());
        default: return std::string();  // $COOKIE, $AUTO, $HIDDEN, $DTFILE, $REMOTE, ...
    }
}

// Makes one pass in table order and replaces the first occurrence of each name. An inserted value
// becomes part of the text searched for later names.
std::string HenkanLine(const THensuuLookup& vars, const std::string& text) {
    LogDetail("  .HenkanLine:");
    // Every system variable starts with "$", a byte no double-byte
    // character holds.
    if (text.find('$') == std::string::npos) {
        LogDetail("      End(HenkanLine):");
        return text;
    }
    std::string out = text;
    for (int n = 1; n <= kSystemVariableCount; ++n) {
        const std::string name = SystemVariableTable[n - 1];
        if (JPos(name, out) == 0) continue;
        std::string rest = out;
        std::string before = GetToken(name, rest);
        out = before + GetPublicValue(vars, n) + rest;
    }
    LogDetail("      End(HenkanLine):");
    return out;
}

namespace {

// Converts one word. $HIDDEN has to return early, since HenkanLine would replace it with an empty
// text; its relation is used just for the log.
std::string ConvWord(const THensuuLookup& vars, const std::string& word,
                     const std::string& relation) {
    if (JPos("%\"", word) > 0) {
        LogLine(" 変換対象外(ConvSystemHensuu):");
        return word;
    }
    if (word == "$COOKIE") return std::string();
    if (word == "$HIDDEN") {
        std::string rel = relation;
        CutThrough("%", rel);
        LogLine("  SysHidden " + rel);
        return word;
    }
    return HenkanLine(vars, word);
}

}  // namespace

// Cuts out the part from the first "$" to the next "<", so that ConvWord's whole-word tests still
// work next to a tag: "x$COOKIE<br" becomes "x<br". What follows that "<" is copied unconverted.
std::string ConvSystemHensuu(const THensuuLookup& vars, const std::string& word,
                             const std::string& relation) {
    std::size_t dollar = JFind("$", word);
    if (dollar != std::string::npos && JFind("<", word) != std::string::npos) {
        std::string before = word.substr(0, dollar);
        std::string after = word.substr(dollar + 1);
        std::size_t lt = JFind("<", after);
        if (lt != std::string::npos)
            return before + ConvWord(vars, "$" + after.substr(0, lt), relation) + "<" + after.substr(lt + 1);
        return before + ConvWord(vars, "$" + after, relation);
    }
    return ConvWord(vars, word, relation);
}

// Appends to output, with a blank between words and before the first one if output already holds
// text. The loop runs at least once, so an empty text still counts as one empty word.
void SystemHensuu(const THensuuLookup& vars, const std::string& text, const std::string& relation,
                  std::string& output) {
    std::string rest = text;
    bool first = true;
    do {
        std::string word = GetToken(" ", rest);
        std::string conv = ConvSystemHensuu(vars, word, relation);
        if (!(first && output.empty())) output += " ";
        output += conv;
        first = false;
    } while (!rest.empty());
}

// Resolves system variables first, then one item number: with n = 12, "a$12b" becomes "a", the
// value of item 12, "b". If no usable number follows the "$", the text comes back with its system
// variables already replaced.
std::string ParmHenkan(const THensuuLookup& vars, const std::string& text) {
    if (JPos("$", text) == 0) return text;
    std::string h = HenkanLine(vars, text);
    std::size_t dollar = JFind("$", h);
    if (dollar == std::string::npos) return h;
    std::size_t d = dollar + 1;
    while (d < h.size() && h[d] >= '0' && h[d] <= '9') ++d;
    // The text itself stays out of the log: it may be a stored password.
    int n = 0;
    if (d == dollar + 1 || !TryStrToInt(h.substr(dollar + 1, d - dollar - 1), n)) {
        LogLine("      ERROR(ParmHenkan)");
        return h;
    }
    return h.substr(0, dollar) + vars.ItemValue(n) + h.substr(d);
}

// ParmHenkan resolves one item number per call, so the text is cut before each "$": "x$1,$2" is
// handled as "x", "$1," and "$2".
std::string ParmhenkanAll(const THensuuLookup& vars, const std::string& text) {
    std::size_t dollar = JFind("$", text);
    if (dollar == std::string::npos) return text;
    std::string out = text.substr(0, dollar);
    while (dollar != std::string::npos) {
        std::size_t next = JFind("$", text, dollar + 1);
        std::string seg = text.substr(dollar, next == std::string::npos ? std::string::npos : next - dollar);
        out += ParmHenkan(vars, seg);
        dollar = next;
    }
    return out;
}

// Replaces the first occurrence of one variable. An empty value leaves the text alone and replaced
// false, whereas an excluded text comes back unchanged with replaced true.
std::string ReplaceVariable(const THensuuLookup& vars, const std::string& text, bool& replaced) {
    replaced = false;
    if (text.empty()) return text;
    if (JPos("%\"", text) > 0) {
        LogLine("変換対象外:");
        replaced = true;
        return text;
    }
    int best = -1;
    std::string name;
    for (int k = 0; k < vars.VariableCount(); ++k) {
        std::string candidate = vars.VariableName(k);
        if (candidate.empty() || JPos(candidate, text) == 0) continue;
        // The longest name wins, so %AB is not mistaken for %A followed by "B"; equal lengths keep
        // the lower index.
        if (best < 0 || candidate.size() > name.size()) {
            best = k;
            name = std::move(candidate);
        }
    }
    if (best < 0) return text;
    const std::string value = vars.VariableValue(best);
    if (value.empty()) return text;
    std::size_t at = JFind(name, text);
    replaced = true;
    return text.substr(0, at) + value + text.substr(at + name.size());
}

namespace {

// One marker's sweeps; false when a bound stopped them.
bool VariableSweeps(const THensuuLookup& vars, const std::string& marker, std::string& text) {
    // Values may bring in further names, hence the repeated sweeps. The bounds end the case where
    // a value contains its own name, and are checked between sweeps, so one sweep can still pass
    // the size limit.
    for (int sweep = 0; JPos(marker, text) > 0; ++sweep) {
        if (sweep >= kMaxVariableSweeps || text.size() > kMaxVariableText) return false;
        bool any = false;
        for (int k = 0; k < vars.VariableCount(); ++k) {
            const std::string name = vars.VariableName(k);
            if (name.empty()) continue;
            std::size_t at = JFind(name, text);
            if (at == std::string::npos) continue;
            const std::string value = vars.VariableValue(k);
            text = text.substr(0, at) + value + text.substr(at + name.size());
            any = true;
        }
        // The marker is ordinary text here, as in "50%", so this counts as finished.
        if (!any) break;
    }
    return true;
}

}  // namespace

std::string ReplaceAllVariable(const THensuuLookup& vars, const std::string& text) {
    std::string out = text;
    bool whole = VariableSweeps(vars, "%", out);
    // The call stands left of && so that the "$" sweeps run even after the "%" sweeps hit a bound.
    whole = VariableSweeps(vars, "$", out) && whole;
    if (!whole) LogLine(" ReplaceAllVariable: 置換回数の上限で打ち切り");
    return out;
}

// Tries two digits before one: "%12" means variable 12, "%5x" variable 5 followed by "x". If 12 is
// out of range it fails without retrying as 1. On failure result is untouched.
bool VariableByNumber(const THensuuLookup& vars, const std::string& text, std::string& result) {
    std::size_t pct = JFind("%", text);
    if (pct == std::string::npos) return false;
    const std::string after = text.substr(pct + 1);
    int n = 0;
    std::size_t digits = 0;
    // The separate digit test rejects a sign or blank that the conversion might accept.
    if (after.size() >= 2 && TryStrToInt(after.substr(0, 2), n) && after[0] >= '0' && after[0] <= '9') {
        digits = 2;
    } else if (!after.empty() && after[0] >= '0' && after[0] <= '9') {
        n = after[0] - '0';
        digits = 1;
    } else {
        return false;
    }
    if (n < 1 || n > vars.VariableCount()) return false;
    const std::string value = vars.VariableValue(n - 1);
    result = text.substr(0, pct) + value + after.substr(digits);
    return true;
}

// A nonzero number sets item yet returns false, so callers must look at item as well. Otherwise
// the first item whose relation is "%" plus the reference wins; without a match, value and item
// keep their contents.
bool LookupRelation(const THensuuLookup& vars, const std::string& reference, std::string& value,
                    int& item) {
    if (!reference.empty() && reference[0] == '%') return false;
    int n = 0;
    if (TryStrToInt(reference, n) && n != 0) {
        item = n;
        return false;
    }
    const std::string rel = "%" + reference;
    for (int i = 1; i <= vars.ItemCount(); ++i) {
        if (vars.ItemField(i, FM_KANREN) == rel) {
            item = i;
            value = vars.ItemValue(i);
            return true;
        }
    }
    return false;
}

// The first item with the tag level attribute decides; 4 applies when there is none or its value
// is not a number.
int GetKinshiTagLevel(const THensuuLookup& vars) {
    LogLine(".GetKinshiTagLevel");
    int level = 4;
    for (int i = 1; i <= vars.ItemCount(); ++i) {
        if (vars.ItemField(i, FM_ZOKUSEI) == ATTR_TAG_LEVEL) {
            const std::string value = vars.ItemField(i, FM_VALUE);
            LogLine("禁止タグレベル " + value);
            if (!TryStrToInt(value, level)) level = 4;
            break;
        }
    }
    LogLine("  ==> " + std::to_string(level));
    return level;
}

// Blanks between "<" and ">" stay, as they separate attributes. A "<" that is never closed
// protects the rest of the text.
std::string ConvSpaceToNBSP(const std::string& text) {
    std::string out;
    bool inTag = false;
    for (char c : text) {
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        if (c == ' ' && !inTag) out += "&nbsp;";
        else out += c;
    }
    return out;
}


// Drops the last slash and what follows: "x/dir/page" gives "x/dir". Without a slash the result is
// empty.
std::string ReferrerFolder(const THensuuLookup& vars) {
    const std::string ref = vars.Env("HTTP_REFERER");
    std::size_t slash = ref.rfind('/');
    if (slash == std::string::npos) return std::string();
    return ref.substr(0, slash);
}

// Tests just the part before the first dot, or the whole text if there is none. "12.abc" is kept
// in full; "unknown" is cleared.
bool NumericPrefix(std::string& text) {
    std::string head = text.substr(0, text.find('.'));
    int v;
    if (TryStrToInt(head, v)) return true;
    text.clear();
    return false;
}
