/*
 * Translates between the keywords, codes and display texts of item kinds and their attributes by
 * scanning constant tables, and answers yes-or-no questions built on those lookups. The predicates
 * turn a keyword into its kind through KindOf first, then test the kind together with the
 * attribute or file column. Both directions of the attribute lookup take their rows from
 * ZokuseiTableOf, so a new table has to be entered there. A scan that finds no row yields code 0
 * or an empty text. The only state kept is a list of keyword views built on first use.
 */
#include "shared/core/ItemKinds.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/core/SysRoot.h"

namespace {

void Log(const std::string& text) { LogLine(text); }

// The row count is deduced from the array, so it follows the table when rows are added. The result
// points at the rows without copying them.
template <std::size_t N>
TZokuseiTable Table(const TZokuseiDef (&rows)[N]) {
    return TZokuseiTable{rows, static_cast<int>(N)};
}

}  // namespace

// ---- Kinds ------------------------------------------------------------------------

TItemKind KindOf(std::string_view keyword) {
    // Views compare their sizes first: most names are passed over without a byte compared.
    static const auto kKeywords = [] {
        // Built once, on the first call, in the order of KindTable, so one index serves both
        // arrays. The views refer to the table's own characters.
        std::array<std::string_view, kKindCount> keywords{};
        for (int i = 0; i < kKindCount; ++i) keywords[i] = KindTable[i].keyword;
        return keywords;
    }();
    for (int i = 0; i < kKindCount; ++i)
        if (keyword == kKeywords[i]) return KindTable[i].kind;
    // "Password" is matched apart from the table, so GetTypeName and GetTypeFromName, which scan
    // only the table, do not get it from here.
    return keyword == "Password" ? KIND_PASSWORD : KIND_NONE;
}

int GetTypeNumber(const std::string& kind) {
    // The enumerator's value is itself the kind code, so the two numberings must stay equal. The
    // two kinds set to 0 here are still told apart by KindOf.
    const TItemKind k = KindOf(kind);
    return k == KIND_LABELTX || k == KIND_PASSWORD ? 0 : k;
}

bool GetTypeName(const std::string& keyword, int& code, std::string& display) {
    for (const TKindDef& k : KindTable) {
        if (keyword == k.keyword) {
            display = k.display;
            code = StrToIntDef(k.code, 0);
            return true;
        }
    }
    // Both outputs are reset so that a caller who ignores the result does not go on with values of
    // an earlier lookup.
    code = 0;
    display.clear();
    Log("■ Error GetTypeName " + keyword);
    return false;
}

int GetTypeFromName(const std::string& display, std::string& keyword) {
    for (const TKindDef& k : KindTable) {
        if (display == k.display) {
            keyword = k.keyword;
            return StrToIntDef(k.code, 0);
        }
    }
    // Unlike GetTypeName, a miss is not logged; the empty keyword and code 0 are the only signs.
    keyword.clear();
    return 0;
}

void SetupDisplay(TComboItems& combo, bool all) {
    combo.Clear();
    for (const TKindDef& k : KindTable) {
        // Skipped rows make the box's positions differ from the table's, so a choice must be
        // turned back by its text, as GetTypeFromName does, and not by its index.
        if (k.kind == KIND_SYSTEM || k.kind == KIND_LABELTX) continue;
        if (!all && (k.kind == KIND_LABEL || k.kind == KIND_SUBMIT || k.kind == KIND_RADIO ||
                     k.kind == KIND_OPTION || k.kind == KIND_PATTERN || k.kind == KIND_MODULE))
            continue;
        combo.Add(k.display);
    }
    combo.SetItemIndex(0);
}

// ---- Attributes -------------------------------------------------------------------

TZokuseiTable ZokuseiTableOf(int kind) {
    // Kinds without a case get a null row pointer with count 0, so callers must look at the count
    // before they read a row.
    switch (kind) {
        case KIND_LABEL: return Table(LabelZokuseiTable);
        case KIND_TEXT: return Table(TextZokuseiTable);
        case KIND_MEMO: return Table(MemoZokuseiTable);
        case KIND_SUBMIT: return Table(SubmitZokuseiTable);
        case KIND_RADIO: return Table(RadioZokuseiTable);
        case KIND_CHECK: return Table(CheckZokuseiTable);
        case KIND_IMAGE: return Table(ImageZokuseiTable);
        case KIND_SELECT: return Table(SelectZokuseiTable);
        case KIND_OPTION: return Table(OptionZokuseiTable);
        case KIND_OUTPUT: return Table(OutputZokuseiTable);
        case KIND_RDGRP: return Table(RdGrpZokuseiTable);
        default: return TZokuseiTable{nullptr, 0};
    }
}

void GetZokuseiName(int kind, const std::string& code, std::string& text) {
    // Clearing first makes every path without a match return an empty text. It also means `code`
    // must not be the same string as `text`.
    text.clear();
    if (kind == KIND_PATTERN || kind == KIND_MODULE) {
        text = code;
        return;
    }
    const TZokuseiTable t = ZokuseiTableOf(kind);
    // The Submit lookup starts at its second row: code "0" has no text there.
    const int first = kind == KIND_SUBMIT ? 1 : 0;
    for (int i = first; i < t.count; ++i) {
        if (code == t.rows[i].code) {
            text = t.rows[i].text;
            return;
        }
    }
}

std::string GetZokuseiName(int kind, const std::string& code) {
    std::string text;
    GetZokuseiName(kind, code, text);
    return text;
}

