#pragma once
// Lookups and predicates over the item kinds and the per-kind attribute tables
// (FmConst.h). Where a routine reads a window (a combo box, the item dialog,
// the settings window) it takes a small interface that the window implements.
#include <string>
#include <string_view>

#include "shared/core/Color.h"
#include "shared/core/FmConst.h"

// ---- Kinds ------------------------------------------------------------------------

// The kind of a keyword in an item's kind column: the keywords of the kind
// table and "Password"; KIND_NONE for any other text.
TItemKind KindOf(std::string_view keyword);

// The kind code of a keyword: Label 1, Text 2, Memo 4, Submit 5, Check 7,
// RdGrp 14, Radio 6, Select 9, Image 8, Output 12, Pattern 11, System 13,
// Option 10, Module 15; any other text ("LabelTx", "Password" included) 0.
int GetTypeNumber(const std::string& kind);

// The display name and code of a keyword from the kind table. True when found;
// otherwise code 0, an empty display name, the log line "■ Error GetTypeName "
// + keyword, and false.
bool GetTypeName(const std::string& keyword, int& code, std::string& display);

// The reverse: the keyword of a display name; returns the code (0, keyword
// empty, when the display name is not in the table).
int GetTypeFromName(const std::string& display, std::string& keyword);

// The list part of a combo box.
class TComboItems {
public:
    virtual ~TComboItems() = default;
    virtual void Clear() = 0;
    virtual void Add(const std::string& text) = 0;
    virtual void SetItemIndex(int index) = 0;
};

// Fills the box with the display names of the kind table in table order,
// never "System" and "LabelTx"; with `all` false also not Label, Submit,
// Radio, Option, Pattern and Module. Then selects the first entry.
void SetupDisplay(TComboItems& combo, bool all);

// ---- Groups and keywords (the site builder's designer and frame) ------------------

// A Select owns the Option items after it, an RdGrp the Radio items after it.
constexpr bool IsGroupKind(TItemKind kind) { return kind == KIND_SELECT || kind == KIND_RDGRP; }
constexpr bool IsMemberKind(TItemKind kind) { return kind == KIND_OPTION || kind == KIND_RADIO; }
// The kind of a group's members: Radio for RdGrp, Option for any other kind.
constexpr TItemKind MemberKindOf(TItemKind group) { return group == KIND_RDGRP ? KIND_RADIO : KIND_OPTION; }

// The keyword of a kind as the kind column stores it (the kind table's, and
// "Password"); an empty text for KIND_NONE.
inline const char* KeywordOf(TItemKind kind) {
    for (const TKindDef& k : KindTable)
        if (k.kind == kind) return k.keyword;
    return kind == KIND_PASSWORD ? "Password" : "";
}

// The designer numbers the kinds it offers (tool buttons, new items, item-dialog
// pages) by their row in the kind table: index i is KindTable[i], 0 <= i <
// kDesignerKindCount. Outside that range: KIND_NONE and "".
inline TItemKind DesignerKind(int index) {
    return index >= 0 && index < kDesignerKindCount ? KindTable[index].kind : KIND_NONE;
}
inline const char* DesignerKeyword(int index) {
    return index >= 0 && index < kDesignerKindCount ? KindTable[index].keyword : "";
}
// The designer's index of a kind; -1 for a kind it does not offer.
inline int DesignerIndexOf(TItemKind kind) {
    for (int i = 0; i < kDesignerKindCount; ++i)
        if (KindTable[i].kind == kind) return i;
    return -1;
}

// ---- Attributes -------------------------------------------------------------------

// The attribute table of a kind code (1 Label, 2 Text, 4 Memo, 5 Submit, 6
// Radio, 7 Check, 8 Image, 9 Select, 10 Option, 12 Output, 14 RdGrp); an empty
// table (count 0) for any other code.
TZokuseiTable ZokuseiTableOf(int kind);

// Code -> display text through the table of the kind; the first matching row
// counts, no match gives an empty text. The Submit table is searched from its
// second row, so Submit code "0" gives an empty text. For kinds 11 and 15
// (Pattern, Module) the text is the code itself (the entry name); any other
// kind gives an empty text.
void GetZokuseiName(int kind, const std::string& code, std::string& text);
std::string GetZokuseiName(int kind, const std::string& code);

