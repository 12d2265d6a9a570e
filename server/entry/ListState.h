#pragma once
// The record list's part of the run state: the list table's settings (table
// attributes, colours, header, no-list fields, alignments, links), the page
// settings of the record engine, the record being written and the table
// layout's flags. The run state holds one of these as `list`.
#include <string>
#include <vector>

namespace quillet {

// Table-format settings, attributes 389 to 396, in this order.
enum TTableSetting : int {
    TS_BORDER = 0,       // "389"
    TS_BORDERCOLOR = 1,  // "390"
    TS_BGCOLOR = 2,      // "391"
    TS_WIDTH = 3,        // "392"
    TS_HEIGHT = 4,       // "393"
    TS_CELLPADDING = 5,  // "394"
    TS_CELLSPACING = 6,  // "395"
    TS_ALIGN = 7,        // "396"
};
constexpr int kTableSettingCount = 8;

// Field numbers a list leaves out.
constexpr int kMaxNoList = 30;
// Tables nested inside one record's (or the blank form's) layout.
constexpr int kMaxLayoutsPerPass = 100;

// Record kinds (RootRefHantei).
enum : int { REC_OTHER = 1, REC_ROOT = 2, REC_REFERENCE = 3 };

struct TListState {
    // ---- Table settings ----
    std::string tableSetting[kTableSettingCount];
    bool tableLess = false;  // BORDER "-1": rows separated by "<br>", no table tags

    // Colours (SetTableColor, ShowTableHeader), each " bgcolor=..." or empty.
    int colorItem = 0;       // the "382" item, 0 when none
    std::string tableColor, headerColor, rowColor1, rowColor2;
    std::string footerColor;
    bool footerCells = false;  // "@SUM"/"@AVE" footer cells set up
    bool sumsSetUp = false;    // column sums set up ("@" in the footer)

    // ---- Page settings (KaisekiEntryData) ----
    std::string pageMode;      // "" file order from the resume key, "on" newest first
    bool jikkouRef = false;    // time-reference mode
    std::string listHeader;    // "370"
    std::string pageFooter;    // "373"
    std::string recHeader;     // "380"
    std::string recFooter;     // "381" (and "204" once more)

    // ---- The record being written ----
    bool inRecord = false;     // a record of the list is being written
    int recKind = REC_OTHER;   // kind of the line last classified
    std::string curKey;        // "-" + the record's key
    std::string nextKey;       // "-" + the next record's key ("-" when none)
    std::string prevKey;       // curKey of the record written before
    // The designed value, option and link of every item, kept while record
    // values pass through the item columns (index = item number).
    std::vector<std::string> savedValue, savedOption, savedLink;

    // ---- The page written (ReadDataFile) ----
    std::vector<std::string> pageKeys;  // keys of the records written, in order
    bool pageBreak = false;             // more records follow: the next-page button
    std::string nextButton;             // its name, empty without a break
    std::string hiddenSysKey;           // SYSKEY (time-reference growth), or empty
    std::string hiddenKeyMax, hiddenKeyMin;  // SYSKEYMAX, SYSKEYMIN

    // ---- Table layout ----
    bool done[16] = {};        // tables laid out in this pass (index = table number)
    int layoutCount = 0;       // layouts started in this pass
};

}  // namespace quillet