void GetZokuseiCode(int kind, const std::string& text, std::string& code) {
    if (kind == KIND_PATTERN || kind == KIND_MODULE || kind == kFreeAttributeKind) {
        code = text;
        return;
    }
    const TZokuseiTable t = ZokuseiTableOf(kind);
    // Leaving before the clear below is what keeps the caller's code for kinds without a table;
    // swapping the two would erase it.
    if (t.count == 0) return;
    if (kind == KIND_TEXT) Log(" GetTExtCombo:" + text + " ");
    code.clear();
    // The scan starts at row 0 for Submit as well, so the text of its first row does give a code,
    // although GetZokuseiName gives no text for that row.
    for (int i = 0; i < t.count; ++i) {
        if (text == t.rows[i].text) {
            code = t.rows[i].code;
            return;
        }
    }
}

void HanneiZokusei(const TArForm& items, int index, TItemDialogAttributes& dialog,
                   std::string& text, std::string& code) {
    text.clear();
    code.clear();
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    // GetTypeNumber gives 0 for "Password" and "LabelTx", which have no table under that code, so
    // both end with empty results.
    const int kind = GetTypeNumber(items[index][FM_TYPE]);
    if (kind == KIND_PATTERN || kind == KIND_MODULE) {
        text = dialog.AttributeText(kind);
        code = text;
        return;
    }
    // Tested before the dialog is asked, because reading its text creates the dialog on first use.
    if (ZokuseiTableOf(kind).count == 0) return;
    text = dialog.AttributeText(kind);
    GetZokuseiCode(kind, text, code);
}

// ---- Other helpers -------------------------------------------------------------------

int ConvFontSizeWebToWin(const std::string& size) {
    // Text that is no number and numbers out of range meet at size 4: "9" becomes 4 and reads
    // index 3, 12 points, while "7" reads index 6, 24 points.
    int n = StrToIntDef(size, 4);
    if (n < 1 || n > 7) n = 4;
    return FontSizeTable[n - 1];
}

void ColorToHTML(TColor color, std::string& hex, std::string& html) {
    char buf[16];
    // The mask limits the value to six digits and the format pads it to six, so the fixed
    // positions cut below always exist. Colour 0x0080FF gives "0080ff" and, with the pairs
    // reversed, "ff8000".
    std::snprintf(buf, sizeof buf, "%6.6x", static_cast<unsigned>(color & 0xFFFFFFu));
    hex = buf;
    html = hex.substr(4, 2) + hex.substr(2, 2) + hex.substr(0, 2);
}

bool GetGroupNumber(const TArForm& items, int index, int& group, int& position) {
    if (index < 0 || index >= static_cast<int>(items.size())) return false;
    // Both columns are parsed into locals first, so the caller's group and position stay untouched
    // when either fails.
    int g = 0, p = 0;
    if (!TryStrToInt(items[index][FM_HAICHI], g) || !TryStrToInt(items[index][FM_CONT], p))
        return false;
    group = g;
    position = p;
    return true;
}

bool IsInputKind(TItemKind kind) {
    switch (kind) {
        case KIND_TEXT:
        case KIND_MEMO:
        case KIND_CHECK:
        case KIND_RDGRP:
        case KIND_RADIO:
        case KIND_SELECT:
        case KIND_OUTPUT:
        case KIND_PASSWORD: return true;
        default: return false;
    }
}

bool IsNoInputKind(const std::string& kind) { return !IsInputKind(KindOf(kind)); }

bool IsNoInputType(const std::string& kind) {
    const TItemKind k = KindOf(kind);
    return k == KIND_RADIO || !IsInputKind(k);
}

bool IsSecretItem(std::string_view attribute) {
    return attribute == ATTR_PASSWORD_WIDE || attribute == ATTR_PASSWORD;
}

bool IsNotDataItem(const std::string& kind, const std::string& attribute,
                   const std::string& file, const std::string& /*relation*/) {
    const TItemKind k = KindOf(kind);
    // These two conditions win over the kind: a Text item whose file column is "0" is no data
    // item.
    if (k == KIND_SYSTEM || file == "0") return true;
    if (IsInputKind(k) || k == KIND_OPTION) return false;
    // Reached only by kinds that carry no value, such as Label; a sort attribute still makes them
    // data items.
    if (attribute == ATTR_SORT1 || attribute == ATTR_SORT2) return false;
    return true;
}

bool EntryCheckFileField(const std::string& kind, const std::string& itemFile,
                         const std::string& fileNumber) {
    const TItemKind k = KindOf(kind);
    if (itemFile.empty() && k != KIND_OPTION && k != KIND_RADIO) return true;
    // An empty number has to be refused here, because searching for an empty text succeeds at
    // position 0 and would match every item.
    if (fileNumber.empty()) return false;
    return itemFile.find(fileNumber) != std::string::npos;
}

std::string GetNameField(int n, const std::string& suffix, const std::string& name) {
    // The choice yields a temporary string in both cases, and binding it to a const reference
    // keeps it alive until the return.
    const std::string& kind = suffix.empty() ? name : std::string("REC");
    return kind + ":" + std::to_string(n) + suffix;
}

std::string GetImageDir(const TImageDirSetting* setting, const std::string& userRoot,
                        const std::string& user) {
    // The null test comes first, so the check box is read only when there is a setting. An empty
    // folder box falls through to the user's own folder below.
    if (setting && setting->UseImageDir()) {
        const std::string dir = setting->ImageDir();
        if (!dir.empty()) return dir;
    }
    return UserFolder(userRoot, user) + "/Images";
}
