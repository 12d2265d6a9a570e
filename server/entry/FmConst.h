#pragma once
// The vocabulary of entries as the form-entry server program carries it:
// constant tables read by index. Lookups are linear and exact
// (case-sensitive). "　" is the full-width blank used as an empty caption.
#include <cstddef>
#include <string>

namespace quillet {

// A code (or keyword) with its caption.
struct TCodeCaption {
    const char* code;
    const char* caption;
};
// A code with a second text and a caption.
struct TCodeTextCaption {
    const char* code;
    const char* text;
    const char* caption;
};

// ---- Tables the server consults ---------------------------------------------

// Attribute codes of Text items: 30 rows of code, "0", caption.
constexpr int kTextAttrCount = 30;
extern const TCodeTextCaption TextAttrTable[kTextAttrCount];
// 1-based position of `code` in TextAttrTable; 0 when absent.
int TextAttrPosition(const std::string& code);

// Attribute codes of Output items: 20 rows of code, environment variable
// (empty except 720 to 723), caption.
constexpr int kOutputAttrCount = 20;
extern const TCodeTextCaption OutputAttrTable[kOutputAttrCount];

// Eras 1 to 5 (index 0 is era 1): letter and name. Era 5 is 令和.
constexpr int kEraCount = 5;
extern const TCodeCaption EraLetters[kEraCount];
extern const char* const EraNames[kEraCount];

// Table cells.
extern const char* const AlignNames[4];     // "left", "left", "center", "right"
extern const char* const VAlignNames[4];    // "middle", "top", "middle", "bottom"
extern const char* const CellTagNames[2];   // kind 0 "th", kind 1 "td"
extern const char* const CellEndTags[3];    // kind k uses index k + 1

// Decoration tags.
extern const char* const FontStyleTags[8];
extern const char* const BlockTags[2];

// ---- Vocabulary (codes entries carry) -----------------------------------------

struct TItemKind {
    const char* keyword;
    const char* caption;
    int number;
};
constexpr int kItemKindCount = 15;
extern const TItemKind ItemKindTable[kItemKindCount];

constexpr int kLabelAttrCount = 23;
extern const TCodeTextCaption LabelAttrTable[kLabelAttrCount];
constexpr int kSubmitActionCount = 27;
extern const TCodeCaption SubmitActionTable[kSubmitActionCount];
constexpr int kSelectAttrCount = 14;
extern const TCodeCaption SelectAttrTable[kSelectAttrCount];
constexpr int kRdGrpAttrCount = 4;
extern const TCodeCaption RdGrpAttrTable[kRdGrpAttrCount];
constexpr int kOptionAttrCount = 8;
extern const TCodeCaption OptionAttrTable[kOptionAttrCount];
constexpr int kRadioAttrCount = 10;
extern const TCodeCaption RadioAttrTable[kRadioAttrCount];
constexpr int kImageAttrCount = 4;
extern const TCodeCaption ImageAttrTable[kImageAttrCount];
constexpr int kMemoAttrCount = 3;
extern const TCodeCaption MemoAttrTable[kMemoAttrCount];
constexpr int kSystemItemCount = 15;
extern const TCodeCaption SystemItemTable[kSystemItemCount];
constexpr int kSysFieldCount = 9;
extern const TCodeCaption SysFieldTable[kSysFieldCount];  // form field name, code
constexpr int kOrderCount = 5;
extern const TCodeCaption OrderTable[kOrderCount];
constexpr int kTerminalCount = 5;
extern const char* const TerminalTable[kTerminalCount];
constexpr int kVersionVariableCount = 3;
extern const TCodeTextCaption VersionVariableTable[kVersionVariableCount];  // number, caption, name
constexpr int kTableAttrCount = 15;
extern const char* const TableAttrNames[kTableAttrCount];

}  // namespace quillet