// Display text -> code through the same tables (all rows; no match gives an
// empty code). For kinds 11, 15 and kFreeAttributeKind the code is the text
// itself; for any other kind without a table `code` is left as it was.
void GetZokuseiCode(int kind, const std::string& text, std::string& code);

// The attribute combo boxes of the item dialog, one per kind.
class TItemDialogAttributes {
public:
    virtual ~TItemDialogAttributes() = default;
    // The text of the dialog's attribute combo box for the kind code (Label,
    // Text, Radio, Option, Check, Submit, Select, RdGrp, Output, Image, Memo,
    // Pattern, Module). The dialog is created on first use.
    virtual std::string AttributeText(int kind) = 0;
};

// The attribute chosen in the item dialog for the kind of item `index`: the
// display text of the kind's combo box and its code through the kind's table;
// for Pattern and Module the combo text is both; any other kind gives an empty
// text and code.
void HanneiZokusei(const TArForm& items, int index, TItemDialogAttributes& dialog,
                   std::string& text, std::string& code);

// ---- Other helpers -------------------------------------------------------------------

// The point size of an HTML font size text ("1".."7" -> 8, 9, 10, 12, 16, 20,
// 24); not a number or outside 1..7 counts as 4 (12 points).
int ConvFontSizeWebToWin(const std::string& size);

// hex := "%6.6x" of the colour (blue, green, red order), html := the same six
// digits in red, green, blue order. Only the low 24 bits count. 255 (red) ->
// "0000ff" and "ff0000".
void ColorToHTML(TColor color, std::string& hex, std::string& html);

// Columns 10 (group) and 6 (position) of item `index` as integers; false when
// either is not a number (or the row does not exist).
bool GetGroupNumber(const TArForm& items, int index, int& group, int& position);

// The input kinds: Text, Memo, Check, RdGrp, Radio, Select, Output and
// Password, the items that carry a value of the record.
bool IsInputKind(TItemKind kind);

// True for a kind keyword that is no input kind: the server program's and
// the front program's test. On a served page a Radio is an input: the radio
// buttons of a group filled from a data file post their value under the
// field name "Radio:<line>", which the front program must take as an input.
bool IsNoInputKind(const std::string& kind);

// The designer's test: as IsNoInputKind, but a Radio counts as no input too.
// In the designer a Radio holds no field of its own: the RdGrp it belongs to
// holds the record field and its field number, so the field numbering and
// the entry check pass over the radios.
bool IsNoInputType(const std::string& kind);

// True for the password attributes (ATTR_PASSWORD_WIDE, ATTR_PASSWORD): their
// values are never shown back to a visitor, logged or kept when left blank.
bool IsSecretItem(std::string_view attribute);

// True when the kind is "System" or the file column is "0"; otherwise false
// (a data item) for Text, Radio, RdGrp, Check, Memo, Select, Option, Output
// and Password, or for the attributes "871" and "872"; true for everything
// else.
bool IsNotDataItem(const std::string& kind, const std::string& attribute,
                   const std::string& file, const std::string& relation);

// True when the item belongs to the data file: an empty file column belongs
// to every file unless the kind is Option or Radio; otherwise the file number
// must occur in the file column (substring test).
bool EntryCheckFileField(const std::string& kind, const std::string& itemFile,
                         const std::string& fileNumber);

// The form field name "%s:%d%s" of name, n and suffix, with "REC" as the name
// whenever a suffix is given: ("Text", 5, "") -> "Text:5", with "-0003" ->
// "REC:5-0003".
std::string GetNameField(int n, const std::string& suffix, const std::string& name);

// The image-folder setting of the settings window.
class TImageDirSetting {
public:
    virtual ~TImageDirSetting() = default;
    virtual bool UseImageDir() const = 0;      // its check box "使用する"
    virtual std::string ImageDir() const = 0;  // its image-folder box
};

// The image folder: the setting's folder when its check box is on and the box
// is not empty; else <user root>/<user>/Images. `setting` may be null.
std::string GetImageDir(const TImageDirSetting* setting, const std::string& userRoot,
                        const std::string& user);
