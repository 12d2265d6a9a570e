#pragma once
// The form model's vocabulary, shared by the site builder, the form-entry
// server program and the data manager: the entry item table and its columns,
// the item kinds, the per-kind attribute tables and the small constant tables
// of the form model. All tables are static arrays of Shift_JIS texts, looked
// up by linear search (ItemKinds.h holds the lookups).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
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

// Kind codes. KIND_NONE stands for any text that is no kind keyword. LabelTx and
// Password are kind keywords without a code of their own (GetTypeNumber gives 0
// for them); their values lie outside the codes so that no table takes them for one.
enum TItemKind : int {
    KIND_NONE = 0,
    KIND_LABEL = 1, KIND_TEXT = 2, KIND_MEMO = 4, KIND_SUBMIT = 5, KIND_RADIO = 6,
    KIND_CHECK = 7, KIND_IMAGE = 8, KIND_SELECT = 9, KIND_OPTION = 10, KIND_PATTERN = 11,
    KIND_OUTPUT = 12, KIND_SYSTEM = 13, KIND_RDGRP = 14, KIND_MODULE = 15,
    KIND_LABELTX = 100, KIND_PASSWORD = 101,
};

// A kind code no keyword carries: the attribute lookups (GetZokuseiCode) take
// the attribute text as the code for it, as they do for Pattern and Module.
constexpr int kFreeAttributeKind = 17;

struct TKindDef {
    const char* keyword;  // "Label"
    const char* display;  // "ラベル"
    const char* code;     // "1" (the kind code as text)
    TItemKind kind;       // KIND_LABEL
};
// The kinds the designer offers, in its order. "Password" is not among them: older
// entries still carry it, and KindOf (ItemKinds.h) reads it.
constexpr int kKindCount = 15;
extern const TKindDef KindTable[kKindCount];
// The kinds the designer offers as new items, tool buttons and item-dialog
// pages: the table's first rows. LabelTx and System close the table and are
// never offered (FmConst.cpp checks the table against this count).
constexpr int kDesignerKindCount = kKindCount - 2;

// ---- Attribute codes ----------------------------------------------------------------

// The codes an item carries in column FM_ZOKUSEI (its attribute), and the
// setting codes of System items, by what each means. A code can mean a
// little more for one kind than for another; the comment gives the reading
// the programs act on.
// The one- and two-digit codes.
constexpr std::string_view ATTR_PLAIN = "0";             // Text, Submit, Check, Radio, Option, Image: no attribute
// Text and Label:
constexpr std::string_view ATTR_TEXT_OLD = "1";          // Text, older entries: taken as no attribute
constexpr std::string_view ATTR_EQUALS_RELATED = "10";   // Text: the value must equal the related item's value
constexpr std::string_view ATTR_PASSWORD_WIDE = "51";    // Text: a password in full-width characters (served as an empty hidden field)
constexpr std::string_view ATTR_HIDDEN = "52";           // Text, Label: a hidden field, neither shown nor checked
constexpr std::string_view ATTR_PASSWORD = "53";         // Text: a password (an <input type=password>)
// Memo: how the text area wraps its lines, as the server writes it (the
// designer's own table offers 180 to 182, which write no wrap).
constexpr std::string_view ATTR_WRAP_OFF = "0";          // Memo: no wrap
constexpr std::string_view ATTR_WRAP_SOFT = "1";         // Memo: soft wrap
constexpr std::string_view ATTR_WRAP_HARD = "2";         // Memo: hard wrap
// What a button does (Submit; Radio and Option carry the record actions too).
constexpr std::string_view ATTR_REGISTER = "1";          // stores the typed values as a new record
constexpr std::string_view ATTR_REGISTER_OR_CHANGE = "2";  // stores a new record, or changes the one of its key
constexpr std::string_view ATTR_INPUT_CHECK = "3";       // Submit: checks the typed values
constexpr std::string_view ATTR_CONFIRM = "4";           // Submit: shows the typed values for confirmation
constexpr std::string_view ATTR_ERASE = "5";             // Submit: clears the page
constexpr std::string_view ATTR_RESET = "6";             // Submit: a reset button
constexpr std::string_view ATTR_CALL = "7";              // calls up the record of a typed key
constexpr std::string_view ATTR_DELETE = "8";            // deletes a record
constexpr std::string_view ATTR_JUMP = "9";              // Submit: jumps to the address of its parameter
constexpr std::string_view ATTR_RECORD_LIST = "10";      // Submit: lists the records of the data file
constexpr std::string_view ATTR_SEARCH = "11";           // Submit: lists the records holding typed words
constexpr std::string_view ATTR_PROGRAM_ARGS = "12";     // Submit, older entries: runs a program (parameters in column FM_INIT)
constexpr std::string_view ATTR_ENTRY_CALL = "13";       // Submit: calls up another entry (named in column FM_CONT)
constexpr std::string_view ATTR_ITEM_SET = "16";         // Submit: sets items' values
constexpr std::string_view ATTR_CALL_MATCH = "17";       // calls up the record matching the "#MATCH" fields
constexpr std::string_view ATTR_CHANGE = "18";           // changes a record
constexpr std::string_view ATTR_PROGRAM_OLD = "19";      // Submit, older entries: runs a program (named in column FM_CONT)
constexpr std::string_view ATTR_DELETE_MATCH = "20";     // deletes the record matching the "#MATCH" fields
constexpr std::string_view ATTR_SORT_LIST = "21";        // Submit: lists the records in a chosen order
constexpr std::string_view ATTR_JUMP_ENTRY = "22";       // Submit: jumps to another entry
constexpr std::string_view ATTR_ALL_LINKED = "23";       // Submit: runs every linked button
constexpr std::string_view ATTR_ENTRY_SWITCH = "24";     // Submit: switches to another entry
constexpr std::string_view ATTR_SEARCH_OLD = "25";       // Submit, older entries: a search
constexpr std::string_view ATTR_CHANGE_MATCH = "26";     // changes the record matching the "#MATCH" fields
constexpr std::string_view ATTR_CALL_2ND = "27";         // calls up a record by the second key ("#2ND")
constexpr std::string_view ATTR_MAIL = "32";             // Submit: mails the record
constexpr std::string_view ATTR_EXTERNAL_PROGRAM = "38";  // Submit: runs an outside program (parameters in column FM_INIT)
constexpr std::string_view ATTR_FILE_LIST = "40";        // Submit: lists files
constexpr std::string_view ATTR_UPLOAD_BUTTON = "41";    // Submit: uploads a file

