#pragma once
// The form model's vocabulary, shared by the site builder, the form-entry
// server program and the data manager: the entry item table and its columns,
// the item kinds, the per-kind attribute tables and the small constant tables
// of the form model. All tables are static arrays of Shift_JIS texts, looked
// up by linear search (ItemKinds.h holds the lookups).
#include <array>
#include <cstddef>
#include <string>
#include <vector>

// ---- The entry item table ------------------------------------------------------

// Columns of an item row (item numbers, texts, all columns are text).
enum : int {
    FM_REQ = 0,       // working mark while reading and expanding; never stored
    FM_NO = 1,        // item number "%3.3d"; set from the row index when read
    FM_TYPE = 2,      // item kind keyword ("Label", "Text", ...)
    FM_OPTION = 3,    // option text
    FM_VALUE = 4,     // value or initial text
    FM_INIT = 5,      // default state ("on"), or an item-number list after expansion
    FM_CONT = 6,      // position of an Option in its Select / a Radio in its RdGrp
    FM_ZOKUSEI = 7,   // attribute code; Pattern/Module name; setting code of a System item
    FM_GYOU = 8,      // row in the page table: number, "TOP", "LAST", "BOTTOM", "r-colspan"
    FM_RETSU = 9,     // column in the page table: number, "c-rowspan"
    FM_HAICHI = 10,   // group: the owning Select or RdGrp; item lists of buttons
    FM_KANREN = 11,   // relation: "%name" defines a data variable; item lists, references
    FM_LINK = 12,     // link of the item
    FM_HIDE = 13,     // "on": hidden item
    FM_FILE = 14,     // number(s) of the data file(s) of the item; "0" none
    FM_FIELD = 15,    // field number in the data record
    TBLNUM = 16,      // page-table number 1 to 15 (empty counts as 1)
    FM_TEMP = 17,     // working column; cleared after reading
    FM_SHIFT = 18,    // expansion shift of the item
    FM_COL19 = 19,    // written to the entry files, never read back
    FM_COL20 = 20,    // no use
};
constexpr int kFormColumns = 21;

// One item row: 21 texts, columns 0 to 20.
using TArFormData = std::array<std::string, kFormColumns>;
// The item table: row 0 is no item (the entry row in an entry window); item i
// is row i.
using TArForm = std::vector<TArFormData>;

// Readers size the item table to this many rows (rows 1 to 799 hold items).
constexpr int kFormRows = 800;
// The most items an entry holds; the 800th item is "MAX Item Over".
constexpr int kMaxItems = kFormRows - 1;
// An entry window sizes its own table to this many rows.
constexpr int kWindowFormRows = 801;

// ---- Item kinds ------------------------------------------------------------------

struct TKindDef {
    const char* keyword;  // "Label"
    const char* display;  // "ラベル"
    const char* code;     // "1" (the kind code as text)
};
constexpr int kKindCount = 15;
extern const TKindDef KindTable[kKindCount];

// Kind codes.
enum : int {
    KIND_LABEL = 1, KIND_TEXT = 2, KIND_MEMO = 4, KIND_SUBMIT = 5, KIND_RADIO = 6,
    KIND_CHECK = 7, KIND_IMAGE = 8, KIND_SELECT = 9, KIND_OPTION = 10, KIND_PATTERN = 11,
    KIND_OUTPUT = 12, KIND_SYSTEM = 13, KIND_RDGRP = 14, KIND_MODULE = 15,
};

// ---- Attribute tables --------------------------------------------------------------

// One attribute: its code, a value carried for the server program (the Text,
// Label and Output tables have one; for Output 720 to 723 the CGI environment
// variable; empty elsewhere) and its display text.
struct TZokuseiDef {
    const char* code;
    const char* sub;
    const char* text;
};
struct TZokuseiTable {
    const TZokuseiDef* rows;
    int count;
};
extern const TZokuseiDef TextZokuseiTable[30];
extern const TZokuseiDef LabelZokuseiTable[23];
extern const TZokuseiDef OutputZokuseiTable[20];
extern const TZokuseiDef SubmitZokuseiTable[27];
extern const TZokuseiDef CheckZokuseiTable[7];
extern const TZokuseiDef RadioZokuseiTable[10];
extern const TZokuseiDef SelectZokuseiTable[14];
extern const TZokuseiDef OptionZokuseiTable[8];
extern const TZokuseiDef ImageZokuseiTable[4];
extern const TZokuseiDef MemoZokuseiTable[3];
extern const TZokuseiDef RdGrpZokuseiTable[4];

// ---- Other tables of the form model --------------------------------------------------

// The eras (letter, name, base year, last day) are one table, EraInfo in
// ZynDate.h.
// Horizontal alignments by index 0..3: "left", "left", "center", "right".
extern const char* const HAlignTable[4];
// Vertical alignments by index 0..3: "middle", "top", "middle", "bottom".
extern const char* const VAlignTable[4];
// Cell tags by cell kind: "th", "td".
extern const char* const CellTagTable[2];
extern const char* const CellCloseTagTable[3];
// Text decoration tags (8) and the line tags "BR", "P".
extern const char* const DecorationTagTable[8];
extern const char* const LineTagTable[2];
// Terminal kinds.
extern const char* const TerminalKindTable[5];
// "①" to "⑳".
extern const char* const CircledNumberTable[20];
// Keypad picture characters for keys 1..9 and 0, then the two extra ones.
extern const char* const KeypadPictureTable[12];
// Keypad keys "1".."9", "0", "#", "*".
extern const char* const KeypadKeyTable[12];
// Version outputs: {code, display, variable}.
extern const char* const VersionOutputTable[3][3];
// The 28 system variables ("$NOW" ... "$RECKEY"), numbered 1 to 28 in table
// order (index 0 is number 1). The order matters: a longer name precedes the
// name it begins with ("$HHNNSS" before "$HHNN", "$VERSION" before "$VER").
constexpr int kSystemVariableCount = 28;
extern const char* const SystemVariableTable[kSystemVariableCount];
// Setting codes with their names: {"800", "データファイル"}, ...
constexpr int kSettingCodeCount = 15;
extern const char* const SettingCodeTable[kSettingCodeCount][2];
// Hidden-field keys with the setting code each carries.
extern const char* const HiddenKeyTable[9][2];
// Link targets: {keyword, display, target}; row 0 is empty.
extern const char* const LinkTargetTable[5][3];
// Table attribute names.
extern const char* const TableAttributeTable[15];
// Column types of a field definition: display names and their SQL types.
extern const char* const ColumnTypeNameTable[9];
extern const char* const ColumnSqlTypeTable[9];
// Names of the database field types, by type index 0..36.
constexpr int kFieldTypeNameCount = 37;
extern const char* const FieldTypeNameTable[kFieldTypeNameCount];
// Point sizes of the HTML font sizes 1..7.
extern const int FontSizeTable[7];