// The number of a code ("18" -> 18), for code that switches over codes as
// numbers.
constexpr int AttrNumber(std::string_view code) {
    int n = 0;
    for (const char c : code) n = n * 10 + (c - '0');
    return n;
}

// The three-digit codes.
constexpr std::string_view ATTR_REAL = "100";            // Text: a real number (sums add it up)
constexpr std::string_view ATTR_INTEGER = "101";         // Text: an integer (sums add it up)
constexpr std::string_view ATTR_NONE = "200";            // no attribute (the blank row of a list)
constexpr std::string_view ATTR_MENU = "201";            // Label: a menu line
constexpr std::string_view ATTR_LINK = "202";            // Label, Image: a link to the item's column FM_LINK
constexpr std::string_view ATTR_RECORD_HEADER = "203";   // Label: written before each record of a list
constexpr std::string_view ATTR_RECORD_FOOTER = "204";   // Label: written after each record of a list
constexpr std::string_view ATTR_AUTO_LINK = "205";       // Label: addresses in the text shown as links
constexpr std::string_view ATTR_MENU_EN = "210";         // Label: a menu line, written as ATTR_MENU
constexpr std::string_view ATTR_TITLE = "220";           // the entry's title (the page's <TITLE>)
constexpr std::string_view ATTR_BODY_COLOR = "221";      // the page's background colour
constexpr std::string_view ATTR_BODY_IMAGE = "223";      // the page's background image
constexpr std::string_view ATTR_FONT_COLOR = "245";      // Select, RdGrp: font colour; a chosen row shows its option
constexpr std::string_view ATTR_IMAGE_LINK = "250";      // an image with a link
constexpr std::string_view ATTR_VARIABLE_IMAGE = "252";  // Image: the picture named by the item's value
constexpr std::string_view ATTR_ALIAS = "255";           // Select, RdGrp: a related alias turned into its value
constexpr std::string_view ATTR_ALIAS_FILE = "256";      // Select, Image: a related alias read from a data file
constexpr std::string_view ATTR_TAG_LEVEL = "260";       // the tag-ban level of visitors' texts
constexpr std::string_view ATTR_COMMAND = "291";         // System: a command ("時刻参照型": time-reference mode)
constexpr std::string_view ATTR_CALC = "300";            // a calculated value
constexpr std::string_view ATTR_ERA_DATE = "301";        // a date in the era calendar
constexpr std::string_view ATTR_DATE = "302";            // a date "yyyy/mm/dd"
constexpr std::string_view ATTR_MONTH_DAY = "303";       // Output: month and day "mm/dd"
constexpr std::string_view ATTR_MONTH_DAY_TIME = "304";  // Output: "mm/dd hh:nn"
constexpr std::string_view ATTR_FULL_TIME = "305";       // Output: "yyyy/mm/dd hh:nn:ss"
constexpr std::string_view ATTR_DATE_WEEKDAY = "306";    // a date with its weekday
constexpr std::string_view ATTR_LABEL_MONTH_DAY = "307"; // Label: month and day
constexpr std::string_view ATTR_DATE_INPUT = "311";      // Text: a date input "yyyy/mm/dd" (a calendar fills it)
constexpr std::string_view ATTR_MESSAGE = "334";         // the message shown when the data file is missing
constexpr std::string_view ATTR_CALENDAR = "340";        // Label, Select: the month calendar
constexpr std::string_view ATTR_AMOUNT = "350";          // an amount, its digits grouped
constexpr std::string_view ATTR_PAGE_HEADER = "370";     // Label: the header of a list page
constexpr std::string_view ATTR_PAGE_FOOTER = "373";     // Label: the footer of a list page
constexpr std::string_view ATTR_LIST_RECORD_HEADER = "380";  // the text before each record of a list
constexpr std::string_view ATTR_LIST_RECORD_FOOTER = "381";  // the text or buttons after each record of a list
constexpr std::string_view ATTR_TABLE_COLOR = "382";     // the colours of the list table
constexpr std::string_view ATTR_LIST_HEADER = "383";     // Output: the header row of the list table
constexpr std::string_view ATTR_LIST_FOOTER = "384";     // Output: the footer row of the list table (column sums)
constexpr std::string_view ATTR_COLUMN_FORMAT = "385";   // the format of one column of the list table
constexpr std::string_view ATTR_NO_LIST = "386";         // the fields left out of the list table
constexpr std::string_view ATTR_LIST_ALIGN = "387";      // the column alignments of the list table
constexpr std::string_view ATTR_NESTED_TABLE = "397";    // Output: a nested <TABLE>
constexpr std::string_view ATTR_TABLE_TAG = "398";       // Output: the attributes of a page's <TABLE> tag
constexpr std::string_view ATTR_DATA_FILE = "450";       // Select, RdGrp: rows from a data file of the user
constexpr std::string_view ATTR_MODULE = "452";          // Select: the Option items of a module
constexpr std::string_view ATTR_DATA_LIST = "453";       // Select: the user's data files
constexpr std::string_view ATTR_XML = "470";             // the entry's XML file
constexpr std::string_view ATTR_RECORD_COUNT = "701";    // Output: the record count of the data file
constexpr std::string_view ATTR_PROXY = "723";           // Output: the visitor's proxy address
constexpr std::string_view ATTR_PAGE_INFO = "730";       // Label: page information, never written
constexpr std::string_view ATTR_TEXT_FILE = "800";       // System: a text data file
constexpr std::string_view ATTR_EXCEL_FILE = "801";      // System: a spreadsheet data file
constexpr std::string_view ATTR_DB_FILE = "802";         // System: a database data file
constexpr std::string_view ATTR_AUTH = "810";            // System: the visitor's sign-in check
constexpr std::string_view ATTR_EMBEDDED_HTML = "811";   // System: an embedded HTML file
constexpr std::string_view ATTR_TARGET = "813";          // System: the target of the entry's links
constexpr std::string_view ATTR_IP_ACCESS = "815";       // System: the addresses allowed or refused
constexpr std::string_view ATTR_PAGE_BREAK = "820";      // System: the records on a list page and the page mode
constexpr std::string_view ATTR_UPDATE_TIME = "830";     // Output: the update time of the data file
constexpr std::string_view ATTR_MATCHING_FILES = "831";  // Output: the files matching a name pattern
constexpr std::string_view ATTR_NOT_CALCULATED = "840";  // Output: a value the calculation leaves alone
constexpr std::string_view ATTR_CALC_PERMIT = "841";     // Check: calculation is permitted while "on"
constexpr std::string_view ATTR_SHOW_WHEN_ON = "842";    // Check: the item is shown only while "on"
constexpr std::string_view ATTR_SEARCH_MODE = "257";     // Select, RdGrp: AND or OR of the search words
constexpr std::string_view ATTR_SORT1 = "871";           // Radio: the first sort field
constexpr std::string_view ATTR_SORT2 = "872";           // Radio: the second sort field
constexpr std::string_view ATTR_ASCENDING = "880";       // the record order: oldest first
constexpr std::string_view ATTR_DESCENDING = "881";      // the record order: newest first
constexpr std::string_view ATTR_UPLOAD = "901";          // an uploaded file
constexpr std::string_view ATTR_AS_IS = "902";           // the text as written, unconverted
constexpr std::string_view ATTR_ENTRY = "903";           // Label, Select: another entry

// Records on a list page when no page-break item (ATTR_PAGE_BREAK) sets it.
constexpr int kDefaultPageSize = 30;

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
